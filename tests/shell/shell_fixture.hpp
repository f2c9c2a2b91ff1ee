#pragma once
// Helpers of the shell tests: a clean argument store and registry per test, captured output,
// and a fresh temporary directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/arguments.hpp"
#include "shell/entry.hpp"
#include "shell/registry.hpp"

namespace shell_test {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetArgStore();
        ResetRoutineRegistry();
        WINDOW_SHELL = WindowShellBlock{};
    }
};

// Parses the command text as the shell does (program name and text as two entries) and returns
// what the parser printed.
inline std::string parse_command_text(const std::string& text) {
    const NText entries[2] = {std::string("TUVEL"), text};
    ::testing::internal::CaptureStdout();
    ParseCommandLine("TUVEL", 2, entries);
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

inline const StoredArg* stored(const std::string& name) {
    for (const auto& e : ArgStore.entries)
        if (e.name == name) return &e;
    return nullptr;
}

inline std::string stored_names() {
    std::string names;
    for (const auto& e : ArgStore.entries) names += (names.empty() ? "" : " ") + e.name;
    return names;
}

// A fresh directory under the system's temporary folder.
inline std::string make_temp_dir() {
    std::string pattern = ::testing::TempDir() + "shellXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* dir = mkdtemp(buffer.data());
    EXPECT_NE(dir, nullptr);
    return dir ? std::string(dir) : std::string();
}

}  // namespace shell_test
