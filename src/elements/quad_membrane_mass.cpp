/*
 * Computes mass matrices of a four-node quadrilateral with node thicknesses. LQUA35 integrates
 * four corner functions and two internal modes over Gauss points, then removes the modes with A1
 * to get the 8 x 8 in-plane matrix, and takes the 4 x 4 out-of-plane matrix straight from the
 * corner part. DFQA35 instead splits the quadrilateral into four triangles around its centroid,
 * sums their 9 x 9 matrices and removes the centre node with GC. BILINEAR_INTERPOLATE gives it the
 * thickness at that centre. Both mass routines can return lumped matrices, each with its own
 * meaning of LUMP.
 */
#include "elements/quad_membrane_mass.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "elements/element_arrays.hpp"
#include "elements/flat_shell_support.hpp"
#include "elements/gauss_line_points.hpp"
#include "elements/linear_algebra.hpp"
#include "elements/matrix_print.hpp"
#include "elements/quad_membrane_stiffness.hpp"
#include "elements/triangle_shell_mass.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

constexpr const char* kDashRule = "(1X,100('-'))";
constexpr const char* kUnderRule = "(1X,100('_'))";

void lqua35_entry(std::span<const float> A1, std::span<const float> X, std::span<const float> Y,
                  std::span<const float> TH, float RHO, int INT, int LUMP, int IWR) {
    fio::write(IWR, "(A)", "");
    fio::write(IWR, kDashRule);
    fio::write(IWR, "(' ENTERING SUBROUTINE LQUA35')");
    fio::write(IWR,
               "('     WITH INPUT PARAMETERS:',/,'     X-COORD= ',4(E10.4,1X),/,'     Y-COORD= ',4(E10.4,1X),/,"
               "'     THICKN = ',4(E10.4,1X),/,'     RHO    = ',E10.4,/,'     INT    = ',I6,/,'     LUMP   = ',I6)",
               X.first(4), Y.first(4), TH.first(4), RHO, INT, LUMP);
    fio::write(IWR, "('     A1-MATRIX : ')");
    PRINT_MATRIX(A1, 8, 4, IWR);
}

// Shared end of the consistent and lumped paths. It reads both matrices from print switch 3 on, so
// they must be filled before the call.
void lqua35_end(std::span<const float> EKM, std::span<const float> EMO, int IERR, int IWR, int IPSW) {
    if (IPSW >= 2) fio::write(IWR, "(/,' LEAVING SUBROUTINE LQUA35')");
    if (IPSW < 3) return;
    fio::write(IWR, "('     WITH OUTPUT PARAMETERS:',/,'     MASS MATRIX : ')");
    PRINT_MATRIX(EKM, 8, 8, IWR);
    fio::write(IWR, "(/,'     OUT-OF-PLANE MASS MATRIX : ')");
    PRINT_MATRIX(EMO, 4, 4, IWR);
    fio::write(IWR, "(/,'     IERR   = ',I6)", IERR);
    fio::write(IWR, kDashRule);
}

// Row-sum lumping of the n x n matrix M whose freedoms repeat with period `stride` (the sums run
// over the columns of the row's own direction).
void row_sum_lump(std::span<float> M, int n, int stride) {
    const ColumnMatrix<float> m(M, n);
    // The sums are collected here first because M is cleared before its diagonal is written. The
    // buffer limits n to 8.
    std::array<float, 8> diag{};
    // With stride 2, row 3 starts at column 2 % 2 + 1 = 1 and sums columns 1, 3, 5 and 7; row 4
    // sums 2, 4, 6 and 8. Stride 1 sums the whole row.
    for (int r = 1; r <= n; ++r)
        for (int c = (r - 1) % stride + 1; c <= n; c += stride) diag[static_cast<std::size_t>(r - 1)] += m(r, c);
    std::fill_n(M.begin(), n * n, 0.0f);
    for (int r = 1; r <= n; ++r) m(r, r) = diag[static_cast<std::size_t>(r - 1)];
}

}  // namespace

// LUMP of 2 or more spreads the mass evenly over the nodes, LUMP 1 lumps the integrated matrices
// by row sums, and smaller values keep them full. IERR -1 is a warning that comes with valid
// output; -2 means that the matrices were not computed.
void LQUA35(std::span<float> EKM, std::span<float> EMO, std::span<const float> A1, std::span<const float> X,
            std::span<const float> Y, std::span<const float> TH, float RHO, int INT, int LUMP, int IWR, int IPSW,
            int& IERR) {
    IERR = 0;
    if (!element_arrays_fit(IWR, IPSW, "LQUA35",
                            {{"EKM", 64, EKM.size()}, {"EMO", 16, EMO.size()}, {"A1", 32, A1.size()},
                             {"X", 4, X.size()}, {"Y", 4, Y.size()}, {"TH", 4, TH.size()}})) {
        IERR = -2;
        return;
    }
    if (IPSW >= 2) lqua35_entry(A1, X, Y, TH, RHO, INT, LUMP, IWR);
    const float d13 = std::hypot(X[2] - X[0], Y[2] - Y[0]), d24 = std::hypot(X[3] - X[1], Y[3] - Y[1]);
    // Diagonals that differ by a factor of 25 or more mark a badly distorted element. The
    // computation goes on, and a later -2 replaces this flag.
    if (std::max(d13, d24) >= 25.0f * std::min(d13, d24)) IERR = -1;

    std::array<float, 4> JI{};
    // This branch stands before the test of INT because it needs no integration points, so any INT
    // is accepted with it.
    if (LUMP >= 2) {
        float DETJ0 = 0.0f;
        QUAD_JACOBIAN(JI, X, Y, 0.0f, 0.0f, DETJ0, 0);
        // The determinant at the centre is a quarter of the area, so g is a quarter of the element
        // mass. A 2 x 2 square with thickness 0.1 and RHO 10 has DETJ0 = 1 and g = 0.25 x 0.4 x 10
        // = 1, and its four nodes add up to 4 x 0.1 x 10 = 4.
        const float g = 0.25f * DETJ0 * (TH[0] + TH[1] + TH[2] + TH[3]) * RHO;
        std::fill_n(EKM.begin(), 64, 0.0f);
        std::fill_n(EMO.begin(), 16, 0.0f);
        for (std::size_t k = 0; k < 8; ++k) EKM[9 * k] = g;
        for (std::size_t k = 0; k < 4; ++k) EMO[5 * k] = g;
        lqua35_end(EKM, EMO, IERR, IWR, IPSW);
        return;
    }
    // EKM and EMO are still untouched here, so this path writes its own closing line and prints no
    // matrices.
    if (INT < 2 || INT > 4) {
        IERR = -2;
        if (IPSW >= 0) fio::write(IWR, "(/,' *** ERROR RETURN FROM LQUA35 ***',/,'     ERROR FLAG =',I3)", IERR);
        if (IPSW >= 2) fio::write(IWR, "(/,' LEAVING SUBROUTINE LQUA35')");
        return;
    }

    std::array<float, 4> g{}, w{};
    GAUSS_LINE_POINTS(g, w, INT);
    std::array<float, 36> Sw{};
    const ColumnMatrix<float> S(Sw, 6);
    for (int i = 0; i < INT; ++i)
        for (int j = 0; j < INT; ++j) {
            const float XSI = g[static_cast<std::size_t>(i)], ETA = g[static_cast<std::size_t>(j)];
            float DETJ = 0.0f;
            QUAD_JACOBIAN(JI, X, Y, XSI, ETA, DETJ, 0);
            // Functions 1 to 4 belong to the corners. Functions 5 and 6 are the internal modes,
            // which vanish at all four corners.
            const std::array<float, 6> psi = {(1 - XSI) * (1 - ETA) / 4, (1 + XSI) * (1 - ETA) / 4,
                                              (1 + XSI) * (1 + ETA) / 4, (1 - XSI) * (1 + ETA) / 4,
                                              1 - XSI * XSI, 1 - ETA * ETA};
            const float t = psi[0] * TH[0] + psi[1] * TH[1] + psi[2] * TH[2] + psi[3] * TH[3];
            const float c = w[static_cast<std::size_t>(i)] * t * w[static_cast<std::size_t>(j)] * DETJ * RHO;
            // S is symmetric, so only its upper triangle is summed; the loop after the integration
            // mirrors it.
            for (int a = 1; a <= 6; ++a)
                for (int b = a; b <= 6; ++b)
                    S(a, b) += c * psi[static_cast<std::size_t>(a - 1)] * psi[static_cast<std::size_t>(b - 1)];
        }
    for (int a = 1; a <= 6; ++a)
        for (int b = a + 1; b <= 6; ++b) S(b, a) = S(a, b);

    const ColumnMatrix<float> emo(EMO, 4);
    std::array<float, 64> Mee{};
    std::array<float, 32> Mie{};
    std::array<float, 16> Mii{};
    const ColumnMatrix<float> mee(Mee, 8), mie(Mie, 4), mii(Mii, 4);
    // Odd rows and columns hold one in-plane direction, even ones the other. The directions share
    // the same mass terms and do not couple, so each entry of S is placed twice.
    for (int a = 1; a <= 4; ++a) {
        for (int b = 1; b <= 4; ++b) {
            emo(a, b) = S(a, b);
            mee(2 * a - 1, 2 * b - 1) = S(a, b);
            mee(2 * a, 2 * b) = S(a, b);
        }
        // The four internal freedoms are numbered mode by mode: 1 and 2 are mode 5 in the two
        // directions, 3 and 4 are mode 6. The columns of A1 must follow this order.
        mie(1, 2 * a - 1) = S(a, 5);
        mie(2, 2 * a) = S(a, 5);
        mie(3, 2 * a - 1) = S(a, 6);
        mie(4, 2 * a) = S(a, 6);
    }
    mii(1, 1) = mii(2, 2) = S(5, 5);
    mii(3, 3) = mii(4, 4) = S(6, 6);
    // The two modes couple within one direction, 1 with 3 and 2 with 4.
    mii(1, 3) = mii(3, 1) = mii(2, 4) = mii(4, 2) = S(5, 6);

    std::array<float, 64> AM{}, AMA{};
    std::array<float, 32> MA{};
    // The internal amplitudes follow the corner displacements u as -A1^T u. Inserting this gives M
    // = Mee - A1 Mie - (A1 Mie)^T + A1 Mii A1^T; AM is the second term, whose transpose is the
    // third, and AMA is the fourth.
    LINALG_SGEMM('N', 'N', 8, 8, 4, 1.0f, A1, 8, Mie, 4, 0.0f, AM, 8);
    LINALG_SGEMM('N', 'T', 4, 8, 4, 1.0f, Mii, 4, A1, 8, 0.0f, MA, 4);
    LINALG_SGEMM('N', 'N', 8, 8, 4, 1.0f, A1, 8, MA, 4, 0.0f, AMA, 8);
    const ColumnMatrix<float> ekm(EKM, 8), am(AM, 8), ama(AMA, 8);
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c) ekm(r, c) = mee(r, c) - am(r, c) - am(c, r) + ama(r, c);

    if (LUMP == 1) {
        // Lumping works on the condensed matrix, so the mass of the internal modes is included in
        // the row sums.
        row_sum_lump(EKM, 8, 2);
        row_sum_lump(EMO, 4, 1);
    }
    lqua35_end(EKM, EMO, IERR, IWR, IPSW);
}

// Fits F = c0 + c1 s + c2 t + c3 s t through the four points (S, T) with values V and evaluates it
// at (P, Q). For the unit square (0,0), (1,0), (1,1), (0,1) with values 1, 2, 4, 3 the
// coefficients are 1, 1, 2, 0, and F at (0.5, 0.5) is 2.5. F is not written on failure.
void BILINEAR_INTERPOLATE(float& F, float P, float Q, std::span<const float> V, std::span<const float> S,
                          std::span<const float> T, int& IERR) {
    IERR = 0;
    if (V.size() < 4 || S.size() < 4 || T.size() < 4) {
        IERR = -1;
        return;
    }
    // Equal values need no fit. This also gives a result for points whose matrix is singular, such
    // as (1,0), (0,1), (-1,0), (0,-1), where every product s t is 0.
    if (V[1] == V[0] && V[2] == V[0] && V[3] == V[0]) {
        F = V[0];
        return;
    }
    std::array<float, 16> A{}, Ainv{};
    const ColumnMatrix<float> a(A, 4);
    for (int k = 1; k <= 4; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        a(k, 1) = 1.0f;
        a(k, 2) = S[i];
        a(k, 3) = T[i];
        a(k, 4) = S[i] * T[i];
        Ainv[5 * i] = 1.0f;
    }
    std::array<int, 4> IPIV{};
    int INFO = 0;
    LINALG_SGESV(4, 4, A, 4, IPIV, Ainv, 4, INFO);
    if (INFO != 0) {
        IERR = -1;
        return;
    }
    // Ainv now holds the inverse, and its product with V gives the four coefficients.
    std::array<float, 4> c{};
    LINALG_SGEMV('N', 4, 4, 1.0f, Ainv, 4, V, 1, 0.0f, c, 1);
    F = (c[3] * Q + c[1]) * P + (c[2] * Q + c[0]);
}

// LUMP of 0 or less gives the full 12 x 12 matrix, larger values a diagonal one. M collects 15
// freedoms, three per node, with the centre as node 5 in rows 13 to 15. GC (3 x 12, by columns)
// ties the centre to the corners, whose motion it takes with a negative sign.
void DFQA35(std::span<float> EKM, std::span<const float> GC, std::span<const float> X, std::span<const float> Y,
            std::span<const float> TH, float RHO, int LUMP, int IOP, int ID, int IWR, int IPSW, int& IERR) {
    if (!element_arrays_fit(IWR, IPSW, "DFQA35",
                            {{"EKM", 144, EKM.size()}, {"GC", 36, GC.size()}, {"X", 4, X.size()}, {"Y", 4, Y.size()},
                             {"TH", 4, TH.size()}})) {
        IERR = -1;
        return;
    }
    // EKM is cleared before the geometry is examined, so a rejected shape returns zeros.
    std::fill_n(EKM.begin(), 144, 0.0f);
    std::array<float, 225> Mw{};
    const ColumnMatrix<float> M(Mw, 15);
    IERR = 0;
    if (IPSW >= 7) {
        fio::write(IWR, "(A)", "");
        fio::write(IWR, kUnderRule);
        fio::write(IWR, "(10X,'ENTERING SUBROUTINE DFQA35')");
    }
    if (IPSW >= 8)
        fio::write(IWR,
                   "(10X,'WITH INPUT PARAMETERS:',/,10X,'X(1)...X(3)= ',3(E15.7,3X),/,10X,'Y(1)...Y(3)= ',3(E15.7,3X),/,"
                   "10X,'        PX = ')",
                   X.first(3), Y.first(3));

    const float AREA = quad_diagonal_area(X, Y);
    float x5 = 0.0f, y5 = 0.0f, TH5 = 0.0f;
    int status = 0;
    if (AREA > 0.0f) {
        quad_area_centroid(X, Y, AREA, x5, y5);
        BILINEAR_INTERPOLATE(TH5, x5, y5, TH.first(4), X.first(4), Y.first(4), status);
    }
    // The negated comparison also rejects an area that is not a number. The interpolation is
    // skipped in that case and status alone would still be 0.
    if (!(AREA > 0.0f) || status != 0) {
        IERR = -1;
    } else {
        const float m0 = TH5 * RHO * AREA;
        static constexpr std::array<std::array<int, 2>, 4> corners = {{{1, 2}, {2, 3}, {3, 4}, {4, 1}}};
        std::array<float, 81> EMT{};
        // A view of EMT, so it shows the matrix of the current triangle after each DFTA35 call.
        const ColumnMatrix<const float> emt(EMT, 9);
        for (const auto& [na, nb] : corners) {
            const std::size_t a = static_cast<std::size_t>(na - 1), b = static_cast<std::size_t>(nb - 1);
            const std::array<float, 3> tx = {X[a], X[b], x5}, ty = {Y[a], Y[b], y5};
            // Each triangle has two neighbouring corners and the centre, with the mean of its
            // three node thicknesses.
            DFTA35(EMT, tx, ty, (TH5 + TH[a] + TH[b]) / 3.0f, RHO, LUMP, IOP, ID, IWR, IPSW, IERR);
            const std::array<int, 3> node = {na, nb, 5};
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q)
                    for (int r = 1; r <= 3; ++r)
                        for (int s = 1; s <= 3; ++s) {
                            // With lumping only diagonal terms are added, so M stays diagonal and
                            // the branch below can read its diagonal alone.
                            if (LUMP >= 1 && (p != q || r != s)) continue;
                            // For the triangle of nodes 3, 4 and 5, its second node (p = 1) with r
                            // = 2 goes to row 3 x 3 + 2 = 11, and its third node with r = 3 to row
                            // 15.
                            M(3 * (node[static_cast<std::size_t>(p)] - 1) + r, 3 * (node[static_cast<std::size_t>(q)] - 1) + s) +=
                                emt(3 * p + r, 3 * q + s);
                        }
        }

        const ColumnMatrix<const float> gc(GC, 3);
        const ColumnMatrix<float> ekm(EKM, 12);
        if (LUMP <= 0) {
            for (int r = 1; r <= 12; ++r)
                for (int c = 1; c <= 12; ++c) {
                    float s = M(r, c);
                    // With the centre freedoms equal to -GC u, the coupling blocks enter with a
                    // minus sign and the centre block with a plus: M - M5 GC - GC^T M5^T + GC^T
                    // M55 GC, where M5 couples corners and centre and M55 is the centre block.
                    for (int k = 1; k <= 3; ++k) s -= M(r, 12 + k) * gc(k, c) + gc(k, r) * M(12 + k, c);
                    for (int k = 1; k <= 3; ++k)
                        for (int l = 1; l <= 3; ++l) s += gc(k, r) * M(12 + k, 12 + l) * gc(l, c);
                    ekm(r, c) = s;
                }
        } else {
            // For each direction d the centre mass is shared among the corners in proportion to c,
            // the centre terms weighted by the squared entries of GC. The squares keep the sign of
            // GC out of the shares.
            for (int d = 1; d <= 3; ++d) {
                std::array<float, 4> c{};
                float s = 0.0f;
                for (int k = 1; k <= 4; ++k) {
                    for (int r = 1; r <= 3; ++r) {
                        const float g = gc(r, 3 * (k - 1) + d);
                        c[static_cast<std::size_t>(k - 1)] += M(12 + r, 12 + r) * g * g;
                    }
                    s += c[static_cast<std::size_t>(k - 1)];
                }
                // Scaling by this factor makes the shares add up to the centre term. A term of 6
                // with c = 1, 1, 2, 0 has s = 4 and factor 1.5, which gives 1.5, 1.5, 3 and 0.
                // When s is below a millionth of m0 the factor is 0 and the corners keep just
                // their own terms.
                const float factor = s >= 1.0e-6f * m0 ? M(12 + d, 12 + d) / s : 0.0f;
                for (int k = 1; k <= 4; ++k) {
                    const int f = 3 * (k - 1) + d;
                    ekm(f, f) = c[static_cast<std::size_t>(k - 1)] * factor + M(f, f);
                }
            }
        }
    }

    if (IPSW >= 7) {
        fio::write(IWR, "(A)", "");
        fio::write(IWR, kUnderRule);
        fio::write(IWR, "(10X,'LEAVING SUBROUTINE DFQA35')");
    }
}

}  // namespace tuvel
