#include "loads/integration/fft_member_loads.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <span>
#include <vector>

#include "datacheck/data_check_summaries.hpp"
#include "frame/card_counts.hpp"
#include "frame/depth_table.hpp"
#include "frame/file_prefixes.hpp"
#include "frame/geometry_cards.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/irregular_sea_data.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_cards.hpp"
#include "frame/load_switches.hpp"
#include "frame/run_control.hpp"
#include "frame/unit_factors.hpp"
#include "loads/drivers/lcp_coefficient_state.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "loads/drivers/member_state.hpp"
#include "loads/integration/local_data_listings.hpp"
#include "loads/integration/morison_point.hpp"
#include "loads/integration/mseg_settings.hpp"
#include "loads/integration/nodal_loads.hpp"
#include "loads/integration/station_kinematics.hpp"
#include "loads/integration/time_step_member_loads.hpp"
#include "model/interface_records.hpp"
#include "model/model_access.hpp"
#include "output/beam_load_records.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "structure/load_pass_state.hpp"
#include "structure/sloa84_work_arrays.hpp"
#include "structure/structure_member_arrays.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "waves/coordinate_transforms.hpp"
#include "waves/current_wind.hpp"
#include "waves/sea_state_lists.hpp"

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

}  // namespace

void MLOA84_FFT(int& IERR) {
    IERR = 0;
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    const RunControlBlock& rc = RUN_CONTROL;
    const LoadComponentSwitchesBlock& sw = LOAD_COMPONENT_SWITCHES;
    const FftStationKinematicsBlock& st = FFT_STATION_KINEMATICS;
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

    // 4. Hydrostatics.
    Hydrostatics hydro;
    const bool hydrostatics = A > 1e-6f;
    if (hydrostatics) {
        const int ist = end_cap_loads(A, st.END1(1), st.END2(1), 0.01f, xp1, xp2, Le, m.r1, m.cperm, write, hydro);
        if (ist < 0) return fail(ist);
    }
    const Vec3 buoy_line_global = turn(ms.ROTINV, hydro.line);

    // 5. Segments of the wet part.
    const float hssum = hs_sum();
    const bool constrained = CONSTRAINED_WAVE_SETTINGS.OPT > 0;
    const bool sea = hssum > 0.0f || constrained;
    float wlen = 1.0e8f;
    if (sea && table_wave_length(wlen) < 0) return fail(-1);
    int nseg = 0;
    if (segment_count(xp1, xp2, Le, wlen, nseg) < 0) return fail(-1);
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
        loadFileData.assign(static_cast<std::size_t>(I * (3 * nfiles + 1) + 5), 0.0f);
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
    for (std::vector<float>* v : {&g_net, &g_weight, &g_buoy, &levels}) v->assign(static_cast<std::size_t>(I), 0.0f);
    std::vector<Vec3>& vel_se = pw.vel_se;
    std::vector<Vec3>& acc_se = pw.acc_se;
    vel_se.assign(static_cast<std::size_t>(I), Vec3{});
    acc_se.assign(static_cast<std::size_t>(I), Vec3{});
    CoefficientSums sums;
    const bool morison = ss.IWBUOY != 2 && LOAD_LOGICALS.WAVE_CURRENT_OFF == 0;
    for (int k = 1; k <= I; ++k) {
        const auto ik = static_cast<std::size_t>(k - 1);
        const Vec3 P = load_point(m, nseg, k);

        // Marine growth.
        ms.THMG = ms.ROUGH = 0.0f;
        if (growth) {
            float w = 0.0f, densf = 0.0f;
            if (growth_ring(P[2], growth_offset(m, k, I), D, w, densf) < 0) return fail(-1);
            if (sw.MGRW_WEIGHT_AND_BUOYANCY != 0) {
                g_net[ik] = -w * densf;
                g_weight[ik] = -w * (1.0f + densf);
                g_buoy[ik] = w;
            } else if (LOAD_LOGICALS.MGRW_WEIGHT_ONLY != 0) {
                g_net[ik] = g_weight[ik] = -w * (1.0f + densf);
            } else if (LOAD_LOGICALS.MGRW_BUOYANCY_ONLY != 0) {
                g_net[ik] = g_buoy[ik] = w;
            }
        }

        // Kinematics at the point.
        Table1<float, 7> kin{};
        STATION_KINEMATICS_INTERPOLATION(nseg, k, P, xp1, xp2, st.END1, st.END2, st.MIDPOINT, kin);
        // The kinematics record takes the common level of the end pressures where there is one,
        // else the point's own.
        levels[ik] = hydrostatics && rc.OPTI(6) == 0 ? hydro.wl1 : kin(1);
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
        const int ist = point_loads(m, k, eta, P, vg, ag, morison, sleng, sums, vec, vel_se[ik], acc_se[ik]);
        if (ist < 0) return fail(ist);
    }

    // 8. Means over the points.
    coefficient_means(sums, I);

    // 9, 11. Step totals (global axes), checked before anything is added or written.
    const StepTotals totals = integrate(vec, nseg, sleng, g_net, xp1, xp2, m.r1, hydro);
    if (!finite_step(vec, nseg, totals)) return fail(-4);
    // The kinematics record, when written, carries the points' levels and kinematics.
    if (write && opt5 != 0 && !finite_points(levels, vel_se, acc_se)) return fail(-4);

    // 10. Records of the step.
    if (write) {
        int lc = 0, ist = 0;
        LOAD_CASE_NUMBER(lc, ist);
        if (ist < 0) return fail(-1);
        vec[0] = static_cast<float>(lc);
        if (opt5 != 1) {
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
        if (opt5 != 0 && write_kinematics_record(vec, nseg, levels, vel_se, acc_se) < 0) return fail(-3);
    }

    add_totals(totals);
    trace(6, "(A)", " LEAVING SUBROUTINE MLOA84");
}

}  // namespace tuvel
