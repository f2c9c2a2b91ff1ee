// The frequency-domain member driver: steps heading-major with a recording stand-in of the member
// loads, the cut at still water + G, the pass sums, the step listing selected by the MPRT codes,
// the traces, and the failures of the routines below it.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "driver_fixture.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/frequency_sea_data.hpp"
#include "frame/listing_control.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/simulation_control.hpp"
#include "loads/drivers/frequency_driver_callees.hpp"
#include "loads/drivers/frequency_step_state.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "loads/integration/coefficient_selection.hpp"
#include "state/run/load_totals.hpp"
#include "state/sea/frequency_wave_numbers.hpp"

namespace {

using namespace tuvel;

// What the member loads saw at one call.
struct Call {
    int isea = 0, istat = 0, iomg = 0, nomg = 0, ictab = 0, iwthe = 0, imdry = 0;
    float amplitude = 0, wave_number = 0, period = 0, cosb = 0, sinb = 0, heading = 0;
    float z1 = 0, z2 = 0, length = 0, dist1 = 0, dist2 = 0, depth = 0, height = 0;
};

struct FrqScript {
    std::vector<Call> calls;
    int fail_at = 0;          // the call (1: the first) that fails
    int fail_status = 0;
    bool means = false;       // leave the member means of the golden listing
};

FrqScript FS;

// The member loads of the step: records what it sees and leaves results that depend on ISTAT.
void mlof84(int& status) {
    const SeaStepStateBlock& s = SEA_STEP_STATE;
    const MemberStateBlock& ms = MEMBER_STATE;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const FrequencyStepStateBlock& f = FREQUENCY_STEP_STATE;
    FS.calls.push_back({s.ISEA, s.ISTAT, f.IOMG_FREQ, f.NOMG_FREQ, s.ICUR, s.IWTHE, s.IMDRY, f.STEP_WAVE_AMPLITUDE,
                        f.STEP_WAVE_NUMBER, ms.T, ms.COSB, ms.SINB, f.STEP_HEADING, mk.XP1(3), mk.XP2(3),
                        ms.EXPOSED_LENGTH, ms.DIST1, ms.DIST2, WATER_DEPTH_STATE.DEPTH, ms.H});
    if (static_cast<int>(FS.calls.size()) == FS.fail_at) {
        status = FS.fail_status;
        return;
    }
    FrequencyStepStateBlock& r = FREQUENCY_STEP_STATE;
    const float n = static_cast<float>(s.ISTAT);
    r.CWLOAD(1) = {1234.5f * n, -0.012f};
    r.CWLOAD(2) = {0.0f, 7.0f};
    r.CWLOAD(3) = {-5.5e4f, 3.25f};
    r.CWMOMT(1) = {1.0f, 2.0f};
    r.CWMOMT(2) = {3.0f * n, 4.0f};
    r.CWMOMT(3) = {5.0f, 6.0f};
    r.VBLOAD(3) = 100.0f;
    r.VCLOAD(1) = 10.0f;
    r.VGLOAD(3) = -30.0f;
    r.VBMOMT(1) = 1.0f;
    r.VCMOMT(2) = 2.0f * n;
    r.VGMOMT(3) = 4.0f;
    if (FS.means) {
        MemberKinematicsBlock& k = MEMBER_KINEMATICS;
        const bool same = s.ISTAT == 1;
        const float cd[3] = {same ? 0.7f : 0.9f, same ? 0.0f : 0.8f, 0.7f};
        const float cm[3] = {2.0f, same ? 1.0f : 1.5f, same ? 2.0f : 1.9f};
        for (int i = 1; i <= 3; ++i) k.CD_MEAN(i) = cd[i - 1], k.CM_MEAN(i) = cm[i - 1];
        k.DIAI_MEAN = 1.2f;
        k.DIAD_MEAN = 1.25f;
        COEFFICIENT_SOURCE_WORD = s.ISTAT == 4 ? "FUNC" : "COEF";
        if (s.ISTAT == 4) {
            k.TABLE_KIND = 2.0f;
            // Roughness, Reynolds and KC numbers of the drag look-up, then of the inertia look-up.
            const float flow[5] = {0.01234f, 1.25e5f, 12.5f, 3.4e6f, 3.4f};
            for (int i = 1; i <= 5; ++i) k.FLOW_NUMBER_SUMS(i) = flow[i - 1];
        }
    }
    status = 0;
}

class Frql84Test : public drivers_test::DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        FS = FrqScript{};
        FREQUENCY_DRIVER_CALLEES.MLOF84 = mlof84;
        MEMBER_CARD_COUNTS = MemberCardCountsBlock{};
        FREQUENCY_STEP_STATE = FrequencyStepStateBlock{};
        HARMONIC_LOAD_TOTALS.F.fill({0.0f, 0.0f});
        for (long i = 1; i <= 10; ++i)
            for (long k = 1; k <= 6; ++k) STEP_LOAD_TOTALS.L(i, k) = 0.0f;
        COEFFICIENT_SOURCE_WORD = "";
        WATER_DEPTH_STATE.DEPTH = 50.0f;
        RUN_CONTROL.LINMET = 1;
        // Periods 10 and 5 s.
        sea({0.0f}, {6.2831855f / 10.0f, 6.2831855f / 5.0f}, {1.0f, 1.0f});
        const float a[3] = {0.0f, 0.0f, 10.0f}, b[3] = {0.0f, 0.0f, 40.0f};
        set_member(a, b, 1.0f);
    }
    void TearDown() override {
        FREQUENCY_DRIVER_CALLEES = FrequencyDriverCallees{};
        NUMBER_OF_SEA_STATES = 0;
        STEPS_PER_SEA_STATE = 0;
        DriverTest::TearDown();
    }

    // Headings in degrees (current table 0), the frequencies and their amplitudes; the wave
    // numbers are 0.1 x j.
    static void sea(const std::vector<float>& headings, const std::vector<float>& omegas,
                    const std::vector<float>& amplitudes) {
        NUMBER_OF_SEA_STATES = static_cast<int>(headings.size());
        const int n = static_cast<int>(omegas.size());
        STEPS_PER_SEA_STATE = NUMBER_OF_SEA_STATES * n;
        for (int i = 1; i <= 4; ++i)
            for (int c = 1; c <= 8; ++c) SEASTF(i, c) = 0.0f;
        for (int i = 1; i <= NUMBER_OF_SEA_STATES; ++i) {
            SEASTF(i, 7) = static_cast<float>(n);
            SEASTF(i, 8) = headings[static_cast<std::size_t>(i - 1)];
        }
        WAVFRQ(1) = static_cast<float>(n);
        for (int j = 1; j <= n; ++j) {
            WAVFRQ(3 + j) = omegas[static_cast<std::size_t>(j - 1)];
            WAVAMP(j) = amplitudes[static_cast<std::size_t>(j - 1)];
            WAVNUM(j) = 0.1f * static_cast<float>(j);
        }
    }

    void member_between(float z1, float z2) {
        const float a[3] = {0.0f, 0.0f, z1}, b[3] = {0.0f, 0.0f, z2};
        set_member(a, b, 1.0f);
    }

    // MPRT card values of the member (the first print value of each card).
    static void mprt(const std::vector<int>& codes) {
        MEMBER_CARD_COUNTS.MPRT = static_cast<int>(codes.size());
        for (std::size_t j = 0; j < codes.size(); ++j) {
            MEMBER_STATE.IMPRT(1, static_cast<long>(j + 1)) = codes[j];
            MEMBER_STATE.IMPRT(2, static_cast<long>(j + 1)) = codes[j] < 0 ? -1 : 0;
        }
    }

    std::vector<std::string> tail(std::size_t from) {
        const auto all = listing();
        return {all.begin() + static_cast<long>(from), all.end()};
    }
};

TEST_F(Frql84Test, StepsHeadingMajorWithTheHeadingAndFrequencyOfEachStep) {
    sea({0.0f, 90.0f, 210.0f}, {0.5f, 1.0f}, {1.0f, 1.0f});
    SEASTF(2, 3) = 1.95f;   // the current table is the value + 0.1, truncated
    int status = 0;
    FRQL84(status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(FS.calls.size(), 6u);
    for (int n = 0; n < 6; ++n) {
        const Call& c = FS.calls[static_cast<std::size_t>(n)];
        SCOPED_TRACE(n);
        const int h = n / 2 + 1, j = n % 2 + 1;
        EXPECT_EQ(c.istat, n + 1);
        EXPECT_EQ(c.isea, h);
        EXPECT_EQ(c.iomg, j);
        EXPECT_EQ(c.nomg, 2);
        EXPECT_EQ(c.iwthe, 9);
        EXPECT_EQ(c.ictab, h == 2 ? 2 : 0);
        const float beta = SEASTF(h, 8) * 0.017453292f;
        EXPECT_FLOAT_EQ(c.heading, beta);
        EXPECT_FLOAT_EQ(c.cosb, std::cos(beta));
        EXPECT_FLOAT_EQ(c.sinb, std::sin(beta));
        EXPECT_FLOAT_EQ(c.period, 6.2831855f / (0.5f * static_cast<float>(j)));
        EXPECT_FLOAT_EQ(c.wave_number, 0.1f * static_cast<float>(j));
        EXPECT_FLOAT_EQ(c.amplitude, 1.0f);
        EXPECT_EQ(c.imdry, -1);
        EXPECT_FLOAT_EQ(c.z1, 10.0f);
        EXPECT_FLOAT_EQ(c.z2, 40.0f);
    }
    EXPECT_EQ(SEA_STEP_STATE.ISEA, 4);
    EXPECT_EQ(SEA_STEP_STATE.ISTAT, 6);
    EXPECT_EQ(FREQUENCY_STEP_STATE.IOMG_FREQ, 3);

    // A positive status comes back as it went in.
    status = 3;
    FRQL84(status);
    EXPECT_EQ(status, 3);
}

TEST_F(Frql84Test, NoSeaStateGivesNoStep) {
    sea({}, {0.5f}, {1.0f});
    SEA_STEP_STATE.ISEA = 7;
    SEA_STEP_STATE.ISTAT = 9;
    int status = 0;
    FRQL84(status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(FS.calls.empty());
    EXPECT_EQ(SEA_STEP_STATE.ISEA, 1);
    EXPECT_EQ(SEA_STEP_STATE.ISTAT, 0);
    EXPECT_EQ(SEA_STEP_STATE.IWTHE, 9);
}

// Wave-height linearisation: the member from d + 1 to d + 5 is dry below amplitude 1, cut at d + A
// (the real surface cut on the calm sea at the raised level) for 1 < A < 5 and wholly under d + A
// above; the depth comes back, the wave height stays 0.
TEST_F(Frql84Test, WaveHeightMethodCutsAtStillWaterPlusTheAmplitude) {
    RUN_CONTROL.LINMET = 2;
    sea({0.0f}, {0.4f, 0.5f, 0.6f, 0.7f}, {0.5f, 2.0f, 3.5f, 6.0f});
    member_between(51.0f, 55.0f);
    MEMBER_STATE.H = 3.0f;
    int status = 0;
    FRQL84(status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(FS.calls.size(), 3u);
    const float cut[3] = {52.0f, 53.5f, 55.0f};
    for (int n = 0; n < 3; ++n) {
        const Call& c = FS.calls[static_cast<std::size_t>(n)];
        SCOPED_TRACE(n);
        EXPECT_EQ(c.istat, n + 2);   // step 1 was dry, and still counted
        EXPECT_FLOAT_EQ(c.amplitude, WAVAMP(n + 2));
        EXPECT_FLOAT_EQ(c.depth, 50.0f);   // restored before the member loads
        EXPECT_FLOAT_EQ(c.height, 0.0f);
        EXPECT_FLOAT_EQ(c.z1, 51.0f);
        EXPECT_FLOAT_EQ(c.z2, cut[n]);
        EXPECT_FLOAT_EQ(c.length, cut[n] - 51.0f);
        EXPECT_FLOAT_EQ(c.dist2, 55.0f - cut[n]);
        EXPECT_FLOAT_EQ(c.dist1, 0.0f);
    }
    EXPECT_FLOAT_EQ(WATER_DEPTH_STATE.DEPTH, 50.0f);
    EXPECT_FLOAT_EQ(MEMBER_STATE.H, 0.0f);
    // The dry step added nothing; the others their results.
    EXPECT_EQ(HARMONIC_LOAD_TOTALS.F(1, 1), std::complex<float>(0.0f, 0.0f));
    EXPECT_EQ(STEP_LOAD_TOTALS.L(1, 3), 0.0f);
    EXPECT_EQ(HARMONIC_LOAD_TOTALS.F(2, 1), std::complex<float>(2469.0f, -0.012f));
}

// Spectral linearisation: the cut is always at still water, whatever the amplitudes; a member
// lying in the still-water plane is dry; a member reaching down through it is cut there.
TEST_F(Frql84Test, SpectralMethodCutsAtStillWaterAndAMemberInThePlaneIsDry) {
    sea({0.0f}, {0.5f}, {1.0f});
    member_between(50.0f, 50.0f);
    int status = 0;
    FRQL84(status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(FS.calls.empty());
    EXPECT_EQ(SEA_STEP_STATE.IMDRY, -1);
    EXPECT_EQ(SEA_STEP_STATE.ISTAT, 1);

    member_between(60.0f, 40.0f);
    FRQL84(status);
    ASSERT_EQ(FS.calls.size(), 1u);
    EXPECT_FLOAT_EQ(FS.calls[0].z1, 50.0f);
    EXPECT_FLOAT_EQ(FS.calls[0].z2, 40.0f);
    EXPECT_FLOAT_EQ(FS.calls[0].dist1, 10.0f);
    EXPECT_FLOAT_EQ(FS.calls[0].depth, 50.0f);

    // Above still water: no call, no sums, and the buried end of a member reaching into the sea
    // bed is clipped before the call.
    FS.calls.clear();
    member_between(55.0f, 70.0f);
    FRQL84(status);
    EXPECT_TRUE(FS.calls.empty());
    member_between(-5.0f, 20.0f);
    FRQL84(status);
    ASSERT_EQ(FS.calls.size(), 1u);
    EXPECT_FLOAT_EQ(FS.calls[0].z1, 0.0f);
    EXPECT_FLOAT_EQ(FS.calls[0].dist1, 5.0f);
    EXPECT_FLOAT_EQ(FS.calls[0].length, 20.0f);
}

// An unknown method keeps the level offset of the previous step (of any member).
TEST_F(Frql84Test, UnknownMethodKeepsThePreviousOffset) {
    RUN_CONTROL.LINMET = 2;
    sea({0.0f}, {0.5f}, {4.0f});
    member_between(51.0f, 56.0f);
    int status = 0;
    FRQL84(status);
    ASSERT_EQ(FS.calls.size(), 1u);
    EXPECT_FLOAT_EQ(FS.calls[0].z2, 54.0f);
    RUN_CONTROL.LINMET = 3;
    WAVAMP(1) = 0.5f;
    FRQL84(status);
    ASSERT_EQ(FS.calls.size(), 2u);
    EXPECT_FLOAT_EQ(FS.calls[1].z2, 54.0f);
    EXPECT_FLOAT_EQ(FS.calls[1].amplitude, 0.5f);
}

TEST_F(Frql84Test, TwoMembersAddTheirResultsAtTheSameEntries) {
    sea({0.0f, 45.0f}, {0.5f, 1.0f}, {1.0f, 1.0f});
    int status = 0;
    FRQL84(status);
    FRQL84(status);
    ASSERT_EQ(status, 0);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const float f = static_cast<float>(n);
        EXPECT_EQ(HARMONIC_LOAD_TOTALS.F(n, 1), std::complex<float>(2.0f * 1234.5f * f, -0.024f));
        EXPECT_EQ(HARMONIC_LOAD_TOTALS.F(n, 3), std::complex<float>(-1.1e5f, 6.5f));
        EXPECT_EQ(HARMONIC_LOAD_TOTALS.F(n, 5), std::complex<float>(6.0f * f, 8.0f));
        EXPECT_EQ(HARMONIC_LOAD_TOTALS.F(n, 6), std::complex<float>(10.0f, 12.0f));
        // Buoyancy, current and growth weight together.
        EXPECT_FLOAT_EQ(STEP_LOAD_TOTALS.L(n, 1), 20.0f);
        EXPECT_FLOAT_EQ(STEP_LOAD_TOTALS.L(n, 3), 140.0f);
        EXPECT_FLOAT_EQ(STEP_LOAD_TOTALS.L(n, 4), 2.0f);
        EXPECT_FLOAT_EQ(STEP_LOAD_TOTALS.L(n, 5), 4.0f * f);
        EXPECT_FLOAT_EQ(STEP_LOAD_TOTALS.L(n, 6), 8.0f);
    }
    EXPECT_EQ(HARMONIC_LOAD_TOTALS.F(5, 1), std::complex<float>(0.0f, 0.0f));
}

// The results of a step are cleared before it: a step whose member loads leave nothing adds
// nothing, although the step before left results.
TEST_F(Frql84Test, ResultsAreClearedBeforeEachStep) {
    FREQUENCY_DRIVER_CALLEES.MLOF84 = [](int& status) {
        status = 0;
        if (SEA_STEP_STATE.ISTAT == 1) FREQUENCY_STEP_STATE.CWLOAD(1) = {5.0f, 0.0f};
        if (SEA_STEP_STATE.ISTAT == 1) FREQUENCY_STEP_STATE.VGLOAD(3) = -1.0f;
    };
    int status = 0;
    FRQL84(status);
    EXPECT_EQ(HARMONIC_LOAD_TOTALS.F(1, 1), std::complex<float>(5.0f, 0.0f));
    EXPECT_EQ(HARMONIC_LOAD_TOTALS.F(2, 1), std::complex<float>(0.0f, 0.0f));
    EXPECT_EQ(STEP_LOAD_TOTALS.L(2, 3), 0.0f);
}

// Print level 8 over two headings of two periods: the traces and the step listing of four MPRT
// cards (this step; every frequency of heading 2; frequency 2 of every heading; another member),
// step 4 listed twice under one header, as gfortran writes them.
TEST_F(Frql84Test, TracesAndStepListingAgainstGfortran) {
    sea({0.0f, 90.0f}, {6.2831855f / 10.0f, 6.2831855f / 5.0f}, {1.0f, 1.0f});
    SEASTF(2, 3) = 1.0f;
    FS.means = true;
    const int nstat = 4, nseast = 2;
    mprt({1, nstat + nseast + 2 + 1, nstat + 2, -1});
    MEMBER_DRIVER_CALLEES.BINT84 = [](int&) {};   // its own traces are not this driver's
    LISTING_CONTROL.PRINT_LEVEL = 8;
    int status = 0;
    FRQL84(status);
    ASSERT_EQ(status, 0);
    const auto golden =
        tuvel_test::read_lines(std::string(TUVEL_TEST_DATA_DIR) + "/loads/drivers/data/frql84_trace.txt");
    EXPECT_EQ(listing(), golden);

    // Level 5: entry and exit lines only.
    const std::size_t before = listing().size();
    LISTING_CONTROL.PRINT_LEVEL = 5;
    mprt({});
    FRQL84(status);
    const std::vector<std::string> expected{"", " ENTERING SUBROUTINE FRQL84", "", " LEAVING SUBROUTINE FRQL84"};
    EXPECT_EQ(tail(before), expected);
}

// A dry step selected by a card is listed with zero harmonic force; the member header comes once
// per heading.
TEST_F(Frql84Test, DryStepIsListedWithZeroForce) {
    sea({0.0f}, {6.2831855f / 10.0f, 6.2831855f / 5.0f}, {1.0f, 1.0f});
    member_between(60.0f, 70.0f);
    mprt({2 + 1 + 1});   // every step
    int status = 0;
    FRQL84(status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(FS.calls.empty());
    const auto out = listing();
    int headers = 0, zero = 0;
    for (const auto& l : out) {
        headers += l == "    MEMBER        NO       7  HEADING NO   1";
        zero += l == "          HARMONIC FORCE:  X  0.0000E+00  0.0000E+00  Y  0.0000E+00  0.0000E+00  Z  0.0000E+00"
                     "  0.0000E+00";
    }
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(zero, 2);
}

// The member header reserves 11 lines: near the end of a page it starts a new one.
TEST_F(Frql84Test, MemberHeaderStartsANewPageWhenElevenLinesAreNotLeft) {
    sea({0.0f}, {6.2831855f / 10.0f}, {1.0f});
    mprt({1});
    LISTING_CONTROL.LINES_PER_PAGE = 60;
    LISTING_CONTROL.NLINE = 50;
    int status = 0;
    FRQL84(status);
    ASSERT_EQ(status, 0);
    const auto out = listing();
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[0].substr(0, 1), "1");
    EXPECT_NE(out[0].find(" PAGE :     1"), std::string::npos);
    EXPECT_EQ(out[1], "");
    EXPECT_EQ(out[2], "");
    EXPECT_EQ(out[3], "    MEMBER        NO       7  HEADING NO   1");
    // The page header's 2 lines, the member header's 2, the period and coefficient lines' 4 and
    // the force block's 6.
    EXPECT_EQ(LISTING_CONTROL.NLINE, 2 + 2 + 4 + 6);

    // With 11 lines left there is no new page.
    LISTING_CONTROL.NLINE = 48;
    const std::size_t before = listing().size();
    FRQL84(status);
    EXPECT_EQ(tail(before)[1], "    MEMBER        NO       7  HEADING NO   1");
}

// A failing routine below ends the member at once with the error lines; the member loads' own
// non-finite-load status is passed on, every other failure is -1.
TEST_F(Frql84Test, FailuresBelowEndTheMember) {
    struct Case {
        char routine;   // B sea-bed clipping, W surface cut, M member loads
        int status;
        int expected;
    };
    const Case cases[] = {{'B', -3, -1}, {'W', -1, -1}, {'M', -2, -1}, {'M', -4, -1}, {'M', -9, -9}};
    static int failure = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(1, k.routine) + std::to_string(k.status));
        SetUp();
        sea({0.0f, 30.0f}, {0.5f, 1.0f}, {1.0f, 1.0f});
        failure = k.status;
        if (k.routine == 'B') {
            MEMBER_DRIVER_CALLEES.BINT84 = [](int& st) {
                if (SEA_STEP_STATE.ISTAT == 0) st = failure;
            };
        } else if (k.routine == 'W') {
            member_between(40.0f, 60.0f);
            MEMBER_DRIVER_CALLEES.WINT84 = [](int, int& notexp, int& st) {
                notexp = 0;
                if (SEA_STEP_STATE.ISTAT == 2) st = failure;
            };
        } else {
            FS.fail_at = 2;
            FS.fail_status = k.status;
        }
        WATER_DEPTH_STATE.DEPTH = 50.0f;
        const std::size_t before = listing().size();
        int status = 0;
        FRQL84(status);
        EXPECT_EQ(status, k.expected);
        EXPECT_FLOAT_EQ(WATER_DEPTH_STATE.DEPTH, 50.0f);
        const int steps = k.routine == 'B' ? 0 : 2;
        EXPECT_EQ(SEA_STEP_STATE.ISTAT, k.routine == 'B' ? 0 : 2);
        EXPECT_LE(FS.calls.size(), static_cast<std::size_t>(steps));
        const std::vector<std::string> lines{"", " *** ERROR RETURN FROM FRQL84",
                                             "     ERROR FLAG = " + std::string(k.expected == -9 ? "   -9" : "   -1")};
        EXPECT_EQ(tail(before), lines);
        // The failing step added nothing.
        EXPECT_EQ(HARMONIC_LOAD_TOTALS.F(2, 1), std::complex<float>(0.0f, 0.0f));
    }
}

TEST_F(Frql84Test, FrequenciesBeyondTheTablesFail) {
    sea({0.0f}, {0.5f}, {1.0f});
    SEASTF(1, 7) = static_cast<float>(AMP_ROOM + 1);
    int status = 0;
    FRQL84(status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(FS.calls.empty());
    const auto out = listing();
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[out.size() - 4], " *** ERROR: WAVAMP exceeds its limit of 196, index 197");
}

}  // namespace
