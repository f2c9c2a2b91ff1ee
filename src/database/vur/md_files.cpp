// MD-file open and close: registration with the file catalogue, the control-record chain written
// or read through the word-addressed transfers, the account open, and the close of one file or of
// all of them.
#include "database/vur/md_files.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/results/packed_text.hpp"
#include "database/vur/buffer_pool.hpp"
#include "database/vur/buffer_pool_internal.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/cd_storage_control.hpp"
#include "database/vur/control_record_buffer.hpp"
#include "database/vur/control_records.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/message_log.hpp"
#include "database/vur/pool_flush.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/vur_words.hpp"
#include "database/vur/word_transfers.hpp"
#include "runtime/message_module.hpp"

using namespace vur;

namespace {

// A file number is the remainder of the caller's IFILE by this modulus. A negative IFILE leaves a
// negative remainder, so the range tests in MAOP02 and MACL02 still reject it.
constexpr int FILE_NUMBER_MODULUS = 1 << 30;
// CD array that holds the allocation accounts. File f owns its words 10f+1 to 10f+10, so file 3
// has words 31 to 40.
constexpr int ACCOUNTS = 10;
// Records a chain may hold before the walk gives up.
constexpr int CHAIN_RECORD_LIMIT = 100000;

std::string_view text_of(std::span<char> s) { return std::string_view(s.data(), s.size()); }
bool is(std::string_view text, std::string_view name) { return tuvel::ftext_equal(text, name); }
// The field is blank filled first, so a shorter value leaves no tail of the old text; a longer
// value is cut to the field's length without a message.
void set_text(std::span<char> field, std::string_view value) {
    std::fill(field.begin(), field.end(), ' ');
    std::copy_n(value.begin(), std::min(value.size(), field.size()), field.begin());
}

// One buffer is shared by the record writers. What is put in it must be written out before the
// next write_record, which fills it again from its start.
std::span<int> record_buffer() { return std::span<int>(CONTROL_RECORD_BUFFER.word.data(), CONTROL_RECORD_BUFFER_WORDS); }

void maop02_trailer(int code) {
    print_empty(3);
    print("(A)", " *** ERROR RETURN FROM MAOP02 ***");
    print("(5X,A,I8)", "ERROR FLAG =", code);
}

void macl02_trailer(int code) {
    print_empty(3);
    print("(A)", " *** ERROR RETURN FROM MACL02 ***");
    print("(/A,I5)", "     ERROR FLAG =", code);
}

void almd03_trailer(int code) {
    print_empty(3);
    print("(A)", " *** ERROR RETURN FROM ALMD03 ***");
    print("(/5X,A,I3)", "ERROR FLAG =", code);
}

// A length word that cannot be a record of the work buffer.
bool record_fits(long long L) {
    // Must be asked before read_record is given L, since that casts L to an unsigned size: a zero
    // or negative length from a damaged file ends here. The message is the same for a length that
    // is too small.
    if (L >= 1 && L <= CONTROL_RECORD_BUFFER_WORDS) return true;
    print("(A,I0,A)", " *** ERROR: CONTROL_RECORD_BUFFER exceeds its limit of ", CONTROL_RECORD_BUFFER_WORDS, " words");
    return false;
}

// The head of the record at word p: its name (blank when the words hold none), name words N and
// length word L. False when the read failed.
struct RecordHead {
    std::string name;
    int N = 0;
    int L = 0;
    // Six words hold the longest head: up to five name words followed by the length word.
    int words[6] = {};
};
// The head is read through a copy of p, so the caller's position stays on the record and must be
// moved by N, or by N + L to skip it. True means only that the read worked: words without a name
// give true with a blank name and L = 0, which the chain readers take as the end of the chain.
bool peek_record(int f, int p, RecordHead& r) {
    int ipt = p;
    MARS02(f, ipt, 6, r.words);
    if (safe_word(W_IERR) < 0) return false;
    r.N = r.words[0] % 256;
    r.name.assign(8, ' ');
    r.L = 0;
    // Keeps words[N] inside the six words read. With N = 3 the name is in words[0] to words[2] and
    // L is words[3].
    if (r.N < 1 || r.N > 5) return true;
    SWAP_TEXT_WORDS(f, std::span<int>(r.words, static_cast<std::size_t>(r.N)));
    r.name = unpack_record_name(std::span<int>(r.words, static_cast<std::size_t>(r.N)));
    r.L = r.words[r.N];
    return true;
}

// Reads the L words of a record from its length word at p (p moves past them) into a zeroed
// vector of at least `least` words.
bool read_record(int f, int& p, int L, std::vector<int>& values, std::size_t least = 11) {
    // Element 0 receives the length word itself, so value k of the record is values[k]. The zero
    // fill to at least 11 elements lets callers look at words such as v[3] or v[5] of a shorter
    // record and find 0 there.
    values.assign(std::max<std::size_t>(static_cast<std::size_t>(L), least), 0);
    MARS02(f, p, L, values);
    return safe_word(W_IERR) >= 0;
}

void write_words(int f, int& p, std::span<const int> words) { MAWS02(f, p, static_cast<int>(words.size()), words); }

// Writes a record of name, length L and the given values at p.
void write_record(int f, int& p, std::string_view name, std::span<const int> values) {
    // Layout of a record: three name words, the length word, then the values. The length counts
    // itself but not the name, so four values give length 5 and eight words in all; a reader finds
    // the next record at p + N + L = p + 3 + 5.
    std::span<int> rec = record_buffer();
    pack_record_name(name, rec);
    rec[3] = static_cast<int>(values.size()) + 1;
    std::copy(values.begin(), values.end(), rec.begin() + 4);
    write_words(f, p, rec.first(values.size() + 4));
}

void write_iend(int f, int& p) {
    const int zeros[4] = {0, 0, 0, 0};
    write_record(f, p, "IEND", zeros);
}

// ---- the open ---------------------------------------------------------------------------------

int open_mode(std::string_view status) {
    // A keyword missing from this list, such as "EMPTY", keeps the mode of the previous open. The
    // numbers are the ISTAT codes that ICAT00 expects.
    int mode = MD_OPEN_STATE.last_mode;
    if (is(status, "NEW")) mode = 1;
    if (is(status, "OLD")) mode = 2;
    if (is(status, "ANY")) mode = 3;
    if (is(status, "UNKNOWN")) mode = 3;
    if (is(status, "RESTART")) mode = 2;
    if (is(status, "EXTEND")) mode = 2;
    if (is(status, "SCRATCH")) mode = 5;
    if (is(status, "READ")) mode = 6;
    return mode;
}

// A null result means there is no text for the code; the caller then prints just the status
// number.
const char* catalogue_text(int code) {
    switch (code) {
        case -7: return "     File space not available.";
        case -10: return "     File locked by another user.";
        case -11: return "     File not found.";
        case -12: return "     File already exist.";
        case -13: return "     File could not be created.";
        case -14: return "     File specification in error.";
        case -15: return "     File protection violation.";
        case -16: return "     File rename failed.";
        case -17: return "     File name too long.";
        case -18: return "     File is protected or read only.";
        default: return nullptr;
    }
}

// State carried through one MAOP02 call, including the opens of its extension files. NWS, CNAME
// and STATUS refer to the caller's storage: the steps overwrite STATUS to steer what follows and
// to report the outcome, and an extension's name replaces CNAME. The mode is fixed at the start
// and survives these changes.
struct OpenCall {
    int IFILE;            // the value passed
    int& NWS;
    std::span<char> CNAME;
    std::span<char> STATUS;
    int mode;
};

// Common end for a chain that cannot be followed. It sets the error code and STATUS but does not
// close the file, so callers return straight after it.
void chain_fault(OpenCall& c) {
    safe_word(W_IERR) = -1;
    set_text(c.STATUS, "ERROR");
    maop02_trailer(-1);
}

void reject_magic(OpenCall& c, int f) {
    safe_word(W_IERR) = -204;
    set_text(c.STATUS, "ERROR");
    maop02_trailer(-204);
    print("(A,I8,A)", " *** Integer data type in file:", f, " cannot be processed by this library version.");
    std::string line =
        message_line("(A,I8,A)", " *** Integer data type in file:", c.IFILE, " cannot be processed by this library version.");
    print_line(line);
}

// Declared ahead because the open and the extension step call each other: a chain can lead to
// another file, whose own chain may lead further. The depth argument bounds this recursion.
void open_from_sector(OpenCall& c, int f, int IUNIT, int depth);

// The extension step of a chain read; the record's length word is at p.
void open_extension(OpenCall& c, int f, int p, const RecordHead& r, int depth) {
    // Opens the file that an EXTEND record names. The record gives a maximum length in v[1] and
    // the packed file name from v[5] on, whose first word holds its own word count modulo 256. The
    // target packet is not in the record: it comes from the EXTENSION link of file f, which must
    // have been set beforehand.
    std::vector<int> v;
    if (!record_fits(r.L)) return chain_fault(c);
    if (!read_record(f, p, r.L, v)) return;
    const int p9 = 19 * f;
    const int nwords = r.L > 5 ? v[5] % 256 : 0;
    // The name words must lie inside the record. With L = 10 the vector holds v[0] to v[9], so at
    // most five name words can start at v[5].
    if (nwords < 1 || 5 + nwords > r.L) {
        print("(A,I0,A)", " *** ERROR: CONTROL_RECORD_BUFFER exceeds its limit of ", CONTROL_RECORD_BUFFER_WORDS, " words");
        return chain_fault(c);
    }
    // STATUS is "EXTEND" from the second file of a chain on, so the mode has to carry the
    // read-only request further. Read only is kept as a negative maximum length.
    const bool read_only = is(text_of(c.STATUS), "READ") || c.mode == 6;
    file_word(p9, io_packet::MXPHYS) = read_only ? -std::abs(v[1]) : v[1];
    std::span<int> name_words(v.data() + 5, static_cast<std::size_t>(nwords));
    SWAP_TEXT_WORDS(f, name_words);
    std::string name(c.CNAME.size(), ' ');
    int nchar = 0;
    int nword = 0;
    PACK_TEXT_WORDS(name, nchar, name_words, nword, 2);
    set_text(c.CNAME, name);
    int& link = file_word(p9, io_packet::EXTENSION);
    // The sign of the link is a state: negative names a packet reserved for the extension,
    // positive one already opened. A link of -57 stands for file 57 / 19 = 3 and becomes 57 here;
    // close_one turns it back to -57 so that the file can be opened again.
    if (link >= 0) {
        safe_word(W_IERR) = -7;
        print_empty(1);
        print("(5X,A)", "Extension file control packet not defined.");
        print("(5X,A,A)", "Unable to open Extension file:", name);
        return maop02_trailer(-7);
    }
    const int q = std::abs(link) / 19;
    link = std::abs(link);
    // The depth test stops links that lead round in a circle: there cannot be more hops than there
    // are file numbers.
    if (q < 1 || q > safe_word(W_NMDOPEN) || depth >= safe_word(W_NMDOPEN)) {
        print("(A,I0,A)", " *** ERROR: MD_CONTROL_RECORD_CHAIN extension exceeds its limit of ", safe_word(W_NMDOPEN),
              " files");
        return chain_fault(c);
    }
    if (file_word(19 * q, io_packet::END_POINTER) != 0) {
        safe_word(W_IERR) = -208;
        print_empty(1);
        print("(A,I8)", " *** File is open, IFILE:", q);
        return maop02_trailer(-208);
    }
    // The unit is passed as a negative number. The catalogue gets its absolute value, while
    // read_chain sees IUNIT <= 0 and steps over the ALLOCATE record, so no allocation account is
    // opened for the extension.
    set_text(c.STATUS, "EXTEND");
    open_from_sector(c, q, -file_word(19 * q, io_packet::INDU), depth + 1);
}

// The head of the chain's record at p, counted against the chain's limit. False when the chain
// ends here: past its limit (a chain fault) or no record to read.
bool next_chain_record(OpenCall& c, int f, int p, int records, RecordHead& r) {
    // The limit guards against a damaged file whose records never come to an end.
    if (records >= CHAIN_RECORD_LIMIT) {
        print("(A,I0,A)", " *** ERROR: MD_CONTROL_RECORD_CHAIN exceeds its limit of ", CHAIN_RECORD_LIMIT, " records");
        chain_fault(c);
        return false;
    }
    return peek_record(f, p, r);
}

// The magic record whose head r is at p: p moves to its words, read into v, and the file's end
// pointer is taken from them. False when it cannot be read (a chain fault when it is too long).
bool read_magic_record(OpenCall& c, int f, int& p, const RecordHead& r, std::vector<int>& v) {
    // The length must be checked before p moves or anything is read, because the vector is sized
    // from it. After success p is behind the whole record, ready for the next head.
    if (!record_fits(r.L)) {
        chain_fault(c);
        return false;
    }
    p += r.N;
    if (!read_record(f, p, r.L, v)) return false;
    file_word(19 * f, io_packet::END_POINTER) = v[1];
    return true;
}

// Reads the chain of an "OLD", "EXTEND" or "READ" open.
void read_chain(OpenCall& c, int f, int IUNIT, int depth) {
    // Walks the records from word 1, each branch leaving p on the next head. The magic record sets
    // the end pointer and level, FILENAME and RESULTS are stepped over, ALLOCATE hands over to
    // ALMD03, EXTEND ends this walk by opening another file and IEXT jumps ahead. Failures are
    // reported through the IERR word, since nothing is returned.
    const int pf = 19 * f;
    // A provisional end of one sector, valid until the magic record supplies the stored one.
    file_word(pf, io_packet::END_POINTER) = nwr();
    int p = 1;
    std::vector<int> v;
    RecordHead r;
    for (int records = 0;; ++records) {
        if (!next_chain_record(c, f, p, records, r)) return;
        if (r.name == "TEBRIX  ") {
            if (!read_magic_record(c, f, p, r, v)) return;
            // A length of 3 means that the record stops after the level and has no data type word;
            // such a file is accepted like data type 1. From length 4 on, v[3] must be 1.
            const bool in_range = r.L >= 3 && r.L <= 10;
            if (in_range && (r.L < 4 || v[3] == 1)) {
                // The open of a new file keeps only the real precision in V2; its integers are of
                // data type 1, one word each. Without that integer precision the saved account
                // would be read as no words and the file could take nothing more.
                int level = v[2];
                // Counterpart of write_new_chain, which stores the level modulo 1000: a level of
                // 1006 is written as 6 and is made 1006 again here. ALMD03 divides it by 1000 to
                // get the number of saved account words.
                if (level >= 0 && level < 1000) level += 1000;
                file_word(pf, io_packet::LEVEL) = level;
                const int end = file_word(pf, io_packet::END_POINTER);
                // An old file whose end pointer does not pass the magic record or the first sector
                // holds no data. The changed STATUS also reaches ALMD03 further down the chain,
                // which then writes a fresh account over the ALLOCATE record instead of reading
                // the saved one.
                if (is(text_of(c.STATUS), "OLD") && (end <= p || end <= nwr())) set_text(c.STATUS, "EMPTY");
                continue;
            }
            file_word(pf, io_packet::LEVEL) = v[2];
            if (in_range) MD_OPEN_STATE.data_type = v[3];
            return reject_magic(c, f);
        }
        if (r.name == "FILENAME" || r.name == "RESULTS ") {
            if (!record_fits(r.L)) return chain_fault(c);
            if (r.name == "RESULTS ") {
                if (safe_word(W_IPSWMD) > 0) print("(5X,A,I5,A)", "MD-FILE", f, " Is Tebrix direct access Results file.");
                MD_OPEN_STATE.results_marker = "RESULTS";
            }
            // Skips name and body together: N = 3 and L = 5 move p by 8 words.
            p += r.N + r.L;
            continue;
        }
        if (r.name == "ALLOCATE") {
            if (!record_fits(r.L)) return chain_fault(c);
            if (IUNIT > 0) {
                // p is passed by reference and ALMD03 moves it past the account, so nothing is
                // added here. Without a unit the record is skipped by its length instead.
                ALMD03(f, nwr(), IUNIT, file_word(pf, io_packet::MXPHYS), text_of(c.STATUS), p);
                if (safe_word(W_IERR) < 0) return;
            } else {
                p += r.N + r.L;
            }
            continue;
        }
        if (r.name == "EXTEND  ") return open_extension(c, f, p + r.N, r, depth);
        if (r.name == "IEXT    ") {
            if (!record_fits(r.L)) return chain_fault(c);
            p += r.N;
            if (!read_record(f, p, r.L, v)) return;
            // The address of the continuation is the first value for data types above 1 and the
            // second value otherwise. Requiring it not to lie before p, which is already behind
            // this record, keeps the walk moving forward.
            const long long next = MD_OPEN_STATE.data_type > 1 ? v[1] : v[2];
            if (next < p) {
                print("(A)", " *** ERROR: MD_CONTROL_RECORD_CHAIN IEXT does not lead forward");
                return chain_fault(c);
            }
            p = static_cast<int>(next);
            continue;
        }
        // IEND, a blank head and any name not handled above end the chain normally, without an
        // error.
        return;
    }
}

// The chain of a "RESTART" open: the magic record and the file name, then the account.
void read_chain_restart(OpenCall& c, int f, int IUNIT) {
    // Only the magic record and FILENAME are stepped over here; the first other record leaves the
    // loop. If it is not ALLOCATE, the open is complete without an account.
    const int pf = 19 * f;
    file_word(pf, io_packet::END_POINTER) = nwr();
    int p = 1;
    std::vector<int> v;
    RecordHead r;
    for (int records = 0;; ++records) {
        if (!next_chain_record(c, f, p, records, r)) return;
        if (r.name == "TEBRIX  ") {
            if (!read_magic_record(c, f, p, r, v)) return;
            long long limit = v[1];
            if (r.L < 5) {
                file_word(pf, io_packet::LEVEL) = v[2];
            } else if (v[3] == 2) {
                MD_OPEN_STATE.data_type = 2;
                file_word(pf, io_packet::LEVEL) = v[2] + 2000;
                file_word(pf, io_packet::END_POINTER) = v[2];
                limit = v[2];
            } else {
                file_word(pf, io_packet::LEVEL) = v[2];
            }
            if (limit <= p) set_text(c.STATUS, "EMPTY");
            continue;
        }
        if (r.name == "FILENAME") {
            if (!record_fits(r.L)) return chain_fault(c);
            p += r.N + r.L;
            continue;
        }
        break;
    }
    if (r.name != "ALLOCATE") return;
    if (!record_fits(r.L)) return chain_fault(c);
    int at = p + r.N + 1;
    if (!read_record(f, at, r.L, v)) return;
    // The keyword is given literally, because STATUS may have been changed to "EMPTY" by the magic
    // record above and would make ALMD03 start a new account.
    if (IUNIT > 0) ALMD03(f, nwr(), IUNIT, file_word(pf, io_packet::MXPHYS), "RESTART", p);
    else p += r.N + r.L;
}

// Writes the chain in the order the readers expect: magic record, file name, account, IEND. Every
// step starts at the p the step before it left. The end pointer stored now is the 0 set by
// open_from_sector; the close puts the real one in its place.
void write_new_chain(OpenCall& c, int f, int IUNIT) {
    const int pf = 19 * f;
    int& level = file_word(pf, io_packet::LEVEL);
    int p = 1;
    // The fourth value of the magic record has no reader; it is written as 0.
    const int magic[4] = {file_word(pf, io_packet::END_POINTER), level % 1000, 1, 0};
    write_record(f, p, "TEBRIX", magic);
    // The file holds the level without its thousands and the packet holds it with 1000 added, so
    // this must follow the building of the magic record.
    level = level % 1000 + 1000;
    // This record is written in two parts, because its length is known only after the text is
    // packed. The length word is 1 + nword, counting itself; the name is cut to 80 characters to
    // fit the 21 words set aside for it.
    int name_words[3];
    pack_record_name("FILENAME", name_words);
    write_words(f, p, name_words);
    std::string name(text_of(c.CNAME).substr(0, std::min<std::size_t>(c.CNAME.size(), 80)));
    std::span<int> rec = record_buffer();
    int nchar = 0;
    int nword = 0;
    PACK_TEXT_WORDS(name, nchar, rec.subspan(1, 21), nword, 1);
    rec[0] = 1 + nword;
    write_words(f, p, rec.first(static_cast<std::size_t>(1 + nword)));
    if (IUNIT > 0) ALMD03(f, nwr(), IUNIT, file_word(pf, io_packet::MXPHYS), "NEW", p);
    write_iend(f, p);
    if (safe_word(W_IERR) >= 0) set_text(c.STATUS, "EMPTY");
}

// The first record is named by the STATUS keyword and has two values, so its length is 3. The
// close recognises by this length that there is no data type word and updates just the end
// pointer.
void write_scratch_chain(OpenCall& c, int f, int IUNIT) {
    const int pf = 19 * f;
    int& level = file_word(pf, io_packet::LEVEL);
    int p = 1;
    const int first[2] = {file_word(pf, io_packet::END_POINTER), level % 1000};
    write_record(f, p, text_of(c.STATUS).substr(0, std::min<std::size_t>(c.STATUS.size(), 8)), first);
    level = level % 1000 + 1000;
    if (IUNIT > 0) ALMD03(f, nwr(), IUNIT, file_word(pf, io_packet::MXPHYS), text_of(c.STATUS), p);
    write_iend(f, p);
    if (safe_word(W_IERR) >= 0) set_text(c.STATUS, "EMPTY");
}

// Steps of the open from the sector-size code on, for file f.
void open_from_sector(OpenCall& c, int f, int IUNIT, int depth) {
    // Opens file f in this order: sector size, backup of an existing file, catalogue, packet
    // words, control records. The packet must be complete before the chain is touched, because the
    // word transfers and ALMD03 work from it.
    if (c.NWS == 0) {
        safe_word(W_IERR) = -206;
        print("(5X,A,I8,A)", "*** NWS=0 I=", f, " ILLEGAL FOR STANDARD VERSION ***");
        return maop02_trailer(-206);
    }
    // The code gives both size and method: -2048 means sectors of 2048 words without buffers, 1
    // the pool's own record length, and a larger value is the sector size itself.
    const int s = c.NWS < 0 ? -c.NWS : (c.NWS == 1 ? nwr() : c.NWS);
    const std::string_view status = text_of(c.STATUS);
    if (is(status, "NEW")) {
        // An existing file of this name has to be moved away before the catalogue is asked to
        // create a new one.
        const int r = DAOP00(text_of(c.CNAME), c.mode);
        if (r < 0) {
            safe_word(W_IERR) = -205;
            std::string line = message_line("(A,I10)", "     RENAME failed, IER = ", r);
            print_line(line);
            return maop02_trailer(-205);
        }
    }
    const int pf = 19 * f;
    // For file 3 the packet index is 39 and pf is 57: the packet's first and last words. file_word
    // counts from pf, and the chain of buffers is anchored there too.
    const int indu = 19 * (f - 1) + 1;
    int mxphys = 0;
    // In and out: the requested mode goes in, and 6 coming back means that the file could be
    // opened only for reading.
    int istat = c.mode;
    const int J = ICAT00(indu, s, mxphys, std::abs(IUNIT), text_of(c.CNAME), istat, 2);
    if (J < 0) {
        safe_word(W_IERR) = J;
        if (safe_word(W_IPSWMD) != -1) {
            print("(A,I5,A,I4,A,I4,A,I8)", " *** MD-FILE", f, " NOT OPENED. UNIT", std::abs(IUNIT), " INDEX", indu,
                  " STATUS:", J);
            print("(17X,A,A)", " NAME   ", text_of(c.CNAME));
            print("(17X,A,A)", " STATUS ", text_of(c.STATUS));
        }
        if (const char* text = catalogue_text(J)) print("(A)", text);
        set_text(c.STATUS, "ERROR");
        // Leaves MXPHYS and the end pointer at 0, which is how the other routines recognise a file
        // that is not open.
        for (int k = io_packet::LEVEL; k <= io_packet::END_POINTER; ++k) file_word(pf, k) = 0;
        return;
    }
    if (safe_word(W_IPSWMD) >= 0) {
        print("(5X,A,I5,A,I4,A,I4,A,I15,A,A,I6)", "MD-FILE", f, " OPENED ON UNIT", std::abs(IUNIT), " WITH INDEX", indu,
              " MAX LENGTH=", mxphys, " WORDS", " AND BLOCKSIZE=", s);
        print("(17X,A,A)", " NAME   ", text_of(c.CNAME));
        print("(17X,A,A)", " STATUS ", text_of(c.STATUS));
    }
    file_word(pf, io_packet::MD_STATUS) = -1;
    // A level already in the packet is kept; the pool's default fills in only for 0.
    if (file_word(pf, io_packet::LEVEL) == 0) file_word(pf, io_packet::LEVEL) = bp_word(B_NIPRL);
    file_word(pf, io_packet::BLOCK_CODE) = c.NWS;
    file_word(pf, io_packet::MXPHYS) = mxphys;
    file_word(pf, io_packet::INDU) = indu;
    // Both links point at the packet itself, which is an empty ring. empty_chain relies on this to
    // see that there is nothing to release.
    file_word(pf, io_packet::PREV) = pf;
    file_word(pf, io_packet::NEXT) = pf;
    file_word(pf, io_packet::END_POINTER) = 0;
    // The catalogue reports this length for sequential files, which cannot be addressed by word.
    if (mxphys == MXPHYS_SEQUENTIAL) {
        safe_word(W_IERR) = -203;
        print_empty(1);
        print("(A,A)", " *** ADDRESSABLE FILE ON MAGNETIC TAPE", " ILLEGAL FOR STANDARD VERSION ***");
        return maop02_trailer(-203);
    }
    if (is(status, "READ") || c.mode == 6 || istat == 6) {
        file_word(pf, io_packet::MXPHYS) = -std::abs(mxphys);
        // The caller asked for an existing file to update but got it read only, so the user is
        // told; the open itself goes on.
        if (istat == 6 && c.mode == 2) {
            MSGPUT("Only Reading is allowed from existing file ");
            MSGUSE(2);
        }
    }
    // Files with unbuffered direct transfers carry no control records, so their open ends with the
    // packet.
    if (c.NWS < 0) return;
    if (is(status, "OLD") || is(status, "EXTEND") || is(status, "READ")) read_chain(c, f, IUNIT, depth);
    else if (is(status, "RESTART")) read_chain_restart(c, f, IUNIT);
    else if (is(status, "NEW")) write_new_chain(c, f, IUNIT);
    else if (is(status, "SCRATCH") || is(status, "UNKNOWN") || is(status, "EMPTY")) write_scratch_chain(c, f, IUNIT);
}

// ---- the close --------------------------------------------------------------------------------

// Brings the first record's end pointer up to date (the first record's words are in `first`, its
// length word at word N + 1); returns the data type of the record, 0 on a fault.
int update_first_record(int f, const RecordHead& r, bool any_other_type_too) {
    const int end_pointer = file_word(19 * f, io_packet::END_POINTER);
    if (r.words[1] == 0) return 1;
    if (!record_fits(r.L)) return 0;
    std::vector<int> v;
    int p = r.N + 1;
    if (!read_record(f, p, r.L, v)) return 1;
    if (r.L < 4) {
        // With N = 3 the length word is word 4 and the end pointer word 5. Just that word is
        // rewritten; the rest of the record stays as it is in the file.
        int at = r.N + 2;
        write_words(f, at, std::span<const int>(&end_pointer, 1));
        return 1;
    }
    const int type = v[3];
    if (type == 2) {
        if (r.L >= 5) {
            // The word after the end pointer has no meaning in this system: written as 0.
            const int two[2] = {end_pointer, 0};
            // Data type 2 keeps its end pointer as the fourth value, four words behind the length
            // word: word 8 when N = 3.
            int at = r.N + 1 + 4;
            write_words(f, at, two);
        }
    } else if (type == 1 || any_other_type_too) {
        int at = r.N + 2;
        write_words(f, at, std::span<const int>(&end_pointer, 1));
    }
    return type;
}

// Writes the saved account of file f back to its ISAV position.
void save_account(int f, int type) {
    // Word 1 of an account is its kind: 0 none, 1 not kept in the file, 2 kept. Kinds 0 and 1 have
    // nothing to write back. For kind 2 the second word is the position in the file that ALMD03
    // noted when the account was written.
    if (safe_word(W_NCDF) == 0 || ICDR00(ACCOUNTS, 10 * f + 1) <= 1) return;
    int words[20] = {};
    int ip = 10 * f + 1;
    NCDR01(ACCOUNTS, ip, 10, std::span<int>(words, 10));
    int at = words[1];
    if (safe_word(W_IERR) < 0 || at < 1) return;
    // Data type 2 files take ten further words, which this system does not use: zeros.
    write_words(f, at, std::span<const int>(words, type == 2 ? 20 : 10));
}

// Empties file f's chain of buffers into the free chain; 0 or the error code.
int empty_chain(int f) {
    using namespace vur::pool;
    // Takes the first buffer behind the packet again and again until the ring holds nothing but
    // the packet. The count guards against damaged links: more steps than there are buffers means
    // a loop.
    const int p = 19 * f;
    const int limit = safe_word(W_NBUF);
    int n = 0;
    for (int u = area(p - 1); u > p && u != p; u = area(p - 1)) {
        if (++n > limit) {
            print("(A,I8)", "     CHAIN OF BUFFERS IS LINKED IN LOOP. N:", n);
            return -204;
        }
        // A positive record number marks a buffer with changes not yet on disk. It must be written
        // before the buffer is released, and anything but a full record of nwr() words counts as a
        // failure.
        if (area(u + 1) > 0) {
            const int written = write_buffer(u, p);
            if (written != nwr()) {
                print("(A,I6)", " *** Error writing buffer to disk. IST:", written);
                return -2;
            }
        }
        unlink(u);
        link_before(head(), u);
        int slot_value = 0;
        int slot_index = 0;
        // The hash entry is looked up from the buffer's record number and address, so those words
        // may be zeroed only after this. A missing entry means that the pool's tables disagree;
        // the state is dumped and the close gives up.
        if (area(u + 1) != 0 && !hash_remove(u, slot_value, slot_index)) {
            print("(A,A,I8)", " MACL02 Undetected error in hashing table.", "        Hash value        ", slot_index);
            print("(A,I8)", "        Hash table index  ", head());
            print("(A,I8)", "        Hash table entry L", area(u - 1));
            print("(A,I8)", "        Buffer index   LAD", u);
            print("(A,I8)", "        NRBUF=", area(u + 1));
            print("(A,I12)", "        Record address", area(u));
            const int saved = bp_word(B_OPERATION);
            bp_word(B_OPERATION) = 3;
            TRACE_MD_OPERATION(3);
            bp_word(B_OPERATION) = saved;
            HCHK02();
            VUR_WALKBACK();
            return -255;
        }
        area(u) = 0;
        area(u + 1) = 0;
        area(u + 2) = 0;
    }
    return 0;
}

// Must be taken before the close clears the packet words it looks at: -1 read only, 0 unbuffered,
// otherwise the end pointer.
int trace_value(int p) {
    if (file_word(p, io_packet::MXPHYS) < 0) return -1;
    if (file_word(p, io_packet::BLOCK_CODE) < 0) return 0;
    return file_word(p, io_packet::END_POINTER);
}

void report_close_failure(int status) {
    print("(A,I6)", " *** Error writing buffer to disk. IST:", status);
    macl02_trailer(-2);
}

// Closes f and then the extensions opened behind it, one file per turn. The order within a turn
// matters: control records are updated first, as those writes go through the buffers; then a
// pending write is finished, the buffers are emptied, and the file is closed. Emptying them
// earlier would leave the updated records behind. The hop count ends a circular chain of links.
void close_one(int f0) {
    bool chain_broken = false;
    int NW = 0;
    int f = f0;
    for (int hops = 0; hops <= safe_word(W_NMDOPEN); ++hops) {
        const int p = 19 * f;
        if (file_word(p, io_packet::MXPHYS) == 0) {
            // Positive, so closing a file that is not open is only a notice: the tests for errors
            // look for negative values.
            safe_word(W_IERR) = 209;
            if (safe_word(W_IPSWMD) >= 0) {
                print("(A,I5,A,A,I4,A,I12,A,I12)", " *** MD-FILE", f, " IS NOT OPEN.", "     NIPREA",
                      file_word(p, io_packet::LEVEL), " MRC", file_word(p, io_packet::END_POINTER), " KMAX", 0);
            }
            file_word(p, io_packet::END_POINTER) = 0;
            break;
        }
        const bool buffered = file_word(p, io_packet::BLOCK_CODE) >= 0;
        // Control records are brought up to date only in a writable, buffered file whose end
        // pointer is past word 5, and only if no error is pending. After an error they stay as
        // they are, but the file is still closed.
        if (file_word(p, io_packet::MXPHYS) > 0 && file_word(p, io_packet::END_POINTER) > 5 && buffered &&
            safe_word(W_IERR) >= 0) {
            RecordHead r;
            if (peek_record(f, 1, r)) {
                const int type = update_first_record(f, r, false);
                if (type == 0) chain_broken = true;
                else save_account(f, type);
            }
        }
        if (buffered) {
            if (file_word(p, io_packet::PENDING) < 0) {
                const int status = vur::pool::finish_write_behind(p);
                if (status < 0) {
                    safe_word(W_IERR) = -211;
                    print("(A,I6)", " *** Error from finish of asyncronous transfer. IST:", status);
                    macl02_trailer(-211);
                    break;
                }
            }
            const int code = empty_chain(f);
            if (code < 0) {
                safe_word(W_IERR) = code;
                macl02_trailer(code);
                break;
            }
        }
        NW = trace_value(p);
        const int closed = CLOSE_CATALOGUED_FILE(file_word(p, io_packet::INDU));
        if (closed < 0) {
            // A failed close is reported, yet the packet is cleared and the extensions are still
            // closed.
            safe_word(W_IERR) = -2;
            report_close_failure(closed);
        }
        file_word(p, io_packet::MXPHYS) = 0;
        file_word(p, io_packet::END_POINTER) = 0;
        int& link = file_word(p, io_packet::EXTENSION);
        if (link <= 0 || link > 19 * safe_word(W_NMDOPEN)) break;
        // Makes the link negative again, marking the extension's packet as reserved but not open,
        // then takes the file number from it: 57 becomes -57 and f becomes 3.
        link = -link;
        f = -link / 19;
    }
    // A fault in the control records is reported last and does not replace a more specific error.
    if (chain_broken && safe_word(W_IERR) >= 0) safe_word(W_IERR) = -1;
    if (safe_word(W_IPSWMD) > 0) print("(/A,I8)", "     LEAVING MACL02 : NW=", NW);
}

// The all-files walk of one MD-file's chain: end pointer and saved account; false on a fault.
bool update_chain_on_close(int f) {
    // Steps over the head records until it meets ALLOCATE, saves the account and stops. A failed
    // read also returns true, because the IERR word already tells of it; false is kept for a
    // record length or chain that makes no sense.
    int p = 1;
    int type = 1;
    std::vector<int> v;
    RecordHead r;
    for (int records = 0; records < CHAIN_RECORD_LIMIT; ++records) {
        if (!peek_record(f, p, r)) return true;
        if (r.words[0] % 256 == 0 || r.words[1] == 0 || tuvel::ftext_equal(r.name, "")) return true;
        if (!record_fits(r.L)) return false;
        p += r.N;
        const int length_at = p;
        if (!read_record(f, p, r.L, v)) return true;
        if (r.name == "TEBRIX  " || r.name == "SCRATCH ") {
            const int end_pointer = file_word(19 * f, io_packet::END_POINTER);
            // The data type is taken from the first record and remembered, since it decides how
            // many words save_account writes when the walk reaches ALLOCATE.
            if (records == 0) type = r.L < 4 ? 1 : v[3];
            if (r.L >= 4 && v[3] == 2) {
                if (r.L >= 5) {
                    const int two[2] = {end_pointer, 0};
                    int at = length_at + 4;
                    write_words(f, at, two);
                }
            } else {
                int at = length_at + 1;
                write_words(f, at, std::span<const int>(&end_pointer, 1));
            }
            p = length_at + r.L;
            continue;
        }
        if (r.name == "FILENAME" || r.name == "UNKNOWN ") {
            p = length_at + r.L;
            continue;
        }
        if (r.name == "ALLOCATE") save_account(f, type);
        return true;
    }
    print("(A,I0,A)", " *** ERROR: MD_CONTROL_RECORD_CHAIN exceeds its limit of ", CHAIN_RECORD_LIMIT, " records");
    return false;
}

// Works in three passes: control records of all files, then the buffer pool as a whole, then the
// files themselves. The records must come before the pool is closed because they are written
// through it, and the files must stay open until its buffers are out.
void close_all() {
    bool chain_broken = false;
    int NW = 0;
    const int files = safe_word(W_NMDOPEN);
    for (int i = 1; i <= files; ++i) {
        const int p = 19 * i;
        if (file_word(p, io_packet::MXPHYS) > 0 && file_word(p, io_packet::BLOCK_CODE) >= 0 && safe_word(W_IERR) >= 0) {
            if (!update_chain_on_close(i)) chain_broken = true;
        }
    }
    // Without a complete start (the first buffer lies behind the pool head) there is no pool.
    if (safe_word(W_HEAD) > 0 && safe_word(W_NEXT) > safe_word(W_HEAD)) CLOS02();
    int failed_close = 0;
    // Safe to call for a packet that is not open: it then just clears the end pointer. A failed
    // close is remembered rather than returned, so the remaining files are still closed.
    auto close_packet = [&](int p) {
        if (file_word(p, io_packet::MXPHYS) != 0) {
            NW = trace_value(p);
            const int closed = CLOSE_CATALOGUED_FILE(file_word(p, io_packet::INDU));
            if (closed < 0) {
                failed_close = -2;
                report_close_failure(closed);
            }
            file_word(p, io_packet::MXPHYS) = 0;
        }
        file_word(p, io_packet::END_POINTER) = 0;
    };
    for (int i = 1; i <= files; ++i) close_packet(19 * i);
    // With this storage mode the CD arrays have two files of their own, closed after the MD-files;
    // the control words give their packet positions.
    if (safe_word(W_NCDF) == 2) {
        close_packet(CD_STORAGE_CONTROL.word(3));
        close_packet(CD_STORAGE_CONTROL.word(4));
    }
    // A failed close replaces an earlier error code, whereas a chain fault is entered only when no
    // error is set.
    if (failed_close < 0) safe_word(W_IERR) = failed_close;
    else if (chain_broken && safe_word(W_IERR) >= 0) safe_word(W_IERR) = -1;
    if (safe_word(W_IPSWMD) > 0) print("(/A,I8)", "     LEAVING MACL02 : NW=", NW);
}

}  // namespace

void MAOP02(int IFILE, int& NWS, int IUNIT, std::span<char> CNAME, std::span<char> STATUS) {
    if (safe_word(W_IERR) < 0) return;
    const int f = IFILE % FILE_NUMBER_MODULUS;
    // Cleared for every open, so that a results file opened earlier does not mark this one.
    // read_chain sets it again when it meets a RESULTS record.
    MD_OPEN_STATE.results_marker = "";
    OpenCall c{IFILE, NWS, CNAME, STATUS, 0};
    if (f < 1 || f > safe_word(W_NMDOPEN)) {
        safe_word(W_IERR) = -202;
        print_empty(1);
        print("(A,I8,A,I8)", " *** FILE NUMBER IS WRONG", f, " MAXIMUM", safe_word(W_NMDOPEN));
        maop02_trailer(-202);
    } else {
        c.mode = open_mode(text_of(STATUS));
        MD_OPEN_STATE.last_mode = c.mode;
        const int p = 19 * f;
        // Both words must be nonzero for the file to count as open; the packet is then left
        // untouched.
        if (file_word(p, io_packet::END_POINTER) != 0 && file_word(p, io_packet::MXPHYS) != 0) {
            safe_word(W_IERR) = -208;
            print_empty(1);
            print("(A,I8)", " *** File is open, IFILE:", f);
            maop02_trailer(-208);
        } else {
            open_from_sector(c, f, IUNIT, 0);
        }
    }
    bp_word(1) = 2;
    // Done last, so that "RESULTS" takes the place of whatever STATUS the steps above left.
    if (MD_OPEN_STATE.results_marker == "RESULTS") set_text(STATUS, "RESULTS");
}

// For callers with constant texts. The open changes its text arguments, so it works on copies;
// STATUS gets at least eight characters to hold the longest keyword written back. The resulting
// status is lost to the caller, who has just the IERR word to go by.
void MAOP02(int IFILE, int NWS, int IUNIT, std::string_view CNAME, std::string_view STATUS) {
    std::string name(std::max<std::size_t>(CNAME.size(), 1), ' ');
    name.replace(0, CNAME.size(), CNAME);
    std::string status(std::max<std::size_t>(STATUS.size(), 8), ' ');
    status.replace(0, STATUS.size(), STATUS);
    MAOP02(IFILE, NWS, IUNIT, std::span<char>(name), std::span<char>(status));
}

// Unlike the open, this does not return early when an error is pending, so files can be closed
// after a failure. File number 0 closes all of them.
void MACL02(int IFILE) {
    const int f = IFILE % FILE_NUMBER_MODULUS;
    if (safe_word(W_IPSWMD) > 2) {
        print_empty(1);
        print("(A,I5)", "     ENTERING MACL02 : IFIL=", f);
    }
    if (f < 0 || f > safe_word(W_NMDOPEN)) {
        safe_word(W_IERR) = -201;
        print("(A,I8,A,I8)", " *** FILE NUMBER IS WRONG", f, " MAXIMUM", safe_word(W_NMDOPEN));
        macl02_trailer(-201);
        if (safe_word(W_IPSWMD) > 0) print("(/A,I8)", "     LEAVING MACL02 : NW=", 0);
        return;
    }
    if (f == 0) close_all();
    else close_one(f);
}

// Sets up the allocation account of a file in the CD array, and in the file when it is to be kept.
// IPT is the position of the ALLOCATE record and is moved past it. New and old accounts run on to
// the common end, which stores the account and reserves a block of K words; READ and RESTART store
// what they need and return before that.
void ALMD03(int IFILE, int NWR, int IUNIT, int MXPHYS, std::string_view STATUS, int& IPT) {
    if (safe_word(W_IERR) < 0) return;
    const int f = IFILE;
    const int pf = 19 * f;
    const int K = NWR - 3;
    const int nmdf = safe_word(6);
    const int next_word = 10 * nmdf + 20;
    auto cd_failure = [&]() {
        safe_word(W_IERR) = -1;
        almd03_trailer(-1);
    };
    long long B0 = (static_cast<long long>(safe_word(5) + 10 * nmdf + 9) / K + 1) * K + 1;
    // The account array itself records where its next free block starts; each block reserved at
    // the end of this routine moves that address on by K.
    if (!is(STATUS, "RESTART")) {
        B0 = ICDR00(ACCOUNTS, next_word);
        if (safe_word(W_IERR) < 0) return cd_failure();
    }
    long long B = B0;
    int A[20] = {};
    // Account words read from the file: ten per integer precision, at most two sets.
    const int saved_words = 10 * (file_word(pf, io_packet::LEVEL) / 1000);
    auto read_saved = [&](int& p) {
        if (saved_words > 20) return false;
        if (saved_words == 0) return true;
        MARS02(f, p, saved_words, std::span<int>(A, 20));
        if (safe_word(W_IERR) < 0) {
            // An unreadable account is not fatal: the error is cleared and the caller decides what
            // to do without it.
            safe_word(W_IERR) = 0;
            return false;
        }
        return true;
    };
    auto begins_account = [&](int p) {
        RecordHead r;
        if (!peek_record(f, p, r)) {
            safe_word(W_IERR) = 0;
            return false;
        }
        return r.name == "ALLOCATE";
    };
    if (is(STATUS, "SCRATCH") || is(STATUS, "UNKNOWN") || is(STATUS, "ANY") || is(STATUS, "NEW") ||
        is(STATUS, "EMPTY")) {
        if (IUNIT > 0) {
            const bool saved = is(STATUS, "NEW") || is(STATUS, "EMPTY");
            // A call with IPT still on the first record means that the position behind it has to
            // be worked out here.
            if (saved && IPT == 1) {
                RecordHead r;
                if (!peek_record(f, 1, r)) return;
                IPT = 1 + r.N + r.L;
            }
            // These words must be complete before write_record, which stores them in the file and
            // moves IPT. Free space runs from NWR + 1, just behind the first sector. The account's
            // own position is IPT + 4: three name words and the length word come first, so a
            // record at word 20 has its account at word 24.
            A[0] = saved ? 2 : 1;
            A[1] = saved ? IPT + 4 : 0;
            A[4] = NWR + 1;
            // The sum is formed in 64 bits and capped, since adding 1 to the largest int would
            // overflow.
            A[5] = static_cast<int>(std::min<long long>(static_cast<long long>(MXPHYS) + 1, INT_MAX));
            A[6] = NWR + 1;
            A[7] = static_cast<int>(B);
            B += K;
            write_record(f, IPT, "ALLOCATE", std::span<const int>(A, 10));
            if (safe_word(W_IERR) < 0) return;
        }
    } else if (is(STATUS, "OLD")) {
        int p = IPT;
        if (begins_account(p)) {
            p += 4;
            if (!read_saved(p)) std::fill(A, A + 20, 0);
            IPT = p;
        }
        if (A[0] == 1) {
            if (safe_word(W_IPSWAL) >= 0) print("(5X,A,I5,A)", "MD-FILE", f, " ALLOCATION ACCOUNT OPENED");
            return;
        }
        // A saved account is reused, but two of its words belong to the present run: the upper
        // limit follows the file's current maximum length, whose sign is dropped as it may mark
        // read only, and the block address is one newly reserved in the CD array.
        if (A[0] == 2) {
            A[5] = static_cast<int>(std::min<long long>(std::abs(static_cast<long long>(MXPHYS)) + 1, INT_MAX));
            A[7] = static_cast<int>(B);
            B += K;
        } else {
            std::fill(A, A + 20, 0);
        }
        safe_word(W_IERR) = 0;
    } else if (is(STATUS, "READ")) {
        int p = IPT;
        if (begins_account(p)) {
            p += 4;
            if (read_saved(p)) {
                IPT = p;
                // Kind 3 marks an account used for reading only. It gets no block of its own, so
                // its block address is 0.
                A[0] = 3;
                A[7] = 0;
                int ip = 10 * f + 1;
                NCDW01(ACCOUNTS, ip, 10, std::span<const int>(A, 10));
                if (safe_word(W_IERR) < 0) return cd_failure();
            }
        }
        safe_word(W_IERR) = 0;
        if (safe_word(W_IPSWAL) >= 0) print("(5X,A,I5,A)", "MD-FILE", f, " ALLOCATION ACCOUNT OPENED");
        return;
    } else if (is(STATUS, "RESTART")) {
        int p = IPT;
        if (!begins_account(p)) return;
        p += 4;
        MARS02(f, p, 10, std::span<int>(A, 10));
        if (safe_word(W_IERR) < 0) {
            safe_word(W_IERR) = 0;
            return;
        }
        IPT = p;
        if (A[0] == 2) {
            A[5] = static_cast<int>(std::min<long long>(std::abs(static_cast<long long>(MXPHYS)) + 1, INT_MAX));
            int ip = 10 * f + 1;
            NCDW01(ACCOUNTS, ip, 10, std::span<const int>(A, 10));
        } else if (A[0] == 1) {
            int ip = 10 * f + 6;
            SCDW00(ACCOUNTS, ip, static_cast<int>(std::min<long long>(static_cast<long long>(MXPHYS) + 1, INT_MAX)));
            // Word 5 of the account is the first free word, so the last one in use is one before
            // it: a free start of NWR + 1 gives an end pointer of NWR.
            if (ICDR00(ACCOUNTS, 10 * f + 1) != 2) file_word(pf, io_packet::END_POINTER) = ICDR00(ACCOUNTS, 10 * f + 5) - 1;
        } else {
            return;
        }
        if (safe_word(W_IERR) < 0) return cd_failure();
        if (safe_word(W_IPSWAL) >= 0) print("(5X,A,I5,A)", "MD-FILE", f, " ALLOCATION ACCOUNT MODIFIED");
        return;
    } else {
        safe_word(W_IERR) = -2;
        print_empty(1);
        print("(5X,A,A)", "UNKNOWN FILE STATUS KEYWORD:", STATUS);
        return almd03_trailer(-2);
    }
    int ip = 10 * f + 1;
    NCDW01(ACCOUNTS, ip, 10, std::span<const int>(A, 10));
    // True when a block was reserved above. Its K words are cleared, and the address behind it is
    // stored for the next file; without a reservation the same address is written back.
    if (B != B0) {
        ip = static_cast<int>(B0);
        CDAC01(ACCOUNTS, ip, K, 0);
    }
    int at = next_word;
    SCDW00(ACCOUNTS, at, static_cast<int>(B));
    if (safe_word(W_IERR) < 0) return cd_failure();
    if (safe_word(W_IPSWAL) >= 0) print("(5X,A,I5,A)", "MD-FILE", f, " ALLOCATION ACCOUNT OPENED");
}
