#pragma once
// Runs a piece of code in a child process whose standard output (unit 6, the listing) and
// standard error go to files of a fresh temporary directory, with standard input closed, and
// hands back the exit code and the records written. The child ends through the program's exit
// (every unit flushed) with code 0 when the code returns; routines that end the run themselves
// give their own code.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "numerics/numerics_output.hpp"

struct ChildRun {
    int exit_code = -1;                   // -1 when the child did not exit normally
    std::vector<std::string> listing;     // records of standard output
    std::vector<std::string> error_text;  // lines of standard error
};

inline std::vector<std::string> read_records(const std::string& path) {
    std::vector<std::string> records;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) records.push_back(line);
    return records;
}

inline ChildRun run_in_child(const std::function<void()>& body) {
    char pattern[] = "/tmp/tuvel_numerics_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) return {};
    const std::string out = std::string(dir) + "/listing.txt", err = std::string(dir) + "/stderr.txt";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fo, 1);
        dup2(fe, 2);
        close(0);
        body();
        numerics_exit_run(0);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ChildRun run;
    run.exit_code = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.listing = read_records(out);
    run.error_text = read_records(err);
    std::filesystem::remove_all(dir);
    return run;
}
