#pragma once
// Load-calculation instants of a time simulation with a stream-function constrained wave, made by
// the impact preparation and read by the load passes, the member drivers and the output.
#include <vector>

namespace tuvel {

// Load instants, s; allocated only by the stream-function preparation.
inline std::vector<double> TIMe_vec_load;

struct LoadTimeVectorStateBlock {
    int ADAPTIVE_TIME_STEPPING = 0;  // logical (-1 true): the impact time step is above 0
    int NSTEP = 0;                   // number of load instants of TIMe_vec_load
};

inline LoadTimeVectorStateBlock LOAD_TIME_VECTOR_STATE;

}  // namespace tuvel
