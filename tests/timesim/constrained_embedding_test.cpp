// NewWave of the sea spectrum and the embedding of the constrained wave: the component tables,
// the NewWave against its autocorrelation and linear kinematics, the windows, the time location,
// the NewWave correction, the stream-function replacement, and the constrained wave through the
// FFT point kinematics.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "constrained_wave_fixture.hpp"
#include "loads/integration/orbital_amplitude_coefficients.hpp"
#include "timesim/constrained_stream_function.hpp"
#include "state/sea/newwave_state.hpp"

using namespace tuvel;

namespace {

constexpr double PI = std::numbers::pi;

// Common ground for the tests below: a time vector, the component tables filled by spectrum(), and
// the NewWave evaluated from those tables by newwave(). The tables and settings are global blocks,
// so a NewWave always reflects the latest spectrum() call and the current depth.
class Embedding : public timesim_test::ConstrainedWaveTest {
protected:
    // 801 samples 0.25 s apart cover 0 to 200 s. Sample i is at (i - 1) dt, so t = 100 is sample
    // 401, or index 400 in a vector.
    int M = 801;
    float dt = 0.25f;
    void SetUp() override {
        ConstrainedWaveTest::SetUp();
        time_vector(M, dt);
    }
    // A JONSWAP sea of peak period 10 s tabulated on nf components.
    int spectrum(int type = 2, int nf = 100, int mode = 0) {
        float Ts = 0, Lp = 0, cp = 0;
        // The status starts at 5, which is neither success nor failure, so a call that forgets to
        // set it is noticed.
        int st = 5;
        EVAKIN_CONSTRAINED_SPECTRUM(type, mode, 9.81f, 1.0f, 10.0f, 3.3f, 0.0f, WATER_DEPTH_STATE.DEPTH, 0.0f, nf,
                                    0.035f, 0.35f, Ts, Lp, cp, st);
        return st;
    }
    // eta, r and s hold one value per sample. Q, Q2 and P hold four channels of M samples one
    // after the other, so channel c starts at (c - 1) M.
    struct Nw {
        std::vector<float> eta, r, s, Q, Q2, P;
        int status = 5;
    };
    Nw newwave(float t0, float x, float z, int profile = 1) {
        const auto m = static_cast<std::size_t>(M);
        // The fill of 9 makes untouched entries visible: a zero found later must have been written
        // by the call.
        Nw n{std::vector<float>(m, 9.0f), std::vector<float>(m, 9.0f), std::vector<float>(m, 9.0f),
             std::vector<float>(4 * m, 9.0f), std::vector<float>(4 * m, 9.0f), std::vector<float>(4 * m, 9.0f)};
        float Ts = 0, Lp = 0;
        NEWWAVE_FROM_SPECTRUM(0, profile, 1.0f, t0, 1, WATER_DEPTH_STATE.DEPTH, 0.54f, 0.3f, x,
                              CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME, M, 0.0f, z, Ts, Lp, n.eta, n.r, n.s, n.Q, n.Q2,
                              n.P, n.status);
        return n;
    }
    std::string text() {
        std::string all;
        for (const auto& l : listing()) all += l + "\n";
        return all;
    }
    // Sums over the component table in double: sum a f(n) / sum a.
    template <class F>
    double component_sum(F f) const {
        const ConstrainedSpectrumTablesBlock& tb = CONSTRAINED_SPECTRUM_TABLES;
        double num = 0, den = 0;
        for (int n = 1; n <= tb.NF; ++n) {
            num += tb.WEIGHT(n) * f(n);
            den += tb.WEIGHT(n);
        }
        return num / den;
    }
};

TEST_F(Embedding, ComponentTableLimitsAndTypes) {
    // 201 components are the most the tables accept; one more is refused with a message.
    EXPECT_EQ(spectrum(2, 201), 0);
    EXPECT_EQ(CONSTRAINED_SPECTRUM_TABLES.NF, 201);
    EXPECT_EQ(spectrum(2, 202), -1);
    EXPECT_NE(text().find("NF IS GREATER THAN MAXFP IN                            EVAKIN_CONSTRAINED_SPECTRUM"),
              std::string::npos);
    EXPECT_EQ(spectrum(7), -1);
    EXPECT_EQ(spectrum(1), 0);
    EXPECT_GT(CONSTRAINED_SPECTRUM_TABLES.WEIGHT(30), 0.0f);
    // Frequencies, weights and the velocity-moment levels.
    const ConstrainedSpectrumTablesBlock& tb = CONSTRAINED_SPECTRUM_TABLES;
    // The tables now hold the 100 components of the type 1 call above, so component 100 is the
    // last one and carries the upper frequency limit.
    EXPECT_FLOAT_EQ(tb.FREQUENCY(1), 0.035f);
    EXPECT_FLOAT_EQ(tb.FREQUENCY(100), 0.35f);
    // A weight is the density times the step in angular frequency: 2 pi (0.35 - 0.035) / 99, about
    // 0.02 rad/s.
    EXPECT_FLOAT_EQ(tb.WEIGHT(40), tb.DENSITY(40) * 6.2831855f * (0.315f / 99.0f));
    EXPECT_FLOAT_EQ(tb.LEVEL(1), -50.0f);
    EXPECT_NEAR(tb.LEVEL(101), 0.0f, 1e-4f);
    EXPECT_GT(tb.VELOCITY_MOMENTS(101, 1), tb.VELOCITY_MOMENTS(1, 1));
    // Length equals celerity times period, here with the peak period of 10 s.
    EXPECT_NEAR(tb.PEAK_CELERITY * 10.0f, tb.PEAK_LENGTH, 1e-3f * tb.PEAK_LENGTH);
    // Type 3 clears the densities of an earlier sea: the NewWave then reports the zero integral.
    EXPECT_EQ(spectrum(3), 0);
    EXPECT_EQ(tb.WEIGHT(40), 0.0f);
    const Nw n = newwave(100.0f, 0.0f, -10.0f);
    EXPECT_EQ(n.status, -1);
    EXPECT_NE(text().find("INTEGRAL OF WAVE SPECTRUM IS ZERO\n VAR2="), std::string::npos) << text();
}

// The velocity moments over depth are also the NewWave profile that the A/D coefficients of the
// member loads read: at and above still water the orbital amplitude is the crest amplitude itself.
TEST_F(Embedding, VelocityMomentsAreTheProfileOfTheAdCoefficients) {
    // Cleared first, so that the values compared below can only come from the spectrum() call.
    NEWWAVE_LEVEL_MOMENTS = NewwaveLevelMomentsBlock{};
    ASSERT_EQ(spectrum(), 0);
    const ConstrainedSpectrumTablesBlock& tb = CONSTRAINED_SPECTRUM_TABLES;
    const NewwaveLevelMomentsBlock& p = NEWWAVE_LEVEL_MOMENTS;
    for (int j = 1; j <= 101; ++j) {
        EXPECT_EQ(p.Z(j), tb.LEVEL(j));
        EXPECT_EQ(p.M0(j), tb.VELOCITY_MOMENTS(j, 1));
        EXPECT_EQ(p.M1(j), tb.VELOCITY_MOMENTS(j, 2));
        EXPECT_EQ(p.M2(j), tb.VELOCITY_MOMENTS(j, 3));
    }
    float cd = 0, cm = 0, ad = 0;
    int st = 5;
    // The level 0.5 is above still water, so the amplitude of 6 is not reduced, and the expected
    // cm works out at 1.85.
    FCOF84(1, 0.5f, 2.0f, 0.0f, 6.0f, cd, cm, ad, st);
    ASSERT_EQ(st, 0);
    EXPECT_FLOAT_EQ(ad, 3.0f);   // A / D = 6 / 2
    EXPECT_FLOAT_EQ(cm, 2.0f - 0.3f * 2.0f / 4.0f);
    // Below still water the amplitude falls off with depth.
    float ad_deep = 0;
    FCOF84(1, -20.0f, 2.0f, 0.0f, 6.0f, cd, cm, ad_deep, st);
    ASSERT_EQ(st, 0);
    EXPECT_LT(ad_deep, ad);
    EXPECT_GT(ad_deep, 0.0f);
}

TEST_F(Embedding, NewwaveIsTheAutocorrelationOfTheSpectrum) {
    ASSERT_EQ(spectrum(), 0);
    const Nw n = newwave(100.0f, 0.0f, -10.0f);
    ASSERT_EQ(n.status, 0);
    const ConstrainedSpectrumTablesBlock& tb = CONSTRAINED_SPECTRUM_TABLES;
    const int peak = 401;   // t = 100
    // At the peak every cosine is 1, so the weighted mean is 1, while the slope profile, a sine
    // sum, is 0.
    EXPECT_NEAR(n.eta[peak - 1], 1.0f, 1e-6f);
    EXPECT_NEAR(n.r[peak - 1], 1.0f, 1e-6f);
    EXPECT_NEAR(n.s[peak - 1], 0.0f, 1e-6f);
    // A step of 37 samples spreads the comparison over the whole series, from tau = -100 s at i =
    // 1 to tau = -90.75 s at i = 38 and onwards.
    for (int i = 1; i <= M; i += 37) {
        const double tau = (i - 1) * dt - 100.0;
        const double want = component_sum([&](int k) { return std::cos(2 * PI * tb.PHASE_FREQUENCY(k) * tau); });
        EXPECT_NEAR(n.r[static_cast<std::size_t>(i - 1)], want, 1e-6) << i;
    }
    // Without kinematics requested the families stay zero.
    for (float q : n.Q) EXPECT_EQ(q, 0.0f);
}

// Profile 0 keeps its shape and moves at the peak celerity, whereas profile 1 lets each component
// travel at its own speed.
TEST_F(Embedding, FrozenProfileTravelsWithThePeakCelerity) {
    ASSERT_EQ(spectrum(), 0);
    const float cp = CONSTRAINED_SPECTRUM_TABLES.PEAK_CELERITY;
    // (X, tau) = (cp 20, 20 s) and (0, 0) agree, and so do (cp 10 + 5 cp, 15) and (5 cp, 0)...
    const Nw a = newwave(100.0f, 20.0f * cp, -10.0f, 0);
    const Nw b = newwave(100.0f, 0.0f, -10.0f, 0);
    for (int shift : {0, 8, -12, 30}) {
        const auto i = static_cast<std::size_t>(400 + shift);
        // Moving the point by 20 cp delays the profile by 20 s, which is 20 / 0.25 = 80 samples.
        EXPECT_NEAR(a.eta[i + 80], b.eta[i], 1e-6f) << shift;
    }
    // ... while the evolving profile changes its shape on the way.
    const Nw c = newwave(100.0f, 20.0f * cp, -10.0f, 1);
    EXPECT_GT(std::abs(c.eta[480] - b.eta[400]), 1e-3f);
}

TEST_F(Embedding, NewwaveKinematicsAreLinearWaveTheory) {
    ASSERT_EQ(spectrum(), 0);
    // Switches the kinematics on; without it the families come back as zeros.
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
    const ConstrainedSpectrumTablesBlock& tb = CONSTRAINED_SPECTRUM_TABLES;
    const double d = WATER_DEPTH_STATE.DEPTH;
    const auto m = static_cast<std::size_t>(M);
    // Below -D the point is not stretched: the amplitude family at tau = 0 is the linear
    // kinematics of the component sum, the slope family that of the slope profile.
    const double z = -6.0;
    const Nw n = newwave(100.0f, 0.0f, static_cast<float>(z));
    ASSERT_EQ(n.status, 0);
    // Linear-theory depth factors for a component of unit amplitude: ch for horizontal velocity
    // and sh for vertical acceleration, each multiplied by a power of omega below.
    const auto ch = [&](int k) { return std::cosh(tb.WAVE_NUMBER(k) * (d + z)) / std::sinh(tb.WAVE_NUMBER(k) * d); };
    const auto sh = [&](int k) { return std::sinh(tb.WAVE_NUMBER(k) * (d + z)) / std::sinh(tb.WAVE_NUMBER(k) * d); };
    const double u = component_sum([&](int k) { return tb.OMEGA(k) * ch(k); });
    const double wdot = -component_sum([&](int k) { return std::pow(tb.OMEGA(k), 2) * sh(k); });
    EXPECT_NEAR(n.Q[400], u, 1e-5 * std::abs(u));
    EXPECT_NEAR(n.Q2[400], u, 1e-5 * std::abs(u));
    // The second and third channels follow the sine of the phase in linear theory, so they vanish
    // under the crest. The fourth is negative there because the water is accelerating downwards.
    EXPECT_NEAR(n.Q[400 + m], 0.0, 1e-5);
    EXPECT_NEAR(n.Q[400 + 2 * m], 0.0, 1e-5);
    EXPECT_NEAR(n.Q[400 + 3 * m], wdot, 1e-5 * std::abs(wdot));
    // Above the still-water level (where the NewWave is below it, no stretching): linear
    // continuation, not exponential growth.
    int i = 1;
    while (n.eta[static_cast<std::size_t>(i - 1)] > 0.0f) ++i;
    const Nw above = newwave(100.0f, 0.0f, 2.0f);
    const double tau = (i - 1) * dt - 100.0;
    const double want = component_sum([&](int k) {
        const double kd = tb.WAVE_NUMBER(k) * d;
        // The depth factor continues from its still-water value coth(kd) with its slope there,
        // which is exactly k, so z = 2 adds 2k. Beyond kd = 10, coth differs from 1 by only about
        // 4e-9, and 1 is used.
        const double gh = kd > 10 ? 1 + tb.WAVE_NUMBER(k) * 2.0 : std::cosh(kd) / std::sinh(kd) + tb.WAVE_NUMBER(k) * 2.0;
        return tb.OMEGA(k) * gh * std::cos(-2 * PI * tb.PHASE_FREQUENCY(k) * tau);
    });
    EXPECT_NEAR(above.Q[static_cast<std::size_t>(i - 1)], want, 1e-5 * std::abs(want) + 1e-7);
}

TEST_F(Embedding, DeepComponentsDecayExponentially) {
    // The depth must be set before spectrum(), which passes it on when the wave numbers are worked
    // out.
    WATER_DEPTH_STATE.DEPTH = 2500.0f;   // every component deeper than kd 10
    ASSERT_EQ(spectrum(), 0);
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
    const ConstrainedSpectrumTablesBlock& tb = CONSTRAINED_SPECTRUM_TABLES;
    // Component 1 has the lowest frequency and so the smallest wave number, about 0.0049 per
    // metre. Its kd is about 12.3, and if it exceeds 10 the others do too.
    ASSERT_GT(tb.WAVE_NUMBER(1) * 2500.0f, 10.0f);
    const Nw n = newwave(100.0f, 0.0f, -20.0f);
    // In deep water cosh(k(d + z)) / sinh(kd) reduces to exp(kz).
    const double u = component_sum([&](int k) { return tb.OMEGA(k) * std::exp(-20.0 * tb.WAVE_NUMBER(k)); });
    EXPECT_NEAR(n.Q[400], u, 1e-5 * u);
}

TEST_F(Embedding, OutsideTheNewwaveWindowEverythingStaysZero) {
    ASSERT_EQ(spectrum(), 0);
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
    ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
    s.ACTIVE = -1;
    s.NEWWAVE_USED = 1;
    s.PEAK_TIME = 100.0f;
    s.NEWWAVE_PERIOD = 10.0f;
    s.BLEND1 = 2.0f;
    s.BLEND2 = 1.0f;   // window 100 -/+ 33 s: indices 269 .. 533
    const Nw n = newwave(100.0f, 0.0f, -10.0f);
    const auto m = static_cast<std::size_t>(M);
    for (int i = 1; i <= M; ++i) {
        // The half width is 1.1 (2 + 1) 10 s = 33 s. The limits 67 s and 133 s fall on samples 67
        // / 0.25 + 1 = 269 and 533, and both ends belong to the window.
        const bool inside = i >= 269 && i <= 533;
        const auto k = static_cast<std::size_t>(i - 1);
        if (inside) continue;
        for (float v : {n.eta[k], n.r[k], n.s[k], n.Q[k], n.Q[k + 3 * m], n.P[k + m], n.Q2[k + 2 * m]})
            EXPECT_EQ(v, 0.0f) << i;
    }
    EXPECT_NE(n.eta[268], 0.0f);
    EXPECT_NE(n.eta[532], 0.0f);
}

TEST_F(Embedding, LocateSimulationTime) {
    struct Case { float t; int j; float f; int status; };
    // 10.1 s is 40.4 steps, hence sample 41 and fraction 0.4. The last instant gives 800 with
    // fraction 1 rather than 801 with 0, so that sample j + 1 still exists. Outside the series j
    // becomes 0 and the fraction keeps its old value.
    const Case cases[] = {{0.0f, 1, 0.0f, 0}, {10.1f, 41, 0.4f, 0}, {200.0f, 800, 1.0f, 0}, {-0.1f, 0, 7.0f, -1},
                          {200.1f, 0, 7.0f, -1}};
    for (const Case& c : cases) {
        int j = 5, st = 5;
        float f = 7.0f;
        LOCATE_SIMULATION_TIME(c.t, j, f, st);
        EXPECT_EQ(j, c.j) << c.t;
        EXPECT_NEAR(f, c.f, 1e-4f) << c.t;
        EXPECT_EQ(st, c.status) << c.t;
    }
}

TEST_F(Embedding, Windows) {
    ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
    int a = 0, b = 0, c = 0, d = 0;
    // With no constrained wave active, both windows cover the whole series.
    CONSTRAINED_WAVE_WINDOW(0.0f, a, b, c, d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({1, M, 1, M}));
    s.ACTIVE = -1;
    s.NEWWAVE_USED = 1;
    s.PEAK_TIME = 100.0f;
    s.NEWWAVE_PERIOD = 10.0f;
    s.BLEND1 = 4.0f;
    s.BLEND2 = 1.0f;   // 1.1 x 50 s about 100 s
    // a and b bound the NewWave window, c and d the stream-function window; a pair of zeros means
    // that the wave is not used. Here 45 s and 155 s give samples 181 and 621.
    CONSTRAINED_WAVE_WINDOW(0.0f, a, b, c, d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({181, 621, 0, 0}));
    s.PEAK_TIME = 30.0f;   // starts before the series
    // The start, 30 - 55 = -25 s, is cut to sample 1, and the end, 85 s, is sample 341.
    CONSTRAINED_WAVE_WINDOW(0.0f, a, b, c, d);
    EXPECT_EQ(std::vector<int>({a, b}), std::vector<int>({1, 341}));
    s.PEAK_TIME = 180.0f;   // ends after it
    CONSTRAINED_WAVE_WINDOW(0.0f, a, b, c, d);
    EXPECT_EQ(std::vector<int>({a, b}), std::vector<int>({501, M}));
    // Stream-function window about the crest passage at the point.
    s.NEWWAVE_USED = 0;
    s.STREAM_FUNCTION_USED = 1;
    s.PEAK_TIME = 100.0f;
    s.PERiod_constrained_app_sf = 8.0f;
    s.WAVelengthsf = 80.0f;
    s.CREST_POSITION = 20.0f;
    // The celerity is 80 / 8 = 10 m/s, so the crest covers the 80 m from 20 to 100 in 8 s. The
    // limits 101.4 s and 114.6 s are rounded inwards to samples 407 (101.5 s) and 459 (114.5 s).
    CONSTRAINED_WAVE_WINDOW(100.0f, a, b, c, d);   // t_c = 108, 1.1 x 6 s about it
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({0, 0, 407, 459}));
    // Single instant: that sample or nothing.
    CONSTRAINED_WAVE_INSTANT.SINGLE_INSTANT = -1;
    CONSTRAINED_WAVE_INSTANT.INSTANT = 110.1f;
    // 110.1 s lies inside the window and selects sample 441, at 110 s. The instant 120 s set next
    // is past 114.6 s and selects nothing.
    CONSTRAINED_WAVE_WINDOW(100.0f, a, b, c, d);
    EXPECT_EQ(std::vector<int>({c, d}), std::vector<int>({441, 441}));
    CONSTRAINED_WAVE_INSTANT.INSTANT = 120.0f;
    CONSTRAINED_WAVE_WINDOW(100.0f, a, b, c, d);
    EXPECT_EQ(std::vector<int>({c, d}), std::vector<int>({0, 0}));
    s.NEWWAVE_USED = 1;
    // The NewWave window reaches from 45 to 155 s, so the same 120 s is inside it and gives sample
    // 120 / 0.25 + 1 = 481.
    CONSTRAINED_WAVE_WINDOW(100.0f, a, b, c, d);
    EXPECT_EQ(std::vector<int>({a, b}), std::vector<int>({481, 481}));
}

class Insertion : public Embedding {
protected:
    // The tables are filled before any insertion, since the NewWave is summed from them. The blend
    // factors give full weight up to 2 peak periods, 20 s, and a fade over one more.
    void SetUp() override {
        Embedding::SetUp();
        ASSERT_EQ(spectrum(), 0);
        FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
        ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
        s.ACTIVE = -1;
        s.PEAK_TIME = 100.0f;
        s.NEWWAVE_PERIOD = 10.0f;
        s.BLEND1 = 2.0f;
        s.BLEND2 = 1.0f;
        s.NEWWAVE_PROFILE = 1;
    }
    std::vector<float> series(float value) const { return std::vector<float>(static_cast<std::size_t>(7 * M), value); }
    // Takes a one-based sample and channel from the seven channels stored one after the other;
    // at(v, 401, 2) reads index 400 + 801 = 1201.
    float at(const std::vector<float>& v, int i, int c) const { return v[static_cast<std::size_t>(i - 1 + M * (c - 1))]; }
};

TEST_F(Insertion, NewwaveWeightAndHorizontalResolution) {
    ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
    s.OPT = 1;
    s.NUMBER_OF_CONSTRAINTS = 2;
    s.NEWWAVE_USED = 1;
    s.AMPLITUDE_COEFFICIENT = 2.0f;
    s.SLOPE_COEFFICIENT = 0.5f;
    s.DIRECTION = 30.0f;
    SEASTS(SEASTS_CW_REDUCTION) = 0.8f;
    const std::vector<float> point{0.0f, 0.0f, -5.0f};
    std::vector<float> v = series(0.0f);
    int st = 5;
    INSERT_NEWWAVE(1, M, point, CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME, v, 0, st);
    ASSERT_EQ(st, 0);
    const Nw n = newwave(100.0f, 0.0f, -5.0f);
    const auto m = static_cast<std::size_t>(M);
    struct Case { float t; double w; };
    // The weight is 1 up to 20 s from the peak and falls along a half cosine to 0 at 30 s. At 25 s
    // it is 0.5, and at 27.5 s, three quarters of the way, it is (1 + cos 135 deg) / 2 = 0.146.
    const Case cases[] = {{100.0f, 1.0}, {119.75f, 1.0}, {80.25f, 1.0}, {125.0f, 0.5}, {130.0f, 0.0}, {70.0f, 0.0},
                          {127.5f, (1 + std::cos(PI * 0.75)) / 2}, {50.0f, 0.0}};
    for (const Case& c : cases) {
        const auto i = static_cast<std::size_t>(std::lround(c.t / dt));
        const double e = c.w * (2.0 * n.r[i] - 0.5 * n.s[i]);
        EXPECT_NEAR(at(v, static_cast<int>(i) + 1, 1), e, 1e-5) << c.t;
        const double hu = c.w * (2.0 * n.Q[i] - 0.5 * n.P[i]);
        // The reduction of 0.8 applies to the horizontal components only; the elevation and the
        // vertical acceleration are compared without it. The direction of 30 degrees splits the
        // horizontal part by cos 30 and sin 30 = 0.5.
        EXPECT_NEAR(at(v, static_cast<int>(i) + 1, 2), 0.8 * std::cos(PI / 6) * hu, 1e-5) << c.t;
        EXPECT_NEAR(at(v, static_cast<int>(i) + 1, 3), 0.8 * 0.5 * hu, 1e-5) << c.t;
        const double wa = c.w * (2.0 * n.Q[i + 3 * m] - 0.5 * n.P[i + 3 * m]);
        EXPECT_NEAR(at(v, static_cast<int>(i) + 1, 7), wa, 1e-5) << c.t;
    }
}

class StreamInsertion : public Insertion {
protected:
    float T = 8.0f, L = 0.0f;
    // Height, period, order and depth must be set before the stream-function solution is computed.
    // The tables are filled a second time because the depth has changed since Insertion::SetUp.
    void SetUp() override {
        Insertion::SetUp();
        ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
        s.HEIGHT = 4.0f;
        s.PERiod_constrained = T;
        s.PERiod_constrained_app_sf = T;
        s.SF_ORDER = 8;
        WATER_DEPTH_STATE.DEPTH = 20.0f;
        ASSERT_EQ(spectrum(), 0);
        int st = 5;
        SSFN83_CONSTRAINED(st);
        ASSERT_EQ(st, 0);
        // Read after the solution, because the tests place points by this length.
        L = s.WAVelengthsf;
        s.OPT = 3;
        s.NUMBER_OF_CONSTRAINTS = 3;
        s.NEWWAVE_USED = 0;
        s.STREAM_FUNCTION_USED = 1;
    }
    // Inserts into a series filled with one value that plays the irregular sea. The default of 7
    // is higher than a 4 m wave can reach, so untouched samples cannot be mistaken for the stream
    // function.
    std::vector<float> insert(float x, float z, float fill = 7.0f) {
        std::vector<float> v = series(fill);
        const std::vector<float> point{x, 0.0f, z};
        int st = 5;
        INSERT_CONSTRAINED_SF(1, M, point, CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME, v, 1, st);
        EXPECT_EQ(st, 0);
        return v;
    }
    // The wave's own elevation at the origin, with local time 0 at the crest; it serves as the
    // reference for the inserted samples.
    float sf_elevation(float local) {
        const std::vector<float> t{local};
        std::vector<float> e(1);
        int st = 5;
        CONSTRAINED_SF_ELEVATION(0.0f, 0.0f, t, 1, 1, e, st);
        return e[0];
    }
};

TEST_F(StreamInsertion, ReplacementAndBlending) {
    const std::vector<float> v = insert(0.0f, -2.0f);
    const float crest = sf_elevation(0.0f);
    const auto e = [&](float t) { return at(v, static_cast<int>(std::lround(t / dt)) + 1, 1); };
    EXPECT_NEAR(e(100.0f), crest, 1e-4f * 4.0f);
    EXPECT_NEAR(e(104.0f), sf_elevation(4.0f), 1e-5f);   // |t - t_c| = T/2: the stream-function value
    EXPECT_NEAR(e(96.0f), sf_elevation(-4.0f), 1e-5f);
    EXPECT_FLOAT_EQ(e(106.0f), 7.0f);                      // 3T/4: the irregular value
    EXPECT_FLOAT_EQ(e(94.0f), 7.0f);
    // The blend runs from w = 1 at T/2 = 4 s to w = 0 at 3T/4 = 6 s. At 5 s the cosine argument is
    // 4 pi 0.125 = pi/2, so w = 0.5.
    const float w = 0.5f + 0.5f * std::cos(4.0f * static_cast<float>(PI) * (5.0f / 8.0f - 0.5f));
    EXPECT_NEAR(e(105.0f), (1 - w) * 7.0f + w * sf_elevation(5.0f), 1e-5f);
    EXPECT_FLOAT_EQ(e(90.0f), 7.0f);
    EXPECT_FLOAT_EQ(e(110.0f), 7.0f);
    // The kinematic channels are replaced too (mode 1: along x).
    EXPECT_GT(at(v, 401, 2), 0.5f);
    EXPECT_NEAR(at(v, 401, 3), 0.0f, 1e-6f);
    // One wave length downstream the crest passes one period later.
    const std::vector<float> down = insert(L, -2.0f);
    // One period is 8 / 0.25 = 32 samples, which moves the crest from sample 401 to 433. Sample
    // 377, at 94 s, is then 14 s ahead of the crest and keeps its fill.
    EXPECT_NEAR(at(down, 433, 1), crest, 1e-4f * 4.0f);
    EXPECT_FLOAT_EQ(at(down, 401 - 24, 1), 7.0f);
}

TEST_F(StreamInsertion, OptionFourCorrectsWithoutReplacing) {
    ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
    s.OPT = 4;
    s.NEWWAVE_USED = 1;
    s.STREAM_FUNCTION_USED = 0;
    CONSTRAINED_SF_COEFFICIENTS(5) = 1.0f;   // the NewWave at t0 alone
    // Starting from a zero series leaves the correction itself in the result.
    const std::vector<float> v = insert(0.0f, -2.0f, 0.0f);
    const Nw n = newwave(100.0f, 0.0f, -2.0f);
    const auto m = static_cast<std::size_t>(M);
    EXPECT_NEAR(at(v, 401, 1), n.r[400], 1e-6f);
    // 25 s from the peak: the elevation weighted by 0.5, the kinematics in full.
    EXPECT_NEAR(at(v, 501, 1), 0.5f * n.r[500], 1e-6f);
    EXPECT_NEAR(at(v, 501, 2), n.Q[500], 1e-6f);
    EXPECT_EQ(at(v, 501, 3), 0.0f);
    EXPECT_NEAR(at(v, 501, 4), n.Q[500 + m], 1e-6f);
    // OPT 2 also replaces the crest by the stream-function wave.
    s.OPT = 2;
    s.STREAM_FUNCTION_USED = 1;
    const std::vector<float> both = insert(0.0f, -2.0f, 0.0f);
    EXPECT_NEAR(at(both, 401, 1), sf_elevation(0.0f), 1e-4f);
    // Sample 501 is 25 s from the crest, far outside the stream function's 6 s, so only the
    // NewWave correction acts there.
    EXPECT_NEAR(at(both, 501, 1), 0.5f * n.r[500], 1e-6f);
}

TEST_F(StreamInsertion, CoarseStepSkipsSamplesWithoutLocalTime) {
    // 2 s steps: the widened range starts before the three-period sample grid.
    time_vector(101, 2.0f);
    // M has to change before series() is called, since the series is sized by it.
    M = 101;
    std::vector<float> v = series(7.0f);
    const std::vector<float> point{0.0f, 0.0f, -2.0f};
    int st = 5;
    INSERT_CONSTRAINED_SF(1, M, point, CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME, v, 1, st);
    EXPECT_EQ(st, 0);
    // With 2 s steps the crest at 100 s is sample 51, while sample 47, at 92 s, lies 8 s before it
    // and beyond the blend, so it keeps its fill.
    EXPECT_NEAR(at(v, 51, 1), sf_elevation(0.0f), 1e-4f);
    EXPECT_FLOAT_EQ(at(v, 47, 1), 7.0f);
}

TEST_F(StreamInsertion, FailuresAreReturned) {
    // A wave without length has no celerity to carry the crest to the point, so the insertion has
    // to fail.
    CONSTRAINED_WAVE_SETTINGS.WAVelengthsf = 0.0f;
    std::vector<float> v = series(7.0f);
    const std::vector<float> point{0.0f, 0.0f, -2.0f};
    int st = 0;
    INSERT_CONSTRAINED_SF(1, M, point, CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME, v, 1, st);
    EXPECT_EQ(st, -1);
    // A series shorter than M x 7 is refused before anything is written.
    std::vector<float> short_series(static_cast<std::size_t>(M), 7.0f);
    INSERT_NEWWAVE(1, M, point, CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME, short_series, 0, st);
    EXPECT_EQ(st, -1);
    EXPECT_NE(text().find(" *** ERROR: CONSTRAINED WAVE SERIES exceeds its limit of"), std::string::npos);
}

}  // namespace
