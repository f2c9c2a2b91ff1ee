/*
 * Sets up fifth-order Stokes waves and evaluates their surface, velocities and local
 * accelerations. STOK83 must run first for a wave: it solves two equations for k d and lambda,
 * checks the resulting profile, and stores speed, length and series coefficients in shared tables
 * under the wave's index. STOKES5_SURFACE and STOKES5_KINEMATICS then only read those tables. The
 * residual routine receives just the trial point as input, so height, depth and period reach it
 * through STOKES5_STATE, which holds one wave at a time.
 */
#include "waves/stokes5.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "numerics/nonlinear_solver.hpp"
#include "platform/fortran_io.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "waves/theory_setups.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

namespace tuvel {

namespace {

constexpr float TWO_PI = 6.2831855f;

// Polynomial c0 + c1 x + c2 x^2 + ... by Horner's rule.
double poly(double x, std::initializer_list<double> c) {
    // Works from the last coefficient back: poly(2, {1, 3, 5}) goes 5, 13, 27.
    double r = 0.0;
    for (auto it = c.end(); it != c.begin();) r = r * x + *--it;
    return r;
}

void trace(int level, const char* text) {
    if (LISTING_CONTROL.PRINT_LEVEL < level) return;
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, "(A)", text);
}

// Each case writes one line, which keeps the total at the four lines announced to
// ADVANCE_LISTING_LINES. The default covers both profile failures, -2 and -3.
void report_failure(int status) {
    const int lu = LISTING_CONTROL.LU;
    ADVANCE_LISTING_LINES(4);
    fio::write(lu, "(A)", " *** ERROR RETURN FROM STOK83. ");
    fio::write(lu, "(A,I5)", "     ERROR FLAG =", status);
    switch (status) {
    case -1:
        fio::write(lu, "(A)", "     WAVE NUMBER ZERO AFTER SOLVING EQUATION SYSTEM");
        break;
    case -4:
        fio::write(lu, "(A)", "     NO SOLUTION FOUND FOR EQUATION SYSTEM ");
        break;
    default:
        fio::write(lu, "(A)", "     WAVE PROFILE HAS EXTRA BUMP(S) IN THE THROUGH ");
        break;
    }
    fio::write(lu, "(A,A)", "     NO FIFTH ORDER STOKES WAVE WITH THESE", " PROPERTIES EXISTS ");
}

}  // namespace

// kd must not be 0: t is then 0 and the coefficients divide by its powers. STOK83 tests its
// solution for that before calling.
Stokes5Coefficients stokes5_coefficients(double kd) {
    // The published coefficients are ratios of polynomials in C = cosh kd and S = sinh kd;
    // divided through by powers of C they become polynomials in x = sech^2 kd over powers of
    // t = tanh kd.
    const double e = std::exp(-kd);
    const double s = 2.0 * e / (1.0 + e * e);              // sech kd
    const double t = 1.0 - 2.0 * e * e / (1.0 + e * e);    // tanh kd
    const double x = s * s;
    const double d6 = 6.0 - x;                              // (6C^2 - 1) / C^2
    const double d8 = 8.0 - 11.0 * x + 3.0 * x * x;         // (8C^4 - 11C^2 + 3) / C^4
    const auto p = [](double v, int n) { return std::pow(v, n); };

    // In A and B the first digit is the harmonic and the second the power of lambda it goes with;
    // C1 and C2 go with lambda^2 and lambda^4 in the dispersion equation. As a sample of the
    // conversion, B22 = (2 C^2 + 1) C / (4 S^3) becomes (2 + x) / (4 t^3) when C^3 is divided out.
    Stokes5Coefficients c{};
    c.A11 = s / t;
    c.A13 = -s * (5.0 + x) / (8.0 * p(t, 5));
    c.A15 = -s * poly(x, {1184, -1440, -1992, 2641, -249, 18}) / (1536.0 * p(t, 11));
    c.A22 = 3.0 * p(s, 4) / (8.0 * p(t, 4));
    c.A24 = x * poly(x, {192, -424, -312, 480, -17}) / (768.0 * p(t, 10));
    c.A33 = p(s, 5) * (13.0 * x - 4.0) / (64.0 * p(t, 7));
    c.A35 = p(s, 3) * poly(x, {512, 4224, -6800, -12808, 16704, -3154, 107}) / (4096.0 * p(t, 13) * d6);
    c.A44 = p(s, 6) * poly(x, {80, -816, 1338, -197}) / (1536.0 * p(t, 10) * d6);
    c.A55 = -p(s, 7) * poly(x, {2880, -72480, 324000, -432000, 163470, -16245}) / (61440.0 * p(t, 11) * d6 * d8);
    c.B22 = (2.0 + x) / (4.0 * p(t, 3));
    c.B24 = poly(x, {272, -504, -192, 322, 21}) / (384.0 * p(t, 9));
    c.B33 = 3.0 * (8.0 + p(s, 6)) / (64.0 * p(t, 6));
    c.B35 = poly(x, {88128, -208224, 70848, 54000, -21816, 6264, -54, -81}) / (12288.0 * p(t, 12) * d6);
    c.B44 = poly(x, {768, -448, -48, 48, 106, -21}) / (384.0 * p(t, 9) * d6);
    c.B55 = poly(x, {192000, -262720, 83680, 20160, -7280, 7160, -1800, -1050, 225}) /
            (12288.0 * p(t, 10) * d6 * d8);
    c.C1 = (1.0 - x + 1.125 * x * x) / p(t, 4);
    c.C2 = poly(x, {3840, -4096, 2592, -1008, 5944, -1830, 147}) / (512.0 * p(t, 10) * d6);
    return c;
}

int stokes5_profile_status(float k, const std::array<float, 5>& F) {
    // Slope of eta over theta.
    const auto slope = [&](float theta) {
        float sum = 0.0f;
        for (int n = 1; n <= 5; ++n) sum += static_cast<float>(n) * F[n - 1] * std::sin(static_cast<float>(n) * theta);
        return -sum / k;
    };
    const float pi = 3.1415927f;
    // limit is half the gentler of the two end slopes. Without the halving, the gentler end point
    // would equal limit and fail the test in the loop. A plain cosine with F1 / k = 2 has end
    // slopes of -0.0314, so limit is -0.0157.
    const float limit = 0.5f * std::max(slope(pi / 200.0f), slope(199.0f * pi / 200.0f));
    if (limit >= 0.0f) return -2;
    for (int j = 1; j <= 199; ++j) {
        // This also rejects a stretch that merely flattens past limit without rising.
        if (slope(static_cast<float>(j) * pi / 200.0f) >= limit) return -3;
    }
    return 0;
}

void STOKES5_RESIDUALS(int /*N*/, std::span<const double> X, std::span<double> F) {
    const double kd = X[0], lambda = X[1];
    const double g = PHYSICAL_CONSTANTS.G;
    const double H = STOKES5_STATE.H, d = STOKES5_STATE.D, T = STOKES5_STATE.T;
    const Stokes5Coefficients c = stokes5_coefficients(kd);
    const double l2 = lambda * lambda, l4 = l2 * l2;
    const double e = std::exp(-kd);
    const double tanh_kd = 1.0 - 2.0 * e * e / (1.0 + e * e);
    // Between crest and trough the even harmonics cancel, which leaves twice the odd ones, and
    // that has to equal H; dividing by 2 d gives this form. B55 joins B35 because both go with
    // lambda^5 in an odd harmonic.
    F[0] = (lambda + c.B33 * lambda * l2 + (c.B35 + c.B55) * lambda * l4) / kd - 0.5 * H / d;
    // The dispersion equation with c = L / T put in, scaled by d; 39.478 is 4 pi^2.
    F[1] = kd * tanh_kd * (1.0 + c.C1 * l2 + c.C2 * l4) - 39.47841760435743 * d / (g * T * T);
}

float STOKES5_SURFACE(const float& X, const float& TIME, const int& IW, const float& d) {
    const WaveTheoryCoefficientsBlock& wc = WAVE_THEORY_COEFFICIENTS;
    const float c = DETERMINISTIC_WAVE_TABLE.WAVE(IW, 9);
    const float L = DETERMINISTIC_WAVE_TABLE.WAVE(IW, 13);
    const float k = TWO_PI / L;
    const float theta = (X - c * TIME) * k;
    const float l1 = wc.STOKES_LAMBDA(IW), l2 = l1 * l1, l3 = l2 * l1, l4 = l2 * l2, l5 = l4 * l1;
    const auto B = [&](int j) { return wc.STOKES_B(IW, j); };
    // STOKES_B holds B22, B24, B33, B35, B44, B55 in that order, as STOK83 stores them; changing
    // one side alone mixes up the harmonics.
    const float sum = l1 * std::cos(theta) + (B(1) * l2 + B(2) * l4) * std::cos(2.0f * theta) +
                      (B(3) * l3 + B(4) * l5) * std::cos(3.0f * theta) + B(5) * l4 * std::cos(4.0f * theta) +
                      B(6) * l5 * std::cos(5.0f * theta);
    return L / TWO_PI * sum + d;
}

void STOKES5_KINEMATICS(std::span<const float, 2> XZ, const float& TIME, const int& IW, const float& d,
                        std::span<float, 4> OUT) {
    const WaveTheoryCoefficientsBlock& wc = WAVE_THEORY_COEFFICIENTS;
    const float c = DETERMINISTIC_WAVE_TABLE.WAVE(IW, 9);
    const float L = DETERMINISTIC_WAVE_TABLE.WAVE(IW, 13);
    const float k = TWO_PI / L;
    const float theta = (XZ[0] - c * TIME) * k;
    const float z = XZ[1];
    const float kc2 = k * c * c;
    float u = 0.0f, w = 0.0f, ut = 0.0f, wt = 0.0f;

    // At k d = 10 the fifth harmonic needs cosh(50) at still water, about 2.6e21, which a float
    // still holds; by k d = 18 it would overflow.
    if (k * d <= 10.0f) {
        for (int n = 1; n <= 5; ++n) {
            const float fn = static_cast<float>(n);
            // This factor n comes from differentiating the potential in x or z; the time
            // derivative adds another n below, with its k c kept in kc2.
            const float a = fn * wc.STOKES_F(IW, n);
            const float ch = std::cosh(fn * k * z), sh = std::sinh(fn * k * z);
            const float cs = std::cos(fn * theta), sn = std::sin(fn * theta);
            u += a * ch * cs;
            w += a * sh * sn;
            ut += fn * a * ch * sn;
            wt += fn * a * sh * cs;
        }
    } else {
        // Deep water: the limits of the finite-depth series as k d grows, where only the terms
        // of lambda A11, lambda^3 A13, lambda^5 A15, lambda^4 A24 and lambda^5 A35 survive
        // (A11 e^kd -> 2, A13 e^kd -> -5/4, A15 e^kd -> -37/24, A24 e^2kd -> 1, A35 e^3kd -> 1/6).
        const float lam = wc.STOKES_LAMBDA(IW), l2 = lam * lam, l4 = l2 * l2;
        // a already contains the harmonic number and the 1/2 from cosh and sinh: harmonic 3 has 3
        // x 1/6 x 1/2 = 1/4 of lambda^5.
        const float a[3] = {0.5f * lam * (2.0f - 1.25f * l2 - (37.0f / 24.0f) * l4), l4, 0.25f * l4 * lam};
        // Folding e^-kd into the exponents keeps both terms at most 1 up to still water. At the
        // bed e equals f, so M and with it w are 0.
        const float e = std::exp(k * (z - d)), f = std::exp(-k * (z + d));
        float en = 1.0f, fn_pow = 1.0f;
        for (int n = 1; n <= 3; ++n) {
            en *= e;
            fn_pow *= f;
            const float fn = static_cast<float>(n);
            const float P = en + fn_pow, M = en - fn_pow;
            const float cs = std::cos(fn * theta), sn = std::sin(fn * theta);
            u += a[n - 1] * P * cs;
            w += a[n - 1] * M * sn;
            ut += fn * a[n - 1] * P * sn;
            wt += fn * a[n - 1] * M * cs;
        }
    }
    OUT[0] = c * u;
    OUT[1] = c * w;
    OUT[2] = kc2 * ut;
    // theta falls with time at the rate k c, so differentiating sin(n theta) brings the minus
    // sign.
    OUT[3] = -kc2 * wt;
}

void STOK83(const int& iwave, int& status) {
    const int lu = LISTING_CONTROL.LU;
    trace(4, " ENTERING SUBROUTINE STOK83");
    if (LISTING_CONTROL.PRINT_LEVEL >= 5) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A,I5)", "    WITH INPUT PARAMETER: IWAVE = ", iwave);
    }
    if (iwave < 1 || iwave > MAX_DISTINCT_WAVES) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A,I6)", " *** ERROR: DETERMINISTIC_WAVE_TABLE exceeds its limit of 3000, index ", iwave);
        status = -1;
        return;
    }
    auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    const float H = wave(iwave, 4), T = wave(iwave, 5), d = WATER_DEPTH_STATE.DEPTH;
    // Must be set before DNS01A runs, because STOKES5_RESIDUALS reads it.
    STOKES5_STATE = {H, d, T};

    // Deep-water start: k d = 4 pi^2 d / (g T^2), lambda = 2 pi^2 H / (g T^2) = pi H / L0.
    const float gT2 = PHYSICAL_CONSTANTS.G4 * T * T;
    // For H = 10, d = 100, T = 10 and g = 9.81 the start is k d = 4.02 and lambda = 0.201. Their
    // ratio, 0.05, is H / (2 d), so the linear part of the first residual starts at 0.
    std::array<double, 2> x{39.47842f * d / gT2, 19.73921f * H / gT2};
    std::array<double, 2> f{};
    std::array<double, 4> h{};
    std::array<double, 18> work{};
    int solver = 0;
    DNS01A(2, x, f, 2, h, 1.0e-5, 1000.0, 1.0e-5, 1000, solver, work, STOKES5_RESIDUALS);

    const float kd = static_cast<float>(x[0]);
    const float lambda = static_cast<float>(x[1]);
    int failure = 0;
    float k = 0.0f;
    Stokes5Coefficients co{};
    std::array<float, 5> F{};
    if (solver < 0 || !std::isfinite(kd) || !std::isfinite(lambda)) {
        failure = -4;
    } else if (std::fabs(kd) < 1.0e-6f) {
        failure = -1;
    } else {
        k = kd / d;
        co = stokes5_coefficients(kd);
        const float l2 = lambda * lambda, l3 = l2 * lambda, l4 = l2 * l2, l5 = l4 * lambda;
        F = {lambda, static_cast<float>(l2 * co.B22 + l4 * co.B24), static_cast<float>(l3 * co.B33 + l5 * co.B35),
             static_cast<float>(l4 * co.B44), static_cast<float>(l5 * co.B55)};
        failure = stokes5_profile_status(k, F);
    }
    // The wave tables are written after this point, so a rejected wave keeps whatever its columns
    // held before.
    if (failure != 0) {
        report_failure(failure);
        status = failure;
        trace(4, " LEAVING SUBROUTINE STOK83");
        return;
    }

    const double lam = lambda, l2 = lam * lam, l4 = l2 * l2;
    const double c = std::sqrt(PHYSICAL_CONSTANTS.G * std::tanh(static_cast<double>(kd)) / k *
                               (1.0 + l2 * co.C1 + l4 * co.C2));
    WaveTheoryCoefficientsBlock& wc = WAVE_THEORY_COEFFICIENTS;
    wc.STOKES_C(iwave) = static_cast<float>(c);
    wave(iwave, 9) = static_cast<float>(c);
    wave(iwave, 13) = TWO_PI / k;
    // At the crest every cosine is 1, so the amplitudes add. At the trough the odd ones change
    // sign; column 11 stores that elevation negated, as a depth below still water, so columns 11
    // and 12 add up to H within the solver's tolerance.
    wave(iwave, 12) = (F[0] + F[1] + F[2] + F[3] + F[4]) / k;
    wave(iwave, 11) = (F[0] - F[1] + F[2] - F[3] + F[4]) / k;

    const double B[6] = {co.B22, co.B24, co.B33, co.B35, co.B44, co.B55};
    for (int j = 1; j <= 6; ++j) wc.STOKES_B(iwave, j) = static_cast<float>(B[j - 1]);
    wc.STOKES_LAMBDA(iwave) = lambda;
    const double l3 = l2 * lam, l5 = l4 * lam;
    // Potential amplitudes by harmonic, without the factor n, which STOKES5_KINEMATICS applies.
    const double P[5] = {lam * co.A11 + l3 * co.A13 + l5 * co.A15, l2 * co.A22 + l4 * co.A24,
                         l3 * co.A33 + l5 * co.A35, l4 * co.A44, l5 * co.A55};
    for (int n = 1; n <= 5; ++n) wc.STOKES_F(iwave, n) = static_cast<float>(P[n - 1]);
    trace(4, " LEAVING SUBROUTINE STOK83");
}

}  // namespace tuvel
