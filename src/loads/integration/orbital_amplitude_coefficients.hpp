#pragma once
// Normal drag and inertia coefficients of a NewWave load calculation point from the ratio of the
// orbital amplitude of the flow to the member diameter (A/D), smooth or rough member.

namespace tuvel {

// IADDEP 1 smooth, 2 rough; ZSEG level relative to still water; DIA drag diameter; CVEL horizontal
// current speed; ACREST crest amplitude of the wave. Reads NEWWAVE_LEVEL_MOMENTS. On success CD, CM
// and AD are set and ISTAT is 0; on failure ISTAT is negative and CD, CM are not set.
void FCOF84(const int& IADDEP, const float& ZSEG, const float& DIA, const float& CVEL, const float& ACREST,
            float& CD, float& CM, float& AD, int& ISTAT);

}  // namespace tuvel
