// Kinematics printout of a time simulation on the FFT sea: the series of each point sampled at the
// load instants (uniform or adaptive, wrapping round the periodic series), the CSV files of several
// water depths, and the failures that complete the printout or stop it.
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "datacheck/kinematics_print_options.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "frame/kinematics_print_cards.hpp"
#include "state/run/impact_switches.hpp"
#include "impact/load_time_vector.hpp"
#include "state/member/member_state.hpp"
#include "loads_fixture.hpp"
#include "output/kinematics_printout.hpp"
#include "output/load_writers.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "state/sea/seain_fft_state.hpp"

using namespace loads_test;

namespace {

constexpr int N = 16;          // 2^4 samples of 0.5 s: the series repeats every 8 s
constexpr float DT = 0.5f;
// With the constant elevation of 0.25 the surface stays at 30.25 above the sea bed, so a point at
// z 20 is wet and one at z 35 is dry at every instant.
constexpr float DEPTH = 30.0f;
constexpr double PI = 3.14159265358979323846;

// Channel c (1 elevation, 2-7 velocity and acceleration) of sample j (1 .. N + 1) of the fake
// series: periodic in N samples; the elevation is constant 0.25, so that its samples agree.
double sample(int c, int j) {
    // Sample N + 1 gives i = 0 again and so equals sample 1. That closing sample lets the last
    // interval, 7.5 s to 8 s, be interpolated like the others.
    const int i = (j - 1) % N;
    if (c == 1) return 0.25;
    // The channel number enters both as an offset and as a phase, so two channels mixed up in the
    // printout would show up as wrong values.
    return c + std::sin(2 * PI * i / N + c);
}

// The value at time t as the series is interpolated: sample floor(t/dt) mod N and the next.
double expected(int c, double t) {
    const double s = t / DT;
    const double whole = std::floor(s);
    // The inner fmod may be negative for a time before zero; adding N and reducing again brings it
    // into 0 to 15, and 1 is added for the one-based sample. For t = 8.3 s, s is 16.6 and whole is
    // 16, so j is 1 and the weight of sample 2 is 0.6.
    const int j = static_cast<int>(std::fmod(std::fmod(whole, N) + N, N)) + 1;
    return sample(c, j) + (s - whole) * (sample(c, j + 1) - sample(c, j));
}

// Sets up one sea, one depth and a fake FFT query that fills in the series of sample(), so that
// the printed values can be predicted by expected(). The printout works on global blocks, which is
// why both SetUp and TearDown put them back.
class IrregularPrintoutTest : public LoadsFileTest {
protected:
    // Height of the point in each call of the fake FFT query, in call order and cut to a whole
    // number; it shows how often the query ran and for which points.
    std::vector<int> fft_calls_;
    void SetUp() override {
        LoadsFileTest::SetUp();
        KPRT_CALLEES = KprtCallees{};
        KPRT_RUN_STATE = KprtRunState{};
        KPRT_PRINT_OPTIONS = KprtPrintOptionsBlock{};
        KPRT_PRINT_OPTIONS.CSV = -1;
        // With this setting the tests expect 14 blanks in place of the kinematics of a point above
        // the surface.
        KPRT_PRINT_OPTIONS.REPLACEMENT = 1;
        KINEMATICS_PRINT_CARDS = KinematicsPrintCardsBlock{};
        MEMBER_STATE = MemberStateBlock{};
        IMPACT_SWITCHES = ImpactSwitchesBlock{};
        LOAD_TIME_VECTOR_STATE = LoadTimeVectorStateBlock{};
        TIMe_vec_load.clear();
        IRREGULAR_SEA_DATA.SPECTRUM(1).NELDIR = 1;
        // The grid step 0.785398 is 2 pi / 8 s, the frequency step that belongs to N samples of
        // DT. The fake query checks that it arrives as dw.
        IRREGULAR_SEA_ARRAYS.OMEGA_GRID = {0.0f, 0.785398f, 1.570796f};
        // The exponent of two of the sample count: 4 gives the 16 samples of N, and the two must
        // be changed together.
        SEAIN_FFT_STATE.NEXP = 4;
        SEAIN_FFT_STATE.DT = DT;
        RUN_CONTROL.LOADFS = 3;
        CARD_COUNTS.DPTH = 1;
        IDPTH = 1;
        WATER_DEPTH_STATE.DEPTH = DEPTH;
        // 20 load instants of 0.3 s from 5 s: past 8 s the series wraps round.
        SEA_STEP_STATE.NSTEP = 20;
        // The instants run from 5.0 to 10.7 s; the eleventh, 5.0 + 10 * 0.3, falls on the 8 s
        // period, so about half of them read the series after its wrap.
        MEMBER_STATE.T0 = 5.0f;
        MEMBER_STATE.DELTAT = 0.3f;
        // Stands in for the FFT query: it checks the sizes it is handed, notes the point and fills
        // the series channel after channel, N + 1 samples each. Channel 2 therefore starts at
        // index 17. The lambda holds the fixture's this pointer.
        KPRT_CALLEES.IRREGULAR_KINEMATICS_FFT = [this](const float&, const float&, const float& z, const int& ndir,
                                                       std::span<const float>, const int& NF, const int& n,
                                                       const int& n_samples, const float& dw, std::span<float> series,
                                                       int& status) {
            EXPECT_EQ(ndir, 1);
            EXPECT_EQ(NF, N / 2 + 1);
            EXPECT_EQ(n, 4);
            EXPECT_EQ(n_samples, N);
            EXPECT_NEAR(dw, 0.785398f, 1e-6f);
            // The request switch has to be set by the printout before it calls the query, as it is
            // not among the arguments.
            EXPECT_EQ(FFT_KINEMATICS_SWITCHES.KINEMATICS_REQUEST, -1);
            fft_calls_.push_back(static_cast<int>(z));
            for (int c = 1; c <= 7; ++c)
                for (int j = 1; j <= N + 1; ++j)
                    series[static_cast<std::size_t>(j - 1 + (N + 1) * (c - 1))] = static_cast<float>(sample(c, j));
            status = 0;
        };
    }
    void TearDown() override {
        // The fake query refers to this fixture object, so it must be removed from the global
        // block before the object is gone.
        KPRT_CALLEES = KprtCallees{};
        KPRT_RUN_STATE = KprtRunState{};
        KPRT_PRINT_OPTIONS = KprtPrintOptionsBlock{};
        TIMe_vec_load.clear();
        LOAD_TIME_VECTOR_STATE = LoadTimeVectorStateBlock{};
        IMPACT_SWITCHES = ImpactSwitchesBlock{};
        LoadsFileTest::TearDown();
    }
    // Points are numbered from 1, and the count grows to the highest number given, so a test has
    // to fill them without gaps.
    static void point(int p, float x, float y, float z) {
        auto& kp = KINEMATICS_PRINT_CARDS;
        kp.NKPRT = std::max(kp.NKPRT, p);
        kp.KPRT(p, 1) = x;
        kp.KPRT(p, 2) = y;
        kp.KPRT(p, 3) = z;
    }
    static int print() {
        int status = 0;
        KPRI84_IRREGULAR(status);
        return status;
    }
    // Splits at each semicolon and keeps the blanks of every field, so that widths and blank
    // values can be compared too. The text after the last semicolon becomes the final field; a
    // line without any gives one field.
    static std::vector<std::string> fields(const std::string& line) {
        std::vector<std::string> out;
        std::size_t a = 0;
        for (std::size_t b; (b = line.find(';', a)) != std::string::npos; a = b + 1) out.push_back(line.substr(a, b - a));
        out.push_back(line.substr(a));
        return out;
    }
    // Text of a value in the printout's number format. The value is narrowed to single precision
    // first, so that a double and the float that was printed round to the same digits.
    static std::string e14(double v) {
        std::string s;
        fio::write_internal(s, 14, "(1PE14.6)", {static_cast<float>(v)});
        return s;
    }
};

TEST_F(IrregularPrintoutTest, EachChannelIsInterpolatedAtTheLoadInstantsAndTheSeriesWrapsRound) {
    point(1, 0, 0, 20);
    point(2, 5, 0, 35);   // above the surface at 30.25
    ASSERT_EQ(print(), 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"KPRT_IDSEAS1.csv", "KPRT_POINTS.csv", "KPRT_SEASTATES.csv"}));
    // The query runs once per point and not once per instant, and also for point 2, which is dry
    // throughout.
    EXPECT_EQ(fft_calls_, (std::vector<int>{20, 35}));
    const auto lines = read_lines("KPRT_IDSEAS1.csv");
    ASSERT_EQ(lines.size(), 1u + 40u);
    const std::string head =
        "   IKPRT;   ISTEP;          TIME;      OVER_ETA;           ETA;            VX;            VY;"
        "            VZ;            AX;            AY;            AZ";
    EXPECT_EQ(lines[0], head + std::string(300 - head.size(), ' '));
    for (int k = 1; k <= 20; ++k) {
        // Computed in single precision, because the time is compared below as text and a double
        // result could differ in the last digit.
        const float t = static_cast<float>(k - 1) * 0.3f + 5.0f;
        for (int p = 1; p <= 2; ++p) {
            SCOPED_TRACE("step " + std::to_string(k) + ", point " + std::to_string(p));
            // Rows go step by step with the points inside each step, after the header at index 0:
            // step 3, point 2 is at 2 * 2 + 2 = 6.
            const auto f = fields(lines[static_cast<std::size_t>(2 * (k - 1) + p)]);
            ASSERT_EQ(f.size(), 11u);
            EXPECT_EQ(std::stoi(f[0]), p);
            EXPECT_EQ(std::stoi(f[1]), k);
            EXPECT_EQ(f[2], e14(t));
            EXPECT_EQ(f[3], p == 1 ? "             0" : "             1");
            // ETA is printed as height above the sea bed, water depth plus elevation, here 30.25.
            EXPECT_EQ(f[4], e14(DEPTH + 0.25));
            // Channels 2 to 7 are VX to AZ and stand in fields 5 to 10, hence the shift by 3.
            for (int c = 2; c <= 7; ++c) {
                if (p == 1) {
                    // Interpolated on its own although the elevation samples agree.
                    EXPECT_NEAR(std::stod(f[static_cast<std::size_t>(c + 3)]), expected(c, t), 2e-5) << "channel " << c;
                } else {
                    EXPECT_EQ(f[static_cast<std::size_t>(c + 3)], std::string(14, ' '));
                }
            }
        }
    }
    EXPECT_EQ(read_lines("KPRT_SEASTATES.csv"),
              (std::vector<std::string>{"  IDSEAS;        NSTEP;        IDPTH;         ISEA",
                                        "       1;           20;            1;            1"}));
}

// NSTEP is still 20 from SetUp, but the vector holds six instants: both the rows and the NSTEP
// column must follow the vector.
TEST_F(IrregularPrintoutTest, AdaptiveInstantsComeFromTheLoadTimeVector) {
    point(1, 0, 0, 20);
    LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING = -1;
    IMPACT_SWITCHES.IMPACT_FLAG = -1;
    // The steps are uneven on purpose. 7.9 s lies in the last interval, between samples 16 and 17,
    // and 8.25 s lies past the period, halfway between samples 1 and 2.
    TIMe_vec_load = {1.0, 1.1, 1.15, 1.2, 7.9, 8.25};
    ASSERT_EQ(print(), 0);
    const auto lines = read_lines("KPRT_IDSEAS1.csv");
    ASSERT_EQ(lines.size(), 7u);
    for (std::size_t k = 1; k <= 6; ++k) {
        const auto f = fields(lines[k]);
        EXPECT_EQ(f[2], e14(TIMe_vec_load[k - 1]));
        EXPECT_NEAR(std::stod(f[5]), expected(2, static_cast<float>(TIMe_vec_load[k - 1])), 2e-5);
    }
    EXPECT_EQ(read_lines("KPRT_SEASTATES.csv")[1], "       1;            6;            1;            1");
}

// A measured sea may have several depths: each depth's sea state is numbered on, as on the card
// files, and the points file is written once.
TEST_F(IrregularPrintoutTest, LaterDepthsAreNumberedOnAndCurrentIsAdded) {
    point(1, 0, 0, 20);
    CARD_COUNTS.DPTH = 2;
    ASSERT_EQ(print(), 0);
    IDPTH = 2;
    // Current is switched on for the second depth only, so the first file keeps its 11 columns and
    // the second has three more, 14 in all.
    SEA_STEP_STATE.ICUR = 1;
    float eta_seen = 0;
    KPRT_CALLEES.CURRENT = [&](const float& eta, std::span<const float, 3>, const int& table, const int&,
                               std::span<float, 3> v, int&) {
        eta_seen = eta;
        EXPECT_EQ(table, 1);
        v[0] = 0.5f;
    };
    ASSERT_EQ(print(), 0);
    // The current query receives the elevation over still water, 0.25, and not the height over the
    // sea bed that the ETA column shows.
    EXPECT_NEAR(eta_seen, 0.25f, 1e-6f);
    EXPECT_EQ(files(), (std::vector<std::string>{"KPRT_IDSEAS1.csv", "KPRT_IDSEAS2.csv", "KPRT_POINTS.csv",
                                                 "KPRT_SEASTATES.csv"}));
    EXPECT_EQ(read_lines("KPRT_SEASTATES.csv"),
              (std::vector<std::string>{"  IDSEAS;        NSTEP;        IDPTH;         ISEA",
                                        "       1;           20;            1;            1",
                                        "       2;           20;            2;            1"}));
    const auto second = fields(read_lines("KPRT_IDSEAS2.csv")[1]);
    ASSERT_EQ(second.size(), 14u);
    EXPECT_EQ(second[11], "  5.000000E-01");
    // A header and the single point: the second call has added nothing.
    EXPECT_EQ(read_lines("KPRT_POINTS.csv").size(), 2u);
}

TEST_F(IrregularPrintoutTest, WithoutTheCsvFlagNothingIsWritten) {
    point(1, 0, 0, 20);
    KPRT_PRINT_OPTIONS.CSV = 0;
    EXPECT_EQ(print(), 0);
    EXPECT_TRUE(files().empty());
    // The flag is honoured before any work is done: not even the series of the point is computed.
    EXPECT_TRUE(fft_calls_.empty());
}

// A failing query gives an error status of the printout's own, -20 for the FFT and -10 for the
// current, whatever the query's value; here both queries return -1.
TEST_F(IrregularPrintoutTest, FailuresOfTheQueriesCompleteThePrintout) {
    point(1, 0, 0, 20);
    point(2, 0, 0, 25);
    SEA_STEP_STATE.ICUR = 1;
    struct Case {
        const char* what;
        int want;
    } const cases[] = {{"fft", -20}, {"current", -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh run state starts the numbering at 1 again, so each case can read
        // KPRT_IDSEAS1.csv.
        KPRT_RUN_STATE = KprtRunState{};
        const std::string what = c.what;
        // A copy of the fixture's query, taken before the block is changed; the wrapper below
        // calls the copy and so does not call itself.
        const auto fill = KPRT_CALLEES.IRREGULAR_KINEMATICS_FFT;
        auto saved = KPRT_CALLEES;
        // ICUR is 1 in both cases, so the FFT case needs a current query that succeeds.
        KPRT_CALLEES.CURRENT = [](const float&, std::span<const float, 3>, const int&, const int&, std::span<float, 3>,
                                  int&) {};
        if (what == "fft") {
            KPRT_CALLEES.IRREGULAR_KINEMATICS_FFT = [fill](const float& x, const float& y, const float& z,
                                                           const int& ndir, std::span<const float> o, const int& NF,
                                                           const int& n, const int& Ns, const float& dw,
                                                           std::span<float> s, int& status) {
                fill(x, y, z, ndir, o, NF, n, Ns, dw, s, status);
                // Only point 1 at z 20 fails and point 2 at z 25 succeeds, so the error must
                // survive a later good query.
                if (z < 22) status = -1;
            };
        } else {
            KPRT_CALLEES.CURRENT = [](const float&, std::span<const float, 3>, const int&, const int&,
                                      std::span<float, 3>, int& status) { status = -1; };
        }
        open_listing();
        EXPECT_EQ(print(), c.want);
        // The printout is complete: every point at every instant.
        EXPECT_EQ(read_lines("KPRT_IDSEAS1.csv").size(), 41u);
        const auto lis = listing();
        EXPECT_NE(std::find(lis.begin(), lis.end(), " *** ERROR RETURN FROM KPRI84_IRREGULAR"), lis.end());
        char flag[32];
        std::snprintf(flag, sizeof flag, "     ERROR FLAG = %5d", c.want);
        EXPECT_NE(std::find(lis.begin(), lis.end(), flag), lis.end());
        KPRT_CALLEES = saved;
    }
}

TEST_F(IrregularPrintoutTest, AllocationOpenAndWriteFailuresStopThePrintout) {
    point(1, 0, 0, 20);
    struct stat st {};
    // On Linux /dev/full can be opened but refuses data with a no-space error. Where the device
    // does not exist the write case is left out.
    const bool full_device = ::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode);
    struct Case {
        const char* what;
        int want;
        std::vector<std::string> lines;
    } const cases[] = {
        {"series", -1, {" *** ERROR during allocation of array: WKINORG", "     in subroutine: KPRI84_IRREGULAR"}},
        {"records", -1, {" *** ERROR during allocation of array: kprt_data", "     in subroutine: KPRI84"}},
        {"open", -30, {" *** ERROR WRITING KPRT FILE : KPRT_IDSEAS1.csv"}},
        {"write", -30, {" *** ERROR WRITING KPRT FILE : KPRT_IDSEAS1.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        if (what == "write" && !full_device) continue;
        KPRT_RUN_STATE = KprtRunState{};
        const auto saved = KPRT_CALLEES;
        // Two separate switches, because both allocations return -1 and only the array and
        // subroutine names in the listing tell them apart.
        if (what == "series") KPRT_CALLEES.SERIES_ALLOCATION_FAILS = true;
        if (what == "records") KPRT_CALLEES.ALLOCATION_FAILS = true;
        if (what == "open" || what == "write") {
            const bool full = what == "write";
            KPRT_CALLEES.OPEN = [full](int unit, const std::string& name, int& ios) {
                // Files whose name does not begin with KPRT_IDSEAS are opened as usual, which
                // confines the failure to the sea state's file.
                if (name.rfind("KPRT_IDSEAS", 0) != 0) return KPRT_OPEN_CSV(unit, name, ios);
                if (!full) {
                    ios = 2;
                    return;
                }
                fio::OpenOptions o;
                o.file = "/dev/full";
                o.status = "OLD";
                o.action = "WRITE";
                // This opening is meant to succeed, so that the failure arises later, when the
                // rows are written; status and message are the same as for a failed opening.
                ios = fio::open_unit(unit, o);
            };
        }
        open_listing();
        EXPECT_EQ(print(), c.want);
        const auto lis = listing();
        for (const std::string& l : c.lines) EXPECT_NE(std::find(lis.begin(), lis.end(), l), lis.end()) << l;
        EXPECT_NE(std::find(lis.begin(), lis.end(), " *** ERROR RETURN FROM KPRI84_IRREGULAR"), lis.end());
        KPRT_CALLEES = saved;
    }
}

}  // namespace
