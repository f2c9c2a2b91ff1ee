// Stand-ins until the FFT sea discretisation arrives: the set-up makes the transform plan and
// returns its status (no components are generated); the tables of the own radix-2 transform are
// built in full.
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "frame/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "shell/entry.hpp"
#include "timesim/fft_sea_setup.hpp"
#include "waves/fft_synthesis.hpp"
#include "waves/irregular_sea_arrays.hpp"
#include "waves/seain_fft_state.hpp"

namespace tuvel {

void FFT_SEA_SETUP(const float& depth, const float& gravity, int& status) {
    (void)depth;
    (void)gravity;
    const int n = SEAIN_FFT_STATE.NEXP;
    const int N = n >= 0 && n < 31 ? 1 << n : 0;
    status = 0;
    if (SEAIN_FFT_STATE.MEASURED_SEA == 0) FFT_PLAN_SETUP(N, status);
}

void FFT_TABLES_SETUP(const int& m) {
    if (m < 2) {
        std::vector<std::string> records;
        fio::format_records("(A,I5,A)", {"1* ERROR IN RPS ... M =", m, ", SHOULD BE .GE. 2 *"}, records);
        for (const std::string& r : records) std::printf("%s\n", r.c_str());
        std::fflush(stdout);
        EXIT_RUN(3);
    }
    const long N4 = 1L << (m - 2);
    const long N2 = 2 * N4;
    std::vector<float>& w = IRREGULAR_SEA_ARRAYS.RADIX2_WORK;
    try {
        w.assign(static_cast<std::size_t>(10 * N2), 0.0f);
    } catch (const std::bad_alloc&) {
        ADVANCE_LISTING_LINES(1);
        fio::write(LISTING_CONTROL.LU, "(5X,A,I8)", " Array allocation error, stat=", 1);
        return;
    }
    const float angle = 3.1415927f / static_cast<float>(N2);
    for (long i = 1; i <= N4 - 1; ++i) w[static_cast<std::size_t>(i - 1)] = std::cos(static_cast<float>(i) * angle);
}

}  // namespace tuvel
