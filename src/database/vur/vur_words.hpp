#pragma once
// Word access to the library's shared blocks as the transfer and pool layers use it: words of
// SAFE by number, positions of BUFFER_AREA, words of VUR_BUFFER_PARAMETERS and of IO packets.
// Positions and packet indices are word numbers counted from 1.
#include "database/vur/control_block.hpp"

namespace vur {

// Word numbers of SAFE read and written by the transfer and pool layers.
enum SafeWord : int {
    W_IERR = 1, W_IW = 2, W_NWORK = 4, W_IPSWCD = 20, W_IPSWMD = 21, W_IPSWAL = 22, W_IPSWSA = 23,
    W_LENGT = 57, W_NEXT = 58, W_HEAD = 59, W_NWR = 60, W_NBUF = 61, W_NMDOPEN = 62, W_NSFOPEN = 63,
    W_NCDF = 64, W_PACKET_LENGTH = 65,
};

// Word numbers of VUR_BUFFER_PARAMETERS.
enum BufferWord : int {
    B_TRACE_COUNT = 2, B_PACKET = 3, B_COUNT = 4, B_ADDRESS = 5, B_ARRAY_POS = 6, B_BUFFER = 7,
    B_STATUS = 8, B_OPERATION = 9, B_USE = 10, B_NWS = 12, B_DIRTRA = 13, B_LENEXT = 14, B_NBYIN = 15,
    B_NIPRL = 17, B_LMASY = 18, B_LASY = 19, B_LZERO = 20, B_IZERO = 21,
};

inline int& safe_word(int k) { return SAFE(k); }
inline int& area(long pos) { return SAFE.BUFFER_AREA(pos); }
inline int& bp_word(int k) { return VUR_BUFFER_PARAMETERS(k); }
// Room of BUFFER_AREA in words (LENGT of it are laid out; an extended area may lie beyond).
inline constexpr long AREA_WORDS = SafeBlock::BUFFER_WORDS;
inline int print_unit() { return safe_word(W_IW); }
inline int ierr() { return safe_word(W_IERR); }
inline int nwr() { return safe_word(W_NWR); }

// Word k of the IO packet whose word 1 is buffer-area word indu.
inline int& packet_word(long indu, int k) { return area(indu + k - 1); }
// Word k of the IO packet whose last word is at position p (19 x file number).
inline int& file_word(long p, int k) { return area(p - 19 + k); }

}  // namespace vur
