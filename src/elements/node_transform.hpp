#pragma once
// Transformation of an element matrix between node systems, and the element-matrix printer that
// writes to the library's print unit.
//
// The element has six freedoms per node, node after node: three translations, then three
// rotations; node k owns rows and columns 6(k-1)+1 to 6(k-1)+6. The rotations of node k are given
// about the axes of its own 3 x 3 system Tk; the translations are the element's own.
//
// T: the node matrices, NNOD x 3 x 3 with the node index running fastest: Tk(i,j) at position
// (k-1) + NNOD ((i-1) + 3 (j-1)). R: the block-diagonal matrix of the element, with the unit block
// on each node's translations and Tk on its rotations; R' the same with every Tk transposed.
// NF = 6 NNOD.
#include <span>
#include <string_view>

namespace tuvel {

// ITRA 1: X (NF x NF) <- R^T X R, W (NF x NF) receives R^T X.
// ITRA 2: W (5 x NF) <- X R' for X of 5 x NF.
// ITRA 3: W (NF x NCOL) <- R^T X for X of NF x NCOL, NCOL not more than NF.
// IERR: left as the caller set it on success; -1, -2, -3 when the shape (or an array that cannot
// hold it: X, W, or T of 9 NNOD values) does not fit ITRA 1, 2 or 3; -4 for another ITRA. On failure
// nothing is transformed and, at print switch 0 or more, the error report goes to IWR.
void ESTR80(std::span<float> X, std::span<float> W, std::span<const float> T, int ISE, int NNOD, int NROW, int NCOL,
            int ITRA, int IWR, int IPSW, int& IERR);

// Prints the NROW x NCOL matrix A (leading dimension NROW) on the library's print unit (IW of SAFE):
// an empty line and "    MATRIX:   " TITLE (A6) "   NUMBER: " NUMBER (I5), then, when NCOL is 1 or
// more, blocks of nine columns: a line of one blank, the column numbers (5X, I13 each) and one line
// per row (I6, 3X, 1PE13.5 each). A that cannot hold the matrix gives one error line and nothing else.
void PRINT_ELEMENT_MATRIX(std::span<const float> A, int NROW, int NCOL, std::string_view TITLE, int NUMBER);

}  // namespace tuvel
