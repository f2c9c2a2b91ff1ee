#pragma once
// Random-sea components of the FFT time simulation: the frequency grids, wave numbers, phases and
// spectral densities per component, direction and spectrum, filled by ORDPHA_NEW and read by the
// time-domain kinematics, the member drivers and the kinematics printout. All arrays are single
// precision and indexed from 1 through the accessors; NF = N/2 + 1 components, NELDIR directions,
// NSPEC spectra. Frequencies in rad/s, wave numbers in rad per length unit, phases in radians,
// spectral densities in length unit squared times seconds (a component's amplitude is
// sqrt(2 S dw)); with a measured sea the densities hold the fitted component values.
#include <cstddef>
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

struct IrregularSeaArraysBlock {
    int NF = 0;        // components of the allocated arrays
    int NELDIR = 0;    // directions of the allocated arrays
    int NSPEC = 0;     // spectra of the allocated arrays

    std::vector<float> OMEGA_GRID;             // (NF) still-water grid 0, DELOM, ... (accumulated sums)
    std::vector<float> SPECTRUM_FREQUENCIES;   // (NF) frequencies the spectra are evaluated at
                                               //      (relative to the current under the Doppler effect)
    std::vector<float> FFT_FREQUENCIES;        // (NF) fixed-frame frequencies the FFT synthesises
    std::vector<float> SHIFTED_FREQUENCIES;    // (NF) omega + k U of each OMEGA_GRID frequency
    std::vector<float> WAVE_NUMBERS;           // (NF) still-water wave number of SPECTRUM_FREQUENCIES
    std::vector<float> WAVE_NUMBER_DEPTHS;     // (NF) wave number times water depth
    std::vector<float> COMPONENT_PHASES;       // (NF, NELDIR, NSPEC) phase of each component
    std::vector<float> COMPONENT_SPECTRA;      // (NF, NELDIR, NSPEC) spectral density x EPART (x Doppler factor)
    std::vector<float> FIRST_SPECTRUM_PHASES;     // (NF, NELDIR) COMPONENT_PHASES of spectrum 1
    std::vector<float> FIRST_SPECTRUM_DENSITIES;  // (NF, NELDIR) COMPONENT_SPECTRA of spectrum 1
    std::vector<float> MACCAMY_FUCHS_FACTORS;  // (NF, 3) large-cylinder inertia factors of the member
    std::vector<float> MACCAMY_FUCHS_COLUMN;   // (NF) the column of MACCAMY_FUCHS_FACTORS in use

    // Filled by the time-domain kinematics: per component the horizontal and vertical velocity
    // factors at the height of the point being evaluated.
    std::vector<float> HORIZONTAL_VELOCITY_FACTORS;
    std::vector<float> VERTICAL_VELOCITY_FACTORS;
    // FFT synthesis of the time-domain kinematics: half-complex input (N + 1), output series
    // (N + 1, sample N + 1 equal to sample 1) and the work area of the radix-2 transform (5N).
    std::vector<float> PACKED_SPECTRUM;
    std::vector<float> SYNTHESIS_SERIES;
    std::vector<float> RADIX2_WORK;

    int TSKI_INDEX = 0;            // component index of the TSKI period (NF without one)
    int COMPONENTS_IN_USE = 0;     // components in use (TSKI index when the TSKI option is on, else NF)
    float CUTOFF_MEAN_CURRENT = 0.0f;  // mean current U_C at the cut-off frequency (Doppler effect)
    int DOPPLER_IN_FORCE = 0;      // logical: the components carry the Doppler shift of a current

    std::size_t at(long k, long dir, long spec) const {
        if (k < 1 || k > NF) table_index_fault("IRREGULAR_SEA_ARRAYS component", k, NF);
        if (dir < 1 || dir > NELDIR) table_index_fault("IRREGULAR_SEA_ARRAYS direction", dir, NELDIR);
        if (spec < 1 || spec > NSPEC) table_index_fault("IRREGULAR_SEA_ARRAYS spectrum", spec, NSPEC);
        return static_cast<std::size_t>(k - 1) +
               static_cast<std::size_t>(NF) * (static_cast<std::size_t>(dir - 1) +
                                               static_cast<std::size_t>(NELDIR) * static_cast<std::size_t>(spec - 1));
    }
    float& phase(long k, long dir, long spec) { return COMPONENT_PHASES[at(k, dir, spec)]; }
    float& spectrum(long k, long dir, long spec) { return COMPONENT_SPECTRA[at(k, dir, spec)]; }
    float& first_phase(long k, long dir) { return FIRST_SPECTRUM_PHASES[at(k, dir, 1)]; }
    float& first_density(long k, long dir) { return FIRST_SPECTRUM_DENSITIES[at(k, dir, 1)]; }
    // Entry k (1-based) of one of the NF-long arrays.
    static float& of(std::vector<float>& a, long k) {
        if (k < 1 || k > static_cast<long>(a.size()))
            table_index_fault("IRREGULAR_SEA_ARRAYS entry", k, static_cast<long>(a.size()));
        return a[static_cast<std::size_t>(k - 1)];
    }
};

inline IrregularSeaArraysBlock IRREGULAR_SEA_ARRAYS;

}  // namespace tuvel
