#include "impact/prepare3cdata.hpp"

#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "state/run/depth_table.hpp"
#include "state/deck/impact_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/simulation_control.hpp"
#include "impact/constrained_sf_preparation.hpp"
#include "state/sea/constrained_wave_arrays.hpp"
#include "impact/constrained_wave_geometry.hpp"
#include "impact/impact_force_data.hpp"
#include "impact/load_time_vector.hpp"
#include "impact/plan_extent.hpp"
#include "numerics/matrix_utils.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/member/structure_summary.hpp"
#include "timesim/constrained_stream_function.hpp"
#include "state/sea/constrained_wave_settings.hpp"
#include "timesim/newwave_from_spectrum.hpp"
#include "waves/current_profiles.hpp"
#include "state/sea/irregular_sea_arrays.hpp"

namespace tuvel {

Prepare3cdataCallees prepare3cdata_default_callees() {
    Prepare3cdataCallees c{};
    c.SSFN83_CONSTRAINED = tuvel::SSFN83_CONSTRAINED;
    c.MEAN_CURRENT_QP = tuvel::MEAN_CURRENT_QP;
    c.ROTATED_PLAN_EXTENT = tuvel::ROTATED_PLAN_EXTENT;
    c.NEWWAVE_FROM_SPECTRUM = tuvel::NEWWAVE_FROM_SPECTRUM;
    c.CHECK_CONSTRAINED_SF_TIME_DOMAIN = tuvel::CHECK_CONSTRAINED_SF_TIME_DOMAIN;
    c.CONSTRAINED_SF_SERIES = tuvel::CONSTRAINED_SF_SERIES;
    return c;
}

namespace {

// Profiles of one NewWave evaluation: r, s, the copy of the amplitude family and the slope family.
struct NewWaveProfiles {
    std::vector<float> r, s, Q2, P;
};

// The 14 work arrays of the three NewWave evaluations; the elevation and the first amplitude
// family are shared. Freed when the preparation returns, whatever the path.
struct WorkArrays {
    std::vector<float> eta, Q;
    std::array<NewWaveProfiles, 3> nw;  // peak at t_0, at t_0 - T_a/2, at t_0 + T_a/2

    bool allocate(int M) {
        const auto m = static_cast<std::size_t>(M);
        try {
            if (PREPARE3CDATA_WORK_ALLOCATION_FAILS) {
                PREPARE3CDATA_WORK_ALLOCATION_FAILS = false;
                throw std::bad_alloc();
            }
            eta.assign(m, 0.0f);
            Q.assign(4 * m, 0.0f);
            for (NewWaveProfiles& p : nw) {
                p.r.assign(m, 0.0f);
                p.s.assign(m, 0.0f);
                p.Q2.assign(4 * m, 0.0f);
                p.P.assign(4 * m, 0.0f);
            }
        } catch (const std::bad_alloc&) {
            *this = WorkArrays{};
            return false;
        }
        return true;
    }
};

int nearest(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

void PREPARE3CDATA(int& status) {
    const Prepare3cdataCallees& call = PREPARE3CDATA_CALLEES;
    ConstrainedWaveSettingsBlock& cw = CONSTRAINED_WAVE_SETTINGS;
    const ConstrainedWaveFftAxisBlock& ax = CONSTRAINED_WAVE_FFT_AXIS;
    status = 0;

    // 1. The stream-function wave of the WAVC card.
    call.SSFN83_CONSTRAINED(status);
    if (status < 0) {
        ADVANCE_LISTING_LINES(2);
        fio::write(LISTING_CONTROL.LU, "(/A)", " *** ERROR RETURN FROM SSFN83_CONSTRAINED");
        return;
    }
    const float d = WATER_DEPTH_STATE.DEPTH;

    // 2. Apparent period on the depth-weighted mean current along the wave.
    if (IRREGULAR_SEA_ARRAYS.DOPPLER_IN_FORCE != 0 && cw.OPT > 0) {
        float T = 0.0f, U = 0.0f;
        call.MEAN_CURRENT_QP(cw.PERiod_constrained, static_cast<int>(SEASTS(SEASTS_CURRENT_TABLE)),
                             SEASTS(SEASTS_ROTATION), cw.WAVelengthsf, d, T, U, status);
        if (status < 0) {
            CONSTRAINED_SETUP_FAILURE("MEAN_CURRENT_QP");
            return;
        }
        cw.PERiod_constrained_app_sf = T;
    }
    const float T_a = cw.PERiod_constrained_app_sf;
    const float L = cw.WAVelengthsf;
    if (!(T_a > 0.0f) || !(L > 0.0f) || ax.M < 3) {
        CONSTRAINED_SETUP_FAILURE("PREPARE3CDATA");
        status = -1;
        return;
    }

    // 3. Work arrays (the elevation series is sized by CONSTRAINED_SF_SERIES).
    WorkArrays work;
    if (!work.allocate(ax.M)) {
        ALLOC_ERROR("NEWWAVE WORK ARRAYS", "PREPARE3CDATA");
        status = -1;
        return;
    }

    // 4. Plan extent along the wave and the stream-function time domain.
    Table1<float, 2> range{};
    call.ROTATED_PLAN_EXTENT(STRUCTURE_EXTENT, ax.beta, range, status);
    if (status < 0) {
        CONSTRAINED_SETUP_FAILURE("ROTATED_PLAN_EXTENT");
        return;
    }
    const float x_min = range(1), x_max = range(2);
    const float x_0 = cw.CREST_POSITION;
    const float t_0 = cw.PEAK_TIME;
    const float inverse_C = T_a / L;
    const float sf_start = t_0 + (x_min - x_0) * inverse_C - 0.75f * T_a;
    const float sf_end = t_0 + (x_max - x_0) * inverse_C + 0.75f * T_a;

    // 5.-7. Adaptive switch, time shift and load time vector.
    const float dt_I = IMPACT_FORCE_DATA.IMPact_time_step;
    LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING = dt_I > 0.0f ? -1 : 0;
    IMPACT_TIME_SHIFT(T_a);
    if (LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING == 0) {
        UNIFORM_LOAD_TIME_VECTOR(status);
    } else {
        const float shift = IMPACT_FORCE_DATA.IMPact_seastates.empty()
                                ? 0.0f
                                : IMPACT_FORCE_DATA.IMPact_seastates.front().IMPact_time_shift;
        const float rampdur = IMPACT_CARDS.NIMPR > 0 ? IMPACT_CARDS.RAMPDUR : 0.0f;
        float t_z1 = 0.0f, t_z2 = 0.0f;
        IMPACT_ZONE_IN_TIME(t_0, x_0, x_min, x_max, L, T_a, LARGEST_SECTION_DIMENSION, rampdur, shift, t_z1, t_z2);
        ADAPTIVE_LOAD_TIME_VECTOR(t_z1, t_z2, dt_I, status);
    }
    if (status != 0) return;  // -20, -30 or a failed allocation, already reported

    // 8. The stream-function wave must fit into the simulation.
    const float SIMLEN = SEASIM_PARAMETERS(6);
    const int icase = (sf_start < 0.0f ? 1 : 0) + (sf_end > SIMLEN ? 2 : 0);
    if (icase != 0) {
        call.CHECK_CONSTRAINED_SF_TIME_DOMAIN(6, icase, sf_start, sf_end, SIMLEN);
        status = -1;
        return;
    }

    // 9.-10. Elevation series, crest and trough.
    float C_sf = 0.0f, T_sf = 0.0f;
    call.CONSTRAINED_SF_SERIES(C_sf, T_sf, status);
    if (status < 0) return;

    // 11. Three NewWaves of crest 1 at the reference position x_0, peaking at t_0, t_0 - T_a/2
    // and t_0 + T_a/2.
    const int profile = cw.NEWWAVE_PROFILE == 1 ? 1 : 0;
    const std::array<float, 3> peaks{t_0, t_0 - 0.5f * T_a, t_0 + 0.5f * T_a};
    for (std::size_t k = 0; k < 3; ++k) {
        NewWaveProfiles& p = work.nw[k];
        float T_s = 0.0f, L_p = 0.0f;
        call.NEWWAVE_FROM_SPECTRUM(0, profile, 1.0f, peaks[k], 100, d, 0.54f, 0.3f, x_0,
                                   CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME, ax.M, x_0, 0.0f, T_s, L_p, work.eta,
                                   p.r, p.s, work.Q, p.Q2, p.P, status);
        if (status < 0) {
            CONSTRAINED_SETUP_FAILURE("NEWWAVE_FROM_SPECTRUM");
            return;
        }
    }
    if (cw.NEWWAVE_USED == 0 || (cw.OPT != 2 && cw.OPT != 4)) return;

    // 12.-13. Constraint instants and the three-constraint system.
    const float scale = static_cast<float>(ax.M - 2) / (ax.T_F - ax.dt);
    const int i_a = nearest(scale * (t_0 - 0.5f * T_a)) + 1;
    const int i_b = nearest(scale * (t_0 + 0.5f * T_a)) + 1;
    const std::array<std::span<const float>, 6> profiles{work.nw[1].r, work.nw[1].s, work.nw[2].r,
                                                         work.nw[2].s, work.nw[0].r, work.nw[0].s};
    CONSTRAINED_SF_SYSTEM(profiles, CONSTRAINED_WAVE_ARRAYS.REFERENCE_ELEVATION, i_a, i_b, ax.i_p, ax.dt, C_sf, T_sf,
                          status);
}

}  // namespace tuvel
