#pragma once
// In-plane stiffness of the four-node quadrilateral membrane: the bilinear field with two
// incompatible modes per direction, condensed out, and the Jacobian of the bilinear map.
//
// Corners X(1..4), Y(1..4) counter-clockwise; natural coordinates (XSI, ETA) with the corners at
// (-1,-1), (1,-1), (1,1), (-1,1). Nodal freedoms u1, v1, ..., u4, v4; incompatible freedoms
// 1 - XSI^2 in u, in v, then 1 - ETA^2 in u, in v. D (3 x 3): elasticity of (eps_x, eps_y, gamma_xy).
#include <span>

namespace tuvel {

// EK (8 x 8) the condensed stiffness and A1 (8 x 4) = Kei Kii^-1, the incompatible freedoms of a
// nodal state d being -A1^T d. TH(1..4): nodal thicknesses. INTXI, INTET: Gauss points per direction.
// IERR: 0; -1 the longer diagonal more than 25 times the shorter (EK and A1 still computed); -2 a
// Jacobian determinant of 0 or less at a corner; -3 the incompatible block not positive definite;
// -4 a point count outside 2 to 4 or an array shorter than its matrix. EK and A1 are not written
// on -2, -3 and -4.
void LQUA31(std::span<float> EK, std::span<float> A1, std::span<const float> D, std::span<const float> X,
            std::span<const float> Y, std::span<const float> TH, int ID, int INTXI, int INTET, int IWR, int IPSW,
            int& IERR);

// DETJ of the bilinear map at (XSI, ETA); JI (2 x 2) = J^-1, so that (N,x, N,y) = JI (N,XSI, N,ETA),
// when DETJ is positive and the switch is 1 or more, else JI = 0.
void QUAD_JACOBIAN(std::span<float> JI, std::span<const float> X, std::span<const float> Y, float XSI, float ETA,
                   float& DETJ, int inverse);

}  // namespace tuvel
