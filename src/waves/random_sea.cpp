/*
 * Turns a sea description into wave components that share one 1-based frequency grid, with the
 * results kept in IRREGULAR_SEA_ARRAYS. ORDPHA_NEW drives the work in a fixed order: sizes and
 * limits, arrays, phases, the still-water grid, the optional Doppler step, wave numbers,
 * densities, then the listing. Wave numbers and densities come after the Doppler branch because
 * that branch settles which frequencies and factors they use. A measured sea brings its own phases
 * and amplitudes, so it skips both the random generator and SPECTR. Most failures return at once,
 * leaving later steps undone, whereas a TSKI period that is too short sets IERR and lets
 * generation go on.
 */
#include "waves/random_sea.hpp"

#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "state/deck/doppler_request.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/run_control.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/run/simulation_control.hpp"
#include "platform/fortran_io.hpp"
#include "waves/doppler_shift.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/deck/seain_card.hpp"
#include "state/sea/seain_fft_state.hpp"
#include "waves/table_limits.hpp"
#include "waves/wave_number.hpp"
#include "waves/wave_spectra.hpp"

namespace tuvel {

namespace {

constexpr float TWO_PI = 6.2831855f;
// The grid size is computed as 1 << n in a 4-byte signed int, and 2^30 is the largest power of two
// that fits.
constexpr int MAX_FFT_EXPONENT = 30;
constexpr int COMP_UNIT = 333;

int lu() { return LISTING_CONTROL.LU; }

// 4-byte two's-complement product, wrapping as the 4-byte arithmetic of stored decks does.
std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
    // The product is formed in unsigned arithmetic because overflow of a signed int is undefined
    // in C++, while unsigned values wrap modulo 2^32.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrap_abs(std::int32_t a) {
    // Negating through unsigned keeps the most negative integer defined: it has no positive
    // counterpart and comes back unchanged, still negative.
    return a < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)) : a;
}

void error_return(int ierr) {
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A/A,I5)", "   *** ERROR RETURN FROM ORDPHA_NEW", "     ERROR FLAG = ", ierr);
}

// The spectrum carries wave energy.
bool has_energy(const IrregularSeaSpectrumRecord& r) {
    switch (r.TYPE) {
        case 1: case 2: case 11: case 12: return r.HS > 0.0f;
        case 4: case 5: case 6: return r.HS1 > 0.0f || r.HS2 > 0.0f;
        default: return false;
    }
}

// Random phases of every spectrum (each from its own seed, the directions continuing one sequence).
void random_phases(int nf, int neldir, int nspec, std::vector<float>& work) {
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    for (int i = 1; i <= nspec; ++i) {
        const IrregularSeaSpectrumRecord& r = IRREGULAR_SEA_DATA.SPECTRUM(i);
        // The generator advances this copy, so the SEED in the record stays as the user gave it
        // and can be listed beside the final state.
        int state = r.SEED;
        int first = 1;
        // FIRST is 1 only for the first direction, since RANDOM_PHASES resets it. Later directions
        // therefore continue from the state reached, without a second pass through the seed rule.
        for (int dir = 1; dir <= neldir; ++dir) RANDOM_PHASES(first, state, nf, dir, work);
        // The spectrum line stays open in the layouts; the next block's leading slash ends it.
        const bool open_line = nspec > 1;
        if (open_line) {
            ADVANCE_LISTING_LINES(2);
            fio::write(lu(), "(/,4X,A,I2)", "SPECTRUM NO ", i);
        }
        if (has_energy(r)) {
            ADVANCE_LISTING_LINES(open_line ? 3 : 4);
            fio::write(lu(), open_line ? "(/,4X,A,I16)" : "(/,/,4X,A,I16)", "INPUT SEED GIVEN BY THE USER :", r.SEED);
            fio::write(lu(), "(4X,A,I16,/)", "OUTPUT SEED AFTER SIMULATION :", state);
        } else if (nspec > 1) {
            ADVANCE_LISTING_LINES(2);
            fio::write(lu(), "(/,4X,A)", "Significant wave height = 0. Random phases not calculated for this spectrum.");
        }
        for (int dir = 1; dir <= neldir; ++dir) {
            for (int k = 1; k <= nf; ++k)
                a.phase(k, dir, i) = work[static_cast<std::size_t>(k - 1 + (dir - 1) * nf)];
            // The first and last components of a real FFT have no sine part, so their phases are
            // set to 0. Their random numbers are still drawn, which keeps the sequence for the
            // other components in step.
            a.phase(1, dir, i) = 0.0f;
            a.phase(nf, dir, i) = 0.0f;
        }
    }
}

// Component index of the TSKI period; NF without one.
int tski_index(int nf, float delom) {
    const float ts = SEAIN_FFT_STATE.TSKI_PERIOD;
    // Written as a negation so that a NaN period, like zero or a negative one, also means no
    // limit.
    if (!(ts > 0.0f)) return nf;
    const float omega_s = TWO_PI / ts;
    const float ratio = omega_s / delom;
    // The value nf + 1 lies outside the grid and is the caller's signal that the period is too
    // short. The negated test sends an infinite or NaN ratio the same way.
    if (!(ratio < static_cast<float>(nf))) return nf + 1;
    const int j = static_cast<int>(ratio);
    if (std::abs(static_cast<float>(j) * delom - omega_s) < 0.001f * delom) return j;
    // Truncation can drop a ratio that rounding left just under a whole number. With a ratio of
    // 49.9995, j is 49, but 50 steps miss omega_s by only 0.0005 of a step, so 50 is returned; a
    // ratio of 49.6 stays at 49.
    if (std::abs(static_cast<float>(j + 1) * delom - omega_s) < 0.001f * delom) return j + 1;
    return j;
}

void write_comp_file(int nf, float delom, const std::vector<float>& s) {
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    using A = IrregularSeaArraysBlock;
    const bool measured = SEAIN_FFT_STATE.MEASURED_SEA != 0;
    if (!measured && a.NELDIR != 1) return;   // a short-crested sea is not listed
    fio::OpenOptions o;
    o.file = SEAIN_CARD.COMP_PREFIX.trimmed() + "COMP.lis";
    o.status = "REPLACE";
    o.form = "FORMATTED";
    // A file that cannot be opened only loses the listing; the components are unaffected and no
    // error is passed back.
    if (fio::open_unit(COMP_UNIT, o) != 0) return;
    const bool doppler = DOPPLER_REQUEST != 0;
    // For a measured sea the density array holds the fitted SEAIN values themselves, so they are
    // doubled for the listing instead of going through the square root used for spectra. No
    // heading is written in this case.
    if (measured) {
        for (int k = 1; k <= nf; ++k)
            fio::write(COMP_UNIT, "(I10,4(1X,1PE20.8))", k, 2.0f * a.first_density(k, 1), A::of(a.OMEGA_GRID, k),
                       a.first_phase(k, 1), A::of(a.WAVE_NUMBERS, k));
    } else if (doppler) {
        fio::write(COMP_UNIT, "(A10,6A21)", "ID", "AMPLITUDE", "OMEGA", "PHASE", "WAVE_NUM", "SPEC_DENS", "OMEGA-APP");
        // The step is taken from the FFT frequencies because the Doppler step may have moved them
        // off DELOM. An amplitude is sqrt(2 S dw): a density of 2 with a step of 0.01 gives 0.2.
        // If Doppler was requested without a current table, OMEGA and OMEGA-APP show the same
        // grid.
        const float dw = A::of(a.FFT_FREQUENCIES, 2) - A::of(a.FFT_FREQUENCIES, 1);
        for (int k = 1; k <= nf; ++k)
            fio::write(COMP_UNIT, "(I10,6(1X,1PE20.8))", k, std::sqrt(a.first_density(k, 1) * 2.0f * dw),
                       A::of(a.FFT_FREQUENCIES, k), a.first_phase(k, 1), A::of(a.WAVE_NUMBERS, k),
                       s[static_cast<std::size_t>(k - 1)], A::of(a.SPECTRUM_FREQUENCIES, k));
    } else {
        fio::write(COMP_UNIT, "(A10,5A21)", "ID", "AMPLITUDE", "OMEGA", "PHASE", "WAVE_NUM", "SPEC_DENS");
        for (int k = 1; k <= nf; ++k)
            fio::write(COMP_UNIT, "(I10,5(1X,1PE20.8))", k, std::sqrt(2.0f * delom * a.first_density(k, 1)),
                       A::of(a.FFT_FREQUENCIES, k), a.first_phase(k, 1), A::of(a.WAVE_NUMBERS, k),
                       s[static_cast<std::size_t>(k - 1)]);
    }
    fio::close_unit(COMP_UNIT);
}

}  // namespace

float RANDOM_UNIFORM(int& STATE) {
    constexpr std::int32_t M = 67099547;
    std::int32_t s = STATE < 2 ? 1 : STATE;
    // The factor 8192 is applied as 32 * 32 * 8, with a reduction after each part. From a state
    // below M no product exceeds 32 * (M - 1) = 2147185472, which still fits 4 bytes. Starting at
    // 1, the state goes 32, 1024, 8192, and the next call ends at 67108864 mod M = 9317.
    s = wrap_mul(s, 32) % M;   // the remainder takes the sign of the dividend
    s = wrap_mul(s, 32) % M;
    s = wrap_mul(s, 8) % M;
    STATE = s;
    return static_cast<float>(static_cast<double>(s) / 67099547.0);
}

void RANDOM_PHASES(int& FIRST, int& SEED, const int& COUNT, const int& IDIR, std::span<float> PHASES) {
    if (FIRST == 1) {
        SEED = wrap_abs(SEED);
        if (SEED == 0) SEED = 1;
        // With this option small seeds are spread out and the result is odd for positive seeds: 5
        // becomes 128 * 5 + 3 = 643, 200 becomes 201, and 201 stays.
        if (RUN_CONTROL.OPTI(16) == 1) {
            if (SEED < 128) SEED = wrap_add(wrap_mul(128, SEED), 3);
            else if (SEED % 2 == 0) SEED = wrap_add(SEED, 1);
        }
        FIRST = 0;
    }
    // The end position is computed in long so that a large direction and count cannot overflow
    // before the comparison with the span. On failure no phase is written.
    const long end = static_cast<long>(IDIR) * COUNT;
    if (IDIR < 1 || COUNT < 0 || end > static_cast<long>(PHASES.size())) {
        report_table_limit("RANDOM_PHASES", static_cast<int>(PHASES.size()), static_cast<int>(end));
        return;
    }
    const auto base = static_cast<std::size_t>((IDIR - 1) * COUNT);
    for (int k = 0; k < COUNT; ++k) PHASES[base + static_cast<std::size_t>(k)] = RANDOM_UNIFORM(SEED) * TWO_PI;
}

void ORDPHA_NEW(const int& n, const float& GRAV, const float& DEPTH, const float& TWO_DT, float& DT, int& NORAN,
                int& MPOINT, float& DELOM, float& FHIGH, float& OMCUT, int& IERR) {
    IERR = 0;
    if (n < 1 || n > MAX_FFT_EXPONENT) {
        MPOINT = NORAN = 0;
        report_table_limit("FFT exponent", MAX_FFT_EXPONENT, n);
        IERR = -1;
        return;
    }
    // 1. Sizes and grid step.
    const int N = 1 << n;
    const int nf = N / 2 + 1;
    MPOINT = N;
    NORAN = nf;
    FHIGH = 1.0f / TWO_DT;
    OMCUT = FHIGH * TWO_PI;
    // The N/2 steps run from 0 to OMCUT inclusive, hence nf = N/2 + 1 points. For n = 3 and TWO_DT
    // = 1: N = 8, nf = 5, OMCUT = 6.283 and DELOM = 1.571.
    DELOM = OMCUT / static_cast<float>(N / 2);

    const bool measured = SEAIN_FFT_STATE.MEASURED_SEA != 0;
    const int nspec = IRREGULAR_SEA_DATA.NSPEC;
    // The direction count of spectrum 1 is applied to every spectrum, as all of them share one
    // array layout.
    const int neldir = IRREGULAR_SEA_DATA.SPECTRUM(1).NELDIR;
    if (nspec < 1 || nspec > 2) {
        report_table_limit("IRREGULAR_SEA_DATA", 2, nspec);
        IERR = -1;
        return;
    }
    if (neldir < 1 || neldir > 5) {
        report_table_limit("EPART", 5, neldir);
        IERR = -1;
        return;
    }
    // Both fitted arrays are read up to nf further down, so their lengths are checked before
    // anything is allocated or copied.
    if (measured && (static_cast<long>(SEAIN_FFT_STATE.SEAIN_GRID_PHASES.size()) < nf ||
                     static_cast<long>(SEAIN_FFT_STATE.SEAIN_GRID_AMPLITUDES.size()) < nf)) {
        report_table_limit("SEAIN_GRID_AMPLITUDES",
                           static_cast<int>(std::min(SEAIN_FFT_STATE.SEAIN_GRID_PHASES.size(),
                                                     SEAIN_FFT_STATE.SEAIN_GRID_AMPLITUDES.size())),
                           nf);
        IERR = -1;
        return;
    }

    // 2. Allocation (a second call finds the kept arrays at the same sizes and reuses them).
    IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
    using A = IrregularSeaArraysBlock;
    const auto unf = static_cast<std::size_t>(nf);
    const std::size_t per_dir = unf * static_cast<std::size_t>(neldir);
    std::vector<float> work_phases, s, factors;
    try {
        if (ORDPHA_ALLOCATION_FAILS) {
            // Cleared before the throw, so one setting fails one call and the next call allocates
            // normally.
            ORDPHA_ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        work_phases.assign(per_dir, 0.0f);
        s.assign(unf, 0.0f);
        a.FIRST_SPECTRUM_PHASES.assign(per_dir, 0.0f);
        a.COMPONENT_PHASES.assign(per_dir * static_cast<std::size_t>(nspec), 0.0f);
        a.WAVE_NUMBERS.assign(unf, 0.0f);
        a.WAVE_NUMBER_DEPTHS.assign(unf, 0.0f);
        a.FIRST_SPECTRUM_DENSITIES.assign(per_dir, 0.0f);
        a.COMPONENT_SPECTRA.assign(per_dir * static_cast<std::size_t>(nspec), 0.0f);
        a.MACCAMY_FUCHS_FACTORS.assign(unf * 3, 0.0f);
        a.MACCAMY_FUCHS_COLUMN.assign(unf, 0.0f);
        // The zero fill matters here even when the array is reused: the grid is accumulated from
        // element 1, which is never set elsewhere in this function.
        a.OMEGA_GRID.assign(unf, 0.0f);
        a.SHIFTED_FREQUENCIES.assign(unf, 0.0f);
        a.SPECTRUM_FREQUENCIES.assign(unf, 0.0f);
        a.FFT_FREQUENCIES.assign(unf, 0.0f);
        // Factors of 1 leave the densities unchanged when the Doppler step is not run.
        factors.assign(unf, 1.0f);
    } catch (const std::bad_alloc&) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(5X,' Array allocation error, stat=',I8)", ALLOCATION_FAILURE_STAT);
        IERR = -2;
        error_return(IERR);
        return;
    }
    a.NF = nf;
    a.NELDIR = neldir;
    a.NSPEC = nspec;
    // Reset on each call, so that a run without Doppler does not inherit the flag of an earlier
    // one.
    a.DOPPLER_IN_FORCE = 0;
    a.CUTOFF_MEAN_CURRENT = 0.0f;

    // 3. Phases.
    if (measured) {
        for (int k = 1; k <= nf; ++k) a.phase(k, 1, 1) = SEAIN_FFT_STATE.SEAIN_GRID_PHASES[static_cast<std::size_t>(k - 1)];
    } else {
        random_phases(nf, neldir, nspec, work_phases);
    }

    // 4. Still-water grid, accumulated in single precision.
    for (int k = 2; k <= nf; ++k) A::of(a.OMEGA_GRID, k) = A::of(a.OMEGA_GRID, k - 1) + DELOM;

    // 5. Doppler effect.
    const int table = static_cast<int>(SEASTS(SEASTS_CURRENT_TABLE));
    if (table >= 1 && DOPPLER_REQUEST != 0) {
        int st = 0;
        DOPPLER_STEP(nf, GRAV, DEPTH, factors, DT, st);
        if (st < 0) {
            IERR = st;
            error_return(IERR);
            return;
        }
        a.DOPPLER_IN_FORCE = -1;
    } else {
        // Without a shift the three frequency sets coincide, so the later steps can read them
        // without asking whether Doppler is in force.
        a.SPECTRUM_FREQUENCIES = a.OMEGA_GRID;
        a.FFT_FREQUENCIES = a.OMEGA_GRID;
        a.SHIFTED_FREQUENCIES = a.OMEGA_GRID;
    }

    // 6. TSKI period.
    a.TSKI_INDEX = tski_index(nf, DELOM);
    if (a.TSKI_INDEX > nf) {
        IERR = -1;
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A,/,7X,A,F8.4,A)", "   *** ERROR RETURN FROM ORDPHA_NEW",
                   "PERIOD SPECIFIED ON TSKI CARD IS LOWER THAN MINIMUM ALLOWABLE PERIOD OF ",
                   TWO_PI / A::of(a.OMEGA_GRID, nf), " s");
    }
    a.COMPONENTS_IN_USE = SEAIN_FFT_STATE.TSKI_OPTION > 0 ? a.TSKI_INDEX : nf;

    // 7. Wave numbers.
    for (int k = 1; k <= nf; ++k) {
        int iterations = 0;
        // The wave number belongs to the frequency at which the spectrum is evaluated, which under
        // Doppler can differ from the FFT frequency of the same component.
        WK906(A::of(a.SPECTRUM_FREQUENCIES, k), A::of(a.WAVE_NUMBERS, k), GRAV, DEPTH, 0.0f, iterations);
        A::of(a.WAVE_NUMBER_DEPTHS, k) = A::of(a.WAVE_NUMBERS, k) * DEPTH;
    }

    // 8. Spectral densities.
    if (measured) {
        for (int k = 1; k <= nf; ++k)
            a.spectrum(k, 1, 1) = SEAIN_FFT_STATE.SEAIN_GRID_AMPLITUDES[static_cast<std::size_t>(k - 1)];
    } else {
        const int only = LOAD_SWITCHES.SLOT(SLOT_SWITCH);
        for (int i = 1; i <= nspec; ++i) {
            const IrregularSeaSpectrumRecord& r = IRREGULAR_SEA_DATA.SPECTRUM(i);
            int st = 0;
            SPECTR(nf, st, r.TYPE, GRAV, i, s);
            if (st < 0) {
                IERR = -4;
                error_return(IERR);
                return;
            }
            for (std::size_t k = 0; k < unf; ++k) s[k] *= factors[k];
            // A positive switch keeps a single component, with zero phase in direction 1. If it
            // lies beyond nf, every density becomes 0 and no phase is touched, which avoids an
            // index outside the grid.
            if (only > 0) {
                for (int k = 1; k <= nf; ++k)
                    if (k != only) s[static_cast<std::size_t>(k - 1)] = 0.0f;
                if (only <= nf)
                    for (int j = 1; j <= nspec; ++j) a.phase(only, 1, j) = 0.0f;
            }
            for (int dir = 1; dir <= neldir; ++dir) {
                // A single direction takes the full density whatever EPART holds. Otherwise each
                // direction takes its share: a density of 2 with a part of 0.25 stores 0.5.
                const float part = neldir == 1 ? 1.0f : r.EPART(dir);
                for (int k = 1; k <= nf; ++k) a.spectrum(k, dir, i) = s[static_cast<std::size_t>(k - 1)] * part;
            }
        }
    }

    // 9. Copies of spectrum 1 for the listing.
    for (int dir = 1; dir <= neldir; ++dir)
        for (int k = 1; k <= nf; ++k) {
            // Copied after the single-component switch has acted, so the listing shows the phases
            // and densities actually in use.
            a.first_phase(k, dir) = a.phase(k, dir, 1);
            a.first_density(k, dir) = a.spectrum(k, dir, 1);
        }

    // 10. Component listing.
    if (SEAIN_CARD.FCOM_COUNT > 0) write_comp_file(nf, DELOM, s);
}

}  // namespace tuvel
