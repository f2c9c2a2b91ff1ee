// Constrained-wave settings from the WAVC card, the defaults of the MWIA card, and the decimal
// rounding of a single-precision value into a double.
#include "timesim/constrained_wave_settings.hpp"

#include <string>

#include "runtime/card_values.hpp"
#include "runtime/unit_conversions.hpp"
#include "state/deck/constrained_wave_card.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "timesim/newwave_settings.hpp"

namespace tuvel {

void WAVC_CARD_SETUP() {
    const auto& v = WAVC_VALUES.VALUES;
    ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
    s.OPT = card_int_round(v(1));
    s.PEAK_TIME = v(2);
    s.HEIGHT = v(3);
    s.PERiod_constrained = v(4);
    s.PERiod_constrained_app_sf = v(4);
    s.POINT_X = v(5);
    s.POINT_Y = v(6);
    s.REFERENCE_POINT(1) = v(5);
    s.REFERENCE_POINT(2) = v(6);
    s.REFERENCE_POINT(3) = 0.0f;
    // A NaN passes: only a value that compares as not positive is replaced.
    s.BLEND1 = v(7) <= 0.0f ? 4.0f : v(7);
    s.BLEND2 = v(8) <= 0.0f ? 1.0f : v(8);
    s.SF_ORDER = card_int_round(v(9));
    if (s.SF_ORDER < 1) s.SF_ORDER = 8;
    s.NEWWAVE_PROFILE = card_int_round(v(10));
    if (s.NEWWAVE_PROFILE < 1) s.NEWWAVE_PROFILE = 1;
    // Constraints, NewWave and stream-function flags of OPT 1 .. 4; 5 and above as 3.
    struct Row { int constraints, newwave, stream; };
    static constexpr Row rows[] = {{0, 0, 0}, {2, 1, 0}, {3, 1, 1}, {3, 0, 1}, {3, 1, 0}};
    const Row& r = s.OPT <= 0 ? rows[0] : s.OPT >= 5 ? rows[3] : rows[s.OPT];
    s.NUMBER_OF_CONSTRAINTS = r.constraints;
    s.NEWWAVE_USED = r.newwave;
    s.STREAM_FUNCTION_USED = r.stream;
}

void NEWWAVE_CARD_DEFAULTS() {
    NewwaveSettingsBlock& s = NEWWAVE_SETTINGS;
    s.LENGTH_FACTOR = 1.0f;
    if (s.UNIT_FLAG != 0) s.LENGTH_FACTOR = static_cast<float>(card_int_trunc(METRES_TO_USER_LENGTH(1.0f)));
    if (s.ITERATION_LIMIT <= 0) s.ITERATION_LIMIT = 100;
    s.TOLERANCE1 = (s.TOLERANCE1 > 0.0f ? s.TOLERANCE1 : 2e-4f) * s.LENGTH_FACTOR;
    s.TOLERANCE2 = (s.TOLERANCE2 > 0.0f ? s.TOLERANCE2 : 5e-4f) * s.LENGTH_FACTOR;
    if (s.OPTION < 0 || s.OPTION > 2) s.OPTION = 0;
}

void CONVERT_REAL_TO_DOUBLE(const float& value, int& Dec_precision, double& result) {
    if (Dec_precision == 0) Dec_precision = 6;
    if (Dec_precision < 0) Dec_precision = 7;
    if (Dec_precision > 10) {
        WRITE_ERROR_LINES(4,
                          {"Value of parameter Dec_precision > 10",
                           "                 0 - use plain type conversion",
                           "                <0 - use precision = 7",
                           "              1-10 - use user-defined precision"},
                          "CONVERT_REAL_TO_DOUBLE");
    }
    // The decimal text of the value, read back in double precision. A text that does not fit the
    // field (asterisks) falls back to the plain conversion.
    std::string text;
    const std::string format = "(E16." + std::to_string(Dec_precision) + ")";
    double back = 0.0;
    if (fio::write_internal(text, 20, format, {value}) == 0 && fio::read_internal(text, "(E20.0)", {back}) == 0 &&
        text.find('*') == std::string::npos) {
        result = back;
    } else {
        result = static_cast<double>(value);
    }
}

}  // namespace tuvel
