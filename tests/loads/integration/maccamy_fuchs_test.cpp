/*
 * Compares the single-precision diffraction inertia coefficient with a double-precision Bessel
 * function formula, then tests which members it is applied to. The coefficient depends on wave
 * number and diameter only through x = k d / 2. The formula is itself held against tabulated
 * values, so an error common to both computations would not pass unseen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frame/hydrodynamic_cards.hpp"
#include "loads/integration/maccamy_fuchs.hpp"

using namespace tuvel;

namespace {

// The derivatives follow from the recurrence J1'(x) = J0(x) - J1(x) / x, and likewise for Y1. x
// must be above zero, because of the divisions and because Y0 and Y1 are unbounded there.
double closed_form(double x) {
    const double j1p = std::cyl_bessel_j(0.0, x) - std::cyl_bessel_j(1.0, x) / x;
    const double y1p = std::cyl_neumann(0.0, x) - std::cyl_neumann(1.0, x) / x;
    return 4.0 / (M_PI * x * x * std::sqrt(j1p * j1p + y1p * y1p));
}

}  // namespace

TEST(MacCamyFuchsCm, AgainstTheClosedForm) {
    std::vector<float> k, d = {2.0f};
    for (int i = 0; i <= 99; ++i) k.push_back(0.05f + 0.05f * i);  // x = k d / 2 = k
    std::vector<float> cmf(k.size());
    // Starts at a nonzero value, so the check for 0 proves that the routine sets the status.
    int ierr = 5;
    MACCAMY_FUCHS_CM(static_cast<int>(k.size()), k, 1, d, cmf, 0, ierr);
    EXPECT_EQ(ierr, 0);
    for (std::size_t j = 0; j < k.size(); ++j) {
        const double x = static_cast<double>(k[j]);
        EXPECT_NEAR(cmf[j], closed_form(x), 1e-5 * closed_form(x)) << x;
    }
    const struct { double x, c; } published[] = {{0.1, 2.01918}, {0.3, 2.06423}, {1.0, 1.37162}, {2.0, 0.560834}};
    for (const auto& p : published) EXPECT_NEAR(closed_form(p.x), p.c, 1e-5) << p.x;
}

// Results are stored diameter by diameter: with three wave numbers, c[4] belongs to d = 4 and k =
// 0.5, so x = 1. The argument after the result array selects the squared coefficient when it is 1.
TEST(MacCamyFuchsCm, SquaresOrderAndLimit) {
    const std::vector<float> k = {0.1f, 0.5f, 1.0f};
    const std::vector<float> d = {1.0f, 4.0f};
    std::vector<float> c(6), c2(6);
    int ierr = 0;
    MACCAMY_FUCHS_CM(3, k, 2, d, c, 0, ierr);
    MACCAMY_FUCHS_CM(3, k, 2, d, c2, 1, ierr);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            const float v = c[i * 3 + j];
            EXPECT_NEAR(v, closed_form(k[j] * d[i] / 2.0), 1e-5 * v);
            EXPECT_FLOAT_EQ(c2[i * 3 + j], v * v);
        }
    }
    // No wave or no diameter: the small-x limit 2, not a division by zero.
    const std::vector<float> zero = {0.0f};
    std::vector<float> one(1);
    MACCAMY_FUCHS_CM(1, zero, 1, d, one, 0, ierr);
    EXPECT_EQ(one[0], 2.0f);
    MACCAMY_FUCHS_CM(1, zero, 1, d, one, 1, ierr);
    EXPECT_EQ(one[0], 4.0f);
    // A result array too short for NK x ND.
    std::vector<float> short_out(5, -7.0f);
    // Six results do not fit into five entries, so the call returns -1 and the last entry keeps
    // its marker.
    MACCAMY_FUCHS_CM(3, k, 2, d, short_out, 0, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(short_out[4], -7.0f);
}

// The flag is -1 for true and 0 for false. Angles are passed in radians, and their sign does not
// matter. The cases at 80 and 100 degrees must pass in spite of single-precision rounding in the
// conversion.
TEST(MacCamyFuchsApplies, Table) {
    const float deg = 3.14159265f / 180.0f;
    struct Case { int opt; float d, mfpr, angle_deg; int flag; };
    const Case cases[] = {
        {0, 5.0f, 0.0f, 90.0f, 0},      // option off
        {1, 5.0f, 0.0f, 90.0f, -1},     // vertical
        {2, 5.0f, 0.0f, -90.0f, -1},
        {1, 0.9f, 1.0f, 90.0f, 0},      // below the minimum diameter
        {1, 1.0f, 1.0f, 90.0f, -1},     // at it
        {1, 0.01f, 0.0f, 90.0f, -1},    // no MFPR card admits every diameter
        {1, 5.0f, 0.0f, 80.0f, -1},     // exactly 10 degrees from vertical
        {1, 5.0f, 0.0f, 100.0f, -1},
        {1, 5.0f, 0.0f, 79.99f, 0},     // 10.01 degrees
        {1, 5.0f, 0.0f, 0.0f, 0},       // horizontal
    };
    for (const Case& c : cases) {
        HYDRODYNAMIC_CARDS.MFPR = c.mfpr;
        // Neither valid result is 99, so a flag left unset fails the comparison.
        int flag = 99;
        MACCAMY_FUCHS_APPLIES(c.opt, c.d, c.angle_deg * deg, flag);
        EXPECT_EQ(flag, c.flag) << c.opt << " " << c.d << " " << c.angle_deg;
    }
    // The card value is global and would otherwise carry over into later tests.
    HYDRODYNAMIC_CARDS.MFPR = 0.0f;
}
