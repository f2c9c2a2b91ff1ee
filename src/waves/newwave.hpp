#pragma once
// NewWave: the most probable shape of a large crest of a random sea, set up and evaluated by one
// routine in three modes (1 set-up and evaluation, 2 surface, 3 surface and kinematics).
#include <span>

namespace tuvel {

void EVAKIN(const int& IOPT, const int& DUMP, const int& SPECTR, int& FREEZ, const int& IDOP,
            const float& GRAV, const float& ACREST, const float& TP, const float& GAMMA,
            const float& SALPHA, const float& THETA, const float& DEPTH, const float& US, float& DS,
            float& DELTA, int& NF, const float& FMIN, const float& FMAX, const float& XIN,
            const float& TIN, const float& OFFSET, const float& ZJ, const int& NTAB,
            std::span<const float> TABW, std::span<const float> TABS, float& TZ, float& L,
            float& ETAN, float& VELX, float& ACCX, float& VELZ, float& ACCZ, int& status);

}  // namespace tuvel
