/*
 * Computes the mass matrix of one layer of a curved shell element with six or eight nodes and, on
 * request, a lumped diagonal that keeps the totals. Both entry routines validate their input
 * through begin_layer, run an edge check and build a list of in-plane points; integrate_layer then
 * does the rest for either shape, steered by a small Member record. The node vectors in V come
 * first, since they decide between the short and the full thickness rule and enter the rotational
 * terms. A negative IERR ends the work at once and is reported unless the print switch is
 * negative.
 */
#include "elements/curved_shell_mass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "elements/element_arrays.hpp"
#include "elements/shell_node_systems.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

constexpr int kMaxNodes = 8;
using NodeValues = std::array<float, kMaxNodes>;

// The two members of the family: what differs between them.
struct Member {
    const char* name;
    int nnode;
    bool quadrilateral;
};
constexpr Member kQuad{"SCQS35", 8, true};
constexpr Member kTriangle{"SCTS35", 6, false};

// Natural coordinates of the nodes.
constexpr std::array<float, 8> kQuadXi = {-1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, -1.0f, -1.0f};
// Paired with kQuadXi by position. The mid-side entries must be exactly zero, because
// QUAD8_SHAPE_FUNCTIONS tells corners from mid-side nodes by comparing them with 0.
constexpr std::array<float, 8> kQuadEta = {-1.0f, -1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f};
constexpr std::array<float, 6> kTriangleL1 = {1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f};
constexpr std::array<float, 6> kTriangleL2 = {0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0.0f};

// Gauss-Legendre points and weights for 1 to 4 points.
constexpr std::array<std::array<float, 4>, 4> kGaussPoints = {{{0.0f},
                                                                {-0.57735026f, 0.57735026f},
                                                                {-0.7745967f, 0.0f, 0.7745967f},
                                                                {-0.86113631f, -0.33998104f, 0.33998104f, 0.86113631f}}};
// Row n - 1 belongs to n points and is padded with zeros. Its weights sum to 2, the length of the
// interval from -1 to 1: for three points 0.5555556 + 0.8888889 + 0.5555556.
constexpr std::array<std::array<float, 4>, 4> kGaussWeights = {{{2.0f},
                                                                 {1.0f, 1.0f},
                                                                 {0.5555556f, 0.8888889f, 0.5555556f},
                                                                 {0.34785485f, 0.65214515f, 0.65214515f, 0.34785485f}}};

// One in-plane integration point: natural coordinates and weight.
struct InPlanePoint {
    // a and b are xi and eta for the quadrilateral, L1 and L2 for the triangle. The weights of one
    // element sum to 4 or to 1/2, the area of the reference square or triangle.
    float a, b, w;
};

std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// Component j of Vi of node k in the node systems of an element of nnode nodes.
float system_value(std::span<const float> V, int nnode, int k, int i, int j) {
    // V is laid out with the node running fastest, then the vector, then the component. With eight
    // nodes, the first component of V3 at node 2 sits at 1 + 8 (2 + 3 * 0) = 17.
    return V[static_cast<std::size_t>((k - 1) + nnode * ((i - 1) + 3 * (j - 1)))];
}
float dot_vectors(std::span<const float> V, int nnode, int k, int ik, int l, int il) {
    float s = 0.0f;
    for (int j = 1; j <= 3; ++j) s += system_value(V, nnode, k, ik, j) * system_value(V, nnode, l, il, j);
    return s;
}

void shape_functions(const Member& m, float a, float b, NodeValues& d1, NodeValues& d2, NodeValues& n) {
    if (m.quadrilateral)
        QUAD8_SHAPE_FUNCTIONS(d1, d2, n, a, b, kQuadXi, kQuadEta);
    else
        TRIANGLE6_SHAPE_FUNCTIONS(d1, d2, n, a, b);
}

// Edge check over (corner, mid-side, next corner) triples, 1-based; `closed_third` rejects
// a/b = 0.33333334 as well.
void side_check(std::span<const float> XG, std::span<const float> YG, std::span<const float> ZG,
                std::span<const std::array<int, 3>> edges, std::size_t nodes, bool closed_third, int& IERR) {
    if (XG.size() < nodes || YG.size() < nodes || ZG.size() < nodes) {
        IERR = -1;
        return;
    }
    auto distance = [&](int p, int q) {
        const float dx = XG[at(p)] - XG[at(q)], dy = YG[at(p)] - YG[at(q)], dz = ZG[at(p)] - ZG[at(q)];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    // Nearest float to 1/3, so a = 1 and b = 3 give a ratio equal to it. The triangle accepts that
    // edge and the quadrilateral rejects it; a = 3 and b = 1 fails for both.
    constexpr float kThird = 0.33333334f;
    for (const auto& e : edges) {
        const float a = distance(e[1], e[0]);
        const float b = distance(e[2], e[1]);
        // The comparisons are written negated so that a NaN distance counts as bad. Testing the
        // lengths first also keeps the division below from meeting a zero b.
        bool bad = !(a > 1e-6f) || !(b > 1e-6f);
        if (!bad) {
            const float ratio = a / b;
            bad = !(ratio < 3.0f) || ratio < kThird || (closed_third && ratio == kThird);
        }
        if (bad) {
            IERR = -1;
            return;
        }
    }
}

// The exit dumps: EM and EMD through PRINT_NUMBERED_MATRIX, then the leaving line.
void write_exit_dumps(const Member& m, std::span<const float> EM, std::span<const float> EMD, int ID, int LAYER,
                      int IWR) {
    const int NF = 5 * m.nnode;
    PRINT_NUMBERED_MATRIX(EM, NF, NF, 1);
    PRINT_NUMBERED_MATRIX(EMD, 1, NF, 2);
    fio::write(IWR, "(/,' LEAVING ',A6,' FOR ELEMENT ',I5,', LAYER NO.',I2)", m.name, ID, LAYER);
}

// The fixed part of every failure report, then, at print switch 2 or more, the exit dumps and the
// leaving line once more.
void report_failure(const Member& m, std::span<const float> EM, std::span<const float> EMD, int ID, int LAYER,
                    int IWR, int IPSW, int IERR) {
    if (IPSW < 0) return;
    fio::write(IWR,
               "(///,' *** ERROR RETURN FROM ',A6,' ***',//,'     ERROR FLAG =',I3,//,'     ELEMENT ',I5,"
               "', LAYER NO.',I2,'   IN ERROR',//,' LEAVING ',A6,' FOR ELEMENT ',I5,', LAYER NO.',I2)",
               m.name, IERR, ID, LAYER, m.name, ID, LAYER);
    if (IPSW >= 2) write_exit_dumps(m, EM, EMD, ID, LAYER, IWR);
}

// Checks the arrays of a member; clears EM and EMD as far as they reach. False (status -2) when one
// is too short.
bool arrays_fit(const Member& m, std::span<float> EM, std::span<float> EMD, std::span<const float> XG,
                std::span<const float> YG, std::span<const float> ZG, std::span<const float> TH,
                std::span<const float> V, int IWR, int IPSW) {
    const auto NF = static_cast<std::size_t>(5 * m.nnode);
    const auto nodes = static_cast<std::size_t>(m.nnode);
    // Clearing comes before the length test, so that even a refused call hands back zeros in
    // whatever part of EM and EMD exists. integrate_layer relies on it too, as it adds its terms
    // to EM.
    std::fill_n(EM.begin(), std::min(EM.size(), NF * NF), 0.0f);
    std::fill_n(EMD.begin(), std::min(EMD.size(), NF), 0.0f);
    struct Need {
        const char* array;
        std::size_t needed, given;
    };
    const std::array<Need, 7> needs = {{{"EM", NF * NF, EM.size()},
                                        {"EMD", NF, EMD.size()},
                                        {"XG", nodes, XG.size()},
                                        {"YG", nodes, YG.size()},
                                        {"ZG", nodes, ZG.size()},
                                        {"TH", nodes, TH.size()},
                                        {"V", 9 * nodes, V.size()}}};
    for (const Need& n : needs) {
        if (n.needed <= n.given) continue;
        if (IPSW >= 0)
            element_array_fits(IWR, m.name, n.array, static_cast<long long>(n.needed), n.given);
        return false;
    }
    return true;
}

// Reads node values without a length test, so it must run after arrays_fit has passed. It runs
// before the edge checks, which puts the coordinates of a refused shape in the trace.
void write_entry_trace(const Member& m, std::span<const float> XG, std::span<const float> YG,
                       std::span<const float> ZG, std::span<const float> TH, int ID, int LAYER, float RO, int IWR) {
    fio::write(IWR, "(///,' ENTERING ',A6,' FOR ELEMENT ',I5,',LAYER NO.',I2,' :')", m.name, ID, LAYER);
    fio::write(IWR, "(/,'     RO   = ',1PE12.5)", RO);
    fio::write(IWR, "()");
    for (int k = 1; k <= m.nnode; ++k) fio::write(IWR, "('     TH',I1,'  = ',1PE12.5)", k, TH[at(k)]);
    fio::write(IWR, "()");
    for (int k = 1; k <= m.nnode; ++k)
        fio::write(IWR, "('     XG',I1,'  = ',1PE12.5,/,'     YG',I1,'  = ',1PE12.5,/,'     ZG',I1,'  = ',1PE12.5)",
                   k, XG[at(k)], k, YG[at(k)], k, ZG[at(k)]);
}

// Steps from the node systems on: node systems, path, integration, symmetry, lumping, exit trace.
void integrate_layer(const Member& m, std::span<float> EM, std::span<float> EMD, std::span<const float> XG,
                     std::span<const float> YG, std::span<const float> ZG, std::span<const float> TH, int ID,
                     int LAYER, float RO, std::span<const InPlanePoint> points, std::span<float> V, int IOPT,
                     int LUMP, int IWR, int IPSW, int& IERR) {
    const int nnode = m.nnode;
    const int NF = 5 * nnode;
    NodeValues d1{}, d2{}, n{};

    // Each node is treated at its own natural coordinates. The loop must be complete before the
    // first dot_vectors call, because that pairs the vectors of different nodes in V.
    for (int k = 1; k <= nnode; ++k) {
        if (m.quadrilateral)
            shape_functions(m, kQuadXi[at(k)], kQuadEta[at(k)], d1, d2, n);
        else
            shape_functions(m, kTriangleL1[at(k)], kTriangleL2[at(k)], d1, d2, n);
        RCOS30(XG, YG, ZG, d1, d2, n, V, ID, k, nnode, IOPT, IWR, IPSW, IERR);
        if (IERR < 0) {
            report_failure(m, EM, EMD, ID, LAYER, IWR, IPSW, IERR);
            return;
        }
    }

    // For unit normals every product with node 1 is at most 1, so a flat element reaches 7 with
    // eight nodes and 5 with six. The limits sit 1e-6 below that for rounding; a single cosine of
    // 0.99 gives 6.99 and selects the full path.
    float normals = 0.0f;
    for (int k = 2; k <= nnode; ++k) normals += dot_vectors(V, nnode, 1, 3, k, 3);
    const bool flat = normals > (m.quadrilateral ? 6.999999f : 4.999999f);
    float mean = 0.0f;
    for (int k = 1; k <= nnode; ++k) mean += TH[at(k)];
    mean /= static_cast<float>(nnode);
    // Largest thickness deviation relative to the mean. Seven nodes at 0.1 and one at 0.1001 give
    // a mean of 0.1000125 and a deviation near 8.7e-4, far above 1e-6, so the thickness counts as
    // variable.
    float deviation = 0.0f;
    for (int k = 1; k <= nnode; ++k) deviation = std::max(deviation, std::fabs(TH[at(k)] - mean) / mean);
    const bool short_path = flat && deviation <= 1e-6f;

    const ColumnMatrix<float> em(EM, NF);
    // Adds the terms of one integration point: m = c Nk Nl, r = m factor tk tl.
    auto add_point = [&](float c, float factor) {
        // Only blocks with l <= k are filled, which leaves the blocks above the diagonal at zero
        // until the mirroring step. The lambda reads n as it stands, so shape_functions must have
        // been called for the current point.
        for (int k = 1; k <= nnode; ++k) {
            const int bk = 5 * (k - 1);
            for (int l = 1; l <= k; ++l) {
                const int bl = 5 * (l - 1);
                const float mass = c * n[at(k)] * n[at(l)];
                for (int t = 1; t <= 3; ++t) em(bk + t, bl + t) += mass;
                // A point at zeta lies zeta t / 2 from the mid-surface, so the product of two
                // rotational displacements carries zeta^2/4 tk tl; factor holds zeta^2/4 or its
                // average.
                const float r = mass * factor * TH[at(k)] * TH[at(l)];
                const float v2v2 = dot_vectors(V, nnode, k, 2, l, 2);
                em(bk + 4, bl + 4) += r * v2v2;
                em(bk + 5, bl + 5) += r * v2v2;
                // A rotation alpha moves the point along -V2 and beta along V1, hence the minus
                // sign in the mixed terms. On the diagonal blocks they vanish when V1 and V2 of
                // the node are perpendicular.
                em(bk + 4, bl + 5) -= r * dot_vectors(V, nnode, k, 2, l, 1);
                em(bk + 5, bl + 4) -= r * dot_vectors(V, nnode, k, 1, l, 2);
            }
        }
    };

    std::array<float, 9> XJ{}, XJI{};
    float DETJ = 0.0f;
    constexpr std::array<float, 2> kThickness = {-0.57735026f, 0.57735026f};
    for (const InPlanePoint& p : points) {
        shape_functions(m, p.a, p.b, d1, d2, n);
        if (short_path) {
            // One evaluation at zeta = 0 stands for both thickness points. Their weights of 1 add
            // up to the factor 2, and their mean of zeta^2/4 is (1/3)/4 = 0.083333336, so with
            // DETJ constant through the thickness both paths give the same sums.
            JACO30(XJ, XJI, DETJ, d1, d2, n, XG, YG, ZG, TH, V, 0.0f, ID, nnode, IWR, IPSW, IERR);
            if (IERR < 0) break;
            add_point(2.0f * RO * DETJ * p.w, 0.083333336f);
        } else {
            for (const float zeta : kThickness) {
                JACO30(XJ, XJI, DETJ, d1, d2, n, XG, YG, ZG, TH, V, zeta, ID, nnode, IWR, IPSW, IERR);
                if (IERR < 0) break;
                add_point(RO * DETJ * p.w, zeta * zeta / 4.0f);
            }
            if (IERR < 0) break;
        }
    }
    // On this exit EM holds the partial sums of the points already done, not yet mirrored, and EMD
    // is still zero.
    if (IERR < 0) {
        report_failure(m, EM, EMD, ID, LAYER, IWR, IPSW, IERR);
        return;
    }

    // Copies the lower triangle to the upper one. It has to precede the lumping, whose sums run
    // over all node pairs and would miss the blocks above the diagonal.
    for (int j = 2; j <= NF; ++j)
        for (int i = 1; i < j; ++i) em(i, j) = em(j, i);

    if (LUMP == 1) {
        // Su is the translational mass summed over all node pairs and Du the part on the diagonal;
        // Sr and Dr are the same for the two rotations taken together. Scaling by Su / Du spreads
        // the total in proportion to the diagonal: entries 1 and 3 with a total of 8 become 2 and
        // 6.
        float Su = 0.0f, Du = 0.0f, Sr = 0.0f, Dr = 0.0f;
        for (int k = 1; k <= nnode; ++k) {
            const int bk = 5 * (k - 1);
            Du += em(bk + 1, bk + 1);
            Dr += em(bk + 4, bk + 4) + em(bk + 5, bk + 5);
            for (int l = 1; l <= nnode; ++l) {
                const int bl = 5 * (l - 1);
                Su += em(bk + 1, bl + 1);
                Sr += em(bk + 4, bl + 4) + em(bk + 5, bl + 5);
            }
        }
        for (int k = 1; k <= nnode; ++k) {
            const int bk = 5 * (k - 1);
            for (int t = 1; t <= 3; ++t) EMD[at(bk + t)] = Su / Du * em(bk + t, bk + t);
            for (int t = 4; t <= 5; ++t) EMD[at(bk + t)] = Sr / Dr * em(bk + t, bk + t);
        }
    }

    if (IPSW >= 2) write_exit_dumps(m, EM, EMD, ID, LAYER, IWR);
}

// The steps both members share before their own rule: the checks, clearing and the entry trace.
// `rule_ok`: the integration numbers are in their tables and the density is a number. False when
// the routine has ended (IERR set and reported).
bool begin_layer(const Member& m, bool rule_ok, std::span<float> EM, std::span<float> EMD,
                 std::span<const float> XG, std::span<const float> YG, std::span<const float> ZG,
                 std::span<const float> TH, int ID, int LAYER, float RO, std::span<float> V, int IWR, int IPSW,
                 int& IERR) {
    // The edge checks leave IERR as it is on success, so it has to start from 0 here.
    IERR = 0;
    const bool fit = arrays_fit(m, EM, EMD, XG, YG, ZG, TH, V, IWR, IPSW);
    if (!rule_ok || !fit) {
        IERR = -2;
        // report_failure may print EM as a full NF x NF matrix, so it is used when the arrays have
        // their full length; otherwise a shorter message is written.
        if (fit) report_failure(m, EM, EMD, ID, LAYER, IWR, IPSW, IERR);
        else if (IPSW >= 0)
            fio::write(IWR, "(///,' *** ERROR RETURN FROM ',A6,' ***',//,'     ERROR FLAG =',I3)", m.name, IERR);
        return false;
    }
    if (IPSW >= 2) write_entry_trace(m, XG, YG, ZG, TH, ID, LAYER, RO, IWR);
    return true;
}

}  // namespace

void SCQS35(std::span<float> EM, std::span<float> EMD, std::span<const float> XG, std::span<const float> YG,
            std::span<const float> ZG, std::span<const float> TH, int ID, int LAYER, float RO, int NGP1, int NGP2,
            std::span<float> V, int IOPT, int LUMP, int IWR, int IPSW, int& IERR) {
    const bool rule_ok = NGP1 >= 1 && NGP1 <= 4 && NGP2 >= 1 && NGP2 <= 4 && std::isfinite(RO);
    if (!begin_layer(kQuad, rule_ok, EM, EMD, XG, YG, ZG, TH, ID, LAYER, RO, V, IWR, IPSW, IERR)) return;

    QUAD8_SIDE_CHECK(XG, YG, ZG, IERR);
    if (IERR < 0) {
        if (IPSW >= 0)
            fio::write(IWR,
                       "(/,' *** ERROR *** BAD ELEMENT SHAPE',/,"
                       "'     THE DISTANCE BETWEEN TWO NODES IS LESS THAN 1.E-6',/,"
                       "'     OR THE DISTANCES FROM A MIDSIDE NODE TO THE CORNER',' NODES, A AND B,',/,"
                       "'     DO NOT FULFILL 1/3 < A/B < 3.')");
        report_failure(kQuad, EM, EMD, ID, LAYER, IWR, IPSW, IERR);
        return;
    }

    std::vector<InPlanePoint> points;
    for (int i = 0; i < NGP1; ++i)
        for (int j = 0; j < NGP2; ++j)
            points.push_back({kGaussPoints[at(NGP1)][static_cast<std::size_t>(i)],
                              kGaussPoints[at(NGP2)][static_cast<std::size_t>(j)],
                              kGaussWeights[at(NGP1)][static_cast<std::size_t>(i)] *
                                  kGaussWeights[at(NGP2)][static_cast<std::size_t>(j)]});
    integrate_layer(kQuad, EM, EMD, XG, YG, ZG, TH, ID, LAYER, RO, points, V, IOPT, LUMP, IWR, IPSW, IERR);
}

void SCTS35(std::span<float> EM, std::span<float> EMD, std::span<const float> XG, std::span<const float> YG,
            std::span<const float> ZG, std::span<const float> TH, int ID, int LAYER, float RO, int& NGP,
            std::span<float> V, int IOPT, int LUMP, int IWR, int IPSW, int& IERR) {
    // Code 10 exists in the table but carries no weights, so it is refused here.
    const bool rule_ok = NGP >= 1 && NGP <= 9 && std::isfinite(RO);
    if (!begin_layer(kTriangle, rule_ok, EM, EMD, XG, YG, ZG, TH, ID, LAYER, RO, V, IWR, IPSW, IERR)) return;

    TRIANGLE6_SIDE_CHECK(XG, YG, ZG, IERR);
    if (IERR < 0) {
        report_failure(kTriangle, EM, EMD, ID, LAYER, IWR, IPSW, IERR);
        return;
    }

    std::array<float, 7> L1{}, L2{}, W{};
    // NGP goes in as the rule code and comes back as the point count, which the loop below needs.
    // A caller has to set it again before the next element: code 8 returns 7, and 7 as a code is a
    // six-point rule.
    TRIANGLE_RULE_TABLE(NGP, L1, L2, W, IERR);
    std::vector<InPlanePoint> points;
    for (std::size_t i = 0; i < static_cast<std::size_t>(NGP); ++i) points.push_back({L1[i], L2[i], W[i]});
    integrate_layer(kTriangle, EM, EMD, XG, YG, ZG, TH, ID, LAYER, RO, points, V, IOPT, LUMP, IWR, IPSW, IERR);
}

void QUAD8_SIDE_CHECK(std::span<const float> XG, std::span<const float> YG, std::span<const float> ZG, int& IERR) {
    static constexpr std::array<std::array<int, 3>, 4> kEdges = {{{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 1}}};
    side_check(XG, YG, ZG, kEdges, 8, true, IERR);
}

void TRIANGLE6_SIDE_CHECK(std::span<const float> XG, std::span<const float> YG, std::span<const float> ZG, int& IERR) {
    static constexpr std::array<std::array<int, 3>, 3> kEdges = {{{1, 4, 2}, {2, 5, 3}, {3, 6, 1}}};
    side_check(XG, YG, ZG, kEdges, 6, false, IERR);
}

void QUAD8_SHAPE_FUNCTIONS(std::span<float> DNDXI, std::span<float> DNDETA, std::span<float> N, float XSI, float ETA,
                           std::span<const float> XIT, std::span<const float> ETAT) {
    if (DNDXI.size() < 8 || DNDETA.size() < 8 || N.size() < 8 || XIT.size() < 8 || ETAT.size() < 8) return;
    for (std::size_t k = 0; k < 8; ++k) {
        const float xi = XIT[k], eta = ETAT[k];
        if (xi != 0.0f && eta != 0.0f) {
            // Corner node. At the corner itself the factors are 2, 2 and 1, which divided by 4
            // gives 1; at the centre each corner gives -0.25 and each mid-side node 0.5, which
            // sums to 1.
            N[k] = (1.0f + XSI * xi) * (1.0f + ETA * eta) * (XSI * xi + ETA * eta - 1.0f) / 4.0f;
            DNDXI[k] = xi * (1.0f + ETA * eta) * (2.0f * XSI * xi + ETA * eta) / 4.0f;
            DNDETA[k] = eta * (1.0f + XSI * xi) * (XSI * xi + 2.0f * ETA * eta) / 4.0f;
        } else if (xi == 0.0f) {
            N[k] = (1.0f - XSI * XSI) * (1.0f + ETA * eta) / 2.0f;
            DNDXI[k] = -XSI * (1.0f + ETA * eta);
            DNDETA[k] = eta * (1.0f - XSI * XSI) / 2.0f;
        } else {
            N[k] = (1.0f + XSI * xi) * (1.0f - ETA * ETA) / 2.0f;
            DNDXI[k] = xi * (1.0f - ETA * ETA) / 2.0f;
            DNDETA[k] = -ETA * (1.0f + XSI * xi);
        }
    }
}

void TRIANGLE6_SHAPE_FUNCTIONS(std::span<float> DNDL1, std::span<float> DNDL2, std::span<float> N, float L1,
                               float L2) {
    if (DNDL1.size() < 6 || DNDL2.size() < 6 || N.size() < 6) return;
    // L3 depends on L1 and L2, so the derivatives below are taken with L3 eliminated: that of L3
    // (2 L3 - 1) by L1 is -(4 L3 - 1) = 4 (L1 + L2) - 3.
    const float L3 = 1.0f - L1 - L2;
    const std::array<float, 6> n = {L1 * (2.0f * L1 - 1.0f), L2 * (2.0f * L2 - 1.0f), L3 * (2.0f * L3 - 1.0f),
                                    4.0f * L1 * L2,          4.0f * L2 * L3,          4.0f * L3 * L1};
    const std::array<float, 6> d1 = {4.0f * L1 - 1.0f, 0.0f, 4.0f * (L1 + L2) - 3.0f, 4.0f * L2, -4.0f * L2,
                                     4.0f - 8.0f * L1 - 4.0f * L2};
    const std::array<float, 6> d2 = {0.0f, 4.0f * L2 - 1.0f, 4.0f * (L1 + L2) - 3.0f, 4.0f * L1,
                                     4.0f - 4.0f * L1 - 8.0f * L2, -4.0f * L1};
    std::copy(n.begin(), n.end(), N.begin());
    std::copy(d1.begin(), d1.end(), DNDL1.begin());
    std::copy(d2.begin(), d2.end(), DNDL2.begin());
}

void TRIANGLE_RULE_TABLE(int& NGP, std::span<float> L1, std::span<float> L2, std::span<float> W, int& IFLAG) {
    if (L1.size() < 7 || L2.size() < 7 || W.size() < 7) {
        IFLAG = 2;
        return;
    }
    constexpr float t = 1.0f / 3.0f, s = 1.0f / 6.0f, tt = 2.0f / 3.0f;
    struct Rule {
        int count;
        std::array<float, 7> l1, l2, w;
        // False for the last rule, whose points come without weights; W is then left as the caller
        // passed it.
        bool weighted;
    };
    // Indexed by code minus 1. The weights of a weighted rule sum to 1/2, the area of the
    // reference triangle, for instance -0.28125 + 3 * 0.26041666 for code 4.
    static const std::array<Rule, 10> kRules = {{
        {1, {t}, {t}, {0.5f}, true},
        {3, {0.5f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.0f}, {s, s, s}, true},
        {3, {tt, s, s}, {s, tt, s}, {s, s, s}, true},
        {4, {t, 0.6f, 0.2f, 0.2f}, {t, 0.2f, 0.6f, 0.2f}, {-0.28125f, 0.26041666f, 0.26041666f, 0.26041666f}, true},
        {6,
         {0.65902764f, 0.65902764f, 0.23193337f, 0.23193337f, 0.10903901f, 0.10903901f},
         {0.23193337f, 0.10903901f, 0.65902764f, 0.10903901f, 0.65902764f, 0.23193337f},
         {1.0f / 12.0f, 1.0f / 12.0f, 1.0f / 12.0f, 1.0f / 12.0f, 1.0f / 12.0f, 1.0f / 12.0f},
         true},
        {6,
         {0.5f, 0.0f, 0.5f, tt, s, s},
         {0.5f, 0.5f, 0.0f, s, tt, s},
         {0.016666668f, 0.016666668f, 0.016666668f, 0.15f, 0.15f, 0.15f},
         true},
        {6,
         {0.81684757f, 0.091576211f, 0.091576211f, 0.10810301f, 0.44594848f, 0.44594848f},
         {0.091576211f, 0.81684757f, 0.091576211f, 0.44594848f, 0.10810301f, 0.44594848f},
         {0.054975871f, 0.054975871f, 0.054975871f, 0.1116908f, 0.1116908f, 0.1116908f},
         true},
        {7,
         {t, 0.73671252f, 0.73671252f, 0.23793237f, 0.23793237f, 0.025355130f, 0.025355130f},
         {t, 0.23793237f, 0.025355130f, 0.73671252f, 0.025355130f, 0.73671252f, 0.23793237f},
         {0.1875f, 0.052083332f, 0.052083332f, 0.052083332f, 0.052083332f, 0.052083332f, 0.052083332f},
         true},
        {7,
         {t, 0.059715874f, 0.47014207f, 0.47014207f, 0.797427f, 0.10128651f, 0.10128651f},
         {t, 0.47014207f, 0.059715874f, 0.47014207f, 0.10128651f, 0.797427f, 0.10128651f},
         {0.1125f, 0.066197075f, 0.066197075f, 0.066197075f, 0.06296959f, 0.06296959f, 0.06296959f},
         true},
        {7,
         {0.28867513f, 0.28867513f, 0.71132487f, 0.71132487f, 0.0f, 0.0f, 0.28867513f},
         {0.71132487f, 0.0f, 0.28867513f, 0.0f, 0.28867513f, 0.71132487f, 0.28867513f},
         {},
         false},
    }};
    // A bad code still yields one point, but NGP is then not a count, so the caller has to look at
    // IFLAG, which is written only on failure.
    if (NGP < 1 || NGP > 10) {
        IFLAG = 2;
        L1[0] = kRules[0].l1[0];
        L2[0] = kRules[0].l2[0];
        W[0] = kRules[0].w[0];
        return;
    }
    const Rule& r = kRules[at(NGP)];
    for (std::size_t i = 0; i < static_cast<std::size_t>(r.count); ++i) {
        L1[i] = r.l1[i];
        L2[i] = r.l2[i];
        if (r.weighted) W[i] = r.w[i];
    }
    NGP = r.count;
}

}  // namespace tuvel
