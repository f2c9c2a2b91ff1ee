// Irregular-sea point kinematics of the FFT path with optional Wheeler stretching.
//
// Every channel is the inverse real FFT of the random-sea components times the channel's linear
// transfer function. The contributions of all spectra and component directions of a channel are
// summed line by line in the frequency domain, with exactly the amplitudes and phases the
// per-direction synthesis (FFT_SYNTHESIS) gives them, and the channel is synthesised once: one
// transform per channel and level instead of one per direction (the two horizontal components of
// a sea of one direction are one series along it). Line j's complex coefficient X_j
// makes the series sum X_1 + X_NF (-1)^(i-1) + 2 Re sum X_j e^(2 pi i (j-1)(i-1)/N): a generated
// sea has X_j = sqrt(S_j dw / 2) e^(-i P_j), a measured sea X_j = S_j e^(-i P_j) with X_1 doubled;
// the zero-frequency and the Nyquist line keep phase 0 whatever the channel's phase shift.
//
// Work storage (the transform plan of N points, the channel coefficients, the level results) is
// kept between calls and grows to the largest N; the per-line 1/sinh(kd) is kept per water depth
// and the per-line phase factors of the last horizontal position are kept for the next call.
#include "timesim/irregular_kinematics_fft.hpp"

#include <fftw3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "frame/depth_table.hpp"
#include "frame/irregular_sea_data.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_switches.hpp"
#include "frame/simulation_control.hpp"
#include "impact/constrained_wave_arrays.hpp"
#include "loads/drivers/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "timesim/constrained_wave_embedding.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "waves/irregular_sea_arrays.hpp"
#include "waves/random_sea.hpp"
#include "waves/seain_fft_state.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

using cf = std::complex<float>;

constexpr float DEEP_WATER_KD = 6.28f;   // above it the deep-water form exp(k z) is used
constexpr float ACTIVE_ENERGY_PART = 1e-7f;

struct FftwFree {
    void operator()(void* p) const { fftwf_free(p); }
};

// One spectrum and component direction of the sea at the point.
struct Contribution {
    int spectrum = 1;
    float cx = 1.0f;   // global x component of a unit vector along the direction
    float cy = 0.0f;   // global y component
};

// Channel coefficients of the six kinematic channels of one level.
struct LevelCoefficients {
    std::array<std::vector<cf>, 6> C;
};

struct Work {
    int N = 0;
    int NF = 0;
    fftwf_plan plan = nullptr;
    std::unique_ptr<cf, FftwFree> in;
    std::unique_ptr<float, FftwFree> out;
    std::vector<cf> eta_coefficients;          // NF
    LevelCoefficients level;                   // 6 x NF
    std::vector<float> H, V, HA, VA;           // transfer factors of a level, NF each
    std::vector<float> levels;                 // 3 x 6 x (N + 1) level results
    std::vector<float> eta, zs;                // total elevation and stretched heights, N + 1
    std::vector<float> pass;                   // 7 x (N + 1): contribution of a second pass
    std::vector<cf> roots;                     // e^(2 pi i m / N), m = 0 .. N - 1
    std::array<std::vector<cf>, 2> T;          // time factors of the two samples, NF each

    // 1/sinh(kd) of each line (0 in deep water), kept per water depth.
    std::vector<float> inverse_sinh;
    double depth_key = -1.0;

    // Phase factors Z_j of each contribution at the last horizontal position, NF each.
    std::vector<Contribution> contributions;
    std::vector<cf> Z;
    std::vector<double> phase_key;

    ~Work() {
        if (plan != nullptr) fftwf_destroy_plan(plan);
    }
};

Work& work() {
    static Work w;
    return w;
}

void allocation_error() {
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, "(5X,A,I8)", " Array allocation error, stat=", ALLOCATION_FAILURE_STAT);
}

// Work storage for N points; false after the allocation error line.
bool ensure_work(int N, int NF, bool roots) {
    Work& w = work();
    try {
        if (FFT_KINEMATICS_ALLOCATION_FAILS) {
            FFT_KINEMATICS_ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        if (w.N != N) {
            if (w.plan != nullptr) fftwf_destroy_plan(w.plan);
            w.plan = nullptr;
            w.N = 0;
            w.in.reset(static_cast<cf*>(fftwf_malloc(sizeof(cf) * static_cast<std::size_t>(N / 2 + 1))));
            w.out.reset(static_cast<float*>(fftwf_malloc(sizeof(float) * static_cast<std::size_t>(N))));
            if (!w.in || !w.out) throw std::bad_alloc();
            w.plan = fftwf_plan_dft_c2r_1d(N, reinterpret_cast<fftwf_complex*>(w.in.get()), w.out.get(), FFTW_ESTIMATE);
            if (w.plan == nullptr) throw std::bad_alloc();
            w.N = N;
            w.roots.clear();
        }
        const auto nf = static_cast<std::size_t>(NF);
        const auto m = static_cast<std::size_t>(N + 1);
        w.NF = NF;
        w.eta_coefficients.resize(nf);
        for (auto& c : w.level.C) c.resize(nf);
        w.H.resize(nf);
        w.V.resize(nf);
        w.HA.resize(nf);
        w.VA.resize(nf);
        w.levels.resize(18 * m);
        w.eta.resize(m);
        w.zs.resize(m);
        w.pass.resize(7 * m);
        for (auto& t : w.T) t.resize(nf);
        if (roots && w.roots.size() != static_cast<std::size_t>(N)) {
            w.roots.resize(static_cast<std::size_t>(N));
            const double step = 6.283185307179586 / N;
            for (int i = 0; i < N; ++i)
                w.roots[static_cast<std::size_t>(i)] = cf(static_cast<float>(std::cos(step * i)), static_cast<float>(std::sin(step * i)));
        }
    } catch (const std::bad_alloc&) {
        if (w.plan != nullptr) fftwf_destroy_plan(w.plan);
        w.plan = nullptr;
        w.N = 0;
        w.NF = 0;
        allocation_error();
        return false;
    }
    return true;
}

// Series of N + 1 samples from NF line coefficients.
void synthesise(const std::vector<cf>& X, float* dest) {
    Work& w = work();
    std::copy(X.begin(), X.begin() + w.NF, w.in.get());
    fftwf_execute(w.plan);
    std::copy(w.out.get(), w.out.get() + w.N, dest);
    dest[w.N] = dest[0];
}

// Time factors of sample k (1-based): e^(2 pi i (j - 1)(k - 1) / N) of every line, doubled on the
// lines between the zero-frequency and the Nyquist line (the series takes twice their real part).
void time_factors(int k, std::vector<cf>& T) {
    const Work& w = work();
    const long long km = k - 1;
    const long long mask = w.N - 1;
    for (int j = 0; j < w.NF; ++j) T[static_cast<std::size_t>(j)] = w.roots[static_cast<std::size_t>((j * km) & mask)];
    for (int j = 1; j < w.NF - 1; ++j) T[static_cast<std::size_t>(j)] *= 2.0f;
}

// Elevation of one contribution at the sample of the time factors T, lines 1 .. count.
float elevation_at(const cf* Z, const cf* T, int count) {
    float e = 0.0f;
    for (int j = 0; j < count; ++j) e += Z[j].real() * T[j].real() - Z[j].imag() * T[j].imag();
    return e;
}

// Velocity along the direction, vertical velocity, acceleration along the direction and vertical
// acceleration of one contribution at the sample of T, from the transfer factors in work.
std::array<float, 4> kinematics_at(const cf* Z, const cf* T, int count, int NF) {
    const Work& w = work();
    const float* H = w.H.data();
    const float* V = w.V.data();
    const float* HA = w.HA.data();
    const float* VA = w.VA.data();
    float h = 0.0f, v = 0.0f, g = 0.0f, a = 0.0f;
    const int interior_end = std::min(count, NF - 1);
    for (int j = 1; j < interior_end; ++j) {
        const float re = Z[j].real() * T[j].real() - Z[j].imag() * T[j].imag();
        const float im = Z[j].real() * T[j].imag() + Z[j].imag() * T[j].real();
        h += H[j] * re;
        v -= V[j] * im;    // phase shift -pi/2
        g -= HA[j] * im;
        a -= VA[j] * re;   // phase shift -pi
    }
    for (int j : {0, NF - 1}) {   // the end lines keep phase 0
        if (j >= count) continue;
        const float re = Z[j].real() * T[j].real() - Z[j].imag() * T[j].imag();
        h += H[j] * re;
        v += V[j] * re;
        g += HA[j] * re;
        a += VA[j] * re;
    }
    return {h, v, g, a};
}

// A fingerprint of the first `count` values (about 4096 of them, evenly spread, with their
// positions, and where the array lies), so that kept per-line factors are made again when the
// sea is generated again.
double checksum(const std::vector<float>& v, std::size_t count) {
    const std::size_t m = std::min(count, v.size());
    const std::size_t stride = std::max<std::size_t>(1, m / 4096);
    double s = static_cast<double>(m) + 1e-9 * static_cast<double>(reinterpret_cast<std::uintptr_t>(v.data()) % 1000003);
    for (std::size_t i = 0; i < m; i += stride) s += v[i] * (1.0 + 1e-4 * static_cast<double>(i));
    if (m > 0) s += 3.0 * v[m - 1];
    return s;
}

bool holds(const char* table, const std::vector<float>& v, long needed) {
    if (static_cast<long>(v.size()) >= needed) return true;
    report_table_limit(table, static_cast<int>(v.size()), static_cast<int>(needed));
    return false;
}

// Checks the grid and the sea against each other (bounds lines on failure).
bool sea_fits(int ndir, std::span<const float> offsets, int NF, int n, int N, std::size_t series_size, long needed) {
    const IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    if (n < 1 || n > 30 || N != (1 << n)) {
        report_table_limit("FFT EXPONENT", 30, n);
        return false;
    }
    if (NF != N / 2 + 1 || NF != a.NF) {
        report_table_limit("FFT LINES", a.NF, NF);
        return false;
    }
    if (ndir > a.NELDIR || (ndir >= 2 && static_cast<long>(offsets.size()) < ndir)) {
        report_table_limit("IRREGULAR_SEA_ARRAYS direction", std::max(a.NELDIR, 1), ndir);
        return false;
    }
    if (IRREGULAR_SEA_DATA.NSPEC < 1 || IRREGULAR_SEA_DATA.NSPEC > a.NSPEC) {
        report_table_limit("IRREGULAR_SEA_ARRAYS spectrum", a.NSPEC, IRREGULAR_SEA_DATA.NSPEC);
        return false;
    }
    if (!holds("WAVE_NUMBERS", a.WAVE_NUMBERS, NF) || !holds("WAVE_NUMBER_DEPTHS", a.WAVE_NUMBER_DEPTHS, NF) ||
        !holds("SPECTRUM_FREQUENCIES", a.SPECTRUM_FREQUENCIES, NF))
        return false;
    if (MACCAMY_FUCHS_SWITCH.SWITCH != 0 && !holds("MACCAMY_FUCHS_COLUMN", a.MACCAMY_FUCHS_COLUMN, NF)) return false;
    if (static_cast<long>(series_size) < needed) {
        report_table_limit("KINEMATICS SERIES", static_cast<int>(series_size), static_cast<int>(needed));
        return false;
    }
    return true;
}

int line_count(int NF) {
    const int m = IRREGULAR_SEA_ARRAYS.COMPONENTS_IN_USE;
    return m >= 1 && m <= NF ? m : NF;
}

// 1/sinh(kd) of every line for the water depth in work.
void depth_factors(float d, int NF) {
    Work& w = work();
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    const double key = checksum(a.WAVE_NUMBER_DEPTHS, static_cast<std::size_t>(NF)) + 1e-3 * d + 1e-7 * NF;
    if (w.inverse_sinh.size() == static_cast<std::size_t>(NF) && w.depth_key == key) return;
    w.inverse_sinh.resize(static_cast<std::size_t>(NF));
    for (int j = 0; j < NF; ++j) {
        const float kd = a.WAVE_NUMBER_DEPTHS[static_cast<std::size_t>(j)];
        w.inverse_sinh[static_cast<std::size_t>(j)] = kd > DEEP_WATER_KD ? 0.0f : 1.0f / std::sinh(kd);
    }
    w.depth_key = key;
}

// Contributions of every spectrum and active direction at (x, y), with their per-line phase
// factors Z_j = amplitude x e^(-i P_j) (kept while the point and the sea stay the same).
void phase_factors(float x, float y, int ndir, std::span<const float> offsets, int NF, float dw) {
    Work& w = work();
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    const IrregularSeaDataBlock& sea = IRREGULAR_SEA_DATA;
    const int nspec = sea.NSPEC;
    const bool measured = SEAIN_FFT_STATE.MEASURED_SEA != 0;
    const std::size_t all = static_cast<std::size_t>(NF) * static_cast<std::size_t>(a.NELDIR) * static_cast<std::size_t>(a.NSPEC);

    std::vector<double> key{x, y, dw, static_cast<double>(ndir), static_cast<double>(NF), static_cast<double>(nspec),
                            measured ? 1.0 : 0.0, checksum(a.COMPONENT_PHASES, all), checksum(a.COMPONENT_SPECTRA, all),
                            checksum(a.WAVE_NUMBERS, static_cast<std::size_t>(NF))};
    for (int d = 0; d < ndir && ndir >= 2; ++d) key.push_back(offsets[static_cast<std::size_t>(d)]);
    for (long s = 1; s <= nspec; ++s) {
        for (int wd = 4; wd <= 11; ++wd) key.push_back(sea.R4(s, wd));
        for (int d = 1; d <= 5; ++d) key.push_back(sea.SPECTRUM(s).EPART(d));
    }
    if (key == w.phase_key && !w.contributions.empty()) return;

    w.contributions.clear();
    std::vector<std::pair<int, float>> directions;   // (direction, offset) per contribution
    for (long s = 1; s <= nspec; ++s) {
        if (ndir < 2) {
            directions.emplace_back(1, 0.0f);
            w.contributions.push_back({static_cast<int>(s), 0.0f, 0.0f});
            continue;
        }
        for (int d = 1; d <= ndir; ++d) {
            if (!(sea.SPECTRUM(s).EPART(d) > ACTIVE_ENERGY_PART)) continue;
            directions.emplace_back(d, offsets[static_cast<std::size_t>(d - 1)]);
            w.contributions.push_back({static_cast<int>(s), 0.0f, 0.0f});
        }
    }
    w.Z.resize(w.contributions.size() * static_cast<std::size_t>(NF));
    const float half_dw = 0.5f * dw;
    for (std::size_t c = 0; c < w.contributions.size(); ++c) {
        Contribution& con = w.contributions[c];
        const long s = con.spectrum;
        const auto [d, alpha] = directions[c];
        // Point in the spectrum's wave axes (R_s), and the direction back in global axes (R_s^T).
        const float xs = sea.R4(s, 4) * x + sea.R4(s, 6) * y;
        const float ys = sea.R4(s, 5) * x + sea.R4(s, 7) * y;
        const float cd = ndir < 2 ? 1.0f : std::cos(alpha);
        const float sd = ndir < 2 ? 0.0f : std::sin(alpha);
        const float xi = cd * xs + sd * ys;
        con.cx = sea.R4(s, 8) * cd + sea.R4(s, 10) * sd;
        con.cy = sea.R4(s, 9) * cd + sea.R4(s, 11) * sd;
        cf* Z = w.Z.data() + c * static_cast<std::size_t>(NF);
        const float* S = &a.spectrum(1, d, s);   // the NF lines of (d, s) lie together
        const float* phi = &a.phase(1, d, s);
        const float* k = a.WAVE_NUMBERS.data();
        for (int j = 0; j < NF; ++j) {
            const float amp = measured ? (j == 0 ? 2.0f * S[j] : S[j]) : std::sqrt(S[j] * half_dw);
            const float P = (j == 0 || j == NF - 1) ? 0.0f : k[j] * xi + phi[j];
            Z[j] = cf(amp * std::cos(P), -amp * std::sin(P));
        }
    }
    w.phase_key = std::move(key);
}

// Transfer factors of the level at height zl above still water (a level above 1e-6 is taken at
// the still-water level): H, V of the velocities and HA, VA of the accelerations, as they scale
// the elevation amplitude (a generated sea enters them squared into the densities, so their
// magnitudes count), lines 1 .. M_kin.
void transfer_factors(float zl, float d, int mkin) {
    Work& w = work();
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    const bool measured = SEAIN_FFT_STATE.MEASURED_SEA != 0;
    const float ze = zl > 1e-6f ? 0.0f : zl;
    const bool mf = MACCAMY_FUCHS_SWITCH.SWITCH != 0;
    const float cm = MACCAMY_FUCHS_SWITCH.CM > 0.0f ? MACCAMY_FUCHS_SWITCH.CM : 2.0f;
    const float* k = a.WAVE_NUMBERS.data();
    const float* kd = a.WAVE_NUMBER_DEPTHS.data();
    const float* om = a.SPECTRUM_FREQUENCIES.data();
    const float* F = mf ? a.MACCAMY_FUCHS_COLUMN.data() : nullptr;
    for (int j = 0; j < mkin; ++j) {
        const float omega = om[j];
        float H = 0.0f, V = 0.0f;
        if (omega != 0.0f) {
            if (kd[j] > DEEP_WATER_KD) {
                // Below e^-87 the factor is not a normal single-precision number: 0.
                const float x = k[j] * ze;
                H = V = x > -87.0f ? omega * std::exp(x) : 0.0f;
            } else {
                const float e = std::exp(k[j] * (ze + d));
                const float r = omega * w.inverse_sinh[static_cast<std::size_t>(j)];
                H = 0.5f * (e + 1.0f / e) * r;
                V = 0.5f * (e - 1.0f / e) * r;
            }
        }
        float HA = H * omega;
        float VA = V * omega;
        if (!measured) {
            H = std::fabs(H);
            V = std::fabs(V);
            HA = std::fabs(HA);
            VA = std::fabs(VA);
        }
        if (mf) HA *= measured ? F[j] / cm : std::sqrt(F[j]) / cm;
        w.H[static_cast<std::size_t>(j)] = H;
        w.V[static_cast<std::size_t>(j)] = V;
        w.HA[static_cast<std::size_t>(j)] = HA;
        w.VA[static_cast<std::size_t>(j)] = VA;
    }
}

// Line coefficients of the six kinematic channels over the contributions of the spectra in
// `spectra` (bit s - 1 for spectrum s), from the transfer factors in work. With one contribution
// the horizontal components are one series along its direction: C2 and C5 then hold that series'
// coefficients and the function returns the direction's global components (cx, cy), which
// synthesise_level applies to the series; otherwise it returns nothing.
std::optional<std::array<float, 2>> level_coefficients(unsigned spectra, int NF, int mkin) {
    Work& w = work();
    std::size_t in_pass = 0, only = 0;
    for (std::size_t c = 0; c < w.contributions.size(); ++c)
        if ((spectra & (1u << (w.contributions[c].spectrum - 1))) != 0) {
            ++in_pass;
            only = c;
        }
    const bool single = in_pass == 1;
    for (auto& c : w.level.C) std::fill(c.begin(), c.end(), cf(0.0f, 0.0f));
    cf* C2 = w.level.C[0].data();
    cf* C3 = w.level.C[1].data();
    cf* C4 = w.level.C[2].data();
    cf* C5 = w.level.C[3].data();
    cf* C6 = w.level.C[4].data();
    cf* C7 = w.level.C[5].data();
    const float* H = w.H.data();
    const float* V = w.V.data();
    const float* HA = w.HA.data();
    const float* VA = w.VA.data();
    for (std::size_t c = 0; c < w.contributions.size(); ++c) {
        const Contribution& con = w.contributions[c];
        if ((spectra & (1u << (con.spectrum - 1))) == 0) continue;
        const cf* Z = w.Z.data() + c * static_cast<std::size_t>(NF);
        const float cx = single ? 1.0f : con.cx, cy = single ? 0.0f : con.cy;
        for (int j = 0; j < mkin; ++j) {
            const cf z = Z[j];
            const cf h = z * H[j];
            const cf g0 = z * HA[j];
            const bool end = j == 0 || j == NF - 1;
            // Phase shifts -pi/2 (multiply by i) and -pi (by -1), not on the end lines.
            const cf v = end ? z * V[j] : cf(-z.imag(), z.real()) * V[j];
            const cf g = end ? g0 : cf(-g0.imag(), g0.real());
            const cf az = end ? z * VA[j] : -z * VA[j];
            C2[j] += cx * h;
            C3[j] += cy * h;
            C4[j] += v;
            C5[j] += cx * g;
            C6[j] += cy * g;
            C7[j] += az;
        }
    }
    if (!single) return std::nullopt;
    return std::array<float, 2>{w.contributions[only].cx, w.contributions[only].cy};
}

// The six kinematic channels of the coefficients in work into dest + c m, c = 0 .. 5.
void synthesise_level(const std::optional<std::array<float, 2>>& along, float* dest, std::size_t m) {
    Work& w = work();
    for (std::size_t c = 0; c < 6; ++c) {
        if (along && (c == 1 || c == 4)) continue;   // made from the series along the direction
        synthesise(w.level.C[c], dest + c * m);
    }
    if (!along) return;
    const auto [cx, cy] = *along;
    for (std::size_t c : {std::size_t{0}, std::size_t{3}}) {
        float* x = dest + c * m;
        float* y = x + m;
        for (std::size_t i = 0; i < m; ++i) {
            y[i] = cy * x[i];
            x[i] *= cx;
        }
    }
}

// Line coefficients of the elevation over the contributions of `spectra`, lines 1 .. M_eta.
void elevation_coefficients(unsigned spectra, int NF, int meta) {
    Work& w = work();
    std::fill(w.eta_coefficients.begin(), w.eta_coefficients.end(), cf(0.0f, 0.0f));
    for (std::size_t c = 0; c < w.contributions.size(); ++c) {
        if ((spectra & (1u << (w.contributions[c].spectrum - 1))) == 0) continue;
        const cf* Z = w.Z.data() + c * static_cast<std::size_t>(NF);
        for (int j = 0; j < meta; ++j) w.eta_coefficients[static_cast<std::size_t>(j)] += Z[j];
    }
}

// Interpolation weights of the three levels at stretched height zs.
std::array<float, 3> level_weights(float zs, float z1, float z2, float z3, float h) {
    if (zs >= 0.0f) return {0.0f, 0.0f, 1.0f};
    const float r = (zs - z1) / (z3 - z1);
    if (r > 0.0f && r < 1.0f) {
        const int L = 1 + static_cast<int>(2.0f * r);
        const float f = (zs - (L == 1 ? z1 : z2)) / h;
        return L == 1 ? std::array<float, 3>{1.0f - f, f, 0.0f} : std::array<float, 3>{0.0f, 1.0f - f, f};
    }
    if (r == 0.0f) return {1.0f, 0.0f, 0.0f};
    return {0.0f, 0.0f, 1.0f};
}

// The three stretching levels from the total elevation series (N + 1 samples): z1, z2, z3, h.
std::array<float, 4> stretching_levels(const float* eta, int samples, float d, float zl, float* zs) {
    float eta_min = 1e6f, eta_max = -1e6f;
    int i_min = 0, i_max = 0;
    for (int i = 0; i < samples; ++i) {
        if (eta[i] < eta_min) {
            eta_min = eta[i];
            i_min = i;
        }
        if (eta[i] > eta_max) {
            eta_max = eta[i];
            i_max = i;
        }
    }
    const auto stretched = [&](float e) { return d * (zl - e) / (d + e); };
    for (int i = 0; i < samples; ++i) zs[i] = stretched(eta[i]);
    const float z1 = stretched(eta[i_max]);
    const float z3s = std::min(0.0f, stretched(eta[i_min]));
    const float h = (z3s - z1) / 2.0f;
    return {z1, z1 + h, z1 + 2.0f * h, h};
}

// Which spectra each pass covers: the first pass, and the second (0: none). w is the option of
// the constrained wave (0 without one), m the number of spectra.
std::array<unsigned, 2> spectrum_passes(int w, int m, bool reference) {
    const unsigned all = m >= 2 ? 3u : 1u;
    const bool first_only = m > 1 && (w >= 2 || ((w == 1 || w == 2) && reference));
    if (!first_only) return {all, 0u};
    return {1u, reference ? 0u : 2u};
}

// Option of the constrained wave (0 without one).
int constrained_wave_option() { return std::max(CONSTRAINED_WAVE_SETTINGS.OPT, 0); }

// Embeds the constrained wave in the series of the point (x, y, z from the sea bed) when it is
// active: the direction of spectrum 1 becomes the constrained-wave direction, the windows decide
// whether the NewWave or the stream-function routine runs. status 0, or the embedding's failure.
int embed_constrained_wave(float x, float y, float z, float d, int samples, std::span<float> series) {
    ConstrainedWaveSettingsBlock& cw = CONSTRAINED_WAVE_SETTINGS;
    if (cw.ACTIVE == 0 || cw.OPT <= 0) return 0;
    cw.DIRECTION = IRREGULAR_SEA_DATA.SPECTRUM(1).DIRECTION;
    const float b = cw.DIRECTION * 0.017453292f;
    const float xr = x * std::cos(b) + y * std::sin(b);
    int nw1 = 0, nw2 = 0, sf1 = 0, sf2 = 0;
    CONSTRAINED_WAVE_WINDOW(xr, nw1, nw2, sf1, sf2);
    const std::array<float, 3> point{x, y, z - d};
    const std::span<const float> t = CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME;
    int status = 0;
    if (cw.NUMBER_OF_CONSTRAINTS == 2 && nw1 >= 1) INSERT_NEWWAVE(1, samples, point, t, series, 0, status);
    if (cw.NUMBER_OF_CONSTRAINTS == 3 && (nw1 >= 1 || sf1 >= 1))
        INSERT_CONSTRAINED_SF(1, samples, point, t, series, 0, status);
    return status;
}

void scale_horizontal(float* ch2, float* ch3, float* ch5, float* ch6, std::size_t m) {
    const float f = SEASTS(SEASTS_KIN_REDUCTION);
    if (!(f > 0.0f)) return;
    for (float* c : {ch2, ch3, ch5, ch6})
        for (std::size_t i = 0; i < m; ++i) c[i] *= f;
}

// What both entries prepare for a point: the depth factors, the phase factors and, with Wheeler
// stretching, the total elevation, the stretched heights (in work) and the three levels.
struct PointSetup {
    float d = 0.0f;              // water depth
    int meta = 0;                // lines of the elevation
    int mkin = 0;                // lines of the kinematics
    bool wheeler = false;        // stretching applies
    float zl = 0.0f;             // height of the point above still water
    std::array<float, 4> lv{};   // z1, z2, z3 and the half spacing h of the stretching levels
};

PointSetup prepare_point(float x, float y, float z, int ndir, std::span<const float> offsets, int NF, float dw,
                         bool kinematics) {
    Work& w = work();
    PointSetup p;
    p.d = WATER_DEPTH_STATE.DEPTH;
    p.meta = line_count(NF);
    p.mkin = line_count(NF);
    depth_factors(p.d, NF);
    phase_factors(x, y, ndir, offsets, NF, dw);
    p.wheeler = kinematics && LOAD_LOGICALS.WHEELER_STRETCHING != 0;
    p.zl = z - p.d;
    if (p.wheeler) {
        elevation_coefficients(3u, NF, p.meta);
        synthesise(w.eta_coefficients, w.eta.data());
        p.lv = stretching_levels(w.eta.data(), w.N + 1, p.d, p.zl, w.zs.data());
    }
    return p;
}

}  // namespace

void IRREGULAR_KINEMATICS_FFT(const float& x, const float& y, const float& z, const int& ndir,
                              std::span<const float> offsets, const int& NF, const int& n, const int& N,
                              const float& dw, std::span<float> series, int& status) {
    status = 0;
    const bool kinematics = FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST != 0;
    const long samples = static_cast<long>(N) + 1;
    if (!sea_fits(ndir, offsets, NF, n, N, series.size(), (kinematics ? 7 : 1) * samples)) {
        status = -1;
        return;
    }
    if (!ensure_work(N, NF, false)) {
        status = -1;
        return;
    }
    Work& w = work();
    const auto m = static_cast<std::size_t>(samples);
    std::fill(series.begin(), series.begin() + static_cast<long>((kinematics ? 7 : 1) * m), 0.0f);
    const PointSetup p = prepare_point(x, y, z, ndir, offsets, NF, dw, kinematics);
    const float d = p.d, zl = p.zl;
    const int meta = p.meta, mkin = p.mkin;
    const bool wheeler = p.wheeler;
    const std::array<float, 4>& lv = p.lv;

    const std::array<unsigned, 2> passes =
        spectrum_passes(constrained_wave_option(), IRREGULAR_SEA_DATA.NSPEC, FFT_KINEMATICS_SWITCHES.REFERENCE_CALL != 0);
    for (int p = 0; p < 2; ++p) {
        const unsigned spectra = passes[static_cast<std::size_t>(p)];
        if (spectra == 0) continue;
        float* out = p == 0 ? series.data() : w.pass.data();
        elevation_coefficients(spectra, NF, meta);
        synthesise(w.eta_coefficients, out);
        if (!kinematics) {
            if (p == 0 && embed_constrained_wave(x, y, z, d, static_cast<int>(samples), series) != 0) {
                status = -1;
                return;
            }
            if (p == 1)
                for (std::size_t i = 0; i < m; ++i) series[i] += out[i];
            continue;
        }
        if (!wheeler) {
            transfer_factors(zl, d, mkin);
            synthesise_level(level_coefficients(spectra, NF, mkin), out + m, m);
        } else {
            for (int L = 0; L < 3; ++L) {
                transfer_factors(lv[static_cast<std::size_t>(L)], d, mkin);
                synthesise_level(level_coefficients(spectra, NF, mkin), w.levels.data() + static_cast<std::size_t>(L) * 6 * m, m);
            }
            for (std::size_t i = 0; i < m; ++i) {
                const std::array<float, 3> wt = level_weights(w.zs[i], lv[0], lv[1], lv[2], lv[3]);
                for (std::size_t c = 0; c < 6; ++c) {
                    const float* l1 = w.levels.data() + c * m;
                    const float* l2 = l1 + 6 * m;
                    const float* l3 = l2 + 6 * m;
                    float value;
                    if (wt[2] == 1.0f && wt[0] == 0.0f && wt[1] == 0.0f) {
                        value = l3[i];
                    } else if (wt[0] == 1.0f && wt[1] == 0.0f) {
                        value = l1[i];
                    } else if (wt[2] == 0.0f) {
                        value = wt[0] * l1[i] + wt[1] * l2[i];
                    } else {
                        value = wt[1] * l2[i] + wt[2] * l3[i];
                    }
                    out[(c + 1) * m + i] = value;
                }
            }
        }
        scale_horizontal(out + m, out + 2 * m, out + 4 * m, out + 5 * m, m);
        if (p == 0 && embed_constrained_wave(x, y, z, d, static_cast<int>(samples), series) != 0) {
            status = -1;
            return;
        }
        if (p == 1)
            for (std::size_t i = 0; i < 7 * m; ++i) series[i] += out[i];
    }
}

void IRREGULAR_KINEMATICS_FFT_AT(const float& x, const float& y, const float& z, const int& ndir,
                                 std::span<const float> offsets, const int& NF, const int& n, const int& N,
                                 const float& dw, const int& k, std::span<float> values, int& status) {
    status = 0;
    if (!sea_fits(ndir, offsets, NF, n, N, values.size(), 14)) {
        status = -1;
        return;
    }
    if (k < 1 || k > N) {
        report_table_limit("KINEMATICS SERIES", N, k);
        status = -1;
        return;
    }
    if (CONSTRAINED_WAVE_SETTINGS.ACTIVE != 0 && CONSTRAINED_WAVE_SETTINGS.OPT > 0) {
        // The embedding works on the whole series: the two samples are taken from it.
        const bool kinematics = FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST != 0;
        const auto m = static_cast<std::size_t>(N) + 1;
        std::vector<float> whole((kinematics ? 7 : 1) * m);
        IRREGULAR_KINEMATICS_FFT(x, y, z, ndir, offsets, NF, n, N, dw, whole, status);
        if (status != 0) return;
        std::fill(values.begin(), values.begin() + 14, 0.0f);
        for (std::size_t c = 0; c < (kinematics ? 7u : 1u); ++c)
            for (std::size_t j = 0; j < 2; ++j) values[2 * c + j] = whole[static_cast<std::size_t>(k - 1) + j + c * m];
        return;
    }
    const bool kinematics = FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST != 0;
    if (!ensure_work(N, NF, true)) {
        status = -1;
        return;
    }
    Work& w = work();
    std::fill(values.begin(), values.begin() + 14, 0.0f);
    const PointSetup p = prepare_point(x, y, z, ndir, offsets, NF, dw, kinematics);
    const float d = p.d, zl = p.zl;
    const int meta = p.meta, mkin = p.mkin;
    const bool wheeler = p.wheeler;
    const std::array<float, 4>& lv = p.lv;
    const std::array<float, 2> zs = {w.zs[static_cast<std::size_t>(k - 1)], w.zs[static_cast<std::size_t>(k)]};
    const float f = SEASTS(SEASTS_KIN_REDUCTION);
    for (int m = 0; m < 2; ++m) time_factors(k + m, w.T[static_cast<std::size_t>(m)]);
    const std::array<unsigned, 2> passes =
        spectrum_passes(constrained_wave_option(), IRREGULAR_SEA_DATA.NSPEC, FFT_KINEMATICS_SWITCHES.REFERENCE_CALL != 0);
    for (unsigned spectra : passes) {
        if (spectra == 0) continue;
        const auto in_pass = [&](std::size_t c) { return (spectra & (1u << (w.contributions[c].spectrum - 1))) != 0; };
        for (std::size_t c = 0; c < w.contributions.size(); ++c) {
            if (!in_pass(c)) continue;
            for (int m = 0; m < 2; ++m)
                values[static_cast<std::size_t>(m)] +=
                    elevation_at(w.Z.data() + c * static_cast<std::size_t>(NF), w.T[static_cast<std::size_t>(m)].data(), meta);
        }
        if (!kinematics) continue;
        std::array<std::array<float, 12>, 3> level{};   // level, (channel 2..7) x sample
        const int nlev = wheeler ? 3 : 1;
        for (int L = 0; L < nlev; ++L) {
            transfer_factors(wheeler ? lv[static_cast<std::size_t>(L)] : zl, d, mkin);
            std::array<float, 12>& out = level[static_cast<std::size_t>(L)];
            for (std::size_t c = 0; c < w.contributions.size(); ++c) {
                if (!in_pass(c)) continue;
                const Contribution& con = w.contributions[c];
                for (int m = 0; m < 2; ++m) {
                    const std::array<float, 4> q =
                        kinematics_at(w.Z.data() + c * static_cast<std::size_t>(NF), w.T[static_cast<std::size_t>(m)].data(), mkin, NF);
                    out[static_cast<std::size_t>(0 + m)] += con.cx * q[0];
                    out[static_cast<std::size_t>(2 + m)] += con.cy * q[0];
                    out[static_cast<std::size_t>(4 + m)] += q[1];
                    out[static_cast<std::size_t>(6 + m)] += con.cx * q[2];
                    out[static_cast<std::size_t>(8 + m)] += con.cy * q[2];
                    out[static_cast<std::size_t>(10 + m)] += q[3];
                }
            }
        }
        for (int c = 0; c < 6; ++c) {
            for (int m = 0; m < 2; ++m) {
                const auto idx = static_cast<std::size_t>(2 * c + m);
                float value = level[0][idx];
                if (wheeler) {
                    const std::array<float, 3> wt = level_weights(zs[static_cast<std::size_t>(m)], lv[0], lv[1], lv[2], lv[3]);
                    value = wt[0] * level[0][idx] + wt[1] * level[1][idx] + wt[2] * level[2][idx];
                }
                const bool horizontal = c == 0 || c == 1 || c == 3 || c == 4;
                if (horizontal && f > 0.0f) value *= f;
                values[static_cast<std::size_t>(2 * (c + 1) + m)] += value;
            }
        }
    }
}

}  // namespace tuvel
