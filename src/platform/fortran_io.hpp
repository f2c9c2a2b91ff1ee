#pragma once
// Record I/O on numbered units with Fortran edit descriptors.
//
// This is the program's own small run time for the record-oriented I/O the routines are written
// in: numbered units, formatted records with formats given as texts at run time, list-directed
// transfers, unformatted sequential records (4-byte byte-count markers before and after each
// record, as gfortran writes them) and direct-access records. Every operation returns an I/O
// status: 0 success, -1 end of file, positive an error whose number is a row of the I/O status
// text table (IOSTAT_TEXT). Nothing here throws or ends the process.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.hpp"

namespace fio {

// I/O status numbers.
enum : int {
    IOS_OK = 0,
    IOS_EOF = -1,
    IOS_DUPLICATE_FILE = 21,   // OPEN of a file that another unit has open
    IOS_RECORD_TOO_LONG = 22,  // formatted input line longer than RECORD_LINE_LIMIT
    IOS_BACKSPACE = 23,        // BACKSPACE failed
    IOS_RECORD_RANGE = 25,     // direct-access record number below 1
    IOS_NOT_CONNECTED = 26,    // transfer on a unit that is not connected
    IOS_CLOSE = 28,            // CLOSE failed
    IOS_MISSING_FILE = 29,     // OPEN STATUS='OLD' on a file that does not exist
    IOS_OPEN_FAILED = 30,      // other OPEN failure
    IOS_MIXED_ACCESS = 31,     // transfer of the wrong form or access for the unit's connection
    IOS_NEGATIVE_UNIT = 32,    // unit number below 0
    IOS_ENDFILE = 33,          // ENDFILE failed
    IOS_NO_RECORD = 36,        // direct-access read of a record the file does not hold
    IOS_WRITE = 38,            // other write failure
    IOS_READ = 39,             // other read failure
    IOS_KEYWORD = 45,          // OPEN or CLOSE keyword value not known (or RECL missing for DIRECT)
    IOS_WRITE_READONLY = 47,   // write on a unit opened ACTION='READ'
    IOS_LIST_SYNTAX = 59,      // list-directed input syntax
    IOS_FORMAT_TYPE = 61,      // format/type mismatch (a real under I)
    IOS_FORMAT_SYNTAX = 62,    // format syntax
    IOS_CONVERSION = 64,       // input conversion error
    IOS_RECORD_OVERFLOW = 66,  // output past the end of an internal record or RECL
    IOS_UNF_SHORT = 67,        // unformatted read asks more than the record holds
    IOS_ACCESS_DENIED = 600,
    IOS_NEW_EXISTS = 601,      // OPEN STATUS='NEW' on an existing file
    IOS_TOO_MANY_FILES = 603,
    IOS_UNF_MARKERS = 605,     // broken unformatted record markers
    IOS_NO_SPACE = 608,
    IOS_FLOAT_RANGE = 981,     // floating overflow or underflow on numeric input
};

// A formatted record read from a unit keeps its first RECORD_KEEP_BYTES characters (no format or
// list of the program reads further): the rest of a longer line is read and dropped. A line that
// runs on past RECORD_LINE_LIMIT bytes without its end is refused (IOS_RECORD_TOO_LONG), so that
// an endless source (a device, a huge file without line ends) ends the read.
inline constexpr std::size_t RECORD_KEEP_BYTES = std::size_t{1} << 20;
inline constexpr std::int64_t RECORD_LINE_LIMIT = std::int64_t{256} << 20;

// One item of a transfer list: a scalar or an array of integers, reals, logicals or texts.
// Output items may refer to temporaries (they live to the end of the call's full expression);
// input items must refer to writable storage.
class Item {
public:
    enum class Kind { Int32, Int64, Real4, Real8, Logical, Text };

    // An empty item: no elements (a slot of a table of items still to be filled).
    Item() : kind_(Kind::Int32), ptr_(nullptr), count_(0) {}
    Item(const int& x) : kind_(Kind::Int32), ptr_(&x), count_(1) {}
    Item(const long long& x) : kind_(Kind::Int64), ptr_(&x), count_(1) {}
    Item(const long& x) : kind_(Kind::Int64), ptr_(&x), count_(1) { static_assert(sizeof(long) == 8); }
    Item(const float& x) : kind_(Kind::Real4), ptr_(&x), count_(1) {}
    Item(const double& x) : kind_(Kind::Real8), ptr_(&x), count_(1) {}
    Item(const bool& x) = delete;  // a logical is stored as an integer: use Item::logical
    Item(std::span<const int> a) : kind_(Kind::Int32), ptr_(a.data()), count_(a.size()) {}
    Item(std::span<const float> a) : kind_(Kind::Real4), ptr_(a.data()), count_(a.size()) {}
    Item(std::span<const double> a) : kind_(Kind::Real8), ptr_(a.data()), count_(a.size()) {}
    Item(std::span<const long long> a) : kind_(Kind::Int64), ptr_(a.data()), count_(a.size()) {}
    Item(std::span<long long> a) : Item(std::span<const long long>(a)) {}
    Item(std::span<int> a) : Item(std::span<const int>(a)) {}
    Item(std::span<float> a) : Item(std::span<const float>(a)) {}
    Item(std::span<double> a) : Item(std::span<const double>(a)) {}
    // Texts: a text's length is its Fortran length (A without a width uses it).
    Item(const std::string& s) : kind_(Kind::Text), ptr_(s.data()), count_(1), len_(s.size()) {}
    Item(std::string_view s) : kind_(Kind::Text), ptr_(s.data()), count_(1), len_(s.size()) {}
    Item(const char* s) : Item(std::string_view(s)) {}
    template <std::size_t N>
    Item(const tuvel::FText<N>& t) : kind_(Kind::Text), ptr_(t.data()), count_(1), len_(N) {}
    template <std::size_t N>
    Item(std::span<const tuvel::FText<N>> a) : kind_(Kind::Text), ptr_(a.data()), count_(a.size()), len_(N) {}

    // A logical value held in an integer (true -1 or any non-zero, false 0); input stores -1/0.
    static Item logical(const int& x) { Item i(x); i.kind_ = Kind::Logical; return i; }
    static Item logical(std::span<const int> a) { Item i(a); i.kind_ = Kind::Logical; return i; }
    // A text of fixed length at p (len characters), count of them back to back.
    static Item text(const char* p, std::size_t len, std::size_t count = 1) {
        Item i(std::string_view(p, len)); i.count_ = count; return i;
    }

    Kind kind() const { return kind_; }
    std::size_t count() const { return count_; }
    std::size_t text_length() const { return len_; }
    // Element access for the transfer engine.
    const void* element(std::size_t k) const {
        const char* base = static_cast<const char*>(ptr_);
        switch (kind_) {
            case Kind::Int32:
            case Kind::Logical: return base + k * sizeof(int);
            case Kind::Int64: return base + k * sizeof(long long);
            case Kind::Real4: return base + k * sizeof(float);
            case Kind::Real8: return base + k * sizeof(double);
            case Kind::Text: return base + k * len_;
        }
        return base;
    }
    void* writable_element(std::size_t k) const { return const_cast<void*>(element(k)); }

private:
    Kind kind_;
    const void* ptr_;
    std::size_t count_;
    std::size_t len_ = 0;
};

using Items = std::initializer_list<Item>;

// ---- Units ---------------------------------------------------------------------------------
// Units 0 (standard error), 5 (standard input) and 6 (standard output) are connected at start.

struct OpenOptions {
    std::string file;                    // empty for SCRATCH (the layer names the file)
    std::string status = "UNKNOWN";      // OLD, NEW, UNKNOWN, REPLACE, SCRATCH
    std::string action = "";             // READ, WRITE, READWRITE; empty: both when the file
                                         // allows it, else what it allows
    std::string position = "ASIS";       // ASIS, REWIND, APPEND
    std::string form = "";               // FORMATTED, UNFORMATTED; empty: by access
    std::string access = "SEQUENTIAL";   // SEQUENTIAL, DIRECT
    int recl = 0;                        // record length for DIRECT (bytes), 0 none
};

int open_unit(int unit, const OpenOptions& options);
int close_unit(int unit, std::string_view status = "KEEP");  // KEEP or DELETE
int rewind_unit(int unit);
int backspace_unit(int unit);
int endfile_unit(int unit);
int flush_unit(int unit);
// A unit whose close (or an earlier write on it) failed: what was written did not all arrive.
struct CloseFailure {
    int unit = 0;
    std::string name;  // file name, or "standard output" / "standard error" / "standard input"
    int status = 0;    // I/O status of the close, or of the first write that failed
};
// Flush and close every unit (scratch files removed): the normal end of the process. Units 0, 5
// and 6 are connected to the standard streams again afterwards. Returns the units that failed,
// in unit order.
std::vector<CloseFailure> close_all_units();

struct InquireInfo {
    bool exists = false;
    bool opened = false;
    int unit = -1;           // unit connected to the file, -1 none
    std::string name;        // file name of the unit
    std::string form;        // FORMATTED / UNFORMATTED
    std::string access;      // SEQUENTIAL / DIRECT
    std::string action;      // READ / WRITE / READWRITE
};
int inquire_file(std::string_view name, InquireInfo& info);
int inquire_unit(int unit, InquireInfo& info);

// ---- Formatted transfers -------------------------------------------------------------------
// fmt is a format text such as "(1X,A8,1P,4E16.8)"; blanks in it are ignored.
int write_fmt(int unit, std::string_view fmt, Items items);
int read_fmt(int unit, std::string_view fmt, Items items);
// Direct-access formatted record rec (1-based).
int write_fmt_rec(int unit, long rec, std::string_view fmt, Items items);
int read_fmt_rec(int unit, long rec, std::string_view fmt, Items items);

// Records made already (each the text of one formatted record, no line end), written to a
// sequential formatted unit as write_fmt writes the records it makes.
int write_records(int unit, const std::vector<std::string>& records);

// List-directed (FMT=*).
int write_list(int unit, Items items);
int read_list(int unit, Items items);

// Internal files: one record of length reclen (the text is padded to it), or an array of records.
int write_internal(std::string& record, std::size_t reclen, std::string_view fmt, Items items);
int write_internal(std::vector<std::string>& records, std::size_t reclen, std::string_view fmt, Items items);
int read_internal(std::string_view record, std::string_view fmt, Items items);
int read_internal(std::span<const std::string> records, std::string_view fmt, Items items);
int read_list_internal(std::string_view record, Items items);

// The format engine on its own: the records a formatted write makes.
int format_records(std::string_view fmt, Items items, std::vector<std::string>& records);
// The same, with one flag per record appended to overflowed: true when a numeric field of the
// record did not fit its width (the field is then all asterisks).
int format_records(std::string_view fmt, Items items, std::vector<std::string>& records,
                   std::vector<bool>& overflowed);

// ---- Unformatted transfers -----------------------------------------------------------------
int write_unf(int unit, Items items);
// Several sequential records in one transfer: the items taken per_record at a time (a last group
// of fewer items is a record too; 0: all items one record), each group one record, the bytes the same as those of as many
// write_unf calls. written gets the records written before the first one that failed (all of
// them on success; a failed write of several gathered records counts none of them). Returns the
// I/O status of the first failure, else 0.
int write_unf_records(int unit, std::span<const Item> items, std::size_t per_record, int& written);
int read_unf(int unit, Items items);
int write_unf_rec(int unit, long rec, Items items);
int read_unf_rec(int unit, long rec, Items items);

// Variadic conveniences: fio::write(6, "(1X,A,I5)", name, n).
template <class... A>
int write(int unit, std::string_view fmt, const A&... a) { return write_fmt(unit, fmt, {Item(a)...}); }
template <class... A>
int read(int unit, std::string_view fmt, const A&... a) { return read_fmt(unit, fmt, {Item(a)...}); }

}  // namespace fio
