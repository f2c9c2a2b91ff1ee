#pragma once
// Library message log and print line of the data handling system.
//
// A library routine reports an error with a header line on IW, the message line to CMSG00 and
// the same line to PRINT_LINE. CMSG00 echoes the line on IW under a caption, or, when a log unit
// is set, appends it with date and time to "TEBRIX.MLG" and echoes the dated line on IW.
#include <cstdint>
#include <span>
#include <string_view>

// Unit of the library message log; 0 or less: no log file (nothing in the program sets it).
inline int MESSAGE_LOG_UNIT = 0;

// Prints TEXT on unit 6 behind one blank (cut to 131 characters; a text over 132 characters gets
// a warning block first), then sets all of TEXT to blanks.
void PRINT_LINE(std::span<char> TEXT);

// Logs or echoes TEXT.
void CMSG00(std::string_view TEXT);
// CMSG00 for a text packed four characters to a word: max(0, (NTEXT - 1) / 4) words, at most 15.
void CMSG00_PACKED(int NTEXT, std::span<const int32_t> ITEXT);
// Writes TEXT on IW, then the caption (no log unit) or the text to the log file. Returns 0.
int MSGA00(std::string_view TEXT);
// Writes " DUMMY ROUTINE MSGW00 CALLED:" on IW. Returns 0.
int MSGW00();
// The library's walk-back: the run-time walk-back WALK.
void VUR_WALKBACK();
