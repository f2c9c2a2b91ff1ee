#pragma once
// Readers of an element's result descriptions: component codes, result-point transformation
// matrices, corner positions of the point table and the layered-shell coordinates ("RDIELCOR").
#include <span>
#include <string_view>

#include "model/result_combination.hpp"

// Component codes of definition IREF of record CNAME ("RDNODRES", "RDSTRESS", "RDSTRAIN",
// "RDFORCES"; another name: IERR -1). IREF below 1: the group's first record, whose reference is
// returned. NCOMP codes into CODES (at most NCAP and CODES's length). IERR 0, the read's status, or
// -1 (name, or more codes than the room or the words read).
void READ_RESULT_COMPONENTS(std::string_view CNAME, int& IREF, int NCAP, std::span<int> CODES, int& NCOMP,
                            int& IERR);
// The 3 x 3 matrices (column by column, 9 per point) of the result points of element IIELNO for
// alternative IALT into T; NMAT: the matrices the record holds. IERR 0, or -1 (a failed read, more
// matrices than points, matrices beyond the words read, or points beyond T), nothing written then.
void READ_POINT_TRANSFORMATIONS(int IIELNO, int IALT, std::span<float> T, int& NMAT, int& IERR);
// The corner point numbers of a type-ITYPE element from the point table (NCORN -1: none).
void SELECT_CORNER_POINTS(int ITYPE, const PointTable& TABLE, int NCOL, int NROW, int NLEV, std::span<int> CORNERS,
                          int& NCORN);
// The layered-shell coordinates of "RDIELCOR" IREF for NLEV levels, NROW rows and NCOL columns:
// IFIELD3 (field 3), ZLEV, YROW, XCOL, and per layer (NLAY in/out) its bottom ZBOT and its point
// levels NLEVL. NLAY below 1: one layer from -1.0 holding every level. IERR 0 or -1.
void GIELCO(int IREF, int& NLAY, int NLEV, int NROW, int NCOL, int& IFIELD3, std::span<float> ZLEV,
            std::span<float> YROW, std::span<float> XCOL, std::span<float> ZBOT, std::span<int> NLEVL, int& IERR);
