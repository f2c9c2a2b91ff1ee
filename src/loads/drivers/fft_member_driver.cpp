// Time-simulation loads of one member on the FFT sea: impact loads, the kinematics series at three
// stations of the member computed once per sea state, and per load step the surface crossing, the
// member loads and their sums into the load histories of the pass.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "state/sea/irregular_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/run/simulation_control.hpp"
#include "runtime/unit_conversions.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/impact_force_data.hpp"
#include "state/run/impact_switches.hpp"
#include "state/run/load_time_vector.hpp"
#include "loads/drivers/crossing_stations.hpp"
#include "loads/drivers/fft_member_driver.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/member_state.hpp"
#include "loads/drivers/time_driver_steps.hpp"
#include "loads/integration/fft_member_loads.hpp"
#include "loads/integration/maccamy_fuchs.hpp"
#include "loads/integration/station_kinematics.hpp"
#include "loads/integration/surface_intersection.hpp"
#include "output/time_series_files.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/sea/constrained_wave_settings.hpp"
#include "timesim/irregular_kinematics_fft.hpp"
#include "state/sea/newwave_settings.hpp"
#include "state/run/step_series_arrays.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace tuvel {

namespace {

using Vec3 = std::array<float, 3>;

int lu() { return LISTING_CONTROL.LU; }

Vec3 point_of(const Table1<float, 3>& t) { return {t(1), t(2), t(3)}; }

void set_point(Table1<float, 3>& t, const Vec3& p) {
    for (int k = 1; k <= 3; ++k) t(k) = p[static_cast<std::size_t>(k - 1)];
}

// Seconds on the steady clock, read only for the phase times.
double now_if(bool enabled) {
    return enabled ? std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() : 0.0;
}

// Value between samples a and b at fraction f; equal neighbours give a.
float between(float a, float b, float f) { return std::fabs(b - a) < 1e-6f ? a : a + f * (b - a); }

// The crossing steps' kinematics from stations along the member (see crossing_stations.hpp) cost
// the stations' series, each about SERIES_COST x N log2 N processor nanoseconds (KINEMATICS_SHARE
// of it for the kinematics alone, ELEVATION_SHARE for the elevation alone), and STEP_COST per
// crossing step; the sums on every wave line at the points of a crossing step cost about
// LINE_COST x NF, growing by LINE_GROWTH per doubling of N beyond 2^14 as their factors leave the
// cache (measured on the benchmark jacket, N from 2^14 to 2^16). The cheaper way is taken.
constexpr double SERIES_COST = 0.52, KINEMATICS_SHARE = 0.8, ELEVATION_SHARE = 0.22, STEP_COST = 2000.0,
                 LINE_COST = 2.3, LINE_GROWTH = 0.07;
// With Wheeler stretching the stations spare the crossing search's sums alone, taken as
// SEARCH_SHARE of LINE_COST, and, where their whole series are kept, the synthesis of the
// elevation series of each crossing step's two points (an elevation station's share each).
constexpr double SEARCH_SHARE = 0.5;
// At most STATION_LIMIT stations of each kind per member.
constexpr int STATION_LIMIT = 4096;
// Polishing steps of the crossing point at most, after the card's search.
constexpr int POLISH_STEPS = 8;
// Where the elevations of every elevation station at every kept sample would not fit the kept
// values at once, a member keeps at each sample only the stations around the points its crossing
// search visits there: a first search on every COARSE_EVERY-th station (and the last) shows where
// the points lie, and each sample keeps the stations of its points' stencils, WINDOW_MARGIN more
// on either side (a point outside them sums the lines). The samples need WINDOW_ROOM values each,
// about, for this to be chosen.
constexpr std::size_t COARSE_EVERY = 16;
constexpr int WINDOW_MARGIN = 8;
constexpr std::size_t WINDOW_ROOM = 48;
constexpr std::size_t WINDOW_CHUNK = 8;   // stations made at a time for the windows

// A crossing step of a member on stations: its sample pair, its crossing point P and the midpoint
// of the wet part with their elevations above still water, and the interpolation stencils of the
// kinematics at the two (distance, first station, stations in use).
struct CrossingStep {
    int step = 0;
    std::uint32_t k = 0;   // sample (1-based)
    float f = 0.0f;        // fraction towards sample k + 1
    Vec3 P{};
    float eta_P = 0.0f, eta_mid = 0.0f;
    std::array<double, 2> at{};   // the two points' distances from end 1
    std::array<int, 2> first{};
    std::array<std::uint8_t, 2> width{};
};

// A point of a crossing step on kinematics stations as the stations' pass reads it: its distance
// from end 1, the slots of its two samples and the fraction between them, and its stencil.
struct StencilUse {
    double at = 0.0;
    std::uint32_t s0 = 0, s1 = 0;
    float f = 0.0f;
    int first = 0;
    std::uint8_t width = 0;
};

}  // namespace

void DETL84_FFT(int& IERR) {
    IERR = 0;
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    const RunControlBlock& rc = RUN_CONTROL;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const float depth = WATER_DEPTH_STATE.DEPTH;

    auto leave = [&] {
        MACCAMY_FUCHS_SWITCH.SWITCH = 0;
        FFT_KINEMATICS_SWITCHES.SEA_HELD = 0;
        FFT_MEMBER_CONSTANTS.keep = false;
        TIME_DRIVER_LEAVING_TRACES("DETL84");
    };
    auto fail = [&](int flag) {
        IERR = flag;
        TIME_DRIVER_ERROR_LINES(IERR, true);
        leave();
    };
    auto allocation_failed = [&] {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(5X,A,I8)", " Array allocation error, stat=", 1);
        fail(-1);
    };

    // 1. The FFT grid and the direction set.
    const SeainFftStateBlock& fft = SEAIN_FFT_STATE;
    const int n = fft.NEXP;
    const int N = n >= 0 && n <= 30 ? 1 << n : 0;
    const int NF = N / 2 + 1;
    const float dt = fft.DT;
    const std::vector<float>& grid = IRREGULAR_SEA_ARRAYS.OMEGA_GRID;
    const float dw = grid.size() >= 2 ? grid[1] - grid[0] : 0.0f;
    ss.IW = 1;
    const FftDirections sea_directions = FFT_SEA_DIRECTIONS();
    const int ndir = sea_directions.ndir;
    const std::span<const float> directions = sea_directions.span();

    // 2. Work series of the three stations, kept from member to member (every member's series
    // fill them whole).
    const std::size_t samples = static_cast<std::size_t>(N) + 1;
    static std::array<std::vector<float>, 3> station;
    try {
        for (auto& s : station) s.resize(samples * 7);
    } catch (const std::bad_alloc&) {
        return allocation_failed();
    }

    // 3. Traces.
    TIME_DRIVER_ENTRY_TRACES("DETL84");

    // 4. Vertical member.
    const Vec3 P1 = point_of(ms.P1), P2 = point_of(ms.P2);
    const bool vertical = std::fabs(P1[0] - P2[0]) < 1e-6f && std::fabs(P1[1] - P2[1]) < 1e-6f;
    const WorkArray<int>& membex = SLOA84_WORK_ARRAYS.MEMBEX;
    const int extid = ms.IBELM >= 1 && ms.IBELM <= membex.rows ? membex(ms.IBELM) : ms.IBELM;
    const bool adaptive = LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING != 0;
    // The time of load step istep (within the load time vector under adaptive stepping), and the
    // sample pair of instant t: sample k (1-based) and the fraction f towards k + 1; false when
    // the instant lies outside the series.
    auto step_time = [&](int istep) {
        return adaptive ? static_cast<float>(TIMe_vec_load[static_cast<std::size_t>(istep - 1)])
                        : static_cast<float>(istep - 1) * SEASTS(SEASTS_TIME_STEP) + ms.T0;
    };
    auto sample_pair = [&](float t, long& k, float& f) {
        const double position = dt > 0.0f ? std::floor(static_cast<double>(t / dt)) : -1.0;
        k = t == 0.0f ? 1 : (position >= 0.0 && position < 2147483647.0 ? static_cast<long>(position) + 1 : -1);
        if (k < 1 || k > N) return false;
        f = (t - static_cast<float>(k - 1) * dt) / dt;
        return true;
    };
    const bool impact = IMPACT_SWITCHES.IMPACT_FLAG != 0;
    const bool constrained = CONSTRAINED_WAVE_SETTINGS.OPT > 0;
    auto add_total = [&](int k, const Vec3& f, const Vec3& m) { return ADD_TO_TOTAL_LOAD_HISTORY(k, f, m); };

    // The residual at which the crossing point's polish (below) stops: 0.2 micron, or a few units
    // in the last place of the elevation above still water.
    const float polish_residual = METRES_TO_USER_LENGTH(2e-7f);
    auto resolution_at = [&](float surface) {
        return std::max(polish_residual, 4.0f * (std::nextafter(std::fabs(surface), INFINITY) - std::fabs(surface)));
    };
    // Crossing-search settings: those of the MWIA card as the input completed them, else the
    // defaults the card would get.
    NewwaveSettingsBlock mwia = NEWWAVE_SETTINGS;
    if (mwia.MWIA_COUNT == 0) {
        mwia.ITERATION_LIMIT = 100;
        mwia.TOLERANCE1 = METRES_TO_USER_LENGTH(2e-4f);
        mwia.TOLERANCE2 = METRES_TO_USER_LENGTH(5e-4f);
        mwia.OPTION = 0;
    }

    // MacCamy-Fuchs factors of the member at three levels, and the factors of one level with the
    // inertia coefficient at a point handed to the FFT kinematics.
    auto mf_factors = [&](const std::array<float, 3>& levels) {
        int st = 0;
        MACCAMY_FUCHS_CM_FACTORS(ms.IBELM, levels, NF, st);
        return st >= 0;
    };
    auto mf_point = [&](int lvl, const Vec3& p) {
        IrregularSeaArraysBlock& a = IRREGULAR_SEA_ARRAYS;
        const std::size_t nf = static_cast<std::size_t>(a.NF), from = nf * static_cast<std::size_t>(lvl - 1);
        if (a.NF < NF || a.MACCAMY_FUCHS_FACTORS.size() < from + nf || a.MACCAMY_FUCHS_COLUMN.size() < nf) {
            runtime::write_limit_error("MACCAMY_FUCHS_FACTORS", static_cast<int>(a.MACCAMY_FUCHS_FACTORS.size()),
                                       static_cast<int>(from + nf));
            return false;
        }
        std::copy_n(a.MACCAMY_FUCHS_FACTORS.begin() + static_cast<std::ptrdiff_t>(from), nf, a.MACCAMY_FUCHS_COLUMN.begin());
        int iscd = 0, iscm = 0, st = 0;
        float diai = 0.0f, diad = 0.0f;
        MEMBER_DRIVER_CALLEES.CHYD84(p, iscd, iscm, diai, diad, st);
        if (st < 0) return false;
        MACCAMY_FUCHS_SWITCH.SWITCH = -1;
        MACCAMY_FUCHS_SWITCH.CM = ms.CM1;
        return true;
    };

    const int nsea = 1;   // the time-simulation sea input sets one sea state
    for (int isea = 1; isea <= nsea; ++isea) {
        ss.ISEA = isea;
        // The member loads keep what does not change from step to step of this member in this sea.
        FFT_MEMBER_CONSTANTS.start_member();

        // 5. Impact loads.
        if (impact) {
            int st = 0;
            FFT_DRIVER_IMPACT_CALLEES.IMPACT_MEMBER_EVALUATE(P1, P2, isea, st);
            if (st < 0) return fail(-1);
            const ImpactForceDataBlock& im = IMPACT_FORCE_DATA;
            if (im.MEMber_is_in_impact_zone != 0) {
                int first = 0, last = 0;
                FFT_DRIVER_IMPACT_CALLEES.IMPACT_STEP_RANGE(im.IMPact_start_time, im.IMPact_rampup_duration + im.IMPact_duration, extid, first,
                                  last, st);
                if (st < 0) return fail(-1);
                for (int k = first; k <= last; ++k) {
                    if (adaptive && (k < 1 || static_cast<std::size_t>(k) > TIMe_vec_load.size())) {
                        runtime::write_limit_error("TIMe_vec_load", static_cast<int>(TIMe_vec_load.size()), k);
                        return fail(-1);
                    }
                    const float t = adaptive ? static_cast<float>(TIMe_vec_load[static_cast<std::size_t>(k - 1)])
                                             : static_cast<float>(k - 1) * ms.DELTAT + ms.T0;
                    Vec3 F{}, q{}, M{};
                    const Vec3 ref{};
                    int state = 0, st2 = 0;
                    FFT_DRIVER_IMPACT_CALLEES.IMPACT_FORCE_AT_TIME(isea, t, std::span<const float, 9>(ms.ROTM.data(), 9),
                                         std::span<const float, 9>(ms.ROTINV.data(), 9), ref, F, q, M, state, st2);
                    if (st2 == -4) return fail(-4);
                    if (st2 < 0) return fail(-1);
                    if (state > 0) break;
                    if (state < 0) continue;
                    if (!add_total(k, F, M)) return fail(-1);
                    if (rc.WRITE_LOADS > 0 && rc.OPTI(5) != 1) {
                        ss.ISTAT = k;
                        FFT_DRIVER_IMPACT_CALLEES.IMPACT_LOAD_RECORD(q, ms.IBELM, mk.LENGTH, std::span<const float, 9>(ms.TRANS.data(), 9), st);
                        if (st == -1) return fail(-1);
                    }
                }
            }
            // The printout comes whether the member is in the impact zone or not.
            if (im.MEMber_print_flag > 0) FFT_DRIVER_IMPACT_CALLEES.IMPACT_MEMBER_PRINT(6, extid, P1, P2);
        }

        // 6, 7. Load-component switches.
        ss.ISTAT = 0;
        IERR = 0;
        LoadComponentSwitchesBlock& sw = LOAD_COMPONENT_SWITCHES;
        LoadLogicalsBlock& ll = LOAD_LOGICALS;
        if (LOAD_SWITCHES.SLOT(SLOT_LOADMOR) == 0) ll.WAVE_CURRENT_OFF = -1;
        switch (LOAD_SWITCHES.SLOT(SLOT_LOADBUO)) {
            case 0: sw.STEEL_BUOYANCY = sw.MGRW_BUOYANCY = 0; break;
            case 2: sw.MGRW_BUOYANCY = 0; sw.STEEL_BUOYANCY = -1; break;
            case 3: sw.STEEL_BUOYANCY = 0; sw.MGRW_BUOYANCY = -1; break;
            default: sw.STEEL_BUOYANCY = -1; break;
        }
        if (LOAD_SWITCHES.SLOT(SLOT_LOADWEIGHT) == 0) sw.MGRW_WEIGHT = 0;
        sw.MGRW_CONSIDERED = sw.MGRW_WEIGHT != 0 || sw.MGRW_BUOYANCY != 0 ? -1 : 0;
        sw.MGRW_WEIGHT_AND_BUOYANCY = sw.MGRW_WEIGHT != 0 && sw.MGRW_BUOYANCY != 0 ? -1 : 0;
        ll.MGRW_BUOYANCY_ONLY = sw.MGRW_WEIGHT == 0 && sw.MGRW_BUOYANCY != 0 ? -1 : 0;
        ll.MGRW_WEIGHT_ONLY = sw.MGRW_WEIGHT != 0 && sw.MGRW_BUOYANCY == 0 ? -1 : 0;

        // 9. Still-water band.
        float hssum = 0.0f;
        for (int l = 1; l <= std::min(IRREGULAR_SEA_DATA.NSPEC, 2); ++l) hssum += IRREGULAR_SEA_DATA.SPECTRUM(l).HS;
        const float zhi = depth + 1.5f * hssum, zlo = depth - 1.5f * hssum;
        const int band = P1[2] >= zhi && P2[2] >= zhi ? 1 : (P1[2] <= zlo && P2[2] <= zlo ? -1 : 0);

        // 10. The member clipped at the sea bed.
        MemberLoadTotalsBlock& tot = MEMBER_LOAD_TOTALS;
        for (int c = 1; c <= 3; ++c) tot.FORCE_SUM(c) = tot.MOMENT_SUM(c) = 0.0f;
        auto reset_member = [&]() {
            ms.EXPOSED_LENGTH = mk.LENGTH;
            ms.DIST1 = ms.DIST2 = 0.0f;
            set_point(mk.XP1, P1);
            set_point(mk.XP2, P2);
            int st = 0;
            MEMBER_DRIVER_CALLEES.BINT84(st);
            return st >= 0;
        };
        if (!reset_member()) return fail(-1);

        // 11. MacCamy-Fuchs inertia of a large vertical member at three levels.
        const Vec3 X1 = point_of(mk.XP1), X2 = point_of(mk.XP2);
        const std::array<Vec3, 3> at{X1, X2, Vec3{0.5f * (X1[0] + X2[0]), 0.5f * (X1[1] + X2[1]), 0.5f * (X1[2] + X2[2])}};
        int mf = 0;
        MACCAMY_FUCHS_APPLIES(rc.OPTI(4), ms.DIA, ms.THETA, mf);
        ms.MACCAMY_FUCHS_FLAG = mf;
        MACCAMY_FUCHS_SWITCH.SWITCH = 0;
        if (mf != 0 && !mf_factors({at[0][2], at[1][2], at[2][2]})) return fail(-1);

        // 12. Station series at the clipped ends and their midpoint (none for a member above the
        // band the waves reach, which no step reads).
        FftDriverPhaseTimes& times = FFT_DRIVER_PHASE_TIMES;
        const double series_start = now_if(times.enabled);
        FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
        const bool never_wet = band == 1 && !constrained;
        for (std::size_t s = 0; s < 3 && !never_wet; ++s) {
            if (mf != 0 && !mf_point(static_cast<int>(s) + 1, at[s])) return fail(-1);
            int st = 0;
            IRREGULAR_KINEMATICS_FFT(at[s][0], at[s][1], at[s][2], ndir, directions, NF, n, N, dw, station[s], st);
            if (st < 0) return fail(-1);
        }
        if (times.enabled) times.station_series += now_if(true) - series_start;
        // Over the steps the sea stays that of the station series.
        FFT_KINEMATICS_SWITCHES.SEA_HELD = -1;
        const int nsteps = impact ? static_cast<int>(TIMe_vec_load.size()) : ss.NSTEP;

        // 12a. Stations along a member that crosses the surface, where they cost less than the
        // sums on every wave line at the points of its crossing steps (see crossing_stations.hpp):
        // elevation stations along the whole member and kinematics stations. A first pass over the
        // crossing steps finds each one's crossing point and the midpoint of its wet part on the
        // elevation stations, whose values at the samples the steps read are all kept where they
        // fit the kept values, else only in windows around the points the search visits (found
        // by a search on every COARSE_EVERY-th station first), else made in blocks of samples
        // that fit; a second pass takes each kinematics station's values at those
        // samples once and adds its share of the kinematics at the points of every step (their
        // interpolation weights are known by then). The steps then read what the passes found, so
        // that what a member keeps grows with its crossing steps alone, not with its stations.
        // With Wheeler stretching only the first pass runs on stations.
        static std::vector<double> along;            // kinematics stations' distances from end 1
        static std::vector<Vec3> along_points;       // and their points
        static std::vector<double> along_eta;        // elevation stations' distances from end 1
        static std::vector<Vec3> eta_points;         // and their points
        static std::vector<int> slot;                // kept slot of each sample (0-based), or -1
        static std::vector<std::size_t> kept;        // sample of each slot, in the order of need
        static std::vector<std::size_t> picks;       // samples of the block's slots
        // The elevations at the kept samples, until the crossing points are found, and then the
        // kinematics' values and sums share one room, kept from member to member: a member never
        // holds both (nor does freeing and making them anew scatter the heap).
        static std::unique_ptr<std::byte[]> room;
        static std::size_t room_bytes = 0;
        auto room_of = [&](std::size_t bytes) {
            if (room_bytes < bytes) {
                room.reset();
                room_bytes = 0;
                room = std::make_unique_for_overwrite<std::byte[]>(bytes);
                room_bytes = bytes;
            }
            return room.get();
        };
        float* kept_values = nullptr;      // per elevation station 1 per slot of the block
        float* station_values = nullptr;   // one kinematics station's channels, 7 per slot
        double* crossing_sums = nullptr;   // the kinematics of the steps' points, six per entry
        static std::vector<CrossingStep> crossing;   // the member's crossing steps, in order
        static std::vector<std::uint32_t> entry_of;      // per crossing step: its points' entries
        static std::vector<std::uint32_t> first_start;   // where each station's entries start
        const Vec3 axis{X2[0] - X1[0], X2[1] - X1[1], X2[2] - X1[2]};
        const float span_length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        // The distance from end 1 of a point's projection on the member, of the point as stored
        // (near the surface the short waves' kinematics change by 1e-5 of their size over a unit
        // in the last place of a height, so stations and points are measured alike and exactly).
        auto distance_of = [&](const Vec3& p) {
            double d = 0.0;
            for (std::size_t c = 0; c < 3; ++c)
                d += (static_cast<double>(p[c]) - static_cast<double>(X1[c])) * static_cast<double>(axis[c]);
            return d / static_cast<double>(span_length);
        };
        // The points of the stations at distances s and their distances as distance_of measures
        // them; false when two would no longer be in order. The station on still water (index
        // swl) lies on it exactly: one just above would take the still-water level's kinematics,
        // not those of the field below.
        auto station_points = [&](std::vector<double>& s, std::vector<Vec3>& points, int swl) {
            points.resize(s.size());
            for (std::size_t i = 0; i < s.size(); ++i) {
                const float r = static_cast<float>(s[i] / static_cast<double>(span_length));
                points[i] = Vec3{X1[0] + r * axis[0], X1[1] + r * axis[1], X1[2] + r * axis[2]};
                if (i == 0) points[i] = X1;
                if (i + 1 == s.size()) points[i] = X2;
                if (static_cast<int>(i) == swl) points[i][2] = depth;
                s[i] = distance_of(points[i]);
                if (i > 0 && !(s[i] > s[i - 1])) return false;
            }
            return true;
        };
        int swl_station = -1;
        // With Wheeler stretching the stations serve the crossing search and (kept whole) the
        // elevation series of P and of the midpoint, from which their stretching is made: their
        // stretched kinematics are summed on the lines.
        const bool wheeler = ll.WHEELER_STRETCHING != 0;
        bool stations = false, kinematics_stations = false;
        std::size_t crossing_limit = 0;   // the crossing steps the records have room for
        std::size_t block_slots = 0, block_first = 0;
        bool block_made = false;
        // How the elevations are kept: in blocks of samples (every station), on the coarse stations
        // at every sample, or in windows of stations per sample.
        enum class Store { blocks, coarse, windows };
        Store store = Store::blocks;
        bool windowed = false;   // the member keeps windows (after its coarse search)
        // With Wheeler stretching, where every elevation station's whole series fits the kept
        // values: the series are kept through the steps, and the stretching of the crossing
        // steps' points takes their elevation series from them (extremes and samples) instead of
        // making each point's own by a transform (a vertical member's points share one, made once).
        bool whole = false;
        bool bounds_made = false;                            // extremes_blocks made of the kept series
        static StationSeriesBlocks extremes_blocks;
        static std::vector<int> coarse_index;                // fine station of each coarse station
        static std::vector<double> coarse_at;                // and its distance from end 1
        static std::vector<std::array<int, 4>> window;       // per slot: two ranges of stations [lo, hi)
        static std::vector<std::size_t> window_at;           // per slot: where its values start
        static std::vector<float> one_station;               // a few stations' values at every slot
        static std::vector<int> held;                        // windows holding each station (0: none)
        int touched_lo = 0, touched_hi = -1;                 // stencil starts the coarse search visits
        double built = 0.0;   // seconds spent making blocks (counted with the station series)
        if (band == 0 && !constrained && mf == 0 && hssum > 0.0f &&
            FFT_CROSSING_METHOD.choice >= 0 && span_length > 0.0f) {
            const double stations_start = now_if(times.enabled);
            long crossings = 0;
            bool known = true;
            try {
                slot.assign(samples, -1);
                kept.clear();
                for (int istep = 1; istep <= nsteps && known; ++istep) {
                    // (A step outside the load time vector or the series reports it when it comes.)
                    long k = 0;
                    float f = 0.0f;
                    known = !(adaptive && static_cast<std::size_t>(istep) > TIMe_vec_load.size()) &&
                            sample_pair(step_time(istep), k, f);
                    if (!known) break;
                    const auto q = static_cast<std::size_t>(k - 1);
                    const float z1 = between(station[0][q], station[0][q + 1], f) + depth;
                    const float z2 = between(station[1][q], station[1][q + 1], f) + depth;
                    if ((X1[2] >= z1 && X2[2] >= z2) || (X1[2] <= z1 && X2[2] <= z2)) continue;
                    ++crossings;
                    for (std::size_t m = q; m <= (f != 0.0f ? q + 1 : q); ++m) {
                        if (slot[m] >= 0) continue;
                        slot[m] = static_cast<int>(kept.size());
                        kept.push_back(m);
                    }
                }
                if (known && crossings > 0) {
                    const float kmax = FFT_SEA_WAVE_NUMBER_LIMIT(ndir, directions, NF, dw);
                    // (With Wheeler stretching no kinematics stations.)
                    int none = 0;
                    along.clear();
                    swl_station = -1;
                    const bool laid =
                        CROSSING_STATION_LAYOUT(X1, X2, depth, kmax, true, STATION_LIMIT, along_eta, none) &&
                        station_points(along_eta, eta_points, -1) &&
                        (wheeler || (CROSSING_STATION_LAYOUT(X1, X2, depth, kmax, false, STATION_LIMIT, along, swl_station) &&
                                     station_points(along, along_points, swl_station)));
                    if (laid) {
                        const std::size_t row = along_eta.size(), limit = FFT_CROSSING_METHOD.value_limit;
                        whole = wheeler && !vertical && samples <= limit / row;
                        if (whole) {
                            kept.resize(samples);
                            for (std::size_t m = 0; m < samples; ++m) {
                                kept[m] = m;
                                slot[m] = static_cast<int>(m);
                            }
                        }
                        const std::size_t coarse = (row - 2) / COARSE_EVERY + 2;
                        windowed = limit / row < kept.size() && coarse >= static_cast<std::size_t>(CROSSING_STENCIL) &&
                                   limit / coarse >= kept.size() && limit / WINDOW_ROOM >= kept.size();
                        block_slots = windowed ? kept.size() : std::min(kept.size(), std::max<std::size_t>(2, limit / row));
                        const std::size_t blocks = (kept.size() + block_slots - 1) / block_slots;
                        const double series = ELEVATION_SHARE * static_cast<double>(row * blocks + (windowed ? coarse : 0)) +
                                              (wheeler ? 0.0 : KINEMATICS_SHARE * static_cast<double>(along.size()));
                        const double beyond = std::max(0, n - 14);
                        const double series_cost = series * N * n * SERIES_COST + static_cast<double>(crossings) * STEP_COST;
                        // (Kept whole, the stations spare each crossing step the synthesis of its
                        // two points' elevation series too.)
                        const double direct_cost =
                            static_cast<double>(crossings) *
                            (NF * LINE_COST * (1.0 + LINE_GROWTH * beyond) * (wheeler ? SEARCH_SHARE : 1.0) +
                             (whole ? 2.0 * ELEVATION_SHARE * N * n * SERIES_COST : 0.0));
                        stations = FFT_CROSSING_METHOD.choice > 0 || series_cost < direct_cost;
                        kinematics_stations = stations && !wheeler;
                        windowed = windowed && stations;
                        whole = whole && stations;
                        if (stations) {
                            crossing_limit = static_cast<std::size_t>(crossings);
                            if (!windowed) kept_values = reinterpret_cast<float*>(room_of(block_slots * row * sizeof(float)));
                            if (whole) {
                                extremes_blocks.room_for(row, samples);
                                ++FFT_CROSSING_METHOD.whole_members;
                            }
                            crossing.clear();
                            if (crossing.capacity() < crossing_limit) crossing.shrink_to_fit();
                            crossing.reserve(crossing_limit);
                        }
                    }
                }
            } catch (const std::bad_alloc&) {
                return allocation_failed();
            }
            if (times.enabled) times.station_series += now_if(true) - stations_start;
        }
        // The elevation of elevation station i at the samples `at` into `values` (room for
        // `room`); a station at an end of the member takes the end's series.
        auto elevation_at = [&](std::size_t i, std::span<const std::size_t> at, float* values, std::size_t room) {
            if (i == 0 || i + 1 == along_eta.size()) {
                const std::vector<float>& whole = station[i == 0 ? 0 : 1];
                for (std::size_t j = 0; j < at.size(); ++j) values[j] = whole[at[j]];
                return true;
            }
            const Vec3& p = eta_points[i];
            int st = 0;
            IRREGULAR_KINEMATICS_FFT_SAMPLES(p[0], p[1], p[2], ndir, directions, NF, n, N, dw, at, 1,
                                             std::span<float>(values, room), 1, st);
            return st >= 0;
        };
        // The elevation stations' values at the block of slots from `first` on.
        auto make_block = [&](std::size_t first) {
            const double start = now_if(times.enabled);
            const std::size_t last = std::min(first + block_slots, kept.size());
            picks.assign(kept.begin() + static_cast<std::ptrdiff_t>(first), kept.begin() + static_cast<std::ptrdiff_t>(last));
            for (std::size_t i = 0; i < along_eta.size(); ++i)
                if (!elevation_at(i, picks, kept_values + block_slots * i, block_slots)) return false;
            block_first = first;
            block_made = true;
            if (times.enabled) {
                const double spent = now_if(true) - start;
                times.station_series += spent;
                built += spent;
            }
            return true;
        };

        // The sample pair of the step on hand, and the elevation above still water that point_at
        // found last (the residual of the crossing search is taken from it, not from the
        // elevation above the sea bed, whose last place in single precision is coarser).
        long k = 0;
        float f = 0.0f;
        float surface = 0.0f;
        std::array<float, 7> instant{};
        // The seven channels (the elevation alone without `full`) at a point at the instant of
        // (k, f), the linear interpolation of its two samples (an instant on a sample takes that
        // sample alone): the elevation from the elevation stations where the member has them,
        // else everything from the sums on the wave lines.
        auto point_at = [&](const Vec3& p, bool full, Table1<float, 7>& r) {
            const std::size_t q = static_cast<std::size_t>(k - 1);
            const int s0 = stations ? slot[q] : -1, s1 = stations && f != 0.0f ? slot[q + 1] : s0;
            if (!full && s0 >= 0 && s1 >= 0 && kept_values != nullptr) {
                std::array<double, CROSSING_STENCIL> w{};
                const int last = static_cast<int>(along_eta.size()) - 1;
                const double at = distance_of(p);
                // The stencil's first values at slots s0 and s1 (none: outside what is kept) and the
                // step from one station's value to the next.
                const float* v0 = nullptr;
                const float* v1 = nullptr;
                std::size_t stride = 1, width = 0;
                if (store == Store::coarse) {
                    const int fine = CROSSING_STATION_FIRST(along_eta, 0, last, at);
                    touched_lo = std::min(touched_lo, fine);
                    touched_hi = std::max(touched_hi, fine);
                    const int top = static_cast<int>(coarse_at.size()) - 1;
                    const auto first = static_cast<std::size_t>(CROSSING_STATION_STENCIL(coarse_at, 0, top, at, w));
                    width = static_cast<std::size_t>(std::min(CROSSING_STENCIL, top + 1));
                    stride = kept.size();
                    v0 = kept_values + first * stride + static_cast<std::size_t>(s0);
                    v1 = kept_values + first * stride + static_cast<std::size_t>(s1);
                } else if (store == Store::windows) {
                    const int first = CROSSING_STATION_FIRST(along_eta, 0, last, at);
                    width = static_cast<std::size_t>(std::min(CROSSING_STENCIL, last + 1));
                    // The stencil within one of the slot's windows, else none.
                    auto in_window = [&](int s) -> const float* {
                        const std::array<int, 4>& r = window[static_cast<std::size_t>(s)];
                        const float* base = kept_values + window_at[static_cast<std::size_t>(s)];
                        const int end = first + static_cast<int>(width);
                        if (first >= r[0] && end <= r[1]) return base + (first - r[0]);
                        if (first >= r[2] && end <= r[3]) return base + (r[1] - r[0]) + (first - r[2]);
                        return nullptr;
                    };
                    v0 = in_window(s0);
                    v1 = in_window(s1);
                    if (v0 != nullptr && v1 != nullptr) CROSSING_STATION_STENCIL(along_eta, 0, last, at, w);
                } else if (static_cast<std::size_t>(std::abs(s1 - s0)) < block_slots) {
                    const auto first_slot = static_cast<std::size_t>(std::min(s0, s1));
                    const auto last_slot = static_cast<std::size_t>(std::max(s0, s1));
                    if ((!block_made || first_slot < block_first || last_slot >= block_first + block_slots) &&
                        !make_block(whole ? 0 : first_slot))
                        return false;
                    const auto first = static_cast<std::size_t>(CROSSING_STATION_STENCIL(along_eta, 0, last, at, w));
                    width = static_cast<std::size_t>(std::min(CROSSING_STENCIL, last + 1));
                    stride = block_slots;
                    v0 = kept_values + first * stride + (static_cast<std::size_t>(s0) - block_first);
                    v1 = kept_values + first * stride + (static_cast<std::size_t>(s1) - block_first);
                }
                if (v0 != nullptr && v1 != nullptr) {
                    auto sum = [&](const float* v) {
                        double total = 0.0;
                        for (std::size_t j = 0; j < width; ++j) total += w[j] * v[j * stride];
                        return total;
                    };
                    const double a = sum(v0);
                    surface = static_cast<float>(f == 0.0f ? a : a + f * (sum(v1) - a));
                    r(1) = surface + depth;
                    for (int c = 2; c <= 7; ++c) r(c) = 0.0f;
                    return true;
                }
            }
            FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = full ? -1 : 0;
            int st = 0;
            const int kk = static_cast<int>(k);
            IRREGULAR_KINEMATICS_FFT_INSTANT(p[0], p[1], p[2], ndir, directions, NF, n, N, dw, kk, f, instant, st);
            if (st < 0) return false;
            surface = instant[0];
            r(1) = instant[0] + depth;
            for (int c = 2; c <= 7; ++c) r(c) = full ? instant[static_cast<std::size_t>(c - 1)] : 0.0f;
            return true;
        };

        // The seven channels at a point of a crossing step under Wheeler stretching, the member's
        // elevation stations kept whole: the point's elevation series is their interpolation, of
        // which the extremes and the samples of the step give the stretching.
        auto stretched_at = [&](const Vec3& p, Table1<float, 7>& r) {
            if ((!block_made || block_first != 0) && !make_block(0)) return false;
            std::array<double, CROSSING_STENCIL> w{};
            const int last = static_cast<int>(along_eta.size()) - 1;
            const auto first = static_cast<std::size_t>(CROSSING_STATION_STENCIL(along_eta, 0, last, distance_of(p), w));
            const auto width = static_cast<std::size_t>(std::min(CROSSING_STENCIL, last + 1));
            std::array<float, CROSSING_STENCIL> wf{};
            for (std::size_t j = 0; j < width; ++j) wf[j] = static_cast<float>(w[j]);
            // (The step's samples from the same series as the extremes: a sample on the largest
            // value takes the highest level exactly, as the point's own series would give it.)
            const auto q = static_cast<std::size_t>(k - 1);
            std::array<float, 4> given{};
            if (!bounds_made) {
                extremes_blocks.make(kept_values, block_slots, along_eta.size(), samples);
                bounds_made = true;
            }
            STATION_SERIES_EXTREMES(kept_values + first * block_slots, block_slots, wf.data(), width, samples,
                                    extremes_blocks, first, q, std::min(q + 1, samples - 1), given);
            FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST = -1;
            int st = 0;
            const int kk = static_cast<int>(k);
            IRREGULAR_KINEMATICS_FFT_INSTANT(p[0], p[1], p[2], ndir, directions, NF, n, N, dw, kk, f, instant, st, &given);
            if (st < 0) return false;
            surface = instant[0];
            for (int c = 1; c <= 7; ++c) r(c) = instant[static_cast<std::size_t>(c - 1)];
            r(1) += depth;
            return true;
        };

        // The crossing point P of a member from x1 to x2 whose ends' elevations above the sea bed
        // are zwp1 and zwp2 (the surface crosses it); false with the failure's flag.
        auto crossing_point = [&](const Vec3& x1, const Vec3& x2, float zwp1, float zwp2, Vec3& P, int& flag) {
            const NewwaveSettingsBlock& mw = mwia;
            flag = -2;
            if (mw.ITERATION_LIMIT < 1) return false;
            flag = -1;
            if (vertical) {
                P = {x1[0], x1[1], zwp1};
                return true;
            }
            Table1<float, 7> rp{};
            Vec3 A = x1, B = x2;
            float rA = zwp1 - A[2], rB = zwp2 - B[2];
            float wA = rA, wB = rB;   // residuals used for the next point
            auto lerp = [&] {
                const float lam = wA / (wA - wB);
                return Vec3{A[0] + lam * (B[0] - A[0]), A[1] + lam * (B[1] - A[1]), A[2] + lam * (B[2] - A[2])};
            };
            P = lerp();
            float c = 0.99f;
            int last_replaced = 0;
            float rP = 0.0f;
            for (int it = 1;; ++it) {
                if (!point_at(P, false, rp)) return false;
                rP = surface - (P[2] - depth);
                const float ab = std::sqrt((A[0] - B[0]) * (A[0] - B[0]) + (A[1] - B[1]) * (A[1] - B[1]) +
                                           (A[2] - B[2]) * (A[2] - B[2]));
                if (std::fabs(rP) <= mw.TOLERANCE1 || ab < mw.TOLERANCE2) break;
                if (it >= mw.ITERATION_LIMIT) {
                    flag = -2;
                    return false;
                }
                wA = rA;
                wB = rB;
                if (std::fabs(rA) >= 1e-6f && std::fabs(rB) >= 1e-6f && std::fabs(rP) >= 1e-6f) {
                    const int sA = static_cast<int>(std::lround(rA / std::fabs(rA)));
                    const int sP = static_cast<int>(std::lround(rP / std::fabs(rP)));
                    const int replaced = sA == sP ? 1 : 2;
                    const float before = replaced == 1 ? rA : rB;
                    if (replaced == 1) {
                        A = P;
                        rA = rP;
                    } else {
                        B = P;
                        rB = rP;
                    }
                    wA = rA;
                    wB = rB;
                    if (mw.OPTION <= 1 && it > 2 && replaced == last_replaced) {
                        float m = 0.5f;
                        if (mw.OPTION == 0) {
                            m = 1.0f - rP / before;
                            if (m <= 0.0f || m > 1.0f) m = 0.5f;
                        }
                        c *= 0.99f;
                        if (replaced == 1) wB = rB * m * c;
                        else wA = rA * m * c;
                    }
                    last_replaced = replaced;
                }
                if (mw.OPTION == 2) {
                    P = {0.5f * (A[0] + B[0]), 0.5f * (A[1] + B[1]), 0.5f * (A[2] + B[2])};
                } else {
                    P = lerp();
                }
            }
            // Polish: while the residual is above the resolution, up to POLISH_STEPS steps of
            // false position with the Illinois change on the search's last bracket (P taking the
            // end of its sign), the point of the smallest residual kept. Where in the card's
            // tolerances the search stops would otherwise move the cut by up to half a millimetre
            // (centimetres on a member nearly parallel to the surface) between two ways of taking
            // the kinematics; the bracket holds a root however the search ended.
            // (The coarse search, which only shows where the points lie, is not polished.)
            if (store != Store::coarse && std::fabs(rP) > resolution_at(surface)) {
                if ((rP < 0.0f) == (rA < 0.0f)) {
                    A = P;
                    rA = rP;
                } else {
                    B = P;
                    rB = rP;
                }
                float vA = rA, vB = rB;   // the residuals of the ends as the next point takes them
                int kept_end = 0;         // the end kept on the last step (1: A, 2: B)
                Vec3 best = P;
                float best_residual = rP;
                for (int j = 0; j < POLISH_STEPS; ++j) {
                    const float lam = vA / (vA - vB);
                    if (!(lam > 0.0f && lam < 1.0f)) break;
                    const Vec3 S{A[0] + lam * (B[0] - A[0]), A[1] + lam * (B[1] - A[1]), A[2] + lam * (B[2] - A[2])};
                    if (S == A || S == B) break;
                    Table1<float, 7> rs{};
                    if (!point_at(S, false, rs)) return false;
                    const float rS = surface - (S[2] - depth);
                    if (std::fabs(rS) < std::fabs(best_residual)) {
                        best = S;
                        best_residual = rS;
                    }
                    if (std::fabs(rS) <= resolution_at(surface)) break;
                    if ((rS < 0.0f) == (rA < 0.0f)) {
                        A = S;
                        rA = vA = rS;
                        if (kept_end == 2) vB *= 0.5f;
                        kept_end = 2;
                    } else {
                        B = S;
                        rB = vB = rS;
                        if (kept_end == 1) vA *= 0.5f;
                        kept_end = 1;
                    }
                }
                P = best;
            }
            return true;
        };
        // The midpoint of the wet part of a member from x1 to x2 cut at P.
        auto wet_midpoint = [](const Vec3& x1, const Vec3& x2, const Vec3& P, bool end1_wet) {
            const Vec3& a = end1_wet ? x1 : P;
            const Vec3& b = end1_wet ? P : x2;
            return Vec3{0.5f * (a[0] + b[0]), 0.5f * (a[1] + b[1]), 0.5f * (a[2] + b[2])};
        };

        // 12b. With stations: the crossing steps' points, then their kinematics.
        if (stations) {
            const double pass_start = now_if(times.enabled);
            const double built_before = built;
            const int last = static_cast<int>(along.size()) - 1;
            // The interpolation stencil of the kinematics at p: between the kinematics stations on
            // p's side of still water.
            auto stencil_of = [&](CrossingStep& cs, std::size_t j, const Vec3& p) {
                int lo = 0, hi = last;
                if (swl_station >= 0) {
                    const bool upper = (p[2] > depth) == (X1[2] > depth);   // the side of end 1
                    lo = upper ? 0 : swl_station;
                    hi = upper ? swl_station : last;
                }
                std::array<double, CROSSING_STENCIL> w{};
                cs.at[j] = distance_of(p);
                cs.first[j] = CROSSING_STATION_STENCIL(along, lo, hi, cs.at[j], w);
                cs.width[j] = static_cast<std::uint8_t>(std::min(CROSSING_STENCIL, hi - lo + 1));
            };
            Table1<float, 7> r{};
            // Whether the surface crosses the member on step istep, with its sample pair in (k, f)
            // and the elevations above the sea bed at the member's ends.
            auto crosses_at = [&](int istep, float& zwp1, float& zwp2) {
                if (!sample_pair(step_time(istep), k, f)) return false;
                const auto q = static_cast<std::size_t>(k - 1);
                zwp1 = between(station[0][q], station[0][q + 1], f) + depth;
                zwp2 = between(station[1][q], station[1][q + 1], f) + depth;
                return !((X1[2] >= zwp1 && X2[2] >= zwp2) || (X1[2] <= zwp1 && X2[2] <= zwp2));
            };
            if (windowed) {
                const std::size_t K = kept.size(), row = along_eta.size();
                // The elevation of station i at every slot into `values`.
                auto station_at_slots = [&](std::size_t i, float* values) { return elevation_at(i, kept, values, K); };
                const double coarse_start = now_if(times.enabled);
                try {
                    coarse_index.clear();
                    for (std::size_t i = 0; i + 1 < row; i += COARSE_EVERY) coarse_index.push_back(static_cast<int>(i));
                    coarse_index.push_back(static_cast<int>(row) - 1);
                    coarse_at.resize(coarse_index.size());
                    for (std::size_t c = 0; c < coarse_index.size(); ++c) coarse_at[c] = along_eta[static_cast<std::size_t>(coarse_index[c])];
                    kept_values = reinterpret_cast<float*>(room_of(coarse_index.size() * K * sizeof(float)));
                    window.assign(K, {static_cast<int>(row), 0, static_cast<int>(row), 0});
                    window_at.resize(K + 1);
                } catch (const std::bad_alloc&) {
                    return allocation_failed();
                }
                for (std::size_t c = 0; c < coarse_index.size(); ++c)
                    if (!station_at_slots(static_cast<std::size_t>(coarse_index[c]), kept_values + c * K)) return fail(-1);
                // The coarse search: the stencils its points visit on each step, and (with kinematics
                // stations) that of the midpoint of the wet part, into the windows of the step's slots.
                store = Store::coarse;
                const int last = static_cast<int>(row) - 1;
                auto widen = [&](std::size_t s, int range, int lo, int hi) {
                    std::array<int, 4>& w = window[s];
                    const std::size_t a = range == 0 ? 0 : 2;
                    w[a] = std::min(w[a], std::max(lo, 0));
                    w[a + 1] = std::max(w[a + 1], std::min(hi, last + 1));
                };
                for (int istep = 1; istep <= nsteps; ++istep) {
                    float zwp1 = 0.0f, zwp2 = 0.0f;
                    if (!crosses_at(istep, zwp1, zwp2)) continue;
                    const auto q = static_cast<std::size_t>(k - 1);
                    touched_lo = last + 1;
                    touched_hi = -1;
                    Vec3 P{};
                    int flag = 0;
                    // (A search that fails here fails again below, on the kept stations or the lines.)
                    const bool found = crossing_point(X1, X2, zwp1, zwp2, P, flag);
                    const int width = std::min(CROSSING_STENCIL, last + 1);
                    const int mid_first = found && kinematics_stations
                                              ? CROSSING_STATION_FIRST(along_eta, 0, last, distance_of(wet_midpoint(X1, X2, P, zwp1 > X1[2])))
                                              : -1;
                    for (std::size_t m = q; m <= (f != 0.0f ? q + 1 : q); ++m) {
                        const auto s = static_cast<std::size_t>(slot[m]);
                        if (touched_hi >= 0) widen(s, 0, touched_lo - WINDOW_MARGIN, touched_hi + width + WINDOW_MARGIN);
                        if (mid_first >= 0) widen(s, 1, mid_first - WINDOW_MARGIN, mid_first + width + WINDOW_MARGIN);
                    }
                }
                // Overlapping windows become one; then where each slot's values start.
                std::size_t total = 0;
                for (std::size_t s = 0; s < K; ++s) {
                    std::array<int, 4>& w = window[s];
                    for (std::size_t a : {0u, 2u})
                        if (w[a + 1] <= w[a]) w[a] = w[a + 1] = 0;
                    if (w[3] > w[2] && w[1] > w[0] && w[2] <= w[1] && w[0] <= w[3]) {
                        w[0] = std::min(w[0], w[2]);
                        w[1] = std::max(w[1], w[3]);
                        w[2] = w[3] = 0;
                    }
                    window_at[s] = total;
                    total += static_cast<std::size_t>(w[1] - w[0] + w[3] - w[2]);
                }
                window_at[K] = total;
                if (total <= FFT_CROSSING_METHOD.value_limit) {
                    // Each station's values at every slot once, kept where the slot's windows hold it.
                    try {
                        kept_values = reinterpret_cast<float*>(room_of(std::max<std::size_t>(total, 1) * sizeof(float)));
                    } catch (const std::bad_alloc&) {
                        return allocation_failed();
                    }
                    store = Store::windows;
                    ++FFT_CROSSING_METHOD.windowed_members;
                    // The stations some window holds, then their values WINDOW_CHUNK stations at a
                    // time, each copied into the windows that hold it.
                    try {
                        held.assign(row + 1, 0);
                        one_station.resize(WINDOW_CHUNK * K);
                    } catch (const std::bad_alloc&) {
                        return allocation_failed();
                    }
                    for (const std::array<int, 4>& w : window)
                        for (std::size_t a : {0u, 2u})
                            if (w[a + 1] > w[a]) {
                                ++held[static_cast<std::size_t>(w[a])];
                                --held[static_cast<std::size_t>(w[a + 1])];
                            }
                    for (std::size_t i = 1; i <= row; ++i) held[i] += held[i - 1];
                    for (std::size_t i0 = 0; i0 < row; i0 += WINDOW_CHUNK) {
                        const std::size_t i1 = std::min(row, i0 + WINDOW_CHUNK);
                        bool any = false;
                        for (std::size_t i = i0; i < i1; ++i) {
                            if (held[i] == 0) continue;
                            if (!station_at_slots(i, one_station.data() + (i - i0) * K)) return fail(-1);
                            any = true;
                        }
                        if (!any) continue;
                        const int c0 = static_cast<int>(i0), c1 = static_cast<int>(i1);
                        for (std::size_t m = 0; m < K; ++m) {
                            const std::array<int, 4>& w = window[m];
                            float* out = kept_values + window_at[m];
                            const float* in = one_station.data() + m;
                            for (int i = std::max(w[0], c0); i < std::min(w[1], c1); ++i)
                                out[i - w[0]] = in[static_cast<std::size_t>(i - c0) * K];
                            for (int i = std::max(w[2], c0); i < std::min(w[3], c1); ++i)
                                out[w[1] - w[0] + i - w[2]] = in[static_cast<std::size_t>(i - c0) * K];
                        }
                    }
                } else {
                    // The windows do not fit: blocks of every station.
                    store = Store::blocks;
                    ++FFT_CROSSING_METHOD.unwindowed_members;
                    block_slots = std::min(K, std::max<std::size_t>(2, FFT_CROSSING_METHOD.value_limit / row));
                    block_made = false;
                    try {
                        kept_values = reinterpret_cast<float*>(room_of(block_slots * row * sizeof(float)));
                    } catch (const std::bad_alloc&) {
                        return allocation_failed();
                    }
                }
                if (times.enabled) {
                    const double spent = now_if(true) - coarse_start;
                    times.station_series += spent;
                    built += spent;
                }
            }
            for (int istep = 1; istep <= nsteps; ++istep) {
                // (The count of the crossings above found every step in the series.)
                float zwp1 = 0.0f, zwp2 = 0.0f;
                if (!crosses_at(istep, zwp1, zwp2)) continue;
                if (crossing.size() >= crossing_limit) {
                    runtime::write_limit_error("CROSSING_STEPS", static_cast<int>(crossing_limit),
                                               static_cast<int>(crossing.size()) + 1);
                    return fail(-1);
                }
                CrossingStep cs;
                cs.step = istep;
                cs.k = static_cast<std::uint32_t>(k);
                cs.f = f;
                int flag = 0;
                if (!crossing_point(X1, X2, zwp1, zwp2, cs.P, flag)) return fail(flag);
                if (kinematics_stations) {
                    const Vec3 mid = wet_midpoint(X1, X2, cs.P, zwp1 > X1[2]);
                    if (!point_at(cs.P, false, r)) return fail(-1);
                    cs.eta_P = surface;
                    if (!point_at(mid, false, r)) return fail(-1);
                    cs.eta_mid = surface;
                    stencil_of(cs, 0, cs.P);
                    stencil_of(cs, 1, mid);
                }
                crossing.push_back(cs);
            }
            if (times.enabled) times.crossing += now_if(true) - pass_start - (built - built_before);
            if (!whole) {
                kept_values = nullptr;
                block_made = false;
                store = Store::blocks;
            }

            // Each kinematics station's values at the kept samples, added with its weight into
            // the kinematics of every point whose stencil holds it.
            const double sums_start = now_if(times.enabled);
            if (kinematics_stations) {
                // The points of the steps (P, then the midpoint) as entries in the order of the
                // first station of their stencils, and in time within it: a station's entries are
                // read in turn, with their sums (six per entry) beside them.
                const std::size_t entries = 2 * crossing.size();
                StencilUse* uses = nullptr;
                try {
                    std::byte* at = room_of(entries * (6 * sizeof(double) + sizeof(StencilUse)) + 7 * kept.size() * sizeof(float));
                    crossing_sums = reinterpret_cast<double*>(at);
                    std::fill_n(crossing_sums, 6 * entries, 0.0);
                    uses = reinterpret_cast<StencilUse*>(at + 6 * entries * sizeof(double));
                    station_values = reinterpret_cast<float*>(at + entries * (6 * sizeof(double) + sizeof(StencilUse)));
                    first_start.assign(along.size() + 1, 0);
                    for (const CrossingStep& cs : crossing)
                        for (std::size_t j = 0; j < 2; ++j) ++first_start[static_cast<std::size_t>(cs.first[j]) + 1];
                    for (std::size_t i = 1; i < first_start.size(); ++i) first_start[i] += first_start[i - 1];
                    entry_of.resize(entries);
                    std::vector<std::uint32_t> next(first_start.begin(), first_start.end() - 1);
                    for (std::size_t c = 0; c < crossing.size(); ++c) {
                        const CrossingStep& cs = crossing[c];
                        const std::size_t q = cs.k - 1;
                        for (std::size_t j = 0; j < 2; ++j) {
                            const std::uint32_t e = next[static_cast<std::size_t>(cs.first[j])]++;
                            entry_of[2 * c + j] = e;
                            uses[e] = StencilUse{cs.at[j], static_cast<std::uint32_t>(slot[q]),
                                                 static_cast<std::uint32_t>(cs.f != 0.0f ? slot[q + 1] : slot[q]), cs.f,
                                                 cs.first[j], cs.width[j]};
                        }
                    }
                } catch (const std::bad_alloc&) {
                    return allocation_failed();
                }
                for (std::size_t i = 0; i < along.size(); ++i) {
                    // (A station in no point's stencil is passed over.)
                    const std::size_t from = i >= CROSSING_STENCIL - 1 ? i - (CROSSING_STENCIL - 1) : 0;
                    bool used = false;
                    for (std::uint32_t e = first_start[from]; e < first_start[i + 1] && !used; ++e)
                        used = static_cast<int>(i) - uses[e].first < uses[e].width;
                    if (!used) continue;
                    if (i == 0 || i + 1 == along.size()) {
                        const std::vector<float>& whole = station[i == 0 ? 0 : 1];
                        for (std::size_t j = 0; j < kept.size(); ++j)
                            for (std::size_t c = 1; c < 7; ++c) station_values[7 * j + c] = whole[samples * c + kept[j]];
                    } else {
                        const Vec3& p = along_points[i];
                        int st = 0;
                        IRREGULAR_KINEMATICS_FFT_SAMPLES(p[0], p[1], p[2], ndir, directions, NF, n, N, dw, kept, 6,
                                                         std::span<float>(station_values, 7 * kept.size()), 7, st);
                        if (st < 0) return fail(-1);
                    }
                    for (std::uint32_t e = first_start[from]; e < first_start[i + 1]; ++e) {
                        const StencilUse& u = uses[e];
                        const int m = static_cast<int>(i) - u.first;
                        if (m < 0 || m >= u.width) continue;
                        const double w = CROSSING_STATION_WEIGHT(along, u.first, u.width, m, u.at);
                        const float* v0 = station_values + 7 * static_cast<std::size_t>(u.s0);
                        const float* v1 = station_values + 7 * static_cast<std::size_t>(u.s1);
                        double* sum = crossing_sums + 6 * static_cast<std::size_t>(e);
                        for (std::size_t ch = 0; ch < 6; ++ch) {
                            const double a = v0[ch + 1];
                            sum[ch] += w * (u.f == 0.0f ? a : a + u.f * (v1[ch + 1] - a));
                        }
                    }
                }
            }
            if (times.enabled) times.station_series += now_if(true) - sums_start;
            built = 0.0;
        }
        // 13. Saved member history.
        bool saved = false;
        if (rc.FIRST_PASS == 1 && MEMBER_CARD_COUNTS.MPRT > 0) {
            const int slots = std::min(MEMBER_CARD_COUNTS.MPRT, MAX_MPRT_SLOTS);
            for (int j = 1; j <= slots && !saved; ++j) saved = ms.IMPRT(1, j) > 0;
            if (saved) {
                ++ms.NUMMEM;
                if (ms.NUMMEM > IRREGULAR_SEA_DATA.MAXMEM) {
                    MEMBER_HISTORY_SPACE_WARNING(ms.NUMMEM, IRREGULAR_SEA_DATA.MAXMEM);
                    saved = false;
                }
            }
        }

        // 14. Steps.
        if (saved) {
            // The history starts clear: steps on which the member is out of the water stay 0.
            for (int c = 7; c <= 9; ++c) {
                std::vector<float>& v = STEP_SERIES_ARRAYS.vector(c);
                std::fill(v.begin(), v.end(), 0.0f);
            }
        }
        // The member's loads of the steps, added to the total load histories after the steps.
        static std::vector<float> member_history;
        try {
            member_history.assign(6 * static_cast<std::size_t>(std::max(nsteps, 0)), 0.0f);
        } catch (const std::bad_alloc&) {
            return allocation_failed();
        }
        // (The steps' time is read once per member: the crossing steps' share is taken from it.)
        const double steps_start = now_if(times.enabled);
        const double crossing_before = times.crossing;
        std::size_t next_crossing = 0;   // the next of the crossing steps found on stations
        float eta_mid = 0.0f;
        for (int istep = 1; istep <= nsteps; ++istep) {
            ss.ISTEP = istep;
            // 15. Reset.
            for (int c = 1; c <= 3; ++c) {
                mk.WVEL(c) = mk.WACC(c) = mk.CVEL(c) = 0.0f;
                ms.VLOAD(c) = ms.VMOMT(c) = 0.0f;
            }
            for (int c = 1; c <= 5; ++c) mk.FLOW_NUMBER_SUMS(c) = 0.0f;
            if (!reset_member()) return fail(-1);
            const Vec3 x1 = point_of(mk.XP1), x2 = point_of(mk.XP2);

            // 16. Time.
            ms.DELTAT = SEASTS(SEASTS_TIME_STEP);
            if (adaptive && static_cast<std::size_t>(istep) > TIMe_vec_load.size()) {
                runtime::write_limit_error("TIMe_vec_load", static_cast<int>(TIMe_vec_load.size()), istep);
                return fail(-1);
            }
            const float t = step_time(istep);
            ++ss.ISTAT;
            ms.TIME = t;

            // 17. The sample pair of the instant.
            if (!sample_pair(t, k, f)) {
                runtime::write_limit_error("KINEMATICS_SERIES", N + 1, static_cast<int>(std::clamp(k + 1, -2147483647L, 2147483647L)));
                return fail(-1);
            }
            auto sample = [&](const std::vector<float>& s, int c) {
                const std::size_t base = samples * static_cast<std::size_t>(c - 1) + static_cast<std::size_t>(k - 1);
                return between(s[base], s[base + 1], f);
            };
            auto record_of = [&](const std::vector<float>& s, Table1<float, 7>& r) {
                r(1) = sample(s, 1) + depth;
                for (int c = 2; c <= 7; ++c) r(c) = sample(s, c);
            };
            if (never_wet) continue;   // (no station series: the step is dry)
            FftStationKinematicsBlock& sk = FFT_STATION_KINEMATICS;
            record_of(station[0], sk.END1);
            record_of(station[1], sk.END2);
            const float zwp1 = sk.END1(1), zwp2 = sk.END2(1);

            // 18. Exposure.
            int exposure = 0;
            if (!constrained) {
                exposure = band;
            } else {
                const bool below = x1[2] < zwp1 || x2[2] < zwp2, above = x1[2] > zwp1 || x2[2] > zwp2;
                exposure = below && above ? 0 : (!above ? -1 : 1);
            }
            if (exposure == 1) continue;
            if (level >= 9) {
                ADVANCE_LISTING_LINES(2);
                fio::write(lu(), "(A)", "    INTERNAL PARAMETERS DETL84:");
                fio::write(lu(), "(A,F10.4,A,F10.4)", "    ZWP1=", zwp1, " ZWP2=", zwp2);
            }

            // 19. Crossing check.
            bool dry = false;
            if (exposure == 0) {
                if (x1[2] >= zwp1 && x2[2] >= zwp2) {
                    dry = true;
                } else if (x1[2] <= zwp1 && x2[2] <= zwp2) {
                    exposure = -1;
                } else {
                    ++times.crossing_steps;
                    const double crossing_start = now_if(times.enabled);
                    const double built_before = built;
                    const bool end1_wet = zwp1 > x1[2];
                    MEMBER_END_WET(1) = end1_wet ? -1 : 0;
                    MEMBER_END_WET(2) = end1_wet ? 0 : -1;
                    // 20. Crossing point P and its kinematics.
                    Vec3 P{};
                    Table1<float, 7> rp{};
                    const double* found = nullptr;       // with stations: the step's kinematics at P
                    const double* found_mid = nullptr;   // and at the midpoint
                    if (stations) {
                        if (next_crossing >= crossing.size() || crossing[next_crossing].step != istep) {
                            runtime::write_limit_error("CROSSING_STEPS", static_cast<int>(crossing.size()),
                                                       static_cast<int>(next_crossing) + 1);
                            return fail(-1);
                        }
                        const CrossingStep& cs = crossing[next_crossing];
                        P = cs.P;
                        if (kinematics_stations) {
                            found = crossing_sums + 6 * static_cast<std::size_t>(entry_of[2 * next_crossing]);
                            found_mid = crossing_sums + 6 * static_cast<std::size_t>(entry_of[2 * next_crossing + 1]);
                            rp(1) = cs.eta_P + depth;
                            for (int c = 2; c <= 7; ++c) rp(c) = static_cast<float>(found[c - 2]);
                            eta_mid = cs.eta_mid;
                        } else if (!(whole ? stretched_at(P, rp) : point_at(P, true, rp))) {
                            return fail(-1);
                        }
                        ++next_crossing;
                    } else if (hssum > 0.0f || constrained) {
                        int flag = 0;
                        if (!crossing_point(x1, x2, zwp1, zwp2, P, flag)) return fail(flag);
                        if (mf != 0) {
                            const float zw = end1_wet ? x1[2] : x2[2];
                            const std::array<float, 3> lv =
                                end1_wet ? std::array<float, 3>{zw, P[2], 0.5f * (zw + P[2])}
                                         : std::array<float, 3>{P[2], zw, 0.5f * (zw + P[2])};
                            if (!mf_factors(lv) || !mf_point(end1_wet ? 2 : 1, P)) return fail(-1);
                        }
                        if (!point_at(P, true, rp)) return fail(-1);
                    } else {
                        // Calm sea: the still-water level.
                        const float lam = (zwp1 - x1[2]) / (x2[2] - x1[2]);
                        P = {x1[0] + lam * (x2[0] - x1[0]), x1[1] + lam * (x2[1] - x1[1]), zwp1};
                        rp = Table1<float, 7>{};
                        rp(1) = depth;
                    }
                    // 21. Cut at P.
                    if (end1_wet) {
                        const Vec3 e = point_of(mk.XP2);
                        ms.DIST2 = std::sqrt((P[0] - e[0]) * (P[0] - e[0]) + (P[1] - e[1]) * (P[1] - e[1]) +
                                             (P[2] - e[2]) * (P[2] - e[2]));
                        ms.EXPOSED_LENGTH -= ms.DIST2;
                        set_point(mk.XP2, P);
                        sk.END2 = rp;
                    } else {
                        const Vec3 e = point_of(mk.XP1);
                        ms.DIST1 = std::sqrt((P[0] - e[0]) * (P[0] - e[0]) + (P[1] - e[1]) * (P[1] - e[1]) +
                                             (P[2] - e[2]) * (P[2] - e[2]));
                        ms.EXPOSED_LENGTH -= ms.DIST1;
                        set_point(mk.XP1, P);
                        sk.END1 = rp;
                    }
                    // 22. Midpoint of the wet part.
                    const Vec3 a = point_of(mk.XP1), b = point_of(mk.XP2);
                    const Vec3 mid{0.5f * (a[0] + b[0]), 0.5f * (a[1] + b[1]), 0.5f * (a[2] + b[2])};
                    if (found != nullptr) {
                        sk.MIDPOINT(1) = eta_mid + depth;
                        for (int c = 2; c <= 7; ++c) sk.MIDPOINT(c) = static_cast<float>(found_mid[c - 2]);
                    } else {
                        if (mf != 0 && !mf_point(3, mid)) return fail(-1);
                        if (!(whole ? stretched_at(mid, sk.MIDPOINT) : point_at(mid, true, sk.MIDPOINT))) return fail(-1);
                    }
                    if (times.enabled) times.crossing += now_if(true) - crossing_start - (built - built_before);
                }
            }
            ss.IMDRY = dry ? 1 : exposure;
            if (!dry) {
                if (exposure == -1) record_of(station[2], sk.MIDPOINT);
                // 23. Loads of the step.
                int st = 0;
                MLOA84_FFT(st);
                if (st == -4) return fail(-4);
                if (st < 0) return fail(-1);
            }

            // 24. Sums.
            const Vec3 F{ms.VLOAD(1), ms.VLOAD(2), ms.VLOAD(3)}, M{ms.VMOMT(1), ms.VMOMT(2), ms.VMOMT(3)};
            for (std::size_t c = 0; c < 3; ++c) {
                const std::size_t at = c * static_cast<std::size_t>(nsteps) + static_cast<std::size_t>(istep - 1);
                member_history[at] = F[c];
                member_history[at + 3 * static_cast<std::size_t>(nsteps)] = M[c];
            }
            for (int c = 1; c <= 3; ++c) {
                tot.FORCE_SUM(c) += F[static_cast<std::size_t>(c - 1)];
                tot.MOMENT_SUM(c) += M[static_cast<std::size_t>(c - 1)];
            }
            if (saved) {
                for (int c = 0; c < 3; ++c) {
                    std::vector<float>& v = STEP_SERIES_ARRAYS.vector(7 + c);
                    if (static_cast<std::size_t>(istep) > v.size()) {
                        runtime::write_limit_error("STEP_SERIES_ARRAYS", static_cast<int>(v.size()), istep);
                        return fail(-1);
                    }
                    v[static_cast<std::size_t>(istep - 1)] = F[static_cast<std::size_t>(c)];
                }
            }
        }

        if (std::vector<float>* kept_histories = FFT_CROSSING_METHOD.histories) {
            try {
                kept_histories->push_back(static_cast<float>(extid));
                kept_histories->insert(kept_histories->end(), member_history.begin(), member_history.end());
            } catch (const std::bad_alloc&) {
                return allocation_failed();
            }
        }
        if (!ADD_MEMBER_TO_TOTAL_LOAD_HISTORY(member_history, nsteps)) return fail(-1);
        if (times.enabled) times.integration += now_if(true) - steps_start - (times.crossing - crossing_before) - built;

        // The member's saved history.
        if (saved) {
            int st = 0;
            SAVE_MEMBER_LOAD_SER(ss.ISETYP, ss.ISEL, extid, st);
            if (st < 0) return fail(-1);
        }
    }
    leave();
}

}  // namespace tuvel
