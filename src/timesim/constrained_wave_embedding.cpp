// Windows and corrections of the constrained wave in the irregular-sea series of a point.
#include "timesim/constrained_wave_embedding.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "state/run/depth_table.hpp"
#include "state/run/simulation_control.hpp"
#include "state/sea/constrained_wave_arrays.hpp"
#include "timesim/constrained_stream_function.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "timesim/irregular_kinematics_fft.hpp"
#include "timesim/newwave_from_spectrum.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

constexpr float WINDOW_WIDENING = 1.1f;        // the windows reach 10 % beyond the weighted span
// The cosine of the stream-function weight reaches -1 at a / T = 0.75, so its factor 4 pi and this
// span must change together, or the blend ends in a jump.
constexpr float SF_HALF_SPAN = 0.75f;          // stream-function blending ends at 3/4 period
constexpr float STRETCH_DEPTH = 0.54f;         // delta stretching of the NewWave: D
constexpr float STRETCH_FACTOR = 0.3f;         // and Delta
constexpr float DEG = 0.017453292f;

const std::vector<float>& times() { return CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME; }

// Nearest index of t on the time vector, 0 outside.
int index_of(float t) {
    const auto& v = times();
    const int M = static_cast<int>(v.size());
    if (M < 2 || t < v.front() || t > v.back()) return 0;
    // The index comes from the position between the first and last time, so the vector must be
    // evenly spaced. With times 0, 1, .. 10 (M = 11), t = 3.4 rounds to 3 and gives index 4;
    // indices count from 1, which leaves 0 free for "outside".
    return static_cast<int>(std::lround((t - v.front()) / (v.back() - v.front()) * static_cast<float>(M - 1))) + 1;
}

bool active() { return CONSTRAINED_WAVE_SETTINGS.ACTIVE != 0; }

// NewWave profile flag: 1 evolving, 0 frozen; another profile keeps the flag of the previous call.
int profile_flag() {
    // The flag outlives the call and starts as frozen, so a profile other than 1 and 2 gives a
    // result that depends on the calls before it.
    static int flag = 0;
    const int p = CONSTRAINED_WAVE_SETTINGS.NEWWAVE_PROFILE;
    if (p == 1) flag = 1;
    if (p == 2) flag = 0;
    return flag;
}

// Weight of the NewWave correction at time t.
float newwave_weight(float t) {
    const ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
    const float d = std::abs(t - s.PEAK_TIME);
    // With BLEND1 = 4, BLEND2 = 1 and a period of 10 s the weight is 1 up to 40 s from the peak,
    // (1 + cos(pi / 2)) / 2 = 0.5 at 45 s and 0 from 50 s on.
    const float full = s.BLEND1 * s.NEWWAVE_PERIOD, taper = s.BLEND2 * s.NEWWAVE_PERIOD;
    if (d < full) return 1.0f;
    if (d - full <= taper) return (1.0f + std::cos(std::numbers::pi_v<float> * (d - full) / taper)) / 2.0f;
    return 0.0f;
}

// Direction cosines that split a horizontal value into its x and y parts, and the factor F that
// scales both parts.
struct Resolution {
    float cx, cy, F;
};

Resolution resolution(int mode) {
    const float f = SEASTS(SEASTS_CW_REDUCTION);
    // A zero or negative table entry means no reduction, not a wave without horizontal motion.
    const float F = f > 0.0f ? f : 1.0f;
    if (mode != 0) return {1.0f, 0.0f, F};
    const float b = CONSTRAINED_WAVE_SETTINGS.DIRECTION * DEG;
    return {std::cos(b), std::sin(b), F};
}

// Position of a point along the constrained-wave direction. It does not depend on mode, which only
// steers how horizontal values are split: at a direction of 90 degrees the point (3, 4) lies at 4.
float along(float x, float y) {
    const float b = CONSTRAINED_WAVE_SETTINGS.DIRECTION * DEG;
    return x * std::cos(b) + y * std::sin(b);
}

// Checks the common arguments; the number of channels the series holds (1 or 7), 0 when they
// do not fit.
int channels_of(int npts, int M, std::span<const float> xyz, std::span<const float> t, std::span<const float> series) {
    const long m = M;
    if (npts < 0 || static_cast<long>(xyz.size()) < 3L * npts) {
        report_table_limit("CONSTRAINED WAVE POINTS", static_cast<int>(xyz.size() / 3), npts);
        return 0;
    }
    // The simulation-time vector must have exactly M values, because the windows are indices into
    // that vector and are then used on t and on the series. The series is checked here for the
    // elevation channel alone.
    if (M < 1 || static_cast<long>(t.size()) < m || static_cast<long>(times().size()) != m ||
        static_cast<long>(series.size()) < m) {
        report_table_limit("CONSTRAINED WAVE SERIES", static_cast<int>(std::min(t.size(), times().size())), M);
        return 0;
    }
    const bool kinematics = FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST != 0;
    // Without a kinematics request the series may be as short as M values, so the callers must not
    // touch channels 2 to 7 when 1 is returned.
    if (!kinematics) return 1;
    if (static_cast<long>(series.size()) < 7 * m) {
        report_table_limit("CONSTRAINED WAVE SERIES", static_cast<int>(series.size()), 7 * M);
        return 0;
    }
    return 7;
}

// One NewWave of unit crest peaking at tp for the point: profiles and families of M values.
struct NewwaveSeries {
    // Q and P hold four families of M values one after the other, family c starting at c * M:
    // horizontal velocity, vertical velocity, horizontal acceleration and vertical acceleration,
    // as add_kinematics takes them.
    std::vector<float> eta, r, s, Q, Q2, P;
    explicit NewwaveSeries(std::size_t m) : eta(m), r(m), s(m), Q(4 * m), Q2(4 * m), P(4 * m) {}
};

int evaluate_newwave(NewwaveSeries& nw, float tp, float xr, float z, int M, std::span<const float> t) {
    const ConstrainedWaveSettingsBlock& cw = CONSTRAINED_WAVE_SETTINGS;
    float Ts = 0.0f, Lp = 0.0f;
    int st = 0;
    // The wave is asked for with amplitude 1 over all M times; the callers scale it with the
    // constraint coefficients and read only the samples inside their window.
    NEWWAVE_FROM_SPECTRUM(0, profile_flag(), 1.0f, tp, 1, WATER_DEPTH_STATE.DEPTH, STRETCH_DEPTH, STRETCH_FACTOR,
                          xr, t, M, cw.CREST_POSITION, z, Ts, Lp, nw.eta, nw.r, nw.s, nw.Q, nw.Q2, nw.P, st);
    return st;
}

// Adds the horizontal, vertical pairs of a kinematic correction at index i: h to channels 2, 3
// (or 5, 6 for the acceleration), v to channel 4 (or 7).
void add_kinematics(std::span<float> series, std::size_t m, std::size_t i, const Resolution& res, float hu,
                    float wv, float ha, float wa) {
    // The caller must have made sure that the series holds 7 M values. The reduction F acts on the
    // horizontal channels only; the vertical ones are added as they are.
    series[i + m] += res.F * res.cx * hu;
    series[i + 2 * m] += res.F * res.cy * hu;
    series[i + 3 * m] += wv;
    series[i + 4 * m] += res.F * res.cx * ha;
    series[i + 5 * m] += res.F * res.cy * ha;
    series[i + 6 * m] += wa;
}

}  // namespace

// Both windows are pairs of indices counted from 1. The NewWave window is centred on the peak time
// for every point, while the stream-function window follows the crest to the point at xr. The
// insert routines call this once per point and skip a correction whose first index is 0.
void CONSTRAINED_WAVE_WINDOW(const float& xr, int& nw_first, int& nw_last, int& sf_first, int& sf_last) {
    const int M = static_cast<int>(times().size());
    if (!active()) {
        nw_first = sf_first = 1;
        nw_last = sf_last = M;
        return;
    }
    const ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
    const ConstrainedWaveInstantBlock& one = CONSTRAINED_WAVE_INSTANT;
    // One index of 0 means that the window sticks out past that end of the record, so it is cut
    // there: from -5 s to 20 s on times 0, 1, .. 100 gives 0 and 21, completed to 1 and 21. Two
    // zeros stay as they are and mean no window.
    const auto complete = [M](int& first, int& last) {
        if (first == 0 && last != 0) first = 1;
        if (last == 0 && first != 0) last = M;
    };
    nw_first = nw_last = sf_first = sf_last = 0;
    if (s.NEWWAVE_USED != 0) {
        // The weight of the correction is already 0 at (BLEND1 + BLEND2) periods, so with the
        // widening the rounded indices do not cut off part of the taper.
        const float h = WINDOW_WIDENING * (s.BLEND1 + s.BLEND2) * s.NEWWAVE_PERIOD;
        const float a = s.PEAK_TIME - h, b = s.PEAK_TIME + h;
        if (one.SINGLE_INSTANT == 0) {
            nw_first = index_of(a);
            nw_last = index_of(b);
        } else if (one.INSTANT >= a && one.INSTANT <= b) {
            nw_first = nw_last = index_of(one.INSTANT);
        }
        complete(nw_first, nw_last);
    }
    const float T = s.PERiod_constrained_app_sf, L = s.WAVelengthsf;
    // The wavelength divides below; while it is 0 the stream-function window stays 0 .. 0.
    if (s.STREAM_FUNCTION_USED != 0 && L > 0.0f) {
        // The crest needs T / L seconds per unit of length. With T = 10 s and L = 150 m, a point
        // 75 m beyond the crest position sees the crest 5 s after the peak time.
        const float tc = s.PEAK_TIME + (xr - s.CREST_POSITION) * T / L;
        const float h = WINDOW_WIDENING * SF_HALF_SPAN * T;
        const float a = tc - h, b = tc + h;
        if (one.SINGLE_INSTANT == 0) {
            sf_first = index_of(a);
            sf_last = index_of(b);
        } else if (one.INSTANT >= a && one.INSTANT <= b) {
            int j = 0, st = 0;
            float f = 0.0f;
            // Here the sample at or before the instant is taken, not the nearest one as in the
            // NewWave window. A failed search leaves j = 0, an empty window.
            LOCATE_SIMULATION_TIME(one.INSTANT, j, f, st);
            sf_first = sf_last = j;
        }
        complete(sf_first, sf_last);
    }
}

void LOCATE_SIMULATION_TIME(const float& t, int& j, float& f, int& status) {
    const auto& v = times();
    const int M = static_cast<int>(v.size());
    // The range test is negated so that a time that is not a number fails as well.
    if (M < 2 || !(t >= v.front() && t <= v.back())) {
        j = 0;
        status = -1;
        return;
    }
    status = 0;
    j = static_cast<int>((t - v.front()) / (v.back() - v.front()) * static_cast<float>(M - 1)) + 1;
    // The last time itself would give j = M, which has no right neighbour; it becomes M - 1 with f
    // = 1. For times 0, 0.5, .. 2 (M = 5), t = 1.7 gives 3.4, hence j = 4 and f = (1.7 - 1.5) /
    // 0.5 = 0.4.
    j = std::clamp(j, 1, M - 1);
    const auto k = static_cast<std::size_t>(j - 1);
    f = (t - v[k]) / (v[k + 1] - v[k]);
}

void INSERT_NEWWAVE(const int& npts, const int& M, std::span<const float> xyz, std::span<const float> t,
                    std::span<float> series, const int& mode, int& status) {
    status = 0;
    const int channels = channels_of(npts, M, xyz, t, series);
    if (channels == 0) {
        status = -1;
        return;
    }
    const ConstrainedWaveSettingsBlock& cw = CONSTRAINED_WAVE_SETTINGS;
    const auto m = static_cast<std::size_t>(M);
    const Resolution res = resolution(mode);
    const float cA = cw.AMPLITUDE_COEFFICIENT, cS = cw.SLOPE_COEFFICIENT;
    for (int p = 0; p < npts; ++p) {
        const auto q = static_cast<std::size_t>(3 * p);
        const float xr = along(xyz[q], xyz[q + 1]);
        int first = 0, last = 0, sf1 = 0, sf2 = 0;
        CONSTRAINED_WAVE_WINDOW(xr, first, last, sf1, sf2);
        // Points without a window are left before the NewWave, the costly part, is evaluated.
        if (first < 1 || last < first) continue;
        NewwaveSeries nw(m);
        if (evaluate_newwave(nw, cw.PEAK_TIME, xr, xyz[q + 2], M, t) != 0) {
            // Corrections already added for earlier points stay in the series when a later point
            // fails.
            status = -1;
            return;
        }
        for (int i1 = first; i1 <= std::min(last, M); ++i1) {
            const auto i = static_cast<std::size_t>(i1 - 1);
            // The window was found on the simulation times but the weight reads t, so both must
            // hold the same instants.
            const float w = newwave_weight(t[i]);
            // The amplitude profile enters with plus and the slope profile with minus; the
            // kinematic families Q and P below take the same coefficients, signs and weight, which
            // keeps elevation and kinematics of one wave consistent.
            series[i] += w * (cA * nw.r[i] - cS * nw.s[i]);
            if (channels == 1) continue;
            const auto corr = [&](std::size_t c) { return w * (cA * nw.Q[i + c * m] - cS * nw.P[i + c * m]); };
            add_kinematics(series, m, i, res, corr(0), corr(1), corr(2), corr(3));
        }
    }
}

void INSERT_CONSTRAINED_SF(const int& npts, const int& M, std::span<const float> xyz, std::span<const float> t,
                           std::span<float> series, const int& mode, int& status) {
    status = 0;
    const int channels = channels_of(npts, M, xyz, t, series);
    // Two samples are needed because the time step is taken from t[1] - t[0].
    if (channels == 0 || M < 2) {
        status = -1;
        return;
    }
    const ConstrainedWaveSettingsBlock& cw = CONSTRAINED_WAVE_SETTINGS;
    const auto m = static_cast<std::size_t>(M);
    const Resolution res = resolution(mode);
    const float T = cw.PERiod_constrained_app_sf, L = cw.WAVelengthsf, t0 = cw.PEAK_TIME;
    const float dt = t[1] - t[0];
    if (cw.STREAM_FUNCTION_USED != 0 && !(L > 0.0f && T > 0.0f && dt > 0.0f)) {   // no solution to insert
        status = -1;
        return;
    }
    const auto& c = CONSTRAINED_SF_COEFFICIENTS;
    // For each point the NewWave correction is added first and the stream function is blended over
    // the sum afterwards. In the other order the correction would be added on top of the finished
    // crest.
    for (int p = 0; p < npts; ++p) {
        const auto q = static_cast<std::size_t>(3 * p);
        const float x = xyz[q], y = xyz[q + 1], z = xyz[q + 2];
        const float xr = along(x, y);
        int nw1 = 0, nw2 = 0, sf1 = 0, sf2 = 0;
        CONSTRAINED_WAVE_WINDOW(xr, nw1, nw2, sf1, sf2);

        // Three-constraint NewWave correction: NewWaves at t0 - T/2, t0 + T/2 and t0.
        if (cw.NEWWAVE_USED != 0 && nw1 > 0 && nw2 > 0) {
            NewwaveSeries minus(m), plus(m), zero(m);
            if (evaluate_newwave(minus, t0 - T / 2.0f, xr, z, M, t) != 0 ||
                evaluate_newwave(plus, t0 + T / 2.0f, xr, z, M, t) != 0 ||
                evaluate_newwave(zero, t0, xr, z, M, t) != 0) {
                status = -1;
                return;
            }
            // The arguments go in pairs of amplitude and slope profile for the early, late and
            // central wave, matching coefficients 1 to 6; for the kinematics the pairs are Q and P
            // of one family.
            const auto combine = [&](const std::vector<float>& rm, const std::vector<float>& sm,
                                     const std::vector<float>& rp, const std::vector<float>& sp,
                                     const std::vector<float>& r0, const std::vector<float>& s0, std::size_t k) {
                return c(1) * rm[k] + c(2) * sm[k] + c(3) * rp[k] + c(4) * sp[k] + c(5) * r0[k] + c(6) * s0[k];
            };
            for (int i1 = nw1; i1 <= std::min(nw2, M); ++i1) {
                const auto i = static_cast<std::size_t>(i1 - 1);
                series[i] += newwave_weight(t[i]) * combine(minus.r, minus.s, plus.r, plus.s, zero.r, zero.s, i);
                if (channels == 1) continue;
                // The kinematic channels take the full correction inside the window.
                std::array<float, 4> k{};
                for (std::size_t f = 0; f < 4; ++f)
                    k[f] = combine(minus.Q, minus.P, plus.Q, plus.P, zero.Q, zero.P, i + f * m);
                add_kinematics(series, m, i, res, k[0], k[1], k[2], k[3]);
            }
        }

        // Stream-function replacement around the crest passage t_c at the point.
        if (cw.STREAM_FUNCTION_USED == 0 || sf1 < 1) continue;
        const float tc = t0 + (xr - cw.CREST_POSITION) * T / L;
        // Number of samples covering three periods from local time 0: T = 10 s and dt = 0.5 s give
        // 61.
        const int ns = static_cast<int>(3.0f * T / dt + 1.0f);
        // Three more samples on each side where the record has room; those beyond 3/4 period are
        // dropped by the weight test below.
        if (sf1 > 3) sf1 -= 3;
        if (sf2 + 3 <= M) sf2 += 3;
        sf2 = std::min(sf2, M);
        // The first index whose local time lies on the sample grid; earlier samples have none.
        int start = sf1, j0 = 0, st = -1;
        float f = 0.0f;
        for (; start <= sf2; ++start) {
            // Adding T puts the crest passage at local time T instead of 0, so the samples before
            // the crest keep positive local times. The search on the simulation vector then gives
            // the grid index j0 and the fraction f of the first usable sample.
            LOCATE_SIMULATION_TIME(t[static_cast<std::size_t>(start - 1)] - tc + T, j0, f, st);
            if (st == 0) break;
        }
        if (st != 0 || ns < 1) continue;
        std::vector<float> local(static_cast<std::size_t>(ns));
        // All samples share the offset f because the step is constant. With dt = 0.5 s, T = 10 s,
        // t_c = 100.2 s and t = 92 s the local time is 1.8 s, so j0 = 4, f = 0.6 and local sample
        // 4 is (3 + 0.6) * 0.5 = 1.8 s.
        for (int j = 1; j <= ns; ++j) local[static_cast<std::size_t>(j - 1)] = (static_cast<float>(j - 1) + f) * dt;
        std::vector<float> eta(local.size());
        std::array<std::vector<float>, 6> kin;
        for (auto& v : kin) v.assign(local.size(), 0.0f);
        int e1 = 0, e2 = 0;
        // The wave is evaluated at the horizontal origin, because the delay to the point is
        // already contained in t_c; passing x and y here would count it twice.
        CONSTRAINED_SF_ELEVATION(0.0f, 0.0f, local, ns, mode, eta, e1);
        if (channels == 7)
            CONSTRAINED_SF_KINEMATICS(0.0f, 0.0f, z, local, ns, mode, kin[0], kin[1], kin[2], kin[3], kin[4],
                                      kin[5], e2);
        if (e1 != 0 || e2 != 0) {
            status = -1;
            return;
        }
        for (int i1 = start; i1 <= sf2; ++i1) {
            // Series and local grid advance by the same step, so one offset links their indices.
            const int j = j0 + (i1 - start);
            if (j < 1 || j > ns) continue;   // beyond the three-period sample grid
            const auto i = static_cast<std::size_t>(i1 - 1), k = static_cast<std::size_t>(j - 1);
            const float a = std::abs(t[i] - tc);
            float w;
            // For T = 10 s the stream function counts fully up to 5 s from the crest, half at 6.25
            // s and not at all at 7.5 s.
            if (a <= T / 2.0f) w = 1.0f;
            else if (a <= SF_HALF_SPAN * T) w = 0.5f + 0.5f * std::cos(4.0f * std::numbers::pi_v<float> * (a / T - 0.5f));
            else continue;
            // Unlike the NewWave correction, which is added, this replaces: at w = 1 nothing of
            // the irregular sea remains in the sample.
            const auto blend = [&](std::size_t ch, float value) {
                float& v = series[i + ch * m];
                v = (1.0f - w) * v + w * value;
            };
            blend(0, eta[k]);
            if (channels == 1) continue;
            for (std::size_t ch = 1; ch <= 6; ++ch) {
                const bool horizontal = ch == 1 || ch == 2 || ch == 4 || ch == 5;
                // The x and y parts come already split according to mode, so only the reduction
                // factor is applied, again to horizontal values alone.
                blend(ch, horizontal ? res.F * kin[ch - 1][k] : kin[ch - 1][k]);
            }
        }
    }
}

}  // namespace tuvel
