/*
 * Builds the time, frequency and direction data shared by the constrained-wave routines, and fits
 * a NewWave to a wanted height. CONSTRAINED_WAVE_FFT_AXIS_SETUP must run first, since
 * CONSTRAINED_WAVE_GEOMETRY_SETUP reads the direction cosines it stores, and the two rotations
 * then read the matrices made from them. NEWWAVE_HEIGHT_ITERATION works on the caller's arrays
 * alone and expects the elevation to start as a copy of the reference one. Results otherwise pass
 * through global blocks, so a new set-up overwrites the previous one.
 */
#include "impact/constrained_wave_geometry.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "state/sea/irregular_sea_data.hpp"
#include "state/run/simulation_control.hpp"
#include "runtime/unit_conversions.hpp"
#include "state/sea/constrained_wave_arrays.hpp"
#include "impact/impact_services.hpp"
#include "impact/load_time_vector.hpp"
#include "runtime/listing_messages.hpp"
#include "state/sea/constrained_wave_settings.hpp"

namespace tuvel {

void CONSTRAINED_WAVE_FFT_AXIS_SETUP(const int& n, const float& dt) {
    ConstrainedWaveFftAxisBlock& ax = CONSTRAINED_WAVE_FFT_AXIS;
    ax.n = n;
    // For n = 10 and dt = 0.5 s this gives 1024 samples, 1025 times, T_F = 512 s, 513 frequencies
    // and w_N = 6.283 rad/s. The step dw is then 0.01227 rad/s, equal to 2 pi / T_F. n must be at
    // least 1, or the division by N_F / 2 has a zero divisor.
    ax.N_F = 1 << n;
    ax.M = ax.N_F + 1;
    ax.dt = dt;
    ax.T_F = static_cast<float>(ax.N_F) * dt;
    ax.w_N = 6.2831855f * (1.0f / (2.0f * dt));
    ax.K = ax.N_F / 2 + 1;
    ax.dw = ax.w_N / static_cast<float>(ax.N_F / 2);
    ax.t_L = SEASTS(SEASTS_START);
    ax.L_L = SEASTS(SEASTS_LENGTH);
    ax.dt_L = SEASTS(SEASTS_TIME_STEP);
    ax.NSTEP_L = static_cast<int>(SEASTS(SEASTS_STEPS));
    const IrregularSeaSpectrumRecord& sea = IRREGULAR_SEA_DATA.SPECTRUM(1);
    ax.beta_deg = sea.DIRECTION;
    ax.ndir = sea.NELDIR;
    ax.beta = DEG_TO_RAD(ax.beta_deg);
    CONSTRAINED_WAVE_DIRECTION.COS_BETA = std::cos(ax.beta);
    CONSTRAINED_WAVE_DIRECTION.SIN_BETA = std::sin(ax.beta);

    ConstrainedWaveGeometryBlock& g = CONSTRAINED_WAVE_GEOMETRY;
    // Clearing first leaves angle 0, the main direction, as the one used when ndir is 1.
    g.DIRECTION_ANGLES = {};
    if (ax.ndir == 1) {
        g.NUMBER_OF_ANGLES = 1;
    } else {
        g.NUMBER_OF_ANGLES = 5;
        // Any other direction count gives the same five angles: -90, -45, 0, 45 and 90 degrees,
        // held in radians.
        for (int k = 0; k <= 4; ++k) g.DIRECTION_ANGLES(k + 1) = -1.5707964f + static_cast<float>(k) * 0.7853982f;
    }
    CONSTRAINED_WAVE_SETTINGS.ACTIVE = 0;
}

void CONSTRAINED_WAVE_GEOMETRY_SETUP(const float& x_c, const float& y_c) {
    const float c = CONSTRAINED_WAVE_DIRECTION.COS_BETA;
    const float s = CONSTRAINED_WAVE_DIRECTION.SIN_BETA;
    // This is the point projected on the main wave direction, the same x that ROTATE_TO_WAVE_AXES
    // returns for it. At 90 degrees the point (3, 4) gives 4.
    CONSTRAINED_WAVE_SETTINGS.CREST_POSITION = x_c * c + y_c * s;
    ConstrainedWaveGeometryBlock& g = CONSTRAINED_WAVE_GEOMETRY;
    g.REFERENCE_POINT = {};
    g.REFERENCE_POINT(1) = x_c;
    g.REFERENCE_POINT(2) = y_c;
    g.GLOBAL_TO_WAVE(1, 1) = c;
    g.GLOBAL_TO_WAVE(1, 2) = s;
    g.GLOBAL_TO_WAVE(2, 1) = -s;
    g.GLOBAL_TO_WAVE(2, 2) = c;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) g.WAVE_TO_GLOBAL(i, j) = g.GLOBAL_TO_WAVE(j, i);
}

namespace {

void rotate(const Table2<float, 2, 2>& R, std::span<const float, 3> p, std::span<float, 3> r) {
    // Copying the coordinates before writing lets point and result be the same storage.
    const float x = p[0], y = p[1], z = p[2];
    r[0] = R(1, 1) * x + R(1, 2) * y;
    r[1] = R(2, 1) * x + R(2, 2) * y;
    r[2] = z;
}

}  // namespace

void ROTATE_TO_WAVE_AXES(std::span<const float, 3> point, std::span<float, 3> result, int& status) {
    rotate(CONSTRAINED_WAVE_GEOMETRY.GLOBAL_TO_WAVE, point, result);
    status = 0;
}

void ROTATE_FROM_WAVE_AXES(std::span<const float, 3> point, std::span<float, 3> result, int& status) {
    rotate(CONSTRAINED_WAVE_GEOMETRY.WAVE_TO_GLOBAL, point, result);
    status = 0;
}

// This only writes the message; setting a negative status and returning is left to the caller.
void CONSTRAINED_SETUP_FAILURE(const char* routine) {
    WRITE_ERROR_LINES(1, {std::string("CONSTRAINED WAVE SET-UP FAILED IN ") + routine}, "");
}

void NEWWAVE_HEIGHT_ITERATION(std::span<const float> u, std::span<const float> a, std::span<const float> b,
                              std::span<const float> eta, std::span<float> E, const int& i_p, const float& T_s,
                              const float& dt, const float& H, float& c_A, float& c_S, int& status) {
    status = 0;
    const int M = static_cast<int>(E.size());
    // Truncation keeps the window within T_s on each side: T_s = 9.7 s and dt = 0.5 s give m = 19.
    // Requiring m of at least 1 also keeps the neighbours of i_p, read for the slope below, inside
    // the series.
    const int m = static_cast<int>(T_s / dt);
    const int first = i_p - m;
    const int last = i_p + m;
    const auto at = [](std::span<const float> v, int i) { return v[static_cast<std::size_t>(i - 1)]; };
    // A window outside the series, or one without a sample either side of the peak, holds no trough.
    if (m < 1 || first < 1 || last > M || u.size() < E.size() || a.size() < E.size() || b.size() < E.size() ||
        eta.size() < E.size()) {
        CONSTRAINED_SETUP_FAILURE("NEWWAVE_FROM_SPECTRUM");
        status = -1;
        return;
    }
    // Height of the unit NewWave: the trough is the lowest value below 1.0 in the window.
    float lowest = 1.0f;
    int trough = 0;
    for (int i = first; i <= last; ++i)
        if (at(u, i) < lowest) {
            lowest = at(u, i);
            trough = i;
        }
    const float H_1 = trough > 0 ? at(u, i_p) - at(u, trough) : 0.0f;
    // Written as a negated test so that a NaN height is refused too, before H_1 is used as a
    // divisor.
    if (!(H_1 > 0.0f)) {
        CONSTRAINED_SETUP_FAILURE("NEWWAVE_FROM_SPECTRUM");
        status = -1;
        return;
    }
    const float eta_p = at(eta, i_p);
    const float slope_p = (at(eta, i_p + 1) - at(eta, i_p - 1)) / (2.0f * dt);
    // With a = 1 and b = 0 at the peak, E there becomes H / H_1. For H = 16, a unit peak of 1.0
    // and a trough of -0.6, H_1 is 1.6 and the crest starts at 10. The b term cancels the slope of
    // eta at the peak.
    for (int i = 1; i <= M; ++i)
        E[static_cast<std::size_t>(i - 1)] += -slope_p * at(b, i) + (H / H_1 - eta_p) * at(a, i);
    // The irregular sea also changes the trough, so the first estimate can miss H. A crest of 10
    // and trough of -5 leave e = 1 for H = 16, and a is added with weight 1 / 1.6 = 0.625. The
    // correction is applied before the tolerance test, and the loop ends after ten passes at the
    // latest.
    for (int pass = 1; pass <= 10; ++pass) {
        const float C = E[static_cast<std::size_t>(i_p - 1)];
        float T = 1.0f;
        for (int i = first; i <= last; ++i) T = std::min(T, E[static_cast<std::size_t>(i - 1)]);
        const float e = H - (C - T);
        for (int i = 1; i <= M; ++i) E[static_cast<std::size_t>(i - 1)] += at(a, i) * e / H_1;
        if (std::fabs(e) < 1e-6f) break;
    }
    // The shape is 1 and the slope profile 0 at the peak, so the rise of E there is the total
    // weight given to a. c_S holds the slope of eta itself, while b entered E with the opposite
    // sign.
    c_A = E[static_cast<std::size_t>(i_p - 1)] - eta_p;
    c_S = slope_p;
    if (!std::isfinite(c_A) || !std::isfinite(c_S)) {
        CONSTRAINED_SETUP_FAILURE("NEWWAVE_FROM_SPECTRUM");
        status = -1;
    }
}

void IMPACT_ARRAYS_RELEASE() {
    ConstrainedWaveArraysBlock& w = CONSTRAINED_WAVE_ARRAYS;
    for (std::vector<float>* v : {&w.SIMULATION_TIME, &w.REFERENCE_KINEMATICS, &w.REFERENCE_ELEVATION,
                                  &w.UNIT_NEWWAVE, &w.NEWWAVE_SHAPE, &w.NEWWAVE_SLOPE, &w.CONSTRAINED_ELEVATION,
                                  &w.SF_ELEVATION}) {
        // clear() alone keeps the capacity, hence the request to shrink. Vectors that are already
        // empty pass through unchanged, so this also suits a set-up that stopped partway through
        // its allocations.
        v->clear();
        v->shrink_to_fit();
    }
    TIMe_vec_load.clear();
    TIMe_vec_load.shrink_to_fit();
}

}  // namespace tuvel
