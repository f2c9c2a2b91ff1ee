#include "numerics/machine_constants.hpp"

#include <array>

#include "numerics/numerics_output.hpp"

namespace {

constexpr std::array<float, 5> REAL_TABLE = {
    1.17549449e-38f,  // smallest positive magnitude: one unit above the smallest normal number
    1.70141183e+38f,  // largest magnitude used: 2^127
    5.96046448e-08f,  // smallest relative spacing: 2^-24
    1.19209290e-07f,  // largest relative spacing: 2^-23
    0.30102995f,      // log10 2 as stored
};

constexpr std::array<double, 5> DOUBLE_TABLE = {
    2.225073859e-308,       // smallest positive magnitude used
    1.797693134e+308,       // largest magnitude used
    1.110223024625157e-16,  // smallest relative spacing
    2.220446049250314e-16,  // largest relative spacing: the relative precision of the library
    0.3010299956639812,     // log10 2
};

constexpr std::array<int, 16> INTEGER_TABLE = {
    5,           // standard input unit
    6,           // standard output unit
    7,           // punch unit
    6,           // error-message unit
    32,          // bits per integer
    4,           // characters per integer
    2,           // integer base
    31,          // integer digits
    2147483647,  // largest integer
    2,           // floating-point base
    24,          // single-precision digits
    -127,        // smallest single-precision exponent
    127,         // largest single-precision exponent
    56,          // double-precision digits
    -127,        // smallest double-precision exponent
    127,         // largest double-precision exponent
};

}  // namespace

float REAL_MACHINE_CONSTANT(int i) {
    if (i < 1 || i > 5) {
        numerics_table_error("REAL_MACHINE_CONSTANT", 5, i);
        return -1.0f;
    }
    return REAL_TABLE[static_cast<std::size_t>(i - 1)];
}

double DOUBLE_MACHINE_CONSTANT(int i) {
    if (i < 1 || i > 5) {
        numerics_table_error("DOUBLE_MACHINE_CONSTANT", 5, i);
        return -1.0;
    }
    return DOUBLE_TABLE[static_cast<std::size_t>(i - 1)];
}

int I1MACH(int i) {
    if (i < 1 || i > 16) {
        numerics_write_record("1ERROR    1 IN I1MACH - I OUT OF BOUNDS");
        numerics_exit_run(1);
    }
    return INTEGER_TABLE[static_cast<std::size_t>(i - 1)];
}
