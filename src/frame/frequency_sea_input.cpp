// Sea input of a frequency-domain run: the SEAF, FRQ, AMP, SPECTR and MPRT cards become the sea
// states, the frequency and amplitude tables, the spectrum of the spectral linearisation and the
// selection codes of the member load print.
#include <algorithm>
#include <span>

#include "state/deck/card_counts.hpp"
#include "frame/card_interpreter.hpp"
#include "frame/current_profile_table.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/frequency_sea_data.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "frame/sea_card_modules.hpp"
#include "frame/sea_input.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/simulation_control.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"

namespace tuvel {

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float EMPTY = 1e-6f;

int lu() { return LISTING_CONTROL.LU; }

// A labelled dump: the label, then the values ten a line (F11.4), later lines after 11 blanks.
void dump_values(const char* label, const float* values, int count) {
    ADVANCE_LISTING_LINES(std::max((count + 9) / 10, 1));
    fio::write(lu(), "(A,10F11.4:/(11X,10F11.4))", label,
               std::span<const float>(values, static_cast<std::size_t>(std::max(count, 0))));
}

int seaf_cards() { return std::clamp(CARD_COUNTS.SEAF, 0, static_cast<int>(FREQUENCY_SEA_PARAMETERS.SEAFRQ.rows())); }
int mprt_cards() {
    return std::clamp(MEMBER_CARD_COUNTS.MPRT, 0, static_cast<int>(MEMBER_PRINT_TABLE.XMPRT.rows()));
}

void trace_input() {
    const FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");
    for (long i = 1; i <= seaf_cards(); ++i) {
        const float seafrq[3] = {f.SEAFRQ(i, 1), f.SEAFRQ(i, 2), f.SEAFRQ(i, 3)};
        dump_values("    SEAFRQ:", seafrq, 3);
    }
    dump_values("    FRQ   :", f.FRQ.data(), WAVFRQ_TRACE);
    dump_values("    AMP   :", f.AMP.data(), WAVAMP_TRACE);
    float spectr[7];
    for (long j = 1; j <= 7; ++j) spectr[j - 1] = SEA_CARD_MODULES.SPECTR(1, j);
    dump_values("    SPECTR:", spectr, 7);
}

void trace_output(int n) {
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A/A,I1)", "    WITH COMMON OUTPUT PARAMETERS:", "    LINMET=", RUN_CONTROL.LINMET);
    const int states = std::clamp(NUMBER_OF_SEA_STATES, 0, static_cast<int>(SEASTF.rows()));
    for (long i = 1; i <= states; ++i) {
        float row[8];
        for (long j = 1; j <= 8; ++j) row[j - 1] = SEASTF(i, j);
        dump_values("    SEASTF:", row, 8);
    }
    dump_values("    WAVFRQ:", WAVFRQ.data(), n + 3);
    dump_values("    WAVAMP:", WAVAMP.data(), n);
    dump_values("    WAVGEN_freq:", WAVGEN_freq.data(), 20);
    for (long k = 1; k <= mprt_cards(); ++k) {
        float row[6];
        for (long j = 1; j <= 6; ++j) row[j - 1] = MEMBER_PRINT_TABLE.XMPRT(k, j);
        dump_values("    XMPRT :", row, 6);
    }
}

// The spectrum of SPECTR card 1; false when its type is neither Pierson-Moskowitz nor JONSWAP.
bool copy_spectrum() {
    const auto P = [](long j) { return SEA_CARD_MODULES.SPECTR(1, j); };
    WAVGEN_freq(3) = P(8);
    WAVGEN_freq(8) = P(2);
    WAVGEN_freq(9) = P(3);
    for (long j = 0; j < 4; ++j) WAVGEN_freq(10 + j) = P(4 + j);
    const int ispect = card_int_plus_tenth(P(8));
    if (ispect == 2) {
        constexpr float DEFAULTS[4] = {0.07f, 0.09f, 0.0081f, 3.3f};   // SIGMAA, SIGMAB, alpha, GAMMA
        for (long j = 0; j < 4; ++j) {
            if (WAVGEN_freq(10 + j) < EMPTY) WAVGEN_freq(10 + j) = DEFAULTS[j];
        }
    }
    if (ispect == 1 || ispect == 2) return true;
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(A/A/A,I3)", "  ***ERROR IN SUBROUTINE SPRF81:", "     ISPECT SHOULD BE EQUAL TO 1 OR 2, ",
               "     BUT ARE NOW ", ispect);
    return false;
}

// One SEASTF row per SEAF card; false when a current table is not defined.
bool fill_sea_states() {
    const FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    bool good = true;
    NUMBER_OF_SEA_STATES = seaf_cards();
    for (int i = 1; i <= NUMBER_OF_SEA_STATES; ++i) {
        const float c = f.SEAFRQ(i, 2);
        SEASTF(i, 3) = c;
        if (c > 0.0f) {
            if (const int k = current_table_position(c); k > 0) {
                SEASTF(i, 3) = static_cast<float>(k);
            } else {
                ADVANCE_LISTING_LINES(2);
                fio::write(lu(), "(/A,I5,A)", "    *** ERROR:UNDEFINED CURRENT TABLE NUMBER", i, "TH CARD *SEAFRQ *");
                good = false;
            }
        }
        SEASTF(i, 7) = f.FRQ(1);
        SEASTF(i, 8) = f.SEAFRQ(i, 3);
    }
    return good;
}

// 2 pi / T, or 0 for a period that is not given (at most 1e-6).
float frequency_of(float period) { return period > EMPTY ? TWO_PI / period : 0.0f; }

// The n circular frequencies in WAVFRQ words 4 to n + 3.
void fill_frequencies(int n) {
    const FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    WAVFRQ(1) = f.FRQ(1);
    WAVFRQ(2) = frequency_of(f.FRQ(2));
    WAVFRQ(3) = frequency_of(f.FRQ(3));
    const float first = WAVFRQ(2);
    const float last = WAVFRQ(3);
    if (last - first > EMPTY) {
        // Evenly spaced between the frequencies of the first and the last period; a single
        // frequency is the first.
        const float step = n > 1 ? (last - first) / static_cast<float>(n - 1) : 0.0f;
        for (int k = 1; k <= n; ++k) WAVFRQ(3 + k) = first + static_cast<float>(k - 1) * step;
    } else {
        for (int k = 1; k <= n; ++k) WAVFRQ(3 + k) = frequency_of(f.FRQ(3 + k));
    }
}

// WAVAMP and the wave-height allowance of the linearisation method.
void fill_amplitudes(int n) {
    float& allowance = WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE;
    allowance = 0.0f;
    if (RUN_CONTROL.LINMET == 1) {
        for (int k = 1; k <= n; ++k) WAVAMP(k) = 1.0f;
    } else if (RUN_CONTROL.LINMET == 2) {
        for (int k = 1; k <= n; ++k) {
            WAVAMP(k) = 0.5f * FREQUENCY_SEA_PARAMETERS.AMP(k);
            allowance = std::max(allowance, WAVAMP(k));
        }
    }
}

// MPRT sea state and frequency selections as single codes: regular case (K, L) = (K - 1) n + L,
// R + K a whole sea state, R + S + 1 everything, R + S + L + 1 frequency L of every sea state.
void encode_print_selections(int n, int R) {
    const int S = NUMBER_OF_SEA_STATES;
    if (S <= 0) return;
    auto& x = MEMBER_PRINT_TABLE.XMPRT;
    for (long c = 1; c <= mprt_cards(); ++c) {
        const int K = card_int_plus_tenth(x(c, 6));
        const int L = card_int_plus_tenth(x(c, 7));
        int code = 0;
        if (K >= 1 && L >= 1) {
            if (K <= S && L <= n) code = (K - 1) * n + L;
        } else if (K >= 1) {
            if (K <= S) code = R + K;
        } else if (L <= 0) {
            code = R + S + 1;
        } else if (L <= n) {
            code = R + S + L + 1;
        }
        if (code > 0) x(c, 6) = static_cast<float>(code);
    }
}

}  // namespace

void SPRF81(int& status) {
    const FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    const int level = LISTING_CONTROL.PRINT_LEVEL;

    WAVAMP.fill(0.0f);
    WAVFRQ.fill(0.0f);
    for (long j = 1; j <= SEASTF.cols(); ++j) {
        for (long i = 1; i <= SEASTF_CLEARED_ROWS; ++i) SEASTF(i, j) = 0.0f;
    }

    if (level >= 3) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE SPRF81");
    }
    if (level >= 4) trace_input();

    RUN_CONTROL.LINMET = card_int_plus_tenth(f.SEAFRQ(1, 1));
    int n = 0;
    if (RUN_CONTROL.LINMET == 1 && !copy_spectrum()) {
        status = -1;
    } else {
        if (!fill_sea_states()) status = -1;

        n = std::max(card_int_plus_tenth(f.FRQ(1)), 0);
        if (n > AMP_ROOM) {
            ADVANCE_LISTING_LINES(1);
            runtime::write_limit_error("WAVFRQ", AMP_ROOM, n);
            status = -1;
            n = 0;
        }
        fill_frequencies(n);

        const int R = NUMBER_OF_SEA_STATES * n;
        STEPS_PER_SEA_STATE = R;
        if (R > MAX_REGULAR_LOAD_CASES) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(/A,A/A,I4,A,I4,A,I4)", "    *** ERROR *** NUMBER OF SEASTATES TIMES",
                       " FREQUENCIES IS TOO LARGE", "      NSTAT=", R, "   NSEAST=", NUMBER_OF_SEA_STATES,
                       "   NOMG=", n);
            status = -1;
        }
        fill_amplitudes(n);
        encode_print_selections(n, R);
    }

    if (level >= 3) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A)", " LEAVING SUBROUTINE SPRF81");
    }
    if (level >= 5) trace_output(n);
}

}  // namespace tuvel
