// The structural concept of each basic element from the concept mesh and concept records.
#include "structure/concept_mesh.hpp"

#include <gtest/gtest.h>

#include "structure_model_fixture.hpp"

namespace {

using namespace tuvel;
using structure_test::fem_record;
using I = std::vector<int>;

// A concept mesh record: field count, concept reference, group count, the groups.
std::string mesh_record(int reference, int groups, const std::vector<float>& values) {
    // The leading count covers the three header fields as well as the values, so nine values give
    // a count of 12.
    std::vector<float> v = {static_cast<float>(values.size() + 3), static_cast<float>(reference),
                            static_cast<float>(groups)};
    v.insert(v.end(), values.begin(), values.end());
    return fem_record("SCONMESH", v);
}
// A concept record whose value 5 is `second`.
std::string concept_record(int reference, int second, int extra = 0) {
    // The count covers the whole record, padding included: extra 2100 gives a record of 2105
    // values, with `second` still fifth.
    std::vector<float> v = {static_cast<float>(5 + extra), static_cast<float>(reference), 0.0f, 0.0f,
                            static_cast<float>(second)};
    v.resize(static_cast<std::size_t>(5 + extra), 1.0f);
    return fem_record("SCONCEPT", v);
}

class ConceptMesh : public structure_test::StructureModel {
protected:
    // Reads one column over the 1-based rows up to NBELM. Column 1 holds the concept reference and
    // column 2 that concept's value 5.
    static I column(int c) {
        I got;
        for (int r = 1; r <= IBELM_SCONMESH_DATA.NBELM; ++r) got.push_back(IBELM_SCONMESH_DATA(r, c));
        return got;
    }
    // The status starts at -99, so a call that left it unset could not pass for 0 or -1.
    static int build(int nbelm) {
        int status = -99;
        GET_SCONMESH_DATA(nbelm, status);
        return status;
    }
};

TEST_F(ConceptMesh, ElementGroupsGiveTheConceptOfEachElement) {
    // A group is kind, count, entries. Here 1,3,4,5,6 is skipped as kind 1, and 2,2,10,11 gives
    // rows 10 and 11 to concept 7.
    load(1, mesh_record(7, 2, {1, 3, 4, 5, 6, 2, 2, 10, 11}) +   // the kind-1 entries are not elements
                mesh_record(8, 2, {2, 1, 3, 1, 2, 1, 2}) +          // an element group before a kind-1 group
                mesh_record(9, 1, {2, 3, 11, 12, 99}) +             // later: overrides row 11; 99 is outside
                concept_record(7, 12) + concept_record(8, 4));
    EXPECT_EQ(build(12), 0);
    EXPECT_EQ(column(1), (I{0, 0, 8, 0, 0, 0, 0, 0, 0, 7, 9, 9}));
    EXPECT_EQ(column(2), (I{0, 0, 4, 0, 0, 0, 0, 0, 0, 12, 0, 0}));   // concept 9 has no concept record
}

TEST_F(ConceptMesh, EmptyTableAndMissingGroup) {
    load(2, mesh_record(7, 1, {2, 1, 1}));
    EXPECT_EQ(build(0), 0);
    EXPECT_EQ(IBELM_SCONMESH_DATA.NBELM, 0);
    EXPECT_TRUE(IBELM_SCONMESH_DATA.VALUES.empty());
    // The first file is closed and the table reset before the next load. The temporary int lives
    // until the call ends, long enough to serve as its status argument.
    CLOS73(0, *std::make_unique<int>(0));
    RESULT_FILE_TABLE.reset();
    load(3, concept_record(7, 12));
    EXPECT_EQ(build(3), 0);
    EXPECT_EQ(column(1), (I{0, 0, 0}));
}

TEST_F(ConceptMesh, ALongConceptRecordGivesItsValueFive) {
    load(4, mesh_record(5, 1, {2, 1, 2}) + concept_record(5, 33, 2100));
    EXPECT_EQ(build(2), 0);
    EXPECT_EQ(column(2), (I{0, 33}));
}

TEST_F(ConceptMesh, GroupsRunningPastTheRecordAreRefused) {
    // Groups start at index 4. In the first case five entries would fill 6 to 10 of a 7-value
    // record. A negative count is reported at its own index, 5. In the third, the second group's
    // count would be at index 8.
    const struct {
        std::vector<float> values;
        int groups;
        const char* line;
    } cases[] = {
        {{2, 5, 1, 2}, 1, " *** ERROR: SCONMESH RECORD exceeds its limit of 7, index 10"},
        {{2, -1, 1}, 1, " *** ERROR: SCONMESH RECORD exceeds its limit of 6, index 5"},
        {{2, 1, 1}, 2, " *** ERROR: SCONMESH RECORD exceeds its limit of 6, index 8"},
    };
    int top = 5;
    for (const auto& c : cases) {
        load(top++, mesh_record(7, c.groups, c.values));
        EXPECT_EQ(build(3), -1) << c.line;
        EXPECT_TRUE(printed(iw(), c.line)) << c.line;
        CLOS73(0, *std::make_unique<int>(0));
        RESULT_FILE_TABLE.reset();
    }
}

TEST_F(ConceptMesh, FailedReadAndAllocation) {
    // Kind 2, count 2000 and 2000 entries make a record of 2005 values.
    std::vector<float> many = {2, 2000};
    many.resize(2002, 1.0f);
    load(8, mesh_record(7, 1, many));
    EXPECT_EQ(build(3), -1);   // a record longer than the buffer
    SCONMESH_ALLOCATION_FAILS = true;
    EXPECT_EQ(build(3), -1);
    EXPECT_EQ(IBELM_SCONMESH_DATA.NBELM, 0);
}

}  // namespace
