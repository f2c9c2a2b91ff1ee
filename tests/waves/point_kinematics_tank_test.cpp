// Airy waves around the tank: the incident and the scattered wave kept by the wave option, with
// the diffraction routines replaced by recording stand-ins that return set factors.
#include <array>
#include <cmath>
#include <complex>
#include <fstream>

#include "point_query_fixture.hpp"
#include "waves/point_kinematics.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

using C = std::complex<double>;

const std::complex<float> SX(0.3f, -0.2f), SY(-0.1f, 0.25f), SZ(0.4f, 0.15f);

struct Point {
    float x, y, z, t;
};

class TankTest : public PointQueryTest {
protected:
    LinearWave w{};
    void SetUp() override {
        PointQueryTest::SetUp();
        w = set_airy(1, 10, 12, 50);
        set_heading(30);
        DIFFRACTION_STANDIN.sx = SX;
        DIFFRACTION_STANDIN.sy = SY;
        DIFFRACTION_STANDIN.sz = SZ;
    }
    double cb() const { return std::cos(PI / 6); }
    double sb() const { return std::sin(PI / 6); }
    double along(const Point& p) const { return p.x * cb() + p.y * sb(); }
    double eta_s(double t) const {
        return w.A * (SZ.imag() * std::cos(w.omega * t) + SZ.real() * std::sin(w.omega * t));
    }
    // Global velocity and acceleration: real parts of the complex amplitudes under e^(i omega t).
    std::array<std::array<double, 3>, 2> expected(const Point& p, double zc, bool incident, bool scattered) const {
        const double fc = w.A * std::cosh(w.k * zc) / w.sinhkd(), fs = w.A * std::sinh(w.k * zc) / w.sinhkd();
        const C I(0, 1), E = std::exp(-I * (w.k * along(p))), tf = std::exp(I * (w.omega * p.t));
        std::array<C, 3> amp{};
        if (incident) amp = {w.omega * fc * cb() * E, w.omega * fc * sb() * E, I * w.omega * fs * E};
        if (scattered) {
            amp[0] += w.omega * fc * C(SX);
            amp[1] += w.omega * fc * C(SY);
            amp[2] += w.omega * fs * C(SZ);
        }
        std::array<std::array<double, 3>, 2> r{};
        for (int j = 0; j < 3; ++j) {
            r[0][j] = (amp[j] * tf).real();
            r[1][j] = (I * w.omega * amp[j] * tf).real();
        }
        return r;
    }
    void expect_near(const std::array<std::array<double, 3>, 2>& e, double factor = 1.0) {
        const auto v = wvel(), a = wacc();
        for (int j = 0; j < 3; ++j) {
            const double f = j < 2 ? factor : 1.0;
            EXPECT_NEAR(v[j], f * e[0][j], 1e-5 * w.omega * w.A * 3) << "velocity " << j;
            EXPECT_NEAR(a[j], f * e[1][j], 1e-5 * w.omega * w.omega * w.A * 3) << "acceleration " << j;
        }
    }
};

const Point POINTS[] = {{40, 10, 30, 0}, {-20, 35, 45, 2.5f}, {70, -30, 10, 8.75f}};

}  // namespace

TEST_F(TankTest, IncidentWaveOnlyReproducesTheFreeWave) {
    for (const auto& p : POINTS) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z << " t " << p.t);
        const std::array<float, 3> xp{p.x, p.y, p.z};
        MEMBER_STATE.TIME = p.t;
        TANK_PARAMETERS.ACTIVE = 0;
        float zw_free = 0, zw_tank = 0;
        int ierr = 0;
        WSUR84(xp, zw_free, ierr);
        WKIN84(xp, p.t, ierr);
        const auto v = wvel(), a = wacc();
        set_tank(15, -5, 20, 2);
        WSUR84(xp, zw_tank, ierr);
        WKIN84(xp, p.t, ierr);
        EXPECT_NEAR(zw_tank, zw_free, 1e-5 * w.d);
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(wvel()[j], v[j], 1e-5 * w.omega * w.A * 2);
            EXPECT_NEAR(wacc()[j], a[j], 1e-5 * w.omega * w.omega * w.A * 2);
        }
        EXPECT_EQ(ierr, 0);
    }
}

TEST_F(TankTest, SurfaceAddsTheScatteredElevationByWaveOption) {
    struct Case { int wavopt; bool incident; } const cases[] = {{1, false}, {0, true}, {3, true}, {-1, true}};
    for (const auto& c : cases) {
        set_tank(15, -5, 20, c.wavopt);
        for (const auto& p : POINTS) {
            SCOPED_TRACE(testing::Message() << "WAVOPT " << c.wavopt << " t " << p.t);
            MEMBER_STATE.TIME = p.t;
            float zw = 0;
            int ierr = 0;
            WSUR84(std::array<float, 3>{p.x, p.y, p.z}, zw, ierr);
            const double eta_i = w.A * std::cos(w.k * along(p) - w.omega * p.t);
            EXPECT_NEAR(zw, w.d + (c.incident ? eta_i : 0.0) + eta_s(p.t), 1e-5 * w.d);
        }
    }
}

TEST_F(TankTest, DiffractionRoutinesGetTheTankTheWaveAndTheLoweredOrder) {
    set_tank(15, -5, 20, 0, 20);
    TANK_PARAMETERS.PRSW = 3;
    DIFFRACTION_STANDIN.qncof_n_out = 12;
    float zw = 0;
    int ierr = 0;
    WSUR84(std::array<float, 3>{40, 10, 30}, zw, ierr);
    const DiffractionStandinBlock& s = DIFFRACTION_STANDIN;
    const float k = WAVE_THEORY_COEFFICIENTS.WAVENUMBER(1);
    EXPECT_EQ(s.hankel_n, 20);
    EXPECT_EQ(s.hankel_x, k * 10.0f);
    EXPECT_EQ(s.qncof_n_in, 20);
    EXPECT_EQ(s.qncof_prsw, 3);
    EXPECT_EQ(s.qncof_lun, 6);
    EXPECT_EQ(s.scat_n, 12);   // the coefficients' lowered order, for this query only
    EXPECT_EQ(TANK_PARAMETERS.MAXQ, 20);
    EXPECT_EQ(s.scat_xp, 40.0f);
    EXPECT_EQ(s.scat_yp, 10.0f);
    EXPECT_EQ(s.scat_cx, 15.0f);
    EXPECT_EQ(s.scat_cy, -5.0f);
    EXPECT_EQ(s.scat_a, 10.0f);
    EXPECT_EQ(s.scat_wk, k);
    EXPECT_EQ(s.scat_beta, LCP_COEFFICIENT_STATE.BETA);
    EXPECT_EQ(s.scat_prsw, 3);
    // Nothing is kept: the next query computes the coefficients again.
    WKIN84(std::array<float, 3>{40, 10, 30}, 0.0f, ierr);
    EXPECT_EQ(s.hankel_calls, 2);
    EXPECT_EQ(s.qncof_calls, 2);
    EXPECT_EQ(s.scat_calls, 2);
}

TEST_F(TankTest, KinematicsAreTheRealPartsOfIncidentAndScatteredAmplitudes) {
    struct Case { int wavopt; bool incident, scattered; float sea_state, kinsca; } const cases[] = {
        {0, true, true, 1, 1}, {1, false, true, 1, 1}, {5, true, true, 1, 0.8f}, {1, false, true, 0.5f, 2},
    };
    for (const auto& c : cases) {
        set_tank(15, -5, 20, c.wavopt);
        LCP_COEFFICIENT_STATE.KINEMATICS_FACTOR = c.sea_state;
        SEAIN_CARD.KINSCA = c.kinsca;
        for (const auto& p : POINTS) {
            SCOPED_TRACE(testing::Message() << "WAVOPT " << c.wavopt << " t " << p.t << " factor " << c.kinsca);
            int ierr = 0;
            WKIN84(std::array<float, 3>{p.x, p.y, p.z}, p.t, ierr);
            expect_near(expected(p, p.z, c.incident, c.scattered), c.sea_state * c.kinsca);
        }
    }
}

TEST_F(TankTest, WheelerStretchingUsesTheScatteredSurfaceUnlessOnlyTheIncidentWaveIsKept) {
    SEA_STEP_STATE.AIRY_KINEMATICS_OPTION = 3;
    const Point p{40, 10, 53, 2.5f};
    const double eta_i = w.A * std::cos(w.k * along(p) - w.omega * p.t);
    const auto zc = [&](double eta) { return w.d + (p.z - w.d - eta) / (1 + eta / w.d); };
    int ierr = 0;
    set_tank(15, -5, 20, 1);
    WKIN84(std::array<float, 3>{p.x, p.y, p.z}, p.t, ierr);
    expect_near(expected(p, zc(eta_i + eta_s(p.t)), false, true));
    set_tank(15, -5, 20, 0);
    WKIN84(std::array<float, 3>{p.x, p.y, p.z}, p.t, ierr);
    expect_near(expected(p, zc(eta_i + eta_s(p.t)), true, true));
    set_tank(15, -5, 20, 2);
    WKIN84(std::array<float, 3>{p.x, p.y, p.z}, p.t, ierr);
    expect_near(expected(p, zc(eta_i), true, false));
}

TEST_F(TankTest, DiffractionPrintAtSwitchSixMatchesTheGoldenListing) {
    // omega 0.5, deep water evaluated at still water (Fc = Fs = A = 2), direction terms 0.6 and
    // 0.8, a point at 10 along the wave with k 0.05 (phase 0.5), time 0.
    set_wave_row(1, 1, 4, 12.566371f, 10, 100);
    WAVE_THEORY_COEFFICIENTS.OMEGA(1) = 0.5f;
    WAVE_THEORY_COEFFICIENTS.WAVENUMBER(1) = 0.05f;
    WAVE_THEORY_COEFFICIENTS.AMPLITUDE(1) = 2.0f;
    WAVE_THEORY_COEFFICIENTS.SINHKD(1) = 0.0f;
    MEMBER_STATE.COSB = 0.6f;
    MEMBER_STATE.SINB = 0.8f;
    DIFFRACTION_STANDIN.sx = {0.25f, -0.5f};
    DIFFRACTION_STANDIN.sy = {0.1f, 0.2f};
    DIFFRACTION_STANDIN.sz = {-0.3f, 0.4f};
    set_tank(100, 100, 20, 0);
    const std::array<float, 3> xp{6, 8, 50};
    int ierr = 0;
    TANK_PARAMETERS.PRSW = 5;
    WKIN84(xp, 0.0f, ierr);
    EXPECT_TRUE(listing().empty());
    TANK_PARAMETERS.PRSW = 6;
    LISTING_CONTROL.NLINE = 0;
    WKIN84(xp, 0.0f, ierr);
    const auto golden = tuvel_test::read_lines(std::string(TUVEL_TEST_DATA_DIR) + "/waves/data/diffraction_print.txt");
    ASSERT_EQ(golden.size(), 29u);
    EXPECT_EQ(listing(), golden);
    EXPECT_EQ(LISTING_CONTROL.NLINE, 29);
}

TEST_F(TankTest, PartialWaveOrderBeyondTheTablesIsAnError) {
    set_tank(15, -5, 20, 0, 51);
    float zw = -1;
    int ierr = 0;
    WSUR84(std::array<float, 3>{40, 10, 30}, zw, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(zw, -1.0f);
    EXPECT_EQ(DIFFRACTION_STANDIN.hankel_calls, 0);
    EXPECT_EQ(listing(), (std::vector<std::string>{" *** ERROR: HANKEL_SERIES exceeds its limit of 50, index 51", "",
                                                   " *** ERROR RETURN FROM WSUR84", "     ERROR FLAG =    -1"}));
}
