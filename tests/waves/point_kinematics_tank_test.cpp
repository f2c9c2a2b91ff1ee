// Airy waves around the tank: the incident and the scattered wave kept by the wave option, the
// scattered factors checked against the double-precision MacCamy-Fuchs series and the wall
// condition.
#include <array>
#include <cmath>
#include <complex>
#include <fstream>

#include "diffraction_reference.hpp"
#include "point_query_fixture.hpp"
#include "waves/diffraction.hpp"
#include "waves/point_kinematics.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

using C = std::complex<double>;

struct Point {
    float x, y, z, t;
};

// Each test starts from one Airy wave of H 10 and T 12 in depth 50, heading 30 degrees, with the
// tank still off. The expected values and the coefficients the queries read come from the same
// double-precision solution w, so a difference points at the query rather than at the dispersion
// relation.
class TankTest : public PointQueryTest {
protected:
    LinearWave w{};
    void SetUp() override {
        PointQueryTest::SetUp();
        w = set_airy(1, 10, 12, 50);
        set_heading(30);
    }
    // The tank of most cases: centre (15, -5), diameter 20, orders up to 20.
    ReferenceFactors factors(const Point& p) const {
        // The reference takes a radius, so diameter 20 becomes 10. A test that calls set_tank with
        // another centre or size must build its own factors, as the small-tank test does.
        return reference_factors(p.x, p.y, 15, -5, 10, w.k, PI / 6, 20);
    }
    double cb() const { return std::cos(PI / 6); }
    double sb() const { return std::sin(PI / 6); }
    double along(const Point& p) const { return p.x * cb() + p.y * sb(); }
    // This is the imaginary part of A sz e^(i omega t). The vertical velocity at still water is
    // the real part of omega A sz e^(i omega t), and integrating it in time divides by i omega,
    // which turns the real part into the imaginary one.
    double eta_s(const Point& p) const {
        const CD sz = factors(p).sz;
        return w.A * (sz.imag() * std::cos(w.omega * p.t) + sz.real() * std::sin(w.omega * p.t));
    }
    // Global velocity and acceleration: real parts of the complex amplitudes under e^(i omega t).
    std::array<std::array<double, 3>, 2> expected(const Point& p, double zc, bool incident, bool scattered) const {
        // zc is the height at which the depth factors are taken, kept apart from p.z so that a
        // stretched height can be passed in. At zc = d the vertical factor fs is exactly A; at the
        // bed it is 0.
        const double fc = w.A * std::cosh(w.k * zc) / w.sinhkd(), fs = w.A * std::sinh(w.k * zc) / w.sinhkd();
        const C I(0, 1), E = std::exp(-I * (w.k * along(p))), tf = std::exp(I * (w.omega * p.t));
        std::array<C, 3> amp{};
        if (incident) amp = {w.omega * fc * cb() * E, w.omega * fc * sb() * E, I * w.omega * fs * E};
        if (scattered) {
            const ReferenceFactors s = factors(p);
            amp[0] += w.omega * fc * s.sx;
            amp[1] += w.omega * fc * s.sy;
            amp[2] += w.omega * fs * s.sz;
        }
        std::array<std::array<double, 3>, 2> r{};
        for (int j = 0; j < 3; ++j) {
            r[0][j] = (amp[j] * tf).real();
            // The acceleration is the local time derivative only, i omega times the velocity
            // amplitude, with no convective terms.
            r[1][j] = (I * w.omega * amp[j] * tf).real();
        }
        return r;
    }
    // The factor applies to the two horizontal components alone; the vertical one is expected
    // unscaled. Tolerances follow the wave's own scale: 3e-5 omega A is about 8e-5 here.
    void expect_near(const std::array<std::array<double, 3>, 2>& e, double factor = 1.0) {
        const auto v = wvel(), a = wacc();
        for (int j = 0; j < 3; ++j) {
            const double f = j < 2 ? factor : 1.0;
            EXPECT_NEAR(v[j], f * e[0][j], 1e-5 * w.omega * w.A * 3) << "velocity " << j;
            EXPECT_NEAR(a[j], f * e[1][j], 1e-5 * w.omega * w.omega * w.A * 3) << "acceleration " << j;
        }
    }
};

// The points lie about 29, 53 and 60 from the tank axis, well outside the radius of 10, and below
// the still water level of 50.
const Point POINTS[] = {{40, 10, 30, 0}, {-20, 35, 45, 2.5f}, {70, -30, 10, 8.75f}};

}  // namespace

TEST_F(TankTest, IncidentWaveOnlyReproducesTheFreeWave) {
    for (const auto& p : POINTS) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z << " t " << p.t);
        const std::array<float, 3> xp{p.x, p.y, p.z};
        MEMBER_STATE.TIME = p.t;
        // set_tank at the end of the previous pass has turned the tank on, so it must be switched
        // off again before the free-wave queries.
        TANK_PARAMETERS.ACTIVE = 0;
        float zw_free = 0, zw_tank = 0;
        int ierr = 0;
        WSUR84(xp, zw_free, ierr);
        WKIN84(xp, p.t, ierr);
        // These are copies. The second WKIN84 overwrites the shared kinematics block, so the
        // free-wave result has to be taken out first.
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
    // Option 1 drops the incident elevation; 0, 3 and -1 keep both parts, so values other than 1
    // and 2 behave like 0.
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
            EXPECT_NEAR(zw, w.d + (c.incident ? eta_i : 0.0) + eta_s(p), 1e-5 * w.d);
        }
    }
}

TEST_F(TankTest, SmallTankLowersTheOrderForEachQueryOnly) {
    // ka about 0.09: the high orders overflow and drop out; MAXQ itself stays.
    set_tank(15, -5, 6, 0, 20);
    TANK_PARAMETERS.PRSW = 7;
    float zw = 0;
    int ierr = 0;
    const Point p{40, 10, 45, 1.5f};
    MEMBER_STATE.TIME = p.t;
    WSUR84(std::array<float, 3>{p.x, p.y, p.z}, zw, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(TANK_PARAMETERS.MAXQ, 20);
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "     Entering Subroutine QNCOF:");
    EXPECT_EQ(lines[1], "     Exit from Subroutine QNCOF.");
    // The order actually reached is read back from the print, since it depends on where the
    // overflow starts; the reference series below is then cut at the same order.
    const int n = std::stoi(lines[2].substr(std::string("     Highest partial wave order: ").size()));
    EXPECT_GT(n, 2);
    EXPECT_LT(n, 20);
    // The number is right-justified in five columns here and in three on the last line, so an
    // order of 7 takes four blanks and then two.
    EXPECT_EQ(lines[2], "     Highest partial wave order: " + std::string(5 - std::to_string(n).size(), ' ') +
                            std::to_string(n));
    EXPECT_EQ(lines[7], "     Highest partial wave order was:" + std::string(3 - std::to_string(n).size(), ' ') +
                            std::to_string(n));
    const CD sz = reference_factors(p.x, p.y, 15, -5, 3, w.k, PI / 6, n).sz;
    const double eta_i = w.A * std::cos(w.k * along(p) - w.omega * p.t);
    EXPECT_NEAR(zw, w.d + eta_i + w.A * (sz.imag() * std::cos(w.omega * p.t) + sz.real() * std::sin(w.omega * p.t)),
                1e-5 * w.d);
    // Nothing is kept: the next query computes the coefficients again from MAXQ.
    WKIN84(std::array<float, 3>{p.x, p.y, p.z}, p.t, ierr);
    const auto again = listing();
    ASSERT_GE(again.size(), 16u);   // the factor print of WKIN84 follows
    EXPECT_EQ(std::vector<std::string>(again.begin() + 8, again.begin() + 16), lines);
}

TEST_F(TankTest, TotalRadialVelocityVanishesOnTheWallAtEveryPhase) {
    set_tank(15, -5, 20, 0);
    const double fc_max = w.omega * w.A * std::cosh(w.k * 40) / w.sinhkd();
    for (const double phi : {0.0, 0.7, 2.0, 3.0, 4.4, 5.9}) {
        // Coordinates near 25 are spaced about 2e-6 apart in single precision, so an offset of
        // 2e-5 keeps the rounded point outside the wall.
        const double r = 10 + 2e-5;
        const float x = float(15 + r * std::cos(phi)), y = float(-5 + r * std::sin(phi));
        // The normal is rebuilt from the rounded coordinates, so that it belongs to the point
        // really queried and not to the nominal angle.
        const double nx = (x - 15.0) / std::hypot(x - 15.0, y + 5.0), ny = (y + 5.0) / std::hypot(x - 15.0, y + 5.0);
        // Phases are 1.5 s apart. A complex amplitude can have a zero real part at one instant,
        // but zeros a quarter period apart require both its parts to vanish.
        for (int i = 0; i < 8; ++i) {
            const float t = float(w.T * i / 8);
            int ierr = 0;
            WKIN84(std::array<float, 3>{x, y, 40}, t, ierr);
            ASSERT_EQ(ierr, 0);
            const auto v = wvel();
            EXPECT_NEAR(v[0] * nx + v[1] * ny, 0.0, 1e-4 * fc_max) << "angle " << phi << " t " << t;
        }
    }
}

TEST_F(TankTest, KinematicsAreTheRealPartsOfIncidentAndScatteredAmplitudes) {
    // The last case multiplies 0.5 by 2, so the expected factor is 1 only if both scalings are
    // applied; leaving one out would show as 2 or 0.5.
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
    // This equals d z / (d + eta): the surface maps to still water and the bed stays at 0. With
    // eta 5, z 53 maps to 50 - 2 / 1.1 = 48.18.
    const auto zc = [&](double eta) { return w.d + (p.z - w.d - eta) / (1 + eta / w.d); };
    int ierr = 0;
    set_tank(15, -5, 20, 1);
    WKIN84(std::array<float, 3>{p.x, p.y, p.z}, p.t, ierr);
    // Under option 1 the velocities hold the scattered wave alone, yet the stretching still uses
    // the incident plus scattered elevation.
    expect_near(expected(p, zc(eta_i + eta_s(p)), false, true));
    set_tank(15, -5, 20, 0);
    WKIN84(std::array<float, 3>{p.x, p.y, p.z}, p.t, ierr);
    expect_near(expected(p, zc(eta_i + eta_s(p)), true, true));
    set_tank(15, -5, 20, 2);
    WKIN84(std::array<float, 3>{p.x, p.y, p.z}, p.t, ierr);
    expect_near(expected(p, zc(eta_i), true, false));
}

TEST_F(TankTest, DiffractionPrintAtSwitchSixMatchesTheGoldenListing) {
    // omega 0.5, deep water evaluated at still water (Fc = Fs = A = 2), direction terms 0.6 and
    // 0.8, a point at 10 along the wave with k 0.05 (phase 0.5), time 0; a tank of diameter 20 at
    // (100, 100), whose factors at the sea state's direction of 30 degrees the golden file holds.
    set_wave_row(1, 1, 4, 12.566371f, 10, 100);
    WAVE_THEORY_COEFFICIENTS.OMEGA(1) = 0.5f;
    WAVE_THEORY_COEFFICIENTS.WAVENUMBER(1) = 0.05f;
    WAVE_THEORY_COEFFICIENTS.AMPLITUDE(1) = 2.0f;
    // A zero marks deep water, as in set_airy. It is forced by hand, because k d is only 0.05 * 50
    // = 2.5 and set_airy would have stored the sinh.
    WAVE_THEORY_COEFFICIENTS.SINHKD(1) = 0.0f;
    MEMBER_STATE.COSB = 0.6f;
    MEMBER_STATE.SINB = 0.8f;
    set_tank(100, 100, 20, 0);
    const std::array<float, 3> xp{6, 8, 50};
    int ierr = 0;
    TANK_PARAMETERS.PRSW = 5;
    WKIN84(xp, 0.0f, ierr);
    EXPECT_TRUE(listing().empty());
    TANK_PARAMETERS.PRSW = 6;
    // The count is reset so that the final 29 covers the lines of this one print.
    LISTING_CONTROL.NLINE = 0;
    WKIN84(xp, 0.0f, ierr);
    const auto golden = tuvel_test::read_lines(std::string(TUVEL_TEST_DATA_DIR) + "/waves/data/diffraction_print.txt");
    ASSERT_EQ(golden.size(), 29u);
    EXPECT_EQ(listing(), golden);
    EXPECT_EQ(LISTING_CONTROL.NLINE, 29);
}

TEST_F(TankTest, PartialWaveOrderBeyondTheTablesIsAnError) {
    set_tank(15, -5, 20, 0, 51);
    // The preset -1 shows that a failed query leaves the caller's elevation untouched.
    float zw = -1;
    int ierr = 0;
    WSUR84(std::array<float, 3>{40, 10, 30}, zw, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(zw, -1.0f);
    EXPECT_EQ(listing(), (std::vector<std::string>{" *** ERROR: HANKEL_SERIES exceeds its limit of 50, index 51", "",
                                                   " *** ERROR RETURN FROM WSUR84", "     ERROR FLAG =    -1"}));
}
