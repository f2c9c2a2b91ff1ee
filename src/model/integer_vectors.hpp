#pragma once
// Vector routines of the interface-file toolkit over 4-byte integer words.
#include <span>

namespace tuvel {

// Exchanges n elements of x (stride incx) and y (stride incy). A negative stride starts at the far
// end of its vector, element 1 + (1 - n) stride, as the BLAS routines do. n below 1 does nothing.
// Nothing is exchanged either when a vector does not hold the n elements its stride reaches.
void INTEGER_VECTOR_SWAP(int n, std::span<int> x, int incx, std::span<int> y, int incy);

}  // namespace tuvel
