// The load data check's sections of the load simulation (LOASIM card) and of the constrained wave
// (WAVC card) with the breaking-wave impact request (IMPT card). Besides checking and listing they
// switch on Wheeler stretching, the Doppler effects and the impact loads, mark the LOASIM factors
// that were not given, and set the number of impact cases that makes the time simulation set up
// its constrained wave.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "datacheck/doppler_request.hpp"
#include "datacheck/load_data_check.hpp"
#include "datacheck/summary_listing.hpp"
#include "frame/card_counts.hpp"
#include "frame/card_interpreter.hpp"
#include "frame/current_profile_table.hpp"
#include "frame/impact_cards.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_cards.hpp"
#include "frame/load_switches.hpp"
#include "frame/run_control.hpp"
#include "frame/sea_card_modules.hpp"
#include "impact/impact_switches.hpp"
#include "impact/time_index.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "waves/seain_fft_state.hpp"

namespace tuvel::load_check {

namespace {

using summary::error;
using summary::info;
using summary::message;
using summary::reserve;

// Routine name shown by the errors that go through error_lines; those written through
// summary::error do not carry it.
constexpr std::string_view ROUTINE = "SLOA81";
// Order 24 passes the check in constrained_wave, 25 is the first one refused.
constexpr int LARGEST_SF_ORDER = 24;

int plus_tenth(float v) { return card_int_plus_tenth(v); }

// LOASIM values f1 .. f13 (f10 .. f13 on the second card).
float f(int j) {
    const SeaCardModulesBlock& m = SEA_CARD_MODULES;
    // The second card continues the numbering of the first: f(10) reads LOASIM2(1) and f(13) reads
    // LOASIM2(4). j must stay within 1 to 13.
    return j <= 9 ? m.LOASIM1(j) : m.LOASIM2(j - 9);
}
// Reaches the second card only, so j must be 10 to 13; j = 9 would address element 0 of LOASIM2.
void set_f(int j, float v) { SEA_CARD_MODULES.LOASIM2(j - 9) = v; }

// A time in seconds with three decimals, as the listing's F12.3 shows it, without the blanks.
std::string fixed3(float seconds) {
    // The largest float has 39 digits before the point; with sign, point, three decimals and the
    // closing null that makes 45 characters, so 48 hold every finite value.
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(seconds));
    return text;
}

// Error lines through the message writer naming this routine; sets LOGERR.
void error_lines(int& LOGERR, const TextList& lines) {
    const int n = static_cast<int>(lines.size());
    // Counted before writing, as in info() and message(), with four lines on top of the text
    // lines. The print level has no influence here.
    ADVANCE_LISTING_LINES(n + 4);
    WRITE_ERROR_LINES(n, lines, ROUTINE);
    LOGERR = -1;
}

// A factor of the LOASIM card: its listing when given, else the mark -1.0 of a value not given.
void reduction_factor(int j, bool applies, std::string_view components) {
    // Values up to 1e-7, zero and negative ones included, count as not given. A given factor that
    // does not apply is overwritten as well: f(12) = 0.9 without a constrained wave becomes -1.0.
    if (f(j) > 1.0e-7f && applies) {
        info(5, "(//4X,A/4X,A/4X,A,G12.6)", "GLOBAL KINEMATICS REDUCTION FACTOR WILL BE APPLIED", components,
             "VALUE SPECIFIED = ", f(j));
    } else {
        set_f(j, -1.0f);
    }
}

// Handles the Doppler flag f(13). The seas that cannot have it are tested in turn, so only the
// first match is reported; it sets LOGERR and leaves DOPPLER_REQUEST as it was. A flag up to 1e-7
// returns without touching the request either, so nothing here clears an earlier one.
void doppler(int& LOGERR, bool measured) {
    if (f(13) <= 1.0e-7f) return;
    const auto refused = [&LOGERR](std::string_view text) {
        error(LOGERR, 4, "(//4X,A/4X,A)", text, "     THIS IS NOT SUPPORTED.");
    };
    if (measured) {
        refused(" *** ERROR: DOPPLER EFFECTS REQUESTED WITH SEAIN COMMAND SPECIFIED,");
    } else if (SEA_CARD_MODULES.NBISEA > 0) {
        refused(" *** ERROR: DOPPLER EFFECTS REQUESTED FOR A BI-DIRECTIONAL, IRREGULAR SEA,");
    } else if (plus_tenth(FREQUENCY_SEA_PARAMETERS.SEASIM(4)) == 5) {
        refused(" *** ERROR: DOPPLER EFFECTS REQUESTED FOR A SHORT-CRESTED SEA,");
    } else {
        info(4, "(//4X,A/4X,A,I2)",
             CONSTRAINED_WAVE_SETTINGS.OPT != 0 ? "DOPPLER EFFECTS WILL BE APPLIED TO IRREGULAR SEA AND CONSTRAINED WAVE."
                                                : "DOPPLER EFFECTS WILL BE APPLIED TO IRREGULAR SEA.",
             "VALUE OF DOPPLER FLAG SPECIFIED = ", card_int_trunc(f(13)));
        DOPPLER_REQUEST = -1;
    }
}

// Checks and lists the LOASIM card. The Wheeler switch is set before the returns for an ignored
// card, while the marking of missing factors and the Doppler request come last and are reached
// only when the card is in use. An early return therefore leaves f(10) to f(12) as read.
void load_simulation_card(int& LOGERR) {
    const SeaCardModulesBlock& m = SEA_CARD_MODULES;
    const int isfsav = RUN_CONTROL.ISFSAV;
    const bool simulated = CARD_COUNTS.SEAS > 0;
    if (m.NLOASIM < 1) {
        // The card is required only for a simulated sea with ISFSAV up to 2. Otherwise its absence
        // passes silently, and in both cases the Wheeler switch keeps its value.
        if (simulated && isfsav <= 2) {
            error(LOGERR, 2, "(/A)",
                  "    *** ERROR: CARD TYPE LOASIM MUST BE SPECIFIED WHEN LOAD SIMULATIONS IS TO BE PERFORMED ***");
        }
        return;
    }
    reserve(100);
    summary::block_heading(" WAVE LOADS SIMULATION IN THE TIMEDOMAIN:", 40);
    LOAD_LOGICALS.WHEELER_STRETCHING = f(8) > 0.0f ? -1 : 0;
    const bool measured = SEAIN_FFT_STATE.MEASURED_SEA != 0;
    if (simulated && isfsav >= 3) {
        // ISFSAV = 3 gets this line, higher values return without one; neither sets LOGERR.
        if (isfsav == 3) info(1, "(A)", "    INFORMATION ON CARD TYPE LOASIM IS IGNORED WITH PRESENT VALUE OF ISFSAV.");
        return;
    }
    // Past this point there is a simulated or a measured sea, and ISFSAV is at most 2.
    if (!simulated && (!measured || isfsav >= 3)) return;

    // Start, length and time increment; a value of exactly 1e-6 gives no line.
    if (f(1) > 1.0e-6f || f(1) < 1.0e-6f) {
        info(1, "(A,F12.3,A)", "    THE STARTING TIME FOR LOAD SIMULATION WILL BE ", f(1) > 1.0e-6f ? f(1) : 0.0f,
             " (SECONDS)");
    }
    if (f(2) > 1.0e-6f) {
        info(1, "(A,F12.3,A)", "    THE LENGTH OF THE LOAD SIMULATION WILL BE ", f(2), " (SECONDS)");
    } else if (f(2) < 1.0e-6f) {
        info(2, "(A/A)", "    THE LENGTH OF THE LOAD SIMULATION WILL BE EQUAL",
             "    TO THE SIMULATION LENGTH FOR WAVE KINEMATICS.");
    }
    // The load window must lie on the simulated sea: its end beyond the time axis would stop the
    // run at the first step past it, after all the steps before it were computed.
    const SeainFftStateBlock& fft = SEAIN_FFT_STATE;
    // Skipped when Doppler effects are requested, since LOASIM2(4) is f(13), and when the time
    // axis is not set. NEXP below 31 keeps the shift inside a 32-bit int.
    if (simulated && !measured && !(m.LOASIM2(4) > 1.0e-7f) && fft.DT > 0.0f && fft.NEXP > 0 && fft.NEXP < 31) {
        // With NEXP = 10 and DT = 0.5 the axis is 1024 * 0.5 = 512 s. A start of 100 s with a
        // length of 450 s ends at 550 s and is refused; a length of 400 s ends at 500 s and
        // passes.
        const float axis = static_cast<float>(1 << fft.NEXP) * fft.DT;
        const float start = f(1) > 1.0e-6f ? f(1) : 0.0f;
        // A length not given counts as the whole axis, so a start of 10 s on a 512 s axis ends at
        // 522 s and is refused. The relative margin of 1e-6 in the test below absorbs rounding of
        // the sum.
        const float length = f(2) > 1.0e-6f ? f(2) : axis;
        // A length beyond the axis on its own is refused by the sea set-up, which names it.
        if (length <= axis && start + length > axis * (1.0f + 1.0e-6f)) {
            error_lines(LOGERR, {"THE LOAD SIMULATION FROM " + fixed3(start) + " S OVER " + fixed3(length) +
                                     " S ENDS AT " + fixed3(start + length) + " S,",
                                 "BEYOND THE SIMULATED SEA OF " + fixed3(axis) +
                                     " S: SHORTEN THE LOAD SIMULATION OR LENGTHEN THE SEA (SEASIM)."});
        }
    }
    if (f(3) > 1.0e-6f) {
        info(1, "(A,F12.3,A)", "    THE TIME INCREMENT IN THE LOAD SIMULATION WILL BE ", f(3), " (SECONDS)");
    } else if (f(3) < 1.0e-6f) {
        info(2, "(A/A)", "    THE TIME INCREMENT IN THE LOAD SIMULATION WILL BE EQUAL",
             "    TO THE TIME INCREMENT IN THE SIMULATION OF WAVE KINEMATICS.");
    }

    if (f(4) > 1.0e-6f) {
        // The value is both the request and the table number. A number without a table sets
        // LOGERR, but the rest of the card is still checked and listed.
        const int table = plus_tenth(f(4));
        if (current_table_exists(table)) {
            info(1, "(A,I3,A)", "    CURRENT SPECIFIED IN CURRENT TABLE NO.", table,
                 " WILL BE SUPERIMPOSED ON THE SIMULATED SEASTATE.");
            // Only a negative f(9) gives an unstretched current; zero means linear stretching.
            // This is separate from the Wheeler switch, which comes from f(8).
            info(1, "(4X,A)", f(9) < 0.0f ? "NO STRETCHING WILL BE APPLIED TO THE CURRENT PROFILE."
                                          : "LINEAR (WHEELER) STRETCHING WILL BE APPLIED TO THE CURRENT PROFILE.");
        } else {
            error(LOGERR, 1, "(A,I3,A)", "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO. ", table,
                  " *** ");
        }
    } else {
        info(1, "(A)", "    NO CURRENT WILL BE SUPERIMPOSED ON THE SIMULATED SEASTATE.");
    }

    if (m.NBISEA < 1) {
        info(2, "(A/A,F6.1)", "    THE ROTATION ANGLE BETWEEN THE THE SIMULATION COORDINATE SYSTEM",
             "    AND THE STRUCTURE COORDINATE SYSTEM WILL BE =", f(5));
    } else {
        info(2, "(A/A)", "    THE ROTATION ANGLES BETWEEN THE THE SIMULATION COORDINATE SYSTEM",
             "    AND THE STRUCTURE COORDINATE SYSTEM WILL BE:");
        info(2, "(/4X,A,I2,A,F8.3)", "SPECTRUM NO ", 1, " : ", f(5));
        // The LOASIM card holds one angle, used for the first spectrum; the second angle comes
        // from BISEA.
        info(2, "(/4X,A,I2,A,F8.3)", "SPECTRUM NO ", 2, " : ", m.BISEA(1));
    }

    const int loacon = plus_tenth(f(6));
    const int memcon = plus_tenth(f(7));
    info(2, "(A/A,I2,A,I2)", "    SAVING PARAMETERS FOR LOAD TIMESERIES:", "    LOACON=", loacon, "   MEMCON=", memcon);
    // The value 2 and those from 4 up draw the warning; 0, 1 and 3 do not. The card value stays as
    // read and LOGERR is not set.
    if (memcon >= 2 && memcon != 3) {
        message(4, "(/4X,A,A/18X,A/)", " *** WARNING: Value of MEMCON parameter specified on LOASIM card equals ",
                std::to_string(memcon), "and is meaningless, thus will be ignored.");
    }
    info(1, "(A)", plus_tenth(f(8)) != 0 ? "    WHEELER STRETCHING WILL BE APPLIED."
                                         : "    WHEELER STRETCHING WILL NOT BE APPLIED.");

    if (f(10) > 1.0e-7f) {
        // A blockage factor without current is listed as unused but keeps its value, unlike the
        // reduction factors, which get the mark when they do not apply.
        if (card_int_round(f(4)) < 1) {
            info(5, "(//4X,A/4X,A,G12.6/4X,A)", "GLOBAL CURRENT BLOCKAGE FACTOR IS SPECIFIED", "TO VALUE OF = ", f(10),
                 "BUT WILL NOT BE USED SINCE CURRENT IS NOT REQUESTED");
        } else {
            info(4, "(//4X,A/4X,A,G12.6)", "GLOBAL CURRENT BLOCKAGE FACTOR WILL BE APPLIED", "VALUE SPECIFIED = ", f(10));
        }
    } else {
        set_f(10, -1.0f);
    }
    reduction_factor(11, true, "TO THE HORIZONTAL COMPONENTS OF THE IRREGULAR SEA KINEMATICS");
    // Depends on OPT, so the WAVC settings must be in place before the LOASIM card is checked.
    reduction_factor(12, CONSTRAINED_WAVE_SETTINGS.OPT >= 1,
                     "TO THE HORIZONTAL COMPONENTS OF THE CONSTRAINED WAVE KINEMATICS");
    doppler(LOGERR, measured);
}

// An item of the constrained-wave listing: a 27-character label and its value.
template <class V>
void item(std::string_view fmt, std::string_view label, const V& value) {
    // The formats passed here start with two slashes: two empty lines and the item make the three
    // lines counted.
    info(3, fmt, label, value);
}

// The NewWave time window against the simulation time 0 .. SIMLEN.
void newwave_window(int& LOGERR) {
    const ConstrainedWaveSettingsBlock& c = CONSTRAINED_WAVE_SETTINGS;
    const SeaCardModulesBlock& m = SEA_CARD_MODULES;
    const FrequencySeaParametersBlock& s = FREQUENCY_SEA_PARAMETERS;
    const int code = card_int_round(s.SEASIM(3));
    // For spectrum code 2 a SPECTR(1, 7) below 1e-5 is replaced by 3.3; with other codes the card
    // value is passed on unchanged.
    const float gamma = code == 2 && m.SPECTR(1, 7) < 1.0e-5f ? 3.3f : m.SPECTR(1, 7);
    float T_nw = 0.0f;
    CREST_RATIO_CONVERT(m.SPECTR(1, 3), gamma, code, T_nw);
    // The window reaches (BLEND1 + BLEND2) * T_nw to each side of the peak. With 1.0, 0.5 and T_nw
    // = 10 s, a peak at 100 s gives 85 to 115 s: refused for a simulation of 110 s, accepted for
    // 115 s, because the ends may touch the limits.
    const float half = (c.BLEND1 + c.BLEND2) * T_nw;
    const float start = c.PEAK_TIME - half;
    const float end = c.PEAK_TIME + half;
    const float simlen = s.SEASIM(6);
    constexpr std::string_view LONGER =
        "INCREASE VALUE OF SIMULATION LENGTH OR DECREASE NEWWAVE BLENDING FUNCTION PARAMETERS OR VALUE OF CONSTRAINED "
        "PEAK TIME.";
    // The case with both ends outside has to be tested first; after either single case it could
    // not be reached.
    if (end > simlen && start < 0.0f) {
        error(LOGERR, 3, "(4X,A,F10.5,A,F10.5,A,F10.5,A,F10.5,A/15X,A/)",
              "*** ERROR: CONSTRAINED WAVE : BOTH START AND END OF NEWWAVE TIME DOMAIN = (", start, ",", end,
              ") EXCEED TIME OF TIME SIMULATION = (", 0.0f, ",", simlen, ")   ***", LONGER);
    } else if (end > simlen) {
        error(LOGERR, 3, "(4X,A,F10.5,A,F10.5,A/15X,A/)", "*** ERROR: CONSTRAINED WAVE : END OF NEWWAVE TIME DOMAIN=",
              end, " IS HIGHER THAN END TIME OF TIME SIMULATION", simlen, "   ***", LONGER);
    } else if (start < 0.0f) {
        // A longer simulation cannot help a window that starts before zero, so the advice here
        // leaves it out.
        error(LOGERR, 3, "(4X,A,F10.5,A,F10.5,A/15X,A/)",
              "*** ERROR: CONSTRAINED WAVE : START OF NEWWAVE TIME DOMAIN=", start,
              " IS LOWER THAN START TIME OF TIME SIMULATION", 0.0f, "   ***",
              "INCREASE VALUE OF CONSTRAINED PEAK TIME OR DECREASE NEWWAVE BLENDING FUNCTION PARAMETERS.");
    }
}

// Works in three stages. Combinations that rule the wave out are refused first and end the check;
// then the wave is listed while its time steps, period and window are checked; last come the
// impact switches. Errors after the first stage do not stop the listing, but they keep the case
// count from being set.
void constrained_wave(int& LOGERR) {
    const ConstrainedWaveSettingsBlock& c = CONSTRAINED_WAVE_SETTINGS;
    const ImpactCardsBlock& impt = IMPACT_CARDS;
    const bool impact = impt.NIMPT > 0;
    // Without a constrained wave the impact switches keep their values, and an IMPT card leads to
    // a warning that does not set LOGERR.
    if (c.OPT < 1) {
        // Impact loads need the breaking stream-function wave of a WAVC card.
        if (impact) {
            message(2, "(/A)", "    *** WARNING: IMPT COMMAND IGNORED, IMPACT LOADS NEED A WAVC COMMAND WITH OPT=2 OR 3");
        }
        return;
    }
    if (c.SF_ORDER >= LARGEST_SF_ORDER + 1) {
        std::string order_line, largest_line;
        fio::write_internal(order_line, 60, "(A,I3)", {"WAVC COMMAND: STREAM FUNCTION WAVE THEORY OF ORDER", c.SF_ORDER});
        fio::write_internal(largest_line, 60, "(A,I3)", {"EXCEEDS MAXIMUM VALUE OF ORDER ", LARGEST_SF_ORDER});
        error_lines(LOGERR, {order_line, largest_line});
    }
    const FrequencySeaParametersBlock& s = FREQUENCY_SEA_PARAMETERS;
    // The spectrum code matters only when a sea is simulated; codes 1 and 2 pass.
    if (CARD_COUNTS.SEAS > 0 && plus_tenth(s.SEASIM(3)) >= 3) {
        error_lines(LOGERR, {"Double-peaked spectra are not supported for the constrained wave analysis at the moment.",
                             "Please specify either ISPECT=1 or ISPECT=2 on the SEASIM command."});
    }
    if (SEAIN_FFT_STATE.NSEAIN > 0) {
        error_lines(LOGERR,
                    {"SEAIN command specified together with a WAVC command. This combination is not yet supported.",
                     "With WAVC command specified, irregular sea can only be modeled through the SEASIM command at "
                     "the moment."});
    }
    // The grid path has no constrained-wave set-up: the wave would be dropped without a word.
    if (LOAD_LOGICALS.GRID_SEA_PATH != 0) {
        error_lines(LOGERR, {"CONSTRAINED WAVE (WAVC COMMAND) NOT SUPPORTED FOR TIME SIMULATION USING GRID."});
    }
    // The checks above do not return one by one, so a single run reports all their errors. LOGERR
    // can also arrive set by the LOASIM card or the caller; that too drops the listing and leaves
    // the impact switches untouched.
    if (LOGERR != 0) return;

    info(5, "(///A/1X,A)", " CONSTRAINED WAVE DEFINITION:", std::string(28, '-'));
    item("(//4X,A,I12)", "NUMBER OF CONSTRAINTS     :", c.NUMBER_OF_CONSTRAINTS);
    item("(//4X,A,F12.3)", "CONSTRAINED TIME          :", c.PEAK_TIME);
    item("(//4X,A,F12.3)", "CONSTRAINED HEIGHT        :", c.HEIGHT);

    if (impact && c.OPT >= 2) {
        if (impt.BWHP == 0) {
            // WRITE_LINES is called directly and not through info(), so the muting has to be
            // tested here.
            if (!summary::info_muted()) {
                ADVANCE_LISTING_LINES(5);
                WRITE_LINES(4, {"IMPACT LOADS REQUESTED, WITH AUTOMATIC CALCULATION OF BREAKING WAVE HEIGHT ",
                                "WAVE HEIGHT AS SPECIFIED ON THE WAVC COMMAND WILL BE REPLACED ",
                                "BY WAVE HEIGHT OF BREAKING WAVE RELEVANT TO IMPACT LOADS",
                                "SEE LISTING FOR IMPACT LOADS REGARDING ACTUAL BREAKING-WAVE HEIGHT"});
            }
        }
        // The impact step may not exceed the step of the simulation: DELT when positive, otherwise
        // TIMESTEP. TSTEP = 0.2 fails against DELT = 0.1 but passes with DELT = 0 and TIMESTEP =
        // 0.5; equal steps pass. With TSTEP = 0 none of the three errors can occur.
        const float delt = f(3);
        const float timestep = s.SEASIM(9);
        if (delt > 0.0f && delt < impt.TSTEP) {
            error_lines(LOGERR, {"IMPACT TIME STEP (IMPT COMMAND) SPECIFIED GREATER THAN THE VALUE OF DELT PARAMETER ON "
                                 "LOASIM COMMAND"});
        } else if (delt <= 0.0f && timestep > 0.0f && timestep < impt.TSTEP) {
            error_lines(LOGERR, {"IMPACT TIME STEP (IMPT COMMAND) SPECIFIED GREATER THAN THE VALUE OF TIMESTEP "
                                 "PARAMETER ON SEASIM "});
        } else if (delt <= 0.0f && timestep == 0.0f && impt.TSTEP > 0.0f) {
            error_lines(LOGERR, {"IMPACT LOADS CALCULATION NOT SUPPORTED FOR TIME SIMULATION USING GRID."});
        }
    }

    if (c.NUMBER_OF_CONSTRAINTS == 3) {
        // The period counts as the third constraint, so it is checked and listed only here. A
        // refused value is still listed after its error.
        if (c.PERiod_constrained <= 0.0f) {
            error(LOGERR, 2, "(/4X,A,F10.5,A)",
                  "*** ERROR: CONSTRAINED WAVE : INCORRECT VALUE OF THE CONSTRAINED-WAVE PERIOD=", c.PERiod_constrained,
                  " ***");
        }
        item("(//4X,A,F12.3)", "CONSTRAINED PERIOD        :", c.PERiod_constrained);
    }
    info(4, "(//4X,A,A,F9.3/31X,A,F9.3)", "CONSTRAINED POINT         :", " X=", c.POINT_X, " Y=", c.POINT_Y);
    item("(//4X,A,A12)", "WAS STREAM FUNCTION USED? :", c.STREAM_FUNCTION_USED == 1 ? "YES" : "NO");
    item("(//4X,A,A12)", "WAS NEWWAVE USED?         :", c.NEWWAVE_USED == 1 ? "YES" : "NO");
    item("(//4X,A,I12)", "STREAM FUNCTION ORDER     :", c.SF_ORDER);

    if (c.NEWWAVE_USED == 1) {
        if (c.NEWWAVE_PROFILE == 1) item("(//4X,A,A12)", "PROFILE OF NEWWAVE        :", "EVOLVING");
        if (c.NEWWAVE_PROFILE == 2) item("(//4X,A,A12)", "PROFILE OF NEWWAVE        :", "FROZEN");
        // Only a wave that uses NewWave has a blending window to fit into the simulation time.
        newwave_window(LOGERR);
    }

    if (impact) {
        // OPT = 1 is accepted for a constrained wave alone and becomes an error only together with
        // an IMPT card.
        if (c.OPT != 2 && c.OPT != 3) {
            error_lines(LOGERR, {"IMPACT LOADS CURRENTLY NOT AVAILABLE WITH VALUE OF OPT PARAMETER EQUAL 1",
                                 "SPECIFIED ON THE WAVC COMMAND."});
        } else {
            // Set whatever LOGERR holds: after a refused impact time step this flag is on while
            // the case count below stays unset.
            IMPACT_SWITCHES.IMPACT_FLAG = -1;
            info(3, "(//4X,A)", "IMPACT LOADS DUE TO BREAKING WAVE INCLUDED FOR STREAM FUNCTION WAVE.");
            if (impt.TSTEP > 0.0f) {
                info(2, "(4X,A/4X,A,G12.6)", "ADAPTIVE TIME STEPPING AROUND IMPACT ZONE: ENABLED",
                     "VALUE OF TIME STEP USED = ", impt.TSTEP);
            } else {
                info(2, "(4X,A/4X,A)", "ADAPTIVE TIME STEPPING AROUND IMPACT ZONE: DISABLED",
                     "TUVEL WILL USE VALUE OF TIME STEP AS DEFINED ON THE LOASIM COMMAND.");
            }
        }
    }
    // Every constrained wave that passes its checks is set up by the time simulation as one case,
    // with or without impact loads.
    if (LOGERR == 0) IMPACT_SWITCHES.NUMBER_OF_IMPACT_CASES = 1;
}

}  // namespace

// The LOASIM card goes first because constrained_wave stops on the errors it leaves in LOGERR. The
// early returns for an absent or ignored LOASIM card do not skip the constrained wave.
void load_simulation(int& LOGERR) {
    load_simulation_card(LOGERR);
    constrained_wave(LOGERR);
}

}  // namespace tuvel::load_check
