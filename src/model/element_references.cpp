// Element reference fields and beam lengths.
#include "model/element_references.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/result_error_text.hpp"
#include "model/element_types.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"
#include "runtime/text_utils.hpp"

namespace {

// Finds which materials, sections, eccentricities and other items an element refers to, and uses
// the same record layout to place the ends of a beam. A reference is either one number for the
// whole element or a list with one number per node at the end of the record. QIFGF1 keeps the last
// record in shared state, so further fields can be asked for with IELNO 0 once a call has read an
// element. QIF_BEAM_LENGTH reads into a buffer of its own and leaves that state alone.
Qifgf1StateBlock& GF1 = QIFGF1_STATE;

int value_at(const tuvel::Table1<float, GELREF1_BUFFER_WORDS>& w, int k) { return NEAREST_INTEGER(w(k)); }

void gelref1_limit(int element, int nw) {
    runtime::write_limit_error("GELREF1 of element " + std::to_string(element), nw);
}

int read_gelref1(int element, tuvel::Table1<float, GELREF1_BUFFER_WORDS>& buf, int& nw) {
    const int ref[1] = {element};
    int ierr = 0;
    GRES73("GELREF1", nw, ref, 1, std::span<float>(buf.data(), GELREF1_BUFFER_WORDS), GELREF1_BUFFER_WORDS, ierr);
    // With the count held between 0 and the buffer size, the later tests against it also guard the
    // buffer itself.
    nw = std::clamp(nw, 0, GELREF1_BUFFER_WORDS);
    return ierr;
}

// The read-failure message of QIF_BEAM_LENGTH.
void beam_read_failure(int status, std::string_view record) {
    MSGPUT("Error status from QIFTOOL routine $$$$$$ is $$$$$$");
    MSG_FIELD_TEXT("GRES73");
    MSG_FIELD_INT(status);
    tuvel::FText<80> text;
    RESULT_ERROR_TEXT(status, text);
    MSGPUT(text.view());
    MSGPUT("when processing datatype $$$$$$$$");
    MSG_FIELD_TEXT(record);
    MSGUSE(100);
}

}  // namespace

void QIFGF1(tuvel::TextIn OPTION, int IELNO, int MXVAL, int& NVAL, std::span<int> IVAL, int& IERR) {
    NVAL = 0;
    IERR = 0;
    if (IELNO != 0) {
        // The state is cleared before the read, so that after a failed read a call with IELNO 0 is
        // refused instead of answering for the previous element. The node count goes too, since it
        // belongs to that element.
        GF1.element = 0;
        GF1.nodes = 0;
        if (read_gelref1(IELNO, GF1.word, GF1.NW) != 0) {
            IERR = -1;
            return;
        }
        GF1.element = IELNO;
    } else if (GF1.element == 0) {
        MSGPUT("QIFGF1 called with IELNO = 0, but no data has been read. Call QIFGF1 with a positive element number "
               "first.");
        MSGUSE(5);
        IERR = -3;
        return;
    }
    // The order of the names is the order of the record words: name k stands in word 2 + k, so
    // "MATNO" is word 3 and "ECCNO" word 12. Moving a name would make it read another field.
    static const std::array<std::string_view, 11> names = {"MATNO",  "ADDNO",    "INTNO", "MINTNO", "STRANO", "STRENO",
                                                            "STREPONO", "GEONO", "FIXNO", "ECCNO",  "TRANSNO"};
    const int k = MATCH_KEYWORD(OPTION, tuvel::TextList(std::span<const std::string_view>(names)), 11);
    if (k < 1) {
        MSGPUT("QIFGF1 called with illegal OPTION:");
        MSG_ADD_TEXT(1, OPTION.trimmed());
        MSGUSE(5);
        IERR = -2;
        return;
    }
    // Runs just before values are stored, so a field without a reference returns with NVAL 0
    // whatever MXVAL is.
    const auto check_max = [&] {
        if (MXVAL >= 1) {
            if (static_cast<std::size_t>(MXVAL) <= IVAL.size()) return true;
            runtime::write_limit_error("QIFGF1 value list", static_cast<int>(IVAL.size()));
            IERR = -1;
            return false;
        }
        MSGPUT("QIFGF1 called with illegal value of MXVAL: $$$$$$$");
        MSG_FIELD_INT(MXVAL);
        MSG_ADD_TEXT(0, ". The value must be positive.");
        MSGUSE(5);
        IERR = -6;
        return false;
    };
    if (2 + k > GF1.NW) {
        gelref1_limit(GF1.element, GF1.NW);
        IERR = -1;
        return;
    }
    const int v = value_at(GF1.word, 2 + k);
    // The first seven fields hold one number, returned even when it is 0. From "GEONO" on, a
    // positive word is one number for all nodes, 0 is no reference, and a negative word points to
    // a node-wise list.
    if (k <= 7 || v > 0) {
        if (!check_max()) return;
        NVAL = 1;
        IVAL[0] = v;
        return;
    }
    if (v == 0) return;
    // The node count is looked up when a list is first needed, then kept for later calls on the
    // same element.
    if (GF1.nodes == 0) {
        std::array<float, 100> el{};
        const int ref[1] = {GF1.element};
        int nw = 0, st = 0;
        GRES73("GELMNT1", nw, ref, 1, el, 100, st);
        if (st != 0 && st != 7304) {
            IERR = -4;
            return;
        }
        int nn = 0;
        ELBNNE(NEAREST_INTEGER(el[3]), nn, st);
        if (st != 0 || nn < 1) {
            IERR = -5;
            return;
        }
        GF1.nodes = nn;
    }
    if (!check_max()) return;
    // The lists follow word 13 in field order, and a field has one only if its word is negative.
    // For a 4-node element with "GEONO" and "ECCNO" negative and "FIXNO" 0, the "ECCNO" list
    // starts at 14 + 4 = 18.
    int start = 14;
    for (int f = 8; f < k; ++f)
        if (value_at(GF1.word, 2 + f) < 0) start += GF1.nodes;
    const int n = std::min(MXVAL, GF1.nodes);
    if (start + n - 1 > GF1.NW) {
        gelref1_limit(GF1.element, GF1.NW);
        IERR = -1;
        return;
    }
    for (int i = 0; i < n; ++i) IVAL[static_cast<std::size_t>(i)] = value_at(GF1.word, start + i);
    NVAL = n;
    if (n < GF1.nodes) IERR = 1;
}

void QIF_BEAM_LENGTH(int IELNO, float& LENGTH, tuvel::Table2<float, 2, 3>& ENDS, int& IERR) {
    LENGTH = 0.0f;
    IERR = 0;
    ENDS.fill(0.0f);
    std::array<float, 100> el{};
    int nw = 0;
    {
        const int ref[1] = {IELNO};
        GRES73("GELMNT1", nw, ref, 1, el, 100, IERR);
        // Status 7304 is accepted here because the words used below all lie within the first
        // seven.
        if (IERR == 7304) IERR = 0;
        if (IERR != 0) return beam_read_failure(IERR, "GELMNT1");
    }
    if (NEAREST_INTEGER(el[3]) != 15) {
        MSGPUT("Element number $$$$$$$$ has no length since it is not a beam");
        MSG_FIELD_INT(NEAREST_INTEGER(el[1]));
        MSGUSE(5);
        return;
    }
    tuvel::Table1<float, GELREF1_BUFFER_WORDS> ref1{};
    int nref = 0;
    IERR = read_gelref1(IELNO, ref1, nref);
    if (IERR != 0) return beam_read_failure(IERR, "GELREF1");
    // Words 10 to 12 are read below, so the block of single references up to word 13 must be
    // present.
    if (nref < 13) {
        gelref1_limit(IELNO, nref);
        IERR = -1;
        return;
    }
    const int ecc = value_at(ref1, 12);
    for (int i = 1; i <= 2; ++i) {
        std::array<float, 10> c{};
        const int node[1] = {NEAREST_INTEGER(el[static_cast<std::size_t>(4 + i)])};
        GRES73("GCOORD", nw, node, 1, c, 10, IERR);
        if (IERR != 0) return beam_read_failure(IERR, "GCOORD");
        int e = ecc;
        if (e < 0) {
            // Same layout as in QIFGF1, for two nodes: each list ahead of the eccentricities takes
            // two words. With both present, end 1 is at word 18 and end 2 at word 19.
            const int w = 14 + (value_at(ref1, 10) == -1 ? 2 : 0) + (value_at(ref1, 11) == -1 ? 2 : 0) + i - 1;
            if (w > nref) {
                gelref1_limit(IELNO, nref);
                IERR = -1;
                ENDS.fill(0.0f);
                return;
            }
            e = value_at(ref1, w);
        }
        // Stays zero when the end has no eccentricity, so the sum below needs no separate case.
        std::array<float, 10> off{};
        if (e > 0) {
            const int key[1] = {e};
            GRES73("GECCEN", nw, key, 1, off, 10, IERR);
            if (IERR != 0) return beam_read_failure(IERR, "GECCEN");
        }
        for (int j = 1; j <= 3; ++j) ENDS(i, j) = c[static_cast<std::size_t>(1 + j)] + off[static_cast<std::size_t>(1 + j)];
    }
    // The squares are summed in double precision and rounded once at the end; differences of 3, 4
    // and 0 give 5.
    double s = 0.0;
    for (int j = 1; j <= 3; ++j) s += static_cast<double>(ENDS(2, j) - ENDS(1, j)) * (ENDS(2, j) - ENDS(1, j));
    LENGTH = static_cast<float>(std::sqrt(s));
}
