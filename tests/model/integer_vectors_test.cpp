// The integer vector helpers: the exchange against the reference BLAS exchange of real vectors
// holding the same integers, the fill, and counts or strides beyond the vectors.
#include "numerics/integer_vectors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../runtime/unit_capture.hpp"
#include "runtime/settings.hpp"

// Fortran linkage: a lower-case name with a trailing underscore, and each argument, even the count
// and the strides, passed by address.
extern "C" void sswap_(const int* n, float* x, const int* incx, float* y, const int* incy);

using tuvel_test::UnitCapture;
using Lines = std::vector<std::string>;

namespace {

std::vector<int> numbered(int from, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(from + i);
    return v;
}

std::vector<float> as_reals(const std::vector<int>& v) { return std::vector<float>(v.begin(), v.end()); }

TEST(IntegerVectorSwap, AsTheReferenceBlasExchange) {
    const int strides[][2] = {{1, 1}, {2, -1}, {-2, 3}, {1, -1}};
    for (int n = -1; n <= 7; ++n) {
        for (const auto& s : strides) {
            SCOPED_TRACE("n " + std::to_string(n) + " strides " + std::to_string(s[0]) + ", " + std::to_string(s[1]));
            // This is the shortest vector that holds n elements at the stride: 7 elements at
            // stride -2 take 1 + 6 x 2 = 13. The max leaves one element for counts of 0 or less.
            const int len_x = 1 + std::max(n - 1, 0) * std::abs(s[0]);
            const int len_y = 1 + std::max(n - 1, 0) * std::abs(s[1]);
            std::vector<int> x = numbered(1, len_x), y = numbered(101, len_y);
            std::vector<float> rx = as_reals(x), ry = as_reals(y);
            std::vector<float> fx = rx, fy = ry;
            // With a negative stride BLAS starts at the far end, so n = 3 at stride -2 visits
            // elements 5, 3 and 1. The helper has to pair the elements in the same order.
            sswap_(&n, rx.data(), &s[0], ry.data(), &s[1]);
            INTEGER_VECTOR_SWAP(n, x, s[0], y, s[1]);
            INTEGER_VECTOR_SWAP(n, fx, s[0], fy, s[1]);
            EXPECT_EQ(as_reals(x), rx);
            EXPECT_EQ(as_reals(y), ry);
            EXPECT_EQ(fx, rx);
            EXPECT_EQ(fy, ry);
            // A count below 1 must leave both vectors exactly as numbered, which agreement with
            // BLAS alone would not state.
            if (n < 1) {
                EXPECT_EQ(x, numbered(1, len_x));
                EXPECT_EQ(y, numbered(101, len_y));
            }
        }
    }
}

TEST(IntegerFill, FillsOneToN) {
    std::vector<int> a(5, 7);
    INTEGER_FILL(3, -4, a);
    EXPECT_EQ(a, (std::vector<int>{-4, -4, -4, 7, 7}));
    for (int n : {0, -2}) {
        INTEGER_FILL(n, 9, a);
        EXPECT_EQ(a, (std::vector<int>{-4, -4, -4, 7, 7}));
    }
}

TEST(IntegerVectors, CountsBeyondTheVectorsChangeNothing) {
    UNIT_NUMBERS = UnitNumbersBlock{};
    UnitCapture listing(6);
    std::vector<int> x = numbered(1, 5), y = numbered(101, 5);
    INTEGER_VECTOR_SWAP(6, x, 1, y, 1);
    // Three elements at stride -3 reach index 1 + 2 x 3 = 7 of y. x is long enough for its part,
    // yet it stays unchanged too, so no exchange is left half done.
    INTEGER_VECTOR_SWAP(3, x, 1, y, -3);
    INTEGER_FILL(6, 0, x);
    EXPECT_EQ(x, numbered(1, 5));
    EXPECT_EQ(y, numbered(101, 5));
    EXPECT_EQ(listing.lines(), (Lines{" *** ERROR: X exceeds its limit of 5, index 6",
                                      " *** ERROR: Y exceeds its limit of 5, index 6",
                                      " *** ERROR: Y exceeds its limit of 5, index 7",
                                      " *** ERROR: ARRAY exceeds its limit of 5, index 6"}));
}

}  // namespace
