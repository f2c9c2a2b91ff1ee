// Kinematics printout of deterministic seas: Airy kinematics against linear theory, the CSV files
// and their headers, missing values, split files, and the failure paths.
#include <cmath>
#include <string>
#include <vector>

#include "../platform/block_reset.hpp"
#include "datacheck/kinematics_print_options.hpp"
#include "frame/kinematics_print_cards.hpp"
#include "frame/load_cards.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "loads_fixture.hpp"
#include "output/kinematics_printout.hpp"
#include "output/load_writers.hpp"
#include "waves/current_wind.hpp"
#include "waves/point_kinematics.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

using namespace loads_test;
using fio_test::reset_block;

namespace {

constexpr double PI = 3.14159265358979323846;

// Builds one Airy wave in global blocks, with its theory coefficients worked out here instead of
// by the wave code, and four time steps. Tests add points and options, then run KPRI84 and read
// back the files and the listing.
class KinematicsPrintoutTest : public LoadsFileTest {
protected:
    // Wave number in double precision, kept for the expected velocity in the tests.
    double k_ = 0;
    void SetUp() override {
        LoadsFileTest::SetUp();
        reset_block(KPRT_CALLEES);
        reset_block(KPRT_RUN_STATE);
        reset_block(KPRT_PRINT_OPTIONS);
        reset_block(KINEMATICS_PRINT_CARDS);
        reset_block(SEA_STATE_LIST);
        reset_block(LOAD_CASE_LAYOUT);
        reset_block(DETERMINISTIC_WAVE_TABLE);
        reset_block(MEMBER_STATE);
        reset_block(LCP_COEFFICIENT_STATE);
        reset_block(SEA_STEP_STATE);
        RUN_CONTROL.LOADFS = 1;
        CARD_COUNTS.DPTH = 1;
        IDPTH = 1;
        NUMBER_OF_SEA_STATES = 1;
        // Airy H 2, T 8 in 30 of water: k from the dispersion relation.
        const double d = 30, T = 8, omega = 2 * PI / T;
        double k = omega * omega / 9.81;
        // Fixed-point iteration on k = omega^2 / (g tanh(k d)), started from the deep-water value
        // 0.0629. It settles at about 0.0654 well within 200 rounds.
        for (int i = 0; i < 200; ++i) k = omega * omega / (9.81 * std::tanh(k * d));
        k_ = k;
        WATER_DEPTH_STATE.DEPTH = 30.0f;
        auto& w = DETERMINISTIC_WAVE_TABLE.WAVE;
        WAVE_LIST_COUNTERS.NWAVES = 1;
        w(1, 1) = 1;
        w(1, 4) = 2;
        w(1, 5) = 8;
        // Phase speed omega / k, about 12.0, and below it the wave length 2 pi / k, about 96. Both
        // must fit the period and k, so change them together with the values above.
        w(1, 9) = static_cast<float>(omega / k);
        w(1, 13) = static_cast<float>(2 * PI / k);
        WAVE_THEORY_COEFFICIENTS.OMEGA(1) = static_cast<float>(omega);
        WAVE_THEORY_COEFFICIENTS.WAVENUMBER(1) = static_cast<float>(k);
        // Half the wave height of 2, so the crest is at 31 and the trough at 29 above the sea bed.
        WAVE_THEORY_COEFFICIENTS.AMPLITUDE(1) = 1.0f;
        WAVE_THEORY_COEFFICIENTS.SINHKD(1) = static_cast<float>(std::sinh(k * d));
        // One row holds integers and reals side by side: I() reaches the integer columns and
        // set_R4() stores a real, so the accessor must suit the column.
        auto& s = SEA_STATE_LIST.COL;
        s.I(1, 1) = 1;
        s.I(1, 4) = 2;           // times given directly
        s.set_R4(1, 5, 0.0f);    // start
        s.set_R4(1, 6, 2.0f);    // step: a quarter period
        // Four steps of 2 s from 0 cover one period; at x = 0 they are the crest, a crossing of
        // still water, the trough and the other crossing.
        s.I(1, 7) = 4;
        s.set_R4(1, 8, 0.0f);
        s.set_R4(1, 10, 1.0f);
        s.set_R4(1, 11, 1.0f);
        LOAD_CASE_LAYOUT.RUNNING(1, 1) = 1;
    }
    void TearDown() override {
        // Removes the query replacements too, some of which refer to local variables of a test
        // that has ended. The blocks not named here are reset by the next SetUp.
        reset_block(KPRT_CALLEES);
        reset_block(KPRT_RUN_STATE);
        reset_block(KPRT_PRINT_OPTIONS);
        LoadsFileTest::TearDown();
    }
    // The count follows the highest point number used, so points are to be given from 1 without
    // gaps.
    static void point(int p, float x, float y, float z) {
        auto& kp = KINEMATICS_PRINT_CARDS;
        kp.NKPRT = std::max(kp.NKPRT, p);
        kp.KPRT(p, 1) = x;
        kp.KPRT(p, 2) = y;
        kp.KPRT(p, 3) = z;
    }
    // SetUp leaves the CSV files off; a test that reads them has to call this before kpri84().
    static void csv_on() { KPRT_PRINT_OPTIONS.CSV = -1; }
    static int kpri84() {
        int status = 0;
        KPRI84(status);
        return status;
    }
    // Cuts a line at its semicolons without trimming, since several tests compare the padded text
    // of a field. A line with n semicolons gives n + 1 fields.
    static std::vector<std::string> fields(const std::string& line) {
        std::vector<std::string> out;
        std::size_t a = 0;
        for (std::size_t b; (b = line.find(';', a)) != std::string::npos; a = b + 1) out.push_back(line.substr(a, b - a));
        out.push_back(line.substr(a));
        return out;
    }
};

TEST_F(KinematicsPrintoutTest, AiryVelocityUnderTheCrestMatchesLinearTheoryAndTheDirectQuery) {
    point(1, 0, 0, 30);
    // A point away from the origin and deeper, so that the rows also cover a phase other than that
    // of point 1.
    point(2, 10, 5, 20);
    csv_on();
    ASSERT_EQ(kpri84(), 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"KPRT_IDSEAS1.csv", "KPRT_POINTS.csv", "KPRT_SEASTATES.csv"}));
    const auto lines = read_lines("KPRT_IDSEAS1.csv");
    ASSERT_EQ(lines.size(), 1u + 8u);
    const std::string head =
        "   IKPRT;   ISTEP;          TIME;      OVER_ETA;           ETA;            VX;            VY;"
        "            VZ;            AX;            AY;            AZ";
    ASSERT_EQ(head.size(), 152u);
    // The header is filled up to 300 characters: 152 of titles and 148 blanks.
    EXPECT_EQ(lines[0], head + std::string(148, ' '));
    const auto f = fields(lines[1]);
    ASSERT_EQ(f.size(), 11u);
    EXPECT_EQ(f[0], "       1");
    EXPECT_EQ(f[1], "       1");
    EXPECT_EQ(f[3], "             0");
    // At the crest linear theory gives a * omega * cosh(k z) / sinh(k d). With a = 1 and z equal
    // to the depth of 30 this becomes omega / tanh(k d), 0.7854 / 0.9613 = 0.8170.
    const double u = PI * 2 / 8 / std::tanh(k_ * 30);
    // Checks the expected value itself against a fixed number, so an error in k_ cannot pass by
    // agreeing with the printout.
    EXPECT_NEAR(u, 0.81704, 5e-5);
    EXPECT_NEAR(std::stod(f[5]), u, 1e-4);
    // Every row equals the queries called directly at the same point and time.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto g = fields(lines[i]);
        const int p = std::stoi(g[0]);
        // Point 1 at z 30 is dry at 4 s, when the trough is at 29.
        if (std::stoi(g[3]) != 0) continue;   // above the surface: missing (blanks)
        // The time is read back from its printed text; 0, 2, 4 and 6 survive that exactly, so the
        // queries see the same instant as the printout.
        const float t = std::stof(g[2]);
        const std::array<float, 3> xp{KINEMATICS_PRINT_CARDS.KPRT(p, 1), KINEMATICS_PRINT_CARDS.KPRT(p, 2),
                                      KINEMATICS_PRINT_CARDS.KPRT(p, 3)};
        // WSUR84 has no time argument, so the time is put in the member state before the call,
        // while WKIN84 is handed it directly.
        MEMBER_STATE.TIME = t;
        float eta = 0;
        int ierr = 0;
        WSUR84(xp, eta, ierr);
        // The result is left in MEMBER_KINEMATICS, which the next query may overwrite, so it is
        // compared within the same round.
        WKIN84(xp, t, ierr);
        std::string want;
        fio::write_internal(want, 14, "(1PE14.6)", {eta});
        EXPECT_EQ(g[4], want) << "line " << i;
        fio::write_internal(want, 14, "(1PE14.6)", {MEMBER_KINEMATICS.WVEL(1)});
        EXPECT_EQ(g[5], want) << "line " << i;
        fio::write_internal(want, 14, "(1PE14.6)", {MEMBER_KINEMATICS.WACC(3)});
        EXPECT_EQ(g[10], want) << "line " << i;
    }
    EXPECT_EQ(read_lines("KPRT_POINTS.csv"),
              (std::vector<std::string>{"   IKPRT;            X;            Y;            Z",
                                        "       1; 0.000000E+00; 0.000000E+00; 0.300000E+02",
                                        "       2; 0.100000E+02; 0.500000E+01; 0.200000E+02"}));
    EXPECT_EQ(read_lines("KPRT_SEASTATES.csv"),
              (std::vector<std::string>{"  IDSEAS;        NSTEP;        IDPTH;         ISEA",
                                        "       1;            4;            1;            1"}));
    // The listing shows the same velocity (E12.3) on the point's line of the first step.
    const auto lis = listing();
    EXPECT_NE(std::find(lis.begin(), lis.end(), " W A V E  /  W I N D    K I N E M A T I C S"), lis.end());
    bool found = false;
    // Matches the start of the line only: number, x, y, z, surface 31, then VX 0.817 and VY 0.
    for (const auto& l : lis) found = found || l.rfind("     1    0.000E+00   0.000E+00   3.000E+01   3.100E+01   8.170E-01   0.000E+00", 0) == 0;
    EXPECT_TRUE(found);
}

TEST_F(KinematicsPrintoutTest, WithoutTheCsvFlagOnlyTheListingIsWritten) {
    point(1, 0, 0, 10);
    const int st = kpri84();
    // Prints the listing before the assertion below ends the test, as the reason for a failure
    // stands there.
    if (st != 0) for (const auto& l : listing()) std::printf("%s\n", l.c_str());
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(files().empty());
    const auto lis = listing();
    EXPECT_NE(std::find(lis.begin(), lis.end(), " W A V E  /  W I N D    K I N E M A T I C S"), lis.end());
}

TEST_F(KinematicsPrintoutTest, APointAboveTheSurfaceGetsMissingValuesOrTheSurfaceKinematics) {
    point(1, 0, 0, 31.5f);   // above the crest (31)
    csv_on();
    // Setting 2 writes NA, right-aligned in the field, where the default leaves blanks. The
    // over-surface flag is 1 either way.
    KPRT_PRINT_OPTIONS.REPLACEMENT = 2;
    ASSERT_EQ(kpri84(), 0);
    auto f = fields(read_lines("KPRT_IDSEAS1.csv")[1]);
    EXPECT_EQ(f[3], "             1");
    for (int c = 5; c <= 10; ++c) EXPECT_EQ(f[static_cast<std::size_t>(c)], "            NA");
    auto lis = listing();
    bool surface = false;
    for (const auto& l : lis) surface = surface || l.find("    SURFACE ") != std::string::npos;
    EXPECT_TRUE(surface);

    open_listing();
    // Starts the numbering again, so that the second run writes KPRT_IDSEAS1.csv anew and the same
    // name can be read below.
    KPRT_RUN_STATE = KprtRunState{};
    // Now the kinematics at the surface are printed for the point. REPLACEMENT is still 2, so this
    // mode must take precedence over the NA text.
    KPRT_PRINT_OPTIONS.SURFACE_MODE = -1;
    ASSERT_EQ(kpri84(), 0);
    f = fields(read_lines("KPRT_IDSEAS1.csv")[1]);
    EXPECT_EQ(f[3], "             1");
    // The kinematics at the crest (z 31), as the query gives them there.
    const std::array<float, 3> crest{0, 0, std::stof(f[4])};
    EXPECT_NEAR(crest[2], 31.0f, 1e-4f);
    int ierr = 0;
    WKIN84(crest, 0.0f, ierr);
    std::string want;
    fio::write_internal(want, 14, "(1PE14.6)", {MEMBER_KINEMATICS.WVEL(1)});
    EXPECT_EQ(f[5], want);
}

TEST_F(KinematicsPrintoutTest, CalmSeaWithWindWritesWindOnlyAndSkipsPointsOfEqualHeight) {
    // Code 9 in place of the Airy code makes the sea calm; the wave values set up before stay in
    // the table but must not reach the printout.
    DETERMINISTIC_WAVE_TABLE.WAVE(1, 1) = 9;
    // Column 18 selects the wind table, here row 1, filled in below.
    SEA_STATE_LIST.COL.I(1, 18) = 1;
    auto& wt = WIND_TABLE.WIND;
    const float u0 = 20, angle = 30, zr = 10, ex = 0.12f, ratio = 1;
    wt(1, 2) = u0;
    wt(1, 3) = angle;
    wt(1, 4) = 1;
    wt(1, 5) = zr;
    wt(1, 6) = ex;
    wt(1, 7) = ratio;
    point(1, 0, 0, 45);
    point(2, 7, 0, 45);    // same height: no wind values
    point(3, 0, 0, 20);    // under water: no wind values
    csv_on();
    // The third column then holds the phase in place of the time.
    KPRT_PRINT_OPTIONS.PHASES = 1;
    ASSERT_EQ(kpri84(), 0);
    const auto lines = read_lines("KPRT_IDSEAS1.csv");
    ASSERT_EQ(lines.size(), 1u + 12u);
    // Without waves or current the six kinematics columns are absent and two wind columns follow
    // ETA, seven in all.
    EXPECT_EQ(lines[0], KPRT_HEADER_LINE({"IKPRT", "ISTEP", "PHASE", "OVER_ETA", "ETA", "WINVX", "WINVY"}));
    // A literal check of the first four titles, since the expected line above comes from the
    // program's own header function.
    EXPECT_EQ(lines[0].substr(0, 47), "   IKPRT;   ISTEP;         PHASE;      OVER_ETA");
    std::array<float, 3> v{};
    float g = 1;
    int ierr = 0;
    // The height handed over is measured from still water: z 45 less the depth of 30 gives 15.
    WINKIN(0, 6, u0, angle, g, zr, ex, ratio, std::array<float, 3>{0, 0, 15}, v, PHYSICAL_CONSTANTS.G4, ierr);
    ASSERT_EQ(ierr, 0);
    std::string vx, vy;
    fio::write_internal(vx, 14, "(1PE14.6)", {v[0]});
    fio::write_internal(vy, 14, "(1PE14.6)", {v[1]});
    for (int k = 0; k < 4; ++k) {
        const auto f1 = fields(lines[static_cast<std::size_t>(1 + 3 * k)]);
        ASSERT_EQ(f1.size(), 7u);
        EXPECT_EQ(f1[2], "  0.000000E+00");   // phase of a calm sea
        EXPECT_EQ(f1[5], vx);
        EXPECT_EQ(f1[6], vy);
        for (int p = 2; p <= 3; ++p) {
            const auto f = fields(lines[static_cast<std::size_t>(p + 3 * k)]);
            EXPECT_EQ(f[5], std::string(14, ' '));
            EXPECT_EQ(f[6], std::string(14, ' '));
        }
    }
    const auto lis = listing();
    int wind_lines = 0;
    for (const auto& l : lis) wind_lines += l.rfind("     1    1.500E+01", 0) == 0;
    // One line per step, for point 1 at height 15 over still water.
    EXPECT_EQ(wind_lines, 4);
    EXPECT_EQ(std::count(lis.begin(), lis.end(), " SEA-STATE NO   1   CALM SEA    WIND ONLY"), 1);
}

TEST_F(KinematicsPrintoutTest, CurrentColumnsAndTheTotalVelocityLine) {
    SEA_STATE_LIST.COL.I(1, 3) = 1;   // current table 1
    point(1, 0, 0, 30);
    // A start value that no elevation of this wave can take; it marks that the query has not been
    // called yet, so only the first call, at the crest, is kept.
    float eta_seen = -99;
    KPRT_CALLEES.CURRENT = [&](const float& eta, std::span<const float, 3>, const int& table, const int&,
                               std::span<float, 3> v, int&) {
        if (eta_seen == -99) eta_seen = eta;
        EXPECT_EQ(table, 1);
        v[0] = 0.5f;
        // A negative y component shows that the sign is carried into both the CSV file and the
        // total.
        v[1] = -0.25f;
        v[2] = 0.0f;
    };
    csv_on();
    ASSERT_EQ(kpri84(), 0);
    const auto lines = read_lines("KPRT_IDSEAS1.csv");
    const auto f = fields(lines[1]);
    ASSERT_EQ(f.size(), 14u);
    EXPECT_EQ(f[11], "  5.000000E-01");
    EXPECT_EQ(f[12], " -2.500000E-01");
    EXPECT_NEAR(eta_seen, 1.0f, 1e-4f);   // the crest at t 0, above still water
    const auto lis = listing();
    bool total = false;
    for (const auto& l : lis)
        total = total || l.rfind(std::string(43, ' ') + "    TOTAL      1.317E+00  -2.500E-01", 0) == 0;
    EXPECT_TRUE(total);
}

TEST_F(KinematicsPrintoutTest, SplitByPointWritesOneFileOfAllStepsPerPoint) {
    point(1, 0, 0, 10);
    point(2, 0, 0, 20);
    point(3, 0, 0, 25);
    csv_on();
    KPRT_PRINT_OPTIONS.SPLIT = -1;
    // Together with the split this puts all steps of one point in succession, and the point number
    // becomes part of the file name.
    KPRT_PRINT_OPTIONS.ORDER = 1;
    ASSERT_EQ(kpri84(), 0);
    for (int p = 1; p <= 3; ++p) {
        const auto lines = read_lines("KPRT_IDSEAS1_IKPRT" + std::to_string(p) + ".csv");
        // A header and the four steps.
        ASSERT_EQ(lines.size(), 5u);
        for (int k = 1; k <= 4; ++k) {
            const auto f = fields(lines[static_cast<std::size_t>(k)]);
            EXPECT_EQ(std::stoi(f[0]), p);
            EXPECT_EQ(std::stoi(f[1]), k);
        }
    }
}

TEST_F(KinematicsPrintoutTest, FailuresEndThePrintoutWithTheErrorReturn) {
    point(1, 0, 0, 10);
    csv_on();
    // The surface query's own status comes back unchanged, whereas a failed allocation gives -1
    // and a failed opening -30 although the opening reports 2.
    struct Case { const char* what; int want; } const cases[] = {{"surface", -3}, {"alloc", -1}, {"open", -30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both blocks are renewed in each round, so that only the failure of the current case is
        // active.
        KPRT_CALLEES = KprtCallees{};
        KPRT_RUN_STATE = KprtRunState{};
        const std::string what = c.what;
        if (what == "surface") KPRT_CALLEES.WSUR84 = [](std::span<const float, 3>, float&, int& e) { e = -3; };
        if (what == "alloc") KPRT_CALLEES.ALLOCATION_FAILS = true;
        // Refuses every file, whichever the printout opens first.
        if (what == "open") KPRT_CALLEES.OPEN = [](int, const std::string&, int& ios) { ios = 2; };
        open_listing();
        EXPECT_EQ(kpri84(), c.want);
        const auto lis = listing();
        EXPECT_NE(std::find(lis.begin(), lis.end(), " *** ERROR RETURN FROM KPRI84"), lis.end());
        char flag[32];
        // The status is right-aligned in five places, so -3 appears as three blanks and -3.
        std::snprintf(flag, sizeof flag, "     ERROR FLAG = %5d", c.want);
        EXPECT_NE(std::find(lis.begin(), lis.end(), flag), lis.end());
    }
}

}  // namespace
