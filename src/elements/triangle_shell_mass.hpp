#pragma once
// Mass of the flat three-node shell triangle in its plane axes: a constant-strain or drilling
// membrane part and a nine-term plate-bending part.
//
// Plane coordinates: node 1 at (0, 0), node 2 at (XL2, 0), node 3 at (XL3, YL3). Freedoms of the
// 18 x 18 matrix: u, v, w, rx, ry, rz per node. IOP: 0 the constant-strain membrane; otherwise
// the drilling membrane, the thousands digit being the integration order and the units digit the
// shape-function variant. LUMP 0 or less: consistent; 1 or more: lumped (diagonal).
#include <array>
#include <span>

namespace tuvel {

// The seven-point rule of FTRS35's bending integration, (weight, L1, L2) per point, the weights
// being half-weights (summing to 1/2, the area of the unit triangle).
inline constexpr std::array<std::array<float, 3>, 7> FTRS35_BENDING_RULE = {{
    {0.1125f, 0.33333334f, 0.33333334f},
    {0.066197075f, 0.059715874f, 0.47014207f},
    {0.066197075f, 0.47014207f, 0.47014207f},
    {0.066197075f, 0.47014207f, 0.059715874f},
    {0.06296959f, 0.10128651f, 0.10128651f},
    {0.06296959f, 0.797427f, 0.10128651f},
    {0.06296959f, 0.10128651f, 0.797427f},
}};

// EM (18 x 18). IERR: 0; -1 a step failed (or an array shorter than its matrix); -2 XL2 YL3 of 0
// or less.
void FTRS35(std::span<float> EM, float XL2, float XL3, float YL3, float TH, int IOP, int ID, float RHO, int LUMP,
            int IWR, int IPSW, int& IERR);

// EM (6 x 6, u1, v1, u2, v2, u3, v3): constant-strain membrane mass. IERR: 0; -1 an area of 0 or
// less (EM zero) or an array shorter than its values.
void CSTA35(std::span<float> EM, std::span<const float> X, std::span<const float> Y, float TH, float RHO, int LUMP,
            int IWR, int IPSW, int& IERR);

// EM (9 x 9, u, v, rz per node): drilling-membrane mass. IERR is not changed.
void DFTA35(std::span<float> EM, std::span<const float> X, std::span<const float> Y, float TH, float RHO, int LUMP,
            int IOP, int ID, int IWR, int IPSW, int& IERR);

// N (2 x 9): the u row and the v row of the in-plane shape functions at (L1, L2, L3); IVAR 0 the
// full field, 1 without the translation correction, 2 without the cubic terms, 3 or more linear.
void DRILLING_TRIANGLE_SHAPE_FUNCTIONS(std::span<float> N, std::span<const float> X, std::span<const float> Y,
                                       float L1, float L2, float L3, int IVAR);

// HC, HH (3 x 9): the rows of the bending coefficient matrix beyond its three unit rows.
// IERR: 0; -1 CU3Y or CU2X of 0 or less.
void TRPH30(float CU2X, float CU3X, float CU3Y, std::span<float> HC, std::span<float> HH, int IPSW, int IWR,
            int& IERR);

// ANP (9): the bending polynomial terms at the area coordinates CL1, CL2. IERR: 0; -1 when
// 1 - CL1 - CL2 lies outside -0.001 to 1.001 (ANP all 0).
void TRPS30(float CL1, float CL2, std::span<float> ANP, int ID, int IWR, int IPSW, int& IERR);

}  // namespace tuvel
