#pragma once
// Pieces of the constrained-wave set-up and its stream-function preparation: the peak period of
// the sea and the time shift of the impact sea state.

namespace tuvel {

// Peak period T_p of spectrum 1 of IRREGULAR_SEA_DATA by its type: 1 T_z/0.70710677, 2 T_z
// sqrt((11 + gamma)/(5 + gamma)), 4 sqrt(TP1^2 + TP2^2), 5 and 6 TP1. Any other type has no peak
// period here: status -1 and " *** ERROR: CONSTRAINED WAVE SET-UP FAILED IN CONSTRAINED_WAVE_SETUP",
// T_p unchanged. Otherwise status 0.
void CONSTRAINED_PEAK_PERIOD(float& T_p, int& status);

// Time shift of the impact sea state (row 1 of IMPact_seastates), only with the impact switch on
// and an IMPS card: half the crest duration of the stream-function wave of period T_a above
// (1 - SPAR) times its crest when FLAG is 1 and SPAR above 1e-5 (a failed search writes "Error
// when trying to find duration of crest." under PREPARE3CDATA and the half duration it returned
// stands), else SPAR seconds. Without an IMPS card the row keeps its value.
void IMPACT_TIME_SHIFT(const float& T_a);

}  // namespace tuvel
