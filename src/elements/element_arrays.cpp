/*
 * Computes how many values a strided vector or a column-stored matrix reaches, and compares such a
 * need with what the caller's array holds.
 */
#include "elements/element_arrays.hpp"

#include <cstdlib>
#include <string>

#include "platform/fortran_io.hpp"

namespace tuvel {

long long strided_extent(int n, int inc) {
    if (n < 1) return 0;
    return 1 + static_cast<long long>(n - 1) * std::llabs(inc);
}

long long matrix_extent(int rows, int cols, int ld) {
    if (rows < 1 || cols < 1) return 0;
    // The last column needs only its rows, not a full ld: rows 3, cols 4, ld 5 reach 5 * 3 + 3 =
    // 18.
    return static_cast<long long>(ld) * (cols - 1) + rows;
}

bool element_array_fits(int IW, std::string_view routine, std::string_view array, long long needed,
                        std::size_t given) {
    if (needed <= static_cast<long long>(given)) return true;
    fio::write(IW, "(A)",
               " *** ERROR: " + std::string(routine) + ": " + std::string(array) + " needs " +
                   std::to_string(needed) + " values, holds " + std::to_string(given));
    return false;
}

}  // namespace tuvel
