// Stand-in of the diffraction routines until they are built: records the arguments and returns
// what DIFFRACTION_STANDIN holds.
#include <algorithm>

#include "waves/diffraction.hpp"
#include "waves/diffraction_standin.hpp"

namespace tuvel {

// Clears the whole of both spans whatever N is, so no earlier contents survive. The counter adds
// up over calls, while the recorded arguments are those of the last call.
void HANKEL_SERIES(const int& N, std::span<std::complex<float>> H, std::span<std::complex<float>> HP,
                   const float& X) {
    DiffractionStandinBlock& s = DIFFRACTION_STANDIN;
    ++s.hankel_calls;
    s.hankel_n = N;
    s.hankel_x = X;
    std::fill(H.begin(), H.end(), std::complex<float>{});
    std::fill(HP.begin(), HP.end(), std::complex<float>{});
}

void QNCOF(int& N, std::span<std::complex<float>> Q, std::span<const std::complex<float>> /*HP*/,
           const int& LUN, const int& IPRSW) {
    DiffractionStandinBlock& s = DIFFRACTION_STANDIN;
    ++s.qncof_calls;
    // Must be stored before N is overwritten at the end, or the incoming order would be lost.
    s.qncof_n_in = N;
    s.qncof_lun = LUN;
    s.qncof_prsw = IPRSW;
    std::fill(Q.begin(), Q.end(), std::complex<float>{});
    // Zero is a valid returned order, so only a negative setting leaves N alone.
    if (s.qncof_n_out >= 0) N = s.qncof_n_out;
}

// Records the geometry without evaluating it: a point inside the tank gets the same preset factors
// as one outside, and these are zero until set.
void SCAT(const float& XP, const float& YP, const float& CX, const float& CY, const float& A,
          const float& WK, const float& BETA, std::span<const std::complex<float>> /*Q*/,
          std::complex<float>& SCTVX, std::complex<float>& SCTVY, std::complex<float>& SCTVZ,
          const int& N, const int& LUN, const int& IPRSW) {
    DiffractionStandinBlock& s = DIFFRACTION_STANDIN;
    ++s.scat_calls;
    s.scat_xp = XP;
    s.scat_yp = YP;
    s.scat_cx = CX;
    s.scat_cy = CY;
    s.scat_a = A;
    s.scat_wk = WK;
    s.scat_beta = BETA;
    s.scat_n = N;
    s.scat_lun = LUN;
    s.scat_prsw = IPRSW;
    SCTVX = s.sx;
    SCTVY = s.sy;
    SCTVZ = s.sz;
}

}  // namespace tuvel
