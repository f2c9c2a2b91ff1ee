#pragma once
// Number of cards read per card type, counted for every card of the type before it is stored
// (also for a card that is then refused). Card types not listed keep their count with their table.

namespace tuvel {

struct CardCountsBlock {
    int DPTH = 0;   // water depths
    int FGEO = 0;
    int FMOD = 0;
    int FWAV = 0;
    int MODE = 0;
    int MOMT = 0;
    int MSEG = 0;
    int SEAF = 0;   // frequency-domain sea states
    int SEAS = 0;   // time-simulation sea states
    int GRID = 0;
    int FRQ = 0;
    int AMP = 0;
    int MASS = 0;
    int LONO = 0;
    int OPTI = 0;
    int SEGM = 0;
    int NEWW = 0;   // NEWW card pairs
    int API = 0;
    int TANK = 0;
    int WIND = 0;   // WIND with WINX
    int KSCA = 0;
    int XXXX = 0;   // cards of unsupported load options: every depth fails in the load phase
    int MGRW = 0;   // marine-growth rows
};

inline CardCountsBlock CARD_COUNTS;

}  // namespace tuvel
