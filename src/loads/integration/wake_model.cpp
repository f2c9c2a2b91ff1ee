/*
 * Derives drag and inertia coefficients for two directions from roughness, current and wave
 * motion. API_WAKE_COEFFICIENTS gathers the inputs from shared state, WAKE_MODEL computes in
 * double precision with the curve functions, and the results are narrowed back into the point and
 * member state. The wave velocity must be obtained first, since it scales both the current ratio
 * and KC.
 */
#include "loads/integration/wake_model.hpp"

#include <algorithm>
#include <cmath>

#include "state/run/run_control.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/maximum_velocities.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/structure_member_arrays.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

// Piecewise linear in log10 of the relative roughness, from 0.6 for smooth up to 1.1. For RR =
// 0.001, a = 3 and the result is 0.79 + 0.3 * 0.301 = 0.88. The early return also keeps zero
// roughness away from the logarithm.
double STEADY_DRAG_COEFFICIENT(double RR) {
    if (RR <= 1e-6) return 0.6;
    const double a = std::log10(RR) + 6.0;
    if (a < 1.0) return 0.6 + 0.02 * a;
    if (a < 2.0) return 0.62 + 0.06 * (a - 1.0);
    if (a < 2.699) return 0.68 + 0.157 * (a - 2.0);
    if (a < 3.398) return 0.79 + 0.3 * (a - 2.699);
    if (a < 4.477) return 1.0 + 0.0927 * (a - 3.398);
    return 1.1;
}

void NONPIPE_DRAG_FACTORS(Table1<double, 2>& CDS, Table1<double, 2>& FACTOR) {
    for (int i = 1; i <= 2; ++i) {
        CDS(i) = 0.6;
        FACTOR(i) = 1.0;
    }
}

void NONPIPE_INERTIA_FACTORS(Table1<double, 2>& CM0, Table1<double, 2>& FACTOR) {
    for (int i = 1; i <= 2; ++i) {
        CM0(i) = 2.0;
        FACTOR(i) = 1.0;
    }
}

// Falls from 2.0 at KC = 3 by 0.044 per unit of KC until it meets a floor set by CDS. With CDS =
// 0.66 the floor is 1.6, reached near KC = 12.1.
double INERTIA_COEFFICIENT_KC(double KC, double CDS) {
    if (KC < 3.0) return 2.0;
    return std::max(2.0 - 0.044 * (KC - 3.0), 1.6 - 0.9 * (CDS - 0.66));
}

double WAKE_CURVE(double KC, double CDS) {
    if (KC < 12.0) {
        // The base is the KC / CDS curve below evaluated at KC = 12, so the two parts join there
        // for CDS of 0.6 or more. With CDS = 1 it is 1.452, and KC = 7 gives 0.952.
        const double base = 1.5 - 0.024 * (12.0 / CDS - 10.0);
        if (KC >= 2.0) return base + 0.1 * (KC - 12.0);
        if (KC >= 0.75) return base - 1.0;
        return base - 1.0 - 2.0 * (KC - 0.75);
    }
    const double c = KC / CDS;
    if (c < 20.0) return 1.5 - 0.024 * (c - 10.0);
    if (c < 40.0) return 1.26 - 0.008 * (c - 20.0);
    if (c < 60.0) return 1.1 - 0.003 * (c - 40.0);
    if (c < 100.0) return 1.04 - 0.001 * (c - 60.0);
    return 1.0;
}

// Scales the departure of the wake curve from 1 by two factors, f1 for in-line and f2 for
// transverse current. With VR = 0 and b below 0.5 both are 1 and the curve value is returned
// unchanged.
double WAKE_AMPLIFICATION(double KC, double CDS, double VR, double VNS, double THALF, double DOUT) {
    const double b = VNS * THALF / CDS / DOUT;
    if (std::abs(VR) > 1.0 || b > 4.0) return 1.0;
    double f1 = 0.0;
    if (VR > 0.4) {
        f1 = 0.0;
    } else if (VR > -0.3) {
        // Both branches give 1.75 at VR = -0.3, and f1 reaches 0 at VR = 0.4 and at VR = -1.
        f1 = 1.0 - 2.5 * VR;
    } else {
        f1 = 2.5 + 2.5 * VR;
    }
    // Runs from 1 at b = 0.5 down to 0 at b = 4, matching the cut-off above.
    const double f2 = b >= 0.5 ? 1.1428571428571428 - 0.2857142857142857 * b : 1.0;
    return 1.0 + (WAKE_CURVE(KC, CDS) - 1.0) * f1 * f2;
}

void WAKE_MODEL(double RR, std::string_view SECTION, double VIS, double VNS, double ANG, double ALIM,
                double UM0, double THALF, double DOUT, WakeModelResult& R) {
    const double cdsr = STEADY_DRAG_COEFFICIENT(RR);
    if (ftext_equal(SECTION, "GPIPE")) {
        for (int i = 1; i <= 2; ++i) {
            R.CDS(i) = cdsr;
            R.CM0(i) = 2.0;
            R.DDRAG(i) = DOUT;
            R.DINERT(i) = DOUT;
        }
    } else {
        Table1<double, 2> fd{}, fi{};
        NONPIPE_DRAG_FACTORS(R.CDS, fd);
        NONPIPE_INERTIA_FACTORS(R.CM0, fi);
        for (int i = 1; i <= 2; ++i) {
            R.DDRAG(i) = fd(i) * DOUT;
            R.DINERT(i) = fi(i) * DOUT;
        }
    }
    if (ALIM >= ANG) {
        // The single-precision threshold 1e-5 as the double it widens to.
        const double vr = UM0 > static_cast<double>(1e-5f) ? VIS / UM0 : 10.0;
        if (std::abs(vr) < 1.0) {
            const double k0 = 2.0 * UM0 * THALF / DOUT;
            // theta is pi/2 without current, so KC equals k0. For vr = 0.5 it is 2 pi/3 and KC =
            // k0 * 1.5 * 4/3 = 2 k0.
            const double theta = std::atan2(std::sqrt(1.0 - vr * vr), -vr);
            R.KC = k0 * (1.0 + vr) * 2.0 * theta / M_PI;
            for (int i = 1; i <= 2; ++i) R.RW(i) = WAKE_AMPLIFICATION(R.KC, R.CDS(i), vr, VNS, THALF, DOUT);
        } else {
            R.RW(1) = R.RW(2) = 1.0;
            // The current outweighs the wave here, so there is no amplification, and KC = 100 puts
            // the inertia coefficient on its floor.
            R.KC = 100.0;
        }
        const double cmk = INERTIA_COEFFICIENT_KC(R.KC, cdsr);
        for (int i = 1; i <= 2; ++i) {
            R.CD(i) = R.RW(i) * R.CDS(i);
            // CM0 is 2, so the half makes CM equal to cmk.
            R.CM(i) = R.CM0(i) * cmk * 0.5;
        }
    } else {
        R.KC = 0.0;
        for (int i = 1; i <= 2; ++i) {
            R.RW(i) = 1.0;
            R.CD(i) = R.CDS(i);
            R.CM(i) = R.CM0(i) * R.CM0(1) * 0.5;
        }
    }
}

void API_WAKE_COEFFICIENTS(std::span<const float, 3> XYZS, std::span<float, 2> DINERT, std::span<float, 2> DDRAG,
                           int& IERR) {
    LcpCoefficientStateBlock& lcp = LCP_COEFFICIENT_STATE;
    MemberStateBlock& ms = MEMBER_STATE;
    float um0 = 0.0f;
    WUM084(XYZS, um0, IERR);
    if (IERR < 0) return;
    // UM0 stays stored even if an index check below fails.
    lcp.UM0 = um0;

    const int iw = SEA_STEP_STATE.IW;
    if (iw < 1 || iw > MAX_DISTINCT_WAVES) {
        runtime::write_limit_error("DETERMINISTIC_WAVE_TABLE", MAX_DISTINCT_WAVES, iw);
        IERR = -1;
        return;
    }
    const auto& types = STRUCTURE_MEMBER_ARRAYS.SECTION_TYPE;
    const int member = ms.MEMBER_INDEX;
    if (member < 1 || static_cast<std::size_t>(member) > types.size()) {
        runtime::write_limit_error("STRUCTURE_MEMBER_ARRAYS", static_cast<int>(types.size()), member);
        IERR = -1;
        return;
    }

    const bool ignore_current = RUN_CONTROL.API_VALUES(3) == -1;
    const double vns = ignore_current ? 0.0 : lcp.VN;
    const double vi = ignore_current ? 0.0 : lcp.VI;
    const bool crest = ms.ICREST == 1;
    // The sign flips in the trough, so a positive value means current along the flow of the half
    // cycle in work.
    const double vis = crest ? vi : -vi;
    const double thalf = crest ? DETERMINISTIC_WAVE_TABLE.CREST_HALF_CYCLE(iw) : DETERMINISTIC_WAVE_TABLE.TROUGH_HALF_CYCLE(iw);
    const double dout = static_cast<double>(ms.DIA) + 2.0 * static_cast<double>(ms.THMG);
    const double rr = static_cast<double>(ms.ROUGH) / dout;
    // A limit of -1 lies below any non-negative angle, so WAKE_MODEL then skips the wake
    // correction.
    const double alim = RUN_CONTROL.API_VALUES(2) >= 0 ? static_cast<double>(RUN_CONTROL.API_REAL) : -1.0;

    WakeModelResult r;
    WAKE_MODEL(rr, types[member - 1].view(), vis, vns, lcp.WAKE_ANGLE, alim, um0, thalf, dout, r);
    for (int i = 1; i <= 2; ++i) {
        lcp.CDS(i) = static_cast<float>(r.CDS(i));
        lcp.CM0(i) = static_cast<float>(r.CM0(i));
        lcp.RW(i) = static_cast<float>(r.RW(i));
        DINERT[i - 1] = static_cast<float>(r.DINERT(i));
        DDRAG[i - 1] = static_cast<float>(r.DDRAG(i));
    }
    lcp.KC = static_cast<float>(r.KC);
    // The two directions go to components 1 and 3, and component 2 is zeroed.
    ms.CD1 = static_cast<float>(r.CD(1));
    ms.CD2 = 0.0f;
    ms.CD3 = static_cast<float>(r.CD(2));
    ms.CM1 = static_cast<float>(r.CM(1));
    ms.CM2 = 0.0f;
    ms.CM3 = static_cast<float>(r.CM(2));
}

}  // namespace tuvel
