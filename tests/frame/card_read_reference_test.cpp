// Card values against gfortran: data/card_read_cases.txt holds card images and formats, and
// data/card_read_expected.txt what gfortran's run time reads from them (data/card_read_reference.f90).
// Each image goes through the card interpreter on a row given the case's format and value count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "card_input_fixture.hpp"

using namespace tuvel;
using namespace card_test;

namespace {

const std::string kData = std::string(TUVEL_TEST_DATA_DIR) + "/frame/data/";

struct ReadCase {
    std::string format;
    int count = 0;
    std::string image;
};

std::vector<ReadCase> read_cases() {
    std::vector<std::string> lines;
    for (auto& l : read_lines(kData + "card_read_cases.txt"))
        if (!l.empty() && l[0] != '#') lines.push_back(l);
    std::vector<ReadCase> out;
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
        const std::string& img = lines[i + 2];
        out.push_back({lines[i], std::atoi(lines[i + 1].c_str()), img.substr(1, img.rfind(']') - 1)});
    }
    return out;
}

struct Reference {
    int ios = 0;
    std::vector<std::uint32_t> bits;
};

std::vector<Reference> references(const std::string& path) {
    std::vector<Reference> out;
    for (auto& l : read_lines(path)) {
        if (l.rfind("CASE", 0) == 0) {
            out.push_back({});
            out.back().ios = std::atoi(l.substr(8).c_str());
        } else if (!out.empty() && !l.empty()) {
            out.back().bits.push_back(static_cast<std::uint32_t>(std::strtoul(l.c_str(), nullptr, 16)));
        }
    }
    return out;
}

float from_bits(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

class CardReadReference : public CardInputTest {};

}  // namespace

// gfortran accepts a read that ends at the end of the image (status -1) as well as a full read;
// a positive status is a card format error. Where gfortran stores an infinity (a number beyond
// single precision, or a field written as one) or a NaN the card is refused: such a value is no
// card value.
TEST_F(CardReadReference, CardValuesAreWhatGfortranReads) {
    const auto cases = read_cases();
    const auto expected = references(kData + "card_read_expected.txt");
    ASSERT_EQ(cases.size(), expected.size());
    ASSERT_FALSE(cases.empty());
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const ReadCase& k = cases[c];
        const Reference& e = expected[c];
        SCOPED_TRACE("case " + std::to_string(c + 1) + " " + k.format + " [" + k.image + "]");
        ASSERT_EQ(e.bits.size(), static_cast<std::size_t>(k.count));
        CardRow& row = CARD_TABLE.row(GEOMETRY_GROUP, ROW_XXXX);
        row.FORMAT.assign(k.format);
        row.FIELD_COUNT = k.count;
        // Columns 1 to 4 are never read by the formats: they carry the row's keyword here.
        const int error = interpret(GEOMETRY_GROUP, "XXXX" + k.image.substr(std::min<std::size_t>(4, k.image.size())));

        bool infinite = false;
        for (std::uint32_t b : e.bits) infinite = infinite || !std::isfinite(from_bits(b));
        const bool accepted = e.ios <= 0 && !infinite;
        EXPECT_EQ(error, accepted ? 0 : -1);
        if (!accepted) continue;
        for (int v = 1; v <= k.count; ++v) {
            std::uint32_t got;
            std::memcpy(&got, &CARD_INPUT_AREA.VALUES(v), 4);
            EXPECT_EQ(got, e.bits[static_cast<std::size_t>(v - 1)]) << "value " << v << " = " << CARD_INPUT_AREA.VALUES(v);
        }
        for (int v = k.count + 1; v <= MAX_CARD_VALUES; ++v) EXPECT_EQ(CARD_INPUT_AREA.VALUES(v), 0.0f);
    }
}

// The committed reference is what gfortran makes of the case table (checked where it exists).
TEST(CardReadGfortran, CommittedReferenceIsGfortransOwn) {
    const std::string gfortran = TUVEL_GFORTRAN;
    if (gfortran.empty()) GTEST_SKIP() << "gfortran not found";
    char tmpl[] = "/tmp/cardrefXXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string exe = dir + "/card_read_reference";
    const std::string out = dir + "/expected.txt";
    ASSERT_EQ(std::system((gfortran + " -o " + exe + " " + kData + "card_read_reference.f90 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((exe + " < " + kData + "card_read_cases.txt > " + out).c_str()), 0);
    EXPECT_EQ(read_lines(out), read_lines(kData + "card_read_expected.txt"));
    std::filesystem::remove_all(dir);
}
