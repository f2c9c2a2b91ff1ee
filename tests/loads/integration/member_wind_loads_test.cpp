// Wind loads on the part of a member above still water: totals, records and failures.
#include <gtest/gtest.h>

#include <cmath>

#include "member_loads_fixture.hpp"
#include "platform/fortran_io.hpp"

namespace {

using namespace tuvel;
using namespace member_loads_test;
using listing_lines::find_line;

// Both values enter the expected results directly: 0.5 * RHOA scales the drag and u * D / VISA is
// the Reynolds number, 30 * 1 / 1.462e-5 = 2.05e6 for the wind and diameter used most here.
constexpr double RHOA = 1.226, VISA = 1.462e-5;

// The default coefficient above the critical range, for the wind speed u on diameter D.
double cd_high(double u, double D) { return std::pow(u * D / VISA, 0.2557) / 51.392; }

class MemberWindLoads : public MemberLoadsTest {
protected:
    // The status starts at 77, so a MWINLO that never sets it cannot pass for a success (0) or an
    // error return (-1).
    static int mwinlo() {
        int status = 77;
        MWINLO(status);
        return status;
    }
};

// The member stands from 5 to 25 above the still water at z = 50, so its whole length of 20 is
// loaded. The wind does not vary with height, which allows a closed form for force and moment.
TEST_F(MemberWindLoads, UniformWindOnAVerticalMember) {
    wind(0, 30.0f, 10.0f, 0.0f, 0.0f);
    member({0, 0, 55}, {0, 0, 75}, 1.0f);
    ASSERT_EQ(loads_test::newtyp(1), 0);
    // Seeded after member(), which resets MEMBER_STATE. The later check for 1 + F tells adding
    // from overwriting, and its tolerance of about 0.09 is tight enough to notice a lost 1.
    MEMBER_STATE.VLOAD(1) = 1.0f;
    ASSERT_EQ(mwinlo(), 0);
    ASSERT_EQ(loads_test::endtyp(1), 0);

    const double c = cd_high(30.0, 1.0);
    EXPECT_NEAR(c, 0.80007, 1e-5);
    // Half density * coefficient * diameter 1 * speed squared 900 * length 20: 0.613 * 0.80007 *
    // 18000 = 8828.
    const double F = 0.5 * RHOA * c * 1.0 * 900.0 * 20.0;
    EXPECT_NEAR(F, 8828.0, 0.1);
    // The lever arm is the middle of 55 to 75, measured from z = 0. A force along x at that height
    // turns about y, hence component 2.
    const double M = F * 65.0;
    const auto& t = MEMBER_LOAD_TOTALS;
    EXPECT_NEAR(t.VWLOAD(1), F, 1e-5 * F);
    EXPECT_NEAR(t.VWLOAD(2), 0.0, 1e-3);
    EXPECT_NEAR(t.VWLOAD(3), 0.0, 1e-3);
    EXPECT_NEAR(t.VWMOMT(2), M, 1e-5 * M);
    EXPECT_NEAR(t.VWMOMT(1), 0.0, 1e-5 * M);
    EXPECT_NEAR(t.VWMOMT(3), 0.0, 1e-5 * M);
    EXPECT_NEAR(MEMBER_STATE.VLOAD(1), 1.0 + F, 1e-5 * F) << "added to the step totals";
    EXPECT_NEAR(MEMBER_STATE.VMOMT(2), M, 1e-5 * M);
    EXPECT_NEAR(t.WIND_DIAMETER, 1.0, 1e-6);
    EXPECT_NEAR(t.WIND_CD(1), c, 1e-5);
    // Entry 2 belongs to the member axis, row 2 of ROTM, and gets no drag coefficient; the two
    // normals, entries 1 and 3, share one value.
    EXPECT_EQ(t.WIND_CD(2), 0.0f);
    EXPECT_NEAR(t.WIND_CD(3), c, 1e-5);
    EXPECT_EQ(SEA_STEP_STATE.NSEG, 2) << "GETSEG's count stays for the caller";

    // The records carry the same force: paired segments over the member, load case 101.
    const auto recs = beload1("L1.FEM");
    ASSERT_EQ(recs.size(), 2u);
    double fx = 0.0;
    for (const auto& r : recs) {
        EXPECT_EQ(r.v[0], 101.0f);
        EXPECT_EQ(r.v[1], 1.0f);
        EXPECT_EQ(r.v[4], 1.0f);
        fx += record_integral(r, 20.0, 0);
        EXPECT_EQ(record_integral(r, 20.0, 1), 0.0);
    }
    EXPECT_NEAR(fx, F, 1e-4 * F);
    // Fields 5 and 6 are the unloaded lengths at end 1 and end 2. Zero at the start of the first
    // record and at the end of the last one means that the pair reaches both ends of the member.
    EXPECT_EQ(recs[0].v[5], 0.0f);
    EXPECT_EQ(recs[1].v[6], 0.0f);
    EXPECT_EQ(DEPTH_RECORD_MARKS.MARK(1), -1);
}

TEST_F(MemberWindLoads, PartsAtOrBelowStillWaterAndCrossingIt) {
    wind(0, 30.0f, 10.0f, 0.0f, 0.0f);
    // Wholly at or below still water: nothing written, means 0, totals untouched.
    member({0, 0, 20}, {0, 0, 50}, 1.0f);
    // Two seeds with opposite expectations: the call must leave the 5 in the force total alone but
    // must clear the 3 in the mean diameter.
    MEMBER_LOAD_TOTALS.VWLOAD(1) = 5.0f;
    MEMBER_LOAD_TOTALS.WIND_DIAMETER = 3.0f;
    ASSERT_EQ(loads_test::newtyp(1), 0);
    ASSERT_EQ(mwinlo(), 0);
    EXPECT_EQ(MEMBER_LOAD_TOTALS.VWLOAD(1), 5.0f);
    EXPECT_EQ(MEMBER_LOAD_TOTALS.WIND_DIAMETER, 0.0f);
    EXPECT_EQ(MEMBER_STATE.VLOAD(1), 0.0f);
    // The mark stays 0 as long as the load case has no record; a written record turns it to -1, as
    // the other tests check.
    EXPECT_EQ(DEPTH_RECORD_MARKS.MARK(1), 0);

    // Crossing: loaded from still water up; the still-water point gets no wind.
    member({0, 0, 40}, {0, 0, 60}, 1.0f);
    ASSERT_EQ(mwinlo(), 0);
    ASSERT_EQ(loads_test::endtyp(1), 0);
    const double f = 0.5 * RHOA * cd_high(30.0, 1.0) * 900.0;
    // With f the full line load, the lower segment of 5 rises from 0 to f and gives 2.5 f, the
    // upper one gives 5 f. The 5 left in VWLOAD by the first call must not show up here: a loaded
    // member replaces this total, while VLOAD accumulates.
    EXPECT_NEAR(MEMBER_LOAD_TOTALS.VWLOAD(1), 7.5 * f, 1e-5 * 7.5 * f) << "trapezoids 0..5 (from 0) and 5..10";
    EXPECT_NEAR(MEMBER_STATE.EXPOSED_LENGTH, 10.0f, 1e-5);
    const auto recs = beload1("L1.FEM");
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_NEAR(recs[0].v[5], 10.0f, 1e-4) << "the records start at still water";
    EXPECT_EQ(recs[0].v[9], 0.0f);
    EXPECT_NEAR(recs[1].v[6], 0.0f, 1e-4);
}

TEST_F(MemberWindLoads, CalmSeaMethodWritesThreeLoadCases) {
    wind(0, 30.0f, 10.0f, 0.0f, 0.0f);
    SEA_STEP_STATE.WIND_METHOD = 1;
    member({0, 0, 55}, {0, 0, 75}, 1.0f);
    ASSERT_EQ(loads_test::newtyp(1), 0);
    ASSERT_EQ(mwinlo(), 0);
    // A horizontal member parallel to the wind: across-wind and vertical cases of zero load.
    member({0, 5, 60}, {10, 5, 60}, 1.0f);
    // Has to follow member(), which sets IBELM back to 1.
    MEMBER_STATE.IBELM = 2;
    ASSERT_EQ(mwinlo(), 0);
    ASSERT_EQ(loads_test::endtyp(1), 0);

    const double c = cd_high(30.0, 1.0);
    const auto along = beload1("L1.FEM", 101), across = beload1("L1.FEM", 102), vertical = beload1("L1.FEM", 103);
    ASSERT_EQ(along.size(), 2u) << "member 2 has no load along the wind and the case has a record";
    ASSERT_EQ(across.size(), 3u) << "two segments of member 1, one zero record of member 2";
    ASSERT_EQ(vertical.size(), 2u) << "a zero record for each member: the vertical member has no vertical load";
    // Member 1: along the wind the reference direction with the point's normal speed.
    const double fx = 0.5 * RHOA * c * 30.0 * 30.0;
    EXPECT_NEAR(along[0].v[9], fx, 1e-4 * fx);
    // The across-wind load is half the along-wind one: about 220.7 against 441.4 per unit length.
    // It acts along y, so it appears in fields 10 and 13, the y components at the two ends of the
    // loaded length.
    const double fy = 0.25 * RHOA * c * 30.0 * 30.0;
    for (int k : {0, 1}) {
        EXPECT_NEAR(across[k].v[10], fy, 1e-4 * fy);
        EXPECT_NEAR(across[k].v[13], fy, 1e-4 * fy);
        EXPECT_NEAR(across[k].v[9], 0.0, 1e-3);
        for (int j = 9; j <= 14; ++j) EXPECT_NEAR(vertical[k].v[j], 0.0, 1e-3);
    }
    EXPECT_EQ(across[2].v[4], 2.0f);
    for (int j = 9; j <= 14; ++j) EXPECT_EQ(across[2].v[j], 0.0f);
    // Load cases 101, 102 and 103 occupy consecutive marks, starting from CURRENT = 1.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(DEPTH_RECORD_MARKS.MARK(k), -1);
}

TEST_F(MemberWindLoads, ProjectedPressureOnAnInclinedMember) {
    // 45 degrees in the x-z plane, wind along x: sqrt 2 between the two methods.
    double fx[2] = {};
    // fm selects the force calculation method and also indexes the result. The ratio cancels
    // density, diameter and length, so no absolute force is needed. It also relies on VWLOAD being
    // replaced by each call; a running sum would give 2.41 instead of 1.41.
    for (int fm : {0, 1}) {
        wind(0, 30.0f, 10.0f, 0.0f, 0.0f, fm);
        member({0, 0, 55}, {10, 0, 65}, 1.0f);
        // With record writing off, MWINLO runs without the newtyp and endtyp calls that the record
        // tests place around it.
        RUN_CONTROL.WRITE_LOADS = 0;
        ASSERT_EQ(mwinlo(), 0);
        fx[fm] = MEMBER_LOAD_TOTALS.VWLOAD(1);
    }
    EXPECT_NEAR(fx[1] / fx[0], std::sqrt(2.0), 2e-3) << "the coefficient follows the normal speed in both";
}

TEST_F(MemberWindLoads, ZeroWindWritesOneZeroRecordPerLoadCase) {
    wind(0, 0.0f, 10.0f, 0.0f, 0.0f);
    member({0, 0, 55}, {0, 0, 75}, 1.0f);
    ASSERT_EQ(loads_test::newtyp(1), 0);
    ASSERT_EQ(mwinlo(), 0);
    MEMBER_STATE.IBELM = 2;
    member({0, 0, 55}, {0, 0, 75}, 1.0f);
    ASSERT_EQ(mwinlo(), 0);
    ASSERT_EQ(loads_test::endtyp(1), 0);
    const auto recs = beload1("L1.FEM");
    // Two calls leave a single record: once the load case has its zero record, the second call
    // adds no other.
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].v[4], 1.0f);
    for (int j = 9; j <= 14; ++j) EXPECT_EQ(recs[0].v[j], 0.0f);
}

TEST_F(MemberWindLoads, TheOccurrenceRotationTurnsTheRecords) {
    wind(0, 30.0f, 10.0f, 0.0f, 0.0f);
    member({0, 0, 55}, {0, 0, 75}, 1.0f);
    // 90 degrees about z: x of the global axes becomes y of the superelement.
    auto& T = MEMBER_STATE.TRANS;
    // member() has set TRANS to the identity, so only the upper left 2 x 2 block changes. The
    // matrix then takes (F, 0, 0) to (0, F, 0), which moves the load from field 9 to field 10 with
    // its sign kept.
    T(1, 1) = 0.0f;
    T(2, 2) = 0.0f;
    T(2, 1) = 1.0f;
    T(1, 2) = -1.0f;
    ASSERT_EQ(loads_test::newtyp(1), 0);
    ASSERT_EQ(mwinlo(), 0);
    ASSERT_EQ(loads_test::endtyp(1), 0);
    const auto recs = beload1("L1.FEM");
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_NEAR(recs[0].v[9], 0.0, 1e-3);
    EXPECT_GT(recs[0].v[10], 100.0f);
    EXPECT_GT(MEMBER_LOAD_TOTALS.VWLOAD(1), 100.0f) << "the totals stay global";
}

// An unknown profile formula, a failed allocation, a failed write and a bad record entry end the
// routine with -1 and its error lines.
TEST_F(MemberWindLoads, FailuresEndWithTheErrorReturn) {
    // Each case spoils one setting of an otherwise good run. The text in line is searched for as a
    // part of a listing line, so a fragment such as an array name is enough.
    struct Case {
        const char* label;
        void (*arrange)();
        const char* line;
    };
    const Case cases[] = {
        {"unknown formula", [] { WIND_TABLE.WIND(1, 8) = 7.0f; }, " *** ERROR RETURN FROM WINKIN"},
        {"allocation", [] { MEMBER_LOAD_CALLEES.ALLOCATION_FAILS = true; }, "MEMBER_LOAD_VECTOR"},
        {"write", [] {
             // This writer stores nothing and reports a nonzero iostat, which stands for a failed
             // write.
             LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD = [](int, int, TextIn, std::span<const float>, int,
                                                            const TextList&, int&, int& iostat) { iostat = 28; };
         },
         " *** ERROR RETURN FROM WINWRT"},
        {"record entry", [] { DEPTH_RECORD_MARKS.CURRENT = 9; },
         " *** ERROR: LOAD_CASE_RECORD_FLAGS exceeds its limit of 6, index 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        open_listing();
        wind(0, 30.0f, 10.0f, 0.0f, 0.0f);
        member({0, 0, 55}, {0, 0, 75}, 1.0f);
        ASSERT_EQ(loads_test::newtyp(1), 0);
        // The order matters: wind() rewrites the whole profile row, including the formula in
        // column 8, and would undo the first case if it came later.
        c.arrange();
        EXPECT_EQ(mwinlo(), -1);
        // The replaced writer and the index 9, beyond the 6 marks allocated by the fixture, must
        // not carry over into later work.
        LOADS_FILE_CALLEES = LoadsFileCallees{};
        DEPTH_RECORD_MARKS.CURRENT = 1;
        // endtyp is not called after a failed run, so the unit is closed by hand before the next
        // pass opens its file.
        fio::close_unit(4);
        const auto l = listing();
        const long at = find_line(l, " *** ERROR RETURN FROM MWINLO");
        EXPECT_GE(at, 0) << ::testing::PrintToString(l);
        EXPECT_GE(find_line(l, "     ERROR FLAG =    -1"), 0);
        bool seen = false;
        for (const auto& x : l) seen = seen || x.find(c.line) != std::string::npos;
        EXPECT_TRUE(seen) << ::testing::PrintToString(l);
    }
}

TEST_F(MemberWindLoads, TracesAtTheirLevels) {
    wind(0, 30.0f, 10.0f, 0.0f, 0.0f);
    member({0, 0, 55}, {0, 0, 75}, 1.0f);
    RUN_CONTROL.WRITE_LOADS = 0;
    // The level is raised only around the call, so the listing holds the traces of this one run.
    LISTING_CONTROL.PRINT_LEVEL = 9;
    ASSERT_EQ(mwinlo(), 0);
    LISTING_CONTROL.PRINT_LEVEL = 0;
    const auto l = listing();
    for (const char* t : {" ENTERING SUBROUTINE MWINLO", "    WITH COMMON INPUT PARAMETERS:",
                          "    INTERNAL PARAMETERS MWINLO:", " LEAVING SUBROUTINE MWINLO"})
        EXPECT_GE(find_line(l, t), 0) << t;
    bool nseg = false;
    // rfind with position 0 tests for a prefix. The segment count of 2 is checked together with
    // its column width, while the length printed after it is left open.
    for (const auto& x : l) nseg = nseg || x.rfind("    NSEG=  2 SLENG=", 0) == 0;
    EXPECT_TRUE(nseg) << ::testing::PrintToString(l);
}

}  // namespace
