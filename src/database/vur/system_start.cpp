// Start of the data handling system and the memory report.
#include "database/vur/system_start.hpp"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/vur/allocation_accounts.hpp"
#include "database/vur/buffer_pool.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/cd_storage_control.hpp"
#include "database/vur/control_block.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/vur_words.hpp"
#include "database/vur/word_transfers.hpp"

using namespace vur;

namespace {

// Starts the data handling system by laying out the front of one shared buffer area and opening
// the files that use it. OPEN00 checks its arguments, then calls MDOP00, SAOP00 and CDOP00 in that
// order, because each one continues from the next free position W_NEXT left by the one before.
// They place 19-word IO packets and the CD descriptors, and the words left over are divided into
// buffers. Errors travel through W_IERR: a negative value makes the later steps return at once.
// The memory report is independent of this start and converts system figures into counts of
// numbers.
constexpr int MAX_CD_ARRAYS = 200;
constexpr int MAX_FILES = 25;

void blank_line() { print("(A)", "     "); }

void step_trailer(const char* name, int code) {
    print_empty(3);
    print("(A,A,A)", " *** ERROR RETURN FROM ", name, " ***");
    print("(5X,A,I3)", "ERROR FLAG =", code);
}

// Values of a list, 20 to a line in fields of 6, under their heading.
void print_list(const char* heading, std::span<const int> values, int count) {
    if (count <= 0) return;
    print("(5X,A)", heading);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), values.size());
    for (std::size_t i = 0; i < n; i += 20) {
        print("(5X,20I6)", fio::Item(values.subspan(i, std::min<std::size_t>(20, n - i))));
    }
}

struct StartArguments {
    int NCDA, NMDF, NSF, NWR;
    std::span<const int> MNWSR, MNWS, MCDFU, MMDFU, MSFU;
};

void print_arguments(const StartArguments& a) {
    print("(5X,A,I4,A,I4,A,I4,A,I5)", "ENTERING OPEN00 : NCDA=", a.NCDA, " NMDF=", a.NMDF, " NSF=", a.NSF, " NWR=", a.NWR);
    print_list(" MNWSR=", a.MNWSR, a.NSF);
    print_list(" MNWS=", a.MNWS, a.NMDF);
    print_list(" MCDFU=", a.MCDFU, 2);
    print_list(" MMDFU=", a.MMDFU, a.NMDF);
    print_list(" MSFU=", a.MSFU, a.NSF);
}

// Zeroes the configured length W_LENGT, but no more than AREA_WORDS; a negative length clears
// nothing.
void clear_area() {
    const long n = std::min<long>(safe_word(W_LENGT), AREA_WORDS);
    std::fill_n(SAFE.buffer_area().begin(), std::max(0L, n), 0);
}

// Counts from 1 and does not check the range, so OPEN00 runs list_fits before the lists are
// indexed.
int entry(std::span<const int> list, int i) { return list[static_cast<std::size_t>(i - 1)]; }

bool list_fits(const char* name, std::span<const int> list, int count) {
    if (count <= static_cast<int>(list.size())) return true;
    print("(A,A,A,I0,A)", " *** ERROR: ", name, " exceeds its limit of ", static_cast<long long>(list.size()), " entries");
    return false;
}

}  // namespace

// Gives each MD-file one packet, opened on a unit or just reserved when the unit is 0. The result
// comes back in W_IERR, and NWR may be changed to a size granted by the catalogue. MXPHYS receives
// the maximum length of each file, 0 for a reserved one.
void MDOP00(int NMDF, int& NWR, std::span<const int> MNWS, std::span<const int> MMDFU, std::span<int> MXPHYS) {
    if (safe_word(W_IERR) < 0) return;
    clear_area();
    safe_word(W_NWR) = NWR;
    // A reference, so each advance is stored in W_NEXT at once, where the following open steps
    // pick it up.
    int& next = safe_word(W_NEXT);
    next = 1;
    safe_word(W_NMDOPEN) = NMDF;
    bp_word(1) = 2;
    bp_word(B_TRACE_COUNT) = 0;
    bp_word(B_USE) = 1;
    auto fail = [](int code) {
        safe_word(W_IERR) = code;
        step_trailer("MDOP00", code);
    };
    bool size_changed = false;
    for (int i = 1; i <= NMDF; ++i) {
        const int u = std::abs(entry(MMDFU, i));
        const int s = entry(MNWS, i);
        // Last word of packet i, which covers words 19i-18 to 19i. This agrees with next only
        // because next starts at 1 and reserved files also take 19 words: for i = 2, next is 20
        // and p is 38.
        const int p = 19 * i;
        MXPHYS[static_cast<std::size_t>(i - 1)] = 0;
        if (u == 0) {
            file_word(p, io_packet::MD_STATUS) = -1;
            file_word(p, io_packet::LEVEL) = bp_word(B_NIPRL);
            file_word(p, io_packet::BLOCK_CODE) = s;
            // PREV and NEXT pointing at the packet itself form a chain with no other member.
            file_word(p, io_packet::PREV) = p;
            file_word(p, io_packet::NEXT) = p;
            if (safe_word(W_IPSWMD) >= 0) print("(5X,A,I5,A,A,I4)", "MD-FILE", i, " RESERVED IO PACKET", " WITH INDEX", next);
            next += 19;
            continue;
        }
        if (s == 0) {
            print("(5X,A,I8,A)", "*** MNWS(I)=0 I=", i, " ILLEGAL FOR STANDARD VERSION ***");
            return fail(-6);
        }
        // A size code of 1 means the common block size; other codes give the size by their
        // absolute value. With NWR = 1024, code 1 asks for 1024 words and code -512 asks for 512.
        const int asked = s == 1 ? NWR : std::abs(s);
        int identifier = u;
        int mxphys = 0;
        const int status = CATALOGUE_SCRATCH_FILE(identifier, asked, mxphys);
        if (status < 0) {
            print("(5X,A,I8,A)", "*** FILE NOT ESTABLISHED. STATUS:", status, " WORDS ***");
            return fail(-1);
        }
        // The catalogue grants the size asked; an existing file of another size would change the
        // buffer size once and refuse a second such file.
        const int granted = file_word(p, io_packet::NWS);
        if (granted != NWR && granted != s && granted != -s) {
            if (size_changed) {
                print("(5X,A,A)", "**** ERROR **** BLOCKSIZE DIFFER FROM ONE ", "MD-FILE TO ANOTHER");
                return fail(-5);
            }
            size_changed = true;
            if (safe_word(W_IPSWMD) >= 0) print("(5X,A,I6,A,I6)", "BLOCKSIZE CHANGED FROM ", NWR, " TO ", granted);
            // Later files with size code 1 now ask for this new size, and the buffer count below
            // is computed from it.
            NWR = granted;
            safe_word(W_NWR) = granted;
        }
        file_word(p, io_packet::MD_STATUS) = 0;
        // Opened files carry the level plus 1000, reserved ones the plain level: 3 becomes 1003.
        file_word(p, io_packet::LEVEL) = 1000 + bp_word(B_NIPRL) % 1000;
        // Keeps the meaning of the size code: 1 stays 1, and otherwise the granted size takes the
        // sign of the request, so -512 is stored as -512.
        file_word(p, io_packet::BLOCK_CODE) = s == 1 ? 1 : (s > 0 ? granted : -granted);
        file_word(p, io_packet::MXPHYS) = mxphys;
        file_word(p, io_packet::INDU) = identifier;
        file_word(p, io_packet::PREV) = p;
        file_word(p, io_packet::NEXT) = p;
        MXPHYS[static_cast<std::size_t>(i - 1)] = mxphys;
        if (safe_word(W_IPSWMD) >= 0) {
            print("(5X,A,I5,A,I4,A,I4,A,I12,A,A,I6)", "MD-FILE", i, " OPENED ON UNIT", u, " WITH INDEX", identifier,
                  " MAX LENGTH=", mxphys, " WORDS", " AND BLOCKSIZE=", granted);
        }
        next += 19;
        // This length is the mark of a magnetic tape, which is refused for MD-files but accepted
        // by SAOP00.
        if (mxphys == 1000000000) {
            print("(5X,A,A)", "*** ADDRESSABLE FILE ON MAGNETIC TAPE", " ILLEGAL FOR STANDARD VERSION ***");
            return fail(-3);
        }
    }
    const int left = safe_word(W_LENGT) - next + 1;
    // Each buffer costs its NWR data words and 5 more. With 10000 words, two packets (next = 39)
    // and NWR = 1024, 9962 / 1029 gives 9 buffers; fewer than 3 is an error. CDOP00 computes the
    // count again when it opens its files.
    safe_word(W_NBUF) = left / (NWR + 5);
    if (safe_word(W_NBUF) < 3) {
        print("(5X,A,I8,A,A,I5,A)", "*** BUFFER AREA", left, " WORDS TOO SMALL FOR", " BUFFER SIZE", NWR + 5, " WORDS ***");
        return fail(-2);
    }
}

// Appends the save-file packets after those of the MD-files and replaces each entry of MNWSR by
// the granted block size, so the caller's list changes.
void SAOP00(int NSF, std::span<int> MNWSR, std::span<const int> MSFU) {
    if (safe_word(W_IERR) < 0) return;
    auto fail = [](int code) {
        safe_word(W_IERR) = code;
        step_trailer("SAOP00", code);
    };
    safe_word(W_NSFOPEN) = NSF;
    int& next = safe_word(W_NEXT);
    if (next < 0) return fail(-4);
    // Zero means no MD-file step has run, so the area has not been cleared yet. Clearing it in any
    // other case would wipe the MD-file packets.
    if (next == 0) {
        clear_area();
        next = 1;
    }
    const bool trace = safe_word(W_IPSWSA) >= 0;
    for (int i = 1; i <= NSF; ++i) {
        const int unit = entry(MSFU, i);
        if (unit == 0) {
            if (trace) print("(5X,A,I3,A,A,I4)", "SAVE-FILE", i, " RESERVED IO PACKET", " WITH INDEX", next);
            next += 19;
            continue;
        }
        // First word of the packet, kept before next moves on. Save-files are addressed by this
        // start, whereas MD-files are addressed by the last word.
        const int indu = next;
        // A positive unit is a sequential save file, a negative one a direct-access file.
        int identifier = -unit;
        int mxphys = 0;
        const int block = MNWSR[static_cast<std::size_t>(i - 1)];
        if (CATALOGUE_SCRATCH_FILE(identifier, block, mxphys) < 0) return fail(-1);
        const int granted = packet_word(indu, io_packet::NWS);
        MNWSR[static_cast<std::size_t>(i - 1)] = granted;
        if (trace) {
            if (mxphys == 1000000000) {
                print("(5X,A,I3,A,I4,A,I4,A,A,I6,A)", "SAVE-FILE", i, " OPENED ON UNIT", std::abs(unit), " WITH INDEX",
                      identifier, " ON MAGNETIC TAPE", " WITH BLOCKSIZE=", granted, " WORDS");
            } else {
                print("(5X,A,I3,A,I4,A,I4,A,I10,A,A,I6,A)", "SAVE-FILE", i, " OPENED ON UNIT", std::abs(unit),
                      " WITH INDEX", identifier, " MAX LENGTH=", mxphys, " WORDS", " AND BLOCKSIZE=", granted, " WORDS");
            }
        }
        // Records the kind of save-file: -1 for a sequential file, 0 for direct access.
        packet_word(indu, io_packet::SAVE_KIND) = unit > 0 ? -1 : 0;
        packet_word(indu, io_packet::BLOCK_CODE) = granted;
        packet_word(indu, io_packet::MXPHYS) = mxphys;
        packet_word(indu, io_packet::INDU) = identifier;
        packet_word(indu, io_packet::NWTRAN) = 0;
        next += 19;
    }
}

// Opens the master file and the CD-file and sets up one descriptor for each CD array. A negative
// NCDA asks for a reopen: it is made positive in place, and the blocks already in the master file
// are left as they are.
void CDOP00(int& NCDA, int& NWR, std::span<const int> MCDFU) {
    if (safe_word(W_IERR) < 0) return;
    const bool reopen = NCDA < 0;
    if (reopen) NCDA = -NCDA;
    CD_STORAGE_CONTROL.word(6) = NCDA;
    CD_STORAGE_CONTROL.word(5) = 4;
    safe_word(W_NWR) = NWR;
    bp_word(1) = 2;
    bp_word(B_TRACE_COUNT) = 0;
    int& next = safe_word(W_NEXT);
    int ids[2] = {0, 0};
    auto fail = [&](int code) {
        safe_word(W_IERR) = code;
        step_trailer("CDOP00", code);
        print("(5X,A,I4,A,I4,A,I5,A,A,I6)", "MASTER-FILE AND CD-FILE OPENED ON UNITS", ids[0], " AND", ids[1], " FOR",
              NCDA, " CD-ARRAYS", " WITH BLOCKSIZE ", NWR);
    };
    if (next < 0) return fail(-1);
    // Puts the position right after the MD and save packets, counting reserved ones too: 2
    // MD-files and 1 save-file give 3 * 19 + 1 = 58.
    if (next > 0) next = (safe_word(W_NMDOPEN) + safe_word(W_NSFOPEN)) * 19 + 1;
    else {
        clear_area();
        next = 1;
    }
    // If either unit is 0, no file is opened, but the room for both packets and the descriptors is
    // still set aside: 10 arrays take 38 + 40 = 78 words.
    if (MCDFU[0] == 0 || MCDFU[1] == 0) {
        safe_word(W_NCDF) = 0;
        next += 2 * 19 + 4 * NCDA;
        return;
    }
    safe_word(W_NCDF) = 2;
    int positions[2] = {0, 0};
    int lengths[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const int indu = next;
        int identifier = MCDFU[static_cast<std::size_t>(k)];
        int mxphys = 0;
        if (CATALOGUE_SCRATCH_FILE(identifier, NWR, mxphys) < 0) return fail(-1);
        ids[k] = identifier;
        // The packet starts at indu, and file_word addresses it by its last word, 18 further on.
        const int p = indu + 18;
        positions[k] = p;
        lengths[k] = mxphys;
        file_word(p, io_packet::BLOCK_CODE) = NWR;
        file_word(p, io_packet::MXPHYS) = mxphys;
        file_word(p, io_packet::INDU) = identifier;
        file_word(p, io_packet::PREV) = p;
        file_word(p, io_packet::NEXT) = p;
        next += 19;
        if (mxphys == 1000000000) return fail(-4);
    }
    CD_STORAGE_CONTROL.word(1) = NCDA;
    CD_STORAGE_CONTROL.word(2) = 0;
    CD_STORAGE_CONTROL.word(3) = positions[0];
    CD_STORAGE_CONTROL.word(4) = positions[1];
    for (int j = 1; j <= NCDA; ++j) {
        const int D = CD_DESCRIPTOR(j);
        // A descriptor is the four words D - 3 to D. The middle two point back to D, which marks
        // an empty chain, and the outer two start at zero.
        area(D - 3) = 0;
        area(D - 2) = D;
        area(D - 1) = D;
        area(D) = 0;
        if (safe_word(W_IPSWCD) > 0) print("(5X,A,A,I8)", "CD-ARRAY", " INDX=", D);
    }
    next += 4 * NCDA;
    // The master file must hold one block of NWR words for each CD array. The product is formed in
    // long long so that it cannot overflow before the comparison.
    if (static_cast<long long>(lengths[0]) < static_cast<long long>(NWR) * NCDA) return fail(-3);
    if (!reopen) {
        std::vector<int> zeros(static_cast<std::size_t>(NWR), 0);
        const int indu = file_word(positions[0], io_packet::INDU);
        for (int j = 0; j < NCDA; ++j) {
            // Array blocks lie one after another from offset 0, so array j + 1 starts at j * NWR.
            // The last argument turns the stored packet position back into the packet's first
            // word.
            if (IOUT00(indu, NWR, zeros, j * NWR, positions[0] - 18) <= 0) return fail(-7);
        }
    }
    // Counted again because the two packets and the descriptors have taken words since MDOP00 made
    // its count.
    safe_word(W_NBUF) = (safe_word(W_LENGT) - next + 1) / (NWR + 5);
    // The first offset behind the array blocks: 100 arrays of 1024 words end at 102400. It is set
    // on a reopen too.
    file_word(positions[0], io_packet::END_POINTER) = NCDA * NWR;
    if (safe_word(W_NBUF) < 3) return fail(-2);
    if (safe_word(W_IPSWCD) >= 0) {
        print("(5X,A,I4,A,I4,A,I5,A,A,I6)", "MASTER-FILE AND CD-FILE OPENED ON UNITS", ids[0], " AND", ids[1], " FOR",
              NCDA, " CD-ARRAYS", " WITH BLOCKSIZE ", NWR);
    }
}

// Checks everything before opening anything, then runs the open steps, the buffer setup and the
// allocation start. A negative NSF asks for a reopen and is returned positive. The outcome is in
// W_IERR: 0 or a negative code.
void OPEN00(int& NCDA, int& NMDF, int& NSF, int& NWR, std::span<int> MNWSR, std::span<const int> MNWS,
            std::span<const int> MCDFU, std::span<const int> MMDFU, std::span<const int> MSFU) {
    safe_word(W_IERR) = 0;
    std::array<char, 30> version{};
    VUR_VERSION_TEXT(version);
    const bool reopen = NSF < 0;
    if (reopen) NSF = -NSF;
    const int ipswal = safe_word(W_IPSWAL);
    if (ipswal >= 0) {
        print("(A1,A)", "1", "    CONTROL INFORMATION FROM TEBRIX DATA HANDLING SYSTEM.");
        print("(5X,A)", std::string(53, '*'));
        print_empty(1);
        print("(A,A)", "     Subroutine library version : ", std::string_view(version.data(), version.size()));
    }
    // Holds the counts as they are now, so a later error print shows the NWR passed in, not a
    // changed one. The lists are views of the caller's arrays, so MNWSR may already show granted
    // sizes there.
    const StartArguments args{NCDA, NMDF, NSF, NWR, MNWSR, MNWS, MCDFU, MMDFU, MSFU};
    if (ipswal >= 3) print_arguments(args);
    safe_word(5) = NCDA;
    safe_word(6) = NMDF;
    safe_word(7) = NSF;
    if (safe_word(SafeBlock::W_TYPED_ENTRY) < 3) safe_word(SafeBlock::W_TYPED_ENTRY) = 3;
    // Zero tells the first open step that the buffer area has yet to be cleared.
    safe_word(W_NEXT) = 0;
    safe_word(W_NMDOPEN) = 0;
    safe_word(W_NSFOPEN) = 0;
    safe_word(W_NCDF) = 0;
    // A block size below 2 means none was given: the stored one is used and handed back to the
    // caller.
    if (NWR >= 2) safe_word(W_NWR) = NWR;
    else NWR = safe_word(W_NWR);
    if (ipswal >= 0) blank_line();

    auto fail = [&](int code) {
        safe_word(W_IERR) = code;
        print_empty(3);
        print("(A)", " *** ERROR RETURN FROM OPEN00 ***");
        print("(5X,A,I3)", "ERROR FLAG =", code);
        print_arguments(args);
    };
    if (safe_word(W_LENGT) > SafeBlock::BUFFER_WORDS) {
        print("(A,I0,A)", " *** ERROR: BUFFER_AREA exceeds its limit of ", SafeBlock::BUFFER_WORDS, " words");
        return fail(-1);
    }
    if (NCDA < 0 || NCDA > MAX_CD_ARRAYS) return fail(-2);
    if (NMDF < 0 || NMDF > MAX_FILES) return fail(-3);
    if (NSF > MAX_FILES) return fail(-4);
    // Must come before the checks below, which index these lists without testing their length. The
    // two CD units are required only when there are CD arrays.
    if (!list_fits("MNWS", MNWS, NMDF) || !list_fits("MMDFU", MMDFU, NMDF) || !list_fits("MNWSR", MNWSR, NSF) ||
        !list_fits("MSFU", MSFU, NSF) || !list_fits("MCDFU", MCDFU, NCDA > 0 ? 2 : 0)) {
        return fail(-1);
    }
    const int nwr_block = safe_word(W_NWR);
    // The block size matters if there are CD arrays or an MD-file has a positive size code;
    // otherwise its range is not checked here.
    bool sized = NCDA >= 1;
    for (int i = 1; i <= NMDF && !sized; ++i) sized = entry(MNWS, i) > 0;
    if (sized && (nwr_block <= 0 || nwr_block >= safe_word(W_LENGT))) return fail(-5);
    for (int i = 1; i <= NSF; ++i) {
        const long long b = MNWSR[static_cast<std::size_t>(i - 1)];
        // Two blocks and 111 further words must fit: a block of 1000 needs 2111. Using long long
        // keeps the doubling from overflowing.
        if (b < 1 || 2 * b + 111 > safe_word(8)) return fail(-6);
    }
    if (NCDA > 0 && (MCDFU[0] < 0 || MCDFU[1] < 0)) return fail(-8);
    for (int i = 1; i <= NMDF; ++i) {
        // An MD-file with a positive unit needs at least 10 CD arrays. Negative units pass this
        // test, and MDOP00 drops their sign.
        if (entry(MMDFU, i) > 0 && NCDA < 10) return fail(-2);
    }

    std::vector<int> mxphys(static_cast<std::size_t>(NMDF), 0);
    if (NMDF > 0) {
        // The stored block size is passed by reference, so a size changed by the catalogue reaches
        // SAOP00, CDOP00 and, through the copy below, the caller.
        MDOP00(NMDF, safe_word(W_NWR), MNWS, MMDFU, mxphys);
        // Replaces the detailed code of the failed step by -1; the step has already printed its
        // own code.
        if (safe_word(W_IERR) < 0) return fail(-1);
        if (ipswal >= 0) blank_line();
    }
    NWR = safe_word(W_NWR);
    if (NSF > 0) {
        SAOP00(NSF, MNWSR, MSFU);
        if (safe_word(W_IERR) < 0) return fail(-1);
        if (ipswal >= 0) blank_line();
    }
    if (NCDA > 0) {
        // CDOP00 recognises a reopen by a negative count. The local copy keeps the caller's NCDA
        // positive.
        int count = reopen ? -NCDA : NCDA;
        CDOP00(count, safe_word(W_NWR), MCDFU);
        if (safe_word(W_IERR) < 0) return fail(-1);
    }
    // Comes after the open steps, when the packets and descriptors have their places and no longer
    // move W_NEXT.
    BUOP01();
    if (safe_word(W_IERR) < 0) return fail(-1);
    if (NCDA > 0) {
        if (MCDFU[0] > 0 && MCDFU[1] > 0) {
            // The lengths gathered by MDOP00 are passed on here, which is why they are kept until
            // all files are open. A reopen takes the other routine.
            if (reopen) ALRE03(safe_word(W_NWR), MNWS, mxphys);
            else ALOP03(safe_word(W_NWR), MNWS, mxphys);
            if (safe_word(W_IERR) < 0) return fail(-1);
            if (ipswal >= 0) blank_line();
        }
        // Done on a first start only, and also when the CD units are 0.
        if (!reopen) {
            WRITE_INITIAL_CONTROL_RECORDS();
            if (safe_word(W_IERR) < 0) return fail(-1);
        }
    }
    if (ipswal >= 0) blank_line();
    if (ipswal >= 3) print("(5X,A)", "LEAVING OPEN00");
}

// Returns memory sizes as counts of numbers, not bytes. If the system call fails, STATUS is -1 and
// the four sizes keep their former values.
void VUR_MEMORY_REPORT(int& AVAIL_PHYS, int& TOTAL_PHYS, int& TOTAL_PAGE, int& AVAIL_ADDRESS, int& STATUS) {
    STATUS = 0;
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        print("(A)", " *** ERROR GlobalMemoryStatus failed ***");
        STATUS = -1;
        return;
    }
    int nbyin = 0;
    IDHS00("NBYIN", nbyin, 2);
    // Keeps the division below from dividing by zero.
    if (nbyin < 1) nbyin = 1;
    const unsigned long long unit = info.mem_unit ? info.mem_unit : 1;
    // Starts as unlimited and is lowered only when the process has a finite address space limit.
    unsigned long long address = ~0ULL;
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) address = limit.rlim_cur;
    auto words = [&](unsigned long long bytes) {
        // Caps the count at INT_MAX: 32 GB at 8 bytes a number is 4294967296 numbers and is
        // returned as 2147483647.
        return static_cast<int>(std::min<unsigned long long>(bytes / static_cast<unsigned long long>(nbyin), INT_MAX));
    };
    AVAIL_PHYS = words(info.freeram * unit);
    TOTAL_PHYS = words(info.totalram * unit);
    TOTAL_PAGE = words(info.totalswap * unit);
    AVAIL_ADDRESS = words(address);
    if (safe_word(W_IPSWCD) >= 0) {
        // 134217728 is 2^30 / 8, so the figure is for numbers of 8 bytes. Adding 1LL widens the
        // sum, so the capped value INT_MAX does not overflow and prints as 16.00.
        auto gb = [](int n) { return static_cast<double>(n + 1LL) / 134217728.0; };
        const std::string ditto = std::string(4, ' ') + "\"" + std::string(3, ' ');
        print("(5X,A,I12,A,F8.2,A)", "Total physical memory     =", TOTAL_PHYS, " Numbers", gb(TOTAL_PHYS), " GB");
        print("(5X,A,I12,A,F8.2,A)", "Physical memory available =", AVAIL_PHYS, ditto, gb(AVAIL_PHYS), " GB");
        print("(5X,A,I12,A,F8.2,A)", "Pagefile size             =", TOTAL_PAGE, ditto, gb(TOTAL_PAGE), " GB");
        print("(5X,A,I14,A,F8.2,A)", "Address space available =", AVAIL_ADDRESS, ditto, gb(AVAIL_ADDRESS), " GB");
    }
}
