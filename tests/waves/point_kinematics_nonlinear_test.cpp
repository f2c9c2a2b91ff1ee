// Fifth-order Stokes and cnoidal waves end to end: a wave-table row set up by its theory, then
// queried through the surface and kinematics queries at points off the origin under a 30 degree
// heading, with the member rotation the identity. The surface is compared with the Stokes series
// and the cnoidal profile evaluated here; the kinematics with the boundary conditions and the field
// equations, from differences of the queries' own outputs.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "point_query_fixture.hpp"
#include "stokes5_reference.hpp"
#include "waves/point_kinematics.hpp"
#include "waves/wave_theory_setup.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

struct Kin {
    double u, w, ut, wt;
};

class NonlinearQueryTest : public PointQueryTest {
protected:
    static constexpr double SIDE = 7.0;   // offset of the query points along the crest

    void SetUp() override {
        PointQueryTest::SetUp();
        set_heading(30);
    }

    // Row 1 with the theory code, height and period for depth d, set up by its theory.
    static int set_up(int code, float d, float H, float T) {
        WATER_DEPTH_STATE.DEPTH = d;
        set_wave_row(1, code, H, T, 0, 0);
        int status = 0;
        WAVE_THEORY_SETUP(1, status);
        return status;
    }
    static float col(int j) { return DETERMINISTIC_WAVE_TABLE.WAVE(1, j); }
    static double depth() { return WATER_DEPTH_STATE.DEPTH; }

    // The point at distance X along the wave and `side` across it, at height z above the bed.
    static std::array<float, 3> point(double X, double z, double side) {
        const double cb = MEMBER_STATE.COSB, sb = MEMBER_STATE.SINB;
        return {static_cast<float>(X * cb - side * sb), static_cast<float>(X * sb + side * cb), static_cast<float>(z)};
    }

    // Elevation above still water from the surface query.
    static double eta(double X, double t, double side = SIDE) {
        MEMBER_STATE.TIME = static_cast<float>(t);
        float zw = 0;
        int ierr = 0;
        WSUR84(point(X, 0, side), zw, ierr);
        EXPECT_EQ(ierr, 0);
        return zw - depth();
    }

    // Velocity and acceleration along the wave and up from the kinematics query; the component
    // across the wave must vanish.
    static Kin kin(double X, double z, double t, double side = SIDE) {
        int ierr = 0;
        WKIN84(point(X, z, side), static_cast<float>(t), ierr);
        EXPECT_EQ(ierr, 0);
        const double cb = MEMBER_STATE.COSB, sb = MEMBER_STATE.SINB;
        const auto& v = MEMBER_KINEMATICS.WVEL;
        const auto& a = MEMBER_KINEMATICS.WACC;
        const Kin k{v(1) * cb + v(2) * sb, v(3), a(1) * cb + a(2) * sb, a(3)};
        EXPECT_NEAR(-v(1) * sb + v(2) * cb, 0.0, 1e-6 * std::fabs(k.u) + 1e-9);
        EXPECT_NEAR(-a(1) * sb + a(2) * cb, 0.0, 1e-6 * std::fabs(k.ut) + 1e-9);
        return k;
    }
};

}  // namespace

TEST_F(NonlinearQueryTest, StokesSurfaceAndKinematicsAreTheFifthOrderSeries) {
    struct Case { float d, H, T; } const cases[] = {{200, 12, 15}, {20, 4, 8}};   // k d 3.5 and 1.4
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " H " << c.H << " T " << c.T);
        ASSERT_EQ(set_up(5, c.d, c.H, c.T), 0);
        const double L = col(13), k = 2 * PI / L, cel = col(9);
        const stokes5_reference::Amplitudes a =
            stokes5_reference::amplitudes(k * c.d, WAVE_THEORY_COEFFICIENTS.STOKES_LAMBDA(1));
        struct Sample { Kin got, want; };
        std::vector<Sample> samples;
        double umax = 0, amax = 0;
        for (const double t : {0.0, 0.37 * c.T}) {
            for (int j = 0; j <= 24; ++j) {
                const double X = (j / 24.0 - 0.2) * L;
                const double theta = k * (X - cel * t);
                double e = 0;
                for (int n = 1; n <= 5; ++n) e += a.S[n - 1] * std::cos(n * theta) / k;
                EXPECT_NEAR(eta(X, t), e, 2e-5 * c.H) << "X " << X << " t " << t;
                for (const double z : {0.0, 0.5 * c.d, 1.0 * c.d, c.d + e}) {
                    Kin want{0, 0, 0, 0};
                    for (int n = 1; n <= 5; ++n) {
                        const double ch = std::cosh(n * k * z), sh = std::sinh(n * k * z);
                        const double cs = std::cos(n * theta), sn = std::sin(n * theta);
                        want.u += cel * n * a.P[n - 1] * ch * cs;
                        want.w += cel * n * a.P[n - 1] * sh * sn;
                        want.ut += k * cel * cel * n * n * a.P[n - 1] * ch * sn;
                        want.wt -= k * cel * cel * n * n * a.P[n - 1] * sh * cs;
                    }
                    samples.push_back({kin(X, z, t), want});
                    umax = std::max({umax, std::fabs(want.u), std::fabs(want.w)});
                    amax = std::max({amax, std::fabs(want.ut), std::fabs(want.wt)});
                }
            }
        }
        for (const auto& s : samples) {
            EXPECT_NEAR(s.got.u, s.want.u, 5e-5 * umax);
            EXPECT_NEAR(s.got.w, s.want.w, 5e-5 * umax);
            EXPECT_NEAR(s.got.ut, s.want.ut, 5e-5 * amax);
            EXPECT_NEAR(s.got.wt, s.want.wt, 5e-5 * amax);
        }
    }
}

TEST_F(NonlinearQueryTest, StokesWaveMeetsTheFreeSurfaceConditions) {
    const float d = 200, H = 12, T = 15;
    ASSERT_EQ(set_up(5, d, H, T), 0);
    const double L = col(13), c = col(9), g = PHYSICAL_CONSTANTS.G, h = 0.5;
    double bmin = 1e30, bmax = -1e30;
    for (int j = 0; j <= 180; ++j) {   // crest to trough
        const double X = j / 360.0 * L;
        const double e = eta(X, 0);
        const double slope = (eta(X + h, 0) - eta(X - h, 0)) / (2 * h);
        const Kin k = kin(X, d + e, 0);
        EXPECT_LE(std::fabs(k.w - (k.u - c) * slope), 1e-4 * c) << "phase " << j;
        const double b = e + ((k.u - c) * (k.u - c) + k.w * k.w) / (2 * g);
        bmin = std::min(bmin, b);
        bmax = std::max(bmax, b);
        EXPECT_EQ(kin(X, 0, 0).w, 0.0) << "bed, phase " << j;
    }
    EXPECT_LE(bmax - bmin, 2e-4 * H);
    double mean = 0;
    const int n = 512;
    for (int j = 0; j < n; ++j) mean += eta(j * L / n, 0) / n;
    EXPECT_NEAR(mean, 0.0, 1e-6 * H);
}

TEST_F(NonlinearQueryTest, CnoidalSurfaceIsTheCnoidalProfile) {
    // The profile is H cn^2(u | m) - eta_t with u = K theta / pi. At the amplitude phi of u,
    // u = F(phi | m) and cn u = cos phi, so the test places its points by phi.
    struct Case { float d, H, T; } const cases[] = {{10, 3, 12}, {10, 2, 30}, {10, 0.01f, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " H " << c.H << " T " << c.T);
        ASSERT_EQ(set_up(7, c.d, c.H, c.T), 0);
        const double L = col(13), cel = col(9), eta_t = WAVE_THEORY_COEFFICIENTS.CNOIDAL(1, 1);
        const double modulus = std::sqrt(1.0 - WAVE_THEORY_COEFFICIENTS.CNOIDAL(1, 2));
        const double K = std::comp_ellint_1(modulus);
        const double ulp = 1.2e-7 * c.d;   // rounding of the surface, a single-precision height above the bed
        EXPECT_NEAR(WAVE_THEORY_COEFFICIENTS.CNOIDAL(1, 3), K, 1e-6 * K);
        for (const double t : {0.0, 0.3 * c.T}) {
            for (int j = 0; j <= 20; ++j) {
                const double phi = j * PI / 40;
                const double theta = PI * std::ellint_1(modulus, phi) / K;
                const double want = c.H * std::cos(phi) * std::cos(phi) - eta_t;
                for (const double X : {theta * L / (2 * PI) + cel * t, -theta * L / (2 * PI) + cel * t}) {
                    EXPECT_NEAR(eta(X, t), want, 2e-5 * c.H + ulp) << "phi " << phi << " t " << t;
                }
            }
        }
        double mean = 0;
        const int n = 1000;
        for (int j = 0; j < n; ++j) mean += eta(j * L / n, 0) / n;
        EXPECT_NEAR(mean, 0.0, 1e-5 * c.H);
    }
}

TEST_F(NonlinearQueryTest, CnoidalKinematicsSatisfyTheFieldEquations) {
    const float d = 10, H = 3, T = 12;
    ASSERT_EQ(set_up(7, d, H, T), 0);
    const double L = col(13), c = col(9);
    EXPECT_EQ(kin(0, 5, 0, 0).w, 0.0) << "under the crest";
    for (int j = 0; j < 12; ++j) EXPECT_EQ(kin(j * L / 12, 0, 0).w, 0.0) << "bed";

    const double h = 1e-3 * L, dz = 0.01, dt = 1e-3 * T;
    struct Point { double x, z, dudx, dwdz, ut_total, ut, wt_total, wt; };
    std::vector<Point> points;
    double max_dudx = 0, max_ut = 0, max_wt = 0;
    for (int j = 1; j < 24; ++j) {
        const double x = j * L / 48;   // crest to trough
        const double top = d + eta(x, 0);
        for (const double f : {0.2, 0.5, 0.8}) {
            const double z = f * top;
            const Kin k = kin(x, z, 0);
            const Kin xp = kin(x + h, z, 0), xm = kin(x - h, z, 0);
            const Kin zp = kin(x, z + dz, 0), zm = kin(x, z - dz, 0);
            const Kin tp = kin(x, z, dt), tm = kin(x, z, -dt);
            const double dudx = (xp.u - xm.u) / (2 * h), dudz = (zp.u - zm.u) / (2 * dz);
            const double dwdz = (zp.w - zm.w) / (2 * dz), dudt = (tp.u - tm.u) / (2 * dt);
            const double dwdx = (xp.w - xm.w) / (2 * h), dwdt = (tp.w - tm.w) / (2 * dt);
            points.push_back({x, z, dudx, dwdz, dudt + k.u * dudx + k.w * dudz, k.ut,
                              dwdt + k.u * dwdx + k.w * dwdz, k.wt});
            max_dudx = std::max(max_dudx, std::fabs(dudx));
            max_ut = std::max(max_ut, std::fabs(k.ut));
            max_wt = std::max(max_wt, std::fabs(k.wt));
        }
        // Kinematic condition at the surface, the slope from the surface query.
        const double slope = (eta(x + h, 0) - eta(x - h, 0)) / (2 * h);
        const Kin s = kin(x, top, 0);
        EXPECT_LE(std::fabs(s.w - (s.u - c) * slope), 1e-2 * c) << x;
    }
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << "x " << p.x << " z " << p.z);
        EXPECT_NEAR(p.dudx + p.dwdz, 0.0, 1e-3 * max_dudx);
        EXPECT_NEAR(p.ut, p.ut_total, 1e-3 * max_ut);
        EXPECT_NEAR(p.wt, p.wt_total, 1e-3 * max_wt);
    }
}
