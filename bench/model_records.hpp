#pragma once
// Records of a formatted interface model file, for the benchmarks that generate their jackets:
// a name in eight columns and four values in 1P,E16.8 form per line, continuation lines with eight
// blanks in front; and the whole model of a rectangular grid of vertical legs with the bracing a
// benchmark chooses (one pipe section, one material, type-15 beams).
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace bench_model {

inline std::string e(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%16.8E", v);
    return buf;
}

inline std::string record(const char* name, double a, double b, double c, double d) {
    char head[16];
    std::snprintf(head, sizeof head, "%-8s", name);
    return std::string(head) + e(a) + e(b) + e(c) + e(d) + "\n";
}

inline std::string continuation(double a, double b, double c, double d) {
    return std::string(8, ' ') + e(a) + e(b) + e(c) + e(d) + "\n";
}

struct Element {
    int n1, n2;
};

// Node number of leg (i, j) at level l of a grid of nx legs by ny, nlevel levels each.
inline int grid_node(int nx, int nlevel, int i, int j, int l) { return (j * nx + i) * nlevel + l + 1; }

// The model file of the grid: legs 12 apart, nodes at the given levels, the given elements.
inline void write_grid_model(const std::string& path, int nx, int ny, std::span<const float> levels,
                             const std::vector<Element>& el) {
    const int nlevel = static_cast<int>(levels.size());
    std::ofstream out(path);
    out << record("IDENT", 1, 1, 0, 0);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            for (int l = 0; l < nlevel; ++l) {
                const int n = grid_node(nx, nlevel, i, j, l);
                out << record("GNODE", 1000 + n, n, 6, 123456);
            }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            for (int l = 0; l < nlevel; ++l)
                out << record("GCOORD", grid_node(nx, nlevel, i, j, l), 12.0 * i, 12.0 * j,
                              levels[static_cast<std::size_t>(l)]);
    for (std::size_t k = 0; k < el.size(); ++k) {
        const double id = static_cast<double>(k + 1);
        out << record("GELMNT1", id, id, 15, 0) << continuation(el[k].n1, el[k].n2, 0, 0);
    }
    for (std::size_t k = 0; k < el.size(); ++k) {
        const double id = static_cast<double>(k + 1);
        out << record("GELREF1", id, 1, 0, 0) << continuation(0, 0, 0, 0) << continuation(1, 0, 0, 1);
    }
    out << record("MISOSEL", 1, 2.1e11, 0.3, 7850);
    out << record("GPIPE", 1, 1.9, 2.0, 0.05);
    out << record("GBEAMG", 1, 0, 0.306305284, 0.291372901) << continuation(0.145686451, 0.145686451, 0, 0);
    out << record("GUNIVEC", 1, 1, 0, 0);
    out << record("IEND", 0, 0, 0, 0);
}

}  // namespace bench_model
