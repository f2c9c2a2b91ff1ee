// Administrative-data cards: card lines against gfortran's output for the same descriptors, the
// decimals of the time lists, continuation lines, a read-back of every value, the capacity and
// write-failure paths, and the listing summary.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "state/sea/sea_state_layout.hpp"
#include "state/run/impact_switches.hpp"
#include "admin_cards_fixture.hpp"
#include "loads_fixture.hpp"
#include "output/admin_cards.hpp"

using namespace loads_test;

namespace {

const std::string DATA = std::string(TUVEL_TEST_DATA_DIR) + "/output/data/";

// Lines of admin_cards_reference.f90's output, as gfortran wrote them.
std::vector<std::string> reference() { return read_lines(DATA + "admin_cards_expected.txt"); }

// Every test writes through unit 44, opened on cards.txt before it starts. The impact switches are
// global and steer the decimals of time lists, so they are cleared both before and after a test.
class AdminCardsTest : public LoadsFileTest {
protected:
    void SetUp() override {
        LoadsFileTest::SetUp();
        IMPACT_SWITCHES = ImpactSwitchesBlock{};
        NUMBER_OF_SEA_STATES = 0;
        open_card_file();
    }
    void TearDown() override {
        fio::close_unit(44);
        IMPACT_SWITCHES = ImpactSwitchesBlock{};
        LoadsFileTest::TearDown();
    }
    void open_card_file() {
        fio::OpenOptions o;
        o.file = "cards.txt";
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(44, o), 0);
    }
    // Closing the unit first makes sure that all lines have reached the file. Opening it again
    // with REPLACE empties it, so each call returns just the cards written since the previous one.
    std::vector<std::string> cards() {
        fio::close_unit(44);
        auto lines = read_lines("cards.txt");
        open_card_file();
        return lines;
    }
    static int card(const char* name, std::vector<float> v, int LOADFS = 1) {
        // 7 is neither 0 nor -1, so the status a test sees must have been set by the writer.
        int status = 7;
        WRITE_ADM_CARD(name, v, static_cast<int>(v.size()), 44, LOADFS, status);
        return status;
    }
    static int card_dp(const char* name, std::vector<double> v, int LOADFS = 1) {
        int status = 7;
        WRITE_ADM_CARD_DP(name, v, static_cast<int>(v.size()), 44, LOADFS, status);
        return status;
    }
};

TEST_F(AdminCardsTest, CardLinesMatchGfortran) {
    // Entries 0 to 12 are the card lines, in the order of the calls below; 13 to 17 are summary
    // lines used by the later tests. Adding or moving a call shifts the comparison for all the
    // lines after it.
    const auto ref = reference();
    ASSERT_GE(ref.size(), 13u);
    EXPECT_EQ(card("LOHI", {1, 0, 12, 1, 1, 0, 0, 0, 1, 0}), 0);
    EXPECT_EQ(card("SEAS", {1, 0, 1, 7, 1, 0, 2, 8, 30, 1, 0}), 0);
    EXPECT_EQ(card("LCOM", {1, 0, 1, 101, 102, 103, 104}), 0);
    EXPECT_EQ(card("TILO", {1, 0, 2, 0.5f, 0.25f, 100.25f}, 3), 0);
    EXPECT_EQ(card("LCOM", {1, 0, 2, 201, 1, 600}, 3), 0);
    EXPECT_EQ(card("WIND", {2, 30, 45, 1.5f, 10, 0.125f, 0.9f, 1, 1}), 0);
    EXPECT_EQ(card("FRLO", {1, 0, 1, 0.05f, 0.1f, 12345.6f, 0.01f}, 2), 0);
    std::vector<float> tilo = {1, 0, 1};
    for (int k = 0; k < 12; ++k) tilo.push_back(1.25f * static_cast<float>(k));
    EXPECT_EQ(card("TILO", tilo), 0);
    IMPACT_SWITCHES.IMPACT_FLAG = -1;   // impact loads: last instant 1200 s gives 4 decimals
    EXPECT_EQ(card_dp("TILO", {1, 0, 1, 0.1, 600, 1200}, 3), 0);
    EXPECT_EQ(card("TILO", {1, 0, 1, -2, -1, 0}, 3), 0);   // last instant 0: 1 decimal
    const auto got = cards();
    // Ten cards give 13 lines because three of them take two: SEAS with 11 values, WIND with 9 and
    // the TILO with 3 + 12 = 15, against 8 values on a first line.
    ASSERT_EQ(got.size(), 13u);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], ref[i]) << i;
}

using admin_cards_test::read_back;

TEST_F(AdminCardsTest, LongCardsContinueAndReadBackWithinTheirPrecision) {
    // 36 deterministic instants: the first line and 5 continuation lines of 7 (39 values).
    std::vector<float> tilo = {1, 0, 1};
    for (int k = 0; k < 36; ++k) tilo.push_back(0.2777778f * static_cast<float>(k));
    std::vector<float> lcom = {1, 0, 1};
    for (int k = 0; k < 36; ++k) lcom.push_back(101.0f + static_cast<float>(k));
    const std::vector<float> lohi = {1, 0, 12, 1, 1, 0, 0, 0, 1, 3};
    const std::vector<float> seas = {1, 0, 1, 7, 1, 22.5f, 12.34f, 13.5f, 70.125f, 1, -70.25f};
    const std::vector<float> wind = {3, 31.5f, 270, 1.25f, 10, 0.125f, 0.9f, 0.3047f, 2};
    ASSERT_EQ(card("LOHI", lohi), 0);
    ASSERT_EQ(card("SEAS", seas), 0);
    ASSERT_EQ(card("TILO", tilo), 0);
    ASSERT_EQ(card("LCOM", lcom), 0);
    ASSERT_EQ(card("WIND", wind), 0);
    const auto lines = cards();
    ASSERT_EQ(lines.size(), 1u + 2u + 6u + 6u + 2u);
    EXPECT_EQ(lines[4].substr(0, 10), "        0.");   // TILO continues after its first line
    const auto back = read_back(lines);
    ASSERT_EQ(back.size(), 5u);
    struct Expect {
        const std::vector<float>* v;
        double tolerance;   // half a unit of the coarsest field's last digit
    };
    // LOHI and LCOM hold whole numbers, hence 0.5. SEAS is limited by its mudplane field with two
    // decimals and TILO by three decimals. The wind fields keep significant digits instead, so the
    // bound scales with the largest value: 0.0005 * 270 = 0.135.
    const Expect expect[] = {{&lohi, 0.5}, {&seas, 0.005}, {&tilo, 0.0005}, {&lcom, 0.5}, {&wind, 0.0005 * 270}};
    for (std::size_t c = 0; c < back.size(); ++c) {
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // length of the one read back.
        ASSERT_EQ(back[c].v.size(), expect[c].v->size()) << back[c].name;
        for (std::size_t k = 0; k < back[c].v.size(); ++k) {
            EXPECT_NEAR(back[c].v[k], (*expect[c].v)[k], expect[c].tolerance) << back[c].name << " " << k;
        }
    }
}

TEST_F(AdminCardsTest, TimeListDecimalsStayWithinTheDescriptor) {
    IMPACT_SWITCHES.IMPACT_FLAG = -1;
    struct Case {
        double last;
        const char* field;   // the last field as written
    };
    // 7 - floor(log10 s), kept to 0..9: 1e8 s would ask for -1 decimals, 1e-3 s for 10.
    const Case cases[] = {{1200.0, " 1200.0000"}, {1.0e8, "100000000."}, {1.0e-3, ".001000000"}, {5.0, " 5.0000000"}};
    // For 1200 s the floor of the logarithm is 3, giving 4 decimals; for 5 s it is 0, giving 7. At
    // 1e8 s the -1 is raised to 0, and at 1e-3 s the 10 is cut to 9, which fills the ten columns
    // and leaves no room for a zero before the point.
    for (const Case& c : cases) {
        ASSERT_EQ(card_dp("TILO", {1, 0, 1, c.last}, 3), 0);
        const auto lines = cards();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(lines[0].size() - 10), c.field) << c.last;
    }
}

TEST_F(AdminCardsTest, CardBeyondTheBufferIsRefused) {
    // One value more than the buffer holds: 200003 against 200002.
    std::vector<float> v(ADM_CARD_BUFFER_LIMIT + 1, 1.0f);
    int status = 0;
    WRITE_ADM_CARD("TILO", v, static_cast<int>(v.size()), 44, 1, status);
    EXPECT_EQ(status, -1);
    // The second refusal concerns the vector itself: the count says 6 but only 5 values are given,
    // so the message names 5 as the limit.
    v.resize(5);
    WRITE_ADM_CARD("TILO", v, 6, 44, 1, status);   // count beyond the vector given
    EXPECT_EQ(status, -1);
    // A refused card leaves nothing in the file, not even a first line.
    EXPECT_TRUE(cards().empty());
    const auto lis = listing();
    ASSERT_EQ(lis.size(), 2u);
    EXPECT_EQ(lis[0], " *** ERROR: ADM_CARD_BUFFER exceeds its limit of 200002, index 200003");
    EXPECT_EQ(lis[1], " *** ERROR: ADM_CARD_BUFFER exceeds its limit of 5, index 6");
}

TEST_F(AdminCardsTest, FailedWriteGivesStatus) {
    // Unit 44 is taken away from cards.txt and connected to a file opened for reading only, so
    // that writing fails. Both the single and the double precision writer must turn this into -1.
    fio::close_unit(44);
    { std::ofstream("readonly.txt") << ""; }
    fio::OpenOptions o;
    o.file = "readonly.txt";
    o.status = "OLD";
    o.action = "READ";
    ASSERT_EQ(fio::open_unit(44, o), 0);
    EXPECT_EQ(card("LCOM", {1, 0, 1, 101}), -1);
    EXPECT_EQ(card_dp("TILO", {1, 0, 1, 0.5}), -1);
}

TEST_F(AdminCardsTest, FilePrefixFollowsTheSplit) {
    // Without a split there is a single prefix; with a split the argument 1, 2 or 3 selects the W,
    // B or G file.
    EXPECT_EQ(ADM_FILE_PREFIX(1), "S");
    set_split(2);
    EXPECT_EQ(ADM_FILE_PREFIX(1), "WS");
    EXPECT_EQ(ADM_FILE_PREFIX(2), "BS");
    EXPECT_EQ(ADM_FILE_PREFIX(3), "GS");
}

// Feeds the summary printer card by card, as a run would, and checks the listing from the heading
// on. The last argument is 1 where a heading has to come first: the second LOHI passes 0 and adds
// only a rule and its own line.
TEST_F(AdminCardsTest, SummaryOfADeterministicSeaState) {
    RUN_CONTROL.LOADFS = 1;
    SEA_STEP_STATE.ISEA = 1;
    const std::vector<float> lohi = {1, 0, 13, 1, 0, 0, 0, 0, 1, 2};
    const std::vector<float> seas = {1, 0, 1, 7, 1, 0, 2, 8, 30, 1, 0};
    const std::vector<float> tilo = {1, 0, 1, 0, 1.25f, 2.5f, 3.75f};
    const std::vector<float> wind = {2, 30, 45, 1.5f, 10, 0.125f, 0.9f, 1, 0, 1};
    PRINT_ADM_SUMMARY("LOHI", lohi, 10, 1);
    PRINT_ADM_SUMMARY("SEAS", seas, 11, 0);
    PRINT_ADM_SUMMARY("TILO", tilo, 7, 0);
    PRINT_ADM_SUMMARY("LOHI", lohi, 10, 0);
    PRINT_ADM_SUMMARY("WIND", wind, 10, 1);
    const auto ref = reference();
    const auto lis = listing();
    std::vector<std::string> body;
    // Whatever the listing holds before the summary heading is skipped, so the indices into `body`
    // count from the heading.
    bool started = false;
    for (const auto& l : lis) {
        if (l.find("SUMMARY OF ADMINISTRATIVE DATA") != std::string::npos) started = true;
        if (started) body.push_back(l);
    }
    // Later checks index up to 23, so a different length has to end the test here.
    ASSERT_EQ(body.size(), 24u);
    EXPECT_EQ(body[0], " SUMMARY OF ADMINISTRATIVE DATA TRANSFERRED TO STRUCTURAL ANALYSIS PROGRAM :");
    EXPECT_EQ(body[1], " " + std::string(75, '-'));
    EXPECT_EQ(body[2], "");
    EXPECT_EQ(body[3], "");
    EXPECT_EQ(body[4], " " + std::string(127, '-'));
    EXPECT_EQ(body[5], " : SEASTATE  /   : WAVE     : WAVE     : WAVE     : WATER    : MUDPLANE :  WIND    : GUST WIND:"
                       " TIME STEPS                     :");
    EXPECT_EQ(body[7], " : NUMBER        :          :          :          :          :          :  INDEX   : FATIGUE  :"
                       "                                :");
    EXPECT_EQ(body[8], " " + std::string(127, '-'));
    // The sea-state column and the five wave and water columns stay blank on this line. The index
    // 2 is the last LOHI value, YES goes with load type 13, and the three time columns are still
    // empty.
    std::string wind_line = " :               :";
    for (int k = 0; k < 5; ++k) wind_line += "          :";
    wind_line += "      2   :  YES     :          :          :          :";
    EXPECT_EQ(body[9], wind_line);
    EXPECT_EQ(body[10], ref[13]);   // SEAS line, from gfortran
    EXPECT_EQ(body[11], ref[14]);   // first three instants
    std::string empty_columns = " :               :";
    for (int k = 0; k < 7; ++k) empty_columns += "          :";
    // Three instants fit on a line, so the fourth, 3.75, stands alone on the next one.
    EXPECT_EQ(body[12], empty_columns + "     3.750:");   // the last line ends after its last value
    EXPECT_EQ(body[13], " " + std::string(127, '-'));
    EXPECT_EQ(body[14], wind_line);
    EXPECT_EQ(body[15], "");
    EXPECT_EQ(body[18], " " + std::string(123, '-'));
    EXPECT_EQ(body[19], " :    WIND     MEAN      WIND      GUST      MEAN     HEIGHT      MEAN    LENGTH      WIND"
                        "          FORCE                  :");
    EXPECT_EQ(body[22], " " + std::string(123, '-'));
    EXPECT_EQ(body[23], ref[16]);   // wind line of a general profile, from gfortran
    // A new listing, so that its last line can be checked without the output above.
    open_listing();
    PRINT_ADM_SUMMARY("WIND", std::vector<float>{3, 30, 45, 1.5f, 10, 0.125f, 0.9f, 1, 1, 0}, 10, 0);
    PRINT_ADM_SUMMARY("WIND", std::vector<float>{4, 30, 45, 1.5f, 10, 0.125f, 0.9f, 1, 5, 0}, 10, 0);  // no formula 5
    const auto more = listing();
    // Code 5 has no formula, so the second call must leave the line of the first one as the last
    // in the listing.
    EXPECT_EQ(more.back(), ref[17]);   // NORSOK profile
}

TEST_F(AdminCardsTest, SummaryOfATimeSimulationSetsTheSeaStateIndex) {
    RUN_CONTROL.LOADFS = 3;
    NUMBER_OF_SEA_STATES = 1;
    IDPTH = 2;
    PRINT_ADM_SUMMARY("SEAS", std::vector<float>{2, 0, 1, 7, 1, 0, 2, 8, 30, 3, 0}, 11, 0);
    // Card numbers run on over the depths: with one sea state per depth, number 2 at depth 2 is
    // sea state 1 again. The SEAS card sets this index, and the line checked last shows both as 1
    // / 2.
    EXPECT_EQ(SEA_STEP_STATE.ISEA, 1);
    PRINT_ADM_SUMMARY("TILO", std::vector<float>{2, 0, 2, 0.5f, 0.25f, 100.25f}, 6, 0);
    const auto lis = listing();
    ASSERT_GE(lis.size(), 2u);
    // The time list in form 2 takes a single line, so it is the last record and the sea-state line
    // is the one before it.
    EXPECT_EQ(lis[lis.size() - 1], reference()[15]);
    EXPECT_EQ(lis[lis.size() - 2].substr(0, 18), " :    1  /    2  :");
}

}  // namespace
