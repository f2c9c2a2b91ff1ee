/*
 * Checks the interval printouts, the numbered slot timers and the numeric-model report. The
 * fixture installs clock sources that read three globals, so a test moves time by assigning to
 * them and then calling a timing routine. Printed records are caught by a UnitCapture opened on
 * the unit number the routine writes to. The globals are not put back between tests, so a test
 * must set every reading that its expected numbers depend on.
 */
#include "runtime/timing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/vur/control_block.hpp"
#include "unit_capture.hpp"

using tuvel_test::UnitCapture;
using Lines = std::vector<std::string>;

namespace {

// Readings the tests set.
double clock_now = 0.0;   // seconds since local midnight
double cpu_now = 0.0;     // CPU seconds
int elapsed_now = 0;      // centiseconds

class Timing : public ::testing::Test {
protected:
    // The resets come first so that they cannot undo the unit and the clock sources chosen after
    // them. The lambdas read the globals at the moment of each call, so later assignments take
    // effect without installing the sources again.
    void SetUp() override {
        RESET_TIMING();
        RESET_DATA_HANDLING_BLOCKS();
        SAFE.IW = 74;
        TIMING_CLOCKS() = TimingClockSources{[] { return clock_now; }, [] { return cpu_now; },
                                             [] { return elapsed_now; }};
    }
    void TearDown() override {
        RESET_TIMING();
        RESET_DATA_HANDLING_BLOCKS();
    }
};

const std::string B12(12, ' ');

TEST_F(Timing, StartThenTimeUsed) {
    UnitCapture iw(74);
    float clock = -1, cpu = -1, channel = -1;
    clock_now = 50000.0;
    cpu_now = 1.5;
    // Mode 0 overwrites the three arguments with the current readings and prints nothing. The
    // caller's variables carry the start stamp to the next call.
    PRINT_TIME_USED(clock, cpu, channel, 0);
    EXPECT_FLOAT_EQ(clock, 50000.0f);
    EXPECT_FLOAT_EQ(cpu, 1.5f);
    EXPECT_FLOAT_EQ(channel, 0.0f);
    clock_now = 50090.0;
    cpu_now = 2.75;
    // Mode 3 takes the stamps out of the arguments and puts the differences back: 50090 - 50000 =
    // 90 and 2.75 - 1.5 = 1.25. Its table has no channel row.
    PRINT_TIME_USED(clock, cpu, channel, 3);
    EXPECT_FLOAT_EQ(clock, 90.0f);
    EXPECT_FLOAT_EQ(cpu, 1.25f);
    EXPECT_EQ(iw.lines(), (Lines{"", "     TIME USED  (IN SECONDS)", B12 + " CPU TIME        :     1.250",
                                 B12 + " REAL-CLOCK TIME :    90.000"}));
}

TEST_F(Timing, IntervalsAcrossMidnightStayPositive) {
    float clock = 0, cpu = 0, channel = 0;
    clock_now = 86340.0;  // 23:59:00
    PRINT_TIME_USED(clock, cpu, channel, 0);
    clock_now = 30.0;     // 00:00:30 of the next day
    // The plain difference is 30 - 86340 = -86310; adding one day of 86400 seconds gives 90.
    PRINT_TIME_USED(clock, cpu, channel, 1);
    EXPECT_FLOAT_EQ(clock, 90.0f);
    // A start stamp after midnight counts the day passed.
    clock_now = 100.0;
    PRINT_TIME_USED(clock, cpu, channel, 0);
    EXPECT_FLOAT_EQ(clock, 86500.0f);
    // The day passed is still counted here: 86400 + 200 - 86500 = 100.
    clock_now = 200.0;
    PRINT_TIME_USED(clock, cpu, channel, 1);
    EXPECT_FLOAT_EQ(clock, 100.0f);
    EXPECT_FLOAT_EQ(CHANNEL_SECONDS(0.0f), 0.0f);
}

TEST_F(Timing, StartStampAndTheFixedLayouts) {
    UnitCapture iw(74);
    float clock = 0, cpu = 0, channel = 0;
    clock_now = 14 * 3600 + 3 * 60 + 6.6;  // rounds to 14:03:07
    cpu_now = 3.25;
    PRINT_TIME_USED(clock, cpu, channel, 2);
    float c2 = 2.25f, u2 = 1.5f, h2 = 0.0f;
    // Negative modes print the arguments as finished intervals. Had the clock been read, 50586.6
    // would show up in place of 2.25, and the second call shows that the first one left the values
    // unchanged.
    PRINT_TIME_USED(c2, u2, h2, -2);
    PRINT_TIME_USED(c2, u2, h2, -1);
    EXPECT_EQ(iw.lines(), (Lines{
                              "",
                              "     REAL-CLOCK TIME:" + B12 + " 0 14:03:07",
                              "     TOTAL CPU TIME IN SECONDS:        3.250",
                              std::string(46, ' ') + "CPU Time:      1.50   Clock Time:      2.25   Channel Time:      0.00",
                              "",
                              "     TIME USED  (IN SECONDS)",
                              B12 + " CAU TIME        :     1.500",
                              B12 + " CHANNEL TIME    :     0.000",
                              B12 + " REAL-CLOCK TIME :     2.250",
                          }));
}

TEST_F(Timing, SlotTimerDoesNothingWithoutATimingUnit) {
    TIMBGN(0, "SPEC");
    TIMBGN(3, "SPEC");
    TIMEND(3, "SPEC");
    EXPECT_EQ(TIMING.slots(3).calls, 0);
    // A negative start marks a slot that is not running. A begin that took effect would have
    // stored the CPU reading, which is not negative here.
    EXPECT_LT(TIMING.slots(3).start_cpu, 0.0f);
}

TEST_F(Timing, SlotTimerTracesMisuseAndKeepsTotals) {
    UnitCapture trace(75);
    TIMING.unit = 75;
    TIMBGN(0, "SPEC");
    TIMEND(201, "SPEC");
    TIMEND(5, "SPEC");  // never begun: the slot is still unnamed, so the name differs
    cpu_now = 1.0;
    elapsed_now = 100;
    TIMBGN(5, "SPEC");
    TIMBGN(5, "SPEC");
    // The wrong name is traced but does not stop the timer, so the next TIMEND with the right name
    // still closes the interval.
    TIMEND(5, "OTHER");
    cpu_now = 1.5;
    elapsed_now = 300;
    // Adds 1.5 - 1.0 = 0.5 CPU seconds and (300 - 100) / 100 = 2 clock seconds. The repeated
    // TIMEND after it is traced and adds no call.
    TIMEND(5, "SPEC");
    TIMEND(5, "SPEC");
    TIMBGN(5, "SPEC");
    cpu_now = 1.75;
    elapsed_now = 400;
    // The second interval adds 0.25 CPU seconds and 1 clock second, which makes the totals 0.75
    // and 3 and sets both least values.
    TIMEND(5, "SPEC");
    // A closed slot keeps its name, so another routine cannot take over slot 5.
    TIMBGN(5, "OTHER");
    EXPECT_EQ(trace.lines(), (Lines{
                                 "   0 SPEC   ********  ILLEGAL INDEX",
                                 " 201 SPEC   ********  ILLEGAL INDEX",
                                 "   5 SPEC   ********  MIXING SUBROUTINES",
                                 "   5 SPEC   ********  TIMBGN NOT FOLLOWED BY TIMEND",
                                 "   5 OTHER  ********  MIXING SUBROUTINES",
                                 "   5 SPEC   ********  TIMEND NOT PRECEDED BY TIMBGN",
                                 "   5 OTHER  ********  MIXING SUBROUTINES",
                             }));
    const TimingSlot& s = TIMING.slots(5);
    EXPECT_EQ(s.calls, 2);
    EXPECT_FLOAT_EQ(s.total_cpu, 0.75f);
    EXPECT_FLOAT_EQ(s.least_cpu, 0.25f);
    EXPECT_FLOAT_EQ(s.largest_cpu, 0.5f);
    EXPECT_FLOAT_EQ(s.total_clock, 3.0f);
    EXPECT_FLOAT_EQ(s.least_clock, 1.0f);
    EXPECT_FLOAT_EQ(s.largest_clock, 2.0f);
    EXPECT_FLOAT_EQ(s.total_channel, 0.0f);
}

TEST_F(Timing, TraceLimitAndControlWord) {
    UnitCapture trace(75);
    TIMING.unit = 75;
    TIMING.trace_limit = 2;
    for (int i = 0; i < 4; ++i) TIMBGN(0, "X");
    EXPECT_EQ(trace.lines().size(), 2u);
    // Slots below minus the control word only count their calls.
    TIMING.control = -10;
    cpu_now = 1.0;
    // With the control word at -10, slot 4 lies below 10: its call is counted, but the CPU second
    // that passes is not added and no start is stored.
    TIMBGN(4, "SPEC");
    cpu_now = 2.0;
    TIMEND(4, "SPEC");
    EXPECT_EQ(TIMING.slots(4).calls, 1);
    EXPECT_FLOAT_EQ(TIMING.slots(4).total_cpu, 0.0f);
    EXPECT_LT(TIMING.slots(4).start_cpu, 0.0f);
}

TEST(NumericModel, ReportsTheLastExactWholeNumberOfSinglePrecision) {
    UnitCapture out(76);
    PRINT_NUMERIC_MODEL(76);
    const Lines lines = out.lines();
    // Compares whole records, so the blank at the end of each heading counts; the order of the
    // records is not checked.
    auto has = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) != lines.end(); };
    EXPECT_TRUE(has("==== Default Real (single precision) ==== "));
    EXPECT_TRUE(has("===== Large  Integer ===== "));
    EXPECT_TRUE(has("Accurate int(real): 16777216"));  // 2^24
    EXPECT_TRUE(has("DIGITS(x)       : 24"));
    EXPECT_TRUE(has("DIGITS(x)       : 53"));
    EXPECT_TRUE(has("HUGE(x)         : 2147483647"));
    EXPECT_TRUE(has("VALUE 9*10**18 : 9000000000000000000"));
}

}  // namespace
