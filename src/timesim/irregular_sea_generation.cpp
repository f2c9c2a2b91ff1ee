// Irregular sea of a water depth in a time simulation: the grid path generates the kinematics of
// the whole sea on MD-files, the FFT path only the random components; both check the requested
// load-simulation length against the FFT time axis, complete SEASTS and set the wave-height
// allowance and the reference wave length.
#include <algorithm>
#include <cmath>
#include <span>

#include "runtime/card_values.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/simulation_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "platform/fortran_io.hpp"
#include "waves/fft_sea_setup.hpp"
#include "timesim/grid_simulation.hpp"
#include "waves/fft_synthesis.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "waves/random_sea.hpp"
#include "timesim/simulated_sea_states.hpp"
#include "waves/sea_states.hpp"
#include "state/sea/seain_fft_state.hpp"
#include "waves/wave_number.hpp"

namespace tuvel {

namespace {

// Brings the irregular sea of a depth into the state that the load simulation reads. SEAS83 runs
// the grid generator and passes its result through two MD-files, while SEAS83_FFT calls the FFT
// setup alone and reports zero MD-file words. Both compare the requested length in SEASTS(5) with
// the axis length, fill in a length or step that was not given, and store the step count in
// SEASTS(6) and STEPS_PER_SEA_STATE. Results travel through global blocks, so the generator has to
// run before the axis length and spectrum rows are read. status is written on failure alone, so it
// must arrive as 0.
constexpr float TWO_PI = 6.2831855f;
// A length or step in SEASTS below this counts as not given and is replaced by the value of the
// FFT axis; a negative entry falls under it too.
constexpr float EMPTY = 1e-6f;
constexpr int KINEMATICS_MDF = 5;
constexpr int INTERMEDIATE_MDF = 6;

int lu() { return LISTING_CONTROL.LU; }

// Ten values go on a line, so the line count is rounded up: 13 values give (13 + 9) / 10 = 2. The
// colon in the format ends the output when the values run out, so exactly ten leave no empty
// second line.
void dump(const char* label, const float* values, int count, const char* edit = "F11.4") {
    ADVANCE_LISTING_LINES((count + 9) / 10);
    const std::string e(edit);
    fio::write(lu(), "(A,10" + e + ":/(11X,10" + e + "))", label,
               std::span<const float>(values, static_cast<std::size_t>(count)));
}

// The print levels build on each other: 3 adds the entry line and 4 the input words, while the
// heading is printed at any level. XYCORN belongs to the grid path and is left out for the FFT
// sea.
void common_start(bool grid) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 3) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE SEAS83");
    }
    if (level >= 4) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");
        dump("    SEASTS:", SEASTS.data(), 10);
        if (grid) dump("    XYCORN:", &SEASTS(XYCORN_WORD), 10);
        dump("    WAVFRQ:", WAVFRQ.data(), WAVFRQ_TRACE);
        dump("    WAVAMP:", WAVAMP.data(), WAVAMP_TRACE);
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,F11.4)", "    DEPTH= ", WATER_DEPTH_STATE.DEPTH);
    }
    ADVANCE_LISTING_LINES(6);
    fio::write(lu(), "(/A,A///A/A)", " T I M E S I M U L A T I O N   O F   W A V E", "   K I N E M A T I C S :",
               grid ? " GENERATION, SAVING OR RESTORING:" : " SETTING UP SEA-STATE PARAMETERS",
               " --------------------------------");
}

// Linear wave length at the zero up-crossing period TZ in the water depth (0 without a period).
float wave_length_at(float tz, float g, float d) {
    // Written as a negation so that a NaN period also gives length 0 instead of reaching the
    // wave-number routine.
    if (!(tz > 0.0f)) return 0.0f;
    const float omega = TWO_PI / tz;
    float k = 0.0f;
    int iterations = 0;
    WK906(omega, k, g, d, 1e-5f, iterations);
    // In deep water tanh(k d) tends to 1: a period of 10 s with g = 9.81 gives about 156 m, and a
    // smaller depth shortens it.
    return g / TWO_PI * tz * tz * std::tanh(k * d);
}

// l selects the spectrum row, 1 or 2, while T and dt are those of the one time axis that both
// spectra share.
void property_block(long l, float T, float dt, long words_allocated, long words_written, bool grid) {
    const IrregularSeaDataBlock& s = IRREGULAR_SEA_DATA;
    ADVANCE_LISTING_LINES(-18);
    ADVANCE_LISTING_LINES(4);
    fio::write(lu(), "(//A/)", "    PROPERTIES OF THE GENERATED SEASTATE:");
    const auto real_line = [](const char* label, float v) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,F10.4)", label, v);
    };
    const auto int_line = [](const char* label, int v) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,I3)", label, v);
    };
    int_line("       SPECTRUM TYPE                      : ", s.I(l, 2));
    real_line("       SIGNIFICANT WAVE HEIGHT            : ", s.R4(l, 19));
    real_line("       ZERO UP-CROSSING PERIOD            : ", s.R4(l, 20));
    // The shortest period the axis can resolve has two samples per wave, so dt = 0.5 s gives a
    // cutoff of 1 s.
    real_line("       CUTOFF WAVE PERIOD                 : ", 2.0f * dt);
    real_line("       TIME INCREMENT                     : ", dt);
    const int neldir = s.I(l, 12);
    int_line("       NUMBER OF COMPONENT WAVE DIRECTIONS: ", neldir);
    real_line("       MAIN COMPONENT WAVE APPROACH ANGLE : ", FREQUENCY_SEA_PARAMETERS.SEASIM(5));
    real_line("       ACTUAL SIMULATION LENGTH           : ", T);
    if (neldir > 1) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,5(A,I1,A,F5.3))", "       ENERGY IN EACH COMPONENT WAVE      :", " EPART", 1, "=",
                   s.R4(l, 13), " EPART", 2, "=", s.R4(l, 14), " EPART", 3, "=", s.R4(l, 15), " EPART", 4,
                   "=", s.R4(l, 16), " EPART", 5, "=", s.R4(l, 17));
    }
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A,I10/A,I10)", "       NUMBER OF WORDS ALLOCATED ON MDFILE: ", words_allocated,
               grid ? "       NUMBER OF WORDS WRITTEN ON MDFILE  : " : "     NUMBER OF WORDS WRITTEN ON MDFILE  : ",
               words_written);
}

// The minimum simulation length the Doppler-shifted FFT axis needs for the requested length L.
float doppler_minimum_length(float L) {
    const SeainFftStateBlock& f = SEAIN_FFT_STATE;
    const float dt0 = f.DT0;
    const float g = PHYSICAL_CONSTANTS.G4;
    const float U = IRREGULAR_SEA_ARRAYS.CUTOFF_MEAN_CURRENT;
    // The length is stretched by the factor 1 + pi U / (g dt0) and cut to whole steps. For L =
    // 1000 s, dt0 = 0.5 s, U = 1 m/s and g = 9.81 the bracket is about 3.281, giving 3280 steps or
    // X = 1640 s. Should the exponent then be 12, the result is 2^11 * 0.5 = 1024 s.
    const float X = static_cast<float>(static_cast<long>(L * (1.0f / dt0 + 3.1415927f * U / (g * dt0 * dt0)))) * dt0;
    int m = 0;
    FFT_EXPONENT(dt0, X, m);
    return std::ldexp(1.0f, m - 1) * dt0;
}

void error_return(int status, float requested, float T, bool fft) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM SEAS83", "     ERROR FLAG = ", status);
    // A failed generation (-1) ends here with the flag alone; -2 from the grid path and -20 from
    // the FFT path go on to print both lengths.
    if (status != -2 && status != -20) return;
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A/A,F10.4,A,F10.4)", "     LOAD SIMULATION LENGTH TOO LONG,", "     SIMTIM=", requested, " SIMLEN=",
               T);
    if (!fft || IRREGULAR_SEA_ARRAYS.DOPPLER_IN_FORCE == 0) return;
    ADVANCE_LISTING_LINES(12);
    fio::write(lu(), "(/8(5X,A/)/5X,A,E9.3)", "DOPPLER EFFECTS INCLUDED.",
               "FOR POSITIVE CURRENTS BOTH TIME STEP AND SIMULATION LENGTH", "RELEVANT TO THE FFT PROCEDURE DO DECREASE.",
               "EITHER DECREASE VALUE OF TIM PARAMETER ON THE LOASIM COMMAND",
               "OR INCREASE VALUE OF DESIRED SIMULATION LENGTH FOR THE ANALYSIS.",
               "IF EFFECT OF THE DOPPLER SHIFT IS TO BE COMPARED TO THE ANALYSIS",
               "CONDUCTED WITH DOPPLER SWITCH OFF, SIMULATION LENGTH NEEDS TO BE ADJUSTED", "FOR ALL ANALYSED CASES.",
               "PLEASE SPECIFY SIMULATION LENGTH TO BE GREATER (NOT EQUAL) THAN: ", doppler_minimum_length(requested));
}

void common_end() {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 3) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " LEAVING SUBROUTINE SEAS83");
    }
    if (level >= 5) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
    }
}

// The option is stored as a float; adding 0.1 before the cut keeps a value such as 1.9999999 at 2
// instead of 1.
int print_option() { return static_cast<int>(FREQUENCY_SEA_PARAMETERS.SEASIM(2) + 0.1f); }

// Length of the FFT time axis, T = 2^n dt.
float axis_length() { return std::ldexp(1.0f, SEAIN_FFT_STATE.NEXP) * SEAIN_FFT_STATE.DT; }

}  // namespace

void SEAS83(int& status) {
    const float d = WATER_DEPTH_STATE.DEPTH;
    const float g = PHYSICAL_CONSTANTS.G4;
    common_start(true);
    const int P = print_option();
    const int kept_level = LISTING_CONTROL.PRINT_LEVEL;
    // An option above 1 replaces the run's print level during the generator calls. The level is
    // kept first and put back once they have succeeded.
    if (P > 1) LISTING_CONTROL.PRINT_LEVEL = P;

    long pointer = 0, allocated = 0, intermediate = 0, written = 0;
    int st = 0;
    // Each step takes what the one before left on an MD-file: generation and CELNUM work on file
    // 5, SHUFF1 goes from 5 to 6 and SHUFF2 from 6 back to 5. The order is therefore fixed, and a
    // negative st skips the remaining steps.
    GRISIM(KINEMATICS_MDF, d, g, SEASIM_PARAMETERS, &SEASTS(XYCORN_WORD), SEASTS(24), pointer, allocated, st);
    if (st >= 0) CELNUM(KINEMATICS_MDF, st);
    if (st >= 0) SHUFF1(KINEMATICS_MDF, INTERMEDIATE_MDF, intermediate, st);
    if (st >= 0) SHUFF2(INTERMEDIATE_MDF, intermediate, KINEMATICS_MDF, written, st);
    const float T = axis_length();
    if (st < 0) {
        status = -1;
        error_return(status, SEASTS(5), T, false);
        common_end();
        return;
    }
    LISTING_CONTROL.PRINT_LEVEL = kept_level;

    if (SEASTS(5) < EMPTY) {
        SEASTS(5) = T;
    } else if (T < SEASTS(5)) {
        // An axis shorter than the request ends this path before the step count, allowance and
        // wave length are stored; an axis of exactly the requested length is accepted.
        status = -2;
        error_return(status, SEASTS(5), T, false);
        common_end();
        return;
    }
    if (SEASTS(7) < EMPTY) SEASTS(7) = SEAIN_FFT_STATE.DT;
    // The quotient goes through card_int_trunc here but through card_int_round in SEAS83_FFT, so a
    // length that is not a whole number of steps need not give the same count on both paths.
    const int steps = card_int_trunc(1e-6f + SEASTS(5) / SEASTS(7));
    SEASTS(6) = static_cast<float>(steps);
    STEPS_PER_SEA_STATE = steps;

    const IrregularSeaDataBlock& s = IRREGULAR_SEA_DATA;
    REFERENCE_WAVE_LENGTH = wave_length_at(s.R4(1, 20), g, d);
    WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE = 2.0f * s.R4(1, 19);

    if (P >= 1) property_block(1, T, SEAIN_FFT_STATE.DT, allocated, written, true);
    if (P > 1) {
        dump(" SEAS83 XYCORN:", &SEASTS(XYCORN_WORD), 10, "F11.3");
        dump(" SEAS83 SEASTS:", SEASTS.data(), 10, "F11.3");
    }
    common_end();
}

void SEAS83_FFT(int& status) {
    const float d = WATER_DEPTH_STATE.DEPTH;
    const float g = PHYSICAL_CONSTANTS.G4;
    common_start(false);
    const int P = print_option();
    const int kept_level = LISTING_CONTROL.PRINT_LEVEL;
    if (P > 1) LISTING_CONTROL.PRINT_LEVEL = P;

    int st = 0;
    FFT_SEA_SETUP(d, g, st);
    const float T = axis_length();
    if (st < 0) {
        status = -1;
        error_return(status, SEASTS(5), T, true);
        common_end();
        return;
    }
    LISTING_CONTROL.PRINT_LEVEL = kept_level;

    const float dt = SEAIN_FFT_STATE.DT;
    if (SEASTS(5) < EMPTY) {
        SEASTS(5) = T;
    } else if (T < SEASTS(5)) {
        // Unlike the grid path, a too short axis does not return at once: the step count,
        // allowance, wave length and property listing are still completed, and the error is
        // reported at the end.
        status = -20;
    }
    if (SEASTS(7) < EMPTY) SEASTS(7) = dt;
    const int steps = card_int_round(SEASTS(5) / SEASTS(7));
    SEASTS(6) = static_cast<float>(steps);
    STEPS_PER_SEA_STATE = steps;

    const IrregularSeaDataBlock& s = IRREGULAR_SEA_DATA;
    const bool two = s.NSPEC == 2;
    if (two) {
        // Two spectra share one reference length, the mean of their own, but the allowance follows
        // the higher sea. Lengths of 156 and 100 m give 128 m; significant heights of 10 and 4 m
        // give an allowance of 20 m.
        REFERENCE_WAVE_LENGTH = 0.5f * (wave_length_at(s.R4(1, 20), g, d) + wave_length_at(s.R4(2, 20), g, d));
        WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE = std::max(2.0f * s.R4(1, 19), 2.0f * s.R4(2, 19));
    } else {
        REFERENCE_WAVE_LENGTH = wave_length_at(s.R4(1, 20), g, d);
        WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE = 2.0f * s.R4(1, 19);
    }

    if (P >= 1) {
        for (long l = 1; l <= (two ? 2 : 1); ++l) {
            if (two) {
                ADVANCE_LISTING_LINES(2);
                fio::write(lu(), "(/A,I2)", "    SPEC NO: ", static_cast<int>(l));
            }
            property_block(l, T, dt, 0, 0, false);
        }
    }
    if (P > 1) dump(" SEAS83 SEASTS:", SEASTS.data(), 13, "F11.3");
    if (status < 0) error_return(status, SEASTS(5), T, true);
    common_end();
}

}  // namespace tuvel
