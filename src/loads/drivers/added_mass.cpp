// Added mass and damping of a member: the dispatch after the member set-up (MEMBER_STEP_STUB,
// AMAS84) and the two added-mass routines, MMAS84 on three evenly spaced points of the wet part and
// MMAS84_NEWMGRW on the points of the member's marine-growth intervals.
#include "loads/drivers/added_mass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "state/run/loads_file_table.hpp"
#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "runtime/unit_conversions.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "state/member/member_state.hpp"
#include "loads/drivers/seabed_clipping.hpp"
#include "state/member/adaptive_points.hpp"
#include "output/loads_file.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/run/load_totals.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/member/structure_member_arrays.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }

using Point = std::array<float, 3>;

Point point_of(const Table1<float, 3>& t) { return {t(1), t(2), t(3)}; }

float distance(const Point& a, const Point& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

void set_point(Table1<float, 3>& t, const Point& p) {
    for (int k = 1; k <= 3; ++k) t(k) = p[static_cast<std::size_t>(k - 1)];
}

// Marine growth at a point as the coefficient selection reads it.
struct Growth {
    float thick = 0.0f, rough = 0.0f, densf = 0.0f;
    int inert = 0;
};

// What one point gives: the record triples in member axes (x, y, z) and the totals' inputs.
struct PointTerms {
    float m[3] = {0, 0, 0};   // m_x, m_y, m_z
    float d[3] = {0, 0, 0};   // d_x, d_y, d_z
    // Section areas: F of the cylinder of diameter diai, G of the growth ring already scaled by 1
    // + densf, W of the internal water. Multiplied by the water density they become mass per unit
    // length.
    float F = 0.0f, G = 0.0f, W = 0.0f;
    // A CM of 1 makes the (CM - 1) added-mass term vanish.
    float cm[3] = {1, 1, 1};
    float cd[3] = {0, 0, 0};
    // diai sets the area in the mass terms, diad the width in the damping terms.
    float diai = 0.0f, diad = 0.0f;
};

// Member diameter from the member arrays; false (bounds line written) when IBELM is outside them.
bool member_diameter(float& D) {
    const auto& dia = STRUCTURE_MEMBER_ARRAYS.DIAMETER;
    const int ibelm = MEMBER_STATE.IBELM;
    if (ibelm < 1 || static_cast<std::size_t>(ibelm) > dia.size()) {
        runtime::write_limit_error("STRUCTURE_MEMBER_ARRAYS", static_cast<int>(dia.size()), ibelm);
        return false;
    }
    D = dia[static_cast<std::size_t>(ibelm - 1)];
    return true;
}

int external_number() {
    const WorkArray<int>& membex = SLOA84_WORK_ARRAYS.MEMBEX;
    const int ibelm = MEMBER_STATE.IBELM;
    // A member number outside MEMBEX is printed as it stands, so listings still work without that
    // array.
    return ibelm >= 1 && ibelm <= membex.rows ? membex(ibelm) : ibelm;
}

// Internal water counts for a flooded member unless IMASS 1, or IMASS 0 with damping.
bool internal_water_counts(float D) {
    const int imass = RUN_CONTROL.IMASS, idamp = RUN_CONTROL.IMASS_SECOND;
    return MEMBER_STATE.IFLOO == 1 && imass != 1 && !(imass == 0 && idamp > 0) && D >= 0.0f;
}

// CHYD84 at the point with the growth set; the coefficients adjusted as the added mass uses them
// (CM1/CM3 and CD1/CD3 to their mean when they differ; OPTI(2): CM 2; else CM at least 1 when
// `bound`).
bool point_coefficients(const Point& xyz, const Growth& g, bool bound, PointTerms& t) {
    MemberStateBlock& ms = MEMBER_STATE;
    // CHYD84 takes no growth argument, so thickness, roughness and the inert value have to be in
    // the shared state before the call.
    ms.THMG = g.thick;
    ms.ROUGH = g.rough;
    SEA_STEP_STATE.INERT = g.inert;
    int iscd = 0, iscm = 0, ierr = 0;
    MEMBER_DRIVER_CALLEES.CHYD84(std::span<const float, 3>(xyz), iscd, iscm, t.diai, t.diad, ierr);
    if (ierr < 0) return false;
    // Works on copies, so the coefficients CHYD84 left in MEMBER_STATE stay unaveraged. CM1 = 1.6
    // and CM3 = 2.0 both become 1.8 here. Because of this the two transverse masses of a point are
    // equal, and write_records relies on that when it writes one of them twice.
    float cd1 = ms.CD1, cd3 = ms.CD3, cm1 = ms.CM1, cm3 = ms.CM3;
    if (cm1 != cm3) cm1 = cm3 = 0.5f * (cm1 + cm3);
    if (cd1 != cd3) cd1 = cd3 = 0.5f * (cd1 + cd3);
    t.cd[0] = cd1, t.cd[1] = ms.CD2, t.cd[2] = cd3;
    t.cm[0] = cm1, t.cm[1] = ms.CM2, t.cm[2] = cm3;
    if (RUN_CONTROL.OPTI(2) != 0) {
        t.cm[0] = t.cm[1] = t.cm[2] = 2.0f;
    } else if (bound) {
        // Keeps CM - 1 from going negative, which would give a negative added mass. A CM of 0.9 is
        // raised to 1 and contributes none.
        for (float& c : t.cm) c = std::max(c, 1.0f);
    }
    return true;
}

// Mass and damping of a point from its coefficients: `wet` switches the (CM - 1) F terms and the
// damping, `growth` the growth mass, `water` the internal water.
void point_mass(float D, const Growth& g, bool wet, bool growth, bool water, PointTerms& t) {
    const float rho = PHYSICAL_CONSTANTS.RHOW4;
    const int imass = RUN_CONTROL.IMASS;
    t.F = 0.7853982f * t.diai * t.diai;
    // The ring between D and D + 2 thick has the area pi thick (D + thick). With D = 1, thick =
    // 0.1 and densf = 0.3 that is 0.3456, and G is 1.3 times this, 0.449.
    t.G = growth && D >= 0.0f ? (1.0f + g.densf) * 3.1415927f * g.thick * (D + g.thick) : 0.0f;
    t.W = water && internal_water_counts(D) ? MEMBER_LOAD_TOTALS.AREA_NON_FLOODED - MEMBER_LOAD_TOTALS.AREA_FLOODED
                                            : 0.0f;
    // A dry point keeps its growth and water mass but loses the added mass of the displaced
    // section.
    const float f = wet ? t.F : 0.0f;
    t.m[0] = rho * ((t.cm[0] - 1.0f) * f + t.G + t.W);
    t.m[2] = rho * ((t.cm[2] - 1.0f) * f + t.G + t.W);
    t.m[1] = 0.0f;
    // Mass along the member, axis 2, exists only from IMASS 3 up. IMASS 4 takes just growth and
    // internal water there; the other values from 3 up also take the (CM2 - 1) F term.
    if (imass >= 3) {
        t.m[1] = rho * (t.G + t.W);
        if (imass != 4) t.m[1] += rho * (t.cm[1] - 1.0f) * f;
    }
    // These are damping factors per unit length; no velocity has been multiplied in.
    for (int i = 0; i < 3; ++i) t.d[i] = wet ? 0.5f * rho * t.diad * t.cd[i] : 0.0f;
    if (RUN_CONTROL.IMASS_SECOND != 2) t.d[1] = 0.0f;
}

// Adds a point of weight w (length) to ADDED_MASS_TOTALS; `added` switches the added-mass term.
void add_totals(const PointTerms& t, float w, bool wet, bool added) {
    const float rho = PHYSICAL_CONSTANTS.RHOW4;
    const auto& R = MEMBER_STATE.ROTM;
    // F is dropped for dry points and also when the caller wants no added mass in the totals.
    // Growth and water are added in either case.
    const float f = wet && added ? t.F : 0.0f;
    const float A1 = rho * f * (t.cm[0] - 1.0f), A2 = rho * f * (t.cm[1] - 1.0f), A3 = rho * f * (t.cm[2] - 1.0f);
    auto& T = ADDED_MASS_TOTALS.A;
    for (int v = 1; v <= 3; ++v) {
        // For an orthonormal ROTM this is 1 - R(2,v)^2, the share of direction v that lies across
        // the member. A member along direction 3 has Y = 0 there, so its transverse mass adds
        // nothing to row 3.
        const float Y = R(1, v) * R(1, v) + R(3, v) * R(3, v);
        float a = 0.0f, g = 0.0f, wat = 0.0f;
        switch (RUN_CONTROL.IMASS) {
            case 3:
                // Diagonal term of the member-axis added mass rotated to direction v; the terms
                // off the diagonal are not kept.
                a = A1 * R(1, v) * R(1, v) + A2 * R(2, v) * R(2, v) + A3 * R(3, v) * R(3, v);
                // With IMASS 3 and 4 growth and water move with the member in every direction, so
                // they are not scaled by Y, in line with the axial mass point_mass gives for these
                // modes.
                g = rho * t.G;
                wat = rho * t.W;
                break;
            case 4:
                a = Y * A1;
                g = rho * t.G;
                wat = rho * t.W;
                break;
            default:
                a = Y * A1;
                g = Y * rho * t.G;
                wat = Y * rho * t.W;
                break;
        }
        T(v, 1) += w * a;
        T(v, 2) += w * g;
        T(v, 3) += w * wat;
        // Column 4 is the sum of columns 1 to 3. Entries are only added to here, so they build up
        // over points and over calls.
        T(v, 4) += w * (a + g + wat);
    }
}

// The table prints on the first pass unless only damping is transferred.
bool table_wanted() {
    return RUN_CONTROL.FIRST_PASS == 1 && !(RUN_CONTROL.IMASS == 0 && RUN_CONTROL.IMASS_SECOND == 1);
}

void table_row(float diai_mean, float cm1_mean) {
    MemberStateBlock& ms = MEMBER_STATE;
    // The heading is printed once and then suppressed until the flag is set back to 0.
    if (ms.ADDED_MASS_HEADER_FLAG == 0) {
        ADVANCE_LISTING_LINES(-10);
        ADVANCE_LISTING_LINES(6);
        fio::write(lu(), "(/A/)", " ADDED MASS CALCULATIONS:");
        fio::write(lu(), "(A,A)", "       MEMBER        INTERNAL WATER     DIAMETER", "      CM");
        fio::write(lu(), "(A,A/)", "       ------        --------------     --------", "      -----");
        ms.ADDED_MASS_HEADER_FLAG = 1;
    }
    ADVANCE_LISTING_LINES(1);
    const char* water = ms.IFLOO == 1 && RUN_CONTROL.IMASS != 1 ? "INCLUDING     " : "WITHOUT       ";
    fio::write(lu(), "(3X,I10,8X,A,4X,G10.3,2X,F8.3)", external_number(), water, diai_mean, cm1_mean);
}

// Writes BEMASS1 (IMASS not 0) and BEDRAG1 (IDAMP above 0) with NP points; -2 after a failure.
void write_records(const std::vector<float>& pos, const std::vector<PointTerms>& pts, bool mass_on, bool damp_on,
                   int& status) {
    // With load output switched off this returns without touching status.
    if (!(RUN_CONTROL.LOAD_FILE != 0 && RUN_CONTROL.WRITE_LOADS > 0)) return;
    const int np = static_cast<int>(pos.size());
    // Four leading values, then np positions, then np triples. Three points give 16 values:
    // positions in rec[4] to rec[6] and the first triple in rec[7] to rec[9]. With no points only
    // the four leading values are written.
    const int ndata = 4 + 4 * np;
    const int unit = LOADS_FILE_TABLE.UNIT(BUOYANCY_UNIT_ENTRY);
    const int form = FILE_SETTINGS.FORMATTED_LOADS;
    std::vector<float> rec;
    try {
        rec.assign(static_cast<std::size_t>(ndata), 0.0f);
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR("BEMASS1", "MMAS84");
        status = -1;
        return;
    }
    // Both records share one buffer. Each call sets every entry again, so nothing of the mass
    // record is left in the damping record.
    auto put = [&](bool mass) {
        rec[0] = 0.0f;
        rec[1] = static_cast<float>(MEMBER_STATE.IBELM);
        rec[2] = 0.0f;
        rec[3] = static_cast<float>(np);
        for (int p = 0; p < np; ++p) {
            rec[static_cast<std::size_t>(4 + p)] = pos[static_cast<std::size_t>(p)];
            const PointTerms& t = pts[static_cast<std::size_t>(p)];
            float* v = &rec[static_cast<std::size_t>(4 + np + 3 * p)];
            if (mass) {
                // The record puts the axial component first, then the two transverse ones. m[0]
                // can serve for both because point_coefficients has made the coefficients of axes
                // 1 and 3 equal; if that averaging were dropped, m[2] would have to be written
                // here.
                v[0] = RUN_CONTROL.IMASS > 2 ? t.m[1] : 0.0f;
                v[1] = t.m[0];
                v[2] = t.m[0];
            } else {
                v[0] = RUN_CONTROL.IMASS_SECOND == 2 ? t.d[1] : 0.0f;
                v[1] = t.d[0];
                v[2] = t.d[0];
            }
        }
        int nlines = 0, iostat = 0;
        LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD(unit, form, mass ? "BEMASS1 " : "BEDRAG1 ", rec, ndata, TextList{},
                                                  nlines, iostat);
        if (iostat != 0) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(/A/A,I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE : ",
                       "     FORTRAN STATUS : IOSTAT =", iostat);
            status = -2;
            return false;
        }
        return true;
    };
    // A failed mass record ends the output, so no damping record follows it and the status set in
    // put stands.
    if (mass_on && RUN_CONTROL.IMASS != 0 && !put(true)) return;
    if (damp_on && RUN_CONTROL.IMASS_SECOND > 0) put(false);
}

void trace_entry() {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level > 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE MMAS84");
    }
    if (level > 6) {
        const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
        // The diameter is looked up directly and not through member_diameter, so an invalid member
        // number traces 0 here and the limit error is not written twice.
        float D = 0.0f;
        const auto& dia = STRUCTURE_MEMBER_ARRAYS.DIAMETER;
        const int ibelm = MEMBER_STATE.IBELM;
        if (ibelm >= 1 && static_cast<std::size_t>(ibelm) <= dia.size()) D = dia[static_cast<std::size_t>(ibelm - 1)];
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu(), "(A,3G11.4,A,3G11.4)", "    XP1: ", mk.XP1(1), mk.XP1(2), mk.XP1(3), " XP2: ", mk.XP2(1),
                   mk.XP2(2), mk.XP2(3));
        fio::write(lu(), "(A,G10.4,A,G10.4,A,G10.4,A,G10.4)", "    XLENG=", MEMBER_STATE.EXPOSED_LENGTH, " DIA=", D,
                   " RO=", PHYSICAL_CONSTANTS.RHOW4, " G=", PHYSICAL_CONSTANTS.G4);
    }
}

void trace_exit() {
    if (LISTING_CONTROL.PRINT_LEVEL > 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " LEAVING SUBROUTINE MMAS84");
    }
}

void trace_point(int iseg, const Point& p, const Growth& g, const PointTerms& t) {
    if (LISTING_CONTROL.PRINT_LEVEL < 9) return;
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(A,I3,A,3G11.4)", "    MMAS84: ISEG=", iseg, " XYZS: ", p[0], p[1], p[2]);
    fio::write(lu(), "(A,G10.4,A,G10.4)", "    MMAS84: HMGRW=", g.thick, " HROUGH=", g.rough);
    fio::write(lu(), "(A,G10.4,A,G10.4)", "    MMAS84: DS_INERT=", t.diai, " DSDR=", t.diad);
}

// Member means of the coefficients and diameters (weights summing to `wsum`).
void store_means(const std::vector<PointTerms>& pts, const std::vector<float>& w) {
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    float wsum = 0.0f, cd[3] = {0, 0, 0}, cm[3] = {0, 0, 0}, di = 0.0f, dd = 0.0f;
    for (std::size_t p = 0; p < pts.size(); ++p) {
        wsum += w[p];
        for (int i = 0; i < 3; ++i) {
            cd[i] += w[p] * pts[p].cd[i];
            cm[i] += w[p] * pts[p].cm[i];
        }
        di += w[p] * pts[p].diai;
        dd += w[p] * pts[p].diad;
    }
    // The sums are divided by the total weight, so the weights need not add up to 1. Weights 0.25
    // and 0.75 with CD 1.0 and 0.6 give 0.7. With no points or no weight, all means are set to 0.
    const float s = wsum > 0.0f ? 1.0f / wsum : 0.0f;
    for (int i = 1; i <= 3; ++i) {
        mk.CD_MEAN(i) = cd[i - 1] * s;
        mk.CM_MEAN(i) = cm[i - 1] * s;
    }
    mk.DIAI_MEAN = di * s;
    mk.DIAD_MEAN = dd * s;
}

// GETMGR at the level z + zoff; false on failure.
bool growth_at(float z, float zoff, Growth& g) {
    const int rows = CARD_COUNTS.MGRW;
    if (rows < 1) {
        // Without growth cards the point has no growth; that counts as success and GETMGR is not
        // called.
        g = Growth{};
        return true;
    }
    const auto& table = HYDRODYNAMIC_CARDS.XMGRW;
    int ierr = 0;
    MEMBER_DRIVER_CALLEES.GETMGR(rows, 100, MEMBER_STATE.IMEMGR, lu(), z, zoff,
                                 std::span<const float>(table.data(), 100 * 7), g.inert, g.thick, g.rough, g.densf,
                                 ierr);
    // Only a negative code is a failure; positive ones pass.
    return ierr >= 0;
}

// Debug printout of MMAS84_NEWMGRW: the member, its wet part and the growth intervals of its parts
// (ROWS holds 9 values a row), rows at the still-water level marked.
void debug_member(float D, const Point& xp1, const Point& xp2, const std::vector<std::array<float, 9>>& rows,
                  bool first_wet, int last_in_first) {
    const MemberStateBlock& ms = MEMBER_STATE;
    const float swl = WATER_DEPTH_STATE.DEPTH;
    ADVANCE_LISTING_LINES(19 + static_cast<int>(rows.size()));
    fio::write(lu(), "(/A)", std::string(123, '+'));
    fio::write(lu(), "(5X,A/)", "Inside MMAS84_NEWMGRW()");
    fio::write(lu(), "(5X,4A7,A12)", "ITYPE", "ISEL", "IBELM", "MEMBEX", "DIAM");
    fio::write(lu(), "(5X,4I7,E12.5)", SEA_STEP_STATE.ISETYP, SEA_STEP_STATE.ISEL, ms.IBELM, external_number(), D);
    fio::write(lu(), "(/5X,5A14)", "ZXP1", "ZXP2", "ZP1", "ZP2", "DIAM");
    fio::write(lu(), "(5X,5E14.5/)", xp1[2], xp2[2], ms.P1(3), ms.P2(3), D);
    fio::write(lu(), "(/8X,A/)", "------------------------   MEMBER MGRW-DATA   ---------------------------");
    fio::write(lu(), "(4X,A9,7A14,2A6)", "INTERVAL", "X", "Y", "Z", "RL", "THICK", "ROUGH", "DENSF", "INERT", "EQ");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& v = rows[r];
        // Two rows make one interval: r = 0 and 1 print as 1, r = 2 and 3 as 2. The numbering runs
        // on through the second part. The surface mark needs Z to equal the depth exactly.
        fio::write(lu(), "(4X,I9,1P,7E14.6,2I6,A)", static_cast<int>(r / 2 + 1), v[0], v[1], v[2], v[3], v[4], v[5],
                   v[6], static_cast<int>(std::lround(v[7])), static_cast<int>(std::lround(v[8])),
                   v[2] == swl ? "--SWL" : "");
    }
    fio::write(lu(), "(A)", "");
    const int wet_flag = first_wet ? -1 : 0;
    fio::write_list(lu(), {fio::Item("Is first part wet?        :"), fio::Item::logical(wet_flag)});
    fio::write_list(lu(), {fio::Item("Last segment in first part:"), fio::Item(last_in_first)});
    fio::write(lu(), "(A)", std::string(123, '='));
    fio::write(lu(), "(A/)", std::string(123, '_'));
}

}  // namespace

void MEMBER_STEP_STUB(int& /*status*/) {}

// Starts from the whole member, clips it, sorts it by IMDRY into dry (1), wet (-1) or crossing the
// surface (0), and passes it to one of the two added-mass routines. The later steps depend on this
// order, since the routines read the clipped ends, lengths and IMDRY from shared state. On failure
// status is -1; on success it is not written.
void AMAS84(int& status) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE AMAS84");
    }
    if (level >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I4)", "    WITH COMMON INPUT PARAMETERS:", "    IBELM=", MEMBER_STATE.IBELM);
    }
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    ss.ISTAT = 0;
    ss.IWTHE = 9;
    // XP1 and XP2 are the ends of the part being worked on. They begin as the member ends, with
    // nothing cut off, so both distances are 0. Without this reset the cut of the previous member
    // would carry over.
    set_point(mk.XP1, point_of(ms.P1));
    set_point(mk.XP2, point_of(ms.P2));
    ms.EXPOSED_LENGTH = ms.P1P2;
    ms.DIST1 = ms.DIST2 = 0.0f;
    ss.IMDRY = 0;

    int ierr = 0;
    auto fail = [&]() {
        status = -1;
        if (level >= 5) {
            ADVANCE_LISTING_LINES(2);
            fio::write(lu(), "(/A)", " LEAVING SUBROUTINE AMAS84");
        }
    };
    // Levels count upwards from z = 0, so only a member with an end below that needs BINT84.
    if (mk.XP1(3) < 0.0f || mk.XP2(3) < 0.0f) {
        MEMBER_DRIVER_CALLEES.BINT84(ierr);
        if (ierr < 0) return fail();
    }
    const float d = WATER_DEPTH_STATE.DEPTH;
    // Read after BINT84 so that ends it has moved are the ones compared with the water level.
    const float z1 = mk.XP1(3), z2 = mk.XP2(3);
    // A member lying exactly in the surface is left to the wet branch. With d = 30, ends at 30 and
    // 35 are dry, 30 and 30 wet, 28 and 30 wet, and 25 and 35 go on to the crossing branch.
    if (z1 >= d && z2 >= d && !(z1 == d && z2 == d)) {
        ss.IMDRY = 1;
    } else if (z1 <= d && z2 <= d) {
        // At zero depth there is no water, so a member at or below that level is dry as well.
        ss.IMDRY = d == 0.0f ? 1 : -1;
    } else if (ss.IMDRY <= 0) {
        // Crossing: the calm-sea cut at still water (wave height 0 for the call). The flat-level
        // mode gives that cut without a surface query, so it holds before any wave is set up.
        const float h = ms.H;
        ms.H = 0.0f;
        int notexp = 0;
        MEMBER_DRIVER_CALLEES.WINT84(-1, notexp, ierr);
        // H is put back before the error test, so a failed cut does not leave the wave height at
        // 0.
        ms.H = h;
        if (ierr < 0) return fail();
    }

    if (LOAD_LOGICALS.MGRW_MASS_METHOD == 0) {
        // This method gives a dry member no mass, not even for growth, and writes no record for
        // it.
        if (ss.IMDRY != 1) {
            int st = 0;
            MEMBER_DRIVER_CALLEES.MMAS84(st);
            if (st < 0) return fail();
        }
    } else {
        const bool growth = ms.MEMBER_MGRW_POINTS > 0;
        int st = 0;
        // The arguments are MASS, DAMP, GROWTH, TOTALS and WATER. A member that is not dry gets
        // everything. A dry one with growth points gets the mass record with growth alone: no
        // damping, no internal water and no added mass in the totals. A dry one without growth
        // points is skipped.
        if (ss.IMDRY != 1)
            MEMBER_DRIVER_CALLEES.MMAS84_NEWMGRW(1, 1, 1, 1, 1, st);
        else if (growth)
            MEMBER_DRIVER_CALLEES.MMAS84_NEWMGRW(1, 0, 1, 0, 0, st);
        if (st < 0) return fail();
    }
    if (level >= 7) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
    }
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " LEAVING SUBROUTINE AMAS84");
    }
}

// Evaluates the ends and the middle of the exposed part. For each point it finds the growth, then
// the coefficients, then the mass and damping, and adds these to the totals. The means, the table
// row and the records follow once all three points have succeeded.
void MMAS84(int& status) {
    trace_entry();
    MemberStateBlock& ms = MEMBER_STATE;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    float D = 0.0f;
    if (!member_diameter(D)) {
        status = -1;
        return trace_exit();
    }
    ss.NSEG = 2;
    const float L = ms.EXPOSED_LENGTH;
    const float s = 0.5f * L;
    // Length of the whole member, cut-off ends included, so that the recorded positions are
    // fractions of the full member. With DIST1 = 2, L = 6 and DIST2 = 2 the points lie at 0.2, 0.5
    // and 0.8.
    const float total = L + ms.DIST1 + ms.DIST2;
    if (LISTING_CONTROL.PRINT_LEVEL >= 9) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,I3,A,G10.4)", "    MMAS84: NSEG=", ss.NSEG, " SLENG=", s);
    }
    const Point a = point_of(mk.XP1), b = point_of(mk.XP2);
    const float zoff = -METRES_TO_USER_LENGTH(0.001f);
    std::vector<float> pos(3);
    std::vector<PointTerms> pts(3);
    // Trapezoidal weights over two segments, adding up to L: for L = 10 they are 2.5, 5 and 2.5.
    std::vector<float> w{0.5f * s, s, 0.5f * s};
    for (int p = 1; p <= 3; ++p) {
        const float f = 0.5f * static_cast<float>(p - 1);
        const Point xyz{a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])};
        pos[static_cast<std::size_t>(p - 1)] = total > 0.0f ? (ms.DIST1 + static_cast<float>(p - 1) * s) / total : 0.0f;
        float off = 0.0f;
        // For a member crossing the surface, the cut end is point 3 when end 1 is wet and point 1
        // when end 2 is wet. Its growth is looked up 1 mm lower, so that rounding at the surface
        // does not pick the growth above it. The point itself is not moved.
        if (ss.IMDRY == 0 && ((p == 3 && MEMBER_END_WET(1) != 0) || (p == 1 && MEMBER_END_WET(2) != 0))) off = zoff;
        ss.ISEG = p;
        Growth g;
        PointTerms& t = pts[static_cast<std::size_t>(p - 1)];
        // Growth has to come first, because the coefficients are chosen with it; the second call
        // is skipped if the first fails.
        if (!growth_at(xyz[2], off, g) || !point_coefficients(xyz, g, true, t)) {
            status = -1;
            return trace_exit();
        }
        point_mass(D, g, true, true, true, t);
        add_totals(t, w[static_cast<std::size_t>(p - 1)], true, true);
        trace_point(p, xyz, g, t);
    }
    // The means weight the three points equally, unlike the totals, which give the middle point
    // double weight.
    store_means(pts, {1.0f, 1.0f, 1.0f});
    if (table_wanted()) table_row(mk.DIAI_MEAN, mk.CM_MEAN(1));
    write_records(pos, pts, true, true, status);
    trace_exit();
}

// Splits the member into a wet and a dry part where needed, has MGRW_SEGMENTATION cut each part
// into growth intervals, and evaluates both ends of every interval. The segmentation gets its
// input through shared state, so each part is written there first and the original values are put
// back after the loop.
void MMAS84_NEWMGRW(int MASS, int DAMP, int GROWTH, int TOTALS, int WATER, int& status) {
    trace_entry();
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    float D = 0.0f;
    if (!member_diameter(D)) {
        status = -1;
        return trace_exit();
    }
    // The member part as the dispatch left it, restored at the end.
    const Point xp1 = point_of(mk.XP1), xp2 = point_of(mk.XP2);
    const float exposed = ms.EXPOSED_LENGTH, dist1 = ms.DIST1, dist2 = ms.DIST2;
    const float member_length = exposed + dist1 + dist2;

    struct Part {
        Point a, b;
        float dist1, dist2;
        bool wet;
    };
    std::vector<Part> parts;
    const bool growth_cards = CARD_COUNTS.MGRW > 0;
    // One part is enough for a wholly wet or dry member. It is also enough for a crossing member
    // without growth cards, since a dry part could contribute nothing but growth mass.
    if (ss.IMDRY != 0 || !growth_cards) {
        parts.push_back({xp1, xp2, dist1, dist2, ss.IMDRY != 1});
    } else if (MEMBER_END_WET(1) != 0) {
        // End 1 wet: the wet part, then the dry part from the cut to end 2.
        parts.push_back({xp1, xp2, dist1, dist2, true});
        // The dry part starts where the wet one stops. With a length of 10 and dist2 = 4, the wet
        // part covers 0 to 6 and the dry part gets DIST1 = 6 and DIST2 = 0.
        parts.push_back({xp2, point_of(ms.P2), member_length - dist2, 0.0f, false});
    } else {
        // End 1 is dry, so the dry part comes first and the parts still run from end 1 to end 2.
        // With a length of 10 and dist1 = 4, it covers 0 to 4 and has DIST2 = 6.
        parts.push_back({point_of(ms.P1), xp1, 0.0f, member_length - dist1, false});
        parts.push_back({xp1, xp2, dist1, dist2, true});
    }

    int debug = -1;
    MDBG_MEMBER_LOOKUP(10, debug);
    std::vector<std::array<float, 9>> debug_rows;
    int last_in_first = 0;
    // One centimetre as a fraction of the member length, the scale of the RL column.
    const float S = member_length > 0.0f ? METRES_TO_USER_LENGTH(0.01f) / member_length : 0.0f;
    std::vector<float> pos;
    std::vector<PointTerms> pts;
    std::vector<float> wmean;
    float cm1_sum = 0.0f, cm3_sum = 0.0f;
    int npoints = 0;
    // Declared outside the loops because a row marked EQ takes the growth of the row before it,
    // even across the border between two parts. Without growth cards it stays at zero.
    Growth last;
    bool failed = false;
    for (const Part& part : parts) {
        set_point(mk.XP1, part.a);
        set_point(mk.XP2, part.b);
        ms.DIST1 = part.dist1;
        ms.DIST2 = part.dist2;
        const float plen = distance(part.a, part.b);
        ms.EXPOSED_LENGTH = plen;
        // The length of the whole member, not of this part.
        mk.LENGTH = member_length;
        ss.NSEG = 2;
        ADAPTIVE_POINTS.ADAPTIVE_POINT_MODE = 0;
        int st = 0;
        MEMBER_DRIVER_CALLEES.MGRW_SEGMENTATION(st);
        if (st < 0) {
            failed = true;
            break;
        }
        const WorkArray<float>& tab = STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE;
        // Never reads past the table, whatever NLCP says. Two rows form an interval and an odd
        // last row is ignored, so 5 rows give 2 intervals.
        const int nrows = std::min<int>(MGRW_SEGMENT_STATE.NLCP, static_cast<int>(tab.rows));
        const int nint = nrows / 2;
        try {
            // Room for two points per interval is reserved here, inside the try block, so the
            // push_back calls further down do not have to allocate.
            const std::size_t room = pos.size() + 2 * static_cast<std::size_t>(std::max(nint, 0));
            pos.reserve(room);
            pts.reserve(room);
            wmean.reserve(room);
        } catch (const std::bad_alloc&) {
            ALLOC_ERROR("POINTS", "MMAS84_NEWMGRW");
            failed = true;
            break;
        }
        // Dry intervals beyond the one farthest from the surface with growth are left out; the
        // surface (or the lower end of a wholly dry member) is at the part's lower end.
        int first = 1, last_int = nint;
        // On a rising part with 4 intervals and growth only in 1 and 2, last_int becomes 2 and
        // intervals 3 and 4 are left out. On a falling part first moves up in the same way.
        // Without any growth the range is empty and the part adds no points to the records.
        if (!part.wet) {
            const bool rising = part.b[2] >= part.a[2];
            auto has_growth = [&](int i) { return 0.5f * (tab(2 * i - 1, MGRW_THICK) + tab(2 * i, MGRW_THICK)) > 0.0f; };
            if (rising) {
                last_int = 0;
                for (int i = nint; i >= 1; --i)
                    if (has_growth(i)) {
                        last_int = i;
                        break;
                    }
            } else {
                first = nint + 1;
                for (int i = 1; i <= nint; ++i)
                    if (has_growth(i)) {
                        first = i;
                        break;
                    }
            }
        }
        if (debug == 1) {
            for (int r = 1; r <= 2 * nint; ++r) {
                std::array<float, 9> v{};
                for (int c = 1; c <= 9; ++c) v[static_cast<std::size_t>(c - 1)] = tab(r, c);
                debug_rows.push_back(v);
            }
            if (&part == &parts.front()) last_in_first = nint;
        }
        for (int i = 1; i <= nint; ++i) {
            const int ra = 2 * i - 1, rb = 2 * i;
            const Point pa{tab(ra, MGRW_X), tab(ra, MGRW_Y), tab(ra, MGRW_Z)};
            const Point pb{tab(rb, MGRW_X), tab(rb, MGRW_Y), tab(rb, MGRW_Z)};
            const float ilen = distance(pa, pb);
            float rla = tab(ra, MGRW_RL), rlb = tab(rb, MGRW_RL);
            const float span = std::abs(rlb - rla);
            // Recorded positions are pulled inwards by S, so that the end of one interval and the
            // start of the next stay distinct. Short intervals move by a quarter of their span so
            // that their ends cannot cross. With S = 0.01, the interval 0.30 to 0.50 is recorded
            // as 0.31 and 0.49, while a span of 0.02 shifts by 0.005.
            const float shift = span < 2.1f * S ? 0.25f * span : S;
            const float dir = rlb >= rla ? 1.0f : -1.0f;
            rla += dir * shift;
            rlb -= dir * shift;
            for (int r : {ra, rb}) {
                // A row with EQ of 1 or more keeps the growth already in last, so rows must be
                // handled in table order.
                if (!growth_cards || tab(r, MGRW_EQ) < 1.0f) {
                    if (growth_cards) {
                        last.thick = tab(r, MGRW_THICK);
                        last.rough = tab(r, MGRW_ROUGH);
                        last.densf = tab(r, MGRW_DENSF);
                        last.inert = static_cast<int>(std::lround(tab(r, MGRW_INERT)));
                    }
                }
                // The terms are computed at the true interval end; only the recorded position is
                // shifted.
                const Point xyz = r == ra ? pa : pb;
                ss.ISEG = r;
                PointTerms t;
                if (!point_coefficients(xyz, last, part.wet, t)) {
                    failed = true;
                    break;
                }
                // Internal water is counted in the wet part only, even if the caller asks for it.
                point_mass(D, last, part.wet, GROWTH > 0, WATER > 0 && part.wet, t);
                if (DAMP <= 0) t.d[0] = t.d[1] = t.d[2] = 0.0f;
                // Each end stands for half of the interval, so a 4 long interval adds 2 for each
                // end.
                add_totals(t, 0.5f * ilen, part.wet, TOTALS > 0);
                cm1_sum += t.cm[0];
                cm3_sum += t.cm[2];
                ++npoints;
                trace_point(r, xyz, last, t);
                // Only the records and the means leave out these intervals. The totals and the
                // plain CM averages below have already taken the point in.
                if (i >= first && i <= last_int) {
                    pos.push_back(r == ra ? rla : rlb);
                    pts.push_back(t);
                    wmean.push_back(plen > 0.0f ? 0.5f * ilen / plen : 0.0f);
                }
            }
            // The break above leaves only the loop over the two rows; the flag carries the failure
            // out through the intervals and the parts.
            if (failed) break;
        }
        if (failed) break;
    }
    // Done before the failure test, so the caller gets its member part back in both cases.
    set_point(mk.XP1, xp1);
    set_point(mk.XP2, xp2);
    ms.EXPOSED_LENGTH = exposed;
    ms.DIST1 = dist1;
    ms.DIST2 = dist2;
    if (failed) {
        status = -1;
        return trace_exit();
    }
    if (debug == 1) debug_member(D, xp1, xp2, debug_rows, parts.front().wet, last_in_first);
    store_means(pts, wmean);
    if (table_wanted()) {
        table_row(mk.DIAI_MEAN, mk.CM_MEAN(1));
        // Plain averages over all points, dry ones included. Wet points have a CM of at least 1
        // from point_coefficients, so only dry points can pull these below 1. With no points the
        // value 1 keeps the warning from printing.
        const float m1 = npoints > 0 ? cm1_sum / static_cast<float>(npoints) : 1.0f;
        const float m3 = npoints > 0 ? cm3_sum / static_cast<float>(npoints) : 1.0f;
        if (m1 < 1.0f || m3 < 1.0f) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(/A,A,I10,A/A,F10.3,A,F10.3)", " *** WARNING *** INERTIA COEFFICIENT IS LESS",
                       " THAN 1 FOR MEMBER  ", external_number(), " ( ADDED MASS IS ZERO )",
                       "    COEFFICIENTS : CM1 =", m1, "  CM3 =", m3);
        }
    }
    write_records(pos, pts, MASS > 0, DAMP > 0, status);
    trace_exit();
}

}  // namespace tuvel
