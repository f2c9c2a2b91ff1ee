// Program entry: hands the program's arguments to the shell as one command line.
#include <span>
#include <string>

#include "shell/entry.hpp"

int main(int argc, char** argv) {
    const std::string command_line =
        JoinCommandLine(std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0));
    return WinMain(nullptr, nullptr, command_line.c_str(), 0);
}
