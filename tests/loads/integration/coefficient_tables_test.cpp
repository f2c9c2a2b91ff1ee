/*
 * Checks the look-ups that turn depth, diameter, roughness and flow into drag and inertia
 * coefficients. The tests fill the global card and curve tables, call a routine, and read the
 * coefficients from MEMBER_STATE and the flow numbers from SURFACE_CROSSING. The interpolation
 * function is also tested directly on local tables. Failures are recognised by a status of -1 and
 * by the lines written to the listing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../../waves/point_query_fixture.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "loads/drivers/surface_crossing.hpp"
#include "loads/integration/coefficient_tables.hpp"

using namespace tuvel;

namespace {

// Starts each test with empty tables, so the helpers can count bands and curves up from 0.
class CoefficientTablesTest : public waves_test::PointQueryTest {
protected:
    void SetUp() override {
        PointQueryTest::SetUp();
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
        COEFFICIENT_TABLES = CoefficientTablesBlock{};
        SURFACE_CROSSING = SurfaceCrossingBlock{};
    }
    void TearDown() override {
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
        COEFFICIENT_TABLES = CoefficientTablesBlock{};
    }
    static void band(int k, float z1, float z2, float cdn, float cdl, float cmn) {
        auto& h = HYDRODYNAMIC_CARDS;
        // The count follows the highest band written, so bands may be filled in any order.
        h.NCOEF = std::max(h.NCOEF, k);
        h.COEF(k, 1) = z1;
        h.COEF(k, 2) = z2;
        h.COEF(k, 3) = cdn;
        h.COEF(k, 4) = cdl;
        h.COEF(k, 5) = cmn;
    }
    // A curve of roughness r with points (x, c).
    static void curve(CoefficientTable& t, int kind, float r, std::initializer_list<std::pair<float, float>> pts) {
        t.TYPE = kind;
        // Each call appends a curve. Its row holds the roughness in column 1 and then pairs, so
        // two points fill columns 2 to 5; NTAB keeps the number of points.
        const int c = ++t.NNTAB;
        t.TAB(c, 1) = r;
        int p = 0;
        for (const auto& [x, v] : pts) {
            ++p;
            t.TAB(c, 2 * p) = x;
            t.TAB(c, 2 * p + 1) = v;
        }
        t.NTAB(c) = p;
    }
};

}  // namespace

TEST_F(CoefficientTablesTest, DepthBands) {
    band(1, 0, 50, 0.7f, 0.1f, 2.0f);
    band(2, 50, 100, 0.9f, 0.2f, 1.8f);
    // A stale value that the look-up must clear to 0, as a band carries no CM2.
    MEMBER_STATE.CM2 = 5.0f;
    struct Case { float z; float cdn; };
    // The shared edge 50 belongs to the first band. Points 0.0005 outside the lowest and highest
    // edges are still accepted.
    const Case cases[] = {{25, 0.7f}, {50, 0.7f}, {-0.0005f, 0.7f}, {75, 0.9f}, {100.0005f, 0.9f}};
    for (const Case& c : cases) {
        int ierr = 0;
        HDPT84(std::array<float, 3>{0, 0, c.z}, 1.0f, 1.0f, ierr);
        EXPECT_EQ(ierr, 0) << c.z;
        EXPECT_EQ(MEMBER_STATE.CD1, c.cdn) << c.z;
        EXPECT_EQ(MEMBER_STATE.CD3, c.cdn);
        EXPECT_EQ(MEMBER_STATE.CM2, 0.0f);
    }
    // These hold the second band's values because the last case, 100.0005, was looked up there.
    EXPECT_EQ(MEMBER_STATE.CD2, 0.2f);
    EXPECT_EQ(MEMBER_STATE.CM1, 1.8f);
    EXPECT_TRUE(listing().empty());

    int ierr = 0;
    HDPT84(std::array<float, 3>{0, 0, 110}, 1.0f, 1.0f, ierr);
    EXPECT_EQ(ierr, -1);
    const std::vector<std::string> expected = {
        "",
        " *** ERROR RETURN FROM HDPT84",
        "     ERROR FLAG =    -1",
        "",
        "     NO HYDRODYAMIC COEEFICIENTS DEFINED AT THIS ELEVATION,  Z =    110.0    ",
        "",
        "     THE HYDRODYNAMIC COEFFICIENTS MUST BE DEFINED IN THE RANGE:",
        "     *  FROM (OR BELOW) THE MUDPLANE LEVEL ",
        "     *  TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION",
        "",
    };
    EXPECT_EQ(listing(), expected);
}

TEST_F(CoefficientTablesTest, DiameterTables) {
    auto& h = HYDRODYNAMIC_CARDS;
    // Two cards: points (0.5, 0.8, 2.0), (1.0, 0.7, 1.8), (2.0, 0.6, 1.6) and a card with one point.
    h.NCDIA = 2;
    const float rows[4][3] = {{0.5f, 0.8f, 2.0f}, {1.0f, 0.7f, 1.8f}, {2.0f, 0.6f, 1.6f}, {0, 0, 0}};
    // A card covers two rows, so card 2 is rows 3 and 4. The zero diameter in row 4 marks an
    // unused point, which leaves three.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j) h.CDIA(i, j) = rows[i - 1][j - 1];
    struct Case { float ddrg, dinr, cd, cm; };
    const Case cases[] = {
        {0.75f, 1.5f, 0.75f, 1.7f},   // drag at DDRG, inertia at DINR
        {0.1f, 5.0f, 0.8f, 1.6f},     // end values outside
        {2.0f, 0.5f, 0.6f, 2.0f},
    };
    for (const Case& c : cases) {
        int ierr = 0;
        // Both look-ups are linear: drag at 0.75 is (0.8 + 0.7) / 2 = 0.75, and inertia at 1.5 is
        // (1.8 + 1.6) / 2 = 1.7.
        HDIA84(std::array<float, 3>{0, 0, 0}, c.ddrg, c.dinr, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_FLOAT_EQ(MEMBER_STATE.CD1, c.cd);
        EXPECT_FLOAT_EQ(MEMBER_STATE.CD3, c.cd);
        EXPECT_FLOAT_EQ(MEMBER_STATE.CM1, c.cm);
        EXPECT_FLOAT_EQ(MEMBER_STATE.CM3, c.cm);
    }
    // A single card with one point.
    h.NCDIA = 1;
    // Columns 2 and 3 of row 1 still hold 0.8 and 2.0. Zeroing the second diameter leaves a single
    // point, whose values hold on both sides of it.
    h.CDIA(1, 1) = 1.0f;
    h.CDIA(2, 1) = 0.0f;
    for (float d : {0.5f, 3.0f}) {
        int ierr = 0;
        HDIA84(std::array<float, 3>{0, 0, 0}, d, d, ierr);
        EXPECT_FLOAT_EQ(MEMBER_STATE.CD1, 0.8f);
        EXPECT_FLOAT_EQ(MEMBER_STATE.CM1, 2.0f);
    }

    // CDFN: rough columns 2-5, smooth 6-9.
    h.NCDFN = 2;
    const float f[2][9] = {{1.0f, 1.1f, 0.1f, 1.9f, 0.2f, 0.7f, 0.05f, 2.0f, 0.1f},
                           {3.0f, 1.3f, 0.3f, 1.5f, 0.4f, 0.6f, 0.15f, 1.6f, 0.3f}};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 9; ++j) h.CDFN(i, j) = f[i - 1][j - 1];
    struct FCase { float rough, thmg; float cd1, cd2, cm1, cm2; };
    const FCase fcases[] = {
        {0, 0, 0.65f, 0.1f, 2.0f, 0.1f},
        {0, 0.01f, 1.2f, 0.2f, 1.9f, 0.2f},
        {0.001f, 0, 1.2f, 0.2f, 1.9f, 0.2f},
    };
    for (const FCase& c : fcases) {
        // Either a roughness or a growth thickness above 0 selects the rough columns.
        MEMBER_STATE.ROUGH = c.rough;
        MEMBER_STATE.THMG = c.thmg;
        int ierr = 0;
        // Drag diameter 2.0 lies midway between the rows: smooth (0.7 + 0.6) / 2 = 0.65, rough
        // (1.1 + 1.3) / 2 = 1.2. Inertia diameter 1.0 reads row 1 as it stands.
        HDIAF84(std::array<float, 3>{0, 0, 0}, 2.0f, 1.0f, ierr);
        EXPECT_FLOAT_EQ(MEMBER_STATE.CD1, c.cd1);
        EXPECT_FLOAT_EQ(MEMBER_STATE.CD3, c.cd1);
        EXPECT_FLOAT_EQ(MEMBER_STATE.CD2, c.cd2);
        EXPECT_FLOAT_EQ(MEMBER_STATE.CM1, c.cm1);
        EXPECT_FLOAT_EQ(MEMBER_STATE.CM2, c.cm2);
    }
}

TEST_F(CoefficientTablesTest, InterpolationBetweenRoughnessCurves) {
    CoefficientTable t;
    curve(t, 2, 0.0f, {{5, 1.0f}, {15, 0.8f}});
    curve(t, 2, 0.02f, {{5, 1.4f}, {15, 1.2f}});
    // At x = 10 the curves give 0.9 and 1.3, and roughness 0.01 lies midway between them, so the
    // result is 1.1. Beyond the last roughness or the end points the nearest value is held.
    EXPECT_FLOAT_EQ(KC_TABLE_INTERPOLATE(t, 10, 0.01f), 0.5f * (0.9f + 1.3f));
    EXPECT_FLOAT_EQ(KC_TABLE_INTERPOLATE(t, 10, 0.05f), 1.3f);
    EXPECT_FLOAT_EQ(KC_TABLE_INTERPOLATE(t, 1, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(KC_TABLE_INTERPOLATE(t, 99, 0.0f), 0.8f);
    // Two curves within 1e-6 of each other: curve e alone.
    CoefficientTable u;
    curve(u, 1, 0.0f, {{5, 1.0f}});
    curve(u, 1, 0.01f, {{5, 1.5f}});
    curve(u, 1, 0.0100005f, {{5, 3.0f}});
    // The last two curves are 5e-7 apart. Interpolating midway between them would give 2.25, but
    // the lower curve's 1.5 is returned.
    EXPECT_FLOAT_EQ(KC_TABLE_INTERPOLATE(u, 5, 0.01000025f), 1.5f);
}

TEST_F(CoefficientTablesTest, ReynoldsAndKeuleganCarpenterLookUps) {
    // Calm sea with a current: the normal speed is the current's.
    SEA_STEP_STATE.IWTHE = 9;
    // The normal speed is sqrt(0.36 + 0.64) = 1, which keeps the expected flow numbers easy to
    // follow.
    MEMBER_KINEMATICS.CVEL(1) = 0.6f;
    MEMBER_KINEMATICS.CVEL(3) = 0.8f;   // VN 1
    MEMBER_STATE.T = 10.0f;
    MEMBER_STATE.ROUGH = 0.01f;
    curve(COEFFICIENT_TABLES.CDRG, 1, 0.0f, {{1e5f, 1.0f}, {1e7f, 0.6f}});
    curve(COEFFICIENT_TABLES.CMAS, 2, 0.0f, {{0, 2.0f}, {40, 1.6f}});
    int ierr = 0;
    HKAR84(std::array<float, 3>{0, 0, 10}, 2.0f, 2.5f, ierr);
    ASSERT_EQ(ierr, 0);
    const float rn_d = 1.0f * 2.0f / 1.19e-6f;
    // In order: relative roughness, Reynolds and Keulegan-Carpenter numbers at the drag diameter,
    // then the same two at the inertia diameter. The latter are V T / D, 1 * 10 / 2 = 5 and 1 * 10
    // / 2.5 = 4.
    EXPECT_FLOAT_EQ(SURFACE_CROSSING.FLOW_NUMBERS(1), 0.01f / 2.0f);
    EXPECT_FLOAT_EQ(SURFACE_CROSSING.FLOW_NUMBERS(2), rn_d);
    EXPECT_FLOAT_EQ(SURFACE_CROSSING.FLOW_NUMBERS(3), 5.0f);
    EXPECT_FLOAT_EQ(SURFACE_CROSSING.FLOW_NUMBERS(4), 1.0f * 2.5f / 1.19e-6f);
    EXPECT_FLOAT_EQ(SURFACE_CROSSING.FLOW_NUMBERS(5), 4.0f);
    EXPECT_NEAR(MEMBER_STATE.CD1, 1.0f - 0.4f * (rn_d - 1e5f) / (1e7f - 1e5f), 1e-5);
    // The inertia curve is read at 4, giving 2.0 - 0.04 = 1.96.
    EXPECT_FLOAT_EQ(MEMBER_STATE.CM3, 2.0f - 0.4f * 4.0f / 40.0f);
    EXPECT_EQ(MEMBER_KINEMATICS.TABLE_KIND, 2.0f);
    // A repeated call adds to the running sums: 5 + 5 = 10 for the third number and 0.005 + 0.005
    // = 0.01 for the first.
    HKAR84(std::array<float, 3>{0, 0, 10}, 2.0f, 2.5f, ierr);
    EXPECT_FLOAT_EQ(MEMBER_KINEMATICS.FLOW_NUMBER_SUMS(3), 10.0f);
    EXPECT_FLOAT_EQ(MEMBER_KINEMATICS.FLOW_NUMBER_SUMS(1), 0.01f);

    // User constants without viscosity: RN 0 for a Keulegan-Carpenter table.
    PHYSICAL_CONSTANTS.USER_DEFINED = 1;
    PHYSICAL_CONSTANTS.VISCW4 = 0.0f;
    HKAR84(std::array<float, 3>{0, 0, 10}, 2.0f, 2.5f, ierr);
    // Dividing by zero viscosity is avoided by reporting 0; the Keulegan-Carpenter number needs no
    // viscosity and stays 4.
    EXPECT_EQ(SURFACE_CROSSING.FLOW_NUMBERS(4), 0.0f);
    EXPECT_FLOAT_EQ(SURFACE_CROSSING.FLOW_NUMBERS(5), 4.0f);

    // No flow: the four normal coefficients 0.
    MEMBER_KINEMATICS.CVEL(1) = 0.0005f;
    MEMBER_KINEMATICS.CVEL(3) = 0.0f;
    HKAR84(std::array<float, 3>{0, 0, 10}, 2.0f, 2.5f, ierr);
    EXPECT_EQ(MEMBER_STATE.CD1, 0.0f);
    EXPECT_EQ(MEMBER_STATE.CD3, 0.0f);
    EXPECT_EQ(MEMBER_STATE.CM1, 0.0f);
    EXPECT_EQ(MEMBER_STATE.CM3, 0.0f);
    EXPECT_TRUE(listing().empty());

    // A failing maximum-speed query.
    SEA_STEP_STATE.IWTHE = 1;
    SEA_STEP_STATE.IW = 0;
    // Cleared so that the -1 checked below must come from this call.
    ierr = 0;
    HKAR84(std::array<float, 3>{0, 0, 10}, 2.0f, 2.5f, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = listing();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], " *** ERROR RETURN FROM HKAR84");
}

TEST_F(CoefficientTablesTest, TablesBeyondTheirLimits) {
    // Both counts are one past their table's limit.
    HYDRODYNAMIC_CARDS.NCOEF = 11;
    int ierr = 0;
    HDPT84(std::array<float, 3>{0, 0, 10}, 1.0f, 1.0f, ierr);
    EXPECT_EQ(ierr, -1);
    COEFFICIENT_TABLES.CDRG.NNTAB = 6;
    ierr = 0;
    HKAR84(std::array<float, 3>{0, 0, 10}, 1.0f, 1.0f, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = listing();
    ASSERT_GE(lines.size(), 8u);
    // A failure takes four lines: the limit message comes first and the routine's own error
    // heading two lines below, so the second failure starts at index 4.
    EXPECT_EQ(lines[0], " *** ERROR: COEF exceeds its limit of 10, index 11");
    EXPECT_EQ(lines[2], " *** ERROR RETURN FROM HDPT84");
    EXPECT_EQ(lines[4], " *** ERROR: CDRG exceeds its limit of 5, index 6");
    EXPECT_EQ(lines[6], " *** ERROR RETURN FROM HKAR84");
}
