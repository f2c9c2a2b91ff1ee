/*
 * Checks two routines that work on shared global blocks: BINT84, which cuts a member at the sea
 * bed plane z = 0, and MDBG_MEMBER_LOOKUP, which decides whether a debug card selects the current
 * member. Each fixture resets the blocks its routine uses, a test fills in the member or the
 * cards, and the results are read back from the same blocks or from the found argument. Trace and
 * error output is compared through the captured listing. Because both routines leave state behind,
 * the tests set it up again between calls, except where the carry-over is itself under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../waves/listing_fixture.hpp"
#include "state/deck/control_tables.hpp"
#include "state/run/load_switches.hpp"
#include "state/member/member_state.hpp"
#include "loads/drivers/seabed_clipping.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/sloa84_work_arrays.hpp"

using namespace tuvel;

namespace {

class SeabedClipTest : public waves_test::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_KINEMATICS = MemberKinematicsBlock{};
        LOAD_LOGICALS = LoadLogicalsBlock{};
    }
    // The driver's set-up before the clipping: end points, no cuts, exposed length = member length.
    void set_member(float x1, float y1, float z1, float x2, float y2, float z2) {
        MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
        mk.XP1(1) = x1, mk.XP1(2) = y1, mk.XP1(3) = z1;
        mk.XP2(1) = x2, mk.XP2(2) = y2, mk.XP2(3) = z2;
        MEMBER_STATE.DIST1 = MEMBER_STATE.DIST2 = 0.0f;
        MEMBER_STATE.EXPOSED_LENGTH = std::hypot(x2 - x1, y2 - y1, z2 - z1);
    }
};

// The input ends p1 and p2, followed by the state expected after BINT84. contact is -1 when some
// part lies below z = 0 and 0 otherwise; clipped is the number of the end that was moved, or 0. A
// member wholly at or below the sea bed has contact -1 but keeps its ends and its full exposed
// length.
struct ClipCase {
    const char* name;
    float p1[3], p2[3];
    int contact, clipped;
    float xp1[3], xp2[3];
    float dist1, dist2, exposed;
};

TEST_F(SeabedClipTest, TableOfCases) {
    // The member from (10, 0, 5) to (0, 0, -5) is sqrt(200) long and crosses z = 0 halfway, so
    // sqrt(50) is cut off. In the oblique case z runs from -2 to 6, so the cut is at 2 / 8 of the
    // length: the point (3, 3, 0), with sqrt(96) / 4 = sqrt(6) removed.
    const float r50 = std::sqrt(50.0f), r200 = std::sqrt(200.0f);
    const ClipCase cases[] = {
        {"end at sea bed, other above", {0, 0, 0}, {0, 0, 10}, 0, 0, {0, 0, 0}, {0, 0, 10}, 0, 0, 10},
        {"end at sea bed, other below", {0, 0, 0}, {3, 0, -4}, -1, 0, {0, 0, 0}, {3, 0, -4}, 0, 0, 5},
        {"both above", {1, 2, 3}, {4, 6, 3}, 0, 0, {1, 2, 3}, {4, 6, 3}, 0, 0, 5},
        {"both below", {0, 0, -1}, {0, 0, -2}, -1, 0, {0, 0, -1}, {0, 0, -2}, 0, 0, 1},
        {"end 1 buried", {0, 0, -5}, {10, 0, 5}, -1, 1, {5, 0, 0}, {10, 0, 5}, r50, 0, r200 - r50},
        {"end 2 buried", {10, 0, 5}, {0, 0, -5}, -1, 2, {10, 0, 5}, {5, 0, 0}, 0, r50, r200 - r50},
        {"oblique, end 1 buried", {2, 4, -2}, {6, 0, 6}, -1, 1, {3, 3, 0}, {6, 0, 6}, std::sqrt(6.0f), 0,
         std::sqrt(96.0f) - std::sqrt(6.0f)},
    };
    for (const ClipCase& c : cases) {
        set_member(c.p1[0], c.p1[1], c.p1[2], c.p2[0], c.p2[1], c.p2[2]);
        // 99 is no valid result, so an expected 0 proves that the routine wrote the flag.
        LOAD_LOGICALS.SEABED_CONTACT = 99;
        LOAD_LOGICALS.SEABED_CLIPPED_END = 99;
        int ierr = 7;
        BINT84(ierr);
        // BINT84 leaves ierr as the caller had it in these cases, clipped or not.
        EXPECT_EQ(ierr, 7) << c.name;
        EXPECT_EQ(LOAD_LOGICALS.SEABED_CONTACT, c.contact) << c.name;
        EXPECT_EQ(LOAD_LOGICALS.SEABED_CLIPPED_END, c.clipped) << c.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(MEMBER_KINEMATICS.XP1(i + 1), c.xp1[i], 1e-5f) << c.name;
            EXPECT_NEAR(MEMBER_KINEMATICS.XP2(i + 1), c.xp2[i], 1e-5f) << c.name;
        }
        // The clipped end must lie at exactly zero height, without the rounding tolerance allowed
        // for the other coordinates.
        if (c.clipped == 1) {
            EXPECT_EQ(MEMBER_KINEMATICS.XP1(3), 0.0f) << c.name;
        }
        if (c.clipped == 2) {
            EXPECT_EQ(MEMBER_KINEMATICS.XP2(3), 0.0f) << c.name;
        }
        EXPECT_NEAR(MEMBER_STATE.DIST1, c.dist1, 1e-5f) << c.name;
        EXPECT_NEAR(MEMBER_STATE.DIST2, c.dist2, 1e-5f) << c.name;
        EXPECT_NEAR(MEMBER_STATE.EXPOSED_LENGTH, c.exposed, 1e-5f) << c.name;
    }
    EXPECT_TRUE(listing().empty());
}

TEST_F(SeabedClipTest, TraceLinesByLevel) {
    const std::vector<std::string> at8 = {
        "",
        " ENTERING SUBROUTINE BINT84",
        "    WITH COMMON INPUT PARAMETERS:",
        "    XP1:  0.000     0.000    -5.000     XP2:  10.00     0.000     5.000    ",
        "    WITH COMMON OUTPUT PARAMETERS:",
        "    XP1:  5.000     0.000     0.000     XP2:  10.00     0.000     5.000     DIST1= 7.071    "
        " DIST2= 0.000    ",
        "",
        " LEAVING SUBROUTINE BINT84",
    };
    for (int level : {5, 6, 7, 8}) {
        LISTING_CONTROL.PRINT_LEVEL = level;
        // BINT84 moves the end points in place, so the buried member has to be restored for each
        // level; otherwise the second pass would start from the end already cut to (5, 0, 0).
        set_member(0, 0, -5, 10, 0, 5);
        int ierr = 0;
        BINT84(ierr);
    }
    // Level 5 prints nothing, level 6 the entry and exit lines, level 7 adds the input end points,
    // and level 8 also the output, the whole of at8.
    std::vector<std::string> want = {"", " ENTERING SUBROUTINE BINT84", "", " LEAVING SUBROUTINE BINT84"};
    want.insert(want.end(), {at8[0], at8[1], at8[2], at8[3], at8[6], at8[7]});
    want.insert(want.end(), at8.begin(), at8.end());
    EXPECT_EQ(listing(), want);
}

// The current member has index 4 and external number 104, in occurrence 2 of type 3. The look-up
// state is reset along with the table because it keeps the last identifier between calls.
class MdbgLookupTest : public waves_test::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        MDBG_TABLE = MarineGrowthDebugBlock{};
        MDBG_LOOKUP_STATE = MdbgLookupStateBlock{};
        SEA_STEP_STATE.ISETYP = 3;
        SEA_STEP_STATE.ISEL = 2;
        MEMBER_STATE.IBELM = 4;
        SLOA84_WORK_ARRAYS.MEMBEX.allocate(5);
        for (int i = 1; i <= 5; ++i) SLOA84_WORK_ARRAYS.MEMBEX(i) = 100 + i;  // member 4 is 104
    }
    void TearDown() override { SLOA84_WORK_ARRAYS.MEMBEX.release(); }
    // Row: type, selection, sea state, step, first, last, mode, routine code.
    void add_row(std::initializer_list<int> values) {
        // Rows and columns count from 1, so COUNT is raised first and then serves as the index of
        // the new row.
        const int n = ++MDBG_TABLE.COUNT;
        int k = 1;
        for (int v : values) MDBG_TABLE.VALUES(n, k++) = v;
    }
    int lookup(int code) {
        // Starts at 0, which is neither of the two answers, 1 for selected and -1 for not
        // selected.
        int found = 0;
        MDBG_MEMBER_LOOKUP(code, found);
        return found;
    }
};

TEST_F(MdbgLookupTest, NoCardsFindsNothing) { EXPECT_EQ(lookup(20), -1); }

TEST_F(MdbgLookupTest, SelectionRules) {
    struct Case {
        const char* name;
        int row[8];
        int code;
        int found;
    };
    // A 0 for type or occurrence matches any. The mode picks what is compared with first..last: 1
    // takes the index 4, -1 the external number 104, so the range 104..104 matches under -1 and
    // fails under 1.
    const Case cases[] = {
        {"any type, any occurrence", {0, 0, 0, 0, 1, 10, 1, 20}, 20, 1},
        {"own type and occurrence", {3, 2, 0, 0, 4, 4, 1, 20}, 20, 1},
        {"another type", {2, 0, 0, 0, 1, 10, 1, 20}, 20, -1},
        {"another occurrence", {3, 1, 0, 0, 1, 10, 1, 20}, 20, -1},
        {"index outside the range", {0, 0, 0, 0, 5, 10, 1, 20}, 20, -1},
        {"external number by negative mode", {0, 0, 0, 0, 104, 104, -1, 20}, 20, 1},
        {"index does not match external range", {0, 0, 0, 0, 104, 104, 1, 20}, 20, -1},
        {"sea state and step not looked at", {0, 0, 77, 88, 1, 10, 1, 20}, 20, 1},
        {"another routine code", {0, 0, 0, 0, 1, 10, 1, 21}, 20, -1},
    };
    for (const Case& c : cases) {
        MDBG_TABLE = MarineGrowthDebugBlock{};
        add_row({c.row[0], c.row[1], c.row[2], c.row[3], c.row[4], c.row[5], c.row[6], c.row[7]});
        EXPECT_EQ(lookup(c.code), c.found) << c.name;
    }
}

TEST_F(MdbgLookupTest, ZeroModeKeepsThePreviousIdentifier) {
    add_row({0, 0, 0, 0, 4, 4, 0, 20});
    EXPECT_EQ(lookup(20), -1);  // identifier 0 before any look-up
    add_row({9, 0, 0, 0, 0, 0, -1, 20});  // sets the external number 104, but another type
    EXPECT_EQ(lookup(20), -1);
    // The identifier is set before the type is compared, so a row that does not match still leaves
    // 104 behind.
    EXPECT_EQ(MDBG_LOOKUP_STATE.IDENT, 104);
    // Replaces the table but not MDBG_LOOKUP_STATE, so the mode 0 row below meets the kept 104.
    MDBG_TABLE = MarineGrowthDebugBlock{};
    add_row({0, 0, 0, 0, 104, 104, 0, 20});
    EXPECT_EQ(lookup(20), 1);  // kept from the previous look-up
}

TEST_F(MdbgLookupTest, RowCountAndMemberIndexAreBounded) {
    add_row({0, 0, 0, 0, 1, 10, 1, 20});
    // Row 1 would select member 4, so the -1 comes from the count of 11 being rejected as a whole.
    MDBG_TABLE.COUNT = MAX_MDBG_ROWS + 1;
    EXPECT_EQ(lookup(20), -1);
    MDBG_TABLE.COUNT = 1;
    // Column 7 is the mode; -1 makes the look-up read MEMBEX, where index 6 lies beyond the 5
    // entries and is reported instead of read.
    MDBG_TABLE.VALUES(1, 7) = -1;
    MEMBER_STATE.IBELM = 6;
    EXPECT_EQ(lookup(20), -1);
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " *** ERROR: MDBG_TABLE exceeds its limit of 10, index 11");
    EXPECT_EQ(lines[1], " *** ERROR: MEMBEX exceeds its limit of 5, index 6");
}

}  // namespace
