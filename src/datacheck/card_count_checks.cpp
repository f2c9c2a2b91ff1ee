/*
 * Compares the stored SPECTR and ERG card counts with the number of spectra the sea needs, and
 * lists or rejects the MFPR diameter. The two count checks clear their status first and share one
 * error block for too many and too few cards. The MFPR routines divide the cases by sign: a
 * positive diameter gives the listing line, a negative one the error lines, zero neither.
 */
#include "datacheck/card_count_checks.hpp"

#include <string>
#include <string_view>

#include "runtime/card_module_lines.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/deck/sea_card_modules.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

void write_count_check(std::string_view routine, std::string_view card, int count, int required) {
    const std::string name(card);
    ModuleErrorLines()
        .text("Number of " + name + (count > required ? " commands exceeded." : " commands too small."))
        .text_i4("Number of cards specified", count)
        .text_i4("Number of " + name + " commands required is: ", required)
        .write(routine);
}

int required_spectra() { return SEA_CARD_MODULES.NBISEA > 0 ? 2 : 1; }

}  // namespace

void CHECK_NUMBER_OF_SPECTR_CARDS_EXCEEDED(int& status) {
    status = 0;
    const int count = SEA_CARD_MODULES.NSPECTR;
    const int required = required_spectra();
    if (count == required) return;
    write_count_check("CHECK_NUMBER_OF_SPECTR_CARDS_EXCEEDED", "SPECTR", count, required);
    status = -1;
}

void CHECK_NUMBER_OF_ERG_CARDS_EXCEEDED(int number_of_directions, int& status) {
    status = 0;
    // For other direction counts the status stays 0 however many ERG cards were given.
    if (number_of_directions != 5) return;
    const int count = SEA_CARD_MODULES.NERG;
    const int required = required_spectra();
    if (count == required) return;
    write_count_check("CHECK_NUMBER_OF_ERG_CARDS_EXCEEDED", "ERG", count, required);
    status = -1;
}

void PRINT_MFPR_EXCLUSION() {
    const float d = HYDRODYNAMIC_CARDS.MFPR;
    if (!(d > 0.0f)) return;
    fio::write(6, "(/6X,'MEMBERS FOR WHICH DIAMETER IS LESS THAN ',F8.5,"
                  "' WILL BE EXCLUDED FROM MACCAMY-FUCHS MODIFICATION')", d);
    // The leading slash makes an empty line before the text, hence two lines.
    ADVANCE_LISTING_LINES(2);
}

void CHECK_MFPR_CARD() {
    if (!(HYDRODYNAMIC_CARDS.MFPR < 0.0f)) return;
    fio::write(6, "(/'  *** ERROR : INCORRECT SPECIFICATION OF 1ST PARAMETER ON CARD MFPR'/"
                  "14X,'NEGATIVE VALUES ARE NOT ACCEPTED')");
    ADVANCE_LISTING_LINES(3);
}

}  // namespace tuvel
