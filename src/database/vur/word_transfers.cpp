// Direct-access and sequential word transfers.
#include "database/vur/word_transfers.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/vur/cd_storage_control.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/message_log.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/vur_words.hpp"
#include "shell/word_file_layer.hpp"

using namespace vur;

namespace {

constexpr int ENOSPC_NUMBER = 28;

int clamp_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

const char* direct_error_header(bool write) {
    return write ? " *** ERROR ***  Error detected in IOUT00 " : " *** ERROR ***  Error detected in IOUT00( module IINP00) ";
}

const char* direct_argument_header(bool write) {
    return write ? " ** ERROR ** : Error detected in IOUT00 " : " ** ERROR ** : Error detected in IOUT00( module IINP00) ";
}

void argument_report(bool write, std::string line) { report_line(direct_argument_header(write), line, true); }

// Common body of IOUT00 and IINP00, which turn the sign of INDU into the write flag; from here on
// only its magnitude counts. The arguments are checked before any transfer. The result is the
// words moved, 0 for an empty request, -1 for a bad argument, -3 for a read that finds nothing, -7
// for a full disk, or another negative status of the transfer.
int direct_transfer(bool write, int INDU, int NW, std::span<int> BUF, int IPT, int INDU2) {
    const int p = std::abs(INDU);
    if (p == 0) {
        argument_report(write, message_line("(A,I10)", "     INDU equal 0 ", INDU));
        return -1;
    }
    const IO_PACKET packet{p};
    // A sector size below 1 counts as 1, so neither the alignment test nor the rounding of writes
    // can divide by zero. With 512-word sectors address 1024 passes and 1000 is refused.
    const int nws = std::max(1, packet(io_packet::NWS));
    if (IPT % nws != 0) {
        argument_report(write, message_line("(A,I10)", "     Transfer address not at start of sector : ", IPT));
        return -1;
    }
    if (NW == 0) {
        argument_report(write, message_line("(A)", "     Warning: Called with zero words"));
        return 0;
    }
    if (NW < 0) {
        argument_report(write, message_line("(A,I10)", "     Negative word count : ", NW));
        return -1;
    }
    // NW is positive by now, so the cast to an unsigned type cannot turn it into a huge number.
    if (static_cast<std::size_t>(NW) > BUF.size()) {
        print("(A,I0,A)", " *** ERROR: BUF exceeds its limit of ", static_cast<long long>(BUF.size()), " words");
        return -1;
    }

    // The sign of NWEXT carries meaning. From 0 up it is a length that bounds reads; below 0 it is
    // the highest word reached so far with its sign reversed, and it bounds nothing.
    const long long extent = packet(io_packet::NWEXT);
    long long count = NW;
    std::vector<int> staging;
    int* words = BUF.data();
    if (write) {
        // Writes cover whole sectors; the words beyond the caller's run are zeros.
        count = (static_cast<long long>(NW) + nws - 1) / nws * nws;
        // The padded copy is made only when rounding added words, because the caller's buffer need
        // not reach that far. For NW 600 and 512-word sectors count is (600 + 511) / 512 * 512 =
        // 1024, so 424 zeros follow the data.
        if (count > NW) {
            staging.assign(static_cast<std::size_t>(count), 0);
            std::copy_n(BUF.data(), NW, staging.data());
            words = staging.data();
        }
    } else if (extent >= 0 && static_cast<long long>(IPT) + NW > extent) {
        // A read across the end is shortened rather than refused: with extent 1000, address 900
        // and NW 200 it asks for 100 words. Starting at 1000 leaves none and gives -3.
        count = extent - IPT;
        if (count <= 0) return -3;
    }

    int error_number = 0;
    int done = 0;
    const int handle = packet(io_packet::IUIDNT);
    DaFileReadWrite(handle, write ? 1 : 0, IPT, clamp_int(count),
                    std::span<int32_t>(words, static_cast<std::size_t>(count)), error_number, done);
    if (done > 0) {
        // The counter belongs to packet INDU2, which may differ from the packet of the file. An
        // index below 1 means no counter, and a negative counter is left as it is.
        if (INDU2 >= 1 && packet_word(INDU2, io_packet::NWTRAN) >= 0) packet_word(INDU2, io_packet::NWTRAN) += done;
        const long long end = static_cast<long long>(IPT) + done;
        // The mark only moves outwards and keeps its sign: -1000 becomes -1500 after a transfer
        // ending at 1500. For a padded write the zeros count too, both here and in the returned
        // number, which can therefore exceed NW.
        if (extent < 0 && end > -extent) packet(io_packet::NWEXT) = clamp_int(-end);
        if (extent >= 0 && write && end > extent) packet(io_packet::NWEXT) = clamp_int(end);
        return done;
    }
    // A read that moved nothing is taken as the end of the data and returns without a report. A
    // write that moved nothing is an error and gets status -100.
    if (done == 0 && !write) return -3;
    int status = done == 0 ? -100 : done;
    std::string line = write ? message_line("(A,I5,A,I10,A,I15,A,I10,A,I10)", "     Error status from direct access CIO write:",
                                            status, " File", handle, " Pointer", IPT, " Length", clamp_int(count),
                                            " Errno:", error_number)
                             : message_line("(A,I5,A,I5,A,I15,A,I10,A,I10)", "     Error status from direct access CIO read:",
                                            status, " File", handle, " Pointer", IPT, " Length", clamp_int(count),
                                            " Errno:", error_number);
    report_line(direct_error_header(write), line, true);
    report_errno_text(error_number);
    if (error_number == ENOSPC_NUMBER) {
        // A full disk is also stored in IERR of SAFE, so code that looks only there learns of it;
        // other failures reach the caller through the return value alone.
        status = -7;
        safe_word(W_IERR) = -7;
    }
    return status;
}

// Moves one record of the packet's NWS words at the unit's current position. Counter, extent and
// position are updated only after a successful transfer, so a failed one leaves the packet as it
// was.
int sequential_transfer(bool write, int INDU, std::span<int> BUF) {
    const IO_PACKET packet{std::abs(INDU)};
    const int unit = packet(io_packet::IUINP);
    const int nws = packet(io_packet::NWS);
    const int position = packet(io_packet::ISEQP);
    if (nws < 0 || static_cast<std::size_t>(nws) > BUF.size()) {
        print("(A,I0,A)", " *** ERROR: BUF exceeds its limit of ", static_cast<long long>(BUF.size()), " words");
        return -1;
    }
    const fio::Item record(std::span<const int>(BUF.data(), static_cast<std::size_t>(nws)));
    const int ios = write ? fio::write_unf(unit, {record}) : fio::read_unf(unit, {record});
    if (ios != 0) {
        std::string line = write ? message_line("(A,I10,A,I10)", "     Error writing on unit : ", unit, ". Status is :", ios)
                                 : message_line("(A,I10,A,I10)", "     Error reading on unit:", unit, ". Status is:", ios);
        report_line(write ? " *** ERROR ***  Error detected in ITPO00" : " *** ERROR ***  Error detected in ITPI00", line,
                    true);
        report_iostat_text(ios, true);
        // Positive statuses are negated and negative ones, such as end of file, pass unchanged, so
        // a failure can be told from a word count by its sign.
        return ios > 0 ? -ios : ios;
    }
    if (packet(io_packet::NWTRAN) >= 0) packet(io_packet::NWTRAN) += nws;
    // Positions count from 1: a 100-word record at position 1 ends at word 100, and the next
    // begins at 101.
    const long long last = static_cast<long long>(position) + nws - 1;
    if (write) {
        // A write sets the extent even when it gets smaller, because a record written sequentially
        // becomes the last one of the file. A read only pushes a negative mark outwards.
        packet(io_packet::NWEXT) = clamp_int(last);
    } else if (packet(io_packet::NWEXT) < 0 && last > -static_cast<long long>(packet(io_packet::NWEXT))) {
        packet(io_packet::NWEXT) = clamp_int(-last);
    }
    packet(io_packet::ISEQP) = clamp_int(last + 1);
    return nws;
}

}  // namespace

int IOUT00(int INDU, int NW, std::span<int> BUF, int IPT, int INDU2) {
    return direct_transfer(INDU > 0, INDU, NW, BUF, IPT, INDU2);
}

int IINP00(int INDU, int NW, std::span<int> BUF, int IPT, int INDU2) {
    return direct_transfer(INDU < 0, INDU, NW, BUF, IPT, INDU2);
}

int ITPO00(int INDU, std::span<int> BUF) { return sequential_transfer(INDU > 0, INDU, BUF); }

int ITPI00(int INDU, std::span<int> BUF) { return sequential_transfer(INDU < 0, INDU, BUF); }

int ITPR00(int INDU) {
    const IO_PACKET packet{std::abs(INDU)};
    const int unit = packet(io_packet::IUINP);
    const int ios = fio::rewind_unit(unit);
    if (ios == 0) {
        // The next record starts at word 1 again; extent and transfer counter keep their values.
        packet(io_packet::ISEQP) = 1;
        return 0;
    }
    print("(A)", "  ** ERROR **   Error detected in ITPR00");
    std::string line = message_line("(A,I10,A,I10)", "     Error rewinding unit:", unit, ". Status is:", ios);
    // Here the stars go in before CMSG00, unlike in report_line, so the log receives them as well.
    line.replace(0, 5, " *** ");
    CMSG00(line);
    print_line(line);
    report_iostat_text(ios, false);
    return ios > 0 ? -ios : ios;
}

int ITPB00(int INDU) {
    const IO_PACKET packet{std::abs(INDU)};
    const int unit = packet(io_packet::IUINP);
    const int ios = fio::backspace_unit(unit);
    if (ios == 0) {
        // Steps back by one record and stops at the start: position 201 with 100-word records
        // becomes 101, and position 1 stays 1.
        packet(io_packet::ISEQP) = std::max(1, packet(io_packet::ISEQP) - packet(io_packet::NWS));
        return 0;
    }
    std::string line = message_line("(A,I10,A,I10)", "     Error backspaceing unit:", unit, ". Status is:", ios);
    report_line("  ** ERROR **  Error detected in ITPB00", line, false);
    report_iostat_text(ios, false);
    return ios > 0 ? -ios : ios;
}

namespace {

const char* operation_name(int code) {
    static const char* const names[] = {"IBWT", "IBRD", "IERR", "MAWT", "MARD", "FLSH", "IAWT", "IARD", "ICHK"};
    return code >= 1 && code <= 9 ? names[code - 1] : "    ";
}

// Word k of the packet ending at position P, 0 when P names no packet.
int traced_packet_word(int P, int k) {
    // P is the position of the packet's last word, so word 1 lies at P - 18. The bounds keep a
    // damaged packet number from reaching outside the buffer area.
    if (P < IO_PACKET_LENGTH || P > AREA_WORDS) return 0;
    return file_word(P, k);
}

}  // namespace

void TRACE_MD_OPERATION(int K) {
    const int code = bp_word(B_OPERATION);
    const int cd = std::abs(safe_word(W_IPSWCD));
    const int md = std::abs(safe_word(W_IPSWMD));
    // Operation 3 is traced regardless of the switches; others need a switch of magnitude 3 or
    // more. Leaving here does not advance the trace count, so headings stay 25 printed operations
    // apart.
    if (code != 3 && cd < 3 && md < 3) return;
    if (bp_word(B_TRACE_COUNT) % 25 == 0) {
        print("(A,6X,A,A)", " TEXT OP UNIT INDX    N      IP   IA    LAD     IST ", "MRC     L       IRD    ISKR    IBUF NBUF",
              "   IACCL LADASY");
    }
    const int P = bp_word(B_PACKET);
    print("(1X,A4,I3,2I5,I5,I8,I5,I7,I8,I10,8X,2I8,21X,I8)", operation_name(code), K, traced_packet_word(P, 16), P,
          bp_word(B_COUNT), bp_word(B_ADDRESS), bp_word(B_ARRAY_POS), bp_word(B_BUFFER), bp_word(B_STATUS),
          traced_packet_word(P, 19), traced_packet_word(P, 17), traced_packet_word(P, 18), traced_packet_word(P, 12));
    const int first_buffer = safe_word(W_NEXT);
    // At a switch magnitude of exactly 3 just the operation line appears; the buffer chain needs
    // more than 3, or operation 3.
    if ((code == 3 || cd > 3 || md > 3) && traced_packet_word(P, 18) > 0) {
        // A damaged chain is what brings us here: list no more buffers than the pool holds.
        const int limit = safe_word(W_NBUF);
        int X = traced_packet_word(P, 18);
        for (int hops = 0; hops < limit && X >= first_buffer && X > 0 && X + 5 <= AREA_WORDS; ++hops) {
            const int owner = area(X + 1);
            // With 19 words to a packet, an owner beyond 19 times the open MD-files is not an
            // MD-file, and three more words of its buffer are listed. With 3 files open the limit
            // is 57.
            if (std::abs(owner) > 19 * safe_word(W_NMDOPEN)) {
                print("(61X,3I8,I8,I5,I8,3I8)", X, area(X - 2), area(X - 1), area(X), owner, area(X + 2), area(X + 3),
                      area(X + 4), area(X + 5));
            } else {
                print("(61X,3I8,I8,I5,I8)", X, area(X - 2), area(X - 1), area(X), owner, area(X + 2));
            }
            X = area(X - 1);
        }
    }
    bp_word(B_TRACE_COUNT) += 1;
}

int CD_FREE_WORDS(int IARR, int IPT) {
    const int c = CD_STORAGE_CONTROL.word(4);
    const int d = CD_STORAGE_CONTROL.word(5);
    const long long L = file_word(c, 15);
    const long long E = file_word(c, 19);
    const long long W = area(c + static_cast<long>(d) * IARR);
    const long long n = nwr();
    // The division must come first, since just whole blocks of n words count, each giving n - 3
    // usable words. With L 10000, E 3999, n 1000, W 500 and IPT 101 the result is 6 * 997 + 500 -
    // 101 + 1 = 6382.
    return clamp_int((L - E - 1) / n * (n - 3) + W - IPT + 1);
}
