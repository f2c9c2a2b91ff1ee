// Leg lines of an occurrence and the marine-growth code rule of the LEG card.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/geometry_cards.hpp"
#include "frame/listing_control.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "structure/bawmg_code_map.hpp"
#include "structure/legs.hpp"
#include "structure/load_pass_callees.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "listing_fixture.hpp"

namespace {

using namespace tuvel;

struct Node { int ext; float x, y, z; };
// The ends are 1-based rows of the node list, not external node numbers.
struct Beam { int n1, n2; };

std::vector<int> qif_calls;        // elements asked for their flexible ends
std::vector<int> qif_ibelm;        // IBELM while the query ran
// Status that the flexible-end query returns; SetUp puts it back to 0.
int qif_status = 0;

// Serves the flexible-end query from the node table, with no offset from the nodes. Both logs are
// filled before the status is given, so a failing query is recorded too.
void fake_beam_length(int ielno, float& length, Table2<float, 2, 3>& ends, int& ierr) {
    qif_calls.push_back(ielno);
    qif_ibelm.push_back(MEMBER_STATE.IBELM);
    const auto& w = SLOA84_WORK_ARRAYS;
    for (long j = 1; j <= 3; ++j) {
        ends(1, j) = w.XYZNOD(w.INOD1(ielno), j);
        ends(2, j) = w.XYZNOD(w.INOD2(ielno), j);
    }
    length = 1.0f;
    ierr = qif_status;
}

// The occurrence axes have x and z swapped against the global axes.
void fake_point_to_global(std::span<float> xyz) { std::swap(xyz[0], xyz[2]); }

class LegsTest : public structure_test::ListingFixture {
protected:
    // The state blocks are globals that outlive a test, so each is put back to its default before
    // any value is set. A test then calls model, card and MLEG84 in that order.
    void SetUp() override {
        ListingFixture::SetUp();
        RUN_CONTROL = RunControlBlock{};
        // With 1 the node coordinates decide the leg line; with 0 the flexible ends are asked for.
        RUN_CONTROL.OPTI(8) = 1;
        MEMBER_CARD_COUNTS = MemberCardCountsBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        // Type 1 and index 1 match the default arguments of card, so a card applies unless a test
        // says otherwise.
        SEA_STEP_STATE.ISETYP = 1;
        SEA_STEP_STATE.ISEL = 1;
        MEMBER_STATE = MemberStateBlock{};
        LEG_STATE = LegStateBlock{};
        LISTING_DEFAULTS();
        INIT_PAGE_CONTROL();
        LISTING_CONTROL.PRINT_LEVEL = 0;
        LOAD_PASS_CALLEES = LoadPassCallees{};
        LOAD_PASS_CALLEES.QIF_BEAM_LENGTH = fake_beam_length;
        LOAD_PASS_CALLEES.GEO_POINT_TO_GLOBAL = fake_point_to_global;
        qif_calls.clear();
        qif_ibelm.clear();
        qif_status = 0;
    }
    // The callee table is cleared so that no later test reaches the fakes of this one.
    void TearDown() override {
        LOAD_PASS_CALLEES = LoadPassCallees{};
        ListingFixture::TearDown();
    }

    // Fills the work arrays as MLEG84 expects to find them, with 1-based rows. External element
    // numbers run from 101. An empty node or beam list gives arrays of no rows.
    static void model(const std::vector<Node>& nodes, const std::vector<Beam>& beams) {
        auto& w = SLOA84_WORK_ARRAYS;
        const long nn = static_cast<long>(nodes.size()), nb = static_cast<long>(beams.size());
        MEMBER_STATE.NNOD = static_cast<int>(nn);
        MEMBER_STATE.NBELM = static_cast<int>(nb);
        w.NODEX.allocate(nn);
        w.XYZNOD.allocate(nn, 3);
        for (long j = 1; j <= nn; ++j) {
            const Node& n = nodes[static_cast<std::size_t>(j - 1)];
            w.NODEX(j) = n.ext;
            w.XYZNOD(j, 1) = n.x;
            w.XYZNOD(j, 2) = n.y;
            w.XYZNOD(j, 3) = n.z;
        }
        w.MEMBEX.allocate(nb);
        w.INOD1.allocate(nb);
        w.INOD2.allocate(nb);
        // Both factor arrays start at 1.0, so a member the leg line does not touch can be told
        // from one that took the card's values.
        w.CPERM.allocate(nb, 1, 1.0f);
        w.BAWMG_BUO.allocate(nb, 2, 1.0f);
        for (long i = 1; i <= nb; ++i) {
            w.MEMBEX(i) = static_cast<int>(100 + i);
            w.INOD1(i) = beams[static_cast<std::size_t>(i - 1)].n1;
            w.INOD2(i) = beams[static_cast<std::size_t>(i - 1)].n2;
        }
    }
    // Appends a LEG card at the next row and raises the card count. The bottom and top nodes are
    // given by external number. Setting the count to 0 first makes the next card reuse row 1.
    static void card(float bawmg, float cperm, int nodbot, int nodtop, int stype = 1, int index = 1) {
        const long k = ++MEMBER_CARD_COUNTS.LEG;
        auto& g = GEOMETRY_CARDS.LEG;
        g(k, 1) = bawmg;
        g(k, 2) = cperm;
        g(k, 3) = static_cast<float>(nodbot);
        g(k, 4) = static_cast<float>(nodtop);
        g(k, 5) = static_cast<float>(stype);
        g(k, 6) = static_cast<float>(index);
    }
    // A point at distance 10 from (x, 0, z) in the x-z plane, angle a (degrees) from the vertical.
    static Node toward(int ext, float x, float z, double deg) {
        // acos(-1) is pi, which turns the degrees into radians.
        const double a = deg * std::acos(-1.0) / 180.0;
        // From (0, 0, 10) at 60 degrees the point is about (8.66, 0, 15).
        return {ext, x + static_cast<float>(10.0 * std::sin(a)), 0.0f, z + static_cast<float>(10.0 * std::cos(a))};
    }
};

TEST_F(LegsTest, LegLineTakesTheCardFactorsAndBracesKeepOne) {
    // Leg nodes 1, 2, 3 at z 0, 10, 20; braces leave node 2 at 60 and 70 degrees.
    model({{1, 0, 0, 0}, {2, 0, 0, 10}, {3, 0, 0, 20}, toward(4, 0, 10, 60.0), toward(5, 0, 10, 70.0)},
          {{1, 2}, {2, 4}, {2, 5}, {2, 3}});
    // At node 2 the walk can choose between 60, 70 and 0 degrees. It takes the steepest member,
    // the fourth, and so reaches the top node 3.
    card(0.5f, 0.3f, 1, 3);
    // A non-zero start shows that a successful call leaves the status alone instead of clearing
    // it.
    int status = 7;
    MLEG84(status);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(LEG_STATE.NCPERM, 1);
    const auto& w = SLOA84_WORK_ARRAYS;
    const float cperm[] = {0.3f, 1.0f, 1.0f, 0.3f};
    const float growth[] = {0.5f, 1.0f, 1.0f, 0.5f};
    for (long i = 1; i <= 4; ++i) {
        EXPECT_EQ(w.CPERM(i), cperm[i - 1]) << i;
        EXPECT_EQ(w.BAWMG_BUO(i, 1), growth[i - 1]) << i;
        EXPECT_EQ(w.BAWMG_BUO(i, 2), growth[i - 1]) << i;
    }
    EXPECT_TRUE(qif_calls.empty());  // ends at the nodes
}

TEST_F(LegsTest, TracesAtLevelSevenShowTheFactors) {
    model({{1, 0, 0, 0}, {2, 0, 0, 10}, {3, 0, 0, 20}, toward(4, 0, 10, 60.0), toward(5, 0, 10, 70.0)},
          {{1, 2}, {2, 4}, {2, 5}, {2, 3}});
    card(0.5f, 0.3f, 1, 3);
    // SetUp turns printing off with level 0; the traces need it raised before the call.
    LISTING_CONTROL.PRINT_LEVEL = 7;
    int status = 0;
    MLEG84(status);
    // Reading the listing closes unit 6, so it comes after the last call that writes to it.
    const auto lines = listing();
    for (const std::string l : {" ENTERING SUBROUTINE MLEG84 ", "     WITH COMMON INPUT PARAMETERS: ",
                                "     ISETYP=    1 ISEL=    1 NBELM=    4", "    INTERNAL PARAMETERS MLEG84: ",
                                "    NCPERM =    1", "    CPERM( NBELM ): ", "      0.3  1.0  1.0  0.3",
                                "    BAWMG_BUO( NBELM ): ", "      0.5  1.0  1.0  0.5",
                                " LEAVING SUBROUTINE MLEG84 ", "     IERR =     0"})
        EXPECT_TRUE(has(lines, l)) << l;
}

// The limit is tried from both sides, 67.4 accepted and 67.6 refused with -4. A refused member
// keeps its factor of 1.0.
TEST_F(LegsTest, AngleLimitIsStrictAt67Point5Degrees) {
    struct Case { double deg; int status; };
    for (const Case c : {Case{67.4, 0}, Case{67.6, -4}, Case{0.0, 0}}) {
        // The model is built afresh for each angle, which puts the factor back to 1.0.
        model({{1, 0, 0, 0}, toward(2, 0, 0, c.deg)}, {{1, 2}});
        // Dropping the earlier card leaves one card in force per case.
        MEMBER_CARD_COUNTS.LEG = 0;
        card(1.0f, 0.5f, 1, 2);
        int status = 0;
        MLEG84(status);
        EXPECT_EQ(status, c.status) << c.deg;
        EXPECT_EQ(SLOA84_WORK_ARRAYS.CPERM(1), c.status == 0 ? 0.5f : 1.0f) << c.deg;
    }
}

TEST_F(LegsTest, EqualAnglesTakeTheFirstElement) {
    // Both members lean 20 degrees, to opposite sides. The top node is 2, so a walk that took the
    // second member would end at node 3 and miss it; status 0 shows that the first was taken.
    model({{1, 0, 0, 0}, toward(2, 0, 0, 20.0), toward(3, 0, 0, -20.0)}, {{1, 2}, {1, 3}});
    // Growth code 2 gives the two factors different values, 0 and 1, which shows that each goes to
    // its own column.
    card(2.0f, 0.4f, 1, 2);
    int status = 0;
    MLEG84(status);
    EXPECT_EQ(status, 0);
    const auto& w = SLOA84_WORK_ARRAYS;
    EXPECT_EQ(w.CPERM(1), 0.4f);
    EXPECT_EQ(w.BAWMG_BUO(1, 1), 0.0f);
    EXPECT_EQ(w.BAWMG_BUO(1, 2), 1.0f);
    EXPECT_EQ(w.CPERM(2), 1.0f);
}

TEST_F(LegsTest, FlexibleEndsInGlobalAxesDecideWithOpti8Zero) {
    // Horizontal in the occurrence's node table, vertical once the ends are put in global axes.
    model({{1, 0, 0, 0}, {2, 10, 0, 0}}, {{1, 2}});
    card(1.0f, 0.3f, 1, 2);
    int status = 0;
    MLEG84(status);
    EXPECT_EQ(status, -4);  // node coordinates: no upward member
    EXPECT_TRUE(qif_calls.empty());

    // The ends (0,0,0) and (10,0,0) become (0,0,0) and (0,0,10) once x and z are swapped, so the
    // member now stands upright.
    RUN_CONTROL.OPTI(8) = 0;
    // Any value other than 1 would do: the query must see the member's own number in IBELM, and
    // the caller's 9 must be back afterwards.
    MEMBER_STATE.IBELM = 9;
    status = 0;
    MLEG84(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SLOA84_WORK_ARRAYS.CPERM(1), 0.3f);
    EXPECT_EQ(qif_calls, std::vector<int>{1});
    EXPECT_EQ(qif_ibelm, std::vector<int>{1});
    EXPECT_EQ(MEMBER_STATE.IBELM, 9);
}

TEST_F(LegsTest, NoCardForTheOccurrenceChangesNothing) {
    model({{1, 0, 0, 0}, {2, 0, 0, 10}}, {{1, 2}});
    // One card has another type and the other has another index, so each misses the occurrence by
    // one field.
    card(0.5f, 0.3f, 1, 2, 2, 1);
    card(0.5f, 0.3f, 1, 2, 1, 2);
    // The 5 must come back unchanged, since with no matching card there is nothing to report.
    int status = 5;
    MLEG84(status);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(LEG_STATE.NCPERM, 0);
    EXPECT_EQ(SLOA84_WORK_ARRAYS.CPERM(1), 1.0f);
    EXPECT_EQ(SLOA84_WORK_ARRAYS.BAWMG_BUO(1, 1), 1.0f);
}

TEST_F(LegsTest, FailuresWriteTheirLinesAndKeepEarlierFactors) {
    // The fields opti8 and qif choose the source of the end coordinates and the status of the
    // query; qif matters only when opti8 is 0.
    struct Case {
        std::vector<Node> nodes;
        std::vector<Beam> beams;
        int nodbot, nodtop;
        int opti8, qif;
        int status;
        std::vector<std::string> lines;
    };
    const std::string missing = "     NODENUMBER(S) NODTOP AND/OR NODBOT DO NOT EXIST IN THIS SUPERELEMENT";
    const std::string no_line = "     NO LINE OF ELEMENTS IS FOUND THAT CONNECTS THE NODES SPECIFIED ON THE LEG CARD";
    // In order: a top node that is not in the model, a model with no nodes, a top below the
    // bottom, the same node for both ends, a failing end query (7305 becomes -5), and a beam whose
    // end node 9 is outside the three-node table.
    const std::vector<Case> cases{
        {{{1, 0, 0, 0}, {2, 0, 0, 10}}, {{1, 2}}, 1, 7, 1, 0, -1,
         {missing, "     NODBOT=    1 NODTOP=    7 STYPE=  1 INDEX=  1"}},
        {{}, {}, 1, 2, 1, 0, -1, {missing}},
        {{{1, 0, 0, 10}, {2, 0, 0, 0}}, {{1, 2}}, 1, 2, 1, 0, -2,
         {"     NODTOP IS SPECIFIED BELOW NODBOT",
          "     CPERM=0.30 NODBOT=    1 NODTOP=    2 STYPE=  1 INDEX=  1"}},
        {{{1, 0, 0, 0}, {2, 0, 0, 10}}, {{1, 2}}, 1, 1, 1, 0, -4,
         {no_line, "     STYPE=    1 INDEX=    1     NODBOT=    1 NODTOP=    1",
          "     SOLUTION IS TO SPECIFY A LEG CARD FOR EACH MEMBER OR FOR A SHORTER RANGE OF MEMBERS"}},
        {{{1, 0, 0, 0}, {2, 0, 0, 10}}, {{1, 2}}, 1, 2, 0, 7305, -5,
         {"     ERROR IN SETTING END COORDINATES OF FLEXIBLE PART OF MEMBER"}},
        {{{1, 0, 0, 0}, {2, 0, 0, 10}, {3, 0, 0, 20}}, {{1, 2}, {2, 9}}, 1, 3, 1, 0, -1,
         {" *** ERROR: XYZNOD exceeds its limit of 3, index 9"}},
    };
    for (const Case& c : cases) {
        // Reading the listing closed the unit in the previous pass. Opening it again replaces the
        // file, so a case sees only its own lines.
        open_listing();
        model(c.nodes, c.beams);
        MEMBER_CARD_COUNTS.LEG = 0;
        RUN_CONTROL.OPTI(8) = c.opti8;
        qif_status = c.qif;
        card(0.5f, 0.3f, c.nodbot, c.nodtop);
        int status = 0;
        MLEG84(status);
        EXPECT_EQ(status, c.status) << c.nodbot << " " << c.nodtop;
        const auto lines = listing();
        EXPECT_TRUE(has(lines, " *** ERROR RETURN FROM MLEG84"));
        char flag[40];
        // The flag is right-aligned in five columns, so -4 is written as three blanks and -4.
        std::snprintf(flag, sizeof flag, "     ERROR FLAG =%5d", c.status);
        EXPECT_TRUE(has(lines, flag)) << flag;
        for (const auto& l : c.lines) EXPECT_TRUE(has(lines, l)) << l;
    }
    // The line reached node 2 before the walk found no way on from it: member 1 keeps the factors.
    model({{1, 0, 0, 0}, {2, 0, 0, 10}, {3, 0, 0, 20}, {4, 50, 0, 10}}, {{1, 2}, {2, 4}});
    MEMBER_CARD_COUNTS.LEG = 0;
    RUN_CONTROL.OPTI(8) = 1;
    card(0.5f, 0.3f, 1, 3);
    int status = 0;
    MLEG84(status);
    EXPECT_EQ(status, -4);
    // Factors are written as the line advances and are not taken back when the walk fails later.
    EXPECT_EQ(SLOA84_WORK_ARRAYS.CPERM(1), 0.3f);
    EXPECT_EQ(SLOA84_WORK_ARRAYS.CPERM(2), 1.0f);
}

TEST(BawmgCodeMap, CodesGiveTheirFactors) {
    struct Case { float code, f1, f2; };
    // Five codes have factors of their own: 0, 0.5, 1, 2 and 3. Anything else, negative or between
    // two codes, gives -1 for both.
    for (const Case c : {Case{0.0f, 0, 0}, Case{0.5f, 0.5f, 0.5f}, Case{1.0f, 1, 1}, Case{2.0f, 0, 1},
                         Case{3.0f, 1, 0}, Case{4.0f, -1, -1}, Case{-0.1f, -1, -1}, Case{1.5f, -1, -1}}) {
        // The start value 9 is no expected factor, so an output left unset would fail the
        // comparison.
        float f1 = 9, f2 = 9;
        BAWMG_CODE_MAP(c.code, f1, f2);
        EXPECT_EQ(f1, c.f1) << c.code;
        EXPECT_EQ(f2, c.f2) << c.code;
    }
}

}  // namespace
