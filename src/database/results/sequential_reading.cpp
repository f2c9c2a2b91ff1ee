// The next record of the current input results file (GREC73, GREC73_R): by a walk through the
// group's pointer table on a direct-access file, or the next record of a sequential interface
// file, whose record names and type codes tell how many lines make a record.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "database/results/data_groups.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/reader_support.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/result_files.hpp"
#include "database/results/results_layer.hpp"

using namespace results;

namespace {

constexpr int TEXT_LINE = 72;       // characters of a "TEXT" or "DATE" line
constexpr int TEXT_LINE_WORDS = 19;  // words of a packed 72-character line
constexpr int TD_LINE_LIMIT = 64;    // characters of a TD line buffer

bool starts_with(const tuvel::FText<8>& name, std::string_view head) { return name.view().substr(0, head.size()) == head; }

// One call of a sequential reader on the current input file.
class SequentialReader {
public:
    SequentialReader(const ReaderVariant& v, ResultFileEntry& file, tuvel::TextField CNAME, int& NW,
                     std::span<float> RBUF, int& NWMAX, int& IERR)
        : v_(v), f_(file), CNAME_(CNAME), NW_(NW), NWMAX_(NWMAX), IERR_(IERR) {
        const long cap = std::min<long>(NWMAX, static_cast<long>(RBUF.size()));
        cap_ = static_cast<int>(std::clamp(cap, 0L, static_cast<long>(INT_MAX)));
        r_ = RBUF.first(static_cast<std::size_t>(cap_));
    }

    void run();

private:
    const ReaderVariant& v_;
    SequentialFile f_;
    tuvel::TextField CNAME_;
    int& NW_;
    int& NWMAX_;
    int& IERR_;
    int cap_ = 0;
    std::span<float> r_;
    tuvel::FText<8> name_;

    int printsw() const { return DATA_GROUP_TABLE.IPRINT; }
    float& w(int i) { return r_[static_cast<std::size_t>(i - 1)]; }
    std::span<float> words(int from, int to) {
        return r_.subspan(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(std::max(to - from + 1, 0)));
    }
    tuvel::Table1<float, 4>& held() { return f_.entry.held; }

    // Failures of the sequential paths.
    void read_error(int ios) {
        IERR_ = report_read_error(f_, ios, v_.status_with_unit, true);
        if (v_.sequential_return) error_return(v_.name, IERR_);
    }
    void limit(const std::string& line) {
        IERR_ = report_limit(f_, line);
        if (v_.sequential_return) error_return(v_.name, IERR_);
    }
    void count_error() { limit(count_line(name_.view())); }
    // A real of the record taken as a count; false (after the report) when it is none.
    bool count(int i, int& n) {
        if (counted(w(i), n)) return true;
        count_error();
        return false;
    }
    // The I/O status of a read inside a record whose size is known: an end of file is a failure.
    bool read_ok(int ios) {
        if (ios == 0) return true;
        read_error(ios);
        return false;
    }
    void shift_first_line() {
        for (int i = 4; i >= 1; --i) w(i + 1) = w(i);
    }

    bool first_line();
    bool header(int nw);
    void text_record();
    void counted_record();
    void td_record();
    void fixed_record();
    void scanned_record();
    enum class Width { Next, Stop, Data };
    Width format_record();
};

// The first line of the next record: held, or read. False when the call ends here.
bool SequentialReader::first_line() {
    ResultFileEntry& e = f_.entry;
    if (!(e.record_name == std::string_view(""))) {
        name_ = e.record_name;
        e.record_name = "";
        for (int i = 1; i <= 4; ++i) w(i) = e.held(i);
    } else {
        const int ios = f_.read_first(name_, words(1, 4));
        if (ios == -1) {
            IERR_ = -7301;
            vur::print("(A)", "     End of result file data.");
            return false;
        }
        if (ios != 0) {
            read_error(ios);
            return false;
        }
    }
    CNAME_.assign(name_.view());
    if (printsw() >= 2) vur::print("(A,A,A,A8)", "     ", v_.name, ", IDGR: ", name_);
    if (printsw() >= 3) trace_values(v_.trace_blanks, name_.view(), r_, 4);
    return true;
}

void SequentialReader::run() {
    IERR_ = 0;
    NW_ = 0;
    if (cap_ < 5) {
        IERR_ = -7304;
        vur::print("(A)", "     Record is too long to fit in record array.");
        error_return(v_.name, IERR_);
        return;
    }
    for (;;) {
        if (!first_line()) return;
        NW_ = NEAREST_INTEGER(w(1));
        const bool negative = w(1) <= -0.5f;
        bool is_header = negative;
        if (negative && !v_.every_negative_header) {
            int IND = 0, nref = 0, cls = 0, ist = 0;
            FIND_DATA_GROUP(name_.view(), IND, nref, cls, ist);
            const bool open_group = IND != 0 && ist == 0;
            is_header = !f_.formatted || (!open_group && cls != 2 && cls != 3 && cls != 4);
        }
        if (is_header) {
            // The header's word count must be a count before any arithmetic on it.
            int nw = 0;
            if (!count(1, nw) || !header(nw)) return;
            continue;
        }
        if (name_ == std::string_view("IEND")) {
            if (NW_ == 0 || NW_ == 2 || NW_ == 4) {
                IERR_ = 7301;
                if (printsw() >= 1) vur::print("(A)", "     End of result file data.");
            } else if (NW_ == 1) {
                IERR_ = 7302;
                if (printsw() >= 1) vur::print("(A)", "     End of superelement results.");
            } else if (NW_ < 0 || NW_ > 4) {
                NW_ = 4;   // an ordinary record of the four values read
            }
            return;
        }
        if (name_ == std::string_view("ENDFILE")) {
            NW_ = 0;
            IERR_ = -7301;
            vur::print("(A)", "     End of result file data.");
            return;
        }
        if (name_ == std::string_view("IRECSIZE")) {
            int size = 0;
            if (!count(2, size)) return;
            f_.entry.record_size = size;
            continue;
        }
        if (name_ == std::string_view("TEXT") || name_ == std::string_view("DATE")) return text_record();
        if (name_ == std::string_view("BNWALO") || name_ == std::string_view("BEWALO1")) return counted_record();
        if (starts_with(name_, "FORMAT")) {
            const Width next = format_record();
            if (next == Width::Next) continue;
            if (next == Width::Stop) return;
            // a width neither up to 16 nor 24: a data record
        } else if (name_ == std::string_view("")) {
            vur::print("(A,A8)", "     Unsupported data type ignored.", name_);
            continue;
        }
        int IND = 0, nref = 0, cls = 0;
        FIND_DATA_GROUP(name_.view(), IND, nref, cls, IERR_);
        if (cls == 4) return td_record();
        if (cls == 0 || cls == 1) return fixed_record();
        return scanned_record();
    }
}

// A record named "FORMAT...": the width of the following numbers. Width 24 ends the call with
// 7354; a width above 16 other than 24 makes the record a data record.
SequentialReader::Width SequentialReader::format_record() {
    ResultFileEntry& e = f_.entry;
    int wdt = 0;
    if (name_ == std::string_view("FORMAT16")) {
        wdt = 16;
    } else if (name_ == std::string_view("FORMAT24")) {
        wdt = 24;
    } else {
        int rounded = 0;
        if (!count(2, rounded)) return Width::Stop;
        wdt = static_cast<int>(w(2));   // integer part
    }
    if (wdt == 24) {
        e.width = 24;
        IERR_ = 7354;
        NW_ = 0;
        return Width::Stop;
    }
    if (wdt <= 16) {
        e.width = wdt;
        return Width::Next;
    }
    return Width::Data;
}

// A pointer-table header: the group is set up on the current output file. False when the call
// ends here.
bool SequentialReader::header(int nw) {
    int t = 0, d1 = 0, d2 = 0, d3 = 0;
    if (nw >= -3) {
        t = -nw - 1;
        if (!count(2, d1) || !count(3, d2)) return false;
    } else {
        if (!count(2, t) || !count(3, d1) || !count(4, d2)) return false;
        const int n = -nw;   // the header's values
        if (nw <= -5) {
            if (n > cap_) {
                limit(rbuf_line(cap_));
                return false;
            }
            if (!read_ok(f_.read_values(words(5, n)))) return false;
            if (!count(5, d3)) return false;
        }
        ResultFileEntry* out = RESULT_FILE_TABLE.output_entry();
        if (static_cast<std::int64_t>(n) > static_cast<std::int64_t>(t) + 2 && t + 3 >= 1) {
            int wdt = 0;
            if (!count(t + 3, wdt)) return false;
            if (out) out->width = wdt;
            if (wdt == 24) t += 200;
        } else if (out) {
            out->width = f_.entry.width;
        }
    }
    const std::array<int, 3> dims{d1, d2, d3};
    int ist = 0;
    PTAB73(name_.view(), dims, t, ist);
    if (ist < 0) {
        IERR_ = ist;
        error_return(v_.name, IERR_);
        return false;
    }
    return true;
}

// "TEXT" and "DATE": four header values, then the number of lines given by the third of them.
void SequentialReader::text_record() {
    if (printsw() >= 1) vur::print("(A,A8)", std::string(static_cast<std::size_t>(v_.trace_blanks), ' '), name_);
    shift_first_line();
    w(1) = 5.0f;
    NW_ = 5;
    int n = 0;
    if (!count(4, n)) return;
    std::string line(TEXT_LINE, ' ');
    for (int j = 1; j <= n; ++j) {
        if (NW_ + TEXT_LINE_WORDS > cap_) {
            IERR_ = 7304;
            NWMAX_ = NW_;
            held()(3) = static_cast<float>(j);
            held()(4) = static_cast<float>(n);
            w(1) = static_cast<float>(NW_);
            return;
        }
        if (!read_ok(f_.read_text(line, false))) return;
        if (printsw() >= 1) vur::print("(A,A)", "     ", line);
        NW_ += pack_line(r_, NW_ + 1, line);
    }
    w(1) = static_cast<float>(NW_);
}

// "BNWALO" and "BEWALO1": the length follows from the third and fourth values.
void SequentialReader::counted_record() {
    shift_first_line();
    int p = 0, q = 0;
    if (!count(4, p) || !count(5, q)) return;
    const std::int64_t L = name_ == std::string_view("BNWALO")
                               ? static_cast<std::int64_t>(p + 1LL) * q + 5
                               : static_cast<std::int64_t>(3LL * p + 4) * q + 6;
    if (L < 5 || L > INT_MAX) {
        count_error();
        return;
    }
    w(1) = static_cast<float>(L);
    NW_ = static_cast<int>(L);
    if (L > cap_) {
        NW_ = cap_;
        IERR_ = 7304;
    }
    if (NW_ > 5) read_ok(f_.read_values(words(6, NW_)));
}

// TD records: name lines and text lines, their number and length given by the name and text
// codes (lines x 100 + characters).
void SequentialReader::td_record() {
    if (printsw() >= 3) vur::print("(A,A8)", std::string(static_cast<std::size_t>(v_.trace_blanks), ' '), name_);
    int c = 0, t = 0;
    if (!count(3, c) || !count(4, t)) return;
    if (c < 0 || t < 0) {
        count_error();
        return;
    }
    const int name_lines = c / 100, name_chars = c % 100, text_lines = t / 100, text_chars = t % 100;
    if (name_chars > TD_LINE_LIMIT || text_chars > TD_LINE_LIMIT) {
        limit(" *** ERROR: TD line buffer exceeds its limit of 64 characters");
        return;
    }
    const int name_words = (name_chars - 1) / 4 + 2, text_words = (text_chars - 1) / 4 + 2;
    const std::int64_t first_part =
        4 + static_cast<std::int64_t>(name_lines) * name_words + (text_lines >= 1 ? text_words : 0);
    if (first_part > cap_) {
        limit(rbuf_line(cap_));
        return;
    }
    int pos = 4;
    const auto line = [&](int chars) {
        std::string text(static_cast<std::size_t>(chars), ' ');
        if (!read_ok(f_.read_text(text, true))) return false;
        if (printsw() >= 3) vur::print("(8X,A)", text);
        pos += pack_line(r_, pos + 1, text);
        return true;
    };
    for (int k = 1; k <= name_lines; ++k)
        if (!line(name_chars)) return;
    for (int m = 1; m <= text_lines; ++m) {
        if (m > 1 && pos + text_words > cap_) {
            IERR_ = 7304;
            NWMAX_ = pos;
            held()(2) = static_cast<float>(text_chars);
            held()(3) = static_cast<float>(m);
            held()(4) = static_cast<float>(text_lines);
            NW_ = NEAREST_INTEGER(w(1));
            return;
        }
        if (!line(text_chars)) return;
    }
    NW_ = pos;
    w(1) = static_cast<float>(pos);
}

// Records whose first value is their length.
void SequentialReader::fixed_record() {
    int L = 0;
    if (!count(1, L)) return;
    if (L < 0) {
        count_error();
        return;
    }
    ResultFileEntry& e = f_.entry;
    const int size = e.record_size;
    if (!f_.formatted && size > 0) {
        NW_ = std::min(L, 4);
        for (int rest = L - 4; rest > 0;) {
            const int c = std::min(size, rest);
            if (NW_ + c > cap_) {
                IERR_ = 7304;
                held()(1) = static_cast<float>(rest);
                return;
            }
            if (printsw() >= 3) {
                vur::print("(A,A,A,A8,3I8)", "     ", v_.name, ", IDGR: ", name_, NW_ + 1, NW_ + c, c);
            }
            if (!read_ok(f_.read_values(words(NW_ + 1, NW_ + c)))) return;
            if (printsw() >= 3) vur::print("(8X,4E16.8)", words(NW_ + 1, NW_ + c));
            NW_ += c;
            rest -= c;
        }
        held()(1) = 0.0f;
        return;
    }
    NW_ = L;
    held()(1) = 0.0f;
    if (L > cap_) {
        IERR_ = 7304;
        NW_ = cap_ / 4 * 4;
        held()(1) = static_cast<float>(L - NW_);
    }
    if (f_.formatted) {
        if (NW_ <= 4) return;
        const int ios = f_.read_values(words(5, NW_));
        if (ios == fio::IOS_FLOAT_RANGE) {
            print_range_lines();
            if (any_infinite(words(5, NW_))) read_error(ios);
            return;
        }
        read_ok(ios);
        return;
    }
    // Unformatted without a record size: continuation records of a blank name and four values.
    for (int filled = 4; filled < NW_; filled += 4) {
        if (filled + 4 > cap_) {
            IERR_ = 7304;
            NWMAX_ = filled;
            held()(1) = static_cast<float>(L - filled);
            NW_ = filled;
            return;
        }
        tuvel::FText<8> next;
        const int ios = f_.read_first(next, words(filled + 1, filled + 4));
        if (!read_ok(ios)) return;
        if (!(next == std::string_view(""))) {
            // The next record began before this one was complete.
            e.record_name = next;
            for (int i = 1; i <= 4; ++i) e.held(i) = w(filled + i);
            read_error(-1);
            return;
        }
    }
}

// Records of blank-named continuation lines that end where the next record's first line begins.
void SequentialReader::scanned_record() {
    shift_first_line();
    w(1) = 5.0f;
    NW_ = 5;
    ResultFileEntry& e = f_.entry;
    for (;;) {
        if (NW_ + 4 > cap_) {
            IERR_ = 7304;
            NWMAX_ = NW_;
            return;
        }
        if (printsw() >= 3) vur::print("(A,A,A,A8,3I8)", "     ", v_.name, ", IDGR: ", name_, NW_ + 1, NW_ + 4, 4);
        tuvel::FText<8> next;
        const int ios = f_.read_first(next, words(NW_ + 1, NW_ + 4));
        if (ios == -1) {
            e.record_name = "ENDFILE ";
            e.held(1) = 0.0f;
            return;
        }
        if (ios != 0) {
            read_error(ios);
            return;
        }
        if (!(next == std::string_view(""))) {
            e.record_name = next;
            for (int i = 1; i <= 4; ++i) e.held(i) = w(NW_ + i);
            return;
        }
        NW_ += 4;
        w(1) = static_cast<float>(NW_);
    }
}

void read_next(const ReaderVariant& v, tuvel::TextField CNAME, int& NW, std::span<float> RBUF, int& NWMAX, int& IERR) {
    IERR = 0;
    NW = 0;
    ResultFileEntry* e = RESULT_FILE_TABLE.input_entry();
    const tuvel::FText<11> kind = e && e->file != 0 ? e->kind : tuvel::FText<11>();
    if (kind == std::string_view("TEBRIX")) return read_next_direct(v, CNAME, NW, RBUF, NWMAX, IERR);
    if (kind == std::string_view("FORMATTED") || kind == std::string_view("UNFORMATTED"))
        return read_next_sequential(v, *e, CNAME, NW, RBUF, NWMAX, IERR);
    IERR = -7308;
    vur::print("(A,A11)", "     Impossible file type for operation. ", kind);
    error_return(v.name, IERR);
}

}  // namespace

void results::read_next_sequential(const ReaderVariant& v, ResultFileEntry& file, tuvel::TextField CNAME, int& NW,
                                   std::span<float> RBUF, int& NWMAX, int& IERR) {
    SequentialReader(v, file, CNAME, NW, RBUF, NWMAX, IERR).run();
}

void GREC73(tuvel::TextField CNAME, int& NW, std::span<float> RBUF, int& NWMAX, int& IERR) {
    read_next(READER_GREC73, CNAME, NW, RBUF, NWMAX, IERR);
}

void GREC73_R(tuvel::TextField CNAME, int& NW, std::span<float> RBUF, int& NWMAX, int& IERR) {
    read_next(READER_GREC73_R, CNAME, NW, RBUF, NWMAX, IERR);
}
