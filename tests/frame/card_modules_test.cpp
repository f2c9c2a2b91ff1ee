// Card modules of the irregular seas, the impact loads, the kinematics print and the coefficient
// tables: through the card interpreter where a card reaches them, directly for the checks that
// later parts call.
#include <gtest/gtest.h>
#include <cstdio>

#include "card_cases_fixture.hpp"
#include "datacheck/card_count_checks.hpp"

using namespace tuvel;
using namespace card_test;

namespace {

// ---- Seas, load simulation, ERG and MSEG ----------------------------------------------------------

TEST_F(CardCasesTest, ThirdSpectrumCardIsRefused) {
    // The pairs give each field's width and text. The second value differs on all three cards
    // (3.5, 4.5, 9.5), which shows that the two rows still hold their own cards after the third is
    // refused, although NSPECTR has gone on to 3.
    const std::string spec = card("SPEC", 8, {{3, "2"}, {10, "3.5"}, {10, "9"}});
    const std::string spec2 = card("SPEC", 8, {{3, "1"}, {10, "4.5"}, {10, "10"}});
    EXPECT_EQ(interpret_all(LOAD, {spec, spec2}), 0);
    EXPECT_EQ(interpret(LOAD, card("SPEC", 8, {{3, "1"}, {10, "9.5"}})), -1);
    const SeaCardModulesBlock& m = SEA_CARD_MODULES;
    EXPECT_EQ(m.NSPECTR, 3);
    EXPECT_EQ(m.SPECTR(1, 2), 3.5f);
    EXPECT_EQ(m.SPECTR(2, 2), 4.5f);
    EXPECT_EQ(listing(), error_block("SPECTR_CARD_READ", {
                                                             "Number of SPECTR commands exceeded.",
                                                             "Number of cards specified    3",
                                                             "Number of SPECTR commands required is:",
                                                             "   1  : for uni-directional sea",
                                                             "   2  : for bi-directional sea (BISEA command present)",
                                                         }));
}

// Unlike the other cards with a count limit here, a BISE card past the limit is reported and still
// stored. Value 1 becomes 45, and value 4 drops from 4 to 0 because the second card leaves it
// blank: the whole row is replaced, not just the fields given.
TEST_F(CardCasesTest, SecondBiseaCardReplacesTheFirst) {
    EXPECT_EQ(interpret(LOAD, card10("BISE", {"30", "2", "7", "4", "5", "6"})), 0);
    EXPECT_EQ(interpret(LOAD, card10("BISE", {"45", "1", "8"})), -1);
    EXPECT_EQ(SEA_CARD_MODULES.BISEA(1), 45.0f);
    EXPECT_EQ(SEA_CARD_MODULES.BISEA(4), 0.0f);
    EXPECT_EQ(listing(), error_block("BISEA_CARD_READ", {"Number of BISEA commands exceeded.",
                                                         "Number of cards specified:    2",
                                                         "Maximum number of BISEA commands:    1"}));
}

TEST_F(CardCasesTest, LoadSimulationAndErgCards) {
    // Holds the first seven values; the eighth and ninth are appended as separate fields below.
    // Reading back LOASIM1(9) proves that the last field of the long card arrives.
    const std::vector<std::string> nine{"1", "2", "3", "4", "5", "6", "7"};
    const std::string loas = card10("LOAS", nine) + field("8") + field("9");
    EXPECT_EQ(interpret_all(LOAD, {loas, loas}), 0);
    EXPECT_EQ(interpret(LOAD, card10("LOAS", {"99"})), -1);
    const SeaCardModulesBlock& m = SEA_CARD_MODULES;
    EXPECT_EQ(m.LOASIM1(9), 9.0f);
    EXPECT_EQ(m.LOASIM2(4), 4.0f);
    // ERG: two cards kept, the third ignored without a message.
    EXPECT_EQ(interpret_all(LOAD, {card10("ERG ", {"1", "2", "3", "4", "5", "6"}), card10("ERG ", {"7", "8", "9", "10", "11"}),
                                   card10("ERG ", {"99"})}),
              0);
    // The third ERG card returns 0 and leaves both rows alone, but it is counted. That count is
    // what CHECK_NUMBER_OF_ERG_CARDS_EXCEEDED later uses to report the surplus.
    EXPECT_EQ(m.NERG, 3);
    EXPECT_EQ(m.ERG(1, 5), 5.0f);
    EXPECT_EQ(m.ERG(2, 1), 7.0f);
    EXPECT_EQ(listing(), error_block("LOASIM_CARD_READ", {"CARD LOASIM SPECIFIED    3 TIMES",
                                                          "MAXIMUM NUMBER OF LOASIM SPECIFICATIONS EQUALS:    2"}));
}

// The required number of cards is one, or two when a BISEA card was given, for SPECTR and ERG
// alike. With one direction the ERG count is not checked, so the SPECTR cases use 1 to keep the
// second routine silent.
TEST_F(CardCasesTest, SpectrumAndErgCountChecks) {
    struct Case {
        int spectra, bisea, erg, directions;
        std::vector<std::string> expected;   // the whole listing
    };
    const std::vector<Case> cases{
        {1, 1, 0, 1, error_block("CHECK_NUMBER_OF_SPECTR_CARDS_EXCEEDED",
                                 {"Number of SPECTR commands too small.", "Number of cards specified    1",
                                  "Number of SPECTR commands required is:    2"})},
        {3, 0, 0, 1, error_block("CHECK_NUMBER_OF_SPECTR_CARDS_EXCEEDED",
                                 {"Number of SPECTR commands exceeded.", "Number of cards specified    3",
                                  "Number of SPECTR commands required is:    1"})},
        {1, 0, 0, 1, {}},   // NELDIR 1: no ERG message
        {1, 0, 0, 5, error_block("CHECK_NUMBER_OF_ERG_CARDS_EXCEEDED",
                                 {"Number of ERG commands too small.", "Number of cards specified    0",
                                  "Number of ERG commands required is:    1"})},
        {2, 1, 3, 5, error_block("CHECK_NUMBER_OF_ERG_CARDS_EXCEEDED",
                                 {"Number of ERG commands exceeded.", "Number of cards specified    3",
                                  "Number of ERG commands required is:    2"})},
        {2, 1, 2, 5, {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        fio::OpenOptions o;
        o.file = "check.lis";
        o.status = "REPLACE";
        // Unit 6 is closed and opened again with REPLACE for each case, so the file holds the
        // lines of that case alone and can be compared as a whole.
        fio::close_unit(6);
        ASSERT_EQ(fio::open_unit(6, o), 0);
        SEA_CARD_MODULES = SeaCardModulesBlock{};
        SEA_CARD_MODULES.NSPECTR = c.spectra;
        SEA_CARD_MODULES.NBISEA = c.bisea;
        SEA_CARD_MODULES.NERG = c.erg;
        // Both statuses start at 7, so a check that finds nothing wrong has to set 0 itself;
        // leaving the argument untouched would fail the cases without messages.
        int s1 = 7, s2 = 7;
        CHECK_NUMBER_OF_SPECTR_CARDS_EXCEEDED(s1);
        CHECK_NUMBER_OF_ERG_CARDS_EXCEEDED(c.directions, s2);
        EXPECT_EQ(s1 + s2 == 0, c.expected.empty()) << i;
        fio::close_unit(6);
        std::vector<std::string> lines = read_lines("check.lis");
        for (auto& l : lines) l = rtrim(l);
        EXPECT_EQ(lines, c.expected) << i;
    }
}

// A segment maximum is rounded, then kept if it lies in range: 12 stays 12, while 35 and -4 both
// give 20. The flags for values 5 and 6 are inverted, 0 for a positive value and -1 otherwise. A
// factor that is not positive becomes 1, so 0 and -3 give 1 and 0.5 is kept.
TEST_F(CardCasesTest, AutomaticSegmentationSettings) {
    struct Case {
        float v3, v5, v6, v7;
        int max_segments, value5, value6;
        float factor;
    };
    const Case cases[] = {
        {35, 1, 1, 0, 20, 0, 0, 1.0f},
        {12, 1, 0, 2, 20, 0, -1, 2.0f},
        {12, 0, 1, -3, 12, -1, 0, 1.0f},
        {-4, -1, 1, 0.5f, 20, -1, 0, 0.5f},
        {19.5f, 1, 1, 0, 20, 0, 0, 1.0f},   // 19.5 rounds to 20
    };
    for (const Case& c : cases) {
        MSEG_SETTINGS = MsegSettingsBlock{};
        Table1<float, 20> v{};
        v(2) = 1;
        v(3) = c.v3;
        v(5) = c.v5;
        v(6) = c.v6;
        v(7) = c.v7;
        // A start value that no case expects, so the zero below must come from MSEG_SETUP.
        int status = 9;
        MSEG_SETUP(v, status);
        EXPECT_EQ(status, 0);
        EXPECT_NE(MSEG_SETTINGS.AUTO_SEGMENTATION, 0);
        EXPECT_NE(MSEG_SETTINGS.GIVEN, 0);
        EXPECT_EQ(MSEG_SETTINGS.MAX_SEGMENTS, c.max_segments) << c.v3;
        EXPECT_EQ(MSEG_SETTINGS.VALUE5_FLAG, c.value5) << c.v3;
        EXPECT_EQ(MSEG_SETTINGS.VALUE6_FLAG, c.value6) << c.v3;
        EXPECT_EQ(MSEG_SETTINGS.FACTOR, c.factor) << c.v3;
    }
}

// ---- Impact cards (through the interpreter) --------------------------------------------------------------------------------

using Reader = void (*)(const Table1<float, 20>&, int&);

// The values are those of the card from its first field on, and may stop early: fields left out
// are blank on the card and read as 0. The status is the module's own code, not the 0 or -1 that
// CARD81 returns.
struct ImpactCase {
    const char* name;
    Reader reader;
    std::vector<float> values;
    int status;
};

// The card image of a module's card: the keyword and the values in the card's own layout.
std::string module_card(Reader reader, const std::vector<float>& values) {
    // The first column is counted from 1 and the widths are in columns. IMPT starts at column 6
    // with a field of 5, while the others here start at column 11. A call may give fewer values
    // than there are widths but not more, since the index into the widths is not checked.
    struct Layout { Reader reader; const char* keyword; int from; std::vector<int> widths; };
    const Layout layouts[] = {
        {IMPT_CARD_READ, "IMPT", 6, {5, 10, 10, 10}},   {IMPR_CARD_READ, "IMPR", 11, {10, 10}},
        {IMPS_CARD_READ, "IMPS", 11, {10, 10}},         {CRLS_CARD_READ, "CRLS", 11, {10, 10}},
        {CRLI_CARD_READ, "CRLI", 11, {10, 10, 10}},     {KPRT_CARD_READ, "KPRT", 11, {10, 10, 10, 10, 10}},
        {KPRP_CARD_READ, "KPRP", 11, {5, 5, 5, 5, 5, 5, 5, 5}},
    };
    for (const Layout& l : layouts) {
        // The reader serves only as a key here: its address is compared and it is not called. The
        // call itself comes through the interpreter, which picks the module by keyword.
        if (l.reader != reader) continue;
        std::string s = l.keyword;
        // Blanks up to the column before the first field: for IMPT the text grows to 5 characters,
        // so the first value occupies columns 6 to 10.
        s.resize(static_cast<std::size_t>(l.from - 1), ' ');
        for (std::size_t i = 0; i < values.size(); ++i) {
            char text[32];
            // The format gives at most six significant digits, which hides the float's rounding:
            // 30.01f is written as "30.01", not as its longer exact value. The text must also fit
            // its field, because a longer one is cut on the right.
            std::snprintf(text, sizeof text, "%g", static_cast<double>(values[i]));
            s += field(text, static_cast<std::size_t>(l.widths[i]));
        }
        return s;
    }
    return "";
}

// The card through the interpreter; the status its module returned.
int run_module(Reader reader, const std::vector<float>& values) {
    // Sends the card through CARD81, so keyword lookup and the row's format are tested along with
    // the module. CARD81 reduces any negative module status to -1; the detailed code, such as -12,
    // is taken from CARD_INPUT_AREA, and the check in between ties the two together on every call.
    const CardImage card(module_card(reader, values));
    int data_check = 0, error = 0;
    CARD81(LOAD, FText<4>(card.view().substr(0, 4)), 1, card, data_check, error);
    EXPECT_EQ(error, CARD_INPUT_AREA.MODULE_STATUS < 0 ? -1 : 0);
    return CARD_INPUT_AREA.MODULE_STATUS;
}

// A failing value k gives the code -10 - k, so -12 means the second value. The checks go on after
// a failure and the last one sets the code: id 2 with alpha 31 fails twice and returns -12. The
// limits themselves pass, as with alpha 30 and width 100.
TEST_F(CardCasesTest, ImpactCardChecks) {
    const ImpactCase cases[] = {
        {"IMPT id 1", IMPT_CARD_READ, {1, 30, 1, 0}, 0},
        {"IMPT id 0", IMPT_CARD_READ, {0, 0, 0, 0.1f}, 0},
        {"IMPT id 2", IMPT_CARD_READ, {2, 10}, -11},
        {"IMPT id -1", IMPT_CARD_READ, {-1, 10}, -11},
        {"IMPT alpha", IMPT_CARD_READ, {1, 30.01f}, -12},
        {"IMPT bwhp", IMPT_CARD_READ, {1, 10, 2}, -13},
        {"IMPT tstep", IMPT_CARD_READ, {1, 10, 0, -1}, -14},
        {"IMPT later failure wins", IMPT_CARD_READ, {2, 31}, -12},
        {"IMPR ok", IMPR_CARD_READ, {0.5f, 1}, 0},
        {"IMPR rampdur", IMPR_CARD_READ, {1.5f, 0}, -11},
        {"IMPR flag", IMPR_CARD_READ, {0.5f, 2}, -12},
        {"IMPS ok", IMPS_CARD_READ, {1.5f, 0}, 0},
        {"IMPS spar with flag 1", IMPS_CARD_READ, {1.5f, 1}, -13},
        {"IMPS spar", IMPS_CARD_READ, {-1, 0}, -11},
        {"CRLS ok", CRLS_CARD_READ, {0.4f, 100}, 0},
        {"CRLS ok upper", CRLS_CARD_READ, {2, 0}, 0},
        {"CRLS surfmax", CRLS_CARD_READ, {0.3f, 10}, -11},
        {"CRLS width", CRLS_CARD_READ, {1, 101}, -12},
    };
    for (const ImpactCase& c : cases) {
        // Without this reset the second case of each card type would be refused as a repeated
        // card, with -1, before its values mattered.
        IMPACT_CARDS = ImpactCardsBlock{};
        EXPECT_EQ(run_module(c.reader, c.values), c.status) << c.name;
    }
}

// Two rules are tested in sequence, so the order of calls matters. A card with a wrong value
// stores none of its values, even the good ones, and a second card is refused without changing
// what the first one stored.
TEST_F(CardCasesTest, FailingImpactCardsKeepNothingAndSecondCardsAreRefused) {
    EXPECT_EQ(run_module(IMPT_CARD_READ, {1, 20, 1, 0.25f}), 0);
    EXPECT_EQ(IMPACT_CARDS.ALPHA, 20.0f);
    EXPECT_EQ(run_module(IMPT_CARD_READ, {1, 25, 0, 0}), -1);
    EXPECT_EQ(IMPACT_CARDS.ALPHA, 20.0f);
    EXPECT_EQ(IMPACT_CARDS.TSTEP, 0.25f);
    EXPECT_EQ(run_module(IMPR_CARD_READ, {1.5f, 1}), -11);
    // The failed card gave a flag of 1, which was valid by itself; it stays 0 because RAMPDUR was
    // wrong.
    EXPECT_EQ(IMPACT_CARDS.IMPR_FLAG, 0);
    EXPECT_EQ(run_module(IMPS_CARD_READ, {0.5f, 1}), 0);
    EXPECT_EQ(run_module(IMPS_CARD_READ, {0.7f, 0}), -1);
    EXPECT_EQ(IMPACT_CARDS.SPAR, 0.5f);
    EXPECT_EQ(run_module(CRLS_CARD_READ, {0.3f, 50}), -11);
    EXPECT_EQ(IMPACT_CARDS.CRLS_SWITCH, 0);
    EXPECT_EQ(IMPACT_CARDS.width_par, 0.0f);
    // The values are valid this time, but the failed card before it has already been counted, so a
    // corrected CRLS card cannot take its place.
    EXPECT_EQ(run_module(CRLS_CARD_READ, {0.5f, 50}), -1);   // the second card
    EXPECT_EQ(IMPACT_CARDS.CRLS_SWITCH, 0);
    // Reading the listing closes unit 6, so it has to come after the last card whose message is
    // looked for.
    const auto lines = listing();
    EXPECT_TRUE(holds_block(lines, error_block("IMPT_CARD_READ", {"Number of IMPT commands exceeded.",
                                                                  "Number of cards specified: 2",
                                                                  "Number of IMPT commands required is: 1"})));
    EXPECT_TRUE(holds_block(lines, error_block("CRLS_CARD_READ", {"Number of CRLS commands exceeded.",
                                                                  "Number of cards specified 2",
                                                                  "Number of CRLS commands required is: 1"})));
    EXPECT_TRUE(holds_block(lines, error_block("IMPR_CARD_READ",
                                               {"Value of the RAMPDUR parameter on command IMPR incorrect",
                                                "Value specified: 1.5",
                                                "The value of RAMPDUR should not be less than 0 and not greater than 1."})));
}

// A failing card does not stop the ones after it: IMPT is refused for an alpha just above 30, the
// IMPR card that follows is still stored, and the overall result remains -1.
TEST_F(CardCasesTest, ImpactCardsThroughTheInterpreter) {
    const std::vector<std::string> cards{
        card("IMPT", 6, {{5, "1"}, {10, "30.01"}, {10, "0"}, {10, "0"}}),
        card("IMPR", 11, {{10, "0.5"}, {10, "1"}}),
    };
    EXPECT_EQ(interpret_all(LOAD, cards), -1);
    EXPECT_EQ(IMPACT_CARDS.IMPR_FLAG, 1);
    EXPECT_EQ(listing(), error_block("IMPT_CARD_READ", {"Value of the ALPHA parameter on command IMPT incorrect",
                                                        "Value specified: 30.01",
                                                        "Minimum value is 0 and maximum one is 30"}));
}

// Angles must rise strictly from card to card, so a second 0 returns -21, while the range checks
// return -11 for the angle and -12 for the factor. ANGTOL is taken from the first card alone,
// which is why 95 passes on the second card although 91 on a first card is refused below.
TEST_F(CardCasesTest, CurlingFactorTable) {
    EXPECT_EQ(run_module(CRLI_CARD_READ, {-90, 1.0f, 5}), 0);   // -90 passes
    EXPECT_EQ(run_module(CRLI_CARD_READ, {-45, 1.2f, 95}), 0);  // ANGTOL of a later card ignored
    EXPECT_EQ(run_module(CRLI_CARD_READ, {0, 1.5f}), 0);
    EXPECT_EQ(run_module(CRLI_CARD_READ, {0, 1.6f}), -21);
    EXPECT_EQ(run_module(CRLI_CARD_READ, {91, 1.6f}), -11);
    EXPECT_EQ(run_module(CRLI_CARD_READ, {60, -1}), -12);
    EXPECT_EQ(IMPACT_CARDS.ANGTOL, 5.0f);
    EXPECT_EQ(IMPACT_CARDS.GAMMA(2), -45.0f);
    EXPECT_NE(IMPACT_CARDS.CRLI_SWITCH, 0);
    const auto lines = listing();
    // The message names card number 4 although three rows are filled, because the refused card is
    // included in the count.
    EXPECT_TRUE(holds_block(lines, error_block("CRLI_CARD_READ", {"Value of the GAMMA parameter specified with non-increasing order.",
                                                                  "Value equal 0.0, on CRLI card number 4",
                                                                  "is lower or equal to the preceding values."})));

    // Starts an empty table again, so the next card is a first card and its ANGTOL is checked. The
    // failure must leave both the tolerance and the switch unset.
    IMPACT_CARDS = ImpactCardsBlock{};
    EXPECT_EQ(run_module(CRLI_CARD_READ, {10, 1, 91}), -13);
    EXPECT_EQ(IMPACT_CARDS.ANGTOL, 0.0f);
    EXPECT_EQ(IMPACT_CARDS.CRLI_SWITCH, 0);
    // Fills the table by its count alone. The next card is valid in itself, so the -1 can only
    // come from the limit, and the count still goes one past it.
    IMPACT_CARDS.NCRLI = MAX_CRLI_CARDS;
    EXPECT_EQ(run_module(CRLI_CARD_READ, {80, 1}), -1);
    EXPECT_EQ(IMPACT_CARDS.NCRLI, MAX_CRLI_CARDS + 1);
}

// Calls the routine directly to see its status and the stored row. A blank upper end means a
// single member, so 100 and 0 give the range 100 to 100, and a blank step or either of the next
// two words becomes 1. A bad range returns -1 and leaves the row zero; a bad value 6 or 7 returns
// -2 after the range has been stored.
TEST_F(CardCasesTest, ImpactCoefficientRanges) {
    struct Case {
        std::vector<float> values;
        int status;
        int first, last, step, w4, w5;
    };
    const Case cases[] = {
        {{100, 0, 0, 0, 0, 1.2f, 0}, 0, 100, 100, 1, 1, 1},
        {{100, 120, 2, 3, 0, 0, 1}, 0, 100, 120, 2, 3, 1},
        {{100, 50}, -1, 0, 0, 0, 0, 0},
        {{-3, 5}, -1, 0, 0, 0, 0, 0},
        {{3, -5}, -1, 0, 0, 0, 0, 0},
        {{3, 5, -1}, -1, 0, 0, 0, 0, 0},
        {{100, 0, 0, 0, 0, -1}, -2, 100, 100, 1, 1, 1},
        {{100, 0, 0, 0, 0, 1, 2}, -2, 100, 100, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // Clearing the block puts every case into row 1, where it is read back, and shows that the
        // zeros expected after a bad range are not left from the case before.
        IMPACT_CARDS = ImpactCardsBlock{};
        Table1<float, 20> v{};
        // The table counts from 1 and the vector from 0, hence the shift. Values not listed stay
        // 0, like blank fields on a card.
        for (std::size_t i = 0; i < c.values.size(); ++i) v(static_cast<long>(i) + 1) = c.values[i];
        int status = 9;
        CIMP_CARD_READ(v, FText<8>(""), status);
        EXPECT_EQ(status, c.status) << c.values[0] << " " << c.values[1];
        const CimpRow& r = IMPACT_CARDS.cimp(1);
        EXPECT_EQ(r.FIRST, c.first);
        EXPECT_EQ(r.LAST, c.last);
        EXPECT_EQ(r.STEP, c.step);
        EXPECT_EQ(r.WORD4, c.w4);
        EXPECT_EQ(r.WORD5, c.w5);
    }
    const auto lines = listing();
    EXPECT_TRUE(holds_block(lines, error_block("CIMP_RD_READ",
        {"UPPER RANGE OF MEMBER EXTERNAL ID LOWER THAN THE LOWER RANGE OF MEMBER EXTERNAL ID",
         "EXTERNAL ID FOR THE UPPER RANGE MUST BE HIGHER THAN THE EXTERNAL ID FOR THE LOWE RANGE"})));
    EXPECT_TRUE(holds_block(lines, error_block("CIMP_RD_READ",
        {"EXTERNAL ELEMENT NUMBER OF THE FIRST MEMBER IN RANGE SPECIFIED <= 0, AS -3", "THIS VALUE MUST BE POSITIVE."})));
}

// Value 6 is valid, so only the count can cause the -3. A name is given because it goes to a
// separate table: neither the last coefficient row nor the last set name may be touched by card
// 20001.
TEST_F(CardCasesTest, ImpactCoefficientCardsPastTheLimitStoreNothing) {
    IMPACT_CARDS.NCIMP = MAX_CIMP_CARDS;
    Table1<float, 20> v{};
    v(6) = 1.0f;
    int status = 0;
    CIMP_CARD_READ(v, FText<8>("LATE"), status);   // a set-name card past the limit
    EXPECT_EQ(status, -3);
    EXPECT_EQ(IMPACT_CARDS.cimp(MAX_CIMP_CARDS).SET_FLAG, 0);
    EXPECT_EQ(SET_NAME_TABLES.name(SET_CIMP, MAX_CIMP_CARDS).trimmed(), "");
    EXPECT_TRUE(holds_block(listing(), error_block("CIMP_CARD_READ", {"Number of CIMP commands exceeded.",
                                                                      "Number of cards specified: 20001",
                                                                      "Number of CIMP commands required is: 20000"})));
}

// ---- Kinematics print and MFPR -------------------------------------------------------------------

TEST_F(CardCasesTest, KinematicsPointsAndTheirLimit) {
    // Feeds real cards up to the limit instead of setting the count, so that row 100 is shown to
    // hold the values of card 100. The loop stops at the first refused card, since every later
    // check would then be meaningless.
    for (int k = 1; k <= 100; ++k) ASSERT_EQ(interpret(LOAD, card10("KPRT", {std::to_string(k), "2", "-3"})), 0);
    EXPECT_EQ(KINEMATICS_PRINT_CARDS.KPRT(100, 1), 100.0f);
    EXPECT_EQ(KINEMATICS_PRINT_CARDS.KPRT(100, 3), -3.0f);
    EXPECT_EQ(interpret(LOAD, card10("KPRT", {"1"})), -1);
    EXPECT_EQ(KINEMATICS_PRINT_CARDS.NKPRT, 101);
    // Clears the count as well as the rows; otherwise the card with the negative X would be
    // refused for the limit and not for its value.
    KINEMATICS_PRINT_CARDS = KinematicsPrintCardsBlock{};
    EXPECT_EQ(run_module(KPRT_CARD_READ, {-5, 1, 1}), -11);
    // The second coordinate was valid, but a card with a wrong X stores nothing.
    EXPECT_EQ(KINEMATICS_PRINT_CARDS.KPRT(1, 2), 0.0f);
    const auto lines = listing();
    EXPECT_TRUE(holds_block(lines, error_block("KPRT_CARD_READ", {"Number of KPRT commands exceeded.",
                                                                  "Number of cards specified: 101",
                                                                  "Number of KPRT commands required is: 100"})));
    EXPECT_TRUE(holds_block(lines, error_block("KPRT_CARD_READ", {"Value of the X parameter on command KPRT incorrect",
                                                                  "Value specified: -5.0"})));
}

// Codes follow the position of the value, -11 for the first up to -18 for the eighth, and the last
// failure decides. Values are truncated before the range check, so 3.9 counts as 3 and passes
// where 4 is refused.
TEST_F(CardCasesTest, KinematicsPrintOptions) {
    struct Case {
        std::vector<float> values;
        int status;
    };
    const Case cases[] = {
        {{2, 1, 1, 3, 1, 1, 1, 1}, 0},
        {{0, 0, 0, 4}, -14},
        {{0, 0, 0, -1}, -14},
        {{3}, -11},
        {{0, 2}, -12},
        {{0, 0, 0, 0, 0, 0, 0, 2}, -18},
        {{3, 0, 0, 9}, -14},   // a later failure overwrites the earlier code
        {{1.9f, 0, 0, 3.9f}, 0},   // truncated: 1 and 3
    };
    for (const Case& c : cases) {
        KINEMATICS_PRINT_CARDS = KinematicsPrintCardsBlock{};
        EXPECT_EQ(run_module(KPRP_CARD_READ, c.values), c.status) << c.values[0];
        // A refused card must leave the first option at 0 even where that option was valid or, as
        // with 3, was the cause itself. The cast repeats the truncation, so 1.9 is expected as 1.
        EXPECT_EQ(KINEMATICS_PRINT_CARDS.KPRP(1), c.status == 0 ? static_cast<int>(c.values[0]) : 0);
    }
    // Relies on the last case of the loop, which was accepted and not cleared. This card is
    // therefore the second, and the 3 read from 3.9 must survive it.
    EXPECT_EQ(run_module(KPRP_CARD_READ, {0}), -1);   // the second card
    EXPECT_EQ(KINEMATICS_PRINT_CARDS.KPRP(4), 3);
    EXPECT_TRUE(holds_block(listing(), error_block("KPRP_CARD_READ",
        {"Value of the MISVAL parameter on command KPRP outside of allowed range.", "Value specified: 4",
         "Value specified should be in range 0-3 (inclusive)."})));
}

// The two routines complement each other: for 1.5 only the exclusion text is printed, for -1 only
// the error. Comparing the whole listing shows that the other call of each pair wrote nothing.
TEST_F(CardCasesTest, MfprListingRoutines) {
    HYDRODYNAMIC_CARDS.MFPR = 1.5f;
    PRINT_MFPR_EXCLUSION();
    CHECK_MFPR_CARD();   // nothing for a positive diameter
    HYDRODYNAMIC_CARDS.MFPR = -1.0f;
    PRINT_MFPR_EXCLUSION();   // nothing for a negative one
    CHECK_MFPR_CARD();
    const std::vector<std::string> expected{
        "",
        "      MEMBERS FOR WHICH DIAMETER IS LESS THAN  1.50000 WILL BE EXCLUDED FROM MACCAMY-FUCHS MODIFICATION",
        "",
        "  *** ERROR : INCORRECT SPECIFICATION OF 1ST PARAMETER ON CARD MFPR",
        "              NEGATIVE VALUES ARE NOT ACCEPTED",
    };
    EXPECT_EQ(listing(), expected);
}

// ---- Coefficient tables --------------------------------------------------------------------------

std::string ctab(const char* kw, const std::string& type, const std::string& roughness,
                 std::initializer_list<std::string> pairs) {
    // Type in columns 6 to 10, roughness in 11 to 20, then the pairs in fields of 10. The pairs
    // come as one flat list, abscissa and coefficient in turn, so it should have an even number of
    // entries.
    std::string s = card(kw, 6, {{5, type}, {10, roughness}});
    for (const auto& p : pairs) s += field(p);
    return s;
}

// A card with the roughness of the current column adds points to it, a new roughness opens the
// next column, and a roughness of 0 continues the current one, which is how 20 and 0.9 reach
// column 2. The pair with -1 is skipped and leaves no gap. Types 1 and 2 on different cards
// combine to 3.
TEST_F(CardCasesTest, CoefficientTableColumnsAndPoints) {
    const std::vector<std::string> cards{
        ctab("CDRG", "1", "0.001", {"5", "0.8", "10", "0.75"}),
        ctab("CDRG", "1", "0.001", {"20", "0.7"}),
        ctab("CDRG", "2", "0.005", {"5", "1.0", "-1", "9", "10", "0.95"}),
        ctab("CDRG", "0", "0", {"20", "0.9"}),
    };
    EXPECT_EQ(interpret_all(HYDR, cards), 0);
    const CoefficientTable& t = COEFFICIENT_TABLES.CDRG;
    EXPECT_EQ(t.NCARDS, 4);
    EXPECT_EQ(t.TYPE, 3);
    EXPECT_EQ(t.NNTAB, 2);
    EXPECT_EQ(t.NTAB(1), 3);
    EXPECT_EQ(t.NTAB(2), 3);
    // Each column begins with its roughness, and point k follows at positions 2k and 2k + 1: the
    // third point, 20 and 0.7, is at 6 and 7.
    const float col1[7] = {0.001f, 5, 0.8f, 10, 0.75f, 20, 0.7f};
    const float col2[7] = {0.005f, 5, 1.0f, 10, 0.95f, 20, 0.9f};
    for (int j = 1; j <= 7; ++j) {
        EXPECT_EQ(t.TAB(1, j), col1[j - 1]) << j;
        EXPECT_EQ(t.TAB(2, j), col2[j - 1]) << j;
    }
    EXPECT_EQ(COEFFICIENT_TABLES.CMAS.NCARDS, 0);
}

// The cases build on one another: nine points fill column 1, which is still current when the tenth
// is tried, and four more columns are then opened before the sixth is refused. None of the three
// pairs on the CMAS card counts as a point, since each has a number that is zero or negative.
TEST_F(CardCasesTest, CoefficientTableErrors) {
    // No point on the first card.
    EXPECT_EQ(interpret(HYDR, ctab("CMAS", "1", "0.001", {"0", "1", "-2", "1", "3", "0"}), 1), -1);
    EXPECT_EQ(COEFFICIENT_TABLES.CMAS.NTAB(1), 0);
    // Nine points, then a tenth; the points before the failing card stay.
    EXPECT_EQ(interpret_all(HYDR, {ctab("CDRG", "1", "0", {"1", "1", "2", "2", "3", "3"}),
                                   ctab("CDRG", "1", "0", {"4", "4", "5", "5", "6", "6"}),
                                   ctab("CDRG", "1", "0", {"7", "7", "8", "8", "9", "9"})}),
              0);
    EXPECT_EQ(interpret(HYDR, ctab("CDRG", "1", "0", {"10", "10"}), 5), -1);
    EXPECT_EQ(COEFFICIENT_TABLES.CDRG.NTAB(1), 9);
    // Position 19 is the coefficient of the ninth point, 2 * 9 + 1, and so the last place in the
    // column.
    EXPECT_EQ(COEFFICIENT_TABLES.CDRG.TAB(1, 19), 9.0f);
    // Five columns, then a sixth.
    for (int c = 2; c <= 5; ++c)
        ASSERT_EQ(interpret(HYDR, ctab("CDRG", "1", std::to_string(c), {"1", "1"}), 5 + c), 0);
    EXPECT_EQ(interpret(HYDR, ctab("CDRG", "1", "6", {"1", "1"}), 11), -1);
    EXPECT_EQ(COEFFICIENT_TABLES.CDRG.NNTAB, 5);
    // Up to 15 cards; the 16th gets the count line.
    COEFFICIENT_TABLES.CDRG.NCARDS = 15;
    // The card number differs from those of the earlier failures, so each expected line can be
    // matched to its card.
    EXPECT_EQ(interpret(HYDR, ctab("CDRG", "1", "0", {"1", "1"}), 12), -1);
    const std::vector<std::string> expected{
        "      *** ERROR CARD NO   1: NO VALUES HAVE BEEN GIVEN FOR CM",
        "      *** ERROR CARD NO   5: ATTEMPT TO INPUT MORE THAN 9 VALUES FOR CD",
        "      *** ERROR CARD NO  11: ALREADY 5 VALUES OF THE ROUGHNESS COEFFICIENT HAVE BEEN INPUT",
        "      *** ERROR CARD NO  12: ALREADY   15 CARD(S) OF TYPE *CDRG* HAVE BEEN INPUT",
    };
    // Four lines for four refused cards: the accepted cards between them must print nothing.
    EXPECT_EQ(listing(), expected);
}

TEST_F(CardCasesTest, CoefficientTableTraceByPrintLevel) {
    // Print levels add up: 5 gives the entry and exit lines, 6 adds the input parameters and 7 the
    // error flag. Level 4 checks that nothing of this appears just below the first threshold.
    for (int level : {4, 5, 6, 7}) {
        fio::close_unit(6);
        fio::OpenOptions o;
        o.file = "trace.lis";
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(6, o), 0);
        // Clears the tables so that every level sees the same first card, and the trace differs by
        // print level alone.
        COEFFICIENT_TABLES = CoefficientTablesBlock{};
        LISTING_CONTROL.PRINT_LEVEL = level;
        interpret(HYDR, ctab("CDRG", "1", "0.5", {"2", "0.25"}), 3);
        fio::close_unit(6);
        const auto lines = read_lines("trace.lis");
        EXPECT_EQ(find_line(lines, " ENTERING SUBROUTINE CTAB81") != -1, level >= 5) << level;
        EXPECT_EQ(find_line(lines, " LEAVING SUBROUTINE CTAB81") != -1, level >= 5) << level;
        EXPECT_EQ(find_line(lines, "    WITH INPUT PARAMETERS:") != -1, level >= 6) << level;
        EXPECT_EQ(find_line(lines, "    CID: CDRG NCARD=    3") != -1, level >= 6) << level;
        EXPECT_EQ(find_line(lines, "    LOGERR=    0") != -1, level >= 7) << level;
        if (level == 6) {
            const long at = find_line(lines, "    WITH INPUT PARAMETERS:");
            // The line after the heading must show the card's values as read: type 1, roughness
            // 0.5 and the pair 2 and 0.25, with the blank fields printed as zeros. It is checked
            // at one level only, as the presence of the heading is covered for all of them above.
            EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)],
                      "    CARD:      1.0000     0.5000     2.0000     0.2500     0.0000     0.0000     0.0000"
                      "     0.0000     0.0000     0.0000");
        }
    }
    LISTING_CONTROL.PRINT_LEVEL = 0;
}

}  // namespace
