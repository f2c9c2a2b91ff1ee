// Time-series files: the total load history, member series of the FFT path, the grid-point writer,
// their bytes against files written by gfortran, the prefix, and the failures of open and write.
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "state/deck/control_tables.hpp"
#include "frame/run_options.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/member/member_state.hpp"
#include "loads_fixture.hpp"
#include "output/load_writers.hpp"
#include "output/time_series_files.hpp"
#include "timesim/step_series_arrays.hpp"

using namespace loads_test;

namespace {

// The macro has to give an absolute path, because SetUp moves each test into its own temporary
// directory before the data files are read.
const std::string DATA = std::string(TUVEL_TEST_DATA_DIR) + "/output/data/";

// Binary mode leaves line ends as they are on disk, so a comparison of two results also covers
// blanks, signs of zero and newlines.
std::string bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The values the gfortran fixtures hold, with a negative zero where they print a zero.
std::vector<float> fixture_values() {
    // Signs alternate and sizes shrink towards the middle: i = 1 gives -6 * 13.7 * -1 - 0.186 =
    // 82.014, i = 2 gives -5 * 13.7 - 0.155 = -68.655.
    std::vector<float> v;
    for (int i = 1; i <= 13; ++i) {
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        v.push_back(static_cast<float>(i - 7) * 13.7f * sign + static_cast<float>(i - 7) * 0.031f);
    }
    // For i = 7 the sum is -0 + 0, which is positive zero, so the negative zero has to be stored
    // explicitly.
    v[6] = -0.0f;
    return v;
}

// Sets up 13 time steps in nine series on top of the base fixture, with both the load and the step
// count matching the allocated length.
class TimeSeriesFilesTest : public LoadsFileTest {
protected:
    void SetUp() override {
        LoadsFileTest::SetUp();
        RUN_TITLE = RunTitleBlock{};
        RUN_TITLE.COUNT = 1;
        const std::string title = "JACKET TIME SIMULATION";
        for (int i = 1; i <= 18; ++i) {
            // The title goes in as 4-character words: its 22 characters fill words 1 to 6, the
            // last being "ON". From word 7 on, the offset (24) is past the end, where substr would
            // throw, so an empty string is stored.
            const std::size_t at = static_cast<std::size_t>(4 * (i - 1));
            RUN_TITLE.WORDS(1, i) = at < title.size() ? title.substr(at, 4) : std::string();
        }
        RUN_OPTION_STATE.DEBUG = 0;
        MEMBER_STATE = MemberStateBlock{};
        TIME_SERIES_PARAMETERS = TimeSeriesParametersBlock{};
        NUMBER_OF_SEA_STATES = 1;
        SEA_STEP_STATE.NSTEP = 13;
        SEA_STEP_STATE.LOACON = 3;
        int status = 0;
        STEP_SERIES_ARRAYS_ALLOCATE(13, status);
        ASSERT_EQ(status, 0);
        // Each value names its origin, 100 * series + step, so 801 in a file can only be step 1 of
        // series 8.
        for (int k = 1; k <= 9; ++k)
            for (int i = 1; i <= 13; ++i) STEP_SERIES_ARRAYS.at(k, i) = static_cast<float>(100 * k + i);
        // Series 2 is overwritten with the fixture values because S1032.SER is the file compared
        // with the gfortran bytes.
        const std::vector<float> v = fixture_values();
        STEP_SERIES_ARRAYS.vector(2) = v;
    }
    void TearDown() override {
        RUN_OPTION_STATE.DEBUG = 0;
        // A test may leave unit 7 open, and the base TearDown does not close it, so this must come
        // before the base removes the directory.
        fio::close_unit(7);
        LoadsFileTest::TearDown();
    }
    static bool contains(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(TimeSeriesFilesTest, TotalHistoryWritesSixFilesAsGfortranDoes) {
    int status = 0;
    HISLOA(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(bytes("S1032.SER"), bytes(DATA + "S1032_e10.SER"));
    for (int g = 1; g <= 6; ++g) {
        const std::vector<std::string> l = read_lines("S103" + std::to_string(g) + ".SER");
        // Four header lines, then 13 values at eight per line: one full line and one of five
        // values, 5 * 10 = 50 characters.
        ASSERT_EQ(l.size(), 6u) << g;
        EXPECT_EQ(l[0].substr(0, 30), "      103" + std::to_string(g) + "         0         " + std::to_string(g));
        EXPECT_EQ(l[3], "        13");
        EXPECT_EQ(l[5].size(), 50u);  // 8 + 5 values
    }
    EXPECT_EQ(read_lines("S1034.SER")[2].substr(0, 27), "MX  TOTAL MOMENT IN X - DIR");
    // listing() closes unit 6 before reading it, so it comes after the last call whose output is
    // checked.
    const std::vector<std::string> lis = listing();
    EXPECT_TRUE(contains(lis, " SAVING TOTAL LOAD HISTORY FOR TIME SERIES ANALYSIS :"));
    EXPECT_TRUE(contains(lis, "       FILE NAME :  S1036"));
    EXPECT_TRUE(contains(lis, "       CONTENTS  :  FZ  TOTAL FORCE IN Z - DIR"));
    EXPECT_TRUE(contains(lis, "    SEASTATE NO    1"));
}

TEST_F(TimeSeriesFilesTest, DebugWritesWideValuesAndTheGridWriterItsTimeStep) {
    RUN_OPTION_STATE.DEBUG = -1;
    int status = 0;
    HISLOA(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(bytes("S1032.SER"), bytes(DATA + "S1032_e14.SER"));

    TIME_SERIES_PARAMETERS = TimeSeriesParametersBlock{};
    // Word 8 is the number of values, printed on the fourth header line.
    TIME_SERIES_PARAMETERS.WORD(8) = 13;
    const std::vector<float> v = fixture_values();
    WRITAL_GRID(13, v, 1, 1, "_S1030_2", 2, 0.25f, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(bytes("_S1030_2.SER"), bytes(DATA + "_S1030_2.SER"));
}

TEST_F(TimeSeriesFilesTest, NoSwitchNoFilesAndPrefixMovesThem) {
    // With 2 the history writes nothing; the same call with 3 below writes all six files.
    SEA_STEP_STATE.LOACON = 2;
    int status = 0;
    HISLOA(status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(files().empty());

    SEA_STEP_STATE.LOACON = 3;
    // The prefix is put directly before the name with no separator, so a directory prefix must
    // bring its own slash.
    FILE_PREFIXES.FWAV = "run7_";
    HISLOA(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"run7_S1031.SER", "run7_S1032.SER", "run7_S1033.SER",
                                                 "run7_S1034.SER", "run7_S1035.SER", "run7_S1036.SER"}));
}

TEST_F(TimeSeriesFilesTest, SeriesInBlocksStartEachBlockOnANewLine) {
    // Word 7 selects the file: 1 gives S1031.SER, 3 gives S1033.SER.
    TIME_SERIES_PARAMETERS.WORD(7) = 1;
    TIME_SERIES_PARAMETERS.WORD(8) = 1000;
    std::vector<float> v(256, 1.0f);
    int status = 0;
    const int blocks[] = {256, 256, 256, 232};
    // The two flags mark the first and last block of one file. The counts add up to 3 * 256 + 232
    // = 1000, and the last call passes the full vector but writes only 232 of it.
    for (int b = 0; b < 4; ++b) WRITAL(blocks[b], v, b == 0 ? 1 : 0, b == 3 ? 1 : 0, status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> l = read_lines("S1031.SER");
    // 256 / 8 = 32 lines per full block and 232 / 8 = 29 for the last, so every value line holds
    // eight values, 80 characters.
    ASSERT_EQ(l.size(), 4u + 32 + 32 + 32 + 29);
    EXPECT_EQ(l[3], "      1000");
    for (std::size_t i = 4; i < l.size(); ++i) EXPECT_EQ(l[i].size(), 80u) << i;
}

TEST_F(TimeSeriesFilesTest, SavedMemberGetsThreeFilesAndItsListingBlock) {
    SEA_STEP_STATE.MEMCON = 3;
    MEMBER_STATE.NUMMEM = 2;
    int status = 0;
    SAVE_MEMBER_LOAD_SER(1, 3, 4711, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"S1040.SER", "S1041.SER", "S1042.SER"}));
    const std::vector<std::string> l = read_lines("S1041.SER");
    EXPECT_EQ(l[0], "      1041         2         2      4711         1         3");
    EXPECT_EQ(l[2], "FY  MEMBER FORCE IN Y - DIR          MEMBNO:  4711  STYPE:  1  INDEX:  3");
    // 801 and 802 are steps 1 and 2 of series 8, which shows where FY is taken from.
    EXPECT_EQ(l[4].substr(0, 20), "0.8010E+030.8020E+03");
    const std::vector<std::string> lis = listing();
    EXPECT_TRUE(contains(lis, "    SAVING MEMBER LOAD HISTORY TO SER-FILES      SEASTATE  MEMEXTNO   SE_TYPE  SE_INDEX"));
    EXPECT_TRUE(contains(lis, std::string(47, ' ') + "         1      4711         1         3"));
    EXPECT_TRUE(contains(lis, "        SER-FILE ID, FORCE =     (S1040, FX)    (S1041, FY)    (S1042, FZ)"));
    EXPECT_FALSE(contains(lis, "FILE NAME"));

    SEA_STEP_STATE.MEMCON = 0;
    // One file is removed first, since a second save under the same names would otherwise leave
    // the count at three and go unnoticed.
    std::filesystem::remove("S1040.SER");
    SAVE_MEMBER_LOAD_SER(1, 3, 4711, status);
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(TimeSeriesFilesTest, WriteFailureEndsTheHistoryWithItsLines) {
    // /dev/full opens normally but fails each write with a full-device error, so the failure comes
    // after a successful open.
    ASSERT_EQ(symlink("/dev/full", "S1031.SER"), 0);
    int status = 0;
    HISLOA(status);
    EXPECT_EQ(status, -1);
    const std::vector<std::string> lis = listing();
    // Buffered output may only reach the device at close, so either message is accepted.
    EXPECT_TRUE(contains(lis, " *** ERROR WRITING TIME SERIES FILE") || contains(lis, " *** ERROR CLOSING TIME SERIES FILE"));
    EXPECT_TRUE(contains(lis, "     S1031.SER"));
    EXPECT_TRUE(contains(lis, " *** ERROR RETURN FROM WRITAL"));
    EXPECT_TRUE(contains(lis, " *** ERROR RETURN FROM HISLOA"));
    // The first failed series stops the loop, so the second file is never created.
    EXPECT_FALSE(std::filesystem::exists("S1032.SER"));
}

// A caller's non-zero status: the file is opened and headed, no values follow and it stays open.
TEST_F(TimeSeriesFilesTest, NonZeroStatusOnEntryWritesOnlyTheHeader) {
    TIME_SERIES_PARAMETERS.WORD(7) = 3;
    TIME_SERIES_PARAMETERS.WORD(8) = 13;
    int status = 1;
    WRITAL(13, STEP_SERIES_ARRAYS.vector(3), 1, 1, status);
    EXPECT_EQ(status, 1);
    fio::InquireInfo info;
    ASSERT_EQ(fio::inquire_unit(7, info), 0);
    EXPECT_TRUE(info.opened);
    // Closing the unit flushes the header, which is then read back as four lines without values.
    fio::close_unit(7);
    EXPECT_EQ(read_lines("S1033.SER").size(), 4u);
    EXPECT_FALSE(contains(listing(), "ERROR RETURN FROM WRITAL"));
}

TEST_F(TimeSeriesFilesTest, StepsBeyondTheSeriesAreRefused) {
    // One step more than the 13 allocated; the run is refused before a file is opened.
    SEA_STEP_STATE.NSTEP = 14;
    int status = 0;
    HISLOA(status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(contains(listing(), " *** ERROR: STEP_SERIES_ARRAYS exceeds its limit of 13, index 14"));
    EXPECT_TRUE(files().empty());
}

using TimeSeriesFilesDeathTest = TimeSeriesFilesTest;

TEST_F(TimeSeriesFilesDeathTest, OpenFailureEndsTheRunWithCode21) {
    // The directory does not exist in the fresh working directory, so the open itself fails.
    FILE_PREFIXES.FWAV = "nodir/";
    int status = 0;
    EXPECT_EXIT(HISLOA(status), ::testing::ExitedWithCode(21), "Problem during write to nodir/S1031.SER file");
}

TEST_F(TimeSeriesFilesDeathTest, OpenFailureUnderADeepWorkingDirectoryEndsWithCode20) {
    // The loop ends at exactly 250 characters when the start is shorter: from 225 it adds a slash
    // and 24 letters. Parts of at most 40 letters stay within the file name limit.
    std::string deep = std::filesystem::current_path().string();
    while (deep.size() < 250) deep += "/" + std::string(std::min<std::size_t>(40, 249 - deep.size()), 'd');
    std::filesystem::create_directories(deep);
    FILE_PREFIXES.FWAV = "nodir/";
    int status = 0;
    // The statement runs in a child process, so the change of directory does not affect the test's
    // own process or its clean-up.
    EXPECT_EXIT(
        {
            std::filesystem::current_path(deep);
            READ_WORKING_DIRECTORY();
            HISLOA(status);
        },
        ::testing::ExitedWithCode(20),
        "Problem during write to nodir/S1031.SER file. Length of working directory path is too long.");
}

}  // namespace
