#pragma once
// Load pass over the superelements and the load summaries.

namespace tuvel {

// One load pass over the structure of the interface model: clears the pass totals, then per
// superelement type (unless a SELI card leaves it out) fills the member and node tables, fixes the
// first load-case number LONO, opens and closes the type on the loads interface file, and per
// occurrence reads the model, finds the legs and runs the member set-up. status is left as it
// came on success; -1 (after the error-return lines) when a model read, a called routine, a table
// bound or an allocation fails; no later occurrence or type then runs.
void SLOA84(int& status);
void SUML84(int& status);
void SELECT_CHARACTERISTIC_STEP(int& status);
// Load options the program does not support: always fails with -1.
void UNSUPPORTED_LOAD_OPTION(int& status);

}  // namespace tuvel
