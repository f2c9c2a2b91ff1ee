#include "impact/constrained_sf_preparation.hpp"

#include <cmath>

#include "frame/impact_cards.hpp"
#include "frame/irregular_sea_data.hpp"
#include "impact/constrained_wave_geometry.hpp"
#include "impact/impact_force_data.hpp"
#include "impact/impact_switches.hpp"
#include "impact/time_index.hpp"
#include "runtime/listing_messages.hpp"
#include "timesim/constrained_stream_function.hpp"

namespace tuvel {

void CONSTRAINED_PEAK_PERIOD(float& T_p, int& status) {
    status = 0;
    const IrregularSeaSpectrumRecord& sea = IRREGULAR_SEA_DATA.SPECTRUM(1);
    switch (sea.TYPE) {
    case 1:
    case 2:
        CREST_RATIO_CONVERT(sea.TZ, sea.GAMMA, sea.TYPE, T_p);
        break;
    case 4:
        T_p = std::sqrt(sea.TP1 * sea.TP1 + sea.TP2 * sea.TP2);
        break;
    case 5:
    case 6:
        T_p = sea.TP1;
        break;
    default:
        CONSTRAINED_SETUP_FAILURE("CONSTRAINED_WAVE_SETUP");
        status = -1;
        break;
    }
}

void IMPACT_TIME_SHIFT(const float& T_a) {
    if (IMPACT_SWITCHES.IMPACT_FLAG == 0 || IMPACT_CARDS.NIMPS < 1) return;
    if (IMPACT_FORCE_DATA.IMPact_seastates.empty()) return;  // the impact set-up made no row
    float shift = IMPACT_CARDS.SPAR;
    if (IMPACT_CARDS.IMPS_FLAG == 1 && IMPACT_CARDS.SPAR > 1e-5f) {
        float level = -IMPACT_CARDS.SPAR;
        float duration = 0.0f, rest = 0.0f, residual = 0.0f;
        int status = 0;
        CREST_DURATION_SF(T_a, level, duration, rest, residual, status);
        if (status < 0) WRITE_ERROR_LINES(1, {"Error when trying to find duration of crest."}, "PREPARE3CDATA");
        shift = 0.5f * duration;
    }
    IMPACT_FORCE_DATA.IMPact_seastates.front().IMPact_time_shift = shift;
}

}  // namespace tuvel
