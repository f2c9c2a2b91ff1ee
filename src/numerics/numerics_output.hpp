#pragma once
// Output and run end of the numerical library: whole records on unit 6 (the listing), the
// program's exit, and the size check every routine makes of the arrays it is given.
#include <cstddef>
#include <string>
#include <string_view>

// Writes one whole record on unit 6 (formatted writes with other edit descriptors go through
// fio::write directly).
void numerics_write_record(std::string_view text);

// Ends the run with the code: every unit is closed as at a normal end, then the process exits.
[[noreturn]] void numerics_exit_run(int code);

// Checks that an array of `given` values holds the `needed` ones a routine is about to use.
// When it does not, writes " *** ERROR: <routine>: <array> needs <needed> values, holds <given>"
// on the listing and returns false.
bool numerics_fits(std::string_view routine, std::string_view array, long needed, std::size_t given);

// The same check for a strided vector of n elements (positions 1, 1 + s, ..., 1 + (n - 1) s);
// a stride below 1 fails too.
bool numerics_strided_fits(std::string_view routine, std::string_view array, long n, long stride, std::size_t given);

// " *** ERROR: <table> exceeds its limit of <limit>, index <index>" on the listing.
void numerics_table_error(std::string_view table, long limit, long index);
