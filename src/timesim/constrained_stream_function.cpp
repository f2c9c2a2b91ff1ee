// Solution and evaluation of the constrained stream-function wave.
#include "timesim/constrained_stream_function.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/sea/constrained_wave_arrays.hpp"
#include "platform/fortran_io.hpp"
#include "shell/entry.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "waves/stream_function.hpp"
#include "waves/table_limits.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

namespace tuvel {

namespace {

// Solves the wave once, keeps it in slot 1 of the coefficient table, and evaluates it from there.
// SSFN83_CONSTRAINED must therefore run before the elevation, kinematics or crest routines. Each
// evaluation call copies the slot back into the shared STREAM_FUNCTION_STATE, then computes one
// time point after another through surface_at, which overwrites the harmonic tables in that state.
// The crest duration search is built on the elevation routine, evaluated at the origin.
constexpr double TWO_PI = 2.0 * std::numbers::pi;

int lu() { return LISTING_CONTROL.LU; }
int level() { return LISTING_CONTROL.PRINT_LEVEL; }

// The solved wave of slot 1 back into the solver state; false when the slot holds no solution.
bool load_solution() {
    // The count is stored as a float beside the coefficients, hence the rounding back to an
    // integer. Below 2 there would be no harmonic to sum, as the sums run to NN - 1.
    const int nn = static_cast<int>(std::lround(WAVE_THEORY_COEFFICIENTS.SF_COUNT(1)));
    const float L = CONSTRAINED_WAVE_SETTINGS.WAVelengthsf;
    if (nn < 2 || nn > SF_MAX_COEFFICIENT) {
        report_table_limit("XCOEF", SF_MAX_COEFFICIENT, nn);
        return false;
    }
    // Both values are divisors in the phase. Written as a negated comparison, the test also
    // rejects NaN, which "L <= 0" would let through.
    if (!(L > 0.0f) || !(CONSTRAINED_WAVE_SETTINGS.PERiod_constrained_app_sf > 0.0f)) return false;
    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    sf.NN = nn;
    // XCOEF counts from 0 and the table column from 1, so coefficient j sits in column j + 1,
    // matching the way SSFN83_CONSTRAINED stores it.
    for (int j = 0; j <= SF_MAX_COEFFICIENT; ++j)
        sf.XCOEF[static_cast<std::size_t>(j)] = WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(1, j + 1);
    sf.D = WATER_DEPTH_STATE.DEPTH;
    sf.T = CONSTRAINED_WAVE_SETTINGS.PERiod_constrained;
    sf.H = CONSTRAINED_WAVE_SETTINGS.HEIGHT;
    // The solver state is shared, so the current terms are set to zero here rather than left at
    // whatever an earlier wave put in them.
    sf.SF_CURRENT_TYPE = 0;
    sf.SF_CURRENT_BED = 0.0;
    sf.SF_CURRENT_SURFACE = 0.0;
    sf.SF_SHEAR = 0.0;
    return true;
}

// Mode 0 resolves along the wave direction. Any other mode returns (1, 0), so the position along
// the wave is x itself and the whole horizontal motion goes into the x component.
std::array<float, 2> resolution(int mode) {
    if (mode != 0) return {1.0f, 0.0f};
    return {CONSTRAINED_WAVE_DIRECTION.COS_BETA, CONSTRAINED_WAVE_DIRECTION.SIN_BETA};
}

// Harmonic tables of the phase at (x_r, t') and the surface elevation there.
double surface_at(float xr, float t, bool with_sines) {
    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    const float L = CONSTRAINED_WAVE_SETTINGS.WAVelengthsf;
    const float Ta = CONSTRAINED_WAVE_SETTINGS.PERiod_constrained_app_sf;
    // The crest is at xr = 0, t = 0 and moves with speed L / Ta. With L = 100 and Ta = 10, the
    // phase at xr = 0 and t = 5 is -pi, half a wave from the crest.
    const double theta = TWO_PI * (static_cast<double>(xr) - static_cast<double>(L / Ta) * t) / L;
    for (int n = 1; n <= sf.NN - 1; ++n) {
        sf.COSTAB(1, n) = std::cos(n * theta);
        // Sines are filled only for the kinematics; an elevation call leaves SINTAB from an
        // earlier phase, so it must not be read after one.
        if (with_sines) sf.SINTAB(1, n) = std::sin(n * theta);
    }
    // eta goes into FSCALC as a plain cosine wave, H / 2 at the crest, and the value FSCALC leaves
    // in it is the elevation returned.
    std::array<double, 1> eta{0.5 * static_cast<double>(sf.H) * std::cos(theta)};
    double errorh = 0.0;
    FSCALC(2, errorh, 1, sf.H, eta);
    return eta[0];
}

// Checks n against each span before the loops index them, and reports the first one that is too
// short. A negative n fails as well, while n = 0 passes and leaves the loops empty.
bool fits(int n, std::initializer_list<std::size_t> sizes) {
    for (std::size_t s : sizes)
        if (n < 0 || static_cast<std::size_t>(n) > s) {
            report_table_limit("CONSTRAINED WAVE SERIES", static_cast<int>(s), n);
            return false;
        }
    return true;
}

}  // namespace

void SSFN83_CONSTRAINED(int& status) {
    status = 0;
    if (level() >= 4) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE SSFN83_CONSTRAINED");
    }
    const ConstrainedWaveSettingsBlock& cw = CONSTRAINED_WAVE_SETTINGS;
    // An order of 0 selects order 8. The callback copies the solution out of the shared solver
    // state into slot 1, narrowed to float, with coefficient 0 kept as the wavelength too. It does
    // not set PERiod_constrained_app_sf, which must be positive before any evaluation.
    STREAM_FUNCTION_WAVE("SSFN83_CONSTRAINED", 1, cw.SF_ORDER == 0 ? 8 : cw.SF_ORDER, cw.HEIGHT,
                         cw.PERiod_constrained, WATER_DEPTH_STATE.DEPTH, [] {
        const StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
        CONSTRAINED_WAVE_SETTINGS.WAVelengthsf = static_cast<float>(sf.XCOEF[0]);
        WAVE_THEORY_COEFFICIENTS.SF_COUNT(1) = static_cast<float>(sf.NN);
        for (int j = 0; j <= SF_MAX_COEFFICIENT; ++j)
            WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(1, j + 1) =
                static_cast<float>(sf.XCOEF[static_cast<std::size_t>(j)]);
    }, status);
}

void CONSTRAINED_SF_ELEVATION(const float& x, const float& y, std::span<const float> t, const int& n,
                              const int& mode, std::span<float> eta, int& status) {
    status = 0;
    if (!fits(n, {t.size(), eta.size()}) || !load_solution()) {
        status = -1;
        return;
    }
    const auto [cb, sb] = resolution(mode);
    const float xr = x * cb + y * sb;
    for (int j = 0; j < n; ++j) {
        const double e = surface_at(xr, t[static_cast<std::size_t>(j)], false);
        // A non-finite value marks the call as failed but does not stop it; the remaining points
        // are still computed and stored.
        if (!std::isfinite(e)) status = -1;
        eta[static_cast<std::size_t>(j)] = static_cast<float>(e);
    }
}

void CONSTRAINED_SF_KINEMATICS(const float& x, const float& y, const float& z, std::span<const float> t,
                               const int& n, const int& mode, std::span<float> ux, std::span<float> uy,
                               std::span<float> w, std::span<float> ax, std::span<float> ay,
                               std::span<float> az, int& status) {
    status = 0;
    if (!fits(n, {t.size(), ux.size(), uy.size(), w.size(), ax.size(), ay.size(), az.size()})) {
        status = -1;
        return;
    }
    // Cleared before the solution is loaded, so a call without a usable solution returns zeros.
    // When the size check above fails, the outputs are left untouched.
    for (auto s : {ux, uy, w, ax, ay, az}) std::fill(s.begin(), s.begin() + n, 0.0f);
    if (!load_solution()) {
        status = -1;
        return;
    }
    const auto [cb, sb] = resolution(mode);
    const float xr = x * cb + y * sb;
    const float d = WATER_DEPTH_STATE.DEPTH;
    const float L = CONSTRAINED_WAVE_SETTINGS.WAVelengthsf;
    for (int j = 0; j < n; ++j) {
        const auto i = static_cast<std::size_t>(j);
        // Must precede STREAM_KINEMATICS: it sets the cosine and sine tables to this phase and
        // supplies the elevation that limits the level.
        const double e = surface_at(xr, t[i], true);
        // The level is measured from the sea bed and capped at the surface, so points above the
        // water get the surface values instead of zero. With d = 50 and e = 2, z = -10 gives 40
        // and z = 3 gives 52.
        const float level = z <= static_cast<float>(e) ? d + z : d + static_cast<float>(e);
        STREAM_KINEMATICS(L, level);
        const auto& k = STREAM_FUNCTION_STATE.SF_KINEMATICS;   // (dw/dt, du/dt, w, u)
        const float u = static_cast<float>(k[3]), ah = static_cast<float>(k[1]);
        ux[i] = u * cb;
        uy[i] = u * sb;
        w[i] = static_cast<float>(k[2]);
        ax[i] = ah * cb;
        ay[i] = ah * sb;
        az[i] = static_cast<float>(k[0]);
        if (!std::isfinite(e) || !std::isfinite(u) || !std::isfinite(ah) || !std::isfinite(w[i]) ||
            !std::isfinite(az[i]))
            status = -1;
    }
}

// Makes no comparison itself: the caller has already found the violation and passes its kind in
// icase. It writes the matching message and ends the run with code 3.
void CHECK_CONSTRAINED_SF_TIME_DOMAIN(const int& lu, const int& icase, const float& start, const float& end,
                                      const float& simulation_end) {
    ADVANCE_LISTING_LINES(3);
    const char* head = "    *** ERROR: CONSTRAINED WAVE : ";
    const float zero = 0.0f;
    switch (icase) {
        case 1:
            fio::write(lu, "(/A,A,F10.4,A,F10.4,A/15X,A)", head, "START OF STREAM FUNCTION TIME DOMAIN = ", start,
                       " IS LOWER THAN START TIME OF TIME SIMULATION", zero, "   ***",
                       "INCREASE VALUE OF CONSTRAINED PEAK TIME.");
            break;
        case 2:
            fio::write(lu, "(/A,A,F10.4,A,F10.4,A/15X,A,A)", head, "END OF STREAM FUNCTION TIME DOMAIN = ", end,
                       " IS HIGHER THAN END TIME OF TIME SIMULATION", simulation_end, "   ***",
                       "INCREASE VALUE OF SIMULATION LENGTH ", "OR DECREASE VALUE OF CONSTRAINED PEAK TIME.");
            break;
        default:
            fio::write(lu, "(/A,A,F10.4,A,F10.4,A,F10.4,A,F10.4,A/15X,A,A)", head,
                       "BOTH START AND END OF STREAM FUNCTION TIME DOMAIN = (", start, ",", end,
                       ") EXCEED RANGE OF SIMULATION TIME (", zero, ",", simulation_end, ")   ***",
                       "INCREASE VALUE OF SIMULATION LENGTH ", "AND INCREASE VALUE OF CONSTRAINED PEAK TIME.");
            break;
    }
    EXIT_RUN(3);
}

// Finds the time ts after the crest at which the elevation falls to level. Status -1 is a failed
// evaluation, -2 no crossing found by the march, -3 no convergence in 50 iterations. The three
// results are written only on success. The search presumes a level below the crest.
void CREST_DURATION_SF(const float& T, float& level, float& duration, float& rest, float& residual, int& status) {
    status = 0;
    float e = 0.0f;
    int st = 0;
    const auto elevation = [&](float t) -> float {
        const std::array<float, 1> tt{t};
        CONSTRAINED_SF_ELEVATION(0.0f, 0.0f, tt, 1, 1, std::span<float>(&e, 1), st);
        return e;
    };
    const float crest = elevation(0.0f);
    if (st != 0) {
        status = -1;
        return;
    }
    // A negative level is a code for a fraction of the crest: -0.25 with a crest of 8 becomes 6.
    // The converted value goes back to the caller, even if the search then fails.
    if (level < 0.0f) level = (level + 1.0f) * crest;
    bool failed = false;
    const auto f = [&](float t) {
        const float v = elevation(t) - level;
        // Each elevation call resets st, so the failure is latched here and survives later good
        // calls until the loops test it.
        if (st != 0) failed = true;
        return v;
    };
    // One thousandth of the crest's height above the level: crest 8 and level 6 give 0.002.
    const float tol = f(0.0f) / 1000.0f;
    const float min_step = T * 1e-6f;
    float ts = 0.0f, fs = 0.0f;
    // q sets the first step of the march: T / 4 at first, T / 5 after a restart, and so on.
    for (int q = 4;; ++q) {
        // March from the crest until the level is crossed.
        float step = T / static_cast<float>(q), t = 0.0f, ft = f(0.0f), tn = 0.0f, fn = 0.0f;
        bool found = false;
        for (;;) {
            tn = t + step;
            // For q = 4 the halved steps add up to less than T / 2, so a wave that stays above the
            // level ends here through the minimum step.
            if (tn > T / 2.0f || step < min_step) {
                status = -2;
                return;
            }
            fn = f(tn);
            if (failed) {
                status = -1;
                return;
            }
            if (std::abs(fn) <= tol) {
                found = true;
                break;
            }
            // Still above the level: move the start of the bracket up and halve the step. The loop
            // is left with the elevation above the level at t and below it at tn.
            if (fn > 0.0f) {
                t = tn;
                ft = fn;
                step /= 2.0f;
                continue;
            }
            break;
        }
        if (found) {
            ts = tn;
            fs = fn;
            break;
        }
        // Regula falsi on [t, tn].
        float ta = t, fa = ft, tb = tn, fb = fn;
        bool restart = false;
        for (int it = 1;; ++it) {
            // Guards the division by fa - fb below; the outer loop then marches again with a
            // shorter first step.
            if (fa - fb < tol) {
                restart = true;
                break;
            }
            if (it > 50) {
                status = -3;
                return;
            }
            // Where the straight line between the two ends crosses zero: ta = 3, fa = 2 and tb =
            // 4.5, fb = -1 give tr = 4.
            const float tr = (fa * tb - fb * ta) / (fa - fb);
            const float fr = f(tr);
            if (failed) {
                status = -1;
                return;
            }
            if (std::abs(fr) <= tol) {
                found = true;
                ts = tr;
                fs = fr;
                break;
            }
            // The new point replaces the end whose sign it shares, so the crossing stays between
            // ta and tb.
            if ((fr > 0.0f) == (fa > 0.0f)) {
                ta = tr;
                fa = fr;
            } else {
                tb = tr;
                fb = fr;
            }
        }
        if (found) break;
        if (!restart) return;
    }
    // The wave is taken as symmetric about its crest, so the time above the level is twice ts: T =
    // 12 and ts = 4 give a duration of 8 and a rest of 4.
    duration = 2.0f * ts;
    rest = T - 2.0f * ts;
    residual = std::abs(fs);
}

}  // namespace tuvel
