#pragma once
// Dates, times and the listing's front page.
//
// Date forms: YYMMDD (6), CCYYMMDD (8), DD-MON-YY (9), DD-MON-CCYY (11); MON from the table
// "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC". Times are hh:mm:ss.
#include <span>
#include <string_view>

// ---- Local date and time ---------------------------------------------------------------------

struct LocalDateTime {
    int year = 0;     // four digits
    int month = 0;    // 1..12
    int day = 0;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;
    int second = 0;
};
// The local date and time now, from the system clock or from the source a test has set.
LocalDateTime LOCAL_DATE_TIME();
// Replaces the clock behind LOCAL_DATE_TIME; nullptr restores the system clock.
using LocalTimeSource = LocalDateTime (*)();
void SET_LOCAL_TIME_SOURCE(LocalTimeSource source);

// ---- Date texts ------------------------------------------------------------------------------

// The current date as CCYYMMDD.
void DATE_AND_TIME_NOW(std::span<char> TEXT);
void DATE_AND_TIME_VALUES(std::span<char> TEXT);
// The current date as DD-MON-CCYY; a text shorter than 11 characters stays blank.
void DATE_TEXT(std::span<char> TEXT);
// The current time as hh:mm:ss (a text shorter than 8 characters gets what fits).
void TIME_TEXT(std::span<char> TEXT);
// Converts DATE between the short and long forms into RESULT (unchanged when it cannot).
void DATE_CONVERT(std::string_view DATE, std::span<char> RESULT);
// Requests "FORMAT", "LONG", "SHORT", "DIF", "JULIAN" on DATE1; SECOND is the second date of
// "DIF" and the result text of the others. NUMBER receives the result, -1 on failure.
void DATE_CALC(std::string_view REQUEST, std::string_view DATE1, std::span<char> SECOND, int& NUMBER);

// ---- Host data and the front page ------------------------------------------------------------

// Installation ("," + blank + computer name, cut to 50), processor type, operating system, host
// identifier, letter-case switch (1 upper case); gathered on the first call.
void HOST_DATA(std::span<char> INSTALLATION, std::span<char> COMPUTER, std::span<char> SYSTEM,
               int& HOST_ID, int& LETTER_CASE_SWITCH);
// Forgets the gathered host data (for tests).
void RESET_HOST_DATA();

// Draws TEXT in 7 rows of block letters made of MARK into LINES (each of the same length);
// WIDTH receives the last column used (0 when nothing was drawn).
void BLOCK_LETTERS(std::string_view TEXT, char MARK, std::span<std::span<char>, 7> LINES, int& WIDTH);

// Writes the front page of FORMAT ("NONE", "SHORT", "SHORT/SMALL", "NARROW", "NARROW/SMALL",
// "LONG", "WIDE") on UNIT.
void FRONT_PAGE(int UNIT, std::string_view NAME, std::string_view TITLE, std::string_view PROGRAM_ID,
                std::string_view UPDATE, std::string_view NOTES, std::string_view RELEASE_DATE,
                std::string_view FORMAT);
