#pragma once
// The element library's two matrix printers. Both take the matrix with its size and print nothing
// but an error line when NROW x NCOL values do not fit it.
#include <span>
#include <string_view>

namespace tuvel {

// Prints the NROW x NCOL matrix A (leading dimension NROW) on unit IW in blocks of six columns:
// per block an empty line, the column numbers (I21 each) and one line per row (I5, 1PE21.13 each).
// Nothing when NCOL is 0 or less; only the headers when NROW is 0 or less.
void PRINT_MATRIX(std::span<const float> A, int NROW, int NCOL, int IW);

// Prints an empty line and the title (five blanks, NAME in six positions, " = "), then, when NCOL
// is 1 or more, the matrix in blocks of nine columns: an empty line, the header (three blanks,
// then I9 and five blanks per column) and one line per row (I3, 1PE14.6 each).
void PRINT_NAMED_MATRIX(std::span<const float> A, int NROW, int NCOL, std::string_view NAME, int IW);

// The block loop the library's printers share: for each block of `width` columns (at most nine)
// the header format with the block's column numbers, then the row format with the row number and
// the row's values of the block. A holds the matrix by columns with leading dimension NROW.
void print_matrix_blocks(std::span<const float> A, int NROW, int NCOL, int IW, int width, std::string_view header_fmt,
                         std::string_view row_fmt);

}  // namespace tuvel
