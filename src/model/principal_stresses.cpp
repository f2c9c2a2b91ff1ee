// Principal stresses: plane closed form and the symmetric 3 x 3 eigenproblem.
#include "model/principal_stresses.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "model/result_reading.hpp"
#include "runtime/listing_messages.hpp"

namespace {

// Entry (i, j), 1-based, of an n x n matrix stored column by column.
struct Mat {
    // The span borrows the caller's storage and the call operator is const, so writing through a
    // const Mat changes the caller's array.
    std::span<float> a;
    int n;
    // Rows run fastest: with n = 3, entry (2, 3) is a[2 * 3 + 1] = a[7]. Indices are not checked.
    float& operator()(int i, int j) const { return a[static_cast<std::size_t>((j - 1) * n + (i - 1))]; }
};
// Entry i, 1-based, of a vector.
struct Vec {
    std::span<float> a;
    float& operator()(int i) const { return a[static_cast<std::size_t>(i - 1)]; }
};

}  // namespace

// The product is built in a local array and copied out last, so C may be the same storage as A or
// B.
void MATRIX3_PRODUCT(std::span<const float> A, std::span<const float> B, std::span<float> C) {
    std::array<float, 9> c{};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            float s = 0.0f;
            for (int k = 0; k < 3; ++k)
                s += A[static_cast<std::size_t>(3 * k + i)] * B[static_cast<std::size_t>(3 * j + k)];
            c[static_cast<std::size_t>(3 * j + i)] = s;
        }
    std::copy(c.begin(), c.end(), C.begin());
}

// Closed form of the in-plane eigenproblem: the mean (sx + sy) / 2 plus and minus the radius r =
// sqrt(h^2 + txy^2). With sx = 100, sy = 20, txy = 30, h is 40, r is 50 and the values are 110 and
// 10. The third value is not sorted in with them.
void PLANE_PRINCIPAL_STRESSES(std::span<const float> S, std::span<float> PS, std::span<float> DIR, bool ZZ) {
    const float sx = S[0], sy = S[1], sz = S[2], txy = S[3];
    const float h = (sx - sy) / 2.0f;
    float r = 0.0f;
    // Squares of values near the ends of the single-precision range are taken after scaling.
    if (std::abs(h) <= 1e-18f && std::abs(txy) <= 1e-18f) {
        // Unscaled, squares of numbers below 1e-18 would fall under 1e-36 and soon lose digits or
        // vanish in single precision.
        const float a = h / 1e-18f, b = txy / 1e-18f;
        r = std::sqrt(a * a + b * b) * 1e-18f;
    } else if (std::abs(h) >= 1e18f || std::abs(txy) >= 1e18f) {
        // Here the squares would pass 1e36 and could overflow near 3.4e38, so they are formed at
        // 1e-18 of their size and the root is scaled back.
        const float a = h * 1e-18f, b = txy * 1e-18f;
        r = std::sqrt(a * a + b * b) * 1e18f;
    } else {
        r = std::sqrt(h * h + txy * txy);
    }
    PS[0] = (sx + sy) / 2.0f + r;
    // Taking r off twice gives the mean minus r; r is not negative, so PS[0] >= PS[1].
    PS[1] = PS[0] - r - r;
    PS[2] = ZZ ? sz : 0.0f;
    // Half of atan2 is the angle from x to the direction of PS[0], within -90 to 90 degrees; 40
    // and 30 for h and txy give about 18.4 degrees. With no deviation every in-plane direction is
    // principal, and angle 0 picks the axes themselves.
    const float t = (std::abs(txy) <= 1e-36f && std::abs(h) <= 1e-36f) ? 0.0f : std::atan2(txy, h) / 2.0f;
    const float c = std::cos(t), s = std::sin(t);
    const std::array<float, 9> d = {c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f};
    std::copy(d.begin(), d.end(), DIR.begin());
}

// Works from the last row up, clearing one row left of its subdiagonal by a reflection, then
// multiplies the reflections together inside Z. For n = 3 and TOL >= 0 just row 3 can need a
// reflection, as row 2 has nothing left of its subdiagonal.
void HOUSEHOLDER_TRIDIAGONAL(int n, float TOL, std::span<const float> A, std::span<float> D, std::span<float> E,
                             std::span<float> Z) {
    const Mat z{Z, n};
    const Vec d{D}, e{E};
    // Just the lower triangle of A is read; the upper one is taken to be its mirror image.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= i; ++j) z(i, j) = A[static_cast<std::size_t>((j - 1) * n + (i - 1))];
    for (int i = n; i >= 2; --i) {
        int l = i - 2;
        float f = z(i, i - 1), g = 0.0f, h = 0.0f;
        // g sums the squares left of the subdiagonal entry, which are the ones to be eliminated.
        for (int k = 1; k <= l; ++k) g += z(i, k) * z(i, k);
        h = g + f * f;
        if (g <= TOL) {
            e(i) = f;
            // h = 0 is kept in d(i) as the mark that row i had no reflection.
            h = 0.0f;
        } else {
            ++l;
            // g takes the sign opposite to f so that f - g adds magnitudes and does not cancel. A
            // row (3, 4) gives h = 25, g = -5, the vector (3, 9) and h = 45, half its squared
            // length.
            g = f >= 0.0f ? -std::sqrt(h) : std::sqrt(h);
            e(i) = g;
            h -= f * g;
            z(i, i - 1) = f - g;
            f = 0.0f;
            for (int j = 1; j <= l; ++j) {
                // The scaled vector goes into column i above the diagonal, where the accumulation
                // picks it up later.
                z(j, i) = z(i, j) / h;
                g = 0.0f;
                // Row j of the symmetric block is read in two parts, since only its lower triangle
                // is kept up to date.
                for (int k = 1; k <= j; ++k) g += z(j, k) * z(i, k);
                for (int k = j + 1; k <= l; ++k) g += z(k, j) * z(i, k);
                e(j) = g / h;
                f += g * z(j, i);
            }
            const float hh = f / (h + h);
            for (int j = 1; j <= l; ++j) {
                f = z(i, j);
                g = e(j) - hh * f;
                e(j) = g;
                // The rank-two update uses e(1..j), which this loop has already corrected, so the
                // correction of e(j) must come before it.
                for (int k = 1; k <= j; ++k) z(j, k) = z(j, k) - f * e(k) - g * z(i, k);
            }
        }
        d(i) = h;
    }
    d(1) = 0.0f;
    e(1) = 0.0f;
    // Accumulation of the transformations.
    for (int i = 1; i <= n; ++i) {
        // The leading l x l block already holds the product of the earlier reflections; row i and
        // column i still hold the vector of this one.
        const int l = i - 1;
        if (d(i) != 0.0f)
            for (int j = 1; j <= l; ++j) {
                float g = 0.0f;
                for (int k = 1; k <= l; ++k) g += z(i, k) * z(k, j);
                for (int k = 1; k <= l; ++k) z(k, j) -= g * z(k, i);
            }
        // The mark in d(i) has served its purpose and gives way to the true diagonal entry, before
        // z(i, i) is overwritten by the identity pattern.
        d(i) = z(i, i);
        z(i, i) = 1.0f;
        for (int j = 1; j <= l; ++j) {
            z(i, j) = 0.0f;
            z(j, i) = 0.0f;
        }
    }
}

// Each pass of the outer loop drives e(l) below a threshold by shifted QL sweeps, turning the
// columns of Z along, so Z must hold the transformation of the reduction on entry.
void TRIDIAGONAL_QL(int n, float EPS, std::span<float> D, std::span<float> E, std::span<float> Z, int& IFAIL) {
    const Mat z{Z, n};
    const Vec d{D}, e{E};
    IFAIL = 0;
    // After this shift e(i) couples rows i and i + 1, and e(n) = 0 closes the last block.
    for (int i = 2; i <= n; ++i) e(i - 1) = e(i);
    e(n) = 0.0f;
    // b is the largest threshold met so far and f the sum of the shifts taken off the diagonal.
    float b = 0.0f, f = 0.0f;
    for (int l = 1; l <= n; ++l) {
        int j = 0;
        const float hb = EPS * (std::abs(d(l)) + std::abs(e(l)));
        if (b < hb) b = hb;
        int m = l;
        while (m < n && std::abs(e(m)) > b) ++m;
        if (m != l) {
            do {
                if (j == 30) {
                    // On this exit d(l) and later entries still lack the accumulated shift f.
                    IFAIL = 1;
                    return;
                }
                ++j;
                float g = d(l);
                float p = (d(l + 1) - g) / (2.0f * e(l));
                float r = std::sqrt(p * p + 1.0f);
                // Adding r with the sign of p keeps the divisor at least 1 in size. e(l) is not
                // zero here, because a sweep starts only while its size exceeds b.
                d(l) = e(l) / (p < 0.0f ? p - r : p + r);
                float h = g - d(l);
                for (int i = l + 1; i <= n; ++i) d(i) -= h;
                f += h;
                p = d(m);
                float c = 1.0f, s = 0.0f;
                for (int i = m - 1; i >= l; --i) {
                    g = c * e(i);
                    h = c * p;
                    // Dividing by the larger of the two keeps the ratio within 1 in size, so its
                    // square cannot overflow.
                    if (std::abs(p) >= std::abs(e(i))) {
                        c = e(i) / p;
                        r = std::sqrt(c * c + 1.0f);
                        e(i + 1) = s * p * r;
                        s = c / r;
                        c = 1.0f / r;
                    } else {
                        c = p / e(i);
                        r = std::sqrt(c * c + 1.0f);
                        e(i + 1) = s * e(i) * r;
                        s = 1.0f / r;
                        c /= r;
                    }
                    p = c * d(i) - s * g;
                    d(i + 1) = h + s * (c * g + s * d(i));
                    for (int k = 1; k <= n; ++k) {
                        // The same rotation is applied to columns i and i + 1 of Z, which keeps
                        // them orthonormal eigenvector estimates.
                        h = z(k, i + 1);
                        z(k, i + 1) = s * z(k, i) + c * h;
                        z(k, i) = c * z(k, i) - s * h;
                    }
                }
                e(l) = s * p;
                d(l) = c * p;
            } while (std::abs(e(l)) > b);
        }
        d(l) += f;
    }
}

void SYMMETRIC3_EIGEN(std::span<float> V, int& STATUS) {
    // All six components are copied first, as the results overwrite V.
    const float xx = V[0], yy = V[1], zz = V[2], xy = V[3], yz = V[4], xz = V[5];
    const std::array<float, 9> a = {xx, xy, xz, xy, yy, yz, xz, yz, zz};
    std::array<float, 3> d{}, e{};
    std::array<float, 9> z{};
    HOUSEHOLDER_TRIDIAGONAL(3, 1e-28f, a, d, e, z);
    TRIDIAGONAL_QL(3, 1e-6f, d, e, z, STATUS);
    // Each quadruple is a value and its direction: value k at V[4k], so 0, 4 and 8. They are
    // written even when STATUS is 1.
    for (std::size_t k = 0; k < 3; ++k) {
        V[4 * k] = d[k];
        for (std::size_t i = 0; i < 3; ++i) V[4 * k + 1 + i] = z[3 * k + i];
    }
}

// Neighbours are exchanged until a pass changes nothing. The strict comparison keeps equal values
// in place and also lets the loop end when a value is NaN.
void SORT_PRINCIPAL_DESCENDING(std::span<float> R) {
    auto swap_blocks = [&](std::size_t a, std::size_t b) {
        for (std::size_t i = 0; i < 4; ++i) std::swap(R[4 * a + i], R[4 * b + i]);
    };
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (std::size_t k = 0; k < 2; ++k)
            if (R[4 * k] < R[4 * (k + 1)]) {
                swap_blocks(k, k + 1);
                exchanged = true;
            }
    }
}

void POINT_PRINCIPAL_STRESSES(int IIELNO, int IALT, int NGRP, int P, int NCOMP, std::span<const int> CODES,
                              int& ICLASS, int IPAIR, std::span<const float> S, std::span<float> T,
                              std::span<float> OUT, int& IERR) {
    IERR = 0;
    // Stored values per point: 6 components give 6, or 12 with pairs.
    const int I = NCOMP * (IPAIR + 1);
    if (NCOMP < 0 || NCOMP > static_cast<int>(CODES.size())) {
        runtime::write_limit_error("component codes", static_cast<int>(CODES.size()), NCOMP);
        IERR = -1;
        return;
    }
    auto last_of = [&](int code) {
        // The position is 1-based, 0 means the code is absent, and the last of several equal codes
        // wins.
        int pos = 0;
        for (int i = 1; i <= NCOMP; ++i)
            if (CODES[static_cast<std::size_t>(i - 1)] == code) pos = i;
        return pos;
    };
    // Slots of xx, yy, zz, xy, yz, xz.
    std::array<int, 6> slot{};
    int n242526 = 0;
    for (int i = 0; i < NCOMP; ++i) {
        const int c = CODES[static_cast<std::size_t>(i)];
        if (c == 24 || c == 25 || c == 26) ++n242526;
    }
    if (n242526 == 3) {
        ICLASS = 3;
        if (NCOMP < 6)
            slot = {last_of(24), last_of(3), last_of(26), last_of(25), 0, 0};
        else if (NCOMP == 6)
            slot = {last_of(24), last_of(26), last_of(3), last_of(4), last_of(6), last_of(25)};
    } else {
        // Code 6 fills yz and code 5 fills xz, so the codes do not follow the slot order.
        slot = {last_of(1), last_of(2), last_of(3), last_of(4), last_of(6), last_of(5)};
        if (slot[2] != 0) ICLASS = 3;
    }
    if (IPAIR == 1)
        for (auto& s : slot)
            if (s != 0) s = 2 * s - 1;

    // Decided after the codes, which may just have raised ICLASS to 3. A block is 2 + 6 = 8 or 3 +
    // 9 = 12 values, doubled with pairs.
    const bool plane = ICLASS == 2;
    const int nv = plane ? 2 : 3, nd = plane ? 6 : 9;
    const int block = (nv + nd) * (IPAIR == 1 ? 2 : 1);
    // Formed in 64 bits so that the bounds test itself cannot overflow an int.
    const long long points = static_cast<long long>(NGRP) * P;
    if (NGRP < 0 || P < 0 || points * I > static_cast<long long>(S.size()) ||
        points * block > static_cast<long long>(OUT.size()) || 9LL * P > static_cast<long long>(T.size())) {
        const bool out = points * block > static_cast<long long>(OUT.size());
        runtime::write_limit_error(out ? "principal blocks" : "stress values",
                                   static_cast<int>(out ? OUT.size() : S.size()),
                                   static_cast<int>(out ? points * block : points * I));
        IERR = -1;
        return;
    }
    int nmat = 0, st = 0;
    READ_POINT_TRANSFORMATIONS(IIELNO, IALT, T, nmat, st);
    if (st != 0) {
        IERR = 1;
        return;
    }
    const int nvec = IPAIR == 1 ? 2 : 1;
    for (long long q = 0; q < points; ++q) {
        // Transformations are kept per position and reused by every group: q = 7 with P = 4 gives
        // p = 4, whose matrix starts at T[27].
        const int p = static_cast<int>(q % P) + 1;   // position within the group
        const std::size_t base = static_cast<std::size_t>(q * I);
        for (int v = 0; v < nvec; ++v) {
            std::array<float, 12> vec{};
            // Components without a code stay zero. With pairs, component 3 has slot 5, so v = 0
            // and 1 read offsets 4 and 5.
            for (std::size_t k = 0; k < 6; ++k)
                if (slot[k] != 0) vec[k] = S[base + static_cast<std::size_t>(slot[k] - 1 + v)];
            for (std::size_t k = 0; k < 6; ++k)
                if (!std::isfinite(vec[k])) IERR = -1;
            std::array<float, 9> dir{};
            std::array<float, 3> val{};
            if (plane) {
                const std::array<float, 4> sv = {vec[0], vec[1], vec[2], vec[3]};
                PLANE_PRINCIPAL_STRESSES(sv, val, dir, false);
            } else {
                int fail = 0;
                SYMMETRIC3_EIGEN(vec, fail);
                if (fail != 0) IERR = -1;
                SORT_PRINCIPAL_DESCENDING(vec);
                for (std::size_t k = 0; k < 3; ++k) {
                    val[k] = vec[4 * k];
                    for (std::size_t i = 0; i < 3; ++i) dir[3 * k + i] = vec[4 * k + 1 + i];
                }
            }
            if (nmat >= 1) {
                std::array<float, 9> turned{};
                // The transformation multiplies from the left, turning each direction column; the
                // principal values do not change.
                MATRIX3_PRODUCT(T.subspan(static_cast<std::size_t>(9 * (p - 1)), 9), dir, turned);
                dir = turned;
            }
            std::array<float, 12> e{};
            for (int k = 0; k < nv; ++k) e[static_cast<std::size_t>(k)] = val[static_cast<std::size_t>(k)];
            for (int k = 0; k < nd; ++k) e[static_cast<std::size_t>(nv + k)] = dir[static_cast<std::size_t>(k)];
            for (int k = 0; k < nv + nd; ++k) {
                if (!std::isfinite(e[static_cast<std::size_t>(k)])) IERR = -1;
                // Pair members lie side by side: for q = 1, block = 16, k = 3 and v = 1 the index
                // is 16 + 6 + 1 = 23.
                OUT[static_cast<std::size_t>(q * block + static_cast<long long>(k) * nvec + v)] =
                    e[static_cast<std::size_t>(k)];
            }
        }
        // Tested after the whole point, so the point in error is still written and later ones are
        // left untouched.
        if (IERR != 0) return;
    }
}
