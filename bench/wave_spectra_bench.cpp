// Benchmark of the random-sea generation: the radix-2 synthesis at its largest exponent (table
// rebuilt on every call), the component generation of a long-crested JONSWAP sea of 32,769
// components, and the same with the Doppler shift of a 10-level current table. Prints one line per
// figure with its target and the peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "datacheck/doppler_request.hpp"
#include "frame/current_profile_table.hpp"
#include "frame/listing_control.hpp"
#include "frame/irregular_sea_data.hpp"
#include "frame/simulation_control.hpp"
#include "platform/fortran_io.hpp"
#include "timesim/grid_fft_arrays.hpp"
#include "waves/irregular_sea_arrays.hpp"
#include "waves/random_sea.hpp"
#include "waves/real_fft.hpp"

using namespace tuvel;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long peak_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

double generate(int n, float depth, int& ierr) {
    int nf = 0, np = 0;
    float dt = 0.25f, delom = 0, fhigh = 0, omcut = 0;
    const auto t0 = std::chrono::steady_clock::now();
    ORDPHA_NEW(n, 9.81f, depth, 0.5f, dt, nf, np, delom, fhigh, omcut, ierr);
    return seconds_since(t0);
}

}  // namespace

int main() {
    // The listing goes nowhere.
    fio::OpenOptions o;
    o.file = "/dev/null";
    o.status = "UNKNOWN";
    fio::open_unit(6, o);
    LISTING_CONTROL.LU = 6;
    LISTING_CONTROL.LINES_PER_PAGE = 1000000000;

    // Radix-2 synthesis, M = 13.
    for (int i = 1; i <= GRID_FFT_POINTS; ++i) GRID_FFT_ARRAYS.X(i) = std::sin(0.37f * static_cast<float>(i));
    const int calls = 2000;
    int status = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int c = 0; c < calls; ++c) REAL_FFT_SYNTHESIS(13, 1, 1, status);
    const double fft_us = seconds_since(t0) / calls * 1e6;
    std::printf("real_fft_synthesis: M = 13, table rebuilt: %.1f us per call (target 100 us), status %d\n", fft_us,
                status);

    // ORDPHA_NEW, n = 16, one long-crested JONSWAP sea.
    IrregularSeaSpectrumRecord& r = IRREGULAR_SEA_DATA.SPECTRUM(1);
    r.NUMBER = 1;
    r.TYPE = 2;
    r.HS = 8.0f;
    r.TZ = 10.0f;
    r.SEED = 4711;
    r.EPART(1) = 1.0f;
    int ierr = 0;
    const double plain = generate(16, 100.0f, ierr);
    std::printf("ordpha_new: n = 16, NF %d, JONSWAP: %.3f s (target 0.5 s), status %d\n", IRREGULAR_SEA_ARRAYS.NF,
                plain, ierr);

    // The same with the Doppler shift of a 10-level current table (a following current).
    CurrentProfileTableBlock& t = CURRENT_PROFILE_TABLE;
    t.NTABLES = 1;
    t.NUMBER(1) = 1.0f;
    t.OPTION(1) = 1.0f;
    t.NLEVELS(1) = 10;
    for (int j = 1; j <= 10; ++j) {
        t.Z(j, 1) = 100.0f * static_cast<float>(j - 1) / 9.0f;
        t.SPEED(j, 1) = 0.3f + 0.7f * static_cast<float>(j - 1) / 9.0f;
    }
    SEASTS(SEASTS_CURRENT_TABLE) = 1.0f;
    DOPPLER_REQUEST = 1;
    const double doppler = generate(16, 100.0f, ierr);
    std::printf("ordpha_new: n = 16, NF %d, JONSWAP, Doppler on 10 levels: %.2f s (target 30 s), %.1f us per "
                "component, status %d\n",
                IRREGULAR_SEA_ARRAYS.NF, doppler, doppler / IRREGULAR_SEA_ARRAYS.NF * 1e6, ierr);
    std::printf("wave_spectra_bench: peak %ld MB (no target named)\n", peak_mb());
    return 0;
}
