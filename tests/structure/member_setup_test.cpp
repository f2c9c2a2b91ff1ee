// Member set-up of an occurrence: call orders, member cases, areas, ends, counts and failures, run
// through the load pass on an in-memory model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/depth_table.hpp"
#include "frame/sea_state_layout.hpp"
#include "structure/load_pass.hpp"
#include "structure/member_setup.hpp"
#include "load_pass_fake.hpp"

namespace {

using namespace tuvel;
using structure_test::FakeType;
using structure_test::line_type;
using structure_test::member_calls;
using structure_test::WORLD;

// The wrappers below append here, one entry per call in call order, so a test can tell a set-up's
// own code from the pass status. SetUp empties it, and a test that makes two passes must clear it
// itself to see only the second.
std::vector<int> setup_status;   // status each member set-up returned

// Calls the real set-up first and records afterwards, so the entry is the status that the pass
// receives; a call that ends the process leaves none.
void recorded_suld84(int& status) {
    SULD84(status);
    setup_status.push_back(status);
}
void recorded_suld84_time(int& status) {
    SULD84_TIME(status);
    setup_status.push_back(status);
}

// Runs whole load passes with the real member set-up, reached through two recording wrappers. The
// passes work on global blocks, so a test that loops over cases calls SetUp and TearDown itself
// for each case.
class MemberSetupTest : public structure_test::LoadPassFixture {
protected:
    void SetUp() override {
        LoadPassFixture::SetUp();
        setup_status.clear();
        // Installed after the base SetUp, so that these are the last values given to the two
        // slots. A test may still put its own lambda in place of the wrapper, and then has to
        // record the status itself.
        LOAD_PASS_CALLEES.SULD84 = recorded_suld84;
        LOAD_PASS_CALLEES.SULD84_TIME = recorded_suld84_time;
    }

    // One pass over the model; the pass status.
    static int pass() {
        int status = 0;
        SLOA84(status);
        return status;
    }
    // Names of the routines called for element ibelm, in call order and from both the added-mass
    // and the load run. For ibelm 1 the entry "MFLG84 1 0 0" gives "MFLG84".
    static std::vector<std::string> calls_of(int ibelm) {
        std::vector<std::string> out;
        // The blank on each side makes the number match whole: " 1 " does not match element 10 or
        // 11.
        const std::string tail = " " + std::to_string(ibelm) + " ";
        for (const auto& e : member_calls()) {
            // Each entry must hold a blank: without one, find gives npos and the compare below
            // throws.
            const auto name_end = e.find(' ');
            if (e.compare(name_end, tail.size(), tail) == 0) out.push_back(e.substr(0, name_end));
        }
        return out;
    }
};

using Calls = std::vector<std::string>;

// Checks the exact sequence of routines for one beam. IMASS 1 puts AMAS84 in the place of the load
// and buoyancy routines, and IOVLP -1 drops the member step. In load kind 3 off the grid path,
// MROT84 comes after the member step instead of before it.
TEST_F(MemberSetupTest, CallOrderPerLoadKindAndRun) {
    struct Case { int loadfs, grid, imass, ovlp; Calls calls; };
    const Case cases[] = {
        {1, 0, 0, 0, {"MFLG84", "GETCON", "MROT84", "MEMBER_STEP_STUB", "DETL84", "COBUOY_NEWMGRW"}},
        {1, 0, 1, 0, {"MFLG84", "GETCON", "MROT84", "MEMBER_STEP_STUB", "AMAS84"}},
        {1, 0, 0, -1, {"MFLG84", "GETCON", "MROT84", "DETL84", "COBUOY_NEWMGRW"}},
        {2, 0, 0, 0, {"MFLG84", "GETCON", "MROT84", "MEMBER_STEP_STUB", "FRQL84", "COBUOY"}},
        {2, 0, 1, 0, {"MFLG84", "GETCON", "MROT84", "MEMBER_STEP_STUB", "AMAS84"}},
        {3, -1, 0, 0, {"MFLG84", "GETCON", "MROT84", "MEMBER_STEP_STUB", "DETL84_grid", "COBUOY"}},
        {3, -1, 1, 0, {"MFLG84", "GETCON", "MROT84", "MEMBER_STEP_STUB", "AMAS84"}},
        {3, 0, 0, 0, {"MFLG84", "GETCON", "IMPACT_MEMBER_RADIUS", "MEMBER_STEP_STUB", "MROT84", "DETL84_FFT", "COBUOY"}},
        {3, 0, 1, 0, {"MFLG84", "GETCON", "IMPACT_MEMBER_RADIUS", "MEMBER_STEP_STUB", "MROT84", "AMAS84"}},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so in the first turn it runs twice in a row
        // and has to bear that. Each later turn follows the TearDown at the end of the loop.
        SetUp();
        structure({line_type(1, 1)});
        RUN_CONTROL.LOADFS = c.loadfs;
        LOAD_LOGICALS.GRID_SEA_PATH = c.grid;
        RUN_CONTROL.IMASS = c.imass;
        // Flags are keyed by the member number 101, while the recorded calls carry the element
        // number 1; three beams are members 101 to 103.
        WORLD.flags[101].IOVLP = c.ovlp;
        ASSERT_EQ(pass(), 0);
        // The second number of an entry tells the run: 1 for added mass, 0 for loads. With IMASS 1
        // a pass makes both runs, so only the entries ending in the chosen run's numbers are
        // compared.
        const std::string run = c.imass ? std::string(" 1 1 0") : std::string(" 1 0 0");
        Calls calls;
        for (const auto& e : member_calls())
            if (e.size() > run.size() && e.compare(e.size() - run.size(), run.size(), run) == 0)
                calls.push_back(e.substr(0, e.size() - run.size()));
        EXPECT_EQ(calls, c.calls) << c.loadfs << " " << c.grid << " " << c.imass << " " << c.ovlp;
        TearDown();
    }
    // The last turn ended with TearDown, and the framework runs one more after the body; this
    // SetUp gives it a state to take down. The other looping tests end the same way.
    SetUp();
}

TEST_F(MemberSetupTest, MudPlaneMemberGetsNoAddedMassExceptInTheTimeVariant) {
    for (int loadfs : {1, 2, 3}) {
        SetUp();
        structure({line_type(1, 1)});
        RUN_CONTROL.LOADFS = loadfs;
        RUN_CONTROL.IMASS = 1;
        WORLD.flags[101].MUD_PLANE_MEMBER = 1;
        ASSERT_EQ(pass(), 0);
        // Counts only the entry of element 1 in the added-mass run.
        const int amas = structure_test::LoadPassFixture::count_of(member_calls(), "AMAS84 1 1 0");
        EXPECT_EQ(amas, loadfs == 3 ? 1 : 0) << loadfs;
        TearDown();
    }
    SetUp();
}

const std::string NOTE_LOADS = "    MEMBER        NO     101  RECEIVES NO   LOADS               ";

// A member with NOLOAD set still passes through flags, constants and, in kinds 1 and 2, rotation,
// but reaches no load routine. Only kind 1 goes on to COBUOY_NEWMGRW.
TEST_F(MemberSetupTest, MemberWithoutLoads) {
    struct Case { int loadfs, imass; Calls calls; bool note; };
    // calls_of does not separate the runs, so the second row lists both: the four calls up to
    // AMAS84 come from the added-mass run, the other four from the load run.
    const Case cases[] = {
        {1, 0, {"MFLG84", "GETCON", "MROT84", "COBUOY_NEWMGRW"}, true},
        {1, 1, {"MFLG84", "GETCON", "MROT84", "AMAS84", "MFLG84", "GETCON", "MROT84", "COBUOY_NEWMGRW"}, false},
        {2, 0, {"MFLG84", "GETCON", "MROT84"}, true},
        {3, 0, {"MFLG84", "GETCON", "IMPACT_MEMBER_RADIUS"}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        structure({line_type(1, 1)});
        RUN_CONTROL.LOADFS = c.loadfs;
        RUN_CONTROL.IMASS = c.imass;
        WORLD.flags[101].NOLOAD = 1;
        // With IOVLP 0 a loaded member would get the member step, so its absence from the lists is
        // due to NOLOAD.
        WORLD.flags[101].IOVLP = 0;
        ASSERT_EQ(pass(), 0);
        EXPECT_EQ(calls_of(1), c.calls) << c.loadfs << " " << c.imass;
        // The member is not counted in LMEMB; the trace test at the end shows LMEMB 1 for a loaded
        // one.
        EXPECT_EQ(MEMBER_STATE.LMEMB, 0);
        const auto lines = listing();
        // A row with note false makes no claim about the listing; it does not say that the note is
        // absent.
        if (c.note) {
            EXPECT_TRUE(has(lines, NOTE_LOADS)) << c.loadfs;
        }
        TearDown();
    }
    SetUp();
}

TEST_F(MemberSetupTest, InactiveMemberGetsOnlyFlagsAndItsNote) {
    // The text follows the two switches: neither gives loads, imass alone added mass, idamp alone
    // damping, both the joint text. OPTI(13) = 1 suppresses the note of a pure load run, while 2
    // leaves that of the added-mass run in place.
    struct Case { int imass, idamp, opti13; std::string text; bool note; };
    const Case cases[] = {
        {0, 0, 0, "  LOADS               ", true},
        {1, 0, 2, "ADDED MASS            ", true},
        {0, 3, 0, "DAMPING               ", true},
        {1, 3, 0, "ADDED MASS AND DAMPING", true},
        {0, 0, 1, "  LOADS               ", false},
    };
    for (const Case& c : cases) {
        SetUp();
        structure({line_type(1, 1)});
        RUN_CONTROL.IMASS = c.imass;
        RUN_CONTROL.IMASS_SECOND = c.idamp;
        RUN_CONTROL.OPTI(13) = c.opti13;
        WORLD.flags[101].MEMBER_ACTIVE = 0;
        LOAD_PASS_CALLEES.SULD84 = [](int& status) {
            // The member set-up alone, as the added-mass run sees it.
            SULD84(status);
            setup_status.push_back(status);
        };
        ASSERT_EQ(pass(), 0);
        // GETCON is allowed beside MFLG84; a call to anything else fails the case.
        for (const auto& e : member_calls()) EXPECT_TRUE(e.rfind("MFLG84", 0) == 0 || e.rfind("GETCON", 0) == 0) << e;
        const auto lines = listing();
        // The text fills a field of 22 characters, the length of "ADDED MASS AND DAMPING"; shorter
        // texts are padded with blanks to that width.
        const std::string note = "    MEMBER        NO     101  RECEIVES NO " + c.text;
        if (c.imass == 0 && c.idamp == 0) {
            EXPECT_EQ(has(lines, note), c.note) << c.text;
        } else {
            // The added-mass run prints the run's own text.
            EXPECT_TRUE(has(lines, note)) << c.text;
        }
        TearDown();
    }
    SetUp();
}

// A general beam has no diameter of its own. With one on the SPEC card it is loaded as a tube of
// that diameter; without one it is skipped with a line in the listing.
TEST_F(MemberSetupTest, GeneralBeamWithAndWithoutDiameter) {
    const std::string line = "    BASIC ELEMENT NO     101  IS A GENERAL BEAM, NO NEW DIAMETER HAS BEEN SPECIFIED, "
                             "THEREFORE NO   LOADS                CALCULATED";
    struct Case { int loadfs; float spec; };
    for (const Case c : {Case{1, -1.0f}, Case{1, 0.5f}, Case{3, -1.0f}, Case{3, 0.5f}}) {
        SetUp();
        // Diameter, steel area and section type; the negative diameter marks a section that has
        // none.
        WORLD.sections[1] = {-999999.0f, 0.02f, "GBEAMG"};
        structure({line_type(1, 1)});
        RUN_CONTROL.LOADFS = c.loadfs;
        MEMBER_CARD_COUNTS.SPEC = 1;
        // ISPEC = 1 below selects row 1 of the cards, and column 6 is its diameter. A negative
        // value means not given, so -1 leaves the beam without one and 0.5 supplies it.
        HYDRODYNAMIC_CARDS.SPEC(1, 6) = c.spec;
        WORLD.flags[101].ISPEC = 1;
        ASSERT_EQ(pass(), 0);
        const bool given = c.spec >= 0.0f;
        const auto lines = listing();
        EXPECT_EQ(has(lines, line), !given) << c.loadfs << " " << c.spec;
        if (given) {
            ASSERT_EQ(WORLD.dia_seen.size(), 1u);
            EXPECT_EQ(WORLD.dia_seen[0], 0.5f);
            EXPECT_EQ(MEMBER_STATE.IFLOO, 1);
            ASSERT_EQ(WORLD.areas_seen.size(), 1u);
            EXPECT_NEAR(WORLD.areas_seen[0][0], 0.1963495f, 1e-7f);   // pi / 4 x 0.5^2
            // The card changes only the gross area; the flooded area is still the steel area of
            // the section.
            EXPECT_EQ(WORLD.areas_seen[0][1], 0.02f);
            if (c.loadfs == 1) {
                // These flags hold -1 for true and 0 for false, so a test against 1 would fail.
                EXPECT_EQ(LOAD_LOGICALS.GENERAL_BEAM_FLAG, -1);
                EXPECT_EQ(LOAD_LOGICALS.NEGATIVE_DIAMETER_FLAG, -1);
                EXPECT_EQ(LOAD_LOGICALS.FLOODED_FLAG, -1);
            }
        } else if (c.loadfs == 1) {
            EXPECT_EQ(calls_of(1), (Calls{"MFLG84", "GETCON"}));
        } else {
            EXPECT_EQ(calls_of(1), (Calls{"MFLG84", "GETCON", "IMPACT_MEMBER_RADIUS"}));
            EXPECT_EQ(MEMBER_STATE.NOLOAD, 1);
        }
        if (c.loadfs == 3) {
            ASSERT_EQ(WORLD.impact_seen.size(), 1u);
            // The impact routine is called before the beam is dropped, so it runs in both cases.
            // Without a card diameter it receives 999999, the magnitude of the section's -999999.
            EXPECT_EQ(WORLD.impact_seen[0], given ? 0.5f : 999999.0f);
        }
        TearDown();
    }
    SetUp();
}

// The SPEC diameter of a pipe reaches only the impact routine: with 0.8 on the card that routine
// sees 0.8 while the loads use 1.0. With -1 both use 1.0.
TEST_F(MemberSetupTest, ImpactDiameterOfAPipeTakesTheSpecDiameter) {
    for (float spec : {-1.0f, 0.8f}) {
        SetUp();
        structure({line_type(1, 1)});
        RUN_CONTROL.LOADFS = 3;
        MEMBER_CARD_COUNTS.SPEC = 1;
        HYDRODYNAMIC_CARDS.SPEC(1, 6) = spec;
        WORLD.flags[101].ISPEC = 1;
        ASSERT_EQ(pass(), 0);
        ASSERT_EQ(WORLD.impact_seen.size(), 1u);
        EXPECT_EQ(WORLD.impact_seen[0], spec >= 0.0f ? 0.8f : 1.0f);
        EXPECT_EQ(WORLD.dia_seen.at(0), 1.0f);   // the pipe keeps its own diameter
        TearDown();
    }
    SetUp();
}

TEST_F(MemberSetupTest, SectionFloodingFromTheModel) {
    struct Case { int present; float value; int ifloo_card, ifloo; };
    // The model's value counts as flooded at 0.5 and not at 0.4. A card flag of 1 holds even
    // against a model value of 0, and a value of 1 is ignored when the model is marked as having
    // none.
    for (const Case c : {Case{1, 0.5f, 0, 1}, Case{1, 0.4f, 0, 0}, Case{1, 0.0f, 1, 1}, Case{0, 1.0f, 0, 0}}) {
        SetUp();
        structure({line_type(1, 1)});
        WORLD.flooding_present = c.present;
        WORLD.flooding = c.value;
        WORLD.flags[101].IFLOO = c.ifloo_card;
        ASSERT_EQ(pass(), 0);
        EXPECT_EQ(MEMBER_STATE.IFLOO, c.ifloo) << c.value << " " << c.ifloo_card;
        EXPECT_EQ(LOAD_LOGICALS.FLOODED_FLAG, c.ifloo == 1 ? -1 : 0);
        TearDown();
    }
    SetUp();
}

TEST_F(MemberSetupTest, BuoyancyAreasFromSectionAndCard) {
    struct Case { int card; float non_flooded, flooded; float expect_non, expect_flooded; };
    // Gross area of the 1.2 diameter pipe, pi / 4 x 1.44 = 1.13097.
    const float gross = 0.7853982f * 1.2f * 1.2f;
    // Index 0 means no card, so the zeros in row 1 are not taken as areas. On a card each area
    // stands alone: a negative one keeps the section's value, the other replaces it.
    for (const Case c : {Case{0, 0, 0, gross, 0.1f}, Case{1, -1.0f, 0.3f, gross, 0.3f},
                         Case{1, 0.9f, -1.0f, 0.9f, 0.1f}}) {
        SetUp();
        WORLD.sections[1] = {1.2f, 0.1f, "GPIPE"};
        structure({line_type(1, 1)});
        MEMBER_CARD_COUNTS.BUOA = 1;
        HYDRODYNAMIC_CARDS.BUOA(1, 6) = c.non_flooded;
        HYDRODYNAMIC_CARDS.BUOA(1, 7) = c.flooded;
        WORLD.flags[101].BUOA_INDEX = c.card;
        ASSERT_EQ(pass(), 0);
        ASSERT_EQ(WORLD.areas_seen.size(), 1u);
        EXPECT_FLOAT_EQ(WORLD.areas_seen[0][0], c.expect_non);
        EXPECT_FLOAT_EQ(WORLD.areas_seen[0][1], c.expect_flooded);
        // The end caps of the time-simulation loads: the gross area is the non-flooded one, the
        // steel area the flooded one.
        EXPECT_FLOAT_EQ(WORLD.areas_seen[0][2], c.expect_non);
        EXPECT_FLOAT_EQ(WORLD.areas_seen[0][3], c.expect_flooded);
        TearDown();
    }
    SetUp();
}

TEST_F(MemberSetupTest, MemberEndsFromTheMudPlane) {
    // A non-zero OPTI(8) puts the member ends at the nodes without any query; 0 asks for the
    // eccentricities.
    for (int opti8 : {1, 0}) {
        SetUp();
        structure({line_type(1, 1)});
        GEOMETRY_CARDS.MUDP = 2.5f;
        RUN_CONTROL.OPTI(8) = opti8;
        WORLD.eccentricity = {0.5f, 0.0f, 1.0f};   // occurrence axes
        WORLD.to_global = {100.0f, 0.0f, 0.0f};
        ASSERT_EQ(pass(), 0);
        ASSERT_EQ(WORLD.ends_seen.size(), 1u);
        const auto& e = WORLD.ends_seen[0];
        const auto& n = WORLD.nodes_seen[0];
        // Elevations are taken from the mud plane: node heights 0 and 10 less 2.5 give -2.5 and
        // 7.5. The nodes keep x = 0, as the shift of the occurrence shows only in the ends.
        EXPECT_EQ(n, (std::array<float, 6>{0.0f, 0.0f, -2.5f, 0.0f, 0.0f, 7.5f}));
        if (opti8 != 0) {
            EXPECT_EQ(e, n);
            EXPECT_TRUE(WORLD.qif_calls.empty());
        } else {
            // End 1: x = 0 + 0.5 + 100 = 100.5 and z = -2.5 + 1 = -1.5. End 2 gets the same shift,
            // from 7.5 to 8.5.
            EXPECT_EQ(e, (std::array<float, 6>{100.5f, 0.0f, -1.5f, 100.5f, 0.0f, 8.5f}));
            EXPECT_EQ(WORLD.qif_calls, std::vector<int>{1});
        }
        EXPECT_EQ(MEMBER_KINEMATICS.XP1(3), e[2]);
        EXPECT_EQ(MEMBER_KINEMATICS.XP2(3), e[5]);
        TearDown();
    }
    SetUp();
}

TEST_F(MemberSetupTest, CountLineOfBeamsAndDistinctNodes) {
    FakeType shared = line_type(1, 2);   // two beams sharing node 2
    FakeType none;
    // An occurrence without beams: its one element is not counted, and neither are its two nodes,
    // so the line reads 0 and 0.
    none.setyp = 2;
    none.nodes = {{1, 0, 0, 0}, {2, 1, 0, 0}};
    none.elements = {{7, 24, 1, 2, 0}};
    FakeType loop = line_type(3, 3);     // a closed triangle of three beams: 3 nodes
    // The third beam ran from node 3 to node 4; ending it at node 1 leaves three distinct nodes
    // for the six beam ends.
    loop.elements[2].n2 = 1;
    structure({shared, none, loop});
    ASSERT_EQ(pass(), 0);
    const auto lines = listing();
    const std::string head = "     MAXIMUM VALID NO. OF BASIC ELEMENTS OR NODES:   NMEMB1=";
    EXPECT_TRUE(has(lines, head + "       2 NNOD1=       3"));
    EXPECT_TRUE(has(lines, head + "       0 NNOD1=       0"));
    EXPECT_TRUE(has(lines, head + "       3 NNOD1=       3"));
    // Three zeros after a name would be a call for element 0, which no beam has.
    for (const auto& e : member_calls()) EXPECT_EQ(e.find(" 0 0 0"), std::string::npos);
}

TEST_F(MemberSetupTest, DeterministicPassSetsNumberingGrowthAndMarks) {
    structure({line_type(1, 2), line_type(2, 2)});
    RUN_CONTROL.WRITE_LOADS = 1;
    CARD_COUNTS.MGRW = 1;
    IDPTH = 2;
    // With IDPTH 2, entry 2 supplies the mark, and each of the four members must see 12.
    LOAD_CASE_LAYOUT.DEPTH_SECOND_PASS(2) = 12;
    WORLD.status["COBUOY_NEWMGRW"] = 5;   // a positive status is no failure
    LOAD_PASS_CALLEES.SULD84 = [](int& status) {
        // The set-up must not hand back what it was given: the recorded status is the 5 of the
        // last routine, not this 9.
        status = 9;
        SULD84(status);
        setup_status.push_back(status);
    };
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(setup_status, (std::vector<int>{5, 5}));
    EXPECT_EQ(WORLD.marks_seen, (std::vector<long>{12, 12, 12, 12}));
    // The load routines find the member in the per-member arrays by its element number.
    for (const auto& [ibelm, index] : WORLD.index_seen) EXPECT_EQ(index, ibelm);
    EXPECT_EQ(WORLD.index_seen.size(), 4u);
    // The marks array has no rows left once the pass is over.
    EXPECT_EQ(DEPTH_RECORD_MARKS.MARK.rows, 0);
    // Position and member number run on through both occurrences, 2 + 2 = 4, while the element
    // number starts again at 1 in each.
    EXPECT_EQ(MEMBER_STATE.MEMBER_ELEMENT_POSITION, 4);
    EXPECT_EQ(MEMBER_STATE.STRUCTURE_MEMBER_NUMBER, 4);
    EXPECT_EQ(MEMBER_STATE.MEMBER_MGRW_POINTS, 6);
    EXPECT_EQ(LOAD_LOGICALS.GENERAL_BEAM_FLAG, 0);
    EXPECT_EQ(LOAD_LOGICALS.NEGATIVE_DIAMETER_FLAG, 0);

    // No MGRW card: no growth; no loads written: no marks.
    open_listing();
    CARD_COUNTS.MGRW = 0;
    RUN_CONTROL.WRITE_LOADS = 0;
    // The fake goes on appending, so the four marks of the first pass have to go before the second
    // is checked.
    WORLD.marks_seen.clear();
    ASSERT_EQ(pass(), 0);
    EXPECT_EQ(MEMBER_STATE.MEMBER_MGRW_POINTS, -1);
    EXPECT_EQ(WORLD.marks_seen, (std::vector<long>{0, 0, 0, 0}));
    IDPTH = 1;
    LOAD_CASE_LAYOUT.DEPTH_SECOND_PASS(2) = 0;
}

TEST_F(MemberSetupTest, DiameterAndAreaFailures) {
    // A pipe of diameter 0.
    WORLD.sections[1] = {0.0f, 0.0f, "GPIPE"};
    structure({line_type(1, 1)});
    // The pass answers -1 for either failure; only the set-up's own status tells a bad diameter
    // (-2) from bad areas (-3).
    EXPECT_EQ(pass(), -1);
    EXPECT_EQ(setup_status, std::vector<int>{-2});
    auto lines = listing();
    EXPECT_TRUE(has(lines, " *** ERROR RETURN FROM SULD84"));
    EXPECT_TRUE(has(lines, "     ERROR FLAG =    -2"));
    EXPECT_TRUE(has(lines, "     ZERO OR NEGATIVE DIAMETER VALUE, MEMBEX(IBELM)=   101 IBELM=   1 DIA= 0.000    "));

    // Flooded area above the non-flooded one.
    open_listing();
    setup_status.clear();
    // Gross area pi / 4 x 0.01 = 0.007854, below the steel area of 0.5. The section is changed in
    // place, and the second pass reads it without the model being built again.
    WORLD.sections[1] = {0.1f, 0.5f, "GPIPE"};
    EXPECT_EQ(pass(), -1);
    EXPECT_EQ(setup_status, std::vector<int>{-3});
    lines = listing();
    EXPECT_TRUE(has(lines, " THE NON-FLOODED BUOYANCY AREA 0.7854E-02 IS SMALLER THAN THE FLOODED BUOYANCY AREA "
                           "0.5000    "));
    EXPECT_TRUE(has(lines, " FOR THIS MEMBER:        1"));
    // The count line appears even though the set-up failed.
    EXPECT_TRUE(has(lines, "     MAXIMUM VALID NO. OF BASIC ELEMENTS OR NODES:   NMEMB1=       1 NNOD1=       2"));
}

// Each routine in turn fails at the second of three beams. The failure must stop the occurrence
// there, so that the third beam gets no call, and come out as -1 from both the set-up and the
// pass.
TEST_F(MemberSetupTest, FailingRoutinesEndTheOccurrence) {
    struct Case { const char* routine; int loadfs, grid; };
    const Case cases[] = {{"MFLG84", 1, 0}, {"GETCON", 1, 0}, {"MROT84", 1, 0}, {"MEMBER_STEP_STUB", 1, 0},
                          {"DETL84", 1, 0}, {"COBUOY_NEWMGRW", 1, 0}, {"FRQL84", 2, 0}, {"COBUOY", 2, 0},
                          {"DETL84_grid", 3, -1}, {"DETL84_FFT", 3, 0}, {"IMPACT_MEMBER_RADIUS", 3, 0},
                          {"MROT84", 3, 0}, {"COBUOY", 3, 0}};
    for (const Case& c : cases) {
        SetUp();
        structure({line_type(1, 3)});
        RUN_CONTROL.LOADFS = c.loadfs;
        LOAD_LOGICALS.GRID_SEA_PATH = c.grid;
        // With IOVLP 0 the member step is called, which its own row needs in order to fail.
        for (int m = 101; m <= 103; ++m) WORLD.flags[m].IOVLP = 0;
        // Negative, because a positive status does not stop the set-up; the -7 itself is not
        // passed on but becomes -1.
        WORLD.status[c.routine] = -7;
        WORLD.status_at[c.routine] = 2;
        EXPECT_EQ(pass(), -1) << c.routine;
        EXPECT_EQ(setup_status, std::vector<int>{-1}) << c.routine;
        EXPECT_TRUE(calls_of(3).empty()) << c.routine;
        const auto lines = listing();
        EXPECT_TRUE(has(lines, "     ERROR FLAG =    -1")) << c.routine;
        EXPECT_TRUE(has(lines, " *** ERROR RETURN FROM SLOA84")) << c.routine;
        TearDown();
    }
    SetUp();
}

TEST_F(MemberSetupTest, FlexibleEndQueryFailureFailsThePass) {
    for (int loadfs : {1, 3}) {
        SetUp();
        structure({line_type(1, 3)});
        // The beam ends are queried only when OPTI(8) is 0; otherwise the failing status would not
        // be met.
        RUN_CONTROL.OPTI(8) = 0;
        RUN_CONTROL.LOADFS = loadfs;
        // Here a positive status does count as a failure, unlike one from the routines called for
        // each member.
        WORLD.beam_length_status[2] = 7305;
        EXPECT_EQ(pass(), -1);
        EXPECT_EQ(setup_status, std::vector<int>{-1});
        EXPECT_TRUE(calls_of(3).empty());
        // The query comes before the first recorded routine of its beam, so beam 2 has no calls
        // either.
        EXPECT_TRUE(calls_of(2).empty());
        EXPECT_TRUE(has(listing(), " *** ERROR RETURN FROM SULD84"));
        TearDown();
    }
    SetUp();
}

TEST_F(MemberSetupTest, BoundsOfNodesCardsAndNumbering) {
    struct Case { const char* what; std::string line; };
    const Case cases[] = {
        {"node", " *** ERROR: XYZNOD exceeds its limit of 2, index 3"},
        {"spec", " *** ERROR: SPEC exceeds its limit of 0, index 1"},
        {"buoa", " *** ERROR: BUOA exceeds its limit of 0, index 4"},
        {"numbering", " *** ERROR: BEAM_ELEMENT_FLAGS exceeds its limit of 0, index 1"},
    };
    for (const Case& c : cases) {
        SetUp();
        const std::string w = c.what;
        FakeType t = line_type(1, 1);
        // The model has two nodes, so an end at node 3 lies one past the limit.
        if (w == "node") t.elements[0].n2 = 3;
        structure({t});
        if (w == "spec") WORLD.flags[101].ISPEC = 1;
        if (w == "buoa") WORLD.flags[101].BUOA_INDEX = 4;
        if (w == "numbering") {
            // Emptied after the model is built, so that the first beam already finds no room:
            // limit 0, index 1.
            BEAM_ELEMENT_FLAGS.clear();
            STRUCTURE_TOTALS = StructureTotalsBlock{};
        }
        EXPECT_EQ(pass(), -1) << w;
        EXPECT_EQ(setup_status, std::vector<int>{-1}) << w;
        EXPECT_TRUE(has(listing(), c.line)) << w;
        TearDown();
    }
    SetUp();
}

TEST_F(MemberSetupTest, AllocationFailuresFailTheOccurrence) {
    for (const char* array : {"NODE_LISTS", "DEPTH_RECORD_MARKS"}) {
        SetUp();
        structure({line_type(1, 2)});
        // The marks are used only when loads are written, so that array's failure needs this
        // switch.
        RUN_CONTROL.WRITE_LOADS = 1;
        LOAD_PASS_ALLOCATION_FAILS = array;
        EXPECT_EQ(pass(), -1) << array;
        EXPECT_EQ(setup_status, std::vector<int>{-1}) << array;
        // Both arrays are allocated before the first beam is handled; the count line therefore
        // shows 0 and 0 although the model has two beams.
        EXPECT_TRUE(member_calls().empty()) << array;
        const auto lines = listing();
        EXPECT_TRUE(has(lines, "      Array allocation error, stat=    5014")) << array;
        EXPECT_TRUE(has(lines, "     MAXIMUM VALID NO. OF BASIC ELEMENTS OR NODES:   NMEMB1=       0 NNOD1=       0"));
        TearDown();
    }
    SetUp();
}

TEST_F(MemberSetupTest, TracesAtLevelsFourToSix) {
    structure({line_type(1, 1)});
    LISTING_CONTROL.PRINT_LEVEL = 6;
    RUN_CONTROL.FIRST_PASS = 0;
    ASSERT_EQ(pass(), 0);
    const auto lines = listing();
    EXPECT_TRUE(has(lines, " ENTERING SUBROUTINE SULD84"));
    EXPECT_TRUE(has(lines, "    ISETYP=  1 ITYPE=  1 ISEL=  1 NBELM=       1 NMEMB=       1 ILFSAV=  0 LOADFS=  1"));
    EXPECT_TRUE(has(lines, " LEAVING SUBROUTINE SULD84"));
    EXPECT_TRUE(has(lines, "    LMEMB=   1 NWBUF=      0 IPEL=      0"));
}

// More beams or distinct nodes in one occurrence than the limit: the run ends with code 3.
TEST_F(MemberSetupTest, TooManyMembersEndTheRun) {
    structure({line_type(1, 3)});
    MEMBER_NODE_LIMIT = 3;   // the third beam brings the fourth node
    // The statement runs in a child process, so neither the exit nor the changes to the global
    // blocks reach this one.
    EXPECT_EXIT(
        {
            int status = 0;
            SLOA84(status);
        },
        ::testing::ExitedWithCode(3), "");
    // Three beams just meet the limit of 3; the four nodes break it. The line must be written out
    // before the exit, as the parent reads the listing afterwards.
    EXPECT_TRUE(has(listing(), "     MAXIMUM NO. OF BASIC ELEMENTS OR NODES EXCEEDED.  NMEMB1=       3 NNOD1=       4"));
}

}  // namespace
