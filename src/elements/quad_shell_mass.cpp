/*
 * Builds the 24 x 24 shell mass from two independent parts. The membrane matrix comes from LQUA35
 * or DFQA35 as IOP selects; the bending matrix is integrated here over 4 x 4 Gauss points in
 * scaled coordinates and then transformed by H. The two are merged by SMER30, or only their
 * diagonals are placed when LUMP is positive. EM is cleared first, because both ways of filling it
 * write selected positions only.
 */
#include "elements/quad_shell_mass.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "elements/element_arrays.hpp"
#include "elements/flat_shell_support.hpp"
#include "elements/gauss_line_points.hpp"
#include "elements/linear_algebra.hpp"
#include "elements/matrix_print.hpp"
#include "elements/plate_field.hpp"
#include "elements/quad_membrane_mass.hpp"
#include "elements/shell_merge.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

// Runs after a reported error too, and since EM is filled as the last step, the matrix printed
// then can be all zero.
void end_lines(std::span<const float> EM, int IWR, int IPSW) {
    if (IPSW >= 1) fio::write(IWR, "(/,' LEAVING SUBROUTINE FQUS35')");
    if (IPSW >= 3) {
        fio::write(IWR, "('     WITH OUTPUT PARAMETERS:',/,'     MASS MATRIX : ')");
        PRINT_NAMED_MATRIX(EM, 24, 24, "EM", IWR);
    }
}

}  // namespace

void FQUS35(std::span<float> EM, std::span<const float> A1, std::span<const float> GC, std::span<const float> X,
            std::span<const float> Y, int ISHEAR, float RNY, float TH, int IOP, int ID, float RHO, int LUMP, int IWR,
            int IPSW, int& IERR) {
    if (IPSW >= 1) {
        fio::write(IWR, "(A)", "");
        fio::write(IWR, "(1X,100('-'))");
        fio::write(IWR, "(' ENTERING SUBROUTINE FQUS35')");
    }
    // This print comes before the array check, hence its own size test; the IERR it shows is the
    // value the caller passed in.
    if (IPSW >= 2 && X.size() >= 4 && Y.size() >= 4)
        fio::write(IWR,
                   "('     WITH INPUT PARAMETERS:',/,'X(2),X(3),X(4) = ',3(E10.4,2X),/,'     Y(3),Y(4) = ',2(E10.4,2X),/,"
                   "'            TH = ',E10.4,/,'           RHO = ',E10.4,/,'          LUMP = ',I3,/,"
                   "'           IWR = ',I3,/,'          IPSW = ',I3,/,'          IERR = ',I3)",
                   X.subspan(1, 3), Y.subspan(2, 2), TH, RHO, LUMP, IWR, IPSW, IERR);
    IERR = 0;
    // Only the array that IOP selects is checked, 32 values for A1 or 36 for GC, so the other one
    // may be empty.
    if (!element_arrays_fit(IWR, IPSW, "FQUS35",
                            {{"EM", 576, EM.size()}, {IOP == 0 ? "A1" : "GC", IOP == 0 ? 32 : 36,
                                                      IOP == 0 ? A1.size() : GC.size()},
                             {"X", 4, X.size()}, {"Y", 4, Y.size()}})) {
        IERR = -1;
        return;
    }
    std::fill_n(EM.begin(), 576, 0.0f);
    std::array<float, 144> MG{}, H{}, Tw{}, EKM{};
    std::array<float, 16> EMO{};
    // Both the order and the leading dimension of EKM. With 8, only the first 64 values of the
    // buffer are used and the sixth freedom of each node gets no mass.
    const int NM = IOP == 0 ? 8 : 12;
    const std::array<float, 4> THS = {TH, TH, TH, TH};

    // The steps up to the merge; returns the new status and whether FQUS35's own error block follows.
    bool own_block = true;
    // Early returns leave own_block true, so their codes are printed below by FQUS35 itself.
    const auto run = [&]() -> int {
        int status = 0;
        if (IOP == 0)
            LQUA35(EKM, EMO, A1, X, Y, THS, RHO, 2, LUMP, IWR, IPSW, status);
        else
            DFQA35(EKM, GC, X, Y, THS, RHO, LUMP, IOP, ID, IWR, IPSW, status);
        // Any negative status ends the run, including LQUA35's -1 for a stretched shape, although
        // its matrices exist by then.
        if (status < 0) return 1;

        std::array<float, 4> g{}, w{};
        GAUSS_LINE_POINTS(g, w, 4);
        // Shoelace formula with X(1), Y(1) and Y(2) taken as zero. A 4 by 2 rectangle gives (4 * 2
        // + 4 * 2) / 2 = 8.
        const float AREA = ((X[1] - X[3]) * Y[2] + X[2] * Y[3]) / 2.0f;
        // Written as a negation so that a NaN area is rejected as well.
        if (!(AREA > 0.0f)) return -2;
        // Scales the element to an area of 4, that of the natural square, with the mean of the
        // corners as origin.
        const float SI0 = 2.0f / std::sqrt(AREA);
        const float xc = (X[1] + X[2] + X[3]) / 4.0f, yc = (Y[2] + Y[3]) / 4.0f;
        std::array<float, 8> AXY{};
        for (std::size_t k = 0; k < 4; ++k) {
            AXY[2 * k] = (X[k] - xc) * SI0;
            AXY[2 * k + 1] = (Y[k] - yc) * SI0;
        }

        // Skew coefficients of the plate field (A1 names the condensation matrix here).
        float SA1 = 0, SA2 = 0, SB1 = 0, SB2 = 0, SC1 = 0, SC2 = 0, SI = 0, P = 0;
        // Kept apart from status, which the calls in the loop overwrite, so that the outcome of
        // QUPH30 survives to the end.
        int result = 0;
        QUPH30(ISHEAR, AREA, AXY, TH, RNY, SA1, SA2, SB1, SB2, SC1, SC2, SI, P, H, IWR, IPSW, result);

        const ColumnMatrix<float> mg(MG, 12);
        std::array<float, 12> ANP{};
        for (std::size_t i = 0; i < 4; ++i)
            for (std::size_t j = 0; j < 4; ++j) {
                QSFS30(ANP, SA1, SA2, SB1, SB2, SC1, SC2, AXY, g[i], g[j], ID, IWR, IPSW, status);
                if (status < 0) return -1;
                float DETJ = 1.0f, DDS = 0.0f;
                QJAC30(DETJ, DDS, g[i], g[j], AXY, IWR, IPSW, status);
                if (status < 0) return -1;
                // AREA / 4 undoes the scaling of the corners: for the 4 by 2 rectangle DETJ is 1
                // and the factor 2, and as the weights sum to 4 the total area is 8 again.
                const float c = w[i] * w[j] * DETJ * (AREA / 4.0f) * TH * RHO;
                for (int k = 1; k <= 12; ++k)
                    for (int l = 1; l <= 12; ++l)
                        mg(k, l) += c * ANP[static_cast<std::size_t>(k - 1)] * ANP[static_cast<std::size_t>(l - 1)];
            }
        // Forms H^T MG H in two products. MG is overwritten, so from here on mg is the matrix in
        // nodal freedoms, three per node.
        LINALG_SGEMM('N', 'N', 12, 12, 12, 1.0f, MG, 12, H, 12, 0.0f, Tw, 12);
        LINALG_SGEMM('T', 'N', 12, 12, 12, 1.0f, H, 12, Tw, 12, 0.0f, MG, 12);

        if (LUMP <= 0) {
            SMER30(4, 12, MG, NM, EKM, 24, EM, IWR, IPSW, status);
            if (status < 0) return -1;
        } else {
            const ColumnMatrix<float> em(EM, 24);
            const ColumnMatrix<const float> ekm(EKM, NM);
            // Scales the diagonal so that the four w terms add up to the element's mass. With a
            // mass of 8 and terms summing to 4, Z is 2, and the rotational terms take the same
            // factor.
            const float Z = AREA * TH * RHO / (mg(1, 1) + mg(4, 4) + mg(7, 7) + mg(10, 10));
            for (int k = 1; k <= 4; ++k) {
                // Bending freedoms go to places 3 to 5 of the node: for node 2, terms 4 to 6 land
                // on 9 to 11.
                for (int p = 0; p < 3; ++p) em(6 * k - 3 + p, 6 * k - 3 + p) = Z * mg(3 * k - 2 + p, 3 * k - 2 + p);
                const int m = NM / 4;
                for (int p = 1; p <= m; ++p) {
                    // The third membrane freedom is the drilling rotation and goes to place 6, so
                    // for node 2 term 6 lands on 12.
                    const int row = 6 * (k - 1) + (p == 3 ? 6 : p);
                    em(row, row) = ekm(m * (k - 1) + p, m * (k - 1) + p);
                }
            }
        }
        // A failed coefficient inversion has reported itself; the matrix is filled all the same.
        own_block = false;
        // A nonzero result still reaches the caller through IERR, but without a second error
        // block.
        return result;
    };
    IERR = run();
    if (IERR != 0 && own_block) {
        if (IPSW < 0) return;
        fio::write(IWR, "(/,' *** ERROR RETURN FROM FQUS35 ***',/,'     ELEMENT ID = ',I6,/,'     ERROR FLAG = ',I6)", ID,
                   IERR);
    }
    end_lines(EM, IWR, IPSW);
}

}  // namespace tuvel
