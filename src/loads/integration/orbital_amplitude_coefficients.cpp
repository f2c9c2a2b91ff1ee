/*
 * Finds drag and inertia coefficients at one level from the NewWave spectral moments, which must
 * be filled beforehand. The moments are interpolated to the level and turned into a velocity
 * amplitude, a displacement amplitude and a period; these and the current give A/D, which is then
 * looked up in a table for smooth or rough members. Each failed check leaves through one reporting
 * helper with its own code, before CD, CM or AD is written.
 */
#include "loads/integration/orbital_amplitude_coefficients.hpp"

#include <cmath>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "numerics/machine_constants.hpp"
#include "platform/fortran_io.hpp"
#include "state/sea/newwave_state.hpp"

namespace tuvel {

namespace {

constexpr int NAD = 7;
// Abscissae of the table columns below, ascending but unevenly spaced, so the interpolation
// divides by the actual gap between nodes.
constexpr float AD_NODES[NAD] = {0.0f, 1.0f, 5.0f, 10.0f, 15.0f, 20.0f, 25.0f};
// Rows: smooth CD, smooth CM, rough CD, rough CM.
constexpr float AD_TABLE[4][NAD] = {
    {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.6f, 0.6f},
    {2.0f, 2.0f, 1.7f, 1.6f, 1.6f, 1.6f, 1.6f},
    {1.5f, 1.5f, 1.3f, 1.2f, 1.2f, 1.1f, 1.1f},
    {2.0f, 2.0f, 1.5f, 1.3f, 1.3f, 1.3f, 1.3f},
};

void fail(int code, int& ISTAT) {
    ISTAT = code;
    const int lu = LISTING_CONTROL.LU;
    ADVANCE_LISTING_LINES(5);
    fio::write(lu, "(A)", "");
    fio::write(lu, "(A)", "*** ERROR FROM FCOF84 ***");
    fio::write(lu, "(A,I4)", "    ISTAT = ", code);
    fio::write(lu, "(A)", "");
    fio::write(lu, "(A)", "");
}

}  // namespace

void FCOF84(const int& IADDEP, const float& ZSEG, const float& DIA, const float& CVEL, const float& ACREST,
            float& CD, float& CM, float& AD, int& ISTAT) {
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "");
        fio::write(lu, "(A)", " ENTERING SUBROUTINE FCOF84");
    }
    if (level >= 7) {
        ADVANCE_LISTING_LINES(5);
        fio::write(lu, "(A,I4)", " IADDEP= ", IADDEP);
        fio::write(lu, "(A,G10.4)", " ZSEG  = ", ZSEG);
        fio::write(lu, "(A,G10.4)", " DIA   = ", DIA);
        fio::write(lu, "(A,G10.4)", " CVEL  = ", CVEL);
        fio::write(lu, "(A,G10.4)", " ACREST= ", ACREST);
    }
    ISTAT = 0;
    const NewwaveLevelMomentsBlock& p = NEWWAVE_LEVEL_MOMENTS;
    const int n = NEWWAVE_LEVELS;
    const float eps = REAL_MACHINE_CONSTANT(1);
    // The profile's last level is still water, z = 0, so the surface level itself is not checked:
    // an empty profile shows in its zero surface moments.
    if (std::abs(p.M0(n)) < eps) return fail(-1, ISTAT);
    if (std::abs(p.M1(n)) < eps) return fail(-2, ISTAT);
    if (DIA < eps) return fail(-3, ISTAT);
    if (ZSEG < p.Z(1)) return fail(-4, ISTAT);

    // Takes the first level at or above ZSEG, which relies on Z ascending. Above the last level i
    // stays n.
    int i = n;
    for (int l = 1; l <= n; ++l) {
        if (p.Z(l) >= ZSEG) {
            i = l;
            break;
        }
    }
    // At the first level i and j are both 1 and the moments are used as they stand, which avoids a
    // zero level difference.
    const int j = i <= 2 ? 1 : i - 1;
    float m0 = p.M0(j), m1 = p.M1(j), m2 = p.M2(j);
    if (i != j) {
        const float dz = p.Z(i) - p.Z(j);
        if (std::abs(dz) < eps) return fail(-6, ISTAT);
        const float r = (ZSEG - p.Z(j)) / dz;
        m0 = p.M0(j) + r * (p.M0(i) - p.M0(j));
        m1 = p.M1(j) + r * (p.M1(i) - p.M1(j));
        m2 = p.M2(j) + r * (p.M2(i) - p.M2(j));
        // m1 is the divisor of the period below still water.
        if (std::abs(m1) < eps) return fail(-7, ISTAT);
    }

    const float s0 = p.M0(n);
    constexpr float TWO_PI = 6.2831855f;
    float g = 0.0f, a = 0.0f, t = 0.0f;
    // From still water upwards the surface moments apply, so the amplitude stays at ACREST and
    // values extrapolated past the last level are not used.
    if (ZSEG >= 0.0f) {
        g = std::sqrt(p.M2(n) / s0) * ACREST;
        a = ACREST;
        t = TWO_PI * s0 / p.M1(n);
    } else {
        g = std::sqrt(m2 / s0) * ACREST;
        a = std::sqrt(m0 / s0) * ACREST;
        t = TWO_PI * m0 / m1;
    }
    // While the orbital velocity reaches the current speed, the drift over a quarter period is
    // added to the amplitude: a = 3, t = 10, CVEL = 0.4 and DIA = 0.5 give (3 + 1) / 0.5 = 8. A
    // stronger current gives 26, beyond the last node.
    const float ad = g >= CVEL ? (a + 0.25f * t * CVEL) / DIA : 26.0f;

    if (IADDEP != 1 && IADDEP != 2) return fail(-8, ISTAT);
    // Past the last node k stays 7 and the line through the last two columns is extended. Those
    // columns are equal in every row, so the coefficients stay constant there; changing one of
    // them alone would break this.
    int k = NAD;
    for (int l = 1; l <= NAD; ++l) {
        if (AD_NODES[l - 1] >= ad) {
            k = l;
            break;
        }
    }
    const int jj = k <= 2 ? 1 : k - 1;
    const float* cd_row = AD_TABLE[IADDEP == 1 ? 0 : 2];
    const float* cm_row = AD_TABLE[IADDEP == 1 ? 1 : 3];
    float cd = cd_row[jj - 1], cm = cm_row[jj - 1];
    if (k != jj) {
        // For a rough member with ad = 3 the nodes are 1 and 5, r is 0.5, CD is 1.4 and CM is
        // 1.75.
        const float r = (ad - AD_NODES[jj - 1]) / (AD_NODES[k - 1] - AD_NODES[jj - 1]);
        cd = cd_row[jj - 1] + r * (cd_row[k - 1] - cd_row[jj - 1]);
        cm = cm_row[jj - 1] + r * (cm_row[k - 1] - cm_row[jj - 1]);
    }
    CD = cd;
    CM = cm;
    AD = ad;

    if (level >= 6) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A)", " LEAVING  SUBROUTINE FCOF84");
    }
    if (level >= 7) {
        ADVANCE_LISTING_LINES(4);
        fio::write(lu, "(A,G10.4)", " CD    = ", CD);
        fio::write(lu, "(A,G10.4)", " CM    = ", CM);
        fio::write(lu, "(A,G10.4)", " A/D   = ", AD);
        fio::write(lu, "(A,I10)", " ISTAT = ", ISTAT);
    }
}

}  // namespace tuvel
