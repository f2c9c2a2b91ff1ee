// Card modules of the kinematics printout.
#include "frame/kinematics_print_cards.hpp"

#include "frame/card_case_rules.hpp"
#include "runtime/card_module_lines.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/listing_control.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

// One row describes one KPRP field: the first line of its message, the line that lists the
// accepted values and the inclusive upper bound. The lower bound is zero for all fields and is
// tested in the reader.
struct KprpCheck {
    const char* first_line;
    const char* allowed;
    int highest;
};

// Rows stand in card field order, since field i is checked against row i - 1. Moving a row would
// give a field the wrong bound and message, and a new field also needs the loop and the options
// table extended.
constexpr KprpCheck KPRP_CHECKS[8] = {
    {"Value of the PRILOC parameter on command KPRP outside of allowed range.", "Allowed values are: 0/blank, 1 or 2", 2},
    {"Value of the ORDER parameter on command KPRP outside of allowed range.", "Allowed values are: 0/blank or 1", 1},
    {"Value of the SPLIT parameter on command KPRP outside of allowed range.", "Allowed values are: 0/blank or 1", 1},
    {"Value of the MISVAL parameter on command KPRP outside of allowed range.",
     "Value specified should be in range 0-3 (inclusive).", 3},
    {"Value of the WAVKIN parameter on command KPRP outside of allowed range.", "Allowed values are: 0/blank or 1", 1},
    {"Value of the CURKIN parameter on command KPRP outside of allowed range.", "Allowed values are: 0/blank or 1", 1},
    {"Value of the WINKIN parameter on command KPRP outside of allowed range.", "Allowed values are: 0/blank or 1", 1},
    {"Value of the TORP parameter on command KPRP outside of allowed range.", "Allowed values are: 0/blank or 1", 1},
};

}  // namespace

// Each accepted card fills one row of KPRT with its first three values. Status is 0 on success, -1
// when there are too many cards and -11 when X is negative.
void KPRT_CARD_READ(const Table1<float, 20>& card, int& status) {
    KinematicsPrintCardsBlock& b = KINEMATICS_PRINT_CARDS;
    status = 0;
    // The count is raised before the checks, so a refused card is counted as well and NKPRT can
    // end above MAX_KPRT_POINTS. The row must not be written before the limit test has passed.
    b.NKPRT += 1;
    if (b.NKPRT > MAX_KPRT_POINTS) {
        WRITE_COUNT_EXCEEDED("KPRT_CARD_READ", "KPRT", b.NKPRT, MAX_KPRT_POINTS);
        status = -1;
        return;
    }
    if (card(1) < 0.0f) {
        ModuleErrorLines()
            .text("Value of the X parameter on command KPRT incorrect")
            .text_real("Value specified: ", card(1))
            .write("KPRT_CARD_READ");
        status = -11;
        return;
    }
    for (long j = 1; j <= 3; ++j) b.KPRT(b.NKPRT, j) = card(j);
}

void KPRP_CARD_READ(const Table1<float, 20>& card, int& status) {
    KinematicsPrintCardsBlock& b = KINEMATICS_PRINT_CARDS;
    status = 0;
    b.NKPRP += 1;
    // One options card is accepted per run; a second is refused before its fields are looked at,
    // which keeps the first card's options.
    if (b.NKPRP > 1) {
        WRITE_COUNT_EXCEEDED("KPRP_CARD_READ", "KPRP", b.NKPRP, 1);
        status = -1;
        return;
    }
    Table1<int, 8> options{};
    for (int i = 1; i <= 8; ++i) {
        options(i) = card_int_trunc(card(i));
        const KprpCheck& c = KPRP_CHECKS[i - 1];
        if (options(i) < 0 || options(i) > c.highest) {
            ModuleErrorLines()
                .text(c.first_line)
                .text_int("Value specified: ", options(i))
                .text(c.allowed)
                .write("KPRP_CARD_READ");
            // The loop goes on after a bad field, so each one gets its own message, while status
            // keeps the last: fields 2 and 5 out of range end with -15.
            status = -10 - i;
        }
    }
    // The options are stored all together or not at all, so a card with one bad field leaves the
    // earlier table untouched.
    if (status == 0) b.KPRP = options;
}

}  // namespace tuvel
