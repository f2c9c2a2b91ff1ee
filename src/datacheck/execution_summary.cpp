// The execution summary: run title, program mode, file usage, units, keyword redefinitions, print
// switches, initial load case and special options; the checks of these control cards and the
// settings later phases rely on (geometry save reset, load-file name part, initial load case,
// loads-file split, listing decimals).
#include <string>
#include <string_view>

#include "datacheck/data_check_summaries.hpp"
#include "datacheck/listing_number_format.hpp"
#include "datacheck/summary_listing.hpp"
#include "state/deck/card_counts.hpp"
#include "runtime/card_values.hpp"
#include "state/deck/keyword_redefinitions.hpp"
#include "state/deck/control_tables.hpp"
#include "state/deck/debug_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/deck/geometry_cards.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "datacheck/card_count_checks.hpp"
#include "state/deck/kinematics_print_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "runtime/unit_conversions.hpp"
#include "state/deck/constrained_wave_card.hpp"
#include "platform/fortran_io.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

namespace {

using summary::error;
using summary::info;
using summary::message;
using summary::block_heading;
using summary::reserve;

// n must not be negative: the cast would turn it into an enormous length and the string
// constructor would throw.
std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }


void title_box(int& LOGERR) {
    const int lines = summary::rows_within("TITL", RUN_TITLE.COUNT, MAX_TITLE_LINES, LOGERR);
    // Without title lines the frame is left out too.
    if (lines < 1) return;
    const std::string stars(92, '*');
    const std::string empty = "*" + std::string(90, ' ') + "*";
    // The count covers the whole box: one line skipped by the leading slash, two lines at each end
    // and the title lines, lines + 5 together. That is why the calls for the rows and the bottom
    // pass 0.
    info(lines + 5, "(/1X,A/1X,A)", stars, empty);
    for (int n = 1; n <= lines; ++n) {
        std::string text;
        // The right border meets the 92-column frame only when the text is 72 characters long, 18
        // words of 4: 1 + 5 + 72 + 13 + 1 = 92.
        for (int i = 1; i <= 18; ++i) text += RUN_TITLE.WORDS(n, i).view();
        info(0, "(1X,A,5X,A,13X,A)", "*", text, "*");
    }
    info(0, "(1X,A/1X,A)", empty, stars);
}

void headline(const int& LOGCHK) {
    reserve(-6);
    info(3, "(///)");
    constexpr std::string_view summary_line = " S U M M A R Y   O F   I N P U T   S P E C I F I C A T I O N S : ";
    if (LOGCHK != 0) {
        info(3, "(A//A)", " D A T A C H E C K   G I V E S   F O L L O W I N G", summary_line);
    } else {
        info(1, "(A)", summary_line);
    }
}

// Batch mode lists the size of the structure given on cards; interface mode lists its three
// parameters and checks them. It has to run before file_usage, because it may change IGFSAV, which
// that function reads to describe the geometry files.
void program_execution(int& LOGERR) {
    RunControlBlock& rc = RUN_CONTROL;
    reserve(-11);
    block_heading(" PROGRAM EXECUTION:", 18);
    if (rc.IMODE == 0) {
        const GeometryCardsBlock& g = GEOMETRY_CARDS;
        info(6, "(A//A,I3,A/A,I3,A,I3,A)", "    THE PROGRAM IS USED IN BATCH MODE.",
             "    THE STRUCTURE IS DEFINED ON INPUT CARDS WITH ", g.NNODE, " NODES", "    AND ", g.NMEMB,
             " ELEMENTS OF ", g.NDIAM, " VARIOUS DIAMETER CATEGORIES.");
        return;
    }
    // A mode other than 0 or 1 gets the heading alone and raises no error here.
    if (rc.IMODE != 1) return;
    info(4, "(A//A,I1,A,I1,A,I3)", "    THE PROGRAM IS USED IN INTERFACE MODE WITH PARAMETERS:", "    IGFSAV=",
         rc.IGFSAV, "   ILFSAV=", rc.ILFSAV, "   ISETOP=", rc.ISETOP);
    if (rc.IGFSAV != 0 && rc.IGFSAV != 1 && rc.IGFSAV != 2) {
        error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF IGFSAV IS MEANINGLESS *** ");
    }
    if (rc.IGFSAV == 1) {
        message(2, "(/A/A)", "    *** WARNING: THE VALUE OF IGFSAV IS SET TO ZERO",
                "        GEOMETRY SAVE FILE NO LONGER AVAILABLE");
        // The request to save is dropped with a warning instead of failing the run. The ISETOP
        // test below treats 0 and 1 alike, so this reset does not change its outcome: IGFSAV 1
        // with ISETOP 0 gives the warning and then the error.
        rc.IGFSAV = 0;
    } else if (rc.IGFSAV == 2) {
        // Unlike the save request, a restore request is an error, and IGFSAV keeps its value 2.
        // The tests below and file_usage therefore still take the geometry as restored.
        error(LOGERR, 2, "(/A/A)", "    *** ERROR: NOT POSSIBLE TO RESTORE GEOMETRY",
              "        GEOMETRY SAVE FILE NO LONGER AVAILABLE");
    }
    if (rc.ILFSAV != 0 && rc.ILFSAV != 1) {
        error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF ILFSAV IS MEANINGLESS *** ");
    }
    // Below 2 the geometry comes from the interface file, which needs ISETOP; from 2 up it would
    // come from the save file and a given ISETOP is ignored with a warning. A meaningless IGFSAV
    // still takes part: -1 with ISETOP 0 gives two errors.
    if (rc.IGFSAV < 2 && rc.ISETOP == 0) {
        error(LOGERR, 2, "(/A)",
              "    *** ERROR: THE VALUE OF ISETOP MUST BE SET WHEN THE GEOMETRY IS TO BE EXTRACTED FROM THE "
              "INTERFACE FILE ***");
    } else if (rc.IGFSAV >= 2 && rc.ISETOP > 0) {
        message(2, "(/A)",
                "    *** WARNING: THE VALUE OF ISETOP IS IGNORED WHEN THE GEOMETRY IS TO BE RESTORED FROM THE "
                "SAVEFILE ***");
    }
}

void load_file_texts(int count) {
    info(count, "(A/A/10X,A,A40/)", "    THE LOADS WILL BE SAVED ON ONE FILE FOR EACH SUPERELEMENT TYPE",
         "    THE NAME WHICH WILL BE USED FOR THE DEFAULT PART OF", "THE LOAD FILE NAMES IS: ", FILE_PREFIXES.FWAV);
}

// Describes where geometry, loads and wave kinematics are read and stored. Besides printing, it
// settles the name part of the load files when no FWAV card gave one, so muting the listing must
// not skip this function.
void file_usage() {
    const RunControlBlock& rc = RUN_CONTROL;
    const CardCountsBlock& cc = CARD_COUNTS;
    FilePrefixesBlock& fp = FILE_PREFIXES;
    reserve(-7);
    block_heading(" FILE USEAGE:", 12);
    if (rc.IMODE == 0) {
        info(1, "(A)", "    BATCH MODE EXECUTION, NO EXTERNAL FILES USED.");
        if (cc.FMOD > 0 || cc.FGEO > 0 || cc.FWAV > 0) {
            info(2, "(/A)", "    FILE NAMES SPECIFIED ON CARD TYPES FMOD/FGEO/FWAVE IGNORED. ");
        }
        // Batch mode ends here, before the load-file name part could be replaced; name cards given
        // in this mode are just mentioned as ignored.
        return;
    }
    // The interface file supplies the geometry when no restore is asked for and ISETOP is
    // positive. This decides whether an FMOD card is used, reported as ignored, or noted as
    // absent.
    const bool extracted = rc.IGFSAV < 2 && rc.ISETOP > 0;
    if (cc.FMOD > 0) {
        if (!extracted) {
            info(2, "(A/)",
                 "    FILE NAME FMOD IS IGNORED WHEN THE GEOMETRY IS NOT TO BE EXTRACTED FROM THE INTERFACE FILE.");
        } else {
            info(3, "(A/10X,A,A40/)", "    THE NAME WHICH WILL BE USED FOR THE DEFAULT PART OF",
                 "THE INTERFACE FILE NAMES IS: ", fp.FMOD);
        }
    } else if (extracted) {
        info(2, "(A/)", "    NO DEFAULT PART OF THE INTERFACE FILE NAMES");
    }
    info(2, "(A/)", "    GEOMETRY WILL BE STORED ON TEMPORARY FILES DURING EXECUTION. ");
    if (cc.FGEO == 0) {
        if (rc.IGFSAV == 1) {
            info(2, "(A/)", "    THE GEOMETRY FILE WILL BE SAVED ON A SAVEFILE ON UNIT 20 WITH DEFAULT FILE NAME VUR020.");
        } else if (rc.IGFSAV == 2) {
            info(2, "(A/)",
                 "    THE GEOMETRY FILE WILL BE RESTORED FROM A SAVEFILE ON UNIT 20 WITH DEFAULT FILE NAME VUR020.");
        }
    } else if (rc.IGFSAV == 0) {
        info(2, "(/A/)", "    GEOMETRY WILL NEITHER BE SAVED OR RESTORED FILE NAME FGEO IS IGNORED. ");
    } else if (rc.IGFSAV == 1) {
        info(3, "(A/A,A40/)", "    THE GEOMETRY FILE WILL BE SAVED ON A SAVEFILE", "    ON UNIT 20 WITH NAME ", fp.FGEO);
    } else if (rc.IGFSAV == 2) {
        info(3, "(A/A,A40/)", "    THE GEOMETRY FILE WILL BE RESTORED FROM A SAVEFILE", "    ON UNIT 20 WITH NAME ",
             fp.FGEO);
    }
    if (cc.FWAV > 0) {
        if (rc.LOAD_FILE != 0) {
            load_file_texts(3);
        } else {
            info(2, "(/A/)", "    LOADS ARE NOT TO BE SAVED, FILE NAME FWAVE IS IGNORED. ");
        }
    } else if (rc.LOAD_FILE != 0) {
        // The assignment must precede load_file_texts, which prints FWAV. It happens when loads
        // are to be saved and no FWAV card was given; a name from a card is kept.
        fp.FWAV = fp.FMOD;   // the load files take the interface files' name part
        load_file_texts(1);
    }
    if (cc.SEAS > 0 && rc.ISFSAV <= 3) {
        info(2, "(A/)", "    THE SIMULATED WAVE KINEMATICS WILL BE STORED ON A TEMPORARY FILE DURING EXECUTION.");
        // Values 1 and 3 both save the kinematics and 2 restores them. With 0 just the temporary
        // file is announced.
        if (rc.ISFSAV == 1 || rc.ISFSAV == 3) {
            info(3, "(A/A/)", "    THE SIMULATED WAVE KINEMATICS WILL BE SAVED ON A SAVEFILE",
                 "    ON UNIT 24 WITH DEFAULT FILE NAME VUR024.");
        } else if (rc.ISFSAV == 2) {
            info(3, "(A/A/)", "    PREVIOUSLY GENERATED FILE FOR SIMULATED WAVE KINEMATICS WILL BE RESTORED",
                 "    FROM A SAVEFILE ON UNIT 24 WITH DEFAULT FILE NAME VUR024.");
        }
    }
}

// Lists the physical constants in force, either the user's or the basic ones, with a length scale
// line depending on option 12. The error flag is touched just for a user length unit the program
// cannot convert.
void units(int& LOGERR) {
    const PhysicalConstantsBlock& pc = PHYSICAL_CONSTANTS;
    const int opt12 = RUN_CONTROL.OPTI(12);
    reserve(-9);
    block_heading(" UNITS:", 6);
    constexpr std::string_view fmt = "(A,1PE10.4)";
    const auto constants = [&](float g, float rhow, float viscw, float rhoa, float visca) {
        info(0, fmt, "    GRAVITY                   = ", g);
        info(0, fmt, "    WATER SPECIFIC MASS       = ", rhow);
        info(0, fmt, "    WATER KINEMATIC VISCOSITY = ", viscw);
        info(0, fmt, "    AIR SPECIFIC MASS         = ", rhoa);
        info(0, fmt, "    AIR KINEMATIC VISCOSITY   = ", visca);
    };
    const auto length_scale = [&](float scale) { info(0, fmt, "    LENGTH SCALE              = ", scale); };

    if (pc.USER_DEFINED != 0) {
        // The length unit matters only when option 12 asks for a conversion, so an index above 4
        // is tolerated without it. On the error the function returns before the constants are
        // listed.
        if (opt12 != 0 && UNIT_FACTORS.LENGTH_INDEX > 4) {
            error(LOGERR, 2, "(/A/A)", "    *** ERROR: THE USER INPUT UNIT IS NOT SUPPORTED",
                  "        PLEASE CHECK THE INPUT GRAVITY VALUE");
            return;
        }
        const bool scale = opt12 != 0;
        // Heading, blank line and five constants make 7 lines, and the length scale makes 8. They
        // are all counted here, which is why the single constants are written with a count of 0.
        info(scale ? 8 : 7, "(A/)", "    THE UNITS ARE USER DEFINED:");
        constants(pc.G4, pc.RHOW4, pc.VISCW4, pc.RHOA4, pc.VISCA4);
        if (scale) length_scale(METRES_TO_USER_LENGTH(1.0f));
        return;
    }
    const bool scale = opt12 <= 0;
    info(scale ? 8 : 7, "(A/)", "    THE BASIC UNITS ARE: M, KG, SEC., AND ANGLES IN DEGREES.");
    // The basic constants are written out here and not taken from PHYSICAL_CONSTANTS, so a change
    // of the values held there does not show in this listing.
    constants(9.81f, 1025.0f, 1.19e-06f, 1.226f, 1.462e-05f);
    if (scale) length_scale(1.0f);
}

void redefinitions(int& LOGERR) {
    const KeywordRedefinitionTableBlock& t = KEYWORD_REDEFINITION_TABLE;
    if (t.COUNT < 1) return;
    reserve(-12);
    // The heading is printed when at least one redefinition was counted; the number of rows listed
    // below comes from rows_within, not straight from COUNT.
    block_heading(" KEYWORD/FORMAT REDEFINITION:", 28);
    info(4, "(A//A/)", "    THE FOLLOWING CARD TYPES HAVE BEEN REDEFINED WITH NEW KEYWORDS/FORMATS:",
         "    DATASET   OLD KEYWORD   NEW KEYWORD   NEW FORMAT");
    const int n = summary::rows_within("EQVL", t.COUNT, MAX_REDEFINITIONS, LOGERR);
    for (int k = 1; k <= n; ++k) {
        const KeywordRedefinition& r = t.RECORDS(k);
        // The card's 52 columns as given: data set, old and new keyword, new format.
        info(1, "(10X,A4,A4,A4,A40)", r.DATA_SET, r.OLD_KEYWORD, r.NEW_KEYWORD, r.FORMAT);
    }
}

void print_switches(int& LOGERR) {
    if (DBUG.NDBUG < 1) return;
    reserve(-10);
    block_heading(" DEBUGGING PRINTSWITCHES:   (FOR MAINTENANCE PURPOSES)", 24);
    info(2, "(A/)", "    ISUB   IPRSW   IPRSW00   IPRSW01   IPRSW02   IPRSW03");
    const int n = summary::rows_within("DBUG", DBUG.NDBUG, MAX_DBUG_ROWS, LOGERR);
    for (int k = 1; k <= n; ++k) {
        Table1<int, 6> v{};
        // The switches are converted to integers before printing because the I3 fields of the row
        // take no real values.
        for (int j = 1; j <= 6; ++j) v(j) = card_int_plus_tenth(DBUG.VALUES(k, j));
        info(1, "(4X,I3,5X,I3,6X,I3,3(7X,I3))", v(1), v(2), v(3), v(4), v(5), v(6));
    }
}

void initial_load_case(int& LOGERR) {
    RunControlBlock& rc = RUN_CONTROL;
    info(5, "(/A/1X,A)", " INITIAL LOADCASE NUMBER ON THE LOAD FILES :", dashes(42));
    // Without a LONO card any earlier value is cleared, so the zero branch applies. The result
    // stays in RUN_CONTROL for later phases, not just for this listing.
    if (CARD_COUNTS.LONO == 0) rc.LONO = 0;
    constexpr std::string_view highest =
        "    WILL BE THE HIGHEST LOADCASE NUMBER ON THE FEM INTERFACE FILE + 1 FOR EACH SUPERELEMENT TYPE";
    if (rc.LONO >= 1) {
        info(3, "(/A,I8,A/)", "    IS USER DEFINED =", rc.LONO, " FOR ALL SUPERELEMENT TYPES");
    } else if (rc.LONO == 0) {
        // An explicit 0 on the card is treated like no card at all: numbering follows the
        // interface file. Only a negative number is an error.
        info(2, "(/A)", highest);
    } else {
        error(LOGERR, 3, "(/A,I8,A/)", " *** ERROR: THE INITIAL LOADCASE NUMBER = ", rc.LONO,
              "   MUST BE GREATER THAN ZERO ");
    }
}

// True when some wave of the deterministic wave list is an Airy wave (theory code 1).
bool airy_wave_given(int& LOGERR) {
    const int n = summary::rows_within("WAVE_INPUT_LIST", WAVE_LIST_COUNTERS.NSEA, MAX_SEA_STATES, LOGERR);
    // The search stops at the first Airy wave, since one is enough; an empty list gives false.
    for (int i = 1; i <= n; ++i) {
        if (card_int_plus_tenth(WAVE_INPUT_LIST.COL.R4(i, 19)) == 1) return true;
    }
    return false;
}

// Option 4 depends on the analysis type in LOADFS. Type 2, the frequency domain, accepts either
// phase choice; types 1 and 3 accept just the value 2, a force in phase with the acceleration.
// Type 1 also needs an Airy wave, or the option is not applied. Accepted or not, value 2 in types
// 1 and 3 goes on to the MFPR checks at the end.
void option_maccamy_fuchs(int value, int& LOGERR) {
    const int loadfs = RUN_CONTROL.LOADFS;
    if (loadfs == 2) {
        info(5, "(/A/A/A)", " (4)  FORCES ARE CALCULATED ACCORDING TO MAC-CAMY AND FUCHS",
             "      FOR VERTICAL MEMBERS WHERE  CM  IS SPECIFIED AS ZERO",
             value == 2 ? "      = 2 THE FORCE IS IN PHASE WITH WAVE PARTICLE ACCELERATION"
                        : "      = 1 THE COMPUTED PHASE ANGLES ARE USED");
        // Leaving here means that the MFPR diameter is neither listed nor checked in the frequency
        // domain.
        return;
    }
    if (loadfs == 3) {
        if (value == 2) {
            info(5, "(/A/A/A)", " (4)  FOR MEMBERS WITH INCLINATION UP TO 10 DEGREES",
                 "      INERTIAL FORCES ARE CALCULATED ACCORDING TO MAC-CAMY AND FUCHS",
                 "      THE FORCE IS IN PHASE WITH WAVE PARTICLE ACCELERATION");
        } else {
            error(LOGERR, 3, "(/A)", " *** ERROR: OPTION (4) = 1 IS NOT AVAILABLE FOR TIME SIMULATION ANALYSIS");
        }
        // The constrained wave note does not depend on the option's value, so it can also follow
        // the error above.
        if (card_int_round(WAVC_VALUES.VALUES(1)) != 0) {
            info(1, "(A)", "      MAC-CAMY FUCHS MODIFICATION WILL NOT AFFECT CONSTRAINED WAVE PART");
        }
    } else if (loadfs == 1) {
        // The value is tested first, so the wave list is searched only for value 2. With value 1
        // the user sees this error and no message about wave theories.
        if (value != 2) {
            error(LOGERR, 3, "(/A)", " *** ERROR: OPTION (4) = 1 IS NOT AVAILABLE FOR DETERMINISTIC ANALYSIS");
        } else if (airy_wave_given(LOGERR)) {
            info(5, "(/A/A/A)",
                 " (4)  FOR SEASTATES DEFINED WITH AIRY WAVES AND MEMBERS WITH INCLINATION UP TO 10 DEGRESS",
                 "      INERTIAL FORCES ARE CALCULATED ACCORDING TO MAC-CAMY AND FUCHS",
                 "      THE FORCE IS IN PHASE WITH WAVE PARTICLE ACCELERATION");
        } else {
            // Not an error: the modification is simply not applied.
            message(3, "(/A/A)", " *** WARNING: OPTION (4) = 2, MACCAMY-FUCHS IS NOT AVAILABLE FOR NON-AIRY WAVES",
                    "     AND WILL NOT BE APPLIED IN CURRENT ANALYSIS");
        }
    } else {
        return;
    }
    if (value == 2) {
        // The exclusion line is information; the check of a negative diameter is an error.
        if (!summary::info_muted()) PRINT_MFPR_EXCLUSION();
        if (HYDRODYNAMIC_CARDS.MFPR < 0.0f) {
            CHECK_MFPR_CARD();
            // CHECK_MFPR_CARD prints its lines but returns no status, so the flag has to be raised
            // here. The condition around it is the same one that routine tests.
            LOGERR = -1;
        }
    }
}

// Sets up the loads-file table for option 15 as well as describing it. The caller passes nonzero
// values only, so without the option the table keeps its contents. A value other than 1 or 2
// raises the error flag and also leaves the table alone.
void option_load_files(int value, int& LOGERR) {
    LoadsFileTableBlock& lf = LOADS_FILE_TABLE;
    constexpr std::string_view kinematics = "       WAVE KINEMATICS (IF REQUESTED) WILL BE WRITTEN TO:";
    constexpr std::string_view added_mass = "       ADDED MASS AND DAMPING (IF REQUESTED) WILL BE WRITTEN TO:";
    if (value == 1) {
        info(3, "(/A/A//A/A//A/A//A/A)", " (15)  FOR EACH SUPERELEMENT, LOADS WILL BE WRITTEN TO TWO SEPARATE LOAD FILES",
             "       THE TWO FILES WILL CONTAIN FOLLOWING TYPES OF LOAD:",
             "       BL-FILE : BUOYANCY AND MARINE-GROWTH WEIGHT", "       WL-FILE : WAVE, CURRENT AND WIND", kinematics,
             "       WL-FILE", added_mass, "       BL-FILE");
        lf.NFILES = 2;
        lf.LETTER(1) = "W";
        lf.LETTER(2) = "B";
        // With two files, buoyancy and marine-growth weight both take the unit of the second file,
        // the BL-file, so they end up together. The number of files, the letters and these two
        // entries have to agree.
        lf.UNIT(BUOYANCY_UNIT_ENTRY) = lf.UNIT(2);
        lf.UNIT(GROWTH_WEIGHT_UNIT_ENTRY) = lf.UNIT(2);
        lf.SPLIT = 1;
    } else if (value == 2) {
        info(3, "(/A/A//A/A/A//A/A//A/A)",
             " (15)  FOR EACH SUPERELEMENT, LOADS WILL BE WRITTEN TO THREE SEPARATE LOAD FILES",
             "       THESE FILES WILL CONTAIN FOLLOWING TYPES OF LOAD:", "       BL-FILE : BUOYANCY (INCLUDING MARINE-GROWTH)",
             "       GL-FILE : MARINE-GROWTH WEIGHT", "       WL-FILE : WAVE, CURRENT AND WIND", kinematics,
             "       WL-FILE", added_mass, "       BL-FILE");
        lf.NFILES = 3;
        lf.LETTER(1) = "W";
        lf.LETTER(2) = "B";
        lf.LETTER(3) = "G";
        lf.UNIT(BUOYANCY_UNIT_ENTRY) = lf.UNIT(2);
        // The third file changes the split for the growth weight alone: it moves to the unit of
        // the GL-file, while buoyancy stays on the second unit as with two files.
        lf.UNIT(GROWTH_WEIGHT_UNIT_ENTRY) = lf.UNIT(3);
        lf.SPLIT = 2;
    } else {
        error(LOGERR, 6, "(/A//A//)", "    *** ERROR: INCORRECT VALUE FOR OPTION (15)",
              "        VALID OPTIONS ARE 0,1 OR 2, FOR MORE INFORMATION PLEASE REFER TO TUVEL USER MANUAL");
    }
}

// Unlike the other options, 0 is a real choice here with its own text, so the caller does not
// filter it out. A value other than 0 or 1 is an error.
void option_random_seed(int value, int& LOGERR) {
    if (value == 0) {
        info(3, "(/A)", " (16)  TUVEL WILL GENERATE UNIQUE RANDOM PHASES FOR INPUT SEED SPECIFIED ON SEASIM COMMAND");
    } else if (value == 1) {
        info(4, "(/A/7X,A)", " (16)  BACKWARD-COMPATIBILITY OPTION FOR RANDOM SEED GENERATION.",
             "SEE DESCRIPTION IN TUVEL USER MANUAL.");
    } else {
        error(LOGERR, 4, "(/A,I3,A/16X,A)", "    *** ERROR : Value of OPTI(16)=", value, " is meaningless.",
              "Tuvel will terminate.");
    }
}

void special_options(int& LOGERR) {
    // Without an OPTI card the function ends here, so SET_LISTING_ACCURACY at its end is not
    // reached either and the listing decimals stay as they were.
    if (CARD_COUNTS.OPTI < 1) return;
    const RunControlBlock& rc = RUN_CONTROL;
    info(5, "(/A/A/)", " SPECIAL OPTIONS INTENDED FOR COMPARATIVE STUDIES:", dashes(50));
    const auto text = [](std::string_view t) { info(3, "(/A)", t); };
    const auto text_value = [](std::string_view t, int v) { info(3, "(/A,I8)", t, v); };

    if (const int v = rc.OPTI(1); v != 0) {
        text(" (1)  ABSOLUTE VALUE OF VELOCITY USED IN DRAG FORMULA IN STEAD OF NORMAL VELOCITY ");
        // The time domain means LOADFS 1 or 3. The option's text is printed before the test, so
        // the error follows the option it belongs to.
        if (rc.LOADFS != 1 && rc.LOADFS != 3) {
            error(LOGERR, 3, "(A/A)", " *** ERROR: OPTION (1) IS ONLY AVAILABLE FOR ANALYSIS", " IN THE TIME DOMAIN");
        }
    }
    if (rc.OPTI(2) != 0) {
        info(3, "(/A/A/A)", " (2)  ADDED MASS IS CALCULATED WITH AN ADDED MASS COEFFICIENT OF  1.0 ",
             "      ( WHICH CORRESPONDS TO  CM = 2.0  FOR ALL MEMBERS )",
             "      INDEPENDENT OF THE  CM  GIVEN FOR FORCE CALCULATION");
    }
    if (rc.OPTI(3) != 0) {
        text(" (3)  GLOBAL RESPONSE INTERFACE FILE IS REQUESTED");
        if (rc.LOADFS != 2) {
            error(LOGERR, 3, "(A/A)", " *** ERROR: OPTION (3) IS ONLY AVAILABLE FOR ANALYSIS", " IN THE FREQUENCY DOMAIN");
        }
    }
    if (const int v = rc.OPTI(4); v != 0) option_maccamy_fuchs(v, LOGERR);
    if (rc.OPTI(5) != 0) text(" (5)  WAVE KINEMATICS ARE WRITTEN TO LOAD FILE");
    if (rc.OPTI(6) != 0) text(" (6)  BUOYANCY CALCULATED WITH NON-HORIZONTAL WATERPLANE");
    if (rc.OPTI(7) != 0) text(" (7)  BUOYANCY OF STEEL  N O T  INCLUDED FOR FLOODED MEMBERS");
    if (rc.OPTI(8) != 0) {
        text(" (8)  ACTUAL ENDS OF MEMBER IS USED AS END NODES, I.E. DO NOT TAKE ECCENTRICITIES INTO ACCOUNT");
    }
    if (const int v = rc.OPTI(9); v != 0) text_value(" (9)  SPECIAL MEMBER LOADS DEBUG PRINT (FOR API) SET TO ", v);
    if (const int v = rc.OPTI(10); v != 0) {
        text_value(" (10)  RELAX LIMITATIONS WRT. BREAKING WAVE HEIGHT AND PERIOD ", v);
    }
    if (const int v = rc.OPTI(11); v != 0) {
        text_value(" (11)  BUOYANCY LOADS IN GLOBAL Z DIRECTION ARE INCLUDED IN THE DISTRIBUTED MEMBER LOADS TO THE "
                   "LOADS INTERFACE FILE ",
                   v);
    }
    if (const int v = rc.OPTI(12); v != 0) {
        text_value(" (12)  BUOYANCY LOADS WILL BE INLCUDED FOR MEMBERS LOCATED EXACTLY AT SEABED", v);
        // The lower tolerance is 0.01 passed through METRES_TO_USER_LENGTH, so it is printed only
        // for length units up to index 4, the same limit the units function applies. The upper one
        // is a plain 1.0e-06.
        if (UNIT_FACTORS.LENGTH_INDEX <= 4) {
            info(0, "(A,1PE10.4,A,1PE10.4,A/A)", " (12)  THE TOLERANCE USED IS ", 1.0e-06f, " FOR UPPER LIMIT AND ",
                 METRES_TO_USER_LENGTH(0.01f), " FOR LOWER LIMIT", "       EXPRESSED IN LENGTH UNIT USED IN THIS MODEL");
        }
    }
    if (const int v = rc.OPTI(15); v != 0) option_load_files(v, LOGERR);
    // The seed option is examined only when SEAS cards are present; otherwise even a meaningless
    // value passes unreported.
    if (CARD_COUNTS.SEAS > 0) option_random_seed(rc.OPTI(16), LOGERR);
    // This call has no test for zero, so a zero option reaches the routine as well.
    SET_LISTING_ACCURACY(rc.OPTI(17));
}

}  // namespace

// Runs the steps in the order of the printed summary. An error in one does not stop the next, so a
// single run lists the errors of all of them, and the flag stays raised once set. The order of
// program_execution and file_usage is binding, since the first can reset the geometry save request
// the second reads. Several steps also store settings, so they are needed when the listing is
// muted.
void SEXE81(int& data_check_only, int& input_error) {
    int& LOGCHK = data_check_only;
    int& LOGERR = input_error;
    summary::trace_entry("SEXE81", "    WITH INPUT PARAMETERS:,", LOGCHK, false);
    reserve(100);
    title_box(LOGERR);
    headline(LOGCHK);
    program_execution(LOGERR);
    file_usage();
    units(LOGERR);
    redefinitions(LOGERR);
    print_switches(LOGERR);
    initial_load_case(LOGERR);
    special_options(LOGERR);
    summary::trace_exit("SEXE81", LOGERR);
}

}  // namespace tuvel
