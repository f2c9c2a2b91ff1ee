#pragma once
// Constrained-wave and impact set-up, impact report and release.

namespace tuvel {

void CONSTRAINED_WAVE_SETUP(int& status);
void IMPACT_LOADS_REPORT(int unit);
void IMPACT_ARRAYS_RELEASE();

}  // namespace tuvel
