#pragma once
// Mass matrices of the linear solids: TETR35 (4-node tetrahedron, closed form), TPRI35 (6-node
// prism, triangle rule TRIN30 times Gauss points across) and LHEX35 (8-node hexahedron, Gauss rule
// or centre-point lumping). Node order as in solid_shape_functions.hpp.
//
// EM is the full square matrix (12, 18 or 24 rows) by columns, freedoms x, y, z node after node;
// entry (3(a-1)+k, 3(b-1)+k) = m_ab, directions never couple. Lump switches: TETR35 and TPRI35
// lump (row sums) at IOLUMP >= 1; LHEX35 lumps row sums at LUMP 1 and at the centre point
// (DETJ x RHO on each diagonal, INT ignored) at LUMP >= 2. Determinants and volumes are checked
// against the absolute threshold 1.1920929E-5. ID labels the output on unit IWR; IPSW is the print
// switch (-1 silent, 0 failure reports only, 2 traces, 3 the matrix).
#include <span>

namespace tuvel {

// IERR: 0; -1 volume below the threshold (also nodes 1, 2, 3 anticlockwise seen from node 4) or an
// array too short. EM all zero on failure.
void TETR35(std::span<float> EM, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
            float RHO, int IOLUMP, int ID, int IWR, int IPSW, int& IERR);

// INTL: points of the triangle rule (3, 4 or 7), INTZ: Gauss points across (2, 3 or 4).
// IERR: 0; -1 TRIN30 failure; -2 TPJA30 failure at a point; -3 a count not legal or an array too
// short. EM all zero on failure.
void TPRI35(std::span<float> EM, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
            int INTL, int INTZ, float RHO, int IOLUMP, int ID, int IWR, int IPSW, int& IERR);

// INT: Gauss points per direction (2 or 3) for LUMP < 2. IERR: 0; -1 INT not legal or an array too
// short; -2 DETJ below the threshold at a point (an inverted or flat hexahedron). EM all zero on
// failure.
void LHEX35(std::span<float> EM, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
            float RHO, int INT, int LUMP, int ID, int IWR, int IPSW, int& IERR);

// Area coordinates RL1, RL2 and weights WTH (weights summing to 1/2) of the triangle rule of INT
// points: 1, 3, 4 or 7. IERR: 0; -1 for any other INT or arrays shorter than INT (arrays unchanged).
void TRIN30(std::span<float> RL1, std::span<float> RL2, std::span<float> WTH, int INT, int IWR, int IPSW, int& IERR);

}  // namespace tuvel
