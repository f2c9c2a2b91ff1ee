/*
 * Trims a table of row pairs in place to the stretch between two values of one column. Checks of
 * the extents come first and leave the table untouched on failure. Each cut is then found as an
 * interval number and a fraction inside it, the two cut rows are interpolated, and the kept rows
 * move up to row 1. TableView only addresses the caller's storage, so the writes land in the
 * caller's table.
 */
#include "structure/marine_growth_segments.hpp"

#include <algorithm>
#include <cstddef>

#include "runtime/listing_messages.hpp"

namespace tuvel {

namespace {

// 1-based view of a column-major LD x NCOL table.
struct TableView {
    std::span<float> t;
    int ld;
    float& operator()(int row, int col) const {
        return t[static_cast<std::size_t>(row - 1) + static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(ld)];
    }
};

}  // namespace

void MGRW_SUBDIVIDE_MEMBER(float A, float B, int LD, int NCOL, int V, std::span<float> table, int& NPTS,
                           int& status) {
    status = 0;
    if (LD < 1 || NCOL < 1 || table.size() < static_cast<std::size_t>(LD) * static_cast<std::size_t>(NCOL)) {
        runtime::write_limit_error("MGRW SUBDIVIDE TABLE", static_cast<int>(table.size()),
                                   std::max(LD, 1) * std::max(NCOL, 1));
        status = -1;
        return;
    }
    if (V < 1 || V > NCOL) {
        runtime::write_limit_error("MGRW SUBDIVIDE COLUMN", NCOL, V);
        status = -1;
        return;
    }
    if (NPTS > LD) {
        runtime::write_limit_error("MGRW SUBDIVIDE TABLE", LD, NPTS);
        status = -1;
        return;
    }
    if (NPTS < 2) return;

    const TableView T{table, LD};
    const int ni = NPTS / 2;
    // A falling column is negated so that one ascending search serves both directions: 30 to 10
    // becomes -30 to -10.
    const float s = T(1, V) <= T(2, V) ? 1.0f : -1.0f;

    // Clamp the exposed part into the table's range.
    const float first = s * T(1, V), last = s * T(2 * ni, V);
    const float sa = std::clamp(s * A, first, last), sb = std::clamp(s * B, first, last);

    int start = 0, end = 0;
    float fa = 0.0f, fb = 0.0f;
    // Intervals 0-10 and 10-30 with A 5 and B 20 give start 1, fa 0.5, end 2, fb 0.5. A pair of
    // equal values passes neither test, so it causes no division by zero.
    for (int i = 1; i <= ni; ++i) {
        const float lo = s * T(2 * i - 1, V), hi = s * T(2 * i, V);
        if (lo <= sa && sa < hi) { start = i; fa = (sa - lo) / (hi - lo); }
        if (lo < sb && sb <= hi) { end = i; fb = (sb - lo) / (hi - lo); }
    }
    if (start == 0) { start = ni; fa = 1.0f; }  // A at the table's last value
    if (end == 0) { end = 1; fb = 0.0f; }       // B at the table's first value
    if (end < start) end = start;

    const int r1 = 2 * start - 1, r2 = 2 * end - 1;
    for (int c = 1; c <= NCOL; ++c) {
        // Both cut rows are computed before the shift, which can overwrite the rows they come
        // from.
        const float first_row = T(r1, c) + fa * (T(r1 + 1, c) - T(r1, c));
        const float last_row = T(r2, c) + fb * (T(r2 + 1, c) - T(r2, c));
        for (int r = r1; r <= 2 * end; ++r) T(r - r1 + 1, c) = T(r, c);
        T(1, c) = first_row;
        T(2 * (end - start + 1), c) = last_row;
    }
    NPTS = 2 * (end - start + 1);
    T(1, V) = s * sa;
    T(NPTS, V) = s * sb;
}

}  // namespace tuvel
