#include "waves/surface_tables.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "frame/depth_membership.hpp"
#include "frame/depth_table.hpp"
#include "frame/sea_state_layout.hpp"
#include "loads/drivers/lcp_coefficient_state.hpp"
#include "loads/drivers/member_state.hpp"
#include "runtime/listing_messages.hpp"
#include "structure/load_pass_state.hpp"
#include "waves/point_kinematics.hpp"
#include "waves/sea_state_lists.hpp"
#include "waves/wave_theory_setup.hpp"
#include "frame/card_interpreter.hpp"

namespace tuvel {

namespace {

int sea_state_count() { return std::clamp(NUMBER_OF_SEA_STATES, 0, MAX_SEA_STATES); }

// Sea states assigned to other water depths have no wave set up at this depth: their rows stay 0.
bool computed_at_depth(int j) {
    if (DPTH.IDENTIFIER_FLAG != 1) return true;
    return IDPTH >= 1 && IDPTH <= MAX_DEPTHS && DEPTH_MEMBERSHIP.MEMBER(j, IDPTH) > 0;
}

// Samples the surface of sea state j; returns the negative status of a failing sample, else 0.
// A wave whose surface fails at one point fails at every point: the sampling stops there and the
// wave is remembered in `failed`, so that its failure is reported once, not once per sample or
// per sea state.
int sample_sea_state(int j, std::vector<std::pair<int, int>>& failed) {
    if (!computed_at_depth(j)) return 0;
    WaveSurfaceTablesBlock& tables = WAVE_SURFACE_TABLES;
    const int nwaves = std::min(WAVE_LIST_COUNTERS.NWAVES, MAX_DISTINCT_WAVES);
    const int i = SEA_STATE_LIST.COL.I(j, 1);
    if (i < 1 || i > nwaves) {
        runtime::write_limit_error("DETERMINISTIC_WAVE_TABLE", nwaves, i);
        return -1;
    }
    const auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    const int c = card_int_round(wave(i, 1));
    if (c == 9) return 0;   // calm sea: elevations (and distances) stay 0
    for (const auto& [wave_row, status] : failed)
        if (wave_row == i) return status;

    const float heading = SEA_STATE_LIST.COL.R4(j, 8) * 0.017453292f;
    const float cosb = std::cos(heading), sinb = std::sin(heading);
    SEA_STEP_STATE.IW = i;
    SEA_STEP_STATE.IWTHE = c;
    MEMBER_STATE.H = wave(i, 4);
    MEMBER_STATE.T = wave(i, 5);
    MEMBER_STATE.TIME = 0.0f;
    MEMBER_STATE.COSB = cosb;
    MEMBER_STATE.SINB = sinb;
    LCP_COEFFICIENT_STATE.BETA = heading;

    const float L = wave(i, 13);
    const float d = WATER_DEPTH_STATE.DEPTH;
    for (int p = 1; p <= SURFACE_POINTS; ++p) {
        const float s = static_cast<float>(p - 1) * L / static_cast<float>(SURFACE_POINTS);
        const float point[3] = {s * cosb, s * sinb, 0.0f};
        float zw = d;
        int st = 0;
        WSUR84(point, zw, st);
        if (st < 0) {
            failed.emplace_back(i, st);
            return st;
        }
        tables.distance(p, j) = s;
        tables.elevation(p, j) = zw - d;
    }
    return 0;
}

}  // namespace

void BUILD_WAVE_SURFACE_TABLES(int& status) {
    status = 0;
    WaveSurfaceTablesBlock& tables = WAVE_SURFACE_TABLES;
    tables = WaveSurfaceTablesBlock{};
    const int nsea = sea_state_count();
    if (NUMBER_OF_SEA_STATES > MAX_SEA_STATES) {
        runtime::write_limit_error("WAVE_SURFACE_TABLES", MAX_SEA_STATES, NUMBER_OF_SEA_STATES);
        status = -1;
    }
    const std::size_t size = static_cast<std::size_t>(SURFACE_POINTS) * static_cast<std::size_t>(nsea);
    const char* failed = nullptr;
    try {
        if (SURFACE_TABLES_ALLOCATION_FAILS) {
            SURFACE_TABLES_ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        failed = "DISTANCE";
        tables.DISTANCE.assign(size, 0.0f);
        failed = "ELEVATION";
        tables.ELEVATION.assign(size, 0.0f);
        failed = "WORK1";
        tables.WORK1.assign(SURFACE_POINTS, 0.0f);
        failed = "WORK2";
        tables.WORK2.assign(SURFACE_POINTS, 0.0f);
    } catch (const std::bad_alloc&) {
        tables = WaveSurfaceTablesBlock{};
        ALLOC_ERROR(failed ? failed : "DISTANCE", "BUILD_WAVE_SURFACE_TABLES");
        status = -1;
        return;
    }
    tables.NSEA = nsea;
    std::vector<std::pair<int, int>> failed_waves;   // (wave row, status) of the waves whose surface failed
    for (int j = 1; j <= nsea; ++j) {
        const int st = sample_sea_state(j, failed_waves);
        if (st < 0 && status == 0) status = st;
    }
}

bool WAVE_USED_AT_DEPTH(const int& i) {
    if (IDPTH < 1 || IDPTH > MAX_DEPTHS) return false;
    const int nsea = sea_state_count();
    for (int j = 1; j <= nsea; ++j) {
        if (SEA_STATE_LIST.COL.I(j, 1) == i && DEPTH_MEMBERSHIP.MEMBER(j, IDPTH) > 0) return true;
    }
    return false;
}

}  // namespace tuvel
