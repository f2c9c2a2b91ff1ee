#pragma once
// Start of the interface-file toolkit and the database I/O system.

#include "platform/table.hpp"

namespace tuvel {

void QIFTOL(int print_unit, int library_unit, int& ncda, const Table1<int, 2>& cd_units, int nmd, const Table1<int, 7>& md_units, int& status);

}  // namespace tuvel
