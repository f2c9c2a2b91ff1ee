#include "shell/word_file_layer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"

using fio_test::TempDir;

namespace {

struct Opened {
    int errnum = -7, handle = -7;
    int64_t length = -7;
};

Opened open_file(int mode, const std::string& name) {
    Opened o;
    DaFileOpen(mode, o.errnum, o.handle, o.length, name);
    return o;
}

void close_file(int handle) {
    int errnum = -1, status = -1;
    DaFileClose(handle, errnum, status);
    EXPECT_EQ(status, 0);
}

int transfer(int handle, int operation, int64_t offset, int count, std::span<int32_t> buffer, int* errnum_out = nullptr) {
    int errnum = -1, done = -2;
    DaFileReadWrite(handle, operation, offset, count, buffer, errnum, done);
    if (errnum_out) *errnum_out = errnum;
    return done;
}

TEST(WordFileLayer, OpenModesNamesAndLengths) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string ten = dir.file("ten.dat");
    fio_test::spit(ten, "0123456789");
    const std::string missing = dir.file("missing.dat");
    struct Case {
        int mode;
        std::string name;
        int errnum;       // expected error number (0: success)
        int64_t length;   // words on success
    } cases[] = {
        {DA_MODE_NEW, ten, EEXIST, 0},
        {DA_MODE_SCRATCH, ten, EEXIST, 0},
        {DA_MODE_OLD, missing, ENOENT, 0},
        {DA_MODE_READONLY, missing, ENOENT, 0},
        {DA_MODE_OLD, ten + "     ", 0, 2},    // trailing blanks do not belong to the name
        {DA_MODE_READONLY, ten, 0, 2},         // 10 bytes: two whole words
        {DA_MODE_UNKNOWN, ten, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const Opened o = open_file(c.mode, c.name);
        EXPECT_EQ(o.errnum, c.errnum);
        EXPECT_EQ(o.length, c.length);
        if (c.errnum == 0) {
            EXPECT_GE(o.handle, 1);
            close_file(o.handle);
        } else {
            EXPECT_LE(o.handle, 0);
        }
    }
    // A name over 512 characters is refused before the system sees it.
    const Opened o = open_file(DA_MODE_UNKNOWN, std::string(513, 'n'));
    EXPECT_EQ(o.handle, -1);
    EXPECT_EQ(o.errnum, 0);
    EXPECT_EQ(o.length, 0);
    // 512 characters of name with blanks after it reach the system (which refuses the length).
    const Opened p = open_file(DA_MODE_OLD, std::string(512, 'n') + "   ");
    EXPECT_EQ(p.handle, -1);
    EXPECT_EQ(p.errnum, ENAMETOOLONG);
}

TEST(WordFileLayer, ReadsStopAtTheEndOfTheFile) {
    TempDir dir;
    const std::string ten = dir.file("ten.dat");
    fio_test::spit(ten, "0123456789");
    const Opened o = open_file(DA_MODE_READONLY, ten);
    ASSERT_GE(o.handle, 1);
    std::array<int32_t, 3> buf{};
    int errnum = -1;
    EXPECT_EQ(transfer(o.handle, 0, 0, 3, buf, &errnum), 2);
    EXPECT_EQ(errnum, 0);
    EXPECT_EQ(std::memcmp(buf.data(), "0123456789", 10), 0);
    EXPECT_EQ(transfer(o.handle, 0, 2, 1, buf, &errnum), 0);  // only the partial word is left
    EXPECT_EQ(errnum, 0);
    EXPECT_EQ(transfer(o.handle, 0, 7, 2, buf, &errnum), 0);  // past the end
    EXPECT_EQ(errnum, 0);
    // A count beyond the buffer is refused instead of overrunning it.
    EXPECT_EQ(transfer(o.handle, 0, 0, 4, buf, &errnum), -1);
    EXPECT_EQ(errnum, EINVAL);
    // A write on a read-only handle fails with the system's error.
    EXPECT_EQ(transfer(o.handle, 1, 0, 1, buf, &errnum), -1);
    EXPECT_EQ(errnum, EBADF);
    close_file(o.handle);
}

TEST(WordFileLayer, WordOffsetsBeyondFourGibibytes) {
    TempDir dir;
    const std::string name = dir.file("sparse.dat");
    const Opened o = open_file(DA_MODE_NEW, name);
    ASSERT_GE(o.handle, 1);
    const int64_t offset = (int64_t{1} << 30) + 5;  // byte position 4 GiB + 20
    std::array<int32_t, 2> out{123456789, -42}, in{};
    EXPECT_EQ(transfer(o.handle, 1, offset, 2, out), 2);
    EXPECT_EQ(transfer(o.handle, 0, offset, 2, in), 2);
    EXPECT_EQ(in, out);
    int errnum = -1, status = -1;
    DaFileCommit(o.handle, errnum, status);
    EXPECT_EQ(status, 0);
    close_file(o.handle);
    const Opened again = open_file(DA_MODE_OLD, name);
    EXPECT_EQ(again.length, offset + 2);
    close_file(again.handle);
}

TEST(WordFileLayer, ByteOrderFlagReversesReadsOnly) {
    TempDir dir;
    const std::string name = dir.file("order.dat");
    fio_test::spit(name, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    Opened o = open_file(DA_MODE_OLD, name);
    ASSERT_GE(o.handle, 1);
    std::array<int32_t, 2> buf{};
    auto bytes = [&] { return std::string(reinterpret_cast<const char*>(buf.data()), 8); };

    DaFileSetSwap(o.handle, 1);
    EXPECT_EQ(transfer(o.handle, 0, 0, 2, buf), 2);
    EXPECT_EQ(bytes(), std::string("\x04\x03\x02\x01\x08\x07\x06\x05", 8));
    // Writes go out as they stand in memory.
    EXPECT_EQ(transfer(o.handle, 1, 0, 2, buf), 2);
    EXPECT_EQ(fio_test::slurp(name), std::string("\x04\x03\x02\x01\x08\x07\x06\x05", 8));
    DaFileSetSwap(o.handle, 0);
    EXPECT_EQ(transfer(o.handle, 0, 0, 2, buf), 2);
    EXPECT_EQ(bytes(), std::string("\x04\x03\x02\x01\x08\x07\x06\x05", 8));

    // A new open clears the flag of its handle, whatever the handle was used for before.
    DaFileSetSwap(o.handle, 1);
    close_file(o.handle);
    o = open_file(DA_MODE_OLD, name);
    EXPECT_EQ(transfer(o.handle, 0, 0, 2, buf), 2);
    EXPECT_EQ(bytes(), std::string("\x04\x03\x02\x01\x08\x07\x06\x05", 8));
    close_file(o.handle);
}

TEST(WordFileLayer, ByteOrderFlagForHandlesAboveOneHundred) {
    TempDir dir;
    const std::string name = dir.file("order.dat");
    fio_test::spit(name, std::string("\x01\x02\x03\x04", 4));
    // Push the next handle past 100 by holding other descriptors open.
    std::vector<int> held;
    while (held.empty() || held.back() < 120) {
        const int fd = ::open("/dev/null", O_RDONLY);
        ASSERT_GE(fd, 0);
        held.push_back(fd);
    }
    const Opened o = open_file(DA_MODE_READONLY, name);
    ASSERT_GT(o.handle, 120);
    DaFileSetSwap(o.handle, 1);
    std::array<int32_t, 1> buf{};
    EXPECT_EQ(transfer(o.handle, 0, 0, 1, buf), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf.data()), 4), std::string("\x04\x03\x02\x01", 4));
    close_file(o.handle);
    for (int fd : held) ::close(fd);
}

TEST(WordFileLayer, ScratchFileLeavesNothingBehind) {
    TempDir dir;
    const std::string name = dir.file("scratch.dat");
    const Opened o = open_file(DA_MODE_SCRATCH, name);
    ASSERT_GE(o.handle, 1);
    std::array<int32_t, 1> out{77}, in{};
    EXPECT_EQ(transfer(o.handle, 1, 3, 1, out), 1);
    EXPECT_EQ(transfer(o.handle, 0, 3, 1, in), 1);
    EXPECT_EQ(in[0], 77);
    close_file(o.handle);
    EXPECT_FALSE(std::filesystem::exists(name));
    // A process that ends with its scratch file open leaves nothing either.
    EXPECT_EXIT(
        {
            const Opened s = open_file(DA_MODE_SCRATCH, name);
            std::exit(s.handle >= 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(WordFileLayer, RenameStatuses) {
    TempDir dir;
    const std::string a = dir.file("a.dat"), b = dir.file("b.dat");
    int errnum = -1, status = -99;

    fio_test::spit(a, "new!");
    fio_test::spit(b, "old content");
    DaFileRename(a + "  ", b + "   ", errnum, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fio_test::slurp(b), "new!");
    EXPECT_FALSE(std::filesystem::exists(a));

    DaFileRename(a, b, errnum, status);  // a is gone now
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fio_test::slurp(b), "new!");

    DaFileRename(std::string(513, 'x'), b, errnum, status);
    EXPECT_EQ(status, -17);
    DaFileRename(b, std::string(513, 'x'), errnum, status);
    EXPECT_EQ(status, -17);

    // The new name is a directory with something in it: it cannot be removed.
    const std::string d = dir.file("d");
    std::filesystem::create_directory(d);
    fio_test::spit(d + "/inside", "x");
    DaFileRename(b, d, errnum, status);
    EXPECT_EQ(status, -16);
    EXPECT_NE(errnum, 0);
    EXPECT_TRUE(std::filesystem::exists(b));

    // The old file's existence cannot be tested (a link that points to itself): a failed
    // rename with the system's error, not a success.
    const std::string loop = dir.file("loop");
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    errnum = 0;
    DaFileRename(loop, a, errnum, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(errnum, ELOOP);
    EXPECT_FALSE(std::filesystem::exists(a));

    if (::geteuid() != 0) {  // root may write any file
        ::chmod(b.c_str(), 0444);
        DaFileRename(b, a, errnum, status);
        EXPECT_EQ(status, -18);
        EXPECT_EQ(errnum, EACCES);
    }
}

TEST(WordFileLayer, ErrnoTextPaddedWithZeroBytes) {
    std::array<char, 64> text;
    text.fill('x');
    ErrnoTextPadded(ENOENT, text);
    const std::string message = std::strerror(ENOENT);
    EXPECT_EQ(std::string(text.data(), message.size()), message);
    for (std::size_t i = message.size(); i < text.size(); ++i) EXPECT_EQ(text[i], '\0') << i;
    // Longer than the field: cut, without a zero byte.
    std::array<char, 4> small;
    ErrnoTextPadded(ENOENT, small);
    EXPECT_EQ(std::string(small.data(), 4), message.substr(0, 4));
}

}  // namespace
