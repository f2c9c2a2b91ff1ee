// Buffer pool: set-up, lookup, buffer supply with least-recently-used replacement, buffered reads
// and writes with direct transfers for long aligned runs, write-behind and the consistency check.
#include "database/vur/buffer_pool.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "database/vur/buffer_pool_internal.hpp"
#include "database/vur/cd_storage_control.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/message_log.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/word_transfers.hpp"

using namespace vur;

namespace vur::pool {

// Recomputes how many buffers lie in the main area, by the same division BUOP01 makes once W_NEXT
// is the index of the first buffer. W_NBUF can also include extended buffers, so it is only the
// upper bound here. With W_LENGT 50000, W_NEXT 1156 and blocks of 1000 words the result is 48647 /
// 1005 = 48.
int main_buffer_count() {
    const int n = (safe_word(W_LENGT) - safe_word(W_NEXT) - 197) / (nwr() + 5);
    return std::clamp(n, 0, safe_word(W_NBUF));
}

// A buffer v takes the block length plus 5 words: the links to its neighbours at v-2 and v-1, the
// block address at v, the owner at v+1 (positive when modified, negative when unchanged, 0 when
// free), the use stamp at v+2 and the data from v+3. The span points straight into the area, so
// writing through it changes the buffer.
std::span<int> data(int v) { return std::span<int>(&area(v + 3), static_cast<std::size_t>(nwr())); }

// Joins the two neighbours and leaves v's own link words as they were. Chains are circular through
// their head, so no end case is needed, but v must really be linked: the link words are used as
// indexes unchecked.
void unlink(int v) {
    const int prev = area(v - 2);
    const int next = area(v - 1);
    area(prev - 1) = next;
    area(next - 2) = prev;
}

// Links buffer v into its chain between the neighbours prev and next.
void link_between(int prev, int next, int v) {
    area(v - 2) = prev;
    area(v - 1) = next;
    area(prev - 1) = v;
    area(next - 2) = v;
}

// Puts v at the front of the chain, the place of the buffer used last. For an empty chain the head
// is its own neighbour on both sides, and v ends up linked to it both ways.
void link_after(int chain_head, int v) { link_between(chain_head, area(chain_head - 1), v); }

// Puts v at the tail, the place from which choose_victim and start_write_behind take buffers.
void link_before(int chain_head, int v) { link_between(area(chain_head - 2), chain_head, v); }

// Maps a block address and a file to a word of the hashing table, which starts three words behind
// the free chain's head. The second modulo keeps a negative sum in range: with P = 7 and b + p =
// -3 the steps give -3, then 4, then 4.
long slot_word(long long b, long long p) {
    const long long P = hash_size();
    return head() + 3 + static_cast<long>(((b + p) % P + P) % P);
}

// A slot holds 0 when empty, the buffer index when one buffer hashes to it, and minus the number
// of buffers when several do. Three buffers on one slot give v, then -2, then -3. The address and
// owner words of v must be set beforehand, since the slot is computed from them; the owner's sign
// is ignored, so modifying a buffer does not move it.
void hash_enter(int v) {
    int& slot = area(slot_word(area(v), std::abs(area(v + 1))));
    if (slot == 0) slot = v;
    else if (slot > 0) slot = -2;
    else slot -= 1;
}

// Undoes hash_enter and must run before the header of v is cleared. A shared slot only counts up,
// so -2 becomes -1: one buffer is left but its index is not known, which lookup and check_chain
// later put right. False means the slot was empty or named another buffer; slot_value is the
// content before the change.
bool hash_remove(int v, int& slot_value, int& slot_index) {
    const long w = slot_word(area(v), std::abs(area(v + 1)));
    int& slot = area(w);
    slot_value = slot;
    slot_index = static_cast<int>(w - head() - 3);
    if (slot == v) slot = 0;
    else if (slot < 0) slot += 1;
    else return false;
    return true;
}

// Gives v the newest stamp, so that a smaller stamp means a longer time without use. At INT_MAX
// the stamp of v is written first and halved along with the others: both it and the counter become
// 1073741823, and the counter then goes on from 1073741824.
void stamp(int v) {
    int& counter = bp_word(B_USE);
    area(v + 2) = counter;
    if (counter == INT_MAX) {
        // Halving keeps the order of the stamps and makes room for the counter to go on.
        for_each_buffer([](int u) { area(u + 2) /= 2; });
        counter /= 2;
    }
    counter += 1;
}

// Waits for the file's outstanding buffer write and takes the buffer back into the chain as
// unmodified. Returns 0 at once when nothing is pending. On failure the pending word is kept, so
// that the error reports can still find the buffer and a later call tries again; failed_step tells
// whether the check (1) or the wait (2) failed.
int finish_write_behind(int p, int* failed_step) {
    int& pending = file_word(p, io_packet::PENDING);
    if (pending >= 0) return 0;
    const int u = -pending;
    const int count = ICHK00(file_word(p, io_packet::INDU), p - 18);
    if (count < 0) {
        if (failed_step) *failed_step = 1;
        return count;
    }
    const int wait = IWAT00(p - 18);
    if (wait < 0) {
        if (failed_step) *failed_step = 2;
        return wait;
    }
    pending = 0;
    // The negative owner marks the block as equal to the file. This is done only after both steps
    // have succeeded, otherwise changed words could be discarded without having been written.
    area(u + 1) = -p;
    // The buffer was the tail of the file's chain when its write-behind started; it goes back to
    // the tail, which is between its former neighbours unless the chain has changed since.
    link_before(p, u);
    return 0;
}

// Writes the whole block of v to file q and returns the result of IOUT00, where less than nwr()
// means failure. The owner's sign is left alone: the caller decides when the buffer counts as
// unmodified. The operation code is restored because this can run in the middle of a read.
int write_buffer(int v, int q) {
    const int saved = bp_word(B_OPERATION);
    bp_word(B_OPERATION) = 1;
    bp_word(B_PACKET) = q;
    bp_word(B_BUFFER) = v;
    bp_word(B_ADDRESS) = area(v);
    bp_word(B_COUNT) = nwr();
    if (safe_word(W_IPSWMD) != 0) TRACE_MD_OPERATION(4);
    const int n = IOUT00(file_word(q, io_packet::INDU), nwr(), data(v), area(v), q - 18);
    bp_word(B_STATUS) = n;
    bp_word(B_OPERATION) = saved;
    return n;
}

// Size in GB of a file that ends with the given block: words are cut to units of 1024, one unit is
// added for the remainder, and the bytes per word turn this into KB. Block 268434432 with length
// 1024 and 4 bytes per word gives 262145 * 4 / 1048576, printed as 1.000.
double file_size_gb(long long block) {
    return static_cast<double>(((block + nwr()) / 1024 + 1) * bp_word(B_NBYIN)) / 1048576.0;
}

// The control packet of file f sits at index 19 * f, so q / 19 prints the file number.
void print_write_error_line(int q, long long block, bool stars) {
    const double gigabytes = file_size_gb(block);
    print("(A,I2,A,I20,A,I10,A,F8.3,A)", stars ? " *** Error writing to file" : "     Error writing to file", q / 19,
          " at pointer", block, " length", nwr(), " file size", gigabytes, "GB");
}

}  // namespace vur::pool

using namespace vur::pool;

namespace {

// The "Unable to extend file size." lines with a buffer, its file address and an end pointer.
void print_unable_to_extend(int v, long long address, int end_pointer) {
    print("(A)", "     Unable to extend file size.");
    print("(A,I8,A,I12,A,I12)", "     Buffer index", v, " File address", address, " MRC", end_pointer);
}

// Traces under operation code 3 whatever the trace switch says, unlike trace_step, and restores
// the code of the transfer in progress afterwards.
void trace_error(int step) {
    const int saved = bp_word(B_OPERATION);
    bp_word(B_OPERATION) = 3;
    TRACE_MD_OPERATION(step);
    bp_word(B_OPERATION) = saved;
}

// Lookup result with a failure kept apart from the found or later buffer.
struct Lookup {
    int position = 0;   // > 0 found, < 0 minus a later block's buffer, 0 none
    int failure = 0;    // < 0: the lookup failed (chain damaged or pending write-behind failed)
};

// The pending word holds minus the buffer index, so 0 (nothing pending) matches no buffer.
bool pending_is(int p, int v) { return file_word(p, io_packet::PENDING) == -v; }

// Finishes a pending write-behind met by the lookup; the report of a failure.
int finish_in_lookup(int p, int v) {
    const int status = finish_write_behind(p);
    if (status >= 0) return 0;
    print_empty(3);
    print("(A)", " *** ERROR RETURN FROM IBTS02 ***");
    print("(A,I3)", "     ERROR FLAG =", status);
    if (status == -7) {
        print_unable_to_extend(v, area(v), file_word(p, io_packet::END_POINTER));
    } else {
        print("(A)", "     Wrong status from asynchronous IO ");
        print("(A,I8,A,I12,A,I12)", "     Buffer index", v, " File address", static_cast<long long>(area(v)), " MRC",
              file_word(p, io_packet::END_POINTER));
        trace_error(3);
    }
    VUR_WALKBACK();
    return -std::abs(status);
}

// Looks for the block holding address a of file p. A hit moves the buffer to the front of the
// chain, sets w to 0 and returns its index. Otherwise the nearest buffered block starting before a
// + w is returned as a negative index, with w cut to the distance to it; with neither, the
// position is 0 and w stays as given.
Lookup lookup(int p, long long a, long long& w) {
    Lookup result;
    const int hd = head();
    const int P = hash_size();
    const int n = nwr();
    if (hd < 1 || P < 1) {
        print("(A,A,I8,A,I8)", " *** ERROR Hashing table is corrupted.", " IXHASH:", hd, " NWHASH:", P);
        VUR_WALKBACK();
        result.failure = -255;
        return result;
    }
    if (n < 1) {
        print("(A,I8)", " *** ERROR NWR is wrong: ", n);
        VUR_WALKBACK();
        result.failure = -255;
        return result;
    }
    const long long o = a % n;
    const long long b = a - o;
    int& slot = area(slot_word(b, p));
    bool search_chain = slot < 0;
    // The slot depends only on a remainder, so other blocks and files can share it; address and
    // owner must both be compared before the entry counts as a hit.
    if (slot > 0 && area(slot) == b && std::abs(area(slot + 1)) == p) {
        const int v = slot;
        // A buffer being written behind is outside the chain and its link words are negative. It
        // has to be finished and linked again before unlink may use those words as indexes.
        if (pending_is(p, v)) {
            result.failure = finish_in_lookup(p, v);
            if (result.failure < 0) return result;
        }
        unlink(v);
        link_after(p, v);
        w = 0;
        result.position = v;
        return result;
    }
    if (!search_chain) {
        // Probes the slots of the later blocks that start before a + w. With blocks of 1000 words,
        // a = 2500 and w = 3000, it tries 3000, 4000 and 5000; if 4000 is buffered, w becomes
        // 1500. A shared slot names no buffer, so it ends the probing and the chain must be
        // searched.
        for (long long bb = b + n; bb - b < w + o; bb += n) {
            const int s = area(slot_word(bb, p));
            if (s == 0) continue;
            if (s < 0) {
                search_chain = true;
                break;
            }
            if (area(s) == bb && std::abs(area(s + 1)) == p) {
                w = bb - a;
                result.position = -s;
                return result;
            }
        }
        if (!search_chain) return result;
    }

    // Chain search: the buffer of a's block, or the nearest later block of the range.
    long long best = w;
    int remembered = 0;
    const int limit = safe_word(W_NBUF);
    int hops = 0;
    // The chain is ordered by use and not by address, so the nearest later block is known only
    // after the full walk. The hop limit stops a damaged chain that no longer leads back to p.
    for (int u = area(p - 1); u != p && u != 0; u = area(u - 1)) {
        if (++hops > limit) {
            safe_word(W_IERR) = -2;
            print("(A,I4)", "     ERROR RETURN FROM IBTS02 ERROR FLAG:", -2);
            print("(A,I8)", "     Chain of buffers is linked in loop. N:", hops);
            VUR_WALKBACK();
            result.failure = -255;
            return result;
        }
        // Buffers lie behind the control packets, so a smaller index can only come from an
        // overwritten link.
        if (u < p) {
            safe_word(W_IERR) = -1;
            print("(A,I4)", "     ERROR RETURN FROM IBTS02 ERROR FLAG:", -1);
            print("(A,A,I8,A,I12)", "     A buffer in front of control packet.", " INDX:", p, " LAD:", u);
            VUR_WALKBACK();
            safe_word(W_IPSWMD) = 4;
            trace_error(3);
            result.failure = -255;
            return result;
        }
        const long long d = static_cast<long long>(area(u)) - a;
        // d is the distance from a to the start of the block. Between -n and 0 the block contains
        // a; a positive d is a later block, kept only when nearer than the best so far. With n =
        // 1000 and a = 2500, block 2000 gives -500 and is a hit, block 1000 gives -1500 and is
        // passed over.
        if (d < best && d > -n) {
            if (d <= 0) {
                if (slot == 0) {
                    slot = u;
                    VUR_WALKBACK();
                } else if (slot == -1) {
                    // A count of -1 says that one buffer is left on this slot, and it has just
                    // been found, so the slot can name it again and later lookups need no chain
                    // search.
                    slot = u;
                }
                unlink(u);
                link_after(p, u);
                w = 0;
                result.position = u;
                return result;
            }
            remembered = -u;
            best = d;
        }
    }
    w = best;
    result.position = remembered;
    return result;
}

// Buffer victim when the free chain is empty: the smallest use stamp among the first buffer and
// the tails of the chains.
int choose_victim() {
    // Hits and new buffers go to the front, so the tail of a chain stands for its least recently
    // used buffer and the other members need not be compared. Equal stamps keep the earlier
    // candidate.
    const int first = safe_word(W_NEXT);
    int victim = first;
    auto consider = [&](int t) {
        // The tail of an empty chain is the control packet itself; the lower bound keeps it from
        // being taken for a buffer.
        if (t >= first && area(t + 2) < area(victim + 2)) victim = t;
    };
    for (int f = 1; f <= safe_word(W_NMDOPEN); ++f) {
        if (file_word(19 * f, io_packet::BLOCK_CODE) >= 0) consider(area(19 * f - 2));
    }
    if (safe_word(W_NCDF) > 0) {
        consider(area(CD_STORAGE_CONTROL.word(3) - 2));
        for (int j = 1; j <= CD_STORAGE_CONTROL.word(6); ++j) {
            consider(area(CD_STORAGE_CONTROL.word(4) + CD_STORAGE_CONTROL.word(5) * j - 2));
        }
    }
    return victim;
}

// Prints the slot as hash_remove found it and runs the full check, which shows whether more of the
// table is damaged.
void report_hash_error_ibgt02(int slot_value, int v, int slot_index) {
    print("(A,4I6)", " IBGT02 Undetected error in hashing table.", slot_value, v, slot_index, head());
    VUR_WALKBACK();
    HCHK02();
}

}  // namespace

// Narrow interface to lookup. The range is carried in 64 bits and clamped on the way back. A
// damaged structure (-255) is returned as 0, as if nothing were buffered, while a failed
// write-behind keeps its negative status; in both cases w stays as the caller gave it.
int IBTS02(int p, int a, int /*unused*/, int& w) {
    long long range = w;
    const Lookup result = lookup(p, a, range);
    if (result.failure < 0) return result.failure == -255 ? 0 : result.failure;
    w = static_cast<int>(std::clamp<long long>(range, INT_MIN, INT_MAX));
    return result.position;
}

// Supplies a buffer for file p: the one named by k when k is 1 or more, else the first free one,
// else a victim, which is written out first if modified. The result is at the front of p's chain
// with a cleared header and no table entry, so the caller must set address and owner and then call
// hash_enter. Failures return a negative value.
int IBGT02(int p, [[maybe_unused]] int b, int k, int /*unused*/) {
    const int hd = head();
    int v = 0;
    if (k < 1 && area(hd - 1) != hd) {
        v = area(hd - 1);
        if (safe_word(W_IPSWMD) < -3) {
            print("(A,I6,A,I6,A,3I6)", " IBGT02 FREE BUFFER: I=", p, " K=", area(v + 1), " LAD=", v, area(v - 1),
                  area(v - 2));
        }
        unlink(v);
    } else {
        v = k >= 1 ? k : choose_victim();
        if (k < 1 && safe_word(W_IPSWMD) < -3) {
            print("(A,I6,A,I6,A,3I6)", " IBGT02 STOLEN BUFFER: I=", p, " K=", area(v + 1), " LAD=", v, area(v - 1),
                  area(v - 2));
        }
        int q = std::abs(area(v + 1));
        // A write still running for the owner is finished before one of its buffers is reused,
        // because the candidate may be the very buffer being written, and the next write to that
        // file must not overlap it.
        if (q >= IO_PACKET_LENGTH && file_word(q, io_packet::PENDING) < 0) {
            const int u = -file_word(q, io_packet::PENDING);
            const int status = finish_write_behind(q);
            if (status < 0) {
                print("(A)", " *** ERROR RETURN FROM IBGT02 ***");
                print("(A,I3)", "     ERROR FLAG =", status);
                if (status == -7) {
                    print_unable_to_extend(u, area(u), file_word(q, io_packet::END_POINTER));
                    safe_word(W_IERR) = -7;
                    std::string line = message_line("(A,F8.3,A)", " *** Unable to extend file size to",
                                                    file_size_gb(area(u)), "GB");
                    line.resize(132, ' ');
                    print_line(line);
                } else {
                    print("(A)", "     Wrong status from asynchronous IO ");
                    print("(A,I8,A,I12,A,I12)", "     Buffer index", u, " File address",
                          static_cast<long long>(area(u)), " MRC", file_word(q, io_packet::END_POINTER));
                    trace_error(3);
                    VUR_WALKBACK();
                    print_write_error_line(q, area(u), false);
                }
                return -std::abs(status);
            }
            // The finished buffer needs no further write, so it is preferred unless the candidate
            // is older: with stamps 40 for v and 25 for u, u is taken. This also applies to a
            // buffer named by k, so the caller must go on with the returned index.
            if (!(area(v + 2) < area(u + 2))) v = u;
            q = std::abs(area(v + 1));
        }
        if (is_linked(v)) unlink(v);
        // A positive owner means the block exists in its current form only here and must reach the
        // file before the buffer is reused.
        if (area(v + 1) > 0) {
            const int n = write_buffer(v, q);
            if (n < nwr()) {
                print("(A,A,3I10)", " *** ERROR FROM IBGT02 ***", " ERROR WRITING BUFFER TO FILE", n, area(v), nwr());
                const int saved = safe_word(W_IPSWMD);
                // The trace switch is set to 3 just for this one call and put back afterwards.
                safe_word(W_IPSWMD) = 3;
                trace_error(3);
                safe_word(W_IPSWMD) = saved;
                VUR_WALKBACK();
                if (n == -7) safe_word(W_IERR) = -7;
                print_write_error_line(q, area(v), false);
                // The buffer keeps its modified block: back to the head of its file's chain.
                link_after(q, v);
                // Turns a short write into a negative result, since a positive one would be taken
                // for a buffer index: 500 words written of 1000 return -500, and 0 returns -1.
                return n < 0 ? n : -std::max(1, n);
            }
        }
        // The table entry is found through address and owner, so it is removed before the three
        // header words are cleared below. Buffers with owner 0 have no entry.
        if (area(v + 1) != 0) {
            int slot_value = 0;
            int slot_index = 0;
            if (!hash_remove(v, slot_value, slot_index)) {
                report_hash_error_ibgt02(slot_value, v, slot_index);
                return -255;
            }
        }
    }
    area(v) = 0;
    area(v + 1) = 0;
    area(v + 2) = 0;
    link_after(p, v);
    return v;
}

namespace {

// The caller's arguments as they were on entry, used for the error texts. ipt is held by value
// because the caller's IPT moves on when the transfer closes.
struct Transfer {
    const char* name;   // "IBRD02" or "IBWT02"
    int p;
    int nw;
    int ipt;
};

// Publishes the progress of the transfer for the trace and error output. The 64-bit values are
// limited to the int words, and the array position is stored counting from 1.
void set_state(int p, long long remaining, long long a, long long k, int v, int status) {
    bp_word(B_PACKET) = p;
    bp_word(B_COUNT) = static_cast<int>(std::min<long long>(remaining, INT_MAX));
    bp_word(B_ADDRESS) = static_cast<int>(std::clamp<long long>(a, INT_MIN, INT_MAX));
    bp_word(B_ARRAY_POS) = static_cast<int>(std::min<long long>(k + 1, INT_MAX));
    bp_word(B_BUFFER) = v;
    bp_word(B_STATUS) = status;
}

void trace_step(int step) {
    if (safe_word(W_IPSWMD) != 0) TRACE_MD_OPERATION(step);
}

// The error block of a failing buffered transfer.
void print_failure(const Transfer& t, int code) {
    // The letter after "IB" tells a read from a write; it selects only the layout of the message.
    const bool read = t.name[1] == 'B' && t.name[2] == 'R';
    print_empty(read ? 3 : 2);
    print("(A,A,A)", " *** ERROR RETURN FROM ", t.name, " ***");
    print("(A,I3)", "     ERROR FLAG =", code);
    if (read) {
        print("(A,I4,A,I5,A,I15)", "     INPUT ARGUMENTS : INDX=", t.p, " NW=", t.nw, " IP=", t.ipt);
    } else {
        print("(A,I12,A,I12,A,I12)", "     Input arguments: INDX=", t.p, " NW=", t.nw, " IP=", t.ipt);
    }
}

// Reports and hands the code back, so that a transfer can end with "return fail(t, code)". IPT is
// not touched on this path.
int fail(const Transfer& t, int code) {
    print_failure(t, code);
    VUR_WALKBACK();
    return code;
}

// A failed finish of a pending write-behind inside a buffered transfer.
int fail_finish(const Transfer& t, int status) {
    const int code = status == -7 ? -7 : -11;
    // The failed finish left the pending word in place, so the buffer concerned can still be named
    // in the report.
    const int u = -file_word(t.p, io_packet::PENDING);
    print_failure(t, code);
    print("(A)", "     Error from finish of asyncronous transfer.");
    print("(A,I8,A,I5,A,I8)", "     IST=", status, " IU=", file_word(t.p, io_packet::INDU), " L=", u);
    print_write_error_line(t.p, u > 0 ? area(u) : 0, true);
    if (status == -7) safe_word(W_IERR) = -7;
    VUR_WALKBACK();
    return code;
}

// Starts the write-behind of file p's oldest modified buffer (LASY).
int start_write_behind(const Transfer& t) {
    const int p = t.p;
    // Only packets of the numbered open files take part, with at most one write in progress per
    // file, since a single pending word records it.
    if (p > 19 * safe_word(W_NMDOPEN) || file_word(p, io_packet::PENDING) != 0) return 0;
    const int first = area(p - 1);
    // An empty chain or a single buffer is left alone, so the buffer at the front, normally the
    // one just used, is not the one sent out.
    if (first == p || area(first - 1) == p) return 0;
    const int u = area(p - 2);
    if (area(u + 1) <= 0 || !is_linked(u)) return 0;
    const int prev = area(u - 2);
    // unlink has to come first, because it reads the two link words that are then overwritten.
    // Their negative values mark the buffer as outside the chain; its table entry stays, so lookup
    // can still meet it and finish the write.
    unlink(u);
    area(u - 2) = -prev;
    area(u - 1) = -p;
    // Set before the write starts, so the buffer is on record as pending while it is in no chain.
    // Its owner stays positive until finish_write_behind confirms the write.
    file_word(p, io_packet::PENDING) = -u;
    START_TRANSFER_COUNT(p - 18);
    const int n = write_buffer(u, p);
    if (n == nwr()) return 0;
    // Not written: the buffer stays modified in the file's chain and nothing is pending.
    file_word(p, io_packet::PENDING) = 0;
    link_before(p, u);
    IWAT00(p - 18);
    print_failure(t, -12);
    print("(A)", "     Error from finish of asyncronous transfer.");
    print("(A,I8,A,I5,A,I8)", "     IST=", n, " IU=", file_word(p, io_packet::INDU), " L=", u);
    print_write_error_line(p, area(u), true);
    if (n == -7) {
        safe_word(W_IERR) = -7;
        print_unable_to_extend(u, area(u), file_word(p, io_packet::END_POINTER));
    }
    VUR_WALKBACK();
    return -12;
}

// Gives a buffer that is in no useful state back to the free chain.
void drop_to_free(int v) {
    int slot_value = 0;
    int slot_index = 0;
    // Must run before the address and owner are cleared, since the slot is computed from them.
    hash_remove(v, slot_value, slot_index);
    if (is_linked(v)) unlink(v);
    area(v) = 0;
    area(v + 1) = 0;
    area(v + 2) = 0;
    // IBGT02 takes from the front of the free chain, so this buffer is reused after the ones
    // already waiting there.
    link_before(head(), v);
}

// A block code above 1 serves as the alignment for direct transfers; otherwise the start must be
// on a pool block. With blocks of 1024 and a code of 512, address 1536 qualifies although it lies
// inside a pool block.
bool aligned_start(int p, long long a, long long o) {
    const int c = file_word(p, io_packet::BLOCK_CODE);
    return c > 1 ? a % c == 0 : o == 0;
}

// A negative B_DIRTRA turns direct transfers off. The test against nwr() ensures that the run, cut
// back to a block boundary, is longer than 0.
bool direct_run(long long remaining, long long a, long long o, int p) {
    const int dirtra = bp_word(B_DIRTRA);
    return dirtra >= 0 && remaining >= dirtra && remaining >= nwr() && aligned_start(p, a, o);
}

// Words of modified buffered blocks copied over a run just read from the file.
int overlay_modified(int p, long long a0, long long length, int* dst) {
    const int n = nwr();
    long long x = a0;
    const long long end = a0 + length;
    // A direct read bypasses the pool, so modified buffers may be newer than the words just read.
    // lookup either hits at x or gives the distance to the next buffered block, so stretches
    // without buffers are skipped in one step.
    while (x < end) {
        long long w = end - x;
        const Lookup found = lookup(p, x, w);
        if (found.failure < 0) return found.failure;
        if (found.position > 0) {
            const int v = found.position;
            const long long o = x % n;
            const long long count = std::min<long long>(n - o, end - x);
            // Unmodified buffers equal the file and need no copy. For a run from 2500 with blocks
            // of 1000, the buffer of block 2000 contributes its words from 500 on, placed at the
            // start of dst.
            if (area(v + 1) > 0) std::memcpy(dst + (x - a0), &area(v + 3 + o), static_cast<std::size_t>(count) * 4);
            x += count;
        } else if (found.position < 0) {
            x += w;
        } else {
            break;
        }
    }
    return 0;
}

// A word count that is not negative and fits the caller's array.
bool count_fits(int NW, std::span<int> ARRAY) {
    if (NW < 0) return false;
    // The sign is tested first, because a negative count cast to an unsigned size would become
    // huge.
    if (static_cast<std::size_t>(NW) <= ARRAY.size()) return true;
    print("(A,I0,A)", " *** ERROR: ARRAY exceeds its limit of ", static_cast<long long>(ARRAY.size()), " words");
    return false;
}

// Opens a buffered transfer of the operation (1 write, 2 read): the file address a, the array
// position k and the words remaining from the caller's arguments, the state words and the first
// trace step. False when the word count does not fit the caller's array.
bool open_transfer(const Transfer& t, int operation, std::span<int> ARRAY, long long& a, long long& k,
                   long long& remaining) {
    bp_word(B_OPERATION) = operation;
    // The caller counts file words from 1, the pool from 0: IPT 2501 is address 2500, which with
    // blocks of 1000 is offset 500 in block 2000.
    a = static_cast<long long>(t.ipt) - 1;
    k = 0;
    remaining = t.nw;
    set_state(t.p, remaining, a, k, 0, 0);
    trace_step(1);
    return count_fits(t.nw, ARRAY);
}

// Closes a buffered transfer ended at address a: the caller's next address, then the write-behind
// when it is on. Returns the words transferred or the write-behind's failure.
int close_transfer(const Transfer& t, long long a, int& IPT) {
    // Set before the write-behind starts, so when that fails the caller gets a negative code
    // although the words were transferred and IPT has moved on.
    IPT = static_cast<int>(a + 1);
    if (bp_word(B_LASY) != 0) {
        const int status = start_write_behind(t);
        if (status < 0) return status;
    }
    return t.nw;
}

// The error return of a failed buffer look-up.
int lookup_failed(const Transfer& t, int failure) {
    // -255 stands for a damaged table or chain; other failures come from a pending write-behind
    // and get the report that names its buffer.
    return failure == -255 ? fail(t, -255) : fail_finish(t, failure);
}

void print_unable_to_extend_file(int status, int indu, int p) {
    print("(A,A,I12,A,I12,A,I12,A,I12)", "     Unable to extend file. ", "IST=", status, " INDF=", indu, " MRC=",
          file_word(p, io_packet::END_POINTER), " KMAX=", file_word(p, io_packet::MXPHYS));
}

// A block read into buffer v: the words read, then IZERO. Returns the words read or -3.
int read_block(int p, int v) {
    int n = IINP00(file_word(p, io_packet::INDU), nwr(), data(v), area(v), p - 18);
    // Status -3 is taken as nothing read, not as an error: the block then consists of the fill
    // word only. If 300 of 1000 words arrive, words 300 to 999 are filled, so no contents of the
    // buffer's earlier block remain visible.
    if (n == -3) n = 0;
    if (n < 0 || n > nwr()) return -3;
    std::fill(data(v).begin() + n, data(v).end(), bp_word(B_IZERO));
    return n;
}

}  // namespace

// Reads NW words from file address IPT into ARRAY and returns NW or a negative code. A pass of the
// loop copies from a buffered block, finishes a pending write, reads a long run straight into
// ARRAY, or loads a block into a buffer and copies from it.
int IBRD02(int p, int NW, std::span<int> ARRAY, int& IPT) {
    const Transfer t{"IBRD02", p, NW, IPT};
    const int n = nwr();
    long long a = 0;
    long long k = 0;
    long long remaining = 0;
    if (!open_transfer(t, 2, ARRAY, a, k, remaining)) return fail(t, -4);
    // The request is tested against the end pointer before any buffer is touched, with one word of
    // tolerance: at end pointer 5000 a read may reach up to address 5001.
    if (a + NW > static_cast<long long>(file_word(p, io_packet::END_POINTER)) + 1) return fail(t, -20);
    const int indu = file_word(p, io_packet::INDU);
    bool direct_allowed = true;
    while (remaining > 0) {
        const long long o = a % n;
        long long w = remaining;
        const Lookup found = lookup(p, a, w);
        if (found.failure < 0) return lookup_failed(t, found.failure);
        int v = found.position;
        if (v <= 0) {
            // The pending buffer is in no chain, so a chain search can miss it even if it holds
            // this block. Once it is linked again the lookup is repeated; without that a second
            // buffer for the same block could be set up.
            if (file_word(p, io_packet::PENDING) < 0) {
                const int status = finish_write_behind(p);
                if (status < 0) return fail_finish(t, status);
                continue;
            }
            if (direct_allowed && direct_run(remaining, a, o, p)) {
                // The run ends on a block boundary. With blocks of 1000, a = 2500 and 3000 words
                // remaining, it is 1000 * 3 - 500 = 2500 words, up to address 5000; the last 500
                // go through a buffer.
                const long long run = n * ((remaining + o) / n) - o;
                long long moved = 0;
                while (moved < run) {
                    const int got = IINP00(indu, static_cast<int>(std::min<long long>(run - moved, INT_MAX)),
                                           ARRAY.subspan(static_cast<std::size_t>(k + moved)),
                                           static_cast<int>(a + moved), p - 18);
                    // The words moved so far are kept and the rest goes through buffers, where
                    // read_block fills what the file does not supply. Clearing direct_allowed
                    // prevents the same run from being tried again.
                    if (got == -3) {
                        direct_allowed = false;
                        break;
                    }
                    if (got <= 0) {
                        set_state(p, remaining, a + moved, k + moved, 0, got);
                        return fail(t, -1);
                    }
                    moved += got;
                }
                // Runs before a is advanced, over just the words that were moved. A pending buffer
                // was finished above, so it is linked and visible to this search.
                const int status = overlay_modified(p, a, moved, ARRAY.data() + k);
                if (status < 0) return fail(t, -255);
                a += moved;
                k += moved;
                remaining -= moved;
                set_state(p, remaining, a, k, 0, static_cast<int>(moved));
                trace_step(2);
                continue;
            }
            const long long b = a - o;
            v = IBGT02(p, static_cast<int>(b), 0, 0);
            if (v < 0) {
                if (v == -7) {
                    print("(A)", "     Unable to extend file size.");
                    print("(A,I8,A,I15,A,I15)", " Buffer index", v, " File address", b, " MRC",
                          file_word(p, io_packet::END_POINTER));
                    return fail(t, -7);
                }
                return fail(t, -6);
            }
            // Address and owner are set before hash_enter, which computes the slot from them. The
            // negative owner marks the block as unmodified.
            area(v) = static_cast<int>(b);
            area(v + 1) = -p;
            hash_enter(v);
            const int got = read_block(p, v);
            if (got < 0) {
                // The buffer is already in the table and the chain; left there, later reads would
                // find it and take its contents for the block.
                drop_to_free(v);
                return fail(t, -3);
            }
            set_state(p, remaining, a, k, v, got);
            trace_step(3);
        }
        // Copies to the end of the block or of the request. For 3000 words from address 2500 with
        // blocks of 1000, the buffered copies are 500, 1000, 1000 and 500 words.
        const long long count = std::min<long long>(n - o, remaining);
        std::memcpy(ARRAY.data() + k, &area(v + 3 + o), static_cast<std::size_t>(count) * 4);
        a += count;
        k += count;
        remaining -= count;
        stamp(v);
        set_state(p, remaining, a, k, v, static_cast<int>(count));
        trace_step(4);
    }
    return close_transfer(t, a, IPT);
}

namespace {

// Caller's words into buffer v from block offset o; the end pointer covers them.
void write_into(int p, int v, long long& a, long long& k, long long& remaining, std::span<int> ARRAY) {
    const long long o = a % nwr();
    const long long count = std::min<long long>(nwr() - o, remaining);
    // The positive owner marks the buffer as modified. Its absolute value is unchanged, so the
    // table entry stays valid.
    area(v + 1) = p;
    std::memcpy(&area(v + 3 + o), ARRAY.data() + k, static_cast<std::size_t>(count) * 4);
    a += count;
    k += count;
    remaining -= count;
    int& end_pointer = file_word(p, io_packet::END_POINTER);
    // The end pointer only grows: rewriting words in the middle of a file does not shorten it.
    if (a > end_pointer) end_pointer = static_cast<int>(std::min<long long>(a, INT_MAX));
    stamp(v);
}

}  // namespace

// Writes NW words from ARRAY to file address IPT and returns NW or a negative code. Words for a
// buffered block go into that buffer and reach the file when it is reused or written behind; long
// runs go directly to the file.
int IBWT02(int p, int NW, std::span<int> ARRAY, int& IPT) {
    const Transfer t{"IBWT02", p, NW, IPT};
    const int n = nwr();
    long long a = 0;
    long long k = 0;
    long long remaining = 0;
    if (!open_transfer(t, 1, ARRAY, a, k, remaining)) return fail(t, -4);
    const int indu = file_word(p, io_packet::INDU);
    const bool lzero = bp_word(B_LZERO) != 0;
    while (remaining > 0) {
        const long long o = a % n;
        long long w = remaining + o;
        Lookup found = lookup(p, a, w);
        if (found.failure < 0) return lookup_failed(t, found.failure);
        if (found.position > 0) {
            write_into(p, found.position, a, k, remaining, ARRAY);
            trace_step(2);
            continue;
        }
        // As in a read, a miss is not certain while a buffer is outside the chain, so the write is
        // finished and the lookup repeated.
        if (file_word(p, io_packet::PENDING) < 0) {
            const int status = finish_write_behind(p);
            if (status < 0) return fail_finish(t, status);
            continue;
        }
        const long long end_pointer = file_word(p, io_packet::END_POINTER);
        if (end_pointer < 0) return fail(t, -9);
        // The end pointer rounded up to a block boundary, the first block start with no data on
        // the file: with blocks of 1000, end 2500 gives 3000 and end 3000 stays 3000.
        const long long E = (end_pointer + n - 1) / n * n;
        const long long b = a - o;
        // With clearing on, a run that would leave a gap behind the end of the file is not written
        // directly; it goes through a buffer first, where the gap is cleared.
        if ((!lzero || b <= E) && direct_run(remaining, a, o, p)) {
            const long long run = n * ((remaining + o) / n) - o;
            // Buffers of blocks of the run are dropped unwritten: the run overwrites them.
            bool first_buffered = false;
            for (;;) {
                // lookup cuts the range down to the distance it found, so it is reset for each
                // search. The run ends on a block boundary, so a later block that starts inside it
                // lies wholly inside, and dropping its buffer loses nothing.
                long long range = run;
                found = lookup(p, a, range);
                if (found.failure < 0) return lookup_failed(t, found.failure);
                if (found.position > 0) {
                    write_into(p, found.position, a, k, remaining, ARRAY);
                    first_buffered = true;
                    break;
                }
                if (found.position == 0) break;
                const int u = -found.position;
                int slot_value = 0;
                int slot_index = 0;
                if (!hash_remove(u, slot_value, slot_index)) {
                    print("(A,4I8)", "     Undetected error in hashing table.", slot_value, u, slot_index, head());
                    VUR_WALKBACK();
                    return fail(t, -255);
                }
                area(u) = 0;
                area(u + 1) = 0;
                area(u + 2) = 0;
                unlink(u);
                link_before(head(), u);
            }
            if (first_buffered) {
                trace_step(2);
                continue;
            }
            long long moved = 0;
            // A short transfer is continued from where it stopped; only 0 or a negative status
            // ends the write.
            while (moved < run) {
                const int put = IOUT00(indu, static_cast<int>(std::min<long long>(run - moved, INT_MAX)),
                                       ARRAY.subspan(static_cast<std::size_t>(k + moved)), static_cast<int>(a + moved),
                                       p - 18);
                if (put <= 0) {
                    set_state(p, remaining, a + moved, k + moved, 0, put);
                    if (put == -7) {
                        print_unable_to_extend_file(put, indu, p);
                        return fail(t, -7);
                    }
                    print("(A,A,I12,A,I12,A,I12,A,I12)", "     Error from direct transfer. ", "IST=", put, " INDF=", indu,
                          " IP=", a + moved, " NO=", run - moved);
                    trace_error(3);
                    print_write_error_line(p, a + moved, true);
                    return fail(t, -1);
                }
                moved += put;
            }
            a += run;
            k += run;
            remaining -= run;
            int& ep = file_word(p, io_packet::END_POINTER);
            if (a > ep) ep = static_cast<int>(std::min<long long>(a, INT_MAX));
            set_state(p, remaining, a, k, 0, static_cast<int>(run));
            trace_step(3);
            continue;
        }

        const int v = IBGT02(p, static_cast<int>(b), 0, 0);
        if (v < 0) {
            print("(A,I12)", "     Block address", b);
            return fail(t, v == -7 ? -7 : -6);
        }
        area(v) = static_cast<int>(b);
        area(v + 1) = p;
        hash_enter(v);
        int got = 0;
        // The old block is needed only if it has data on the file and is not fully replaced.
        // Writing from address 2500 with end pointer 2500 and blocks of 1000 reads block 2000
        // first, so that words 2000 to 2499 survive; writing 1200 words from 2000 needs no read.
        if (b < E && !(o == 0 && remaining >= n)) {
            got = IINP00(indu, n, data(v), static_cast<int>(b), p - 18);
            if (got == -3) got = 0;
            if (got < 0 || got > n) {
                set_state(p, remaining, a, k, v, got);
                trace_error(3);
                drop_to_free(v);
                return fail(t, -3);
            }
        }
        // The buffer is later written at full length, so the words the file did not supply get the
        // fill word instead of remains of another block.
        std::fill(data(v).begin() + got, data(v).end(), bp_word(B_IZERO));
        if (lzero && b > E) {
            // No unwritten gap is left on the file: the blocks up to this one are cleared.
            for (long long x = E; x < b; x += n) {
                // Beyond E nothing was read, so the new buffer holds only the fill word and serves
                // as the source for the gap. This must come before write_into. With E = 3000 and a
                // = 6200, blocks 3000, 4000 and 5000 are written.
                const int put = IOUT00(indu, n, data(v), static_cast<int>(x), p - 18);
                if (put < n) {
                    if (put == -7) {
                        print_unable_to_extend_file(put, indu, p);
                        return fail(t, -7);
                    }
                    print("(A,A,I12,A,I12,A,I12,A,I12)", "     Error clearing a block on file. ", "IST=", put, " INDF=",
                          indu, " L=", x, " NWR=", n);
                    return fail(t, -2);
                }
            }
        }
        set_state(p, remaining, a, k, v, got);
        trace_step(4);
        write_into(p, v, a, k, remaining, ARRAY);
    }
    return close_transfer(t, a, IPT);
}

namespace {

// Tries odd divisors only, so it is meant for odd candidates above 3; the search in BUOP01 starts
// at 11 or higher. The extra 1 on the rounded root keeps a root that was rounded down from hiding
// a divisor.
bool is_prime(int candidate) {
    const int limit = static_cast<int>(std::lround(std::sqrt(static_cast<double>(candidate)))) + 1;
    for (int d = 3; d <= std::max(3, limit); d += 2) {
        if (candidate % d == 0) return false;
    }
    return true;
}

// Owner 0 makes the buffer free. The link words are left alone, as link_before sets them.
void clear_buffer_header(int v) {
    area(v) = 0;
    area(v + 1) = 0;
    area(v + 2) = 0;
}

}  // namespace

// Sets up the pool behind W_NEXT: the head of the free chain, the hashing table, then the buffers,
// which all start in the free chain. An extended area, if granted, adds more buffers. With room
// for fewer than 3 buffers it sets W_IERR to -5 and returns without building the table.
void BUOP01() {
    const int ipswal = safe_word(W_IPSWAL);
    const int n = nwr();
    if (ipswal > 1) {
        print_empty(1);
        print("(A)", "     ENTERING BUOP01");
    }
    // Stamps start at 1, so a cleared header with stamp 0 counts as older than a used buffer.
    bp_word(B_USE) = 1;

    ExtendedAreaState& ext = EXTENDED_AREA_STATE;
    // The area is requested once only; a later set-up reuses the stored result, including a
    // refusal.
    if (!ext.asked) {
        ext.asked = true;
        const long long lenext = bp_word(B_LENEXT);
        const long long nbyin = std::max(1, bp_word(B_NBYIN));
        const long long size = lenext * nbyin;
        if (lenext > n) {
            int offset = 0;
            ALLOCATE_EXTENDED_AREA(size, area(1), offset);
            if (offset < 0) {
                RELEASE_EXTENDED_AREA(area(1), offset);
                print("(A,A)", "   * WARNING FROM BUOP01 *", " EXTENDED BUFFER AREA NOT ALLOCATED.");
                print("(A)", "     OFFSET IS NEGATIVE.");
            } else if (offset > 0) {
                // The offset is in bytes from area(1). Adding 3 turns it into a word index and
                // leaves room for the two link words in front: 4000 bytes at 4 per word give 1003,
                // with the links at 1001 and 1002.
                ext.first = static_cast<int>(offset / nbyin + 3);
                ext.last = static_cast<int>((offset + size) / nbyin - 1);
                ext.buffers = (ext.last - ext.first + 1) / (n + 5);
                if (ext.buffers < 1) {
                    print("(A,A)", "   * WARNING FROM BUOP01 *", " EXTENDED BUFFER AREA NOT ALLOCATED.");
                    print("(A,I10,A,I10)", "     REQUESTED BYTES:", size, "  GRANTED BYTES:", lenext * nbyin);
                    ext.buffers = 0;
                    ext.first = 0;
                }
            }
        }
    }
    const int m = ext.buffers;
    const int E = m >= 1 ? ext.first : 0;

    const int S = safe_word(W_NEXT);
    const int hd = S + 2;
    safe_word(W_HEAD) = hd;
    // A head that points to itself both ways is an empty chain.
    area(hd - 2) = hd;
    area(hd - 1) = hd;

    const int lengt = safe_word(W_LENGT);
    // First estimate: a buffer costs n + 5 words plus 3 table slots, and extended buffers cost
    // only their slots here. W_LENGT 50000, S 1000 and n 1000 without an extended area give 48798
    // / 1008 = 48.
    const int q = (lengt - (S + 3) - 199 - 3 * m) / (n + 8);
    if (q < 3) {
        safe_word(W_IERR) = -5;
        safe_word(W_NEXT) = S + 3;
        safe_word(W_NBUF) = q;
        print_empty(3);
        print("(A,I3)", " *** ERROR RETURN FROM BUOP01 *** ERROR FLAG =", -5);
        print("(A,I6,A,I5,A,I5)", "     Insufficient buffer area: LENGTH=", lengt, " NEXT=", S + 3, " LNGTBF=", n + 5);
        print("(A,I8,A,I6,A,I5)", "     BUFFER AREA=", lengt - S - 3, " BUFFER SIZE=", n, " NUMBER OF BUFFERS=", q);
        print("(A)", "     LEAVING BUOP01");
        return;
    }

    // Making s odd keeps the candidates odd when stepping by 2. For 48 buffers s is 144, then 145;
    // 147 is divisible by 3, so P becomes 149. A prime size spreads block addresses, which are
    // multiples of n, over the table.
    int s = 3 * (q + m);
    if (s % 2 == 0) s += 1;
    int P = s + 2;
    while (!is_prime(P)) P += 2;
    area(S + 2) = E;
    area(S + 3) = P;
    // The table is cleared here as well, so that a set-up after an earlier use starts empty.
    for (int h = 0; h < P; ++h) area(S + 5 + h) = 0;
    if (ipswal >= 0) print("(A,I6,A,I5)", "     HASHING TABLE WITH ", P, " ENTRIES AT INDEX", S + 2);

    // The table ends at S + P + 4 and the two link words of the first buffer follow, which puts
    // its index at S + P + 7. The count is taken again with the real table size: S 1000 and P 149
    // give first 1156 and 48647 / 1005 = 48.
    const int first = S + P + 7;
    const int buffers = (lengt - (S + P + 5) - 199) / (n + 5);
    safe_word(W_NBUF) = buffers;
    safe_word(W_NEXT) = first;
    for (int j = 0; j < buffers; ++j) {
        const int v = first + j * (n + 5);
        clear_buffer_header(v);
        // Adding at the tail keeps ascending order, so the buffers with the lowest indexes are
        // handed out first.
        link_before(hd, v);
    }
    if (ipswal >= 0) {
        print("(A,I8,A,I6,A,I5)", "     BUFFER AREA=", lengt - first, " BUFFER SIZE=", n, " NUMBER OF BUFFERS=", buffers);
    }
    // Fewer than 3 extended buffers are not linked in, although the table was sized for them.
    if (m >= 3) {
        for (int j = 0; j < m; ++j) {
            const int v = E + j * (n + 5);
            clear_buffer_header(v);
            link_before(hd, v);
        }
        // The total also serves as the hop limit when lookup and check_chain walk a chain, so it
        // must include the extended buffers.
        safe_word(W_NBUF) = buffers + m;
        if (ipswal >= 0) {
            print("(A,I12,A,I6,A,I5)", "     EXTENDED BUFFER AREA=", ext.last - E + 1, " BUFFER SIZE=", n,
                  " NUMBER OF BUFFERS=", m);
            print_empty(1);
        }
    }
    if (ipswal > 1) print("(A)", "     LEAVING BUOP01");
}

namespace {

void print_hash_table() {
    const int P = hash_size();
    print("(A)", "     Hashing table");
    for (int h0 = 0; h0 < P; h0 += 10) {
        // The format is built per row because the last one may be shorter: 37 slots print as 10,
        // 10, 10 and 7.
        std::string fmt = "(5X," + std::to_string(std::min(10, P - h0)) + "I10)";
        const std::span<const int> row(&area(head() + 3 + h0), static_cast<std::size_t>(std::min(10, P - h0)));
        print(fmt, row);
    }
}

// Walks file p's chain: every buffer must be entered in its slot. Returns 0, -255 or -204.
int check_chain(int p, int& last_end_pointer) {
    last_end_pointer = file_word(p, io_packet::END_POINTER);
    const int limit = safe_word(W_NBUF);
    int hops = 0;
    for (int u = area(p - 1); u != p && u != 0; u = area(u - 1)) {
        if (++hops > limit) {
            print("(A,I8)", "     CHAIN OF BUFFERS IS LINKED IN LOOP. N:", hops);
            return -204;
        }
        const long w = slot_word(area(u), p);
        int& slot = area(w);
        // A count below -1 names no buffer, so it can be neither confirmed nor refuted from here
        // and is accepted.
        if (slot == u || slot < -1) continue;
        if (slot == -1) {
            // The one buffer still counted on this slot is now known, so its index is restored. A
            // 0 or a different index falls through to the error report.
            slot = u;
            continue;
        }
        print("(A)", " HCHK02 Undetected error in hashing table.");
        print("(A,I8)", "        Hash value        ", static_cast<int>(w - head() - 3));
        print("(A,I8)", "        Hash table index  ", head());
        print("(A,I8)", "        Hash table entry L", slot);
        print("(A,I8)", "        Buffer index   LAD", u);
        print("(A,I8)", "        NRBUF             ", area(u + 1));
        print("(A,I12)", "        Record Address", area(u));
        trace_error(3);
        print_hash_table();
        VUR_WALKBACK();
        return -255;
    }
    return 0;
}

}  // namespace

// Checks the table from both sides: first slot by slot against the buffers named there, then file
// by file along the chains. It is not read-only, since it finishes pending writes and restores
// slots of -1. Errors from the chain walk go to W_IERR; a wrong slot in the first pass is only
// printed.
void HCHK02() {
    const int P = hash_size();
    int active = 0;
    int previous = 0;
    int collisions = 0;
    int unused = 0;
    for (int h = 0; h < P; ++h) {
        const int slot = area(head() + 3 + h);
        if (slot > 0) {
            ++active;
            // Recomputes the slot from the buffer's own header; a difference means that the header
            // or the table was overwritten.
            const int computed = static_cast<int>(slot_word(area(slot), std::abs(area(slot + 1))) - head() - 3);
            if (computed != h) {
                print("(A)", " ERROR  HCHK02 Hash table entry is wrong.");
                print("(A,I6,A,I6)", "        IC =", computed, " is not equal to  IH =", h);
                print("(A,I8,A,I8,A,I12)", "        LAD=", slot, " NRBUF=", area(slot + 1), " IBUF=", area(slot));
            }
        } else if (slot == -1) {
            ++previous;
        } else if (slot < -1) {
            // A shared slot adds the number of its buffers, so the three sums together count
            // buffers and not slots. With 40 buffers, 10 single entries, 2 slots at -1 and one at
            // -3, 25 are shown as free.
            collisions += -slot;
        } else {
            ++unused;
        }
    }
    const int buffers = safe_word(W_NBUF);
    print("(A,I6)", "     Hashing table size", P);
    print("(A,I6)", "     Active entries    ", active);
    print("(A,I6)", "     Previous collision", previous);
    print("(A,I6)", "     Collision entries ", collisions);
    print("(A,I6)", "     Unused entries    ", unused);
    print("(A,I6)", "     Free Buffers      ", buffers - collisions - previous - active);
    if (collisions + previous + active > buffers) print("(A)", " ERROR  HCHK02 Number of Entries exceed Buffers.");
    if (safe_word(W_IPSWMD) > 2) print("(A,I5)", "     ENTERING HCHK02 : IFILE=", 1);

    int error = 0;
    int last_end_pointer = 0;
    auto check_file = [&](int p) {
        // The first error stops the checks of the remaining files, so that it is the one reported.
        if (error < 0) return;
        if (file_word(p, io_packet::END_POINTER) == 0 && file_word(p, io_packet::MXPHYS) == 0) return;
        if (file_word(p, io_packet::BLOCK_CODE) < 0) return;
        // Brings the pending buffer back into the chain, so that the walk below covers it too.
        const int status = finish_write_behind(p);
        if (status < 0) {
            error = -211;
            print("(A,I6)", " *** Error from finish of asyncronous transfer. IST:", status);
            return;
        }
        error = check_chain(p, last_end_pointer);
    };
    for (int f = 1; f <= safe_word(W_NMDOPEN); ++f) check_file(19 * f);
    const int master = CD_STORAGE_CONTROL.word(3);
    // The master packet is checked separately only if its index lies beyond the numbered files, as
    // otherwise the loop has already covered it.
    if (safe_word(W_NCDF) > 0 && master > 19 * safe_word(W_NMDOPEN)) check_file(master);
    if (error < 0) {
        safe_word(W_IERR) = error;
        print_empty(3);
        print("(A)", " *** ERROR RETURN FROM HCHK02 ***");
        print("(A,I5)", "     ERROR FLAG =", error);
    }
    if (safe_word(W_IPSWMD) > 0) print("(A,I8)", "     LEAVING HCHK02 : NW=", last_end_pointer);
}

void COPY_INTEGERS(std::span<const int> FROM, std::span<int> TO, int N) {
    // The count is limited by both spans, and a negative N copies nothing.
    const long n = std::min<long>({static_cast<long>(N), static_cast<long>(FROM.size()), static_cast<long>(TO.size())});
    for (long i = 0; i < n; ++i) TO[static_cast<std::size_t>(i)] = FROM[static_cast<std::size_t>(i)];
}

void ALLOCATE_EXTENDED_AREA(std::int64_t NBYTES, const int& BASE, int& IOFFSET) {
    // Offset 0 means that no area was granted, and it is also the result when no provider is
    // installed; BUOP01 then works with the main area alone.
    IOFFSET = 0;
    if (EXTENDED_AREA_PROVIDER.allocate != nullptr) EXTENDED_AREA_PROVIDER.allocate(NBYTES, BASE, IOFFSET);
}

void RELEASE_EXTENDED_AREA(const int& BASE, int IOFFSET) {
    // Without a provider there is nothing to give back.
    if (EXTENDED_AREA_PROVIDER.release != nullptr) EXTENDED_AREA_PROVIDER.release(BASE, IOFFSET);
}

// Only the first call makes a request; later calls get the same offset even for a different
// NWORDS. Sizes and offsets count 8-byte units, so a granted offset of 4096 bytes is returned as
// 512.
void ALLOCATE_EXTENDED_AREA_ONCE(int NWORDS, const int& BASE, int& IOFFSET) {
    ExtendedAreaState& ext = EXTENDED_AREA_STATE;
    if (!ext.once_asked) {
        ext.once_asked = true;
        int offset = 0;
        ALLOCATE_EXTENDED_AREA(static_cast<std::int64_t>(NWORDS) * 8, BASE, offset);
        ext.once_offset = offset / 8;
    }
    IOFFSET = ext.once_offset;
}
