#pragma once
// Two small helpers on vectors of 4-byte words: the exchange of two strided vectors and the fill
// of an integer array.
//
// Both take their vectors with their sizes. A count or stride that would reach past a vector
// writes " *** ERROR: <vector> exceeds its limit of <size>, index <i>" on the listing and changes
// nothing.
#include <span>

// Exchanges N elements of X (stride INCX) and Y (stride INCY). A negative stride starts at the
// far end of its vector, element 1 + (1 - N) * stride, as the BLAS exchange does; with both
// strides 1 the elements go three at a time after the remainder of N / 3. N below 1 does nothing.
// The words are only moved, so real vectors are exchanged bit for bit as well.
void INTEGER_VECTOR_SWAP(int N, std::span<int> X, int INCX, std::span<int> Y, int INCY);
void INTEGER_VECTOR_SWAP(int N, std::span<float> X, int INCX, std::span<float> Y, int INCY);

// Sets ARRAY(1..N) to VALUE; N below 1 does nothing.
void INTEGER_FILL(int N, int VALUE, std::span<int> ARRAY);
