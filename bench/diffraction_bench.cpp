// Cost of the diffraction routines on their hot paths: one tank query (Hankel tables,
// coefficients and factors at a point, orders up to 20), one large-cylinder force call, and a
// deterministic pass of 500 members x 36 phases x 11 points beside a tank through the point
// queries. Prints each figure with its target and the peak memory.
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>

#include "frame/depth_table.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_cards.hpp"
#include "frame/run_control.hpp"
#include "loads/drivers/lcp_coefficient_state.hpp"
#include "loads/drivers/member_state.hpp"
#include "structure/load_pass_state.hpp"
#include "waves/diffraction.hpp"
#include "waves/large_cylinder.hpp"
#include "waves/point_kinematics.hpp"
#include "waves/sea_state_lists.hpp"
#include "waves/wave_theory_coefficients.hpp"

using namespace tuvel;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

long peak_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

volatile float sink = 0.0f;   // keeps the results alive

double tank_query_us() {
    const int reps = 200000;
    const auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i) {
        std::array<std::complex<float>, MAX_PARTIAL_WAVE_ORDER + 1> h{}, hp{}, q{};
        int n = 20;
        const float x = 20.0f + 0.001f * static_cast<float>(i % 1000);
        HANKEL_SERIES(n, h, hp, 0.05f * 10.0f);
        QNCOF(n, q, hp, 6, 0);
        std::complex<float> sx, sy, sz;
        SCAT(x, 3.0f, 0.0f, 0.0f, 10.0f, 0.05f, 0.3f, q, sx, sy, sz, n, 6, 0);
        sink = sink + sx.real();
    }
    return seconds_since(t0) / reps * 1e6;
}

double wacyls_us() {
    const int reps = 200000;
    const auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i) {
        float re = 0.0f, im = 0.0f;
        int status = 0;
        const float z = -0.0002f * static_cast<float>(i % 100000);
        WACYLS(1, 1.0f, 6.0f, 50.0f, 10.0f, -50.0f, 0.0f, z, 0.0f, 1025.0f, 9.81f, 0, re, im, status);
        sink = sink + re;
    }
    return seconds_since(t0) / reps * 1e6;
}

// An Airy wave of height 10 m and period 12 s in 50 m of water, heading 30 degrees, and a tank of
// diameter 20 m at (15, -5) with orders up to 20, set into the blocks the point queries read.
void set_sea() {
    LISTING_CONTROL.LU = 6;
    LISTING_CONTROL.LINES_PER_PAGE = 100000;
    RUN_CONTROL.LOADFS = 1;
    const double pi = 3.14159265358979323846, g = 9.81, d = 50, T = 12, H = 10;
    const double omega = 2 * pi / T;
    double k = omega * omega / g;
    for (int i = 0; i < 100; ++i) {
        const double t = std::tanh(k * d);
        k -= (g * k * t - omega * omega) / (g * t + g * k * d * (1 - t * t));
    }
    WATER_DEPTH_STATE.DEPTH = float(d);
    WAVE_LIST_COUNTERS.NWAVES = 1;
    auto& w = DETERMINISTIC_WAVE_TABLE.WAVE;
    w(1, 1) = 1;
    w(1, 4) = float(H);
    w(1, 5) = float(T);
    w(1, 9) = float(omega / k);
    w(1, 13) = float(2 * pi / k);
    SEA_STEP_STATE.IW = 1;
    SEA_STEP_STATE.IWTHE = 1;
    MEMBER_STATE.H = float(H);
    MEMBER_STATE.T = float(T);
    WAVE_THEORY_COEFFICIENTS.OMEGA(1) = float(omega);
    WAVE_THEORY_COEFFICIENTS.WAVENUMBER(1) = float(k);
    WAVE_THEORY_COEFFICIENTS.AMPLITUDE(1) = float(H / 2);
    WAVE_THEORY_COEFFICIENTS.SINHKD(1) = float(std::sinh(k * d));
    for (int i = 1; i <= 3; ++i) MEMBER_STATE.ROTM(i, i) = 1.0f;
    const double b = pi / 6;
    MEMBER_STATE.COSB = float(std::cos(b));
    MEMBER_STATE.SINB = float(std::sin(b));
    LCP_COEFFICIENT_STATE.BETA = float(b);
    TANK_PARAMETERS.ACTIVE = 1;
    TANK_PARAMETERS.X = 15;
    TANK_PARAMETERS.Y = -5;
    TANK_PARAMETERS.DIAM = 20;
    TANK_PARAMETERS.MAXQ = 20;
    TANK_PARAMETERS.WAVOPT = 0;
}

// Surface and kinematics at 11 points of each of 500 members for 36 phases.
double deterministic_pass_s(int& failures) {
    set_sea();
    const int members = 500, phases = 36, points = 11;
    failures = 0;
    const auto t0 = Clock::now();
    for (int ph = 0; ph < phases; ++ph) {
        const float t = 12.0f * static_cast<float>(ph) / phases;
        MEMBER_STATE.TIME = t;
        for (int m = 0; m < members; ++m) {
            const float x0 = 40.0f + 2.0f * static_cast<float>(m % 25), y0 = -30.0f + 3.0f * static_cast<float>(m / 25);
            for (int p = 0; p < points; ++p) {
                const std::array<float, 3> xp{x0, y0, 5.0f * static_cast<float>(p)};
                float zw = 0.0f;
                int ierr = 0;
                WSUR84(xp, zw, ierr);
                WKIN84(xp, t, ierr);
                if (ierr != 0) ++failures;
                sink = sink + zw + MEMBER_KINEMATICS.WVEL(1);
            }
        }
    }
    return seconds_since(t0);
}

}  // namespace

int main() {
    const double tank = tank_query_us();
    std::printf("diffraction_bench: one tank query (orders up to 20): %.2f us (target 20 us)\n", tank);
    const double cyl = wacyls_us();
    std::printf("diffraction_bench: one WACYLS call: %.2f us (target 10 us)\n", cyl);
    int failures = 0;
    const double pass = deterministic_pass_s(failures);
    std::printf("diffraction_bench: 500 members x 36 phases x 11 points beside a tank: %.2f s (target 15 s), "
                "%d failed queries, peak %ld MB (no target named)\n",
                pass, failures, peak_mb());
    return failures == 0 ? 0 : 1;
}
