// The grid kinematics file: zero fill, MD-file matrix transpose and word dump.
#include "timesim/grid_kinematics_file.hpp"

#include <algorithm>
#include <vector>

#include "database/vur/allocation_accounts.hpp"
#include "state/run/data_handling_control.hpp"
#include "database/vur/md_transfers.hpp"
#include "elements/linear_algebra.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "state/sea/grid_model.hpp"
#include "timesim/grid_simulation.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

// The 40960-word work buffer of the zero fill and the dump ("FWORK" in the messages).
std::vector<float>& fwork() {
    // One buffer is shared by CLEAR_KINEMATICS_FILE and WKNDMP and keeps its contents between
    // calls, so each user must fill it before reading from it.
    static std::vector<float> buffer(FWORK_WORDS, 0.0f);
    return buffer;
}

// Word pointers are passed to the transfer routines as int, so sums formed in long are held
// against this limit before they are narrowed.
constexpr long LARGEST_POINTER = 2147483647L;

}  // namespace

void CLEAR_KINEMATICS_FILE(const int& file, int& pointer, const int& MPOINT, const int& NTOT, const int& P1) {
    std::vector<float>& zero = fwork();
    // The refill is needed on each call, since a dump by WKNDMP leaves file words in the same
    // buffer.
    std::fill(zero.begin(), zero.end(), 0.0f);
    const long area = (static_cast<long>(MPOINT) + 1) * (static_cast<long>(P1) + 6L * NTOT);
    // Whole blocks are written, so the zeros run past the area by 1 to 40960 words, and that room
    // must exist on the file. With MPOINT = 1024, P1 = 100 and NTOT = 300 the area is 1025 * 1900
    // = 1947500 words, giving 47 + 1 = 48 blocks or 1966080 words.
    const long blocks = area / FWORK_WORDS + 1;
    for (long b = 0; b < blocks && SAFE.IERR >= 0; ++b) MAWT02(file, pointer, FWORK_WORDS, zero);
}

// Walks the matrix in blocks of at most MSUB rows by NSUB columns. Each block is read column piece
// by column piece into work, then written out row by row, so only one block is in memory at a
// time. Element (r, c) moves from IP1 + (c - 1) M + (r - 1) to IP2 + (r - 1) N + (c - 1). A
// failure midway leaves the blocks already written on the second file.
void TRANSP(const int& IP1, const int& MDFIL1, const int& IP2, const int& MDFIL2, const int& M, const int& N,
            const int& MSUB, const int& NSUB, const int& NW, std::span<float> work, int& IERR) {
    // Captures by reference, so the trace on entry shows the caller's IERR and the one on leaving
    // shows the result.
    const auto parameters = [&] {
        fio::write(SAFE.IW, "(A,10I10)", "IP1,MDFIL1,IP2,MDFIL2,M,N,MSUB,NSUB,NW,IERR=", IP1, MDFIL1, IP2, MDFIL2, M, N,
                   MSUB, NSUB, NW, IERR);
    };
    const bool trace = SAFE.IPSWMD >= 1;
    if (trace) {
        fio::write(SAFE.IW, "(A)", "ENTERING TRANSP");
        parameters();
    }
    const auto leave = [&] {
        if (!trace) return;
        fio::write(SAFE.IW, "(A)", "LEAVING  TRANSP");
        parameters();
    };
    const bool positive = IP1 > 0 && MDFIL1 > 0 && IP2 > 0 && MDFIL2 > 0 && M > 0 && N > 0 && MSUB > 0 && NSUB > 0;
    // The work array holds a full block of MSUB * NSUB words plus one gathered row of NSUB words.
    // Blocks of 200 x 200 need 200 * 201 = 40200 words, which fits in TRANSP_WORK_WORDS.
    if (!positive || static_cast<long>(NW) < static_cast<long>(NSUB) * (MSUB + 1L)) {
        IERR = -1;
        fio::write(SAFE.IW, "(A)", "INPUT ERROR IN TRANSP ");
        parameters();
        return leave();
    }
    // NW is only what the caller claims; the span's real length is tested as well, because subspan
    // does no bounds check.
    if (static_cast<long>(work.size()) < static_cast<long>(NSUB) * (MSUB + 1L)) {
        report_table_limit("TRANSP WORK", static_cast<int>(work.size()), NSUB * (MSUB + 1));
        IERR = -1;
        return leave();
    }
    // Keeps the narrowing of the pointers to int inside the block loops free of overflow.
    if (static_cast<long>(IP1) + static_cast<long>(M) * N > LARGEST_POINTER ||
        static_cast<long>(IP2) + static_cast<long>(M) * N > LARGEST_POINTER) {
        IERR = -1;
        fio::write(SAFE.IW, "(A)", "INPUT ERROR IN TRANSP ");
        parameters();
        return leave();
    }
    IERR = 0;
    // Start of the row buffer, placed behind the largest possible block so that gathering a row
    // cannot overwrite block data.
    const long tail = static_cast<long>(MSUB) * NSUB;
    for (int c0 = 1; c0 <= N; c0 += NSUB) {
        const int nc = std::min(NSUB, N - c0 + 1);
        for (int r0 = 1; r0 <= M; r0 += MSUB) {
            // The last block may be short: with M = 1025 and MSUB = 200 it starts at row 1001 and
            // has 25 rows.
            const int nr = std::min(MSUB, M - r0 + 1);
            for (int j = 0; j < nc; ++j) {
                int p = static_cast<int>(IP1 + static_cast<long>(c0 - 1 + j) * M + (r0 - 1));
                // Columns are packed with stride nr, not MSUB, so a short block stays contiguous;
                // the row copy below must use the same stride.
                MARD02(MDFIL1, p, nr, work.subspan(static_cast<std::size_t>(j) * nr, static_cast<std::size_t>(nr)));
            }
            if (SAFE.IERR < 0) {
                IERR = SAFE.IERR;
                fio::write(SAFE.IW, "(A)", "ERROR IN MARD02 CALLED FROM TRANSP ");
                parameters();
                return leave();
            }
            for (int i = 0; i < nr; ++i) {
                const std::span<float> row = work.subspan(static_cast<std::size_t>(tail), static_cast<std::size_t>(nc));
                // Gathers row i of the block by stepping nr words from column to column, which
                // lets the row go out in one contiguous write.
                LINALG_SCOPY(nc, work.subspan(static_cast<std::size_t>(i)), nr, row, 1);
                int p = static_cast<int>(IP2 + static_cast<long>(r0 - 1 + i) * N + (c0 - 1));
                MAWT02(MDFIL2, p, nc, row);
            }
            if (SAFE.IERR < 0) {
                IERR = SAFE.IERR;
                fio::write(SAFE.IW, "(A)", "ERROR IN MAWT02 CALLED FROM TRANSP ");
                parameters();
                return leave();
            }
        }
    }
    leave();
}

void WKNDMP(const int& file, const int& pointer, const int& nw, int& status) {
    const auto error = [&](int flag) {
        status = flag;
        ADVANCE_LISTING_LINES(2);
        fio::write(LISTING_CONTROL.LU, "(A/A,I5)", " *** ERROR RETURN FROM WKNDMP", "     ERROR FLAG = ", status);
    };
    // Must come before the read, because the span is laid over a buffer of fixed size.
    if (nw > FWORK_WORDS) {
        error(-2);
        ADVANCE_LISTING_LINES(1);
        fio::write(LISTING_CONTROL.LU, "(A,A,I10,A,I10)", "     PROBLEM TOO BIG FOR COMMON /FWORK/,", " NWWKIN=", nw,
                   " MBUF =", FWORK_WORDS);
        return;
    }
    if (nw <= 0) return;
    std::vector<float>& buffer = fwork();
    // The transfer works on a copy, so pointer + i in the listing still counts from the first
    // dumped word.
    int p = pointer;
    MARD02(file, p, nw, std::span<float>(buffer.data(), static_cast<std::size_t>(nw)));
    if (SAFE.IERR < 0) return error(-1);
    for (int i = 0; i < nw; ++i) {
        ADVANCE_LISTING_LINES(1);
        fio::write(LISTING_CONTROL.LU, "(A,I10,1PE15.6)", " WKNDMP WKNBUF:", pointer + i, buffer[static_cast<std::size_t>(i)]);
    }
}

namespace {

constexpr int SHUFF2_BUFFER_WORDS = 25229;   // output buffer of the final format
constexpr int FINAL_STEP_WORDS = 56;         // 8 corners of 7 channels
constexpr int MAX_P1 = GRID_MAX_LINES * GRID_MAX_COLUMNS;   // points of level 1
constexpr int GRID_MAX_STEPS = 8192;                         // MPOINT = 2^n, n at most 13

void error_return(const char* routine, int status) {
    ADVANCE_LISTING_LINES(2);
    fio::write(LISTING_CONTROL.LU, "(A,A/A,I5)", " *** ERROR RETURN FROM ", routine, "     ERROR FLAG = ", status);
}

// Reports a value outside 0..limit and returns false. Callers chain the tests with ||, so only the
// first failing value is reported.
bool within(const char* table, int limit, int value) {
    if (value >= 0 && value <= limit) return true;
    report_table_limit(table, limit, value);
    return false;
}

}  // namespace

// Turns the generated area, stored as one run of MPOINT + 1 step values per channel, into rows of
// N words per time step on the second file. The start of the new area goes back in word_pointer,
// which SHUFF2 needs as input. The first file is only read here.
void SHUFF1(const int& mdfile_a, const int& mdfile_b, long& word_pointer, int& status) {
    status = 0;
    const auto fail = [&] {
        status = -1;
        error_return("SHUFF1", status);
    };
    // 1. Header and the level-1 point count.
    Table1<int, 24> h{};
    Table1<int, GRID_MAX_LEVELS> NPOLEV{};
    int p = 110;
    MARI02(mdfile_a, p, 24, std::span<int>(h.data(), 24));
    if (SAFE.IERR < 0) return fail();
    // Header word 16 points to the table of points per level, so the header has to be read first.
    p = h(16);
    MARI02(mdfile_a, p, GRID_MAX_LEVELS, std::span<int>(NPOLEV.data(), GRID_MAX_LEVELS));
    if (SAFE.IERR < 0) return fail();
    const int MPOINT = h(3), NTOT = h(24), P1 = NPOLEV(1);
    if (!within("MPOINT", GRID_MAX_STEPS, MPOINT) || !within("NTOT", GRID_MAX_POINTS, NTOT) ||
        !within("NPOLEV", MAX_P1, P1))
        return fail();
    // 2. The intermediate area on the second file.
    const int N = P1 + 6 * NTOT;
    int file = mdfile_b;
    const int IPOUT = IAMD03(file, (MPOINT + 1) * N);
    if (SAFE.IERR < 0) return fail();
    word_pointer = IPOUT;
    // 3. Transpose of the generated kinematics area.
    std::vector<float> work(TRANSP_WORK_WORDS);
    int ierr = 0;
    TRANSP(h(23), mdfile_a, IPOUT, mdfile_b, MPOINT + 1, N, 200, 200, TRANSP_WORK_WORDS, work, ierr);
    // Both flags are tested because TRANSP reports a wrong argument through ierr alone.
    if (ierr < 0 || SAFE.IERR < 0) return fail();
    // 4. Listing.
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 2) {
        ADVANCE_LISTING_LINES(3);
        fio::write(LISTING_CONTROL.LU, "(A,10I11:/(15X,10I11))", " SHUFF1 IHELP :", std::span<const int>(h.data(), 24));
    }
    if (level == 7) {
        const int nw = (MPOINT + 1) * N;
        ADVANCE_LISTING_LINES(1);
        fio::write(LISTING_CONTROL.LU, "(A,A,I11,A,I11)", " SHUFF1 WAVE KINEMATICS FILE ON INTERMEDIATE FORMAT:", " IP=",
                   IPOUT, " NW=", nw);
        // Preset to 0 because WKNDMP sets its status only on an error.
        int st = 0;
        WKNDMP(mdfile_b, IPOUT, nw, st);
        if (st < 0) return fail();
    }
}

// Expects the intermediate area of SHUFF1 at word_pointer. It reads the cell table into memory,
// releases the old areas on the first file, allocates the final ones there and fills them cell by
// cell, step by step within a cell. The header is rewritten last, after the end address has been
// checked.
void SHUFF2(const int& mdfile_b, const long& word_pointer, const int& mdfile_a, long& words_written, int& status) {
    status = 0;
    const auto fail = [&](int flag) {
        status = flag;
        error_return("SHUFF2", status);
    };
    // 1. Header, the level-1 point count and the cell table.
    Table1<int, 26> h{};
    Table1<int, GRID_MAX_LEVELS> NPOLEV{};
    int p = 110;
    MARI02(mdfile_a, p, 26, std::span<int>(h.data(), 26));
    if (SAFE.IERR < 0) return fail(-1);
    p = h(16);
    MARI02(mdfile_a, p, GRID_MAX_LEVELS, std::span<int>(NPOLEV.data(), GRID_MAX_LEVELS));
    if (SAFE.IERR < 0) return fail(-1);
    const int MPOINT = h(3), NTOT = h(24), NCEL = h(26), P1 = NPOLEV(1);
    if (!within("MPOINT", GRID_MAX_STEPS, MPOINT) || !within("NTOT", GRID_MAX_POINTS, NTOT) ||
        !within("NPOLEV", MAX_P1, P1) || !within("NCEL", GRID_MAX_CELLS, NCEL))
        return fail(-1);
    if (word_pointer < 1 || word_pointer > LARGEST_POINTER) {
        report_table_limit("IPOUT", static_cast<int>(LARGEST_POINTER), static_cast<int>(std::min(word_pointer, LARGEST_POINTER)));
        return fail(-1);
    }
    // Eight corner point numbers per cell. They are loaded now because the table's place on the
    // file is released further down.
    std::vector<int> cells(8 * static_cast<std::size_t>(NCEL));
    p = h(25);
    if (NCEL > 0) MARI02(mdfile_a, p, 8 * NCEL, cells);
    if (SAFE.IERR < 0) return fail(-1);
    // Corner numbers count from 1 and are used to compute file addresses, so one outside 1..NTOT
    // would fetch words of another row or from outside the area.
    for (const int c : cells)
        if (c < 1 || c > NTOT) {
            report_table_limit("NTOT", NTOT, c);
            return fail(-1);
        }
    // 2. The generated area and the cell table after it are released.
    const int S = MPOINT + 1;
    const int N = P1 + 6 * NTOT;
    // One release covers both areas, which relies on the cell table lying directly behind the
    // generated kinematics. SHUFF1 must already have transposed that area.
    REMD03(mdfile_a, h(23), S * N + 8 * NCEL);
    if (SAFE.IERR < 0) return fail(-1);
    // 3. New cell table and the final area.
    int file = mdfile_a;
    const int table = NCEL > 0 ? IAMD03(file, 8 * NCEL) : 0;
    const int NWALL = FINAL_STEP_WORDS * NCEL * S;
    const int IPWKIN = NWALL > 0 ? IAMD03(file, NWALL) : 1;   // no cell: an empty final area
    if (SAFE.IERR < 0) return fail(-1);
    p = table;
    if (NCEL > 0) MAWI02(mdfile_a, p, 8 * NCEL, cells);
    if (SAFE.IERR < 0) return fail(-1);
    // 4. Per cell and step the 8 corners' 7 channels, gathered from the rows of the intermediate area.
    std::vector<float> buffer(SHUFF2_BUFFER_WORDS);
    int used = 0;
    int IPBUF = IPWKIN;
    // Writes the filled part of the buffer and empties it. IPBUF is moved on by the transfer
    // itself, so successive flushes join up without a gap.
    const auto flush = [&] {
        if (used > 0) MAWT02(mdfile_a, IPBUF, used, std::span<const float>(buffer.data(), static_cast<std::size_t>(used)));
        used = 0;
        return SAFE.IERR >= 0;
    };
    const long IPOUT = word_pointer;
    for (int c = 0; c < NCEL; ++c)
        for (int s = 1; s <= S; ++s) {
            // A step's 56 words are never split between two writes: 450 steps fill 25200 of the
            // 25229 words, and the next step triggers a flush.
            if (SHUFF2_BUFFER_WORDS - used < FINAL_STEP_WORDS && !flush()) return fail(-1);
            for (int k = 0; k < 8; ++k) {
                const int pt = cells[static_cast<std::size_t>(8 * c + k)];
                float* to = buffer.data() + used + 7 * k;
                const long row = IPOUT + static_cast<long>(s - 1) * N;
                int q = 0;
                // Points below level 1 have no first channel on the file, so it is set to 0 and
                // their 6 words go to places 2 to 7. They start after 7 P1 words, and 7 P1 + 6 (pt
                // - P1 - 1) = P1 + 6 (pt - 1); with P1 = 100, point 101 is at offset 700.
                if (pt > P1) {
                    to[0] = 0.0f;
                    q = static_cast<int>(row + P1 + 6L * (pt - 1));
                    MARD02(mdfile_b, q, 6, std::span<float>(to + 1, 6));
                } else {
                    q = static_cast<int>(row + 7L * (pt - 1));
                    MARD02(mdfile_b, q, 7, std::span<float>(to, 7));
                }
            }
            if (SAFE.IERR < 0) return fail(-1);
            used += FINAL_STEP_WORDS;
        }
    // 5. The rest of the buffer, the end check and the rewritten header.
    if (!flush()) return fail(-1);
    // IPBUF has moved by the number of words really written, so a difference here means that the
    // final area was not filled exactly.
    if (IPBUF != IPWKIN + NWALL) {
        fail(-2);
        ADVANCE_LISTING_LINES(1);
        fio::write(LISTING_CONTROL.LU, "(A,A,I5,A,I11,A,I11,A,I11)", "     FILE ADRESSING INCONSISTANCY,", " IFIL=", mdfile_a,
                   " IPWKIN=", IPWKIN, " NWALL=", NWALL, " IPBUF=", IPBUF);
        return;
    }
    // This is the file position of the last word written, not the length of the area: IPWKIN =
    // 5001 and NWALL = 560 give 5560. Without cells it is 0, as IPWKIN is then 1.
    words_written = IPBUF - 1;
    // From here on the header leads readers to the final area and the new cell table; a table
    // pointer of 0 goes with NCEL = 0.
    h(23) = IPWKIN;
    h(25) = table;
    p = 110;
    MAWI02(mdfile_a, p, 26, std::span<const int>(h.data(), 26));
    if (SAFE.IERR < 0) return fail(-1);
    // 6. Listing.
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 2) {
        ADVANCE_LISTING_LINES(3);
        fio::write(LISTING_CONTROL.LU, "(A,10I11:/(15X,10I11))", " SHUFF2 IHELP :", std::span<const int>(h.data(), 26));
    }
    if (level == 6) {
        ADVANCE_LISTING_LINES(1);
        fio::write(LISTING_CONTROL.LU, "(A,A,I11,A,I11)", " SHUFF2 WAVE KINEMATICS FILE IN FINAL FORMAT:", " IP=", IPWKIN,
                   " NW=", NWALL);
        int st = 0;
        WKNDMP(mdfile_a, IPWKIN, NWALL, st);
        if (st < 0) return fail(-1);
    }
}

}  // namespace tuvel
