#pragma once
// Recording stand-in of the diffraction routines: each call records its arguments and returns the
// values a test sets here. Goes away with the stand-in.
#include <complex>

namespace tuvel {

struct DiffractionStandinBlock {
    int hankel_calls = 0;
    int hankel_n = 0;
    float hankel_x = 0.0f;
    int qncof_calls = 0;
    int qncof_n_in = 0;
    int qncof_n_out = -1;          // the order QNCOF hands back; negative: leave N as it is
    int qncof_lun = 0, qncof_prsw = 0;
    int scat_calls = 0;
    float scat_xp = 0.0f, scat_yp = 0.0f, scat_cx = 0.0f, scat_cy = 0.0f, scat_a = 0.0f;
    float scat_wk = 0.0f, scat_beta = 0.0f;
    int scat_n = 0, scat_lun = 0, scat_prsw = 0;
    std::complex<float> sx{}, sy{}, sz{};   // returned factors S_x, S_y, S_z
};

inline DiffractionStandinBlock DIFFRACTION_STANDIN;

}  // namespace tuvel
