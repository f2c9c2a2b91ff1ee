// Member load histories of the grid path: read from the load-history area of the MD-file and saved
// as series files in blocks of the work-array size, at most MAXMEM members.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/vur/md_files.hpp"
#include "database/vur/md_transfers.hpp"
#include "state/run/file_prefixes.hpp"
#include "frame/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "frame/run_options.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/member/member_state.hpp"
#include "output/load_writers.hpp"
#include "platform/fortran_io.hpp"
#include "started_system_fixture.hpp"
#include "state/run/load_pass_state.hpp"
#include "timesim/step_series_arrays.hpp"

using namespace tuvel;

namespace {

// Not a multiple of the 256-value block seen in the saved files, so the last block is a short one:
// 1000 = 3 x 256 + 232.
constexpr int NSTEP = 1000;

// A file that cannot be opened gives an empty vector, not an error, so a missing series file shows
// up as a wrong line count.
std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// SetUp writes the histories of three members to MD-file 7 and moves into an empty run directory;
// each test then changes a few settings, calls HISLOA and judges it by its status, the series
// files in the current directory and the listing text.
class GridMemberHistoriesTest : public timesim_test::StartedSystemTest {
protected:
    std::string old_dir_, run_dir_;

    void SetUp() override {
        StartedSystemTest::SetUp();
        old_dir_ = std::filesystem::current_path();
        run_dir_ = dir.file("run");
        std::filesystem::create_directory(run_dir_);
        std::filesystem::current_path(run_dir_);
        LISTING_CONTROL.PRINT_LEVEL = 0;
        LISTING_CONTROL.EXT_SER = ".SER";
        FILE_PREFIXES = FilePrefixesBlock{};
        RUN_OPTION_STATE.DEBUG = 0;
        LOAD_LOGICALS = LoadLogicalsBlock{};
        LOAD_LOGICALS.GRID_SEA_PATH = 1;
        SEA_STEP_STATE = SeaStepStateBlock{};
        SEA_STEP_STATE.NSTEP = NSTEP;
        SEA_STEP_STATE.MEMCON = 3;
        SEA_STEP_STATE.LOAD_HISTORY_MDF = 7;
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_STATE.ARRDIM = 300.0f;
        MEMBER_STATE.MAXMEM = 20;
        NUMBER_OF_SEA_STATES = 1;
        int file = 7;
        // Six total-history words per step, 12 leading words, then room for 20 members of 12
        // header words and 3 x 1000 forces: 6000 + 12 + 20 x 3012 = 66252.
        const int words = 6 * NSTEP + 20 * (12 + 3 * NSTEP) + 12;
        const int p = IAMD03(file, words);
        ASSERT_EQ(SAFE.IERR, 0);
        SEA_STEP_STATE.TOTAL_HISTORY_POINTER = p;
        SEA_STEP_STATE.MEMBER_HISTORY_POINTER = p + 6 * NSTEP;
        const int B = p + 6 * NSTEP;
        for (int m = 1; m <= 3; ++m) {
            // Members lie 3012 words apart behind the 12 leading words: member 1 at B + 12, member
            // 2 at B + 3024.
            int q = B + 12 * m + 3 * NSTEP * (m - 1);
            // For member 2 the first three words are 1, 3 and 102, which come back in its series
            // files as STYPE, INDEX and MEMBNO.
            const std::vector<int> header = {1, m + 1, 100 + m, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            MAWI02(7, q, 12, header);
            std::vector<float> triples;
            for (int i = 1; i <= NSTEP; ++i) {
                // Force x tells member and step (2005 is member 2, step 5), force y the step and
                // force z the member, so a swapped component or a wrong offset shows in the
                // values.
                triples.push_back(static_cast<float>(1000 * m + i));
                triples.push_back(-static_cast<float>(i));
                triples.push_back(0.5f * static_cast<float>(m));
            }
            // q is not set again after the header: the triples land behind it because the first
            // write has moved q on.
            MAWT02(7, q, 3 * NSTEP, triples);
            ASSERT_EQ(SAFE.IERR, 0);
        }
    }
    void TearDown() override {
        fio::close_unit(7);
        // The current directory belongs to the whole process, so it is put back before the base
        // class tears down; otherwise later tests would start in this run directory.
        std::filesystem::current_path(old_dir_);
        StartedSystemTest::TearDown();
    }
};

TEST_F(GridMemberHistoriesTest, MembersAreSavedInBlocksUpToTheirBound) {
    MEMBER_STATE.NUMMEM = 3;
    // Fewer than the three members asked for, so HISLOA has to cut NUMMEM down to 2.
    MEMBER_STATE.MAXMEM = 2;
    int status = 0;
    HISLOA(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(MEMBER_STATE.NUMMEM, 2);
    // Three files per member, counted from 1037: member 1 has 1037 to 1039, member 2 has 1040 to
    // 1042, and 1043 would be the first of the dropped member 3.
    for (int f = 1037; f <= 1042; ++f) EXPECT_TRUE(std::filesystem::exists("S" + std::to_string(f) + ".SER")) << f;
    EXPECT_FALSE(std::filesystem::exists("S1043.SER"));
    EXPECT_FALSE(std::filesystem::exists("S1031.SER"));

    // Member 2, force y: four blocks of 256, 256, 256 and 232 values, each from a new line.
    const std::vector<std::string> l = lines_of("S1041.SER");
    // Four heading lines, then eight values of ten characters to a line: 256 / 8 = 32 and 232 / 8
    // = 29. The check is fatal because the lines are indexed below.
    ASSERT_EQ(l.size(), 4u + 32 + 32 + 32 + 29);
    EXPECT_EQ(l[0], "      1041         2         2       102         1         3");
    EXPECT_EQ(l[2], "FY  MEMBER FORCE IN Y - DIR          MEMBNO:   102  STYPE:  1  INDEX:  3");
    EXPECT_EQ(l[3], "      1000");
    EXPECT_EQ(l[4].substr(0, 20), "-.1000E+01-.2000E+01");
    EXPECT_EQ(l[36].substr(0, 10), "-.2570E+03");
    EXPECT_EQ(l.back().substr(l.back().size() - 10), "-.1000E+04");
    // Member 1, force x, its first value; member 2, force z, a constant.
    EXPECT_EQ(lines_of("S1037.SER")[4].substr(0, 10), "0.1001E+04");
    EXPECT_EQ(lines_of("S1042.SER")[100].substr(0, 10), "0.1000E+01");

    const std::string iw = take_iw();
    EXPECT_NE(iw.find(" SAVING MEMBER LOAD HISTORY FOR TIME SERIES ANALYSIS :"), std::string::npos);
    EXPECT_NE(iw.find("    SAVING OF MEMBER LOADS FINISHED"), std::string::npos);
    EXPECT_NE(iw.find("       NUMBER OF MEMBERS =   2"), std::string::npos);
}

TEST_F(GridMemberHistoriesTest, NoMemberSeriesOffTheGridPathOrWithoutTheSwitch) {
    // With a member present, an empty directory can only come from the two conditions, each
    // switched off in one call while the other holds.
    MEMBER_STATE.NUMMEM = 1;
    int status = 0;
    LOAD_LOGICALS.GRID_SEA_PATH = 0;
    HISLOA(status);
    SEA_STEP_STATE.MEMCON = 0;
    LOAD_LOGICALS.GRID_SEA_PATH = 1;
    HISLOA(status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(GridMemberHistoriesTest, AFailedReadEndsTheSaving) {
    MEMBER_STATE.NUMMEM = 1;
    // Far beyond the reserved area, yet low enough that offsets of this area's size still fit in
    // an int.
    SEA_STEP_STATE.MEMBER_HISTORY_POINTER = 2000000000;
    int status = 0;
    HISLOA(status);
    EXPECT_EQ(status, -1);
    // The error flag is shared by the database calls, so it is cleared by hand once the failure
    // has been seen.
    SAFE.IERR = 0;
    EXPECT_NE(take_iw().find(" *** ERROR RETURN FROM HISLOA"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("S1037.SER"));
}

}  // namespace
