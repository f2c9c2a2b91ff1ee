// Node coordinates of an element as stored: "GELMNT1" and "GCOORD" of the selected superelement,
// without the occurrence transformation and without eccentricities (stand-in until the element
// queries are built).
#include "model/element_query.hpp"

#include <array>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "model/element_types.hpp"

void GetElementCoord(int IIELNO, int& NNODES, std::span<float> XYZ) {
    NNODES = 0;
    std::array<float, 100> el{};
    const int ref[1] = {IIELNO};
    int nw = 0, ierr = 0;
    GRES73("GELMNT1", nw, ref, 1, el, 100, ierr);
    if (ierr != 0) return;
    int n = 0, st = 0;
    ELBNNE(NEAREST_INTEGER(el[3]), n, st);
    if (st != 0 || n < 1 || 5 + n > nw || 3 * static_cast<std::size_t>(n) > XYZ.size()) return;
    for (int i = 1; i <= n; ++i) {
        std::array<float, 10> c{};
        const int node[1] = {NEAREST_INTEGER(el[static_cast<std::size_t>(4 + i)])};
        GRES73("GCOORD", nw, node, 1, c, 10, ierr);
        if (ierr != 0) return;
        for (int j = 0; j < 3; ++j) XYZ[static_cast<std::size_t>(3 * (i - 1) + j)] = c[static_cast<std::size_t>(2 + j)];
    }
    NNODES = n;
}
