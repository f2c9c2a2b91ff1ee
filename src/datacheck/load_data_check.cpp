// The load data check: summary of the environment and load input, its checks, and the input
// values it completes for the computing phases. This file holds the routine's frame and the
// general sections (moment reference, segmentation, water depth, currents, member and conductor
// loads to be printed).
#include "datacheck/load_data_check.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "datacheck/data_check_summaries.hpp"
#include "datacheck/summary_listing.hpp"
#include "state/deck/card_counts.hpp"
#include "runtime/card_values.hpp"
#include "state/deck/current_profile_table.hpp"
#include "state/run/depth_membership.hpp"
#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/sea_card_modules.hpp"
#include "state/deck/set_name_tables.hpp"
#include "state/deck/mseg_settings.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace load_check {

namespace {

using summary::block_heading;
using summary::error;
using summary::info;
using summary::message;
using summary::RepeatedHeader;
using summary::reserve;
using summary::table_row;

int nearest(float v) { return card_int_round(v); }
int whole(float v) { return card_int_plus_tenth(v); }
// A zero in a step or index column is listed as 1; the card table itself keeps its zero.
int one_for_zero(int v) { return v == 0 ? 1 : v; }

void moment_reference() {
    reserve(-8);
    block_heading(" MOMENT REFERENCE POINT:", 23);
    if (CARD_COUNTS.MOMT < 1) {
        info(2, "(A/A)", "    THE ORGIN OF THE GLOBAL COORDINATE SYSTEM WILL BE USED AS DEFAULT",
             "    FOR THE MOMENT REFERENCE POINT, I.E. : XM=0.0   YM=0.0   ZM=0.0 ");
        return;
    }
    const MomentReferenceBlock& m = MOMENT_REFERENCE;
    info(3, "(A//A,F12.3,A,F12.3,A,F12.3)", "    THE MOMENT REFERENCE POINT COORDINATES HAVE BEEN SPECIFIED AS:",
         "    XM=", m.XM, "   YM=", m.YM, "   ZM=", m.ZM);
}

// Lists the segmentation rules in order of precedence: automatic segmentation overrides everything
// and ends the section, then the depth ranges of the SEGM cards, then one coefficient for whatever
// lies outside them. LOGERR is touched only through the row count check.
void member_segmentation(int& LOGERR) {
    reserve(-6);
    block_heading(" MEMBER SEGMENTATION:", 20);
    if (MSEG_SETTINGS.AUTO_SEGMENTATION != 0) {
        info(2, "(4X,A/4X,A)", "AUTO-SEGMENTATION IS ENABLED.", "GLOBAL SEGMENTATION COEFFICIENT WILL BE IGNORED.");
        return;
    }
    if (CARD_COUNTS.SEGM > 0) {
        const auto& segm = SEGMENTATION_TABLE.SEGM;
        const int n = summary::rows_within("SEGM", CARD_COUNTS.SEGM, static_cast<int>(segm.rows()), LOGERR);
        reserve(n + 16);
        info(0, "(A//A/)", "    MEMBER SEGMENTATION IS SPECIFIED FOR THE FOLLOWING DEPTH RANGES:",
             "    BETWEEN ELEVATIONS        Z1    AND   Z2         SEG       SLMIN       SLMAX      IMEM");
        // Only the first n rows are read, since the card count may be larger than the table. The
        // rows are written with a line count of 0, so the room for them is asked for beforehand: 4
        // rows ask for 20 lines.
        for (int i = 1; i <= n; ++i) {
            info(0, "(22X,5F12.3,3X,I5)", segm(i, 1), segm(i, 2), segm(i, 3), segm(i, 4), segm(i, 5),
                 whole(segm(i, 6)));
        }
        info(0, "(//A)", "    OUTSIDE THE SPECIFIED DEPTH RANGE - ");
    }
    if (CARD_COUNTS.MSEG > 0) {
        info(1, "(A,F8.1)", "    THE MEMBER SEGMENTATION COEFFICIENT IS SET TO SEG=", MSEG_SETTINGS.SEG);
    } else {
        info(1, "(A)", "    THE DEFAULT VALUE SEG=1.0 IS USED FOR THE MEMBER SEGMENTATION COEFFICIENT. ");
    }
}

// True when some SEGM card defines the segmentation number imem.
bool segm_defines(int imem) {
    const auto& segm = SEGMENTATION_TABLE.SEGM;
    // Clamped without a report because member_segmentation has already put the same count through
    // rows_within. Going through it again here would repeat that check for each MEMS row.
    const int n = std::clamp(CARD_COUNTS.SEGM, 0, static_cast<int>(segm.rows()));
    for (int k = 1; k <= n; ++k) {
        if (whole(segm(k, 6)) == imem) return true;
    }
    return false;
}

// Lists the MEMS cards and checks that each IMEM refers to a number defined on a SEGM card. With
// automatic segmentation the section ends before any card is looked at, so a wrong IMEM is not
// reported then.
void segmentation_by_members(int& LOGERR) {
    const int count = MEMBER_CARD_COUNTS.MEMS;
    // Asks for room for the heading and the rows together, with the rows capped at the table size:
    // 5 cards give -17.
    reserve(count < 1 ? -6 : -(std::min(count, MAX_RANGE_CARDS) + 12));
    block_heading(" SEGMENTATION BY REFERENCE TO MEMBERS:", 37);
    if (MSEG_SETTINGS.AUTO_SEGMENTATION != 0) {
        info(2, "(A/A)", "    AUTO-SEGMENTATION IS ENABLED.", "    ALL INDIVIDUAL SEGMENTATION COEFFICIENTS WILL BE IGNORED.");
        return;
    }
    if (count < 1) {
        info(2, "(A/)", "    INDIVIDUAL SEGMENTATION IS NOT SPECIFIED FOR ANY MEMBERS.");
        return;
    }
    info(1, "(A)", "    INDIVIDUAL SEGMENTATION ARE SPECIFIED FOR THE FOLLOWING MEMBERS:");
    const auto header = [] {
        info(6, "(//A/A/A/)", "                              BY       OF      AND ACTUAL",
             "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT    IMEM",
             "    ( OR SETNAME )            OF      TYPE       INDEX");
    };
    // The first header is written directly, and written() records that before table_row takes over
    // with the same lambda for later repeats.
    header();
    RepeatedHeader repeated;
    repeated.written();
    const auto& mems = MEMBER_SEGMENT_TABLE.MEMSEG;
    const int n = summary::rows_within("MEMS", count, MAX_RANGE_CARDS, LOGERR);
    for (int i = 1; i <= n; ++i) {
        const int member = nearest(mems(i, 1)), through = nearest(mems(i, 2));
        const int step = one_for_zero(nearest(mems(i, 3))), type = nearest(mems(i, 4));
        const int index = one_for_zero(nearest(mems(i, 5))), imem = nearest(mems(i, 6));
        // A bad IMEM sets the error flag but does not skip the card: its row is still listed right
        // after the message. The first test also catches negative numbers, which therefore never
        // reach segm_defines.
        if (imem < 1) {
            error(LOGERR, 2, "(/A)", "    *** ERROR: IMEM=0 IS AN ILLEGAL VALUE");
        } else if (!segm_defines(imem)) {
            error(LOGERR, 2, "(/A,I5,A)", "    *** ERROR: SEGM CARD WITH IMEM=", imem, " DO NOT EXISTS");
        }
        // Member 0 means the card names a set, and the name is looked up by the card's row i, so i
        // must stay the row number of the card table. A nonzero second value makes it a range with
        // a step; otherwise it is a single member and the step is left out.
        if (member == 0) {
            table_row(repeated, header, "(4X,A8,21X,I8,3X,I8,7X,I5)", SET_NAME_TABLES.copy(SET_MEMS, i), type,
                      index, imem);
        } else if (through != 0) {
            table_row(repeated, header, "(1X,I8,6X,I8,1X,I8,1X,I8,3X,I8,7X,I5)", member, through, step, type, index,
                      imem);
        } else {
            table_row(repeated, header, "(1X,I8,24X,I8,3X,I8,7X,I5)", member, type, index, imem);
        }
    }
    info(1, "(A)", " ");
}

// Lists the depths, with their identifiers when these are in use, and reports conflicts. The
// identifier conflicts come first and do not end the section, so the depths are still listed below
// them; only a run without DPTH cards stops early.
void water_depth(int& LOGERR) {
    const DepthTableBlock& d = DPTH;
    const bool identifiers = d.IDENTIFIER_FLAG == 1;
    reserve(-7);
    block_heading(" WATER DEPTH SPECIFICATION:", 26);
    if (identifiers) {
        static constexpr std::string_view MIXED = "    *** ERROR : ZERO AND NON-ZERO DEPTH INDECES USED - CARD *DPTH*";
        static constexpr std::string_view REPEATED = "    *** ERROR : REPEATED DEPTH INDECES - CARD *DPTH*";
        // The code was set before this check: -1 stands for mixed zero and nonzero identifiers, -2
        // for repeated ones and -3 for both, which is why -3 appears in both tests and gives two
        // messages.
        const int code = DEPTH_MEMBERSHIP.DPTH_CODE;
        if (code == -1 || code == -3) error(LOGERR, 3, "(/A/)", MIXED);
        if (code == -2 || code == -3) error(LOGERR, 3, "(/A/)", REPEATED);
    }
    if (CARD_COUNTS.DPTH < 1) {
        error(LOGERR, 2, "(/A)", "    *** ERROR: NO WATER DEPTH HAS BEEN SPECIFIED ON CARD TYPE DPTH *** ");
        return;
    }
    const int n = summary::rows_within("DPTH", CARD_COUNTS.DPTH, MAX_DEPTHS, LOGERR);
    info(2, "(A/)", "    THE WATER DEPTH HAS BEEN SPECIFIED TO:");
    if (identifiers) {
        info(1, "(A)", "           DEPTH    IDPTN");
        for (int k = 1; k <= n; ++k) info(1, "(4X,F12.3,2X,I7)", d.DEPTH(k), d.IDPTN(k));
    } else {
        for (int k = 1; k <= n; ++k) info(1, "(A,F12.3)", "    DEPTH=", d.DEPTH(k));
    }
    // Tests the number of cards given, not the clamped n, and sets the error flag only when SEAS
    // cards are present as well; several depths alone are accepted.
    if (CARD_COUNTS.DPTH > 1 && CARD_COUNTS.SEAS > 0) {
        error(LOGERR, 2, "(/A)", "    *** ERROR: ONLY ONE DEPTH IS POSSIBLE WHEN CARD TYPE SEASIM HAS BEEN SPECIFIED *** ");
    }
    // A depth with a negative SKIP gives only a warning, so the input-error flag stays as it is.
    if (identifiers) {
        for (int k = 1; k <= n; ++k) {
            if (d.SKIP(k) < 0) {
                message(2, "(/A,I4,A)", "    *** WARNING: DEPTH MARKED WITH NUMBER:", d.IDPTN(k),
                        " NOT INCLUDED IN CALCULATION");
            }
        }
    }
}

// Lists one current table. Here t is the position in the block, while the number shown is the one
// from the card, and the two need not agree. The caller must pass a level count already held to
// the table's room, as the loops index up to it unchecked.
void current_table(int t, int levels) {
    const CurrentProfileTableBlock& c = CURRENT_PROFILE_TABLE;
    info(2, "(/A,I3)", "    TABLE NO.", nearest(c.NUMBER(t)));
    // Below 1 the table holds three velocity components per level; from 1 on it holds a single
    // speed that follows the wave direction, and the other columns are not read.
    const int type = whole(c.OPTION(t));
    if (type < 1) {
        info(2, "(A/)", "+                           Z           VX          VY          VZ ");
        for (int l = 1; l <= levels; ++l) {
            info(1, "(19X,F12.3,3(1X,F11.3))", c.Z(l, t), c.VX(l, t), c.VY(l, t), c.VZ(l, t));
        }
        // The card reader marks a table whose levels it turned from speed and direction with -1.0,
        // which the truncation above takes to 0: the sign of the value itself decides the note.
        if (c.OPTION(t) < 0.0f) {
            info(3, "(/A/A)", "    NOTE :   CURRENT DIRECTION THETA HAS BEEN TAKEN INTO ACCOUNT",
                 "             WHEN SETTING UP THE TABLE ABOVE.");
        }
        return;
    }
    info(2, "(A/)", "+                           Z            V       (THE CURRENT IS RUNNING WITH THE WAVE)");
    for (int l = 1; l <= levels; ++l) {
        const float z = c.Z(l, t), v = c.SPEED(l, t);
        // From a million on, the fixed format can run out of room: -1000000.000 takes 12
        // characters and F11.3 has 11, which Fortran shows as asterisks. One large value switches
        // the whole row to exponent form.
        if (std::abs(z) >= 1.0e6f || std::abs(v) >= 1.0e6f) {
            info(1, "(20X,E11.4,1X,E11.4)", z, v);
        } else {
            info(1, "(19X,F12.3,1X,F11.3)", z, v);
        }
    }
}

// Lists the current tables, holding both the number of tables and the levels of each to the room
// of the block before anything is indexed.
void currents(int& LOGERR) {
    const CurrentProfileTableBlock& c = CURRENT_PROFILE_TABLE;
    const int tables = summary::rows_within("CRNT", c.NTABLES, MAX_CURRENT_TABLES, LOGERR);
    // Levels of table t within the table's room.
    const auto levels = [&](int t) { return summary::rows_within("CRNT", c.NLEVELS(t), MAX_CURRENT_LEVELS, LOGERR); };
    // The first table's levels are clamped here without a report, because the loop below passes
    // the same count through levels() and would otherwise check it twice. With 10 levels in the
    // first table the request is -22; without tables it is -12.
    reserve(-(12 + (tables > 0 ? std::clamp(c.NLEVELS(1), 0, MAX_CURRENT_LEVELS) : 0)));
    block_heading(" CURRENT SPECIFICATION:", 22);
    if (tables < 1) {
        info(1, "(A)", "    NO CURRENT TABLES HAVE BEEN SPECIFIED. ");
        return;
    }
    info(1, "(A)", "    CURRENT IS SPECIFIED BY THE FOLLOWING TABLE(S):");
    for (int t = 1; t <= tables; ++t) {
        const int n = levels(t);
        // Room for the first table was asked for together with the heading, so only the later ones
        // ask for their own.
        if (t > 1) reserve(-(2 + n));
        current_table(t, n);
    }
}

// The sea state or step column of a member-print row: I3, or "ALL" below 1.
std::string all_or_number(int v) {
    // A zero or negative number selects everything. Numbers from 1 to 999 fit the three characters
    // that the A3 columns of the caller expect.
    if (v < 1) return "ALL";
    std::string text;
    fio::write_internal(text, 3, "(I3)", {v});
    return text;
}

// Lists the members whose loads are to be printed. The table appears in runs without load
// simulation, and in a simulation only when memcon is 3; any other simulation gets just the
// warning that the MPRT cards are ignored.
void member_loads(int& LOGERR) {
    const int count = MEMBER_CARD_COUNTS.MPRT;
    if (count < 1) return;
    reserve(100);
    block_heading(" MEMBER LOADS TO BE PRINTED:", 27);
    const SeaCardModulesBlock& s = SEA_CARD_MODULES;
    const bool simulation = s.NLOASIM > 0;
    const int memcon = whole(s.LOASIM1(7));
    const int loadfs = RUN_CONTROL.LOADFS;
    if (!simulation || memcon == 3) {
        const auto header = [loadfs] {
            constexpr std::string_view h1 = "                              BY       OF      AND ACTUAL   FOR     AND    ";
            // The last column is a time or phase step for load types 1 and 3 and a frequency index
            // for type 2, so the heading follows LOADFS while the rows keep one layout.
            if (loadfs == 1 || loadfs == 3) {
                info(4, "(A/A/A/)", h1, "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT  SUP.ELEMENT  SEA  TIME/PHASE",
                     "    ( 0R SETNAME )            OF      TYPE       INDEX     STATE    STEP   ");
            } else if (loadfs == 2) {
                info(4, "(A/A/A/)", h1, "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT   SEA  FREQUENCY ",
                     "    ( OR SETNAME )            OF      TYPE       INDEX     STATE   INDEX   ");
            }
        };
        header();
        RepeatedHeader repeated;
        repeated.written();
        const auto& p = MEMBER_PRINT_TABLE.XMPRT;
        // With LOADFS below 1 no rows are listed and the card count is not checked either.
        const int n = loadfs >= 1 ? summary::rows_within("MPRT", count, MAX_RANGE_CARDS, LOGERR) : 0;
        for (int i = 1; i <= n; ++i) {
            const int member = whole(p(i, 1)), through = whole(p(i, 2));
            const int step = one_for_zero(whole(p(i, 3))), type = whole(p(i, 4));
            const int index = one_for_zero(whole(p(i, 5)));
            // Both columns become text first, so that one row format can show either a number or
            // ALL.
            const std::string sea = all_or_number(whole(p(i, 6))), time = all_or_number(whole(p(i, 7)));
            if (member == 0) {
                table_row(repeated, header, "(4X,A8,26X,I3,9X,I2,7X,A3,6X,A3)", SET_NAME_TABLES.copy(SET_MPRT, i),
                          type, index, sea, time);
            } else if (through != 0) {
                table_row(repeated, header, "(I8,9X,I8,1X,I6,6X,I3,9X,I2,7X,A3,6X,A3)", member, through, step, type,
                          index, sea, time);
            } else {
                table_row(repeated, header, "(I8,30X,I3,9X,I2,7X,A3,6X,A3)", member, type, index, sea, time);
            }
        }
    }
    // Reached by every run with MPRT cards, after the table if there was one; without simulation
    // there is nothing more to say.
    if (!simulation) return;
    if (memcon == 3) {
        info(2, "(/A)", "    TIME HISTORIES FOR LOADS ON THESE MEMBERS WILL BE SAVED FOR LATER STATISTICAL ANALYSIS");
    } else {
        message(3, "(/A/A)", "    *** WARNING: PRINTING SPECIFICATIONS ON CARD TYPE MPRT ARE IGNORED",
                "                 WHEN PERFORMING TIME SIMULATIONS OF LOADS ***");
    }
}

}  // namespace

// Compares with the number given on the card, not with the position: with two tables numbered 3
// and 7, asking for 2 gives false. An excessive table count is clamped silently, since currents()
// has already checked it.
bool current_table_exists(int number) {
    const CurrentProfileTableBlock& c = CURRENT_PROFILE_TABLE;
    const int tables = std::clamp(c.NTABLES, 0, MAX_CURRENT_TABLES);
    for (int t = 1; t <= tables; ++t) {
        if (card_int_round(c.NUMBER(t)) == number) return true;
    }
    return false;
}

// The order is that of the listing, and member_segmentation must run before
// segmentation_by_members, which relies on the SEGM count having been checked.
void general_load_input(int& LOGERR) {
    moment_reference();
    member_segmentation(LOGERR);
    segmentation_by_members(LOGERR);
    water_depth(LOGERR);
    currents(LOGERR);
    member_loads(LOGERR);
}

void conductor_loads(int& LOGERR) {
    const int count = CONDUCTOR_PRINT_TABLE.NCPRT;
    if (count < 1) return;
    // The cards are not looked at; their count is still held to the table.
    summary::rows_within("CPRT", count, static_cast<int>(CONDUCTOR_PRINT_TABLE.CPRT.rows()), LOGERR);
    reserve(-6);
    block_heading(" CONDUCTOR LOADS TO BE PRINTED:", 30);
    info(1, "(A)", "    CONDUCTORS CANNOT BE TREATED IN PRESENT VERSION OF TUVEL. ");
}

}  // namespace load_check

// Runs the sections of the load data check in listing order. LOGERR is an alias of input_error, so
// a section's error reaches the caller at once, and since nothing resets it here a value set
// earlier survives. The deterministic sea states must come before frequency_domain, whose wind
// part reads WIND_IN_USE and counts on the WIND cards having been checked when sea states exist.
// data_check_only serves only the entry trace; it does not change which sections run.
void SLOA81(int& data_check_only, int& input_error) {
    const int& LOGCHK = data_check_only;
    int& LOGERR = input_error;
    summary::trace_entry("SLOA81", "    WITH INPUT PARAMETERS:", LOGCHK, false);
    load_check::general_load_input(LOGERR);
    load_check::kinematics_printout(LOGERR);
    load_check::newwave_parameters(LOGERR);
    load_check::conductor_loads(LOGERR);
    load_check::deterministic_sea_states(LOGERR);
    load_check::measured_and_simulated_sea(LOGERR);
    load_check::load_simulation(LOGERR);
    load_check::frequency_domain(LOGERR);
    summary::trace_exit("SLOA81", LOGERR);
}

}  // namespace tuvel
