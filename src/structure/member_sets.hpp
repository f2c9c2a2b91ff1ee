#pragma once
// Keeping the named element sets of the current superelement type (MEMBER_SETS), resolving the
// card set names to set positions, and a table-free membership look-up by set name.
#include <string>
#include <vector>

#include "state/deck/set_name_tables.hpp"
#include "platform/table.hpp"
#include "platform/text_args.hpp"
#include "state/member/member_sets.hpp"

namespace tuvel {

// Test hook: the name of the set array whose next allocation fails (empty: none fails).
inline std::string SET_ALLOCATION_FAILS;

// The number of cards of a kind as the card reader counted them.
int SET_CARD_COUNT(int kind);

// Keeps the element sets of the current superelement type and resolves the eleven set-name
// tables. Status 0, or the rewind's 7309 (no set group) / 7303 (empty group); read and allocation
// failures end the run (exit codes 30 and 100).
void PREPARE_SETS(int& status);

// Entries 1..count of a name table (entries of `length` characters) to set positions or -1.
// A count above the table's 20000 entries writes the bounds line and leaves list entry 1 at -1.
void RESOLVE_SET_NAMES(int count, std::span<const FText<64>> names, std::span<int> list, int length, int& status);

// The minimum, maximum, range count and ranges of every kept set.
void SET_MAX_MIN_MEM_IDS();

// Looks member m up in the set of the given name and type straight in the model records:
// result 1 in the set, 0 not in it, 2 no such set, -1 a failed read.
void SET_MEMBERSHIP_LOOKUP(TextIn name, int m, int type, int& result, int length);

}  // namespace tuvel
