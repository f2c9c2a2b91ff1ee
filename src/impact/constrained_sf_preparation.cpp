/*
 * Derives the periods, levels and weights that tie a stream-function wave to an irregular sea.
 * CONSTRAINED_SF_SERIES samples that wave over the simulation times and picks a crest and a trough
 * level; CONSTRAINED_SF_SYSTEM takes such levels and solves for six profile weights, left in
 * CONSTRAINED_SF_COEFFICIENTS. SIMULATION_TIME and the period setting must be filled before the
 * series is built. Sample indices count from 1, so array accesses subtract one. Failures come back
 * as a negative status, except in IMPACT_TIME_SHIFT, which has no status and changes just the
 * first impact row.
 */
#include "impact/constrained_sf_preparation.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "state/deck/impact_cards.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/run/run_option_state.hpp"
#include "platform/fortran_io.hpp"
#include "state/sea/constrained_wave_settings.hpp"
#include "state/sea/constrained_wave_arrays.hpp"
#include "impact/constrained_wave_geometry.hpp"
#include "impact/impact_force_data.hpp"
#include "state/run/impact_switches.hpp"
#include "impact/time_index.hpp"
#include "numerics/matrix_utils.hpp"
#include "runtime/listing_messages.hpp"
#include "timesim/constrained_stream_function.hpp"

namespace tuvel {

void CONSTRAINED_PEAK_PERIOD(float& T_p, int& status) {
    status = 0;
    const IrregularSeaSpectrumRecord& sea = IRREGULAR_SEA_DATA.SPECTRUM(1);
    switch (sea.TYPE) {
    case 1:
    case 2:
        CREST_RATIO_CONVERT(sea.TZ, sea.GAMMA, sea.TYPE, T_p);
        break;
    case 4:
        // Two peak periods combine as a root sum of squares: TP1 = 6 and TP2 = 8 give T_p = 10.
        T_p = std::sqrt(sea.TP1 * sea.TP1 + sea.TP2 * sea.TP2);
        break;
    case 5:
    case 6:
        T_p = sea.TP1;
        break;
    default:
        // The caller divides by T_p next, so it has to stop on this status instead of using the
        // untouched value.
        CONSTRAINED_SETUP_FAILURE("CONSTRAINED_WAVE_SETUP");
        status = -1;
        break;
    }
}

void IMPACT_TIME_SHIFT(const float& T_a) {
    if (IMPACT_SWITCHES.IMPACT_FLAG == 0 || IMPACT_CARDS.NIMPS < 1) return;
    if (IMPACT_FORCE_DATA.IMPact_seastates.empty()) return;  // the impact set-up made no row
    float shift = IMPACT_CARDS.SPAR;
    if (IMPACT_CARDS.IMPS_FLAG == 1 && IMPACT_CARDS.SPAR > 1e-5f) {
        float level = -IMPACT_CARDS.SPAR;
        float duration = 0.0f, rest = 0.0f, residual = 0.0f;
        int status = 0;
        // The search gets SPAR with its sign reversed. A failure is only logged: the shift is
        // still taken from duration, which is 0 if the search wrote nothing to it.
        CREST_DURATION_SF(T_a, level, duration, rest, residual, status);
        if (status < 0) WRITE_ERROR_LINES(1, {"Error when trying to find duration of crest."}, "PREPARE3CDATA");
        // Half the duration is stored, so a crest lasting 2.4 s gives a shift of 1.2 s.
        shift = 0.5f * duration;
    }
    IMPACT_FORCE_DATA.IMPact_seastates.front().IMPact_time_shift = shift;
}

void CONSTRAINED_SF_SYSTEM(const std::array<std::span<const float>, 6>& profiles, std::span<const float> eta,
                           const int& i_a, const int& i_b, const int& i_p, const float& dt, const float& C_sf,
                           const float& T_sf, int& status) {
    status = 0;
    const int instants[3] = {i_a, i_b, i_p};
    for (const int i : instants) {
        // The slope reads i - 1 and i + 1, so with 1025 samples i may run from 2 to 1024. The
        // lambdas below do no range check, which is why eta and all six profiles are tested first.
        bool inside = i >= 2 && static_cast<std::size_t>(i) < eta.size();
        for (const std::span<const float>& p : profiles) inside = inside && static_cast<std::size_t>(i) < p.size();
        if (!inside) {
            CONSTRAINED_SETUP_FAILURE("PREPARE3CDATA");
            status = -1;
            return;
        }
    }
    const auto value = [](std::span<const float> v, int i) { return v[static_cast<std::size_t>(i - 1)]; };
    const auto slope = [&](std::span<const float> v, int i) { return (value(v, i + 1) - value(v, i - 1)) / (2.0f * dt); };

    // A(row, column), column by column; rows: value and slope at i_a, i_b, i_p.
    std::array<float, 36> A{};
    // Each instant k owns two rows, 2k for the value and 2k + 1 for the slope. Storage is by
    // column: column 3 at k = 1 fills entries 14 and 15.
    for (int col = 1; col <= 6; ++col) {
        const std::span<const float> p = profiles[static_cast<std::size_t>(col - 1)];
        const int own = (col - 1) / 2;     // the instant of the profile's own centre (0 i_a, 1 i_b, 2 i_p)
        const bool is_r = (col % 2) == 1;  // odd columns are the shape profiles r
        for (int k = 0; k < 3; ++k) {
            float v = value(p, instants[k]);
            float d = slope(p, instants[k]);
            // At its own centre a profile gets its exact value and slope, not a finite difference
            // that only approximates them. Column 3 (r at i_b) gets 1 and 0 in the i_b rows,
            // column 4 (s at i_b) gets 0 and 1.
            if (k == own) {
                v = is_r ? 1.0f : 0.0f;
                d = is_r ? 0.0f : 1.0f;
            }
            A[static_cast<std::size_t>((col - 1) * 6 + 2 * k)] = v;
            A[static_cast<std::size_t>((col - 1) * 6 + 2 * k + 1)] = d;
        }
    }
    // The profiles are added to eta, so they supply just the difference: target level minus eta,
    // and minus the slope of eta to cancel it. The entries must keep the row order of A. With T_sf
    // = -4 and eta = -1 at i_a, the first entry is -3.
    const std::array<float, 6> rhs{T_sf - value(eta, i_a), -slope(eta, i_a), T_sf - value(eta, i_b),
                                   -slope(eta, i_b),        C_sf - value(eta, i_p), -slope(eta, i_p)};
    std::array<float, 36> inverse{};
    std::array<float, 6 * 8> work{};
    std::array<int, 6> pivots{};
    MATRIX_INVERT(A, 6, inverse, work, pivots, status);
    // Returning here leaves the coefficients of an earlier solution in place, so the caller must
    // test status before using them.
    if (status < 0) return;
    std::array<float, 6> c{};
    MATRIX_MULTIPLY(inverse, rhs, c, 6, 6, 1);
    for (int k = 1; k <= 6; ++k) CONSTRAINED_SF_COEFFICIENTS(k) = c[static_cast<std::size_t>(k - 1)];
}

namespace {

// One debug file of (2F14.7) lines: time and elevation, opened before and closed after writing.
void write_series_file(const char* name, std::span<const float> t, std::span<const float> e, int M) {
    const int unit = 101;
    fio::OpenOptions o;
    o.file = name;
    o.status = "REPLACE";
    o.form = "FORMATTED";
    // Debug output is optional: if the file can't be opened, the series is skipped and the set-up
    // goes on.
    if (fio::open_unit(unit, o) != 0) return;
    for (int i = 0; i < M; ++i)
        fio::write(unit, "(2F14.7)", t[static_cast<std::size_t>(i)], e[static_cast<std::size_t>(i)]);
    fio::close_unit(unit);
}

}  // namespace

void CONSTRAINED_SF_SERIES(float& C_sf, float& T_sf, int& status) {
    status = 0;
    const std::vector<float>& t = CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME;
    std::vector<float>& series = CONSTRAINED_WAVE_ARRAYS.SF_ELEVATION;
    const int M = static_cast<int>(t.size());
    // The time step is taken from the first two times, so at least two are needed.
    if (M < 2) {
        CONSTRAINED_SETUP_FAILURE("PREPARE3CDATA");
        status = -1;
        return;
    }
    const float T_a = CONSTRAINED_WAVE_SETTINGS.PERiod_constrained_app_sf;
    // The series covers three periods even when the simulation is shorter. With 33 times, a step
    // of 0.5 s and T_a = 10 s the length is 61; entries past the first 33 stay zero because only M
    // values are evaluated.
    const int length = std::max(M, static_cast<int>(3.0f * T_a / (t[1] - t[0]) + 1.0f));
    const bool debug = RUN_OPTION_STATE.DEBUG != 0;
    std::vector<float> at_one;
    try {
        series.assign(static_cast<std::size_t>(length), 0.0f);
        if (debug) at_one.assign(static_cast<std::size_t>(M), 0.0f);
    } catch (const std::bad_alloc&) {
        // Both vectors are allocated in the same block, so a failure on the debug one also gives
        // back the series.
        series.clear();
        series.shrink_to_fit();
        ALLOC_ERROR("SF_ELEVATION", "PREPARE3CDATA");
        status = -1;
        return;
    }
    if (debug) {
        // This extra evaluation at x = 1 serves the debug file alone, yet its failure still ends
        // the routine with the negative status.
        CONSTRAINED_SF_ELEVATION(1.0f, 0.0f, t, M, 0, at_one, status);
        if (status < 0) {
            CONSTRAINED_SETUP_FAILURE("CONSTRAINED_SF_ELEVATION");
            return;
        }
        write_series_file("__ETA_SF1.TXT", t, at_one, M);
    }
    CONSTRAINED_SF_ELEVATION(0.0f, 0.0f, t, M, 0, series, status);
    if (status < 0) {
        CONSTRAINED_SETUP_FAILURE("CONSTRAINED_SF_ELEVATION");
        return;
    }
    if (debug) write_series_file("__ETA_SF.TXT", t, series, M);

    int i_T = 0;
    NEAREST_SIMULATION_TIME_INDEX(T_a, i_T, status);
    // With times starting at 0, a step of 0.5 s and T_a = 10 s, i_T is 21; 10.5 rounds up to 11,
    // which is the sample at 5 s, half a period after the crest.
    const int i_half = static_cast<int>(std::lround(static_cast<float>(i_T) / 2.0f));
    // An i_half of 0 would index before the start of the series, so it counts as a failure even if
    // the search reported none.
    if (status < 0 || i_half < 1) {
        CONSTRAINED_SETUP_FAILURE("NEAREST_SIMULATION_TIME_INDEX");
        status = -1;
        return;
    }
    // The first sample, at the origin and the first simulation time, is taken as the crest; no
    // maximum is searched for.
    C_sf = series[0];
    T_sf = series[static_cast<std::size_t>(i_half - 1)];
    if (debug) {
        const int unit = 102;
        fio::OpenOptions o;
        o.file = "__ETA_SF_AUX_DATA.TXT";
        o.status = "REPLACE";
        o.form = "FORMATTED";
        if (fio::open_unit(unit, o) == 0) {
            const int i_15 = static_cast<int>(std::lround(1.5f * static_cast<float>(i_T)));
            for (const int i : {i_T, i_half, i_15}) {
                // One and a half periods can lie past the end of the series, in which case 0 is
                // written in place of a sample.
                const float v = i >= 1 && i <= length ? series[static_cast<std::size_t>(i - 1)] : 0.0f;
                fio::write(unit, "(I6,F14.7)", i, v);
            }
            fio::close_unit(unit);
        }
    }
}

}  // namespace tuvel
