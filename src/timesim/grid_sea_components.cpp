// Random sea of the grid path: spectrum with the JONSWAP period fit, the random phases of the
// components and the vertical levels of the grid.
#include "timesim/grid_sea_components.hpp"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "state/run/data_handling_control.hpp"
#include "database/vur/md_transfers.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "waves/random_sea.hpp"
#include "waves/table_limits.hpp"
#include "waves/wave_number.hpp"

namespace tuvel {

namespace {

// Turns a sea state given by height and period into component data on the MD-file, and chooses the
// depths of the grid levels. GRID_COMPONENT_DEPTH_FACTORS comes first, since its ZPOINT and LEV
// are inputs of GRID_SEA_COMPONENTS. That function draws phases once per direction, evaluates the
// spectrum once and appends each result at a running pointer, so the order of its writes is the
// file layout. The depth functions share one rule: an exponential for deep water, a hyperbolic
// quotient otherwise. A database failure shows in SAFE.IERR, stops further writes and ends as
// status -1.
constexpr float TWO_PI = 6.2831853f;
// Ratio of peak to zero-crossing period of a Pierson-Moskowitz spectrum, (1.25 pi)^(1/4): TZ = 10
// s gives a peak period of 14.08 s.
constexpr float TP_OVER_TZ = 1.4077158f;

int lu() { return LISTING_CONTROL.LU; }

// Pierson-Moskowitz density in terms of HS and TZ.
float pm_value(float omega, float HS, float TZ) {
    // f is the frequency relative to 1 / TZ. The constants below are 1 / (8 pi^2) and 1 / pi,
    // which make the area under the curve HS^2 / 16. omega must be above zero.
    const float f = omega * TZ / TWO_PI;
    return HS * HS * 0.012665147f * TZ / std::pow(f, 5.0f) * std::exp(-0.31830987f / std::pow(f, 4.0f));
}

// Unscaled JONSWAP density of peak period Tp.
float jw_value(float omega, float Tp, float alpha, float gamma, float sa, float sb, float g) {
    const float wp = TWO_PI / Tp;
    const float sigma = omega <= wp ? sa : sb;
    float r = 1.0f;
    // r is the exponent of gamma: 1 at the peak, falling towards 0 on both sides. The preset 1
    // also serves a sigma of zero, which would divide by zero.
    if (omega != wp && sigma > 0.0f) {
        const float a = omega * Tp - TWO_PI;
        // 8.885766 is 2 pi sqrt(2), so (a / b)^2 equals (omega - wp)^2 / (2 sigma^2 wp^2).
        const float b = 8.885766f * sigma;
        r = std::exp(-(a * a) / (b * b));
    }
    return alpha * g * g / std::pow(omega, 5.0f) * std::exp(-1.25f * std::pow(wp / omega, 4.0f)) * std::pow(gamma, r);
}

struct Moments {
    float hs_pm, tz_pm, hs_jw, tz_jw;
};

// Check heights and periods of both spectra by the midpoint rule in steps of 0.05 rad/s.
Moments moments(float HS, float TZ, float Tp, float alpha, float gamma, float sa, float sb, float g) {
    // The sum runs to about 55 / TZ rad/s: TZ = 11 s gives 100 steps with midpoints from 0.025 to
    // 4.975. Midpoints also keep omega = 0 out of the densities.
    const int count = static_cast<int>(11.0f / TZ * 100.0f);
    float m0p = 0.0f, m2p = 0.0f, m0j = 0.0f, m2j = 0.0f;
    for (int k = 0; k < count; ++k) {
        const float u = 0.025f + 0.05f * static_cast<float>(k);
        const float sp = pm_value(u, HS, TZ) * 0.05f;
        const float sj = jw_value(u, Tp, alpha, gamma, sa, sb, g) * 0.05f;
        m0p += sp;
        m2p += sp * u * u;
        m0j += sj;
        m2j += sj * u * u;
    }
    // A zero second moment, as when no step is taken, gives period 0 instead of a division by
    // zero.
    const auto tz = [](float m0, float m2) { return m2 > 0.0f ? TWO_PI * std::sqrt(m0 / m2) : 0.0f; };
    return {4.0f * std::sqrt(m0p), tz(m0p, m2p), 4.0f * std::sqrt(m0j), tz(m0j, m2j)};
}

float wave_number(float omega, float g, float d) {
    float k = 0.0f;
    int iterations = 0;
    WK906(omega, k, g, d, 1e-5f, iterations);
    return k;
}

}  // namespace

// Period and height are matched one after the other: the type 2 fit moves only Tp, then scale
// corrects the height. Scaling multiplies both moments alike and so leaves the fitted period as it
// is.
void SPECTR_GRID(const int& K, const int& print, const float& HS, const float& TZ, float& sigma_a, float& sigma_b,
                 float& gamma, float& alpha, const int& type, const float& g, std::span<const float> omega,
                 std::span<float> pm, std::span<float> jw) {
    // 1. Defaults.
    if (gamma < 0.001f) gamma = 3.3f;
    if (alpha < 1e-4f) alpha = 0.0081f;
    if (sigma_a < 0.001f) sigma_a = 0.07f;
    if (sigma_b < 0.001f) sigma_b = 0.09f;
    // 4. Start.
    float tstre = TZ;
    float Tp = TP_OVER_TZ * tstre;
    const float wp0 = TWO_PI / Tp;
    // The alpha that gives a Pierson-Moskowitz curve the height HS, 5/16 HS^2 wp0^4 / g^2. Like
    // Tp_pm, which keeps the peak period from before the fit, it is used only in the type 1
    // listing.
    const float alpha_pm = 0.3125f * std::pow(wp0, 4.0f) * HS * HS / (g * g);
    const float Tp_pm = Tp;
    // 5, 6. Moments; for type 2 the peak period is fitted to TZ.
    Moments m{};
    // Each pass moves tstre by half the period error. With TZ = 9 s and a computed 9.4 s, tstre
    // goes from 9.0 to 8.8 and Tp from 12.67 to 12.39.
    const int passes = type == 2 ? 200 : 1;
    for (int pass = 1; pass <= passes; ++pass) {
        m = moments(HS, TZ, Tp, alpha, gamma, sigma_a, sigma_b, g);
        if (type != 2) break;
        const float testd = m.tz_jw - TZ;
        // Leaving before Tp changes keeps the moments, and the scale taken from them, in step with
        // the Tp used for the values.
        if (std::fabs(testd) <= 0.01f) break;
        if (testd > 0.0f) {
            tstre -= 0.5f * std::fabs(testd);
        } else {
            tstre += 0.5f * std::fabs(testd);
            fio::write(lu(), "(A,F10.4,A,F10.4,A,F10.4)", " SPECTR TSTRJW=", m.tz_jw, " TSTRE =", tstre, " TESTD =", testd);
        }
        Tp = TP_OVER_TZ * tstre;
    }
    // 7. Values, the JONSWAP spectrum scaled to HS.
    const float scale = m.hs_jw > 0.0f ? (HS / m.hs_jw) * (HS / m.hs_jw) : 0.0f;
    // A K beyond the shortest span is cut to it; a K of zero or less leaves pm and jw untouched.
    const long n = std::min<long>({static_cast<long>(K), static_cast<long>(omega.size()), static_cast<long>(pm.size()),
                                   static_cast<long>(jw.size())});
    for (long i = 0; i < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const float w = omega[u];
        // GRID_SEA_COMPONENTS passes omega[0] = 0, where both densities would divide by zero.
        if (w < 1e-6f) {
            pm[u] = 0.0f;
            jw[u] = 0.0f;
            continue;
        }
        pm[u] = pm_value(w, HS, TZ);
        // Density grows with the square of the height: a computed 5 m for a wanted 4 m gives a
        // scale of 0.64.
        jw[u] = jw_value(w, Tp, alpha, gamma, sigma_a, sigma_b, g) * scale;
    }
    const float alpha_scaled = alpha * scale;
    // 8. Listing.
    if (type == 1) {
        fio::write(lu(), "(/A,A/A,F10.4,A,F10.4,A,F10.6,A,F10.4)", "PIERSON-MOSKOWITZ (PM) SPECTRUM", " (COMPUTED) :",
                   "HS    =", m.hs_pm, "  TZ    =", m.tz_pm, "  ALFA  =", alpha_pm, "  TP    =", Tp_pm);
    } else if (type == 2) {
        fio::write(lu(), "(/A/A,F10.4,A,F10.4,A,F10.6,A,F10.4/A,F10.4,A,F10.4,A,F10.4)",
                   "JONSWAP (JW) SPECTRUM (COMPUTED) :", "HS    =", HS, "  TZ    =", m.tz_jw, "  ALPHA =",
                   alpha_scaled, "  TP    =", Tp, "GAMMA =", gamma, "  SIGMAA=", sigma_a, "  SIGMAB=", sigma_b);
    }
    if (print != 0) {
        fio::write(lu(), "(A)", "   OMEGA       PM         JW");
        for (long i = 0; i < n; ++i) {
            const auto u = static_cast<std::size_t>(i);
            fio::write(lu(), "(F8.4,2E11.3)", omega[u], pm[u], jw[u]);
        }
    }
}

void GRID_RANDOM_PHASES(int& first, int& seed, const int& K, std::span<float> phases) {
    if (first != 0) {
        long s = seed;
        // Zero becomes 131, a negative seed its absolute value, a seed below 128 is enlarged and
        // an even one made odd: -5 gives 643, 200 gives 201. The sign goes first so that small
        // negative seeds are enlarged too. Negating the smallest int needs a long wider than int.
        if (s == 0) s = 131;
        if (s < 0) s = -s;
        if (s < 128) s = s * 128 + 3;
        if (s % 2 == 0) s += 1;
        if (s > 2147483647L) s = 2147483647L;   // the largest negative seed
        seed = static_cast<int>(s);
        first = 0;
    }
    const long n = std::min<long>(K, static_cast<long>(phases.size()));
    for (long i = 0; i < n; ++i) phases[static_cast<std::size_t>(i)] = RANDOM_UNIFORM(seed) * TWO_PI;
}

void GRID_LEVEL_FACTOR(const float& depth, const float& g, const float& T, const float& z, float& factor) {
    const float k = wave_number(TWO_PI / T, g, depth);
    // Above k depth = 6.28 the water is deeper than a wavelength; near the surface both forms
    // agree to about 1e-5, and cosh and sinh of large arguments would overflow float. In shallower
    // water the factor at z = 0 exceeds 1, for example 1.313 at k depth = 1.
    factor = k * depth > 6.28f ? std::exp(k * z) : std::cosh(k * (depth + z)) / std::sinh(k * depth);
}

void GRID_DECAY_LENGTH(const float& depth, const float& z, float& length, int& steps) {
    length = -2.0f * z;
    steps = 0;
    // At or above the still-water level there is no decay to measure; the length comes back zero
    // or negative and factor is not called.
    if (!(length > 0.0f)) return;
    const auto factor = [&](float L) {
        const float k = TWO_PI / L;
        return k * depth > TWO_PI ? std::exp(k * z) : std::cosh(k * (depth + z)) / std::sinh(k * depth);
    };
    // A shorter wave decays faster, so the factor falls with each step. In the upper half of the
    // depth the start length already gives exp(-pi) = 0.043 and no step is taken; at the sea bed
    // it gives 1 / sinh(pi) = 0.087 and the length shrinks to about 0.85 of its start.
    while (steps < 500 && factor(length) > 0.05f) {
        length *= 0.99f;
        ++steps;
    }
}

void GRID_COMPONENT_DEPTH_FACTORS(const float& g, const float& d, const float& TZ, const float& CUTOFF, float& RLAMIN,
                                  Table1<float, 10>& ZPOINT, Table1<float, 10>& DLEX, int& LEV, Table1<int, 10>& LREM) {
    constexpr int LEVEL_GUARD = 1000;   // levels counted at most (only 10 can be used)
    const float T = 1.5f * TZ;
    // Without a given length, the deep-water wavelength of period CUTOFF is used: 4 s and g = 9.81
    // give 24.98 m and a spacing c of 12.49 m.
    if (RLAMIN < 1e-6f) RLAMIN = g * CUTOFF * CUTOFF / TWO_PI;
    const float c = RLAMIN / 2.0f;
    const float ratio = d / c;
    // The comparison precedes the cast because a huge ratio may not fit a long. A ratio of 8
    // allows 10 levels.
    const long limit = ratio < static_cast<float>(LEVEL_GUARD) ? static_cast<long>(ratio) + 2 : LEVEL_GUARD;
    for (long j = 1; j <= 10; ++j) {
        LREM(j) = 0;
        DLEX(j) = c;
        ZPOINT(j) = 0.0f;
    }
    std::vector<float> z;
    bool last = false;
    // The grid ends at the level where a wave of 1.5 TZ is down to 1% or less; that level is still
    // kept.
    const auto period_factor_ends = [&](float zl) {
        float f = 0.0f;
        GRID_LEVEL_FACTOR(d, g, T, zl, f);
        return f <= 0.01f;
    };
    // First three levels, clamped to the sea bed.
    for (int j = 0; j < 3 && !last; ++j) {
        float zl = -static_cast<float>(j) * c;
        if (zl <= -d) {
            zl = -d;
            last = true;
        }
        z.push_back(zl);
        if (period_factor_ends(zl)) last = true;
    }
    // Further levels: c apart while the shortest wave still reaches them, then a quarter of the
    // decay length apart.
    const float k2 = 3.1415927f / RLAMIN;
    while (!last && static_cast<long>(z.size()) < limit) {
        const float zl = z.back();
        const float f2 = k2 * d > 6.28f ? std::exp(k2 * zl) : std::cosh(k2 * (d + zl)) / std::sinh(k2 * d);
        float zn = 0.0f;
        if (f2 > 0.05f) {
            zn = zl - c;
        } else {
            float length = 0.0f;
            int steps = 0;
            GRID_DECAY_LENGTH(d, zl, length, steps);
            // In the upper half of the depth the decay length is -2 zl, so each level lies at 1.5
            // times the depth of the one above: 25, 37.5, 56.25 m.
            zn = zl - 0.25f * length;
            if (zn <= -d) {
                zn = -d;
                last = true;
            }
        }
        z.push_back(zn);
        if (period_factor_ends(zn)) last = true;
    }
    // LEV is left uncut although ZPOINT keeps only ten levels, so the caller must test it before
    // using the tables.
    LEV = static_cast<int>(z.size());
    for (std::size_t j = 0; j < z.size() && j < 10; ++j) ZPOINT(static_cast<long>(j) + 1) = z[j];
}

void GRID_SEA_COMPONENTS(const int& n, const float& HS, const float& TZ, float& sigma_a, float& sigma_b, float& gamma,
                         float& alpha, const int& type, const float& g, const int& seed, const Table1<float, 5>& EPART,
                         const int& D, const int& file, int& pointer, const float& d, const Table1<float, 10>& ZPOINT,
                         const int& LEV, const float& CUTOFF, int& NORAN, int& MPOINT, float& DELOM, float& FHIGH,
                         float& DELTAT, float& OMCUT, int& IPSTA1, int& IPSTA2, int& status) {
    constexpr int MAX_EXPONENT = 13;   // 8192 steps, 4097 frequencies
    status = 0;
    if (n < 1 || n > MAX_EXPONENT) {
        // The shift is made only for n from 1 to 30, where it is defined; n = 14 reports 8193
        // against 4097.
        report_table_limit("NORAN", (1 << MAX_EXPONENT) / 2 + 1, n >= 1 && n < 31 ? (1 << n) / 2 + 1 : n);
        status = -1;
        return;
    }
    if (D != 1 && D != 5) {
        report_table_limit("EPART", 5, D);
        status = -1;
        return;
    }
    if (LEV < 1 || LEV > 10) {
        report_table_limit("LEV", 10, LEV);
        status = -1;
        return;
    }
    // 1. Time axis.
    const int N = 1 << n;
    MPOINT = N;
    NORAN = N / 2 + 1;
    const int K = NORAN;
    // With n = 10 and CUTOFF = 1 s: 1024 steps of 0.5 s, 513 frequencies 0.01227 rad/s apart, the
    // last one at OMCUT = 6.283.
    FHIGH = 1.0f / CUTOFF;
    DELTAT = CUTOFF / 2.0f;
    OMCUT = TWO_PI / CUTOFF;
    DELOM = OMCUT / static_cast<float>(N / 2);
    IPSTA1 = pointer;
    const auto write = [&](const std::vector<float>& v) {
        MAWT02(file, pointer, K, v);
        return SAFE.IERR >= 0;
    };
    // 2. Phases, direction after direction, the generator state running on.
    std::vector<float> buffer(static_cast<std::size_t>(K));
    // Only the first direction normalises the seed; later ones continue from state, so their
    // phases are not a repeat of the first. The caller's seed stays unchanged.
    int first = 1;
    int state = seed;
    for (int dir = 1; dir <= D; ++dir) {
        GRID_RANDOM_PHASES(first, state, K, buffer);
        if (!write(buffer)) break;
    }
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A,I12/A,I12)", "    INPUT SEED GIVEN BY THE USER :", seed, "    OUTPUT SEED AFTER SIMULATION :", state);
    // 3. Frequencies.
    std::vector<float> omega(static_cast<std::size_t>(K));
    for (int i = 0; i < K; ++i) omega[static_cast<std::size_t>(i)] = static_cast<float>(i) * DELOM;
    if (SAFE.IERR >= 0) write(omega);
    // 4. Densities of each direction.
    std::vector<float> pm(static_cast<std::size_t>(K)), jw(static_cast<std::size_t>(K));
    // Sigmas, gamma and alpha may come back changed to their defaults.
    SPECTR_GRID(K, 0, HS, TZ, sigma_a, sigma_b, gamma, alpha, type, g, omega, pm, jw);
    const std::vector<float>& s = type == 1 ? pm : jw;
    for (int dir = 1; dir <= D && SAFE.IERR >= 0; ++dir) {
        for (int i = 0; i < K; ++i) buffer[static_cast<std::size_t>(i)] = s[static_cast<std::size_t>(i)] * EPART(dir);
        write(buffer);
    }
    // 5. Wave numbers and the depth factors of each level.
    std::vector<float> k(static_cast<std::size_t>(K));
    for (int i = 0; i < K; ++i) k[static_cast<std::size_t>(i)] = wave_number(omega[static_cast<std::size_t>(i)], g, d);
    if (SAFE.IERR >= 0) write(k);
    std::vector<float> fv(static_cast<std::size_t>(K));
    // 2 D + 2 blocks of K words precede the levels, and each level adds two. With D = 1, level 3
    // starts 8 blocks after IPSTA1.
    for (int j = 1; j <= LEV && SAFE.IERR >= 0; ++j) {
        const float z = ZPOINT(j);
        for (std::size_t i = 0; i < k.size(); ++i) {
            const float kd = k[i] * d;
            if (kd > 6.28f) {
                buffer[i] = fv[i] = std::exp(k[i] * z);
            } else {
                buffer[i] = std::cosh(k[i] * (d + z)) / std::sinh(kd);
                // At the sea bed this gives 0, no vertical motion, while the horizontal factor is
                // 1 / sinh(kd).
                fv[i] = std::sinh(k[i] * (d + z)) / std::sinh(kd);
            }
        }
        if (write(buffer)) write(fv);
    }
    // 6. End of the component data.
    IPSTA2 = pointer;
    // A failure in an earlier section only skips the later writes, so this one test covers them
    // all.
    if (SAFE.IERR < 0) status = -1;
}

}  // namespace tuvel
