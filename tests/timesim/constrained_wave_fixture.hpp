/*
 * Puts the global blocks used by the constrained-wave code back to their initial values before
 * each test, so that nothing solved or set in one test reaches the next. The listing set-up of the
 * base class runs first. Tests then write their inputs into the same blocks and call the functions
 * that read them, so such inputs belong in the test body or after this set-up.
 */
#pragma once
// Shared set-up of the constrained-wave tests: the listing captured, the blocks the constrained
// wave reads at their program-start state, metres and g = 9.81.
#include <vector>

#include "../waves/listing_fixture.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "state/run/run_control.hpp"
#include "state/run/simulation_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/sea/constrained_wave_arrays.hpp"
#include "state/deck/constrained_wave_card.hpp"
#include "timesim/constrained_wave_embedding.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "timesim/irregular_kinematics_fft.hpp"
#include "timesim/newwave_from_spectrum.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "waves/stream_function_state.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

namespace timesim_test {

class ConstrainedWaveTest : public waves_test::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        using namespace tuvel;
        WAVC_VALUES = WavcValuesBlock{};
        CONSTRAINED_WAVE_SETTINGS = ConstrainedWaveSettingsBlock{};
        CONSTRAINED_WAVE_ARRAYS = ConstrainedWaveArraysBlock{};
        CONSTRAINED_WAVE_DIRECTION = ConstrainedWaveDirectionBlock{};
        CONSTRAINED_WAVE_INSTANT = ConstrainedWaveInstantBlock{};
        CONSTRAINED_SF_COEFFICIENTS = {};
        CONSTRAINED_SPECTRUM_TABLES = ConstrainedSpectrumTablesBlock{};
        FFT_KINEMATICS_SWITCHES = FftKinematicsSwitchesBlock{};
        WAVE_THEORY_COEFFICIENTS = WaveTheoryCoefficientsBlock{};
        STREAM_FUNCTION_STATE = StreamFunctionStateBlock{};
        RUN_CONTROL = RunControlBlock{};
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        UNIT_FACTORS = UnitFactorsBlock{};
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        IRREGULAR_SEA_ARRAYS = IrregularSeaArraysBlock{};
        SEASTS = {};
        // These two entries must follow the zeroing of the whole table, which would otherwise wipe
        // the -1 again.
        SEASTS(SEASTS_KIN_REDUCTION) = -1.0f;
        SEASTS(SEASTS_CW_REDUCTION) = -1.0f;
        // A starting depth only; tests that depend on the depth set their own value.
        WATER_DEPTH_STATE.DEPTH = 50.0f;
    }
    // Simulation times 0, dt, .. (M values).
    static void time_vector(int M, float dt) {
        // Each time is i times dt and not a running sum, so rounding does not build up: M = 4 and
        // dt = 0.5 give 0, 0.5, 1 and 1.5. M must not be negative, since it is converted to an
        // unsigned size.
        auto& t = tuvel::CONSTRAINED_WAVE_ARRAYS.SIMULATION_TIME;
        t.resize(static_cast<std::size_t>(M));
        for (int i = 0; i < M; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(i) * dt;
    }
};

}  // namespace timesim_test
