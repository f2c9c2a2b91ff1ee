// Building the superelement hierarchy from hand-typed model files, and walking it.
#include "model/hierarchy_building.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/hierarchy.hpp"
#include "model/model_files.hpp"
#include "../runtime/unit_capture.hpp"
#include "model_fixture.hpp"
#include "runtime/message_module.hpp"

namespace {

using V = std::vector<float>;

// Column-major 4 x 4 of a rotation given by its columns and a shift.
V matrix(V c1, V c2, V c3, V shift) {
    return {c1[0], c1[1], c1[2], 0, c2[0], c2[1], c2[2], 0, c3[0], c3[1], c3[2], 0, shift[0], shift[1], shift[2], 1};
}
// A only shifts by -10 along x. B and C turn x onto -y and y onto x, and B also shifts by -20. A
// and C do not commute, so their product reveals the order of multiplication.
const V A = matrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-10, 0, 0});
const V B = matrix({0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {-20, 0, 0});
const V C = matrix({0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0});

V with_key(float key, const V& m) {
    V r{key};
    r.insert(r.end(), m.begin(), m.end());
    return r;
}
// a x b, column-major.
V product(const V& a, const V& b) {
    V r(16, 0.0f);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) r[static_cast<std::size_t>(i + 4 * j)] += a[static_cast<std::size_t>(i + 4 * k)] * b[static_cast<std::size_t>(k + 4 * j)];
    return r;
}

class Hierarchy : public model_test::ModelDatabase {
protected:
    // A nonzero status turns each listing line into a test failure, so a test that expects 1 from
    // build also requires an empty listing. The tests that expect -1 call QIFHIR directly.
    int build(int top, const char* update = "UPDATE") {
        open_database();
        int ierr = 0;
        QIFHIR("", "", update, prefix, "", top, "NONE", 1, 4, 0, ierr);
        if (ierr != 0)
            for (const auto& l : iw()) ADD_FAILURE() << l;
        return ierr;
    }
};

TEST_F(Hierarchy, OneFirstLevelSuperelement) {
    copy_files({"T1.FEM"});
    ASSERT_EQ(build(1), 0);
    select_reference(1);
    // Read across these tests, the values are occurrence number, type, running number within the
    // type, level, the occurrence number again, parent, number of children and then the children.
    // The top carries itself as parent, and with no children the record ends at 0.
    EXPECT_EQ(record("HIERARCH", 1), (V{1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(count("HIERARCH"), 1);
    EXPECT_EQ(count("HSUPTRAN"), 0);
    EXPECT_EQ(count("RSUPTRAN"), 0);
    EXPECT_EQ(record("GCOORD", 2), (V{2, 5, 1, 22}));
    std::vector<int> list(4, 0);
    int n = 0, st = 9;
    GESLST(1, list, n, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + n), (std::vector<int>{1}));
}

TEST_F(Hierarchy, TwoLevelsWithTwoOccurrencesOfOneType) {
    copy_files({"T1.FEM", "T2.FEM"});
    ASSERT_EQ(build(2), 0);
    select_reference(1);
    EXPECT_EQ(record("HIERARCH", 1), (V{1, 2, 1, 2, 1, 1, 2, 2, 3}));
    EXPECT_EQ(record("HIERARCH", 2), (V{2, 1, 1, 1, 2, 1, 0}));
    EXPECT_EQ(record("HIERARCH", 3), (V{3, 1, 2, 1, 3, 1, 0}));
    EXPECT_EQ(record("HSUPTRAN", 2), with_key(2, A));
    EXPECT_EQ(record("HSUPTRAN", 3), with_key(3, B));
    select_reference(2);
    // Reference 1 keeps HSUPTRAN under the number of the placed occurrence, while RSUPTRAN sits in
    // the occurrence's own reference under key 1. With one step between them both hold the same
    // matrix.
    EXPECT_EQ(record("RSUPTRAN", 1), with_key(1, A));
    EXPECT_EQ(record("GCOORD", 1), (V{1, 2, -3, 10})) << "T1.FEM read for occurrence 2";
    select_reference(3);
    EXPECT_EQ(record("RSUPTRAN", 1), with_key(1, B));
    EXPECT_EQ(record("GCOORD", 1), (V{1, 2, -3, 10})) << "T1.FEM read again for occurrence 3";
}

TEST_F(Hierarchy, ThreeLevelsChainTheTransformations) {
    copy_files({"T1.FEM", "T2.FEM", "T3.FEM"});
    ASSERT_EQ(build(3), 0);
    select_reference(1);
    EXPECT_EQ(record("HIERARCH", 2), (V{2, 2, 1, 2, 2, 1, 2, 3, 4}));
    tuvel::Table2<float, 4, 4> T;
    int ierr = 0;
    // The chain climbs from occurrence 3 through its parent 2 to 1. The matrix of the lower step
    // stands on the left: A for 3 within 2, then C for 2 within 1.
    TRANSFORMATION_CHAIN(3, 1, T, ierr);
    EXPECT_EQ(ierr, 0);
    const V AC = product(A, C);
    EXPECT_EQ(V(T.data(), T.data() + 16), AC);
    EXPECT_EQ(AC[12], -10.0f);   // C x A would put the shift at (0, 10, 0)
    EXPECT_EQ(AC[13], 0.0f);
    TRANSFORMATION_CHAIN(3, 2, T, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(V(T.data(), T.data() + 16), A);
    // Occurrence 3 lies below 2, so a climb from 2 cannot meet it. That gives -2, whereas a climb
    // stopped by the length limit gives -1.
    TRANSFORMATION_CHAIN(2, 3, T, ierr);
    EXPECT_EQ(ierr, -2);
    select_reference(3);
    EXPECT_EQ(record("RSUPTRAN", 1), with_key(1, AC));

    // Walks of the tree.
    select_reference(1);
    // A maximum that is too small still yields a list: with room for 3 of the 4 occurrences,
    // QIFGLS returns the first three and status 1. GESLST below returns -1 and no entries instead.
    const struct {
        const char* option;
        int maximum;
        std::vector<int> list;
        int status;
    } cases[] = {{"ALL", 10, {1, 2, 3, 4}, 0},
                 {"FIRST-LEVEL", 10, {3, 4}, 0},
                 {"HIGHER-LEVEL", 10, {1, 2}, 0},
                 {"ALL", 3, {1, 2, 3}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + std::to_string(c.maximum));
        std::vector<int> list(10, 0);
        int n = 0, st = 0;
        QIFGLS(1, c.option, c.maximum, list, n, st);
        EXPECT_EQ(st, c.status);
        EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + n), c.list);
    }
    std::vector<int> list(10, 0);
    int n = 0, st = 0;
    GESLST(1, list, n, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + n), (std::vector<int>{3, 4}));
    std::vector<int> one(1, 0);
    GESLST(1, one, n, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(printed(iw(), " *** ERROR: first-level list exceeds its limit of 1"));
}

TEST_F(Hierarchy, MissingFilesEndTheBuild) {
    open_database();
    int ierr = 0;
    QIFHIR("", "", "UPDATE", prefix, "", 2, "NONE", 1, 4, 0, ierr);
    EXPECT_EQ(ierr, -1);
    std::vector<std::string> l = iw();
    EXPECT_TRUE(printed(l, "FILE NOT FOUND"));
    EXPECT_TRUE(printed(l, "Cannot read " + prefix + "T2.FEM"));
    EXPECT_TRUE(printed(l, "ERROR FROM TRANSFERRING SUPERELEMENT 2"));

    // The same database stays open after the failure. With T2.FEM present the build gets past the
    // top and stops at the type it places, where the error says READING instead of TRANSFERRING.
    copy_files({"T2.FEM"});
    QIFHIR("", "", "UPDATE", prefix, "", 2, "NONE", 1, 4, 0, ierr);
    EXPECT_EQ(ierr, -1);
    l = iw();
    EXPECT_TRUE(printed(l, "Cannot read " + prefix + "T1.FEM"));
    EXPECT_TRUE(printed(l, "ERROR FROM READING SUPERELEMENT 1"));
}

TEST_F(Hierarchy, NamesAreUsedExactly) {
    // Only t1.fem exists while the build asks for T1.FEM, so the expected -1 needs a file system
    // that distinguishes case.
    copy_as("T1.FEM", "t1.fem");
    open_database();
    int ierr = 0;
    QIFHIR("", "", "UPDATE", prefix, "", 1, "NONE", 1, 4, 0, ierr);
    EXPECT_EQ(ierr, -1);
}

}  // namespace

namespace {

// Interface-file lines of one record, (A8,1P,4E16.8) with the last line filled up with zeros.
std::string rec(const char* name, V v) {
    while (v.size() % 4 != 0 || v.empty()) v.push_back(0.0f);
    std::string out;
    // Padding has made the size a multiple of four and at least four, so v[i + 3] stays in range.
    // The 18 values of HSUPTRAN become 20 and fill five lines.
    for (std::size_t i = 0; i < v.size(); i += 4) {
        // A line needs 8 + 4 x 16 characters, a newline and the closing null, 74 in all, for names
        // of up to eight characters.
        char line[80];
        std::snprintf(line, sizeof line, "%-8s%16.8E%16.8E%16.8E%16.8E\n", i == 0 ? name : "", v[i], v[i + 1], v[i + 2],
                      v[i + 3]);
        out += line;
    }
    return out;
}
V hsuptran(float key, const V& m) {
    // In the file the record starts with its own length: 18 = length + key + 16 matrix values. The
    // database records compared through with_key lack that first value.
    V r{18, key};
    r.insert(r.end(), m.begin(), m.end());
    return r;
}

TEST_F(Hierarchy, ATopFileWithItsOwnHierarchyIsCopiedAndItsOccurrencesTransferred) {
    copy_files({"T1.FEM", "T4.FEM"});
    // Status 1 goes with a hierarchy taken from the top file, whose occurrences still have to be
    // transferred, here by QIFQIN. The 0 in the third value below, where a built record has 1,
    // shows that the record was not rebuilt.
    ASSERT_EQ(build(4), 1);
    select_reference(1);
    EXPECT_EQ(record("HIERARCH", 1), (V{1, 4, 0, 2, 1, 1, 2, 2, 3}));
    EXPECT_EQ(count("RSUPTRAN"), 0);
    iw();
    const int list[2] = {2, 3};
    int ierr = 9;
    QIFQIN(list, 2, "ONE", "ALL", "KEEP", prefix, "FEM", "NONE", 1, 4, 1, ierr);
    EXPECT_EQ(ierr, 0);
    const std::vector<std::string> l = iw();
    int reading = 0;
    for (const auto& s : l) reading += s.find("Reading " + prefix + "T1.FEM") != std::string::npos;
    // Both occurrences are of type 1, and T1.FEM is announced once for the two, yet each receives
    // its own matrix.
    EXPECT_EQ(reading, 1);
    select_reference(2);
    EXPECT_EQ(record("RSUPTRAN", 1), with_key(1, A));
    EXPECT_EQ(record("GCOORD", 2), (V{2, 5, 1, 22}));
    select_reference(3);
    EXPECT_EQ(record("RSUPTRAN", 1), with_key(1, B));
    EXPECT_EQ(record("IDENT", 1), (V{1, 1, 0}));
}

TEST_F(Hierarchy, AnUnreadableOccurrenceFailsTheTransferAfterEveryFileIsTried) {
    copy_files({"T4.FEM"});
    ASSERT_EQ(build(4), 1);
    iw();
    const int list[2] = {2, 3};
    int ierr = 0;
    QIFQIN(list, 2, "ALL", "ALL", "KEEP", prefix, "FEM", "NONE", 1, 4, 0, ierr);
    EXPECT_EQ(ierr, -1);
    int cannot = 0;
    for (const auto& s : iw()) cannot += s.find("Cannot read " + prefix + "T1.FEM") != std::string::npos;
    // Two messages for one file name: after occurrence 2 fails, occurrence 3 is still tried.
    EXPECT_EQ(cannot, 2);
}

TEST_F(Hierarchy, BrokenHierarchiesAreReportedNotWalked) {
    // Child 5 has no record; 6 and 7 are each other's parents.
    std::ofstream(dir.file("T9.FEM")) << rec("IDENT", {2, 9, 0}) << rec("HIERARCH", {10, 1, 9, 0, 2, 1, 1, 2, 2, 5})
                                      << rec("HIERARCH", {8, 2, 1, 0, 1, 2, 1, 0})
                                      << rec("HIERARCH", {8, 6, 1, 0, 1, 6, 7, 0})
                                      << rec("HIERARCH", {8, 7, 1, 0, 1, 7, 6, 0}) << rec("HSUPTRAN", hsuptran(6, A))
                                      << rec("HSUPTRAN", hsuptran(7, A)) << rec("IEND", {0});
    ASSERT_EQ(build(9), 1);
    select_reference(1);
    iw();
    std::vector<int> list(10, 0);
    // Starting n at 9 shows that QIFGLS resets it. Occurrence 2 is intact, yet the missing 5
    // leaves no partial list.
    int n = 9, st = 0;
    QIFGLS(1, "ALL", 10, list, n, st);
    EXPECT_NE(st, 0);
    EXPECT_EQ(n, 0);
    GESLST(1, list, n, st);
    EXPECT_NE(st, 0);
    EXPECT_EQ(n, 0);
    std::vector<std::string> l = iw();
    EXPECT_TRUE(printed(l, "ERROR RETURN FROM QIFGLS, IHA =       5"));
    EXPECT_TRUE(printed(l, "ERROR RETURN FROM GESLST, IHA =       5"));

    tuvel::Table2<float, 4, 4> T;
    // From 6 the climb goes to 7, back to 6 and so on without reaching 1, and ends at the limit
    // with -1.
    TRANSFORMATION_CHAIN(6, 1, T, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(printed(iw(), " *** ERROR: superelement hierarchy exceeds its limit of 100"));
}

TEST_F(Hierarchy, ATypeThatPlacesItselfStopsAtTheLevelLimit) {
    // The third value of GELMNT2 is the type placed. Here it is 7 itself, so each level brings
    // another one below it until the build gives up.
    std::ofstream(dir.file("T7.FEM")) << rec("IDENT", {2, 7, 0}) << rec("GELMNT2", {1, 0, 7, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})
                                      << rec("IEND", {0});
    open_database();
    int ierr = 0;
    QIFHIR("", "", "UPDATE", prefix, "", 7, "NONE", 1, 4, 0, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(printed(iw(), " *** ERROR: superelement hierarchy exceeds its limit of 100"));
}

TEST_F(Hierarchy, BuilderChecks) {
    copy_files({"T1.FEM", "T2.FEM"});
    ASSERT_EQ(build(2), 0);
    iw();
    std::vector<float> small(7);
    int n = 0, ierr = 0;
    CREHIR(1, 2, 4, n, 7, small, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(printed(iw(), "ERROR FROM CREHIR, SIZE OF RBUF TOO SMALL."));
    CREHSU(1, 2, 5, 1, ierr);
    EXPECT_EQ(ierr, -1);
    // This message is looked up in the first line of the message buffer, not in the listing.
    // Clearing the buffer afterwards keeps the text from reaching a later test.
    EXPECT_EQ(tuvel::FText<80>(MESSAGE_BUFFER_LINE(1)).trimmed(), "ERROR FROM CREHSU");
    MSG_CLEAR();
}

TEST(HierarchyStack, OverflowAndUnderflowEndTheRun) {
    tuvel_test::UnitCapture print(6);
    int nstars = 5, mstaru = 3;
    MESSAG(6, nstars, mstaru);
    STACK_CLEAR();
    for (int i = 0; i < HIERARCHY_STACK_SIZE; ++i) IPUSH(i);
    // EXPECT_EXIT runs the call in a child process, so the stack here stays full. The STACK_CLEAR
    // that follows is what prepares the underflow check.
    EXPECT_EXIT(IPUSH(1), ::testing::ExitedWithCode(1), "");
    STACK_CLEAR();
    EXPECT_TRUE(STACK_EMPTY());
    int v = 0;
    EXPECT_EXIT(IPOP(v), ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> l = print.lines();
    const auto has = [&](const std::string& t) {
        for (const auto& x : l)
            if (x.find(t) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("ERROR RETURN FROM IPUSH, ERROR FLAG=    -2")) << ::testing::PrintToString(l);
    EXPECT_TRUE(has("ERROR RETURN FROM IPOP, ERROR FLAG=    -1"));
    EXPECT_TRUE(has("SYSTEM ERROR IN ROUTINE: IPUSH"));
    EXPECT_TRUE(has("SYSTEM ERROR IN ROUTINE: IPOP"));
    // The fatal calls ended only their child processes, so the stack here is still empty and
    // returns values last in, first out.
    IPUSH(4);
    IPUSH(5);
    IPOP(v);
    EXPECT_EQ(v, 5);
    IPOP(v);
    EXPECT_EQ(v, 4);
    CLEAR_WINDUP_FLAG();
}

}  // namespace
