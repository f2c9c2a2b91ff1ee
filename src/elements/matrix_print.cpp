/*
 * Writes matrices stored by columns to a Fortran unit in blocks of columns, each block a header of
 * column numbers followed by one line per row. Both printers first check that the array can hold
 * the matrix, because the shared block loop makes no size test itself. They differ in block width,
 * formats and title and leave the rest to that loop.
 */
#include "elements/matrix_print.hpp"

#include <algorithm>
#include <array>

#include "elements/element_arrays.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

bool matrix_fits(std::string_view routine, std::span<const float> A, int NROW, int NCOL, int IW) {
    return element_array_fits(IW, routine, "A", matrix_extent(NROW, NCOL, NROW), A.size());
}

}  // namespace

void print_matrix_blocks(std::span<const float> A, int NROW, int NCOL, int IW, int width, std::string_view header_fmt,
                         std::string_view row_fmt) {
    constexpr int kMaxWidth = 9;
    // The two buffers hold nine entries, and a width of 0 would keep j from advancing.
    width = std::clamp(width, 1, kMaxWidth);
    const ColumnMatrix<const float> a(A, std::max(NROW, 1));
    std::array<int, kMaxWidth> cols{};
    std::array<float, kMaxWidth> row{};
    // Eight columns at width 6 give the blocks 1 to 6 and 7 to 8, so n is 6 and then 2.
    for (int j = 1; j <= NCOL; j += width) {
        const int last = std::min(j + width - 1, NCOL);
        const auto n = static_cast<std::size_t>(last - j + 1);
        for (std::size_t k = 0; k < n; ++k) cols[k] = j + static_cast<int>(k);
        fio::write_fmt(IW, header_fmt, {std::span<const int>(cols.data(), n)});
        for (int i = 1; i <= NROW; ++i) {
            for (std::size_t k = 0; k < n; ++k) row[k] = a(i, j + static_cast<int>(k));
            fio::write_fmt(IW, row_fmt, {i, std::span<const float>(row.data(), n)});
        }
    }
}

void PRINT_MATRIX(std::span<const float> A, int NROW, int NCOL, int IW) {
    if (NCOL <= 0) return;
    if (!matrix_fits("PRINT_MATRIX", A, NROW, NCOL, IW)) return;
    print_matrix_blocks(A, NROW, NCOL, IW, 6, "(/,6I21)", "(I5,1P6E21.13)");
}

void PRINT_NAMED_MATRIX(std::span<const float> A, int NROW, int NCOL, std::string_view NAME, int IW) {
    if (!matrix_fits("PRINT_NAMED_MATRIX", A, NROW, NCOL, IW)) return;
    fio::write(IW, "(/,5X,A6,' = ')", NAME);
    if (NCOL <= 0) return;
    print_matrix_blocks(A, NROW, NCOL, IW, 9, "(/,3X,9(I9,5X))", "(I3,1P9E14.6)");
}

}  // namespace tuvel
