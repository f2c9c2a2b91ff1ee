#pragma once
// Administrative-data card files written after the depth loop.

namespace tuvel {

void QORINP(int& status);

}  // namespace tuvel
