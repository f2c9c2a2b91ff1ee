// Element reference fields, beam lengths, file extensions, element sets and structure concepts on
// hand-typed model files.
#include "model/element_references.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/element_sets.hpp"
#include "model/file_extensions.hpp"
#include "model/hierarchy_building.hpp"
#include "model_fixture.hpp"

namespace {

using V = std::vector<float>;
using I = std::vector<int>;
using Lines = std::vector<std::string>;

// Fixture for routines that read element references, sets and concepts. The tests put their model
// files in place first and then call load, which builds the hierarchy and selects its data.
class ElementReferences : public model_test::ModelDatabase {
protected:
    // The model of type `top` built and its data selected.
    void load(int top) {
        open_database();
        int ierr = 0;
        QIFHIR("", "", "UPDATE", prefix, "", top, "NONE", 1, 4, 0, ierr);
        // A failure here returns from load alone; the calling test goes on and its own checks then
        // fail too.
        ASSERT_EQ(ierr, 0);
        select_reference(1);
        iw();
        // The reset comes last, after the build, so that no element counts as read when a test
        // begins. The error for element 0 depends on this.
        QIFGF1_STATE = Qifgf1StateBlock{};
    }
    struct Got {
        int n = 0, status = 0;
        I values;
    };
    // The array has ten entries whatever the maximum says, so a test may pass a smaller maximum to
    // check truncation, but must not pass one above 10.
    static Got gf1(const char* option, int element, int maximum = 10) {
        Got g;
        std::vector<int> v(10, -99);
        QIFGF1(option, element, maximum, g.n, v, g.status);
        // A negative count would make an invalid range, hence the lower bound of 0. With a count
        // of 0 the list is simply empty.
        g.values.assign(v.begin(), v.begin() + std::max(g.n, 0));
        return g;
    }
};

TEST_F(ElementReferences, ReferenceFields) {
    copy_files({"T5.FEM"});
    load(5);
    // The order of the rows matters. Element 0 means the record read by the call before, so GEONO
    // and TRANS with 0 answer for element 1. TRANSNO with room for one value returns that value
    // and status 1; with room for ten it returns 1, 2, 3, 4 and status 0.
    const struct {
        const char* option;
        int element, maximum;
        int n, status;
        I values;
    } cases[] = {
        {"MATNO", 1, 10, 1, 0, {1}},        {"ECCNO", 1, 10, 2, 0, {0, 1}},     {"GEONO", 0, 10, 2, 0, {1, 1}},
        {"TRANS", 0, 10, 1, 0, {1}},        {"FIXNO", 1, 10, 0, 0, {}},         {"TRANSNO", 2, 1, 1, 1, {1}},
        {"TRANSNO", 2, 10, 4, 0, {1, 2, 3, 4}}, {"ADDNO", 2, 10, 1, 0, {0}},
    };
    // The query state is not reset between rows, which is what lets a row with element 0 use the
    // element of the row before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + std::to_string(c.element));
        const Got g = gf1(c.option, c.element, c.maximum);
        EXPECT_EQ(g.n, c.n);
        EXPECT_EQ(g.status, c.status);
        EXPECT_EQ(g.values, c.values);
    }
}

TEST_F(ElementReferences, ReferenceFieldErrors) {
    copy_files({"T5.FEM"});
    load(5);
    // Nothing has been read since load reset the state, so there is no earlier element for 0 to
    // stand for. Any valid call placed before this one would change the result.
    const Got zero = gf1("MATNO", 0);
    EXPECT_EQ(zero.status, -3);
    EXPECT_TRUE(printed(iw(), "QIFGF1 called with IELNO = 0, but no data has been read. Call QIFGF1 with a"));
    EXPECT_EQ(gf1("COLOUR", 1).status, -2);
    EXPECT_TRUE(printed(iw(), "QIFGF1 called with illegal OPTION: COLOUR"));
    // A maximum of 0 is refused with a status of its own, -6, apart from -2 for an unknown option
    // and -1 for an element that cannot be read.
    EXPECT_EQ(gf1("MATNO", 1, 0).status, -6);
    const Lines l = iw();
    EXPECT_TRUE(printed(l, "QIFGF1 called with illegal value of MXVAL:       0. The value must be"))
        << ::testing::PrintToString(l);
    EXPECT_TRUE(printed(l, "positive."));
    const Got missing = gf1("MATNO", 9);
    EXPECT_EQ(missing.status, -1);
    EXPECT_EQ(missing.n, 0);
}

TEST_F(ElementReferences, NodeWiseListsStayInsideTheRecordRead) {
    // Element 3 promises node-wise ECCNO of a 2-node beam, but its record ends after word 13.
    std::ofstream(dir.file("T8.FEM")) << "IDENT     1.00000000E+00  8.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                                         "GCOORD    1.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                                         "GCOORD    2.00000000E+00  1.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                                         "GELMNT1   3.00000000E+00  3.00000000E+00  1.50000000E+01  0.00000000E+00\n"
                                         "          1.00000000E+00  2.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                                         "GELREF1   3.00000000E+00  1.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                                         "          0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                                         "          0.00000000E+00  0.00000000E+00 -1.00000000E+00  0.00000000E+00\n"
                                         "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n";
    load(8);
    // The eccentricity field is -1, which promises one number per node, but the record stops
    // before the list. The count must stay 0, so that no words beyond the record are taken for
    // eccentricities.
    const Got g = gf1("ECCNO", 3);
    EXPECT_EQ(g.status, -1);
    EXPECT_EQ(g.n, 0);
    EXPECT_TRUE(printed(iw(), " *** ERROR: GELREF1 of element 3 exceeds its limit of 13"));
    // The start value 9 shows that the failing call itself sets the length to 0.
    float length = 9;
    tuvel::Table2<float, 2, 3> ends;
    int ierr = 0;
    // The beam length needs the same node-wise list for its end offsets, so the short record makes
    // it fail as well.
    QIF_BEAM_LENGTH(3, length, ends, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(length, 0.0f);
}

TEST_F(ElementReferences, BeamLengths) {
    copy_files({"T5.FEM"});
    load(5);
    float length = 0;
    tuvel::Table2<float, 2, 3> ends;
    int ierr = 9;
    QIF_BEAM_LENGTH(1, length, ends, ierr);
    EXPECT_EQ(ierr, 0);
    // The length follows from the ends with their offsets applied: 36 + 64 + 576 = 676, whose root
    // is 26.
    EXPECT_EQ(length, 26.0f);   // (6, 8, 24): the eccentricity of end 2 read after the GEONO list
    EXPECT_EQ((V{ends(1, 1), ends(1, 2), ends(1, 3), ends(2, 1), ends(2, 2), ends(2, 3)}), (V{0, 0, 0, 6, 8, 24}));
    // An element that is not a beam counts as answered: the error code is 0, the length 0 and a
    // line is printed. A caller that looks at the code alone cannot tell it from a beam of length
    // 0.
    QIF_BEAM_LENGTH(2, length, ends, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(length, 0.0f);
    EXPECT_TRUE(printed(iw(), "Element number        2 has no length since it is not a beam"));
    // Element 7 cannot be read, which is a real failure: the code is not 0 and the report names
    // the routine and the data type.
    QIF_BEAM_LENGTH(7, length, ends, ierr);
    EXPECT_NE(ierr, 0);
    const Lines l = iw();
    EXPECT_TRUE(printed(l, "Error status from QIFTOOL routine GRES73 is"));
    EXPECT_TRUE(printed(l, "when processing datatype GELMNT1"));
}

TEST_F(ElementReferences, TheBeamOfAFirstLevelModel) {
    copy_files({"T1.FEM"});
    load(1);
    float length = 0;
    tuvel::Table2<float, 2, 3> ends;
    int ierr = 9;
    QIF_BEAM_LENGTH(1, length, ends, ierr);
    EXPECT_EQ(ierr, 0);
    // The root of 9 + 16 + 144 = 169 is 13.
    EXPECT_EQ(length, 13.0f);   // (3, 4, 12)
    const Got g = gf1("ECCNO", 1);
    // A beam without eccentricities gives no values and status 0, so an empty list is a valid
    // answer and not an error.
    EXPECT_EQ(g.n, 0);
    EXPECT_EQ(g.status, 0);
}

TEST_F(ElementReferences, FileExtensionsAreSetAndGot) {
    tuvel::FText<20> ext(".DAT");
    // The prefix SET- stores the text under the type that follows it; the bare type reads it back
    // into the same argument.
    QIFEXT("SET-QIU", ext);
    tuvel::FText<20> got;
    QIFEXT("QIU", got);
    EXPECT_EQ(got.trimmed(), ".DAT");
    QIFEXT("FEM", got);
    EXPECT_EQ(got.trimmed(), ".FEM");
    tuvel::FText<20> back(".QIU");
    // The extension is kept between calls, so .QIU is put back before the test ends and does not
    // leave .DAT behind for other users of the setting.
    QIFEXT("SET-QIU", back);
    // got still holds .FEM from the call before, so the blank result shows that an unknown type
    // clears the text.
    QIFEXT("XYZ", got);
    EXPECT_EQ(got.trimmed(), "");
    EXPECT_TRUE(printed(iw(), "QIFEXT called with unknown file type: XYZ"));
}

TEST_F(ElementReferences, SetsAndConcepts) {
    copy_files({"T5.FEM"});
    load(5);
    int n = 0;
    // The return value is the status of a read outside the pointer table, yet the count of 6 is
    // complete. Callers should go by n and not expect a return of 0.
    EXPECT_EQ(GetSetMemberCount(1, n), 7305);
    EXPECT_EQ(n, 6);
    std::vector<int> members(8, 0);
    // Six members go into room for eight, and the last two entries keep their 0.
    GetSetMembers(1, 8, members);
    EXPECT_EQ(members, (I{1, 2, 3, 4, 5, 6, 0, 0}));
    std::vector<int> few(4, 0);
    // When the room is too small, the members that fit are still stored and the return value is
    // -1.
    EXPECT_EQ(GetSetMembers(1, 4, few), -1);
    EXPECT_EQ(few, (I{1, 2, 3, 4}));
    iw();

    int nsets = 0, maxlen = 0;
    EXPECT_EQ(GetSetNumber(nsets, maxlen), 0);
    // Three set records lead to one set, so the number of records printed below must not be taken
    // for the number of sets.
    EXPECT_EQ(nsets, 1);
    EXPECT_EQ(maxlen, 6);
    Lines l = iw();
    EXPECT_TRUE(printed(l, "GetSetNumber: Number of Set records: 3"));
    EXPECT_TRUE(printed(l, "Maximum length of Set name: 6"));

    std::vector<int> numbers(1, 0);
    // Names are handed over in one string with 20 characters to a name, so room for one set means
    // 20 blanks.
    std::string names(20, ' ');
    EXPECT_EQ(GetSetNames(1, numbers, names), 0);
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(tuvel::FText<20>(names).trimmed(), "LEGS;");

    std::vector<float> values(4, -1.0f);
    int count = 0, ierr = 9;
    GETCAT(1, "SPROSECT", values, 4, count, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(V(values.begin(), values.begin() + 2), (V{0.5f, 0.25f}));
    // A concept without the property asked for is no error: the code is 0 and the count 0.
    GETCAT(2, "SPROSECT", values, 4, count, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(count, 0);
    std::vector<float> one(2, -1.0f);
    // The vector has one entry more than the room passed in, so a write past the limit would show.
    // The count is 2, the number of values that exist and not the number stored, which tells a
    // caller how much room to provide.
    GETCAT(1, "SPROSECT", one, 1, count, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(one[1], -1.0f);
    l = iw();
    EXPECT_TRUE(printed(l, "GETCAT: Error from QIFTOOL:"));
    EXPECT_TRUE(printed(l, "NDATA NOW GREATER THAN NRARR !"));
}

TEST_F(ElementReferences, NodeSetsAndNonSelectors) {
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // load reads it.
    std::ofstream(dir.file("T6.FEM"))
        << "IDENT     1.00000000E+00  6.00000000E+00  0.00000000E+00  0.00000000E+00\n"
           "GSETMEMB  6.00000000E+00  1.00000000E+00  1.00000000E+00  1.00000000E+00\n"
           "          0.00000000E+00  3.00000000E+00  0.00000000E+00  0.00000000E+00\n"
           "SCONPLIS  5.00000000E+00  1.00000000E+00  1.00000000E+00  2.00000000E+00\n"
           "          5.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
           "SCONPLIS  5.00000000E+00  2.00000000E+00  3.00000000E+00  1.00000000E+00\n"
           "          5.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
           "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n";
    load(6);
    int nsets = 9, maxlen = 9;
    EXPECT_EQ(GetSetNumber(nsets, maxlen), 0);
    // The one set holds nodes, not elements: its type word is 1, against 2 for an element set. The
    // result is 0 sets with a return of 0, and the start value 9 shows that it was written.
    EXPECT_EQ(nsets, 0);
    EXPECT_TRUE(printed(iw(), "No Sets containing elements."));
    std::vector<float> values(4);
    int count = 0, ierr = 0;
    // Concept 1 has the single pair (2, 5), whose first number does not mark a selector, so the
    // query refuses it with -1.
    GETCAT(1, "SPROSECT", values, 4, count, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(printed(iw(), "Only selectors are treated in SCONPLIS"));
    GETCAT(2, "SPROSECT", values, 4, count, ierr);   // three pairs promised, one held
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(printed(iw(), " *** ERROR: SCONPLIS pair list exceeds its limit of 1"));
}

TEST_F(ElementReferences, AModelWithoutSetsCannotCountThem) {
    copy_files({"T1.FEM"});
    load(1);
    int nsets = 0, maxlen = 0;
    // Here the model has no set records to count, which is a failure with -5, unlike a model that
    // has sets but none of elements.
    EXPECT_EQ(GetSetNumber(nsets, maxlen), -5);
    EXPECT_TRUE(printed(iw(), "Qiftool GNRC73 failed:"));
}

TEST_F(ElementReferences, CornersOfAFlatSet) {
    // One plate in z = 2 with the corners (1, 2), (4, 2), (4, 7), (1, 7).
    std::ofstream(dir.file("T9.FEM"))
        << "IDENT     1.00000000E+00  9.00000000E+00  0.00000000E+00  0.00000000E+00\n"
           "GCOORD    1.00000000E+00  1.00000000E+00  2.00000000E+00  2.00000000E+00\n"
           "GCOORD    2.00000000E+00  4.00000000E+00  2.00000000E+00  2.00000000E+00\n"
           "GCOORD    3.00000000E+00  4.00000000E+00  7.00000000E+00  2.00000000E+00\n"
           "GCOORD    4.00000000E+00  1.00000000E+00  7.00000000E+00  2.00000000E+00\n"
           "GELMNT1   1.00000000E+00  1.00000000E+00  2.40000000E+01  0.00000000E+00\n"
           "          1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00\n"
           "GSETMEMB  6.00000000E+00  1.00000000E+00  1.00000000E+00  2.00000000E+00\n"
           "          0.00000000E+00  1.00000000E+00  0.00000000E+00  0.00000000E+00\n"
           "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n";
    load(9);
    float x0, y0, z0, x1, y1, z1;
    EXPECT_EQ(GetSetBoundary(1, x0, y0, z0, x1, y1, z1), 0);
    // The three smallest coordinates come first and the three largest after them, in the order x,
    // y, z.
    EXPECT_EQ((V{x0, y0, z0, x1, y1, z1}), (V{1, 2, 2, 4, 7, 2}));
    tuvel::Table2<float, 4, 3> c;
    EXPECT_EQ(GetSetCorners(1, c), 0);
    V got;
    for (int k = 1; k <= 4; ++k)
        for (int j = 1; j <= 3; ++j) got.push_back(c(k, j));
    // The corners run with x fastest: (1, 2), (4, 2), (1, 7), (4, 7). This is not the order around
    // the plate in which its nodes are numbered, so the last two are swapped against nodes 3 and
    // 4.
    EXPECT_EQ(got, (V{1, 2, 2, 4, 2, 2, 1, 7, 2, 4, 7, 2}));
    const Lines l = iw();
    EXPECT_TRUE(printed(l, "Qiftool GetSetCorners entered for ISET= 1"));
    EXPECT_TRUE(printed(l, "Qiftool GetSetCorners NMEM= 1"));
    EXPECT_TRUE(printed(l, " XYZCN(4)="));
}

TEST_F(ElementReferences, ASetRecordLongerThanTheBufferIsReadToItsEnd) {
    // Set 1 of 1100 members in one record of 1105 fields.
    std::vector<float> v = {1105, 1, 1, 2, 0};
    // Five leading fields and 1100 members make the 1105 of the first word. The padding that
    // follows brings the list to 1108 values, and the three extra zeros must not be counted as
    // members.
    for (int m = 1; m <= 1100; ++m) v.push_back(static_cast<float>(m));
    while (v.size() % 4 != 0) v.push_back(0.0f);
    std::string text = "IDENT     1.00000000E+00  3.00000000E+00  0.00000000E+00  0.00000000E+00\n";
    // Reading v[i + 3] stays within the vector because the size was made a multiple of four just
    // before.
    for (std::size_t i = 0; i < v.size(); i += 4) {
        // A line takes 8 + 4 * 16 = 72 characters plus the newline and the closing null, 74 in
        // all, so 80 are enough.
        char line[80];
        std::snprintf(line, sizeof line, "%-8s%16.8E%16.8E%16.8E%16.8E\n", i == 0 ? "GSETMEMB" : "", v[i], v[i + 1],
                      v[i + 2], v[i + 3]);
        text += line;
    }
    text += "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n";
    std::ofstream(dir.file("T3.FEM")) << text;
    load(3);
    int n = 0;
    GetSetMemberCount(1, n);
    EXPECT_EQ(n, 1100);
    // There is room for 100 members more than the set has; those entries must keep their 0.
    std::vector<int> members(1200, 0);
    GetSetMembers(1, 1200, members);
    std::vector<int> want(1200, 0);
    for (int m = 1; m <= 1100; ++m) want[static_cast<std::size_t>(m - 1)] = m;
    EXPECT_EQ(members, want);
}

}  // namespace
