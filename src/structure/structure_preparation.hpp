#pragma once
// Structure summary files, weight, switch options and marine growth.

namespace tuvel {

void getStructData(int& status);
void DETERMINE_STRUCTURE_WEIGHT(int& status);
void APPLY_SWITCH_OPTIONS();
void EXTRACT_MARINE_GROWTH(int& status);
void FINISH_MGRW_TABLE(int& status);

}  // namespace tuvel
