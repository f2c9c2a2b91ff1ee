// Texts of the statuses of the results layer.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "database/results/result_error_text.hpp"

namespace {

// Asks for the text of a status in fields of different lengths and compares the whole field, which
// is first filled with # so that a character left unwritten shows up.
std::string text_of(int code, std::size_t length = 80) {
    std::string text(length, '#');
    RESULT_ERROR_TEXT(code, text);
    return text;
}

// The text must not be longer than the field, as the unsigned difference would wrap around.
std::string padded(const std::string& s, std::size_t length = 80) { return s + std::string(length - s.size(), ' '); }

TEST(ResultErrorText, CodesOfTheTableAndCodesWithoutText) {
    struct Case { int code; const char* text; };
    const Case cases[] = {
        {7301, "End of result file."},
        {-7304, "Data group longer than buffer."},
        {7356, "Record is empty or destroyed."},
        {7353, "Record type 5 cannot be extended by PREM73."},
        {-7342, "Result data with same reference already exists."},
        {7320, "ERROR MESSAGE NOT DEFINED,      7320"},
        {7300, "ERROR MESSAGE NOT DEFINED,      7300"},
        {7399, "ERROR MESSAGE NOT DEFINED,      7399"},
        {7357, "ERROR MESSAGE NOT DEFINED,      7357"},
        {-7399, "ERROR MESSAGE NOT DEFINED,     -7399"},
        {-7340, "ERROR MESSAGE NOT DEFINED,     -7340"},
        {17301, "ERROR MESSAGE NOT DEFINED,     17301"},
        {0, "ERROR MESSAGE NOT DEFINED,         0"},
        {1234567890, "ERROR MESSAGE NOT DEFINED, *********"},
        {-123456789, "ERROR MESSAGE NOT DEFINED, *********"},
        {INT_MIN, "ERROR MESSAGE NOT DEFINED, *********"},
    };
    // The number has nine columns, sign included: -7399 fits, while -123456789 needs ten and gives
    // asterisks. INT_MIN is a case of its own, since its absolute value does not fit an int.
    for (const Case c : cases) EXPECT_EQ(text_of(c.code), padded(c.text)) << c.code;
}

TEST(ResultErrorText, ShortAndLongFields) {
    // A field too short for characters 28 to 36 keeps the cut text.
    EXPECT_EQ(text_of(7320, 30), "ERROR MESSAGE NOT DEFINED, $$$");
    // The fixed text takes 27 characters, so 36 is the shortest field with room for the number.
    EXPECT_EQ(text_of(7320, 36), "ERROR MESSAGE NOT DEFINED,      7320");
    EXPECT_EQ(text_of(7307, 20), "Record is already es");
    EXPECT_EQ(text_of(7301, 72), padded("End of result file.", 72));
}

}  // namespace
