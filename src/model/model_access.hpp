#pragma once
// Model-access layer: superelement count of the loaded model.

namespace tuvel {

// Number of superelement types of the loaded model (0 without one).
int GEO_SUPERELEMENT_COUNT(int& count);

}  // namespace tuvel
