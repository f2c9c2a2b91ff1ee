#pragma once
// Small helpers for blank-padded text fields handed over as spans of characters.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace tuvel {

// Copies s into field, cut or blank-padded to the field's length.
inline void put_field(std::span<char> field, std::string_view s) {
    const std::size_t n = std::min(s.size(), field.size());
    std::copy_n(s.begin(), n, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
}

// The text without trailing blanks.
inline std::string_view trim_right(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

inline std::string_view field_view(std::span<const char> field) {
    return std::string_view(field.data(), field.size());
}

}  // namespace tuvel
