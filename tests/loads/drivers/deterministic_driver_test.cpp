// The deterministic member load driver: time set-up, the load-component switches, the member cut
// into wet and dry parts with recorded calls of the load routines, the step totals and the member
// step table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../platform/block_reset.hpp"
#include "driver_fixture.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "loads/drivers/surface_crossing.hpp"
#include "loads/integration/coefficient_selection.hpp"
#include "loads/integration/mwia.hpp"
#include "loads/integration/surface_intersection.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace {

using namespace tuvel;
using fio_test::reset_block;

// One recorded call of a load routine.
struct Call {
    char kind = ' ';   // M Morison, W wind, G growth weight
    // These are the part's end elevations, its length, and the distances from member end 1 to the
    // part's start and from the part's end to member end 2. For a member from z 30 to 70, the part
    // 40..50 has length 10, dist1 10 and dist2 20.
    float z1 = 0, z2 = 0, length = 0, dist1 = 0, dist2 = 0;
    int wet1 = 0, wet2 = 0;
    // The end factors are 1 where the wet part stops at a real end of the member and 0 where it
    // stops at a cut made by the water surface.
    float f1 = 0, f2 = 0;
    // In the tests the wet length is the sum over all wet parts of the member at that step, not
    // the length of the part being loaded.
    float crossing_z = 0, wet_length = 0;
    // In the tests imdry is -1 for a part loaded as fully wet, 0 for a wet part paired with a dry
    // one, and 1 for a member wholly above the crest.
    int imdry = 0, istat = 0, record = 0;
    float time = 0;
};

// The answers the replaced routines give the driver. As default constructed it describes one wet
// part over the whole member, with successful statuses, so a test sets just the fields it is
// about.
struct DetScript {
    std::vector<Call> calls;
    // One status for each Morison call in order; calls beyond the end of the list succeed.
    std::vector<int> morison_status;   // per Morison call (missing: 0)
    // Part boundaries as fractions of the member length from end 1. W needs exactly one entry
    // fewer than T, because part i lies between T(i) and T(i+1).
    std::vector<float> T{0.0f, 1.0f};
    std::vector<int> W{1};
    int find_status = 0;
    int wint_notexp = 0;
    int wint_status = 0;
};

// The replaced routines are plain functions without a context argument, so script and recording
// are shared through this global. It must be reset between runs, or the calls of one run are
// counted in the next.
DetScript DS;

// Copies the global state at the moment of the call. The driver rewrites these blocks for the next
// part and step, so reading them after DETL84 returns would show the last values only.
Call record(char kind) {
    Call c;
    c.kind = kind;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const MemberStateBlock& ms = MEMBER_STATE;
    c.z1 = mk.XP1(3);
    c.z2 = mk.XP2(3);
    c.length = ms.EXPOSED_LENGTH;
    c.dist1 = ms.DIST1;
    c.dist2 = ms.DIST2;
    c.wet1 = MEMBER_END_WET(1);
    c.wet2 = MEMBER_END_WET(2);
    c.f1 = MWIA_STATE.END_FACTOR(1);
    c.f2 = MWIA_STATE.END_FACTOR(2);
    // The third coordinate is the elevation, the one that matters for the vertical members used
    // here.
    c.crossing_z = SURFACE_CROSSING.POINT(3);
    c.wet_length = SURFACE_CROSSING.WET_LENGTH;
    c.imdry = SEA_STEP_STATE.IMDRY;
    c.istat = SEA_STEP_STATE.ISTAT;
    c.record = DEPTH_RECORD_MARKS.CURRENT;
    c.time = ms.TIME;
    return c;
}

// Adds to the member loads instead of setting them, so a step total of exactly 10 also proves that
// the driver clears the loads between steps. The load is added even when the scripted status is a
// failure, which lets a test check that a failed step adds nothing to the totals.
void morison(int& status) {
    // Counted before this call is pushed, so n is the zero-based number of this Morison call. Wind
    // and growth calls in between use up no status.
    const std::size_t n = static_cast<std::size_t>(std::count_if(DS.calls.begin(), DS.calls.end(),
                                                                 [](const Call& c) { return c.kind == 'M'; }));
    DS.calls.push_back(record('M'));
    MEMBER_STATE.VLOAD(1) += 10.0f;
    MEMBER_STATE.VMOMT(2) += 100.0f;
    status = n < DS.morison_status.size() ? DS.morison_status[n] : 0;
}
// The load of 1 differs from the 10 of the Morison routine, so the two contributions stay
// distinguishable in a total.
void wind(int& status) {
    DS.calls.push_back(record('W'));
    MEMBER_STATE.VLOAD(1) += 1.0f;
    status = 0;
}
void growth(int& status, int& skip) {
    DS.calls.push_back(record('G'));
    MEMBER_STATE.VLOAD(3) -= 2.0f;
    status = 0;
    skip = 0;
}
// Takes the place of the surface search by handing over the scripted cuts. T = {0, 0.25, 0.5, 1}
// gives N = 4 boundaries and three parts.
void find_crossings(int& status) {
    MWIA_STATE.T = DS.T;
    MWIA_STATE.W = DS.W;
    MWIA_STATE.N = static_cast<int>(DS.T.size());
    // W is used per part, so a script whose W is shorter than this count would have the driver
    // read past its end.
    MWIA_STATE.NPARTS = MWIA_STATE.N - 1;
    status = DS.find_status;
}
void sample(int, int& status) { status = 0; }
// Writes the status only when a failure is scripted, and otherwise leaves the caller's value
// alone. When the member is exposed it marks end 1 wet (-1) and end 2 dry (0), which is what puts
// the crossing point at end 2 in the large cylinder test.
void wint84(int, int& notexp, int& status) {
    notexp = DS.wint_notexp;
    if (DS.wint_status < 0) status = DS.wint_status;
    if (notexp == 0) {
        MEMBER_END_WET(1) = -1;
        MEMBER_END_WET(2) = 0;
    }
}

// Fixture that runs DETL84 with its load and surface routines replaced by the scripted ones above,
// on a default sea of one Airy wave. Tests shape the case through DS, the sea state columns and
// member(), then read DS.calls, the step totals or the listing.
class Detl84Test : public drivers_test::DriverTest {
protected:
    // Some tests call this again half way to get fresh state. The listing keeps its earlier lines
    // there, so those tests note its size first and look only at what follows.
    void SetUp() override {
        DriverTest::SetUp();
        reset_block(DS);
        // Installed after the base set-up, and again at each SetUp, so a routine that a test has
        // swapped in does not outlive it.
        MemberDriverCallees& c = MEMBER_DRIVER_CALLEES;
        c.MorisonLoads = morison;
        c.MWINLO = wind;
        c.MGRW_WEIGHT_LOAD = growth;
        c.MWIA_FIND_CROSSINGS = find_crossings;
        c.MWIA_SAMPLE_SURFACE = sample;
        c.WINT84 = wint84;
        // The driver turns the wind switch off for the rest of the run when asked to, so without
        // this reset one test would leave the later ones without wind.
        reset_block(LOAD_COMPONENT_SWITCHES);
        reset_block(LOAD_SWITCHES);
        reset_block(TANK_PARAMETERS);
        reset_block(MEMBER_CARD_COUNTS);
        // The totals add up over successive DETL84 calls, one call per member, so they have to
        // start from zero here.
        STEP_LOAD_TOTALS.L.fill(0.0f);
        reset_block(LOAD_CASE_LAYOUT);
        reset_block(SEA_STATE_LIST);
        reset_block(DETERMINISTIC_WAVE_TABLE);
        MISSING_COEFFICIENT_FLAG = 1;
        COEFFICIENT_SOURCE_WORD = "";
        IDPTH = 1;
        // With the crest and trough heights of 5 below, the surface stays between 45 and 55. A
        // member wholly below 45 is wet at each step, one wholly above 55 is dry, and the cuts
        // matter only in between.
        WATER_DEPTH_STATE.DEPTH = 50.0f;
        // One mark is needed for each load record of the run; a record beyond the allocated count
        // makes DETL84 fail with -1.
        DEPTH_RECORD_MARKS.MARK.allocate(1000, 1, 0);
        DEPTH_RECORD_MARKS.CURRENT = 0;
        // Wave 1: Airy, H 10, T 12, crest 5, trough 5, L 200.
        auto& w = DETERMINISTIC_WAVE_TABLE.WAVE;
        w(1, 1) = 1.0f, w(1, 4) = 10.0f, w(1, 5) = 12.0f, w(1, 11) = 5.0f, w(1, 12) = 5.0f, w(1, 13) = 200.0f;
        // Wave 2: calm sea.
        w(2, 1) = 9.0f, w(2, 5) = 0.0f, w(2, 13) = 0.0f;
        NUMBER_OF_SEA_STATES = 0;
        // Twelve steps of 30 degrees cover one period of 12 s, so each step is 1 s after the one
        // before.
        add_sea_state(1, 1, 0.0f, 30.0f, 12);
    }
    // Clears the sea state count and shrinks the marks before the base class tears down its own
    // state.
    void TearDown() override {
        NUMBER_OF_SEA_STATES = 0;
        DEPTH_RECORD_MARKS.MARK.allocate(0, 1, 0);
        DriverTest::TearDown();
    }

    // A sea state of wave iw, phase mode, start, step and steps, active at depth 1.
    int add_sea_state(int iw, int mode, float start, float step, int nstep) {
        // Rows are counted from 1, so the raised count is also the row of the new sea state.
        const int i = ++NUMBER_OF_SEA_STATES;
        auto& c = SEA_STATE_LIST.COL;
        c.I(i, 1) = iw;
        // The driver passes this column on as the Airy kinematics option; 3 leaves NOSTRETCH at 0.
        c.I(i, 2) = 3;
        c.I(i, 4) = mode;
        c.set_R4(i, 5, start);
        c.set_R4(i, 6, step);
        c.I(i, 7) = nstep;
        c.set_R4(i, 10, 1.0f);
        c.set_R4(i, 11, 1.0f);
        // A non-zero entry makes the sea state run at depth 1. Setting it to 0 takes the state
        // out, and it then uses up no steps.
        LOAD_CASE_LAYOUT.RUNNING(1, i) = i;
        return i;
    }

    // Both ends lie at x = y = 0, so the member is vertical and a fraction t along it is simply at
    // z1 + t (z2 - z1).
    void member(float z1, float z2) {
        const float a[3] = {0.0f, 0.0f, z1}, b[3] = {0.0f, 0.0f, z2};
        set_member(a, b, 1.0f);
    }

    std::vector<Call> calls_of_step(int istat) const {
        std::vector<Call> out;
        for (const Call& c : DS.calls)
            if (c.istat == istat) out.push_back(c);
        return out;
    }
};

TEST_F(Detl84Test, PhaseModeOneGivesTwelveEvenTimesAndOneWetPartBelowTheTrough) {
    member(10.0f, 20.0f);   // below the trough (45)
    int status = 99;
    DETL84(status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(DS.calls.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const Call& c = DS.calls[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.kind, 'M');
        EXPECT_NEAR(c.time, 12.0f * static_cast<float>(i) / 12.0f, 1e-5f);
        EXPECT_EQ(c.istat, i + 1);
        EXPECT_EQ(c.record, i + 1);
        EXPECT_EQ(c.f1, 1.0f);
        EXPECT_EQ(c.f2, 1.0f);
        EXPECT_EQ(c.imdry, -1);
        EXPECT_EQ(c.z1, 10.0f);
        EXPECT_EQ(c.z2, 20.0f);
        // Each entry holds the load of its own step alone; loads carried over would give 10, 20,
        // 30 and so on.
        EXPECT_EQ(STEP_LOAD_TOTALS.L(i + 1, 1), 10.0f);
        // Columns 1 to 3 take the forces and the moments follow, so the moment about the second
        // axis, VMOMT(2), lands in column 5.
        EXPECT_EQ(STEP_LOAD_TOTALS.L(i + 1, 5), 100.0f);
    }
    EXPECT_EQ(STEP_LOAD_TOTALS.L(13, 1), 0.0f);
    // The sea state and step counters are left one past their last value, as after a finished
    // Fortran loop, while ISTAT stays at the last step loaded.
    EXPECT_EQ(SEA_STEP_STATE.ISEA, 2);
    EXPECT_EQ(SEA_STEP_STATE.ISTEP, 13);
    EXPECT_EQ(SEA_STEP_STATE.ISTAT, 12);
    EXPECT_EQ(MEMBER_STATE.H, 10.0f);
    EXPECT_EQ(MEMBER_STATE.NOSTRETCH, 0);   // Airy with flag 3
    EXPECT_EQ(SEA_STEP_STATE.AIRY_KINEMATICS_OPTION, 3);
}

TEST_F(Detl84Test, TimeSetUpOfTheThreePhaseModes) {
    SEA_STATE_LIST.COL.I(1, 7) = 2;
    add_sea_state(1, 2, 1.5f, 0.5f, 2);      // times
    add_sea_state(1, 3, 50.0f, 100.0f, 2);   // distances: T0 = 50/200 T
    add_sea_state(1, 1, -90.0f, 30.0f, 2);   // negative start
    member(10.0f, 20.0f);
    int status = 0;
    DETL84(status);
    ASSERT_EQ(status, 0);
    std::vector<float> times;
    for (const Call& c : DS.calls) times.push_back(c.time);
    // With T = 12 s and L = 200 the pairs are: phases 0 and 30 degrees, 0 and 1 s; times taken as
    // given, 1.5 and 2; distances 50 and 150, 50/200 x 12 = 3 and 150/200 x 12 = 9; phases -90 and
    // -60 degrees, -3 and -2 s.
    const std::vector<float> expected{0.0f, 1.0f, 1.5f, 2.0f, 3.0f, 9.0f, -3.0f, -2.0f};
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-5f) << i;
    // The load-record counter runs on through the sea states.
    EXPECT_EQ(DS.calls.back().record, 8);
    // ISTAT starts again with each sea state, so the eighth record is step 2 of the fourth state.
    EXPECT_EQ(DS.calls.back().istat, 2);
}

// A wet part and a dry neighbour are handled as a pair, Morison first and then wind on the dry
// stretch. Growth weight is called on its own just for a dry part outside a pair: in dry/wet/dry,
// parts 1 and 2 give M on 40..50 and W on 30..40, and part 3 gives G and W on 50..70.
TEST_F(Detl84Test, PartsOfACrossingMemberAndTheirLoadRoutines) {
    struct Case {
        const char* name;
        std::vector<float> T;
        // One entry per part: 0 is dry, and 1 and 2 are both wet.
        std::vector<int> W;
        std::string kinds;
        // The factors are compared for Morison calls only; the zeros listed against wind and
        // growth calls just keep the indices in line with the calls.
        std::vector<float> f1, f2;    // per call
        std::vector<float> z1, z2;    // per call
    };
    // Member from z 30 to z 70 (length 40) crossing the surface band 45..55.
    const std::vector<Case> cases{
        {"wet/dry/wet", {0.0f, 0.25f, 0.5f, 1.0f}, {1, 0, 2}, "MWM", {1, 0, 0}, {0, 0, 1}, {30, 40, 50}, {40, 50, 70}},
        {"dry/wet/dry", {0.0f, 0.25f, 0.5f, 1.0f}, {0, 1, 0}, "MWGW", {0, 0, 0, 0}, {0, 0, 0, 0},
         {40, 30, 50, 50}, {50, 40, 70, 70}},
        {"wet/dry/wet/dry", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, {1, 0, 2, 0}, "MWMW", {1, 0, 0, 0}, {0, 0, 0, 0},
         {30, 40, 50, 60}, {40, 50, 60, 70}},
        {"dry", {0.0f, 1.0f}, {0}, "GW", {0, 0}, {0, 0}, {30, 30}, {70, 70}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Drops the calls of the previous case as well as its script, so that indices start from 0
        // again.
        DS = DetScript{};
        DS.T = k.T;
        DS.W = k.W;
        SEA_STATE_LIST.COL.I(1, 7) = 1;
        SEA_STATE_LIST.COL.I(1, 18) = 1;   // wind
        member(30.0f, 70.0f);
        // Growth weight is called only for a member with growth points, so without this the G
        // calls would not appear.
        MEMBER_STATE.MEMBER_MGRW_POINTS = 3;
        int status = 0;
        DETL84(status);
        ASSERT_EQ(status, 0);
        std::string kinds;
        for (const Call& c : DS.calls) kinds += c.kind;
        ASSERT_EQ(kinds, k.kinds);
        for (std::size_t i = 0; i < DS.calls.size(); ++i) {
            const Call& c = DS.calls[i];
            if (c.kind == 'M') {
                EXPECT_EQ(c.f1, k.f1[i]) << i;
                EXPECT_EQ(c.f2, k.f2[i]) << i;
            }
            EXPECT_NEAR(c.z1, k.z1[i], 1e-4f) << i;
            EXPECT_NEAR(c.z2, k.z2[i], 1e-4f) << i;
            EXPECT_NEAR(c.length, std::abs(c.z2 - c.z1), 1e-4f) << i;
            // The distances are measured from the member's own ends, so dist1, length and dist2
            // add up to 40 for each part.
            EXPECT_NEAR(c.dist1, c.z1 - 30.0f, 1e-4f) << i;
            EXPECT_NEAR(c.dist2, 70.0f - c.z2, 1e-4f) << i;
        }
    }
}

TEST_F(Detl84Test, CrossingPointWetLengthAndExposureOfThePairs) {
    DS.T = {0.0f, 0.25f, 0.5f, 1.0f};
    DS.W = {1, 0, 2};
    SEA_STATE_LIST.COL.I(1, 7) = 1;
    member(30.0f, 70.0f);
    int status = 0;
    DETL84(status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(DS.calls.size(), 2u);
    // Pair (1, 2): wet part 1, the dry stretch ends at T(3).
    EXPECT_EQ(DS.calls[0].wet1, -1);
    EXPECT_EQ(DS.calls[0].wet2, 0);
    // The crossing point is the far end of the dry stretch, 30 + 0.5 x 40 = 50, and not the
    // surface at z 40 where the wet part ends.
    EXPECT_NEAR(DS.calls[0].crossing_z, 50.0f, 1e-4f);
    EXPECT_EQ(DS.calls[0].imdry, 0);
    // Both wet parts count, although this call loads only the first: 10 from 30..40 and 20 from
    // 50..70.
    EXPECT_NEAR(DS.calls[0].wet_length, 30.0f, 1e-4f);
    // Part 3 alone: both ends wet, exposure -1.
    EXPECT_EQ(DS.calls[1].wet1, -1);
    EXPECT_EQ(DS.calls[1].wet2, -1);
    EXPECT_EQ(DS.calls[1].imdry, -1);

    // Dry/wet/dry: the crossing point is the start of part 1 (end 1).
    DS = DetScript{};
    DS.T = {0.0f, 0.25f, 0.5f, 1.0f};
    DS.W = {0, 1, 0};
    DETL84(status);
    // Neither wind nor growth points are set in this test, so the dry parts call nothing and only
    // the Morison call of the pair is left.
    ASSERT_EQ(DS.calls.size(), 1u);
    EXPECT_NEAR(DS.calls[0].crossing_z, 30.0f, 1e-4f);
    // The wet flags swap with the order of the pair: the dry stretch now lies towards end 1.
    EXPECT_EQ(DS.calls[0].wet1, 0);
    EXPECT_EQ(DS.calls[0].wet2, -1);
}

// The script still offers one wet part, so an M among the calls would mean that the driver had
// used the surface search for a member it can already tell is dry.
TEST_F(Detl84Test, AboveTheCrestGrowthWeightThenWindOnTheWholeMember) {
    SEA_STATE_LIST.COL.I(1, 7) = 2;
    SEA_STATE_LIST.COL.I(1, 18) = 2;
    member(60.0f, 70.0f);   // crest at 55
    MEMBER_STATE.MEMBER_MGRW_POINTS = 2;
    int status = 0;
    DETL84(status);
    ASSERT_EQ(status, 0);
    std::string kinds;
    for (const Call& c : DS.calls) kinds += c.kind;
    EXPECT_EQ(kinds, "GWGW");
    EXPECT_EQ(DS.calls[1].z1, 60.0f);
    EXPECT_EQ(DS.calls[1].z2, 70.0f);
    EXPECT_EQ(DS.calls[1].imdry, 1);
    EXPECT_EQ(SEA_STEP_STATE.WIND_PROFILE_INDEX, 2);
}

// The first part would run from -10 to -10 + 0.8 x 70 = 46. It is cut at z = 0, which leaves a
// length of 46 and a distance of 10 from end 1. Three steps show that the cut starts afresh from
// the whole member each time.
TEST_F(Detl84Test, EndOneBuriedCutsTheFirstPartAtTheSeaBedEveryStep) {
    DS.T = {0.0f, 0.8f, 1.0f};
    DS.W = {1, 0};
    SEA_STATE_LIST.COL.I(1, 7) = 3;
    member(-10.0f, 60.0f);   // length 70, 10 below the sea bed
    int status = 0;
    DETL84(status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(DS.calls.size(), 3u);
    for (const Call& c : DS.calls) {
        EXPECT_EQ(c.z1, 0.0f);   // exactly
        EXPECT_NEAR(c.z2, 46.0f, 1e-4f);
        EXPECT_NEAR(c.dist1, 10.0f, 1e-4f);
        EXPECT_NEAR(c.length, 46.0f, 1e-4f);
        EXPECT_NEAR(c.wet_length, 46.0f, 1e-4f);
        // The cut at the sea bed keeps the end factor of the real end 1; only cuts at the water
        // surface set it to 0.
        EXPECT_EQ(c.f1, 1.0f);
    }
}

TEST_F(Detl84Test, LargeCylinderSelector) {
    SEA_STATE_LIST.COL.I(1, 7) = 2;
    member(30.0f, 70.0f);
    // A value of 1 takes the wet and dry answer from WINT84 in place of the surface search, and -1
    // further down skips the load routines while still returning success.
    TANK_PARAMETERS.ACTIVE = 1;
    int status = 0;
    DETL84(status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(DS.calls.size(), 2u);
    EXPECT_EQ(DS.calls[0].f1, 1.0f);
    EXPECT_EQ(DS.calls[0].f2, 1.0f);
    EXPECT_EQ(DS.calls[0].crossing_z, 70.0f);   // end 2 left dry

    DS = DetScript{};
    DS.wint_notexp = 1;   // dry at every step
    DETL84(status);
    for (const Call& c : DS.calls) EXPECT_NE(c.kind, 'M');

    DS = DetScript{};
    TANK_PARAMETERS.ACTIVE = -1;
    DETL84(status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(DS.calls.empty());
}

TEST_F(Detl84Test, InactiveSeaStateUsesNoStepsAndWindMethodOneThreeRecordsAStep) {
    SEA_STATE_LIST.COL.I(1, 7) = 2;
    const int i2 = add_sea_state(1, 1, 0.0f, 90.0f, 3);
    SEA_STATE_LIST.COL.I(i2, 18) = 1;
    SEA_STATE_LIST.COL.I(i2, 19) = 1;
    // State 1 is dropped with its two steps, so the first record belongs to state 2.
    LOAD_CASE_LAYOUT.RUNNING(1, 1) = 0;   // not at this depth
    member(10.0f, 20.0f);
    int status = 0;
    DETL84(status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(DS.calls.size(), 3u);
    EXPECT_EQ(DS.calls[0].istat, 1);
    // With three records a step, step n starts at 3(n - 1) + 1, which gives 1, 4 and 7. The load
    // goes to the first record of each three, and the last step ends at 9.
    EXPECT_EQ(DS.calls[1].istat, 4);
    EXPECT_EQ(DS.calls[2].istat, 7);
    EXPECT_EQ(DS.calls[0].record, 1);
    EXPECT_EQ(DS.calls[2].record, 7);
    EXPECT_EQ(STEP_LOAD_TOTALS.L(4, 1), 10.0f);
    EXPECT_EQ(STEP_LOAD_TOTALS.L(2, 1), 0.0f);
    EXPECT_EQ(SEA_STEP_STATE.ISTAT, 9);
}

// The entry counter restarts for each member while the totals carry on. Two states of two steps
// give entries 1 to 4, each with 10 from either member, and entry 5 stays untouched.
TEST_F(Detl84Test, TwoMembersAddAtTheSameEntries) {
    SEA_STATE_LIST.COL.I(1, 7) = 2;
    add_sea_state(1, 1, 0.0f, 90.0f, 2);
    member(10.0f, 20.0f);
    int status = 0;
    DETL84(status);
    member(5.0f, 15.0f);
    DETL84(status);
    ASSERT_EQ(status, 0);
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(STEP_LOAD_TOTALS.L(e, 1), 20.0f) << e;
    EXPECT_EQ(STEP_LOAD_TOTALS.L(5, 1), 0.0f);
}

TEST_F(Detl84Test, ComponentSwitchesByIwbuoyAndRunOptions) {
    // IWBUOY: wave and current off, steel buoyancy, growth buoyancy, growth weight (true -1).
    const int table[7][4] = {{0, -1, -1, -1}, {0, 0, -1, -1}, {-1, -1, -1, -1}, {-1, 0, 0, -1},
                             {0, -1, -1, 0},  {0, 0, 0, 0},   {-1, -1, -1, 0}};
    SEA_STATE_LIST.COL.I(1, 7) = 1;
    member(10.0f, 20.0f);
    int status = 0;
    for (int iwbuoy = 0; iwbuoy <= 6; ++iwbuoy) {
        SCOPED_TRACE(iwbuoy);
        SEA_STATE_LIST.COL.I(1, 9) = iwbuoy;
        DETL84(status);
        EXPECT_EQ(LOAD_LOGICALS.WAVE_CURRENT_OFF, table[iwbuoy][0]);
        EXPECT_EQ(LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY, table[iwbuoy][1]);
        EXPECT_EQ(LOAD_COMPONENT_SWITCHES.MGRW_BUOYANCY, table[iwbuoy][2]);
        EXPECT_EQ(LOAD_COMPONENT_SWITCHES.MGRW_WEIGHT, table[iwbuoy][3]);
        // Only value 5 takes marine growth out altogether; value 4 turns off its weight but keeps
        // its buoyancy.
        EXPECT_EQ(LOAD_COMPONENT_SWITCHES.MGRW_CONSIDERED, iwbuoy == 5 ? 0 : -1);
    }
    // Value 0 leaves all components on, so each change seen below comes from the run option alone.
    SEA_STATE_LIST.COL.I(1, 9) = 0;
    struct Option {
        LoadSwitchSlot slot;
        int value;
        // Expected switches in the order wave and current off, steel buoyancy, growth buoyancy,
        // growth weight. The first is a negative switch: -1 there means the component is left out.
        int wc, steel, gb, gw;
    };
    const Option options[] = {{SLOT_LOADMOR, 0, -1, -1, -1, -1},   {SLOT_LOADBUO, 0, 0, 0, 0, -1},
                              {SLOT_LOADBUO, 2, 0, -1, 0, -1},     {SLOT_LOADBUO, 3, 0, 0, -1, -1},
                              {SLOT_LOADWEIGHT, 0, 0, -1, -1, 0}};
    for (const Option& o : options) {
        SCOPED_TRACE(std::to_string(o.slot) + " " + std::to_string(o.value));
        // Puts all slots back to their defaults first, so that the options are tested one at a
        // time.
        LOAD_SWITCHES = LoadSwitchesBlock{};
        LOAD_SWITCHES.SLOT(o.slot) = o.value;
        DETL84(status);
        EXPECT_EQ(LOAD_LOGICALS.WAVE_CURRENT_OFF, o.wc);
        EXPECT_EQ(LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY, o.steel);
        EXPECT_EQ(LOAD_COMPONENT_SWITCHES.MGRW_BUOYANCY, o.gb);
        EXPECT_EQ(LOAD_COMPONENT_SWITCHES.MGRW_WEIGHT, o.gw);
    }
    // The sea-bed inclusion flag turns wave and current off.
    LOAD_SWITCHES = LoadSwitchesBlock{};
    MEMBER_STATE.MUD_PLANE_MEMBER = 1;
    DETL84(status);
    EXPECT_EQ(LOAD_LOGICALS.WAVE_CURRENT_OFF, -1);
    // LOADWIND 0 turns wind off for the rest of the run.
    LOAD_SWITCHES.SLOT(SLOT_LOADWIND) = 0;
    DETL84(status);
    EXPECT_EQ(LOAD_COMPONENT_SWITCHES.WIND, 0);
    // Restoring the option does not bring wind back: the driver clears the component switch but
    // does not set it again.
    LOAD_SWITCHES = LoadSwitchesBlock{};
    DETL84(status);
    EXPECT_EQ(LOAD_COMPONENT_SWITCHES.WIND, 0);
}

// The failure in the first wet part stops everything after it: the second wet part, the other
// steps and the second sea state. The step total stays 0 although the failing call had already
// added 10 to the member load.
TEST_F(Detl84Test, FirstFailingWetPartEndsTheMemberWithItsStatus) {
    DS.T = {0.0f, 0.25f, 0.5f, 1.0f};
    DS.W = {1, 0, 2};
    DS.morison_status = {-4, 0};
    SEA_STATE_LIST.COL.I(1, 7) = 3;
    add_sea_state(1, 1, 0.0f, 30.0f, 3);
    member(30.0f, 70.0f);
    int status = 0;
    DETL84(status);
    EXPECT_EQ(status, -4);
    ASSERT_EQ(DS.calls.size(), 1u);
    EXPECT_EQ(STEP_LOAD_TOTALS.L(1, 1), 0.0f);
    const auto out = listing();
    const std::vector<std::string> expected{"", " *** ERROR RETURN FROM DETL84", "     ERROR FLAG =    -4"};
    ASSERT_GE(out.size(), expected.size());
    // Only the last three lines are compared, so earlier output in the listing does not matter.
    EXPECT_EQ(std::vector<std::string>(out.end() - 3, out.end()), expected);
}

TEST_F(Detl84Test, CrossingFailureAndMissingCurrentMessages) {
    SEA_STATE_LIST.COL.I(1, 7) = 1;
    member(30.0f, 70.0f);
    DS.find_status = -1;
    int status = 0;
    DETL84(status);
    // A failed search comes back as -2, the same status a Morison call uses for a current that is
    // not given. The extra message therefore depends on where the failure arose, not on the
    // number.
    EXPECT_EQ(status, -2);
    auto out = listing();
    ASSERT_GE(out.size(), 1u);
    EXPECT_EQ(out.back(),
              "     TUVEL FAILED AT DETERMINING EXACT INTERSECTION POINT BETWEEN MEMBER AND WATER SURFACE");

    // A Morison -2 (no current) gets no intersection line.
    DS = DetScript{};
    DS.morison_status = {-2};
    const std::size_t before = listing().size();
    DETL84(status);
    EXPECT_EQ(status, -2);
    out = listing();
    // Exactly a blank line, the error heading and the flag are added; a fourth line would be the
    // intersection message.
    ASSERT_EQ(out.size(), before + 3);
    EXPECT_EQ(out.back(), "     ERROR FLAG =    -2");
}

TEST_F(Detl84Test, LoadRecordCounterBeyondTheRecordMarksFails) {
    DEPTH_RECORD_MARKS.MARK.allocate(5, 1, 0);
    member(10.0f, 20.0f);
    int status = 0;
    DETL84(status);
    EXPECT_EQ(status, -1);
    // The five records that fit are loaded before the sixth step is refused, so the limit is
    // checked as the counter advances and not ahead of the run.
    EXPECT_EQ(DS.calls.size(), 5u);
    const auto out = listing();
    bool found = false;
    for (const auto& l : out)
        if (l.find("DEPTH_RECORD_MARKS exceeds its limit of 5, index 6") != std::string::npos) found = true;
    EXPECT_TRUE(found);
}

TEST_F(Detl84Test, WaveReloadedOnlyWhenItsRowChanges) {
    SEA_STATE_LIST.COL.I(1, 7) = 1;
    add_sea_state(1, 1, 0.0f, 30.0f, 1);
    member(10.0f, 20.0f);
    int status = 0;
    DETL84(status);
    // Both states point at wave row 1, so its theory is still in place after the second.
    EXPECT_EQ(SEA_STEP_STATE.IWTHE, 1);
    // A calm sea: theory 9, the current-profile flag from column 12, the calm flag.
    SEA_STATE_LIST.COL.I(2, 1) = 2;
    SEA_STATE_LIST.COL.I(2, 12) = 1;
    DETL84(status);
    EXPECT_EQ(SEA_STEP_STATE.IWTHE, 9);
    EXPECT_EQ(MEMBER_STATE.NOSTRETCH, -1);
    EXPECT_EQ(LOAD_LOGICALS.CALM_SEA, -1);
    EXPECT_EQ(MEMBER_STATE.H, 0.0f);
}

// The member step table: selection by the MPRT values, phases and the layout's line.
class Detl84TableTest : public Detl84Test {
protected:
    void SetUp() override {
        Detl84Test::SetUp();
        MEMBER_CARD_COUNTS.MPRT = 0;
    }
    // Adds one selection card, given as sea state and step, where 0 stands for all of them. Cards
    // add up, and a step chosen by two cards is printed twice.
    void mprt(int v1, int v2) {
        const int j = ++MEMBER_CARD_COUNTS.MPRT;
        MEMBER_STATE.IMPRT(1, j) = v1;
        MEMBER_STATE.IMPRT(2, j) = v2;
    }
};

TEST_F(Detl84TableTest, SelectionOfStepsBySeaStateAndStep) {
    add_sea_state(1, 1, 0.0f, 30.0f, 12);
    member(10.0f, 20.0f);
    // Selects step 5 of sea state 2 alone, so state 1 must not even write its heading.
    mprt(2, 5);
    int status = 0;
    DETL84(status);
    ASSERT_EQ(status, 0);
    auto out = listing();
    int headers = 0, lines = 0;
    for (const auto& l : out) {
        if (l.rfind("    MEMBER        NO", 0) == 0) {
            ++headers;
            EXPECT_EQ(l, "    MEMBER        NO       7  SEA-STATE NO   2");
        }
        if (l.rfind("           5", 0) == 0) ++lines;
    }
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(lines, 1);

    // (0, 0) lists every step of every sea state; a second selecting card writes the line twice.
    const std::size_t before = listing().size();
    SetUp();
    add_sea_state(1, 1, 0.0f, 30.0f, 12);
    member(10.0f, 20.0f);
    mprt(0, 0);
    mprt(1, 3);
    DETL84(status);
    out = listing();
    out.erase(out.begin(), out.begin() + static_cast<long>(before));
    headers = 0;
    int step3 = 0, total = 0;
    for (const auto& l : out) {
        if (l.rfind("    MEMBER        NO", 0) == 0) ++headers;
        // The step number is written as I4 after eight blanks, so its last digit is at index 11.
        // Testing that digit picks out the step lines and passes over headings.
        if (l.size() > 20 && l.rfind("        ", 0) == 0 && l[11] >= '0' && l[11] <= '9' && l.find("PHASE") == std::string::npos) {
            ++total;
            if (l.rfind("           3", 0) == 0) ++step3;
        }
    }
    EXPECT_EQ(headers, 2);
    // Two states of 12 steps give 24 lines, and the second card repeats step 3 of state 1.
    EXPECT_EQ(total, 25);
    EXPECT_EQ(step3, 3);   // sea state 1 twice, sea state 2 once
}

TEST_F(Detl84TableTest, NonDirectionalLayoutWithDecimalsFour) {
    SEA_STATE_LIST.COL.I(1, 7) = 4;
    SEA_STATE_LIST.COL.set_R4(1, 6, 90.0f);
    member(10.0f, 20.0f);
    mprt(0, 0);
    int status = 0;
    DETL84(status);
    ASSERT_EQ(status, 0);
    const auto out = listing();
    // Fortran: (7X,"STEP NO",4X,"PHASE",6X,"FX",10X,"FY",10X,"FZ",7X,"DIAI",6X,"DIAD",5X,"CDN  CDL  CMN  CML  A/D")
    const std::string heading = "       STEP NO    PHASE      FX          FY          FZ       DIAI      DIAD     "
                                "CDN  CDL  CMN  CML  A/D";
    // Fortran: (8X,I4,5X,F6.1,3(1PE12.4),2(1PE10.3),0P4F5.2) of 2, 90.0, 10.0, 0, 0, 0, 0, 0, 0, 0, 0
    const std::string line2 = "           2       90.0  1.0000E+01  0.0000E+00  0.0000E+00 0.000E+00 0.000E+00 0.00 0.00 0.00 0.00";
    bool has_heading = false, has_line = false;
    for (const auto& l : out) {
        if (l == heading) has_heading = true;
        if (l == line2) has_line = true;
    }
    EXPECT_TRUE(has_heading);
    EXPECT_TRUE(has_line);

}

TEST_F(Detl84TableTest, NegativeStartGivesNegativePhasesAndCalmSeaZero) {
    SEA_STATE_LIST.COL.set_R4(1, 5, -90.0f);
    SEA_STATE_LIST.COL.I(1, 7) = 2;
    const int calm = add_sea_state(2, 0, 0.0f, 0.0f, 2);
    (void)calm;
    member(10.0f, 20.0f);
    mprt(0, 0);
    int status = 0;
    DETL84(status);
    ASSERT_EQ(status, 0);
    // The phase is F6.1 after 8 blanks, a four-wide step number and 5 blanks, so it starts at
    // index 17 and is six characters wide. The calm sea has no period to take a phase from and
    // prints 0.0 at both steps.
    std::vector<std::string> phases;
    for (const auto& l : listing())
        if (l.size() > 25 && l.rfind("           ", 0) == 0 && l[11] >= '1' && l[11] <= '9') phases.push_back(l.substr(17, 6));
    const std::vector<std::string> expected{" -90.0", " -60.0", "   0.0", "   0.0"};
    EXPECT_EQ(phases, expected);
}

TEST_F(Detl84TableTest, MissingCoefficientWarningOncePerSetting) {
    SEA_STATE_LIST.COL.I(1, 7) = 2;
    add_sea_state(1, 1, 0.0f, 30.0f, 2);
    member(10.0f, 20.0f);
    MEMBER_STATE.CD1 = 0.7f, MEMBER_STATE.CD2 = 0.0f, MEMBER_STATE.CD3 = 0.7f;
    MEMBER_STATE.CM1 = 2.0f, MEMBER_STATE.CM2 = 1.0f, MEMBER_STATE.CM3 = 2.0f;
    int calls = 0;
    // A lambda given to the callee table must convert to a plain function pointer and so cannot
    // capture; it reaches the local count through this static pointer.
    static int* counter = nullptr;
    counter = &calls;
    // Defaults are used in step 2 of each sea state.
    MEMBER_DRIVER_CALLEES.MorisonLoads = [](int& st) {
        st = 0;
        // Raised in the second step of both states, which gives two warnings over four calls.
        if (SEA_STEP_STATE.ISTEP == 2) MISSING_COEFFICIENT_FLAG = -1;
        ++*counter;
    };
    int status = 0;
    DETL84(status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(calls, 4);
    std::vector<std::string> warning;
    int count = 0;
    const auto out = listing();
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] == " *** WARNING FROM DETL84") {
            ++count;
            // Keeps the first warning with the two lines after it, which belong to sea state 1.
            if (warning.empty()) warning.assign(out.begin() + static_cast<long>(i), out.begin() + static_cast<long>(i) + 3);
        }
    EXPECT_EQ(count, 2);
    ASSERT_EQ(warning.size(), 3u);
    EXPECT_EQ(warning[1], "     HYDRODYNAMIC COEFFICIENTS WERE NOT SPECIFIED FOR MEMBER NO.    7 STYPE=  0 INDEX=  0 ISEA=  1");
    EXPECT_EQ(warning[2], "     DEFAULT VALUES WERE USED, CD:   0.700  0.000  0.700 CM:   2.000  1.000  2.000");

    // OPTI(13) 1: no warning.
    const std::size_t before = listing().size();
    SetUp();
    // Set after SetUp, which also puts the recording Morison routine back, so the lambda has to be
    // installed again below.
    RUN_CONTROL.OPTI(13) = 1;
    SEA_STATE_LIST.COL.I(1, 7) = 2;
    member(10.0f, 20.0f);
    counter = &calls;
    MEMBER_DRIVER_CALLEES.MorisonLoads = [](int& st) {
        st = 0;
        MISSING_COEFFICIENT_FLAG = -1;
        ++*counter;
    };
    DETL84(status);
    const auto after = listing();
    for (std::size_t i = before; i < after.size(); ++i) EXPECT_NE(after[i], " *** WARNING FROM DETL84");
}

// Step lines of the other layouts, the values as gfortran writes them with the same edit descriptors.
TEST_F(Detl84TableTest, LayoutsAndWindColumnsAgainstGfortran) {
    struct Case {
        // The word the Morison routine leaves for the source of its coefficients; together with
        // the table kind it chooses the column layout.
        const char* source;
        float kind;
        int iwbuoy;   // 2 keeps the wind columns but sets the step's wind index to 0
        float start;
        // Serves as the number of steps and as the step selected for printing, so only the last
        // step appears. Its phase is start + (step - 1) x 30: -120 + 2 x 30 = -60.
        int step;
        const char* line;
        // The cases with several steps also show that the sum is cleared: 26 carried over two
        // steps would print as 5.200E+01 in place of 2.600E+01.
        float ad = 0.0f;   // A/D ratio of the step (its integral over the wet length of 10)
        int wind = 1;      // the sea state's wind profile index
    };
    const Case cases[] = {
        {"CDIR", 0.0f, 2, -120.0f, 3,
         "           3      -60.0 -1.2345E+03  1.2000E-02  7.0000E+001.2000E+001.2500E+00 0.90 0.80 0.70 2.00 1.50 "
         "1.90  ---------------"},
        {"FUNC", 2.0f, 0, 0.0f, 1,
         "           1        0.0 -1.2345E+03  1.2000E-02  7.0000E+001.2000E+001.2500E+00 0.90 0.80 2.00   0.01234   "
         "12.       3.4        1.20  0.80  2.50"},
        {"FUNC", 1.0f, 2, 0.0f, 1,
         "           1        0.0 -1.2345E+03  1.2000E-02  7.0000E+00 1.200E+00 1.250E+00 0.90 0.80 2.00   0.01234  "
         "1.25E+05  3.40E+06   ----- ----- -----"},
        {"COEF", 0.0f, 0, 0.0f, 1,
         "           1        0.0 -1.2345E+03  1.2000E-02  7.0000E+00 1.200E+00 1.250E+00 0.90 0.80 2.00 1.50-----   "
         "1.20  0.80  2.50"},
        // A/D positive: its column after CML, then the wind values or their dashes.
        {"COEF", 0.0f, 0, 0.0f, 1,
         "           1        0.0 -1.2345E+03  1.2000E-02  7.0000E+00 1.200E+00 1.250E+00 0.90 0.80 2.00 1.50 3.456E+00",
         3.456f, 0},
        {"COEF", 0.0f, 0, 0.0f, 1,
         "           1        0.0 -1.2345E+03  1.2000E-02  7.0000E+00 1.200E+00 1.250E+00 0.90 0.80 2.00 1.50 3.456E+00 "
         "1.20 0.80 2.50",
         3.456f},
        {"COEF", 0.0f, 2, -120.0f, 3,
         "           3      -60.0 -1.2345E+03  1.2000E-02  7.0000E+00 1.200E+00 1.250E+00 0.90 0.80 2.00 1.50 3.456E+00  "
         "---------------",
         3.456f},
        {"COEF", 0.0f, 0, 0.0f, 2,
         "           2       30.0 -1.2345E+03  1.2000E-02  7.0000E+00 1.200E+00 1.250E+00 0.90 0.80 2.00 1.50 2.600E+01",
         26.0f, 0},
    };
    // Static, so that the lambda below can read the case without capturing it.
    static const Case* current = nullptr;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.source);
        const std::size_t before = listing().size();
        SetUp();
        current = &k;
        SEA_STATE_LIST.COL.set_R4(1, 5, k.start);
        SEA_STATE_LIST.COL.I(1, 7) = k.step;
        SEA_STATE_LIST.COL.I(1, 9) = k.iwbuoy;
        SEA_STATE_LIST.COL.I(1, 18) = k.wind;
        member(10.0f, 20.0f);   // one wet part of length 10
        mprt(1, k.step);
        MEMBER_DRIVER_CALLEES.MWINLO = [](int& st) { st = 0; };
        MEMBER_DRIVER_CALLEES.MorisonLoads = [](int& st) {
            st = 0;
            COEFFICIENT_SOURCE_WORD = current->source;
            MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
            mk.TABLE_KIND = current->kind;
            // Assigned and not added, so the forces printed do not depend on how many steps came
            // before.
            MEMBER_STATE.VLOAD(1) = -1234.5f, MEMBER_STATE.VLOAD(2) = 0.012f, MEMBER_STATE.VLOAD(3) = 7.0f;
            const float means[8] = {0.9f, 0.8f, 0.7f, 2.0f, 1.5f, 1.9f, 1.2f, 1.25f};
            // The driver prints means over the wet length, so the integrals are the wanted means
            // times the length of 10: 0.9 goes in as 9 and comes out as 0.90. Entries 7 and 8 are
            // the two diameters, 1.2 and 1.25.
            for (int i = 1; i <= 8; ++i) mk.COEFFICIENT_INTEGRALS(i) = 10.0f * means[i - 1];
            const float flow[5] = {0.01234f, 1.25e5f, 12.5f, 3.4e6f, 3.4f};
            for (int i = 1; i <= 5; ++i) mk.FLOW_NUMBER_SUMS(i) = 10.0f * flow[i - 1];
            // Added to, as the load routines do: the driver clears it at every step.
            LCP_COEFFICIENT_STATE.AD_INTEGRAL += 10.0f * current->ad;
            MEMBER_LOAD_TOTALS.WIND_CD(1) = 1.2f, MEMBER_LOAD_TOTALS.WIND_CD(3) = 0.8f;
            MEMBER_LOAD_TOTALS.WIND_DIAMETER = 2.5f;
        };
        int status = 0;
        DETL84(status);
        ASSERT_EQ(status, 0);
        const auto out = listing();
        std::vector<std::string> lines;
        for (std::size_t i = before; i < out.size(); ++i)
            if (out[i].rfind("           ", 0) == 0 && out[i].size() > 20) lines.push_back(out[i]);
        // One selected step must give one line; the step numbers here have one digit, so eleven
        // leading blanks mark a step line.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], k.line);
    }
}

TEST_F(Detl84Test, TracesByPrintLevelAgainstGfortran) {
    SEA_STATE_LIST.COL.I(1, 7) = 2;
    member(10.0f, 20.0f);
    MEMBER_DRIVER_CALLEES.BINT84 = [](int&) {};   // its own traces are not this driver's
    LISTING_CONTROL.PRINT_LEVEL = 8;
    int status = 0;
    DETL84(status);
    ASSERT_EQ(status, 0);
    const auto golden = tuvel_test::read_lines(std::string(TUVEL_TEST_DATA_DIR) + "/loads/drivers/data/detl84_trace.txt");
    // The whole listing is compared, so a trace line too many or out of order fails as well as a
    // wrong value.
    EXPECT_EQ(listing(), golden);

    // Level 5: entry and exit lines only.
    const std::size_t before = listing().size();
    LISTING_CONTROL.PRINT_LEVEL = 5;
    DETL84(status);
    const auto out = listing();
    const std::vector<std::string> tail(out.begin() + static_cast<long>(before), out.end());
    const std::vector<std::string> expected{"", " ENTERING SUBROUTINE DETL84", "", " LEAVING SUBROUTINE DETL84"};
    EXPECT_EQ(tail, expected);
}

TEST_F(Detl84Test, MacCamyFuchsAskedForAiryOnlyAndWakeAngle) {
    static int asked = 0;
    // The static keeps its value if the test is repeated in one process, so it is set to 0 at the
    // start.
    asked = 0;
    MEMBER_DRIVER_CALLEES.MACCAMY_FUCHS_APPLIES = [](const int&, const float&, const float&, int& flag) {
        ++asked;
        flag = -1;
    };
    SEA_STATE_LIST.COL.I(1, 7) = 1;
    SEA_STATE_LIST.COL.set_R4(1, 8, 90.0f);
    add_sea_state(2, 0, 0.0f, 0.0f, 1);   // calm sea
    member(10.0f, 20.0f);
    MEMBER_STATE.THETA = 0.5235988f;   // 30 degrees
    MEMBER_STATE.PHI = 0.0f;
    // Chooses between two ways of finding the wake angle: 1 takes it from the heading and the
    // member's direction, 0 takes 90 degrees less the member's inclination.
    RUN_CONTROL.API_VALUES(2) = 1;
    int status = 0;
    DETL84(status);
    // The Airy state asks once, and the calm sea, which is theory 9, does not ask. It runs last,
    // so the flag and the wake angle read after the run are its own.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(MEMBER_STATE.MACCAMY_FUCHS_FLAG, 0);   // cleared by the calm sea
    // Mode 1 for the calm sea (heading 0): |asin(cos 0 cos 30)| = 60 degrees.
    EXPECT_NEAR(LCP_COEFFICIENT_STATE.WAKE_ANGLE, 60.0f, 1e-3f);
    RUN_CONTROL.API_VALUES(2) = 0;
    DETL84(status);
    EXPECT_NEAR(LCP_COEFFICIENT_STATE.WAKE_ANGLE, 60.0f, 1e-3f);   // 90 - 30
    EXPECT_NEAR(LCP_COEFFICIENT_STATE.BETA, 0.0f, 1e-6f);
}

TEST_F(Detl84Test, StepTotalsBeyondTheirLimitFail) {
    // With loads not written, the run gets past the 1000 record marks of the fixture and reaches
    // the limit of the step totals instead.
    RUN_CONTROL.WRITE_LOADS = 0;
    SEA_STATE_LIST.COL.I(1, 7) = static_cast<int>(STEP_LOAD_ENTRIES) + 1;
    member(10.0f, 20.0f);
    // Replaces the recording routine, which would otherwise store a call for each of the 200000
    // steps that fit.
    MEMBER_DRIVER_CALLEES.MorisonLoads = [](int& st) { st = 0; };
    int status = 0;
    DETL84(status);
    EXPECT_EQ(status, -1);
    const auto out = listing();
    bool found = false;
    for (const auto& l : out)
        if (l == " *** ERROR: STEP_LOAD_TOTALS exceeds its limit of 200000, index 200001") found = true;
    EXPECT_TRUE(found);
}

}  // namespace
