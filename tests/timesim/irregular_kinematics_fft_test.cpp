// FFT point kinematics of the irregular sea: single components against linear wave theory and
// Wheeler's stretched profile, Parseval's relation, directions, spectra, scaling, the sum of the
// per-direction syntheses and the single-instant entry against the whole series.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../waves/listing_fixture.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/simulation_control.hpp"
#include "state/member/member_state.hpp"
#include "state/sea/constrained_wave_arrays.hpp"
#include "timesim/constrained_stream_function.hpp"
#include "timesim/constrained_wave_embedding.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "waves/fft_sea_setup.hpp"
#include "timesim/irregular_kinematics_fft.hpp"
#include "timesim/newwave_from_spectrum.hpp"
#include "timesim/simulation_setup.hpp"
#include "timesim/step_series_arrays.hpp"
#include "waves/fft_synthesis.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/sea/seain_fft_state.hpp"
#include "waves/wave_number.hpp"

using namespace tuvel;

namespace {

constexpr double PI = std::numbers::pi;
const std::vector<float> FIVE = {-1.5707964f, -0.7853982f, 0.0f, 0.7853982f, 1.5707964f};

class KinematicsTest : public waves_test::ListingTest {
protected:
    int n = 10, N = 1024, NF = 513;
    float dt = 0.5f, dw = 0.0f, d = 50.0f;

    void SetUp() override {
        ListingTest::SetUp();
        SEASTS = {};
        SEASTS(SEASTS_BLOCKAGE) = -1.0f;
        SEASTS(SEASTS_KIN_REDUCTION) = -1.0f;
        SEAIN_FFT_STATE = SeainFftStateBlock{};
        LOAD_LOGICALS = LoadLogicalsBlock{};
        MACCAMY_FUCHS_SWITCH = MacCamyFuchsSwitchBlock{};
        FFT_KINEMATICS_SWITCHES = FftKinematicsSwitchesBlock{};
        FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
        CONSTRAINED_WAVE_SETTINGS = ConstrainedWaveSettingsBlock{};
        CONSTRAINED_WAVE_ARRAYS = ConstrainedWaveArraysBlock{};
        CONSTRAINED_WAVE_DIRECTION = ConstrainedWaveDirectionBlock{};
        CONSTRAINED_WAVE_INSTANT = ConstrainedWaveInstantBlock{};
        CONSTRAINED_SPECTRUM_TABLES = ConstrainedSpectrumTablesBlock{};
    }
    // The FFT grid of exponent n_ and step dt_ in depth d_, with nspec spectra of neldir
    // directions (main directions dirs), every density 0; rotations by the set-up.
    void grid(int n_, float dt_, float d_, int nspec = 1, int neldir = 1, std::array<float, 2> dirs = {0.0f, 0.0f}) {
        n = n_;
        N = 1 << n;
        NF = N / 2 + 1;
        dt = dt_;
        d = d_;
        dw = (6.2831855f / (2.0f * dt)) / static_cast<float>(N / 2);
        IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
        a = IrregularSeaArraysBlock{};
        a.NF = NF;
        a.NELDIR = neldir;
        a.NSPEC = nspec;
        const auto all = static_cast<std::size_t>(NF * neldir * nspec);
        a.COMPONENT_PHASES.assign(all, 0.0f);
        a.COMPONENT_SPECTRA.assign(all, 0.0f);
        a.WAVE_NUMBERS.assign(NF, 0.0f);
        a.WAVE_NUMBER_DEPTHS.assign(NF, 0.0f);
        a.SPECTRUM_FREQUENCIES.assign(NF, 0.0f);
        a.MACCAMY_FUCHS_COLUMN.assign(NF, 1.0f);
        a.COMPONENTS_IN_USE = NF;
        for (int j = 1; j <= NF; ++j) {
            const float omega = static_cast<float>(j - 1) * dw;
            float k = 0.0f;
            int it = 0;
            WK906(omega, k, 9.81f, d, 0.0f, it);
            a.WAVE_NUMBERS[j - 1] = k;
            a.WAVE_NUMBER_DEPTHS[j - 1] = k * d;
            a.SPECTRUM_FREQUENCIES[j - 1] = omega;
        }
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        IRREGULAR_SEA_DATA.NSPEC = nspec;
        for (long s = 1; s <= nspec; ++s) {
            IRREGULAR_SEA_DATA.SPECTRUM(s).DIRECTION = dirs[static_cast<std::size_t>(s - 1)];
            IRREGULAR_SEA_DATA.SPECTRUM(s).NELDIR = neldir;
            for (int e = 1; e <= 5; ++e) IRREGULAR_SEA_DATA.SPECTRUM(s).EPART(e) = 0.2f;
        }
        WATER_DEPTH_STATE.DEPTH = d;
        int status = 0;
        SETSIM(5, status);
        ASSERT_EQ(status, 0);
    }
    // A JONSWAP-like density on every line and random phases, per spectrum and direction.
    void random_sea(float hs = 3.0f, float tp = 9.0f) {
        IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
        unsigned seed = 17;
        for (int s = 1; s <= a.NSPEC; ++s)
            for (int dir = 1; dir <= a.NELDIR; ++dir)
                for (int j = 2; j <= NF; ++j) {
                    const double w = (j - 1) * dw, wp = 2 * PI / (tp + s);
                    const double pm = 5.0 / 16.0 * hs * hs * std::pow(wp, 4) / std::pow(w, 5) * std::exp(-1.25 * std::pow(wp / w, 4));
                    a.spectrum(j, dir, s) = static_cast<float>(pm * std::pow(3.3, std::exp(-std::pow(w - wp, 2) / (2 * 0.08 * 0.08 * wp * wp))) * (0.5 + 0.1 * dir));
                    seed = seed * 1103515245u + 12345u;
                    a.phase(j, dir, s) = static_cast<float>((seed >> 8) % 100000) * 6.2831855f / 100000.0f;
                }
    }
    std::vector<float> run(float x, float y, float z, int ndir = 1, std::vector<float> offsets = {0.0f}) {
        std::vector<float> series(static_cast<std::size_t>(7 * (N + 1)), 99.0f);
        int status = 5;
        IRREGULAR_KINEMATICS_FFT(x, y, z, ndir, offsets, NF, n, N, dw, series, status);
        EXPECT_EQ(status, 0);
        return series;
    }
    float at(const std::vector<float>& s, int i, int c) const {
        return s[static_cast<std::size_t>(i - 1 + (N + 1) * (c - 1))];
    }
    double rms(const std::vector<float>& s, int c) const {
        double sum = 0;
        for (int i = 1; i <= N; ++i) sum += static_cast<double>(at(s, i, c)) * at(s, i, c);
        return std::sqrt(sum / N);
    }
    // Largest difference of channel c relative to the RMS of the expected channel.
    double relative_difference(const std::vector<float>& got, const std::vector<float>& want, int c) const {
        double m = 0;
        for (int i = 1; i <= N + 1; ++i) m = std::max(m, std::abs(static_cast<double>(at(got, i, c)) - at(want, i, c)));
        return m / std::max(rms(want, c), 1e-30);
    }
};

// One line j of amplitude 1 and phase phi against linear wave theory.
TEST_F(KinematicsTest, SingleComponentIsLinearWaveTheory) {
    for (const float depth : {30.0f, 50.0f, 100.0f}) {
        grid(10, 0.75f, depth, 1, 1, {30.0f, 0.0f});
        for (const float T : {4.0f, 8.0f, 12.0f, 16.0f}) {
            const int j = 1 + static_cast<int>(std::lround(2 * PI / T / dw));
            IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
            std::fill(a.COMPONENT_SPECTRA.begin(), a.COMPONENT_SPECTRA.end(), 0.0f);
            a.spectrum(j, 1, 1) = 1.0f / (2.0f * dw);
            a.phase(j, 1, 1) = 0.7f;
            const float x = 13.0f, y = -7.0f, z = depth - 5.0f;
            const std::vector<float> s = run(x, y, z);
            const double A = std::sqrt(2.0 * a.spectrum(j, 1, 1) * dw);
            const double w = (j - 1) * static_cast<double>(dw);
            const double k = a.WAVE_NUMBERS[j - 1], kd = a.WAVE_NUMBER_DEPTHS[j - 1];
            if (depth == 50.0f && T == 8.0f) {
                EXPECT_NEAR(k, 0.0631086, 2e-7);
            }
            const float theta = 30.0f / 180.0f * 3.1415927f;
            const double c = std::cos(theta), sn = std::sin(theta);
            const double xi = x * c + y * sn;
            const double ch = kd > 6.28 ? std::exp(k * (z - depth)) : std::cosh(k * z) / std::sinh(kd);
            const double sh = kd > 6.28 ? std::exp(k * (z - depth)) : std::sinh(k * z) / std::sinh(kd);
            for (int i = 1; i <= N + 1; ++i) {
                // The series runs on the exact FFT grid: (j - 1)(i - 1) 2 pi / N at sample i.
                const double arg = 2 * PI * (j - 1) * (i - 1) / N - k * xi - 0.7;
                const double u = A * w * ch * std::cos(arg), wz = -A * w * sh * std::sin(arg);
                const double ax = -A * w * w * ch * std::sin(arg), az = -A * w * w * sh * std::cos(arg);
                const double want[7] = {A * std::cos(arg), u * c, u * sn, wz, ax * c, ax * sn, az};
                const double tol = 1e-5 * A * w * w;
                for (int ch_ = 1; ch_ <= 7; ++ch_)
                    ASSERT_NEAR(at(s, i, ch_), want[ch_ - 1], ch_ == 1 ? 1e-5 * A : tol)
                        << "d " << depth << " T " << T << " sample " << i << " channel " << ch_;
            }
        }
    }
}

TEST_F(KinematicsTest, KdOfExactly628TakesTheHyperbolicForm) {
    grid(10, 0.75f, 100.0f);
    const int j = 97;
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    a.WAVE_NUMBERS[j - 1] = 0.0628f;
    a.WAVE_NUMBER_DEPTHS[j - 1] = 6.28f;
    a.spectrum(j, 1, 1) = 1.0f / (2.0f * dw);
    const float z = 10.0f;   // 90 m below still water: the two forms differ by far more than round-off
    const std::vector<float> s = run(0.0f, 0.0f, z);
    const double A = std::sqrt(2.0 * a.spectrum(j, 1, 1) * dw), w = (j - 1) * static_cast<double>(dw);
    const double hyperbolic = A * w * std::cosh(0.0628 * z) / std::sinh(6.28);
    const double exponential = A * w * std::exp(0.0628 * (z - 100.0));
    ASSERT_GT(std::abs(hyperbolic - exponential), 1e-3 * hyperbolic);
    EXPECT_NEAR(at(s, 1, 2), hyperbolic, 1e-5 * hyperbolic);
}

TEST_F(KinematicsTest, VarianceOfTheVelocityIsTheSpectralSum) {
    grid(12, 0.25f, 60.0f);
    random_sea();
    const float z = 57.0f;
    const std::vector<float> s = run(4.0f, 9.0f, z);
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    double want = 0;
    for (int j = 2; j <= NF; ++j) {
        const double k = a.WAVE_NUMBERS[j - 1], kd = a.WAVE_NUMBER_DEPTHS[j - 1], w = a.SPECTRUM_FREQUENCIES[j - 1];
        const double H = kd > 6.28 ? w * std::exp(k * (z - 60.0)) : w * std::cosh(k * z) / std::sinh(kd);
        want += (j == NF ? 0.5 : 1.0) * a.spectrum(j, 1, 1) * H * H * dw;
    }
    double mean = 0, square = 0;
    for (int i = 1; i <= N; ++i) {
        mean += at(s, i, 2);
        square += static_cast<double>(at(s, i, 2)) * at(s, i, 2);
    }
    mean /= N;
    EXPECT_NEAR(square / N - mean * mean, want, 1e-5 * want);
    for (int i = 1; i <= N; ++i) ASSERT_EQ(at(s, i, 3), 0.0f);   // along x only
}

TEST_F(KinematicsTest, PointAboveStillWaterTakesTheStillWaterKinematics) {
    grid(10, 0.5f, 40.0f);
    random_sea();
    const std::vector<float> above = run(1.0f, 2.0f, 43.0f);
    const std::vector<float> level = run(1.0f, 2.0f, 40.0f);
    EXPECT_EQ(above, level);
}

TEST_F(KinematicsTest, ElevationOnlyWritesChannelOneAlone) {
    grid(10, 0.5f, 40.0f, 1, 5);
    random_sea();
    const std::vector<float> full = run(5.0f, -3.0f, 30.0f, 5, FIVE);
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = 0;
    const std::vector<float> only = run(5.0f, -3.0f, 30.0f, 5, FIVE);
    for (int i = 1; i <= N + 1; ++i) {
        ASSERT_EQ(at(only, i, 1), at(full, i, 1));
        for (int c = 2; c <= 7; ++c) ASSERT_EQ(at(only, i, c), 99.0f);
    }
    // A caller that does not set the switch gets what the previous one left.
    const std::vector<float> again = run(5.0f, -3.0f, 30.0f, 5, FIVE);
    EXPECT_EQ(at(again, 1, 2), 99.0f);
}

TEST_F(KinematicsTest, DirectionsOfNoEnergyContributeNothing) {
    grid(10, 0.5f, 40.0f, 1, 5, {20.0f, 0.0f});
    random_sea();
    IrregularSeaSpectrumRecord& r = IRREGULAR_SEA_DATA.SPECTRUM(1);
    r.EPART = {{0.3f, 1e-7f, 0.4f, 0.3f, 0.0f}};
    const std::vector<float> skipped = run(5.0f, -3.0f, 30.0f, 5, FIVE);
    // The same sea with those two directions emptied and counted active.
    r.EPART = {{0.3f, 0.2f, 0.4f, 0.3f, 0.2f}};
    for (int j = 1; j <= NF; ++j) {
        IRREGULAR_SEA_ARRAYS.spectrum(j, 2, 1) = 0.0f;
        IRREGULAR_SEA_ARRAYS.spectrum(j, 5, 1) = 0.0f;
    }
    const std::vector<float> emptied = run(5.0f, -3.0f, 30.0f, 5, FIVE);
    for (int c = 1; c <= 7; ++c) EXPECT_LT(relative_difference(skipped, emptied, c), 1e-6) << c;
}

TEST_F(KinematicsTest, LongCrestedSeaIgnoresTheEnergyParts) {
    grid(10, 0.5f, 40.0f, 1, 1, {45.0f, 0.0f});
    random_sea();
    IRREGULAR_SEA_DATA.SPECTRUM(1).EPART = {};
    const std::vector<float> s = run(5.0f, -3.0f, 30.0f, 1, {0.7f});
    EXPECT_GT(rms(s, 1), 0.1);
    // Along 45 degrees: equal x and y velocities.
    for (int i = 1; i <= N + 1; ++i) ASSERT_NEAR(at(s, i, 2), at(s, i, 3), 1e-5 * rms(s, 2));
}

TEST_F(KinematicsTest, TwoSpectraAdd) {
    grid(10, 0.5f, 40.0f, 2, 5, {10.0f, 100.0f});
    random_sea();
    const std::vector<float> both = run(5.0f, -3.0f, 30.0f, 5, FIVE);
    const std::vector<float> spectra = IRREGULAR_SEA_ARRAYS.COMPONENT_SPECTRA;
    const std::size_t half = spectra.size() / 2;
    std::fill(IRREGULAR_SEA_ARRAYS.COMPONENT_SPECTRA.begin() + static_cast<long>(half), IRREGULAR_SEA_ARRAYS.COMPONENT_SPECTRA.end(), 0.0f);
    const std::vector<float> first = run(5.0f, -3.0f, 30.0f, 5, FIVE);
    IRREGULAR_SEA_ARRAYS.COMPONENT_SPECTRA = spectra;
    std::fill(IRREGULAR_SEA_ARRAYS.COMPONENT_SPECTRA.begin(), IRREGULAR_SEA_ARRAYS.COMPONENT_SPECTRA.begin() + static_cast<long>(half), 0.0f);
    const std::vector<float> second = run(5.0f, -3.0f, 30.0f, 5, FIVE);
    std::vector<float> sum(both.size());
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] = first[i] + second[i];
    for (int c = 1; c <= 7; ++c) {
        EXPECT_LT(relative_difference(both, sum, c), 1e-5) << c;
        EXPECT_GT(rms(second, c), 0.05 * rms(both, c)) << c;
    }
}

TEST_F(KinematicsTest, ReductionFactorScalesTheHorizontalChannels) {
    grid(10, 0.5f, 40.0f, 1, 1, {30.0f, 0.0f});
    random_sea();
    const std::vector<float> plain = run(1.0f, 1.0f, 35.0f);
    for (const float f : {0.0f, -1.0f}) {
        SEASTS(SEASTS_KIN_REDUCTION) = f;
        EXPECT_EQ(run(1.0f, 1.0f, 35.0f), plain) << f;
    }
    SEASTS(SEASTS_KIN_REDUCTION) = 0.9f;
    const std::vector<float> s = run(1.0f, 1.0f, 35.0f);
    for (int i = 1; i <= N + 1; ++i)
        for (int c = 1; c <= 7; ++c) {
            const bool horizontal = c == 2 || c == 3 || c == 5 || c == 6;
            ASSERT_EQ(at(s, i, c), horizontal ? at(plain, i, c) * 0.9f : at(plain, i, c)) << c;
        }
}

TEST_F(KinematicsTest, MacCamyFuchsScalesTheHorizontalAccelerations) {
    struct Case {
        int measured;
        float cm, factor;
    };
    for (const Case k : {Case{0, 1.5f, 0.8f / 1.5f}, Case{0, 0.0f, 0.8f / 2.0f}, Case{-1, 1.5f, 0.64f / 1.5f},
                         Case{-1, -1.0f, 0.64f / 2.0f}}) {
        grid(10, 0.5f, 40.0f, 1, 1, {30.0f, 0.0f});
        random_sea();
        SEAIN_FFT_STATE.MEASURED_SEA = k.measured;
        MACCAMY_FUCHS_SWITCH = {};
        const std::vector<float> plain = run(1.0f, 1.0f, 35.0f);
        std::fill(IRREGULAR_SEA_ARRAYS.MACCAMY_FUCHS_COLUMN.begin(), IRREGULAR_SEA_ARRAYS.MACCAMY_FUCHS_COLUMN.end(), 0.64f);
        MACCAMY_FUCHS_SWITCH.SWITCH = -1;
        MACCAMY_FUCHS_SWITCH.CM = k.cm;
        const std::vector<float> s = run(1.0f, 1.0f, 35.0f);
        for (int c = 1; c <= 7; ++c) {
            const bool scaled = c == 5 || c == 6;
            for (int i = 1; i <= N + 1; ++i)
                ASSERT_NEAR(at(s, i, c), (scaled ? k.factor : 1.0f) * at(plain, i, c), 2e-6 * rms(plain, c))
                    << "measured " << k.measured << " CM " << k.cm << " channel " << c;
        }
    }
}

TEST_F(KinematicsTest, SeriesIsPeriodicAndFinite) {
    grid(11, 0.4f, 80.0f, 2, 5, {0.0f, 60.0f});
    random_sea();
    IRREGULAR_SEA_ARRAYS.spectrum(1, 1, 1) = 0.5f;   // the zero-frequency line
    const std::vector<float> s = run(-20.0f, 15.0f, 70.0f, 5, FIVE);
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(at(s, N + 1, c), at(s, 1, c)) << c;
        for (int i = 1; i <= N + 1; ++i) ASSERT_TRUE(std::isfinite(at(s, i, c))) << c;
    }
}

// The Part's per-direction syntheses, summed in the time domain, against the frequency-domain sum.
TEST_F(KinematicsTest, FrequencyDomainSumEqualsThePerDirectionSyntheses) {
    grid(10, 0.5f, 40.0f, 2, 5, {15.0f, -70.0f});
    random_sea();
    IRREGULAR_SEA_DATA.SPECTRUM(2).EPART(4) = 0.0f;
    const float x = 7.0f, y = -4.0f, z = 32.0f;
    const std::vector<float> s = run(x, y, z, 5, FIVE);

    int status = 0;
    FFT_PLAN_SETUP(N, status);
    ASSERT_EQ(status, 0);
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    a.PACKED_SPECTRUM.assign(N + 1, 0.0f);
    a.SYNTHESIS_SERIES.assign(N + 1, 0.0f);
    std::vector<double> want(static_cast<std::size_t>(7 * (N + 1)), 0.0);
    const float zl = z - d;
    std::vector<float> H(NF), V(NF);
    for (int j = 0; j < NF; ++j) {
        const double k = a.WAVE_NUMBERS[j], kd = a.WAVE_NUMBER_DEPTHS[j], w = a.SPECTRUM_FREQUENCIES[j];
        H[j] = static_cast<float>(kd > 6.28 ? w * std::exp(k * zl) : w * std::cosh(k * (zl + d)) / std::sinh(kd));
        V[j] = static_cast<float>(kd > 6.28 ? w * std::exp(k * zl) : w * std::sinh(k * (zl + d)) / std::sinh(kd));
    }
    for (long sp = 1; sp <= 2; ++sp) {
        const double th = IRREGULAR_SEA_DATA.SPECTRUM(sp).DIRECTION / 180.0f * 3.1415927f;
        const double xs = x * std::cos(th) + y * std::sin(th), ys = -x * std::sin(th) + y * std::cos(th);
        for (int dir = 1; dir <= 5; ++dir) {
            if (!(IRREGULAR_SEA_DATA.SPECTRUM(sp).EPART(dir) > 1e-7f)) continue;
            const double cd = std::cos(FIVE[dir - 1]), sd = std::sin(FIVE[dir - 1]);
            const double xi = cd * xs + sd * ys;
            std::vector<float> phi(NF), amp(NF);
            const auto synth = [&](int kind, int channel, double fx, double fy) {
                for (int j = 1; j <= NF; ++j) {
                    const float S = a.spectrum(j, dir, sp), w = a.SPECTRUM_FREQUENCIES[j - 1];
                    const float f[5] = {1.0f, H[j - 1], V[j - 1], H[j - 1] * w, V[j - 1] * w};
                    amp[j - 1] = S * f[kind] * f[kind];
                    const double shift[5] = {0, 0, -PI / 2, -PI / 2, -PI};
                    phi[j - 1] = static_cast<float>(a.WAVE_NUMBERS[j - 1] * xi + a.phase(j, dir, sp) + shift[kind]);
                }
                int st = 0;
                FFT_SYNTHESIS(n, N, dw, NF, amp, phi, st);
                ASSERT_EQ(st, 0);
                for (int i = 0; i <= N; ++i) {
                    const double v = a.SYNTHESIS_SERIES[static_cast<std::size_t>(i)];
                    want[static_cast<std::size_t>(i + (N + 1) * (channel - 1))] += fx * v;
                    if (fy != 0.0) want[static_cast<std::size_t>(i + (N + 1) * channel)] += fy * v;
                }
            };
            const double gx = cd * std::cos(th) - sd * std::sin(th), gy = cd * std::sin(th) + sd * std::cos(th);
            synth(0, 1, 1.0, 0.0);
            synth(1, 2, gx, gy);
            synth(2, 4, 1.0, 0.0);
            synth(3, 5, gx, gy);
            synth(4, 7, 1.0, 0.0);
        }
    }
    std::vector<float> wanted(want.begin(), want.end());
    for (int c = 1; c <= 7; ++c) EXPECT_LT(relative_difference(s, wanted, c), 1e-5) << c;
}

// Special option 14: the own radix-2 transform makes every channel, with the library transform's
// samples to single-precision rounding, on each way of synthesis (one direction, several
// directions and spectra, Wheeler stretching of one and of several directions).
TEST_F(KinematicsTest, OwnTransformGivesTheLibrarySeries) {
    struct Case {
        int nspec, neldir, wheeler;
        float z;
    };
    const Case cases[] = {{1, 1, 0, 30.0f}, {2, 5, 0, 32.0f}, {1, 1, -1, 35.0f}, {2, 5, -1, 25.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nspec * 100 + c.neldir * 10 - c.wheeler);
        grid(10, 0.5f, 40.0f, c.nspec, c.neldir, {15.0f, -70.0f});
        random_sea();
        LOAD_LOGICALS.WHEELER_STRETCHING = c.wheeler;
        const int ndir = c.neldir == 1 ? 1 : 5;
        const std::vector<float> offsets = ndir == 1 ? std::vector<float>{0.0f} : FIVE;
        SEAIN_FFT_STATE.OWN_TRANSFORM = 0;
        const std::vector<float> library = run(7.0f, -4.0f, c.z, ndir, offsets);
        SEAIN_FFT_STATE.OWN_TRANSFORM = 1;
        const std::vector<float> own = run(7.0f, -4.0f, c.z, ndir, offsets);
        for (int ch = 1; ch <= 7; ++ch) {
            EXPECT_LT(relative_difference(own, library, ch), 2e-6) << ch;
            EXPECT_EQ(at(own, N + 1, ch), at(own, 1, ch)) << ch;
        }
    }
}

// The option reaches the own transform: its work table failing to allocate fails the call (the
// library transform does not touch that table).
TEST_F(KinematicsTest, OwnTransformFailureIsAFailure) {
    grid(10, 0.5f, 40.0f);
    random_sea();
    std::vector<float> series(static_cast<std::size_t>(7 * (N + 1)));
    int status = 0;
    FFT_TABLES_ALLOCATION_FAILS = true;
    IRREGULAR_KINEMATICS_FFT(0.0f, 0.0f, 20.0f, 1, std::vector<float>{0.0f}, NF, n, N, dw, series, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(FFT_TABLES_ALLOCATION_FAILS);
    SEAIN_FFT_STATE.OWN_TRANSFORM = 1;
    IRREGULAR_KINEMATICS_FFT(0.0f, 0.0f, 20.0f, 1, std::vector<float>{0.0f}, NF, n, N, dw, series, status);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(FFT_TABLES_ALLOCATION_FAILS);
    EXPECT_EQ(listing(), (std::vector<std::string>{"      Array allocation error, stat=    5014",
                                                   " *** ERROR: RADIX2_WORK exceeds its limit of 0, index 5120"}));
    IRREGULAR_KINEMATICS_FFT(0.0f, 0.0f, 20.0f, 1, std::vector<float>{0.0f}, NF, n, N, dw, series, status);
    EXPECT_EQ(status, 0);
}

TEST_F(KinematicsTest, FailedAllocationIsAFailure) {
    grid(10, 0.5f, 40.0f);
    FFT_KINEMATICS_ALLOCATION_FAILS = true;
    std::vector<float> series(static_cast<std::size_t>(7 * (N + 1)));
    int status = 0;
    IRREGULAR_KINEMATICS_FFT(0.0f, 0.0f, 20.0f, 1, std::vector<float>{0.0f}, NF, n, N, dw, series, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(listing(), std::vector<std::string>{"      Array allocation error, stat=    5014"});
    // The next call allocates again.
    IRREGULAR_KINEMATICS_FFT(0.0f, 0.0f, 20.0f, 1, std::vector<float>{0.0f}, NF, n, N, dw, series, status);
    EXPECT_EQ(status, 0);
}

TEST_F(KinematicsTest, SeaThatDoesNotFitIsRefused) {
    grid(10, 0.5f, 40.0f);
    std::vector<float> series(static_cast<std::size_t>(7 * (N + 1)));
    int status = 0;
    IRREGULAR_KINEMATICS_FFT(0.0f, 0.0f, 20.0f, 5, FIVE, NF, n, N, dw, series, status);
    EXPECT_EQ(status, -1);
    series.resize(static_cast<std::size_t>(6 * (N + 1)));
    IRREGULAR_KINEMATICS_FFT(0.0f, 0.0f, 20.0f, 1, std::vector<float>{0.0f}, NF, n, N, dw, series, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(listing(), (std::vector<std::string>{" *** ERROR: IRREGULAR_SEA_ARRAYS direction exceeds its limit of 1, index 5",
                                                   " *** ERROR: KINEMATICS SERIES exceeds its limit of 6150, index 7175"}));
}

// Wheeler stretching of one component: u = a w cosh(k (z_s + d)) / sinh(kd) cos(.) at the
// stretched height z_s = d (z_L - eta) / (d + eta).
TEST_F(KinematicsTest, WheelerStretchingOfOneComponent) {
    grid(10, 0.5625f, 40.0f);
    const int j = 65;
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    a.spectrum(j, 1, 1) = 1.0f / (2.0f * dw);
    a.phase(j, 1, 1) = 0.3f;
    EXPECT_NEAR(a.WAVE_NUMBERS[j - 1], 0.0513444f, 2e-7f);
    LOAD_LOGICALS.WHEELER_STRETCHING = -1;
    const std::vector<float> s = run(0.0f, 0.0f, 30.0f);
    const double A = std::sqrt(2.0 * a.spectrum(j, 1, 1) * dw), w = (j - 1) * static_cast<double>(dw);
    const double k = a.WAVE_NUMBERS[j - 1], kd = a.WAVE_NUMBER_DEPTHS[j - 1];
    for (int i = 1; i <= N + 1; ++i) {
        const double arg = 2 * PI * (j - 1) * (i - 1) / N - 0.3;
        const double eta = A * std::cos(arg);
        const double zs = 40.0 * (-10.0 - eta) / (40.0 + eta);
        const double u = A * w * std::cosh(k * (zs + 40.0)) / std::sinh(kd) * std::cos(arg);
        ASSERT_NEAR(at(s, i, 2), u, 1e-3 * A * w) << i;
        ASSERT_NEAR(at(s, i, 1), eta, 1e-5 * A) << i;   // the elevation is not stretched
    }
}

TEST_F(KinematicsTest, WheelerAtTheSeaBedAndAboveTheCrests) {
    grid(10, 0.5f, 40.0f);
    random_sea(2.0f, 8.0f);
    const std::vector<float> bed = run(3.0f, 1.0f, 0.0f);
    const std::vector<float> still = run(3.0f, 1.0f, 40.0f);
    LOAD_LOGICALS.WHEELER_STRETCHING = -1;
    const std::vector<float> bed_w = run(3.0f, 1.0f, 0.0f);
    const std::vector<float> high_w = run(3.0f, 1.0f, 60.0f);
    for (int c = 1; c <= 7; ++c) {
        EXPECT_LT(relative_difference(bed_w, bed, c), 1e-5) << c;
        EXPECT_LT(relative_difference(high_w, still, c), 1e-6) << c;
    }
}

// The single-instant entry against the whole series.
TEST_F(KinematicsTest, SingleInstantEqualsTheWholeSeries) {
    struct Case {
        int nspec, ndir, wheeler, kinematics;
        float x, y, z;
        int k;
    };
    const Case cases[] = {{1, 1, 0, -1, 3.0f, 4.0f, 30.0f, 1},    {1, 1, 0, -1, 3.0f, 4.0f, 30.0f, 1024},
                          {1, 5, 0, -1, -8.0f, 2.0f, 12.0f, 377}, {2, 5, 0, -1, 5.0f, 5.0f, 39.0f, 900},
                          {1, 1, -1, -1, 0.0f, 0.0f, 35.0f, 611}, {2, 5, -1, -1, 1.0f, -9.0f, 25.0f, 2},
                          {1, 1, 0, 0, 3.0f, 4.0f, 30.0f, 500},   {2, 1, -1, -1, 3.0f, 4.0f, 42.0f, 733}};
    for (const Case& c : cases) {
        grid(10, 0.5f, 40.0f, c.nspec, c.ndir == 1 ? 1 : 5, {25.0f, -40.0f});
        random_sea();
        LOAD_LOGICALS.WHEELER_STRETCHING = c.wheeler;
        FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = c.kinematics;
        const std::vector<float> offsets = c.ndir == 1 ? std::vector<float>{0.0f} : FIVE;
        const std::vector<float> s = run(c.x, c.y, c.z, c.ndir, offsets);
        std::vector<float> v(14, 7.0f);
        int status = 5;
        IRREGULAR_KINEMATICS_FFT_AT(c.x, c.y, c.z, c.ndir, offsets, NF, n, N, dw, c.k, v, status);
        ASSERT_EQ(status, 0);
        for (int ch = 1; ch <= (c.kinematics ? 7 : 1); ++ch)
            for (int m = 0; m < 2; ++m)
                EXPECT_NEAR(v[static_cast<std::size_t>(2 * (ch - 1) + m)], at(s, c.k + m, ch), 1e-5 * rms(s, ch))
                    << "case k " << c.k << " channel " << ch << " sample " << c.k + m;
        if (!c.kinematics) {
            for (int i = 2; i < 14; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i)], 0.0f);
        }
    }
}

// Short series against the wave lines summed at every sample: 4, 8, 16 and 32 samples (the
// transform's first pass takes the lines k and N/2 - k together, four pairs at a time from 32
// samples on, one pair at a time below), in seas of one and of five directions.
TEST_F(KinematicsTest, ShortSeriesAreTheSummedLines) {
    for (const int length : {2, 3, 4, 5}) {
        for (const int ndir : {1, 5}) {
            SCOPED_TRACE("2^" + std::to_string(length) + " samples, " + std::to_string(ndir) + " directions");
            grid(length, 0.5f, 40.0f, 1, ndir, {25.0f, -40.0f});
            random_sea();
            const std::vector<float> offsets = ndir == 1 ? std::vector<float>{0.0f} : FIVE;
            const std::vector<float> s = run(3.0f, 4.0f, 38.0f, ndir, offsets);
            for (int k = 1; k <= N; ++k) {
                std::vector<float> v(14, 7.0f);
                int status = 5;
                IRREGULAR_KINEMATICS_FFT_AT(3.0f, 4.0f, 38.0f, ndir, offsets, NF, n, N, dw, k, v, status);
                ASSERT_EQ(status, 0);
                for (int ch = 1; ch <= 7; ++ch)
                    EXPECT_NEAR(v[static_cast<std::size_t>(2 * (ch - 1))], at(s, k, ch), 1e-5 * rms(s, ch) + 1e-12)
                        << "channel " << ch << " sample " << k;
            }
        }
    }
}

// Long series against the wave lines summed at samples spread over them: 2^14 samples (one
// transform) and 2^15, 2^16 and 2^17 (a transform of that length is made as eight of an eighth of
// it, joined by a radix-8 pass), in seas of one and of five directions and two spectra, with
// Wheeler stretching once; the seven channels agree to 1e-5 of the channel's RMS.
TEST_F(KinematicsTest, LongSeriesAreTheSummedLines) {
    struct Case {
        int n, nspec, ndir, wheeler;
        float x, y, z;
    };
    const Case cases[] = {{14, 1, 1, 0, 3.0f, 4.0f, 38.0f},   {15, 1, 1, 0, 3.0f, 4.0f, 38.0f},
                          {16, 1, 1, 0, -7.0f, 2.0f, 39.5f},  {15, 2, 5, 0, 5.0f, -5.0f, 30.0f},
                          {16, 1, 1, -1, 1.0f, 9.0f, 37.0f}, {17, 1, 1, 0, 2.0f, -3.0f, 39.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("2^" + std::to_string(c.n) + " samples, " + std::to_string(c.ndir) + " directions, wheeler " +
                     std::to_string(c.wheeler));
        grid(c.n, 0.25f, 40.0f, c.nspec, c.ndir == 1 ? 1 : 5, {25.0f, -40.0f});
        random_sea();
        LOAD_LOGICALS.WHEELER_STRETCHING = c.wheeler;
        const std::vector<float> offsets = c.ndir == 1 ? std::vector<float>{0.0f} : FIVE;
        const std::vector<float> s = run(c.x, c.y, c.z, c.ndir, offsets);
        for (const int k : {1, 2, 9, N / 8 + 1, N / 3, N / 2 + 5, N - 7, N}) {
            std::vector<float> v(14, 7.0f);
            int status = 5;
            IRREGULAR_KINEMATICS_FFT_AT(c.x, c.y, c.z, c.ndir, offsets, NF, n, N, dw, k, v, status);
            ASSERT_EQ(status, 0);
            for (int ch = 1; ch <= 7; ++ch)
                for (int m = 0; m < 2; ++m)
                    EXPECT_NEAR(v[static_cast<std::size_t>(2 * (ch - 1) + m)], at(s, k + m, ch), 1e-5 * rms(s, ch))
                        << "channel " << ch << " sample " << k + m;
        }
    }
}

// The entry of chosen samples against the whole series, value for value, the seven channels, the
// elevation alone and the kinematics alone: one and five directions, two spectra, a point above still water, the
// horizontal reduction factor, and with Wheeler stretching (whose kinematics it reads from the
// whole series); the first, a middle and the last sample (N, equal to the first), in any order,
// with a stride wider than the channels, whose other values stay. Also in series of 2^15 and 2^16
// samples, whose transform is made in eighths and joined only where the picks lie.
TEST_F(KinematicsTest, ChosenSamplesAreThoseOfTheWholeSeries) {
    struct Case {
        int n, nspec, ndir, wheeler;
        float reduction, x, y, z;
    };
    const Case cases[] = {{10, 1, 1, 0, -1.0f, 3.0f, 4.0f, 30.0f},  {10, 1, 5, 0, -1.0f, -8.0f, 2.0f, 12.0f},
                          {10, 2, 5, 0, 0.9f, 5.0f, 5.0f, 39.0f},   {10, 1, 1, 0, 0.9f, 1.0f, 2.0f, 43.0f},
                          {10, 2, 1, -1, -1.0f, 3.0f, 4.0f, 37.0f}, {15, 1, 1, 0, -1.0f, 3.0f, 4.0f, 30.0f},
                          {15, 2, 5, 0, 0.9f, 5.0f, 5.0f, 39.0f},   {15, 1, 1, 0, 0.9f, 1.0f, 2.0f, 43.0f},
                          {16, 1, 5, 0, -1.0f, -8.0f, 2.0f, 12.0f}};
    constexpr std::size_t STRIDE = 9;
    for (const Case& c : cases) {
        grid(c.n, 0.5f, 40.0f, c.nspec, c.ndir == 1 ? 1 : 5, {25.0f, -40.0f});
        const auto last = static_cast<std::size_t>(N);
        const std::vector<std::size_t> picks = {last / 2 + 5, 0, last, 3, last - 1};
        random_sea();
        LOAD_LOGICALS.WHEELER_STRETCHING = c.wheeler;
        SEASTS(SEASTS_KIN_REDUCTION) = c.reduction;
        const std::vector<float> offsets = c.ndir == 1 ? std::vector<float>{0.0f} : FIVE;
        const std::vector<float> s = run(c.x, c.y, c.z, c.ndir, offsets);
        for (const int channels : {7, 1, 6}) {
            std::vector<float> v(picks.size() * STRIDE, 7.0f);
            int status = 5;
            FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = channels == 1 ? -1 : 0;   // (the entry sets its own)
            IRREGULAR_KINEMATICS_FFT_SAMPLES(c.x, c.y, c.z, c.ndir, offsets, NF, n, N, dw, picks, channels, v, STRIDE, status);
            ASSERT_EQ(status, 0);
            const int first = channels == 6 ? 2 : 1, last = channels == 1 ? 1 : 7;
            for (std::size_t i = 0; i < picks.size(); ++i) {
                for (int ch = first; ch <= last; ++ch)
                    EXPECT_EQ(v[i * STRIDE + static_cast<std::size_t>(ch - 1)], at(s, static_cast<int>(picks[i]) + 1, ch))
                        << "point z " << c.z << " sample " << picks[i] << " channel " << ch << " of " << channels;
                for (std::size_t j = 0; j < STRIDE; ++j) {
                    const int channel = static_cast<int>(j) + 1;
                    if (channel < first || channel > last) {
                        EXPECT_EQ(v[i * STRIDE + j], 7.0f) << "untouched value " << j;
                    }
                }
            }
        }
    }
}

// A sample beyond the series or values too short for the picks: the bounds line and a failure.
TEST_F(KinematicsTest, ChosenSamplesOutsideTheSeriesAreRefused) {
    grid(10, 0.5f, 40.0f);
    random_sea();
    for (const auto& [picks, size] : {std::pair<std::vector<std::size_t>, std::size_t>{{3, 1025}, 14},
                                      std::pair<std::vector<std::size_t>, std::size_t>{{3, 4}, 13}}) {
        std::vector<float> v(size, 0.0f);
        int status = 0;
        IRREGULAR_KINEMATICS_FFT_SAMPLES(3.0f, 4.0f, 30.0f, 1, std::vector<float>{0.0f}, NF, n, N, dw, picks, 7, v, 7, status);
        EXPECT_EQ(status, -1) << picks[1] << " " << size;
    }
    EXPECT_EQ(listing(), (std::vector<std::string>{" *** ERROR: KINEMATICS SERIES exceeds its limit of 1025, index 1026",
                                                  " *** ERROR: KINEMATICS SERIES exceeds its limit of 13, index 14"}));
}

// The entry of an instant between two samples against the linear interpolation of the whole
// series' samples, in seas of one and of five directions, of two spectra, with and without Wheeler
// stretching, at a sample, between samples and next to the later one, and at the last sample (whose
// next one is the first).
TEST_F(KinematicsTest, InstantBetweenSamplesIsTheInterpolatedSeries) {
    struct Case {
        int nspec, ndir, wheeler, kinematics;
        float x, y, z;
        int k;
        float f;
    };
    const Case cases[] = {{1, 1, 0, -1, 3.0f, 4.0f, 30.0f, 17, 0.0f},   {1, 1, 0, -1, 3.0f, 4.0f, 30.0f, 17, 0.3f},
                          {1, 1, 0, 0, 3.0f, 4.0f, 30.0f, 500, 0.75f},  {1, 5, 0, -1, -8.0f, 2.0f, 12.0f, 377, 0.5f},
                          {2, 5, 0, -1, 5.0f, 5.0f, 39.0f, 900, 0.999f}, {1, 1, -1, -1, 0.0f, 0.0f, 35.0f, 611, 0.4f},
                          {1, 1, -1, -1, 0.0f, 0.0f, 41.0f, 611, 0.6f},  {2, 5, -1, -1, 1.0f, -9.0f, 25.0f, 2, 0.2f},
                          {2, 1, -1, -1, 3.0f, 4.0f, 42.0f, 733, 0.9f},  {1, 1, 0, -1, 3.0f, 4.0f, 30.0f, 1024, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spectra " << c.nspec << " directions " << c.ndir << " Wheeler " << c.wheeler
                                        << " k " << c.k << " f " << c.f);
        grid(10, 0.5f, 40.0f, c.nspec, c.ndir == 1 ? 1 : 5, {25.0f, -40.0f});
        random_sea();
        LOAD_LOGICALS.WHEELER_STRETCHING = c.wheeler;
        FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = c.kinematics;
        const std::vector<float> offsets = c.ndir == 1 ? std::vector<float>{0.0f} : FIVE;
        std::vector<float> v(7, 7.0f);
        int status = 5;
        IRREGULAR_KINEMATICS_FFT_INSTANT(c.x, c.y, c.z, c.ndir, offsets, NF, n, N, dw, c.k, c.f, v, status);
        ASSERT_EQ(status, 0);
        const std::vector<float> s = run(c.x, c.y, c.z, c.ndir, offsets);
        for (int ch = 1; ch <= (c.kinematics ? 7 : 1); ++ch) {
            const double want = (1.0 - c.f) * at(s, c.k, ch) + c.f * at(s, c.k + 1, ch);
            EXPECT_NEAR(v[static_cast<std::size_t>(ch - 1)], want, 1e-5 * rms(s, ch)) << "channel " << ch;
        }
        for (int ch = c.kinematics ? 8 : 2; ch <= 7; ++ch) EXPECT_EQ(v[static_cast<std::size_t>(ch - 1)], 0.0f);
    }
}

// With Wheeler stretching, a point at a sample takes the still-water level when it lies at or above
// the surface and the stretching levels of its elevation series when it lies under it: the
// single-instant entry against the whole series of the point, at heights around the surface at that
// sample (on it, just above and below, well above, well below), in seas of one and of five
// directions and of two spectra. The entry may take the point's total elevation series as given
// (its extremes and the instant's two samples, as a member's elevation stations give them) instead
// of making it: given those of the point's own series, it equals the whole series too, at the
// sample and between samples (as their interpolation); given a largest value 0.5 m higher, the
// stretching levels move and the point 3 m under the surface takes other kinematics.
TEST_F(KinematicsTest, WheelerInstantAroundTheSurfaceEqualsTheWholeSeries) {
    struct Sea {
        int nspec, ndir;
        float x, y;
        int k;
    };
    const Sea seas[] = {{1, 1, 3.0f, 4.0f, 611}, {1, 5, -8.0f, 2.0f, 377}, {2, 5, 1.0f, -9.0f, 900}};
    LOAD_LOGICALS.WHEELER_STRETCHING = -1;
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
    for (const Sea& c : seas) {
        grid(10, 0.5f, 40.0f, c.nspec, c.ndir == 1 ? 1 : 5, {25.0f, -40.0f});
        random_sea();
        const std::vector<float> offsets = c.ndir == 1 ? std::vector<float>{0.0f} : FIVE;
        const float surface = d + at(run(c.x, c.y, 30.0f, c.ndir, offsets), c.k, 1);
        for (const float above : {0.0f, 0.01f, 2.0f, -0.01f, -3.0f}) {
            SCOPED_TRACE(testing::Message() << "spectra " << c.nspec << " directions " << c.ndir << " height above the surface "
                                            << above);
            const float z = surface + above;
            std::vector<float> v(7, 7.0f);
            int status = 5;
            IRREGULAR_KINEMATICS_FFT_INSTANT(c.x, c.y, z, c.ndir, offsets, NF, n, N, dw, c.k, 0.0f, v, status);
            ASSERT_EQ(status, 0);
            const std::vector<float> s = run(c.x, c.y, z, c.ndir, offsets);
            for (int ch = 1; ch <= 7; ++ch)
                EXPECT_NEAR(v[static_cast<std::size_t>(ch - 1)], at(s, c.k, ch), 1e-5 * rms(s, ch)) << "channel " << ch;
            const auto m = static_cast<std::ptrdiff_t>(N) + 1;
            std::array<float, 4> given{*std::min_element(s.begin(), s.begin() + m), *std::max_element(s.begin(), s.begin() + m),
                                       at(s, c.k, 1), at(s, c.k + 1, 1)};
            for (const float f : {0.0f, 0.4f}) {
                SCOPED_TRACE(testing::Message() << "elevation given, f " << f);
                IRREGULAR_KINEMATICS_FFT_INSTANT(c.x, c.y, z, c.ndir, offsets, NF, n, N, dw, c.k, f, v, status, &given);
                ASSERT_EQ(status, 0);
                for (int ch = 1; ch <= 7; ++ch) {
                    const double want = (1.0 - f) * at(s, c.k, ch) + f * at(s, c.k + 1, ch);
                    EXPECT_NEAR(v[static_cast<std::size_t>(ch - 1)], want, 1e-5 * rms(s, ch)) << "channel " << ch;
                }
            }
            if (above != -3.0f) continue;
            IRREGULAR_KINEMATICS_FFT_INSTANT(c.x, c.y, z, c.ndir, offsets, NF, n, N, dw, c.k, 0.0f, v, status, &given);
            given[1] += 0.5f;
            std::vector<float> moved(7, 7.0f);
            IRREGULAR_KINEMATICS_FFT_INSTANT(c.x, c.y, z, c.ndir, offsets, NF, n, N, dw, c.k, 0.0f, moved, status, &given);
            ASSERT_EQ(status, 0);
            EXPECT_GT(std::fabs(moved[1] - v[1]) + std::fabs(moved[3] - v[3]), 1e-4 * rms(s, 2));
        }
    }
}

// A crossing search asks for the elevation alone at its last trial point and then for the point's
// kinematics; other points and instants may come in between. With Wheeler stretching, the point
// above the surface must still take the time factors of its own sample: the elevation at A (sample
// k), all channels at B under the surface (between two other samples), all channels at A (sample k),
// against A's whole series.
TEST_F(KinematicsTest, WheelerInstantAfterAnotherSampleTakesItsOwnSample) {
    grid(10, 0.5f, 40.0f);
    random_sea();
    LOAD_LOGICALS.WHEELER_STRETCHING = -1;
    const std::vector<float> offsets{0.0f};
    const int k = 611;
    const float zA = d + at(run(3.0f, 4.0f, 30.0f), k, 1) + 2.0f;
    std::vector<float> v(7, 7.0f);
    int status = 5;
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = 0;
    IRREGULAR_KINEMATICS_FFT_INSTANT(3.0f, 4.0f, zA, 1, offsets, NF, n, N, dw, k, 0.0f, v, status);
    ASSERT_EQ(status, 0);
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
    IRREGULAR_KINEMATICS_FFT_INSTANT(-5.0f, 1.0f, 20.0f, 1, offsets, NF, n, N, dw, k + 7, 0.5f, v, status);
    ASSERT_EQ(status, 0);
    IRREGULAR_KINEMATICS_FFT_INSTANT(3.0f, 4.0f, zA, 1, offsets, NF, n, N, dw, k, 0.0f, v, status);
    ASSERT_EQ(status, 0);
    const std::vector<float> s = run(3.0f, 4.0f, zA);
    for (int ch = 1; ch <= 7; ++ch)
        EXPECT_NEAR(v[static_cast<std::size_t>(ch - 1)], at(s, k, ch), 1e-5 * rms(s, ch)) << "channel " << ch;
}

// The single-instant entry called as a crossing search calls it: the same sample at several
// levels of one point, the next sample, an earlier one, another sea at the same point and a grid
// of another length in between, without and with Wheeler stretching; every call equals the whole
// series of its own sea, made afresh after it.
TEST_F(KinematicsTest, SingleInstantCallsInARowEachEqualTheWholeSeries) {
    struct Call {
        int n, k;
        float z, hs;
    };
    const Call calls[] = {{10, 5, 30.0f, 3.0f},  {10, 5, 20.0f, 3.0f},    {10, 6, 30.0f, 3.0f}, {10, 7, 25.0f, 3.0f},
                          {10, 3, 30.0f, 3.0f},  {10, 1024, 30.0f, 3.0f}, {10, 1024, 30.0f, 2.0f},
                          {9, 4, 30.0f, 2.0f},   {9, 5, 30.0f, 2.0f},     {10, 5, 30.0f, 2.0f}, {10, 6, 35.0f, 2.0f},
                          {10, 6, 38.0f, 2.0f},  {10, 6, 41.0f, 2.0f}};
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
    for (int wheeler : {0, -1}) {
        for (const Call& c : calls) {
            SCOPED_TRACE(testing::Message() << "Wheeler " << wheeler << " n " << c.n << " k " << c.k << " z " << c.z
                                            << " hs " << c.hs);
            grid(c.n, 0.5f, 40.0f);
            random_sea(c.hs);
            LOAD_LOGICALS.WHEELER_STRETCHING = wheeler;
            std::vector<float> v(14, 7.0f);
            int status = 5;
            IRREGULAR_KINEMATICS_FFT_AT(3.0f, 4.0f, c.z, 1, std::vector<float>{0.0f}, NF, n, N, dw, c.k, v, status);
            ASSERT_EQ(status, 0);
            run(-50.0f, 7.0f, c.z);   // another point first: nothing kept from the call enters the series
            const std::vector<float> s = run(3.0f, 4.0f, c.z);
            for (int ch = 1; ch <= 7; ++ch)
                for (int m = 0; m < 2; ++m)
                    EXPECT_NEAR(v[static_cast<std::size_t>(2 * (ch - 1) + m)], at(s, c.k + m, ch), 1e-5 * rms(s, ch))
                        << "channel " << ch << " sample " << c.k + m;
        }
    }
}

// The constrained stream-function wave (OPT 3) through the point kinematics: at the reference
// point and the peak time the elevation is the stream-function crest; far from it the irregular
// sea is untouched; the entry the crossing search calls reads the embedded series at instants
// between samples.
TEST_F(KinematicsTest, ConstrainedStreamFunctionWaveIsEmbedded) {
    grid(10, 0.25f, 20.0f);
    random_sea(1.0f, 8.0f);
    const std::vector<float> plain = run(0.0f, 0.0f, 18.0f);
    ConstrainedWaveSettingsBlock& cw = CONSTRAINED_WAVE_SETTINGS;
    cw.OPT = 3;
    cw.NUMBER_OF_CONSTRAINTS = 3;
    cw.STREAM_FUNCTION_USED = 1;
    cw.HEIGHT = 4.0f;
    cw.PERiod_constrained = cw.PERiod_constrained_app_sf = 8.0f;
    cw.SF_ORDER = 8;
    cw.PEAK_TIME = 100.0f;
    int status = 5;
    SSFN83_CONSTRAINED(status);
    ASSERT_EQ(status, 0);
    auto& t = CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME;
    for (int i = 0; i <= N; ++i) t.push_back(static_cast<float>(i) * dt);
    // Not active yet: nothing is embedded.
    EXPECT_EQ(run(0.0f, 0.0f, 18.0f), plain);
    cw.ACTIVE = -1;
    const std::vector<float> s = run(0.0f, 0.0f, 18.0f);
    std::vector<float> crest(1);
    const std::vector<float> zero{0.0f};
    CONSTRAINED_SF_ELEVATION(0.0f, 0.0f, zero, 1, 1, crest, status);
    EXPECT_NEAR(at(s, 401, 1), crest[0], 1e-4f * 4.0f);
    EXPECT_GT(at(s, 401, 2), 1.0f);
    for (int i : {1, 300, 500, 1025})
        for (int c = 1; c <= 7; ++c) EXPECT_EQ(at(s, i, c), at(plain, i, c)) << i << " " << c;
    // Elevation only: the same crest.
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = 0;
    std::vector<float> eta(static_cast<std::size_t>(N + 1));
    IRREGULAR_KINEMATICS_FFT(0.0f, 0.0f, 18.0f, 1, std::vector<float>{0.0f}, NF, n, N, dw, eta, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(eta[400], at(s, 401, 1));
    // The crossing search's entry at instants on and between samples around the crest: the linear
    // interpolation of the embedded series' two samples, for the elevation alone and for all seven
    // channels.
    for (const int request : {0, -1}) {
        FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = request;
        for (const auto& [k, f] : {std::pair{401, 0.0f}, std::pair{400, 0.5f}, std::pair{401, 0.25f}, std::pair{402, 0.9f}}) {
            SCOPED_TRACE(testing::Message() << "request " << request << " k " << k << " f " << f);
            std::vector<float> v(7, 7.0f);
            IRREGULAR_KINEMATICS_FFT_INSTANT(0.0f, 0.0f, 18.0f, 1, std::vector<float>{0.0f}, NF, n, N, dw, k, f, v, status);
            EXPECT_EQ(status, 0);
            for (int c = 1; c <= (request != 0 ? 7 : 1); ++c) {
                const double want = (1.0 - f) * at(s, k, c) + f * at(s, k + 1, c);
                EXPECT_NEAR(v[static_cast<std::size_t>(c - 1)], want, 1e-6 * (1.0 + std::fabs(want))) << "channel " << c;
            }
            for (int c = request != 0 ? 8 : 2; c <= 7; ++c) EXPECT_EQ(v[static_cast<std::size_t>(c - 1)], 0.0f);
        }
    }
    // Between the samples next to the crest the instant is not a sample of the plain sea.
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = 0;
    std::vector<float> mid(7);
    IRREGULAR_KINEMATICS_FFT_INSTANT(0.0f, 0.0f, 18.0f, 1, std::vector<float>{0.0f}, NF, n, N, dw, 400, 0.5f, mid, status);
    EXPECT_GT(std::fabs(mid[0] - 0.5f * (at(plain, 400, 1) + at(plain, 401, 1))), 0.5f);
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
    // The direction of spectrum 1 is the constrained-wave direction.
    EXPECT_EQ(cw.DIRECTION, IRREGULAR_SEA_DATA.SPECTRUM(1).DIRECTION);
}

// A failing NewWave inside the embedding is returned, not handed on as a series with zeros.
TEST_F(KinematicsTest, FailingEmbeddingReturnsAFailure) {
    grid(10, 0.25f, 20.0f);
    random_sea(1.0f, 8.0f);
    ConstrainedWaveSettingsBlock& cw = CONSTRAINED_WAVE_SETTINGS;
    cw.OPT = 1;
    cw.NUMBER_OF_CONSTRAINTS = 2;
    cw.NEWWAVE_USED = 1;
    cw.ACTIVE = -1;
    cw.PEAK_TIME = 100.0f;
    cw.NEWWAVE_PERIOD = 8.0f;
    auto& t = CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME;
    for (int i = 0; i <= N; ++i) t.push_back(static_cast<float>(i) * dt);
    std::vector<float> series(static_cast<std::size_t>(7 * (N + 1)));
    int status = 0;
    IRREGULAR_KINEMATICS_FFT(0.0f, 0.0f, 18.0f, 1, std::vector<float>{0.0f}, NF, n, N, dw, series, status);
    EXPECT_EQ(status, -1);   // no spectral components: the NewWave's integral is zero
}

}  // namespace
