// Card files of administrative data per water depth: the cards of every sea state of the depth,
// written to one card file beside each loads interface file and summarised on the listing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "state/run/loads_file_table.hpp"
#include "output/admin_card_files.hpp"
#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/sea/frequency_sea_data.hpp"
#include "state/deck/geometry_cards.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/simulation_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/run/load_time_vector.hpp"
#include "output/admin_cards.hpp"
#include "output/load_writers.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/files.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }
int level() { return LISTING_CONTROL.PRINT_LEVEL; }

// The format puts a blank record before the text, so callers pass 2 as the number of lines.
void trace(const char* text, int lines) {
    ADVANCE_LISTING_LINES(lines);
    fio::write(lu(), "(/A)", text);
}

// Writes three records, the first blank; the caller advances the listing by 3 beforehand.
void file_error(const char* what, int unit, int iostat) {
    fio::write(lu(), "(/A/A,I5,A,I10)", what, "     UNIT =", unit, "   IOSTAT = ", iostat);
}

// Takes a long so that a count is tested before it is narrowed, and clips it to the int range for
// the message. Zero passes, so callers that use the value as a row or depth number also test for
// values below 1.
bool within(std::string_view table, long value, long limit) {
    if (value >= 0 && value <= limit) return true;
    runtime::write_limit_error(table, static_cast<int>(limit), static_cast<int>(std::min<long>(value, 2147483647L)));
    return false;
}

// Card values are single precision; whole numbers are exact up to 16777216.
float real(long v) { return static_cast<float>(v); }

// Where each card goes: every open card file (none in depth-index mode) and the listing summary.
struct Cards {
    // Holds just the units that were opened successfully, because the closing code works from this
    // list.
    std::vector<int> units;
    int failed_unit = 0;
    int failed_status = 0;

    // A negative count stands for the whole list. The two counts are separate because a card can
    // show more values in the summary than it has in the files. A failed write does not stop the
    // other files or later cards: the first failing unit is kept, and QORINP_DEPTH turns it into
    // status -4 after the last card.
    void write(const char* name, const std::vector<float>& v, int first, int file_count = -1,
               int summary_count = -1) {
        const int nf = file_count < 0 ? static_cast<int>(v.size()) : file_count;
        for (int unit : units) {
            int status = 0;
            ADMIN_CARD_CALLEES.WRITE_ADM_CARD(name, v, nf, unit, RUN_CONTROL.LOADFS, status);
            if (status != 0 && failed_unit == 0) failed_unit = unit;
        }
        ADMIN_CARD_CALLEES.PRINT_ADM_SUMMARY(name, v, summary_count < 0 ? static_cast<int>(v.size()) : summary_count, first);
    }
    // The files receive the values in double precision; the summary takes floats, so a narrowed
    // copy is made for it alone.
    void write_dp(const char* name, const std::vector<double>& v) {
        for (int unit : units) {
            int status = 0;
            ADMIN_CARD_CALLEES.WRITE_ADM_CARD_DP(name, v, static_cast<int>(v.size()), unit, RUN_CONTROL.LOADFS, status);
            if (status != 0 && failed_unit == 0) failed_unit = unit;
        }
        const std::vector<float> single(v.begin(), v.end());
        ADMIN_CARD_CALLEES.PRINT_ADM_SUMMARY(name, single, static_cast<int>(single.size()), 0);
    }
    // Used once an error status is already set, so the result of each close is dropped.
    void close_all() {
        for (int unit : units) {
            int ios = 0;
            CLOSE_UNIT(unit, ios);
        }
        units.clear();
    }
};

// Number of list values a card of n entries needs, checked against the card buffer.
bool fits(long n) { return within("ADM_CARD_BUFFER", n + 3, ADM_CARD_BUFFER_LIMIT) && n >= 0; }

// Builds the explicit form of a card: N, 0, 1 and then n values. list_card(2, 3, 101, 1) gives 2,
// 0, 1, 101, 102, 103. Each value is computed from first, not from its neighbour, so rounding does
// not build up. n must not be negative, since it sizes the reserve; n = 0 leaves the three leading
// values.
std::vector<float> list_card(float N, long n, float first, float step) {
    std::vector<float> v = {N, 0.0f, 1.0f};
    v.reserve(static_cast<std::size_t>(n) + 3);
    for (long k = 0; k < n; ++k) v.push_back(first + real(k) * step);
    return v;
}

// First instant and step of a deterministic sea state by its phase mode; other modes keep the
// values of the previous sea state.
void step_times(int mode, float A, float D, int row) {
    const float T = DETERMINISTIC_WAVE_TABLE.WAVE(row, 5);
    const float L = DETERMINISTIC_WAVE_TABLE.WAVE(row, 13);
    AdmCardCountersBlock& s = ADM_CARD_COUNTERS;
    // Mode 1 reads A and D as parts of 360, mode 3 as parts of L, and mode 2 as times already.
    // With T = 12, A = 90 in mode 1 gives T0 = 3, and so does A = 50 with L = 200 in mode 3. The
    // results sit in the shared counters block, which is how another mode finds the previous
    // values.
    if (mode == 1) {
        s.T0 = A / 360.0f * T;
        s.DT = D / 360.0f * T;
    } else if (mode == 2) {
        s.T0 = A;
        s.DT = D;
    } else if (mode == 3) {
        s.T0 = A / L * T;
        s.DT = D / L * T;
    }
}

// The cards of the sea states of the current depth and the WIND cards; status -1 on a table bound.
void write_cards(Cards& cards, int& status) {
    const RunControlBlock& rc = RUN_CONTROL;
    const int LOADFS = rc.LOADFS;
    const int nsea = NUMBER_OF_SEA_STATES;
    const int limit = LOADFS == 1 ? MAX_DETERMINISTIC_SEA_STATES : LOADFS == 2 ? MAX_FREQUENCY_SEA_STATES : 2;
    // These tests come before IDPTH and the sea state number index any table; a depth number of 0
    // passes the limit and needs its own test.
    if (!within("NUMBER_OF_SEA_STATES", nsea, limit) || !within("DPTH", IDPTH, MAX_DEPTHS) || IDPTH < 1) {
        status = -1;
        return;
    }
    const auto& sea = SEA_STATE_LIST.COL;
    // Start of the load case numbers for this depth when LOADFS is not 1. With LONO = 100 and 24
    // steps per sea state, depth 3 starts at 148. LOADFS 1 replaces it by an offset for each sea
    // state.
    const long depth_base = static_cast<long>(rc.LONO) + static_cast<long>(IDPTH - 1) * STEPS_PER_SEA_STATE;
    // Load cases already numbered at this depth for LOADFS 2. From a base of 100, sea states of 8
    // and 5 steps get 100 to 107 and 108 to 112.
    long c = 0;
    std::vector<int> profiles;
    int first = 1;
    for (int isea = 1; isea <= nsea; ++isea) {
        SEA_STEP_STATE.ISEA = isea;
        float N = 0.0f;
        long B = depth_base;
        if (LOADFS == 1) {
            const int running = LOAD_CASE_LAYOUT.RUNNING(IDPTH, isea);
            // A sea state without a positive running number at this depth gets no cards at all.
            if (running <= 0) continue;
            c = 0;
            N = real(running);
            B = static_cast<long>(rc.LONO) + LOAD_CASE_LAYOUT.OFFSET2(IDPTH, isea);
        } else {
            // The counter lives in a shared block and is not reset here, so numbering carries on
            // from the previous call instead of restarting at each depth.
            N = real(++ADM_CARD_COUNTERS.N);
        }

        int P = 0;
        int method = 0;
        // Sea state 2 without wind gives 2, 0, 12, 2, 2, 0, 0, 0, 2, 0 for LOADFS 1. With wind
        // profile 4 and method 1 it becomes 2, 0, 13, 2, 0, 0, 0, 0, 2, 4.
        std::vector<float> lohi = {N, 0.0f, LOADFS == 2 ? 7.0f : 12.0f, N, N, 0.0f, 0.0f, 0.0f, N, 0.0f};
        if (LOADFS == 1 && WIND_IN_USE == 1 && sea.I(isea, 18) > 0) {
            P = sea.I(isea, 18);
            method = sea.I(isea, 19);
            if (!within("WIND_TABLE", P, WIND_TABLE.WIND.rows())) {
                status = -1;
                return;
            }
            // Sea states may share a profile; listing it once gives one WIND card per profile, in
            // order of first use.
            if (std::find(profiles.begin(), profiles.end(), P) == profiles.end()) profiles.push_back(P);
            lohi[9] = real(P);
            if (method == 1) {
                lohi[2] = 13.0f;
                lohi[4] = 0.0f;
            }
        }
        // P stays 0 unless wind is in use, so the method counts only together with a profile. Such
        // a sea state gets no TILO card and a fixed three load cases.
        const bool gust_fatigue = LOADFS == 1 && P > 0 && method == 1;
        cards.write("LOHI", lohi, first);
        first = 0;

        float direction = 0.0f, height = 0.0f, period = 0.0f;
        long n = 0;
        if (LOADFS == 1) {
            const int row = sea.I(isea, 1);
            if (!within("DETERMINISTIC_WAVE_TABLE", row, MAX_DISTINCT_WAVES) || row < 1) {
                status = -1;
                return;
            }
            direction = sea.R4(isea, 8);
            height = DETERMINISTIC_WAVE_TABLE.WAVE(row, 4);
            period = DETERMINISTIC_WAVE_TABLE.WAVE(row, 8);
            // A negative step count is treated as no steps.
            n = std::max(sea.I(isea, 7), 0);
            step_times(sea.I(isea, 4), sea.R4(isea, 5), sea.R4(isea, 6), row);
        } else if (LOADFS == 2) {
            direction = SEASTF(isea, 8);
            // The count is stored as a real; rounding to nearest keeps a value such as 23.9999
            // from losing a step.
            n = std::lround(SEASTF(isea, 7));
        } else {
            direction = SEASTS(SEASTS_ROTATION);
            height = IRREGULAR_SEA_DATA.SPECTRUM(1).HS;
            period = IRREGULAR_SEA_DATA.SPECTRUM(1).TZ;
            // Instants in the load time vector, when there are some, take precedence over the step
            // count of the sea data.
            n = TIMe_vec_load.empty() ? std::lround(SEASTS(SEASTS_STEPS)) : static_cast<long>(TIMe_vec_load.size());
        }
        // Must precede the lists below, which are sized by n plus three leading values. A count of
        // -2 would pass the limit as 1, so fits also rejects negative n. LOADFS 2 reads WAVFRQ up
        // to 3 + n and needs that room as well.
        if (!fits(n) || (LOADFS == 2 && !within("WAVFRQ", n + 3, FRQ_ROOM))) {
            status = -1;
            return;
        }
        cards.write("SEAS", {N, 0.0f, 1.0f, 7.0f, 1.0f, direction, height, period, WATER_DEPTH_STATE.DEPTH,
                             real(LOADFS), GEOMETRY_CARDS.MUDP},
                    0);

        if (LOADFS == 1) {
            if (!gust_fatigue) cards.write("TILO", list_card(N, n, ADM_CARD_COUNTERS.T0, ADM_CARD_COUNTERS.DT), 0);
            // The three cases follow B directly, whatever n is: B = 201 gives 201, 202, 203.
            cards.write("LCOM", gust_fatigue ? list_card(N, 3, real(B), 1.0f) : list_card(N, n, real(B), 1.0f), 0);
        } else if (LOADFS == 2) {
            std::vector<float> frlo = {N, 0.0f, 1.0f};
            // The values start at the fourth place of WAVFRQ. Dividing by 2 pi turns an angular
            // frequency of 1.2566 into 0.2.
            for (long k = 1; k <= n; ++k) frlo.push_back(WAVFRQ(3 + k) / 6.2831855f);
            cards.write("FRLO", frlo, 0);
            cards.write("LCOM", list_card(N, n, real(B + c), 1.0f), 0);
            c += n;
        } else {
            const float t0 = SEASTS(SEASTS_START);
            const float dt = SEASTS(SEASTS_TIME_STEP);
            if (TIMe_vec_load.empty()) {
                // A third value of 2 marks the short form: first, step and last instead of each
                // value. Five steps of 0.5 from 0 are written as 0, 0.5, 2.
                cards.write("TILO", {N, 0.0f, 2.0f, t0, dt, t0 + real(n - 1) * dt}, 0);
            } else {
                // Given instants need not be evenly spaced, so they are written one by one, in
                // double precision.
                std::vector<double> tilo = {N, 0.0, 1.0};
                tilo.insert(tilo.end(), TIMe_vec_load.begin(), TIMe_vec_load.end());
                cards.write_dp("TILO", tilo);
            }
            cards.write("LCOM", {N, 0.0f, 2.0f, real(B + c), 1.0f, real(B + c + n - 1)}, 0);
        }
    }

    // Files grow from depth to depth, so WIND cards are held back from them until the last depth;
    // at earlier depths they go to the summary only.
    const bool last_depth = IDPTH == CARD_COUNTS.DPTH && DPTH.IDENTIFIER_FLAG != 1;
    int first_wind = 1;
    for (int P : profiles) {
        const auto& r = WIND_TABLE.WIND;
        const std::vector<float> wind = {real(P), r(P, 2), r(P, 3), r(P, 4), r(P, 5), r(P, 6),
                                         r(P, 7), 9.81f / PHYSICAL_CONSTANTS.G4, r(P, 8), r(P, 9)};
        std::vector<int> kept;
        // Swapping in an empty unit list makes write skip the files but still print the summary.
        // The second swap must follow, since the caller closes the files from cards.units.
        if (!last_depth) std::swap(kept, cards.units);
        // The files get nine values and the summary ten, so column 9 of the wind table shows on
        // the listing alone.
        cards.write("WIND", wind, first_wind, 9, 10);
        if (!last_depth) std::swap(kept, cards.units);
        first_wind = 0;
    }
}

}  // namespace

// Handles the depth in IDPTH. status is left alone on success and otherwise becomes -1 (table
// bound or file name), -2 (open), -3 (close) or -4 (write), so the caller must set it beforehand.
void QORINP_DEPTH(int& status) {
    if (level() >= 5) trace(" ENTERING SUBROUTINE QORINP", 2);
    if (level() >= 6) trace("    WITH INPUT PARAMETERS:", 2);

    const RunControlBlock& rc = RUN_CONTROL;
    if (rc.LOADFS != 0 && rc.LONO != 0) {
        const LoadsFileTableBlock& lf = LOADS_FILE_TABLE;
        const int nfiles = lf.SPLIT != 0 ? lf.NFILES : 1;
        Cards cards;
        bool opened = true;
        if (!within("LOADS_FILE_TABLE", nfiles, 3)) {
            status = -1;
            opened = false;
        } else if (DPTH.IDENTIFIER_FLAG == 0) {
            // The first depth creates the files and later ones append, so depth 1 has to come
            // first. With a non-zero identifier flag no file is opened and the cards reach just
            // the summary.
            const char* open_status = IDPTH == 1 ? "NEW" : "APPEND";
            for (int k = 1; k <= nfiles && opened; ++k) {
                std::string name;
                int name_status = 0;
                FILE_NAME_FROM_INTEGER(ADM_FILE_PREFIX(k), rc.ISETOP, name, name_status);
                if (name_status < 0) {
                    status = -1;
                    opened = false;
                    break;
                }
                int iostat = 0;
                OPEN_SEQ_FILE(lf.UNIT(k), FILE_PREFIXES.FWAV, name, LISTING_CONTROL.EXT_FEM, open_status,
                              "FORMATTED", iostat);
                if (iostat != 0) {
                    status = -2;
                    ADVANCE_LISTING_LINES(3);
                    file_error(" *** ERROR OPENING ADM.DATA FILE :", lf.UNIT(k), iostat);
                    opened = false;
                    break;
                }
                cards.units.push_back(lf.UNIT(k));
            }
        }
        if (!opened) {
            cards.close_all();
        } else {
            // A separate result keeps a successful build from overwriting the caller's status.
            int build = 0;
            write_cards(cards, build);
            if (build < 0) {
                status = build;
                cards.close_all();
            } else if (cards.failed_unit != 0) {
                status = -4;
                ADVANCE_LISTING_LINES(3);
                file_error(" *** ERROR WRITING ADM.DATA FILE :", cards.failed_unit, fio::IOS_WRITE);
                cards.close_all();
            } else {
                for (int unit : cards.units) {
                    int iostat = 0;
                    CLOSE_UNIT(unit, iostat);
                    // Every unit is still closed after a failure, but only the first failure is
                    // reported.
                    if (iostat != 0 && status >= 0) {
                        status = -3;
                        ADVANCE_LISTING_LINES(3);
                        file_error(" *** ERROR CLOSING ADM.DATA FILE :", unit, iostat);
                    }
                }
            }
        }
        if (status < 0) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM QORINP", "     ERROR FLAG = ", status);
        }
    }

    if (level() >= 5) trace(" LEAVING SUBROUTINE QORINP", 2);
    if (level() >= 7) trace("    WITH OUTPUT PARAMETERS:", 2);
    if (level() >= 8) trace("    INTERNAL PARAMETERS QORINP:", 2);
}

}  // namespace tuvel
