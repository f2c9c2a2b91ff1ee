#include "loads/integration/grid_member_loads.hpp"

#include <cmath>
#include <vector>

#include "state/run/loads_file_table.hpp"
#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "state/member/member_state.hpp"
#include "timesim/grid_point_kinematics.hpp"
#include "loads/integration/time_step_member_loads.hpp"
#include "output/beam_load_records.hpp"
#include "state/run/load_pass_state.hpp"
#include "waves/point_kinematics.hpp"

namespace tuvel {

using namespace step_loads;

namespace {

constexpr int WAVE_THEORY = 1;   // LOADFS: the wave theory's point queries
constexpr int GRID_SEA = 3;      // LOADFS: the grid-simulated sea's point queries

// Height of the sea surface above the sea bed over P, from the wave theory or the grid sea; the
// still-water level for any other load type. Negative status on failure.
int surface_level(const Vec3& P, float& level) {
    level = WATER_DEPTH_STATE.DEPTH;
    int ist = 0;
    if (RUN_CONTROL.LOADFS == WAVE_THEORY) WSUR84(P, level, ist);
    else if (RUN_CONTROL.LOADFS == GRID_SEA) SURFEL(P, level, ist);
    return ist;
}

// Velocity and acceleration at P in member axes into MEMBER_KINEMATICS. Negative status on failure.
int point_kinematics(const Vec3& P) {
    int ist = 0;
    if (RUN_CONTROL.LOADFS == WAVE_THEORY) WKIN84(P, MEMBER_STATE.TIME, ist);
    else if (RUN_CONTROL.LOADFS == GRID_SEA) ACCVEL(P, ist);
    return ist;
}

// The load-component options that leave out a part of the loads: 1, 3 and 5 the gross-area
// buoyancy, 2, 3 and 6 the Morison loads.
bool without_gross_buoyancy(int iwbuoy) { return iwbuoy == 1 || iwbuoy == 3 || iwbuoy == 5; }
bool without_morison(int iwbuoy) { return iwbuoy == 2 || iwbuoy == 3 || iwbuoy == 6; }

// Marine growth per unit length (global z) of a ring w by the load-component option: below 3 the
// net weight -w f, 3 the whole weight -w (f + 1), 4 and 6 the buoyancy +w, else nothing.
float growth_by_option(int iwbuoy, float w, float f) {
    if (iwbuoy < 3) return -w * f;
    if (iwbuoy == 3) return -w * (f + 1.0f);
    if (iwbuoy == 4 || iwbuoy == 6) return w;
    return 0.0f;
}

}  // namespace

void MLOA84(int& IERR) {
    IERR = 0;
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    const RunControlBlock& rc = RUN_CONTROL;
    const float depth = WATER_DEPTH_STATE.DEPTH;
    const int iwbuoy = ss.IWBUOY;

    auto fail = [&](int flag) { error_exit(IERR, flag); };

    // 1, 2. The wet part, the member's section and the arm of end 1.
    MemberStart m;
    if (member_start(m) < 0) return fail(-1);
    const Vec3& xp1 = m.xp1;
    const Vec3& xp2 = m.xp2;
    const float Le = m.Le, D = m.D;

    // 3. End-cap area: the load-component option decides between gross and steel area.
    const float A = end_cap_area(m, without_gross_buoyancy(iwbuoy), true);

    const bool write = rc.WRITE_LOADS > 0;
    const int opt5 = rc.OPTI(5);

    // 4. Hydrostatics, with the surface levels over the two ends.
    Hydrostatics hydro;
    if (A > 1e-6f) {
        float s1 = 0.0f, s2 = 0.0f;
        if (surface_level(xp1, s1) < 0 || surface_level(xp2, s2) < 0) return fail(-1);
        const int ist = end_cap_loads(A, s1, s2, 1e-6f, xp1, xp2, Le, m.r1, m.cperm, write, hydro);
        if (ist < 0) return fail(ist);
    }
    const Vec3 buoy_line_global = turn(ms.ROTINV, hydro.line);

    // 5. Segments of the wet part; a sea without waves segments by the length 1.0e8.
    const IrregularSeaDataBlock& sea = IRREGULAR_SEA_DATA;
    const float hs1 = sea.SPECTRUM(1).HS;
    float wlen = 1.0e8f;
    if (hs1 != 0.0f && table_wave_length(wlen) < 0) return fail(-1);
    int nseg = 0;
    if (segment_count(xp1, xp2, Le, wlen, nseg) < 0) return fail(-1);
    const int I = nseg + 1;
    const float sleng = Le / static_cast<float>(nseg);
    trace(9, "(A,I3,A,F10.4)", "    NSEG=", nseg, " SLENG=", sleng);

    // 6. The member load vector: intensities in member axes, later the record of the loads file.
    std::vector<float>& vec = ms.MEMBER_LOAD_VECTOR;
    vec.assign(static_cast<std::size_t>(5 + 4 * I), 0.0f);
    load_vector_head(vec, nseg, sleng);

    // 7. The load calculation points.
    const bool growth = LOAD_COMPONENT_SWITCHES.MGRW_CONSIDERED != 0 && CARD_COUNTS.MGRW > 0 && D >= 0.0f;
    std::vector<float> g_value(static_cast<std::size_t>(I), 0.0f), levels(static_cast<std::size_t>(I), 0.0f);
    std::vector<Vec3> vel_se(static_cast<std::size_t>(I)), acc_se(static_cast<std::size_t>(I));
    CoefficientSums sums;
    const bool morison = (rc.LOADFS == WAVE_THEORY || rc.LOADFS == GRID_SEA) && !without_morison(iwbuoy) &&
                         ms.MUD_PLANE_MEMBER != 1;
    for (int k = 1; k <= I; ++k) {
        const auto ik = static_cast<std::size_t>(k - 1);
        const Vec3 P = load_point(m, nseg, k);

        // Marine growth by the load-component option.
        ms.THMG = ms.ROUGH = 0.0f;
        if (growth) {
            float w = 0.0f, densf = 0.0f;
            if (growth_ring(P[2], growth_offset(m, k, I), D, w, densf) < 0) return fail(-1);
            g_value[ik] = growth_by_option(iwbuoy, w, densf);
        }

        // Surface and kinematics at the point.
        if (surface_level(P, levels[ik]) < 0) return fail(-1);
        const float eta = levels[ik] - depth;
        ms.ICREST = eta >= 0.0f ? 1 : 0;
        for (int c = 1; c <= 3; ++c) mk.WVEL(c) = mk.WACC(c) = 0.0f;
        if (hs1 > 0.0f && point_kinematics(P) < 0) return fail(-1);
        const Vec3 vg = turn(ms.ROTINV, point_of(mk.WVEL)), ag = turn(ms.ROTINV, point_of(mk.WACC));

        // Current, coefficients and Morison intensity.
        const int ist =
            point_loads(m, k, eta, P, vg, ag, morison, sleng, write && opt5 != 0, sums, vec, vel_se[ik], acc_se[ik]);
        if (ist < 0) return fail(ist);
    }

    // 8. Means over the points.
    coefficient_means(sums, I);

    // 9, 11. Step totals (global axes), checked before anything is added or written.
    const StepTotals totals = integrate(vec, nseg, sleng, g_value, xp1, xp2, m.r1, hydro);
    if (!finite_step(vec, nseg, totals)) return fail(-4);
    // The kinematics record, when written, carries the points' levels and kinematics.
    if (write && opt5 != 0 && !finite_points(levels, vel_se, acc_se)) return fail(-4);
    for (const float g : g_value)
        if (!std::isfinite(g)) return fail(-4);

    // 10. Records of the step, all on the loads file of the wave-load unit.
    if (write) {
        int lc = 0, ist = 0;
        LOAD_CASE_NUMBER(lc, ist);
        if (ist < 0) return fail(-1);
        vec[0] = static_cast<float>(lc);
        vec[2] = 0.0f;
        // The kinematics record reads the header and positions only, so it may follow the
        // load record that turns the intensities into superelement axes in place.
        if (opt5 != 1) {
            for (int k = 1; k <= I; ++k) {
                const auto ik = static_cast<std::size_t>(k - 1);
                const Vec3 fm = transverse_intensity(vec, k);
                const Vec3 fg{fm[0] + buoy_line_global[0], fm[1] + buoy_line_global[1],
                              fm[2] + buoy_line_global[2] + g_value[ik]};
                const Vec3 fse = turn(ms.TRANS, fg);
                trace(9, "(A,I2,A,I3,A,I4,A,I3,A,I4,A,I3,A,3E12.4)", "    ITYPE=", ss.ITYPE, " ISEL=", ss.ISEL,
                      " IBELM=", ms.IBELM, " ISEA=", ss.ISEA, " ISTEP=", ss.ISTEP, " ISEG=", k, " FINT:",
                      std::span<const float>(fse));
                for (int c = 0; c < 3; ++c)
                    vec[static_cast<std::size_t>(I + 3 * k + 2 + c)] = fse[static_cast<std::size_t>(c)];
            }
            if (write_beam_record(LOADS_FILE_TABLE.UNIT(1), vec) < 0) return fail(-3);
        }
        if (opt5 != 0 && write_kinematics_record(vec, nseg, levels, vel_se, acc_se) < 0) return fail(-3);
    }

    add_totals(totals);
    trace(6, "(A)", " LEAVING SUBROUTINE MLOA84");
}

}  // namespace tuvel
