#include "waves/wave_cards.hpp"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "state/deck/current_profile_table.hpp"
#include "runtime/listing_messages.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "runtime/card_values.hpp"

namespace tuvel {

namespace {

// WAVE_INPUT_LIST columns.
enum InputColumn {
    IN_INTERACTION = 1, IN_DEPTH_ID = 2, IN_WIND_METHOD = 3, IN_WIND_INDEX = 4, IN_DESIGN = 5,
    IN_BUOYANCY = 6, IN_STRETCHING = 7, IN_BLOCKAGE = 8, IN_KINEMATICS = 9, IN_WAVE_NUMBER = 10,
    IN_HEADING = 11, IN_NSTEPS = 12, IN_INCREMENT = 13, IN_INITIAL = 14, IN_KIND = 15,
    IN_PERIOD = 16, IN_HEIGHT = 17, IN_CURRENT = 18, IN_THEORY = 19,
};

float field(const Table1<float, 20>& f, long i) { return f(i); }

// Stepping of a SEA card from its phase, time and signed number of steps. A count that rounds to
// 0 gives stepping kind 0 from initial value 0 (the sea input then takes one step). A period of 0
// (calm sea) adds no time term: the sea input replaces a calm sea's stepping anyway.
void store_stepping(int n, float period, float phase, float time, float increment, float signed_steps) {
    auto& w = WAVE_INPUT_LIST.COL;
    const int s = card_int_round(signed_steps);
    int kind = 0;
    float initial = 0.0f;
    if (s < 0) {
        kind = 1;
        initial = phase + (period != 0.0f ? time / period * 360.0f : 0.0f);
    } else if (s > 0) {
        kind = 2;
        initial = period * (phase / 360.0f) + time;
    }
    w.set_R4(n, IN_PERIOD, period);
    w.set_R4(n, IN_INCREMENT, increment);
    w.I(n, IN_KIND) = kind;
    w.set_R4(n, IN_INITIAL, initial);
    w.I(n, IN_NSTEPS) = std::abs(s == INT_MIN ? INT_MAX : s);
}

// The wave number of the n-th card, a second-layout card with number w.
void store_wave_number(int n, int w) {
    auto& col = WAVE_INPUT_LIST.COL;
    if (WAVE_NUMBERS_GIVEN == 0 || n == 1) {
        col.I(n, IN_WAVE_NUMBER) = WAVE_NUMBERS_GIVEN == 0 ? n : w;
        return;
    }
    bool repeated = w == 0;
    for (int k = 1; k < n && !repeated; ++k) repeated = col.I(k, IN_WAVE_NUMBER) == w;
    if (!repeated) {
        col.I(n, IN_WAVE_NUMBER) = w;
        return;
    }
    WAVE_NUMBERS_GIVEN = 0;
    for (int k = 1; k <= n; ++k) col.I(k, IN_WAVE_NUMBER) = k;
}

// Period-definition flag from a current-interaction code: -1 below 0, 0 for 0 and 1, else 1.
int period_flag(float code) {
    int c = card_int_trunc(code);
    if (c > 9) c -= 10;
    return c < 0 ? -1 : (c <= 1 ? 0 : 1);
}

}  // namespace

void SEA_CARD_STORE(int n, const Table1<float, 20>& f) {
    if (n < 1 || n > MAX_SEA_CARDS) {
        runtime::write_limit_error("WAVE_INPUT_LIST", MAX_SEA_CARDS, n);
        return;
    }
    auto& w = WAVE_INPUT_LIST.COL;
    if (n > WAVE_LIST_COUNTERS.NSEA) WAVE_LIST_COUNTERS.NSEA = n;
    const float f1 = field(f, 1);
    if (f1 > 0.1f) {
        // First layout: combined code, current table, H, T, phase, time, increment, steps, heading.
        const float theory = std::fmod(f1, 10.0f);
        w.set_R4(n, IN_THEORY, theory);
        w.I(n, IN_BUOYANCY) = card_int_round((f1 - theory) / 10.0f);
        w.I(n, IN_CURRENT) = card_int_round(field(f, 2));
        w.set_R4(n, IN_HEIGHT, field(f, 3));
        store_stepping(n, field(f, 4), field(f, 5), field(f, 6), field(f, 7), field(f, 8));
        w.set_R4(n, IN_HEADING, field(f, 9));
        w.set_R4(n, IN_KINEMATICS, 1.0f);
        w.set_R4(n, IN_BLOCKAGE, 1.0f);
        w.I(n, IN_STRETCHING) = -1;
        w.I(n, IN_WAVE_NUMBER) = -n;
        return;
    }
    // Second layout: wave number, theory, H, T, phase, time, increment, steps. Heading and the
    // other options stay 0 unless a SEAO card sets them; the two factors and the stretching option
    // start as in the first layout, so that a wave without a SEAO card is loaded in full (factors
    // of 0 would take every wave load away without a word).
    w.set_R4(n, IN_THEORY, field(f, 3));
    w.set_R4(n, IN_HEIGHT, field(f, 4));
    store_stepping(n, field(f, 5), field(f, 6), field(f, 7), field(f, 8), field(f, 9));
    w.I(n, IN_CURRENT) = 0;
    w.set_R4(n, IN_KINEMATICS, 1.0f);
    w.set_R4(n, IN_BLOCKAGE, 1.0f);
    w.I(n, IN_STRETCHING) = -1;
    store_wave_number(n, card_int_round(field(f, 2)));
}

void SEAO_CARD_STORE(int m, const Table1<float, 20>& f, int& position) {
    position = 0;
    if (m < 1 || m > MAX_SEA_CARDS) {
        runtime::write_limit_error("SEAO", MAX_SEA_CARDS, m);
        return;
    }
    if (m > WAVE_LIST_COUNTERS.NSEAO) WAVE_LIST_COUNTERS.NSEAO = m;
    const int key = WAVE_NUMBERS_GIVEN != 0 ? card_int_trunc(field(f, 1)) : m;
    auto& w = WAVE_INPUT_LIST.COL;
    const int nsea = std::min(WAVE_LIST_COUNTERS.NSEA, MAX_SEA_CARDS);
    int i = 1;
    while (i <= nsea && w.I(i, IN_WAVE_NUMBER) != key) ++i;
    if (i > nsea) return;

    const auto factor = [](float x) { return x <= 1.0e-6f ? 1.0f : x; };
    w.set_R4(i, IN_HEADING, field(f, 2));
    w.set_R4(i, IN_KINEMATICS, factor(field(f, 3)));
    w.I(i, IN_CURRENT) = card_int_round(field(f, 4));
    w.set_R4(i, IN_BLOCKAGE, factor(field(f, 5)));
    w.I(i, IN_STRETCHING) = card_int_round(field(f, 6));
    w.I(i, IN_BUOYANCY) = card_int_round(field(f, 7));
    w.I(i, IN_DESIGN) = card_int_round(field(f, 8));
    w.I(i, IN_WIND_INDEX) = card_int_round(field(f, 9));
    w.I(i, IN_WIND_METHOD) = card_int_round(field(f, 10));
    w.I(i, IN_DEPTH_ID) = card_int_round(field(f, 11));
    w.set_R4(i, IN_INTERACTION, field(f, 12));
    position = i;
}

void RESET_WAVE_TABLE() {
    WAVE_LIST_COUNTERS.NWAVES = 0;
    DeterministicWaveTableBlock& t = DETERMINISTIC_WAVE_TABLE;
    t.WAVE.fill(0.0f);
    t.PERIOD_FLAG.fill(-1);
    t.ACTUAL_PERIOD_MARKER.fill(-1.0f);
}

void BUILD_WAVE_TABLE(int& status) {
    const auto& in = WAVE_INPUT_LIST.COL;
    auto& sea = SEA_STATE_LIST.COL;
    DeterministicWaveTableBlock& t = DETERMINISTIC_WAVE_TABLE;
    int& nwaves = WAVE_LIST_COUNTERS.NWAVES;
    const bool currents = CURRENT_PROFILE_TABLE.NTABLES > 0;
    const int nsea = WAVE_LIST_COUNTERS.NSEA;
    if (nsea > MAX_SEA_CARDS) {
        runtime::write_limit_error("SEA_STATE_LIST", MAX_SEA_CARDS, nsea);
        status = -1;
        return;
    }

    for (int i = 1; i <= nsea; ++i) {
        const float code = in.R4(i, IN_THEORY);
        const int o = card_int_trunc(code);
        int order = 0;
        if (o == 6) {
            order = card_int_round((code - 6.0f) * 100.0f);
            if (order == 0) order = 8;
        }
        const int m = sea.I(i, 21);
        if (m >= 0) {
            WAVE_TABLE_CARRY.A = sea.I(i, 22);
            WAVE_TABLE_CARRY.F = period_flag(in.R4(i, IN_INTERACTION));
        }
        const int A = WAVE_TABLE_CARRY.A;
        const int F = WAVE_TABLE_CARRY.F;
        const float H = in.R4(i, IN_HEIGHT);
        const float T = in.R4(i, IN_PERIOD);
        const int current = sea.I(i, 3);
        const float heading = in.R4(i, IN_HEADING);

        int row = 0;
        if (i > 1) {
            for (int k = 1; k <= nwaves && row == 0; ++k) {
                if (o != card_int_round(t.WAVE(k, 1))) continue;
                if (o == 6 && order != card_int_trunc((t.WAVE(k, 1) - 6.0f) * 100.0f + 0.001f)) continue;
                if (H != t.WAVE(k, 4) || T != t.WAVE(k, 5) || m != card_int_round(t.WAVE(k, 3))) continue;
                if (m >= 0 && currents &&
                    (current != card_int_round(t.WAVE(k, 2)) || heading != t.WAVE(k, 10) ||
                     F != t.PERIOD_FLAG(k) || A != card_int_trunc(t.ACTUAL_PERIOD_MARKER(k))))
                    continue;
                row = k;
            }
        }
        if (row == 0) {
            if (nwaves >= MAX_DISTINCT_WAVES) {
                runtime::write_limit_error("DETERMINISTIC_WAVE_TABLE", MAX_DISTINCT_WAVES, nwaves + 1);
                status = -1;
                return;
            }
            row = ++nwaves;
            t.WAVE(row, 1) = o == 6 ? 6.0f + static_cast<float>(order) / 100.0f : static_cast<float>(o);
            t.WAVE(row, 2) = static_cast<float>(current);
            t.WAVE(row, 3) = static_cast<float>(m);
            t.WAVE(row, 4) = H;
            for (int c = 5; c <= 8; ++c) t.WAVE(row, c) = T;
            t.WAVE(row, 10) = heading;
            t.ACTUAL_PERIOD_MARKER(row) = static_cast<float>(A);
            t.PERIOD_FLAG(row) = F;
        }
        sea.I(i, 1) = row;
    }
}

void CLEAR_SEA_STATE_LIST() { SEA_STATE_LIST.COL.w.fill(0); }

}  // namespace tuvel
