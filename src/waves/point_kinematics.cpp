#include "waves/point_kinematics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/run/simulation_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/run/impact_switches.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "state/run/load_pass_state.hpp"
#include "waves/cnoidal.hpp"
#include "waves/diffraction.hpp"
#include "waves/newwave.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "state/deck/seain_card.hpp"
#include "waves/stokes5.hpp"
#include "waves/stream_function.hpp"
#include "waves/vector_angle.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

namespace tuvel {

namespace {

using Complex = std::complex<float>;
using Vec3 = std::array<float, 3>;

constexpr float TWO_PI = 6.2831855f;

enum TheoryCode { AIRY = 1, STOKES5 = 5, STREAM_FUNCTION = 6, CNOIDAL = 7, NEWWAVE = 8, CALM_SEA = 9 };

// The bounds error of the project's one form, always with the offending index.
void limit_error(const char* table, int limit, int index) {
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, "(A,A,A,I0,A,I0)", " *** ERROR: ", table, " exceeds its limit of ", limit,
               ", index ", index);
}

bool wave_index_valid(int iw, int code) {
    // The linear waves of a frequency-domain sea of wave heights are the rows the depth's
    // frequency-domain set-up filled, one per frequency; there are no deterministic waves then.
    if (code == AIRY && RUN_CONTROL.LOADFS == 2 && RUN_CONTROL.LINMET == 2) {
        const int n = std::clamp(static_cast<int>(WAVFRQ(1) + 0.1f), 0, std::min(AMP_ROOM, MAX_DISTINCT_WAVES));
        if (iw >= 1 && iw <= n) return true;
        limit_error("WAVE_THEORY_COEFFICIENTS", n, iw);
        return false;
    }
    const int nwaves = WAVE_LIST_COUNTERS.NWAVES;
    if (iw >= 1 && iw <= nwaves && nwaves <= MAX_DISTINCT_WAVES) return true;
    limit_error("DETERMINISTIC_WAVE_TABLE", std::min(nwaves, MAX_DISTINCT_WAVES), iw);
    return false;
}

void entry_trace(const char* routine) {
    if (LISTING_CONTROL.PRINT_LEVEL < 7) return;
    ADVANCE_LISTING_LINES(2);
    fio::write(LISTING_CONTROL.LU, "(/A,A)", " ENTERING SUBROUTINE ", routine);
}

void error_and_leaving_trace(const char* routine, int ierr) {
    const int lu = LISTING_CONTROL.LU;
    if (ierr < 0) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu, "(/A,A/A,I5)", " *** ERROR RETURN FROM ", routine, "     ERROR FLAG = ", ierr);
    }
    if (LISTING_CONTROL.PRINT_LEVEL >= 7) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A,A)", " LEAVING SUBROUTINE ", routine);
    }
}

// Loads the wave in use into the cnoidal and stream-function states. The surface query leaves
// the single-precision height and period to the impact code while impact sea states exist; the
// kinematics query loads everything and clears the four cnoidal values.
void load_theory_states(bool kinematics_query) {
    const float d = WATER_DEPTH_STATE.DEPTH;
    const float h = MEMBER_STATE.H;
    const float t = MEMBER_STATE.T;
    const bool single_copies = kinematics_query || IMPACT_SWITCHES.NUMBER_OF_IMPACT_CASES < 1;

    CnoidalStateBlock& cn = CNOIDAL_STATE;
    cn.H = h;
    cn.T = t;
    cn.D = d;
    cn.D4 = d;
    if (single_copies) {
        cn.H4 = h;
        cn.T4 = t;
    }
    if (kinematics_query) {
        cn.ETA_T = 0.0;
        cn.MP = 0.0;
        cn.K = 0.0;
        cn.D_MINUS_ETA_T = 0.0;
    }

    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    sf.D = d;
    if (single_copies) {
        sf.T = t;
        sf.H = h;
    }
    sf.SF_CURRENT_TYPE = 0;
    sf.SF_CURRENT_BED = 0.0;
    sf.SF_CURRENT_SURFACE = 0.0;
    sf.SF_SHEAR = 0.0;
    sf.XCOEF.fill(0.0);
}

// Distance of the point along the wave direction.
float along_wave(std::span<const float, 3> xp) {
    return xp[0] * MEMBER_STATE.COSB + xp[1] * MEMBER_STATE.SINB;
}

// Phase of the wave at the point at time t. Airy waves of the frequency domain with the second
// linearisation method take the phase from the wave number and frequency themselves.
float wave_phase(int iw, int code, float x_along, float t) {
    if (code == AIRY && RUN_CONTROL.LOADFS == 2 && RUN_CONTROL.LINMET == 2) {
        return WAVE_THEORY_COEFFICIENTS.WAVENUMBER(iw) * x_along - WAVE_THEORY_COEFFICIENTS.OMEGA(iw) * t;
    }
    const float c = DETERMINISTIC_WAVE_TABLE.WAVE(iw, 9);
    const float L = DETERMINISTIC_WAVE_TABLE.WAVE(iw, 13);
    return (x_along - c * t) * TWO_PI / L;
}

bool tank_defined() { return TANK_PARAMETERS.ACTIVE == 1; }

// Scattered-wave factors S_x, S_y, S_z of the tank at the point, recomputed on every query.
struct Scattered {
    Complex sx, sy, sz;
};

bool scattered_factors(int iw, std::span<const float, 3> xp, Scattered& s) {
    int n = TANK_PARAMETERS.MAXQ;   // working copy: the coefficients may lower it for this query
    if (n < 0 || n > MAX_PARTIAL_WAVE_ORDER) {
        limit_error("HANKEL_SERIES", MAX_PARTIAL_WAVE_ORDER, n);
        return false;
    }
    const int lu = LISTING_CONTROL.LU;
    const int prsw = TANK_PARAMETERS.PRSW;
    const float a = TANK_PARAMETERS.DIAM / 2.0f;
    const float k = WAVE_THEORY_COEFFICIENTS.WAVENUMBER(iw);
    std::array<Complex, MAX_PARTIAL_WAVE_ORDER + 1> h{}, hp{}, q{};
    HANKEL_SERIES(n, h, hp, k * a);
    QNCOF(n, q, hp, lu, prsw);
    SCAT(xp[0], xp[1], TANK_PARAMETERS.X, TANK_PARAMETERS.Y, a, k, LCP_COEFFICIENT_STATE.BETA, q, s.sx, s.sy,
         s.sz, n, lu, prsw);
    return true;
}

// Scattered elevation Im(A S_z e^(i omega t)).
float scattered_elevation(float amplitude, Complex sz, float omega, float t) {
    const float wt = omega * t;
    return amplitude * (sz.imag() * std::cos(wt) + sz.real() * std::sin(wt));
}

// Reloads the stream-function coefficients of wave iw and fills the harmonic tables of the phase.
bool load_stream_function(int iw, float theta, bool with_sines) {
    const int nn = static_cast<int>(std::lround(WAVE_THEORY_COEFFICIENTS.SF_COUNT(iw)));
    if (nn < 1 || nn > SF_MAX_COEFFICIENT) {
        limit_error("XCOEF", SF_MAX_COEFFICIENT, nn);
        return false;
    }
    StreamFunctionStateBlock& sf = STREAM_FUNCTION_STATE;
    sf.NN = nn;
    for (int j = 0; j <= SF_MAX_COEFFICIENT; ++j) sf.XCOEF[j] = WAVE_THEORY_COEFFICIENTS.SF_COEFFICIENTS(iw, j + 1);
    for (int n = 1; n <= nn - 1; ++n) {
        const double nt = static_cast<double>(n) * static_cast<double>(theta);
        sf.COSTAB(1, n) = std::cos(nt);
        if (with_sines) sf.SINTAB(1, n) = std::sin(nt);
    }
    return true;
}

// Surface elevation of the stream-function wave at the loaded phase, from a first estimate of
// half the height times cos(theta).
double stream_function_elevation(float theta, float height) {
    std::array<double, 1> eta{0.5 * std::cos(static_cast<double>(theta)) * height};
    double errorh = 0.0;
    FSCALC(2, errorh, 1, height, eta);
    return eta[0];
}

void load_cnoidal_wave(int iw) {
    CnoidalStateBlock& cn = CNOIDAL_STATE;
    cn.L = DETERMINISTIC_WAVE_TABLE.WAVE(iw, 13);
    cn.ETA_T = WAVE_THEORY_COEFFICIENTS.CNOIDAL(iw, 1);
    cn.MP = WAVE_THEORY_COEFFICIENTS.CNOIDAL(iw, 2);
    cn.K = WAVE_THEORY_COEFFICIENTS.CNOIDAL(iw, 3);
    cn.D_MINUS_ETA_T = WAVE_THEORY_COEFFICIENTS.CNOIDAL(iw, 4);
}

// The NewWave query of mode 2 (surface) or 3 (surface and kinematics). The set-up arguments the
// query modes do not read are passed as placeholders; the values it writes back are dropped.
struct NewwaveResult {
    float etan = 0.0f, velx = 0.0f, accx = 0.0f, velz = 0.0f, accz = 0.0f;
};

void newwave_query(int iopt, float x_along, float t, float zj, NewwaveResult& r, int& ierr) {
    const int spectr = static_cast<int>(std::lround(NEWWAVE_CARD.NEWWAVE(1)));
    int freez = 0, nf = 0;
    float ds = 0.0f, delta = 0.0f, tz = 0.0f, length = 0.0f;
    const float zero = 0.0f;
    const float theta = TWO_PI * NEWWAVE_CARD.NEWWAVE(8) / 360.0f;
    EVAKIN(iopt, 0, spectr, freez, 0, PHYSICAL_CONSTANTS.G4, MEMBER_STATE.H, zero, zero, zero, theta,
           WATER_DEPTH_STATE.DEPTH, zero, ds, delta, nf, zero, zero, x_along, t, NEWWAVE_CARD.NEWWAVE(11), zj, 0,
           {}, {}, tz, length, r.etan, r.velx, r.accx, r.velz, r.accz, ierr);
}

}  // namespace

void WSUR84(std::span<const float, 3> XP, float& ZW, int& IERR) {
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const int iw = SEA_STEP_STATE.IW;
    const int code = SEA_STEP_STATE.IWTHE;
    entry_trace("WSUR84");
    if (level >= 8) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu, "(A,I3,A,I3,A,G10.4,A,G10.4,A,G10.4)", "    IW=", iw, " IWTHE=", code, " H=", MEMBER_STATE.H,
                   " T=", MEMBER_STATE.T, " TIME=", MEMBER_STATE.TIME);
    }
    load_theory_states(false);

    const float d = WATER_DEPTH_STATE.DEPTH;
    const float t = MEMBER_STATE.TIME;
    if (code == CALM_SEA) {
        // The still-water level needs no wave row: the frequency-domain driver cuts its members
        // on the calm sea with no deterministic wave at all.
        ZW = d;
    } else if (!wave_index_valid(iw, code)) {
        IERR = -1;
    } else {
        const float x_along = along_wave(XP);
        const float theta = wave_phase(iw, code, x_along, t);
        switch (code) {
        case AIRY: {
            const float amplitude = WAVE_THEORY_COEFFICIENTS.AMPLITUDE(iw);
            const float eta_i = amplitude * std::cos(theta);
            const int wavopt = TANK_PARAMETERS.WAVOPT;
            if (!tank_defined() || wavopt == 2) {
                ZW = d + eta_i;
                break;
            }
            Scattered s;
            if (!scattered_factors(iw, XP, s)) {
                IERR = -1;
                break;
            }
            const float eta_s = scattered_elevation(amplitude, s.sz, WAVE_THEORY_COEFFICIENTS.OMEGA(iw), t);
            ZW = wavopt == 1 ? d + eta_s : d + eta_i + eta_s;
            break;
        }
        case STOKES5:
            ZW = STOKES5_SURFACE(x_along, t, iw, d);
            break;
        case STREAM_FUNCTION:
            if (!load_stream_function(iw, theta, false)) {
                IERR = -1;
                break;
            }
            ZW = static_cast<float>(d + stream_function_elevation(theta, DETERMINISTIC_WAVE_TABLE.WAVE(iw, 4)));
            break;
        case CNOIDAL: {
            load_cnoidal_wave(iw);
            float eta = 0.0f;
            CNOIDAL_SURFACE(theta, eta);
            ZW = d + eta;
            break;
        }
        case NEWWAVE: {
            NewwaveResult r;
            int status = IERR;
            newwave_query(2, x_along, t, XP[2] - d, r, status);
            IERR = status;
            if (status >= 0) ZW = d + r.etan;
            break;
        }
        case CALM_SEA:
            ZW = d;
            break;
        default:
            break;  // no branch: ZW is left as it is
        }
        // A broken wave row must not pass as a surface.
        const bool has_branch = code == AIRY || (code >= STOKES5 && code <= NEWWAVE);
        if (has_branch && IERR >= 0 && std::isnan(ZW)) IERR = -1;
    }

    if (level >= 9) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
        fio::write(lu, "(A,G10.4)", "    ZW=", ZW);
    }
    error_and_leaving_trace("WSUR84", IERR);
}

namespace {

// Velocity and acceleration in the vertical plane of the wave.
struct PlaneKinematics {
    float u = 0.0f, w = 0.0f, udot = 0.0f, wdot = 0.0f;
};

// Evaluation height of an Airy wave by the kinematics option: held at still water (0, 1 or
// negative), continued above it (2, 4 and above), or Wheeler-stretched to the surface eta (3).
float airy_evaluation_height(float z, float d, float eta) {
    const int option = SEA_STEP_STATE.AIRY_KINEMATICS_OPTION;
    if (option <= 1) return std::min(z, d);
    if (option == 3) return d + (z - d - eta) / (1.0f + eta / d);
    return z;
}

// One labelled complex factor of the diffraction print: real and imaginary part, modulus and phase.
void factor_rows(int lu, const char* title, const std::array<const char*, 4>& labels,
                 const std::array<Complex, 4>& values) {
    fio::write(lu, "(A)", title);
    for (int j = 0; j < 4; ++j) {
        const Complex v = values[j];
        const double modulus = std::hypot(static_cast<double>(v.real()), static_cast<double>(v.imag()));
        fio::write(lu, "(A)", labels[j]);
        fio::write(lu, "(5X,1P,4E15.5)", v.real(), v.imag(), modulus, VECTOR_ANGLE(v.imag(), v.real()));
    }
}

void diffraction_print(const std::array<Complex, 4>& incident, const std::array<Complex, 4>& scattered,
                       const std::array<Complex, 4>& resulting) {
    const int lu = LISTING_CONTROL.LU;
    ADVANCE_LISTING_LINES(29);
    fio::write(lu, "(/A)", "     Final Results in WKIN84:");
    factor_rows(lu, "    Incoming Wave Velocity, x-y-z-Pin Direction:",
                {" X-coordinate factor,         CV1 =   ", " Y-coordinate factor,         CV2 =   ",
                 " Z-coordinate factor,         CV3 =   ", "    Pressure,                 CPR =   "},
                incident);
    factor_rows(lu, "    Scattered Wave Velocity, x-y-z-Pin Direction:",
                {" X-coordinate factor,       SCTVX =   ", " Y-coordinate factor,       SCTVY =   ",
                 " Z-coordinate factor,       SCTVZ =   ", "    Pressure,               SCTPR =   "},
                scattered);
    factor_rows(lu, "    Resulting Wave Velocity, x-y-z-Pin Direction:",
                {" X-coordinate factor,      CGVEL1 =   ", " Y-coordinate factor,      CGVEL2 =   ",
                 " Z-coordinate factor,      CGVEL3 =   ", "    Pressure,              CGPRS  =   "},
                resulting);
}

// Airy kinematics with the tank: complex amplitudes under the time factor e^(i omega t) of the
// incident and the scattered wave, kept by the wave option; their real parts at time t are the
// global velocity and acceleration.
void airy_tank_kinematics(float omega, float k, float fc, float fs, float x_along, float t,
                          const Scattered& s, Vec3& vel, Vec3& acc) {
    const int wavopt = TANK_PARAMETERS.WAVOPT;
    const Complex I(0.0f, 1.0f);
    const float phi = k * x_along;
    const Complex E(std::cos(phi), -std::sin(phi));
    const float cb = MEMBER_STATE.COSB, sb = MEMBER_STATE.SINB;

    std::array<Complex, 4> cv{}, cacc{};   // incident velocity (and pressure) and acceleration
    if (wavopt != 1) {
        cv = {omega * fc * cb * E, omega * fc * sb * E, I * omega * fs * E, Complex{}};
        const float w2 = omega * omega;
        cacc = {I * w2 * fc * cb * E, I * w2 * fc * sb * E, -w2 * fs * E, Complex{}};
    }
    std::array<Complex, 4> sv{};            // scattered velocity (and pressure)
    if (wavopt != 2) sv = {omega * fc * s.sx, omega * fc * s.sy, omega * fs * s.sz, Complex{}};
    std::array<Complex, 4> cg{};
    for (int j = 0; j < 4; ++j) cg[j] = cv[j] + sv[j];

    const Complex time_factor(std::cos(omega * t), std::sin(omega * t));
    for (int j = 0; j < 3; ++j) {
        vel[j] = (cg[j] * time_factor).real();
        acc[j] = ((cacc[j] + I * omega * sv[j]) * time_factor).real();
    }
    if (TANK_PARAMETERS.PRSW >= 6) diffraction_print(cv, sv, cg);
}

}  // namespace

void WKIN84(std::span<const float, 3> XP, const float& TIME_IN, int& IERR) {
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const int iw = SEA_STEP_STATE.IW;
    const int code = SEA_STEP_STATE.IWTHE;
    entry_trace("WKIN84");
    if (level >= 8) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu, "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu, "(A,I3,A,I3,A,G10.4,A,G10.4,A,G10.4)", "    IW=", iw, "IWTHE=", code, "H=", MEMBER_STATE.H,
                   "T=", MEMBER_STATE.T, " Time_in=", TIME_IN);
        fio::write(lu, "(A,3G10.4)", "    Pin: ", XP);
    }
    load_theory_states(true);

    const float d = WATER_DEPTH_STATE.DEPTH;
    const float z = XP[2];
    float zw = 0.0f;         // surface height of the stream-function and cnoidal branches
    Vec3 vel{}, acc{};
    bool done = false;       // vectors complete, or a failure: no common end
    bool failed = false;
    PlaneKinematics p;

    if (!wave_index_valid(iw, code)) {
        IERR = -1;
        failed = true;
    } else {
        const float x_along = along_wave(XP);
        const float theta = wave_phase(iw, code, x_along, TIME_IN);
        switch (code) {
        case AIRY: {
            const float amplitude = WAVE_THEORY_COEFFICIENTS.AMPLITUDE(iw);
            const float omega = WAVE_THEORY_COEFFICIENTS.OMEGA(iw);
            const float k = WAVE_THEORY_COEFFICIENTS.WAVENUMBER(iw);
            const float sinhkd = WAVE_THEORY_COEFFICIENTS.SINHKD(iw);
            const bool tank = tank_defined();
            Scattered s{};
            if (tank && TANK_PARAMETERS.WAVOPT != 2 && !scattered_factors(iw, XP, s)) {
                IERR = -1;
                failed = true;
                break;
            }
            const float cos_theta = std::cos(theta), sin_theta = std::sin(theta);
            float eta = amplitude * cos_theta;
            if (tank && TANK_PARAMETERS.WAVOPT != 2) eta += scattered_elevation(amplitude, s.sz, omega, TIME_IN);
            const float zc = airy_evaluation_height(z, d, eta);
            float fc, fs;
            if (sinhkd == 0.0f) {   // deep water
                fc = fs = amplitude * std::exp(k * (zc - d));
            } else {
                fc = amplitude * std::cosh(k * zc) / sinhkd;
                fs = amplitude * std::sinh(k * zc) / sinhkd;
            }
            if (tank) {
                airy_tank_kinematics(omega, k, fc, fs, x_along, TIME_IN, s, vel, acc);
                done = true;
                break;
            }
            p.u = omega * fc * cos_theta;
            p.w = omega * fs * sin_theta;
            p.udot = omega * omega * fc * sin_theta;
            p.wdot = -omega * omega * fs * cos_theta;
            break;
        }
        case STOKES5: {
            const std::array<float, 2> xz{x_along, z};
            std::array<float, 4> out{};
            STOKES5_KINEMATICS(xz, TIME_IN, iw, d, out);
            p = {out[0], out[1], out[2], out[3]};
            break;
        }
        case STREAM_FUNCTION: {
            if (!load_stream_function(iw, theta, true)) {
                IERR = -1;
                failed = true;
                break;
            }
            zw = static_cast<float>(d + stream_function_elevation(theta, MEMBER_STATE.H));
            STREAM_KINEMATICS(DETERMINISTIC_WAVE_TABLE.WAVE(iw, 13), std::min(z, zw));
            const auto& k = STREAM_FUNCTION_STATE.SF_KINEMATICS;   // (dw/dt, du/dt, w, u)
            p = {static_cast<float>(k[3]), static_cast<float>(k[2]), static_cast<float>(k[1]),
                 static_cast<float>(k[0])};
            break;
        }
        case CNOIDAL: {
            load_cnoidal_wave(iw);
            float eta = 0.0f;
            CNOIDAL_SURFACE(theta, eta);
            zw = d + eta;
            CNOIDAL_KINEMATICS(std::min(z, zw), zw);
            const CnoidalKinematicsResultBlock& r = CNOIDAL_KINEMATICS_RESULT;
            p = {static_cast<float>(r.U), static_cast<float>(r.W), static_cast<float>(r.UDOT),
                 static_cast<float>(r.WDOT)};
            break;
        }
        case NEWWAVE: {
            NewwaveResult r;
            int status = IERR;
            newwave_query(3, x_along, TIME_IN, z - d, r, status);
            IERR = status;
            if (status < 0) {
                failed = true;
                break;
            }
            p = {r.velx, r.velz, r.accx, r.accz};
            break;
        }
        default:
            break;  // calm sea and codes without a branch: zero vectors
        }
    }

    if (!failed && !done) {
        const float cb = MEMBER_STATE.COSB, sb = MEMBER_STATE.SINB;
        vel = {p.u * cb, p.u * sb, p.w};
        acc = {p.udot * cb, p.udot * sb, p.wdot};
    }
    const auto has_nan = [](const Vec3& v) { return std::any_of(v.begin(), v.end(), [](float x) { return std::isnan(x); }); };
    if (has_nan(vel) || has_nan(acc)) failed = true;
    if (failed && IERR >= 0) IERR = -1;   // a broken wave row must not pass as kinematics
    if (!failed) {
        // Kinematics factors scale the horizontal components only.
        const float f = LCP_COEFFICIENT_STATE.KINEMATICS_FACTOR * SEAIN_CARD.KINSCA;
        for (int j = 0; j < 2; ++j) {
            vel[j] *= f;
            acc[j] *= f;
        }
        for (int i = 1; i <= 3; ++i) {
            float v = 0.0f, a = 0.0f;
            for (int j = 1; j <= 3; ++j) {
                v += MEMBER_STATE.ROTM(i, j) * vel[j - 1];
                a += MEMBER_STATE.ROTM(i, j) * acc[j - 1];
            }
            MEMBER_KINEMATICS.WVEL(i) = v;
            MEMBER_KINEMATICS.WACC(i) = a;
        }
    }

    if (level >= 9) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
        fio::write(lu, "(A,3G10.4,A,3G10.4)", "    WVEL: ", std::span<const float>(MEMBER_KINEMATICS.WVEL.v),
                   " WACC: ", std::span<const float>(MEMBER_KINEMATICS.WACC.v));
    }
    if (level >= 10) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    INTERNAL PARAMETERS WKIN84:");
        fio::write(lu, "(A,3G10.4,A,3G10.4,A,G10.4)", "    VEL: ", std::span<const float>(vel), " ACC: ",
                   std::span<const float>(acc), " ZW=", zw);
    }
    error_and_leaving_trace("WKIN84", IERR);
}

void SET_SEA_STATE_QUERY_FIELDS(int ISEA) {
    const auto& sea = SEA_STATE_LIST.COL;
    SeaStepStateBlock& s = SEA_STEP_STATE;
    MemberStateBlock& ms = MEMBER_STATE;
    LcpCoefficientStateBlock& lcp = LCP_COEFFICIENT_STATE;
    s.ICUR = sea.I(ISEA, 3);
    s.IWFLG = sea.I(ISEA, 2);
    const float beta = sea.R4(ISEA, 8) * 0.017453292f;
    ms.COSB = std::cos(beta);
    ms.SINB = std::sin(beta);
    lcp.BETA = beta;
    lcp.KINEMATICS_FACTOR = sea.R4(ISEA, 10);
    lcp.BLOCKAGE_FACTOR = sea.R4(ISEA, 11);
    const bool airy = s.IWTHE == AIRY;
    ms.NOSTRETCH = (airy && s.IWFLG == 3) || (!airy && sea.I(ISEA, 12) == 0) ? 0 : -1;
    s.AIRY_KINEMATICS_OPTION = airy ? s.IWFLG : 0;
}

}  // namespace tuvel
