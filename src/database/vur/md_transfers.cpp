// MD-file word transfers: argument checks, pointer conversion and the three paths by block-size
// code (through the buffer pool, a store in core that no file of this program has, and
// sector-aligned direct transfers).
#include "database/vur/md_transfers.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "database/vur/buffer_pool.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/message_log.hpp"
#include "database/vur/pool_flush.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/vur_words.hpp"
#include "database/vur/word_transfers.hpp"

using namespace vur;

namespace {

// Six word-transfer entry points share one routine, md_transfer, and a Variant tells it the
// direction, the pointer unit and the message layout. It checks the arguments, turns the 1-based
// pointer into a 0-based word address and goes by the sign of the block-size code: positive
// through the buffer pool, negative as sector-aligned direct transfers. The helpers return 0 or a
// negative code, which Call::fail stores in IERR and reports. A negative IERR turns later
// transfers into silent no-ops and makes the queries at the end return 0. The caller's IPT moves
// forward only when a transfer succeeds.
enum class Kind { MARD, MARI, MARS, MAWT, MAWI, MAWS };

// Fixed traits of one entry point. The kind is kept beside the two flags because message layouts,
// packet allocation and the extension rule differ between routines with equal flags.
struct Variant {
    Kind kind;
    const char* name;
    bool write;
    bool words;   // pointer and count in words rather than pointer units
};

constexpr Variant V_MARD{Kind::MARD, "MARD02", false, false};
constexpr Variant V_MARI{Kind::MARI, "MARI02", false, false};
constexpr Variant V_MARS{Kind::MARS, "MARS02", false, true};
constexpr Variant V_MAWT{Kind::MAWT, "MAWT02", true, false};
constexpr Variant V_MAWI{Kind::MAWI, "MAWI02", true, false};
constexpr Variant V_MAWS{Kind::MAWS, "MAWS02", true, true};

// Field widths differ by routine, so each format string has to stay matched to its own argument
// list. The first two cases pass the heading and "IFILE=" as separate arguments, the others join
// them.
void print_entry(const Variant& v, int IFILE, int IPT, int NW) {
    const std::string head = std::string("     ENTERING ") + v.name;
    switch (v.kind) {
        case Kind::MAWT: print("(A,A,I4,A,I12,A,I12)", head + ": ", "IFILE=", IFILE, "  IPT=", IPT, "  NW=", NW); break;
        case Kind::MAWI: print("(A,A,I4,A,I12,A,I10)", head + ": ", "IFILE=", IFILE, "  IPT=", IPT, "  NW=", NW); break;
        case Kind::MAWS: print("(A,I4,A,I15,A,I10)", head + " : IFILE=", IFILE, " IPT=", IPT, " NW=", NW); break;
        default: print("(A,I4,A,I15,A,I8)", head + " : IFILE=", IFILE, " IPT=", IPT, " NW=", NW); break;
    }
}

void print_leaving(const Variant& v, int IPT) {
    const std::string head = std::string("     LEAVING ") + v.name + " : IPT=";
    if (v.kind == Kind::MAWS) print("(A,I15,A,I15)", head, IPT, " IPV=", IPT);
    else if (v.write) print("(A,I12)", head, IPT);
    else print("(A,I15)", head, IPT);
}

// Reads trace from switch value 1 and writes from 2, the same thresholds md_transfer uses for the
// entry line, so entry and leaving lines come in pairs on success.
bool leaving_switch(const Variant& v) { return safe_word(W_IPSWMD) >= (v.write ? 2 : 1); }

// One MD transfer call with its arguments and the failure report.
struct Call {
    // The arguments are held as the caller passed them, so the failure report shows the input
    // pointer whatever the transfer did in between.
    const Variant& v;
    int IFILE;
    int IPT;
    int NW;

    // Sets IERR and prints the failure lines; cause is printed behind five blanks when given.
    void fail(int code, const std::string& cause = std::string()) const {
        // A pool failure keeps the more precise code the pool may already have set.
        if (!(code == -1 && safe_word(W_IERR) < 0)) safe_word(W_IERR) = code;
        // Read back rather than taken from code, because a more precise pool code may have been
        // kept.
        const int flag = safe_word(W_IERR);
        if (v.write) {
            print_empty(2);
            if (code == -218 || code == -219) print("(A,A,A)", "     ENTERING ", v.name, ": IFILE=");
            else print("(A,A,A)", " *** ERROR RETURN FROM ", v.name, " ***");
        } else {
            print_empty(3);
            print("(A,A,A)", " *** ERROR RETURN FROM ", v.name, " ***");
        }
        if (!cause.empty()) print("(A,A)", "     ", cause);
        print(v.kind == Kind::MAWS ? "(A,I5)" : "(A,I3)", "     ERROR FLAG =", flag);
        if (v.write) {
            // A report can be about a bad IFILE, so the packet is read only for a file number in
            // range; otherwise 0 is printed.
            const int end_pointer = IFILE >= 1 && IFILE <= safe_word(W_NMDOPEN) ? file_word(19 * IFILE, 19) : 0;
            print("(A,A,I4,A,I12,A,I12,A,I12)", "     Input arguments: ", "IFILE=", IFILE, "  IPT=", IPT, "  NW=", NW,
                  "  MRC=", end_pointer);
        } else {
            print_entry(v, IFILE, IPT, NW);
        }
        if (safe_word(W_IPSWMD) > 0) {
            // The trace call takes its operation from this shared word. It is set to 3 for the
            // call and restored afterwards, so the operation recorded before the failure survives.
            const int saved = bp_word(B_OPERATION);
            bp_word(B_OPERATION) = 3;
            TRACE_MD_OPERATION(9);
            bp_word(B_OPERATION) = saved;
        }
        VUR_WALKBACK();
        if (!v.write && safe_word(W_IPSWMD) > 0) print_leaving(v, IPT);
    }
};

std::string cause_with(const char* text, const char* fmt, long long value) {
    std::string line = message_line(fmt, text, value);
    // Trailing blanks of the formatted line are cut. For an all-blank line the search gives npos,
    // npos + 1 wraps to 0 and the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Reads n words at word address a of file p through the pool; a run past the written data goes
// on in the extension files. Returns 0, or the code to set.
int buffered_read(const Call& call, int p, long long a, long long n, std::span<int> A) {
    long long k = 0;
    // The hop count is bounded by the number of open files, so a circular chain of extension links
    // ends with -3 instead of looping for ever.
    for (int hops = 0; hops <= safe_word(W_NMDOPEN); ++hops) {
        const long long E = file_word(p, io_packet::END_POINTER);
        // MXPHYS is negative for a write-protected file; its size is still the limit when reading.
        const long long mx = std::abs(static_cast<long long>(file_word(p, io_packet::MXPHYS)));
        long long part = n - k;
        const bool passes = a + part > E;
        // Only the words both written and inside this file are taken here. The result is zero or
        // negative when the run starts beyond them, and then nothing is read before following the
        // link.
        if (passes) part = std::min(E, mx) - a;
        if (part > 0) {
            int ipt = static_cast<int>(a + 1);
            // The pool gets a local 1-based pointer, so the caller's IPT stays as it was if a
            // later part fails.
            const int r = IBRD02(p, static_cast<int>(part), A.subspan(static_cast<std::size_t>(k)), ipt);
            if (r < 0) return safe_word(W_IERR) < 0 ? safe_word(W_IERR) : -1;
            k += part;
        }
        if (!passes) return 0;
        // The link is the packet index of the extension file, a multiple of 19, not its file
        // number.
        const int link = file_word(p, io_packet::EXTENSION);
        if (link <= 0 || link > 19 * safe_word(W_NMDOPEN)) break;
        // Word j (from 1) of this file continues as word j + NWR - MXPHYS of the extension.
        a = a + std::max(0LL, part) + nwr() - mx;
        p = link;
    }
    (void)call;
    return -3;
}

// Writes n words at word address a of file p through the pool, or with direct transfers.
int buffered_write(const Call& call, int p, long long a, long long n, std::span<int> A) {
    int ipt = static_cast<int>(a + 1);
    const int r = IBWT02(p, static_cast<int>(n), A, ipt);
    // The size failure -7 can arrive as the return value or in IERR, so both are tested before
    // falling back to the general pool code -1.
    if (r >= 0) return 0;
    if (r == -7 || safe_word(W_IERR) == -7) {
        print("(A,A,I12,A,I12,A,I12,A,I12)", "     Unable to increase file size. ", "IST=", r, " INDF=",
              file_word(p, io_packet::INDU), " MRC=", file_word(p, io_packet::END_POINTER), "KMAX=",
              file_word(p, io_packet::MXPHYS));
        return -7;
    }
    (void)call;
    return -1;
}

// Sector-aligned direct transfers of a file without buffering. Returns 0 or the code to set;
// the pointer after the run is left in next_ipt.
int direct_transfer(const Call& call, int p, long long a, long long n, long long t, std::span<int> A, int& next_ipt,
                    std::string& cause) {
    const Variant& v = call.v;
    // The block-size code is negative on this path, so s is a positive sector size in words and
    // the remainder below is well defined.
    const long long s = -static_cast<long long>(file_word(p, io_packet::BLOCK_CODE));
    if (a % s != 0) {
        cause = "Pointer is not a sector boundary on direct transfer.";
        return -5;
    }
    int used = p;
    // A packet is 19 words ending at p, so its first word identifies it: file 3 has p = 57 and
    // identifier 39.
    int ident = p - 18;
    const int indu = file_word(p, io_packet::INDU);
    if (file_word(p, io_packet::MD_STATUS) > 0) {
        // With B_LMASY zero, the transfer still noted in the packet is checked before the packet
        // is used again. A negative status stops the call, while a differing word count only
        // prints a warning.
        if (bp_word(B_LMASY) == 0) {
            const int count = ICHK00(indu, p - 18);
            if (count < 0) {
                cause = cause_with("Error status from direct transfer routine.", v.write ? "(A,I12)" : "(A,I8)", count);
                return -6;
            }
            if (count != file_word(p, io_packet::MD_STATUS)) {
                print("(A,A,A)", " *** WARNING FROM ", v.name, " ***");
                print("(A,I3,A,I8,A,I8,A,I8)", "      Incomplete asynchronous transfer from MD-file", call.IFILE,
                      " FILE IDENTIFIER", p - 18, " STATUS=", count, " NWTR=", file_word(p, io_packet::MD_STATUS));
            }
        } else if (v.kind != Kind::MARS) {
            // The new transfer gets a packet of its own, leaving the file's packet to the one
            // still noted there. From here used and ident name the new packet, while size, unit
            // and end pointer still come from p.
            used = ALLOCATE_TRANSFER_PACKET(p);
            if (used == 0) {
                cause = cause_with("Error status from direct transfer routine.", v.write ? "(A,I12)" : "(A,I8)", 0);
                return -6;
            }
            ident = used - 18;
        }
    }
    // A reference into the packet, so raising E below updates the file's recorded end directly.
    int& E = file_word(p, io_packet::END_POINTER);
    if (!v.write && a + n > static_cast<long long>(E) + 1) {
        cause = "Attempt to read outside written data.";
        return -3;
    }
    area(used - 8) = static_cast<int>(std::min<long long>(n, INT_MAX));
    bp_word(B_OPERATION) = v.write ? 4 : 5;
    bp_word(B_PACKET) = p;
    bp_word(B_COUNT) = static_cast<int>(n);
    bp_word(B_ADDRESS) = static_cast<int>(a);
    if (safe_word(W_IPSWMD) != 0) TRACE_MD_OPERATION(1);
    long long done = 0;
    // A transfer may move fewer words than asked, so the loop continues at a + done until the run
    // is complete. Zero counts as an error, otherwise the loop would never advance.
    while (done < n) {
        const int left = static_cast<int>(n - done);
        const std::span<int> rest = A.subspan(static_cast<std::size_t>(done));
        const int moved = v.write ? IOUT00(indu, left, rest, static_cast<int>(a + done), ident)
                                  : IINP00(indu, left, rest, static_cast<int>(a + done), ident);
        area(used - 8) = 0;
        if (moved <= 0) {
            if (moved == -7) {
                if (v.write) {
                    print("(A,A,I12,A,I12,A,I12,A,I12)", "     Unable to increase file size. ", "IST=", moved, " INDF=",
                          indu, " MRC=", static_cast<int>(E), "KMAX=", file_word(p, io_packet::MXPHYS));
                }
                return -7;
            }
            cause = cause_with("Error status from direct transfer routine.", v.write ? "(A,I12)" : "(A,I8)", moved);
            return -6;
        }
        done += moved;
        // The end pointer only grows; rewriting words inside the written data leaves it alone.
        if (a + done > E) E = static_cast<int>(std::min<long long>(a + done, INT_MAX));
    }
    // The next pointer is rounded up to a sector boundary so that a following call passes the
    // alignment test. With s = 512, t = 4, a = 1024 and n = 600, the end 1624 becomes 2048 and the
    // pointer 513. The division is exact only when s is a multiple of t.
    const long long after = (a + n + s - 1) / s * s;
    next_ipt = static_cast<int>(after / t + 1);
    return 0;
}

// Common body of the six transfers. The order of checks matters: the file number is tested before
// its packet is read, and the limits before any word moves. On failure IPT keeps its value,
// although part of the run may already have been moved.
void md_transfer(const Variant& v, int IFILE, int& IPT, int NW, std::span<int> A) {
    if (safe_word(W_IERR) < 0) return;
    const int ipswmd = safe_word(W_IPSWMD);
    if (ipswmd >= (v.write ? 2 : 1)) {
        if (!v.write) print_empty(1);
        print_entry(v, IFILE, IPT, NW);
    }
    if ((v.kind == Kind::MAWT || v.kind == Kind::MAWI) && ipswmd >= 1 && NW > 9999) {
        print("(A,A,I4,A,I12,A,I12)", "     Large MD transfer:", "  IFILE=", IFILE, "  IPT=", IPT, "  NW=", NW);
        VUR_WALKBACK();
    }
    const Call call{v, IFILE, IPT, NW};
    if (IFILE < 1 || IFILE > safe_word(W_NMDOPEN) || NW < 0) return call.fail(-2, "Error in input argument.");
    // An empty transfer succeeds before the pointer is looked at, leaves IPT alone and prints no
    // leaving line.
    if (NW == 0) return;
    const int p = 19 * IFILE;
    // The low three digits of LEVEL give the words per pointer unit. With t = 4, IPT = 11 and NW =
    // 5, a is 40 and n is 20, which means words 41 to 60.
    const long long t = v.words ? 1 : file_word(p, io_packet::LEVEL) % 1000;
    if (t < 1) return call.fail(-8, "Error in file control information.");
    if (IPT < 1) return call.fail(-2, "Error in input argument.");
    // Computed in 64 bits so that a large pointer times t can't overflow before the range test.
    const long long a = (static_cast<long long>(IPT) - 1) * t;
    const long long n = static_cast<long long>(NW) * t;
    if (a > INT_MAX || n > INT_MAX) return call.fail(-2, "Error in input argument.");
    if (static_cast<std::size_t>(n) > A.size()) {
        print("(A,I0,A)", " *** ERROR: ARRAY exceeds its limit of ", static_cast<long long>(A.size()), " words");
        return call.fail(-2, "Error in input argument.");
    }
    const int c = file_word(p, io_packet::BLOCK_CODE);
    const long long mx = file_word(p, io_packet::MXPHYS);

    // MXPHYS is zero for a file that is not open and negative for a protected one, so such writes
    // land in this branch too, since n is at least 1 here.
    if (v.write && a + n > mx) {
        const int link = file_word(p, io_packet::EXTENSION);
        // Only MAWS on a buffered file runs on into an extension; the other write routines stop at
        // the file limit.
        if (v.kind == Kind::MAWS && mx > 0 && link > 0 && link <= 19 * safe_word(W_NMDOPEN) && c > 0) {
            // The run goes on in the extension file: word j continues as j + NWR - MXPHYS there.
            const long long part = std::max(0LL, mx - a);
            if (part > 0) {
                int ipt = static_cast<int>(a + 1);
                if (IBWT02(p, static_cast<int>(part), A, ipt) < 0) return call.fail(safe_word(W_IERR) < 0 ? -7 : -1);
            }
            // A run starting past the limit has part = 0: a = 1005 with MXPHYS 1000 and NWR 100
            // continues at word 106. The nested call may pass the rest along the chain again.
            int next = static_cast<int>(a + part + nwr() - mx + 1);
            const int save_ierr = safe_word(W_IERR);
            MAWS02(link / 19, next, static_cast<int>(n - part), A.subspan(static_cast<std::size_t>(part)));
            // The nested call has already printed its report, so none is added here.
            if (safe_word(W_IERR) < 0 && save_ierr >= 0) return;
            // IPT keeps counting in the numbering of the first file, so it may point past MXPHYS;
            // the next MAWS call on that file is redirected in the same way.
            IPT = static_cast<int>(IPT + NW);
            if (leaving_switch(v)) print_leaving(v, IPT);
            return;
        }
        // The sign of MXPHYS picks the code: positive is past the limit, zero not open, negative
        // protected. MAWI reports -4 in all three cases.
        if (v.kind == Kind::MAWI || mx > 0) return call.fail(-4, "Attempt to write outside file limit.");
        if (mx == 0) return call.fail(-218, cause_with("File is not open. IFILE", "(A,I4)", IFILE));
        return call.fail(-219, cause_with("File is protected against writing. IFILE=", "(A,I4)", IFILE));
    }

    if (c == 0) return call.fail(-8, "Error in file control information.");
    if (c > 0) {
        const int code = v.write ? buffered_write(call, p, a, n, A) : buffered_read(call, p, a, n, A);
        if (code == -3) return call.fail(-3, "Attempt to read outside written data.");
        if (code < 0) return call.fail(code);
        IPT = static_cast<int>(IPT + static_cast<long long>(NW));
    } else {
        std::string cause;
        int next_ipt = IPT;
        const int code = direct_transfer(call, p, a, n, t, A, next_ipt, cause);
        if (code < 0) return call.fail(code, cause);
        // Direct transfers return a sector-aligned pointer, so it can be larger than IPT + NW.
        IPT = next_ipt;
    }
    if (leaving_switch(v)) print_leaving(v, IPT);
}

// The words of a real array as the 4-byte words they are moved as.
std::span<int> as_words(std::span<const float> a) {
    return std::span<int>(reinterpret_cast<int*>(const_cast<float*>(a.data())), a.size());
}
std::span<int> as_words(std::span<const int> a) { return std::span<int>(const_cast<int*>(a.data()), a.size()); }

// Shared failure of the three queries. IERR becomes -1, so later transfers and queries return at
// once until it is reset.
void md_query_error(const char* name) {
    safe_word(W_IERR) = -1;
    print_empty(3);
    print("(A,A,A)", " *** ERROR RETURN FROM ", name, " ***");
    print("(A,I3)", "     ERROR FLAG =", -1);
}

}  // namespace

void MARD02(int IFILE, int& IPT, int NW, std::span<float> ARRAY) { md_transfer(V_MARD, IFILE, IPT, NW, as_words(ARRAY)); }
void MAWT02(int IFILE, int& IPT, int NW, std::span<const float> ARRAY) {
    md_transfer(V_MAWT, IFILE, IPT, NW, as_words(ARRAY));
}
void MARI02(int IFILE, int& IPT, int NW, std::span<int> ARRAY) { md_transfer(V_MARI, IFILE, IPT, NW, ARRAY); }
void MAWI02(int IFILE, int& IPT, int NW, std::span<const int> ARRAY) {
    md_transfer(V_MAWI, IFILE, IPT, NW, as_words(ARRAY));
}
// The pointer and count are in words whatever the file's unit: with 4 words per unit, MARI pointer
// 11 and MARS pointer 41 address the same word.
void MARS02(int IFILE, int& IPT, int NW, std::span<int> ARRAY) { md_transfer(V_MARS, IFILE, IPT, NW, ARRAY); }
void MAWS02(int IFILE, int& IPT, int NW, std::span<const int> ARRAY) {
    md_transfer(V_MAWS, IFILE, IPT, NW, as_words(ARRAY));
}

// Words per pointer unit, the factor md_transfer applies. An error also gives 0, so test IERR
// before dividing by the result.
int MDPR02(int IFILE) {
    if (safe_word(W_IERR) < 0) return 0;
    if (IFILE < 1 || IFILE > safe_word(W_NMDOPEN)) {
        md_query_error("MDPR02");
        return 0;
    }
    return file_word(19 * IFILE, io_packet::LEVEL) % 1000;
}

// The part of LEVEL above the low three digits: a LEVEL of 2004 gives 2 here and 4 from MDPR02.
int MDIP02(int IFILE) {
    if (safe_word(W_IERR) < 0) return 0;
    if (IFILE < 1 || IFILE > safe_word(W_NMDOPEN)) {
        md_query_error("MDIP02");
        return 0;
    }
    return file_word(19 * IFILE, io_packet::LEVEL) / 1000;
}

// Block-size code in pointer units, sign included: -512 with 4 words per unit gives -128 for a
// direct-transfer file. A file that is not open gives 0 without setting IERR.
int NWSI02(int IFILE) {
    if (safe_word(W_IERR) < 0) return 0;
    if (IFILE < 1 || IFILE > safe_word(W_NMDOPEN)) {
        md_query_error("NWSI02");
        print("(A,I5)", "      IFILE=", IFILE);
        return 0;
    }
    const int p = 19 * IFILE;
    if (file_word(p, io_packet::MXPHYS) == 0) return 0;
    const int t = file_word(p, io_packet::LEVEL) % 1000;
    // A unit of 0 words would divide by zero, so the code is then used undivided.
    const int sector = t == 0 ? file_word(p, io_packet::BLOCK_CODE) : file_word(p, io_packet::BLOCK_CODE) / t;
    // A code smaller than the unit divides to 0, for example 2 / 4, and is returned as 1, which
    // keeps 0 for files that are not open and for errors.
    return sector == 0 ? 1 : sector;
}
