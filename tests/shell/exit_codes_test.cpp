// The exit codes and the files a run leaves as the README's tables and lists say them, from runs
// of the built program on the sample decks: each code of the exit-code table that a deck or a
// working directory can bring about, and what a failed or an interrupted run leaves beside the
// files of an earlier good run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "../platform/temp_dir.hpp"

namespace {

std::string examples() { return std::string(TUVEL_TEST_DATA_DIR) + "/../examples/"; }

// The codes of the README's exit-code table.
std::set<int> readme_exit_codes() {
    std::set<int> codes;
    std::ifstream in(std::string(TUVEL_TEST_DATA_DIR) + "/../README.md");
    bool table = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "## Exit codes") table = true;
        else if (line.rfind("## ", 0) == 0) table = false;
        if (table && line.rfind("| ", 0) == 0 && std::isdigit(static_cast<unsigned char>(line[2])))
            codes.insert(std::atoi(line.c_str() + 2));
    }
    return codes;
}

class ExitCodes : public ::testing::Test {
protected:
    fio_test::TempDir dir;

    void copy(const std::string& name) const { std::filesystem::copy_file(examples() + name, dir.file(name)); }
    // Runs the program in the directory with the arguments; its exit code.
    int run(const std::string& arguments) const {
        const std::string cmd = "cd '" + dir.file("") + "' && '" + std::string(TUVEL_BINARY_DIR) + "/tuvel' " +
                                arguments + " >stdout.txt 2>stderr.txt";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string file(const std::string& name) const { return fio_test::slurp(dir.file(name)); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
    // Writes deck `name`: deck `from` of the directory with its text `old_text` replaced.
    void derive(const std::string& from, const std::string& old_text, const std::string& new_text,
                const std::string& name) const {
        std::string deck = file(from);
        deck.replace(deck.find(old_text), old_text.size(), new_text);
        fio_test::spit(dir.file(name), deck);
    }
    bool ends_with(const std::string& name, const std::string& last) const {
        std::string text = file(name);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text.size() >= last.size() && text.compare(text.size() - last.size(), last.size(), last) == 0;
    }
};

const std::string NORMAL_END = " P R O G R A M   N O R M A L   E N D";

}  // namespace

// Each code the table names for a deck or a directory, brought about by one: a normal run (0), a
// listing that cannot be opened, names the deck or the model or is a name of 51 characters, or an
// earlier loads file that cannot be moved to ".bak" (1), a deck with letters in a number field (2), a model file that is missing (3), no deck
// (5), a loads file that cannot be written (21).
TEST_F(ExitCodes, EachCodeOfTheReadmeTableAsTheProgramGivesIt) {
    const std::set<int> table = readme_exit_codes();
    EXPECT_EQ(table, (std::set<int>{0, 1, 2, 3, 5, 20, 21, 30, 100, 130}));
    copy("Tuvel.inp");
    EXPECT_EQ(run("/INPUT=Tuvel.inp /OUTPUT=Tuvel.lis"), 3);   // no model file yet
    EXPECT_NE(file("Tuvel.lis").find("Cannot read jacketT1.FEM"), std::string::npos);
    copy("jacketT1.FEM");
    EXPECT_EQ(run("/INPUT=Tuvel.inp /OUTPUT=Tuvel.lis"), 0);
    EXPECT_EQ(run("/INPUT=Tuvel.inp /OUTPUT=no/such/folder/Tuvel.lis"), 1);
    EXPECT_NE(file("stderr.txt").find("no/such/folder/Tuvel.lis"), std::string::npos);
    EXPECT_EQ(run("/INPUT=Tuvel.inp /OUTPUT=Tuvel.inp"), 1);
    EXPECT_EQ(run("/INPUT=Tuvel.inp /OUTPUT=jacketT1.FEM"), 1);
    EXPECT_EQ(run("/INPUT=Tuvel.inp /OUTPUT=" + std::string(51, 'x')), 1);
    EXPECT_EQ(run("/INPUT=missing.inp /OUTPUT=Tuvel.lis"), 5);
    derive("Tuvel.inp", "DPTH            50.0", "DPTH            5x.0", "bad.inp");
    EXPECT_EQ(run("/INPUT=bad.inp /OUTPUT=bad.lis"), 2);
    EXPECT_TRUE(ends_with("bad.lis", " I N P U T   E R R O R S   D E T E C T E D"));
    // The earlier loads file cannot be moved to ".bak" (a folder holds the name): 1.
    std::filesystem::create_directories(dir.file("jacketL1.FEM.bak/kept"));
    EXPECT_EQ(run("/INPUT=Tuvel.inp /OUTPUT=Tuvel.lis"), 1);
    EXPECT_NE(file("stderr.txt").find("RENAME FILE as .BAK FAILED: jacketL1.FEM"), std::string::npos);
    // The loads file cannot be written (a folder stands in its place): 21.
    std::filesystem::remove(dir.file("jacketL1.FEM"));
    std::filesystem::create_directories(dir.file("jacketL1.FEM"));
    EXPECT_EQ(run("/INPUT=Tuvel.inp /OUTPUT=Tuvel.lis"), 21);
    EXPECT_NE(file("stderr.txt").find("Problem during write to jacketL1.FEM"), std::string::npos);
}

// After a good run, a run with input errors (2) leaves the good run's loads file under its own
// name, its listing as ".bak"; a run that fails in the load phase (3: no drag coefficients below
// 10 m) ends its listing with the abort banners, keeps the good loads file as ".bak" and leaves a
// shorter one of its own under the name.
TEST_F(ExitCodes, FailedRunsLeaveTheEarlierFilesAsTheReadmeSays) {
    copy("Tuvel.inp");
    copy("jacketT1.FEM");
    ASSERT_EQ(run("/INPUT=Tuvel.inp /OUTPUT=Tuvel.lis"), 0);
    const std::string good_listing = file("Tuvel.lis"), good_loads = file("jacketL1.FEM"), good_cards = file("jacketS1.FEM");
    derive("Tuvel.inp", "DPTH            50.0", "DPTH            5x.0", "bad.inp");
    EXPECT_EQ(run("/INPUT=bad.inp /OUTPUT=Tuvel.lis"), 2);
    EXPECT_EQ(file("Tuvel.lis.bak"), good_listing);
    EXPECT_EQ(file("jacketL1.FEM"), good_loads);
    EXPECT_FALSE(exists("jacketL1.FEM.bak"));
    EXPECT_EQ(file("jacketS1.FEM"), good_cards);

    derive("Tuvel.inp", "LOAD\n", "HYDR\nCOEF            10.0      70.0       0.7       0.0       2.0\nLOAD\n", "fails.inp");
    EXPECT_EQ(run("/INPUT=fails.inp /OUTPUT=Tuvel.lis"), 3);
    EXPECT_TRUE(ends_with("Tuvel.lis", " P R O G R A M   A B O R T"));
    EXPECT_NE(file("Tuvel.lis").find(" E X E C U T I O N   E R R O R S   D E T E C T E D"), std::string::npos);
    EXPECT_EQ(file("Tuvel.lis").find(NORMAL_END), std::string::npos);
    EXPECT_EQ(file("jacketL1.FEM.bak"), good_loads);
    EXPECT_TRUE(exists("jacketL1.FEM"));
    EXPECT_LT(file("jacketL1.FEM").size(), good_loads.size());
}

// A long time simulation interrupted (Ctrl-C) once its loads file is being written: the program
// ends on the signal, its listing does not end normally, the loads file under its name is the
// interrupted one and the earlier good one is ".bak", and the series of the total loads, written at
// the end of a run, are still the earlier run's under their own names.
TEST_F(ExitCodes, AnInterruptedRunLeavesACutLoadsFileBesideTheEarlierFiles) {
    copy("timesim-pile.inp");
    copy("Tuvel-T1.FEM");
    ASSERT_EQ(run("/INPUT=timesim-pile.inp /OUTPUT=sim.lis"), 0);
    const std::string good_loads = file("Tuvel-L1.FEM"), good_forces = file("Tuvel-S1031.SER");
    derive("timesim-pile.inp", "LOAS           100.0     200.0      0.25", "LOAS             0.0     600.0      0.01",
           "long.inp");

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGINT, SIG_DFL);
        if (::chdir(dir.file("").c_str()) == 0) {
            const std::string program = std::string(TUVEL_BINARY_DIR) + "/tuvel";
            ::execl(program.c_str(), program.c_str(), "/INPUT=long.inp", "/OUTPUT=sim.lis", static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    // Ctrl-C once the earlier loads file has been moved aside and the new one has records.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline &&
           !(exists("Tuvel-L1.FEM.bak") && exists("Tuvel-L1.FEM") && file("Tuvel-L1.FEM").size() > 4096))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was interrupted";
    EXPECT_EQ(WTERMSIG(status), SIGINT);   // a shell reports 128 + 2 = 130
    EXPECT_EQ(file("sim.lis").find(NORMAL_END), std::string::npos);
    EXPECT_EQ(file("Tuvel-L1.FEM.bak"), good_loads);
    EXPECT_NE(file("Tuvel-L1.FEM"), good_loads);
    EXPECT_EQ(file("Tuvel-S1031.SER"), good_forces);
    EXPECT_FALSE(exists("Tuvel-S1031.SER.bak"));
}
