/*
 * Puts the numerical library's messages on the listing as whole records and passes the run's end
 * on to EXIT_RUN; a failed size check is reported and returned as false, so the caller decides
 * whether to go on.
 */
#include "numerics/numerics_output.hpp"

#include <string>

#include "platform/fortran_io.hpp"
#include "shell/entry.hpp"

void numerics_write_record(std::string_view text) { fio::write(6, "(A)", text); }

[[noreturn]] void numerics_exit_run(int code) { EXIT_RUN(code); }

bool numerics_fits(std::string_view routine, std::string_view array, long needed, std::size_t given) {
    if (needed <= static_cast<long>(given)) return true;
    numerics_write_record(" *** ERROR: " + std::string(routine) + ": " + std::string(array) + " needs " +
                          std::to_string(needed) + " values, holds " + std::to_string(given));
    return false;
}

bool numerics_strided_fits(std::string_view routine, std::string_view array, long n, long stride, std::size_t given) {
    // An empty vector touches no element, so it passes whatever the stride.
    if (n < 1) return true;
    if (stride < 1) {
        numerics_write_record(" *** ERROR: " + std::string(routine) + ": stride of " + std::string(array) + " is " +
                              std::to_string(stride) + ", must be at least 1");
        return false;
    }
    // The last element sets the need: n = 4 with stride 3 takes 10 values, not 12.
    return numerics_fits(routine, array, 1 + (n - 1) * stride, given);
}

void numerics_table_error(std::string_view table, long limit, long index) {
    numerics_write_record(" *** ERROR: " + std::string(table) + " exceeds its limit of " + std::to_string(limit) +
                          ", index " + std::to_string(index));
}
