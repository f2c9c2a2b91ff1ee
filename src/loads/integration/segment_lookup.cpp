/*
 * Chooses how many segments a member is divided into for load integration. A table row is picked
 * by zone and height, a first count comes from the member length over the wave length, and the
 * row's shortest and longest segment lengths then correct it, in that order. Successful results
 * lie within 2 to 20; errors leave NSEG at 0 and IERR at -1.
 */
#include "loads/integration/segment_lookup.hpp"

#include <algorithm>
#include <cmath>

#include "frame/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"

namespace tuvel {

namespace {

constexpr float TOL = 1e-6f;
constexpr int MIN_SEGMENTS = 2, MAX_SEGMENTS = 20;

void error_return(int lu, int ierr) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu, "(A)", "");
    fio::write(lu, "(A)", " *** ERROR RETURN FROM GETSEG");
    fio::write(lu, "(A,I5)", "     ERROR FLAG = ", ierr);
}

// A count from a non-negative real, truncated or rounded, held to 2..20 without overflowing.
int clamp_count(float value, bool round) {
    // Limiting the value while it is still a float keeps the int conversion defined; 21 is enough
    // to end at 20.
    const float v = std::clamp(round ? std::round(value) : std::trunc(value), 0.0f, 21.0f);
    return std::clamp(static_cast<int>(v), MIN_SEGMENTS, MAX_SEGMENTS);
}

}  // namespace

void GETSEG(int NROW, int LD, int IZONE, int LUNIT, std::span<const float, 3> XP, float LENGTH, float SEGG,
            std::span<const float> TABLE, float WLEN, int& NSEG, int& IERR) {
    NSEG = 0;
    IERR = 0;
    if (NROW > LD || LD < 0 || static_cast<long>(LD) * 6 > static_cast<long>(TABLE.size())) {
        runtime::write_limit_error("SEGM", LD, NROW);
        IERR = -1;
        error_return(LUNIT, IERR);
        return;
    }
    // A member length or a coefficient that is not a number would make a count of no meaning.
    if (!std::isfinite(LENGTH) || !std::isfinite(SEGG) || std::isnan(WLEN)) {
        ADVANCE_LISTING_LINES(4);
        WRITE_ERROR_IN("The member length or a segmentation value is not a finite number", "GETSEG");
        IERR = -1;
        error_return(LUNIT, IERR);
        return;
    }
    // The table is stored by columns: with LD 10, cell(2, 3) is TABLE[21].
    const auto cell = [&](int row, int col) { return TABLE[(row - 1) + (col - 1) * LD]; };
    const float z = XP[2];

    // The band of the member's zone that holds z, else that of zone 0.
    int band = 0;
    // The second pass, for zone 0, runs only if the member's own zone gave no band.
    for (int zone = IZONE;; zone = 0) {
        int first = 0, last = 0;
        for (int i = 1; i <= NROW; ++i) {
            if (std::lround(cell(i, 6)) != zone) continue;
            if (first == 0) first = i;
            last = i;
        }
        // Rows between the zone's first and last are tested on height alone, so a zone's rows must
        // be contiguous. The upper limit is exclusive, so a height shared by adjoining bands
        // belongs to the upper one.
        for (int i = first; first > 0 && i <= last && band == 0; ++i)
            if (z >= cell(i, 1) && z < cell(i, 2)) band = i;
        if (band != 0 || zone == 0) break;
    }

    int h = MIN_SEGMENTS;
    // Exactly -1 means no wave length is used: the count starts at 2 and only the band's length
    // limits can change it.
    if (WLEN == -1.0f) {
        if (band == 0) {
            NSEG = MIN_SEGMENTS;
            return;
        }
    } else if (!(WLEN > TOL)) {
        IERR = -1;
        error_return(LUNIT, IERR);
        return;
    } else if (band == 0) {
        NSEG = clamp_count(LENGTH * SEGG / WLEN, false);
        return;
    } else {
        // A length of 30, a wave length of 40 and a coefficient of 5 give 3.75, truncated to 3.
        const float seg = cell(band, 3) < TOL ? SEGG : cell(band, 3);
        h = clamp_count(seg * LENGTH / WLEN, false);
    }

    const float slmin = cell(band, 4), slmax = cell(band, 5);
    bool changed = false;
    // With length 30, h = 10 and slmin = 6, segments of 3 are too short and h becomes 5. The cap
    // of 20 is applied on the way out.
    if (slmin > TOL && slmin > LENGTH / static_cast<float>(h)) {
        h = std::max(MIN_SEGMENTS, static_cast<int>(std::min(std::round(LENGTH / slmin), 1e6f)));
        changed = true;
    }
    if (!(slmax > TOL)) {
        NSEG = changed ? std::min(h, MAX_SEGMENTS) : h;
        return;
    }
    // Tested last, so the longest length wins over the shortest if they conflict, though not over
    // the cap of 20.
    if (slmax < LENGTH / static_cast<float>(h)) {
        NSEG = clamp_count(LENGTH / slmax, true);
    } else {
        NSEG = std::clamp(h, MIN_SEGMENTS, MAX_SEGMENTS);
    }
}

}  // namespace tuvel
