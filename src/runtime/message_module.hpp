#pragma once
// The message module of the libraries.
//
// A library routine composes a message of up to 24 lines of 80 characters in the module's buffer
// (MSGPUT, the appenders MSG_ADD_*), fills "$" fields in it (MSG_FIELD_*), and issues it with a
// severity (MSGUSE), framed by a margin of '*', or ends the run with it (MSG_SYSTEM_ERROR).
//
// "$" fields: a run of '$' (width = its length, layout 'I'); or a run of '$' followed by one
// layout letter '.', 'E', 'F' or 'G' and a further run of '$' (width = all of it, digits = the
// '$' after the letter; '.' means F); a layout letter directly followed by '$' also starts one.
#include <span>
#include <string_view>

#include "platform/table.hpp"

struct MessagStateBlock {
    int output_unit = 0;       // listing that issued lines go to; 0 or less: nothing is written
    int window_flag = 0;       // window output; nothing sets it
    int nlines = 24;           // number of buffer lines
    int ncols = 80;            // columns per line
    int lines_in_use = 0;      // 0 to 24
    int scan = 1;              // position in the buffer (as one run of 1920 characters) of the next field search
    int buffer_size = 1920;    // characters
    int NSTARS = 0;            // width of the star margin
    int MSTARU = 0;            // highest message level, 0 to 10
    int default_level = 0;     // level of ISEV -1 and 99
    int window_limit = 0;      // read only on the window-output path
    tuvel::Table1<int, 11> suppress{};  // suppression counter of level l at index l + 1
    int IWAR = 2;              // lowest level that counts as a warning
    int IERR = 4;              // lowest level that counts as an error
};
inline MessagStateBlock MESSAG_STATE;

// The toolkit's windup that a fatal end calls before the walk-back; entered by the program's
// start-up (REGISTER_APP_CALLBACKS), none when null.
struct MessageModuleCallees {
    void (*WINDUP)() = nullptr;
};
inline MessageModuleCallees MESSAGE_MODULE_CALLEES;

// Shared with the toolkit's WINDUP: 0 clear, -1 a windup has begun.
inline int WINDUP_FLAG = 0;
void CLEAR_WINDUP_FLAG();
void SET_WINDUP_FLAG();
void GET_WINDUP_FLAG(int& flag);

// Starts or restarts the module; NSTARS and MSTARU may be changed.
void MESSAG(int unit, int& NSTARS, int& MSTARU);
void MSGPUT(std::string_view text);
void MSGOPR(int status);
void MSG_ADD_TEXT(int blanks, std::string_view text);
void MSG_ADD_INT(int blanks, int value);
void MSG_ADD_REAL(int blanks, float value, std::string_view form, int digits);
void MSG_ADD_DOUBLE(int blanks, double value, std::string_view form, int digits);
void MSG_FIELD_INT(int value);
void MSG_FIELD_REAL(float value);
void MSG_FIELD_TEXT(std::string_view text);
// Removes the first buffer line into text; length without trailing blanks, -1 when empty.
void MSG_TAKE_LINE(std::span<char> text, int& length);
void MSG_CLEAR();
void MSGUSE(int ISEV);
void MSGLVL(std::string_view option, int level);
void MSGSEV(int IERR, int IWAR);
void MSGICK(int mode);
// Locates the next "$" field; letter ' ' when none is left.
void FINDLC(int& line, int& first_column, int& width, int& digits, char& letter);
[[noreturn]] void MSG_SYSTEM_ERROR(std::string_view name);
void MSG_ILLEGAL_USE(std::string_view routine, std::string_view text, int value);
void MSG_OUTPUT_LINE(int code, int mode, std::string_view text);
void WRITE_LINES_IF_OPEN(std::string_view text);
void QAFLTX(int mode, std::string_view text);

// Program-start state of the module (the buffer, the field state, the open-unit answer).
void RESET_MESSAGE_MODULE();
// Buffer line i (1..24), as it stands.
std::string_view MESSAGE_BUFFER_LINE(int i);
