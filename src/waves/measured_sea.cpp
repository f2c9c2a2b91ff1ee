// Measured sea of a time simulation. The file is read with list-directed input on unit 909; the
// Fourier lines of an elevation record come from the periodic trapezoid rule, which is exact for
// the harmonics of the record's own period.
#include "waves/measured_sea.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "waves/fft_synthesis.hpp"
#include "state/deck/seain_card.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace tuvel {

namespace {

// Turns the file named on the SEAIN card into wave components on a uniform FFT frequency grid.
// SEAIN_SETUP copies the card values to SEAIN_FFT_STATE, the shared store, and the format code
// then picks a reader. A component file gives amplitudes, frequencies and phases directly, while
// an elevation record first passes through FOURIER_LINES. Both paths end in complete_components,
// which takes HS and TZ, cuts energy tails, halves the amplitudes and fills the grid. The
// transform plan comes last because it needs the fitted NFFT.
constexpr int SEAIN_UNIT = 909;
constexpr float TWO_PI = 6.2831855f;
constexpr float LN2 = 0.6931472f;
// Largest exponent for which 1 << n still fits a 32-bit int.
constexpr int MAX_GRID_EXPONENT = 30;
// Parts below this are taken as rounding noise, which would otherwise give a line of no amplitude
// an arbitrary angle.
constexpr double PHASE_THRESHOLD = 1e-9;

int lu() { return LISTING_CONTROL.LU; }

// Sizes and zero-fills v, so elements that are not written later stay 0; the FIT grid relies on
// this between components. Lack of memory comes back as false for the caller to report.
template <class V>
bool allocate(V& v, std::size_t n) {
    try {
        v.assign(n, 0.0f);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Clears small parts before atan2. With threshold 1e-9, a = 3e-12 and b = -2e-12 give 0 instead of
// -0.59, and a = -1 with b = -1e-12 gives +pi instead of -pi. A part equal to the threshold is
// kept.
float phase_of(double a, double b, double threshold) {
    if (std::abs(a) < threshold) a = 0.0;
    if (std::abs(b) < threshold) b = 0.0;
    return static_cast<float>(std::atan2(b, a));
}

int open_file(std::string_view name) {
    fio::OpenOptions o;
    o.file = std::string(name);
    o.status = "OLD";
    o.action = "READ";
    return fio::open_unit(SEAIN_UNIT, o);
}

// Records of the file, counted by reads of two numbers up to its end.
int count_records(std::string_view name) {
    if (open_file(name) != 0) return 0;
    int count = 0;
    for (;;) {
        float x = 0.0f, y = 0.0f;
        // Only the end of the file stops the count. A record that fails to read as two numbers
        // still counts, so text headings are in the total from which data_lines takes the leading
        // lines.
        const int ios = fio::read_list(SEAIN_UNIT, {x, y});
        if (ios == fio::IOS_EOF) break;
        ++count;
    }
    fio::close_unit(SEAIN_UNIT);
    return count;
}

// A read with an empty list moves on by one record. FIRST_LINE counts from 1, so 3 skips two
// records; the unit must just have been opened.
void skip_leading_lines() {
    for (int i = 1; i < SEAIN_FFT_STATE.FIRST_LINE; ++i) fio::read_list(SEAIN_UNIT, {});
}

// Data lines of the file: the number on the card, or the counted records, less the leading lines.
int data_lines(std::string_view name, bool count_also_at_first_line) {
    const SeainFftStateBlock& s = SEAIN_FFT_STATE;
    int lines = s.NUMBER_OF_LINES;
    // The number is that of the last line, not of the data lines: 100 with FIRST_LINE 3 gives 98.
    // With the flag set, a number equal to FIRST_LINE also leads to a count, because the single
    // line it denotes has no time step. The unit must be closed here, as count_records opens it.
    if (lines == 0 || (count_also_at_first_line && lines == s.FIRST_LINE)) lines = count_records(name);
    return lines - s.FIRST_LINE + 1;
}

void no_data_lines(const char* routine) {
    WRITE_ERROR_IN("No data lines in the file specified on SEAIN command.", routine);
}

// Steps shared by both readers once the M lines are known: parameters, tails, halving, the fit and
// the grid values.
void complete_components(std::vector<float>& A, const std::vector<float>& omega, const std::vector<float>& phi,
                         float dtreq, int& status) {
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    const int M = static_cast<int>(A.size());
    int low = -1, high = -1;
    // HS and TZ are taken from the full amplitudes, before the tails are cut and the values
    // halved.
    MEASURED_SEA_PARAMETERS(M, A, omega, s.ENERGY_CUT, s.HS, s.TZ, low, high);
    // low is the 1-based number of the last component to drop, so it equals the count to clear; -1
    // and 0 clear nothing.
    if (low > 0) std::fill(A.begin(), A.begin() + std::min(low, M), 0.0f);
    // high is the 1-based number of the first component to drop, hence the shift by one.
    if (high > 0 && high <= M) std::fill(A.begin() + (high - 1), A.end(), 0.0f);
    for (float& a : A) a *= 0.5f;
    int fit = 0;
    FIT_SEAIN_DATA_TO_FFT(M, A, omega, phi, s.TREQ, dtreq, fit);
    // status is written only when the fit fails, so the status of an earlier failed read is not
    // replaced by 0. The lines below need the grid that a successful fit leaves.
    if (fit != 0) {
        status = fit;
        return;
    }
    // The fit gives the grid at least two elements, so both exist. A DW of 0.01 rad/s gives a
    // period of 628.3 s, and NFFT = 4096 then gives DT = 0.153 s.
    s.DW = s.SEAIN_GRID_FREQUENCIES[1] - s.SEAIN_GRID_FREQUENCIES[0];
    s.DF = s.DW / TWO_PI;
    s.PERIOD = 1.0f / s.DF;
    s.DT = s.PERIOD / static_cast<float>(s.NFFT);
    s.DT_INVERSE = 1.0f / s.DT;
}

}  // namespace

void SEAIN_SETUP(int& status) {
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    const auto& v = SEAIN_CARD.VALUES;
    s.FORMAT_CODE = static_cast<int>(v(1));
    s.FIRST_LINE = static_cast<int>(v(2));
    // Lines count from 1; a 0 left here would make data_lines return one line too many.
    if (s.FIRST_LINE == 0) s.FIRST_LINE = 1;
    s.NUMBER_OF_LINES = static_cast<int>(v(3));
    s.TREQ = v(4);
    s.DTREQ = v(5);
    s.ENERGY_CUT = v(6);
    SEAIN_SETUP_READ(status);
}

void SEAIN_SETUP_READ(int& status) {
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    status = 0;
    const std::string name = SEAIN_CARD.FILE_NAME.trimmed();
    // Codes from 11 up denote component files and lower ones an elevation record.
    if (s.FORMAT_CODE >= 11) {
        READ_COMP_FILE(name, s.FORMAT_CODE, status);
    } else {
        READ_SEAIN_TIME_SERIES(name, status);
    }
    // NFFT is known only after a successful fit, so a failed read or fit makes no plan.
    if (status == 0 && s.OWN_TRANSFORM == 0) FFT_PLAN_SETUP(s.NFFT, status);
}

void READ_COMP_FILE(std::string_view file_name, const int& format_code, int& status) {
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    // This first opening is just a test: count_records returns 0 for a file it cannot open, which
    // would be reported as a file without data lines.
    if (open_file(file_name) != 0) {
        status = -1;
        WRITE_ERROR_LINES(2, {"Cannot open file specified on SEAIN command.", "File name specified: " + std::string(file_name)},
                          "READ_COMP_FILE");
        return;
    }
    fio::close_unit(SEAIN_UNIT);
    const int M = data_lines(file_name, false);
    if (M <= 0) {
        s.M = 0;
        status = -1;
        no_data_lines("READ_COMP_FILE");
        return;
    }
    s.M = M;
    const auto m = static_cast<std::size_t>(M);
    for (auto* array : {&s.AMP_samp_input, &s.PHAs_samp_input, &s.OMS_samp_input}) {
        if (!allocate(*array, m)) {
            ALLOC_ERROR(array == &s.AMP_samp_input ? "AMP_samp_input"
                        : array == &s.PHAs_samp_input ? "PHAs_samp_input" : "OMS_samp_input",
                        "READ_COMP_FILE");
            status = -1;
            return;
        }
    }

    open_file(file_name);
    skip_leading_lines();
    int ios = 0;
    // The leading integer of each line is read to get past it and is then dropped. The loop ends
    // at the first failure, and lines not reached keep the zeros from allocate.
    for (std::size_t i = 0; i < m; ++i) {
        int number = 0;
        ios = fio::read_list(SEAIN_UNIT, {number, s.AMP_samp_input[i], s.OMS_samp_input[i], s.PHAs_samp_input[i]});
        if (ios != 0) break;
    }
    fio::close_unit(SEAIN_UNIT);
    if (ios != 0) {
        WRITE_ERROR_IN("Something went wrong during read input file specified on SEAIN card.", "READ_COMP_FILE");
        status = ios;
    }

    // Converts in place to rad/s, the unit the later steps expect: a period of 10 s under code 12
    // and 0.1 Hz under code 13 both become 0.628. The fit needs rising frequencies, so a file of
    // periods has to list them falling.
    for (float& w : s.OMS_samp_input) {
        if (format_code == 12) {
            w = TWO_PI / w;
        } else if (format_code == 13) {
            w = TWO_PI * w;
        }
    }
    complete_components(s.AMP_samp_input, s.OMS_samp_input, s.PHAs_samp_input, s.DTREQ, status);
}

void READ_SEAIN_TIME_SERIES(std::string_view file_name, int& status) {
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    if (open_file(file_name) != 0) {
        status = -1;
        ADVANCE_LISTING_LINES(6);
        fio::write(lu(), "(/A/A/A,A//)", std::string(51, ' ') + "_____",
                   "    *** ERROR: CANNOT OPEN INPUT FILE SPECIFIED ON SEAIN COMMAND", "        FILE NAME SPECIFIED: ",
                   std::string(file_name));
        return;
    }
    fio::close_unit(SEAIN_UNIT);
    const int L = data_lines(file_name, true);
    if (L <= 0) {
        s.M = 0;
        status = -1;
        no_data_lines("READ_SEAIN_TIME_SERIES");
        return;
    }
    // Lines from 0 up to the Nyquist frequency: 8 samples give 5 lines, 7 samples give 4.
    const int M = L / 2 + 1;
    s.M = M;
    // A successful fit replaces this by the exponent of the grid.
    s.NEXP = FFT_EXPONENT_OF_COUNT(L);
    const auto l = static_cast<std::size_t>(L);
    const auto m = static_cast<std::size_t>(M);
    if (!allocate(s.RECORD_TIMES, l) || !allocate(s.RECORD_ELEVATIONS, l) || !allocate(s.RECORD_AMPLITUDES, m) ||
        !allocate(s.RECORD_FREQUENCIES, m) || !allocate(s.RECORD_PHASES, m)) {
        ALLOC_ERROR("elevation record", "READ_SEAIN_TIME_SERIES");
        status = -1;
        return;
    }

    open_file(file_name);
    skip_leading_lines();
    int ios = 0;
    for (std::size_t i = 0; i < l; ++i) {
        ios = fio::read_list(SEAIN_UNIT, {s.RECORD_TIMES[i], s.RECORD_ELEVATIONS[i]});
        if (ios != 0) break;
    }
    fio::close_unit(SEAIN_UNIT);
    if (ios != 0) {
        ADVANCE_LISTING_LINES(5);
        fio::write(lu(), "(//A//)", "    *** ERROR: Something went wrong during read input file specified on SEAIN card.");
        status = ios;
    }

    // The step comes from the first two samples alone and is applied to the whole record. A single
    // sample leaves 0 and is refused below.
    const float dt = L > 1 ? s.RECORD_TIMES[1] - s.RECORD_TIMES[0] : 0.0f;
    // Written as a negation so that a NaN step is refused too.
    if (!(dt > 0.0f)) {
        WRITE_ERROR_IN("Sample times in the file specified on SEAIN command do not increase.", "READ_SEAIN_TIME_SERIES");
        status = -1;
        return;
    }
    // Times are rebuilt from 0, which drops the file's own start time and the rounding of its
    // printed values.
    for (std::size_t i = 0; i < l; ++i) s.RECORD_TIMES[i] = static_cast<float>(i) * dt;
    FOURIER_LINES(L, dt, s.RECORD_ELEVATIONS, s.RECORD_AMPLITUDES, s.RECORD_FREQUENCIES, s.RECORD_PHASES);
    // Without a requested step, the record's own step sets the Nyquist frequency the grid must
    // reach.
    const float dtreq = s.DTREQ > 0.0f ? s.DTREQ : dt;
    // complete_components changes its amplitudes in place, so RECORD_AMPLITUDES ends up halved and
    // without the cut tails.
    std::vector<float> A = s.RECORD_AMPLITUDES;
    complete_components(A, s.RECORD_FREQUENCIES, s.RECORD_PHASES, dtreq, status);
    s.RECORD_AMPLITUDES = std::move(A);
}

void MEASURED_SEA_PARAMETERS(const int& M, std::span<const float> A, std::span<const float> omega, const float& c,
                             float& HS, float& TZ, int& low_limit, int& high_limit) {
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    const int count = std::clamp(M, 0, static_cast<int>(std::min(A.size(), omega.size())));
    // E holds the running sum of squared amplitudes, twice the energy up to each component; the
    // tail search below compares it with a limit on the same scale.
    std::vector<double> E(static_cast<std::size_t>(count));
    double sum = 0.0, m2 = 0.0;
    for (int i = 0; i < count; ++i) {
        const double a2 = double(A[i]) * A[i];
        sum += a2;
        E[static_cast<std::size_t>(i)] = sum;
        m2 += a2 * double(omega[i]) * omega[i];
    }
    const double m0 = sum / 2.0;
    m2 /= 2.0;
    HS = static_cast<float>(4.0 * std::sqrt(m0));
    // With no components, or all of them at frequency 0, m2 is 0 and TZ is set to 0 instead of
    // dividing by it.
    TZ = m2 > 0.0 ? static_cast<float>(2.0 * 3.14159265358979323846 * std::sqrt(m0 / m2)) : 0.0f;

    bool low = false, high = false;
    double f = 0.0;
    // The code c picks the tails and the fraction f for each. Below 1 both tails are cut with half
    // of c, so 0.1 gives 0.05 each; 1.05 cuts the low tail and 2.05 the high tail by 0.05; 3 or
    // more cuts both with the fraction of the last positive code.
    if (c <= 0.0f) {
    } else if (c < 1.0f) {
        low = high = true;
        f = c / 2.0;
    } else if (c < 2.0f) {
        low = true;
        f = c - 1.0;
    } else if (c < 3.0f) {
        high = true;
        f = c - 2.0;
    } else {
        low = high = true;
        f = s.PREVIOUS_FRACTION;
    }
    // Kept for a later code of 3 or more; a code of 0 or less leaves it as it was.
    if (c > 0.0f) s.PREVIOUS_FRACTION = static_cast<float>(f);
    // A fraction of 0 removes no energy: no tail is cut (the energy test alone would take the
    // last component of the high tail).
    if (!(f > 0.0)) low = high = false;
    // f is a loss of wave height, and height goes with the square root of energy. Keeping 0.95 of
    // the height keeps 0.9025 of the energy, so f = 0.05 puts the limit at 0.0975 of the sum.
    const double limit = (1.0 - (1.0 - f) * (1.0 - f)) * sum;
    low_limit = -1;
    high_limit = -1;
    if (low) {
        // Four unit amplitudes give E = 1, 2, 3, 4, and f = 0.2 a limit of 1.44. E first exceeds
        // it at i = 2, so low_limit is 1 and component 1 goes.
        for (int i = 1; i <= count; ++i) {
            if (E[static_cast<std::size_t>(i - 1)] > limit) {
                low_limit = i - 1;
                break;
            }
        }
    }
    if (high) {
        // With the same numbers, j = 2 is the first from the top with more than 1.44 above it, so
        // high_limit is 3. If no j qualifies, the value stays -1.
        for (int j = count; j >= 1; --j) {
            if (sum - E[static_cast<std::size_t>(j - 1)] > limit) {
                high_limit = j + 1;
                break;
            }
        }
    }
}

void FIT_SEAIN_DATA_TO_FFT(const int& M, std::span<const float> A, std::span<const float> omega,
                           std::span<const float> phi, const float& Treq, const float& dtreq, int& status) {
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    status = 0;
    if (M < 1 || A.size() < static_cast<std::size_t>(M) || omega.size() < static_cast<std::size_t>(M) ||
        phi.size() < static_cast<std::size_t>(M)) {
        runtime::write_limit_error("SEAIN components", static_cast<int>(std::min({A.size(), omega.size(), phi.size()})), M);
        status = -1;
        return;
    }
    // The spacing is taken from the first two components and assumed for the rest. A single
    // component uses its own frequency as the spacing.
    const float dwin = M > 1 ? omega[1] - omega[0] : omega[0];
    if (!(dwin > 0.0f) || !std::isfinite(dwin)) {
        WRITE_ERROR_IN("Frequencies in the file specified on SEAIN command do not increase.", "FIT_SEAIN_DATA_TO_FFT");
        status = -1;
        return;
    }
    const float dfin = dwin / TWO_PI;
    // h splits the input spacing into whole parts until the grid period covers Treq. A spacing of
    // 0.01 Hz has a period of 100 s; Treq = 250 s gives h = 3 and a period of 300 s.
    const double h = 1.0f / dfin < Treq ? std::ceil(double(Treq * dfin)) : 1.0;
    const float dw = dwin / static_cast<float>(h);
    const float df = dfin / static_cast<float>(h);
    const double f1 = omega[0] / TWO_PI;
    // Grid steps from 0 to the first component, rounded in input spacings so that it falls on a
    // grid element: 0.05 Hz at a spacing of 0.01 Hz with h = 3 gives 15.
    const double o = h * std::round(f1 / dfin);
    const double l = (h - 1.0) * (M - 1);
    double u = 0.0;
    const float fM = omega[static_cast<std::size_t>(M - 1)] / TWO_PI;
    if (dtreq > 0.0f) {
        const float fN = 1.0f / (2.0f * dtreq);
        // Extra elements above the last component, needed when the Nyquist frequency of dtreq lies
        // higher.
        if (fN > fM) u = std::ceil(double((fN - fM) / df));
    }
    // Twice the index of the highest element needed, counted from 0. With o = 15, h = 3, M = 10
    // and u = 0 it is 84, so N becomes 128 and its half, 64, holds the last component at 42.
    const double span = 2.0 * o + 2.0 * l + 2.0 * M + 2.0 * u - 2.0;
    const int n = span >= 1.0 && span < 4.0e9 ? static_cast<int>(std::ceil(std::log(static_cast<float>(span)) / LN2)) : 0;
    const double last = o + 1.0 + (M - 1) * h;  // grid element of the last component
    // These tests must precede the shift and the indexing below: a negative o would index before
    // the arrays, and a larger n would overflow N.
    if (o < 0.0 || n > MAX_GRID_EXPONENT || span >= 4.0e9 || last > double((1L << std::max(n, 0)) / 2 + 1)) {
        runtime::write_limit_error("SEAIN_GRID_AMPLITUDES", (1 << MAX_GRID_EXPONENT) / 2 + 1,
                                   last < INT_MAX && last > INT_MIN ? static_cast<int>(last) : INT_MAX);
        status = -1;
        return;
    }
    const int N = 1 << n;
    s.NEXP = n;
    s.NFFT = N;
    // At least two elements, because complete_components takes DW from the first two frequencies.
    const auto size = static_cast<std::size_t>(std::max(N, 2));
    if (!allocate(s.SEAIN_GRID_AMPLITUDES, size) || !allocate(s.SEAIN_GRID_PHASES, size) ||
        !allocate(s.SEAIN_GRID_FREQUENCIES, size)) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(/A/)", "  *** ERROR: Allocation of array inside FIT_SEAIN_DATA_TO_FFT() failed.");
        status = -1;
        return;
    }
    // Frequencies are filled up to N / 2; the upper half stays 0.
    for (int i = 0; i <= N / 2; ++i) s.SEAIN_GRID_FREQUENCIES[static_cast<std::size_t>(i)] = static_cast<float>(i) * dw;
    if (N == 1) s.SEAIN_GRID_FREQUENCIES[1] = dw;
    for (int j = 1; j <= M; ++j) {
        // The place follows from the number j and not from omega, which is why equal spacing is
        // required. With o = 15 and h = 3, component 2 goes to element 18.
        const auto e = static_cast<std::size_t>(o + (j - 1) * h);  // element o + 1 + (j - 1) h, from 0
        s.SEAIN_GRID_AMPLITUDES[e] = A[static_cast<std::size_t>(j - 1)];
        s.SEAIN_GRID_PHASES[e] = phi[static_cast<std::size_t>(j - 1)];
    }
}

// HS, TZ, the grid scalars and PREVIOUS_FRACTION are left alone, so a later tail code of 3 or more
// still finds its fraction.
void SEAIN_DEALLOCATE() {
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    for (auto* v : {&s.AMP_samp_input, &s.OMS_samp_input, &s.PHAs_samp_input, &s.RECORD_TIMES, &s.RECORD_ELEVATIONS,
                    &s.RECORD_AMPLITUDES, &s.RECORD_FREQUENCIES, &s.RECORD_PHASES, &s.SEAIN_GRID_AMPLITUDES,
                    &s.SEAIN_GRID_PHASES, &s.SEAIN_GRID_FREQUENCIES, &s.S_Ifftw}) {
        *v = {};
    }
    s.SOUt_fftw = {};
    // The plan handle stays, but it no longer has arrays to work on.
    s.PLAN_N = 0;
}

void FOURIER_LINES(const int& L, const float& dt, std::span<const float> eta, std::span<float> A,
                   std::span<float> omega, std::span<float> phi) {
    const int M = L / 2 + 1;
    // On spans that are too short the outputs are left untouched, and the listing line is the sole
    // sign of it.
    if (L < 1 || eta.size() < static_cast<std::size_t>(L) || A.size() < static_cast<std::size_t>(M) ||
        omega.size() < static_cast<std::size_t>(M) || phi.size() < static_cast<std::size_t>(M)) {
        runtime::write_limit_error("FOURIER LINES", static_cast<int>(std::min({A.size(), omega.size(), phi.size()})), M);
        return;
    }
    // The period is L dt, not (L - 1) dt: the sample after the last one would repeat the first.
    const double Tr = double(L) * dt;
    const double dw = 2.0 * 3.14159265358979323846 / Tr;
    for (int k = 0; k < M; ++k) {
        // The periodic trapezoid rule of one period is dt times the plain sum of the samples.
        double a = 0.0, b = 0.0;
        for (int i = 0; i < L; ++i) {
            const double wt = 2.0 * 3.14159265358979323846 * double(k) * i / L;
            a += eta[static_cast<std::size_t>(i)] * std::cos(wt);
            b += eta[static_cast<std::size_t>(i)] * std::sin(wt);
        }
        a *= 2.0 / Tr * dt;
        b = k == 0 ? 0.0 : b * 2.0 / Tr * dt;
        A[static_cast<std::size_t>(k)] = static_cast<float>(std::sqrt(a * a + b * b));
        omega[static_cast<std::size_t>(k)] = static_cast<float>(k * dw);
        // a cos(wt) + b sin(wt) equals A cos(phi - wt), the form DIRECT_SUMMATION_SERIES sums.
        phi[static_cast<std::size_t>(k)] = phase_of(a, b, PHASE_THRESHOLD);
    }
}

void AMPLITUDE_AND_PHASE(std::span<const std::complex<double>> X, const int& N, std::span<float> A,
                         std::span<float> phi) {
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(N, 0)), X.size(), A.size(), phi.size()});
    for (std::size_t k = 0; k < n; ++k) {
        // The scale uses the full N even when a shorter span limits the number of lines handled.
        A[k] = static_cast<float>(std::abs(X[k]) / std::sqrt(double(N)));
        phi[k] = phase_of(X[k].real(), X[k].imag(), PHASE_THRESHOLD);
    }
}

void COMPLEX_PHASE(const int& N, std::span<const std::complex<double>> X, const double& threshold,
                   std::span<float> phi) {
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(N, 0)), X.size(), phi.size()});
    for (std::size_t k = 0; k < n; ++k) phi[k] = phase_of(X[k].real(), X[k].imag(), threshold);
}

void ZERO_SMALL_PARTS(std::span<std::complex<double>> X, const int& N, const double& threshold) {
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(N, 0)), X.size());
    for (std::size_t k = 0; k < n; ++k) {
        double re = X[k].real(), im = X[k].imag();
        // The test includes equality, unlike the one in phase_of. A threshold of 0 thus still
        // turns -0.0 into 0.0, which can change the sign of a later atan2.
        if (std::abs(re) <= threshold) re = 0.0;
        if (std::abs(im) <= threshold) im = 0.0;
        X[k] = {re, im};
    }
}

void PERIODIC_TRAPEZOID(const float& dx, const int& n, std::span<const float> v, float& result) {
    const int count = std::clamp(n, 0, static_cast<int>(v.size()));
    if (count == 0) {
        result = 0.0f;
        return;
    }
    float sum = 0.0f;
    for (int i = 0; i + 1 < count; ++i) sum += (v[static_cast<std::size_t>(i)] + v[static_cast<std::size_t>(i + 1)]) / 2.0f;
    // The interval from the last sample back to the first closes the period. Values 1, 2, 3 give
    // 1.5 + 2.5 + 2 = 6, their plain sum.
    sum += (v[0] + v[static_cast<std::size_t>(count - 1)]) / 2.0f;
    result = dx * sum;
}

void DIRECT_SUMMATION_SERIES(const int& K, std::span<const float> A, std::span<const float> omega,
                             std::span<const float> phi, const int& N, const float& dt, std::span<float> eta) {
    const std::size_t k_count = std::min({static_cast<std::size_t>(std::max(K, 0)), A.size(), omega.size(), phi.size()});
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(N, 0)), eta.size());
    for (std::size_t j = 0; j < n; ++j) {
        // Time is formed from j at each step, so rounding does not build up along the series.
        const double t = double(j) * dt;
        double sum = 0.0;
        for (std::size_t k = 0; k < k_count; ++k) sum += A[k] * std::cos(phi[k] - omega[k] * t);
        eta[j] = static_cast<float>(sum);
    }
}

}  // namespace tuvel
