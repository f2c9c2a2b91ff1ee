// Spectrum frequencies and values: the Gauss band of a spectrum, every spectrum type of WAVESP
// against its closed forms and round trips, and the particle-velocity spectra at an elevation.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

#include "../waves/listing_fixture.hpp"
#include "waves/spectrum_values.hpp"

using namespace tuvel;

namespace {

constexpr double PI = std::numbers::pi;

class GausTest : public waves_test::ListingTest {};

TEST_F(GausTest, BandAndWeightsOfTheRule) {
    std::vector<float> omg(120), weight(120);
    int status = 0;
    GAUS(120, 10.0f, omg, weight, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(listing().empty());
    // omega_p = 2 pi/(1.4 TZ); band [0.6, 6] omega_p.
    const double wp = 2 * PI / 14.0;
    EXPECT_NEAR(wp, 0.44879895, 1e-8);
    // The inequalities are strict because Gauss points lie inside the interval and not on its
    // ends.
    EXPECT_GT(omg.front(), 0.6 * wp);
    EXPECT_LT(omg.back(), 6 * wp);
    // The weights of a quadrature rule add up to the length of the band: (6 - 0.6) * 0.44879895 =
    // 2.4235143.
    EXPECT_NEAR(std::accumulate(weight.begin(), weight.end(), 0.0), 2.4235143, 1e-5);
    // The rule integrates a polynomial exactly: integral of omega^3 over the band.
    double sum = 0;
    for (int i = 0; i < 120; ++i) sum += weight[static_cast<std::size_t>(i)] * std::pow(omg[static_cast<std::size_t>(i)], 3.0);
    // The closed form is (b^4 - a^4) / 4 with b = 6 omega_p = 2.6927937 and a = 0.6 omega_p =
    // 0.26927937.
    EXPECT_NEAR(sum, (std::pow(2.6927937, 4) - std::pow(0.26927937, 4)) / 4, 1e-4);
}

TEST_F(GausTest, ErrorsAndTheirTraces) {
    // Sized 121 so that the refused count of 121 still fits the arrays. The preset -3 shows that a
    // refused call leaves the output alone.
    std::vector<float> omg(121, -3.0f), weight(121, -3.0f);
    struct Case {
        int nomg;
        float tz;
        std::vector<std::string> message;
    };
    for (const Case& c : {Case{121, 10.0f, {" **ERROR IN SUBROUTINE GAUS**:",
                                            "   NOMG ARE TOO BIG,IT CAN NOT BEE GRATER THAN=  120",
                                            "   ELSE NPARAM IN SUBROUTINE ALBE MUST BEE CHANGED"}},
                          Case{10, 0.0f, {" **ERROR IN SUBROUTINE GAUS**:",
                                          "   TZ IS GIVEN EQUAL ZERO WHICH IS NOT ALLOWED"}}}) {
        LISTING_CONTROL.PRINT_LEVEL = 0;
        int status = 0;
        // listing() returns everything since the start of the test, so the second case must skip
        // the lines that the first one printed.
        const std::size_t before = listing().size();
        GAUS(c.nomg, c.tz, omg, weight, status);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(omg[0], -3.0f);
        const auto lines = listing();
        std::vector<std::string> expected = c.message;
        for (const char* l : {" *** ERROR RETURN FROM GAUS", "     ERROR FLAG =    -1", " LEAVING SUBROUTINE GAUS",
                              "    WITH OUTPUT PARAMETERS:", "    I OMG(I)    WEIGHT(I)"})
            expected.emplace_back(l);
        // More lines may follow the expected block, so the size is only a lower limit; the closing
        // line is checked on its own.
        ASSERT_GE(lines.size(), before + expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[before + i], expected[i]);
        EXPECT_EQ(lines.back(), "    INTERNAL PARAMETERS GAUS:");
    }
}

TEST(Wavesp, PiersonMoskowitzForms) {
    float hs = 4, tz = 8, alpha = 0, wp = 0;
    int status = 0;
    std::vector<float> at(1), s(1);
    wp = 4.4610615f / tz;
    at[0] = wp;
    WAVESP(1, 1, at, s, hs, tz, alpha, wp, 0.0f, 1.0f, 0.07f, 0.09f, 9.81f, status);
    // At the peak the spectrum reduces to 5/16 Hs^2 exp(-1.25) / wp. With Hs = 4 and wp = 0.5576
    // that is 5 * 0.2865 / 0.5576, about 2.569.
    EXPECT_NEAR(s[0], 0.3125 * 16 * std::exp(-1.25) / wp, 1e-5 * s[0]);
    // Far below the peak the exponent is -1.25 / 0.09^4, about -19000, so the value must come out
    // as a plain zero.
    at[0] = 0.09f * wp;
    WAVESP(1, 1, at, s, hs, tz, alpha, wp, 0.0f, 1.0f, 0.07f, 0.09f, 9.81f, status);
    EXPECT_EQ(s[0], 0.0f);
    // From the wind speed: the PM relation of type 1 for TZ.
    const float u = 20.0f, g = 9.81f;
    at[0] = 0.87716323f * g / u;
    // Here the wind speed is the input, and alpha, wp, hs and tz are results passed back by
    // reference. For a speed of 20 they are 0.0081, 0.4302, about 8.53 and about 10.37, replacing
    // the values of the calls above.
    WAVESP(11, 1, at, s, hs, tz, alpha, wp, u, 1.0f, 0.07f, 0.09f, g, status);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(alpha, 0.0081f);
    EXPECT_FLOAT_EQ(wp, 0.87716323f * g / u);
    EXPECT_FLOAT_EQ(hs, 0.20924576f * u * u / g);
    EXPECT_FLOAT_EQ(tz, 4.4610615f / wp);
    EXPECT_NEAR(s[0], 0.0081 * g * g / std::pow(wp, 5) * std::exp(-1.25), 1e-5 * s[0]);
}

TEST(Wavesp, JonswapRoundTripAndUnknownType) {
    std::vector<float> w(300), s2(300), s12(300), pm(300);
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = 0.01f * static_cast<float>(i + 1);
    for (float gamma : {1.0f, 3.3f, 7.0f}) {
        float hs = 5, tz = 9, alpha = 0, wp = 0;
        int status = 0;
        WAVESP(2, 300, w, s2, hs, tz, alpha, wp, 0.0f, gamma, 0.07f, 0.09f, 9.81f, status);
        // Type 2 turned height and period into alpha and wp; type 12 takes those two and must find
        // the height and period again. Both start at zero, so the 5 and 9 cannot be left over from
        // the input.
        float hs12 = 0, tz12 = 0, alpha12 = alpha, wp12 = wp;
        WAVESP(12, 300, w, s12, hs12, tz12, alpha12, wp12, 0.0f, gamma, 0.07f, 0.09f, 9.81f, status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(hs12, 5.0f, 1e-5 * 5);
        EXPECT_NEAR(tz12, 9.0f, 1e-5 * 9);
        // Exact equality holds because both types evaluate the same formula with the same alpha
        // and wp.
        EXPECT_EQ(s2, s12);
        // With gamma = 1 the peak enhancement is 1 and the form falls back to Pierson-Moskowitz.
        // The tolerance is scaled by pm[60], at frequency 0.61 near the peak, because a relative
        // limit on the tiny tail values would be too strict.
        if (gamma == 1.0f) {
            float h = 5, t = 9, a = 0, p = 0;
            WAVESP(1, 300, w, pm, h, t, a, p, 0.0f, 1.0f, 0.07f, 0.09f, 9.81f, status);
            for (std::size_t i = 20; i < 300; i += 23) EXPECT_NEAR(s2[i], pm[i], 5e-3 * pm[60]) << i;
        }
    }
    std::vector<float> kept = s2;
    float hs = 5, tz = 9, alpha = 0, wp = 0;
    int status = 0;
    // Type 5 is not known to WAVESP: it gives status -1 and leaves the spectrum values as they
    // were.
    WAVESP(5, 300, w, s2, hs, tz, alpha, wp, 0.0f, 1.0f, 0.07f, 0.09f, 9.81f, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(s2, kept);
}

class PrtvspTest : public waves_test::ListingTest {};

TEST_F(PrtvspTest, TransfersOfLinearTheory) {
    const float d = 50.0f, g = 9.81f;
    const std::vector<float> omg{0.3f, 0.8f, 2.0f}, s{1.0f, 2.0f, 0.5f};
    std::vector<float> wk(3);
    for (std::size_t i = 0; i < 3; ++i) {
        double k = 1e-6;
        // Solves omega^2 = g k tanh(k d) by repeated substitution. For omega = 2 the tanh is
        // practically 1, so k = 4 / 9.81 = 0.4077 and k d = 20.4.
        for (int it = 0; it < 100; ++it) k = omg[i] * omg[i] / (g * std::tanh(k * d));
        wk[i] = static_cast<float>(k);
    }
    std::vector<float> hp(3), vp(3), ht(3), vt(3);
    struct Case {
        float z, e;   // elevation above the sea bed and the one used
    };
    // Elevations above still water are evaluated at the surface: 58 in a depth of 50 uses 50, so
    // the transfer does not grow above the water line.
    for (const Case c : {Case{30.0f, 30.0f}, Case{50.0f, 50.0f}, Case{58.0f, 50.0f}}) {
        int status = 0;
        PRTVSP(3, omg, wk, d, c.z, g, s, hp, vp, ht, vt, status);
        EXPECT_EQ(status, 0);
        for (std::size_t i = 0; i < 3; ++i) {
            const double k = wk[i], w = omg[i];
            double h = w * std::cosh(k * c.e) / std::sinh(k * d), v = w * std::sinh(k * c.e) / std::sinh(k * d);
            // From k d = 20 on, the ratios of hyperbolic functions are replaced by one
            // exponential, and the horizontal and vertical transfers become equal.
            if (k * d >= 20) h = v = w * std::exp(k * (c.e - d));
            EXPECT_NEAR(ht[i], h, 1e-5 * h) << c.z << " " << i;
            // The limit is taken from the horizontal value h, which is never smaller than v; close
            // to the sea bed v tends to zero and would leave no usable tolerance.
            EXPECT_NEAR(vt[i], v, 1e-5 * h) << c.z << " " << i;
            EXPECT_NEAR(hp[i], s[i] * h * h, 1e-4 * s[i] * h * h);
            EXPECT_NEAR(vp[i], s[i] * v * v, 1e-4 * s[i] * h * h + 1e-12);
        }
    }
    EXPECT_GE(wk[2] * d, 20.0f);   // the last frequency takes the deep-water form
    // A status that is negative on entry comes back unchanged with the error trace. That trace
    // being the first line of the listing also shows that the good calls above printed nothing.
    int status = -4;
    PRTVSP(3, omg, wk, d, 10.0f, g, s, hp, vp, ht, vt, status);
    EXPECT_EQ(status, -4);
    const auto lines = listing();
    EXPECT_EQ(lines.front(), " *** ERROR RETURN FROM PRTVSP");
    EXPECT_EQ(lines[1], "     ERROR FLAG =    -4");
}

}  // namespace
