// Stream-function waves: converged solutions against an independent Fourier-method solution, the
// free-surface conditions at the solved surface, the linear limit, total-derivative accelerations,
// and the set-up's damping, breaking and storage rules.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "state/run/run_control.hpp"
#include "stream_function_fixture.hpp"
#include "waves/theory_setups.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

// The fixed acceleration of the test's own checks, in m/s2. The dispersion relation and the
// Bernoulli head below use it, so the solver is judged against values worked out apart from it.
constexpr double G = 9.81;
constexpr double PI_D = std::numbers::pi;

// Converged Fourier-method (Rienecker-Fenton) values of four waves: wave length, crest height and
// trough depth, horizontal velocity at the crest surface, at still water and the bed under the
// crest, and at the trough surface.
struct Converged {
    // The order here is depth, height, period, while setup takes height, period, depth. They are
    // floats because the wave table is set from floats.
    float d, H, T;
    // Crest and trough are both positive distances from still water, so they add up to the height:
    // 11.2334 + 8.7666 = 20 for the first wave. Velocities under the trough are negative, against
    // the wave direction.
    double L, crest, trough, u_crest, u_swl, u_bed, u_trough;
};
constexpr Converged CONVERGED[] = {
    {100, 20, 14, 309.172, 11.2334, 8.7666, 5.7150, 4.5415, 1.1398, -3.6133},
    {200, 12, 15, 354.705, 6.3259, 5.6741, 2.7885, 2.4928, 0.1439, -2.2473},
    {20, 4, 8, 90.566, 2.2291, 1.7709, 2.1148, 1.8213, 0.8194, -1.4554},
    {30, 12, 12, 187.669, 7.6363, 4.3637, 5.7736, 4.3643, 2.4730, -2.6028},
};

// Within 0.1 % (1e-3 absolute for velocities below 0.5).
void expect_close(double value, double expected, const char* what) {
    // A purely relative tolerance would be very tight for small velocities. The bed velocity
    // 0.1439 may be off by 0.001, while -3.6133 may be off by about 0.0036.
    const double tol = std::abs(expected) < 0.5 ? 1e-3 : 1e-3 * std::abs(expected);
    EXPECT_NEAR(value, expected, tol) << what;
}

// Linear wave length of period T in depth d (bisection on the dispersion relation).
double linear_length(double T, double d) {
    const double omega = 2 * PI_D / T;
    // g k tanh(k d) grows with k, so a value above omega squared puts the root below k and moves
    // the upper bound down. The bracket must contain the root: k = 10 corresponds to a length of
    // about 0.63 m, and a shorter wave would end at that bound. Two hundred halvings go beyond
    // double precision.
    double lo = 1e-6, hi = 10.0;
    for (int i = 0; i < 200; ++i) {
        const double k = 0.5 * (lo + hi);
        (G * k * std::tanh(k * d) > omega * omega ? hi : lo) = k;
    }
    return 2 * PI_D / (0.5 * (lo + hi));
}

// Total error |ERRORH| + |MSL| + |ERRORQ| of one final evaluation of the solved state.
double final_total_error() {
    // The wave comes from the shared solver state, not from an argument, so the call has to follow
    // the solution it is meant to judge and refers to the last wave solved.
    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    std::array<double, 37> eta{};
    for (int j = 1; j <= 37; ++j) {
        // The 37 phases run from the crest at 0 to the trough at pi in steps of DTHETA, half a
        // wave being enough by symmetry. The tables hold harmonics 1 to NN - 1, which for order 8
        // means NN = 9.
        const double theta = (j - 1) * sf.DTHETA;
        for (int n = 1; n <= sf.NN - 1; ++n) {
            sf.COSTAB(j, n) = std::cos(n * theta);
            sf.SINTAB(j, n) = std::sin(n * theta);
        }
        // The linear profile is only a first guess of the surface; FSCALC replaces it with the
        // elevations that belong to the solved coefficients.
        eta[static_cast<std::size_t>(j - 1)] = sf.H / 2.0 * std::cos(theta);
    }
    double errorh = 0, msl = 0, errorq = 0;
    int status = 0;
    // FSCALC has to run before CFF, because CFF measures its errors on the elevations that FSCALC
    // leaves in eta.
    FSCALC(1, errorh, 37, sf.H, eta);
    CFF(37, sf.DAMP, 1, msl, errorq, 21, eta, status);
    EXPECT_EQ(status, 0);
    return std::abs(errorh) + std::abs(msl) + std::abs(errorq);
}

}  // namespace

TEST_F(StreamFunctionTest, EighthOrderWavesMatchTheFourierMethodAndMeetTheSurfaceConditions) {
    for (const Converged& w : CONVERGED) {
        SCOPED_TRACE(testing::Message() << "d " << w.d << " H " << w.H << " T " << w.T);
        int status = -9;
        const int iw = setup(w.H, w.T, w.d, 8, status);
        ASSERT_EQ(status, 0);
        // Checked straight after the set-up, while the solver state still belongs to this wave.
        EXPECT_LT(final_total_error(), 0.01);
        const double L = length(iw);
        const auto& row = DETERMINISTIC_WAVE_TABLE.WAVE;
        expect_close(L, w.L, "L");
        // Columns 12 and 11 of the row hold crest height and trough depth measured from still
        // water, not from the bed.
        expect_close(row(iw, 12), w.crest, "crest");
        expect_close(row(iw, 11), w.trough, "trough");
        expect_close(kinematics(0, w.d + 2 * w.H).u, w.u_crest, "u crest");   // clipped to the surface
        expect_close(kinematics(0, w.d).u, w.u_swl, "u SWL");
        expect_close(kinematics(0, 0).u, w.u_bed, "u bed");
        expect_close(kinematics(L / 2, 0.5 * w.d).u, kinematics(L / 2, 0.5 * w.d).u, "repeatable");
        expect_close(kinematics(L / 2, w.d + w.H).u, w.u_trough, "u trough");

        // Free-surface conditions at 181 phases from crest to trough.
        const double c = L / w.T;
        // The step of the surface slope is a compromise: a larger one blurs the slope near a sharp
        // crest, a smaller one magnifies the rounding of the single-precision surface heights.
        const double h = L / 4000;
        double bmin = 1e30, bmax = -1e30, kinematic = 0, mean = 0;
        const int n = 181;
        for (int i = 0; i < n; ++i) {
            // The last phase, i = 180, falls exactly on L / 2, the trough.
            const double x = L / 2 * i / (n - 1);
            const double zs = surface(x);
            const double eta = zs - w.d;
            // One metre above the surface is clipped back to it, so this gives the velocity at the
            // surface itself without depending on how zs was rounded.
            const Plane p = kinematics(x, zs + 1);
            // The pressure is constant along the free surface, so in the steady frame this head
            // must be the same at each phase. Its value is not known beforehand, hence the check
            // on the spread between smallest and largest.
            const double bernoulli = eta + ((p.u - c) * (p.u - c) + p.w * p.w) / (2 * G);
            bmin = std::min(bmin, bernoulli);
            bmax = std::max(bmax, bernoulli);
            const double slope = (surface(x + h) - surface(x - h)) / (2 * h);
            // No water crosses the surface: the velocity in the moving frame must be tangent to
            // it, which gives w = (u - c) times the slope.
            kinematic = std::max(kinematic, std::abs(p.w - (p.u - c) * slope));
            // Trapezoidal rule with half weight at crest and trough. The weights add up to 1, so
            // the sum is the mean elevation over the half wave, which must vanish if the still
            // water level is kept.
            mean += (i == 0 || i == n - 1 ? 0.5 : 1.0) * eta / (n - 1);
        }
        EXPECT_LE(bmax - bmin, 1e-3 * w.H) << "Bernoulli";
        EXPECT_LE(kinematic, 1e-3 * c) << "kinematic condition";
        EXPECT_LE(std::abs(mean), 1e-4 * w.H) << "mean water level";
        EXPECT_NEAR(surface(0) - surface(L / 2), w.H, 1e-3 * w.H) << "height";
    }
}

TEST_F(StreamFunctionTest, OtherOrdersGiveTheSameCrest) {
    for (int order : {4, 16, 23}) {
        int status = -9;
        // This is the fourth wave of CONVERGED, so its crest of 7.6363 serves for the other orders
        // as well. Order 23 is the highest that the set-up accepts.
        const int iw = setup(12, 12, 30, order, status);
        ASSERT_EQ(status, 0) << order;
        EXPECT_NEAR(DETERMINISTIC_WAVE_TABLE.WAVE(iw, 12), 7.6363, 5e-4 * 7.6363) << order;
        EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.SF_COUNT(iw), static_cast<float>(order + 1));
    }
}
TEST_F(StreamFunctionTest, SmallWavesAreLinear) {
    int status = -9;
    // With a height of 1 cm in 50 m of water the nonlinear terms are negligible, so the closed
    // linear formulas can serve as the reference, with crest and trough both H / 2 = 0.005.
    const int iw = setup(0.01f, 10, 50, 8, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(STREAM_FUNCTION_STATE.DAMP, 0.5);
    const double L = linear_length(10, 50);
    const double k = 2 * PI_D / L;
    EXPECT_NEAR(length(iw), L, 1e-5 * L);
    double wl = 0;
    WAVE_LENGTH_NEWTON(10, 50, wl);
    EXPECT_NEAR(wl, L, 1e-5 * L);
    EXPECT_NEAR(DETERMINISTIC_WAVE_TABLE.WAVE(iw, 12), 0.005, 0.005e-3);
    EXPECT_NEAR(DETERMINISTIC_WAVE_TABLE.WAVE(iw, 11), 0.005, 0.005e-3);
    // Linear value of the first stream-function coefficient, -H L / (2 T sinh(k d)). It is stored
    // in column 2 because column 1 holds the wave length.
    const double b1 = -0.01 * L / (2 * 10 * std::sinh(k * 50));
    EXPECT_NEAR(WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(iw, 2), b1, 1e-4 * std::abs(b1));
    // Linear horizontal velocity under the crest at still water: amplitude times angular frequency
    // times cosh(k d) / sinh(k d).
    const double u_swl = 0.005 * (2 * PI_D / 10) / std::tanh(k * 50);
    EXPECT_NEAR(kinematics(0, 50).u, u_swl, 1e-4 * u_swl);
}

TEST_F(StreamFunctionTest, AccelerationsAreTotalDerivatives) {
    int status = -9;
    const int iw = setup(12, 12, 30, 8, status);
    ASSERT_EQ(status, 0);
    const double L = length(iw), c = L / 12;
    const double h = 0.05;
    // The points cover the crest, the flank, the trough and, at 0.7 L, the far side of the trough,
    // where the vertical velocity has the opposite sign.
    const struct { double x, z; } points[] = {{0, 20}, {10, 35}, {30, 25}, {60, 10}, {L / 2, 5}, {0.7 * L, 28}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << "x " << p.x << " z " << p.z);
        const Plane k = kinematics(p.x, p.z);
        const Plane xp = kinematics(p.x + h, p.z), xm = kinematics(p.x - h, p.z);
        const Plane zp = kinematics(p.x, p.z + h), zm = kinematics(p.x, p.z - h);
        const double ux = (xp.u - xm.u) / (2 * h), uz = (zp.u - zm.u) / (2 * h);
        const double wx = (xp.w - xm.w) / (2 * h), wz = (zp.w - zm.w) / (2 * h);
        // In a wave of constant form the time derivative at a fixed point is -c times the x
        // derivative. The total derivative therefore becomes (u - c) ux + w uz, which central
        // differences of the velocities can check without any time step.
        EXPECT_NEAR(k.ud, (k.u - c) * ux + k.w * uz, 1e-3);
        EXPECT_NEAR(k.wd, (k.u - c) * wx + k.w * wz, 1e-3);
    }
    const Plane crest = kinematics(0, 20);
    // The crest is a line of symmetry: the sine terms are exactly zero at phase 0, so the
    // comparison needs no tolerance.
    EXPECT_EQ(crest.w, 0.0);
    EXPECT_EQ(crest.ud, 0.0);
}

TEST_F(StreamFunctionTest, DampingFollowsOrderDepthAndHeight) {
    // Each of the last three cases breaks one condition for the larger value. Order 17 still gets
    // 0.5 and order 18 does not; for the shallow case d / (g T^2) = 2 / 981 = 0.00204, against
    // 0.051 at 50 m.
    const struct { float H, T, d; int order; double damp; } cases[] = {
        {0.01f, 10, 50, 8, 0.5},   // small and deep enough
        {0.01f, 10, 50, 17, 0.5},
        {0.01f, 10, 50, 18, 0.3},  // higher orders
        {0.01f, 10, 2, 8, 0.3},    // shallow: d / (g T^2) below 0.002330278
        {4, 8, 20, 8, 0.3},        // H / Hb above 0.02330278
    };
    for (const auto& c : cases) {
        int status = -9;
        setup(c.H, c.T, c.d, c.order, status);
        EXPECT_EQ(status, 0);
        // The value -1 is impossible as a result, so the second run must have chosen the damping
        // itself rather than left it from the set-up.
        STREAM_FUNCTION_STATE.DAMP = -1;
        SSFN83(WAVE_LIST_COUNTERS.NWAVES, status);
        // Exact equality also shows that the solution needed no restart, since a restart lowers
        // DAMP.
        EXPECT_EQ(STREAM_FUNCTION_STATE.DAMP, c.damp) << c.H << " " << c.d << " " << c.order;
    }
}

TEST_F(StreamFunctionTest, StoresLengthCrestTroughSpeedAndCoefficients) {
    int status = -9;
    const int iw = setup(4, 8, 20, 8, status);
    ASSERT_EQ(status, 0);
    const auto& row = DETERMINISTIC_WAVE_TABLE.WAVE;
    const StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    EXPECT_EQ(row(iw, 13), static_cast<float>(sf.XCOEF[0]));
    EXPECT_EQ(row(iw, 9), row(iw, 13) / 8.0f);
    EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.SF_COUNT(iw), 9.0f);
    // Coefficients are counted from 0 in the solver and from 1 in the table. For order 8, entry 0
    // is the length, 1 to 8 are the harmonics and 9 is the constant; order 23 fills all 25
    // entries.
    for (int j = 0; j <= 24; ++j)
        EXPECT_EQ(WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(iw, j + 1), static_cast<float>(sf.XCOEF[j])) << j;
    EXPECT_NE(sf.XCOEF[9], 0.0);   // the constant of the stream function, needed by the surface
    // Crest and trough are the surface at phases 0 and pi.
    EXPECT_NEAR(row(iw, 12), surface(0) - 20, 1e-4);
    EXPECT_NEAR(row(iw, 11), 20 - surface(row(iw, 13) / 2), 1e-4);
    // Crest height and trough depth must add up to the wave height of 4 m, here within 0.1 %.
    EXPECT_NEAR(row(iw, 12) + row(iw, 11), 4.0f, 4e-3);
}

TEST_F(StreamFunctionTest, BreakingHeightDecidesBetweenSolutionWarningAndRefusal) {
    // T 10, d 20: breaking height 14.03; the margin is 0.00031070374 g T^2 = 0.305.
    LISTING_CONTROL.PRINT_LEVEL = -1;
    int status = -9;
    // 14.2 exceeds the breaking height by about 0.17, less than the margin of 0.305, so the wave
    // is solved and only a message is listed.
    setup(14.2f, 10, 20, 8, status);
    EXPECT_EQ(status, 0);
    auto lines = listing();
    EXPECT_EQ(lines.front(), " SSFN83: INPUT WAVE PARAMETERS WITHIN ACCURACY OF BREAK INDEX");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("WARNING") != std::string::npos; }), 0);
    LISTING_CONTROL.PRINT_LEVEL = 0;

    // The listing keeps growing through the test, so its length is noted here to pick out the
    // lines of the next run.
    const std::size_t before = listing().size();
    // 15 lies about 0.97 above the breaking height, well outside the margin, so the wave is
    // refused.
    const int iw = setup(15, 10, 20, 8, status);
    EXPECT_EQ(status, -1);   // through the theory set-up
    lines = listing();
    const std::vector<std::string> refused(lines.begin() + static_cast<long>(before), lines.begin() + static_cast<long>(before) + 4);
    EXPECT_EQ(refused, (std::vector<std::string>{" *** ERROR RETURN FROM SSFN83", "     ERROR FLAG =    -2",
                                                 "     WAVE HT OF  15.00 EXCEEDS     BREAKING HEIGHT OF APPROXIMATELY    14.03",
                                                 "     CHECK YOUR INPUT PARAMETERS"}));
    // Called directly, SSFN83 returns its own flag -2; the theory set-up turned the same refusal
    // into -1.
    SSFN83(iw, status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(iw, 13), 0.0f);   // nothing solved

    // With this option a wave beyond breaking is solved after all, and the refusal becomes a
    // warning at the end of the listing.
    RUN_CONTROL.OPTI(10) = 1;
    LISTING_CONTROL.PRINT_LEVEL = -1;
    const std::size_t start = listing().size();
    SSFN83(iw, status);
    EXPECT_EQ(status, 0);
    // A wave this high starts with 0.3, and restarts can only reduce it, so the final value is
    // bounded rather than fixed.
    EXPECT_EQ(STREAM_FUNCTION_STATE.DAMP <= 0.3, true);
    const auto& row = DETERMINISTIC_WAVE_TABLE.WAVE;
    EXPECT_NEAR(row(iw, 12) + row(iw, 11), 15.0f, 0.005);
    lines = listing();
    const std::vector<std::string> run(lines.begin() + static_cast<long>(start), lines.end());
    EXPECT_GT(std::count(run.begin(), run.end(), " STREAM: SOLUTION DIVERGING -- PROGRAM RESTARTING WITH MORE DAMPING"), 0);
    EXPECT_EQ(run.back(), "*** WARNING ***: WAVE HEIGHT   15.00(IWAVE=     2) EXCCEDS HEIGHT OF BREAKING WAVE "
                          "REQUIRED BY STREAM FUNCTION    14.03");
}

namespace {

// The state of a stream-function wave of order 8 ready for STREAM: H 4, T 8, d 20 with the first
// coefficient of the set-up and the wave length a given multiple of the linear length.
std::array<double, 37> prepare_solution(double length_factor, double damp, int error_test) {
    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    // Clears whatever an earlier solution left, so each run starts from the same coefficients and
    // its result does not depend on the order of the calls.
    sf = StreamFunctionStateBlock{};
    sf.ITMAX = 20;
    // The sense is inverted: 0 switches the total-error test on and 1 switches it off, which makes
    // STREAM run all its ITMAX corrections.
    sf.TOTAL_ERROR_TEST = error_test;
    sf.DAMP = damp;
    sf.NN = 9;
    sf.D = 20;
    sf.T = 8;
    sf.H = 4;
    sf.DTHETA = static_cast<double>(static_cast<float>(PI_D / 36));
    // A factor of 1.0 starts close to the solution. The tests of a growing error use 0.3, a length
    // so far off that the iteration diverges.
    const double L = length_factor * linear_length(8, 20);
    sf.XCOEF[0] = L;
    // Linear first coefficient with the height taken at the linear crest: 22 is the depth 20 plus
    // half the height of 4.
    sf.XCOEF[1] = -4 * L / (2 * 8 * std::sinh(2 * PI_D * 22 / L));
    std::array<double, 37> phases{};
    for (int j = 0; j < 37; ++j) phases[static_cast<std::size_t>(j)] = j * sf.DTHETA;
    return phases;
}

int count_lines(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// The error block is the same for divergence and for a singular system, and it begins with an
// empty line.
const std::vector<std::string> STREAM_FAILURE = {"", " *** ERROR RETURN FROM STREAM", "     ERROR FLAG =    -2",
                                                 "     CONVERGENCE IMPOSSIBLE -- CHECK INPUT ***"};

}  // namespace

TEST_F(StreamFunctionTest, StreamMakesItsCorrectionsAndAFinalEvaluation) {
    LISTING_CONTROL.PRINT_LEVEL = -1;
    // Total-error test off: ITMAX corrections and the final evaluation.
    auto phases = prepare_solution(1.0, 0.3, 1);
    // Both flags start at -1, a value STREAM does not return in these tests, so a flag it failed
    // to set would show.
    int restart = -1, fail = -1;
    STREAM(4, 37, phases, restart, fail, -1.0);
    EXPECT_EQ(restart, 0);
    EXPECT_EQ(fail, 0);
    auto lines = listing();
    // The iteration line belongs to a correction and the error line to an evaluation. Twenty
    // corrections plus the final evaluation therefore give 20 of the one and 21 of the other.
    EXPECT_EQ(count_lines(lines, " CFF   : ITERATION"), 20);
    EXPECT_EQ(count_lines(lines, " CFF   : MSL ERROR"), 21);
    EXPECT_EQ(count_lines(lines, " FSCALC: WAVE HT THIS ITERATION ="), 21);
    // The trace lines of one pass, in their layouts.
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind(" FSCALC: ETAS", 0) == 0; });
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(first->substr(0, 42), " FSCALC: ETAS AGREE WITHIN 0.001 IN   1 IT");
    EXPECT_EQ(first[1].substr(0, 33), " FSCALC: WAVE HT THIS ITERATION =");
    // The lengths and positions fix the number layouts: after 33 characters of text come 8 for the
    // height, and a point at index 38 leaves two decimals. The RMS error takes 9, with three
    // decimals before the E.
    EXPECT_EQ(first[1].size(), 41u);
    EXPECT_EQ(first[1][38], '.');
    EXPECT_EQ(first[2].substr(0, 30), " CFF   : BERNOULLI CONSTANT = ");
    EXPECT_EQ(first[2].size(), 37u);
    EXPECT_EQ(first[3].substr(0, 30), " CFF   : RMS ERROR IN DFSBC = ");
    EXPECT_EQ(first[3].size(), 39u);
    EXPECT_EQ(first[3][31], '.');
    EXPECT_EQ(first[3][35], 'E');
    EXPECT_EQ(first[4].substr(0, 30), " CFF   : MSL ERROR          = ");
    EXPECT_EQ(first[4].size(), 42u);
    EXPECT_EQ(first[5], "");
    EXPECT_EQ(first[6], "");
    EXPECT_EQ(first[7], " CFF   : ITERATION   1");

    // Total-error test on: one more pass after the error falls below 0.01, whose CFF changes nothing.
    phases = prepare_solution(1.0, 0.3, 0);
    const std::size_t before = listing().size();
    STREAM(4, 37, phases, restart, fail, -1.0);
    EXPECT_EQ(fail, 0);
    lines = listing();
    const std::vector<std::string> run(lines.begin() + static_cast<long>(before), lines.end());
    const int corrections = count_lines(run, " CFF   : ITERATION");
    // Fewer than ITMAX corrections shows that the error test, not the iteration limit, ended the
    // run.
    EXPECT_LT(corrections, 20);
    EXPECT_EQ(count_lines(run, " CFF   : MSL ERROR"), corrections + 1);
    EXPECT_LT(final_total_error(), 0.01);
}

TEST_F(StreamFunctionTest, GrowingErrorLowersTheDampingOrGivesUp) {
    // A NONLIN of zero or below gives the ordinary reduction, 0.5 to 0.4, and a positive one the
    // small reduction to 0.495. From 0.1 the ordinary step leaves no damping factor at all, so
    // STREAM sets fail instead of asking for a restart.
    const struct { double damp; double nonlin; int restart, fail; double damp_after; } cases[] = {
        {0.5, -1.0, 1, 0, 0.4},
        {0.5, 0.0, 1, 0, 0.4},
        {0.5, 1e-4, 1, 0, 0.495},   // beyond breaking: small steps
        {0.1, -1.0, 0, 1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "DAMP " << c.damp << " NONLIN " << c.nonlin);
        LISTING_CONTROL.PRINT_LEVEL = -1;
        auto phases = prepare_solution(0.3, c.damp, 1);
        const std::size_t before = listing().size();
        int restart = -1, fail = -1;
        STREAM(4, 37, phases, restart, fail, c.nonlin);
        EXPECT_EQ(restart, c.restart);
        EXPECT_EQ(fail, c.fail);
        EXPECT_NEAR(STREAM_FUNCTION_STATE.DAMP, c.damp_after, 1e-12);
        const auto lines = listing();
        const std::vector<std::string> run(lines.begin() + static_cast<long>(before), lines.end());
        if (c.fail == 1) {
            ASSERT_GE(run.size(), 4u);
            EXPECT_EQ(std::vector<std::string>(run.end() - 4, run.end()), STREAM_FAILURE);
        } else {
            // STREAM does not repeat the solution itself: it lowers DAMP, sets restart and
            // returns, and the caller has to start again.
            EXPECT_EQ(run.back(), " STREAM: SOLUTION DIVERGING -- PROGRAM RESTARTING WITH MORE DAMPING");
        }
    }
    // At print level 0 only the error block is written.
    LISTING_CONTROL.PRINT_LEVEL = 0;
    auto phases = prepare_solution(0.3, 0.1, 1);
    const std::size_t before = listing().size();
    int restart = -1, fail = -1;
    STREAM(4, 37, phases, restart, fail, -1.0);
    const auto lines = listing();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()), STREAM_FAILURE);
}

TEST_F(StreamFunctionTest, PhaseCountsOutsideTheTablesAreRefused) {
    // Counts 2 and 38 are refused although they do not exceed the 39 in the message, whereas 3 and
    // 37 are accepted in the other tests.
    for (int n : {2, 38, 41, 1}) {
        prepare_solution(1.0, 0.5, 1);
        // The array has 41 entries so that even the largest count tried stays within it.
        std::vector<double> many(41, 0.0);
        const std::size_t before = listing().size();
        int restart = -1, fail = -1;
        STREAM(4, n, many, restart, fail, -1.0);
        EXPECT_EQ(fail, 1) << n;
        EXPECT_EQ(restart, 0);
        EXPECT_EQ(listing().at(before), " *** ERROR: COSTAB exceeds its limit of 39, index " + std::to_string(n));
    }
    // FSCALC takes 1 .. 39 phases and leaves the elevations of another count alone.
    prepare_solution(1.0, 0.5, 1);
    // The value 1.25 marks the array: any entry FSCALC wrote would differ from it. 40 is the first
    // count above the limit.
    std::vector<double> eta(40, 1.25);
    double errorh = 0;
    FSCALC(1, errorh, 40, 4, eta);
    EXPECT_EQ(eta, std::vector<double>(40, 1.25));
    EXPECT_EQ(listing().back(), " *** ERROR: COSTAB exceeds its limit of 39, index 40");
}

TEST_F(StreamFunctionTest, SingularSystemAppliesNoCorrectionAndGivesUp) {
    // Three phases at the same angle: the height constraint has no column to act on.
    prepare_solution(1.0, 0.5, 1);
    // Copy of the starting coefficients. They must come back unchanged, because a singular system
    // gives no usable correction.
    const auto start = STREAM_FUNCTION_STATE.XCOEF;
    const std::array<double, 3> same{0.0, 0.0, 0.0};
    int restart = -1, fail = -1;
    STREAM(4, 3, same, restart, fail, -1.0);
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(STREAM_FUNCTION_STATE.XCOEF, start);
    std::vector<std::string> expected = {" CFF   : *** WARNING: CFF MATRIX IS SINGULAR -- CHECK STREAM FUNCTION RESULTS ***"};
    expected.insert(expected.end(), STREAM_FAILURE.begin(), STREAM_FAILURE.end());
    EXPECT_EQ(listing(), expected);
}

TEST_F(StreamFunctionTest, GaussSolveSolvesAndReportsASingularColumn) {
    for (int n : {6, 28}) {
        // A well-conditioned system with a known solution, its rows in an order that needs pivoting.
        std::vector<double> a(static_cast<std::size_t>(n * n)), x(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n), 0.0);
        // The solution is chosen first and the right-hand side built from it, so the exact answer
        // is known. The matrix is stored by columns, element (i, j) at i + j n.
        for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = 1.0 + 0.5 * i - 0.03 * i * i;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                a[static_cast<std::size_t>(i + j * n)] = (i == (j + 1) % n ? 4.0 * n : 0.0) + std::sin(1.0 + i * 0.7 + j * 1.3);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) b[static_cast<std::size_t>(i)] += a[static_cast<std::size_t>(i + j * n)] * x[static_cast<std::size_t>(j)];
        int ks = -1;
        GAUSS_SOLVE(a, b, n, ks);
        EXPECT_EQ(ks, 0);
        // GAUSS_SOLVE returns the solution in place of the right-hand side, and it also overwrites
        // the matrix.
        for (int i = 0; i < n; ++i) EXPECT_NEAR(b[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-12) << n << " " << i;
    }
    // Column 2 is zero from the diagonal down once column 1 is eliminated.
    std::vector<double> a = {2, 4, 6, 1, 2, 3, 5, 1, 7};
    std::vector<double> b = {1, 2, 3};
    int ks = -1;
    GAUSS_SOLVE(a, b, 3, ks);
    EXPECT_EQ(ks, 1);
    // The row (6, 3, 7) divided by 6 starts with 1 and 0.5, which shows that the work done before
    // the singular column was found stays in the matrix.
    EXPECT_EQ(a[0], 1.0);   // column 1 was reduced: pivot row 6 moved up and divided
    EXPECT_DOUBLE_EQ(a[3], 0.5);
}

TEST_F(StreamFunctionTest, LinearLengthNeedsPositivePeriodAndDepth) {
    for (const auto& [T, d] : {std::pair{8.0f, 20.0f}, {15.0f, 200.0f}, {3.0f, 1.0f}}) {
        double L = 0;
        WAVE_LENGTH_NEWTON(T, d, L);
        EXPECT_NEAR(L, linear_length(T, d), 1e-5 * L) << T << " " << d;
    }
    for (const auto& [T, d] : {std::pair{0.0f, 20.0f}, {-3.0f, 20.0f}, {8.0f, 0.0f}, {8.0f, -5.0f}}) {
        // L starts at 0, so a NaN can only have been written by the call. The set-up depends on it
        // to recognise a wave that has no starting length.
        double L = 0;
        WAVE_LENGTH_NEWTON(T, d, L);
        EXPECT_TRUE(std::isnan(L)) << T << " " << d;
    }
}

TEST_F(StreamFunctionTest, SetupRefusesOrdersBeyondTheCoefficientsAndWavesWithoutALength) {
    int status = 0;
    // Order 24 is one above the limit of 23, so the set-up stops before anything is solved and the
    // length stays 0.
    const int iw = setup(4, 8, 20, 24, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(listing(), (std::vector<std::string>{" *** ERROR: XCOEF exceeds its limit of 23, index 24",
                                                   " *** ERROR RETURN FROM SSFN83", "     ERROR FLAG =    -1"}));
    EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(iw, 13), 0.0f);
    // No depth (admitted past the breaking check): no linear wave length to start from, and no
    // solution is attempted.
    RUN_CONTROL.OPTI(10) = 1;
    const std::size_t before = listing().size();
    setup(4, 8, 0, 8, status);
    EXPECT_EQ(status, -1);
    const auto lines = listing();
    // The flag -1 tells this refusal from the -2 of a wave above the breaking height.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
              (std::vector<std::string>{" *** ERROR RETURN FROM SSFN83", "     ERROR FLAG =    -1"}));
}
