// Stress extrapolation through the shell thickness and layer selection.
#include "model/thickness_extrapolation.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/results/data_groups.hpp"
#include "model/result_reading.hpp"
#include "model/toolkit_start.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"

// Carries shell values and coordinates from the levels inside the thickness to its surfaces.
// DECSTR copies the record's values into S, gets level positions and layer bottoms from GIELCO,
// and fits a line through the first and last level for each quantity with the function below. The
// resulting groups replace the input in S and COORD. For some element types DELLAY then packs the
// selected layers to the front of both arrays, guided by the shared layer count and
// LAYER_SELECTION.
void LINE_THROUGH_TWO_POINTS(float Y1, float Y2, float X1, float X2, float& SLOPE, float& B) {
    const float d = X1 - X2;
    if (std::abs(d) <= 1e-25f) {
        SLOPE = 0.0f;
        B = (Y1 + Y2) / 2.0f;
    } else {
        SLOPE = (Y1 - Y2) / d;
        B = (Y2 * X1 - Y1 * X2) / d;
    }
}

void DELLAY(std::span<float> A, int IBLOCK, std::span<const int> NLEVL, int NLAY, int& NKEPT, int& IERR) {
    IERR = 0;
    const int count = TOOLKIT_START_STATE.layer_count;
    if (count == -1) {
        NKEPT = NLAY;
        return;
    }
    // A count of 0 passes the checks and keeps no layer.
    NKEPT = 0;
    if (count > MAX_SELECTED_LAYERS || NLAY > static_cast<int>(NLEVL.size())) {
        runtime::write_limit_error(count > MAX_SELECTED_LAYERS ? "LAYER_SELECTION" : "layer list",
                                   count > MAX_SELECTED_LAYERS ? MAX_SELECTED_LAYERS : static_cast<int>(NLEVL.size()));
        IERR = -1;
        return;
    }
    long long free_at = 0;
    for (int k = 1; k <= count; ++k) {
        // Ascending entries are never below their position. This keeps the write position at or
        // before the layer being read, so packing in place does not overwrite a layer still to be
        // copied.
        const int L = LAYER_SELECTION.layer(k);
        if (L < k) MSG_SYSTEM_ERROR("DELLAY");
        if (L > NLAY) continue;
        long long from = 0;
        // Offsets are summed from the original layer sizes, not from what has been packed. With
        // sizes 2, 2, 2 and IBLOCK 6, selecting 1 and 3 moves values 24 to 35 down to 12 to 23.
        for (int i = 1; i < L; ++i) from += static_cast<long long>(NLEVL[static_cast<std::size_t>(i - 1)]) * IBLOCK;
        const long long size = static_cast<long long>(NLEVL[static_cast<std::size_t>(L - 1)]) * IBLOCK;
        if (from < 0 || size < 0 || from + size > static_cast<long long>(A.size())) {
            runtime::write_limit_error("layer data", static_cast<int>(A.size()), static_cast<int>(from + size));
            IERR = -1;
            return;
        }
        std::copy(A.begin() + from, A.begin() + from + size, A.begin() + free_at);
        free_at += size;
        ++NKEPT;
    }
}

namespace {

bool layered(int t) { return t == 24 || t == 25 || t == 27 || t == 29 || t == 34 || t == 35; }
bool thick(int t) { return t == 26 || t == 28; }
bool with_layer_selection(int t) { return t == 27 || t == 29 || t == 34 || t == 35; }

// Reports the first bound that fails and returns false, so callers can assign the result to their
// ok flag. Both numbers are capped to fit an int.
bool limit(std::string_view table, long long size, long long index) {
    runtime::write_limit_error(table, static_cast<int>(std::min<long long>(size, 2147483647)),
                               static_cast<int>(std::min<long long>(index, 2147483647)));
    return false;
}

}  // namespace

void DECSTR(std::span<const float> REC, int NLEV, int NROW, int NCOL, int NCOMP, int IPAIR, int ITYPE,
            std::span<const int> CODES, int IELCOR, [[maybe_unused]] int IIELNO, int P, std::span<float> COORD,
            std::span<float> S, int& NGRP, int& NLAY, int& IERR) {
    IERR = 0;
    const int M = NLEV;
    // With the pair flag 1 each component has two values, so 6 components give V = 12.
    const int V = NCOMP * (IPAIR + 1);
    // The first word is the record's own length, cut to the words present; 5 leading words precede
    // the values.
    const long long length = REC.empty() ? 0 : std::min<long long>(NEAREST_INTEGER(REC[0]), REC.size());
    const long long nvalues = std::max<long long>(length - 5, 0);
    if (nvalues > static_cast<long long>(S.size())) {
        limit("stress values", static_cast<long long>(S.size()), nvalues);
        IERR = -1;
        return;
    }
    std::copy(REC.begin() + 5, REC.begin() + 5 + nvalues, S.begin());
    if (NCOMP > static_cast<int>(CODES.size())) {
        limit("component codes", static_cast<long long>(CODES.size()), NCOMP);
        IERR = -1;
        return;
    }
    // More than 5 components with code 3 among them marks a full set, for which codes 5 and 6
    // follow the straight line instead of being forced to zero at the surfaces.
    bool full = false;
    if (NCOMP > 5)
        for (int i = 0; i < NCOMP; ++i) full = full || CODES[static_cast<std::size_t>(i)] == 3;
    // Other element types end here with the values copied to S; COORD, NGRP and NLAY stay as
    // given.
    if (!layered(ITYPE) && !thick(ITYPE)) return;

    // Layer coordinates.
    std::vector<float> z(static_cast<std::size_t>(std::max(M, 0))), y(static_cast<std::size_t>(std::max(NROW, 0))),
        x(static_cast<std::size_t>(std::max(NCOL, 0)));
    // GIELCO turns a layer count below 1 into one layer, so room for one is needed even then.
    const int lay_room = std::max(NLAY, 1);
    std::vector<float> zb(static_cast<std::size_t>(lay_room));
    std::vector<int> nl(static_cast<std::size_t>(lay_room));
    int f3 = 0;
    GIELCO(IELCOR, NLAY, M, NROW, NCOL, f3, z, y, x, zb, nl, IERR);
    if (IERR != 0) return;

    // Thick shells give top, middle and bottom; layered shells give two surfaces per layer. NLAY
    // is at least 1 after GIELCO.
    const int G = thick(ITYPE) ? 3 : 2 * NLAY;
    const long long work = static_cast<long long>(G) * P * (3 + V);
    const long long in_values = static_cast<long long>(M) * P * V, in_coords = 3LL * M * P;
    bool ok = P >= 1 && M >= 1 && V >= 0;
    if (ok && work > EXTRAPOLATION_WORK_WORDS) ok = limit("extrapolation work area", EXTRAPOLATION_WORK_WORDS, work);
    if (ok && in_values > nvalues) ok = limit("stress record", nvalues, in_values);
    if (ok && std::max(in_values, static_cast<long long>(G) * P * V) > static_cast<long long>(S.size()))
        ok = limit("stress values", static_cast<long long>(S.size()), std::max(in_values, static_cast<long long>(G) * P * V));
    if (ok && std::max(in_coords, 3LL * G * P) > static_cast<long long>(COORD.size()))
        ok = limit("point coordinates", static_cast<long long>(COORD.size()), std::max(in_coords, 3LL * G * P));
    // Each layer needs a level of its own and the sum may not pass M; otherwise the first and last
    // level of a layer would index outside z and S.
    if (ok && layered(ITYPE)) {
        int sum = 0;
        for (int i = 0; i < NLAY && ok; ++i) {
            if (nl[static_cast<std::size_t>(i)] < 1) ok = limit("layer levels", 1, nl[static_cast<std::size_t>(i)]);
            sum += nl[static_cast<std::size_t>(i)];
        }
        if (ok && sum > M) ok = limit("layer levels", M, sum);
    }
    if (!ok) {
        IERR = -1;
        return;
    }

    auto code_of = [&](int l) {   // component code of value l (1-based)
        // Paired values share a code: l = 3 and l = 4 both belong to component 2.
        const int c = IPAIR != 0 ? (l + 1) / 2 : l;
        return CODES[static_cast<std::size_t>(c - 1)];
    };
    auto sv = [&](int level, int j, int l) -> float& {
        // Level runs slowest, then point, then value: with P = 4 and V = 6, level 2, point 3,
        // value 1 is at index 36.
        return S[static_cast<std::size_t>((static_cast<long long>(level - 1) * P + (j - 1)) * V + (l - 1))];
    };
    auto cv = [&](int level, int j, int c) -> float& {
        return COORD[static_cast<std::size_t>((static_cast<long long>(level - 1) * P + (j - 1)) * 3 + (c - 1))];
    };
    // Groups built apart, then copied back.
    std::vector<float> ws(static_cast<std::size_t>(G) * P * V), wc(static_cast<std::size_t>(G) * P * 3);
    auto wsv = [&](int g, int j, int l) -> float& {
        return ws[static_cast<std::size_t>((static_cast<long long>(g - 1) * P + (j - 1)) * V + (l - 1))];
    };
    auto wcv = [&](int g, int j, int c) -> float& {
        return wc[static_cast<std::size_t>((static_cast<long long>(g - 1) * P + (j - 1)) * 3 + (c - 1))];
    };

    if (layered(ITYPE)) {
        int first = 1;
        for (int i = 1; i <= NLAY; ++i) {
            const int last = first + nl[static_cast<std::size_t>(i - 1)] - 1;
            const float x1 = z[static_cast<std::size_t>(first - 1)], x2 = z[static_cast<std::size_t>(last - 1)];
            const float zbot = zb[static_cast<std::size_t>(i - 1)];
            // A layer ends where the next begins, and the last one ends at 1.0.
            const float ztop = i < NLAY ? zb[static_cast<std::size_t>(i)] : 1.0f;
            // Output order: top of the last layer first.
            const int gb = G + 1 - (2 * i - 1), gt = G + 1 - 2 * i;
            for (int j = 1; j <= P; ++j) {
                float a = 0.0f, b = 0.0f;
                for (int c = 1; c <= 3; ++c) {
                    LINE_THROUGH_TWO_POINTS(cv(first, j, c), cv(last, j, c), x1, x2, a, b);
                    wcv(gb, j, c) = b + a * zbot;
                    wcv(gt, j, c) = b + a * ztop;
                }
                for (int l = 1; l <= V; ++l) {
                    // Levels at -0.75 and -0.25 with values 10 and 20 give slope 20 and intercept
                    // 25, so a layer from -1 to 0 gets 5 and 25. A layer with one level gets that
                    // level's value on both surfaces.
                    LINE_THROUGH_TWO_POINTS(sv(first, j, l), sv(last, j, l), x1, x2, a, b);
                    float bottom = b + a * zbot, top = b + a * ztop;
                    const int code = code_of(l);
                    if ((code == 5 || code == 6) && !full) {
                        // Only the outer surfaces of the whole shell are set to zero; surfaces
                        // between layers keep the line's value.
                        if (i == 1) bottom = 0.0f;
                        if (i == NLAY) top = 0.0f;
                    }
                    wsv(gb, j, l) = bottom;
                    wsv(gt, j, l) = top;
                }
            }
            first = last + 1;
        }
    } else {
        const float x1 = z[0], x2 = z[static_cast<std::size_t>(M - 1)];
        const float ca = 1.0f - x1 * x1, cc = 1.0f - x2 * x2;
        for (int j = 1; j <= P; ++j) {
            float a = 0.0f, b = 0.0f;
            for (int c = 1; c <= 3; ++c) {
                LINE_THROUGH_TWO_POINTS(cv(1, j, c), cv(M, j, c), x1, x2, a, b);
                // The groups are the line at 1, 0 and -1.
                wcv(1, j, c) = b + a;
                wcv(2, j, c) = b;
                wcv(3, j, c) = b - a;
            }
            for (int l = 1; l <= V; ++l) {
                const int code = code_of(l);
                if ((code == 5 || code == 6) && !full) {
                    // Parabolic transverse shear: zero at the surfaces.
                    const float r1 = std::abs(ca) < 1e-25f ? 0.0f : sv(1, j, l) / ca;
                    const float r2 = std::abs(cc) < 1e-25f ? 0.0f : sv(M, j, l) / cc;
                    wsv(1, j, l) = 0.0f;
                    wsv(2, j, l) = (r1 + r2) / 2.0f;
                    wsv(3, j, l) = 0.0f;
                } else {
                    LINE_THROUGH_TWO_POINTS(sv(1, j, l), sv(M, j, l), x1, x2, a, b);
                    wsv(1, j, l) = b + a;
                    wsv(2, j, l) = b;
                    wsv(3, j, l) = b - a;
                }
            }
        }
    }
    std::copy(ws.begin(), ws.end(), S.begin());
    std::copy(wc.begin(), wc.end(), COORD.begin());
    NGRP = G;

    if (with_layer_selection(ITYPE)) {
        // The groups now run from the last layer to the first, so the level counts are turned
        // round too.
        if (NLAY > 1) std::reverse(nl.begin(), nl.begin() + NLAY);
        int kept = 0, st = 0;
        DELLAY(COORD.first(static_cast<std::size_t>(3) * G * P), 3 * P, nl, NLAY, kept, st);
        // Coordinates and values are packed with the same list and selection, so that they stay in
        // step.
        if (st == 0) DELLAY(S.first(static_cast<std::size_t>(G) * P * V), V * P, nl, NLAY, kept, st);
        if (st != 0) {
            IERR = -1;
            return;
        }
        NGRP = 2 * kept;
    }
}
