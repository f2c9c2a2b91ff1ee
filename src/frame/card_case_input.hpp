#pragma once
// What the card interpreter hands to the case of one geometry, hydrodynamic or load card: the
// decoded values and the texts read beside them, and the small rules shared by the cases.
#include <cmath>
#include <climits>
#include <cstddef>
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

struct CardCaseInput {
    int row = 0;                   // row of the card group the keyword matched
    FText<4> keyword;              // keyword of that row (as an EQVL card may have renamed it)
    int card_number = 0;           // position of the card in the command input (messages only)
    Table1<float, 20> values{};    // values read with the row's format, the rest 0
    int set_name_given = 0;        // logical: read with the set-name layout (range values are 0)
    FText<8> set_name;             // first word of the name columns, cut to 8 characters
    FText<10> text;                // CPRI: columns 11 to 20
    int leg_first_blank = 0;       // logical: LEG columns 6 to 10 are blank
    int file_name_given = 0;       // logical: SEAI read as a file name and three values
    FText<40> file_name;           // SEAI: columns 11 to 50, left-adjusted
    FText<100> image;              // the card image (TEST reads it again)
};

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

// Value rounded to the nearest whole number, halves away from zero; held inside the int range.
inline int NEAREST_INT(float x) {
    if (std::isnan(x)) return 0;
    const double r = std::round(static_cast<double>(x));
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

// Value truncated toward zero; held inside the int range.
inline int TRUNCATED_INT(float x) {
    if (std::isnan(x)) return 0;
    const double t = std::trunc(static_cast<double>(x));
    if (t >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (t <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(t);
}

// An integer-valued card value: (value + 0.1) truncated.
inline int CARD_INT(float x) { return TRUNCATED_INT(x + 0.1f); }

// Counts one card of a type; true when it is within the limit, else CARD_COUNT_ERROR with the
// card's keyword and false (the card is not stored).
bool COUNT_CARD(int& count, int limit, const CardCaseInput& card, int& error_status);

// The rules of a member-range card: step (value 3) 0 becomes 1, superelement index (value 5) 0
// becomes 1, and with check_order a first member (value 1) above a non-zero last member (value 2)
// is reported with MEMBER_RANGE_ERROR (the card is still stored).
void APPLY_MEMBER_RANGE(Table1<float, 20>& values, bool check_order, const CardCaseInput& card,
                        int& error_status);

// Copies values 1..n of the card into row k of a card table.
template <class T, std::size_t R, std::size_t C>
void STORE_CARD_ROW(CardTable<T, R, C>& table, long k, const Table1<float, 20>& values, long n) {
    for (long j = 1; j <= n; ++j) table(k, j) = static_cast<T>(values(j));
}

}  // namespace tuvel
