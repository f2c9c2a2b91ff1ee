#pragma once
// Linear (Airy) wave transfer factors of a point for the frequency-domain step in work: complex
// particle velocity and acceleration, a complex amplitude X standing for
// Re X cos(omega t) - Im X sin(omega t) with the crest at the origin at t = 0.
#include <array>
#include <complex>
#include <span>

namespace tuvel {

struct TransferFactorsBlock {
    std::array<std::complex<float>, 3> CWVEL{};   // velocity along member axes x, y, z
    std::array<std::complex<float>, 3> CWACC{};   // acceleration along member axes
    std::array<std::complex<float>, 3> CGVEL{};   // velocity, global axes
    std::array<std::complex<float>, 3> CGACC{};   // acceleration, global axes
};

inline TransferFactorsBlock TRANSFER_FACTORS;

// Transfer factors at the point P (global, z from the sea bed) for the step's frequency
// (WAVFRQ(3 + IOMG_FREQ)), wave number and amplitude. IERR is not changed; a negative value on
// entry is reported.
void WVAF84(std::span<const float, 3> P, const int& IERR);

}  // namespace tuvel
