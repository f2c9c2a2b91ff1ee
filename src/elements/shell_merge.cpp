/*
 * Copies two nodal matrices into one with six freedoms per node, working through the node pairs
 * block by block. All checks on orders and array lengths come before the first write, so a
 * rejected call leaves EK as it was. Positions that couple membrane and bending freedoms are not
 * written, and a caller who needs zeros there, as FQUS35 does, must clear EK beforehand.
 */
#include "elements/shell_merge.hpp"

#include <algorithm>

#include "elements/element_arrays.hpp"
#include "elements/matrix_print.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

constexpr const char* kRule = "(1X,100('-'))";

void input_block(int NENOD, int NB, std::span<const float> EKB, int NM, std::span<const float> EKM, int IWR) {
    fio::write(IWR, "('     WITH INPUT PARAMETERS:',/,'     NENOD  = ',I6,/,'     NB     = ',I6,/,'     NM     = ',I6)",
               NENOD, NB, NM);
    PRINT_NAMED_MATRIX(EKB, NB, NB, "EKB   ", IWR);
    PRINT_NAMED_MATRIX(EKM, NM, NM, "EKM   ", IWR);
}

// The leaving line itself has no level test: a successful call gets here from IPSW 3 on, a failed
// one already from 0.
void end_lines(int NK, std::span<const float> EK, int IWR, int IPSW, int IERR) {
    fio::write(IWR, "(/,' LEAVING SUBROUTINE SMER30')");
    if (IPSW >= 5) {
        fio::write(IWR, "('     WITH OUTPUT PARAMETERS:')");
        PRINT_NAMED_MATRIX(EK, NK, NK, "EK    ", IWR);
        fio::write(IWR, "('     IERR   = ',I6)", IERR);
        fio::write(IWR, kRule);
    }
}

// Membrane freedoms per node: three when NM / NENOD is 3, otherwise two.
int membrane_freedoms(int NENOD, int NM) { return NM / NENOD == 3 ? 3 : 2; }

}  // namespace

void SMER30(int NENOD, int NB, std::span<const float> EKB, int NM, std::span<const float> EKM, int NK,
            std::span<float> EK, int IWR, int IPSW, int& IERR) {
    if (IPSW >= 3) {
        fio::write(IWR, "(A)", "");
        fio::write(IWR, kRule);
        fio::write(IWR, "(' ENTERING SUBROUTINE SMER30')");
    }
    if (IPSW >= 4) input_block(NENOD, NB, EKB, NM, EKM, IWR);

    IERR = 0;
    // Has to come first, since membrane_freedoms divides by NENOD.
    if (std::min({NM, NK, NB, NENOD}) < 1) {
        IERR = -1;
    } else {
        const int m = membrane_freedoms(NENOD, NM);
        // With four nodes, NB = 12 and NM = 8 the sum is only 20, but NK must still be 24 because
        // each node block spans six places.
        const bool blocks_fit = NB + NM <= NK && NB >= 3 * NENOD && NM >= m * NENOD && NK >= 6 * NENOD;
        // Each matrix is stored with its order as leading dimension, and the lengths are compared
        // as long long.
        const bool arrays_fit = matrix_extent(NB, NB, NB) <= static_cast<long long>(EKB.size()) &&
                                matrix_extent(NM, NM, NM) <= static_cast<long long>(EKM.size()) &&
                                matrix_extent(NK, NK, NK) <= static_cast<long long>(EK.size());
        if (!blocks_fit || !arrays_fit) IERR = -2;
    }
    if (IERR != 0) {
        if (IPSW < 0) return;
        fio::write(IWR, "(/,' *** ERROR RETURN FROM SMER30',/,'     ERROR FLAG = ',I3)", IERR);
        input_block(NENOD, NB, EKB, NM, EKM, IWR);
        end_lines(NK, EK, IWR, IPSW, IERR);
        return;
    }

    const int m = membrane_freedoms(NENOD, NM);
    const ColumnMatrix<float> ek(EK, NK);
    const ColumnMatrix<const float> ekb(EKB, NB), ekm(EKM, NM);
    // Position in the node block of membrane freedom p: u, v, then the drilling rotation at 6.
    auto membrane_position = [](int p) { return p == 3 ? 6 : p; };
    // Values are assigned, not added, so earlier contents of a merged position are lost. For I =
    // 2, J = 1, p = 3, q = 1 the term ekm(6, 1) goes to ek(12, 1).
    for (int I = 1; I <= NENOD; ++I)
        for (int J = 1; J <= NENOD; ++J) {
            for (int p = 1; p <= m; ++p)
                for (int q = 1; q <= m; ++q)
                    ek(6 * (I - 1) + membrane_position(p), 6 * (J - 1) + membrane_position(q)) =
                        ekm(m * (I - 1) + p, m * (J - 1) + q);
            // The offset of 2 skips u and v: ekb(4, 1) goes to ek(9, 3).
            for (int p = 1; p <= 3; ++p)
                for (int q = 1; q <= 3; ++q)
                    ek(6 * (I - 1) + 2 + p, 6 * (J - 1) + 2 + q) = ekb(3 * (I - 1) + p, 3 * (J - 1) + q);
        }

    if (IPSW >= 3) end_lines(NK, EK, IWR, IPSW, IERR);
}

}  // namespace tuvel
