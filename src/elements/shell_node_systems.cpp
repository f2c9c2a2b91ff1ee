/*
 * Builds a right-handed unit system V1, V2, V3 at one shell node and, from such stored systems,
 * the 3 x 3 Jacobian at a point in the shell's thickness. RCOS30 handles one node per call, and V3
 * of each node must be in V before JACO30 runs, which computes with just that part of V. RCOS30
 * hands the normal to LNCS30 when the tangents are to follow a global axis. The three numeric
 * routines test array sizes before they read an array and leave with an error flag if one is too
 * short.
 */
#include "elements/shell_node_systems.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "state/run/data_handling_control.hpp"
#include "elements/element_arrays.hpp"
#include "elements/matrix_print.hpp"
#include "numerics/matrix_utils.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

using Vec3 = std::array<float, 3>;

Vec3 cross(const Vec3& a, const Vec3& b) {
    Vec3 c{};
    CROSS_PRODUCT(a, b, c);
    return c;
}
float norm(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
// The length is not tested, so a must not be the zero vector. RCOS30 calls this after its
// degeneracy test, LNCS30 after its search for a usable axis.
Vec3 unit(const Vec3& a) {
    const float n = norm(a);
    return {a[0] / n, a[1] / n, a[2] / n};
}

// Turns the 1-based node and component numbers of the loops into span indices; k must be at least
// 1, since 0 would wrap to the largest size_t.
std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// Position of component j of Vi of node k in a node-system array of NNODE nodes.
std::size_t system_index(int NNODE, int k, int i, int j) {
    // Example: NNODE = 8, k = 3, i = 3, j = 2 gives 2 + 8 * (2 + 3 * 1) = 42. Seen as an NNODE x 9
    // matrix, the columns are V1x, V2x, V3x, V1y and so on, which is how the traces print V.
    return static_cast<std::size_t>((k - 1) + NNODE * ((i - 1) + 3 * (j - 1)));
}

// The node coordinates and the shape-function values of RCOS30's dumps, each group after three
// empty lines.
void write_node_dumps(int IWR, std::span<const float> XG, std::span<const float> YG, std::span<const float> ZG,
                      std::span<const float> DNDL1, std::span<const float> DNDL2, std::span<const float> NL1L2,
                      int NNODE) {
    // Indexes NNODE entries of each span without a test, so RCOS30 calls it after its own size
    // test.
    fio::write(IWR, "(//)");
    for (int k = 1; k <= NNODE; ++k)
        fio::write(IWR, "('     XG',I1,'  = ',1PE12.5,/,'     YG',I1,'  = ',1PE12.5,/,'     ZG',I1,'  = ',1PE12.5)",
                   k, XG[at(k)], k, YG[at(k)], k, ZG[at(k)]);
    fio::write(IWR, "(//)");
    for (int k = 1; k <= NNODE; ++k)
        fio::write(IWR, "('  DNDL1',I1,'  = ',1PE12.5,/,'  DNDL2',I1,'  = ',1PE12.5,/,'  NL1L2',I1,'  = ',1PE12.5)",
                   k, DNDL1[at(k)], k, DNDL2[at(k)], k, NL1L2[at(k)]);
}

// LNCS30's options: the axis, whether it is usable for normal n, and V1, V2 before scaling.
bool axis_usable(int option, const Vec3& n) {
    // For a unit normal the root is the sine of the angle between n and the axis. It is also the
    // length of both vectors from axis_tangents, so the 0.001 bound keeps LNCS30 from dividing by
    // a length near zero.
    const float nx = n[0], ny = n[1], nz = n[2];
    switch (option) {
        case 1: return std::sqrt(ny * ny + nz * nz) >= 0.001f;
        case 2: return std::sqrt(nz * nz + nx * nx) >= 0.001f;
        default: return std::sqrt(nx * nx + ny * ny) >= 0.001f;
    }
}

void axis_tangents(int option, const Vec3& n, Vec3& v1, Vec3& v2) {
    // With e the chosen axis and n of unit length, v1 is e - (e . n) n and v2 is n x e. Example:
    // option 1 with n = (0.6, 0, 0.8) gives v1 = (0.64, 0, -0.48) and v2 = (0, 0.8, 0), both of
    // length 0.8, which LNCS30 scales to (0.8, 0, -0.6) and (0, 1, 0).
    const float nx = n[0], ny = n[1], nz = n[2];
    switch (option) {
        case 1:
            v1 = {ny * ny + nz * nz, -nx * ny, -nx * nz};
            v2 = {0.0f, nz, -ny};
            break;
        case 2:
            v1 = {-nx * ny, nz * nz + nx * nx, -ny * nz};
            v2 = {-nz, 0.0f, nx};
            break;
        default:
            v1 = {-nx * nz, -ny * nz, nx * nx + ny * ny};
            v2 = {ny, -nx, 0.0f};
            break;
    }
}

}  // namespace

void RCOS30(std::span<const float> XG, std::span<const float> YG, std::span<const float> ZG,
            std::span<const float> DNDL1, std::span<const float> DNDL2, std::span<const float> NL1L2,
            std::span<float> V, int ID, int IPT, int NNODE, int IOPT, int IWR, int IPSW, int& IERR) {
    IERR = 0;
    const auto nodes = static_cast<long long>(NNODE);
    // Compared in long long because 9 * NNODE can pass the range of a 32-bit int, for example at
    // NNODE = 300000000.
    const bool fits = NNODE >= 1 && IPT >= 1 && IPT <= NNODE && static_cast<long long>(XG.size()) >= nodes &&
                      static_cast<long long>(YG.size()) >= nodes && static_cast<long long>(ZG.size()) >= nodes &&
                      static_cast<long long>(DNDL1.size()) >= nodes && static_cast<long long>(DNDL2.size()) >= nodes &&
                      static_cast<long long>(NL1L2.size()) >= nodes && static_cast<long long>(V.size()) >= 9 * nodes;
    if (!fits) {
        IERR = -1;
        if (IPSW >= 0)
            fio::write(IWR,
                       "(///,' *** ERROR RETURN FROM RCOS30 ***',//,'     ERROR FLAG =',I3,//,'     ELEMENT ',I5,"
                       "'   IN ERROR',/,'     NNODE =',I6,'   IPT =',I6,' DO NOT FIT THE ARRAYS',//,"
                       "' LEAVING RCOS30 FOR ELEMENT ',I5)",
                       IERR, ID, NNODE, IPT, ID);
        return;
    }

    if (IPSW >= 4) {
        fio::write(IWR, "(///,' ENTERING RCOS30 FOR ELEMENT ',I5,' :')", ID);
        write_node_dumps(IWR, XG, YG, ZG, DNDL1, DNDL2, NL1L2, NNODE);
    }

    // t1 and t2 are the derivatives of position along the two natural directions, summed over the
    // nodes. The point they belong to is fixed by where the caller evaluated DNDL1 and DNDL2; IPT
    // decides just where the result is stored.
    Vec3 t1{}, t2{};
    for (int k = 1; k <= NNODE; ++k) {
        const Vec3 p = {XG[at(k)], YG[at(k)], ZG[at(k)]};
        for (std::size_t c = 0; c < 3; ++c) {
            t1[c] += DNDL1[at(k)] * p[c];
            t2[c] += DNDL2[at(k)] * p[c];
        }
    }
    const Vec3 n = cross(t1, t2);
    const Vec3 d = {XG[at(NNODE)] - XG[0], YG[at(NNODE)] - YG[0], ZG[at(NNODE)] - ZG[0]};
    const float d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // Both sides are lengths squared, so the test does not depend on the length unit: with d2 = 4
    // the cross product must exceed 4e-5. The negated form also sends NaN into the error branch.
    // Once past it, n and t1 are non-zero, which the unit calls below rely on.
    if (!(norm(n) > 1e-5f * d2)) {
        IERR = -1;
        // A negative IPSW silences the report, but IERR is already set.
        if (IPSW < 0) return;
        fio::write(IWR, "(///,' *** ERROR RETURN FROM RCOS30 ***',//,'     ERROR FLAG =',I3)", IERR);
        write_node_dumps(IWR, XG, YG, ZG, DNDL1, DNDL2, NL1L2, NNODE);
        fio::write(IWR, "(/,'     ELEMENT ',I5,'   IN ERROR',//,' LEAVING RCOS30 FOR ELEMENT ',I5)", ID, ID);
        return;
    }

    // Holds V1, V2, V3 one after another, the layout LNCS30 works on.
    std::array<float, 9> VS{};
    const Vec3 v3 = unit(n);
    if (IOPT <= 0) {
        const Vec3 v1 = unit(t1);
        // n x t1 is perpendicular to both, so the system is orthogonal and right-handed even where
        // t1 and t2 are skew; V2 then does not point along t2.
        const Vec3 v2 = unit(cross(n, t1));
        for (std::size_t c = 0; c < 3; ++c) {
            VS[c] = v1[c];
            VS[3 + c] = v2[c];
        }
    } else {
        // LNCS30 reads the normal from VS 7..9, so it has to be stored before the call.
        for (std::size_t c = 0; c < 3; ++c) VS[6 + c] = v3[c];
        // LNCS30 does not clear its flag, hence the start at 0. The flag stays local: a replaced
        // axis is reported by LNCS30 but leaves IERR at 0.
        int flag = 0;
        LNCS30(VS, IOPT, IPSW, flag);
    }
    // Needed after the first branch, which has not stored V3; after LNCS30 it writes the same
    // values again.
    for (std::size_t c = 0; c < 3; ++c) VS[6 + c] = v3[c];

    // Scatters the nine values over row IPT of V; the rows of other nodes keep what earlier calls
    // stored.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) V[system_index(NNODE, IPT, i, j)] = VS[at(3 * (i - 1) + j)];

    if (IPSW >= 4) {
        PRINT_NUMBERED_MATRIX(V, NNODE, 9, 1);
        fio::write(IWR, "(' LEAVING RCOS30 FOR ELEMENT ',I5)", ID);
    }
}

void LNCS30(std::span<float> VS, int IOPT, int IPSW, int& IFLAG) {
    if (!element_array_fits(SAFE.IW, "LNCS30", "VS", 9, VS.size())) {
        IFLAG = -1;
        return;
    }
    const Vec3 n = {VS[6], VS[7], VS[8]};
    // IFLAG is written on an error or a correction and otherwise keeps the caller's value, which
    // the report at the end prints if it is not 0.
    int option = IOPT;
    if (IOPT == 0 || IOPT >= 4) {
        IFLAG = 3;
        option = 1;
    } else if (IOPT < 0) {
        option = 1;
    }
    // A unit normal leaves at least two axes usable, so three tries always end the cycle.
    for (int tries = 0; tries < 3 && !axis_usable(option, n); ++tries) {
        // Steps 1, 2, 3, 1. Example: n = (1, 0, 0) with option 1 has a root of 0, so y is taken
        // and gives V1 = (0, 1, 0), V2 = (0, 0, 1).
        IFLAG = 3;
        option = option % 3 + 1;
    }
    Vec3 v1{}, v2{};
    axis_tangents(option, n, v1, v2);
    v1 = unit(v1);
    v2 = unit(v2);
    for (std::size_t c = 0; c < 3; ++c) {
        VS[c] = v1[c];
        VS[3 + c] = v2[c];
    }
    if (IFLAG != 0 && IPSW >= 0)
        fio::write(6, "(///,' *** ERROR RETURN FROM LNCS30 ***',//,'     ERROR FLAG=',I3)", IFLAG);
}

void JACO30(std::span<float> XJ, std::span<float> XJI, float& DETJ, std::span<const float> DNDL1,
            std::span<const float> DNDL2, std::span<const float> N, std::span<const float> XG,
            std::span<const float> YG, std::span<const float> ZG, std::span<const float> TH,
            std::span<const float> V, float ZETA, int ID, int NNODE, int IWR, int IPSW, int& IERR) {
    auto error_lines = [&](int flag) {
        fio::write(IWR,
                   "(///,' *** ERROR RETURN FROM JACO30 ***',//,'     ERROR FLAG =',I3,//,'     ELEMENT ',I5,"
                   "'   IN ERROR',//,' LEAVING JACO30 FOR ELEMENT ',I5)",
                   flag, ID, ID);
    };
    const auto nodes = static_cast<long long>(NNODE);
    const bool fits = NNODE >= 1 && XJ.size() >= 9 && XJI.size() >= 9 &&
                      static_cast<long long>(DNDL1.size()) >= nodes && static_cast<long long>(DNDL2.size()) >= nodes &&
                      static_cast<long long>(N.size()) >= nodes && static_cast<long long>(XG.size()) >= nodes &&
                      static_cast<long long>(YG.size()) >= nodes && static_cast<long long>(ZG.size()) >= nodes &&
                      static_cast<long long>(TH.size()) >= nodes && static_cast<long long>(V.size()) >= 9 * nodes;
    if (!fits) {
        IERR = -3;
        if (IPSW >= 0) {
            fio::write(IWR, "(/,' *** ERROR: JACO30: NNODE =',I6,' DOES NOT FIT THE ARRAYS')", NNODE);
            error_lines(IERR);
        }
        return;
    }

    if (IPSW >= 4) {
        fio::write(IWR, "(' ENTERING JACO30 FOR ELEMENT ',I5,' :')", ID);
        PRINT_NUMBERED_MATRIX(DNDL1, 1, NNODE, 1);
        PRINT_NUMBERED_MATRIX(DNDL2, 1, NNODE, 2);
        PRINT_NUMBERED_MATRIX(N, 1, NNODE, 3);
        PRINT_NUMBERED_MATRIX(XG, 1, NNODE, 4);
        PRINT_NUMBERED_MATRIX(YG, 1, NNODE, 5);
        PRINT_NUMBERED_MATRIX(ZG, 1, NNODE, 6);
        PRINT_NUMBERED_MATRIX(TH, 1, NNODE, 7);
        PRINT_NUMBERED_MATRIX(V, NNODE, 9, 8);
        const std::array<float, 1> zeta = {ZETA};
        PRINT_NUMBERED_MATRIX(zeta, 1, 1, 9);
    }

    // The sums are built directly in XJ, so it is cleared first and holds the new Jacobian even
    // when the determinant is rejected.
    const ColumnMatrix<float> xj(XJ, 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) xj(i, j) = 0.0f;
    for (int k = 1; k <= NNODE; ++k) {
        const float t = TH[at(k)];
        // Signed distance from the mid-surface along V3: t = 0.2 and ZETA = -1 give -0.1, and s
        // below becomes 0.1 * N. The products are formed in double and rounded when stored as
        // float.
        const double h = static_cast<double>(t) * ZETA * 0.5;
        const Vec3 v3 = {V[system_index(NNODE, k, 3, 1)], V[system_index(NNODE, k, 3, 2)],
                         V[system_index(NNODE, k, 3, 3)]};
        const Vec3 p = {static_cast<float>(XG[at(k)] + h * v3[0]), static_cast<float>(YG[at(k)] + h * v3[1]),
                        static_cast<float>(ZG[at(k)] + h * v3[2])};
        const auto s = static_cast<float>(static_cast<double>(N[at(k)]) * 0.5 * t);
        for (int j = 1; j <= 3; ++j) {
            // Rows 1 and 2 differentiate the shape functions at the shifted point p. Row 3
            // differentiates by zeta, where the mid-surface part drops out and N * t / 2 * V3
            // remains.
            xj(1, j) += DNDL1[at(k)] * p[at(j)];
            xj(2, j) += DNDL2[at(k)] * p[at(j)];
            xj(3, j) += s * v3[at(j)];
        }
    }
    const float det = xj(1, 1) * (xj(2, 2) * xj(3, 3) - xj(3, 2) * xj(2, 3)) +
                      xj(1, 2) * (xj(3, 1) * xj(2, 3) - xj(2, 1) * xj(3, 3)) +
                      xj(1, 3) * (xj(2, 1) * xj(3, 2) - xj(3, 1) * xj(2, 2));
    // The limit is absolute and so depends on the length unit: a determinant of 1e-6 in cubic
    // metres is rejected, while the same element in millimetres has 1000. NaN is rejected too.
    if (!(std::fabs(det) > 1.1920929e-05f)) {
        DETJ = det;
        IERR = -3;
        if (IPSW >= 0) error_lines(IERR);
        return;
    }
    // DETJ loses the sign, but the inverse divides by the signed det; dividing by DETJ would
    // negate XJI where det is negative.
    DETJ = std::fabs(det);
    const ColumnMatrix<float> xji(XJI, 3);
    // Adjugate over det. xj is read up to the last entry, so XJI must not overlap XJ.
    xji(1, 1) = (xj(2, 2) * xj(3, 3) - xj(3, 2) * xj(2, 3)) / det;
    xji(1, 2) = (xj(1, 3) * xj(3, 2) - xj(1, 2) * xj(3, 3)) / det;
    xji(1, 3) = (xj(1, 2) * xj(2, 3) - xj(1, 3) * xj(2, 2)) / det;
    xji(2, 1) = (xj(2, 3) * xj(3, 1) - xj(2, 1) * xj(3, 3)) / det;
    xji(2, 2) = (xj(1, 1) * xj(3, 3) - xj(1, 3) * xj(3, 1)) / det;
    xji(2, 3) = (xj(1, 3) * xj(2, 1) - xj(1, 1) * xj(2, 3)) / det;
    xji(3, 1) = (xj(2, 1) * xj(3, 2) - xj(2, 2) * xj(3, 1)) / det;
    xji(3, 2) = (xj(1, 2) * xj(3, 1) - xj(1, 1) * xj(3, 2)) / det;
    xji(3, 3) = (xj(1, 1) * xj(2, 2) - xj(1, 2) * xj(2, 1)) / det;

    if (IPSW >= 4) {
        fio::write(IWR, "(' ENTERING JACO30 FOR ELEMENT ',I5,' :')", ID);
        PRINT_NUMBERED_MATRIX(XJ, 3, 3, 1);
        fio::write(IWR, "(' LEAVING JACO30 FOR ELEMENT ',I5)", ID);
    }
}

void PRINT_NUMBERED_MATRIX(std::span<const float> A, int NROW, int NCOL, int NUMBER) {
    // The unit comes from SAFE, not from the caller's IWR, so the headings and matrices of a trace
    // stay together just when the two units agree.
    const int IW = SAFE.IW;
    if (!element_array_fits(IW, "PRINT_NUMBERED_MATRIX", "A", matrix_extent(NROW, NCOL, NROW), A.size())) return;
    fio::write(IW, "('    MATRIX NUMBER   ',I5)", NUMBER);
    // Nine columns to a block: V fits in one, while a row of 12 nodal values prints as blocks of 9
    // and 3.
    print_matrix_blocks(A, NROW, NCOL, IW, 9, "('0',/,5X,9I13)", "(I6,3X,1P9E13.5)");
}

}  // namespace tuvel
