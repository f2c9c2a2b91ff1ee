#pragma once
// Program start-up and close-down of the run-time layer.
//
// PROGRAM_START opens the listing on the print unit and the command input on the input unit,
// with the names the program frame has put into SETTINGS ("OUTNAME", "INPNAME"), and writes the
// listing's front page; PROGRAM_STOP closes them again. A file that cannot be opened ends the
// process with code 1. SCRATCH_PREFIX gives the text scratch-file names begin with.
#include <span>
#include <string>
#include <string_view>

// The six identity texts (program name, spare/title, version, spare/update, spare/notes, build
// date) and the front-page mode. STATUS is set to true.
void PROGRAM_START(std::string_view NAME, std::string_view TITLE, std::string_view VERSION,
                   std::string_view UPDATE, std::string_view NOTES, std::string_view BUILD_DATE,
                   std::string_view MODE, bool& STATUS);
// Closes the listing and, when the setting "INPFILE" is not blank, the command input.
void PROGRAM_STOP(std::string_view NAME);
// Opens the listing: "OUTNAME", or NAME + ".MLG" when it is blank; "NOOPEN" opens nothing; a
// file already open in the process is left alone.
void OPEN_MESSAGE_LOG(std::string_view NAME, int PRINT_UNIT);
// Opens "INPNAME" for reading on the input unit; nothing when it is blank.
void OPEN_INPUT_FILE(std::string_view NAME, int INPUT_UNIT);

// The scratch prefix, worked out on the first call and kept: TMPDIR + "/" (nothing without
// TMPDIR), the user name ("TMP" when blank), the last four digits of the process id.
void SCRATCH_PREFIX(std::span<char> TEXT);
// The prefix from its three parts, cut at 80 characters.
std::string BUILD_SCRATCH_PREFIX(std::string_view tmpdir, std::string_view user, int pid);
// Forgets the kept prefix (for tests).
void RESET_SCRATCH_PREFIX();
