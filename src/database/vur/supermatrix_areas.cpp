// Supermatrix areas.
#include "database/vur/supermatrix_areas.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "database/vur/allocation_accounts.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/control_block.hpp"
#include "database/vur/control_record_buffer.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/vur_report.hpp"

namespace {

// Allocates, releases, numbers and dumps supermatrices: matrices kept as blocks in an MD-file,
// described by an entry in one CD array and a pointer list in another. read_supermatrix_entry
// checks the entry, and supermatrix_block_places and supermatrix_block_sizes derive block order
// and sizes from it. ALSM03, RESM03 and PSMS05 rely on that order to pair block k with list[k +
// 2], as the list starts with the file number and a 0. RMAR03 releases through RESM03, and PSMS05
// fetches its entry through MDIR29. The routines share the flag IERR, where negative values are
// errors that stop later calls.
int& IERR() { return SAFE.IERR; }
// Pointers are collected in CONTROL_RECORD_BUFFER and written in runs of at most this length; 301
// blocks take two writes.
constexpr int POINTERS_PER_WRITE = 300;
// Partitions printed at most by the dumps; longer lists belong to an entry that cannot be valid.
constexpr int MAX_PRINTED_PARTITIONS = 10000;

int cd(int array, int pos) { return ICDR00(array, pos); }

bool cd_array_valid(int array) { return array >= 1 && array <= SAFE.NCDA; }

// Block count of a valid entry.
long block_count(const SupermatrixEntry& e) {
    // With NRP = 3, type 4 has 3 * 4 / 2 = 6 blocks, one triangle with its diagonal; type 5 with
    // NCP = 2 also has 6; types 2 and 3 have 3.
    const long n = e.NRP;
    if (e.IT == 4) return n * (n + 1) / 2;
    if (e.IT == 5) return n * e.NCP;
    return n;
}

// Boundaries: first 1, every step 1 to MAXSUB^2.
bool boundaries_valid(const std::vector<int>& b) {
    if (b.empty() || b[0] != 1) return false;
    const long limit = static_cast<long>(SAFE.MAXSUB) * SAFE.MAXSUB;
    for (std::size_t i = 1; i < b.size(); ++i) {
        // Widened before subtracting so that wild values cannot overflow. Partition i runs from
        // b[i - 1] to b[i] - 1, so {1, 4, 6} means sizes 3 and 2.
        const long step = static_cast<long>(b[i]) - b[i - 1];
        if (step < 1 || step > limit) return false;
    }
    return true;
}

void print_list(const char* title, std::span<const int> values, const char* fmt) {
    if (*title) vur::print("(5X,A)", title);
    if (!values.empty()) vur::print(fmt, values);
}

}  // namespace

// Reads seven header words, then NRP + 1 row boundaries and, for type 5, NCP + 1 column
// boundaries, each run starting where NCDR01 left pos. Returns 0, or -1 when IERR went negative,
// or -3 for an entry that breaks the rules; the -3 is not put into IERR. On failure e may be
// partly filled.
int read_supermatrix_entry(int MDI, int IPMDI, SupermatrixEntry& e) {
    if (!cd_array_valid(MDI) || IPMDI < 1) return -3;
    int words[7] = {0, 0, 0, 0, 0, 0, 0};
    int pos = IPMDI;
    NCDR01(MDI, pos, 7, words);
    if (IERR() < 0) return -1;
    e.IT = words[2];
    e.MA = words[3];
    e.IPMA = words[4];
    e.NRP = words[5];
    e.NCP = words[6];
    e.rows.clear();
    e.cols.clear();
    if (e.IT < 2 || e.IT > 5 || !cd_array_valid(e.MA) || e.IPMA < 1) return -3;
    if (e.NRP < 1 || e.NRP > MAX_PRINTED_PARTITIONS) return -3;
    // Types 2 to 4 have no column partitions of their own and must carry -1 here.
    if (e.IT < 5 ? e.NCP != -1 : (e.NCP < 1 || e.NCP > MAX_PRINTED_PARTITIONS)) return -3;
    e.rows.assign(static_cast<std::size_t>(e.NRP + 1), 0);
    NCDR01(MDI, pos, e.NRP + 1, e.rows);
    if (e.IT == 5) {
        e.cols.assign(static_cast<std::size_t>(e.NCP + 1), 0);
        NCDR01(MDI, pos, e.NCP + 1, e.cols);
    }
    if (IERR() < 0) return -1;
    if (!boundaries_valid(e.rows) || (e.IT == 5 && !boundaries_valid(e.cols))) return -3;
    return 0;
}

// The order fixes which pointer belongs to which block. Type 4 goes through the upper triangle by
// columns: for NRP = 3, (1,1), (1,2), (2,2), (1,3), (2,3), (3,3). INDX29 computes the same
// numbering, where I = 2, K = 3 gives 2 + 3 = 5. Type 5 also runs by columns, as INDX29 does with
// IORD below 2; the other types list the diagonal.
std::vector<std::pair<int, int>> supermatrix_block_places(const SupermatrixEntry& e) {
    std::vector<std::pair<int, int>> places;
    const int n = e.NRP;
    if (e.IT == 4) {
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= j; ++i) places.emplace_back(i, j);
    } else if (e.IT == 5) {
        for (int u = 1; u <= e.NCP; ++u)
            for (int i = 1; i <= n; ++i) places.emplace_back(i, u);
    } else {
        for (int i = 1; i <= n; ++i) places.emplace_back(i, i);
    }
    return places;
}

// A block takes the product of its two partition sizes, except in type 2, where it takes d(i)
// words. Row boundaries {1, 4, 6} give 3 and 2 for type 2, 9 and 4 for type 3, and 9, 6 and 4 for
// type 4.
std::vector<long> supermatrix_block_sizes(const SupermatrixEntry& e) {
    auto d = [&](int i) { return static_cast<long>(e.rows[static_cast<std::size_t>(i)] - e.rows[static_cast<std::size_t>(i - 1)]); };
    auto c = [&](int u) { return static_cast<long>(e.cols[static_cast<std::size_t>(u)] - e.cols[static_cast<std::size_t>(u - 1)]); };
    std::vector<long> sizes;
    for (const auto& [i, k] : supermatrix_block_places(e)) {
        if (e.IT == 2) sizes.push_back(d(i));
        else if (e.IT == 5) sizes.push_back(d(i) * c(k));
        else sizes.push_back(d(i) * d(k));
    }
    return sizes;
}

// Gives the number, from 1, of block (I, K) in a matrix of M by N blocks. Returns 0 with ISTAT =
// -1 and a printed report when an index is out of range or, for types below 4, off the diagonal.
int INDX29(int I, int K, int M, int N, int ITYP, int IORD, int& ISTAT) {
    ISTAT = 0;
    if (I < 1 || K < 1 || I > M || K > N) {
        ISTAT = -1;
        vur::print("(A)", " *** ERROR RETURN FROM INDX29 ***");
        vur::print("(5X,A,I3)", "ERROR FLAG =", ISTAT);
        vur::print("(5X,A,I3,A,I3,A,I3,A,I3)", "I =", I, "   K =", K, "   M =", M, "   N =", N);
        return 0;
    }
    // For M = 3 and N = 2, block (2,2) is 2 + 2 * 1 = 4 by rows and 2 + 3 * 1 = 5 by columns.
    if (ITYP > 4) return IORD >= 2 ? K + N * (I - 1) : I + M * (K - 1);
    // A block below the diagonal gets the number of its mirror image above it: (3,1) and (1,3)
    // both give 1 + 3 = 4.
    if (ITYP == 4) {
        if (I < K) return I + K * (K - 1) / 2;
        if (I == K) return I * (I + 1) / 2;
        return K + I * (I - 1) / 2;
    }
    if (I == K) return I;
    ISTAT = -1;
    vur::print("(A)", " *** ERROR RETURN FROM INDX29 ***");
    vur::print("(5X,A,I3)", "ERROR FLAG =", ISTAT);
    vur::print("(5X,A,I3,A,I3,A,I3)", "I =", I, "   K =", K, "   ITYP =", ITYP);
    return 0;
}

void DUMP_MATRIX_CONTROL_DATA(int MDI, int IPMDI, int MODE) {
    vur::print("(5X,A)", "DUMP OF MATRIX CONTROL DATA");
    if (IERR() < 0) {
        vur::print("(5X,A)", "THE DUMP IS PROHIBITED BY THE ERROR FLAG");
        return;
    }
    if (!cd_array_valid(MDI) || IPMDI < 1) return;
    const int it = cd(MDI, IPMDI + 2);
    if (it < 2) {
        vur::print("(A,I4)", " IT=", it);
        return;
    }
    const int ma = cd(MDI, IPMDI + 3), ipma = cd(MDI, IPMDI + 4), nrp = cd(MDI, IPMDI + 5), ncp = cd(MDI, IPMDI + 6);
    vur::print("(A,I4,A,I9,A,I4,A,I4,A,I9,A,I5,A,I5)", " MDI=", MDI, " IPMDI=", IPMDI, " IT=", it, " MA=", ma, " IPMA=",
               ipma, " NRP=", nrp, " NCP=", ncp);
    if (it == 105 || nrp < 1 || nrp > MAX_PRINTED_PARTITIONS) return;
    std::vector<int> rows(static_cast<std::size_t>(nrp + 1), 0);
    // The boundaries begin behind the seven header words; the row read moves pos on to the
    // columns.
    int pos = IPMDI + 7;
    NCDR01(MDI, pos, nrp + 1, rows);
    print_list("MATRIX OF ROW PARTITIONS", rows, "(10I8)");
    std::vector<int> cols;
    if (ncp >= 1 && ncp <= MAX_PRINTED_PARTITIONS) {
        cols.assign(static_cast<std::size_t>(ncp + 1), 0);
        NCDR01(MDI, pos, ncp + 1, cols);
    }
    print_list("MATRIX OF COLUMN PARTITIONS", cols, "(10I8)");
    if (MODE != 2) return;
    SupermatrixEntry e;
    // The words above are printed even if they make no sense; the pointer list is read only when
    // the entry passes the full check, because its length is computed from the counts.
    if (read_supermatrix_entry(MDI, IPMDI, e) != 0) return;
    std::vector<int> list(static_cast<std::size_t>(block_count(e) + 2), 0);
    int lp = e.IPMA;
    NCDR01(e.MA, lp, static_cast<int>(list.size()), list);
    vur::print("(5X,A)", "ADDRESSES TO THE SUBMATRICES");
    vur::print("(5X,A,I5)", "FILE :", list[0]);
    print_list("", std::span<const int>(list).subspan(2), "(10I12)");
}

// Gives storage in the file to the blocks of an entry that already exists; nothing is allocated
// until that entry has passed its check. IERR ends as -2 for a bad argument, -3 for an invalid
// entry and -4 when IAMD03 reports -3; other flags of IAMD03 are kept.
void ALSM03(int MDI, int IPMDI, int IFILE) {
    if (IERR() < 0) return;
    const int ipswal = SAFE.IPSWAL;
    if (ipswal > 0) {
        vur::print_empty(1);
        vur::print("(5X,A,I5,A,I9,A,I5)", "ENTERING ALSM03 : MDI=", MDI, " IPMDI=", IPMDI, " IFILE=", IFILE);
    }
    const int file = std::abs(IFILE);
    int code = 0;
    SupermatrixEntry e;
    if (file < 1 || file > SAFE.NMDF || !cd_array_valid(MDI) || IPMDI < 1) {
        code = -2;
    } else {
        code = read_supermatrix_entry(MDI, IPMDI, e);
    }
    if (code == 0) {
        const std::vector<long> sizes = supermatrix_block_sizes(e);
        int lp = e.IPMA;
        // File number and a 0 lead the list; SCDW00 moves lp on, so the pointers follow from the
        // third word.
        SCDW00(e.MA, lp, file);
        SCDW00(e.MA, lp, 0);
        auto& buffer = CONTROL_RECORD_BUFFER.word;
        std::size_t k = 0;
        while (k < sizes.size() && code == 0) {
            const int chunk = static_cast<int>(std::min<std::size_t>(POINTERS_PER_WRITE, sizes.size() - k));
            for (int j = 1; j <= chunk; ++j, ++k) {
                int f = file;
                const int ptr = IAMD03(f, static_cast<int>(sizes[k]));
                if (IERR() < 0) {
                    // An account that cannot take the block leaves the matrix incomplete.
                    code = IERR() == -3 ? -4 : IERR();
                    break;
                }
                buffer(j) = ptr;
            }
            if (code != 0) break;
            NCDW01(e.MA, lp, chunk, std::span<const int>(&buffer(1), static_cast<std::size_t>(chunk)));
            if (IERR() < 0) code = -1;
        }
    }
    if (code != 0) {
        vur::print_empty(3);
        vur::print("(A)", " *** ERROR RETURN FROM ALSM03 ***");
        vur::print("(5X,A,I3)", "ERROR FLAG =", code);
        vur::print("(5X,A,I5,A,I9,A,I5)", "ENTERING ALSM03 : MDI=", MDI, " IPMDI=", IPMDI, " IFILE=", IFILE);
        if (code != -2) {
            vur::print("(5X,A)", "DUMP OF MDI OF THE SUPERMATRIX IS ATTEMPTED");
            // The dump refuses to run while IERR is negative, so the flag is lifted for its
            // duration; code replaces it afterwards.
            const int kept = IERR();
            if (kept < 0) IERR() = 0;
            DUMP_MATRIX_CONTROL_DATA(MDI, IPMDI, 1);
            IERR() = kept;
            vur::print("(5X,A,2I4)", "VALUES OF ELEMENTS MAXSUB AND NCDA OF COMMON/SAFE/ :", SAFE.MAXSUB, SAFE.NCDA);
        }
        IERR() = code;
    }
    if (ipswal > 0) vur::print("(5X,A,I5)", "LEAVING ALSM03 : IFILE=", IFILE);
}

// Releases data before description: the blocks, then the pointer list, then the entry, because
// blocks are found through the list and the list through the entry. Type 105 is a single area
// whose size is word 6 times word 7 of the entry; for types below 2 only a three-word entry is
// released.
void RESM03(int MDI, int IPMDI) {
    if (IERR() < 0) return;
    const int ipswal = SAFE.IPSWAL;
    if (ipswal >= 2) vur::print("(5X,A,I4,A,I6)", "ENTERING RESM03 : MDI=", MDI, " IPMDI=", IPMDI);
    if (ipswal >= 1) vur::print("(A,I8)", "     RELEASE OF MATRIX WITH POINTER TO MDI =", IPMDI);
    int status = 0;
    if (!cd_array_valid(MDI) || IPMDI < 1) {
        status = -2;
    } else {
        const int it = cd(MDI, IPMDI + 2);
        if (it == 105) {
            const int file = cd(MDI, IPMDI + 3), ptr = cd(MDI, IPMDI + 4);
            const long words = static_cast<long>(cd(MDI, IPMDI + 5)) * cd(MDI, IPMDI + 6);
            if (file >= 1 && file <= SAFE.NMDF && ptr >= 1 && words > 0) REMD03(file, ptr, static_cast<int>(words));
            if (IERR() >= 0) RECD03(MDI, IPMDI, 7);
        } else if (it < 2) {
            RECD03(MDI, IPMDI, 3);
        } else {
            SupermatrixEntry e;
            status = read_supermatrix_entry(MDI, IPMDI, e);
            if (status == 0) {
                const std::vector<long> sizes = supermatrix_block_sizes(e);
                std::vector<int> list(sizes.size() + 2, 0);
                int lp = e.IPMA;
                NCDR01(e.MA, lp, static_cast<int>(list.size()), list);
                const int file = list[0];
                for (std::size_t k = 0; k < sizes.size() && IERR() >= 0; ++k) {
                    // Only positive pointers are addresses; PSMS05 reports 0 as a zero block and a
                    // negative one as temporarily zero.
                    if (list[k + 2] > 0) REMD03(file, list[k + 2], static_cast<int>(sizes[k]));
                }
                if (IERR() >= 0) RECD03(e.MA, e.IPMA, static_cast<int>(list.size()));
                if (IERR() >= 0) RECD03(MDI, IPMDI, e.length());
            }
        }
        if (status == 0 && IERR() != 0) status = IERR();
    }
    if (status > 0) {
        if (ipswal >= 0) {
            vur::print_empty(2);
            vur::print("(A)", " *** WARNING FROM RESM03 ***");
            vur::print("(5X,A,I3)", "STATUS FLAG =", status);
            vur::print("(5X,A)", "DUMP OF MDI OF THE SUPERMATRIX IS ATTEMPTED");
            int stored = 0, allocated = 0;
            PSMS05(MDI, IPMDI, 3, stored, allocated);
        }
        IERR() = status;
    } else if (status < 0) {
        // A status of -2 is kept and any other negative one becomes -1, so -3 from the reader
        // arrives as -1.
        IERR() = status == -2 ? -2 : -1;
        vur::print_empty(3);
        vur::print("(A)", " *** ERROR RETURN FROM RESM03 ***");
        vur::print("(5X,A,I3)", "ERROR FLAG =", IERR());
    }
    if (ipswal >= 2) vur::print("(5X,A)", "LEAVING RESM03");
}

// Releases element IMARS of CD array 38 together with supermatrices it refers to in CD array 41.
// Word 1 of the element is its type, word 2 a reference, and word 3 the start of a list in CD
// array 39 that leads to further references in CD array 40.
void RMAR03(int IMARS) {
    if (IERR() < 0) return;
    const int ipswal = SAFE.IPSWAL;
    const int nw = SAFE.NWMARS;
    const int entry = (IMARS - 1) * nw + 1;
    if (ipswal >= 1) vur::print("(A,5X,A,I5)", " ENTERING RMAR03", "IP38 =", entry);
    if (IMARS < 1 || nw < 3) {
        IERR() = -2;
        vur::print_empty(3);
        vur::print("(A)", " *** ERROR RETURN FROM RMAR03 ***");
        vur::print("(A,I5)", " ERROR FLAG =", -2);
        return;
    }
    auto release = [&](int ref) {
        if (ref <= 0 || IERR() < 0) return;
        RESM03(41, ref);
        if (IERR() < 0) {
            IERR() = 2;
            vur::print("(A)", " *** WARNING FROM RMAR03 ***");
            vur::print("(A,I5)", " ERROR FLAG =", 2);
            vur::print("(A)", "     Failure to release data.");
        }
    };
    const int type = cd(38, entry);
    release(cd(38, entry + 1));
    const int ip39 = cd(38, entry + 2);
    // The CD-39 list has one word per element of the type: the length word 34 of its CD-12 area.
    const int f12 = type >= 1 ? cd(11, SAFE.NWTYPE * (type - 1) + 13) : 0;
    const int ip33 = f12 >= 1 ? cd(12, f12 + 32) : 0;
    const int n33 = f12 >= 1 ? cd(12, f12 + 33) : 0;
    const int nwretr = SAFE.NWRETR;
    for (int j = 1; ip39 >= 1 && j <= n33 && IERR() >= 0; ++j) {
        const int ip40 = cd(39, ip39 + j - 1);
        if (ip40 <= 0) continue;
        const int w33 = ip33 >= 1 ? cd(33, ip33 + j - 1) : 0;
        // A negative word from CD array 33 is a negated block count: with -2 and NWRETR = 4,
        // references sit at ip40 + 1 to ip40 + 3 and at ip40 + 5 to ip40 + 7. The first word of a
        // block is passed over.
        const int blocks = w33 < 0 ? -w33 : 1;
        for (int b = 0; b < blocks && IERR() >= 0; ++b) {
            for (int w = 2; w <= nwretr && IERR() >= 0; ++w) release(cd(40, ip40 + b * nwretr + w - 1));
        }
    }
    std::vector<int> words(static_cast<std::size_t>(nw), 0);
    int pos = entry;
    // Copied before CDAC01 works on the entry, because the trace at the end prints what it held.
    // NCDR01 moves pos, hence the reset further down.
    NCDR01(38, pos, nw, words);
    if (IERR() >= 0 && ip39 >= 1 && n33 > 0) RECD03(39, ip39, n33);
    pos = entry;
    if (IERR() >= 0) CDAC01(38, pos, nw, 0);
    if (IERR() < 0) {
        vur::print_empty(3);
        vur::print("(A)", " *** ERROR RETURN FROM RMAR03 ***");
        vur::print("(A,I5)", " ERROR FLAG =", IERR());
        return;
    }
    if (ipswal >= 1) {
        vur::print("(A,5X,A,I5)", " LEAVING  RMAR03", "NMARS =", SAFE.NMARS);
        vur::print("(A)", "MPMARS :");
        for (std::size_t i = 0; i < words.size(); i += 10) {
            const std::span<const int> part = std::span<const int>(words).subspan(i, std::min<std::size_t>(10, words.size() - i));
            vur::print("(A,I5,A,10I5)", " IMARS =", IMARS, " :", part);
        }
    }
}

// Copies the entry at IPMDI of CD array MDI to position IPOS of the integer work area and sets
// NEXT to the position behind it; MDI = 0 places three zeros. On failure NEXT keeps its value.
void MDIR29(int MDI, int IPMDI, int IPOS, int& NEXT) {
    if (IERR() < 0) return;
    const int niwork = SAFE.NIWORK;
    auto outside = [&]() {
        // This flag is positive, so a test for negative IERR passes it by; PSMS05 tests for
        // nonzero after the call.
        IERR() = 2906;
        vur::print("(A)", " *** ERROR detected by MDIR29 ***");
        vur::print("(A,I5)", "     Array pointer outside IWORK. Error flag =", 2906);
    };
    auto& area = INTEGER_WORK_AREA.words;
    if (niwork < 1) return outside();
    if (static_cast<long>(area.size()) < niwork) {
        try {
            area.resize(static_cast<std::size_t>(niwork), 0);
        } catch (const std::bad_alloc&) {
            vur::print("(A,I0)", " *** ERROR: INTEGER_WORK_AREA exceeds its limit of ", static_cast<long long>(area.size()));
            return outside();
        }
    }
    if (IPOS < 1 || IPOS > niwork || (IPOS > niwork - 8 && IPOS != niwork)) return outside();
    // The entry is read whole and placed only when all of it fits.
    std::vector<int> entry(3, 0);
    if (MDI != 0) {
        int pos = IPMDI;
        NCDR01(MDI, pos, 3, entry);
        if (IERR() >= 0 && entry[2] > 1) {
            entry.resize(7, 0);
            NCDR01(MDI, pos, 4, std::span<int>(entry).subspan(3));
            if (IERR() >= 0 && entry[2] < 6) {
                // NRP + NCP + 2 fits both kinds of entry: NRP = 3 with NCP = -1 gives the 4 row
                // boundaries, and with NCP = 2 the 4 row and 3 column boundaries.
                const long more = static_cast<long>(entry[5]) + entry[6] + 2;
                if (more < 0 || more > niwork) return outside();
                entry.resize(static_cast<std::size_t>(7 + more), 0);
                NCDR01(MDI, pos, static_cast<int>(more), std::span<int>(entry).subspan(7));
            }
        }
        if (IERR() < 0) {
            const int flag = IERR();
            vur::print("(A)", " *** VUR-Error detected by MDIR29 ***");
            vur::print("(A,I5)", "     VUR Error flag =", flag);
            return;
        }
    }
    const long length = static_cast<long>(entry.size());
    // IPOS equal to NIWORK asks for the entry at the very end of the area: with NIWORK = 100 and
    // 11 words it starts at 90 and NEXT becomes 101.
    const long start = IPOS == niwork ? niwork - length + 1 : IPOS;
    if (start < 1 || start + length - 1 > niwork) return outside();
    std::copy(entry.begin(), entry.end(), area.begin() + (start - 1));
    NEXT = static_cast<int>(start + length);
}

// Prints an entry from its raw words; the helper word counts from 1 and gives 0 past the end, so a
// short entry can be printed too.
void PRINT_SUPERMATRIX_HEADER(std::span<const int> ENTRY) {
    auto word = [&](std::size_t i) { return i <= ENTRY.size() ? ENTRY[i - 1] : 0; };
    vur::print("(A,2I6)", "     IDENTIFICATION             :", word(1), word(2));
    vur::print("(A,I6)", "     SUPERMATRIX TYPE           :", word(3));
    const int it = word(3);
    if (it == 105) {
        vur::print("(A,I6)", "     FILE NUMBER                :", word(4));
        return;
    }
    if (it < 2 || it > 5) return;
    vur::print("(A,I6)", "     CD ARRAY NO. CONTAINING MA :", word(4));
    vur::print("(A,I6)", "     POINTER WITHIN CD ARRAY    :", word(5));
    vur::print("(A,I6)", "     ROW PARTITIONS             :", word(6));
    vur::print("(A,I6)", "     COLUMN PARTITIONS          :", word(7));
    const std::size_t nr = static_cast<std::size_t>(std::max(0, word(6) + 1));
    const std::size_t nc = it == 5 ? static_cast<std::size_t>(std::max(0, word(7) + 1)) : 0;
    auto lines = [&](const char* title, std::size_t from, std::size_t count) {
        for (std::size_t i = 0; i < count; i += 12) {
            const std::span<const int> part = ENTRY.subspan(from - 1 + i, std::min<std::size_t>(12, count - i));
            vur::print("(A,12I6)", i == 0 ? title : "                                 ", part);
        }
    };
    // The counts come from the entry itself and are cut to the words present, which keeps subspan
    // in range. With 4 row boundaries from word 8, the column boundaries start at word 12.
    lines("     ROWWISE POINTERS           :", 8, std::min(nr, ENTRY.size() >= 7 ? ENTRY.size() - 7 : 0));
    if (nc > 0) lines("     COLUMNWISE POINTERS        :", 8 + nr, std::min(nc, ENTRY.size() >= 7 + nr ? ENTRY.size() - 7 - nr : 0));
}

// Lists the blocks and measures how full they are. NWALL sums the sizes of blocks with a positive
// address, NWSTOR their nonzero words; both start at 0 and keep partial sums after a failure. IOP
// above 1 adds the header.
void PSMS05(int MDI, int IPMDI, int IOP, int& NWSTOR, int& NWALL) {
    NWSTOR = 0;
    NWALL = 0;
    if (!cd_array_valid(MDI) || IPMDI < 1) {
        IERR() = -1;
        vur::print("(A)", " *** ERROR RETURN FROM PSMS05 ***");
        vur::print("(5X,A,I3)", "ERROR FLAG =", -1);
        vur::print("(5X,A,I4,A,I6,A,I6)", "IARA =", MDI, "  IPA =", IPMDI, "  IOP =", IOP);
        return;
    }
    if (IOP > 1) {
        vur::print("(A,I19)", "     CD ARRAY CONTAINING MDI    :", MDI);
        vur::print("(A,I6)", "     POINTER WITHIN CD ARRAY    :", IPMDI);
    }
    int next = 0;
    MDIR29(MDI, IPMDI, 1, next);
    if (IERR() != 0) return;
    // The entry was placed at position 1, so next - 1 is its length.
    const std::span<const int> entry(INTEGER_WORK_AREA.words.data(), static_cast<std::size_t>(next - 1));
    if (IOP > 1) PRINT_SUPERMATRIX_HEADER(entry);
    long zeros = 0;
    auto submatrix = [&](int row, int col, int file, int address, long size) {
        if (address == 0) {
            vur::print("(A,A,I4,A,I4,A)", "     SUBMATRIX :", "    ROW:", row, "   COLUMN:", col, "    IS EQUAL TO ZERO");
            return;
        }
        if (address < 0) {
            vur::print("(A,A,I4,A,I4,A)", "     SUBMATRIX :", "    ROW:", row, "   COLUMN:", col,
                       "     THE SUBMATRIX IS TEMPORARY ZERO");
            return;
        }
        vur::print("(A,A,I4,A,I4,A,I12,A,I12)", "     SUBMATRIX :", "    ROW:", row, "   COLUMN:", col,
                   "    ADDRESS IN FILE:", address, "    SIZE:", static_cast<int>(size));
        NWALL += static_cast<int>(size);
        std::vector<int> values(static_cast<std::size_t>(size), 0);
        int ipt = address;
        MARS02(file, ipt, static_cast<int>(size), values);
        if (IERR() < 0) return;
        // Values are compared as integers, so only words with no bit set count as zero, whatever
        // kind of number the matrix holds.
        const long z = std::count(values.begin(), values.end(), 0);
        zeros += z;
        NWSTOR += static_cast<int>(size - z);
    };
    const int it = entry.size() >= 3 ? entry[2] : 0;
    if (it == 105) {
        submatrix(1, 1, entry[3], entry[4], static_cast<long>(entry[5]) * entry[6]);
    } else if (it >= 2 && it <= 5) {
        SupermatrixEntry e;
        if (read_supermatrix_entry(MDI, IPMDI, e) != 0) return;
        const std::vector<long> sizes = supermatrix_block_sizes(e);
        const auto places = supermatrix_block_places(e);
        std::vector<int> list(sizes.size() + 2, 0);
        int lp = e.IPMA;
        NCDR01(e.MA, lp, static_cast<int>(list.size()), list);
        for (std::size_t k = 0; k < sizes.size() && IERR() >= 0; ++k)
            submatrix(places[k].first, places[k].second, list[0], list[k + 2], sizes[k]);
    } else {
        return;
    }
    if (IERR() < 0) return;
    vur::print("(A,I8,A,I8,A,I8,A,I8,A)", "     MATRIX ", NWSTOR, " WORDS STORED,", NWALL, " WORDS ALLOCATED,",
               static_cast<int>(zeros), " ZERO WORDS,", NWSTOR, " Values different from zero.");
    // The product is formed in long before the division: 250 zeros in 1000 words give 25. The
    // fraction is dropped, and a matrix without allocated words gives 0.
    const int percent = NWALL > 0 ? static_cast<int>(100 * zeros / NWALL) : 0;
    vur::print("(5X,I4,A)", percent, " PERCENT ZEROES.");
}
