#pragma once
// Shared truth for the flat membrane and shell tests: plane shapes with their polygon integrals
// (shoelace formulas), the plane-stress matrix, and the element pipelines of the four flat shell
// types as the model layer runs them.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "elements/drilling_membrane.hpp"
#include "elements/quad_membrane_stiffness.hpp"
#include "elements/quad_shell_mass.hpp"
#include "elements/triangle_shell_mass.hpp"

extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info, std::size_t, std::size_t);

namespace flat_shell_test {

using Floats = std::vector<float>;

constexpr float kT = 0.02f, kRho = 7850.0f, kE = 2.1e11f, kNu = 0.3f;

inline float at(const Floats& m, int n, int i, int j) { return m[static_cast<std::size_t>(i - 1 + n * (j - 1))]; }
inline float& at(Floats& m, int n, int i, int j) { return m[static_cast<std::size_t>(i - 1 + n * (j - 1))]; }

// Plane-stress elasticity of E and nu, by columns.
inline Floats plane_stress(float E = kE, float nu = kNu) {
    const float d = E / (1 - nu * nu);
    return {d, nu * d, 0, nu * d, d, 0, 0, 0, d * (1 - nu) / 2};
}

// A counter-clockwise plane polygon, node 1 at the origin and node 2 on the x axis.
struct Shape {
    std::string name;
    Floats X, Y;
    int n() const { return static_cast<int>(X.size()); }
};

inline std::vector<Shape> triangles() {
    return {{"right triangle", {0, 1, 0}, {0, 0, 1}}, {"obtuse triangle", {0, 2, -0.5f}, {0, 0, 1}}};
}
inline std::vector<Shape> quadrilaterals() {
    return {{"unit square", {0, 1, 1, 0}, {0, 0, 1, 1}},
            {"3 x 1 rectangle", {0, 3, 3, 0}, {0, 0, 1, 1}},
            {"parallelogram", {0, 2, 2.5f, 0.5f}, {0, 0, 1, 1}},
            {"general quadrilateral", {0, 3, 2.5f, 0.5f}, {0, 0, 2, 1.5f}},
            {"trapezoid", {0, 3, 2, 1}, {0, 0, 1, 1}}};
}

// Polygon integrals by the shoelace formulas: area, first and second moments.
struct Moments {
    double A = 0, Sx = 0, Sy = 0, Ixx = 0, Iyy = 0, Ixy = 0;  // A, ∫x, ∫y, ∫x², ∫y², ∫xy
    double cx() const { return Sx / A; }
    double cy() const { return Sy / A; }
};
inline Moments moments(const Shape& s) {
    Moments m;
    for (int k = 0; k < s.n(); ++k) {
        const auto i = static_cast<std::size_t>(k), j = static_cast<std::size_t>((k + 1) % s.n());
        const double x0 = s.X[i], y0 = s.Y[i], x1 = s.X[j], y1 = s.Y[j];
        const double c = x0 * y1 - x1 * y0;
        m.A += c / 2;
        m.Sx += c * (x0 + x1) / 6;
        m.Sy += c * (y0 + y1) / 6;
        m.Ixx += c * (x0 * x0 + x0 * x1 + x1 * x1) / 12;
        m.Iyy += c * (y0 * y0 + y0 * y1 + y1 * y1) / 12;
        m.Ixy += c * (x0 * y1 + 2 * x0 * y0 + 2 * x1 * y1 + x1 * y0) / 24;
    }
    return m;
}

// d^T M d of the n x n matrix M.
inline double quadratic(const Floats& M, int n, const std::vector<double>& d) {
    double s = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            s += d[static_cast<std::size_t>(i - 1)] * at(M, n, i, j) * d[static_cast<std::size_t>(j - 1)];
    return s;
}

// Eigenvalues of the symmetric n x n matrix M, ascending.
inline std::vector<double> eigenvalues(const Floats& M, int n) {
    std::vector<double> a(M.begin(), M.begin() + n * n), w(static_cast<std::size_t>(n)), work(static_cast<std::size_t>(64 * n));
    const int lwork = 64 * n;
    int info = 0;
    dsyev_("N", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
    return w;
}

// The element mass of a flat shell type in its plane axes, as the model layer computes it:
// 24 LQUA31 then FQUS35 (IOP 0); 60 DFQA31 (IOP 1000) then FQUS35 (IOP 1000); 25 FTRS35 (IOP 0);
// 59 FTRS35 (IOP 3000). Returns the status of the last call.
inline int element_mass(int type, const Shape& s, Floats& EM, float t = kT, float rho = kRho, int lump = 0) {
    using namespace tuvel;
    const Floats D = plane_stress();
    int ierr = 0;
    if (type == 25 || type == 59) {
        EM.assign(324, 0.0f);
        FTRS35(EM, s.X[1], s.X[2], s.Y[2], t, type == 25 ? 0 : 3000, 1, rho, lump, 17, -1, ierr);
        return ierr;
    }
    EM.assign(576, 0.0f);
    Floats EK(144), A1(32), GC(36);
    if (type == 24) {
        LQUA31(EK, A1, D, s.X, s.Y, Floats(4, t), 1, 2, 2, 17, -1, ierr);
    } else {
        DFQA31(EK, GC, D, s.X, s.Y, t, 1000, 1, 17, -1, ierr);
    }
    if (ierr != 0) return ierr;
    FQUS35(EM, A1, GC, s.X, s.Y, 0, kNu, t, type == 24 ? 0 : 1000, 1, rho, lump, 17, -1, ierr);
    return ierr;
}

}  // namespace flat_shell_test
