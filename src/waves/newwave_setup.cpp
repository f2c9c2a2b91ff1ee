// Set-up of a NewWave of the deterministic wave table from the NEWWAVE card and the wave's height
// (the crest amplitude) and period (the spectral peak period).
#include <cmath>

#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/deck/unit_factors.hpp"
#include "platform/fortran_io.hpp"
#include "waves/table_limits.hpp"
#include "waves/newwave.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "waves/theory_setups.hpp"
#include "state/sea/wave_theory_coefficients.hpp"
#include "runtime/card_values.hpp"

namespace tuvel {

namespace {

// Turns one row of the deterministic wave table into a NewWave. NEWW83 checks the wave index and
// the card count, then evaluate gathers the card and row values, calls EVAKIN in mode 1 and stores
// the results in the row and the coefficient slots. Failures come back as a negative status, which
// NEWW83 reports once through failure. The row is written only after EVAKIN succeeds, so a failed
// set-up leaves its height and period as they were.
constexpr float TWO_PI = 6.2831855f;
constexpr int FREQUENCIES = 100;
// The OMEG and DENS lists hold their count first, then the values.
constexpr int MAX_TABLE_COUNT = NEWWAVE_LIST_VALUES;

int lu() { return LISTING_CONTROL.LU; }
int level() { return LISTING_CONTROL.PRINT_LEVEL; }

void line(const char* text) {
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(A)", text);
}

void failure(int status) {
    // Three lines: two from the write below, one from whichever case follows.
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(A/A,I5)", " *** ERROR RETURN FROM EVAI83", "     ERROR FLAG = ", status);
    switch (status) {
    case -2:
        fio::write(lu(), "(A,A)", "     ONLY ONE WAVE MAY BE SPECIFIED WHEN", " THIS WAVE THEORY IS USED");
        break;
    case -3:
        fio::write(lu(), "(A,A)", "     THE CARD TYPE NEWWAVE MUST BE GIVEN IN THE",
                   " INPUT DECK WHEN THE NEWWAVE THEORY IS USED");
        break;
    default:
        fio::write(lu(), "(A)", "     ERROR CALCULATING WAVE PARAMETERS");
        break;
    }
}

// EVAKIN's set-up for the wave: status 0, or -1.
int evaluate(int iwave) {
    const NewwaveCardBlock& card = NEWWAVE_CARD;
    auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    const float H = wave(iwave, 4);
    const float T = wave(iwave, 5);
    const int spectr = card_int_round(card.NEWWAVE(1));
    // Local copies, because EVAKIN takes freez, ds, delta and nf by reference and may change them;
    // the card keeps its input.
    int freez = card_int_round(card.NEWWAVE(2));
    const int idop = card.NEWWAVE(7) != 0.0f ? 1 : 0;
    const float salpha = card.NEWWAVE(6) * TWO_PI / 360.0f;
    // The card gives the stretching depth as a multiple of the crest amplitude: 0.5 with H = 12
    // gives 6.
    float ds = card.NEWWAVE(4) * H;
    float delta = card.NEWWAVE(5);
    int nf = FREQUENCIES;
    // Range around the peak frequency 1/T: T = 10 s gives 0.035 to 0.35 Hz. T must not be zero.
    float fmin = 0.35f / T, fmax = 3.5f / T;
    int ntab = 0;
    std::span<const float> tabw, tabs;
    if (spectr == 3) {
        ntab = card_int_round(card.OMEG(1));
        // Checked before the spans are formed, since they skip the count slot and trust ntab for
        // their length.
        if (ntab < 2 || ntab > MAX_TABLE_COUNT) {
            report_table_limit("NEWWAVE_CARD", MAX_TABLE_COUNT, ntab);
            return -1;
        }
        tabw = std::span<const float>(card.OMEG.data() + 1, static_cast<std::size_t>(ntab));
        tabs = std::span<const float>(card.DENS.data() + 1, static_cast<std::size_t>(ntab));
        // The end entries serve as the range limits, so the table must ascend; 0.6283 rad/s
        // becomes 0.1 Hz.
        fmin = tabw.front() / TWO_PI;
        fmax = tabw.back() / TWO_PI;
    }
    const float zero = 0.0f;
    float tz = 0.0f, length = 0.0f, etan = 0.0f, velx = 0.0f, accx = 0.0f, velz = 0.0f, accz = 0.0f;
    int status = 0;
    EVAKIN(1, 0, spectr, freez, idop, PHYSICAL_CONSTANTS.G4, H, T, card.NEWWAVE(3), salpha, zero,
           WATER_DEPTH_STATE.DEPTH, card.NEWWAVE(7), ds, delta, nf, fmin, fmax, zero, zero, zero, zero, ntab, tabw,
           tabs, tz, length, etan, velx, accx, velz, accz, status);
    if (status != 0) return -1;
    // The peak period is overwritten by TZ, so a second set-up on the same row would read TZ as
    // its peak period.
    wave(iwave, 5) = tz;
    wave(iwave, 13) = length;
    wave(iwave, 11) = H;
    wave(iwave, 12) = H;
    // The constrained stream-function slots of the wave: no coefficients, the crest amplitude.
    WAVE_THEORY_COEFFICIENTS.SF_COUNT(iwave) = 0.0f;
    WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(iwave, 1) = 0.0f;
    WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(iwave, 2) = H;
    WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(iwave, 3) = 0.0f;
    return 0;
}

}  // namespace

void NEWW83(const int& iwave, int& status) {
    status = 0;
    if (level() >= 4) line(" ENTERING SUBROUTINE AIRY83");
    if (level() >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5)", "    WITH INPUT PARAMETER:", "    IWAVE=", iwave);
    }
    // The order decides the message: index 2 without a card gives -2, not -3. Only index 1 reaches
    // evaluate.
    if (iwave >= 2) status = -2;
    else if (CARD_COUNTS.NEWW < 1) status = -3;
    else if (iwave < 1) status = -1;
    else status = evaluate(iwave);
    if (status < 0) failure(status);
    if (level() >= 4) line(" LEAVING SUBROUTINE AIRY83");
    if (level() >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5)", "    WITH OUTPUT PARAMETER:", "    IERR=", status);
    }
}

}  // namespace tuvel
