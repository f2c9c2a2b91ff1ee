#pragma once
// Test fixture of the sea-state code: a fresh directory with the listing on unit 6, the shared
// blocks at their program-start state, helpers that fill the wave table, the sea states and the
// current tables, and independent solutions of the dispersion and Doppler relations.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "frame/coefficient_tables.hpp"
#include "frame/current_profile_table.hpp"
#include "state/run/depth_membership.hpp"
#include "state/run/depth_table.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "frame/run_options.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "state/run/load_pass_state.hpp"
#include "waves/deterministic_sea_state.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "waves/surface_tables.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

namespace waves_test {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Root of f on [a, b] by bisection (f(a) and f(b) of opposite signs), to double precision.
template <class F>
double bisect(F f, double a, double b) {
    double fa = f(a);
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (a + b);
        const double fm = f(m);
        if ((fm < 0.0) == (fa < 0.0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// Wave number of omega^2 = g k tanh(k d).
inline double dispersion_k(double omega, double g, double d) {
    return bisect([&](double k) { return g * k * std::tanh(k * d) - omega * omega; }, 1e-12, 1e3);
}

// A wave of fixed-frame period T on a uniform current U along it:
// 2 pi / T = sqrt(g k tanh(k d)) + k U; the wave number and the period relative to the current.
struct Doppler {
    double k, L, T_app;
};
inline Doppler doppler(double T, double U, double d, double g) {
    const double k = bisect([&](double k) { return std::sqrt(g * k * std::tanh(k * d)) + k * U - TWO_PI / T; },
                            1e-9, 10.0);
    return {k, TWO_PI / k, TWO_PI / std::sqrt(g * k * std::tanh(k * d))};
}

class WavesTest : public ::testing::Test {
protected:
    fio_test::TempDir dir_;
    std::string listing_path_;

    void SetUp() override {
        using namespace tuvel;
        RUN_CONTROL = RunControlBlock{};
        RUN_OPTION_STATE = RunOptionStateBlock{};
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        WATER_DEPTH_STATE = WaterDepthStateBlock{};
        IDPTH = 1;
        DPTH = DepthTableBlock{};
        DEPTH_MEMBERSHIP.MEMBER.fill(0);
        NUMBER_OF_SEA_STATES = 0;
        WAVE_LIST_COUNTERS = WaveListCountersBlock{};
        SEA_STATE_LIST.COL.w.fill(0);
        DETERMINISTIC_WAVE_TABLE = DeterministicWaveTableBlock{};
        WAVE_THEORY_COEFFICIENTS = WaveTheoryCoefficientsBlock{};
        WAVE_SURFACE_TABLES = WaveSurfaceTablesBlock{};
        SURFACE_TABLES_ALLOCATION_FAILS = false;
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        COEFFICIENT_TABLES = CoefficientTablesBlock{};
        TANK_PARAMETERS = TankParametersBlock{};
        MEMBER_STATE = MemberStateBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        LISTING_DEFAULTS();
        INIT_PAGE_CONTROL();
        LISTING_CONTROL.LINES_PER_PAGE = 1000000;   // no page breaks inside the tests' listings
        LISTING_CONTROL.PRINT_LEVEL = 0;
        listing_path_ = dir_.file("listing.lis");
        ASSERT_EQ(reopen_listing(), 0);
    }
    // A fresh, empty listing on unit 6.
    int reopen_listing() {
        fio::close_unit(6);
        fio::OpenOptions o;
        o.file = listing_path_;
        o.status = "REPLACE";
        return fio::open_unit(6, o);
    }
    void TearDown() override { fio::close_all_units(); }

    // The listing written so far; the unit is closed.
    std::vector<std::string> listing() {
        fio::close_unit(6);
        std::vector<std::string> lines;
        std::ifstream in(listing_path_);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    // A distinct wave; returns its row.
    static int add_wave(float code, float H, float T, float heading = 0.0f) {
        using namespace tuvel;
        const int i = ++WAVE_LIST_COUNTERS.NWAVES;
        auto& w = DETERMINISTIC_WAVE_TABLE.WAVE;
        w(i, 1) = code;
        w(i, 3) = -1.0f;
        w(i, 4) = H;
        w(i, 5) = w(i, 6) = w(i, 7) = T;
        w(i, 10) = heading;
        return i;
    }
    // The wave of row i travels on current table n (actual period given unless apparent).
    static void give_current(int i, int n, bool apparent_given = false, float marker = 0.0f) {
        using namespace tuvel;
        DETERMINISTIC_WAVE_TABLE.WAVE(i, 2) = static_cast<float>(n);
        DETERMINISTIC_WAVE_TABLE.WAVE(i, 3) = 0.0f;
        DETERMINISTIC_WAVE_TABLE.PERIOD_FLAG(i) = apparent_given ? 1 : 0;
        DETERMINISTIC_WAVE_TABLE.ACTUAL_PERIOD_MARKER(i) = marker;
    }
    // A sea state of the wave in row i; returns its number.
    static int add_sea_state(int i, float heading = 0.0f) {
        using namespace tuvel;
        const int j = ++WAVE_LIST_COUNTERS.NSEA;
        NUMBER_OF_SEA_STATES = j;
        SEA_STATE_LIST.COL.I(j, 1) = i;
        SEA_STATE_LIST.COL.set_R4(j, 8, heading);
        return j;
    }
    // A current table of speeds along the wave (option 1) or of x and y components (option 0,
    // speeds taken as vx and vy = the second list); returns its index.
    static int add_current_table(const std::vector<float>& z, const std::vector<float>& u,
                                 float option = 1.0f, const std::vector<float>& vy = {}) {
        using namespace tuvel;
        CurrentProfileTableBlock& t = CURRENT_PROFILE_TABLE;
        const int n = ++t.NTABLES;
        t.NUMBER(n) = static_cast<float>(n);
        t.OPTION(n) = option;
        int j = 0;
        for (float zz : z) t.Z(++j, n) = zz;
        t.NLEVELS(n) = j;
        j = 0;
        for (float uu : u) {
            ++j;
            if (option > 0.0f) t.SPEED(j, n) = uu;
            else t.VX(j, n) = uu;
        }
        j = 0;
        for (float vv : vy) t.VY(++j, n) = vv;
        return n;
    }
};

inline long find_line(const std::vector<std::string>& lines, const std::string& text, long from = 0) {
    for (long i = from; i < static_cast<long>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)] == text) return i;
    return -1;
}

inline long find_prefix(const std::vector<std::string>& lines, const std::string& prefix, long from = 0) {
    for (long i = from; i < static_cast<long>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) return i;
    return -1;
}

inline int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace waves_test
