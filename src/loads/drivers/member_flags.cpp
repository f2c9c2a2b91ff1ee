/*
 * Works out which input cards apply to the member in work and leaves the result as flags and card
 * rows in MEMBER_STATE for the load routines. MFLG84 gathers the member's identity and hands it to
 * member_flags, which resets the flags and then walks the card kinds in a fixed order, each
 * through a common description of its table and one comparison routine. For most kinds the first
 * card naming the member wins, and an error ends the walk with a negative status. GETCON is
 * separate: it fills HYDRO_SECTION_DATA from the concepts attached to a member.
 */
#include "loads/drivers/member_flags.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "datacheck/data_check_summaries.hpp"
#include "frame/depth_table.hpp"
#include "frame/geometry_cards.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/impact_cards.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_cards.hpp"
#include "frame/member_card_counts.hpp"
#include "frame/run_control.hpp"
#include "frame/set_name_tables.hpp"
#include "frame/units.hpp"
#include "impact/impact_force_data.hpp"
#include "impact/impact_switches.hpp"
#include "loads/drivers/hydro_section_data.hpp"
#include "loads/drivers/member_state.hpp"
#include "loads/integration/error_return.hpp"
#include "model/element_sets.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "structure/concept_mesh.hpp"
#include "structure/load_pass_state.hpp"
#include "structure/marine_growth.hpp"
#include "structure/member_sets.hpp"
#include "structure/sloa84_work_arrays.hpp"

namespace tuvel {

namespace {

// The values double as positions in MEMBER_CARD_TYPE_TABLE, which supplies the card names in
// messages, so the order here must follow that table.
enum Kind { K_ELIM = 1, K_FLOO, K_OVLP, K_SPEC, K_CDIR, K_MPRT, K_COND, K_CDWN, K_MEMGRW, K_MEMSEG, K_BUOA, K_CIMP };

constexpr int MAX_OVLP_ROWS = 50;
// Room for 100 pairs of code and value.
constexpr int SPROHYDR_VALUES_MAX = 200;

// Nearest integer of a card value, held inside the int range (a NaN counts as 0).
long long nint(float x) {
    // The NaN test must come first, because clamp lets a NaN through and converting it to an
    // integer is undefined. Halves round away from zero, so 2.5 gives 3.
    return std::isnan(x) ? 0 : static_cast<long long>(std::round(std::clamp(x, -2.0e9f, 2.0e9f)));
}

// Integer part of a card value, held inside the int range (a NaN counts as 0).
int trunc_int(float x) {
    return std::isnan(x) ? 0 : static_cast<int>(std::clamp(x, -2.0e9f, 2.0e9f));
}

void trace_line(int lu, const char* text) {
    ADVANCE_LISTING_LINES(2);
    fio::write(lu, "(A)", "");
    fio::write(lu, "(A)", text);
}

// One member-range card as MFLG84 compares it.
struct RangeCard {
    // A first value below 1 marks a card that names a set instead of a range. A last of 0 stands
    // for the first member alone and a step of 0 for 1.
    float first, last, step, type, occurrence;
};

// The member-range card kinds that MFLG84 walks (all but OVLP): how many cards, the range of card
// k, the set-name table and the label of the set-not-found message.
struct KindSource {
    int kind;            // position in MEMBER_CARD_TYPE_TABLE
    int set_kind;        // SetNameKind of the kind's set names
    const char* label;   // card label of the set-not-found stop
    int count;
    int limit;
    RangeCard (*card)(int k);
};

// Reads values offset + 1 to offset + 5 in the order of RangeCard. It does not check k, so callers
// must keep k within the limit of the kind.
template <class Table>
RangeCard range_of(const Table& t, int k, int offset = 0) {
    return {t(k, offset + 1), t(k, offset + 2), t(k, offset + 3), t(k, offset + 4), t(k, offset + 5)};
}

// The count is read afresh at each call, while the card function fetches a row only when asked.
KindSource source(int kind) {
    const MemberCardCountsBlock& mc = MEMBER_CARD_COUNTS;
    switch (kind) {
        case K_ELIM:
            return {kind, SET_ELIM, "ELIM", mc.ELIM, MAX_RANGE_CARDS,
                    [](int k) { return range_of(GEOMETRY_CARDS.ELIM, k); }};
        case K_FLOO:
            return {kind, SET_FLOO, "FLOO", mc.FLOO, MAX_RANGE_CARDS,
                    [](int k) { return range_of(GEOMETRY_CARDS.FLOO, k); }};
        case K_SPEC:
            return {kind, SET_SPEC, "SPEC/SPEX", mc.SPEC, MAX_RANGE_CARDS,
                    [](int k) { return range_of(HYDRODYNAMIC_CARDS.SPEC, k); }};
        case K_CDIR:
            return {kind, SET_CDIR, "CDIR/CDIX", HYDRODYNAMIC_CARDS.NCDIR, MAX_RANGE_CARDS,
                    [](int k) { return range_of(HYDRODYNAMIC_CARDS.CDIR, k); }};
        case K_MPRT:
            // Print card k also owns slot k of IMPRT, so the smaller of the two capacities
            // applies.
            return {kind, SET_MPRT, "MPRT", mc.MPRT, std::min(MAX_RANGE_CARDS, MAX_MPRT_SLOTS),
                    [](int k) { return range_of(MEMBER_PRINT_TABLE.XMPRT, k); }};
        case K_COND:   // the conductor cards keep their member range in values 3 to 7
            return {kind, SET_COND, "CONDCT", mc.COND, MAX_RANGE_CARDS,
                    [](int k) { return range_of(GEOMETRY_CARDS.COND, k, 2); }};
        case K_CDWN:
            return {kind, SET_CDWN, "CDWN", mc.CDWN, MAX_RANGE_CARDS,
                    [](int k) { return range_of(HYDRODYNAMIC_CARDS.CDWN, k); }};
        case K_MEMGRW:
            return {kind, SET_MEMG, "MEMGRW", mc.MEMG, MAX_RANGE_CARDS,
                    [](int k) { return range_of(HYDRODYNAMIC_CARDS.MEMG, k); }};
        case K_MEMSEG:
            return {kind, SET_MEMS, "MEMSEG", mc.MEMS, MAX_RANGE_CARDS,
                    [](int k) { return range_of(MEMBER_SEGMENT_TABLE.MEMSEG, k); }};
        case K_BUOA:
            return {kind, SET_BUOA, "BUOA", mc.BUOA, MAX_RANGE_CARDS,
                    [](int k) { return range_of(HYDRODYNAMIC_CARDS.BUOA, k); }};
        // A kind without its own case ends up here, so OVLP has to be handled before this function
        // is called.
        case K_CIMP:
        default:
            return {K_CIMP, SET_CIMP, "CIMP", IMPACT_CARDS.NCIMP, MAX_CIMP_CARDS, [](int k) {
                        const CimpRow& r = IMPACT_CARDS.cimp(k);
                        return RangeCard{static_cast<float>(r.FIRST), static_cast<float>(r.LAST),
                                         static_cast<float>(r.STEP), static_cast<float>(r.WORD4),
                                         static_cast<float>(r.WORD5)};
                    }};
    }
}

// Whether structure-wide beam member g has marine growth (its presence flag is set).
bool carries_growth(int g) {
    // The size test has to precede the flag, which is read by the same number.
    const MgrwModuleBlock& mg = MGRW_MODULE;
    return g >= 1 && static_cast<std::size_t>(g) <= mg.MGRW_PRESENT.size() && mg.PRESENT(g) != 0;
}

// The member in work, as the card comparison needs it.
struct Member {
    // Card ranges are compared with the external number, set membership with ibelm; mmax is the
    // highest number a range may end on.
    int ibelm;
    long long external;
    long long mmax;
    long long type;
    long long occurrence;
};

// Whether card k of a kind names the member: 1 yes, 0 no, or the range error -1 / -2 (with its
// lines written). A set card whose set was not found ends the run.
int card_names_member(const KindSource& s, int k, const Member& m) {
    const RangeCard c = s.card(k);
    // Compared before the range is examined, so a faulty range on a card for another type or
    // occurrence raises no error for this member.
    if (nint(c.type) != m.type || nint(c.occurrence) != m.occurrence) return 0;
    long long first = nint(c.first);
    if (first < 1) {
        // A negative entry means that the named set was not found; otherwise the entry leads to
        // the set's members.
        const int entry = SET_INDEX_LISTS.entry(s.set_kind, k);
        if (entry < 0) SET_NOT_FOUND_STOP(SET_NAME_TABLES.name(s.set_kind, k), s.label, "MFLG84");
        return MEMBER_IN_SET(entry, m.ibelm) ? 1 : 0;
    }
    long long last = nint(c.last);
    long long step = nint(c.step);
    // With these defaults a card holding 120, 0, 0 names member 120 alone.
    if (last == 0) last = first;
    if (step == 0) step = 1;
    int flag = 0;
    // The range is checked even when the member lies outside it, so a bad card is reported by the
    // first member of its type and occurrence that reaches it.
    if (last < first) flag = -1;
    else if (last > m.mmax) flag = -2;
    if (flag != 0) {
        const int lu = LISTING_CONTROL.LU;
        WRITE_ERROR_RETURN("MFLG84", flag);
        ADVANCE_LISTING_LINES(flag == -2 ? 2 : 1);
        fio::write(lu, "(A,I5,A,A,A)", "     WRONG MEMBER RANGE SPECIFICATION ON THE", k, " CARD OF TYPE *",
                   MEMBER_CARD_TYPE_TABLE(s.kind), "*");
        if (flag == -2)
            fio::write(lu, "(A,A,I10,A)", "     2ND MEMBER NUMBER GREATER THAN LARGEST USER",
                       " DEFINED MEMBER NUMBER = ", static_cast<int>(m.mmax), " FOR THIS SUPERELEMENT");
        return flag;
    }
    // Candidates first, first + step, ..., (last - first + step) / step of them.
    const long long candidates = (last - first + step) / step;
    // For 10 to 28 step 5 there are 23 / 5 = 4 candidates: 10, 15, 20 and 25. Member 20 has offset
    // 10 and index 2, so it is named; member 12 leaves a remainder and is not. The step cannot be
    // 0 here, and a negative step over a longer range gives no candidates.
    const long long offset = m.external - first;
    if (candidates < 1 || offset % step != 0) return 0;
    const long long i = offset / step;
    // Members below the first number give a negative index, and those past the last candidate one
    // that is too large.
    return i >= 0 && i < candidates ? 1 : 0;
}

// The count of a kind checked against its table; false (bounds line, error return) when over.
bool count_fits(const char* table, int count, int limit) {
    if (count <= limit) return true;
    runtime::write_limit_error(table, limit, count);
    WRITE_ERROR_RETURN("MFLG84", -1);
    return false;
}

// The row of the first card of a kind that names the member (0 none); false on an error, with
// status set.
bool first_naming_card(int kind, const Member& m, int& row, int& status) {
    // Cleared at once, so row is 0 after an error as well as when no card matches. Callers may
    // therefore pass a field of MEMBER_STATE directly.
    row = 0;
    const KindSource s = source(kind);
    // The count is checked before the walk because the card functions would otherwise read past
    // their table.
    if (!count_fits(MEMBER_CARD_TYPE_TABLE(kind).trimmed().c_str(), s.count, s.limit)) {
        status = -1;
        return false;
    }
    for (int k = 1; k <= s.count; ++k) {
        const int r = card_names_member(s, k, m);
        if (r < 0) {
            status = r;
            return false;
        }
        // The walk stops here, so later cards of the kind are neither compared nor checked for
        // this member.
        if (r == 1) {
            row = k;
            return true;
        }
    }
    return true;
}

// The traced card values of a kind: 5 (4 for OVLP) a line per card.
void trace_kind(int lu, const char* label, int kind) {
    if (kind == K_OVLP) {
        // Held to the table size because the trace runs before member_flags has checked the count.
        const int n = std::min(MEMBER_CARD_COUNTS.OVLP, MAX_OVLP_ROWS);
        if (n < 1) return;
        ADVANCE_LISTING_LINES(1 + n);
        fio::write(lu, "(A)", label);
        for (int k = 1; k <= n; ++k) {
            const auto& t = GEOMETRY_CARDS.OVLP;
            fio::write(lu, "(4X,4G10.4)", t(k, 1), t(k, 2), t(k, 3), t(k, 4));
        }
        return;
    }
    const KindSource s = source(kind);
    const int n = std::min(s.count, s.limit);
    if (n < 1) return;
    ADVANCE_LISTING_LINES(1 + n);
    fio::write(lu, "(A)", label);
    for (int k = 1; k <= n; ++k) {
        const RangeCard c = s.card(k);
        fio::write(lu, "(4X,5G10.4)", c.first, c.last, c.step, c.type, c.occurrence);
    }
}

void trace_input(int lu, const Member& m) {
    ADVANCE_LISTING_LINES(2);
    fio::write(lu, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    fio::write(lu, "(A,I6,A,I4,A,I6)", "    MEMBEX(IBELM)=", static_cast<int>(m.external), " IBELM=", m.ibelm,
               " MMAX=", static_cast<int>(m.mmax));
    const std::array<std::pair<const char*, int>, 10> labels = {{
        {"    ELIM:", K_ELIM}, {"    FLOO:", K_FLOO}, {"    OVLP:", K_OVLP}, {"    SPEC:", K_SPEC},
        {"    CDIR:", K_CDIR}, {"    XMPRT:", K_MPRT}, {"    CDWN:", K_CDWN}, {"    GROW:", K_MEMGRW},
        {"    SEGMS:", K_MEMSEG}, {"    BUOA:", K_BUOA},
    }};
    for (const auto& [label, kind] : labels) trace_kind(lu, label, kind);
}

void trace_output(int lu) {
    const MemberStateBlock& ms = MEMBER_STATE;
    ADVANCE_LISTING_LINES(3);
    fio::write(lu, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
    fio::write(lu, "(A,I3,A,I3,A,I3,A,I3,A,I6)", "    NOLOAD=", ms.NOLOAD, " ACTIVE=", ms.MEMBER_ACTIVE,
               " MUDPL=", ms.MUD_PLANE_MEMBER, " IFLOO=", ms.IFLOO, " IOVLP=", ms.IOVLP);
    fio::write(lu, "(A,I6,A,I6,A,I6,A,I6,A,I6,A,I6)", "    ISPEC=", ms.ISPEC, " ISDIR=", ms.ISDIR, " ICDWN=",
               ms.ICDWN, " IMEMGR=", ms.IMEMGR, " IMEMSG=", ms.IMEMSG, " BUOA=", ms.BUOA_INDEX);
}

// The flags of the member; status set on an error, which ends the sequence at once.
void member_flags(const Member& m, int& status) {
    MemberStateBlock& ms = MEMBER_STATE;
    // The print-card count is verified only further down, so the clearing loop needs its own
    // bound.
    const int mprt_slots = std::clamp(MEMBER_CARD_COUNTS.MPRT, 0, MAX_MPRT_SLOTS);
    ms.NOLOAD = 0;
    ms.MEMBER_ACTIVE = -1;
    ms.MUD_PLANE_MEMBER = 0;
    ms.IFLOO = 0;
    // Stays at -1 when no overlap card names the member, which keeps that case apart from a card
    // value of 0.
    ms.IOVLP = -1;
    ms.ISPEC = ms.ISDIR = ms.ICOND = ms.ICDWN = ms.IMEMGR = ms.IMEMSG = ms.BUOA_INDEX = ms.ICIMP = 0;
    IMPACT_FORCE_DATA.MEMber_cimp_row = 0;
    // A negative entry means that the card does not name the member; the grid load driver tests
    // for exactly this.
    for (int j = 1; j <= mprt_slots; ++j) ms.IMPRT(1, j) = ms.IMPRT(2, j) = -1;

    int row = 0;
    // Elimination is settled first because it bypasses the position tests below.
    if (!first_naming_card(K_ELIM, m, row, status)) return;
    const bool eliminated = row > 0;
    if (eliminated) ms.NOLOAD = 1;

    if (!eliminated) {
        // Both ends must lie above this level for the member to count as dry; one end at or below
        // it keeps the loads on. Wind in use or an active tank also keeps them on.
        const float level = WATER_DEPTH_STATE.DEPTH + WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE;
        const float z1 = ms.P1(3), z2 = ms.P2(3);
        const int loadfs = RUN_CONTROL.LOADFS;
        if (TANK_PARAMETERS.ACTIVE == 0 && WIND_IN_USE == 0 && z1 > level && z2 > level) {
            const bool growth = ms.MEMBER_MGRW_POINTS > 0 && carries_growth(ms.STRUCTURE_MEMBER_NUMBER);
            const bool impact = IMPACT_SWITCHES.NUMBER_OF_IMPACT_CASES > 0;
            // A dry member is still loaded when it carries growth with LOADFS 1, or when impact
            // cases exist with LOADFS 3.
            ms.NOLOAD = (loadfs == 1 && growth) || (loadfs == 3 && impact) ? 0 : 1;
        }
        // Elevations are measured from the sea bed at 0, so this takes members lying wholly on or
        // under it. It comes after the dry test and overrides its result.
        if (z1 <= 1e-6f && z2 <= 1e-6f) {
            ms.NOLOAD = 1;
            ms.MEMBER_ACTIVE = 0;
            if (loadfs == 1 && RUN_CONTROL.OPTI(12) > 0) {
                // With lengths in metres the tolerance is 0.01: ends at 0 and -0.005 make a
                // mud-plane member that is loaded again, while an end at -0.02 leaves the member
                // inactive.
                const float tol = METRES_TO_USER_LENGTH(0.01f);
                if (z1 >= -tol && z2 >= -tol) {
                    ms.MUD_PLANE_MEMBER = 1;
                    ms.NOLOAD = 0;
                    ms.MEMBER_ACTIVE = -1;
                }
            }
        }
    }
    if (eliminated) ms.MEMBER_ACTIVE = 0;

    // From here on an eliminated member goes through the same card kinds as any other, so its rows
    // are set and its card errors reported too.
    if (!first_naming_card(K_FLOO, m, row, status)) return;
    if (row > 0) ms.IFLOO = 1;

    const int novlp = MEMBER_CARD_COUNTS.OVLP;
    // OVLP cards carry one member number and no range or set, so they bypass the common comparison
    // and need their own count check.
    if (!count_fits("OVLP", novlp, MAX_OVLP_ROWS)) {
        status = -1;
        return;
    }
    for (int k = 1; k <= novlp; ++k) {
        const auto& t = GEOMETRY_CARDS.OVLP;
        // The first matching card wins. Its second value is truncated after adding 0.1, so 2.95
        // becomes 3.
        if (nint(t(k, 1) + 0.1f) == m.external && nint(t(k, 3)) == m.type && nint(t(k, 4)) == m.occurrence) {
            ms.IOVLP = trunc_int(t(k, 2) + 0.1f);
            break;
        }
    }

    // The row number itself is the result for this kind and the next ones, with 0 for no card.
    if (!first_naming_card(K_SPEC, m, ms.ISPEC, status)) return;
    if (!first_naming_card(K_BUOA, m, ms.BUOA_INDEX, status)) return;
    if (!first_naming_card(K_CIMP, m, ms.ICIMP, status)) return;
    IMPACT_FORCE_DATA.MEMber_cimp_row = ms.ICIMP;   // read by the impact radius, force and printout
    if (!first_naming_card(K_CDIR, m, ms.ISDIR, status)) return;

    // Every print card is looked at: each keeps its own slot.
    const KindSource mprt = source(K_MPRT);
    if (!count_fits("MPRT", mprt.count, mprt.limit)) {
        status = -1;
        return;
    }
    for (int k = 1; k <= mprt.count; ++k) {
        // No early exit on a match, so several cards may name the member and a range error on a
        // later one still ends the routine.
        const int r = card_names_member(mprt, k, m);
        if (r < 0) {
            status = r;
            return;
        }
        if (r == 1) {
            ms.IMPRT(1, k) = static_cast<int>(nint(MEMBER_PRINT_TABLE.XMPRT(k, 6)));
            ms.IMPRT(2, k) = static_cast<int>(nint(MEMBER_PRINT_TABLE.XMPRT(k, 7)));
        }
    }

    if (!first_naming_card(K_COND, m, ms.ICOND, status)) return;
    if (!first_naming_card(K_CDWN, m, ms.ICDWN, status)) return;
    if (!first_naming_card(K_MEMGRW, m, row, status)) return;
    // Value 6 of the card is kept here, not the row number; the segment cards are treated the same
    // way.
    if (row > 0) ms.IMEMGR = static_cast<int>(nint(HYDRODYNAMIC_CARDS.MEMG(row, 6)));
    if (!first_naming_card(K_MEMSEG, m, row, status)) return;
    if (row > 0) ms.IMEMSG = static_cast<int>(nint(MEMBER_SEGMENT_TABLE.MEMSEG(row, 6)));
}

}  // namespace

// Writes status only on an error, so the caller must enter with it at 0 to recognise success.
void MFLG84(int& status) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const int lu = LISTING_CONTROL.LU;
    if (level >= 5) trace_line(lu, " ENTERING SUBROUTINE MFLG84");

    const MemberStateBlock& ms = MEMBER_STATE;
    const WorkArray<int>& membex = SLOA84_WORK_ARRAYS.MEMBEX;
    // MEMBEX is indexed by IBELM just below, so a number outside it is refused before the member
    // is described.
    if (ms.IBELM < 1 || ms.IBELM > membex.rows) {
        runtime::write_limit_error("MEMBEX", static_cast<int>(membex.rows), ms.IBELM);
        WRITE_ERROR_RETURN("MFLG84", -1);
        status = -1;
    } else {
        // Type and occurrence come from SEA_STEP_STATE, which must already describe the
        // superelement being processed.
        const Member m{ms.IBELM, membex(ms.IBELM), ms.MMAX, SEA_STEP_STATE.ISETYP, SEA_STEP_STATE.ISEL};
        if (level >= 6) trace_input(lu, m);
        member_flags(m, status);
        // Also reached after an error, when it lists the flags as far as they were set.
        if (level >= 7) trace_output(lu);
    }

    if (level >= 5) trace_line(lu, " LEAVING SUBROUTINE MFLG84");
}

// Clears the presence marks before any check, so a failed call cannot leave those of the previous
// member. The values are not cleared: a value belongs to this member only where its PRESENT mark
// is 1. Unlike MFLG84, it sets status to 0 on success.
void GETCON(const int& IBELM, int& status) {
    HydroSectionDataBlock& hs = HYDRO_SECTION_DATA;
    hs.PRESENT.fill(0);
    IbelmSconmeshDataBlock& concepts = IBELM_SCONMESH_DATA;
    // Each member takes two words, so the usable rows are the smaller of the stated count and half
    // the array length.
    const int rows = std::min(concepts.NBELM, static_cast<int>(concepts.VALUES.size() / 2));
    if (IBELM < 1 || IBELM > rows) {
        runtime::write_limit_error("IBELM_SCONMESH_DATA", rows, IBELM);
        status = -1;
        WRITE_ERROR_RETURN("GETCON", status);
        return;
    }
    const int lu = LISTING_CONTROL.LU;
    // Shared by both concepts without clearing in between; only the first ndata values of the
    // latest read are used.
    std::array<float, SPROHYDR_VALUES_MAX> values{};
    // The concept of word 2 first, then that of word 1: the latter wins for codes both give.
    for (const int column : {2, 1}) {
        const int key = concepts(IBELM, column);
        if (key <= 0) continue;   // no concept
        int ndata = 0, ierr = 0;
        GETCAT(key, "SPROHYDR", values, SPROHYDR_VALUES_MAX, ndata, ierr);
        if (ierr != 0) {
            status = -1;
            WRITE_ERROR_RETURN("GETCON", status);
            return;
        }
        // Pairs (code, value); a last code without its value is not read.
        const int pairs = std::clamp(ndata, 0, SPROHYDR_VALUES_MAX) / 2;
        for (int p = 0; p < pairs; ++p) {
            const long long code = nint(values[static_cast<std::size_t>(2 * p)]);
            // An unknown code costs one warning and its own pair; the remaining pairs are still
            // read and the call can succeed.
            if (code < 500 || code > 506) {
                const WorkArray<int>& membex = SLOA84_WORK_ARRAYS.MEMBEX;
                const int external = IBELM <= membex.rows ? membex(IBELM) : IBELM;
                ADVANCE_LISTING_LINES(1);
                fio::write(lu, "(A,I10,A,I8,A)", " *** WARNING: MEMBER NO.", external, " SPROHYDR CODE",
                           static_cast<int>(std::clamp<long long>(code, -99999999, 99999999)), " OUTSIDE 500-506 IGNORED");
                continue;
            }
            // Codes 500 to 506 go to slots 1 to 7, so 503 fills slot 4.
            const int slot = static_cast<int>(code) - 499;
            hs.PRESENT(slot) = 1;
            hs.VALUE(slot) = values[static_cast<std::size_t>(2 * p + 1)];
        }
    }
    status = 0;
}

}  // namespace tuvel
