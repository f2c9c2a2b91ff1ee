/*
 * Builds the mass matrix of a flat triangular shell from an in-plane part and a plate-bending
 * part. FTRS35 drives the work: it takes the membrane mass from CSTA35 or DFTA35, integrates
 * products of the TRPS30 polynomial terms and converts them to nodal freedoms with the coefficient
 * rows of TRPH30. The two parts stay separate until the end, when they are merged in full or, for
 * a lumped mass, placed on the diagonal. Matrices are stored by columns, and IPSW controls how
 * much is printed.
 */
#include "elements/triangle_shell_mass.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "elements/drilling_membrane.hpp"
#include "elements/element_arrays.hpp"
#include "elements/flat_shell_support.hpp"
#include "elements/linear_algebra.hpp"
#include "elements/matrix_print.hpp"
#include "elements/shell_merge.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

constexpr const char* kDashRule = "(1X,100('-'))";
constexpr const char* kUnderRule = "(1X,100('_'))";

void dash_entry(const char* name, int IWR) {
    fio::write(IWR, "(A)", "");
    fio::write(IWR, kDashRule);
    fio::write(IWR, "(' ENTERING SUBROUTINE ',A)", name);
}
void under_entry(const char* name, int IWR) {
    fio::write(IWR, "(A)", "");
    fio::write(IWR, kUnderRule);
    fio::write(IWR, "(10X,'ENTERING SUBROUTINE ',A)", name);
}
void dash_exit(const char* name, int IWR) { fio::write(IWR, "(/,' LEAVING SUBROUTINE ',A)", name); }
void under_exit(const char* name, int IWR) {
    fio::write(IWR, "(A)", "");
    fio::write(IWR, kUnderRule);
    fio::write(IWR, "(10X,'LEAVING SUBROUTINE ',A)", name);
}
// The output dump of the mass routines: the matrix and the status line.
void mass_output(std::span<const float> EM, int n, const char* title, int IERR, int IWR) {
    fio::write(IWR, "('     WITH OUTPUT PARAMETERS:',/,'     MASS MATRIX : ')");
    PRINT_NAMED_MATRIX(EM, n, n, title, IWR);
    fio::write(IWR, "(/,'     IERR   = ',I6)", IERR);
    fio::write(IWR, kDashRule);
}

void csta35_input(std::span<const float> X, std::span<const float> Y, float TH, float RHO, int LUMP, int IWR) {
    fio::write(IWR,
               "('     WITH INPUT PARAMETERS:',/,'     X-COORD= ',3(E10.4,1X),/,'     Y-COORD= ',3(E10.4,1X),/,"
               "'     TH     = ',E10.4,/,'     RHO    = ',E10.4,/,'     LUMP   = ',I6)",
               X.first(3), Y.first(3), TH, RHO, LUMP);
}

void trph30_input(float CU2X, float CU3X, float CU3Y, int IWR) {
    fio::write(IWR, "('     WITH INPUT PARAMETERS:',/,'     CU2X   = ',E15.7,/,'     CU3X   = ',E15.7,/,'     CU3Y   = ',E15.7)",
               CU2X, CU3X, CU3Y);
}
void trph30_output(std::span<const float> HC, std::span<const float> HH, int IERR, int IWR) {
    // Storage runs down the columns, so each printed line of nine values is first gathered into
    // row.
    const ColumnMatrix<const float> hc(HC, 3), hh(HH, 3);
    std::array<float, 9> row{};
    fio::write(IWR, "('     WITH OUTPUT PARAMETERS:',/,'     HC     = ')");
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 9; ++j) row[static_cast<std::size_t>(j - 1)] = hc(i, j);
        fio::write(IWR, "(5X,9E13.5)", row);
    }
    fio::write(IWR, "('     HH     = ')");
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 9; ++j) row[static_cast<std::size_t>(j - 1)] = hh(i, j);
        fio::write(IWR, "(5X,9E13.5)", row);
    }
    fio::write(IWR, "('     IERR   = ',I6)", IERR);
}


}  // namespace

// At a corner one coordinate is 1 and the others 0, so the product and cubic terms vanish and the
// first three coefficients are the corner deflections. FTRS35 relies on this for its unit rows.
void TRPS30(float CL1, float CL2, std::span<float> ANP, int ID, int IWR, int IPSW, int& IERR) {
    if (IPSW >= 7) under_entry("TRPS30", IWR);
    if (IPSW >= 8)
        fio::write(IWR,
                   "(10X,'WITH INPUT PARAMETERS:',/,10X,'ID  = ',I6,/,10X,'CL1 = ',E15.7,/,10X,'CL2 = ',E15.7,/,"
                   "10X,'IERR= ',I6)",
                   ID, CL1, CL2, IERR);
    IERR = 0;
    if (!element_arrays_fit(IWR, IPSW, "TRPS30", {{"ANP", 9, ANP.size()}})) {
        IERR = -1;
        return;
    }
    const float L1 = CL1, L2 = CL2, L3 = 1.0f - CL1 - CL2;
    // The margin of 0.001 absorbs rounding for points on an edge. CL1 = 0.7 and CL2 = 0.4 give L3
    // = -0.1, which is rejected.
    if (L3 > 1.001f || L3 < -0.001f) {
        IERR = -1;
        std::fill_n(ANP.begin(), 9, 0.0f);
        if (IPSW >= 0)
            fio::write(IWR, "('*** ERROR RETURN FROM TRPS30 ***',/,'    ERROR FLAG =',I6,/,'    ELEMENT ID =',I6)", IERR,
                       ID);
    } else {
        // The last cubic uses L1 - L3, not the cyclic L3 - L1. Row 3 of HH in TRPH30 has the
        // matching sign, +1 for node 1 and -1 for node 3, so the two must change together.
        const std::array<float, 9> f = {L1,      L2,      L3,      L1 * L2, L2 * L3, L3 * L1, L1 * L2 * (L1 - L2),
                                        L2 * L3 * (L2 - L3), L3 * L1 * (L1 - L3)};
        std::copy(f.begin(), f.end(), ANP.begin());
    }
    if (IPSW >= 7) under_exit("TRPS30", IWR);
    if (IPSW >= 9) {
        fio::write(IWR, "(10X,'WITH OUTPUT PARAMETERS:')");
        PRINT_NAMED_MATRIX(ANP, 1, 9, " ANP ", IWR);
    }
}

// Rows 1 to 3 belong to edges 1-2, 2-3 and 1-3, with edge vectors (a, 0), (b - a, c) and (b, c).
// Columns are w, rx, ry per node, and the slope along an edge (ex, ey) is ey rx - ex ry. The
// coefficients make the deflection along the edge match the values and slopes at both ends.
void TRPH30(float CU2X, float CU3X, float CU3Y, std::span<float> HC, std::span<float> HH, int IPSW, int IWR,
            int& IERR) {
    if (IPSW >= 3) dash_entry("TRPH30", IWR);
    if (IPSW >= 4) trph30_input(CU2X, CU3X, CU3Y, IWR);
    IERR = 0;
    if (!element_arrays_fit(IWR, IPSW, "TRPH30", {{"HC", 27, HC.size()}, {"HH", 27, HH.size()}})) {
        IERR = -1;
        return;
    }
    std::fill_n(HC.begin(), 27, 0.0f);
    std::fill_n(HH.begin(), 27, 0.0f);
    if (CU3Y <= 0.0f || CU2X <= 0.0f) {
        IERR = -1;
        if (IPSW < 0) return;
        fio::write(IWR, "(/,' *** ERROR RETURN FROM TRPH30',/,'     ERROR FLAG = ',I3)", IERR);
        trph30_input(CU2X, CU3X, CU3Y, IWR);
        dash_exit("TRPH30", IWR);
        trph30_output(HC, HH, IERR, IWR);
        return;
    }
    const float a = CU2X, b = CU3X, c = CU3Y;
    const ColumnMatrix<float> hc(HC, 3), hh(HH, 3);
    // HC is half the slope at the edge's first node minus half that at its second. For a = 4 the
    // slope along edge 1-2 is -4 ry, giving -2 in column 3 and +2 in column 6.
    hc(1, 3) = -a / 2;
    hc(1, 6) = a / 2;
    hc(2, 5) = c / 2;
    hc(2, 6) = -(b - a) / 2;
    hc(2, 8) = -c / 2;
    hc(2, 9) = (b - a) / 2;
    hc(3, 2) = c / 2;
    hc(3, 3) = -b / 2;
    hc(3, 8) = -c / 2;
    hc(3, 9) = b / 2;
    // HH is the first deflection minus the second, plus half the sum of both end slopes. Equal
    // deflections cancel, so a rigid translation produces no cubic term.
    hh(1, 1) = 1;
    hh(1, 3) = -a / 2;
    hh(1, 4) = -1;
    hh(1, 6) = -a / 2;
    hh(2, 4) = 1;
    hh(2, 5) = c / 2;
    hh(2, 6) = -(b - a) / 2;
    hh(2, 7) = -1;
    hh(2, 8) = c / 2;
    hh(2, 9) = -(b - a) / 2;
    hh(3, 1) = 1;
    hh(3, 2) = c / 2;
    hh(3, 3) = -b / 2;
    hh(3, 7) = -1;
    hh(3, 8) = c / 2;
    hh(3, 9) = -b / 2;
    if (IPSW >= 3) dash_exit("TRPH30", IWR);
    if (IPSW >= 5) trph30_output(HC, HH, IERR, IWR);
}

void CSTA35(std::span<float> EM, std::span<const float> X, std::span<const float> Y, float TH, float RHO, int LUMP,
            int IWR, int IPSW, int& IERR) {
    if (IPSW >= 2) dash_entry("CSTA35", IWR);
    if (IPSW >= 2) csta35_input(X, Y, TH, RHO, LUMP, IWR);
    IERR = 0;
    if (!element_arrays_fit(IWR, IPSW, "CSTA35", {{"EM", 36, EM.size()}, {"X", 3, X.size()}, {"Y", 3, Y.size()}})) {
        IERR = -1;
        return;
    }
    std::fill_n(EM.begin(), 36, 0.0f);
    // Signed area, positive when the nodes run counterclockwise. The negated test below also
    // rejects NaN, and EM is already zero by then.
    const float A = ((Y[1] - Y[2]) * X[0] + (Y[2] - Y[0]) * X[1] + (Y[0] - Y[1]) * X[2]) / 2.0f;
    if (!(A > 0.0f)) {
        IERR = -1;
        if (IPSW < 0) return;
        fio::write(IWR, "(/,' *** ERROR RETURN FROM CSTA35',/,'     ERROR FLAG = ',I3)", IERR);
        csta35_input(X, Y, TH, RHO, LUMP, IWR);
        dash_exit("CSTA35", IWR);
        mass_output(EM, 6, "  EM ", IERR, IWR);
        return;
    }
    const ColumnMatrix<float> em(EM, 6);
    if (LUMP <= 0) {
        // An even i - j pairs u with u and v with v. With TH RHO A = 12, m is 1: a row holds 2, 1
        // and 1, summing to 4, the third of the mass that the lumped branch puts on the diagonal.
        const float m = TH * RHO * A * 0.083333336f;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                if ((i - j) % 2 == 0) em(i, j) = i == j ? 2.0f * m : m;
    } else {
        const float m = TH * RHO * A / 3.0f;
        for (int i = 1; i <= 6; ++i) em(i, i) = m;
    }
    if (IPSW >= 2) dash_exit("CSTA35", IWR);
    if (IPSW >= 3) mass_output(EM, 6, "  EM ", IERR, IWR);
}

void DRILLING_TRIANGLE_SHAPE_FUNCTIONS(std::span<float> N, std::span<const float> X, std::span<const float> Y,
                                       float L1, float L2, float L3, int IVAR) {
    if (!element_arrays_fit(0, -1, "DRILLING_TRIANGLE_SHAPE_FUNCTIONS",
                            {{"N", 18, N.size()}, {"X", 3, X.size()}, {"Y", 3, Y.size()}}))
        return;
    // Side differences opposite each node. Each set sums to zero, so the o and t corrections
    // vanish when all three nodes translate equally.
    const std::array<float, 3> a = {X[2] - X[1], X[0] - X[2], X[1] - X[0]};
    const std::array<float, 3> b = {Y[1] - Y[2], Y[2] - Y[0], Y[0] - Y[1]};
    const std::array<float, 3> L = {L1, L2, L3};
    std::array<float, 3> du{}, dv{};  // drilling columns: u row and v row
    float o = 0.0f, t = 0.0f;
    if (IVAR <= 2) {
        const float D = L1 * L2 / 2, E = L1 * L3 / 2, F = L2 * L3 / 2;
        // Each row sums to zero, so equal rz at the nodes gives no displacement from the quadratic
        // terms.
        dv = {D * a[2] - E * a[1], F * a[0] - D * a[2], E * a[1] - F * a[0]};
        du = {b[2] * D - b[1] * E, b[0] * F - b[2] * D, b[1] * E - b[0] * F};
        if (IVAR <= 1) {
            const float G = L1 * L3 * (L1 - L3) / 2, H = L1 * L2 * (L2 - L1) / 2, K = L2 * L3 * (L3 - L2) / 2;
            dv[0] -= G * a[1] + H * a[2];
            dv[1] -= K * a[0] + H * a[2];
            dv[2] -= G * a[1] + K * a[0];
            du[0] -= b[1] * G + b[2] * H;
            du[1] -= b[0] * K + b[2] * H;
            du[2] -= b[1] * G + b[0] * K;
            if (IVAR <= 0) {
                // A2 is twice the signed area and must not be zero. Under a rigid rotation r (u =
                // -r y, v = r x) the cubic terms leave -2 r (b[1] G + b[0] K + b[2] H) in u; the
                // corner terms add 2 A2 o r, which cancels it. t does the same for v.
                const float A2 = X[0] * b[0] + X[1] * b[1] + X[2] * b[2];
                o = (b[1] * G + b[0] * K + b[2] * H) / A2;
                t = (a[1] * G + a[0] * K + a[2] * H) / A2;
            }
        }
    }
    const ColumnMatrix<float> n(N, 2);
    for (int i = 1; i <= 3; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        n(1, 3 * i - 2) = L[k] - a[k] * o;
        n(2, 3 * i - 2) = -a[k] * t;
        n(1, 3 * i - 1) = b[k] * o;
        n(2, 3 * i - 1) = L[k] + b[k] * t;
        n(1, 3 * i) = du[k];
        n(2, 3 * i) = dv[k];
    }
}

void DFTA35(std::span<float> EM, std::span<const float> X, std::span<const float> Y, float TH, float RHO, int LUMP,
            int IOP, int ID, int IWR, int IPSW, int& IERR) {
    static_cast<void>(ID);
    static_cast<void>(IERR);
    if (!element_arrays_fit(IWR, IPSW, "DFTA35", {{"EM", 81, EM.size()}, {"X", 3, X.size()}, {"Y", 3, Y.size()}}))
        return;
    std::fill_n(EM.begin(), 81, 0.0f);
    if (IPSW >= 7) under_entry("DFTA35", IWR);
    // M is the whole mass, with the half for the area included, so the weights W must sum to 1,
    // unlike the half-weights of FTRS35_BENDING_RULE.
    const float M = 0.5f * TH * RHO * ((Y[2] - Y[0]) * X[1] + (Y[0] - Y[1]) * X[2] + (Y[1] - Y[2]) * X[0]);
    std::array<float, 14> AL{};
    std::array<float, 7> W{};
    int NPT = 0, ORDER = (IOP % 10000) / 1000;
    TRIANGLE_QUADRATURE_POINTS(AL, W, NPT, ORDER);
    const ColumnMatrix<const float> al(AL, 7);
    const ColumnMatrix<float> em(EM, 9);
    std::array<float, 18> Nw{};
    const ColumnMatrix<const float> n(Nw, 2);
    for (int p = 1; p <= NPT; ++p) {
        const float L1 = al(p, 1), L2 = al(p, 2);
        DRILLING_TRIANGLE_SHAPE_FUNCTIONS(Nw, X, Y, L1, L2, 1.0f - L1 - L2, IOP % 10);
        const float g = W[static_cast<std::size_t>(p - 1)] * M;
        for (int i = 1; i <= 9; ++i)
            for (int j = 1; j <= 9; ++j)
                if (LUMP <= 0 || i == j) em(i, j) += g * (n(1, i) * n(1, j) + n(2, i) * n(2, j));
    }
    if (LUMP >= 1)
        for (int d = 1; d <= 2; ++d) {
            // The three entries are one translation direction at the three nodes. Scaling them to
            // total M preserves the mass in that direction; the rz diagonals 3, 6 and 9 keep their
            // integrated values.
            const float sum = em(d, d) + em(d + 3, d + 3) + em(d + 6, d + 6);
            for (int k = d; k <= 9; k += 3) em(k, k) *= M / sum;
        }
    if (IPSW >= 7) under_exit("DFTA35", IWR);
}

void FTRS35(std::span<float> EM, float XL2, float XL3, float YL3, float TH, int IOP, int ID, float RHO, int LUMP,
            int IWR, int IPSW, int& IERR) {
    if (IPSW >= 1) dash_entry("FTRS35", IWR);
    if (IPSW >= 2)
        fio::write(IWR,
                   "('     WITH INPUT PARAMETERS:',/,'     XL2, XL3 = ',2E10.4,/,'          YL3 = ',E10.4,/,"
                   "'           TH = ',E10.4,/,'          RHO = ',E10.4,/,'         LUMP = ',I3,/,"
                   "'          IWR = ',I3,/,'         IPSW = ',I3,/,'         IERR = ',I3)",
                   XL2, XL3, YL3, TH, RHO, LUMP, IWR, IPSW, IERR);
    IERR = 0;
    if (!element_arrays_fit(IWR, IPSW, "FTRS35", {{"EM", 324, EM.size()}})) {
        IERR = -1;
        return;
    }
    std::fill_n(EM.begin(), 324, 0.0f);
    const std::array<float, 3> X = {0.0f, XL2, XL3}, Y = {0.0f, 0.0f, YL3};
    std::array<float, 81> EMM{};  // membrane, 6 x 6 or 9 x 9
    // NM is also the leading dimension of EMM: at 6 the matrix fills the first 36 values, so it
    // must be read with NM, not 9.
    const int NM = IOP == 0 ? 6 : 9;
    // DFTA35 does not write the status, so the check after it reads this 0.
    int status = 0;

    // An early return from the lambda still reaches the shared error report and exit trace. EM is
    // written last, so a failure before that leaves it zero.
    const auto run = [&]() {
        if (IOP == 0)
            CSTA35(EMM, X, Y, TH, RHO, LUMP, IWR, IPSW, status);
        else
            DFTA35(EMM, X, Y, TH, RHO, LUMP, IOP, ID, IWR, IPSW, status);
        if (status < 0) return -1;
        // This catches a non-positive area on the drilling path; with IOP 0, CSTA35 has already
        // returned -1. Two negative lengths pass, as their product is positive, and are rejected
        // by TRPH30.
        if (!(XL2 * YL3 > 0.0f)) return -2;
        std::array<float, 27> HC{}, HH{};
        TRPH30(XL2, XL3, YL3, HC, HH, IPSW, IWR, status);
        if (status < 0) return -1;
        std::array<float, 81> Cw{}, Bw{}, Tw{};
        const ColumnMatrix<float> C(Cw, 9), B(Bw, 9);
        const ColumnMatrix<const float> hc(HC, 3), hh(HH, 3);
        // C turns the nodal w, rx, ry into polynomial coefficients in TRPS30's order: rows 1 to 3
        // pick w, HC supplies the product rows and HH the cubic rows.
        C(1, 1) = C(2, 4) = C(3, 7) = 1.0f;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 9; ++c) {
                C(3 + r, c) = hc(r, c);
                C(6 + r, c) = hh(r, c);
            }
        std::array<float, 9> ANP{};
        for (const auto& [w, L1, L2] : FTRS35_BENDING_RULE) {
            TRPS30(L1, L2, ANP, ID, IWR, IPSW, status);
            if (status < 0) return -1;
            // XL2 YL3 is twice the area, to suit the half-weights: for XL2 = 2 and YL3 = 3, 6
            // times 1/2 gives the area 3.
            const float f = TH * RHO * (XL2 * YL3) * w;
            for (int i = 1; i <= 9; ++i)
                for (int j = 1; j <= 9; ++j)
                    B(i, j) += f * ANP[static_cast<std::size_t>(i - 1)] * ANP[static_cast<std::size_t>(j - 1)];
        }
        // Forms C transposed times B times C, through Tw because the result returns to Bw. From
        // here on B refers to nodal freedoms.
        LINALG_SGEMM('N', 'N', 9, 9, 9, 1.0f, Bw, 9, Cw, 9, 0.0f, Tw, 9);
        LINALG_SGEMM('T', 'N', 9, 9, 9, 1.0f, Cw, 9, Tw, 9, 0.0f, Bw, 9);

        const ColumnMatrix<float> em(EM, 18);
        const ColumnMatrix<const float> emm(EMM, NM);
        if (LUMP <= 0) {
            SMER30(3, 9, Bw, NM, EMM, 18, EM, IWR, IPSW, status);
            return status < 0 ? -1 : 0;
        }
        // One factor scales all nine bending diagonals so that the three w entries total the
        // triangle's mass. For node 2, entries 4, 5, 6 of B go to 9, 10, 11 of EM.
        const float s = 0.5f * TH * RHO * std::fabs(XL2 * YL3) / (B(1, 1) + B(4, 4) + B(7, 7));
        for (int k = 1; k <= 3; ++k)
            for (int p = 0; p < 3; ++p) em(6 * k - 3 + p, 6 * k - 3 + p) = s * B(3 * k - 2 + p, 3 * k - 2 + p);
        const int m = NM / 3;
        for (int k = 1; k <= 3; ++k)
            for (int p = 1; p <= m; ++p) {
                // u and v take places 1 and 2 of the node and rz place 6, so rz of node 2 lands at
                // 12. The constant-strain membrane has no rz, and those diagonals stay zero.
                const int row = 6 * (k - 1) + (p == 3 ? 6 : p);
                em(row, row) = emm(m * (k - 1) + p, m * (k - 1) + p);
            }
        return 0;
    };
    IERR = run();
    if (IERR != 0 && IPSW >= 0)
        fio::write(IWR, "(/,' *** ERROR FROM SUBROUTINE FTRS35 ***',/,'     ERROR FLAG = ',I3,2X,'ELEMENT ID = ',I6)",
                   IERR, ID);
    if (IPSW >= 1) dash_exit("FTRS35", IWR);
    if (IPSW >= 3) mass_output(EM, 18, "EM", IERR, IWR);
}

}  // namespace tuvel
