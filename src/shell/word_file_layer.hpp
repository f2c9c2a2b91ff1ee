#pragma once
// Word files of the database library: plain binary files of 4-byte words.
//
// The thin layer between the library's file catalogue and the operating system's binary file
// calls: open by mode, positioned read and write of whole words (64-bit positions, byte position
// = word offset x 4) with optional byte reversal on reading, flush to disk, close, rename, a
// byte-order flag per handle and the text of a system error number. Nothing here prints or stops
// the run: every routine reports through its error-number argument (errno, 0 for none) and its
// status or result argument.
#include <cstdint>
#include <span>
#include <string_view>

// Open modes.
enum : int {
    DA_MODE_NEW = 1,        // create, fail when the file exists; read and write
    DA_MODE_OLD = 2,        // existing file; read and write
    DA_MODE_UNKNOWN = 3,    // open, creating it when missing; read and write
    DA_MODE_SCRATCH = 5,    // as NEW; the file is gone when closed and when the process ends
    DA_MODE_READONLY = 6,   // existing file; read only
};

// Longest file name the layer accepts (after trailing blanks are removed).
inline constexpr std::size_t DA_MAX_NAME = 512;
// Most words moved by one DaFileReadWrite call (2^28 - 4096).
inline constexpr int DA_MAX_TRANSFER_WORDS = 268431360;

// Opens NAME (trailing blanks ignored) by MODE. Success: HANDLE >= 1, LENGTH = file size in
// bytes / 4, ERRNUM 0. Failure: HANDLE <= 0, ERRNUM set, LENGTH 0. A name over 512 characters:
// HANDLE -1, ERRNUM 0. A successful open clears the handle's byte-order flag.
void DaFileOpen(int MODE, int& ERRNUM, int& HANDLE, int64_t& LENGTH, std::string_view NAME);

// OPERATION 1 writes WORD_COUNT words of BUFFER at WORD_OFFSET, any other value reads them.
// WORDS_DONE = whole words moved (0 at end of file on a read) or -1 with ERRNUM on failure.
// A count beyond BUFFER fails with EINVAL; counts above DA_MAX_TRANSFER_WORDS are cut.
void DaFileReadWrite(int HANDLE, int OPERATION, int64_t WORD_OFFSET, int WORD_COUNT,
                     std::span<int32_t> BUFFER, int& ERRNUM, int& WORDS_DONE);

// Forces the file's data to disk: STATUS 0, or -1 with ERRNUM.
void DaFileCommit(int HANDLE, int& ERRNUM, int& STATUS);

// Closes the handle: STATUS 0, or -1 with ERRNUM.
void DaFileClose(int HANDLE, int& ERRNUM, int& STATUS);

// Renames OLD_NAME to NEW_NAME (trailing blanks ignored), replacing an existing file.
// STATUS: 0 done; 1 old file missing; -1 rename failed (also when the old file's existence
// cannot be tested); -16 existing new file not removable;
// -17 a name over 512 characters; -18 old file not writable (ERRNUM set where it applies).
void DaFileRename(std::string_view OLD_NAME, std::string_view NEW_NAME, int& ERRNUM, int& STATUS);

// Sets the byte-order flag of HANDLE: non-zero = every word read has its four bytes reversed.
void DaFileSetSwap(int HANDLE, int FLAG);

// The system's message for ERRNUM in TEXT, the rest of TEXT zero bytes (cut, without a zero
// byte, when longer than TEXT).
void ErrnoTextPadded(int ERRNUM, std::span<char> TEXT);
