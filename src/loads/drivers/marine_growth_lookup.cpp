/*
 * Tries the rows of the requested zone first and then those of zone 0, and takes the growth from
 * the first zone that covers the level. The sign of column 1 in a zone's first row chooses the
 * method: negative means a curve to interpolate over the levels in column 2, otherwise each row is
 * a band from column 1 up to column 2. The outputs are zeroed before any check, so a level without
 * growth returns zeros with a good status.
 */
#include "loads/drivers/marine_growth_lookup.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/listing_pages.hpp"
#include "numerics/matrix_utils.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"

namespace tuvel {

namespace {

constexpr int MGRW_COLUMNS = 7;

void error_return(int lu) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu, "(A)", "");
    fio::write(lu, "(A)", " *** ERROR RETURN FROM GETMGR");
    fio::write(lu, "(A,I5)", "     ERROR FLAG = ", -1);
}

// Nearest integer of a table value, held inside the int range (a NaN counts as 0).
int nearest(float x) { return std::isnan(x) ? 0 : static_cast<int>(std::lround(std::clamp(x, -2.0e9f, 2.0e9f))); }

}  // namespace

void GETMGR(const int& NROW, const int& LD, const int& IZONE, const int& LUNIT, const float& Z, const float& ZOFF,
            std::span<const float> TABLE, int& INERT, float& THICK, float& ROUGH, float& DENSF, int& IERR) {
    INERT = 0;
    THICK = ROUGH = DENSF = 0.0f;
    IERR = 0;
    // Checked before any cell is read, since the index arithmetic below has no bounds test of its
    // own.
    if (NROW > LD || LD < 0 || static_cast<long>(LD) * MGRW_COLUMNS > static_cast<long>(TABLE.size())) {
        runtime::write_limit_error("MGRW", std::max(LD, 0), NROW);
        IERR = -1;
        error_return(LUNIT);
        return;
    }
    const auto column = [&](int col) { return TABLE.subspan(static_cast<std::size_t>(col - 1) * LD); };
    // Columns follow each other LD apart: with LD 10, row 2 of column 3 is element 1 + 20 = 21.
    const auto cell = [&](int row, int col) { return TABLE[static_cast<std::size_t>((row - 1) + (col - 1) * LD)]; };
    const float level = Z + ZOFF;

    // Two passes at most; a request for zone 0 itself ends after one.
    for (int zone = IZONE;; zone = 0) {
        // Rows between first and last are not tested for their zone again, so the rows of one zone
        // must stand together.
        int first = 0, last = 0;
        for (int i = 1; i <= NROW; ++i) {
            if (nearest(cell(i, 6)) != zone) continue;
            if (first == 0) first = i;
            last = i;
        }
        if (first > 0 && cell(first, 1) < 0.0f) {
            // Interpolation zone: rows first .. last are points of a curve over the level in
            // column 2. A zone of one row or with levels that do not increase is malformed.
            const int n = last - first + 1;
            // Levels must rise strictly: 0, 10, 10 is refused.
            bool increasing = n >= 2;
            for (int i = first + 1; i <= last && increasing; ++i) increasing = cell(i, 2) > cell(i - 1, 2);
            const auto x = column(2).subspan(static_cast<std::size_t>(first - 1));
            const auto at = [&](int col, float& value) {
                int st = 0;
                TABLE_INTERPOLATE("C", "C", n, x, column(col).subspan(static_cast<std::size_t>(first - 1)), level,
                                  value, st);
                return st;
            };
            const int st = increasing ? at(3, THICK) : -1;
            if (st == 0) {
                float inert = 0.0f;
                at(4, ROUGH);
                at(5, inert);
                at(7, DENSF);
                INERT = nearest(inert);
                return;
            }
            // Clears whatever the unsuccessful call left; status 1 or 2 then falls through to zone
            // 0.
            THICK = 0.0f;
            if (st != 1 && st != 2) {
                IERR = -1;
                error_return(LUNIT);
                return;
            }
        } else {
            for (int i = first; first > 0 && i <= last; ++i) {
                // The lower bound belongs to the band and the upper does not, so a level shared by
                // two adjoining bands takes the upper one.
                if (level >= cell(i, 1) && level < cell(i, 2)) {
                    THICK = cell(i, 3);
                    ROUGH = cell(i, 4);
                    // Truncated after adding 0.1, so 0.95 gives 1 but 0.85 gives 0.
                    const float flag = cell(i, 5) + 0.1f;
                    INERT = std::isnan(flag) ? 0 : static_cast<int>(std::clamp(flag, -2.0e9f, 2.0e9f));
                    DENSF = cell(i, 7);
                    return;
                }
            }
        }
        if (zone == 0) return;
    }
}

}  // namespace tuvel
