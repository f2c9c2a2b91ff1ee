// Error lines of the card modules.
#include "runtime/card_module_lines.hpp"

#include <cstdio>

#include "platform/table.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/text_utils.hpp"

namespace tuvel {

namespace {

// Collects error lines in order, each a text with or without a number, and hands them over in one
// call. The adding methods return the object, so calls chain, and write leaves the collection as
// it is, so a second write would give the same lines again. WRITE_COUNT_EXCEEDED runs such a chain
// on a temporary that lives until write returns.
std::string joined(std::string_view t) {
    std::string s(t);
    if (s.empty() || s.back() != ' ') s += ' ';
    return s;
}

// The range is what four columns hold: 9999 and -999 fit, while 10000 and -1000 need a fifth and
// become asterisks.
std::string i4(int n) {
    char buf[32];
    if (n > 9999 || n < -999) return "****";
    std::snprintf(buf, sizeof buf, "%4d", n);
    return buf;
}

}  // namespace

ModuleErrorLines& ModuleErrorLines::text(std::string_view t) {
    lines_.emplace_back(t);
    return *this;
}

ModuleErrorLines& ModuleErrorLines::text_i4(std::string_view t, int n, std::string_view after) {
    lines_.push_back(joined(t) + i4(n) + std::string(after));
    return *this;
}

ModuleErrorLines& ModuleErrorLines::i4_text(int n, std::string_view t) {
    lines_.push_back(i4(n) + " " + std::string(t));
    return *this;
}

ModuleErrorLines& ModuleErrorLines::text_int(std::string_view t, int n, std::string_view after) {
    lines_.push_back(joined(t) + std::to_string(n) + std::string(after));
    return *this;
}

ModuleErrorLines& ModuleErrorLines::text_real(std::string_view t, float x, std::string_view after) {
    FText<30> field;
    int length = 0;
    REAL_TO_TEXT(x, "Left", "Pretty", 0, field, 30, length);
    lines_.push_back(joined(t) + field.trimmed() + std::string(after));
    return *this;
}

void ModuleErrorLines::write(std::string_view routine) const {
    std::vector<std::string> lines;
    lines.reserve(lines_.size());
    for (const auto& l : lines_) {
        FText<120> line(l);   // lines are 120-character texts
        lines.push_back(line.str());
    }
    WRITE_ERROR_LINES(static_cast<int>(lines.size()), lines, routine);
}

// Without the colon the text ends in a letter, so joined supplies the blank before the count; with
// it the text brings its own blank and none is added.
void WRITE_COUNT_EXCEEDED(std::string_view routine, std::string_view card, int count, int required,
                          bool colon_after_specified) {
    const std::string name(card);
    ModuleErrorLines()
        .text("Number of " + name + " commands exceeded.")
        .text_int(colon_after_specified ? "Number of cards specified: " : "Number of cards specified", count)
        .text_int("Number of " + name + " commands required is: ", required)
        .write(routine);
}

}  // namespace tuvel
