/*
 * Reads and writes disk files in units of WORD_BYTES at explicit word offsets, straight through
 * POSIX calls without a stdio buffer. The handle that open gives out is the file descriptor
 * itself, and the caller keeps it until close; no table or other state is held here. Transfers use
 * pread and pwrite, so they neither use nor move the descriptor's file position, and calls may
 * come in any order. Failures come back as errno values, 0 meaning success.
 */
#include "platform/word_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>

namespace wordfile {

static_assert(sizeof(off_t) == 8, "word files need 64-bit file offsets");

namespace {

// Byte position of a word offset, refusing offsets whose byte position does not fit.
bool byte_position(std::int64_t word_offset, std::int64_t count, off_t& pos) {
    // Halving the limit keeps offset and count each within half of INT64_MAX once turned into
    // bytes, so their sum, reached as pos + done in the transfer loops, cannot overflow.
    constexpr std::int64_t max_words = INT64_MAX / WORD_BYTES / 2;
    if (word_offset < 0 || count < 0 || word_offset > max_words || count > max_words) return false;
    pos = static_cast<off_t>(word_offset * WORD_BYTES);
    return true;
}

}  // namespace

int open(std::string_view name, Mode mode, int& handle, std::int64_t& words) {
    handle = -1;
    words = 0;
    const std::string path(name);
    int flags = O_CLOEXEC;
    switch (mode) {
        case Mode::New:
        case Mode::Scratch: flags |= O_RDWR | O_CREAT | O_EXCL; break;
        case Mode::Old: flags |= O_RDWR; break;
        case Mode::Unknown: flags |= O_RDWR | O_CREAT; break;
        case Mode::ReadOnly: flags |= O_RDONLY; break;
        default: return EINVAL;
    }
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return errno;
    // Removing the name right after opening leaves the file reachable through the descriptor only;
    // its space is freed when that is closed.
    if (mode == Mode::Scratch && ::unlink(path.c_str()) != 0) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    const int err = size_words(fd, words);
    if (err != 0) {
        ::close(fd);
        words = 0;
        return err;
    }
    handle = fd;
    return 0;
}

int size_words(int handle, std::int64_t& words) {
    struct stat st {};
    if (::fstat(handle, &st) != 0) return errno;
    // The division rounds down: a partial word at the end of the file is not counted.
    words = static_cast<std::int64_t>(st.st_size) / WORD_BYTES;
    return 0;
}

int read_words(int handle, std::int64_t word_offset, void* buffer, std::int64_t count,
               std::int64_t& words_done, std::int64_t* bytes_done) {
    words_done = 0;
    if (bytes_done) *bytes_done = 0;
    off_t pos = 0;
    if (!byte_position(word_offset, count, pos)) return EINVAL;
    char* p = static_cast<char*>(buffer);
    std::int64_t left = count * WORD_BYTES, done = 0;
    int err = 0;
    while (left > 0) {
        // One call may move fewer bytes than asked, so the loop goes on from done. Requests are
        // capped at 1 GiB: 2.5 GiB takes at least three calls.
        const ssize_t n = ::pread(handle, p + done, static_cast<size_t>(std::min<std::int64_t>(left, 1 << 30)),
                                  pos + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        // Meeting the end is no error: the result is still 0, and the caller sees the shortfall in
        // words_done.
        if (n == 0) break;  // end of file
        done += n;
        left -= n;
    }
    // Bytes of an incomplete last word are already in the buffer, but only bytes_done counts them.
    words_done = done / WORD_BYTES;
    if (bytes_done) *bytes_done = done;
    return err;
}

int write_words(int handle, std::int64_t word_offset, const void* buffer, std::int64_t count,
                std::int64_t& words_done) {
    words_done = 0;
    off_t pos = 0;
    if (!byte_position(word_offset, count, pos)) return EINVAL;
    const char* p = static_cast<const char*>(buffer);
    std::int64_t left = count * WORD_BYTES, done = 0;
    int err = 0;
    while (left > 0) {
        const ssize_t n = ::pwrite(handle, p + done, static_cast<size_t>(std::min<std::int64_t>(left, 1 << 30)),
                                   pos + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        // Without this exit, a call that makes no progress would repeat forever.
        if (n == 0) {
            err = EIO;
            break;
        }
        done += n;
        left -= n;
    }
    words_done = done / WORD_BYTES;
    return err;
}

int sync(int handle) { return ::fsync(handle) == 0 ? 0 : errno; }

int close(int handle) { return ::close(handle) == 0 ? 0 : errno; }

int exists(std::string_view name, bool& exists) {
    exists = false;
    const std::string path(name);
    if (::access(path.c_str(), F_OK) == 0) {
        exists = true;
        return 0;
    }
    // A missing file or directory is an answer, not a failure.
    return (errno == ENOENT || errno == ENOTDIR) ? 0 : errno;
}

int writable(std::string_view name) {
    const std::string path(name);
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

int remove(std::string_view name) {
    const std::string path(name);
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int rename(std::string_view old_name, std::string_view new_name) {
    const std::string from(old_name), to(new_name);
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void swap_word_bytes(void* buffer, std::int64_t nbytes) {
    unsigned char* p = static_cast<unsigned char*>(buffer);
    for (std::int64_t i = 0; i < nbytes; i += WORD_BYTES) {
        // A shorter tail is reversed within itself: three leftover bytes a b c become c b a.
        const std::int64_t n = std::min<std::int64_t>(WORD_BYTES, nbytes - i);
        std::reverse(p + i, p + i + n);
    }
}

}  // namespace wordfile
