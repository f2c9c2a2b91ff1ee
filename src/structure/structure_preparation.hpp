#pragma once
// Structure summary files, weight, switch options and marine growth.

namespace tuvel {

void getStructData(int& status);
// What the structure phase calls in place of getStructData until the sample decks carry an
// interface model: status unchanged, no tables. getStructData ends every run whose structure is
// given on cards alone.
void getStructData_standin(int& status);
void DETERMINE_STRUCTURE_WEIGHT(int& status);
void APPLY_SWITCH_OPTIONS();
void EXTRACT_MARINE_GROWTH(int& status);
void FINISH_MGRW_TABLE(int& status);

}  // namespace tuvel
