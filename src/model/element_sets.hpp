#pragma once
// Named element sets ("GSETMEMB", "TDSETNAM") and the property values of a structure concept
// ("SCONPLIS", "SPROSELE", "SPRO..." records) of the selected superelement.
#include <span>

#include "platform/table.hpp"
#include "platform/text_args.hpp"

inline constexpr int SET_RECORD_WORDS = 1024;   // words read of one "GSETMEMB" record at a time
inline constexpr int CONCEPT_RECORD_WORDS = 200;

// Number of element sets and the longest set name + 2. Returns 0, or -5 when the set records
// cannot be counted (a missing group included; only an unknown kind is excused).
int GetSetNumber(int& NSETS, int& MAXLEN);

// Number of members of set ISET over all its records. Returns the results layer's final status
// (7305 or 7306 at the normal end).
int GetSetMemberCount(int ISET, int& NMEM);

// The members of set ISET into MEMBERS, which holds at most NMAX of them (and its own size);
// records longer than the read buffer are read to their end. Returns as GetSetMemberCount, or -1
// after the bounds line when the members do not fit.
int GetSetMembers(int ISET, int NMAX, std::span<int> MEMBERS);

// Numbers and names ("name;" each) of the element sets 1 to NCOUNT. Returns 0; 2 when the sets
// have no names; -4 / -5 the names / set records cannot be counted; -6 NAMES too short.
int GetSetNames(int NCOUNT, std::span<int> NUMBERS, tuvel::TextField NAMES);

// Bounding box of the nodes of the element members of set ISET. Returns 0 or a negative status.
int GetSetBoundary(int ISET, float& XMIN, float& YMIN, float& ZMIN, float& XMAX, float& YMAX, float& ZMAX);

// The four corners (corner k, coordinate j) of the box of set ISET in its flat plane.
int GetSetCorners(int ISET, tuvel::Table2<float, 4, 3>& XYZCN);

// The values of property kind CKIND ("SPROSECT" ... "SPROPILE") reachable from structure concept
// ICON, at most NRARR of them (and RARR's size) into RARR; NDATA their number. IERR 0 or -1
// (NDATA = NRARR + 1 when more values were found than fit).
void GETCAT(int ICON, tuvel::TextIn CKIND, std::span<float> RARR, int NRARR, int& NDATA, int& IERR);
