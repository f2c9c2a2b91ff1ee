/*
 * Drives CHYD84, which picks a member's drag and inertia coefficients and its two diameters,
 * through global card, member and sea-step blocks. A test fills those blocks with the fixture's
 * helpers, calls run(), and compares the copied result together with the source word, the source
 * code and the listing. Because the blocks outlive a call, steps within a test build on each
 * other, and a switch set earlier stays in force until it is changed. The cases cover source
 * priority, defaults, tables, shielding and failures.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../../waves/point_query_fixture.hpp"
#include "state/deck/coefficient_source_codes.hpp"
#include "frame/coefficient_tables.hpp"
#include "frame/geometry_cards.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/work_arrays.hpp"
#include "state/member/hydro_section_data.hpp"
#include "loads/integration/coefficient_selection.hpp"
#include "loads/integration/maccamy_fuchs.hpp"
#include "loads/integration/maximum_velocities.hpp"

using namespace tuvel;

namespace {

// Holds one call's outcome. c is ordered CD1, CD2, CD3, CM1, CM2, CM3; iscd and iscm are -1 when a
// source gave a drag or inertia value and 0 when the values are defaults.
struct Result {
    std::array<float, 6> c;
    int iscd, iscm;
    float diai, diad;
    int ierr;
};

// The helpers write card row 1 and set the matching member switch, so a test can combine sources
// by calling several of them before run().
class Chyd84Test : public waves_test::PointQueryTest {
protected:
    void SetUp() override {
        // The base set-up runs first, then the cards are cleared, and the member and step values
        // come last so that neither step can overwrite them. Segment 1 of 3 and step 1 of 2 keep a
        // plain run away from the last pass.
        PointQueryTest::SetUp();
        reset();
        MEMBER_STATE.DIA = 1.0f;
        SEA_STEP_STATE.ISEG = 1;
        SEA_STEP_STATE.NSEG = 3;
        SEA_STEP_STATE.ISTEP = 1;
        SEA_STEP_STATE.NSTEP = 2;
        SEA_STEP_STATE.ISEA = 1;
    }
    // The blocks are globals, so they are cleared here too and leave no cards behind for tests of
    // other fixtures.
    void TearDown() override { reset(); }
    // Restores cards, tables and source bookkeeping but not MEMBER_STATE: a test that calls this
    // midway must itself clear switches such as ISDIR.
    static void reset() {
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
        COEFFICIENT_TABLES = CoefficientTablesBlock{};
        HYDRO_SECTION_DATA = HydroSectionDataBlock{};
        COEFFICIENT_SOURCE_CODES = Table1<int, 6>{{1, 2, 3, 4, 5, 6}};
        GEOMETRY_CARDS.COND(1, 9) = GEOMETRY_CARDS.COND(1, 10) = 0.0f;
        CGWD_TABLES = CgwdTablesBlock{};
        COEFFICIENT_SOURCE_WORD = "";
        COEFFICIENT_SOURCE_CODE = 0;
        MISSING_COEFFICIENT_FLAG = 1;
    }
    static Result run(std::array<float, 3> xp = {0, 0, 20}, int ierr = 0) {
        Result r{};
        // ierr goes in and out, which lets a test pass a failing status on entry. The coefficients
        // are not arguments; they are read back from MEMBER_STATE after the call.
        CHYD84(xp, r.iscd, r.iscm, r.diai, r.diad, ierr);
        const MemberStateBlock& m = MEMBER_STATE;
        r.c = {m.CD1, m.CD2, m.CD3, m.CM1, m.CM2, m.CM3};
        r.ierr = ierr;
        return r;
    }
    // Priority order as the data check leaves it, lowest first.
    static void priority(std::array<int, 6> codes) {
        // The words stand in code order, 1 for FEM up to 6 for CDIR, so codes must lie in 1 to 6.
        // The code list and the word list are filled together to keep them in step.
        const char* words[] = {"FEM", "API", "COEF", "FUNC", "SPEC", "CDIR"};
        for (int i = 1; i <= 6; ++i) {
            COEFFICIENT_SOURCE_CODES(i) = codes[i - 1];
            HYDRODYNAMIC_CARDS.SET_KIND_LIST(i) = words[codes[i - 1] - 1];
        }
    }
    static void fem(std::array<float, 6> v501_506) {
        for (int c = 0; c < 6; ++c) {
            // A negative entry leaves its code absent. Entry 0, code 501, goes to slot 2, and
            // entry 5, code 506, to slot 7.
            if (v501_506[c] < 0) continue;
            HYDRO_SECTION_DATA.PRESENT(c + 2) = 1;
            HYDRO_SECTION_DATA.VALUE(c + 2) = v501_506[c];
        }
    }
    // A negative coefficient means not given, whereas 0 is a given value. A dia of 0 leaves the
    // member's own diameter, and table names the wave-direction table to use, 0 for none.
    static void spec(float dia, float cdn, float cdl, float cmn, float cml, float table = 0) {
        MEMBER_STATE.ISPEC = 1;
        auto& s = HYDRODYNAMIC_CARDS.SPEC;
        s(1, 6) = dia;
        s(1, 7) = cdn;
        s(1, 8) = cdl;
        s(1, 9) = cmn;
        s(1, 10) = cml;
        s(1, 11) = table;
    }
    static void cdir(std::array<float, 6> v) {
        MEMBER_STATE.ISDIR = 1;
        for (int c = 0; c < 6; ++c) HYDRODYNAMIC_CARDS.CDIR(1, 6 + c) = v[c];
    }
    static void band(float z1, float z2, float cdn, float cdl, float cmn) {
        auto& h = HYDRODYNAMIC_CARDS;
        h.NCOEF = 1;
        h.COEF(1, 1) = z1;
        h.COEF(1, 2) = z2;
        h.COEF(1, 3) = cdn;
        h.COEF(1, 4) = cdl;
        h.COEF(1, 5) = cmn;
    }
};

void expect_coefficients(const Result& r, std::array<float, 6> c) {
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(r.c[i], c[i]) << "coefficient " << i + 1;
}

}  // namespace

TEST_F(Chyd84Test, SourcesInPriorityOrder) {
    fem({1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    spec(0, 1.2f, -1, -1, -1);
    cdir({-1, -1, -1, 1.8f, -1, -1});
    // No CPRI: CDIR over SPEC over FEM.
    auto r = run();
    // Each coefficient is settled separately: CDIR gives just CM1, SPEC gives CD1 and CD3, and FEM
    // fills the remaining three. The word still names CDIR, the highest source that gave
    // something.
    expect_coefficients(r, {1.2f, 1.0f, 1.2f, 1.8f, 1.0f, 1.0f});
    EXPECT_EQ(COEFFICIENT_SOURCE_WORD, "CDIR");
    EXPECT_EQ(COEFFICIENT_SOURCE_CODE, 6);
    EXPECT_EQ(r.iscd, -1);
    EXPECT_EQ(r.iscm, -1);
    // CPRI "FEM" then "API": COEF, FUNC, SPEC, CDIR, FEM, API; FEM now overwrites the rest.
    priority({3, 4, 5, 6, 1, 2});
    r = run();
    expect_coefficients(r, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(COEFFICIENT_SOURCE_WORD, "FEM");
    EXPECT_EQ(COEFFICIENT_SOURCE_CODE, 1);

    // A blank (zero) CDL is a given 0.
    reset();
    // reset() leaves this switch at 1 from cdir(), and the emptied card would then count as a
    // source of given zeros.
    MEMBER_STATE.ISDIR = 0;
    spec(0, 1.2f, 0.0f, -1, -1);
    r = run();
    EXPECT_EQ(r.c[1], 0.0f);
    EXPECT_EQ(r.iscd, -1);
    EXPECT_EQ(r.iscm, 0);
    EXPECT_EQ(COEFFICIENT_SOURCE_WORD, "SPEC");
    // The code keeps its last value when no source applies; the word does not.
    MEMBER_STATE.ISPEC = 0;
    run();
    // 5 is left over from the SPEC run just before.
    EXPECT_EQ(COEFFICIENT_SOURCE_CODE, 5);
    EXPECT_EQ(COEFFICIENT_SOURCE_WORD, "");
}

TEST_F(Chyd84Test, DefaultsAndTheMissingFlag) {
    struct Case { int imass, iseg, istep; float cm2; int flag; };
    // The flag turns to -1 when defaults are used on the last segment of the last step, here 3 of
    // 3 and 2 of 2. IMASS 1 also raises the default CM2 from 0 to 2.0.
    const Case cases[] = {{0, 1, 1, 0.0f, 1}, {0, 3, 1, 0.0f, 1}, {0, 3, 2, 0.0f, -1}, {1, 3, 2, 2.0f, -1}};
    for (const Case& c : cases) {
        // Set back on each pass, since the call changes it in the third case.
        MISSING_COEFFICIENT_FLAG = 1;
        RUN_CONTROL.IMASS = c.imass;
        SEA_STEP_STATE.ISEG = c.iseg;
        SEA_STEP_STATE.ISTEP = c.istep;
        const auto r = run();
        expect_coefficients(r, {0.7f, 0.0f, 0.7f, 2.0f, c.cm2, 2.0f});
        EXPECT_EQ(r.iscd, 0);
        EXPECT_EQ(r.iscm, 0);
        EXPECT_EQ(MISSING_COEFFICIENT_FLAG, c.flag);
    }
    RUN_CONTROL.IMASS = 0;
    // Depth bands with FEM on top giving code 501 only: no defaults.
    band(0, 100, 0.9f, 0.3f, 1.7f);
    fem({0.05f, -1, -1, -1, -1, -1});
    priority({2, 3, 4, 5, 6, 1});
    SEA_STEP_STATE.ISEG = 3;
    SEA_STEP_STATE.ISTEP = 2;
    MISSING_COEFFICIENT_FLAG = 1;
    const auto r = run();
    // Code 501 replaces the band's 0.3 in CD2; the other values are the band's. With a table
    // present the flag stays 1 even on the last segment and step.
    expect_coefficients(r, {0.9f, 0.05f, 0.9f, 1.7f, 0.0f, 1.7f});
    EXPECT_EQ(MISSING_COEFFICIENT_FLAG, 1);
    EXPECT_EQ(COEFFICIENT_SOURCE_WORD, "FEM");
}

TEST_F(Chyd84Test, Diameters) {
    MEMBER_STATE.THMG = 0.1f;
    SEA_STEP_STATE.INERT = 1;
    auto r = run();
    // Marine growth counts on both sides: 1.0 + 2 * 0.1 = 1.2. The inertia diameter includes it
    // when INERT is 1 and is the bare 1.0 otherwise.
    EXPECT_FLOAT_EQ(r.diad, 1.2f);
    EXPECT_FLOAT_EQ(r.diai, 1.2f);
    SEA_STEP_STATE.INERT = 0;
    r = run();
    EXPECT_FLOAT_EQ(r.diai, 1.0f);
    // The negative coefficients leave the diameter as the card's sole input. It replaces
    // MEMBER_STATE.DIA itself, and the growth is added afterwards: 1.5 + 0.2 = 1.7.
    spec(1.5f, -1, -1, -1, -1);
    r = run();
    EXPECT_FLOAT_EQ(MEMBER_STATE.DIA, 1.5f);
    EXPECT_FLOAT_EQ(r.diad, 1.7f);
    EXPECT_FLOAT_EQ(r.diai, 1.5f);
}

TEST_F(Chyd84Test, WaveDirectionTables) {
    auto& t = CGWD_TABLES;
    // The storage is sized by hand because the reset block comes without it; rows, cols and
    // ALLOCATED must agree with the vector.
    t.TABLE1.v.assign(static_cast<std::size_t>(MAX_CGWD_CARDS) * 10, 0.0f);
    t.TABLE1.rows = MAX_CGWD_CARDS;
    t.TABLE1.cols = 10;
    t.ALLOCATED = true;
    auto set = [&](int i, std::array<float, 9> v) {
        // Storage runs by columns: row 2, column 8 lies at 1 + 7 * MAX_CGWD_CARDS.
        for (int j = 1; j <= 9; ++j) t.TABLE1.v[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * MAX_CGWD_CARDS] = v[j - 1];
    };
    set(1, {3, 0.5f, 0.1f, 0.5f, 1.5f, 0.0f, 1.5f, 45.0f, 2});
    set(2, {3, 0.6f, 0.2f, 0.6f, 1.6f, 0.0f, 1.6f, 45.0f, 0});
    HYDRODYNAMIC_CARDS.NCGWD = 2;
    // The last argument, 3, matches column 1 of both table rows. Column 8 is the heading and
    // column 9 the sea state, so row 1 serves sea state 2 and row 2, with 0 there, serves sea
    // state 1.
    spec(0, 1.1f, 0.05f, 1.9f, 0.0f, 3);
    for (int s = 1; s <= 3; ++s) SEA_STATE_LIST.COL.set_R4(s, 8, 45.0f);
    // A heading 0.001 away from the rows' 45 is enough to miss them, so sea state 3 falls back to
    // the SPEC value 1.1.
    SEA_STATE_LIST.COL.set_R4(3, 8, 45.001f);
    struct Case { int isea; float cd1; const char* word; };
    const Case cases[] = {{2, 0.5f, "CDIR"}, {1, 0.6f, "CDIR"}, {3, 1.1f, "SPEC"}};
    for (const Case& c : cases) {
        SEA_STEP_STATE.ISEA = c.isea;
        const auto r = run();
        EXPECT_FLOAT_EQ(r.c[0], c.cd1) << c.isea;
        EXPECT_EQ(COEFFICIENT_SOURCE_WORD, c.word);
        // The code remains that of SPEC, whose card led to the table, even while the word reads
        // CDIR.
        EXPECT_EQ(COEFFICIENT_SOURCE_CODE, 5);
    }
    // With added mass transferred the table is not read: the row's own values after 2.0.
    RUN_CONTROL.IMASS = 1;
    SEA_STEP_STATE.ISEA = 2;
    const auto r = run();
    expect_coefficients(r, {1.1f, 0.05f, 1.1f, 1.9f, 0.0f, 1.9f});
    // reset() does not touch the sea-state list, so the headings are put back here.
    for (int s = 1; s <= 3; ++s) SEA_STATE_LIST.COL.set_R4(s, 8, 0.0f);
}

TEST_F(Chyd84Test, AddedMassAndMacCamyFuchsInertia) {
    cdir({0.8f, 0.1f, 0.8f, 0.0f, 0.0f, 0.0f});
    RUN_CONTROL.IMASS = 1;
    RUN_CONTROL.OPTI(4) = 1;
    auto r = run();
    // The card's inertia values of 0 come out as 2.0, while its drag values stand.
    expect_coefficients(r, {0.8f, 0.1f, 0.8f, 2.0f, 2.0f, 2.0f});
    RUN_CONTROL.IMASS = 0;

    // A deterministic wave of length 20 on a member with the flag: C(k, DIAI).
    cdir({0.8f, 0.1f, 0.8f, 1.5f, 0.0f, 1.5f});
    MEMBER_STATE.DIA = 6.0f;
    MEMBER_STATE.MACCAMY_FUCHS_FLAG = -1;
    SEA_STEP_STATE.IW = 4;
    DETERMINISTIC_WAVE_TABLE.WAVE(4, 13) = 20.0f;
    r = run();
    const std::array<float, 1> k = {6.2831855f / 20.0f}, d = {6.0f};
    std::array<float, 1> c{};
    int st = 0;
    // The expected value uses k = 2 pi / 20 = 0.314 and diameter 6, so this checks which wave
    // number and diameter are passed on, not the formula itself.
    MACCAMY_FUCHS_CM(1, k, 1, d, c, 0, st);
    EXPECT_FLOAT_EQ(r.c[3], c[0]);
    EXPECT_FLOAT_EQ(r.c[5], c[0]);
    EXPECT_LT(c[0], 2.0f);
    // A calm sea has no wave length: the sources' values stay.
    DETERMINISTIC_WAVE_TABLE.WAVE(4, 13) = 0.0f;
    r = run();
    EXPECT_FLOAT_EQ(r.c[3], 1.5f);
    // A wave number formed from length 0 would be infinite, so the result must also be finite.
    EXPECT_TRUE(std::isfinite(r.c[5]));
    EXPECT_FLOAT_EQ(r.c[5], 1.5f);
}

TEST_F(Chyd84Test, ConductorShielding) {
    set_airy(1, 5.0, 9.0, 40.0);
    set_heading(0.0);
    // With unit coefficients the result is the shielding factor itself.
    cdir({1, 1, 1, 1, 1, 1});
    const std::array<float, 3> xp = {0, 0, 30};
    float um0 = 0;
    int st = 0;
    WUM084(xp, um0, st);
    // The motion amplitude is a = Um T / (2 pi). In the cases r is a / spacing and s is spacing /
    // diameter, so the loop inverts both to reach the wanted pair.
    const float a = um0 * MEMBER_STATE.T / 6.2831855f;
    MEMBER_STATE.ICOND = 1;
    struct Case { float r, s, beta_deg, factor; };
    const Case cases[] = {
        {1.5f, 2.0f, 0.0f, 0.75f},
        {0.4f, 2.0f, 0.0f, 1.0f},
        {1.5f, 4.5f, 0.0f, 1.0f},
        {3.0f, 2.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        const float spacing = a / c.r;
        MEMBER_STATE.DIA = spacing / c.s;
        GEOMETRY_CARDS.COND(1, 9) = spacing;
        GEOMETRY_CARDS.COND(1, 10) = spacing;
        LCP_COEFFICIENT_STATE.BETA = c.beta_deg;
        const auto r = run(xp);
        EXPECT_EQ(r.ierr, 0);
        for (float v : r.c) EXPECT_NEAR(v, c.factor, 2e-6f) << c.r << " " << c.s;
    }
    // Different factors along x and y: beta 0 takes f1 exactly, beta 90 degrees f2.
    MEMBER_STATE.DIA = (a / 1.5f) / 2.0f;
    GEOMETRY_CARDS.COND(1, 9) = a / 1.5f;    // f1 0.75
    GEOMETRY_CARDS.COND(1, 10) = a / 0.4f;   // r 0.4: f2 1
    LCP_COEFFICIENT_STATE.BETA = 0.0f;
    EXPECT_EQ(run(xp).c[0], 0.75f);
    LCP_COEFFICIENT_STATE.BETA = 1.5707964f;
    EXPECT_NEAR(run(xp).c[0], 1.0f, 1e-6f);
    LCP_COEFFICIENT_STATE.BETA = 0.7853982f;
    // The factors combine as an ellipse: 1 / sqrt(cos^2 / f1^2 + sin^2 / f2^2). At 45 degrees this
    // is 1 / sqrt(0.5 / 0.5625 + 0.5) = 0.8485.
    EXPECT_NEAR(run(xp).c[0], std::sqrt(1.0 / (1 - 0.5 * (0.5625 - 1) / 0.5625)), 1e-6);

    // A spacing below 1e-5 fails the call.
    GEOMETRY_CARDS.COND(1, 10) = 0.0f;
    const auto r = run(xp);
    EXPECT_EQ(r.ierr, -1);
    const auto lines = listing();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], " *** ERROR RETURN FROM CHYD84");
    EXPECT_EQ(lines[lines.size() - 1], "     ERROR FLAG =    -1");
}

TEST_F(Chyd84Test, FailuresAndBounds) {
    // A negative status on entry is reported with its own value.
    auto r = run({0, 0, 20}, -4);
    EXPECT_EQ(r.ierr, -4);
    // A depth table without a band at the point.
    band(0, 10, 0.9f, 0.3f, 1.7f);
    r = run({0, 0, 20});
    EXPECT_EQ(r.ierr, -1);
    // Clearing the band table leaves the card index as the sole cause of the next failure.
    HYDRODYNAMIC_CARDS.NCOEF = 0;
    // One past the limit, so the index must be refused before a card row is read with it.
    MEMBER_STATE.ISPEC = 20001;
    r = run({0, 0, 20});
    EXPECT_EQ(r.ierr, -1);
    MEMBER_STATE.ISPEC = 0;
    const auto lines = listing();
    const std::vector<std::string> first = {"", " *** ERROR RETURN FROM CHYD84", "     ERROR FLAG =    -4"};
    ASSERT_GE(lines.size(), 3u);
    // The listing collects all three failing runs: the first three lines belong to status -4, the
    // last four to the card index.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), first);
    EXPECT_EQ(lines[lines.size() - 4], " *** ERROR: SPEC exceeds its limit of 20000, index 20001");
    EXPECT_EQ(lines[lines.size() - 1], "     ERROR FLAG =    -1");
}

TEST_F(Chyd84Test, Traces) {
    LISTING_CONTROL.PRINT_LEVEL = 9;
    SEA_STEP_STATE.ISEG = 2;
    run({1, 2, 3});
    const std::vector<std::string> expected = {
        " ENTERING SUBROUTINE CHYD84",
        "    WITH INPUT PARAMETER:",
        "    XYZS:   0.10E+01  0.20E+01  0.30E+01",
        "    AND COMMON INPUT PARAMETER:",
        "    ISEG=   2",
        " LEAVING SUBROUTINE CHYD84",
        "    WITH OUTPUT PARAMETER:",
        "    IERR =     0",
        "    AND COMMON OUTPUT PARAMETRS:",
        "    DIA=  0.10E+01 CD:   0.700  0.000  0.700 CM:   2.000  0.000  2.000",
    };
    EXPECT_EQ(listing(), expected);
}

TEST_F(Chyd84Test, FunctionSourceTables) {
    auto& h = HYDRODYNAMIC_CARDS;
    // A diameter table of one card: drag at the drag diameter, inertia at the inertia diameter.
    h.NCDIA = 1;
    const float rows[2][3] = {{1.0f, 0.8f, 2.0f}, {2.0f, 0.6f, 1.6f}};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) h.CDIA(i, j) = rows[i - 1][j - 1];
    MEMBER_STATE.THMG = 0.25f;   // drag diameter 1.5, inertia diameter 1.0
    // The drag diameter is 1.0 + 2 * 0.25 = 1.5, midway between the rows, giving (0.8 + 0.6) / 2 =
    // 0.7. These results equal the defaults, so the word FUNC is what tells the table was used.
    auto r = run();
    EXPECT_FLOAT_EQ(r.c[0], 0.7f);
    EXPECT_FLOAT_EQ(r.c[3], 2.0f);
    EXPECT_EQ(COEFFICIENT_SOURCE_WORD, "FUNC");
    EXPECT_EQ(r.iscd, 0);           // table values are not marked given
    EXPECT_EQ(r.c[1], 0.0f);        // no defaults with a table present
    // With damping and added mass transferred the Reynolds tables give way to the fixed values.
    h.NCDIA = 0;
    // These tables announce a card but hold no curves, and the call must still succeed with the
    // fixed values.
    COEFFICIENT_TABLES.CDRG.NCARDS = COEFFICIENT_TABLES.CMAS.NCARDS = 1;
    SEA_STEP_STATE.IWTHE = 9;
    RUN_CONTROL.IMASS = 1;
    RUN_CONTROL.IMASS_SECOND = 1;
    r = run();
    EXPECT_EQ(r.ierr, 0);
    expect_coefficients(r, {0.7f, 0.0f, 0.7f, 2.0f, 2.0f, 2.0f});
    // Wave-direction rows beyond their table.
    h.NCGWD = MAX_CGWD_CARDS + 1;
    r = run();
    EXPECT_EQ(r.ierr, -1);
    EXPECT_EQ(listing()[listing().size() - 4], " *** ERROR: CDCM_GWD exceeds its limit of 720000, index 720001");
}
