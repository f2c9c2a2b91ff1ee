#pragma once
// Timing and walk-back.
//
// PRINT_TIME_USED reads the clock and the processor time and prints a start stamp or the time
// used since an earlier reading; TIMBGN/TIMEND time named code sections in 200 slots; WALK writes
// the walk-back banner of a fatal library error. Readings are single-precision seconds. The
// clock counts seconds since local midnight; channel (I/O) time is not available and reads 0.
#include <string_view>

#include "platform/table.hpp"

// ---- Clock sources ---------------------------------------------------------------------------

// Where the readings come from. Tests replace them; RESET_TIMING restores the system's.
struct TimingClockSources {
    double (*seconds_since_midnight)();   // local time of day in seconds
    double (*cpu_seconds)();              // processor time of the process
    int (*elapsed_centiseconds)();        // wall clock in centiseconds since its first reading
};
TimingClockSources& TIMING_CLOCKS();

// ---- Clock readers ---------------------------------------------------------------------------

float CLOCK_SECONDS(float base);
float CPU_SECONDS(float base);
float CHANNEL_SECONDS(float base);
void CPU_CENTISECONDS(int& value);
void CHANNEL_CENTISECONDS(int& value);

// Mode <= -2: one line of the three values; -1: the time-used block of the values; 0: start
// stamp into the arguments; 1: interval since the arguments; 2: as 0 and print the start stamp;
// 3 or more: as 1 and print the time used. Output on IW of SAFE.
void PRINT_TIME_USED(float& CLOCK, float& CPU, float& CHANNEL, int MODE);

// ---- Slot timer ------------------------------------------------------------------------------

struct TimingSlot {
    tuvel::FText<6> name;     // routine timed in the slot; blank until first used
    int calls = 0;            // TIMBGN calls counted
    float start_cpu = -1.0f;  // start CPU reading; negative: the slot is idle
    float start_channel = 0.0f;
    float start_clock = 0.0f;
    float total_cpu = 0.0f, least_cpu = 0.0f, largest_cpu = 0.0f;
    float total_channel = 0.0f, least_channel = 0.0f, largest_channel = 0.0f;
    float total_clock = 0.0f, least_clock = 0.0f, largest_clock = 0.0f;
    int intervals = 0;        // intervals taken into the totals
};

struct TimingBlock {
    static constexpr long NSLOTS = 200;
    int unit = 0;             // timing is active only when positive; nothing in the program sets it
    int trace_count = 0;      // traces written so far
    int trace_limit = 100;    // most traces written
    int control = 0;          // not 0: slots below -control only count their calls
    tuvel::Table1<TimingSlot, NSLOTS> slots{};
};
inline TimingBlock TIMING;

void TIMBGN(int SLOT, std::string_view NAME);
void TIMEND(int SLOT, std::string_view NAME);
void TIMING_TRACE(int SLOT, std::string_view NAME, std::string_view MESSAGE);

// Program-start state of the timing block, of PRINT_TIME_USED's day count and of the clocks.
void RESET_TIMING();

// ---- Walk-back and numeric model -------------------------------------------------------------

// The walk-back banner on the print unit of PUTGET_UNITS.
void WALK();
// Report of the numeric model of the program's number types on UNIT.
void PRINT_NUMERIC_MODEL(int UNIT);
