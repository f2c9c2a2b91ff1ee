#pragma once
// Mass matrix of the three-node curved beam, integrated along the beam axis: the section's
// translational mass, its rotary inertias, rigid node eccentricities and local axes that follow the
// curve.
//
// Nodes: 1 at xi = -1, 2 (the middle node) at xi = 0, 3 at xi = +1; N1 = xi (xi - 1)/2,
// N2 = 1 - xi^2, N3 = xi (xi + 1)/2. Freedoms: six per node (global translations, then global
// rotations), node by node; ELMASS is 18 x 18 in global axes.
// XG, ECC, DPV: three values per node. ECC points from the node to the beam axis, in global
// components (the axis point is XG + ECC, and a node rotation theta moves it by theta x ECC). DPV,
// interpolated along the beam, fixes the local axes: local y along DPV x tangent, local z = x x y.
// EPM(3): density. EPC(1) area, EPC(3), EPC(4) the second moments about local y and z, EPC(5) the
// product moment.
#include <span>

namespace tuvel {

// IOP 0 consistent mass; 1 the lumped masses in column 1 (the rest of the accumulated upper triangle
// left in place); 2 as 1 with the rotational entries of column 1 scaled by 0.001; other values the
// upper triangle only. INT: integration points, 1 to 3. WORK: at least 21 INT + 216 values (NWARR).
// IERR: 0; -1 INT outside 1 to 3, an array too short for its data, or a density or section value
// that is not a finite number (ELMASS untouched); -2 degenerate geometry, coordinates included
// (ELMASS zero); -4 NWARR below 21 INT + 216 or WORK shorter than NWARR (ELMASS untouched).
void BTSS35(int IOP, std::span<float> ELMASS, std::span<const float> EPM, std::span<const float> EPC,
            std::span<const float> XG, std::span<const float> ECC, int INT, std::span<const float> DPV,
            std::span<float> WORK, int NWARR, int IEL, int IWR, int IPSWIN, int& IERR);

// Points and weights W of the NINT-point Gauss rule (1 to 3) and, per point k from position
// 2 NNOD (k - 1) + 1, the pairs (dN/dxi, N) of the three nodes. NINT below 1 does nothing; above 3 the
// functions at xi = 0 for every point and no weights.
void BEAM3_SHAPE_FUNCTIONS(std::span<float> SHL, std::span<float> W, int NINT, int NNOD);

// Geometry at the integration points: XC (3 x NEN) the axis points XG + ECC, SHG the pairs (dN/ds, N),
// XS (3 x 3 per point, by columns) the local axes as rows, DET the lengths ds/dxi. IERR: 0, -2 zero
// tangent, -3 guide direction along the tangent.
void BTSSHG(std::span<const float> XG, std::span<const float> ECC, std::span<const float> DPV,
            std::span<const float> SHL, std::span<float> XC, std::span<float> SHG, std::span<float> XS,
            std::span<float> DET, int NEN, int NINT, int NEL, int IWR, int IPSW, int& IERR);

// Integration of the mass matrix into ELMASS (NEE x NEE, upper triangle accumulated): B and DB (NR x
// NEE) scratch, SHG of leading dimension LDS, EC the eccentricities, CONSTM the density.
void BTSSM(int IOP, std::span<const float> EPC, std::span<const float> W, std::span<const float> DET,
           std::span<const float> SHG, std::span<const float> XS, std::span<const float> EC, float CONSTM,
           std::span<float> B, std::span<float> DB, std::span<float> ELMASS, int NR, int LDS, int NEN, int NINT,
           int NDOF, int NEE, int NEL, int IWR, int IPSW);

}  // namespace tuvel
