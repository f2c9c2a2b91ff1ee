/*
 * Runs the two listing routines with fixed member, wave and load values and reads the text files
 * they leave behind. The fixture puts known numbers into the shared state blocks, and the call
 * helpers supply the point, diameters and forces as arguments, so a printed number can be traced
 * to one input. LOCALDATA_OPEN writes six named listings under a file prefix, while LOCALDATA_ROW
 * writes to numbered units that appear as fort.41 and so on. Both keep a call counter in global
 * state, which has to be zeroed between tests. The tests close the units before they read the
 * files back.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../../runtime/unit_capture.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/run/run_control.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/local_data_listings.hpp"
#include "platform/fortran_io.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/sea/sea_state_lists.hpp"

using namespace tuvel;

namespace {

// Each test works in its own scratch directory, since the listings are opened by names relative to
// the working directory.
class LocalDataTest : public testing::Test {
protected:
    // The process id in the directory name keeps test processes running at the same time apart.
    // The old working directory must be saved before the change, or TearDown could not return to
    // it. The values set below differ from one another where possible, so a column printed in the
    // wrong place shows up. Vector components 1 and 3 are filled because the listings print those
    // two; component 2 stays zero.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("localdata_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        LOCALDATA_OPEN_COUNT = LOCALDATA_ROW_COUNT = 0;
        FILE_PREFIXES = FilePrefixesBlock{};
        RUN_CONTROL = RunControlBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_KINEMATICS = MemberKinematicsBlock{};
        LCP_COEFFICIENT_STATE = LcpCoefficientStateBlock{};
        SEA_STEP_STATE.ISEA = 2;
        SEA_STEP_STATE.ISTEP = 7;
        SEA_STEP_STATE.ISEG = 3;
        SEA_STEP_STATE.IW = 1;
        SEA_STEP_STATE.ISETYP = 4;
        SEA_STEP_STATE.ISEL = 1;
        DETERMINISTIC_WAVE_TABLE.WAVE(1, 6) = 12.5f;
        MEMBER_STATE.T = 12.25f;
        MEMBER_STATE.THETA = 1.25f;
        MEMBER_STATE.PHI = -0.5f;
        MEMBER_STATE.DIA = 1.5f;
        MEMBER_STATE.THMG = 0.05f;
        MEMBER_STATE.ROUGH = 0.002f;
        MEMBER_STATE.CD1 = 0.75f;
        MEMBER_STATE.CD3 = 0.8f;
        MEMBER_STATE.CM1 = 1.75f;
        MEMBER_STATE.CM3 = 1.5f;
        auto& k = MEMBER_KINEMATICS;
        k.WVEL(1) = 2.5f;
        k.WVEL(3) = -1.25f;
        k.WACC(1) = 0.5f;
        k.WACC(3) = 0.25f;
        k.CVEL(1) = 0.5f;
        k.CVEL(3) = 0.125f;
        auto& l = LCP_COEFFICIENT_STATE;
        l.KC = 12.5f;
        l.VI = 0.4f;
        l.VN = 0.3f;
        l.UM0 = 3.5f;
        l.CM0(1) = l.CM0(2) = 2.0f;
        l.CDS(1) = l.CDS(2) = 0.625f;
        l.RW(1) = 1.0625f;
        l.RW(2) = 1.125f;
    }
    // Units 51 to 55 belong to LOCALDATA_OPEN and 41 to 45 to LOCALDATA_ROW, while 46 is used by
    // both. All are closed here so that a test that stops early leaves none open for the next. The
    // directory is left before it is removed, and the counters are zeroed because they outlive the
    // fixture.
    void TearDown() override {
        for (int u : {51, 52, 53, 54, 55, 46, 41, 42, 43, 44, 45}) fio::close_unit(u);
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
        LOCALDATA_OPEN_COUNT = LOCALDATA_ROW_COUNT = 0;
    }
    // The diameter arguments of 1.6 agree with the fixture's state: 1.5 plus twice the growth
    // thickness of 0.05. The middle force components, 0 and 5, turn up in no expected row, so
    // printing the wrong axis would be noticed.
    static void call_open(int member, float seg) {
        const std::array<float, 3> p = {10.5f, -4.25f, 30.75f}, fi = {100.0f, 0.0f, 50.0f}, fd = {25.0f, 5.0f, -12.5f};
        LOCALDATA_OPEN(51, 52, 53, 54, 55, member, p, seg, 1.6f, 1.6f, fi, fd);
    }
    // Same point, diameters and forces as call_open, with the segment length fixed at 2.0.
    static void call_row(int member) {
        const std::array<float, 3> p = {10.5f, -4.25f, 30.75f}, fi = {100.0f, 0.0f, 50.0f}, fd = {25.0f, 5.0f, -12.5f};
        LOCALDATA_ROW(41, 42, 43, 44, 45, member, p, 2.0f, 1.6f, 1.6f, fi, fd);
    }
    static std::vector<std::string> lines(const std::string& name) { return tuvel_test::read_lines(name); }
    // Reading stops at the first token that is not a number. A label or a field of asterisks
    // therefore shortens the result, which the size check in expect_values reports.
    static std::vector<double> numbers(const std::string& row) {
        std::istringstream in(row);
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        return v;
    }

    std::filesystem::path dir_, old_;
};

// The tolerance is absolute near zero and relative for large values: about 1e-4 for 0 and 0.01 for
// 100. The size is asserted first, so the loop cannot index past the end of got; that assertion
// ends this helper only, not the calling test.
void expect_values(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4 * (1 + std::abs(want[i]))) << i;
}

}  // namespace

// Two calls for different members must give one legend, one header and two rows per file, which
// shows that only the first call writes the heading part.
TEST_F(LocalDataTest, NamedListingsWithLegendsHeadersAndRows) {
    RUN_CONTROL.LOADFS = 1;
    FILE_PREFIXES.FMOD = "Model";
    call_open(1234, 2.0f);
    call_open(1235, 2.0f);
    for (int u : {51, 52, 53, 54, 55, 46}) fio::close_unit(u);
    // No FWAV card: the model prefix names the files, and the block keeps its empty load prefix.
    EXPECT_EQ(FILE_PREFIXES.FWAV.trimmed(), "");
    // Expected line width of each listing, shared by its four header lines and its data rows.
    const int widths[6] = {105, 88, 99, 151, 151, 145};
    const int legend_rows[6] = {15, 12, 12, 10, 9, 13};   // table header + rows + their extra lines
    for (int f = 1; f <= 6; ++f) {
        const auto l = lines("ModelLocalData_" + std::to_string(f) + ".lis");
        const std::size_t h = 12 + legend_rows[f - 1] + 1;   // notes, table, empty line
        ASSERT_EQ(l.size(), h + 4 + 2) << f;
        EXPECT_EQ(l[0], "NOTES:");
        EXPECT_EQ(l[12], "      Column id      Unit   Description");
        EXPECT_EQ(l[13], "             C1         -   Seastate id" + std::string(f == 6 ? "." : ""));
        EXPECT_EQ(l[h - 1], "");
        for (int j = 0; j < 4; ++j) EXPECT_EQ(static_cast<int>(l[h + j].size()), widths[f - 1]) << f << " " << j;
        EXPECT_EQ(l[h].substr(0, 18), "    1    2       3");
        // Two leading blanks count towards the width, so file 1 has 103 dashes.
        EXPECT_EQ(l[h + 1], "  " + std::string(widths[f - 1] - 2, '-'));
        EXPECT_EQ(l[h + 2].substr(0, 18), "  Sea Step  Member");
        EXPECT_EQ(l[h + 3].substr(0, 18), "   Id   Id  Ext.Id");
        EXPECT_EQ(static_cast<int>(l[h + 4].size()), widths[f - 1]) << f;
        EXPECT_EQ(l[h + 4].substr(0, 18), "    2    7    1234");
        EXPECT_EQ(l[h + 5].substr(0, 18), "    2    7    1235");
    }
    const auto f1 = lines("ModelLocalData_1.lis");
    EXPECT_EQ(f1[28], "    1    2       3               4            5     6            7            8            9"
                      "           10");
    EXPECT_EQ(f1[30], "  Sea Step  Member        Original     Apparent   Seg      Segment          LCP          LCP"
                      "          LCP");
    EXPECT_EQ(f1[31], "   Id   Id  Ext.Id     Wave Period  Wave Period    Id       Length     XG-coord     YG-coord"
                      "     ZG-coord");
    // The original period of 12.5 comes from the wave table and the apparent period of 12.25 from
    // MEMBER_STATE.T, so the two columns cannot be swapped unnoticed.
    EXPECT_EQ(f1[32], "    2    7    1234     1.25000E+01  1.22500E+01     3  2.00000E+00  1.05000E+01 -4.25000E+00"
                      "  3.07500E+01");
    // C6 stands at index 22, not 18, because earlier entries of this legend run over four extra
    // lines.
    EXPECT_EQ(f1[22], "             C6         -   Segment id.");
    const auto f4 = lines("ModelLocalData_4.lis");
    EXPECT_EQ(f4.back().substr(18), "     2.00000E+00  2.00000E+00  6.25000E-01  6.25000E-01  1.06250E+00  1.12500E+00"
                                   "  1.75000E+00  1.50000E+00  7.50000E-01  8.00000E-01");
    expect_values(numbers(lines("ModelLocalData_2.lis").back()), {2, 7, 1235, 1.25, -0.5, 1.5, 1.6, 1.6});
    expect_values(numbers(lines("ModelLocalData_3.lis").back()), {2, 7, 1235, 0.002, 0.05, 12.5, 0.4, 0.3, 3.5});
    expect_values(numbers(lines("ModelLocalData_5.lis").back()),
                  {2, 7, 1235, 2.5, -1.25, 0.5, 0.25, 0.5, 0.125, 100, 50, 25, -12.5});
    // File 6: the current added to the first normal velocity only.
    const auto f6 = lines("ModelLocalData_6.lis");
    EXPECT_EQ(f6[f6.size() - 3], "   Id   Id  Ext.Id     Effect   Thick   Coeff   Coeff   Id   Global       LCS-N1"
                                 "       LCS-N2       LCS-N1       LCS-N2       LCS-N1       LCS-N2");
    // The first velocity is 2.5 + 0.5 = 3.0, while the second stays at -1.25 without its current
    // of 0.125. The forces are the sums of both parts: 100 + 25 = 125 and 50 - 12.5 = 37.5.
    EXPECT_EQ(f6.back(), "    2    7    1235      1.600   0.050  0.7500  1.7500    3   30.750  0.30000E+01 -0.12500E+01"
                         "  0.50000E+00  0.25000E+00  0.12500E+03  0.37500E+02");
}

// With LOADFS at 3 the segment column is titled as a load calculation point, where a value of 1
// gives a segment. Both prefixes are set here, and the load prefix wins over the model prefix.
TEST_F(LocalDataTest, TimeDomainTitlesLoadPrefixAndRowLimit) {
    RUN_CONTROL.LOADFS = 3;
    FILE_PREFIXES.FWAV = "Waves_";
    FILE_PREFIXES.FMOD = "Model";
    call_open(7, 1.0f);
    for (int u : {51, 52, 53, 54, 55, 46}) fio::close_unit(u);
    const auto f1 = lines("Waves_LocalData_1.lis");
    EXPECT_EQ(f1[22], "             C6         -   Load calculation point id.");
    EXPECT_NE(f1[30].find("LCP      Segment"), std::string::npos);
    const auto f6 = lines("Waves_LocalData_6.lis");
    EXPECT_EQ(f6[20], "             C8         -   Load calculation point id.");
    // From the 1,000,001st call on nothing is written.
    LOCALDATA_OPEN_COUNT = LOCALDATA_ROW_LIMIT;
    // The length is taken after the units were closed, so the comparison also shows that a call at
    // the limit neither truncates nor extends the existing file. The counter stays at the limit as
    // well.
    const auto before = lines("Waves_LocalData_2.lis").size();
    call_open(8, 1.0f);
    EXPECT_EQ(lines("Waves_LocalData_2.lis").size(), before);
    EXPECT_EQ(LOCALDATA_OPEN_COUNT, LOCALDATA_ROW_LIMIT);
}

// Unlike LOCALDATA_OPEN, this routine goes on writing rows at the limit; only its counter stops.
// Hence three lines are expected: the header and two rows.
TEST_F(LocalDataTest, OlderLayoutOnNumberedUnits) {
    call_row(1234);
    LOCALDATA_ROW_COUNT = LOCALDATA_ROW_LIMIT;
    call_row(1235);
    EXPECT_EQ(LOCALDATA_ROW_COUNT, LOCALDATA_ROW_LIMIT);
    for (int u : {41, 42, 43, 44, 45, 46}) fio::close_unit(u);
    const auto u1 = lines("fort.41");
    ASSERT_EQ(u1.size(), 3u);
    EXPECT_EQ(u1[0], "        Orig.per    App.per     Sup.ele     Indx        El.no       LCP         Sub.leng    X-coord"
                     "     Y-coord     Z-coord    ");
    expect_values(numbers(u1[1]), {1, 12.5, 12.25, 4, 1, 1234, 3, 2.0, 10.5, -4.25, 30.75});
    // The counter held at 1,000,000 overflows its I6 field, as the layout has it.
    EXPECT_EQ(u1[2].substr(0, 7), " ******");
    // The first seven characters are cut off because the asterisks would end the number parsing at
    // once.
    expect_values(numbers(u1[2].substr(7)), {12.5, 12.25, 4, 1, 1235, 3, 2.0, 10.5, -4.25, 30.75});
    EXPECT_EQ(lines("fort.44")[0].substr(7, 24), " CM0-1       CM0-3      ");
    expect_values(numbers(lines("fort.42")[1]), {1, 1.25, -0.5, 1.5, 1.6, 1.6, 1.6, 1.6});
    const auto u46 = lines("fort.46");
    EXPECT_EQ(u46[0], " Sea Stp Member  Diam  THMG    CD     CM  SEG Mudln   vel.1    vel.3    acc.1    acc.3   Forc.1"
                      "   Forc.3 ");
    // Fixed unit factors: inches for the diameters, feet for levels and kinematics, kips per foot.
    expect_values(numbers(u46[1]), {2, 7, 1234, 63.0, 1.97, 0.75, 1.75, 3, 100.9, 9.843, -4.101, 1.640, 0.820,
                                    0.009, 0.003});
}

TEST_F(LocalDataTest, ListingThatCannotBeOpenedEndsTheRun) {
    FILE_PREFIXES.FWAV = "no_such_folder/";
    // The call runs in a child process, so the exit with code 3 does not end the test program. The
    // text is matched against the child's error output. The folder is missing because the scratch
    // directory starts without it.
    EXPECT_EXIT(call_open(1, 1.0f), testing::ExitedWithCode(3), "I/O status");
}
