// The element-type catalogue: the lookups of a type, the node counts of the 21- to 27-node
// solids, the node kinds and corner counts, the name lookup, and the illegal-node message.
#include "model/element_types.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "../runtime/unit_capture.hpp"
#include "runtime/message_module.hpp"
#include "runtime/settings.hpp"

using tuvel_test::UnitCapture;
using Lines = std::vector<std::string>;

namespace {

// Results of the four lookups for one type. Every number starts at -9, which no row of the
// expectation table uses, so an output the library leaves unassigned fails its comparison.
struct Lookup {
    int row = -9, index_status = -9, nodes = -9, nodes_status = -9, cls = -9, cls_status = -9, name_status = -9;
    std::string name;
};

// ELEMENT_TYPE_NAME gets the copy t because its type argument is also an output: mode 1 turns a
// number into a name, mode 2 a name into a number. Trimming lets the 30-character name compare
// equal to a plain literal.
Lookup lookup(int type) {
    Lookup l;
    ELEMENT_TYPE_INDEX(type, l.row, l.index_status);
    ELBNNE(type, l.nodes, l.nodes_status);
    ELEMENT_DIMENSION_CLASS(type, l.cls, l.cls_status);
    tuvel::FText<30> name("unset");
    int t = type;
    ELEMENT_TYPE_NAME(1, t, name, l.name_status);
    l.name = name.trimmed();
    return l;
}

TEST(ElementTypes, LookupsOfATypeNumber) {
    // Types 100 to 163 share row 71, yet 71 itself is refused with row 0. A refused number such as
    // 53 can still come back as its own row, so the status decides, not the row. Type 70 reports
    // -1 nodes with status 0, and types 2 and 22 pass the index lookup although they have no name.
    const struct {
        int type, row, index_status, nodes, nodes_status, cls, cls_status;
        const char* name;
        int name_status;
    } cases[] = {
        {15, 15, 0, 2, 0, 1, 0, "BEAM-2NODES", 0},
        {2, 2, 0, 2, 0, 1, 0, "*UNDEFINED", -2},
        {22, 22, 0, 0, 0, 3, 0, "*UNDEFINED", -2},
        {70, 70, 0, -1, 0, -1, 0, "GENERAL-MATRIX-ELEMENT", 0},
        {100, 71, 0, 21, 0, 3, 0, "SOLID-21-T0-27-NODES", 0},
        {131, 71, 0, 26, 0, 3, 0, "SOLID-21-T0-27-NODES", 0},
        {163, 71, 0, 27, 0, 3, 0, "SOLID-21-T0-27-NODES", 0},
        {1, 1, -1, 0, -1, 0, -1, "*UNDEFINED", -2},
        {53, 53, -1, 0, -1, 0, -1, "*UNDEFINED", -2},
        {54, 54, -1, 0, -1, 0, -1, "*UNDEFINED", -2},
        {0, 0, -1, 0, -1, 0, -1, "*UNDEFINED", -2},
        {-5, 0, -1, 0, -1, 0, -1, "*UNDEFINED", -2},
        {71, 0, -1, 0, -1, 0, -1, "*UNDEFINED", -2},
        {99, 0, -1, 0, -1, 0, -1, "*UNDEFINED", -2},
        {164, 0, -1, 0, -1, 0, -1, "*UNDEFINED", -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Lookup l = lookup(c.type);
        EXPECT_EQ(l.row, c.row);
        EXPECT_EQ(l.index_status, c.index_status);
        EXPECT_EQ(l.nodes, c.nodes);
        EXPECT_EQ(l.nodes_status, c.nodes_status);
        EXPECT_EQ(l.cls, c.cls);
        EXPECT_EQ(l.cls_status, c.cls_status);
        EXPECT_EQ(l.name, c.name);
        EXPECT_EQ(l.name_status, c.name_status);
    }
    // The family name is stored with the digit zero after the T.
    EXPECT_EQ(ELEMENT_TYPE_TABLE.row(71).name.trimmed(), "SOLID-21-T0-27-NODES");
}

TEST(ElementTypes, NodeCountsOfTheSolidFamily) {
    // Each of the six low bits of type - 100 adds one node to the basic 21. Type 137 gives 37,
    // binary 100101, so three bits and 24 nodes.
    for (int type = 100; type <= 163; ++type) {
        int n = 0, st = -9;
        ELBNNE(type, n, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(n, 21 + std::popcount(static_cast<unsigned>(type - 100))) << type;
    }
}

// Kinds of nodes 1 to n in order, 0 for a corner and 1 for any other node. A count of zero or
// below gives an empty vector.
std::vector<int> kinds(int type) {
    int n = 0, st = 0;
    ELBNNE(type, n, st);
    std::vector<int> k;
    for (int node = 1; node <= n; ++node) {
        int kind = -9;
        ELEMENT_NODE_KIND(type, node, kind);
        k.push_back(kind);
    }
    return k;
}

TEST(ElementTypes, NodeKindsAndCornerCounts) {
    EXPECT_EQ(kinds(15), (std::vector<int>{0, 0}));
    EXPECT_EQ(kinds(23), (std::vector<int>{0, 1, 0}));
    // The 27-node solid is the 20-node one followed by seven non-corner nodes, and type 100 keeps
    // just the first of those seven.
    std::vector<int> solid27 = kinds(20);
    solid27.insert(solid27.end(), 7, 1);
    EXPECT_EQ(kinds(163), solid27);
    EXPECT_EQ(kinds(100), std::vector<int>(solid27.begin(), solid27.begin() + 21));
    const struct {
        int corners;
        std::vector<int> types;
    } shapes[] = {{8, {20, 21}}, {6, {30}}, {4, {31, 33}}, {4, {28, 29, 35, 61}}, {3, {26, 27, 34}}, {8, {57, 58}}};
    for (const auto& s : shapes) {
        for (int type : s.types) {
            const std::vector<int> k = kinds(type);
            EXPECT_EQ(std::count(k.begin(), k.end(), 0), s.corners) << type;
        }
    }
}

class NodeKindMessages : public ::testing::Test {
protected:
    // The message module and the unit numbers are global, so each test starts from a reset state
    // and resets the module again afterwards.
    void SetUp() override {
        RESET_MESSAGE_MODULE();
        UNIT_NUMBERS = UnitNumbersBlock{};
    }
    void TearDown() override { RESET_MESSAGE_MODULE(); }
};

TEST_F(NodeKindMessages, IllegalNodesAndRefusedTypes) {
    // Nodes 0 and 21 lie just outside the 1 to 20 of type 20, and type 70 has no valid node at
    // all. A refused type returns -1 without a message, an illegal node -2 with one.
    const struct {
        int type, node, result;
        Lines listing;
    } cases[] = {
        {20, 21, -2, {"ILLEGAL NODE NUMBER     21"}},
        {20, 0, -2, {"ILLEGAL NODE NUMBER      0"}},
        {70, 1, -2, {"ILLEGAL NODE NUMBER      1"}},
        {53, 1, -1, {}},
        {20, 20, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.node));
        UnitCapture listing(6);
        RESET_MESSAGE_MODULE();
        int ns = 5, mu = 3;
        MESSAG(6, ns, mu);
        int kind = -9;
        ELEMENT_NODE_KIND(c.type, c.node, kind);
        EXPECT_EQ(kind, c.result);
        Lines got;
        // Blank lines are skipped, which also keeps substr from throwing on npos; leading blanks
        // are cut, while those before the number still count.
        for (const auto& l : listing.lines())
            if (l.find_first_not_of(' ') != std::string::npos) got.push_back(l.substr(l.find_first_not_of(' ')));
        EXPECT_EQ(got, c.listing);
    }
}

TEST(ElementTypes, TypeOfAName) {
    // Case is ignored and some shortened names are accepted, but SOLID-2 is refused where SOLID-21
    // is not. The family name cannot tell its 64 types apart, so it yields the first, 100, with
    // status 1.
    const struct {
        const char* name;
        int type, status;
    } cases[] = {
        {"BEAM-2NODES", 15, 0},
        {"beam-2", 15, 0},
        {"M-3", 3, 0},
        {"SOLID-21-T0-27-NODES", 100, 1},
        {"solid-21", 100, 1},
        {"BEAM", 0, -3},
        {"SOLID-2", 0, -3},
        {"XYZ", 0, -3},
        {"*UNDEFINED", 0, -3},
        {"AXISYMMETRIC-CONTACT-2+2NODES", 0, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int type = -9, st = -9;
        ELEMENT_TYPE_NAME(2, type, c.name, st);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(st, c.status);
    }
    // Type 15 has a name, so only the unknown mode 3 can explain the -1 and the untouched text.
    int type = 15, st = 0;
    tuvel::FText<30> name("unset");
    ELEMENT_TYPE_NAME(3, type, name, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(name.trimmed(), "unset");
}

}  // namespace
