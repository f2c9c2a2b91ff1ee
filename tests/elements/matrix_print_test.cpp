// The matrix printers against the records gfortran writes for the same edit descriptors.
#include "elements/matrix_print.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runtime/listing_file.hpp"

using runtime_test::UnitOnFile;
using tuvel::PRINT_MATRIX;
using tuvel::PRINT_NAMED_MATRIX;

namespace {
// Runs the two matrix printers on unit 17 while a UnitOnFile holds it, then compares the captured
// records character by character. The capture object is built before the printer is called, and
// both get the same unit number. The expected strings fix column widths, block lengths and blank
// records, so a change of format shows up as a changed line.
constexpr int kIW = 17;
using Lines = std::vector<std::string>;
}  // namespace

TEST(MatrixPrint, PrintMatrixLayoutIsGfortrans) {
    UnitOnFile iw(kIW);
    // As a float 1/3 is 0.33333334326744..., so the expected digits show the stored
    // single-precision value printed to 13 decimals, not a rounded 1/3.
    const std::vector<float> a = {1.0f / 3.0f, -2.5f};
    PRINT_MATRIX(a, 1, 2, kIW);
    EXPECT_EQ(iw.lines(), (Lines{"", "                    1                    2",
                                 "    1  3.3333334326744E-01 -2.5000000000000E+00"}));
}

TEST(MatrixPrint, PrintMatrixBlocksOfSixColumns) {
    UnitOnFile iw(kIW);
    std::vector<float> a(144);
    // Column-major fill. Dividing by 64 is exact in binary, so (12 * 100 + 7) / 64 = 18.859375
    // prints without rounding noise.
    for (int j = 1; j <= 12; ++j)
        for (int i = 1; i <= 12; ++i) a[static_cast<std::size_t>(i - 1 + 12 * (j - 1))] = (i * 100 + j) / 64.0f;
    PRINT_MATRIX(a, 12, 12, kIW);
    const Lines lines = iw.lines();
    // Twelve columns make two blocks, each a blank record, a header and 12 rows.
    ASSERT_EQ(lines.size(), 2u * 14u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15],
              "                    7                    8                    9                   10"
              "                   11                   12");
    // Row 12, columns 7 to 12 (gfortran: the same values under I5, 1P6E21.13).
    EXPECT_EQ(lines[27],
              "   12  1.8859375000000E+01  1.8875000000000E+01  1.8890625000000E+01  1.8906250000000E+01"
              "  1.8921875000000E+01  1.8937500000000E+01");
}

TEST(MatrixPrint, PrintMatrixEmptyShapes) {
    UnitOnFile iw(kIW);
    const std::vector<float> a = {1.0f};
    // No columns means no block at all, whereas no rows still leaves blank and header for blocks
    // of 6 and 1 columns.
    PRINT_MATRIX(a, 1, 0, kIW);   // nothing
    PRINT_MATRIX(a, 0, 7, kIW);   // two headers only
    EXPECT_EQ(iw.lines(), (Lines{"",
                                 "                    1                    2                    3                    4"
                                 "                    5                    6",
                                 "", "                    7"}));
}

TEST(MatrixPrint, PrintNamedMatrixLayoutIsGfortrans) {
    UnitOnFile iw(kIW);
    const std::vector<float> a = {1.0f / 3.0f};
    // The name is cut to six characters and right-justified to end in column 11, hence ELEMEN
    // below.
    PRINT_NAMED_MATRIX(a, 1, 1, "DETJ", kIW);
    PRINT_NAMED_MATRIX(a, 1, 0, "ELEMENTS", kIW);
    EXPECT_EQ(iw.lines(), (Lines{"", "       DETJ = ", "", "           1", "  1  3.333333E-01", "", "     ELEMEN = "}));
}

TEST(MatrixPrint, PrintNamedMatrixBlocksOfNineColumns) {
    UnitOnFile iw(kIW);
    std::vector<float> a(20);
    for (int j = 1; j <= 10; ++j)
        for (int i = 1; i <= 2; ++i) a[static_cast<std::size_t>(i - 1 + 2 * (j - 1))] = (i * 100 + j) / 64.0f;
    PRINT_NAMED_MATRIX(a, 2, 10, "M", kIW);
    const Lines lines = iw.lines();
    // Two title records, then blocks of 9 and 1 columns with blank, header and two rows each: 2 +
    // 2 * 4 = 10.
    ASSERT_EQ(lines.size(), 2u + 2u * 4u);
    EXPECT_EQ(lines[1], "          M = ");
    EXPECT_EQ(lines[3],
              "           1             2             3             4             5             6             7"
              "             8             9");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "          10");
    EXPECT_EQ(lines[9], "  2  3.281250E+00");
}

TEST(MatrixPrint, ArraysTooSmallPrintOnlyTheError) {
    UnitOnFile iw(kIW);
    // Both shapes need 6 values. The size is checked before any title or header is written.
    const std::vector<float> a(5);
    PRINT_MATRIX(a, 2, 3, kIW);
    PRINT_NAMED_MATRIX(a, 3, 2, "A", kIW);
    EXPECT_EQ(iw.lines(), (Lines{" *** ERROR: PRINT_MATRIX: A needs 6 values, holds 5",
                                 " *** ERROR: PRINT_NAMED_MATRIX: A needs 6 values, holds 5"}));
}
