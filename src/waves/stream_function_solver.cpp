// Stream-function wave: solution of the wave length and Fourier coefficients by damped,
// linearised least-squares corrections of the dynamic free-surface condition, constrained by the
// wave height and the mean water level.
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "platform/fortran_io.hpp"
#include "waves/table_limits.hpp"
#include "waves/stream_function.hpp"

namespace tuvel {

namespace {

// Finds the coefficients by repeated correction: STREAM gets the surface for the current
// coefficients from FSCALC, then CFF measures how far the surface is from satisfying the
// conditions, builds a linear system and adds a damped part of its solution to XCOEF. GAUSS_SOLVE
// solves that system, and WAVE_LENGTH_NEWTON supplies the length a caller starts from.
// Coefficients, damping and phase tables live in STREAM_FUNCTION_STATE, whose controls and start
// values must be set before STREAM is called. A diverging attempt lowers DAMP and hands control
// back, so that the caller can start afresh.
constexpr double TWO_PI = 2.0 * std::numbers::pi;
// Simpson's divisor 3 times the range pi, which turns a sum over 0 to 180 degrees into a mean.
constexpr double THREE_PI = 9.42477796076938;
constexpr int MAX_LENGTH_PASSES = 100;
constexpr int MAX_SYSTEM_ORDER = SF_MAX_COEFFICIENT + 4;   // NN + 3 with NN at most 24

bool tracing() { return LISTING_CONTROL.PRINT_LEVEL < 0; }

// Simpson sum over the phases: sum over i = 1 .. (N-1)/2 of f(2i-1) + 4 f(2i) + f(2i+1).
template <class F>
double simpson(int n, F f) {
    // Needs an odd n; an even one would drop the last phase. For n = 37 the weights run 1, 4, 2,
    // ..., 4, 1 and add up to 108.
    double s = 0.0;
    for (int i = 1; i <= (n - 1) / 2; ++i) s += f(2 * i - 1) + 4.0 * f(2 * i) + f(2 * i + 1);
    return s;
}

// The error block of a solution given up.
void write_stream_failure() {
    const int lu = LISTING_CONTROL.LU;
    ADVANCE_LISTING_LINES(3);
    fio::write(lu, "(/A/A,I5)", " *** ERROR RETURN FROM STREAM", "     ERROR FLAG = ", -2);
    ADVANCE_LISTING_LINES(1);
    fio::write(lu, "(A)", "     CONVERGENCE IMPOSSIBLE -- CHECK INPUT ***");
}

}  // namespace

// Solves L = L0 tanh(2 pi d / L) by Newton steps from the deep-water length L0 = g T^2 / (2 pi). L
// stays NaN when the input is unusable or the passes run out, and callers must test for that.
void WAVE_LENGTH_NEWTON(const float& T, const float& d, double& L) {
    L = std::numeric_limits<double>::quiet_NaN();
    // Written as negated comparisons so that a NaN period or depth is rejected too.
    if (!(T > 0.0f) || !(d > 0.0f)) return;
    const float t2 = T * T;
    const double l0 = static_cast<double>(t2) * PHYSICAL_CONSTANTS.G / TWO_PI;
    const double a = TWO_PI * static_cast<double>(d);
    double l = l0;
    for (int pass = 1; pass <= MAX_LENGTH_PASSES; ++pass) {
        const double x = a / l;
        const double ch = std::cosh(x);
        // Newton step -f/f' for f = l - l0 tanh(a/l). The slope is at least 1, so the division
        // cannot fail; in deep water tanh is 1 and the first step is already zero.
        const double step = -(l - l0 * std::tanh(x)) / (l0 * x / (l * ch * ch) + 1.0);
        if (std::abs(step / l) <= 1.0e-5) {
            L = l;
            return;
        }
        l += step;
    }
}

// Gaussian elimination with row exchange on a matrix stored by columns. A is destroyed and B
// becomes the solution. KS stays 1 until the end, so an early return leaves both half reduced and
// B must not be used.
void GAUSS_SOLVE(std::span<double> A, std::span<double> B, const int& N, int& KS) {
    KS = 1;
    if (N < 1 || static_cast<std::size_t>(N) > B.size() ||
        static_cast<std::size_t>(N) * static_cast<std::size_t>(N) > A.size()) {
        report_table_limit("GAUSS_SOLVE", static_cast<int>(B.size()), N);
        return;
    }
    const auto n = static_cast<std::size_t>(N);
    auto a = [&](std::size_t i, std::size_t j) -> double& { return A[(i - 1) + (j - 1) * n]; };
    auto b = [&](std::size_t i) -> double& { return B[i - 1]; };
    for (std::size_t j = 1; j <= n; ++j) {
        std::size_t p = j;
        double big = std::abs(a(j, j));
        for (std::size_t i = j + 1; i <= n; ++i) {
            if (std::abs(a(i, j)) > big) {
                big = std::abs(a(i, j));
                p = i;
            }
        }
        // Only an exact zero counts as singular. For rows (2, 1) and (4, 2) the first step leaves
        // 1 - 2 * 0.5 = 0 in the last place and the routine stops here.
        if (big == 0.0) return;
        if (p != j) {
            // Columns left of j are already eliminated and are not read again, so the exchange can
            // start at j.
            for (std::size_t m = j; m <= n; ++m) std::swap(a(j, m), a(p, m));
            std::swap(b(j), b(p));
        }
        // Copied first, because the loop below divides a(j, j) itself.
        const double pivot = a(j, j);
        for (std::size_t m = j; m <= n; ++m) a(j, m) /= pivot;
        b(j) /= pivot;
        for (std::size_t i = j + 1; i <= n; ++i) {
            const double f = a(i, j);
            for (std::size_t m = j + 1; m <= n; ++m) a(i, m) -= f * a(j, m);
            b(i) -= b(j) * f;
        }
    }
    // The diagonal is 1 after the scaling, so back substitution needs no division. For N = 1 the
    // loop is skipped, and the unsigned index stops at 0 without wrapping.
    for (std::size_t j = n - 1; j >= 1; --j) {
        for (std::size_t m = j + 1; m <= n; ++m) b(j) -= a(j, m) * b(m);
    }
    KS = 0;
}

// One correction step. The dynamic condition asks for the same Q at all phases; its deviations are
// linearised in the unknowns and minimised while mean level and wave height are held by two
// multipliers. ERRORQ and MSL describe the surface before the correction. Status is -1 for sizes
// out of range or a singular system, and XCOEF is then untouched.
void CFF(const int& N, const double& DAMP, const int& LAST, double& MSL, double& ERRORQ, const int& KI,
         std::span<const double> ETA, int& status) {
    status = 0;
    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    const int lu = LISTING_CONTROL.LU;
    const int nn = sf.NN;
    const int nq = nn + 1;     // unknowns: L, the harmonics, the constant
    const int order = nn + 3;  // and the two multipliers
    if (nn < 1 || nn > SF_MAX_COEFFICIENT) {
        report_table_limit("XCOEF", SF_MAX_COEFFICIENT, nn);
        status = -1;
        return;
    }
    if (N < 1 || N > SF_MAX_PHASES || static_cast<std::size_t>(N) > ETA.size()) {
        report_table_limit("COSTAB", SF_MAX_PHASES, N);
        status = -1;
        return;
    }
    const double g = PHYSICAL_CONSTANTS.G;
    const double T = sf.T;
    const double L = sf.XCOEF[0];
    const double k = TWO_PI / L;
    const double c = L / T;
    const double u0 = sf.SF_CURRENT_BED;
    const double omega = sf.SF_SHEAR;
    const double dtheta = sf.DTHETA;
    auto eta = [&](int j) { return ETA[static_cast<std::size_t>(j - 1)]; };

    // Per phase j (1..N) and unknown q (1..nq): Q, d eta / dq, dQ / dq.
    std::vector<double> Q(static_cast<std::size_t>(N) + 1);
    std::vector<std::array<double, MAX_SYSTEM_ORDER + 1>> deta(static_cast<std::size_t>(N) + 1);
    std::vector<std::array<double, MAX_SYSTEM_ORDER + 1>> dQ(static_cast<std::size_t>(N) + 1);
    std::array<double, MAX_SYSTEM_ORDER + 1> E{}, dU{}, dW{};
    // Only the length changes the celerity c = L / T; the other entries of E stay zero.
    E[1] = 1.0 / T;   // dc / dL
    for (int j = 1; j <= N; ++j) {
        const double s = static_cast<double>(sf.D) + eta(j);
        const double uc = u0 + omega * s;
        double U1 = 0.0, W1 = 0.0, Uz = omega, Wz = 0.0, sumL = 0.0;
        auto& de = deta[static_cast<std::size_t>(j)];
        dU.fill(0.0);
        dW.fill(0.0);
        for (int n = 1; n <= nn - 1; ++n) {
            const double C = sf.COSTAB(j, n), S = sf.SINTAB(j, n);
            const double nk = n * k, a = nk * s;
            const double sh = std::sinh(a), ch = std::cosh(a);
            const double x = sf.XCOEF[static_cast<std::size_t>(n)];
            U1 -= nk * x * ch * C;
            W1 -= nk * x * sh * S;
            Uz -= nk * nk * x * sh * C;
            Wz -= nk * nk * x * ch * S;
            sumL += a / L * x * ch * C;
            // Derivative with respect to L at a fixed height. Since k = 2 pi / L, a longer wave
            // lowers both the factor nk and the argument a, which gives the two terms.
            dU[1] += x * C * (nk / L) * (a * sh + ch);
            dW[1] += x * S * (nk / L) * (a * ch + sh);
            dU[static_cast<std::size_t>(n + 1)] = -nk * ch * C;
            dW[static_cast<std::size_t>(n + 1)] = -nk * sh * S;
            de[static_cast<std::size_t>(n + 1)] = sh * C;
        }
        // Horizontal velocity seen from a frame moving with the wave, in which the flow is steady
        // and the surface is a streamline.
        const double ur = uc - c + U1;
        const double w = W1;
        de[1] = eta(j) / T - sumL;
        de[static_cast<std::size_t>(nq)] = -1.0;
        auto& dq = dQ[static_cast<std::size_t>(j)];
        for (int q = 1; q <= nq; ++q) {
            const auto i = static_cast<std::size_t>(q);
            // Implicit differentiation of the streamline condition gives d eta / dq. It must come
            // before the next line, which uses the divided value to carry the surface shift into
            // the velocities.
            de[i] /= ur;
            dq[i] = de[i] + ur / g * (Uz * de[i] + dU[i] - E[i]) + w / g * (Wz * de[i] + dW[i]);
        }
        Q[static_cast<std::size_t>(j)] = eta(j) + (ur * ur + w * w) / (2.0 * g);
    }
    // Valid for phases spanning 0 to pi: with 37 phases and a spacing of pi / 36, a constant 1
    // gives 108 (pi / 36) / (3 pi) = 1.
    auto mean = [&](auto f) { return dtheta * simpson(N, f) / THREE_PI; };
    auto integral = [&](auto f) { return dtheta / 3.0 * simpson(N, f); };
    const double qbar = mean([&](int j) { return Q[static_cast<std::size_t>(j)]; });
    std::array<double, MAX_SYSTEM_ORDER + 1> dqbar{};
    for (int q = 1; q <= nq; ++q)
        dqbar[static_cast<std::size_t>(q)] = mean([&](int j) { return dQ[static_cast<std::size_t>(j)][static_cast<std::size_t>(q)]; });
    ERRORQ = std::sqrt(mean([&](int j) {
        const double e = Q[static_cast<std::size_t>(j)] - qbar;
        return e * e;
    }));
    if (tracing()) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A,F7.2/A,1PE9.3)", " CFF   : BERNOULLI CONSTANT = ", qbar, " CFF   : RMS ERROR IN DFSBC = ", ERRORQ);
    }

    // The normal equations of the constrained least-squares correction, by columns.
    const auto n = static_cast<std::size_t>(order);
    std::vector<double> M(n * n, 0.0), R(n, 0.0);
    auto m = [&](int r, int col) -> double& { return M[static_cast<std::size_t>(r - 1) + static_cast<std::size_t>(col - 1) * n]; };
    // The mean of Q moves with the unknowns as well, so its derivative is subtracted; otherwise
    // the fit would chase a constant shift.
    auto dev = [&](int j, int q) {
        return dQ[static_cast<std::size_t>(j)][static_cast<std::size_t>(q)] - dqbar[static_cast<std::size_t>(q)];
    };
    for (int r = 1; r <= nq; ++r) {
        for (int col = 1; col <= nq; ++col) m(r, col) = integral([&](int j) { return dev(j, r) * dev(j, col); });
        R[static_cast<std::size_t>(r - 1)] = integral([&](int j) { return (qbar - Q[static_cast<std::size_t>(j)]) * dev(j, r); });
    }
    for (int col = 1; col <= nq; ++col) {
        const auto i = static_cast<std::size_t>(col);
        // Borders the matrix with the mean-level constraint, in both row and column to keep it
        // symmetric. The next line does the same for the height from crest to trough.
        m(nn + 2, col) = m(col, nn + 2) = integral([&](int j) { return deta[static_cast<std::size_t>(j)][i]; });
        m(nn + 3, col) = m(col, nn + 3) = deta[1][i] - deta[static_cast<std::size_t>(N)][i];
    }
    MSL = integral(eta);
    if (tracing()) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A,1PE12.4)", " CFF   : MSL ERROR          = ", MSL);
    }
    // The last pass wants just the errors, so the coefficients remain those for which the surface
    // was computed.
    if (LAST == 1) return;
    R[static_cast<std::size_t>(nn + 1)] = -MSL;
    // The height still missing: for H = 10, a crest of 6 and a trough of -3.5 it is 0.5, of which
    // a DAMP of 0.3 applies 0.15.
    R[static_cast<std::size_t>(nn + 2)] = static_cast<double>(sf.H) - (eta(1) - eta(N));
    int ks = 0;
    GAUSS_SOLVE(M, R, order, ks);
    if (ks == 1) {
        // A half-reduced system gives no correction: leave the coefficients as they are.
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A)", " CFF   : *** WARNING: CFF MATRIX IS SINGULAR -- CHECK STREAM FUNCTION RESULTS ***");
        status = -1;
        return;
    }
    // The last two entries of R are the multipliers and are dropped.
    for (int col = 1; col <= nq; ++col) sf.XCOEF[static_cast<std::size_t>(col - 1)] += DAMP * R[static_cast<std::size_t>(col - 1)];
    if (tracing()) {
        ADVANCE_LISTING_LINES(-8);
        fio::write(lu, "(//A,I4)", " CFF   : ITERATION", KI);
        ADVANCE_LISTING_LINES(3);
    }
}

// One attempt at the solution. RESTART = 1 means it diverged and DAMP was lowered, FAIL = 1 that
// it was given up; with both 0 the passes ran to their end, which does not rule out NaN
// coefficients.
void STREAM(const float& H, const int& N, std::span<const double> PHASES, int& RESTART, int& FAIL,
            const double& NONLIN) {
    RESTART = 0;
    FAIL = 0;
    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    const int lu = LISTING_CONTROL.LU;
    // The Simpson weights need an odd number of phases; the tables hold 39.
    if (N < 3 || N > SF_MAX_PHASES || N % 2 == 0 || static_cast<std::size_t>(N) > PHASES.size()) {
        report_table_limit("COSTAB", SF_MAX_PHASES, N);
        FAIL = 1;
        return;
    }
    if (sf.NN < 1 || sf.NN > SF_MAX_COEFFICIENT) {
        report_table_limit("XCOEF", SF_MAX_COEFFICIENT, sf.NN);
        FAIL = 1;
        return;
    }
    std::array<double, SF_MAX_PHASES> eta{};
    for (int j = 1; j <= N; ++j) {
        const double theta = PHASES[static_cast<std::size_t>(j - 1)];
        for (int n = 1; n <= sf.NN - 1; ++n) {
            sf.COSTAB(j, n) = std::cos(n * theta);
            sf.SINTAB(j, n) = std::sin(n * theta);
        }
        // First estimate of the surface, a plain cosine: H = 10 runs from 5 at the crest to -5 at
        // the trough.
        eta[static_cast<std::size_t>(j - 1)] = static_cast<double>(H) / 2.0 * std::cos(theta);
    }
    const std::span<double> etas(eta.data(), static_cast<std::size_t>(N));
    int last = 0;
    double e0 = 0.0;
    // The extra pass applies no correction; it refreshes the surface and errors for the final
    // coefficients.
    for (int ki = 1; ki <= sf.ITMAX + 1; ++ki) {
        double errorh = 0.0, msl = 0.0, errorq = 0.0;
        // CFF linearises about this surface, so it has to be renewed after each change of the
        // coefficients.
        FSCALC(1, errorh, N, H, etas);
        if (ki == sf.ITMAX + 1) last = 1;
        int status = 0;
        CFF(N, sf.DAMP, last, msl, errorq, ki, etas, status);
        if (status < 0) {
            FAIL = 1;
            write_stream_failure();
            return;
        }
        if (last == 1) return;
        const double e = std::abs(errorh) + std::abs(msl) + std::abs(errorq);
        // Takes effect in the next pass, because this pass has already changed the coefficients.
        if (sf.TOTAL_ERROR_TEST != 1 && e < 0.01) last = 1;
        // Divergence is judged against the first pass, not the previous one, so the error may rise
        // for a while as long as it stays below its first value.
        if (ki == 1) e0 = e;
        if (e > e0) {
            // Waves beyond the breaking limit get small steps and thus many attempts; for the
            // others, a DAMP of 0.3 is used up at the third reduction.
            sf.DAMP -= NONLIN > 0.0 ? 0.005 : 0.1;
            if (sf.DAMP <= 0.0) {
                FAIL = 1;
                write_stream_failure();
                return;
            }
            if (tracing()) {
                ADVANCE_LISTING_LINES(1);
                fio::write(lu, "(A)", " STREAM: SOLUTION DIVERGING -- PROGRAM RESTARTING WITH MORE DAMPING");
            }
            // The coefficients are left as the diverging passes made them; the caller must reset
            // them before the next attempt.
            RESTART = 1;
            return;
        }
    }
}

}  // namespace tuvel
