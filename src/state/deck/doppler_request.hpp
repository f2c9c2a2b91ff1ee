#pragma once
// Doppler request of the irregular sea, set by the load-simulation data check: non-zero when the
// current is to shift the frequencies of the random sea.

namespace tuvel {

inline int DOPPLER_REQUEST = 0;

}  // namespace tuvel
