#pragma once
// Mass matrix of one layer of the curved (degenerated-solid) shells: SCQS35 for the eight-node
// quadrilateral, SCTS35 for the six-node triangle, with their side checks, shape functions and the
// triangle rules.
//
// Freedoms, node after node: u, v, w (global translations), alpha and beta (rotations about the
// node's tangents V1 and V2); node k owns rows and columns 5(k-1)+1 to 5(k-1)+5.
// Eight-node numbering: corners and mid-side nodes alternate anticlockwise, (xi, eta) = (-1,-1),
// (0,-1), (1,-1), (1,0), (1,1), (0,1), (-1,1), (-1,0). Six-node: corners 1, 2, 3, mid-side nodes 4
// (1-2), 5 (2-3), 6 (3-1); (L1, L2) = (1,0), (0,1), (0,0), (0.5,0.5), (0,0.5), (0.5,0).
//
// A flat element of constant thickness takes the short path (the in-plane rule with the factor 2
// and t^2/12 for the rotations); any other the full path with two Gauss points through the
// thickness. The beta-beta term uses V2k.V2l like the alpha-alpha term, and translations and
// rotations are not coupled.
#include <span>

namespace tuvel {

// EM (40 x 40) and, for LUMP 1, the lumped diagonal EMD (40); V (8 x 3 x 3) the node systems.
// NGP1, NGP2: Gauss points in xi and eta (1 to 4). IERR: 0; -1 bad shape or degenerate node system;
// -2 NGP1 or NGP2 outside 1 to 4, RO not a finite number, or an array too short (EM and EMD then
// zero); -3 bad Jacobian (also a thickness or coordinate that is not a number).
// ID: the element number, LAYER the layer number, both printed only.
void SCQS35(std::span<float> EM, std::span<float> EMD, std::span<const float> XG, std::span<const float> YG,
            std::span<const float> ZG, std::span<const float> TH, int ID, int LAYER, float RO, int NGP1, int NGP2,
            std::span<float> V, int IOPT, int LUMP, int IWR, int IPSW, int& IERR);

// The six-node member: EM (30 x 30), EMD (30), V (6 x 3 x 3). NGP: the triangle rule code (1 to 9),
// replaced on return by the rule's number of points. IERR as SCQS35, -2 for NGP outside 1 to 9.
void SCTS35(std::span<float> EM, std::span<float> EMD, std::span<const float> XG, std::span<const float> YG,
            std::span<const float> ZG, std::span<const float> TH, int ID, int LAYER, float RO, int& NGP,
            std::span<float> V, int IOPT, int LUMP, int IWR, int IPSW, int& IERR);

// Edge checks: per edge, a = |mid-side - corner| and b = |next corner - mid-side|; the edge fails when
// a or b is not above 1e-6, a/b is not below 3, or a/b is below 1/3 (quadrilateral: not above
// 0.33333334). IERR -1 at the first failing edge, left as it is otherwise.
void QUAD8_SIDE_CHECK(std::span<const float> XG, std::span<const float> YG, std::span<const float> ZG, int& IERR);
void TRIANGLE6_SIDE_CHECK(std::span<const float> XG, std::span<const float> YG, std::span<const float> ZG, int& IERR);

// Serendipity shape functions of the eight-node element at (XSI, ETA); XIT, ETAT the nodes'
// natural coordinates.
void QUAD8_SHAPE_FUNCTIONS(std::span<float> DNDXI, std::span<float> DNDETA, std::span<float> N, float XSI, float ETA,
                           std::span<const float> XIT, std::span<const float> ETAT);

// Quadratic shape functions of the six-node triangle at (L1, L2), L3 = 1 - L1 - L2.
void TRIANGLE6_SHAPE_FUNCTIONS(std::span<float> DNDL1, std::span<float> DNDL2, std::span<float> N, float L1, float L2);

// Points (L1, L2) and weights W of triangle rule NGP (1 to 10; code 10 has no weights). NGP becomes
// the rule's point count; a code outside 1 to 10 sets IFLAG 2 and gives rule 1's point and weight
// without changing NGP. L1, L2 and W hold seven values.
void TRIANGLE_RULE_TABLE(int& NGP, std::span<float> L1, std::span<float> L2, std::span<float> W, int& IFLAG);

}  // namespace tuvel
