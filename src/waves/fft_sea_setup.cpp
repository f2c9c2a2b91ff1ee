// FFT sea discretisation: the frequency grid of a water depth and the tables of the own radix-2
// transform.
#include "waves/fft_sea_setup.hpp"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "shell/entry.hpp"
#include "state/sea/grid_model.hpp"
#include "waves/fft_synthesis.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "waves/random_sea.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace tuvel {

// Works from the exponent and time step in SEAIN_FFT_STATE and leaves the resulting grid in
// FFT_SEA_GRID.
void FFT_SEA_SETUP(const float& depth, const float& gravity, int& status) {
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    FftSeaGridBlock& grid = FFT_SEA_GRID;
    const int n = s.NEXP;
    // An exponent outside 0 to 30 would overflow the int shift. It gives N = 0 instead, which
    // FFT_PLAN_SETUP rejects with status -1; n = 10 gives 1024.
    const int N = n >= 0 && n <= 30 ? 1 << n : 0;
    const float two_dt = 2.0f * s.DT;
    status = 0;
    if (s.MEASURED_SEA == 0) {
        FFT_PLAN_SETUP(N, status);
        // A failed plan is not overwritten by the success of the component generation.
        if (status < 0) return;
    }
    ORDPHA_NEW(n, gravity, depth, two_dt, s.DT, grid.NORAN, grid.MPOINT, grid.DELOM, grid.FHIGH, grid.OMCUT, status);
    if (LISTING_CONTROL.PRINT_LEVEL >= 2) {
        ADVANCE_LISTING_LINES(2);
        fio::write(LISTING_CONTROL.LU, "(A,E11.3,A,E11.3,A,E11.3,A,E11.3)", " GRISIM DELOM =", grid.DELOM, " FHIGH =",
                   grid.FHIGH, " DELTAT=", s.DT, " OMCUT =", grid.OMCUT);
        fio::write(LISTING_CONTROL.LU, "(A,I11,A,I11)", " GRISIM NORAN =", grid.NORAN, " MPOINT=", grid.MPOINT);
    }
}

// RADIX2_SYNTHESIS calls this before each transform and releases the work array afterwards, so the
// tables are rebuilt every time.
void FFT_TABLES_SETUP(const int& m) {
    // The quarter length below is a shift by m - 2, which must not be negative.
    if (m < 2) {
        std::vector<std::string> records;
        fio::format_records("(A,I5,A)", {"1* ERROR IN RPS ... M =", m, ", SHOULD BE .GE. 2 *"}, records);
        for (const std::string& r : records) std::printf("%s\n", r.c_str());
        std::fflush(stdout);
        EXIT_RUN(3);
    }
    GridSimulationHeaderBlock& h = GRID_SIMULATION_HEADER;
    h.FFT_M = m;
    const long N4 = 1L << (m - 2);
    const long N2 = 2 * N4;
    const long N = 4 * N4;
    h.FFT_N4 = static_cast<int>(N4);
    h.FFT_N2 = static_cast<int>(N2);
    h.FFT_N = static_cast<int>(N);
    const float fn = static_cast<float>(N);
    float r = 1.0f / std::sqrt(fn);
    // One Newton step sharpens the reciprocal root; an exact r has fn * r * r = 1 and stays
    // unchanged.
    r = r * (3.0f - fn * r * r) / 2.0f;
    h.FFT_RSQRTN = r;
    h.FFT_ANGLE = 3.1415927f / static_cast<float>(N2);
    h.FFT_SQRT2 = 1.4142135f;

    std::vector<float>& w = IRREGULAR_SEA_ARRAYS.RADIX2_WORK;
    try {
        if (FFT_TABLES_ALLOCATION_FAILS) {
            // Clearing the flag before the throw limits the failure to one allocation.
            FFT_TABLES_ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        w.assign(static_cast<std::size_t>(10 * N2), 0.0f);
    } catch (const std::bad_alloc&) {
        // The transform finds no work array and fails instead of running on it.
        w = {};
        ADVANCE_LISTING_LINES(1);
        fio::write(LISTING_CONTROL.LU, "(5X,A,I8)", " Array allocation error, stat=", ALLOCATION_FAILURE_STAT);
        return;
    }
    // For m = 4 the angle is pi / 8 and three cosines are stored, at pi / 8, pi / 4 and 3 pi / 8.
    // Sines need no table: the transform reads them from the mirrored index N4 - j. For m = 2 the
    // loop stores nothing.
    for (long i = 1; i <= N4 - 1; ++i) w[static_cast<std::size_t>(i - 1)] = std::cos(static_cast<float>(i) * h.FFT_ANGLE);
}

}  // namespace tuvel
