// Morison loads of deterministic waves: drag and inertia loads of waves and current, steel and
// marine-growth buoyancy, marine-growth weight and hydrostatic end forces of one wet member part
// at one wave step, integrated into the member totals and written as load records.
#include "loads/integration/morison_loads.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "state/run/loads_file_table.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/deck/geometry_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/member_state.hpp"
#include "loads/drivers/surface_crossing.hpp"
#include "loads/integration/coefficient_selection.hpp"
#include "loads/integration/error_return.hpp"
#include "loads/integration/local_data_listings.hpp"
#include "loads/integration/member_wind_loads.hpp"
#include "loads/integration/mgrw_segment_buoyancy.hpp"
#include "loads/integration/mgrw_segmentation.hpp"
#include "loads/integration/morison_load_points.hpp"
#include "loads/integration/morison_point.hpp"
#include "loads/integration/mwia.hpp"
#include "loads/integration/nodal_loads.hpp"
#include "loads/integration/orbital_amplitude_coefficients.hpp"
#include "loads/integration/surface_intersection.hpp"
#include "output/beam_load_records.hpp"
#include "output/loads_file.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/member/structure_member_arrays.hpp"
#include "waves/coordinate_transforms.hpp"
#include "waves/current_wind.hpp"
#include "waves/point_kinematics.hpp"
#include "state/sea/wave_surface_tables.hpp"

namespace tuvel {

namespace {

using Vec3 = std::array<float, 3>;

constexpr float PI = 3.14159265f;
constexpr float NO_SECTION = -999999.0f;   // diameter of a member without hydrodynamic section

// Buoyancy switches of the last call (logicals, true -1): kept when OPTI(11) is not 0, 1 or 2.
struct BuoyancySwitches {
    int GF = 0;   // growth buoyancy from the frustums
    int AI = 0;   // inner area counts in the end-force area
    int AS = 0;   // steel area counts in the end-force area
};
// One instance serves all calls, so the setting made for one member carries over to the next when
// OPTI(11) selects none of the three cases.
BuoyancySwitches SWITCHES;

// A/D table: its header is written once per listing.
bool AD_HEADER_WRITTEN = false;

// w = M v for a 3 x 3 matrix stored by columns.
[[gnu::always_inline]] inline Vec3 turn(const Table2<float, 3, 3>& M, const Vec3& v) {
    Vec3 w{};
    TRANSFORM_3D(v, std::span<const float, 9>(M.data(), 9), w);
    return w;
}

// The order of the arguments sets the sign: callers pass the lever arm first and the force second
// to get the moment of the force about the start of the arm.
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

bool any_nan(const Vec3& v) { return std::isnan(v[0]) || std::isnan(v[1]) || std::isnan(v[2]); }

void trace(int level, std::string_view fmt, const auto&... a) {
    // A message appears when PRINT_LEVEL is at least the given level. One listing line is booked
    // for it, so the format passed in must produce a single line or the page count drifts.
    if (LISTING_CONTROL.PRINT_LEVEL < level) return;
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, fmt, a...);
}

// Factor of a per-member table, 1 when the table is not set up for the occurrence.
float member_factor(const WorkArray<float>& a, int im, int col, bool& ok) {
    // An empty table is a valid state and leaves the load unscaled. An index outside a filled
    // table clears ok but never sets it, so the caller can make several lookups and test ok once
    // afterwards.
    if (a.rows == 0) return 1.0f;
    if (im < 1 || im > a.rows || col > a.cols) {
        runtime::write_limit_error("STRUCTURE_MEMBER_ARRAYS", static_cast<int>(a.rows), im);
        ok = false;
        return 1.0f;
    }
    return a(im, col);
}

// This only reports the failure. The caller still has to set the status with fail(-3) and return.
void file_error(int iostat) {
    const int lu = LISTING_CONTROL.LU;
    ADVANCE_LISTING_LINES(3);
    fio::write(lu, "(/,A,/,A,I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE : ", "     FORTRAN STATUS : IOSTAT =",
               iostat);
}

}  // namespace

// Works in stages that depend on their order. The load points come first because they fix the
// array sizes and the loaded segment range; the areas, end pressures and growth frustums follow;
// then the point loop fills the intensities per length, which are integrated over the segments and
// added to VLOAD and VMOMT. The load records are built last, from the same intensities. Vectors
// are handled in member axes, with component 2 along the member, and turned by ROTINV before they
// reach the totals. Dry segments pass through the same loops but carry growth weight only.
void MorisonLoads(int& status) {
    status = 0;
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    LcpCoefficientStateBlock& lc = LCP_COEFFICIENT_STATE;
    const LoadComponentSwitchesBlock& sw = LOAD_COMPONENT_SWITCHES;
    const PhysicalConstantsBlock& pc = PHYSICAL_CONSTANTS;
    const float RO = pc.RHOW4, G = pc.G4;
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const float d = WATER_DEPTH_STATE.DEPTH;
    const float L = mk.LENGTH;
    const float Le = ms.EXPOSED_LENGTH;

    // Sets the status and reports it, but does not leave the routine, so each call must be
    // followed by a return. The closing trace message of leave is then not written.
    auto fail = [&](int flag) {
        status = flag;
        WRITE_ERROR_RETURN("MorisonLoads", status);
    };
    auto leave = [&] {
        if (level > 5) {
            ADVANCE_LISTING_LINES(2);
            fio::write(lu, "(/,A)", " LEAVING SUBROUTINE MLOA84");
        }
    };

    // 1. Entry.
    for (int k = 1; k <= 3; ++k) mk.WVEL(k) = mk.WACC(k) = mk.CVEL(k) = 0.0f;
    // The pressures are computed further down only when HS holds, yet they are read afterwards in
    // every case. Without this reset, the values of the previous member part would be used.
    ms.HSPRES(1) = ms.HSPRES(2) = 0.0f;
    // The test is exact: the slightest difference in x or y between the ends makes the member
    // count as inclined in the growth buoyancy.
    const bool vertical = ms.P1(1) == ms.P2(1) && ms.P1(2) == ms.P2(2);
    // Case 0 turns all three switches on and case 1 turns all off. Case 2 drops the growth
    // frustums, keeps the inner area and counts the steel area only for a member that is not
    // flooded.
    switch (RUN_CONTROL.OPTI(11)) {
        case 0: SWITCHES = {-1, -1, -1}; break;
        case 1: SWITCHES = {0, 0, 0}; break;
        case 2: SWITCHES = {0, -1, ms.IFLOO == 1 ? 0 : -1}; break;
        default: break;
    }
    const bool flooded = ms.IFLOO == 1;
    const bool GF = SWITCHES.GF != 0, AI = SWITCHES.AI != 0, AS = SWITCHES.AS != 0;
    // HS asks for end forces from pressure, AX for axial buoyancy spread along the length. With
    // OPTI(11) = 2, a dry-inside member has AI and AS on, which gives HS without AX. A flooded one
    // has AS off and no inner area to press on, which gives AX without HS.
    const bool HS = AS || (AI && !flooded);
    const bool AX = !AS || !AI;

    if (level > 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(/,A)", " ENTERING SUBROUTINE MLOA84");
    }
    if (level > 6) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu, "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu, "(A,3G11.4,A,3G11.4)", "    XP1: ", mk.XP1(1), mk.XP1(2), mk.XP1(3), " XP2: ", mk.XP2(1),
                   mk.XP2(2), mk.XP2(3));
        fio::write(lu, "(A,G10.4,A,G10.4,A,G10.4,A,G10.4,A,I3,A,I3)", "    XLENG=", Le, " DIA=", ms.DIA, " RO=", RO,
                   " G=", G, " IFLOO=", ms.IFLOO, " IWBUOY=", ss.IWBUOY);
    }

    const int im = ms.MEMBER_INDEX;
    const std::vector<float>& diam = STRUCTURE_MEMBER_ARRAYS.DIAMETER;
    if (im < 1 || static_cast<std::size_t>(im) > diam.size()) {
        runtime::write_limit_error("STRUCTURE_MEMBER_ARRAYS", static_cast<int>(diam.size()), im);
        fail(-1);
        return;
    }
    const float D = diam[static_cast<std::size_t>(im - 1)];
    // The marker is recognised by exact equality, so the table has to hold this very value. It
    // must be kept out of the area formulas below, where D would otherwise enter as a huge
    // negative diameter.
    const bool marker = D == NO_SECTION;
    // MUDP is taken off the reference height so that R can be subtracted directly from the part's
    // coordinates, in which the still water level lies at DEPTH.
    const Vec3 R{MOMENT_REFERENCE.XM, MOMENT_REFERENCE.YM, MOMENT_REFERENCE.ZM - GEOMETRY_CARDS.MUDP};
    const Vec3 XP1{mk.XP1(1), mk.XP1(2), mk.XP1(3)}, XP2{mk.XP2(1), mk.XP2(2), mk.XP2(3)};
    // The arm from the moment reference to the start of the part, in member axes. It later moves
    // the moments of the flow loads and the buoyancy to the reference point.
    const Vec3 r0 = turn(ms.ROTM, {XP1[0] - R[0], XP1[1] - R[1], XP1[2] - R[2]});

    bool ok = true;
    const Sloa84WorkArraysBlock& wa = SLOA84_WORK_ARRAYS;
    const int ib = ms.IBELM;
    // CPERM scales the buoyancy of the member itself, BAW1 the buoyancy of the growth and BAW2 its
    // weight. The three lookups share one ok flag, tested once below.
    const float CPERM = member_factor(wa.CPERM, ib, 1, ok);
    const float BAW1 = member_factor(wa.BAWMG_BUO, ib, 1, ok);
    const float BAW2 = member_factor(wa.BAWMG_BUO, ib, 2, ok);
    if (!ok) {
        fail(-1);
        return;
    }

    // 2. Load calculation points.
    {
        int st = 0;
        MORISON_LOAD_POINTS(st);
        if (st < 0) {
            fail(st);
            return;
        }
    }
    const LcpTableBlock& lcp = LCP_TABLE;
    const WorkArray<float>& P = lcp.TABLE;
    const int NS = lcp.NS;
    // Segment s is read from rows 2s-1 and 2s from here on, so this check covers the row access of
    // all later loops over the segments.
    if (NS < 1 || P.rows < 2 * NS || lcp.SEGMENT_LENGTH.rows < NS) {
        runtime::write_limit_error("LCP_TABLE", static_cast<int>(P.rows), 2 * NS);
        fail(-1);
        return;
    }
    // The range first..last holds the segments that carry flow loads and buoyancy. With NS1 = 2,
    // NS = 6 and sub-part 2 loaded it is 3..6; with NS1 = 4, NS = 6 and sub-part 1 loaded it is
    // 1..4. The other segments are the dry stretch.
    const int first = lcp.LOADED_SUBPART == 2 ? lcp.NS1 + 1 : 1;
    const int last = lcp.LOADED_SUBPART == 2 ? NS : std::min(lcp.NS1 > 0 ? lcp.NS1 : NS, NS);
    const int NSL = std::max(0, last - first + 1);
    auto seglen = [&](int s) { return lcp.SEGMENT_LENGTH(s); };
    auto pt = [&](int row) { return Vec3{P(row, MGRW_X), P(row, MGRW_Y), P(row, MGRW_Z)}; };

    // Work arrays.
    const int NF = LOADS_FILE_TABLE.NFILES;
    // The upper limit matches the three load blocks built per point further down. One file takes
    // the sum, two separate the flow loads from buoyancy plus weight, and three keep all of them
    // apart.
    if (NF < 1 || NF > 3) {
        runtime::write_limit_error("LOADS_FILE_TABLE", 3, NF);
        fail(-1);
        return;
    }
    const int NP = 2 * NS;
    // The coefficients of the points may come from an earlier step of the member; CHYD84 marks
    // missing coefficients at the last point of the last step, so that step calls it afresh.
    DeterministicMemberConstantsBlock& kept = DETERMINISTIC_MEMBER_CONSTANTS;
    // The decision is taken once and then stands until reuse_decided is cleared. A replacement
    // CHYD84 routine rules reuse out, since nothing is known here about what its result depends
    // on.
    if (kept.keep && !kept.reuse_decided) {
        kept.reuse_decided = true;
        kept.reuse_coefficients = MEMBER_LOAD_CALLEES.CHYD84 == nullptr && CHYD84_BY_POINT_ONLY();
    }
    const bool reuse_coefficients = kept.keep && kept.reuse_coefficients && ss.ISTEP != ss.NSTEP;
    // Per-point work arrays, kept from call to call (each call sizes and zeroes them).
    static std::vector<float> pos, wgt, gbu, fint, coef, kin;
    WorkArray<float> fr_res, fr_int, fr_step;
    try {
        if (MEMBER_LOAD_CALLEES.ALLOCATION_FAILS) {
            // The hook is cleared before the throw, so it makes one call fail and the next one
            // runs normally.
            MEMBER_LOAD_CALLEES.ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        // The zeroing matters as much as the size. The point loop skips most of its work for dry
        // segments, and the integration and the records then read the zeros left here instead of
        // values from an earlier call.
        pos.assign(static_cast<std::size_t>(NP), 0.0f);
        wgt.assign(static_cast<std::size_t>(NP), 0.0f);
        gbu.assign(static_cast<std::size_t>(NP), 0.0f);
        fint.assign(static_cast<std::size_t>(3 * NP), 0.0f);
        coef.assign(static_cast<std::size_t>(9 * NP), 0.0f);           // CD1..CM3, DIAI, DIAD, A/D
        kin.assign(static_cast<std::size_t>(7 * (NS + 1)), 0.0f);      // eta, velocity, acceleration
        // The layout is 5 header values, NP positions, then NF blocks with 3 components for each
        // of the NP points. With NP = 8 and NF = 3 that is 5 + 8 + 72 = 85 values.
        ms.MEMBER_LOAD_VECTOR.assign(static_cast<std::size_t>(5 + NP + NF * 3 * NP), 0.0f);
        // The table must have its final size before the pointer to its entries is taken ahead of
        // the point loop, because a resize can move the entries.
        if (reuse_coefficients && kept.points.size() < static_cast<std::size_t>(NP))
            kept.points.resize(static_cast<std::size_t>(NP));
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR("LOAD VECTOR", "MorisonLoads");
        fail(-1);
        return;
    }
    std::vector<float>& vec = ms.MEMBER_LOAD_VECTOR;
    auto at = [&](int p) -> float& { return vec[static_cast<std::size_t>(p - 1)]; };

    // 3. Buoyancy areas.
    const float Ao = MEMBER_LOAD_TOTALS.AREA_NON_FLOODED, As = MEMBER_LOAD_TOTALS.AREA_FLOODED;
    const bool steel = sw.STEEL_BUOYANCY != 0;
    float A = 0.0f, Ac = 0.0f, Ai = 0.0f;
    // A flooded member displaces water with its steel only. A dry-inside one uses the full
    // section, split into steel Ac and inner area Ai: Ao = 0.5 and As = 0.1 give A = 0.5, Ac = 0.1
    // and Ai = 0.4.
    if (flooded || !steel || marker) {
        A = RUN_CONTROL.OPTI(7) == 0 && steel ? As : 0.0f;
        Ac = A;
    } else {
        A = Ao;
        Ac = As;
        Ai = Ao - As;
    }
    // Ae is the area on which the end pressures act. With both switches on it equals A for a
    // dry-inside member, so the end forces carry the axial buoyancy and nothing is left to spread
    // along the length.
    const float Ae = (AI ? Ai : 0.0f) + (AS ? Ac : 0.0f);
    const float e1 = MWIA_STATE.END_FACTOR(1), e2 = MWIA_STATE.END_FACTOR(2);

    // 4. Hydrostatic end pressures.
    if (HS) {
        float h1 = 0.0f, h2 = 0.0f;
        if (TANK_PARAMETERS.ACTIVE > 0) {
            float z1 = 0.0f, z2 = 0.0f;
            int ierr = 0;
            WSUR84(XP1, z1, ierr);
            WSUR84(XP2, z2, ierr);
            if (ierr < 0) {
                // The member cannot be loaded without its end pressures.
                fail(-101);
                return;
            }
            // The head is the height of the surface above the end. It is negative for an end above
            // the surface and is cut to zero only when the pressure is formed.
            h1 = z1 - XP1[2];
            h2 = z2 - XP2[2];
            // The head at a dry end becomes an offset for both ends, so that the pressure starts
            // from zero there. It is taken before the common level below replaces h1 and h2; a
            // later evaluation would give another offset.
            const float o = MEMBER_END_WET(2) == 0 ? h2 : (MEMBER_END_WET(1) == 0 ? h1 : 0.0f);
            if (RUN_CONTROL.OPTI(6) == 0) {
                // OPTI(6) = 0 puts one level over both ends: the lower one as soon as an end has
                // practically no water above it, otherwise the higher one. With surfaces at 101
                // and 100 and both ends submerged, eta is 101.
                const float eta = (std::max(0.0f, h1) < 1.0e-6f || std::max(0.0f, h2) < 1.0e-6f) ? std::min(z1, z2)
                                                                                                 : std::max(z1, z2);
                h1 = eta - XP1[2];
                h2 = eta - XP2[2];
            }
            ms.HSPRES(1) = std::max(0.0f, h1 - o) * RO * G;
            ms.HSPRES(2) = std::max(0.0f, h2 - o) * RO * G;
        } else {
            std::array<float, 6> out{};
            WAVE_PLANE_POINT(std::array<float, 4>{XP1[0], XP2[0], XP1[1], XP2[1]}, MWIA_STATE.BETA, d, out);
            float s1 = 0.0f, s2 = 0.0f;
            const std::vector<float>& X = WAVE_SURFACE_TABLES.WORK1;
            const std::vector<float>& Y = WAVE_SURFACE_TABLES.WORK2;
            // The sample count is cut to the shorter of the two tables, and a negative count
            // becomes zero, so the interpolation is never told of more samples than the tables
            // hold.
            const int n = static_cast<int>(std::min<std::size_t>({static_cast<std::size_t>(std::max(0, MWIA_STATE.NSAMPLE)),
                                                                  X.size(), Y.size()}));
            THREE_POINT_INTERPOLATION(n, X, Y, out[0], s1);
            THREE_POINT_INTERPOLATION(n, X, Y, out[1], s2);
            // The surface tables hold elevations about the still water level. Adding the depth
            // brings them to the vertical coordinate of the end points before the heads are
            // formed.
            float z1 = s1 + d, z2 = s2 + d;
            if (RUN_CONTROL.OPTI(6) == 0) {
                // Two end factors of 1 select the higher surface level for both ends, any other
                // sum the lower one.
                const float eta = e1 + e2 == 2.0f ? std::max(z1, z2) : std::min(z1, z2);
                z1 = z2 = eta;
            }
            // An end whose factor rounds to zero or less gets no head at all. For the other end, a
            // surface at 100 over an end at 60 gives a head of 40, which RO and G turn into a
            // pressure.
            h1 = std::lround(e1) > 0 ? z1 - XP1[2] : 0.0f;
            h2 = std::lround(e2) > 0 ? z2 - XP2[2] : 0.0f;
            ms.HSPRES(1) = std::max(0.0f, h1) * RO * G;
            ms.HSPRES(2) = std::max(0.0f, h2) * RO * G;
        }
    }
    const float p1 = ms.HSPRES(1), p2 = ms.HSPRES(2);

    // 5. Growth end areas and frustums.
    const bool growth = ms.MEMBER_MGRW_POINTS > 0;
    float A1g = 0.0f, A2g = 0.0f;
    int NSTEPS = 0;
    // This one flag governs all later use of the frustum tables. They are filled only when it
    // holds, so a read of fr_res, fr_int or fr_step outside it would meet empty arrays.
    const bool frustums = growth && GF && sw.MGRW_BUOYANCY != 0 && !marker && NSL > 0;
    if (frustums) {
        const float t1 = P(2 * first - 1, MGRW_THICK), t2 = P(2 * last, MGRW_THICK);
        // The ring area follows from PI/4 * ((D + 2t)^2 - D^2) = PI * (D + t) * t. With D = 1 and
        // t = 0.1 it is about 0.346. The two rows used are the outer ends of the loaded range.
        if (t1 > 0.0f) A1g = PI * (D + t1) * t1;
        if (t2 > 0.0f) A2g = PI * (D + t2) * t2;
        const std::array<float, 2> hs{p1, p2};
        MGRW_SEGMENT_BUOYANCY(P, static_cast<int>(P.rows),
                              std::span<const float>(lcp.SEGMENT_LENGTH.v.data(), static_cast<std::size_t>(NS)),
                              std::array<int, 2>{first, last}, D, hs, vertical ? 1 : 0, fr_res, fr_int, fr_step,
                              NSTEPS);
        // The frustum tables have one row for each loaded segment, counted from 1 at segment
        // first. The index w = s - first + 1 used later relies on this check.
        if (fr_res.rows < NSL || fr_int.rows < NSL || fr_step.rows < NSL) {
            runtime::write_limit_error("FRUSTUM LOADS", static_cast<int>(fr_res.rows), NSL);
            fail(-1);
            return;
        }
        // The factor is applied once, here, so that the totals and the records both contain it.
        // A1g and A2g stay unscaled and take BAW1 in the end forces instead.
        if (BAW1 != 1.0f) {
            for (float& v : fr_res.v) v *= BAW1;
            for (float& v : fr_int.v) v *= BAW1;
            for (float& v : fr_step.v) v *= BAW1;
        }
    }

    // 6. Member buoyancy and end forces.
    Vec3 buoyi{}, buoyi_g{}, memb_buof{}, memb_buom{};
    if (A + A1g > 1.0e-6f || A + A2g > 1.0e-6f) {
        // Buoyancy per unit length. The third column of ROTM resolves the vertical into member
        // axes, and the axial component is left out at first because it depends on how the ends
        // are treated.
        const float b = A * RO * G * CPERM;
        buoyi = {b * ms.ROTM(1, 3), 0.0f, b * ms.ROTM(3, 3)};
        memb_buof = {Le * buoyi[0], 0.0f, Le * buoyi[2]};
        float F1 = 0.0f, F2 = 0.0f;
        if (HS) {
            // Pressure pushes inward at both ends: along the positive axis at end 1 and against it
            // at end 2, hence the minus sign in F2. The end factors scale each force separately.
            F1 = (A1g * BAW1 + Ae * CPERM) * p1 * e1;
            F2 = -(Ae * CPERM + A2g * BAW1) * p2 * e2;
            memb_buof[1] = F1 + F2;
        }
        if (AX) {
            // Only the area that the end forces do not cover gives axial buoyancy along the
            // length. Using the full A here would count the share of Ae twice.
            buoyi[1] = (A - Ae) * ms.ROTM(2, 3) * RO * G * CPERM;
            memb_buof[1] += Le * buoyi[1];
        }
        buoyi_g = turn(ms.ROTINV, buoyi);
        // The buoyancy is uniform over the part, so its resultant acts at mid-length, 0.5 * Le
        // beyond the start point along the member axis.
        const Vec3 m{r0[0], r0[1] + 0.5f * Le, r0[2]};
        memb_buom = cross(m, memb_buof);
        if (level > 8) {
            ADVANCE_LISTING_LINES(2);
            fio::write(lu, "(A)", "    INTERNAL PARAMETERS MLOA84:");
            fio::write(lu, "(A,3G11.4,A,3G11.4,A,2G11.4)", "    BUOYI: ", std::span<const float>(buoyi),
                       " memb_buof_lvec_memb: ", std::span<const float>(memb_buof), " HSPRES: ", p1, p2);
        }

        // End-node loads; end forces that are not numbers stay out of the node loads (the totals
        // check below ends the member).
        if (RUN_CONTROL.WRITE_LOADS > 0 && HS && std::isfinite(F1) && std::isfinite(F2)) {
            for (int k = 1; k <= 2; ++k) {
                const Vec3 fg = turn(ms.ROTINV, Vec3{0.0f, k == 1 ? F1 : F2, 0.0f});
                const Vec3 end = k == 1 ? Vec3{ms.P1(1), ms.P1(2), ms.P1(3)} : Vec3{ms.P2(1), ms.P2(2), ms.P2(3)};
                const Vec3 node{MEMBER_NODE_COORDS.NODE(1, k), MEMBER_NODE_COORDS.NODE(2, k),
                                MEMBER_NODE_COORDS.NODE(3, k)};
                // The end force acts at the member end, which may lie away from its node. The arm
                // from node to end turns that offset into a moment on the node.
                const Vec3 mg = cross({end[0] - node[0], end[1] - node[1], end[2] - node[2]}, fg);
                const Vec3 fs = turn(ms.TRANS, fg), msup = turn(ms.TRANS, mg);
                // OPTI(8) = 0 passes forces and moments. Any other value passes the first three
                // numbers only, so the offset moment is left out of the node load.
                const int ndof = RUN_CONTROL.OPTI(8) == 0 ? 6 : 3;
                std::array<float, 6> values{fs[0], fs[1], fs[2], msup[0], msup[1], msup[2]};
                int ilc = 0, st = 0;
                LOAD_RECORD_INDEX(ilc, st);
                if (st != 0) {
                    fail(-801);
                    return;
                }
                int nlc = ss.NLC;
                NUMBER_OF_LOAD_CASES(nlc, st);
                if (st != 0) {
                    fail(-802);
                    return;
                }
                const WorkArray<int>& inod = k == 1 ? wa.INOD1 : wa.INOD2;
                // A member number outside the table gives node index 0 rather than an access
                // beyond the array.
                const int node_index = ib >= 1 && ib <= inod.rows ? inod(ib) : 0;
                NODELO(ilc, node_index, nlc, ms.NNOD, ss.ICMPLX, ndof,
                       std::span<const float>(values.data(), static_cast<std::size_t>(ndof)),
                       SUPERELEMENT_POINTERS.IFLOAD, st);
                if (st != 0) {
                    fail(-803);
                    return;
                }
            }
        }
    }

    // 7. Positions.
    for (int i = 1; i <= NP; ++i) {
        // RL times L is the distance from the start of the member. The same value goes into the
        // record vector behind its five header numbers, where all the load files pick it up.
        pos[static_cast<std::size_t>(i - 1)] = P(i, MGRW_RL) * L;
        at(5 + i) = pos[static_cast<std::size_t>(i - 1)];
    }

    // 8. Point loop.
    const int icur = ss.ICUR;
    const bool write_loads = RUN_CONTROL.WRITE_LOADS > 0;
    const int opt5 = RUN_CONTROL.OPTI(5);
    const int opt9 = RUN_CONTROL.OPTI(9);
    // Coefficients that depend on roughness need both the option and IWTHE = 8. In all other cases
    // the values delivered through KEPT_CHYD84 stand unchanged.
    const bool roughness = WATER_DEPTH_STATE.ROUGHNESS_OPTION > 0.0f && ss.IWTHE == 8;
    const bool ad_list = WATER_DEPTH_STATE.AD_LISTING_OPTION > 0.0f;
    const int membex = ib >= 1 && ib <= wa.MEMBEX.rows ? wa.MEMBEX(ib) : ib;
    const Chyd84Routine chyd84 = MEMBER_LOAD_CALLEES.CHYD84 ? MEMBER_LOAD_CALLEES.CHYD84 : tuvel::CHYD84;
    KeptCoefficients* const held = reuse_coefficients ? kept.points.data() : nullptr;   // by row
    // Declared outside the loops on purpose: the current found at the end of one segment is still
    // needed at the start of the next.
    Vec3 cur{};
    for (int s = 1; s <= NS; ++s) {
        ss.ISEG = s;
        const bool loaded = s >= first && s <= last;
        for (int e = 1; e <= 2; ++e) {
            const int row = 2 * s - 2 + e;
            const std::size_t r = static_cast<std::size_t>(row - 1);
            const Vec3 xp = pt(row);
            const float t = P(row, MGRW_THICK);
            // Growth thickness, roughness and the inertia flag go into shared state, where the
            // routines called for this point find them. They must be set before those calls in
            // each pass.
            ms.THMG = t;
            ms.ROUGH = P(row, MGRW_ROUGH);
            ss.INERT = static_cast<int>(P(row, MGRW_INERT));

            // Marine-growth weight and buoyancy per length.
            if (growth && sw.MGRW_CONSIDERED != 0 && D >= 0.0f) {
                // The condition D >= 0 keeps the no-section marker out of the ring formula. Weight
                // is negative because it acts downwards, and DENSF counts as an excess over water:
                // 0.3 gives 1.3 times RO.
                const float Ag = PI * (D + t) * t;
                if (sw.MGRW_WEIGHT != 0) wgt[r] = -BAW2 * (1.0f + P(row, MGRW_DENSF)) * RO * G * Ag;
                // Growth buoyancy per length is used only when the frustums are switched off,
                // otherwise it would be counted twice. The dry stretch gets none.
                if (!GF && sw.MGRW_BUOYANCY != 0 && loaded) gbu[r] = BAW1 * RO * G * Ag;
            }
            // A dry segment ends here with its weight stored. Its flow loads, coefficients and
            // kinematics keep the zeros set at allocation.
            if (!loaded) continue;

            // Kinematics at the first point of the loaded range and at every segment end.
            if (row == 2 * first - 1 || e == 2) {
                // The start of a segment coincides with the end of the one before, so its flow is
                // not evaluated again. With first = 1, rows 1, 2, 4 and 6 are computed and row 3
                // uses what row 2 left in mk, ms and cur.
                int ierr = 0;
                float zw = d;
                WSUR84(xp, zw, ierr);
                if (ierr < 0) {
                    fail(ierr);
                    return;
                }
                // ETA is the surface height above still water. The current calculation below takes
                // it as input, so it has to be set first.
                ms.ETA = zw - d;
                ms.ICREST = ms.ETA >= 0.0f ? 1 : 0;
                if (ms.H > 0.0f) {
                    WKIN84(xp, ms.TIME, ierr);
                    if (ierr < 0) {
                        fail(ierr);
                        return;
                    }
                } else {
                    // With zero wave height there is no call to WKIN84, so the wave velocities and
                    // accelerations are cleared here.
                    for (int k = 1; k <= 3; ++k) mk.WVEL(k) = mk.WACC(k) = 0.0f;
                }
                cur = {};
                if (icur > 0) {
                    CURRENT_VELOCITY_AT_POINT(ms.ETA, xp, icur, ms.NOSTRETCH, cur, ierr);
                    if (ierr < 0) {
                        ADVANCE_LISTING_LINES(7);
                        fio::write(lu, "(/,A,G16.8,/)", " *** NO CURRENT AVAILABLE AT THIS ELEVATION, Z= ", xp[2]);
                        fio::write(lu, "(A,I6,A)", "     THE CURRENT PROFILE ", icur, " MUST BE DEFINED IN THE RANGE:");
                        fio::write(lu, "(A)", "     - FROM (OR BELOW) THE MUDPLANE LEVEL ");
                        fio::write(lu, "(A,/)", "     - TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION");
                        fail(-2);
                        return;
                    }
                    // The current is split by the direction given by COSB and SINB: VI is the
                    // signed part along it, VN the size of the part across it. With COSB = 1 and
                    // SINB = 0, a current (3, -4) gives VI = 3 and VN = 4.
                    lc.VI = cur[0] * ms.COSB + cur[1] * ms.SINB;
                    lc.VN = std::abs(cur[0] * ms.SINB - cur[1] * ms.COSB);
                }
                const Vec3 cm = turn(ms.ROTM, cur);
                for (int k = 1; k <= 3; ++k) mk.CVEL(k) = cm[static_cast<std::size_t>(k - 1)];
                if (write_loads && opt5 != 0) {
                    // Segments share their end points, so NS segments need NS + 1 entries. If the
                    // loaded range starts at segment 3, its first row goes to entry 2, and entries
                    // 0 and 1 of the dry stretch stay zero.
                    const int q = e == 2 ? s : s - 1;   // point 0: the start, point s: end of segment s
                    // The stored velocity is wave plus current, the acceleration that of the wave
                    // alone. Both leave member axes through ROTINV before TRANS is applied.
                    const Vec3 v = turn(ms.TRANS, turn(ms.ROTINV, {mk.WVEL(1) + mk.CVEL(1), mk.WVEL(2) + mk.CVEL(2),
                                                                    mk.WVEL(3) + mk.CVEL(3)}));
                    const Vec3 a = turn(ms.TRANS, turn(ms.ROTINV, {mk.WACC(1), mk.WACC(2), mk.WACC(3)}));
                    float* k7 = &kin[static_cast<std::size_t>(7 * q)];
                    k7[0] = ms.ETA;
                    for (int k = 0; k < 3; ++k) {
                        k7[1 + k] = v[static_cast<std::size_t>(k)];
                        k7[4 + k] = a[static_cast<std::size_t>(k)];
                    }
                }
            }

            // Coefficients.
            int iscd = 0, iscm = 0;
            float diai = 0.0f, diad = 0.0f;
            // With reuse on, each row has its own slot for kept coefficients. A null slot pointer
            // tells KEPT_CHYD84 that nothing is held for the point.
            int ierr = KEPT_CHYD84(chyd84, xp, iscd, iscm, diai, diad, held == nullptr ? nullptr : held + r);
            if (ierr < 0) {
                fail(ierr);
                return;
            }
            float ad = 0.0f;
            // A nonzero iscd or iscm marks a fixed coefficient. FCOF84 is needed unless both are
            // fixed, and afterwards only the one that is not fixed is replaced, in components 1
            // and 3. Component 2 keeps its earlier value.
            if (roughness && !(iscd != 0 && iscm != 0)) {
                const int type = ms.ROUGH < 1.0e-10f ? 1 : 2;
                float cd = 0.0f, cmv = 0.0f;
                FCOF84(type, xp[2] - d, diad, std::hypot(cur[0], cur[1]), ms.H, cd, cmv, ad, ierr);
                if (ierr < 0) {
                    fail(ierr);
                    return;
                }
                if (iscd == 0) ms.CD1 = ms.CD3 = cd;
                if (iscm == 0) ms.CM1 = ms.CM3 = cmv;
                if (ad_list) {
                    if (!AD_HEADER_WRITTEN) {
                        ADVANCE_LISTING_LINES(2);
                        fio::write(lu, "(/,10X,A,2X,A,5X,A)", "           MEMBER   POINT NO.  A/D TYPE  A/D ratio",
                                   "   CD", "CM");
                        AD_HEADER_WRITTEN = true;
                    }
                    const char* word = type == 1 ? "  Smooth" : "  Rough ";
                    ADVANCE_LISTING_LINES(1);
                    if (iscd != 0)
                        fio::write(lu, "(19X,I6,4X,I6,5X,A8,4X,F7.3,5X,A5,2X,F5.3)", membex, s, word, ad, "Fixed", ms.CM1);
                    else if (iscm != 0)
                        fio::write(lu, "(19X,I6,4X,I6,5X,A8,4X,F7.3,5X,F5.3,2X,A5)", membex, s, word, ad, ms.CD1, "Fixed");
                    else
                        fio::write(lu, "(19X,I6,4X,I6,5X,A8,4X,F7.3,5X,F5.3,2X,F5.3)", membex, s, word, ad, ms.CD1,
                                   ms.CM1);
                }
            }
            // Nine values per row, stored after any replacement by FCOF84, so the integrals below
            // see the coefficients that the load calculation uses.
            float* cf = &coef[9 * r];
            cf[0] = ms.CD1;
            cf[1] = ms.CD2;
            cf[2] = ms.CD3;
            cf[3] = ms.CM1;
            cf[4] = ms.CM2;
            cf[5] = ms.CM3;
            cf[6] = diai;
            cf[7] = diad;
            cf[8] = ad;
            // The flow numbers of the point, weighed into the driver's integrals.
            const float hl = 0.5f * seglen(s);
            // Each end point stands for half of its segment. A constant value v over a segment of
            // length 4 adds 2v at the start and 2v at the end, 4v in total.
            for (int k = 1; k <= 5; ++k) mk.FLOW_NUMBER_SUMS(k) += hl * SURFACE_CROSSING.FLOW_NUMBERS(k);

            // Morison intensities.
            Vec3 fsin{}, fsdr{};
            // When waves and current are switched off, both intensities stay zero, and the loop
            // still stores coefficients and growth loads.
            if (LOAD_LOGICALS.WAVE_CURRENT_OFF == 0) MORD84(diai, diad, fsin, fsdr);
            if (opt9 == 1 || opt9 == 2) {
                (opt9 == 1 ? LOCALDATA_ROW : LOCALDATA_OPEN)(51, 52, 53, 54, 55, membex, xp, seglen(s), diai, diad,
                                                             fsin, fsdr);
            }
            for (int k = 0; k < 3; ++k) fint[3 * r + static_cast<std::size_t>(k)] = fsin[static_cast<std::size_t>(k)] +
                                                                                     fsdr[static_cast<std::size_t>(k)];
            if (level > 8) {
                const Vec3 f{fint[3 * r], fint[3 * r + 1], fint[3 * r + 2]};
                const Vec3 fs = turn(ms.TRANS, turn(ms.ROTINV, f));
                ADVANCE_LISTING_LINES(2);
                fio::write(lu, "(A,I3,A,3G11.4,A,3G11.4)", "    ISEG=", s, " FSIN: ", std::span<const float>(fsin),
                           " FSDR: ", std::span<const float>(fsdr));
                fio::write(lu, "(A,I2,A,I3,A,I4,A,I3,A,I4,A,I3,A,3E12.4)", "    ITYPE=", ss.ITYPE, " ISEL=", ss.ISEL,
                           " IBELM=", ib, " ISEA=", ss.ISEA, " ISTEP=", ss.ISTAT, " ISEG=", s, " FINT:",
                           std::span<const float>(fs));
            }
        }
    }

    // 9. Integrals for the driver, summed in local copies (the same sums in the same order).
    {
        // The local sums start from the values already in the shared blocks, so each call adds its
        // part to what came before. Only the loaded segments contribute, with half a segment
        // length per end point.
        std::array<float, 8> integrals;
        for (int k = 1; k <= 8; ++k) integrals[static_cast<std::size_t>(k - 1)] = mk.COEFFICIENT_INTEGRALS(k);
        float ad_integral = lc.AD_INTEGRAL;
        for (int s = first; s <= last; ++s) {
            const float hl = 0.5f * seglen(s);
            for (int row : {2 * s - 1, 2 * s}) {
                const float* cf = &coef[9 * static_cast<std::size_t>(row - 1)];
                for (std::size_t k = 0; k < integrals.size(); ++k) integrals[k] += hl * cf[k];
                ad_integral += hl * cf[8];
            }
        }
        for (int k = 1; k <= 8; ++k) mk.COEFFICIENT_INTEGRALS(k) = integrals[static_cast<std::size_t>(k - 1)];
        lc.AD_INTEGRAL = ad_integral;
    }

    // 10. Integration along the segments.
    Vec3 F{}, mgrwf{};
    // The moments along the member are summed in double precision, because many products of force
    // and distance are added and single precision would lose more in rounding.
    double Mx = 0.0, Mz = 0.0;
    Vec3 Mg{};
    for (int s = 1; s <= NS; ++s) {
        const int a = 2 * s - 1, b = 2 * s;
        const std::size_t ra = static_cast<std::size_t>(a - 1), rb = static_cast<std::size_t>(b - 1);
        const float h = 0.5f * seglen(s);
        // The middle of the segment, as a distance along the member less DIST1. The segment force
        // is taken to act there.
        const float ys = 0.5f * (P(a, MGRW_RL) + P(b, MGRW_RL)) * L - ms.DIST1;
        Vec3 Fs{};
        for (std::size_t k = 0; k < 3; ++k) {
            Fs[k] = h * (fint[3 * ra + k] + fint[3 * rb + k]);
            F[k] += Fs[k];
        }
        // These are the two nonzero components of an axial arm crossed with the force. A force
        // along axis 3 gives a positive moment about axis 1, and a force along axis 1 a negative
        // one about axis 3.
        Mx += static_cast<double>(Fs[2]) * ys;
        Mz -= static_cast<double>(Fs[0]) * ys;
        const Vec3 xa = pt(a), xb = pt(b);
        const Vec3 mid{0.5f * (xa[0] + xb[0]) - R[0], 0.5f * (xa[1] + xb[1]) - R[1], 0.5f * (xa[2] + xb[2]) - R[2]};
        // The trapezoidal rule gives the vertical growth load of the segment. Intensities of -2 at
        // both ends of a segment of length 4 give 2 * (-4) = -8. Its moment arm is the segment
        // middle relative to R, in global axes.
        const float Gs = h * (wgt[ra] + wgt[rb] + gbu[ra] + gbu[rb]);
        mgrwf[2] += Gs;
        Mg[0] += mid[1] * Gs;
        Mg[1] -= mid[0] * Gs;
        if (frustums && s >= first && s <= last) {
            const int w = s - first + 1;
            Vec3 fr{}, res{};
            for (int k = 1; k <= 3; ++k) {
                // Columns 1 to 3 of fr_int belong to the start of the segment and 4 to 6 to its
                // end. The forces are integrated from these intensities, while the moments use the
                // resultants in fr_res.
                float v = h * (fr_int(w, k) + fr_int(w, k + 3));
                float rr = fr_res(w, k);
                // Step w lies between a segment and the next one, so the last loaded segment has
                // none. It is added to both the force and the resultant.
                if (s < last) {
                    v += fr_step(w, k);
                    rr += fr_step(w, k);
                }
                fr[static_cast<std::size_t>(k - 1)] = v;
                res[static_cast<std::size_t>(k - 1)] = rr;
            }
            for (std::size_t k = 0; k < 3; ++k) mgrwf[k] += fr[k];
            Mg[0] += mid[1] * res[2] - mid[2] * res[1];
            Mg[1] += mid[2] * res[0] - mid[0] * res[2];
            Mg[2] += mid[0] * res[1] - mid[1] * res[0];
        }
    }

    // 11. Totals.
    const Vec3 wavecurrm{static_cast<float>(Mx) + F[2] * r0[1] - F[1] * r0[2], r0[2] * F[0] - F[2] * r0[0],
                         static_cast<float>(Mz) - r0[1] * F[0] + F[1] * r0[0]};
    const Vec3 ftot{F[0] + memb_buof[0], F[1] + memb_buof[1], F[2] + memb_buof[2]};
    const Vec3 mtot{wavecurrm[0] + memb_buom[0], wavecurrm[1] + memb_buom[1], wavecurrm[2] + memb_buom[2]};
    const Vec3 fg = turn(ms.ROTINV, ftot), mgl = turn(ms.ROTINV, mtot);
    if (level > 8) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu, "(A,3G11.4,A,3G11.4)", "    wavecurrf_lvec_memb: ", std::span<const float>(F), " XMTOT: ",
                   std::span<const float>(mtot));
        fio::write(lu, "(A,3G11.4,A,3G11.4)", "    wavecurrm_lvec_memb: ", std::span<const float>(wavecurrm),
                   " memb_buom_lvec_memb: ", std::span<const float>(memb_buom));
    }
    // The checks must come before the totals are touched, since one NaN added to VLOAD or VMOMT
    // could not be taken out again.
    bool nan = false;
    if (any_nan(fg)) {
        fio::write_list(6, {fio::Item("NaN in wavembuof_gvec_memb[]")});
        fio::write_list(6, {fio::Item("IBElm = "), fio::Item(ib)});
        fio::write_list(6, {fio::Item("ISEa, ISTep = "), fio::Item(ss.ISEA), fio::Item(ss.ISTAT)});
        nan = true;
    }
    if (any_nan(mgrwf)) {
        fio::write_list(6, {fio::Item("NaN in mgrwf_gvec_memb[]")});
        fio::write_list(6, {fio::Item("mgrwf_gvec_memb[]="), fio::Item(mgrwf[0]), fio::Item(mgrwf[1]),
                            fio::Item(mgrwf[2])});
        fio::write_list(6, {fio::Item("IBElm = "), fio::Item(ib)});
        fio::write_list(6, {fio::Item("ISEa, ISTep = "), fio::Item(ss.ISEA), fio::Item(ss.ISTAT)});
        fio::write_list(6, {fio::Item("XP1= "), fio::Item(XP1[0]), fio::Item(XP1[1]), fio::Item(XP1[2])});
        fio::write_list(6, {fio::Item("XP2= "), fio::Item(XP2[0]), fio::Item(XP2[1]), fio::Item(XP2[2])});
        fio::write_list(6, {fio::Item("P1= "), fio::Item(ms.P1(1)), fio::Item(ms.P1(2)), fio::Item(ms.P1(3))});
        fio::write_list(6, {fio::Item("P2= "), fio::Item(ms.P2(1)), fio::Item(ms.P2(2)), fio::Item(ms.P2(3))});
        nan = true;
    }
    if (nan) {
        // A load that is not a number must not reach the totals or the loads files.
        fail(-4);
        return;
    }
    for (int k = 1; k <= 3; ++k) {
        ms.VLOAD(k) += fg[static_cast<std::size_t>(k - 1)];
        ms.VMOMT(k) += mgl[static_cast<std::size_t>(k - 1)];
    }
    // Without the frustums the growth acts vertically only, so the horizontal forces and the
    // moment about the vertical are zero and need not be added.
    if (GF) {
        for (int k = 1; k <= 3; ++k) {
            ms.VLOAD(k) += mgrwf[static_cast<std::size_t>(k - 1)];
            ms.VMOMT(k) += Mg[static_cast<std::size_t>(k - 1)];
        }
    } else {
        ms.VLOAD(3) += mgrwf[2];
        ms.VMOMT(1) += Mg[0];
        ms.VMOMT(2) += Mg[1];
    }
    trace(9, "(A,3G11.4,A,3G11.4)", "    VLOAD: ", ms.VLOAD(1), ms.VLOAD(2), ms.VLOAD(3), " VMOMT: ", ms.VMOMT(1),
          ms.VMOMT(2), ms.VMOMT(3));

    // 12. Load records.
    if (write_loads) {
        // The record mark of the current entry is read and set for each load file below, so its
        // index is checked before any record is written.
        const int kmark = DEPTH_RECORD_MARKS.CURRENT;
        WorkArray<int>& mark = DEPTH_RECORD_MARKS.MARK;
        if (kmark < 1 || kmark > mark.rows) {
            runtime::write_limit_error("LOAD_CASE_RECORD_FLAGS", static_cast<int>(mark.rows), kmark);
            fail(-1);
            return;
        }
        int lcase = 0;
        {
            int st = 0;
            LOAD_CASE_NUMBER(lcase, st);
            if (st != 0) {
                // A positive status is turned into -1, because this routine reports failures as
                // negative values.
                fail(st < 0 ? st : -1);
                return;
            }
        }
        const int form = FILE_SETTINGS.FORMATTED_LOADS;
        // OPTI(5) selects the output: 0 writes load records only, 1 kinematics only, and any other
        // value both.
        if (opt5 != 1) {
            const int base = 5 + NP;
            for (int s = 1; s <= NS; ++s) {
                const bool loaded = s >= first && s <= last;
                for (int e = 1; e <= 2; ++e) {
                    const int kp = 2 * s - 2 + e;
                    const std::size_t r = static_cast<std::size_t>(kp - 1);
                    const Vec3 mor = turn(ms.ROTINV, {fint[3 * r], 0.0f, fint[3 * r + 2]});
                    Vec3 B{};
                    if (loaded) {
                        B = buoyi_g;
                        if (frustums) {
                            const int w = s - first + 1;
                            // The offset picks the columns for the end of the segment being
                            // stored: 1 to 3 at its start, 4 to 6 at its end.
                            for (int k = 1; k <= 3; ++k)
                                B[static_cast<std::size_t>(k - 1)] += fr_int(w, k + (e == 2 ? 3 : 0));
                        }
                    }
                    if (!GF) B[2] += gbu[r];
                    const Vec3 W{0.0f, 0.0f, wgt[r]};
                    Vec3 blocks[3]{};
                    // However the loads are divided among the files, the sum over the blocks is
                    // the same. A new load component has to enter all three branches.
                    if (NF == 1) {
                        for (std::size_t k = 0; k < 3; ++k) blocks[0][k] = mor[k] + B[k] + W[k];
                    } else if (NF == 2) {
                        blocks[0] = mor;
                        for (std::size_t k = 0; k < 3; ++k) blocks[1][k] = B[k] + W[k];
                    } else {
                        blocks[0] = mor;
                        blocks[1] = B;
                        blocks[2] = W;
                    }
                    if (level > 9) {
                        const Vec3 T{mor[0] + B[0] + W[0], mor[1] + B[1] + W[1], mor[2] + B[2] + W[2]};
                        trace(10, "(A,I3,A,3G11.4)", "    ISEG=", s, " FINT: ", std::span<const float>(T));
                    }
                    for (int f = 1; f <= NF; ++f) {
                        const Vec3 v = turn(ms.TRANS, blocks[f - 1]);
                        // The target index counts from 1. With NP = 4, base is 9, so the first
                        // component of point 3 in file 2 goes to 9 + 12 + 9 - 2 = 28.
                        for (int k = 0; k < 3; ++k)
                            at(base + 3 * NP * (f - 1) + 3 * kp - 2 + k) = v[static_cast<std::size_t>(k)];
                    }
                }
            }
            std::vector<float> out;
            for (int f = 1; f <= NF; ++f) {
                const int b0 = base + 3 * NP * (f - 1);
                int wr = 0, zero = 0;
                FIRST_NONZERO(RealView{vec}, b0 + 1, b0 + 3 * NP, mark(kmark), wr, zero);
                if (!wr) continue;
                try {
                    // A zero load that still needs a record is written in short form with two
                    // points: 5 header values, 2 positions and 6 zeros, 13 in all.
                    if (zero) {
                        out.assign({static_cast<float>(lcase), static_cast<float>(ib), 0.0f, 2.0f, L, pos[0], pos[1], 0, 0,
                                    0, 0, 0, 0});
                    } else {
                        // Header and positions are shared by all files, so each record is put
                        // together from them and the block of its own file. The vector itself
                        // stays unchanged for the next file.
                        out.assign(vec.begin(), vec.begin() + base);
                        out.insert(out.end(), vec.begin() + b0, vec.begin() + b0 + 3 * NP);
                        out[0] = static_cast<float>(lcase);
                        out[1] = static_cast<float>(ib);
                        out[2] = 0.0f;
                        out[3] = static_cast<float>(NP);
                        out[4] = L;
                    }
                } catch (const std::bad_alloc&) {
                    ALLOC_ERROR("LOAD VECTOR", "MorisonLoads");
                    fail(-1);
                    return;
                }
                // The mark is set as soon as one record is due. The next file of this load case is
                // then judged by FIRST_NONZERO with the changed mark.
                mark(kmark) = -1;
                int wst = 0;
                WRITE_BELOAD1(RUN_CONTROL.OPTI(8), LOADS_FILE_TABLE.UNIT(f), form, out, wst, 1, 1);
                if (wst != 0) {
                    file_error(wst);
                    fail(-3);
                    return;
                }
            }

            // Thickness steps of the growth: point loads over 1 % of the member.
            if (frustums && NSTEPS > 0 && last > first) {
                // A range of loaded segments has one boundary fewer than it has segments. Boundary
                // j lies at the end of the j-th loaded segment.
                const int n = last - first;
                // This is the same storage as the load vector above, whose contents are lost here.
                // The step record must therefore follow the load records of all files.
                std::vector<float>& sv = ms.MEMBER_LOAD_VECTOR;
                try {
                    sv.assign(static_cast<std::size_t>(5 + 4 * n), 0.0f);
                } catch (const std::bad_alloc&) {
                    ALLOC_ERROR("MEMBER_LOAD_VECTOR", "MorisonLoads");
                    fail(-1);
                    return;
                }
                sv[0] = static_cast<float>(lcase);
                sv[1] = static_cast<float>(ib);
                sv[3] = static_cast<float>(n);
                sv[4] = L;
                for (int j = 1; j <= n; ++j) {
                    const int s = first + j - 1;
                    sv[static_cast<std::size_t>(4 + j)] = P(2 * s, MGRW_RL) * L;
                    // The point force becomes a load per length over one hundredth of the member.
                    // With L = 50, a step of 10 is spread over 0.5 and gives 20.
                    const Vec3 step{fr_step(j, 1) / (0.01f * L), fr_step(j, 2) / (0.01f * L), fr_step(j, 3) / (0.01f * L)};
                    const Vec3 v = turn(ms.TRANS, step);
                    for (int k = 0; k < 3; ++k) sv[static_cast<std::size_t>(5 + n + 3 * (j - 1) + k)] = v[static_cast<std::size_t>(k)];
                }
                int wst = 0;
                WRITE_BELOAD1(RUN_CONTROL.OPTI(8), LOADS_FILE_TABLE.UNIT(BUOYANCY_UNIT_ENTRY), form, sv, wst, 0, 2);
                if (wst != 0) {
                    file_error(wst);
                    fail(-3);
                    return;
                }
            }
        }

        // 13. Kinematics record.
        if (opt5 != 0) {
            std::vector<float> rec;
            try {
                // Five header values, NS + 1 positions and 7 (NS + 1) kinematic values make 8 NS +
                // 13. Reserving them at once keeps the later insertions within this storage, so a
                // shortage of memory shows up here, where it is caught.
                rec.reserve(static_cast<std::size_t>(8 * NS + 13));
            } catch (const std::bad_alloc&) {
                ALLOC_ERROR("BEWAKIN", "MorisonLoads");
                fail(-1);
                return;
            }
            rec = {static_cast<float>(lcase), static_cast<float>(ib), 0.0f, static_cast<float>(NS + 1), L};
            // Positions are the start of the first segment and then the end of each segment, the
            // same order as the entries of kin.
            rec.push_back(P(1, MGRW_RL) * L);
            for (int s = 1; s <= NS; ++s) rec.push_back(P(2 * s, MGRW_RL) * L);
            rec.insert(rec.end(), kin.begin(), kin.end());
            int nlines = 0, iostat = 0;
            LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD(LOADS_FILE_TABLE.UNIT(1), form, "BEWAKIN ", rec,
                                                      static_cast<int>(rec.size()), TextList{}, nlines, iostat);
            if (iostat != 0) {
                file_error(iostat);
                fail(-3);
                return;
            }
        }
    }

    // After a complete run the shared segment counter stands one past the last segment, as after a
    // finished counted loop. Error returns leave it at the segment in work.
    ss.ISEG = NS + 1;
    leave();
}

}  // namespace tuvel
