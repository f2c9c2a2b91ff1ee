/*
 * Sets up a twelve-term plate deflection field on a quadrilateral and evaluates it at natural
 * coordinates. QUPH30 comes first: it derives the skew coefficients and inverts the matrix that
 * links the terms to the nodal freedoms. QSFS30 then evaluates the terms at a point, with the
 * coefficients of QUPH30 and the same corners, so that its row times H gives the shape functions.
 * QJAC30 supplies the area or side measure for integration and needs only the corners. The order
 * of the twelve terms ties the first two together and must be changed in both.
 */
#include "elements/plate_field.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "elements/element_arrays.hpp"
#include "elements/flat_shell_support.hpp"
#include "elements/linear_algebra.hpp"
#include "elements/matrix_print.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

constexpr const char* kDashRule = "(1X,100('-'))";
constexpr const char* kUnderRule = "(1X,100('_'))";

void quph30_input(int ISHEAR, float AREA, std::span<const float> AXY, float TH, float RNY, int IWR) {
    fio::write(IWR, "('     WITH INPUT PARAMETERS:',/,'     ISHEAR = ',I6,/,'     AREA   = ',E15.7)", ISHEAR, AREA);
    fio::write(IWR, "('     AXY    = ',4(E15.7,1X),/,14X,4(E15.7,1X))", AXY.first(8));
    fio::write(IWR, "('     TH     = ',E15.7,/,'     RNY    = ',E15.7)", TH, RNY);
}

void quph30_output(float A1, float A2, float B1, float B2, float C1, float C2, float SI, float P,
                   std::span<const float> H, int IERR, int IWR) {
    fio::write(IWR,
               "('     WITH OUTPUT PARAMETERS:',/,'     A1,A2  = ',2(E15.7,1X),/,'     B1,B2  = ',2(E15.7,1X),/,"
               "'     C1,C2  = ',2(E15.7,1X),/,'     SI,P   = ',2(E15.7,1X))",
               A1, A2, B1, B2, C1, C2, SI, P);
    PRINT_NAMED_MATRIX(H, 12, 12, "H     ", IWR);
    fio::write(IWR, "('     IERR   = ',I6)", IERR);
    fio::write(IWR, kDashRule);
}

// Corner k (0-based) of AXY.
float ax(std::span<const float> AXY, int k) { return AXY[static_cast<std::size_t>(2 * k)]; }
float ay(std::span<const float> AXY, int k) { return AXY[static_cast<std::size_t>(2 * k + 1)]; }

// Derivatives of x and y by XSI and ETA at one point of the bilinear map.
struct Tangents {
    float x_xsi, y_xsi, x_eta, y_eta;
};

Tangents tangents(std::span<const float> AXY, float XSI, float ETA) {
    // Blends the edge from b to a, weighted by 1 + s, with the opposite edge from d to c, weighted
    // by 1 - s. At s = 1 only the first edge counts, at s = -1 only the second. A square with
    // corners at +-1 gives x_xsi = (2 (1 + s) + 2 (1 - s)) / 4 = 1 everywhere.
    const auto side = [&](int a, int b, int c, int d, float s, bool y) {
        const auto v = [&](int k) { return y ? ay(AXY, k) : ax(AXY, k); };
        return ((v(a) - v(b)) * (1.0f + s) + (v(c) - v(d)) * (1.0f - s)) / 4.0f;
    };
    return {side(2, 3, 1, 0, ETA, false), side(2, 3, 1, 0, ETA, true), side(2, 1, 3, 0, XSI, false),
            side(2, 1, 3, 0, XSI, true)};
}

}  // namespace

// Each corner gives three rows of C: the twelve functions, then the two rotations formed from
// their derivatives. C times the field coefficients is the vector of nodal freedoms, so H = C^-1
// turns nodal freedoms into coefficients.
void QUPH30(int ISHEAR, float AREA, std::span<const float> AXY, float TH, float RNY, float& A1, float& A2, float& B1,
            float& B2, float& C1, float& C2, float& SI, float& P, std::span<float> H, int IWR, int IPSW, int& IERR) {
    if (IPSW >= 6) {
        fio::write(IWR, "(A)", "");
        fio::write(IWR, kDashRule);
        fio::write(IWR, "(' ENTERING SUBROUTINE QUPH30')");
    }
    IERR = 0;
    if (!element_arrays_fit(IWR, IPSW, "QUPH30", {{"AXY", 8, AXY.size()}, {"H", 144, H.size()}})) {
        IERR = -1;
        return;
    }
    if (IPSW >= 7) quph30_input(ISHEAR, AREA, AXY, TH, RNY, IWR);

    // An AREA of 16 gives SI = 0.5; a derivative in the normalised coordinates times SI is one in
    // true lengths.
    SI = 2.0f / std::sqrt(AREA);
    P = 0.2f * TH * TH / (1.0f - RNY);
    // The shear correction uses third derivatives, and each of the three brings a factor SI.
    // Without shear PS is 0, but P is still returned.
    const float PS = ISHEAR >= 1 ? P * SI * SI * SI : 0.0f;
    const float x1 = ax(AXY, 0), x2 = ax(AXY, 1), x3 = ax(AXY, 2), x4 = ax(AXY, 3);
    const float y1 = ay(AXY, 0), y2 = ay(AXY, 1), y3 = ay(AXY, 2), y4 = ay(AXY, 3);
    // These make XSI' and ETA' linear in x and y. For corners (-1,-1), (1,-1), (1,1), (-1,1) they
    // give A1 = B2 = 1 and the other four 0, so XSI' = x and ETA' = y.
    A1 = (y3 + y4 - y1 - y2) / 4.0f;
    B1 = (x1 + x2 - x3 - x4) / 4.0f;
    C1 = (x4 * y1 + x3 * y2 - x1 * y4 - x2 * y3) / 4.0f;
    A2 = (y1 - y2 - y3 + y4) / 4.0f;
    B2 = (x2 + x3 - x1 - x4) / 4.0f;
    C2 = (x1 * y2 - x2 * y1 + x4 * y3 - x3 * y4) / 4.0f;

    std::array<float, 144> Cw{};
    const ColumnMatrix<float> C(Cw, 12);
    // Products of the constant gradients of XSI' and ETA': the mixed one and the two squares. The
    // Laplacians of the quartic terms need them.
    const float AB = A1 * A2 + B1 * B2, S1 = A1 * A1 + B1 * B1, S2 = A2 * A2 + B2 * B2;
    for (int k = 0; k < 4; ++k) {
        const float x = ax(AXY, k), y = ay(AXY, k);
        const float xs = A1 * x + B1 * y + C1, es = A2 * x + B2 * y + C2;  // XSI', ETA'
        const std::array<float, 12> w = {1, x, y, x * x, x * y, y * y, x * x * x, x * x * y, x * y * y, y * y * y,
                                         es * xs * xs * xs, es * es * es * xs};
        // The last two entries follow from the product and chain rules, with A1 and A2 as the x
        // derivatives of XSI' and ETA'; wy uses B1 and B2 in the same way.
        const std::array<float, 12> wx = {0, 1, 0, 2 * x, y, 0, 3 * x * x, 2 * x * y, y * y, 0,
                                          A2 * xs * xs * xs + 3 * A1 * es * xs * xs,
                                          3 * A2 * es * es * xs + A1 * es * es * es};
        const std::array<float, 12> wy = {0, 0, 1, 0, x, 2 * y, 0, x * x, 2 * x * y, 3 * y * y,
                                          B2 * xs * xs * xs + 3 * B1 * es * xs * xs,
                                          3 * B2 * es * es * xs + B1 * es * es * es};
        // Derivatives of the Laplacian of each function; zero below the cubic terms.
        std::array<float, 12> lx{}, ly{};
        lx[6] = 6;
        ly[7] = 2;
        lx[8] = 2;
        ly[9] = 6;
        // The Laplacian of ETA' XSI'^3 is 6 AB XSI'^2 + 6 S1 ETA' XSI'; its derivatives by x and y
        // give these two lines. Exchanging the roles of XSI' and ETA' gives the pair for the last
        // term.
        lx[10] = 12 * AB * xs * A1 + 6 * S1 * (A2 * xs + A1 * es);
        ly[10] = 12 * AB * xs * B1 + 6 * S1 * (B2 * xs + B1 * es);
        lx[11] = 12 * AB * es * A2 + 6 * S2 * (A1 * es + A2 * xs);
        ly[11] = 12 * AB * es * B2 + 6 * S2 * (B1 * es + B2 * xs);
        for (std::size_t j = 0; j < 12; ++j) {
            const int col = static_cast<int>(j) + 1;
            C(3 * k + 1, col) = w[j];
            // The opposite signs of the two rotation rows are part of the freedom convention and
            // must match in the slope part and the shear part.
            C(3 * k + 2, col) = SI * wy[j] + PS * ly[j];
            C(3 * k + 3, col) = -SI * wx[j] - PS * lx[j];
        }
    }

    std::fill_n(H.begin(), 144, 0.0f);
    // H starts as the unit matrix, the right-hand side of C H = I; a step of 13 walks the diagonal
    // of a 12 x 12 array.
    for (std::size_t k = 0; k < 12; ++k) H[13 * k] = 1.0f;
    std::array<int, 12> IPIV{};
    int INFO = 0;
    // The solver works in place: the factors replace C, and the solution replaces the unit matrix
    // in H.
    LINALG_SGESV(12, 12, Cw, 12, IPIV, H, 12, INFO);
    const bool finite = std::all_of(H.begin(), H.begin() + 144, [](float v) { return std::isfinite(v); });
    if (INFO != 0 || !finite) {
        // A singular matrix (INFO > 0) leaves no usable inverse in H, and neither does a shear
        // parameter that is not finite (RNY of 1 with the shear terms).
        IERR = -1;
        if (IPSW < 0) return;
        fio::write(IWR, "(/,' *** ERROR RETURN FROM QUPH30',/,'     ERROR FLAG = ',I3)", IERR);
        quph30_input(ISHEAR, AREA, AXY, TH, RNY, IWR);
        fio::write(IWR, "(/,' LEAVING SUBROUTINE QUPH30')");
        // The report prints H as the failed solve left it, to show its state and not as a result.
        quph30_output(A1, A2, B1, B2, C1, C2, SI, P, H, IERR, IWR);
        return;
    }
    if (IPSW >= 6) fio::write(IWR, "(/,' LEAVING SUBROUTINE QUPH30')");
    if (IPSW >= 8) quph30_output(A1, A2, B1, B2, C1, C2, SI, P, H, IERR, IWR);
}

void QSFS30(std::span<float> ANP, float A1, float A2, float B1, float B2, float C1, float C2,
            std::span<const float> AXY, float XSI, float ETA, int ID, int IWR, int IPSW, int& IERR) {
    if (IPSW >= 7) {
        fio::write(IWR, "(A)", "");
        fio::write(IWR, kUnderRule);
        fio::write(IWR, "(10X,'ENTERING SUBROUTINE QSFS30')");
    }
    if (IPSW >= 8)
        fio::write(IWR,
                   "(10X,'WITH INPUT PARAMETERS:',/,10X,'           ID  = ',I6,/,10X,'           XSI = ',E15.7,/,"
                   "10X,'           ETA = ',E15.7,/,10X,'         A1,A2 = ',2(E15.7,5X),/,"
                   "10X,'         B1,B2 = ',2(E15.7,5X),/,10X,'         C1,C2 = ',2(E15.7,5X))",
                   ID, XSI, ETA, A1, A2, B1, B2, C1, C2);
    IERR = 0;
    if (!element_arrays_fit(IWR, IPSW, "QSFS30", {{"ANP", 12, ANP.size()}, {"AXY", 8, AXY.size()}})) {
        IERR = -1;
        return;
    }
    std::fill_n(ANP.begin(), 12, 0.0f);
    // The bilinear weights follow the corner order of AXY and sum to 1. They give the plane
    // position of the point, where the field functions are then evaluated.
    const std::array<float, 4> N = {(1 - XSI) * (1 - ETA) / 4, (1 + XSI) * (1 - ETA) / 4, (1 + XSI) * (1 + ETA) / 4,
                                    (1 - XSI) * (1 + ETA) / 4};
    float x = 0.0f, y = 0.0f;
    for (int k = 0; k < 4; ++k) {
        x += N[static_cast<std::size_t>(k)] * ax(AXY, k);
        y += N[static_cast<std::size_t>(k)] * ay(AXY, k);
    }
    const float xs = A1 * x + B1 * y + C1, es = A2 * x + B2 * y + C2;
    // The order must be that of the columns of C in QUPH30, because H returns its coefficients in
    // that order.
    const std::array<float, 12> f = {1, x, y, x * x, x * y, y * y, x * x * x, x * x * y, x * y * y, y * y * y,
                                     es * xs * xs * xs, es * es * es * xs};
    std::copy(f.begin(), f.end(), ANP.begin());
    if (IPSW >= 7) {
        fio::write(IWR, "(A)", "");
        fio::write(IWR, kUnderRule);
        fio::write(IWR, "(10X,'LEAVING SUBROUTINE QSFS30')");
    }
    if (IPSW >= 9) {
        fio::write(IWR, "(/,10X,'WITH OUTPUT PARAMETERS:')");
        PRINT_NAMED_MATRIX(ANP, 12, 1, "ANP", IWR);
    }
}

// The sign of DETJ on entry selects the task, so a caller has to set it before each call. A point
// with a positive determinant can be followed by a side point only after DETJ is made negative
// again.
void QJAC30(float& DETJ, float& DDS, float XSI, float ETA, std::span<const float> AXY, int IWR, int IPSW, int& IERR) {
    if (!element_arrays_fit(IWR, IPSW, "QJAC30", {{"AXY", 8, AXY.size()}})) {
        IERR = -1;
        return;
    }
    const Tangents t = tangents(AXY, XSI, ETA);
    if (DETJ >= 0.0f) {
        DETJ = t.x_xsi * t.y_eta - t.x_eta * t.y_xsi;
        // Testing for a positive value first sends a determinant that is not a number to the error
        // branch as well.
        if (DETJ > 0.0f) return;
        if (IPSW >= 0) {
            fio::write(IWR, "(/,1X,'ERROR FROM SUBROUTINE QJAC30, THE DETERMINANT IS:')");
            PRINT_NAMED_MATRIX(std::span<const float>(&DETJ, 1), 1, 1, "DETJ", IWR);
        }
        IERR = -1;
        return;
    }
    // On a side XSI = +-1 only ETA varies, so the ETA tangent measures the length. A rectangle
    // with corners at x = +-2 and y = +-0.5 gives DDS = 0.5 there and 2 on ETA = +-1, half the
    // side in each case, and a determinant of 2 x 0.5 = 1.
    if (std::fabs(std::fabs(XSI) - 1.0f) <= 1.0e-6f)
        DDS = std::sqrt(t.x_eta * t.x_eta + t.y_eta * t.y_eta);
    else if (std::fabs(std::fabs(ETA) - 1.0f) <= 1.0e-6f)
        DDS = std::sqrt(t.x_xsi * t.x_xsi + t.y_xsi * t.y_xsi);
    else
        return;
    if (DDS > 0.0f) return;
    if (IPSW >= 0) {
        fio::write(IWR, "(/,1X,'ERROR FORM SUBROUTINE QJAQ30, THE PARTIAL DDS IS:')");
        PRINT_NAMED_MATRIX(std::span<const float>(&DDS, 1), 1, 1, "DDS", IWR);
    }
    IERR = -2;
}

}  // namespace tuvel
