// Spectrum discretisation for the stochastic drag linearisation: the particle-velocity variances at
// 101 levels from the sea bed to the still-water level, integrated over 120 Gauss frequencies.
#include "waves/drag_linearisation_spectrum.hpp"

#include <span>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

constexpr int ITERATION_LIMIT = 200;   // WK906 stopped without reaching its tolerance
constexpr int ZERO_FREQUENCY = 1000;   // WK906 was given a zero frequency

int lu() { return LISTING_CONTROL.LU; }

// The callees take spans, so these two overloads hand a whole table over as a view of its own
// storage, which lets a callee fill the table in place without a copy.
template <std::size_t N>
std::span<float> all(Table1<float, N>& t) { return {t.data(), N}; }
template <std::size_t N>
std::span<const float> all(const Table1<float, N>& t) { return {t.data(), N}; }

void line(const char* text) {
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(A)", text);
}

void input_lines(int ISPT, float HS, float TZ, float GAMMA, float SIGMA, float SIGMB, float GRAV, float DEPTH) {
    ADVANCE_LISTING_LINES(4);
    fio::write(lu(), "(A/A,I3,A,E10.3,A,E10.3/A,E10.3,A,E10.3,A,E10.3/A,E10.3,A,E10.3)",
               "    WITH INPUT PARAMETERS:", "    ISPT=", ISPT, "  HS=", HS, "  TZ=", TZ, "    GAMMA=", GAMMA,
               "  SIGMA=", SIGMA, "  SIGMB=", SIGMB, "    GRAV=", GRAV, "  DEPTH=", DEPTH);
}

// The print levels are cumulative, so level 4 gives the leaving line and the table as well. An
// error prints each block whatever the level.
void end_lines(int level, bool error) {
    const VelocityMomentTableBlock& t = VELOCITY_MOMENT_TABLE;
    if (level >= 3 || error) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " LEAVING SUBROUTINE EQINIT");
    }
    if (level >= 4 || error) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(A/A,E10.3/A)", "    WITH OUTPUT PARAMETERS:", "    RNZ=", t.RNZ,
                   "         I  Z(I)       HPVMO(I)  VPVMO(I)");
        for (int i = 1; i <= VELOCITY_LEVELS; ++i) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(I10,3E10.3)", i, t.Z(i), t.HPVMO(i), t.VPVMO(i));
        }
    }
    if (level >= 8 || error) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,A)", "    INTERNAL PARAMETERS EQINIT:",
                   "  I OMG(I)    WEIGHT(I) WK(I)     S(I)     HPSVP(I) ", " VPVSP(I)  H(I)     V(I)");
    }
}

}  // namespace

// Each stage feeds the next: GAUS sets the frequencies and weights, WK906 needs those frequencies
// for the wave numbers, WAVESP for the densities, and PRTVSP combines them level by level. The
// stages share EQINIT_FREQUENCIES, so their order cannot be changed.
void EQINIT(const int& ISPT, const float& HS, const float& TZ, const float& GAMMA, const float& SIGMA,
            const float& SIGMB, const float& GRAV, const float& DEPTH, int& status) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    EqinitFrequenciesBlock& w = EQINIT_FREQUENCIES;
    VelocityMomentTableBlock& t = VELOCITY_MOMENT_TABLE;
    const EqinitCallees& call = EQINIT_CALLEES;

    if (level >= 3) line(" ENTERING SUBROUTINE EQINIT");
    if (level >= 4) input_lines(ISPT, HS, TZ, GAMMA, SIGMA, SIGMB, GRAV, DEPTH);

    // The spectrum parameters WAVESP returns, and its inputs that this spectrum does not use.
    float alpha = 0.0f;
    float omegap = 0.0f;
    const float wind_speed = 0.0f;
    int iterations = 0;
    // WAVESP takes these two by non-const reference, so it works on copies and the caller's values
    // stay as they were.
    float hs = HS;
    float tz = TZ;

    // The lambda gives all failures one way out: a false result leads to the error listing below,
    // and end_lines runs on both paths.
    const bool done = [&] {
        int st = 0;
        call.GAUS(EQINIT_NOMG, TZ, all(w.OMG), all(w.WEIGHT), st);
        if (st < 0) return false;

        for (int j = 1; j <= EQINIT_NOMG; ++j) {
            call.WK906(w.OMG(j), w.WK(j), GRAV, DEPTH, 1e-5f, iterations);
            // The iteration count doubles as a status code. At the limit the run is treated as
            // failed after the warning, whereas a zero frequency fails without a message of its
            // own here.
            if (iterations == ITERATION_LIMIT) {
                ADVANCE_LISTING_LINES(4);
                fio::write(lu(), "(/A/A/A)", " **WARNING FROM SUBROUTINE EQINIT**:",
                           " SUBROUTINE WK906 HAVE USED MAXIMUM INTERATIONS.",
                           " REQUIRED ACCURACY IS POSSIBLY NOT OBTAINED.");
                return false;
            }
            if (iterations == ZERO_FREQUENCY) return false;
        }

        call.WAVESP(ISPT, EQINIT_NOMG, all(w.OMG), all(w.S), hs, tz, alpha, omegap, wind_speed, GAMMA, SIGMA,
                    SIGMB, GRAV, st);
        if (st < 0) return false;

        t.RNZ = static_cast<float>(VELOCITY_LEVELS);
        const float step = DEPTH / 100.0f;
        t.Z(1) = 0.0f;
        // Each height comes from its index, not from adding up steps, so rounding does not build
        // up. With DEPTH 50 the step is 0.5, level 2 lies at 0.5 and level 101 at 50, the
        // still-water level.
        for (int i = 2; i <= VELOCITY_LEVELS; ++i) t.Z(i) = static_cast<float>(i - 1) * step;

        for (int i = 1; i <= VELOCITY_LEVELS; ++i) {
            // H, V and the transfer functions are overwritten for each level, so they must be
            // summed before the next call. The frequencies, wave numbers and densities are the
            // same for all levels.
            call.PRTVSP(EQINIT_NOMG, all(w.OMG), all(w.WK), DEPTH, t.Z(i), GRAV, all(w.S), all(w.H), all(w.V),
                        all(w.HPVSP), all(w.VPVSP), st);
            if (st < 0) return false;
            float h = 0.0f;
            float v = 0.0f;
            for (int j = 1; j <= EQINIT_NOMG; ++j) {
                // The variance is the integral of the velocity spectrum over frequency, which the
                // Gauss rule turns into a sum of ordinate times weight.
                h += w.H(j) * w.WEIGHT(j);
                v += w.V(j) * w.WEIGHT(j);
            }
            t.HPVMO(i) = h;
            t.VPVMO(i) = v;
        }
        return true;
    }();

    if (!done) {
        // This is the one place that writes status, so a caller must set it beforehand to tell
        // success from failure.
        status = -1;
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM EQINIT", "     ERROR FLAG = ", status);
        input_lines(ISPT, HS, TZ, GAMMA, SIGMA, SIGMB, GRAV, DEPTH);
        line("         I  OMG(I)    WEIGHT(I)");
        for (int j = 1; j <= EQINIT_NOMG; ++j) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(I10,2E10.3)", j, w.OMG(j), w.WEIGHT(j));
        }
    }
    end_lines(level, !done);
}

}  // namespace tuvel
