#pragma once
// Checks of the data check on cards the card input stored: the number of SPECTR and ERG cards
// against the spectra the sea needs, and the MFPR diameter with its listing line.

namespace tuvel {

// status 0 when the SPECTR cards are as many as the spectra required (2 with a BISEA card, else 1);

// otherwise their error block and -1.
void CHECK_NUMBER_OF_SPECTR_CARDS_EXCEEDED(int& status);

// Likewise for the ERG cards, checked only for 5 directions.
void CHECK_NUMBER_OF_ERG_CARDS_EXCEEDED(int number_of_directions, int& status);

// Listing line of the members left out of the MacCamy-Fuchs modification (diameter > 0).
void PRINT_MFPR_EXCLUSION();

// Error lines of a negative MFPR diameter; the caller marks the input as failed.
void CHECK_MFPR_CARD();

}  // namespace tuvel
