// Marine-growth buoyancy from the pressure field: the growth of each segment is an annular frustum
// around the steel tube; its net lateral force is its buoyancy less the pressure on its two end
// faces, and a thickness step between segments carries an axial force of its own.
#include "loads/integration/mgrw_segment_buoyancy.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "state/deck/debug_table.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/mgrw_segmentation.hpp"
#include "runtime/listing_messages.hpp"
#include "waves/point_kinematics.hpp"

namespace tuvel {

namespace {

// Turns the growth thickness and pressure at the ends of each segment into forces.
// MGRW_SEGMENT_BUOYANCY walks the row pairs of the point table, interpolates the hydrostatic
// pressure along the part and passes each segment to GROWTH_FRUSTUM_FORCES, first whole for the
// resultant and then as thin slices at its ends for the intensities. The end values, thickness and
// gradient of one segment are carried to the next, so the segments must be taken in order along
// the member. Rotation matrices come from MEMBER_STATE and must belong to the current member
// before the call.
constexpr float PI_4 = 0.7853982f;
constexpr float PI_3 = 1.0471976f;
constexpr float PI = 4.0f * PI_4;
constexpr int DBUG_SPECIAL = 5555;

using Vec3 = std::array<float, 3>;

Vec3 rotate(const Table2<float, 3, 3>& M, const Vec3& v) {
    Vec3 w{};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) w[static_cast<std::size_t>(i - 1)] += M(i, j) * v[static_cast<std::size_t>(j - 1)];
    return w;
}

// Gives 0 without a DBUG row, which keeps both special options of the segment loop off.
float first_dbug_value(int k) { return DBUG.NDBUG >= 1 ? DBUG.VALUES(1, k) : 0.0f; }

// Surface slopes at the point (x, y) from WSUR84 at dx, dy before and after it; a slope whose
// queries fail, or whose extent is 0, keeps its value.
void surface_slopes(float x, float y, float z, float dx, float dy, float& sx, float& sy) {
    // A central difference needs both levels; the && chain leaves the slope untouched as soon as
    // one query returns a negative code.
    const auto level = [&](float px, float py, float& zw) {
        int e = 0;
        WSUR84(std::array<float, 3>{px, py, z}, zw, e);
        return e >= 0;
    };
    float a = 0.0f, b = 0.0f;
    if (dx > 0.0f && level(x - dx, y, a) && level(x + dx, y, b)) sx = (b - a) / (2.0f * dx);
    if (dy > 0.0f && level(x, y - dy, a) && level(x, y + dy, b)) sy = (b - a) / (2.0f * dy);
}

}  // namespace

void GROWTH_FRUSTUM_FORCES(std::span<const float, 2> CONSTANTS, float D, std::span<const float, 2> THICK,
                           std::span<const float, 2> PRES, float LEN, const Table2<float, 3, 3>& ROTM,
                           const Table2<float, 3, 3>& ROTINV, int IEND, std::span<const float, 2> SLOPES,
                           std::span<float, 6> RESULT) {
    const float r1 = THICK[0] + 0.5f * D, r2 = THICK[1] + 0.5f * D;
    const float As = PI_4 * D * D;
    const float A1 = PI * r1 * r1, A2 = PI * r2 * r2;
    // Frustum volume less the steel tube, times density and gravity. With D = 1 and both
    // thicknesses 0.1 the radii are 0.6, so the bracket is 1.131 - 0.785 = 0.346 per unit length.
    const float B = CONSTANTS[0] * CONSTANTS[1] * (PI_3 * (r1 * r1 + r1 * r2 + r2 * r2) - As) * LEN;
    // Surface slopes tilt the buoyancy out of the vertical; the rotation then takes it to member
    // axes, where y runs along the member.
    const Vec3 bm = rotate(ROTM, Vec3{-SLOPES[0] * B, -SLOPES[1] * B, B});
    const float Fe = PRES[0] * (A1 - As) - PRES[1] * (A2 - As);
    // With equal end areas the side of the growth is a cylinder, whose pressure acts at right
    // angles to the axis, so the axial part is set to exactly 0 instead of a rounding remainder.
    Vec3 f{bm[0], A1 != A2 ? bm[1] - Fe : 0.0f, bm[2]};
    if (IEND == 1) f[1] += PRES[0] * (A1 - As);
    if (IEND == 2) f[1] -= PRES[1] * (A2 - As);
    const Vec3 g = rotate(ROTINV, f);
    for (std::size_t k = 0; k < 3; ++k) {
        RESULT[k] = f[k];
        RESULT[k + 3] = g[k];
    }
}

void MGRW_SEGMENT_BUOYANCY(const WorkArray<float>& LCP, int NROWS, std::span<const float> SEGLEN,
                           std::span<const int, 2> RANGE, float D, std::span<const float, 2> HSPRES, int IVERT,
                           WorkArray<float>& RESULTANT, WorkArray<float>& INTENSITY, WorkArray<float>& STEP,
                           int& NSTEPS) {
    NSTEPS = 0;
    const int first = RANGE[0], last = RANGE[1];
    const int nsl = std::max(last - first + 1, 0);
    // Sized before the checks, so the outputs fit the range even when a limit error ends the call
    // early; there is no status argument, just the message.
    RESULTANT.allocate(nsl, 3);
    INTENSITY.allocate(nsl, 6);
    STEP.allocate(nsl, 3);
    if (nsl == 0) return;
    // Segment s owns rows 2s-1 and 2s, so the range needs 2*last rows; long arithmetic keeps the
    // product from overflowing.
    const long rows_needed = 2L * last;
    if (first < 1 || rows_needed > NROWS || NROWS > LCP.rows || LCP.cols < MGRW_COLUMNS) {
        runtime::write_limit_error("LCP_TABLE", static_cast<int>(std::min<long>(NROWS, LCP.rows)),
                                   static_cast<int>(rows_needed));
        return;
    }
    if (static_cast<long>(SEGLEN.size()) < last) {
        runtime::write_limit_error("SEGMENT LENGTHS", static_cast<int>(SEGLEN.size()), last);
        return;
    }

    const MemberStateBlock& ms = MEMBER_STATE;
    const std::array<float, 2> constants{PHYSICAL_CONSTANTS.RHOW4, PHYSICAL_CONSTANTS.G4};
    const float p1 = HSPRES[0], p2 = HSPRES[1];
    const float u0 = LCP(2 * first - 1, MGRW_RL), u1 = LCP(2 * last, MGRW_RL);
    // Linear in the relative position between the part ends: with u0 = 0.2, u1 = 0.6, p1 = 10 and
    // p2 = 30, u = 0.3 gives r = 0.25 and a pressure of 15. Coinciding ends give p1.
    const auto pressure = [&](float u) {
        const float r = u1 != u0 ? (u - u0) / (u1 - u0) : 0.0f;
        return (1.0f - r) * p1 + r * p2;
    };
    const bool with_slopes = RUN_CONTROL.OPTI(6) == 1 && first_dbug_value(3) >= DBUG_SPECIAL;
    const bool rescale = first_dbug_value(1) == DBUG_SPECIAL;

    std::array<float, 6> out{};
    // Returns the global components and overwrites the shared buffer out, hence the copy. IEND is
    // 0 here; the force at a thickness step is computed separately into STEP.
    const auto frustum = [&](float ta, float tb, float pa, float pb, float len, std::span<const float, 2> slopes) {
        GROWTH_FRUSTUM_FORCES(constants, D, std::array<float, 2>{ta, tb}, std::array<float, 2>{pa, pb}, len, ms.ROTM,
                              ms.ROTINV, 0, slopes, out);
        return Vec3{out[3], out[4], out[5]};
    };

    Vec3 prev_end{};
    float prev_t2 = 0.0f, prev_grad = 0.0f;
    for (int w = 1; w <= nsl; ++w) {
        const int s = first + w - 1;
        const int a = 2 * s - 1, b = 2 * s;
        const float I = LCP(a, MGRW_RL), J = LCP(b, MGRW_RL);
        const float t1 = LCP(a, MGRW_THICK), t2 = LCP(b, MGRW_THICK);
        const float l = SEGLEN[static_cast<std::size_t>(s - 1)];
        const float pA = pressure(I), pB = pressure(J);
        const float grad = l > 0.0f ? (t2 - t1) / l : 0.0f;
        // Where thickness and gradient run on unchanged, the end values of the previous segment
        // are reused as the start values of this one.
        const bool smooth = w > 1 && t1 == prev_t2 && std::abs(grad - prev_grad) < 1.0e-6f;

        // The last segment of the range has no successor to compare with, so a step beyond it is
        // not looked for.
        if (s < last) {
            const float t3 = LCP(b + 1, MGRW_THICK);
            if (std::abs(t3 - t2) > 1.0e-6f) {
                ++NSTEPS;
                const float r3 = t3 + 0.5f * D, r2 = t2 + 0.5f * D;
                // Pressure on the ring between the two outer radii: with D = 1 and thickness going
                // from 0 to 0.1 the ring area is 3.1416 * (0.36 - 0.25) = 0.346. Growth getting
                // thicker gives a force along +y, growth getting thinner one along -y.
                const float F = (PI * r3 * r3 - PI * r2 * r2) * pB;
                const Vec3 g = rotate(ms.ROTINV, Vec3{0.0f, F, 0.0f});
                for (int k = 1; k <= 3; ++k) STEP(w, k) = g[static_cast<std::size_t>(k - 1)];
            }
        }

        std::array<float, 2> slopes{};
        if (with_slopes) {
            // The query distance is 1 % of the segment's extent in each direction; a segment with
            // no extent in x or y keeps slope 0 there.
            const float ex = 0.01f * std::abs(LCP(b, MGRW_X) - LCP(a, MGRW_X));
            const float ey = 0.01f * std::abs(LCP(b, MGRW_Y) - LCP(a, MGRW_Y));
            float sxa = 0.0f, sya = 0.0f, sxb = 0.0f, syb = 0.0f;
            surface_slopes(LCP(a, MGRW_X), LCP(a, MGRW_Y), LCP(a, MGRW_Z), ex, ey, sxa, sya);
            surface_slopes(LCP(b, MGRW_X), LCP(b, MGRW_Y), LCP(b, MGRW_Z), ex, ey, sxb, syb);
            slopes = {0.5f * (sxa + sxb), 0.5f * (sya + syb)};
        }

        Vec3 end{};
        // On a vertical member buoyancy is axial, and a uniform thickness has no axial force, so
        // such segments are skipped like those without growth.
        if ((t1 != 0.0f || t2 != 0.0f) && (IVERT != 1 || t1 != t2)) {
            const Vec3 res = frustum(t1, t2, pA, pB, l, slopes);
            // A slice of 2 % of the length, centred on the end, stands for the force per unit
            // length there. For l = 10 and thickness 0.05 to 0.15, dt is 0.001 and the start slice
            // runs from 0.049 to 0.051 over 0.2.
            const float dt = (t2 - t1) / 100.0f, du = (J - I) / 100.0f, slice = 0.02f * l;
            Vec3 start{};
            if (smooth) {
                start = prev_end;
            } else {
                start = frustum(t1 - dt, t1 + dt, pressure(I - du), pressure(I + du), slice, slopes);
                for (float& v : start) v /= slice;
            }
            end = frustum(t2 - dt, t2 + dt, pressure(J - du), pressure(J + du), slice, slopes);
            for (float& v : end) v /= slice;
            if (rescale) {
                for (std::size_t k = 0; k < 3; ++k) {
                    // Scales the end values so that their trapezoid integral meets the resultant,
                    // component by component: l = 2 with 3 and 5 gives 8, so a resultant of 10
                    // scales them to 3.75 and 6.25. A zero sum cannot be scaled and is left alone.
                    const float sum = 0.5f * l * (start[k] + end[k]);
                    if (sum != 0.0f) {
                        const float f = res[k] / sum;
                        start[k] *= f;
                        end[k] *= f;
                    }
                }
            }
            for (int k = 1; k <= 3; ++k) {
                RESULTANT(w, k) = res[static_cast<std::size_t>(k - 1)];
                INTENSITY(w, k) = start[static_cast<std::size_t>(k - 1)];
                INTENSITY(w, k + 3) = end[static_cast<std::size_t>(k - 1)];
            }
        }
        // Stored after any rescaling, so a smooth successor starts from the scaled values; a
        // skipped segment passes on zeros.
        prev_end = end;
        prev_t2 = t2;
        prev_grad = grad;
    }
}

}  // namespace tuvel
