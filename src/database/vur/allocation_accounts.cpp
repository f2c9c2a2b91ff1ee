// Allocation accounts of the MD-files, kept element by element in CD array 10.
#include "database/vur/allocation_accounts.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "database/vur/cd_arrays.hpp"
#include "database/vur/control_block.hpp"
#include "database/vur/control_record_buffer.hpp"
#include "database/vur/control_records.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/message_log.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/vur_words.hpp"

using namespace vur;

namespace {

// Free space of a file takes three forms: the cached hole from IPSL1 up to but not including
// IPSL2, the holes in the chained free-list blocks, and everything from the high-water mark IPL1
// up to the limit. The cached hole is kept as the highest hole: a higher one pushes it into the
// list, and REFILL_CACHED_HOLE takes the listed hole with the greatest start. serve and release
// rely on this order to decide from IPSL1 and IPSL2 whether the list matters.
constexpr int ACCOUNTS = 10;   // the CD array that holds the accounts

enum AccountWord : int { STATE = 1, ISAV = 2, IPSL1 = 3, IPSL2 = 4, IPL1 = 5, IPL2 = 6, IPLU = 7, IPRFI = 8 };

int nmdf() { return safe_word(6); }
int ncda() { return safe_word(5); }
// Elements per free-list block. With nwr() = 23 a block has 20 elements: the link, the count and
// nine pairs.
int K() { return nwr() - 3; }

int element(int e) { return ICDR00(ACCOUNTS, e); }
// The pointer is handed over as a local variable, so e stays as the caller gave it whatever SCDW00
// does with ip.
void store(int e, int value) {
    int ip = e;
    SCDW00(ACCOUNTS, ip, value);
}
// Word i of file f's account: IPL1 of file 2 is element 10 * 2 + 5 = 25.
int acc(int f, int i) { return element(10 * f + i); }
void set_acc(int f, int i, long long value) { store(10 * f + i, static_cast<int>(value)); }
// Positive values of IERR are warnings and do not count as a failure.
bool cd_failed() { return safe_word(W_IERR) < 0; }

// Free-list blocks: element X the next block, X+1 the pair count, pair j at X+2j and X+2j+1.
int pair_start(int X, int j) { return element(X + 2 * j); }
int pair_end(int X, int j) { return element(X + 2 * j + 1); }
void set_pair(int X, int j, long long s, long long e) {
    store(X + 2 * j, static_cast<int>(s));
    store(X + 2 * j + 1, static_cast<int>(e));
}

// Most blocks the walk of a free list may visit: as many as CD array 10 can hold.
int block_limit() { return SAFE.BUFFER_AREA(CD_DESCRIPTOR(ACCOUNTS)) / std::max(1, K()) + 1; }

void report_walk_limit() {
    print("(A,I0,A)", " *** ERROR: ALLOCATION_ACCOUNT free list exceeds its limit of ", block_limit(), " blocks");
    safe_word(W_IERR) = -1;
}

// Calls fn(X, j, start, end) for every used pair of every block of file f's free list until fn
// returns true. False when the walk failed (IERR negative).
template <class F>
bool walk_pairs(int f, F fn) {
    // The pair count is read once per block and the link after the block's callbacks, so fn may
    // clear or rewrite the pair it is given. Cleared pairs below the count still reach fn as start
    // 0 and end 0, and every callback has to cope with them.
    int X = acc(f, IPRFI);
    for (int hops = 0; X > 0 && !cd_failed(); ++hops) {
        // Links that form a ring would never reach 0; this bound turns such a chain into an error
        // with IERR = -1.
        if (hops >= block_limit()) {
            report_walk_limit();
            return false;
        }
        const int n = element(X + 1);
        for (int j = 1; j <= n && !cd_failed(); ++j) {
            if (fn(X, j, pair_start(X, j), pair_end(X, j))) return !cd_failed();
        }
        X = element(X);
    }
    return !cd_failed();
}

// Empties pair j of block X and lowers the count past the empty pairs at its end.
void clear_pair(int X, int j) {
    set_pair(X, j, 0, 0);
    // A pair in the middle stays as an empty slot for RECORD_FREE_HOLE to reuse. Clearing the last
    // one also drops empties before it: with count 3 and pair 2 already empty, clearing pair 3
    // leaves a count of 1.
    int n = element(X + 1);
    if (j != n) return;
    while (n > 0 && pair_start(X, n) < 1 && !cd_failed()) --n;
    store(X + 1, n);
}

// ---- report lines ----------------------------------------------------------------------------

void dump_attempted(int f, const char* fmt) {
    print(fmt, "Dump of allocation account of file", f, " is attempted");
    const int saved = safe_word(W_IERR);
    // DUMP_ALLOCATION_ACCOUNT refuses to print while IERR is negative, so the flag is lowered for
    // the dump and put back afterwards.
    safe_word(W_IERR) = 0;
    DUMP_ALLOCATION_ACCOUNT(f);
    safe_word(W_IERR) = saved;
}

// The three allocation entry points share allocate; pointer_units is the one member that changes
// the arithmetic, the others select report texts and formats.
struct AllocVariant {
    const char* name;
    bool pointer_units;     // IAMD03: NW and the result in pointer units
    const char* gb_text;
    const char* largest_text;
    const char* warning;
    const char* trailer_format;
};
constexpr AllocVariant V_IAMD03{"IAMD03", true, "GB file size.", " on the current processor.",
                                "   * WARNING from IAMD03 * ", "(5X,A,I3,A,I5,A,I8)"};
constexpr AllocVariant V_IAMS03{"IAMS03", false, "GByte file size.", " on the current version.",
                                "   * WARNING from IAMS03 *", "(5X,A,I3,A,I5,A,I8)"};
constexpr AllocVariant V_IAMI03{"IAMI03", false, "GB file size.", " on the current processor.",
                                "   * WARNING from IAMI03 * ", "(5X,A,I3,A,I5,A,I16)"};

// Filled by serve at each try, so that after a search over several files the error report
// describes the file tried last.
struct Attempt {
    int file = 0;        // file last looked at
    long long limit = 0; // its limit L
    long long S = 0;     // size asked in words
};

void alloc_trailer(const AllocVariant& v, int code, int file, int NW) {
    print_empty(2);
    print("(A,A,A)", " *** ERROR RETURN FROM ", v.name, " ***");
    print(v.trailer_format, "ERROR FLAG =", code, "  IFILE=", file, "  NW=", NW);
}

// Common error exit of allocate: reports according to code, leaves code in IERR and returns 0 in
// place of a pointer. IFILE is overwritten with the positive number of the file last tried.
int alloc_fail(const AllocVariant& v, int code, const Attempt& at, int& IFILE, int NW) {
    IFILE = at.file;
    // The report reads the account, so the flag is set only when the lines are out.
    safe_word(W_IERR) = 0;
    if (code == -2) {
        alloc_trailer(v, code, at.file, NW);
    } else if (code == -319) {
        alloc_trailer(v, code, at.file, NW);
        print("(5X,A,I5)", "File is protected against writing. IFILE=", at.file);
        std::string line = message_line("(5X,A,I5)", "File is protected against writing. IFILE=", at.file);
        print_line(line);
        dump_attempted(at.file, "(5X,A,I5,A)");
    } else if (code == -3) {
        // A negative print switch silences the whole report for a full file; the error flag is
        // still set at the end.
        if (safe_word(W_IPSWAL) >= 0) {
            alloc_trailer(v, code, at.file, NW);
            print("(5X,A,I5)", "Allocation not possible or space not available in file", at.file);
            std::string line(MESSAGE_LINE_LENGTH, ' ');
            print_line(line);
            line = message_line("(A)", " *** Error in VUR file area allocation.");
            print_line(line);
            line = message_line("(5X,A,I5)", "Allocation not possible or space not available in file", at.file);
            print_line(line);
            // Without CD array 10 there is no account to read. Limit, size and both account words
            // are then 0, so the comparison below prints nothing.
            const bool account = at.file >= 1 && ncda() >= 10;
            const int plu = account ? acc(at.file, IPLU) : 0;
            const int pl1 = account ? acc(at.file, IPL1) : 0;
            // The same test as in serve, rearranged: the request does not fit if its end, counted
            // from the lowest usable word or from the high-water mark, passes the limit.
            if (at.limit - at.S < plu || at.limit - at.S < pl1) {
                line = message_line("(5X,A)", "Previous allocation plus the present request will exceed");
                print_line(line);
            }
            int nbyin = 0;
            IDHS00("NBYIN", nbyin, 2);
            // Adding 1 after the first division makes a limit just short of a power of two count
            // in full: 2147483647 / 1024 = 2097151, plus 1 and divided by 1048576 gives 2, which
            // is then multiplied by nbyin.
            const long long gigabytes = ((at.limit / 1024 + 1) / 1048576) * nbyin;
            line = message_line("(5X,A,I20,A,I10,A)", "allocation limit", at.limit, " corresponding to", gigabytes,
                                v.gb_text);
            print_line(line);
            line = message_line("(5X,A,I20,A)", "Largest integer pointer is", static_cast<long long>(INT_MAX),
                                v.largest_text);
            print_line(line);
            if (account) dump_attempted(at.file, "(5X,A,I5,A)");
        }
    } else {
        alloc_trailer(v, code, at.file, NW);
        if (at.file >= 1 && ncda() >= 10) dump_attempted(at.file, "(5X,A,I5,A)");
    }
    safe_word(W_IERR) = code;
    return 0;
}

// ---- allocation ------------------------------------------------------------------------------

enum Served : int { SERVED = 1, NO_ROOM = 0, PROTECTED = -319, FAILED = -1 };

// First fit in the free list of a run of S words at or above m; w receives its first word.
bool take_from_free_list(int f, long long S, long long m, long long& w) {
    bool found = false;
    walk_pairs(f, [&](int X, int j, long long s, long long e) {
        // The hole is shorter than S. Cleared pairs also end here, since 0 - S is below 0.
        if (e - S < s) return false;
        // The front of the hole is preferred. If it starts below m, its tail may still do: from
        // the hole 100 to 200 with S = 20 and m = 150, w becomes 180 and the hole shrinks to 100
        // to 180.
        if (s >= m) {
            w = s;
            s += S;
        } else if (e - S >= m) {
            w = e - S;
            e -= S;
        } else {
            return false;
        }
        found = true;
        // A hole used up completely gives its slot back; otherwise the shortened hole is written
        // to the same slot.
        if (e - s < 1) clear_pair(X, j);
        else set_pair(X, j, s, e);
        return true;
    });
    return found && !cd_failed();
}

// Serves S words from file f; only_end limits it to the area above the high-water mark.
Served serve(int f, long long S, bool reserve, bool only_end, long long& w, Attempt& at) {
    at.file = f;
    at.S = S;
    const int state = acc(f, STATE);
    if (cd_failed()) return FAILED;
    // A file without an account counts as full, not as an error, so a search over several files
    // moves on to the next one.
    if (state < 1) return NO_ROOM;
    if (state == 3) return PROTECTED;
    if (safe_word(W_IPSWAL) > 3) DUMP_ALLOCATION_ACCOUNT(f);
    // Positions are held in 64 bits because sums such as hw + S may pass the int range before they
    // are compared with the limit.
    const long long m = acc(f, IPLU);
    long long L = acc(f, IPL2);
    const long long c1 = acc(f, IPSL1);
    const long long c2 = acc(f, IPSL2);
    if (cd_failed()) return FAILED;
    if (L < 0) return PROTECTED;
    // Division comes first, which keeps the product small and rounds down: a limit of 1005 becomes
    // 100 * 8 = 800.
    if (reserve) L = L / 10 * 8;
    at.limit = L;
    if (!only_end) {
        // Cached hole first, as it needs no walk. An absent hole has both words 0 and fails this
        // test for every S of 1 or more.
        if (c2 - S >= c1) {
            bool taken = true;
            // Again the front if it is not below m, else the tail. A hole with neither part usable
            // is left alone and the request goes on to the high-water mark.
            if (c1 >= m) {
                w = c1;
                set_acc(f, IPSL1, c1 + S);
            } else if (c2 - S >= m) {
                w = c2 - S;
                set_acc(f, IPSL2, c2 - S);
            } else {
                taken = false;
            }
            if (taken) {
                // An emptied cached hole must be replaced at once: release and RECORD_FREE_HOLE
                // take an IPSL1 of 0 to mean that there is no hole at all.
                if (acc(f, IPSL2) - acc(f, IPSL1) < 1) REFILL_CACHED_HOLE(f);
                return cd_failed() ? FAILED : SERVED;
            }
        } else if (c1 > m) {
            // Listed holes lie below the cached one, so they can reach above m only if the cached
            // hole itself starts above m. Otherwise the walk is skipped.
            if (take_from_free_list(f, S, m, w)) return SERVED;
            if (cd_failed()) return FAILED;
        }
    }
    long long hw = acc(f, IPL1);
    // The limit is an exclusive end: with hw = 91, S = 10 and L = 101 the run 91 to 100 just fits.
    if (hw + S > L) return NO_ROOM;
    if (hw < m) {
        // The high-water mark may lie below the lowest usable word. The run then starts at m, and
        // the room is checked before any account word changes.
        if (m + S > L) return NO_ROOM;
        // The skipped gap from hw to m becomes the cached hole, as it lies above all others; the
        // former cached hole has to reach the list before its words are overwritten. With hw = 50,
        // m = 100 and S = 20 the cached hole is 50 to 100, w is 100 and IPL1 ends at 120.
        if (c1 > 0) RECORD_FREE_HOLE(f, static_cast<int>(c1), static_cast<int>(c2));
        set_acc(f, IPSL1, hw);
        set_acc(f, IPSL2, m);
        hw = m;
    }
    w = hw;
    set_acc(f, IPL1, hw + S);
    return cd_failed() ? FAILED : SERVED;
}

int allocate(const AllocVariant& v, int& IFILE, int NW) {
    if (safe_word(W_IERR) < 0) return 0;
    // A warning left by an earlier call is dropped, so that a positive IERR on return belongs to
    // this call.
    if (safe_word(W_IERR) > 0) safe_word(W_IERR) = 0;
    const int ipswal = safe_word(W_IPSWAL);
    if (ipswal >= 3) {
        print_empty(1);
        print("(5X,A,A,A,I5,A,I8)", "ENTERING ", v.name, " : IFILE=", IFILE, " NW=", NW);
    }
    const int given = IFILE;
    const int f = std::abs(IFILE);
    const int files = std::min(nmdf(), safe_word(W_NMDOPEN));
    Attempt at;
    at.file = f;
    if (f > nmdf() || IFILE == 0 || NW < 1) return alloc_fail(v, -2, at, IFILE, NW);
    const int G = f <= files ? NWSI02(f) : 0;
    const int t = f <= files ? MDPR02(f) : 0;
    // A file that is not open has no granule to count in.
    if (safe_word(W_IERR) < 0 || G == 0 || t < 1) return alloc_fail(v, -2, at, IFILE, NW);
    const long long u = v.pointer_units ? t : 1;
    const long long g = std::abs(G);
    // The request is converted to words and rounded up to whole granules: NW = 5 with u = 2 and g
    // = 8 asks for 10 words and gets (9 / 8 + 1) * 8 = 16.
    const long long S = ((static_cast<long long>(NW) * u - 1) / g + 1) * g;
    if (ncda() < 10) return alloc_fail(v, -3, at, IFILE, NW);

    long long w = 0;
    int used = f;
    Served r = serve(f, S, given < 0, false, w, at);
    if (given < 0) {
        // The search goes on only while files are full or protected; a failed access to the
        // accounts stops it.
        for (int next = f + 1; (r == NO_ROOM || r == PROTECTED) && next <= files; ++next) {
            // S was computed from the granule and pointer unit of the first file, so another file
            // can serve only if both agree.
            if (NWSI02(next) != G || MDPR02(next) != t) continue;
            used = next;
            r = serve(next, S, true, false, w, at);
        }
        if (r == NO_ROOM || r == PROTECTED) {
            if (!ALLOCATION_WARNING_STATE.reserve_warned) {
                ALLOCATION_WARNING_STATE.reserve_warned = true;
                print("(//A/5X,A,I5,A/)", v.warning, "Remaining space in MD-file", given, " is small.");
            }
            used = f;
            // Last resort for a negative IFILE: the first file again, now with its full limit. Its
            // holes were already tried, so only the area above the high-water mark is worth
            // looking at. Success is reported as IERR = 3.
            r = serve(f, S, false, true, w, at);
            if (r == SERVED) safe_word(W_IERR) = 3;
        }
    }
    if (r == FAILED) return alloc_fail(v, -1, at, IFILE, NW);
    // A protected file has its own error code only when the caller named it with a positive
    // number; after a search the result is -3.
    if (r == PROTECTED && given > 0) return alloc_fail(v, -319, at, IFILE, NW);
    if (r != SERVED) return alloc_fail(v, -3, at, IFILE, NW);
    IFILE = used;
    // Converts a word position to a pointer: with t = 2 word 1025 becomes 1024 / 2 + 1 = 513.
    // REMD03 reverses this as (513 - 1) * 2 + 1 = 1025.
    const long long result = v.pointer_units ? (w - 1) / t + 1 : w;
    if (ipswal > 3) DUMP_ALLOCATION_ACCOUNT(used);
    if (ipswal > 2) {
        print_empty(1);
        print("(5X,A,A,A,A,A,I15,A,I4)", "LEAVING ", v.name, " : ", v.name, "=", result, " IFILE=", IFILE);
    }
    return static_cast<int>(result);
}

// ---- release ---------------------------------------------------------------------------------

struct RelVariant {
    const char* name;
    bool pointer_units;   // REMD03
    const char* line_format;
};
constexpr RelVariant V_REMD03{"REMD03", true, "(5X,A,I3,A,I5,A,I15,A,I10)"};
constexpr RelVariant V_REMS03{"REMS03", false, "(/5X,A,I3,A,I5,A,I15,A,I10)"};
constexpr RelVariant V_REMI03{"REMI03", false, "(/5X,A,I3,A,I5,A,I5,A,I5)"};

void release_trace_leave(const RelVariant& v) {
    if (safe_word(W_IPSWAL) > 2) print(v.pointer_units ? "(5X,A,A)" : "(/5X,A,A)", "LEAVING ", v.name);
}

// Common error exit of release. The flag is cleared around the dump, which would otherwise refuse
// to run, and code is restored before the return.
void release_error(const RelVariant& v, int code, int IFILE, int IPT, int NW) {
    safe_word(W_IERR) = code;
    print(v.pointer_units ? "(//A,A,A)" : "(///A,A,A)", " *** ERROR RETURN FROM ", v.name, " ***");
    print(v.line_format, "ERROR FLAG =", code, " IFILE=", IFILE, " IP=", IPT, " NW=", NW);
    if (IFILE >= 1 && IFILE <= nmdf()) {
        print(v.pointer_units ? "(5X,A,I5,A)" : "(/5X,A,I5,A)", "DUMP OF ALLOCATION ACCOUNT OF FILE", IFILE,
              " IS ATTEMPTED");
        safe_word(W_IERR) = 0;
        DUMP_ALLOCATION_ACCOUNT(IFILE);
        safe_word(W_IERR) = code;
    }
    release_trace_leave(v);
}

// Giving back words that are already free, or that reach past the high-water mark, is a warning
// with IERR = 1, not an error. The print switch governs the message, not the flag.
void release_not_allocated(const RelVariant& v, int IFILE, int IPT, int NW) {
    safe_word(W_IERR) = 1;
    if (safe_word(W_IPSWAL) >= 0) {
        print(v.pointer_units ? "(//A,A,A/5X,A)" : "(///A,A,A/5X,A)", " *** WARNING FROM ", v.name, " ***",
              "Attempt to release area that was not allocated.");
        print(v.line_format, "ERROR FLAG =", 1, " IFILE=", IFILE, " IP=", IPT, " NW=", NW);
        if (safe_word(W_IPSWAL) > 3) {
            DUMP_ALLOCATION_ACCOUNT(IFILE);
            VUR_WALKBACK();
        }
    }
    release_trace_leave(v);
}

void release(const RelVariant& v, int IFILE, int IPT, int NW) {
    if (safe_word(W_IERR) < 0) return;
    if (safe_word(W_IERR) > 0) safe_word(W_IERR) = 0;
    if (safe_word(W_IPSWAL) > 2) {
        print("(/5X,A,A,A,I5,A,I15,A,I10)", "ENTERING ", v.name, " : IFILE=", IFILE, " IP=", IPT, " NW=", NW);
    }
    const int files = std::min(nmdf(), safe_word(W_NMDOPEN));
    if (IFILE < 1 || IFILE > nmdf()) return release_error(v, -2, IFILE, IPT, NW);
    const int G = IFILE <= files ? NWSI02(IFILE) : 0;
    if (safe_word(W_IERR) < 0) return release_error(v, -2, IFILE, IPT, NW);
    // REMD03 tolerates a file that is not open: it prints a warning and returns with IERR = 0.
    // REMS03 and REMI03 treat the same case as error -2.
    if (G == 0) {
        if (!v.pointer_units) return release_error(v, -2, IFILE, IPT, NW);
        safe_word(W_IERR) = 0;
        print("(//A/5X,A)", " *** WARNING FROM REMD03 ***", "Attempt to release area on file that was not open.");
        print(v.line_format, "STATUS FLAG =", 0, " IFILE=", IFILE, " IP=", IPT, " NW=", NW);
        return release_trace_leave(v);
    }
    const int t = MDPR02(IFILE);
    if (t < 1) return release_error(v, -2, IFILE, IPT, NW);
    const long long u = v.pointer_units ? t : 1;
    const long long g = std::abs(G);
    const long long s0 = (static_cast<long long>(IPT) - 1) * u + 1;
    // Only granule starts are accepted: with g = 8 these are words 1, 9, 17 and so on.
    if (NW < 1 || s0 < 1 || (s0 - 1) % g != 0) return release_error(v, -2, IFILE, IPT, NW);
    // The same rounding as in allocate, so NW has to match the value used for the allocation; a
    // different NW may round to a different number of granules.
    const long long S = ((static_cast<long long>(NW) * u - 1) / g + 1) * g;
    long long s = s0;
    long long e = s + S;
    if (safe_word(W_IPSWAL) > 3) DUMP_ALLOCATION_ACCOUNT(IFILE);
    const int state = acc(IFILE, STATE);
    if (cd_failed()) return release_error(v, -1, IFILE, IPT, NW);
    if (state < 0) return release_error(v, -2, IFILE, IPT, NW);
    // An open file without an account gives REMD03 a warning with IERR = 2, the other two error
    // -2.
    if (state == 0) {
        if (!v.pointer_units) return release_error(v, -2, IFILE, IPT, NW);
        safe_word(W_IERR) = 2;
        print("(//A/5X,A)", " *** WARNING FROM REMD03 ***", "Attempt to release area on file without allocation.");
        print(v.line_format, "STATUS FLAG =", 2, " IFILE=", IFILE, " IP=", IPT, " NW=", NW);
        return release_trace_leave(v);
    }
    // An account without a free list (read only) has nothing that could take a hole.
    if (acc(IFILE, IPRFI) < 1) return release_error(v, cd_failed() ? -1 : -2, IFILE, IPT, NW);
    const long long c1 = acc(IFILE, IPSL1);
    const long long c2 = acc(IFILE, IPSL2);
    const long long pl1 = acc(IFILE, IPL1);
    if (cd_failed()) return release_error(v, -1, IFILE, IPT, NW);

    // The run starts at or above the end of the cached hole, so no listed hole can touch it. This
    // branch is also taken when there is no hole, c1 and c2 then being 0.
    if (s >= c1 && s != c1 && s >= c2) {
        if (s == c2) {
            // The run continues the cached hole, which simply grows upwards.
            if (e < pl1) set_acc(IFILE, IPSL2, e);
            else if (e == pl1) {
                // Hole and run together reach the high-water mark, so both return to the untouched
                // area. With the cached hole 100 to 120, a run 120 to 140 and IPL1 = 140, IPL1
                // drops to 100 and the next highest hole moves into the cache.
                set_acc(IFILE, IPL1, c1);
                REFILL_CACHED_HOLE(IFILE);
            } else {
                return release_not_allocated(v, IFILE, IPT, NW);
            }
        } else {
            if (s >= pl1 || e > pl1) return release_not_allocated(v, IFILE, IPT, NW);
            if (e < pl1) {
                // The run is a new highest hole and takes over the cache. The old cached hole must
                // be put into the list first, as its words are overwritten next.
                if (c1 > 0) RECORD_FREE_HOLE(IFILE, static_cast<int>(c1), static_cast<int>(c2));
                set_acc(IFILE, IPSL1, s);
                set_acc(IFILE, IPSL2, e);
            } else {
                // The last run below the high-water mark leaves no hole, the mark just moves down
                // to its start.
                set_acc(IFILE, IPL1, s);
            }
        }
    } else if (s == c1 || s < c2) {
        // A start inside the cached hole means that the words are free already.
        if (s >= c1) return release_not_allocated(v, IFILE, IPT, NW);
        // s below c1: the run lies below the cached hole.
        if (e > c1) return release_not_allocated(v, IFILE, IPT, NW);
        bool merged_with_cache = false;
        // The run ends where the cached hole begins; the two join, and the result has to go back
        // into the cache instead of the list.
        if (e == c1) {
            e = c2;
            merged_with_cache = true;
        }
        bool overlap = false;
        // Looks for listed holes that touch the run and takes them in, widening s and e as it
        // goes, so that neighbouring holes do not stay split. A run 200 to 220 between the holes
        // 180 to 200 and 220 to 240 becomes 180 to 240.
        walk_pairs(IFILE, [&](int X, int j, long long ps, long long pe) {
            if (s < ps) {
                if (e > ps) overlap = true;
                else if (e == ps) {
                    e = pe;
                    clear_pair(X, j);
                }
            } else {
                if (s == ps || s < pe) overlap = true;
                else if (s == pe) {
                    s = ps;
                    clear_pair(X, j);
                }
            }
            return overlap;
        });
        if (cd_failed()) return release_error(v, -1, IFILE, IPT, NW);
        if (overlap) return release_not_allocated(v, IFILE, IPT, NW);
        // A result joined with the cached hole is still the highest one and replaces it. Any other
        // lies below the cached hole, and since IPSL1 is set here RECORD_FREE_HOLE puts it into
        // the list.
        if (merged_with_cache) {
            set_acc(IFILE, IPSL1, s);
            set_acc(IFILE, IPSL2, e);
        } else {
            RECORD_FREE_HOLE(IFILE, static_cast<int>(s), static_cast<int>(e));
        }
    }
    if (cd_failed()) return release_error(v, -1, IFILE, IPT, NW);
    release_trace_leave(v);
}

// Code -1 marks arguments out of range, -2 a negative value found in the table; only for the
// latter is there a result to print.
void ifnw03_error(int code, int IFA, int IOP, int result) {
    safe_word(W_IERR) = code;
    print("(///A)", " *** ERROR RETURN FROM IFNW03 ***");
    print("(/5X,A,I3)", "ERROR FLAG =", code);
    print("(/5X,A,15X,A,I4,5X,A,I4)", "ENTERING IFNW03 :", "IFA =", IFA, "IOP =", IOP);
    if (code == -2) print("(/5X,A,15X,A,I8)", "LEAVING IFNW03 :", "IFNW03 =", result);
}

void start_error(const char* name) {
    safe_word(W_IERR) = -1;
    print("(///A,A,A)", " *** ERROR RETURN FROM ", name, " ***");
    print("(/5X,A,I3)", "ERROR FLAG =", -1);
}

}  // namespace

int IAMD03(int& IFILE, int NW) { return allocate(V_IAMD03, IFILE, NW); }
int IAMS03(int& IFILE, int NW) { return allocate(V_IAMS03, IFILE, NW); }
int IAMI03(int& IFILE, int NW) { return allocate(V_IAMI03, IFILE, NW); }
void REMD03(int IFILE, int IPT, int NW) { release(V_REMD03, IFILE, IPT, NW); }
void REMS03(int IFILE, int IPT, int NW) { release(V_REMS03, IFILE, IPT, NW); }
void REMI03(int IFILE, int IPT, int NW) { release(V_REMI03, IFILE, IPT, NW); }

// Moves the listed hole with the greatest start into the cache. The list is not sorted, so the
// callback returns false throughout to see each pair.
void REFILL_CACHED_HOLE(int IFILE) {
    int best_block = 0;
    int best_pair = 0;
    long long best_start = 0;
    long long best_end = 0;
    walk_pairs(IFILE, [&](int X, int j, long long s, long long e) {
        if (s > best_start) {
            best_block = X;
            best_pair = j;
            best_start = s;
            best_end = e;
        }
        return false;
    });
    // After a failed walk the best hole found may not be the highest, so the account is left as it
    // was.
    if (cd_failed()) return;
    if (best_block > 0) clear_pair(best_block, best_pair);
    // With an empty list both words become 0, the mark for no cached hole.
    set_acc(IFILE, IPSL1, best_start);
    set_acc(IFILE, IPSL2, best_end);
}

void RECORD_FREE_HOLE(int IFILE, int START, int END) {
    // An empty cache takes the hole directly. Callers that mean to fill the list therefore call
    // this while the old cached hole is still in the account.
    if (acc(IFILE, IPSL1) < 1) {
        set_acc(IFILE, IPSL1, START);
        set_acc(IFILE, IPSL2, END);
        return;
    }
    int X = acc(IFILE, IPRFI);
    int last = 0;
    for (int hops = 0; X > 0 && !cd_failed(); ++hops) {
        if (hops >= block_limit()) return report_walk_limit();
        const int n = element(X + 1);
        for (int j = 1; j <= n; ++j) {
            // Slots emptied by clear_pair are reused before a block grows, which keeps the chain
            // short.
            if (pair_start(X, j) < 1) {
                set_pair(X, j, START, END);
                return;
            }
        }
        // Pair n + 1 ends at offset 2n + 3, which must stay inside the K elements. With K = 20 a
        // ninth pair still fits (19 < 20), a tenth does not (21).
        if (2 * n + 3 < K()) {
            store(X + 1, n + 1);
            set_pair(X, n + 1, START, END);
            return;
        }
        last = X;
        X = element(X);
    }
    // With last at 0 the account has no block to which a new one could be linked.
    if (cd_failed() || last == 0) return;
    // The list is itself kept in CD array 10, so a further block of K elements is requested from
    // that same array and appended behind the last one.
    const int block = IACD03(ACCOUNTS, K());
    if (cd_failed()) return;
    store(last, block);
    store(block, 0);
    store(block + 1, 1);
    set_pair(block, 1, START, END);
}

void DUMP_ALLOCATION_ACCOUNT(int IFILE) {
    print_empty(1);
    print("(A,I3)", " Dump of allocation account of file", IFILE);
    // Callers that want a dump after an error have to clear IERR beforehand.
    if (safe_word(W_IERR) < 0) {
        print("(/5X,A)", "Dump is prohibited by the error flag");
        return;
    }
    int a[11] = {};
    for (int i = 1; i <= 10; ++i) a[i] = acc(IFILE, i);
    if (a[STATE] < 1) {
        print("(/5X,A)", "This is a Non-Allocation file");
        return;
    }
    print("(5X,A,A,I6,A,I15,A,I15)", "Main parameters:", " ISAV=", a[ISAV], " IPSL1=", a[IPSL1], " IPSL2=", a[IPSL2]);
    print("(33X,A,I15,A,I15)", " IPL1 =", a[IPL1], " IPL2 =", a[IPL2]);
    print("(21X,A,I6,A,I12)", " IPLU=", a[IPLU], " IPRFI=", a[IPRFI]);
    print("(/5X,A)", "Internal free areas:   START      LENGTH    DISTANCE");
    long long total = 0;
    if (a[IPSL2] - a[IPSL1] > 0) {
        print("(21X,2I12)", a[IPSL1], a[IPSL2] - a[IPSL1]);
        total += a[IPSL2] - a[IPSL1];
    }
    bool any = false;
    int empty = 0;
    int shown = 0;
    // DISTANCE is measured from the end of the previous listed hole, in list order. The list is
    // unsorted, so it can be negative, and for the first hole it equals the start.
    long long previous_end = 0;
    if (a[IPRFI] > 0) {
        walk_pairs(IFILE, [&](int, int, long long s, long long e) {
            any = true;
            if (e - s < 1) {
                ++empty;
                return false;
            }
            total += e - s;
            // Long lists are cut after 999 lines unless the print switch is above 2; the total
            // above still includes the holes not printed.
            if (shown < 999 || safe_word(W_IPSWAL) > 2) {
                print("(21X,3I12)", s, e - s, s - previous_end);
                ++shown;
            }
            previous_end = e;
            return false;
        });
    }
    if (any) {
        print("(/5X,A,I10,3X,A,I6)", "Internal free areas total length:", total, "Number of empty entries", empty);
    } else {
        print("(26X,A)", "None");
    }
}

int IFNW03(int IFA, int IOP) {
    if (safe_word(W_IERR) < 0) return 0;
    const bool trace = safe_word(W_IPSWAL) > 1;
    if (trace) print("(/5X,A,15X,A,I4,5X,A,I4)", "ENTERING IFNW03 :", "IFA =", IFA, "IOP =", IOP);
    const int md = safe_word(W_NMDOPEN);
    const int sf = safe_word(W_NSFOPEN);
    const int cdf = safe_word(W_NCDF);
    // The table holds 19 words per file, MD-files first, then save files, then CD-files, followed
    // by 4 words per CD array. With 3, 1 and 2 files, CD-file 1 is found at 19 * (3 + 1 + 1) = 95
    // and CD array 2 at 19 * 6 + 8 = 122.
    long long position = 0;
    int count = 0;
    if (IOP == 1) {
        count = md;
        position = 19LL * IFA;
    } else if (IOP == 2) {
        count = sf;
        position = 19LL * (md + IFA);
    } else if (IOP == 3) {
        count = std::min(2, cdf);
        position = 19LL * (md + sf + IFA);
    } else if (IOP >= 4) {
        count = ncda();
        position = 19LL * (md + sf + cdf) + 4LL * IFA;
    }
    // An IOP below 1 leaves count and position at 0 and is rejected here as well. The caller gets
    // IFA back, so IERR has to be checked before the result is used.
    if (IOP < 1 || IFA < 1 || IFA > count || position > SafeBlock::BUFFER_WORDS) {
        ifnw03_error(-1, IFA, IOP, IFA);
        return IFA;
    }
    const int value = area(position);
    if (value < 0) {
        ifnw03_error(-2, IFA, IOP, value);
        return value;
    }
    if (trace) print("(/5X,A,15X,A,I8)", "LEAVING IFNW03 :", "IFNW03 =", value);
    return value;
}

void ALOP03(int NWR, std::span<const int> MNWS, std::span<const int> MXPHYS) {
    if (safe_word(W_IERR) < 0) return;
    const int files = nmdf();
    const int k = NWR - 3;
    // Computed from the argument like K(), because the block size is written into the header here.
    const int T = 10 * files + 11;
    // First block start after the allocation pointers, on a multiple of k plus 1. With 2 files, 12
    // CD arrays and k = 20 the pointers end at element 42, and (41 / 20 + 1) * 20 + 1 = 61.
    long long next_block = (static_cast<long long>(ncda() + 10 * files + 9) / k + 1) * k + 1;
    const long long first_block = next_block;
    int words[10] = {NWR, k, 0, 0, 0, 0, 0, 0, 0, T};
    // Header, accounts and pointers are written one after the other through the same ip, so the
    // order of these calls fixes the layout.
    int ip = 1;
    NCDW01(ACCOUNTS, ip, 10, words);
    for (int f = 1; f <= files; ++f) {
        const bool account = f <= static_cast<int>(MNWS.size()) && MNWS[static_cast<std::size_t>(f - 1)] > 0;
        const long long limit = f <= static_cast<int>(MXPHYS.size()) ? MXPHYS[static_cast<std::size_t>(f - 1)] : 0;
        std::fill(words, words + 10, 0);
        words[STATE - 1] = account ? 1 : 0;
        // Only files with an account get a first block; a 0 here makes walk_pairs visit nothing.
        words[IPRFI - 1] = account ? static_cast<int>(next_block) : 0;
        // The high-water mark and the lowest usable word both start at NWR + 1, so the first NWR
        // words of a file are not handed out.
        words[IPL1 - 1] = NWR + 1;
        // One more than the last permitted word, as serve compares exclusive ends; the minimum
        // keeps the sum within an int.
        words[IPL2 - 1] = static_cast<int>(std::min<long long>(limit + 1, INT_MAX));
        words[IPLU - 1] = NWR + 1;
        if (account) next_block += k;
        NCDW01(ACCOUNTS, ip, 10, words);
    }
    std::fill(words, words + 10, 1);
    for (int left = ncda(); left > 0; left -= 10) NCDW01(ACCOUNTS, ip, std::min(left, 10), words);
    // The blocks start out as zeros, which makes each one an empty end of chain: link 0 and pair
    // count 0.
    ip = static_cast<int>(first_block);
    CDAC01(ACCOUNTS, ip, static_cast<int>(next_block - first_block), 0);
    // Element 10 * files + 20 is T + 9, the pointer of CD array 10 itself. Its initial 1 must be
    // replaced after the fill above, since everything below next_block is in use.
    store(10 * files + 20, static_cast<int>(next_block));
    if (safe_word(W_IERR) < 0) return start_error("ALOP03");
    if (safe_word(W_IPSWAL) >= 0) {
        print("(5X,A,I4,A)", "ALLOCATION ACCOUNT OPENED FOR", ncda(), " CD-ARRAYS");
        for (int f = 1; f <= files && f <= static_cast<int>(MNWS.size()); ++f) {
            if (MNWS[static_cast<std::size_t>(f - 1)] > 0) print("(5X,A,I4)", "ALLOCATION ACCOUNT OPENED FOR MD-FILE NO.", f);
        }
    }
}

void ALRE03(int NWR, std::span<const int> MNWS, std::span<const int> MXPHYS) {
    if (safe_word(W_IERR) < 0 || ncda() < 10) return;
    store(2, NWR - 3);
    const int files = std::min<int>({nmdf(), static_cast<int>(MNWS.size()), static_cast<int>(MXPHYS.size())});
    for (int f = 1; f <= files; ++f) {
        const int mx = MXPHYS[static_cast<std::size_t>(f - 1)];
        // Files without a positive size or without an allocation request keep the limit they have.
        if (mx <= 0 || MNWS[static_cast<std::size_t>(f - 1)] <= 0) continue;
        int t = f <= safe_word(W_NMDOPEN) ? MDPR02(f) : 0;
        // Keeps the division below defined for files that are not open or report 0.
        if (t == 0) t = 1;
        set_acc(f, IPL2, static_cast<long long>(mx) / t + 1);
    }
    if (safe_word(W_IERR) < 0) return start_error("ALRE03");
    if (safe_word(W_IPSWAL) >= 0) {
        for (int f = 1; f <= files; ++f) {
            if (MNWS[static_cast<std::size_t>(f - 1)] > 0) print("(5X,A,I4)", "ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO.", f);
        }
    }
}

// Builds a short chain of records in the shared control record buffer and writes it to the start
// of each file. Each record is a name of three words, then a length that counts itself and the
// words after it, then the data.
void WRITE_INITIAL_CONTROL_RECORDS() {
    std::span<int> rec(CONTROL_RECORD_BUFFER.word.data(), CONTROL_RECORD_BUFFER_WORDS);
    const int files = std::min(nmdf(), safe_word(W_NMDOPEN));
    for (int f = 1; f <= files; ++f) {
        const int p = 19 * f;
        if (file_word(p, io_packet::MXPHYS) == 0 || file_word(p, io_packet::BLOCK_CODE) < 0) continue;
        pack_record_name("SCRATCH", rec.subspan(0));
        const int head[6] = {6, file_word(p, io_packet::END_POINTER), file_word(p, io_packet::LEVEL), 1, 0, 0};
        std::copy_n(head, 6, rec.begin() + 3);
        int n = 9;
        // Only files with an account get this record. Its length 11 is the length word plus the
        // ten account words, so with the name it takes 14 words.
        if (acc(f, STATE) > 0) {
            pack_record_name("ALLOCATE", rec.subspan(static_cast<std::size_t>(n)));
            rec[static_cast<std::size_t>(n + 3)] = 11;
            for (int i = 1; i <= 10; ++i) rec[static_cast<std::size_t>(n + 3 + i)] = acc(f, i);
            n += 14;
        }
        pack_record_name("IEND", rec.subspan(static_cast<std::size_t>(n)));
        const int tail[5] = {5, 0, 0, 0, 0};
        std::copy_n(tail, 5, rec.begin() + n + 3);
        // The closing record adds 8 words: 17 in all without an account, 31 with one.
        n += 8;
        int ipt = 1;
        MAWS02(f, ipt, n, rec);
    }
}
