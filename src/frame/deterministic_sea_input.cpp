// Sea input of a deterministic run: the SEA cards become sea states and distinct waves, with their
// load steps per pass and the layout of their load cases over the water depths.
#include <algorithm>
#include <climits>

#include "state/deck/card_counts.hpp"
#include "frame/current_profile_table.hpp"
#include "frame/load_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/depth_membership.hpp"
#include "frame/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "frame/sea_input.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "waves/wave_cards.hpp"
#include "frame/card_interpreter.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }
int level() { return LISTING_CONTROL.PRINT_LEVEL; }

// Second-pass steps of the design-loads options 1 to 6.
constexpr int DESIGN_STEPS[6] = {2, 1, 1, 1, 1, 2};

void print_sea_cards(int nsea) {
    const auto& w = WAVE_INPUT_LIST.COL;
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A/A)", "    WITH COMMON INPUT PARAMETERS:", "    SEA:");
    for (int i = 1; i <= nsea; ++i) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(4X,I6,F8.2,I6,2G12.4,I4,2G12.4,I7,G12.4)", i, w.R4(i, 19), w.I(i, 18), w.R4(i, 17),
                   w.R4(i, 16), w.I(i, 15), w.R4(i, 14), w.R4(i, 13), w.I(i, 12), w.R4(i, 11));
    }
}

void print_sea_states(int nsea) {
    const auto& s = SEA_STATE_LIST.COL;
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A/A)", "    WITH COMMON OUTPUT PARAMETERS:", "    SEAST:");
    for (int i = 1; i <= nsea; ++i) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(4X,I6,4I6,2G12.4,I7,G12.4,I4)", i, s.I(i, 1), s.I(i, 2), s.I(i, 3), s.I(i, 4),
                   s.R4(i, 5), s.R4(i, 6), s.I(i, 7), s.R4(i, 8), s.I(i, 9));
    }
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(A)", "    WAVE:");
    const DeterministicWaveTableBlock& t = DETERMINISTIC_WAVE_TABLE;
    for (int k = 1; k <= WAVE_LIST_COUNTERS.NWAVES; ++k) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(4X,I6,F8.2,2G12.4)", k, t.WAVE(k, 1), t.WAVE(k, 4), t.WAVE(k, 5));
    }
}

// Position of the first WIND card whose index equals w (as reals), 0 when none does.
int wind_position(int w) {
    const int n = std::clamp(CARD_COUNTS.WIND, 0, static_cast<int>(WIND_TABLE.WIND.rows()));
    for (int k = 1; k <= n; ++k) {
        if (WIND_TABLE.WIND(k, 1) == static_cast<float>(w)) return k;
    }
    return 0;
}

// Position of the first CRNT table numbered n (as reals), 0 when none is.
int current_position(int n) {
    const int count = std::clamp(CURRENT_PROFILE_TABLE.NTABLES, 0, static_cast<int>(CURRENT_PROFILE_TABLE.NUMBER.size()));
    for (int k = 1; k <= count; ++k) {
        if (CURRENT_PROFILE_TABLE.NUMBER(k) == static_cast<float>(n)) return k;
    }
    return 0;
}

// One sea state of SEA_STATE_LIST from its SEA card; false on an undefined current table.
bool fill_sea_state(int i) {
    auto& w = WAVE_INPUT_LIST.COL;
    auto& s = SEA_STATE_LIST.COL;
    s.I(i, 9) = w.I(i, 6);
    ++NUMBER_OF_SEA_STATES;

    const float code = w.R4(i, 19);
    const int e = card_int_round(code);
    int order = 0;
    if (e == 9) {
        w.set_R4(i, 17, 0.0f);
        w.set_R4(i, 16, 0.0f);
        w.I(i, 15) = 0;
        w.set_R4(i, 14, 0.0f);
        w.set_R4(i, 13, 0.0f);
        w.I(i, 12) = 1;
    } else if (e == 6) {
        order = card_int_round((code - 6.0f) * 100.0f);
        if (order == 0) order = 8;
    }
    s.I(i, 2) = e == 1 ? card_int_round((code - 1.0f) * 10.0f) : (e == 6 ? order : 0);
    if (w.I(i, 12) == 0) w.I(i, 12) = 1;
    s.I(i, 4) = w.I(i, 15);
    s.set_R4(i, 5, w.R4(i, 14));
    s.set_R4(i, 6, w.R4(i, 13));
    s.I(i, 7) = w.I(i, 12);
    s.set_R4(i, 8, w.R4(i, 11));
    s.I(i, 18) = w.I(i, 4) > 0 ? wind_position(w.I(i, 4)) : 0;
    s.I(i, 19) = w.I(i, 3);

    int c = card_int_round(w.R4(i, 1));
    int t = 0;
    if (c > 9) {
        t = 1;
        c -= 10;
    }
    if (c != 0 && c != 2) {
        s.I(i, 22) = t;
        s.I(i, 21) = c > 0 ? 0 : -1;
    } else if (RUN_CONTROL.API_FLAG != 0) {
        const int api = RUN_CONTROL.API_VALUES(1);
        s.I(i, 21) = api;
        s.I(i, 22) = api >= 0 ? t : 0;
    } else {
        s.I(i, 22) = t;
        s.I(i, 21) = -1;
    }

    bool good = true;
    const int n = w.I(i, 18);
    if (n <= 0) {
        s.I(i, 3) = 0;
    } else if (const int k = current_position(n); k > 0) {
        s.I(i, 3) = k;
    } else {
        s.I(i, 3) = n;
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A,I5,A)", "    *** ERROR:UNDEFINED CURRENT TABLE NUMBER", i, "TH CARD *SEA *");
        good = false;
    }

    s.set_R4(i, 10, w.R4(i, 9));
    s.set_R4(i, 11, w.R4(i, 8));
    s.I(i, 12) = w.I(i, 7);
    s.I(i, 13) = w.I(i, 5);
    for (int k = 0; k < 4; ++k) s.I(i, 23 + k) = s.I(i, 4 + k);
    return good;
}

// Load cases of the (depth, sea state) pairs, numbered in the order of the pairs.
void lay_out_load_cases(int nsea, int ndepths) {
    LoadCaseLayoutBlock& lc = LOAD_CASE_LAYOUT;
    const auto& member = DEPTH_MEMBERSHIP.MEMBER;
    int running = 0;
    long long total1 = 0, total2 = 0;
    const auto pair = [&](int d, int i) {
        if (d < 1 || d > ndepths || member(i, d) <= 0) return;
        lc.RUNNING(d, i) = ++running;
        lc.OFFSET1(d, i) = static_cast<int>(std::min(total1, 2147483647LL));
        lc.OFFSET2(d, i) = static_cast<int>(std::min(total2, 2147483647LL));
        lc.CASES1(d, i) = SEA_STATE_STEP_COUNTS.FIRST(i);
        lc.CASES2(d, i) = SEA_STATE_STEP_COUNTS.SECOND(i);
        total1 += SEA_STATE_STEP_COUNTS.FIRST(i);
        total2 += SEA_STATE_STEP_COUNTS.SECOND(i);
    };
    if (DPTH.IDENTIFIER_FLAG == 1) {
        for (int i = 1; i <= nsea; ++i) pair(SEA_STATE_LIST.COL.I(i, 20), i);
    } else {
        for (int d = 1; d <= ndepths; ++d)
            for (int i = 1; i <= nsea; ++i) pair(d, i);
    }
    lc.TOTAL1 = static_cast<int>(std::min(total1, 2147483647LL));
    lc.TOTAL2 = static_cast<int>(std::min(total2, 2147483647LL));
}

// Largest number of load-step entries one pass needs: the steps of one sea state at all its
// depths, and per depth the steps of its sea states in either pass (the per-step load totals
// are numbered over the sea states of a depth).
long long largest_step_count(int nsea, int ndepths) {
    LoadCaseLayoutBlock& lc = LOAD_CASE_LAYOUT;
    const auto& member = DEPTH_MEMBERSHIP.MEMBER;
    long long nstat = 0;
    long long first_per_depth[MAX_DEPTHS] = {};
    long long second_per_depth[MAX_DEPTHS] = {};
    for (int i = 1; i <= nsea; ++i) {
        int depths = 0;
        for (int d = 1; d <= ndepths; ++d) {
            if (member(i, d) <= 0) continue;
            ++depths;
            lc.WAVE_NUMBER(d, i) = WAVE_INPUT_LIST.COL.I(i, 10);
            first_per_depth[d - 1] += SEA_STATE_STEP_COUNTS.FIRST(i);
            second_per_depth[d - 1] += SEA_STATE_STEP_COUNTS.SECOND(i);
        }
        nstat = std::max(nstat, static_cast<long long>(SEA_STATE_STEP_COUNTS.FIRST(i)) * depths);
    }
    // Counts from the cards can reach INT_MAX each: the sums are made in 64 bits, and a sum past
    // the int range (refused below as too many steps) is kept as INT_MAX.
    for (int d = 1; d <= ndepths; ++d)
        lc.DEPTH_SECOND_PASS(d) = static_cast<int>(std::min<long long>(second_per_depth[d - 1], INT_MAX));
    for (int d = 0; d < ndepths; ++d) nstat = std::max({nstat, first_per_depth[d], second_per_depth[d]});
    return nstat;
}

}  // namespace

void SPRD81(int& status) {
    const int nsea = WAVE_LIST_COUNTERS.NSEA;
    const int ndepths = CARD_COUNTS.DPTH;
    if (level() >= 3) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE SPRD81");
    }
    if (nsea < 0 || nsea > MAX_DETERMINISTIC_SEA_STATES) {
        runtime::write_limit_error("SEA_STATE_STEP_COUNTS", MAX_DETERMINISTIC_SEA_STATES, nsea);
        status = -1;
        return;
    }
    if (ndepths < 0 || ndepths > MAX_DEPTHS) {
        runtime::write_limit_error("DPTH", MAX_DEPTHS, ndepths);
        status = -1;
        return;
    }
    if (level() >= 4) print_sea_cards(nsea);

    NUMBER_OF_SEA_STATES = 0;
    STEPS_PER_SEA_STATE = 0;
    WAVE_LIST_COUNTERS.NWAVES = 0;
    WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE = 0.0f;
    SEA_STATE_STEP_COUNTS.SECOND.fill(0);
    LOAD_CASE_LAYOUT.DEPTH_SECOND_PASS.fill(0);
    LOAD_CASE_LAYOUT.RUNNING.fill(0);
    LOAD_CASE_LAYOUT.WAVE_NUMBER.fill(0);
    CHARACTERISTIC_PHASES.PHASE.fill(0.0f);
    CHARACTERISTIC_PHASES.INCREMENT.fill(0.0f);

    for (int i = 1; i <= nsea; ++i) {
        if (WAVE_INPUT_LIST.COL.I(i, 5) > 0) RUN_CONTROL.SECOND_PASS = 1;
    }
    for (int i = 1; i <= nsea; ++i) {
        if (!fill_sea_state(i)) status = -1;
    }

    RESET_WAVE_TABLE();
    BUILD_WAVE_TABLE(status);

    const auto& s = SEA_STATE_LIST.COL;
    for (int i = 1; i <= nsea; ++i) {
        const int option = s.I(i, 13);
        int first = s.I(i, 7);
        int second = option >= 1 && option <= 6 ? DESIGN_STEPS[option - 1] : first;
        if (s.I(i, 18) > 0 && s.I(i, 19) == 1) {
            // Two steps more, kept within the int range (a count at INT_MAX is refused anyway).
            first = static_cast<int>(std::min<long long>(first + 2LL, INT_MAX));
            second = static_cast<int>(std::min<long long>(second + 2LL, INT_MAX));
        }
        SEA_STATE_STEP_COUNTS.FIRST(i) = first;
        SEA_STATE_STEP_COUNTS.SECOND(i) = second;
    }

    lay_out_load_cases(nsea, ndepths);
    const long long nstat = largest_step_count(nsea, ndepths);
    if (nstat > STEP_LOAD_TOTALS_LIMIT) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A,A,I0)", "    *** ERROR: TOTAL NUMBER OF TIME STEPS TOO LARGE", " NSTAT=", nstat);
        status = -1;
    }

    const int nmprt = MEMBER_CARD_COUNTS.MPRT;
    if (nmprt < 0 || nmprt > MEMBER_PRINT_TABLE.XMPRT.rows()) {
        runtime::write_limit_error("XMPRT", static_cast<int>(MEMBER_PRINT_TABLE.XMPRT.rows()), nmprt);
        status = -1;
    } else {
        for (int k = 1; k <= nmprt; ++k) {
            for (int c = 6; c <= 7; ++c) {
                float& v = MEMBER_PRINT_TABLE.XMPRT(k, c);
                v = static_cast<float>(card_int_trunc(v + 0.1f));
            }
        }
    }

    if (level() >= 3) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A)", " LEAVING SUBROUTINE SPRD81");
    }
    if (level() >= 4) print_sea_states(nsea);
}

}  // namespace tuvel
