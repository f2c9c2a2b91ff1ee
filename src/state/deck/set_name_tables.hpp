#pragma once
// Set names given on the member-range cards in place of a member range: per card kind, entry k
// belongs to the k-th card of that kind (8 characters in a 64-character slot, blank when the card
// gives a range), besides an 8-character copy per card. Filled by the card input.
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

enum SetNameKind {
    SET_ELIM = 1, SET_FLOO, SET_COND, SET_SPEC, SET_CDIR, SET_MEMG, SET_CDWN, SET_BUOA, SET_CIMP,
    SET_MPRT, SET_MEMS,
};
inline constexpr int SET_NAME_KINDS = 11;
inline constexpr int MAX_SET_NAMES = 20000;   // entries per kind

struct SetNameTablesBlock {
    std::vector<FText<64>> NAME = std::vector<FText<64>>(SET_NAME_KINDS * MAX_SET_NAMES);
    std::vector<FText<8>> COPY = std::vector<FText<8>>(SET_NAME_KINDS * MAX_SET_NAMES);

    // Entry k of a kind's table (k from 1); an entry outside the table is a programming error.
    FText<64>& name(int kind, long k) { return NAME[index(kind, k)]; }
    FText<8>& copy(int kind, long k) { return COPY[index(kind, k)]; }

private:
    static std::size_t index(int kind, long k) {
        if (kind < 1 || kind > SET_NAME_KINDS) table_index_fault("SET_NAME_TABLES kind", kind, SET_NAME_KINDS);
        if (k < 1 || k > MAX_SET_NAMES) table_index_fault("SET_NAME_TABLES entry", k, MAX_SET_NAMES);
        return static_cast<std::size_t>(kind - 1) * MAX_SET_NAMES + static_cast<std::size_t>(k - 1);
    }
};

inline SetNameTablesBlock SET_NAME_TABLES;

}  // namespace tuvel
