/*
 * Turns an I/O status number into a line of text and reports files that could not be written. The
 * status is looked up in a constant table by its six-column printed form, and the result goes into
 * the caller's blank-padded field. A number without a row gets a general line instead. The report
 * on standard error takes its wording from that same lookup.
 */
#include "platform/iostat_text.hpp"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

struct IostatRow {
    int number;
    std::string_view message;
};

// The size must equal the number of rows: a larger one would add rows with number 0 and an empty
// message, and status 0 would then match them.
constexpr std::array<IostatRow, 56> IOSTAT_ROWS = {{
    {21, "DUPLICATE FILE SPECIFICATIONS"},
    {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"},
    {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"},
    {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
    {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"},
    {30, "OPEN FAILURE"},
    {31, "MIXED FILE ACCESS MODE"},
    {32, "INVALID LOGICAL UNIT NUMBER"},
    {33, "ENDFILE ERROR"},
    {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"},
    {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"},
    {38, "ERROR DURING WRITE"},
    {39, "ERROR DURING READ"},
    {40, "RECURSIVE I/O OPERATION"},
    {41, "INSUFFICIENT VIRTUAL MEMORY"},
    {42, "NO SUCH DEVICE"},
    {43, "FILE NAME SPECIFICATION ERROR"},
    {44, "INCONSISTENT RECORD TYPE"},
    {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
    {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
    {47, "WRITE TO READONLY FILE"},
    {48, "INVALID ARGUMENT TO FORTRAN RUN-TIME LIBRARY"},
    {49, "INVALID KEY SPECIFICATION"},
    {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
    {51, "INCONSISTENT FILE ORGANIZATION"},
    {52, "SPECIFIED RECORD LOCKED"},
    {53, "NO CURRENT RECORD"},
    {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"},
    {56, "UNLOCK ERROR"},
    {57, "FIND ERROR"},
    {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
    {60, "INFINITE FORMAT LOOP"},
    {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
    {62, "SYNTAX ERROR IN FORMAT"},
    {63, "OUTPUT CONVERSION ERROR"},
    {64, "INPUT CONVERSION ERROR"},
    {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
    {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
    {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
    {600, "ACCESS NOT ALLOWED"},
    {601, "FILE ALREADY EXISTS"},
    {602, "FILE NOT FOUND"},
    {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
    {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
    {608, "NO SPACE LEFT ON DEVICE"},
    {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
    {613, "END OF FILE ENCOUNTERED"},
    {616, "INVALID NUMBER IN INPUT"},
}};

// The number right-aligned in six columns, or six '*' when it does not fit (as I6 writes it).
std::string six_columns(int number) {
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 hold it.
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%6d", number);
    // snprintf returns the full length: 1234567 gives 7 and becomes asterisks, while -12345 gives
    // 6 and stays.
    return n > 6 ? std::string(6, '*') : std::string(buf, 6);
}

}  // namespace

void IOSTAT_TEXT(int iostat, tuvel::TextField text) {
    text.fill(' ');
    const std::string key = six_columns(iostat);
    for (const IostatRow& row : IOSTAT_ROWS) {
        // Both sides are compared as printed, so a number too wide for six columns is all
        // asterisks and matches no row.
        if (six_columns(row.number) == key) {
            text.assign(key + ":" + std::string(row.message));
            return;
        }
    }
    std::string line = "OPERATING SYSTEM MESSAGE NO.:";
    // The words take 29 characters, so one blank puts the number in columns 31 to 36. A field
    // shorter than 36 gets no number rather than a cut one.
    if (text.size() >= 36) line += std::string(30 - line.size(), ' ') + key;
    text.assign(line);
}

namespace runtime {

void report_unwritten_file(std::string_view what, std::string_view name, int iostat) {
    tuvel::FText<72> row;
    IOSTAT_TEXT(iostat, row);
    // Only trailing blanks go; those before a short number stay in the line.
    const std::string line = " *** ERROR: " + std::string(what) + " " + std::string(name) +
                             " could not be written: " + row.trimmed() + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace runtime
