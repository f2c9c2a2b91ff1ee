#pragma once
// Sea state of each water depth for the load type in force.

namespace tuvel {

// Deterministic.
void SEAD83(int& status);
// Frequency domain.
void SEAF83(int& status);
// Time simulation, grid path.
void SEAS83(int& status);
// Time simulation, FFT path.
void SEAS83_FFT(int& status);
// Frees the measured-sea and FFT arrays.
void SEAIN_DEALLOCATE();

}  // namespace tuvel
