#pragma once
// Set names given on the member-range cards in place of a member range: per card kind, entry k
// belongs to the k-th card of that kind (8 characters in a 64-character slot, blank when the card
// gives a range), besides an 8-character copy per card. Filled by the card input.
#include <array>
#include <span>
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
    // Per kind, the entries up to the highest one asked for: a run without set names keeps no
    // table (every kind's full table would take 16 MB whether a deck names sets or not).
    std::array<std::vector<FText<64>>, SET_NAME_KINDS> NAME;
    std::array<std::vector<FText<8>>, SET_NAME_KINDS> COPY;

    // Entry k of a kind's table (k from 1), blank until set; an entry outside the table is a
    // programming error.
    FText<64>& name(int kind, long k) { return entry(NAME, kind, k); }
    FText<8>& copy(int kind, long k) { return entry(COPY, kind, k); }
    // Entries 1 .. count of a kind's names.
    std::span<const FText<64>> names(int kind, int count) {
        if (count <= 0) return {};
        name(kind, count);
        return std::span<const FText<64>>(NAME[static_cast<std::size_t>(kind - 1)]).first(static_cast<std::size_t>(count));
    }

private:
    template <class T>
    static T& entry(std::array<std::vector<T>, SET_NAME_KINDS>& table, int kind, long k) {
        if (kind < 1 || kind > SET_NAME_KINDS) table_index_fault("SET_NAME_TABLES kind", kind, SET_NAME_KINDS);
        if (k < 1 || k > MAX_SET_NAMES) table_index_fault("SET_NAME_TABLES entry", k, MAX_SET_NAMES);
        std::vector<T>& v = table[static_cast<std::size_t>(kind - 1)];
        if (v.size() < static_cast<std::size_t>(k)) v.resize(static_cast<std::size_t>(k));
        return v[static_cast<std::size_t>(k - 1)];
    }
};

inline SetNameTablesBlock SET_NAME_TABLES;

}  // namespace tuvel
