// CD arrays: element access through the arrays' chains of buffers, paging of CD-file blocks
// through the buffer pool with the index on the master file, allocation pointers in array 10.
#include "database/vur/cd_arrays.hpp"

#include <algorithm>
#include <climits>
#include <string>
#include <cstdlib>
#include <vector>

#include "database/vur/allocation_accounts.hpp"
#include "database/vur/buffer_pool.hpp"
#include "database/vur/buffer_pool_internal.hpp"
#include "database/vur/cd_storage_control.hpp"
#include "database/vur/control_record_buffer.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/message_log.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/vur_words.hpp"
#include "database/vur/word_transfers.hpp"

using namespace vur;
using namespace vur::pool;

namespace {

// Elements a CD-file block holds.
int block_elements() { return nwr() - 3; }
// Control words used here: word 1 counts the master-file's blocks, word 2 the CD-file's blocks,
// words 3 and 4 hold the packet positions of the two files, word 5 the spacing of the array
// descriptors and word 6 the highest array number.
int cd_file() { return CD_STORAGE_CONTROL.word(4); }
int master_file() { return CD_STORAGE_CONTROL.word(3); }
int ncda() { return CD_STORAGE_CONTROL.word(6); }

// Word i (from 1) of the block held by buffer v.
int& block_word(int v, int i) { return area(v + 2 + i); }

// The use counter is raised first, then stored as v's stamp.
void cd_stamp(int v) {
    int& counter = bp_word(B_USE);
    // Halving keeps the stamps in order, though neighbouring ones can become equal. The counter is
    // halved with them, so the stamp stored next is still larger than the halved ones.
    if (counter == INT_MAX) {
        for_each_buffer([](int u) { area(u + 2) /= 2; });
        counter /= 2;
    }
    counter += 1;
    area(v + 2) = counter;
}

void move_to_head(int head, int v) {
    // The word before a head is its next link, so it names the first member. Returning here spares
    // the relinking when v is already first.
    if (area(head - 1) == v) return;
    unlink(v);
    link_after(head, v);
}

// A chain position that can be a buffer: at or above the first buffer.
bool buffer_position(int v) {
    // The last data word of a buffer at v is v+2+NWR, and the upper bound keeps it inside the
    // area. Only the range is checked, not whether v falls on the spacing of the buffers.
    return v >= safe_word(W_NEXT) && v <= static_cast<long>(AREA_WORDS) - nwr() - 3;
}

// v is set for Found (the buffer) and for Broken (the position that failed the check); NotFound
// leaves it as it was.
enum class Walk { Found, NotFound, Broken };

// Looks through the chain headed at `head` for the buffer holding element IP; counts its hops.
Walk find_block(int head, int IP, int& v) {
    // A sound chain has at most as many members as the pool has buffers, so more hops mean a cycle
    // that misses the head. Without this limit the walk could run forever.
    const int limit = safe_word(W_NBUF);
    int hops = 0;
    for (int u = area(head - 1); u != head; u = area(u - 1)) {
        if (!buffer_position(u) || ++hops > limit) {
            v = u;
            return Walk::Broken;
        }
        // Word 1 of a block is the number of its first element. With NWR = 10 a block holds 7
        // elements, so a block starting at 8 gives d = 2 for element 10 and matches, while element
        // 15 gives d = 7 and does not. The array number is not compared: the chain must hold
        // blocks of one array only.
        const long long d = static_cast<long long>(IP) - block_word(u, 1);
        if (d >= 0 && d <= block_elements() - 1) {
            v = u;
            return Walk::Found;
        }
    }
    return Walk::NotFound;
}

// Prints only. IERR is left alone, and element_buffer sets it to -1 when IWRB01 returns a negative
// status.
void iwrb01_error(int code, int IA, int IP, int D) {
    print_empty(3);
    print("(A)", " *** ERROR RETURN FROM IWRB01 ***");
    print("(A,I3)", "     ERROR FLAG =", code);
    print("(A,I4,A,I8,A,I5)", "     INPUT ARGUMENTS : IA=", IA, " JJ=", IP, " INDI=", D);
}

// The last two numbers printed are the links of descriptor D. When locate_block reports, the chain
// hangs under the CD-file's packet and both links therefore equal D.
void impossible_pointer(int IA, int IP, int D, int v) {
    iwrb01_error(-1, IA, IP, D);
    print("(A,A,I6,A,I6,A,3I6)", "     A buffer pointer has an impossible value.", " INDX=", cd_file(), " INDI=", D,
          " LAD =", v, area(D - 2), area(D - 1));
    VUR_WALKBACK();
}

// Moves the chain headed at `from` under the head `to` (which must be empty).
void hand_over(int from, int to) {
    const int first = area(from - 1);
    const int last = area(from - 2);
    // An empty chain has its head as its own neighbour. Relinking it would leave `to` pointing at
    // `from` instead of at itself.
    if (first == from) return;
    area(to - 1) = first;
    area(to - 2) = last;
    area(first - 2) = to;
    area(last - 1) = to;
    area(from - 1) = from;
    area(from - 2) = from;
}

// One word of a file through the pool at 1-based word w.
int read_word(int p, int w, int& value) {
    int one[1] = {0};
    int ipt = w;
    const int r = IBRD02(p, 1, one, ipt);
    // value is assigned even when the read fails, so the result has to be tested before value is
    // used.
    value = one[0];
    return r;
}
int write_words(int p, int w, std::span<int> words) {
    int ipt = w;
    return IBWT02(p, static_cast<int>(words.size()), words, ipt);
}

// The master-file word (1-based) of index entry k of array IA; appends and links overflow index
// blocks as needed. 0 on failure.
int index_entry_word(int IA, long long k, int& status) {
    const int n = nwr();
    const int K = block_elements();
    const int m = master_file();
    // The first index block of array IA is master-file block IA. Word 3 of an index block links to
    // its overflow block and entries start at word 4. With NWR = 10, IA = 2 and k = 9, idx is 11;
    // the link is read from word 13, k drops to 2 and the entry is word link + 5.
    long long idx = static_cast<long long>(IA - 1) * n + 1;
    // An index block can be followed by at most as many as the master file holds.
    for (int hops = 0; k >= K; ++hops) {
        int link = 0;
        if (hops > CD_STORAGE_CONTROL.word(1) || read_word(m, static_cast<int>(idx + 2), link) < 0) {
            status = -3;
            return 0;
        }
        // Links are word numbers counted from 1, so 0 can stand for "no overflow block yet".
        if (link == 0) {
            const long long at = static_cast<long long>(CD_STORAGE_CONTROL.word(1)) * n + 1;
            if (at + n > INT_MAX) {
                status = -3;
                return 0;
            }
            // The block is written as zeros before it is linked, so its entries read as "not
            // created" and its own link as "none". The count is raised only after that write
            // succeeds.
            std::vector<int> zeros(static_cast<std::size_t>(n), 0);
            if (write_words(m, static_cast<int>(at), zeros) < 0) {
                status = -3;
                return 0;
            }
            CD_STORAGE_CONTROL.word(1) += 1;
            link = static_cast<int>(at);
            int word[1] = {link};
            if (write_words(m, static_cast<int>(idx + 2), word) < 0) {
                status = -3;
                return 0;
            }
        }
        idx = link;
        k -= K;
    }
    return static_cast<int>(idx + 3 + k);
}

// The index entry of ordinal k (0 = not created), or a negative status.
int index_entry(int IA, long long k, int& entry) {
    int status = 0;
    const int w = index_entry_word(IA, k, status);
    if (w == 0) return status;
    if (read_word(master_file(), w, entry) < 0) return -3;
    return 0;
}

// Creates the blocks of array IA up to ordinal k (those missing above the last existing one).
int create_blocks(int IA, long long k, int& address) {
    const int K = block_elements();
    const int c = cd_file();
    long long first_missing = k;
    int previous = 0;
    // Steps down from k - 1 to the nearest existing block. If ordinals 0 and 1 exist and k is 3,
    // the search stops with first_missing = 2 and previous = the address of block 1. If none
    // exists it ends at 0 with previous = 0, and the first new block gets no backward link.
    while (first_missing > 0) {
        int entry = 0;
        if (const int st = index_entry(IA, first_missing - 1, entry); st < 0) return st;
        if (entry != 0) {
            previous = entry;
            break;
        }
        --first_missing;
    }
    for (long long j = first_missing; j <= k; ++j) {
        const long long at = static_cast<long long>(CD_STORAGE_CONTROL.word(2)) * nwr() + 1;
        if (at + nwr() > INT_MAX) return -3;
        // The header is the first element number, the previous block and the next block. With 7
        // elements in a block, ordinal 2 starts at element 15. The next link stays 0 until a
        // following block is created.
        int header[3] = {static_cast<int>(j * K + 1), previous, 0};
        if (write_words(c, static_cast<int>(at), header) < 0) return -3;
        CD_STORAGE_CONTROL.word(2) += 1;
        // Word 3 of the previous block now gets the forward link that locate_block follows when it
        // finds that neighbour in the pool.
        if (previous != 0) {
            int link[1] = {static_cast<int>(at)};
            if (write_words(c, previous + 2, link) < 0) return -3;
        }
        int status = 0;
        // The index entry comes last, after the header and the neighbour's link, so an entry other
        // than 0 leads to a block whose header has been written.
        const int w = index_entry_word(IA, j, status);
        int entry[1] = {static_cast<int>(at)};
        if (w == 0 || write_words(master_file(), w, entry) < 0) return -3;
        previous = static_cast<int>(at);
    }
    address = previous;
    return 0;
}

// Loads block `address` of the CD-file into a buffer at the head of the CD-file's chain.
int load_block(int address) {
    int first = 0;
    return read_word(cd_file(), address, first);
}

// The work of IWRB01 while the array's chain hangs under the CD-file's packet.
int locate_block(int IA, int IP, int D) {
    const int c = cd_file();
    const int K = block_elements();
    int v = 0;
    const Walk walk = find_block(c, IP, v);
    if (walk == Walk::Broken) {
        impossible_pointer(IA, IP, D, v);
        return -1;
    }
    if (walk == Walk::Found) {
        move_to_head(c, v);
        return 0;
    }
    // A neighbouring block in the pool names the block to read through its links.
    int address = 0;
    const int limit = safe_word(W_NBUF);
    int hops = 0;
    for (int u = area(c - 1); u != c && ++hops <= limit; u = area(u - 1)) {
        // With 7 elements in a block and IP = 10, a block starting at 15 gives d = 5 and is the
        // following one, so its word 2 is the address wanted. A block starting at 1 gives d = -9,
        // within 7 to 13 below, and is the preceding one, so its word 3 is. A link of 0 lets the
        // search go on.
        const long long d = static_cast<long long>(block_word(u, 1)) - IP;
        if (d > 0 && d <= K) address = block_word(u, 2);
        else if (d < 0 && -d >= K && -d <= 2LL * K - 1) address = block_word(u, 3);
        if (address != 0) break;
    }
    int reads_past_end = 0;
    for (;;) {
        if (address == 0) {
            // Ordinals count from 0: with 7 elements in a block, element 7 gives k = 0 and element
            // 8 gives k = 1.
            const long long k = (static_cast<long long>(IP) - 1) / K;
            int entry = 0;
            if (const int st = index_entry(IA, k, entry); st < 0) {
                iwrb01_error(-3, IA, IP, D);
                print("(A,I6)", "     Error reading from Master-file. ISTUS=", st);
                return -3;
            }
            // An entry of 0 means the block was never created. It is created here together with
            // missing blocks below it, and entry receives its address.
            if (entry == 0 && create_blocks(IA, k, entry) < 0) {
                iwrb01_error(-3, IA, IP, D);
                print("(A,I6)", "     Error reading from Master-file. ISTUS=", -3);
                return -3;
            }
            address = entry;
        }
        const int r = load_block(address);
        if (r >= 0) return 0;
        // Only status -20 is tried again, at most 50 times; other negative statuses end the search
        // at once.
        if (r != -20 || reads_past_end >= 50) {
            iwrb01_error(-2, IA, IP, D);
            print("(A,I6)", "     Error reading from CD-file. ISTUS=", r);
            return -2;
        }
        ++reads_past_end;
        // The error is cleared because a later attempt may succeed, and the access routines return
        // without working while IERR is negative.
        if (safe_word(W_IERR) < 0) safe_word(W_IERR) = 0;
        print("(A)", " *** WARNING FROM IWRB01 ***");
        print("(A,I3)", "     FLAG =", -20 * reads_past_end);
        print("(A,I4,A,I8,A,I5)", "     INPUT ARGUMENTS : IA=", IA, " JJ=", IP, " INDI=", D);
        // Dropping the address makes the next attempt go through the index instead of using the
        // neighbour's link again.
        address = 0;
    }
}

bool valid_array(int IA) { return IA >= 1 && IA <= ncda(); }

// Finds or loads the buffer holding element IP of array IA; its position, or 0 after a failure
// (IERR -1). The buffer is at the head of the array's chain when it had to be loaded.
int element_buffer(int IA, int IP, bool to_head) {
    const int D = CD_DESCRIPTOR(IA);
    int v = 0;
    const Walk walk = find_block(D, IP, v);
    if (walk == Walk::Broken) {
        impossible_pointer(IA, IP, D, v);
        safe_word(W_IERR) = -1;
        return 0;
    }
    if (walk == Walk::Found) {
        if (to_head) move_to_head(D, v);
        return v;
    }
    if (IWRB01(IA, IP, D) < 0) {
        safe_word(W_IERR) = -1;
        return 0;
    }
    return area(D - 1);
}

void routine_error(const char* name, int IA, int IP, const char* entry_format) {
    print("(A,A,A)", " *** ERROR RETURN FROM ", name, " ***");
    print("(A,I3)", "     ERROR FLAG =", safe_word(W_IERR));
    print(entry_format, std::string("     ENTERING ") + name + " : IA=", IA, " IP=", IP);
}

// Shared code of NCDR01 (write false) and NCDW01.
void move_elements(int IA, int& IP, int NW, std::span<int> A, bool write) {
    const char* name = write ? "NCDW01" : "NCDR01";
    const int ipswcd = safe_word(W_IPSWCD);
    if (safe_word(W_IERR) > 0 || ipswcd > 1) {
        print("(A,I4,A,I8,A,I20)", "     ENTERING NCDR01 : IA=", IA, " IP=", IP, " NW=", NW);
    }
    // IP and the length are updated only after the whole run, so a failure part way leaves both at
    // their entry values even when earlier blocks have been moved.
    auto fail = [&](int code, const char* cause) {
        safe_word(W_IERR) = code;
        if (cause) print("(A)", cause);
        print_empty(2);
        print("(A)", " *** ERROR RETURN FROM NCDR01 ***");
        print("(A,I3)", "     ERROR FLAG =", code);
        print("(A,I4,A,I8,A,I20)", "     ENTERING NCDR01 : IA=", IA, " IP=", IP, " NW=", NW);
        VUR_WALKBACK();
    };
    if (!valid_array(IA) || IP < 1 || NW < 0) return fail(-2, " *** Input argument in error.");
    if (NW == 0) return;
    if (static_cast<std::size_t>(NW) > A.size()) {
        print("(A,I0,A)", " *** ERROR: ARRAY exceeds its limit of ", static_cast<long long>(A.size()), " words");
        return fail(-2, " *** Input argument in error.");
    }
    const int D = CD_DESCRIPTOR(IA);
    // Computed in 64 bits because IP + NW - 1 can exceed the int range. A read must end within the
    // written length held in area(D); a write may go past it.
    const long long last = static_cast<long long>(IP) + NW - 1;
    if (last > INT_MAX) return fail(-2, " *** Input argument in error.");
    if (!write && last > area(D)) return fail(-3, " *** Attempt to read outside written data.");
    const int K = block_elements();
    long long ip = IP;
    long long k = 0;
    while (k < NW) {
        const int v = element_buffer(IA, static_cast<int>(ip), true);
        if (v == 0) return fail(-1, nullptr);
        const long long off = ip - block_word(v, 1);
        // Each pass stops at the end of a block. With 7 elements in a block, IP = 5 and NW = 6,
        // the first pass has off = 4 and moves elements 5 to 7, the second moves 8 to 10, and IP
        // leaves as 11.
        const long long n = std::min<long long>(NW - k, K - off);
        int* words = &block_word(v, static_cast<int>(4 + off));
        if (write) {
            std::copy_n(A.data() + k, n, words);
            // The positive owner marks the buffer as modified; without it the pool would take the
            // buffer for an unmodified copy of the file's block.
            area(v + 1) = cd_file();
        } else {
            std::copy_n(words, n, A.data() + k);
        }
        move_to_head(D, v);
        cd_stamp(v);
        ip += n;
        k += n;
    }
    IP = static_cast<int>(ip);
    // The length is the highest element written, so rewriting earlier elements never shortens the
    // array.
    if (write && IP - 1 > area(D)) area(D) = IP - 1;
    if (ipswcd > 1) {
        print("(A,I8)", "     LEAVING NCDR01 : IP=", IP);
        if (ipswcd > 2 && NW < 50) print("(25X,10I8)", fio::Item(std::span<const int>(A.data(), static_cast<std::size_t>(NW))));
    }
    (void)name;
}

void iacd03_error(int code) {
    print_empty(3);
    print("(A)", " *** ERROR RETURN FROM IACD03 ***");
    print("(A,I3)", "     ERROR FLAG =", code);
}

}  // namespace

// There is no range check here. With word 4 = 50 and word 5 = 4, array 3 has its descriptor at 62,
// while IA = 0 would give the CD-file's own packet.
int CD_DESCRIPTOR(int IA) { return CD_STORAGE_CONTROL.word(4) + CD_STORAGE_CONTROL.word(5) * IA; }

// Returns the offset of IP within its block, counted from 0, and leaves the buffer first in the
// array's chain. Element 10 with 7 elements in a block gives 2.
int IWRB01(int IA, int IP, int D) {
    const int c = cd_file();
    // The array's links must be the descriptor itself or lie above it, and the CD-file's own chain
    // must be empty, since hand_over would overwrite its links.
    if (area(D - 1) < D || area(D - 2) < D || area(c - 1) != c) {
        impossible_pointer(IA, IP, D, area(D - 1));
        return -1;
    }
    // The pool links a new buffer under the packet of the file it reads. Lending the array's chain
    // to that packet puts the loaded block among the array's buffers. The chain is taken back
    // before the status is tested, so a failure also leaves the packet's chain empty.
    hand_over(D, c);
    const int status = locate_block(IA, IP, D);
    hand_over(c, D);
    if (status < 0) return status;
    const int v = area(D - 1);
    const long long off = static_cast<long long>(IP) - block_word(v, 1);
    // Confirms that the first buffer really holds IP, because callers take the head of the chain
    // without looking further.
    if (v == D || off < 0 || off > block_elements() - 1) {
        impossible_pointer(IA, IP, D, v);
        return -1;
    }
    return static_cast<int>(off);
}

// A result of 0 may be a stored value or a failure; IERR tells them apart.
int ICDR00(int IA, int IP) {
    if (safe_word(W_IERR) < 0) return 0;
    const bool trace = safe_word(W_IPSWCD) > 0;
    if (trace) {
        print_empty(1);
        print("(A,I4,A,I15)", "     ENTERING ICDR00 : IA=", IA, " IP=", IP);
    }
    auto fail = [&](int code) {
        if (safe_word(W_IERR) >= 0 || code != -1) safe_word(W_IERR) = code;
        routine_error("ICDR00", IA, IP, "(A,I4,A,I15)");
        return 0;
    };
    if (!valid_array(IA) || IP < 1) return fail(-2);
    const int D = CD_DESCRIPTOR(IA);
    if (IP > area(D)) return fail(-3);
    const int first = area(D - 1);
    // Repeated reads within one block end here without a chain walk. The position is checked
    // first, so an impossible link is not followed here but is left for element_buffer to report.
    const bool in_first = first != D && buffer_position(first) && IP - block_word(first, 1) >= 0 &&
                          IP - block_word(first, 1) <= block_elements() - 1;
    int v = first;
    if (in_first) {
        // cd_stamp leaves the counter equal to the stamp it stored. Equality means this buffer
        // already has the newest stamp, and a run of reads in it does not use up the counter.
        if (area(v + 2) != bp_word(B_USE)) cd_stamp(v);
    } else {
        v = element_buffer(IA, IP, true);
        if (v == 0) return fail(-1);
        cd_stamp(v);
    }
    const int value = block_word(v, 4 + IP - block_word(v, 1));
    if (trace) {
        print_empty(1);
        print("(A,I8)", "     LEAVING ICDR00 : ICDR00=", value);
    }
    return value;
}

void SCDW00(int IA, int& IP, int IVAL) {
    const int ip = IP;
    // IP moves on before any check, so it is advanced even when nothing is stored. The rest of the
    // routine works with the old value in ip.
    IP = ip + 1;
    if (safe_word(W_IERR) < 0) return;
    const bool trace = safe_word(W_IPSWCD) > 0;
    if (trace) print("(A,I4,A,I7)", "     ENTERING SCDW00 : IA=", IA, " IP=", ip);
    if (!valid_array(IA) || ip < 1) {
        safe_word(W_IERR) = -2;
        routine_error("SCDW00", IA, ip, "(A,I4,A,I7)");
        return;
    }
    // A buffer already in the chain keeps its place here; its fresh stamp alone records the use.
    const int v = element_buffer(IA, ip, false);
    if (v == 0) {
        routine_error("SCDW00", IA, ip, "(A,I4,A,I7)");
        return;
    }
    block_word(v, 4 + ip - block_word(v, 1)) = IVAL;
    area(v + 1) = cd_file();
    cd_stamp(v);
    int& length = area(CD_DESCRIPTOR(IA));
    if (ip > length) length = ip;
    if (trace) print("(A,I7)", "     LEAVING SCDW00 : IP=", IP);
}

void NCDR01(int IA, int& IP, int NW, std::span<int> ARRAY) {
    bp_word(1) = 2;
    if (safe_word(W_IERR) < 0) return;
    move_elements(IA, IP, NW, ARRAY, false);
}

void NCDW01(int IA, int& IP, int NW, std::span<const int> ARRAY) {
    if (safe_word(W_IERR) < 0) return;
    bp_word(1) = 1;
    const int ipswcd = safe_word(W_IPSWCD);
    if (ipswcd > 1) print("(A,I4,A,I7,A,I6)", "     ENTERING NCDW01 : IA=", IA, " IP=", IP, " NW=", NW);
    // The cast only fits the shared signature: with write true, move_elements copies out of the
    // array and never into it.
    move_elements(IA, IP, NW, std::span<int>(const_cast<int*>(ARRAY.data()), ARRAY.size()), true);
    // Reached after a failed transfer too, so the word does not stay at 1.
    bp_word(1) = 2;
    if (safe_word(W_IERR) != 0 || ipswcd > 1) print("(A,I7)", "     LEAVING NCDW01 : IP=", IP);
    if (safe_word(W_IERR) < 0) print("(A)", " *** ERROR RETURN FROM NCDW01 ***");
}

void CDAC01(int IARR, int& IP, int NW, int ICD) {
    if (safe_word(W_IERR) < 0) return;
    const bool trace = safe_word(W_IPSWCD) > 0;
    if (trace) {
        print("(A,I6,A,I6,A,I6,A,I6)", "     ENTERING CDAC01 : IARR=", IARR, " IP=", IP, " NW=", NW, " ICD=", ICD);
    }
    constexpr int RUN = 300;
    // The fill values occupy the start of the shared control record buffer and overwrite what it
    // held. NW = 700 goes out as runs of 300, 300 and 100.
    std::span<int> fill(CONTROL_RECORD_BUFFER.word.data(), RUN);
    std::fill(fill.begin(), fill.end(), ICD);
    int left = NW;
    while (left > 0 && safe_word(W_IERR) >= 0) {
        const int n = std::min(left, RUN);
        NCDW01(IARR, IP, n, fill.first(static_cast<std::size_t>(n)));
        left -= n;
    }
    // The loop skips a negative count. Passing it on lets NCDW01 reject it with IERR -2.
    if (NW < 0) NCDW01(IARR, IP, NW, fill);
    if (safe_word(W_IERR) < 0) {
        print("(A)", " *** ERROR RETURN FROM CDAC01 ***");
        print("(A,I3)", "     ERROR FLAG =", safe_word(W_IERR));
    } else if (trace) {
        print("(A,I6)", "     LEAVING CDAC01 : IP=", IP);
    }
}

int IACD03(int IARR, int NW) {
    if (safe_word(W_IERR) < 0) return 0;
    const bool trace = safe_word(W_IPSWAL) > 2;
    if (trace) print("(A,I6,A,I6)", "     ENTERING IACD03 : IARR=", IARR, " NW=", NW);
    if (!valid_array(IARR) || NW < 0) {
        safe_word(W_IERR) = -2;
        iacd03_error(-2);
        return 0;
    }
    // Element 10 of array 10 tells where the allocation pointers start: with 21 there, the pointer
    // of array 3 is element 23. It holds the array's first free element. If the first read fails,
    // the second returns at once, so one test of IERR covers both.
    const int base = ICDR00(10, 10);
    int at = base + IARR - 1;
    int P = ICDR00(10, at);
    if (safe_word(W_IERR) < 0) {
        safe_word(W_IERR) = -1;
        iacd03_error(-1);
        return 0;
    }
    // A count of 0 only asks for the pointer, which is returned as stored, even when it is below
    // 1.
    if (NW == 0) return P;
    if (P < 1) {
        print("(A,I6,A,I6)", "     ENTERING IACD03 : IARR=", IARR, " NW=", NW);
        print_empty(3);
        print("(A,A,I2,A,A,I6)", " *** WARNING FROM IACD03 ***", " FLAG =", 2, " ALLOCATION POINTER IS NEGATIVE.",
              " IP=", P);
        print("(A,I6)", "     LEAVING IACD03 : IP=", 1);
        P = 1;
    }
    if (static_cast<long long>(NW) > CD_FREE_WORDS(IARR, P)) {
        safe_word(W_IERR) = -3;
        iacd03_error(-3);
        return 0;
    }
    // Allocation moves the pointer and touches no element of the array itself. SCDW00 advances at,
    // which is not used again.
    SCDW00(10, at, P + NW);
    if (safe_word(W_IERR) < 0) {
        safe_word(W_IERR) = -1;
        iacd03_error(-1);
        return 0;
    }
    if (trace) print("(A,I6)", "     LEAVING IACD03 : IP=", P);
    return P;
}

void RECD03(int IARR, int IP, int NW) {
    if (safe_word(W_IERR) < 0) return;
    const bool trace = safe_word(W_IPSWAL) > 2;
    if (trace) print("(A,I6,A,I6,A,I6)", "     ENTERING RECD03 : IARR=", IARR, " IP=", IP, " NW=", NW);
    auto fail = [](int code) {
        safe_word(W_IERR) = code;
        print_empty(3);
        print("(A)", " *** ERROR RETURN FROM RECD03 ***");
        print("(A,I3)", "     ERROR FLAG =", code);
    };
    if (!valid_array(IARR) || IP < 1 || NW < 1) return fail(-2);
    int at = ICDR00(10, 10) + IARR - 1;
    const int P = ICDR00(10, at);
    if (safe_word(W_IERR) < 0) return fail(-1);
    const long long end = static_cast<long long>(IP) + NW;
    // Only a run that ends at the first free element gives space back: with P = 101, releasing 10
    // elements from 91 sets the pointer to 91. A run ending earlier is accepted but leaves the
    // pointer alone, and one ending later is an error.
    if (end == P) {
        SCDW00(10, at, IP);
        if (safe_word(W_IERR) < 0) return fail(-1);
    } else if (end > P) {
        print("(A,I6)", "     FIRST FREE ELEMENT IN CD-ARRAY:", P);
        return fail(-3);
    }
    if (trace) print("(A)", "     LEAVING RECD03");
}

void MDCI02(int IFILE, int& IP, int NW, int I) {
    if (safe_word(W_IERR) < 0) return;
    const bool trace = safe_word(W_IPSWMD) > 2;
    if (trace) {
        print("(A,A,I6,A,I6,A,I6,A,I10)", "     ENTERING MDCI02 :", " IFILE=", IFILE, " IP=", IP, " NW=", NW, " I =", I);
    }
    const int e = std::max(1, NWSI02(IFILE));
    if (safe_word(W_IERR) < 0) {
        print("(A)", " *** ERROR RETURN FROM MDCI02 ***");
        print("(A,I3)", "     ERROR FLAG =", safe_word(W_IERR));
        return;
    }
    const long long nwork = safe_word(W_NWORK);
    std::vector<int> work;
    std::span<int> run;
    // The comparison is in 64 bits, as nwork is. A count below 1 takes the other branch, where the
    // loop writes nothing.
    if (NW > 10 * nwork && nwork >= e) {
        // Long fills go in runs of the work area's size; the area is booked on the file meanwhile.
        const int saved = safe_word(W_IPSWAL);
        safe_word(W_IPSWAL) = -1;
        int file = IFILE;
        const int booked = IAMI03(file, static_cast<int>(nwork));
        // Restored before the error test, so the caller's print switch survives a failed booking.
        safe_word(W_IPSWAL) = saved;
        if (safe_word(W_IERR) < 0) {
            print("(A)", " *** ERROR RETURN FROM MDCI02 ***");
            print("(A,I3)", "     ERROR FLAG =", safe_word(W_IERR));
            return;
        }
        // The run is cut to a multiple of e. With nwork = 1000 and e = 300 it has 900 words, and
        // NW = 12000 takes 13 full runs and one of 300.
        work.assign(static_cast<std::size_t>(nwork / e * e), I);
        run = work;
        int left = NW;
        while (left > 0 && safe_word(W_IERR) >= 0) {
            const int n = static_cast<int>(std::min<long long>(left, static_cast<long long>(run.size())));
            // IP is not changed by this loop; it relies on MAWI02 to move it on by n.
            MAWI02(IFILE, IP, n, run.first(static_cast<std::size_t>(n)));
            left -= n;
        }
        const int result = safe_word(W_IERR);
        if (result >= 0) {
            safe_word(W_IPSWAL) = -1;
            REMI03(IFILE, booked, static_cast<int>(nwork));
            safe_word(W_IPSWAL) = saved;
        }
    } else {
        // Here too the run is a multiple of e. When e is larger than the control record buffer,
        // one run of e words is used and gets memory of its own.
        const int c = e <= CONTROL_RECORD_BUFFER_WORDS ? CONTROL_RECORD_BUFFER_WORDS / e * e : e;
        if (c <= CONTROL_RECORD_BUFFER_WORDS) {
            run = std::span<int>(CONTROL_RECORD_BUFFER.word.data(), static_cast<std::size_t>(c));
        } else {
            work.assign(static_cast<std::size_t>(c), I);
            run = work;
        }
        std::fill(run.begin(), run.end(), I);
        int left = NW;
        while (left > 0 && safe_word(W_IERR) >= 0) {
            const int n = std::min(left, c);
            MAWI02(IFILE, IP, n, run.first(static_cast<std::size_t>(n)));
            left -= n;
        }
    }
    if (safe_word(W_IERR) < 0) {
        print("(A)", " *** ERROR RETURN FROM MDCI02 ***");
        print("(A,I3)", "     ERROR FLAG =", safe_word(W_IERR));
    } else if (trace) {
        print("(A,A,I6)", "     LEAVING MDCI02 :", " IP=", IP);
    }
}
