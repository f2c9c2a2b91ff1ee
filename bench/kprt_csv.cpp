// Benchmark of the kinematics printout of a time simulation: the CSV files of 10 points over
// 65 536 load instants of a long-crested JONSWAP sea on the FFT path (exponent 16, 0.25 s), with
// the real FFT point kinematics. Prints the time of the printout with its target, the peak memory
// and the memory the printout may hold (its point-and-step records and one point's series).
// Runs in a temporary directory of its own, removed at the end.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "datacheck/kinematics_print_options.hpp"
#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "frame/kinematics_print_cards.hpp"
#include "frame/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "state/run/simulation_control.hpp"
#include "state/member/member_state.hpp"
#include "output/load_writers.hpp"
#include "platform/fortran_io.hpp"
#include "state/run/load_pass_state.hpp"
#include "timesim/simulation_setup.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "waves/random_sea.hpp"
#include "state/sea/seain_fft_state.hpp"

using namespace tuvel;

namespace {

constexpr int n = 16;
constexpr int N = 1 << n;
constexpr int POINTS = 10;
constexpr float DT = 0.25f;

long peak_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// A JONSWAP sea in 100 m of water on the FFT grid of N points of 0.25 s, and 10 points on a
// vertical line through it.
bool sea() {
    IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
    IrregularSeaSpectrumRecord& r = IRREGULAR_SEA_DATA.SPECTRUM(1);
    r.NUMBER = 1;
    r.TYPE = 2;
    r.HS = 12.0f;
    r.TZ = 11.0f;
    r.SEED = 12345;
    r.NELDIR = 1;
    r.DIRECTION = 20.0f;
    WATER_DEPTH_STATE.DEPTH = 100.0f;
    int nf = 0, np = 0, ierr = 0;
    float dt = DT, dw = 0, fhigh = 0, omcut = 0;
    ORDPHA_NEW(n, 9.81f, 100.0f, 2.0f * DT, dt, nf, np, dw, fhigh, omcut, ierr);
    int status = 0;
    SETSIM(5, status);
    SEAIN_FFT_STATE.NEXP = n;
    SEAIN_FFT_STATE.DT = DT;
    auto& kp = KINEMATICS_PRINT_CARDS;
    kp.NKPRT = POINTS;
    for (int p = 1; p <= POINTS; ++p) {
        kp.KPRT(p, 1) = 2.0f * static_cast<float>(p);
        kp.KPRT(p, 2) = 0.0f;
        kp.KPRT(p, 3) = 10.0f * static_cast<float>(p);
    }
    return ierr == 0 && status == 0 && IRREGULAR_SEA_ARRAYS.OMEGA_GRID.size() >= 2;
}

}  // namespace

int main() {
    const std::filesystem::path old_dir = std::filesystem::current_path();
    char pattern[] = "/tmp/kprt_csv_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::filesystem::path dir = pattern;
    std::filesystem::current_path(dir);

    fio::OpenOptions o;
    o.file = "/dev/null";
    o.status = "UNKNOWN";
    fio::open_unit(6, o);
    LISTING_CONTROL.LU = 6;
    LISTING_CONTROL.LINES_PER_PAGE = 1000000000;
    SEASTS = {};
    SEASTS(SEASTS_KIN_REDUCTION) = -1.0f;
    if (!sea()) {
        std::printf("kprt_csv: the sea could not be set up\n");
        return 1;
    }
    RUN_CONTROL.LOADFS = 3;
    CARD_COUNTS.DPTH = 1;
    IDPTH = 1;
    KPRT_PRINT_OPTIONS.CSV = -1;
    KPRT_PRINT_OPTIONS.REPLACEMENT = 1;
    SEA_STEP_STATE.NSTEP = N;
    MEMBER_STATE.T0 = 0.0f;
    MEMBER_STATE.DELTAT = DT;
    const long before_mb = peak_mb();

    int status = 0;
    const auto t0 = std::chrono::steady_clock::now();
    KPRI84_IRREGULAR(status);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const auto bytes = std::filesystem::file_size("KPRT_IDSEAS1.csv");

    // The point-and-step records (25 words each) and one point's seven-channel series.
    const double allowed_mb = (static_cast<double>(POINTS) * N * 100.0 + 7.0 * (N + 1) * 4.0) / (1024.0 * 1024.0);
    std::printf("kprt_csv: %d points x %d load instants (FFT exponent %d): %.2f s (target 10 s on one core), status %d\n",
                POINTS, N, n, seconds, status);
    std::printf("kprt_csv: KPRT_IDSEAS1.csv %.1f MB\n", static_cast<double>(bytes) / (1024.0 * 1024.0));
    std::printf("kprt_csv: peak %ld MB, %ld MB before the printout (growth target: %.1f MB of records and one series)\n",
                peak_mb(), before_mb, allowed_mb);

    fio::close_all_units();
    std::filesystem::current_path(old_dir);
    std::filesystem::remove_all(dir);
    return status == 0 ? 0 : 1;
}
