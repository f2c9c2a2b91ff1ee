// The listing decimals chosen by OPTI(17): the settings, the lines and the widths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datacheck/listing_number_format.hpp"
#include "deck_runner.hpp"

namespace {

using namespace deck_test;
using tuvel::LISTING_NUMBER_FORMAT;

const std::string CHOICE =
    "(17) FOR PRINTOUT OF SELECTED DATA IN TUVEL.LIS FILE, TUVEL WILL USE DECIMAL PLACE ACCURACY EQUAL ";
// The value comes as the two columns it is printed in: 7 has a leading blank, and 100 does not fit
// and shows as two asterisks.
std::string decimal_warning(const std::string& v) {
    return "    *** WARNING : Value of OPTI(17) = " + v + " is meaningless.";
}
const std::string DECIMAL_DEFAULT =
    std::string(18, ' ') + " Default value of 4 has been assumed for decimal place accuracy.";
const std::string TIME_DEFAULT =
    std::string(18, ' ') + " Default value of 1 has been assumed for decimal place accuracy for time/phase column.";

// The units digit sets DECIMALS and the tens digit TIME_DECIMALS: 26 gives 6 and 2. A digit that
// is refused brings its warning and default: 33 keeps time digit 3 but falls back to 4 decimals,
// and 75 keeps 5 decimals but falls back to 1 for the time. A zero tens digit, as in 5, keeps 1
// without a warning, whereas the zero units digit of 10 is refused. The value 100 fails on both.
TEST(ListingNumberFormat, OptionSeventeenSetsTheDecimalsAndListsTheChoice) {
    struct Case {
        int v;
        int d, t;
        std::vector<std::string> lines;   // the whole output, trailing blanks removed
    } const cases[] = {
        {0, 4, 1, {}},
        {5, 5, 1, {CHOICE + "5", ""}},
        {7, 4, 1, {CHOICE + "4", "", decimal_warning(" 7"), DECIMAL_DEFAULT, ""}},
        {10, 4, 1, {CHOICE + "4", "", decimal_warning("10"), DECIMAL_DEFAULT, ""}},
        {-3, 4, 1, {CHOICE + "4", "", decimal_warning("-3"), DECIMAL_DEFAULT, ""}},
        {26, 6, 2, {CHOICE + "6", ""}},
        {33, 4, 3, {CHOICE + "4", "", decimal_warning("33"), DECIMAL_DEFAULT, ""}},
        {75, 5, 1, {CHOICE + "5", "", decimal_warning("75"), TIME_DEFAULT, ""}},
        {100, 4, 1, {CHOICE + "4", "", decimal_warning("**"), DECIMAL_DEFAULT, "", decimal_warning("**"), TIME_DEFAULT, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        const DeckRun r = run_in_child([&](Probe& p) {
            // An arbitrary line count, set beforehand so that the later comparison shows whether
            // the call changed it.
            tuvel::LISTING_CONTROL.NLINE = 17;
            tuvel::SET_LISTING_ACCURACY(c.v);
            p.put("d", LISTING_NUMBER_FORMAT.DECIMALS);
            p.put("t", LISTING_NUMBER_FORMAT.TIME_DECIMALS);
            p.put("line", tuvel::LISTING_CONTROL.NLINE);
            p.put("width", tuvel::LISTING_REAL_WIDTH());
        });
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.integer("d"), c.d);
        EXPECT_EQ(r.integer("t"), c.t);
        EXPECT_EQ(r.integer("width"), c.d + 8);
        EXPECT_EQ(r.integer("line"), 17);   // the lines are not counted
        EXPECT_EQ(r.listing, c.lines);
    }
}

TEST(ListingNumberFormat, ATimeDigitStaysUntilAnotherValidOneAndZeroResetsOnlyTheDecimals) {
    const DeckRun r = run_in_child([](Probe& p) {
        tuvel::SET_LISTING_ACCURACY(26);
        tuvel::SET_LISTING_ACCURACY(85);   // tens digit 8: warning, t stays 2
        p.put("t1", LISTING_NUMBER_FORMAT.TIME_DECIMALS);
        p.put("d1", LISTING_NUMBER_FORMAT.DECIMALS);
        // Zero sets the decimals from 5 back to 4 but leaves the time digit from 26 in force, so a
        // caller that needs the start values of both cannot get them with 0 alone.
        tuvel::SET_LISTING_ACCURACY(0);
        p.put("t2", LISTING_NUMBER_FORMAT.TIME_DECIMALS);
        p.put("d2", LISTING_NUMBER_FORMAT.DECIMALS);
    });
    EXPECT_EQ(r.integer("t1"), 2);
    EXPECT_EQ(r.integer("d1"), 5);
    EXPECT_EQ(r.integer("t2"), 2);
    EXPECT_EQ(r.integer("d2"), 4);
}

TEST(ListingNumberFormat, FieldWidths) {
    // The field is seven wider than its decimals, 4 + 7 = 11 and 1 + 7 = 8. LISTING_REAL_WIDTH
    // adds eight to DECIMALS instead, which is 12 at the default and 14 after 26.
    EXPECT_EQ(tuvel::LISTING_FIELD_WIDTH(4), 11);
    EXPECT_EQ(tuvel::LISTING_FIELD_WIDTH(1), 8);
    const DeckRun r = run_in_child([](Probe& p) {
        p.put("default", tuvel::LISTING_REAL_WIDTH());
        tuvel::SET_LISTING_ACCURACY(26);
        p.put("after 26", tuvel::LISTING_REAL_WIDTH());
        p.put("time field", tuvel::LISTING_FIELD_WIDTH(LISTING_NUMBER_FORMAT.TIME_DECIMALS));
    });
    EXPECT_EQ(r.integer("default"), 12);
    EXPECT_EQ(r.integer("after 26"), 14);
    EXPECT_EQ(r.integer("time field"), 9);
}

}  // namespace
