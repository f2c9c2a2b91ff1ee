// Stand-in of the NewWave routine until it is built: records the arguments and returns what
// NEWWAVE_STANDIN holds. A negative status leaves the outputs unchanged, as the routine does.
#include "waves/newwave.hpp"
#include "waves/newwave_standin.hpp"

namespace tuvel {

void EVAKIN(const int& IOPT, const int& DUMP, const int& SPECTR, int& FREEZ, const int& IDOP,
            const float& GRAV, const float& ACREST, const float& /*TP*/, const float& /*GAMMA*/,
            const float& /*SALPHA*/, const float& THETA, const float& DEPTH, const float& US, float& DS,
            float& DELTA, int& NF, const float& /*FMIN*/, const float& /*FMAX*/, const float& XIN,
            const float& TIN, const float& OFFSET, const float& ZJ, const int& /*NTAB*/,
            std::span<const float> /*TABW*/, std::span<const float> /*TABS*/, float& /*TZ*/,
            float& /*L*/, float& ETAN, float& VELX, float& ACCX, float& VELZ, float& ACCZ, int& status) {
    NewwaveStandinBlock& s = NEWWAVE_STANDIN;
    ++s.calls;
    s.iopt = IOPT;
    s.dump = DUMP;
    s.spectr = SPECTR;
    s.freez_in = FREEZ;
    s.idop = IDOP;
    s.nf_in = NF;
    s.grav = GRAV;
    s.acrest = ACREST;
    s.theta = THETA;
    s.depth = DEPTH;
    s.us = US;
    s.xin = XIN;
    s.tin = TIN;
    s.offset = OFFSET;
    s.zj = ZJ;
    FREEZ = s.freez_out;
    NF = s.nf_out;
    DS = s.ds_out;
    DELTA = s.delta_out;
    if (s.status < 0) {
        status = s.status;
        return;
    }
    ETAN = s.etan;
    if (IOPT == 2) return;
    VELX = s.velx;
    ACCX = s.accx;
    VELZ = s.velz;
    ACCZ = s.accz;
}

}  // namespace tuvel
