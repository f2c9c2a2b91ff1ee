// Sea input of a time simulation: the SEASIM, SPECTR, BISEA, ERG, GRID, FRQ, AMP, LOASIM and MPRT
// cards become the sea definition, the simulation control block, the user spectrum and the FFT
// time axis.
#include <algorithm>
#include <cmath>
#include <span>

#include "frame/card_interpreter.hpp"
#include "frame/current_profile_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_cards.hpp"
#include "state/run/load_switches.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "frame/sea_card_modules.hpp"
#include "frame/sea_input.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/simulation_control.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "waves/fft_synthesis.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }

// A labelled dump: the label, then the values ten a line (F11.4), later lines after 11 blanks.
void dump(const char* label, const float* values, int count) {
    // Integer division rounded up: 8 or 10 values take one line, 11 take two.
    ADVANCE_LISTING_LINES((count + 9) / 10);
    fio::write(lu(), "(A,10F11.4:/(11X,10F11.4))", label, std::span<const float>(values, static_cast<std::size_t>(count)));
}

void trace_input() {
    const FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    const SeaCardModulesBlock& m = SEA_CARD_MODULES;
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");
    // A dump needs values that follow one another in memory, so row 1 of SPECTR, and below of ERG,
    // is first gathered into a local table.
    Table1<float, 7> spectr{};
    for (long j = 1; j <= 7; ++j) spectr(j) = m.SPECTR(1, j);
    Table1<float, 5> erg{};
    for (long j = 1; j <= 5; ++j) erg(j) = m.ERG(1, j);
    dump("    SEASIM:", f.SEASIM.data(), 8);
    dump("    SPECTR:", spectr.data(), 7);
    dump("    ERG:   ", erg.data(), 5);
    dump("    GRID:  ", f.GRID.data(), 10);
    dump("    FRQ:   ", f.FRQ.data(), WAVFRQ_TRACE);
    dump("    AMP:   ", f.AMP.data(), WAVAMP_TRACE);
    dump("    LOAsim:", m.LOASIM1.data(), 7);
}

void trace_output() {
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
    dump("    SEASTS:", SEASTS.data(), 10);
    // Ten words from here are the five corner points as x, y pairs.
    dump("    XYCORN:", &SEASTS(XYCORN_WORD), 10);
    dump("    WAVFRQ:", WAVFRQ.data(), WAVFRQ_TRACE);
    dump("    WAVAMP:", WAVAMP.data(), WAVAMP_TRACE);
}

// Row l of IRREGULAR_SEA_DATA from its cards; false when the user spectrum overruns its table.
bool fill_spectrum(long l) {
    IrregularSeaDataBlock& d = IRREGULAR_SEA_DATA;
    const FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    const SeaCardModulesBlock& m = SEA_CARD_MODULES;
    d.set_I(l, 1, static_cast<int>(l));
    int type = 0;
    // Row 1 takes its type and seed from SEASIM and its direction from LOASIM; row 2 takes all
    // three from BISEA. The remaining values come from row l of SPECTR and ERG and from SEASIM,
    // whose direction count both rows share.
    if (l == 1) {
        type = card_int_round(f.SEASIM(3) + 0.1f);
        d.set_R4(l, 3, m.LOASIM1(5));
        d.set_I(l, 18, card_int_trunc(f.SEASIM(7)));
    } else {
        type = card_int_round(m.BISEA(2));
        d.set_R4(l, 3, m.BISEA(1));
        d.set_I(l, 18, card_int_round(m.BISEA(3)));
    }
    d.set_I(l, 2, type);

    const int neldir = card_int_trunc(f.SEASIM(4));
    d.set_I(l, 12, neldir);
    // Several directions take their energy parts from the ERG card of this row; a single direction
    // carries all the energy, hence the 1.0.
    if (neldir > 1) {
        for (long j = 1; j <= 5; ++j) d.set_R4(l, 12 + j, m.ERG(l, j));
    } else if (neldir == 1) {
        d.set_R4(l, 13, 1.0f);
    }

    const auto P = [&](long j) { return m.SPECTR(l, j); };
    // The type decides where the card values go: types below 3 or above 10 use values 2 and 3 as
    // words 19 and 20, type 4 fills words 25 to 30, and types 5 and 6 fill 25 and 26. Type 3 takes
    // its data from the FRQ and AMP cards instead.
    if (type < 3 || type > 10) {
        d.set_R4(l, 19, P(2));
        d.set_R4(l, 20, P(3));
    } else if (type == 4) {
        for (long j = 0; j < 6; ++j) d.set_R4(l, 25 + j, P(2 + j));
    } else if (type == 5 || type == 6) {
        d.set_R4(l, 25, P(2));
        d.set_R4(l, 26, P(3));
    }
    if (type == 2 || type == 12) {
        // The last two are crossed on purpose of the layout: card value 6 goes to word 24 and card
        // value 7 to word 23.
        constexpr long WORD_OF[4] = {21, 22, 24, 23};  // P4, P5, P6, P7
        for (long j = 0; j < 4; ++j) {
            // A value below 1e-6 counts as not given and the word keeps what it held.
            if (P(4 + j) >= 1e-6f) d.set_R4(l, WORD_OF[j], P(4 + j));
        }
    }
    if (type != 3) return true;

    // User spectrum.
    const int n = card_int_trunc(f.FRQ(1) + 0.1f);
    // FRQ holds the count, the lowest and the highest frequency ahead of the n frequencies, hence
    // n + 3 words. Both sizes are tested before anything is copied, so a refused spectrum leaves
    // the tables as they were.
    if (n + 3 > WAVFRQ.size()) {
        runtime::write_limit_error("WAVFRQ", static_cast<int>(WAVFRQ.size()), n + 3);
        return false;
    }
    if (n > WAVAMP.size()) {
        runtime::write_limit_error("WAVAMP", static_cast<int>(WAVAMP.size()), n);
        return false;
    }
    for (long j = 1; j <= std::max(n + 3, 0); ++j) WAVFRQ(j) = f.FRQ(j);
    for (long j = 1; j <= n; ++j) WAVAMP(j) = f.AMP(j);
    const float lowest = f.FRQ(2);
    const float highest = f.FRQ(3);
    // A range on the card replaces the listed frequencies by evenly spaced ones: n = 5 from 0.2 to
    // 1.0 gives a step of 0.2 and 0.2, 0.4, 0.6, 0.8, 1.0. Without a range the copied frequencies
    // stay. A single frequency gets step 0, which avoids dividing by n - 1 = 0.
    if (highest - lowest > 1e-6f) {
        const float step = n > 1 ? (highest - lowest) / static_cast<float>(n - 1) : 0.0f;
        for (long k = 1; k <= n; ++k) WAVFRQ(3 + k) = lowest + static_cast<float>(k - 1) * step;
    }
    return true;
}

}  // namespace

// Fills the sea definition from the cards, or for a measured sea from values already in
// SEAIN_FFT_STATE, then applies the LOASIM values common to both. An error sets status to -1 and
// the work goes on, so later errors are reported too; without one, status keeps the value the
// caller gave it.
void SPRS81(int& status) {
    const FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    const SeaCardModulesBlock& m = SEA_CARD_MODULES;
    IrregularSeaDataBlock& d = IRREGULAR_SEA_DATA;
    SeainFftStateBlock& fft = SEAIN_FFT_STATE;
    const int level = LISTING_CONTROL.PRINT_LEVEL;

    NUMBER_OF_SEA_STATES = 1;
    // Words not set further down must read as 0.0, and nothing may remain from an earlier call.
    WAVFRQ.fill(0.0f);
    WAVAMP.fill(0.0f);
    SEASTS.fill(0.0f);

    if (level >= 3) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE SPRS81");
    }
    if (level >= 4) trace_input();

    const bool measured = fft.MEASURED_SEA != 0;
    if (!measured) {
        for (long j = 1; j <= 9; ++j) SEASIM_PARAMETERS(j) = f.SEASIM(j);
        float dt = f.SEASIM(9);
        // On this path the time step is half of SEASIM value 8 and replaces value 9. It has to be
        // settled before FFT_EXPONENT and the step count near the end use it.
        if (LOAD_LOGICALS.GRID_SEA_PATH != 0) dt = f.SEASIM(8) * 0.5f;
        fft.DT = dt;
        fft.DT0 = dt;
        FFT_EXPONENT(dt, f.SEASIM(6), fft.NEXP);
        d.NSPEC = m.NBISEA > 0 ? 2 : 1;
        // The second spectrum is filled even if the first fails.
        for (long l = 1; l <= d.NSPEC; ++l) {
            if (!fill_spectrum(l)) status = -1;
        }
        const float R = f.GRID(1);
        constexpr double DEGREE = 3.14159265358979323846 / 180.0;
        // Five corners 72 degrees apart on a circle of radius R, starting at 200 degrees and going
        // down to -88. With R = 100 the first is about (-93.97, -34.20).
        for (int k = 0; k < 5; ++k) {
            const double angle = (200.0 - 72.0 * k) * DEGREE;
            SEASTS(XYCORN_WORD + 2 * k) = R * static_cast<float>(std::cos(angle));
            SEASTS(XYCORN_WORD + 2 * k + 1) = R * static_cast<float>(std::sin(angle));
        }
        SEASTS(24) = f.GRID(2);
    }

    MEMBER_STATE.NOSTRETCH = card_int_round(m.LOASIM1(9));

    // LOASIM values.
    const float length = m.LOASIM1(2);
    const float delt = m.LOASIM1(3);
    SEASTS(1) = m.LOASIM1(5);
    // A start time of 1e-6 or less, negative ones included, becomes 0.
    SEASTS(2) = m.LOASIM1(1) > 1e-6f ? m.LOASIM1(1) : 0.0f;
    SEASTS(5) = length;
    SEASTS(7) = delt;
    // Guards the division; if either value is missing, SEASTS(6) stays 0 and STEPS_PER_SEA_STATE
    // is not touched.
    if (length > 1e-6f && delt > 1e-6f) {
        // Part steps are dropped: length 10 with step 3 gives 3.
        const int steps = card_int_trunc(length / delt + 1e-6f);
        SEASTS(6) = static_cast<float>(steps);
        STEPS_PER_SEA_STATE = steps;
    }
    const float c = m.LOASIM1(4);
    SEASTS(8) = c;
    if (c > 0.0f) {
        // The card gives a table number, while the position of that table is what gets stored.
        // Zero or less asks for no current and skips the search.
        if (const int k = current_table_position(c); k > 0) {
            SEA_STEP_STATE.ICUR = k;
            SEASTS(8) = static_cast<float>(k);
        } else {
            ADVANCE_LISTING_LINES(2);
            fio::write(lu(), "(/A,A)", "    *** ERROR:UNDEFINED CURRENT TABLE NUMBER", " ON LOASIM CARD");
            status = -1;
        }
    }
    RunControlBlock& rc = RUN_CONTROL;
    int loacon = card_int_plus_tenth(m.LOASIM1(6));
    int memcon = card_int_plus_tenth(m.LOASIM1(7));
    // Without a load file a request of 1 is turned off, but other values such as 3 stay. With a
    // load file and both requests 0, the file itself is switched off instead.
    if (rc.LOAD_FILE == 0) {
        if (loacon == 1) loacon = 0;
        if (memcon == 1) memcon = 0;
    } else if (loacon == 0 && memcon == 0) {
        rc.ILFSAV = 0;
        rc.LOAD_FILE = 0;
        // The execution summary has already said that the loads will be saved: say otherwise.
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", "    LOACON=0 AND MEMCON=0 ON THE LOASIM CARD: THE LOADS WILL NOT BE SAVED.");
    }
    SEA_STEP_STATE.LOACON = loacon;
    SEA_STEP_STATE.MEMCON = memcon;
    SEASTS(9) = static_cast<float>(loacon);
    SEASTS(10) = static_cast<float>(memcon);
    for (long j = 1; j <= 3; ++j) SEASTS(10 + j) = m.LOASIM2(j);

    // Does for a measured sea what fill_spectrum does from cards: height, period, one direction
    // and the main direction. SEASIM word 8 is set to twice the time step, the reverse of the
    // halving on the grid path.
    if (measured) {
        d.set_R4(1, 19, fft.HS);
        d.set_R4(1, 20, fft.TZ);
        d.set_I(1, 12, 1);
        d.set_R4(1, 3, m.LOASIM1(5));
        SEASIM_PARAMETERS(8) = 2.0f * fft.DT;
        fft.DT0 = fft.DT;
    }

    // Rounded up so the steps cover the full length: length 100 with DT 0.3 gives 334. This
    // follows both branches because either may supply DT; a DT of zero gives 0 steps instead of a
    // division by zero.
    fft.LOAD_FFT_STEPS = fft.DT > 0.0f ? card_int_trunc(std::ceil(length / fft.DT)) : 0;

    if (memcon == 3) {
        MemberPrintTableBlock& p = MEMBER_PRINT_TABLE;
        // The card count is held within the rows of the table, so the loop cannot run past its
        // end.
        const int cards = std::clamp(MEMBER_CARD_COUNTS.MPRT, 0, static_cast<int>(p.XMPRT.rows()));
        for (int k = 1; k <= cards; ++k) {
            // Any positive request in column 6 is reduced to 1.0, so a 4 becomes 1.0; zero and
            // negative values stay.
            if (card_int_plus_tenth(p.XMPRT(k, 6)) > 0) p.XMPRT(k, 6) = 1.0f;
        }
    }

    if (level >= 3) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A)", " LEAVING SUBROUTINE SPRS81");
    }
    if (level >= 5) trace_output();
}

}  // namespace tuvel
