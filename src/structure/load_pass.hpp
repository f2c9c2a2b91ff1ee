#pragma once
// Load pass over the superelements and the load summaries.

namespace tuvel {

void SLOA84(int& status);
void SUML84(int& status);
void SELECT_CHARACTERISTIC_STEP(int& status);
// Load options the program does not support: always fails with -1.
void UNSUPPORTED_LOAD_OPTION(int& status);

}  // namespace tuvel
