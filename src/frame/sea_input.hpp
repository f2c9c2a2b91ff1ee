#pragma once
// Sea input of the load type, after the command input is read.

namespace tuvel {

// Deterministic.
void SPRD81(int& status);
// Frequency domain.
void SPRF81(int& status);
// Time simulation.
void SPRS81(int& status);

}  // namespace tuvel
