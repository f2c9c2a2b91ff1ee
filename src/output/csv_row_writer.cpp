// CSV data rows of the kinematics printout.
#include <climits>
#include <cmath>
#include <string>

#include "output/kinematics_printout.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"

namespace tuvel {

namespace {

bool integer_column(std::string_view descriptor) { return descriptor.find_first_of("Ii") != std::string_view::npos; }

// Width of a column: the text a sample value takes under its descriptor, trailing blanks left out.
std::size_t column_width(const std::string& fmt, bool integer, int& status) {
    std::string sample;
    const int one = 1;
    const float one_real = 1.0f;
    const int ios = integer ? fio::write_internal(sample, 50, fmt, {one}) : fio::write_internal(sample, 50, fmt, {one_real});
    if (ios != 0) status = -1;
    const std::size_t end = sample.find_last_not_of(' ');
    return end == std::string::npos ? 0 : end + 1;
}

std::string missing_text(std::size_t width, int mode) {
    const std::string mark = mode == 2 ? "NA" : mode >= 3 ? "NaN" : "";
    if (mark.size() >= width) return mark.substr(0, width);
    return std::string(width - mark.size(), ' ') + mark;
}

}  // namespace

void CSV_ROW_WRITER(const int& ncol, std::span<const float> values, std::span<const FText<20>> descriptors,
                    std::span<const int> present, const int& missing_mode, const int& unit, TextIn separator,
                    int& status) {
    status = 0;
    const long room = static_cast<long>(std::min({values.size(), descriptors.size(), present.size()}));
    if (ncol < 0 || ncol > room) {
        runtime::write_limit_error("CSV ROW", static_cast<int>(room), ncol);
        status = -1;
        return;
    }
    const char sep = separator.size() > 0 ? separator[0] : ' ';
    std::string line;
    for (int i = 0; i < ncol; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const std::string fmt = "(" + std::string(descriptors[k].trimmed()) + ")";
        const bool integer = integer_column(descriptors[k].view());
        const std::size_t width = column_width(fmt, integer, status);
        std::string field;
        if (present[k] == 0) {
            field = missing_text(width, missing_mode);
        } else if (integer) {
            // Truncated toward zero as an integer conversion does; kept within the integer range.
            const float v = values[k];
            const int n = std::isnan(v) ? 0
                          : v >= static_cast<float>(INT_MAX) ? INT_MAX
                          : v <= static_cast<float>(INT_MIN) ? INT_MIN
                                                              : static_cast<int>(v);
            if (fio::write_internal(field, width, fmt, {n}) != 0) status = -1;
        } else {
            if (fio::write_internal(field, width, fmt, {values[k]}) != 0) status = -1;
        }
        line += field;
        if (i + 1 < ncol && sep != ' ') line += sep;
    }
    if (fio::write(unit, "(A)", line) != 0) status = -1;
}

}  // namespace tuvel
