// Timing and walk-back.
#include "runtime/timing.hpp"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>

#include "state/run/data_handling_control.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/settings.hpp"
#include "shell/system_services.hpp"

namespace {

// Uses local time, so the reading falls back at local midnight and also shifts when the local
// clock is changed.
double system_seconds_since_midnight() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t t = ts.tv_sec;
    tm local{};
    localtime_r(&t, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec * 1e-9;
}

double system_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Centiseconds since the first reading of the run, from the system services' timer.
int system_elapsed_centiseconds() {
    int value = 0;
    GetTimeSeconds(value);
    return value;
}

constexpr TimingClockSources SYSTEM_CLOCKS{system_seconds_since_midnight, system_cpu_seconds,
                                           system_elapsed_centiseconds};

// Kept by PRINT_TIME_USED between calls.
struct TimeUsedState {
    float last_clock = -1.0f;  // last clock reading; negative before the first
    float day_offset = 0.0f;   // multiple of 86400 s
};
TimeUsedState time_used;

// The clock reading plus the days passed since the first reading.
float clock_total() {
    const float reading = CLOCK_SECONDS(0.0f);
    // A reading lower than the one before stands for one midnight passed: 86390 followed by 10
    // adds 86400 and gives 86410. Because only the last reading is compared, a gap between calls
    // that holds two midnights still adds one day.
    if (time_used.last_clock >= 0.0f && reading < time_used.last_clock) time_used.day_offset += 86400.0f;
    time_used.last_clock = reading;
    return reading + time_used.day_offset;
}

// Rounds down to whole hundredths of a second. CPU_SECONDS and CPU_CENTISECONDS both read the
// clock through here, so their results agree in resolution.
int cpu_centiseconds_now() { return static_cast<int>(std::floor(TIMING_CLOCKS().cpu_seconds() * 100.0)); }

void write_time_used(int iw, float clock, float cpu, float channel, bool with_channel) {
    fio::write(iw, "(A)", "");
    fio::write(iw, "(5X,'TIME USED  (IN SECONDS)')");
    if (with_channel) {
        fio::write(iw, "(12X,' CAU TIME        :',F10.3)", cpu);
        fio::write(iw, "(12X,' CHANNEL TIME    :',F10.3)", channel);
    } else {
        fio::write(iw, "(12X,' CPU TIME        :',F10.3)", cpu);
    }
    fio::write(iw, "(12X,' REAL-CLOCK TIME :',F10.3)", clock);
}

void write_start_stamp(int iw, float clock, float cpu, float channel, bool with_channel) {
    // Rounding comes before the split into days, hours, minutes and seconds, so that 59.6 seconds
    // carries into the minute instead of printing as 60.
    const long total = std::lround(clock);
    const int days = static_cast<int>(total / 86400);
    const long in_day = total % 86400;
    fio::write(iw, "(A)", "");
    // Each digit of the time is written on its own with I1 to keep leading zeros. A clock of 93784
    // s is 1 day and 7384 s, printed as day 1 and 02:03:04.
    fio::write(iw, "(5X,'REAL-CLOCK TIME:',12X,I2,1X,I1,I1,':',I1,I1,':',I1,I1)", days,
               static_cast<int>(in_day / 36000), static_cast<int>(in_day / 3600 % 10),
               static_cast<int>(in_day % 3600 / 600), static_cast<int>(in_day % 3600 / 60 % 10),
               static_cast<int>(in_day % 60 / 10), static_cast<int>(in_day % 10));
    if (with_channel) {
        fio::write(iw, "(5X,'TOTAL CAU TIME IN SECONDS    :',3X,F10.3)", cpu);
        fio::write(iw, "(5X,'TOTAL CHANNEL TIME IN SECONDS:',3X,F10.3)", channel);
    } else {
        fio::write(iw, "(5X,'TOTAL CPU TIME IN SECONDS:',3X,F10.3)", cpu);
    }
}

}  // namespace

// Hands out a reference to the one table of clock functions, so a caller can put other clocks in
// place and every routine here reads those from then on. RESET_TIMING puts the system clocks back.
TimingClockSources& TIMING_CLOCKS() {
    static TimingClockSources sources = SYSTEM_CLOCKS;
    return sources;
}

float CLOCK_SECONDS(float base) {
    const float now = static_cast<float>(std::fmod(TIMING_CLOCKS().seconds_since_midnight(), 86400.0));
    // A base later than the present reading is taken to be from before midnight: base 86390 and
    // reading 10 give 10 - 86390 + 86400 = 20. Base 0 returns the reading itself.
    return base > now ? now - base + 86400.0f : now - base;
}

float CPU_SECONDS(float base) {
    // The base is turned back into whole hundredths so that the subtraction is done on integers
    // and float rounding does not enter the difference.
    const int base_cs = static_cast<int>(std::lround(base * 100.0f));
    return static_cast<float>(cpu_centiseconds_now() - base_cs) / 100.0f;
}

// The channel reading counts as zero, so the time since a base is just the base with its sign
// changed.
float CHANNEL_SECONDS(float base) { return -base; }

// The argument goes in as an earlier reading and comes back as the time since then. Passing 0
// returns the reading itself, ready to be the next call's base.
void CPU_CENTISECONDS(int& value) { value = cpu_centiseconds_now() - value; }

void CHANNEL_CENTISECONDS(int& value) { value = -value; }

// The three times are input or output depending on the mode. Modes -1 and below print them as
// given. Modes 0 and 2 replace them with fresh readings, while 1 and those from 3 up take them as
// the base and return the time used since. Of these, only 2 and those from 3 up print, so a
// typical pair is 0 at the start of a step and 3 at its end.
void PRINT_TIME_USED(float& CLOCK, float& CPU, float& CHANNEL, int MODE) {
    const int iw = SAFE.IW;
    if (MODE <= -2) {
        fio::write(iw, "(46X,'CPU Time:',F10.2,'   Clock Time:',F10.2,'   Channel Time:',F10.2)", CPU, CLOCK,
                   CHANNEL);
        return;
    }
    if (MODE == -1) {
        write_time_used(iw, CLOCK, CPU, CHANNEL, true);
        return;
    }
    if (MODE == 0 || MODE == 2) {
        CLOCK = clock_total();
        CPU = CPU_SECONDS(0.0f);
        CHANNEL = CHANNEL_SECONDS(0.0f);
    } else {
        CLOCK = clock_total() - CLOCK;
        if (CLOCK < 0.0f) CLOCK += 86400.0f;
        CPU = CPU_SECONDS(CPU);
        CHANNEL = CHANNEL_SECONDS(CHANNEL);
    }
    // Channel time counts as available only above 2 seconds; it never is here.
    const bool with_channel = CHANNEL > 2.0f;
    if (MODE == 2) write_start_stamp(iw, CLOCK, CPU, CHANNEL, with_channel);
    if (MODE >= 3) write_time_used(iw, CLOCK, CPU, CHANNEL, with_channel);
}

// ---- Slot timer ------------------------------------------------------------------------------

void TIMING_TRACE(int SLOT, std::string_view NAME, std::string_view MESSAGE) {
    // The count goes up before the test, so exactly trace_limit lines are written in all, and
    // later ones are dropped while the count goes on.
    if (++TIMING.trace_count > TIMING.trace_limit) return;
    const tuvel::FText<6> name(NAME);
    fio::write(TIMING.unit, "(1X,I3,1X,A6,1X,'********',2X,A)", SLOT, name, MESSAGE);
}

namespace {

// Only a negative control has an effect on valid slots: with -10, slots 1 to 9 count their calls
// without reading the clocks, and slots from 10 up are timed.
bool counts_only(int slot) { return TIMING.control != 0 && slot < -TIMING.control; }

void take_interval(float value, float& total, float& least, float& largest, bool first) {
    total += value;
    // The first interval sets both extremes whatever they held before, so the slot's starting
    // values do not matter.
    if (first || value < least) least = value;
    if (first || value > largest) largest = value;
}

// The slot SLOT of a running timing; none (after the trace line of an illegal index) when timing
// is off or SLOT is outside the slots.
TimingSlot* timed_slot(int SLOT, std::string_view NAME) {
    // A unit of zero or less turns timing off without a trace line. This test comes first so that
    // a bad slot number is not reported while timing is off.
    if (TIMING.unit <= 0) return nullptr;
    if (SLOT < 1 || SLOT > TimingBlock::NSLOTS) {
        TIMING_TRACE(SLOT, NAME, "ILLEGAL INDEX");
        return nullptr;
    }
    return &TIMING.slots(SLOT);
}

}  // namespace

void TIMBGN(int SLOT, std::string_view NAME) {
    TimingSlot* const slot = timed_slot(SLOT, NAME);
    if (slot == nullptr) return;
    TimingSlot& s = *slot;
    if (!(s.name == NAME)) {
        // A slot belongs to the first name that begins it, and after one counted call another name
        // is refused. This keeps the totals of two routines from being mixed.
        if (s.calls > 0) {
            TIMING_TRACE(SLOT, NAME, "MIXING SUBROUTINES");
            return;
        }
        s.name = NAME;
    }
    // A start_cpu of zero or more marks the slot as running, and a negative one as stopped. A
    // second begin is refused before the call is counted, so the first start stays in force.
    if (s.start_cpu >= 0.0f) {
        TIMING_TRACE(SLOT, NAME, "TIMBGN NOT FOLLOWED BY TIMEND");
        return;
    }
    ++s.calls;
    if (counts_only(SLOT)) {
        // No clock is read for a slot that only counts, but the zero still marks it as running, so
        // the pairing checks in both routines work the same way.
        s.start_cpu = 0.0f;
        return;
    }
    s.start_clock = static_cast<float>(TIMING_CLOCKS().elapsed_centiseconds()) / 100.0f;
    s.start_cpu = CPU_SECONDS(0.0f);
    s.start_channel = CHANNEL_SECONDS(0.0f);
}

void TIMEND(int SLOT, std::string_view NAME) {
    TimingSlot* const slot = timed_slot(SLOT, NAME);
    if (slot == nullptr) return;
    TimingSlot& s = *slot;
    if (!(s.name == NAME)) {
        TIMING_TRACE(SLOT, NAME, "MIXING SUBROUTINES");
        return;
    }
    if (s.start_cpu < 0.0f) {
        TIMING_TRACE(SLOT, NAME, "TIMEND NOT PRECEDED BY TIMBGN");
        return;
    }
    if (!counts_only(SLOT)) {
        // The number of finished intervals decides this, not the number of calls, because TIMBGN
        // has already counted the present call.
        const bool first = s.intervals == 0;
        const float clock = static_cast<float>(TIMING_CLOCKS().elapsed_centiseconds()) / 100.0f - s.start_clock;
        take_interval(CPU_SECONDS(s.start_cpu), s.total_cpu, s.least_cpu, s.largest_cpu, first);
        take_interval(CHANNEL_SECONDS(s.start_channel), s.total_channel, s.least_channel, s.largest_channel, first);
        take_interval(clock, s.total_clock, s.least_clock, s.largest_clock, first);
        ++s.intervals;
    }
    // Marks the slot as stopped whether it was timed or only counted. Without this the next TIMBGN
    // would be refused.
    s.start_cpu = -1.0f;
}

void RESET_TIMING() {
    // Clocks put in place by a caller are dropped here as well, so they have to be set after the
    // reset. Unit 0 leaves timing off until a unit is given.
    TIMING_CLOCKS() = SYSTEM_CLOCKS;
    time_used = TimeUsedState{};
    TIMING.unit = 0;
    TIMING.trace_count = 0;
    TIMING.trace_limit = 100;
    TIMING.control = 0;
    TIMING.slots.fill(TimingSlot{});
}

// ---- Walk-back -------------------------------------------------------------------------------

void WALK() {
    int input_unit = 0, print_unit = 0;
    PUTGET_UNITS(2, input_unit, print_unit);
    for (const char* line : {"        ", "        ", " %PROGRAM WALKBACK BY AUXLIB:WALK:",
                             " _________________________________", "        ", " %NOT IMPLEMENTED"})
        fio::write(print_unit, "(A)", line);
}

// ---- Numeric model ---------------------------------------------------------------------------

namespace {

template <class R>
void report_real(int unit, const char* heading, int kind) {
    using L = std::numeric_limits<R>;
    const char* fmt = sizeof(R) == 4 ? "(A,1PE15.7)" : "(A,1PE24.16)";
    fio::write(unit, "(A)", heading);
    fio::write(unit, "(A,I0)", "DIGITS(x)       : ", static_cast<int>(L::digits));
    fio::write(unit, fmt, "EPSILON(x)      : ", L::epsilon());
    fio::write(unit, fmt, "HUGE(x)         : ", L::max());
    // For real types min() is the smallest positive normalised value, not the most negative
    // number.
    fio::write(unit, fmt, "TINY(x)         : ", L::min());
    fio::write(unit, "(A,I0)", "MAXEXPONENT(x)  : ", static_cast<int>(L::max_exponent));
    fio::write(unit, "(A,I0)", "MINEXPONENT(x)  : ", static_cast<int>(L::min_exponent));
    fio::write(unit, "(A,I0)", "PRECISION(x)    : ", static_cast<int>(L::digits10));
    fio::write(unit, "(A,I0)", "RADIX(x)        : ", static_cast<int>(L::radix));
    fio::write(unit, "(A,I0)", "RANGE(x)        : ", static_cast<int>(L::max_exponent10));
    fio::write(unit, "(A,I0)", "KIND(x)         : ", kind);
}

template <class I>
void report_integer(int unit, const char* heading, int kind) {
    using L = std::numeric_limits<I>;
    fio::write(unit, "(A)", heading);
    // The sign bit is not counted, so a 16-bit integer reports 15.
    fio::write(unit, "(A,I0)", "DIGITS(x)       : ", static_cast<int>(L::digits));
    // Widened to long long so that the largest value of each of the three integer sizes goes
    // through the same output item type.
    fio::write(unit, "(A,I0)", "HUGE(x)         : ", static_cast<long long>(L::max()));
    fio::write(unit, "(A,I0)", "RANGE(x)        : ", static_cast<int>(L::digits10));
    fio::write(unit, "(A,I0)", "KIND(x)         : ", kind);
}

}  // namespace

void PRINT_NUMERIC_MODEL(int UNIT) {
    report_real<float>(UNIT, "==== Default Real (single precision) ==== ", 4);
    // The last whole number single precision holds exactly.
    for (int i = 1;; ++i) {
        const float x = static_cast<float>(i);
        // Single precision has a 24-bit mantissa, so the loop runs up to 16777217, which rounds to
        // 16777216 on conversion. The line written then shows 16777216.
        if (static_cast<int>(x) != i) {
            fio::write(UNIT, "(A,I0)", "Accurate int(real): ", i - 1);
            break;
        }
        if (static_cast<int>(std::lround(x)) != i) {
            fio::write(UNIT, "(A,I0)", "Accurate nint(real): ", i - 1);
            break;
        }
    }
    report_real<double>(UNIT, "===== Double Precision ===== ", 8);
    report_integer<int16_t>(UNIT, "===== Single Integer ===== ", 2);
    report_integer<int32_t>(UNIT, "===== Default Integer ===== ", 4);
    report_integer<int64_t>(UNIT, "===== Large  Integer ===== ", 8);
    long long value = 9;
    // The power stops at 18 because 9*10**18 still fits a 64-bit integer, whose largest value is
    // about 9.22*10**18, and one more factor of ten would overflow.
    for (int k = 1; k <= 18; ++k) {
        value = 9;
        for (int j = 0; j < k; ++j) value *= 10;
        fio::write(UNIT, "(A,I0,A,I20)", "VALUE 9*10**", k, " :", value);
    }
}
