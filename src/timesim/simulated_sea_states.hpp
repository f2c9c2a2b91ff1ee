#pragma once
// Sea state of each water depth for a time simulation (the sea states of the other load types are
// waves/sea_states.hpp).

namespace tuvel {

// Time simulation, grid path.
void SEAS83(int& status);

// Time simulation, FFT path.
void SEAS83_FFT(int& status);

}  // namespace tuvel
