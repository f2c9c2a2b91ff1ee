#include "runtime/program_identity.hpp"

#include <algorithm>
#include <string_view>

namespace {

void fill_text(std::span<char> field, std::string_view value) {
    std::fill(field.begin(), field.end(), ' ');
    std::copy_n(value.begin(), std::min(value.size(), field.size()), field.begin());
}

}  // namespace

void GET_PROGRAM_IDENTITY(std::span<char> name, std::span<char> text, std::span<char> version,
                          std::span<char> text2, std::span<char> text3, std::span<char> date) {
    // A fixed build date keeps listings and interface-file headers the same from build to build.
    fill_text(name, "TUVEL");
    fill_text(text, " ");
    fill_text(version, "7.11-01");
    fill_text(text2, " ");
    fill_text(text3, " ");
    fill_text(date, "22-MAR-2024");
}
