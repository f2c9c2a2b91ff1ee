#pragma once
// Jacobians of the solid elements: the 6-node prism's derivatives (TPDE30) and Jacobian (TPJA30),
// the 8-node hexahedron's Jacobian (HEX8_JACOBIAN) and the isoparametric Jacobian of the 10-, 15- and
// 20-node solids (JACI31).
//
// J(i, j) = sum over nodes of (derivative of N with respect to natural coordinate i) x (global
// coordinate j of the node); matrices by columns. The determinant threshold 1.1920929E-5 is absolute,
// in the length unit cubed.
#include <span>

namespace tuvel {

inline constexpr float SOLID_DETERMINANT_LIMIT = 1.1920929E-5f;

// DERIV(6, 3): derivatives of the 6-node prism's functions with respect to L1, L2 and zeta at
// (AL1, AL2, ZET). ID labels the traces (IPSW 6 to 8) on unit IWR.
void TPDE30(std::span<float> DERIV, float AL1, float AL2, float ZET, int ID, int IWR, int IPSW);

// Determinant DETJ (signed) of the 6-node prism from X, Y, Z (6) and DERIV (6 x 3); with IOPT > 0
// also the inverse XJI (3 x 3). IERR: 0; -1 when DETJ is below the threshold (a prism whose nodes
// 1, 2, 3 run clockwise seen from 4, 5, 6 has a negative one) or an array is too short, reported
// when IPSW >= 0.
void TPJA30(std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
            std::span<const float> DERIV, int IOPT, float& DETJ, std::span<float> XJI, int ID, int IWR, int IPSW,
            int& IERR);

// Determinant DETJ (signed, no threshold) of the 8-node hexahedron at (XI, ETA, ZETA); with IOPT >= 1
// XJI is cleared and, when DETJ > 0, holds the inverse. Arrays too short: DETJ = 0 and the array
// line on the library's print unit.
void HEX8_JACOBIAN(std::span<float> XJI, std::span<const float> X, std::span<const float> Y,
                   std::span<const float> Z, float XI, float ETA, float ZETA, float& DETJ, int IOPT);

// Jacobian XJ, inverse XJI (3 x 3 each) and DETJ = |det J| of an element of MEK nodes. When
// |det J| <= the threshold: DETJ = det J (signed), IERR = -1, the inverse is not formed and, with
// IPSW >= 0, the report goes to unit IW. MEK above an array's length also gives IERR = -1 (DETJ 0).
// IERR is not written on success. Traces at IPSW > 2 (entry block, DETJ) and > 3 (matrices).
void JACI31(std::span<float> XJ, std::span<float> XJI, float& DETJ, std::span<const float> DNXI,
            std::span<const float> DNET, std::span<const float> DNZE, std::span<const float> XG,
            std::span<const float> YG, std::span<const float> ZG, int IEL, int MEK, int IW, int IPSW, int& IERR);

}  // namespace tuvel
