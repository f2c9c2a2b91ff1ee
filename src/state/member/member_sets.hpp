#pragma once
// Named element sets of the current superelement type: the sets kept from the model's "GSETMEMB"
// and "TDSETNAM" records by the structure phase, their member ranges, and the card set names
// resolved to set positions; read by the member flags of the load drivers.
#include <span>
#include <vector>

#include "platform/table.hpp"
#include "state/deck/set_name_tables.hpp"

namespace tuvel {

inline constexpr int SET_RECORD_BUFFER = 2000;   // values of one set or concept record read at a time

// The element sets of the superelement type most recently prepared (positions 1 .. NSETS).
struct MemberSetsBlock {
    std::vector<FText<64>> SET_NAMES;   // name at each position: 30 characters left-justified
    std::vector<int> SET_IDS;           // set reference number at each position
    int NSETS = 0;                      // number of sets kept
    std::vector<int> MIN_MEMBER;        // smallest member of each set (2147483647 when empty)
    std::vector<int> MAX_MEMBER;        // largest member (-2147483648 when empty)
    std::vector<int> SETmem_num_of_member_range_pairs;   // number of contiguous ranges per set
    std::vector<int> PAIrs_of_member_ids_ranges;         // NSETS rows by RANGE_COLUMNS, row-major
    int RANGE_COLUMNS = 0;              // 2 x (largest gap count + 1)
    std::vector<int> elements_in_set;   // work list: the members of the set in hand, sorted

    // First and last member of range k (from 1) of set s (from 1).
    int range_first(int s, int k) const { return range(s, 2 * k - 1); }
    int range_last(int s, int k) const { return range(s, 2 * k); }

private:
    int range(int s, int column) const {
        return PAIrs_of_member_ids_ranges[static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(RANGE_COLUMNS) +
                                          static_cast<std::size_t>(column - 1)];
    }
};
inline MemberSetsBlock MEMBER_SETS;

// Per card kind (SetNameKind), entry i of card i: the position of the set it names in MEMBER_SETS,
// or -1; COUNT(kind) the number of cards of the kind read.
struct SetIndexListsBlock {
    std::vector<int> LIST = std::vector<int>(static_cast<std::size_t>(SET_NAME_KINDS) * MAX_SET_NAMES, -1);
    Table1<int, SET_NAME_KINDS> COUNT{};

    int& entry(int kind, int i) {
        return LIST[static_cast<std::size_t>(kind - 1) * MAX_SET_NAMES + static_cast<std::size_t>(i - 1)];
    }
    std::span<int> list(int kind) {
        return std::span<int>(LIST).subspan(static_cast<std::size_t>(kind - 1) * MAX_SET_NAMES, MAX_SET_NAMES);
    }
};
inline SetIndexListsBlock SET_INDEX_LISTS;

// Working values of the set and concept routines kept between calls.
struct SetLookupWorkBlock {
    std::vector<float> RECORD = std::vector<float>(SET_RECORD_BUFFER);   // one record's values
    FText<8> NAME_A, NAME_B;                                              // comparison buffers
    std::vector<int> GAPS;                                                // gap positions of a set
};
inline SetLookupWorkBlock SET_LOOKUP_WORK;

}  // namespace tuvel
