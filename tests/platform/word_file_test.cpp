/*
 * Exercises random access to files in units of four-byte words, through handles that open gives
 * out and close ends. Calls answer with an errno number, 0 for success, and put counts, sizes and
 * handles into reference arguments. Offsets count words from 0, so word 5 starts at byte 20. The
 * tests that touch files work in a temporary directory of their own and prepare or inspect
 * contents without going through the handles.
 */
#include "platform/word_file.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "temp_dir.hpp"

using fio_test::TempDir;
using wordfile::Mode;

namespace {

TEST(WordFile, OpenModesOnExistingAndMissingFiles) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string there = dir.file("there.dat"), missing = dir.file("missing.dat");
    fio_test::spit(there, std::string(12, 'x'));
    struct Case {
        Mode mode;
        bool existing;
        int err;               // expected errno
        std::int64_t words;    // size reported on success
    } cases[] = {
        {Mode::New, true, EEXIST, 0},     {Mode::Scratch, true, EEXIST, 0},
        {Mode::Old, false, ENOENT, 0},    {Mode::ReadOnly, false, ENOENT, 0},
        {Mode::Old, true, 0, 3},          {Mode::ReadOnly, true, 0, 3},
        {Mode::Unknown, true, 0, 3},      {Mode::Unknown, false, 0, 0},
        {Mode::New, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The Unknown and New rows that succeed on the missing name create the file; left there,
        // it would turn the last row into EEXIST.
        std::filesystem::remove(missing);
        // Starting at 99 shows that open sets both outputs even when it fails: the handle to -1
        // and the size to 0.
        int handle = 99;
        std::int64_t words = 99;
        const int err = wordfile::open(c.existing ? there : missing, c.mode, handle, words);
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.existing);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(words, c.words);
        if (err == 0) {
            EXPECT_GE(handle, 0);
            EXPECT_EQ(wordfile::close(handle), 0);
        } else {
            EXPECT_EQ(handle, -1);
        }
    }
}

TEST(WordFile, PartialWordsAndEndOfFile) {
    TempDir dir;
    const std::string name = dir.file("ten.dat");
    fio_test::spit(name, "0123456789");
    int h = -1;
    std::int64_t words = 0;
    ASSERT_EQ(wordfile::open(name, Mode::ReadOnly, h, words), 0);
    EXPECT_EQ(words, 2);
    char buf[12] = {};
    std::int64_t done = -5, bytes = -5;
    // Ten bytes are two whole words and two bytes more. All ten land in buf and are counted in
    // bytes, while done counts the two complete words.
    EXPECT_EQ(wordfile::read_words(h, 0, buf, 3, done, &bytes), 0);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(bytes, 10);
    EXPECT_EQ(std::string(buf, 10), "0123456789");
    for (std::int64_t at : {3, 100}) {  // at and beyond the end: nothing, and no error
        EXPECT_EQ(wordfile::read_words(h, at, buf, 1, done, &bytes), 0);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(bytes, 0);
    }
    // A read-only handle refuses writes; bad offsets are refused before any transfer.
    EXPECT_EQ(wordfile::write_words(h, 0, buf, 1, done), EBADF);
    EXPECT_EQ(wordfile::read_words(h, -1, buf, 1, done), EINVAL);
    EXPECT_EQ(wordfile::close(h), 0);
}

TEST(WordFile, SparseWordBeyondFourGigabytes) {
    TempDir dir;
    const std::string name = dir.file("sparse.dat");
    int h = -1;
    std::int64_t words = -1;
    ASSERT_EQ(wordfile::open(name, Mode::New, h, words), 0);
    EXPECT_EQ(words, 0);
    // Word 2^30 starts at byte 2^32, a position that wraps to 0 in 32 bits, so the byte offset has
    // to be worked out in 64 bits.
    const std::int64_t at = std::int64_t{1} << 30;
    const std::int32_t word = 0x5A17C0DE;
    std::int64_t done = 0;
    ASSERT_EQ(wordfile::write_words(h, at, &word, 1, done), 0);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(wordfile::sync(h), 0);
    ASSERT_EQ(wordfile::close(h), 0);

    ASSERT_EQ(wordfile::open(name, Mode::Old, h, words), 0);
    EXPECT_EQ(words, at + 1);
    std::int32_t back[2] = {0, 0};
    ASSERT_EQ(wordfile::read_words(h, at - 1, back, 2, done), 0);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(back[0], 0);  // the hole reads as zeros
    EXPECT_EQ(back[1], word);
    EXPECT_EQ(wordfile::close(h), 0);
}

TEST(WordFile, ScratchFileIsGoneYetUsable) {
    TempDir dir;
    const std::string name = dir.file("scratch.dat");
    int h = -1;
    std::int64_t words = 0;
    ASSERT_EQ(wordfile::open(name, Mode::Scratch, h, words), 0);
    bool there = true;
    EXPECT_EQ(wordfile::exists(name, there), 0);
    EXPECT_FALSE(there);  // removed at once: nothing is left even if the process dies
    const std::vector<std::int32_t> out = {1, -2, 3, 1 << 30};
    std::int64_t done = 0;
    // Starting at word 5 of an empty file leaves words 0 to 4 as a gap, and the size becomes 5 + 4
    // = 9 words.
    ASSERT_EQ(wordfile::write_words(h, 5, out.data(), 4, done), 0);
    EXPECT_EQ(wordfile::size_words(h, words), 0);
    EXPECT_EQ(words, 9);
    std::vector<std::int32_t> in(4);
    ASSERT_EQ(wordfile::read_words(h, 5, in.data(), 4, done), 0);
    EXPECT_EQ(in, out);
    EXPECT_EQ(wordfile::close(h), 0);
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(name).parent_path()));
}

TEST(WordFile, ExistsWritableRemoveRename) {
    TempDir dir;
    const std::string a = dir.file("a.dat"), b = dir.file("b.dat"), c = dir.file("c.dat");
    fio_test::spit(a, "AAAA");
    fio_test::spit(b, "BBBBBBBB");
    bool there = false;
    EXPECT_EQ(wordfile::exists(a, there), 0);
    EXPECT_TRUE(there);
    // A missing directory on the way counts as plain absence, with status 0, not as a failure of
    // the question.
    EXPECT_EQ(wordfile::exists(dir.file("no/such"), there), 0);
    EXPECT_FALSE(there);
    EXPECT_EQ(wordfile::writable(a), 0);
    EXPECT_EQ(wordfile::writable(c), ENOENT);

    // The old b was longer than a, so finding AAAA alone shows a real replacement, not an
    // overwriting of its first bytes.
    EXPECT_EQ(wordfile::rename(a, b), 0);  // replaces b
    EXPECT_EQ(fio_test::slurp(b), "AAAA");
    EXPECT_EQ(wordfile::exists(a, there), 0);
    EXPECT_FALSE(there);
    EXPECT_EQ(wordfile::rename(a, c), ENOENT);  // missing: nothing changes
    EXPECT_EQ(fio_test::slurp(b), "AAAA");
    EXPECT_EQ(wordfile::remove(b), 0);
    EXPECT_EQ(wordfile::remove(b), ENOENT);
}

TEST(WordFile, SwapWordBytes) {
    unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The length is in bytes and need not be a multiple of four: 1 2 3 4 turns into 4 3 2 1, and
    // the leftover 9 10 is reversed by itself into 10 9.
    wordfile::swap_word_bytes(bytes, 10);
    const unsigned char expected[] = {4, 3, 2, 1, 8, 7, 6, 5, 10, 9};
    EXPECT_EQ(std::memcmp(bytes, expected, 10), 0);
}

}  // namespace
