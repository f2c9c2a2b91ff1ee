#include <gtest/gtest.h>

#include <cmath>

#include "loads/integration/wake_model.hpp"

using namespace tuvel;

namespace {

WakeModelResult run(double rr, const char* section, double vis, double vns, double ang, double alim, double um0,
                    double thalf, double dout) {
    WakeModelResult r;
    WAKE_MODEL(rr, section, vis, vns, ang, alim, um0, thalf, dout, r);
    return r;
}

}  // namespace

TEST(WakeModel, ExamplesOfTheModel) {
    // Smooth tube below KC 3: steady drag 0.6 and inertia 2.0.
    auto r = run(0.0, "GPIPE", 0.0, 0.0, 0.0, 15.0, 0.1, 5.0, 1.0);
    EXPECT_DOUBLE_EQ(r.CDS(1), 0.6);
    EXPECT_LT(r.KC, 3.0);
    EXPECT_DOUBLE_EQ(r.CM(1), 2.0);
    EXPECT_DOUBLE_EQ(r.CM(2), 2.0);
    EXPECT_NEAR(STEADY_DRAG_COEFFICIENT(1e-3), 0.79 + 0.3 * (std::log10(1e-3) + 6.0 - 2.699), 1e-12);
    EXPECT_NEAR(STEADY_DRAG_COEFFICIENT(1e-3), 0.8803, 1e-6);

    // No current, UM0 1, THALF 5, DOUT 1: KC 10, psi 1.06, Rw 1.06.
    r = run(0.0, "GPIPE", 0.0, 0.0, 0.0, 15.0, 1.0, 5.0, 1.0);
    EXPECT_NEAR(r.KC, 10.0, 1e-12);
    EXPECT_NEAR(WAKE_CURVE(10.0, 0.6), 1.06, 1e-12);
    EXPECT_NEAR(r.RW(1), 1.06, 1e-12);
    EXPECT_NEAR(r.RW(2), 1.06, 1e-12);
    EXPECT_NEAR(r.CD(1), 1.06 * 0.6, 1e-12);
    EXPECT_NEAR(r.CM(1), std::max(2.0 - 0.044 * 7.0, 1.6 - 0.9 * (0.6 - 0.66)), 1e-12);
    EXPECT_DOUBLE_EQ(r.DDRAG(1), 1.0);
    EXPECT_DOUBLE_EQ(r.DINERT(2), 1.0);

    // In-line current equal to UM0: Rw 1, KC 100, CM the larger of the two lines.
    r = run(0.0, "GPIPE", 1.0, 0.0, 0.0, 15.0, 1.0, 5.0, 1.0);
    EXPECT_DOUBLE_EQ(r.KC, 100.0);
    EXPECT_DOUBLE_EQ(r.RW(1), 1.0);
    EXPECT_NEAR(r.CM(1), 1.654, 1e-12);
    EXPECT_DOUBLE_EQ(r.CD(2), 0.6);

    // Calm sea: VR 10.
    r = run(0.0, "GPIPE", 0.0, 0.0, 0.0, 15.0, 0.0, 5.0, 1.0);
    EXPECT_DOUBLE_EQ(r.KC, 100.0);
    EXPECT_DOUBLE_EQ(r.RW(1), 1.0);
    // The threshold is the single-precision 1e-5: just above it the ratio is formed.
    r = run(0.0, "GPIPE", 0.0, 0.0, 0.0, 15.0, 9.999999747378752e-6, 5.0, 1.0);
    EXPECT_DOUBLE_EQ(r.KC, 100.0);
    r = run(0.0, "GPIPE", 0.0, 0.0, 0.0, 15.0, 9.99999975e-6, 5.0, 1.0);
    EXPECT_LT(r.KC, 1.0);
}

TEST(WakeModel, OutsideTheAngleLimitAndOtherSections) {
    for (double alim : {10.0, -1.0}) {
        const auto r = run(1e-3, "GPIPE", 0.3, 0.1, 20.0, alim, 1.0, 5.0, 1.0);
        EXPECT_DOUBLE_EQ(r.KC, 0.0);
        EXPECT_DOUBLE_EQ(r.RW(1), 1.0);
        EXPECT_DOUBLE_EQ(r.RW(2), 1.0);
        EXPECT_DOUBLE_EQ(r.CD(1), r.CDS(1));
        EXPECT_NEAR(r.CD(1), 0.8803, 1e-4);
        EXPECT_DOUBLE_EQ(r.CM(1), 2.0);
        EXPECT_DOUBLE_EQ(r.CM(2), 2.0);
    }
    // A box: steady drag 0.6 whatever the roughness, the inertia curve from the rough value.
    const double rr = 0.05;  // a = 4.699: steady drag 1.1
    const auto r = run(rr, "BOX", 1.0, 0.0, 0.0, 15.0, 1.0, 5.0, 2.0);
    EXPECT_DOUBLE_EQ(r.CDS(1), 0.6);
    EXPECT_DOUBLE_EQ(r.CDS(2), 0.6);
    EXPECT_DOUBLE_EQ(r.KC, 100.0);
    EXPECT_NEAR(r.CM(1), std::max(2.0 - 0.044 * 97.0, 1.6 - 0.9 * (1.1 - 0.66)), 1e-12);
    EXPECT_DOUBLE_EQ(r.DDRAG(1), 2.0);
    // A trailing-blank section name still counts as a tube.
    EXPECT_DOUBLE_EQ(run(rr, "GPIPE   ", 1.0, 0.0, 0.0, 15.0, 1.0, 5.0, 2.0).CDS(1), 1.1);
}

TEST(WakeModel, CurvesAreContinuousAtTheirBreakpoints) {
    auto drag_at_a = [](double a) { return STEADY_DRAG_COEFFICIENT(std::pow(10.0, a - 6.0)); };
    const double h = 1e-9;
    for (double a : {1.0, 2.0}) EXPECT_NEAR(drag_at_a(a - h), drag_at_a(a + h), 1e-8) << a;
    for (double a : {2.699, 3.398, 4.477}) EXPECT_NEAR(drag_at_a(a - h), drag_at_a(a + h), 3.01e-4) << a;  // the table's own rounding
    EXPECT_NEAR(STEADY_DRAG_COEFFICIENT(1e-6 * (1 + 1e-12)), 0.6, 1e-12);

    for (double cds : {0.6, 0.7, 0.8, 0.9, 1.0, 1.1}) {
        for (double kc : {0.75, 2.0, 12.0}) {
            EXPECT_NEAR(WAKE_CURVE(kc * (1 - 1e-13), cds), WAKE_CURVE(kc, cds), 1e-12) << kc << " " << cds;
        }
    }
    // Breakpoints of c = KC / CDS above KC 12 (CDS 0.6 puts them at KC 12, 24, 36, 60).
    for (double c : {20.0, 40.0, 60.0, 100.0}) {
        const double kc = c * 0.6;
        if (kc < 12.0) continue;
        EXPECT_NEAR(WAKE_CURVE(kc * (1 - 1e-13), 0.6), WAKE_CURVE(kc, 0.6), 1e-12) << c;
    }
    EXPECT_NEAR(WAKE_CURVE(12.0 * (1 - 1e-13), 1.1), WAKE_CURVE(12.0 * (1 + 1e-13), 1.1), 1e-2);
    EXPECT_NEAR(WAKE_CURVE(20.0 * 1.0, 1.0), WAKE_CURVE(20.0 * (1 - 1e-13), 1.0), 1e-12);

    // f1 and f2 through the amplification with psi 2 (KC 12 / CDS 0.6 gives c 20: psi 1.26).
    const double psi = WAKE_CURVE(10.0, 0.6);
    auto f1 = [&](double vr) { return (WAKE_AMPLIFICATION(10.0, 0.6, vr, 0.0, 5.0, 1.0) - 1.0) / (psi - 1.0); };
    EXPECT_NEAR(f1(0.4), 0.0, 1e-12);
    EXPECT_NEAR(f1(0.4 + 1e-12), 0.0, 1e-12);
    EXPECT_NEAR(f1(-0.3), 1.75, 1e-12);
    EXPECT_NEAR(f1(-0.3 - 1e-12), 1.75, 1e-10);
    EXPECT_NEAR(f1(-1.0), 0.0, 1e-12);
    auto f2 = [&](double b) {
        // b = VNS THALF / CDS / DOUT with THALF 1, DOUT 1, CDS 0.6.
        return (WAKE_AMPLIFICATION(10.0, 0.6, 0.0, b * 0.6, 1.0, 1.0) - 1.0) / (psi - 1.0);
    };
    EXPECT_NEAR(f2(0.5), 1.0, 1e-12);
    EXPECT_NEAR(f2(0.5 - 1e-12), 1.0, 1e-12);
    EXPECT_NEAR(f2(4.0), 0.0, 1e-12);
    EXPECT_NEAR(f2(4.0 + 1e-9), 0.0, 1e-12);  // Rw 1 above b 4

    EXPECT_NEAR(INERTIA_COEFFICIENT_KC(3.0, 0.6), 2.0, 1e-12);
    EXPECT_NEAR(INERTIA_COEFFICIENT_KC(3.0 - 1e-12, 0.6), 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(INERTIA_COEFFICIENT_KC(2.0, 1.1), 2.0);
}
