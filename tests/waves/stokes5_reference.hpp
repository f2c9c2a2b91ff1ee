#pragma once
// The coefficients of the fifth-order Stokes wave evaluated on their own, for comparison with the
// set-up's stored values and the point queries' series.
#include <cmath>

namespace stokes5_reference {

// The published coefficients in cosh/sinh form (C = cosh kd, S = sinh kd).
struct Published {
    double A11, A13, A15, A22, A24, A33, A35, A44, A55, B22, B24, B44;
};
inline Published published(double kd) {
    const double C = std::cosh(kd), S = std::sinh(kd), C2 = C * C;
    const auto p = [](double v, int n) { return std::pow(v, n); };
    Published r{};
    r.A11 = 1.0 / S;
    r.A13 = -C2 * (5 * C2 + 1) / (8 * p(S, 5));
    r.A15 = -(1184 * p(C, 10) - 1440 * p(C, 8) - 1992 * p(C, 6) + 2641 * p(C, 4) - 249 * C2 + 18) / (1536 * p(S, 11));
    r.A22 = 3.0 / (8 * p(S, 4));
    r.A24 = (192 * p(C, 8) - 424 * p(C, 6) - 312 * p(C, 4) + 480 * C2 - 17) / (768 * p(S, 10));
    r.A33 = (13 - 4 * C2) / (64 * p(S, 7));
    r.A35 = (512 * p(C, 12) + 4224 * p(C, 10) - 6800 * p(C, 8) - 12808 * p(C, 6) + 16704 * p(C, 4) - 3154 * C2 + 107) /
            (4096 * p(S, 13) * (6 * C2 - 1));
    r.A44 = (80 * p(C, 6) - 816 * p(C, 4) + 1338 * C2 - 197) / (1536 * p(S, 10) * (6 * C2 - 1));
    r.A55 = -(2880 * p(C, 10) - 72480 * p(C, 8) + 324000 * p(C, 6) - 432000 * p(C, 4) + 163470 * C2 - 16245) /
            (61440 * p(S, 11) * (6 * C2 - 1) * (8 * p(C, 4) - 11 * C2 + 3));
    r.B22 = C * (2 * C2 + 1) / (4 * p(S, 3));
    r.B24 = C * (272 * p(C, 8) - 504 * p(C, 6) - 192 * p(C, 4) + 322 * C2 + 21) / (384 * p(S, 9));
    r.B44 = C * (768 * p(C, 10) - 448 * p(C, 8) - 48 * p(C, 6) + 48 * p(C, 4) + 106 * C2 - 21) /
            (384 * p(S, 9) * (6 * C2 - 1));
    return r;
}

// B33, B35, B55, C1 and C2 in the sech/tanh polynomials of the theory, from std::cosh/std::sinh.
struct Rest {
    double B33, B35, B55, C1, C2;
};
inline Rest rest(double kd) {
    const double S = 1.0 / std::cosh(kd), Th = std::tanh(kd);
    const auto p = [](double v, int n) { return std::pow(v, n); };
    Rest r{};
    r.B33 = 3 * (8 + p(S, 6)) / (64 * p(Th, 6));
    r.B35 = (88128 - 208224 * p(S, 2) + 70848 * p(S, 4) + 54000 * p(S, 6) - 21816 * p(S, 8) + 6264 * p(S, 10) -
             54 * p(S, 12) - 81 * p(S, 14)) /
            (12288 * p(Th, 12) * (6 - S * S));
    r.B55 = (192000 - 262720 * p(S, 2) + 83680 * p(S, 4) + 20160 * p(S, 6) - 7280 * p(S, 8) + 7160 * p(S, 10) -
             1800 * p(S, 12) - 1050 * p(S, 14) + 225 * p(S, 16)) /
            (12288 * p(Th, 10) * (6 - S * S) * (8 - 11 * S * S + 3 * p(S, 4)));
    r.C1 = (1 - S * S + 1.125 * p(S, 4)) / p(Th, 4);
    r.C2 = (3840 - 4096 * p(S, 2) + 2592 * p(S, 4) - 1008 * p(S, 6) + 5944 * p(S, 8) - 1830 * p(S, 10) +
            147 * p(S, 12)) /
           (512 * p(Th, 10) * (6 - S * S));
    return r;
}

// Surface amplitudes (eta = sum S_n cos(n theta) / k) and potential amplitudes (u = c sum n P_n
// cosh(n k z) cos(n theta)) of the wave with expansion parameter lam at kd.
struct Amplitudes {
    double S[5], P[5];
};
inline Amplitudes amplitudes(double kd, double lam) {
    const Published p = published(kd);
    const Rest r = rest(kd);
    const double l2 = lam * lam, l3 = l2 * lam, l4 = l2 * l2, l5 = l4 * lam;
    return {{lam, l2 * p.B22 + l4 * p.B24, l3 * r.B33 + l5 * r.B35, l4 * p.B44, l5 * r.B55},
            {lam * p.A11 + l3 * p.A13 + l5 * p.A15, l2 * p.A22 + l4 * p.A24, l3 * p.A33 + l5 * p.A35, l4 * p.A44,
             l5 * p.A55}};
}

}  // namespace stokes5_reference
