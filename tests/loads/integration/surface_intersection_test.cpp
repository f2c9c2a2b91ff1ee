// Cutting a member at the water surface: classification of the ends, the straight cut on a flat
// surface, the bisection on a wave surface against a crossing solved here, the messages and traces.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../runtime/unit_capture.hpp"
#include "../../timesim/grid_lookup_fixture.hpp"
#include "../../waves/point_query_fixture.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "loads/integration/surface_intersection.hpp"
#include "platform/fortran_io.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

using namespace tuvel;
using waves_test::PI;

namespace {

using P3 = std::array<float, 3>;

// Puts down both the end coordinates and the lengths that go with them. DIST1 and DIST2 are the
// lengths cut off at ends 1 and 2 and start at zero; EXPOSED_LENGTH starts as the whole member. A
// cut changes these values, so call this again before another run, and write any earlier cut after
// it.
void set_member(const P3& a, const P3& b) {
    for (int k = 1; k <= 3; ++k) {
        MEMBER_KINEMATICS.XP1(k) = a[k - 1];
        MEMBER_KINEMATICS.XP2(k) = b[k - 1];
    }
    MEMBER_STATE.DIST1 = MEMBER_STATE.DIST2 = 0.0f;
    MEMBER_STATE.EXPOSED_LENGTH = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
}

P3 xp1() { return {MEMBER_KINEMATICS.XP1(1), MEMBER_KINEMATICS.XP1(2), MEMBER_KINEMATICS.XP1(3)}; }
P3 xp2() { return {MEMBER_KINEMATICS.XP2(1), MEMBER_KINEMATICS.XP2(2), MEMBER_KINEMATICS.XP2(3)}; }

// With start position 0, rfind can match only at the beginning of a line, so this is a prefix test
// whose bool result adds 1 or 0 to the count.
int count_starting(const std::vector<std::string>& lines, const std::string& head) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(head, 0) == 0;
    return n;
}

// The wave surface 50 + cos(2 pi x / 100): an Airy wave of amplitude 1 and length 100 in depth 50
// at time 0.
class Wint84Test : public waves_test::PointQueryTest {
protected:
    // set_airy fills wave row 1 first; the wave number, amplitude and length written after it
    // replace its values and give the round surface described above. IBELM 2 selects the member
    // number 1017 that the warning has to print. The end flags start at 7, which no test expects
    // back, so a 0 or -1 found later was written by WINT84.
    void SetUp() override {
        PointQueryTest::SetUp();
        SLOA84_WORK_ARRAYS = Sloa84WorkArraysBlock{};
        SLOA84_WORK_ARRAYS.MEMBEX.allocate(3);
        SLOA84_WORK_ARRAYS.MEMBEX(2) = 1017;
        MEMBER_STATE.IBELM = 2;
        MEMBER_END_WET(1) = MEMBER_END_WET(2) = 7;
        set_airy(1, 2.0, 8.0, 50.0);
        WAVE_THEORY_COEFFICIENTS.WAVENUMBER(1) = static_cast<float>(2 * PI / 100);
        WAVE_THEORY_COEFFICIENTS.AMPLITUDE(1) = 1.0f;
        DETERMINISTIC_WAVE_TABLE.WAVE(1, 13) = 100.0f;
        MEMBER_STATE.TIME = 0.0f;
    }
    // The crossing of the member with the surface, solved in double precision by Newton's method.
    static double true_crossing_x(const P3& a, const P3& b) {
        // Needs ends with different x, because the member is written as z over x. For (0,0,48) to
        // (10,0,53) the start is x = 5, where the surface is 50.951 and the member 50.5: f =
        // 0.451, df = -0.519, and the first step already gives 5.868. The 50 rounds are fixed,
        // without a stopping test.
        double x = 0.5 * (a[0] + b[0]);
        const double slope = (b[2] - a[2]) / double(b[0] - a[0]);
        for (int i = 0; i < 50; ++i) {
            const double f = 50 + std::cos(2 * PI * x / 100) - (a[2] + slope * (x - a[0]));
            const double df = -2 * PI / 100 * std::sin(2 * PI * x / 100) - slope;
            x -= f / df;
        }
        return x;
    }
};

TEST_F(Wint84Test, ClassifiesTheEndsAgainstTheSurfaceAboveThem) {
    // Still-water cut (MODE -1): the surface is the water depth 50 above both ends.
    struct Case {
        const char* name;
        P3 a, b;
        int notexp, imdry, wet1, wet2;
    } const cases[] = {
        {"both above", {0, 0, 51}, {5, 0, 55}, 1, 1, 0, 0},
        {"both below", {0, 0, 30}, {5, 0, 45}, 0, -1, -1, -1},
        {"end 1 at the surface, end 2 below: wet", {0, 0, 50}, {5, 0, 45}, 0, -1, -1, -1},
        {"end 1 at the surface, end 2 above: dry", {0, 0, 50}, {5, 0, 52}, 1, 1, 0, 0},
        {"both at the surface: dry", {0, 0, 50}, {5, 0, 50}, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_member(c.a, c.b);
        // Cleared for each case, so that the 1 or -1 checked below cannot be left over from the
        // case before.
        SEA_STEP_STATE.IMDRY = 0;
        int notexp = 9, ierr = 0;
        WINT84(-1, notexp, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(notexp, c.notexp);
        EXPECT_EQ(SEA_STEP_STATE.IMDRY, c.imdry);
        EXPECT_EQ(MEMBER_END_WET(1), c.wet1);
        EXPECT_EQ(MEMBER_END_WET(2), c.wet2);
        // A member wholly on one side of the surface is only classified: its ends and cut lengths
        // stay as they were set, even where an end lies exactly on the surface.
        EXPECT_EQ(xp1(), c.a);
        EXPECT_EQ(xp2(), c.b);
        EXPECT_EQ(MEMBER_STATE.DIST1, 0.0f);
        EXPECT_EQ(MEMBER_STATE.DIST2, 0.0f);
    }
}

TEST_F(Wint84Test, BisectionOnTheWaveSurfaceStopsAtTheEleventhStep) {
    const P3 a{0, 0, 48}, b{10, 0, 53};
    set_member(a, b);
    SEA_STEP_STATE.IMDRY = 0;
    // At this level WINT84 writes a line for each trial point, and the count at the end of the
    // test relies on them.
    LISTING_CONTROL.PRINT_LEVEL = 9;
    int notexp = 9, ierr = 0;
    WINT84(0, notexp, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(notexp, 0);
    EXPECT_EQ(SEA_STEP_STATE.IMDRY, 0);   // a crossing leaves the caller's value
    EXPECT_EQ(MEMBER_END_WET(1), -1);
    EXPECT_EQ(MEMBER_END_WET(2), 0);
    // Step 11 of the halving from end 1, exact in single precision.
    EXPECT_EQ(xp2(), (P3{5.8642578125f, 0.0f, 50.93212890625f}));
    EXPECT_EQ(xp1(), a);
    // Within the tolerance of the crossing solved here (x = 5.86570, z = 50.93285).
    const double x = true_crossing_x(a, b);
    EXPECT_NEAR(x, 5.86570, 1e-5);
    const double L = std::sqrt(125.0);
    // The stopping rule bounds the height difference by 1e-4 L. Member and surface close at about
    // 0.5 + 0.02 per unit of x here, so the error in x can be nearly twice that bound, hence 2e-4.
    EXPECT_LT(std::abs(MEMBER_KINEMATICS.XP2(1) - x), 2e-4 * L);
    // The part beyond the cut is (1 - 1201/2048) of 11.18034, which is 4.6239; the exposed length
    // is the remaining 6.55644.
    EXPECT_NEAR(MEMBER_STATE.DIST2, 4.623900, 2e-5);
    EXPECT_NEAR(MEMBER_STATE.EXPOSED_LENGTH, 6.556440, 2e-5);
    EXPECT_EQ(MEMBER_STATE.DIST1, 0.0f);
    EXPECT_EQ(count_starting(listing(), "    ITER="), 11);
}

TEST_F(Wint84Test, WetEndTwoMovesEndOneAndStartsAtTheMidpoint) {
    // The same line as in the previous test with its ends exchanged, so the crossing is unchanged
    // but now end 1 is the dry one that has to move.
    const P3 a{10, 0, 53}, b{0, 0, 48};
    set_member(a, b);
    LISTING_CONTROL.PRINT_LEVEL = 9;
    int notexp = 9, ierr = 0;
    WINT84(0, notexp, ierr);
    EXPECT_EQ(MEMBER_END_WET(1), 0);
    EXPECT_EQ(MEMBER_END_WET(2), -1);
    EXPECT_EQ(xp2(), b);
    const double x = true_crossing_x(b, a);
    const double L = std::sqrt(125.0);
    EXPECT_LT(std::abs(MEMBER_KINEMATICS.XP1(1) - x), 2e-4 * L);
    // Checks the stopping rule itself: the surface is evaluated again at the returned x and its
    // height compared with the returned z, relative to the full length L and not to the shortened
    // one.
    const float z = 50.0f + std::cos(2.0f * static_cast<float>(PI) * MEMBER_KINEMATICS.XP1(1) / 100.0f);
    EXPECT_LE(std::abs(z - MEMBER_KINEMATICS.XP1(3)) / L, 1.0e-4);
    EXPECT_NEAR(MEMBER_STATE.DIST1, std::hypot(10 - MEMBER_KINEMATICS.XP1(1), 53 - MEMBER_KINEMATICS.XP1(3)), 1e-4);
    EXPECT_NEAR(MEMBER_STATE.EXPOSED_LENGTH, L - MEMBER_STATE.DIST1, 1e-4);
    // The first trial point is the midpoint (5, 0, 50.5).
    bool found = false;
    // The trace shows where the halving began, which the final point alone would not. The
    // coordinates are looked for as text with four significant digits.
    for (const auto& l : listing())
        if (l.rfind("    ITER=  1", 0) == 0) {
            found = true;
            EXPECT_NE(l.find("5.000"), std::string::npos) << l;
            EXPECT_NE(l.find("50.50"), std::string::npos) << l;
        }
    EXPECT_TRUE(found);
}

TEST_F(Wint84Test, StillWaterModeCutsAtTheDepthWithoutASurfaceQuery) {
    // Any surface query would fail on this wave row: the cut must not ask for one.
    SEA_STEP_STATE.IW = 99;
    set_member({0, 0, 48}, {10, 0, 53});
    int notexp = 9, ierr = 0;
    WINT84(-1, notexp, ierr);
    EXPECT_EQ(ierr, 0);
    // The depth 50 lies 2 of the 5 units of rise above end 1, so the cut is at 2/5 of the member:
    // x = 4. The part cut off measures sqrt(36 + 9) and the part kept sqrt(16 + 4).
    EXPECT_EQ(xp2(), (P3{4, 0, 50}));
    EXPECT_NEAR(MEMBER_STATE.DIST2, std::sqrt(45.0), 1e-5);
    EXPECT_NEAR(MEMBER_STATE.EXPOSED_LENGTH, std::sqrt(20.0), 1e-5);
    EXPECT_TRUE(listing().empty());
}

TEST_F(Wint84Test, ZeroHeightCutsStraightAtTheSurfaceAboveEndOne) {
    MEMBER_STATE.H = 0.0f;
    // The amplitude is cleared together with H so that the surface above end 1 is at 50 and not at
    // the crest height of 51.
    WAVE_THEORY_COEFFICIENTS.AMPLITUDE(1) = 0.0f;
    set_member({0, 0, 48}, {10, 0, 53});
    int notexp = 9, ierr = 0;
    WINT84(0, notexp, ierr);
    EXPECT_EQ(ierr, 0);
    // Exact equality tells the straight cut from the halving: the fraction 0.4 is not a sum of a
    // few powers of 1/2, so a halving stopped by its tolerance would end beside x = 4.
    EXPECT_EQ(xp2(), (P3{4, 0, 50}));
}

TEST_F(Wint84Test, SeabedCutAtEndOneIsKeptBesideTheSurfaceCut) {
    // The driver's state after the sea-bed clipping of end 1 by a length of 2.
    set_member({0, 0, 48}, {10, 0, 53});
    const float L = std::sqrt(125.0f);
    // Written after set_member, which would reset both lengths. The end coordinates remain those
    // of the full member, so the surface cut is the same 4.6239 as without the sea-bed cut, and
    // the exposed length must lose both: 11.1803 - 2 - 4.6239 = 4.5564.
    MEMBER_STATE.DIST1 = 2.0f;
    MEMBER_STATE.EXPOSED_LENGTH = L - 2.0f;
    int notexp = 9, ierr = 0;
    WINT84(0, notexp, ierr);
    EXPECT_EQ(MEMBER_STATE.DIST1, 2.0f);
    EXPECT_NEAR(MEMBER_STATE.DIST2, 4.623900, 2e-5);
    EXPECT_NEAR(MEMBER_STATE.EXPOSED_LENGTH, L - 2.0f - MEMBER_STATE.DIST2, 1e-5);
}

TEST_F(Wint84Test, FailedSurfaceQueryLeavesTheEnds) {
    SEA_STEP_STATE.IW = 99;   // no such wave row
    const P3 a{0, 0, 48}, b{10, 0, 53};
    set_member(a, b);
    int notexp = 9, ierr = 0;
    WINT84(0, notexp, ierr);
    EXPECT_EQ(ierr, -1);
    // The failure has to be noticed before an end is moved, so that the caller gets its member
    // back unchanged.
    EXPECT_EQ(xp1(), a);
    EXPECT_EQ(xp2(), b);
    const std::string text = [&] {
        std::string s;
        // Joining the lines allows one search to cover consecutive lines of the message, and
        // leaves room for other output around it.
        for (const auto& l : listing()) s += l + "\n";
        return s;
    }();
    EXPECT_NE(text.find("\n *** ERROR RETURN FROM WINT84\n     ERROR FLAG =    -1\n"), std::string::npos) << text;
}

TEST_F(Wint84Test, NoConvergenceWarnsAndUsesTheLastPoint) {
    // A wave 1e-4 long: between two neighbouring single-precision abscissae the surface moves by
    // far more than the tolerance (1e-4 of the member length), so the halving cannot meet it.
    DETERMINISTIC_WAVE_TABLE.WAVE(1, 13) = 1.0e-4f;
    // The surface stays between 49 and 51 whatever its phase, so ends at 48.5 and 51.5 bracket it
    // for certain and the halving is entered.
    const P3 a{0, 0, 48.5f}, b{10, 0, 51.5f};
    set_member(a, b);
    int notexp = 9, ierr = 0;
    WINT84(0, notexp, ierr);
    // Running out of steps is only a warning here: the status stays 0, unlike in SURINT, which
    // returns -2.
    EXPECT_EQ(ierr, 0);
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], " *** WARNING FROM WINT84");
    EXPECT_EQ(lines[1], "     CONVERGENCE NOT ACHIEVED WHEN CALCULATING WAVE/MEMBER INTERSECTION");
    EXPECT_EQ(lines[2].substr(0, 26), "     MEMBER NO  1017 DIFF=");
    EXPECT_EQ(lines[3], "");
    // The last point is used: end 2 moved onto the member line, and the point printed is it.
    const float x = MEMBER_KINEMATICS.XP2(1);
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 10.0f);
    // The member rises 3 over 10, so z must follow 48.5 + 0.3 x at whatever x the halving stopped.
    EXPECT_NEAR(MEMBER_KINEMATICS.XP2(3), 48.5f + 0.3f * x, 1e-4);
    EXPECT_NEAR(MEMBER_STATE.DIST2 + MEMBER_STATE.EXPOSED_LENGTH, std::sqrt(109.0f), 1e-4);
    std::string p;
    // Three fields of width 10 make the 30 characters compared with the tail of the warning line.
    // The DIFF value before them is left unchecked.
    fio::write_internal(p, 30, "(3G10.4)", {fio::Item(MEMBER_KINEMATICS.XP2(1)), fio::Item(MEMBER_KINEMATICS.XP2(2)),
                                             fio::Item(MEMBER_KINEMATICS.XP2(3))});
    EXPECT_EQ(lines[2].substr(lines[2].size() - 30), p);
}

TEST_F(Wint84Test, TracesFollowThePrintLevel) {
    // Sections "# level <n>" of the golden file, each the lines of WINT84 at print level n.
    std::vector<std::pair<int, std::vector<std::string>>> sections;
    // Lines ahead of the first section header are dropped; after it, blank lines are kept, since
    // they belong to the expected trace.
    for (const auto& line :
         tuvel_test::read_lines(std::string(TUVEL_TEST_DATA_DIR) + "/loads/integration/data/wint84_traces.txt")) {
        if (line.rfind("# level ", 0) == 0)
            sections.emplace_back(std::stoi(line.substr(8)), std::vector<std::string>{});
        else if (!sections.empty())
            sections.back().second.push_back(line);
    }
    ASSERT_EQ(sections.size(), 4u);
    for (const auto& [level, expected] : sections) {
        SCOPED_TRACE(level);
        LISTING_CONTROL.PRINT_LEVEL = level;
        // Set again for each level because the run before has moved end 2.
        set_member({0, 0, 48}, {10, 0, 53});
        // The listing grows from run to run, so only the lines after this mark belong to the
        // present level.
        const std::size_t before = listing().size();
        int notexp = 9, ierr = 0;
        WINT84(0, notexp, ierr);
        const auto all = listing();
        // WSUR84 writes its own traces at these levels (an empty line, then its block); keep the
        // lines of WINT84.
        std::vector<std::string> got;
        bool in_wsur = false;
        for (std::size_t i = before; i < all.size(); ++i) {
            const std::string& l = all[i];
            if (l == " ENTERING SUBROUTINE WSUR84") {
                in_wsur = true;
                // The blank line that opens the WSUR84 block was already taken as one of WINT84,
                // because it is recognised only when the header follows; it is removed here.
                if (!got.empty() && got.back().empty()) got.pop_back();
            }
            // The flag is tested before the leaving line clears it, so that line is left out
            // together with the block.
            if (!in_wsur) got.push_back(l);
            if (l == " LEAVING SUBROUTINE WSUR84") in_wsur = false;
        }
        EXPECT_EQ(got, expected);
        // Prints the filtered lines when the environment variable is set, in the form in which the
        // golden file holds them.
        if (std::getenv("DUMP_TRACES")) for (const auto& l : got) std::printf("%s\n", l.c_str());
    }
}

// SURINT on the grid sea whose surface is 20 + x - 0.25 y + 0.75 t.
class SurintTest : public grid_test::GridLookupTest {
protected:
    // Identity rotations make member and global axes coincide. HS 3 makes SURINT search for the
    // crossing; a test sets it to 0 to get the straight cut. The flag values 5 and 7 are markers
    // for untouched_flags, and are written after their blocks have been reset.
    void SetUp() override {
        GridLookupTest::SetUp();
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_STATE.ROT2 = {{1.0f, 0.0f, 0.0f, 1.0f}};
        for (int i = 1; i <= 3; ++i) MEMBER_STATE.ROTM(i, i) = 1.0f;
        MEMBER_KINEMATICS = MemberKinematicsBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        SEA_STEP_STATE.ISEG = 2;
        SEA_STEP_STATE.IMDRY = 5;
        MEMBER_END_WET(1) = MEMBER_END_WET(2) = 7;
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        IRREGULAR_SEA_DATA.SPECTRUM(1).HS = 3.0f;
        SLOA84_WORK_ARRAYS = Sloa84WorkArraysBlock{};
        SLOA84_WORK_ARRAYS.MEMBEX.allocate(1);
        SLOA84_WORK_ARRAYS.MEMBEX(1) = 44;
        MEMBER_STATE.IBELM = 1;
    }
    // SURINT differs from WINT84 here: whatever the outcome, it leaves the dry flag and the end
    // flags alone.
    void untouched_flags() {
        EXPECT_EQ(SEA_STEP_STATE.IMDRY, 5);
        EXPECT_EQ(MEMBER_END_WET(1), 7);
        EXPECT_EQ(MEMBER_END_WET(2), 7);
    }
};

TEST_F(SurintTest, BisectionFindsTheCrossingOfThePlaneSurface) {
    // z = 15 + 10 (x - 0.5) meets 19.75 + x at x = 13/12.
    set_member({0.5f, 1.0f, 15.0f}, {1.5f, 1.0f, 25.0f});
    int notexp = 9, ierr = 0;
    SURINT(notexp, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(notexp, 0);
    const float L = std::sqrt(101.0f);
    EXPECT_NEAR(MEMBER_KINEMATICS.XP2(1), 13.0 / 12.0, 2e-4 * L);
    // The sharper check of the two: the member closes on the surface at 9 per unit of x, so a
    // height error within 1e-4 L means an x error near 1.1e-5 L.
    EXPECT_LE(std::abs(19.75f + MEMBER_KINEMATICS.XP2(1) - MEMBER_KINEMATICS.XP2(3)) / L, 1.0e-4f);
    EXPECT_NEAR(MEMBER_STATE.EXPOSED_LENGTH + MEMBER_STATE.DIST2, L, 1e-5 * L);
    untouched_flags();
}

TEST_F(SurintTest, StraightCutWithoutSignificantHeightAndTheDryAndWetCases) {
    IRREGULAR_SEA_DATA.SPECTRUM(1).HS = 0.0f;
    set_member({0.5f, 1.0f, 15.0f}, {1.5f, 1.0f, 25.0f});
    int notexp = 9, ierr = 0;
    SURINT(notexp, ierr);
    // The surface above end 1 is 20 + 0.5 - 0.25 = 20.25, which lies (20.25 - 15) / 10 = 0.525
    // along the member, so x = 1.025. The true crossing with the sloping plane would be at 1.0833.
    EXPECT_NEAR(MEMBER_KINEMATICS.XP2(1), 1.025f, 1e-6);
    EXPECT_EQ(MEMBER_KINEMATICS.XP2(3), 20.25f);
    untouched_flags();

    set_member({0.5f, 1.0f, 25.0f}, {1.5f, 1.0f, 26.0f});
    SURINT(notexp, ierr);
    EXPECT_EQ(notexp, 1);
    // notexp still holds the 1 of the dry case, so the 0 expected next proves that the wet case
    // writes it.
    set_member({0.5f, 1.0f, 5.0f}, {1.5f, 1.0f, 6.0f});
    SURINT(notexp, ierr);
    EXPECT_EQ(notexp, 0);
    EXPECT_EQ(xp2(), (P3{1.5f, 1.0f, 6.0f}));
    EXPECT_EQ(ierr, 0);
    untouched_flags();
}

TEST_F(SurintTest, NoConvergenceFailsAndChangesNothing) {
    // A surface rising 1e6 per length unit: between two neighbouring single-precision abscissae it
    // moves by far more than the tolerance.
    const GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
    // Rebuilds the grid record with the channel running fastest, then the cell corner, the level
    // and the cell. Channel 0 at points 1 to 9 gets the steep surface, the rest zero.
    std::vector<float> words;
    for (int c = 1; c <= ncel; ++c)
        for (int s = 1; s <= grid_test::MPOINT + 1; ++s)
            for (int k = 1; k <= 8; ++k) {
                const int p = g.CELLS(8L * (c - 1) + k);
                for (int ch = 0; ch < 7; ++ch) words.push_back(ch == 0 && p <= 9 ? 1.0e6f * (g.POINTX(p) - 1.0f) : 0.0f);
            }
    int ipt = area;
    MAWT02(5, ipt, static_cast<int>(words.size()), words);
    // The surface passes from far below the member at x = 0.9 to far above it at 1.1, so end 2 is
    // the wet one. Near x = 1 neighbouring floats are about 1.2e-7 apart, which moves the surface
    // by 0.12, against a tolerance of about 1e-4.
    const P3 a{0.9f, 1.0f, 20.0f}, b{1.1f, 1.0f, 21.0f};
    set_member(a, b);
    int notexp = 9, ierr = 0;
    SURINT(notexp, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(xp1(), a);
    EXPECT_EQ(xp2(), b);
    EXPECT_EQ(MEMBER_STATE.DIST1, 0.0f);
    EXPECT_EQ(MEMBER_STATE.DIST2, 0.0f);
    EXPECT_NEAR(MEMBER_STATE.EXPOSED_LENGTH, std::hypot(0.2f, 1.0f), 1e-6);
    const std::string text = take_iw();
    // Matched letter for letter up to DIFF=, whose number is left open.
    EXPECT_NE(text.find("\n *** ERROR RETURN FROM SURINT\n     ERROR FLAG =    -2\n     CONVERGENCE NOT ACHIVED, MEMBER NO    44\n     DIFF="),
              std::string::npos)
        << text;
    untouched_flags();
}

TEST_F(SurintTest, SurfaceOutsideTheGridFails) {
    const P3 a{5.0f, 1.0f, 15.0f}, b{6.0f, 1.0f, 25.0f};
    set_member(a, b);
    int notexp = 9, ierr = 0;
    SURINT(notexp, ierr);
    // A surface look-up that fails gives -1, which keeps it apart from the -2 of a search without
    // convergence.
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(xp1(), a);
    const std::string text = take_iw();
    EXPECT_NE(text.find("\n *** ERROR RETURN FROM SURINT\n     ERROR FLAG =    -1\n"), std::string::npos) << text;
}

}  // namespace
