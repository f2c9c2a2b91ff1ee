/*
 * Builds the batch structure from the MEMB, NODE and DIAM cards. GPRP81 checks the card counts,
 * then replaces the node and diameter numbers on each member card by positions and values found
 * with last_card, and copies the node coordinates. The result goes to BATCH_STRUCTURE, with a
 * one-row summary in BATCH_SUPERELEMENT_TYPES. The cards must be in GEOMETRY_CARDS before the
 * call, and they are only read here. The print level and the data-check flag decide what is
 * listed, not what is built.
 */
#include "frame/structure_cards.hpp"

#include <string>

#include "frame/geometry_cards.hpp"
#include "frame/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/member/batch_structure.hpp"
#include "frame/card_interpreter.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }
int level() { return LISTING_CONTROL.PRINT_LEVEL; }

void print_cards(int nmemb, int nnode, int ndiam) {
    const GeometryCardsBlock& c = GEOMETRY_CARDS;
    // The count is given before the write and matches the lines its format makes, two here; a
    // changed format needs a changed count.
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A/A)", "    WITH COMMON INPUT PARAMETERS:", "    MEMBERS DEFINITION:");
    for (int i = 1; i <= nmemb; ++i) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(4X,I3,3X,4I11)", i, c.MEMB(i, 1), c.MEMB(i, 2), c.MEMB(i, 3), c.MEMB(i, 4));
    }
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(A)", "    NODES DEFINITION:");
    for (int j = 1; j <= nnode; ++j) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(4X,4F11.4)", c.NODE(j, 1), c.NODE(j, 2), c.NODE(j, 3), c.NODE(j, 4));
    }
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(A)", "    DIAMETER DEFINITION:");
    for (int k = 1; k <= ndiam; ++k) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(4X,2F11.4)", c.DIAM(k, 1), c.DIAM(k, 2));
    }
}

// Lists the finished tables rather than the cards, so the node columns of a member show positions
// in the node list above it, not node numbers.
void print_structure(int nmemb, int nnode) {
    const BatchStructureBlock& b = BATCH_STRUCTURE;
    ADVANCE_LISTING_LINES(7);
    fio::write(lu(), "(//A/1X,A//A)", " BATCH MODE GEOMETRIC STRUCTURE AS SET UP:", std::string(41, '-'),
               "    NODES INPUT");
    for (int j = 1; j <= nnode; ++j) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(4X,I3,3X,I6,3X,3F11.4)", j, b.NODEX(j), b.XYZNOD(j, 1), b.XYZNOD(j, 2), b.XYZNOD(j, 3));
    }
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(/A)", "    MEMBERS RE-INDEXED AND DIAMETER");
    for (int i = 1; i <= nmemb; ++i) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(4X,I3,3I7,3X,F11.4)", i, b.MEMBEX(i), b.INOD1(i), b.INOD2(i), b.DIAM(i));
    }
}

// Position of the last card of a table whose number (value 1 + 0.1, truncated) is `number`.
template <class Table>
int last_card(const Table& t, int count, int number) {
    // Stays 0 when no card has the number. The loop does not stop at a match, so of repeated
    // numbers the last card counts.
    int found = 0;
    for (int k = 1; k <= count; ++k) {
        // Numbers are stored as reals; adding 0.1 before truncating keeps a value slightly under a
        // whole number from dropping by one: 6.95 gives 7, while 6.8 gives 6.
        if (card_int_trunc(t(k, 1) + 0.1f) == number) found = k;
    }
    return found;
}

// Accepts 0 up to the limit; a negative count is refused and reported like one that is too large.
bool within(std::string_view name, int count, int limit) {
    if (count >= 0 && count <= limit) return true;
    runtime::write_limit_error(name, limit, count);
    return false;
}

}  // namespace

void GPRP81(int& data_check_only, int& status) {
    BatchStructureBlock& b = BATCH_STRUCTURE;
    // Cleared before the checks, so after a failure the structure is empty rather than left from
    // an earlier call.
    b = BatchStructureBlock{};
    const GeometryCardsBlock& c = GEOMETRY_CARDS;
    // Must precede the loops, which index the tables by these counts. Testing stops at the first
    // failure, so one limit error is written at most.
    if (!within("MEMB", c.NMEMB, MAX_BATCH_MEMBERS) || !within("NODE", c.NNODE, MAX_BATCH_NODES) ||
        !within("DIAM", c.NDIAM, static_cast<int>(c.DIAM.rows()))) {
        status = -1;
        return;
    }
    const int nmemb = c.NMEMB, nnode = c.NNODE, ndiam = c.NDIAM;

    if (level() >= 3) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE GPRP81");
    }
    if (level() >= 4) print_cards(nmemb, nnode, ndiam);

    for (int i = 1; i <= nmemb; ++i) {
        b.MEMBEX(i) = c.MEMB(i, 1);
        // Becomes the position of the NODE card, not its number: with nodes 10, 20 and 30 on the
        // cards in that order, a member starting at 30 gets 3. A node without a card gives 0.
        b.INOD1(i) = last_card(c.NODE, nnode, c.MEMB(i, 2));
        b.INOD2(i) = last_card(c.NODE, nnode, c.MEMB(i, 3));
        const int d = last_card(c.DIAM, ndiam, c.MEMB(i, 4));
        // The test on d is needed because 0 means no card was found and is not a valid row; the
        // diameter is then 0.0.
        b.DIAM(i) = d > 0 ? c.DIAM(d, 2) : 0.0f;
    }
    for (int j = 1; j <= nnode; ++j) {
        // Keeps the number from the card beside the coordinates, so a position in INOD1 or INOD2
        // can be traced back to it. The rounding is the same as in last_card.
        b.NODEX(j) = card_int_trunc(c.NODE(j, 1) + 0.1f);
        for (int a = 1; a <= 3; ++a) b.XYZNOD(j, a) = c.NODE(j, a + 1);
    }

    BatchSuperelementTypesBlock& types = BATCH_SUPERELEMENT_TYPES;
    // Words 3 and 5 carry the counts and the others are fixed: 4 members and 5 nodes give 0, 1, 4,
    // 1, 5, 1, 0.
    const float words[7] = {0.0f, 1.0f, static_cast<float>(nmemb), 1.0f, static_cast<float>(nnode), 1.0f, 0.0f};
    for (int w = 1; w <= 7; ++w) types.WORDS(1, w) = words[w - 1];
    types.NTYPES = 1;

    if (data_check_only != 0) print_structure(nmemb, nnode);
    if (level() >= 3) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A)", " LEAVING SUBROUTINE GPRP81");
    }
}

}  // namespace tuvel
