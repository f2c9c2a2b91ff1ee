/*
 * Computes each constant on demand from exact powers of two; an index outside 1..4 gives log10 2.
 */
#include "numerics/machine_constants_standin.hpp"

#include <cmath>

namespace tuvel {

float REAL_MACHINE_CONSTANT(int i) {
    switch (i) {
        case 1: return std::ldexp(1.0f, -126);
        case 2: return std::ldexp(1.0f, 127);
        case 3: return std::ldexp(1.0f, -24);
        case 4: return std::ldexp(1.0f, -23);
        default: return std::log10(2.0f);
    }
}

}  // namespace tuvel
