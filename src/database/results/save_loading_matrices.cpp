// Loading supermatrices, the matrix control data and triple tables out of a save record, always
// into fresh space with new pointers.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "database/results/save_blocks.hpp"
#include "database/results/save_file_state.hpp"
#include "database/results/save_loaders.hpp"
#include "database/vur/allocation_accounts.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/cd_storage_control.hpp"
#include "database/vur/control_block.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/supermatrix_areas.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/word_transfers.hpp"

namespace {

// Rebuilds supermatrices, matrix control data and triple tables from the word stream of the
// current save record. Each loader reads a kind or count first, checks it against the room it has,
// obtains space and lets LOAD04 fill it, so words must be taken in exactly the order the storing
// side wrote them. The loaders share IERR in SAFE as error flag: a negative value stops the later
// steps, and a failing loader leaves its own status there. Supermatrix and triple table pointers
// from the record are replaced by fresh ones, except for MD data that a restore leaves in place.
int& IERR() { return SAFE.IERR; }
bool traced(int level) { return SAFE.IPSWSA >= level; }
int md_files() { return SAFE(SafeBlock::W_MD_OPENED); }

// One word of the record's data stream.
int load_word() {
    // The buffer starts at 0, but a 0 is no proof of a good read: callers test IERR before they
    // use the word.
    std::array<int, 1> w{0};
    LOAD04(1, 0, 0, w, 0);
    return w[0];
}

// n words of CD array IA from a fresh allocation; returns the pointer (0 after a failure).
int load_fresh(int IA, int n) {
    const int p = IACD03(IA, n);
    // With n = 0 nothing is taken from the stream, so the next read still starts at the right
    // word.
    if (IERR() >= 0 && n > 0) LOAD04(n, IA, p, {}, 1);
    return p;
}

// Upper limit of the count that precedes the control words; LMAC04 refuses a longer list because W
// has this fixed size.
constexpr int MATRIX_CONTROL_WORDS = 96;

// Status and line of a failed load of the matrix control data or a triple table: -3 for a
// non-data block or a block out of sequence, else -1.
int stream_failure() {
    // The message is chosen from IERR as LOAD04 left it. IERR itself is not changed here; the
    // caller stores the returned status after its own report.
    if (IERR() < -2) {
        vur::print("(5X,A,A)", "A NON-DATA BLOCK ENCOUNTERED, OR DATA BLOCK", " NUMBER OUT OF SEQUENCE.");
        return -3;
    }
    vur::print("(5X,A)", "NEGATIVE ERROR FLAG RECEIVED FROM TEBRIX (VUR)");
    return -1;
}

}  // namespace

// Loads one supermatrix: a kind word, three entry words in CD array 41, then further words that
// depend on the type in the third. A type below 2 ends there. Types 2 to 5 add four words, one or
// two partitions and a block list in CD array 42; type 105 adds four words and one contiguous
// block. IP is set only on success, while IARR and IFILE may already have changed when a later
// step fails.
void LSPM04(int& IARR, int& IP, int& IFILE) {
    if (IERR() < 0) return;
    if (traced(3)) vur::print("(5X,A,I4)", "ENTERING LSPM04 : IFILE =", IFILE);
    int status = 0;
    // A loading failure: below -2 a non-data block or a block out of sequence.
    auto load_failed = [&]() { return IERR() < -2 ? -3 : -1; };
    // Kind 10 means that the matrix words follow in the record; with kind 20 only the description
    // is loaded.
    const int kind = load_word();
    if (IERR() < 0) status = load_failed();
    else if (kind != 10 && kind != 20) status = -5;
    int ip = 0;
    if (status == 0) {
        IARR = 41;
        ip = load_fresh(41, 3);
        if (IERR() < 0) status = load_failed();
    }
    // The third entry word is the type and decides how much more of the stream belongs to this
    // matrix.
    const int f = status == 0 ? ICDR00(41, ip + 2) : 0;
    if (status == 0 && f >= 2 && !(f <= 5 || f == 105)) {
        save_limit_error("SUPERMATRIX TYPE", 105);
        status = -5;
    }
    if (status == 0 && f >= 2) {
        const int at = load_fresh(41, 4);
        // The entry is read in two pieces but addressed as seven words from ip, so the second
        // allocation must start directly after the first.
        if (IERR() < 0) status = load_failed();
        else if (at != ip + 3) status = -1;
    }
    if (status == 0 && f == 105) {
        int w = ip + 3;
        if (kind == 20) {
            // Without matrix words only the file number at ip + 3 is renewed; the pointer word
            // after it stays as recorded.
            SCDW00(41, w, IFILE);
        } else {
            const int file = ICDR00(41, ip + 3);
            // The product is formed in 64 bits because two valid dimensions can exceed the int
            // range: 50000 x 50000 gives 2500000000, which the test below refuses.
            const long long words = static_cast<long long>(ICDR00(41, ip + 5)) * ICDR00(41, ip + 6);
            if (file < 1 || file > SAFE.NMDF) {
                save_limit_error("MD-FILE", SAFE.NMDF);
                status = -5;
            } else if (ICDR00(41, ip + 5) < 0 || ICDR00(41, ip + 6) < 0 || words > 2147483647LL) {
                save_limit_error("SUPERMATRIX", 2147483647LL);
                status = -5;
            } else {
                IFILE = file;
                int target = file;
                // The file is passed as a separate variable since IAMD03 takes it by reference;
                // the entry gets the number held in IFILE.
                const int ptr = IAMD03(target, static_cast<int>(words));
                // SCDW00 moves w on, so the file lands at ip + 3 and the pointer at ip + 4, over
                // the values of the record.
                SCDW00(41, w, IFILE);
                SCDW00(41, w, ptr);
                if (IERR() >= 0 && words > 0) LOAD04(static_cast<int>(words), IFILE, ptr, {}, 2);
                if (IERR() < 0) status = load_failed();
            }
        }
    } else if (status == 0 && f >= 2) {
        // Row partition, and for type 5 the column partition, each bounded by the room of CD 41.
        const int n = ICDR00(41, ip + 5);
        const int room = cd_array_room(41);
        // The partition takes n + 1 words, hence n must stay below the room: with room 10 the
        // largest n is 9.
        if (n < 1 || n >= room) {
            save_limit_error("CD-ARRAY 41", room);
            status = -5;
        }
        if (status == 0) {
            load_fresh(41, n + 1);
            if (IERR() < 0) status = load_failed();
        }
        if (status == 0 && f == 5) {
            const int h = ICDR00(41, ip + 6);
            // The room is asked for again because the row partition has just used part of array
            // 41.
            const int left = cd_array_room(41);
            if (h < 1) status = -5;
            else if (h >= left) {
                save_limit_error("CD-ARRAY 41", left);
                status = -5;
            } else {
                load_fresh(41, h + 1);
                if (IERR() < 0) status = load_failed();
            }
        }
        SupermatrixEntry e;
        if (status == 0) {
            // The partitions must be what the allocation of the blocks accepts.
            int w = ip + 3;
            // Array number 42 goes in before the entry is read back, because the block list will
            // be placed there, whatever the record said.
            SCDW00(41, w, 42);
            status = read_supermatrix_entry(41, ip, e);
            // A -3 from the entry check means an unacceptable entry, not a stream fault, so it is
            // changed to keep -3 for block errors.
            if (status == -3) status = -5;
        }
        std::vector<int> list;
        int lp = 0;
        if (status == 0) {
            const std::vector<long> sizes = supermatrix_block_sizes(e);
            // The block list has two leading words followed by one pointer word per block, so four
            // blocks need six words.
            const long long words = static_cast<long long>(sizes.size()) + 2;
            const int room42 = cd_array_room(42);
            if (words > room42) {
                save_limit_error("CD-ARRAY 42", room42);
                status = -5;
            } else {
                // The recorded list is kept in memory because its old pointers tell later which
                // blocks had contents; array 42 receives an altered copy.
                list.assign(static_cast<std::size_t>(words), 0);
                lp = IACD03(42, static_cast<int>(words));
                if (IERR() >= 0) LOAD04(static_cast<int>(words), 0, 0, list, 0);
                if (IERR() < 0) status = load_failed();
            }
            if (status == 0) {
                int w = ip + 3;
                SCDW00(41, w, 42);
                SCDW00(41, w, lp);
                std::vector<int> fresh = list;
                // The first word becomes the current file and the second is cleared before ALSM03
                // sees the list.
                fresh[0] = IFILE;
                fresh[1] = 0;
                int at = lp;
                NCDW01(42, at, static_cast<int>(fresh.size()), fresh);
                if (IERR() < 0) status = -1;
            }
            if (status == 0 && kind == 10) {
                // The blocks are allocated from the entry and list just written, so both must be
                // complete in arrays 41 and 42 before this call.
                ALSM03(41, ip, IFILE);
                if (IERR() < 0) status = IERR() == -3 ? -5 : -1;
                std::vector<int> fresh(list.size(), 0);
                if (status == 0) {
                    int at = lp;
                    // The list is read back because the new block pointers are needed as load
                    // targets.
                    NCDR01(42, at, static_cast<int>(fresh.size()), fresh);
                    if (IERR() < 0) status = -1;
                }
                for (std::size_t b = 0; b < sizes.size() && status == 0; ++b) {
                    // The old pointer is used only as a sign of contents. Blocks with a positive
                    // one are taken from the stream in list order; for the others no words are
                    // read, which keeps the stream in step.
                    if (list[b + 2] > 0) {
                        LOAD04(static_cast<int>(sizes[b]), IFILE, fresh[b + 2], {}, 2);
                        if (IERR() < 0) status = load_failed();
                    } else {
                        // A block empty in the record stays empty.
                        int at = lp + 2 + static_cast<int>(b);
                        // The allocation may have given this block a pointer, so the recorded
                        // value is put back over it.
                        SCDW00(42, at, list[b + 2]);
                    }
                }
            }
        }
    }
    if (status != 0) {
        IERR() = status;
        save_error_report("LSPM04", status);
        return;
    }
    IP = ip;
    if (traced(3)) vur::print("(5X,A,I4,A,I8)", "LEAVING LSPM04 : IARR =", IARR, " IP =", IP);
}

// Loads the matrix control data. With IFLAG -4 it restores the live state: the words are compared
// with the running configuration, then put into SAFE and CD array 10. With another IFLAG the
// control words are read and dropped, and the array goes to free space in CD array 8, so the live
// state stays as it is. The closing trace line is printed on each way out.
void LMAC04(int IFLAG) {
    int m = 0;
    if (traced(3)) {
        vur::print_empty(1);
        vur::print("(15X,A,5X,A,I5)", " ENTERING LMAC04", " IFLAG  =", IFLAG);
    }
    auto leaving = [&]() {
        if (traced(3)) vur::print("(A,5X,A,I8)", " LEAVING  LMAC04", "NWMAC   =", m);
    };
    if (IERR() < 0) return leaving();
    int status = 0;
    auto load_failed = [&]() { status = stream_failure(); };
    std::array<int, MATRIX_CONTROL_WORDS> W{};
    const int n = load_word();
    if (IERR() < 0) load_failed();
    else if (n < 0 || n > MATRIX_CONTROL_WORDS) {
        save_limit_error("MATRIX CONTROL DATA", MATRIX_CONTROL_WORDS);
        status = -10;
    } else {
        LOAD04(n, 0, 0, W, 0);
        if (IERR() < 0) load_failed();
    }
    const int nmdf = md_files();
    if (status == 0 && IFLAG == -4) {
        // Everything is checked before the data base state is touched.
        const std::array<int, 4> current{IO_PACKET_LENGTH, CD_STORAGE_CONTROL.word(5), nmdf, SAFE.NCDA};
        // Reads W with positions counted from 1 and gives 0 outside it. With nmdf = 4, words 1 to
        // 4 belong to the files, 5 to 7 go to SAFE and 8 to 11 are compared.
        auto w = [&](int i) { return i >= 1 && i <= MATRIX_CONTROL_WORDS ? W[static_cast<std::size_t>(i - 1)] : 0; };
        for (int j = 0; j < 4 && status == 0; ++j) {
            // The status names the first word that differs: -13 for the packet length, -12 for the
            // storage control word, -11 for the number of files and -10 for NCDA.
            if (w(nmdf + 4 + j) != current[static_cast<std::size_t>(j)]) status = -13 + j;
        }
        if (status != 0) {
            vur::print("(A)", " *** ERROR IN DATA FROM SAVE FILE ***");
            vur::print("(4I10)", w(nmdf + 4), w(nmdf + 5), w(nmdf + 6), w(nmdf + 7));
            vur::print("(4I10)", current);
        } else {
            for (int i = 1; i <= nmdf; ++i) SAFE.BUFFER_AREA(19L * (i - 1) + io_packet::NWEXT) = w(i);
            SAFE.NWTYPE = w(nmdf + 1);
            SAFE(SafeBlock::W_SAVE_38) = w(nmdf + 2);
            SAFE.NELTYP = w(nmdf + 3);
            m = load_word();
            if (IERR() < 0) load_failed();
            const int room = CD_FREE_WORDS(10, 1);
            if (status == 0 && (m < 0 || m > room)) {
                save_limit_error("CD-ARRAY 10", room);
                status = -1;
            }
            if (status == 0) {
                const int ncda = SAFE.NCDA;
                // The ncda words from position 10 * nmdf + 11 describe the running program, so
                // they are put aside before the load overwrites array 10 from word 1 and written
                // back afterwards.
                std::vector<int> kept(static_cast<std::size_t>(ncda), 0);
                int at = 10 * nmdf + 11;
                NCDR01(10, at, ncda, kept);
                if (IERR() >= 0) LOAD04(m, 10, 1, {}, 1);
                if (IERR() < 0) load_failed();
                if (status == 0) {
                    // The word for array 10 is taken from its descriptor after the load, since the
                    // value put aside dates from before it.
                    if (ncda >= 10) kept[9] = SAFE.BUFFER_AREA(CD_DESCRIPTOR(10));
                    at = 10 * nmdf + 11;
                    NCDW01(10, at, ncda, kept);
                    if (IERR() < 0) {
                        status = -1;
                        vur::print("(5X,A)", "NEGATIVE ERROR FLAG RECEIVED FROM TEBRIX (VUR)");
                    }
                }
                if (status == 0 && traced(7)) {
                    vur::print("(A,I8)", " LMAC04: NWMAC OG IARR", m);
                    vur::print("(16I5)", kept);
                }
            }
        }
    } else if (status == 0) {
        m = load_word();
        if (IERR() < 0) load_failed();
        // A request for no words yields the free position of array 8 without asking for space.
        const int p = status == 0 ? IACD03(8, 0) : 0;
        const int room = status == 0 ? CD_FREE_WORDS(8, std::max(p, 1)) : 0;
        if (status == 0 && (m < 0 || m > room)) {
            save_limit_error("CD-ARRAY 8", room);
            status = -1;
        }
        if (status == 0) {
            LOAD04(m, 8, p, {}, 1);
            if (IERR() < 0) load_failed();
        }
    }
    if (status != 0) {
        vur::print_empty(1);
        vur::print("(1X,A)", "*** ERROR RETURN FROM LMAC04");
        vur::print("(5X,A,I5)", "ERROR FLAG =", status);
        IERR() = status;
    }
    leaving();
}

// Loads a table of triples into CD array IA together with the data each triple points to. ISTYP 1
// is for CD data, 2 for MD data. IPA and NWA return the start and length of the new table. Unlike
// the other loaders it checks its arguments before it looks at IERR, so a wrong IA or ISTYP
// replaces an earlier error with -2.
void LCMD09(int IA, int ISTYP, int& IPA, int& NWA, int IFLAG) {
    if (traced(3)) vur::print("(A,5X,A,3I5)", " ENTERING LCMD09", "IA,ISTYP,IFLAG  =", IA, ISTYP, IFLAG);
    int status = 0;
    auto report = [&]() {
        vur::print_empty(1);
        vur::print("(1X,A)", "*** ERROR RETURN FROM LCMD09");
        vur::print("(5X,A,I5)", "ERROR FLAG =", status);
        IERR() = status;
    };
    if (IA < 1 || IA > SAFE.NCDA || (ISTYP != 1 && ISTYP != 2)) {
        status = -2;
        // At trace level 3 and above the arguments are already in the entry line, so they are
        // printed here only below it.
        if (SAFE.IPSWSA < 3) {
            vur::print_empty(1);
            vur::print("(5X,A)", "INPUT ARGUMENT IN ERROR");
            vur::print_empty(1);
            vur::print("(5X,A,I5)", "IA    =", IA);
            vur::print_empty(1);
            vur::print("(5X,A,I5)", "ISTYP =", ISTYP);
        }
        return report();
    }
    if (IERR() < 0) return;
    auto load_failed = [&]() {
        status = stream_failure();
        report();
    };
    NWA = load_word();
    if (IERR() < 0) return load_failed();
    if (NWA < 0 || NWA % 3 != 0) {
        // The limit reported is the nearest whole number of triples: 7 words give 6, a negative
        // count gives 0.
        save_limit_error("TRIPLE TABLE", 3LL * (std::max(NWA, 0) / 3));
        status = -2;
        return report();
    }
    IPA = IACD03(IA, NWA);
    if (IERR() < 0) {
        status = -1;
        vur::print("(5X,A)", "NEGATIVE ERROR FLAG RECEIVED FROM TEBRIX (VUR)");
        return report();
    }
    int at = IPA;
    // The record holds file, length, old pointer, while the table holds file, pointer, length. A
    // stored (12, 200, 501) of CD data becomes (12, p, 200), where p is the fresh pointer in array
    // 12.
    for (int k = 1; k <= NWA; k += 3) {
        std::array<int, 3> t{};
        LOAD04(3, 0, 0, t, 0);
        if (IERR() < 0) return load_failed();
        int ifa = t[0];
        const int nw = t[1], old = t[2];
        // In a restore the MD words are not in the stream, so the old pointer is kept and nothing
        // is allocated or loaded for the triple.
        const bool md_kept = ISTYP == 2 && IFLAG < 0;
        // Mode -3 addresses the files four numbers higher, the same shift ADDF04 gives its target
        // file; the limit test below sees the shifted number.
        if (md_kept && IFLAG == -3) ifa += 4;
        const int limit = ISTYP == 1 ? SAFE.NCDA : SAFE.NMDF;
        // An empty triple may carry any file number, because it is neither allocated nor loaded;
        // its pointer becomes 0.
        if (nw < 0 || (nw != 0 && (ifa < 1 || ifa > limit))) {
            save_limit_error(ISTYP == 1 ? "CD-ARRAY" : "MD-FILE", limit);
            status = -2;
            return report();
        }
        int ptr = 0;
        if (nw != 0 && ifa != 0) {
            if (ISTYP == 1) ptr = IACD03(ifa, nw);
            else if (md_kept) ptr = old;
            else {
                int file = ifa;
                ptr = IAMD03(file, nw);
            }
        }
        // The three writes move at on by one word each, so it stands at the next triple without
        // being reset.
        SCDW00(IA, at, ifa);
        SCDW00(IA, at, ptr);
        SCDW00(IA, at, nw);
        if (IERR() >= 0 && nw != 0 && !md_kept) LOAD04(nw, ifa, ptr, {}, ISTYP);
        if (IERR() < 0) return load_failed();
    }
    if (traced(3)) vur::print("(A,5X,A,2I5)", " LEAVING  LCMD09", "IPA,NWA   =", IPA, NWA);
}
