// Integers and reals as texts, and the print-line writer.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "listing_file.hpp"
#include "runtime/settings.hpp"
#include "runtime/text_utils.hpp"

using tuvel::TextIn;

TEST(IntToText, Placements) {
    // The first letter of just selects the placement, so "Z" and "Zero" do the same. The returned
    // length is the last position used, leading blanks included: 42 centred in 6 starts in column
    // 3 and gives length 4. INT_MIN is tried because its magnitude does not fit an int.
    struct Case {
        int value;
        const char* just;
        std::size_t text_length;
        int width;
        std::string text;
        int length;
    };
    const Case cases[] = {
        {-42, "Z", 10, 6, "-00042", 6},
        {42, "Zero", 10, 6, "000042", 6},
        {42, "C", 10, 6, "  42", 6},             // starts at (6 - 2)/2 + 1
        {-421, "Centre", 10, 6, " -421", 6},
        {-42, "R", 10, 6, "   -42", 6},
        {7, "L", 10, 6, "7", 1},
        {7, "Left", 10, 0, "7", 1},               // the width does not bound a left placement
        {INT_MIN, "L", 12, 0, "-2147483648", 11},
        {123456789, "R", 10, 5, "*****", 5},      // digits that do not fit: '*' over the field
        {-5, "Z", 4, 1, "*", 1},
        {-5, "Z", 4, 2, "-5", 2},
        {42, "R", 4, 10, "  42", 4},              // a width above the text: within the text
        {42, "Z", 4, 10, "0042", 4},
        {1234567, "L", 4, 0, "****", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + c.just + " " + std::to_string(c.width));
        // Filled with '#', so a position the routine fails to blank shows up in the comparison.
        std::string text(c.text_length, '#');
        int length = -1;
        INT_TO_TEXT(c.value, c.just, text, c.width, length);
        std::string expected = c.text;
        expected.resize(c.text_length, ' ');
        EXPECT_EQ(text, expected);
        EXPECT_EQ(length, c.length);
    }
    std::string text(8, '#');
    int length = 0;
    // The form without a width.
    INT_TO_TEXT(-305, "Left", text, length);
    EXPECT_EQ(text, "-305    ");
    EXPECT_EQ(length, 4);
}

TEST(RealToText, PrettyForm) {
    // With digits 0 the number of digits is left to the routine, and trailing zeros are dropped
    // down to one decimal. Values of moderate size are written plainly and others with an
    // exponent: 0.5 and 123456 stay plain, 0.05 and 1000000 do not.
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    // Into a 30-character text, left-adjusted.
    const Case reals[] = {
        {0.5, 0, "0.5"},
        {1000000.0, 0, "1.0E+06"},
        {123456.0, 0, "123456."},
        {123.456, 2, "1.23E+02"},
        {-2.5, 0, "-2.5"},
        {0.0, 0, "0.0"},
        {0.05, 0, "5.0E-02"},
        {-0.001, 0, "-1.0E-03"},
        {3.14159274, 0, "3.14159"},
        {3.14159274, 3, "3.14"},
        {1.0e-10, 0, "1.0E-10"},
        {-7.0e20, 0, "-7.0E+20"},
        {10.0, 0, "10.0"},
    };
    for (const Case& c : reals) {
        SCOPED_TRACE(c.text);
        std::string text(30, '#');
        int length = -1;
        // The cast matters for the expected text: 3.14159274 is pi as a float holds it and comes
        // out as "3.14159".
        REAL_TO_TEXT(static_cast<float>(c.value), "Left", "Pretty", c.digits, text, 30, length);
        EXPECT_EQ(text, std::string(c.text) + std::string(30 - std::string(c.text).size(), ' '));
        EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
    }
    // Doubles show more digits than floats: a third gives eleven after the point, and
    // 12345678901234 keeps twelve in all.
    const Case doubles[] = {
        {0.1, 0, "0.1"},
        {2.5, 0, "2.5"},
        {12345678901234.0, 0, "1.23456789012E+13"},
        {1.0 / 3.0, 0, "0.33333333333"},
        {-1.0e-300, 0, "-1.0-300"},               // a three-digit exponent has no letter
        {123.456, 2, "1.23E+02"},
    };
    for (const Case& c : doubles) {
        SCOPED_TRACE(c.text);
        std::string text(30, '#');
        int length = -1;
        DOUBLE_TO_TEXT(c.value, "L", "P", c.digits, text, 30, length);
        EXPECT_EQ(TextIn(text).trimmed(), c.text);
        EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
    }
}

TEST(RealToText, JustificationFormsAndFailures) {
    // Left placement returns the length of the number itself, while centred and right placement
    // return the width: 0.5 centred in 10 ends in column 6 but gives 10. This differs from
    // INT_TO_TEXT, which returns the last position used when centring. A failed conversion fills
    // the width with asterisks, whatever the reason.
    struct Case {
        float value;
        const char* just;
        const char* form;
        std::size_t text_length;
        int width;
        std::string text;
        int length;
    };
    const Case cases[] = {
        {0.5f, "C", "Pretty", 30, 10, "   0.5", 10},
        {0.5f, "Right", "Pretty", 30, 10, "       0.5", 10},
        {2.5f, "L", "(F8.3)", 30, 30, "2.500", 5},
        {2.5f, "L", "(1PE12.4)", 30, 30, "2.5000E+00", 10},  // a format form keeps its exponent
        {2.5f, "R", "(I5)", 30, 8, "********", 8},          // a failed write
        {2.5f, "L", "(F30.2)", 30, 12, "************", 12},  // wider than the work text
        {2.5f, "L", "Other", 30, 6, "******", 6},
        {123456.0f, "L", "Pretty", 8, 8, "123456.", 7},     // a short text
        {123456.0f, "L", "Pretty", 5, 5, "*****", 5},       // too short for any form
        {-12345.0f, "R", "Pretty", 10, 10, "  -12345.0", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.just) + " " + c.form + " " + std::to_string(c.text_length));
        std::string text(c.text_length, '#');
        int length = -1;
        REAL_TO_TEXT(c.value, c.just, c.form, 0, text, c.width, length);
        // Everything after the expected text has to be blank up to the full length, also beyond
        // the width.
        std::string expected = c.text;
        expected.resize(c.text_length, ' ');
        EXPECT_EQ(text, expected);
        EXPECT_EQ(length, c.length);
    }
}

TEST(WritePrintLine, OnlySwitchZeroWrites) {
    runtime_test::UnitOnFile print(44);
    ASSERT_EQ(print.open_status(), 0);
    UNIT_NUMBERS = UnitNumbersBlock{};
    // Mode 1 stores both numbers at once, so the input unit is passed with its default value.
    int in = 5, unit = 44;
    PUTGET_UNITS(1, in, unit);
    WRITE_PRINT_LINE(0, "first line");
    WRITE_PRINT_LINE(1, "not written");
    WRITE_PRINT_LINE(-1, "not written");
    WRITE_PRINT_LINE(0, tuvel::FText<12>("second"));
    // The line is written as given, with no margin in front, and the 12-character text keeps its
    // trailing blanks.
    EXPECT_EQ(print.lines(), (std::vector<std::string>{"first line", "second      "}));
    // Puts the print unit back, so later output does not go to unit 44.
    UNIT_NUMBERS = UnitNumbersBlock{};
}
