#pragma once
// The writer of sequential interface-file records and the DATE record that heads every interface
// file the program writes.
//
// A record is an 8-character name and single-precision values, four to a line, and for TEXT,
// DATE and TD records (names beginning "TD") lines of text after the numbers:
//   formatted   (A8,1P,4E16.8) first line, (8X,1P,4E16.8) continuation lines, the last filled up
//               with zeros; (A72) TEXT and DATE lines; (8X,A64) TD lines;
//   unformatted one record per line of the formatted form (the name or 8 blanks and four reals;
//               a 72-character record per TEXT or DATE line; a record of the line's c characters
//               per TD line), but "BNWALO" and "BEWALO1" put values 5 to n in one record of their
//               own, unpadded.
// Zero is always written as +0.
#include <array>
#include <span>

#include "platform/table.hpp"
#include "platform/text_args.hpp"

// Writes the record NAME with VALUES(1..N) and its text lines from TEXT on unit IUNIT, formatted
// when bit 0 of IFORM is set, else unformatted. NLINES grows by one for every line or record
// written, a failing one included; IOSTAT is the status of the last write (0 success); the first
// failure ends the record. The caller's values are not changed (the padding goes into a copy).
// Header values become integers rounded halves away from zero (NaN as 0). Counts that would read
// past the caller's arrays (N beyond VALUES, text lines beyond TEXT) write the bounds line on the
// listing and give IOSTAT -1 with nothing written; N below 1 writes the name with four zeros.
void WRITE_INTERFACE_RECORD(int IUNIT, int IFORM, tuvel::TextIn NAME, std::span<const float> VALUES, int N,
                            const tuvel::TextList& TEXT, int& NLINES, int& IOSTAT);

// Writes the record "DATE" with 1.0, 0.0, 4.0, 72.0 and the four lines of DATE_RECORD_TEXT.
void WRITE_DATE_RECORD(int IUNIT, int IFORM, tuvel::TextIn PROGRAM, tuvel::TextIn VERSION, tuvel::TextIn BUILD_DATE,
                       int& NLINES, int& IOSTAT);

// Sets LINES(1..N) blank and, when N is at least 4 and the lines hold at least 72 characters,
// fills lines 1 to 4 with today's date and time, the program, the computer and the user (from
// the run-time services). N beyond LINES writes the bounds line and changes nothing.
void DATE_RECORD_TEXT(tuvel::TextIn PROGRAM, tuvel::TextIn VERSION, tuvel::TextIn BUILD_DATE, int N,
                      const tuvel::TextFields& LINES);

// The texts of the DATE lines that come from the run-time services.
struct DateRecordTexts {
    tuvel::FText<11> date;           // DD-MMM-YYYY
    tuvel::FText<8> time;            // hh:mm:ss
    tuvel::FText<16> processor;      // processor type
    tuvel::FText<50> system;         // operating-system version
    tuvel::FText<50> installation;   // installation name, a blank and the computer name
    tuvel::FText<50> user;           // login user name
    tuvel::FText<50> account;        // account text
};

// The four DATE lines of 72 columns from the given texts, upper-cased (a-z only):
//   columns 9-18 a label, 19-38 a value, 39-52 a label, 53-72 a value, each value cut to 20.
void DATE_RECORD_LINES(tuvel::TextIn PROGRAM, tuvel::TextIn VERSION, tuvel::TextIn BUILD_DATE,
                       const DateRecordTexts& TEXTS, std::array<tuvel::FText<72>, 4>& LINES);
