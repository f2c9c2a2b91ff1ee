/*
 * Builds the mass matrices of the 4-node tetrahedron, 6-node prism and 8-node hexahedron, and
 * supplies the triangle rule the prism uses. Each element routine first clears its matrix and
 * checks the array sizes, then writes traces as the print switch asks. The tetrahedron is filled
 * from its volume directly; the prism and the consistent or row-sum hexahedron gather one scalar
 * mass per node pair over the integration points, spread it over the three directions, and then
 * lump if asked. The working data are local to each call, and a failing element leaves with a
 * status and a zero matrix.
 */
#include "elements/linear_solid_mass.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "elements/element_arrays.hpp"
#include "elements/gauss_line_points.hpp"
#include "elements/matrix_print.hpp"
#include "elements/solid_jacobians.hpp"
#include "elements/solid_shape_functions.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

constexpr const char* kDashRule = "(1X,100('-'))";

// Turns the 1-based node, point and row numbers used below into array indices. k must be at least
// 1, since 0 would wrap to a huge index.
std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// The scalar consistent masses m_ab of up to eight nodes, a <= b filled.
using NodeMasses = std::array<std::array<float, 8>, 8>;

void entry_line(const char* name, int IWR) {
    fio::write(IWR, "(A)", "");
    fio::write(IWR, kDashRule);
    fio::write(IWR, "(' ENTERING SUBROUTINE ',A)", name);
}
void leaving_line(const char* name, int IWR) { fio::write(IWR, "(/,' LEAVING SUBROUTINE ',A)", name); }
void error_lines(const char* name, int IERR, int IWR) {
    fio::write(IWR, "(/,' *** ERROR RETURN FROM ',A,/,'     ERROR FLAG = ',I3)", name, IERR);
}
// EM must hold n x n values, because first() does not check; callers get here only after
// arrays_fit has succeeded.
void output_block(std::span<const float> EM, int n, int IERR, int IWR) {
    fio::write(IWR, "('     WITH OUTPUT PARAMETERS:',/,'     MASS MATRIX : ')");
    PRINT_MATRIX(EM.first(static_cast<std::size_t>(n * n)), n, n, IWR);
    fio::write(IWR, "(/,'     IERR   = ',I6)", IERR);
    fio::write(IWR, kDashRule);
}

// The input blocks of TETR35 (nodes 4) and TPRI35 (nodes 6, with the counts).
void colon_input(std::span<const float> X, std::span<const float> Y, std::span<const float> Z, int nodes, int INTL,
                 int INTZ, float RHO, int IOLUMP, int ID, int IWR, int IPSW) {
    // The first() calls below rely on arrays_fit having accepted the coordinate arrays.
    const auto n = static_cast<std::size_t>(nodes);
    fio::write(IWR,
               "('     WITH INPUT PARAMETERS:',/,'     X-COORD  : ',6(E10.4,:,4X))", X.first(n));
    fio::write(IWR, "('     Y-COORD  : ',6(E10.4,:,4X))", Y.first(n));
    fio::write(IWR, "('     Z-COORD  : ',6(E10.4,:,4X))", Z.first(n));
    // The tetrahedron has no integration counts; its caller passes 0 for both and they are not
    // printed.
    if (nodes == 6) fio::write(IWR, "('     INTL     : ',I5,/,'     INTZ     : ',I5)", INTL, INTZ);
    fio::write(IWR,
               "('     RHO      : ',E10.4,/,'     IOLUMP   : ',I5,/,'     ID       : ',I5,/,'     IWR      : ',I5,/,"
               "'     IPSW     : ',I5)",
               RHO, IOLUMP, ID, IWR, IPSW);
}

void lhex35_input(std::span<const float> X, std::span<const float> Y, std::span<const float> Z, float RHO, int INT,
                  int LUMP, int ID, int IWR, int IPSW) {
    fio::write(IWR,
               "('     WITH INPUT PARAMETERS:',/,'     X-COORD= ',8(E10.4,:,1X))", X.first(8));
    fio::write(IWR, "('     Y-COORD= ',8(E10.4,:,1X))", Y.first(8));
    fio::write(IWR, "('     Z-COORD= ',8(E10.4,:,1X))", Z.first(8));
    fio::write(IWR,
               "('     RHO    = ',E10.4,/,'     INT    = ',I10,/,'     LUMP   = ',I10,/,'     ID     = ',I10,/,"
               "'     IWR    = ',I10,/,'     IPSW   = ',I10)",
               RHO, INT, LUMP, ID, IWR, IPSW);
}

// Clears EM as far as it reaches and checks EM (n x n) and the node arrays. False after the array
// line (IPSW >= 0) when one is too short.
bool arrays_fit(const char* name, std::span<float> EM, int order, std::span<const float> X, std::span<const float> Y,
                std::span<const float> Z, int nodes, int IWR, int IPSW) {
    const auto nn = static_cast<std::size_t>(order * order);
    // Clearing comes before the checks and is bounded by the real size, so even a call rejected
    // for a short array leaves zeros in whatever part of EM exists. Later code depends on these
    // zeros, since it writes only the coupled entries.
    std::fill_n(EM.begin(), std::min(EM.size(), nn), 0.0f);
    struct Need {
        const char* array;
        std::size_t needed, given;
    };
    const auto k = static_cast<std::size_t>(nodes);
    const Need needs[] = {{"EM", nn, EM.size()}, {"X-COORD", k, X.size()}, {"Y-COORD", k, Y.size()},
                          {"Z-COORD", k, Z.size()}};
    // Stops at the first short array in the order EM, X, Y, Z, so only that one is reported.
    for (const Need& n : needs) {
        if (n.needed <= n.given) continue;
        // Called here just for its message; the size has already been found too small, so the
        // result is not needed.
        if (IPSW >= 0) element_array_fits(IWR, name, n.array, static_cast<long long>(n.needed), n.given);
        return false;
    }
    return true;
}

// Adds w N_a N_b to m_ab for a <= b.
void add_point(NodeMasses& m, std::span<const float> N, int nodes, float w) {
    // w already includes the point weight, the determinant and the density. At the centre of a
    // hexahedron all eight functions are 1/8, so such a point adds w/64 to each stored pair.
    for (int a = 1; a <= nodes; ++a)
        for (int b = a; b <= nodes; ++b) m[at(a)][at(b)] += w * N[at(a)] * N[at(b)];
}

// EM(3(a-1)+k, 3(b-1)+k) = m_ab for every node pair and direction.
void spread(std::span<float> EM, const NodeMasses& m, int nodes) {
    const int order = 3 * nodes;
    const ColumnMatrix<float> em(EM, order);
    for (int a = 1; a <= nodes; ++a)
        for (int b = 1; b <= nodes; ++b) {
            // Only a <= b was accumulated, so the lower half is read from the mirrored entry. For
            // a = 2, b = 1, k = 3, row 6 and column 3 receive m_12.
            const float v = a <= b ? m[at(a)][at(b)] : m[at(b)][at(a)];
            for (int k = 1; k <= 3; ++k) em(3 * (a - 1) + k, 3 * (b - 1) + k) = v;
        }
}

// Each row's sum on its diagonal, every other entry 0.
void lump_rows(std::span<float> EM, int order) {
    // Directions do not couple, so the row of node a sums m_ab over the nodes b, and the total
    // mass per direction is unchanged by lumping.
    const ColumnMatrix<float> em(EM, order);
    for (int r = 1; r <= order; ++r) {
        float s = 0.0f;
        for (int c = 1; c <= order; ++c) {
            s += em(r, c);
            em(r, c) = 0.0f;
        }
        // Must follow the inner loop, which both adds the old diagonal entry to the sum and sets
        // it to zero.
        em(r, r) = s;
    }
}

void clear(std::span<float> EM, int order) { std::fill_n(EM.begin(), order * order, 0.0f); }

}  // namespace

void TRIN30(std::span<float> RL1, std::span<float> RL2, std::span<float> WTH, int INT, int IWR, int IPSW, int& IERR) {
    static constexpr float third = 1.0f / 3.0f;
    struct Rule {
        int n;
        std::array<float, 7> l1, l2, w;
    };
    // Each rule lists the first two area coordinates; the third is 1 - l1 - l2. Entries past n are
    // zero and are not copied. The 3-point rule uses the side midpoints, and the 4-point rule has
    // a negative centre weight: -0.28125 + 3 x 0.2604167 is 0.5 to rounding.
    static constexpr Rule rules[] = {
        {1, {third}, {third}, {0.5f}},
        {3, {0.5f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.0f}, {1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f}},
        {4, {third, 0.6f, 0.2f, 0.2f}, {third, 0.2f, 0.6f, 0.2f}, {-0.28125f, 0.2604167f, 0.2604167f, 0.2604167f}},
        {7,
         {third, 0.0597159f, 0.4701421f, 0.4701421f, 0.7974270f, 0.1012865f, 0.1012865f},
         {third, 0.4701421f, 0.0597159f, 0.4701421f, 0.1012865f, 0.7974270f, 0.1012865f},
         {0.1125f, 0.0661971f, 0.0661971f, 0.0661971f, 0.0629696f, 0.0629696f, 0.0629696f}}};
    if (IPSW >= 6) entry_line("TRIN30", IWR);
    if (IPSW >= 7) fio::write(IWR, "('     WITH INPUT PARAMETERS:',/,'     INT    = ',I5)", INT);
    const Rule* rule = nullptr;
    for (const Rule& r : rules)
        if (r.n == INT) rule = &r;
    // A negative INT becomes 0 here; converted directly to size_t it would turn into an enormous
    // length.
    const auto n = static_cast<std::size_t>(std::max(INT, 0));
    const bool fits = RL1.size() >= n && RL2.size() >= n && WTH.size() >= n;
    IERR = rule != nullptr && fits ? 0 : -1;
    if (IERR == 0) {
        std::copy_n(rule->l1.begin(), n, RL1.begin());
        std::copy_n(rule->l2.begin(), n, RL2.begin());
        std::copy_n(rule->w.begin(), n, WTH.begin());
    } else {
        // IERR is already -1 at this point, so a silent caller still learns of the failure.
        if (IPSW < 0) return;
        error_lines("TRIN30", IERR, IWR);
        fio::write(IWR, "('     WITH INPUT PARAMETERS:',/,'     INT    = ',I5)", INT);
    }
    if (IPSW >= 6 || IERR != 0) leaving_line("TRIN30", IWR);
    if (IPSW >= 8 || IERR != 0) {
        // After a failure INT may exceed the arrays, so the listing is cut to the shortest one.
        // The values printed are then what the caller had in them, as nothing was copied.
        const std::size_t shown = std::min({n, RL1.size(), RL2.size(), WTH.size()});
        fio::write(IWR, "('     WITH OUTPUT PARAMETERS:')");
        fio::write(IWR, "('     RL1  ','  =',7(1X,E12.6))", RL1.first(shown));
        fio::write(IWR, "('     RL2  ','  =',7(1X,E12.6))", RL2.first(shown));
        fio::write(IWR, "('     WTH  ','  =',7(1X,E12.6))", WTH.first(shown));
        fio::write(IWR, "('     IERR   = ',I6)", IERR);
        fio::write(IWR, kDashRule);
    }
}

void TETR35(std::span<float> EM, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
            float RHO, int IOLUMP, int ID, int IWR, int IPSW, int& IERR) {
    if (!arrays_fit("TETR35", EM, 12, X, Y, Z, 4, IWR, IPSW)) {
        IERR = -1;
        return;
    }
    if (IPSW >= 2) {
        entry_line("TETR35", IWR);
        colon_input(X, Y, Z, 4, 0, 0, RHO, IOLUMP, ID, IWR, IPSW);
    }
    // Edge vectors from node 1 to nodes 2, 3 and 4.
    const float a[3] = {X[1] - X[0], Y[1] - Y[0], Z[1] - Z[0]};
    const float b[3] = {X[2] - X[0], Y[2] - Y[0], Z[2] - Z[0]};
    const float c[3] = {X[3] - X[0], Y[3] - Y[0], Z[3] - Z[0]};
    // Minus one sixth of the triple product a . (b x c), so the node order decides the sign. Nodes
    // (0,0,0), (1,0,0), (0,1,0), (0,0,1) give V = -1/6 and are rejected; exchanging nodes 2 and 3
    // gives +1/6.
    const float V = -(a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
                      a[2] * (b[0] * c[1] - b[1] * c[0])) /
                    6.0f;
    const ColumnMatrix<float> em(EM, 12);
    // The negated comparison also rejects a NaN volume, which V < limit would let through. EM is
    // still zero from arrays_fit, so it needs no clearing here.
    if (!(V >= SOLID_DETERMINANT_LIMIT)) {
        IERR = -1;
        if (IPSW < 0) return;
        error_lines("TETR35", IERR, IWR);
        colon_input(X, Y, Z, 4, 0, 0, RHO, IOLUMP, ID, IWR, IPSW);
        leaving_line("TETR35", IWR);
        return;
    }
    IERR = 0;
    for (int r = 1; r <= 12; ++r)
        for (int col = 1; col <= 12; ++col) {
            // The lumped value equals the consistent row sum: about 1/10 on the diagonal plus
            // three times 1/20 gives 1/4 of the mass RHO V per node.
            if (IOLUMP >= 1)
                em(r, col) = r == col ? 0.25f * RHO * V : 0.0f;
            else if (r == col)
                em(r, col) = 0.099999994f * V * RHO;
            else if ((r - col) % 3 == 0)
                em(r, col) = 0.049999997f * V * RHO;
        }
    if (IPSW >= 2) leaving_line("TETR35", IWR);
    if (IPSW >= 3) output_block(EM, 12, IERR, IWR);
}

void TPRI35(std::span<float> EM, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
            int INTL, int INTZ, float RHO, int IOLUMP, int ID, int IWR, int IPSW, int& IERR) {
    if (!arrays_fit("TPRI35", EM, 18, X, Y, Z, 6, IWR, IPSW)) {
        IERR = -3;
        return;
    }
    if (IPSW >= 2) {
        entry_line("TPRI35", IWR);
        colon_input(X, Y, Z, 6, INTL, INTZ, RHO, IOLUMP, ID, IWR, IPSW);
    }
    // Common exit for failures after the array check: it zeroes EM, sets the status even when
    // silent, and repeats the input block so that a report without traces is complete.
    auto fail = [&](int status) {
        clear(EM, 18);
        IERR = status;
        if (IPSW < 0) return;
        error_lines("TPRI35", IERR, IWR);
        colon_input(X, Y, Z, 6, INTL, INTZ, RHO, IOLUMP, ID, IWR, IPSW);
        leaving_line("TPRI35", IWR);
    };
    // Tested before any rule is fetched, which also keeps the counts within the 4 and 7 slots of
    // the arrays below. INTL = 1 is refused here although TRIN30 knows that rule.
    if ((INTL != 3 && INTL != 4 && INTL != 7) || INTZ < 2 || INTZ > 4) return fail(-3);
    IERR = 0;
    std::array<float, 4> G{}, W{};
    GAUSS_LINE_POINTS(G, W, INTZ);
    std::array<float, 7> RL1{}, RL2{}, WTH{};
    int status = 0;
    TRIN30(RL1, RL2, WTH, INTL, IWR, IPSW, status);
    if (status != 0) return fail(-1);
    // Sums gather here and reach EM only after the last point, so a failure midway cannot leave
    // partial masses in the result.
    NodeMasses m{};
    std::array<float, 18> DERIV{};
    std::array<float, 9> XJI{};
    std::array<float, 8> N{};
    for (int i = 1; i <= INTZ; ++i)
        for (int j = 1; j <= INTL; ++j) {
            // Has to run before TPJA30, which takes DERIV as input for the same point.
            TPDE30(DERIV, RL1[at(j)], RL2[at(j)], G[at(i)], ID, IWR, IPSW);
            float DETJ = 0.0f;
            TPJA30(X, Y, Z, DERIV, 0, DETJ, XJI, ID, IWR, IPSW, status);
            if (status < 0) return fail(-2);
            // The triangle weights sum to 1/2 and the Gauss weights to 2, so for a constant
            // determinant the w of all points add up to DETJ x RHO, the whole mass.
            const float w = WTH[at(j)] * W[at(i)] * DETJ * RHO;
            prism6_shape_functions(N, RL1[at(j)], RL2[at(j)], G[at(i)]);
            add_point(m, N, 6, w);
        }
    spread(EM, m, 6);
    // Lumping works on the full matrix, so it has to follow spread.
    if (IOLUMP >= 1) lump_rows(EM, 18);
    if (IPSW >= 2) leaving_line("TPRI35", IWR);
    if (IPSW >= 3) output_block(EM, 18, IERR, IWR);
}

void LHEX35(std::span<float> EM, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
            float RHO, int INT, int LUMP, int ID, int IWR, int IPSW, int& IERR) {
    if (!arrays_fit("LHEX35", EM, 24, X, Y, Z, 8, IWR, IPSW)) {
        IERR = -1;
        return;
    }
    if (IPSW >= 2) {
        entry_line("LHEX35", IWR);
        lhex35_input(X, Y, Z, RHO, INT, LUMP, ID, IWR, IPSW);
    }
    IERR = 0;
    // Unlike the failure exits of the tetrahedron and prism, this one also prints the zeroed
    // matrix.
    auto fail = [&](int status) {
        clear(EM, 24);
        IERR = status;
        if (IPSW < 0) return;
        error_lines("LHEX35", IERR, IWR);
        lhex35_input(X, Y, Z, RHO, INT, LUMP, ID, IWR, IPSW);
        leaving_line("LHEX35", IWR);
        output_block(EM, 24, IERR, IWR);
    };
    std::array<float, 9> XJI{};
    const ColumnMatrix<float> em(EM, 24);
    // Only the centre is evaluated on this path, so INT is not checked, and a hexahedron distorted
    // away from the centre can still be accepted.
    if (LUMP >= 2) {
        float DETJ = 0.0f;
        HEX8_JACOBIAN(XJI, X, Y, Z, 0.0f, 0.0f, 0.0f, DETJ, 0);
        if (!(DETJ >= SOLID_DETERMINANT_LIMIT)) return fail(-2);
        // The reference cube has volume 8, shared by 8 nodes, which leaves DETJ x RHO each. A unit
        // cube has DETJ = 1/8, so every node gets RHO/8 and the total per direction is RHO.
        for (int r = 1; r <= 24; ++r) em(r, r) = DETJ * RHO;
    } else {
        if (INT != 2 && INT != 3) return fail(-1);
        std::array<float, 4> G{}, W{};
        GAUSS_LINE_POINTS(G, W, INT);
        NodeMasses m{};
        std::array<float, 8> N{};
        for (int i = 1; i <= INT; ++i)
            for (int j = 1; j <= INT; ++j)
                for (int k = 1; k <= INT; ++k) {
                    float DETJ = 0.0f;
                    HEX8_JACOBIAN(XJI, X, Y, Z, G[at(i)], G[at(j)], G[at(k)], DETJ, 0);
                    // Tested at every point because the determinant varies inside a distorted
                    // hexahedron; one bad point rejects the element. The negated form catches NaN
                    // too.
                    if (!(DETJ >= SOLID_DETERMINANT_LIMIT)) return fail(-2);
                    const float w = W[at(i)] * W[at(j)] * W[at(k)] * DETJ * RHO;
                    hex8_shape_functions(N, G[at(i)], G[at(j)], G[at(k)]);
                    add_point(m, N, 8, w);
                }
        spread(EM, m, 8);
        // LUMP of 0 or below leaves the consistent matrix as spread.
        if (LUMP == 1) lump_rows(EM, 24);
    }
    if (IPSW >= 2) leaving_line("LHEX35", IWR);
    if (IPSW >= 3) output_block(EM, 24, IERR, IWR);
}

}  // namespace tuvel
