// The load data check's sections on the NewWave parameters and the deterministic sea states, with
// the values they complete: the NewWave GAMMA of a Pierson-Moskowitz spectrum, the current
// stretching of the Airy sea states, the wind-in-use flag and the wind velocity level.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "datacheck/data_check_summaries.hpp"
#include "datacheck/load_data_check.hpp"
#include "datacheck/summary_listing.hpp"
#include "state/deck/card_counts.hpp"
#include "runtime/card_values.hpp"
#include "state/deck/current_profile_table.hpp"
#include "state/run/depth_membership.hpp"
#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/deck/load_cards.hpp"
#include "runtime/unit_conversions.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/sea/seain_fft_state.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel::load_check {

namespace {

using summary::error;
using summary::info;
using summary::message;
using summary::RepeatedHeader;
using summary::reserve;
using summary::table_row;

// Checks and lists the NewWave card values and the rows of WAVE_INPUT_LIST, with LOGERR carrying
// the error state back to the caller. An error does not stop the work: the bad value is still
// listed and the later checks still run. deterministic_sea_states bounds the row counts first and
// hands them to the helpers, which walk the tables by those counts without checking them again.
// wave_table has to run before current_and_wind_table, because it sets the stretching column that
// the second table prints.
int nearest(float v) { return card_int_round(v); }

// NEWW values in card order.
enum NewwaveValue {
    // The enumerators are positions in NEWWAVE and count on from 1, so OFFSET is 11. Inserting or
    // moving a name shifts every value after it to another card position.
    SPECTR = 1, FREEZ, GAMMA, DS_A, DELTA, SALPHA, US, THETA, ADDEP, ADPRI, OFFSET,
};

// One line of the NewWave parameters: an error or warning line when its text says so.
template <class... A>
void parameter_line(bool flagged, std::string_view fmt, const A&... a) {
    // Both branches pass 1 as the line count, so the format given must write a single line. The
    // caller derives the flag from the text it has already chosen.
    if (flagged) {
        message(1, fmt, a...);
    } else {
        info(1, fmt, a...);
    }
}

// Position 1 of OMEG and of DENS holds a count and the values follow it. The two counts are
// compared, and the pairs are then listed by the frequency count, even after a mismatch.
void user_spectrum(int& LOGERR) {
    const NewwaveCardBlock& nw = NEWWAVE_CARD;
    const int nomg = card_int_trunc(nw.OMEG(1));
    const int ordinates = card_int_trunc(nw.DENS(1));
    // Room for the whole table is taken here, which is why the heading and the rows below pass a
    // line count of 0. A negative count is taken as 0 rows.
    reserve(std::max(nomg, 0) + 10);
    info(0, "(//A///A,10X,A,I2/)", "    WAVE SPECTRUM TYPE:   USER SPECIFIED SPECTRUM DEFINED AS FOLLOWS:",
         "    OMEGA    SPECTRUM ORDINATE", "NOMG=", nomg);
    // Counts of 12 frequencies and 10 ordinates give the error with the number 10. Two zero counts
    // are equal but still an error, because both lists must be present.
    if (nomg == 0 || ordinates == 0 || nomg != ordinates) {
        error(LOGERR, 1, "(A,I2,A)", "    *** ERROR:   NUMBER OF SPECTRUM ORDINATES =", ordinates,
              "                 IS DIFFERENT FROM NOMG OR MISSING");
    }
    // The values follow the count in positions 2 to NEWWAVE_LIST_ROOM.
    int rows = std::max(nomg, 0);
    // The rows read position k + 1, so a larger count would run past the end of both lists. The
    // listing is cut to the room there is, and LOGERR is set here because the limit message does
    // not receive it.
    if (nomg > NEWWAVE_LIST_VALUES) {
        ADVANCE_LISTING_LINES(1);
        runtime::write_limit_error("OMEG", NEWWAVE_LIST_VALUES, nomg);
        LOGERR = -1;
        rows = NEWWAVE_LIST_VALUES;
    }
    for (int k = 1; k <= rows; ++k) info(0, "(3X,F7.3,6X,G10.4)", nw.OMEG(k + 1), nw.DENS(k + 1));
}

// WAVE_INPUT_LIST columns read or set here.
enum SeaColumn {
    // A column must be read through the accessor that fits its content. BLOCKAGE, KINEMATICS,
    // HEADING, INCREMENT, INITIAL, PERIOD, HEIGHT and THEORY go through R4, the other columns
    // through I.
    DEPTH_ID = 2, WIND_METHOD = 3, WIND_INDEX = 4, DESIGN = 5, BUOYANCY = 6, STRETCHING = 7, BLOCKAGE = 8,
    KINEMATICS = 9, NUMBER = 10, HEADING = 11, NSTEPS = 12, INCREMENT = 13, INITIAL = 14, KIND = 15, PERIOD = 16,
    HEIGHT = 17, CURRENT = 18, THEORY = 19,
};

// The order is written as hundredths of the theory value, so the card can express more than this
// limit: 6.25 asks for order 25 and is refused.
constexpr int MAX_STREAM_ORDER = 24;

// The stepping text of a sea state, six characters.
std::string_view stepping_text(int kind) {
    // Each text fills the A6 field of the wave table exactly. An unknown kind shows as question
    // marks and raises no error.
    switch (kind) {
        case 1: return "PHASE ";
        case 2: return "TIME  ";
        case 3: return "CREST ";
        default: return "??????";
    }
}

// The theory name of a theory code other than 6 (the stream function names its order).
std::string_view theory_name(int code, int airy_variant) {
    // Each name is nine characters long to fill the A9 field. airy_variant matters for code 1
    // only, so callers with another code may pass 0.
    switch (code) {
        case 1:
            switch (airy_variant) {
                case 1: return "AIRY CONS";
                case 2: return "AIRY EXPO";
                case 3: return "AIRY STRE";
                default: return "AIRY ????";
            }
        case 5: return "STOKES  5";
        case 7: return "CNOIDAL  ";
        case 8: return "NEWWAVE  ";
        case 9: return "CALM SEA ";
        default: return "???????? ";
    }
}

// An unknown flag gives an empty view, which sea_state_notes takes as the sign to write no line.
// Flags 1, 3 and 5 are the ones whose loads leave out buoyancy, the same set that wind_checks
// accepts for wind method 1.
std::string_view buoyancy_text(int flag) {
    switch (flag) {
        case 0: return "   ( LOADS ARE CALCULATED FOR WAVE, CURRENT, WIND , BUOYANCY AND WEIGHT OF MARINE GROWTH )";
        case 1: return "   ( LOADS ARE CALCULATED FOR WAVE, CURRENT, WIND AND WEIGHT OF MARINE GROWTH ) ";
        case 2: return "   ( LOADS ARE CALCULATED FOR BUOYANCY AND WEIGHT OF MARINE GROWTH )";
        case 3: return "   ( LOADS ARE CALCULATED FOR DRY WEIGHT OF MARINE GROWTH ONLY)";
        case 4: return "   ( LOADS ARE CALCULATED FOR WAVE, CURRENT, WIND , AND BUOYANCY )";
        case 5: return "   ( LOADS ARE CALCULATED FOR WAVE, CURRENT, AND WIND ONLY)";
        case 6: return "   ( LOADS ARE CALCULATED FOR BUOYANCY ONLY ) ";
        default: return {};
    }
}

// The 9 must follow the format: one blank line, the title, two blanks, four heading lines and a
// closing blank. A change to the format needs the same change to the count.
void wave_table_header() {
    info(9, "(/A///A/A/A/A/)", "    THE FOLLOWING SEASTATES WILL BE ANALYSED: ",
         "      SEA-     WAVE       WAVE       WAVE      PHASE   INITIAL      PHASE/TIME    NUMBER    WAVE        WAVE        WAVE   DESIGN  ",
         "      STATE   THEORY     HEIGHT     PERIOD     /TIME   PHASE/TIME   INCREMENTS   OF STEPS  HEADING     KINEMATICS   BUOY   LOADS   ",
         "      NO.                                                                                               FACTOR      FLAG           ",
         "      -----  --------    ---------  ---------  ------  -----------  -----------  --------- ----------  -----------  -----  -------  ");
}

// The wave table: one row per sea state, with the theory checks; sets the current stretching of
// the Airy sea states.
void wave_table(int n, int& LOGERR) {
    auto& w = WAVE_INPUT_LIST.COL;
    reserve(-8);
    wave_table_header();
    RepeatedHeader repeated;
    // The heading has just been written directly, so this is recorded before the first row.
    // table_row receives the heading as a callback for repeating it.
    repeated.written();
    for (int i = 1; i <= n; ++i) {
        const float theory = w.R4(i, THEORY);
        // The theory value packs a code in its whole part and a variant or order in its fraction.
        // The code is rounded while whole_part is truncated, so the two agree only while the
        // fraction stays below one half: 6.24 gives 6 for both.
        const int code = nearest(theory);
        const float whole_part = static_cast<float>(card_int_trunc(theory));
        const int number = std::abs(w.I(i, NUMBER));
        const int nstep = w.I(i, NSTEPS);
        int variant = 0;
        int order = 0;
        if (code == 1) {
            // A theory value of 1.3 gives 10 * 0.3, which rounds to variant 3. Rounding is needed
            // because single precision does not hold 0.3 exactly.
            variant = nearest(10.0f * (theory - whole_part));
            // Variant 3 stores 0 and every other Airy variant, an unknown one included, stores -1.
            // Rows of other theories keep the value they came with.
            w.I(i, STRETCHING) = variant == 3 ? 0 : -1;
        } else if (code == 6) {
            // A value without an order, such as 6.0, gets order 8. A value of 6.12 gives 100 *
            // 0.12, which rounds to order 12.
            order = theory < 6.01f ? 8 : nearest(100.0f * (theory - whole_part));
            if (order > MAX_STREAM_ORDER) {
                error(LOGERR, 2, "(/A,I4,A,I4,A)", "    *** ERROR: STREAM FUNCTION WAVE THEORY OF ORDER", order,
                      " EXCEEDS MAXIMUM VALUE OF ORDER", MAX_STREAM_ORDER, " ***");
            }
        }
        // Only a calm sea, code 9, may have zero steps, since it has no wave to step through.
        if (nstep == 0 && code != 9) error(LOGERR, 2, "(/A)", "    *** ERROR: NSTEP CAN NOT BE ZERO ***");
        const auto header = [] { wave_table_header(); };
        const float heading = w.R4(i, HEADING);
        const int buoyancy = w.I(i, BUOYANCY), design = w.I(i, DESIGN);
        // Codes from 9 upwards get a row with dashes in place of the wave values, so height,
        // period and stepping are not read for them. A code above 9 shows question marks as its
        // name.
        if (code >= 9) {
            table_row(repeated, header, "(5X,I4,4X,A9,A,G10.4,1X,A,I3,3X,A,I5,3X,A)", number, theory_name(code, 0),
                      "   ---------  --------   ------  -----------  -----------  ---------", heading, "  ----------- ",
                      buoyancy, " ", design, " ");
            continue;
        }
        const std::string_view steps = stepping_text(w.I(i, KIND));
        const float height = w.R4(i, HEIGHT), period = w.R4(i, PERIOD);
        const float initial = w.R4(i, INITIAL), increment = w.R4(i, INCREMENT), factor = w.R4(i, KINEMATICS);
        // The count is converted to a real because the F7.0 field of the row prints real values.
        const float nsteps = static_cast<float>(nstep);
        // The stream function row splits the theory column into A6 and I3, together as wide as the
        // A9 of the other rows. The columns after it therefore stay in line.
        if (code == 6) {
            table_row(repeated, header,
                      "(5X,I4,4X,A6,I3,2X,G10.4,1X,G10.4,2X,A6,1X,G10.4,3X,G10.4,3X,F7.0,3X,G10.4,2X,G10.4,3X,I3,4X,I5,4X)",
                      number, "STREAM", order, height, period, steps, initial, increment, nsteps, heading, factor,
                      buoyancy, design);
        } else {
            table_row(repeated, header,
                      "(5X,I4,4X,A9,2X,G10.4,1X,G10.4,2X,A6,1X,G10.4,3X,G10.4,3X,F7.0,3X,G10.4,2X,G10.4,3X,I3,4X,I5,4X)",
                      number, theory_name(code, variant), height, period, steps, initial, increment, nsteps, heading,
                      factor, buoyancy, design);
        }
    }
}

// The depth field of the current and wind table: the depth whose identifier the sea state names,
// or blanks when no depth has it.
std::string depth_field(int identifier, int depths) {
    // The first matching depth wins when an identifier occurs twice. Both results are ten
    // characters wide, as the A10 field of the table expects.
    for (int k = 1; k <= depths; ++k) {
        if (DPTH.IDPTN(k) != identifier) continue;
        std::string text;
        fio::write_internal(text, 10, "(G10.4)", {DPTH.DEPTH(k)});
        return text;
    }
    return std::string(10, ' ');
}

// Lists the current and wind columns of each sea state, including the stretching that wave_table
// has just set. The water depth column appears only when IDENTIFIER_FLAG is 1.
void current_and_wind_table(int n) {
    const auto& w = WAVE_INPUT_LIST.COL;
    const bool identifiers = DPTH.IDENTIFIER_FLAG == 1;
    // The card count is clamped to the size of the depth table, so the search in depth_field stays
    // inside it. A negative count becomes 0 and gives blank depths.
    const int depths = std::clamp(CARD_COUNTS.DPTH, 0, MAX_DEPTHS);
    // The extra heading pieces are empty strings when there is no depth column, so one format and
    // one line count of 7 serve both layouts.
    const auto header = [identifiers] {
        const std::string_view more1 = identifiers ? "     WATER" : "";
        const std::string_view more2 = identifiers ? "     DEPTH" : "";
        const std::string_view more4 = identifiers ? "  ---------" : "";
        info(7, "(//A,A/A,A/A/A,A/)", "      SEA-    CURRENT  CURRENT      CURRENT    WIND    WIND LOAD", more1,
             "      STATE   TAB.NO   BLOCKAGE     STRETCH    INDEX   CALC.METH", more2, "      NO.",
             "      -----   -------  -----------  ---------  ------  ---------", more4);
    };
    reserve(-7);
    header();
    RepeatedHeader repeated;
    repeated.written();
    for (int i = 1; i <= n; ++i) {
        const int number = std::abs(w.I(i, NUMBER));
        if (identifiers) {
            table_row(repeated, header, "(5X,I4,5X,I4,4X,G10.4,4X,I5,5X,I5,4X,I5,8X,A10)", number, w.I(i, CURRENT),
                      w.R4(i, BLOCKAGE), w.I(i, STRETCHING), w.I(i, WIND_INDEX), w.I(i, WIND_METHOD),
                      depth_field(w.I(i, DEPTH_ID), depths));
        } else {
            table_row(repeated, header, "(5X,I4,5X,I4,4X,G10.4,4X,I5,5X,I5,4X,I5)", number, w.I(i, CURRENT),
                      w.R4(i, BLOCKAGE), w.I(i, STRETCHING), w.I(i, WIND_INDEX), w.I(i, WIND_METHOD));
        }
    }
}

// Makes a second pass over the rows, so the notes come after both tables instead of breaking them
// up. One sea state can get both notes.
void sea_state_notes(int n) {
    const auto& w = WAVE_INPUT_LIST.COL;
    for (int i = 1; i <= n; ++i) {
        const int number = std::abs(w.I(i, NUMBER));
        const int flag = w.I(i, BUOYANCY);
        const std::string_view text = buoyancy_text(flag);
        if (!text.empty()) {
            info(2, "(/4X,A,I4,A,I3,A)", "SEASTATE NO.: ", number, "   WAVE/BUOYANCY FLAG =", flag, text);
        }
        // Code 8 rows share the height and period columns of the other waves although the numbers
        // mean something else there, so the reader is told how to take them.
        if (nearest(w.R4(i, THEORY)) == 8) {
            info(4, "(/4X,A,I4,A/34X,A/34X,A)", "SEASTATE NO.: ", number, "   NOTE THAT FOR NEWWAVE IN TABLE ABOVE:",
                 "- WAVE HEIGHT REFERS TO WAVE CREST AMPLITUDE", "- WAVE PERIOD REFERS TO SPECTUM PEAK PERIOD.");
        }
    }
}

// A table number of 0 means no current and is skipped. Each row is checked by itself, so a missing
// table named by three sea states gives three errors.
void current_check(int n, int& LOGERR) {
    const auto& w = WAVE_INPUT_LIST.COL;
    for (int i = 1; i <= n; ++i) {
        const int table = w.I(i, CURRENT);
        if (table == 0) continue;
        if (!current_table_exists(table)) {
            error(LOGERR, 2, "(/A,I3,A)", "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO. ", table,
                  " *** ");
        }
    }
}

// Rows with wind index 0 have no wind, and neither their index nor their calculation method is
// checked. The parameter winds is the bounded row count, so it can be smaller than the card count
// tested for WIND_IN_USE.
void wind_checks(int n, int winds, int& LOGERR) {
    const auto& w = WAVE_INPUT_LIST.COL;
    const auto& wind = WIND_TABLE.WIND;
    for (int i = 1; i <= n; ++i) {
        const int index = w.I(i, WIND_INDEX);
        if (index == 0) continue;
        bool found = false;
        // Column 1 holds the profile number as a real value, so it is converted before it is
        // compared with the integer index. The search ends at the first match.
        for (int k = 1; k <= winds && !found; ++k) found = card_int_plus_tenth(wind(k, 1)) == index;
        // The flag goes up as soon as a sea state names a wind index and there is a WIND card,
        // even if that index turns out not to exist. Nothing here lowers it again.
        if (CARD_COUNTS.WIND > 0) WIND_IN_USE = 1;
        if (!found) {
            error(LOGERR, 2, "(/A,I3,A)", "    *** ERROR: NO SUCH WIND PROFILE SPECIFIED, WIND INDEX NO. ", index,
                  " ***");
        }
        const int method = w.I(i, WIND_METHOD);
        if (method != 0 && method != 1) {
            error(LOGERR, 2, "(/A,I3,A)", "    *** ERROR: WRONG SPECIFICTION OF WIND LOAD, CALCULATION METHOD", method,
                  " *** ");
        }
        // Method 1 needs all four conditions at once. Theory 9 with buoyancy flag 1, current 0 and
        // design 0 passes, while the same row with flag 0 fails because that flag includes
        // buoyancy.
        if (method == 1) {
            const int flag = w.I(i, BUOYANCY);
            const bool calm = card_int_trunc(w.R4(i, THEORY)) == 9;
            const bool dry = flag == 1 || flag == 3 || flag == 5;
            if (!calm || !dry || w.I(i, CURRENT) != 0 || w.I(i, DESIGN) >= 1) {
                error(LOGERR, 2, "(/A,I4,A)", "    *** ERROR: THE WIND LOAD CALCULATION METHOD", method,
                      " SPECIFIED REQUIRES CALM SEA, NO CURRENT AND EXCLUSION OF BUOYANCY LOADS ***");
            }
        }
    }
}

// The mean wind velocity level of the profiles of formulas 2 and 3: 10 m in the user length unit.
void wind_levels(int winds) {
    // Column 8 holds the formula and column 5 the level. For formulas 2 and 3 the level is
    // overwritten whatever the card gave, for example with about 32.8 when lengths are in feet;
    // other formulas keep their value.
    auto& wind = WIND_TABLE.WIND;
    for (int k = 1; k <= winds; ++k) {
        const int formula = nearest(wind(k, 8));
        if (formula == 2 || formula == 3) wind(k, 5) = METRES_TO_USER_LENGTH(10.0f);
    }
}

}  // namespace

// The texts are chosen and LOGERR is set first, and then the lines are written in card order with
// each text beside its value. Without a NEWW card nothing is listed or changed.
void newwave_parameters(int& LOGERR) {
    if (CARD_COUNTS.NEWW < 1) return;
    NewwaveCardBlock& nw = NEWWAVE_CARD;
    auto& v = nw.NEWWAVE;
    reserve(13);
    summary::block_heading(" PARAMETERS FOR THE NEWWAVE COMPUTATION :", 40);
    // This text is both what gets printed and the mark of a refused value. The comparisons below
    // are by content, so no valid text may be equal to it.
    constexpr std::string_view ERROR_TEXT = "*** ERROR ";

    const int spectrum = nearest(v(SPECTR));
    std::string_view spectrum_name = ERROR_TEXT;
    if (spectrum == 1) {
        spectrum_name = "P-M";
        // The 1.0 is stored in the card block, not just shown, so later readers see it too. It
        // also means the warning about an unused GAMMA cannot appear for spectrum 1.
        v(GAMMA) = 1.0f;
    } else if (spectrum == 2) {
        spectrum_name = "JONSWAP";
    } else if (spectrum == 3) {
        spectrum_name = "USER DEF";
    } else {
        LOGERR = -1;
    }
    const int freez = nearest(v(FREEZ));
    std::string_view profile = freez == 0 ? "FROZEN" : freez == 1 ? "EVOLVING" : ERROR_TEXT;
    if (profile == ERROR_TEXT) LOGERR = -1;
    std::string_view gamma_text;
    // GAMMA 0.8 with spectrum 2 is an error and sets LOGERR. GAMMA 3.3 with a user spectrum only
    // gives the warning and leaves LOGERR alone.
    if (spectrum == 2 && v(GAMMA) < 1.0f) {
        gamma_text = "*** ERROR : GAMMA MUST BE >= 1.0";
        LOGERR = -1;
    } else if (spectrum != 2 && v(GAMMA) > 1.0f) {
        gamma_text = "*** WARNING : GAMMA IS NOT USED";
    }
    const int addep = nearest(v(ADDEP));
    std::string_view addep_text = addep == 0 ? "OFF" : addep == 1 ? "ON" : ERROR_TEXT;
    if (addep_text == ERROR_TEXT) LOGERR = -1;

    parameter_line(spectrum_name == ERROR_TEXT, "(4X,A,F8.0,3X,A)", "SPECTRUM TYPE               SPECTR  = ",
                   v(SPECTR), spectrum_name);
    parameter_line(profile == ERROR_TEXT, "(4X,A,F8.0,3X,A)", "EVOLVING/FROZEN PROFILE     FREEZ   = ", v(FREEZ),
                   profile);
    // Any text beside GAMMA, the warning included, sends the line through message. An empty text
    // keeps it a plain listing line.
    parameter_line(!gamma_text.empty(), "(4X,A,F8.3,3X,A40)", "JONSWAP PARAMETER           GAMMA   = ", v(GAMMA),
                   FText<40>(gamma_text));
    info(5, "(4X,A,F8.3/4X,A,F8.3/4X,A,F8.3/4X,A,F8.3/4X,A,F8.3)", "STRETCHING RELATIVE DEPTH   DS / A  = ", v(DS_A),
         "STRETCHING PARAMETER        DELTA   = ", v(DELTA), "DIRECTIONALITY              SALPHA  = ", v(SALPHA),
         "DOPPLER SHIFT CURRENT VELO. US      = ", v(US), "COMMON PHASE SHIFT          THETA   = ", v(THETA));
    parameter_line(addep_text == ERROR_TEXT, "(4X,A,F8.0,3X,A)", "A/D DEPENDENCY OPTION       ADDEP   = ", v(ADDEP),
                   addep_text);
    info(5, "(4X,A,F8.0/4X,A,1PE12.3///)", "A/D DEPENDENCY PRINT        ADPRI   = ", v(ADPRI),
         "HORISONTAL SHIFT            OFFSET  = ", v(OFFSET));

    // The table of a user spectrum follows the parameter block, and its count checks can still set
    // LOGERR after the lines above are written.
    if (spectrum == 3) user_spectrum(LOGERR);
    if (CARD_COUNTS.API > 0) {
        message(4, "(A/A/A/A)", "    *** WARNING: THE NEWWAVE OPTION HAS NOT BEEN",
                "                 VERIFIED IN COMBINATION WITH THE API",
                "                 COMMAND. THE USER SHOULD THEREFORE",
                "                 VALIDATE THE RESULTS CAREFULLY.");
    }
}

// Goes from the count checks to the two tables, the notes and then the cross-checks against the
// current and wind tables. Errors found on the way do not cut the sequence short.
void deterministic_sea_states(int& LOGERR) {
    const int count = WAVE_LIST_COUNTERS.NSEA;
    if (count < 1) {
        // Having no sea state of this kind is normal when another card type supplies the sea. The
        // warning comes only when none of those is present either, and it does not touch LOGERR.
        if (CARD_COUNTS.SEAS < 1 && CARD_COUNTS.SEAF < 1 && SEAIN_FFT_STATE.NSEAIN < 1) {
            message(2, "(/A)", "    *** WARNING: NO SEASTATES HAVE BEEN SPECIFIED ON CARD TYPE SEA, SEASIM OR SEAFRQ ***");
        }
        return;
    }
    reserve(100);
    info(3, "(A/1X,A/)", " DETERMINISTIC SEASTATES DEFINITION:", std::string(35, '-'));
    // The value -1 is a mark that is already set when this routine starts; here it is only turned
    // into a message.
    if (DEPTH_MEMBERSHIP.SEA_CODE == -1) {
        error(LOGERR, 2, "(/A,I4,A)", "    *** ERROR: NUMBER OF SEA CARDS EXCEEDS ALLOWED VALUE OF ",
              MAX_SEA_STATES_PER_DEPTH, " ***");
    }
    // The bounded counts keep every loop below inside its table. LOGERR is passed along so that
    // too many rows can be reported as an error.
    const int n = summary::rows_within("SEA", count, MAX_SEA_STATES, LOGERR);
    const int winds = summary::rows_within("WIND", CARD_COUNTS.WIND, static_cast<int>(WIND_TABLE.WIND.rows()), LOGERR);
    wave_table(n, LOGERR);
    current_and_wind_table(n);
    sea_state_notes(n);
    current_check(n, LOGERR);
    wind_checks(n, winds, LOGERR);
    wind_levels(winds);
    // This point is reached only with at least one sea state in the list, so a SEASIM card beside
    // it is a conflict. The test comes last, after the sea states have been listed in full.
    if (CARD_COUNTS.SEAS > 0) {
        error(LOGERR, 3, "(/A/A)", "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
              "               ONLY ONE TYPE OF SEASTATE SPECIFICATIONS MAY BE GIVEN IN ONE EXECUTION ***");
    }
}

}  // namespace tuvel::load_check
