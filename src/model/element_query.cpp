// Element queries on the records of the current input results file.
#include "model/element_query.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/result_error_text.hpp"
#include "database/results/result_files.hpp"
#include "model/element_references.hpp"
#include "model/element_types.hpp"
#include "model/record_finders.hpp"
#include "numerics/matrix_utils.hpp"
#include "platform/table.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"

namespace {

// Answers questions about one element at a time from the records of the results file: its numbers
// and type, where its nodes lie, and its stiffness and section size. A query reads the "GELMNT1"
// record, takes the type word from it to learn the node count, and follows reference numbers to
// the node, material and section records. Both coordinate queries run through node_coordinates,
// which needs the inverted superelement matrix before it can turn a node; that matrix outlives the
// call in ELEMENT_QUERY_STATE. Errors that stop a query end in error_report, since the callers get
// no status back.
constexpr int ELEMENT_WORDS = 100;   // "GELMNT1", "GELREF1", "RSUPTRAN"
constexpr int MATERIAL_WORDS = 30;
constexpr int SECTION_WORDS = 50;    // section records and "GELTH"
constexpr int POINT_WORDS = 10;      // "GCOORD", "GECCEN"

// Field f (1-based, field 1 being the length word) of a record buffer.
float field(const std::vector<float>& b, int f) { return b[static_cast<std::size_t>(f - 1)]; }
// Record words are floats even where they hold numbers or codes, so they are rounded, not cut: a
// stored 14.9999 is read as 15.
int ifield(const std::vector<float>& b, int f) { return NEAREST_INTEGER(field(b, f)); }

// The three-line error report of routine `routine`; `last` is the third line.
void error_report(std::string_view routine, std::string_view step, int status, const std::string& last) {
    MSGPUT("ERROR in " + std::string(routine) + ", call to");
    MSG_ADD_TEXT(1, step);
    MSG_ADD_TEXT(0, ", IERR =");
    MSG_ADD_INT(1, status);
    tuvel::FText<80> text;
    RESULT_ERROR_TEXT(status, text);
    MSGPUT(text.view());
    MSGPUT(last);
    MSGUSE(2);
}

std::string element_line(int IIELNO) { return "IIELNO = " + std::to_string(IIELNO); }

// Reads record `name` with one key into b (capacity `words`): the read's status, any nonzero one
// being a failure (a record cut at the capacity too).
int read1(std::string_view name, int key, std::vector<float>& b, int words, int& nw) {
    // Clearing the whole buffer first makes words beyond a short record read as 0, and keeps
    // field() in bounds for any f from 1 to `words`.
    b.assign(static_cast<std::size_t>(words), 0.0f);
    const int ref[1] = {key};
    int ierr = 0;
    nw = 0;
    GRES73(name, nw, ref, 1, b, words, ierr);
    return ierr;
}

void info_numbers(int external, int internal) {
    MSGPUT("Element External number $$$$$$$$, Internal $$$$$$$$");
    MSG_FIELD_INT(external);
    MSG_FIELD_INT(internal);
    MSGUSE(0);
}

// The superelement reference of the current input file (0 without one).
int current_superelement() {
    const ResultFileEntry* e = RESULT_FILE_TABLE.input_entry();
    return e ? e->selected_ref : 0;
}

// Step 1 of the coordinate queries: the inverse occurrence transformation of the superelement
// selected now. False after the error report.
bool transformation(ElementTransformCache& cache, std::string_view routine, int IHREF, int IIELNO, std::string& step) {
    // A hit needs the same superelement reference, so the matrix is read and inverted again once
    // another superelement is selected.
    if (cache.valid && cache.key == IHREF) return true;
    std::vector<float> b;
    int nw = 0;
    std::array<float, 16> m{};
    // The matrix fills words 3 to 18, hence the test for 18 words. A missing or short record is no
    // error: the identity is used instead, and its inverse leaves the coordinates in the stored
    // axes.
    if (read1("RSUPTRAN", 1, b, ELEMENT_WORDS, nw) == 0 && nw >= 18) {
        for (int k = 0; k < 16; ++k) m[static_cast<std::size_t>(k)] = field(b, 3 + k);
    } else {
        for (int k = 0; k < 4; ++k) m[static_cast<std::size_t>(5 * k)] = 1.0f;
    }
    step = "MTXINV";
    std::array<float, 16> inv{};
    std::array<float, 24> w{};
    std::array<int, 4> p{};
    int st = 0;
    MATRIX_INVERT(m, 4, inv, w, p, st);
    if (st != 0) {
        error_report(routine, step, st, "IHREF IIELNO = " + std::to_string(IHREF) + " " + std::to_string(IIELNO));
        // Dropping the entry makes the next call try again instead of using a matrix kept for
        // another superelement.
        cache.valid = false;
        return false;
    }
    cache.inverse = inv;
    cache.key = IHREF;
    cache.valid = true;
    return true;
}

// GetElementCoord (corners false) and GetElementCorners (corners true).
void node_coordinates(bool corners, int IIELNO, int& NOUT, std::span<float> XYZ) {
    const std::string_view routine = corners ? "GetElementCorners" : "GetElementCoord";
    ElementTransformCache& cache = corners ? ELEMENT_QUERY_STATE.corners : ELEMENT_QUERY_STATE.coord;
    NOUT = 0;
    const int IHREF = current_superelement();
    std::string step;
    auto report = [&](int st) {
        error_report(routine, step, st, "IHREF IIELNO = " + std::to_string(IHREF) + " " + std::to_string(IIELNO));
    };
    if (!transformation(cache, routine, IHREF, IIELNO, step)) return;

    std::vector<float> el;
    int nw = 0;
    step = "GRES73\\GELMNT1";
    if (const int st = read1("GELMNT1", IIELNO, el, ELEMENT_WORDS, nw); st != 0) return report(st);
    const int type = ifield(el, 4);
    step = "ELBNNE";
    int n = 0, st = 0;
    ELBNNE(type, n, st);
    if (st != 0 || n < 0) return report(st != 0 ? st : -1);
    // The node numbers stand in words 6 to 5 + n, so an 8-node element needs 13 words. Without
    // this test, missing words would be read as node number 0.
    if (5 + n > nw) {
        runtime::write_limit_error("GELMNT1", nw, 5 + n);
        return report(-1);
    }

    // Zero means no eccentricity. The status of QIFGF1 is not tested: on failure it writes no
    // values, so the nodes then keep their stored positions.
    std::vector<int> ecc(static_cast<std::size_t>(std::max(n, 1)), 0);
    if (n > 0) {
        int nval = 0, est = 0;
        QIFGF1("ECCNO", IIELNO, n, nval, ecc, est);
        // One value back means one eccentricity shared by the whole element, so it is copied to
        // all nodes.
        if (nval == 1)
            for (auto& e : ecc) e = ecc[0];
    }

    int count = 0, last_ecc = 0;
    std::array<float, 3> shift{};
    std::vector<float> b;
    for (int i = 1; i <= n; ++i) {
        if (corners) {
            int kind = 0;
            ELEMENT_NODE_KIND(type, i, kind);
            if (kind != 0) continue;
        }
        // Room for a full triple is checked before the node is read. The test uses count, not i,
        // because skipped mid-side nodes take no space.
        if (3 * (count + 1) > static_cast<int>(XYZ.size())) {
            runtime::write_limit_error("XYZ", static_cast<int>(XYZ.size()) / 3, count + 1);
            step = "GRES73\\GCOORD";
            return report(-1);
        }
        step = "GRES73\\GCOORD";
        if (const int rst = read1("GCOORD", ifield(el, 5 + i), b, POINT_WORDS, nw); rst != 0) return report(rst);
        // The fourth component 1 lets the translation column of the 4 x 4 matrix take part in the
        // product below.
        std::array<float, 4> v = {field(b, 3), field(b, 4), field(b, 5), 1.0f};
        const int e = ecc[static_cast<std::size_t>(i - 1)];
        if (e > 0) {
            // Neighbouring nodes often share an eccentricity number, so the record is read again
            // only when the number differs from the last one used.
            if (e != last_ecc) {
                step = "GRES73\\GECCEN";
                std::vector<float> g;
                if (const int gst = read1("GECCEN", e, g, POINT_WORDS, nw); gst != 0) {
                    MSGPUT("Eccetricity not found ");
                    MSG_ADD_TEXT(1, "GECCEN");
                    MSG_ADD_INT(1, e);
                    MSG_ADD_INT(1, i);
                    MSGUSE(2);
                    return report(gst);
                }
                shift = {field(g, 3), field(g, 4), field(g, 5)};
                last_ecc = e;
            }
            for (int j = 0; j < 3; ++j) v[static_cast<std::size_t>(j)] += shift[static_cast<std::size_t>(j)];
        }
        // The shift is added before this product, because it is given in the same axes as the
        // stored coordinates. The matrix is held by columns, so row r, column c is entry 4 * c +
        // r: X = inv[0] * x + inv[4] * y + inv[8] * z + inv[12].
        for (int r = 0; r < 3; ++r) {
            float s = 0.0f;
            for (int c = 0; c < 4; ++c) s += cache.inverse[static_cast<std::size_t>(4 * c + r)] * v[static_cast<std::size_t>(c)];
            XYZ[static_cast<std::size_t>(3 * count + r)] = s;
        }
        ++count;
        NOUT = count;
    }
    NOUT = count;
}

}  // namespace

void GetElementSize(int IIELNO, int& ITYPE, int& NNODES) {
    std::vector<float> el;
    int nw = 0;
    if (const int st = read1("GELMNT1", IIELNO, el, ELEMENT_WORDS, nw); st != 0)
        return error_report("GetElementSize", "GRES73\\GELMNT1", st, element_line(IIELNO));
    // ITYPE is set before the node count is looked up, so a type that ELBNNE rejects is still
    // returned along with the error report.
    ITYPE = ifield(el, 4);
    int st = 0;
    ELBNNE(ITYPE, NNODES, st);
    if (st != 0) error_report("GetElementSize", "ELBNNE", st, element_line(IIELNO));
}

void GetElementExternal(int IIELNO, int& IEXT) {
    std::vector<float> el;
    int nw = 0;
    if (const int st = read1("GELMNT1", IIELNO, el, ELEMENT_WORDS, nw); st != 0)
        return error_report("GetElementExternal", "GRES73\\GELMNT1", st, element_line(IIELNO));
    IEXT = ifield(el, 2);
    if (IEXT != IIELNO) info_numbers(IEXT, IIELNO);
    int n = 0, st = 0;
    ELBNNE(ifield(el, 4), n, st);
    if (st != 0) error_report("GetElementExternal", "ELBNNE", st, element_line(IIELNO));
}

// Tries record IEXT first, which settles the case where both numbers agree, and searches all
// records otherwise. With external number 205 stored in record 17, the first read finds no match
// and the loop returns 17.
void GetElementInternal(int IEXT, int& IIELNO) {
    constexpr std::string_view routine = "GetElementInternal";
    std::vector<float> el;
    int nw = 0;
    const int st = read1("GELMNT1", IEXT, el, ELEMENT_WORDS, nw);
    // A positive status may just mean that no record has this key, so it leads on to the search; a
    // negative one ends the query.
    if (st < 0) return error_report(routine, "GRES73\\GELMNT1", st, element_line(IEXT));
    if (st == 0 && ifield(el, 2) == IEXT) {
        IIELNO = ifield(el, 3);
        if (IIELNO != IEXT) info_numbers(IEXT, IIELNO);
        return;
    }
    int nrec = 0, nref = 0, ierr = 0;
    std::array<int, 3> maxref{};
    GNRC73("GELMNT1", nrec, maxref, nref, ierr);
    // The first match wins. A record that cannot be read stops the search and leaves IIELNO
    // unchanged, so -1 is given only after all records were compared.
    for (int k = 1; k <= nrec; ++k) {
        if (const int rst = read1("GELMNT1", k, el, ELEMENT_WORDS, nw); rst != 0)
            return error_report(routine, "GRES73\\GELMNT1", rst, element_line(k));
        if (ifield(el, 2) == IEXT) {
            IIELNO = k;
            if (k != IEXT) info_numbers(IEXT, k);
            return;
        }
    }
    IIELNO = -1;
}

void GetElementCoord(int IIELNO, int& NNODES, std::span<float> XYZ) { node_coordinates(false, IIELNO, NNODES, XYZ); }

void GetElementCorners(int IIELNO, int& NCORN, std::span<float> XYZ) { node_coordinates(true, IIELNO, NCORN, XYZ); }

// Sets the outputs in steps: EMOD and STRENGTH from the material, then AREA from the geometry. A
// failure in the geometry part therefore leaves the two material values already set.
void GetElementMaterial(int IIELNO, float& AREA, float& STRENGTH, float& EMOD) {
    constexpr std::string_view routine = "GetElementMaterial";
    const std::string last = element_line(IIELNO);
    std::vector<float> el;
    int nw = 0;
    if (const int st = read1("GELMNT1", IIELNO, el, ELEMENT_WORDS, nw); st != 0)
        return error_report(routine, "GRES73\\GELMNT1", st, last);
    const int type = ifield(el, 4);
    int n = 0, cls = 0, st = 0, cst = 0;
    ELBNNE(type, n, st);
    ELEMENT_DIMENSION_CLASS(type, cls, cst);
    if (st != 0 || cst != 0 || n < 0) return error_report(routine, "ELBNNE", st != 0 ? st : (cst != 0 ? cst : -1), last);

    std::vector<float> ref;
    if (const int rst = read1("GELREF1", IIELNO, ref, ELEMENT_WORDS, nw); rst != 0)
        return error_report(routine, "GRES73\\GELREF1", rst, last);
    const int material = ifield(ref, 3);

    // A material without "MISOSEL" has strength and modulus 0.
    std::vector<float> mat(MATERIAL_WORDS, 0.0f);
    tuvel::FText<8> kind;
    int mnw = 0;
    QIFMAT("MISOSEL", material, kind, mnw, mat, MATERIAL_WORDS);
    if (mnw < 1) {
        STRENGTH = 0.0f;
        EMOD = 0.0f;
        return error_report(routine, "QIFMAT\\MISOSEL", 7306, last);
    }
    EMOD = field(mat, 3);
    // Word 8 equal to 1 says that word 9 holds a strength. Otherwise it is estimated from the
    // modulus: 210000 / 1050 = 200.
    STRENGTH = ifield(mat, 8) == 1 ? field(mat, 9) : EMOD / 1050.0f;

    // At least one entry is kept so that the list is not empty for a type without nodes.
    std::vector<int> geo(static_cast<std::size_t>(std::max(n, 1)), 0);
    int v = 0;
    if (n > 0) {
        int gst = 0;
        QIFGF1("GEONO", IIELNO, n, v, geo, gst);
        if (gst != 0) return error_report(routine, "QIFGF1\\GEONO", gst, last);
    }
    // Zero stays the answer for an element without geometry reference, for a beam section of a
    // kind not handled below, and for classes other than 1 and 2.
    AREA = 0.0f;
    if (cls == 1 && v > 0) {
        std::vector<float> sec(SECTION_WORDS, 0.0f);
        tuvel::FText<8> sname;
        int snw = 0;
        // A beam is measured by its first geometry reference, even when the list has one per node.
        // For "GBARM" the trapezoid formula applies: words 3 to 5 of 200, 100 and 60 give 0.5 *
        // 200 * 160 = 16000.
        QIFSEC("SECTION", geo[0], sname, snw, sec, SECTION_WORDS);
        if (snw > 0 && sname == std::string_view("GBARM"))
            AREA = 0.5f * field(sec, 3) * (field(sec, 4) + field(sec, 5));
        else if (snw > 0 && sname == std::string_view("GBEAMG"))
            AREA = field(sec, 4);
    } else if (cls == 2) {
        // Geometry number 0 is no thickness reference.
        float sum = 0.0f;
        int used = 0;
        std::vector<float> th;
        for (int k = 0; k < v; ++k) {
            if (geo[static_cast<std::size_t>(k)] < 1) continue;
            if (const int tst = read1("GELTH", geo[static_cast<std::size_t>(k)], th, SECTION_WORDS, nw); tst != 0)
                return error_report(routine, "GRES73\\GELTH", tst, last);
            sum += field(th, 3);
            ++used;
        }
        // Dividing by the references used, not by v, keeps zero entries out of the mean: 10, 0, 10
        // and 13 give 33 / 3 = 11. With none used, AREA stays 0.
        if (used > 0) AREA = sum / static_cast<float>(used);
    }
}
