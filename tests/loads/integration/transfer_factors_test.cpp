/*
 * Checks the complex velocity and acceleration factors that WVAF84 leaves in TRANSFER_FACTORS for
 * one frequency step. The wave is described twice, by set_airy for the point query and by set_step
 * for the frequency step, and both must agree before results are compared. Heading and member
 * rotation are global state too and have to be set before the call. The first test turns the
 * factors into time signals and holds them against linear theory and WKIN84; the second covers the
 * special forms and the error message.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../../waves/point_query_fixture.hpp"
#include "state/run/simulation_control.hpp"
#include "loads/drivers/frequency_step_state.hpp"
#include "loads/integration/transfer_factors.hpp"
#include "waves/point_kinematics.hpp"

using namespace tuvel;
using waves_test::PI;

namespace {

class Wvaf84Test : public waves_test::PointQueryTest {
protected:
    void TearDown() override {
        FREQUENCY_STEP_STATE = FrequencyStepStateBlock{};
        WAVFRQ(5) = 0.0f;
    }
    // The step of a linear wave: frequency word 3 + 2, its wave number and amplitude.
    static void set_step(const waves_test::LinearWave& w) {
        FREQUENCY_STEP_STATE.IOMG_FREQ = 2;
        WAVFRQ(5) = static_cast<float>(w.omega);
        FREQUENCY_STEP_STATE.STEP_WAVE_NUMBER = static_cast<float>(w.k);
        FREQUENCY_STEP_STATE.STEP_WAVE_AMPLITUDE = static_cast<float>(w.A);
    }
    // Real part of x times exp(i omega t). A signal V cos(omega t) therefore has the real factor
    // V, and -V sin(omega t) the imaginary factor i V.
    static float at(std::complex<float> x, double omega, double t) {
        return static_cast<float>(x.real() * std::cos(omega * t) - x.imag() * std::sin(omega * t));
    }
};

}  // namespace

TEST_F(Wvaf84Test, TimeSignalsAgainstLinearTheoryAndThePointQuery) {
    const auto w = set_airy(1, 4.0, 8.0, 30.0);
    set_step(w);
    const double beta = 35 * PI / 180;
    set_heading(35.0);
    // A member rotation: 30 degrees about z, then 20 about x.
    const double a = 30 * PI / 180, b = 20 * PI / 180;
    const double rz[3][3] = {{std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, {0, 0, 1}};
    const double rx[3][3] = {{1, 0, 0}, {0, std::cos(b), std::sin(b)}, {0, -std::sin(b), std::cos(b)}};
    double r[3][3] = {};
    // The product rx * rz applies the turn about z first. Its rows are the member axes, so r times
    // a global vector gives member components.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int m = 0; m < 3; ++m) r[i][j] += rx[i][m] * rz[m][j];
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) MEMBER_STATE.ROTM(i, j) = static_cast<float>(r[i - 1][j - 1]);

    const std::array<float, 3> p = {7.0f, -3.0f, 18.0f};
    // One call serves all the times below, since the factors hold no time; WKIN84 has to be asked
    // again for each.
    WVAF84(p, 0);
    const auto& tf = TRANSFER_FACTORS;
    const double f0 = w.k * (7.0 * std::cos(beta) - 3.0 * std::sin(beta));
    const double fc = std::cosh(w.k * 18) / w.sinhkd(), fs = std::sinh(w.k * 18) / w.sinhkd();
    for (double t : {0.0, 0.7, 2.1, 3.3, 5.9}) {
        const double ph = f0 - w.omega * t;
        const double u = w.omega * w.A * fc * std::cos(ph), vz = w.omega * w.A * fs * std::sin(ph);
        // Time derivatives of the two velocities at a fixed point: the phase falls with omega t,
        // so cos turns into +omega sin and sin into -omega cos.
        const double du = w.omega * w.omega * w.A * fc * std::sin(ph), dvz = -w.omega * w.omega * w.A * fs * std::cos(ph);
        const double g[3] = {u * std::cos(beta), u * std::sin(beta), vz};
        const double ga[3] = {du * std::cos(beta), du * std::sin(beta), dvz};
        int status = 0;
        WKIN84(p, static_cast<float>(t), status);
        ASSERT_EQ(status, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(at(tf.CGVEL[i], w.omega, t), g[i], 1e-5);
            EXPECT_NEAR(at(tf.CGACC[i], w.omega, t), ga[i], 1e-5);
            double lv = 0, la = 0;
            for (int j = 0; j < 3; ++j) {
                lv += r[i][j] * g[j];
                la += r[i][j] * ga[j];
            }
            EXPECT_NEAR(at(tf.CWVEL[i], w.omega, t), lv, 1e-5) << t << " " << i;
            EXPECT_NEAR(at(tf.CWACC[i], w.omega, t), la, 1e-5);
            EXPECT_NEAR(at(tf.CWVEL[i], w.omega, t), MEMBER_KINEMATICS.WVEL(i + 1), 2e-5);
            EXPECT_NEAR(at(tf.CWACC[i], w.omega, t), MEMBER_KINEMATICS.WACC(i + 1), 2e-5);
        }
    }
    EXPECT_TRUE(listing().empty());
}

TEST_F(Wvaf84Test, HeadingSurfaceAndDepthForms) {
    const auto w = set_airy(1, 4.0, 8.0, 30.0);
    set_step(w);
    set_heading(90.0);
    WVAF84(std::array<float, 3>{2, 3, 10}, 0);
    // The cosine of 90 degrees is not exactly zero in floating point, hence a small bound. The y
    // component is checked as well, so that factors that are all zero would not pass.
    EXPECT_NEAR(std::abs(TRANSFER_FACTORS.CGVEL[0]), 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(TRANSFER_FACTORS.CGACC[0]), 0.0f, 1e-6f);
    EXPECT_GT(std::abs(TRANSFER_FACTORS.CGVEL[1]), 0.1f);
    // Above still water: the values at z = d.
    WVAF84(std::array<float, 3>{2, 3, 35}, 0);
    // Kept as a copy, because the next call overwrites the block.
    const auto above = TRANSFER_FACTORS.CGVEL;
    WVAF84(std::array<float, 3>{2, 3, 30}, 0);
    EXPECT_EQ(above, TRANSFER_FACTORS.CGVEL);

    // k d 10: hyperbolic; above 10: exponential.
    set_heading(0.0);
    WATER_DEPTH_STATE.DEPTH = 10.0f;
    // With depth 10 these give k d = 10 and 10.001, one on each side of the switch. Both forms are
    // close to 0.368 at z = 9, so the factor has no visible jump.
    for (float k : {1.0f, 1.0001f}) {
        FREQUENCY_STEP_STATE.STEP_WAVE_NUMBER = k;
        WVAF84(std::array<float, 3>{0, 0, 9}, 0);
        const double expect_fs = k * 10.0f > 10.0f ? std::exp(k * (9.0 - 10.0)) : std::sinh(k * 9.0) / std::sinh(k * 10.0);
        // At x = y = 0 the phase is -omega t, so the vertical velocity is a pure -sin and its
        // factor purely imaginary.
        EXPECT_NEAR(TRANSFER_FACTORS.CGVEL[2].imag(), w.omega * w.A * expect_fs, 1e-5 * w.omega * w.A) << k;
    }
    // A negative status on entry is reported.
    WVAF84(std::array<float, 3>{0, 0, 9}, -2);
    const std::vector<std::string> expected = {"", " *** ERROR RETURN FROM WVAF84", "     ERROR FLAG =    -2"};
    // Comparing the whole listing also shows that the earlier calls, with status 0, wrote nothing.
    EXPECT_EQ(listing(), expected);
}
