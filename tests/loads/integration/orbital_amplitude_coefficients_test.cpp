#include <gtest/gtest.h>

#include <cmath>

#include "../../waves/listing_fixture.hpp"
#include "loads/integration/orbital_amplitude_coefficients.hpp"
#include "state/sea/newwave_state.hpp"

using namespace tuvel;

namespace {

// Deep-water single-frequency profile at the levels z(i) = -(101 - i) d / 100, z(101) = 0 (a
// negative zero, as the NewWave set-up leaves it): M0 = a^2 e^(2kz) / 2, M1 = omega M0,
// M2 = omega^2 M0.
void deep_water_profile(float d, float a, float k, float omega) {
    for (int i = 1; i <= NEWWAVE_LEVELS; ++i) {
        const float z = -static_cast<float>(101 - i) * d / 100.0f;
        NEWWAVE_LEVEL_MOMENTS.Z(i) = z;
        NEWWAVE_LEVEL_MOMENTS.M0(i) = 0.5f * a * a * std::exp(2.0f * k * z);
        NEWWAVE_LEVEL_MOMENTS.M1(i) = omega * NEWWAVE_LEVEL_MOMENTS.M0(i);
        NEWWAVE_LEVEL_MOMENTS.M2(i) = omega * omega * NEWWAVE_LEVEL_MOMENTS.M0(i);
    }
}

class Fcof84Test : public waves_test::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        deep_water_profile(100.0f, 1.0f, 0.05f, 0.7f);
    }
};

}  // namespace

TEST_F(Fcof84Test, TableValueByValueAndBetweenNodes) {
    // With no current, AD = A / DIA; at the surface A = ACREST, so DIA 1 and ACREST = AD.
    const float nodes[] = {0, 1, 5, 10, 15, 20, 25};
    const float table[4][7] = {
        {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.6f, 0.6f},
        {2.0f, 2.0f, 1.7f, 1.6f, 1.6f, 1.6f, 1.6f},
        {1.5f, 1.5f, 1.3f, 1.2f, 1.2f, 1.1f, 1.1f},
        {2.0f, 2.0f, 1.5f, 1.3f, 1.3f, 1.3f, 1.3f},
    };
    for (int type = 1; type <= 2; ++type) {
        for (int n = 0; n < 7; ++n) {
            float cd = -1, cm = -1, ad = -1;
            int istat = 9;
            FCOF84(type, 0.0f, 1.0f, 0.0f, nodes[n], cd, cm, ad, istat);
            ASSERT_EQ(istat, 0);
            EXPECT_FLOAT_EQ(ad, nodes[n]);
            EXPECT_FLOAT_EQ(cd, table[2 * (type - 1)][n]) << type << " " << n;
            EXPECT_FLOAT_EQ(cm, table[2 * (type - 1) + 1][n]) << type << " " << n;
        }
    }
    struct Case { int type; float acrest, cvel, cd, cm, ad; };
    const Case cases[] = {
        {1, 3.0f, 0.0f, 0.7f, 1.85f, 3.0f},
        {2, 0.5f, 0.0f, 1.5f, 2.0f, 0.5f},
        {1, 40.0f, 0.0f, 0.6f, 1.6f, 40.0f},    // beyond the table: the last values
        {1, 1.0f, 10.0f, 0.6f, 1.6f, 26.0f},    // current faster than the waves
        {2, 1.0f, 10.0f, 1.1f, 1.3f, 26.0f},
    };
    for (const Case& c : cases) {
        float cd = 0, cm = 0, ad = 0;
        int istat = 0;
        FCOF84(c.type, 0.0f, 1.0f, c.cvel, c.acrest, cd, cm, ad, istat);
        ASSERT_EQ(istat, 0);
        EXPECT_FLOAT_EQ(cd, c.cd);
        EXPECT_FLOAT_EQ(cm, c.cm);
        EXPECT_FLOAT_EQ(ad, c.ad);
    }
}

TEST_F(Fcof84Test, AmplitudeAndPeriodFromTheProfile) {
    const float k = 0.05f, omega = 0.7f, d = 100.0f, acrest = 2.0f, dia = 1.5f, cvel = 0.005f;
    for (int i : {1, 30, 77, 100, 101}) {
        const float z = -static_cast<float>(101 - i) * d / 100.0f;
        float cd = 0, cm = 0, ad = 0;
        int istat = 0;
        FCOF84(1, z, dia, cvel, acrest, cd, cm, ad, istat);
        ASSERT_EQ(istat, 0) << i;
        const double a = acrest * std::exp(k * z);
        const double t = 2 * M_PI / omega;
        const double g = omega * a;
        ASSERT_GE(g, cvel);
        EXPECT_NEAR(ad, (a + 0.25 * t * cvel) / dia, 1e-5 * ad) << i;
        // Velocity amplitude times period over diameter: the Keulegan-Carpenter number 2 pi A / D.
        EXPECT_NEAR(g * t / dia, 2 * M_PI * a / dia, 1e-5 * ad);
    }
    // Between levels the moments are interpolated: the result lies between the two levels'.
    float ad_lo = 0, ad_hi = 0, ad_mid = 0, cd = 0, cm = 0;
    int istat = 0;
    FCOF84(1, -50.0f, dia, 0.0f, acrest, cd, cm, ad_lo, istat);
    FCOF84(1, -49.0f, dia, 0.0f, acrest, cd, cm, ad_hi, istat);
    FCOF84(1, -49.5f, dia, 0.0f, acrest, cd, cm, ad_mid, istat);
    EXPECT_GT(ad_mid, ad_lo);
    EXPECT_LT(ad_mid, ad_hi);
    // Still water as the profile's last level (z 0, here a negative zero) is no error.
    EXPECT_TRUE(std::signbit(NEWWAVE_LEVEL_MOMENTS.Z(101)));
    FCOF84(2, -0.5f, dia, 0.0f, acrest, cd, cm, ad_mid, istat);
    EXPECT_EQ(istat, 0);
    EXPECT_TRUE(listing().empty());
}

TEST_F(Fcof84Test, FailuresLeaveTheCoefficientsAndReport) {
    struct Case { int type; float zseg, dia; int profile; int istat; };
    // profile 0: as built; 1: zero surface M0; 2: zero surface M1; 3: two equal lowest levels with
    // zero M1 between them.
    const Case cases[] = {
        {1, -1.0f, 1.0f, 1, -1},
        {1, -1.0f, 1.0f, 2, -2},
        {1, -1.0f, 0.0f, 0, -3},
        {1, -101.0f, 1.0f, 0, -4},
        {3, -1.0f, 1.0f, 0, -8},
        {1, -99.5f, 1.0f, 3, -7},
    };
    for (const Case& c : cases) {
        deep_water_profile(100.0f, 1.0f, 0.05f, 0.7f);
        if (c.profile == 1) NEWWAVE_LEVEL_MOMENTS.M0(101) = 0.0f;
        if (c.profile == 2) NEWWAVE_LEVEL_MOMENTS.M1(101) = 0.0f;
        if (c.profile == 3) {
            NEWWAVE_LEVEL_MOMENTS.M1(1) = 0.0f;
            NEWWAVE_LEVEL_MOMENTS.M1(2) = 0.0f;
        }
        float cd = -9, cm = -9, ad = -9;
        int istat = 0;
        FCOF84(c.type, c.zseg, c.dia, 0.0f, 1.0f, cd, cm, ad, istat);
        EXPECT_EQ(istat, c.istat);
        EXPECT_EQ(cd, -9.0f);
        EXPECT_EQ(cm, -9.0f);
    }
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 5u * 6u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "*** ERROR FROM FCOF84 ***");
    EXPECT_EQ(lines[2], "    ISTAT =   -1");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5 * 4 + 2], "    ISTAT =   -8");
}

TEST_F(Fcof84Test, Traces) {
    LISTING_CONTROL.PRINT_LEVEL = 7;
    float cd = 0, cm = 0, ad = 0;
    int istat = 0;
    FCOF84(1, 0.0f, 1.0f, 0.0f, 3.0f, cd, cm, ad, istat);
    const std::vector<std::string> expected = {
        "",
        " ENTERING SUBROUTINE FCOF84",
        " IADDEP=    1",
        " ZSEG  =  0.000    ",
        " DIA   =  1.000    ",
        " CVEL  =  0.000    ",
        " ACREST=  3.000    ",
        " LEAVING  SUBROUTINE FCOF84",
        " CD    = 0.7000    ",
        " CM    =  1.850    ",
        " A/D   =  3.000    ",
        " ISTAT =          0",
    };
    EXPECT_EQ(listing(), expected);
}
