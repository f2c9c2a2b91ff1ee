#pragma once
// Allocating the per-step series of a time simulation (STEP_SERIES_ARRAYS).
#include "state/run/step_series_arrays.hpp"

namespace tuvel {

// Test hook: vector k (1..10) fails to allocate on the next STEP_SERIES_ARRAYS_ALLOCATE; 0 none.
inline int STEP_SERIES_FAILING_VECTOR = 0;

// Allocates the ten vectors with n values each (n below 1: empty) and clears vectors 1 to 9.
// status 0; -1 when any vector could not be allocated (it is left empty).
void STEP_SERIES_ARRAYS_ALLOCATE(const int& n, int& status);

}  // namespace tuvel
