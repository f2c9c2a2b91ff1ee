#include "loads/integration/frequency_member_loads.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <new>
#include <vector>

#include "state/run/loads_file_table.hpp"
#include "state/deck/card_counts.hpp"
#include "state/deck/current_profile_table.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/deck/geometry_cards.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/run/simulation_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "loads/drivers/frequency_step_state.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/drag_linearisation.hpp"
#include "loads/integration/error_return.hpp"
#include "state/deck/mseg_settings.hpp"
#include "loads/integration/transfer_factors.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "waves/coordinate_transforms.hpp"

namespace tuvel {

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr float TEN_PI = 31.415928f;        // k d beyond which the diffraction depth is 10 pi / k
constexpr float DEGREES = 57.295776f;       // degrees per radian
constexpr int BEAM_ELEMENT_TYPE = 15;       // the element type that carries buoyancy
constexpr int SEGMENTATION_POINTS = 21;     // the most points the segmentation gives

using Vec3 = std::array<float, 3>;
using CVec3 = std::array<std::complex<float>, 3>;

int lu() { return LISTING_CONTROL.LU; }

// w = M v for a 3 x 3 matrix stored by columns.
Vec3 turn(const Table2<float, 3, 3>& M, const Vec3& v) {
    Vec3 w{};
    TRANSFORM_3D(v, std::span<const float, 9>(M.data(), 9), w);
    return w;
}

CVec3 turn(const Table2<float, 3, 3>& M, const CVec3& v) {
    const Vec3 re = turn(M, Vec3{v[0].real(), v[1].real(), v[2].real()});
    const Vec3 im = turn(M, Vec3{v[0].imag(), v[1].imag(), v[2].imag()});
    return {std::complex<float>(re[0], im[0]), std::complex<float>(re[1], im[1]), std::complex<float>(re[2], im[2])};
}

bool finite(const Vec3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }
bool finite(const CVec3& v) {
    for (const auto& c : v)
        if (!std::isfinite(c.real()) || !std::isfinite(c.imag())) return false;
    return true;
}

void store(Table1<float, 3>& t, const Vec3& v) {
    for (int c = 1; c <= 3; ++c) t(c) = v[static_cast<std::size_t>(c - 1)];
}
void store(Table1<std::complex<float>, 3>& t, const CVec3& v) {
    for (int c = 1; c <= 3; ++c) t(c) = v[static_cast<std::size_t>(c - 1)];
}

// The six real numbers of a complex vector, real and imaginary part of each component in turn.
std::array<float, 6> parts(const CVec3& v) {
    return {v[0].real(), v[0].imag(), v[1].real(), v[1].imag(), v[2].real(), v[2].imag()};
}

void trace(int level, std::string_view fmt, const auto&... a) {
    if (LISTING_CONTROL.PRINT_LEVEL < level) return;
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), fmt, a...);
}

void trace_pair(const char* a, const Vec3& x, const char* b, const Vec3& y) {
    trace(9, "(A,3G11.4,A,3G11.4)", a, std::span<const float>(x), b, std::span<const float>(y));
}

void trace_complex(const char* a, const CVec3& x, const CVec3& y) {
    if (LISTING_CONTROL.PRINT_LEVEL < 9) return;
    ADVANCE_LISTING_LINES(2);
    const auto px = parts(x), py = parts(y);
    fio::write(lu(), "(A,A,6G11.4/A,6G11.4)", "    MLOF84: ", a, std::span<const float>(px),
               "            CXMWAV: ", std::span<const float>(py));
}

// Current of profile ICTAB at level z (global axes), interpolated linearly between the levels
// around z; the lowest and the highest level admit a point up to 1e-5 d beyond them. status -1
// when the table index or its level count is out of bounds (limit line), -2 when the profile does
// not reach z.
Vec3 current_at(int ictab, float z, float d, int& status) {
    const CurrentProfileTableBlock& t = CURRENT_PROFILE_TABLE;
    const int ntables = std::min(t.NTABLES, MAX_CURRENT_TABLES);
    if (ictab > ntables) {
        runtime::write_limit_error("CURRENT_PROFILE_TABLE", ntables, ictab);
        status = -1;
        return {};
    }
    const int n = t.NLEVELS(ictab);
    if (n > MAX_CURRENT_LEVELS) {
        runtime::write_limit_error("CURRENT_PROFILE_TABLE levels", MAX_CURRENT_LEVELS, n);
        status = -1;
        return {};
    }
    const float tol = 1.0e-5f * d;
    int j = 0;
    for (int i = 1; i <= n - 1 && j == 0; ++i) {
        const float below = i == 1 ? z + tol : z;
        const float above = i == n - 1 ? z - tol : z;
        if (t.Z(i, ictab) <= below && t.Z(i + 1, ictab) >= above) j = i;
    }
    if (j == 0) {
        status = -2;
        return {};
    }
    const float r = (z - t.Z(j, ictab)) / (t.Z(j + 1, ictab) - t.Z(j, ictab));
    const auto at = [&](const auto& column) { return column(j, ictab) + r * (column(j + 1, ictab) - column(j, ictab)); };
    if (t.OPTION(ictab) > 0.0f) {
        const float s = at(t.SPEED);
        return {s * MEMBER_STATE.COSB, s * MEMBER_STATE.SINB, 0.0f};
    }
    return {at(t.VX), at(t.VY), at(t.VZ)};
}

// The member whose steps MLOF84 saw last: its pass, water depth, superelement type, occurrence,
// element and the step. A call for another member, or for a step not after the last one, starts
// a new sweep of the member's steps: its first wet step.
struct SweepMark {
    int pass = -1, depth = -1, type = -1, occurrence = -1, element = -1, step = 0;
    bool operator==(const SweepMark&) const = default;
};

bool first_wet_step() {
    static SweepMark last;
    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    SweepMark now{RUN_CONTROL.PASS_COUNTER, IDPTH, ss.ITYPE, ss.ISEL, MEMBER_STATE.IBELM, last.step};
    const bool first = !(now == last) || ss.ISTAT <= last.step;
    now.step = ss.ISTAT;
    last = now;
    return first;
}

// The inclination check of a MacCamy-Fuchs member: the member line and a warning when it leans
// more than about 5 degrees off the vertical; false (after the error lines) beyond 30 degrees.
bool inclination_allows_maccamy_fuchs() {
    const MemberStateBlock& ms = MEMBER_STATE;
    const float c = std::fabs(std::cos(ms.THETA));
    if (c <= 0.09f) return true;
    const WorkArray<int>& ex = SLOA84_WORK_ARRAYS.MEMBEX;
    const int membex = ms.IBELM >= 1 && ms.IBELM <= ex.rows ? ex(ms.IBELM) : ms.IBELM;
    const float angle = 90.0f - std::fabs(ms.THETA) * DEGREES;
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(/A,I5,A,I5,A,I5,A,F10.3)", "      STYPE=", SEA_STEP_STATE.ISETYP, " INDEX=", SEA_STEP_STATE.ISEL,
               " MEMBER=", membex, "  INCLINATION ANGLE =", angle);
    ADVANCE_LISTING_LINES(3);
    if (c > 0.5f) {
        fio::write(lu(), "(/A,A/A,A)", " *** ERROR: MAC-CAMY FUCHS FORMULA NOT VALID FOR", " NON-VERTICAL MEMBERS -",
                   "     INCLINATION IS GREATER THAN 30 DEGREES -", "   TUVEL RUN IS STOPPED");
        return false;
    }
    fio::write(lu(), "(/A,A)", " *** WARNING : MAC-CAMY FUCHS FORMULA NOT VALID FOR", " NON-VERTICAL MEMBERS");
    if (c < 0.26f)
        fio::write(lu(), "(A,A)", "     INCLINATION IS GREATER THAN  5 DEGREES -", "   RESULTS MUST BE INTERPRETED WITH CARE");
    else
        fio::write(lu(), "(A,A)", "     INCLINATION IS GREATER THAN  15 DEGREES -", "   RESULTS MAY BE SEVERELY WRONG");
    return true;
}

}  // namespace

void MLOF84(int& status) {
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    FrequencyStepStateBlock& fs = FREQUENCY_STEP_STATE;
    const RunControlBlock& rc = RUN_CONTROL;
    const FrequencyMemberLoadCallees& callee = FREQUENCY_MEMBER_LOAD_CALLEES;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const float rho = PHYSICAL_CONSTANTS.RHOW4, g = PHYSICAL_CONSTANTS.G4;
    const float d = WATER_DEPTH_STATE.DEPTH;
    const float A = fs.STEP_WAVE_AMPLITUDE, k = fs.STEP_WAVE_NUMBER;
    const int opt4 = rc.OPTI(4);
    const bool first_wet = first_wet_step();

    const auto leave = [&] {
        if (level >= 6) {
            ADVANCE_LISTING_LINES(2);
            fio::write(lu(), "(/A)", " LEAVING SUBROUTINE MLOF84");
        }
    };
    const auto fail = [&](int flag) {
        status = flag;
        WRITE_ERROR_RETURN("MLOF84", flag);
        leave();
    };

    const Vec3 xp1{mk.XP1(1), mk.XP1(2), mk.XP1(3)}, xp2{mk.XP2(1), mk.XP2(2), mk.XP2(3)};
    const float Le = ms.EXPOSED_LENGTH;
    if (level >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE MLOF84");
    }
    if (level >= 7) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu(), "(A,3G11.4,A,3G11.4/A,G10.4,A,G10.4,A,G10.4,A,G10.4)", "    XP1: ", std::span<const float>(xp1),
                   " XP2: ", std::span<const float>(xp2), "    XLENG=", Le, " DIA=", ms.DIA, " RO=", rho, " G=", g);
    }

    // 1. Clear the member results.
    fs.CWLOAD = fs.CWMOMT = Table1<std::complex<float>, 3>{};
    fs.VBLOAD = fs.VBMOMT = fs.VCLOAD = fs.VCMOMT = fs.VGLOAD = fs.VGMOMT = Table1<float, 3>{};
    mk.CVEL = Table1<float, 3>{};
    mk.FLOW_NUMBER_SUMS = Table1<float, 5>{};

    const int ib = ms.IBELM;
    const WorkArray<float>& cp = SLOA84_WORK_ARRAYS.CPERM;
    if (ib < 1 || ib > cp.rows) {
        runtime::write_limit_error("CPERM", static_cast<int>(cp.rows), ib);
        return fail(-1);
    }
    const float cperm = cp(ib);
    const int ictab = ss.ICUR;
    const int iomg = fs.IOMG_FREQ;
    if (iomg < 1 || 3 + iomg > FRQ_ROOM) {
        runtime::write_limit_error("WAVFRQ", FRQ_ROOM, 3 + iomg);
        return fail(-1);
    }
    const float omega = WAVFRQ(3 + iomg);

    // 2. Arm of end 1 of the wet part about the reference point, member axes.
    const Vec3 r0 = turn(ms.ROTM, Vec3{xp1[0] - MOMENT_REFERENCE.XM, xp1[1] - MOMENT_REFERENCE.YM,
                                       xp1[2] + GEOMETRY_CARDS.MUDP - MOMENT_REFERENCE.ZM});

    // 3. Hydrostatic pressure at the two ends; 4. the length below still water.
    const float P1 = d - xp1[2], P2 = d - xp2[2];
    ms.HSPRES(1) = P1 > 0.0f ? rho * g * P1 : 0.0f;
    ms.HSPRES(2) = P2 > 0.0f ? rho * g * P2 : 0.0f;
    float E = 0.0f;
    if (P1 <= 0.0f && P2 <= 0.0f) {
        E = 0.0f;
    } else if (P1 >= 0.0f && P2 >= 0.0f) {
        E = Le;
    } else {
        const float P = std::max(P1, P2);
        const float h = std::fabs(std::cos(ms.THETA)) < 1e-6f ? 0.0f : P / std::tan(ms.THETA);
        E = std::sqrt(P * P + h * h);
    }

    // 5. Buoyancy of the part below still water, acting at the middle of the wet part.
    int type = BEAM_ELEMENT_TYPE;
    if (rc.IMODE > 0) {
        int iext = 0, nnod = 0;
        std::array<int, GEOELE_MAX_NODES> nodes{};
        callee.GEOELE(ib, iext, type, nnod, nodes);
    }
    const MemberLoadTotalsBlock& tot = MEMBER_LOAD_TOTALS;
    float Ab = 0.0f;
    if (type == BEAM_ELEMENT_TYPE) {
        if (ms.IFLOO != 1 && ms.DIA >= 0.0f) Ab = tot.AREA_NON_FLOODED;
        else Ab = rc.OPTI(7) != 0 ? 0.0f : tot.AREA_FLOODED;
    }
    const float qb = rho * g * Ab * cperm;
    const Vec3 buoyi{qb * ms.ROTM(1, 3), 0.0f, qb * ms.ROTM(3, 3)};
    const Vec3 buoyf{E * qb * ms.ROTM(1, 3), E * qb * ms.ROTM(2, 3), E * qb * ms.ROTM(3, 3)};
    const float ymid = r0[1] + 0.5f * Le;
    const Vec3 xmtb{ymid * buoyf[2] - r0[2] * buoyf[1], r0[2] * buoyf[0] - r0[0] * buoyf[2],
                    r0[0] * buoyf[1] - ymid * buoyf[0]};
    if (level >= 9) {
        ADVANCE_LISTING_LINES(1);
        const std::array<float, 2> hs{ms.HSPRES(1), ms.HSPRES(2)};
        fio::write(lu(), "(A,3G11.4,A,3G11.4,A,2G11.4)", "    MLOF84: BUOYI: ", std::span<const float>(buoyi),
                   " BUOYF: ", std::span<const float>(buoyf), " HSPRES: ", std::span<const float>(hs));
    }

    // 6. Segments of the wet part.
    int nseg = 0;
    {
        const Vec3 mid{0.5f * (xp1[0] + xp2[0]), 0.5f * (xp1[1] + xp2[1]), 0.5f * (xp1[2] + xp2[2])};
        const auto& segm = SEGMENTATION_TABLE.SEGM;
        int ist = 0;
        MEMBER_DRIVER_CALLEES.GETSEG(CARD_COUNTS.SEGM, static_cast<int>(segm.rows()), ms.IMEMSG, lu(), mid, Le,
                                     MSEG_SETTINGS.SEG, std::span<const float>(segm.data(), segm.v.size()),
                                     TWO_PI / k, nseg, ist);
        if (ist < 0 || nseg < 1) return fail(-1);
    }
    ss.NSEG = nseg;
    const int I = nseg + 1;
    const float s = Le / static_cast<float>(nseg);
    trace(9, "(A,I3,A,G10.4)", "    MLOF84: NSEG=", nseg, " SLENG=", s);

    // The load vector: head, point positions, real then imaginary intensities (member axes until
    // the record is made).
    std::vector<float>& vec = ms.MEMBER_LOAD_VECTOR;
    // Growth weight and current force per point, kept between calls so that a step allocates
    // nothing once the first member has been loaded.
    static std::vector<float> w;
    static std::vector<Vec3> C;
    try {
        vec.assign(static_cast<std::size_t>(5 + 7 * I), 0.0f);
        w.assign(static_cast<std::size_t>(I), 0.0f);
        C.assign(static_cast<std::size_t>(I), Vec3{});
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR("LOAD VECTOR", "MLOF84");
        return fail(-1);
    }
    auto at = [&vec](int pos) -> float& { return vec[static_cast<std::size_t>(pos - 1)]; };
    auto re = [&](int point, int c) -> float& { return at(I + 3 * point + 3 + c); };       // c = 0..2
    auto im = [&](int point, int c) -> float& { return at(4 * I + 3 * point + 3 + c); };

    // 7. The load calculation points.
    const bool growth = CARD_COUNTS.MGRW > 0;
    double cd[3]{}, cm[3]{}, di_sum = 0.0, dd_sum = 0.0;
    for (int i = 1; i <= I; ++i) {
        ss.ISEG = i;
        const float f = static_cast<float>(i - 1) / static_cast<float>(nseg);
        const Vec3 P{xp1[0] + f * (xp2[0] - xp1[0]), xp1[1] + f * (xp2[1] - xp1[1]), xp1[2] + f * (xp2[2] - xp1[2])};
        trace(9, "(A,I3,A,3G11.4)", "    MLOF84: ISEG=", i, " XYZS: ", std::span<const float>(P));

        // Marine growth: its weight less its buoyancy per unit length.
        ms.THMG = ms.ROUGH = 0.0f;
        if (growth) {
            int inert = 0, ist = 0;
            float thick = 0.0f, rough = 0.0f, densf = 0.0f;
            const auto& table = HYDRODYNAMIC_CARDS.XMGRW;
            MEMBER_DRIVER_CALLEES.GETMGR(CARD_COUNTS.MGRW, static_cast<int>(table.rows()), ms.IMEMGR, lu(), P[2], 0.0f,
                                         std::span<const float>(table.data(), table.v.size()), inert, thick, rough,
                                         densf, ist);
            if (ist < 0) return fail(-1);
            ss.INERT = inert;
            ms.THMG = thick;
            ms.ROUGH = rough;
            if (ms.DIA >= 0.0f) w[static_cast<std::size_t>(i - 1)] = -(rho * PI * g * densf) * (ms.DIA + thick) * thick;
        }
        trace(9, "(A,G10.4,A,G10.4)", "    MLOF84: HMGRW=", ms.THMG, " HROUGH=", ms.ROUGH);

        // Wave transfer factors of the step at the point.
        if (A > 0.0f) WVAF84(P, 0);
        else TRANSFER_FACTORS = TransferFactorsBlock{};

        // Current.
        if (ictab > 0) {
            int ist = 0;
            const Vec3 cg = current_at(ictab, P[2], d, ist);
            if (ist == -1) return fail(-1);
            if (ist == -2) {
                ADVANCE_LISTING_LINES(7);
                fio::write(lu(), "(/A,G10.4/)", "     NO CURRENT AVAILABLE AT THIS ELEVATION, XYZS(3)=", P[2]);
                fio::write(lu(), "(A)", "     THE CURRENT PROFILE MUST BE DEFINED IN THE RANGE:");
                fio::write(lu(), "(A)", "     *  FROM (OR BELOW) THE MUDPLANE LEVEL ");
                fio::write(lu(), "(A/)", "     *  TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION");
                return fail(-2);
            }
            const Vec3 cl = turn(ms.ROTM, cg);
            store(mk.CVEL, cl);
            trace_pair("    MLOF84: CVELG: ", cg, " CVEL: ", cl);
        }

        // Coefficients and diameters.
        int iscd = 0, iscm = 0, ist = 0;
        float diai = 0.0f, diad = 0.0f;
        MEMBER_DRIVER_CALLEES.CHYD84(P, iscd, iscm, diai, diad, ist);
        if (ist < 0) return fail(-1);
        cd[0] += ms.CD1;
        cd[1] += ms.CD2;
        cd[2] += ms.CD3;
        cm[0] += ms.CM1;
        cm[1] += ms.CM2;
        cm[2] += ms.CM3;
        di_sum += diai;
        dd_sum += diad;
        trace(9, "(A,G10.4,A,G10.4)", "    MLOF84: DS_INERT=", diai, " DSDR=", diad);

        // Linearised drag and inertia.
        std::array<float, 3> hrfd{}, hifd{}, hcfd{}, hrfi{}, hifi{};
        int mst = 0;
        MORF84(P, diai, diad, hrfd, hifd, hcfd, hrfi, hifi, mst);
        if (mst < 0) return fail(-1);

        // MacCamy-Fuchs diffraction force in place of the inertia.
        if (opt4 != 0 && ms.CM1 < 1e-6f) {
            if (i == 1 && first_wet && !inclination_allows_maccamy_fuchs()) return fail(-4);
            const float T = TWO_PI / omega;
            const float V = k * d > TEN_PI ? TEN_PI / k : d;
            const float zf = P[2] - d;
            float FR = 0.0f, FI = 0.0f;
            if (zf >= -V) {
                int wst = 0;
                callee.WACYLS(1, 1.0f, T, V, diai, -V, 0.0f, zf, 0.0f, rho, g, opt4 >= 2 ? opt4 : 0, FR, FI, wst);
                if (wst < 0) return fail(-1);
            }
            if (opt4 == 2) {
                FI = std::sqrt(FR * FR + FI * FI);
                FR = 0.0f;
            }
            const float p = k * (P[0] * ms.COSB + P[1] * ms.SINB);
            const float Fr = FR * std::cos(p) + FI * std::sin(p);
            const float Fi = FI * std::cos(p) - FR * std::sin(p);
            hrfi = turn(ms.ROTM, Vec3{Fr * ms.COSB, Fr * ms.SINB, 0.0f});
            hifi = turn(ms.ROTM, Vec3{Fi * ms.COSB, Fi * ms.SINB, 0.0f});
        }

        for (int c = 0; c < 3; ++c) {
            const auto uc = static_cast<std::size_t>(c);
            re(i, c) = hrfd[uc] + hrfi[uc];
            im(i, c) = hifd[uc] + hifi[uc];
        }
        C[static_cast<std::size_t>(i - 1)] = {hcfd[0] * mk.CVEL(1), hcfd[1] * mk.CVEL(2), hcfd[2] * mk.CVEL(3)};
        if (i > SEGMENTATION_POINTS) {
            // More points than the segmentation gives: said, and still loaded in full.
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(A,I10)", " *** WARNING : MLOF84 : TOO MANY SEGMENTS : ISEG =", i);
        }
    }

    // 8. Member means over the points.
    const float n = static_cast<float>(I);
    for (int c = 1; c <= 3; ++c) {
        mk.CD_MEAN(c) = static_cast<float>(cd[c - 1]) / n;
        mk.CM_MEAN(c) = static_cast<float>(cm[c - 1]) / n;
    }
    mk.DIAI_MEAN = static_cast<float>(di_sum) / n;
    mk.DIAD_MEAN = static_cast<float>(dd_sum) / n;
    for (int c = 1; c <= 5; ++c) mk.FLOW_NUMBER_SUMS(c) /= n;

    // 9. Trapezoidal rule over the segments, each segment's force at its middle.
    CVec3 F{};
    Vec3 fcm{};
    std::complex<float> Sx{}, Sz{};
    float cSx = 0.0f, cSz = 0.0f, Wg = 0.0f, gx = 0.0f, gy = 0.0f;
    for (int seg = 1; seg <= nseg; ++seg) {
        const float y = (static_cast<float>(seg) - 0.5f) * s;
        CVec3 Fk{};
        for (int c = 0; c < 3; ++c) {
            const auto uc = static_cast<std::size_t>(c);
            Fk[uc] = {0.5f * s * (re(seg, c) + re(seg + 1, c)), 0.5f * s * (im(seg, c) + im(seg + 1, c))};
            F[uc] += Fk[uc];
        }
        Sx += y * Fk[0];
        Sz += y * Fk[2];
        const Vec3& c1 = C[static_cast<std::size_t>(seg - 1)];
        const Vec3& c2 = C[static_cast<std::size_t>(seg)];
        Vec3 Ck{};
        for (std::size_t c = 0; c < 3; ++c) {
            Ck[c] = 0.5f * s * (c1[c] + c2[c]);
            fcm[c] += Ck[c];
        }
        cSx += y * Ck[0];
        cSz += y * Ck[2];
        const auto us = static_cast<std::size_t>(seg - 1);
        const float Wk = 0.5f * s * (w[us] + w[us + 1]);
        Wg += Wk;
        const float fm = (static_cast<float>(seg) - 0.5f) / static_cast<float>(nseg);
        const float Xk = xp1[0] + fm * (xp2[0] - xp1[0]), Yk = xp1[1] + fm * (xp2[1] - xp1[1]);
        gx += (Yk - MOMENT_REFERENCE.YM) * Wk;
        gy += (Xk - MOMENT_REFERENCE.XM) * Wk;
    }

    // 10. Moments about the reference point, arm (r0x, r0y + y, r0z).
    const CVec3 XM{Sz + r0[1] * F[2] - r0[2] * F[1], r0[2] * F[0] - r0[0] * F[2], r0[0] * F[1] - r0[1] * F[0] - Sx};
    const Vec3 xmtc{cSz + r0[1] * fcm[2] - r0[2] * fcm[1], r0[2] * fcm[0] - r0[0] * fcm[2],
                    r0[0] * fcm[1] - r0[1] * fcm[0] - cSx};

    // 12. Global results (checked before anything is written or left for the driver).
    const CVec3 cwload = turn(ms.ROTINV, F), cwmomt = turn(ms.ROTINV, XM);
    const Vec3 vcload = turn(ms.ROTINV, fcm), vcmomt = turn(ms.ROTINV, xmtc);
    const Vec3 vbload = turn(ms.ROTINV, buoyf), vbmomt = turn(ms.ROTINV, xmtb);
    const Vec3 vgload{0.0f, 0.0f, Wg}, vgmomt{gx, -gy, 0.0f};
    if (level >= 9) {
        trace_complex("CFMWAV: ", F, XM);
        trace_pair("    MLOF84: FCM: ", fcm, " XMTC: ", xmtc);
        trace_pair("    MLOF84: BUOYF: ", buoyf, " XMTB: ", xmtb);
        ADVANCE_LISTING_LINES(2);
        const auto pl = parts(cwload), pm = parts(cwmomt);
        fio::write(lu(), "(A,6G11.4/A,6G11.4)", "    MLOF84: CWLOAD: ", std::span<const float>(pl),
                   "            CWMOMT: ", std::span<const float>(pm));
        trace_pair("    MLOF84: VCLOAD: ", vcload, " VCMOMT: ", vcmomt);
        trace_pair("    MLOF84: VBLOAD: ", vbload, " VBMOMT: ", vbmomt);
    }
    bool ok = finite(cwload) && finite(cwmomt) && finite(vcload) && finite(vcmomt) && finite(vbload) &&
              finite(vbmomt) && finite(vgload) && finite(vgmomt);
    for (int p = I + 6; p <= 5 + 7 * I && ok; ++p) ok = std::isfinite(at(p));
    if (!ok) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(A)", " *** ERROR: NaN IN MLOF84 LOAD VECTOR");
        fio::write_list(lu(), {fio::Item("IBElm = "), fio::Item(ib)});
        fio::write_list(lu(), {fio::Item("ISEa, IStat = "), fio::Item(ss.ISEA), fio::Item(ss.ISTAT)});
        return fail(-9);
    }

    // 11. The step's complex load record, intensities in the element's axes.
    if (rc.WRITE_LOADS > 0) {
        int lc = 0, ist = 0;
        LOAD_CASE_NUMBER(lc, ist);
        if (ist < 0) return fail(-1);
        at(1) = static_cast<float>(lc);
        at(2) = static_cast<float>(ib);
        at(3) = 1.0f;
        at(4) = static_cast<float>(I);
        at(5) = Le + ms.DIST1 + ms.DIST2;
        for (int i = 1; i <= I; ++i) {
            at(5 + i) = ms.DIST1 + static_cast<float>(i - 1) * s;
            const Vec3 r = turn(ms.TRANS, turn(ms.ROTINV, Vec3{re(i, 0), re(i, 1), re(i, 2)}));
            const Vec3 m = turn(ms.TRANS, turn(ms.ROTINV, Vec3{im(i, 0), im(i, 1), im(i, 2)}));
            for (int c = 0; c < 3; ++c) {
                re(i, c) = r[static_cast<std::size_t>(c)];
                im(i, c) = m[static_cast<std::size_t>(c)];
            }
        }
        int wst = 0;
        callee.WRITE_BELOAD1(rc.OPTI(8), LOADS_FILE_TABLE.UNIT(1), FILE_SETTINGS.FORMATTED_LOADS, vec, wst, 0, 1);
        if (wst < 0) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(/A/A,I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE : ",
                       "     FORTRAN STATUS : IOSTAT =", wst);
            return fail(-3);
        }
    }

    store(fs.CWLOAD, cwload);
    store(fs.CWMOMT, cwmomt);
    store(fs.VCLOAD, vcload);
    store(fs.VCMOMT, vcmomt);
    store(fs.VBLOAD, vbload);
    store(fs.VBMOMT, vbmomt);
    store(fs.VGLOAD, vgload);
    store(fs.VGMOMT, vgmomt);
    leave();
}

}  // namespace tuvel
