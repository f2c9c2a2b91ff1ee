// Leg lines of a superelement occurrence.
#include "structure/legs.hpp"

#include <cmath>
#include <span>

#include "state/deck/geometry_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "structure/bawmg_code_map.hpp"
#include "structure/load_pass_callees.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/sloa84_work_arrays.hpp"

namespace tuvel {

namespace {

// Puts the values of the LEG cards on the members of the current superelement occurrence. MLEG84
// picks the cards whose STYPE and INDEX match, apply_leg_card turns the two node numbers of a card
// into internal ones, and walk_leg climbs from the lower node to the upper, writing to each member
// it takes. member_ends_from supplies the end points as seen from the node reached. Failures
// travel up as negative codes, and the first one ends the card loop. Cards, node tables and
// results lie in shared state, so the tables must be filled before the call.
constexpr double LEG_ANGLE_LIMIT = 1.1780972480773926;  // 3 pi / 8 in single precision
constexpr int END_OUTSIDE_TABLE = -101;  // a member end outside the node table: status -1, the
                                         // bounds line in place of the missing-node text

struct LegCard {
    float BAWMG = 0.0f;
    float CPERM = 0.0f;
    int NODBOT = 0;
    int NODTOP = 0;
    int STYPE = 0;
    int INDEX = 0;
};

// The card table holds reals; the added tenth lets a value stored just below a whole number, such
// as 6.9999, still truncate to 7.
int int_plus_tenth(float x) { return static_cast<int>(x + 0.1f); }

// Node n's coordinates checked against the node table first (member ends come from the model).
bool node_in_table(int n) {
    const int nnod = MEMBER_STATE.NNOD;
    // The node must lie within the nodes in use and also within the rows the coordinate table can
    // hold.
    if (n >= 1 && n <= nnod && n <= SLOA84_WORK_ARRAYS.XYZNOD.rows) return true;
    runtime::write_limit_error("XYZNOD", nnod, n);
    return false;
}

// End points of element k seen from node n: P1 the end at n, P2 the other end. 0 on success,
// END_OUTSIDE_TABLE, or -5 a failed flexible-end query.
int member_ends_from(int k, int n, Table1<float, 3>& p1, Table1<float, 3>& p2) {
    auto& w = SLOA84_WORK_ARRAYS;
    // A member may be numbered in either direction, so the end at n is found first and the caller
    // can treat n as the start.
    const bool first_end = w.INOD1(k) == n;
    const int other = first_end ? w.INOD2(k) : w.INOD1(k);
    if (!node_in_table(n) || !node_in_table(other)) return END_OUTSIDE_TABLE;
    // With this option set the node coordinates serve as the member ends, and neither the
    // flexible-end query nor the conversion to global coordinates is made.
    if (RUN_CONTROL.OPTI(8) != 0) {
        for (long j = 1; j <= 3; ++j) {
            p1(j) = w.XYZNOD(n, j);
            p2(j) = w.XYZNOD(other, j);
        }
        return 0;
    }
    const int ibelm = MEMBER_STATE.IBELM;
    // IBELM points at member k only during the query and is put back before the error test, so a
    // failed query also leaves the caller's current member unchanged.
    MEMBER_STATE.IBELM = k;
    float length = 0.0f;
    Table2<float, 2, 3> ends{};
    int ierr = 0;
    LOAD_PASS_CALLEES.QIF_BEAM_LENGTH(k, length, ends, ierr);
    MEMBER_STATE.IBELM = ibelm;
    if (ierr != 0) return -5;
    auto& xp1 = MEMBER_KINEMATICS.XP1;
    auto& xp2 = MEMBER_KINEMATICS.XP2;
    for (long j = 1; j <= 3; ++j) {
        xp1(j) = ends(1, j);
        xp2(j) = ends(2, j);
    }
    // Both points are converted in place in the shared MEMBER_KINEMATICS, so XP1 and XP2 hold the
    // ends of the member examined last, not those of the member chosen.
    LOAD_PASS_CALLEES.GEO_POINT_TO_GLOBAL(std::span<float>(xp1.data(), 3));
    LOAD_PASS_CALLEES.GEO_POINT_TO_GLOBAL(std::span<float>(xp2.data(), 3));
    // XP1 and XP2 follow the member's own numbering; the swap makes p1 the end at n, on which the
    // sign of dz in walk_leg depends.
    p1 = first_end ? xp1 : xp2;
    p2 = first_end ? xp2 : xp1;
    return 0;
}

// One card's walk from the bottom node (internal ibot) to the top node (itop).
int walk_leg(const LegCard& card, int ibot, int itop) {
    auto& w = SLOA84_WORK_ARRAYS;
    const int nbelm = MEMBER_STATE.NBELM;
    float f1 = 0.0f, f2 = 0.0f;
    BAWMG_CODE_MAP(card.BAWMG, f1, f2);
    int n = ibot;
    // Each hop takes one member; a line longer than the member count runs in a circle.
    for (int hop = 0; hop <= nbelm; ++hop) {
        int chosen = 0;
        float chosen_angle = 0.0f;
        for (int k = 1; k <= nbelm; ++k) {
            if (w.INOD1(k) != n && w.INOD2(k) != n) continue;
            Table1<float, 3> p1{}, p2{};
            const int ends_status = member_ends_from(k, n, p1, p2);
            if (ends_status != 0) return ends_status;
            const float dz = p2(3) - p1(3);
            // Only members that rise from n are candidates, which keeps the walk from going back
            // down the member it came by. The negated test also drops a height difference that is
            // not a number.
            if (!(dz > 0.0f)) continue;
            const float dx = p2(1) - p1(1);
            const float dy = p2(2) - p1(2);
            const float h2 = dx * dx + dy * dy;
            // Angle of the member from the vertical, as the arcsine of horizontal run over length:
            // a rise of 4 and a run of 3 give asin(0.6), about 0.64 rad or 37 degrees. The limit
            // corresponds to 67.5 degrees.
            const float a = std::asin(std::sqrt(h2) / std::sqrt(dz * dz + h2));
            if (!(static_cast<double>(a) < LEG_ANGLE_LIMIT)) continue;
            // The steepest candidate wins; at equal angles the lowest member number stays, because
            // the comparison is strict.
            if (chosen == 0 || a < chosen_angle) {
                chosen = k;
                chosen_angle = a;
            }
        }
        // The walk does not return to try another branch. If the steepest member leads away from
        // the top node, the card fails here although another line may connect the two nodes.
        if (chosen == 0) return -4;
        // Values are stored hop by hop, so members passed before a failure keep them, and a later
        // card over the same member replaces them.
        w.CPERM(chosen) = card.CPERM;
        w.BAWMG_BUO(chosen, 1) = f1;
        w.BAWMG_BUO(chosen, 2) = f2;
        n = w.INOD1(chosen) == n ? w.INOD2(chosen) : w.INOD1(chosen);
        if (n == itop) return 0;
    }
    return -4;
}

void write_error(int error, const LegCard& card) {
    const int isetyp = SEA_STEP_STATE.ISETYP;
    const int isel = SEA_STEP_STATE.ISEL;
    // The internal code -101 is shown as -1, but the switch below still sees -101 and adds no
    // text, since the bounds line is already written.
    const int flag = error == END_OUTSIDE_TABLE ? -1 : error;
    fio::write(6, "(/' *** ERROR RETURN FROM MLEG84'/'     ERROR FLAG =',I5)", flag);
    ADVANCE_LISTING_LINES(3);
    switch (error) {
        case -1:
            fio::write(6, "('     NODENUMBER(S) NODTOP AND/OR NODBOT DO NOT',' EXIST IN THIS SUPERELEMENT'/"
                          "'     NODBOT=',I5,' NODTOP=',I5,' STYPE=',I3,' INDEX=',I3)",
                       card.NODBOT, card.NODTOP, isetyp, isel);
            ADVANCE_LISTING_LINES(2);
            break;
        case -2:
            fio::write(6, "('     NODTOP IS SPECIFIED BELOW NODBOT'/'     CPERM=',F4.2,' NODBOT=',I5,"
                          "' NODTOP=',I5,' STYPE=',I3,' INDEX=',I3)",
                       card.CPERM, card.NODBOT, card.NODTOP, isetyp, isel);
            ADVANCE_LISTING_LINES(2);
            break;
        case -4:
            fio::write(6, "(/'     NO LINE OF ELEMENTS IS FOUND THAT CONNECTS',' THE NODES SPECIFIED ON THE LEG CARD'/"
                          "'     STYPE=',I5,' INDEX=',I5,'     NODBOT=',I5,' NODTOP=',I5/"
                          "'     SOLUTION IS TO SPECIFY A LEG CARD FOR EACH',' MEMBER OR FOR A SHORTER RANGE OF MEMBERS'/)",
                       isetyp, isel, card.NODBOT, card.NODTOP);
            ADVANCE_LISTING_LINES(4);
            break;
        case -5:
            fio::write(6, "(/'     ERROR IN SETTING END COORDINATES OF FLEXIBLE',' PART OF MEMBER')");
            ADVANCE_LISTING_LINES(1);
            break;
        default:
            break;
    }
}

// One card on the current occurrence: 0 or the failure status.
int apply_leg_card(const LegCard& card) {
    auto& w = SLOA84_WORK_ARRAYS;
    const int nnod = MEMBER_STATE.NNOD;
    int ibot = 0, itop = 0;
    // The scan ends as soon as both external numbers have been matched; a number that is not found
    // leaves its index at 0.
    for (int j = 1; j <= nnod && (ibot == 0 || itop == 0); ++j) {
        if (w.NODEX(j) == card.NODTOP) itop = j;
        if (w.NODEX(j) == card.NODBOT) ibot = j;
    }
    if (ibot == 0 || itop == 0) return -1;
    // Nodes at equal height pass this test; only a bottom node above the top node is refused.
    if (w.XYZNOD(ibot, 3) > w.XYZNOD(itop, 3)) return -2;
    return walk_leg(card, ibot, itop);
}

void trace_internal_parameters() {
    const auto& w = SLOA84_WORK_ARRAYS;
    const int nbelm = MEMBER_STATE.NBELM;
    const auto n = static_cast<std::size_t>(nbelm < 0 ? 0 : nbelm);
    // The same line count is passed negative before the block and positive after it, so both calls
    // must change together.
    ADVANCE_LISTING_LINES(-(nbelm / 10 + 7));
    fio::write(6, "(/'    INTERNAL PARAMETERS MLEG84: ')");
    fio::write(6, "('    ISETYP =',I5/'    ISEL   =',I5/'    NBELM  =',I5/'    NCPERM =',I5)",
               SEA_STEP_STATE.ISETYP, SEA_STEP_STATE.ISEL, nbelm, LEG_STATE.NCPERM);
    fio::write(6, "('    CPERM( NBELM ): ')");
    if (n > 0) fio::write(6, "(4X,10F5.1)", std::span<const float>(w.CPERM.v.data(), n));
    fio::write(6, "('    BAWMG_BUO( NBELM ): ')");
    if (n > 0) fio::write(6, "(4X,10F5.1)", std::span<const float>(w.BAWMG_BUO.v.data(), n));
    ADVANCE_LISTING_LINES(nbelm / 10 + 7);
}

}  // namespace

void MLEG84(int& status) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const int isetyp = SEA_STEP_STATE.ISETYP;
    const int isel = SEA_STEP_STATE.ISEL;
    if (level >= 4) {
        fio::write(6, "(/' ENTERING SUBROUTINE MLEG84 ')");
        ADVANCE_LISTING_LINES(2);
        if (level >= 5) {
            fio::write(6, "('     WITH COMMON INPUT PARAMETERS: '/'     ISETYP=',I5,' ISEL=',I5,' NBELM=',I5)",
                       isetyp, isel, MEMBER_STATE.NBELM);
            ADVANCE_LISTING_LINES(2);
        }
    }
    // Counts the cards that match this occurrence, including one that then fails.
    LEG_STATE.NCPERM = 0;
    const int ncards = MEMBER_CARD_COUNTS.LEG;
    constexpr long limit = decltype(GEOMETRY_CARDS.LEG)::rows();
    int error = 0;
    // Too many cards refuse the whole set: error is set before the loop, so none is applied.
    if (ncards > limit) {
        runtime::write_limit_error("LEG", static_cast<int>(limit), ncards);
        error = END_OUTSIDE_TABLE;
        write_error(error, LegCard{});
    }
    for (int k = 1; error == 0 && k <= ncards; ++k) {
        const auto& g = GEOMETRY_CARDS.LEG;
        const LegCard card{g(k, 1), g(k, 2), int_plus_tenth(g(k, 3)), int_plus_tenth(g(k, 4)),
                           int_plus_tenth(g(k, 5)), int_plus_tenth(g(k, 6))};
        // Cards of other occurrences are passed over without an error.
        if (card.STYPE != isetyp || card.INDEX != isel) continue;
        ++LEG_STATE.NCPERM;
        error = apply_leg_card(card);
        if (error < 0) write_error(error, card);
    }
    // On success status is not written, so it keeps the value the caller gave it.
    if (error < 0) status = error == END_OUTSIDE_TABLE ? -1 : error;
    if (level >= 7) trace_internal_parameters();
    if (level >= 4) {
        fio::write(6, "(' LEAVING SUBROUTINE MLEG84 ')");
        ADVANCE_LISTING_LINES(1);
        if (level >= 6) {
            fio::write(6, "('     WITH OUTPUT PARAMETERS:'/'     IERR = ',I5)", status);
            ADVANCE_LISTING_LINES(2);
        }
    }
}

}  // namespace tuvel
