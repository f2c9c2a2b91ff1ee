// Flush of one MD-file, emptying of the buffer pool and extra IO packets of asynchronous direct
// transfers.
#include "database/vur/pool_flush.hpp"

#include <algorithm>
#include <cstdlib>

#include "database/vur/buffer_pool.hpp"
#include "database/vur/buffer_pool_internal.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/control_record_buffer.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/message_log.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/word_transfers.hpp"

using namespace vur;
using namespace vur::pool;

namespace {

// Brings modified buffers and control data of MD-files to disk and takes buffers and transfer
// packets out of use. Buffers and packets live in one integer area addressed by position: file f
// has its packet at p = 19 * f, and links in the words before a position chain buffers or extra
// packets to it. FLSH02 refreshes the control record, finishes a pending write, writes the chain
// and commits, file by file along the extension links; CLOS02 instead goes over the pool buffer by
// buffer. Errors travel in IERR, and FLSH02, ICHK02 and CLOS02 do nothing while it is negative.
constexpr int FILE_NUMBER_MODULUS = 1 << 30;

void error_return(const char* name, int flag) {
    print_empty(3);
    print("(A,A,A)", " *** ERROR RETURN FROM ", name, " ***");
    print("(A,I3)", "     ERROR FLAG =", flag);
}

bool trace_switch() { return safe_word(W_IPSWCD) > 0 || safe_word(W_IPSWMD) > 0; }

// Finishes a pending write-behind of file p with the flush's error codes; false on failure.
bool finish_pending(int p, int buffer_for_report, bool closing) {
    // A negative pending word is the negated position of the buffer being written; 0 or more means
    // no write-behind is open for the file.
    if (file_word(p, io_packet::PENDING) >= 0) return true;
    const int u = -file_word(p, io_packet::PENDING);
    int step = 0;
    const int status = finish_write_behind(p, &step);
    if (status >= 0) return true;
    if (status == -7) {
        safe_word(W_IERR) = -7;
        print("(A)", closing ? "     Unable to extend file when writing." : "     Unable to extend file size.");
        print("(A,I8,A,I12,A,I12)", "     Buffer index", u, " File address", static_cast<long long>(area(u)), " MRC",
              file_word(p, io_packet::END_POINTER));
        VUR_WALKBACK();
    } else if (step == 1) {
        safe_word(W_IERR) = -11;
        if (closing) {
            print("(A,I4,A,I10,A,I10)", "     ERROR RETURN FROM ICHK00. IST:", status, " UNIT:",
                  file_word(p, io_packet::INDU), " INDT:", p - 18);
            print("(A,I10,A,I10,A,I10,A,I10)", "     NID:", p, " NB:", u, " LAD:", buffer_for_report, " IX:",
                  static_cast<long long>(area(u)));
        } else {
            print("(A,I4,A,I10,A,I10)", "     ERROR RETURN FROM ICHK00. IST:", status, "     INDX:",
                  file_word(p, io_packet::INDU), " INDT:", p - 18);
        }
    } else {
        safe_word(W_IERR) = -12;
        print("(A,I4,A,I10)", "     ERROR RETURN FROM IWAT00: IST=", status, closing ? " INDX=" : "      INDX=",
              p - 18);
    }
    return false;
}

// Puts the end pointer into the first control record of MD-file f and, with CD files, saves the
// file's allocation account on the file.
bool refresh_control_record(int f) {
    const int p = 19 * f;
    const int end_pointer = file_word(p, io_packet::END_POINTER);
    std::span<int> record(CONTROL_RECORD_BUFFER.word.data(), CONTROL_RECORD_BUFFER_WORDS);
    int ipt = 1;
    MARS02(f, ipt, 6, record);
    if (safe_word(W_IERR) < 0) return false;
    // The remainder by 256 counts the words ahead of the control record: 260 % 256 = 4 puts the
    // record at word 5. MARS02 moves ipt past what it read, so ipt is set anew before the next
    // transfer.
    const int name_words = record[0] % 256;
    ipt = name_words + 1;
    MARS02(f, ipt, 1, record);
    if (safe_word(W_IERR) < 0) return false;
    const int w = record[0];
    // The record's first word is its own length, checked before the full read because the buffer
    // has room for only CONTROL_RECORD_BUFFER_WORDS.
    if (w < 1 || w > CONTROL_RECORD_BUFFER_WORDS) {
        print("(A,I0,A)", " *** ERROR: CONTROL_RECORD_BUFFER exceeds its limit of ", CONTROL_RECORD_BUFFER_WORDS,
              " words");
        safe_word(W_IERR) = -1;
        return false;
    }
    ipt = name_words + 1;
    MARS02(f, ipt, w, record);
    if (safe_word(W_IERR) < 0) return false;
    if (w >= 2) record[1] = end_pointer;
    ipt = name_words + 1;
    MAWS02(f, ipt, w, record);
    if (safe_word(W_IERR) < 0) return false;

    // The account of file f is the ten words from 10 * f + 1 in CD array 10, and its second word
    // tells where in the file the copy goes: for f = 3, words 31 to 40, with the place in word 32.
    if (safe_word(W_NCDF) > 0 && ICDR00(10, 10 * f + 1) > 1) {
        int account[10] = {};
        int ip = 10 * f + 1;
        NCDR01(10, ip, 10, account);
        int at = ICDR00(10, 10 * f + 2);
        MAWS02(f, at, 10, account);
        if (safe_word(W_IERR) < 0) return false;
    }
    return true;
}

// Writes file p's modified buffers back; they stay in the pool as unmodified copies.
bool write_back_chain(int p) {
    // A chain cannot hold more buffers than the pool has, so a walk longer than NBUF is a loop.
    const int limit = safe_word(W_NBUF);
    int hops = 0;
    for (int u = area(p - 1); u != p && u != 0; u = area(u - 1)) {
        if (++hops > limit) {
            safe_word(W_IERR) = -2;
            print("(A,I4)", "     ERROR RETURN FROM FLSH02 ERROR FLAG:", -2);
            print("(A,I8)", "     CHAIN OF BUFFERS IS LINKED IN LOOP. N:", hops);
            VUR_WALKBACK();
            return false;
        }
        // The owner word is p while the buffer is modified and -p once it is written. The sign is
        // turned only after the write succeeded, so a buffer whose write failed still counts as
        // modified.
        if (area(u + 1) <= 0) continue;
        if (write_buffer(u, p) < nwr()) {
            if (safe_word(W_IERR) >= 0) safe_word(W_IERR) = -2;
            return false;
        }
        area(u + 1) = -p;
    }
    return true;
}

}  // namespace

void FLSH02(int IFILE) {
    if (safe_word(W_IERR) < 0) return;
    if (trace_switch()) print("(A)", "     ENTERING FLSH02");
    bp_word(B_OPERATION) = 6;
    int f = IFILE % FILE_NUMBER_MODULUS;
    const int files = safe_word(W_NMDOPEN);
    if (f < 1 || f > files) {
        safe_word(W_IERR) = -1;
        error_return("FLSH02", -1);
        return;
    }
    for (int hops = 0; hops <= files && f >= 1 && f <= files; ++hops) {
        const int p = 19 * f;
        if (file_word(p, io_packet::MXPHYS) == 0) break;
        if (file_word(p, io_packet::BLOCK_CODE) > 0) {
            // The control record goes first: buffers modified by its writes are then still picked
            // up by the chain walk behind it.
            if (!refresh_control_record(f) || !finish_pending(p, 0, false) || !write_back_chain(p)) {
                error_return("FLSH02", safe_word(W_IERR));
                return;
            }
        }
        if (COMMIT_DIRECT_FILE(file_word(p, io_packet::INDU)) < 0) {
            // The write-back is not complete until the file's data is on the disk.
            safe_word(W_IERR) = -2;
            error_return("FLSH02", -2);
            return;
        }
        const int link = file_word(p, io_packet::EXTENSION);
        if (link == 0) break;
        f = link / 19;
        if (f < 1) {
            safe_word(W_IERR) = -1;
            error_return("FLSH02", -1);
            return;
        }
    }
    if (trace_switch()) print("(A)", "     LEAVING FLSH02");
}

int ALLOCATE_TRANSFER_PACKET(int p) {
    const int step = nwr() + 5;
    // A buffer spans nwr() data words and 5 control words, starting two words before its position.
    // With NEXT = 100, step = 517 and 10 buffers the first word is 98 and the last 100 + 5170 - 3
    // = 5267.
    const long last_buffer_word = static_cast<long>(safe_word(W_NEXT)) + static_cast<long>(main_buffer_count()) * step - 3;
    // Extra packets are sought from the end of the area downwards while their first word, v - 18,
    // stays above the buffers. A slot is free when its pending word and both links are 0.
    for (long v = safe_word(W_LENGT); v - 18 > last_buffer_word; v -= IO_PACKET_LENGTH) {
        if (area(v - 8) != 0 || area(v - 2) != 0 || area(v - 1) != 0) continue;
        for (int k = 0; k < IO_PACKET_LENGTH; ++k) area(v - 18 + k) = area(p - 18 + k);
        // The copy takes over the file's description, but a pending count must not come with it,
        // or the new packet would look busy.
        area(v - 8) = 0;
        link_after(p, static_cast<int>(v));
        return static_cast<int>(v);
    }
    return 0;
}

int IARL02(int v) {
    const int pending = area(v - 8);
    area(v - 8) = 0;
    // Positions up to 19 times the number of open files are the files' own packets, which stay in
    // place: only the pending word is cleared.
    if (v <= 19 * (safe_word(W_NMDOPEN) + safe_word(W_NSFOPEN))) return pending;
    if (area(v - 2) == v) {
        print("(A,I4)", " *** ERROR RETURN FROM IARL02 *** ERROR FLAG:", -1);
        print("(A,A,I8)", "     Pointer error in chain of I/O packets.", " INDX=", v);
        return -1;
    }
    // Word v - 3 gives the first word of the owning file's packet, and 18 more its position. The
    // file's end pointer can only grow here, so the order in which packets are released does not
    // matter to it.
    const int file_position = area(v - 3) + 18;
    int& end_pointer = file_word(file_position, io_packet::END_POINTER);
    end_pointer = std::max(end_pointer, area(v));
    unlink(v);
    area(v - 2) = 0;
    area(v - 1) = 0;
    area(v) = 0;
    return pending;
}

void ICHK02(int IFILE) {
    if (safe_word(W_IERR) < 0) return;
    if (safe_word(W_IPSWMD) > 0) print("(A,I3)", "     ENTERING ICHK02 : IFILE=", IFILE);
    if (IFILE < 1 || IFILE > safe_word(W_NMDOPEN)) {
        safe_word(W_IERR) = -1;
        error_return("ICHK02", -1);
        return;
    }
    const int p = 19 * IFILE;
    if (file_word(p, io_packet::BLOCK_CODE) < 0) {
        const int limit = safe_word(W_LENGT) / IO_PACKET_LENGTH + 1;
        int x = p;
        for (int hops = 0; hops < limit; ++hops) {
            // Read now, because IARL02 clears the links of an extra packet.
            const int previous = area(x - 2);
            const int pending = area(x - 8);
            if (pending > 0) {
                const int count = ICHK00(x - 18, x - 18);
                if (count < 0 || count != pending) {
                    safe_word(W_IERR) = -1;
                    error_return("ICHK02", -1);
                    print("(A)", "     Error status from chek of asynchronous transfer.");
                    print("(A,I4,A,I8,A,I8,A,I8)", "     IFILE=", IFILE, "ISTAT=", count, " INDI=", x - 18, " NWTR=",
                          pending);
                    return;
                }
                IARL02(x);
            }
            x = previous;
            if (x == 0 || x == p) break;
        }
    }
    if (safe_word(W_IPSWMD) > 0) print("(A)", "     LEAVING ICHK02");
}

void CLOS02() {
    if (safe_word(W_IERR) < 0) return;
    if (trace_switch()) {
        print_empty(1);
        print("(A)", "     ENTERING CLOS02");
    }
    const int step = nwr() + 5;
    const int total = safe_word(W_NBUF);
    const int main = main_buffer_count();
    const int first_extended = area(head());
    for (int j = 0; j < total; ++j) {
        if (j >= main && first_extended <= 0) break;
        const int v = j < main ? safe_word(W_NEXT) + j * step : first_extended + (j - main) * step;
        if (area(v + 1) == 0) continue;
        const int q = std::abs(area(v + 1));
        // The pending word names a pool buffer by its position, so that write has to end before
        // the loop empties the buffer.
        if (!finish_pending(q, v, true)) {
            error_return("CLOS02", safe_word(W_IERR));
            return;
        }
        if (area(v + 1) > 0 && write_buffer(v, q) < nwr()) {
            if (safe_word(W_IERR) >= 0) safe_word(W_IERR) = -1;
            error_return("CLOS02", safe_word(W_IERR));
            return;
        }
        if (is_linked(v)) unlink(v);
        link_before(head(), v);
        area(v) = 0;
        area(v + 1) = 0;
        area(v + 2) = 0;
        std::fill(data(v).begin(), data(v).end(), 0);
    }
    const int P = hash_size();
    // The hash heads may still point to buffers emptied above; without clearing them a lookup
    // could land on a buffer that has no owner.
    for (int h = 0; h < P; ++h) area(head() + 3 + h) = 0;
    if (trace_switch()) print("(A)", "     LEAVING CLOS02");
}
