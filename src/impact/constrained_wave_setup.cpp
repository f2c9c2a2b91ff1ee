// Constrained-wave set-up of the FFT simulation: the time axis and geometry, the impact sea state,
// the irregular sea and the NewWave at the reference point, then the NewWave height iteration or
// the stream-function preparation, and the breaking-wave celerity and crest of the impact sea state.
#include "impact/constrained_wave_setup.hpp"

#include <cmath>
#include <new>
#include <vector>

#include "state/run/depth_table.hpp"
#include "state/deck/impact_cards.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/deck/unit_factors.hpp"
#include "impact/constrained_sf_preparation.hpp"
#include "state/sea/constrained_wave_arrays.hpp"
#include "impact/constrained_wave_geometry.hpp"
#include "impact/impact_force_data.hpp"
#include "impact/impact_services.hpp"
#include "state/run/impact_switches.hpp"
#include "impact/prepare3cdata.hpp"
#include "runtime/listing_messages.hpp"
#include "timesim/constrained_stream_function.hpp"
#include "state/sea/constrained_wave_settings.hpp"
#include "timesim/irregular_kinematics_fft.hpp"
#include "timesim/newwave_from_spectrum.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace tuvel {

ConstrainedWaveSetupCallees constrained_wave_setup_default_callees() {
    ConstrainedWaveSetupCallees c{};
    c.IMPACT_FORCE_SETUP = tuvel::IMPACT_FORCE_SETUP;
    c.SET_IMPACT_SEASTATE = tuvel::SET_IMPACT_SEASTATE;
    c.IRREGULAR_KINEMATICS_FFT = tuvel::IRREGULAR_KINEMATICS_FFT;
    c.EVAKIN_CONSTRAINED_SPECTRUM = tuvel::EVAKIN_CONSTRAINED_SPECTRUM;
    c.NEWWAVE_FROM_SPECTRUM = tuvel::NEWWAVE_FROM_SPECTRUM;
    c.PREPARE3CDATA = tuvel::PREPARE3CDATA;
    c.CONSTRAINED_SF_ELEVATION = tuvel::CONSTRAINED_SF_ELEVATION;
    return c;
}

namespace {

// A negative callee status ends the set-up with that status and names the routine.
bool failed(int status, const char* routine) {
    if (status >= 0) return false;
    CONSTRAINED_SETUP_FAILURE(routine);
    return true;
}

}  // namespace

void CONSTRAINED_WAVE_SETUP(int& status) {
    const ConstrainedWaveSetupCallees& call = CONSTRAINED_WAVE_SETUP_CALLEES;
    ConstrainedWaveSettingsBlock& cw = CONSTRAINED_WAVE_SETTINGS;
    ConstrainedWaveArraysBlock& arr = CONSTRAINED_WAVE_ARRAYS;
    status = 0;

    // 1. Time axis and directions; the wave is not active until the set-up has finished.
    CONSTRAINED_WAVE_FFT_AXIS_SETUP(SEAIN_FFT_STATE.NEXP, SEAIN_FFT_STATE.DT);
    cw.ACTIVE = 0;
    ConstrainedWaveFftAxisBlock& ax = CONSTRAINED_WAVE_FFT_AXIS;
    const int M = ax.M;
    const auto m = static_cast<std::size_t>(M);

    // 2. Arrays of the set-up and the temporary NewWave arrays.
    std::vector<float> Q, Q2, P;
    try {
        if (CONSTRAINED_WAVE_SETUP_ALLOCATION_FAILS) {
            CONSTRAINED_WAVE_SETUP_ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        arr.SIMULATION_TIME.assign(m, 0.0f);
        arr.REFERENCE_KINEMATICS.assign(7 * m, 0.0f);
        arr.REFERENCE_ELEVATION.assign(m, 0.0f);
        arr.UNIT_NEWWAVE.assign(m, 0.0f);
        arr.NEWWAVE_SHAPE.assign(m, 0.0f);
        arr.NEWWAVE_SLOPE.assign(m, 0.0f);
        arr.CONSTRAINED_ELEVATION.assign(m, 0.0f);
        Q.assign(4 * m, 0.0f);
        Q2.assign(4 * m, 0.0f);
        P.assign(4 * m, 0.0f);
    } catch (const std::bad_alloc&) {
        IMPACT_ARRAYS_RELEASE();
        ALLOC_ERROR("CONSTRAINED_WAVE_ARRAYS", "CONSTRAINED_WAVE_SETUP");
        status = -1;
        return;
    }

    // 3. Geometry of the reference point.
    CONSTRAINED_WAVE_GEOMETRY_SETUP(cw.POINT_X, cw.POINT_Y);
    const float x_c = cw.POINT_X, y_c = cw.POINT_Y;
    const float g = static_cast<float>(PHYSICAL_CONSTANTS.G);
    const float rho = static_cast<float>(PHYSICAL_CONSTANTS.RHOW);
    const float d = WATER_DEPTH_STATE.DEPTH;
    const bool impact = IMPACT_SWITCHES.IMPACT_FLAG != 0;

    // 4. Impact sea state; the formula breaking height makes the constrained wave the breaking wave.
    if (impact) {
        call.IMPACT_FORCE_SETUP(1, g, rho, IMPACT_CARDS.TSTEP, status);
        if (failed(status, "IMPACT_FORCE_SETUP")) return;
        call.SET_IMPACT_SEASTATE(1, 1, IMPACT_CARDS.BWHP, 0.0f, cw.PERiod_constrained, cw.HEIGHT, ax.beta_deg,
                                 IMPACT_CARDS.ALPHA, d, status);
        if (failed(status, "SET_IMPACT_SEASTATE")) return;
        if (IMPACT_CARDS.BWHP == 0 && !IMPACT_FORCE_DATA.IMPact_seastates.empty())
            cw.HEIGHT = IMPACT_FORCE_DATA.IMPact_seastates.front().H_b;
    }

    // 5. Reference point in wave axes.
    const std::array<float, 3> point{x_c, y_c, 0.0f};
    std::array<float, 3> wave{};
    ROTATE_TO_WAVE_AXES(point, wave, status);
    const float x_w = wave[0];

    // 6. Irregular sea at the reference point.
    FFT_KINEMATICS_SWITCHES.REFERENCE_CALL = -1;
    call.IRREGULAR_KINEMATICS_FFT(x_c, y_c, 0.0f, CONSTRAINED_WAVE_GEOMETRY.NUMBER_OF_ANGLES,
                                  std::span<const float>(&CONSTRAINED_WAVE_GEOMETRY.DIRECTION_ANGLES(1), 5), ax.K,
                                  ax.n, ax.N_F, ax.dw, arr.REFERENCE_KINEMATICS, status);
    FFT_KINEMATICS_SWITCHES.REFERENCE_CALL = 0;
    if (failed(status, "IRREGULAR_KINEMATICS_FFT")) return;
    for (int i = 0; i < M; ++i) {
        const auto k = static_cast<std::size_t>(i);
        arr.SIMULATION_TIME[k] = static_cast<float>(i) * ax.dt;
        arr.REFERENCE_ELEVATION[k] = arr.REFERENCE_KINEMATICS[k];
        arr.CONSTRAINED_ELEVATION[k] = arr.REFERENCE_KINEMATICS[k];
    }

    // 7. Peak period of the sea.
    float T_p = 0.0f;
    CONSTRAINED_PEAK_PERIOD(T_p, status);
    if (status < 0) return;
    const int profile = cw.NEWWAVE_PROFILE == 1 ? 1 : 0;

    // 8. NewWave at the reference point and the peak index.
    const IrregularSeaSpectrumRecord& sea = IRREGULAR_SEA_DATA.SPECTRUM(1);
    float T_s = 0.0f, L_p = 0.0f, c_p = 0.0f;
    call.EVAKIN_CONSTRAINED_SPECTRUM(sea.TYPE, 0, g, 1.0f, T_p, sea.GAMMA, 0.0f, d, 0.0f, 100, 0.35f / T_p,
                                     3.5f / T_p, T_s, L_p, c_p, status);
    if (failed(status, "EVAKIN_CONSTRAINED_SPECTRUM")) return;
    call.NEWWAVE_FROM_SPECTRUM(0, profile, 1.0f, cw.PEAK_TIME, 1, d, 0.54f, 0.3f, x_w, arr.SIMULATION_TIME, M, x_w,
                               0.0f, T_s, L_p, arr.UNIT_NEWWAVE, arr.NEWWAVE_SHAPE, arr.NEWWAVE_SLOPE, Q, Q2, P,
                               status);
    if (failed(status, "NEWWAVE_FROM_SPECTRUM")) return;
    cw.NEWWAVE_PERIOD = T_p;
    ax.i_p = static_cast<int>(std::lround(static_cast<float>(M - 2) * cw.PEAK_TIME / (ax.T_F - ax.dt))) + 1;

    // 9. Stream-function preparation or the NewWave height iteration.
    if (cw.NUMBER_OF_CONSTRAINTS == 3) {
        call.PREPARE3CDATA(status);
        if (status < 0) return;
    } else if (cw.NUMBER_OF_CONSTRAINTS == 2) {
        NEWWAVE_HEIGHT_ITERATION(arr.UNIT_NEWWAVE, arr.NEWWAVE_SHAPE, arr.NEWWAVE_SLOPE, arr.REFERENCE_ELEVATION,
                                 arr.CONSTRAINED_ELEVATION, ax.i_p, T_s, ax.dt, cw.HEIGHT,
                                 cw.AMPLITUDE_COEFFICIENT, cw.SLOPE_COEFFICIENT, status);
        if (status < 0) return;
    }

    // 10.-11. Active; the breaking-wave celerity and crest of the impact sea state.
    status = 0;
    cw.ACTIVE = -1;
    if (impact && !IMPACT_FORCE_DATA.IMPact_seastates.empty()) {
        ImpactSeastate& row = IMPACT_FORCE_DATA.IMPact_seastates.front();
        row.CELerity_impact = cw.WAVelengthsf / cw.PERiod_constrained_app_sf;
        const std::array<float, 1> t0{0.0f};
        std::array<float, 1> crest{};
        call.CONSTRAINED_SF_ELEVATION(0.0f, 0.0f, t0, 1, 0, crest, status);
        if (failed(status, "CONSTRAINED_SF_ELEVATION")) {
            cw.ACTIVE = 0;
            return;
        }
        row.Eta_max_b = crest[0];
        if (row.BREaking_wave_height_method == 1) row.Eta_max_b_user = crest[0];
    }
}

}  // namespace tuvel
