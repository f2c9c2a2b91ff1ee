// Page control, print levels and the limits listing.
#include <cmath>

#include "frame_fixture.hpp"

using namespace tuvel;
using namespace frame_test;

TEST_F(FrameTest, AdvanceStartsANewPageWhenThePageWouldOverflow) {
    // The second number is the request. 57 + 3 and 56 + 4 reach 60 and turn the page, while 55 + 4
    // = 59 still fits. A negative request only asks whether that many lines fit: with 55 used and
    // -4 the counter stays at 55, whereas 10 and +5 move it to 15. After a page turn the counter
    // is 2 whatever was requested, even for 100.
    struct Case { int used, n; bool page; int counter; } const cases[] = {
        {57, 3, true, 2}, {57, -4, true, 2}, {56, -4, true, 2}, {55, -4, false, 55}, {10, 100, true, 2}, {10, 5, false, 15},
    };
    // NPAGE is not reset between the cases, so the expected page number has to be a running total,
    // while NLINE is set afresh for each case.
    int pages = 0;
    for (const auto& c : cases) {
        LISTING_CONTROL.NLINE = c.used;
        ADVANCE_LISTING_LINES(c.n);
        SCOPED_TRACE(testing::Message() << c.used << ", " << c.n);
        EXPECT_EQ(LISTING_CONTROL.NLINE, c.counter);
        pages += c.page;
        EXPECT_EQ(LISTING_CONTROL.NPAGE, pages);
    }
}

TEST_F(FrameTest, PageRecordCarriesTheHeaderAndPageNumber) {
    LISTING_CONTROL.HEADER.assign("DATE: 01-JAN-2026");
    NEW_LISTING_PAGE();
    NEW_LISTING_PAGE();
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 4u);
    // The record is one control character, the header padded to 117 characters, then the page
    // text. That is why the page text of the second page is looked for at offset 1 + 117 = 118
    // below. Each page writes this record and an empty line, hence four lines for two pages.
    const std::string header = "1" + FText<117>("DATE: 01-JAN-2026").str() + " PAGE :     1";
    EXPECT_EQ(lines[0], header);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].substr(118), " PAGE :     2");
}

TEST_F(FrameTest, DefaultsAndPageControlStart) {
    // The 77s make the clearing visible: slot 50 must become 0 and slot 51 must keep its 77, which
    // pins the end of the cleared range.
    for (long i = 1; i <= 60; ++i) SAFE(i) = 77;
    LISTING_DEFAULTS();
    EXPECT_EQ(SAFE(1), 0);
    EXPECT_EQ(SAFE(50), 0);
    EXPECT_EQ(SAFE(51), 77);
    EXPECT_EQ(SAFE.IW, 6);
    EXPECT_EQ(LISTING_CONTROL.LU, 6);
    EXPECT_EQ(LISTING_CONTROL.LINES_PER_PAGE, 60);
    EXPECT_EQ(LISTING_CONTROL.EXT_FEM.str(), ".FEM      ");
    EXPECT_EQ(LISTING_CONTROL.EXT_SER.str(), ".SER      ");
    // A power of two is exact in a float, so comparing for equality is sound here.
    EXPECT_EQ(LISTING_CONTROL.BIG, std::ldexp(1.0f, 127));

    INIT_PAGE_CONTROL();
    EXPECT_EQ(LISTING_CONTROL.LINES_PER_PAGE, 60);
    // INIT_PAGE_CONTROL fills in 63 lines per page when the value is 0; the 60 set by the defaults
    // passed through the first call unchanged.
    LISTING_CONTROL.LINES_PER_PAGE = 0;
    INIT_PAGE_CONTROL();
    EXPECT_EQ(LISTING_CONTROL.LINES_PER_PAGE, 63);
    EXPECT_EQ(LISTING_CONTROL.HEADER_UNIT, 6);
    EXPECT_EQ(LISTING_CONTROL.NPAGE, 0);
}

TEST_F(FrameTest, PrintLevelComesFromTheFirstMatchingRow) {
    // Column 1 is the key, column 2 the print level, and columns 3 to 6 the separate switches. Key
    // 4 occurs twice with levels 2 and 5, so reading 2 proves that the first row wins.
    const float rows[3][6] = {{4, 2, 11, 12, 13, 14}, {4, 5, 0, 0, 0, 0}, {8, 6, 0, 0, 0, 0}};
    DBUG.NDBUG = 3;
    for (int n = 1; n <= 3; ++n)
        for (int k = 1; k <= 6; ++k) DBUG.VALUES(n, k) = rows[n - 1][k - 1];

    SET_PRINT_LEVEL(4);
    EXPECT_EQ(LISTING_CONTROL.PRINT_LEVEL, 2);
    EXPECT_EQ(SAFE.IPSW08, 2);
    EXPECT_EQ(SAFE.IPSW09, 2);
    EXPECT_EQ(SAFE.IPSWCD, 11);
    EXPECT_EQ(SAFE.IPSWSA, 14);

    SET_PRINT_LEVEL(7);   // no row: nothing changes
    EXPECT_EQ(LISTING_CONTROL.PRINT_LEVEL, 2);

    RESET_PRINT_LEVEL();
    EXPECT_EQ(LISTING_CONTROL.PRINT_LEVEL, 0);
    for (long w : {18L, 20L, 21L, 22L, 23L}) EXPECT_EQ(SAFE(w), 0) << w;
    EXPECT_EQ(SAFE.IPSW09, 2);   // survives the reset

    // The model phase: key 8, then key 3 without a row keeps the IPSW09 of key 8.
    RESET_PRINT_LEVEL();
    SET_PRINT_LEVEL(8);
    RESET_PRINT_LEVEL();
    SET_PRINT_LEVEL(3);
    EXPECT_EQ(SAFE.IPSW09, 6);
    EXPECT_EQ(LISTING_CONTROL.PRINT_LEVEL, 0);

    // A count raised past the rows by refused cards searches only the ten rows.
    DBUG.NDBUG = 12;
    SET_PRINT_LEVEL(99);
    EXPECT_EQ(LISTING_CONTROL.PRINT_LEVEL, 0);
}

TEST_F(FrameTest, ProgramLimitsListing) {
    int status = 0;
    PRINT_PROGRAM_LIMITS(status);
    const auto lines = listing();
    for (const char* line : {" LIMITATIONS IN THIS VERSION OF TUVEL :",
                             "    -  NUMBER OF NODES          :    600000",
                             "             ( MAX. FREQUENCIES :       196 )",
                             "    -  TIME DOMAIN SIMULATION (DIRECT)   :    262144",
                             "    -  CARD TYPE LEG            :        50",
                             "    -  CARD TYPE MPRT           :     20000",
                             " /IWORK/ IWORK( 500000) /WORK/ WORK(1201000 )",
                             " /IWORK4/ IARR(1800000) /WORK4/ ARR(1800120)",
                             " TOTAL SIZE: /IWORK4/=4200068 /WORK4/=6011781"}) {
        EXPECT_GE(find_line(lines, line), 0) << line;
    }
    // The rule has as many dashes as the title above it has characters, not counting the title's
    // leading blank.
    EXPECT_EQ(lines[1], " " + std::string(38, '-'));
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(LISTING_CONTROL.NLINE, 30);
}
