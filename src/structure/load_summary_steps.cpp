// Load summary: the total load of each step of a deterministic or time-simulation sea, the signed
// base shear and overturning moment with their directions and extremes, and the tables of the
// maxima and minima of the depth.
#include <cmath>
#include <new>
#include <string>
#include <vector>
#include <algorithm>

#include "state/run/depth_membership.hpp"
#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "state/run/run_option_state.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/load_time_vector.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "structure/load_summary.hpp"
#include "state/run/load_totals.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "waves/vector_angle.hpp"

namespace tuvel {

namespace {

constexpr int DEBUG_UNIT = 667;
constexpr float TWO_PI = 6.2831855f;
constexpr float DEG_TO_RAD = 0.017453292f;

int lu() { return LISTING_CONTROL.LU; }
bool debug_on() { return (RUN_OPTION_STATE.DEBUG & 1) != 0; }
bool adaptive_on() { return (LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING & 1) != 0; }

// A count of 0 or below gives an empty string. Without the guard, a negative count cast to size_t
// would become a huge length and the string constructor would throw.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

// Remainder of t / T x 360 after division by 360, with the sign of t.
float phase_of(float t, float T) { return std::fmod(t / T * 360.0f, 360.0f); }

// Gives the four per-step arrays n zeroed elements each, or reports the failure on the listing and
// returns false. total_load_summary calls it before the steps of each sea state it prints, since
// deterministic_steps writes by index and does not grow the arrays.
bool allocate_step_arrays(int n) {
    Suml84StepArraysBlock& a = SUML84_STEP_ARRAYS;
    try {
        if (SUML84_ALLOCATION_FAILS) {
            // The flag is cleared before the throw, so a forced failure affects one call and the
            // next call allocates normally.
            SUML84_ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        // With n of 0 or less the arrays end up empty, which fits the step loops, as they then run
        // zero times.
        const auto size = static_cast<std::size_t>(n > 0 ? n : 0);
        a.BASE_SHEAR.assign(size, 0.0f);
        a.BASE_SHEAR_ANGLE.assign(size, 0.0f);
        a.MOMENT.assign(size, 0.0f);
        a.MOMENT_ANGLE.assign(size, 0.0f);
    } catch (const std::bad_alloc&) {
        // A failure can come after some of the arrays were already assigned. Replacing the whole
        // block drops those too, so no half-sized set is left behind.
        a = Suml84StepArraysBlock{};
        constexpr int ALLOCATION_STAT = 5014;   // the run time's allocation-failure status
        fio::write(lu(), "(5X,A,I8)", " Array allocation error, stat=", ALLOCATION_STAT);
        return false;
    }
    return true;
}

void free_step_arrays() { SUML84_STEP_ARRAYS = Suml84StepArraysBlock{}; }

// Signed magnitude: + when the component along the wave direction is 0 or positive.
float signed_magnitude(float along, float x, float y) {
    // Dividing along by its own size gives +1 or -1. The test for 0 keeps 0/0 from turning the
    // result into NaN. With x = -3, y = 4 and along = -3 the result is -5, and with along = 0 it
    // is +5.
    const float sign = along == 0.0f ? 1.0f : along / std::fabs(along);
    return sign * std::sqrt(x * x + y * y);
}

// Direction of (x, y) from the wave direction beta, degrees.
float angle_from_wave(float y, float x, float beta) {
    // A negative angle is first lifted by one full turn, then beta is taken off. The difference is
    // not wrapped again, so it can be negative: a vector at 10 degrees with the wave at 90 degrees
    // gives -80.
    float a = VECTOR_ANGLE(y, x);
    if (a < 0.0f) a += TWO_PI;
    return (a - beta) * 180.0f / 3.1415927f;
}

// The two layouts must match the two row formats in deterministic_steps. DEBUG adds a time column
// with fixed widths, while the plain layout widens the phase column with c.DT, the number of
// decimals in its F field.
void deterministic_header(int k) {
    const Suml84CommonBlock& c = SUML84_COMMON;
    if (debug_on()) {
        fio::write(lu(), "(//A,I4//A/A/)", "    SEASTATE NO ", k,
                   "       STEP    PHASE      TIME      " + suml84::component_titles(),
                   "       ----    -----      ---- " + suml84::component_rules());
    } else {
        fio::write(lu(), "(//A,I4//A/A/)", "    SEASTATE NO ", k,
                   "       STEP   " + blanks(c.DT) + "PHASE      " + suml84::component_titles(),
                   "       ----   " + blanks(c.DT) + "----- " + suml84::component_rules());
    }
}

void time_simulation_header(int k) {
    const Suml84CommonBlock& c = SUML84_COMMON;
    fio::write(lu(), "(//A,I4//A/A/)", "    SEASTATE NO ", k,
               "            STEP   " + blanks(c.DT) + "TIME       " + suml84::component_titles(),
               "            ----   " + blanks(c.DT) + "----- " + suml84::component_rules());
}

// Prints the signed values and angles that deterministic_steps left in SUML84_STEP_ARRAYS, so it
// has to run before free_step_arrays. The phase is worked out again from T0 and DTSTEP.
void sign_convention_table(int k, int n, float T, bool calm) {
    const Suml84CommonBlock& c = SUML84_COMMON;
    const Suml84StepArraysBlock& a = SUML84_STEP_ARRAYS;
    fio::write(lu(), "(//A,I4,A//A,A,5X,A,5X,A,5X,A/A,A,A,A,A/)", "    SEASTATE NO", k,
               " (SIGN CONVENTION: + LOAD IN WAVE DIRECTION, - LOAD OPPOSITE TO WAVE DIRECTION)",
               "       STEP    PHASE      ", "BASE SHEAR FORCE", "ANGLE-BETA(deg.)", "OVER TURNING MOMENT",
               "ANGLE-BETA(deg.)", "       ----    -----      ", "----------------", "     ----------------",
               "     -------------------", "     ----------------");
    const std::string e = suml84::efield();
    for (int i = 1; i <= n; ++i) {
        ADVANCE_LISTING_LINES(1);
        const float t = static_cast<float>(i - 1) * c.DTSTEP + c.T0;
        const float p = calm ? 0.0f : phase_of(t, T);
        const auto j = static_cast<std::size_t>(i - 1);
        // The 0P in front of each F6.1 cancels any scale factor set by the field before it. In a
        // Fortran format a scale factor stays in force, and on an F field it would multiply the
        // printed number by a power of ten.
        fio::write(lu(), "(6X,I5,3X,F6.1,5X," + e + ",10X,0PF6.1,15X," + e + ",13X,0PF6.1)", i, p, a.BASE_SHEAR[j],
                   a.BASE_SHEAR_ANGLE[j], a.MOMENT[j], a.MOMENT_ANGLE[j]);
    }
}

// Prints one shear line and one moment line, each with the place where the extreme occurred. The
// caller passes the wording in at and the edit descriptor in tf, so the same code serves phases
// (F6.1) and times (F7.1).
void extreme_lines(const char* which, float b, float pb, float o, float po, const char* at, const char* tf) {
    const std::string e = suml84::efield();
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), std::string("(/A,") + e + ",A,0P" + tf + "//A," + e + ",A,0P" + tf + ")",
               std::string("       ") + which + " BASE SHEAR         =", b, at, pb,
               std::string("       ") + which + " OVERTURNING MOMENT =", o, at, po);
}

// A deterministic sea state: sets the kinematics interface and the step origin and length.
// Returns false when the wave row lies outside the wave table.
bool deterministic_set_up(int k, int& iw, float& T, float& beta, int& n) {
    auto& sea = SEA_STATE_LIST.COL;
    iw = sea.I(k, 1);
    // The row number comes from the sea state input and is used as a 1-based index below, so it is
    // checked before the wave table is read.
    if (iw < 1 || iw > MAX_DISTINCT_WAVES) {
        runtime::write_limit_error("DETERMINISTIC_WAVE_TABLE", MAX_DISTINCT_WAVES, iw);
        return false;
    }
    const auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    T = wave(iw, 5);
    beta = sea.R4(k, 8) * DEG_TO_RAD;
    // From here to BETA the shared step, member and coefficient states are set to this sea state.
    // They keep these values until the next deterministic sea state overwrites them.
    SEA_STEP_STATE.IW = iw;
    SEA_STEP_STATE.IWTHE = static_cast<int>(std::lround(wave(iw, 1)));
    MEMBER_STATE.T = T;
    MEMBER_STATE.COSB = std::cos(beta);
    MEMBER_STATE.SINB = std::sin(beta);
    LCP_COEFFICIENT_STATE.BETA = beta;

    Suml84CommonBlock& c = SUML84_COMMON;
    const float first = sea.R4(k, 5);
    const float increment = sea.R4(k, 6);
    // Column 4 selects the unit of the first position and the increment, and each case turns both
    // into time. Case 1 takes degrees: with T = 10, a start of 90 and an increment of 36 give T0 =
    // 2.5 and DTSTEP = 1. Case 2 takes times as they are. Case 3 takes lengths: with a wave length
    // of 100, an increment of 25 gives 2.5.
    switch (sea.I(k, 4)) {
        case 1:
            c.T0 = first / 360.0f * T;
            c.DTSTEP = increment / 360.0f * T;
            break;
        case 2:
            c.T0 = first;
            c.DTSTEP = increment;
            break;
        case 3: {
            const float L = wave(iw, 13);
            c.T0 = first / L * T;
            c.DTSTEP = increment / L * T;
            break;
        }
        default:
            break;   // the previous origin and step length stay
    }
    n = sea.I(k, 7);
    return true;
}

// Time of step i; false (with the bounds line) when the adaptive vector does not hold it.
bool step_time(int i, float t0, float dt, float& t) {
    // With adaptive stepping the times are unevenly spaced and come from the vector, so t0 and dt
    // are ignored. Step i is 1-based and the vector 0-based, so i may equal the size but not
    // exceed it.
    if (adaptive_on()) {
        const auto size = static_cast<long>(TIMe_vec_load.size());
        if (i > size) {
            runtime::write_limit_error("TIMe_vec_load", static_cast<int>(size), i);
            return false;
        }
        t = static_cast<float>(TIMe_vec_load[static_cast<std::size_t>(i - 1)]);
    } else {
        // Step 1 falls on t0 itself. Multiplying by the step number, instead of adding dt each
        // time, avoids piling up rounding error over many steps.
        t = static_cast<float>(i - 1) * dt + t0;
    }
    return true;
}

// FMAX and MMAX need the zero start, because time_simulation_steps only ever raises them. The
// other fields are set anew at step 1 of a deterministic sea state, and stay 0 when it has no
// steps.
void reset_extremes() {
    Suml84CommonBlock& c = SUML84_COMMON;
    c.BMAX = c.BMAXS = c.BMIN = c.OMAX = c.OMAXS = c.OMIN = 0.0f;
    c.PBMAX = c.POMAX = c.PBMIN = c.POMIN = 0.0f;
    c.FMAX = c.MMAX = c.TFMAX = c.TMMAX = 0.0f;
}

// Steps of a deterministic sea state. Returns false on a table limit.
bool deterministic_steps(int k, int iw, float T, float beta, int n, long& e) {
    Suml84CommonBlock& c = SUML84_COMMON;
    Suml84StepArraysBlock& a = SUML84_STEP_ARRAYS;
    const auto& sea = SEA_STATE_LIST.COL;
    const bool calm = std::lround(DETERMINISTIC_WAVE_TABLE.WAVE(iw, 1)) == 9;
    // In this case each step takes up three consecutive entries of STEP_LOAD_TOTALS, and the
    // summary reads the first of them.
    const bool three_entries = sea.I(k, 18) > 0 && sea.I(k, 19) == 1;
    const float cb = std::cos(beta), sb = std::sin(beta);
    const std::string ef = suml84::efield();
    const std::string row_format =
        debug_on() ? "(6X,I5,3X,F6.1,1X,F9.4,1X,6(4X," + ef + "))"
                   : "(6X,I5,1X,F" + std::to_string(c.WT) + "." + std::to_string(c.DT) + ",1X,6(4X," + ef + "))";
    const auto& L = STEP_LOAD_TOTALS.L;
    for (int i = 1; i <= n; ++i) {
        float t = 0.0f;
        if (!step_time(i, c.T0, c.DTSTEP, t)) return false;
        ADVANCE_LISTING_LINES(1);
        const float p = calm ? 0.0f : phase_of(t, T);
        // e is the caller's running entry number and carries on from one sea state to the next. It
        // is 1-based, so it is raised first, then checked against the table size, and then used as
        // an index.
        e += 1;
        if (e > STEP_LOAD_ENTRIES) {
            runtime::write_limit_error("STEP_LOAD_TOTALS", static_cast<int>(STEP_LOAD_ENTRIES), static_cast<int>(e));
            return false;
        }
        const float LX = L(e, 1), LY = L(e, 2), LZ = L(e, 3), MX = L(e, 4), MY = L(e, 5), MZ = L(e, 6);
        // Skips the two further entries of this step, so the next step begins at the right place:
        // steps 1, 2 and 3 of the first sea state read entries 1, 4 and 7.
        if (three_entries) e += 2;

        // The row is formatted into text instead of being written directly, because the same text
        // is needed again as the reference row and for the periodicity check.
        std::vector<std::string> records;
        if (debug_on()) {
            fio::format_records(row_format, {i, p, t, LX, LY, LZ, MX, MY, MZ}, records);
        } else {
            fio::format_records(row_format, {i, p, LX, LY, LZ, MX, MY, MZ}, records);
        }
        const std::string row = records.empty() ? std::string() : records.front();
        fio::write(lu(), "(A)", row);

        // The sign comes from the load component along the wave, the size from both horizontal
        // components. With LX = 3, LY = 4 and beta = 180 degrees the component is -3, so B is -5.
        const float B = signed_magnitude(LX * cb + LY * sb, LX, LY);
        // The sign is that of the moment component about the horizontal axis at right angles to
        // the wave. At beta = 0 this is MY itself, and at 90 degrees it is -MX.
        const float O = signed_magnitude(cb * MY - sb * MX, MX, MY);
        const auto j = static_cast<std::size_t>(i - 1);
        a.BASE_SHEAR[j] = B;
        a.BASE_SHEAR_ANGLE[j] = angle_from_wave(LY, LX, beta);
        a.MOMENT[j] = O;
        // This is the direction of the moment vector (MX, MY) itself, so at beta = 0 a moment of
        // positive MY alone is listed at 90 degrees, not 0.
        a.MOMENT_ANGLE[j] = angle_from_wave(MY, MX, beta);

        const float bmag = std::sqrt(LX * LX + LY * LY);
        const float omag = std::sqrt(MX * MX + MY * MY);
        // The first step seeds the extremes with real values. Starting from 0 would give a false
        // minimum of 0 whenever the load is positive at every step.
        if (i == 1) {
            c.BMAX = bmag;
            c.BMAXS = c.BMIN = B;
            c.OMAX = omag;
            c.OMAXS = c.OMIN = O;
            c.PBMAX = c.POMAX = c.PBMIN = c.POMIN = p;
        } else {
            // BMAX follows the unsigned size, while BMAXS and BMIN follow the signed value. For
            // steps of 5 and -7, BMAX is 7, BMAXS is 5 and BMIN is -7. The strict comparison keeps
            // the phase of the first of several equal peaks.
            if (bmag > c.BMAX) {
                c.BMAX = bmag;
                c.PBMAX = p;
            }
            c.BMAXS = std::max(c.BMAXS, B);
            if (B < c.BMIN) {
                c.BMIN = B;
                c.PBMIN = p;
            }
            if (omag > c.OMAX) {
                c.OMAX = omag;
                c.POMAX = p;
            }
            c.OMAXS = std::max(c.OMAXS, O);
            if (O < c.OMIN) {
                c.OMIN = O;
                c.POMIN = p;
            }
        }
        if (debug_on()) {
            // The reference row must be stored before the call below, since periodicity_step
            // prints it at step 1 and again at each period it finds.
            if (i == 1) c.REFERENCE_ROW = row;
            suml84::periodicity_step(i, t, c.DTSTEP, iw, row);
        }
    }
    return true;
}

// Steps of a time-simulation sea state. Returns false on a table limit.
bool time_simulation_steps(int n, float t0, float dt) {
    Suml84CommonBlock& c = SUML84_COMMON;
    const TimeStepLoadTotalsBlock& h = TIME_STEP_LOAD_TOTALS;
    // The shortest of the six component arrays sets how many steps can be read, so one index check
    // in the loop covers them all.
    const std::size_t held =
        std::min({h.LX.size(), h.LY.size(), h.LZ.size(), h.MX.size(), h.MY.size(), h.MZ.size()});
    const std::string ef = suml84::efield();
    const std::string row_format =
        debug_on() ? "(6X,I10,2X,F14.6,1X,6(4X," + ef + "))"
                   : "(6X,I10,1X,F" + std::to_string(c.WT) + "." + std::to_string(c.DT) + ",1X,6(4X," + ef + "))";
    for (int i = 1; i <= n; ++i) {
        float t = 0.0f;
        if (!step_time(i, t0, dt, t)) return false;
        if (static_cast<std::size_t>(i) > held) {
            runtime::write_limit_error("TIME_STEP_LOAD_TOTALS", static_cast<int>(held), i);
            return false;
        }
        ADVANCE_LISTING_LINES(1);
        const auto j = static_cast<std::size_t>(i - 1);
        const float LX = h.LX[j], LY = h.LY[j], LZ = h.LZ[j], MX = h.MX[j], MY = h.MY[j], MZ = h.MZ[j];
        fio::write(lu(), row_format, i, t, LX, LY, LZ, MX, MY, MZ);
        const float fmag = std::sqrt(LX * LX + LY * LY);
        const float mmag = std::sqrt(MX * MX + MY * MY);
        // These are unsigned sizes, so the sign of the load plays no part. The comparison is
        // strict: the earliest of equal peaks gives the time, and with zero load throughout the
        // time stays 0.
        if (fmag > c.FMAX) {
            c.FMAX = fmag;
            c.TFMAX = t;
        }
        if (mmag > c.MMAX) {
            c.MMAX = mmag;
            c.TMMAX = t;
        }
    }
    return true;
}

// After the steps of a deterministic sea state: transfer functions, extremes and their lines.
void deterministic_results(int k, int iw, float T, int n) {
    const Suml84CommonBlock& c = SUML84_COMMON;
    const auto& sea = SEA_STATE_LIST.COL;
    const auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    const bool calm = std::lround(wave(iw, 1)) == 9;
    auto& tf = TRANSFER_FUNCTION_TABLE.T;
    tf(k, 1) = static_cast<float>(k);
    // A calm sea gets its number in column 1 and nothing else. deterministic_transfer_functions
    // makes the same test and prints dashes instead of reading the other columns.
    if (!calm) {
        const float H = wave(iw, 4);
        tf(k, 2) = sea.R4(k, 8);
        tf(k, 3) = TWO_PI / T;
        // The transfer function is the full range of the signed value per unit of wave height.
        // With BMAXS = 5, BMIN = -7 and H = 2 it is 6. Column 6 then holds -3.5, and the maximum
        // can be recovered as (6 - 3.5) x 2 = 5.
        tf(k, 4) = (c.BMAXS - c.BMIN) / H;
        tf(k, 5) = (c.OMAXS - c.OMIN) / H;
        tf(k, 6) = c.BMIN / H;
        tf(k, 7) = c.OMIN / H;
        tf(k, 8) = static_cast<float>(n);
    }
    const int option = sea.I(k, 13);
    // Options 4 to 6 ask for the minima and the signed table. extreme_summary_tables repeats this
    // test, so the two must change together.
    const bool minima = option >= 4 && option <= 6;
    if (minima) sign_convention_table(k, n, T, calm);

    auto& x = SEA_STATE_EXTREMES.X;
    // The column order is easy to mix up: the phases in 1 to 4 put shear before moment, but the
    // values in 5 to 8 put moment before shear. extreme_summary_tables relies on this order.
    x(k, 1) = c.PBMAX;
    x(k, 2) = c.POMAX;
    x(k, 3) = c.PBMIN;
    x(k, 4) = c.POMIN;
    x(k, 5) = c.OMAX;
    x(k, 6) = c.BMAX;
    x(k, 7) = c.OMIN;
    x(k, 8) = c.BMIN;

    if (option <= 6) extreme_lines("MAXIMUM", c.BMAX, c.PBMAX, c.OMAX, c.POMAX, "  AT PHASE = ", "F6.1");
    if (minima) {
        extreme_lines("MINIMUM", c.BMIN, c.PBMIN, c.OMIN, c.POMIN, "  AT PHASE = ", "F6.1");
        // BMAX is unsigned, so both phases agree when the largest load is the one pointing against
        // the wave, as with steps of 5 and -7. The listed maximum is then not the largest load in
        // the wave direction, which the warning tells the user.
        if (std::fabs(c.PBMAX - c.PBMIN) < 1e-6f) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(/A/A/)",
                       " *** WARNING: MAXIMUM AND MINIMUM BASE SHEAR FORCE ARE FOUND AT THE SAME PHASE ANGLE.",
                       "              PLEASE PLOT BASE SHEAR FORCE AND FIND THE RIGHT MAXIMUM (IN WAVE DIRECTION).*** ");
        }
        if (std::fabs(c.POMAX - c.POMIN) < 1e-6f) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(/A/A/)",
                       " *** WARNING: MAXIMUM AND MINIMUM OVER TURNING MOMENT ARE FOUND AT THE SAME PHASE ANGLE.",
                       "              PLEASE PLOT OVER TURNING MOMENT AND FIND THE RIGHT MAXIMUM (IN WAVE DIRECTION).***");
        }
    }
}

bool analysed_here(int k) { return DEPTH_MEMBERSHIP.MEMBER(k, IDPTH) > 0; }

}  // namespace

namespace suml84 {

// "LX", (W+2)X, "LY", ... "MZ" and the six underlines "     " + (W-1) "-".
std::string component_titles() {
    // Each column is W + 4 characters wide in both lines: for W = 12 a title is 14 blanks plus two
    // letters, and a rule is 5 blanks plus 11 dashes. W must be at least 1 for the dash count.
    const int W = SUML84_COMMON.W;
    const char* names[6] = {"LX", "LY", "LZ", "MX", "MY", "MZ"};
    std::string s;
    for (int j = 0; j < 6; ++j) s += (j > 0 ? std::string(static_cast<std::size_t>(W + 2), ' ') : "") + names[j];
    return s;
}
std::string component_rules() {
    std::string s;
    for (int j = 0; j < 6; ++j) s += "     " + std::string(static_cast<std::size_t>(SUML84_COMMON.W - 1), '-');
    return s;
}

// Runs every sea state through header, set-up, steps and results, and returns 0, or -1 at the
// first limit or allocation failure. LOADFS = 1 selects the deterministic path, where sea states
// outside the current depth are skipped; other values select the time simulation.
int total_load_summary() {
    const int loadfs = RUN_CONTROL.LOADFS;
    const int nsea = NUMBER_OF_SEA_STATES;
    if (nsea > SEA_STATE_EXTREME_ENTRIES) {
        runtime::write_limit_error("SEA_STATE_EXTREMES", SEA_STATE_EXTREME_ENTRIES, nsea);
        return -1;
    }
    if (loadfs == 1 && (IDPTH < 1 || IDPTH > MAX_DEPTHS)) {
        runtime::write_limit_error("DEPTH_MEMBERSHIP", MAX_DEPTHS, IDPTH);
        return -1;
    }
    const bool debug = debug_on();
    if (debug) {
        fio::OpenOptions o;
        o.file = "__seastate_debug.lis";
        // The first call replaces an old debug file and later calls append, so the output of
        // several calls in one run is kept together.
        if (SUML84_COMMON.DEBUG_FILE_STARTED == 1) {
            o.position = "APPEND";
        } else {
            o.status = "REPLACE";
        }
        fio::open_unit(DEBUG_UNIT, o);
        SUML84_COMMON.DEBUG_FILE_STARTED = 1;
    }

    int result = 0;
    // Declared outside the loop because the step totals of successive sea states follow each other
    // in one table. Sea states skipped below do not advance it.
    long e = 0;
    for (int k = 1; k <= nsea; ++k) {
        if (loadfs == 1 && !analysed_here(k)) continue;
        ADVANCE_LISTING_LINES(-9);
        reset_extremes();
        int iw = 0, n = 0;
        float T = 0.0f, beta = 0.0f, t0 = 0.0f, dt = 0.0f;
        if (loadfs == 1) {
            // Checked before any step is run, because deterministic_results writes row k of the
            // transfer function table without a check of its own.
            if (k > TRANSFER_FUNCTION_ENTRIES) {
                runtime::write_limit_error("TRANSFER_FUNCTION_TABLE", TRANSFER_FUNCTION_ENTRIES, k);
                result = -1;
                break;
            }
            ADVANCE_LISTING_LINES(-9);
            deterministic_header(k);
            ADVANCE_LISTING_LINES(7);
            if (!deterministic_set_up(k, iw, T, beta, n)) {
                result = -1;
                break;
            }
        } else {
            ADVANCE_LISTING_LINES(-9);
            time_simulation_header(k);
            ADVANCE_LISTING_LINES(7);
            n = adaptive_on() ? LOAD_TIME_VECTOR_STATE.NSTEP : SEA_STEP_STATE.NSTEP;
            t0 = MEMBER_STATE.T0;
            dt = MEMBER_STATE.DELTAT;
        }
        if (!allocate_step_arrays(n)) {
            result = -1;
            break;
        }
        // This has to follow deterministic_set_up, which supplies iw and has checked it against
        // the wave table.
        if (debug && loadfs == 1) periodicity_header(k, iw);
        bool ok = true;
        if (loadfs == 1) {
            ok = deterministic_steps(k, iw, T, beta, n, e);
            if (ok) deterministic_results(k, iw, T, n);
        } else {
            ok = time_simulation_steps(n, t0, dt);
            if (ok) {
                const Suml84CommonBlock& c = SUML84_COMMON;
                extreme_lines("MAXIMUM", c.FMAX, c.TFMAX, c.MMAX, c.TMMAX, "  AT TIME = ", "F7.1");
            }
        }
        // Released before ok is tested, so the arrays are freed after a failed sea state as well
        // as a good one.
        free_step_arrays();
        if (!ok) {
            result = -1;
            break;
        }
    }
    // Failures inside the loop leave it by break, not return, so that the debug unit is closed
    // here in those cases too.
    if (debug) fio::close_unit(DEBUG_UNIT);
    return result;
}

// Prints the values that deterministic_results stored in SEA_STATE_EXTREMES, so total_load_summary
// must have run first for the current depth.
void extreme_summary_tables() {
    const int W = SUML84_COMMON.W;
    const std::string ef = suml84::efield();
    const std::string row_format = "(6X,I5,8X," + ef + ",4X," + ef + ")";
    const auto& x = SEA_STATE_EXTREMES.X;
    const auto& sea = SEA_STATE_LIST.COL;
    // The blanks make each column W + 4 characters wide, the field plus the 4X of the row format:
    // MAXIMUM has 7 letters and W - 3 blanks, BASE SHEAR has 10 characters and W - 6 blanks.
    auto header = [&](const char* kind) {
        const std::string K(kind);
        fio::write(lu(), "(//A//A/A/A/)", "    SUMMARY OF " + K + " BASE SHEAR AND OVERTURNING MOMENT:",
                   "       SEASTATE     " + K + blanks(W - 3) + K,
                   "       NO.          BASE SHEAR" + blanks(W - 6) + "OVERTURNING MOMENT",
                   "       --------     ----------" + blanks(W - 6) + "------------------");
    };
    ADVANCE_LISTING_LINES(-10);
    header("MAXIMUM");
    ADVANCE_LISTING_LINES(8);
    for (int k = 1; k <= NUMBER_OF_SEA_STATES; ++k) {
        if (!analysed_here(k)) continue;
        fio::write(lu(), row_format, k, x(k, 6), x(k, 5));
        ADVANCE_LISTING_LINES(1);
    }
    ADVANCE_LISTING_LINES(-10);
    auto with_minima = [&](int k) {
        const int option = sea.I(k, 13);
        return analysed_here(k) && option >= 4 && option <= 6;
    };
    // Looks for a first sea state with minima, so that the second heading is not printed above an
    // empty table.
    bool any = false;
    for (int k = 1; k <= NUMBER_OF_SEA_STATES && !any; ++k) any = with_minima(k);
    if (!any) return;
    header("MINIMUM");
    ADVANCE_LISTING_LINES(8);
    for (int k = 1; k <= NUMBER_OF_SEA_STATES; ++k) {
        if (!with_minima(k)) continue;
        fio::write(lu(), row_format, k, x(k, 8), x(k, 7));
        ADVANCE_LISTING_LINES(1);
    }
}

}  // namespace suml84

}  // namespace tuvel
