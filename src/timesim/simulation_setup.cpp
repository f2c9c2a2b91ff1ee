// Set-up of the load passes of a time simulation: the per-step series, the pass and member state,
// the wave-direction rotations and, on the grid path, the restored grid model and the cleared
// load-history area.
#include "timesim/simulation_setup.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "database/vur/allocation_accounts.hpp"
#include "state/run/data_handling_control.hpp"
#include "database/vur/md_transfers.hpp"
#include "runtime/card_values.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/simulation_control.hpp"
#include "state/run/impact_switches.hpp"
#include "state/run/load_time_vector.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/run/load_totals.hpp"
#include "timesim/grid_lookup.hpp"
#include "state/sea/grid_model.hpp"
#include "timesim/step_series_arrays.hpp"
#include "waves/random_sea.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

constexpr int ZERO_BLOCK_LIMIT = 40960;   // largest block of the zero fill

int lu() { return LISTING_CONTROL.LU; }

bool database_failed() { return SAFE.IERR < 0; }

// Reads `count` words at `pointer` of the file (the pointer advances); false on a database error.
bool read_words(int file, int& pointer, int count, std::span<float> into) {
    MARD02(file, pointer, count, into.first(static_cast<std::size_t>(count)));
    return !database_failed();
}

// The grid-file reader: every read is checked against the file's extent first.
class GridReader {
public:
    explicit GridReader(int file) : file_(file), extent_(IFNW03(file, 1)) {}
    bool ok() const { return ok_; }
    // count reals from pointer p (p advances past them).
    bool reals(int& p, int count, std::span<float> into) {
        if (!ok_) return false;
        if (count < 0 || static_cast<std::size_t>(count) > into.size()) return fail("GRID_FILE_HEADER", static_cast<int>(into.size()), count);
        if (count == 0) return true;
        if (p < 1 || static_cast<long>(p) + count - 1 > extent_) return fail("GRID_FILE_HEADER", extent_, p);
        if (!read_words(file_, p, count, into)) return fail_database();
        return true;
    }
    bool ints(int& p, int count, std::span<int> into) {
        buffer_.resize(static_cast<std::size_t>(std::max(count, 0)));
        if (count < 0 || static_cast<std::size_t>(count) > into.size()) return fail("GRID_FILE_HEADER", static_cast<int>(into.size()), count);
        if (!reals(p, count, buffer_)) return false;
        for (int i = 0; i < count; ++i) into[static_cast<std::size_t>(i)] = std::bit_cast<int>(buffer_[static_cast<std::size_t>(i)]);
        return true;
    }
    bool fail(const char* table, int limit, int index) {
        report_table_limit(table, limit, index);
        ok_ = false;
        return false;
    }
    bool fail_database() {
        ok_ = false;
        return false;
    }

private:
    int file_;
    int extent_;
    bool ok_ = true;
    std::vector<float> buffer_;
};

template <class T, std::size_t N>
std::span<T> first_of(Table1<T, N>& t, long count) {
    return std::span<T>(t.data(), static_cast<std::size_t>(std::clamp<long>(count, 0, static_cast<long>(N))));
}

// Restores the grid model from the grid file; false after a database error or a bound.
bool restore_grid_model(int file) {
    GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
    GridReader in(file);
    if (database_failed()) return false;
    int p = 100;
    if (!in.ints(p, 10, std::span<int>(g.NPOREF.data(), 10))) return false;
    p = 110;
    if (!in.ints(p, 26, std::span<int>(g.GRID_FILE_HEADER.data(), 26))) return false;
    const int LEV = g.header(0);
    const int NTOT = g.header(23);
    const int NCEL = g.header(25);
    if (LEV > GRID_MAX_LEVELS) return in.fail("LEV", GRID_MAX_LEVELS, LEV);
    if (NCEL > GRID_MAX_CELLS) return in.fail("NCEL", GRID_MAX_CELLS, NCEL);
    if (NTOT > GRID_MAX_POINTS) return in.fail("NTOT", GRID_MAX_POINTS, NTOT);
    g.LEV = LEV;
    g.NCEL = NCEL;
    GRID_TRANSFORM.MPOINT = g.header(2);
    p = g.header(4) + 4;
    if (!in.reals(p, 1, std::span<float>(&GRID_TRANSFORM.DELTAT, 1))) return false;

    const int lev = std::max(LEV, 0);
    p = g.header(15);
    if (!in.ints(p, lev, first_of(g.NPOLEV, lev))) return false;
    p = g.header(16);
    if (!in.ints(p, lev, first_of(g.NLINE, lev))) return false;
    p = g.header(17);
    if (!in.ints(p, lev, first_of(g.NCOUL, lev))) return false;
    p = g.header(9);
    if (!in.reals(p, lev, first_of(g.ZPOINT, lev))) return false;
    p = g.header(10);
    if (!in.reals(p, lev, first_of(g.DLEX, lev))) return false;
    p = g.header(11);
    if (!in.ints(p, lev, first_of(g.LREM, lev))) return false;

    Table1<int, GRID_MAX_COLUMNS> line{};
    for (int i = 1; i <= lev; ++i) {
        if (g.NLINE(i) > GRID_MAX_LINES) return in.fail("NLINE", GRID_MAX_LINES, g.NLINE(i));
        if (g.NCOUL(i) > GRID_MAX_COLUMNS) return in.fail("NCOUL", GRID_MAX_COLUMNS, g.NCOUL(i));
        p = g.NPOREF(i);
        for (int l = 1; l <= g.NLINE(i); ++l) {
            const int nc = std::max(g.NCOUL(i), 0);
            if (!in.ints(p, nc, first_of(line, nc))) return false;
            for (int c = 1; c <= nc; ++c) g.point_reference(i, l, c) = line(c);
        }
    }
    const int ncel = std::max(NCEL, 0);
    const int ntot = std::max(NTOT, 0);
    p = g.header(24);
    if (!in.ints(p, 8 * ncel, first_of(g.CELLS, 8L * ncel))) return false;
    p = g.header(18);
    if (!in.reals(p, ntot, first_of(g.POINTX, ntot))) return false;
    p = g.header(19);
    if (!in.reals(p, ntot, first_of(g.POINTY, ntot))) return false;
    p = g.header(20);
    return in.reals(p, ntot, first_of(g.POINTZ, ntot));
}

// Reserves and clears the load-history area of the grid path; false after a database error.
bool reserve_load_history(int nstep) {
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    int file = ss.LOAD_HISTORY_MDF;
    const int extent = IFNW03(file, 1);
    if (database_failed()) return false;
    if (extent > 0) {
        REMD03(file, 1, extent);
        if (database_failed()) return false;
    }
    const long S = 20L * 12L * (3L * nstep + 12L) + 6L * nstep;
    if (S > 2147483647L) {
        report_table_limit("LOAD HISTORY AREA", 2147483647, nstep);
        return false;
    }
    const int p = IAMD03(file, static_cast<int>(S));
    if (database_failed()) return false;
    ss.TOTAL_HISTORY_POINTER = p;
    ss.MEMBER_HISTORY_POINTER = p + 6 * nstep;

    // The fill goes through a zero block of its own: a work-array size of 0 or less would make no
    // progress, and a larger one than the block limit gains nothing.
    const int arrdim = card_int_plus_tenth(MEMBER_STATE.ARRDIM);
    const int block = arrdim >= 1 && arrdim <= ZERO_BLOCK_LIMIT ? arrdim : ZERO_BLOCK_LIMIT;
    const std::vector<float> zeros(static_cast<std::size_t>(std::min<long>(block, S)), 0.0f);
    int pointer = p;
    for (long left = S; left > 0;) {
        const int count = static_cast<int>(std::min<long>(left, block));
        MAWT02(file, pointer, count, std::span<const float>(zeros.data(), static_cast<std::size_t>(count)));
        if (database_failed()) return false;
        left -= count;
    }
    return true;
}

}  // namespace

void STEP_SERIES_ARRAYS_ALLOCATE(const int& n, int& status) {
    status = 0;
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    for (long k = 1; k <= 10; ++k) {
        std::vector<float>& v = STEP_SERIES_ARRAYS.vector(k);
        try {
            if (STEP_SERIES_FAILING_VECTOR == k) throw std::bad_alloc();
            // A second set-up (a measured sea over several depths) finds the vectors allocated:
            // they are released and made again at the new length.
            std::vector<float>().swap(v);
            v.resize(size);
        } catch (const std::bad_alloc&) {
            std::vector<float>().swap(v);
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(/A,I0/)", "ERROR ALLOCATING IRREGULAR WAVE ARRAY", ALLOCATION_FAILURE_STAT);
            status = -1;
        }
    }
    STEP_SERIES_FAILING_VECTOR = 0;
    for (long k = 1; k <= 9; ++k) std::fill(STEP_SERIES_ARRAYS.vector(k).begin(), STEP_SERIES_ARRAYS.vector(k).end(), 0.0f);
}

void SETSIM(int mdfile, int& status) {
    status = 0;
    const bool grid = LOAD_LOGICALS.GRID_SEA_PATH != 0;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    MemberStateBlock& ms = MEMBER_STATE;

    const auto end = [&] {
        if (status >= 0) return;
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(A/A,I5)", " *** ERROR RETURN FROM SETSIM", "     ERROR FLAG = ", status);
    };

    // 1. Grid model.
    if (grid && !restore_grid_model(mdfile)) {
        status = -1;
        end();
        return;
    }
    // A new grid: the look-ups search their cell and read their window afresh.
    if (grid) GRID_LOOKUP_RESET();

    // 2. Pass and member state.
    ss.NSTEP = card_int_plus_tenth(SEASTS(SEASTS_STEPS));
    // With impact loads the pass runs over the instants of the load time vector, which adaptive
    // stepping makes more than the equal steps: the step table and the series hold them all.
    if (IMPACT_SWITCHES.IMPACT_FLAG != 0) {
        ss.NSTEP = static_cast<int>(TIMe_vec_load.size());
        // Every instant is a load case of its own: the load-case count, the record indices and the
        // node-load array of the loads file must hold them all.
        STEPS_PER_SEA_STATE = ss.NSTEP;
    }
    ss.ICUR = card_int_plus_tenth(SEASTS(SEASTS_CURRENT_TABLE));
    ss.LOACON = card_int_plus_tenth(SEASTS(SEASTS_LOACON));
    ss.MEMCON = card_int_plus_tenth(SEASTS(SEASTS_MEMCON));
    ss.IW = 1;

    // 3. Per-step series.
    const int n = IMPACT_SWITCHES.IMPACT_FLAG != 0 ? static_cast<int>(TIMe_vec_load.size()) : ss.NSTEP;
    int st = 0;
    STEP_SERIES_ARRAYS_ALLOCATE(n, st);
    // The pass totals that the load summary lists have one entry per load instant too.
    TimeStepLoadTotalsBlock& h = TIME_STEP_LOAD_TOTALS;
    try {
        for (std::vector<float>* v : {&h.LX, &h.LY, &h.LZ, &h.MX, &h.MY, &h.MZ})
            v->assign(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
    } catch (const std::bad_alloc&) {
        h = TimeStepLoadTotalsBlock{};
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(/A,I0/)", "ERROR ALLOCATING IRREGULAR WAVE ARRAY", ALLOCATION_FAILURE_STAT);
        st = -1;
    }
    status = st;

    // 4. Directions.
    const float theta = IRREGULAR_SEA_DATA.SPECTRUM(1).DIRECTION / 180.0f * 3.1415927f;
    ms.T0 = SEASTS(SEASTS_START);
    ms.DELTAT = SEASTS(SEASTS_TIME_STEP);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    ms.COSB = c;
    ms.SINB = s;
    const float blockage = SEASTS(SEASTS_BLOCKAGE);
    LCP_COEFFICIENT_STATE.BLOCKAGE_FACTOR = blockage > 0.0f ? blockage : 1.0f;
    ms.ROT1 = {{c, -s, s, c}};
    ms.ROT2 = {{c, s, -s, c}};
    for (long l = 1; l <= std::clamp(IRREGULAR_SEA_DATA.NSPEC, 1, 2); ++l) {
        const float th = IRREGULAR_SEA_DATA.SPECTRUM(l).DIRECTION / 180.0f * 3.1415927f;
        const float cl = std::cos(th);
        const float sl = std::sin(th);
        const float words[8] = {cl, -sl, sl, cl, cl, sl, -sl, cl};
        for (int w = 0; w < 8; ++w) IRREGULAR_SEA_DATA.set_R4(l, 4 + w, words[w]);
    }
    GRID_TRANSFORM.ROT1 = ms.ROT1;
    GRID_TRANSFORM.ROT2 = ms.ROT2;
    GRID_TRANSFORM.DEPTH = WATER_DEPTH_STATE.DEPTH;
    GRID_TRANSFORM.MDFILE = mdfile;
    ms.MAXMEM = 20;
    ms.NUMMEM = 0;

    // 5. Load-history area of the grid path.
    if (grid && !reserve_load_history(ss.NSTEP)) status = -1;

    // 6. End.
    end();
}

}  // namespace tuvel
