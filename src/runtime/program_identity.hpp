#pragma once
// The program's identity as the listing header and the interface-file headers give it.
#include <span>

// The program's version routine: program name, spare, version, spare, spare, build date
// (DD-MMM-YYYY), each blank-padded to its span's length.
void GET_PROGRAM_IDENTITY(std::span<char> program, std::span<char> spare_s, std::span<char> version,
                          std::span<char> spare_i, std::span<char> spare_r, std::span<char> date);
