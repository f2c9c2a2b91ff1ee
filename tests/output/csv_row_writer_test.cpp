// CSV rows of the kinematics printout: column widths from the descriptors, truncated integer
// columns, the missing-value modes, separators, and the bounds and write failures.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "loads_fixture.hpp"
#include "output/kinematics_printout.hpp"

using namespace loads_test;

namespace {

// Writes rows through CSV_ROW_WRITER to a scratch file on unit 666 and compares the text that
// arrives with fixed lines or with the output of the format engine. SetUp opens the unit, row() or
// a direct call adds lines, and rows() closes the unit, reads the file and opens it empty again.
// Lines therefore have to be written before the rows() call that collects them, and a second call
// sees only what came later.
class CsvRowTest : public LoadsFileTest {
protected:
    void SetUp() override {
        LoadsFileTest::SetUp();
        open_csv();
    }
    void TearDown() override {
        fio::close_unit(666);
        LoadsFileTest::TearDown();
    }
    void open_csv() {
        fio::OpenOptions o;
        o.file = "rows.csv";
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(666, o), 0);
    }
    std::vector<std::string> rows() {
        // Closed first so that buffered lines are in the file; reopening with REPLACE then
        // discards them.
        fio::close_unit(666);
        auto lines = read_lines("rows.csv");
        open_csv();
        return lines;
    }
    static std::vector<FText<20>> descriptors() {
        std::vector<FText<20>> d(5);
        d[0] = "I8";
        d[1] = "i8";
        d[2] = "1PE14.6";
        d[3] = "I14";
        d[4] = "1PE14.6";
        return d;
    }
    static int row(const std::vector<float>& v, const std::vector<int>& present, int mode, const char* sep = ";",
                   int ncol = 5) {
        int status = 7;
        const auto d = descriptors();
        CSV_ROW_WRITER(ncol, v, d, present, mode, 666, sep, status);
        return status;
    }
};

TEST_F(CsvRowTest, ValuesAndMissingValues) {
    // Integer columns cut towards zero and do not round: 1.9 becomes 1 and -5.7 becomes -5.
    const std::vector<float> v = {1.9f, -5.7f, 0.5f, 0.0f, 0.81704f};
    // From gfortran: (I8,A,I8,A,1PE14.6,A,I14,A,1PE14.6) with 1, -5, 0.5, 0, 0.81704.
    const std::string all = "       1;      -5;  5.000000E-01;             0;  8.170400E-01";
    struct Case {
        std::vector<int> present;
        // Modes 0 and 1 leave the column blank, 2 writes NA and 3 writes NaN, right-aligned in the
        // width of the descriptor: 8 for I8, 14 for I14 and 1PE14.6.
        int mode;
        const char* sep;
        std::string line;
    };
    const Case cases[] = {
        {{1, 1, 1, 1, 1}, 2, ";", all},
        {{1, 1, 0, 1, 0}, 0, ";", "       1;      -5;              ;             0;              "},
        {{1, 1, 0, 1, 0}, 1, ";", "       1;      -5;              ;             0;              "},
        {{1, 1, 0, 1, 0}, 2, ";", "       1;      -5;            NA;             0;            NA"},
        {{0, 1, 0, 0, 0}, 3, ";", "     NaN;      -5;           NaN;           NaN;           NaN"},
        {{1, 1, 1, 1, 1}, 2, " ", "       1      -5  5.000000E-01             0  8.170400E-01"},
    };
    for (const Case& c : cases) EXPECT_EQ(row(v, c.present, c.mode, c.sep), 0);
    const auto lines = rows();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].line) << i;
}

// The writer puts the common descriptors' text together itself: it must equal what the format
// engine (checked against gfortran) writes for the same descriptor, over signs, zeros, ties of the
// seventh digit, the extremes of single precision, non-finite values and integers that overflow.
TEST_F(CsvRowTest, DirectTextEqualsTheFormatEngine) {
    std::vector<float> reals = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 12345675.0f, 12345685.0f, 1.0e-45f, -1.17549435e-38f,
                                3.40282347e38f, -9.9999995e-5f, 0.81704f, NAN, INFINITY, -INFINITY};
    std::uint32_t bits = 12345;
    for (int i = 0; i < 2000; ++i) {
        // The fixed start value gives the same numbers in each run, and unsigned overflow wraps by
        // definition. Taken as bit patterns, they spread over signs and exponents from the
        // smallest to the largest. Patterns that are NaN or infinite are dropped, as the list
        // above already has these.
        bits = bits * 1664525u + 1013904223u;
        float x = 0;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x)) reals.push_back(x);
    }
    const std::vector<float> integers = {0.0f, -1.0f, 7.9f, -7.9f, 99999999.0f, 1.0e8f, -1.0e7f, 2.0e9f, -3.0e9f};
    const struct {
        const char* descriptor;
        bool integer;
    } columns[] = {{"1PE14.6", false}, {"1PE10.3", false}, {"1PE12.6", false}, {"I8", true}, {"I14", true}, {"I3", true}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.descriptor);
        const std::vector<FText<20>> d = {FText<20>(c.descriptor)};
        for (const float x : c.integer ? integers : reals) {
            int status = 7;
            CSV_ROW_WRITER(1, std::vector<float>{x}, d, std::vector<int>{1}, 1, 666, ";", status);
            EXPECT_EQ(status, 0);
        }
        const auto lines = rows();
        const auto& values = c.integer ? integers : reals;
        ASSERT_EQ(lines.size(), values.size());
        const std::string fmt = std::string("(") + c.descriptor + ")";
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::string want;
            if (c.integer) {
                const float v = values[i];
                // Clamped before the cast, which is undefined for a value outside int.
                // 2147483647.0f is really 2147483648, so >= catches the first float that does not
                // fit; -3.0e9 becomes INT_MIN, and 2.0e9 is cast as it is.
                const int n = v >= 2147483647.0f ? INT_MAX : v <= -2147483648.0f ? INT_MIN : static_cast<int>(v);
                fio::write_internal(want, 50, fmt, {n});
            } else {
                fio::write_internal(want, 50, fmt, {values[i]});
            }
            while (!want.empty() && want.back() == ' ') want.pop_back();
            EXPECT_EQ(lines[i], want) << values[i];
        }
    }
}

TEST_F(CsvRowTest, ColumnCountBeyondTheVectorsAndFailedWrite) {
    const std::vector<float> v = {1, 2, 3, 4, 5};
    // Six columns on vectors of five are refused before anything is written, so the file stays
    // empty.
    EXPECT_EQ(row(v, {1, 1, 1, 1, 1}, 1, ";", 6), -1);
    EXPECT_TRUE(rows().empty());
    const auto lis = listing();
    ASSERT_FALSE(lis.empty());
    EXPECT_EQ(lis.back(), " *** ERROR: CSV ROW exceeds its limit of 5, index 6");
    // The unit is freed for the read-only file. That file has to exist already, as status OLD does
    // not create it.
    fio::close_unit(666);
    { std::ofstream("readonly.csv") << ""; }
    fio::OpenOptions o;
    o.file = "readonly.csv";
    o.status = "OLD";
    o.action = "READ";
    ASSERT_EQ(fio::open_unit(666, o), 0);
    EXPECT_EQ(row(v, {1, 1, 1, 1, 1}, 1), -1);
}

}  // namespace
