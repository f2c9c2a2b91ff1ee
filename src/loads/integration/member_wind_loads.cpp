/*
 * Integrates the wind load on the part of a member above still water and writes it as beam load
 * records. MWINLO clips and segments the member, then at both ends of each segment finds the wind,
 * takes a shape coefficient from WINCOF and a force per length from WINFRC, and sums forces and
 * moments in member axes. For wind method 1 with records on, WINL23 adds the loads for across-wind
 * and vertical gusts. The point loads travel to WINWRT in shared vectors, so MWINLO must size and
 * fill these before it calls WINWRT. A negative status stops the chain at each level.
 */
#include "loads/integration/member_wind_loads.hpp"

#include <array>
#include <cmath>

#include "state/run/loads_file_table.hpp"
#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/deck/geometry_cards.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/member_state.hpp"
#include "loads/drivers/seabed_clipping.hpp"
#include "state/member/adaptive_points.hpp"
#include "loads/integration/auto_segmentation.hpp"
#include "loads/integration/mgrw_segmentation.hpp"
#include "state/deck/mseg_settings.hpp"
#include "loads/integration/segment_lookup.hpp"
#include "numerics/matrix_utils.hpp"
#include "output/beam_load_records.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/structure_member_arrays.hpp"
#include "waves/coordinate_transforms.hpp"
#include "waves/current_wind.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

namespace {

constexpr float RE_LOW = 250000.0f;      // end of the constant part of the default curve
constexpr float RE_HIGH = 380000.0f;     // end of the transition part
constexpr float RE_REF = 100000.0f;      // reference Reynolds number of the transition part

// The error-return block of a wind routine on the unit LUN.
void error_block(int LUN, const char* routine, int flag) {
    ADVANCE_LISTING_LINES(2);
    fio::write(LUN, "(A,A)", " *** ERROR RETURN FROM ", routine);
    fio::write(LUN, "(A,I5)", "     ERROR FLAG = ", flag);
}

}  // namespace

// Fills the x and z coefficients from three sources in rising priority: the default curve, the
// Reynolds table, the member's own card. The y component stays 0, since no drag is formed along
// the axis.
void WINCOF(const int& ICDWN, const int& LDCDWN, const CardTable<float, MAX_RANGE_CARDS, 8>& CDWN, const int& NRN,
            const int& LDRN, const int& LUN, const Table2<float, 40, 4>& CDWR, const float& RE,
            std::span<float, 3> COEF, int& status) {
    COEF[0] = COEF[1] = COEF[2] = 0.0f;
    status = 0;
    auto fail = [&] {
        status = -1;
        error_block(LUN, "WINCOF", status);
    };
    // One flag per component, because a card may set only one of them and the default must then
    // fill just the other.
    bool x_set = false, z_set = false;

    // Reynolds table.
    if (NRN > std::min<long>(LDRN, CDWR.rows())) {
        runtime::write_limit_error("AIR_DRAG_REYNOLDS_TABLE", static_cast<int>(std::min<long>(LDRN, CDWR.rows())), NRN);
        fail();
        return;
    }
    // A single row holds for every Reynolds number, so there is nothing to interpolate.
    if (NRN == 1) {
        COEF[0] = CDWR(1, 2);
        COEF[2] = CDWR(1, 4);
        x_set = z_set = true;
    } else if (NRN > 1) {
        const std::size_t n = static_cast<std::size_t>(NRN);
        // The table is stored column after column, so the first n values are the Reynolds numbers,
        // and column c starts (c - 1) * rows() values later.
        const std::span<const float> rn(CDWR.data(), n);
        for (int c : {2, 4}) {
            const std::span<const float> cd(CDWR.data() + (c - 1) * CDWR.rows(), n);
            float value = 0.0f;
            int ist = 0;
            TABLE_INTERPOLATE("CONSTANT", "CONSTANT", NRN, rn, cd, RE, value, ist);
            if (ist < 0) {
                fail();
                return;
            }
            // Column 2 feeds the x component and column 4 the z component.
            COEF[c == 2 ? 0 : 2] = value;
        }
        x_set = z_set = true;
    }

    // The member's own card: a value of 0 or more replaces the component.
    if (ICDWN >= 1) {
        if (ICDWN > std::min<long>(LDCDWN, CDWN.rows())) {
            runtime::write_limit_error("CDWN_CARD_TABLE", static_cast<int>(std::min<long>(LDCDWN, CDWN.rows())), ICDWN);
            fail();
            return;
        }
        // A negative card value means not given: the table's value stays, or the default applies
        // if there is no table.
        if (CDWN(ICDWN, 6) >= 0.0f) {
            COEF[0] = CDWN(ICDWN, 6);
            x_set = true;
        }
        if (CDWN(ICDWN, 8) >= 0.0f) {
            COEF[2] = CDWN(ICDWN, 8);
            z_set = true;
        }
    }
    // Leaving here means the Reynolds number is checked only when the default curve is really
    // needed.
    if (x_set && z_set) return;

    // Default shape coefficient of a circular section.
    if (!(RE >= 0.0f)) {
        // The negated comparison catches NaN as well as negative numbers.
        fail();
        return;
    }
    float cd = 0.0f;
    // The three branches meet closely at their limits: at 250000 the middle one gives 7.479878 /
    // 2.5^1.9972, about 1.2, and at 380000 both upper ones give about 0.52. Changing one constant
    // alone would put a step in the curve.
    if (RE <= RE_LOW) cd = 1.2f;
    else if (RE <= RE_HIGH) cd = 7.479878f / std::pow(RE / RE_REF, 1.9972f);
    else cd = std::pow(RE, 0.2557f) / 51.392f;
    if (!x_set) COEF[0] = cd;
    if (!z_set) COEF[2] = cd;
}

// Gives the force per unit length in member axes as half density times diameter times coefficient
// times speed times velocity component. The axial component is set to 0. An unknown WLMETH fails
// and leaves FSDR as it was.
void WINFRC(const int& WLMETH, const int& LUN, const float& WINDIA, const float& ROAIR, std::span<const float, 3> COEF,
            std::span<const float, 3> WIVEL, std::span<const float, 3> VREF, std::span<float, 3> FSDR, int& status,
            const int& FMETH) {
    status = 0;
    const float vn = std::sqrt(WIVEL[0] * WIVEL[0] + WIVEL[2] * WIVEL[2]);
    if (WLMETH == 0) {
        // FMETH 1 takes the speed with its axial part, any other value only the part across the
        // member. For a wind of (3, 12, 4) that is 13 against 5, so the force differs by a factor
        // of 2.6.
        const float speed = FMETH == 1 ? std::sqrt(WIVEL[0] * WIVEL[0] + WIVEL[1] * WIVEL[1] + WIVEL[2] * WIVEL[2]) : vn;
        const float q = 0.5f * ROAIR * WINDIA * speed;
        FSDR[0] = COEF[0] * q * WIVEL[0];
        FSDR[1] = 0.0f;
        FSDR[2] = COEF[2] * q * WIVEL[2];
    } else if (WLMETH == 1) {
        // Method 1 multiplies the local normal speed by the reference wind's components, so the
        // load is linear in the local wind. FMETH plays no part here.
        const float q = 0.5f * ROAIR * WINDIA * vn;
        FSDR[0] = COEF[0] * q * VREF[0];
        FSDR[1] = 0.0f;
        FSDR[2] = COEF[2] * q * VREF[2];
    } else {
        status = -1;
        error_block(LUN, "WINFRC", status);
    }
}

// Gives the loads per length, in global axes, for wind changes across the mean wind and
// vertically. It linearises drag of the form |Un| Un, Un being the wind normal to the member,
// about a mean wind in the direction ANGLE. Of the coefficients only COEF[0] is used.
void WINL23(std::span<const float, 3> XP1, std::span<const float, 3> XP2, const float& ANGLE, const float& UREF,
            std::span<const float, 3> WIVELG, const float& ROAIR, std::span<const float, 3> COEF, const float& WINDIA,
            std::span<float, 3> ACROSS, std::span<float, 3> VERTICAL, int& status) {
    status = 0;
    for (int i = 0; i < 3; ++i) ACROSS[i] = VERTICAL[i] = 0.0f;
    std::array<double, 3> c{};
    // Differences are formed in double precision so that close ends far from the origin do not
    // lose more digits.
    for (int i = 0; i < 3; ++i) c[i] = static_cast<double>(XP2[i]) - static_cast<double>(XP1[i]);
    const double L = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (L < 1e-6) {
        status = -1;
        MSGPUT("Error in subroutine WINL23. Coordinate values");
        MSG_ADD_TEXT(1, "give zero length of element.");
        MSGUSE(2);
        return;
    }
    for (double& x : c) x /= L;
    const double theta = static_cast<double>(ANGLE) * 3.141592653589793 / 180.0;
    const double ct = std::cos(theta), st = std::sin(theta);
    // e points along the mean wind and ep a quarter turn to its left, both horizontal.
    const std::array<double, 3> e{ct, st, 0.0}, ep{-st, ct, 0.0};
    const double t = c[0] * e[0] + c[1] * e[1];
    // u is the squared sine of the angle between wind and member, and v the share of the wind
    // speed that acts across the member.
    const double u = 1.0 - t * t;
    const double v = std::sqrt(std::abs(u));
    // With the wind along the member there is no normal flow to linearise, and v would be a
    // divisor near 0 below. The zero loads set at the start are returned as a success.
    if (std::abs(u) < 1e-6) return;
    const double tp = c[0] * ep[0] + c[1] * ep[1];

    // A = P [e, e', k] with P = I - c c^T, by columns.
    std::array<float, 9> A{}, B{}, C{};
    for (int i = 0; i < 3; ++i) {
        A[i] = static_cast<float>(e[i] - c[i] * t);
        A[3 + i] = static_cast<float>(ep[i] - c[i] * tp);
    }
    A[6] = static_cast<float>(-c[0] * c[2]);
    A[7] = static_cast<float>(-c[1] * c[2]);
    A[8] = static_cast<float>(c[0] * c[0] + c[1] * c[1]);
    // K is the dot product of the projections of e and ep, divided by v. It expresses how a
    // crosswind change alters the size of the normal speed.
    const double K = t * (c[0] * st - c[1] * ct) / v;
    // B holds, by columns, the derivative of |Un| Un for a change along e, ep and the vertical: v
    // for the change itself, plus a first-row term for the changed speed. For a change along e
    // both parts are v, hence 2 v.
    B[0] = static_cast<float>(2.0 * v);
    B[3] = static_cast<float>(K);
    B[4] = static_cast<float>(v);
    B[6] = static_cast<float>(-t * c[2] / v);
    B[8] = static_cast<float>(v);
    MATRIX_MULTIPLY(A, B, C, 3, 3, 3);

    const float E = 0.5f * ROAIR * COEF[0] * WINDIA;
    const float H = 0.5f * UREF * std::sqrt(WIVELG[0] * WIVELG[0] + WIVELG[1] * WIVELG[1]);
    for (int i = 0; i < 3; ++i) {
        // Column 2 of the product is the across-wind case, column 3 the vertical one; column 1 is
        // not read. For an upright member with wind along x, column 2 is (0, 1, 0) and column 3 is
        // zero: a vertical gust puts no load on it.
        ACROSS[i] = E * H * C[3 + i];
        VERTICAL[i] = E * H * C[6 + i];
    }
}


namespace {

using Vec3 = std::array<float, 3>;

// w = M v for a 3 x 3 matrix stored by columns.
Vec3 turn(const Table2<float, 3, 3>& M, const Vec3& v) {
    Vec3 w{};
    TRANSFORM_3D(v, std::span<const float, 9>(M.data(), 9), w);
    return w;
}

// The wind writer's current entry of DEPTH_RECORD_MARKS, k + offset, or 0 after the bounds line
// when it lies outside the marks.
int mark_entry(int offset) {
    // Entries count from 1; the offset selects one of the following load cases.
    const int k = DEPTH_RECORD_MARKS.CURRENT + offset;
    const long n = DEPTH_RECORD_MARKS.MARK.rows;
    if (k < 1 || k > n) {
        runtime::write_limit_error("LOAD_CASE_RECORD_FLAGS", static_cast<int>(n), k);
        return 0;
    }
    return k;
}

// Sizes a load vector to n zeros; false (after the allocation message) when it cannot be had.
bool size_vector(std::vector<float>& v, std::size_t n, const char* name, const char* routine) {
    try {
        if (MEMBER_LOAD_CALLEES.ALLOCATION_FAILS) {
            // The switch is cleared before the throw, so it forces one failure and the next
            // request goes through.
            MEMBER_LOAD_CALLEES.ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        // Also clears what an earlier member or step left in the vector.
        v.assign(n, 0.0f);
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR(name, routine);
        return false;
    }
    return true;
}

void trace(int level, std::string_view fmt, const auto&... a) {
    if (LISTING_CONTROL.PRINT_LEVEL < level) return;
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, fmt, a...);
}

}  // namespace

// Adds one member's wind load for the current step to the running totals. Each segment carries
// half of the force at each of its ends, and forces are summed in member axes and turned to global
// axes at the end. A member wholly below still water returns with status 0 and adds nothing.
void MWINLO(int& status) {
    status = 0;
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    MemberLoadTotalsBlock& tot = MEMBER_LOAD_TOTALS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    const PhysicalConstantsBlock& pc = PHYSICAL_CONSTANTS;
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    auto fail = [&] {
        status = -1;
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", " *** ERROR RETURN FROM MWINLO");
        fio::write(lu, "(A,I5)", "     ERROR FLAG = ", status);
    };
    auto leave = [&] {
        if (level >= 6) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu, "(A)", " LEAVING SUBROUTINE MWINLO");
        }
    };

    // 1. The step's wind profile and the member's wind diameter.
    ss.NSEG = 2;
    // Diameter and coefficients are built up below as length-weighted means, so they must start
    // from 0; on an early return they stay 0.
    tot.WIND_DIAMETER = 0.0f;
    for (int k = 1; k <= 3; ++k) tot.WIND_CD(k) = 0.0f;
    Vec3 fmtot{};
    double mom_x = 0.0, mom_z = 0.0;
    const int P = ss.WIND_PROFILE_INDEX;
    if (P < 1 || P > WIND_TABLE.WIND.rows()) {
        runtime::write_limit_error("WIND_PROFILE_TABLE", static_cast<int>(WIND_TABLE.WIND.rows()), P);
        fail();
        return;
    }
    const float U0 = WIND_TABLE.WIND(P, 2), angle = WIND_TABLE.WIND(P, 3), zr = WIND_TABLE.WIND(P, 5),
                pexp = WIND_TABLE.WIND(P, 6), ratio = WIND_TABLE.WIND(P, 7);
    float gust = WIND_TABLE.WIND(P, 4);
    // The table holds floats, so codes are rounded: a stored 1.9999 must become 2, where a plain
    // cast would give 1.
    const int formula = static_cast<int>(std::lround(WIND_TABLE.WIND(P, 8)));
    const int fmeth = static_cast<int>(std::lround(WIND_TABLE.WIND(P, 9)));
    const int wlmeth = ss.WIND_METHOD;
    // The SPEC and SPEX rows carry no wind diameter of their own, so the member diameter holds.
    const float D0 = ms.DIA;
    // Governs only the load vectors and records; the totals are formed either way.
    const bool write = RUN_CONTROL.WRITE_LOADS > 0 && RUN_CONTROL.OPTI(5) != 1;

    // 2. Only the part above still water takes wind.
    const float d = WATER_DEPTH_STATE.DEPTH;
    // End heights are measured from the seabed here, so they compare directly with the depth.
    if (mk.XP1(3) <= d && mk.XP2(3) <= d) {
        leave();
        return;
    }
    if (mk.XP1(3) < d || mk.XP2(3) < d) {
        // Lowers both ends so that still water is level 0 for the clipping: with a depth of 50,
        // ends at 45 and 60 go in as -5 and 10. The shift is undone before the status is tested,
        // so a failure leaves the heights in their usual datum too.
        mk.XP1(3) -= d;
        mk.XP2(3) -= d;
        int ist = 0;
        BINT84(ist);
        mk.XP1(3) += d;
        mk.XP2(3) += d;
        if (ist < 0) {
            fail();
            return;
        }
    }
    // xleng weights the means over the exposed part; full turns relative positions into distances
    // from member end 1.
    const float xleng = ms.EXPOSED_LENGTH;
    const float full = mk.LENGTH;

    // 3. Segments of the part.
    ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = 0;
    {
        int ist = 0;
        (MEMBER_LOAD_CALLEES.MGRW_SEGMENTATION ? MEMBER_LOAD_CALLEES.MGRW_SEGMENTATION : tuvel::MGRW_SEGMENTATION)(ist);
        if (ist < 0) {
            fail();
            return;
        }
    }
    // Rows come in pairs, a lower and an upper row for each segment, so K is the number of
    // segments.
    const int K = MGRW_SEGMENT_STATE.NLCP / 2;
    WorkArray<float>& t = STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE;
    // The steps below index the table directly up to row 2K, so its extent is settled here. Having
    // no segment at all counts as a failure.
    if (K < 1 || 2 * K > t.rows || t.cols < MGRW_COLUMNS) {
        runtime::write_limit_error("SEGMENTED_MGRW_TABLE", static_cast<int>(t.rows), 2 * K);
        fail();
        return;
    }

    // 4. Heights above still water.
    Vec3 xp1{mk.XP1(1), mk.XP1(2), mk.XP1(3) - d}, xp2{mk.XP2(1), mk.XP2(2), mk.XP2(3) - d};
    // This shifts the shared table itself, so from here on its heights count from still water,
    // while mk.XP1 and mk.XP2 still count from the seabed.
    for (int j = 1; j <= 2 * K; ++j) t(j, MGRW_Z) -= d;

    // 5. Traces.
    if (level >= 6) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A)", " ENTERING SUBROUTINE MWINLO");
    }
    if (level >= 7) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu, "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu, "(A,3G11.4,A,3G11.4)", "    XP1: ", std::span<const float>(xp1), " XP2: ",
                   std::span<const float>(xp2));
        fio::write(lu, "(A,G10.4,A,G10.4,A,G10.4,A,G10.4)", "    XLENG=", xleng, " WINDIA=", D0, " ROAIR=", pc.RHOA4,
                   " VISAIR=", pc.VISCA4);
    }

    // 6. Lever of end 1 about the moment reference point, member axes.
    const Vec3 r{xp1[0] - MOMENT_REFERENCE.XM, xp1[1] - MOMENT_REFERENCE.YM,
                 xp1[2] + d + GEOMETRY_CARDS.MUDP - MOMENT_REFERENCE.ZM};
    // Adding d to the height undoes the shift to still water, and MUDP brings it to the level the
    // reference point is given in. The lever is turned to member axes because the moment is
    // completed there.
    const Vec3 rl = turn(ms.ROTM, r);

    // 7. Reference wind at the mean-velocity level.
    Vec3 vref{};
    {
        // The reference wind is taken at height zr itself, with zero horizontal coordinates.
        const Vec3 at{0.0f, 0.0f, zr};
        int ist = 0;
        WINKIN(formula, lu, U0, angle, gust, zr, pexp, ratio, at, vref, pc.G4, ist);
        if (ist < 0) {
            fail();
            return;
        }
    }
    const float uref = std::sqrt(vref[0] * vref[0] + vref[1] * vref[1]);
    const Vec3 vref_loc = turn(ms.ROTM, vref);

    // 8. Segment count of the part for the caller (the segments of step 3 are integrated).
    {
        const Vec3 mid{0.5f * (mk.XP1(1) + mk.XP2(1)), 0.5f * (mk.XP1(2) + mk.XP2(2)), 0.5f * (mk.XP1(3) + mk.XP2(3))};
        const int iw = ss.IW;
        // The wave length is read only for a wave with height and a valid row; otherwise 1.0e8 is
        // passed in its place.
        const bool wave = ms.H > 0.0f && iw >= 1 && iw <= DETERMINISTIC_WAVE_TABLE.WAVE.rows();
        const float wlen = wave ? DETERMINISTIC_WAVE_TABLE.WAVE(iw, 13) : 1.0e8f;
        const auto& segm = SEGMENTATION_TABLE.SEGM;
        int nseg = 0, ist = 0;
        GETSEG(CARD_COUNTS.SEGM, static_cast<int>(segm.rows()), ms.IMEMSG, lu, mid, xleng, MSEG_SETTINGS.SEG,
               std::span<const float>(segm.data(), segm.v.size()), wlen, nseg, ist);
        if (ist < 0) {
            fail();
            return;
        }
        ss.NSEG = nseg;
        trace(9, "(A,I3,A,G10.4)", "    NSEG=", nseg, " SLENG=", nseg > 0 ? xleng / static_cast<float>(nseg) : 0.0f);
    }

    // Vectors of this member and step: 5 + 2K positions and 6K components.
    std::vector<float>& vec = ms.MEMBER_LOAD_VECTOR;
    // For K = 3 this is 29: five head entries, positions in 6 to 11, and three components for each
    // of six points in 12 to 29. WINWRT relies on the same layout.
    const std::size_t size = static_cast<std::size_t>(5 + 8 * K);
    if (!size_vector(vec, size, "MEMBER_LOAD_VECTOR", "MWINLO") ||
        (wlmeth == 1 && (!size_vector(WIND_LOAD_VECTORS.ACROSS, size, "ACROSS_WIND_VECTOR", "MWINLO") ||
                         !size_vector(WIND_LOAD_VECTORS.VERTICAL, size, "VERTICAL_WIND_VECTOR", "MWINLO")))) {
        fail();
        return;
    }
    // Gives the vectors 1-based positions, as the record layout counts them.
    auto at = [](std::vector<float>& v, int pos) -> float& { return v[static_cast<std::size_t>(pos - 1)]; };

    // 9. Point positions from member end 1.
    for (int j = 1; j <= 2 * K; ++j) at(vec, 5 + j) = t(j, MGRW_RL) * full;

    // 10. Segments.
    Vec3 wivelg{}, wivel{};
    // These outlive a single pass because the wind at the end of one segment is used again at the
    // start of the next.
    float un = 0.0f;
    float done = 0.0f, lever = 0.0f;
    for (int V = 1; V <= K; ++V) {
        ss.ISEG = V;
        const int a = 2 * V - 1, b = 2 * V;
        const float dx = t(b, 1) - t(a, 1), dy = t(b, 2) - t(a, 2), dz = t(b, 3) - t(a, 3);
        const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Half the segment's share of the exposed length, given to each of its two ends: a 4 m
        // segment of 10 m gives 0.2 twice.
        const float w = 0.5f * l / xleng;
        for (int i = 1; i <= 2; ++i) {
            const int n = 2 * V - 2 + i;
            const float thick = t(n, MGRW_THICK);
            // Growth lies on both sides of the section: a 0.5 m member with 0.05 m thickness has a
            // wind diameter of 0.6 m.
            const float windia = D0 + 2.0f * thick;
            ms.THMG = thick;
            tot.WIND_DIAMETER += windia * w;
            const Vec3 xyzs{t(n, 1), t(n, 2), t(n, 3)};
            trace(9, "(A,I3,A,3G11.4)", "    ISEG=", V, " XYZS: ", std::span<const float>(xyzs));
            // The first row of a later segment sits at the point where the previous one ended, so
            // its wind is reused. Thickness can jump there, so diameter, Reynolds number and force
            // are still worked out anew.
            if (V == 1 || i == 2) {
                int ist = 0;
                WINKIN(formula, lu, U0, angle, gust, zr, pexp, ratio, xyzs, wivelg, pc.G4, ist);
                if (ist < 0) {
                    fail();
                    return;
                }
                wivel = turn(ms.ROTM, wivelg);
                un = std::sqrt(wivel[0] * wivel[0] + wivel[2] * wivel[2]);
                trace(9, "(A)", "    INTERNAL PARAMETERS MWINLO:");
                trace(9, "(A,3G11.4,A,3G11.4)", "    WIVELG: ", std::span<const float>(wivelg), " WIVEL: ",
                      std::span<const float>(wivel));
            }
            // Uses the speed across the member only, whatever speed the force method takes.
            const float re = un * windia / pc.VISCA4;
            Vec3 coef{};
            int ist = 0;
            const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
            WINCOF(ms.ICDWN, MAX_RANGE_CARDS, h.CDWN, h.NCDWR_ROWS, 40, lu, h.CDWR, re, coef, ist);
            if (ist < 0) {
                fail();
                return;
            }
            for (int k = 1; k <= 3; ++k) tot.WIND_CD(k) += coef[static_cast<std::size_t>(k - 1)] * w;
            Vec3 fsdr{};
            WINFRC(wlmeth, lu, windia, pc.RHOA4, coef, wivel, vref_loc, fsdr, ist, fmeth);
            if (ist < 0) {
                fail();
                return;
            }
            trace(9, "(A,I3,A,3G11.4)", "    ISEG=", V, " FSDR: ", std::span<const float>(fsdr));
            if (i == 1) {
                // The lever runs from end 1 of the exposed part to the middle of the segment and
                // serves both of its halves. Segments of 4 m and 6 m get levers 2 and 7. It is set
                // on the first end only, as done has already moved on for the second.
                lever = done + 0.5f * l;
                done += l;
            }
            const float half = 0.5f * l;
            for (int k = 0; k < 3; ++k) fmtot[static_cast<std::size_t>(k)] += half * fsdr[static_cast<std::size_t>(k)];
            // Cross product of a lever along member axis y with the force: (lever Fz, 0, -lever
            // Fx). This is where the opposite signs come from.
            mom_x += static_cast<double>(lever * half * fsdr[2]);
            mom_z -= static_cast<double>(lever * half * fsdr[0]);
            if (write) {
                fsdr[1] = 0.0f;
                // The force goes from member to global axes first, and from there through TRANS to
                // the axes of the record.
                const Vec3 fint = turn(ms.ROTINV, fsdr);
                const Vec3 fse = turn(ms.TRANS, fint);
                // First component of point n, after 5 head entries and 2K positions. Point 1
                // starts at 2K + 6, and point 2K ends at 8K + 5, the last entry of the vector.
                const int p0 = 2 * K + 3 * n + 3;
                for (int k = 0; k < 3; ++k) at(vec, p0 + k) = fse[static_cast<std::size_t>(k)];
                if (wlmeth == 1) {
                    Vec3 across{}, vertical{};
                    WINL23(xp1, xp2, angle, uref, wivelg, pc.RHOA4, coef, windia, across, vertical, ist);
                    if (ist < 0) {
                        fail();
                        return;
                    }
                    // WINL23 works in global axes already, so only the second of the two turns is
                    // needed here.
                    const Vec3 a2 = turn(ms.TRANS, across), v2 = turn(ms.TRANS, vertical);
                    for (int k = 0; k < 3; ++k) {
                        at(WIND_LOAD_VECTORS.ACROSS, p0 + k) = a2[static_cast<std::size_t>(k)];
                        at(WIND_LOAD_VECTORS.VERTICAL, p0 + k) = v2[static_cast<std::size_t>(k)];
                    }
                }
                trace(9, "(A,I3,A,3G11.4)", "    ISEG=", V, " FINT: ", std::span<const float>(fint));
            }
        }
    }

    // 11. Paired segments of the whole member.
    if (write) {
        // The minus sign tells WINWRT that the points come in pairs; the size is the number of
        // points.
        at(vec, 4) = static_cast<float>(-2 * K);
        at(vec, 5) = full;
    }

    // 12, 13. Moment about the reference point and the global totals.
    const Vec3 xmtot{static_cast<float>(mom_x) + fmtot[2] * rl[1] - fmtot[1] * rl[2], rl[2] * fmtot[0] - fmtot[2] * rl[0],
                     static_cast<float>(mom_z) - rl[1] * fmtot[0] + fmtot[1] * rl[0]};
    trace(9, "(A,3G11.4,A,3G11.4)", "    FMTOT: ", std::span<const float>(fmtot), " XMTOT: ", std::span<const float>(xmtot));
    // Until here force and moment are in member axes, with the moment already moved from the end
    // of the exposed part to the reference point. VWLOAD and VWMOMT keep this member's share,
    // VLOAD and VMOMT gather it over the calls.
    const Vec3 vw = turn(ms.ROTINV, fmtot), vm = turn(ms.ROTINV, xmtot);
    for (int k = 1; k <= 3; ++k) {
        tot.VWLOAD(k) = vw[static_cast<std::size_t>(k - 1)];
        tot.VWMOMT(k) = vm[static_cast<std::size_t>(k - 1)];
        ms.VLOAD(k) += tot.VWLOAD(k);
        ms.VMOMT(k) += tot.VWMOMT(k);
    }

    // 14. Records.
    if (write) {
        int ist = 0;
        WINWRT(ist);
        if (ist < 0) {
            fail();
            return;
        }
    }
    trace(9, "(A,3G11.4,A,3G11.4)", "    VWLOAD: ", std::span<const float>(vw), " VWMOMT: ", std::span<const float>(vm));
    leave();
}

// Completes the head of the vector MWINLO filled and writes it, for wind method 1 together with
// the across-wind and vertical vectors as the next two load cases. Entry 4 holds the signed point
// count on entry; it is made positive for writing and given back its sign before the return.
void WINWRT(int& status) {
    status = 0;
    const int lu = LISTING_CONTROL.LU;
    std::vector<float>& vec = MEMBER_STATE.MEMBER_LOAD_VECTOR;
    auto fail = [&] {
        status = -1;
        error_block(lu, "WINWRT", status);
    };
    // The head entries are written and read before the full length is known, so they must exist
    // first.
    if (vec.size() < 5) {
        runtime::write_limit_error("MEMBER_LOAD_VECTOR", static_cast<int>(vec.size()), 5);
        fail();
        return;
    }
    auto at = [](std::vector<float>& v, int pos) -> float& { return v[static_cast<std::size_t>(pos - 1)]; };
    int lc = 0, ist = 0;
    LOAD_CASE_NUMBER(lc, ist);
    if (ist != 0) {
        fail();
        return;
    }
    at(vec, 1) = static_cast<float>(lc);
    at(vec, 2) = static_cast<float>(MEMBER_STATE.IBELM);
    at(vec, 3) = 0.0f;
    const float entry4 = at(vec, 4);
    // An entry of -6 gives I = 6 and pairing 1; a positive entry means the points are not paired.
    const int I = std::abs(static_cast<int>(std::lround(entry4)));
    const int pairing = entry4 < 0.0f ? 1 : 0;
    if (vec.size() < static_cast<std::size_t>(5 + 4 * I) || I < 2) {
        runtime::write_limit_error("MEMBER_LOAD_VECTOR", static_cast<int>(vec.size()), 5 + 4 * I);
        fail();
        return;
    }
    at(vec, 4) = static_cast<float>(I);
    const int wlmeth = SEA_STEP_STATE.WIND_METHOD;
    const int unit = LOADS_FILE_TABLE.UNIT(1);
    const int form = FILE_SETTINGS.FORMATTED_LOADS;
    const int opt8 = RUN_CONTROL.OPTI(8);
    WorkArray<int>& mark = DEPTH_RECORD_MARKS.MARK;

    // Writes one vector of mark entry k: its all-zero form when it has no load; skipped when the
    // entry has a record already and the vector has no load, unless always.
    auto put = [&](std::vector<float>& v, int k, bool always) -> bool {
        int wr = 0, zero = 0;
        // Only the components are searched, positions I + 6 to 4 I + 5; for 6 points that is 12 to
        // 29.
        FIRST_NONZERO(RealView{v}, I + 6, 4 * I + 5, mark(k), wr, zero);
        if (!wr && !always) return true;
        if (zero) {
            // The all-zero form has two points, so its six components lie in 8 to 13. In a longer
            // vector these places held positions or loads, which are overwritten.
            at(v, 4) = 2.0f;
            for (int p = 8; p <= 13; ++p) at(v, p) = 0.0f;
        }
        mark(k) = -1;
        int wst = 0;
        WRITE_BELOAD1(opt8, unit, form, v, wst, pairing, 1);
        return wst == 0;
    };

    const int k = mark_entry(0);
    // Method 1 uses three consecutive entries; with the first and the last within range, the
    // middle one is too.
    if (k == 0 || (wlmeth == 1 && mark_entry(2) == 0)) {
        at(vec, 4) = entry4;
        fail();
        return;
    }
    bool ok = true;
    if (wlmeth == 1) {
        auto& a = WIND_LOAD_VECTORS.ACROSS;
        auto& v = WIND_LOAD_VECTORS.VERTICAL;
        if (a.size() < vec.size() || v.size() < vec.size()) {
            runtime::write_limit_error("ACROSS_WIND_VECTOR", static_cast<int>(std::min(a.size(), v.size())),
                                       static_cast<int>(vec.size()));
            at(vec, 4) = entry4;
            fail();
            return;
        }
        // The copy has to come before the first put, which may change entry 4 and overwrite
        // positions in vec. Entry 1 is left out because each vector gets its own load case number.
        for (int p = 2; p <= I + 5; ++p) at(a, p) = at(v, p) = at(vec, p);
        at(a, 1) = static_cast<float>(lc + 1);
        at(v, 1) = static_cast<float>(lc + 2);
        // The first vector may be skipped when it has no load, but the other two are written in
        // any case. A failed write stops the ones after it.
        ok = put(vec, k, false) && put(a, k + 1, true) && put(v, k + 2, true);
    } else {
        ok = put(vec, k, false);
    }
    at(vec, 4) = entry4;
    if (!ok) fail();
}

}  // namespace tuvel
