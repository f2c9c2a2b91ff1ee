// Readers of element result descriptions.
#include "model/result_reading.hpp"

#include <array>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "model/element_types.hpp"
#include "platform/table.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"

namespace {

// Unpacks element description records, which arrive as arrays of floats, into plain arguments. The
// three record readers fetch a record, round its count words to integers and compare the counts
// with both the words read and the caller's arrays before they copy array data. The corner
// selection reads no record: it picks grid positions by element type and looks them up in the
// caller's point table. Nothing is kept between calls.
constexpr int DEFINITION_WORDS = 1000;
constexpr int TRANSFORMATION_WORDS = 5209;

}  // namespace

void READ_RESULT_COMPONENTS(std::string_view CNAME, int& IREF, int NCAP, std::span<int> CODES, int& NCOMP,
                            int& IERR) {
    if (CNAME != "RDNODRES" && CNAME != "RDSTRESS" && CNAME != "RDSTRAIN" && CNAME != "RDFORCES") {
        IERR = -1;
        return;
    }
    std::vector<float> buf(DEFINITION_WORDS);
    int nw = 0;
    // Without a reference the group is rewound first, so the sequential read delivers its first
    // record, whose second word becomes IREF. IREF is set before the count is checked, so it can
    // change even when the call ends with -1.
    if (IREF < 1) {
        REWIND_DATA_GROUP(CNAME, 0, IERR);
        if (IERR != 0) return;
        tuvel::FText<8> name(CNAME);
        int nwmax = DEFINITION_WORDS;
        GREC73(name, nw, buf, nwmax, IERR);
        if (IERR == 0) IREF = NEAREST_INTEGER(buf[1]);
    } else {
        const int ref[1] = {IREF};
        GRES73(CNAME, nw, ref, 1, buf, DEFINITION_WORDS, IERR);
    }
    if (IERR != 0) return;
    // Word 3 is the number of codes and the codes start at word 4, so n = 6 needs at least 9
    // words. A record shorter than 3 words gives n = -1 and fails the check below.
    const int n = nw >= 3 ? NEAREST_INTEGER(buf[2]) : -1;
    const int room = std::min(NCAP, static_cast<int>(CODES.size()));
    if (n < 0 || n > room || 3 + n > std::min(nw, DEFINITION_WORDS)) {
        runtime::write_limit_error("component codes", n > room ? room : std::min(nw, DEFINITION_WORDS),
                                   n > room ? n : 3 + n);
        IERR = -1;
        return;
    }
    NCOMP = n;
    for (int i = 0; i < n; ++i) CODES[static_cast<std::size_t>(i)] = NEAREST_INTEGER(buf[static_cast<std::size_t>(3 + i)]);
}

void READ_POINT_TRANSFORMATIONS(int IIELNO, int IALT, std::span<float> T, int& NMAT, int& IERR) {
    std::vector<float> buf(TRANSFORMATION_WORDS);
    const int refs[2] = {IALT, IIELNO};
    int nw = 0;
    GRES73("RDPOINTS", nw, refs, 2, buf, TRANSFORMATION_WORDS, IERR);
    // Unlike in READ_RESULT_COMPONENTS, a non-zero read status is not passed on but becomes -1.
    if (IERR != 0 || nw < 9) {
        IERR = -1;
        return;
    }
    const int words = std::min(nw, TRANSFORMATION_WORDS);
    const int P = NEAREST_INTEGER(buf[5]);
    const int L = NEAREST_INTEGER(buf[6]);
    const int t = NEAREST_INTEGER(buf[7]);
    // The word packs three counts as M * 10000 + R * 100 + C: 20304 gives M = 2, R = 3, C = 4.
    const int M = L / 10000, R = (L % 10000) / 100, C = L % 100;
    // The 1-based word of the first matrix, behind 9 fixed words, 3 words per point and M x R x C
    // words. With P = 24 and 2 x 3 x 4 it is 10 + 72 + 24 = 106, and 24 matrices end at word 105 +
    // 216 = 321.
    const long long first = 10 + 3LL * P + static_cast<long long>(M) * R * C;
    if (P < 0 || t < 0 || t > P || first - 1 + 9LL * t > words || 9LL * P > static_cast<long long>(T.size())) {
        if (9LL * P > static_cast<long long>(T.size()))
            runtime::write_limit_error("point transformations", static_cast<int>(T.size()) / 9, P);
        else
            runtime::write_limit_error("RDPOINTS", t > P ? P : words, t > P ? t : static_cast<int>(first - 1 + 9LL * t));
        IERR = -1;
        return;
    }
    auto matrix = [&](int k) { return &buf[static_cast<std::size_t>(first - 1 + 9LL * (k - 1))]; };
    static constexpr std::array<float, 9> unit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int p = 1; p <= P; ++p) {
        // No stored matrix gives every point the unit matrix, a single one serves all points,
        // otherwise point p takes matrix p. With 1 < t < P the loop stops after point t and the
        // rest of T keeps its old contents.
        const float* m = t == 0 ? unit.data() : t == 1 ? matrix(1) : p <= t ? matrix(p) : nullptr;
        if (!m) break;
        for (int i = 0; i < 9; ++i) T[static_cast<std::size_t>(9 * (p - 1) + i)] = m[i];
    }
    NMAT = t;
    IERR = 0;
}

void SELECT_CORNER_POINTS(int ITYPE, const PointTable& TABLE, int NCOL, int NROW, int NLEV, std::span<int> CORNERS,
                          int& NCORN) {
    // Set first, so that each early return below reports no corners.
    NCORN = -1;
    int cls = 0, n = 0, st = 0;
    ELEMENT_DIMENSION_CLASS(ITYPE, cls, st);
    ELBNNE(ITYPE, n, st);
    const int C = NCOL, R = NROW, M = NLEV;
    // Each entry is a (level, row, column) position, counted from 1.
    std::vector<std::array<int, 3>> pos;
    int counted = 0;
    if (cls == 1) {
        pos = {{1, 1, 1}, {1, 1, C}};
    } else if (cls == 2 && (n == 4 || n == 8)) {
        pos = {{1, 1, 1}, {1, 1, C}, {1, R, 1}, {1, R, C}};
    } else if (cls == 2 && (n == 3 || n == 6)) {
        // The third corner lies in the middle column of the last row; for C = 3 that is column 2.
        pos = {{1, 1, 1}, {1, 1, C}, {1, R, C / 2 + 1}};
    } else if (cls == 3 && (ITYPE == 20 || ITYPE == 21 || ITYPE == 36 || ITYPE == 37 || ITYPE == 38)) {
        pos = {{1, 1, 1}, {1, 1, C}, {1, R, 1}, {1, R, C}, {M, 1, 1}, {M, 1, C}, {M, R, 1}, {M, R, C}};
    } else if (cls == 3 && (ITYPE == 30 || ITYPE == 32)) {
        pos = {{1, 1, 1}, {1, 1, C}, {1, R, C / 2 + 1}, {M, 1, 1}, {M, 1, C}, {M, R, C / 2 + 1}};
    } else if (cls == 3 && (ITYPE == 31 || ITYPE == 33)) {
        // The fifth position is the middle of the grid, not a corner. It is written to CORNERS but
        // left out of NCORN, so CORNERS needs room for 5 although 4 is returned.
        pos = {{1, 1, 1}, {1, 1, C}, {1, R, C / 2 + 1}, {M, R / 2 + 1, C / 2 + 1}, {M / 2 + 1, R / 2 + 1, C / 2 + 1}};
        counted = 4;
    } else {
        return;
    }
    if (counted == 0) counted = static_cast<int>(pos.size());
    if (pos.size() > CORNERS.size()) {
        runtime::write_limit_error("corner table", static_cast<int>(CORNERS.size()), static_cast<int>(pos.size()));
        return;
    }
    // All positions are checked before the first write, so a failure leaves CORNERS untouched.
    for (const auto& p : pos)
        if (!TABLE.holds(p[0], p[1], p[2])) {
            runtime::write_limit_error("point table", TABLE.D1 * TABLE.D2 * TABLE.extent3());
            return;
        }
    for (std::size_t k = 0; k < pos.size(); ++k) CORNERS[k] = TABLE(pos[k][0], pos[k][1], pos[k][2]);
    NCORN = counted;
}

void GIELCO(int IREF, int& NLAY, int NLEV, int NROW, int NCOL, int& IFIELD3, std::span<float> ZLEV,
            std::span<float> YROW, std::span<float> XCOL, std::span<float> ZBOT, std::span<int> NLEVL, int& IERR) {
    std::vector<float> buf(DEFINITION_WORDS);
    const int ref[1] = {IREF};
    int nw = 0;
    GRES73("RDIELCOR", nw, ref, 1, buf, DEFINITION_WORDS, IERR);
    if (IERR < 0) {
        MSGPUT("ERROR IN S/R GIELCO READING RDIELCOR-CARD");
        MSGPUT("REFERENCE TO CARD: $$$$$$");
        MSG_FIELD_INT(IREF);
        MSGUSE(2);
        IERR = -1;
        return;
    }
    // Status 7304 is accepted like 0. Other positive statuses count as no words read, which makes
    // the length check below fail.
    const int words = IERR == 0 || IERR == 7304 ? std::min(nw, DEFINITION_WORDS) : 0;
    IERR = 0;
    const int layers = std::max(NLAY, 0);
    // Two levels, two rows, two columns and two layers need 3 + 6 + 4 = 13 words. Even without
    // layers ZBOT and NLEVL must hold one entry, for the default layer set at the end.
    const long long need = 3LL + NLEV + NROW + NCOL + 2LL * layers;
    const bool arrays_hold = NLEV >= 0 && NROW >= 0 && NCOL >= 0 && NLEV <= static_cast<int>(ZLEV.size()) &&
                             NROW <= static_cast<int>(YROW.size()) && NCOL <= static_cast<int>(XCOL.size()) &&
                             std::max(layers, 1) <= static_cast<int>(std::min(ZBOT.size(), NLEVL.size()));
    if (!arrays_hold || need > words) {
        if (!arrays_hold)
            runtime::write_limit_error("GIELCO arrays", static_cast<int>(ZLEV.size()));
        else
            runtime::write_limit_error("RDIELCOR", words, static_cast<int>(need));
        IERR = -1;
        return;
    }
    auto f = [&](int i) { return buf[static_cast<std::size_t>(i - 1)]; };
    IFIELD3 = NEAREST_INTEGER(f(3));
    int pos = 4;
    for (int i = 0; i < NLEV; ++i) ZLEV[static_cast<std::size_t>(i)] = f(pos++);
    for (int i = 0; i < NROW; ++i) YROW[static_cast<std::size_t>(i)] = f(pos++);
    for (int i = 0; i < NCOL; ++i) XCOL[static_cast<std::size_t>(i)] = f(pos++);
    for (int i = 0; i < layers; ++i) {
        ZBOT[static_cast<std::size_t>(i)] = f(pos++);
        NLEVL[static_cast<std::size_t>(i)] = NEAREST_INTEGER(f(pos++));
    }
    if (NLAY < 1) {
        NLAY = 1;
        ZBOT[0] = -1.0f;
        NLEVL[0] = NLEV;
    }
}
