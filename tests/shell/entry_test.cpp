// Process entry, exit codes, message boxes, the command line from the program's arguments and the
// nullable-text routines.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/app_main.hpp"
#include "shell_fixture.hpp"

using namespace shell_test;

namespace {

// Exercises process start and end at two levels. Fixture tests call the entry functions inside the
// test process and inspect the argument store and shell state they leave, while run_program starts
// the built binary in a child and returns its exit code and captured streams. Calls that end the
// process sit inside EXPECT_EXIT, so a child takes the exit. The argument store is shared by
// successive in-process calls, so the tests that loop over command lines reset it before each one.
struct ProgramRun {
    // Stays -1 if the fork or the wait fails or a signal kills the child, so a crash cannot pass
    // for code 0.
    int exit_code = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, the same result as a file with nothing in
// it.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the built program with the arguments in the directory; captures its output.
ProgramRun run_program(const std::vector<std::string>& args, const std::string& dir) {
    const std::string out_path = dir + "/stdout.txt", err_path = dir + "/stderr.txt";
    // Executed after the chdir, so TUVEL_BINARY_DIR must be an absolute path.
    const std::string program = std::string(TUVEL_BINARY_DIR) + "/tuvel";
    // The pointers borrow the strings in program and args, which stay alive until the exec; execv
    // also needs the closing null pointer.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit leaves without flushing stdio buffers copied from the test process or running its
        // exit handlers. Code 126 marks a failed setup, 127 a failed exec.
        if (out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    // The test of pid comes first because waitpid(-1) after a failed fork would wait for any
    // child. The files are read only after this wait, when the program has finished writing.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    run.out = read_file(out_path);
    run.err = read_file(err_path);
    return run;
}

class EntryTest : public ShellTest {};

TEST_F(EntryTest, EmptyCommandLineStoresExecutableHeaderAndName) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Qafmain(nullptr, "TUVEL", "/NOHEADER /NAME=TUVEL", 1), 0);
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(stored_names(), "EXECUTABLE HEADER NAME");  // no HWND or HINST without a window
    EXPECT_EQ(stored("EXECUTABLE")->text, "TUVEL");
    // The negated option is stored under its positive name, with the text NONE and the value 0.
    EXPECT_EQ(stored("HEADER")->text, "NONE");
    EXPECT_EQ(stored("HEADER")->ivalue, 0);
    EXPECT_EQ(stored("NAME")->text, "TUVEL");
    // Follows from the last argument, 1: the same command text with 0 gives batch 0 in
    // BatchFlagFromInterfaceAndRunMode.
    EXPECT_EQ(WINDOW_SHELL.batch, 1);
}

// The program's arguments, joined and quoted, come back from the store as given.
TEST_F(EntryTest, ArgumentsSurviveTheCommandLineUnchanged) {
    struct Case {
        std::vector<const char*> argv;
        std::string joined;
        // Can differ from the option as typed: /INPUT is found under INPUT-FILE.
        std::string name;  // stored argument to look at
        std::string value;
    };
    // Only the part after the first "=" is quoted. A blank, tab or slash in it brings double
    // quotes, a double quote inside it brings single quotes, and a further "=" as in a=b needs
    // none.
    const std::vector<Case> cases = {
        {{"/OUTPUT=a.lis"}, "/OUTPUT=a.lis", "OUTPUT", "a.lis"},
        {{"/INPUT=examples/a b/Tuvel.inp"}, "/INPUT=\"examples/a b/Tuvel.inp\"", "INPUT-FILE",
         "examples/a b/Tuvel.inp"},
        {{"/NAME=x", "/PREFIX=say \"hi\" now"}, "/NAME=x /PREFIX='say \"hi\" now'", "PREFIX", "say \"hi\" now"},
        {{"/ARGFILE=/etc/tuvel.arg"}, "/ARGFILE=\"/etc/tuvel.arg\"", "ARGFILE", "/etc/tuvel.arg"},
        {{"/NAME=x", "/MODE=tab\there"}, "/NAME=x /MODE=\"tab\there\"", "MODE", "tab\there"},
        {{"/NAME=x", "/MODE=a=b"}, "/NAME=x /MODE=a=b", "MODE", "a=b"},
        {{"word", "/X=1"}, "word /X=1", "NAME", "TUVELword"},
        {{"/NAME=x", "one", "two"}, "/NAME=x one two", "ARG2", "two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joined);
        const std::string joined = JoinCommandLine(c.argv);
        EXPECT_EQ(joined, c.joined);
        ResetArgStore();
        // The joined text follows /NAME=TUVEL with no blank between. A leading slash still starts
        // a new option, but a leading bare word extends the name: "word /X=1" makes NAME
        // "TUVELword".
        Qafmain(nullptr, "TUVEL", ("/NOHEADER /NAME=TUVEL" + joined).c_str(), 1);
        // Stops the test before the next line would dereference a null entry.
        ASSERT_NE(stored(c.name), nullptr) << stored_names();
        EXPECT_EQ(stored(c.name)->text, c.value);
    }
    EXPECT_EQ(JoinCommandLine({}), "");
}

TEST_F(EntryTest, BatchFlagFromInterfaceAndRunMode) {
    struct Case {
        const char* command_text;
        int batch;
    };
    // /FORCED-EXIT turns batch on together with -L but not with /INTERFACE=WINDOWS, and -L alone
    // leaves it off. The run mode is also recognised in lower case.
    const Case cases[] = {
        {"/NOHEADER /NAME=TUVEL", 0},
        {"/NOHEADER /NAME=TUVEL -L", 0},
        {"/NOHEADER /NAME=TUVEL -L /FORCED-EXIT", 1},
        {"/NOHEADER /NAME=TUVEL /INTERFACE=C", 1},
        {"/NOHEADER /NAME=TUVEL /INTERFACE=WINDOWS /FORCED-EXIT", 0},
        {"/NOHEADER /NAME=TUVEL /RUN-MODE=batch", 1},
        {"/NOHEADER /NAME=TUVEL /RUN-MODE=INTERACTIVE", 0},
    };
    for (const auto& c : cases) {
        ResetArgStore();
        Qafmain(nullptr, "TUVEL", c.command_text, 0);
        EXPECT_EQ(WINDOW_SHELL.batch, c.batch) << c.command_text;
    }
}

TEST_F(EntryTest, PreviousInstanceReturnsOneAndStartsNothing) {
    // The non-null pointer is what signals an earlier instance; the int behind it is 0. Both
    // stores must stay empty, so the return has to come before parsing and registration.
    int previous = 0;
    EXPECT_EQ(WinMain(nullptr, &previous, "/OUTPUT=a.lis", 0), 1);
    EXPECT_TRUE(ArgStore.entries.empty());
    EXPECT_TRUE(RoutineRegistry.entries.empty());
}

// The main routine is passed as a function without parameters, so its code travels through this
// variable, which must be set before EXPECT_EXIT starts the child.
int end_code_for_test = 0;
void app_main_setting_end_code() { SET_RUN_END_CODE(end_code_for_test); }

TEST_F(EntryTest, ProcessEndsWithTheRunEndCode) {
    // The program's own main routine ends a run without a command input file with code 5.
    EXPECT_EXIT(WinMain(nullptr, nullptr, "/INPUT=no-such.inp", 0), ::testing::ExitedWithCode(5), "");
    for (const int code : {2, 3}) {
        end_code_for_test = code;
        EXPECT_EXIT(RunWinMain(app_main_setting_end_code, REGISTER_APP_CALLBACKS, nullptr, nullptr, "/OUTPUT=a.lis", 0),
                    ::testing::ExitedWithCode(code), "")
            << code;
    }
    EXPECT_EXIT(EXIT_RUN(7), ::testing::ExitedWithCode(7), "");
}

TEST_F(EntryTest, ProgramParsesItsArgumentsAndEndsWithZero) {
    const std::string dir = make_temp_dir();
    // The main routine needs its command input files.
    std::filesystem::create_directories(dir + "/examples/a b");
    // A data-check run of a batch deck with the least structure the data check accepts.
    const std::string deck =
        "TUVEL\nCHCK\nGEOM\nNODE              1.       0.0       0.0       0.0\n"
        "NODE              2.       0.0       0.0     120.0\nMEMB              1.        1.        2.        1.\n"
        "DIAM              1.       2.0\nLOAD\nDPTH            100.\nEND\n";
    // This copy is the one /INPUT names, with a blank in its folder; the next serves the later
    // runs that give no /INPUT. Each temporary stream closes its file at the end of its statement,
    // before any program starts.
    std::ofstream(dir + "/examples/a b/Tuvel.inp") << deck;
    std::ofstream(dir + "/Tuvel.inp") << deck;
    // A bare word joins the program name, so "next" is the first bare word of the run.
    const ProgramRun run = run_program({"word", "/ARGINFO=ALL", "/INPUT=examples/a b/Tuvel.inp", "next"}, dir);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "     /INPUT-FILE = examples/a b/Tuvel.inp\n     /ARG1 = next\n");
    EXPECT_EQ(run.err, "");

    const ProgramRun bare = run_program({}, dir);
    EXPECT_EQ(bare.exit_code, 0);
    EXPECT_EQ(bare.out, "");

    const ProgramRun bad = run_program({"/N", "/STATUS"}, dir);
    EXPECT_EQ(bad.exit_code, 0);  // parse errors do not stop the run
    // Parse errors go to standard output, one line each and then their count.
    EXPECT_EQ(bad.out,
              "Cmd.Line: Ambiguous match: /N has been ignored.\n"
              "Cmd.Line: /STATUS must have a value.\n"
              "Cmd.Line: 2 errors in parsing of command line arguments.\n");
}

TEST(MessageBox, OneLineOnStandardError) {
    struct Case {
        int kind;
        std::string_view text;
        std::string line;
    };
    using namespace std::string_view_literals;
    // Kinds 100, 101, 102 and 110 get a prefix, 7 and 0 none. Trailing blanks, tabs, newlines and
    // null characters are dropped while the inner tab stays. The trimming spares the prefix, so a
    // blank text still gives "Error: ". The sv suffix keeps the null characters, where a plain
    // literal would end at the first.
    const Case cases[] = {
        {102, "Error opening x   ", "Error: Error opening x\n"},
        {100, "Run started", "Information: Run started\n"},
        {101, "Low\tmemory \t\n", "Warning: Low\tmemory\n"},
        {110, "see the manual\0\0  \0"sv, "Help: see the manual\n"},
        {7, "Qafmain: Could not register main window", "Qafmain: Could not register main window\n"},
        {102, "      ", "Error: \n"},
        {0, "", "\n"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        ShowMessageBox(c.kind, c.text);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.kind;
    }
}

TEST(NullableTexts, NullMeansAbsent) {
    EXPECT_EQ(DupString("ab"), "ab");
    EXPECT_EQ(DupString(nullptr), std::nullopt);
    EXPECT_EQ(ConcatStrings("ab", "cd"), "abcd");
    EXPECT_EQ(ConcatStrings(nullptr, "cd"), "cd");
    EXPECT_EQ(ConcatStrings("ab", nullptr), "ab");
    // Two nulls stay null instead of becoming an empty text.
    EXPECT_EQ(ConcatStrings(nullptr, nullptr), std::nullopt);

    NText holder;
    // A null holder takes the appended text as its whole value.
    AppendString(&holder, "ab");
    EXPECT_EQ(holder, "ab");
    AppendString(&holder, "cd");
    EXPECT_EQ(holder, "abcd");
    AppendString(&holder, nullptr);
    EXPECT_EQ(holder, "abcd");
    // A null target must simply be tolerated, here and in FreeString below.
    AppendString(nullptr, "x");
    FreeString(&holder);
    EXPECT_EQ(holder, std::nullopt);
    FreeString(nullptr);

    EXPECT_EQ(CopyCounted("abcdef", 3), "abc");
    // A count beyond the end is limited to the text's length.
    EXPECT_EQ(CopyCounted("ab", 5), "ab");
    EXPECT_EQ(CopyCounted(nullptr, 2), std::nullopt);
    EXPECT_EQ(UpperCopy("aB-c1"), "AB-C1");
    EXPECT_EQ(UpperCopy(nullptr), std::nullopt);

    EXPECT_TRUE(IsEmptyText(nullptr));
    EXPECT_TRUE(IsEmptyText(""));
    EXPECT_FALSE(IsEmptyText(" "));
    // Null counts as empty but not as blank, a single blank is blank but not empty, and "" is
    // both.
    EXPECT_FALSE(IsBlankText(nullptr));
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_TRUE(IsBlankText(" \t\n"));
    EXPECT_FALSE(IsBlankText(" a "));
    EXPECT_EQ(TextLength(nullptr), 0);
    EXPECT_EQ(TextLength("abc"), 3);
}

}  // namespace
