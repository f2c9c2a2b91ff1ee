/*
 * Evaluates shape functions and their natural derivatives for 10-node tetrahedra, 6- and 15-node
 * prisms and 8- and 20-node hexahedra, at one point per call. Values and derivatives come from
 * separate routines, so each such pair must keep the same node order and formulas. Area and volume
 * coordinates are not independent: the last one is treated as 1 minus the others when
 * differentiating. A span that is too short makes a routine return without writing or reporting
 * anything, so callers have to size their spans beforehand.
 */
#include "elements/solid_shape_functions.hpp"

#include <cstddef>

namespace tuvel {

namespace {

// Maps a 1-based node number to its index; k must be at least 1.
std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// The derivative routines test their three spans together before writing, so these are filled
// together or not at all.
bool holds(std::span<float> a, int n) { return a.size() >= static_cast<std::size_t>(n); }

// Chain rule factors of the prism's area coordinates: dL/dL1 and dL/dL2 for L = L1, L2, L3.
constexpr float kDL1[3] = {1.0f, 0.0f, -1.0f};
// L3 = 1 - L1 - L2 falls as either coordinate grows, hence -1 as the last entry of both arrays.
constexpr float kDL2[3] = {0.0f, 1.0f, -1.0f};

}  // namespace

void TET10_SHAPE_FUNCTIONS(std::span<float> N, float L1, float L2, float L3, float L4) {
    if (!holds(N, 10)) return;
    // Corners are nodes 1, 3, 5 and 10; the others lie midway along edges. L (2L - 1) is 1 at L =
    // 1 and 0 at L = 0 and L = 0.5, and an edge function reaches 4 * 0.5 * 0.5 = 1 at its own
    // node. The four coordinates must add up to 1.
    N[0] = L1 * (2.0f * L1 - 1.0f);
    N[1] = 4.0f * L1 * L2;
    N[2] = L2 * (2.0f * L2 - 1.0f);
    N[3] = 4.0f * L2 * L3;
    N[4] = L3 * (2.0f * L3 - 1.0f);
    N[5] = 4.0f * L1 * L3;
    N[6] = 4.0f * L1 * L4;
    N[7] = 4.0f * L2 * L4;
    N[8] = 4.0f * L3 * L4;
    N[9] = L4 * (2.0f * L4 - 1.0f);
}

void TET10_SHAPE_DERIVATIVES(std::span<float> DNXI, std::span<float> DNET, std::span<float> DNZE, float L1, float L2,
                             float L3, float L4) {
    if (!holds(DNXI, 10) || !holds(DNET, 10) || !holds(DNZE, 10)) return;
    // Rows are nodes, columns the derivatives by L1, L2 and L3. L4 falls as any of these grows, so
    // its terms enter with a minus sign: node 7 is 4 L1 L4, which gives 4 L4 - 4 L1 by L1 and -4
    // L1 by L2.
    const float d[10][3] = {{4.0f * L1 - 1.0f, 0.0f, 0.0f},
                            {4.0f * L2, 4.0f * L1, 0.0f},
                            {0.0f, 4.0f * L2 - 1.0f, 0.0f},
                            {0.0f, 4.0f * L3, 4.0f * L2},
                            {0.0f, 0.0f, 4.0f * L3 - 1.0f},
                            {4.0f * L3, 0.0f, 4.0f * L1},
                            {4.0f * (L4 - L1), -4.0f * L1, -4.0f * L1},
                            {-4.0f * L2, 4.0f * (L4 - L2), -4.0f * L2},
                            {-4.0f * L3, -4.0f * L3, 4.0f * (L4 - L3)},
                            {1.0f - 4.0f * L4, 1.0f - 4.0f * L4, 1.0f - 4.0f * L4}};
    for (std::size_t n = 0; n < 10; ++n) {
        DNXI[n] = d[n][0];
        DNET[n] = d[n][1];
        DNZE[n] = d[n][2];
    }
}

void PRISM15_SHAPE_FUNCTIONS(std::span<float> N, float L1, float L2, float L3, float ZETA) {
    if (!holds(N, 15)) return;
    const float L[3] = {L1, L2, L3};
    // down is 2 at ZETA = -1 and 0 at ZETA = +1, up the reverse; across is 1 at mid-height and 0
    // at both ends.
    const float down = 1.0f - ZETA, up = 1.0f + ZETA, across = 1.0f - ZETA * ZETA;
    for (int c = 0; c < 3; ++c) {
        // The next coordinate in cyclic order: for c = 2 it is L1, so nodes 6 and 15 lie between
        // the third and first corners of their triangles.
        const float l = L[c], ln = L[(c + 1) % 3];
        const auto k = static_cast<std::size_t>(2 * c);
        // The second term makes the corner function vanish at mid-height: l = 1 gives 0.5 - 0.5 =
        // 0 at ZETA = 0 and 1 - 0 = 1 at ZETA = -1.
        N[k] = l * (2.0f * l - 1.0f) * down / 2.0f - l * across / 2.0f;         // corners 1, 3, 5
        N[k + 1] = 2.0f * l * ln * down;                                        // mid-edges 2, 4, 6
        N[static_cast<std::size_t>(6 + c)] = l * across;                        // 7, 8, 9
        N[k + 9] = l * (2.0f * l - 1.0f) * up / 2.0f - l * across / 2.0f;       // corners 10, 12, 14
        N[k + 10] = 2.0f * l * ln * up;                                         // mid-edges 11, 13, 15
    }
}

void PRISM15_SHAPE_DERIVATIVES(std::span<float> DNXI, std::span<float> DNET, std::span<float> DNZE, float L1,
                               float L2, float L3, float ZETA) {
    if (!holds(DNXI, 15) || !holds(DNET, 15) || !holds(DNZE, 15)) return;
    const float L[3] = {L1, L2, L3};
    const float down = 1.0f - ZETA, up = 1.0f + ZETA, across = 1.0f - ZETA * ZETA;
    auto put = [&](std::size_t k, float d1, float d2, float dz) {
        DNXI[k] = d1;
        DNET[k] = d2;
        DNZE[k] = dz;
    };
    for (int c = 0; c < 3; ++c) {
        const int cn = (c + 1) % 3;
        const float l = L[c], ln = L[cn];
        const auto k = static_cast<std::size_t>(2 * c);
        // Corner functions: derivative with respect to their own L, then the chain rule.
        const float dlow = (4.0f * l - 1.0f) * down / 2.0f - across / 2.0f;
        const float dhigh = (4.0f * l - 1.0f) * up / 2.0f - across / 2.0f;
        // The part l * ZETA comes from -l (1 - ZETA^2) / 2 and has the same sign for both
        // triangles; the other part changes sign between down and up.
        put(k, dlow * kDL1[c], dlow * kDL2[c], -l * (2.0f * l - 1.0f) / 2.0f + l * ZETA);
        put(k + 9, dhigh * kDL1[c], dhigh * kDL2[c], l * (2.0f * l - 1.0f) / 2.0f + l * ZETA);
        // Mid-edge functions 2 l ln (1 -+ zeta).
        const float d1 = 2.0f * (ln * kDL1[c] + l * kDL1[cn]);
        // Product rule, as both coordinates can depend on the one differentiated by. For c = 2, d1
        // is 2 (L3 - L1).
        const float d2 = 2.0f * (ln * kDL2[c] + l * kDL2[cn]);
        put(k + 1, d1 * down, d2 * down, -2.0f * l * ln);
        put(k + 10, d1 * up, d2 * up, 2.0f * l * ln);
        // Nodes across: l (1 - zeta^2).
        put(static_cast<std::size_t>(6 + c), across * kDL1[c], across * kDL2[c], -2.0f * l * ZETA);
    }
}

void HEX20_SHAPE_FUNCTIONS(std::span<float> N, float XI, float ETA, float ZETA) {
    if (!holds(N, 20)) return;
    for (std::size_t n = 0; n < 20; ++n) {
        // A table entry of zero marks the direction in which the node sits mid-edge, and the
        // function is quadratic along it. The comparison is exact, so the tables must hold true
        // zeros there. With three entries of +1 or -1 the corner formula gives 2 * 2 * 2 * (3 - 2)
        // / 8 = 1 at the node itself.
        const float xn = HEX20_XI[n], en = HEX20_ETA[n], zn = HEX20_ZETA[n];
        const float a = 1.0f + XI * xn, b = 1.0f + ETA * en, c = 1.0f + ZETA * zn;
        if (xn == 0.0f)
            N[n] = (1.0f - XI * XI) * b * c / 4.0f;
        else if (en == 0.0f)
            N[n] = a * (1.0f - ETA * ETA) * c / 4.0f;
        else if (zn == 0.0f)
            N[n] = a * b * (1.0f - ZETA * ZETA) / 4.0f;
        else
            N[n] = a * b * c * (XI * xn + ETA * en + ZETA * zn - 2.0f) / 8.0f;
    }
}

void HEX20_SHAPE_DERIVATIVES(std::span<float> DNXI, std::span<float> DNET, std::span<float> DNZE, float XI, float ETA,
                             float ZETA) {
    if (!holds(DNXI, 20) || !holds(DNET, 20) || !holds(DNZE, 20)) return;
    for (std::size_t n = 0; n < 20; ++n) {
        // The branches must match those of HEX20_SHAPE_FUNCTIONS, or a derivative would belong to
        // a different function than the value.
        const float xn = HEX20_XI[n], en = HEX20_ETA[n], zn = HEX20_ZETA[n];
        const float a = 1.0f + XI * xn, b = 1.0f + ETA * en, c = 1.0f + ZETA * zn;
        if (xn == 0.0f) {
            DNXI[n] = -XI * b * c / 2.0f;
            DNET[n] = (1.0f - XI * XI) * en * c / 4.0f;
            DNZE[n] = (1.0f - XI * XI) * b * zn / 4.0f;
        } else if (en == 0.0f) {
            DNXI[n] = xn * (1.0f - ETA * ETA) * c / 4.0f;
            DNET[n] = -ETA * a * c / 2.0f;
            DNZE[n] = a * (1.0f - ETA * ETA) * zn / 4.0f;
        } else if (zn == 0.0f) {
            DNXI[n] = xn * b * (1.0f - ZETA * ZETA) / 4.0f;
            DNET[n] = a * en * (1.0f - ZETA * ZETA) / 4.0f;
            DNZE[n] = -ZETA * a * b / 2.0f;
        } else {
            // Product rule on a * (sum - 2): adding a = 1 + XI * xn to the bracket doubles the XI
            // term and turns -2 into -1.
            DNXI[n] = xn * b * c * (2.0f * XI * xn + ETA * en + ZETA * zn - 1.0f) / 8.0f;
            DNET[n] = en * a * c * (XI * xn + 2.0f * ETA * en + ZETA * zn - 1.0f) / 8.0f;
            DNZE[n] = zn * a * b * (XI * xn + ETA * en + 2.0f * ZETA * zn - 1.0f) / 8.0f;
        }
    }
}

void prism6_shape_functions(std::span<float> N, float L1, float L2, float ZETA) {
    if (!holds(N, 6)) return;
    // L3 is formed here, whereas the 15-node prism takes it from the caller. Nodes 1 to 3 belong
    // to ZETA = -1 and 4 to 6 to ZETA = +1, the order TPDE30 uses for the derivatives.
    const float L[3] = {L1, L2, 1.0f - L1 - L2};
    for (int a = 1; a <= 3; ++a) {
        N[at(a)] = L[a - 1] * (1.0f - ZETA) / 2.0f;
        N[at(a + 3)] = L[a - 1] * (1.0f + ZETA) / 2.0f;
    }
}

void hex8_shape_functions(std::span<float> N, float XI, float ETA, float ZETA) {
    if (!holds(N, 8)) return;
    // With table entries of +1 or -1 a node's own position gives 2 * 2 * 2 / 8 = 1, and at another
    // corner at least one factor is 0.
    for (std::size_t n = 0; n < 8; ++n)
        N[n] = (1.0f + XI * HEX8_XI[n]) * (1.0f + ETA * HEX8_ETA[n]) * (1.0f + ZETA * HEX8_ZETA[n]) / 8.0f;
}

void hex8_shape_derivatives(std::span<float> DNXI, std::span<float> DNET, std::span<float> DNZE, float XI, float ETA,
                            float ZETA) {
    if (!holds(DNXI, 8) || !holds(DNET, 8) || !holds(DNZE, 8)) return;
    for (std::size_t n = 0; n < 8; ++n) {
        const float a = 1.0f + XI * HEX8_XI[n], b = 1.0f + ETA * HEX8_ETA[n], c = 1.0f + ZETA * HEX8_ZETA[n];
        // Each natural coordinate occurs in one factor, whose derivative is the table entry, so
        // the other two factors remain. HEX8_JACOBIAN combines these results with the node
        // coordinates.
        DNXI[n] = HEX8_XI[n] * b * c / 8.0f;
        DNET[n] = HEX8_ETA[n] * a * c / 8.0f;
        DNZE[n] = HEX8_ZETA[n] * a * b / 8.0f;
    }
}

}  // namespace tuvel
