// Wave spectra: the moments of a tabulated spectrum, every spectrum type of SPECTR against closed
// forms and published shape ratios, the Ochi-Hubble and Torsethaugen two-peak spectra, the
// normalised spectra and the messages and parameter blocks of the listing.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "spectra_fixture.hpp"
#include "waves/torsethaugen.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

// Runs the spectrum routines on tabulated frequencies and checks the densities, their moments and
// the printed lines. In the fixture tests grid lays out the frequencies, record() receives the
// type and parameters, and spectr returns the densities; moments(s) then reduces them to a height
// and a period, and listing() gives the output. Record, frequencies and listing persist between
// calls of spectr within a test, so loops reset the record, and reopen the listing where its lines
// matter. The moment, Torsethaugen parameter and normalised tests call their routines directly on
// local arrays.
constexpr double PI = std::numbers::pi;

TEST(SpectralMoments, TrapezoidMomentsAndDerivedValues) {
    float m0, m1, m2, m4, hs, tz, eps;
    const std::vector<float> one{1.0f};
    // One point spans no interval, so all results must be 0 rather than the outcome of a division
    // by a zero moment.
    SPECTRAL_MOMENTS(1, one, one, one, m0, m1, m2, m4, hs, tz, eps);
    for (float v : {m0, m1, m2, m4, hs, tz, eps}) EXPECT_EQ(v, 0.0f);
    // Chosen so that the trapezoid rule differs from the exact integral: m4 = (0+1)/2 + (1+16)/2 =
    // 9, not 6.4, and m2 = 3, not 8/3. The width is then sqrt(1 - m2^2/(m0 m4)) = sqrt(1 - 9/18).
    const std::vector<float> x{0, 1, 2}, s{1, 1, 1};
    SPECTRAL_MOMENTS(3, x, x, s, m0, m1, m2, m4, hs, tz, eps);
    EXPECT_FLOAT_EQ(m0, 2.0f);
    EXPECT_FLOAT_EQ(m1, 2.0f);
    EXPECT_FLOAT_EQ(m2, 3.0f);
    EXPECT_FLOAT_EQ(m4, 9.0f);
    EXPECT_FLOAT_EQ(hs, static_cast<float>(4 * std::sqrt(2.0)));
    EXPECT_FLOAT_EQ(tz, static_cast<float>(2 * PI * std::sqrt(2.0 / 3.0)));
    EXPECT_FLOAT_EQ(eps, static_cast<float>(std::sqrt(0.5)));
}

TEST_F(SpectraTest, PiersonMoskowitzMatchesItsTruncatedClosedForms) {
    const float hs = 4.0f, tz = 8.0f, top = 3.0f;
    grid(4097, top);
    record().TYPE = 1;
    record().HS = hs;
    record().TZ = tz;
    const std::vector<float> s = spectr(1);
    // The formula divides by powers of the frequency, so the point at 0 needs a value of its own.
    EXPECT_EQ(s[0], 0.0f);
    // On [0, W] with R = W TZ/(2 pi) and c = 1/pi: m0 = HS^2/16 exp(-c/R^4) and
    // m2 = (2 pi/TZ)^2 HS^2/16 (1 - erf(sqrt(c)/R^2)).
    const double R = top * tz / (2 * PI), c = 1 / PI;
    const double m0 = hs * hs / 16.0 * std::exp(-c / std::pow(R, 4));
    const double m2 = std::pow(2 * PI / tz, 2) * hs * hs / 16.0 * (1 - std::erf(std::sqrt(c) / (R * R)));
    const Moments m = moments(s);
    EXPECT_NEAR(m.hs, 4 * std::sqrt(m0), 1e-3 * 4 * std::sqrt(m0));
    EXPECT_NEAR(m.tz, 2 * PI * std::sqrt(m0 / m2), 1e-3 * 2 * PI * std::sqrt(m0 / m2));
    // The listed block: TP = 1.4077158 TZ, ALFA = 0.3125 HS^2 (2 pi/TP)^4 / g^2.
    const auto lines = listing();
    const long at = find_line(lines, "    PIERSON-MOSKOWITZ (PM) SPECTRUM (COMPUTED) :");
    ASSERT_GE(at, 0);
    // TP and ALFA come from the requested HS = 4 and TZ = 8, whereas the HS and TZ printed beside
    // them are those measured on the tabulated spectrum.
    const double tp = 1.4077158 * 8.0, alfa = 0.3125 * 16 * std::pow(6.2831855 / tp, 4) / (9.81 * 9.81);
    char expected[200];
    std::snprintf(expected, sizeof expected, "       HS    =%8.2f  TZ    =%8.2f  ALFA  =%8.4f  TP    =%8.2f",
                  m.hs, m.tz, alfa, tp);
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 2)], expected);
}

// What one JONSWAP run shows: the height measured on the returned densities, the peak period read
// from the parameter block, and the correction passes found in the listing.
struct JonswapListed {
    double hs_c, tp;
    int passes_up;   // " SPECTR TSTRJW=" lines
    bool all_up;     // every such line has TESTD > 0
};

class JonswapTest : public SpectraTest {
protected:
    JonswapListed run(float tz, float gamma, float hs = 4.0f) {
        // A fresh listing for each run keeps the correction lines of earlier runs out of the
        // count.
        EXPECT_EQ(reopen_listing(), 0);
        grid(2049, 8.0f);
        record() = IrregularSeaSpectrumRecord{};
        record().TYPE = 2;
        record().HS = hs;
        record().TZ = tz;
        record().GAMMA = gamma;
        const std::vector<float> s = spectr(2);
        const auto lines = listing();
        // The flag starts true and stays true when no correction line is found, so it proves
        // something only together with a positive passes_up.
        JonswapListed r{moments(s).hs, 0.0, 0, true};
        const long at = find_line(lines, "    JONSWAP (JW) SPECTRUM (COMPUTED) :");
        EXPECT_GE(at, 0);
        // If the block is absent, tp stays 0 and the caller's check fails, instead of the listing
        // being indexed out of range.
        if (at >= 0) r.tp = field_after(lines[static_cast<std::size_t>(at + 2)], "TP    =");
        for (const auto& l : lines)
            if (l.rfind(" SPECTR TSTRJW=", 0) == 0) {
                ++r.passes_up;
                r.all_up = r.all_up && field_after(l, "TESTD =") > 0.0;
            }
        return r;
    }
};

TEST_F(JonswapTest, PeakPeriodFollowsThePublishedRatioAndHeightIsScaled) {
    for (float tz = 4.0f; tz <= 14.0f; tz += 2.0f) {
        const JonswapListed r = run(tz, 3.3f);
        // The coarse 0.05-rad/s fit of the height drifts as the peak narrows towards long periods.
        EXPECT_NEAR(r.hs_c, 4.0, (tz <= 12.0f ? 0.01 : 0.02) * 4.0) << tz;
        // The ratio belongs to a peak factor of 3.3: TZ = 8 should give about 10.29 s. With a
        // factor of 1, checked below, the ratio is the Pierson-Moskowitz one of 1.4077.
        EXPECT_NEAR(r.tp, 1.2863 * tz, 0.005 * 1.2863 * tz) << tz;
        EXPECT_EQ(r.passes_up, 0) << tz;
        const JonswapListed p = run(tz, 1.0f);
        EXPECT_NEAR(p.tp, 1.4077 * tz, 0.005 * 1.4077 * tz) << tz;
    }
}

TEST_F(JonswapTest, OnlyUpwardCorrectionsAreListed) {
    EXPECT_EQ(run(2.0f, 1.0f).passes_up, 0);
    for (float gamma : {1.0f, 3.3f}) {
        // A period of 25 s forces upward corrections for both peak factors, while the run at 2 s
        // above must list none.
        const JonswapListed r = run(25.0f, gamma);
        EXPECT_GT(r.passes_up, 0) << gamma;
        EXPECT_TRUE(r.all_up) << gamma;
    }
}

TEST_F(SpectraTest, JonswapParameterBlocks) {
    grid(2049, 8.0f);
    record().TYPE = 2;
    record().HS = 4.0f;
    record().TZ = 8.0f;
    spectr(2);
    // Only the type changes; height and period stay in the record. GAMMA is not assigned in this
    // test, yet both blocks must list 3.30, with widths 0.07 and 0.09.
    record().TYPE = 12;
    spectr(12);
    // Golden blocks (the fitted TP near the published 1.2863 TZ; the full-range TP near it too).
    EXPECT_EQ(listing(), (std::vector<std::string>{
                             "", "    JONSWAP (JW) SPECTRUM (COMPUTED) :", "",
                             "       HS    =    4.00  TZ    =    8.00  ALPHA =  0.0048  TP    =   10.26",
                             "       GAMMA =    3.30  SIGMAA=  0.0700  SIGMAB=  0.0900", "",
                             "", "    JONSWAP SPECTRUM  (FULL FREQUENCY RANGE) (COMPUTED) :", "",
                             "       HS    =    4.00  TZ    =    8.02  ALPHA =  0.0047  TP    =   10.29",
                             "       GAMMA =    3.30  SIGMAA=  0.0700  SIGMAB=  0.0900", ""}));
}

TEST_F(SpectraTest, TypeZeroIsASinglePassJonswapWithoutParameterBlock) {
    grid(1025, 4.0f);
    record().TYPE = 0;
    record().HS = 3.0f;
    record().TZ = 7.0f;
    const std::vector<float> s = spectr(0);
    EXPECT_GT(*std::max_element(s.begin(), s.end()), 0.0f);
    // The margin is wide, 0.1 on a height of 3, because this type makes a single pass and does not
    // refine the fit.
    EXPECT_NEAR(moments(s).hs, 3.0, 0.1);
    auto lines = listing();
    EXPECT_EQ(count_prefix(lines, "    JONSWAP"), 0);
    EXPECT_EQ(count_prefix(lines, " SPECTR TSTRJW="), 0);

    ASSERT_EQ(reopen_listing(), 0);
    // With two spectra the message about missing calculated data must appear, although type 0 does
    // return densities: it stands in place of the parameter block.
    IRREGULAR_SEA_DATA.NSPEC = 2;
    record().NUMBER = 1;
    spectr(0);
    lines = listing();
    EXPECT_GE(find_line(lines, "    No calculated data for this type of spectrum."), 0);
}

TEST_F(SpectraTest, FullRangeJonswapReproducesHeightAndPeriodAndKeepsItsIntegrals) {
    const float hs = 6.0f, tz = 9.0f;
    record().TYPE = 12;
    record().HS = hs;
    record().TZ = tz;
    // Reaching 20 omega_p (omega_p about 2 pi/(1.29 TZ)).
    grid(8193, 20.0f * 6.2831855f / (1.29f * tz));
    // The grid ends near 10.8 rad/s, since TP is about 11.6 s and omega_p about 0.54. The
    // full-range type needs this long tail for its period, because m2 weights high frequencies.
    const std::vector<float> s1 = spectr(12);
    const Moments m = moments(s1);
    EXPECT_NEAR(m.hs, hs, 2e-3 * hs);
    EXPECT_NEAR(m.tz, tz, 5e-3 * tz);
    const std::vector<float> s2 = spectr(12);
    // Equality to the last bit: whatever the first call keeps for later use must give the second
    // call exactly the same densities.
    EXPECT_EQ(s1, s2);
    const auto lines = listing();
    EXPECT_EQ(count_prefix(lines, "    JONSWAP SPECTRUM  (FULL FREQUENCY RANGE) (COMPUTED) :"), 2);
}

TEST_F(SpectraTest, OchiHubbleHeightsAddInEnergy) {
    struct Case {
        float hs1, tp1, hs2, tp2;
    };
    grid(20001, 6.0f);
    for (const Case c : {Case{3, 12, 2, 6}, Case{5, 10, 0, 5}, Case{4, 15, 3, 8}}) {
        record() = IrregularSeaSpectrumRecord{};
        record().TYPE = 4;
        record().HS1 = c.hs1;
        record().TP1 = c.tp1;
        record().HS2 = c.hs2;
        record().TP2 = c.tp2;
        const std::vector<float> s = spectr(4);
        // Energy goes with the square of the height, so 3 and 2 combine to sqrt(13), about 3.61,
        // not 5. A second height of 0 leaves the first unchanged.
        const double expected = std::sqrt(c.hs1 * c.hs1 + c.hs2 * c.hs2);
        // For this type HS is a result: spectr writes the combined height into the record, which
        // held 0 before.
        EXPECT_NEAR(record().HS, expected, 1e-3 * expected);
        EXPECT_NEAR(moments(s).hs, expected, 1e-3 * expected);
        EXPECT_GT(record().TZ, 0.0f);
    }
    record() = IrregularSeaSpectrumRecord{};
    record().TYPE = 4;
    // Stale values on purpose: with both peak heights at 0 the call must overwrite them with 0,
    // not leave 5 standing.
    record().HS = record().TZ = 5.0f;
    const std::vector<float> s = spectr(4);
    EXPECT_EQ(record().HS, 0.0f);
    EXPECT_EQ(record().TZ, 0.0f);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v == 0.0f; }));
}

TEST_F(SpectraTest, TorsethaugenOriginalMatchesReferenceValues) {
    // Reference densities of the same two-peak parameterisation computed independently.
    struct Case {
        float hs, tp;
        double s[4];
    };
    const float at[4] = {0.3f, 0.5f, 0.8f, 1.2f};
    grid(1201, 6.0f);   // steps of 0.005 rad/s hold the four frequencies
    for (const Case& c : {Case{7, 11, {0.13335, 5.76999, 2.78629, 0.55862}},
                          Case{10, 8, {4.28307, 6.79187, 14.1261, 1.43356}},
                          Case{12, 16, {7.29066, 13.8264, 3.08717, 0.66442}}}) {
        record() = IrregularSeaSpectrumRecord{};
        record().TYPE = 5;
        record().HS1 = c.hs;
        record().TP1 = c.tp;
        const std::vector<float> s = spectr(5);
        for (int j = 0; j < 4; ++j) {
            // Rounded rather than truncated, because a quotient such as 0.3/0.005 in single
            // precision may fall just below 60 and select the neighbouring point.
            const auto k = static_cast<std::size_t>(std::lround(at[j] / 0.005f));
            // The point at 0.3 rad/s gets twice the margin of the others.
            EXPECT_NEAR(s[k], c.s[j], (j == 0 ? 0.02 : 0.01) * c.s[j]) << c.hs << " " << at[j];
        }
        // The tight margin goes with densities rescaled to the requested height on this grid. The
        // simplified type below is allowed 3 %, since its densities are returned without that
        // step.
        EXPECT_NEAR(moments(s).hs, c.hs, 1e-4 * c.hs);
        EXPECT_EQ(record().HS, c.hs);
        EXPECT_GT(record().TZ, 0.0f);
        EXPECT_EQ(s[0], 0.0f);
    }
}

TEST_F(SpectraTest, TorsethaugenSimplifiedKeepsItsClosedFormScaling) {
    grid(2401, 6.0f);
    for (float tp : {6.0f, 11.0f, 16.0f}) {
        record() = IrregularSeaSpectrumRecord{};
        record().TYPE = 6;
        record().HS1 = 8.0f;
        record().TP1 = tp;
        const std::vector<float> s = spectr(6);
        EXPECT_NEAR(moments(s).hs, 8.0, 0.03 * 8.0) << tp;
        // The period returned is that of the renormalised copy.
        std::vector<float> copy = s;
        const auto& f = IRREGULAR_SEA_ARRAYS.SPECTRUM_FREQUENCIES;
        float tz = 0;
        int st = -5;
        NORMALISE_PEAK(static_cast<int>(copy.size()), f, 8.0f, tp, copy, tz, st);
        EXPECT_EQ(st, 0);
        EXPECT_FLOAT_EQ(record().TZ, tz) << tp;
    }
}

TEST(Torsethaugen, BranchesAtAndBeyondTheFullyDevelopedPeak) {
    // For HS = 8 the fully developed period is 6.6 * 2 = 13.2 s. There the first peak takes the
    // whole height, the second has height 0, and its period is still set, to 15.2 s.
    const float hs = 8.0f, tpf = 6.6f * std::cbrt(hs);
    float h1, tp1, g1, n1, m1, g01, h2, tp2, g2, n2, m2, g02;
    int st = -1;
    TORSETHAUGEN_PARAMETERS(hs, tpf, 9.81f, h1, tp1, g1, n1, m1, g01, h2, tp2, g2, n2, m2, g02, st);
    EXPECT_EQ(st, 0);
    EXPECT_FLOAT_EQ(h1, hs);
    EXPECT_EQ(h2, 0.0f);
    EXPECT_FLOAT_EQ(tp2, tpf + 2.0f);
    // TP above 25 s: EPS_U above 1, used as it is.
    TORSETHAUGEN_PARAMETERS(hs, 30.0f, 9.81f, h1, tp1, g1, n1, m1, g01, h2, tp2, g2, n2, m2, g02, st);
    // This is 16.8/11.8, about 1.42. The exponential below then all but vanishes, so the first
    // peak keeps 0.6 of the height, 4.8 m. Limiting the ratio to 1 would show up in the peak
    // factor, which grows with 1 + 6 EPS_U.
    const double eps_u = (30.0 - tpf) / (25.0 - tpf);
    const double r = 0.6 + 0.4 * std::exp(-std::pow(eps_u / 0.3, 2));
    EXPECT_NEAR(h1, r * hs, 1e-5 * hs);
    EXPECT_NEAR(g1, 35 * (1 + 3.5 * std::exp(-8.0)) * std::pow(2 * PI * hs / (9.81 * tpf * tpf), 0.857) *
                        (1 + 6 * eps_u), 1e-4 * g1);
    EXPECT_TRUE(std::isfinite(tp2) && tp2 > 0.0f);
    TORSETHAUGEN_SIMPLIFIED_PARAMETERS(hs, tpf, 9.81f, h1, tp1, g1, n1, m1, g01, h2, tp2, g2, n2, m2, g02, st);
    EXPECT_EQ(h2, 0.0f);
    EXPECT_EQ(g01, 3.26f);
    // GAMMA = 1: the peak factor is 1 and the shape is x^-N exp(-(N/M) x^-M).
    const std::vector<float> w{0.0f, 0.5f, 1.0f};
    std::vector<float> s(3, 0.0f);
    // A peak period of 2 pi puts the peak at 1 rad/s, so x equals the frequency itself. The three
    // points are then x = 0, 0.5 and 1, the last giving exp(-1).
    TORSETHAUGEN_PEAK(false, 1.0f, 6.2831855f, 1.0f, 4.0f, 4.0f, 1.0f, 3, w, s, st);
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_NEAR(s[1], std::pow(0.5, -4) * std::exp(-std::pow(0.5, -4)), 1e-6);
    EXPECT_NEAR(s[2], std::exp(-1.0), 1e-6);
}

TEST_F(SpectraTest, TypesWithoutFormulaGiveNoDensity) {
    grid(513, 4.0f);
    IRREGULAR_SEA_DATA.NSPEC = 2;
    // For these types a positive height and period are not enough: the densities must be zero
    // throughout and the listing must say so under the number of the spectrum.
    for (int type : {3, 7, 8, 9, 10, 13}) {
        ASSERT_EQ(reopen_listing(), 0);
        record() = IrregularSeaSpectrumRecord{};
        record().NUMBER = 2;
        record().TYPE = type;
        record().HS = 4.0f;
        record().TZ = 8.0f;
        const std::vector<float> s = spectr(type);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v == 0.0f; })) << type;
        const auto lines = listing();
        const long at = find_line(lines, "    SPECTRUM NO  2");
        ASSERT_GE(at, 0) << type;
        EXPECT_EQ(lines[static_cast<std::size_t>(at + 2)], "    No calculated data for this type of spectrum.");
    }
}

// The height is never set and stays 0. A single spectrum gives the message that there is no wave
// action at all; with two, the message is limited to this one and follows its heading.
TEST_F(SpectraTest, ZeroHeightMessages) {
    grid(257, 4.0f);
    record().TYPE = 1;
    record().NUMBER = 1;
    spectr(1);
    auto lines = listing();
    EXPECT_GE(find_line(lines, "    Significant wave height = 0. No wave action considered during calculation."), 0);
    ASSERT_EQ(reopen_listing(), 0);
    IRREGULAR_SEA_DATA.NSPEC = 2;
    spectr(1);
    lines = listing();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "", "    SPECTRUM NO  1", "",
                         "    Significant wave height = 0. No wave action from this spectrum considered during calculation.",
                         ""}));
}

TEST_F(SpectraTest, PositiveHeightWithoutPeriodFails) {
    grid(257, 4.0f);
    struct Case {
        int type;
        float tz, hs1, tp1, hs2, tp2;
    };
    // Each type is tested on the period it depends on: 1, 2, 11 and 12 on TZ, 5 and 6 on TP1. In
    // the type 4 case the second peak has a height of 2 but no period, and neither the valid first
    // peak nor TZ = 8 makes up for it.
    for (const Case c : {Case{1, 0, 0, 0, 0, 0}, Case{2, -1, 0, 0, 0, 0}, Case{11, 0, 0, 0, 0, 0},
                         Case{12, 0, 0, 0, 0, 0}, Case{4, 8, 3, 10, 2, 0}, Case{5, 8, 3, 0, 0, 0},
                         Case{6, 8, 3, -2, 0, 0}}) {
        record() = IrregularSeaSpectrumRecord{};
        record().TYPE = c.type;
        record().HS = 4.0f;
        record().TZ = c.tz;
        record().HS1 = c.hs1;
        record().TP1 = c.tp1;
        record().HS2 = c.hs2;
        record().TP2 = c.tp2;
        int st = 0;
        const std::vector<float> s = spectr(c.type, 1, &st);
        EXPECT_EQ(st, -1) << c.type;
        // A failed call must still hand back zero densities, not a partly computed spectrum.
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v == 0.0f; })) << c.type;
    }
}

TEST(NormalisedSpectrum, OptionsOneAndTwoAndUnknownOption) {
    std::vector<float> w(4001), s(4001);
    for (std::size_t k = 0; k < w.size(); ++k) w[k] = 0.001f * static_cast<float>(k);
    float tz = 8.0f, alpha = 0, omega_p = 0;
    // Success leaves the status as it was, here 7, and an unknown option sets -1. A caller
    // therefore has to initialise it before the call.
    int st = 7;
    NORMALISED_SPECTRUM(1, 4001, w, s, 4.0f, tz, alpha, omega_p, 0.0f, 3.3f, 0.07f, 0.09f, 9.81f, st);
    EXPECT_EQ(st, 7);
    EXPECT_FLOAT_EQ(omega_p, 4.4610615f / 8.0f);
    // With steps of 0.001 the index is the frequency in thousandths: omega_p is about 0.5577, so
    // point 558 is used. The expected density takes w[kp], not omega_p, because the grid point
    // lies slightly off the peak.
    const std::size_t kp = static_cast<std::size_t>(std::lround(omega_p / 0.001f));
    EXPECT_NEAR(s[kp], 0.3125 * 16 / omega_p * std::pow(w[kp] / omega_p, -5) *
                           std::exp(-1.25 * std::pow(w[kp] / omega_p, -4)), 1e-4 * s[kp]);
    NORMALISED_SPECTRUM(2, 4001, w, s, 4.0f, tz, alpha, omega_p, 0.0f, 1.0f, 0.07f, 0.09f, 9.81f, st);
    // gamma = 1: the Pierson-Moskowitz shape, so the peak lies at 4.4610615/TZ up to the cut at 0.6.
    EXPECT_NEAR(omega_p, 4.4610615 / 8.0, 2e-3 * omega_p);
    // An unknown option must be refused before anything is written, so the densities of the
    // previous call have to survive unchanged.
    std::vector<float> kept = s;
    NORMALISED_SPECTRUM(4, 4001, w, s, 4.0f, tz, alpha, omega_p, 0.0f, 1.0f, 0.07f, 0.09f, 9.81f, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(s, kept);
}

}  // namespace
