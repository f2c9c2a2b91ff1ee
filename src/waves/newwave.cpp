// NewWave: set-up from the spectrum (frequency grid, spectral weights, wave numbers, sea-state
// parameters and level moments) and evaluation of the surface and the linear kinematics.
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "numerics/machine_constants.hpp"
#include "platform/fortran_io.hpp"
#include "waves/table_limits.hpp"
#include "waves/spectrum_values.hpp"
#include "waves/doppler_shift.hpp"
#include "waves/newwave.hpp"
#include "waves/wave_number.hpp"
#include "waves/wave_spectra.hpp"

namespace tuvel {

namespace {

// Builds a wave crest from spectrum-weighted cosines and gives its elevation, velocities and
// accelerations at one point and time. EVAKIN is the entry: with IOPT 1 it runs set_up, which
// fills NEWWAVE_STATE and NEWWAVE_LEVEL_MOMENTS. Calls with IOPT 2 or 3 reuse that state, so one
// with IOPT 1 has to come first. Within set_up the sea-state parameters precede the spectrum,
// since WAVESP takes HS and TZ, and the wave numbers precede the level moments.
constexpr float TWO_PI = 6.2831855f;
constexpr float WAVE_NUMBER_TOLERANCE = 1.0e-4f;

void list_line(std::initializer_list<fio::Item> items) { fio::write_list(LISTING_CONTROL.LU, items); }

// Wave number and intrinsic angular frequency of the angular frequency omega, with the Doppler
// shift of the current us when idop is 1. false when the Doppler solution fails (-1) or gives no
// positive wave number.
bool wave_number(float omega, int idop, float grav, float depth, float us, float& k, float& omega_i) {
    int iterations = 0;
    WK906(omega, k, grav, depth, WAVE_NUMBER_TOLERANCE, iterations);
    omega_i = omega;
    // Without a current the WK906 result stands and the intrinsic frequency is omega itself;
    // otherwise the Doppler call replaces both.
    if (idop != 1) return true;
    DOPPLER_WAVE_NUMBER(omega, grav, depth, us, omega_i, k);
    return k > 0.0f && std::isfinite(k);
}

// Mode 1: the frequency grid, the spectrum, the sea-state parameters and the level moments of the
// state. false on failure (status to be set by the caller).
bool set_up(int spectr, int idop, float grav, float acrest, float tp, float gamma, float depth, float us, float fmin,
            float fmax, int ntab, std::span<const float> tabw, std::span<const float> tabs, float& tz, float& length) {
    NewwaveStateBlock& st = NEWWAVE_STATE;
    const int nf = st.NF;
    const auto n = static_cast<std::size_t>(nf);
    // The nf points include both ends, so there are nf - 1 steps; EVAKIN has refused NF below 2
    // before this.
    st.DF = (fmax - fmin) / static_cast<float>(nf - 1);
    st.DOMEGA = TWO_PI * st.DF;
    for (int i = 1; i <= nf; ++i) {
        st.F(i) = fmin + static_cast<float>(i - 1) * st.DF;
        st.OMEGA(i) = TWO_PI * st.F(i);
    }
    // These spans view the state arrays, so what is written through S lands in st.S.
    const std::span<const float> omega(st.OMEGA.data(), n);
    const std::span<float> S(st.S.data(), n);

    // Sea-state parameters.
    if (spectr == 3) {
        if (ntab < 1 || static_cast<std::size_t>(ntab) > std::min(tabw.size(), tabs.size())) {
            report_table_limit("NEWWAVE_TABLE", static_cast<int>(std::min(tabw.size(), tabs.size())), ntab);
            return false;
        }
        SPECTRUM_TO_GRID(ntab, nf, tabw, tabs, omega, S);
        // For a tabulated spectrum HS and TZ follow from its own moments; the crest amplitude does
        // not enter them.
        float m1 = 0.0f, m2 = 0.0f, m4 = 0.0f, eps = 0.0f;
        SPECTRAL_MOMENTS(nf, omega, omega, S, st.M0, m1, m2, m4, st.HS, tz, eps);
    } else {
        // Ratio of peak period to zero up-crossing period as a function of gamma: about 1.41 for
        // gamma = 1 and 1.29 for gamma = 3.3.
        const float ratio = ((1.02643f * gamma + 11.4093f) * gamma + 14.4671f) / ((gamma + 8.7853f) * gamma + 9.3257f);
        tz = tp / ratio;
        // Inverts the most probable largest crest of a Rayleigh sea in 10800 s. With tz = 10 s
        // there are 1080 waves, the root is 1.869, and a crest of 15 gives HS = 16.05.
        st.HS = 2.0f * acrest / std::sqrt(0.5f * std::log(10800.0f / tz));
        st.M0 = 0.0625f * st.HS * st.HS;
        // A peak period of 0 or less has no sea state (nor one too long for a 3-hour extreme):
        // fail rather than hand on a period and a length of no meaning.
        if (!(tz > 0.0f) || !std::isfinite(st.HS)) return false;
    }
    st.OMEGAZ = TWO_PI / tz;
    float omega_i = 0.0f;
    if (!wave_number(st.OMEGAZ, idop, grav, depth, us, st.KZ, omega_i)) return false;
    // Uses the frequency before the Doppler shift, so C is the speed past a fixed point. EVAKIN
    // moves the frozen wave form with it.
    st.C = st.OMEGAZ / st.KZ;
    length = TWO_PI / st.KZ;

    ADVANCE_LISTING_LINES(7);
    list_line({"         NEWWAVE PARAMETERS :"});
    list_line({"            WAVE CREST AMPLITUDE    : A  =", acrest});
    list_line({"            SIGNIFICANT WAVE HEIGHT : HS =", st.HS});
    list_line({"            ZERO UPCROSSING PERIOD  : TZ =", tz});
    list_line({"            APPARENT WAVE LENGTH    : L  =", length});
    list_line({"            APPARENT WAVE CELERITY  : C  =", st.C});
    list_line({" "});

    NewwaveLevelMomentsBlock& lm = NEWWAVE_LEVEL_MOMENTS;
    // Levels rise in steps of a hundredth of the depth and end at still water: for a depth of 50
    // the last is 0 and the one before it -0.5.
    for (int i = 1; i <= NEWWAVE_LEVELS; ++i) lm.Z(i) = -static_cast<float>(NEWWAVE_LEVELS - i) * depth / 100.0f;

    // Wave numbers and intrinsic frequencies of the grid.
    for (int i = 1; i <= nf; ++i) {
        if (!wave_number(TWO_PI * st.F(i), idop, grav, depth, us, st.K(i), omega_i)) return false;
        st.FI(i) = idop == 1 ? omega_i / TWO_PI : st.F(i);
    }

    // Spectrum.
    if (spectr != 3) {
        if (spectr != 1 && spectr != 2) return false;
        // The copy keeps st.HS, already listed, out of reach of WAVESP.
        float hs = st.HS, alpha = 0.0f, omegap = 0.0f;
        int status = 0;
        WAVESP(spectr, nf, omega, S, hs, tz, alpha, omegap, tp, gamma, 0.07f, 0.09f, grav, status);
        if (status < 0) return false;
    }
    // Spectrum times frequency step is the variance of one component; EVAKIN uses it as the
    // component's weight.
    for (int i = 1; i <= nf; ++i) st.SN(i) = st.S(i) * st.DOMEGA;

    // Moments of the level spectra over the intrinsic frequencies.
    std::vector<float> wi(n), sv(n);
    for (int j = 1; j <= nf; ++j) wi[static_cast<std::size_t>(j - 1)] = TWO_PI * st.FI(j);
    for (int i = 1; i <= NEWWAVE_LEVELS; ++i) {
        const float z = lm.Z(i);
        for (int j = 1; j <= nf; ++j) {
            const float k = st.K(j);
            float f2 = 0.0f;
            // For large k * depth the ratio of cosh to sinh tends to exp(k z), and f2 is its
            // square. The short form avoids float overflow of the hyperbolic functions.
            if (k * depth >= 20.0f) {
                f2 = std::exp(2.0f * k * z);
            } else {
                const float f = std::cosh(k * (depth + z)) / std::sinh(k * depth);
                f2 = f * f;
            }
            sv[static_cast<std::size_t>(j - 1)] = st.S(j) * f2;
        }
        float m4 = 0.0f, hs = 0.0f, tzl = 0.0f, eps = 0.0f;
        // Only the moments M0, M1 and M2 of each level are kept; the other results are dropped.
        SPECTRAL_MOMENTS(nf, wi, wi, sv, lm.M0(i), lm.M1(i), lm.M2(i), m4, hs, tzl, eps);
    }
    return true;
}

}  // namespace

void SPECTRUM_TO_GRID(const int& NT, const int& NG, std::span<const float> TX, std::span<const float> TY,
                      std::span<const float> GX, std::span<float> GY) {
    const long table_room = static_cast<long>(std::min(TX.size(), TY.size()));
    const long grid_room = static_cast<long>(std::min(GX.size(), GY.size()));
    if (NG < 1 || NG > grid_room) {
        report_table_limit("SPECTRUM_TO_GRID", static_cast<int>(grid_room), NG);
        return;
    }
    auto gx = [&](int j) { return GX[static_cast<std::size_t>(j - 1)]; };
    auto gy = [&](int j) -> float& { return GY[static_cast<std::size_t>(j - 1)]; };
    // Clearing comes before the table check, so a refused table leaves zeros, as do grid points
    // outside the table's range.
    for (int j = 1; j <= NG; ++j) gy(j) = 0.0f;
    if (NT < 1 || NT > table_room) {
        report_table_limit("SPECTRUM_TO_GRID", static_cast<int>(table_room), NT);
        return;
    }
    auto tx = [&](int i) { return TX[static_cast<std::size_t>(i - 1)]; };
    auto ty = [&](int i) { return TY[static_cast<std::size_t>(i - 1)]; };
    const float eps = REAL_MACHINE_CONSTANT(4);
    // The mean step gives the comparisons below their direction, so a falling grid works with a
    // falling table. A single grid point has h = 0 and takes ty(1).
    const float h = NG > 1 ? (gx(NG) - gx(1)) / static_cast<float>(NG - 1) : 0.0f;
    int j = 1;
    while (j <= NG && (tx(1) - gx(j)) * h > eps) ++j;
    if (j > NG) return;
    // The first grid point not before the table's start takes the first table value without
    // interpolation.
    gy(j) = ty(1);
    ++j;
    for (int i = 2; i <= NT; ++i) {
        // j carries on from one table interval to the next, so one sweep serves the whole grid and
        // both abscissas must run the same way. Between (1, 10) and (2, 20), a grid point at 1.5
        // gets 15.
        for (; j <= NG && (gx(j) - tx(i)) * h <= eps; ++j)
            gy(j) = ty(i - 1) + (ty(i) - ty(i - 1)) * (gx(j) - tx(i - 1)) / (tx(i) - tx(i - 1));
    }
}

void EVAKIN(const int& IOPT, const int& /*DUMP*/, const int& SPECTR, int& FREEZ, const int& IDOP,
            const float& GRAV, const float& ACREST, const float& TP, const float& GAMMA,
            const float& SALPHA, const float& THETA, const float& DEPTH, const float& US, float& DS,
            float& DELTA, int& NF, const float& FMIN, const float& FMAX, const float& XIN,
            const float& TIN, const float& OFFSET, const float& ZJ, const int& NTAB,
            std::span<const float> TABW, std::span<const float> TABS, float& TZ, float& L,
            float& ETAN, float& VELX, float& ACCX, float& VELZ, float& ACCZ, int& status) {
    NewwaveStateBlock& st = NEWWAVE_STATE;
    // status is written on failure alone; after a successful call it still holds what the caller
    // put there.
    if (IOPT < 1 || IOPT > 3) {
        status = -1;
        return;
    }
    if (IOPT == 1) {
        if (NF > NEWWAVE_MAX_FREQUENCIES) {
            ADVANCE_LISTING_LINES(1);
            list_line({"NF IS GREATER THAN MAXFP IN EVAKIN"});
            status = -1;
            return;
        }
        if (NF < 2) {   // the frequency step divides by NF - 1
            ADVANCE_LISTING_LINES(1);
            list_line({"NF IS LESS THAN 2 IN EVAKIN"});
            status = -1;
            return;
        }
        // Stored before set_up, which takes the number of frequencies from the state.
        st.NF = NF;
        st.DELTA = DELTA;
        st.DS = DS;
        st.FREEZ = FREEZ;
        const float s2 = SALPHA * SALPHA;
        // Reduction of the horizontal kinematics for spreading: 1 for SALPHA = 0 and 0.866 for
        // SALPHA squared = 0.5. The vertical ones are not reduced.
        st.SPREAD = std::sqrt(s2 * s2 + 1.0f - s2);
        if (!set_up(SPECTR, IDOP, GRAV, ACREST, TP, GAMMA, DEPTH, US, FMIN, FMAX, NTAB, TABW, TABS, TZ, L)) {
            status = -1;
            return;
        }
    } else {
        // Later calls hand the stored set-up back through the arguments, overwriting what the
        // caller passed. TZ and L are not written here.
        NF = st.NF;
        DELTA = st.DELTA;
        DS = st.DS;
        FREEZ = st.FREEZ;
    }

    // Evaluation at (XIN, TIN, ZJ).
    const int nf = std::clamp(st.NF, 0, NEWWAVE_MAX_FREQUENCIES);
    std::vector<float> phi(static_cast<std::size_t>(nf) + 1);
    float y = 0.0f, x = 0.0f;
    for (int j = 1; j <= nf; ++j) {
        const float k = st.K(j);
        float p = 0.0f;
        // With FREEZ = 0 all components travel at the common speed C, so the profile keeps its
        // shape. Otherwise each moves with its own intrinsic frequency and the profile disperses.
        if (st.FREEZ == 0) p = k * (XIN - OFFSET - st.C * TIN) + THETA;
        else p = k * (XIN - OFFSET) + THETA - TWO_PI * st.FI(j) * TIN;
        phi[static_cast<std::size_t>(j)] = p;
        y += st.SN(j);
        x += st.SN(j) * std::cos(p);
    }
    // y is a divisor below, so a spectrum of practically no energy ends here.
    if (y <= 1.0e-6f) {
        ADVANCE_LISTING_LINES(2);
        list_line({"INTEGRAL OF WAVE SPECTRUM IS ZERO"});
        list_line({"RMZERO=", st.M0, " VAR2=", y});
        status = -1;
        return;
    }
    // At x = OFFSET, t = 0 and THETA = 0 each cosine is 1, x equals y, and the elevation is
    // ACREST.
    const float eta = ACREST * x / y;
    ETAN = eta;
    if (IOPT == 2) return;

    // Delta stretching above the stretching depth.
    const float factor = eta <= 0.0f ? 1.0f : (st.DELTA * eta + st.DS) / (eta + st.DS);
    const float zs = ZJ >= -st.DS ? factor * (ZJ + st.DS) - st.DS : ZJ;
    float vx = 0.0f, ax = 0.0f, vz = 0.0f, az = 0.0f;
    for (int j = 1; j <= nf; ++j) {
        const float k = st.K(j);
        const float a = k * zs;
        float fc = 0.0f, fs = 0.0f;
        if (k * DEPTH > 10.0f) {
            // Deep-water form, the same for both directions. Above still water the exponential
            // gives way to its tangent, which joins it at 0 with equal value and slope and limits
            // growth in the crest.
            fc = fs = zs <= 0.0f ? std::exp(a) : 1.0f + a;
        } else if (zs <= 0.0f) {
            const float sh = std::sinh(k * DEPTH);
            fc = std::cosh(k * (DEPTH + zs)) / sh;
            fs = std::sinh(k * (DEPTH + zs)) / sh;
        } else {   // linear continuation above still water
            const float coth = std::cosh(k * DEPTH) / std::sinh(k * DEPTH);
            // Both lines are tangents at still water to the cosh and sinh ratios above, so the
            // kinematics stay continuous there.
            fc = coth + a;
            fs = 1.0f + a * coth;
        }
        const float w = TWO_PI * st.FI(j);
        const float p = phi[static_cast<std::size_t>(j)];
        const float c = std::cos(p), s = std::sin(p);
        // The sums follow from a phase that falls with time: the time derivative of cos p is w sin
        // p, and that of sin p is -w cos p. That minus sign is applied once, in ACCZ.
        vx += st.SN(j) * w * fc * c;
        ax += st.SN(j) * w * w * fc * s;
        vz += st.SN(j) * w * fs * s;
        az += st.SN(j) * w * w * fs * c;
    }
    const float scale = ACREST / y;
    VELX = st.SPREAD * scale * vx;
    ACCX = st.SPREAD * scale * ax;
    VELZ = scale * vz;
    ACCZ = -scale * az;
}

}  // namespace tuvel
