#pragma once
// The records of a formatted interface file as the tests read them back: the record name and its
// values, four to a line in fields of 16 after the 8-character name, continuation lines with a
// blank name; text lines (the DATE record's) are left out.
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace interface_file_test {

using Records = std::vector<std::pair<std::string, std::vector<double>>>;

inline Records records_of(std::istream& in) {
    Records out;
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

// The records of the file at path.
inline Records records(const std::string& path) {
    std::ifstream in(path);
    return records_of(in);
}

// The records of a file's contents.
inline Records records_in_text(const std::string& text) {
    std::istringstream in(text);
    return records_of(in);
}

}  // namespace interface_file_test
