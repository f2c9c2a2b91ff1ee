#pragma once
// Helpers shared by the routines of the results layer: the library's error flag, report lines on
// its print unit, reals held in words, and the control-record chain of an MD-file.
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "database/vur/control_block.hpp"
#include "database/vur/control_record_buffer.hpp"
#include "database/vur/vur_report.hpp"
#include "platform/table.hpp"

namespace results {

inline int flag() { return SAFE.IERR; }
inline void reset_flag() { SAFE.IERR = 0; }
inline tuvel::FText<8> name8(std::string_view s) { return tuvel::FText<8>(s); }

// Word i (from 1) of CONTROL_RECORD_BUFFER and the buffer from word i on.
inline int& crb(int i) { return CONTROL_RECORD_BUFFER.word(i); }
inline std::span<int> crb_from(int i) {
    return std::span<int>(CONTROL_RECORD_BUFFER.word.data() + (i - 1), static_cast<std::size_t>(CONTROL_RECORD_BUFFER_WORDS - (i - 1)));
}

// The real held in a word, and the word holding a real.
inline float real_of(int word) { float x; std::memcpy(&x, &word, 4); return x; }
inline int word_of(float x) { int w; std::memcpy(&w, &x, 4); return w; }

// " *** ERROR RETURN FROM <routine>, ERROR FLAG =" (I6).
void error_return(std::string_view routine, int IERR);

// The status of a failed transfer that wrote to a file: the library's -219 and -319 become -7319
// with "     Writing is not allowed on this file." and the flag reset; any other gives code.
int write_failure(int code);

// One record head of a control-record chain: the name and the length word.
struct ChainRecord {
    std::string name;   // 8 characters
    int nword = 0;      // words of the packed name
    int length = 0;     // length word L
};

// Reads 6 words at word p of MD-file ifile into CONTROL_RECORD_BUFFER and unpacks the name;
// false on a transfer error (the flag is left as the transfer set it).
bool read_chain_record(int ifile, int p, ChainRecord& rec);
// Reads the L words from the length word of the record whose name starts at p into
// CONTROL_RECORD_BUFFER (from word 1); false on a transfer error or a length outside 1-1024.
bool read_chain_words(int ifile, int p, const ChainRecord& rec);

// Longest walk of a control-record chain.
inline constexpr int CHAIN_HOP_LIMIT = 100000;

}  // namespace results
