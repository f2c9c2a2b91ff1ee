#pragma once
// Card files of administrative data read back by their columns: 1-4 the name, 6-10 the first value,
// then 10-column fields ("LOHI": nine 5-column fields in columns 6-50 before its G10.4 field);
// continuation lines (a blank name) joined to their card, their leading 0 dropped except on a WIND
// card.
#include <string>
#include <vector>

namespace admin_cards_test {

struct Card {
    std::string name;
    std::vector<float> v;
};

inline std::vector<Card> read_back(const std::vector<std::string>& lines) {
    std::vector<Card> out;
    for (const std::string& line : lines) {
        const std::string name = line.substr(0, 4);
        std::vector<float> v;
        const bool lohi = name == "LOHI";
        std::size_t pos = 5;
        for (int field = 0; pos < line.size(); ++field) {
            const std::size_t width = (field == 0 || (lohi && field < 9)) ? 5 : 10;
            v.push_back(std::stof(line.substr(pos, width)));
            pos += width;
        }
        if (name == "    " && !out.empty()) {
            if (out.back().name != "WIND") v.erase(v.begin());
            out.back().v.insert(out.back().v.end(), v.begin(), v.end());
        } else {
            out.push_back({name, v});
        }
    }
    return out;
}

}  // namespace admin_cards_test
