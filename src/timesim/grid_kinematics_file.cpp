// The grid kinematics file: zero fill, MD-file matrix transpose and word dump.
#include "timesim/grid_kinematics_file.hpp"

#include <algorithm>
#include <vector>

#include "database/vur/control_block.hpp"
#include "database/vur/md_transfers.hpp"
#include "elements/linear_algebra.hpp"
#include "frame/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

// The 40960-word work buffer of the zero fill and the dump ("FWORK" in the messages).
std::vector<float>& fwork() {
    static std::vector<float> buffer(FWORK_WORDS, 0.0f);
    return buffer;
}

constexpr long LARGEST_POINTER = 2147483647L;

}  // namespace

void CLEAR_KINEMATICS_FILE(const int& file, int& pointer, const int& MPOINT, const int& NTOT, const int& P1) {
    std::vector<float>& zero = fwork();
    std::fill(zero.begin(), zero.end(), 0.0f);
    const long area = (static_cast<long>(MPOINT) + 1) * (static_cast<long>(P1) + 6L * NTOT);
    const long blocks = area / FWORK_WORDS + 1;
    for (long b = 0; b < blocks && SAFE.IERR >= 0; ++b) MAWT02(file, pointer, FWORK_WORDS, zero);
}

void TRANSP(const int& IP1, const int& MDFIL1, const int& IP2, const int& MDFIL2, const int& M, const int& N,
            const int& MSUB, const int& NSUB, const int& NW, std::span<float> work, int& IERR) {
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
    if (!positive || static_cast<long>(NW) < static_cast<long>(NSUB) * (MSUB + 1L)) {
        IERR = -1;
        fio::write(SAFE.IW, "(A)", "INPUT ERROR IN TRANSP ");
        parameters();
        return leave();
    }
    if (static_cast<long>(work.size()) < static_cast<long>(NSUB) * (MSUB + 1L)) {
        report_table_limit("TRANSP WORK", static_cast<int>(work.size()), NSUB * (MSUB + 1));
        IERR = -1;
        return leave();
    }
    if (static_cast<long>(IP1) + static_cast<long>(M) * N > LARGEST_POINTER ||
        static_cast<long>(IP2) + static_cast<long>(M) * N > LARGEST_POINTER) {
        IERR = -1;
        fio::write(SAFE.IW, "(A)", "INPUT ERROR IN TRANSP ");
        parameters();
        return leave();
    }
    IERR = 0;
    const long tail = static_cast<long>(MSUB) * NSUB;
    for (int c0 = 1; c0 <= N; c0 += NSUB) {
        const int nc = std::min(NSUB, N - c0 + 1);
        for (int r0 = 1; r0 <= M; r0 += MSUB) {
            const int nr = std::min(MSUB, M - r0 + 1);
            for (int j = 0; j < nc; ++j) {
                int p = static_cast<int>(IP1 + static_cast<long>(c0 - 1 + j) * M + (r0 - 1));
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
    if (nw > FWORK_WORDS) {
        error(-2);
        ADVANCE_LISTING_LINES(1);
        fio::write(LISTING_CONTROL.LU, "(A,A,I10,A,I10)", "     PROBLEM TOO BIG FOR COMMON /FWORK/,", " NWWKIN=", nw,
                   " MBUF =", FWORK_WORDS);
        return;
    }
    if (nw <= 0) return;
    std::vector<float>& buffer = fwork();
    int p = pointer;
    MARD02(file, p, nw, std::span<float>(buffer.data(), static_cast<std::size_t>(nw)));
    if (SAFE.IERR < 0) return error(-1);
    for (int i = 0; i < nw; ++i) {
        ADVANCE_LISTING_LINES(1);
        fio::write(LISTING_CONTROL.LU, "(A,I10,1PE15.6)", " WKNDMP WKNBUF:", pointer + i, buffer[static_cast<std::size_t>(i)]);
    }
}

}  // namespace tuvel
