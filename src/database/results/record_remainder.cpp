// The remaining part of a record (GREM73, GREM73_R): any words of a record on a direct-access
// file from a given position on, or the rest of a sequential record that the reader cut at the
// caller's buffer, read on from the state the reader left in the file's entry.
#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "database/results/data_groups.hpp"
#include "database/results/reader_support.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/result_files.hpp"
#include "database/results/results_layer.hpp"

using namespace results;

namespace {

constexpr int TEXT_LINE = 72;
// Upper bound for the kept line length of TD records, and the length used when the kept value is
// unusable.
constexpr int TD_LINE_LIMIT = 64;

// One call of GREM73 or GREM73_R; `routine` names the error-return line.
class Remainder {
public:
    // The capacity is the smaller of NWMAX and the span's length, at least 0, and r_ is cut to it,
    // so that later reads stay within both. NWG, NWMAX and IERR are held as references: what the
    // methods set reaches the caller at once, and the object must not outlive the call.
    Remainder(const char* routine, std::string_view CNAME, int& NWG, std::span<const int> IREF, int NREF, int IPOS,
              std::span<float> RBUF, int& NWMAX, int& IERR)
        : routine_(routine), CNAME_(CNAME), name_(name8(CNAME)), NWG_(NWG), IREF_(IREF), NREF_(NREF), IPOS_(IPOS),
          NWMAX_(NWMAX), IERR_(IERR) {
        const long cap = std::min<long>(NWMAX, static_cast<long>(RBUF.size()));
        cap_ = static_cast<int>(std::clamp(cap, 0L, static_cast<long>(INT_MAX)));
        r_ = RBUF.first(static_cast<std::size_t>(cap_));
    }

    void run();

private:
    const char* routine_;
    std::string_view CNAME_;
    tuvel::FText<8> name_;
    int& NWG_;
    std::span<const int> IREF_;
    int NREF_;
    int IPOS_;
    int& NWMAX_;
    int& IERR_;
    int cap_ = 0;
    std::span<float> r_;
    int IND_ = 0, nref_ = 0, cls_ = 0;

    int printsw() const { return DATA_GROUP_TABLE.IPRINT; }
    // Words from..to of the buffer, counted from 1 with both ends included; a range with to below
    // from is empty.
    std::span<float> words(int from, int to) {
        return r_.subspan(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(std::max(to - from + 1, 0)));
    }
    void direct();
    void sequential(ResultFileEntry& e);
    void text_lines(SequentialFile& f);
    void length_prefixed(SequentialFile& f);
    void scanned(SequentialFile& f);

    // -7304: the rest cannot be split to fit the caller's buffer.
    void too_long(int rest) {
        IERR_ = -7304;
        std::array<int, MAX_RESULT_FILES> sizes{};
        // The record sizes of all result files go into the message, to be compared with the buffer
        // length.
        for (int i = 1; i <= MAX_RESULT_FILES; ++i) sizes[static_cast<std::size_t>(i - 1)] = RESULT_FILE_TABLE.entry(i).record_size;
        vur::print("(A)", "     Record is too long to fit in record array.");
        vur::print("(A,A8,A,I6,A,I6,A,10I6)", "     IDGR: ", name_, " NWR: ", rest, " NREC:", NWMAX_, " LENREC:", sizes);
        error_return(routine_, IERR_);
    }
    // A failed read of words from..to: the status lines; on an unformatted file also the words.
    void read_error(const SequentialFile& f, int ios, int from, int to) {
        IERR_ = report_read_error(f, ios, false, false);
        if (!f.formatted) {
            vur::print("(A,A8,3I8)", "     GREM73, IDGR: ", name_, from, to, to - from + 1);
            vur::print("(8X,4E16.8)", words(from, to));
        }
    }
};

// The group lookup also sets the first value of IERR. The kind of the input file then selects the
// path; without an open input file the kind is blank and the call ends with -7308.
void Remainder::run() {
    FIND_DATA_GROUP(CNAME_, IND_, nref_, cls_, IERR_);
    ResultFileEntry* e = RESULT_FILE_TABLE.input_entry();
    const tuvel::FText<11> kind = e && e->file != 0 ? e->kind : tuvel::FText<11>();
    if (kind == std::string_view("TEBRIX")) return direct();
    if (kind == std::string_view("FORMATTED") || kind == std::string_view("UNFORMATTED")) return sequential(*e);
    IERR_ = -7308;
    vur::print("(A,A11)", "     Impossible file type for operation. ", kind);
    error_return(routine_, IERR_);
}

// ---- direct access --------------------------------------------------------------------------------

void Remainder::direct() {
    const std::array<int, 3> r{ref_at(IREF_, 1), ref_at(IREF_, 2), ref_at(IREF_, 3)};
    if (printsw() >= 4)
        vur::print("(A,A8,3I8)", "     GREM73, IDGR: ", name_, std::span<const int>(r.data(), static_cast<std::size_t>(std::clamp(NREF_, 1, 3))));
    if (IND_ == 0) {
        IERR_ = 7309;
        if (printsw() >= 1) vur::print("(A,A8)", "     Pointer table does not exist, IDGR: ", name_);
        return;
    }
    DataGroupEntry g = DATA_GROUP_TABLE.entry(IND_);
    // The checks and messages from here on use the number of references kept for the group, nref_;
    // the caller's NREF served the trace line alone.
    const std::span<const int> shown(r.data(), static_cast<std::size_t>(std::clamp(nref_, 1, 3)));
    bool valid = false;
    if (nref_ <= 1) {
        // A table of one reference is bounded by the references in use, NWTAB, whereas larger
        // tables are bounded by their allocated dimensions.
        valid = g.NWTAB != 0 && r[0] >= 1 && r[0] <= g.NWTAB;
    } else {
        // Without a completed table a group of two references has its own status, 7321; a group of
        // three falls through to 7305.
        if (nref_ == 2 && g.NWALL < 1) {
            IERR_ = 7321;
            if (printsw() >= 1) vur::print("(A,A8)", "     Pointer table is temporary and not completed.", name_);
            return;
        }
        valid = g.NWALL >= 1 && r[0] >= 1 && r[0] <= g.NWALL && r[1] >= 1 && r[1] <= g.NWALL2 &&
                (nref_ == 2 || (r[2] >= 1 && r[2] <= g.NWALL3));
    }
    if (!valid) {
        IERR_ = 7305;
        if (printsw() >= 1) print_refs("     Reference outside pointer table. IDGR: ", CNAME_, nref_, shown);
        return;
    }
    g.IDSEQ = r[0];
    if (nref_ >= 2) g.LREF2 = r[1];
    if (nref_ >= 3) g.LREF3 = r[2];

    int ptr = 0;
    if (!read_slot(g, slot_position(g, nref_, r[0], r[1], r[2]), ptr)) {
        IERR_ = -7324;
        vur::print("(A,A8)", "     Error reading from pointer table. IDGR: ", name_);
        error_return(routine_, IERR_);
        return;
    }
    // The references are valid, but no record has been established in this slot.
    if (ptr <= 0) {
        IERR_ = 7306;
        if (printsw() >= 1) print_refs("     Record does not exist. IDGR: ", CNAME_, nref_, shown);
        return;
    }
    const int precision = precision_class(g.NRTAB);
    const auto read_failure = [&] {
        IERR_ = -7325;
        vur::print("(A,A8,2I8)", "     Error reading from results file. IDGR: ", name_, IPOS_, NWMAX_);
        error_return(routine_, IERR_);
    };
    std::array<float, 1> first{};
    if (!read_record_words(g.IFTAB, ptr, 1, first, precision, STAGING_READER)) return read_failure();
    int L = 0;
    // Word 1 counts itself, so a length below 1 cannot be right. It must be checked before it is
    // used to bound the read.
    if (!counted(first[0], L) || L < 1) {
        NWG_ = L;
        IERR_ = -7356;
        print_damaged(CNAME_, ptr, L, nref_, shown);
        error_return(routine_, IERR_);
        return;
    }
    if (IPOS_ > L || IPOS_ < 1) {
        // NWG returns the record's full length here, which tells the caller which positions are
        // possible.
        NWG_ = L;
        IERR_ = 7332;
        if (printsw() >= 1) vur::print("(A,A8,2I8)", "     Pointer is outside record size. ", name_, r[0], IPOS_);
        return;
    }
    // With length 120 and IPOS 101, 20 words remain; a capacity of 15 delivers 15 with status
    // 7304, and the caller can go on from IPOS 116.
    int n = L - IPOS_ + 1;
    if (n > cap_) {
        NWG_ = cap_;
        IERR_ = 7304;
        n = cap_;
    } else {
        NWG_ = n;
    }
    // ptr addresses word 1, so word IPOS lies IPOS - 1 further on.
    if (!read_record_words(g.IFTAB, ptr + IPOS_ - 1, n, r_, precision, STAGING_READER)) return read_failure();
    if (printsw() >= 4) trace_values(19, CNAME_, r_, n);
}

// ---- sequential files ---------------------------------------------------------------------------

void Remainder::sequential(ResultFileEntry& e) {
    if (printsw() >= 4) vur::print("(A,A8)", "     GREM73, IDGR: ", name_);
    // A record that ended on the first line of the next one has nothing left to read.
    if (!(e.record_name == std::string_view(""))) {
        NWG_ = 0;
        IERR_ = 7332;
        return;
    }
    SequentialFile f(e);
    // The group's class tells how the end of the record is known: by a line count for texts, by a
    // word count for classes 0 and 1, and by the start of the next record for the others.
    if (cls_ == 4) return text_lines(f);
    if (cls_ == 0 || cls_ == 1) return length_prefixed(f);
    scanned(f);
}

// Further lines of a cut text record: 72-character lines of "TEXT" and "DATE", lines of the
// kept length of TD records.
void Remainder::text_lines(SequentialFile& f) {
    int j = 0, m = 0;
    // Held value 3 is the next line to read and held value 4 the last one. With the last below the
    // next, the record has already been read to its end.
    if (!counted(f.entry.held(3), j) || !counted(f.entry.held(4), m) || m < j) return;
    const bool td = !(name_ == std::string_view("TEXT") || name_ == std::string_view("DATE"));
    int chars = TEXT_LINE;
    if (td && (!counted(f.entry.held(2), chars) || chars < 0 || chars > TD_LINE_LIMIT)) chars = TD_LINE_LIMIT;
    // Four characters go into a word and each line takes one word more: 72 characters give 71 / 4
    // + 2 = 19 words, 64 give 17.
    const int line_words = (chars - 1) / 4 + 2;
    // Not even one line would fit, so repeated calls could never get through the record.
    if (cap_ < line_words) return too_long((m - j + 1) * line_words);
    int R = 1;
    std::string line(static_cast<std::size_t>(chars), ' ');
    for (int l = j; l <= m; ++l) {
        // Tested before the line is read, so that a line that does not fit stays on the file. With
        // 19 words a line and a capacity of 40, two lines are delivered, NWMAX becomes 38 and the
        // next call resumes at line l.
        if (l > j && R - 1 + line_words > cap_) {
            IERR_ = 7304;
            NWMAX_ = R - 1;
            f.entry.held(3) = static_cast<float>(l);
            f.entry.held(4) = static_cast<float>(m);
            return;
        }
        const int ios = f.read_text(line, td);
        if (ios != 0) return read_error(f, ios, R, R + line_words - 1);
        if (printsw() >= 1) vur::print("(A,A)", "     ", line);
        // pack_line returns the words it used, and R moves on by that number to the next free
        // word.
        const int nw = pack_line(r_, R, line);
        R += nw;
        NWG_ += nw;
    }
    f.entry.held(3) = static_cast<float>(m + 1);   // nothing left of this record
}

// The rest of a record whose first value is its length.
void Remainder::length_prefixed(SequentialFile& f) {
    ResultFileEntry& e = f.entry;
    int rest = 0;
    // Held value 1 is the number of words still to come; each pass through here lowers it, and 0
    // marks the record as finished.
    if (!counted(e.held(1), rest)) {
        IERR_ = report_limit(f, count_line(CNAME_));
        return;
    }
    if (rest <= 0) {
        // Nothing is left: a read here would take the next record's first line.
        NWG_ = 0;
        IERR_ = 7332;
        return;
    }
    if (f.formatted) {
        if (rest > cap_) {
            if (cap_ < 4) return too_long(rest);
            IERR_ = 7304;
            // A cut is made after a whole group of four. With 30 words left and a capacity of 18,
            // 16 are read and 14 are kept for the next call; a capacity below 4 cannot take one
            // group and gives -7304.
            NWG_ = cap_ / 4 * 4;
            e.held(1) = static_cast<float>(rest - NWG_);
        } else {
            NWG_ = rest;
            e.held(1) = 0.0f;
        }
        const int ios = f.read_values(words(1, NWG_));
        // Values outside the real range get a message, but they count as a failed read only if one
        // of them became infinite.
        if (ios == fio::IOS_FLOAT_RANGE) {
            print_range_lines();
            if (any_infinite(words(1, NWG_))) read_error(f, ios, 1, NWG_);
        } else if (ios != 0) {
            read_error(f, ios, 1, NWG_);
        }
    } else {
        const int size = e.record_size;
        if (size <= 0) {
            // Without a record size the continuation records cannot be told apart.
            IERR_ = report_read_error(f, 0, false, false);
            return;
        }
        // A record on the file is read whole, so the buffer must take at least one, unless the
        // entire rest fits and is shorter than a record.
        if (rest > cap_ && cap_ < size) return too_long(rest);
        int R = 1;
        while (rest > 0) {
            const int c = std::min(size, rest);
            // Stops before a record that does not fit. With size 20, 50 words left and a capacity
            // of 45, two records are read, NWG is 40 and 10 words stay in held value 1.
            if (R + c - 1 > cap_) {
                NWG_ = R - 1;
                IERR_ = 7304;
                e.held(1) = static_cast<float>(rest);
                return;
            }
            const int ios = f.read_values(words(R, R + c - 1));
            if (ios != 0) return read_error(f, ios, R, R + c - 1);
            if (printsw() >= 3) {
                vur::print("(A,A8,3I8)", "     GREM73, IDGR: ", name_, R, R + c - 1, c);
                vur::print("(8X,4E16.8)", words(R, R + c - 1));
            }
            R += c;
            rest -= c;
        }
        e.held(1) = 0.0f;
        NWG_ = R - 1;
    }
    if (printsw() >= 4 && IERR_ >= 0) trace_values(19, CNAME_, r_, NWG_);
}

// Further continuation lines of a record that ends where the next record begins.
void Remainder::scanned(SequentialFile& f) {
    ResultFileEntry& e = f.entry;
    // NWG counts from the start of the record here, not from the start of the buffer: IPOS 21 and
    // two lines of four words give 28.
    NWG_ = IPOS_ - 1;
    for (int R = 1;;) {
        // A line is read straight into the buffer, so four free words are needed even if it proves
        // to belong to the next record. No state is needed at a cut, since the next call simply
        // reads the following line.
        if (R + 3 > cap_) {
            IERR_ = 7304;
            NWMAX_ = R - 1;
            return;
        }
        if (printsw() >= 3) vur::print("(A,A8,3I8)", "     GREM73, IDGR: ", name_, R, R + 3, 4);
        tuvel::FText<8> next;
        const int ios = f.read_first(next, words(R, R + 3));
        if (ios == -1) {
            // The end of the file is kept as a name, so that another call finds the name slot
            // filled and returns 7332 without reading.
            e.record_name = "ENDFILE ";
            e.held(1) = 0.0f;
            return;
        }
        if (ios != 0) return read_error(f, ios, R, R + 3);
        // A name on the line means that the next record has begun. Its name and four values are
        // kept in the entry, because the line cannot be read again; the values also remain in the
        // buffer behind the words that count.
        if (!(next == std::string_view(""))) {
            e.record_name = next;
            for (int i = 1; i <= 4; ++i) e.held(i) = r_[static_cast<std::size_t>(R + i - 2)];
            // The first line read already belonged to the next record, so nothing was left of this
            // one.
            if (R == 1) IERR_ = 7332;
            return;
        }
        R += 4;
        // Raised only after the line is known to belong to this record.
        NWG_ = IPOS_ - 1 + (R - 1);
    }
}

}  // namespace

void GREM73(std::string_view CNAME, int& NWG, std::span<const int> IREF, int NREF, int IPOS, std::span<float> RBUF,
            int& NWMAX, int& IERR) {
    // The object lives for this one statement; what a later call needs is kept in the file's
    // entry.
    Remainder("GREM73", CNAME, NWG, IREF, NREF, IPOS, RBUF, NWMAX, IERR).run();
}

void GREM73_R(std::string_view CNAME, int& NWG, std::span<const int> IREF, int NREF, int IPOS, std::span<float> RBUF,
              int& NWMAX, int& IERR) {
    Remainder("GREM73_R", CNAME, NWG, IREF, NREF, IPOS, RBUF, NWMAX, IERR).run();
}
