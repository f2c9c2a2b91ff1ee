/*
 * Builds the time series of sea surface elevation at the origin and hands it to the series file
 * writer, in one of two ways. SURORG calls SURFEL once per time step, with the step and time set
 * in shared state. SURORG_NEW has IRREGULAR_KINEMATICS_FFT compute whole channels on a uniform
 * axis and samples them at the load instants through SURFACE_SERIES_AT; under DEBUG a second pass
 * at one point writes seven channels. Both fill TIME_SERIES_PARAMETERS before the write, and both
 * turn a negative return code into status -1 with error lines.
 */
#include "output/surface_elevation_output.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "state/run/depth_table.hpp"
#include "state/deck/kinematics_print_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/run_option_state.hpp"
#include "state/run/load_time_vector.hpp"
#include "state/member/member_state.hpp"
#include "timesim/grid_point_kinematics.hpp"
#include "output/time_series_files.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "timesim/irregular_kinematics_fft.hpp"
#include "timesim/simulation_setup.hpp"
#include "state/run/step_series_arrays.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/sea/seain_fft_state.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }

void heading() {
    ADVANCE_LISTING_LINES(4);
    fio::write(lu(), "(/A/1X,A)", " SAVING SEA SURFACE ELEVATION FOR TIME SERIES ANALYSIS :", std::string(55, '-'));
    LOAD_INSTANTS_NOTE();
    ADVANCE_LISTING_LINES(2);
    const float origin = 0.0f;
    fio::write(lu(), "(/1X,A,3E12.3/)", "    AT POINT :   ORIGIN = ", origin, origin, origin);
}

void failure_lines(int status) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM SURORG", "     ERROR FLAG = ", status);
}

}  // namespace

SurfaceOutputCallees default_surface_output_callees() {
    SurfaceOutputCallees c;
    c.IRREGULAR_KINEMATICS_FFT = tuvel::IRREGULAR_KINEMATICS_FFT;
    c.SURFEL = tuvel::SURFEL;
    return c;
}

float SURFACE_SERIES_AT(std::span<const float> S, const float& dt, const float& t, int& status) {
    const long samples = static_cast<long>(S.size());
    // A dt of zero or below gives -1, which the next line rejects for every t other than 0.
    const double position = dt > 0.0f ? std::floor(static_cast<double>(t / dt)) : -1.0;
    // The upper bound is tested before the cast, so a huge or NaN quotient ends as -1 instead of
    // an undefined conversion. With dt = 0.5 and t = 1.25 the quotient is 2.5, position is 2 and k
    // is 3.
    const long k = t == 0.0f ? 1 : (position >= 0.0 && position < 2147483647.0 ? static_cast<long>(position) + 1 : -1);
    // Interpolation needs sample k + 1 as well. With 5 samples, t = 4 dt gives k = 5 and is
    // refused although sample 5 exists.
    if (k < 1 || k + 1 > samples) {
        report_table_limit("WKINORG", static_cast<int>(std::max(samples, 0L)), static_cast<int>(std::clamp(k + 1, -2147483647L, 2147483647L)));
        status = -1;
        return 0.0f;
    }
    const float a = S[static_cast<std::size_t>(k - 1)];
    const float b = S[static_cast<std::size_t>(k)];
    if (std::fabs(b - a) < 0.000001f) return a;
    // Continuing with dt = 0.5 and k = 3, the pair lies at 1.0 and 1.5, so t = 1.25 gives the mean
    // of S[2] and S[3].
    const float tk = static_cast<float>(k - 1) * dt;
    const float tk1 = static_cast<float>(k) * dt;
    return a + (b - a) * (t - tk) / (tk1 - tk);
}

void SURORG(int& status) {
    heading();
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    MemberStateBlock& ms = MEMBER_STATE;
    const int nstep = std::max(ss.NSTEP, 0);
    std::vector<float> values;
    try {
        values.assign(static_cast<std::size_t>(nstep), 0.0f);
        // The test hook throws inside the try block, so it takes the same path as a real
        // allocation failure.
        if (SURFACE_OUTPUT_CALLEES.ALLOCATION_FAILS) throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR("surface elevation", "SURORG");
        status = -1;
        failure_lines(status);
        return;
    }
    const std::array<float, 3> origin{0.0f, 0.0f, 0.0f};
    // The loop counter is the shared ISTEP itself, since SURFEL gets neither step nor time as an
    // argument. It stays at the failing step after an error and at nstep + 1 after a full run.
    for (ss.ISTEP = 1; ss.ISTEP <= nstep; ++ss.ISTEP) {
        ms.TIME = ms.T0 + static_cast<float>(ss.ISTEP - 1) * ms.DELTAT;
        float height = 0.0f;
        int rc = 0;
        SURFACE_OUTPUT_CALLEES.SURFEL(origin, height, rc);
        if (rc < 0) {
            status = -1;
            failure_lines(status);
            return;
        }
        // The depth is taken off so that the series is measured from the still water level: a
        // height of 51.2 at depth 50 is stored as about 1.2.
        values[static_cast<std::size_t>(ss.ISTEP - 1)] = height - WATER_DEPTH_STATE.DEPTH;
    }
    // Clearing the block removes words left by an earlier series; a nonzero word 1 would make
    // WRITAL name and title this one as a member force.
    TIME_SERIES_PARAMETERS = TimeSeriesParametersBlock{};
    TIME_SERIES_PARAMETERS.WORD(8) = nstep;
    int rc = 0;
    // First and last are both 1, so this one call opens, fills and closes the file. The local rc
    // must enter as 0, because WRITAL skips the values otherwise.
    WRITAL(nstep, values, 1, 1, rc);
    if (rc < 0) {
        status = -1;
        failure_lines(status);
    }
}

void SURORG_NEW(int& status) {
    const SeainFftStateBlock& fft = SEAIN_FFT_STATE;
    const int n = fft.NEXP;
    // The transform length is 2 to the power n, so n = 10 gives 1024. Exponents outside 0 to 30
    // would overflow the int shift and give 0 instead.
    const int N = n >= 0 && n <= 30 ? 1 << n : 0;
    const float dt = fft.DT;
    const std::vector<float>& grid = IRREGULAR_SEA_ARRAYS.OMEGA_GRID;
    const float dw = grid.size() >= 2 ? grid[1] - grid[0] : 0.0f;
    const FftDirections sea_directions = FFT_SEA_DIRECTIONS();
    const int ndir = sea_directions.ndir;
    const std::span<const float> directions = sea_directions.span();

    const std::size_t samples = static_cast<std::size_t>(N) + 1;
    std::vector<float> series;
    std::vector<float> channel;
    try {
        if (SURFACE_OUTPUT_CALLEES.ALLOCATION_FAILS) throw std::bad_alloc();
        // Seven channels of N + 1 samples lie one after the other; with N = 1024, channel 2 starts
        // at index 1025.
        series.assign(samples * 7, 0.0f);
    } catch (const std::bad_alloc&) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(5X,A,I8)", " Array allocation error, stat=", 1);
        status = -1;
        failure_lines(status);
        return;
    }
    heading();

    // Load instants: the load time vector under adaptive stepping, else the uniform axis.
    const bool adaptive = LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING != 0;
    const int m = std::max(adaptive ? static_cast<int>(TIMe_vec_load.size()) : SEA_STEP_STATE.NSTEP, 0);
    const MemberStateBlock& ms = MEMBER_STATE;
    // Maps the 1-based load instant i to its time; m is taken from the same source, which keeps i
    // inside TIMe_vec_load.
    const auto time_of = [&](int i) {
        return adaptive ? static_cast<float>(TIMe_vec_load[static_cast<std::size_t>(i - 1)])
                        : static_cast<float>(i - 1) * ms.DELTAT + ms.T0;
    };
    // Channel c of the series at the m load instants into values; false after a failure.
    const auto sample_channel = [&](int c, std::span<float> values) {
        const std::span<const float> S(series.data() + samples * static_cast<std::size_t>(c - 1), samples);
        for (int i = 1; i <= m; ++i) {
            int rc = 0;
            values[static_cast<std::size_t>(i - 1)] = SURFACE_SERIES_AT(S, dt, time_of(i), rc);
            if (rc < 0) return false;
        }
        return true;
    };
    const auto fail = [&] {
        status = -1;
        failure_lines(status);
    };

    // The request switch must be set before the call that reads it. After this pass only channel 1
    // is used.
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = 0;
    int rc = 0;
    SURFACE_OUTPUT_CALLEES.IRREGULAR_KINEMATICS_FFT(0.0f, 0.0f, 0.0f, ndir, directions, N / 2 + 1, n, N, dw, series, rc);
    if (rc < 0) return fail();

    std::vector<float>& out = STEP_SERIES_ARRAYS.vector(10);
    // The shared vector is not resized here, so it must already hold m values; a shorter one is
    // reported before anything is written to it.
    if (static_cast<int>(out.size()) < m) {
        report_table_limit("STEP_SERIES_ARRAYS", static_cast<int>(out.size()), m);
        return fail();
    }
    if (!sample_channel(1, out)) return fail();
    TIME_SERIES_PARAMETERS = TimeSeriesParametersBlock{};
    TIME_SERIES_PARAMETERS.WORD(8) = m;
    WRITAL(m, std::span<const float>(out.data(), static_cast<std::size_t>(m)), 1, 1, rc);
    if (rc < 0) return fail();

    if (RUN_OPTION_STATE.DEBUG == 0) return;
    const KinematicsPrintCardsBlock& kp = KINEMATICS_PRINT_CARDS;
    const float x = kp.NKPRT > 0 ? kp.KPRT(1, 1) : 0.0f;
    const float y = kp.NKPRT > 0 ? kp.KPRT(1, 2) : 0.0f;
    // Without a printout point the kinematics are taken at the origin at half the water depth, for
    // example z = 20 at depth 40.
    const float z = kp.NKPRT > 0 ? kp.KPRT(1, 3) : 0.5f * WATER_DEPTH_STATE.DEPTH;
    FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
    // This pass reuses the series array, so the elevation has to be sampled and written before it.
    SURFACE_OUTPUT_CALLEES.IRREGULAR_KINEMATICS_FFT(x, y, z, ndir, directions, N / 2 + 1, n, N, dw, series, rc);
    if (rc < 0) return fail();
    try {
        channel.assign(static_cast<std::size_t>(m), 0.0f);
    } catch (const std::bad_alloc&) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(5X,A,I8)", " Array allocation error, stat=", 1);
        return fail();
    }
    for (int c = 1; c <= 7; ++c) {
        if (!sample_channel(c, channel)) return fail();
        // Channel c goes to the name ending in c - 1, so the files run from _S1030_0 to _S1030_6,
        // and the same number selects the contents title.
        const std::string name = "_S1030_" + std::to_string(c - 1);
        WRITAL_GRID(m, channel, 1, 1, name, c - 1, ms.DELTAT, rc);
        if (rc < 0) return fail();
    }
}

}  // namespace tuvel
