// Card modules of the breaking-wave impact loads.
#include "frame/impact_cards.hpp"

#include "frame/card_case_rules.hpp"
#include "runtime/card_module_lines.hpp"
#include "frame/set_name_tables.hpp"

namespace tuvel {

namespace {

// Two lines of an out-of-range value and a third that gives the allowed values.
void value_lines(std::string_view routine, std::string_view first, float x, std::string_view allowed) {
    ModuleErrorLines lines;
    lines.text(first).text_real("Value specified: ", x);
    // An empty text leaves the third line out, as the lower limit of SPAR does.
    if (!allowed.empty()) lines.text(allowed);
    lines.write(routine);
}

// The same message for a whole number, written without a decimal part.
void int_value_lines(std::string_view routine, std::string_view first, int n, std::string_view allowed) {
    ModuleErrorLines lines;
    lines.text(first).text_int("Value specified: ", n);
    if (!allowed.empty()) lines.text(allowed);
    lines.write(routine);
}

}  // namespace

// Checks the single IMPT card and stores it only if every check passes. The checks do not stop at
// the first failure: each bad value writes its own message, and status keeps the code of the last
// one. ALPHA = 40 with TSTEP = -1 writes two messages and returns -14. The IMPR, IMPS and CRLS
// readers follow the same scheme.
void IMPT_CARD_READ(const Table1<float, 20>& card, int& status) {
    ImpactCardsBlock& b = IMPACT_CARDS;
    status = 0;
    // Counted before any check, so a rejected card still uses up the one allowed, and a second
    // card fails even if it is correct.
    b.NIMPT += 1;
    if (b.NIMPT > 1) {
        WRITE_COUNT_EXCEEDED("IMPT_CARD_READ", "IMPT", b.NIMPT, 1);
        status = -1;
    }
    const int id = card_int_round(card(1));
    if (id > 1 || id < 0) {
        ModuleErrorLines()
            .text("Value of the ID parameter on command IMPT incorrect")
            .text_int("Value specified: ", id)
            .text_int("Minimum value is 1 and maximum one is ", 1)
            .write("IMPT_CARD_READ");
        status = -11;
    }
    const float alpha = card(2);
    if (alpha < 0.0f || alpha > 30.0f) {
        ModuleErrorLines()
            .text("Value of the ALPHA parameter on command IMPT incorrect")
            .text_real("Value specified: ", alpha)
            .text_int("Minimum value is 0 and maximum one is ", 30)
            .write("IMPT_CARD_READ");
        status = -12;
    }
    const int bwhp = card_int_round(card(3));
    if (bwhp != 0 && bwhp != 1) {
        int_value_lines("IMPT_CARD_READ", "Value of the BWHP parameter on command IMPT incorrect", bwhp,
                        "Possible values are 0/blank or 1.");
        status = -13;
    }
    const float tstep = card(4);
    if (tstep < 0.0f) {
        ModuleErrorLines()
            .text("Value of the TSTEP parameter on command IMPT incorrect")
            .text_real("Value specified: ", tstep)
            .text("Time step must be greater or equal 0/blank.")
            .text("If 0/blank, then time step specified on the LOASIM command will be applied during impact.")
            .write("IMPT_CARD_READ");
        status = -14;
    }
    // Nothing has been written to the block except the count, so a failed card leaves the
    // parameters as they were.
    if (status != 0) return;
    b.IMPT_ID = id;
    b.IMPT_CARD = b.NIMPT;
    b.ALPHA = alpha;
    b.BWHP = bwhp;
    b.TSTEP = tstep;
}

// Takes RAMPDUR and FLAG from the single IMPR card. RAMPDUR = 1.5 with FLAG = 2 writes both
// messages and returns -12, the later code.
void IMPR_CARD_READ(const Table1<float, 20>& card, int& status) {
    ImpactCardsBlock& b = IMPACT_CARDS;
    status = 0;
    b.NIMPR += 1;
    if (b.NIMPR > 1) {
        WRITE_COUNT_EXCEEDED("IMPR_CARD_READ", "IMPR", b.NIMPR, 1);
        status = -1;
    }
    const float rampdur = card(1);
    if (rampdur < 0.0f || rampdur > 1.0f) {
        value_lines("IMPR_CARD_READ", "Value of the RAMPDUR parameter on command IMPR incorrect", rampdur,
                    "The value of RAMPDUR should not be less than 0 and not greater than 1.");
        status = -11;
    }
    const int flag = card_int_round(card(2));
    if (flag != 0 && flag != 1) {
        int_value_lines("IMPR_CARD_READ", "Value of the FLAG parameter on command IMPR incorrect", flag,
                        "The possible values for the FLAG parameter are 0 or 1.");
        status = -12;
    }
    if (status != 0) return;
    b.RAMPDUR = rampdur;
    b.IMPR_FLAG = flag;
}

// Takes SPAR and FLAG from the single IMPS card. FLAG has to be read before the upper limit of
// SPAR can be tested, because that limit depends on it.
void IMPS_CARD_READ(const Table1<float, 20>& card, int& status) {
    ImpactCardsBlock& b = IMPACT_CARDS;
    status = 0;
    b.NIMPS += 1;
    if (b.NIMPS > 1) {
        WRITE_COUNT_EXCEEDED("IMPS_CARD_READ", "IMPS", b.NIMPS, 1);
        status = -1;
    }
    const float spar = card(1);
    if (spar < 0.0f) {
        value_lines("IMPS_CARD_READ", "Value of the SPAR parameter on command IMPS incorrect", spar, "");
        status = -11;
    }
    const int flag = card_int_round(card(2));
    if (flag != 0 && flag != 1) {
        int_value_lines("IMPS_CARD_READ", "Value of the FLAG parameter on card IMPS incorrect.", flag,
                        "The possible values for the FLAG parameter are 0 or 1.");
        status = -12;
    }
    // SPAR = 1.2 is accepted with FLAG = 0 but gives -13 with FLAG = 1.
    if (flag == 1 && spar > 1.0f) {
        value_lines("IMPS_CARD_READ", "Value of the SPAR parameter on command IMPS specified a > 1 with FLAG=1.",
                    spar, "With FLAG=1, maximum value of SPAR = 1.");
        status = -13;
    }
    if (status != 0) return;
    b.SPAR = spar;
    b.IMPS_FLAG = flag;
}

// Reads one CIMP card, which names its members either by a number range or by a set. Unlike the
// single-card readers it fills its row while checking, so a card that fails with -2 leaves a
// partly filled row that is still counted; the caller has to act on status.
void CIMP_CARD_READ(const Table1<float, 20>& card, const FText<8>& set_name, int& status) {
    ImpactCardsBlock& b = IMPACT_CARDS;
    status = 0;
    b.NCIMP += 1;
    const int k = b.NCIMP;
    // A card past the limit is checked, and nothing of it is stored.
    CimpRow spare;
    CimpRow& row = k <= MAX_CIMP_CARDS ? b.cimp(k) : spare;
    // Clears whatever the row held, so that FIRST is zero until a range has been accepted; the
    // test further down relies on this.
    row = CimpRow{};
    // Value 1 picks the form: nonzero starts a member range, zero means the set name applies. A
    // value such as 0.3 takes the range form, rounds to 0 and is rejected.
    if (card(1) != 0.0f) {
        const int first = card_int_round(card(1));
        const int last = card_int_round(card(2));
        const int step = card_int_round(card(3));
        ModuleErrorLines lines;
        if (first < 1) {
            lines.text_int("EXTERNAL ELEMENT NUMBER OF THE FIRST MEMBER IN RANGE SPECIFIED <= 0, AS", first)
                .text("THIS VALUE MUST BE POSITIVE.");
        } else if (last < 0) {
            lines.text_int("EXTERNAL ELEMENT NUMBER OF THE LAST MEMBER IN RANGE SPECIFIED < 0, AS", last)
                .text("THIS VALUE CANNOT BE NEGATIVE.");
        } else if (step < 0) {
            lines.text_int("STEP IN EXTERNAL ELEMENT NUMBERS SPECIFIED < 0, AS", step)
                .text("THIS VALUE CANNOT BE NEGATIVE.");
        } else if (last != 0 && last < first) {
            lines.text("UPPER RANGE OF MEMBER EXTERNAL ID LOWER THAN THE LOWER RANGE OF MEMBER EXTERNAL ID")
                .text("EXTERNAL ID FOR THE UPPER RANGE MUST BE HIGHER THAN THE EXTERNAL ID FOR THE LOWE RANGE");
        } else {
            // A zero last member means a range of one, and a zero step means 1: values 5, 0, 0
            // become FIRST 5, LAST 5, STEP 1.
            row.FIRST = first;
            row.LAST = last == 0 ? first : last;
            row.STEP = step == 0 ? 1 : step;
        }
        // An accepted first member is at least 1, so zero here means one of the branches above has
        // filled the message. The return skips the remaining checks, including the card limit, so
        // status stays -1.
        if (row.FIRST == 0) {
            lines.write("CIMP_RD_READ");
            row = CimpRow{};
            status = -1;
            return;
        }
    } else {
        row.SET_FLAG = -1;
        row.SET_NAME = set_name.view();
        // A card past the limit has no row of its own, so its name must not reach the set table
        // either.
        if (k <= MAX_CIMP_CARDS) STORE_SET_NAME(SET_CIMP, k, set_name);
    }
    const int w4 = card_int_round(card(4));
    const int w5 = card_int_round(card(5));
    // Only zero is replaced by 1; a negative number is kept as it is.
    row.WORD4 = w4 == 0 ? 1 : w4;
    row.WORD5 = w5 == 0 ? 1 : w5;
    if (card(6) >= 0.0f) {
        row.COEFFICIENT = card(6);
    } else {
        ModuleErrorLines()
            .text("Value of impact force coefficient on command CIMP specified < 0.")
            .text_int("CIMP command index is ", k)
            .text("Value of impact force coefficient must be >= 0.")
            .write("CIMP_CARD_READ");
        status = -2;
    }
    // The limits apply before rounding: 0.6 is accepted and stored as 1, while 1.2 is refused
    // although it would round to 1.
    if (card(7) >= 0.0f && card(7) <= 1.0f) {
        row.PRINT_FLAG = card_int_round(card(7));
    } else {
        ModuleErrorLines()
            .text("Value of impact force debug print flag on command CIMP specified < 0 or > 1.")
            .text_int("CIMP command index is ", k)
            .text("Value of impact force member print flag must be either 0 or 1.")
            .write("CIMP_CARD_READ");
        status = -2;
    }
    // Tested last, so a card past the limit returns -3 even when a value check has already set -2.
    if (k > MAX_CIMP_CARDS) {
        WRITE_COUNT_EXCEEDED("CIMP_CARD_READ", "CIMP", k, MAX_CIMP_CARDS);
        status = -3;
    }
}

// Takes SURFMAX and WIDTH from the single CRLS card. The switch is set to -1 only together with
// both values, so it is not turned on by a rejected card.
void CRLS_CARD_READ(const Table1<float, 20>& card, int& status) {
    ImpactCardsBlock& b = IMPACT_CARDS;
    status = 0;
    b.NCRLS += 1;
    if (b.NCRLS > 1) {
        WRITE_COUNT_EXCEEDED("CRLS_CARD_READ", "CRLS", b.NCRLS, 1, false);
        status = -1;
    }
    const float surfmax = card(1);
    // Both limits are allowed values. Zero lies below the range, so SURFMAX has no default and
    // must be given.
    if (surfmax < 0.4f || surfmax > 2.0f) {
        value_lines("CRLS_CARD_READ", "Value of the SURFMAX parameter on command CRLS incorrect", surfmax,
                    "Minimum value is 0.4 and maximum one is 2., which refers to the plunging region.");
        status = -11;
    }
    const float width = card(2);
    if (width < 0.0f || width > 100.0f) {
        value_lines("CRLS_CARD_READ", "Value of the WIDTH parameter on command CRLS incorrect", width,
                    "Minimum value is 0 and maximum one is 100.");
        status = -12;
    }
    if (status != 0) return;
    b.CRLs_xi_b_max = surfmax;
    b.width_par = width;
    b.CRLS_SWITCH = -1;
}

// Adds one GAMMA and CURLTH pair for each card, with GAMMA strictly increasing from card to card.
// The checks all run before the pair is stored, and status returns the code of the last one that
// failed.
void CRLI_CARD_READ(const Table1<float, 20>& card, int& status) {
    ImpactCardsBlock& b = IMPACT_CARDS;
    status = 0;
    b.NCRLI += 1;
    const int k = b.NCRLI;
    if (k > MAX_CRLI_CARDS) {
        ModuleErrorLines()
            .text("Number of CRLI commandCRLIs exceeded.")
            .text_int("Number of cards specified", k)
            .text_int("Number of CRLI commands required is: ", MAX_CRLI_CARDS)
            .write("CRLI_CARD_READ");
        status = -1;
        // Leaves before GAMMA(k) and CURLTH(k) would be written past the limit.
        return;
    }
    const float gamma = card(1);
    if (gamma < -90.0f || gamma > 90.0f) {
        value_lines("CRLI_CARD_READ", "Value of the GAMMA parameter on command CRLI incorrect", gamma,
                    "The allowed range of values is (-90, 90] degrees.)");
        status = -11;
    } else {
        bool increasing = true;
        // Compares with all earlier cards, because a card refused for its order is still stored
        // below. After -30, 20 and 10, a fourth value of 15 exceeds the last one but not 20, so it
        // is refused too. The first card has nothing to compare with and passes.
        for (int i = 1; i < k; ++i) increasing = increasing && gamma > b.GAMMA(i);
        if (!increasing) {
            ModuleErrorLines()
                .text("Value of the GAMMA parameter specified with non-increasing order.")
                .text_real("Value equal", gamma, ", on CRLI card number " + std::to_string(k))
                .text("is lower or equal to the preceding values.")
                .write("CRLI_CARD_READ");
            status = -21;
        }
    }
    const float curlth = card(2);
    if (curlth < 0.0f) {
        value_lines("CRLI_CARD_READ", "Value of the CURLTH parameter on command CRLI incorrect", curlth,
                    "Value of the curling factor must be non-negative.");
        status = -12;
    }
    // ANGTOL comes from the first card alone; value 3 of later cards is neither checked nor used.
    if (k == 1) {
        const float angtol = card(3);
        if (angtol < 0.0f || angtol > 90.0f) {
            value_lines("CRLI_CARD_READ", "Value of the ANGTOL parameter on command CRLI incorrect", angtol,
                        "Minimum value is 0. and maximum one is 90.");
            status = -13;
        } else {
            b.ANGTOL = angtol;
        }
    }
    // Stored even when a check has failed, which keeps row k matched to card k.
    b.GAMMA(k) = gamma;
    b.CURLTH(k) = curlth;
    // One accepted card is enough to set the switch, and a later card that fails does not clear
    // it.
    if (status == 0) b.CRLI_SWITCH = -1;
}

}  // namespace tuvel
