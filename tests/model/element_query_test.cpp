// Element queries: numbers, node and corner coordinates with eccentricities and the occurrence
// transformation, material and section summary, and their error reports.
#include "model/element_query.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "database/results/pointer_tables.hpp"
#include "database/results/record_writers.hpp"
#include "model/element_references.hpp"
#include "model/element_types.hpp"
#include "model/hierarchy_building.hpp"
#include "model_fixture.hpp"

namespace {

using V = std::vector<float>;
using Lines = std::vector<std::string>;

// One interface-file record: the name and values, four to a line.
std::string rec(const char* name, const V& values) {
    std::string out;
    char buf[32];
    // The test on i == 0 lets the loop run once for an empty list, so a record has at least one
    // line. Values are rounded up to four a line with zeros: six values give two lines, the last
    // two fields 0.
    for (std::size_t i = 0; i < values.size() || i == 0; i += 4) {
        // Eight blanks are appended before the cut, so a shorter name such as GECCEN is padded to
        // the eight-column name field. Continuation lines leave that field blank, which marks them
        // as part of the same record.
        out += i == 0 ? (std::string(name) + "        ").substr(0, 8) : std::string(8, ' ');
        for (std::size_t k = i; k < i + 4; ++k) {
            std::snprintf(buf, sizeof buf, "%16.8E", k < values.size() ? values[k] : 0.0f);
            out += buf;
        }
        out += "\n";
    }
    return out;
}

// GELREF1 of element e: material, geometry and eccentricity fields (a list when node-wise).
std::string gelref(int e, int mat, const V& geo, const V& ecc) {
    // Twelve fixed words come first: word 9 is the geometry number and word 11 the eccentricity
    // number, with -1 in either announcing a node-wise list. gelref(2, 1, {2, 3, 2, 3}, {1}) gives
    // word 9 = -1, word 11 = 1 and 2, 3, 2, 3 from word 13 on.
    V v = {float(e), float(mat), 0, 0, 0, 0, 0, 0};
    v.push_back(geo.size() > 1 ? -1.0f : geo[0]);
    v.push_back(0);
    v.push_back(ecc.size() > 1 ? -1.0f : ecc[0]);
    v.push_back(0);
    // The geometry list has to precede the eccentricity list. The words carry no tags, so a reader
    // finds the eccentricities by skipping one geometry number per node.
    if (geo.size() > 1) v.insert(v.end(), geo.begin(), geo.end());
    if (ecc.size() > 1) v.insert(v.end(), ecc.begin(), ecc.end());
    return rec("GELREF1", v);
}

// Fixture for the queries by internal element number. load_model writes one hand-made model that
// covers the regular cases and the failing ones, so a change to one of its records can affect
// several tests.
class ElementQueries : public model_test::ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        // Both states are globals that outlive a test. Starting from default values keeps what an
        // earlier test left there from answering a query in this one.
        ELEMENT_QUERY_STATE = ElementQueryStateBlock{};
        QIFGF1_STATE = Qifgf1StateBlock{};
    }
    // The model of type 7: beams, shells, an 8-node shell, materials and sections.
    void load_model() {
        std::ofstream f(dir.file("T7.FEM"));
        f << rec("IDENT", {1, 7, 0, 0});
        // Node n lies at (n, 2n, 3n), so an expected coordinate triple shows at once which node it
        // came from and what an eccentricity added.
        for (int n = 1; n <= 8; ++n) f << rec("GCOORD", {float(n), float(n), float(2 * n), float(3 * n)});
        f << rec("GELMNT1", {1, 1, 15, 0, 1, 2});
        f << gelref(1, 1, {1}, {0, 1});
        f << rec("GELMNT1", {2, 2, 24, 0, 3, 4, 5, 6});
        f << gelref(2, 1, {2, 3, 2, 3}, {1});
        f << rec("GELMNT1", {3, 3, 15, 0, 1, 2});
        f << gelref(3, 2, {4}, {3, 3});
        f << rec("GELMNT1", {4, 4, 24, 0, 3, 4, 5, 6});
        // Element 4 has geometry 0, so it has no thickness to find, and it names eccentricity 9,
        // for which no GECCEN is written. The material test uses the first, the error test the
        // second.
        f << gelref(4, 1, {0}, {9});
        // Element 5 is deliberately left without a GELREF1, to show that coordinates come back as
        // stored when there is no reference record.
        f << rec("GELMNT1", {5, 5, 28, 0, 1, 2, 3, 4, 5, 6, 7, 8});
        f << rec("GELMNT1", {6, 6, 99, 0, 1, 2});
        f << rec("GELMNT1", {7, 7, 15, 0, 1, 2});
        f << gelref(7, 3, {1}, {0});
        f << rec("GECCEN", {1, 0, 0, 24});
        f << rec("GECCEN", {3, 1, 0, 0});
        // Word 7 is 0 here, so the strength is expected to be derived from the modulus: 2.1e11 /
        // 1050 = 2.0e8. In material 2 word 7 is 1 and the strength is read from word 8, 3.55e8.
        f << rec("MISOSEL", {1, 2.1e11f, 0.3f, 7850, 0, 1.2e-5f, 0, 0});
        f << rec("MISOSEL", {2, 2.1e11f, 0.3f, 7850, 0, 1.2e-5f, 1, 3.55e8f});
        f << rec("GBARM", {1, 2, 1, 3, 1, 1, 0, 0});
        f << rec("GELTH", {2, 0.02f, 5, 0});
        f << rec("GELTH", {3, 0.04f, 5, 0});
        f << rec("GBEAMG", {4, 0, 0.3436117f, 0, 0.0335558f, 0.0335558f, 0, 0});
        f << rec("IEND", {0, 0, 0, 0});
        // The stream is still in scope, so it is closed by hand. Records left in its buffer would
        // otherwise be absent from the file when the hierarchy is read.
        f.close();
        open_database();
        int ierr = 0;
        QIFHIR("", "", "UPDATE", prefix, "", 7, "NONE", 1, 4, 0, ierr);
        // A failing ASSERT leaves load_model but not the test that called it, so the checks after
        // the call would still run on a model that was not built.
        ASSERT_EQ(ierr, 0);
        select_reference(1);
        // Reading the printed lines also clears them. This drops what the build printed, so that
        // later checks for an empty report see the output of the queries alone.
        iw();
    }
    static V coord(int e, int& n, bool corners = false, std::size_t room = 30) {
        // The fill of -99 and the start value -5 for n cannot be mistaken for results. The default
        // room of 30 floats is enough for ten nodes, more than the eight of the largest element
        // here.
        V xyz(room, -99.0f);
        n = -5;
        if (corners)
            GetElementCorners(e, n, xyz);
        else
            GetElementCoord(e, n, xyz);
        // The lower bound of 0 keeps the range valid if a query leaves n at -5. In the other
        // direction n must stay within room / 3.
        return V(xyz.begin(), xyz.begin() + 3 * std::max(n, 0));
    }
};

TEST_F(ElementQueries, NumbersAndSizes) {
    copy_files({"T1.FEM"});
    load_model();
    int internal = 0;
    // Level 4 is switched on around this single query, so the reads counted below belong to it
    // alone. It is set back at once, because the checks that follow expect no printed lines.
    DATA_GROUP_TABLE.IPRINT = 4;
    GetElementInternal(3, internal);
    DATA_GROUP_TABLE.IPRINT = 0;
    EXPECT_EQ(internal, 3);
    int reads = 0;
    for (const auto& l : iw()) {
        if (l.find("GRES73, IDGR: GELMNT1") != std::string::npos) ++reads;
        // The line about an external number belongs to elements whose two numbers differ. Here
        // both are 3, so it must not appear.
        EXPECT_EQ(l.find("Element External"), std::string::npos);
    }
    EXPECT_EQ(reads, 1) << "equal numbers answer after one read";
    GetElementInternal(12345, internal);
    // An unknown element is answered with -1 and no report, so callers have to test the number
    // themselves.
    EXPECT_EQ(internal, -1);
    EXPECT_TRUE(iw().empty());
    int type = 0, nodes = 0;
    GetElementSize(5, type, nodes);
    EXPECT_EQ(type, 28);
    EXPECT_EQ(nodes, 8);
    int external = 0;
    GetElementExternal(2, external);
    EXPECT_EQ(external, 2);
}

TEST_F(ElementQueries, ExternalNumberStoredUnderAnotherInternalOne) {
    copy_files({"T1.FEM"});
    open_database();
    int ierr = 0;
    QIFHIR("", "", "UPDATE", prefix, "", 1, "NONE", 1, 4, 0, ierr);
    ASSERT_EQ(ierr, 0);
    select_reference(1);
    iw();
    int internal = 0;
    GetElementInternal(11, internal);
    // External number 11 is stored under internal number 1, so the shortcut for equal numbers
    // cannot answer and the query has to search. It also prints the pair it found.
    EXPECT_EQ(internal, 1);
    EXPECT_TRUE(printed(iw(), "Element External number       11, Internal        1"));
    int external = 0;
    GetElementExternal(1, external);
    EXPECT_EQ(external, 11);
}

TEST_F(ElementQueries, CoordinatesWithEccentricities) {
    load_model();
    int n = 0;
    // Node-wise (0, 1): only node 2 moves by (0, 0, 24).
    EXPECT_EQ(coord(1, n), (V{1, 2, 3, 2, 4, 6 + 24}));
    EXPECT_EQ(n, 2);
    // One number for all nodes.
    EXPECT_EQ(coord(2, n), (V{3, 6, 9 + 24, 4, 8, 12 + 24, 5, 10, 15 + 24, 6, 12, 18 + 24}));
    // Node-wise (3, 3).
    EXPECT_EQ(coord(3, n), (V{2, 2, 3, 3, 4, 6}));
    // No GELREF1: as stored.
    EXPECT_EQ(coord(5, n), (V{1, 2, 3, 2, 4, 6, 3, 6, 9, 4, 8, 12, 5, 10, 15, 6, 12, 18, 7, 14, 21, 8, 16, 24}));
    // Corners of the 8-node shell: the nodes of kind 0 in node order.
    const V c = coord(5, n, true);
    EXPECT_EQ(n, 4);
    V expected;
    for (int i = 1; i <= 8; ++i) {
        // The start value -9 keeps a node whose kind was not set from counting as a corner, which
        // is kind 0.
        int kind = -9;
        ELEMENT_NODE_KIND(28, i, kind);
        if (kind == 0) expected.insert(expected.end(), {float(i), float(2 * i), float(3 * i)});
    }
    EXPECT_EQ(c, expected);
    // In a 4-node shell the four nodes are the corners: 4 times 3 coordinates make 12 values.
    EXPECT_EQ(coord(2, n, true).size(), 12u);
    EXPECT_TRUE(iw().empty());
}

TEST_F(ElementQueries, EqualNodeWiseEccentricitiesAreReadOnce) {
    load_model();
    // The results layer's trace lists every record read.
    DATA_GROUP_TABLE.IPRINT = 4;
    int n = 0;
    coord(3, n);
    DATA_GROUP_TABLE.IPRINT = 0;
    int reads = 0;
    for (const auto& l : iw())
        if (l.find("GRES73, IDGR: GECCEN") != std::string::npos) ++reads;
    // Both nodes of element 3 name eccentricity 3, so the second node must reuse the offset
    // fetched for the first.
    EXPECT_EQ(reads, 1);
}

TEST_F(ElementQueries, TheOccurrenceTransformationFollowsTheSelectedSuperelement) {
    copy_files({"T1.FEM", "T2.FEM"});
    open_database();
    int ierr = 0;
    QIFHIR("", "", "UPDATE", prefix, "", 2, "NONE", 1, 4, 0, ierr);
    ASSERT_EQ(ierr, 0);
    int n = 0;
    // Occurrence 2: a shift of (-10, 0, 0); its inverse moves node (2, -3, 10) to (12, -3, 10).
    select_reference(2);
    EXPECT_EQ(coord(1, n), (V{12, -3, 10, 15, 1, 22}));
    // Occurrence 3: x' = y - 20, y' = -x; its inverse gives x = -y', y = x' + 20.
    select_reference(3);
    // Node (2, -3, 10) gives x = 3 and y = 2 + 20 = 22; node (5, 1, 22) gives x = -1 and y = 5 +
    // 20 = 25. The z values stay.
    EXPECT_EQ(coord(1, n), (V{3, 22, 10, -1, 25, 22}));
    EXPECT_EQ(coord(1, n, true), (V{3, 22, 10, -1, 25, 22}));
    // Going back to occurrence 2 after occurrence 3 shows that a transformation kept from the last
    // call is replaced whenever the selection changes.
    select_reference(2);
    EXPECT_EQ(coord(1, n, true), (V{12, -3, 10, 15, 1, 22}));
}

TEST_F(ElementQueries, Materials) {
    load_model();
    // For shells the area column holds the mean thickness: geometry numbers 2, 3, 2, 3 give (0.02
    // + 0.04 + 0.02 + 0.04) / 4 = 0.03. The bar gives 2 * (1 + 3) / 2 = 4.
    const struct {
        int element;
        float area, strength, modulus;
    } cases[] = {
        {1, 4.0f, 2.1e11f / 1050.0f, 2.1e11f},   // GBARM (2, 1, 3)
        {2, 0.03f, 2.1e11f / 1050.0f, 2.1e11f},  // GELTH 0.02 and 0.04
        {3, 0.3436117f, 3.55e8f, 2.1e11f},       // GBEAMG, flag 1
        {4, 0.0f, 2.1e11f / 1050.0f, 2.1e11f},   // shell without thickness reference
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // Starting at -1 makes the expected 0 of element 4 a real check, since an output that was
        // not written would stay negative.
        float a = -1, s = -1, e = -1;
        GetElementMaterial(c.element, a, s, e);
        EXPECT_FLOAT_EQ(a, c.area);
        EXPECT_FLOAT_EQ(s, c.strength);
        EXPECT_FLOAT_EQ(e, c.modulus);
    }
    EXPECT_FLOAT_EQ(2.1e11f / 1050.0f, 2.0e8f);
    EXPECT_TRUE(iw().empty());
    // Material 3 has no MISOSEL.
    float a = -1, s = -1, e = -1;
    GetElementMaterial(7, a, s, e);
    // After a failed material read the two values are set to 0, not left at -1, so a caller must
    // be ready for a modulus of 0.
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(e, 0.0f);
    EXPECT_TRUE(printed(iw(), "ERROR in GetElementMaterial, call to QIFMAT\\MISOSEL, IERR ="));
}

TEST_F(ElementQueries, ErrorReports) {
    load_model();
    int n = 0;
    coord(50, n);
    EXPECT_EQ(n, 0);
    Lines l = iw();
    EXPECT_TRUE(printed(l, "ERROR in GetElementCoord, call to GRES73\\GELMNT1, IERR = 7305"));
    EXPECT_TRUE(printed(l, "Reference outside pointer table."));
    EXPECT_TRUE(printed(l, "IHREF IIELNO = 1 50"));

    // Eccentricity 9 does not exist.
    coord(4, n);
    l = iw();
    EXPECT_TRUE(printed(l, "Eccetricity not found GECCEN 9 1"));
    EXPECT_TRUE(printed(l, "ERROR in GetElementCoord, call to GRES73\\GECCEN"));

    // A type the catalogue does not hold.
    int type = 0, nodes = 0;
    GetElementSize(6, type, nodes);
    EXPECT_TRUE(printed(iw(), "ERROR in GetElementSize, call to ELBNNE, IERR = -1"));
    coord(6, n);
    EXPECT_TRUE(printed(iw(), "ERROR in GetElementCoord, call to ELBNNE, IERR = -1"));
    float a, s, e;
    GetElementMaterial(6, a, s, e);
    l = iw();
    EXPECT_TRUE(printed(l, "ERROR in GetElementMaterial, call to ELBNNE, IERR = -1"));
    EXPECT_TRUE(printed(l, "IIELNO = 6"));

    // Eight nodes into room for two: the bounds line, nothing written past the array.
    V xyz(9, -99.0f);
    // The span offers six of the nine floats. The last three still belong to the test, so a write
    // past the room would change xyz[6] instead of foreign memory.
    GetElementCoord(5, n, std::span<float>(xyz).first(6));
    EXPECT_EQ(xyz[6], -99.0f);
    l = iw();
    // The limit counts nodes, not floats: 6 / 3 = 2 nodes fit, and the third is the one reported.
    EXPECT_TRUE(printed(l, " *** ERROR: XYZ exceeds its limit of 2, index 3"));
    EXPECT_TRUE(printed(l, "ERROR in GetElementCoord, call to"));
}

}  // namespace
