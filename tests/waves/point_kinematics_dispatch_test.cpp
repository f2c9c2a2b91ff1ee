// Dispatch of the point queries to the theories other than Airy (the Stokes, cnoidal,
// stream-function and NewWave routines themselves), the theory state they load, their traces,
// and their failures.
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "point_query_fixture.hpp"
#include "waves/cnoidal.hpp"
#include "waves/newwave.hpp"
#include "waves/point_kinematics.hpp"
#include "waves/stokes5.hpp"
#include "waves/stream_function.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

// Checks that WSUR84 and WKIN84 hand each wave theory the right row, phase, depth and height, and
// turn its plane result into global vectors. Most tests put a wave in row 2, run the queries, then
// call the theory routine directly with the same input and compare. The routines share global
// state blocks, so a direct call often has to reload that state first, and what a query left there
// has to be read before it is overwritten. Failure tests preset outputs with marker values and
// expect them unchanged, with an error flag of -1 and a report in the listing.
constexpr float D = 50.0f;

class DispatchTest : public PointQueryTest {
protected:
    // Depth and heading are set after the base set-up, so they stand for every test of the class
    // unless it changes them.
    void SetUp() override {
        PointQueryTest::SetUp();
        WATER_DEPTH_STATE.DEPTH = D;
        set_heading(30);
    }
    // Row 2 of a wave of the given theory: height 9, period 11, speed 14, length 154.
    static void set_theory(int code) {
        // Three waves in the list make row 2 an inner row, valid but neither the first nor the
        // last.
        WAVE_LIST_COUNTERS.NWAVES = 3;
        set_wave_row(2, code, 9, 11, 14, 154);
    }
    // Phase of the wave of set_theory at (x, y) and time t, in single precision as the queries form it.
    static float phase(float x, float y, float t) {
        // 14 and 154 are the speed and length that set_theory writes, so this helper holds only
        // for that wave. It also reads the heading from MEMBER_STATE at the time of the call.
        return (x * MEMBER_STATE.COSB + y * MEMBER_STATE.SINB - 14.0f * t) * 6.2831855f / 154.0f;
    }
    static float along(float x, float y) { return x * MEMBER_STATE.COSB + y * MEMBER_STATE.SINB; }
    // Global vectors of the plane kinematics (u, w, du/dt, dw/dt) under the 30 degree heading.
    void expect_plane(float u, float w, float ud, float wd) {
        // The comparison is exact, which works only while the products are formed in single
        // precision from the same cosine and sine as in the queries. Callers whose routine returns
        // another order must rearrange the values first.
        const float cb = MEMBER_STATE.COSB, sb = MEMBER_STATE.SINB;
        EXPECT_EQ(wvel(), (std::array<float, 3>{u * cb, u * sb, w}));
        EXPECT_EQ(wacc(), (std::array<float, 3>{ud * cb, ud * sb, wd}));
    }
};

// Hand-set Stokes amplitudes of row iw (speed and length in the row, heading 0) for which the
// surface query at xp and time t gives zw, and the kinematics query u, w, du/dt, dw/dt: the first
// harmonic alone carries the surface, four potential amplitudes solve for the kinematics.
void set_stokes_amplitudes(int iw, std::span<const float, 3> xp, float t, double zw, std::array<double, 4> kin) {
    // The row must already hold speed and length, and DEPTH must be set, since the amplitudes are
    // solved from them.
    const auto& row = DETERMINISTIC_WAVE_TABLE.WAVE;
    const double c = row(iw, 9), k = 2 * PI / row(iw, 13), z = xp[2];
    const double theta = k * (xp[0] - c * t);
    WaveTheoryCoefficientsBlock& wc = WAVE_THEORY_COEFFICIENTS;
    // With these at zero, the surface is depth + lambda cos(theta) / k and can be solved for
    // lambda in one step.
    for (int j = 1; j <= 6; ++j) wc.STOKES_B(iw, j) = 0.0f;
    // Needs cos(theta) different from zero. For zw = 57.25 in depth 50 with k = 0.0408 and theta =
    // -1.3056, lambda is 7.25 * 0.0408 / 0.2621, about 1.129.
    wc.STOKES_LAMBDA(iw) = static_cast<float>((zw - WATER_DEPTH_STATE.DEPTH) * k / std::cos(theta));
    std::array<std::array<double, 5>, 4> m{};   // rows u, w, du/dt, dw/dt; columns F1..F4 | value
    // Each kinematic value is linear in the four amplitudes, so column n holds what harmonic n
    // gives for a unit amplitude. The time derivative brings in another factor n k c. At theta = 0
    // the two sine rows vanish and the system has no unique solution, so the point and time must
    // avoid a crest.
    for (int n = 1; n <= 4; ++n) {
        const double ch = std::cosh(n * k * z), sh = std::sinh(n * k * z);
        const double cs = std::cos(n * theta), sn = std::sin(n * theta);
        m[0][n - 1] = c * n * ch * cs;
        m[1][n - 1] = c * n * sh * sn;
        m[2][n - 1] = k * c * c * n * n * ch * sn;
        m[3][n - 1] = -k * c * c * n * n * sh * cs;
    }
    for (int i = 0; i < 4; ++i) m[i][4] = kin[i];
    for (int col = 0; col < 4; ++col) {   // Gauss-Jordan with partial pivoting
        int pivot = col;
        // The largest remaining entry becomes the pivot, because cosh and sinh of n k z make the
        // columns differ widely in size.
        for (int i = col + 1; i < 4; ++i)
            if (std::fabs(m[i][col]) > std::fabs(m[pivot][col])) pivot = i;
        std::swap(m[col], m[pivot]);
        for (int i = 0; i < 4; ++i) {
            // Rows above the pivot are eliminated as well as those below, which leaves a diagonal
            // matrix and needs no back substitution.
            if (i == col) continue;
            const double f = m[i][col] / m[col][col];
            for (int j = col; j < 5; ++j) m[i][j] -= f * m[col][j];
        }
    }
    // Each amplitude is its right-hand side over the remaining diagonal entry, rounded to single
    // precision only when stored.
    for (int n = 1; n <= 4; ++n) wc.STOKES_F(iw, n) = static_cast<float>(m[n - 1][4] / m[n - 1][n - 1]);
    // Four conditions fix four amplitudes. The fifth is cleared so that an old value cannot add to
    // the result.
    wc.STOKES_F(iw, 5) = 0.0f;
}

}  // namespace

TEST_F(DispatchTest, StokesWavesGetTheDistanceAlongTheWaveTheRowAndTheDepth) {
    // Two different waves, so that the wrong row would show; the query's time and the
    // kinematics time differ, and the depth enters the surface height.
    set_theory(5);
    int status = 0;
    STOK83(2, status);
    set_wave_row(1, 5, 4, 8, 0, 0);
    STOK83(1, status);
    ASSERT_EQ(status, 0);
    // Row 1 was filled last, so the row under test is named again.
    SEA_STEP_STATE.IW = 2;
    MEMBER_STATE.TIME = 3.5f;
    const std::array<float, 3> xp{12, -7, 41};
    float zw = 0;
    int ierr = 0;
    WSUR84(xp, zw, ierr);
    EXPECT_EQ(zw, STOKES5_SURFACE(along(12, -7), 3.5f, 2, D));
    // Shows that the two rows really give different surfaces; without it the check above could
    // pass with the wrong row.
    EXPECT_NE(zw, STOKES5_SURFACE(along(12, -7), 3.5f, 1, D));
    WKIN84(xp, 1.5f, ierr);
    std::array<float, 4> out{};
    // The position goes in as distance along the heading and height above the bed, with the
    // heading applied only to the result.
    STOKES5_KINEMATICS(std::array<float, 2>{along(12, -7), 41.0f}, 1.5f, 2, D, out);
    expect_plane(out[0], out[1], out[2], out[3]);
    EXPECT_EQ(ierr, 0);
}

TEST_F(DispatchTest, StreamFunctionWavesReloadTheirCoefficientsAndHarmonicsOfThePhase) {
    set_theory(6);
    // A third-order wave of length 154 (coefficients of a moderate wave; the surface solves psi = 0).
    const float coefficients[5] = {154.0f, -3.0f, 0.05f, -0.002f, 0.0f};
    // The count is rounded, not truncated. It includes the wave length as the first coefficient,
    // so a count of 4 means harmonics 1 to 3.
    WAVE_THEORY_COEFFICIENTS.SF_COUNT(2) = 3.6f;   // nearest integer 4
    for (int j = 1; j <= 5; ++j) WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(2, j) = coefficients[j - 1];
    // No sine or cosine can be 9, so an entry that still holds 9 was not written.
    STREAM_FUNCTION_STATE.SINTAB.fill(9.0);
    STREAM_FUNCTION_STATE.COSTAB.fill(9.0);
    MEMBER_STATE.TIME = 2.0f;
    MEMBER_STATE.H = 8.0f;
    const std::array<float, 3> xp{20, 5, 30};
    float zw = 0;
    int ierr = 0;
    WSUR84(xp, zw, ierr);
    // A reference to the global block, not a copy, so the checks after later queries see the state
    // as those queries left it.
    const StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    EXPECT_EQ(sf.NN, 4);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(sf.XCOEF[j], static_cast<double>(coefficients[j])) << j;
    // Entries beyond the five stored in the row must be cleared, or coefficients of an earlier
    // wave would remain.
    for (int j = 5; j <= 24; ++j) EXPECT_EQ(sf.XCOEF[j], 0.0) << j;
    float theta = phase(20, 5, 2.0f);
    // The phase is rounded to single precision first and its multiples are taken in double
    // precision. Forming the phase in double precision would miss the 1e-12 tolerance.
    for (int n = 1; n <= 3; ++n) EXPECT_NEAR(sf.COSTAB(1, n), std::cos(n * static_cast<double>(theta)), 1e-12) << n;
    EXPECT_EQ(sf.COSTAB(1, 4), 9.0);
    EXPECT_EQ(sf.SINTAB(1, 1), 9.0);   // the surface query needs no sines
    // The surface height is on the streamline psi = 0 of the phase.
    double psi = 1, psiz = 0;
    STREAM_FUNCTION_AT_SURFACE(static_cast<double>(zw - D), psi, psiz, 1, 0.0);
    EXPECT_NEAR(psi / psiz, 0.0, 1e-4);
    // At time 2 the distance along the wave is 19.82 and the crest is at 28, a phase of about
    // -0.33. That is near the crest, so the surface must be above still water.
    EXPECT_GT(zw, D);

    // Below the surface the point keeps its height; above it the surface is taken.
    for (float z : {30.0f, 60.0f}) {
        WKIN84(std::array<float, 3>{20, 5, z}, 4.0f, ierr);
        theta = phase(20, 5, 4.0f);
        for (int n = 1; n <= 3; ++n) EXPECT_NEAR(sf.SINTAB(1, n), std::sin(n * static_cast<double>(theta)), 1e-12);
        float zs = 0;
        // WSUR84 has no time argument, so the step time must be moved to 4 to give the surface at
        // the time of the kinematics query.
        MEMBER_STATE.TIME = 4.0f;
        WSUR84(std::array<float, 3>{20, 5, z}, zs, ierr);
        // The direct call has no phase argument and works from the harmonics in the shared tables.
        // The sines come from WKIN84, and the surface query at the same time leaves the cosines at
        // the same phase.
        STREAM_KINEMATICS(154.0f, std::min(z, zs));
        const auto k = sf.SF_KINEMATICS;   // (dw/dt, du/dt, w, u)
        const float cb = MEMBER_STATE.COSB, sb = MEMBER_STATE.SINB;
        // Read after two more calls, so the test also relies on WSUR84 and STREAM_KINEMATICS
        // leaving the result of WKIN84 alone.
        const auto v = wvel(), a = wacc();
        EXPECT_NEAR(v[0], static_cast<float>(k[3]) * cb, 1e-5);
        EXPECT_NEAR(v[1], static_cast<float>(k[3]) * sb, 1e-5);
        EXPECT_NEAR(v[2], static_cast<float>(k[2]), 1e-5);
        EXPECT_NEAR(a[0], static_cast<float>(k[1]) * cb, 1e-5);
        EXPECT_NEAR(a[2], static_cast<float>(k[0]), 1e-5);
    }
    EXPECT_EQ(ierr, 0);
}

TEST_F(DispatchTest, StreamFunctionOfOrderZeroFillsNoHarmonics) {
    set_theory(6);
    // A count of 1 leaves only the wave length, so there is no harmonic to fill and the 9s must
    // survive. This is a valid wave, not an error.
    WAVE_THEORY_COEFFICIENTS.SF_COUNT(2) = 1.0f;
    WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(2, 1) = 154.0f;   // the wave length
    STREAM_FUNCTION_STATE.COSTAB.fill(9.0);
    STREAM_FUNCTION_STATE.SINTAB.fill(9.0);
    int ierr = 0;
    WKIN84(std::array<float, 3>{1, 2, 3}, 0.0f, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(STREAM_FUNCTION_STATE.NN, 1);
    EXPECT_EQ(STREAM_FUNCTION_STATE.COSTAB(1, 1), 9.0);
    EXPECT_EQ(STREAM_FUNCTION_STATE.SINTAB(1, 1), 9.0);
}

TEST_F(DispatchTest, StreamFunctionCountOutsideTheCoefficientTableIsAnError) {
    set_theory(6);
    // One above the limit of 24, then zero and a negative count: the valid counts run from 1 to
    // 24.
    for (float count : {25.0f, 0.0f, -3.0f}) {
        WAVE_THEORY_COEFFICIENTS.SF_COUNT(2) = count;
        const int nn = static_cast<int>(std::lround(count));
        const std::vector<std::string> block = {
            " *** ERROR: XCOEF exceeds its limit of 24, index " + std::to_string(nn), "",
        };
        float zw = -1;
        int ierr = 0;
        WSUR84(std::array<float, 3>{1, 2, 3}, zw, ierr);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(zw, -1.0f);
        // A marker value: a failed query must leave the earlier velocity in place, not clear it.
        MEMBER_KINEMATICS.WVEL(1) = 7.0f;
        ierr = 0;
        WKIN84(std::array<float, 3>{1, 2, 3}, 0.0f, ierr);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(MEMBER_KINEMATICS.WVEL(1), 7.0f);
        const auto lines = listing();
        ASSERT_GE(lines.size(), 2u);
        // Each failed query adds four lines: the message, a blank, the error return and the flag.
        // Counting from the end finds those of WKIN84 although the listing keeps growing over the
        // cases.
        EXPECT_EQ(lines[lines.size() - 4], block[0]);
        EXPECT_EQ(lines[lines.size() - 2], " *** ERROR RETURN FROM WKIN84");
    }
}

TEST_F(DispatchTest, CnoidalWavesLoadLengthAndConstantsAndClipAtTheSurface) {
    // Row 2 holds the wave in use, row 1 another one.
    const float d = 10.0f;
    WATER_DEPTH_STATE.DEPTH = d;
    WAVE_LIST_COUNTERS.NWAVES = 3;
    for (int iw : {1, 2}) {
        // Speed and length go in as zero and are read from the row only after CNOD83 has run.
        set_wave_row(iw, 7, iw + 1.0f, 18.0f - 3 * iw, 0, 0);   // H 2, T 15 and H 3, T 12
        int status = 0;
        CNOD83(iw, status);
        ASSERT_EQ(status, 0) << iw;
    }
    const auto& row = DETERMINISTIC_WAVE_TABLE.WAVE;
    // Taken after the set-up loop, since theta and the expected state both depend on the speed and
    // length then in the row.
    const float c = row(2, 9), L = row(2, 13);
    const auto theta = [&](float t) { return (along(30, 10) - c * t) * 6.2831855f / L; };
    // The wave of row 2 as the queries must find it: the length and the four constants of the set-up.
    const auto load_row_2 = [&] {
        CnoidalStateBlock& s = CNOIDAL_STATE;
        s.L = L;
        s.ETA_T = WAVE_THEORY_COEFFICIENTS.CNOIDAL(2, 1);
        s.MP = WAVE_THEORY_COEFFICIENTS.CNOIDAL(2, 2);
        s.K = WAVE_THEORY_COEFFICIENTS.CNOIDAL(2, 3);
        s.D_MINUS_ETA_T = WAVE_THEORY_COEFFICIENTS.CNOIDAL(2, 4);
    };

    MEMBER_STATE.TIME = 1.0f;
    float zw = 0;
    int ierr = 0;
    WSUR84(std::array<float, 3>{30, 10, 5}, zw, ierr);
    // A copy, because load_row_2 would otherwise write the expected values over the state being
    // checked.
    const CnoidalStateBlock found = CNOIDAL_STATE;
    EXPECT_EQ(found.L, L);
    EXPECT_EQ(found.ETA_T, WAVE_THEORY_COEFFICIENTS.CNOIDAL(2, 1));
    EXPECT_EQ(found.MP, WAVE_THEORY_COEFFICIENTS.CNOIDAL(2, 2));
    EXPECT_EQ(found.K, WAVE_THEORY_COEFFICIENTS.CNOIDAL(2, 3));
    EXPECT_EQ(found.D_MINUS_ETA_T, WAVE_THEORY_COEFFICIENTS.CNOIDAL(2, 4));
    float eta = 0;
    load_row_2();
    CNOIDAL_SURFACE(theta(1.0f), eta);
    EXPECT_EQ(zw, d + eta);

    // The kinematics query clears the constants and loads them again; above the surface the
    // kinematics of the surface point are taken.
    load_row_2();
    CNOIDAL_SURFACE(theta(2.0f), eta);
    const float top = d + eta;
    // Guarantees that the first of the three heights is below the surface; the others are at it
    // and 3 above it.
    ASSERT_GT(top, 5.0f);
    for (float z : {5.0f, top, top + 3.0f}) {
        SCOPED_TRACE(z);
        WKIN84(std::array<float, 3>{30, 10, z}, 2.0f, ierr);
        // Must come before load_row_2, which would set the constant itself and make the check
        // meaningless.
        EXPECT_EQ(CNOIDAL_STATE.K, WAVE_THEORY_COEFFICIENTS.CNOIDAL(2, 3));
        load_row_2();
        // CNOIDAL_KINEMATICS is given no phase, so the surface call with the phase of time 2 has
        // to come just before it.
        CNOIDAL_SURFACE(theta(2.0f), eta);
        CNOIDAL_KINEMATICS(std::min(z, top), top);
        const CnoidalKinematicsResultBlock& r = CNOIDAL_KINEMATICS_RESULT;
        expect_plane(static_cast<float>(r.U), static_cast<float>(r.W), static_cast<float>(r.UDOT),
                     static_cast<float>(r.WDOT));
    }
    EXPECT_EQ(ierr, 0);
}

TEST_F(DispatchTest, NewWaveQueriesPassTheCardPhaseCrestPositionAndHeightAboveStillWater) {
    set_theory(8);
    NEWWAVE_CARD.NEWWAVE(1) = 1.0f;
    NEWWAVE_CARD.NEWWAVE(8) = 45.0f;
    // A crest position other than zero, so leaving it out of the call would change the result.
    NEWWAVE_CARD.NEWWAVE(11) = 12.5f;
    MEMBER_STATE.H = 7.0f;
    MEMBER_STATE.TIME = 3.0f;
    PHYSICAL_CONSTANTS.G4 = 9.75f;
    // The NewWave's own set-up (Pierson-Moskowitz, evolving profile, stretching 0.5 A and 0.4).
    int freez = 1, nf = 100, status = 0;
    float ds = 3.5f, delta = 0.4f, tz = 0, length = 0, e = 0, vx = 0, ax = 0, vz = 0, az = 0;
    const float zero = 0.0f;
    // The call with option 1 builds the wave that options 2 and 3 then evaluate, so it has to
    // precede both queries and the direct calls.
    EVAKIN(1, 0, 1, freez, 0, 9.75f, 7.0f, 11.0f, 1.0f, zero, zero, D, zero, ds, delta, nf, 0.35f / 11, 3.5f / 11,
           zero, zero, zero, zero, 0, {}, {}, tz, length, e, vx, ax, vz, az, status);
    ASSERT_EQ(status, 0);
    // What the queries must give: EVAKIN at the point, with the card's phase and crest position.
    const float theta = 6.2831855f * 45.0f / 360.0f;
    auto direct = [&](int iopt, float t, float zj) {
        std::array<float, 5> r{};
        int st = 0;
        // Period and the other set-up values are passed as zero here, because they were given in
        // the option 1 call.
        EVAKIN(iopt, 0, 1, freez, 0, 9.75f, 7.0f, zero, zero, zero, theta, D, zero, ds, delta, nf, zero, zero,
               along(16, 8), t, 12.5f, zj, 0, {}, {}, tz, length, r[0], r[1], r[2], r[3], r[4], st);
        EXPECT_EQ(st, 0);
        return r;
    };
    const std::array<float, 3> xp{16, 8, 44};
    float zw = 0;
    int ierr = 0;
    WSUR84(xp, zw, ierr);
    // Option 2 gives the surface relative to still water, so the depth is added. The height is
    // passed the same way: 44 - 50 = -6.
    EXPECT_EQ(zw, D + direct(2, 3.0f, 44.0f - D)[0]);
    WKIN84(xp, 5.0f, ierr);
    const auto r = direct(3, 5.0f, 44.0f - D);   // (eta, u, du/dt, w, dw/dt)
    // Guards against a comparison of zeros, which would pass even if the query had done nothing.
    EXPECT_NE(r[1], 0.0f);
    // EVAKIN puts each acceleration right after its velocity, so the two middle values change
    // places here.
    expect_plane(r[1], r[3], r[2], r[4]);
    EXPECT_EQ(ierr, 0);
}

TEST_F(DispatchTest, NewWaveFailureIsCarriedAndReportedAtAnyPrintLevel) {
    set_theory(8);   // no set-up: the NewWave has no spectrum
    float zw = -1;
    int ierr = 0;
    WSUR84(std::array<float, 3>{1, 2, 3}, zw, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(zw, -1.0f);
    MEMBER_KINEMATICS.WVEL(2) = 6.0f;
    ierr = 0;
    WKIN84(std::array<float, 3>{1, 2, 3}, 0.0f, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(MEMBER_KINEMATICS.WVEL(2), 6.0f);
    const std::vector<std::string> zero_spectrum = {" INTEGRAL OF WAVE SPECTRUM IS ZERO",
                                                    " RMZERO=   0.00000000      VAR2=   0.00000000    "};
    std::vector<std::string> expected;
    // Both queries meet the failure on their own, so the two spectrum lines come twice, each time
    // followed by the report naming the routine.
    for (const char* routine : {"WSUR84", "WKIN84"}) {
        expected.insert(expected.end(), zero_spectrum.begin(), zero_spectrum.end());
        expected.insert(expected.end(), {"", std::string(" *** ERROR RETURN FROM ") + routine, "     ERROR FLAG =    -1"});
    }
    EXPECT_EQ(listing(), expected);
    // Five lines for each of the two queries, all of them counted in NLINE.
    EXPECT_EQ(LISTING_CONTROL.NLINE, 10);
}

TEST_F(DispatchTest, CalmSeaAndCodesWithoutABranch) {
    for (int code : {9, 2, 3, 4}) {
        SCOPED_TRACE(code);
        set_theory(code);
        float zw = -1;
        int ierr = 0;
        WSUR84(std::array<float, 3>{3, 4, 5}, zw, ierr);
        // Code 9 gives still water, 50. Codes 2, 3 and 4 leave the height as it was and raise no
        // error, so the caller keeps its own value.
        EXPECT_EQ(zw, code == 9 ? D : -1.0f);
        // Unlike a failed query, a query without a branch clears the vectors, so these markers
        // must be gone afterwards.
        MEMBER_KINEMATICS.WVEL(1) = MEMBER_KINEMATICS.WACC(3) = 5.0f;
        WKIN84(std::array<float, 3>{3, 4, 5}, 0.0f, ierr);
        EXPECT_EQ(wvel(), (std::array<float, 3>{}));
        EXPECT_EQ(wacc(), (std::array<float, 3>{}));
        EXPECT_EQ(ierr, 0);
    }
    // The calm sea of a run without deterministic waves (the frequency domain): no wave row.
    set_theory(9);
    // Index 0 is an error for a wave that needs its row, but a calm sea reads no row and must pass
    // even with an empty list.
    WAVE_LIST_COUNTERS.NWAVES = 0;
    SEA_STEP_STATE.IW = 0;
    float zw = -1;
    int ierr = 0;
    WSUR84(std::array<float, 3>{3, 4, 5}, zw, ierr);
    EXPECT_EQ(zw, D);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(listing().empty());
}

TEST_F(DispatchTest, EveryQueryLoadsTheTheoryStates) {
    // With a calm sea no theory routine is called for, so the changes in state come from the
    // loading that precedes the dispatch.
    set_theory(9);
    MEMBER_STATE.H = 6.0f;
    MEMBER_STATE.T = 10.0f;
    // WKIN84 copies the single-precision height and period in all three cases, WSUR84 only when
    // there are no impact cases.
    struct Case { int impact_cases; bool surface_copies_single; } const cases[] = {{0, true}, {1, false}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.impact_cases);
        IMPACT_SWITCHES.NUMBER_OF_IMPACT_CASES = c.impact_cases;
        for (bool kinematics : {false, true}) {
            // The states are spoiled before every query with values the queries would not load, so
            // each check tells a fresh write from a leftover.
            CNOIDAL_STATE = {};
            CNOIDAL_STATE.H4 = CNOIDAL_STATE.T4 = -1.0f;
            CNOIDAL_STATE.ETA_T = CNOIDAL_STATE.MP = CNOIDAL_STATE.K = CNOIDAL_STATE.D_MINUS_ETA_T = 7.0;
            StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
            sf.H = sf.T = -1.0f;
            sf.SF_CURRENT_TYPE = 2;
            sf.SF_CURRENT_BED = sf.SF_CURRENT_SURFACE = sf.SF_SHEAR = 1.5;
            sf.XCOEF.fill(4.0);
            float zw = 0;
            int ierr = 0;
            if (kinematics) WKIN84(std::array<float, 3>{1, 2, 3}, 0.0f, ierr);
            else WSUR84(std::array<float, 3>{1, 2, 3}, zw, ierr);
            const bool single = kinematics || c.surface_copies_single;
            EXPECT_EQ(CNOIDAL_STATE.H, 6.0);
            EXPECT_EQ(CNOIDAL_STATE.T, 10.0);
            EXPECT_EQ(CNOIDAL_STATE.D, D);
            EXPECT_EQ(CNOIDAL_STATE.D4, D);
            EXPECT_EQ(CNOIDAL_STATE.H4, single ? 6.0f : -1.0f);
            EXPECT_EQ(CNOIDAL_STATE.T4, single ? 10.0f : -1.0f);
            // Only the kinematics query clears the cnoidal constants; after a surface query the
            // markers of 7 remain.
            EXPECT_EQ(CNOIDAL_STATE.K, kinematics ? 0.0 : 7.0);
            // Three markers of 7 add up to 21 when untouched and to 0 when cleared.
            EXPECT_EQ(CNOIDAL_STATE.ETA_T + CNOIDAL_STATE.MP + CNOIDAL_STATE.D_MINUS_ETA_T, kinematics ? 0.0 : 21.0);
            EXPECT_EQ(sf.D, D);
            EXPECT_EQ(sf.H, single ? 6.0f : -1.0f);
            EXPECT_EQ(sf.T, single ? 10.0f : -1.0f);
            EXPECT_EQ(sf.SF_CURRENT_TYPE, 0);
            EXPECT_EQ(sf.SF_CURRENT_BED + sf.SF_CURRENT_SURFACE + sf.SF_SHEAR, 0.0);
            EXPECT_EQ(sf.XCOEF, (std::array<double, 25>{}));
        }
    }
}

TEST_F(DispatchTest, WaveIndexOutsideTheTableIsAnError) {
    // Zero, one past the end, negative, and one past a much larger list. The limit is the number
    // of waves in the list, as the message shows.
    struct Case { int nwaves, iw; } const cases[] = {{3, 0}, {3, 4}, {3, -2}, {3000, 3001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nwaves << " waves, index " << c.iw);
        set_theory(1);
        WAVE_LIST_COUNTERS.NWAVES = c.nwaves;
        // Set after set_theory, which fixes the number of waves itself and would undo the case.
        SEA_STEP_STATE.IW = c.iw;
        const std::string message = " *** ERROR: DETERMINISTIC_WAVE_TABLE exceeds its limit of " +
                                    std::to_string(c.nwaves) + ", index " + std::to_string(c.iw);
        float zw = -1;
        int ierr = 0;
        WSUR84(std::array<float, 3>{1, 2, 3}, zw, ierr);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(zw, -1.0f);
        ierr = 0;
        MEMBER_KINEMATICS.WACC(1) = 3.0f;
        WKIN84(std::array<float, 3>{1, 2, 3}, 0.0f, ierr);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(MEMBER_KINEMATICS.WACC(1), 3.0f);
        const auto lines = listing();
        ASSERT_GE(lines.size(), 8u);
        // The listing grows from case to case, so only the last eight lines are compared: four
        // from each of the two queries.
        const std::vector<std::string> tail(lines.end() - 8, lines.end());
        EXPECT_EQ(tail, (std::vector<std::string>{message, "", " *** ERROR RETURN FROM WSUR84", "     ERROR FLAG =    -1",
                                                  message, "", " *** ERROR RETURN FROM WKIN84", "     ERROR FLAG =    -1"}));
    }
}

TEST_F(DispatchTest, TracesByPrintLevelMatchTheGoldenListing) {
    WAVE_LIST_COUNTERS.NWAVES = 1;
    set_wave_row(1, 5, 16, 12, 14, 154);
    set_heading(0);
    MEMBER_STATE.TIME = 2.5f;
    const std::array<float, 3> xp{3, 4, 40};
    // Chosen amplitudes make the surface 57.25 and the kinematics 1.5, -0.25, 2 and 3, so the
    // traces show short known numbers.
    set_stokes_amplitudes(1, xp, 2.5f, 57.25f, {1.5, -0.25, 2.0, 3.0});
    const auto golden = tuvel_test::read_lines(std::string(TUVEL_TEST_DATA_DIR) + "/waves/data/point_query_traces.txt");
    ASSERT_FALSE(golden.empty());
    std::vector<std::string> expected;
    std::size_t seen = 0;
    for (std::size_t g = 0; g < golden.size(); ++g) {
        // A marker line triggers the queries and is not expected in the listing. Every other line
        // of the golden file is expected output, in order.
        if (golden[g].rfind("# print level ", 0) != 0) {
            expected.push_back(golden[g]);
            continue;
        }
        // One query of each kind at the level the marker names.
        LISTING_CONTROL.PRINT_LEVEL = std::stoi(golden[g].substr(14));
        const int before = LISTING_CONTROL.NLINE;
        float zw = 0;
        int ierr = 0;
        WSUR84(xp, zw, ierr);
        WKIN84(xp, 2.5f, ierr);
        const auto lines = listing();
        // The line counter must advance by exactly the number of lines written since the last
        // marker, so a trace that reserves too many or too few fails at its own level.
        EXPECT_EQ(LISTING_CONTROL.NLINE - before, static_cast<int>(lines.size() - seen)) << "lines reserved";
        seen = lines.size();
    }
    // Compared once after the last marker, so the order of the levels in the file matters as well
    // as the text.
    EXPECT_EQ(listing(), expected);
}

TEST_F(DispatchTest, NotANumberFromABrokenWaveRowIsAFailure) {
    WAVE_LIST_COUNTERS.NWAVES = 1;
    set_wave_row(1, 1, 10, 12, 0, 0);   // no phase speed and no length: the phase is not a number
    // The remaining coefficients are finite, so the phase, zero divided by a zero length, is the
    // only source of the bad value.
    WAVE_THEORY_COEFFICIENTS.AMPLITUDE(1) = 5;
    WAVE_THEORY_COEFFICIENTS.OMEGA(1) = 0.5f;
    WAVE_THEORY_COEFFICIENTS.SINHKD(1) = 1.0f;
    float zw = 0;
    int ierr = 0;
    WSUR84(std::array<float, 3>{0, 0, 10}, zw, ierr);
    EXPECT_EQ(ierr, -1);
    ierr = 0;
    MEMBER_KINEMATICS.WVEL(1) = 4.0f;
    WKIN84(std::array<float, 3>{0, 0, 10}, 0.0f, ierr);
    EXPECT_EQ(ierr, -1);
    // The bad value must be caught before it is stored, leaving the earlier velocity.
    EXPECT_EQ(MEMBER_KINEMATICS.WVEL(1), 4.0f);
    // No message line precedes the report here: each query writes just a blank, the error return
    // and the flag.
    EXPECT_EQ(listing(), (std::vector<std::string>{"", " *** ERROR RETURN FROM WSUR84", "     ERROR FLAG =    -1", "",
                                                   " *** ERROR RETURN FROM WKIN84", "     ERROR FLAG =    -1"}));
}
