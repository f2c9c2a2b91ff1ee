#pragma once
// Shell stresses moved from the result points inside each layer to the layer surfaces (layered
// shells) or to the top, middle and bottom surface (thick shells) by straight lines through the
// thickness, and the selection of layers of sandwich and composite shells.
#include <span>

#include "platform/table.hpp"

inline constexpr int MAX_SELECTED_LAYERS = 100;
inline constexpr int EXTRAPOLATION_WORK_WORDS = 10240;   // the stress queries' record buffer

// The layers kept by DELLAY: TOOLKIT_START_STATE.layer_count of them (-1: all), ascending.
struct LayerSelectionBlock {
    tuvel::Table1<int, MAX_SELECTED_LAYERS> layer{};
};
inline LayerSelectionBlock LAYER_SELECTION;

// The line y = SLOPE x + B through (X1, Y1) and (X2, Y2); abscissae within 1e-25 give the slope 0
// and the mean of Y1 and Y2.
void LINE_THROUGH_TWO_POINTS(float Y1, float Y2, float X1, float X2, float& SLOPE, float& B);
// Keeps the selected layers of A (layer i holding NLEVL(i) blocks of IBLOCK values, one after the
// other) at its front; NKEPT: the layers kept (all with the selection count -1). A selection entry
// below its position ends the run ("DELLAY"). IERR 0, or -1 when a layer reaches past A.
void DELLAY(std::span<float> A, int IBLOCK, std::span<const int> NLEVL, int NLAY, int& NKEPT, int& IERR);
// Extrapolates the values of element record REC (NCOMP components, pair flag IPAIR, codes CODES)
// of a type-ITYPE element whose points come in NLEV levels of P points, with the "RDIELCOR"
// reference IELCOR, into S (values) and COORD (3 coordinates per point), group after group; NGRP:
// the groups (set for shells, as given otherwise); NLAY: the layer count (field 9 of the point
// definition). IERR 0, GIELCO's status, or -1 (bounds).
void DECSTR(std::span<const float> REC, int NLEV, int NROW, int NCOL, int NCOMP, int IPAIR, int ITYPE,
            std::span<const int> CODES, int IELCOR, int IIELNO, int P, std::span<float> COORD, std::span<float> S,
            int& NGRP, int& NLAY, int& IERR);
