#pragma once
// Sea definition of a time simulation: one row of 30 four-byte words per spectrum (at most two),
// the number of spectra and the member-history bound of the FFT path.
#include "waves/sea_state_lists.hpp"

namespace tuvel {

// Row words (I integer, R real), 1-based:
//  1 I spectrum number (1 or 2)         2 I spectrum type
//  3 R main wave direction, degrees     4-11 not set by the sea input
// 12 I NELDIR, component wave directions [1]
// 13-17 R EPART1..EPART5, energy fractions of the component directions
// 18 I random-phase seed               19 R significant wave height HS
// 20 R zero up-crossing period TZ      21 R SIGMAA [0.07]    22 R SIGMAB [0.09]
// 23 R GAMMA [3.3]                     24 R fourth JONSWAP shape value [0.0081]
// 25-30 R parameters of the two-peak and the Torsethaugen spectra [27 and 30: 3.0]
struct IrregularSeaDataBlock {
    WordTable2<2, 30> ROW;
    int NSPEC = 1;           // number of spectra
    int MAXMEM = 600000;     // member-history bound of the FFT path

    IrregularSeaDataBlock() {
        for (long l = 1; l <= 2; ++l) {
            ROW.I(l, 12) = 1;
            ROW.set_R4(l, 21, 0.07f);
            ROW.set_R4(l, 22, 0.09f);
            ROW.set_R4(l, 23, 3.3f);
            ROW.set_R4(l, 24, 0.0081f);
            ROW.set_R4(l, 27, 3.0f);
            ROW.set_R4(l, 30, 3.0f);
        }
    }
};

inline IrregularSeaDataBlock IRREGULAR_SEA_DATA;

}  // namespace tuvel
