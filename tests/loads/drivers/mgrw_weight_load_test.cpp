// Weight of the marine growth on a member part above the water.
#include "loads/drivers/mgrw_weight_load.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../integration/member_loads_fixture.hpp"

namespace {

using namespace tuvel;
using namespace member_loads_test;

constexpr double PI = 3.141592653589793;

// The growth rows the segmentation hands back: per interval (thickness, density factor), equal
// intervals along the part XP1..XP2.
std::vector<std::array<float, 2>> growth;

// Each interval v fills rows 2v-1 and 2v, its start and its end, so an inner boundary appears
// twice and thickness can jump there. With two intervals on the 12 m part, rows 3 and 4 are
// interval 2 at fractions 0.5 and 1, x = 6 and x = 12.
void growth_segmentation(int& status) {
    status = 0;
    const auto& mk = MEMBER_KINEMATICS;
    auto& t = STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE;
    const int n = static_cast<int>(growth.size());
    t.allocate(2 * n, MGRW_COLUMNS);
    for (int v = 1; v <= n; ++v) {
        for (int i = 0; i < 2; ++i) {
            const int row = 2 * v - 1 + i;
            const float f = static_cast<float>(v - 1 + i) / static_cast<float>(n);
            for (int k = 1; k <= 3; ++k) t(row, k) = mk.XP1(k) + f * (mk.XP2(k) - mk.XP1(k));
            t(row, MGRW_RL) = f;
            t(row, MGRW_THICK) = growth[static_cast<std::size_t>(v - 1)][0];
            t(row, MGRW_DENSF) = growth[static_cast<std::size_t>(v - 1)][1];
        }
    }
    // Counts table rows, not intervals: two intervals give 4.
    MGRW_SEGMENT_STATE.NLCP = 2 * n;
}

// Replaces the segmentation callee with growth_segmentation, so a test shapes the load by
// assigning growth before call(). SetUp assigns growth afresh, which keeps one test's intervals
// out of the next.
class MgrwWeightLoad : public MemberLoadsTest {
protected:
    void SetUp() override {
        MemberLoadsTest::SetUp();
        MEMBER_LOAD_CALLEES.MGRW_SEGMENTATION = growth_segmentation;
        STRUCTURE_MEMBER_ARRAYS.DIAMETER.assign(2, 1.0f);
        growth = {{0.1f, 0.3f}, {0.1f, 0.3f}};
        member({0, 0, 60}, {12, 0, 60}, 1.0f);
        MEMBER_STATE.MEMBER_INDEX = 1;
    }
    void TearDown() override {
        STRUCTURE_MEMBER_ARRAYS.DIAMETER.clear();
        MemberLoadsTest::TearDown();
    }
    // Both outputs start at 5, a value no test expects, so a result of 0 shows that the routine
    // set it.
    static std::pair<int, int> call() {
        int ierr = 5, iskip = 5;
        MGRW_WEIGHT_LOAD(ierr, iskip);
        return {ierr, iskip};
    }
};

// Weight per metre of the growth ring, downwards: density times g times (1 + density factor 0.3)
// times the ring area PI * (D + t) * t, with D = 1.0 and t = 0.1.
const double Q = -1025.0 * PI * 9.81 * 1.3 * 1.1 * 0.1;

TEST_F(MgrwWeightLoad, UniformGrowthOnADryHorizontalPart) {
    EXPECT_NEAR(Q, -4517.3, 0.1);
    loads_test::set_split(2);
    ASSERT_EQ(loads_test::newtyp(1), 0);
    EXPECT_EQ(call(), (std::pair<int, int>{0, 0}));
    ASSERT_EQ(loads_test::endtyp(1), 0);
    const auto& ms = MEMBER_STATE;
    EXPECT_NEAR(ms.VLOAD(3), 12 * Q, 1e-5 * 54208);
    EXPECT_NEAR(12 * Q, -54208, 1.0);
    // Each 6 m interval carries 6 * Q, and an upward force at x gives a moment of -x * Fz about y:
    // -(3 + 9) * 6 * Q = -72 * Q, about 325000.
    EXPECT_NEAR(ms.VMOMT(2), -(3.0 + 9.0) * 6 * Q, 1e-5 * 325000) << "interval midpoints 3 and 9";
    EXPECT_NEAR(ms.VMOMT(1), 0.0, 1e-3);
    EXPECT_EQ(ms.VLOAD(1), 0.0f);

    EXPECT_TRUE(beload1("WL1.FEM").empty());
    EXPECT_TRUE(beload1("BL1.FEM").empty());
    const auto recs = beload1("GL1.FEM");
    ASSERT_EQ(recs.size(), 2u);
    double fz = 0.0, fx = 0.0;
    for (const auto& r : recs) {
        EXPECT_EQ(r.v[0], 101.0f);
        EXPECT_EQ(r.v[1], 1.0f);
        fz += record_integral(r, 12.0, 2);
        fx += record_integral(r, 12.0, 0) + record_integral(r, 12.0, 1);
    }
    EXPECT_NEAR(fz, 12 * Q, 1e-4 * 54208) << "member z is global z for this member";
    EXPECT_NEAR(fx, 0.0, 1e-2);
    // v[5] is the unloaded length from end 1 and v[6] that from end 2. The first interval starts
    // at end 1 and the second stops at end 2, hence the zeros.
    EXPECT_EQ(recs[0].v[5], 0.0f);
    EXPECT_EQ(recs[1].v[6], 0.0f);
}

TEST_F(MgrwWeightLoad, LoadedIntervalsRunFromTheFirstToTheLastWithGrowth) {
    growth = {{0.0f, 0.0f}, {0.1f, 0.3f}, {0.0f, 0.0f}, {0.1f, 0.3f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    ASSERT_EQ(loads_test::newtyp(1), 0);
    EXPECT_EQ(call().first, 0);
    ASSERT_EQ(loads_test::endtyp(1), 0);
    const auto recs = beload1("L1.FEM");
    ASSERT_EQ(recs.size(), 2u) << "intervals 2 and 4; interval 3 has no load and is left out";
    // Six intervals of 2 m: interval 2 starts at 2 m, and interval 4 stops at 8 m, which leaves 12
    // - 8 = 4 m to end 2.
    EXPECT_NEAR(recs[0].v[5], 2.0f, 1e-5);
    EXPECT_NEAR(recs[1].v[6], 4.0f, 1e-5);
    EXPECT_NEAR(MEMBER_STATE.VLOAD(3), 4 * Q, 1e-5 * 18000);
}

// The weight of every dry member counts, though the first record of the step sets the flag that
// all members share; an empty vector is left out once the load case has a record.
TEST_F(MgrwWeightLoad, EveryMemberKeepsItsWeightAfterTheFlagIsSet) {
    ASSERT_EQ(loads_test::newtyp(1), 0);
    EXPECT_EQ(call(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(DEPTH_RECORD_MARKS.MARK(1), -1);
    MEMBER_STATE.IBELM = 2;
    EXPECT_EQ(call(), (std::pair<int, int>{0, 0}));
    growth = {{0.0f, 0.0f}, {0.0f, 0.0f}};
    MEMBER_STATE.IBELM = 3;
    // The 11 in iskip reports that no record was written. The same zero growth as the first record
    // of a load case is written, with iskip 0.
    EXPECT_EQ(call(), (std::pair<int, int>{0, 11}));
    ASSERT_EQ(loads_test::endtyp(1), 0);
    const auto recs = beload1("L1.FEM");
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0].v[4], 1.0f);
    EXPECT_EQ(recs[2].v[4], 2.0f);
    // Totals add up over the calls: two members of 12 * Q each, and nothing from the third.
    EXPECT_NEAR(MEMBER_STATE.VLOAD(3), 24 * Q, 1e-5 * 108000);
}

TEST_F(MgrwWeightLoad, APartWithoutGrowthWritesIntervalOneWithZeros) {
    growth = {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    ASSERT_EQ(loads_test::newtyp(1), 0);
    EXPECT_EQ(call(), (std::pair<int, int>{0, 0}));
    ASSERT_EQ(loads_test::endtyp(1), 0);
    const auto recs = beload1("L1.FEM");
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_NEAR(recs[0].v[6], 8.0f, 1e-5) << "interval 1 alone: 0 to 4";
    for (int j = 9; j <= 14; ++j) EXPECT_EQ(recs[0].v[j], 0.0f);
    EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
}

TEST_F(MgrwWeightLoad, NoRecordWithoutLoadsOrWithKinematicsOnly) {
    // Either setting alone must suppress the records: pass 0 has WRITE_LOADS off, pass 1 has it on
    // with OPTI(5) at 1. The totals are zeroed in each pass because the routine adds to them.
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        MEMBER_STATE.VLOAD(3) = 0.0f;
        MEMBER_STATE.VMOMT(2) = 0.0f;
        RUN_CONTROL.WRITE_LOADS = option == 0 ? 0 : 1;
        RUN_CONTROL.OPTI(5) = option;
        EXPECT_EQ(call(), (std::pair<int, int>{0, 11}));
        EXPECT_NEAR(MEMBER_STATE.VLOAD(3), 12 * Q, 1e-5 * 54208) << "the totals as with records";
        EXPECT_NEAR(MEMBER_STATE.VMOMT(2), -72 * Q, 1e-5 * 325000);
        EXPECT_EQ(DEPTH_RECORD_MARKS.MARK(1), 0);
    }
    EXPECT_TRUE(files().empty());
}

TEST_F(MgrwWeightLoad, ACalleeFailureStaysInIerrAndTheRoutineGoesOn) {
    ASSERT_EQ(loads_test::newtyp(1), 0);
    // Every write now fails with status 28, which the routine turns into ierr -1 while it still
    // completes the totals.
    LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD = [](int, int, TextIn, std::span<const float>, int, const TextList&,
                                                   int&, int& iostat) { iostat = 28; };
    const auto [ierr, iskip] = call();
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(iskip, 0);
    EXPECT_NEAR(MEMBER_STATE.VLOAD(3), 12 * Q, 1e-5 * 54208);
    // The default writer must be back before the next part, which expects its records in the file.
    LOADS_FILE_CALLEES = LoadsFileCallees{};

    MEMBER_LOAD_CALLEES.MGRW_SEGMENTATION = [](int& status) {
        // The table is filled before the failure is reported, so the routine has valid intervals
        // to go on with.
        growth_segmentation(status);
        status = -3;
    };
    MEMBER_STATE.VLOAD(3) = 0.0f;
    MEMBER_STATE.IBELM = 2;
    EXPECT_EQ(call(), (std::pair<int, int>{-3, 0})) << "the record is written; the failure stays";
    EXPECT_NEAR(MEMBER_STATE.VLOAD(3), 12 * Q, 1e-5 * 54208);
    RUN_CONTROL.WRITE_LOADS = 0;
    EXPECT_EQ(call(), (std::pair<int, int>{-3, 11}));
    ASSERT_EQ(loads_test::endtyp(1), 0);
    // Both records come from member 2's first call: the replaced writer stored nothing for member
    // 1, and the last call ran with WRITE_LOADS at 0.
    EXPECT_EQ(beload1("L1.FEM").size(), 2u);
}

}  // namespace
