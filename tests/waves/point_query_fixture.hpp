#pragma once
// Fixture of the point queries: the shared blocks they read at their program-start state (the
// member rotation the identity), the NewWave state cleared, and an Airy wave set up from
// the test's own double-precision solution of the linear dispersion relation.
#include <cmath>
#include <complex>

#include "state/run/depth_table.hpp"
#include "frame/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/run/impact_switches.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "state/run/load_pass_state.hpp"
#include "waves/cnoidal_state.hpp"
#include "state/sea/newwave_state.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "state/deck/seain_card.hpp"
#include "waves/stream_function_state.hpp"
#include "state/sea/wave_theory_coefficients.hpp"
#include "listing_fixture.hpp"

namespace waves_test {

inline constexpr double GRAVITY = 9.81;
inline constexpr double PI = 3.14159265358979323846;

// Linear wave of height H and period T in depth d, in double precision.
struct LinearWave {
    double H, T, d, omega, k, A;
    double L() const { return 2 * PI / k; }
    double sinhkd() const { return std::sinh(k * d); }
};

inline LinearWave linear_wave(double H, double T, double d) {
    const double omega = 2 * PI / T;
    double k = omega * omega / GRAVITY;
    for (int i = 0; i < 100; ++i) {   // Newton on omega^2 = g k tanh(k d)
        const double t = std::tanh(k * d);
        const double f = GRAVITY * k * t - omega * omega;
        const double df = GRAVITY * t + GRAVITY * k * d * (1 - t * t);
        const double step = f / df;
        k -= step;
        if (std::abs(step) < 1e-15 * k) break;
    }
    return {H, T, d, omega, k, H / 2};
}

class PointQueryTest : public ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        using namespace tuvel;
        WATER_DEPTH_STATE = WaterDepthStateBlock{};
        WAVE_LIST_COUNTERS = WaveListCountersBlock{};
        DETERMINISTIC_WAVE_TABLE = DeterministicWaveTableBlock{};
        WAVE_THEORY_COEFFICIENTS = WaveTheoryCoefficientsBlock{};
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_KINEMATICS = MemberKinematicsBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        LCP_COEFFICIENT_STATE = LcpCoefficientStateBlock{};
        SEAIN_CARD = SeainCardBlock{};
        TANK_PARAMETERS = TankParametersBlock{};
        NEWWAVE_CARD = NewwaveCardBlock{};
        RUN_CONTROL = RunControlBlock{};
        IMPACT_SWITCHES = ImpactSwitchesBlock{};
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        CNOIDAL_STATE = CnoidalStateBlock{};
        CNOIDAL_KINEMATICS_RESULT = CnoidalKinematicsResultBlock{};
        STREAM_FUNCTION_STATE = StreamFunctionStateBlock{};
        NEWWAVE_STATE = NewwaveStateBlock{};
        NEWWAVE_LEVEL_MOMENTS = NewwaveLevelMomentsBlock{};
        for (int i = 1; i <= 3; ++i) MEMBER_STATE.ROTM(i, i) = 1.0f;
        LISTING_CONTROL.BIG = 0x1p127f;   // the huge value the cnoidal set-up starts from
        RUN_CONTROL.LOADFS = 1;
    }

    // Wave heading in degrees, into the direction terms and the sea state's direction.
    static void set_heading(double degrees) {
        const double b = degrees * PI / 180;
        tuvel::MEMBER_STATE.COSB = static_cast<float>(std::cos(b));
        tuvel::MEMBER_STATE.SINB = static_cast<float>(std::sin(b));
        tuvel::LCP_COEFFICIENT_STATE.BETA = static_cast<float>(b);
    }

    // Row iw of the wave table as the set-up of its theory leaves it, and the wave in use.
    static void set_wave_row(int iw, int code, float height, float period, float speed, float length) {
        using namespace tuvel;
        WAVE_LIST_COUNTERS.NWAVES = std::max(WAVE_LIST_COUNTERS.NWAVES, iw);
        auto& w = DETERMINISTIC_WAVE_TABLE.WAVE;
        w(iw, 1) = static_cast<float>(code);
        w(iw, 4) = height;
        w(iw, 5) = period;
        w(iw, 9) = speed;
        w(iw, 13) = length;
        SEA_STEP_STATE.IW = iw;
        SEA_STEP_STATE.IWTHE = code;
        MEMBER_STATE.H = height;
        MEMBER_STATE.T = period;
    }

    // An Airy wave in row iw: the linear coefficients, with sinh(k d) stored as 0 past k d = 10.
    static LinearWave set_airy(int iw, double H, double T, double d) {
        using namespace tuvel;
        const LinearWave w = linear_wave(H, T, d);
        WATER_DEPTH_STATE.DEPTH = static_cast<float>(d);
        set_wave_row(iw, 1, static_cast<float>(H), static_cast<float>(T), static_cast<float>(w.omega / w.k),
                     static_cast<float>(w.L()));
        WAVE_THEORY_COEFFICIENTS.OMEGA(iw) = static_cast<float>(w.omega);
        WAVE_THEORY_COEFFICIENTS.WAVENUMBER(iw) = static_cast<float>(w.k);
        WAVE_THEORY_COEFFICIENTS.AMPLITUDE(iw) = static_cast<float>(w.A);
        WAVE_THEORY_COEFFICIENTS.SINHKD(iw) = w.k * d > 10 ? 0.0f : static_cast<float>(w.sinhkd());
        return w;
    }

    static void set_tank(float x, float y, float diam, int wavopt, int maxq = 20) {
        using namespace tuvel;
        TANK_PARAMETERS.ACTIVE = 1;
        TANK_PARAMETERS.X = x;
        TANK_PARAMETERS.Y = y;
        TANK_PARAMETERS.DIAM = diam;
        TANK_PARAMETERS.MAXQ = maxq;
        TANK_PARAMETERS.WAVOPT = wavopt;
    }

    static std::array<float, 3> wvel() {
        const auto& v = tuvel::MEMBER_KINEMATICS.WVEL;
        return {v(1), v(2), v(3)};
    }
    static std::array<float, 3> wacc() {
        const auto& v = tuvel::MEMBER_KINEMATICS.WACC;
        return {v(1), v(2), v(3)};
    }
};

}  // namespace waves_test
