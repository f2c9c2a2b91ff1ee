#pragma once
// Double-precision MacCamy-Fuchs scattering around a vertical cylinder, from the standard library's
// Bessel functions: the reference the single-precision diffraction routines are checked against.
// Time factor e^(+i omega t); the incident wave e^(-i k x) per unit amplitude.
#include <cmath>
#include <complex>

namespace waves_test {

using CD = std::complex<double>;

inline double bessel_j(int n, double x) { return std::cyl_bessel_j(static_cast<double>(n), x); }
inline double bessel_y(int n, double x) { return std::cyl_neumann(static_cast<double>(n), x); }
inline double jn_prime(int n, double x) { return n == 0 ? -bessel_j(1, x) : 0.5 * (bessel_j(n - 1, x) - bessel_j(n + 1, x)); }
inline double yn_prime(int n, double x) { return n == 0 ? -bessel_y(1, x) : 0.5 * (bessel_y(n - 1, x) - bessel_y(n + 1, x)); }
inline CD hankel(int n, double x) { return {bessel_j(n, x), -bessel_y(n, x)}; }
inline CD hankel_prime(int n, double x) { return {jn_prime(n, x), -yn_prime(n, x)}; }

// Q_n = -eps_n (-i)^n J_n'(ka) / H_n'(ka).
inline CD scattering_coefficient(int n, double ka) {
    const double eps = n == 0 ? 1.0 : 2.0;
    return -eps * std::pow(CD(0, -1), n) * jn_prime(n, ka) / hankel_prime(n, ka);
}

struct ReferenceFactors {
    CD sx, sy, sz;
};

// Scattered factors at (x, y) of a tank of radius a centred at (cx, cy), wave number k, direction
// beta, orders 0..N.
inline ReferenceFactors reference_factors(double x, double y, double cx, double cy, double a, double k, double beta,
                                          int N) {
    const double cb = std::cos(beta), sb = std::sin(beta);
    const CD e = std::exp(CD(0, -k * (cx * cb + cy * sb)));
    const double xt = (x - cx) * cb + (y - cy) * sb, yt = (y - cy) * cb - (x - cx) * sb;
    const double r = std::hypot(xt, yt), theta = std::atan2(yt, xt), kr = k * r;
    CD sr, st, sz;
    for (int n = 0; n <= N; ++n) {
        const CD q = scattering_coefficient(n, k * a);
        sr += q * hankel_prime(n, kr) * std::cos(n * theta);
        st += q * hankel(n, kr) * double(n) * std::sin(n * theta);
        sz += q * hankel(n, kr) * std::cos(n * theta);
    }
    const CD i(0, 1);
    const CD vr = i * e * sr, vt = -(i * e * st) / kr;
    const double ang = theta + beta;
    return {vr * std::cos(ang) - vt * std::sin(ang), vr * std::sin(ang) + vt * std::cos(ang), i * e * sz};
}

}  // namespace waves_test
