/*
 * Checks the one-based tables through their raw storage v, which pins down the layout as well as
 * the indexing, and the fixed-length texts through their padding, cutting and comparison.
 */
#include <gtest/gtest.h>

#include "platform/table.hpp"

using tuvel::FText;
using tuvel::Table1;
using tuvel::Table2;

TEST(Table, OneBasedIndexingAndColumnMajorLayout) {
    Table1<int, 3> t;
    t(1) = 10;
    t(3) = 30;
    EXPECT_EQ(t.v[0], 10);
    EXPECT_EQ(t.v[2], 30);
    Table2<int, 2, 3> m;
    m(2, 1) = 5;
    m(1, 2) = 7;
    // With 2 rows and the first index running fastest, m(1, 2) lies at (1 - 1) + 2 * (2 - 1) = 2.
    EXPECT_EQ(m.v[1], 5);
    EXPECT_EQ(m.v[2], 7);
}

TEST(Table, OutOfRangeIndexAborts) {
    Table1<int, 3> t;
    EXPECT_DEATH(t(0) = 1, "outside 1..3");
    EXPECT_DEATH(t(4) = 1, "outside 1..3");
}

TEST(FText, PaddedAndComparedWithoutTrailingBlanks) {
    FText<8> a("ABC");
    EXPECT_EQ(a.str(), "ABC     ");
    EXPECT_EQ(a.trimmed(), "ABC");
    EXPECT_TRUE(a == "ABC");
    EXPECT_TRUE(a == FText<4>("ABC "));
    EXPECT_FALSE(a == "ABCD");
    FText<2> b("ABC");
    EXPECT_EQ(b.str(), "AB");
}

TEST(FText, AssignsFromLiteralsAndStrings) {
    FText<4> t;
    t = "AB";
    EXPECT_EQ(t.str(), "AB  ");
    t = std::string("WXYZQ");
    EXPECT_EQ(t.str(), "WXYZ");
}
