// The format engine's status numbers, internal files and round trips of reals through text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/format_engine.hpp"

namespace {

int write_one(std::string_view fmt, fio::Item item) {
    std::vector<std::string> recs;
    return fio::format_write_records(fmt, {item}, recs);
}

int write_two(std::string_view fmt, fio::Item item) {
    std::vector<std::string> recs;
    return fio::format_write_records(fmt, {item, item}, recs);
}

}  // namespace

TEST(FormatErrors, StatusOfFormatsAndItems) {
    struct Case {
        const char* fmt;
        int status;
    };
    const int i = 1;
    const double x = 1.5;
    // Format syntax is checked before any item is edited; a reversion needs a data descriptor.
    for (const Case& c : std::vector<Case>{{"(I5", 62}, {"I5)", 62}, {"(Q5)", 62}, {"(F5)", 62},
                                           {"(E10)", 62}, {"(I)", 62}, {"('abc)", 62}, {"(0I5)", 62},
                                           {"(T0,I5)", 62}, {"(L)", 62}, {"(3)", 62}, {"(I5,5H ab)", 62},
                                           {"('x')", 60}, {"(I5,('x'))", 60}}) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(write_two(c.fmt, fio::Item(i)), c.status);
    }
    // A descriptor of the wrong type for its item.
    EXPECT_EQ(write_one("(I5)", fio::Item(x)), fio::IOS_FORMAT_TYPE);
    EXPECT_EQ(write_one("(F5.1)", fio::Item(i)), fio::IOS_FORMAT_TYPE);
    EXPECT_EQ(write_one("(E10.3)", fio::Item(i)), fio::IOS_FORMAT_TYPE);
    EXPECT_EQ(write_one("(L2)", fio::Item(x)), fio::IOS_FORMAT_TYPE);
    EXPECT_EQ(write_one("(G10)", fio::Item(x)), fio::IOS_FORMAT_SYNTAX);  // a real needs Gw.d
    double y = 0;
    int k = 0;
    EXPECT_EQ(fio::read_internal("  1.5", "(I5)", {y}), fio::IOS_FORMAT_TYPE);
    EXPECT_EQ(fio::read_internal("  1.5", "(F5.1)", {k}), fio::IOS_FORMAT_TYPE);
}

// Formats that would spin for minutes or take hundreds of MB are refused before any record is
// made: a width or decimal count past the longest record, or repeats that walk past a million
// descriptors without reaching a data item. Formats just inside the bounds still work.
TEST(FormatErrors, RunawayFormatsAreRefusedUpFront) {
    struct Case {
        const char* fmt;
        int status;
    };
    const double x = 1.5;
    for (const Case& c : std::vector<Case>{{"(99(99(99(99(99(1X))))),F5.0)", 62},
                                           {"(413G160221210)", 62},
                                           {"(F0.2555555)", 62},
                                           {"(1000001X,F5.0)", 62},
                                           {"(T1000001,F5.0)", 62},
                                           {"(E12.4E1000001)", 62},
                                           {"(99(99(99(99(99(/))))),F5.0)", 62},
                                           {"(99(99(99(99(99()))))),F5.0)", 62},
                                           {"(9(99(99(1X))),F5.0)", 0},
                                           {"(F1000000.2)", 0}}) {
        SCOPED_TRACE(c.fmt);
        std::vector<std::string> recs;
        EXPECT_EQ(fio::format_write_records(c.fmt, {fio::Item(x)}, recs), c.status);
        double v = 0;
        const std::string record = "1.5";
        bool given = false;
        const int read_status = fio::format_read_records(c.fmt, {fio::Item(v)}, [&](std::string& r) {
            r = given ? std::string() : record;
            given = true;
            return 0;
        });
        if (c.status != 0) {
            EXPECT_EQ(read_status, c.status);
        }
    }
    // A format with nothing to edit walks its descriptors once, up to the same bound.
    std::vector<std::string> recs;
    EXPECT_EQ(fio::format_write_records("(99(99(99(99(99(1X))))))", {}, recs), 62);
}

TEST(FormatErrors, BadInputFields) {
    struct Case {
        const char* record;
        const char* fmt;
        int status;
    };
    for (const Case& c : std::vector<Case>{{"  2.5", "(I5)", 64}, {"  1e2", "(I5)", 64}, {"   -", "(I4)", 64},
                                           {" 1x", "(I3)", 64}, {"2147483648", "(I10)", 64},
                                           {"1.5.2", "(F5.0)", 64}, {"1.5E ", "(F5.0)", 64}, {"1,5", "(F3.0)", 64},
                                           {"   X", "(L4)", 64}, {"    ", "(L4)", 64}}) {
        SCOPED_TRACE(std::string(c.fmt) + " [" + c.record + "]");
        int n = 0;
        double x = 0;
        fio::Item item = c.fmt[1] == 'F' ? fio::Item(x) : c.fmt[1] == 'L' ? fio::Item::logical(n) : fio::Item(n);
        EXPECT_EQ(fio::read_internal(c.record, c.fmt, {item}), c.status);
    }
    int t = 0, f = 5, u = 0;
    EXPECT_EQ(fio::read_internal("  .T   F .fal", "(3L4)", {fio::Item::logical(t), fio::Item::logical(f), fio::Item::logical(u)}), 0);
    EXPECT_EQ(t, -1);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(u, 0);
}

// Overflow and underflow on input: the target holds what gfortran stores, the status says so,
// and the rest of the list is still read.
TEST(FormatErrors, FloatingRangeOnInput) {
    double big = 0, tiny = 1, after = 0;
    EXPECT_EQ(fio::read_internal("  1.0e999 1.0e-999      2.5", "(3F9.0)", {big, tiny, after}), fio::IOS_FLOAT_RANGE);
    EXPECT_TRUE(std::isinf(big) && big > 0);
    EXPECT_EQ(tiny, 0.0);
    EXPECT_EQ(after, 2.5);
    float single = 0, sub = 0;
    EXPECT_EQ(fio::read_internal("  -1.0E39", "(E9.0)", {single}), fio::IOS_FLOAT_RANGE);
    EXPECT_TRUE(std::isinf(single) && single < 0);
    EXPECT_EQ(fio::read_internal("  1.0E-40", "(E9.0)", {sub}), 0);  // subnormal, no underflow
    EXPECT_GT(sub, 0.0f);
    double listed = 0;
    int n = 0;
    EXPECT_EQ(fio::read_list_internal("1d400 7", {listed, n}), fio::IOS_FLOAT_RANGE);
    EXPECT_TRUE(std::isinf(listed));
    EXPECT_EQ(n, 7);
}

TEST(FormatErrors, ListDirectedInput) {
    int a = 0, b = 0;
    EXPECT_EQ(fio::read_list_internal("1 2.5", {a, b}), fio::IOS_LIST_SYNTAX);
    EXPECT_EQ(fio::read_list_internal("1 S", {a, b}), fio::IOS_LIST_SYNTAX);
    EXPECT_EQ(fio::read_list_internal("0*5 1", {a, b}), fio::IOS_LIST_SYNTAX);
    EXPECT_EQ(fio::read_list_internal("'1' 2", {a, b}), fio::IOS_LIST_SYNTAX);
    EXPECT_EQ(fio::read_list_internal("4", {a, b}), fio::IOS_EOF);
    EXPECT_EQ(fio::read_list_internal("", {a}), fio::IOS_EOF);
    EXPECT_EQ(fio::read_list_internal("'open", {a}), fio::IOS_EOF);
    std::string s(6, '#');
    double x = 0;
    int l = 0;
    EXPECT_EQ(fio::read_list_internal(" 'it''s'  ,.TRUE., 2.5 ", {fio::Item::text(s.data(), s.size()), fio::Item::logical(l), x}), 0);
    EXPECT_EQ(s, "it's  ");
    EXPECT_EQ(l, -1);
    EXPECT_EQ(x, 2.5);
}

TEST(InternalFiles, RecordLengthsAndCounts) {
    std::string rec = "old";
    EXPECT_EQ(fio::write_internal(rec, 8, "(I3,'|')", {5}), 0);
    EXPECT_EQ(rec, "  5|    ");  // padded to the record length
    EXPECT_EQ(fio::write_internal(rec, 4, "(I6)", {123456}), fio::IOS_RECORD_OVERFLOW);
    EXPECT_EQ(rec, "1234");
    EXPECT_EQ(fio::write_internal(rec, 8, "(I3/I3)", {1, 2}), fio::IOS_RECORD_OVERFLOW);

    std::vector<std::string> grown;
    EXPECT_EQ(fio::write_internal(grown, 4, "(I4)", {1, 2, 3}), 0);
    EXPECT_EQ(grown, (std::vector<std::string>{"   1", "   2", "   3"}));
    std::vector<std::string> two(2, "xxxx");
    EXPECT_EQ(fio::write_internal(two, 4, "(I4)", {7}), 0);
    EXPECT_EQ(two, (std::vector<std::string>{"   7", "xxxx"}));
    EXPECT_EQ(fio::write_internal(two, 4, "(I4)", {1, 2, 3}), fio::IOS_RECORD_OVERFLOW);

    int a = 0, b = 0, c = 0;
    EXPECT_EQ(fio::read_internal(std::span<const std::string>(grown), "(I4)", {a, b, c}), 0);
    EXPECT_EQ(a + 10 * b + 100 * c, 321);
    EXPECT_EQ(fio::read_internal("  1", "(I3/I3)", {a, b}), fio::IOS_EOF);
    // Texts of fixed length: A without a width takes the length, a wider field the rightmost.
    tuvel::FText<4> name("AB");
    std::vector<std::string> out;
    EXPECT_EQ(fio::format_records("(A,'|',A6,'|',A1)", {name, name, name}, out), 0);
    EXPECT_EQ(out.at(0), "AB  |  AB  |A");
    EXPECT_EQ(fio::read_internal("XYZUVW", "(A6)", {name}), 0);
    EXPECT_EQ(std::string(name.data(), 4), "ZUVW");
}

// Every REAL*4 through (1PE16.8) and every REAL*8 through (1PE24.16) come back bit for bit,
// and so through list-directed output and input; the values are random bit patterns.
TEST(FormatRoundTrip, RealsThroughTextAreBitExact) {
    std::mt19937_64 gen(20240322);
    for (int n = 0; n < 3000; ++n) {
        std::uint64_t bits = gen();
        std::uint32_t bits32 = static_cast<std::uint32_t>(bits >> 17);
        float f;
        double d;
        std::memcpy(&f, &bits32, 4);
        std::memcpy(&d, &bits, 8);
        if (!std::isfinite(f) || !std::isfinite(d)) continue;
        std::vector<std::string> recs;
        ASSERT_EQ(fio::format_write_records("(1PE16.8,1PE24.16)", {f, d}, recs), 0);
        ASSERT_EQ(fio::list_write_records({f, d}, recs), 0);
        for (const std::string& rec : recs) {
            float f2 = 0;
            double d2 = 0;
            int st = &rec == &recs[0] ? fio::read_internal(rec, "(1PE16.8,1PE24.16)", {f2, d2})
                                       : fio::read_list_internal(rec, {f2, d2});
            ASSERT_EQ(st, 0) << rec;
            std::uint32_t back32;
            std::uint64_t back;
            std::memcpy(&back32, &f2, 4);
            std::memcpy(&back, &d2, 8);
            ASSERT_EQ(back32, bits32) << rec;
            ASSERT_EQ(back, bits) << rec;
        }
    }
}

TEST(FormatOverflow, EachRecordTellsWhetherANumberOverflowedItsField) {
    // Record by record: a number too wide for its field (I, F, E, G and a 3-digit exponent in E
    // with a 2-digit exponent field) sets its record's flag; texts of asterisks and fitting numbers
    // do not.
    const int big = 123456, small = 12;
    const float wide = 12.0f, fits = 0.05f, huge = 1.0e30f;
    const double tiny = 1.0e-120;
    const std::string stars = "*****";
    std::vector<std::string> records;
    std::vector<bool> overflowed;
    ASSERT_EQ(fio::format_records("(I3/I3/F6.4/F6.4/A/E10.2E2/G8.1/1PE10.2)",
                                  {fio::Item(big), fio::Item(small), fio::Item(wide), fio::Item(fits),
                                   fio::Item(stars), fio::Item(tiny), fio::Item(huge), fio::Item(huge)},
                                  records, overflowed),
              0);
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0], "***");
    EXPECT_EQ(records[2], "******");
    EXPECT_EQ(records[7], "  1.00E+30");
    EXPECT_EQ(overflowed, (std::vector<bool>{true, false, true, false, false, true, false, false}));
    // The flags of a second write follow those already there, one per record.
    ASSERT_EQ(fio::format_records("(2I3)", {fio::Item(small), fio::Item(big)}, records, overflowed), 0);
    EXPECT_EQ(overflowed.size(), 9u);
    EXPECT_TRUE(overflowed.back());
}
