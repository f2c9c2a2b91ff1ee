#pragma once
// Grid path of a time simulation: the kinematics of the whole sea on a horizontal grid, kept on
// MD-files.
#include "platform/table.hpp"

namespace tuvel {

// Generates the grid kinematics of spectrum 1 on MD-file mdfile; the words allocated and the
// word pointer of that area come back.
void GRISIM(const int& mdfile, const float& depth, const float& gravity, const Table1<float, 9>& seasim,
            const float* xycorn, const float& grid_value, long& word_pointer, long& words_allocated, int& status);
// Numbers the cells of the kinematics grid on the MD-file.
void CELNUM(const int& mdfile, int& status);
// Reorders the kinematics file of mdfile_a into an intermediate file on mdfile_b.
void SHUFF1(const int& mdfile_a, const int& mdfile_b, long& word_pointer, int& status);
// Reorders the intermediate file back onto mdfile_a in its final form; the last word address
// written comes back.
void SHUFF2(const int& mdfile_b, const long& word_pointer, const int& mdfile_a, long& words_written, int& status);

}  // namespace tuvel
