// Load calculation points of the member part handed to the Morison loads: the sub-parts (the
// loaded part and the dry stretch that only carries growth weight), their segment counts, their
// segment points with marine growth, and extra points at the levels of the current profile.
#include "loads/integration/morison_load_points.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "state/deck/card_counts.hpp"
#include "state/deck/current_profile_table.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "runtime/unit_conversions.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "state/member/member_state.hpp"
#include "loads/drivers/surface_crossing.hpp"
#include "state/member/adaptive_points.hpp"
#include "loads/integration/auto_segmentation.hpp"
#include "loads/integration/mgrw_segmentation.hpp"
#include "state/deck/mseg_settings.hpp"
#include "loads/integration/segment_lookup.hpp"
#include "loads/integration/surface_intersection.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/structure_member_arrays.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

namespace {

using Row = std::array<float, MGRW_COLUMNS>;
using Point = std::array<float, 3>;

struct SubPart {
    Point start{}, end{};
    bool loaded = true;
};

Point point_of(const Table1<float, 3>& t) { return {t(1), t(2), t(3)}; }

float distance(const Point& a, const Point& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

Row interpolate(const Row& a, const Row& b, float f) {
    Row r{};
    for (std::size_t c = 0; c < r.size(); ++c) r[c] = a[c] + f * (b[c] - a[c]);
    return r;
}

bool same_growth(const Row& a, const Row& b) {
    for (int c = MGRW_THICK; c <= MGRW_INERT; ++c)
        if (a[static_cast<std::size_t>(c - 1)] != b[static_cast<std::size_t>(c - 1)]) return false;
    return true;
}

// Segment count of a loaded sub-part; false with status set when it cannot be had.
bool loaded_count(int& NSA, int& status) {
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const MemberStateBlock& ms = MEMBER_STATE;
    NSA = 2;
    if (MSEG_SETTINGS.AUTO_SEGMENTATION != 0) {
        if (ms.H > 1.0e-6f || SEA_STEP_STATE.ICUR > 0) {
            const Point x1 = point_of(mk.XP1), x2 = point_of(mk.XP2);
            AUTO_SEGMENTATION(x1, x2, ms.H, MSEG_SETTINGS.MAX_SEGMENTS, NSA, status);
            return status >= 0;
        }
        ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = 0;
        return true;
    }
    float wlen = 1.0e8f;
    if (ms.H != 0.0f) {
        const int iw = SEA_STEP_STATE.IW;
        const auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
        if (iw < 1 || iw > wave.rows()) {
            runtime::write_limit_error("DETERMINISTIC_WAVE_TABLE", static_cast<int>(wave.rows()), iw);
            status = -1;
            return false;
        }
        wlen = wave(iw, 13);
    }
    const Point mid{0.5f * (mk.XP1(1) + mk.XP2(1)), 0.5f * (mk.XP1(2) + mk.XP2(2)), 0.5f * (mk.XP1(3) + mk.XP2(3))};
    int ierr = 0;
    GETSEG(CARD_COUNTS.SEGM, SEGM_LEADING_DIMENSION, ms.IMEMSG, LISTING_CONTROL.LU, mid, ms.EXPOSED_LENGTH,
           MSEG_SETTINGS.SEG, std::span<const float>(SEGMENTATION_TABLE.SEGM.v), wlen, NSA, ierr);
    if (ierr < 0) {
        status = -1;
        return false;
    }
    return true;
}

// Extra points of the loaded sub-part (rows first..last of the table, in pairs) at the levels of
// current profile ICUR; returns the number of points inserted.
int current_level_points(std::vector<Row>& rows, std::size_t first, std::size_t last, int icur) {
    const CurrentProfileTableBlock& table = CURRENT_PROFILE_TABLE;
    if (icur < 1 || icur > std::min(table.NTABLES, MAX_CURRENT_TABLES)) {
        runtime::write_limit_error("CURRENT_PROFILE_TABLE", std::min(table.NTABLES, MAX_CURRENT_TABLES), icur);
        return 0;
    }
    const int nlev = std::clamp(table.NLEVELS(icur), 0, MAX_CURRENT_LEVELS);
    constexpr std::size_t Z = MGRW_Z - 1;
    if (last <= first || std::abs(rows[first][Z] - rows[first + 1][Z]) <= 1.0e-6f) return 0;
    const float zf = rows[first][Z], zl = rows[last][Z];
    const float zmin = std::min(zf, zl), zmax = std::max(zf, zl);
    const float tol = METRES_TO_USER_LENGTH(0.011f);
    const std::size_t nseg = (last - first + 1) / 2;
    const bool forward = zf <= zl;
    // Segment number q (0-based, from the lower end) and its start and end rows in the table.
    const auto seg_rows = [&](std::size_t q) {
        const std::size_t s = forward ? q : nseg - 1 - q;
        return std::pair<std::size_t, std::size_t>{first + 2 * s, first + 2 * s + 1};
    };
    struct Noted {
        std::size_t start_row;
        float f;
    };
    std::vector<Noted> noted;
    std::size_t q = 0;
    for (int j = 1; j <= nlev; ++j) {
        const float z = table.Z(j, icur);
        if (z < zmin) continue;
        if (z > zmax) break;
        while (q < nseg) {
            const auto [a, b] = seg_rows(q);
            const float za = rows[a][Z], zb = rows[b][Z];
            if (std::min(za, zb) <= z && z <= std::max(za, zb)) break;
            ++q;
        }
        if (q == nseg) break;
        const auto [a, b] = seg_rows(q);
        const float za = rows[a][Z], zb = rows[b][Z];
        if (z == za || z == zb || za == zb) continue;
        const float f = (z - za) / (zb - za);
        const bool nearer_a = std::abs(z - za) <= std::abs(z - zb);
        if (std::min(std::abs(z - za), std::abs(z - zb)) > tol) {
            noted.push_back({a, f});
            continue;
        }
        // Move the nearer point, with its twin of the adjoining segment, onto the level.
        const std::size_t moved = nearer_a ? a : b;
        if (moved == first || moved == last) continue;
        const std::size_t twin = (moved - first) % 2 == 0 ? moved - 1 : moved + 1;
        const Row here = interpolate(rows[a], rows[b], f);
        // The twin's own segment, at the same position.
        const std::size_t ta = (twin - first) % 2 == 0 ? twin : twin - 1;
        const float zta = rows[ta][Z], ztb = rows[ta + 1][Z];
        const Row there = zta != ztb ? interpolate(rows[ta], rows[ta + 1], (z - zta) / (ztb - zta)) : rows[twin];
        const float eq_moved = rows[moved][MGRW_EQ - 1], eq_twin = rows[twin][MGRW_EQ - 1];
        rows[moved] = here;
        rows[twin] = there;
        rows[moved][MGRW_EQ - 1] = eq_moved;
        rows[twin][MGRW_EQ - 1] = eq_twin;
    }
    if (noted.empty()) return 0;

    // Insert the noted points: each splits its segment into an end row and a start row.
    std::sort(noted.begin(), noted.end(), [](const Noted& x, const Noted& y) {
        return x.start_row != y.start_row ? x.start_row < y.start_row : x.f < y.f;
    });
    std::vector<Row> out(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(first));
    out.reserve(rows.size() + 2 * noted.size());
    std::size_t k = 0;
    for (std::size_t a = first; a + 1 <= last; a += 2) {
        const Row start = rows[a], end = rows[a + 1];
        out.push_back(start);
        for (; k < noted.size() && noted[k].start_row == a; ++k) {
            Row p = interpolate(start, end, noted[k].f);
            p[MGRW_EQ - 1] = same_growth(p, out.back()) ? 1.0f : 0.0f;
            out.push_back(p);
            p[MGRW_EQ - 1] = 1.0f;
            out.push_back(p);
        }
        out.push_back(end);
    }
    out.insert(out.end(), rows.begin() + static_cast<std::ptrdiff_t>(last) + 1, rows.end());
    rows.swap(out);
    return static_cast<int>(noted.size());
}

}  // namespace

void MORISON_LOAD_POINTS(int& status) {
    status = 0;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    MemberStateBlock& ms = MEMBER_STATE;
    LcpTableBlock& lcp = LCP_TABLE;
    lcp.NS = lcp.NS1 = lcp.NSA = 0;
    lcp.TABLE.allocate(0, MGRW_COLUMNS);
    lcp.SEGMENT_LENGTH.allocate(0);
    lcp.LOADED_SUBPART = 1;

    const Point XP1 = point_of(mk.XP1), XP2 = point_of(mk.XP2);
    const float exposed = ms.EXPOSED_LENGTH;
    const auto restore = [&] {
        for (int k = 1; k <= 3; ++k) {
            mk.XP1(k) = XP1[static_cast<std::size_t>(k - 1)];
            mk.XP2(k) = XP2[static_cast<std::size_t>(k - 1)];
        }
        ms.EXPOSED_LENGTH = exposed;
    };

    // Sub-parts: the part itself, and with growth weight the dry stretch beyond its surface end;
    // a part that the driver marks wholly wet (exposure -1) has no dry stretch.
    std::vector<SubPart> parts;
    const Point C = point_of(SURFACE_CROSSING.POINT);
    if (LOAD_COMPONENT_SWITCHES.MGRW_WEIGHT != 0 && ms.MEMBER_MGRW_POINTS > 0 && SEA_STEP_STATE.IMDRY == 0) {
        if (MEMBER_END_WET(1) != 0) {
            parts = {{XP1, XP2, true}, {XP2, C, false}};
        } else {
            parts = {{C, XP1, false}, {XP1, XP2, true}};
            lcp.LOADED_SUBPART = 2;
        }
    } else {
        parts = {{XP1, XP2, true}};
    }

    int NSA = 2;
    if (!loaded_count(NSA, status)) return;
    lcp.NSA = NSA;

    // The rows of the member-step; the buffer is kept from call to call (only its size changes).
    static std::vector<Row> rows;
    rows.clear();
    try {
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const SubPart& p = parts[k];
            if (p.loaded) {
                SEA_STEP_STATE.NSEG = NSA;
            } else {
                SEA_STEP_STATE.NSEG = 2;
                ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = 0;
            }
            for (int c = 1; c <= 3; ++c) {
                mk.XP1(c) = p.start[static_cast<std::size_t>(c - 1)];
                mk.XP2(c) = p.end[static_cast<std::size_t>(c - 1)];
            }
            ms.EXPOSED_LENGTH = distance(p.start, p.end);
            int st = 0;
            MGRW_SEGMENTATION(st);
            if (st < 0) {
                restore();
                status = -1;
                return;
            }
            const WorkArray<float>& S = STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE;
            const int n = MGRW_SEGMENT_STATE.NLCP;
            if (n > S.rows) {
                runtime::write_limit_error("SEGMENTED_MGRW_TABLE", static_cast<int>(S.rows), n);
                restore();
                status = -1;
                return;
            }
            // Rows 1..n of S, column-major: the corner element checks the columns once.
            if (n >= 1) (void)S(n, MGRW_COLUMNS);
            const std::size_t stride = static_cast<std::size_t>(S.rows);
            for (int r = 1; r <= n; ++r) {
                Row row{};
                const float* column = S.v.data() + (r - 1);
                for (std::size_t c = 0; c < row.size(); ++c) row[c] = column[c * stride];
                rows.push_back(row);
            }
            if (k == 0) lcp.NS1 = n / 2;
        }
        restore();

        // Points at the current levels, on the loaded sub-part only.
        const int icur = SEA_STEP_STATE.ICUR;
        if (icur > 0 && MSEG_SETTINGS.VALUE5_FLAG != 0 && !rows.empty()) {
            const bool first_loaded = lcp.LOADED_SUBPART == 1;
            const std::size_t first = first_loaded ? 0 : 2 * static_cast<std::size_t>(lcp.NS1);
            const std::size_t last = first_loaded ? 2 * static_cast<std::size_t>(lcp.NS1) - 1 : rows.size() - 1;
            const int added = current_level_points(rows, first, last, icur);
            if (first_loaded) lcp.NS1 += added;
        }

        lcp.NS = static_cast<int>(rows.size() / 2);
        lcp.TABLE.allocate(static_cast<long>(rows.size()), MGRW_COLUMNS);
        lcp.SEGMENT_LENGTH.allocate(lcp.NS);
    } catch (const std::bad_alloc&) {
        restore();
        ALLOC_ERROR("LCP_TABLE", "MorisonLoads");
        lcp.NS = lcp.NS1 = 0;
        status = -1;
        return;
    }
    // The table was just allocated with the rows' size and MGRW_COLUMNS columns (column-major).
    float* table = lcp.TABLE.v.data();
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < MGRW_COLUMNS; ++c) table[r + c * rows.size()] = rows[r][c];
    for (int s = 1; s <= lcp.NS; ++s) {
        const Row& a = rows[static_cast<std::size_t>(2 * s - 2)];
        const Row& b = rows[static_cast<std::size_t>(2 * s - 1)];
        lcp.SEGMENT_LENGTH(s) = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    }
}

}  // namespace tuvel
