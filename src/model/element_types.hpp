#pragma once
// The element-type catalogue: name, node count, node kinds and dimension class of every element
// type number of the model (1 to 70, and 100 to 163, the 21- to 27-node solids, which share row 71).
#include "platform/table.hpp"
#include "platform/text_args.hpp"

inline constexpr int ELEMENT_TYPE_ROWS = 71;
inline constexpr int ELEMENT_TYPE_MAX_NODES = 27;   // the 27-node solid, type 163

struct ElementTypeRow {
    tuvel::FText<30> name;                               // "*UNDEFINED" for rows without a name
    int nodes = 0;                                       // node count; 0 none, -1 variable (type 70); row 71 coded
    tuvel::Table1<int, ELEMENT_TYPE_MAX_NODES> kind{};   // per node: 0 corner, 1 mid-side, face or centre node
    int dimension = 0;                                   // 0 point, 1 line, 2 surface, 3 solid, -1 general matrix
    bool defined = false;                                // false: the type is refused whatever the row holds
};

struct ElementTypeTableBlock {
    tuvel::Table1<ElementTypeRow, ELEMENT_TYPE_ROWS> row;   // rows 1-70 types 1-70, row 71 types 100-163
};
extern const ElementTypeTableBlock ELEMENT_TYPE_TABLE;

// The row of type ITYP: types 1 to 70 the row of that number (ISTAT 0 when the row is defined,
// -1 when not); types 100 to 163 row 71 (ISTAT 0); any other type IROW 0 and ISTAT -1.
void ELEMENT_TYPE_INDEX(int ITYP, int& IROW, int& ISTAT);

// The node count of type ITYP (21 + the 1-bits of ITYP - 100 for types 100 to 163, -1 for type
// 70), ISTAT 0; a refused type gives NNODES 0 and ISTAT -1.
void ELBNNE(int ITYP, int& NNODES, int& ISTAT);

// MODE 1: the name of type ITYP, ISTAT 0; "*UNDEFINED" and ISTAT -2 for a refused type or one
// without a name. MODE 2: the type of NAME by the keyword matcher (parts between hyphens may be
// abbreviated): ITYP and ISTAT 0, or 100 and ISTAT 1 for the 21- to 27-node solids; no match, an
// ambiguous one or a refused row give ITYP 0 and ISTAT -3. Any other mode: ISTAT -1.
void ELEMENT_TYPE_NAME(int MODE, int& ITYP, tuvel::TextInOut NAME, int& ISTAT);

// The kind of node INODE of type ITYP: 0 corner, 1 other; -1 for a refused type; -2 for a node
// number outside 1 to the node count, after the message "ILLEGAL NODE NUMBER" (severity 0).
void ELEMENT_NODE_KIND(int ITYP, int INODE, int& KIND);

// The dimension class of type ITYP, ISTAT 0; class 0 and ISTAT -1 for a refused type.
void ELEMENT_DIMENSION_CLASS(int ITYP, int& ICLASS, int& ISTAT);
