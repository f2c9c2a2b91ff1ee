// The geometry summary: the structure given on cards (batch mode), conductors, conductor arrays,
// leg permeability factors, overlapping, flooded and eliminated members, eliminated superelement
// types and the mudplane elevation; the checks of a card-defined structure and of the leg codes.
#include <string>
#include <string_view>

#include "datacheck/data_check_summaries.hpp"
#include "datacheck/summary_listing.hpp"
#include "state/deck/card_counts.hpp"
#include "runtime/card_values.hpp"
#include "state/deck/geometry_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/set_name_tables.hpp"
#include "state/deck/superelement_selection.hpp"
#include "platform/fortran_io.hpp"
#include "structure/bawmg_code_map.hpp"

namespace tuvel {

namespace {

using summary::block_heading;
using summary::error;
using summary::info;
using summary::message;
using summary::RepeatedHeader;
using summary::reserve;
using summary::table_row;

// Card tables hold numbers as floats, so node, member, category and set indices go through this
// one helper before they are printed or compared. Using the same conversion everywhere keeps a
// number in one table equal to the same number in another.
int whole(float v) { return card_int_plus_tenth(v); }

// Names one card type at most: the first of NODE, MEMB and DIAM with a positive count. With 12
// NODE cards and 4 MEMB cards only NODE is mentioned. It takes no error flag, so ignored structure
// cards never stop the run from here.
void interface_mode_warning() {
    const GeometryCardsBlock& g = GEOMETRY_CARDS;
    reserve(-2);
    const char* type = g.NNODE > 0 ? "NODE" : g.NMEMB > 0 ? "MEMB" : g.NDIAM > 0 ? "DIAM" : nullptr;
    if (type == nullptr) return;
    message(2, "(/A,A,A)", "    *** WARNING: INFORMATION ON CARD TYPE ", type, " IS IGNORED IN INTERFACE MODE *** ");
}

// Lists the nodes, or raises the input error and returns when there are none. The return leaves
// only this table, so the caller still goes on to members and diameters and one run can report all
// three as absent.
void nodes(int& LOGERR) {
    const GeometryCardsBlock& g = GEOMETRY_CARDS;
    if (g.NNODE < 1) {
        error(LOGERR, 2, "(/A)", "    *** ERROR: NO NODE COORDINATES DEFINED *** ");
        return;
    }
    constexpr std::string_view columns = "    NODENUMBER   X-COORDINATE   Y-COORDINATE   Z-COORDINATE";
    info(4, "(A//A/)", "    NODES DEFINED:", columns);
    RepeatedHeader header;
    // The first heading was written by hand together with the title, so the header object is told
    // about it here. The callback then supplies the column line alone when the heading is needed
    // again.
    header.written();
    const auto repeat = [&] { info(2, "(A/)", columns); };
    // The loop bound is taken from the card count and the table's row capacity together, so a
    // count larger than the table does not lead straight to reads beyond it. The later tables
    // follow the same pattern.
    const int n = summary::rows_within("NODE", g.NNODE, static_cast<int>(g.NODE.rows()), LOGERR);
    for (int i = 1; i <= n; ++i) {
        table_row(header, repeat, "(2X,I8,8X,E10.2,5X,E10.2,5X,E10.2)", whole(g.NODE(i, 1)), g.NODE(i, 2),
                  g.NODE(i, 3), g.NODE(i, 4));
    }
}

// ncat is the bounded number of DIAM rows, which the caller works out beforehand because each
// member's category is looked up in that table. With ncat 0 the search finds nothing, so every
// member counts as undefined.
void members(int ncat, int& LOGERR) {
    const GeometryCardsBlock& g = GEOMETRY_CARDS;
    if (g.NMEMB < 1) {
        reserve(-2);
        error(LOGERR, 2, "(/A)", "    *** ERROR: NO MEMBERS DEFINED *** ");
        return;
    }
    reserve(100);
    constexpr std::string_view fmt = "(20X,A/4X,A/18X,A/)";
    constexpr std::string_view h1 = "NODE      NODE";
    constexpr std::string_view h2 = "MEMBERNUMBER   NUMBER    NUMBER   DIAMETER";
    constexpr std::string_view h3 = "AT END 1  AT END 2  CATEGORY";
    info(6, "(A/)", "    MEMBERS DEFINED:");
    // The title and the column heading are two writes but one block: the first call carries the
    // line count for both, 2 for the title and 4 for the heading, and this one passes 0 so that
    // its lines are not counted twice.
    info(0, fmt, h1, h2, h3);
    RepeatedHeader header;
    header.written();
    const auto repeat = [&] { info(4, fmt, h1, h2, h3); };
    const int n = summary::rows_within("MEMB", g.NMEMB, static_cast<int>(g.MEMB.rows()), LOGERR);
    bool undefined = false;
    for (int i = 1; i <= n; ++i) {
        const int category = g.MEMB(i, 4);
        bool found = false;
        // Linear search that stops at the first match. DIAM holds the category number as a float
        // and it is converted before the comparison. For category 3 and DIAM numbers 1, 3, 5 the
        // search ends at k = 2.
        for (int k = 1; k <= ncat && !found; ++k) found = whole(g.DIAM(k, 1)) == category;
        // Only remembered here and reported once after the table, so that many bad members give
        // one error and the rows stay together.
        undefined = undefined || !found;
        table_row(header, repeat, "(3X,I8,4X,I8,2X,I8,7X,I3)", g.MEMB(i, 1), g.MEMB(i, 2), g.MEMB(i, 3), category);
    }
    if (undefined) {
        error(LOGERR, 2, "(/A)", "    *** ERROR: UNDEFINED DIAMETER CATEGORIES ARE REFERENCED ON CARD TYPE MEMB *** ");
    }
}

// n is the DIAM bound already used by the member check, so both work on the same rows. The test
// for an empty table uses the raw card count instead.
void categories(int n, int& LOGERR) {
    const GeometryCardsBlock& g = GEOMETRY_CARDS;
    if (g.NDIAM < 1) {
        error(LOGERR, 2, "(/A)", "    *** ERROR: NO DIAMETER CATEGORIES DEFINED *** ");
        return;
    }
    // Room for the table on this page when it fits, else a new page.
    reserve(-(n + 4));
    constexpr std::string_view columns = "    CATEGORYNUMBER      DIAMETER";
    info(6, "(//A//A/)", "    DIAMETER CATEGORIES DEFINED:", columns);
    RepeatedHeader header;
    header.written();
    const auto repeat = [&] { info(2, "(A/)", columns); };
    for (int i = 1; i <= n; ++i) {
        table_row(header, repeat, "(6X,I5,11X,E10.2)", whole(g.DIAM(i, 1)), g.DIAM(i, 2));
    }
}

void batch_structure(int& LOGERR) {
    reserve(100);
    block_heading(" BATCH MODE STRUCTURE DEFENITION:", 32);
    nodes(LOGERR);
    // Taken once, before the members, and handed to both functions below. Members must know the
    // categories although the category table is printed after them.
    const int ncat = summary::rows_within("DIAM", GEOMETRY_CARDS.NDIAM, static_cast<int>(GEOMETRY_CARDS.DIAM.rows()), LOGERR);
    members(ncat, LOGERR);
    categories(ncat, LOGERR);
}

void conductors() {
    if (CARD_COUNTS.XXXX < 1 && GEOMETRY_CARDS.NATCH < 1) return;
    reserve(-6);
    block_heading(" CONDUCTORS DEFENITION/ATTACHMENT:", 33);
    // A notice only: the load phase refuses XXXX cards itself.
    info(1, "(A)", "    CONDUCTORS CANNOT BE TREATED IN PRESENT VERSION OF TUVEL. ");
}

// A member range as the range tables list it, for a row of the table's format.
struct MemberRange {
    // Zero means not given. A zero first selects the set name, a zero last with a nonzero first
    // means a single member, and a zero step or index is shown as 1. The type is printed as it
    // stands.
    int first, last, step, type, index;
    FText<8> set_name;
};

// The row text of a member range (first and last member, or the set name), without a line end.
std::string range_text(const MemberRange& r) {
    std::string text;
    const int step = r.step == 0 ? 1 : r.step;
    const int index = r.index == 0 ? 1 : r.index;
    if (r.first != 0 && r.last != 0) {
        fio::write_internal(text, 52, "(I8,9X,I8,1X,I6,1X,I8,3X,I8)", {r.first, r.last, step, r.type, index});
    } else if (r.first != 0) {
        fio::write_internal(text, 52, "(I8,25X,I8,3X,I8)", {r.first, r.type, index});
    } else {
        fio::write_internal(text, 52, "(4X,A8,21X,I8,3X,I8)", {r.set_name, r.type, index});
    }
    // Holds the text to 52 characters, because the conductor array row places DX and DY after an
    // A52 field and would lose its alignment with another width.
    return text.substr(0, 52);
}

// First and third heading lines shared by the conductor array, FLOO and ELIM tables. The middle
// line differs, since only conductor arrays have the DX and DY columns.
constexpr std::string_view RANGE_H1 = "                              BY       OF      AND ACTUAL";
constexpr std::string_view RANGE_H3 = "    ( OR SETNAME )            OF      TYPE       INDEX   ";

void conductor_arrays(int& LOGERR) {
    const int count = MEMBER_CARD_COUNTS.COND;
    if (count < 1) return;
    const GeometryCardsBlock& g = GEOMETRY_CARDS;
    reserve(-14);
    block_heading(" CONDUCTOR ARRAY MEMBERS:", 24);
    constexpr std::string_view h2 = "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT  SUP.ELEMENT       DX           DY";
    info(2, "(A/)", "    THE FOLLOWING MEMBERS HAVE BEEN SPECIFIED AS PART OF A CONDUCTOR ARRAY:");
    const auto repeat = [&](int n) { info(n, "(A/A/A/)", RANGE_H1, h2, RANGE_H3); };
    repeat(4);
    RepeatedHeader header;
    header.written();
    const int n = summary::rows_within("COND", count, MAX_RANGE_CARDS, LOGERR);
    for (int i = 1; i <= n; ++i) {
        // COND keeps its range in columns 3 to 7, not 1 to 5 as FLOO and ELIM do. The set name
        // lies in a separate table under the same row number i, so the two must stay in step.
        const MemberRange r{whole(g.COND(i, 3)), whole(g.COND(i, 4)), whole(g.COND(i, 5)), whole(g.COND(i, 6)),
                            whole(g.COND(i, 7)), SET_NAME_TABLES.copy(SET_COND, i)};
        table_row(header, [&] { repeat(4); }, "(A52,8X,E10.2,3X,E10.2)", range_text(r), g.COND(i, 9), g.COND(i, 10));
    }
}

void legs(int& LOGERR) {
    const GeometryCardsBlock& g = GEOMETRY_CARDS;
    reserve(-14);
    block_heading(" LEG PERMEABILITY FACTORS:", 24);
    // Unlike the member sections, this one is printed even without cards, so that the listing
    // states which default applies.
    if (MEMBER_CARD_COUNTS.LEG < 1) {
        info(2, "(A/A)", "    DEFAULT VALUES FOR CPERM IS USED.", "    ALL LEGS ARE ASSUMED TO HAVE FULL BUOYANCY. ");
        return;
    }
    info(6, "(A//A/A/A/)", "    PERMEABILITY FACTORS HAVE BEEN DEFINED FOR LEGS AS:",
         "       MGWR        MGRW        SOIL        IS                                    OF         ACTUAL",
         "     BUOYANCY     WEIGHT    PERMEABILITY  DEFINED  NODENUMBER AND NODENUMBER SUP.ELEMENT AND SUP.ELEMENT",
         "      FACTOR      FACTOR      FACTOR     BETWEEN                                TYPE        INDEX");
    const int n = summary::rows_within("LEG", MEMBER_CARD_COUNTS.LEG, static_cast<int>(g.LEG.rows()), LOGERR);
    for (int i = 1; i <= n; ++i) {
        const float bawmg = g.LEG(i, 1);
        // Legal values are factors from 0 to 1 and the exact codes 2 and 3. Thus 0.5 and 3.0 pass
        // while -0.5 and 1.5 are errors. An illegal value does not end the loop: its row is still
        // mapped and listed, and later cards are checked too.
        if (bawmg < 0.0f || (bawmg > 1.0f && bawmg != 2.0f && bawmg != 3.0f)) {
            error(LOGERR, 2, "(/A,I5,A/A,G10.4/)", "    *** ERROR: ILLEGAL VALUE SPECIFIED FOR BAWMG PARAMETER ON LEG CARD NO : ",
                  i, "   ***", "               VALUE SPECIFIED : ", bawmg);
        }
        float buoyancy = 0.0f, weight = 0.0f;
        // Turns the single card value into the two factors shown in the first columns. Both start
        // at zero so that the row never prints an unset number.
        BAWMG_CODE_MAP(bawmg, buoyancy, weight);
        const int index = whole(g.LEG(i, 6));
        info(1, "(6X,F5.2,7X,F5.2,8X,F4.2,13X,I8,7X,I8,4X,I8,7X,I8)", buoyancy, weight, g.LEG(i, 2),
             whole(g.LEG(i, 3)), whole(g.LEG(i, 4)), whole(g.LEG(i, 5)), index == 0 ? 1 : index);
    }
}

void overlapping_members(int& LOGERR) {
    const int count = MEMBER_CARD_COUNTS.OVLP;
    if (count < 1) return;
    const GeometryCardsBlock& g = GEOMETRY_CARDS;
    reserve(-14);
    block_heading(" OVERLAPPING MEMBERS:", 20);
    constexpr std::string_view fmt = "(A/A/A/)";
    constexpr std::string_view h1 = "                                        OF             ACTUAL  ";
    constexpr std::string_view h2 = "    MEMBERNUMBER  INTERSECTING END SUP.ELEMENT  AND SUP.ELEMENT";
    constexpr std::string_view h3 = "                                       TYPE            INDEX   ";
    info(2, "(A/)", "    OVERLAPPING MEMBERS HAVE BEEN DEFINED AS:");
    info(4, fmt, h1, h2, h3);
    RepeatedHeader header;
    header.written();
    const auto repeat = [&] { info(4, fmt, h1, h2, h3); };
    const int n = summary::rows_within("OVLP", count, static_cast<int>(g.OVLP.rows()), LOGERR);
    for (int i = 1; i <= n; ++i) {
        // An index of 0 means it was left out and is listed as 1, the same rule as for legs and
        // member ranges.
        const int index = whole(g.OVLP(i, 4));
        table_row(header, repeat, "(3X,I8,7X,I8,7X,I8,9X,I8)", whole(g.OVLP(i, 1)), whole(g.OVLP(i, 2)),
                  whole(g.OVLP(i, 3)), index == 0 ? 1 : index);
    }
}

// The FLOO and ELIM tables: heading, text, the range header and one row per card.
void range_table(std::string_view table, std::string_view heading, int rule, std::string_view text,
                 const CardTable<float, MAX_RANGE_CARDS, 5>& cards, int count, int kind, bool repeat_header,
                 int& LOGERR) {
    if (count < 1) return;
    reserve(-14);
    block_heading(heading, rule);
    constexpr std::string_view h2 = "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT  SUP.ELEMENT";
    info(2, "(A/)", text);
    const auto repeat = [&] { info(4, "(A/A/A/)", RANGE_H1, h2, RANGE_H3); };
    repeat();
    RepeatedHeader header;
    header.written();
    const int n = summary::rows_within(table, count, MAX_RANGE_CARDS, LOGERR);
    for (int i = 1; i <= n; ++i) {
        const MemberRange r{whole(cards(i, 1)), whole(cards(i, 2)), whole(cards(i, 3)), whole(cards(i, 4)),
                            whole(cards(i, 5)), SET_NAME_TABLES.copy(kind, i)};
        // Both branches print the same row text. Only the first passes the heading callback, so
        // the ELIM table shows its column heading once.
        if (repeat_header) {
            table_row(header, repeat, "(A)", range_text(r));
        } else {
            info(1, "(A)", range_text(r));
        }
    }
}

void eliminated_types(int& LOGERR) {
    if (SELI_LIST.NSELI < 1) return;
    reserve(-10);
    block_heading(" ELIMINATED SUPERELEMENT TYPES:", 28);
    info(2, "(/A/)", "    THE FOLLOWING SUPERELEMENT TYPES ARE  E X C L U D E D  FROM THE ANALYSIS:");
    const int n = summary::rows_within("SELI", SELI_LIST.NSELI, static_cast<int>(SELI_LIST.SELI.size()), LOGERR);
    for (int i = 1; i <= n; ++i) info(1, "(A,I3)", "    SUPERELEMENT TYPE:", whole(SELI_LIST.SELI(i)));
}

void mudplane() {
    reserve(-6);
    block_heading(" MUDPLANE ELEVATION:", 19);
    // The card count decides, not the value, so a card that gives 0.0 is reported as set and not
    // as the default.
    if (GEOMETRY_CARDS.NMUDP > 0) {
        info(1, "(A,G10.4,A)", "    THE MUDPLANE ELEVATION IS SET TO ", GEOMETRY_CARDS.MUDP,
             " IN THE STRUCTURE COORDINATE SYSTEM. ");
    } else {
        info(1, "(A)",
             "    THE DEFAULT VALUE 0.00 IN THE STRUCTURE COORDINATE SYSTEM IS USED FOR THE MUDPLANE ELEVATION. ");
    }
}

}  // namespace

// Runs the sections in listing order, passing the one error flag through those that can fail. An
// error does not stop the later sections, so a single run collects as many messages as possible.
// data_check_only is traced on entry and does not change what is checked.
void SGEO81(int& data_check_only, int& input_error) {
    const int& LOGCHK = data_check_only;
    int& LOGERR = input_error;
    summary::trace_entry("SGEO81", "    WITH INPUT PARAMETERS: ", LOGCHK, true);
    // A nonzero IMODE means interface mode, where the structure cards are neither listed nor
    // checked. The remaining sections run in both modes.
    if (RUN_CONTROL.IMODE != 0) {
        interface_mode_warning();
    } else {
        batch_structure(LOGERR);
    }
    conductors();
    conductor_arrays(LOGERR);
    legs(LOGERR);
    overlapping_members(LOGERR);
    range_table("FLOO", " FLOODED MEMBERS:", 16, "    THE FOLLOWING MEMBERS HAVE BEEN SPECIFIED AS FLOODED:",
                GEOMETRY_CARDS.FLOO, MEMBER_CARD_COUNTS.FLOO, SET_FLOO, true, LOGERR);
    range_table("ELIM", " ELIMINATED MEMBERS:", 19, "    LOADS ARE  N O T  CALCULATED ON THE FOLLOWING MEMBERS:",
                GEOMETRY_CARDS.ELIM, MEMBER_CARD_COUNTS.ELIM, SET_ELIM, false, LOGERR);
    eliminated_types(LOGERR);
    mudplane();
    summary::trace_exit("SGEO81", LOGERR);
}

}  // namespace tuvel
