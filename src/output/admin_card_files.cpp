/*
 * Writes the administrative cards of all sea states and water depths in one pass, with the same
 * cards going to each loads file and, for more than one depth, to the listing summary. QORINP
 * checks the table sizes, then write_card_files opens the files, walks the depths within each sea
 * state, adds the WIND cards and closes up. On the way it updates the shared depth, wave and phase
 * entries, which keep their last values afterwards. The first failing unit is remembered during
 * writing and judged only after the last card.
 */
#include "output/admin_card_files.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "state/run/loads_file_table.hpp"
#include "state/deck/card_counts.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/depth_membership.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/deck/geometry_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/deck/unit_factors.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/files.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "runtime/card_values.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }
int level() { return LISTING_CONTROL.PRINT_LEVEL; }

// More than one line means a blank record comes before the text; the count passed has to match
// what the format writes.
void trace(const char* text, int lines) {
    ADVANCE_LISTING_LINES(lines);
    fio::write(lu(), lines > 1 ? "(/A)" : "(A)", text);
}

// Advances the listing by its own two records, so callers do not.
void file_error(const char* what, int unit, int iostat) {
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A/A,I5,A,I10)", what, "     UNIT =", unit, "   IOSTAT = ", iostat);
}

// The card files of the run and where each card goes.
struct CardFiles {
    std::vector<int> units;
    bool summary = false;   // more than one water depth: the listing gets the summary too
    int first_lohi = 1;
    mutable int failed_unit = 0;   // first unit a card could not be written to

    // Tries every unit even after a failure, and keeps the first one that failed; failed_unit is
    // mutable because put is const.
    void put(const char* name, const std::vector<float>& v, int file_count, int summary_count, int first) const {
        for (int unit : units) {
            int status = 0;
            ADMIN_CARD_CALLEES.WRITE_ADM_CARD(name, v, file_count, unit, RUN_CONTROL.LOADFS, status);
            if (status != 0 && failed_unit == 0) failed_unit = unit;
        }
        if (summary) ADMIN_CARD_CALLEES.PRINT_ADM_SUMMARY(name, v, summary_count, first);
    }
    void put(const char* name, const std::vector<float>& v, int first = 0) const {
        const int n = static_cast<int>(v.size());
        put(name, v, n, n, first);
    }
};

// Start and increment of a sea state's steps as times; other stepping kinds keep the last values.
struct StepTimes {
    float S0 = 0.0f;
    float dS = 0.0f;

    void from(int kind, float initial, float increment, int row) {
        const float T = DETERMINISTIC_WAVE_TABLE.WAVE(row, 5);
        const float L = DETERMINISTIC_WAVE_TABLE.WAVE(row, 13);
        // Kind 1 scales by 360 and kind 3 by L: with T = 8, an initial value of 45 gives S0 = 1 in
        // kind 1, and 30 with L = 120 gives S0 = 2 in kind 3. Kind 2 holds times already.
        if (kind == 1) {
            S0 = initial / 360.0f * T;
            dS = increment / 360.0f * T;
        } else if (kind == 2) {
            S0 = initial;
            dS = increment;
        } else if (kind == 3) {
            S0 = initial / L * T;
            dS = increment / L * T;
        }
    }
};

// Zero passes, so a value used as a row number needs a further test against 1.
bool checked(std::string_view table, long value, long limit) {
    if (value >= 0 && value <= limit) return true;
    runtime::write_limit_error(table, static_cast<int>(limit), static_cast<int>(value));
    return false;
}

// Opens the card files, writes the cards of every sea state and depth and the WIND cards, and
// closes the files.
void write_card_files(int nsea, int ndepths, int nfiles, int& status) {
    const RunControlBlock& rc = RUN_CONTROL;
    const LoadsFileTableBlock& lf = LOADS_FILE_TABLE;
    CardFiles files;
    files.summary = ndepths > 1;
    for (int k = 1; k <= nfiles; ++k) {
        const std::string suffix = ADM_FILE_PREFIX(k);
        std::string name;
        FILE_NAME_FROM_INTEGER(suffix, rc.ISETOP, name, status);
        if (status < 0) {
            status = -1;
            // Files opened in earlier turns of the loop are closed before leaving; the same holds
            // when an open fails.
            for (int unit : files.units) {
                int ios = 0;
                CLOSE_UNIT(unit, ios);
            }
            return;
        }
        int iostat = 0;
        OPEN_SEQ_FILE(lf.UNIT(k), FILE_PREFIXES.FWAV, name, LISTING_CONTROL.EXT_FEM, "NEW", "FORMATTED", iostat);
        if (iostat != 0) {
            status = -2;
            file_error(" *** ERROR OPENING ADM.DATA FILE :", lf.UNIT(k), iostat);
            for (int unit : files.units) {
                int ios = 0;
                CLOSE_UNIT(unit, ios);
            }
            return;
        }
        files.units.push_back(lf.UNIT(k));
    }

    auto& sea = SEA_STATE_LIST.COL;
    const auto& member = DEPTH_MEMBERSHIP.MEMBER;
    std::vector<int> winds;
    StepTimes times;
    int Q = 0;
    for (int i = 1; i <= nsea; ++i) {
        // Load cases this sea state has used at earlier depths. For the first sea state with LONO
        // = 1 and four steps at each of two depths, the LCOM cards hold 1 to 4 and then 5 to 8.
        int offset = 0;
        for (int c = 1; c <= ndepths; ++c) {
            // Set even for a depth the sea state does not belong to, whereas IDPTH changes only
            // for member depths.
            WATER_DEPTH_STATE.DEPTH = DPTH.DEPTH(c);
            if (member(i, c) <= 0) continue;
            IDPTH = c;
            const int L = rc.LONO + (i > 1 ? LOAD_CASE_LAYOUT.OFFSET2(c, i) : 0);
            // Phases found for this depth replace the stepping data in the sea state list itself.
            // Kind 1 is set with them because they are in parts of 360. This has to come before
            // the times and the step count are read below, and is repeated for each depth.
            if (sea.I(i, 13) > 0) {
                sea.I(i, 4) = 1;
                sea.set_R4(i, 5, CHARACTERISTIC_PHASES.PHASE(c, i));
                sea.set_R4(i, 6, CHARACTERISTIC_PHASES.INCREMENT(c, i));
                sea.I(i, 7) = SEA_STATE_STEP_COUNTS.SECOND(i);
            }
            // Counts only pairs of sea state and depth that get cards, so numbers have no gaps.
            // Two sea states at two depths each are numbered 1, 2 and then 3, 4.
            const float q = static_cast<float>(++Q);
            const int w = sea.I(i, 18);
            const bool wind_only = w > 0 && sea.I(i, 19) == 1;

            std::vector<float> lohi = {q, 0.0f, 12.0f, q, q, 0.0f, 0.0f, 0.0f, q, 0.0f};
            if (WIND_IN_USE == 1 && w > 0) {
                // Keeps each wind row once, so sea states that share it lead to a single WIND
                // card.
                if (std::find(winds.begin(), winds.end(), w) == winds.end()) winds.push_back(w);
                lohi[9] = static_cast<float>(w);
                if (sea.I(i, 19) == 1) {
                    lohi[2] = 13.0f;
                    lohi[4] = 0.0f;
                }
            }
            files.put("LOHI", lohi, files.first_lohi);
            files.first_lohi = 0;

            const int row = sea.I(i, 1);
            // Row 0 passes the limit check but is no row of the table, hence the second test
            // before any column is read.
            if (!checked("DETERMINISTIC_WAVE_TABLE", row, MAX_DISTINCT_WAVES) || row < 1) {
                status = -1;
                return;
            }
            times.from(sea.I(i, 4), sea.R4(i, 5), sea.R4(i, 6), row);
            const auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
            // The load pass state names the wave in use, as during the load phase.
            SEA_STEP_STATE.IW = row;
            // The table holds reals, so its first column is rounded to a whole number.
            SEA_STEP_STATE.IWTHE = card_int_round(wave(row, 1));
            files.put("SEAS", {q, 0.0f, 1.0f, 7.0f, 1.0f, sea.R4(i, 8), wave(row, 4), wave(row, 8),
                               WATER_DEPTH_STATE.DEPTH, static_cast<float>(rc.LOADFS),
                               GEOMETRY_CARDS.MUDP});

            // A negative count becomes 0, which also keeps the reserve below valid; the cards then
            // hold just their three leading values.
            const int Z = std::max(sea.I(i, 7), 0);
            if (!wind_only) {
                std::vector<float> tilo = {q, 0.0f, 1.0f};
                tilo.reserve(static_cast<std::size_t>(Z) + 3);
                for (int k = 0; k < Z; ++k) tilo.push_back(times.S0 + static_cast<float>(k) * times.dS);
                files.put("TILO", tilo);
            }
            std::vector<float> lcom = {q, 0.0f, 1.0f};
            // A wind-only sea state takes three load cases whatever its step count: starting at 20
            // it gets 20, 21, 22. The offset grows by the same number, so the next depth starts
            // after them.
            const int cases = wind_only ? 3 : Z;
            for (int k = 0; k < cases; ++k) lcom.push_back(static_cast<float>(L + offset + k));
            offset += cases;
            files.put("LCOM", lcom);
        }
    }

    int first_wind = 1;
    for (int w : winds) {
        // Rows were collected unchecked in the loop above, so the bound is tested here before the
        // row is read.
        if (!checked("WIND_TABLE", w, WIND_TABLE.WIND.rows())) {
            status = -1;
            return;
        }
        const auto& r = WIND_TABLE.WIND;
        const std::vector<float> wind = {static_cast<float>(w), r(w, 2), r(w, 3), r(w, 4), r(w, 5), r(w, 6),
                                         r(w, 7), 9.81f / PHYSICAL_CONSTANTS.G4, r(w, 8), r(w, 9)};
        // Nine values go to the files and ten to the summary; the last, column 9 of the wind
        // table, is for the listing only.
        files.put("WIND", wind, 9, 10, first_wind);
        first_wind = 0;
    }

    // A write error outranks errors of the closing that follows, so the results of these closes
    // are dropped.
    if (files.failed_unit != 0) {
        status = -4;
        file_error(" *** ERROR WRITING ADM.DATA FILE :", files.failed_unit, fio::IOS_WRITE);
        for (int unit : files.units) {
            int ios = 0;
            CLOSE_UNIT(unit, ios);
        }
        return;
    }
    for (int unit : files.units) {
        int iostat = 0;
        CLOSE_UNIT(unit, iostat);
        if (iostat != 0) {
            status = -3;
            file_error(" *** ERROR CLOSING ADM.DATA FILE :", unit, iostat);
            return;
        }
    }
}

}  // namespace

void QORINP(int& status) {
    if (level() >= 5) trace(" ENTERING SUBROUTINE QORINP", 2);
    if (level() >= 6) trace("    WITH INPUT PARAMETERS:", 1);

    const RunControlBlock& rc = RUN_CONTROL;
    const int nsea = NUMBER_OF_SEA_STATES;
    const int ndepths = CARD_COUNTS.DPTH;
    const LoadsFileTableBlock& lf = LOADS_FILE_TABLE;
    const int nfiles = lf.SPLIT != 0 ? lf.NFILES : 1;

    if (rc.LOADFS != 0 && rc.LONO != 0) {
        // Tested before any file is opened. Zero sea states pass, and the files are then created
        // without cards.
        if (!checked("SEA_STATE_STEP_COUNTS", nsea, MAX_DETERMINISTIC_SEA_STATES) ||
            !checked("DPTH", ndepths, MAX_DEPTHS) || !checked("LOADS_FILE_TABLE", nfiles, 3)) {
            status = -1;
        }
    }

    // A negative status on entry suppresses the writing but still leads to the error message
    // below.
    if (rc.LOADFS != 0 && rc.LONO != 0 && status >= 0) write_card_files(nsea, ndepths, nfiles, status);
    // Open and close errors were already reported with their unit, so they leave without the
    // general message and the closing traces; -1 and -4 go on to both.
    if (status == -2 || status == -3) return;

    if (status < 0) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM QORINP", "     ERROR FLAG = ", status);
    }
    if (level() >= 5) trace(" LEAVING SUBROUTINE QORINP", 2);
    if (level() >= 7) trace("    WITH OUTPUT PARAMETERS:", 1);
    if (level() >= 8) trace("    INTERNAL PARAMETERS QORINP:", 1);
}

}  // namespace tuvel
