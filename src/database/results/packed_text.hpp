#pragma once
// Packed text records: texts held four characters to a 4-byte word in integer arrays.
//
// Word 1 of a record is (characters x 256 + words), the header word counted among the words;
// words 2 onwards hold the characters in text order, the first of each group of four in the
// lowest-addressed byte, blanks after the text's end. At most 80 characters (21 words).
#include <span>
#include <string>

// Longest text a record carries, and the most words a record takes.
inline constexpr int PACKED_TEXT_MAX_CHARS = 80;
inline constexpr int PACKED_TEXT_MAX_WORDS = 21;

// IOPT 1 packs TEXT into IREC (NCHAR, NWORD out); IOPT 2 unpacks IREC into TEXT, keeping TEXT's
// length (cut or blank-padded); any other IOPT does nothing. A header that is not a sound packed
// text, or announces more words than a record may hold, unpacks as a blank text with NCHAR 0.
void PACK_TEXT_WORDS(std::string& TEXT, int& NCHAR, std::span<int> IREC, int& NWORD, int IOPT);

// Restores the text words of a record read from MD-file IFILE when that file is in the other byte
// order (the words were reversed as integers on the way in); the header word is left alone.
void SWAP_TEXT_WORDS(int IFILE, std::span<int> IREC);
