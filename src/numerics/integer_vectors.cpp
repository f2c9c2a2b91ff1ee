#include "numerics/integer_vectors.hpp"

#include <utility>

#include "runtime/listing_messages.hpp"

namespace {

// The position (from 1) of the last element a stepped walk of n elements reaches: the far end of
// the walk, whichever way it runs.
long long walk_extent(int n, int inc) {
    const long long step = inc < 0 ? -static_cast<long long>(inc) : inc;
    return 1 + (static_cast<long long>(n) - 1) * step;
}

// True when n elements at stride inc fit in a vector of size words; otherwise the bounds line.
bool walk_fits(const char* vector, int n, int inc, std::size_t size) {
    const long long extent = walk_extent(n, inc);
    if (extent <= static_cast<long long>(size)) return true;
    const int index = extent > 2147483647LL ? 2147483647 : static_cast<int>(extent);
    runtime::write_limit_error(vector, static_cast<int>(size), index);
    return false;
}

template <class W>
void swap_words(int N, std::span<W> X, int INCX, std::span<W> Y, int INCY) {
    if (N < 1) return;
    // A stride of 0 touches element 1 only, as the BLAS exchange does.
    const bool fits_x = walk_fits("X", N, INCX, X.size());
    const bool fits_y = walk_fits("Y", N, INCY, Y.size());
    if (!fits_x || !fits_y) return;
    if (INCX == 1 && INCY == 1) {
        const int m = N % 3;
        for (int i = 0; i < m; ++i) std::swap(X[static_cast<std::size_t>(i)], Y[static_cast<std::size_t>(i)]);
        for (int i = m; i < N; i += 3) {
            const auto k = static_cast<std::size_t>(i);
            std::swap(X[k], Y[k]);
            std::swap(X[k + 1], Y[k + 1]);
            std::swap(X[k + 2], Y[k + 2]);
        }
        return;
    }
    long long ix = INCX < 0 ? (1 - static_cast<long long>(N)) * INCX : 0;
    long long iy = INCY < 0 ? (1 - static_cast<long long>(N)) * INCY : 0;
    for (int i = 0; i < N; ++i) {
        std::swap(X[static_cast<std::size_t>(ix)], Y[static_cast<std::size_t>(iy)]);
        ix += INCX;
        iy += INCY;
    }
}

}  // namespace

void INTEGER_VECTOR_SWAP(int N, std::span<int> X, int INCX, std::span<int> Y, int INCY) {
    swap_words(N, X, INCX, Y, INCY);
}

void INTEGER_VECTOR_SWAP(int N, std::span<float> X, int INCX, std::span<float> Y, int INCY) {
    swap_words(N, X, INCX, Y, INCY);
}

void INTEGER_FILL(int N, int VALUE, std::span<int> ARRAY) {
    if (N < 1) return;
    if (!walk_fits("ARRAY", N, 1, ARRAY.size())) return;
    for (int i = 0; i < N; ++i) ARRAY[static_cast<std::size_t>(i)] = VALUE;
}
