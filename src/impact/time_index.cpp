/*
 * Turns times into 1-based positions on time vectors and reads values at those positions.
 * LOCATE_LOAD_TIMES finds an interval and a fraction for each load time, and
 * INTERPOLATE_KINEMATICS_SERIES then uses both, so it must run second and on a series with the
 * same number of time steps. The simulation times and the NewWave settings are shared state that
 * this code only reads.
 */
#include "impact/time_index.hpp"

#include <cmath>
#include <cstddef>

#include "state/sea/constrained_wave_arrays.hpp"
#include "state/sea/constrained_wave_settings.hpp"

namespace tuvel {

namespace {

// Nearest index (halves away from zero) of t on the equidistant vector t_1 .. t_count.
int nearest_on(float t, float t_1, float t_count, int count) {
    // Assumes even spacing and count of at least 2, which both callers check first. On 0 .. 10
    // with 11 values, t = 2.5 gives position 2.5, rounded to 3, so index 4.
    const float position = (t - t_1) / (t_count - t_1) * static_cast<float>(count - 1);
    return static_cast<int>(std::lround(position)) + 1;
}

}  // namespace

void NEAREST_SIMULATION_TIME_INDEX(const float& t, int& index, int& status) {
    const std::vector<float>& times = CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME;
    const int M = static_cast<int>(times.size());
    if (M < 2 || t < times.front() || t > times.back()) {
        index = 0;
        status = -1;
        return;
    }
    status = 0;
    index = nearest_on(t, times.front(), times.back(), M);
}

void NEAREST_SAMPLE_INDEX(const float& t, const int& n, std::span<const float> v, int& index, int& status) {
    if (n < 2 || static_cast<std::size_t>(n) > v.size() || t < v[0] || t > v[n - 1]) {
        status = -1;
        return;
    }
    status = 0;
    index = nearest_on(t, v[0], v[n - 1], n);
}

void LOCATE_LOAD_TIMES(std::span<const float> times, const int& n, std::span<int> indices,
                       std::span<float> fractions, int& status) {
    const std::vector<float>& t = CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME;
    const int M = static_cast<int>(t.size());
    if (n < 0 || static_cast<std::size_t>(n) > times.size() || static_cast<std::size_t>(n) > indices.size() ||
        static_cast<std::size_t>(n) > fractions.size()) {
        status = -1;
        return;
    }
    status = 0;
    int start = 1;
    for (int i = 0; i < n; ++i) {
        const float time = times[i];
        for (int j = start; j <= M - 1; ++j) {
            const float t_j = t[j - 1];
            const float t_next = t[j];
            if (t_j <= time && time <= t_next) {
                indices[i] = j;
                fractions[i] = (time - t_j) / (t_next - t_j);
                // The next search resumes in this interval, which is why the times must increase.
                // A time equal to an inner t_j is found in the interval that ends there, with
                // fraction 1.
                start = j;
                break;
            }
        }
    }
}

void INTERPOLATE_KINEMATICS_SERIES(std::span<const float> series, const int& n, std::span<const int> indices,
                                   std::span<const float> fractions, std::span<float> values) {
    const std::size_t M = series.size() / 7;
    for (int i = 0; i < n; ++i) {
        const int j = indices[i];
        if (j < 1 || static_cast<std::size_t>(j) >= M) continue;  // a time that was not located
        const float f = fractions[i];
        for (std::size_t c = 0; c < 7; ++c) {
            const float a = series[c * M + static_cast<std::size_t>(j - 1)];
            const float b = series[c * M + static_cast<std::size_t>(j)];
            values[c * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] = a * (1.0f - f) + b * f;
        }
    }
}

float NEWWAVE_BLEND_WEIGHT(const float& t, const float& b_1, const float& b_2) {
    const float t_0 = CONSTRAINED_WAVE_SETTINGS.PEAK_TIME;
    const float T_nw = CONSTRAINED_WAVE_SETTINGS.NEWWAVE_PERIOD;
    const float d = std::fabs(t - t_0);
    if (d < b_1 * T_nw) return 1.0f;
    const float e = std::fabs(d - b_1 * T_nw);
    // The taper falls from 1 at e = 0 to 0 at e = b_2 T_nw. With T_nw = 10, b_1 = 0.5 and b_2 =
    // 0.2, a time 6 from the peak has e = 1 and weight 0.5.
    if (e <= b_2 * T_nw) return (std::cos(3.1415927f * e / (b_2 * T_nw)) + 1.0f) / 2.0f;
    return 0.0f;
}

void CREST_RATIO_CONVERT(const float& T_z, const float& gamma, const int& spectrum_type, float& T_p) {
    if (spectrum_type == 1) {
        T_p = T_z / 0.70710677f;
    } else if (spectrum_type == 2) {
        // At gamma = 1 the root is sqrt(12 / 6) = 1.414, the same ratio as for type 1.
        T_p = T_z * std::sqrt((11.0f + gamma) / (5.0f + gamma));
    }
}

void CYCLIC_TIME_INDEX(const float& t, const float& unused, const float& T_F, const float& dt, const int& count,
                       int& index) {
    (void)unused;
    // When dt = T_F / (count - 1), T_F - dt spans count - 2 steps and f is t / dt rounded.
    const int f = static_cast<int>(std::lround(static_cast<float>(count - 2) * t / (T_F - dt)));
    const int g = f + 1;
    if (g > count) {
        index = g % count;
    } else if (f < 0) {
        index = count + g % count - 1;
    } else {
        index = g;
    }
}

}  // namespace tuvel
