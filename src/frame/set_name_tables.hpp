#pragma once
// Storing the set names given on the member-range cards into SET_NAME_TABLES.
#include "platform/table.hpp"
#include "state/deck/set_name_tables.hpp"

namespace tuvel {

// Enters the set name of the k-th card of a kind in its table and in the card's copy; the caller
// has checked k against MAX_SET_NAMES.
void STORE_SET_NAME(int kind, int k, const FText<8>& name);

}  // namespace tuvel
