// The README's commands typed one after the other in one shell, as a new user would: each block
// of commands runs after the ones above it, in a folder laid out as the sources (the examples, and
// the built program under build/), with the set-up script and the test runner left out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"

namespace {

std::string source_dir() { return std::string(TUVEL_TEST_DATA_DIR) + "/.."; }

// The README's command blocks in order: the lines indented by four blanks, the indent removed.
std::string readme_commands() {
    std::ifstream in(source_dir() + "/README.md");
    std::string script;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("    ", 0) == 0) script += line.substr(4) + "\n";
    return script;
}

int count(const std::string& text, const std::regex& re) {
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

}  // namespace

TEST(ReadmeCommands, EachCommandWorksTypedAfterTheOnesAboveIt) {
    fio_test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string top = dir.file("sources");
    std::filesystem::create_directories(top + "/build");
    std::filesystem::create_directories(top + "/tmp");
    std::filesystem::create_directory_symlink(std::filesystem::canonical(source_dir() + "/examples"), top + "/examples");
    std::filesystem::create_symlink(std::string(TUVEL_BINARY_DIR) + "/tuvel", top + "/build/tuvel");

    std::string script = readme_commands();
    ASSERT_NE(script.find("scripts/setup.sh"), std::string::npos);
    // The machine is set up and the tests are this run: both become no-ops.
    script = std::regex_replace(script, std::regex("bash scripts/setup.sh"), "true");
    script = std::regex_replace(script, std::regex("\\bctest\\b"), "true");
    fio_test::spit(dir.file("readme.sh"), "set -e\n" + script);
    const std::string cmd = "cd '" + top + "' && TMPDIR='" + top + "/tmp' bash '" + dir.file("readme.sh") + "' >'" +
                            dir.file("out.txt") + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string out = fio_test::slurp(dir.file("out.txt"));
    ASSERT_TRUE(WIFEXITED(rc)) << out;
    EXPECT_EQ(WEXITSTATUS(rc), 0) << out;

    // Main job, pile job, changed wave, current, time simulation and two sample decks: all end normally.
    EXPECT_EQ(count(out, std::regex("exit code: 0")), 7) << out;
    EXPECT_EQ(count(out, std::regex("exit code: [1-9]")), 0) << out;
    EXPECT_EQ(out.find("No such file"), std::string::npos) << out;
    EXPECT_EQ(out.find("cannot stat"), std::string::npos) << out;
    // The main job's load summary and the maxima of the changed wave, then with the current.
    EXPECT_NE(out.find("MAXIMUM BASE SHEAR         = 8.3081E+05  AT PHASE =  320.0"), std::string::npos) << out;
    const std::regex maxima("MAXIMUM BASE SHEAR         = ([0-9.E+]+)");
    std::vector<double> shears;
    for (auto m = std::sregex_iterator(out.begin(), out.end(), maxima); m != std::sregex_iterator(); ++m)
        shears.push_back(std::stod((*m)[1]));
    ASSERT_EQ(shears.size(), 3u) << out;
    EXPECT_GT(shears[1], shears[0]);   // a higher and longer wave
    EXPECT_GT(shears[2], shears[1]);   // the same wave on a current
    // The time simulation's series files, and the records of element 4 in its loads file.
    for (int n = 1030; n <= 1036; ++n) EXPECT_NE(out.find("jacketS" + std::to_string(n) + ".SER"), std::string::npos) << n;
    const std::regex element4("BELOAD1   1.00000000E\\+00[^\\n]*\\n          4.00000000E\\+00");
    EXPECT_EQ(count(out, element4), 2) << out;
}
