#pragma once
// Element result records of combined result cases, and the result-point definition ("RDPOINTS")
// of an element.
#include <span>
#include <string_view>

// The element result record of group CNAME ("RVSTRESS") of element IIELNO for the combination of
// the N basic cases whose (reference, factor, phase angle) triples stand in TRIPLES, with output
// form IFORM (0 one value, 1 a pair per component): length word, the first case's fields 2 to 5,
// then the combined values, into OUT (at most NWMAX and OUT's length words; cleared first). NW:
// the record's length. IERR 0; a failed read's status; -1 field 4 (or too few cases, triples
// beyond TRIPLES, an output beyond its room), -2 field 5 not the same for all cases.
void GRESCB(std::string_view CNAME, int& NW, int IIELNO, std::span<const float> TRIPLES, int N, int IFORM,
            std::span<float> OUT, int NWMAX, int& IERR);

// A point table dimensioned (D1, D2, any), column-major like its Fortran original, over a span.
struct PointTable {
    std::span<int> a;
    int D1 = 0, D2 = 0;
    int extent3() const { return D1 > 0 && D2 > 0 ? static_cast<int>(a.size()) / (D1 * D2) : 0; }
    bool holds(int l, int r, int c) const { return l >= 1 && l <= D1 && r >= 1 && r <= D2 && c >= 1 && c <= extent3(); }
    int& operator()(int l, int r, int c) const {
        return a[static_cast<std::size_t>(((c - 1) * D2 + (r - 1)) * D1 + (l - 1))];
    }
};

// The result-point definition of element IIELNO for alternative IALT: IELCOR the "RDIELCOR"
// reference, ITYPE the element type, NPOINT the points, NLAY the layers; LEVELS (in: D1, out:
// levels used), ROWS (in: D2, out: rows used), NCOL columns used; the point table TABLE (its D1,
// D2 must be the ones passed in) and the points' coordinates COORD (3 per point, read order).
// IERR 0; the negative read status (with its message); a positive read status other than 7304
// (nothing decoded, counts 0); -1 counts beyond the table, the coordinates or the words read.
void QIFDPT(int IIELNO, int IALT, int& IELCOR, int& ITYPE, int& NPOINT, int& NLAY, int& LEVELS, int& ROWS,
            int& NCOL, const PointTable& TABLE, std::span<float> COORD, int& IERR);
