// The deterministic sea state: the wave characteristics table, the period under a current against
// the Doppler relation, the per-wave failures, and the half-wave durations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "waves/sea_states.hpp"
#include "waves/wave_theory_setup.hpp"
#include "waves_fixture.hpp"

using namespace tuvel;
using namespace waves_test;

namespace {

// Title and headings are kept as literal text because the tests compare whole lines. A shift of
// one blank is a failure, since the numbers are read by column.
const char* const TITLE = " D E T E R M I N I S T I C   W A V E   C H A R A C T E R I S T I C S :";
const char* const HEADER1 =
    "                 WAVE     WAVE                           DEPTH TO    WAVE HEIGHT TO    WAVE       WAVE      HALF WAVE   HALF WAVE";
const char* const HEADER2 =
    " WAVE   WAVE     PERIOD   PERIOD    WAVE       WAVE     WAVE LENGTH    WAVE LENGTH    CREST      TROUGH      DURATION    DURATION";
const char* const HEADER3 =
    "  NO   THEORY    ACTUAL  APPARENT  HEIGHT     LENGTH       RATIO          RATIO      ELEVATION   ELEVATION     CREST       TROUGH";

// The numbers of a normal-layout wave line: after the 15 characters of number and theory, the
// periods (8 wide, the second only with current), then 3 x 12, 14 and 4 x 12 characters.
struct WaveLine {
    std::string head;
    double T_actual, T_apparent, H, L, d_L, H_L, crest, trough, t_crest, t_trough;
};

// Reads a number by position, so two numbers that touch are still separated. A blank field yields
// 0, and a start beyond the end of the line throws.
double field(const std::string& s, std::size_t at, std::size_t width) {
    return std::strtod(s.substr(at, width).c_str(), nullptr);
}

WaveLine parse_wave_line(const std::string& s, bool current) {
    WaveLine w{};
    w.head = s.substr(0, 15);
    w.T_actual = field(s, 15, 8);
    w.T_apparent = current ? field(s, 23, 8) : w.T_actual;
    // Both layouts meet again at column 32. With a current the second period fills columns 23 to
    // 30 and one blank follows; without it all nine columns must be blank.
    EXPECT_EQ(s.substr(current ? 31 : 23, current ? 1 : 9), std::string(current ? 1 : 9, ' '));
    std::size_t at = 32;
    double* v[] = {&w.H, &w.L, &w.d_L};
    // The loop depends on the pointers standing in the order of the columns, as each step moves on
    // by one field. In total 32 + 36 + 14 + 48 gives a line of 130 characters, which is checked at
    // the end.
    for (double* p : v) *p = field(s, at, 12), at += 12;
    w.H_L = field(s, at, 14), at += 14;
    double* r[] = {&w.crest, &w.trough, &w.t_crest, &w.t_trough};
    for (double* p : r) *p = field(s, at, 12), at += 12;
    EXPECT_EQ(s.size(), at) << s;
    return w;
}

class SeaStateTest : public WavesTest {
protected:
    void SetUp() override {
        WavesTest::SetUp();
        WATER_DEPTH_STATE.DEPTH = 30.0f;
    }
    // The status starts at -9, a value none of the tests expects, so a return that forgot to set
    // it cannot pass.
    int run() {
        int status = -9;
        SEAD83(status);
        return status;
    }
};

}  // namespace

// With no current the actual and apparent periods, columns 6 and 7, coincide, and column 8 carries
// the same value. The wave length is compared with an independent solution of the dispersion
// relation.
TEST_F(SeaStateTest, AiryWaveLineAndColumns) {
    WATER_DEPTH_STATE.DEPTH = 100.0f;
    const int i = add_wave(1.0f, 10.0f, 12.0f);
    add_sea_state(i);
    LISTING_CONTROL.PRINT_LEVEL = 4;
    EXPECT_EQ(run(), 0);
    const auto& w = DETERMINISTIC_WAVE_TABLE.WAVE;
    EXPECT_EQ(w(i, 6), 12.0f);
    EXPECT_EQ(w(i, 7), 12.0f);
    EXPECT_EQ(w(i, 8), w(i, 7));
    EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.CURRENT_APPLIED(i), 0);

    const auto lines = listing();
    // The wave is set up twice in one run, even when no current is present.
    EXPECT_EQ(count_prefix(lines, " ENTERING SUBROUTINE AIRY83"), 2);
    const long t = find_line(lines, TITLE);
    ASSERT_GE(t, 0);
    const long h = find_line(lines, HEADER1, t);
    ASSERT_GT(h, t);
    EXPECT_EQ(lines[h + 1], HEADER2);
    EXPECT_EQ(lines[h + 2], HEADER3);
    const long l = find_prefix(lines, "   1    AIRY   ", h);
    ASSERT_GT(l, h);
    const WaveLine wl = parse_wave_line(lines[l], false);
    const double L = TWO_PI / dispersion_k(TWO_PI / 12.0, 9.81, 100.0);
    EXPECT_NEAR(L, 223.22, 0.01);
    EXPECT_EQ(wl.T_actual, 12.0);
    EXPECT_EQ(wl.H, 10.0);
    EXPECT_NEAR(wl.L, L, 2e-3);
    EXPECT_NEAR(wl.d_L, 100.0 / L, 1e-4);
    EXPECT_NEAR(wl.H_L, 10.0 / L, 1e-4);
    // Elevations count from the sea bed: depth 100 plus or minus half the height of 10.
    EXPECT_EQ(wl.crest, 105.0);
    EXPECT_EQ(wl.trough, 95.0);
    EXPECT_NEAR(wl.t_crest, 6.0, 1e-3 * 12.0);
    EXPECT_NEAR(wl.t_trough, 6.0, 1e-3 * 12.0);
    // The half-cycles of a linear wave, T / 2 each, stay in the wave table for the wake model of the
    // API coefficients, which forms its Keulegan-Carpenter number from them.
    EXPECT_NEAR(DETERMINISTIC_WAVE_TABLE.CREST_HALF_CYCLE(i), 6.0, 1e-3 * 12.0);
    EXPECT_NEAR(DETERMINISTIC_WAVE_TABLE.TROUGH_HALF_CYCLE(i), 6.0, 1e-3 * 12.0);
}

// A calm sea, theory code 9, must pass between two real waves without being set up. Its columns 11
// and 12 start at 3 so that the zeros found later prove they were cleared.
TEST_F(SeaStateTest, CalmSeaAndTheHighestCrest) {
    const int a = add_wave(1.0f, 10.0f, 10.0f);
    const int calm = add_wave(9.0f, 0.0f, 0.0f);
    const int b = add_wave(1.0f, 6.0f, 8.0f);
    DETERMINISTIC_WAVE_TABLE.WAVE(calm, 11) = DETERMINISTIC_WAVE_TABLE.WAVE(calm, 12) = 3.0f;
    for (int i : {a, calm, b}) add_sea_state(i);
    LISTING_CONTROL.PRINT_LEVEL = 4;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(calm, 11), 0.0f);
    EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(calm, 12), 0.0f);
    // The allowance is the highest crest above still water over the waves used: the larger of 10 /
    // 2 and 6 / 2.
    EXPECT_EQ(WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE, 5.0f);
    const auto lines = listing();
    EXPECT_GE(find_line(lines, "   2  CALM SEA "), 0);
    EXPECT_EQ(count_prefix(lines, " ENTERING SUBROUTINE AIRY83"), 4);   // twice for each Airy wave
}

// The allowance starts at 7 to show that it is reset and not merely raised. Title and headings are
// printed even for an empty list.
TEST_F(SeaStateTest, NoWavesGiveTheTitleAndNoCrest) {
    WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE = 7.0f;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE, 0.0f);
    const auto lines = listing();
    EXPECT_GE(find_line(lines, TITLE), 0);
    EXPECT_GE(find_line(lines, HEADER3), 0);
}

// Membership is stored by wave and depth. At depth 2 the first wave is marked 1 and takes part,
// the second is marked -1 and does not. The marker 77 in its wave length column shows that the
// skipped row is not written.
TEST_F(SeaStateTest, WaveNotUsedAtThisDepthIsLeftAlone) {
    const int a = add_wave(1.0f, 10.0f, 10.0f);
    const int b = add_wave(1.0f, 4.0f, 9.0f);
    add_sea_state(a);
    add_sea_state(b);
    DPTH.IDENTIFIER_FLAG = 1;
    IDPTH = 2;
    DEPTH_MEMBERSHIP.MEMBER(1, 2) = 1;
    DEPTH_MEMBERSHIP.MEMBER(2, 2) = -1;
    DETERMINISTIC_WAVE_TABLE.WAVE(b, 13) = 77.0f;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(b, 13), 77.0f);
    const auto lines = listing();
    EXPECT_GE(find_prefix(lines, "   1    AIRY   "), 0);
    EXPECT_LT(find_prefix(lines, "   2    AIRY   "), 0);
}

// An actual period of 10 on a following current of 1 gives a length of 151.52. Relative to the
// water the wave travels at 151.52 / 10.707 = 14.152, and adding the current gives 15.152, which
// is 151.52 / 10.
TEST_F(SeaStateTest, ActualPeriodOnAUniformCurrent) {
    const int n = add_current_table({0, 30}, {1, 1});
    const Doppler truth = doppler(10.0, 1.0, 30.0, 9.81);
    EXPECT_NEAR(truth.T_app, 10.707, 1e-3);
    EXPECT_NEAR(truth.L, 151.52, 1e-2);
    for (float marker : {1.0f, 0.0f}) {
        SCOPED_TRACE(marker);
        // Resetting the counters makes the second pass use row 1 again. The current table is kept
        // and shared by both passes.
        WAVE_LIST_COUNTERS = WaveListCountersBlock{};
        const int i = add_wave(1.0f, 2.0f, 10.0f);
        give_current(i, n, false, marker);
        add_sea_state(i);
        ASSERT_EQ(run(), 0);
        const auto& w = DETERMINISTIC_WAVE_TABLE.WAVE;
        EXPECT_EQ(w(i, 6), 10.0f);
        EXPECT_NEAR(w(i, 7), truth.T_app, 1e-5 * truth.T_app);
        EXPECT_EQ(w(i, 5), w(i, 7));
        EXPECT_NEAR(w(i, 13), truth.L, 1e-5 * truth.L);
        EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.CURRENT_APPLIED(i), -1);
        // The marker decides which pair goes into columns 8 and 9. Above zero it is the actual
        // period with the speed over the ground; at zero it is the apparent period with the speed
        // relative to the water. Period and speed must come from the same frame, because their
        // product is the wave length.
        if (marker > 0.0f) {
            EXPECT_EQ(w(i, 8), w(i, 6));
            EXPECT_NEAR(w(i, 9), truth.L / 10.0, 1e-5 * truth.L / 10.0);   // relative speed plus U
            EXPECT_NEAR(w(i, 9), 15.152, 1e-3);
        } else {
            EXPECT_EQ(w(i, 8), w(i, 7));
            EXPECT_NEAR(w(i, 9), truth.L / truth.T_app, 1e-5 * truth.L / truth.T_app);
        }
    }
    const auto lines = listing();
    // Two runs have printed by now, and the search returns the line of the first. The apparent
    // period is printed with two decimals, so 10.707 reads as 10.71.
    const long l = find_prefix(lines, "   1    AIRY   ");
    ASSERT_GE(l, 0);
    const WaveLine wl = parse_wave_line(lines[l], true);
    EXPECT_EQ(wl.T_actual, 10.0);
    EXPECT_NEAR(wl.T_apparent, 10.71, 1e-9);
}

// The reverse of the test above: the same relation is solved from the apparent period, and the
// actual one must come back as 10. The given period is to remain in column 7 as entered.
TEST_F(SeaStateTest, ApparentPeriodGivenGivesTheActualOne) {
    const int n = add_current_table({0, 30}, {1, 1});
    const Doppler truth = doppler(10.0, 1.0, 30.0, 9.81);
    const int i = add_wave(1.0f, 2.0f, static_cast<float>(truth.T_app));
    give_current(i, n, true);
    add_sea_state(i);
    ASSERT_EQ(run(), 0);
    EXPECT_NEAR(DETERMINISTIC_WAVE_TABLE.WAVE(i, 6), 10.0, 1e-4);
    EXPECT_FLOAT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(i, 7), static_cast<float>(truth.T_app));
}

// Debug output puts a ruled block between title and headings, pairing each sea state with its wave
// index. In the wave line the sign < follows the period that was given, here the actual one, and
// the CPER column reads ACT for this marker.
TEST_F(SeaStateTest, DebugLayoutMarksTheGivenPeriod) {
    RUN_OPTION_STATE.DEBUG = -1;
    const int n = add_current_table({0, 30}, {1, 1});
    const int i = add_wave(1.0f, 2.0f, 10.0f);
    give_current(i, n, false, 1.0f);
    add_sea_state(i);
    const int calm = add_wave(9.0f, 0.0f, 0.0f);
    add_sea_state(calm);
    ASSERT_EQ(run(), 0);
    const auto lines = listing();
    const long t = find_line(lines, TITLE);
    ASSERT_GE(t, 0);
    EXPECT_EQ(lines[t + 1], std::string(50, '-'));
    EXPECT_EQ(lines[t + 2], "DEBUG");
    EXPECT_EQ(lines[t + 3], "   SEA  WAVE");
    EXPECT_EQ(lines[t + 4], "     1     1");
    EXPECT_EQ(lines[t + 5], "     2     2");
    EXPECT_EQ(lines[t + 6], std::string(50, '-'));
    EXPECT_GE(find_prefix(lines, "  NO THEORY        ACTUAL       APPARENT    CPER  HEIGHT"), 0);
    const long l = find_prefix(lines, "   1    AIRY      10.000000<   10.7");
    ASSERT_GE(l, 0) << "wave line";
    EXPECT_EQ(lines[l].substr(40, 9), "    ACT  ");
    EXPECT_NEAR(field(lines[l], 49, 12), 2.0, 1e-9);   // the height follows
}

// The wave with the error comes first and a good one second, to show that the loop carries on.
// Each failure has its own status in the warning block, while the routine itself returns -1
// whatever the cause.
TEST_F(SeaStateTest, FailedWavesAreReportedAndTheOthersGoOn) {
    struct Case {
        float code, H, T, d;
        int table;             // 0 none; 1 opposing 10 m/s; 2 starting above the bed
        int status;
        std::string message;   // first line after the block
        std::string second;    // the line after it ("" none checked)
    };
    // The limits are tried in order, and each height is chosen to pass the earlier ones. The deep
    // water length for 10 s is 156.131, which allows 22.1706. Height 20 passes that but exceeds
    // 0.78 * 20 = 15.6. Height 22 passes both at depth 30, where the second is 23.4, and fails the
    // third at 19.4959.
    const Case cases[] = {
        {1, 23, 10, 30, 0, -2, "     WAVE HEIGTH      23.0000(IWAVE=          1) EXCCEDS HEIGHT OF BREAKING WAVE      22.1706",
         "     WHICH IS  0.142 TIMES WAVE LENGTH (DEEP WATER BREAKING LIMIT, AIRY THEORY)"},
        {1, 20, 10, 20, 0, -3, "     WAVE HEIGTH      20.0000(IWAVE=          1) EXCCEDS HEIGHT OF BREAKING WAVE      15.6000",
         "     WHICH IS  0.78  TIMES WATER DEPTH (SHALLOW WATER BREAKING LIMIT)"},
        {1, 22, 10, 30, 0, -4, "     WAVE HEIGTH      22.0000(IWAVE=          1) EXCCEDS HEIGHT OF BREAKING WAVE      19.4959",
         "     WHICH IS  0.142 TIMES WAVE LENGTH (FINITE WATER DEPTH BREAKING LIMIT, ACTUAL WAVE THEORY)"},
        {0, 1, 10, 30, 0, -5, "     UNKNOWN THEORY FLAG, ITHEO=      0", ""},
        {2, 1, 10, 30, 0, -5, "     UNKNOWN THEORY FLAG, ITHEO=      2", ""},
        {3, 1, 10, 30, 0, -5, "     UNKNOWN THEORY FLAG, ITHEO=      3", ""},
        {4, 1, 10, 30, 0, -5, "     UNKNOWN THEORY FLAG, ITHEO=      4", ""},
        {10, 1, 10, 30, 0, -5, "     UNKNOWN THEORY FLAG, ITHEO=     10", ""},
        {1, 1, 10, 30, 1, -6,
         "     NOT ABLE TO CALCULATE APPARENT WAVE PERIOD USING CURRENT TABLE WITH INDEX         1, AND WAVELENGTH     156.1310",
         ""},
        // a negative height sets up but its crest never lies above still water
        {1, -3, 10, 30, 0, -7, "     NOT ABLE TO CALCULATE HALF WAVE PERIOD ",
         "     ERROR RETURN FROM SUBROUTINE T2CT2T, IER = -3"},
        {1, 1, 10, 30, 2, -8, "     ERROR RETURN FROM SUBROUTINE INLCUR, IER = -2",
         "     ERROR IN SPECIFICATION OF CURRENT NO          1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // SetUp and TearDown are called by hand around each case, so the blocks and the listing
        // start afresh. Without this the failing wave would not be wave 1 each time, nor its
        // current table number 1.
        SetUp();
        WATER_DEPTH_STATE.DEPTH = c.d;
        if (c.table == 1) add_current_table({0, 30}, {-10, -10});
        if (c.table == 2) add_current_table({5, 30}, {1, 1});
        const int i = add_wave(c.code, c.H, c.T);
        if (c.table > 0) give_current(i, 1);
        const int good = add_wave(1.0f, 2.0f, 8.0f);
        add_sea_state(good);   // the failed wave needs no sea state to be processed
        EXPECT_EQ(run(), -1);
        const auto lines = listing();
        const long b = find_line(lines, " *** WARNING FROM SEAD83");
        ASSERT_GE(b, 0);
        char flag[40];
        std::snprintf(flag, sizeof flag, "     ERROR FLAG = %5d", c.status);
        EXPECT_EQ(lines[b + 1], flag);
        EXPECT_EQ(lines[b + 2], "");
        EXPECT_EQ(lines[b + 3], "        WAVE INDEX  : IWAVE =          1");
        EXPECT_EQ(lines[b + 4].substr(0, 30), "        WAVE PERIOD : T     = ");
        EXPECT_EQ(lines[b + 5].substr(0, 30), "        WAVE HEIGTH : H     = ");
        char code[40];
        std::snprintf(code, sizeof code, "        THEORY FLAG : ITHEO= %7d", static_cast<int>(c.code));
        EXPECT_EQ(lines[b + 6], code);
        EXPECT_EQ(lines[b + 7], c.message);
        // Cases with a second message line push the rest down by one, so the position from here on
        // is carried in a variable.
        long after = b + 8;
        if (!c.second.empty()) {
            EXPECT_EQ(lines[after++], c.second);
        }
        EXPECT_EQ(lines[after], "     CHECK YOUR INPUT PARAMETERS ");
        const long again = find_line(lines, HEADER1, after);
        // The headings are printed again after a warning, so that the good wave's line still
        // stands under its columns. The failed wave gets no line at all.
        EXPECT_EQ(again, after + 2);
        EXPECT_LT(find_prefix(lines, "   1 "), 0) << "no line for the failed wave";
        EXPECT_GT(find_prefix(lines, "   2    AIRY   ", again), again);
        const long e = find_line(lines, " *** ERROR RETURN FROM SEAD83");
        ASSERT_GT(e, again);
        EXPECT_EQ(lines[e + 1], "     ERROR FLAG =    -1");
        EXPECT_EQ(lines[e + 2], "     NUMBER OF WAVES WITH ERROR =          1");
        // The advice to use OPT10 appears here because that option is not set in these cases.
        EXPECT_EQ(lines[e + 3], "     YOU MAY CONSIDER TO USE THE OPTI CARD PARAMETER  OPT10 TO RELAX THE BREAKING WAVE HEIGHT LIMITATION. ");
        EXPECT_EQ(lines[e + 4], "     NOTE THAT RESULTS FOR THESE WAVES SHOULD BE INTERPRETED WITH CARE. ");
        EXPECT_EQ(lines[e + 5], "     PROGRAM MAY FAIL WHEN PARAMETERS ARE OUTSIDE LEGAL RANGE. ");
        TearDown();
    }
}

// The same wave fails with status -2 in the test above. With OPTI(10) set it goes through,
// although it exceeds two limits, 22.1706 and the finite depth one. The shallow limit, 0.78 * 30 =
// 23.4, is met. Two warnings are printed, yet the total counts waves and remains 1.
TEST_F(SeaStateTest, RelaxedLimitsWarnAndCountEachWaveOnce) {
    RUN_CONTROL.OPTI(10) = 1;
    const int i = add_wave(1.0f, 23.0f, 10.0f);
    add_sea_state(i);
    EXPECT_EQ(run(), 0);
    const auto lines = listing();
    const long deep = find_line(
        lines, "*** WARNING ***: WAVE HEIGHT     23.0000(IWAVE=          1) EXCCEDS HEIGHT OF BREAKING WAVE      22.1706");
    ASSERT_GE(deep, 0);
    EXPECT_EQ(lines[deep + 1], "     WHICH IS  0.142 TIMES WAVE LENGTH (DEEP WATER BREAKING LIMIT, AIRY THEORY)");
    const long finite = find_prefix(lines, "*** WARNING ***: WAVE HEIGHT", deep + 1);
    ASSERT_GT(finite, deep);
    EXPECT_EQ(lines[finite + 1],
              "     WHICH IS  0.142 TIMES WAVE LENGTH (FINITE WATER DEPTH BREAKING LIMIT, ACTUAL WAVE THEORY)");
    EXPECT_GT(find_prefix(lines, "   1    AIRY   ", finite), finite);
    const long n = find_line(lines, "*** WARNING ***: NUMBER OF WAVES WHERE HEIGHT OF BREAKING WAVE  IS EXCEEDED =          1");
    ASSERT_GE(n, 0);
    EXPECT_EQ(lines[n + 1], " RESULTS FOR THESE WAVES SHOULD BE INTERPRETED WITH CARE.");
    EXPECT_EQ(lines[n + 2], " PROGRAM MAY FAIL WHEN PARAMETERS ARE OUTSIDE LEGAL RANGE.");
    EXPECT_LT(find_line(lines, " *** ERROR RETURN FROM SEAD83"), 0);
}

TEST_F(SeaStateTest, ZeroPeriodUnderRelaxedLimitsFailsTheWaveCleanly) {
    // H = 0 and T = 0 pass the breaking checks; the set-up refuses the period.
    RUN_CONTROL.OPTI(10) = 1;
    const int i = add_wave(1.0f, 0.0f, 0.0f);
    add_sea_state(i);
    EXPECT_EQ(run(), -1);
    // Column 9 is a length divided by a period, so going on with a period of zero could leave 0 /
    // 0 in the table.
    EXPECT_FALSE(std::isnan(DETERMINISTIC_WAVE_TABLE.WAVE(i, 9)));
    const auto lines = listing();
    EXPECT_GE(find_line(lines, " *** ERROR RETURN FROM AIRY83"), 0);
    const long b = find_line(lines, " *** WARNING FROM SEAD83");
    ASSERT_GE(b, 0);
    EXPECT_EQ(lines[b + 1], "     ERROR FLAG =    -1");
    // The block has no message of its own for this status, so the closing line follows at once
    // where the other failures explain themselves.
    EXPECT_EQ(lines[b + 7], "     CHECK YOUR INPUT PARAMETERS ");
    // With OPTI(10) set no advice follows the error count.
    const long e = find_line(lines, " *** ERROR RETURN FROM SEAD83");
    ASSERT_GE(e, 0);
    // Only the flag and the count follow the heading of the final error, which makes three lines
    // up to the end of the listing.
    EXPECT_EQ(static_cast<long>(lines.size()), e + 3);
}

// A linear wave is symmetric about still water, so crest and trough each last half a period. The
// tank is switched on beforehand to check that the search hands the flag back unchanged.
TEST_F(SeaStateTest, HalfWaveDurationsOfALinearWave) {
    TANK_PARAMETERS.ACTIVE = 1;
    for (float T : {4.0f, 10.0f, 15.0f}) {
        const int i = add_wave(1.0f, 3.0f, T);
        int status = -9;
        // The set-up has to come first, since it fills the row from which T2CT2T works out the
        // surface elevation.
        AIRY83(i, status);
        ASSERT_EQ(status, 0);
        float crest = 0, trough = 0;
        T2CT2T(i, T, 1, 30.0f, 3.0f, crest, trough, status);
        EXPECT_EQ(status, 0) << T;
        // The crossing is found by a search, so the tolerance grows with the period: 0.004 for a
        // period of 4 and 0.015 for 15.
        EXPECT_NEAR(crest, T / 2.0f, 1e-3 * T) << T;
        EXPECT_NEAR(trough, T / 2.0f, 1e-3 * T) << T;
        EXPECT_EQ(TANK_PARAMETERS.ACTIVE, 1);
    }
}

TEST_F(SeaStateTest, HalfWaveDurationFailures) {
    // Each case breaks the Airy wave of row 1 in one way; the tank flag survives every return.
    struct Case {
        const char* what;
        float T, H;
        int column;        // column changed after the set-up (0 none)
        float value;
        int status;
    };
    // Status -1 covers a period that is not positive as well as an elevation that is not a number.
    // Status -2 means that no fall through zero was found: with wave speed 0 in column 9 the crest
    // stands still. Status -3 means that the search for a positive crest was given up.
    const Case cases[] = {
        {"zero period", 0.0f, 3.0f, 0, 0.0f, -1},
        {"negative period", -10.0f, 3.0f, 0, 0.0f, -1},
        {"no wave length: the elevation is not a number", 10.0f, 3.0f, 13, 0.0f, -1},
        {"a standing crest never falls to zero before T/2", 10.0f, 3.0f, 9, 0.0f, -2},
        {"a negative crest restarts the search until it gives up", 10.0f, -3.0f, 0, 0.0f, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WAVE_LIST_COUNTERS = WaveListCountersBlock{};
        // The row is set up with period 10 in every case, because the set-up itself refuses a zero
        // period. The faulty period goes to T2CT2T alone.
        const int i = add_wave(1.0f, c.H, 10.0f);
        int status = -9;
        AIRY83(i, status);
        ASSERT_EQ(status, 0);
        // The column is spoiled after the set-up, which would otherwise overwrite it.
        if (c.column > 0) DETERMINISTIC_WAVE_TABLE.WAVE(i, c.column) = c.value;
        TANK_PARAMETERS.ACTIVE = 1;
        // The durations start at -7 and must still be -7 afterwards: a failed search leaves the
        // caller's values alone.
        float crest = -7, trough = -7;
        T2CT2T(i, c.T, 1, 30.0f, c.H, crest, trough, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(crest, -7.0f);
        EXPECT_EQ(trough, -7.0f);
        EXPECT_EQ(TANK_PARAMETERS.ACTIVE, 1);
    }
}
