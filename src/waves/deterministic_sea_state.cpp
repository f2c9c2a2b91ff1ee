/*
 * Prepares the deterministic waves: checks each against the breaking limits, settles its actual
 * and apparent periods, finds how long its crest and trough last, and lists the result. SEAD83
 * passes each wave in use to process_wave and a failed one to report_failure, then goes on, so one
 * run reports every faulty wave. Results are kept in DETERMINISTIC_WAVE_TABLE. process_wave writes
 * the wanted period into column 5 ahead of each WAVE_THEORY_SETUP call, so the order of those
 * calls matters. T2CT2T works through the shared step and member blocks and changes them.
 */
#include "waves/deterministic_sea_state.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/run/run_option_state.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "waves/current_profiles.hpp"
#include "waves/point_kinematics.hpp"
#include "waves/sea_states.hpp"
#include "waves/surface_tables.hpp"
#include "waves/wave_theory_setup.hpp"
#include "runtime/card_values.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }
int level() { return LISTING_CONTROL.PRINT_LEVEL; }
bool debug_layout() { return RUN_OPTION_STATE.DEBUG != 0; }

// A count above 1 prints one blank line before the text, so 2 is the value that matches the
// output.
void line(const std::string& text, int lines = 1) {
    ADVANCE_LISTING_LINES(lines);
    fio::write(lu(), lines > 1 ? "(/A)" : "(A)", text);
}

// Must run before valid_code and theory_name, which search this table. There are six codes but
// five names: code 9 has no name and is listed as calm sea by the fallback of theory_name.
void set_theory_names() {
    const int codes[6] = {1, 5, 6, 7, 8, 9};
    const char* names[5] = {"   AIRY   ", "STOKES 5TH", "STREAM FUN", " CNOIDAL  ", " NEWWAVE  "};
    for (int j = 1; j <= 6; ++j) WAVE_THEORY_NAMES.CODES(j) = codes[j - 1];
    for (int j = 1; j <= 5; ++j) WAVE_THEORY_NAMES.NAMES(j) = names[j - 1];
}

// Listing name of a valid theory code.
FText<10> theory_name(int code) {
    for (int j = 1; j <= 5; ++j)
        if (WAVE_THEORY_NAMES.CODES(j) == code) return WAVE_THEORY_NAMES.NAMES(j);
    return FText<10>(" CALM SEA ");
}

bool valid_code(int code) {
    for (int j = 1; j <= 6; ++j)
        if (WAVE_THEORY_NAMES.CODES(j) == code) return true;
    return false;
}

void table_header() {
    if (debug_layout()) {
        ADVANCE_LISTING_LINES(5);
        fio::write(lu(), "(/A/A/A/)",
                   "                   WAVE         WAVE                                     DEPTH TO      WAVE HEIGHT TO  WAVE        WAVE        HALF WAVE   HALF WAVE",
                   "WAVE WAVE          PERIOD       PERIOD            WAVE        WAVE       WAVE LENGTH   WAVE LENGTH     CREST       TROUGH      DURATION    DURATION",
                   "  NO THEORY        ACTUAL       APPARENT    CPER  HEIGHT      LENGTH     RATIO         RATIO           ELEVATION   ELEVATION   CREST       TROUGH");
    } else {
        ADVANCE_LISTING_LINES(5);
        fio::write(lu(), "(/A/A/A/)",
                   "                 WAVE     WAVE                           DEPTH TO    WAVE HEIGHT TO    WAVE       WAVE      HALF WAVE   HALF WAVE",
                   " WAVE   WAVE     PERIOD   PERIOD    WAVE       WAVE     WAVE LENGTH    WAVE LENGTH    CREST      TROUGH      DURATION    DURATION",
                   "  NO   THEORY    ACTUAL  APPARENT  HEIGHT     LENGTH       RATIO          RATIO      ELEVATION   ELEVATION     CREST       TROUGH");
    }
}

void debug_sea_state_list() {
    const std::string rule(50, '-');
    line(rule);
    line("DEBUG");
    line("   SEA  WAVE");
    // The clamp keeps the loop inside the list even when the counter is negative or beyond its
    // capacity.
    const int nsea = std::clamp(WAVE_LIST_COUNTERS.NSEA, 0, MAX_SEA_STATES);
    for (int j = 1; j <= nsea; ++j) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(2I6)", j, SEA_STATE_LIST.COL.I(j, 1));
    }
    line(rule);
}

// The breaking-limit texts.
const char* const DEEP_WATER_LIMIT = "     WHICH IS  0.142 TIMES WAVE LENGTH (DEEP WATER BREAKING LIMIT, AIRY THEORY)";
const char* const SHALLOW_WATER_LIMIT = "     WHICH IS  0.78  TIMES WATER DEPTH (SHALLOW WATER BREAKING LIMIT)";
const char* const FINITE_DEPTH_LIMIT =
    "     WHICH IS  0.142 TIMES WAVE LENGTH (FINITE WATER DEPTH BREAKING LIMIT, ACTUAL WAVE THEORY)";

void breaking_warning(float H, int i, float limit, const char* which) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A,F12.4,A,I10,A,A,F12.4/A)", "*** WARNING ***: WAVE HEIGHT", H, "(IWAVE= ", i, ")",
               " EXCCEDS HEIGHT OF BREAKING WAVE ", limit, which);
}

// Why a wave failed, with the values its message shows.
struct WaveFailure {
    // 0 means the wave went through. Values -2 to -8 are set in process_wave, which also passes on
    // a negative status of WAVE_THEORY_SETUP unchanged.
    int status = 0;
    float limit = 0.0f;       // -2 to -4: the breaking limit exceeded
    const char* which = "";   // -2 to -4: the limit's "WHICH IS" line
    int code = 0;             // theory code
    int callee_status = 0;    // -7, -8: the status of T2CT2T or INLCUR
    double length = 0.0;      // -6: the wave length where the search started
};

void report_failure(int i, const WaveFailure& f) {
    const auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    ADVANCE_LISTING_LINES(8);
    fio::write(lu(), "(/A/A,I5//A,I10/A,F10.4/A,F10.4/A,I7)", " *** WARNING FROM SEAD83", "     ERROR FLAG = ",
               f.status, "        WAVE INDEX  : IWAVE = ", i, "        WAVE PERIOD : T     = ", wave(i, 5),
               "        WAVE HEIGTH : H     = ", wave(i, 4), "        THEORY FLAG : ITHEO= ", f.code);
    // The table number is kept as a real in the wave table and must be rounded before use as an
    // index.
    const int table = card_int_round(wave(i, 2));
    switch (f.status) {
    case -2:
    case -3:
    case -4:
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A,F12.4,A,I10,A,A,F12.4/A)", "     WAVE HEIGTH ", wave(i, 4), "(IWAVE= ", i, ")",
                   " EXCCEDS HEIGHT OF BREAKING WAVE ", f.limit, f.which);
        break;
    case -5:
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,I7)", "     UNKNOWN THEORY FLAG, ITHEO=", f.code);
        break;
    case -6:
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,A,I10,A,F12.4)", "     NOT ABLE TO CALCULATE APPARENT WAVE PERIOD USING",
                   " CURRENT TABLE WITH INDEX", table, ", AND WAVELENGTH ", static_cast<float>(f.length));
        break;
    case -7:
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I3)", "     NOT ABLE TO CALCULATE HALF WAVE PERIOD ",
                   "     ERROR RETURN FROM SUBROUTINE T2CT2T, IER =", f.callee_status);
        break;
    case -8:
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A,I3/A,I10)", "     ERROR RETURN FROM SUBROUTINE INLCUR, IER =", f.callee_status,
                   "     ERROR IN SPECIFICATION OF CURRENT NO ", table);
        break;
    default:
        break;
    }
    line("     CHECK YOUR INPUT PARAMETERS ");
    // The message interrupts the listing, so the headings are repeated for the waves that follow.
    table_header();
}

// The wave's line of the characteristics table.
void wave_line(int i, int code, bool current, float d) {
    const auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    const FText<10> name = theory_name(code);
    const float H = wave(i, 4), L = wave(i, 13);
    const float d_L = d / L, H_L = H / L;
    // Both levels are measured from the sea bed: with d = 50, a crest of 6 above and a trough of 4
    // below still water are listed as 56 and 46.
    const float crest = wave(i, 12) + d, trough = d - wave(i, 11);
    const float tc = DETERMINISTIC_WAVE_TABLE.CREST_HALF_CYCLE(i), tt = DETERMINISTIC_WAVE_TABLE.TROUGH_HALF_CYCLE(i);
    const float T6 = wave(i, 6), T7 = wave(i, 7);
    ADVANCE_LISTING_LINES(1);
    if (!debug_layout()) {
        // Without a current the apparent period is left blank. Both formats must keep the same
        // width up to the wave height: 8 + 8 + 1 = 8 + 9 characters.
        if (current)
            fio::write(lu(), "(1X,I3,1X,A10,2F8.2,1X,3F12.4,F14.4,4F12.4)", i, name, T6, T7, H, L, d_L, H_L, crest,
                       trough, tc, tt);
        else
            fio::write(lu(), "(1X,I3,1X,A10,F8.2,9X,3F12.4,F14.4,4F12.4)", i, name, T6, H, L, d_L, H_L, crest, trough,
                       tc, tt);
        return;
    }
    // The blank field of 22 stands for the apparent period, its marks and the three-letter marker,
    // so the later columns line up with those of waves in a current.
    if (!current) {
        fio::write(lu(), "(1X,I3,1X,A10,F12.6,22X,3F12.6,2X,F12.6,3X,4F12.6)", i, name, T6, H, L, d_L, H_L, crest,
                   trough, tc, tt);
        return;
    }
    // The sign "<" follows the period that was given as input; the other one was calculated.
    const bool apparent_given = DETERMINISTIC_WAVE_TABLE.PERIOD_FLAG(i) != 0;
    const char* marker = DETERMINISTIC_WAVE_TABLE.ACTUAL_PERIOD_MARKER(i) > 0.0f ? "ACT" : "APP";
    fio::write(lu(), "(1X,I3,1X,A10,F12.6,A1,F12.6,A1,A6,2X,3F12.6,2X,F12.6,3X,4F12.6)", i, name, T6,
               apparent_given ? " " : "<", T7, apparent_given ? "<" : " ", marker, H, L, d_L, H_L, crest, trough, tc,
               tt);
}

// One distinct wave; a negative status in the result ends it. breaking is set when a breaking
// warning was written for the wave.
WaveFailure process_wave(int i, float d, bool& breaking) {
    auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    WaveFailure f;
    const int c = card_int_round(wave(i, 1));
    f.code = c;
    if (!valid_code(c)) {
        f.status = -5;
        return f;
    }
    // Calm sea needs no period or theory set-up. Zero crest and trough keep it from adding to the
    // highest crest that SEAD83 looks for.
    if (c == 9) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(1X,I3,1X,A10)", i, FText<10>(" CALM SEA "));
        wave(i, 12) = 0.0f;
        wave(i, 11) = 0.0f;
        return f;
    }

    const float g = PHYSICAL_CONSTANTS.G4;
    const bool relaxed = RUN_CONTROL.OPTI(10) != 0;
    const float T = wave(i, 5), H = wave(i, 4);
    // This is 0.142 times the deep-water length g T^2 / (2 pi). With g = 9.81 and T = 10 the
    // length is 156.1 and the limit 22.2; a depth of 20 gives a shallow-water limit of 15.6.
    const float Hd = 0.142f * g * T * T / 6.2831855f;
    const float Hs = 0.78f * d;
    // A table number alone is not enough: a negative column 3 leaves the current out.
    const bool current = wave(i, 2) >= 1.0f && wave(i, 3) >= 0.0f;
    DETERMINISTIC_WAVE_TABLE.CURRENT_APPLIED(i) = current ? -1 : 0;
    // When the limits are enforced, the first one exceeded ends the wave. When they are relaxed, a
    // wave above both gets two warnings but is counted once as breaking.
    if (H > Hd) {
        if (!relaxed) return WaveFailure{-2, Hd, DEEP_WATER_LIMIT, c};
        breaking_warning(H, i, Hd, DEEP_WATER_LIMIT);
        if (H > Hs) breaking_warning(H, i, Hs, SHALLOW_WATER_LIMIT);
        breaking = true;
    } else if (H > Hs) {
        if (!relaxed) return WaveFailure{-3, Hs, SHALLOW_WATER_LIMIT, c};
        breaking_warning(H, i, Hs, SHALLOW_WATER_LIMIT);
        breaking = true;
    }

    int st = 0;
    if (current) {
        const int table = card_int_round(wave(i, 2));
        if (DETERMINISTIC_WAVE_TABLE.PERIOD_FLAG(i) != 0) {
            // Apparent period given: the actual period follows from the mean current.
            wave(i, 5) = wave(i, 7);
            // The set-up comes first because MEAN_CURRENT_QP needs the wave length in column 13
            // for the apparent period.
            WAVE_THEORY_SETUP(i, st);
            if (st < 0) return WaveFailure{st, 0.0f, "", c};
            float T6 = 0.0f, U = 0.0f;
            MEAN_CURRENT_QP(wave(i, 7), table, wave(i, 10), wave(i, 13), d, T6, U, st);
            if (st < 0) {
                f.status = -8;
                f.callee_status = st;
                return f;
            }
            wave(i, 6) = T6;
        } else {
            // Actual period given: the apparent period from the Doppler relation.
            ClippedCurrentProfile profile{};
            int N = 0;
            // The solver only reads a finished profile, so the table is clipped here and its
            // errors are reported separately from those of the search.
            INLCUR(table, wave(i, 10), d, N, profile, st);
            if (st < 0) {
                f.status = -8;
                f.callee_status = st;
                return f;
            }
            const double gd = PHYSICAL_CONSTANTS.G;
            const double T6 = wave(i, 6);
            // The deep-water length is the starting point of the search: T6 = 10 with g = 9.81
            // gives 156.1, hence a first bracket from 78 to 312.
            const double L0 = gd * T6 * T6 / (2.0 * std::numbers::pi);
            double L = 0.0, T_app = 0.0, U = 0.0;
            SOLVE_APPARENT_PERIOD(L0, d, gd, T6, N, profile, L, T_app, U, st);
            if (st != 0) {
                f.status = -6;
                f.length = L0;
                return f;
            }
            wave(i, 7) = static_cast<float>(T_app);
        }
    }

    // The half cycles are times seen at a fixed point, so the wave is first set up with its actual
    // period for T2CT2T. Without a current, columns 6 and 7 are used as they stood on entry.
    wave(i, 5) = wave(i, 6);
    WAVE_THEORY_SETUP(i, st);
    if (st < 0) return WaveFailure{st, 0.0f, "", c};
    float crest = 0.0f, trough = 0.0f;
    T2CT2T(i, wave(i, 6), c, d, H, crest, trough, st);
    if (st < 0) {
        f.status = -7;
        f.callee_status = st;
        return f;
    }
    // The table shows them, and the wake model of the API coefficients takes its half-cycle from them.
    DETERMINISTIC_WAVE_TABLE.CREST_HALF_CYCLE(i) = crest;
    DETERMINISTIC_WAVE_TABLE.TROUGH_HALF_CYCLE(i) = trough;
    // The wave is set up again with the apparent period, and this is the state left behind for the
    // wave. The length is read only after this call, so the listed ratios and the last limit
    // belong to the apparent period.
    wave(i, 5) = wave(i, 7);
    WAVE_THEORY_SETUP(i, st);
    if (st < 0) return WaveFailure{st, 0.0f, "", c};

    const float L = wave(i, 13);
    // A positive marker selects the actual period for column 8. For theories 1, 5, 6 and 7 column
    // 9 then becomes the length over that period, so L = 150 and 10 s give 15; for theory 8 column
    // 9 is left alone.
    if (DETERMINISTIC_WAVE_TABLE.ACTUAL_PERIOD_MARKER(i) > 0.0f) {
        wave(i, 8) = wave(i, 6);
        if (c == 1 || c == 5 || c == 6 || c == 7) wave(i, 9) = L / wave(i, 6);
    } else {
        wave(i, 8) = wave(i, 7);
    }
    // This limit needs the length from the set-up, so it cannot be tested with the first two. A
    // length of 150 allows a height of 21.3. A wave rejected here gets no line in the table.
    const float finite_limit = 0.142f * L;
    if (H > finite_limit) {
        if (!relaxed) return WaveFailure{-4, finite_limit, FINITE_DEPTH_LIMIT, c};
        breaking_warning(H, i, finite_limit, FINITE_DEPTH_LIMIT);
        breaking = true;
    }
    wave_line(i, c, current, d);
    return f;
}

}  // namespace

// Finds the time t0 at which the surface at the origin first falls to still water after the crest
// at time 0. The wave is taken as symmetric about its crest, so the crest lasts 2 t0 and the
// trough the rest of T. On failure crest and trough are not written: status is -1 for an unusable
// period or elevation, -2 when no crossing turns up in the search, -3 when the iteration does not
// settle.
void T2CT2T(const int& iwave, const float& T, const int& itheo, const float& d, const float& H, float& crest,
            float& trough, int& status) {
    constexpr int MAX_STEPS = 50;
    constexpr int MAX_RESTARTS = 50;
    // The search runs without the large-cylinder diffraction; the flag is restored on every return.
    struct TankOff {
        // Saving in the constructor and restoring in the destructor covers all the return paths
        // below without repeating the code.
        int saved = TANK_PARAMETERS.ACTIVE;
        TankOff() { TANK_PARAMETERS.ACTIVE = 0; }
        ~TankOff() { TANK_PARAMETERS.ACTIVE = saved; }
    } tank_off;

    // The surface query is given only a point, so the wave, its height and period, the heading and
    // the time go through shared blocks. Unlike the tank flag, these values are not restored on
    // return.
    SEA_STEP_STATE.IW = iwave;
    SEA_STEP_STATE.IWTHE = itheo;
    MEMBER_STATE.H = H;
    MEMBER_STATE.T = T;
    MEMBER_STATE.COSB = 1.0f;
    MEMBER_STATE.SINB = 0.0f;
    // The negated comparison also rejects a period that is not a number.
    if (!(T > 0.0f) || !std::isfinite(T)) {
        status = -1;
        return;
    }
    // Elevation above still water at the origin at time t; false when the query fails or the
    // elevation is not a number.
    auto elevation = [&](float t, float& eta) {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        MEMBER_STATE.TIME = t;
        float zw = d;
        int st = 0;
        WSUR84(origin, zw, st);
        eta = zw - d;
        return st >= 0 && std::isfinite(eta);
    };

    // The first trial step is a quarter of the period, where a sinusoidal wave crosses still
    // water. Each restart divides the period by one more.
    int n = 4;
    for (int restart = 0; restart <= MAX_RESTARTS; ++restart, ++n) {
        float eta0 = 0.0f;
        if (!elevation(0.0f, eta0)) {
            status = -1;
            return;
        }
        // The tolerance follows the crest height: an elevation of 5 at time 0 accepts a crossing
        // within 0.005.
        const float tol = eta0 / 1000.0f;
        float dt = T / static_cast<float>(n);
        float tp = 0.0f, ep = eta0;
        float tr = 0.0f, er = 0.0f;
        float t0 = -1.0f;
        // Forward search for the first elevation at or below 0.
        for (;;) {
            const float t = tp + dt;
            // The crossing must come within half a period. The second test ends the search when
            // the halved step has become too small to change t in single precision.
            if (t > T / 2.0f || !(t > tp)) {
                status = -2;
                return;
            }
            float eta = 0.0f;
            if (!elevation(t, eta)) {
                status = -1;
                return;
            }
            if (std::fabs(eta) <= tol) {
                t0 = t;
                break;
            }
            // Still above still water: the point becomes the new lower end and the step is halved.
            // With T = 8 the first pass tries 2, 3, 3.5 and so on, and never goes beyond the half
            // period of 4.
            if (eta > 0.0f) {
                tp = t;
                ep = eta;
                dt /= 2.0f;
                continue;
            }
            tr = t;
            er = eta;
            break;
        }
        // Regula falsi between (tp, ep > 0) and (tr, er <= 0).
        int steps = 0;
        while (t0 < 0.0f && ep - er >= tol) {
            // The straight line between the two ends is cut at zero: with elevation 1 at t = 2 and
            // -3 at t = 3, the next time is (1 * 3 + 2 * 3) / 4 = 2.25.
            const float t = (ep * tr - tp * er) / (ep - er);
            float eta = 0.0f;
            if (!elevation(t, eta)) {
                status = -1;
                return;
            }
            if (++steps > MAX_STEPS) {
                status = -3;
                return;
            }
            if (std::fabs(eta) <= tol) {
                t0 = t;
            } else if (eta > 0.0f) {
                tp = t;
                ep = eta;
            } else {
                tr = t;
                er = eta;
            }
        }
        // The starting value of -1 marks a crossing not yet found. With T = 10 and t0 = 2.2 the
        // crest lasts 4.4 and the trough 5.6.
        if (t0 >= 0.0f) {
            crest = 2.0f * t0;
            trough = T - 2.0f * t0;
            status = 0;
            return;
        }
    }
    status = -3;
}

void SEAD83(int& status) {
    status = 0;
    set_theory_names();
    auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    const float d = WATER_DEPTH_STATE.DEPTH;
    // With too many waves the first MAX_DISTINCT_WAVES are still processed, and the excess is
    // counted as one error below.
    const int nwaves = std::clamp(WAVE_LIST_COUNTERS.NWAVES, 0, MAX_DISTINCT_WAVES);
    if (WAVE_LIST_COUNTERS.NWAVES > MAX_DISTINCT_WAVES)
        runtime::write_limit_error("DETERMINISTIC_WAVE_TABLE", MAX_DISTINCT_WAVES, WAVE_LIST_COUNTERS.NWAVES);

    if (level() >= 3) line(" ENTERING SUBROUTINE SEAD83", 2);
    if (level() >= 4) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(A/A,F11.4,A,I5/A)", "    WITH COMMON INPUT PARAMETERS:", "    DEPTH=", d, " NWAVE=", nwaves,
                   "    WAVE:");
        for (int i = 1; i <= nwaves; ++i) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(3X,3F11.4)", wave(i, 1), wave(i, 4), wave(i, 5));
        }
    }
    line(" D E T E R M I N I S T I C   W A V E   C H A R A C T E R I S T I C S :", 2);
    if (debug_layout()) debug_sea_state_list();
    table_header();

    int errors = WAVE_LIST_COUNTERS.NWAVES > MAX_DISTINCT_WAVES ? 1 : 0;
    int breaking_waves = 0;
    for (int i = 1; i <= nwaves; ++i) {
        // With the identifier flag at 1, a wave not used at the present depth is skipped: it gets
        // no set-up, no line and no error.
        if (DPTH.IDENTIFIER_FLAG == 1 && !WAVE_USED_AT_DEPTH(i)) continue;
        bool breaking = false;
        const WaveFailure f = process_wave(i, d, breaking);
        if (breaking) ++breaking_waves;
        if (f.status < 0) {
            report_failure(i, f);
            ++errors;
        }
    }

    int st = 0;
    // The surface tables are built after the loop, when the waves have been set up, and also when
    // some of them failed. A failure here adds one to the error count.
    BUILD_WAVE_SURFACE_TABLES(st);
    if (st < 0) ++errors;

    float highest = 0.0f;
    // The maximum starts at zero and runs over all waves in the list, including those skipped or
    // failed, with whatever column 12 holds for them.
    for (int i = 1; i <= nwaves; ++i) highest = std::max(highest, wave(i, 12));
    WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE = highest;

    if (level() >= 3) line(" LEAVING SUBROUTINE SEAD83");
    if (breaking_waves > 0) {
        ADVANCE_LISTING_LINES(4);
        fio::write(lu(), "(/A,A,A,I10/A/A)", "*** WARNING ***:", " NUMBER OF WAVES WHERE HEIGHT OF BREAKING WAVE ",
                   " IS EXCEEDED = ", breaking_waves, " RESULTS FOR THESE WAVES SHOULD BE INTERPRETED WITH CARE.",
                   " PROGRAM MAY FAIL WHEN PARAMETERS ARE OUTSIDE LEGAL RANGE.");
    }
    // Breaking warnings alone leave the status at 0; an error makes it -1 only after all waves
    // have been handled.
    if (errors > 0) {
        status = -1;
        ADVANCE_LISTING_LINES(4);
        fio::write(lu(), "(/A/A,I5/A,I10)", " *** ERROR RETURN FROM SEAD83", "     ERROR FLAG = ", status,
                   "     NUMBER OF WAVES WITH ERROR = ", errors);
        // The hint is given only while the limits are enforced, as relaxing them again would
        // change nothing.
        if (RUN_CONTROL.OPTI(10) == 0) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(A,A/A,A/A,A)", "     YOU MAY CONSIDER TO USE THE OPTI CARD PARAMETER  ",
                       "OPT10 TO RELAX THE BREAKING WAVE HEIGHT LIMITATION. ",
                       "     NOTE THAT RESULTS FOR THESE WAVES SHOULD BE ", "INTERPRETED WITH CARE. ",
                       "     PROGRAM MAY FAIL WHEN PARAMETERS ARE ", "OUTSIDE LEGAL RANGE. ");
        }
    }
}

}  // namespace tuvel
