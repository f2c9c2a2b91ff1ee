// The 16-column value lines of a sequential formatted interface file are made without the format
// engine; they must be the engine's (A8,1P,4E16.8) lines character for character, the engine being
// checked against gfortran elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "database/results/sequential_records.hpp"
#include "platform/fortran_io.hpp"

#include "../../platform/temp_dir.hpp"

namespace {

std::vector<std::string> engine_lines(std::string_view name, const std::vector<float>& v) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < v.size(); i += 4) {
        const std::span<const float> four(v.data() + i, std::min<std::size_t>(4, v.size() - i));
        std::vector<std::string> rec;
        if (i == 0 && !name.empty()) {
            std::string n(name.substr(0, 8));  // the writer's eight-character name
            n.resize(8, ' ');
            EXPECT_EQ(fio::format_records("(A8,1P,4E16.8)", {n, four}, rec), 0);
        } else {
            EXPECT_EQ(fio::format_records("(8X,1P,4E16.8)", {four}, rec), 0);
        }
        lines.insert(lines.end(), rec.begin(), rec.end());
    }
    return lines;
}

// The lines of a formatted file of record length recl (0 none) that write fills on unit UNIT, in
// a directory of its own (another test of the program may have pointed TMPDIR elsewhere).
constexpr int UNIT = 61;
std::vector<std::string> file_lines(int recl, const std::function<void()>& write) {
    const fio_test::TempDir dir;
    const std::string file = dir.file("sequential_line_test.txt");
    fio::OpenOptions o;
    o.file = file;
    o.status = "REPLACE";
    o.form = "FORMATTED";
    o.recl = recl;
    EXPECT_EQ(fio::open_unit(UNIT, o), 0);
    write();
    EXPECT_EQ(fio::close_unit(UNIT), 0);
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::vector<std::string> written_lines(std::string_view name, const std::vector<float>& v) {
    return file_lines(0, [&] {
        for (std::size_t i = 0; i < v.size(); i += 4) {
            const std::span<const float> four(v.data() + i, std::min<std::size_t>(4, v.size() - i));
            EXPECT_EQ(results::seq::write_line(UNIT, i == 0 ? name : "", four, 16), 0);
        }
    });
}

TEST(SequentialValueLines, EqualTheFormatEngineForEdgeAndRandomValues) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> v = {0.0f, -0.0f, 1.0f, -1.0f, 1000000.25f, 9.99999999f, 99999999.5f, 0.5f,
                            1.0e-45f, -1.17549435e-38f, 3.40282347e+38f, 1.0e10f, 123456789.0f,
                            0.1f, 1.0e-5f, 1000000.125f, 1000000.375f, -1000000.125f, 9.9999999e-20f, 1.0e-19f, 1.0e9f, 999999999.0f, -2.5e-7f, 7.0f, inf, -inf, std::nanf(""), 42.0f, 6.0f};
    std::mt19937 gen(12345);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 4000; ++i) {
        const std::uint32_t b = bits(gen);
        float f;
        std::memcpy(&f, &b, 4);
        v.push_back(f);  // every exponent, NaN and infinities included
    }
    std::uniform_real_distribution<float> loads(-1.0e6f, 1.0e6f);
    for (int i = 0; i < 4000; ++i) v.push_back(loads(gen));
    v.push_back(3.0f);  // a last line of fewer than four values

    for (const char* name : {"BELOAD1", "", "LONGNAMEXYZ"}) {
        const auto expected = engine_lines(name, v);
        const auto got = written_lines(name, v);
        ASSERT_EQ(got.size(), expected.size()) << name;
        for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << name << " line " << i;
    }
}

// A value met again is written as the first time, whatever came between: draws from a pool of
// values, many recurring after others took their place in the writer's memory of fields.
TEST(SequentialValueLines, RecurringValuesAreTheEnginesFieldsEveryTime) {
    std::mt19937 gen(777);
    std::uniform_real_distribution<float> loads(-1.0e5f, 1.0e5f);
    std::vector<float> pool(1500);
    for (float& x : pool) x = loads(gen);
    for (std::size_t i = 0; i < 100; ++i) pool[i] = -pool[i + 100];  // values that differ only in sign
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::vector<float> v;
    for (int i = 0; i < 30000; ++i) v.push_back(pool[pick(gen)]);
    const auto expected = engine_lines("BELOAD1", v);
    const auto got = written_lines("BELOAD1", v);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "line " << i;
}

}  // namespace

namespace {

// A record's lines written through write_value_lines on a unit with the given record length;
// the status and the file's lines.
int written_record(std::string_view name, const std::vector<float>& v, int recl, std::vector<std::string>& lines) {
    int ios = 0;
    lines = file_lines(recl, [&] { ios = results::seq::write_value_lines(UNIT, name, v, 16); });
    return ios;
}

// A whole record in one transfer is the engine's lines one by one: the name on the first line
// only, lines the integer path cannot make (not finite, below 1e-19) among those it makes, and a
// short last line.
TEST(SequentialValueLines, WholeRecordInOneTransferEqualsTheEngineLineByLine) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> v = {1.0f, -2.5f, 0.0f, 3.25e5f, inf,       7.0f,    1.0e-30f, -0.1f,
                                  9.99999999e8f, 42.0f, 0.5f, -1.0e-19f, 6.0f};
    for (const char* name : {"BELOAD1 ", ""}) {
        std::vector<std::string> lines;
        ASSERT_EQ(written_record(name, v, 0, lines), 0) << name;
        EXPECT_EQ(lines, engine_lines(name, v)) << name;
    }
}

// A file of a record length shorter than the 72 columns of a line refuses the record, as the
// engine's records are refused there, and the file keeps nothing of it.
TEST(SequentialValueLines, RecordLongerThanTheRecordLengthIsRefused) {
    std::vector<std::string> lines;
    EXPECT_EQ(written_record("BELOAD1 ", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, 71, lines), fio::IOS_RECORD_OVERFLOW);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(written_record("BELOAD1 ", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, 72, lines), 0);
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
