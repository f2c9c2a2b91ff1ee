/*
 * Integrates the mass matrix of 10-node tetrahedra, 15-node prisms and 20-node hexahedra, either
 * as packed 3 x 3 node blocks or as a lumped diagonal. Each entry point checks its arrays and
 * point counts through start, echoes its input at print switch 2 or more, builds a table of
 * integration points and hands it to the shared integrate. A Member record carries what differs
 * between the shapes, so the point loop is written once. The counts must be accepted before a rule
 * is built, because they index the Gauss tables directly.
 */
#include "elements/isoparametric_solid_mass.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "elements/element_arrays.hpp"
#include "elements/matrix_print.hpp"
#include "elements/solid_jacobians.hpp"
#include "elements/solid_shape_functions.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

constexpr int kMaxNodes = 20;
// The largest rule is the hexahedron's 4 x 4 x 4 = 64 points; the prism reaches 7 * 4 = 28 and the
// tetrahedron 11.
constexpr int kMaxPoints = 64;
using NodeValues = std::array<float, kMaxNodes>;

// One integration point: its natural coordinates (the member decides their meaning) and weight.
struct Point {
    // The tetrahedron uses a to d as its four volume coordinates; the prism uses a to c as area
    // coordinates and d as zeta; the hexahedron uses a to c as xi, eta, zeta and leaves d at 0.
    float a, b, c, d, w;
};
struct Rule {
    std::array<Point, kMaxPoints> p{};
    int n = 0;
    // There is no bound check here: a rule with more points than kMaxPoints needs that constant
    // raised first.
    void add(const Point& q) { p[static_cast<std::size_t>(n++)] = q; }
};

// What differs between the three members.
struct Member {
    const char* name;
    // At most kMaxNodes, the size of the work arrays in integrate; it also fixes the lengths of
    // both outputs.
    int nodes;
    const char* node_line;  // format of one line of the node table
    const char* node_head;  // format of its header line
    // Captureless lambdas convert to these plain pointers, and they hide that the hexahedron
    // functions take three coordinates where the others take four.
    void (*shape)(std::span<float>, const Point&);
    void (*derivatives)(std::span<float>, std::span<float>, std::span<float>, const Point&);
};

constexpr Member kTet{"ITET35", 10, "(17X,I5,10X,1PE10.3,1X,1PE10.3,1X,1PE10.3)",
                      "(18X,'NODE',18X,'XG',9X,'YG',9X,'ZG')",
                      [](std::span<float> N, const Point& q) { TET10_SHAPE_FUNCTIONS(N, q.a, q.b, q.c, q.d); },
                      [](std::span<float> d1, std::span<float> d2, std::span<float> d3, const Point& q) {
                          TET10_SHAPE_DERIVATIVES(d1, d2, d3, q.a, q.b, q.c, q.d);
                      }};
constexpr Member kPrism{"IPRI35", 15, kTet.node_line, kTet.node_head,
                        [](std::span<float> N, const Point& q) { PRISM15_SHAPE_FUNCTIONS(N, q.a, q.b, q.c, q.d); },
                        [](std::span<float> d1, std::span<float> d2, std::span<float> d3, const Point& q) {
                            PRISM15_SHAPE_DERIVATIVES(d1, d2, d3, q.a, q.b, q.c, q.d);
                        }};
constexpr Member kHex{"IHEX35", 20, "(10X,I5,10X,1PE10.3,1X,1PE10.3,1X,1PE10.3)",
                      "(11X,'NODE',18X,'XG',9X,'YG',9X,'ZG')",
                      [](std::span<float> N, const Point& q) { HEX20_SHAPE_FUNCTIONS(N, q.a, q.b, q.c); },
                      [](std::span<float> d1, std::span<float> d2, std::span<float> d3, const Point& q) {
                          HEX20_SHAPE_DERIVATIVES(d1, d2, d3, q.a, q.b, q.c);
                      }};

// Gauss-Legendre rows of the quadratic solids: only rows 3 and 4 hold a rule.
constexpr float kGaussPoint[4][4] = {{0, 0, 0, 0},
                                     {0, 0, 0, 0},
                                     {-0.7745967f, 0.0f, 0.7745967f, 0},
                                     {-0.8611363f, -0.3399810f, 0.3399810f, 0.8611363f}};
// Columns match kGaussPoint, and each row in use sums to 2, the length of [-1, 1]. Rows 1 and 2
// are zero, so a count of 1 or 2 would integrate to nothing; gauss_count keeps such counts out.
constexpr float kGaussWeight[4][4] = {{0, 0, 0, 0},
                                      {0, 0, 0, 0},
                                      {0.5555556f, 0.8888889f, 0.5555556f, 0},
                                      {0.3478549f, 0.6521451f, 0.6521451f, 0.3478549f}};
bool gauss_count(int n) { return n == 3 || n == 4; }

// The weights of each rule sum to 1/6, the volume of the reference tetrahedron, so no further
// factor is applied in integrate. A count without a branch here yields an empty rule, which ITET35
// rules out beforehand.
Rule tetrahedron_rule(int INT) {
    Rule r;
    const float q = 0.25f;
    if (INT == 1) r.add({q, q, q, q, 1.0f / 6.0f});
    if (INT == 4) {
        // The four coordinates of a point sum to 1: 0.5854102 + 3 * 0.1381966 = 1.
        const float a = 0.5854102f, b = 0.1381966f, w = 1.0f / 24.0f;
        r.add({a, b, b, b, w});
        r.add({b, a, b, b, w});
        r.add({b, b, a, b, w});
        r.add({b, b, b, a, w});
    }
    if (INT == 5) {
        const float h = 0.5f, s = 1.0f / 6.0f, w = 0.075f;
        // The centroid weight is negative, yet the sum holds: -0.1333333 + 4 * 0.075 = 0.1666667.
        r.add({q, q, q, q, -0.13333334f});
        r.add({h, s, s, s, w});
        r.add({s, h, s, s, w});
        r.add({s, s, h, s, w});
        r.add({s, s, s, h, w});
    }
    if (INT == 11) {
        // Four corners, six edge midpoints and the centroid: 4/360 + 6/90 + 4/45 = 1/6.
        const float c = 1.0f / 360.0f, e = 1.0f / 90.0f, h = 0.5f;
        r.add({1, 0, 0, 0, c});
        r.add({0, 1, 0, 0, c});
        r.add({0, 0, 1, 0, c});
        r.add({0, 0, 0, 1, c});
        r.add({h, 0, 0, h, e});
        r.add({0, h, 0, h, e});
        r.add({0, 0, h, h, e});
        r.add({0, h, h, 0, e});
        r.add({h, 0, h, 0, e});
        r.add({h, h, 0, 0, e});
        r.add({q, q, q, q, 4.0f / 45.0f});
    }
    return r;
}

// The 7-point triangle rule times INT Gauss points in zeta (zeta outer).
Rule prism_rule(int INT) {
    // Within each orbit one coordinate differs from the other two, for example 0.0597159 + 2 *
    // 0.4701421 = 1, and its three positions give three points of equal weight.
    const float t = 1.0f / 3.0f, a1 = 0.0597159f, b1 = 0.4701421f, a2 = 0.7974270f, b2 = 0.1012865f;
    const float w1 = 0.0661971f, w2 = 0.0629696f;
    // The triangle weights sum to 1/2, the area of the reference triangle; with the zeta weights,
    // which sum to 2, the whole prism rule sums to 1.
    const float tri[7][4] = {{t, t, t, 0.1125f},   {a1, b1, b1, w1}, {b1, a1, b1, w1}, {b1, b1, a1, w1},
                             {a2, b2, b2, w2}, {b2, a2, b2, w2}, {b2, b2, a2, w2}};
    Rule r;
    for (int i = 0; i < INT; ++i)
        for (const auto& p : tri) r.add({p[0], p[1], p[2], kGaussPoint[INT - 1][i], p[3] * kGaussWeight[INT - 1][i]});
    return r;
}

// INTZE x INTET x INTXI points, zeta outer, xi inner.
Rule hexahedron_rule(int INTXI, int INTET, int INTZE) {
    // The weights of the product rule sum to 2 * 2 * 2 = 8, the volume of the reference cube.
    Rule r;
    for (int k = 0; k < INTZE; ++k)
        for (int j = 0; j < INTET; ++j)
            for (int i = 0; i < INTXI; ++i)
                r.add({kGaussPoint[INTXI - 1][i], kGaussPoint[INTET - 1][j], kGaussPoint[INTZE - 1][k], 0.0f,
                       kGaussWeight[INTZE - 1][k] * kGaussWeight[INTET - 1][j] * kGaussWeight[INTXI - 1][i]});
    return r;
}

// Nine values for each node pair J <= K: 495 for 10 nodes, 1080 for 15 and 1890 for 20.
std::size_t packed_length(int n) { return static_cast<std::size_t>(9 * n * (n + 1) / 2); }

// Position (0-based) of the xx entry of block (J, K), J <= K, of n nodes.
std::size_t block_start(int J, int K, int n) {
    // Counts the blocks of the earlier rows, which shorten by one each time, then the step from
    // the diagonal. For J = 2, K = 3, n = 10: 10 - 0 + 1 = 11 blocks, so the entry is at 99.
    return static_cast<std::size_t>(9 * ((J - 1) * n - (J - 1) * (J - 2) / 2 + (K - J)));
}

void error_report(const Member& m, int IW) {
    fio::write(IW, "(///,' *** ERROR RETURN FROM ',A,' ***')", m.name);
}
void leaving_line(const Member& m, int IEL, int IW) { fio::write(IW, "(' LEAVING ',A,' FOR ELEMENT ',I5)", m.name, IEL); }

// Prints only the output that LUMP selects, as a single row. The packed matrix therefore appears
// in storage order, not as a square.
void mass_block(const Member& m, std::span<const float> P, std::span<const float> D, int LUMP, int IEL, int IW) {
    fio::write(IW, "(/,'     ELEMENT MASS MATRIX FOR ELEMENT NO:',I5)", IEL);
    if (LUMP == 1)
        PRINT_MATRIX(D.first(static_cast<std::size_t>(3 * m.nodes)), 1, 3 * m.nodes, IW);
    else
        PRINT_MATRIX(P.first(packed_length(m.nodes)), 1, static_cast<int>(packed_length(m.nodes)), IW);
}

// The entry block up to the counts, which the member writes.
void entry_head(const Member& m, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
                float RO, int IEL, int IW) {
    fio::write(IW, "(///,' ENTERING ',A,' FOR ELEMENT ',I5,' :')", m.name, IEL);
    fio::write(IW, "(//,'     NODAL POINT COORDINATES:')");
    fio::write(IW, m.node_head);
    // Reads a coordinate for every node, so it may run only after arrays_fit has accepted X, Y and
    // Z.
    for (int n = 1; n <= m.nodes; ++n) {
        const auto k = static_cast<std::size_t>(n - 1);
        fio::write(IW, m.node_line, n, X[k], Y[k], Z[k]);
    }
    fio::write(IW, "(/,'     SPECIFIC MASS (RO)=  ',1PE12.5)", RO);
}
void entry_tail(const char* element_label, int LUMP, int IEL, int IW, int IPSW) {
    fio::write(IW, "(/,'     THE LUMP SWITCH IS:',I4)", LUMP);
    fio::write(IW, "(/,'     ',A,I4,3X,'WRITE UNIT (IW)=',I4,3X,'PRINT SWITCH (IPSW)=',I4)", element_label, IEL, IW,
               IPSW);
}

// Clears both outputs as far as they reach; false after the array line (IPSW >= 0) when an array is
// too short.
bool arrays_fit(const Member& m, std::span<float> P, std::span<float> D, std::span<const float> X,
                std::span<const float> Y, std::span<const float> Z, int IW, int IPSW) {
    const std::size_t np = packed_length(m.nodes), nd = static_cast<std::size_t>(3 * m.nodes),
                      nodes = static_cast<std::size_t>(m.nodes);
    // Clearing comes before the length check, so a rejected call also leaves zeros behind. For an
    // accepted call it is what lets integrate add into P, and what makes the off-diagonal entries
    // of each block zero.
    std::fill_n(P.begin(), std::min(P.size(), np), 0.0f);
    std::fill_n(D.begin(), std::min(D.size(), nd), 0.0f);
    struct Need {
        const char* array;
        std::size_t needed, given;
    };
    const Need needs[] = {{"PACKED_NODE_BLOCK_MASS", np, P.size()},
                          {"LUMPED_MASS_DIAGONAL", nd, D.size()},
                          {"X", nodes, X.size()},
                          {"Y", nodes, Y.size()},
                          {"Z", nodes, Z.size()}};
    // Stops at the first array that is too short, so at most one array line is written per call.
    for (const Need& n : needs) {
        if (n.needed <= n.given) continue;
        if (IPSW >= 0) element_array_fits(IW, m.name, n.array, static_cast<long long>(n.needed), n.given);
        return false;
    }
    return true;
}

// Steps 5 to 7: the point loop, the lumped scaling or the copy into yy and zz, the exit lines.
void integrate(const Member& m, const Rule& rule, std::span<float> P, std::span<float> D, std::span<const float> X,
               std::span<const float> Y, std::span<const float> Z, float RO, int LUMP, int IEL, int IW, int IPSW,
               int& IERR) {
    // Sums over the points, then finishes the chosen output. With LUMP equal to 1 only D is filled
    // and P stays zero; with any other value it is the reverse.
    const int n = m.nodes;
    NodeValues N{}, d1{}, d2{}, d3{}, dsum{};
    std::array<float, 9> XJ{}, XJI{};
    const auto nodes = static_cast<std::size_t>(n);
    // Collects the upper triangle, diagonal included, of the node mass matrix when lumping, so the
    // matrix itself need not be stored.
    float s = 0.0f;
    for (int p = 0; p < rule.n; ++p) {
        const Point& q = rule.p[static_cast<std::size_t>(p)];
        m.derivatives(d1, d2, d3, q);
        float DETJ = 0.0f;
        // The derivative arrays have room for 20 nodes, so they are cut to the member's own count
        // here.
        JACI31(XJ, XJI, DETJ, std::span(d1).first(nodes), std::span(d2).first(nodes), std::span(d3).first(nodes), X,
               Y, Z, IEL, n, IW, IPSW, IERR);
        // A negative code ends the integration and goes back to the caller unchanged; other codes
        // let the loop go on.
        if (IERR < 0) {
            if (IPSW < 0) return;
            error_report(m, IW);
            // The output is shown as it stands: P holds the xx sums of the points done so far,
            // while D is still zero because it is written only after the loop.
            if (IPSW >= 2) mass_block(m, P, D, LUMP, IEL, IW);
            leaving_line(m, IEL, IW);
            return;
        }
        // Everything that does not depend on the node pair is gathered once per point; the pair
        // loop then adds w * N(J) * N(K).
        const float w = DETJ * RO * q.w;
        m.shape(N, q);
        for (int J = 1; J <= n; ++J) {
            const float wn = w * N[static_cast<std::size_t>(J - 1)];
            if (LUMP == 1) {
                dsum[static_cast<std::size_t>(J - 1)] += wn * N[static_cast<std::size_t>(J - 1)];
                // K starts at J, so each off-diagonal pair is counted once; the formula for T
                // below makes up for that.
                for (int K = J; K <= n; ++K) s += wn * N[static_cast<std::size_t>(K - 1)];
            } else {
                // Only the xx entry is summed, because the three directions share the same mass;
                // yy and zz are copied after the loop.
                for (int K = J; K <= n; ++K) P[block_start(J, K, n)] += wn * N[static_cast<std::size_t>(K - 1)];
            }
        }
    }
    if (LUMP == 1) {
        float Dtotal = 0.0f;
        for (std::size_t J = 0; J < nodes; ++J) Dtotal += dsum[J];
        // Total of the full symmetric matrix: doubling the upper triangle counts the diagonal
        // twice, so it is taken off once. For the matrix (2 1; 1 2), s = 5 and Dtotal = 4, giving
        // T = 6.
        const float T = 2.0f * s - Dtotal;
        for (std::size_t J = 0; J < nodes; ++J) {
            // Shares the total among the nodes in proportion to their diagonal entries, so the
            // lumped values of one direction add up to T. In the example above each node gets 2 *
            // 6 / 4 = 3.
            const float v = dsum[J] * T / Dtotal;
            for (std::size_t k = 0; k < 3; ++k) D[3 * J + k] = v;
        }
    } else {
        for (int J = 1; J <= n; ++J)
            for (int K = J; K <= n; ++K) {
                const std::size_t b = block_start(J, K, n);
                // A block holds nine values, so its diagonal lies at offsets 0, 4 and 8.
                P[b + 4] = P[b];
                P[b + 8] = P[b];
            }
    }
    if (IPSW >= 2) {
        mass_block(m, P, D, LUMP, IEL, IW);
        leaving_line(m, IEL, IW);
    }
}

// Steps 1 to 3 and the checks of arrays and counts: true when the routine may integrate.
bool start(const Member& m, std::span<float> P, std::span<float> D, std::span<const float> X,
           std::span<const float> Y, std::span<const float> Z, bool counts_legal, int IEL, int IW, int IPSW,
           int& IERR) {
    // Reset on entry, so a code left from an earlier element cannot be mistaken for this one's.
    IERR = 0;
    // arrays_fit must stay the left operand: it clears the outputs, which has to happen even when
    // the counts are not legal. Its array line also comes before the error report.
    if (arrays_fit(m, P, D, X, Y, Z, IW, IPSW) && counts_legal) return true;
    IERR = -2;
    if (IPSW >= 0) {
        error_report(m, IW);
        leaving_line(m, IEL, IW);
    }
    return false;
}

}  // namespace

// INT is the total number of points, and just the four counts that tetrahedron_rule tabulates are
// accepted; others return -2 with cleared outputs.
void ITET35(std::span<float> PACKED_NODE_BLOCK_MASS, std::span<float> LUMPED_MASS_DIAGONAL, std::span<const float> X,
            std::span<const float> Y, std::span<const float> Z, float RO, int INT, int LUMP, int IEL, int IW, int IPSW,
            int& IERR) {
    const bool legal = INT == 1 || INT == 4 || INT == 5 || INT == 11;
    if (!start(kTet, PACKED_NODE_BLOCK_MASS, LUMPED_MASS_DIAGONAL, X, Y, Z, legal, IEL, IW, IPSW, IERR)) return;
    // The echo waits until start has accepted the call, so a rejected call prints the error lines
    // without the input.
    if (IPSW >= 2) {
        entry_head(kTet, X, Y, Z, RO, IEL, IW);
        fio::write(IW,
                   "(/,'     NUMBER OF INTEGRATION POINTS IN THE TETRAHEDRON (INT)=',I3,', LEGAL VALUES 1, 4, 5 AND 11')",
                   INT);
        entry_tail("ELEMENT NUMBER (IEL)=", LUMP, IEL, IW, IPSW);
    }
    integrate(kTet, tetrahedron_rule(INT), PACKED_NODE_BLOCK_MASS, LUMPED_MASS_DIAGONAL, X, Y, Z, RO, LUMP, IEL, IW,
              IPSW, IERR);
}

// INT counts the points along zeta only; the triangle always has seven, so 3 gives 21 points and 4
// gives 28.
void IPRI35(std::span<float> PACKED_NODE_BLOCK_MASS, std::span<float> LUMPED_MASS_DIAGONAL, std::span<const float> X,
            std::span<const float> Y, std::span<const float> Z, float RO, int INT, int LUMP, int IEL, int IW, int IPSW,
            int& IERR) {
    if (!start(kPrism, PACKED_NODE_BLOCK_MASS, LUMPED_MASS_DIAGONAL, X, Y, Z, gauss_count(INT), IEL, IW, IPSW, IERR))
        return;
    if (IPSW >= 2) {
        entry_head(kPrism, X, Y, Z, RO, IEL, IW);
        fio::write(IW,
                   "(/,'     NUMBER OF INTEGRATION POINTS IN THE ZE-DIRECTION (INT)=',I3,', LEGAL',/,"
                   "'     VALUES ARE 3 AND 4')",
                   INT);
        entry_tail("ELEMENT NUMSER (IEL)=", LUMP, IEL, IW, IPSW);
    }
    integrate(kPrism, prism_rule(INT), PACKED_NODE_BLOCK_MASS, LUMPED_MASS_DIAGONAL, X, Y, Z, RO, LUMP, IEL, IW, IPSW,
              IERR);
}

// The three directions may use different counts, each 3 or 4, so a rule has from 27 to 64 points;
// 3, 3 and 4 give 36.
void IHEX35(std::span<float> PACKED_NODE_BLOCK_MASS, std::span<float> LUMPED_MASS_DIAGONAL, std::span<const float> X,
            std::span<const float> Y, std::span<const float> Z, float RO, int INTXI, int INTET, int INTZE, int LUMP,
            int IEL, int IW, int IPSW, int& IERR) {
    // All three counts must pass, since hexahedron_rule uses each minus one as a row index.
    const bool legal = gauss_count(INTXI) && gauss_count(INTET) && gauss_count(INTZE);
    if (!start(kHex, PACKED_NODE_BLOCK_MASS, LUMPED_MASS_DIAGONAL, X, Y, Z, legal, IEL, IW, IPSW, IERR)) return;
    if (IPSW >= 2) {
        entry_head(kHex, X, Y, Z, RO, IEL, IW);
        fio::write(IW,
                   "(/,'     NUMBER OF INTEGRATION POINTS IN THE XI-DIRECTION (INTXI)=',I3,', IN THE',/,"
                   "'     ETA-DIRECTION (INTET)=',I3,', IN THE ZETA-DIRECTION (INTZE)=',I3,'. LEGAL',/,"
                   "'     VALUES ARE 3 AND 4.')",
                   INTXI, INTET, INTZE);
        entry_tail("ELEMENT NUMBER (IEL)=", LUMP, IEL, IW, IPSW);
    }
    integrate(kHex, hexahedron_rule(INTXI, INTET, INTZE), PACKED_NODE_BLOCK_MASS, LUMPED_MASS_DIAGONAL, X, Y, Z, RO,
              LUMP, IEL, IW, IPSW, IERR);
}

}  // namespace tuvel
