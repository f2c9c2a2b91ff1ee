/*
 * Computes two water speeds at a point of a member: the peak speed across its axis over a linear
 * wave cycle, and the horizontal orbital speed at time 0. Both routines read the wave row,
 * direction cosines and member axes from shared state, and hand the point to WKIN84 where they
 * need full kinematics. WKIN84 works through that same state, so they set the theory code, time,
 * axes or print level before a call and put them back after it. IERR is written only on failure,
 * so a caller has to clear it first.
 */
#include "loads/integration/maximum_velocities.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "loads/drivers/frequency_step_state.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/error_return.hpp"
#include "platform/fortran_io.hpp"
#include "state/run/load_pass_state.hpp"
#include "waves/point_kinematics.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "state/deck/seain_card.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

namespace tuvel {

namespace {

// WUM084 uses STOKES5 and NEWWAVE as the two ends of a range, so codes 6 and 7 take the same path
// as 5 and 8.
constexpr int AIRY = 1, STOKES5 = 5, NEWWAVE = 8, CALM = 9;

void line(int level, const char* text) {
    if (LISTING_CONTROL.PRINT_LEVEL < level) return;
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, "(A)", text);
}

// Wave rows count from 1. Both routines test the row before they index the coefficient tables with
// it.
bool wave_row_valid(int iw) { return iw >= 1 && iw <= MAX_DISTINCT_WAVES; }

void vmax_leaving(float VNMAX, int IERR) {
    line(9, " LEAVING SUBROUTINE VMAX84");
    if (LISTING_CONTROL.PRINT_LEVEL >= 11) {
        const int lu = LISTING_CONTROL.LU;
        ADVANCE_LISTING_LINES(3);
        fio::write(lu, "(A)", "    WITH OUTPUT PARAMETERS:");
        fio::write(lu, "(A,I5)", "    IERR = ", IERR);
        fio::write(lu, "(A,G10.4)", "    VNMAX=", VNMAX);
    }
}

}  // namespace

// Finds the two wave phases at which the normal speed has its extremes, evaluates wave plus
// current at each, and returns the larger speed. The phases come from the wave part alone; the
// current is added when the speed is formed.
void VMAX84(std::span<const float, 3> XYZS, float& VNMAX, int& IERR) {
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    line(9, " ENTERING SUBROUTINE VMAX84");
    if (level >= 10) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH INPUT PARAMETERS:");
        fio::write(lu, "(A,3G10.4)", "    XYZS: ", XYZS);
    }
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    // Components 1 and 3 lie across the member; component 2 runs along its axis and does not count
    // towards normal speed.
    const float c1 = mk.CVEL(1), c3 = mk.CVEL(3);

    // With no wave the current alone gives the speed, and no wave row is needed. LOADFS 2 is
    // excluded because its row comes from the frequency step, whatever the theory code says.
    if (SEA_STEP_STATE.IWTHE == CALM && RUN_CONTROL.LOADFS != 2) {
        VNMAX = std::sqrt(c1 * c1 + c3 * c3);
        if (IERR < 0) WRITE_ERROR_RETURN("VMAX84", IERR);
        vmax_leaving(VNMAX, IERR);
        return;
    }
    // This has to come before the row is read and checked below, since it replaces the row in use.
    if (RUN_CONTROL.LOADFS == 2) SEA_STEP_STATE.IW = FREQUENCY_STEP_STATE.IOMG_FREQ;
    const int iw = SEA_STEP_STATE.IW;
    if (!wave_row_valid(iw)) {
        IERR = -1;
        WRITE_ERROR_RETURN("VMAX84", IERR);
        return;
    }

    // The queries below overwrite these shared values, and the loop itself changes the theory code
    // and the time. They are put back once both phases have been evaluated.
    const auto saved_wvel = mk.WVEL;
    const auto saved_wacc = mk.WACC;
    const int saved_code = SEA_STEP_STATE.IWTHE;
    const float saved_time = MEMBER_STATE.TIME;

    float z = XYZS[2];
    // E below is tanh(k z) and P is divided by it, so a height near 0 is replaced by a hundredth
    // of the height difference of the ends: ends at 2 and 12 give 0.1. The queries still use the
    // height in XYZS.
    if (std::abs(z) < 0.001f) z = std::abs(mk.XP2(3) - mk.XP1(3)) / 100.0f;
    const float omega = WAVE_THEORY_COEFFICIENTS.OMEGA(iw);
    const float k = WAVE_THEORY_COEFFICIENTS.WAVENUMBER(iw);
    const float cb = MEMBER_STATE.COSB, sb = MEMBER_STATE.SINB;
    const auto& R = MEMBER_STATE.ROTM;
    const float a11 = R(1, 1), a12 = R(1, 2), a13 = R(1, 3);
    const float a31 = R(3, 1), a32 = R(3, 2), a33 = R(3, 3);
    // B, C and D are products of two columns of ROTM summed over rows 1 and 3, the two directions
    // across the member. B and C couple horizontal with vertical flow, D couples the two
    // horizontal directions.
    const float B = a11 * a13 + a31 * a33;
    const float C = a12 * a13 + a32 * a33;
    const float D = a11 * a12 + a31 * a32;
    const float Bp = -(B * cb + C * sb);
    // In linear theory the vertical velocity amplitude is tanh(k z) times the horizontal one, with
    // z measured from the seabed.
    const float E = std::tanh(k * z);
    // Normal speed squared over U^2: P cos^2 + Q sin^2 plus the cross term in Bp; P is the part of
    // the crest phase, Q the part a quarter cycle later.
    const float P = ((a11 * a11 + a31 * a31) * cb + 2.0f * D * sb) * cb + (a12 * a12 + a32 * a32) * sb * sb;
    const float vert = a13 * a13 + a33 * a33;
    std::array<float, 2> thetex{0.0f, 0.0f};
    if (std::abs(Bp) < 0.001f) {
        // Without the cross term the extremes lie at the crest and a quarter cycle after it.
        if (vert * E * E > P) thetex[1] = 1.5707964f;
    } else {
        // Setting the derivative of the squared speed to zero gives Bp tan^2 + M tan - Bp = 0,
        // with M = (P - Q) / E. The two roots multiply to -1, so the phases lie a quarter cycle
        // apart. With Bp = 0.5 and M = 0, J is 1 and the phases are 45 and -45 degrees.
        const float M = P / E - vert * E;
        const float J = std::sqrt(4.0f * Bp * Bp + M * M);
        thetex[0] = std::atan((J - M) / (2.0f * Bp));
        thetex[1] = std::atan(-(M + J) / (2.0f * Bp));
    }
    if (level >= 12) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    INTERNAL PARAMETERS:");
        fio::write(lu, "(A,I2,A,G10.4,A,G10.4)", "    IW=", iw, " OMG=", omega, " VK=", k);
    }

    // The phases were derived from linear theory, so the queries must use it too, whatever theory
    // the wave has.
    SEA_STEP_STATE.IWTHE = AIRY;
    const float x_along = XYZS[0] * cb + XYZS[1] * sb;
    float vn_max = 0.0f;
    for (int i = 1; i <= 2; ++i) {
        // Solves omega t - k x = phase for the time at which the wanted phase passes the point.
        const float t = (k * x_along + thetex[i - 1]) / omega;
        MEMBER_STATE.TIME = t;
        int status = 0;
        WKIN84(XYZS, t, status);
        if (status < 0) {
            IERR = -1;
            WRITE_ERROR_RETURN("VMAX84", IERR);
            return;
        }
        const float u1 = mk.WVEL(1) + c1, u3 = mk.WVEL(3) + c3;
        const float vn = std::sqrt(u1 * u1 + u3 * u3);
        vn_max = i == 1 ? vn : std::max(vn_max, vn);
        if (level >= 12) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu, "(A,I1,A,G10.4,A,G10.4,A,2G10.4,A,2G10.4,A,G10.4)", "    I=", i, " THETEX=",
                       thetex[i - 1], " TIME=", t, " WVEL(1,3): ", mk.WVEL(1), mk.WVEL(3), " CVEL(1,3): ", c1, c3,
                       " VN=", vn);
        }
    }
    VNMAX = vn_max;
    mk.WVEL = saved_wvel;
    mk.WACC = saved_wacc;
    SEA_STEP_STATE.IWTHE = saved_code;
    MEMBER_STATE.TIME = saved_time;
    vmax_leaving(VNMAX, IERR);
}

// Takes linear waves from the closed formula and codes 5 to 8 from WKIN84. Any other code, calm
// included, keeps a zero velocity and gives UM0 = 0, as does a failure.
void WUM084(std::span<const float, 3> XYZS, float& UM0, int& IERR) {
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const int iw = SEA_STEP_STATE.IW;
    const int code = SEA_STEP_STATE.IWTHE;
    const float time = 0.0f;
    line(7, " ENTERING SUBROUTINE WUM084");
    if (level >= 8) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu, "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu, "(A,I3,A,I3,A,G10.4,A,G10.4,A,G10.4)", "    IW=", iw, "IWTHE=", code, "H=", MEMBER_STATE.H,
                   "T=", MEMBER_STATE.T, " TIME=", time);
        fio::write(lu, "(A,3G10.4)", "    Pin: ", XYZS);
    }
    const float cb = MEMBER_STATE.COSB, sb = MEMBER_STATE.SINB;
    const float x = XYZS[0], y = XYZS[1], z = XYZS[2];
    const float d = WATER_DEPTH_STATE.DEPTH;
    std::array<float, 2> vel{0.0f, 0.0f};
    bool scaled = false;   // the kinematics query applies the factors itself
    // The row is tested only for the codes that go on to use a wave, so a calm sea passes with any
    // row number.
    if ((code == AIRY || (code >= STOKES5 && code <= NEWWAVE)) && !wave_row_valid(iw)) {
        IERR = -1;
    } else if (code == AIRY) {
        const float a = WAVE_THEORY_COEFFICIENTS.AMPLITUDE(iw);
        const float omega = WAVE_THEORY_COEFFICIENTS.OMEGA(iw);
        const float k = WAVE_THEORY_COEFFICIENTS.WAVENUMBER(iw);
        const float sinhkd = WAVE_THEORY_COEFFICIENTS.SINHKD(iw);
        const float phase = omega * time - k * (x * cb + y * sb);
        const int option = SEA_STEP_STATE.AIRY_KINEMATICS_OPTION;
        float zq = z;
        // Options below 2 hold the velocity above still water at its still-water value. Option 2
        // uses the height as it is.
        if (option < 2) {
            zq = std::min(z, d);
        } else if (option == 3) {
            const float eta = a * std::cos(phase);
            // Stretches the water column so that the surface maps to still water and the seabed
            // stays at 0. With d = 10 and eta = 2, heights 12, 6 and 0 become 10, 5 and 0.
            zq = (z - eta - d) / (eta / d + 1.0f) + d;
        }
        // A SINHKD of 0 selects the deep-water form, which is the limit of cosh(k z) / sinh(k d)
        // for large k d and needs no division.
        const float factor = sinhkd == 0.0f ? a * std::exp(k * (zq - d)) : a * std::cosh(k * zq) / sinhkd;
        const float u = factor * omega * std::cos(phase);
        vel = {cb * u, sb * u};
    } else if (code >= STOKES5 && code <= NEWWAVE) {
        // The theory's own horizontal velocity at time 0: the point query in global axes, with the
        // surface clipping of each theory, and without the tank's scattered wave.
        const auto saved_rotm = MEMBER_STATE.ROTM;
        const auto saved_wvel = MEMBER_KINEMATICS.WVEL;
        const auto saved_wacc = MEMBER_KINEMATICS.WACC;
        const int saved_tank = TANK_PARAMETERS.ACTIVE;
        const int saved_level = LISTING_CONTROL.PRINT_LEVEL;
        // With the identity as rotation, WVEL(1) and WVEL(2) are the global horizontal components.
        MEMBER_STATE.ROTM = {};
        for (int i = 1; i <= 3; ++i) MEMBER_STATE.ROTM(i, i) = 1.0f;
        TANK_PARAMETERS.ACTIVE = 0;
        // Keeps the inner query's trace off the listing; a level already below 0 stays as it is.
        LISTING_CONTROL.PRINT_LEVEL = std::min(saved_level, 0);
        int status = 0;
        WKIN84(XYZS, time, status);
        LISTING_CONTROL.PRINT_LEVEL = saved_level;
        if (status < 0) {
            // No early return here: the saved state below has to be put back after a failed query
            // as well.
            IERR = status;
        } else {
            vel = {MEMBER_KINEMATICS.WVEL(1), MEMBER_KINEMATICS.WVEL(2)};
        }
        MEMBER_STATE.ROTM = saved_rotm;
        MEMBER_KINEMATICS.WVEL = saved_wvel;
        MEMBER_KINEMATICS.WACC = saved_wacc;
        TANK_PARAMETERS.ACTIVE = saved_tank;
        scaled = true;
    }
    if (!scaled) {
        // Reached by the closed formula; velocities from the query already carry these factors,
        // and a second pass would square them.
        const float f = LCP_COEFFICIENT_STATE.KINEMATICS_FACTOR * SEAIN_CARD.KINSCA;
        vel[0] *= f;
        vel[1] *= f;
    }
    UM0 = std::sqrt(vel[0] * vel[0] + vel[1] * vel[1]);
    if (IERR < 0) WRITE_ERROR_RETURN("WUM084", IERR);
    line(7, " LEAVING SUBROUTINE WUM084");
    if (level >= 10) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    INTERNAL PARAMETERS WKIN84:");
        fio::write(lu, "(A,3G10.4,A,G10.4)", "    VEL: ", vel[0], vel[1], 0.0f, " ZW=", z);
    }
}

}  // namespace tuvel
