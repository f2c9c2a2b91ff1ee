#pragma once
// Complete elliptic integrals and Jacobi elliptic functions for the cnoidal wave, all in double
// precision. The integrals take the complementary modulus k' = sqrt(1 - k^2) as argument, the
// Jacobi functions the complementary parameter m' = k'^2 = 1 - m.

namespace tuvel {

// K(k) by the arithmetic-geometric mean of 1 and KP. KP = 0 gives the program's huge value
// 2^127; KP >= 1 or KP < 0: IFLAG 1 and K is not written; otherwise IFLAG 0.
void ELLIPTIC_K(double& K, const double& KP, int& IFLAG);

// E(k) by a mean iteration on KP^2 (KP up to 1e-35 counts as 0, giving E = 1). IFLAG 0.
void ELLIPTIC_E(double& E, const double& KP, int& IFLAG);

// sn, cn and dn of U for the complementary parameter EMC by the descending Landen
// transformation; EMC = 0 gives the hyperbolic limits, EMC < 0 (m > 1) the reciprocal-modulus form.
void JACOBI_ELLIPTIC(double& SN, double& CN, double& DN, double U, double EMC);

}  // namespace tuvel
