// Combined element result records and result-point definitions.
#include "model/result_combination.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"

namespace {

constexpr int READ_WORDS = 1000;

// Value is the number of the record field that differs between the cases, 4 or 5. CNAME fills the
// $ field of the line put just before it.
void combination_failure(std::string_view CNAME, int value) {
    MSGPUT("ERROR IN \"GRESCB\"");
    MSGPUT("UNABLE TO CALCULATE COMBINED RESULTS.");
    MSGPUT("VALUE NUMBER " + std::to_string(value) + " ON CARD $$$$$$$$ IS NOT");
    MSG_FIELD_TEXT(CNAME);
    MSGPUT("CONSTANT FOR ALL BASIC RESULTS IN COMBINATION.");
    MSGUSE(2);
}

}  // namespace

// Each case takes two reads: its "RDRESREF" record tells whether values are single or in pairs,
// then the element record supplies them. They are scaled, turned by the phase angle and summed
// directly in OUT, so a failure at a later case leaves a partial sum there. NW is set only on
// success.
void GRESCB(std::string_view CNAME, int& NW, int IIELNO, std::span<const float> TRIPLES, int N, int IFORM,
            std::span<float> OUT, int NWMAX, int& IERR) {
    IERR = 0;
    const int room = std::max(0, std::min(NWMAX, static_cast<int>(OUT.size())));
    std::fill(OUT.begin(), OUT.begin() + room, 0.0f);
    if (N < 1) {
        MSGPUT("ERROR IN \"GRESCB\"");
        MSGPUT("UNABLE TO CALCULATE COMBINED RESULTS.");
        MSGUSE(2);
        IERR = -1;
        return;
    }
    // Computed in 64 bits so that a large N cannot overflow the test; N = 4 needs 12 words.
    if (3 * static_cast<long long>(N) > static_cast<long long>(TRIPLES.size())) {
        runtime::write_limit_error("RDRESCMB", static_cast<int>(TRIPLES.size()), 3 * N);
        IERR = -1;
        return;
    }
    std::vector<float> buf(READ_WORDS);
    int field4 = 0, field5 = 0, g = 0;
    for (int k = 1; k <= N; ++k) {
        // Triples lie end to end: case k = 2 uses words 3, 4 and 5.
        const int ref = NEAREST_INTEGER(TRIPLES[static_cast<std::size_t>(3 * k - 3)]);
        const float F = TRIPLES[static_cast<std::size_t>(3 * k - 2)];
        const float phi = TRIPLES[static_cast<std::size_t>(3 * k - 1)];
        int nw = 0;
        const int r1[1] = {ref};
        GRES73("RDRESREF", nw, r1, 1, buf, READ_WORDS, IERR);
        if (IERR != 0) {
            MSGPUT("ERROR IN \"GRESCB\"");
            MSGPUT("UNABLE TO READ RESULTCASE DESCRIPTION FOR");
            MSGPUT("BASIC RESULTCASE WITH REFERENCE = $$$$$$$ ");
            MSG_FIELD_INT(ref);
            MSGUSE(2);
            return;
        }
        // Field 6 decides the layout: 0 means one value per component, 1 a pair. A record shorter
        // than six words counts as 0.
        const int p = nw >= 6 ? NEAREST_INTEGER(buf[5]) : 0;
        const int r2[2] = {ref, IIELNO};
        GRES73(CNAME, nw, r2, 2, buf, READ_WORDS, IERR);
        if (IERR != 0) return;
        const int length = std::min(NEAREST_INTEGER(buf[0]), nw);
        // Components after the five leading words: a length of 17 gives 12 with single values and
        // 6 with pairs.
        g = std::max(0, (length - 5) / (p + 1));
        if (k == 1) {
            if (room < 5) {
                runtime::write_limit_error("GRESCB output record", room, 5);
                IERR = -1;
                return;
            }
            // The first case supplies the leading words, and its fields 4 and 5 are what later
            // cases are compared with. Word 1 is replaced at the end.
            for (int i = 0; i < 5; ++i) OUT[static_cast<std::size_t>(i)] = buf[static_cast<std::size_t>(i)];
            field4 = NEAREST_INTEGER(buf[3]);
            field5 = NEAREST_INTEGER(buf[4]);
        } else if (NEAREST_INTEGER(buf[3]) != field4) {
            combination_failure(CNAME, 4);
            IERR = -1;
            return;
        } else if (NEAREST_INTEGER(buf[4]) != field5) {
            combination_failure(CNAME, 5);
            IERR = -2;
            return;
        }
        // Tested for each case before anything of it is added, because g comes from that case's
        // own record. Six components as pairs need 5 + 12 = 17 words.
        if ((IFORM == 0 || IFORM == 1) && 5 + (IFORM + 1) * g > room) {
            runtime::write_limit_error("GRESCB output record", room, 5 + (IFORM + 1) * g);
            IERR = -1;
            return;
        }
        // The phase angle is in radians, as the library functions expect.
        const float c = std::cos(phi), s = std::sin(phi);
        for (int j = 0; j < g; ++j) {
            float re = 0.0f, im = 0.0f;
            if (p == 0) {
                re = F * c * buf[static_cast<std::size_t>(5 + j)];
                im = F * s * buf[static_cast<std::size_t>(5 + j)];
            } else if (p == 1) {
                const float x = buf[static_cast<std::size_t>(5 + 2 * j)], y = buf[static_cast<std::size_t>(6 + 2 * j)];
                // Complex product of x + iy with F times the unit vector at angle phi: F = 2, phi
                // = pi/2, x = 3, y = 0 gives about 0 and 6.
                re = F * (c * x - s * y);
                im = F * (s * x + c * y);
            } else {
                continue;
            }
            // Form 0 keeps only the real part; the imaginary part is dropped.
            if (IFORM == 0) {
                float& o = OUT[static_cast<std::size_t>(5 + j)];
                o = k == 1 ? re : o + re;
            } else if (IFORM == 1) {
                float& o1 = OUT[static_cast<std::size_t>(5 + 2 * j)];
                float& o2 = OUT[static_cast<std::size_t>(6 + 2 * j)];
                o1 = k == 1 ? re : o1 + re;
                o2 = k == 1 ? im : o2 + im;
            }
        }
    }
    NW = (IFORM + 1) * g + 5;
    // The first case's length need not fit the output form: a 17-word record of pairs becomes 11
    // words in form 0.
    OUT[0] = static_cast<float>(NW);
}

void QIFDPT(int IIELNO, int IALT, int& IELCOR, int& ITYPE, int& NPOINT, int& NLAY, int& LEVELS, int& ROWS,
            int& NCOL, const PointTable& TABLE, std::span<float> COORD, int& IERR) {
    std::vector<float> buf(READ_WORDS);
    // The record is keyed by alternative first and element second, the reverse of the parameter
    // order.
    const int refs[2] = {IALT, IIELNO};
    int nw = 0;
    GRES73("RDPOINTS", nw, refs, 2, buf, READ_WORDS, IERR);
    if (IERR < 0) {
        MSGPUT("ERROR IN S/R QIFDPT WHEN READING STRESS POINT DEF.");
        MSGPUT("INTERNAL ELEMENT NO     : $$$$$$ ");
        MSG_FIELD_INT(IIELNO);
        MSGPUT("STRESS POINT ALTERNATIVE: $$$$$$ ");
        MSG_FIELD_INT(IALT);
        MSGPUT("ERROR STATUS            : $$$$$$ ");
        MSG_FIELD_INT(IERR);
        MSGUSE(2);
        return;
    }
    // Status 7304 goes on to the decoding below. For other positive values IERR is left as it is,
    // and IELCOR, ITYPE and NLAY stay unchanged.
    if (IERR > 0 && IERR != 7304) {
        NPOINT = 0;
        LEVELS = 0;
        ROWS = 0;
        NCOL = 0;
        return;
    }
    const int words = std::min(nw, READ_WORDS);
    // Takes field numbers from 1 and gives 0 beyond the words read, so the loop below must test
    // pos itself or missing data would pass as zeros.
    auto f = [&](int i) { return i <= words ? buf[static_cast<std::size_t>(i - 1)] : 0.0f; };
    if (words < 9) {
        runtime::write_limit_error("RDPOINTS", words, 9);
        IERR = -1;
        return;
    }
    IELCOR = NEAREST_INTEGER(f(4));
    ITYPE = NEAREST_INTEGER(f(5));
    NPOINT = NEAREST_INTEGER(f(6));
    NLAY = NEAREST_INTEGER(f(9));
    const int L = NEAREST_INTEGER(f(7));
    // Field 7 packs three counts in decimal: 20304 gives M = 2, R = 3, C = 4.
    const int M = L / 10000, R = (L % 10000) / 100, C = L % 100;
    // LEVELS and ROWS bring in the table's dimensions and must be saved before they are
    // overwritten with the used counts.
    const int D1 = LEVELS, D2 = ROWS;
    NCOL = C;
    // A single level with more rows than the second dimension holds is laid along the first one
    // instead: with D1 = 10, D2 = 2 and field 7 = 10504, the five rows become levels 1 to 5 of row
    // 1.
    const bool along_first = R > D2 && M == 1;
    const int levels = along_first ? R : M, rows = along_first ? 1 : R;
    // PointTable indexing checks nothing, so this test is what keeps the stores below inside its
    // span. On failure LEVELS and ROWS still hold the dimensions passed in.
    if (M < 0 || R < 0 || C < 0 || levels > D1 || rows > D2 || D1 != TABLE.D1 || D2 != TABLE.D2 ||
        C > TABLE.extent3()) {
        runtime::write_limit_error("point table", D1 * D2 * TABLE.extent3());
        IERR = -1;
        return;
    }
    LEVELS = levels;
    ROWS = rows;
    int pos = 10, ncoord = 0;
    // The record runs with the column fastest, then row, then level, which differs from the
    // table's storage order, so each entry is placed by index.
    for (int l = 1; l <= M; ++l)
        for (int r = 1; r <= R; ++r)
            for (int c = 1; c <= C; ++c) {
                if (pos > words) {
                    runtime::write_limit_error("RDPOINTS", words, pos);
                    IERR = -1;
                    return;
                }
                const int point = NEAREST_INTEGER(f(pos++));
                if (along_first)
                    TABLE(r, 1, c) = point;
                else
                    TABLE(l, r, c) = point;
                // -1 marks a place without a point: no coordinates follow it in the record, and it
                // takes no slot in COORD.
                if (point == -1) continue;
                if (pos + 2 > words || 3 * (ncoord + 1) > static_cast<int>(COORD.size())) {
                    runtime::write_limit_error(pos + 2 > words ? "RDPOINTS" : "point coordinates",
                                               pos + 2 > words ? words : static_cast<int>(COORD.size()) / 3,
                                               pos + 2 > words ? pos + 2 : ncoord + 1);
                    IERR = -1;
                    return;
                }
                for (int i = 0; i < 3; ++i) COORD[static_cast<std::size_t>(3 * ncoord + i)] = f(pos++);
                ++ncoord;
            }
    // Also clears a 7304 left by the read.
    IERR = 0;
}
