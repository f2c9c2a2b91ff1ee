#pragma once
// The phases of a run: input, model opening, structure, and the water-depth loop with the sea
// state and the load phase of each depth, followed by the releases and the end banners.

namespace tuvel {

// Runs every phase; the outcome is told by the banners on the listing and the run end code
// (0 clean, 2 input errors, 3 other error end).
void RUN_PHASES();
// Both flags are logicals (-1 true), cleared on entry.
void INPUT_PHASE(int& data_check_only, int& input_errors);
void OPNDHS(int& status);
void GM1436(int& status);
void STRUCTURE_PHASE(int& status);
void DEPTH_SETUP(int& status);
void WAVE93(int& status);
void LOAD94(int& status);

}  // namespace tuvel
