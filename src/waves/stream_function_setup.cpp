// Set-up of a stream-function wave of the deterministic wave table: breaking check, damping,
// start values, the solution of its coefficients, and its crest and trough.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "runtime/listing_lines.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "platform/fortran_io.hpp"
#include "waves/table_limits.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "waves/stream_function.hpp"
#include "waves/theory_setups.hpp"
#include "state/sea/wave_theory_coefficients.hpp"
#include "runtime/card_values.hpp"

namespace tuvel {

namespace {

// Takes one wave from its table row to a solved set of coefficients and writes the results back to
// that row. STREAM_FUNCTION_WAVE runs the start, the breaking decision, the solution and the
// caller's store callback in this order, since later steps read what earlier ones left in
// STREAM_FUNCTION_STATE. That block is shared and holds one wave at a time, so the callback has to
// copy the results out before another wave is started. A negative status means that the callback
// did not run and the row is unchanged.
constexpr int SOLUTION_POINTS = 37;                 // 0, 5, ... 180 degrees
constexpr int MAX_ORDER = SF_MAX_COEFFICIENT - 1;   // L, the harmonics and the constant fit XCOEF
constexpr double BREAKING_MARGIN = 0.00031070374;   // in H / (g T^2)
// Nearly equal to BREAKING_MARGIN, so nonlin turns positive practically where the wave counts as
// above breaking. STREAM chooses its damping step by that sign.
constexpr double NONLINEAR_OFFSET = 3.1070374398011494e-4;

using listing::level;
using listing::line;
using listing::lu;

void error_return(const char* name, int status) {
    const std::string head = std::string(" *** ERROR RETURN FROM ") + name;
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A/A,I5)", head, "     ERROR FLAG = ", status);
}

void trace_out(const char* name, int status) {
    if (level() >= 4) line((std::string(" LEAVING SUBROUTINE ") + name).c_str());
    if (level() >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5)", "    WITH OUTPUT PARAMETER:", "    IERR=", status);
    }
}

// Order of the wave in row iwave: the theory sub-code of the first sea state of the wave, or,
// when no sea state refers to it, the two digits after the point of its theory code (0 meaning 8).
int wave_order(int iwave) {
    const int nsea = std::min(WAVE_LIST_COUNTERS.NSEA, MAX_SEA_STATES);
    // The first match wins: a later sea state with the same wave but another sub-code has no
    // effect.
    for (int j = 1; j <= nsea; ++j)
        if (SEA_STATE_LIST.COL.I(j, 1) == iwave) return SEA_STATE_LIST.COL.I(j, 2);
    // A code of 6.05 scales to about 5 and rounds to order 5; 6.00 gives 0 and therefore order 8.
    // The rounding absorbs the inexact single-precision difference.
    const int order = card_int_round((DETERMINISTIC_WAVE_TABLE.WAVE(iwave, 1) - 6.0f) * 100.0f);
    return order == 0 ? 8 : order;
}

// Surface elevation at one phase whose cosines are cos_n (n = 1 .. NN - 1), sines 0.
double elevation_at(double cos_sign, double start, float H) {
    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    for (int n = 1; n <= sf.NN - 1; ++n) {
        // cos(n 0) is 1 and cos(n 180 degrees) is (-1)^n, so a sign of -1 gives -1, 1, -1 and so
        // on. Row 1 of the phase tables is overwritten, which is acceptable once the solution is
        // finished.
        sf.COSTAB(1, n) = std::pow(cos_sign, n);
        sf.SINTAB(1, n) = 0.0;
    }
    std::array<double, 1> eta{start};
    double errorh = 0.0;
    FSCALC(2, errorh, 1, H, eta);
    return eta[0];
}

}  // namespace

// Resets the shared state for a new wave, without current, and must run before
// STREAM_FUNCTION_SOLVE. The breaking figures are returned, not stored, because the caller decides
// what to do about them.
StreamFunctionBreaking STREAM_FUNCTION_START(float H, float T, float d, int order) {
    const double g = PHYSICAL_CONSTANTS.G;
    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    sf.ITMAX = 20;
    // With the convergence test off, STREAM uses all ITMAX corrections unless it fails or
    // restarts.
    sf.TOTAL_ERROR_TEST = 1;
    sf.SF_CURRENT_TYPE = 0;
    sf.SF_CURRENT_BED = 0.0;
    sf.SF_CURRENT_SURFACE = 0.0;
    sf.SF_SHEAR = 0.0;
    sf.XCOEF.fill(0.0);
    sf.NN = order + 1;
    sf.D = d;
    sf.T = T;
    sf.H = H;
    sf.DTHETA = static_cast<double>(static_cast<float>(std::numbers::pi / 36.0));

    // Breaking height of a stream-function wave, from depth and period; 32.185 is the fixed
    // constant of the limit, not the gravity of the run.
    const double gt2 = g * static_cast<double>(T) * static_cast<double>(T);
    const double r = static_cast<double>(d) / gt2;
    // g cancels, so hb is a pure number near 0.0271 in deep water. With g = 32.185 and T = 10, gt2
    // is 3218.5 and the height limit approaches 87.3.
    const double hb = 0.873 * (g / 32.185) * std::tanh(28.7572975 * r) / g;
    const double h = static_cast<double>(H) / gt2;
    StreamFunctionBreaking b;
    b.Hb = hb * gt2;
    b.nonlin = h - NONLINEAR_OFFSET - hb;
    b.above = h > hb + BREAKING_MARGIN;
    b.within = !b.above && std::abs(h - hb) <= BREAKING_MARGIN;
    sf.DAMP = sf.NN <= 18 ? 0.5 : 0.3;
    if (r < 0.002330278 || static_cast<double>(H) / b.Hb > 0.02330278) sf.DAMP = 0.3;
    return b;
}

// Returns 0 with the solution in XCOEF, or -1. DAMP is deliberately carried from one attempt to
// the next: it is the one thing that differs between attempts, and its fall to zero is what ends
// the loop.
int STREAM_FUNCTION_SOLVE(float H, float T, float d, const StreamFunctionBreaking& b) {
    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    std::array<double, SOLUTION_POINTS> phases{};
    for (int j = 1; j <= SOLUTION_POINTS; ++j) phases[static_cast<std::size_t>(j - 1)] = (j - 1) * sf.DTHETA;
    const double ratio = static_cast<double>(H) / b.Hb;
    // From fresh start values after every restart; the damping lowered after a NaN length ends
    // the solution once it is used up.
    for (;;) {
        double L = 0.0;
        WAVE_LENGTH_NEWTON(T, d, L);
        if (std::isnan(L)) return -1;   // no linear wave length: nothing to start from
        // Lengthens the linear wave for its steepness: at half the breaking height the factor is
        // 1.05, at the breaking height 1.2.
        L *= 1.0 + 0.2 * ratio * ratio;
        sf.XCOEF.fill(0.0);
        sf.XCOEF[0] = L;
        // Linear-theory amplitude: with this value XCOEF[1] * sinh(k (d + H/2)) equals -(H/2) L/T,
        // which places the crest at H/2.
        sf.XCOEF[1] = -static_cast<double>(H) * L /
                      (2.0 * static_cast<double>(T) * std::sinh(2.0 * std::numbers::pi * (d + H / 2.0) / L));
        int restart = 0, fail = 0;
        STREAM(H, SOLUTION_POINTS, phases, restart, fail, b.nonlin);
        if (fail == 1) return -1;
        if (restart == 1) continue;
        // A NaN error compares false in STREAM's divergence test, so no restart is signalled and
        // the NaN has to be caught here.
        if (std::isnan(sf.XCOEF[0])) {
            sf.DAMP -= 0.005;
            if (sf.DAMP <= 0.0) return -1;
            continue;
        }
        return 0;
    }
}

void STREAM_FUNCTION_LEAVE(const char* name, int status) {
    if (status < 0) error_return(name, status);
    trace_out(name, status);
}

void STREAM_FUNCTION_WAVE(const char* name, int iwave, int order, float H, float T, float d,
                          const std::function<void()>& store, int& status) {
    status = 0;
    // Checked before the start routine, because NN = order + 1 serves as an index into XCOEF;
    // order 23 reaches its last element, 24.
    if (order < 1 || order > MAX_ORDER) {
        report_table_limit("XCOEF", MAX_ORDER, order);
        status = -1;
        STREAM_FUNCTION_LEAVE(name, status);
        return;
    }
    const StreamFunctionBreaking b = STREAM_FUNCTION_START(H, T, d, order);
    const double Hb = b.Hb;
    const bool above_breaking = b.above;
    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    if (above_breaking) {
        if (RUN_CONTROL.OPTI(10) == 0) {
            status = -2;
            // STREAM_FUNCTION_LEAVE is not used here, since the explanation must be listed between
            // the error block and the trace.
            error_return(name, status);
            ADVANCE_LISTING_LINES(2);
            fio::write(lu(), "(A,F6.2,A,A,F8.2/A)", "     WAVE HT OF ", H, " EXCEEDS",
                       "     BREAKING HEIGHT OF APPROXIMATELY ", Hb, "     CHECK YOUR INPUT PARAMETERS");
            trace_out(name, status);
            return;
        }
        // Has to follow the start routine, which sets DAMP itself, and precede the solution, which
        // consumes it.
        sf.DAMP = 0.3;
    } else if (b.within && level() < 0) {
        line((std::string(" ") + name + ": INPUT WAVE PARAMETERS WITHIN ACCURACY OF BREAK INDEX").c_str());
    }
    status = STREAM_FUNCTION_SOLVE(H, T, d, b);
    if (status != 0) {
        STREAM_FUNCTION_LEAVE(name, status);
        return;
    }
    store();
    if (above_breaking) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,F8.2,A,I5,A,A,F8.2)", "*** WARNING ***: WAVE HEIGHT", H, "(IWAVE= ", iwave, ")",
                   " EXCCEDS HEIGHT OF BREAKING WAVE REQUIRED BY STREAM FUNCTION ", Hb);
        if (level() >= 5) {
            ADVANCE_LISTING_LINES(1);
            // Lists DAMP as the restarts left it, which can be below 0.3.
            fio::write(lu(), "(A,F6.3,A)", "                 A SMALLER DAMPING FACTOR ", sf.DAMP,
                       " IS USED. FOR SUCH VERY NON-LINEAR WAVE");
        }
    }
    STREAM_FUNCTION_LEAVE(name, status);
}

void SSFN83(const int& iwave, int& status) {
    status = 0;
    if (level() >= 4) line(" ENTERING SUBROUTINE SSFN83");
    if (level() >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5)", "    WITH INPUT PARAMETER:", "    IWAVE=", iwave);
    }
    // Must precede the first access to the row.
    if (iwave < 1 || iwave > MAX_DISTINCT_WAVES) {
        report_table_limit("DETERMINISTIC_WAVE_TABLE", MAX_DISTINCT_WAVES, iwave);
        status = -1;
        STREAM_FUNCTION_LEAVE("SSFN83", status);
        return;
    }
    auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    const float H = wave(iwave, 4);
    STREAM_FUNCTION_WAVE("SSFN83", iwave, wave_order(iwave), H, wave(iwave, 5), WATER_DEPTH_STATE.DEPTH, [&] {
        const StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
        wave(iwave, 13) = static_cast<float>(sf.XCOEF[0]);
        WAVE_THEORY_COEFFICIENTS.SF_COUNT(iwave) = static_cast<float>(sf.NN);
        // Copies the full array: elements beyond NN are zero from the fill, so no coefficients of
        // an earlier, higher-order wave survive in the row.
        for (int j = 0; j <= SF_MAX_COEFFICIENT; ++j)
            WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(iwave, j + 1) =
                static_cast<float>(sf.XCOEF[static_cast<std::size_t>(j)]);
        wave(iwave, 12) = static_cast<float>(elevation_at(1.0, H / 2.0, H));
        // The trough lies below mean water level and is stored as a positive depth: an elevation
        // of -4 becomes 4.
        wave(iwave, 11) = static_cast<float>(-elevation_at(-1.0, -H / 2.0, H));
        // Celerity L / T, so column 13 has to be set first.
        wave(iwave, 9) = wave(iwave, 13) / wave(iwave, 5);
    }, status);
}

}  // namespace tuvel
