#pragma once
// Set-up of one distinct wave of DETERMINISTIC_WAVE_TABLE for the point kinematics queries, and
// the linear (Airy) set-up.

namespace tuvel {

// The set-up of distinct wave iwave by its theory code (nearest integer of column 1), with the
// period in column 5 and the height in column 4. status 0, or -1 on any failure.
void WAVE_THEORY_SETUP(const int& iwave, int& status);

// Pre-step: when both drag and inertia coefficient tables are given and the code is not 1, the
// linear set-up runs as well, for the Keulegan-Carpenter number. status -1 when it fails.
void WMAX83(const int& iwave, const int& itheo, int& status);

// Linear set-up: omega, k, H/2 and sinh(k d) into WAVE_THEORY_COEFFICIENTS, phase speed, trough,
// crest and wave length into columns 9, 11, 12 and 13. status -1 (nothing written) when the wave
// number does not converge, the period is not positive or the index is outside the tables.
void AIRY83(const int& iwave, int& status);

}  // namespace tuvel
