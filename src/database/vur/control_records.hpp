#pragma once
// Names of the records of an MD-file's control-record chain: an 8-character, blank-padded name
// packed into three words (header 2051 and the characters four to a word).
#include <span>
#include <string>
#include <string_view>

#include "database/results/packed_text.hpp"

namespace vur {

inline constexpr int RECORD_NAME_WORDS = 3;

// Packs the first 8 characters of NAME (blank-padded) into out[0..2].
inline void pack_record_name(std::string_view name, std::span<int> out) {
    std::string text(8, ' ');
    text.replace(0, std::min<std::size_t>(name.size(), 8), name.substr(0, std::min<std::size_t>(name.size(), 8)));
    int nchar = 0;
    int nword = 0;
    PACK_TEXT_WORDS(text, nchar, out.first(RECORD_NAME_WORDS), nword, 1);
}

// The 8-character name of a packed record (blank when the words hold no packed text).
inline std::string unpack_record_name(std::span<int> words) {
    std::string text(8, ' ');
    int nchar = 0;
    int nword = 0;
    PACK_TEXT_WORDS(text, nchar, words, nword, 2);
    return text;
}

}  // namespace vur
