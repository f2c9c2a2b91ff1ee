#pragma once
// The rule that turns a LEG card's marine-growth code BAWMG into its two factors.

namespace tuvel {

// code 0 to 1: both factors equal code; exactly 2: 0 and 1; exactly 3: 1 and 0; any other value:
// -1 and -1 (an illegal code).
void BAWMG_CODE_MAP(const float& code, float& factor1, float& factor2);

}  // namespace tuvel
