// Surface elevation at the origin as a time series: the sampling of the FFT series at the load
// instants, the files of both sea paths, the DEBUG channel files and the failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "state/deck/control_tables.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "frame/kinematics_print_cards.hpp"
#include "frame/run_options.hpp"
#include "impact/load_time_vector.hpp"
#include "listing_file_fixture.hpp"
#include "runtime/settings.hpp"
#include "state/member/member_state.hpp"
#include "state/run/load_pass_state.hpp"
#include "timesim/irregular_kinematics_fft.hpp"
#include "timesim/simulation_setup.hpp"
#include "timesim/step_series_arrays.hpp"
#include "output/surface_elevation_output.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/sea/seain_fft_state.hpp"

using namespace tuvel;

namespace {

// N is 2 to the power NEXP = 4 set in SetUp, so the three constants and that exponent have to be
// changed together. At step 0.5 the record covers times from 0 up to 8.
constexpr int N = 16;
constexpr float DT = 0.5f;
constexpr float DEPTH = 40.0f;

// Channel c of sample j (1 .. N + 1) of the fake series.
float sample(int c, int j) { return static_cast<float>(10 * c) + std::sin(0.7f * static_cast<float>(j)); }

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The values of a series file (from line 5 on), read in fixed fields of the given width.
std::vector<double> values_of(const std::string& path, std::size_t width) {
    const std::vector<std::string> l = lines_of(path);
    std::vector<double> v;
    // The first four lines are the header. Each later line is cut by field width, not at blanks,
    // and a rest shorter than one field is dropped.
    for (std::size_t i = 4; i < l.size(); ++i)
        for (std::size_t at = 0; at + width <= l[i].size(); at += width) v.push_back(std::stod(l[i].substr(at, width)));
    return v;
}

// What one call of the fake kinematics received. The request is a global switch and not an
// argument, so its value is copied at the moment of the call, before a later step can change it.
struct Call {
    float x, y, z;
    int request;
};

// Runs each test in a temporary directory of its own, because the series files have fixed relative
// names. The FFT kinematics are replaced by a fake that records its calls and fills seven channels
// with known curves, so expected values can be worked out by hand.
class SurfaceOutputTest : public timesim_test::ListingFileTest {
protected:
    std::string old_dir_, run_dir_;
    std::vector<Call> calls_;
    // Number of the fake call that fails, counted from 1; 0 lets all of them succeed.
    int fail_call_ = 0;
    int print_unit_ = 6;

    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
        // literal.
        std::string tmpl = (std::filesystem::temp_directory_path() / "surfXXXXXX").string();
        run_dir_ = mkdtemp(tmpl.data());
        // Must come before the base SetUp, which opens the listing under a relative name and would
        // otherwise put it in the old directory.
        std::filesystem::current_path(run_dir_);
        ListingFileTest::SetUp();
        int input = 0;
        // The print unit in force is kept in print_unit_ before UNIT takes its place, so that
        // TearDown can put it back.
        PUTGET_UNITS(2, input, print_unit_);
        int unit = UNIT;
        PUTGET_UNITS(1, input, unit);
        LISTING_CONTROL.PRINT_LEVEL = 0;
        LISTING_CONTROL.EXT_SER = ".SER";
        FILE_PREFIXES = FilePrefixesBlock{};
        RUN_TITLE = RunTitleBlock{};
        RUN_OPTION_STATE.DEBUG = 0;
        KINEMATICS_PRINT_CARDS = KinematicsPrintCardsBlock{};
        LOAD_TIME_VECTOR_STATE = LoadTimeVectorStateBlock{};
        TIMe_vec_load.clear();
        SEA_STEP_STATE = SeaStepStateBlock{};
        MEMBER_STATE = MemberStateBlock{};
        WATER_DEPTH_STATE.DEPTH = DEPTH;
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        SEAIN_FFT_STATE.NEXP = 4;
        SEAIN_FFT_STATE.DT = DT;
        // The spacing 0.4 of this grid is the frequency step that the fake expects as dw.
        IRREGULAR_SEA_ARRAYS.OMEGA_GRID = {0.0f, 0.4f, 0.8f};
        SEA_STEP_STATE.NSTEP = 10;
        MEMBER_STATE.T0 = 0.25f;
        // The instants are 0.25 + 0.75 (i - 1). The tenth is 7.0, inside the record that ends at
        // 8, so the default set-up needs no sample past the end.
        MEMBER_STATE.DELTAT = 0.75f;
        int status = 0;
        // The elevation is stored in vector 10 of these arrays, so they must exist before the
        // output runs; SETSIM is not called here.
        STEP_SERIES_ARRAYS_ALLOCATE(10, status);
        ASSERT_EQ(status, 0);
        SURFACE_OUTPUT_CALLEES = default_surface_output_callees();
        SURFACE_OUTPUT_CALLEES.IRREGULAR_KINEMATICS_FFT =
            [this](const float& x, const float& y, const float& z, const int& ndir, std::span<const float> offsets,
                   const int& NF, const int& n, const int& nn, const float& dw, std::span<float> series, int& rc) {
                calls_.push_back({x, y, z, FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST});
                EXPECT_EQ(ndir, 1);
                EXPECT_EQ(offsets.size(), 1u);
                EXPECT_EQ(NF, N / 2 + 1);
                EXPECT_EQ(n, 4);
                EXPECT_EQ(nn, N);
                EXPECT_FLOAT_EQ(dw, 0.4f);
                EXPECT_EQ(series.size(), 7u * (N + 1));
                // The call is recorded before this test, so the first call is number 1. A failing
                // call returns without filling the series.
                if (static_cast<int>(calls_.size()) == fail_call_) {
                    rc = -1;
                    return;
                }
                // The channels lie one after another, N + 1 values each: channel 1 takes indices 0
                // to 16 and channel 2 starts at 17.
                for (int c = 1; c <= 7; ++c)
                    for (int j = 1; j <= N + 1; ++j) series[static_cast<std::size_t>((N + 1) * (c - 1) + j - 1)] = sample(c, j);
            };
    }
    void TearDown() override {
        // Put back first, since the fake holds a pointer to this fixture and must not be called
        // after the test has ended.
        SURFACE_OUTPUT_CALLEES = default_surface_output_callees();
        int input = 0;
        PUTGET_UNITS(2, input, input);
        PUTGET_UNITS(1, input, print_unit_);
        RUN_OPTION_STATE.DEBUG = 0;
        fio::close_unit(7);
        ListingFileTest::TearDown();
        // Only after the base TearDown, which deletes the listing by its relative name, and before
        // the directory itself is removed.
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(run_dir_);
    }
    // The value of channel c at time t by linear interpolation between the samples.
    static double expected(int c, double t) {
        // Samples count from 1 and sample k lies at (k - 1) dt. For t = 1.75, floor(3.5) + 1 = 4,
        // so the value is halfway between samples 4 (1.5) and 5 (2.0).
        const int k = static_cast<int>(std::floor(t / DT)) + 1;
        const double a = sample(c, k), b = sample(c, k + 1);
        return a + (b - a) * (t - (k - 1) * DT) / DT;
    }
};

TEST_F(SurfaceOutputTest, SamplingRuleAtTheEdgesOfItsSamples) {
    const std::vector<float> S = {1.0f, 3.0f, 3.0000005f, 7.0f, 2.0f};  // N = 4, dt 0.5
    struct Case {
        float t;
        float value;
    };
    // In the last case 1.875 / 0.5 = 3.75, three quarters of the way from sample 4 to sample 5: 7
    // - 0.75 * 5 = 3.25.
    const Case cases[] = {{0.0f, 1.0f},   // samples 1 and 2, exactly sample 1
                          {0.5f, 3.0f},   // on a sample: that sample exactly
                          {0.25f, 2.0f},  // halfway
                          {0.75f, 3.0f},  // neighbours closer than 1e-6: the earlier one
                          {1.25f, 5.0f},  // halfway between 3 and 7 (from sample 3)
                          {1.875f, 3.25f}};
    for (const Case& c : cases) {
        int status = 0;
        EXPECT_FLOAT_EQ(SURFACE_SERIES_AT(S, 0.5f, c.t, status), c.value) << c.t;
        EXPECT_EQ(status, 0);
    }
    // The valid range is 0 <= t < N dt = 2. The end itself is refused although sample 5 lies
    // there, because interpolation also asks for the next one: floor(4) + 1 = 5, and 6 is past the
    // limit, as the message says.
    for (const float t : {2.0f, 2.5f, -0.5f}) {
        int status = 0;
        SURFACE_SERIES_AT(S, 0.5f, t, status);
        EXPECT_EQ(status, -1) << t;
    }
    EXPECT_NE(listing().find(" *** ERROR: WKINORG exceeds its limit of 5, index 6"), std::string::npos);
}

TEST_F(SurfaceOutputTest, FftPathWritesTheElevationAtTheLoadInstants) {
    int status = 0;
    SURORG_NEW(status);
    EXPECT_EQ(status, 0);
    // With DEBUG off the kinematics are computed once, at the origin, and no channel files are
    // written.
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].x, 0.0f);
    EXPECT_EQ(calls_[0].z, 0.0f);
    EXPECT_EQ(calls_[0].request, 0);
    const std::vector<std::string> l = lines_of("S1030.SER");
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0], "      1030         0         0         0         0         0");
    EXPECT_EQ(l[2], "SEA SURFACE ELEVATION AT ORIGIN" + std::string(41, ' '));
    EXPECT_EQ(l[3], "        10");
    const std::vector<double> v = values_of("S1030.SER", 10);
    ASSERT_EQ(v.size(), 10u);
    for (int i = 1; i <= 10; ++i) {
        const double t = 0.25 + 0.75 * (i - 1);
        // The stored series is checked to 1e-5, but its printed form only to 6e-3, because the
        // ten-character field carries fewer digits.
        EXPECT_NEAR(STEP_SERIES_ARRAYS.at(10, i), expected(1, t), 1e-5) << i;
        EXPECT_NEAR(v[static_cast<std::size_t>(i - 1)], expected(1, t), 6e-3) << i;
    }
    const std::string lis = listing();
    EXPECT_NE(lis.find(" SAVING SEA SURFACE ELEVATION FOR TIME SERIES ANALYSIS :\n " + std::string(55, '-')), std::string::npos);
    EXPECT_NE(lis.find("     AT POINT :   ORIGIN =    0.000E+00   0.000E+00   0.000E+00"), std::string::npos);
    EXPECT_NE(lis.find("       FILE NAME :  S1030"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("_S1030_0.SER"));
}

TEST_F(SurfaceOutputTest, DebugWritesTheSevenChannelsAtTheFirstPrintPointOrMidDepth) {
    RUN_OPTION_STATE.DEBUG = -1;
    int status = 0;
    SURORG_NEW(status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(calls_.size(), 2u);
    // DEBUG adds a second call with the request switch set, while the first one has it at 0.
    // Without print cards the point is the origin at half the depth, z = 20.
    EXPECT_EQ(calls_[1].request, -1);
    EXPECT_EQ(calls_[1].x, 0.0f);
    EXPECT_EQ(calls_[1].z, DEPTH / 2);
    for (int c = 1; c <= 7; ++c) {
        // File numbers start at 0 and channels at 1, so channel 5 is found in the file ending in
        // _4.
        const std::string name = "_S1030_" + std::to_string(c - 1) + ".SER";
        const std::vector<std::string> l = lines_of(name);
        ASSERT_GE(l.size(), 4u) << name;
        EXPECT_EQ(l[3], "        10    0.75000000");
        const std::vector<double> v = values_of(name, 14);
        ASSERT_EQ(v.size(), 10u);
        for (int i = 1; i <= 10; ++i) EXPECT_NEAR(v[static_cast<std::size_t>(i - 1)], expected(c, 0.25 + 0.75 * (i - 1)), 1e-4);
    }
    EXPECT_EQ(lines_of("_S1030_4.SER")[2].substr(0, 30), "ACCELERATION ALONG X DIRECTION");
    // With DEBUG on, the elevation file also uses fields of 14 characters, so it has to be read
    // with that width to give ten values.
    EXPECT_EQ(values_of("S1030.SER", 14).size(), 10u);

    calls_.clear();
    // One print card replaces the mid-depth default: its three columns are taken as x, y and z of
    // the second call.
    KINEMATICS_PRINT_CARDS.NKPRT = 1;
    KINEMATICS_PRINT_CARDS.KPRT(1, 1) = 3.0f;
    KINEMATICS_PRINT_CARDS.KPRT(1, 2) = 4.0f;
    KINEMATICS_PRINT_CARDS.KPRT(1, 3) = 5.0f;
    SURORG_NEW(status);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].x, 3.0f);
    EXPECT_EQ(calls_[1].y, 4.0f);
    EXPECT_EQ(calls_[1].z, 5.0f);
}

TEST_F(SurfaceOutputTest, AdaptiveInstantsSetTheCount) {
    // With adaptive stepping the instants and their count come from TIMe_vec_load, so three values
    // are written although NSTEP is still 10. At 1.1 the value lies a fifth of the way from sample
    // 3 (1.0) to sample 4 (1.5).
    LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING = -1;
    TIMe_vec_load = {1.0, 1.1, 1.2};
    int status = 0;
    SURORG_NEW(status);
    EXPECT_EQ(status, 0);
    const std::vector<double> v = values_of("S1030.SER", 10);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[1], expected(1, 1.1), 6e-3);
}

TEST_F(SurfaceOutputTest, FftPathFailuresEndWithTheErrorReturn) {
    struct Case {
        int fail_call;
        int debug;
        float deltat;
    };
    // The kinematics at the origin, at the print point, and a load instant at N dt.
    for (const Case c : {Case{1, 0, 0.75f}, Case{2, -1, 0.75f}, Case{0, 0, 1.0f}}) {
        calls_.clear();
        fail_call_ = c.fail_call;
        RUN_OPTION_STATE.DEBUG = c.debug;
        MEMBER_STATE.T0 = 0.0f;
        MEMBER_STATE.DELTAT = c.deltat;
        int status = 0;
        SURORG_NEW(status);
        EXPECT_EQ(status, -1) << c.fail_call;
        EXPECT_NE(listing().find(" *** ERROR RETURN FROM SURORG\n     ERROR FLAG =    -1"), std::string::npos);
        // If the second call fails, the elevation file may already have been written, so its
        // absence is required only in the other two cases.
        if (c.fail_call != 2) {
            EXPECT_FALSE(std::filesystem::exists("S1030.SER"));
        }
        // Removed so that the next case does not find a file left by this one; removing a file
        // that does not exist is no error.
        std::filesystem::remove("S1030.SER");
    }
    SURFACE_OUTPUT_CALLEES.ALLOCATION_FAILS = true;
    int status = 0;
    SURORG_NEW(status);
    EXPECT_EQ(status, -1);
    // The step of 1.0 from the last case is still set and would give -1 as well, so this message
    // is what shows that the allocation failed.
    EXPECT_NE(listing().find("      Array allocation error, stat="), std::string::npos);
}

TEST_F(SurfaceOutputTest, GridPathStoresHeightAboveStillWater) {
    std::vector<float> times;
    // The fake surface lies at DEPTH + 2 t above the sea bed, so the file must hold 2 t once the
    // depth is taken off. The time is not an argument; it is read from MEMBER_STATE, which SURORG
    // has to advance before each call.
    SURFACE_OUTPUT_CALLEES.SURFEL = [&](std::span<const float, 3> p, float& Z, int& rc) {
        EXPECT_EQ(p[0], 0.0f);
        times.push_back(MEMBER_STATE.TIME);
        // Counts calls over both runs. The first run makes ten and never gets here.
        if (times.size() == 99) rc = -2;
        Z = DEPTH + 2.0f * MEMBER_STATE.TIME;
    };
    int status = 0;
    SURORG(status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(times.size(), 10u);
    EXPECT_FLOAT_EQ(times[9], 0.25f + 9 * 0.75f);
    // The step counter ends one past the last step, as after a completed counting loop.
    EXPECT_EQ(SEA_STEP_STATE.ISTEP, 11);
    const std::vector<double> v = values_of("S1030.SER", 10);
    ASSERT_EQ(v.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(v[static_cast<std::size_t>(i)], 2.0 * (0.25 + 0.75 * i), 1e-3);

    std::filesystem::remove("S1030.SER");
    // Leaves 95 entries, so the fourth call of the second run is number 99 and fails. Its -2
    // reaches the caller as -1, and no file is written from the three heights already found.
    times.resize(95);
    SURORG(status);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(std::filesystem::exists("S1030.SER"));
    EXPECT_NE(listing().find(" *** ERROR RETURN FROM SURORG\n     ERROR FLAG =    -1"), std::string::npos);
}

}  // namespace
