#pragma once
// Shape functions of the solid elements and their derivatives in natural coordinates.
//
// Tetrahedra: volume coordinates L1..L4 (L4 = 1 - L1 - L2 - L3), derivatives with respect to
// L1, L2, L3. Prisms: area coordinates L1, L2, L3 of the cross-section and zeta from -1 (first
// triangle) to +1, derivatives with respect to L1, L2 and zeta. Hexahedra: xi, eta, zeta in -1..1.
// Every routine writes the first 4, 6, 8, 10, 15 or 20 values of its arrays; arrays shorter than
// that are left as they were (callers pass the fixed sizes).
//
// Node numbering:
//  - 6-node prism: corners 1, 2, 3 (L1, L2, L3 = 1) at zeta = -1, nodes 4, 5, 6 above them.
//  - 8-node hexahedron: nodes 1..4 at (+1,+1), (-1,+1), (-1,-1), (+1,-1) in (xi, eta) on zeta = -1,
//    nodes 5..8 the same on zeta = +1; the first node is the corner (+1, +1, -1).
//  - 10-node tetrahedron: corners 1, 3, 5, 10 (L1, L2, L3, L4 = 1); mid-edge nodes 2 (1-3),
//    4 (3-5), 6 (5-1), 7 (1-10), 8 (3-10), 9 (5-10).
//  - 15-node prism: corners 1, 3, 5 and mid-edges 2, 4, 6 at zeta = -1; 7, 8, 9 at zeta = 0 on the
//    edges across at corners L1, L2, L3; 10..15 as 1..6 at zeta = +1.
//  - 20-node hexahedron: corners and mid-edges alternate round zeta = -1 from (-1,-1) (nodes 1..8),
//    nodes 9..12 at zeta = 0 under corners (-1,-1), (+1,-1), (+1,+1), (-1,+1), nodes 13..20 as 1..8
//    at zeta = +1.
#include <span>

namespace tuvel {

void TET10_SHAPE_FUNCTIONS(std::span<float> N, float L1, float L2, float L3, float L4);
void TET10_SHAPE_DERIVATIVES(std::span<float> DNXI, std::span<float> DNET, std::span<float> DNZE, float L1, float L2,
                             float L3, float L4);
void PRISM15_SHAPE_FUNCTIONS(std::span<float> N, float L1, float L2, float L3, float ZETA);
void PRISM15_SHAPE_DERIVATIVES(std::span<float> DNXI, std::span<float> DNET, std::span<float> DNZE, float L1,
                               float L2, float L3, float ZETA);
void HEX20_SHAPE_FUNCTIONS(std::span<float> N, float XI, float ETA, float ZETA);
void HEX20_SHAPE_DERIVATIVES(std::span<float> DNXI, std::span<float> DNET, std::span<float> DNZE, float XI, float ETA,
                             float ZETA);

// The linear prism's functions at (L1, L2, ZETA), L3 = 1 - L1 - L2 (used by TPRI35).
void prism6_shape_functions(std::span<float> N, float L1, float L2, float ZETA);
// The trilinear hexahedron's functions at (XI, ETA, ZETA) (used by LHEX35), and their derivatives
// (those HEX8_JACOBIAN writes out in its entries).
void hex8_shape_functions(std::span<float> N, float XI, float ETA, float ZETA);
void hex8_shape_derivatives(std::span<float> DNXI, std::span<float> DNET, std::span<float> DNZE, float XI, float ETA,
                            float ZETA);

// Natural node positions of the 8-node hexahedron (index 0..7 for nodes 1..8).
inline constexpr float HEX8_XI[8] = {1, -1, -1, 1, 1, -1, -1, 1};
inline constexpr float HEX8_ETA[8] = {1, 1, -1, -1, 1, 1, -1, -1};
inline constexpr float HEX8_ZETA[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
// Natural node positions of the 20-node hexahedron (index 0..19 for nodes 1..20).
inline constexpr float HEX20_XI[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
inline constexpr float HEX20_ETA[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
inline constexpr float HEX20_ZETA[20] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};

}  // namespace tuvel
