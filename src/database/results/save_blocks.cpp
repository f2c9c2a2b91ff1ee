// Block layer of the save files.
#include "database/results/save_blocks.hpp"

#include <algorithm>
#include <cstdlib>

#include "database/vur/control_block.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/word_transfers.hpp"

namespace {

// Moves whole blocks between the layer's buffers and the save files, and keeps each file's
// position and high-water mark in its packet words. The sign of the position word picks the path:
// a negative one sends the block through the sequential transfers, any other is a word offset that
// is advanced here after a direct transfer. A failure is left in the shared IERR, which stops the
// later transfers until it is cleared. CLOS04 joins the steps: it takes the status of the last
// transfer, writes the current buffer, takes the status again and starts buffer 1 afresh. When the
// file is full, it hands the block to report_full_save_file, which steps the file back.
int& IERR() { return SAFE.IERR; }
bool traced(int level) { return SAFE.IPSWSA >= level; }

bool file_in_range(int ISFILE) { return ISFILE >= 1 && ISFILE <= SAFE.NSF; }
// This word is both the kind mark and the position, so code that moves a direct file must keep it
// at 0 or above, or the file would be taken for a sequential one.
int& position_word(int ISFILE) { return save_file_word(ISFILE, io_packet::SAVE_KIND); }
int& high_water(int ISFILE) { return save_file_word(ISFILE, io_packet::SAVE_HIGH_WATER); }
int block_size(int ISFILE) { return save_file_word(ISFILE, io_packet::BLOCK_CODE); }
int catalogue_index(int ISFILE) { return save_file_word(ISFILE, io_packet::INDU); }
bool sequential(int ISFILE) { return position_word(ISFILE) < 0; }

// Error report of the transfer routines: the flag and the entering line.
void transfer_error(const char* name, int status, int ISFILE) {
    IERR() = status;
    save_error_report(name, status);
    vur::print_empty(1);
    vur::print("(5X,A,A,A,I3)", "ENTERING ", name, " : ISFILE=", ISFILE);
}

void leaving_trace(const char* name, int status) {
    if (traced(4)) vur::print("(5X,A,A,A,I5)", "LEAVING ", name, " : ISTAT=", status);
}

void entering_trace(const char* name, int ISFILE) {
    if (traced(4)) vur::print("(5X,A,A,A,I3)", "ENTERING ", name, " : ISFILE=", ISFILE);
}

// A buffer shorter than a block is refused before any transfer.
bool buffer_holds_block(std::span<int> BUFFER, int nwsr) {
    if (nwsr >= 0 && BUFFER.size() >= static_cast<std::size_t>(nwsr)) return true;
    vur::print("(A,I0)", " *** ERROR: BUFFER exceeds its limit of ", static_cast<long long>(BUFFER.size()));
    return false;
}

}  // namespace

SaveFileTransfers SAVE_FILE_TRANSFERS{::IOUT00, ::ITPO00};

void RESET_SAVE_FILE_TRANSFERS() { SAVE_FILE_TRANSFERS = SaveFileTransfers{::IOUT00, ::ITPO00}; }

// Emptying the work array ends the life of the spans handed out by save_buffer, so none may be
// used after this call.
void RESET_SAVE_FILE_LAYER() {
    SAVE_FILE_STATE = SaveFileStateBlock{};
    SAVE_LAYER_WORK_ARRAY.words.clear();
    SAVE_LAYER_WORK_ARRAY.words.shrink_to_fit();
    RESET_SAVE_FILE_TRANSFERS();
}

// Packets are 19 words long and those of the save files follow W_MD_OPENED others: with 3 in that
// word, save file 2 starts at word 19 * 4 + 1 = 77.
long SAVE_FILE_PACKET(int ISFILE) { return 19L * (SAFE(SafeBlock::W_MD_OPENED) + ISFILE - 1) + 1; }

// k counts from 1 and nothing is checked here; the transfer routines test ISFILE with
// file_in_range before they come this way.
int& save_file_word(int ISFILE, int k) { return SAFE.BUFFER_AREA(SAVE_FILE_PACKET(ISFILE) + k - 1); }

void save_error_report(const char* NAME, int CODE) {
    vur::print_empty(3);
    vur::print("(A,A,A)", " *** ERROR RETURN FROM ", NAME, " ***");
    vur::print("(5X,A,I3)", "ERROR FLAG =", CODE);
}

// The span views the work array and copies nothing, so writing to it changes the buffer itself.
// Its length follows the current NWSR.
std::span<int> save_buffer(int b) {
    const int nwsr = SAVE_FILE_STATE.NWSR;
    return std::span<int>(SAVE_LAYER_WORK_ARRAY.at(SAVE_FILE_STATE.IPBUF(b), nwsr), static_cast<std::size_t>(nwsr));
}

void TPWT04(int ISFILE, std::span<int> BUFFER) {
    if (IERR() < 0) return;
    entering_trace("TPWT04", ISFILE);
    if (!file_in_range(ISFILE)) {
        transfer_error("TPWT04", -1, ISFILE);
        leaving_trace("TPWT04", -1);
        return;
    }
    const int nwsr = block_size(ISFILE);
    const int indu = catalogue_index(ISFILE);
    const int assigned = save_file_word(ISFILE, io_packet::MXPHYS);
    int& pos = position_word(ISFILE);
    // Words in use: the written extent of a sequential file; the position word of a direct one.
    const long long used = sequential(ISFILE) ? FILE_WRITTEN_EXTENT(indu) : pos;
    int status = 0;
    // A block that exactly fills the file is still accepted. With 1000 words assigned, 600 used
    // and blocks of 512, the rest is -112 and the write is refused with -5.
    if (static_cast<long long>(assigned) - used - nwsr < 0) {
        status = -5;
        transfer_error("TPWT04", status, ISFILE);
        const int hw = high_water(ISFILE);
        vur::print_empty(1);
        vur::print("(5X,A,I4,A,I4,A,I12,A)", "SAVE FILE NO.", ISFILE, "   ON UNIT NO.", indu,
                   "  IS TOO SMALL ( ASSIGNED WITH", assigned, "  WORDS)");
        vur::print_empty(1);
        vur::print("(5X,I8,A,I12,A)", nwsr > 0 ? hw / nwsr : 0, "  BLOCKS (", hw, "  WORDS ) HAVE BEEN STORED ON THE FILE");
    } else if (!buffer_holds_block(BUFFER, nwsr)) {
        status = -1;
        transfer_error("TPWT04", status, ISFILE);
    } else {
        if (sequential(ISFILE)) {
            // The position word is not advanced here, since it must stay negative; ICHK04 later
            // brings the high-water mark up to the written extent.
            status = SAVE_FILE_TRANSFERS.ITPO00(indu, BUFFER);
            if (status >= 0) high_water(ISFILE) = std::max(high_water(ISFILE), status);
        } else {
            status = SAVE_FILE_TRANSFERS.IOUT00(indu, nwsr, BUFFER, pos, indu);
            // Only a complete block moves the position, so after a failed or short write the word
            // still points at the start of that block.
            if (status == nwsr) {
                pos += status;
                high_water(ISFILE) = std::max(high_water(ISFILE), pos);
            }
        }
        // A block moved short is a failure, never a block on the file.
        if (status >= 0 && status != nwsr) status = -1;
        if (status < 0) transfer_error("TPWT04", status, ISFILE);
    }
    if (traced(4)) vur::print("(5X,A,I5,A,I10)", "LEAVING TPWT04 : ISTAT=", status, " IPOS=", pos);
}

void TPRD04(int ISFILE, std::span<int> BUFFER) {
    if (IERR() < 0) return;
    entering_trace("TPRD04", ISFILE);
    int status = 0;
    if (!file_in_range(ISFILE)) {
        status = -1;
        transfer_error("TPRD04", status, ISFILE);
    } else if (!buffer_holds_block(BUFFER, block_size(ISFILE))) {
        status = -1;
        transfer_error("TPRD04", status, ISFILE);
    } else {
        const int indu = catalogue_index(ISFILE);
        if (sequential(ISFILE)) {
            status = ITPI00(indu, BUFFER);
        } else {
            int& pos = position_word(ISFILE);
            status = IINP00(indu, block_size(ISFILE), BUFFER, pos, indu);
            // The position advances by the words the transfer returned; a zero or negative status
            // leaves it alone.
            if (status > 0) pos += status;
        }
        if (status < 0) transfer_error("TPRD04", status, ISFILE);
    }
    leaving_trace("TPRD04", status);
}

void TPRW04(int ISFILE) {
    if (IERR() < 0) return;
    entering_trace("TPRW04", ISFILE);
    int status = 0;
    if (!file_in_range(ISFILE)) {
        status = -1;
        transfer_error("TPRW04", status, ISFILE);
    } else if (sequential(ISFILE)) {
        status = ITPR00(catalogue_index(ISFILE));
        if (status < 0) transfer_error("TPRW04", status, ISFILE);
    } else {
        // A direct file needs no transfer to rewind, because the next read or write takes its
        // place from this word.
        position_word(ISFILE) = 0;
    }
    leaving_trace("TPRW04", status);
}

void ICHK04(int ISFILE) {
    if (IERR() < 0) return;
    entering_trace("ICHK04", ISFILE);
    // Starting at -1 sends an out-of-range file number straight to the error report below.
    int status = -1;
    if (file_in_range(ISFILE)) {
        const int indu = catalogue_index(ISFILE);
        if (sequential(ISFILE)) {
            status = FILE_WRITTEN_EXTENT(indu);
            // A negative extent cannot lower the mark, because the larger value is kept; the
            // failure is reported afterwards.
            high_water(ISFILE) = std::max(high_water(ISFILE), status);
        } else {
            status = ICHK00(indu, indu);
            high_water(ISFILE) = std::max(high_water(ISFILE), position_word(ISFILE));
        }
    }
    if (status < 0) {
        IERR() = status;
        vur::print_empty(3);
        vur::print("(A)", " *** ERROR RETURN FROM ICHK04 ***");
        vur::print("(4X,A,I3,A,I3)", " ISTAT =", status, " ISFILE =", ISFILE);
        return;
    }
    if (traced(4)) vur::print("(5X,A,I12)", "LEAVING ICHK04 : ISTAT=", status);
}

void TPMB04(int ISFILE) {
    if (IERR() < 0) return;
    entering_trace("TPMB04", ISFILE);
    int status = 0;
    int records = 0;
    if (!file_in_range(ISFILE)) {
        status = -1;
    } else {
        const int indu = catalogue_index(ISFILE);
        const int nwsr = block_size(ISFILE);
        if (sequential(ISFILE)) {
            status = ITPB00(indu);
            // The lower limit of 1 avoids a division by zero. The sequential position counts from
            // 1, so position 1025 with 512-word records gives (1025 - 1) / 512 = 2 records. The
            // count is used for the trace alone.
            const int nws = std::max(1, IO_PACKET{indu}(io_packet::NWS));
            records = (IO_PACKET{indu}(io_packet::ISEQP) - 1) / nws;
        } else {
            int& pos = position_word(ISFILE);
            // Moving back stops at the start of the file: with 512-word blocks, position 1024
            // becomes 512, and 0 stays 0.
            pos = std::max(0, pos - nwsr);
            if (save_file_word(ISFILE, io_packet::MXPHYS) >= 1) status = COMMIT_DIRECT_FILE(indu);
            records = nwsr > 0 ? pos / nwsr : 0;
        }
    }
    if (status < 0) transfer_error("TPMB04", status, ISFILE);
    if (traced(4)) {
        const int pos = file_in_range(ISFILE) ? position_word(ISFILE) : 0;
        vur::print("(5X,A,I5,A,I10,A,I8)", "LEAVING TPMB04 : ISTAT=", status, " IPOS=", pos, " MRC=", records);
    }
}

void PRINT_SAVE_FILE_STATE(int ICODE) {
    if (SAFE.IPSWSA < 4) return;
    SaveFileStateBlock& s = SAVE_FILE_STATE;
    // Gives the third word of a buffer, its word count, or 0 when the buffer lies outside the work
    // array, so that the state can be printed even before the buffers are set up.
    auto header_word = [&](int b) {
        const long i = static_cast<long>(s.IPBUF(b)) + 2;
        return i >= 1 && i <= SAVE_LAYER_WORK_ARRAY.size() ? SAVE_LAYER_WORK_ARRAY(i) : 0;
    };
    vur::print("(I3,A,I3,A,I5,A,I2,A,I5,A,I4,A,I2,A,I5,A,I6,A,I5,A,I6,A,I5)", ICODE, " ISFILE:", s.ISFILE, " NWSR:",
               s.NWSR, " NWBLKH:", s.NWBLKH, " IPAID:", s.IPAID, " NDBR:", s.NDBR, " IPOBUF:", s.IPOBUF, " IPPBUF:",
               s.IPPBUF, " IPBUF1:", s.IPBUF(1), " NDWR1:", header_word(1), " IPBUF2:", s.IPBUF(2), " NDWR2:",
               header_word(2));
}

void report_full_save_file(std::span<int> block) {
    vur::print_empty(1);
    vur::print("(5X,A)", "SAVE FILE IS TOO SMALL");
    vur::print_empty(1);
    if (block[0] == save_block::END) {
        vur::print("(5X,A)", "THE ONE OR TWO LAST DATA BLOCKS OF THE PRESENT RECORD HAVE BEEN DESTROYED");
    } else if (block[0] == save_block::CONTROL) {
        vur::print("(5X,A)", "THE LAST DATA BLOCK OF THE PREVIOUS SAVED RECORD HAVE ALSO BEEN DESTROYED");
    } else {
        // Two is taken off the block number, in step with the two blocks moved back below: block
        // number 5 reports 3.
        vur::print("(5X,I8,A)", block[1] - 2, "  DATA BLOCKS HAVE BEEN SAVED FOR THE PRESENT RECORD");
    }
    // The flag has to be cleared first, since TPMB04 returns at once on a negative IERR and the
    // file would not move. It is set to -1 again after both steps.
    IERR() = 0;
    block[2] = 0;
    TPMB04(SAVE_FILE_STATE.ISFILE);
    TPMB04(SAVE_FILE_STATE.ISFILE);
    IERR() = -1;
}

// Even when an empty data block makes the write unnecessary, buffer 1 is made current and its
// header set again. After a failure the buffer choice stays as it was.
void CLOS04() {
    if (IERR() < 0) return;
    SaveFileStateBlock& s = SAVE_FILE_STATE;
    if (traced(3)) vur::print("(5X,A)", "ENTERING CLOS04");
    ICHK04(s.ISFILE);
    std::span<int> block = save_buffer(s.IPOBUF);
    if (IERR() >= 0 && !(block[0] == save_block::DATA && block[2] < 1)) {
        PRINT_SAVE_FILE_STATE(1);
        TPWT04(s.ISFILE, block);
        // If TPWT04 failed, this call returns at once, so the -5 of a full file survives to the
        // report below.
        ICHK04(s.ISFILE);
        // Only data blocks are numbered; a control or end block leaves NDBR unchanged.
        if (IERR() >= 0 && block[0] == save_block::DATA) ++s.NDBR;
    }
    if (IERR() < 0) {
        // The cause is kept before IERR becomes -1, because -5 alone leads to the full-file
        // report.
        const int status = IERR();
        IERR() = -1;
        vur::print_empty(3);
        vur::print("(A)", " *** ERROR RETURN FROM CLOS04 ***");
        vur::print_empty(1);
        vur::print("(5X,A,I3)", "ERROR FLAG =", -1);
        const int kept = SAFE.IPSWSA;
        // The state line prints only at level 4 or more, so the switch is raised for this one call
        // and then put back.
        SAFE.IPSWSA = 4;
        PRINT_SAVE_FILE_STATE(-1);
        SAFE.IPSWSA = kept;
        if (status == -5) report_full_save_file(block);
    } else {
        s.IPOBUF = 1;
        // The next free word lies behind the block header: with the buffer at word 1 and a header
        // of 3 words it is word 4.
        s.IPPBUF = s.IPBUF(1) + s.NWBLKH;
        std::span<int> first = save_buffer(1);
        first[0] = save_block::DATA;
        first[1] = s.NDBR;
        first[2] = 0;
    }
    PRINT_SAVE_FILE_STATE(0);
    if (traced(3)) vur::print("(5X,A)", "LEAVING CLOS04");
}
