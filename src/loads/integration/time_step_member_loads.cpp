/*
 * Works out the loads of one member for one load step, in pieces that a driver calls in turn.
 * Constants of the member are gathered first, then each load point gets its growth ring, current,
 * coefficients and Morison intensities, which collect in one flat vector. That vector is
 * integrated into forces and moments about the reference point, checked for finite values and
 * added to the member totals or written out. The pieces also talk through global state, so their
 * order matters: the surface cut must precede member_start, and the coefficient means must follow
 * the last point.
 */
#include "loads/integration/time_step_member_loads.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "state/run/loads_file_table.hpp"
#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/deck/geometry_cards.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "loads/integration/coefficient_selection.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/fft_member_loads.hpp"
#include "loads/integration/local_data_listings.hpp"
#include "loads/integration/morison_point.hpp"
#include "state/deck/mseg_settings.hpp"
#include "loads/integration/nodal_loads.hpp"
#include "loads/integration/orbital_amplitude_coefficients.hpp"
#include "model/interface_records.hpp"
#include "model/model_access.hpp"
#include "output/beam_load_records.hpp"
#include "output/loads_file.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/member/structure_member_arrays.hpp"
#include "waves/coordinate_transforms.hpp"
#include "waves/current_wind.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel::step_loads {

constexpr float PI = 3.1415927f;

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Compares bit patterns, not values: 0.0 and -0.0 differ, while a NaN equals itself. A kept result
// is thus reused for exactly the same input and nothing near it.
bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool same_bits(const Vec3& a, const Vec3& b) {
    return same_bits(a[0], b[0]) && same_bits(a[1], b[1]) && same_bits(a[2], b[2]);
}

bool finite(const Vec3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

Vec3 point_of(const Table1<float, 3>& t) { return {t(1), t(2), t(3)}; }

void error_exit(int& IERR, int flag) {
    IERR = flag;
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM MLOA84", "     ERROR FLAG = ", IERR);
}

void entry_trace(const Vec3& xp1, const Vec3& xp2, float Le) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE MLOA84");
    }
    if (level >= 7) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu(), "(A,3F11.4,A,3F11.4)", "    XP1: ", std::span<const float>(xp1), " XP2: ",
                   std::span<const float>(xp2));
        fio::write(lu(), "(A,F10.4,A,F10.4,A,F10.4,A,F10.4,A,I3,A,I3)", "    XLENG=", Le, " DIA=", MEMBER_STATE.DIA,
                   " RO=", PHYSICAL_CONSTANTS.RHOW4, " G=", PHYSICAL_CONSTANTS.G4, " IFLOO=", MEMBER_STATE.IFLOO,
                   " IWBUOY=", SEA_STEP_STATE.IWBUOY);
    }
}

// IBELM counts from 1 and is checked against each table separately, since their sizes may differ.
// D is already set when the second check fails, so neither output should be used after -1.
int member_section(float& D, float& cperm) {
    // The diameters are stored by the element index of the type.
    const int im = MEMBER_STATE.IBELM;
    const std::vector<float>& diam = STRUCTURE_MEMBER_ARRAYS.DIAMETER;
    if (im < 1 || static_cast<std::size_t>(im) > diam.size()) {
        runtime::write_limit_error("STRUCTURE_MEMBER_ARRAYS", static_cast<int>(diam.size()), im);
        return -1;
    }
    D = diam[static_cast<std::size_t>(im - 1)];
    const WorkArray<float>& cp = SLOA84_WORK_ARRAYS.CPERM;
    if (im > cp.rows) {
        runtime::write_limit_error("CPERM", static_cast<int>(cp.rows), im);
        return -1;
    }
    cperm = cp(im);
    return 0;
}

int member_start(MemberStart& m) {
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    // Clears the velocities and accelerations left from earlier work, so that a part that sets
    // none of them does not inherit old values.
    for (int k = 1; k <= 3; ++k) mk.WVEL(k) = mk.WACC(k) = mk.CVEL(k) = 0.0f;
    m.xp1 = point_of(mk.XP1);
    m.xp2 = point_of(mk.XP2);
    // Ends and length are copied here and later pieces use the copies, so clipping the member
    // afterwards would not reach them.
    m.Le = MEMBER_STATE.EXPOSED_LENGTH;
    entry_trace(m.xp1, m.xp2, m.Le);
    if (member_section(m.D, m.cperm) < 0) return -1;
    m.r1 = end1_arm(m.xp1);
    element_of_member(m.iext, m.type);
    m.roughness = WATER_DEPTH_STATE.ROUGHNESS_OPTION > 0.0f && SEA_STEP_STATE.IWTHE == 8;
    m.ad_list = m.roughness && WATER_DEPTH_STATE.AD_LISTING_OPTION > 0.0f;
    m.acrest = IRREGULAR_SEA_DATA.SPECTRUM(1).HS;
    return 0;
}

Vec3 load_point(const MemberStart& m, int nseg, int k) {
    SEA_STEP_STATE.ISEG = k;
    // With nseg 4, point 2 lies at 0.25 of the length and point 5 at exactly 1. ISEG is set as a
    // side effect for routines that read the point number from the state.
    const float f = static_cast<float>(k - 1) / static_cast<float>(nseg);
    const Vec3& a = m.xp1;
    const Vec3& b = m.xp2;
    const Vec3 P{a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])};
    trace(9, "(A,I3,A,3F11.4)", "    ISEG=", k, " XYZS: ", std::span<const float>(P));
    return P;
}

// The arm from the moment reference point to end 1, turned into member axes, so that it can be
// crossed with forces that are also in member axes.
Vec3 end1_arm(const Vec3& xp1) {
    // The reference point is in model coordinates (z from the mud plane).
    return turn(MEMBER_STATE.ROTM, Vec3{xp1[0] - MOMENT_REFERENCE.XM, xp1[1] - MOMENT_REFERENCE.YM,
                                        xp1[2] + GEOMETRY_CARDS.MUDP - MOMENT_REFERENCE.ZM});
}

void element_of_member(int& iext, int& type) {
    // Read once per member over the FFT driver's steps.
    FftMemberConstantsBlock& kept = FFT_MEMBER_CONSTANTS;
    // The kept pair is not compared with IBELM, so element_read has to be cleared before another
    // member is worked on.
    if (kept.keep && kept.element_read) {
        iext = kept.external_number;
        type = kept.element_type;
        return;
    }
    iext = 0;
    type = 0;
    if (RUN_CONTROL.IMODE > 0) {
        int nnod = 0;
        std::array<int, GEOELE_MAX_NODES> nodes{};
        MEMBER_DRIVER_CALLEES.GEOELE(MEMBER_STATE.IBELM, iext, type, nnod, nodes);
    } else {
        const WorkArray<int>& ex = SLOA84_WORK_ARRAYS.MEMBEX;
        // An index outside the table leaves the external number at 0 and raises no error; the type
        // stays 0 in this mode.
        if (MEMBER_STATE.IBELM >= 1 && MEMBER_STATE.IBELM <= ex.rows) iext = ex(MEMBER_STATE.IBELM);
    }
    if (kept.keep) {
        kept.external_number = iext;
        kept.element_type = type;
        kept.element_read = true;
    }
}

// Chooses the cross-section that the water pressure acts on. An unflooded member takes its gross
// area unless no_gross forbids it. Otherwise the steel area or zero applies, decided by OPTI(7)
// and no_gross when IMODE is positive, and by flooded_steel when it is not. With IMODE positive,
// elements other than beams get zero and a negative diameter rules out the gross area.
float end_cap_area(const MemberStart& m, bool no_gross, bool flooded_steel) {
    const MemberLoadTotalsBlock& tot = MEMBER_LOAD_TOTALS;
    const bool flooded = MEMBER_STATE.IFLOO == 1;
    if (RUN_CONTROL.IMODE > 0) {
        if (m.type != BEAM_ELEMENT_TYPE) return 0.0f;
        if (!flooded && !no_gross && m.D >= 0.0f) return tot.GROSS_AREA;
        return RUN_CONTROL.OPTI(7) != 0 || no_gross ? 0.0f : tot.STEEL_AREA;
    }
    if (!flooded && !no_gross) return tot.GROSS_AREA;
    return flooded_steel ? tot.STEEL_AREA : 0.0f;
}

// Turns the surface levels over the two ends into end pressures, a buoyancy per length, its totals
// and their moment about the reference point. All results in h are in member axes.
int end_cap_loads(float A, float s1, float s2, float below, const Vec3& xp1, const Vec3& xp2, float Le,
                  const Vec3& r1, float cperm, bool write, Hydrostatics& h) {
    const MemberStateBlock& ms = MEMBER_STATE;
    const RunControlBlock& rc = RUN_CONTROL;
    const float rho = PHYSICAL_CONSTANTS.RHOW4, g = PHYSICAL_CONSTANTS.G4;
    h.wl1 = s1;
    h.wl2 = s2;
    if (rc.OPTI(6) == 0) {
        // One level serves both ends: the higher one if both ends are at least below deep, else
        // the lower. With levels 102 and 100 and below 5, ends at z 50 give 102; raising end 2 to
        // z 98 leaves it 2 deep and gives 100.
        const float common = (s1 - xp1[2] >= below && s2 - xp2[2] >= below) ? std::max(s1, s2) : std::min(s1, s2);
        h.wl1 = h.wl2 = common;
    }
    // An end above the level gets zero pressure instead of suction.
    const float p1 = std::max(h.wl1 - xp1[2], 0.0f) * rho * g;
    const float p2 = std::max(h.wl2 - xp2[2], 0.0f) * rho * g;
    // Stops before any node load is written, so bad levels cannot reach the load records.
    if (!std::isfinite(p1) || !std::isfinite(p2)) return -4;
    const Vec3 ez{ms.ROTM(1, 3), ms.ROTM(2, 3), ms.ROTM(3, 3)};   // global up in member axes
    const float q = A * rho * g * cperm;
    // Here the axial part comes from the pressure difference of the ends and the line load has
    // none. For a submerged upright part 10 long with end 1 at the bottom and one common level, p1
    // - p2 is 10 rho g, so the axial total equals the line buoyancy of the other branch.
    if (rc.OPTI(11) == 0) {
        h.line = {q * ez[0], 0.0f, q * ez[2]};
        h.totals = {h.line[0] * Le, (p1 - p2) * A * cperm, h.line[2] * Le};
        if (write) {
            // End-cap forces as node loads of the member's end nodes.
            const WorkArray<int>& n1 = SLOA84_WORK_ARRAYS.INOD1;
            const WorkArray<int>& n2 = SLOA84_WORK_ARRAYS.INOD2;
            if (ms.IBELM > n1.rows || ms.IBELM > n2.rows) {
                runtime::write_limit_error("INOD1", static_cast<int>(std::min(n1.rows, n2.rows)), ms.IBELM);
                return -1;
            }
            int ilc = 0, nlc = 0, ist = 0;
            LOAD_RECORD_INDEX(ilc, ist);
            // The second call runs only if the first one succeeded, so the check below covers
            // both.
            if (ist == 0) NUMBER_OF_LOAD_CASES(nlc, ist);
            if (ist < 0) return -1;
            const int ndof = rc.OPTI(8) == 0 ? 6 : 3;
            for (int e = 1; e <= 2; ++e) {
                // Pressure on end 1 pushes along the member axis and on end 2 against it, hence
                // the minus sign.
                const float p = e == 1 ? p1 : -p2;
                const Vec3 fse = turn(ms.TRANS, turn(ms.ROTINV, Vec3{0.0f, A * p * cperm, 0.0f}));
                std::array<float, 6> values{fse[0], fse[1], fse[2], 0.0f, 0.0f, 0.0f};
                if (ndof == 6) {
                    const Vec3& end = e == 1 ? xp1 : xp2;
                    // The part may end away from its node, so the force needs a moment about the
                    // node. The arm is turned by TRANS as well, to bring it into the same axes as
                    // the force.
                    const Vec3 r = turn(ms.TRANS, Vec3{end[0] - MEMBER_NODE_COORDS.NODE(1, e),
                                                       end[1] - MEMBER_NODE_COORDS.NODE(2, e),
                                                       end[2] - MEMBER_NODE_COORDS.NODE(3, e)});
                    const Vec3 m = cross(r, fse);
                    values[3] = m[0];
                    values[4] = m[1];
                    values[5] = m[2];
                }
                const int node = e == 1 ? n1(ms.IBELM) : n2(ms.IBELM);
                NODELO(ilc, node, nlc, ms.NNOD, 0, ndof,
                       std::span<const float>(values.data(), static_cast<std::size_t>(ndof)),
                       SUPERELEMENT_POINTERS.IFLOAD, ist);
                if (ist < 0) return -1;
            }
        }
    } else {
        // The full buoyancy is spread along the member, axial part included, and no node loads are
        // written here even when write is set.
        h.line = {q * ez[0], q * ez[1], q * ez[2]};
        h.totals = {h.line[0] * Le, h.line[1] * Le, h.line[2] * Le};
    }
    h.moment = cross(r1, h.totals);
    // The line load acts at mid-length, 0.5 Le along axis 2 from end 1. Crossing that arm with the
    // totals gives these two terms; the axial component adds nothing.
    h.moment[0] += 0.5f * Le * h.totals[2];
    h.moment[2] -= 0.5f * Le * h.totals[0];
    if (LISTING_CONTROL.PRINT_LEVEL >= 9) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A)", "    INTERNAL PARAMETERS MLOA84:");
        const std::array<float, 2> hs{p1, p2};
        fio::write(lu(), "(A,3F11.4,A,3F11.4,A,2F11.4)", "    BUOYI: ", std::span<const float>(h.line), " BUOYF: ",
                   std::span<const float>(h.totals), " HSPRES: ", std::span<const float>(hs));
    }
    return 0;
}

int table_wave_length(float& wlen) {
    const int iw = SEA_STEP_STATE.IW;
    if (iw < 1 || iw > DETERMINISTIC_WAVE_TABLE.WAVE.rows()) {
        runtime::write_limit_error("DETERMINISTIC_WAVE_TABLE", static_cast<int>(DETERMINISTIC_WAVE_TABLE.WAVE.rows()),
                                   iw);
        return -1;
    }
    wlen = DETERMINISTIC_WAVE_TABLE.WAVE(iw, 13);
    // The random sea fills no wave length into the table: the segmentation then goes by the
    // segmentation table alone rather than fail on a zero length.
    if (!(wlen > 1e-6f)) wlen = -1.0f;
    return 0;
}

// The midpoint of the part stands for its level when the band is looked up. NSEG in the step state
// changes on success alone; a count below 1 is treated as a failure even without an error flag.
int segment_count(const Vec3& xp1, const Vec3& xp2, float Le, float wlen, int& nseg) {
    const Vec3 mid{0.5f * (xp1[0] + xp2[0]), 0.5f * (xp1[1] + xp2[1]), 0.5f * (xp1[2] + xp2[2])};
    const auto& segm = SEGMENTATION_TABLE.SEGM;
    int ist = 0;
    nseg = 0;
    MEMBER_DRIVER_CALLEES.GETSEG(CARD_COUNTS.SEGM, static_cast<int>(segm.rows()), MEMBER_STATE.IMEMSG, lu(), mid, Le,
                                 MSEG_SETTINGS.SEG, std::span<const float>(segm.data(), segm.v.size()), wlen, nseg,
                                 ist);
    if (ist < 0 || nseg < 1) return -1;
    SEA_STEP_STATE.NSEG = nseg;
    return 0;
}

void load_vector_head(std::vector<float>& vec, int nseg, float sleng) {
    const MemberStateBlock& ms = MEMBER_STATE;
    const int I = nseg + 1;
    vec[1] = static_cast<float>(ms.IBELM);
    vec[3] = static_cast<float>(I);
    vec[4] = ms.EXPOSED_LENGTH + ms.DIST1 + ms.DIST2;
    // Positions count from the uncut end 1, like the full length above. With DIST1 2 and segments
    // of 3, two segments give 2, 5 and 8.
    for (int k = 1; k <= I; ++k) vec[static_cast<std::size_t>(4 + k)] = static_cast<float>(k - 1) * sleng + ms.DIST1;
}

// Shifts passed to the growth lookup, nonzero at the first and last point alone: with I = 5 they
// are 1.0e-4, 0, 0, 0 and -1.0e-4. Without the roughness option all are zero.
float growth_offset(const MemberStart& m, int k, int I) {
    return !m.roughness ? 0.0f : k == 1 ? 1.0e-4f : k == I ? -1.0e-4f : 0.0f;
}

int growth_ring(float z, float zoff, float D, float& w, float& f, const PointReuse& reuse) {
    MemberStateBlock& ms = MEMBER_STATE;
    int inert = 0, ist = 0;
    float thick = 0.0f, rough = 0.0f;
    f = 0.0f;
    PointConstants::Growth* held = reuse.growth ? &reuse.point->growth : nullptr;
    // Both the level and its offset must match bit for bit, since the lookup receives both.
    if (held != nullptr && held->held && same_bits(held->z, z) && same_bits(held->zoff, zoff)) {
        inert = held->inert;
        thick = held->thick;
        rough = held->rough;
        f = held->densf;
    } else {
        const auto& table = HYDRODYNAMIC_CARDS.XMGRW;
        MEMBER_DRIVER_CALLEES.GETMGR(CARD_COUNTS.MGRW, static_cast<int>(table.rows()), ms.IMEMGR, lu(), z, zoff,
                                     std::span<const float>(table.data(), table.v.size()), inert, thick, rough, f, ist);
        if (ist < 0) return -1;
        // Stored after the lookup has succeeded, so a failed result is never reused.
        if (held != nullptr) *held = {true, z, zoff, inert, thick, rough, f};
    }
    // State is set on both paths, so a reused point leaves the same values behind as a fresh one.
    // roughness_coefficients reads ROUGH from here, so this routine has to run before it for the
    // point.
    SEA_STEP_STATE.INERT = inert;
    ms.THMG = thick;
    ms.ROUGH = rough;
    // The ring area is pi (D + t) t, the same as pi/4 times the difference of the squared
    // diameters D + 2t and D. For D 1 and t 0.1 it is about 0.346. The weight here uses the water
    // density; the factor f goes back to the caller separately.
    w = PHYSICAL_CONSTANTS.RHOW4 * PHYSICAL_CONSTANTS.G4 * PI * (D + thick) * thick;
    trace(9, "(A,F10.4,A,F10.4)", "    HMGRW=", thick, " HROUGH=", rough);
    return 0;
}

int point_current(float eta, const Vec3& P, Vec3& cg, const PointReuse& reuse) {
    const MemberStateBlock& ms = MEMBER_STATE;
    PointConstants::Current* held = reuse.current ? &reuse.point->current : nullptr;
    // The key is P alone. The surface level, current profile, wave direction and member axes are
    // not compared, so reuse.current may be set only while they leave the result unchanged.
    if (held != nullptr && held->held && same_bits(held->at, P)) {
        cg = held->cg;
        LCP_COEFFICIENT_STATE.VI = held->vi;
        LCP_COEFFICIENT_STATE.VN = held->vn;
        for (int c = 1; c <= 3; ++c) MEMBER_KINEMATICS.CVEL(c) = held->cl[static_cast<std::size_t>(c - 1)];
        trace(9, "(A,3F11.4,A,3F11.4)", "    CVELG: ", std::span<const float>(cg), " CVEL: ",
              std::span<const float>(held->cl));
        return 0;
    }
    // With ICUR not positive these zeros are the result, and they are kept for reuse like any
    // other current.
    cg = {};
    LCP_COEFFICIENT_STATE.VI = LCP_COEFFICIENT_STATE.VN = 0.0f;
    if (SEA_STEP_STATE.ICUR > 0) {
        int ist = 0;
        CURRENT_VELOCITY_AT_POINT(eta, P, SEA_STEP_STATE.ICUR, ms.NOSTRETCH, cg, ist);
        if (ist < 0) {
            ADVANCE_LISTING_LINES(7);
            fio::write(lu(), "(/A,F16.8/)", " *** NO CURRENT AVAILABLE AT THIS ELEVATION, Z= ", P[2]);
            fio::write(lu(), "(A)", "     THE CURRENT PROFILE MUST BE DEFINED IN THE RANGE:");
            fio::write(lu(), "(A)", "     - FROM (OR BELOW) THE MUDPLANE LEVEL ");
            fio::write(lu(), "(A/)", ms.NOSTRETCH == 0 ? "     - TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION"
                                                      : "     - TO (OR ABOVE) MEAN WATER LEVEL");
            return -2;
        }
        // In-line and transverse current with respect to the wave direction.
        const float dx = ms.COSB, dy = ms.SINB;
        // VI keeps its sign, so a current against the waves is negative, while VN is a magnitude.
        // For COSB 1, SINB 0 and a current of (0.5, -0.3), VI is 0.5 and VN 0.3.
        LCP_COEFFICIENT_STATE.VI = dx * cg[0] + dy * cg[1];
        LCP_COEFFICIENT_STATE.VN = std::abs(dx * cg[1] - dy * cg[0]);
    }
    // The caller gets the current in global axes through cg, while the state receives it in member
    // axes.
    const Vec3 cl = turn(ms.ROTM, cg);
    for (int c = 1; c <= 3; ++c) MEMBER_KINEMATICS.CVEL(c) = cl[static_cast<std::size_t>(c - 1)];
    if (held != nullptr) *held = {true, P, cg, cl, LCP_COEFFICIENT_STATE.VI, LCP_COEFFICIENT_STATE.VN};
    trace(9, "(A,3F11.4,A,3F11.4)", "    CVELG: ", std::span<const float>(cg), " CVEL: ", std::span<const float>(cl));
    return 0;
}

namespace {

// Drag and inertia coefficients of load point k by the A/D ratio where the coefficient routine gave
// none (given_cd, given_cm), its row of the A/D table (the header at the first point), the ratio
// added to ad_sum. false when FCOF84 fails.
bool roughness_coefficients(int k, int iext, float zseg, float diad, float cvel, float acrest, bool given_cd,
                            bool given_cm, bool ad_list, double& ad_sum) {
    MemberStateBlock& ms = MEMBER_STATE;
    if (ad_list && k == 1) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/,10X,A,2X,A,5X,A)", "           MEMBER   POINT NO.  A/D TYPE  A/D ratio", "   CD", "CM");
    }
    // With both coefficients given, nothing is computed and no ratio is added, so such a point
    // enters AD_MEAN as zero. The header above has been written by then.
    if (given_cd && given_cm) return true;
    const int type = ms.ROUGH < 1.0e-10f ? 1 : 2;
    float cd = 0.0f, cm = 0.0f, ad = 0.0f;
    int ist = 0;
    FCOF84(type, zseg, diad, cvel, acrest, cd, cm, ad, ist);
    if (ist < 0) return false;
    // Sets the two directions across the member; component 2, along its axis, keeps its value.
    if (!given_cd) ms.CD1 = ms.CD3 = cd;
    if (!given_cm) ms.CM1 = ms.CM3 = cm;
    ad_sum += ad;
    if (ad_list) {
        // The ratio and coefficients in fixed point: the A/D table of the deterministic loads.
        const char* word = type == 1 ? "  Smooth" : "  Rough ";
        ADVANCE_LISTING_LINES(1);
        if (given_cd)
            fio::write(lu(), "(19X,I6,4X,I6,5X,A8,4X,F7.3,5X,A5,2X,F5.3)", iext, k, word, ad, "Fixed", ms.CM1);
        else if (given_cm)
            fio::write(lu(), "(19X,I6,4X,I6,5X,A8,4X,F7.3,5X,F5.3,2X,A5)", iext, k, word, ad, ms.CD1, "Fixed");
        else
            fio::write(lu(), "(19X,I6,4X,I6,5X,A8,4X,F7.3,5X,F5.3,2X,F5.3)", iext, k, word, ad, ms.CD1, ms.CM1);
    }
    return true;
}

}  // namespace

int point_coefficients(const MemberStart& m, int k, const Vec3& P, const Vec3& cg, CoefficientSums& sums,
                       float& diai, float& diad, const PointReuse& reuse) {
    const MemberStateBlock& ms = MEMBER_STATE;
    int iscd = 0, iscm = 0;
    diai = diad = 0.0f;
    // Fills the coefficients in the state and returns the two diameters. Nonzero iscd or iscm
    // marks a coefficient as given, and the roughness step below must not replace it.
    if (KEPT_CHYD84(MEMBER_DRIVER_CALLEES.CHYD84, P, iscd, iscm, diai, diad,
                    reuse.coefficients ? &reuse.point->coefficients : nullptr) < 0)
        return -1;
    // The level is passed relative to still water, negative below it, and the current as its
    // horizontal speed.
    if (m.roughness && !roughness_coefficients(k, m.iext, P[2] - WATER_DEPTH_STATE.DEPTH, diad, std::hypot(cg[0], cg[1]),
                                               m.acrest, iscd != 0, iscm != 0, m.ad_list, sums.ad))
        return -1;
    // Summed after the roughness step, so the means reflect the coefficients that the loads use.
    sums.cd[0] += ms.CD1;
    sums.cd[1] += ms.CD2;
    sums.cd[2] += ms.CD3;
    sums.cm[0] += ms.CM1;
    sums.cm[1] += ms.CM2;
    sums.cm[2] += ms.CM3;
    sums.di += diai;
    sums.dd += diad;
    trace(9, "(A,F10.4,A,F10.4)", "    DS_INERT=", diai, " DSDR=", diad);
    return 0;
}

void point_morison(bool on, int k, int iext, const Vec3& P, float sleng, float diai, float diad,
                   std::vector<float>& vec) {
    // With on false these zeros are still stored below, so no intensity of an earlier step
    // survives in the vector.
    std::array<float, 3> fsin{}, fsdr{};
    if (on) {
        MORD84(diai, diad, fsin, fsdr);
        const int mode9 = RUN_CONTROL.OPTI(9);
        if (mode9 == 1) LOCALDATA_ROW(41, 42, 43, 44, 45, iext, P, sleng, diai, diad, fsin, fsdr);
        else if (mode9 == 2) LOCALDATA_OPEN(41, 42, 43, 44, 45, iext, P, sleng, diai, diad, fsin, fsdr);
    }
    trace(9, "(A,I3,A,3F11.4,A,3F11.4)", "    ISEG=", k, " FSIN: ", std::span<const float>(fsin), " FSDR: ",
          std::span<const float>(fsdr));
    const int I = static_cast<int>((vec.size() - 5) / 4);
    for (int c = 0; c < 3; ++c)
        vec[static_cast<std::size_t>(I + 3 * k + 2 + c)] = fsin[static_cast<std::size_t>(c)] + fsdr[static_cast<std::size_t>(c)];
}

// Runs current, coefficients and Morison load in that order: the coefficients need the current
// speed, and the load needs the diameters found with them. A missing current gives -2 and failed
// coefficients -1, both before the intensities are stored.
int point_loads(const MemberStart& m, int k, float eta, const Vec3& P, const Vec3& vg, const Vec3& ag, bool morison,
                float sleng, bool record_kinematics, CoefficientSums& sums, std::vector<float>& vec, Vec3& vel_se,
                Vec3& acc_se, const PointReuse& reuse) {
    const MemberStateBlock& ms = MEMBER_STATE;
    Vec3 cg{};
    if (point_current(eta, P, cg, reuse) < 0) return -2;
    if (record_kinematics) {
        // The recorded velocity is wave plus current; the acceleration is that of the wave alone.
        vel_se = turn(ms.TRANS, Vec3{vg[0] + cg[0], vg[1] + cg[1], vg[2] + cg[2]});
        acc_se = turn(ms.TRANS, ag);
    }
    float diai = 0.0f, diad = 0.0f;
    if (point_coefficients(m, k, P, cg, sums, diai, diad, reuse) < 0) return -1;
    point_morison(morison, k, m.iext, P, sleng, diai, diad, vec);
    return 0;
}

void coefficient_means(const CoefficientSums& sums, int n) {
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const float fn = static_cast<float>(n);
    for (int c = 1; c <= 3; ++c) {
        mk.CD_MEAN(c) = static_cast<float>(sums.cd[c - 1]) / fn;
        mk.CM_MEAN(c) = static_cast<float>(sums.cm[c - 1]) / fn;
    }
    mk.DIAI_MEAN = static_cast<float>(sums.di) / fn;
    mk.DIAD_MEAN = static_cast<float>(sums.dd) / fn;
    LCP_COEFFICIENT_STATE.AD_MEAN = static_cast<float>(sums.ad) / fn;
    // These sums are divided in place, so a second call for the same step would divide them again.
    for (int c = 1; c <= 5; ++c) mk.FLOW_NUMBER_SUMS(c) /= fn;
}

namespace {
// Component c (0..2) of the intensity of point k (1..I) in the member load vector.
float intensity(const std::vector<float>& vec, int I, int k, int c) {
    return vec[static_cast<std::size_t>(I + 3 * k + 2 + c)];
}
}  // namespace

// Applies the trapezoidal rule per segment: intensities 3 and 5 over length 2 give 8. Each
// resultant is placed at the middle of its segment. Morison loads and buoyancy are added up in
// member axes, the growth weight in global axes.
StepTotals integrate(const std::vector<float>& vec, int nseg, float sleng, std::span<const float> growth,
                     const Vec3& xp1, const Vec3& xp2, const Vec3& r1, const Hydrostatics& h) {
    const MemberStateBlock& ms = MEMBER_STATE;
    const int I = nseg + 1;
    Vec3 fm{};
    double mx = 0.0, mz = 0.0, G = 0.0, gmx = 0.0, gmy = 0.0;
    for (int k = 1; k <= nseg; ++k) {
        const float x = (static_cast<float>(k) - 0.5f) * sleng;
        Vec3 seg{};
        for (int c = 0; c < 3; ++c)
            seg[static_cast<std::size_t>(c)] = 0.5f * sleng * (intensity(vec, I, k, c) + intensity(vec, I, k + 1, c));
        for (int c = 0; c < 3; ++c) fm[static_cast<std::size_t>(c)] += seg[static_cast<std::size_t>(c)];
        // Moments about end 1 from an arm x along axis 2: x Fz about axis 1 and -x Fx about axis
        // 3. Axial force gives none.
        mx += static_cast<double>(x * seg[2]);
        mz -= static_cast<double>(x * seg[0]);
        const auto ik = static_cast<std::size_t>(k - 1);
        const float gseg = 0.5f * sleng * (growth[ik] + growth[ik + 1]);
        const float f = (static_cast<float>(k) - 0.5f) / static_cast<float>(nseg);
        // The growth load is vertical, so its moment needs just the horizontal arms and the height
        // of the point is not worked out.
        const float xm = xp1[0] + f * (xp2[0] - xp1[0]), ym = xp1[1] + f * (xp2[1] - xp1[1]);
        G += gseg;
        gmx += static_cast<double>((ym - MOMENT_REFERENCE.YM) * gseg);
        gmy -= static_cast<double>((xm - MOMENT_REFERENCE.XM) * gseg);
    }
    // Moves the moment from end 1 to the reference point; r1, the forces and the buoyancy moment
    // are all in member axes here.
    Vec3 mtot = cross(r1, fm);
    mtot[0] += static_cast<float>(mx) + h.moment[0];
    mtot[1] += h.moment[1];
    mtot[2] += static_cast<float>(mz) + h.moment[2];
    const Vec3 ftot{fm[0] + h.totals[0], fm[1] + h.totals[1], fm[2] + h.totals[2]};
    StepTotals t{turn(ms.ROTINV, ftot), turn(ms.ROTINV, mtot)};
    // Added after the turn to global axes, because the growth sums are already global.
    t.vload[2] += static_cast<float>(G);
    t.vmomt[0] += static_cast<float>(gmx);
    t.vmomt[1] += static_cast<float>(gmy);
    trace(9, "(A,3F11.4,A,3F11.4)", "    FMTOT: ", std::span<const float>(ftot), " XMTOT: ", std::span<const float>(mtot));
    return t;
}

bool finite_step(const std::vector<float>& vec, int nseg, const StepTotals& t) {
    const int I = nseg + 1;
    bool ok = finite(t.vload) && finite(t.vmomt);
    // Here p counts from 1, so the range covers exactly the intensities. For nseg 2 it runs from 9
    // to 17, which are indices 8 to 16.
    for (int p = I + 6; p <= 4 * I + 5 && ok; ++p) ok = std::isfinite(vec[static_cast<std::size_t>(p - 1)]);
    return ok;
}

bool finite_points(std::span<const float> levels, std::span<const Vec3> vel_se, std::span<const Vec3> acc_se) {
    for (const float l : levels)
        if (!std::isfinite(l)) return false;
    for (const Vec3& v : vel_se)
        if (!finite(v)) return false;
    for (const Vec3& a : acc_se)
        if (!finite(a)) return false;
    return true;
}

// Adds to running totals, so VLOAD and VMOMT must be cleared before the first contribution. The
// trace shows this contribution, not the sum.
void add_totals(const StepTotals& t) {
    for (int c = 1; c <= 3; ++c) {
        MEMBER_STATE.VLOAD(c) += t.vload[static_cast<std::size_t>(c - 1)];
        MEMBER_STATE.VMOMT(c) += t.vmomt[static_cast<std::size_t>(c - 1)];
    }
    trace(9, "(A,3F11.4,A,3F11.4)", "    VLOAD: ", std::span<const float>(t.vload), " VMOMT: ",
          std::span<const float>(t.vmomt));
}

Vec3 transverse_intensity(const std::vector<float>& vec, int k) {
    const int I = static_cast<int>((vec.size() - 5) / 4);
    // The axial component is dropped in member axes, where it is simply the second one, before the
    // turn to global axes.
    return turn(MEMBER_STATE.ROTINV, Vec3{intensity(vec, I, k, 0), 0.0f, intensity(vec, I, k, 2)});
}

namespace {
int write_failure(int iostat) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A/A,I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE : ", "     FORTRAN STATUS : IOSTAT =",
               iostat);
    return -3;
}
}  // namespace

int write_beam_record(int unit, std::span<const float> record) {
    int wst = 0;
    WRITE_BELOAD1(RUN_CONTROL.OPTI(8), unit, FILE_SETTINGS.FORMATTED_LOADS, record, wst, 0, 1);
    // Only a negative status counts as a failure here, unlike the kinematics record, where any
    // nonzero status does.
    return wst < 0 ? write_failure(wst) : 0;
}

int write_kinematics_record(const std::vector<float>& vec, int nseg, std::span<const float> levels,
                            std::span<const Vec3> vel_se, std::span<const Vec3> acc_se) {
    const int I = nseg + 1;
    // Kept from record to record: a step allocates nothing once the longest record has been written.
    static std::vector<float> kin;
    // The record is the head and positions of the load vector followed by seven values per point.
    // For nseg 2 that is 5 + 8 * 3 = 29, the same as the 8 * nseg + 13 given to the writer. The
    // buffer is shared by all calls, so two threads must not write records at once.
    kin.assign(static_cast<std::size_t>(5 + 8 * I), 0.0f);
    std::copy_n(vec.begin(), 5 + I, kin.begin());
    for (int k = 1; k <= I; ++k) {
        const auto ik = static_cast<std::size_t>(k - 1);
        // Per point: surface level, three velocities, three accelerations. With three points the
        // first group starts at index 8 and the second at 15.
        const std::size_t base = static_cast<std::size_t>(5 + I + 7 * (k - 1));
        kin[base] = levels[ik];
        for (int c = 0; c < 3; ++c) {
            kin[base + 1 + static_cast<std::size_t>(c)] = vel_se[ik][static_cast<std::size_t>(c)];
            kin[base + 4 + static_cast<std::size_t>(c)] = acc_se[ik][static_cast<std::size_t>(c)];
        }
    }
    int nlines = 0, iostat = 0;
    LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD(LOADS_FILE_TABLE.UNIT(1), FILE_SETTINGS.FORMATTED_LOADS, "BEWAKIN ", kin,
                                              8 * nseg + 13, TextList{}, nlines, iostat);
    return iostat != 0 ? write_failure(iostat) : 0;
}

}  // namespace tuvel::step_loads
