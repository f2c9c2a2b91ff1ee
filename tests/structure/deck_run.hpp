#pragma once
// Whole runs of the program on a deck in a directory of the test's own, and the records of the
// formatted interface files that such a run reads or writes, read as plain text.
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace deck_run {

// The records of a formatted interface file: name and values (text lines are left out).
inline std::vector<std::pair<std::string, std::vector<double>>> records(const std::string& path) {
    std::vector<std::pair<std::string, std::vector<double>>> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 72) line.resize(72, ' ');
        std::vector<double> v;
        bool numbers = true;
        for (int k = 0; k < 4 && numbers; ++k) {
            try {
                v.push_back(std::stod(line.substr(8 + 16 * static_cast<std::size_t>(k), 16)));
            } catch (...) {
                numbers = false;
            }
        }
        if (!numbers) continue;   // a text line
        const std::string name = line.substr(0, 8);
        if (name.find_first_not_of(' ') == std::string::npos && !out.empty()) {
            out.back().second.insert(out.back().second.end(), v.begin(), v.end());
        } else {
            out.push_back({name.substr(0, name.find(' ')), v});
        }
    }
    return out;
}

// Runs the program in directory dir on the deck named input, listing on output; the raw status
// of std::system (standard output and error go to files in dir).
inline int run_program(const std::string& dir, const std::string& input, const std::string& output) {
    const std::string cmd = "cd '" + dir + "' && '" + std::string(TUVEL_BINARY_DIR) + "/tuvel' /INPUT=" + input +
                            " /OUTPUT=" + output + " >stdout.txt 2>stderr.txt";
    return std::system(cmd.c_str());
}

}  // namespace deck_run
