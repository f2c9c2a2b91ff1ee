#pragma once
// Opening, closing and renaming the program's sequential files, and the texts of I/O statuses.
//
// The full file name is directory + name + extension, each without trailing blanks. Status words:
// "OLD", "READ" (old, read-only), "APPEND" (old, at its end), "NEW" and "PRINT" (new; an existing
// file of the name is first moved to the name + ".bak"), "SCRATCH" (the name is not used) and
// "UNKNOWN"; letter case counts. Forms: "FORMATTED", "UNFORMATTED" or "IEEE-UNFORMATTED",
// optionally "=" and a record length.
#include "platform/iostat_text.hpp"
#include "platform/text_args.hpp"

// Longest full file name.
inline constexpr int FULL_NAME_LIMIT = 255;

// Opens the unit; iostat 0 or the status of the failed open. A status word outside the table
// opens nothing and gives 45; a full name over 255 characters gives 43 (with an error line on
// the listing). With "NEW" or "PRINT" an existing regular file (or a link to one; the link is
// moved) goes to the name + ".bak" first, and when that rename fails the process ends with code 1;
// a file the process may not write is left alone and gives 600. A character device, FIFO or socket
// (or the file behind a standard stream) is opened as it is, for writing; a directory or any other
// kind is left alone and gives 30. After a failed open errno holds the system's reason, or 0 when
// the refusal is the routine's own. With "NEW" or "PRINT" a file that another unit has open ends
// the run with code 1 before anything is moved, named on standard error and the listing with the
// status text of 21.
void OPEN_FILE(int unit, tuvel::TextIn directory, tuvel::TextIn name, tuvel::TextIn extension,
               tuvel::TextIn status_word, tuvel::TextIn form, int& iostat);
void OPEN_SEQ_FILE(int unit, tuvel::TextIn directory, tuvel::TextIn name, tuvel::TextIn extension,
                   tuvel::TextIn status_word, tuvel::TextIn form, int& iostat);
// As OPEN_SEQ_FILE; "OLD" becomes "READ".
void OPEN_SEQ_READ(int unit, tuvel::TextIn directory, tuvel::TextIn name, tuvel::TextIn extension,
                   tuvel::TextIn status_word, tuvel::TextIn form, int& iostat);
// Formatted; "NEW" becomes "PRINT".
void OPEN_PRINT_FILE(int unit, tuvel::TextIn directory, tuvel::TextIn name, tuvel::TextIn extension,
                     tuvel::TextIn status_word, int& iostat);

// Standard error, in every run mode: "Error opening <name>", with ": " and the system's reason of
// err when it is not 0, and the I/O status text of iostat.
void REPORT_OPEN_FAILURE(std::string_view name, int iostat, int err);

// Close the unit (a scratch file goes, other files stay); closing an unconnected unit is no error.
void CLOSE_UNIT(int unit, int& iostat);
void CLOSE_FILE_UNIT(int unit, int& iostat);
void CLOSE_UNIT_2(int unit, int& iostat);
void CLOSE_UNIT_3(int unit, int& iostat);

// Renames a file, replacing a file of the new name. Status 0 done, 1 the old file does not
// exist, -1 the rename failed, -2 a name is longer than 255 characters.
void RENAME_FILE(tuvel::TextIn old_name, tuvel::TextIn new_name, int& status);

// File-announcement hook of the result writers; does nothing.
void PUT_FILE_IDENT(tuvel::TextIn request, tuvel::TextIn file_class, tuvel::TextIn prefix,
                    tuvel::TextIn name);
