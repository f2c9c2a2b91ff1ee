/*
 * Picks the frequencies at which a sea spectrum is sampled, evaluates the spectral density there,
 * and turns densities into particle-velocity spectra at one height. The three public routines do
 * not call each other: the caller carries the arrays, so frequencies from GAUS can go to WAVESP,
 * and its densities with matching wave numbers to PRTVSP. Failures come back as status -1. The
 * JONSWAP shape moments are the one result kept between calls, shared by spectrum types 2 and 12.
 */
#include "waves/spectrum_values.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "numerics/gauss_rules.hpp"
#include "platform/fortran_io.hpp"
#include "waves/table_limits.hpp"
#include "waves/wave_spectra.hpp"

namespace tuvel {

namespace {

constexpr int MAX_NOMG = 120;

int lu() { return LISTING_CONTROL.LU; }
int level() { return LISTING_CONTROL.PRINT_LEVEL; }

void line(const char* text) {
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(A)", text);
}

// Moments I5 = integral of u^-5 F(u) du and I3 = integral of u^-3 F(u) du of the normalised
// JONSWAP shape F, kept with the shape parameters they belong to.
struct JonswapMoments {
    bool valid = false;
    float gamma = 0.0f, sigmaa = 0.0f, sigmab = 0.0f;
    double i5 = 0.0, i3 = 0.0;
};
JonswapMoments moments;

// At the peak, u = 1, r is 1 and the full gamma applies: gamma 3.3 gives 3.3 x exp(-1.25) = 0.945.
// Away from it r drops towards 0 and the factor towards 1, which leaves the Pierson-Moskowitz
// shape. u must not be 0; WAVESP cuts off small u first.
double jonswap_shape(double u, double gamma, double sigmaa, double sigmab) {
    const double sigma = u < 1.0 ? sigmaa : sigmab;
    const double r = std::exp(-(u - 1.0) * (u - 1.0) / (2.0 * sigma * sigma));
    return std::pow(gamma, r) * std::exp(-1.25 / std::pow(u, 4));
}

// The shape moments plus the Pierson-Moskowitz shape's integrals beyond u = 4.
bool update_moments(float gamma, float sigmaa, float sigmab) {
    // On a hit the stored parameters stay as they are, so a run of tiny changes cannot drift away
    // from the values the moments were computed for.
    if (moments.valid && std::abs(gamma - moments.gamma) < 1.0e-5f &&
        std::abs(sigmaa - moments.sigmaa) < 1.0e-5f && std::abs(sigmab - moments.sigmab) < 1.0e-5f)
        return true;
    double i5 = 0.0, i3 = 0.0;
    if (!JONSWAP_SHAPE_INTEGRALS(gamma, sigmaa, sigmab, i5, i3)) return false;
    // For narrow peaks the gamma factor is practically 1 past u = 4, so the tails can be
    // constants: the first is (1 - exp(-1.25 / 4^4)) / 5 = 0.000974.
    moments = {true, gamma, sigmaa, sigmab, i5 + 0.0009741822045038173, i3 + 0.031199211876810296};
    return true;
}

void gaus_leaving(int nomg, std::span<const float> omg, std::span<const float> weight, int status) {
    const bool error = status < 0;
    if (error) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5)", " *** ERROR RETURN FROM GAUS", "     ERROR FLAG = ", status);
    }
    if (level() >= 5 || error) line(" LEAVING SUBROUTINE GAUS");
    if (level() >= 7 || error) {
        line("    WITH OUTPUT PARAMETERS:");
        line("    I OMG(I)    WEIGHT(I)");
        // nomg may be the very value that was rejected, so the count is cut to what both arrays
        // hold before indexing.
        const int n = std::clamp(nomg, 0, static_cast<int>(std::min(omg.size(), weight.size())));
        for (int i = 1; i <= n; ++i) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(I5,2F12.6)", i, omg[static_cast<std::size_t>(i - 1)],
                       weight[static_cast<std::size_t>(i - 1)]);
        }
    }
    if (level() >= 8 || error) line("    INTERNAL PARAMETERS GAUS:");
}

}  // namespace

void GAUS(const int& NOMG, const float& TZ, std::span<float> OMG, std::span<float> WEIGHT, int& status) {
    if (level() >= 5) line(" ENTERING SUBROUTINE GAUS");
    if (level() >= 6) {
        line("    WITH INPUT PARAMETERS:");
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,I5,A,F10.4)", "    NOMG=", NOMG, " TZ=", TZ);
    }
    if (status >= 0) {
        if (TZ == 0.0f) {
            ADVANCE_LISTING_LINES(2);
            fio::write(lu(), "(A/A)", " **ERROR IN SUBROUTINE GAUS**:", "   TZ IS GIVEN EQUAL ZERO WHICH IS NOT ALLOWED");
            status = -1;
        } else if (NOMG > MAX_NOMG) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(A/A,I5/A)", " **ERROR IN SUBROUTINE GAUS**:",
                       "   NOMG ARE TOO BIG,IT CAN NOT BEE GRATER THAN=", MAX_NOMG,
                       "   ELSE NPARAM IN SUBROUTINE ALBE MUST BEE CHANGED");
            status = -1;
        } else if (NOMG < 1 || NOMG > static_cast<long>(std::min(OMG.size(), WEIGHT.size()))) {
            report_table_limit("OMG", static_cast<int>(std::min(OMG.size(), WEIGHT.size())), NOMG);
            status = -1;
        }
    }
    // Covers both a fresh rejection and a negative status on entry.
    if (status < 0) {
        gaus_leaving(NOMG, OMG, WEIGHT, status);
        return;
    }
    const auto n = static_cast<std::size_t>(NOMG);
    std::vector<double> b(n), t(n), w(n);
    const std::array<double, 2> ends{0.0, 0.0};
    int rule = 0;
    GAUSS_QUADRATURE_RULE(1, NOMG, 0.0, 0.0, 0, ends, b, t, w, rule);
    if (rule < 0) {
        status = -1;
        gaus_leaving(NOMG, OMG, WEIGHT, status);
        return;
    }
    const double omega_p = 2.0 * 3.141592653589793 / (1.4 * static_cast<double>(TZ));
    for (std::size_t i = 0; i < n; ++i) {
        // Maps the rule from [-1, 1] to the band: t = -1 gives (-2.7 + 3.3) omega_p = 0.6 omega_p
        // and t = 1 gives 6 omega_p. The weights take just the half width 2.7 omega_p, so sums
        // with WEIGHT integrate over omega.
        OMG[i] = static_cast<float>(t[i] * (6.0 - 0.6) * omega_p / 2.0 + (0.6 + 6.0) * omega_p / 2.0);
        WEIGHT[i] = static_cast<float>(w[i] * (6.0 - 0.6) * omega_p / 2.0);
    }
    gaus_leaving(NOMG, OMG, WEIGHT, status);
}

void WAVESP(const int& type, const int& NOMG, std::span<const float> OMG, std::span<float> S, float& HS,
            float& TZ, float& ALPHA, float& OMEGAP, const float& U, const float& GAMMA,
            const float& SIGMAA, const float& SIGMAB, const float& GRAV, int& status) {
    if (type != 1 && type != 2 && type != 11 && type != 12) {
        status = -1;
        return;
    }
    const long room = static_cast<long>(std::min(OMG.size(), S.size()));
    if (NOMG < 0 || NOMG > room) {
        report_table_limit("OMG", static_cast<int>(room), NOMG);
        status = -1;
        return;
    }
    const auto n = static_cast<std::size_t>(NOMG);
    if (type == 1) {
        // 4.4610615 is 2 pi x 0.71. The scale 0.3125 = 5/16 makes the area of S equal HS^2 / 16,
        // because u^-5 exp(-1.25 u^-4) integrates to 1/5. TZ = 10 gives OMEGAP = 0.446.
        OMEGAP = 4.4610615f / TZ;
        const float a = 0.3125f * HS * HS / OMEGAP;
        for (std::size_t i = 0; i < n; ++i) {
            const float u = OMG[i] / OMEGAP;
            // The cutoff also keeps u = 0 out of the formula, where infinity times zero would give
            // NaN.
            S[i] = u < 0.1f ? 0.0f : a / std::pow(u, 5.0f) * std::exp(-1.25f / std::pow(u, 4.0f));
        }
        return;
    }
    if (type == 11) {
        // HS follows from ALPHA and OMEGAP through the spectrum's area. With U = 20 and GRAV =
        // 9.81, OMEGAP is 0.430, HS 8.53 and TZ 10.4.
        ALPHA = 0.0081f;
        OMEGAP = 0.87716323f * GRAV / U;
        HS = 0.20924576f * U * U / GRAV;
        TZ = 4.4610615f / OMEGAP;   // the Pierson-Moskowitz relation of type 1
        for (std::size_t i = 0; i < n; ++i) {
            const float w = OMG[i];
            const float u = w / OMEGAP;
            S[i] = u < 0.1f ? 0.0f : ALPHA * GRAV * GRAV / std::pow(w, 5.0f) * std::exp(-1.25f / std::pow(u, 4.0f));
        }
        return;
    }
    if (!update_moments(GAMMA, SIGMAA, SIGMAB)) {
        status = -1;
        return;
    }
    const double i5 = moments.i5, i3 = moments.i3;
    if (type == 2) {
        // With m0 = ALPHA g^2 I5 / OMEGAP^4 and m2 = ALPHA g^2 I3 / OMEGAP^2, TZ = 2 pi sqrt(m0 /
        // m2) yields OMEGAP, and HS = 4 sqrt(m0) then yields ALPHA. The factor 9.869605 is (2
        // pi)^2 / 4.
        OMEGAP = static_cast<float>(6.2831855f / TZ * std::sqrt(i5 / i3));
        const double b = 9.869605 * HS / (GRAV * TZ * TZ);
        ALPHA = static_cast<float>(b * b * i5 / (i3 * i3));
    } else {
        // The same two relations solved the other way, so feeding these HS and TZ to type 2
        // returns the given ALPHA and OMEGAP, up to rounding.
        HS = static_cast<float>(4.0 * std::sqrt(ALPHA * i5) * GRAV / (static_cast<double>(OMEGAP) * OMEGAP));
        TZ = static_cast<float>(6.2831854820251465 * std::sqrt(i5 / i3) / OMEGAP);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float w = OMG[i];
        const float u = w / OMEGAP;
        S[i] = u < 0.1f ? 0.0f
                        : static_cast<float>(ALPHA * GRAV * GRAV / std::pow(w, 5) * jonswap_shape(u, GAMMA, SIGMAA, SIGMAB));
    }
}

void PRTVSP(const int& NOMG, std::span<const float> OMG, std::span<const float> WK, const float& DEPTH,
            const float& Z, const float& GRAV, std::span<const float> S, std::span<float> HPVSP,
            std::span<float> VPVSP, std::span<float> HTRANS, std::span<float> VTRANS, int& status) {
    const long room = static_cast<long>(std::min({OMG.size(), WK.size(), S.size(), HPVSP.size(), VPVSP.size(),
                                                  HTRANS.size(), VTRANS.size()}));
    if (level() >= 5) line(" ENTERING SUBROUTINE PRTVSP");
    // The inputs are listed before NOMG is checked, so the listing needs a count that fits the
    // shortest array.
    const int shown = std::clamp(NOMG, 0, static_cast<int>(room));
    if (level() >= 6) {
        line("    WITH INPUT PARAMETERS:");
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,I5,A,F10.3,A,F10.3,A,F10.4)", "    NOMG=", NOMG, "  DEPTH=", DEPTH, "  Z=", Z,
                   "  GRAV=", GRAV);
        line("         I OMG(I)    WK(I)     S(I) ");
        for (int i = 1; i <= shown; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(I10,3E12.4)", i, OMG[k], WK[k], S[k]);
        }
    }
    if (status >= 0 && (NOMG < 0 || NOMG > room)) {
        report_table_limit("OMG", static_cast<int>(room), NOMG);
        status = -1;
    }
    if (status >= 0) {
        const float d = DEPTH;
        // e is the height relative to still water, at most 0; d + e below is then the height above
        // the bed.
        const float e = Z <= d ? Z - d : 0.0f;
        for (int i = 0; i < NOMG; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float kw = WK[k], w = OMG[k];
            float h = 0.0f, v = 0.0f;
            // From kw d = 20 the hyperbolic ratios match exp(kw e) near the surface to float
            // precision, while sinh and cosh of a large kw d would overflow. Near the bed the two
            // forms differ, but both values are tiny there.
            if (kw * d >= 20.0f) {
                h = v = w * std::exp(kw * e);
            } else {
                const float sh = std::sinh(kw * d);
                // DEPTH 10, Z 5 and WK 0.1 give h = w cosh(0.5) / sinh(1) = 0.960 w and v = w
                // sinh(0.5) / sinh(1) = 0.443 w. At still water v equals w.
                h = w * std::cosh(kw * (d + e)) / sh;
                v = w * std::sinh(kw * (d + e)) / sh;
            }
            HTRANS[k] = h;
            VTRANS[k] = v;
            HPVSP[k] = S[k] * h * h;
            VPVSP[k] = S[k] * v * v;
        }
    }
    const bool error = status < 0;
    if (error) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5)", " *** ERROR RETURN FROM PRTVSP", "     ERROR FLAG = ", status);
    }
    if (level() >= 5 || error) line(" LEAVING SUBROUTINE PRTVSP");
    if (level() >= 7 || error) {
        line("    WITH OUTPUT PARAMETERS:");
        line("         I  HPVSP(I)  VPVSP(I)");
        // On an error the headings are written but no rows, since this call has not filled the
        // output arrays.
        for (int i = 1; i <= shown && !error; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(I10,2E12.4)", i, HPVSP[k], VPVSP[k]);
        }
    }
    if (level() >= 8 || error) line("    INTERNAL PARAMETERS PRTVSP:");
}

}  // namespace tuvel
