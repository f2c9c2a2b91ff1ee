#pragma once
// Beam-element load records "BELOAD1 " of a member load vector, and the numbering of load cases.
//
// Member load vector, positions from 1 (I load points, D the member length):
//   1 load-case number; 2 element index IBELM; 3 complex flag C (0 real, 1 complex); 4 I;
//   5 D; 6..5+I the point positions from member end 1, ascending; 6+I..5+4I three components
//   per point (point k at I+3k+3..I+3k+5); with C = 1, 6+4I..5+7I their imaginary parts.
// Positions 1 to 4 are read as nearest integers. The components are written as they come: the
// axes are those of the calling member load routine.
#include <cstddef>
#include <span>

namespace tuvel {

// Writes the records of one member load vector to UNIT (formatted when IFORM is true):
// PAIRING 0 or less chained segments between neighbouring points (stopping at the first segment
// shorter than 1e-6 D), PAIRING 1 independent segments of points 2i-1 and 2i; KIND 1 line-load
// segments, KIND 2 point loads over 1 % of the length. IOPT8 is OPTI(8). status -1 when a record
// fails or would carry a value that is not finite (records already written stay), or when the
// vector is shorter than its counts say or C is not 0 or 1; otherwise unchanged.
void WRITE_BELOAD1(const int& IOPT8, const int& UNIT, const int& IFORM, std::span<const float> VECTOR, int& status,
                   const int& PAIRING, const int& KIND);

// The load-record index of the current step (occurrence, water depth, sea state, step counter).
// status 0; -1 when IDPTH or ISEA lie outside LOAD_CASE_LAYOUT.
void LOAD_RECORD_INDEX(int& index, int& status);
// The load-case number of the current step: first load-case number + index - 1.
void LOAD_CASE_NUMBER(int& number, int& status);
// The load cases of the current superelement type in the current pass (NLC unchanged on a
// deterministic pass other than 1 and 2). status 0.
void NUMBER_OF_LOAD_CASES(int& NLC, int& status);

// Elements first..last (counted from 1) of a real array, every stride-th one.
struct RealView {
    std::span<const float> data;
    std::size_t stride = 1;
    std::size_t size() const { return data.empty() ? 0 : (data.size() - 1) / stride + 1; }
    float operator()(std::size_t i) const { return data[(i - 1) * stride]; }
};

// Looks at elements first..last of VECTOR: all_zero true (-1) when each is 0 (also when last is
// below first), else false (0; a NaN is not 0); write false only when all are 0 and skip is true.
// Positions beyond the view count as the view's end.
void FIRST_NONZERO(const RealView& VECTOR, int first, int last, int skip, int& write, int& all_zero);

}  // namespace tuvel
