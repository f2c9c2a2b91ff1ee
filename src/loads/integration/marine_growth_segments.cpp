/*
 * Reshapes a column-major table of values along a member, in which rows 2i - 1 and 2i hold the two
 * ends of interval i. One function cuts the table down in place to the part between two bounds of
 * a chosen column. The other splits it at division points, taken as equal parts or from the
 * adaptive switches, and marks the rows at those points; it treats members with level ends apart
 * and changes the caller's table only on success.
 */
#include "loads/integration/marine_growth_segments.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "runtime/unit_conversions.hpp"
#include "state/member/adaptive_points.hpp"

#include "runtime/listing_messages.hpp"

namespace tuvel {

namespace {

// 1-based view of a column-major LD x NCOL table.
struct TableView {
    std::span<float> t;
    int ld;
    // The indices are not range-checked, so callers must keep them inside the table; with LD 10,
    // row 3 of column 2 is element 12.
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
    // Multiplying by s turns a falling column into a rising one, so the comparisons below serve
    // both directions: 10 down to -20 becomes -10 up to 20. The direction is read from the first
    // interval alone, so the column must not turn back.
    const float s = T(1, V) <= T(2, V) ? 1.0f : -1.0f;

    // Clamp the exposed part into the table's range.
    const float first = s * T(1, V), last = s * T(2 * ni, V);
    const float sa = std::clamp(s * A, first, last), sb = std::clamp(s * B, first, last);

    int start = 0, end = 0;
    float fa = 0.0f, fb = 0.0f;
    for (int i = 1; i <= ni; ++i) {
        const float lo = s * T(2 * i - 1, V), hi = s * T(2 * i, V);
        // A bound on a shared boundary goes to the interval inside the wanted part: with 0 to 10
        // and 10 to 20, A = 10 starts in the second and B = 10 ends in the first. The strict side
        // of each test also keeps hi - lo above zero in the division.
        if (lo <= sa && sa < hi) { start = i; fa = (sa - lo) / (hi - lo); }
        if (lo < sb && sb <= hi) { end = i; fb = (sb - lo) / (hi - lo); }
    }
    if (start == 0) { start = ni; fa = 1.0f; }  // A at the table's last value
    if (end == 0) { end = 1; fb = 0.0f; }       // B at the table's first value
    // At least one interval is kept, so NPTS does not fall below 2 even when A equals B on a
    // boundary.
    if (end < start) end = start;

    const int r1 = 2 * start - 1, r2 = 2 * end - 1;
    for (int c = 1; c <= NCOL; ++c) {
        // Both end rows are interpolated before the shift, which can overwrite the rows they come
        // from. Keeping intervals 2 to 3 moves rows 3 to 6 up to rows 1 to 4.
        const float first_row = T(r1, c) + fa * (T(r1 + 1, c) - T(r1, c));
        const float last_row = T(r2, c) + fb * (T(r2 + 1, c) - T(r2, c));
        for (int r = r1; r <= 2 * end; ++r) T(r - r1 + 1, c) = T(r, c);
        T(1, c) = first_row;
        T(2 * (end - start + 1), c) = last_row;
    }
    NPTS = 2 * (end - start + 1);
    // Set directly, so that rounding in the interpolation does not move the bounds.
    T(1, V) = s * sa;
    T(NPTS, V) = s * sb;
}

namespace {

// The division switch of twentieth k (1..19): its sample point's mark.
int division_switch(int k) { return ADAPTIVE_POINTS.ADAPTIVE_POINT_FLAGS(k + 1); }

// Horizontal member: rows 1 to 2 NSEG carry row 1's properties, the accepted division points
// along the member fill rows 2c and 2c+1. Returns the first row that would pass LD, else 0.
int divide_horizontal(const TableView& T, int LD, int NCOL, int NSEG, std::span<int> marks) {
    const int mode = ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE;
    const int n = mode != 0 ? 20 : NSEG;
    if (2 * NSEG > LD) return 2 * NSEG;
    std::array<float, 4> start{}, end{};
    // Saved because the loops below overwrite row 2.
    for (int c = 1; c <= 4; ++c) {
        start[static_cast<std::size_t>(c - 1)] = T(1, c);
        end[static_cast<std::size_t>(c - 1)] = T(2, c);
    }
    for (int r = 2; r <= 2 * NSEG; ++r) {
        for (int c = 5; c <= NCOL; ++c) T(r, c) = T(1, c);
    }
    for (int c = 1; c <= 4; ++c) T(2 * NSEG, c) = end[static_cast<std::size_t>(c - 1)];
    int accepted = 0;
    for (int k = 1; k <= n - 1; ++k) {
        if (mode == -1 && division_switch(k) < 0) continue;
        ++accepted;
        // A division point ends one segment and starts the next, hence two equal rows. With four
        // equal segments over 0 to 8, k = 1 puts 2.0 into rows 2 and 3.
        const int r = 2 * accepted;
        if (r + 1 > LD) return r + 1;
        const double f = static_cast<double>(k) / n;
        for (int c = 1; c <= 4; ++c) {
            const auto i = static_cast<std::size_t>(c - 1);
            const float v = static_cast<float>(start[i] + f * (end[i] - start[i]));
            T(r, c) = v;
            T(r + 1, c) = v;
        }
        marks[static_cast<std::size_t>(r - 1)] = 1;
        marks[static_cast<std::size_t>(r)] = 1;
    }
    if (NCOL >= 9) {
        for (int r = 2; r <= LD; ++r) T(r, 9) = 1.0f;
    }
    return 0;
}

// The cut elevations: NSEG - 1 equal divisions of zf..zl, or the switched twentieths.
std::vector<double> cut_list(double zf, double zl, int NSEG) {
    std::vector<double> cuts;
    if (ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE != 0) {
        for (int k = 1; k <= 19; ++k) {
            if (division_switch(k) > 0) cuts.push_back(zf + k * (zl - zf) / 20.0);
        }
    } else {
        for (int k = 1; k <= NSEG - 1; ++k) cuts.push_back(zf + k * (zl - zf) / NSEG);
    }
    // When the switches give more than NSEG - 1 cuts, those nearest zf are kept.
    if (cuts.size() > static_cast<std::size_t>(std::max(NSEG - 1, 0)))
        cuts.resize(static_cast<std::size_t>(std::max(NSEG - 1, 0)));
    return cuts;
}

// Inserts the cut c into the first interval that holds it with room on both sides; npts grows
// by two. Returns the first row that would pass LD, else 0.
int insert_cut(const TableView& T, int LD, int NCOL, double c, double tol, int& npts, std::span<int> marks) {
    const double s = T(1, 3) <= T(npts, 3) ? 1.0 : -1.0;
    for (int r = 1; r < npts; r += 2) {
        const double z0 = T(r, 3), z1 = T(r + 1, 3);
        // Strict on both sides, so a cut on an existing boundary is dropped and creates no empty
        // interval.
        if (!(s * z0 < s * c && s * c < s * z1)) continue;
        if (std::min(std::fabs(c - z0), std::fabs(c - z1)) <= tol) continue;
        if (npts + 2 > LD) return npts + 2;
        const double f = (c - z0) / (z1 - z0);
        // Runs from the last row back, so that no row is overwritten before it has moved. The
        // interval's old end is then row r + 3, which the interpolation below reads. A cut at -5
        // in 0 to -20 gives 0, -5, -5, -20.
        for (int row = npts; row >= r + 1; --row) {
            for (int col = 1; col <= NCOL; ++col) T(row + 2, col) = T(row, col);
            marks[static_cast<std::size_t>(row + 1)] = marks[static_cast<std::size_t>(row - 1)];
        }
        for (int col = 1; col <= std::min(NCOL, 8); ++col) {
            const float v = static_cast<float>(T(r, col) + f * (T(r + 3, col) - T(r, col)));
            T(r + 1, col) = v;
            T(r + 2, col) = v;
        }
        if (NCOL >= 9) {
            const float e = T(r + 3, 9);
            T(r + 1, 9) = e == 1.0f ? 1.0f : -9.0f;
            T(r + 2, 9) = 1.0f;
        }
        marks[static_cast<std::size_t>(r)] = 1;
        marks[static_cast<std::size_t>(r + 1)] = 1;
        npts += 2;
        return 0;
    }
    return 0;
}

}  // namespace

void MGRW_SEGMENT_TABLE(int NPTS, int LD, int NCOL, std::span<float> table, int NSEG, int& NOUT,
                        std::span<int> marks, int& status) {
    status = 0;
    // Set first, so that the early returns and failures hand back the old count.
    NOUT = NPTS;
    const std::size_t size = static_cast<std::size_t>(std::max(LD, 0)) * static_cast<std::size_t>(std::max(NCOL, 0));
    // The table must hold X, Y, Z and RL, and the arrays the extents the caller gives.
    if (LD < 1 || NCOL < 4 || table.size() < size) {
        runtime::write_limit_error("MGRW SEGMENT TABLE", static_cast<int>(table.size()),
                                   std::max(LD, 1) * std::max(NCOL, 4));
        status = -1;
        return;
    }
    if (marks.size() < static_cast<std::size_t>(LD)) {
        runtime::write_limit_error("MGRW SEGMENT MARKS", static_cast<int>(marks.size()), LD);
        status = -1;
        return;
    }
    // Rows keep -1 unless a division point is written to them, which sets 1.
    std::fill_n(marks.begin(), LD, -1);
    if (NPTS > LD) {
        runtime::write_limit_error("MGRW SEGMENT TABLE", LD, NPTS);
        status = -1;
        return;
    }
    if (NPTS < 2) return;

    // Work on a copy so that a table that runs out of room comes back unchanged.
    std::vector<float> work(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(size));
    const TableView T{work, LD};
    const double zf = T(1, 3), zl = T(NPTS, 3);
    int past = 0;
    int npts = NPTS;
    // With equal end elevations there is no height to cut, so such a member is divided along its
    // length instead.
    if (zf == zl) {
        const int nseg = std::max(NSEG, 1);
        past = divide_horizontal(T, LD, NCOL, nseg, marks);
        npts = 2 * nseg;
    } else {
        const double tol = METRES_TO_USER_LENGTH(0.02f);
        for (const double c : cut_list(zf, zl, NSEG)) {
            past = insert_cut(T, LD, NCOL, c, tol, npts, marks);
            if (past != 0) break;
        }
    }
    // The marks are written directly, not on a copy, so a failure has to clear them again.
    if (past != 0) {
        runtime::write_limit_error("MGRW SEGMENT TABLE", LD, past);
        std::fill_n(marks.begin(), LD, -1);
        status = -1;
        return;
    }
    std::copy(work.begin(), work.end(), table.begin());
    NOUT = npts;
}

}  // namespace tuvel
