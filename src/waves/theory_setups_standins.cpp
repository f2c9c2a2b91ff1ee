// Stand-ins until the stream-function and NewWave set-ups arrive: each refuses the wave with status -1.
#include "waves/theory_setups.hpp"

namespace tuvel {

void SSFN83(const int&, int& status) { status = -1; }
void NEWW83(const int&, int& status) { status = -1; }

}  // namespace tuvel
