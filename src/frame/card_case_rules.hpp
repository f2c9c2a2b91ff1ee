#pragma once
// Rules shared by the cases of the geometry, hydrodynamic and load cards, which read the card's
// values from CARD_INPUT_AREA, and the heap-held tables of the member-range cards.
#include <cstddef>
#include <vector>

#include "frame/card_interpreter.hpp"
#include "platform/table.hpp"

namespace tuvel {

// A card table of R rows (one per card) and C columns, 1-based and bounds-checked like Table2 but
// held on the heap, so that the large tables of the member-range cards cost nothing to reset.
template <class T, std::size_t R, std::size_t C>
struct CardTable {
    std::vector<T> v = std::vector<T>(R * C);

    T& operator()(long i, long j) { return v[offset(i, j)]; }
    const T& operator()(long i, long j) const { return v[offset(i, j)]; }
    static constexpr long rows() { return static_cast<long>(R); }
    static constexpr long cols() { return static_cast<long>(C); }
    T* data() { return v.data(); }

private:
    static std::size_t offset(long i, long j) {
        if (i < 1 || i > static_cast<long>(R)) table_index_fault("CardTable row", i, static_cast<long>(R));
        if (j < 1 || j > static_cast<long>(C)) table_index_fault("CardTable column", j, static_cast<long>(C));
        return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * R;
    }
};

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
