// Shared work of the readers of the results layer.
#include "database/results/reader_support.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "database/results/packed_text.hpp"
#include "database/results/results_layer.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/md_transfers.hpp"
#include "platform/fortran_io.hpp"
#include "platform/iostat_text.hpp"

namespace results {

// Rejects NaN, both infinities and anything that rounds outside -2147483647 to 2147483647, leaving
// n untouched; 2.5 gives 3 and -2.5 gives -3. INT_MIN is refused as well, so an accepted n can be
// negated without overflow.
bool counted(float value, int& n) {
    if (std::isnan(value)) return false;
    // The range test is done in double because float cannot hold INT_MAX exactly, and casting an
    // out-of-range value to int would be undefined.
    const double r = std::round(static_cast<double>(value));
    if (r > static_cast<double>(INT_MAX) || r < -static_cast<double>(INT_MAX)) return false;
    n = static_cast<int>(r);
    return true;
}

// Copies the bits instead of converting the value: a record mixes reals and integers in the same
// 4-byte words, and a numeric cast would change the integer stored there.
int int_word(std::span<const float> r, int i) {
    int w = 0;
    std::memcpy(&w, &r[static_cast<std::size_t>(i - 1)], 4);
    return w;
}

void set_int_word(std::span<float> r, int i, int w) { std::memcpy(&r[static_cast<std::size_t>(i - 1)], &w, 4); }

// dest must have room for n words. When a transfer fails, the single-precision path leaves dest
// untouched, while the staged path may already have filled its leading parts.
bool read_record_words(int ifile, int ptr, int n, std::span<float> dest, int precision, int staging) {
    // Nothing is transferred for an empty request, but an error flag that is already negative
    // still makes the result false.
    if (n <= 0) return flag() >= 0;
    if (precision >= 2) {
        // Static, like the word buffer further down, so calls share it and must not overlap.
        static std::array<float, STAGING_READER> stage;
        // The lower bound of 1 keeps the loop moving and the upper bound keeps each part inside
        // the stage. With staging 1152, n = 3000 is read as 1152, 1152 and 696 words.
        const int part = std::clamp(staging, 1, STAGING_READER);
        int ipt = ptr;
        for (int done = 0; done < n;) {
            const int c = std::min(part, n - done);
            MARD02(ifile, ipt, c, std::span<float>(stage.data(), static_cast<std::size_t>(c)));
            if (flag() < 0) return false;
            std::memcpy(dest.data() + done, stage.data(), static_cast<std::size_t>(c) * 4);
            done += c;
        }
        return true;
    }
    // Grows to the largest record read so far and is then reused, so repeated reads do not
    // allocate.
    static std::vector<int> words;
    if (words.size() < static_cast<std::size_t>(n)) words.resize(static_cast<std::size_t>(n));
    int ipt = ptr;
    MARS02(ifile, ipt, n, std::span<int>(words.data(), static_cast<std::size_t>(n)));
    if (flag() < 0) return false;
    std::memcpy(dest.data(), words.data(), static_cast<std::size_t>(n) * 4);
    return true;
}

// A false result means a failed transfer, whereas true with value 0 means that there is no record,
// so callers have to test both.
bool read_slot(const DataGroupEntry& g, std::int64_t pos, int& value) {
    value = 0;
    if (pos < 1 || pos > INT_MAX) return true;   // no slot there: no record
    std::array<int, 1> w{};
    int ip = static_cast<int>(pos);
    // A positive IATAB selects the in-core table; otherwise the slot is read from the group's
    // file.
    if (g.IATAB > 0) NCDR01(g.IATAB, ip, 1, w);
    else MARI02(g.IFTAB, ip, 1, w);
    value = w[0];
    return flag() >= 0;
}

bool read_slots(const DataGroupEntry& g, std::int64_t pos, int n) {
    // The sum is 64-bit, so it cannot wrap. If even the last slot lies beyond the int range, all n
    // words are zeroed and read as empty slots.
    if (pos < 1 || pos + n - 1 > INT_MAX) {
        std::fill_n(CONTROL_RECORD_BUFFER.word.data(), n, 0);
        return true;
    }
    int ip = static_cast<int>(pos);
    const std::span<int> buf = crb_from(1).first(static_cast<std::size_t>(n));
    if (g.IATAB > 0) NCDR01(g.IATAB, ip, n, buf);
    else MARI02(g.IFTAB, ip, n, buf);
    return flag() >= 0;
}

// link is 0 after a failure. With ptr = 100, class 2 reads word 99; otherwise an integer size of 2
// reads words 98 and 99 and takes the link from 98.
bool read_chain_word(const DataGroupEntry& g, int precision, int ptr, int& link) {
    link = 0;
    if (precision >= 2) {
        std::array<float, 1> w{};
        int ipt = ptr - 1;
        MARD02(g.IFTAB, ipt, 1, w);
        if (flag() < 0) return false;
        std::memcpy(&link, w.data(), 4);
        return true;
    }
    // An "OLD" or "READ" open leaves the integer size 0: a link is at least one word.
    const int n = std::clamp(MDIP02(g.IFTAB), 1, 2);
    if (flag() < 0) return false;
    std::array<int, 2> w{};
    int ipt = ptr - n;
    MARS02(g.IFTAB, ipt, n, std::span<int>(w.data(), static_cast<std::size_t>(n)));
    if (flag() < 0) return false;
    link = w[0];
    return true;
}

namespace {

// name and file record which group the chain belongs to, so that chain_step can tell when an entry
// number has passed to another group.
struct ChainTrack {
    tuvel::FText<8> name;
    int file = 0;
    std::vector<int> records;
};
std::map<int, ChainTrack>& chains() {
    static std::map<int, ChainTrack> m;
    return m;
}

tuvel::FText<8> entry_name(int IND) { return DATA_GROUP_TABLE.name(data_group_number(IND)); }

}  // namespace

// Discards whatever was remembered for this entry, leaving ptr as the only record met.
void chain_start(int IND, const DataGroupEntry& g, int ptr) {
    ChainTrack& c = chains()[IND];
    c.name = entry_name(IND);
    c.file = g.IFTAB;
    c.records.assign(1, ptr);
}

// After a start at 500, a step to 800 returns true and a link back to 500 returns false, which
// lets a caller stop instead of looping forever.
bool chain_step(int IND, const DataGroupEntry& g, int ptr) {
    ChainTrack& c = chains()[IND];
    // A changed name or file means the remembered records belong to another group, so the chain
    // restarts at ptr; comparing against them could report a false loop.
    if (!(c.name == entry_name(IND)) || c.file != g.IFTAB) {
        chain_start(IND, g, ptr);
        return true;
    }
    if (std::find(c.records.begin(), c.records.end(), ptr) != c.records.end()) return false;
    c.records.push_back(ptr);
    return true;
}

// Harmless when the entry has no chain.
void chain_forget(int IND) { chains().erase(IND); }

// References count from 1 and the last one varies fastest, so IPTAB is the position just before
// the first slot. With IPTAB 100, NWALL2 4 and NWALL3 3, references (2,3) give 100 + 4 + 3 = 107
// and (2,3,1) give 100 + (4 + 2) * 3 + 1 = 119. The products are 64-bit; the slot readers check
// the range.
std::int64_t slot_position(const DataGroupEntry& g, int nref, int r1, int r2, int r3) {
    const std::int64_t base = g.IPTAB;
    if (nref <= 1) return base + r1;
    if (nref == 2) return base + static_cast<std::int64_t>(r1 - 1) * g.NWALL2 + r2;
    return base + (static_cast<std::int64_t>(r1 - 1) * g.NWALL2 + r2 - 1) * g.NWALL3 + r3;
}

// At most three references are passed on, matching the 3I8 field of the format.
void print_refs(std::string_view head, std::string_view CNAME, int nref, std::span<const int> refs) {
    vur::print("(A,A8,A,I4,A,3I8)", head, name8(CNAME), " NREF:", nref, " IREF:",
               refs.first(std::min<std::size_t>(refs.size(), 3)));
}

void print_damaged(std::string_view CNAME, int ptr, int nwg, int nref, std::span<const int> refs) {
    vur::print("(A,A,A8)", "     Record is empty or destroyed.", " IDGR:", name8(CNAME));
    vur::print("(A,I12,A,I8)", "     POINTER:", ptr, " NWG:", nwg);
    vur::print("(A,I4,A,3I8)", "     NREF:", nref, " IREF:", refs.first(std::min<std::size_t>(refs.size(), 3)));
}

void trace_values(int blanks, std::string_view CNAME, std::span<const float> r, int nw) {
    // The smallest of the span size, 4 and nw; a negative nw counts as 0, since the cast to an
    // unsigned size would otherwise make it huge.
    const std::size_t n = std::min<std::size_t>({r.size(), 4, static_cast<std::size_t>(std::max(nw, 0))});
    vur::print("(A,A8,4E16.8)", std::string(static_cast<std::size_t>(blanks), ' '), name8(CNAME), r.first(n));
}

// ---- sequential interface files -------------------------------------------------------------

SequentialFile::SequentialFile(ResultFileEntry& e)
    : entry(e), unit(e.file), formatted(e.kind == std::string_view("FORMATTED")) {}

int SequentialFile::read_first(tuvel::FText<8>& name, std::span<float> values) {
    if (formatted)
        return fio::read_fmt(unit, width() == 24 ? "(A8,4E24.16)" : "(A8,4E16.8)", {fio::Item(name), fio::Item(values)});
    return fio::read_unf(unit, {fio::Item(name), fio::Item(values)});
}

// An empty span returns success without touching the file, so the read position stays where it
// was. In formatted files, ten values take three lines of up to four.
int SequentialFile::read_values(std::span<float> values) {
    if (values.empty()) return 0;
    if (formatted) return fio::read_fmt(unit, width() == 24 ? "(8X,4E24.16)" : "(8X,4E16.8)", {fio::Item(values)});
    return fio::read_unf(unit, {fio::Item(values)});
}

// The caller sizes text beforehand, as its length sets how many characters are read. after_blanks
// matters only for formatted files.
int SequentialFile::read_text(std::string& text, bool after_blanks) {
    if (formatted) return fio::read_fmt(unit, after_blanks ? "(8X,A)" : "(A)", {fio::Item(text)});
    return fio::read_unf(unit, {fio::Item(text)});
}

// with_unit affects the formatted report only; the unformatted one always prints the unit and
// record length.
int report_read_error(const SequentialFile& f, int ios, bool with_unit, bool with_text) {
    int status;
    if (f.formatted) {
        status = -7326;
        vur::print("(A)", "     Error reading formatted results file.");
        if (with_unit) vur::print("(A,I6,A,I4)", "     Fortran I/O Status value:", ios, " Unit", f.unit);
        else vur::print("(A,I6)", "     Fortran I/O Status value:", ios);
    } else {
        status = -7327;
        vur::print("(A)", "     Error reading unformatted results file.");
        vur::print("(A,I8,A,I4,A,I8)", "     Status", ios, " Unit", f.unit, " Record length", f.entry.record_size);
    }
    if (with_text) {
        tuvel::FText<72> text;
        IOSTAT_TEXT(ios, text);
        vur::print("(A,A)", "     ", text);
    }
    return status;
}

// Shares its first line and status codes with report_read_error, but prints no I/O status because
// the read itself succeeded.
int report_limit(const SequentialFile& f, std::string_view limit_line) {
    vur::print("(A)", f.formatted ? "     Error reading formatted results file." : "     Error reading unformatted results file.");
    vur::print("(A)", limit_line);
    return f.formatted ? -7326 : -7327;
}

std::string count_line(std::string_view CNAME) {
    return " *** ERROR: count out of range in record " + name8(CNAME).trimmed();
}

std::string rbuf_line(int nwmax) { return " *** ERROR: RBUF exceeds its limit of " + std::to_string(nwmax) + " words"; }

void print_range_lines() {
    vur::print("(A,A)", "     Overflow or Underflow occurred when reading", " formatted results file.");
    vur::print("(A)", "     Fortran I/O Status value:");
}

// NaN does not count as infinite here.
bool any_infinite(std::span<const float> values) {
    return std::any_of(values.begin(), values.end(), [](float x) { return std::isinf(x); });
}

// r must have room for the packed words from `at` on, as no bound is checked. If 18 words are
// packed at word 5, they fill words 5 to 22 and the next free word is at + 18 = 23.
int pack_line(std::span<float> r, int at, const std::string& line) {
    std::array<int, PACKED_TEXT_MAX_WORDS> words{};
    std::string text = line;
    int nchar = 0, nword = 0;
    PACK_TEXT_WORDS(text, nchar, words, nword, 1);
    for (int k = 1; k <= nword; ++k) set_int_word(r, at + k - 1, words[static_cast<std::size_t>(k - 1)]);
    return nword;
}

}  // namespace results
