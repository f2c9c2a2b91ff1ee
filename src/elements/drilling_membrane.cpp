/*
 * Builds the in-plane stiffness of a three-node triangle with two translations and a rotation per
 * node, and of a quadrilateral made of four such triangles around a centre point. DFTA31 checks
 * the shape, takes its points from TRIANGLE_QUADRATURE_POINTS and sums the products of the strain
 * matrix that DRILLING_TRIANGLE_STRAIN returns at every point. DFQA31 calls DFTA31 once per side,
 * adds the results into a 15 x 15 matrix and eliminates the three centre freedoms. The digits of
 * IOP choose the point rule and the strain variant, and the two routines must read the variant
 * alike.
 */
#include "elements/drilling_membrane.hpp"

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

void dfta31_entry(std::span<const float> D, std::span<const float> X, std::span<const float> Y, float TH, int IEL,
                  int IW) {
    fio::write(IW, "(///,' ENTERING DFTA31 FOR ELEMENT ',I5,' :')", IEL);
    fio::write(IW, "(/,'     ELEMENT THICKNESS  :',1PE12.4)", TH);
    fio::write(IW,
               "(/,'     CORNER COORDINATES :',/,'     X1 =',1PE11.4,'    X2 =',1PE11.4,'    X3 =',1PE11.4,/,"
               "'     Y1 =',1PE11.4,'    Y2 =',1PE11.4,'    Y3 =',1PE11.4)",
               X[0], X[1], X[2], Y[0], Y[1], Y[2]);
    fio::write(IW, "(/,'     ELASTICITY MATRIX  :')");
    for (std::size_t i = 0; i < 3; ++i) fio::write(IW, "(1P,E17.7,2E15.7)", D[i], D[i + 3], D[i + 6]);
}

void dfqa31_error(int IERR, int IEL, int IW) {
    fio::write(IW, "(/,' *** ERROR RETURN FROM DFQA31 ***',/,'     ERROR FLAG =',I3,/,'     ELEMENT ',I6,'   IN ERROR')",
               IERR, IEL);
}

}  // namespace

void TRIANGLE_QUADRATURE_POINTS(std::span<float> AL, std::span<float> W, int& NPT, int& ORDER) {
    // Clamped in place, so the caller sees the order really used: 0 becomes 1 and 9 becomes 4.
    ORDER = std::clamp(ORDER, 1, 4);
    NPT = 0;
    if (!element_arrays_fit(0, -1, "TRIANGLE_QUADRATURE_POINTS", {{"AL", 14, AL.size()}, {"W", 7, W.size()}})) return;
    std::fill_n(AL.begin(), 14, 0.0f);
    std::fill_n(W.begin(), 7, 0.0f);
    const ColumnMatrix<float> al(AL, 7);
    auto point = [&](float l1, float l2, float w) {
        ++NPT;
        al(NPT, 1) = l1;
        al(NPT, 2) = l2;
        W[static_cast<std::size_t>(NPT - 1)] = w;
    };
    // The weights sum to 1 for each order, for instance -0.5625 + 3 * 0.5208333, so the caller
    // multiplies by the triangle's area itself.
    switch (ORDER) {
        case 1:
            point(0.33333334f, 0.33333334f, 1.0f);
            break;
        case 2:
            point(0.5f, 0.5f, 0.33333334f);
            point(0.0f, 0.5f, 0.33333334f);
            point(0.5f, 0.0f, 0.33333334f);
            break;
        case 3:
            point(0.33333334f, 0.33333334f, -0.5625f);
            point(0.6f, 0.2f, 0.5208333f);
            point(0.2f, 0.6f, 0.5208333f);
            point(0.2f, 0.2f, 0.5208333f);
            break;
        default:
            point(0.33333334f, 0.33333334f, 0.225f);
            point(0.059715872f, 0.470142064f, 0.132394153f);
            point(0.470142064f, 0.059715872f, 0.132394153f);
            point(0.470142064f, 0.470142064f, 0.132394153f);
            point(0.797426985f, 0.101286507f, 0.125939181f);
            point(0.101286507f, 0.797426985f, 0.125939181f);
            point(0.101286507f, 0.101286507f, 0.125939181f);
            break;
    }
}

void DRILLING_TRIANGLE_STRAIN(std::span<float> B, std::span<float> V, std::span<const float> X,
                              std::span<const float> Y, float L1, float L2, float L3, int KOPT) {
    if (!element_arrays_fit(0, -1, "DRILLING_TRIANGLE_STRAIN",
                            {{"B", 27, B.size()}, {"V", 9, V.size()}, {"X", 3, X.size()}, {"Y", 3, Y.size()}}))
        return;
    const float x32 = X[2] - X[1], x13 = X[0] - X[2], x21 = X[1] - X[0];
    const float y23 = Y[1] - Y[2], y31 = Y[2] - Y[0], y12 = Y[0] - Y[1];
    // Signed area, positive for corners numbered anticlockwise: (0,0), (1,0), (0,1) gives 0.5. The
    // divisions by A2 below need it nonzero.
    const float A = (X[0] * y23 + X[1] * y31 + X[2] * y12) / 2.0f;
    const float A2 = 2.0f * A;
    // These stay zero where a variant skips them. For KOPT above 2 the rotation columns 3, 6 and 9
    // are therefore empty and the strain is constant.
    float r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0, r6 = 0, r7 = 0, r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0;
    float c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    // The variants build on each other: up to 2 the rotation columns get terms linear in L1 to L3,
    // up to 1 quadratic corrections are taken off, and at 0 or below the c terms alter the
    // translation columns as well.
    if (KOPT <= 2) {
        const float p1 = (y12 * L1 + y23 * L3) / A2, p2 = (y12 * L2 + y31 * L3) / A2;
        const float p3 = (x21 * L1 + x32 * L3) / A2, p4 = (x21 * L2 + x13 * L3) / A2;
        const float p5 = (x32 * L2 + x13 * L1) / A2, p6 = (y23 * L2 + y31 * L1) / A2;
        r1 = (y31 * p1 - y23 * p2) / 2;
        r2 = (y31 * p3 - y23 * p4) / 2;
        r3 = (x13 * p3 - x32 * p4) / 2;
        r4 = (x13 * p1 - x32 * p2) / 2;
        r5 = (y23 * p4 - y12 * p5) / 2;
        r6 = (y23 * p2 - y12 * p6) / 2;
        r7 = (x32 * p4 - x21 * p5) / 2;
        r8 = (x32 * p2 - x21 * p6) / 2;
        r9 = (x21 * p6 - x13 * p1) / 2;
        r10 = (y12 * p6 - y31 * p1) / 2;
        r11 = (x21 * p5 - x13 * p3) / 2;
        r12 = (y12 * p5 - y31 * p3) / 2;
        if (KOPT <= 1) {
            const float q1 = (L1 - 2 * L3) * L1, q2 = L3 * (L3 - 2 * L1), q3 = (L3 - 2 * L2) * L3;
            const float q4 = L2 * (L2 - 2 * L3), q5 = (L2 - 2 * L1) * L2, q6 = L1 * (L1 - 2 * L2);
            const float s1 = (y12 * q1 - y23 * q2) / A2, s2 = (y31 * q3 - y12 * q4) / A2;
            const float s3 = (x21 * q1 - x32 * q2) / A2, s4 = (x13 * q3 - x21 * q4) / A2;
            const float s5 = (x32 * q5 - x13 * q6) / A2, s6 = (y23 * q5 - y31 * q6) / A2;
            const float t1 = y31 * s1 + y23 * s2, t2 = y31 * s3 + y23 * s4;
            const float t3 = x13 * s3 + x32 * s4, t4 = x13 * s1 + x32 * s2;
            r1 -= t1 / 2;
            r2 -= t2 / 2;
            r3 -= t3 / 2;
            r4 -= t4 / 2;
            r5 -= (y12 * s5 + y23 * s4) / 2;
            r6 -= (y12 * s6 + y23 * s2) / 2;
            r7 -= (x21 * s5 + x32 * s4) / 2;
            r8 -= (x21 * s6 + x32 * s2) / 2;
            r9 -= (x13 * s1 + x21 * s6) / 2;
            r10 -= (y31 * s1 + y12 * s6) / 2;
            r11 -= (x13 * s3 + x21 * s5) / 2;
            r12 -= (y31 * s3 + y12 * s5) / 2;
            if (KOPT <= 0) {
                c1 = (y12 * s6 + t1) / (4 * A);
                c2 = (x21 * s6 + t4) / (4 * A);
                c3 = (y12 * s5 + t2) / (4 * A);
                c4 = (x21 * s5 + t3) / (4 * A);
            }
        }
    }
    // With the c terms at zero both are 1 / A2 and the translation columns reduce to the
    // constant-strain ones; for (0,0), (1,0), (0,1) column 1 is then (-1, 0, -1).
    const float k1 = 1 / A2 - (c2 + c3), k2 = 1 / A2 + c2 + c3;
    const ColumnMatrix<float> b(B, 3);
    auto column = [&](int j, float e1, float e2, float e3) {
        b(1, j) = e1;
        b(2, j) = e2;
        b(3, j) = e3;
    };
    column(1, y23 / A2 - x32 * c1, -x32 * c4, x32 * k1);
    column(2, y23 * c1, x32 / A2 + y23 * c4, y23 * k2);
    column(3, r10, r11, r12 + r9);
    column(4, y31 / A2 - x13 * c1, -x13 * c4, x13 * k1);
    column(5, y31 * c1, x13 / A2 + y31 * c4, y31 * k2);
    column(6, r6, r7, r8 + r5);
    column(7, y12 / A2 - x21 * c1, -x21 * c4, x21 * k1);
    column(8, y12 * c1, x21 / A2 + y12 * c4, y12 * k2);
    column(9, r1, r3, r4 + r2);

    std::fill_n(V.begin(), 9, 0.0f);
    if (KOPT >= 1) {
        // V times the nodal freedoms is the mean nodal rotation plus half of dv/dx - du/dy,
        // constant over the triangle. A rigid translation gives zero, as x32, x13, x21 sum to zero
        // and so do y23, y31, y12.
        const float l = 1 / (4 * A);
        const std::array<float, 9> v = {-x32 * l, y23 * l, 1.0f / 3.0f, -x13 * l, y31 * l, 1.0f / 3.0f,
                                        -x21 * l, y12 * l, 1.0f / 3.0f};
        std::copy(v.begin(), v.end(), V.begin());
    }
}

void DFTA31(std::span<float> EK, std::span<const float> D, std::span<const float> X, std::span<const float> Y,
            float TH, int IOP, int IEL, int IW, int IPSW, int& IERR) {
    IERR = 0;
    if (!element_arrays_fit(IW, IPSW, "DFTA31",
                            {{"EK", 81, EK.size()}, {"D", 9, D.size()}, {"X", 3, X.size()}, {"Y", 3, Y.size()}})) {
        IERR = -1;
        return;
    }
    if (IPSW >= 2) dfta31_entry(D, X, Y, TH, IEL, IW);
    std::fill_n(EK.begin(), 81, 0.0f);

    const float A = (X[0] * (Y[1] - Y[2]) + X[1] * (Y[2] - Y[0]) + X[2] * (Y[0] - Y[1])) / 2.0f;
    float s2 = 0.0f;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t n = (k + 1) % 3;
        s2 = std::max(s2, (X[n] - X[k]) * (X[n] - X[k]) + (Y[n] - Y[k]) * (Y[n] - Y[k]));
    }
    // Compares the squared longest side with the area; an equilateral triangle has a ratio near
    // 2.3. A zero or negative area, as from clockwise numbering, also lands here, because s2 is
    // not negative.
    if (s2 >= 100.0f * A) {
        IERR = -1;
        if (IPSW >= 0)
            fio::write(IW,
                       "(/,' *** ERROR RETURN FROM DFTA31 ***',/,'     ERROR FLAG =',I3,/,'     ELEMENT ',I6,' IN ERROR',/,"
                       "'     THE SHAPE OF THE ELEMENT IS UNACCEPTABLE')",
                       IERR, IEL);
    } else if (s2 >= 8.0f * A) {
        // A warning, reached for instance by an isosceles triangle with base 4 and height 1, where
        // s2 = 16 and 8 A = 16.
        IERR = 1;
    }
    if (s2 >= 8.0f * A && IPSW >= 0)
        fio::write(IW, "(/,' *** WARNING FROM DFTA31 ***',/,'     THE SHAPE MAY BE CRITICAL FOR ELEMENT ',I6)", IEL);

    std::array<float, 14> AL{};
    std::array<float, 7> W{};
    // The thousands digit of IOP is the order and the hundreds digit the strain variant: 2100 asks
    // for order 2 and variant 1. An order of 0 is raised to 1 by the clamp.
    int NPT = 0, ORDER = (IOP % 10000) / 1000;
    const int variant = (IOP % 1000) / 100;
    TRIANGLE_QUADRATURE_POINTS(AL, W, NPT, ORDER);
    const ColumnMatrix<const float> d(D, 3), al(AL, 7);
    const ColumnMatrix<float> ek(EK, 9);
    std::array<float, 27> Bm{};
    std::array<float, 9> V{};
    const ColumnMatrix<const float> b(Bm, 3);
    for (int i = 1; i <= NPT; ++i) {
        const float L1 = al(i, 1), L2 = al(i, 2);
        DRILLING_TRIANGLE_STRAIN(Bm, V, X, Y, L1, L2, 1.0f - L1 - L2, variant);
        const float f = TH * A * W[static_cast<std::size_t>(i - 1)];
        for (int q = 1; q <= 9; ++q) {
            std::array<float, 3> DB{};
            for (int r = 1; r <= 3; ++r)
                for (int s = 1; s <= 3; ++s) DB[static_cast<std::size_t>(r - 1)] += d(r, s) * b(s, q);
            // The small second term gives the rotations a trace of stiffness tied to V. For a
            // variant above 2 it is the sole source of rotational terms, and for variant 0 it
            // vanishes because V is zero.
            for (int p = 1; p <= 9; ++p)
                ek(p, q) += f * (b(1, p) * DB[0] + b(2, p) * DB[1] + b(3, p) * DB[2]) +
                            f * 1e-12f * d(3, 3) * V[static_cast<std::size_t>(p - 1)] * V[static_cast<std::size_t>(q - 1)];
        }
    }

    if (IPSW >= 3) {
        fio::write(IW, "(//,'     ELEMENT STIFFNESS MATRIX :')");
        PRINT_NAMED_MATRIX(EK, 9, 9, " EK ", IW);
    }
    if (IPSW >= 2) fio::write(IW, "(/,' LEAVING DFTA31 FOR ELEMENT ',I5)", IEL);
}

void DFQA31(std::span<float> EK, std::span<float> GC, std::span<const float> D, std::span<const float> X,
            std::span<const float> Y, float TH, int IOP, int IEL, int IW, int IPSW, int& IERR) {
    IERR = 0;
    if (!element_arrays_fit(IW, IPSW, "DFQA31",
                            {{"EK", 144, EK.size()}, {"GC", 36, GC.size()}, {"D", 9, D.size()}, {"X", 4, X.size()},
                             {"Y", 4, Y.size()}})) {
        IERR = -1;
        return;
    }
    std::array<float, 225> KLwork;
    const float zero = 0.0f;
    // The zero is read with increment 0, so the one value fills 225 places. KLwork has no initial
    // value of its own and the assembly adds to it.
    LINALG_SCOPY(225, std::span<const float>(&zero, 1), 0, KLwork, 1);
    const ColumnMatrix<float> KL(KLwork, 15);

    std::array<float, 5> x{}, y{};
    std::copy_n(X.begin(), 4, x.begin());
    std::copy_n(Y.begin(), 4, y.begin());
    quad_area_centroid(X, Y, quad_diagonal_area(X, Y), x[4], y[4]);

    std::array<float, 81> EKT{};
    const ColumnMatrix<const float> ekt(EKT, 9);
    for (std::size_t i = 0; i < 4; ++i) {
        // Side i and the centre, in the order (0,1,4), (1,2,4), (2,3,4), (3,0,4), which keeps the
        // sense of rotation that DFTA31 needs for a positive area.
        const std::array<std::size_t, 3> node = {i, (i + 1) % 4, 4};
        const std::array<float, 3> tx = {x[node[0]], x[node[1]], x[node[2]]}, ty = {y[node[0]], y[node[1]], y[node[2]]};
        int status = 0;
        DFTA31(EKT, D, tx, ty, TH, IOP, IEL, IW, IPSW, status);
        // Only a refusal stops the assembly; the warning status 1 passes and is not handed on in
        // IERR. EK and GC are untouched at this point.
        if (status < 0) {
            IERR = -1;
            if (IPSW >= 0) dfqa31_error(IERR, IEL, IW);
            return;
        }
        // Local node a goes to rows 3 node + 1 to 3 node + 3 of KL, so the centre, node 4, lands
        // in 13 to 15.
        for (int a = 0; a < 3; ++a)
            for (int c = 0; c < 3; ++c)
                for (int p = 1; p <= 3; ++p)
                    for (int q = 1; q <= 3; ++q)
                        KL(3 * static_cast<int>(node[static_cast<std::size_t>(a)]) + p,
                           3 * static_cast<int>(node[static_cast<std::size_t>(c)]) + q) += ekt(3 * a + p, 3 * c + q);
    }

    // Inverse of the centre block Kii = KL(13..15, 13..15): the translation block alone for the
    // constant-strain variant, whose rotation row and column are empty.
    const auto kii = [&](int r, int c) { return KL(12 + r, 12 + c); };
    std::array<float, 9> inv{};
    const ColumnMatrix<float> Ki(inv, 3);
    float det = 0.0f;
    // Has to agree with the KOPT test in DRILLING_TRIANGLE_STRAIN. The third row and column of Ki
    // remain zero here, so the third row of GC is zero as well.
    if ((IOP % 1000) / 100 > 2) {
        det = kii(1, 1) * kii(2, 2) - kii(1, 2) * kii(2, 1);
        Ki(1, 1) = kii(2, 2) / det;
        Ki(1, 2) = -kii(1, 2) / det;
        Ki(2, 1) = -kii(2, 1) / det;
        Ki(2, 2) = kii(1, 1) / det;
    } else {
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) {
                // Cofactor of (c, r), which is entry (r, c) of the adjugate.
                const int r1 = c % 3 + 1, r2 = (c + 1) % 3 + 1, c1 = r % 3 + 1, c2 = (r + 1) % 3 + 1;
                Ki(r, c) = kii(r1, c1) * kii(r2, c2) - kii(r1, c2) * kii(r2, c1);
            }
        // Expansion along the first row; Ki still holds the adjugate here, so the division by det
        // has to come after.
        det = kii(1, 1) * Ki(1, 1) + kii(1, 2) * Ki(2, 1) + kii(1, 3) * Ki(3, 1);
        for (float& v : inv) v /= det;
    }

    std::array<float, 36> gcw{};
    std::array<float, 144> ekw{};
    const ColumnMatrix<float> gc(gcw, 3), ek(ekw, 12);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 12; ++c) {
            // GC is the inverse of Kii times the rows that couple the centre to the corners; with
            // no load on the centre its displacements are -GC times the corner freedoms.
            float s = 0.0f;
            for (int k = 1; k <= 3; ++k) s += Ki(r, k) * KL(12 + k, c);
            gc(r, c) = s;
        }
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 12; ++c) {
            float s = 0.0f;
            for (int k = 1; k <= 3; ++k) s += KL(r, 12 + k) * gc(k, c);
            ek(r, c) = KL(r, c) - s;
        }
    const auto finite = [](float v) { return std::isfinite(v); };
    // A zero det has already been divided by, giving infinities or NaN in the work arrays, which
    // is why the results are tested here and copied to EK and GC afterwards.
    if (det == 0.0f || !std::isfinite(det) || !std::all_of(gcw.begin(), gcw.end(), finite) ||
        !std::all_of(ekw.begin(), ekw.end(), finite)) {
        IERR = -2;
        if (IPSW >= 0) dfqa31_error(IERR, IEL, IW);
        return;
    }
    std::copy(gcw.begin(), gcw.end(), GC.begin());
    std::copy(ekw.begin(), ekw.end(), EK.begin());
}

}  // namespace tuvel
