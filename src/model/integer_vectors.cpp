/*
 * Swaps two strided integer vectors in place, once both spans are known to reach the farthest
 * element the strides touch.
 */
#include "model/integer_vectors.hpp"

#include <cstdlib>
#include <utility>

namespace tuvel {

namespace {

// The direction of the stride does not matter here: n = 4 with inc = -3 needs 1 + 3 * 3 = 10
// words. The 64-bit product cannot overflow.
bool holds(std::span<int> v, int n, int inc) {
    return 1 + static_cast<long long>(n - 1) * std::llabs(inc) <= static_cast<long long>(v.size());
}

}  // namespace

void INTEGER_VECTOR_SWAP(int n, std::span<int> x, int incx, std::span<int> y, int incy) {
    if (n < 1) return;
    if (!holds(x, n, incx) || !holds(y, n, incy)) return;
    if (incx == 1 && incy == 1) {
        // The remainder of n / 3 first, then three elements at a time.
        const int m = n % 3;
        for (int i = 0; i < m; ++i) std::swap(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]);
        for (int i = m; i < n; i += 3)
            for (int k = i; k < i + 3; ++k) std::swap(x[static_cast<std::size_t>(k)], y[static_cast<std::size_t>(k)]);
        return;
    }
    // With n = 4 and incx = -2 the start is (1 - 4) * -2 = 6, and the walk visits 6, 4, 2, 0.
    long long ix = incx < 0 ? static_cast<long long>(1 - n) * incx : 0;
    long long iy = incy < 0 ? static_cast<long long>(1 - n) * incy : 0;
    for (int i = 0; i < n; ++i, ix += incx, iy += incy)
        std::swap(x[static_cast<std::size_t>(ix)], y[static_cast<std::size_t>(iy)]);
}

}  // namespace tuvel
