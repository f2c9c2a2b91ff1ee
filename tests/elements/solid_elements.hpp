#pragma once
// Solid elements for the tests: the natural node positions of each node numbering and elements made
// by mapping them through a linear geometry (affine tetrahedron, linear prism, trilinear hexahedron),
// so that mid-edge nodes sit at the midpoints of straight edges.
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "elements/solid_shape_functions.hpp"

namespace elements_test {

using Vec = std::array<double, 3>;
using Nat = std::array<double, 3>;  // the three independent natural coordinates

struct Nodes {
    std::vector<float> X, Y, Z;
};

inline void add_node(Nodes& e, const Vec& p) {
    e.X.push_back(static_cast<float>(p[0]));
    e.Y.push_back(static_cast<float>(p[1]));
    e.Z.push_back(static_cast<float>(p[2]));
}

// Natural positions: tetrahedra (L1, L2, L3), prisms (L1, L2, zeta), hexahedra (xi, eta, zeta).
inline std::vector<Nat> tet4_natural() { return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}; }
inline std::vector<Nat> tet10_natural() {
    return {{1, 0, 0}, {.5, .5, 0}, {0, 1, 0}, {0, .5, .5}, {0, 0, 1},
            {.5, 0, .5}, {.5, 0, 0}, {0, .5, 0}, {0, 0, .5}, {0, 0, 0}};
}
inline std::vector<Nat> prism6_natural() {
    return {{1, 0, -1}, {0, 1, -1}, {0, 0, -1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 1}};
}
inline std::vector<Nat> prism15_natural() {
    std::vector<Nat> n;
    const Nat bottom[6] = {{1, 0, -1}, {.5, .5, -1}, {0, 1, -1}, {0, .5, -1}, {0, 0, -1}, {.5, 0, -1}};
    for (const Nat& p : bottom) n.push_back(p);
    for (const Nat& p : std::vector<Nat>{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}) n.push_back(p);
    for (const Nat& p : bottom) n.push_back({p[0], p[1], 1});
    return n;
}
inline std::vector<Nat> hex_natural(const float* xi, const float* eta, const float* zeta, int n) {
    std::vector<Nat> v;
    for (int k = 0; k < n; ++k) v.push_back({xi[k], eta[k], zeta[k]});
    return v;
}
inline std::vector<Nat> hex8_natural() { return hex_natural(tuvel::HEX8_XI, tuvel::HEX8_ETA, tuvel::HEX8_ZETA, 8); }
inline std::vector<Nat> hex20_natural() {
    return hex_natural(tuvel::HEX20_XI, tuvel::HEX20_ETA, tuvel::HEX20_ZETA, 20);
}

// The steel density of the mass tests.
inline constexpr float kRho = 7850.0f;

// n! for the exact integrals of monomials over the simplex, a! b! ... / (a + b + ... + d)!.
inline double factorial(int n) { return n <= 1 ? 1.0 : n * factorial(n - 1); }

using Geometry = std::function<Vec(const Nat&)>;

// x = L1 c1 + L2 c2 + L3 c3 + L4 c4.
inline Geometry tetrahedron(const std::array<Vec, 4>& c) {
    return [c](const Nat& p) {
        const double L[4] = {p[0], p[1], p[2], 1 - p[0] - p[1] - p[2]};
        Vec x{};
        for (int a = 0; a < 4; ++a)
            for (int i = 0; i < 3; ++i) x[i] += L[a] * c[a][i];
        return x;
    };
}
// Corners 1, 2, 3 (bottom, zeta = -1) and 4, 5, 6 above them.
inline Geometry prism(const std::array<Vec, 6>& c) {
    return [c](const Nat& p) {
        const double L[3] = {p[0], p[1], 1 - p[0] - p[1]};
        Vec x{};
        for (int a = 0; a < 3; ++a)
            for (int i = 0; i < 3; ++i) x[i] += L[a] * ((1 - p[2]) / 2 * c[a][i] + (1 + p[2]) / 2 * c[a + 3][i]);
        return x;
    };
}
// Corners in the 8-node order (first node at (+1, +1, -1)).
inline Geometry hexahedron(const std::array<Vec, 8>& c) {
    return [c](const Nat& p) {
        Vec x{};
        for (int a = 0; a < 8; ++a) {
            const double N = (1 + p[0] * tuvel::HEX8_XI[a]) * (1 + p[1] * tuvel::HEX8_ETA[a]) *
                             (1 + p[2] * tuvel::HEX8_ZETA[a]) / 8;
            for (int i = 0; i < 3; ++i) x[i] += N * c[a][i];
        }
        return x;
    };
}

inline Nodes map_nodes(const std::vector<Nat>& natural, const Geometry& g) {
    Nodes e;
    for (const Nat& p : natural) add_node(e, g(p));
    return e;
}

// The nodes turned by Q (row-major) about the origin, or mirrored in the plane x = 0.
inline Nodes rotated(const Nodes& e, const std::array<double, 9>& Q) {
    Nodes r;
    for (std::size_t k = 0; k < e.X.size(); ++k) {
        const double p[3] = {e.X[k], e.Y[k], e.Z[k]};
        Vec x{};
        for (int i = 0; i < 3; ++i) x[i] = Q[3 * i] * p[0] + Q[3 * i + 1] * p[1] + Q[3 * i + 2] * p[2];
        add_node(r, x);
    }
    return r;
}
inline Nodes mirrored(Nodes e) {
    for (float& x : e.X) x = -x;
    return e;
}

// The shapes of the mass tests and their volumes.
struct Shape {
    const char* name;
    Geometry geometry;
    double volume;
};
inline Shape right_prism() {
    return {"right prism", prism({Vec{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}), 0.5};
}
inline Shape frustum_prism() {
    return {"frustum prism", prism({Vec{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {.5, 0, 1}, {0, .5, 1}}),
            0.875 / 3};
}
inline Shape side2_cube() {
    return {"side-2 cube", [](const Nat& p) { return Vec{p[0], p[1], p[2]}; }, 8.0};
}
inline Shape square_frustum() {
    return {"square frustum",
            [](const Nat& p) {
                const double s = 1 - (p[2] + 1) / 4;  // half-width 1 at the bottom, 0.5 at the top
                return Vec{p[0] * s, p[1] * s, (p[2] + 1) / 2};
            },
            7.0 / 3};
}

}  // namespace elements_test
