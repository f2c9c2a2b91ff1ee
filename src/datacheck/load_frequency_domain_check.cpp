// The load data check's last sections: the frequency-domain sea states with the linearisation
// method and the frequency table, the large vertical cylinder of the TANK card, and the wind
// profiles. They set LINMET, complete the FRQ frequency table and bound the cylinder's Bessel
// expansion order.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "datacheck/data_check_summaries.hpp"
#include "datacheck/load_data_check.hpp"
#include "datacheck/summary_listing.hpp"
#include "state/deck/card_counts.hpp"
#include "runtime/card_values.hpp"
#include "state/deck/current_profile_table.hpp"
#include "state/deck/load_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/sea_card_modules.hpp"
#include "state/deck/unit_factors.hpp"
#include "platform/table.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel::load_check {

namespace {

using summary::error;
using summary::info;
using summary::message;
using summary::reserve;

// Frequencies the FRQ table holds after NOMG, OMEGA_MIN and OMEGA_MAX (as many AMP ordinates).
constexpr int FREQUENCIES = FRQ_ROOM - 3;
// One row limit serves both tables below: rows is held to FREQUENCIES and then also indexes AMP,
// so an AMP table with less room would be read past its end.
static_assert(FREQUENCIES == AMP_ROOM);

int nearest(float v) { return card_int_round(v); }

// Period k lies behind the three leading values, so frequency(1) is FRQ(4). It returns a reference
// because the range expansion writes through it; k must stay within 1 to FREQUENCIES.
float& frequency(int k) { return FREQUENCY_SEA_PARAMETERS.FRQ(k + 3); }

// The spectrum of SPECTR card 1 for the statistical linearisation.
void linearisation_spectrum(int& LOGERR) {
    const auto P = [](long j) { return SEA_CARD_MODULES.SPECTR(1, j); };
    // Only 1 and 2 are accepted; any other type sets the error flag and lists no parameters.
    const int ispect = card_int_plus_tenth(P(8));
    if (ispect == 1) {
        info(2, "(A/A,F12.3,A,F6.2)", "    WAVE SPECTRUM TYPE:   PIERSON-MOSKOWITZ WITH PARAMETERS:", "    HS=", P(2),
             "   TZ=", P(3));
    } else if (ispect == 2) {
        // Blank JONSWAP shape values are listed as their defaults; the stored values stay.
        const auto shown = [](float v, float d) { return v < 1.0e-6f ? d : v; };
        // A GAMMA of 0 is listed as 3.3, and a SIGMAA of 0.08 as itself. The test also replaces
        // negative values, but only in the listing.
        info(2, "(A/A,F12.3,A,F6.2,A,F6.4,A,F6.4,A,F6.4)", "    WAVE SPECTRUM TYPE:   JONSWAP WITH PARAMETERS:",
             "    HS=", P(2), "  TZ=", P(3), "   SIGMAA=", shown(P(4), 0.07f), "   SIGMAB=", shown(P(5), 0.09f),
             "   GAMMA=", shown(P(7), 3.3f));
    } else {
        error(LOGERR, 2, "(A/A,I3)", "    *** ERROR: THE VALUE OF ISPECT SHOULD BE EQUAL",
              "               TO 1 OR 2,BUT IS NOW ", ispect);
    }
}

// Lists the headings, settles the linearisation method, completes the period table in FRQ and then
// checks it. The steps depend on each other: the method decides which cards are required and
// whether wave heights are listed, and the table must be filled before its positive entries are
// counted.
void frequency_sea_states(int& LOGERR) {
    FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    const int cards = summary::rows_within("SEAFRQ", CARD_COUNTS.SEAF, static_cast<int>(f.SEAFRQ.rows()), LOGERR);
    reserve(100);
    info(3, "(A/1X,A/)", " FREQUENCY DOMAIN SEASTATES DEFINITION:", std::string(38, '-'));
    info(5, "(A//A/A/)", "    LOAD TRANSFER FUNCTIONS WILL BE CALCULATED FOR THE FOLLOWING SEASTATES (HEADINGS):",
         "    SEASTATE    WAVE     CURRENT TABLE", "     NUMBER    HEADING        NO.");
    for (int i = 1; i <= cards; ++i) {
        info(1, "(6X,I3,5X,F6.1,8X,I3)", i, f.SEAFRQ(i, 3), card_int_plus_tenth(f.SEAFRQ(i, 2)));
    }
    // A second pass over the cards puts the errors about missing current tables after the complete
    // list instead of between its rows. Table number 0 means no current and is not looked up.
    for (int i = 1; i <= cards; ++i) {
        const int table = card_int_plus_tenth(f.SEAFRQ(i, 2));
        if (table == 0) continue;
        if (!current_table_exists(table)) {
            error(LOGERR, 2, "(/A,I3,A)", "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO. ", table,
                  " *** ");
        }
    }

    // The method comes from the first SEAFRQ card alone; values in that column of later cards are
    // not read. It is stored in RUN_CONTROL before it is checked, so a meaningless value is stored
    // too, together with the error flag.
    const int linmet = card_int_plus_tenth(f.SEAFRQ(1, 1));
    RUN_CONTROL.LINMET = linmet;
    const bool spectra = SEA_CARD_MODULES.NSPECTR > 0;
    // Each method needs one card type and ignores the other: method 1 requires SPECTR and warns
    // about AMP, method 2 requires AMP and warns about SPECTR. A missing card is an error, a
    // superfluous one only a warning.
    if (linmet == 1) {
        if (spectra) {
            linearisation_spectrum(LOGERR);
        } else {
            error(LOGERR, 2, "(A/A,I3)", "    *** ERROR: CARD TYPE SPECTR MUST BE USED WHEN",
                  "               YOU HAVE CHOSEN LINMET=", linmet);
        }
        if (CARD_COUNTS.AMP > 0) {
            message(2, "(A/A)", "    *** WARNING: INFORMATION ON CARD TYPE AMP IS NOT",
                    "                 USED FOR STATISTICAL LINEREAZATION");
        }
    } else if (linmet == 2) {
        if (spectra) {
            message(3, "(A/A/A)", "    *** WARNING: INFORMATION ON CARD TYPE SPECTR IS",
                    "                 NOT USED FOR LINEARIZATION W.R.T.", "                 WAVE HEIGHTS");
        }
        if (CARD_COUNTS.AMP < 1) {
            error(LOGERR, 1, "(A)",
                  "    *** ERROR: CARD TYPE AMP MUST BE SPECIFIED WHEN LINEARIZATION W.R.T. WAVEHEIGHTS ***");
        }
    } else {
        error(LOGERR, 1, "(A,I2,A)", "    *** ERROR: THE VALUE OF LINMET IS MEANINGLESS  LINMET=", linmet, " ***");
    }
    if (CARD_COUNTS.FRQ < 1) {
        error(LOGERR, 1, "(A)",
              "    *** ERROR: CARD TYPE FRQ MUST BE SPECIFIED WHEN FREQUENCY DOMAIN LOAD CALCULATIONS ***");
    }

    // The frequency table: equidistant over the given range, or as listed on the FRQ cards. The
    // frequency-domain sea input also takes a range of periods given from the longest to the
    // shortest, so a range in either order counts as given.
    const int nomg = card_int_plus_tenth(f.FRQ(1));
    // From here on rows is the count that may be indexed, while nomg keeps what the user asked for
    // and is used for the step and the final comparison.
    const int rows = summary::rows_within("FRQ", nomg, FREQUENCIES, LOGERR);
    // With method 2 every period also needs a wave height, so an excessive count is reported for
    // AMP as well. The result is dropped because rows already fits both tables.
    if (linmet == 2 && nomg > FREQUENCIES) summary::rows_within("AMP", nomg, FREQUENCIES, LOGERR);
    const float lo = f.FRQ(2);
    const float hi = f.FRQ(3);
    // Ends that differ by no more than 1.0e-6, such as two blanks, mean that no range was given,
    // and the periods listed on the cards stay as they are. The step comes from nomg: 5 periods
    // from 4 to 12 give a step of 2 and the values 4, 6, 8, 10 and 12; from 12 to 4 the step is
    // -2.
    if (nomg >= 1 && std::fabs(hi - lo) > 1.0e-6f) {
        // A single frequency is the lower end of the range.
        const float step = nomg > 1 ? (hi - lo) / static_cast<float>(nomg - 1) : 0.0f;
        // Each value is worked out from the lower end rather than by adding to the one before, so
        // rounding errors do not build up along the table. Values read from the cards into these
        // places are overwritten.
        for (int k = 1; k <= rows; ++k) frequency(k) = lo + static_cast<float>(k - 1) * step;
    }

    // The requested count is used for the room, with a negative one taken as 0.
    reserve(std::max(nomg, 0) + 8);
    info(0, "(/A)", "    TRANSFER FUNCTIONS WILL BE CALCULATED FOR THE FOLLOWING WAVE PERIODS:");
    if (linmet == 1) {
        info(0, "(/A/)", "    PERIOD NO.       PERIOD");
        for (int k = 1; k <= rows; ++k) info(0, "(8X,I4,5X,F12.3)", k, frequency(k));
    } else if (linmet == 2) {
        info(0, "(/A/)", "    PERIOD NO.       PERIOD       WAVE HEIGHT");
        for (int k = 1; k <= rows; ++k) info(0, "(8X,I4,5X,F12.3,3X,F12.3)", k, frequency(k), f.AMP(k));
    }
    // Zero and negative entries count as not given. With NOMG 6 and four positive periods, 4 is
    // below 6 and the input is in conflict. A count above the table's room fails here as well,
    // because no more than rows entries are looked at.
    int positive = 0;
    for (int k = 1; k <= rows; ++k) positive += frequency(k) > 0.0f ? 1 : 0;
    if (positive < nomg) {
        error(LOGERR, 2, "(A/A,I4,A,I4,A)", "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
              "    *** ERROR: THE USER DEFINED FREQUENCY No. ", nomg, " IS LARGER THAN THE INPUT FREQUENCY No.",
              positive, ".*** ");
    }
    if (linmet == 1) {
        info(2, "(/A)", "    STATISTICAL LINEARIZATION WILL BE USED TO LINEARIZE THE DRAGFORCES.");
    } else if (linmet == 2) {
        info(3, "(/A/A)", "    THE DRAGFORCES WILL BE LINEARIZED W.R.T. TO THE",
             "    CHARACTERISTIC WAVE HEIGHTS GIVEN IN THE TABLE ABOVE.");
    }
    // Deterministic, SEAS and simulated sea states each exclude frequency-domain ones in the same
    // run. This is checked last, so the listing above is complete even when the combination is
    // refused.
    if (WAVE_LIST_COUNTERS.NSEA > 0 || CARD_COUNTS.SEAS > 0 || SEA_CARD_MODULES.NLOASIM > 0) {
        error(LOGERR, 3, "(/A/A)", "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
              "               ONLY ONE TYPE OF SEASTATE SPECIFICATIONS MAY BE GIVEN IN ONE EXECUTION ***");
    }
}

// Bounds the expansion order, lists the TANK values and checks that the run's waves are of a kind
// the cylinder can be used with.
void large_cylinder(int& LOGERR) {
    TankParametersBlock& t = TANK_PARAMETERS;
    // Writes the bounded order back to the block, not just to the listing. A blank 0 becomes 20
    // and 75 becomes 50, while values from 2 to 50 pass unchanged.
    if (t.MAXQ < 2) t.MAXQ = 20;
    if (t.MAXQ > 50) t.MAXQ = 50;
    reserve(-14);
    summary::block_heading(" PARAMETERS FOR CYLINDRICAL TANK:", 32);
    info(4, "(4X,A,F10.3/4X,A,F10.3/4X,A,F10.3/)", "TANK CENTRE LOCATION        X       = ", t.X,
         "                            Y       = ", t.Y, "TANK DIAMETER               DIAM    = ", t.DIAM);
    info(8, "(4X,A,I10//4X,A,I10,A//4X,A,I10,A//4X,A,I10,A/)", "DEBUG PRINT SWITCH          PRSW    = ", t.PRSW,
         "BESSEL FUNCTION EXPANSION   MAXQ    = ", t.MAXQ, " ( SHOULD BE IN ORDER 10 TO 50, DEFAULT = 20 )",
         "WAVE OPTION                 WAVOPT  = ", t.WAVOPT, " ( = 2 ONLY IF SCATTERING IS NOT INCLUDED )",
         "CURRENT OPTION              CUROPT  = ", t.CUROPT, " ( = 2 ONLY IF MODIFIED FLOW IS NOT INCLUDED )");
    // Only load type 1 has its sea states examined, where theory codes 1 and 9 pass; any other
    // load type is an error by itself. With no sea states the loop does not run and gives no
    // message.
    if (RUN_CONTROL.LOADFS == 1) {
        const int n = std::clamp(WAVE_LIST_COUNTERS.NSEA, 0, MAX_SEA_STATES);
        constexpr int THEORY = 19;
        for (int i = 1; i <= n; ++i) {
            const int code = nearest(WAVE_INPUT_LIST.COL.R4(i, THEORY));
            if (code != 1 && code != 9) {
                error(LOGERR, 2, "(A/A)", "    *** ERROR:   TANK MAY ONLY BE SPECIFIED WITH",
                      "                 AIRY WAVE OR CALM SEA (DETERMINISTIC WAVE)");
                // One message is enough for the whole list, however many sea states have another
                // theory.
                break;
            }
        }
    } else {
        error(LOGERR, 2, "(A/A)", "    *** ERROR:   TANK MAY ONLY BE SPECIFIED WITH",
              "                 DETERMINISTIC WAVE (AIRY WAVE OR CALM SEA)");
    }
}

// WIND columns in card order.
enum WindValue { INDEX = 1, VELOCITY, ANGLE, GUST, LEVEL, EXPONENT, RATIO, FORMULA, METHOD };

// Checks and lists the WIND cards one at a time, with a card's errors written above its row.
// Errors do not stop the loop, so all cards are checked in one run.
void wind_profiles(int& LOGERR) {
    // Both lists are indexed directly by the card values, NAMES by formula 0 to 4 and METHODS by
    // method 0 or 1. Their order is therefore fixed, and a new entry also needs the range tests
    // below widened.
    static const FText<11> NAMES[] = {"GENERAL", "NORSOK", "API21", "API21-ENG", "ABS"};
    static const FText<20> METHODS[] = {"Velocity Component", "Projected Pressure"};
    const auto& w = WIND_TABLE.WIND;
    // With deterministic sea states their section has already reported a count over the table.
    const int room = static_cast<int>(w.rows());
    const int cards = WAVE_LIST_COUNTERS.NSEA > 0 ? std::clamp(CARD_COUNTS.WIND, 0, room)
                                                   : summary::rows_within("WIND", CARD_COUNTS.WIND, room, LOGERR);
    reserve(-10);
    summary::block_heading(" WIND SPECIFICATION:", 20);
    info(4, "(A/A/A/)",
         "      WIND     MEAN      WIND      GUST      MEAN     HEIGHT     MEAN        WIND             FORCE",
         "    PROFILE    WIND     ANGLE     FACTOR   VELOCITY  EXPONENT   PERIOD       PROFILE          CALCULATION",
         "     INDEX   VELOCITY                       LEVEL               RATIO        FORMULA          METHOD");
    bool ten_metres = false;
    for (int i = 1; i <= cards; ++i) {
        const int index = nearest(w(i, INDEX));
        const int formula = nearest(w(i, FORMULA));
        const int method = nearest(w(i, METHOD));
        ten_metres = ten_metres || formula == 2 || formula == 3;
        // Each formula is checked only for the value it depends on: the height exponent for 0, the
        // mean period ratio for 1 to 3 and the gust factor for 4.
        if (formula == 0) {
            if (w(i, EXPONENT) < 1.0e-6f) error(LOGERR, 2, "(/A)", "    *** ERROR: HEIGHT EXPONENT MUST BE GREATER THAN 0.0");
        } else if (formula >= 1 && formula <= 3) {
            if (w(i, RATIO) < 1.0e-6f) {
                error(LOGERR, 2, "(/A)", "    *** ERROR: MEAN PERIOD RATIO MUST BE GREATER THAN 0.0 *** ");
            }
        } else if (formula == 4) {
            // The comparison is exact, which works because 1.0 has an exact float value; a blank
            // gust factor of 0 is refused. The V is set by 38X to fall in column 39, inside the
            // gust column (32 to 40) of the row that follows, so both formats must change
            // together.
            if (w(i, GUST) != 1.0f) {
                error(LOGERR, 2, "(//A,A/38X,A)", "    *** ERROR:   Gust factor must be equal to 1 for",
                      " ABS-based wind profile", "V");
            }
        } else {
            error(LOGERR, 2, "(/A,I3,A)", "    *** ERROR: WRONG WIND PROFILE FORMULA INDEX", formula, " *** ");
        }
        // Starts with a fallback text, so that a wrong method can still be listed without reading
        // outside METHODS.
        FText<20> method_text = "(unknown)";
        if (method == 0 || method == 1) {
            method_text = METHODS[method];
        } else {
            // 94X puts the V in column 95, the last column of the method number in both row
            // formats below. Changing a width there means moving this marker too.
            error(LOGERR, 5, "(//A,A/94X,A/)", "    *** ERROR:   Force-calculation-method index must be set",
                  " to 0(blank), or 1 ----------------.", "V");
        }
        if (w(i, LEVEL) < 1.0e-6f) {
            error(LOGERR, 2, "(/A)", "    *** ERROR: MEAN WIND VELOCITY LEVEL MUST BE GREATER THAN 0.0 *** ");
        }
        // Looks only at later cards, so each pair is reported once: three cards with the same
        // index give three messages, two at the first card and one at the second.
        for (int j = i + 1; j <= cards; ++j) {
            if (nearest(w(j, INDEX)) == index) {
                error(LOGERR, 2, "(/A,I3,A)", "    *** ERROR: WIND INDEX NO. ", index,
                      " SPECIFIED ON MULTIPLE WIND CARDS. *** ");
            }
        }
        // Both formats keep the same column positions and show dashes for what the formula does
        // not use: the period ratio for 0 and 4, the gust factor and height exponent for 1 to 3.
        // An unknown formula gets its error but no row, which also keeps NAMES within bounds.
        if (formula == 0 || formula == 4) {
            info(1, "(1X,I7,2X,5(1X,F9.3),1X,A,1X,I7,2X,A11,2X,I2,2X,A20)", index, w(i, VELOCITY), w(i, ANGLE),
                 w(i, GUST), w(i, LEVEL), w(i, EXPONENT), "    -----", formula, NAMES[formula], method, method_text);
        } else if (formula >= 1 && formula <= 3) {
            info(1, "(1X,I7,2X,2(1X,F9.3),1X,A,1X,F9.3,1X,A,1X,E9.3,1X,I7,2X,A11,2X,I2,2X,A20)", index,
                 w(i, VELOCITY), w(i, ANGLE), "    -----", w(i, LEVEL), "    -----", w(i, RATIO), formula,
                 NAMES[formula], method, method_text);
        }
    }
    // The flag is set by the deterministic sea states' section, which therefore has to run first.
    if (WIND_IN_USE == 1) {
        const PhysicalConstantsBlock& p = PHYSICAL_CONSTANTS;
        // Zero air properties are an error only when the user has defined the constants; otherwise
        // they are not examined here.
        if (p.USER_DEFINED != 0 && (p.VISCA == 0.0 || p.RHOA == 0.0)) {
            error(LOGERR, 2, "(/A)", "    *** ERROR: AIR KINEMATIC VISCOSITY AND/OR AIR SPECIFIC MASS NOT SPECIFIED");
        }
        // Missing CDWN cards are no error: the note only says which drag function will apply.
        if (MEMBER_CARD_COUNTS.CDWN < 1) {
            info(3, "(/A/A)", "    AIR DRAG COEFFICIENTS HAVE NOT BEEN SPECIFIED AS FUNCTION OF REYNOLDS NUMBER.",
                 "    THE DEFAULT FUNCTION WILL BEE USED IF THE COEFFICIENTS NOT ARE SPECIFIED BY THE CDWN COMMAND");
        }
    }
    // The deterministic sea states' section set the level of formulas 2 and 3 to 10 m.
    if (ten_metres && WAVE_LIST_COUNTERS.NSEA > 0) {
        info(6, "(///A/15X,A/)", "    *** INFO : ALL WIND PROFILES SPECIFIED WITH WIND PROFILE FORMULA EQUAL 2 OR 3",
             "WILL USE A MEAN WIND VELOCITY LEVEL OF 10m IRRESPECTIVE OF USER INPUT");
    }
}

}  // namespace

// Each part depends on its own input, so a run with only WIND cards lists the wind profiles alone.
// Must be called after deterministic_sea_states, whose results the wind part uses.
void frequency_domain(int& LOGERR) {
    if (CARD_COUNTS.SEAF > 0) frequency_sea_states(LOGERR);
    if (TANK_PARAMETERS.ACTIVE != 0) large_cylinder(LOGERR);
    if (CARD_COUNTS.WIND > 0) wind_profiles(LOGERR);
}

}  // namespace tuvel::load_check
