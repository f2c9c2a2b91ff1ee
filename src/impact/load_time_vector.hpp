#pragma once
// Load instants of a time simulation with impact loads (adaptive time stepping around the impact
// zone), s; empty until the stream-function preparation fills it.
#include <vector>

namespace tuvel {

inline std::vector<float> TIMe_vec_load;

}  // namespace tuvel
