#pragma once
// Shared work of the readers of the results layer (not for use outside the layer): the variants of
// the readers, reals taken as counts, record and pointer-table transfers from the MD-file, the
// chains of load records, and the lines and reports of sequential interface files.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "database/results/data_groups.hpp"
#include "database/results/result_files.hpp"
#include "platform/table.hpp"
#include "platform/text_args.hpp"

namespace results {

// Staging areas for records of precision class 2: the copy routine's reader and the others.
inline constexpr int STAGING_COPY_READER = 1028;
inline constexpr int STAGING_READER = 1152;

// What sets the sequential and the copy routine's readers apart.
struct ReaderVariant {
    const char* name;         // routine named in traces and error-return lines
    int trace_blanks;         // blanks before the name in value traces
    int staging;              // words per transfer of a precision-class-2 record
    bool status_with_unit;    // formatted read error: " Unit" after the status value
    bool sequential_return;   // sequential read errors end with the error-return line
    bool every_negative_header;   // every negative first value is a pointer-table header
};
inline constexpr ReaderVariant READER_GREC73{"GREC73", 19, STAGING_READER, true, true, true};
inline constexpr ReaderVariant READER_GREC73_R{"GREC73_R", 21, STAGING_COPY_READER, false, false, false};

// Digits of a type code.
inline int precision_class(int code) { return code / 100 > 1 ? code / 100 : 1; }
inline int record_class(int code) { return code % 100 / 10; }
inline int reference_count(int code) { return code % 10; }

// A real taken as a count, length, code or reference: false for NaN or beyond the 32-bit range,
// else n is the nearest integer (halves away from zero).
bool counted(float value, int& n);

// The real held in word i (from 1) of a record, and the integer word stored there.
inline float& word_at(std::span<float> r, int i) { return r[static_cast<std::size_t>(i - 1)]; }
int int_word(std::span<const float> r, int i);
void set_int_word(std::span<float> r, int i, int w);

// Reads n words of MD-file ifile from word pointer ptr into dest: single precision in one
// transfer, precision class 2 through a staging area in parts of at most `staging` words. False
// when the library's error flag is negative afterwards.
bool read_record_words(int ifile, int ptr, int n, std::span<float> dest, int precision, int staging);
// One pointer-table slot at word position pos (in-core array or MD-file of the group).
bool read_slot(const DataGroupEntry& g, std::int64_t pos, int& value);
// n slots from word position pos into the first n words of CONTROL_RECORD_BUFFER.
bool read_slots(const DataGroupEntry& g, std::int64_t pos, int n);
// The link word in front of the load record at ptr: one word at ptr - 1 for precision class 2,
// else the file's integer words (at least one) ending at ptr - 1.
bool read_chain_word(const DataGroupEntry& g, int precision, int ptr, int& link);

// Records of the chain a reader is walking, per group entry: a new chain starts at a slot; a link
// back to a record already met is a broken chain.
void chain_start(int IND, const DataGroupEntry& g, int ptr);
// False when ptr is a record of the group's current chain; otherwise it is added.
bool chain_step(int IND, const DataGroupEntry& g, int ptr);
void chain_forget(int IND);

// Position of the pointer-table slot of the references (r1, r2, r3) in a table of NREF references.
std::int64_t slot_position(const DataGroupEntry& g, int nref, int r1, int r2, int r3);

// Lines shared by the readers on the print unit.
// head (ending in " IDGR:" or " IDGR: "), the name, " NREF:" and " IREF:" with the references.
void print_refs(std::string_view head, std::string_view CNAME, int nref, std::span<const int> refs);
void print_damaged(std::string_view CNAME, int ptr, int nwg, int nref, std::span<const int> refs);
// Trace of a record's first four words: blanks, the name and the values (E16.8).
void trace_values(int blanks, std::string_view CNAME, std::span<const float> r, int nw);

// Reference k (from 1) of a caller's array, 0 when the array does not hold it.
inline int ref_at(std::span<const int> IREF, int k) {
    return k >= 1 && k <= static_cast<int>(IREF.size()) ? IREF[static_cast<std::size_t>(k - 1)] : 0;
}

// ---- sequential interface files -------------------------------------------------------------

// The unit, kind, width and record size of a sequential results file, and its lines.
class SequentialFile {
public:
    explicit SequentialFile(ResultFileEntry& entry);

    ResultFileEntry& entry;
    int unit;
    bool formatted;

    int width() const { return entry.width == 24 ? 24 : 16; }
    // First line of a record: its name and four values. I/O status.
    int read_first(tuvel::FText<8>& name, std::span<float> values);
    // Values on continuation lines in one statement (formatted) or one record (unformatted).
    int read_values(std::span<float> values);
    // One text line of text.size() characters: after 8 blanks (TD lines) or from column 1.
    int read_text(std::string& text, bool after_blanks);
};

// The read-error report of a sequential file: -7326 or -7327 with the status lines; the status
// text line when asked. Returns the status.
int report_read_error(const SequentialFile& f, int ios, bool with_unit, bool with_text);
// A count or size of a record beyond its limit: the first read-error line and the limit line.
int report_limit(const SequentialFile& f, std::string_view limit_line);
// The limit line of a count that is not a number or beyond the 32-bit range.
std::string count_line(std::string_view CNAME);
// The limit line of the caller's buffer.
std::string rbuf_line(int nwmax);

// The formatted overflow-or-underflow lines of status 981.
void print_range_lines();
// Whether any of the values is infinite.
bool any_infinite(std::span<const float> values);

// Packs a text line into the record words from word `at` on; returns the words used.
int pack_line(std::span<float> r, int at, const std::string& line);

// The two paths of GREC73 and GREC73_R: the walk through a group's pointer table on a
// direct-access file, and the next record of a sequential file.
void read_next_direct(const ReaderVariant& v, tuvel::TextField CNAME, int& NW, std::span<float> RBUF, int& NWMAX,
                      int& IERR);
void read_next_sequential(const ReaderVariant& v, ResultFileEntry& file, tuvel::TextField CNAME, int& NW,
                          std::span<float> RBUF, int& NWMAX, int& IERR);

}  // namespace results
