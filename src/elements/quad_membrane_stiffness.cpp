/*
 * Integrates a 12 x 12 membrane stiffness over the Gauss points and condenses its last four
 * freedoms out, which leaves the corner stiffness and the matrix tying the eliminated modes to the
 * corners. LQUA31 calls QUAD_JACOBIAN for three purposes: determinants at the corners to reject a
 * bad shape, a constant Jacobian at the centre for the extra modes, and the local Jacobian at each
 * Gauss point. Sizes, point counts and shape are checked before integration starts, and both
 * results are written only once the extra block has been inverted.
 */
#include "elements/quad_membrane_stiffness.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "elements/element_arrays.hpp"
#include "elements/flat_shell_support.hpp"
#include "elements/gauss_line_points.hpp"
#include "elements/linear_algebra.hpp"
#include "elements/matrix_print.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

using Strain = std::array<float, 3>;

// Reads D up to index 8 and X, Y and TH up to index 3 without a test, so LQUA31 calls it only
// after element_arrays_fit has passed.
void entry_lines(std::span<const float> D, std::span<const float> X, std::span<const float> Y,
                 std::span<const float> TH, int ID, int IWR) {
    fio::write(IWR, "(///,' ENTERING LQUA31 FOR ELEMENT ',I5,' :')", ID);
    fio::write(IWR, "(/,'     ELEMENT THICKNESS   :',/,'       TH1 =',1PE11.4,3('    TH',I1,' =',1PE11.4))", TH[0], 2,
               TH[1], 3, TH[2], 4, TH[3]);
    fio::write(IWR,
               "(/,'     NODAL POINT COORDINATES  :',/,'       X1 =',1PE11.4,3('    X',I1,' =',1PE11.4),/,"
               "'       Y1 =',1PE11.4,3('    Y',I1,' =',1PE11.4))",
               X[0], 2, X[1], 3, X[2], 4, X[3], Y[0], 2, Y[1], 3, Y[2], 4, Y[3]);
    fio::write(IWR, "(/,'     ELASTICITY MATRIX   :')");
    // D is stored by columns, so row i lies at i, i + 3 and i + 6.
    for (int i = 0; i < 3; ++i) fio::write(IWR, "(2X,E17.7,2E15.7)", D[i], D[i + 3], D[i + 6]);
}

void leaving_line(int ID, int IWR) { fio::write(IWR, "(///,' LEAVING LQUA31 FOR ELEMENT ',I5,' :')", ID); }

void error_return(int IERR, int IWR) {
    fio::write(IWR, "(/,' *** ERROR RETURN FROM LQUA31 ***',/,'     ERROR FLAG =',I3)", IERR);
}

// Strain vector of a displacement component (u: first, v: second) whose field has the
// derivatives (fx, fy).
Strain strain_of(bool v, float fx, float fy) { return v ? Strain{0.0f, fy, fx} : Strain{fx, 0.0f, fy}; }

}  // namespace

// Each derivative blends the vectors of two opposite edges linearly. For a 4 by 2 rectangle x_xsi
// = 2, y_eta = 1 and the cross terms vanish, so DETJ = 2 and JI = (0.5, 0, 0, 1). X and Y must
// hold four values each; that is not tested here.
void QUAD_JACOBIAN(std::span<float> JI, std::span<const float> X, std::span<const float> Y, float XSI, float ETA,
                   float& DETJ, int inverse) {
    std::fill_n(JI.begin(), std::min<std::size_t>(JI.size(), 4), 0.0f);
    const float x_xsi = ((X[1] - X[0]) * (1.0f - ETA) + (X[2] - X[3]) * (1.0f + ETA)) / 4.0f;
    const float y_xsi = ((Y[1] - Y[0]) * (1.0f - ETA) + (Y[2] - Y[3]) * (1.0f + ETA)) / 4.0f;
    const float x_eta = ((X[3] - X[0]) * (1.0f - XSI) + (X[2] - X[1]) * (1.0f + XSI)) / 4.0f;
    const float y_eta = ((Y[3] - Y[0]) * (1.0f - XSI) + (Y[2] - Y[1]) * (1.0f + XSI)) / 4.0f;
    DETJ = x_xsi * y_eta - x_eta * y_xsi;
    if (DETJ > 0.0f && inverse >= 1 && JI.size() >= 4) {
        // Stored by columns: XSI,x and XSI,y first, then ETA,x and ETA,y. The products for Nx and
        // Ny in LQUA31 rely on this order.
        JI[0] = y_eta / DETJ;
        JI[1] = -x_eta / DETJ;
        JI[2] = -y_xsi / DETJ;
        JI[3] = x_xsi / DETJ;
    }
}

void LQUA31(std::span<float> EK, std::span<float> A1, std::span<const float> D, std::span<const float> X,
            std::span<const float> Y, std::span<const float> TH, int ID, int INTXI, int INTET, int IWR, int IPSW,
            int& IERR) {
    IERR = 0;
    if (!element_arrays_fit(IWR, IPSW, "LQUA31",
                            {{"EK", 64, EK.size()}, {"A1", 32, A1.size()}, {"D", 9, D.size()}, {"X", 4, X.size()},
                             {"Y", 4, Y.size()}, {"TH", 4, TH.size()}})) {
        IERR = -4;
        return;
    }
    if (IPSW >= 2) entry_lines(D, X, Y, TH, ID, IWR);
    // The point arrays below hold four values, which sets the upper limit. A single point would
    // lie at 0, where the derivative of an incompatible mode vanishes, and the block to be
    // inverted would be singular.
    if (INTXI < 2 || INTXI > 4 || INTET < 2 || INTET > 4) {
        IERR = -4;
        if (IPSW >= 0) error_return(IERR, IWR);
        if (IPSW >= 2) leaving_line(ID, IWR);
        return;
    }

    const float d13 = std::hypot(X[2] - X[0], Y[2] - Y[0]), d24 = std::hypot(X[3] - X[1], Y[3] - Y[1]);
    // Only a warning: the run goes on with IERR at -1, and a later -2 or -3 replaces it.
    if (std::max(d13, d24) > 25.0f * std::min(d13, d24)) {
        IERR = -1;
        if (IPSW >= 0)
            fio::write(IWR, "(/,'     ILLEGAL ELEMENT SHAPE ',/,'     THE LONGEST DIAGONAL > 25 TIMES THE SHORTEST ONE')");
    }

    std::array<float, 4> JI{};
    float DETJ = 0.0f;
    static constexpr std::array<float, 4> corner_xsi = {-1.0f, 1.0f, 1.0f, -1.0f}, corner_eta = {-1.0f, -1.0f, 1.0f, 1.0f};
    // The determinant of a bilinear map is linear in XSI and ETA, so positive values at the four
    // corners make it positive throughout the element. The Gauss points and the centre therefore
    // need no test of their own.
    for (std::size_t k = 0; k < 4; ++k) {
        QUAD_JACOBIAN(JI, X, Y, corner_xsi[k], corner_eta[k], DETJ, 0);
        if (DETJ > 0.0f) continue;
        IERR = -2;
        if (IPSW >= 0) {
            fio::write(IWR, "(/,'     ILLEGAL ELEMENT SHAPE ',/,'     DETJ =< 0 AT A NODE ',///)");
            fio::write(IWR, "(' *** ERROR RETURN FROM LQUA31 ***',//,'     ERROR FLAG =',I3,//,'     ELEMENT ',I5,'   IN ERROR')",
                       IERR, ID);
        }
        if (IPSW >= 2) leaving_line(ID, IWR);
        return;
    }

    std::array<float, 4> g{}, w{}, h{}, v{};
    GAUSS_LINE_POINTS(g, w, INTXI);
    GAUSS_LINE_POINTS(h, v, INTET);
    std::array<float, 4> J0{};
    float DETJ0 = 0.0f;
    // Must follow the corner test, because J0 would stay zero for a determinant of 0 or less.
    QUAD_JACOBIAN(J0, X, Y, 0.0f, 0.0f, DETJ0, 1);

    const ColumnMatrix<const float> d(D, 3);
    // Rows and columns 1 to 8 belong to the corner freedoms, 9 to 12 to the incompatible ones.
    std::array<float, 144> Kwork{};
    const ColumnMatrix<float> K(Kwork, 12);
    for (int i = 0; i < INTXI; ++i)
        for (int j = 0; j < INTET; ++j) {
            const float XSI = g[static_cast<std::size_t>(i)], ETA = h[static_cast<std::size_t>(j)];
            QUAD_JACOBIAN(JI, X, Y, XSI, ETA, DETJ, 1);
            const std::array<float, 4> N = {(1 - XSI) * (1 - ETA) / 4, (1 + XSI) * (1 - ETA) / 4,
                                            (1 + XSI) * (1 + ETA) / 4, (1 - XSI) * (1 + ETA) / 4};
            const std::array<float, 4> N_xsi = {-(1 - ETA) / 4, (1 - ETA) / 4, (1 + ETA) / 4, -(1 + ETA) / 4};
            const std::array<float, 4> N_eta = {-(1 - XSI) / 4, -(1 + XSI) / 4, (1 + XSI) / 4, (1 - XSI) / 4};
            // Thickness is interpolated at the point with the same functions as the displacements,
            // so a tapered element is integrated as such.
            float t = 0.0f;
            for (std::size_t a = 0; a < 4; ++a) t += N[a] * TH[a];
            const float f = w[static_cast<std::size_t>(i)] * v[static_cast<std::size_t>(j)];

            std::array<Strain, 12> B{};
            for (std::size_t a = 0; a < 4; ++a) {
                const float Nx = JI[0] * N_xsi[a] + JI[2] * N_eta[a];
                const float Ny = JI[1] * N_xsi[a] + JI[3] * N_eta[a];
                B[2 * a] = strain_of(false, Nx, Ny);
                B[2 * a + 1] = strain_of(true, Nx, Ny);
            }
            // Derivatives of 1 - XSI^2 and 1 - ETA^2, taken to x and y with the centre's Jacobian
            // instead of the local one. Together with the weight DETJ0 this makes them odd in XSI
            // or ETA, so with uniform thickness they sum to zero over the symmetric points and a
            // constant strain state does not excite the modes.
            const float P1x = -2.0f * XSI * J0[0], P1y = -2.0f * XSI * J0[1];
            const float P2x = -2.0f * ETA * J0[2], P2y = -2.0f * ETA * J0[3];
            B[8] = strain_of(false, P1x, P1y);
            B[9] = strain_of(true, P1x, P1y);
            B[10] = strain_of(false, P2x, P2y);
            B[11] = strain_of(true, P2x, P2y);

            for (int a = 1; a <= 12; ++a) {
                Strain DB{};  // D B(a)
                for (int r = 1; r <= 3; ++r)
                    for (int s = 1; s <= 3; ++s)
                        DB[static_cast<std::size_t>(r - 1)] += d(r, s) * B[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(s - 1)];
                for (int b = 1; b <= 12; ++b) {
                    const Strain& Bb = B[static_cast<std::size_t>(b - 1)];
                    // The mixed and the incompatible blocks both take DETJ0. Using DETJ in either
                    // would lose the cancellation for constant strain on a distorted element.
                    const float weight = (a <= 8 && b <= 8) ? DETJ : DETJ0;
                    K(b, a) += f * t * (Bb[0] * DB[0] + Bb[1] * DB[1] + Bb[2] * DB[2]) * weight;
                }
            }
        }

    // Kii^-1 by Cholesky from the lower triangle.
    std::array<float, 16> Kii{}, Xinv{};
    // Copies the incompatible block and sets Xinv to the identity (indices 0, 5, 10, 15), so that
    // solving for four right-hand sides turns Xinv into the inverse.
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) Kii[static_cast<std::size_t>(r - 1 + 4 * (c - 1))] = K(8 + r, 8 + c);
        Xinv[static_cast<std::size_t>(5 * (r - 1))] = 1.0f;
    }
    int INFO = 0;
    LINALG_SPOSV('L', 4, 4, Kii, 4, Xinv, 4, INFO);
    // EK and A1 have not been touched yet, so a failure here leaves the caller's arrays as they
    // were.
    if (INFO != 0) {
        IERR = -3;
        if (IPSW >= 0) {
            error_return(IERR, IWR);
            fio::write(IWR, "('     ELEMENT ',I5,'   IN ERROR')", ID);
        }
        if (IPSW >= 2) leaving_line(ID, IWR);
        return;
    }

    const ColumnMatrix<float> a1(A1, 8), ek(EK, 8);
    const ColumnMatrix<const float> xinv(Xinv, 4);
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 4; ++c) {
            // A1 = Kei Kii^-1; it has to be complete before the condensation below reads it.
            float s = 0.0f;
            for (int k = 1; k <= 4; ++k) s += K(r, 8 + k) * xinv(k, c);
            a1(r, c) = s;
        }
    // The upper triangle, mirrored: EK is stored as a full symmetric matrix.
    for (int c = 1; c <= 8; ++c)
        for (int r = 1; r <= c; ++r) {
            // EK = Kee - A1 Kie, where row 8 + k of K supplies Kie.
            float s = 0.0f;
            for (int k = 1; k <= 4; ++k) s += a1(r, k) * K(8 + k, c);
            ek(r, c) = ek(c, r) = K(r, c) - s;
        }

    if (IPSW >= 3) {
        fio::write(IWR, "(/,'     ELEMENT STIFFNESS MATRIX :')");
        PRINT_MATRIX(EK, 8, 8, IWR);
    }
    if (IPSW >= 2) leaving_line(ID, IWR);
}

}  // namespace tuvel
