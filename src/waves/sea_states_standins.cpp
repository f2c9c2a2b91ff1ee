// Stand-ins until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "waves/sea_states.hpp"

namespace tuvel {

void SEAF83(int& status) { status = 0; }
void SEAS83(int& status) { status = 0; }
void SEAS83_FFT(int& status) { status = 0; }
void SEAIN_DEALLOCATE() {}

}  // namespace tuvel
