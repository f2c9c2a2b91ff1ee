#pragma once
// Whole runs of the program on a deck in a directory of the test's own, and the records of the
// formatted interface files that such a run reads or writes, read as plain text.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// The step tables of the load summary in a listing, one per sea state in the order listed: the
// rows (step, phase, LX, LY, LZ, MX, MY, MZ) from each "    SEASTATE NO" heading to the table's
// maximum base shear, as written.
inline std::vector<std::vector<std::string>> step_tables(const std::string& listing) {
    std::vector<std::vector<std::string>> tables;
    bool open = false;
    std::ifstream in(listing);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("    SEASTATE NO ", 0) == 0) {
            tables.emplace_back();
            open = true;
        } else if (line.find("MAXIMUM BASE SHEAR") != std::string::npos) {
            open = false;
        }
        std::istringstream s(line);
        int step = 0;
        double v[7];
        if (open && s >> step >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> v[6]) tables.back().push_back(line);
    }
    return tables;
}

// Runs the program in directory dir on the deck named input, listing on output; the raw status
// of std::system (standard output and error go to files in dir).
inline int run_program(const std::string& dir, const std::string& input, const std::string& output) {
    const std::string cmd = "cd '" + dir + "' && '" + std::string(TUVEL_BINARY_DIR) + "/tuvel' /INPUT=" + input +
                            " /OUTPUT=" + output + " >stdout.txt 2>stderr.txt";
    return std::system(cmd.c_str());
}

// Runs the program in directory dir on the deck text (written to "deck.inp", listing "deck.lis")
// beside a copy of the sample pile model (examples/Tuvel-T1.FEM, FMOD "Tuvel-"); the raw status
// of std::system.
inline int run_on_sample_pile(const std::string& dir, const std::string& deck) {
    std::ofstream(dir + "/deck.inp") << deck;
    std::error_code ec;
    std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/Tuvel-T1.FEM", dir + "/Tuvel-T1.FEM",
                               std::filesystem::copy_options::overwrite_existing, ec);
    return run_program(dir, "deck.inp", "deck.lis");
}

}  // namespace deck_run
