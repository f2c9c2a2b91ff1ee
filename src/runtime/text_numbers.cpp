// Integers and reals written as texts, and the print-line writer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/fortran_io.hpp"
#include "runtime/settings.hpp"
#include "runtime/text_utils.hpp"

using tuvel::TextField;
using tuvel::TextIn;

namespace {

// The part of the text that a justified number may use: the field width for C, R and Z, the
// whole text otherwise; never past the text.
std::size_t field_size(char just, const TextField& text, int width) {
    // A width of zero or less gives an empty field for these letters. Text that is not empty then
    // cannot fit, and the caller gets a blank text with length 0.
    if (just == 'C' || just == 'R' || just == 'Z')
        return width > 0 ? std::min(static_cast<std::size_t>(width), text.size()) : 0;
    return text.size();
}

// The field a failed write fills: the field width, within the text (the text when no width).
std::size_t failure_field(const TextField& text, int width) {
    return width > 0 ? std::min(static_cast<std::size_t>(width), text.size()) : text.size();
}

void fill_stars(TextField text, std::size_t field, int& length) {
    text.fill(' ');
    for (std::size_t i = 0; i < field; ++i) text[i] = '*';
    length = static_cast<int>(field);
}

// Places the characters s in the text by the justification (C, R, else left).
void place(std::string_view s, char just, TextField text, int width, int& length) {
    // The fit is tested before the text is changed, so a number is placed whole or replaced by
    // stars, never cut. When centring leaves an odd blank, it goes to the right: "123" in a field
    // of 6 starts at (6 - 3) / 2 = 1, with one blank before it and two after.
    const std::size_t field = field_size(just, text, width);
    if (s.size() > field) {
        fill_stars(text, field, length);
        return;
    }
    text.fill(' ');
    std::size_t start = 0;
    if (just == 'C') start = (field - s.size()) / 2;
    else if (just == 'R' || just == 'Z') start = field - s.size();
    std::copy(s.begin(), s.end(), text.data() + start);
    length = (just == 'C' || just == 'R' || just == 'Z') ? static_cast<int>(field)
                                                         : static_cast<int>(s.size());
}

char justification_letter(TextIn justification) {
    return justification.size() > 0 ? UPPER_CHAR(justification[0]) : 'L';
}

// The written number after the clean-up of the "Pretty" form.
std::string clean_pretty(std::string_view written, bool is_double) {
    // Takes the first run of non-blank characters, splits it at the exponent and shortens the
    // mantissa. "  1.500000E+05" becomes "1.5" and "E+05", giving "1.5E+05", while "2.000000"
    // keeps one digit after the point and gives "2.0".
    const std::size_t b = written.find_first_not_of(' ');
    if (b == std::string_view::npos) return std::string();
    std::string_view tok = written.substr(b);
    tok = tok.substr(0, tok.find(' '));
    // Split mantissa and exponent: the exponent starts at its letter, or at a sign after the
    // first character when a three-digit exponent leaves no room for the letter.
    std::size_t e = tok.find_first_of("EeDd");
    if (e == std::string_view::npos) {
        // The search starts at the second character so that a leading minus sign is not taken for
        // the exponent's sign: "-1.5+120" splits into "-1.5" and "+120".
        const std::size_t s = tok.find_first_of("+-", 1);
        e = s == std::string_view::npos ? tok.size() : s;
    }
    std::string mantissa(tok.substr(0, e));
    std::string exponent(tok.substr(e));
    if (const std::size_t point = mantissa.find('.'); point != std::string::npos)
        while (mantissa.size() > point + 2 && mantissa.back() == '0') mantissa.pop_back();
    if (exponent == "E+00" || (is_double && exponent == "D+00")) exponent.clear();
    return mantissa + exponent;
}

template <class Real>
void real_to_text(Real value, TextIn justification, TextIn form, int digits, TextField text,
                  int width, int& length) {
    constexpr bool is_double = sizeof(Real) == sizeof(double);
    constexpr int L = is_double ? 30 : 24;  // work text length
    const char just = justification_letter(justification);
    const char f0 = form.size() > 0 ? UPPER_CHAR(form[0]) : ' ';
    std::string work;
    std::string result;

    if (f0 == 'P') {
        const int T = static_cast<int>(text.size());
        const bool negative = value < 0;
        const double x = std::fabs(static_cast<double>(value));
        int d = std::min(digits == 0 ? (is_double ? 11 : 6) : digits, 35);
        // Zero stays out of the exponent form. A real with the default of 6 digits changes to it
        // below 0.1 or above 1000000.
        bool exponent_form = x > 0 && (x < 0.1 || x > std::pow(10.0, d));
        int w = 0;
        if (!exponent_form) {
            const int s = negative ? 5 : 4;
            // In its fixed form a G edit descriptor ends with four blanks in place of the
            // exponent. The work field is therefore wider than the text by those four, plus one
            // for a minus sign, and clean_pretty drops the blanks again.
            w = std::min(T + s, L);
            if (d > w - s) {
                d = w - s;
                // Fewer digits lower the limit for the fixed form, so the choice is made again.
                // With a text of 5 characters, 250000 passes the first test at d = 6, but w = 9
                // cuts d to 5 and 250000 is above 100000.
                exponent_form = x > 0 && x > std::pow(10.0, d);
            }
        }
        if (exponent_form) {
            w = std::min(T, L);
            // The exponent form needs six places besides the decimals: the leading digit, the
            // point and four for the exponent, and a seventh for a minus sign. A text of 12
            // characters leaves 12 - 6 = 6 decimals, as in "1.234567E+06".
            d = std::min(d, negative ? w - 7 : w - 6);
        }
        // A text too short for the exponent form ends here, before a negative digit count can
        // reach the format: 5 characters give d = 5 - 6 = -1.
        if (d < 0 || w < 1) {
            fill_stars(text, failure_field(text, width), length);
            return;
        }
        char fmt[32];
        std::snprintf(fmt, sizeof fmt, "(1PG%02d.%02d)", w, d);
        if (fio::write_internal(work, L, fmt, {fio::Item(value)}) != 0) {
            fill_stars(text, failure_field(text, width), length);
            return;
        }
        result = clean_pretty(work, is_double);
    } else if (f0 == '(') {
        if (fio::write_internal(work, L, form.view(), {fio::Item(value)}) != 0) {
            fill_stars(text, failure_field(text, width), length);
            return;
        }
        // Only the outer blanks are removed, so blanks that the caller's format puts inside the
        // result stay. An all-blank result leaves an empty string, which place accepts.
        const std::size_t a = work.find_first_not_of(' ');
        if (a != std::string::npos) result = work.substr(a, work.find_last_not_of(' ') - a + 1);
    } else {
        // No other form is known: reported like a failed write.
        fill_stars(text, failure_field(text, width), length);
        return;
    }
    place(result, just, text, width, length);
}

}  // namespace

void INT_TO_TEXT(int value, TextIn justification, TextField text, int width, int& length) {
    const char just = justification_letter(justification);
    std::string digits = std::to_string(value);
    if (just == 'Z') {
        const std::size_t field = field_size(just, text, width);
        const bool negative = value < 0;
        // The magnitude is cut from the written digits rather than found by negating the value,
        // which would overflow for the smallest int.
        std::string magnitude = negative ? digits.substr(1) : digits;
        // One place is set aside for the minus sign, and none when the field is empty, so the
        // unsigned subtraction cannot wrap round.
        const std::size_t room = field - (negative ? std::min<std::size_t>(field, 1) : 0);
        if (magnitude.size() > room || (negative && field == 0)) {
            fill_stars(text, field, length);
            return;
        }
        // The zeros go between sign and magnitude: -42 in a field of 6 has room for 5 digits and
        // becomes "-00042". The string now fills the field exactly, so place starts it at the
        // first position.
        digits = (negative ? "-" : "") + std::string(room - magnitude.size(), '0') + magnitude;
    }
    place(digits, just, text, width, length);
}

void INT_TO_TEXT(int value, TextIn justification, TextField text, int& length) {
    INT_TO_TEXT(value, justification, text, static_cast<int>(text.size()), length);
}

void REAL_TO_TEXT(float value, TextIn justification, TextIn form, int digits, TextField text,
                  int width, int& length) {
    real_to_text(value, justification, form, digits, text, width, length);
}

void DOUBLE_TO_TEXT(double value, TextIn justification, TextIn form, int digits, TextField text,
                    int width, int& length) {
    real_to_text(value, justification, form, digits, text, width, length);
}

void WRITE_PRINT_LINE(int switch_value, TextIn text) {
    if (switch_value != 0) return;
    int input = 0, print = 0;
    // The unit is fetched for each line, so a change made through PUTGET_UNITS holds from the next
    // line on.
    PUTGET_UNITS(2, input, print);
    fio::write(print, "(A)", text.view());
}
