#pragma once
// Membrane part of the four-node flat shell mass: the plain membrane (bilinear field with the
// incompatible modes tied through A1 of LQUA31) and the membrane with drilling rotations (four
// triangles around the area centroid, condensed through GC of DFQA31).
//
// Corners X(1..4), Y(1..4) counter-clockwise; nodal thicknesses TH(1..4). LUMP 0 or less:
// consistent matrices; otherwise lumped as each routine says.
#include <span>

namespace tuvel {

// EKM (8 x 8, u1, v1, ..., u4, v4) and EMO (4 x 4), the mass of the bilinear functions alone, from
// A1 (8 x 4) and INT Gauss points per direction. LUMP 1: row sums on the diagonal; 2 or more: equal
// terms of a quarter of 4 DETJ0 (mean thickness) RHO. IERR: 0; -1 the longer diagonal 25 or more
// times the shorter (the matrices are computed all the same); -2 INT outside 2 to 4 with LUMP
// below 2, or an array shorter than its matrix (nothing computed).
void LQUA35(std::span<float> EKM, std::span<float> EMO, std::span<const float> A1, std::span<const float> X,
            std::span<const float> Y, std::span<const float> TH, float RHO, int INT, int LUMP, int IWR, int IPSW,
            int& IERR);

// EKM (12 x 12, u, v, rz per node) from GC (3 x 12). LUMP 1 or more: the triangles' diagonals,
// with the centroid's mass spread over the nodes. IOP is handed to DFTA35. IERR: 0; -1 an area of
// 0 or less, a thickness at the centroid that cannot be interpolated, or an array shorter than
// its matrix (EKM is then zero or, for a short array, untouched).
void DFQA35(std::span<float> EKM, std::span<const float> GC, std::span<const float> X, std::span<const float> Y,
            std::span<const float> TH, float RHO, int LUMP, int IOP, int ID, int IWR, int IPSW, int& IERR);

// F: the value at (P, Q) of c0 + c1 s + c2 t + c3 s t taking the values V(k) at (S(k), T(k)),
// k = 1..4. Four equal values return that value without a solve. IERR: 0; -1 when the 4 x 4
// system is singular or an array holds fewer than four values (F is
// then not set).
void BILINEAR_INTERPOLATE(float& F, float P, float Q, std::span<const float> V, std::span<const float> S,
                          std::span<const float> T, int& IERR);

}  // namespace tuvel
