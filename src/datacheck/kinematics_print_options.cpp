// The options of the wave-kinematics printout: the KPRP card checked against the load calculation
// type, the switches it sets, their listing, and the section of the load data check that lists
// the printout points.
#include "datacheck/kinematics_print_options.hpp"

#include <string>

#include "datacheck/load_data_check.hpp"
#include "datacheck/summary_listing.hpp"
#include "state/deck/kinematics_print_cards.hpp"
#include "state/run/run_control.hpp"
#include "runtime/listing_messages.hpp"

namespace tuvel {

namespace {

// The switches follow the convention of LOGERR, with -1 for true. Code that reads them compares
// with NO, so a nonzero value counts as on.
constexpr int YES = -1;
constexpr int NO = 0;

int flag(bool b) { return b ? YES : NO; }

// Information lines are part of the informational listing, muted at a negative print level.
void information(int n, const TextList& lines) {
    // Only these information lines are held back by the print level here. The warnings and errors
    // in this code call their own writers directly.
    if (!summary::info_muted()) WRITE_INFO(n, lines);
}

}  // namespace

// Turns the KPRP card into the switches of KPRT_PRINT_OPTIONS, which the listing and the printout
// section read afterwards. Status is 0 when the card is accepted, -100 when PRILOC is refused and
// -2 when the split request does not fit the analysis. Without a card it returns 0 and leaves the
// options as they were.
void KPRP_OPTIONS_CHECK(int& status) {
    status = 0;
    const KinematicsPrintCardsBlock& k = KINEMATICS_PRINT_CARDS;
    if (k.NKPRP < 1) return;
    KprtPrintOptionsBlock& o = KPRT_PRINT_OPTIONS;
    const int loadfs = RUN_CONTROL.LOADFS;
    o.KPRP_GIVEN = 1;
    o.PRILOC = k.KPRP(KPRP_PRILOC);
    if (loadfs == 1) {
        switch (o.PRILOC) {
            case 0: o.LISTING = YES; o.CSV = NO; break;
            case 1: o.LISTING = NO; o.CSV = YES; break;
            case 2: o.LISTING = YES; o.CSV = YES; break;
            default:
                // The card is refused with its reason, so that the input error has one.
                summary::message(1, "(A,I5)", " *** ERROR: KPRP COMMAND: VALUE OF PRILOC IS MEANINGLESS, PRILOC=", o.PRILOC);
                // Returns at once, so the order, split, missing-value and kinematics options keep
                // the values they had before the call.
                status = -100;
                return;
        }
    } else if (loadfs == 3) {
        // For this load type the CSV files are switched on whatever PRILOC says. The values 0 and
        // 2, which ask for the print file under load type 1, only draw a warning.
        o.CSV = YES;
        if (o.PRILOC == 0 || o.PRILOC == 2) {
            WRITE_WARNING(3, {"USER REQUESTED PRINTOUT OF KINEMATICS TO TUVEL PRINT FILE.",
                              "ANALYSIS TYPE INAPPLICABLE FOR PRINTOUT TO TUVEL PRINT FILE.",
                              "KINEMATICS IS GOING TO BE PRINTED TO CSV FILES ONLY."});
        }
    }
    o.ORDER = k.KPRP(KPRP_ORDER);
    if (k.KPRP(KPRP_SPLIT) != 0) {
        o.SPLIT = YES;
        // With ORDER 0 the points are the outer loop and a split means one file per time step,
        // which this analysis cannot give. ORDER 1 splits by KPRT point instead and is accepted.
        if (loadfs == 3 && o.ORDER == 0) {
            WRITE_ERROR_LINES(3,
                              {"USER REQUESTED SPLITTING DATA INTO SEPARATE CSV FILES PER TIME STEP.",
                               "ANALYSIS TYPE IS INAPPLICABLE FOR THIS TYPE OF OPERATION.",
                               "PLEASE EITHER SPECIFY SPLIT=0 OR SET ORDER TO 1 ON THE KPRP COMMAND."},
                              "");
            // The check goes on after this error, so that messages about the remaining options
            // still appear in the same run.
            status = -2;
        }
    } else {
        o.SPLIT = NO;
    }
    o.MISVAL = k.KPRP(KPRP_MISVAL);
    // A nonzero MISVAL asks for a replacement text: 1 to 3 select the entry of REPLACEMENT_TEXT
    // with that number, and other nonzero values leave REPLACEMENT unchanged. A MISVAL of 0 asks
    // for values taken at the water surface, which only load type 1 gets. Load type 3 falls back
    // to replacement 1, the blank.
    if (o.MISVAL != 0) {
        o.SURFACE_MODE = NO;
        if (o.MISVAL >= 1 && o.MISVAL <= 3) o.REPLACEMENT = o.MISVAL;
    } else if (loadfs == 1) {
        o.SURFACE_MODE = YES;
    } else {
        o.SURFACE_MODE = NO;
        if (loadfs == 3) {
            WRITE_WARNING(3, {"USER REQUESTED GETTING KINEMATICS AT VERTICAL ELEVATION EQUAL TO WATER SURFACE ELEVATION.",
                              "THIS IS INAPPLICABLE FOR CURRENT ANALYSIS TYPE.",
                              "VALUES CORRESPONDING TO INVALID LOCATIONS ARE GOING TO BE REPLACED BY BLANKS."});
            o.REPLACEMENT = 1;
        }
    }
    o.WAVKIN = k.KPRP(KPRP_WAVKIN);
    o.CURKIN = k.KPRP(KPRP_CURKIN);
    o.WINKIN = k.KPRP(KPRP_WINKIN);
    // The card values work in reverse: 1 leaves a kinematics type out, while 0 or another value
    // includes it. WAVKIN 1 therefore gives WAVE = NO, and WAVKIN 0 gives YES.
    o.WAVE = flag(o.WAVKIN != 1);
    o.CURRENT = flag(o.CURKIN != 1);
    o.WIND = flag(o.WINKIN != 1);
    if (loadfs == 3 && o.WINKIN == 0) {
        information(3, {"PRINTOUT OF WIND KINEMATICS SELECTED.",
                        "SPECIFICATION OF WIND IS NOT AVAILABLE FOR CURRENT ANALYSIS TYPE,",
                        "THUS NO WIND KINEMATICS WILL BE PRITNED."});
    }
    o.TORP = k.KPRP(KPRP_TORP);
    if (loadfs == 1) {
        // Only 0 (time) and 1 (phases) are taken over, and another value leaves PHASES as it was.
        // Load type 3 below sets time whatever the card says, and warns when phases were asked
        // for.
        if (o.TORP == 0 || o.TORP == 1) o.PHASES = o.TORP;
    } else if (loadfs == 3) {
        o.PHASES = 0;
        if (o.TORP == 1) {
            WRITE_WARNING(3, {"USER REQUESTED PRINTING PHASES RATHER THAN TIME FOR KINEMATICS SERIES.",
                              "USING PHASES FOR CURRENT ANALYSIS TYPE IS NOT AVAILABLE,", "TUVEL WILL USE TIME INSTEAD."});
        }
    }
}

// Describes the options that KPRP_OPTIONS_CHECK has set, so it must run after it. It also fills
// the replacement texts and the split unit in the shared block. Status is set to 0 and not changed
// again.
void KPRP_OPTIONS_LISTING(int& status) {
    using summary::info;
    status = 0;
    KprtPrintOptionsBlock& o = KPRT_PRINT_OPTIONS;
    // The texts are numbered from 1 to match REPLACEMENT, and must be set before the lookup in the
    // missing-values part below.
    o.REPLACEMENT_TEXT(1) = "BLANK";
    o.REPLACEMENT_TEXT(2) = "LITERAL NA";
    o.REPLACEMENT_TEXT(3) = "LITERAL NaN";
    info(7, "(/4X,A/4X,A///4X,A/4X,A)", "ADDITIONAL PARAMETERS RELEVANT TO CSV FILES PRINTOUT",
         "====================================================", "ORDER OF KINEMATICS PRINTOUT",
         "----------------------------");
    // The order also decides what one separate file holds, so SPLIT_UNIT has to be set here before
    // the file separation lines use it. A value other than 0 or 1 writes no order line and keeps
    // the earlier unit.
    if (o.ORDER == 0) {
        info(1, "(4X,A)", "TUVEL WILL FIRST ITERATE OVER KPRT POINTS, THEN OVER TIME/PHASE STEPS.");
        o.SPLIT_UNIT = "TIME/PHASE STEP.";
    } else if (o.ORDER == 1) {
        info(1, "(4X,A)", "TUVEL WILL FIRST ITERATE OVER TIME/PHASE STEPS, THEN OVER KPRT POINTS");
        o.SPLIT_UNIT = "KPRT POINT.";
    }
    info(3, "(/4X,A/4X,A)", "FILE SEPARATION", "---------------");
    if (o.SPLIT != NO) {
        info(2, "(4X,A/4X,A)", "TUVEL WILL GENERATE SEPARATE FILE PER EACH", o.SPLIT_UNIT.trimmed());
    } else {
        info(1, "(4X,A)", "TUVEL WILL GENERATE SEPARATE FILE PER EACH SEA STATE.");
    }
    info(3, "(/4X,A/4X,A)", "MISSING VALUES", "---------------");
    if (o.SURFACE_MODE != NO) {
        info(3, "(4X,A/4X,A/4X,A)", "FOR WAVE AND CURRENT KINEMATICS FOR POINTS LOCATED OVER WATER SURFACE",
             "TUVEL WILL DETERMINE KINEMATICS ASSUMING VERTICAL COORDINATE EQUAL TO WATER SURFACE ELEVATION.",
             "DATA NOT AVAILABLE FOR WIND KINEMATICS WILL BE REPLACED BY BLANKS.");
    } else {
        const int i = o.REPLACEMENT;
        // The range test guards the lookup: an index outside 1 to 3 gives an empty text instead of
        // a read outside the three entries.
        const std::string text = i >= 1 && i <= 3 ? o.REPLACEMENT_TEXT(i).trimmed() : std::string();
        info(2, "(4X,A/4X,A)", "DATA NOT AVAILABLE FOR ANY KINEMATICS TYPE WILL BE REPLACED BY A ", text + ".");
    }
    const auto yes = [](int s) { return s != NO ? " : YES" : " : NO"; };
    info(8, "(/4X,A/4X,A/4X,A/4X,A,A/4X,A,A/4X,A,A/)", "KINEMATICS QUANTITIES INCLUDED",
         "------------------------------",
         "TUVEL WILL INCLUDE DATA FOR SURFACE ELEVATION AND FOLLOWING KINEMATICS TYPES:", "WAVE   ", yes(o.WAVE),
         "CURRENT", yes(o.CURRENT), "WIND   ", yes(o.WIND));
}

namespace load_check {

// Checks the KPRP options first, then lists the points or warns that they are ignored, and last
// reports where the output goes. Without KPRT points it returns before the check, so a KPRP card
// on its own is not examined here.
void kinematics_printout(int& LOGERR) {
    const KinematicsPrintCardsBlock& k = KINEMATICS_PRINT_CARDS;
    const int n = summary::rows_within("KPRT", k.NKPRT, MAX_KPRT_POINTS, LOGERR);
    if (n < 1) return;
    const int loadfs = RUN_CONTROL.LOADFS;
    summary::reserve(-(n + 6));
    summary::block_heading(" WAVE KINEMATICS TO BE PRINTED:", 30);
    if (loadfs == 1 || loadfs == 3) {
        int status = 0;
        KPRP_OPTIONS_CHECK(status);
        // Both failure codes become the one input-error flag. The listing goes on after an error,
        // so the user still sees the points.
        if (status != 0) LOGERR = -1;
    }
    summary::info(2, "(A/)", "       POINT        X           Y           Z");
    // Load type 1 lists the points with or without a KPRP card, while load type 3 needs the card.
    // In the remaining cases the warning says that the KPRT cards are ignored.
    if (loadfs == 1 || (loadfs == 3 && k.NKPRP > 0)) {
        for (int i = 1; i <= n; ++i) summary::info(1, "(4X,I8,3F12.3)", i, k.KPRT(i, 1), k.KPRT(i, 2), k.KPRT(i, 3));
    } else {
        summary::message(3, "(A/A/A)", "    *** WARNING: PRINTING SPECIFICATIONS ON CARD TYPE KPRT ARE IGNORED WHEN PERFORMING",
                         "                 TIMESIMULATIONS OF LOADS IN A SHORT TERM SEASTATE OR FREQUENCY DOMAIN",
                         "                 LOAD CALCULATIONS ***");
    }
    // Read after the check above, which may have changed the switches.
    const KprtPrintOptionsBlock& o = KPRT_PRINT_OPTIONS;
    if (o.LISTING == NO) summary::info(2, "(/4X,A)", "NO KINEMATICS WILL BE PRINTED INSIDE TUVEL PRINT FILE");
    if (o.CSV != NO) {
        summary::info(4, "(/4X,A/4X,A/)", "KINEMATICS WILL BE STORED ON SEPARATE CSV FILES,", "SEE FILES STARTING WITH 'KPRT'");
        // The status is local and not passed on, because KPRP_OPTIONS_LISTING reports no failure
        // through it.
        int status = 0;
        KPRP_OPTIONS_LISTING(status);
    }
}

}  // namespace load_check

}  // namespace tuvel
