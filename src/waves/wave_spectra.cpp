/*
 * Computes the energy density of a wave spectrum at the stored frequencies and lists its check
 * values. SPECTR clears the output, rejects a height without a period and picks the density by
 * TYPE: some types are evaluated in place, the others go through SPECTR_GAMMA or
 * NORMALISED_SPECTRUM, which calls the Torsethaugen functions for two-peak seas. SPECTRAL_MOMENTS
 * then integrates the sampled density, so the listed height and period show what the frequency
 * grid really holds. Types 4, 5 and 6 also write their resulting HS and TZ back to the spectrum
 * record. The JONSWAP shape integrals are cached between calls in a file-level variable.
 */
#include "waves/wave_spectra.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/run/simulation_control.hpp"
#include "numerics/gauss_rules.hpp"
#include "numerics/incomplete_gamma.hpp"
#include "platform/fortran_io.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "waves/table_limits.hpp"
#include "waves/torsethaugen.hpp"

namespace tuvel {

namespace {

constexpr float TWO_PI = 6.2831855f;

int lu() { return LISTING_CONTROL.LU; }

// JONSWAP shape integrals of NORMALISED_SPECTRUM option 2, kept with the shape parameters they
// belong to for the whole run.
struct ShapeIntegrals {
    // Stays false until an integration has succeeded, so the zero parameters below can't pass for
    // a match.
    bool valid = false;
    float gamma = 0.0f, sigmaa = 0.0f, sigmab = 0.0f;
    double i0 = 0.0, i2 = 0.0;
};
// Holds one parameter set only; spectra that alternate between two sets integrate again at each
// change.
ShapeIntegrals shape_integrals;

// Power to which GAMMA is raised at x = omega / omega_p: 1 at the peak, falling towards 0 on both
// sides. With sigmab = 0.09, x = 1.09 gives exp(-0.5) = 0.61.
double peak_factor_exponent(double x, double sigmaa, double sigmab) {
    const double sigma = x < 1.0 ? sigmaa : sigmab;
    return std::exp(-(x - 1.0) * (x - 1.0) / (2.0 * sigma * sigma));
}

// The shape integrals plus those of the shape without its peak factor above x = 4.
bool update_shape_integrals(float gamma, float sigmaa, float sigmab) {
    ShapeIntegrals& c = shape_integrals;
    // The comparison is with the parameters that were integrated, not with those of the last call,
    // so small changes can't add up unnoticed.
    if (c.valid && std::abs(gamma - c.gamma) < 1.0e-5f && std::abs(sigmaa - c.sigmaa) < 1.0e-5f &&
        std::abs(sigmab - c.sigmab) < 1.0e-5f)
        return true;
    double i0 = 0.0, i2 = 0.0;
    if (!JONSWAP_SHAPE_INTEGRALS(gamma, sigmaa, sigmab, i0, i2)) return false;
    // The first addend is (1 - exp(-1.25 / 4^4)) / 5, the integral of x^-5 exp(-1.25 / x^4) from 4
    // to infinity; the second is the same with x^-3. A failed integration returns before this line
    // and leaves the old entry intact.
    c = {true, gamma, sigmaa, sigmab, i0 + 0.0009741821899873715, i2 + 0.031199211875597637};
    return true;
}

// JONSWAP density of SPECTR (types 2 and below 1) at omega, before the height scaling.
float jonswap(float omega, float grav, float alpha, float gamma, float sigmaa, float sigmab, float omega_p, float tp) {
    const float sigma = omega >= omega_p ? sigmab : sigmaa;
    // The constant is 2 pi times the square root of 2, so q * q equals (x - 1)^2 / (2 sigma^2)
    // with x = omega / omega_p. This holds only if tp is 2 pi / omega_p. omega must be above 0,
    // since the density divides by its fifth power.
    const float q = (omega * tp - TWO_PI) / (8.885766f * sigma);
    const float r = omega / omega_p;
    return grav * grav * alpha / std::pow(omega, 5.0f) * std::exp(-1.25f / (r * r * r * r)) *
           std::pow(gamma, std::exp(-q * q));
}

struct JonswapFit {
    float tp = 0.0f, hj = 0.0f;
};

// Peak period whose JONSWAP shape has the zero up-crossing period TZ, fitted on the midpoints of
// steps of 0.05 rad/s; a single pass when fit is false.
JonswapFit fit_jonswap(const IrregularSeaSpectrumRecord& r, float grav, bool fit) {
    const float tz = r.TZ;
    float t = tz;
    // The step count sets the upper limit of the integration at about 55 / tz rad/s: tz = 8 gives
    // 137 steps, up to 6.85 rad/s. tz must be positive, which SPECTR checks beforehand.
    const int n = static_cast<int>(11.0f / tz * 100.0f);
    JonswapFit out;
    for (int pass = 1;; ++pass) {
        const float tp = 1.4077158f * t;
        const float omega_p = TWO_PI / tp;
        float m0 = 0.0f, m2 = 0.0f;
        for (int m = 0; m < n; ++m) {
            // Midpoints keep the first sample at 0.025 rad/s, away from the division by zero at 0.
            const float h = 0.05f * static_cast<float>(m) + 0.025f;
            const float f = jonswap(h, grav, r.ALPHA, r.GAMMA, r.SIGMAA, r.SIGMAB, omega_p, tp);
            m0 += 0.05f * f;
            m2 += 0.05f * h * h * f;
        }
        out.tp = tp;
        // Height that the record's ALPHA yields by itself; SPECTR uses it to rescale the density
        // to HS.
        out.hj = 4.0f * std::sqrt(m0);
        const float tj = TWO_PI * std::sqrt(m0 / m2);
        if (!fit || pass >= 200 || std::abs(tz - tj) <= 0.01f) break;
        // Both branches move t by d / 2, and only a lengthening is listed. With tz = 10 and tj =
        // 9.6, t goes from 10 to 10.2 and the next tp is 14.36.
        const float d = tz - tj;
        if (d < 0.0f) {
            t -= std::abs(d) / 2.0f;
        } else {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(' SPECTR TSTRJW=',E12.4,' TSTRE =',E12.4,' TESTD =',E12.4)", tj,
                       t + std::abs(d) / 2.0f, d);
            t += std::abs(d) / 2.0f;
        }
    }
    return out;
}

void message(const char* text) {
    // The format prints a blank line, the text and a blank line; the reserved count must follow
    // any change of it.
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/,4X,A,/)", text);
}

void parameter_block(const char* title, float hs, float tz, float alpha, float tp,
                     const IrregularSeaSpectrumRecord& r) {
    ADVANCE_LISTING_LINES(6);
    // The title becomes part of a quoted string inside the format, so it must not contain an
    // apostrophe.
    const std::string fmt = std::string("(/,4X,'") + title +
                            "',/,/,7X,'HS    =',F8.2,'  TZ    =',F8.2,'  ALPHA =',F8.4,'  TP    =',F8.2,/,"
                            "7X,'GAMMA =',F8.2,'  SIGMAA=',F8.4,'  SIGMAB=',F8.4,/)";
    fio::write(lu(), fmt, hs, tz, alpha, tp, r.GAMMA, r.SIGMAA, r.SIGMAB);
}

}  // namespace

bool JONSWAP_SHAPE_INTEGRALS(double GAMMA, double SIGMAA, double SIGMAB, double& I5, double& I3) {
    constexpr int N = 60;
    std::array<double, N> b{}, t{}, w{};
    const std::array<double, 2> ends{0.0, 0.0};
    int status = 0;
    GAUSS_QUADRATURE_RULE(1, N, 0.0, 0.0, 0, ends, b, t, w, status);
    if (status < 0) return false;
    double s5 = 0.0, s3 = 0.0;
    for (std::size_t i = 0; i < N; ++i) {
        // Maps t from -1..1 to x from 0.6 to 4, hence the factor 1.7 on the weights. The part
        // above 4 is added by update_shape_integrals.
        const double x = 1.7 * t[i] + 2.3;
        const double f = 1.7 * w[i] * std::exp(-1.25 / std::pow(x, 4)) *
                         std::pow(GAMMA, peak_factor_exponent(x, SIGMAA, SIGMAB));
        // The density falls as x^-5, so s5 is its zeroth moment and s3, with x^2 more, its second.
        s5 += f / std::pow(x, 5);
        s3 += f / std::pow(x, 3);
    }
    I5 = s5;
    I3 = s3;
    return true;
}

void SPECTRAL_MOMENTS(const int& NF, std::span<const float> X, std::span<const float> Y, std::span<const float> S,
                      float& M0, float& M1, float& M2, float& M4, float& HS, float& TZ, float& EPS) {
    // Cleared before the checks, so every early return leaves zeros.
    M0 = M1 = M2 = M4 = HS = TZ = EPS = 0.0f;
    const long room = static_cast<long>(std::min({X.size(), Y.size(), S.size()}));
    if (NF > room) {
        report_table_limit("SPECTRAL_MOMENTS", static_cast<int>(room), NF);
        return;
    }
    if (NF < 2) return;
    // Trapezoidal rule over X, with powers of Y as weights. S = 1 at X = Y = 0 and 1 gives M0 = 1
    // and M1 = M2 = M4 = 0.5, hence HS = 4, TZ = 8.89 and EPS = 0.71.
    for (int i = 0; i + 1 < NF; ++i) {
        const auto a = static_cast<std::size_t>(i), b = a + 1;
        // The absolute width lets frequencies run downwards as well.
        const float width = std::abs(X[b] - X[a]);
        const float ya = Y[a], yb = Y[b];
        M0 += (S[a] + S[b]) / 2.0f * width;
        M1 += (std::abs(ya) * S[a] + std::abs(yb) * S[b]) / 2.0f * width;
        M2 += (ya * ya * S[a] + yb * yb * S[b]) / 2.0f * width;
        M4 += (ya * ya * ya * ya * S[a] + yb * yb * yb * yb * S[b]) / 2.0f * width;
    }
    // For a nearly empty density HS, TZ and EPS stay 0, although M0 to M4 keep their sums.
    if (M2 >= 1.0e-15f || M4 >= 1.0e-15f) {
        HS = M0 < 0.0f ? 0.0f : 4.0f * std::sqrt(M0);
        const float q = M0 / M2;
        TZ = q < 0.0f || std::isnan(q) ? 0.0f : TWO_PI * std::sqrt(q);
        // Rounding can push r slightly below 0 for a very narrow spectrum; that counts as width 0.
        const float r = 1.0f - (M2 / M0) * (M2 / M4);
        EPS = r < 0.0f || std::isnan(r) ? 0.0f : std::sqrt(r);
    }
}

void SPECTR_GAMMA(const int& NF, std::span<const float> OMEGA, const float& HS1, const float& TP1, const float& SP1,
                  const float& HS2, const float& TP2, const float& SP2, float& HS_OUT, float& TZ_OUT,
                  std::span<float> S) {
    const long room = static_cast<long>(std::min(OMEGA.size(), S.size()));
    HS_OUT = TZ_OUT = 0.0f;
    if (NF > room) {
        report_table_limit("SPECTR_GAMMA", static_cast<int>(room), NF);
        return;
    }
    const auto nf = static_cast<std::size_t>(std::max(NF, 0));
    const float hs[2] = {HS1, HS2}, tp[2] = {TP1, TP2}, sp[2] = {SP1, SP2};
    std::vector<float> peak[2] = {std::vector<float>(nf, 0.0f), std::vector<float>(nf, 0.0f)};
    std::vector<float> x(nf, 0.0f);
    double m0 = 0.0, m2 = 0.0;
    // The shape divides by powers of the frequency, so a first frequency of 0 is left out and
    // keeps density 0.
    const std::size_t k0 = nf > 0 && OMEGA[0] < 1.0e-7f ? 1 : 0;
    for (int j = 0; j < 2; ++j) {
        if (!(hs[j] > 0.0f) || !(tp[j] > 0.0f)) continue;   // a peak without height adds nothing
        const float omega_j = TWO_PI / tp[j];
        const double g = DGAMIC(sp[j], 0.0);
        // This q puts the maximum of the shape at x = 1. SP = 1 gives q = 1.25 and the exponent 5
        // below, the Pierson-Moskowitz shape.
        const double q = (4.0 * sp[j] + 1.0) / 4.0;
        // The gamma function term makes the shape integrate to 1 over x; hs^2 tp / (32 pi) is hs^2
        // / 16 divided by omega_j. Each peak thus holds the energy of its own height.
        const double scale = std::pow(q, static_cast<double>(sp[j])) * 4.0 / g *
                             static_cast<double>(hs[j]) * hs[j] * tp[j] / (32.0 * 3.14159265358979);
        for (std::size_t k = 0; k < nf; ++k) x[k] = OMEGA[k] / omega_j;
        for (std::size_t k = k0; k < nf; ++k) {
            const double xk = x[k];
            peak[j][k] = static_cast<float>(scale * std::exp(-q / std::pow(xk, 4)) / std::pow(xk, 4.0 * sp[j] + 1.0));
        }
        float pm0 = 0.0f, pm1 = 0.0f, pm2 = 0.0f, pm4 = 0.0f, h = 0.0f, t = 0.0f, e = 0.0f;
        SPECTRAL_MOMENTS(NF, x, x, peak[j], pm0, pm1, pm2, pm4, h, t, e);
        // The moments were taken over x, which differs for each peak. One factor omega_j restores
        // the integration step and two more restore the squared frequency, so the peaks can be
        // summed.
        m0 += static_cast<double>(pm0) * omega_j;
        m2 += static_cast<double>(pm2) * omega_j * omega_j * omega_j;
    }
    HS_OUT = static_cast<float>(4.0 * std::sqrt(m0));
    TZ_OUT = m2 > 0.0 ? static_cast<float>(2.0 * 3.14159265358979 * std::sqrt(m0 / m2)) : 0.0f;
    for (std::size_t k = 0; k < nf; ++k) S[k] = peak[0][k] + peak[1][k];
}

// Options 1 and 2 read TZ and return ALPHA and OMEGA_P; options 3 and 5 read OMEGA_P and return
// TZ, leaving ALPHA alone. Options 1 and 2 write STATUS only on failure, so it must be set before
// the call.
void NORMALISED_SPECTRUM(const int& OPTION, const int& NF, std::span<const float> OMEGA, std::span<float> S,
                         const float& HS, float& TZ, float& ALPHA, float& OMEGA_P, const float& /*SPARE*/,
                         const float& GAMMA, const float& SIGMAA, const float& SIGMAB, const float& GRAV,
                         int& STATUS) {
    if (OPTION != 1 && OPTION != 2 && OPTION != 3 && OPTION != 5) {
        STATUS = -1;
        return;
    }
    const long room = static_cast<long>(std::min(OMEGA.size(), S.size()));
    if (NF > room || NF < 0) {
        report_table_limit("NORMALISED_SPECTRUM", static_cast<int>(room), NF);
        STATUS = -1;
        return;
    }
    const auto nf = static_cast<std::size_t>(NF);
    std::vector<float> work(nf, 0.0f);
    if (OPTION == 1) {
        OMEGA_P = 4.4610615f / TZ;
        // The shape integrates to omega_p / 5 over the frequency, so the total is 0.3125 HS^2 / 5
        // = HS^2 / 16.
        const float a = 0.3125f * HS * HS / OMEGA_P;
        ALPHA = GRAV * GRAV / a;
        for (std::size_t k = 0; k < nf; ++k) {
            const float x = OMEGA[k] / OMEGA_P;
            // At x = 0.1 the exponential is already exp(-12500), which is 0 in floating point; the
            // cut also avoids dividing by zero at frequency 0.
            S[k] = x < 0.1f ? 0.0f : a / std::pow(x, 5.0f) * std::exp(-1.25f / std::pow(x, 4.0f));
        }
        return;
    }
    if (OPTION == 2) {
        if (!update_shape_integrals(GAMMA, SIGMAA, SIGMAB)) {
            STATUS = -1;
            return;
        }
        const double i0 = shape_integrals.i0, i2 = shape_integrals.i2;
        const float b = 9.869605f * HS / (GRAV * TZ * TZ);
        // Follows from two conditions: GRAV^2 ALPHA i0 / OMEGA_P^4 = HS^2 / 16, and 2 pi sqrt(m0 /
        // m2) = TZ, which fixes OMEGA_P in the next line. No fitting loop is needed as in
        // fit_jonswap.
        ALPHA = static_cast<float>(static_cast<double>(b) * b * i0 / (i2 * i2));
        OMEGA_P = static_cast<float>(TWO_PI / TZ * std::sqrt(i0 / i2));
        const float lng = std::log(GAMMA);
        for (std::size_t k = 0; k < nf; ++k) {
            const float x = OMEGA[k] / OMEGA_P;
            if (x < 0.1f) {
                S[k] = 0.0f;
                continue;
            }
            const float r = static_cast<float>(peak_factor_exponent(x, SIGMAA, SIGMAB));
            // The peak factor GAMMA^r is folded into the exponential as lng * r.
            S[k] = GRAV * GRAV * ALPHA / std::pow(OMEGA[k], 5.0f) * std::exp(lng * r - 1.25f / std::pow(x, 4.0f));
        }
        return;
    }
    const float tp = TWO_PI / OMEGA_P;
    float h1 = 0, tp1 = 0, g1 = 0, n1 = 0, m1 = 0, g01 = 0, h2 = 0, tp2 = 0, g2 = 0, n2 = 0, m2 = 0, g02 = 0;
    int st = 0;
    if (OPTION == 3) TORSETHAUGEN_PARAMETERS(HS, tp, GRAV, h1, tp1, g1, n1, m1, g01, h2, tp2, g2, n2, m2, g02, st);
    else TORSETHAUGEN_SIMPLIFIED_PARAMETERS(HS, tp, GRAV, h1, tp1, g1, n1, m1, g01, h2, tp2, g2, n2, m2, g02, st);
    // TORSETHAUGEN_PEAK adds to its buffer, so S must start at 0.
    std::fill(S.begin(), S.begin() + static_cast<long>(nf), 0.0f);
    float tz_peak = 0.0f;
    const bool scaled = OPTION == 5;
    TORSETHAUGEN_PEAK(scaled, h1, tp1, g1, n1, m1, g01, NF, OMEGA, S, st);
    if (nf > 0) S[0] = 0.0f;
    // Must run while S holds the primary peak alone; the secondary is built and scaled in work and
    // added afterwards.
    if (!scaled) NORMALISE_PEAK(NF, OMEGA, h1, tp1, S, tz_peak, st);
    TORSETHAUGEN_PEAK(scaled, h2, tp2, g2, n2, m2, g02, NF, OMEGA, work, st);
    if (nf > 0) work[0] = 0.0f;
    if (!scaled) NORMALISE_PEAK(NF, OMEGA, h2, tp2, work, tz_peak, st);
    for (std::size_t k = 0; k < nf; ++k) S[k] += work[k];
    if (scaled) {
        // The closed-form scaling of this option is to be kept, so the normalisation runs on a
        // copy and only its TZ is used. The other option lets it rescale S to HS.
        std::copy_n(S.begin(), nf, work.begin());
        NORMALISE_PEAK(NF, OMEGA, HS, tp, work, TZ, st);
    } else {
        NORMALISE_PEAK(NF, OMEGA, HS, tp, S, TZ, st);
    }
    STATUS = 0;
}

// STATUS is written only when it becomes -1, so the caller must set it beforehand.
void SPECTR(const int& NF, int& STATUS, const int& TYPE, const float& GRAV, const int& ISPEC, std::span<float> S) {
    IrregularSeaSpectrumRecord& r = IRREGULAR_SEA_DATA.SPECTRUM(ISPEC);
    std::vector<float>& freq = IRREGULAR_SEA_ARRAYS.SPECTRUM_FREQUENCIES;
    const long room = static_cast<long>(std::min(freq.size(), S.size()));
    if (NF < 0 || NF > room) {
        report_table_limit("SPECTRUM_FREQUENCIES", static_cast<int>(room), NF);
        STATUS = -1;
        return;
    }
    const auto nf = static_cast<std::size_t>(NF);
    const std::span<const float> omega(freq.data(), nf);
    const std::span<float> s(S.data(), nf);
    // Done before the period check, so a rejected period leaves a density of 0.
    std::fill(s.begin(), s.end(), 0.0f);

    // A positive height with a period of 0 or less would divide by zero: no density.
    auto bad_period = [&]() {
        // A height of 0 passes with any period, since it means a calm sea. The negated comparisons
        // also reject a period that is not a number.
        switch (TYPE) {
            case 1: case 2: case 11: case 12: return r.HS > 0.0f && !(r.TZ > 0.0f);
            case 4: return (r.HS1 > 0.0f && !(r.TP1 > 0.0f)) || (r.HS2 > 0.0f && !(r.TP2 > 0.0f));
            case 5: case 6: return r.HS1 > 0.0f && !(r.TP1 > 0.0f);
            default: return TYPE < 1 && r.HS > 0.0f && !(r.TZ > 0.0f);
        }
    };
    if (bad_period()) {
        STATUS = -1;
        return;
    }

    float listed_alpha = 0.0f, listed_tp = 0.0f;
    int st = 0;
    float spare = 0.0f;
    if (TYPE == 1 && r.HS > 0.0f) {
        listed_tp = 1.4077158f * r.TZ;
        const float omega_p = TWO_PI / listed_tp;
        listed_alpha = 0.3125f * r.HS * r.HS * std::pow(omega_p, 4.0f) / (GRAV * GRAV);
        // The first point is skipped and keeps density 0, whatever its frequency.
        for (std::size_t k = 1; k < nf; ++k) {
            if (omega[k] < 1.0e-6f) continue;
            const float R = omega[k] * (0.5f * r.TZ) / 3.1415927f;
            // R is the frequency times TZ / (2 pi). Over all frequencies the density integrates to
            // HS^2 / 16.
            s[k] = r.HS * r.HS * (0.012665147f * r.TZ) / std::pow(R, 5.0f) * std::exp(-0.31830987f / std::pow(R, 4.0f));
        }
    } else if ((TYPE == 2 || TYPE < 1) && r.HS > 0.0f) {
        // Only type 2 iterates; types below 1 keep the first estimate TP = 1.4077158 TZ.
        const JonswapFit fit = fit_jonswap(r, GRAV, TYPE == 2);
        const float omega_p = TWO_PI / fit.tp;
        const float scale = r.HS * r.HS / (fit.hj * fit.hj);
        for (std::size_t k = 1; k < nf; ++k) {
            if (omega[k] < 1.0e-6f) continue;
            s[k] = jonswap(omega[k], GRAV, r.ALPHA, r.GAMMA, r.SIGMAA, r.SIGMAB, omega_p, fit.tp) * scale;
        }
        // The density is proportional to ALPHA, so the listed value takes the same factor as the
        // density.
        listed_alpha = r.ALPHA * (r.HS / fit.hj) * (r.HS / fit.hj);
        listed_tp = fit.tp;
    } else if (TYPE == 4) {
        if (r.HS1 > 0.0f || r.HS2 > 0.0f) {
            // The record's HS and TZ are passed as outputs and receive the values of the combined
            // peaks.
            SPECTR_GAMMA(NF, omega, r.HS1, r.TP1, r.SP1, r.HS2, r.TP2, r.SP2, r.HS, r.TZ, s);
        } else {
            // Sends the calm case to the zero-height message below, whatever the record held
            // before.
            r.HS = r.TZ = 0.0f;
        }
    } else if (TYPE == 5 || TYPE == 6) {
        if (r.HS1 > 0.0f) {
            // The peak frequency is an input for these two options, and tz comes back from the
            // finished density.
            float alpha = 0.0f, omega_p = TWO_PI / r.TP1, tz = 0.0f;
            NORMALISED_SPECTRUM(TYPE == 5 ? 3 : 5, NF, omega, s, r.HS1, tz, alpha, omega_p, spare, r.GAMMA,
                                r.SIGMAA, r.SIGMAB, GRAV, st);
            r.HS = r.HS1;
            r.TZ = tz;
        } else {
            r.HS = r.TZ = 0.0f;
        }
    } else if (TYPE == 11 && r.HS > 0.0f) {
        float tz = r.TZ, alpha = 0.0f, omega_p = 0.0f;
        NORMALISED_SPECTRUM(1, NF, omega, s, r.HS, tz, alpha, omega_p, spare, r.GAMMA, r.SIGMAA, r.SIGMAB, GRAV, st);
    } else if (TYPE == 12 && r.HS > 0.0f) {
        float tz = r.TZ, omega_p = 0.0f;
        NORMALISED_SPECTRUM(2, NF, omega, s, r.HS, tz, listed_alpha, omega_p, spare, r.GAMMA, r.SIGMAA, r.SIGMAB,
                            GRAV, st);
        listed_tp = TWO_PI / omega_p;
    }

    float m0 = 0.0f, m1 = 0.0f, m2 = 0.0f, m4 = 0.0f, hs_c = 0.0f, tz_c = 0.0f, eps = 0.0f;
    SPECTRAL_MOMENTS(NF, omega, omega, s, m0, m1, m2, m4, hs_c, tz_c, eps);
    // SPECTRAL_MOMENTS gives 0 for a nearly empty density, so height and period are formed again
    // from the moments themselves.
    hs_c = 4.0f * std::sqrt(m0);
    tz_c = m2 > 0.0f ? TWO_PI * std::sqrt(m0 / m2) : 0.0f;

    const bool several = IRREGULAR_SEA_DATA.NSPEC > 1;
    if (several) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/,4X,A,I2)", "SPECTRUM NO ", r.NUMBER);
    }
    // For types 4, 5 and 6 this tests the HS stored above, not an input value.
    if (!(r.HS > 0.0f)) {
        message(several ? "Significant wave height = 0. No wave action from this spectrum considered during calculation."
                        : "Significant wave height = 0. No wave action considered during calculation.");
        return;
    }
    if (TYPE == 1) {
        // Five lines match the format: blank, title, blank, values, blank.
        ADVANCE_LISTING_LINES(5);
        fio::write(lu(),
                   "(/,4X,'PIERSON-MOSKOWITZ (PM) SPECTRUM',' (COMPUTED) :',/,/,7X,'HS    =',F8.2,'  TZ    =',F8.2,"
                   "'  ALFA  =',F8.4,'  TP    =',F8.2,/)",
                   hs_c, tz_c, listed_alpha, listed_tp);
    } else if (TYPE == 2) {
        parameter_block("JONSWAP (JW) SPECTRUM (COMPUTED) :", hs_c, tz_c, listed_alpha, listed_tp, r);
    } else if (TYPE == 12) {
        parameter_block("JONSWAP SPECTRUM  (FULL FREQUENCY RANGE) (COMPUTED) :", hs_c, tz_c, listed_alpha, listed_tp, r);
    } else if (several) {
        // Reached by types without a parameter block of their own; with a single spectrum they
        // list nothing here.
        message("No calculated data for this type of spectrum.");
    }
}

}  // namespace tuvel
