// Program entry: hands the program's arguments to the shell as one command line. An exception
// that no routine of the run catches ends the run with its message, never by an abort: memory
// that could not be allocated with code 100, anything else with code 3.
#include <exception>
#include <new>
#include <span>
#include <string>

#include "shell/entry.hpp"

int main(int argc, char** argv) {
    try {
        const std::string command_line =
            JoinCommandLine(std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0));
        return WinMain(nullptr, nullptr, command_line.c_str(), 0);
    } catch (const std::bad_alloc&) {
        EXIT_ON_EXCEPTION(OUT_OF_MEMORY_EXIT_CODE, "Memory could not be allocated");
    } catch (const std::exception& e) {
        EXIT_ON_EXCEPTION(3, std::string("Unexpected failure: ") + e.what());
    } catch (...) {
        EXIT_ON_EXCEPTION(3, "Unexpected failure");
    }
}
