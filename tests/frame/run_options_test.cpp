// Path-length checks and the case routines.
#include "frame/run_options.hpp"
#include "frame_fixture.hpp"

using namespace tuvel;
using namespace frame_test;

// P + W passes at 251 (5 + 246, 6 + 245) and fails at 252 (20 + 232), with or without a listing. A
// listing adds a bound on W: 246 fails, 245 passes.
TEST(WorkPaths, PrefixDirectoryAndListingRule) {
    struct Case { int P, W; bool lis; int status; } const cases[] = {
        {20, 232, true, -1}, {20, 232, false, -1}, {5, 246, true, -1}, {5, 246, false, 0},
        {5, 245, true, 0}, {6, 245, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WORK_PATHS_STATUS(c.P, c.W, c.lis), c.status) << c.P << " " << c.W << " " << c.lis;
}

TEST_F(FrameTest, WorkPathsReadTheRealDirectoryAndListing) {
    // A start value the check does not return shows that it sets the status on success too.
    int status = 5;
    CHECK_WORK_PATHS(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(FILE_SETTINGS.WORKDIR.trimmed(), std::filesystem::current_path().string());
    EXPECT_EQ(FILE_SETTINGS.WORKDIR_LENGTH, static_cast<int>(std::filesystem::current_path().string().size()) + 1);

    // A directory longer than the 260-character buffer is too long, never cut.
    std::filesystem::path deep = std::filesystem::current_path();
    while (deep.string().size() <= 300) deep /= std::string(40, 'd');
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    CHECK_WORK_PATHS(status);
    EXPECT_EQ(status, -1);
    // The working directory belongs to the whole process, so later tests would otherwise start in
    // the deep one.
    std::filesystem::current_path(dir_);
}

namespace {
// Makes up an absolute path of W characters without creating it. The stored length is W + 1, as
// the real directory check leaves it.
void set_workdir(int W) {
    FILE_SETTINGS.WORKDIR.assign("/" + std::string(static_cast<std::size_t>(W - 1), 'w'));
    FILE_SETTINGS.WORKDIR_LENGTH = W + 1;
}
}  // namespace

TEST_F(FrameTest, FileNamePathsOfTheModelAndLoadFiles) {
    // Each pair of neighbouring rows straddles the limit: 259 passes and 260 fails. With FMOD, 10
    // + 1 + 5 + 242 + 1 = 259, so W = 243 is one too many. The short FMOD "abc" lets FWAV decide.
    struct Case { const char* fmod; const char* fwav; int setop, opti9, opti15, W, status; } const cases[] = {
        {"abcdefghij", "", 1, 0, 0, 243, -1},
        {"abcdefghij", "", 1, 0, 0, 242, 0},
        {"abcdefghij", "", 10, 0, 0, 242, -1},         // two digits of ISETOP
        {"abc", "abcdefghij", 1, 0, 0, 242, 0},        // FWAV: 10 + 1 + 5 + 242 + 1 = 259
        {"abc", "abcdefghij", 1, 0, 1, 242, -1},       // one more with split files
        {"abc", "abcdefghij", 1, 2, 0, 233, 0},        // 10 + 15 + 233 + 1 = 259
        {"abc", "abcdefghij", 1, 2, 0, 234, -1},
    };
    for (const auto& c : cases) {
        FILE_PREFIXES.FMOD.assign(c.fmod);
        FILE_PREFIXES.FWAV.assign(c.fwav);
        RUN_CONTROL.ISETOP = c.setop;
        RUN_CONTROL.OPTI(9) = c.opti9;
        RUN_CONTROL.OPTI(15) = c.opti15;
        set_workdir(c.W);
        int status = 7;
        CHECK_FILE_NAME_PATHS(status);
        EXPECT_EQ(status, c.status) << c.fmod << " " << c.fwav << " W=" << c.W;
    }
    // Same limit for a bare name length: 8 + 250 + 1 = 259 passes, 9 gives 260.
    set_workdir(250);
    int status = 0;
    CHECK_CWD_PATH_LENGTH(8, status);
    EXPECT_EQ(status, 0);
    CHECK_CWD_PATH_LENGTH(9, status);
    EXPECT_EQ(status, -1);
    // These blocks are global, so the made-up directory and prefixes are cleared here.
    FILE_PREFIXES = FilePrefixesBlock{};
    FILE_SETTINGS = FileSettingsBlock{};
}

// The second argument counts bytes: Æ and ø take two each in UTF-8, so nine characters need 11. A
// smaller count cuts the result, as 3 does.
TEST(CaseTexts, OnlyAsciiLettersChange) {
    EXPECT_EQ(UPPER_CASE_TEXT("t|x-9 ÆøZ", 11), "T|X-9 ÆøZ");
    EXPECT_EQ(LOWER_CASE_TEXT("ABC def_Q", 9), "abc def_q");
    EXPECT_EQ(UPPER_CASE_TEXT("abcdef", 3), "ABC");
}
