// Benchmark of the FFT point kinematics at N = 16384 (one core, FFTW3 single precision): the whole
// seven-channel series of a long-crested JONSWAP sea without and with Wheeler stretching, the
// elevation only, a five-direction sea, every fourth sample of the series (seven channels, the
// kinematics alone, the elevation alone), and the single-instant entry with new and with kept phase
// factors. Prints microseconds per call (best of three runs, the processor time of the thread, so
// that other work on a shared machine does not count) with the target beside each figure, and
// the peak memory.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "frame/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/simulation_control.hpp"
#include "platform/fortran_io.hpp"
#include "timesim/irregular_kinematics_fft.hpp"
#include "timesim/simulation_setup.hpp"
#include "waves/fft_synthesis.hpp"
#include "waves/random_sea.hpp"

using namespace tuvel;

namespace {

constexpr int n = 14;
constexpr int N = 1 << n;
constexpr int NF = N / 2 + 1;
float dw = 0.0f;
const std::vector<float> LONG = {0.0f};
const std::vector<float> FIVE = {-1.5707964f, -0.7853982f, 0.0f, 0.7853982f, 1.5707964f};

long peak_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// A JONSWAP sea of neldir directions in 100 m of water on the grid of N points of 0.25 s.
void sea(int neldir) {
    IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
    IrregularSeaSpectrumRecord& r = IRREGULAR_SEA_DATA.SPECTRUM(1);
    r.NUMBER = 1;
    r.TYPE = 2;
    r.HS = 12.0f;
    r.TZ = 11.0f;
    r.SEED = 12345;
    r.NELDIR = neldir;
    r.DIRECTION = 20.0f;
    r.EPART = {{0.1f, 0.2f, 0.4f, 0.2f, 0.1f}};
    WATER_DEPTH_STATE.DEPTH = 100.0f;
    int nf = 0, np = 0, ierr = 0;
    float dt = 0.25f, fhigh = 0, omcut = 0;
    ORDPHA_NEW(n, 9.81f, 100.0f, 0.5f, dt, nf, np, dw, fhigh, omcut, ierr);
    int status = 0;
    SETSIM(5, status);
}

// Processor time of this thread, microseconds.
double cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e6 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_nsec);
}

// The best of three runs of a measurement (the machine may be shared).
template <class F>
double best_of_three(F run) {
    return std::min({run(), run(), run()});
}

// Microseconds per call of the whole series at points along a member.
double whole(int calls, int ndir, const std::vector<float>& offsets) {
    std::vector<float> series(static_cast<std::size_t>(7 * (N + 1)));
    int status = 0;
    const double t0 = cpu_us();
    for (int c = 0; c < calls; ++c)
        IRREGULAR_KINEMATICS_FFT(0.37f * c, 0.11f * c, 95.0f - 0.01f * c, ndir, offsets, NF, n, N, dw, series, status);
    return (cpu_us() - t0) / calls;
}

// Microseconds per call of the chosen-samples entry at points along a member: every fourth sample
// (a member that crosses the surface on a quarter of the steps), `channels` of them.
double chosen(int calls, int channels) {
    std::vector<std::size_t> picks;
    for (std::size_t q = 0; q <= static_cast<std::size_t>(N); q += 4) picks.push_back(q);
    std::vector<float> values(picks.size() * 7);
    int status = 0;
    const double t0 = cpu_us();
    for (int c = 0; c < calls; ++c)
        IRREGULAR_KINEMATICS_FFT_SAMPLES(0.37f * c, 0.11f * c, 95.0f - 0.01f * c, 1, LONG, NF, n, N, dw, picks, channels,
                                         values, 7, status);
    return (cpu_us() - t0) / calls;
}

// Microseconds per call of the single-instant entry; keep: the same horizontal position each call.
double instant(int calls, bool keep) {
    std::vector<float> values(14);
    int status = 0;
    const double t0 = cpu_us();
    for (int c = 0; c < calls; ++c) {
        const float x = keep ? 3.0f : 0.37f * c;
        IRREGULAR_KINEMATICS_FFT_AT(x, 1.0f, 95.0f - 0.01f * c, 1, LONG, NF, n, N, dw, 1 + (c * 37) % N, values, status);
    }
    return (cpu_us() - t0) / calls;
}

}  // namespace

int main() {
    fio::OpenOptions o;
    o.file = "/dev/null";
    o.status = "UNKNOWN";
    fio::open_unit(6, o);
    LISTING_CONTROL.LU = 6;
    LISTING_CONTROL.LINES_PER_PAGE = 1000000000;
    SEASTS = {};
    SEASTS(SEASTS_KIN_REDUCTION) = -1.0f;

    sea(1);
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
    whole(5, 1, LONG);   // warm up
    const double plain = best_of_three([] { return whole(400, 1, LONG); });
    LOAD_LOGICALS.WHEELER_STRETCHING = -1;
    const double wheeler = best_of_three([] { return whole(200, 1, LONG); });
    LOAD_LOGICALS.WHEELER_STRETCHING = 0;
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = 0;
    const double elevation = best_of_three([] { return whole(1000, 1, LONG); });
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
    const double chosen7 = best_of_three([] { return chosen(400, 7); });
    const double chosen6 = best_of_three([] { return chosen(400, 6); });
    const double chosen1 = best_of_three([] { return chosen(1000, 1); });
    const double fresh = best_of_three([] { return instant(2000, false); });
    const double kept = best_of_three([] { return instant(2000, true); });
    sea(5);
    whole(5, 5, FIVE);
    const double five = best_of_three([] { return whole(200, 5, FIVE); });

    std::printf("fft_point_kinematics: N %d, long-crested, 7 channels: %.1f us a call (target 250 us)\n", N, plain);
    std::printf("fft_point_kinematics: N %d, with Wheeler stretching: %.1f us a call (target 600 us)\n", N, wheeler);
    std::printf("fft_point_kinematics: N %d, elevation only: %.1f us a call (target 60 us)\n", N, elevation);
    std::printf("fft_point_kinematics: N %d, five directions: %.1f us a call (target %.1f us, twice long-crested)\n", N,
                five, 2.0 * plain);
    std::printf("fft_point_kinematics: N %d, every fourth sample, 7 / 6 / 1 channels: %.1f / %.1f / %.1f us a call "
                "(no target named)\n", N, chosen7, chosen6, chosen1);
    std::printf("fft_point_kinematics: N %d, single instant, 7 channels: %.1f us a call (target 60 us)\n", N, fresh);
    std::printf("fft_point_kinematics: N %d, single instant, kept phase factors: %.1f us a call (target 25 us)\n", N,
                kept);
    std::printf("fft_point_kinematics: peak %ld MB (no target named)\n", peak_mb());
    return 0;
}
