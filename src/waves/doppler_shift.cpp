/*
 * Solves the linear wave dispersion relation in the presence of a current, for one uniform current
 * and for the frequency grid of an irregular sea. The first uses a secant search on the wave
 * number. The second shifts the still-water grid into the fixed frame to find the cut-off, lays an
 * even grid up to it and solves back for the still-water frequency at each point. It works on
 * IRREGULAR_SEA_ARRAYS, whose OMEGA_GRID must be filled beforehand, and takes the current table
 * and rotation from SEASTS.
 */
#include "waves/doppler_shift.hpp"

#include <cmath>
#include <numbers>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/run/simulation_control.hpp"
#include "numerics/machine_constants.hpp"
#include "platform/fortran_io.hpp"
#include "waves/current_profiles.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "waves/wave_number.hpp"

namespace tuvel {

namespace {

constexpr float TWO_PI = 6.2831855f;

int lu() { return LISTING_CONTROL.LU; }

float wave_number(float omega, float grav, float depth) {
    float k = 0.0f;
    int iterations = 0;
    WK906(omega, k, grav, depth, 0.0f, iterations);
    return k;
}

void cutoff_warning(float omega_c, float omega_crit) {
    // Eight writes, three of them opening with a blank line, make 11 lines.
    ADVANCE_LISTING_LINES(11);
    const int u = lu();
    fio::write(u, "(/,A,F12.6)", " *** WARNING: VALUE OF CUT-OFF ANGULAR FREQUENCY IS EQUAL TO:", omega_c);
    fio::write(u, "(A,F12.6)", "     AND IS HIGHER THAN CRITICAL ANGULAR FREQUENCY: ", omega_crit);
    fio::write(u, "(A)", "     NOTE THAT BOTH VALUES ARE THE APPARENT FREQUENCIES.");
    fio::write(u, "(A)", "     CRITICAL FREQUENCY IS SET TO BE THE NEW CUT-OFF FREQUENCY.");
    fio::write(u, "(/,A)",
               "     AS CUT-OFF FREQUENCY GETS DECREASED, THUS ALSO TIME STEP RELEVANT TO FFT ANALYSIS IS DECREASED.");
    fio::write(u, "(A)", "     SEE DETAILS BELOW UNDER 'PROPERTIES OF THE GENERATED SEASTATE' SECTION.");
    fio::write(u, "(/,A)", "     CRITICAL CURRENT FREQUENCY - HIGHEST FREQUENCY UP TO WHICH");
    fio::write(u, "(A)", "     SINGLE APPARENT FREQUENCY EXISTS WITH ACTUAL FREQUENCY BEING AN INPUT.");
}

void critical_current_warning(float grid, float omega_i, float l0, float period, float grav, float depth, float u_m) {
    // Nine writes, the first opening with a blank line, make 10 lines.
    ADVANCE_LISTING_LINES(10);
    const int u = lu();
    fio::write(u, "(/,A,F12.6)", " *** WARNING: CRITICAL CURRENT DETECTED AT ACTUAL ANGULAR FREQUENCY EQUAL: ", grid);
    fio::write(u, "(A)", "     VALUE OF SPECTRAL DENSITY FUNCTION FOR ANGULAR FREQUENCIES");
    fio::write(u, "(A)", "     HIGHER THAN THE CRITICAL ONE ASSUMED 0.");
    fio::write(u, "(A,F12.6)", "OMG_apparent (API)     = ", omega_i);
    fio::write(u, "(A,2F12.6)", "APILTV - guess: wl(om_app), om_app  = ", l0, grid);
    fio::write(u, "(A,2F12.6)", "wl_deep, wl_shallow  = ", grav * period * period / TWO_PI,
               period * std::sqrt(grav * depth));
    fio::write(u, "(A,F12.6)", "g_aacc                 = ", grav);
    fio::write(u, "(A,F12.6)", "u_curr_mean(omega_app) = ", u_m);
    fio::write(u, "(A,F12.6)", "dk_dwi_deep            = ", 2.0f * omega_i / grav);
}

}  // namespace

// Secant search for the zero of r(k) = sqrt(g k tanh(k d)) - OMEGA + U k. K and OMEGA_INT both
// come back as -1 when no solution is found, so callers must test for that.
void DOPPLER_WAVE_NUMBER(const float& OMEGA, const float& GRAV, const float& DEPTH, const float& U,
                         float& OMEGA_INT, float& K) {
    constexpr float TOLERANCE = 1.0e-6f;
    int iterations = 0;
    float k1 = 0.0f;
    WK906(OMEGA, k1, GRAV, DEPTH, TOLERANCE, iterations);
    // k1 satisfies the still-water relation at OMEGA, so the residual reduces to the current term
    // alone.
    float r1 = k1 * U;
    // Without a current the still-water wave number already solves the relation (the secant step
    // below would have no denominator).
    if (std::abs(r1) < TOLERANCE) {
        K = k1;
        OMEGA_INT = OMEGA;
        return;
    }
    // The second start removes the Doppler shift estimated with k1. In deep water with OMEGA = 1,
    // g = 9.81 and U = 1: k1 = 0.102, omega2 = 0.898, k2 = 0.082, r1 = 0.102 and r2 = -0.020, and
    // the first secant step gives k3 = 0.085.
    const float omega2 = OMEGA - k1 * U;
    float k2 = 0.0f;
    WK906(omega2, k2, GRAV, DEPTH, TOLERANCE, iterations);
    float r2 = omega2 - OMEGA + U * k2;
    const float limit = REAL_MACHINE_CONSTANT(3);
    for (int step = 1;; ++step) {
        // Nearly equal residuals leave the secant without a usable slope, and the division below
        // would blow up.
        if (std::abs(r2 - r1) <= limit) {
            OMEGA_INT = K = -1.0f;
            return;
        }
        const float k3 = k2 - (k2 - k1) * r2 / (r2 - r1);
        const float omega3 = std::sqrt(std::tanh(DEPTH * k3) * GRAV * k3);
        const float r3 = omega3 - OMEGA + U * k3;
        if (!std::isfinite(r3)) {   // a step to a negative wave number: no solution on this branch
            OMEGA_INT = K = -1.0f;
            return;
        }
        // At step 50 the latest value is returned as it stands.
        if (std::abs(r3) < 1.0e-6f || step >= 50) {
            K = k3;
            OMEGA_INT = omega3;
            return;
        }
        k1 = k2;
        r1 = r2;
        k2 = k3;
        r2 = r3;
    }
}

// Needs NF >= 2, since the grid step divides by NF - 1, and at least NF entries in F. F[0] is not
// set here. On status -3 the shifted frequencies may be partly filled, while the spectrum and FFT
// frequencies are still the old ones.
void DOPPLER_STEP(const int& NF, const float& GRAV, const float& DEPTH, std::vector<float>& F, float& DT,
                  int& status) {
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    using A = IrregularSeaArraysBlock;
    const int table = static_cast<int>(SEASTS(SEASTS_CURRENT_TABLE));
    const float angle = SEASTS(SEASTS_ROTATION);
    status = 0;

    // Fixed-frame frequency of a still-water frequency; false when the mean current cannot be had.
    auto shifted = [&](float omega, float& t_shifted, float& u) {
        const float period = TWO_PI / omega;
        const float length = TWO_PI / wave_number(omega, GRAV, DEPTH);
        int st = 0;
        MEAN_CURRENT_QP(period, table, angle, length, DEPTH, t_shifted, u, st);
        return st >= 0 && std::isfinite(t_shifted) && std::isfinite(u);
    };

    for (int k = 1; k <= NF; ++k) A::of(a.SHIFTED_FREQUENCIES, k) = 0.0f;
    float t_shift = 0.0f, u = 0.0f;
    // Entry 1 keeps the zero just written; the shift works through the period 2 pi / omega, which
    // a zero frequency does not have.
    for (int k = 2; k <= NF; ++k) {
        if (!shifted(A::of(a.OMEGA_GRID, k), t_shift, u)) {
            status = -3;
            return;
        }
        A::of(a.SHIFTED_FREQUENCIES, k) = TWO_PI / t_shift;
    }

    // Cut-off: the fixed-frame frequency of the last grid frequency, limited below the critical
    // frequency of an opposing current.
    const float omega_c = A::of(a.OMEGA_GRID, NF);
    float t_c = 0.0f, u_c = 0.0f;
    if (!shifted(omega_c, t_c, u_c)) {
        status = -3;
        return;
    }
    float omega_f = TWO_PI / t_c;
    if (u_c < 0.0f) {
        // In deep water omega + u omega^2 / g peaks at -g / (2u); beyond it the fixed-frame
        // frequency falls again. For u = -2 and g = 9.81 this is 2.45.
        const float omega_crit = (GRAV / u_c) * (-0.5f);
        if (t_c <= 0.0f || omega_crit < omega_c) {
            // Stays half a percent below the peak: 0.995 * 2.4525 = 2.440, and in deep water k =
            // 0.607 gives omega_f = 2.440 - 1.214 = 1.226.
            const float cut = 0.995f * omega_crit;
            omega_f = wave_number(cut, GRAV, DEPTH) * u_c + cut;
            cutoff_warning(omega_c, omega_crit);
        }
    }
    a.CUTOFF_MEAN_CURRENT = u_c;

    std::vector<float> grid(static_cast<std::size_t>(NF), 0.0f), omega_i(static_cast<std::size_t>(NF), 0.0f);
    const float step = omega_f / static_cast<float>(NF - 1);
    for (int k = 2; k < NF; ++k) grid[static_cast<std::size_t>(k - 1)] = static_cast<float>(k - 1) * step;
    // Set directly rather than as a multiple of step, so the last point is the cut-off without
    // rounding. With NF = 5 and omega_f = 2 the grid is 0, 0.5, 1, 1.5, 2.
    grid[static_cast<std::size_t>(NF - 1)] = omega_f;

    ClippedCurrentProfile profile{};
    int nlev = 0, st = 0;
    // The profile does not depend on frequency, so it is fetched once and shared by all the solves
    // below.
    INLCUR(table, angle, DEPTH, nlev, profile, st);
    if (st < 0) {
        status = -3;
        return;
    }
    const double g = GRAV, d = DEPTH;
    bool critical = false;
    for (int k = 2; k <= NF; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const float period = TWO_PI / grid[i];
        const float l0 = TWO_PI / wave_number(grid[i], GRAV, DEPTH);
        double length = 0.0, t_i = 0.0, u_m = 0.0;
        // Goes the opposite way to shifted: the grid period is in the fixed frame and t_i is the
        // period in still water. The still-water length l0 serves as first guess.
        SOLVE_APPARENT_PERIOD(l0, d, g, period, nlev, profile, length, t_i, u_m, st);
        if (st != 0 || !std::isfinite(t_i) || !(t_i > 0.0)) {
            status = -3;
            return;
        }
        omega_i[i] = static_cast<float>(2.0 * std::numbers::pi / t_i);
        // Beyond the critical point the still-water frequencies are still needed for the table,
        // but F stays zero and the warning is printed once.
        if (critical) continue;
        // Deep-water value of dk/domega. With omega_i = 2 and g = 9.81 it is 0.408, so a mean
        // current of -2 passes (0.18 > 0) and -3 is critical (-0.22).
        const double D = 2.0 * omega_i[i] / g;
        if (D * u_m + 1.0 > 0.0) {
            const double K = 2.0 * std::numbers::pi / length;
            const double th = std::tanh(K * d);
            // Derivative of the wave number by the still-water frequency at finite depth; it tends
            // to 2 omega / g as tanh(K d) goes to 1.
            const double dk_dw = (2.0 / std::sqrt(g)) * std::sqrt(K * th) / (th + (1.0 - th * th) * K * d);
            // F is d(omega_i) / d(omega), the factor that carries a spectral density over to the
            // fixed-frame frequency: above 1 for an opposing current, below 1 for a following one.
            F[i] = static_cast<float>(1.0 / (1.0 + u_m * dk_dw));
        } else {
            critical = true;
            for (std::size_t j = i; j < F.size(); ++j) F[j] = 0.0f;
            critical_current_warning(grid[i], omega_i[i], l0, period, GRAV, DEPTH, static_cast<float>(u_m));
        }
    }
    // Copied only after every frequency has been solved, so the two tables stay matched entry by
    // entry.
    for (int k = 1; k <= NF; ++k) {
        A::of(a.SPECTRUM_FREQUENCIES, k) = omega_i[static_cast<std::size_t>(k - 1)];
        A::of(a.FFT_FREQUENCIES, k) = grid[static_cast<std::size_t>(k - 1)];
    }
    // Half the period of the highest grid frequency, the longest time step that still resolves it.
    DT = 3.1415927f / A::of(a.FFT_FREQUENCIES, NF);
}

}  // namespace tuvel
