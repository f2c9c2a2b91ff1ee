// Velocity variances of the spectral drag linearisation against closed forms and independent fine
// integrals of the spectrum, the levels of the table, the listing dump and every error return.
#include "waves/drag_linearisation_spectrum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "waves_fixture.hpp"

namespace {

using namespace tuvel;
using namespace waves_test;

constexpr float G = 9.81f;

// A real as the edit descriptor E10.3 writes it (positive values and zero).
std::string e10_3(double x) {
    if (x == 0.0) return " 0.000E+00";
    // The exponent puts the mantissa between 0.1 and 1: for 8.0 the logarithm is 0.903, so e = 1
    // and m = 800, printed as 0.800E+01.
    int e = static_cast<int>(std::floor(std::log10(x))) + 1;
    long m = std::lround(x / std::pow(10.0, e) * 1000.0);
    // Rounding can carry into a fourth digit: 9.9996 gives m = 1000 with e = 1, which becomes 100
    // with e = 2, or 0.100E+02.
    if (m >= 1000) {
        m = std::lround(m / 10.0);
        ++e;
    }
    char s[32];
    std::snprintf(s, sizeof s, " 0.%03ldE%c%02d", m, e < 0 ? '-' : '+', std::abs(e));
    return s;
}

// Transfer functions of linear theory at Z above the sea bed of depth d (deep water beyond kd 20).
struct Transfer {
    // Horizontal and vertical velocity amplitude per unit wave amplitude.
    double h, v;
};
Transfer transfer(double w, double k, double z, double d) {
    // Beyond k d = 20 both transfers reduce to the same exponential. The hyperbolic form would
    // overflow even in double: at 2000 m and w = 3.37, k d is about 2300.
    if (k * d >= 20.0) {
        const double t = w * std::exp(k * (z - d));
        return {t, t};
    }
    return {w * std::cosh(k * z) / std::sinh(k * d), w * std::sinh(k * z) / std::sinh(k * d)};
}

// Fine composite Simpson integrals of S(w) times the squared transfers over the band of the
// quadrature, [0.6, 6] x 2 pi / (1.4 TZ), at the levels z of the depth d.
struct Variances {
    double h, v;
};
template <class Spectrum>
std::vector<Variances> fine_integrals(Spectrum S, float TZ, const std::vector<double>& z, double d) {
    const double wp = TWO_PI / (1.4 * TZ);
    // For TZ = 8 the band runs from 0.337 to 3.37 rad/s.
    const double a = 0.6 * wp, b = 6.0 * wp;
    constexpr int N = 8000;
    const double step = (b - a) / N;
    std::vector<Variances> sum(z.size(), Variances{0.0, 0.0});
    for (int i = 0; i <= N; ++i) {
        const double w = a + i * step;
        // Simpson weights 1, 4, 2, 4, ..., 4, 1, which need an even number of intervals; the
        // common factor step / 3 is applied after the loop.
        const double c = (i == 0 || i == N) ? 1.0 : (i % 2 ? 4.0 : 2.0);
        const double k = d * w * w / G >= 20.0 ? w * w / G : dispersion_k(w, G, d);
        const double s = S(w);
        for (std::size_t l = 0; l < z.size(); ++l) {
            const Transfer t = transfer(w, k, z[l], d);
            sum[l].h += c * s * t.h * t.h;
            sum[l].v += c * s * t.v * t.v;
        }
    }
    for (auto& x : sum) x = {x.h * step / 3.0, x.v * step / 3.0};
    return sum;
}

// The Pierson-Moskowitz density of HS and TZ.
double pierson_moskowitz(double w, double HS, double TZ) {
    const double wp = 4.4610615 / TZ;
    const double u = w / wp;
    // Integrated over all frequencies this gives HS^2 / 16, since 0.3125 / (4 * 1.25) = 1 / 16.
    return 0.3125 * HS * HS / wp * std::pow(u, -5) * std::exp(-1.25 * std::pow(u, -4));
}

// What the fakes do: the WK906 count given at the call numbered at_frequency; the calls seen.
struct Fake {
    int at_frequency = 0;
    int count = 0;
    int wk906_calls = 0;
    int prtvsp_calls = 0;
};
// The installed lambdas capture nothing and reach their state through this object, so it must be
// reset before each use.
Fake fake;

class EqinitTest : public WavesTest {
protected:
    void SetUp() override {
        WavesTest::SetUp();
        // The blocks are global, so they are cleared before each test; a level that EQINIT never
        // stored then reads 0.
        EQINIT_FREQUENCIES = EqinitFrequenciesBlock{};
        VELOCITY_MOMENT_TABLE = VelocityMomentTableBlock{};
        EQINIT_CALLEES = EqinitCallees{};
        fake = Fake{};
    }
    void TearDown() override {
        // Puts the real routines back, so that a fake cannot reach the tests that run afterwards.
        EQINIT_CALLEES = EqinitCallees{};
        WavesTest::TearDown();
    }
    // Returns the status after the call; the value passed in is the one EQINIT finds on entry.
    static int eqinit(int ispt, float HS, float TZ, float depth, float gamma = 0.0f, float sigma = 0.0f,
                      float sigmb = 0.0f, int status = 0) {
        EQINIT(ispt, HS, TZ, gamma, sigma, sigmb, G, depth, status);
        return status;
    }
    // A reference to the global table, not a copy: it shows the result of the latest call and
    // follows a reset.
    const VelocityMomentTableBlock& t = VELOCITY_MOMENT_TABLE;

    static void install_wk906_count(int frequency, int count) {
        fake.at_frequency = frequency;
        fake.count = count;
        EQINIT_CALLEES.WK906 = [](const float& w, float& k, const float& g, const float& d, const float& tol, int& it) {
            // The real solver runs first, so k is valid at all frequencies; only the iteration
            // count of the chosen call is replaced.
            WK906(w, k, g, d, tol, it);
            if (++fake.wk906_calls == fake.at_frequency) it = fake.count;
        };
    }
};

TEST_F(EqinitTest, LevelsFromTheSeaBedToStillWater) {
    for (const float d : {30.0f, 77.7f, 2000.0f}) {
        ASSERT_EQ(eqinit(1, 4.0f, 8.0f, d), 0);
        EXPECT_EQ(t.RNZ, 101.0f);
        EXPECT_EQ(t.Z(1), 0.0f);
        // Level i lies at (i - 1) d / 100, so at 30 m Z(2) is 0.3 and Z(51) is 15. The comparison
        // is exact because the same single-precision expression is used.
        for (long i = 2; i <= 101; ++i) EXPECT_EQ(t.Z(i), static_cast<float>(i - 1) * (d / 100.0f)) << i;
        // 100 * (d / 100) need not round back to d, so the top level gets a tolerance.
        EXPECT_NEAR(t.Z(101), d, d * 1e-6);
    }
}

TEST_F(EqinitTest, DeepWaterPiersonMoskowitzAgainstTheClosedForm) {
    const float HS = 4.0f, TZ = 8.0f, d = 2000.0f;
    int status = 7;   // a success leaves the status as it was
    EQINIT(1, HS, TZ, 0.0f, 0.0f, 0.0f, G, d, status);
    ASSERT_EQ(status, 7);
    for (long j = 1; j <= EQINIT_NOMG; ++j) {
        const float w = EQINIT_FREQUENCIES.OMG(j);
        // Even the lowest frequency, about 0.337 rad/s, gives w^2 d / g of about 23. All wave
        // numbers are therefore the deep-water w^2 / g, and the two variances must be equal at
        // each level.
        ASSERT_GE(w * w / G * d, 20.0f);
        EXPECT_EQ(EQINIT_FREQUENCIES.WK(j), w * w / G);
    }
    for (long i = 1; i <= 101; ++i) EXPECT_EQ(t.HPVMO(i), t.VPVMO(i)) << i;

    // Integral of w^2 S over the band: with u = w / wp and x = u^-4 it is an error-function form.
    const double wp = 4.4610615 / TZ;
    // The band is set by 2 pi / (1.4 TZ) = 0.561 and the spectrum by wp = 0.558, so the lower
    // limit in units of wp is 0.6036 and not 0.6.
    const double x1 = 0.6 * TWO_PI / (1.4 * TZ) / wp, x2 = 6.0 * TWO_PI / (1.4 * TZ) / wp;
    const double c = std::sqrt(1.25);
    // With s = u^-2 the integral of u^-3 e^(-1.25 u^-4) becomes half the integral of e^(-1.25
    // s^2), which gives sqrt(pi) / (4 c) times the difference of the error functions at c / x1^2
    // and c / x2^2.
    const double closed = 0.3125 * HS * HS * wp * wp * (std::sqrt(std::numbers::pi) / (4.0 * c)) *
                          (std::erf(c / (x1 * x1)) - std::erf(c / (x2 * x2)));
    EXPECT_NEAR(x1, 0.6036217, 1e-6);
    EXPECT_NEAR(closed, 0.594869, 1e-6);
    EXPECT_NEAR(t.HPVMO(101), closed, closed * 1e-4);

    // The levels below against a fine integral of w^2 S e^(2k(Z - d)).
    const auto S = [&](double w) { return pierson_moskowitz(w, HS, TZ); };
    // Levels are 20 m apart here, so these run from still water down to 220 m below it.
    const std::vector<long> levels = {101, 100, 99, 97, 95, 90};
    std::vector<double> z;
    for (long i : levels) z.push_back(t.Z(i));
    const auto f = fine_integrals(S, TZ, z, d);
    for (std::size_t l = 0; l < levels.size(); ++l) {
        EXPECT_NEAR(t.HPVMO(levels[l]), f[l].h, f[l].h * 1e-4) << levels[l];
    }
}

TEST_F(EqinitTest, FiniteDepthPiersonMoskowitzAndJonswap) {
    struct Case {
        int ispt;
        float HS, TZ, gamma, sigma, sigmb, depth;
        double tolerance;   // the 120-point rule meets the peak of a JONSWAP spectrum, where its
                            // width changes, to about 1.5e-4
    };
    for (const Case c : {Case{1, 4.0f, 8.0f, 0, 0, 0, 30.0f, 1e-4}, Case{2, 6.0f, 10.0f, 3.3f, 0.07f, 0.09f, 30.0f, 2e-4},
                         Case{2, 3.0f, 6.0f, 2.0f, 0.05f, 0.1f, 30.0f, 2e-4}, Case{1, 4.0f, 8.0f, 0, 0, 0, 10.0f, 1e-4}}) {
        SCOPED_TRACE(testing::Message() << c.ispt << " gamma " << c.gamma << " depth " << c.depth);
        ASSERT_EQ(eqinit(c.ispt, c.HS, c.TZ, c.depth, c.gamma, c.sigma, c.sigmb), 0);
        // At the sea bed the vertical variance vanishes: exactly where every frequency is below
        // the deep-water limit k d = 20, to the deep-water tail e^(-2 k d) otherwise.
        if (c.depth == 10.0f) {
            // At 10 m and TZ = 8 the highest frequency gives w^2 d / g = 11.5, below the limit, so
            // each term carries sinh(0) = 0. At 30 m the upper end of the band is beyond the limit
            // and leaves a tiny tail.
            EXPECT_EQ(t.VPVMO(1), 0.0f);
        } else {
            EXPECT_LT(t.VPVMO(1), 1e-15f * t.VPVMO(101));
        }
        EXPECT_GT(t.HPVMO(1), 0.0f);
        for (long i = 2; i <= 101; ++i) {
            // The horizontal transfer is flat at the sea bed, where two neighbouring levels may
            // round to the same value; the vertical one rises from zero and must grow strictly.
            EXPECT_GE(t.HPVMO(i), t.HPVMO(i - 1)) << i;
            EXPECT_GT(t.VPVMO(i), t.VPVMO(i - 1)) << i;
            EXPECT_GT(t.HPVMO(i), t.VPVMO(i)) << i;
        }
        // The same density, computed on a fine grid by the spectrum routine, times the transfers.
        const auto S = [&](double w) {
            const float om[1] = {static_cast<float>(w)};
            float s[1] = {0.0f};
            // WAVESP takes these by non-const reference, so each call gets fresh copies. Sharing
            // the density with EQINIT leaves the quadrature and the transfers as what is compared.
            float hs = c.HS, tz = c.TZ, alpha = 0.0f, omegap = 0.0f;
            int st = 0;
            WAVESP(c.ispt, 1, om, s, hs, tz, alpha, omegap, 0.0f, c.gamma, c.sigma, c.sigmb, G, st);
            return static_cast<double>(s[0]);
        };
        const std::vector<long> levels = {1, 26, 51, 76, 101};
        std::vector<double> z;
        for (long i : levels) z.push_back(t.Z(i));
        const auto f = fine_integrals(S, c.TZ, z, c.depth);
        for (std::size_t l = 0; l < levels.size(); ++l) {
            EXPECT_NEAR(t.HPVMO(levels[l]), f[l].h, f[l].h * c.tolerance) << levels[l];
            // At the sea bed the vertical variance is zero or next to it, too small for a relative
            // tolerance; it was checked above.
            if (levels[l] > 1) {
                EXPECT_NEAR(t.VPVMO(levels[l]), f[l].v, f[l].v * c.tolerance) << levels[l];
            }
        }
    }
}

TEST_F(EqinitTest, OutputDumpAtPrintLevelFour) {
    LISTING_CONTROL.PRINT_LEVEL = 4;
    ASSERT_EQ(eqinit(1, 4.0f, 8.0f, 2000.0f), 0);
    std::vector<std::string> expected = {
        " ENTERING SUBROUTINE EQINIT",
        "    WITH INPUT PARAMETERS:",
        "    ISPT=  1  HS= 0.400E+01  TZ= 0.800E+01",
        "    GAMMA= 0.000E+00  SIGMA= 0.000E+00  SIGMB= 0.000E+00",
        "    GRAV= 0.981E+01  DEPTH= 0.200E+04",
        "",
        " LEAVING SUBROUTINE EQINIT",
        "    WITH OUTPUT PARAMETERS:",
        "    RNZ= 0.101E+03",
        "         I  Z(I)       HPVMO(I)  VPVMO(I)",
    };
    // Ten heading lines come first, so level i stands at index i + 9: level 2 at 11 and level 101
    // at 110.
    for (int i = 1; i <= 101; ++i) {
        char index[16];
        std::snprintf(index, sizeof index, "%10d", i);
        expected.push_back(index + e10_3(t.Z(i)) + e10_3(t.HPVMO(i)) + e10_3(t.VPVMO(i)));
    }
    // Written out in full, this line also checks e10_3 itself; 0.595 is the closed-form variance
    // 0.594869 rounded.
    EXPECT_EQ(expected[110], "       101 0.200E+04 0.595E+00 0.595E+00");
    EXPECT_EQ(expected[11], "         2 0.200E+02" + e10_3(t.HPVMO(2)) + e10_3(t.HPVMO(2)));
    EXPECT_EQ(listing(), expected);
}

TEST_F(EqinitTest, ErrorReturns) {
    struct Case {
        const char* what;
        void (*install)();
        bool warning;
        // Levels whose variances are stored before the failure; the later ones must stay 0.
        int levels_done;
    };
    const Case cases[] = {
        {"iteration limit", [] { install_wk906_count(5, 200); }, true, 0},
        {"zero frequency", [] { install_wk906_count(120, 1000); }, false, 0},
        {"spectrum fails",
         [] {
             // Sets the status and nothing else, so no level is reached.
             EQINIT_CALLEES.WAVESP = [](const int&, const int&, std::span<const float>, std::span<float>, float&, float&,
                                        float&, float&, const float&, const float&, const float&, const float&,
                                        const float&, int& st) { st = -1; };
         },
         false, 0},
        {"velocity spectrum fails at level 51",
         [] {
             EQINIT_CALLEES.PRTVSP = [](const int& n, std::span<const float> o, std::span<const float> k, const float& d,
                                        const float& z, const float& g, std::span<const float> s, std::span<float> h,
                                        std::span<float> v, std::span<float> ht, std::span<float> vt, int& st) {
                 // PRTVSP is called once per level from the sea bed up. The 51st call computes its
                 // values and then reports failure, so levels 1 to 50 are stored and level 51 is
                 // not.
                 PRTVSP(n, o, k, d, z, g, s, h, v, ht, vt, st);
                 if (++fake.prtvsp_calls == 51) st = -1;
             };
         },
         false, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset has to come before install, which writes the call number and the count into
        // fake.
        fake = Fake{};
        EQINIT_CALLEES = EqinitCallees{};
        VELOCITY_MOMENT_TABLE = VelocityMomentTableBlock{};
        c.install();
        ASSERT_EQ(reopen_listing(), 0);
        // A nonzero value on entry shows that the error return overwrites the status.
        int status = 3;
        EQINIT(1, 4.0f, 8.0f, 0.0f, 0.0f, 0.0f, G, 30.0f, status);
        EXPECT_EQ(status, -1);
        for (long i = 1; i <= 101; ++i) EXPECT_EQ(t.HPVMO(i) > 0.0f, i <= c.levels_done) << i;

        const auto lines = listing();
        const long warning = find_line(lines, " **WARNING FROM SUBROUTINE EQINIT**:");
        EXPECT_EQ(warning >= 0, c.warning);
        if (c.warning) {
            // The warning is the first output of the run, right after a blank line.
            ASSERT_EQ(warning, 1);
            EXPECT_EQ(lines[0], "");
            EXPECT_EQ(lines[2], " SUBROUTINE WK906 HAVE USED MAXIMUM INTERATIONS.");
            EXPECT_EQ(lines[3], " REQUIRED ACCURACY IS POSSIBLY NOT OBTAINED.");
        }
        const long at = find_line(lines, " *** ERROR RETURN FROM EQINIT");
        ASSERT_GT(at, 0);
        // Lines are addressed relative to the error heading, because the warning shifts it in the
        // first case.
        const auto line = [&](long k) { return lines[static_cast<std::size_t>(at + k)]; };
        EXPECT_EQ(line(-1), "");
        EXPECT_EQ(line(1), "     ERROR FLAG =    -1");
        EXPECT_EQ(line(2), "    WITH INPUT PARAMETERS:");
        EXPECT_EQ(line(3), "    ISPT=  1  HS= 0.400E+01  TZ= 0.800E+01");
        EXPECT_EQ(line(6), "         I  OMG(I)    WEIGHT(I)");
        EXPECT_EQ(line(7), "         1" + e10_3(EQINIT_FREQUENCIES.OMG(1)) + e10_3(EQINIT_FREQUENCIES.WEIGHT(1)));
        // The 120 frequency rows fill offsets 7 to 126, and the 101 level rows fill 132 to 232.
        EXPECT_EQ(line(126), "       120" + e10_3(EQINIT_FREQUENCIES.OMG(120)) + e10_3(EQINIT_FREQUENCIES.WEIGHT(120)));
        EXPECT_EQ(line(127), "");
        EXPECT_EQ(line(128), " LEAVING SUBROUTINE EQINIT");
        EXPECT_EQ(line(129), "    WITH OUTPUT PARAMETERS:");
        EXPECT_EQ(line(132), "         1 0.000E+00" + e10_3(t.HPVMO(1)) + e10_3(t.VPVMO(1)));
        EXPECT_EQ(line(233), "    INTERNAL PARAMETERS EQINIT:");
        EXPECT_EQ(line(234), "  I OMG(I)    WEIGHT(I) WK(I)     S(I)     HPSVP(I)  VPVSP(I)  H(I)     V(I)");
        EXPECT_EQ(static_cast<long>(lines.size()), at + 235);
    }
}

TEST_F(EqinitTest, ZeroZeroUpCrossingPeriodIsRefusedByTheQuadrature) {
    int status = 0;
    EQINIT(1, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, G, 30.0f, status);
    EXPECT_EQ(status, -1);
    const auto lines = listing();
    EXPECT_GE(find_line(lines, "   TZ IS GIVEN EQUAL ZERO WHICH IS NOT ALLOWED"), 0);
    EXPECT_GE(find_line(lines, " *** ERROR RETURN FROM EQINIT"), 0);
    // The refusal comes before the levels are set up, so RNZ keeps the zero given by SetUp.
    EXPECT_EQ(t.RNZ, 0.0f);
}

}  // namespace
