// Storing library data on a save file: set-up, control block, data stream and end blocks.
#include "database/results/save_storing.hpp"

#include <algorithm>
#include <new>
#include <vector>

#include "database/results/save_blocks.hpp"
#include "database/results/save_file_state.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/cd_storage_control.hpp"
#include "database/vur/control_block.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/vur_report.hpp"

namespace {

// Puts library data on a save file as numbered blocks built in two buffers of one work array.
// SADM04 lays out that array and must run first, SCON04 then writes the control block and opens
// the first data block, STOR04 appends words to the stream, and SDUM04 closes the data and adds an
// end block. SCMD09 and SMAC04 send triple tables and matrix control data through STOR04. The
// write position, block number and current buffer live in SAVE_FILE_STATE, so only one record can
// be under way at a time.
int& IERR() { return SAFE.IERR; }
bool traced(int level) { return SAFE.IPSWSA >= level; }
void entering(const char* name) {
    if (traced(3)) vur::print("(5X,A,A)", "ENTERING ", name);
}
void leaving(const char* name) {
    if (traced(3)) vur::print("(5X,A,A)", "LEAVING ", name);
}
void fail(const char* name, int code) {
    IERR() = code;
    save_error_report(name, code);
}

// Writes the full current block and makes the other buffer the next data block. On a failed
// write the block's loss is reported and IERR is left at -1.
void write_full_block() {
    SaveFileStateBlock& s = SAVE_FILE_STATE;
    std::span<int> block = save_buffer(s.IPOBUF);
    ICHK04(s.ISFILE);
    PRINT_SAVE_FILE_STATE(1);
    TPWT04(s.ISFILE, block);
    if (IERR() < 0) {
        // The status is taken before fail replaces it with -1, because -5 alone calls for the
        // report on a full save file.
        const int status = IERR();
        fail("STOR04", -1);
        if (status == -5) report_full_save_file(block);
        return;
    }
    // Switches between buffers 1 and 2: 3 - 1 = 2 and 3 - 2 = 1.
    s.IPOBUF = 3 - s.IPOBUF;
    ++s.NDBR;
    std::span<int> next = save_buffer(s.IPOBUF);
    next[0] = save_block::DATA;
    next[1] = s.NDBR;
    next[2] = 0;
    // The write position skips the header, which holds the block kind, its number and the count of
    // data words.
    s.IPPBUF = s.IPBUF(s.IPOBUF) + s.NWBLKH;
}

}  // namespace

// Size of the area behind the two buffers: with MAXSUB = 50 it is 2 * 50 * 50 = 5000 words.
long save_staging_words() { return 2L * SAFE.MAXSUB * SAFE.MAXSUB; }

// Prepares the work array for one save file. Buffer 1 starts at word 1, buffer 2 at nwsr + 1 and
// the staging area at 2 * nwsr + 1. For nwsr = 1000 and MAXSUB = 50 that is 1, 1001 and 2001, with
// 7001 words needed.
void SADM04(int ISFILE) {
    if (IERR() < 0) return;
    entering("SADM04");
    SaveFileStateBlock& s = SAVE_FILE_STATE;
    // A file number out of range gives -1, which the size test below turns into the same error as
    // a block that is too short.
    const int nwsr = ISFILE >= 1 && ISFILE <= SAFE.NSF ? save_file_word(ISFILE, io_packet::BLOCK_CODE) : -1;
    // A block must hold its header and at least one data word, and a control block a mask word.
    if (nwsr < save_block::HEADER_WORDS + 2) return fail("SADM04", -2);
    s.ISFILE = ISFILE;
    s.NWSR = nwsr;
    s.IPBUF(1) = 1;
    s.IPBUF(2) = nwsr + 1;
    s.IPAID = 2 * nwsr + 1;
    s.NWBLKH = save_block::HEADER_WORDS;
    s.IPOBUF = 1;
    const long long needed = 2LL * nwsr + save_staging_words() + 1;
    if (needed > SAFE.NWORK) return fail("SADM04", -3);
    if (SAFE.NIWORK <= 110) return fail("SADM04", -4);
    if (SAVE_LAYER_WORK_ARRAY.size() < needed) {
        try {
            // The array only grows, and to at least NWORK words, so later calls for other files
            // can often use it as it is.
            SAVE_LAYER_WORK_ARRAY.words.resize(static_cast<std::size_t>(std::max<long long>(needed, SAFE.NWORK)));
        } catch (const std::bad_alloc&) {
            vur::print("(A,I0)", " *** ERROR: SAVE_LAYER_WORK_ARRAY exceeds its limit of ", SAVE_LAYER_WORK_ARRAY.size());
            return fail("SADM04", -3);
        }
    }
    // Clearing the array discards what an earlier record left in the buffers, so a record must be
    // finished before this is called again.
    std::fill_n(SAVE_LAYER_WORK_ARRAY.at(1, needed), needed, 0);
    s.IPPBUF = 4;
    s.NDBR = 0;
    leaving("SADM04");
}

// Writes the control block and opens data block 1. It relies on the block size set by SADM04. A
// refused mask gives -2 before anything is written, and a failed write gives -1; SAVE04 depends on
// this difference.
void SCON04(std::span<const int> MARK, int NMASK, std::span<const int> MASK) {
    if (IERR() < 0) return;
    entering("SCON04");
    SaveFileStateBlock& s = SAVE_FILE_STATE;
    // The control block holds the mask after its four first words.
    if (NMASK < 1 || NMASK > save_block::MAX_MASK || NMASK + 4 > s.NWSR || MASK.size() < static_cast<std::size_t>(NMASK)) {
        vur::print("(A,I0)", " *** ERROR: MASK exceeds its limit of ", std::max(0, std::min(s.NWSR - 4, 100)));
        return fail("SCON04", -2);
    }
    std::span<int> block = save_buffer(1);
    block[0] = save_block::CONTROL;
    block[1] = MARK[0];
    block[2] = MARK[1];
    block[3] = NMASK;
    std::copy_n(MASK.begin(), NMASK, block.begin() + 4);
    s.IPOBUF = 1;
    CLOS04();
    if (IERR() < 0) {
        IERR() = -1;
        return;
    }
    s.NDBR = 1;
    // The same buffer is used again once the control block is out. Resetting the count to 0 is
    // enough, as the mask words left behind lie beyond it until data covers them.
    block[0] = save_block::DATA;
    block[1] = 1;
    block[2] = 0;
    s.IPPBUF = s.IPBUF(1) + s.NWBLKH;
    leaving("SCON04");
}

// Appends NW elements to the data stream. ISTYP gives the source: 0 the words of ARRAY, 1 CD array
// IF from IP, 2 MD-file IF from IP, 3 the staging area. The words may spread over several blocks,
// and a block is written as soon as it is full.
void STOR04(int NW, int IF, int IP, std::span<const int> ARRAY, int ISTYP) {
    if (IERR() < 0) return;
    if (traced(3)) vur::print("(5X,A,I8,A,I4,A,I10,A,I3)", "ENTERING STOR04 : NW=", NW, " IF=", IF, " IP=", IP, " ISTYP=", ISTYP);
    SaveFileStateBlock& s = SAVE_FILE_STATE;
    if (ISTYP < 0 || ISTYP > 3) return fail("STOR04", -2);
    if (NW <= 0) {
        leaving("STOR04");
        return;
    }
    long long words = NW;
    int source_pos = IP;       // element of the CD array, word of the MD-file
    long staged = s.IPAID;     // word of the staging area
    if (ISTYP == 0 && ARRAY.size() < static_cast<std::size_t>(NW)) {
        vur::print("(A,I0)", " *** ERROR: ARRAY exceeds its limit of ", static_cast<long long>(ARRAY.size()));
        return fail("STOR04", -2);
    }
    if (ISTYP == 3 && NW > save_staging_words()) return fail("STOR04", -2);
    if (ISTYP == 2) {
        const int f = MDPR02(IF);
        if (IERR() < 0 || f < 1) return fail("STOR04", -1);
        words = static_cast<long long>(f) * NW;
        // MD positions and lengths count elements of f words. With f = 2, IP = 11 and NW = 100 the
        // transfer starts at word 2 * 10 + 1 = 21 and covers 200 words.
        source_pos = f * (IP - 1) + 1;
        if (NWSI02(IF) < 0) {
            // Files that take only whole-sector transfers go through the staging area.
            if (NW > SAFE.MAXSUB * SAFE.MAXSUB || words > save_staging_words()) return fail("STOR04", -2);
            int ptr = source_pos;
            MARS02(IF, ptr, static_cast<int>(words),
                   std::span<int>(SAVE_LAYER_WORK_ARRAY.at(s.IPAID, words), static_cast<std::size_t>(words)));
            if (IERR() < 0) return fail("STOR04", -1);
            // The words now stand in the staging area, so the loop below copies from there and no
            // longer reads the file.
            ISTYP = 3;
        }
    }
    s.NWREM = static_cast<int>(words);
    long taken = 0;
    while (s.NWREM > 0) {
        // The buffer is fetched anew on each pass because write_full_block switches to the other
        // one.
        std::span<int> block = save_buffer(s.IPOBUF);
        // With blocks of 1000 words, a header of 3 and 900 words present, the room is 97. Of 200
        // words 97 go here and 103 into the next block.
        const int room = s.NWSR - s.NWBLKH - block[2];
        const int n = std::min(room, s.NWREM);
        std::span<int> dest(SAVE_LAYER_WORK_ARRAY.at(s.IPPBUF, n), static_cast<std::size_t>(n));
        switch (ISTYP) {
            case 0: std::copy_n(ARRAY.begin() + taken, n, dest.begin()); break;
            // NCDR01 and MARS02 move source_pos on, so the next pass continues where this one
            // stopped.
            case 1: NCDR01(IF, source_pos, n, dest); break;
            case 2: MARS02(IF, source_pos, n, dest); break;
            default: std::copy_n(SAVE_LAYER_WORK_ARRAY.at(staged, n), n, dest.begin()); staged += n; break;
        }
        if (IERR() < 0) return fail("STOR04", -1);
        taken += n;
        block[2] += n;
        s.IPPBUF += n;
        s.NWREM -= n;
        // Writing at once when the block is full leaves at least one free word at the start of
        // each pass, so n is never 0 and the loop ends.
        if (block[2] == s.NWSR - s.NWBLKH) {
            write_full_block();
            if (IERR() < 0) return;
        }
    }
    PRINT_SAVE_FILE_STATE(0);
    leaving("STOR04");
}

void SDUM04() {
    if (IERR() < 0) return;
    entering("SDUM04");
    CLOS04();
    if (IERR() < 0) return;
    // The first CLOS04 must come before this, or the end mark would overwrite data not yet
    // written.
    std::span<int> block = save_buffer(1);
    block[0] = block[1] = block[2] = save_block::END;
    CLOS04();
    leaving("SDUM04");
}

// Stores a triple table: its length, then for each triple three words and the data it points to.
// LCMD09 reads exactly this order.
void SCMD09(int IA, int IP, int NW, int ISTYP, int ISFILE) {
    if (IERR() < 0) return;
    if (traced(3)) vur::print("(5X,A,4I6)", "ENTERING SCMD09 : IA,IP,NW,ISTYP =", IA, IP, NW, ISTYP);
    if (IA < 1 || IA > SAFE.NCDA || IP < 1 || NW < 0 || NW % 3 != 0) {
        fail("SCMD09", -2);
        if (SAFE.IPSWSA < 3) {
            vur::print("(5X,A)", "INPUT ARGUMENT IN ERROR");
            vur::print("(5X,A,I10)", "IA    =", IA);
            vur::print("(5X,A,I10)", "IP    =", IP);
            vur::print("(5X,A,I10)", "NW    =", NW);
            vur::print("(5X,A,I10)", "ISTYP =", ISTYP);
        }
        return;
    }
    const int count[1] = {NW};
    STOR04(1, 0, 0, count, 0);
    int pos = IP;
    for (int k = 1; k <= NW / 3 && IERR() >= 0; ++k) {
        int triple[3] = {0, 0, 0};
        NCDR01(IA, pos, 3, triple);
        if (IERR() < 0) break;
        const int a = triple[0], b = triple[1], c = triple[2];
        // The length goes before the pointer in the record: a table triple (7, 301, 50) is stored
        // as 7, 50, 301 and followed by its 50 words.
        const int stored[3] = {a, c, b};
        STOR04(3, 0, 0, stored, 0);
        // An empty triple has no data. MD data is left out for a negative file number, and LCMD09
        // then has to be called with a negative IFLAG so that it does not expect the words.
        if (c != 0 && !(ISTYP == 2 && ISFILE < 0)) STOR04(c, a, b, {}, ISTYP);
        if (IERR() < 0) {
            IERR() = -1;
            vur::print_empty(1);
            vur::print("(1X,A)", "*** ERROR RETURN FROM SCMD09");
            vur::print("(5X,A,I5)", "ERROR FLAG =", -1);
            vur::print("(5X,A,A,I6)", "NEGATIVE ERROR FLAG RECEIVED FROM TEBRIX (VUR)", " TRIPLE NO.", k);
            return;
        }
    }
    leaving("SCMD09");
}

// Stores the matrix control data in the order LMAC04 takes it apart, so a change here needs the
// same change there.
void SMAC04(int ISFILE) {
    if (IERR() < 0) return;
    if (traced(3)) vur::print("(5X,A,I3)", "ENTERING SMAC04 : ISFILE=", ISFILE);
    const int nmdf = SAFE(SafeBlock::W_MD_OPENED);
    std::vector<int> words;
    // The count excludes itself: four files give 11, followed by 11 words. LMAC04 accepts at most
    // 96, which allows 89 files.
    words.push_back(nmdf + 7);
    for (int f = 1; f <= nmdf; ++f) words.push_back(SAFE.BUFFER_AREA(19L * (f - 1) + io_packet::NWEXT));
    words.push_back(SAFE.NWTYPE);
    words.push_back(SAFE(SafeBlock::W_SAVE_38));
    words.push_back(SAFE.NELTYP);
    // These last four words describe the configuration; a restore compares them with the running
    // one and stops at a difference.
    words.push_back(IO_PACKET_LENGTH);
    words.push_back(CD_STORAGE_CONTROL.word(5));
    words.push_back(nmdf);
    words.push_back(SAFE.NCDA);
    STOR04(static_cast<int>(words.size()), 0, 0, words, 0);
    // CD array 10, the matrix control array, with its length first.
    const int m = SAFE.NCDA >= 10 ? SAFE.BUFFER_AREA(CD_DESCRIPTOR(10)) : 0;
    const int length[1] = {m};
    STOR04(1, 0, 0, length, 0);
    // With a length of 0 STOR04 returns without writing, so the record then holds just the zero
    // count.
    STOR04(m, 10, 1, {}, 1);
    // One test covers all three calls, because STOR04 does nothing once IERR is negative.
    if (IERR() < 0) {
        IERR() = -1;
        vur::print_empty(1);
        vur::print("(1X,A)", "*** ERROR RETURN FROM SMAC04");
        vur::print("(5X,A,I5)", "ERROR FLAG =", -1);
        vur::print("(5X,A)", "NEGATIVE ERROR FLAG RECEIVED FROM TEBRIX (VUR)");
        return;
    }
    leaving("SMAC04");
}
