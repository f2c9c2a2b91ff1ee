#pragma once
// Building the error lines of the card modules: 120-character lines, each a text followed by a
// number, handed to WRITE_ERROR_LINES with the module's name.
#include <string>
#include <string_view>
#include <vector>

namespace tuvel {

class ModuleErrorLines {
public:
    // A line of text alone.
    ModuleErrorLines& text(std::string_view t);
    // The text, one blank (unless the text ends with one) and the number right-adjusted in four
    // columns, then the text after it.
    ModuleErrorLines& text_i4(std::string_view t, int n, std::string_view after = "");
    // A number in four columns leading the line, one blank, then the text.
    ModuleErrorLines& i4_text(int n, std::string_view t);
    // The text, one blank (unless it ends with one) and the number left-adjusted.
    ModuleErrorLines& text_int(std::string_view t, int n, std::string_view after = "");
    // The text, one blank (unless it ends with one) and the real in its shortest form.
    ModuleErrorLines& text_real(std::string_view t, float x, std::string_view after = "");
    // Writes the lines through WRITE_ERROR_LINES under the routine name.
    void write(std::string_view routine) const;

private:
    std::vector<std::string> lines_;
};

// The three lines of a card count beyond its limit:
// "Number of <card> commands exceeded.", "Number of cards specified: " n,
// "Number of <card> commands required is: " required.
void WRITE_COUNT_EXCEEDED(std::string_view routine, std::string_view card, int count, int required,
                          bool colon_after_specified = true);

}  // namespace tuvel
