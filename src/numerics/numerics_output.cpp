#include "numerics/numerics_output.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shell/entry.hpp"

// Unit 6 is the process's standard output.
void numerics_write_record(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

[[noreturn]] void numerics_exit_run(int code) { EXIT_RUN(code); }

std::string numerics_format_i(int value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

// Ew.d: an optional sign, "0.", d digits of the mantissa in [0.1, 1), then E+dd (E+ddd without
// the E beyond two digits of exponent), right-adjusted in w columns.
std::string numerics_format_e(double value, int width, int digits) {
    const auto w = static_cast<std::size_t>(width);
    if (std::isnan(value)) return std::string(w - 3, ' ') + "NaN";
    if (std::isinf(value)) {
        const std::string t = value < 0 ? "-Infinity" : "Infinity";
        return std::string(w - t.size(), ' ') + t;
    }
    std::string mantissa;
    int exponent = 0;
    if (value != 0.0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));  // d.ddd...e+xx
        std::string s(buf);
        const std::size_t e = s.find('e');
        mantissa = s.substr(0, 1) + s.substr(2, e - 2);
        exponent = std::atoi(s.c_str() + e + 1) + 1;
    } else {
        mantissa = std::string(static_cast<std::size_t>(digits), '0');
    }
    char exp[16];
    if (std::abs(exponent) <= 99)
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    else
        std::snprintf(exp, sizeof exp, "%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    std::string body = std::string(std::signbit(value) && value != 0.0 ? "-" : "") + "0." + mantissa + exp;
    if (body.size() > w) return std::string(w, '*');
    return std::string(w - body.size(), ' ') + body;
}

bool numerics_fits(std::string_view routine, std::string_view array, long needed, std::size_t given) {
    if (needed <= static_cast<long>(given)) return true;
    numerics_write_record(" *** ERROR: " + std::string(routine) + ": " + std::string(array) + " needs " +
                          std::to_string(needed) + " values, holds " + std::to_string(given));
    return false;
}

bool numerics_strided_fits(std::string_view routine, std::string_view array, long n, long stride, std::size_t given) {
    if (n < 1) return true;
    if (stride < 1) {
        numerics_write_record(" *** ERROR: " + std::string(routine) + ": stride of " + std::string(array) + " is " +
                              std::to_string(stride) + ", must be at least 1");
        return false;
    }
    return numerics_fits(routine, array, 1 + (n - 1) * stride, given);
}

void numerics_table_error(std::string_view table, long limit, long index) {
    numerics_write_record(" *** ERROR: " + std::string(table) + " exceeds its limit of " + std::to_string(limit) +
                          ", index " + std::to_string(index));
}
