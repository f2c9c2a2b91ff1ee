// Member flags from the member-range cards: range and set matching, the first naming card, the
// print slots, the overlap rows, the above-crest and sea-bed rules, range errors and traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../waves/listing_fixture.hpp"
#include "datacheck/data_check_summaries.hpp"
#include "frame/depth_table.hpp"
#include "frame/geometry_cards.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/impact_cards.hpp"
#include "frame/load_cards.hpp"
#include "frame/member_card_counts.hpp"
#include "frame/run_control.hpp"
#include "frame/set_name_tables.hpp"
#include "frame/unit_factors.hpp"
#include "impact/impact_force_data.hpp"
#include "impact/impact_switches.hpp"
#include "loads/drivers/member_flags.hpp"
#include "loads/drivers/member_state.hpp"
#include "runtime/listing_messages.hpp"
#include "structure/load_pass_state.hpp"
#include "structure/marine_growth.hpp"
#include "structure/member_sets.hpp"
#include "structure/sloa84_work_arrays.hpp"

using namespace tuvel;

namespace {

using Row = std::vector<float>;

// Runs MFLG84 on the global blocks it reads and writes. A test fills card tables and counts,
// places one member with set_member, calls run() and then reads the flags from MEMBER_STATE.
// Because the blocks are shared by the tests, reset() puts them back both before and after each
// one.
class MemberFlagsTest : public waves_test::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        reset();
    }
    void TearDown() override { reset(); }
    // Leaves a state in which no rule applies: twenty members, no cards, and member 1 reaching
    // from the bed to 50 in a depth of 100. Tests may also call it midway to start a second
    // scenario.
    static void reset() {
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_CARD_COUNTS = MemberCardCountsBlock{};
        MGRW_MODULE.MGRW_PRESENT.clear();
        GEOMETRY_CARDS = GeometryCardsBlock{};
        // Just the count is cleared here and for the CIMP cards. Rows written by earlier tests
        // stay in the tables, and the zero count keeps them from being read.
        HYDRODYNAMIC_CARDS.NCDIR = 0;
        IMPACT_CARDS.NCIMP = 0;
        SET_INDEX_LISTS = SetIndexListsBlock{};
        MEMBER_SETS = MemberSetsBlock{};
        RUN_CONTROL = RunControlBlock{};
        WATER_DEPTH_STATE = WaterDepthStateBlock{};
        TANK_PARAMETERS = TankParametersBlock{};
        WIND_IN_USE = 0;
        IMPACT_SWITCHES = ImpactSwitchesBlock{};
        UNIT_FACTORS = UnitFactorsBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        SLOA84_WORK_ARRAYS.MEMBEX.release();
        // Type 1, occurrence 1, members 1..20 with external numbers 1..20.
        SEA_STEP_STATE.ISETYP = 1;
        SEA_STEP_STATE.ISEL = 1;
        // Has to follow the release above and come before the loop that numbers the members.
        SLOA84_WORK_ARRAYS.MEMBEX.allocate(20);
        for (int i = 1; i <= 20; ++i) SLOA84_WORK_ARRAYS.MEMBEX(i) = i;
        MEMBER_STATE.MMAX = 20;
        RUN_CONTROL.LOADFS = 1;
        WATER_DEPTH_STATE.DEPTH = 100.0f;
        set_member(1, 0.0f, 50.0f);
    }
    // Sets the heights of the two ends and leaves the other coordinates as they are, since the
    // crest and sea-bed tests below depend on the heights.
    static void set_member(int ibelm, float z1, float z2) {
        MEMBER_STATE.IBELM = ibelm;
        MEMBER_STATE.P1(3) = z1;
        MEMBER_STATE.P2(3) = z2;
    }
    // Writes card k from column 1 on; both indexes count from 1. Columns beyond the given values
    // keep what they held, so a short row does not blank an older, longer one.
    template <class Table>
    static void put(Table& t, int k, const Row& values) {
        for (std::size_t j = 0; j < values.size(); ++j) t(k, static_cast<long>(j + 1)) = values[j];
    }
    static void elim(int k, const Row& v) {
        put(GEOMETRY_CARDS.ELIM, k, v);
        // The count grows to take in card k but does not shrink, so a card can be rewritten in
        // place without losing the cards after it.
        MEMBER_CARD_COUNTS.ELIM = std::max(MEMBER_CARD_COUNTS.ELIM, k);
    }
    static void spec(int k, const Row& v) {
        put(HYDRODYNAMIC_CARDS.SPEC, k, v);
        MEMBER_CARD_COUNTS.SPEC = std::max(MEMBER_CARD_COUNTS.SPEC, k);
    }
    // A set at position 1 holding the members of the given ranges.
    static void one_set(const std::vector<std::pair<int, int>>& ranges) {
        MemberSetsBlock& s = MEMBER_SETS;
        s.NSETS = 1;
        // The bounds come from the first and the last range, so the ranges must be in ascending
        // order and there must be at least one.
        s.MIN_MEMBER = {ranges.front().first};
        s.MAX_MEMBER = {ranges.back().second};
        s.SETmem_num_of_member_range_pairs = {static_cast<int>(ranges.size())};
        // Each range takes two columns: {2, 4} and {9, 9} give 4 columns and the list 2, 4, 9, 9.
        s.RANGE_COLUMNS = 2 * static_cast<int>(ranges.size());
        s.PAIrs_of_member_ids_ranges.clear();
        for (const auto& [a, b] : ranges) {
            s.PAIrs_of_member_ids_ranges.push_back(a);
            s.PAIrs_of_member_ids_ranges.push_back(b);
        }
    }
    static int run() {
        int status = 0;
        MFLG84(status);
        return status;
    }
};

TEST_F(MemberFlagsTest, DefaultsWithoutCards) {
    // Stale values, as a member handled earlier would leave them; MFLG84 has to overwrite them
    // even when there are no cards.
    MEMBER_STATE.ISPEC = MEMBER_STATE.IMEMGR = MEMBER_STATE.IOVLP = 7;
    EXPECT_EQ(run(), 0);
    const MemberStateBlock& ms = MEMBER_STATE;
    EXPECT_EQ(ms.NOLOAD, 0);
    // -1 stands for a member that takes part; the elimination and sea-bed tests expect 0 here,
    // together with NOLOAD 1.
    EXPECT_EQ(ms.MEMBER_ACTIVE, -1);
    EXPECT_EQ(ms.MUD_PLANE_MEMBER, 0);
    EXPECT_EQ(ms.IFLOO, 0);
    // The overlap field falls back to -1, whereas the card fields checked below fall back to 0.
    EXPECT_EQ(ms.IOVLP, -1);
    IMPACT_FORCE_DATA.MEMber_cimp_row = 7;   // left by the member before
    EXPECT_EQ(run(), 0);
    for (int v : {ms.ISPEC, ms.ISDIR, ms.ICOND, ms.ICDWN, ms.IMEMGR, ms.IMEMSG, ms.BUOA_INDEX, ms.ICIMP,
                  IMPACT_FORCE_DATA.MEMber_cimp_row})
        EXPECT_EQ(v, 0);
    EXPECT_TRUE(listing().empty());
}

// The step is walked from the first member: 5, 11, 3 gives 5, 8 and 11, while 4, 6, 5 gives 4
// alone because 9 is past the last. The type and occurrence must equal ISETYP and ISEL, both 1
// here.
TEST_F(MemberFlagsTest, RangeMatching) {
    struct Case {
        const char* name;
        Row card;                  // first, last, step, type, occurrence
        std::vector<int> named;    // the members (1..20) the card names
    } cases[] = {
        {"first 5, last 11, step 3", {5, 11, 3, 1, 1}, {5, 8, 11}},
        {"last 0 names the first only", {7, 0, 1, 1, 1}, {7}},
        {"step 0 walks by 1", {3, 6, 0, 1, 1}, {3, 4, 5, 6}},
        {"step past the last", {4, 6, 5, 1, 1}, {4}},
        {"another type", {1, 20, 1, 2, 1}, {}},
        {"another occurrence", {1, 20, 1, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        spec(1, c.card);
        // Runs every member against the card, so one that is named by mistake fails just as one
        // that is missed does.
        for (int m = 1; m <= 20; ++m) {
            set_member(m, 0.0f, 50.0f);
            ASSERT_EQ(run(), 0) << c.name;
            const bool named = std::find(c.named.begin(), c.named.end(), m) != c.named.end();
            EXPECT_EQ(MEMBER_STATE.ISPEC, named ? 1 : 0) << c.name << " member " << m;
        }
    }
}

TEST_F(MemberFlagsTest, SetCardsAndTheFirstNamingCard) {
    one_set({{2, 4}, {9, 9}});
    // Card 1 names set 1, card 2 the range 1..20: the set card wins for its members.
    spec(1, {0, 0, 0, 1, 1});
    // Ties card 1 to the set at position 1. Its own range values are zero, so the match must come
    // from the set.
    SET_INDEX_LISTS.entry(SET_SPEC, 1) = 1;
    spec(2, {1, 20, 1, 1, 1});
    // Pairs of member and expected card number. Members 3 and 9 are in the set and get card 1;
    // members 5 and 1 are outside it and go on to card 2.
    for (const auto& [m, row] : std::vector<std::pair<int, int>>{{3, 1}, {9, 1}, {5, 2}, {1, 2}}) {
        set_member(m, 0.0f, 50.0f);
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(MEMBER_STATE.ISPEC, row) << m;
    }
    // Two ELIM cards naming the member: the first counts.
    elim(1, {2, 8, 2, 1, 1});
    elim(2, {1, 20, 1, 1, 1});
    set_member(4, 0.0f, 50.0f);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(MEMBER_STATE.NOLOAD, 1);
    EXPECT_EQ(MEMBER_STATE.MEMBER_ACTIVE, 0);
}

// Gives member 3 a matching card of each kind in one run, so a kind that wrote into the field of
// another would show. SPEC, CDWN and CIMP have a card for some other member first, so the expected
// 2 proves that the field holds the number of the matching card and not a mere yes.
TEST_F(MemberFlagsTest, EveryKindGivesItsField) {
    const Row all = {1, 20, 1, 1, 1};
    put(GEOMETRY_CARDS.FLOO, 1, all);
    MEMBER_CARD_COUNTS.FLOO = 1;
    spec(1, {9, 0, 0, 1, 1});
    spec(2, all);
    put(HYDRODYNAMIC_CARDS.CDIR, 1, all);
    HYDRODYNAMIC_CARDS.NCDIR = 1;
    put(GEOMETRY_CARDS.COND, 1, {1, 0, 1, 20, 1, 1, 1});   // range in values 3 to 7
    MEMBER_CARD_COUNTS.COND = 1;
    put(HYDRODYNAMIC_CARDS.CDWN, 1, {1, 0, 1, 1, 1});
    put(HYDRODYNAMIC_CARDS.CDWN, 2, all);
    MEMBER_CARD_COUNTS.CDWN = 2;
    // For MEMG and MEMSEG the field takes the rounded sixth value of the card, not the card's
    // number: card 1 gives 3 in both cases.
    put(HYDRODYNAMIC_CARDS.MEMG, 1, {1, 20, 1, 1, 1, 2.6f});
    MEMBER_CARD_COUNTS.MEMG = 1;
    put(MEMBER_SEGMENT_TABLE.MEMSEG, 1, {1, 20, 1, 1, 1, 3.4f});
    MEMBER_CARD_COUNTS.MEMS = 1;
    put(HYDRODYNAMIC_CARDS.BUOA, 1, all);
    MEMBER_CARD_COUNTS.BUOA = 1;
    IMPACT_CARDS.NCIMP = 2;
    IMPACT_CARDS.cimp(1) = CimpRow{};
    // Names member 2 alone, so that member 3 is found on the second row.
    IMPACT_CARDS.cimp(1).FIRST = 2, IMPACT_CARDS.cimp(1).WORD4 = 1, IMPACT_CARDS.cimp(1).WORD5 = 1;
    IMPACT_CARDS.cimp(2) = CimpRow{};
    IMPACT_CARDS.cimp(2).FIRST = 1, IMPACT_CARDS.cimp(2).LAST = 5, IMPACT_CARDS.cimp(2).STEP = 1;
    IMPACT_CARDS.cimp(2).WORD4 = 1, IMPACT_CARDS.cimp(2).WORD5 = 1;
    // OVLP rows: member, value, type, occurrence.
    put(GEOMETRY_CARDS.OVLP, 1, {3, 1, 1, 1});
    put(GEOMETRY_CARDS.OVLP, 2, {2.95f, 2.95f, 1, 1});
    put(GEOMETRY_CARDS.OVLP, 3, {3, 1, 1, 1});
    MEMBER_CARD_COUNTS.OVLP = 3;
    set_member(3, 0.0f, 50.0f);
    EXPECT_EQ(run(), 0);
    const MemberStateBlock& ms = MEMBER_STATE;
    EXPECT_EQ(ms.IFLOO, 1);
    EXPECT_EQ(ms.ISPEC, 2);
    EXPECT_EQ(ms.ISDIR, 1);
    EXPECT_EQ(ms.ICOND, 1);
    EXPECT_EQ(ms.ICDWN, 2);
    EXPECT_EQ(ms.IMEMGR, 3);   // 2.6 rounded
    EXPECT_EQ(ms.IMEMSG, 3);   // 3.4 rounded
    EXPECT_EQ(ms.BUOA_INDEX, 1);
    EXPECT_EQ(ms.ICIMP, 2);
    EXPECT_EQ(IMPACT_FORCE_DATA.MEMber_cimp_row, 2);   // the row the impact force and printout read
    EXPECT_EQ(ms.IOVLP, 1);
    // The first OVLP row of another member is passed by; 2.95 + 0.1 truncates to 3.
    GEOMETRY_CARDS.OVLP(1, 3) = 2.0f;
    // Row 1 now has type 2 in its third column while ISETYP is 1, so the search moves on to row 2.
    // Its value 2.95 + 0.1 = 3.05 is cut to 3, and row 3, which has the value 1, is not reached.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ms.IOVLP, 3);
}

// Each MPRT card has its own slot, the second index of IMPRT, with the card's sixth and seventh
// values rounded: 2.4 and 3.6 give 2 and 4. A card that does not name the member gives -1, which
// keeps it apart from card 3, which names member 4 and asks for 0.
TEST_F(MemberFlagsTest, PrintSlots) {
    put(MEMBER_PRINT_TABLE.XMPRT, 1, {1, 5, 1, 1, 1, 2.4f, 3.6f});
    put(MEMBER_PRINT_TABLE.XMPRT, 2, {10, 12, 1, 1, 1, 7, 8});
    put(MEMBER_PRINT_TABLE.XMPRT, 3, {4, 0, 0, 1, 1, 0, 0});
    MEMBER_CARD_COUNTS.MPRT = 3;
    set_member(4, 0.0f, 50.0f);
    // Old contents in the slot of the card that does not match, to show that -1 is written and not
    // merely left.
    MEMBER_STATE.IMPRT(1, 2) = MEMBER_STATE.IMPRT(2, 2) = 55;
    EXPECT_EQ(run(), 0);
    const auto& p = MEMBER_STATE.IMPRT;
    EXPECT_EQ(std::vector<int>({p(1, 1), p(2, 1), p(1, 2), p(2, 2), p(1, 3), p(2, 3)}),
              std::vector<int>({2, 4, -1, -1, 0, 0}));
}

// The level is DEPTH + WAVE_HEIGHT_ALLOWANCE = 30 + 5 = 35, and both ends must lie strictly above
// it for the load to be dropped. Growth keeps the member under LOADFS 1 when the member has both
// the growth mark and points; impact keeps it under LOADFS 3. A tank or wind in use turns the test
// off.
TEST_F(MemberFlagsTest, AboveTheCrest) {
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE = 5.0f;
    struct Case {
        const char* name;
        float z1, z2;
        int loadfs, mgrw_present, mgrw_points, impact, tank, wind;
        int noload;
    } cases[] = {
        {"one end below the level", 34.0f, 40.0f, 1, 0, -1, 0, 0, 0, 0},
        {"one end at the level", 35.0f, 40.0f, 1, 0, -1, 0, 0, 0, 0},
        {"both above", 35.5f, 40.0f, 1, 0, -1, 0, 0, 0, 1},
        {"deterministic with growth", 36.0f, 40.0f, 1, -1, 4, 0, 0, 0, 0},
        {"growth cards, member without points", 36.0f, 40.0f, 1, -1, 0, 0, 0, 0, 1},
        {"points without growth", 36.0f, 40.0f, 1, 0, 4, 0, 0, 0, 1},
        {"no growth cards", 36.0f, 40.0f, 1, -1, -1, 0, 0, 0, 1},
        {"frequency domain with growth", 36.0f, 40.0f, 2, -1, 4, 0, 0, 0, 1},
        {"time simulation with impact", 36.0f, 40.0f, 3, 0, -1, 1, 0, 0, 0},
        {"time simulation without impact", 36.0f, 40.0f, 3, 0, -1, 0, 0, 0, 1},
        {"deterministic with impact", 36.0f, 40.0f, 1, 0, -1, 1, 0, 0, 1},
        {"tank skips the test", 36.0f, 40.0f, 1, 0, -1, 0, 1, 0, 0},
        {"wind in use skips the test", 36.0f, 40.0f, 1, 0, -1, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        set_member(2, c.z1, c.z2);
        RUN_CONTROL.LOADFS = c.loadfs;
        // The mark sits at the third place, that of STRUCTURE_MEMBER_NUMBER. Looking it up by
        // IBELM, which is 2, would find 0 and fail the case with growth.
        MGRW_MODULE.MGRW_PRESENT = {0, 0, c.mgrw_present};   // member 2 is beam 3 of the structure
        MEMBER_STATE.STRUCTURE_MEMBER_NUMBER = 3;
        MEMBER_STATE.MEMBER_MGRW_POINTS = c.mgrw_points;
        IMPACT_SWITCHES.NUMBER_OF_IMPACT_CASES = c.impact;
        TANK_PARAMETERS.ACTIVE = c.tank;
        WIND_IN_USE = c.wind;
        ASSERT_EQ(run(), 0) << c.name;
        EXPECT_EQ(MEMBER_STATE.NOLOAD, c.noload) << c.name;
        // A member above the crest loses its load but stays active, unlike an eliminated one.
        EXPECT_EQ(MEMBER_STATE.MEMBER_ACTIVE, -1) << c.name;
    }
}

// A member is taken out when both ends are at or below 1e-6. Under LOADFS 1, OPTI(12) keeps it as
// a mud-plane member if it is no deeper than 0.01 m in model units: in feet the limit is 0.01 *
// 3.2808399 = 0.032808, so -0.0328 is kept and -0.0329 is not.
TEST_F(MemberFlagsTest, AtTheSeaBed) {
    struct Case {
        const char* name;
        float z1, z2;
        int loadfs, opti12;
        float units_per_metre;
        int noload, active, mud;
    } cases[] = {
        {"both ends at 0", 0.0f, 0.0f, 1, 0, 1.0f, 1, 0, 0},
        {"both ends at 1e-6", 1e-6f, 1e-6f, 1, 0, 1.0f, 1, 0, 0},
        {"one end above 1e-6", 0.0f, 2e-6f, 1, 0, 1.0f, 0, -1, 0},
        {"kept with OPTI(12)", 0.0f, -0.01f, 1, 1, 1.0f, 0, -1, 1},
        {"too deep for OPTI(12)", 0.0f, -0.02f, 1, 1, 1.0f, 1, 0, 0},
        {"OPTI(12) in feet", -0.0328f, 0.0f, 1, 1, 3.2808399f, 0, -1, 1},
        {"OPTI(12) in feet, too deep", -0.0329f, 0.0f, 1, 1, 3.2808399f, 1, 0, 0},
        {"OPTI(12) outside the deterministic type", 0.0f, 0.0f, 3, 1, 1.0f, 1, 0, 0},
    };
    for (const Case& c : cases) {
        set_member(2, c.z1, c.z2);
        RUN_CONTROL.LOADFS = c.loadfs;
        RUN_CONTROL.OPTI(12) = c.opti12;
        UNIT_FACTORS.UNITS_PER_METRE = c.units_per_metre;
        ASSERT_EQ(run(), 0) << c.name;
        EXPECT_EQ(MEMBER_STATE.NOLOAD, c.noload) << c.name;
        EXPECT_EQ(MEMBER_STATE.MEMBER_ACTIVE, c.active) << c.name;
        EXPECT_EQ(MEMBER_STATE.MUD_PLANE_MEMBER, c.mud) << c.name;
    }
    // An eliminated member at the sea bed stays out even with OPTI(12).
    elim(1, {2, 0, 0, 1, 1});
    set_member(2, 0.0f, 0.0f);
    RUN_CONTROL.LOADFS = 1;
    RUN_CONTROL.OPTI(12) = 1;
    ASSERT_EQ(run(), 0);
    // The same ends at 0 with the same option would otherwise give NOLOAD 0 and the mud-plane mark
    // 1, so the ELIM card has to be what decides.
    EXPECT_EQ(MEMBER_STATE.NOLOAD, 1);
    EXPECT_EQ(MEMBER_STATE.MEMBER_ACTIVE, 0);
    EXPECT_EQ(MEMBER_STATE.MUD_PLANE_MEMBER, 0);
}

TEST_F(MemberFlagsTest, RangeErrorsStopTheSequence) {
    // A reversed SPEC card on the member's type: CDIR, although it names the member, is not read.
    spec(1, {1, 20, 1, 1, 2});   // other occurrence: not looked at
    spec(2, {12, 3, 1, 1, 1});
    put(HYDRODYNAMIC_CARDS.CDIR, 1, {1, 20, 1, 1, 1});
    HYDRODYNAMIC_CARDS.NCDIR = 1;
    // Member 15 lies outside 12 to 3 whichever way it is read: a card's range is checked before
    // asking whether it names the member.
    set_member(15, 0.0f, 50.0f);
    EXPECT_EQ(run(), -1);
    // SPEC is handled before CDIR, so the error return leaves ISDIR at 0 although the CDIR card is
    // good.
    EXPECT_EQ(MEMBER_STATE.ISDIR, 0);
    EXPECT_EQ(listing(), (std::vector<std::string>{
                             "", " *** ERROR RETURN FROM MFLG84", "     ERROR FLAG =    -1",
                             "     WRONG MEMBER RANGE SPECIFICATION ON THE    2 CARD OF TYPE *SPEC  *"}));

    // A last member above MMAX on an ELIM card.
    reset();
    elim(1, {5, 21, 1, 1, 1});
    put(GEOMETRY_CARDS.FLOO, 1, {1, 20, 1, 1, 1});
    MEMBER_CARD_COUNTS.FLOO = 1;
    // The last member 21 exceeds MMAX = 20, which has its own status, -2. The member here is 1,
    // set by reset() and not on the card, and the FLOO card that does name it is no longer read.
    EXPECT_EQ(run(), -2);
    EXPECT_EQ(MEMBER_STATE.IFLOO, 0);
    const auto lines = listing();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
              (std::vector<std::string>{
                  "", " *** ERROR RETURN FROM MFLG84", "     ERROR FLAG =    -2",
                  "     WRONG MEMBER RANGE SPECIFICATION ON THE    1 CARD OF TYPE *ELIM  *",
                  "     2ND MEMBER NUMBER GREATER THAN LARGEST USER DEFINED MEMBER NUMBER =         20"
                  " FOR THIS SUPERELEMENT"}));
}

// Each count is one more than the table can hold. The check must come before any row is read, and
// it names the table and the first index that does not fit.
TEST_F(MemberFlagsTest, TablesBeyondTheirLimits) {
    struct Case {
        const char* name;
        int* count;
        int value;
        const char* line;
    } cases[] = {
        {"ELIM", &MEMBER_CARD_COUNTS.ELIM, 20001, " *** ERROR: ELIM exceeds its limit of 20000, index 20001"},
        {"OVLP", &MEMBER_CARD_COUNTS.OVLP, 51, " *** ERROR: OVLP exceeds its limit of 50, index 51"},
        {"MPRT", &MEMBER_CARD_COUNTS.MPRT, 20001, " *** ERROR: MPRT exceeds its limit of 20000, index 20001"},
        {"CIMP", &IMPACT_CARDS.NCIMP, 20001, " *** ERROR: CIMP exceeds its limit of 20000, index 20001"},
    };
    for (const Case& c : cases) {
        // Assigns to the blocks in place, so the count pointers in the cases stay valid.
        reset();
        *c.count = c.value;
        EXPECT_EQ(run(), -1) << c.name;
        const auto lines = listing();
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
                  (std::vector<std::string>{c.line, "", " *** ERROR RETURN FROM MFLG84", "     ERROR FLAG =    -1"}))
            << c.name;
        *c.count = 0;
    }
}

TEST_F(MemberFlagsTest, UnresolvedSetEndsTheRun) {
    put(HYDRODYNAMIC_CARDS.SPEC, 1, {0, 0, 0, 1, 1});
    MEMBER_CARD_COUNTS.SPEC = 1;
    SET_NAME_TABLES.name(SET_SPEC, 1) = "NOSUCH";
    SET_INDEX_LISTS.entry(SET_SPEC, 1) = -1;
    // The death test runs the statement in a child process, so the exit does not end this test and
    // the blocks here are unchanged for the check that follows.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(SET_NOT_FOUND_EXIT_CODE), "");
    // On another occurrence the card is not looked at.
    SEA_STEP_STATE.ISEL = 2;
    EXPECT_EQ(run(), 0);
    // reset() does not touch SET_NAME_TABLES, so the name has to be taken back here.
    SET_NAME_TABLES.name(SET_SPEC, 1) = "";
}

// Level 4 prints nothing, level 5 the entering and leaving lines, and level 7 also the inputs, the
// card tables in use and the outputs.
TEST_F(MemberFlagsTest, Traces) {
    // Names member 7, so the ELIM table has a row to print while member 3 itself is not
    // eliminated.
    elim(1, {7, 0, 1, 1, 1});
    put(GEOMETRY_CARDS.OVLP, 1, {3, 1, 1, 1});
    MEMBER_CARD_COUNTS.OVLP = 1;
    set_member(3, 0.0f, 50.0f);
    LISTING_CONTROL.PRINT_LEVEL = 4;
    run();
    EXPECT_TRUE(listing().empty());
    LISTING_CONTROL.PRINT_LEVEL = 5;
    run();
    EXPECT_EQ(listing(), (std::vector<std::string>{"", " ENTERING SUBROUTINE MFLG84", "", " LEAVING SUBROUTINE MFLG84"}));
    LISTING_CONTROL.PRINT_LEVEL = 7;
    run();
    const auto lines = listing();
    const auto has = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) != lines.end(); };
    EXPECT_TRUE(has("    WITH COMMON INPUT PARAMETERS:"));
    EXPECT_TRUE(has("    MEMBEX(IBELM)=     3 IBELM=   3 MMAX=    20"));
    EXPECT_TRUE(has("    ELIM:"));
    EXPECT_TRUE(has("     7.000     0.000     1.000     1.000     1.000    "));
    EXPECT_TRUE(has("    OVLP:"));
    EXPECT_TRUE(has("     3.000     1.000     1.000     1.000    "));
    EXPECT_FALSE(has("    FLOO:"));   // no FLOO cards
    EXPECT_TRUE(has("    WITH COMMON OUTPUT PARAMETERS:"));
    // Matched by its start alone, so the test does not depend on the values or the layout of the
    // rest of the line.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& s) { return s.rfind("    NOLOAD=", 0) == 0; }));
    EXPECT_EQ(lines.back(), " LEAVING SUBROUTINE MFLG84");
}

}  // namespace
