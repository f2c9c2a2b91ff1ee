#pragma once
// The superelement hierarchy in the model database: the integer stack of the walks, the walks
// that list occurrences (QIFGLS, GESLST) and the transformation of an occurrence up its chain of
// parents (TRANSFORMATION_CHAIN).
//
// "HIERARCH" record words (word 1 the word count NW = 8 + n): 2 hierarchy index, 3 type number,
// 4 occurrence index, 5 level, 6 transformation reference, 7 parent index, 8 number of children
// n, 9 to 8 + n the children's indices. "HSUPTRAN": 2 the reference, 3 to 18 the 4 x 4 matrix of
// the occurrence relative to its parent, column by column. Both are read as the current input
// results file holds them; the caller selects the file.
#include <span>
#include <vector>

#include "platform/table.hpp"
#include "platform/text_args.hpp"

inline constexpr int HIERARCHY_STACK_SIZE = 200;    // two entries per open level
inline constexpr int HIERARCHY_LEVEL_LIMIT = 100;   // open levels of a walk
inline constexpr int HIERARCH_BUFFER_WORDS = 1024;  // words read of one "HIERARCH" record

struct HierarchyStackBlock {
    int count = 0;                                        // entries in use
    tuvel::Table1<int, HIERARCHY_STACK_SIZE> value{};     // entries 1 .. count
};
inline HierarchyStackBlock HIERARCHY_STACK;

void STACK_CLEAR();
// Pushes a value; a full stack (or a negative count) ends the run through the system-error exit.
void IPUSH(int value);
// Pops a value; an empty stack (or a count above 200) ends the run through the system-error exit.
void IPOP(int& value);
bool STACK_EMPTY();

// One "HIERARCH" record as read.
struct HierarchRecord {
    int NW = 0;
    int index = 0;                 // word 2
    int type = 0;                  // word 3
    int occurrence = 0;            // word 4
    int level = 0;                 // word 5
    int transformation = 0;        // word 6
    int parent = 0;                // word 7
    std::vector<int> children;     // words 9 to 8 + n (word 8 = n)
};

// Reads the "HIERARCH" record of hierarchy index IHA from the current input results file.
// Returns the results layer's status (0 read), or -1 when word 8 promises more children than the
// words read hold.
int READ_HIERARCH_RECORD(int IHA, HierarchRecord& rec);

// Lists the hierarchy indices below and including IHA, depth first, parents before children:
// OPTION "ALL", "FIRST-LEVEL" (level 1) or "HIGHER-LEVEL" (above 1); the start is tested by its
// children for the last two. At most MAXLST (and the list's size) are listed, else IERR 1.
// A record that cannot be read: "ERROR RETURN FROM QIFGLS, IHA = ..." (severity 2), NLIST 0 and
// the results layer's status (-1 for a record with missing children words); a walk deeper than
// 100 levels: the bounds line and -1. Without "HIERARCH" records: an empty list and 0.
void QIFGLS(int IHA, tuvel::TextIn OPTION, int MAXLST, std::span<int> LIST, int& NLIST, int& IERR);

// Lists the first-level occurrences below and including IHA (parents before children) in LIST,
// which must hold them all: an overflow gives the bounds line, NLIST 0 and -1. With at most one
// "HIERARCH" record the list is index 1 and NLIST the record count. Read errors as QIFGLS.
void GESLST(int IHA, std::span<int> LIST, int& NLIST, int& IERR);

// T := T(IHA) x T(parent) x ... up to (not including) the occurrence ISTOP, with T(m) the
// "HSUPTRAN" matrix of m. IERR 0; -2 the top was reached before ISTOP; -1 a read error or more
// than 100 hops (with the bounds line).
void TRANSFORMATION_CHAIN(int IHA, int ISTOP, tuvel::Table2<float, 4, 4>& T, int& IERR);
