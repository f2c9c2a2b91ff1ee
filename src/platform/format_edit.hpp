#pragma once
// Single fields of formatted records: numbers, logicals and texts edited to and from their text
// form exactly as gfortran's run time does it (round half to even on the exact binary value,
// its rules for leading zeros, signs of zero, infinities and NaN, and its G switch points).
#include <string>
#include <string_view>

namespace fio::edit {

// How a real is edited: code 'F', 'E', 'D' (E with a D), 'S' (ES) or 'G'.
struct RealEdit {
    char code = 'F';
    int w = 0;          // field width; 0 for F means as narrow as the value allows
    int d = 0;          // digits after the point (significant digits for G)
    int e = -1;         // exponent digits, -1 when not given
    int k = 0;          // scale factor (kP)
    bool plus = false;  // SP in effect: '+' before positive values
    int comp_d = 0;     // G only: digits fewer in the E form (1 for list-directed output)
};

// Iw (m < 0) or Iw.m; a field of '*' when the value does not fit. w 0: as narrow as possible.
std::string integer_field(long long v, int w, int m, bool plus);
// The field of a real value; single selects REAL*4 behaviour (the G switch test is made in
// single precision, as gfortran makes it). Returns 0, or 62 for a descriptor that cannot edit a
// real (Gw.0, a scale factor out of range for E).
int real_field(double v, bool single, const RealEdit& f, std::string& out);
// Lw: T or F right-justified.
std::string logical_field(bool v, int w);
// Aw of a text of any length (w < 0: the text's own length).
std::string text_field(std::string_view text, int w);

// Input fields. Blanks are ignored (blank_zero: blanks after the first non-blank count as
// zeros), an all-blank field is 0, a sign alone is an error for an integer and +0 for a real.
// Status 0, 64 for a bad field.
int read_integer(std::string_view field, bool blank_zero, long long lo, long long hi, long long& v);
// A real field with d implied decimals and scale factor k (applied when the field has no
// exponent). single converts straight to float (no double rounding). Status 0, 64 bad field,
// 981 overflow or underflow (v then +-infinity or 0, as gfortran leaves it).
int read_real(std::string_view field, int d, int k, bool blank_zero, bool single, double& v);
// Lw input: optional blanks, an optional point, then T or F in either case (a blank field is
// an error, as in gfortran).
int read_logical(std::string_view field, bool& v);

}  // namespace fio::edit
