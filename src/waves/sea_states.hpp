#pragma once
// Sea state of each water depth for the deterministic and frequency-domain load types (the time
// simulation's are timesim/simulated_sea_states.hpp).

namespace tuvel {

// Deterministic.
void SEAD83(int& status);

// Frequency domain.
void SEAF83(int& status);

// Frees the measured-sea and FFT arrays.
void SEAIN_DEALLOCATE();

}  // namespace tuvel
