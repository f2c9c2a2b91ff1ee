// CSV data rows of the kinematics printout.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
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

// A column's edit descriptor as the writer uses it: the format, the kind of value, the width, and
// the two common descriptors it writes directly ("1PEw.d" and "Iw"; their text is the one the
// format engine gives, which takes its digits from the same C conversion).
struct ColumnFormat {
    std::string fmt;
    bool integer = false;
    std::size_t width = 0;
    int kind = 0;        // 0 through the format engine, 1 "1PEw.d", 2 "Iw"
    int digits = 0;      // d of "1PEw.d"
    int status = 0;      // the status of the width sample
};

// "1PEw.d" gives its w and d, "Iw" its w; false for any other descriptor.
bool scaled_exponential(std::string_view t, int& w, int& d) {
    return std::sscanf(std::string(t).c_str(), "1PE%d.%d", &w, &d) == 2 && t == "1PE" + std::to_string(w) + "." + std::to_string(d);
}
bool plain_integer(std::string_view t, int& w) {
    return std::sscanf(std::string(t).c_str(), "I%d", &w) == 1 && t == "I" + std::to_string(w);
}

// The column format of a descriptor, worked out once per distinct descriptor.
const ColumnFormat& column_format(std::string_view descriptor) {
    static std::map<std::string, ColumnFormat, std::less<>> known;
    if (const auto it = known.find(descriptor); it != known.end()) return it->second;
    ColumnFormat c;
    c.fmt = "(" + std::string(descriptor) + ")";
    c.integer = integer_column(descriptor);
    c.width = column_width(c.fmt, c.integer, c.status);
    int w = 0, d = 0;
    if (c.status == 0 && scaled_exponential(descriptor, w, d) && w > 0 && d > 0 && d < 30) {
        c.kind = 1;
        c.digits = d;
    } else if (c.status == 0 && plain_integer(descriptor, w) && w > 0) {
        c.kind = 2;
    }
    return known.emplace(std::string(descriptor), std::move(c)).first->second;
}

// The text of a finite value under "1PEw.d" or of an integer under "Iw", right-aligned in the
// column's width; false when it does not fit (the format engine then writes the asterisks).
bool direct_text(const ColumnFormat& c, float v, int n, std::string& field) {
    char text[64];
    const int length = c.kind == 1 ? std::snprintf(text, sizeof text, "%.*E", c.digits, static_cast<double>(v))
                                   : std::snprintf(text, sizeof text, "%d", n);
    if (length <= 0 || static_cast<std::size_t>(length) > c.width) return false;
    if (c.kind == 1) {
        // Exponents of three digits drop the letter; a single precision value never has one.
        const char* e = std::strchr(text, 'E');
        if (e == nullptr || std::strlen(e) != 4) return false;
    }
    field.assign(c.width - static_cast<std::size_t>(length), ' ');
    field.append(text, static_cast<std::size_t>(length));
    return true;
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
    std::string field;
    for (int i = 0; i < ncol; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const ColumnFormat& c = column_format(descriptors[k].trimmed());
        if (c.status != 0) status = -1;
        const std::size_t width = c.width;
        if (present[k] == 0) {
            field = missing_text(width, missing_mode);
        } else if (c.integer) {
            // Truncated toward zero as an integer conversion does; kept within the integer range.
            const float v = values[k];
            const int n = std::isnan(v) ? 0
                          : v >= static_cast<float>(INT_MAX) ? INT_MAX
                          : v <= static_cast<float>(INT_MIN) ? INT_MIN
                                                              : static_cast<int>(v);
            if (!(c.kind == 2 && direct_text(c, 0.0f, n, field)) && fio::write_internal(field, width, c.fmt, {n}) != 0)
                status = -1;
        } else {
            const float v = values[k];
            if (!(c.kind == 1 && std::isfinite(v) && direct_text(c, v, 0, field)) &&
                fio::write_internal(field, width, c.fmt, {v}) != 0)
                status = -1;
        }
        line += field;
        if (i + 1 < ncol && sep != ' ') line += sep;
    }
    if (fio::write(unit, "(A)", line) != 0) status = -1;
}

}  // namespace tuvel
