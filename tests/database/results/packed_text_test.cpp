#include "database/results/packed_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "../vur/library_fixture.hpp"
#include "database/vur/file_catalogue.hpp"

namespace {

// The four bytes of a word as they lie in memory, lowest address first.
std::string bytes_of(int word) {
    char b[4];
    std::memcpy(b, &word, 4);
    return std::string(b, 4);
}

int word_of(const char* four) {
    int w = 0;
    std::memcpy(&w, four, 4);
    return w;
}

struct PackCase {
    std::string text;
    int nchar, nword, header;
    std::string packed;   // the text words' bytes in memory order
};

TEST(PackedText, PacksHeaderAndCharactersInTextOrder) {
    const std::string seventy_two(72, 'Q');
    std::string eighty;
    for (int i = 0; i < 80; ++i) eighty += static_cast<char>('A' + i % 26);
    const std::string hundred = eighty + std::string(20, 'z');
    const PackCase cases[] = {
        {"RESULTS ", 8, 3, 8 * 256 + 3, "RESULTS "},
        {"RESULTS", 7, 3, 7 * 256 + 3, "RESULTS "},
        {seventy_two, 72, 19, 18451, seventy_two},
        {eighty, 80, 21, 20501, eighty},
        {hundred, 80, 21, 20501, eighty},
        {"", 0, 2, 2, "    "},
        {"X", 1, 2, 256 + 2, "X   "},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.text.size());
        std::string text = c.text;
        std::array<int, 30> rec;
        rec.fill(-99);
        int nchar = -1, nword = -1;
        PACK_TEXT_WORDS(text, nchar, rec, nword, 1);
        EXPECT_EQ(nchar, c.nchar);
        EXPECT_EQ(nword, c.nword);
        EXPECT_EQ(rec[0], c.header);
        std::string packed;
        for (int w = 1; w < nword; ++w) packed += bytes_of(rec[static_cast<std::size_t>(w)]);
        EXPECT_EQ(packed, c.packed);
        EXPECT_EQ(rec[static_cast<std::size_t>(nword)], -99) << "a word past the record was written";
    }
    // The published example: an 8-character name is 2051 followed by "RESU" and "LTS ".
    std::string name = "RESULTS ";
    std::array<int, 3> rec{};
    int nchar = 0, nword = 0;
    PACK_TEXT_WORDS(name, nchar, rec, nword, 1);
    EXPECT_EQ(rec[0], 2051);
    EXPECT_EQ(rec[1], word_of("RESU"));
    EXPECT_EQ(rec[2], word_of("LTS "));
}

TEST(PackedText, RoundTripForEveryLength) {
    for (int n = 1; n <= 80; ++n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += static_cast<char>(33 + (i * 7 + n) % 90);
        std::array<int, 21> rec{};
        int nchar = 0, nword = 0;
        PACK_TEXT_WORDS(text, nchar, rec, nword, 1);
        std::string back(static_cast<std::size_t>(n), '#');
        int nchar2 = 0, nword2 = 0;
        PACK_TEXT_WORDS(back, nchar2, rec, nword2, 2);
        EXPECT_EQ(back, text) << n;
        EXPECT_EQ(nchar2, n);
        EXPECT_EQ(nword2, (n - 1) / 4 + 2);
    }
}

TEST(PackedText, UnpackCutsPadsAndRefusesUnsoundHeaders) {
    const std::array<int, 3> results = {2051, word_of("RESU"), word_of("LTS ")};
    struct Case {
        std::array<int, 3> rec;
        std::size_t field;
        std::string text;
        int nchar, nword;
    } cases[] = {
        {results, 4, "RESU", 8, 3},
        {results, 12, "RESULTS     ", 8, 3},
        // An ordinary integer as the first word: no text, but the word count it names.
        {{5, 0, 0}, 6, "      ", 0, 5},
        // More characters than the words can hold.
        {{9 * 256 + 3, word_of("ABCD"), word_of("EFGH")}, 8, "        ", 0, 3},
        // A header announcing more words than a record may have (the array is never read past).
        {{80 * 256 + 30, word_of("ABCD"), word_of("EFGH")}, 8, "        ", 0, 30},
    };
    for (const Case& c : cases) {
        std::string text(c.field, '#');
        int nchar = -1, nword = -1;
        std::array<int, 3> rec = c.rec;
        PACK_TEXT_WORDS(text, nchar, rec, nword, 2);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(nchar, c.nchar);
        EXPECT_EQ(nword, c.nword);
    }
    // Any other option does nothing.
    std::string text = "KEEP";
    int nchar = 7, nword = 7;
    std::array<int, 3> rec = results;
    PACK_TEXT_WORDS(text, nchar, rec, nword, 3);
    EXPECT_EQ(text, "KEEP");
    EXPECT_EQ(nchar, 7);
}

class SwapTextWords : public vur_test::Library {};

TEST_F(SwapTextWords, RestoresTextWordsOfSwappedFilesOnly) {
    std::string text = "ABCDEFGHIJ";
    std::array<int, 21> rec{};
    int nchar = 0, nword = 0;
    PACK_TEXT_WORDS(text, nchar, rec, nword, 1);
    const std::array<int, 21> packed = rec;

    SWAP_TEXT_WORDS(3, rec);   // flag -2: a native file
    EXPECT_EQ(rec, packed);

    FILE_SWAP_FLAG(2, 3);
    SWAP_TEXT_WORDS(3, rec);
    EXPECT_EQ(rec[0], packed[0]) << "the header is never touched";
    EXPECT_EQ(bytes_of(rec[1]), "DCBA");
    EXPECT_EQ(bytes_of(rec[3]), "  JI");
    SWAP_TEXT_WORDS(3, rec);
    EXPECT_EQ(rec, packed);

    // A header announcing more words than a record may hold leaves the record alone.
    std::array<int, 40> big{};
    big[0] = 120 * 256 + 31;
    big[1] = word_of("ABCD");
    const std::array<int, 40> before = big;
    SWAP_TEXT_WORDS(3, big);
    EXPECT_EQ(big, before);
    EXPECT_NE(take_iw().find(" *** ERROR: PACKED_TEXT_RECORD exceeds its limit of 21 words"), std::string::npos);
}

}  // namespace
