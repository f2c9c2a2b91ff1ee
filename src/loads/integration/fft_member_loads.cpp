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
#include "loads/drivers/member_load_totals.hpp"
#include "loads/drivers/member_state.hpp"
#include "loads/integration/local_data_listings.hpp"
#include "loads/integration/morison_point.hpp"
#include "loads/integration/mseg_settings.hpp"
#include "loads/integration/nodal_loads.hpp"
#include "loads/integration/orbital_amplitude_coefficients.hpp"
#include "loads/integration/station_kinematics.hpp"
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

namespace {

constexpr float PI = 3.1415927f;
constexpr int BEAM_ELEMENT_TYPE = 15;   // the element type that carries end-cap and buoyancy loads

using Vec3 = std::array<float, 3>;

int lu() { return LISTING_CONTROL.LU; }

// w = M v for a 3 x 3 matrix stored by columns.
Vec3 turn(const Table2<float, 3, 3>& M, const Vec3& v) {
    Vec3 w{};
    TRANSFORM_3D(v, std::span<const float, 9>(M.data(), 9), w);
    return w;
}

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 point_of(const Table1<float, 3>& t) { return {t(1), t(2), t(3)}; }

bool finite(const Vec3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

void trace(int level, std::string_view fmt, const auto&... a) {
    if (LISTING_CONTROL.PRINT_LEVEL < level) return;
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), fmt, a...);
}

// Work storage of the member loads, kept between calls so that a load step allocates nothing: the
// load-file record data and, per load calculation point, the marine-growth line loads, the water
// level and the kinematics in superelement axes.
struct PointWork {
    std::vector<float> loadFileData, g_net, g_weight, g_buoy, levels, record, kin;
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
    if (given_cd && given_cm) return true;
    const int type = ms.ROUGH < 1.0e-10f ? 1 : 2;
    float cd = 0.0f, cm = 0.0f, ad = 0.0f;
    int ist = 0;
    FCOF84(type, zseg, diad, cvel, acrest, cd, cm, ad, ist);
    if (ist < 0) return false;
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

void MLOA84_FFT(int& IERR) {
    IERR = 0;
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    const PhysicalConstantsBlock& pc = PHYSICAL_CONSTANTS;
    const RunControlBlock& rc = RUN_CONTROL;
    const LoadComponentSwitchesBlock& sw = LOAD_COMPONENT_SWITCHES;
    const FftStationKinematicsBlock& st = FFT_STATION_KINEMATICS;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const float rho = pc.RHOW4, g = pc.G4;
    const float depth = WATER_DEPTH_STATE.DEPTH;

    auto fail = [&](int flag) {
        IERR = flag;
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM MLOA84", "     ERROR FLAG = ", IERR);
    };
    auto leave = [&] { trace(6, "(A)", " LEAVING SUBROUTINE MLOA84"); };

    // 1. Clear the sums and the point kinematics.
    for (int k = 1; k <= 3; ++k) mk.WVEL(k) = mk.WACC(k) = mk.CVEL(k) = 0.0f;
    if (level >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE MLOA84");
    }
    const Vec3 xp1 = point_of(mk.XP1), xp2 = point_of(mk.XP2);
    const float Le = ms.EXPOSED_LENGTH;
    if (level >= 7) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu(), "(A,3F11.4,A,3F11.4)", "    XP1: ", std::span<const float>(xp1), " XP2: ",
                   std::span<const float>(xp2));
        fio::write(lu(), "(A,F10.4,A,F10.4,A,F10.4,A,F10.4,A,I3,A,I3)", "    XLENG=", Le, " DIA=", ms.DIA, " RO=", rho,
                   " G=", g, " IFLOO=", ms.IFLOO, " IWBUOY=", ss.IWBUOY);
    }

    // Member values by element index (the diameters are stored by the element index of the type).
    const int im = ms.IBELM;
    const std::vector<float>& diam = STRUCTURE_MEMBER_ARRAYS.DIAMETER;
    if (im < 1 || static_cast<std::size_t>(im) > diam.size()) {
        runtime::write_limit_error("STRUCTURE_MEMBER_ARRAYS", static_cast<int>(diam.size()), im);
        return fail(-1);
    }
    const float D = diam[static_cast<std::size_t>(im - 1)];
    const WorkArray<float>& cp = SLOA84_WORK_ARRAYS.CPERM;
    if (ms.IBELM < 1 || ms.IBELM > cp.rows) {
        runtime::write_limit_error("CPERM", static_cast<int>(cp.rows), ms.IBELM);
        return fail(-1);
    }
    const float cperm = cp(ms.IBELM);

    // 2. Arm of end 1 about the reference point, member axes.
    const Vec3 r1 = turn(ms.ROTM, Vec3{xp1[0] - MOMENT_REFERENCE.XM, xp1[1] - MOMENT_REFERENCE.YM,
                                       xp1[2] + GEOMETRY_CARDS.MUDP - MOMENT_REFERENCE.ZM});

    // 3. End-cap area.
    const MemberLoadTotalsBlock& tot = MEMBER_LOAD_TOTALS;
    int iext = 0;
    float A = 0.0f;
    if (rc.IMODE > 0) {
        // The element's number and type from the model, read once per member in the driver's steps.
        FftMemberConstantsBlock& kept = FFT_MEMBER_CONSTANTS;
        int type = 0;
        if (kept.keep && kept.element_read) {
            iext = kept.external_number;
            type = kept.element_type;
        } else {
            int nnod = 0;
            std::array<int, GEOELE_MAX_NODES> nodes{};
            GEOELE(ms.IBELM, iext, type, nnod, nodes);
            if (kept.keep) {
                kept.external_number = iext;
                kept.element_type = type;
                kept.element_read = true;
            }
        }
        if (type == BEAM_ELEMENT_TYPE) {
            if (ms.IFLOO != 1 && ss.IWBUOY != 1 && D >= 0.0f) A = tot.GROSS_AREA;
            else A = rc.OPTI(7) != 0 || ss.IWBUOY == 1 ? 0.0f : tot.STEEL_AREA;
        }
    } else {
        const WorkArray<int>& ex = SLOA84_WORK_ARRAYS.MEMBEX;
        if (ms.IBELM <= ex.rows) iext = ex(ms.IBELM);
        A = ms.IFLOO == 1 || ss.IWBUOY == 1 ? 0.0f : tot.GROSS_AREA;
    }
    if (sw.STEEL_BUOYANCY == 0) A = 0.0f;

    const bool write = rc.WRITE_LOADS > 0;
    const int opt5 = rc.OPTI(5);

    // 4. Hydrostatics.
    const Vec3 ez{ms.ROTM(1, 3), ms.ROTM(2, 3), ms.ROTM(3, 3)};   // global up in member axes
    Vec3 buoy_line{};   // buoyancy per unit length, member axes
    Vec3 buoy_f{};      // buoyancy totals over the wet part, member axes
    Vec3 buoy_m{};      // their moment about the reference point, member axes
    float wl1 = st.END1(1), wl2 = st.END2(1);   // water levels of the end pressures
    const bool hydrostatics = A > 1e-6f;
    if (hydrostatics) {
        const float s1 = st.END1(1), s2 = st.END2(1);
        if (rc.OPTI(6) == 0) {
            const float common = (s1 - xp1[2] >= 0.01f && s2 - xp2[2] >= 0.01f) ? std::max(s1, s2) : std::min(s1, s2);
            wl1 = wl2 = common;
        }
        const float p1 = std::max(wl1 - xp1[2], 0.0f) * rho * g;
        const float p2 = std::max(wl2 - xp2[2], 0.0f) * rho * g;
        const float q = A * rho * g * cperm;
        if (rc.OPTI(11) == 0) {
            buoy_line = {q * ez[0], 0.0f, q * ez[2]};
            buoy_f = {buoy_line[0] * Le, (p1 - p2) * A * cperm, buoy_line[2] * Le};
            if (write) {
                // End-cap forces as node loads of the member's end nodes.
                const WorkArray<int>& n1 = SLOA84_WORK_ARRAYS.INOD1;
                const WorkArray<int>& n2 = SLOA84_WORK_ARRAYS.INOD2;
                if (ms.IBELM > n1.rows || ms.IBELM > n2.rows) {
                    runtime::write_limit_error("INOD1", static_cast<int>(std::min(n1.rows, n2.rows)), ms.IBELM);
                    return fail(-1);
                }
                int ilc = 0, nlc = 0, ist = 0;
                LOAD_RECORD_INDEX(ilc, ist);
                if (ist == 0) NUMBER_OF_LOAD_CASES(nlc, ist);
                if (ist < 0) return fail(-1);
                const int ndof = rc.OPTI(8) == 0 ? 6 : 3;
                for (int e = 1; e <= 2; ++e) {
                    const float p = e == 1 ? p1 : -p2;
                    const Vec3 fse = turn(ms.TRANS, turn(ms.ROTINV, Vec3{0.0f, A * p * cperm, 0.0f}));
                    std::array<float, 6> values{fse[0], fse[1], fse[2], 0.0f, 0.0f, 0.0f};
                    if (ndof == 6) {
                        const Vec3& end = e == 1 ? xp1 : xp2;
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
                    if (ist < 0) return fail(-1);
                }
            }
        } else {
            buoy_line = {q * ez[0], q * ez[1], q * ez[2]};
            buoy_f = {buoy_line[0] * Le, buoy_line[1] * Le, buoy_line[2] * Le};
        }
        buoy_m = cross(r1, buoy_f);
        buoy_m[0] += 0.5f * Le * buoy_f[2];
        buoy_m[2] -= 0.5f * Le * buoy_f[0];
        if (level >= 9) {
            ADVANCE_LISTING_LINES(2);
            fio::write(lu(), "(A)", "    INTERNAL PARAMETERS MLOA84:");
            const std::array<float, 2> hs{p1, p2};
            fio::write(lu(), "(A,3F11.4,A,3F11.4,A,2F11.4)", "    BUOYI: ", std::span<const float>(buoy_line),
                       " BUOYF: ", std::span<const float>(buoy_f), " HSPRES: ", std::span<const float>(hs));
        }
    }
    const Vec3 buoy_line_global = turn(ms.ROTINV, buoy_line);

    // 5. Segments of the wet part.
    const float hssum = hs_sum();
    const bool constrained = CONSTRAINED_WAVE_SETTINGS.OPT > 0;
    const bool sea = hssum > 0.0f || constrained;
    float wlen = 1.0e8f;
    if (sea) {
        const int iw = ss.IW;
        if (iw < 1 || iw > DETERMINISTIC_WAVE_TABLE.WAVE.rows()) {
            runtime::write_limit_error("DETERMINISTIC_WAVE_TABLE", static_cast<int>(DETERMINISTIC_WAVE_TABLE.WAVE.rows()),
                                       iw);
            return fail(-1);
        }
        wlen = DETERMINISTIC_WAVE_TABLE.WAVE(iw, 13);
        // The random sea fills no wave length into the table: the segmentation then goes by the
        // segmentation table alone rather than fail on a zero length.
        if (!(wlen > 1e-6f)) wlen = -1.0f;
    }
    int nseg = 0;
    {
        const Vec3 mid{0.5f * (xp1[0] + xp2[0]), 0.5f * (xp1[1] + xp2[1]), 0.5f * (xp1[2] + xp2[2])};
        const auto& segm = SEGMENTATION_TABLE.SEGM;
        int ist = 0;
        MEMBER_DRIVER_CALLEES.GETSEG(CARD_COUNTS.SEGM, static_cast<int>(segm.rows()), ms.IMEMSG, lu(), mid, Le,
                                     MSEG_SETTINGS.SEG, std::span<const float>(segm.data(), segm.v.size()), wlen, nseg,
                                     ist);
        if (ist < 0 || nseg < 1) return fail(-1);
    }
    ss.NSEG = nseg;
    const int I = nseg + 1;
    const float sleng = Le / static_cast<float>(nseg);
    trace(9, "(A,I3,A,F10.4)", "    NSEG=", nseg, " SLENG=", sleng);

    // 6. The member load vector and the records of the load files.
    const int nfiles = std::clamp(LOADS_FILE_TABLE.SPLIT + 1, 1, 3);
    const float L = Le + ms.DIST1 + ms.DIST2;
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
    auto at = [](std::vector<float>& v, int pos) -> float& { return v[static_cast<std::size_t>(pos - 1)]; };
    at(vec, 2) = static_cast<float>(ms.IBELM);
    at(vec, 4) = static_cast<float>(I);
    at(vec, 5) = L;
    for (int k = 1; k <= I; ++k) at(vec, 5 + k) = static_cast<float>(k - 1) * sleng + ms.DIST1;

    // 7. The load calculation points.
    const bool growth = sw.MGRW_CONSIDERED != 0 && CARD_COUNTS.MGRW > 0 && D >= 0.0f;
    // NewWave coefficients by the A/D ratio, from the significant wave height of the first spectrum.
    const bool roughness = WATER_DEPTH_STATE.ROUGHNESS_OPTION > 0.0f && ss.IWTHE == 8;
    const bool ad_list = roughness && WATER_DEPTH_STATE.AD_LISTING_OPTION > 0.0f;
    const float acrest = IRREGULAR_SEA_DATA.SPECTRUM(1).HS;
    double ad_sum = 0.0;
    std::vector<float>& g_net = pw.g_net;
    std::vector<float>& g_weight = pw.g_weight;
    std::vector<float>& g_buoy = pw.g_buoy;
    std::vector<float>& levels = pw.levels;
    for (std::vector<float>* v : {&g_net, &g_weight, &g_buoy, &levels}) v->assign(static_cast<std::size_t>(I), 0.0f);
    std::vector<Vec3>& vel_se = pw.vel_se;
    std::vector<Vec3>& acc_se = pw.acc_se;
    vel_se.assign(static_cast<std::size_t>(I), Vec3{});
    acc_se.assign(static_cast<std::size_t>(I), Vec3{});
    double cd[3]{}, cm[3]{}, di_sum = 0.0, dd_sum = 0.0;
    const float dx = ms.COSB, dy = ms.SINB;
    for (int k = 1; k <= I; ++k) {
        ss.ISEG = k;
        const auto ik = static_cast<std::size_t>(k - 1);
        const float f = static_cast<float>(k - 1) / static_cast<float>(nseg);
        const Vec3 P{xp1[0] + f * (xp2[0] - xp1[0]), xp1[1] + f * (xp2[1] - xp1[1]), xp1[2] + f * (xp2[2] - xp1[2])};
        trace(9, "(A,I3,A,3F11.4)", "    ISEG=", k, " XYZS: ", std::span<const float>(P));

        // Marine growth.
        ms.THMG = ms.ROUGH = 0.0f;
        if (growth) {
            int inert = 0, ist = 0;
            float thick = 0.0f, rough = 0.0f, densf = 0.0f;
            // With the A/D coefficients the end points look just inside the member.
            const float zoff = !roughness ? 0.0f : k == 1 ? 1.0e-4f : k == I ? -1.0e-4f : 0.0f;
            const auto& table = HYDRODYNAMIC_CARDS.XMGRW;
            MEMBER_DRIVER_CALLEES.GETMGR(CARD_COUNTS.MGRW, static_cast<int>(table.rows()), ms.IMEMGR, lu(), P[2], zoff,
                                         std::span<const float>(table.data(), table.v.size()), inert, thick, rough,
                                         densf, ist);
            if (ist < 0) return fail(-1);
            ss.INERT = inert;
            ms.THMG = thick;
            ms.ROUGH = rough;
            const float w = rho * g * PI * (D + thick) * thick;
            if (sw.MGRW_WEIGHT_AND_BUOYANCY != 0) {
                g_net[ik] = -w * densf;
                g_weight[ik] = -w * (1.0f + densf);
                g_buoy[ik] = w;
            } else if (LOAD_LOGICALS.MGRW_WEIGHT_ONLY != 0) {
                g_net[ik] = g_weight[ik] = -w * (1.0f + densf);
            } else if (LOAD_LOGICALS.MGRW_BUOYANCY_ONLY != 0) {
                g_net[ik] = g_buoy[ik] = w;
            }
            trace(9, "(A,F10.4,A,F10.4)", "    HMGRW=", thick, " HROUGH=", rough);
        }

        // Kinematics at the point.
        Table1<float, 7> kin{};
        STATION_KINEMATICS_INTERPOLATION(nseg, k, P, xp1, xp2, st.END1, st.END2, st.MIDPOINT, kin);
        levels[ik] = kin(1);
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

        // Current.
        Vec3 cg{};
        LCP_COEFFICIENT_STATE.VI = LCP_COEFFICIENT_STATE.VN = 0.0f;
        if (ss.ICUR > 0) {
            int ist = 0;
            CURRENT_VELOCITY_AT_POINT(eta, P, ss.ICUR, ms.NOSTRETCH, cg, ist);
            if (ist < 0) {
                ADVANCE_LISTING_LINES(7);
                fio::write(lu(), "(/A,F16.8/)", " *** NO CURRENT AVAILABLE AT THIS ELEVATION, Z= ", P[2]);
                fio::write(lu(), "(A)", "     THE CURRENT PROFILE MUST BE DEFINED IN THE RANGE:");
                fio::write(lu(), "(A)", "     - FROM (OR BELOW) THE MUDPLANE LEVEL ");
                fio::write(lu(), "(A/)", ms.NOSTRETCH == 0 ? "     - TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION"
                                                          : "     - TO (OR ABOVE) MEAN WATER LEVEL");
                return fail(-2);
            }
            LCP_COEFFICIENT_STATE.VI = dx * cg[0] + dy * cg[1];
            LCP_COEFFICIENT_STATE.VN = std::abs(dx * cg[1] - dy * cg[0]);
        }
        const Vec3 cl = turn(ms.ROTM, cg);
        for (int c = 1; c <= 3; ++c) mk.CVEL(c) = cl[static_cast<std::size_t>(c - 1)];
        trace(9, "(A,3F11.4,A,3F11.4)", "    CVELG: ", std::span<const float>(cg), " CVEL: ", std::span<const float>(cl));
        vel_se[ik] = turn(ms.TRANS, Vec3{vg[0] + cg[0], vg[1] + cg[1], vg[2] + cg[2]});
        acc_se[ik] = turn(ms.TRANS, ag);

        // Coefficients.
        int iscd = 0, iscm = 0, ist = 0;
        float diai = 0.0f, diad = 0.0f;
        MEMBER_DRIVER_CALLEES.CHYD84(P, iscd, iscm, diai, diad, ist);
        if (ist < 0) return fail(-1);
        if (roughness && !roughness_coefficients(k, iext, P[2] - depth, diad, std::hypot(cg[0], cg[1]), acrest,
                                                 iscd != 0, iscm != 0, ad_list, ad_sum))
            return fail(-1);
        cd[0] += ms.CD1;
        cd[1] += ms.CD2;
        cd[2] += ms.CD3;
        cm[0] += ms.CM1;
        cm[1] += ms.CM2;
        cm[2] += ms.CM3;
        di_sum += diai;
        dd_sum += diad;
        trace(9, "(A,F10.4,A,F10.4)", "    DS_INERT=", diai, " DSDR=", diad);

        // Morison intensity.
        std::array<float, 3> fsin{}, fsdr{};
        if (ss.IWBUOY != 2 && LOAD_LOGICALS.WAVE_CURRENT_OFF == 0) {
            MORD84(diai, diad, fsin, fsdr);
            const int mode9 = rc.OPTI(9);
            if (mode9 == 1) LOCALDATA_ROW(41, 42, 43, 44, 45, iext, P, sleng, diai, diad, fsin, fsdr);
            else if (mode9 == 2) LOCALDATA_OPEN(41, 42, 43, 44, 45, iext, P, sleng, diai, diad, fsin, fsdr);
        }
        trace(9, "(A,I3,A,3F11.4,A,3F11.4)", "    ISEG=", k, " FSIN: ", std::span<const float>(fsin), " FSDR: ",
              std::span<const float>(fsdr));
        for (int c = 0; c < 3; ++c) at(vec, I + 3 * k + 3 + c) = fsin[static_cast<std::size_t>(c)] + fsdr[static_cast<std::size_t>(c)];
    }

    // 8. Means over the points.
    const float n = static_cast<float>(I);
    for (int c = 1; c <= 3; ++c) {
        mk.CD_MEAN(c) = static_cast<float>(cd[c - 1]) / n;
        mk.CM_MEAN(c) = static_cast<float>(cm[c - 1]) / n;
    }
    mk.DIAI_MEAN = static_cast<float>(di_sum) / n;
    mk.DIAD_MEAN = static_cast<float>(dd_sum) / n;
    LCP_COEFFICIENT_STATE.AD_MEAN = static_cast<float>(ad_sum) / n;
    for (int c = 1; c <= 5; ++c) mk.FLOW_NUMBER_SUMS(c) /= n;

    // 9. Trapezoidal integration along the wet part.
    Vec3 fm{};
    double mx = 0.0, mz = 0.0, G = 0.0, gmx = 0.0, gmy = 0.0;
    for (int k = 1; k <= nseg; ++k) {
        const float x = (static_cast<float>(k) - 0.5f) * sleng;
        Vec3 seg{};
        for (int c = 0; c < 3; ++c)
            seg[static_cast<std::size_t>(c)] = 0.5f * sleng * (at(vec, I + 3 * k + 3 + c) + at(vec, I + 3 * k + 6 + c));
        for (int c = 0; c < 3; ++c) fm[static_cast<std::size_t>(c)] += seg[static_cast<std::size_t>(c)];
        mx += static_cast<double>(x * seg[2]);
        mz -= static_cast<double>(x * seg[0]);
        const auto ik = static_cast<std::size_t>(k - 1);
        const float gseg = 0.5f * sleng * (g_net[ik] + g_net[ik + 1]);
        const float f = (static_cast<float>(k) - 0.5f) / static_cast<float>(nseg);
        const float xm = xp1[0] + f * (xp2[0] - xp1[0]), ym = xp1[1] + f * (xp2[1] - xp1[1]);
        G += gseg;
        gmx += static_cast<double>((ym - MOMENT_REFERENCE.YM) * gseg);
        gmy -= static_cast<double>((xm - MOMENT_REFERENCE.XM) * gseg);
    }

    // 11. Step totals (global axes), checked before anything is added or written.
    Vec3 mtot = cross(r1, fm);
    mtot[0] += static_cast<float>(mx) + buoy_m[0];
    mtot[1] += buoy_m[1];
    mtot[2] += static_cast<float>(mz) + buoy_m[2];
    const Vec3 ftot{fm[0] + buoy_f[0], fm[1] + buoy_f[1], fm[2] + buoy_f[2]};
    Vec3 vload = turn(ms.ROTINV, ftot), vmomt = turn(ms.ROTINV, mtot);
    vload[2] += static_cast<float>(G);
    vmomt[0] += static_cast<float>(gmx);
    vmomt[1] += static_cast<float>(gmy);
    trace(9, "(A,3F11.4,A,3F11.4)", "    FMTOT: ", std::span<const float>(ftot), " XMTOT: ", std::span<const float>(mtot));
    bool ok = finite(vload) && finite(vmomt);
    for (int p = I + 6; p <= 4 * I + 5 && ok; ++p) ok = std::isfinite(at(vec, p));
    if (!ok) return fail(-4);

    // 10. Records of the step.
    if (write) {
        int lc = 0, ist = 0;
        LOAD_CASE_NUMBER(lc, ist);
        if (ist < 0) return fail(-1);
        at(vec, 1) = static_cast<float>(lc);
        if (opt5 != 1) {
            // Header and positions, then one block of 3I components per load file.
            for (int p = 1; p <= 5 + I; ++p) loadFileData[static_cast<std::size_t>(p - 1)] = at(vec, p);
            for (int k = 1; k <= I; ++k) {
                const auto ik = static_cast<std::size_t>(k - 1);
                Vec3 fl{at(vec, I + 3 * k + 3), 0.0f, at(vec, I + 3 * k + 5)};
                const Vec3 morison = turn(ms.ROTINV, fl);
                const Vec3 buoy{buoy_line_global[0], buoy_line_global[1], buoy_line_global[2] + g_buoy[ik]};
                const Vec3 weight{0.0f, 0.0f, g_weight[ik]};
                std::array<Vec3, 3> block{};
                if (nfiles == 1) {
                    for (int c = 0; c < 3; ++c) {
                        const auto uc = static_cast<std::size_t>(c);
                        block[0][uc] = morison[uc] + buoy[uc] + weight[uc];
                    }
                } else if (nfiles == 2) {
                    block[0] = morison;
                    for (int c = 0; c < 3; ++c) {
                        const auto uc = static_cast<std::size_t>(c);
                        block[1][uc] = buoy[uc] + weight[uc];
                    }
                } else {
                    block = {morison, buoy, weight};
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
                int wst = 0;
                WRITE_BELOAD1(rc.OPTI(8), LOADS_FILE_TABLE.UNIT(fidx + 1), FILE_SETTINGS.FORMATTED_LOADS, record, wst, 0,
                              1);
                if (wst < 0) {
                    ADVANCE_LISTING_LINES(3);
                    fio::write(lu(), "(/A/A,I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE : ",
                               "     FORTRAN STATUS : IOSTAT =", wst);
                    return fail(-3);
                }
            }
        }
        if (opt5 != 0) {
            // The kinematics record: per point the water level, velocity and acceleration.
            std::vector<float>& kin = pw.kin;
            kin.assign(static_cast<std::size_t>(5 + 8 * I), 0.0f);
            std::copy_n(vec.begin(), 5 + I, kin.begin());
            for (int k = 1; k <= I; ++k) {
                const auto ik = static_cast<std::size_t>(k - 1);
                const std::size_t base = static_cast<std::size_t>(5 + I + 7 * (k - 1));
                // The common level of the end pressures where there is one, else the point's own.
                kin[base] = hydrostatics && rc.OPTI(6) == 0 ? wl1 : levels[ik];
                for (int c = 0; c < 3; ++c) {
                    kin[base + 1 + static_cast<std::size_t>(c)] = vel_se[ik][static_cast<std::size_t>(c)];
                    kin[base + 4 + static_cast<std::size_t>(c)] = acc_se[ik][static_cast<std::size_t>(c)];
                }
            }
            int nlines = 0, iostat = 0;
            WRITE_INTERFACE_RECORD(LOADS_FILE_TABLE.UNIT(1), FILE_SETTINGS.FORMATTED_LOADS, "BEWAKIN ", kin,
                                   8 * nseg + 13, TextList{}, nlines, iostat);
            if (iostat != 0) {
                ADVANCE_LISTING_LINES(3);
                fio::write(lu(), "(/A/A,I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE : ",
                           "     FORTRAN STATUS : IOSTAT =", iostat);
                return fail(-3);
            }
        }
    }

    for (int c = 1; c <= 3; ++c) {
        ms.VLOAD(c) += vload[static_cast<std::size_t>(c - 1)];
        ms.VMOMT(c) += vmomt[static_cast<std::size_t>(c - 1)];
    }
    trace(9, "(A,3F11.4,A,3F11.4)", "    VLOAD: ", std::span<const float>(vload), " VMOMT: ", std::span<const float>(vmomt));
    leave();
}

}  // namespace tuvel
