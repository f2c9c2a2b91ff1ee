#include "loads/integration/wake_model.hpp"

#include <algorithm>
#include <cmath>

namespace tuvel {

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

double INERTIA_COEFFICIENT_KC(double KC, double CDS) {
    if (KC < 3.0) return 2.0;
    return std::max(2.0 - 0.044 * (KC - 3.0), 1.6 - 0.9 * (CDS - 0.66));
}

double WAKE_CURVE(double KC, double CDS) {
    if (KC < 12.0) {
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

double WAKE_AMPLIFICATION(double KC, double CDS, double VR, double VNS, double THALF, double DOUT) {
    const double b = VNS * THALF / CDS / DOUT;
    if (std::abs(VR) > 1.0 || b > 4.0) return 1.0;
    double f1 = 0.0;
    if (VR > 0.4) {
        f1 = 0.0;
    } else if (VR > -0.3) {
        f1 = 1.0 - 2.5 * VR;
    } else {
        f1 = 2.5 + 2.5 * VR;
    }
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
            const double theta = std::atan2(std::sqrt(1.0 - vr * vr), -vr);
            R.KC = k0 * (1.0 + vr) * 2.0 * theta / M_PI;
            for (int i = 1; i <= 2; ++i) R.RW(i) = WAKE_AMPLIFICATION(R.KC, R.CDS(i), vr, VNS, THALF, DOUT);
        } else {
            R.RW(1) = R.RW(2) = 1.0;
            R.KC = 100.0;
        }
        const double cmk = INERTIA_COEFFICIENT_KC(R.KC, cdsr);
        for (int i = 1; i <= 2; ++i) {
            R.CD(i) = R.RW(i) * R.CDS(i);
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

}  // namespace tuvel
