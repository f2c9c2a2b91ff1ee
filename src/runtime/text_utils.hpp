#pragma once
// Text and number utilities on blank-padded fixed-length texts.
//
// Positions are counted from 1. Besides the blank, the null character counts as blank wherever a
// routine looks for a non-blank character, unless the routine says otherwise. No routine writes
// past the text it is given.
#include <span>

#include "platform/table.hpp"
#include "platform/text_args.hpp"

// ---- Lengths and positions --------------------------------------------------------------------
// Position of the last character that is neither blank nor null; 0 when there is none.
int LAST_NONBLANK(tuvel::TextIn text);
// Position of the first such character; length + 1 when there is none.
int FIRST_NONBLANK(tuvel::TextIn text);
// As FIRST_NONBLANK, but -1 when there is none.
int FIRST_NONBLANK_OR_NONE(tuvel::TextIn text);
// Length without trailing blanks and nulls.
int TRIMMED_LENGTH(tuvel::TextIn text);
// Length without trailing blanks (nulls count as characters).
int BLANK_TRIM_LENGTH(tuvel::TextIn text);

// ---- Case ---------------------------------------------------------------------------------------
// 'a' to 'z' become 'A' to 'Z' in place; nothing else changes.
void TO_UPPER(tuvel::TextField text);
char UPPER_CHAR(char c);

// ---- Justification ------------------------------------------------------------------------------
// Rewrites the text in place by the first two characters of the mode, upper-cased: C centre,
// I initial capitals, LO lower case, LE left, R right, U upper case, +H blanks to '-', -H '-' to
// blanks, -T tabs to blanks, X: remove the characters listed from the mode's third on. The result
// carries no meaning (0).
int JUSTIFY_TEXT(tuvel::TextField text, tuvel::TextIn mode);

// ---- Keywords and fields ------------------------------------------------------------------------
// Index (from 1) of the entry of table(1..n) that the word selects, case-insensitively: an exact
// entry at once, else the only abbreviation (each hyphen part may be shortened); 0 when none,
// minus their number when several match. The word and an entry need only agree up to the end of
// the shorter of the two, so a word that goes on past an entry's end also selects it. n is
// limited to the table's size.
int MATCH_KEYWORD(tuvel::TextIn word, const tuvel::TextList& table, int n);

// The n-th field of a text whose fields are separated by runs of the separator text. Status 0;
// -1 with a blank field when the text has fewer than n fields; n below 1 gives a blank field.
void SPLIT_FIELDS(tuvel::TextIn text, int n, tuvel::TextIn separator, tuvel::TextField field,
                  int& status);

// GET (any operation but "PUT") or PUT field n (from 0) of a blank-separated list in which a
// field "," stands for an empty field.
void COMMA_FIELD(tuvel::TextIn operation, tuvel::TextField list, int n, tuvel::TextField value);

// Lines of SPLIT_AT_NEWLINES.
using NewlineLine = tuvel::FText<125>;
// Splits a null-terminated text at its newlines into lines (at most lines.size() are stored;
// count is the number stored). Characters after the last newline are not stored; the result is
// the position after them in the line being built (1 when there are none).
int SPLIT_AT_NEWLINES(tuvel::TextIn text, std::span<NewlineLine> lines, int& count);

// result := first + second + third, each without trailing blanks, cut at the result's length.
void JOIN_TEXTS(tuvel::TextIn first, tuvel::TextIn second, tuvel::TextIn third,
                tuvel::TextField result);

// Switch 0: the text as one record on the print unit of PUTGET_UNITS; any other switch nothing.
void WRITE_PRINT_LINE(int switch_value, tuvel::TextIn text);

// ---- Numbers to text ----------------------------------------------------------------------------
// The integer's digits placed by the justification's first letter: C centred and R right-adjusted
// in the field width, Z right-adjusted with leading zeros, else left-adjusted. Length: the width
// for C, R and Z, the number of characters for L. The field never reaches past the text; digits
// that do not fit fill the field with '*'.
void INT_TO_TEXT(int value, tuvel::TextIn justification, tuvel::TextField text, int width,
                 int& length);
// Left-adjusted conversion with the text's own length as the field.
void INT_TO_TEXT(int value, tuvel::TextIn justification, tuvel::TextField text, int& length);

// Form "Pretty" (any form starting with 'P'): the shortest general form with at most `digits`
// significant digits (0: 6 for a real, 11 for a double); a form starting with '(' is the format
// itself. Placed as by INT_TO_TEXT; a failed write fills the field width with '*'.
void REAL_TO_TEXT(float value, tuvel::TextIn justification, tuvel::TextIn form, int digits,
                  tuvel::TextField text, int width, int& length);
void DOUBLE_TO_TEXT(double value, tuvel::TextIn justification, tuvel::TextIn form, int digits,
                    tuvel::TextField text, int width, int& length);
