// Stand-in of the spectral moments until the wave-spectrum routines are built.
#include <algorithm>
#include <cmath>

#include "waves/table_limits.hpp"
#include "waves/wave_spectra.hpp"

namespace tuvel {

// Integrates by the trapezoidal rule along X but weights the moments with powers of Y, so the two
// frequency scales may differ. Absolute values let X descend and Y be negative.
void SPECTRAL_MOMENTS(const int& NF, std::span<const float> X, std::span<const float> Y, std::span<const float> S,
                      float& M0, float& M1, float& M2, float& M4, float& HS, float& TZ, float& EPS) {
    // Cleared first, so too few points or a short array return zeros.
    M0 = M1 = M2 = M4 = HS = TZ = EPS = 0.0f;
    const long room = static_cast<long>(std::min({X.size(), Y.size(), S.size()}));
    if (NF > room) {
        report_table_limit("SPECTRAL_MOMENTS", static_cast<int>(room), NF);
        return;
    }
    if (NF < 2) return;
    for (int i = 0; i + 1 < NF; ++i) {
        const auto a = static_cast<std::size_t>(i), b = a + 1;
        const float width = std::abs(X[b] - X[a]);
        const float ya = Y[a], yb = Y[b];
        M0 += (S[a] + S[b]) / 2.0f * width;
        M1 += (std::abs(ya) * S[a] + std::abs(yb) * S[b]) / 2.0f * width;
        M2 += (ya * ya * S[a] + yb * yb * S[b]) / 2.0f * width;
        M4 += (ya * ya * ya * ya * S[a] + yb * yb * yb * yb * S[b]) / 2.0f * width;
    }
    // When both moments are negligible, the divisions are skipped and HS, TZ and EPS stay 0. For
    // M0 = 1, M2 = 1 and M4 = 4, HS is 4, TZ 6.283 and EPS sqrt(0.75) = 0.866.
    if (M2 >= 1.0e-15f || M4 >= 1.0e-15f) {
        HS = M0 < 0.0f ? 0.0f : 4.0f * std::sqrt(M0);
        const float q = M0 / M2;
        TZ = q < 0.0f || std::isnan(q) ? 0.0f : 6.2831855f * std::sqrt(q);
        const float r = 1.0f - (M2 / M0) * (M2 / M4);
        EPS = r < 0.0f || std::isnan(r) ? 0.0f : std::sqrt(r);
    }
}

}  // namespace tuvel
