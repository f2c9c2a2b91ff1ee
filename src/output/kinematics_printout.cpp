// Kinematics printout of deterministic seas: surface, wave, current and wind kinematics at the
// KPRT points for every step of every sea state of the current water depth, listed and written to
// the KPRT CSV files.
#include "output/kinematics_printout.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "state/run/loads_file_table.hpp"
#include "state/deck/kprt_print_options.hpp"
#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/deck/kinematics_print_cards.hpp"
#include "timesim/irregular_kinematics_fft.hpp"
#include "state/sea/seain_fft_state.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/run/load_time_vector.hpp"
#include "state/run/impact_switches.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/member_state.hpp"
#include "output/admin_cards.hpp"
#include "output/load_writers.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/files.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "waves/current_wind.hpp"
#include "waves/point_kinematics.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

// Both kinematics routines make their kinematics queries through this table. Its two allocation
// flags lead straight into the allocation error paths without memory running out.
KprtCallees KPRT_CALLEES;
// Lives on between water depths: it remembers that the points file is written, how far the
// sea-state file has come (0 not opened, 1 open, 2 closed) and the last number given to an
// irregular sea state.
KprtRunState KPRT_RUN_STATE;

namespace {

// This unit stays connected from one water depth to the next while the other two are opened and
// closed in between, so the three numbers must differ.
constexpr int UNIT_SEASTATES = 664;
constexpr int UNIT_POINTS = 665;
constexpr int UNIT_SERIES = 666;

int lu() { return LISTING_CONTROL.LU; }

// One point-and-step record; logical words are 1 / 0.
struct KprtRecord {
    int IKPRT = 0, ISTEP = 0, ISEA = 0, OVER_ETA = 0;
    float ETA = 0.0f;
    std::array<float, 6> WAVE{};
    // Wet points set WAVE_VALID; dry points set WAVE_AT_SURFACE when surface values are wanted.
    // With both at 0 the CSV row treats the wave values as missing, even though numbers may be
    // stored. The current flags work the same way.
    int ONE = 1, WAVE_VALID = 0, WAVE_AT_SURFACE = 0;
    std::array<float, 3> CURRENT{};
    int HAS_CURRENT = 0, CURRENT_VALID = 0, CURRENT_AT_SURFACE = 0;
    std::array<float, 2> WIND{};
    int HAS_WIND = 0, WIND_VALID = 0, ZERO = 0;
};

// Pads on the left, or keeps the first width characters of a longer text: "X" at width 4 becomes
// three blanks and X.
std::string right(std::string_view text, std::size_t width) {
    std::string s(text);
    return s.size() >= width ? s.substr(0, width) : std::string(width - s.size(), ' ') + s;
}

// Opens a CSV file on the unit from its start; false (and the error line) on failure.
bool open_csv(int unit, const std::string& name) {
    int iostat = 0;
    KPRT_CALLEES.OPEN(unit, name, iostat);
    if (iostat == 0) return true;
    fio::write(lu(), "(/A,A)", " *** ERROR WRITING KPRT FILE : ", name);
    return false;
}

// Closes a CSV file; false (with the error line) when the close reports lines that could not be
// written.
bool close_csv(int unit, const std::string& name) {
    int ios = 0;
    CLOSE_UNIT(unit, ios);
    if (ios == 0) return true;
    fio::write(lu(), "(/A,A)", " *** ERROR WRITING KPRT FILE : ", name);
    return false;
}

bool write_line(int unit, const std::string& name, const std::string& line) {
    if (fio::write(unit, "(A)", line) == 0) return true;
    fio::write(lu(), "(/A,A)", " *** ERROR WRITING KPRT FILE : ", name);
    return false;
}

// The widths 8 and 13 match the I8, E13.6 and I13 fields of the data lines in the points and
// sea-state files. The per-sea-state files use wider columns and take their header from
// KPRT_HEADER_LINE.
bool head_line(int unit, const std::string& name, std::initializer_list<std::string_view> texts) {
    std::string line;
    int k = 0;
    for (std::string_view t : texts) line += (k++ == 0 ? right(t, 8) : ";" + right(t, 13));
    return write_line(unit, name, line);
}

// Writes "KPRT_POINTS.csv" once per run and opens and heads "KPRT_SEASTATES.csv" once per run.
bool run_files() {
    KprtRunState& run = KPRT_RUN_STATE;
    if (!run.POINTS_WRITTEN) {
        const std::string name = "KPRT_POINTS.csv";
        if (!open_csv(UNIT_POINTS, name) || !head_line(UNIT_POINTS, name, {"IKPRT", "X", "Y", "Z"})) return false;
        const auto& kp = KINEMATICS_PRINT_CARDS;
        for (int p = 1; p <= kp.NKPRT; ++p)
            if (fio::write(UNIT_POINTS, "(I8,3(';',E13.6))", p, kp.KPRT(p, 1), kp.KPRT(p, 2), kp.KPRT(p, 3)) != 0) {
                fio::write(lu(), "(/A,A)", " *** ERROR WRITING KPRT FILE : ", name);
                return false;
            }
        // Set before the close, so a close that fails is reported once and the file is not written
        // again at the next depth.
        run.POINTS_WRITTEN = 1;
        if (!close_csv(UNIT_POINTS, name)) return false;
    }
    // State 2 must not open the file again: the open replaces an existing file, which would wipe
    // the lines already written.
    if (run.SEASTATES_OPEN == 0) {
        const std::string name = "KPRT_SEASTATES.csv";
        if (!open_csv(UNIT_SEASTATES, name) ||
            !head_line(UNIT_SEASTATES, name, {"IDSEAS", "NSTEP", "IDPTH", "ISEA"}))
            return false;
        // Reached only after the header is written. If the open or the header fails, the state
        // stays 0 and the next call tries again.
        run.SEASTATES_OPEN = 1;
    }
    return true;
}

bool sea_state_line(int idseas, int nstep, int isea) {
    if (fio::write(UNIT_SEASTATES, "(I8,3(';',I13))", idseas, nstep, IDPTH, isea) == 0) return true;
    fio::write(lu(), "(/A,A)", " *** ERROR WRITING KPRT FILE : ", "KPRT_SEASTATES.csv");
    return false;
}

// The optional column groups of the per-sea-state files.
struct Columns {
    // The same selection drives the header texts and the values of a row, so both must be built
    // from equal flags or the columns shift.
    bool wave, current, wind;
};

// Writes the per-sea-state file of sea state N (or, with SPLIT, one file per step or point) from
// the point-and-step records; third(k) is the value of the third column of step k. false (with
// the error line) when a file cannot be opened or written.
bool write_series_files(int N, const std::vector<KprtRecord>& data, int nkprt, int nstep,
                        const std::vector<std::string>& head, const Columns& columns,
                        const std::function<float(int)>& third) {
    const KprtPrintOptionsBlock& opt = KPRT_PRINT_OPTIONS;
    const std::string header = KPRT_HEADER_LINE(head);
    const std::string base = "KPRT_IDSEAS" + std::to_string(N);
    const bool split = opt.SPLIT != 0;
    // ORDER 1 puts points outside and steps inside; other values swap them. A split file covers
    // one outer index: with 3 points, 10 steps and ORDER 1 there are three files of ten rows, the
    // second for sea state 4 being KPRT_IDSEAS4_IKPRT2.csv.
    const int outer_n = opt.ORDER == 1 ? nkprt : nstep;
    const int inner_n = opt.ORDER == 1 ? nstep : nkprt;
    const std::string word = opt.ORDER == 1 ? "_IKPRT" : "_ISTEP";
    std::string name = base + ".csv";
    const auto start_file = [&](const std::string& file) {
        // The name is kept in the enclosing variable so that later error lines and closes refer to
        // the file now on the unit.
        name = file;
        return open_csv(UNIT_SERIES, name) && write_line(UNIT_SERIES, name, header);
    };
    // Without splitting, one file is opened before the loops and closed after them.
    if (!split && !start_file(name)) return false;
    const int ncol = static_cast<int>(head.size());
    // Formats by column: I8 for point and step, I14 for OVER_ETA, 1PE14.6 for the rest. These
    // widths agree with KPRT_HEADER_LINE. At least four heads are needed here, and column_heads
    // supplies five or more.
    std::vector<FText<20>> desc(head.size(), FText<20>("1PE14.6"));
    desc[0] = FText<20>("I8");
    desc[1] = FText<20>("I8");
    desc[3] = FText<20>("I14");
    std::vector<float> v;
    std::vector<int> present;
    for (int o = 1; o <= outer_n; ++o) {
        if (split && !start_file(base + word + std::to_string(o) + ".csv")) return false;
        for (int i = 1; i <= inner_n; ++i) {
            // Whatever the loop order, the step and point are recovered first, because the records
            // are stored step by step. With 3 points, step 2 and point 3 lead to index 5.
            const int k = opt.ORDER == 1 ? i : o;
            const int p = opt.ORDER == 1 ? o : i;
            const KprtRecord& r = data[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(nkprt) +
                                       static_cast<std::size_t>(p - 1)];
            v = {static_cast<float>(p), static_cast<float>(k), third(k), static_cast<float>(r.OVER_ETA), r.ETA};
            // The five leading columns hold a value in any row; only wave, current and wind can be
            // missing.
            present.assign(5, 1);
            const int wave_present = r.WAVE_VALID == 1 || r.WAVE_AT_SURFACE == 1 ? 1 : 0;
            const int current_present = r.CURRENT_VALID == 1 || r.CURRENT_AT_SURFACE == 1 ? 1 : 0;
            const int wind_present = r.WIND_VALID == 1 || r.ZERO == 1 ? 1 : 0;
            // The groups are appended in the order wave, current, wind, which must stay the order
            // used in column_heads.
            if (columns.wave)
                for (float x : r.WAVE) v.push_back(x), present.push_back(wave_present);
            if (columns.current)
                for (float x : r.CURRENT) v.push_back(x), present.push_back(current_present);
            if (columns.wind)
                for (float x : r.WIND) v.push_back(x), present.push_back(wind_present);
            int ws = 0;
            // Values whose present entry is 0 are passed on together with the user's REPLACEMENT
            // setting for missing data.
            CSV_ROW_WRITER(ncol, v, desc, present, opt.REPLACEMENT, UNIT_SERIES, ";", ws);
            if (ws != 0) {
                fio::write(lu(), "(/A,A)", " *** ERROR WRITING KPRT FILE : ", name);
                return false;
            }
        }
        // Split files share one unit, so a file must be closed before the next step or point opens
        // its own.
        if (split && !close_csv(UNIT_SERIES, name)) return false;
    }
    return split || close_csv(UNIT_SERIES, name);
}

// Column header texts of a per-sea-state file.
std::vector<std::string> column_heads(bool phases, const Columns& columns) {
    std::vector<std::string> head = {"IKPRT", "ISTEP", phases ? "PHASE" : "TIME", "OVER_ETA", "ETA"};
    if (columns.wave) head.insert(head.end(), {"VX", "VY", "VZ", "AX", "AY", "AZ"});
    if (columns.current) head.insert(head.end(), {"CVX", "CVY", "CVZ"});
    if (columns.wind) head.insert(head.end(), {"WINVX", "WINVY"});
    return head;
}

// The point count, the depth index and (with sea_states) the sea-state count against their tables;
// false with the bounds line of the first that does not fit.
bool counts_within_tables(int nkprt, bool sea_states) {
    // These limits are tested before any table is indexed. The caller with a single irregular sea
    // passes sea_states false and skips the sea-state bound.
    if (nkprt < 0 || nkprt > MAX_KPRT_POINTS) {
        runtime::write_limit_error("KPRT_POINT_TABLE", MAX_KPRT_POINTS, nkprt);
        return false;
    }
    if (sea_states && (NUMBER_OF_SEA_STATES < 0 || NUMBER_OF_SEA_STATES > MAX_DETERMINISTIC_SEA_STATES)) {
        runtime::write_limit_error("NUMBER_OF_SEA_STATES", MAX_DETERMINISTIC_SEA_STATES, NUMBER_OF_SEA_STATES);
        return false;
    }
    if (IDPTH < 1 || IDPTH > MAX_DEPTHS) {
        runtime::write_limit_error("DPTH", MAX_DEPTHS, IDPTH);
        return false;
    }
    return true;
}

// Closes a per-sea-state file left open and, after the last water depth, the sea-state file;
// false when that close reports lines that could not be written.
bool close_files() {
    int ios = 0;
    // A series file that was completed has already been closed with its status checked. This close
    // is for one left open by an early return, whose error is already known, so ios is not
    // examined.
    CLOSE_UNIT(UNIT_SERIES, ios);
    // Before the last depth the sea-state file stays open to take further lines. Moving the state
    // to 2 before closing means the close is tried only once.
    if (IDPTH == CARD_COUNTS.DPTH && KPRT_RUN_STATE.SEASTATES_OPEN == 1) {
        KPRT_RUN_STATE.SEASTATES_OPEN = 2;
        return close_csv(UNIT_SEASTATES, "KPRT_SEASTATES.csv");
    }
    return true;
}

}  // namespace

void KPRT_OPEN_CSV(int unit, const std::string& name, int& iostat) {
    fio::OpenOptions o;
    o.file = name;
    // An earlier file of the same name is overwritten, so a repeated run does not stop on its old
    // output.
    o.status = "REPLACE";
    o.form = "FORMATTED";
    iostat = fio::open_unit(unit, o);
}

std::string KPRT_HEADER_LINE(const std::vector<std::string>& texts) {
    std::string line;
    for (std::size_t k = 0; k < texts.size(); ++k)
        line += k == 0 ? right(texts[k], 8) : k == 1 ? ";" + right(texts[k], 8) : ";" + right(texts[k], 14);
    // The line is brought to 300 characters with blanks. The widest header, with 16 columns, takes
    // 8 + 9 + 14 * 15 = 227, so nothing is cut off.
    line.resize(300, ' ');
    return line;
}

// Handles deterministic seas, LOADFS 1. For an active sea state it sets the wave fields, derives
// the time axis, fills one record per step and point while listing, then writes the CSV files from
// the records. status stays untouched on success; it becomes -1 for bounds or allocation, -30 for
// file trouble, or the negative code of a failing kinematics routine.
void KPRI84(int& status) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE KPRI84");
    }
    if (level >= 6) fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");

    const KprtPrintOptionsBlock& opt = KPRT_PRINT_OPTIONS;
    const auto& kp = KINEMATICS_PRINT_CARDS;
    const int nkprt = kp.NKPRT;
    const bool listing = opt.LISTING != 0;
    const bool csv = opt.CSV != 0;
    int rc = 0;

    // The work sits in a lambda so that a return on error still passes through the file closing
    // and the error report below.
    auto run = [&]() {
        if (!counts_within_tables(nkprt, true)) {
            rc = -1;
            return;
        }
        auto& ms = MEMBER_STATE;
        // The print points are not tied to a member, so a rotation left by earlier member work is
        // replaced with the identity matrix.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) ms.ROTM(i, j) = i == j ? 1.0f : 0.0f;

        if (listing) {
            ADVANCE_LISTING_LINES(100);
            ADVANCE_LISTING_LINES(8);
            fio::write(lu(), "(//A//A/A/A/A/A//)", " W A V E  /  W I N D    K I N E M A T I C S",
                       "    PLUS CURRENT VELCITY AND TOTAL (WAVE+CURRENT) VEOCITY", "",
                       "    FOR DRY POINTS, WAVE KINEMATICS AT WATER SURFACE ARE PRINTED", "",
                       "    FOR DRY POINTS OVER SWL,WIND KINEMATICS ARE PRINTED");
        }
        const auto& sea = SEA_STATE_LIST.COL;
        // A running number of at least 1 marks a sea state as active at this depth. The same
        // number is its IDSEAS in the CSV files.
        auto active = [&](int isea) { return LOAD_CASE_LAYOUT.RUNNING(IDPTH, isea) >= 1; };
        if (csv) {
            if (!run_files()) {
                rc = -30;
                return;
            }
            // The sea-state lines are written for the active sea states in a pass of their own,
            // before any kinematics are computed.
            for (int isea = 1; isea <= NUMBER_OF_SEA_STATES; ++isea)
                if (active(isea) && KPRT_RUN_STATE.SEASTATES_OPEN == 1 && !sea_state_line(LOAD_CASE_LAYOUT.RUNNING(IDPTH, isea), sea.I(isea, 7), isea)) {
                    rc = -30;
                    return;
                }
        }

        const float depth = WATER_DEPTH_STATE.DEPTH;
        // Valid wave indices start at 1, so 0 makes the first active sea state load its wave data.
        int previous_iw = 0;
        int iwthe = 0;
        float L = 0.0f;
        for (int isea = 1; isea <= NUMBER_OF_SEA_STATES; ++isea) {
            if (!active(isea)) continue;
            SEA_STEP_STATE.ISEA = isea;
            // Wave set-up of the sea state, as the deterministic member driver does it.
            const int iw = sea.I(isea, 1);
            // The index is tested before it is used on the wave table, where a value out of range
            // would read foreign memory.
            if (iw < 1 || iw > MAX_DISTINCT_WAVES) {
                runtime::write_limit_error("DETERMINISTIC_WAVE_TABLE", MAX_DISTINCT_WAVES, iw);
                rc = -1;
                return;
            }
            const auto& wt = DETERMINISTIC_WAVE_TABLE.WAVE;
            // Neighbouring sea states that share a wave keep the height, period, length and theory
            // already loaded.
            if (iw != previous_iw) {
                iwthe = static_cast<int>(std::lround(wt(iw, 1)));
                ms.H = wt(iw, 4);
                ms.T = wt(iw, 5);
                L = wt(iw, 13);
            }
            previous_iw = iw;
            SEA_STEP_STATE.IW = iw;
            SEA_STEP_STATE.IWTHE = iwthe;
            // Wave theory 9 stands for calm sea: the wave query is skipped, its columns are left
            // out and the listing is reduced to wind.
            const bool calm = iwthe == 9;
            // Current table, wave flag, direction, factors, current stretching and Airy option of
            // this sea state: the queries below read them, not what the load pass left.
            SET_SEA_STATE_QUERY_FIELDS(isea);
            // Read after the call above, since ICUR and IWFLG are among the fields it sets.
            const int ictab = SEA_STEP_STATE.ICUR;
            const int iwflg = SEA_STEP_STATE.IWFLG;
            const int P = sea.I(isea, 18);
            // A negative step count becomes 0, which gives no records and no steps.
            const int nstep = std::max(sea.I(isea, 7), 0);
            const int mode = sea.I(isea, 4);
            const float start = sea.R4(isea, 5), step = sea.R4(isea, 6);
            float T0 = 0.0f, DELTAT = 0.0f;
            // Start and step are turned into seconds. Mode 1 takes degrees of phase: with a period
            // of 12 s, a start of 90 gives 3 s and a step of 30 gives 1 s. Mode 2 takes seconds as
            // they are. Mode 3 takes lengths: 50 on a wave of 200 with that period is also 3 s. In
            // another mode both stay 0 and the steps fall on time 0.
            if (mode == 1) {
                T0 = start / 360.0f * ms.T;
                DELTAT = step / 360.0f * ms.T;
            } else if (mode == 2) {
                T0 = start;
                DELTAT = step;
            } else if (mode == 3) {
                T0 = start / L * ms.T;
                DELTAT = step / L * ms.T;
            }
            if (level >= 8) {
                ADVANCE_LISTING_LINES(3);
                fio::write(lu(), "(A/A,I4,A,I3,A,I2,A,I2,A,G10.4,A,G10.4/A,G10.4,A,G10.4,A,I4,A,G10.4,A,G10.4)",
                           "    INTERNAL PARAMETERS KPRI84:", "    ISEA=", isea, " IW=", iw, " IWTHE=", iwthe,
                           " IWFLG=", iwflg, " H=", ms.H, " T=", ms.T, "    T0=", T0, " DELTAT=", DELTAT,
                           " NSTEP=", nstep, " CBETA=", ms.COSB, " SBETA=", ms.SINB);
            }

            // Wind profile of the sea state.
            std::array<float, 6> w{};
            int formula = 0, approach = 0;
            bool heading_pending = false;
            if (P > 0) {
                // The profile number is a row of the wind table, so it is tested before the row is
                // read.
                if (P > WIND_TABLE.WIND.rows()) {
                    runtime::write_limit_error("WIND_TABLE", WIND_TABLE.WIND.rows(), P);
                    rc = -1;
                    return;
                }
                // Table columns 2 to 7 go to w[0] to w[5]; columns 8 and 9 hold the formula and
                // the force approach as floats and are rounded to integers.
                for (int k = 0; k < 6; ++k) w[static_cast<std::size_t>(k)] = WIND_TABLE.WIND(P, k + 2);
                formula = static_cast<int>(std::lround(WIND_TABLE.WIND(P, 8)));
                approach = static_cast<int>(std::lround(WIND_TABLE.WIND(P, 9)));
                heading_pending = true;
            }

            std::vector<KprtRecord> data;
            // The product is formed in the wider unsigned type so that many points times many
            // steps do not overflow an int. nkprt has been checked not to be negative.
            const std::size_t count = static_cast<std::size_t>(nkprt) * static_cast<std::size_t>(nstep);
            if (KPRT_CALLEES.ALLOCATION_FAILS) {
                ALLOC_ERROR("kprt_data", "KPRI84");
                rc = -1;
                return;
            }
            try {
                data.resize(count);
            } catch (const std::bad_alloc&) {
                ALLOC_ERROR("kprt_data", "KPRI84");
                rc = -1;
                return;
            }
            for (KprtRecord& r : data) {
                r.ISEA = isea;
                r.HAS_WIND = P > 0 ? 1 : 0;
                r.HAS_CURRENT = ictab > 0 ? 1 : 0;
            }
            // Step and point count from 1 and points run fastest, the layout write_series_files
            // relies on.
            auto rec = [&](int k, int p) -> KprtRecord& {
                return data[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(nkprt) + static_cast<std::size_t>(p - 1)];
            };

            // A group is printed only if it is both requested and available: waves need a sea that
            // is not calm, current a table, wind a profile.
            const bool wave_cols = opt.WAVE != 0 && !calm;
            const bool current_cols = opt.CURRENT != 0 && ictab > 0;
            const bool wind_cols = opt.WIND != 0 && P > 0;
            const std::vector<std::string> head =
                column_heads(opt.PHASES == 1, Columns{wave_cols, current_cols, wind_cols});

            for (int k = 1; k <= nstep; ++k) {
                const float t = static_cast<float>(k - 1) * DELTAT + T0;
                // The phase wraps at 360 degrees: 15 s with a period of 12 s is 450 and becomes
                // 90. A zero period gives phase 0 instead of a division by zero.
                const float phase = ms.T != 0.0f ? std::fmod(t / ms.T * 360.0f, 360.0f) : 0.0f;
                // The surface query is not given the instant as an argument, so the shared state
                // must hold it before the point loops start.
                ms.TIME = t;
                // Reserves the lines of one step: 8 for the heading plus one per point, or three
                // per point when current and total lines follow. Four points need 12 or 20.
                if (listing && !calm) ADVANCE_LISTING_LINES(ictab > 0 ? 3 * nkprt + 8 : nkprt + 8);

                if (P > 0) {
                    if (listing && heading_pending) {
                        if (calm)
                            fio::write(lu(), "(/A,I4,A,A)", " SEA-STATE NO", isea, "   CALM SEA", "    WIND ONLY");
                        // The clamped numbers only select the name to print. Formula names are 11
                        // characters wide from position 0 and approach names 20 wide from 55, so
                        // formula 2 starts at 22 and approach 1 at 75.
                        const auto f = static_cast<std::size_t>(std::clamp(formula, 0, 4));
                        const auto a = static_cast<std::size_t>(std::clamp(approach, 0, 1));
                        fio::write(lu(), "(/A,I4,A,I4,1X,A,A/47X,A,A)", " SEA-STATE NO", isea,
                                   "   WIND PROFILE INDEX    ", P, "Wind-profile formula       :",
                                   std::string(WIND_NAMES.substr(f * 11, 11)), "Force calculation approach :",
                                   std::string(WIND_NAMES.substr(55 + a * 20, 20)));
                        if (!calm) ADVANCE_LISTING_LINES(8);
                    }
                    // Keeps the profile heading to the first step of a sea state.
                    heading_pending = false;
                    if (listing && !calm)
                        fio::write(lu(), "(/A,I4,A,I4,A,F8.2,A)", " SEA-STATE NO", isea, "   STEP NO", k, "   PHASE",
                                   phase, "    WIND");
                    bool head_written = false;
                    for (int p = 1; p <= nkprt; ++p) {
                        const std::array<float, 3> xp{kp.KPRT(p, 1), kp.KPRT(p, 2), kp.KPRT(p, 3)};
                        float eta = 0.0f;
                        KPRT_CALLEES.WSUR84(xp, eta, rc);
                        if (rc < 0) return;
                        bool skip = false;
                        // In a calm sea a height that occurred at an earlier point is not
                        // evaluated again. With heights 10, 20 and 10 the third point is passed
                        // over and its wind stays marked as missing.
                        if (calm)
                            for (int q = 1; q < p; ++q) skip = skip || kp.KPRT(q, 3) == xp[2];
                        if (skip) continue;
                        KprtRecord& r = rec(k, p);
                        // Wind needs a point above both the momentary surface and the still water
                        // level. At depth 100, a point at 101 gets none while the surface is at
                        // 102, and neither does one at 99 with the surface at 98.
                        if (xp[2] >= eta && xp[2] >= depth) {
                            // The table heading waits for the first point that has wind, so a step
                            // without such points prints none.
                            if (listing && !head_written) {
                                fio::write(lu(), "(/A/A/A/)",
                                           " POINT    Z-COORDINATE            WIND VELOCITY                      ",
                                           " NUMBER   RELATIVE TO SWL         VX          VY                     ",
                                           " -------  ---------------         ----------  ---------- ");
                                ADVANCE_LISTING_LINES(8);
                                head_written = true;
                            }
                            // The wind routine is given heights relative to still water: a point
                            // at 110 over a depth of 100 is passed as 10.
                            const std::array<float, 3> xs{xp[0], xp[1], xp[2] - depth};
                            std::array<float, 3> v{};
                            // A fresh copy goes into the call, so w[2] keeps the table value for
                            // the following points and steps.
                            float gust = w[2];
                            KPRT_CALLEES.WINKIN(formula, lu(), w[0], w[1], gust, w[3], w[4], w[5], xs, v,
                                                PHYSICAL_CONSTANTS.G4, rc);
                            if (rc < 0) return;
                            if (listing) {
                                fio::write(lu(), "(3X,I3,1X,1P,E12.3,12X,2E12.3)", p, xp[2] - depth, v[0], v[1]);
                                ADVANCE_LISTING_LINES(1);
                            }
                            // Only the two horizontal components are kept; the record and the CSV
                            // columns have no place for a vertical one.
                            r.WIND = {v[0], v[1]};
                            r.WIND_VALID = 1;
                        } else {
                            r.WIND_VALID = 0;
                            r.ZERO = 0;
                        }
                    }
                }

                if (listing && !calm)
                    fio::write(lu(), "(/A,I4,A,I4,A,F8.2/A/A/A/A/)", " SEA-STATE NO", isea, "   STEP NO", k, "   PHASE",
                               phase, "",
                               " POINT    COORDINATES                         SURFACE     VELOCITIES                "
                               "          ACCELERATIONS                      ",
                               " NUMBER   XP          YP          ZP          ELEVATION   VX          VY          VZ "
                               "         AX          AY          AZ         ",
                               " -------  ----------  ----------  ----------  ----------  ----------  ----------  -----"
                               "-----  ----------  ----------  ---------- ");
                for (int p = 1; p <= nkprt; ++p) {
                    KprtRecord& r = rec(k, p);
                    r.IKPRT = p;
                    r.ISTEP = k;
                    std::array<float, 3> xp{kp.KPRT(p, 1), kp.KPRT(p, 2), kp.KPRT(p, 3)};
                    const float z = xp[2];
                    float eta = 0.0f;
                    KPRT_CALLEES.WSUR84(xp, eta, rc);
                    if (rc < 0) return;
                    // A point exactly at the surface counts as wet. The original height stays in z
                    // because xp may be lowered next.
                    const bool above = z > eta;
                    r.OVER_ETA = above ? 1 : 0;
                    r.ETA = eta;
                    // Dry points are evaluated at the surface straight below them, both for waves
                    // and for current.
                    if (above) xp[2] = eta;
                    const int surface = opt.SURFACE_MODE != 0 ? 1 : 0;
                    std::array<float, 3> vel{}, acc{};
                    if (!calm) {
                        r.WAVE_VALID = above ? 0 : 1;
                        r.WAVE_AT_SURFACE = above ? surface : 0;
                        // The wave result comes back in MEMBER_KINEMATICS, not in an argument, so
                        // it is copied out before the next point overwrites it.
                        KPRT_CALLEES.WKIN84(xp, t, rc);
                        if (rc < 0) return;
                        const auto& mk = MEMBER_KINEMATICS;
                        vel = {mk.WVEL(1), mk.WVEL(2), mk.WVEL(3)};
                        acc = {mk.WACC(1), mk.WACC(2), mk.WACC(3)};
                        r.WAVE = {vel[0], vel[1], vel[2], acc[0], acc[1], acc[2]};
                    }
                    // Starts at zero so that the array is defined without a current table. The
                    // surface level is passed relative to still water, the point as measured for
                    // the print cards.
                    std::array<float, 3> cur{};
                    if (ictab > 0) {
                        r.CURRENT_VALID = above ? 0 : 1;
                        r.CURRENT_AT_SURFACE = above ? surface : 0;
                        KPRT_CALLEES.CURRENT(eta - depth, xp, ictab, ms.NOSTRETCH, cur, rc);
                        if (rc < 0) return;
                        r.CURRENT = cur;
                    }
                    if (listing && !calm) {
                        if (above)
                            fio::write(lu(), "(3X,I3,1X,1P,2E12.3,'    SURFACE ',7E12.3)", p, xp[0], xp[1], eta, vel[0],
                                       vel[1], vel[2], acc[0], acc[1], acc[2]);
                        else
                            fio::write(lu(), "(3X,I3,1X,1P,3E12.3,7E12.3)", p, xp[0], xp[1], z, eta, vel[0], vel[1],
                                       vel[2], acc[0], acc[1], acc[2]);
                        if (ictab > 0) {
                            fio::write(lu(), "(3X,3X,1X,1P,3(12X),'    CURRENT ',3E12.3)", cur[0], cur[1], cur[2]);
                            fio::write(lu(), "(3X,3X,1X,1P,3(12X),'    TOTAL   ',3E12.3)", vel[0] + cur[0],
                                       vel[1] + cur[1], vel[2] + cur[2]);
                        }
                    }
                }
            }

            if (csv) {
                // The records do not store the instant, so it is worked out again with the formula
                // of the step loop; the column then matches the listing.
                const auto third = [&](int k) {
                    const float t = static_cast<float>(k - 1) * DELTAT + T0;
                    return opt.PHASES == 1 ? (calm || ms.T == 0.0f ? 0.0f : std::fmod(t / ms.T * 360.0f, 360.0f)) : t;
                };
                const Columns columns{wave_cols, current_cols, wind_cols};
                if (!write_series_files(LOAD_CASE_LAYOUT.RUNNING(IDPTH, isea), data, nkprt, nstep, head, columns,
                                        third)) {
                    rc = -30;
                    return;
                }
            }
        }
    };
    // The test is for nonzero, not positive, so a negative point count still reaches the bounds
    // check and is reported.
    if (RUN_CONTROL.LOADFS == 1 && nkprt != 0) run();

    // Runs even when nothing was printed, because the last depth must close the sea-state file. A
    // failed close does not replace an earlier error code.
    if (!close_files() && rc == 0) rc = -30;
    if (rc < 0) {
        status = rc;
        fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM KPRI84", "     ERROR FLAG = ", status);
    }
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " LEAVING SUBROUTINE KPRI84");
    }
}

// Handles the irregular sea of a time simulation, LOADFS 3, and writes CSV files only. One FFT per
// point gives a periodic series, from which the load instants are interpolated. Unlike KPRI84, a
// failing kinematics query does not end the run: -20 or -10 is noted, the remaining points are
// processed and the files are still written. A file failure then sets -30.
void KPRI84_IRREGULAR(int& status) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE KPRI84_IRREGULAR");
    }
    if (level >= 6) fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");

    const KprtPrintOptionsBlock& opt = KPRT_PRINT_OPTIONS;
    const auto& kp = KINEMATICS_PRINT_CARDS;
    const int nkprt = kp.NKPRT;
    int rc = 0;

    auto run = [&]() {
        if (!counts_within_tables(nkprt, false)) {
            rc = -1;
            return;
        }
        // The FFT time axis and the component directions of the sea.
        const SeainFftStateBlock& fft = SEAIN_FFT_STATE;
        const int n = fft.NEXP;
        // The transform length is 2 to the power n, 4096 for n 12. The limit of 30 keeps the shift
        // within an int; outside it N is 0 and the wave values stay zero.
        const int N = n >= 0 && n <= 30 ? 1 << n : 0;
        const float dt = fft.DT;
        const auto& grid = IRREGULAR_SEA_ARRAYS.OMEGA_GRID;
        // The frequency step is taken from the first two grid values, so the grid is expected to
        // be uniform.
        const float dw = grid.size() >= 2 ? grid[1] - grid[0] : 0.0f;
        const FftDirections sea_directions = FFT_SEA_DIRECTIONS();
        const int ndir = sea_directions.ndir;
        // The span only views data held by sea_directions, which therefore stays alive through the
        // point loop.
        const std::span<const float> offsets = sea_directions.span();

        // Load instants: the load time vector under adaptive stepping, else the uniform axis.
        const bool adaptive = LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING != 0;
        const int nstep = std::max(adaptive ? static_cast<int>(TIMe_vec_load.size()) : SEA_STEP_STATE.NSTEP, 0);
        const MemberStateBlock& ms = MEMBER_STATE;
        const auto time_of = [&](int k) {
            // Steps count from 1: entry 0 of the load vector, or T0 on the uniform axis, belongs
            // to step 1.
            return adaptive ? static_cast<float>(TIMe_vec_load[static_cast<std::size_t>(k - 1)])
                            : static_cast<float>(k - 1) * ms.DELTAT + ms.T0;
        };

        // The sea state of this depth continues the numbering of the earlier depths.
        const int idseas = ++KPRT_RUN_STATE.IRREGULAR_SEA_STATES;
        SEA_STEP_STATE.ISEA = 1;
        if (!run_files()) {
            rc = -30;
            return;
        }
        // With the impact flag set, the sea-state file states the length of the load time vector,
        // even if the series itself follows the uniform axis.
        const int listed_steps = IMPACT_SWITCHES.IMPACT_FLAG != 0 ? static_cast<int>(TIMe_vec_load.size()) : nstep;
        if (KPRT_RUN_STATE.SEASTATES_OPEN == 1 && !sea_state_line(idseas, listed_steps, 1)) {
            rc = -30;
            return;
        }

        std::vector<float> series;
        // One sample more than N per channel, because interpolation from sample N - 1 reads the
        // one after it.
        const std::size_t samples = static_cast<std::size_t>(N) + 1;
        if (KPRT_CALLEES.SERIES_ALLOCATION_FAILS) {
            ALLOC_ERROR("WKINORG", "KPRI84_IRREGULAR");
            rc = -1;
            return;
        }
        try {
            // Seven channels lie one behind the other: the surface elevation, three velocities and
            // three accelerations.
            series.assign(samples * 7, 0.0f);
        } catch (const std::bad_alloc&) {
            ALLOC_ERROR("WKINORG", "KPRI84_IRREGULAR");
            rc = -1;
            return;
        }
        std::vector<KprtRecord> data;
        if (KPRT_CALLEES.ALLOCATION_FAILS) {
            ALLOC_ERROR("kprt_data", "KPRI84");
            rc = -1;
            return;
        }
        try {
            data.resize(static_cast<std::size_t>(nkprt) * static_cast<std::size_t>(nstep));
        } catch (const std::bad_alloc&) {
            ALLOC_ERROR("kprt_data", "KPRI84");
            rc = -1;
            return;
        }
        const int ictab = SEA_STEP_STATE.ICUR;
        for (KprtRecord& r : data) {
            r.ISEA = 1;
            r.HAS_CURRENT = ictab > 0 ? 1 : 0;
        }

        FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
        FFT_KINEMATICS_SWITCHES.REFERENCE_CALL = 0;
        const float depth = WATER_DEPTH_STATE.DEPTH;
        const int surface = opt.SURFACE_MODE != 0 ? 1 : 0;
        // Channels count from 1 and samples from 0. With N 4096, sample 10 of channel 3 is element
        // 10 + 4097 * 2 = 8204.
        const auto channel = [&](int c, std::size_t j) { return series[j + samples * static_cast<std::size_t>(c - 1)]; };
        for (int p = 1; p <= nkprt; ++p) {
            const float X = kp.KPRT(p, 1), Y = kp.KPRT(p, 2), Z = kp.KPRT(p, 3);
            int fs = 0;
            // A real series of N samples has N / 2 + 1 independent frequencies, 2049 for 4096. The
            // call refills series, so the values of one point must be used before the next point.
            KPRT_CALLEES.IRREGULAR_KINEMATICS_FFT(X, Y, Z, ndir, offsets, N / 2 + 1, n, N, dw, series, fs);
            if (fs < 0) rc = -20;
            for (int k = 1; k <= nstep; ++k) {
                KprtRecord& r = data[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(nkprt) +
                                     static_cast<std::size_t>(p - 1)];
                r.IKPRT = p;
                r.ISTEP = k;
                // The series is periodic with N samples: an instant at or after N dt wraps round.
                std::array<float, 7> value{};
                // Without a valid time axis the values stay zero, which puts the surface at still
                // water level.
                if (N > 0 && dt > 0.0f) {
                    const double steps = static_cast<double>(time_of(k)) / static_cast<double>(dt);
                    const double whole = std::floor(steps);
                    // The inner fmod may be negative for instants before zero, so N is added and
                    // the remainder taken again. With N 8, step 9 becomes 1, step 8 becomes 0 and
                    // step -3 becomes 5.
                    const auto j = static_cast<std::size_t>(std::fmod(std::fmod(whole, N) + N, N));
                    // The fraction comes from the unwrapped position: 9.25 gives 0.25, used
                    // between samples 1 and 2 when N is 8.
                    const auto f = static_cast<float>(steps - whole);
                    for (int c = 1; c <= 7; ++c) {
                        const float a = channel(c, j), b = channel(c, j + 1);
                        // Samples of the elevation that agree within 1e-6 are taken as they are.
                        const bool hold = c == 1 && std::fabs(b - a) < 1.0e-6f;
                        // Linear interpolation: a 2, b 4 and f 0.25 give 2.5.
                        value[static_cast<std::size_t>(c - 1)] = hold ? a : a + f * (b - a);
                    }
                }
                // The FFT elevation is relative to still water; adding the depth brings it to the
                // level from which the point heights are measured.
                const float eta = value[0] + depth;
                const bool above = Z > eta;
                r.OVER_ETA = above ? 1 : 0;
                r.ETA = eta;
                r.WAVE_VALID = above ? 0 : 1;
                r.WAVE_AT_SURFACE = above ? surface : 0;
                // Channels 2 to 7 already follow the column order VX, VY, VZ, AX, AY, AZ.
                r.WAVE = {value[1], value[2], value[3], value[4], value[5], value[6]};
                if (ictab > 0) {
                    r.CURRENT_VALID = above ? 0 : 1;
                    r.CURRENT_AT_SURFACE = above ? surface : 0;
                    // The point itself is not altered; only the height passed to the current query
                    // drops to the surface when the point is dry.
                    const std::array<float, 3> xp{X, Y, above ? eta : Z};
                    std::array<float, 3> cur{};
                    int cs = 0;
                    KPRT_CALLEES.CURRENT(eta - depth, xp, ictab, ms.NOSTRETCH, cur, cs);
                    if (cs < 0) rc = -10;
                    r.CURRENT = cur;
                }
            }
        }

        // No wind profile is evaluated in a time simulation: wind columns, where present, stay
        // missing.
        const Columns columns{opt.WAVE != 0, opt.CURRENT != 0 && ictab > 0, opt.WIND != 0 && WIND_IN_USE == 1};
        // Phases have no single wave period to refer to here, so the third column is time and
        // column_heads is called with phases off.
        const auto third = [&](int k) { return time_of(k); };
        if (!write_series_files(idseas, data, nkprt, nstep, column_heads(false, columns), columns, third)) rc = -30;
    };
    // CSV is the only output of this routine, so without it even the kinematics are not computed.
    if (RUN_CONTROL.LOADFS == 3 && nkprt != 0 && opt.CSV != 0) run();

    // The closing step runs at each depth, whether or not anything was printed, and its failure
    // counts only if no earlier error is set.
    if (!close_files() && rc == 0) rc = -30;
    if (rc < 0) {
        status = rc;
        fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM KPRI84_IRREGULAR", "     ERROR FLAG = ", status);
    }
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " LEAVING SUBROUTINE KPRI84_IRREGULAR");
    }
}

}  // namespace tuvel
