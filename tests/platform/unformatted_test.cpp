// Unformatted records on units, checked against files gfortran writes and reads.
#include "platform/fortran_io.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "platform/unformatted_fixed.hpp"
#include "temp_dir.hpp"

using namespace fio;
using fio_test::TempDir;

namespace {

const std::string DATA = std::string(TUVEL_TEST_DATA_DIR) + "/platform/data/";
// The one unit number these tests share, so a test closes it before connecting a different file.
constexpr int U = 31;

// Fields not set here keep the defaults of OpenOptions. Tests that need a record length, an action
// or a position set it on the returned copy.
OpenOptions unformatted(const std::string& file, const char* status = "UNKNOWN") {
    OpenOptions o;
    o.file = file;
    o.status = status;
    o.form = "UNFORMATTED";
    return o;
}

// Runs from 1 - 1000 = -999 through -996 up to 90000 - 1000 = 89000, so both signs occur. As one
// record it holds 1200 bytes of data.
std::vector<int> squares_less_1000() {
    std::vector<int> a(300);
    for (int i = 1; i <= 300; ++i) a[i - 1] = i * i - 1000;
    return a;
}

// The five records of data/unf_write.f90, through our layer.
void write_the_five_records(int unit) {
    // The records hold 24, 0, 1200, 24 and 4 bytes of data. An assertion that fails here returns
    // from this helper only, which is why it returns void.
    ASSERT_EQ(write_unf(unit, {42, 1.5f, -2.25, "ABCDEFGH"}), 0);
    ASSERT_EQ(write_unf(unit, {}), 0);
    const std::vector<int> a = squares_less_1000();
    ASSERT_EQ(write_unf(unit, {std::span<const int>(a)}), 0);
    // Needs more than 32 bits, so a transfer that narrowed it would not give the value back.
    const long long big = (1LL << 40) + 3;
    ASSERT_EQ(write_unf(unit, {big, -7, 0.1f, 0.1}), 0);
    ASSERT_EQ(write_unf(unit, {"tail"}), 0);
}

// Reads the committed file in order, then checks the unit's position at the end. The steps depend
// on each other, since every read starts where the one before left the unit.
TEST(Unformatted, ReadsWhatGfortranWrote) {
    ASSERT_EQ(open_unit(U, unformatted(DATA + "gfortran_records.unf", "OLD")), 0);
    int i = 0;
    float r = 0;
    double d = 0;
    std::string t8(8, ' ');
    ASSERT_EQ(read_unf(U, {i, r, d, Item::text(t8.data(), 8)}), 0);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(r, 1.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(t8, "ABCDEFGH");
    EXPECT_EQ(read_unf(U, {}), 0);  // the empty record
    int first2[2] = {0, 0};
    EXPECT_EQ(read_unf(U, {std::span<int>(first2)}), 0);  // the rest of the record is skipped
    // The first two squares less 1000: 1 - 1000 and 4 - 1000.
    EXPECT_EQ(first2[0], -999);
    EXPECT_EQ(first2[1], -996);
    long long big = 0;
    int j = 0;
    ASSERT_EQ(read_unf(U, {big, j, r, d}), 0);
    EXPECT_EQ(big, (1LL << 40) + 3);
    EXPECT_EQ(j, -7);
    EXPECT_EQ(r, 0.1f);
    EXPECT_EQ(d, 0.1);
    int two[2];
    EXPECT_EQ(read_unf(U, {std::span<int>(two)}), IOS_UNF_SHORT);  // 8 bytes from a 4-byte record
    // The short read above still used up its record, so this one meets the end of the file, and
    // asking again gives the same answer.
    EXPECT_EQ(read_unf(U, {i}), IOS_EOF);
    EXPECT_EQ(read_unf(U, {i}), IOS_EOF);
    // BACKSPACE after the end steps back over the end only; the next one over the last record.
    EXPECT_EQ(backspace_unit(U), 0);
    EXPECT_EQ(read_unf(U, {i}), IOS_EOF);
    EXPECT_EQ(backspace_unit(U), 0);
    EXPECT_EQ(backspace_unit(U), 0);
    std::string t4(4, ' ');
    EXPECT_EQ(read_unf(U, {Item::text(t4.data(), 4)}), 0);
    EXPECT_EQ(t4, "tail");
    // Rewinding makes the first record readable again, and reading one item of its four is
    // allowed.
    EXPECT_EQ(rewind_unit(U), 0);
    EXPECT_EQ(read_unf(U, {i}), 0);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(close_unit(U), 0);
}

TEST(Unformatted, WritesTheBytesGfortranWrites) {
    TempDir dir;
    const std::string ours = dir.file("ours.unf");
    ASSERT_EQ(open_unit(U, unformatted(ours, "NEW")), 0);
    write_the_five_records(U);
    ASSERT_EQ(close_unit(U), 0);
    // Compares whole files, so the length markers around each record must agree as well as the
    // data.
    EXPECT_EQ(fio_test::slurp(ours), fio_test::slurp(DATA + "gfortran_records.unf"));
}

// Prints the bits of a float in the form expected from the Fortran reader, so that no decimal
// rounding enters the comparison. The overload for double gives 16 digits.
std::string hex_bits(float x) {
    std::uint32_t b;
    std::memcpy(&b, &x, 4);
    char s[16];
    std::snprintf(s, sizeof s, "%08X", b);
    return s;
}

std::string hex_bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, 8);
    char s[24];
    std::snprintf(s, sizeof s, "%016llX", static_cast<unsigned long long>(b));
    return s;
}

// Runs command, returning its standard output; false when it cannot run or fails.
bool run(const std::string& command, std::string& out) {
    out.clear();
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return false;
    char buf[512];
    // Output is read until the pipe closes, so a command that prints much does not block on a full
    // pipe. A command the shell cannot find shows up in the exit status checked below, not as a
    // null stream.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    return ::pclose(p) == 0;
}

// Checks both directions with a real compiler: its writer must reproduce the committed file, and
// its reader must understand ours. Skipped where no gfortran is configured.
TEST(Unformatted, GfortranReadsAndWritesThroughTheLayer) {
    const std::string gfortran = TUVEL_GFORTRAN;
    if (gfortran.empty()) GTEST_SKIP() << "gfortran not found";
    TempDir dir;
    std::string out;
    // 2>&1 sends the compiler's messages into out, which is printed if the build fails.
    ASSERT_TRUE(run(gfortran + " -o " + dir.file("w") + " " + DATA + "unf_write.f90 2>&1", out)) << out;
    ASSERT_TRUE(run(gfortran + " -o " + dir.file("r") + " " + DATA + "unf_read.f90 2>&1", out)) << out;

    // gfortran writes today what the committed file holds.
    ASSERT_TRUE(run(dir.file("w") + " " + dir.file("theirs.unf"), out)) << out;
    EXPECT_EQ(fio_test::slurp(dir.file("theirs.unf")), fio_test::slurp(DATA + "gfortran_records.unf"));

    // gfortran reads back what our layer writes.
    ASSERT_EQ(open_unit(U, unformatted(dir.file("ours.unf"), "REPLACE")), 0);
    write_the_five_records(U);
    ASSERT_EQ(close_unit(U), 0);
    ASSERT_TRUE(run(dir.file("r") + " " + dir.file("ours.unf"), out)) << out;
    const std::vector<int> a = squares_less_1000();
    // The sum of squares n(n + 1)(2n + 1) / 6 for n = 300 is 9045050, and taking off 300 times
    // 1000 leaves 8745050.
    const long long sum = 300LL * 301 * 601 / 6 - 300 * 1000;
    ASSERT_EQ(std::accumulate(a.begin(), a.end(), 0LL), sum);
    // One line for each record and a final "end". The array record is summed up by its first
    // value, its last value and its sum, the real numbers by their bits.
    const std::string expected = "42 " + hex_bits(1.5f) + " " + hex_bits(-2.25) + " ABCDEFGH\n" + "empty\n" +
                                 "-999 89000 " + std::to_string(sum) + "\n" + std::to_string((1LL << 40) + 3) +
                                 " -7 " + hex_bits(0.1f) + " " + hex_bits(0.1) + "\n" + "tail\nend\n";
    EXPECT_EQ(out, expected);
}

// A record is a 4-byte length, the data and the same length again. Each case breaks one part of
// that, and the read must report it even where the four data bytes alone would fill the integer.
TEST(Unformatted, BrokenMarkers) {
    // Copies the integer's bytes as they lie in memory, which is little-endian order on a
    // little-endian machine.
    auto le = [](std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The first case gives its length explicitly, because a string built from the literal alone
    // would stop at the zero byte.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"lead marker cut", std::string("\x08\x00", 2)},
        {"data cut", le(8) + "abcd"},
        {"trailing marker differs", le(4) + "abcd" + le(5)},
        {"trailing marker missing", le(4) + "abcd"},
        {"negative lead marker", le(-4) + "abcd" + le(-4)},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = dir.file("broken.unf");
        fio_test::spit(name, c.bytes);
        ASSERT_EQ(open_unit(U, unformatted(name, "OLD")), 0);
        int i = 0;
        EXPECT_EQ(read_unf(U, {i}), IOS_UNF_MARKERS);
        EXPECT_EQ(close_unit(U), 0);
    }
    // BACKSPACE over a trailing marker that does not match its record.
    const std::string name = dir.file("back.unf");
    // The lead marker says 4 and the trailing one 3. Going back 3 bytes from the trailing marker
    // at offset 8 puts the lead marker at offset 1 instead of 0, so the two cannot agree.
    fio_test::spit(name, le(4) + "abcd" + le(3));
    ASSERT_EQ(open_unit(U, unformatted(name, "OLD")), 0);
    ASSERT_EQ(open_unit(U, unformatted(name, "OLD")), 0);  // the same file again: no change
    OpenOptions append = unformatted(name, "OLD");
    // Opening at the end lets BACKSPACE meet the trailing marker first, with no read before it.
    append.position = "APPEND";
    ASSERT_EQ(close_unit(U), 0);
    ASSERT_EQ(open_unit(U, append), 0);
    EXPECT_EQ(backspace_unit(U), IOS_UNF_MARKERS);
    EXPECT_EQ(close_unit(U), 0);
}

// Several records in one transfer: the bytes of as many write_unf calls, with short records
// gathered over more than one buffer, a record longer than the buffer between them and a last
// group of fewer items.
TEST(Unformatted, SeveralRecordsInOneTransferAreThoseOfSingleWrites) {
    constexpr int RECORDS = 300;
    std::vector<int> number(RECORDS);
    std::vector<float> values(4 * RECORDS);
    std::iota(number.begin(), number.end(), 1);
    std::iota(values.begin(), values.end(), -0.5f);
    const std::vector<int> a = squares_less_1000();
    std::vector<double> big(700);
    std::iota(big.begin(), big.end(), 0.25);
    const int last = 99;
    std::vector<Item> items;
    for (int k = 0; k < RECORDS; ++k) {
        // The long record of 1200 + 5600 bytes goes in as two items, so the grouping in pairs
        // stays in step for the records after it.
        if (k == 150) {
            items.push_back(std::span<const int>(a));
            items.push_back(std::span<const double>(big));
        }
        items.push_back(number[k]);
        items.push_back(std::span<const float>(values).subspan(4 * static_cast<std::size_t>(k), 4));
    }
    // A single item left over, making 603 items in all and a last record of one item.
    items.push_back(last);

    TempDir dir;
    ASSERT_EQ(open_unit(U, unformatted(dir.file("single.unf"), "NEW")), 0);
    // Writes the reference file: one call for each pair, and one for the item left over.
    for (std::size_t i = 0; i < items.size(); i += 2) {
        if (i + 1 < items.size()) ASSERT_EQ(write_unf(U, {items[i], items[i + 1]}), 0);
        else ASSERT_EQ(write_unf(U, {items[i]}), 0);
    }
    ASSERT_EQ(close_unit(U), 0);
    ASSERT_EQ(open_unit(U, unformatted(dir.file("together.unf"), "NEW")), 0);
    int written = 0;
    EXPECT_EQ(write_unf_records(U, items, 2, written), 0);
    // 300 short records, the long one and the one-item record.
    EXPECT_EQ(written, RECORDS + 2);
    ASSERT_EQ(close_unit(U), 0);
    const std::string together = fio_test::slurp(dir.file("together.unf"));
    // A short record takes 4 + 16 bytes of data and 8 of markers, 28 in all. With the long
    // record's 6808 bytes and the last one's 12 the file has 15220.
    EXPECT_EQ(together.size(), RECORDS * 28u + (1200u + 5600u + 8u) + 12u);
    EXPECT_EQ(together, fio_test::slurp(dir.file("single.unf")));

    // No items per record given: all of them one record, as write_unf makes it.
    ASSERT_EQ(open_unit(U, unformatted(dir.file("one.unf"), "NEW")), 0);
    EXPECT_EQ(write_unf_records(U, std::span<const Item>(items).first(3), 0, written), 0);
    EXPECT_EQ(written, 1);
    ASSERT_EQ(close_unit(U), 0);
    // The three items, 4 + 16 + 4 bytes, share a single pair of markers, giving 32 bytes.
    EXPECT_EQ(fio_test::slurp(dir.file("one.unf")).size(), 4u + 4u + 16u + 4u + 4u);
}

// A record that fails stops the transfer: the records before it are in the file and counted.
TEST(Unformatted, SeveralRecordsStopAtTheFirstFailure) {
    TempDir dir;
    const float four[4] = {1, 2, 3, 4};
    const double wide[4] = {1, 2, 3, 4};
    const int k = 7;
    // Five records of two items. Four hold 4 + 16 = 20 bytes, exactly the record length set below,
    // while the fourth holds 4 + 32 = 36 and must fail.
    const std::vector<Item> items = {k, std::span<const float>(four), k, std::span<const float>(four),
                                     k, std::span<const float>(four), k, std::span<const double>(wide),
                                     k, std::span<const float>(four)};
    OpenOptions o = unformatted(dir.file("recl.unf"), "NEW");
    o.recl = 20;
    ASSERT_EQ(open_unit(U, o), 0);
    // Starts at a value no transfer would report, so a count that was never set would show.
    int written = -1;
    EXPECT_EQ(write_unf_records(U, items, 2, written), IOS_RECORD_OVERFLOW);
    EXPECT_EQ(written, 3);
    ASSERT_EQ(close_unit(U), 0);
    // Three records of 28 bytes: nothing of the failed fourth is left in the file, and the fifth
    // is not tried.
    EXPECT_EQ(fio_test::slurp(dir.file("recl.unf")).size(), 3u * 28u);

    // Status OLD needs an existing file, so an empty one is made first.
    fio_test::spit(dir.file("ro.unf"), "");
    o = unformatted(dir.file("ro.unf"), "OLD");
    o.action = "READ";
    ASSERT_EQ(open_unit(U, o), 0);
    EXPECT_EQ(write_unf_records(U, items, 2, written), IOS_WRITE_READONLY);
    EXPECT_EQ(written, 0);
    ASSERT_EQ(close_unit(U), 0);
    EXPECT_EQ(write_unf_records(U, items, 2, written), IOS_NOT_CONNECTED);
    // The count is reset to 0 even when the unit is not connected, so a caller never sees the
    // count of an earlier transfer.
    EXPECT_EQ(written, 0);

    // A full disc: the transfer fails before all its records are counted.
    o = unformatted("/dev/full", "OLD");
    o.action = "WRITE";
    // /dev/full is a Linux device that refuses every write for lack of space. Where it cannot be
    // opened the test is marked skipped, after the checks above have run.
    if (open_unit(U, o) != 0) GTEST_SKIP() << "/dev/full cannot be opened";
    std::vector<Item> many;
    // 2000 records of 28 bytes make 56000 bytes.
    for (int r = 0; r < 2000; ++r) {
        many.push_back(k);
        many.push_back(std::span<const float>(four));
    }
    const int status = write_unf_records(U, many, 2, written);
    EXPECT_EQ(status, IOS_NO_SPACE);
    EXPECT_LT(written, 2000);
    close_unit(U);
}

// Records of one length from one byte image: the bytes of one write_unf per record, over more
// than one gathering buffer, with a last shorter piece; records past RECL are not written.
TEST(Unformatted, FixedLengthRecordsFromOneImage) {
    std::string image;
    // Each piece is 3 + 4 + 1 + 16 = 24 characters. Counting from 1000 keeps the number at four
    // digits for all 400 pieces.
    for (int r = 0; r < 400; ++r) image += "REC" + std::to_string(1000 + r) + "|abcdefghijklmnop";
    image += "tail";
    constexpr std::size_t SIZE = 24;
    ASSERT_EQ(image.size(), 400 * SIZE + 4);
    TempDir dir;
    ASSERT_EQ(open_unit(U, unformatted(dir.file("single.unf"), "NEW")), 0);
    // substr stops at the end of the image, so the last call writes the 4 remaining bytes as a
    // shorter record.
    for (std::size_t at = 0; at < image.size(); at += SIZE)
        ASSERT_EQ(write_unf(U, {std::string_view(image).substr(at, SIZE)}), 0);
    ASSERT_EQ(close_unit(U), 0);
    ASSERT_EQ(open_unit(U, unformatted(dir.file("image.unf"), "NEW")), 0);
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(image.data()), image.size());
    int written = 0;
    EXPECT_EQ(write_unf_fixed_records(U, bytes, SIZE, written), 0);
    EXPECT_EQ(written, 401);
    // An empty image writes no record at all, not an empty one, and sets the count to 0. The file
    // comparison below would show any stray markers.
    EXPECT_EQ(write_unf_fixed_records(U, bytes.first(0), SIZE, written), 0);  // nothing
    EXPECT_EQ(written, 0);
    ASSERT_EQ(close_unit(U), 0);
    EXPECT_EQ(fio_test::slurp(dir.file("image.unf")), fio_test::slurp(dir.file("single.unf")));

    // One record longer than the gathering buffer, between short ones.
    const std::string big(5000, 'x');
    ASSERT_EQ(open_unit(U, unformatted(dir.file("big.unf"), "NEW")), 0);
    EXPECT_EQ(write_unf_fixed_records(U, bytes.first(SIZE), SIZE, written), 0);
    // A record size of 0 makes the whole image one record, just as 0 items per record does for
    // write_unf_records.
    EXPECT_EQ(write_unf_fixed_records(U, std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(big.data()), big.size()), 0, written), 0);
    EXPECT_EQ(written, 1);
    ASSERT_EQ(close_unit(U), 0);
    EXPECT_EQ(fio_test::slurp(dir.file("big.unf")).size(), SIZE + 8 + big.size() + 8);

    OpenOptions o = unformatted(dir.file("recl.unf"), "NEW");
    o.recl = 20;
    ASSERT_EQ(open_unit(U, o), 0);
    // 48 bytes cut into 16-byte records, each within the record length of 20.
    EXPECT_EQ(write_unf_fixed_records(U, bytes.first(3 * 16), 16, written), 0);
    EXPECT_EQ(written, 3);
    // Records of 24 bytes exceed the limit of 20, so the first one already fails and the file
    // keeps its three records of 16 + 8 bytes.
    EXPECT_EQ(write_unf_fixed_records(U, bytes, SIZE, written), IOS_RECORD_OVERFLOW);
    EXPECT_EQ(written, 0);
    ASSERT_EQ(close_unit(U), 0);
    EXPECT_EQ(fio_test::slurp(dir.file("recl.unf")).size(), 3u * 24u);
    EXPECT_EQ(write_unf_fixed_records(U, bytes, SIZE, written), IOS_NOT_CONNECTED);
    EXPECT_EQ(written, 0);
}

TEST(Unformatted, WriteAfterBackspaceReplacesTheRest) {
    TempDir dir;
    ASSERT_EQ(open_unit(U, unformatted(dir.file("seq.unf"))), 0);
    for (int k = 1; k <= 3; ++k) ASSERT_EQ(write_unf(U, {k, k * 1.5}), 0);
    // Two steps back from the end leave the unit before record 2.
    EXPECT_EQ(backspace_unit(U), 0);
    EXPECT_EQ(backspace_unit(U), 0);
    ASSERT_EQ(write_unf(U, {20, 30, 40}), 0);  // replaces records 2 and 3
    EXPECT_EQ(rewind_unit(U), 0);
    int k = 0, x = 0, y = 0, z = 0;
    double v = 0;
    EXPECT_EQ(read_unf(U, {k, v}), 0);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(read_unf(U, {x, y, z}), 0);
    EXPECT_EQ(z, 40);
    // The end comes right after the new record, which shows that the old record 3 is gone.
    EXPECT_EQ(read_unf(U, {k}), IOS_EOF);
    // A read in the middle, then a write: the written record becomes the last one.
    EXPECT_EQ(rewind_unit(U), 0);
    EXPECT_EQ(write_unf(U, {7}), 0);
    EXPECT_EQ(endfile_unit(U), 0);
    EXPECT_EQ(rewind_unit(U), 0);
    EXPECT_EQ(read_unf(U, {k}), 0);
    EXPECT_EQ(k, 7);
    EXPECT_EQ(read_unf(U, {k}), IOS_EOF);
    EXPECT_EQ(close_unit(U), 0);
    // Only the last record written remains: 4 bytes of data between two 4-byte markers.
    EXPECT_EQ(fio_test::slurp(dir.file("seq.unf")).size(), 12u);
}

TEST(Unformatted, DirectAccessRecords) {
    TempDir dir;
    const std::string name = dir.file("direct.dat");
    OpenOptions o = unformatted(name, "NEW");
    o.access = "DIRECT";
    o.form = "";  // unformatted by default for direct access
    o.recl = 16;
    ASSERT_EQ(open_unit(U, o), 0);
    // Writing record 3 first leaves records 1 and 2 as a gap before it, which the read of record 2
    // below relies on.
    EXPECT_EQ(write_unf_rec(U, 3, {7, 8}), 0);
    EXPECT_EQ(write_unf_rec(U, 1, {1}), 0);
    // Both start at -1, so the zero expected from record 2 must come from the read.
    int i = -1, j = -1;
    EXPECT_EQ(read_unf_rec(U, 2, {i}), 0);  // never written: zeros
    EXPECT_EQ(i, 0);
    EXPECT_EQ(read_unf_rec(U, 3, {i, j}), 0);
    EXPECT_EQ(j, 8);
    const int five[5] = {1, 2, 3, 4, 5};
    int back[5];
    // The calls run in the order listed while the table is being built, and the loop afterwards
    // only compares their statuses. The write of 20 bytes into a 16-byte record must fail and
    // leave record 1 as it was, because the file is compared below.
    struct Case {
        const char* what;
        int status;
        int expected;
    } cases[] = {
        {"record beyond the end", read_unf_rec(U, 4, {i}), IOS_NO_RECORD},
        {"record 0", read_unf_rec(U, 0, {i}), IOS_RECORD_RANGE},
        {"write past RECL", write_unf_rec(U, 1, {std::span<const int>(five)}), IOS_RECORD_OVERFLOW},
        {"read past RECL", read_unf_rec(U, 1, {std::span<int>(back)}), IOS_UNF_SHORT},
        {"sequential read on a direct unit", read_unf(U, {i}), IOS_MIXED_ACCESS},
        {"formatted write on an unformatted unit", write_fmt_rec(U, 1, "(I5)", {i}), IOS_MIXED_ACCESS},
        {"BACKSPACE on a direct unit", backspace_unit(U), IOS_BACKSPACE},
        {"ENDFILE on a direct unit", endfile_unit(U), IOS_ENDFILE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
    EXPECT_EQ(close_unit(U), 0);
    // gfortran's layout: every record fills its RECL bytes, zeros after the items.
    auto word = [](int v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const std::string zeros(16, '\0');
    // Three records of 16 bytes without length markers: the value 1 and 12 zero bytes, 16 zero
    // bytes, then 7, 8 and 8 zero bytes.
    EXPECT_EQ(fio_test::slurp(name), word(1) + zeros.substr(4) + zeros + word(7) + word(8) + zeros.substr(8));
}

}  // namespace
