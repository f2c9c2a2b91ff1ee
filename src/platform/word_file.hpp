#pragma once
// Word-addressed binary files: plain files of 4-byte words, read and written at word positions.
//
// The database library keeps its direct-access files this way. This layer only opens, sizes,
// moves whole words at 64-bit word offsets (pread/pwrite, so no shared file position), syncs,
// closes, tests, removes and renames; it knows nothing of the words' meaning or byte order
// (swap_word_bytes is a helper for callers that read files of the other byte order).
// Every routine returns 0 or the system's error number (errno) and never prints or throws.
#include <cstdint>
#include <string_view>

namespace wordfile {

inline constexpr std::int64_t WORD_BYTES = 4;

enum class Mode {
    New = 1,       // create; fails when the file exists
    Old = 2,       // existing file, read and write
    Unknown = 3,   // existing file, created when missing; read and write
    Scratch = 5,   // create, fails when the file exists; its name is removed at once, so the
                   // file is gone when it is closed and when the process ends in any way
    ReadOnly = 6,  // existing file, read only
};

// Opens name in mode: handle (a file descriptor, 0 or more) and the file size in whole words.
// On failure handle is -1 and words 0.
int open(std::string_view name, Mode mode, int& handle, std::int64_t& words);
// The file size in whole words (a partial last word is not counted).
int size_words(int handle, std::int64_t& words);

// Reads count words at word_offset into buffer. words_done: whole words read (fewer at the end
// of the file, 0 at or beyond it, which is no error); bytes_done, when given: bytes read,
// including a partial last word.
int read_words(int handle, std::int64_t word_offset, void* buffer, std::int64_t count,
               std::int64_t& words_done, std::int64_t* bytes_done = nullptr);
// Writes count words from buffer at word_offset (a write past the end leaves a hole of zeros).
int write_words(int handle, std::int64_t word_offset, const void* buffer, std::int64_t count,
                std::int64_t& words_done);

int sync(int handle);    // forces the file's data to disk
int close(int handle);

// exists: false for a missing file (status 0); another failure of the test returns its errno.
int exists(std::string_view name, bool& exists);
int writable(std::string_view name);  // 0 when the file exists and may be written
int remove(std::string_view name);
int rename(std::string_view old_name, std::string_view new_name);  // replaces new_name

// Reverses the four bytes of each word in the first nbytes of buffer (a partial last word
// counts as a word: its bytes present are reversed among themselves).
void swap_word_bytes(void* buffer, std::int64_t nbytes);

}  // namespace wordfile
