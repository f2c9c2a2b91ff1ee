// The member sections of the hydrodynamic data check: the special API members, the marine-growth
// depth ranges and the members with their own marine growth, and the members with special
// properties, their own buoyancy areas or directional coefficients. Each lists its cards and ties
// them to the definitions they refer to.
#include <algorithm>
#include <string>
#include <string_view>

#include "datacheck/hydrodynamic_data_check.hpp"
#include "state/deck/card_counts.hpp"
#include "runtime/card_values.hpp"
#include "state/deck/coefficient_tables.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/set_name_tables.hpp"
#include "state/deck/cgwd_tables.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel::hydro_check {

namespace {

using summary::block_heading;
using summary::error;
using summary::info;
using summary::message;
using summary::reserve;

// Rows of the MGRW table in use (bounded by its 100 rows).
int growth_rows(int& LOGERR) {
    return summary::rows_within("MGRW", CARD_COUNTS.MGRW, static_cast<int>(HYDRODYNAMIC_CARDS.XMGRW.rows()), LOGERR);
}

// Writes five lines: an empty one, three title lines and an empty one. It serves both as the first
// heading and as the callback that table_row gets, so a heading repeated on a new page has the
// same layout as the first.
void api_heading() {
    info(5, "(/A/A/A/)", "                              BY       OF      AND ACTUAL",
         "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT  ROUGH WAKE CDN    CDL    CMN    CML",
         "                              OF      TYPE       INDEX");
}

// Writes its rows with its own formats rather than through member_range_row, because an API member
// has no set-name form and carries two integer fields (ROUGH, WAKE) ahead of its coefficients. The
// row count n must already be bounded by the caller, since the loop indexes the card table up to
// n.
void api_member_table(int n) {
    const auto& t = HYDRODYNAMIC_CARDS.APIM;
    member_table_page_fit(n);
    block_heading(" DEFINITION OF SPECIAL API MEMBERS:", 45);
    if (n < 1) {
        info(1, "(A)", "    NO SPECIAL API MEMBERS HAVE BEEN DEFINED.");
        return;
    }
    info(1, "(A)", "    THE FOLLOWING SPECIAL API MEMBERS HAVE BEEN DEFINED:");
    api_heading();
    summary::RepeatedHeader repeated;
    // The heading has just been written directly, so the repeater is told about it before the
    // first row. The other tables in these sections use the same order: heading, written(), rows.
    repeated.written();
    // A step or superelement index left at 0 counts as 1, the same rule that member_range applies
    // for the other tables.
    const auto one_for_zero = [](int v) { return v == 0 ? 1 : v; };
    for (int i = 1; i <= n; ++i) {
        const int member = card_int_round(t(i, 2)), through = card_int_round(t(i, 3));
        const int step = one_for_zero(card_int_round(t(i, 4))), type = card_int_round(t(i, 5));
        const int index = one_for_zero(card_int_round(t(i, 6)));
        const int rough = card_int_round(t(i, 7)), wake = card_int_round(t(i, 8));
        // A row without a through-member leaves out the through and step fields. The 24X in its
        // format replaces 6X,I8,1X,I8,1X (6+8+1+8+1 = 24), so the type and the fields after it
        // stay in the same columns. Change both formats together.
        if (through != 0) {
            summary::table_row(repeated, api_heading, "(1X,I8,6X,I8,1X,I8,1X,I8,3X,I8,3X,2I6,4F7.3)", member, through,
                               step, type, index, rough, wake, t(i, 9), t(i, 10), t(i, 11), t(i, 12));
        } else {
            summary::table_row(repeated, api_heading, "(1X,I8,24X,I8,3X,I8,3X,2I6,4F7.3)", member, type, index, rough,
                               wake, t(i, 9), t(i, 10), t(i, 11), t(i, 12));
        }
    }
    info(1, "(A)", "");
}

// The HROUGH warnings: a positive roughness has no effect when every table of a kind has
// roughness number 0.
void roughness_warnings() {
    const CoefficientTable& drag = COEFFICIENT_TABLES.CDRG;
    const CoefficientTable& inertia = COEFFICIENT_TABLES.CMAS;
    // The table count is limited to MAX_ROUGHNESS_COLUMNS before it is compared with the number of
    // tables that have roughness number 0.
    const int drag_tables = std::min(drag.NNTAB, MAX_ROUGHNESS_COLUMNS);
    const int inertia_tables = std::min(inertia.NNTAB, MAX_ROUGHNESS_COLUMNS);
    // The warning needs all the tables to have roughness number 0: with three tables a count of 3
    // warns, while a count of 2 leaves one table that depends on roughness and stays silent. The
    // test for more than zero tables is needed because 0 == 0 would otherwise warn when there is
    // no table to judge.
    if (drag.NCARDS > 0 && drag_tables > 0 && ROUGHNESS_ZERO_TABLES.DRAG == drag_tables) {
        message(3, "(/A/A)",
                "    *** WARNING: NONZERO HROUGH VALUES WILL BE IGNORED IN DRAGFORCE CALCULATIONS AS NO NONZERO",
                "                 ROUGHNUM VALUES IS SPECIFIED IN CDRG-TABLE *** ");
    }
    if (inertia.NCARDS > 0 && inertia_tables > 0 && ROUGHNESS_ZERO_TABLES.INERTIA == inertia_tables) {
        message(3, "(/A/A)",
                "    *** WARNING: NONZERO HROUGH VALUES WILL BE IGNORED IN INERTIA FORCE CALCULATIONS AS NO NONZERO",
                "                 ROUGHNUM VALUES IS SPECIFIED IN CMAS-TABLE ***");
    }
}

// The title wrappers take no arguments, so each can be passed to member_range_row as the callback
// that writes its table's heading again. The titles must line up with the edit descriptors given
// as tail for the rows of the same table.
void growth_member_heading() { member_range_heading("    IMEM"); }

void special_member_heading() { member_range_heading("   DIAM      CDN    CDL    CMN    CML  IGWD"); }

void buoyancy_heading() { member_range_heading("   AREA-NON-FLOODED      AREA-FLOODED"); }

void directional_heading() {
    info(4, "(A/A/A/)", "                              BY       OF      AND ACTUAL",
         "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUPERELEMENT       CD1    CD2    CD3    CM1    CM2    CM3",
         "    ( OR SETNAME )            OF      TYPE       INDEX");
}

// True when a CGWD card defines the coefficient-set index.
bool coefficient_set_defined(int igwd) {
    // The allocation flag is tested before the row count and the values are read. With no table or
    // an empty one the index counts as undefined.
    const CgwdTablesBlock& t = CGWD_TABLES;
    if (!t.ALLOCATED || t.TABLE2.rows < 1) return false;
    // The search stops at the smaller of the number of indices on the cards and the rows the table
    // really has, so neither count alone can carry it past the end. k counts from 1 and the vector
    // from 0, hence k - 1.
    const long rows = std::min<long>(HYDRODYNAMIC_CARDS.NCGWD_INDICES, t.TABLE2.rows);
    for (long k = 1; k <= rows; ++k) {
        if (t.TABLE2.v[static_cast<std::size_t>(k - 1)] == igwd) return true;
    }
    return false;
}

}  // namespace

void special_api_members(int& LOGERR) {
    // The returned n bounds the listing, while the error below tests the card count itself. The
    // cards are listed only when API_FLAG is 1, but one card is enough for the error whatever that
    // flag is.
    const int n = summary::rows_within("APIM", MEMBER_CARD_COUNTS.APIM, 1000, LOGERR);
    if (RUN_CONTROL.API_FLAG == 1) api_member_table(n);
    if (MEMBER_CARD_COUNTS.APIM > 0) error(LOGERR, 2, "(/A)", "    *** ERROR: APIMEM IS NOT IMPLEMENTED ***");
}

// Lists the depth ranges and, in the same pass, counts the rows with a positive roughness and
// those with INFLG 0. The two counts then decide which closing messages are written.
void marine_growth(int& LOGERR) {
    const auto& g = HYDRODYNAMIC_CARDS.XMGRW;
    const int n = growth_rows(LOGERR);
    reserve(-12);
    block_heading(" MARINE GROWTH:", 14);
    // Returns without a message, because marine_growth_by_members writes the line saying that
    // growth is not taken into account, once it knows that no member has its own growth either.
    if (n < 1) return;
    info(6, "(A/A/A//A/)", "    MARINE GROWTH AND ROUGHNESS IS SPECIFIED IN THE FOLLOWING DEPTH RANGES:",
         "    (Z1=-1.0 MEANS LINEAR VARYING MARINE GROWTH", "     AND ROUGHNESS BETWEEN LEVELS GIVEN BY Z2)",
         "    BETWEEN ELEVATIONS     Z1   AND   Z2          HMGRW      HROUGH    INFLG    IMEM   GRWFAC");
    int rough = 0, without_inertia = 0;
    for (int i = 1; i <= n; ++i) {
        const int inflg = card_int_plus_tenth(g(i, 5)), imem = card_int_plus_tenth(g(i, 6));
        info(1, "(19X,4F12.3,5X,I1,5X,I5,2X,F8.4)", g(i, 1), g(i, 2), g(i, 3), g(i, 4), inflg, imem, g(i, 7));
        // Each comparison adds 1 when true. Column 4 is HROUGH, so one range with a positive value
        // is enough to call roughness_warnings.
        rough += g(i, 4) > 0.0f;
        without_inertia += inflg == 0;
    }
    if (rough > 0) roughness_warnings();
    // With 5 rows of which 2 have INFLG 0, the message says that 3 out of the 5 are included in
    // the inertia forces. Only when all rows have INFLG 0 is growth reported as left out.
    if (without_inertia == n) {
        info(2, "(/A)", "    MARINE GROWTH IS NOT INCLUDED IN INERTIA FORCE CALCULATION. ");
    } else {
        info(3, "(/A,I2,A/A,I2,A)", "    MARINE GROWTH IS INCLUDED IN INERTIA FORCES FOR ", n - without_inertia,
             " DEPTHRANGES / INTERPOLATION POINTS", "    OUT OF THE ", n, " DEPTHRANGES / POINTS DEFINED.");
    }
}

void marine_growth_by_members(int& LOGERR) {
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    const int n = summary::rows_within("MEMG", MEMBER_CARD_COUNTS.MEMG, MAX_RANGE_CARDS, LOGERR);
    // The MGRW rows are needed here as the list in which each member card's IMEM must be found.
    const int growth = growth_rows(LOGERR);
    member_table_page_fit(n);
    block_heading(" MARINE GROWTH BY MEMBERS:", 25);
    if (n < 1) {
        info(2, "(A/)", "    INDIVIDUAL MARINE GROWTH OR ROUGHNESS IS NOT SPECIFIED FOR ANY MEMBERS.");
    } else {
        info(1, "(A)", "    INDIVIDUAL MARINE GROWTH AND ROUGHNESS ARE SPECIFIED FOR THE FOLLOWING MEMBERS:");
        growth_member_heading();
        summary::RepeatedHeader repeated;
        repeated.written();
        const auto& t = h.MEMG;
        for (int i = 1; i <= n; ++i) {
            const int imem = card_int_plus_tenth(t(i, 6));
            // An IMEM below 1 gets its own error and skips the search, so one card does not draw
            // both messages. After either error the row is still listed, and the loop goes on to
            // report the remaining cards.
            if (imem < 1) {
                error(LOGERR, 2, "(/A)", "    *** ERROR: IMEM=0 IS AN ILLEGAL VALUE");
            } else {
                bool found = false;
                // Both IMEM values go through the same conversion, so the match compares integers
                // and not card reals. The search ends at the first match. With no MGRW rows the
                // loop does not run, and a positive IMEM is reported as missing.
                for (int k = 1; k <= growth && !found; ++k) found = card_int_plus_tenth(h.XMGRW(k, 6)) == imem;
                if (!found) error(LOGERR, 2, "(/A,I5,A)", "    *** ERROR: MGRW CARD WITH IMEM=", imem, " DO NOT EXISTS");
            }
            const MemberRange r = member_range(t(i, 1), t(i, 2), t(i, 3), t(i, 4), t(i, 5), SET_NAME_TABLES.copy(SET_MEMG, i));
            member_range_row(repeated, growth_member_heading, r, "7X,I5", imem);
        }
        info(1, "(A)", "");
    }
    // This closes both growth sections: it is written only when there are neither depth ranges nor
    // member cards.
    if (CARD_COUNTS.MGRW < 1 && n < 1) info(1, "(A)", "    MARINE GROWTH AND/OR ROUGHNESS IS NOT TAKEN INTO ACCOUNT. ");
}

void special_members(int& LOGERR) {
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    const int n = summary::rows_within("SPEC", MEMBER_CARD_COUNTS.SPEC, MAX_RANGE_CARDS, LOGERR);
    member_table_page_fit(n);
    block_heading(" MEMBERS WITH SPECIAL HYDRODYNAMIC PROPERTIES:", 45);
    if (n < 1) {
        info(1, "(A)", "    NO MEMBERS HAVE BEEN DEFINED AS SPECIAL.");
        return;
    }
    info(2, "(A/A)", "    THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH SPECIAL PROPERTIES:",
         "    (VALUE -1.000 MEANS ORIGINAL VALUE RETAINED)");
    special_member_heading();
    summary::RepeatedHeader repeated;
    repeated.written();
    const auto& t = h.SPEC;
    bool longitudinal = false;
    for (int i = 1; i <= n; ++i) {
        const MemberRange r = member_range(t(i, 1), t(i, 2), t(i, 3), t(i, 4), t(i, 5), SET_NAME_TABLES.copy(SET_SPEC, i));
        const int igwd = card_int_trunc(t(i, 11));
        // A negative diameter means that the original is kept, so a text takes the place of the
        // number. It is 12 characters wide like F12.3, which keeps the coefficients in their
        // columns. Those are printed as given, with -1.000 explained in the heading text.
        if (t(i, 6) < 0.0f) {
            member_range_row(repeated, special_member_heading, r, "3X,A12,4F7.3,I5", FText<12>("  RETAINED  "), t(i, 7),
                             t(i, 8), t(i, 9), t(i, 10), igwd);
        } else {
            member_range_row(repeated, special_member_heading, r, "3X,F12.3,4F7.3,I5", t(i, 6), t(i, 7), t(i, 8),
                             t(i, 9), t(i, 10), igwd);
        }
        // Columns 8 and 10 are CDL and CML. One positive value in the table is enough, while 0 or
        // the -1.000 for a retained value does not count. The flag is collected over all rows so
        // that the warning comes at most once, after the table.
        if (t(i, 8) > 0.0f || t(i, 10) > 0.0f) longitudinal = true;
        // The index is looked up only when CGWD cards and sea states are present and the card
        // names a set, that is IGWD above 0. A card with IGWD 0 passes without a lookup.
        if (h.NCGWD > 0 && igwd > 0 && WAVE_LIST_COUNTERS.NSEA > 0 && !coefficient_set_defined(igwd)) {
            error(LOGERR, 3, "(/A/6X,A,I5,A,I5)", "  *** ERROR : IGWD INDEX SPECIFIED NOT FOUND", "ISPEC=", i, ", IGWD=",
                  igwd);
        }
    }
    if (longitudinal && RUN_CONTROL.ILFSAV > 0) longitudinal_drag_warning();
    info(1, "(A)", "");
}

void buoyancy_areas(int& LOGERR) {
    const int n = summary::rows_within("BUOA", MEMBER_CARD_COUNTS.BUOA, MAX_RANGE_CARDS, LOGERR);
    member_table_page_fit(n);
    block_heading(" MEMBERS WITH USER DEFINED BUOYANCY AREAS :", 45);
    if (n < 1) {
        info(2, "(A/)", "    INDIVIDUAL BUOYANCY AREA IS NOT SPECIFIED FOR ANY MEMBERS.");
        return;
    }
    info(2, "(A/A)", "    THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH NON-FLOODED AND FLOODED BUOYANCY AREAS:",
         "    (VALUE -1.000 MEANS DEFAULT VALUE RETAINED)");
    buoyancy_heading();
    summary::RepeatedHeader repeated;
    repeated.written();
    const auto& t = HYDRODYNAMIC_CARDS.BUOA;
    for (int i = 1; i <= n; ++i) {
        const MemberRange r = member_range(t(i, 1), t(i, 2), t(i, 3), t(i, 4), t(i, 5), SET_NAME_TABLES.copy(SET_BUOA, i));
        const float non_flooded = t(i, 6), flooded = t(i, 7);
        member_range_row(repeated, buoyancy_heading, r, "5X,2F18.3", non_flooded, flooded);
        // The areas are compared only when both are given, since a negative one stands for the
        // default. For example, 0.5 non-flooded with 0.8 flooded is an error, while -1.000 with
        // 0.8 is not compared. Equal areas are accepted.
        if (non_flooded >= 0.0f && flooded >= 0.0f && non_flooded < flooded) {
            error(LOGERR, 2, "(/A)",
                  "    *** ERROR: THE INPUT NON-FLOODED BUOYANCY AREA IS SMALLER THAN THE INPUT FLOODED BUOYANCY AREA  "
                  "FOR THIS MEMBER OR SET *** ");
        }
    }
    info(1, "(A)", "");
}

// Reads its ranges through member_range but writes the rows with its own formats, because its
// heading spaces the range columns differently from the shared layout.
void directional_members(int& LOGERR) {
    const int n = summary::rows_within("CDIR", HYDRODYNAMIC_CARDS.NCDIR, MAX_RANGE_CARDS, LOGERR);
    member_table_page_fit(n);
    block_heading(" MEMBERS WITH DIRECTIONAL HYDRODYNAMIC COEFFICIENTS:", 51);
    if (n < 1) {
        info(1, "(A)", "    NO MEMBERS HAVE DIRECTIONAL HYDRODYNAMIC COEFFICIENTS.");
        return;
    }
    member_axes_warning();
    info(4, "(A/A//)", " THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH DIRECTIONAL HYDRODYNAMIC COEFFICIENTS",
         "    (VALUE -1.000 MEANS ORIGINAL VALUE RETAINED)");
    directional_heading();
    summary::RepeatedHeader repeated;
    repeated.written();
    const auto& t = HYDRODYNAMIC_CARDS.CDIR;
    bool longitudinal = false;
    for (int i = 1; i <= n; ++i) {
        const MemberRange r = member_range(t(i, 1), t(i, 2), t(i, 3), t(i, 4), t(i, 5), SET_NAME_TABLES.copy(SET_CDIR, i));
        // The three forms keep the type in the same column. After the member, the range form uses
        // 3+8+3+8+1 = 23 positions, which 23X replaces for a single member. A set name takes
        // 4+8+20 = 32 positions, equal to 1+8+23.
        if (r.member == 0) {
            summary::table_row(repeated, directional_heading, "(4X,A8,20X,I8,3X,I8,10X,6F7.3)", r.set, r.type, r.index,
                               t(i, 6), t(i, 7), t(i, 8), t(i, 9), t(i, 10), t(i, 11));
        } else if (r.through != 0) {
            summary::table_row(repeated, directional_heading, "(1X,I8,3X,I8,3X,I8,1X,I8,3X,I8,10X,6F7.3)", r.member,
                               r.through, r.step, r.type, r.index, t(i, 6), t(i, 7), t(i, 8), t(i, 9), t(i, 10),
                               t(i, 11));
        } else {
            summary::table_row(repeated, directional_heading, "(1X,I8,23X,I8,3X,I8,10X,6F7.3)", r.member, r.type, r.index,
                               t(i, 6), t(i, 7), t(i, 8), t(i, 9), t(i, 10), t(i, 11));
        }
        // Columns 7 and 10 are CD2 and CM2, so the second direction is the one that counts here
        // for the longitudinal drag warning.
        if (t(i, 7) > 0.0f || t(i, 10) > 0.0f) longitudinal = true;
    }
    if (longitudinal && RUN_CONTROL.ILFSAV > 0) longitudinal_drag_warning();
    info(1, "(A)", "");
}

}  // namespace tuvel::hydro_check
