#pragma once
// Reading back the lines of a listing or card file written by a test.
#include <fstream>
#include <string>
#include <vector>

namespace listing_lines {

inline std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Index of the first line equal to text at or after from, or -1.
inline long find_line(const std::vector<std::string>& lines, const std::string& text, long from = 0) {
    for (long i = from; i < static_cast<long>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)] == text) return i;
    return -1;
}

inline int count_lines(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines) n += l == text;
    return n;
}

}  // namespace listing_lines
