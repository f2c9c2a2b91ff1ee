#pragma once
// Completing the settings of the constrained wave (CONSTRAINED_WAVE_SETTINGS) from the WAVC card,
// and the rounding conversion of a single-precision value to a double.
#include "platform/table.hpp"
#include "state/sea/constrained_wave_settings.hpp"

namespace tuvel {

// Derives CONSTRAINED_WAVE_SETTINGS from the WAVC card's values (WAVC_VALUES); called after the
// card is stored, and again gives the same settings.
void WAVC_CARD_SETUP();

// The double whose decimal form agrees with the single-precision value to Dec_precision
// significant digits (E16.d written and read back). Dec_precision 0 becomes 6, a negative one 7;

// above 10 the error lines are written and the conversion goes on with that precision.
void CONVERT_REAL_TO_DOUBLE(const float& value, int& Dec_precision, double& result);

}  // namespace tuvel
