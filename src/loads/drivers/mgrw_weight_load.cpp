/*
 * Turns the marine-growth weight on the dry part of a member into a line-load record and adds its
 * force and moments to the step totals. The growth table is first cut into intervals, each held as
 * a pair of rows, and the stretch that carries growth goes into the load vector in member axes.
 * P1P2 and ROTM of MEMBER_STATE must already belong to this member. Early failures return before
 * the totals change, whereas a record that is skipped or fails still leaves the weight counted.
 */
#include "loads/drivers/mgrw_weight_load.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "state/run/loads_file_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/member_state.hpp"
#include "state/member/adaptive_points.hpp"
#include "loads/integration/auto_segmentation.hpp"
#include "loads/integration/member_wind_loads.hpp"
#include "loads/integration/mgrw_segmentation.hpp"
#include "output/beam_load_records.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/structure_member_arrays.hpp"
#include "waves/coordinate_transforms.hpp"

namespace tuvel {

void MGRW_WEIGHT_LOAD(int& IERR, int& ISKIP) {
    IERR = 0;
    ISKIP = 0;
    MemberStateBlock& ms = MEMBER_STATE;
    const PhysicalConstantsBlock& pc = PHYSICAL_CONSTANTS;

    // 1. Growth intervals of the dry part.
    SEA_STEP_STATE.NSEG = 2;
    // Both modes must be set before the segmentation call. Its IERR is not tested here but carried
    // on towards the end.
    ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = 0;
    (MEMBER_LOAD_CALLEES.MGRW_SEGMENTATION ? MEMBER_LOAD_CALLEES.MGRW_SEGMENTATION : tuvel::MGRW_SEGMENTATION)(IERR);
    const WorkArray<float>& t = STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE;
    // Points come in pairs, rows 2v - 1 and 2v being the ends of interval v; the check below keeps
    // the row reads inside the table.
    const int n = MGRW_SEGMENT_STATE.NLCP / 2;
    if (n < 1 || 2 * n > t.rows || t.cols < MGRW_COLUMNS) {
        runtime::write_limit_error("SEGMENTED_MGRW_TABLE", static_cast<int>(t.rows), 2 * n);
        IERR = -1;
        ISKIP = 11;
        return;
    }
    const int im = ms.MEMBER_INDEX;
    const std::vector<float>& diam = STRUCTURE_MEMBER_ARRAYS.DIAMETER;
    if (im < 1 || static_cast<std::size_t>(im) > diam.size()) {
        runtime::write_limit_error("STRUCTURE_MEMBER_ARRAYS", static_cast<int>(diam.size()), im);
        IERR = -1;
        ISKIP = 11;
        return;
    }
    const float Dm = diam[static_cast<std::size_t>(im - 1)];

    // 2. The loaded intervals run from the first to the last that carries growth.
    int first = 0, last = 0;
    for (int v = 1; v <= n; ++v) {
        // Bare intervals between two with growth stay in the range: growth in 2 and 4 of 5 gives
        // first = 2, last = 4 and count = 3.
        if (t(2 * v - 1, MGRW_THICK) + t(2 * v, MGRW_THICK) != 0.0f) {
            if (first == 0) first = v;
            last = v;
        }
    }
    // Without growth one interval of zero load is kept, so the vector is never empty and a zero
    // record can still be written.
    if (first == 0) first = last = 1;
    const int count = last - first + 1;

    std::vector<float>& vec = ms.MEMBER_LOAD_VECTOR;
    try {
        if (MEMBER_LOAD_CALLEES.ALLOCATION_FAILS) {
            // The switch is cleared before the throw, so it fails one allocation only.
            MEMBER_LOAD_CALLEES.ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        // Five header words, 2 positions and 6 force components per interval: count = 3 gives 29
        // words.
        vec.assign(static_cast<std::size_t>(5 + 8 * count), 0.0f);
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR("MEMBER_LOAD_VECTOR", "MGRW_WEIGHT_LOAD");
        IERR = -1;
        ISKIP = 11;
        return;
    }
    auto at = [&](int pos) -> float& { return vec[static_cast<std::size_t>(pos - 1)]; };
    const int I = 2 * count;

    // 4, 5. Positions, intensities in member axes, the weight and its moments.
    double W = 0.0, Mx = 0.0, My = 0.0;
    const double pi = 3.141592653589793;
    for (int v = first; v <= last; ++v) {
        const int a = 2 * v - 1, b = 2 * v;
        const float dx = t(b, 1) - t(a, 1), dy = t(b, 2) - t(a, 2), dz = t(b, 3) - t(a, 3);
        const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
        double w = 0.0;
        for (int row : {a, b}) {
            // Renumbers the table rows from 1: with first = 2, row 3 becomes point 1.
            const int k = row - 2 * (first - 1);   // point number in the vector
            at(5 + k) = t(row, MGRW_RL) * ms.P1P2;
            const float th = t(row, MGRW_THICK);
            // (Dm + th) * th * pi is the ring area around diameter Dm: for Dm = 1 and th = 0.05 it
            // is 0.0525 pi, the same as pi / 4 * (1.1^2 - 1). The minus sign points the load down.
            const float q = static_cast<float>(-static_cast<double>(pc.RHOW4) * pi * pc.G4 *
                                               (1.0 + t(row, MGRW_DENSF)) * (Dm + th) * th);
            const std::array<float, 3> g{0.0f, 0.0f, q};
            std::array<float, 3> loc{};
            TRANSFORM_3D(g, std::span<const float, 9>(ms.ROTM.data(), 9), loc);
            for (int c = 0; c < 3; ++c) at(I + 3 * k + 3 + c) = loc[static_cast<std::size_t>(c)];
            // The two passes add up to the trapezoid rule: l = 4 with q = -100 and -300 gives w =
            // -800.
            w += 0.5 * l * q;
        }
        const double xm = 0.5 * (t(a, 1) + t(b, 1)), ym = 0.5 * (t(a, 2) + t(b, 2));
        // The interval's weight acts at its midpoint. A purely vertical force gives Mx = y * w and
        // My = -x * w about the reference point, and no moment about z.
        My -= (xm - MOMENT_REFERENCE.XM) * w;
        Mx += (ym - MOMENT_REFERENCE.YM) * w;
        W += w;
    }

    // 6. The record: written unless records are off, or the vector has no load and its load case
    // has a record already.
    bool written = false;
    if (RUN_CONTROL.WRITE_LOADS > 0 && RUN_CONTROL.OPTI(5) != 1) {
        const int k = DEPTH_RECORD_MARKS.CURRENT;
        WorkArray<int>& mark = DEPTH_RECORD_MARKS.MARK;
        if (k < 1 || k > mark.rows) {
            runtime::write_limit_error("LOAD_CASE_RECORD_FLAGS", static_cast<int>(mark.rows), k);
            IERR = -1;
        } else {
            int wr = 0, zero = 0;
            // Only the force components, words I + 6 to 4 * I + 5, are searched; the positions
            // before them may be nonzero without any load.
            FIRST_NONZERO(RealView{vec}, I + 6, 4 * I + 5, mark(k), wr, zero);
            int lc = 0, lst = 0;
            if (wr) LOAD_CASE_NUMBER(lc, lst);
            // A failure of an earlier callee stays in IERR: the load-case routine clears its status.
            if (lst != 0) IERR = lst;
            if (wr && lst == 0) {
                at(1) = static_cast<float>(lc);
                at(2) = static_cast<float>(ms.IBELM);
                at(3) = 0.0f;
                at(4) = static_cast<float>(I);
                at(5) = ms.EXPOSED_LENGTH + ms.DIST1 + ms.DIST2;
                // Marked once a load case number is at hand and before the write, so later zero
                // vectors of this load case can be left out.
                mark(k) = -1;
                WRITE_BELOAD1(RUN_CONTROL.OPTI(8), LOADS_FILE_TABLE.UNIT(GROWTH_WEIGHT_UNIT_ENTRY),
                              FILE_SETTINGS.FORMATTED_LOADS, vec, IERR, 1, 1);
                written = true;
            }
        }
    }
    if (!written) ISKIP = 11;

    // 7. The weight always counts in the step totals.
    ms.VLOAD(3) += static_cast<float>(W);
    ms.VMOMT(1) += static_cast<float>(Mx);
    ms.VMOMT(2) += static_cast<float>(My);
}

}  // namespace tuvel
