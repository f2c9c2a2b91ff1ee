#pragma once
// Lines and records of data groups on sequential results files, shared by the writers and the
// extenders of records.
//
// Formatted: a first line of the 8-character name and up to four numbers in (1P,E16.8), or
// (1P,E24.16) on a file of width 24; continuation lines of 8 blanks and up to four numbers; text
// lines of 72 characters, or 8 blanks and a line's own characters for TD records. Unformatted:
// the same as records (name or 8 blanks with four values; text records of their characters),
// with the values of ordinary records after the first in records of the file's record size.
#include <span>
#include <string>
#include <string_view>

#include "database/results/result_files.hpp"

namespace results::seq {

// Characters a TD line may hold.
inline constexpr int TD_LINE_LIMIT = 64;

// The number width of a formatted file: 16 (for 0 to 16) or 24; 0 for any other width, which
// has no number edit.
int number_width(const ResultFileEntry& file);

// A line of NAME (8 blanks when NAME is empty) and the values (at most four) in the width.
int write_line(int unit, std::string_view NAME, std::span<const float> values, int width);
// The lines of a record's values, four to a line (a last line of the values left): the first
// with NAME, the others with 8 blanks, in the width; the lines written in one transfer. Returns
// the I/O status (or the format engine's).
int write_value_lines(int unit, std::string_view NAME, std::span<const float> values, int width);
// An unformatted record of the 8-character NAME (or 8 blanks) and the values.
int write_record(int unit, std::string_view NAME, std::span<const float> values);
// The values (a whole number of fours) as unformatted records of four: the first with the
// 8-character NAME (or 8 blanks), the others with 8 blanks; the same records as one write_record
// call for each, written in fewer transfers. records gets the records written (see
// fio::write_unf_records). Returns the I/O status.
int write_records(int unit, std::string_view NAME, std::span<const float> values, int& records);

// The four values of words i to i + 3 (from 1) of words, 0 for those beyond limit.
struct Four {
    float v[4] = {0, 0, 0, 0};
    std::span<const float> all() const { return std::span<const float>(v, 4); }
};
Four four_words(std::span<const float> words, int i, int limit);

// Words first to last (from 1) of words as continuation lines or records of groups of four;
// the last group of a record holds the remaining values only (formatted) or is padded with zeros
// in a buffer of its own (unformatted). Returns the I/O status.
int write_groups(int unit, bool formatted, std::span<const float> words, int first, int last, int width);

// Words first to last (from 1) in unformatted records of at most size values each. Returns the
// I/O status. TRACE names the routine of the trace lines (print switch above 2).
int write_value_records(int unit, std::span<const float> words, int first, int last, int size,
                        std::string_view trace, std::string_view NAME);

// How the text lines of a record are written.
enum class LineForm {
    A72,          // formatted, the whole 72 characters
    Indented,     // formatted, 8 blanks and the line's own characters
    Record,       // unformatted, a record of the line's own characters
};

// The packed text at word pos (from 1) of words: the words its header announces when they all
// lie within limit, else 0. The text unpacked into text (its length kept).
int packed_words(std::span<const float> words, int pos, int limit);
void unpack_line(std::span<const float> words, int pos, int limit, std::string& text);

// Whether count packed texts from word pos on all lie within limit; pos is advanced past them.
bool texts_fit(std::span<const float> words, int& pos, int limit, int count);

// State of a run of text lines: the next line, the word position, the words of the line written
// last (0 none), whether the run stopped for want of room, and the I/O status.
struct TextRun {
    int next = 1;
    int pos = 1;
    int last_size = 0;
    bool cut = false;
    int ios = 0;
};

// Writes lines run.next to last, each a packed text from word run.pos on, with chars characters
// (LineForm A72: 72; at most 72). With check: before a line, stop (run.cut) when the line just written
// estimates it to end past limit, or when its own header does; without check the lines were
// checked before. At print switch above 2 each line is echoed on the print unit.
void write_text_lines(int unit, std::span<const float> words, int limit, int last, int chars, LineForm form,
                      bool check, TextRun& run);

// The held text-line state of the current input file's entry: next line (held 3), number of
// lines (held 4) and, for TD records, characters per line (held 2). False when there is no
// current input file.
bool keep_text_state(int next, int lines, int chars);
bool text_state(int& next, int& lines, int& chars);

// "     Error writing to formatted results file." (or unformatted) and the I/O status line;
// returns -7316 or -7317.
int write_error(bool formatted, int ios);

// True when NAME begins with "FORMAT".
bool is_format_name(std::string_view NAME);

}  // namespace results::seq
