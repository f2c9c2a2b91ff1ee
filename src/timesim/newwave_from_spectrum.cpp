// NewWave of the sea spectrum: the component tables and the NewWave series of a point.
#include "timesim/newwave_from_spectrum.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "state/sea/irregular_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/simulation_control.hpp"
#include "platform/fortran_io.hpp"
#include "timesim/constrained_wave_embedding.hpp"
#include "timesim/irregular_kinematics_fft.hpp"
#include "waves/spectrum_values.hpp"
#include "waves/current_profiles.hpp"
#include "waves/doppler_shift.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/sea/newwave_state.hpp"
#include "waves/table_limits.hpp"
#include "waves/wave_number.hpp"
#include "waves/wave_spectra.hpp"
#include "timesim/constrained_wave_settings.hpp"

namespace tuvel {

namespace {

// Builds a NewWave, the expected shape of a sea around a high crest, from a tabulated spectrum.
// EVAKIN_CONSTRAINED_SPECTRUM fills CONSTRAINED_SPECTRUM_TABLES with frequencies, wave numbers and
// weights, and also the velocity moments over depth. NEWWAVE_FROM_SPECTRUM reads those tables, so
// it must run after it and with the same depth. It sums the components at each time of the window
// and divides by the spectral sums m0 and m2, so the scale of the spectrum cancels there and the
// crest A sets the height.
constexpr float TWO_PI = 6.2831855f;

int lu() { return LISTING_CONTROL.LU; }

float wave_number(float omega, float g, float d) {
    float k = 0.0f;
    int iterations = 0;
    WK906(omega, k, g, d, 1e-5f, iterations);
    return k;
}

// First result of MEAN_CURRENT_QP for a wave of period T and length L on the current of SEASTS.
float apparent_period(float T, float L, float d) {
    float R = T, U = 0.0f;
    int st = 0;
    MEAN_CURRENT_QP(T, static_cast<int>(SEASTS(SEASTS_CURRENT_TABLE)), SEASTS(SEASTS_ROTATION), L, d, R, U, st);
    return R;
}

}  // namespace

void EVAKIN_CONSTRAINED_SPECTRUM(const int& type, const int& mode, const float& g, const float& A,
                                 const float& Tp, const float& gamma, const float& s, const float& d,
                                 const float& U, const int& NF, const float& fmin, const float& fmax,
                                 float& Ts, float& Lp, float& cp, int& status) {
    status = 0;
    ConstrainedSpectrumTablesBlock& tb = CONSTRAINED_SPECTRUM_TABLES;
    if (NF > MAXFP) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A)", "NF IS GREATER THAN MAXFP IN                            EVAKIN_CONSTRAINED_SPECTRUM");
        status = -1;
        return;
    }
    // NF - 1 divides the frequency range below. Both limits are tested before anything is stored,
    // so a refused count leaves the tables of the previous sea as they were.
    if (NF < 2) {   // no frequency step
        report_table_limit("CONSTRAINED SPECTRUM COMPONENTS", MAXFP, NF);
        status = -1;
        return;
    }
    tb.NF = NF;
    // 1 for s = 1, a long-crested sea, and about 0.92 for s = 0.9; NEWWAVE_FROM_SPECTRUM applies
    // it to the horizontal components alone.
    tb.HORIZONTAL_FACTOR = std::sqrt(s * s * s * s - s * s + 1.0f);
    const float df = (fmax - fmin) / static_cast<float>(NF - 1);
    const float dw = TWO_PI * df;
    // The period sets the number of waves in three hours: with A = 15 m and 12 s there are 900
    // waves, the root is about 1.844 and Hs about 16.3 m.
    Ts = Tp;
    tb.SPECTRAL_PERIOD = Ts;
    // The sea whose most probable largest crest in three hours is A.
    const float Hs = 2.0f * A / std::sqrt(0.5f * std::log(10800.0f / Ts));
    const float wp = TWO_PI / Ts;
    float kp = wave_number(wp, g, d);
    if (mode == 1) {
        float wi = 0.0f;
        DOPPLER_WAVE_NUMBER(wp, g, d, U, wi, kp);
    }
    Lp = TWO_PI / kp;
    cp = wp / kp;
    const bool evolving = CONSTRAINED_WAVE_SETTINGS.NEWWAVE_PROFILE == 1;
    const bool doppler = IRREGULAR_SEA_ARRAYS.DOPPLER_IN_FORCE != 0;
    // With the Doppler shift in force this replaces both values found above: the length is the
    // still-water one, and the celerity is that length over the apparent period.
    if (doppler) {
        const float L0 = TWO_PI / wave_number(wp, g, d);
        cp = L0 / apparent_period(Ts, L0, d);
        Lp = L0;
    }
    tb.PEAK_LENGTH = Lp;
    tb.PEAK_CELERITY = cp;
    std::vector<float> omega(static_cast<std::size_t>(NF));
    for (int n = 1; n <= NF; ++n) {
        const float f = fmin + static_cast<float>(n - 1) * df;
        const float w = TWO_PI * f;
        omega[static_cast<std::size_t>(n - 1)] = w;
        tb.FREQUENCY(n) = f;
        tb.OMEGA(n) = w;
        tb.PHASE_FREQUENCY(n) = f;
        tb.WAVE_NUMBER(n) = wave_number(w, g, d);
        // The local omega keeps the unshifted frequency, on which the density and moments are
        // evaluated. The tables take the wave number on the current and the matching frequency wi
        // for the evolving profile alone.
        if (mode == 1 && evolving) {
            float wi = 0.0f, k = 0.0f;
            DOPPLER_WAVE_NUMBER(w, g, d, U, wi, k);
            tb.WAVE_NUMBER(n) = k;
            tb.OMEGA(n) = wi;
        }
        // Must follow the step above, because the apparent period is found from the wave number
        // stored there.
        if (doppler && evolving)
            tb.PHASE_FREQUENCY(n) = 1.0f / apparent_period(TWO_PI / w, TWO_PI / tb.WAVE_NUMBER(n), d);
    }
    std::vector<float> S(static_cast<std::size_t>(NF), 0.0f);
    float hs = Hs, tz = Ts, alpha = 0.0f, omegap = 0.0f;
    int st = 0;
    switch (type) {
        case 1:
        case 2:
            WAVESP(type, NF, omega, S, hs, tz, alpha, omegap, 0.0f, gamma, 0.07f, 0.09f, g, st);
            break;
        // With zero weights the spectral sum is zero, so NEWWAVE_FROM_SPECTRUM returns -1 as soon
        // as its window holds a sample.
        case 3:   // no density of its own: cleared, so that no earlier sea's spectrum is used
            break;
        // The heights and periods come from spectrum row 1, not from the Hs derived from A.
        case 4: {
            const IrregularSeaSpectrumRecord& row = IRREGULAR_SEA_DATA.SPECTRUM(1);
            float hs_out = 0.0f, tz_out = 0.0f;
            SPECTR_GAMMA(NF, omega, row.HS1, row.TP1, row.SP1, row.HS2, row.TP2, row.SP2, hs_out, tz_out, S);
            break;
        }
        default:
            st = -1;
            break;
    }
    if (st < 0) {
        status = -1;
        return;
    }
    for (int n = 1; n <= NF; ++n) {
        const float v = S[static_cast<std::size_t>(n - 1)];
        if (std::isnan(v)) {
            status = -1;
            return;
        }
        tb.DENSITY(n) = v;
        // Rectangle rule in rad/s: each component, the two end ones included, counts with the full
        // step dw.
        tb.WEIGHT(n) = v * dw;
    }
    // Moments of the velocity spectrum over depth.
    static_assert(VELOCITY_LEVELS == NEWWAVE_LEVELS);
    std::vector<float> V(static_cast<std::size_t>(NF));
    for (int j = 1; j <= VELOCITY_LEVELS; ++j) {
        // Level 1 is the sea bed and level 101 still water; at d = 50 m level 41 lies at -50 + 40
        // * 0.5 = -30 m.
        const float z = -d + static_cast<float>(j - 1) * d / 100.0f;
        tb.LEVEL(j) = z;
        for (int n = 1; n <= NF; ++n) {
            const float k = tb.WAVE_NUMBER(n);
            // Single-precision cosh and sinh overflow near an argument of 89, so from k d = 20 the
            // deep-water decay exp(k z) stands in for their ratio.
            const float G = k * d >= 20.0f ? std::exp(k * z) : std::cosh(k * (z + d)) / std::sinh(k * d);
            V[static_cast<std::size_t>(n - 1)] = tb.DENSITY(n) * G * G;
        }
        float m0 = 0.0f, m1 = 0.0f, m2 = 0.0f, m4 = 0.0f, h = 0.0f, tzv = 0.0f, eps = 0.0f;
        SPECTRAL_MOMENTS(NF, omega, omega, V, m0, m1, m2, m4, h, tzv, eps);
        tb.VELOCITY_MOMENTS(j, 1) = m0;
        tb.VELOCITY_MOMENTS(j, 2) = m1;
        tb.VELOCITY_MOMENTS(j, 3) = m2;
        // The same profile is the one the A/D coefficients of the member loads read.
        NEWWAVE_LEVEL_MOMENTS.Z(j) = z;
        NEWWAVE_LEVEL_MOMENTS.M0(j) = m0;
        NEWWAVE_LEVEL_MOMENTS.M1(j) = m1;
        NEWWAVE_LEVEL_MOMENTS.M2(j) = m2;
    }
}

void NEWWAVE_FROM_SPECTRUM(const int& print, const int& profile, const float& A, const float& t0, const int& count,
                           const float& d, const float& D, const float& Delta, const float& x,
                           std::span<const float> t, const int& N, const float& x0, const float& z, float& Ts,
                           float& Lp, std::span<float> eta, std::span<float> r, std::span<float> s,
                           std::span<float> Q, std::span<float> Q2, std::span<float> P, int& status) {
    (void)count;
    status = 0;
    const ConstrainedSpectrumTablesBlock& tb = CONSTRAINED_SPECTRUM_TABLES;
    const std::size_t n = static_cast<std::size_t>(std::max(N, 0));
    // The three families hold four columns of N values each, so a quarter of their size counts: N
    // = 100 needs 400 values in Q, Q2 and P.
    const std::size_t room = std::min({t.size(), eta.size(), r.size(), s.size(), Q.size() / 4, Q2.size() / 4,
                                       P.size() / 4});
    if (N < 0 || n > room) {
        report_table_limit("NEWWAVE SERIES", static_cast<int>(room), N);
        status = -1;
        return;
    }
    if (tb.NF < 0 || tb.NF > MAXFP) {
        report_table_limit("CONSTRAINED SPECTRUM COMPONENTS", MAXFP, tb.NF);
        status = -1;
        return;
    }
    // Samples outside the window are never written later, so they keep these zeros.
    for (auto a : {eta, r, s}) std::fill(a.begin(), a.begin() + static_cast<long>(n), 0.0f);
    for (auto a : {Q, Q2, P}) std::fill(a.begin(), a.begin() + static_cast<long>(4 * n), 0.0f);
    Ts = tb.SPECTRAL_PERIOD;
    Lp = tb.PEAK_LENGTH;

    int first = 0, last = 0, sf1 = 0, sf2 = 0;
    CONSTRAINED_WAVE_WINDOW(0.0f, first, last, sf1, sf2);
    last = std::min(last, N);
    // A window that misses the series is not an error: the outputs stay zero and status 0, before
    // the spectral sum is tested.
    if (first < 1 || last < 1 || first > last) return;

    const auto nf = static_cast<std::size_t>(tb.NF);
    // Per-component work, released on every exit.
    std::vector<double> a(nf), k(nf), w(nf), Om(nf), cth(nf), sth(nf), Gh(nf), Gv(nf);
    double m0 = 0.0, m2 = 0.0;
    const bool frozen = profile != 1;
    for (std::size_t j = 0; j < nf; ++j) {
        const long i = static_cast<long>(j) + 1;
        a[j] = tb.WEIGHT(i);
        k[j] = tb.WAVE_NUMBER(i);
        w[j] = tb.OMEGA(i);
        // In the frozen profile the phase becomes k (X - c_p tau), so the components travel
        // together and the shape is kept. The evolving profile gives each its own phase frequency
        // and lets the crest build up and disperse.
        Om[j] = frozen ? static_cast<double>(tb.PEAK_CELERITY) * k[j] : 2.0 * std::numbers::pi * tb.PHASE_FREQUENCY(i);
        m0 += a[j];
        m2 += a[j] * Om[j] * Om[j];
    }
    // Both the elevation and the Q family are divided by m0; the negated test refuses a NaN sum as
    // well.
    if (!(m0 > 1e-6)) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,E12.4)", "INTEGRAL OF WAVE SPECTRUM IS ZERO", " VAR2=", static_cast<float>(m0));
        status = -1;
        return;
    }
    const bool kinematics = FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST != 0;
    const double F = tb.HORIZONTAL_FACTOR;
    const double X = static_cast<double>(x) - static_cast<double>(x0);
    for (int i = first; i <= last; ++i) {
        const auto ii = static_cast<std::size_t>(i - 1);
        const double tau = static_cast<double>(t[ii]) - t0;
        double C = 0.0, D1 = 0.0;
        for (std::size_t j = 0; j < nf; ++j) {
            const double th = k[j] * X - Om[j] * tau;
            cth[j] = std::cos(th);
            sth[j] = std::sin(th);
            C += a[j] * cth[j];
            D1 += a[j] * Om[j] * sth[j];
        }
        // At x = x0 and t = t0 each cosine is 1, so C = m0, the elevation is exactly A and r is 1.
        const double e = A * C / m0;
        eta[ii] = static_cast<float>(e);
        r[ii] = static_cast<float>(C / m0);
        // The slope profile is zero at that same point and time, where its time derivative equals
        // A; m2 uses the phase frequency for this reason.
        s[ii] = static_cast<float>(-A * D1 / m2);
        if (!kinematics) continue;
        // Delta stretching of the point on the unit NewWave.
        const double ratio = e > 0.0 ? (Delta * e + D) / (e + D) : 1.0;
        // Points from -D upwards are moved so that the surface z = e lands at Delta e, while -D
        // stays in place. With e = 10, D = 20 and Delta = 0.3 the ratio is 23/30: z = 10 goes to 3
        // and z = -5 to -8.5. In a trough the ratio is 1 and nothing moves.
        const double zs = z >= -D ? ratio * (z + D) - D : static_cast<double>(z);
        double qu = 0, qv = 0, qa = 0, qw = 0, pu = 0, pv = 0, pa = 0, pw = 0;
        for (std::size_t j = 0; j < nf; ++j) {
            const double kd = k[j] * d;
            double gh, gv;
            if (kd <= 10.0) {
                const double sh = std::sinh(kd);
                // Above still water the depth functions continue along their tangent at z = 0,
                // which avoids exponential growth in short waves: for k zs = 1.5 the deep-water
                // form gives 2.5 instead of about 4.5.
                if (zs > 0.0) {
                    const double coth = std::cosh(kd) / sh;
                    gh = coth + k[j] * zs;
                    gv = 1.0 + k[j] * zs * coth;
                } else {
                    gh = std::cosh(k[j] * (d + zs)) / sh;
                    gv = std::sinh(k[j] * (d + zs)) / sh;
                }
            } else {
                gh = gv = zs > 0.0 ? 1.0 + k[j] * zs : std::exp(k[j] * zs);
            }
            // Each power of w is one time derivative: the first gives velocities of the crest
            // family, the second its accelerations. The slope family carries one power more. The
            // phase uses Om, while these factors take the kinematics frequency w.
            const double aw = a[j] * w[j], aw2 = aw * w[j], aw3 = aw2 * w[j];
            qu += aw * gh * cth[j];
            qv += aw * gv * sth[j];
            qa += aw2 * gh * sth[j];
            qw += aw2 * gv * cth[j];
            pu += aw2 * gh * sth[j];
            pv += aw2 * gv * cth[j];
            pa += aw3 * gh * cth[j];
            pw += aw3 * gv * sth[j];
        }
        // F reduces entries 0 and 2, the horizontal ones, here and in p. The minus sign on the
        // vertical acceleration comes from differentiating the sine of the vertical velocity in
        // time.
        const double q[4] = {F * A * qu / m0, A * qv / m0, F * A * qa / m0, -A * qw / m0};
        const double p[4] = {-F * A * pu / m2, A * pv / m2, F * A * pa / m2, A * pw / m2};
        for (std::size_t c = 0; c < 4; ++c) {
            // The columns are N apart, not the span's size apart: with N = 100 the vertical
            // velocity of sample 3 is at 2 + 100 = 102.
            Q[ii + c * n] = Q2[ii + c * n] = static_cast<float>(q[c]);
            P[ii + c * n] = static_cast<float>(p[c]);
        }
        if (print > 0) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(A,E12.4,2F10.3)", " VAR2=", static_cast<float>(m0), z, static_cast<float>(zs));
        }
    }
}

}  // namespace tuvel
