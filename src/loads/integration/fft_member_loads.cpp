#include "loads/integration/fft_member_loads.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <span>
#include <vector>

#include "state/run/loads_file_table.hpp"
#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/deck/geometry_cards.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/local_data_listings.hpp"
#include "loads/integration/morison_point.hpp"
#include "state/deck/mseg_settings.hpp"
#include "loads/integration/nodal_loads.hpp"
#include "loads/integration/station_kinematics.hpp"
#include "loads/integration/time_step_member_loads.hpp"
#include "model/interface_records.hpp"
#include "model/model_access.hpp"
#include "output/beam_load_records.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/member/structure_member_arrays.hpp"
#include "state/sea/constrained_wave_settings.hpp"
#include "waves/coordinate_transforms.hpp"
#include "waves/current_wind.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

using namespace step_loads;

namespace {

// Work storage of the member loads, kept between calls so that a load step allocates nothing: the
// load-file record data and, per load calculation point, the marine-growth line loads, the water
// level and the kinematics in superelement axes.
struct PointWork {
    std::vector<float> loadFileData, g_net, g_weight, g_buoy, levels, record;
    std::vector<Vec3> vel_se, acc_se;
};

PointWork& point_work() {
    static PointWork w;
    return w;
}

// Sum of the significant wave heights of the spectra of the sea.
float hs_sum() {
    const IrregularSeaDataBlock& s = IRREGULAR_SEA_DATA;
    float sum = 0.0f;
    const int n = std::min<int>(s.NSPEC, static_cast<int>(s.SPECTRUM.size()));
    for (int l = 1; l <= n; ++l) sum += s.SPECTRUM(l).HS;
    return sum;
}

// Which point values the member's steps may reuse; decided on its first step, from the routines in
// place (only the program's own, whose inputs are known) and the data of the member and the sea.
void decide_reuse(FftMemberConstantsBlock& kept) {
    if (kept.reuse_decided) return;
    kept.reuse_decided = true;
    const MemberDriverCallees& callees = MEMBER_DRIVER_CALLEES;
    kept.reuse_coefficients = callees.CHYD84 == &CHYD84 && CHYD84_BY_POINT_ONLY();
    kept.reuse_growth = callees.GETMGR == &GETMGR;
    // A current that stretches with the surface, or that flows round a tank, changes with the step.
    const TankParametersBlock& tank = TANK_PARAMETERS;
    kept.reuse_current = SEA_STEP_STATE.ICUR <= 0 ||
                         (MEMBER_STATE.NOSTRETCH != 0 && (tank.ACTIVE != 1 || tank.CUROPT == 2));
}

// The segments of the wet part; while the member's constants are kept, the count found before for
// the same ends, length and wave length.
int member_segments(const Vec3& xp1, const Vec3& xp2, float Le, float wlen, int& nseg) {
    FftMemberConstantsBlock& kept = FFT_MEMBER_CONSTANTS;
    if (!kept.keep || MEMBER_DRIVER_CALLEES.GETSEG != &GETSEG) return segment_count(xp1, xp2, Le, wlen, nseg);
    const std::array<float, 8> key{xp1[0], xp1[1], xp1[2], xp2[0], xp2[1], xp2[2], Le, wlen};
    if (kept.segments_held && std::memcmp(key.data(), kept.segments_key.data(), sizeof key) == 0) {
        nseg = kept.nseg;
        SEA_STEP_STATE.NSEG = nseg;
        return 0;
    }
    if (segment_count(xp1, xp2, Le, wlen, nseg) < 0) return -1;
    kept.segments_held = true;
    kept.segments_key = key;
    kept.nseg = nseg;
    return 0;
}

}  // namespace

void MLOA84_FFT(int& IERR) {
    IERR = 0;
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    const RunControlBlock& rc = RUN_CONTROL;
    const LoadComponentSwitchesBlock& sw = LOAD_COMPONENT_SWITCHES;
    const FftStationKinematicsBlock& st = FFT_STATION_KINEMATICS;
    FftMemberConstantsBlock& kept = FFT_MEMBER_CONSTANTS;
    const float depth = WATER_DEPTH_STATE.DEPTH;

    auto fail = [&](int flag) { error_exit(IERR, flag); };

    // 1, 2. The wet part, the member's section and the arm of end 1.
    MemberStart m;
    if (member_start(m) < 0) return fail(-1);
    const Vec3& xp1 = m.xp1;
    const Vec3& xp2 = m.xp2;
    const float Le = m.Le, D = m.D;

    // 3. End-cap area; none when steel buoyancy is switched off.
    float A = end_cap_area(m, ss.IWBUOY == 1, false);
    if (sw.STEEL_BUOYANCY == 0) A = 0.0f;

    const bool write = rc.WRITE_LOADS > 0;
    const int opt5 = rc.OPTI(5);
    // What the loads file receives: the load records, the kinematics record.
    const bool load_records = write && opt5 != 1;
    const bool kinematics_record = write && opt5 != 0;

    // 4. Hydrostatics.
    Hydrostatics hydro;
    const bool hydrostatics = A > 1e-6f;
    if (hydrostatics) {
        const int ist = end_cap_loads(A, st.END1(1), st.END2(1), 0.01f, xp1, xp2, Le, m.r1, m.cperm, write, hydro);
        if (ist < 0) return fail(ist);
    }

    // 5. Segments of the wet part.
    const float hssum = hs_sum();
    const bool constrained = CONSTRAINED_WAVE_SETTINGS.OPT > 0;
    const bool sea = hssum > 0.0f || constrained;
    float wlen = 1.0e8f;
    if (sea && table_wave_length(wlen) < 0) return fail(-1);
    int nseg = 0;
    if (member_segments(xp1, xp2, Le, wlen, nseg) < 0) return fail(-1);
    const int I = nseg + 1;
    const float sleng = Le / static_cast<float>(nseg);
    trace(9, "(A,I3,A,F10.4)", "    NSEG=", nseg, " SLENG=", sleng);

    // 6. The member load vector and the records of the load files.
    const int nfiles = std::clamp(LOADS_FILE_TABLE.SPLIT + 1, 1, 3);
    std::vector<float>& vec = ms.MEMBER_LOAD_VECTOR;
    PointWork& pw = point_work();
    std::vector<float>& loadFileData = pw.loadFileData;
    try {
        vec.assign(static_cast<std::size_t>(5 + 4 * I), 0.0f);
        if (load_records) loadFileData.assign(static_cast<std::size_t>(I * (3 * nfiles + 1) + 5), 0.0f);
        // Room for the points' kept values (a member has at most 21 points, so this allocates on
        // the first steps only).
        if (kept.keep && kept.points.size() < static_cast<std::size_t>(I)) kept.points.resize(static_cast<std::size_t>(I));
    } catch (const std::bad_alloc&) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,A)", "    *** ERROR *** loadFileData[]", " ALLOCATION ERROR");
        return fail(-1);
    }
    load_vector_head(vec, nseg, sleng);

    // 7. The load calculation points.
    const bool growth = sw.MGRW_CONSIDERED != 0 && CARD_COUNTS.MGRW > 0 && D >= 0.0f;
    std::vector<float>& g_net = pw.g_net;
    std::vector<float>& g_weight = pw.g_weight;
    std::vector<float>& g_buoy = pw.g_buoy;
    std::vector<float>& levels = pw.levels;
    std::vector<Vec3>& vel_se = pw.vel_se;
    std::vector<Vec3>& acc_se = pw.acc_se;
    const auto points = static_cast<std::size_t>(I);
    g_net.assign(points, 0.0f);
    if (load_records) {
        g_weight.assign(points, 0.0f);
        g_buoy.assign(points, 0.0f);
    }
    if (kinematics_record) {
        levels.assign(points, 0.0f);
        vel_se.assign(points, Vec3{});
        acc_se.assign(points, Vec3{});
    }
    Vec3 unused_vel{}, unused_acc{};
    if (kept.keep) decide_reuse(kept);
    // The coefficient routine marks missing coefficients at the last point of the last step: that
    // step calls it afresh.
    const bool reuse_coefficients = kept.keep && kept.reuse_coefficients && ss.ISTEP != ss.NSTEP;
    CoefficientSums sums;
    const bool morison = ss.IWBUOY != 2 && LOAD_LOGICALS.WAVE_CURRENT_OFF == 0;
    for (int k = 1; k <= I; ++k) {
        const auto ik = static_cast<std::size_t>(k - 1);
        const Vec3 P = load_point(m, nseg, k);
        PointReuse reuse;
        if (kept.keep)
            reuse = {&kept.points[ik], kept.reuse_growth, kept.reuse_current, reuse_coefficients};

        // Marine growth.
        ms.THMG = ms.ROUGH = 0.0f;
        if (growth) {
            float w = 0.0f, densf = 0.0f;
            if (growth_ring(P[2], growth_offset(m, k, I), D, w, densf, reuse) < 0) return fail(-1);
            if (sw.MGRW_WEIGHT_AND_BUOYANCY != 0) {
                g_net[ik] = -w * densf;
                if (load_records) {
                    g_weight[ik] = -w * (1.0f + densf);
                    g_buoy[ik] = w;
                }
            } else if (LOAD_LOGICALS.MGRW_WEIGHT_ONLY != 0) {
                g_net[ik] = -w * (1.0f + densf);
                if (load_records) g_weight[ik] = g_net[ik];
            } else if (LOAD_LOGICALS.MGRW_BUOYANCY_ONLY != 0) {
                g_net[ik] = w;
                if (load_records) g_buoy[ik] = w;
            }
        }

        // Kinematics at the point.
        Table1<float, 7> kin{};
        STATION_KINEMATICS_INTERPOLATION(nseg, k, P, xp1, xp2, st.END1, st.END2, st.MIDPOINT, kin);
        // The kinematics record takes the common level of the end pressures where there is one,
        // else the point's own.
        if (kinematics_record) levels[ik] = hydrostatics && rc.OPTI(6) == 0 ? hydro.wl1 : kin(1);
        const float eta = kin(1) - depth;
        ms.ICREST = eta >= 0.0f ? 1 : 0;
        Vec3 vg{}, ag{};
        if (sea) {
            vg = {kin(2), kin(3), kin(4)};
            ag = {kin(5), kin(6), kin(7)};
        }
        const Vec3 vl = turn(ms.ROTM, vg), al = turn(ms.ROTM, ag);
        for (int c = 1; c <= 3; ++c) {
            mk.WVEL(c) = vl[static_cast<std::size_t>(c - 1)];
            mk.WACC(c) = al[static_cast<std::size_t>(c - 1)];
        }

        // Current, coefficients and Morison intensity.
        const int ist = point_loads(m, k, eta, P, vg, ag, morison, sleng, kinematics_record, sums, vec,
                                    kinematics_record ? vel_se[ik] : unused_vel,
                                    kinematics_record ? acc_se[ik] : unused_acc, reuse);
        if (ist < 0) return fail(ist);
    }

    // 8. Means over the points.
    coefficient_means(sums, I);

    // 9, 11. Step totals (global axes), checked before anything is added or written.
    const StepTotals totals = integrate(vec, nseg, sleng, g_net, xp1, xp2, m.r1, hydro);
    if (!finite_step(vec, nseg, totals)) return fail(-4);
    // The kinematics record, when written, carries the points' levels and kinematics.
    if (kinematics_record && !finite_points(levels, vel_se, acc_se)) return fail(-4);

    // 10. Records of the step.
    if (write) {
        int lc = 0, ist = 0;
        LOAD_CASE_NUMBER(lc, ist);
        if (ist < 0) return fail(-1);
        vec[0] = static_cast<float>(lc);
        if (load_records) {
            const Vec3 buoy_line_global = turn(ms.ROTINV, hydro.line);
            // Header and positions, then one block of 3I components per load file.
            std::copy_n(vec.begin(), 5 + I, loadFileData.begin());
            for (int k = 1; k <= I; ++k) {
                const auto ik = static_cast<std::size_t>(k - 1);
                const Vec3 morison_k = transverse_intensity(vec, k);
                const Vec3 buoy{buoy_line_global[0], buoy_line_global[1], buoy_line_global[2] + g_buoy[ik]};
                const Vec3 weight{0.0f, 0.0f, g_weight[ik]};
                std::array<Vec3, 3> block{};
                if (nfiles == 1) {
                    for (int c = 0; c < 3; ++c) {
                        const auto uc = static_cast<std::size_t>(c);
                        block[0][uc] = morison_k[uc] + buoy[uc] + weight[uc];
                    }
                } else if (nfiles == 2) {
                    block[0] = morison_k;
                    for (int c = 0; c < 3; ++c) {
                        const auto uc = static_cast<std::size_t>(c);
                        block[1][uc] = buoy[uc] + weight[uc];
                    }
                } else {
                    block = {morison_k, buoy, weight};
                }
                for (int fidx = 0; fidx < nfiles; ++fidx) {
                    const Vec3 fse = turn(ms.TRANS, block[static_cast<std::size_t>(fidx)]);
                    trace(9, "(A,I2,A,I3,A,I4,A,I3,A,I4,A,I3,A,3E12.4)", "    ITYPE=", ss.ITYPE, " ISEL=", ss.ISEL,
                          " IBELM=", ms.IBELM, " ISEA=", ss.ISEA, " ISTEP=", ss.ISTEP, " ISEG=", k, " FINT:",
                          std::span<const float>(fse));
                    const std::size_t base = static_cast<std::size_t>(5 + I + fidx * 3 * I + 3 * (k - 1));
                    for (int c = 0; c < 3; ++c) loadFileData[base + static_cast<std::size_t>(c)] = fse[static_cast<std::size_t>(c)];
                }
            }
            std::vector<float>& record = pw.record;
            record.assign(static_cast<std::size_t>(5 + 4 * I), 0.0f);
            for (int fidx = 0; fidx < nfiles; ++fidx) {
                std::copy_n(loadFileData.begin(), 5 + I, record.begin());
                std::copy_n(loadFileData.begin() + 5 + I + fidx * 3 * I, 3 * I, record.begin() + 5 + I);
                if (write_beam_record(LOADS_FILE_TABLE.UNIT(fidx + 1), record) < 0) return fail(-3);
            }
        }
        if (kinematics_record && write_kinematics_record(vec, nseg, levels, vel_se, acc_se) < 0) return fail(-3);
    }

    add_totals(totals);
    trace(6, "(A)", " LEAVING SUBROUTINE MLOA84");
}

}  // namespace tuvel
