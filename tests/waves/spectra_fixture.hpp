#pragma once
// Fixture of the random-sea tests: the waves fixture with the sea definition, the random-sea
// arrays and the FFT-path state at their program-start state, and helpers that lay a frequency
// grid and a spectrum record.
#include <cmath>
#include <string>
#include <vector>

#include "state/deck/doppler_request.hpp"
#include "state/run/load_switches.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/run/simulation_control.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/deck/seain_card.hpp"
#include "state/sea/seain_fft_state.hpp"
#include "waves/wave_spectra.hpp"
#include "waves_fixture.hpp"

namespace waves_test {

class SpectraTest : public WavesTest {
protected:
    void SetUp() override {
        WavesTest::SetUp();
        using namespace tuvel;
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        SEASTS = Table1<float, 24>{};
        IRREGULAR_SEA_ARRAYS = IrregularSeaArraysBlock{};
        SEAIN_FFT_STATE = SeainFftStateBlock{};
        SEAIN_CARD = SeainCardBlock{};
        LOAD_SWITCHES = LoadSwitchesBlock{};
        DOPPLER_REQUEST = 0;
    }
    // NF frequencies from 0 to top in SPECTRUM_FREQUENCIES.
    static void grid(int nf, float top) {
        auto& f = tuvel::IRREGULAR_SEA_ARRAYS.SPECTRUM_FREQUENCIES;
        f.assign(static_cast<std::size_t>(nf), 0.0f);
        for (int k = 0; k < nf; ++k) f[static_cast<std::size_t>(k)] = top * static_cast<float>(k) / static_cast<float>(nf - 1);
    }
    static tuvel::IrregularSeaSpectrumRecord& record(int i = 1) { return tuvel::IRREGULAR_SEA_DATA.SPECTRUM(i); }
    // SPECTR of record ispec on the grid in store; returns the density.
    static std::vector<float> spectr(int type, int ispec = 1, int* status = nullptr, float g = 9.81f) {
        const int nf = static_cast<int>(tuvel::IRREGULAR_SEA_ARRAYS.SPECTRUM_FREQUENCIES.size());
        std::vector<float> s(static_cast<std::size_t>(nf), -1.0f);
        int st = 0;
        tuvel::SPECTR(nf, st, type, g, ispec, s);
        if (status) *status = st;
        return s;
    }
    struct Moments {
        float m0, m2, hs, tz;
    };
    static Moments moments(const std::vector<float>& s) {
        const auto& f = tuvel::IRREGULAR_SEA_ARRAYS.SPECTRUM_FREQUENCIES;
        float m0, m1, m2, m4, hs, tz, eps;
        tuvel::SPECTRAL_MOMENTS(static_cast<int>(s.size()), f, f, s, m0, m1, m2, m4, hs, tz, eps);
        return {m0, m2, hs, tz};
    }
};

// The number after label in a listing line (0 when absent).
inline double field_after(const std::string& line, const std::string& label) {
    const auto p = line.find(label);
    return p == std::string::npos ? 0.0 : std::stod(line.substr(p + label.size()));
}

}  // namespace waves_test
