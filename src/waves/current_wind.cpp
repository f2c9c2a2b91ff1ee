/*
 * Computes the velocity of the current or of the wind at one point. CURRENT_VELOCITY_AT_POINT
 * finds the table interval holding the point, interpolates in it and, when the tank is active, may
 * turn the result around the tank with the unit-speed factors of FLOW. WINKIN is independent of
 * both and evaluates a height profile from its arguments alone. The current table, depth, blockage
 * factor, heading and tank data come from shared blocks that must be loaded before the call.
 */
#include "waves/current_wind.hpp"

#include <algorithm>
#include <cmath>

#include "state/deck/current_profile_table.hpp"
#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "waves/vector_angle.hpp"

namespace tuvel {

namespace {

// One labelled value of the test print of FLOW.
void flow_value(int lun, const char* label, float value) {
    fio::write(lun, "(A,1P,E15.5)", label, value);
}

// The bounds error of the project's one form, always with the offending index.
void current_table_error(int limit, int index) {
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, "(A,I0,A,I0)", " *** ERROR: CURRENT_PROFILE_TABLE exceeds its limit of ", limit,
               ", index ", index);
}

}  // namespace

// Success does not write IERR, so the caller must clear it beforehand to tell the two outcomes
// apart.
void CURRENT_VELOCITY_AT_POINT(const float& ETA, std::span<const float, 3> XP, const int& ICUR,
                               const int& NOSTRETCH, std::span<float, 3> V, int& IERR) {
    const CurrentProfileTableBlock& table = CURRENT_PROFILE_TABLE;
    const int ntables = std::min(table.NTABLES, MAX_CURRENT_TABLES);
    // Index 0 is an error here, so a caller without a current must not make this call.
    if (ICUR < 1 || ICUR > ntables) {
        current_table_error(ntables, ICUR);
        IERR = -1;
        return;
    }
    const int n = table.NLEVELS(ICUR);
    if (n > MAX_CURRENT_LEVELS) {
        current_table_error(MAX_CURRENT_LEVELS, n);
        IERR = -1;
        return;
    }
    const float d = WATER_DEPTH_STATE.DEPTH;
    const float tol = 1.0e-5f * d;
    // With d = 100 and ETA = 5, stretching takes z = 105 to 100 + 0 / 1.05 = 100 and z = 0 to 100
    // - 105 / 1.05 = 0.
    const float z = XP[2];
    // Stretching maps the instantaneous surface z = d + ETA to still water and keeps the sea bed.
    const float zs = NOSTRETCH != 0 ? z : d + (z - d - ETA) / (1.0f + ETA / d);
    if (n < 2) {
        IERR = -1;
        return;
    }
    // The lowest and the highest level admit a point up to tol beyond them.
    int j = 0;
    // The search stops at the first interval that fits, so a point exactly on an inner level
    // belongs to the interval below it.
    for (int i = 1; i <= n - 1 && j == 0; ++i) {
        const float below = i == 1 ? zs + tol : zs;
        const float above = i == n - 1 ? zs - tol : zs;
        if (table.Z(i, ICUR) <= below && table.Z(i + 1, ICUR) >= above) j = i;
    }
    if (j == 0) {
        IERR = -1;
        return;
    }
    // Within the end tolerances r may fall slightly outside 0 to 1, and the end interval is then
    // extrapolated.
    const float r = (zs - table.Z(j, ICUR)) / (table.Z(j + 1, ICUR) - table.Z(j, ICUR));
    const float b = LCP_COEFFICIENT_STATE.BLOCKAGE_FACTOR;
    const auto at = [&](const auto& column) { return column(j, ICUR) + r * (column(j + 1, ICUR) - column(j, ICUR)); };
    float direction;
    if (table.OPTION(ICUR) > 0.0f) {   // speeds along the wave direction
        const float s = b * at(table.SPEED);
        V[0] = s * MEMBER_STATE.COSB;
        V[1] = s * MEMBER_STATE.SINB;
        V[2] = 0.0f;
        direction = LCP_COEFFICIENT_STATE.BETA;
    } else {
        V[0] = b * at(table.VX);
        V[1] = b * at(table.VY);
        V[2] = b * at(table.VZ);
        direction = VECTOR_ANGLE(V[1], V[0]);
    }

    const TankParametersBlock& tank = TANK_PARAMETERS;
    // Here V already holds the free current, which is the final answer when the tank is inactive
    // or its current option is 2.
    if (tank.ACTIVE != 1 || tank.CUROPT == 2) return;
    // FLOW may overwrite its radius argument, so it gets a local copy and the shared diameter
    // stays as it is.
    float a = tank.DIAM / 2.0f;
    float rvx = 0.0f, rvy = 0.0f;
    FLOW(XP[0], XP[1], tank.X, tank.Y, a, direction, rvx, rvy, LISTING_CONTROL.LU, tank.PRSW);
    // The speed must be taken before V is overwritten. Only the horizontal part is turned; V[2]
    // keeps its value.
    const float u = std::sqrt(V[0] * V[0] + V[1] * V[1]);
    if (tank.CUROPT == 0) {
        V[0] = u * rvx;
        V[1] = u * rvy;
    } else if (tank.CUROPT == 1) {   // only the disturbance of the free current remains
        V[0] = u * rvx - V[0];
        V[1] = u * rvy - V[1];
    }
}

void FLOW(const float& X, const float& Y, const float& CX, const float& CY, float& A, const float& ANGLE,
          float& RVX, float& RVY, const int& LUN, const int& PRSW) {
    if (PRSW >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write(LUN, "(/A)", "     Entering Subroutine FLOW.");
    }
    const float c = std::cos(ANGLE);
    const float s = std::sin(ANGLE);
    const float dx = X - CX;
    const float dy = Y - CY;
    // XT runs along the flow and YT across it, both measured from the cylinder's centre.
    const float XT = dx * c + dy * s;
    const float YT = dy * c - dx * s;
    const float RT = std::sqrt(XT * XT + YT * YT);
    // A positive radius also keeps RT above zero in the outer branch, so its divisions are defined
    // even for a point at the centre.
    if (A <= 0.0f) A = 1.0f;

    float RVXT = 0.0f;
    float RVYT = 0.0f;
    if (A > RT) {
        // Inside the cylinder there is no flow; a point on the wall counts as outside.
        if (PRSW >= 6) {
            ADVANCE_LISTING_LINES(1);
            fio::write(LUN, "(A,1P,2E12.4,A)", " Location (", X, Y, ") is inside the tank.");
        }
    } else {
        const float a2 = A * A;
        const float rt2 = RT * RT;
        const float rt4 = rt2 * rt2;
        // Relative to unit speed this gives 2 on the wall abreast of the centre (XT = 0, RT = A),
        // 0 at the wall points facing the flow (XT = -A or A), and 0.99 at ten radii upstream.
        RVXT = 1.0f + a2 / rt2 - 2.0f * a2 * XT * XT / rt4;
        RVYT = -2.0f * a2 * XT * YT / rt4;
    }
    // Turns the factors back from the flow's axes to the global ones.
    RVX = RVXT * c - RVYT * s;
    RVY = RVXT * s + RVYT * c;

    if (PRSW >= 8) {
        // The count covers the 16 lines written in this block, so a line added or removed must
        // change it too.
        ADVANCE_LISTING_LINES(16);
        fio::write(LUN, "(A)", "     TEST PRINT FROM SUBROUTINE FLOW:");
        fio::write(LUN, "(A)", "     Input and related data:");
        flow_value(LUN, " Tank radius,                           A ", A);
        flow_value(LUN, " Global X-component of tank center,    CX ", CX);
        flow_value(LUN, " Global Y-component of tank center,    CY ", CY);
        flow_value(LUN, " Global X-component of point,           X ", X);
        flow_value(LUN, " Global Y-component of point,           Y ", Y);
        flow_value(LUN, " X-component in tank system,           XT ", XT);
        flow_value(LUN, " Y-component in tank system,           YT ", YT);
        flow_value(LUN, " Radial distance from tank center,     RT ", RT);
        fio::write(LUN, "(A)", "     Relative velocity in tank coordinates: ");
        flow_value(LUN, " X-component,                        RVXT ", RVXT);
        flow_value(LUN, " Y-component,                        RVYT ", RVYT);
        fio::write(LUN, "(A)", "     Relative velocity in global coordinates: ");
        flow_value(LUN, " X-component,                         RVX ", RVX);
        flow_value(LUN, " Y-component,                         RVY ", RVY);
    }
    if (PRSW >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write(LUN, "(/A)", "     Exit from Subroutine FLOW.");
    }
}

void WINKIN(const int& IFORM, const int& LUN, const float& U0, const float& ANGLE, float& G,
            const float& ZR, const float& P, const float& R, std::span<const float, 3> XP,
            std::span<float, 3> V, const float& GRAV, int& IERR) {
    if (IFORM < 0 || IFORM > 4) {
        IERR = -1;
        ADVANCE_LISTING_LINES(3);
        fio::write(LUN, "(/A/A,I5)", " *** ERROR RETURN FROM WINKIN", "     ERROR FLAG = ", IERR);
        return;
    }
    const float q = XP[2] / ZR;
    const float s = 9.81f / GRAV;   // metres per user length unit: the constants are for m/s
    // This changes the caller's variable, although the formula for 4 does not use G itself.
    if (IFORM == 4) G = 1.0f;
    float U = 0.0f;
    // At or below this ratio the wind stays zero and the call still succeeds. The test keeps zero
    // and negative heights out of the logarithms and the negative power.
    if (q > 1.0e-6f) {
        switch (IFORM) {
        case 0:
            U = U0 * G * std::pow(q, P);
            break;
        case 4:
            U = U0 * std::pow(q, P);
            break;
        case 1:
            // The logarithm would turn the wind negative close to the ground: with R = 1 this
            // happens below q of about 0.0007, so the speed is cut off at zero.
            U = std::max(0.0f, U0 * (1.0f + 0.137f * std::log(q) - 0.047f * std::log(R)));
            break;
        default: {  // 2 and 3
            // Only the speeds inside C and Iu are converted to m/s; the leading U0 keeps the
            // user's units. With GRAV = 32.2, s is 0.305 and a U0 of 100 enters as 30.5.
            const float C = 0.0573f * std::sqrt(1.0f + 0.15f * s * U0);
            const float Iu = 0.06f * (1.0f + 0.043f * s * U0) * std::pow(q, -0.22f);
            U = std::max(0.0f, U0 * (1.0f + C * std::log(q)) * (1.0f - 0.41f * Iu * std::log(R)));
            break;
        }
        }
    }
    IERR = 0;
    const float alpha = ANGLE * 0.017453292f;
    V[0] = U * std::cos(alpha);
    V[1] = U * std::sin(alpha);
    V[2] = 0.0f;
}

}  // namespace tuvel
