/*
 * Sums nodal derivatives and coordinates of solid elements into a 3 x 3 Jacobian and returns its
 * determinant and inverse. TPJA30, HEX8_JACOBIAN and JACI31 take the same path: arrays_hold,
 * jacobian, determinant, then inverse if one is wanted and the determinant is accepted. They
 * differ in which determinants they accept and how they signal failure, so one cannot simply stand
 * in for another. TPDE30 produces derivatives in the layout TPJA30 reads, HEX8_JACOBIAN evaluates
 * its own, and JACI31 takes them from the caller.
 */
#include "elements/solid_jacobians.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "state/run/data_handling_control.hpp"
#include "elements/element_arrays.hpp"
#include "elements/matrix_print.hpp"
#include "elements/solid_shape_functions.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

// Format of one blank and 100 dashes; it opens the TPDE30 and TPJA30 traces from IPSW 6 and closes
// them from IPSW 8.
constexpr const char* kDashRule = "(1X,100('-'))";

using Matrix3 = std::array<float, 9>;  // by columns

// J(i, j) of nodes with derivatives d1, d2, d3 and coordinates x, y, z.
Matrix3 jacobian(std::span<const float> d1, std::span<const float> d2, std::span<const float> d3,
                 std::span<const float> x, std::span<const float> y, std::span<const float> z, int n) {
    // The sum starts from zero, so n = 0 yields the zero matrix. Lengths are not tested here; the
    // callers run arrays_hold on their inputs first.
    Matrix3 J{};
    const std::span<const float> d[3] = {d1, d2, d3};
    const std::span<const float> c[3] = {x, y, z};
    // With i = 0 and j = 1 the terms collect in J[3], the first entry of column 2: the change of y
    // along the first natural direction.
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) J[i + 3 * j] += d[i][k] * c[j][k];
    return J;
}

// Takes 1-based row and column: at(J, 2, 3) reads J[7].
float at(const Matrix3& J, int i, int j) { return J[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]; }

// Cofactor expansion along row 1.
float determinant(const Matrix3& J) {
    return at(J, 1, 1) * (at(J, 2, 2) * at(J, 3, 3) - at(J, 3, 2) * at(J, 2, 3)) +
           at(J, 1, 2) * (at(J, 3, 1) * at(J, 2, 3) - at(J, 2, 1) * at(J, 3, 3)) +
           at(J, 1, 3) * (at(J, 2, 1) * at(J, 3, 2) - at(J, 3, 1) * at(J, 2, 2));
}

// The adjugate times one reciprocal of det.
void inverse(const Matrix3& J, float det, std::span<float> XJI) {
    // det must be non-zero and keep its sign, or the result is not the inverse. The minus signs of
    // the cofactors are worked into the order of the products, as in v(1, 2), which is J32 J13 -
    // J12 J33.
    const float r = 1.0f / det;
    const ColumnMatrix<float> v(XJI, 3);
    v(1, 1) = (at(J, 2, 2) * at(J, 3, 3) - at(J, 3, 2) * at(J, 2, 3)) * r;
    v(1, 2) = (at(J, 3, 2) * at(J, 1, 3) - at(J, 1, 2) * at(J, 3, 3)) * r;
    v(1, 3) = (at(J, 1, 2) * at(J, 2, 3) - at(J, 2, 2) * at(J, 1, 3)) * r;
    v(2, 1) = (at(J, 3, 1) * at(J, 2, 3) - at(J, 2, 1) * at(J, 3, 3)) * r;
    v(2, 2) = (at(J, 1, 1) * at(J, 3, 3) - at(J, 3, 1) * at(J, 1, 3)) * r;
    v(2, 3) = (at(J, 2, 1) * at(J, 1, 3) - at(J, 1, 1) * at(J, 2, 3)) * r;
    v(3, 1) = (at(J, 2, 1) * at(J, 3, 2) - at(J, 3, 1) * at(J, 2, 2)) * r;
    v(3, 2) = (at(J, 3, 1) * at(J, 1, 2) - at(J, 1, 1) * at(J, 3, 2)) * r;
    v(3, 3) = (at(J, 1, 1) * at(J, 2, 2) - at(J, 2, 1) * at(J, 1, 2)) * r;
}

// True when every array holds n values; otherwise the array line for the first short one (IPSW >= 0).
struct Need {
    const char* array;
    long long needed;
    std::size_t given;
};
bool arrays_hold(std::span<const Need> needs, const char* routine, int IW, int IPSW) {
    for (const Need& n : needs) {
        // The span size is converted to long long so that both sides are signed; a need of 0 is
        // met even by an empty span.
        if (n.needed <= static_cast<long long>(n.given)) continue;
        // Called for its message; the comparison above has already settled the result.
        if (IPSW >= 0) element_array_fits(IW, routine, n.array, n.needed, n.given);
        return false;
    }
    return true;
}

void dash_entry(const char* name, int IWR) {
    fio::write(IWR, "(A)", "");
    fio::write(IWR, kDashRule);
    fio::write(IWR, "(' ENTERING SUBROUTINE ',A)", name);
}

void tpja30_input(std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
                  std::span<const float> DERIV, int IOPT, int ID, int IWR, int IPSW) {
    // Serves both as the entry trace and as part of the error report of TPJA30. first(6) and the 6
    // x 3 print need full-length arrays, so it runs after arrays_hold.
    fio::write(IWR,
               "('     WITH INPUT PARAMETERS:',/,'     X-COORD   : ',6(E10.4,1X),/,'     Y-COORD   : ',6(E10.4,1X),/,"
               "'     Z-COORD   : ',6(E10.4,1X),/,'     DERIVATIVES OF THE SHAPE FUNCTIONS : ')",
               X.first(6), Y.first(6), Z.first(6));
    PRINT_MATRIX(DERIV, 6, 3, IWR);
    fio::write(IWR,
               "('     IOPT      : ',I5,/,'     ID        : ',I5,/,'     IWR       : ',I5,/,'     IPSW      : ',I5)",
               IOPT, ID, IWR, IPSW);
}

void jaci31_entry(std::span<const float> DNXI, std::span<const float> DNET, std::span<const float> DNZE,
                  std::span<const float> XG, std::span<const float> YG, std::span<const float> ZG, int IEL, int MEK,
                  int IW, int IPSW) {
    fio::write(IW, "('*ENTERING*JACI31  FOR ELEMENT ',I5,' :')", IEL);
    fio::write(IW, "(//,'     NODAL POINT COORDINATES:',/,'         NODE         XG         YG         ZG    ')");
    for (int n = 1; n <= MEK; ++n) {
        const auto k = static_cast<std::size_t>(n - 1);
        fio::write(IW, "(7X,I5,10X,1PE10.3,1X,1PE10.3,1X,1PE10.3)", n, XG[k], YG[k], ZG[k]);
    }
    const char* titles[3] = {"XI (DNXI):", "ETTA (DNET):", "ZETA (DNZE):"};
    const std::span<const float> arrays[3] = {DNXI, DNET, DNZE};
    for (int i = 0; i < 3; ++i) {
        fio::write(IW, "(/,'THE DERIVATIVES OF THE SHAPE FUNCTION WITH RESPECT TO ',A)", titles[i]);
        // first() takes an unsigned count, so MEK must not be negative; JACI31 passes its clamped
        // value.
        PRINT_MATRIX(arrays[i].first(static_cast<std::size_t>(MEK)), MEK, 1, IW);
    }
    fio::write(IW, "(/,'NUMBER OF NODES (MEK):',I5,/,'  PRINT SWITCH (IPSW):',I5)", MEK, IPSW);
}

void jaci31_closing(float DETJ, int IEL, int IW) {
    fio::write(IW, "(/,'     THE DETERMINANT HAS THE VALUE (DETJ):  ',1PE10.3,/,'*LEAVING*JACI31* FOR ELEMENT:',I5)",
               DETJ, IEL);
}

}  // namespace

void TPDE30(std::span<float> DERIV, float AL1, float AL2, float ZET, int ID, int IWR, int IPSW) {
    // There is no error flag: with a short DERIV the span stays unchanged and the message is the
    // caller's one sign of it, which a negative IPSW suppresses.
    const Need needs[] = {{"DERIV", 18, DERIV.size()}};
    if (!arrays_hold(needs, "TPDE30", IWR, IPSW)) return;
    if (IPSW >= 6) dash_entry("TPDE30", IWR);
    if (IPSW >= 7)
        fio::write(IWR,
                   "('     WITH INPUT PARAMETERS:',/,'     AL1    : ',E10.4,/,'     AL2    : ',E10.4,/,"
                   "'     ZET    : ',E10.4,/,'     ID     : ',I5,/,'     IWR    : ',I5,/,'     IPSW   : ',I5)",
                   AL1, AL2, ZET, ID, IWR, IPSW);
    const float down = (1.0f - ZET) / 2.0f, up = (1.0f + ZET) / 2.0f;
    // L3 depends on L1 and L2, which is why nodes 3 and 6 carry -down and -up in both of the first
    // two columns.
    const float AL3 = 1.0f - AL1 - AL2;
    // Six derivatives by L1, then six by L2, then six by zeta. Example: AL1 = 0.2, AL2 = 0.3, ZET
    // = 0.5 give down = 0.25, up = 0.75 and AL3 = 0.5, so node 6 has -0.75, -0.75 and 0.25. Each
    // column sums to zero because the six functions add up to 1.
    const float values[18] = {down, 0.0f,  -down, up,   0.0f,  -up,  0.0f,        down,        -down,
                              0.0f, up,    -up,   -AL1 / 2, -AL2 / 2, -AL3 / 2, AL1 / 2, AL2 / 2, AL3 / 2};
    std::copy(std::begin(values), std::end(values), DERIV.begin());
    if (IPSW >= 6) fio::write(IWR, "(/,' LEAVING SUBROUTINE TPDE30')");
    if (IPSW >= 8) {
        fio::write(IWR, "('     WITH OUTPUT PARAMETERS:',/,'     DERIVATIVES OF THE SHAPE FUNCTIONS ',/,"
                        "'     WITH RESPECT TO :',/,5X,10X,'L1',10X,'L2',8X,'ZETA')");
        // Steps of 6 pick one node's three derivatives out of the column storage.
        for (std::size_t a = 0; a < 6; ++a) fio::write(IWR, "(5X,3E12.4)", DERIV[a], DERIV[a + 6], DERIV[a + 12]);
        fio::write(IWR, kDashRule);
    }
}

void TPJA30(std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
            std::span<const float> DERIV, int IOPT, float& DETJ, std::span<float> XJI, int ID, int IWR, int IPSW,
            int& IERR) {
    // XJI needs room just when an inverse is asked for; with IOPT 0 or less it may be empty.
    const Need needs[] = {{"X-COORD", 6, X.size()},  {"Y-COORD", 6, Y.size()}, {"Z-COORD", 6, Z.size()},
                          {"DERIV", 18, DERIV.size()}, {"XJI", IOPT > 0 ? 9 : 0, XJI.size()}};
    if (!arrays_hold(needs, "TPJA30", IWR, IPSW)) {
        DETJ = 0.0f;
        IERR = -1;
        return;
    }
    if (IPSW >= 6) dash_entry("TPJA30", IWR);
    if (IPSW >= 7) tpja30_input(X, Y, Z, DERIV, IOPT, ID, IWR, IPSW);
    // The three subspans are the columns of DERIV in the order TPDE30 writes them.
    const Matrix3 J = jacobian(DERIV.subspan(0, 6), DERIV.subspan(6, 6), DERIV.subspan(12, 6), X, Y, Z, 6);
    const float det = determinant(J);
    // Stored before the test, so the caller also sees a rejected value.
    DETJ = det;
    // A signed test: negative determinants fail here, whereas JACI31 judges by magnitude. The
    // negated form rejects NaN as well.
    if (!(det >= SOLID_DETERMINANT_LIMIT)) {
        IERR = -1;
        if (IPSW >= 0) {
            fio::write(IWR, "(/,' *** ERROR RETURN FROM TPJA30',/,'     ERROR FLAG = ',I3)", IERR);
            tpja30_input(X, Y, Z, DERIV, IOPT, ID, IWR, IPSW);
        }
        return;
    }
    // Written on success too, so a value left from an earlier call does not survive; JACI31 leaves
    // IERR alone in that case.
    IERR = 0;
    if (IOPT > 0) inverse(J, det, XJI);
    if (IPSW >= 6) fio::write(IWR, "(/,' LEAVING SUBROUTINE TPJA30')");
    if (IPSW >= 8) {
        fio::write(IWR, "('     WITH OUTPUT PARAMETERS:',/,'     JACOBI DETERMINANT : ',E12.5)", DETJ);
        if (IOPT >= 1) {
            fio::write(IWR, "('     INVERSE JACOBIAN MATRIX : ')");
            PRINT_MATRIX(XJI.first(9), 3, 3, IWR);
        }
        fio::write(IWR, "('     IERR   = ',I6)", IERR);
        fio::write(IWR, kDashRule);
    }
}

void HEX8_JACOBIAN(std::span<float> XJI, std::span<const float> X, std::span<const float> Y,
                   std::span<const float> Z, float XI, float ETA, float ZETA, float& DETJ, int IOPT) {
    const Need needs[] = {
        {"X", 8, X.size()}, {"Y", 8, Y.size()}, {"Z", 8, Z.size()}, {"XJI", IOPT >= 1 ? 9 : 0, XJI.size()}};
    // With no print switch among the parameters, the fixed 0 has a short array reported on each
    // such call. DETJ = 0 is the caller's sign of failure.
    if (!arrays_hold(needs, "HEX8_JACOBIAN", SAFE.IW, 0)) {
        DETJ = 0.0f;
        return;
    }
    // Sized for the eight nodes, so the length test inside hex8_shape_derivatives passes.
    std::array<float, 8> d1{}, d2{}, d3{};
    hex8_shape_derivatives(d1, d2, d3, XI, ETA, ZETA);
    const Matrix3 J = jacobian(d1, d2, d3, X, Y, Z, 8);
    DETJ = determinant(J);
    // Without a request for the inverse, XJI is left untouched.
    if (IOPT < 1) return;
    // Zeros stand for a determinant that is zero, negative or NaN; without the clearing, old
    // values could be taken for an inverse.
    std::fill_n(XJI.begin(), 9, 0.0f);
    // No lower limit applies: a cube with edges of 0.01 has 0.005^3 = 1.25e-7 and is inverted
    // here, although that lies below SOLID_DETERMINANT_LIMIT.
    if (DETJ > 0.0f) inverse(J, DETJ, XJI);
}

void JACI31(std::span<float> XJ, std::span<float> XJI, float& DETJ, std::span<const float> DNXI,
            std::span<const float> DNET, std::span<const float> DNZE, std::span<const float> XG,
            std::span<const float> YG, std::span<const float> ZG, int IEL, int MEK, int IW, int IPSW, int& IERR) {
    // A negative MEK counts as no nodes. The Jacobian is then zero and the call ends in the branch
    // for a vanishing determinant.
    const long long n = std::max(MEK, 0);
    const Need needs[] = {{"XJ", 9, XJ.size()},     {"XJI", 9, XJI.size()},   {"DNXI", n, DNXI.size()},
                          {"DNET", n, DNET.size()}, {"DNZE", n, DNZE.size()}, {"XG", n, XG.size()},
                          {"YG", n, YG.size()},     {"ZG", n, ZG.size()}};
    if (!arrays_hold(needs, "JACI31", IW, IPSW)) {
        DETJ = 0.0f;
        IERR = -1;
        return;
    }
    const int mek = static_cast<int>(n);
    if (IPSW > 2) jaci31_entry(DNXI, DNET, DNZE, XG, YG, ZG, IEL, mek, IW, IPSW);
    const Matrix3 J = jacobian(DNXI, DNET, DNZE, XG, YG, ZG, mek);
    // Copied before the determinant test, so XJ is set even when the determinant is rejected. The
    // inverse is formed from J, not from XJ.
    std::copy(J.begin(), J.end(), XJ.begin());
    const float det = determinant(J);
    // isnan is needed because a comparison with NaN is false, which would let it through to the
    // inverse.
    if (std::fabs(det) - SOLID_DETERMINANT_LIMIT <= 0.0f || std::isnan(det)) {
        DETJ = det;
        IERR = -1;
        if (IPSW < 0) return;
        // Above 2 the entry block is already printed; this adds it to the error report for
        // switches 0 to 2.
        if (IPSW <= 2) jaci31_entry(DNXI, DNET, DNZE, XG, YG, ZG, IEL, mek, IW, IPSW);
        fio::write(IW,
                   "(///,' *** ERROR RETURN FROM JACI31 *** - THE DETERMINANT IS NUMERICALLY ZERO',/,"
                   "'     ERROR FLAG=',I3,/,'     ELEMENT ',I5,'   IN ERROR')",
                   IERR, IEL);
        jaci31_closing(DETJ, IEL, IW);
        return;
    }
    // The signed det goes in, and DETJ takes the magnitude afterwards. With det = -2 XJI is the
    // true inverse while DETJ is 2.
    inverse(J, det, XJI);
    DETJ = std::fabs(det);
    if (IPSW > 3) {
        fio::write(IW, "(/,'     PRINT OF THE JACOBI MATRIX :')");
        PRINT_MATRIX(XJ.first(9), 3, 3, IW);
        fio::write(IW, "(/,'     PRINT OF THE INVERTED JACOBI MATRIX: ')");
        PRINT_MATRIX(XJI.first(9), 3, 3, IW);
    }
    if (IPSW > 2) jaci31_closing(DETJ, IEL, IW);
}

}  // namespace tuvel
