// Card modules of the irregular seas, the load simulation and the automatic segmentation.
#include "frame/sea_card_modules.hpp"

#include "frame/card_case_rules.hpp"
#include "runtime/card_module_lines.hpp"
#include "state/deck/mseg_settings.hpp"

namespace tuvel {

namespace {

// "... exceeded." or "... too small." with the cards specified and the number required.
}  // namespace

// Stores the first 8 card values in the next row of SPECTR; row 1 later serves the main sea and
// row 2 the BISEA sea. The limit is tested before storing, so a third card never reaches the
// table.
void SPECTR_CARD_READ(const Table1<float, 20>& card, int& status) {
    SeaCardModulesBlock& m = SEA_CARD_MODULES;
    status = 0;
    if (m.NSPECTR >= 2) {
        // A refused card is still counted, so the message gives the number of cards so far: 3 on
        // the third.
        m.NSPECTR += 1;
        ModuleErrorLines()
            .text("Number of SPECTR commands exceeded.")
            .text_i4("Number of cards specified", m.NSPECTR)
            .text("Number of SPECTR commands required is: ")
            .i4_text(1, " : for uni-directional sea")
            .i4_text(2, " : for bi-directional sea (BISEA command present)")
            .write("SPECTR_CARD_READ");
        status = -1;
        return;
    }
    m.NSPECTR += 1;
    for (long j = 1; j <= 8; ++j) m.SPECTR(m.NSPECTR, j) = card(j);
}

void BISEA_CARD_READ(const Table1<float, 20>& card, int& status) {
    SeaCardModulesBlock& m = SEA_CARD_MODULES;
    status = 0;
    m.NBISEA += 1;
    if (m.NBISEA > 1) {
        ModuleErrorLines()
            .text("Number of BISEA commands exceeded.")
            .text_i4("Number of cards specified: ", m.NBISEA)
            .text_i4("Maximum number of BISEA commands: ", 1)
            .write("BISEA_CARD_READ");
        status = -1;
    }
    // A later card replaces the earlier one.
    for (long j = 1; j <= 6; ++j) m.BISEA(j) = card(j);
}

// The first card fills LOASIM1 with 9 values and the second LOASIM2 with 4, so the order of the
// cards decides their meaning. A third is counted and refused.
void LOASIM_CARD_READ(const Table1<float, 20>& card, int& status) {
    SeaCardModulesBlock& m = SEA_CARD_MODULES;
    status = 0;
    m.NLOASIM += 1;
    if (m.NLOASIM > 2) {
        ModuleErrorLines()
            .text_i4("CARD LOASIM SPECIFIED", m.NLOASIM, " TIMES")
            .text_i4("MAXIMUM NUMBER OF LOASIM SPECIFICATIONS EQUALS: ", 2)
            .write("LOASIM_CARD_READ");
        status = -1;
        return;
    }
    if (m.NLOASIM == 1) {
        for (long j = 1; j <= 9; ++j) m.LOASIM1(j) = card(j);
    } else {
        for (long j = 1; j <= 4; ++j) m.LOASIM2(j) = card(j);
    }
}

void ERG_CARD_READ(const Table1<float, 20>& card, int& status) {
    SeaCardModulesBlock& m = SEA_CARD_MODULES;
    status = 0;
    // Counted before the return, so the later check sees the true number even though only two rows
    // are stored.
    m.NERG += 1;
    // A third or later card is left to the count check.
    if (m.NERG > 2) return;
    for (long j = 1; j <= 5; ++j) m.ERG(m.NERG, j) = card(j);
}

void MSEG_SETUP(const Table1<float, 20>& card, int& status) {
    MsegSettingsBlock& s = MSEG_SETTINGS;
    status = 0;
    s.AUTO_SEGMENTATION = -1;
    const int n = card_int_round(card(3));
    // The result is always 1 to 20: with card(6) positive, 12 stays 12 and 35 becomes 20. A count
    // or card(6) of zero or less gives 20.
    s.MAX_SEGMENTS = (n <= 0 || card(6) <= 0.0f) ? 20 : (n > 20 ? 20 : n);
    s.VALUE6_FLAG = card(6) <= 0.0f ? -1 : 0;
    s.VALUE5_FLAG = card(5) <= 0.0f ? -1 : 0;
    // A factor of zero or less counts as not given and becomes the neutral 1.0.
    s.FACTOR = card(7) > 0.0f ? card(7) : 1.0f;
    s.GIVEN = -1;
}

}  // namespace tuvel
