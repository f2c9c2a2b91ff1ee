/*
 * Answers questions about an element type number: its table row, node count, name, dimension and
 * the kind of each node. The answers come from one constant table, which build_table fills from
 * the literal rows when the program starts. Queries that begin with a type number pass through
 * ELEMENT_TYPE_INDEX first, which accepts or refuses it and gives the row; the search by name
 * walks the rows instead. Types 100 to 163 share a single row, so their node count is worked out
 * from the number itself.
 */
#include "model/element_types.hpp"

#include <bit>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "runtime/message_module.hpp"
#include "runtime/text_utils.hpp"

namespace {

// The family spans 64 numbers, one for each combination of six optional nodes on top of the 21
// fixed ones; node_count reads the offset from 100 as six bits.
constexpr int FIRST_SOLID_FAMILY_TYPE = 100;
constexpr int LAST_SOLID_FAMILY_TYPE = 163;
constexpr int SOLID_FAMILY_ROW = 71;
// Also the name of some accepted types, such as 2 and 5, so it must not be used to tell whether a
// type exists. The defined flag decides that.
constexpr std::string_view UNDEFINED = "*UNDEFINED";

// One literal row. Its place in ROWS is its type number, so a row must never be inserted or
// removed in the middle.
struct RowData {
    std::string_view name;
    int nodes;
    int dimension;
    // Kept apart from the name: rows 53 and 54 have a name but are refused.
    bool defined;
    std::initializer_list<int> others;   // the nodes of kind 1
};

// Types 1 to 70 and the solid family, in row order.
const RowData ROWS[ELEMENT_TYPE_ROWS] = {
    {UNDEFINED, 0, 0, false, {}},                                               // 1
    {UNDEFINED, 2, 1, true, {}},                                                // 2
    {"MEMBRANE-3NODES", 3, 2, true, {}},                                        // 3
    {UNDEFINED, 0, 0, false, {}},                                               // 4
    {UNDEFINED, 4, 2, true, {}},                                                // 5
    {"MEMBRANE-6NODES", 6, 2, true, {4, 5, 6}},                                 // 6
    {UNDEFINED, 0, 0, false, {}},                                               // 7
    {"MEMBRANE-8NODES", 8, 2, true, {5, 6, 7, 8}},                              // 8
    {"MEMBRANE-4NODES", 4, 2, true, {}},                                        // 9
    {"TRUSS-2NODES", 2, 1, true, {}},                                           // 10
    {"MASS-1NODE", 1, 0, true, {}},                                             // 11
    {"MASS-2NODES", 2, 1, true, {}},                                            // 12
    {"DAMPER-2NODES", 2, 1, true, {}},                                          // 13
    {UNDEFINED, 0, 0, false, {}},                                               // 14
    {"BEAM-2NODES", 2, 1, true, {}},                                            // 15
    {"AXIAL-SPRING-2NODES", 2, 1, true, {}},                                    // 16
    {"AXIAL-DAMPER-2NODES", 2, 1, true, {}},                                    // 17
    {"SPRING-TO-GROUND", 1, 0, true, {}},                                       // 18
    {"DAMPER-TO-GROUND", 1, 0, true, {}},                                       // 19
    {"SOLID-20NODES", 20, 3, true, {2, 4, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20}},  // 20
    {"SOLID-8NODES", 8, 3, true, {}},                                           // 21
    {UNDEFINED, 0, 3, true, {}},                                                // 22
    {"BEAM-3NODES", 3, 1, true, {2}},                                           // 23
    {"SHELL-4NODES", 4, 2, true, {}},                                           // 24
    {"SHELL-3NODES", 3, 2, true, {}},                                           // 25
    {"SHELL-6NODES", 6, 2, true, {4, 5, 6}},                                    // 26
    {"SANDWICH-6NODES", 6, 2, true, {4, 5, 6}},                                 // 27
    {"SHELL-8NODES", 8, 2, true, {2, 4, 6, 8}},                                 // 28
    {"SANDWICH-8NODES", 8, 2, true, {2, 4, 6, 8}},                              // 29
    {"SOLID-15NODES", 15, 3, true, {2, 4, 6, 7, 8, 9, 11, 13, 15}},             // 30
    {"SOLID-10NODES", 10, 3, true, {2, 4, 6, 7, 8, 9}},                         // 31
    {"SOLID-6NODES", 6, 3, true, {}},                                           // 32
    {"SOLID-4NODES", 4, 3, true, {}},                                           // 33
    {"COMPOSITE-6NODES", 6, 2, true, {4, 5, 6}},                                // 34
    {"COMPOSITE-8NODES", 8, 2, true, {2, 4, 6, 8}},                             // 35
    {"TRANSITION-18NODES", 18, 3, true, {2, 3, 5, 7, 8, 10, 11, 13, 14, 16, 18}},  // 36
    {"TRANSITION-15NODES", 15, 3, true, {2, 3, 5, 6, 8, 10, 12, 13, 15}},       // 37
    {"TRANSITION-12NODES", 12, 3, true, {2, 3, 4, 6, 8, 11, 12}},               // 38
    {UNDEFINED, 0, 0, false, {}},                                               // 39
    {"SPRING-2NODES", 2, 1, true, {}},                                          // 40
    {"AXISYMMETRIC-3NODES", 3, 2, true, {}},                                    // 41
    {"AXISYMMETRIC-4NODES", 4, 2, true, {}},                                    // 42
    {"AXISYMMETRIC-6NODES", 6, 2, true, {4, 5, 6}},                             // 43
    {"AXISYMMETRIC-8NODES", 8, 2, true, {5, 6, 7, 8}},                          // 44
    {"PILE-SOIL-1NODE", 1, 1, true, {}},                                        // 45
    {UNDEFINED, 2, 1, true, {}},                                                // 46
    {UNDEFINED, 1, 1, true, {}},                                                // 47
    {UNDEFINED, 0, 0, false, {}},                                               // 48
    {UNDEFINED, 0, 0, false, {}},                                               // 49
    {UNDEFINED, 0, 0, false, {}},                                               // 50
    {"CONTACT-1+1NODE", 2, 1, true, {}},                                        // 51
    {"CONTACT-2+2NODES", 4, 1, true, {}},                                       // 52
    {"AXISYMMETRIC-CONTACT-2+2NODES", 0, 0, false, {}},                         // 53
    {"CONTACT-3+3NODES", 0, 0, false, {}},                                      // 54
    {"AXISYMMETRIC-CONTACT-3+3NODES", 6, 1, true, {}},                          // 55
    {"CONTACT-4+4NODES", 8, 2, true, {}},                                       // 56
    {"CONTACT-8+8NODES", 16, 2, true, {5, 6, 7, 8, 13, 14, 15, 16}},            // 57
    {"CONTACT-9+9NODES", 18, 2, true, {5, 6, 7, 8, 13, 14, 15, 16, 17, 18}},    // 58
    {"SHELL-DRILLING-3NODES", 3, 2, true, {}},                                  // 59
    {"SHELL-DRILLING-4NODES", 4, 2, true, {}},                                  // 60
    {"SHELL-9NODES", 9, 2, true, {2, 4, 6, 8, 9}},                              // 61
    {UNDEFINED, 0, 0, false, {}},                                               // 62
    {UNDEFINED, 3, 2, true, {}},                                                // 63
    {UNDEFINED, 4, 2, true, {}},                                                // 64
    {UNDEFINED, 0, 0, false, {}},                                               // 65
    {UNDEFINED, 0, 0, false, {}},                                               // 66
    {UNDEFINED, 0, 0, false, {}},                                               // 67
    {UNDEFINED, 0, 0, false, {}},                                               // 68
    {UNDEFINED, 0, 0, false, {}},                                               // 69
    {"GENERAL-MATRIX-ELEMENT", -1, -1, true, {}},                               // 70
    // 21 to 27 nodes: the 20-node solid's kinds, then every node from 21 on.
    {"SOLID-21-T0-27-NODES", 21, 3, true,
     {2, 4, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 21, 22, 23, 24, 25, 26, 27}},   // 71
};

ElementTypeTableBlock build_table() {
    ElementTypeTableBlock t;
    for (int r = 1; r <= ELEMENT_TYPE_ROWS; ++r) {
        // Rows count from 1 in the table and from 0 in the literal array.
        const RowData& d = ROWS[r - 1];
        ElementTypeRow& row = t.row(r);
        row.name = d.name;
        row.nodes = d.nodes;
        row.dimension = d.dimension;
        row.defined = d.defined;
        // Nodes not listed in others must read as kind 0, so the whole array is cleared before the
        // listed ones are set.
        row.kind.fill(0);
        for (int node : d.others) row.kind(node) = 1;
    }
    return t;
}

// The node count of an accepted type on its row.
int node_count(int ITYP, int IROW) {
    // Each set bit of the offset adds one node. Type 100 has 21; type 105 has offset 5, binary
    // 101, and so 23; type 163 has all six bits and 27. ITYP must already be accepted, or the
    // offset has no meaning.
    if (IROW == SOLID_FAMILY_ROW) return 21 + std::popcount(static_cast<unsigned>(ITYP - FIRST_SOLID_FAMILY_TYPE));
    return ELEMENT_TYPE_TABLE.row(IROW).nodes;
}

}  // namespace

// Filled during static initialization. Static objects in other source files must not query it from
// their constructors, as the order between files is not fixed.
const ElementTypeTableBlock ELEMENT_TYPE_TABLE = build_table();

// Type 105 gives row 71 and status 0; type 80 gives row 0 and -1. An undefined type up to 70, such
// as 4, still gets its own row number along with -1, so callers must test ISTAT and not IROW.
void ELEMENT_TYPE_INDEX(int ITYP, int& IROW, int& ISTAT) {
    if (ITYP >= 1 && ITYP <= 70) {
        IROW = ITYP;
        ISTAT = ELEMENT_TYPE_TABLE.row(IROW).defined ? 0 : -1;
    } else if (ITYP >= FIRST_SOLID_FAMILY_TYPE && ITYP <= LAST_SOLID_FAMILY_TYPE) {
        IROW = SOLID_FAMILY_ROW;
        ISTAT = 0;
    } else {
        IROW = 0;
        ISTAT = -1;
    }
}

// A count of 0 does not prove that the type was refused: type 22 is accepted with 0 nodes, and
// type 70 returns -1. Only ISTAT tells.
void ELBNNE(int ITYP, int& NNODES, int& ISTAT) {
    int irow = 0;
    ELEMENT_TYPE_INDEX(ITYP, irow, ISTAT);
    NNODES = ISTAT == 0 ? node_count(ITYP, irow) : 0;
}

// MODE 1 turns a number into a name, MODE 2 a name into a number. With another mode ISTAT is -1
// and both arguments stay unchanged.
void ELEMENT_TYPE_NAME(int MODE, int& ITYP, tuvel::TextInOut NAME, int& ISTAT) {
    if (MODE == 1) {
        int irow = 0;
        ELEMENT_TYPE_INDEX(ITYP, irow, ISTAT);
        if (ISTAT != 0) {
            NAME.assign(UNDEFINED);
            // Replaces the -1 of the index lookup, which here would read as a wrong MODE.
            ISTAT = -2;
            return;
        }
        const tuvel::FText<30>& name = ELEMENT_TYPE_TABLE.row(irow).name;
        NAME.assign(name.view());
        // An accepted type without a name of its own, such as 2, ends with -2 just like an unknown
        // one.
        ISTAT = name == UNDEFINED ? -2 : 0;
        return;
    }
    if (MODE == 2) {
        std::vector<std::string_view> names;
        // The names are added in row order, so the position of a match is the row number. The
        // views point into the constant table and stay valid during the search.
        for (const ElementTypeRow& row : ELEMENT_TYPE_TABLE.row) names.push_back(row.name.view());
        const int k = MATCH_KEYWORD(tuvel::TextIn(NAME.view()), tuvel::TextList(std::span<const std::string_view>(names)),
                                    ELEMENT_TYPE_ROWS);
        // Set in advance for the early return below: no match, or a match on an undefined row such
        // as 53, gives type 0 and -3.
        ITYP = 0;
        ISTAT = -3;
        if (k < 1 || !ELEMENT_TYPE_TABLE.row(k).defined) return;
        // The name fits all 64 types of the family. The first one, 100, is returned, and status 1
        // tells the caller that the number of nodes is still open.
        if (k == SOLID_FAMILY_ROW) {
            ITYP = FIRST_SOLID_FAMILY_TYPE;
            ISTAT = 1;
        } else {
            ITYP = k;
            ISTAT = 0;
        }
        return;
    }
    ISTAT = -1;
}

// KIND is 1 for the nodes listed in the row and 0 for the others: in type 20, node 1 gives 0 and
// node 2 gives 1. A refused type gives -1.
void ELEMENT_NODE_KIND(int ITYP, int INODE, int& KIND) {
    int irow = 0, istat = 0;
    ELEMENT_TYPE_INDEX(ITYP, irow, istat);
    if (istat != 0) {
        KIND = -1;
        return;
    }
    // The limit follows the exact type, so node 23 is accepted for type 105 but not for type 101,
    // which has 22. Type 70 has a count of -1, hence each node number is refused with -2.
    if (INODE < 1 || INODE > node_count(ITYP, irow)) {
        MSGPUT("ILLEGAL NODE NUMBER $$$$$$ ");
        MSG_FIELD_INT(INODE);
        MSGUSE(0);
        KIND = -2;
        return;
    }
    // INODE is a position within the node count, not the identity of an optional node. This works
    // for the family because nodes 21 to 27 all have kind 1.
    KIND = ELEMENT_TYPE_TABLE.row(irow).kind(INODE);
}

// Class 0 is returned for a refused type but also for accepted one-node types such as 11, so ISTAT
// must be read as well. Type 70 gives -1.
void ELEMENT_DIMENSION_CLASS(int ITYP, int& ICLASS, int& ISTAT) {
    int irow = 0;
    ELEMENT_TYPE_INDEX(ITYP, irow, ISTAT);
    ICLASS = ISTAT == 0 ? ELEMENT_TYPE_TABLE.row(irow).dimension : 0;
}
