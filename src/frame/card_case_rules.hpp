#pragma once
// Rules shared by the cases of the geometry, hydrodynamic and load cards, which read the card's
// values from CARD_INPUT_AREA, and the storing of a card into a heap-held card table.
#include <cstddef>

#include "frame/card_interpreter.hpp"
#include "platform/heap_table.hpp"
#include "platform/table.hpp"

namespace tuvel {

// The rules of a member-range card: step (value 3) 0 becomes 1, superelement index (value 5) 0
// becomes 1, and with check_order a first member (value 1) above a non-zero last member (value 2)
// is reported with MEMBER_RANGE_ERROR under the card's keyword (the card is still stored).
void APPLY_MEMBER_RANGE(Table1<float, 20>& values, bool check_order, int card_number, int& error_status);

// Copies values 1..n of the card into row k of a card table.
template <class T, std::size_t R, std::size_t C>
void STORE_CARD_ROW(CardTable<T, R, C>& table, long k, const Table1<float, 20>& values, long n) {
    for (long j = 1; j <= n; ++j) table(k, j) = static_cast<T>(values(j));
}

}  // namespace tuvel
