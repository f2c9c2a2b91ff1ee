/*
 * Checks the tables of machine constants and the shared error state behind SETERR. Slot 1 of that
 * state holds the pending error number and slot 2 the recovery mode, while the message text is
 * stored separately. SETERR combines them to decide whether to return or to print and end the run.
 * Calls that print or exit run in a child process, which starts with a copy of the state and
 * cannot change the parent's. Tests that alter the state in this process put it back.
 */
#include "numerics/error_state.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "child_run.hpp"
#include "numerics/machine_constants.hpp"

namespace {

// Needs s no longer than n, since the unsigned difference would otherwise wrap to a huge count.
std::string padded(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }
// By the Fortran printing convention a leading + overprints the previous line. With the 14 blanks
// it spans the 15 characters of " ERROR    5 IN ", so the text appears right after that heading.
std::string message_record(const std::string& text) { return "+" + std::string(14, ' ') + padded(text, 72); }

}  // namespace

TEST(MachineConstants, SingleTableAgainstIeeeFacts) {
    // The comparisons are exact, so they pin the stored values to the last bit, including those
    // that differ from the <cfloat> limits: this one is one float above FLT_MIN, and the next is
    // about half of FLT_MAX.
    EXPECT_EQ(REAL_MACHINE_CONSTANT(1), std::nextafter(FLT_MIN, 1.0f));
    EXPECT_EQ(REAL_MACHINE_CONSTANT(2), std::ldexp(1.0f, 127));
    EXPECT_NE(REAL_MACHINE_CONSTANT(2), FLT_MAX);
    EXPECT_EQ(REAL_MACHINE_CONSTANT(3), std::ldexp(1.0f, -24));
    EXPECT_EQ(REAL_MACHINE_CONSTANT(4), std::ldexp(1.0f, -23));
    const float log2_nearest = static_cast<float>(std::log10(2.0));
    // The variable holds log10(2) rounded to float, and the table entry lies two floats below it.
    EXPECT_EQ(REAL_MACHINE_CONSTANT(5), std::nextafter(std::nextafter(log2_nearest, 0.0f), 0.0f));
}

TEST(MachineConstants, DoubleTableAgainstIeeeFacts) {
    EXPECT_GT(DOUBLE_MACHINE_CONSTANT(1), DBL_MIN);
    EXPECT_LT(DOUBLE_MACHINE_CONSTANT(1), DBL_MIN * (1 + 1e-9));
    EXPECT_LT(DOUBLE_MACHINE_CONSTANT(2), DBL_MAX);
    EXPECT_GT(DOUBLE_MACHINE_CONSTANT(2), DBL_MAX * (1 - 1e-9));
    // Stepping towards 1.0 goes upwards because both arguments used are below 1.
    auto two_units_above = [](double v) { return std::nextafter(std::nextafter(v, 1.0), 1.0); };
    EXPECT_EQ(DOUBLE_MACHINE_CONSTANT(3), two_units_above(std::ldexp(1.0, -53)));
    EXPECT_EQ(DOUBLE_MACHINE_CONSTANT(4), two_units_above(std::ldexp(1.0, -52)));
    // Written with 16 digits, 2^-52 = 2.2204460492503131e-16 is rounded up in the last place,
    // which lands two doubles above DBL_EPSILON.
    EXPECT_EQ(DOUBLE_MACHINE_CONSTANT(4), 2.220446049250314e-16);
    EXPECT_NE(DOUBLE_MACHINE_CONSTANT(4), DBL_EPSILON);
    EXPECT_EQ(DOUBLE_MACHINE_CONSTANT(5), std::log10(2.0));
}

TEST(MachineConstants, IntegerTable) {
    const std::vector<int> expected = {5, 6, 7, 6, 32, 4, 2, 31, 2147483647, 2, 24, -127, 127, 56, -127, 127};
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(I1MACH(i), expected[static_cast<std::size_t>(i - 1)]) << i;
}

TEST(MachineConstants, IndexOutsideTheTables) {
    // I1MACH ends the run with code 1 on a bad index, whereas the lookups in the second child
    // report the index, return -1 and go on.
    for (int i : {0, 17}) {
        const ChildRun run = run_in_child([i] { (void)I1MACH(i); });
        EXPECT_EQ(run.exit_code, 1) << i;
        EXPECT_EQ(run.listing, std::vector<std::string>{"1ERROR    1 IN I1MACH - I OUT OF BOUNDS"}) << i;
    }
    const ChildRun run = run_in_child([] {
        // The operands run from left to right and stop at the first failure, so three messages in
        // the listing also mean that the earlier checks held. The rejected store of 5 must leave
        // both slots at their initial 0 and 2.
        const bool ok = REAL_MACHINE_CONSTANT(0) == -1.0f && DOUBLE_MACHINE_CONSTANT(6) == -1.0 &&
                        ERROR_STATE_VALUE(3, 5, true) == -1 && ERROR_STATE.current == 0 && ERROR_STATE.recovery == 2;
        numerics_exit_run(ok ? 0 : 9);
    });
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.listing, (std::vector<std::string>{
                               " *** ERROR: REAL_MACHINE_CONSTANT exceeds its limit of 5, index 0",
                               " *** ERROR: DOUBLE_MACHINE_CONSTANT exceeds its limit of 5, index 6",
                               " *** ERROR: ERROR_STATE_VALUE exceeds its limit of 2, index 3",
                           }));
}

TEST(ErrorState, SlotsAndStore) {
    EXPECT_EQ(ERROR_STATE_VALUE(2, 0, false), 2);
    // A storing call returns the value held before, here 0. The next call has false as its last
    // argument, so its 0 is ignored and 7 is read back.
    EXPECT_EQ(ERROR_STATE_VALUE(1, 7, true), 0);
    EXPECT_EQ(ERROR_STATE_VALUE(1, 0, false), 7);
    CLEAR_ERROR_STATE();
    EXPECT_EQ(ERROR_STATE.current, 0);

    const std::string eighty = "ABCDEFGHIJ" + std::string(60, 'x') + "0123456789";
    ERROR_MESSAGE_STORE(eighty, 80, 12, true);
    EXPECT_EQ(ERROR_STATE.stored_number, 12);
    // The store holds 72 characters: longer text is cut, and shorter text is filled with blanks so
    // that nothing of the previous message remains.
    EXPECT_EQ(ERROR_STATE.stored_message.str(), eighty.substr(0, 72));
    ERROR_MESSAGE_STORE("ABCDEF  TEST MESSAGE.", 21, 5, true);
    EXPECT_EQ(ERROR_STATE.stored_message.str(), padded("ABCDEF  TEST MESSAGE.", 72));
    // The state is global to the process, so later tests would otherwise start with this message
    // and number.
    ERROR_STATE = ErrorStateBlock{};
}

TEST(ErrorState, PrintsOnlyWhenAnErrorIsPending) {
    const ChildRun run = run_in_child([] {
        // Storing a message with its number does not make the error pending; that takes the
        // nonzero value in slot 1.
        ERROR_MESSAGE_STORE("FIRST", 5, 3, true);
        PRINT_ERROR_MESSAGE();  // nothing pending: nothing printed
        ERROR_STATE_VALUE(1, 3, true);
        PRINT_ERROR_MESSAGE();
    });
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.listing, (std::vector<std::string>{" ERROR    3 IN ", message_record("FIRST")}));
}

TEST(ErrorState, SeterrPrintsAndEndsTheRun) {
    const std::string msg = "ABCDEF  TEST MESSAGE.";
    const std::vector<std::string> blank3 = {"", "", ""};
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> records;
    };
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // In the initial recovery mode 2 a recoverable error ends the run just as a fatal one does.
    // Misuse of SETERR itself prints its own complaint first, then the message at hand, except for
    // length 0, where there is no text to show. With an error already pending, the older message
    // comes before the new one.
    const std::vector<Case> cases = {
        {"fatal", [&] { SETERR(msg, 21, 5, 2); }, {" ERROR    5 IN ", message_record(msg)}},
        {"recoverable, recovery mode 2", [&] { SETERR(msg, 21, 5, 1); }, {" ERROR    5 IN ", message_record(msg)}},
        {"length 0", [&] { SETERR(msg, 0, 5, 2); }, {"ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE."}},
        {"error number 0", [&] { SETERR(msg, 21, 0, 2); },
         join({{"ERROR    2 IN SETERR - CANNOT HAVE NERR=0", "", " THE CURRENT ERROR MESSAGE FOLLOWS"}, blank3,
               {" ERROR    0 IN ", message_record(msg)}})},
        {"pending error",
         [&] {
             ERROR_STATE_VALUE(1, 9, true);
             ERROR_MESSAGE_STORE("OLDER  MESSAGE", 14, 9, true);
             SETERR(msg, 21, 5, 2);
         },
         join({{"ERROR    3 IN SETERR - AN UNRECOVERED ERROR FOLLOWED BY ANOTHER ERROR.", "",
                " THE PREVIOUS AND CURRENT ERROR MESSAGES FOLLOW."},
               blank3,
               {" ERROR    9 IN ", message_record("OLDER  MESSAGE"), " ERROR    5 IN ", message_record(msg)}})},
        {"option 3", [&] { SETERR(msg, 21, 6, 3); },
         join({{"ERROR    4 IN SETERR - BAD VALUE FOR IOPT", "", " THE CURRENT ERROR MESSAGE FOLLOWS"}, blank3,
               {" ERROR    6 IN ", message_record(msg)}})},
    };
    for (const Case& c : cases) {
        // SETERR ends the process, so a child for each case keeps the loop going and stops the
        // pending error of one case from reaching the next.
        const ChildRun run = run_in_child(c.call);
        EXPECT_EQ(run.exit_code, 3) << c.name;
        EXPECT_EQ(run.listing, c.records) << c.name;
    }
    EXPECT_EQ(message_record(msg).size(), 87u);
}

TEST(ErrorState, RecoveryModeOneLetsARecoverableErrorReturn) {
    const ChildRun run = run_in_child([] {
        // With recovery mode 1 SETERR returns silently and leaves the number 4 pending, so dealing
        // with it falls to the caller.
        ERROR_STATE_VALUE(2, 1, true);
        SETERR("RECOVERABLE", 11, 4, 1);
        numerics_exit_run(ERROR_STATE.current == 4 ? 0 : 9);
    });
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.listing.empty());
}
