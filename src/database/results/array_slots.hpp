#pragma once
// Array slots shared by the interface-file toolkit and the results layer of the database library.
//
// Each of the 99 slots stands for one in-core (CD) array of the library. The results layer holds
// the pointer tables it builds in core in slots of owner "PTAB73"; the toolkit and the library
// keep their own arrays in internal slots, which are never handed out or freed.
#include "platform/table.hpp"
#include "platform/text_args.hpp"

inline constexpr int ARRAY_SLOT_COUNT = 99;

struct ArraySlotTableBlock {
    tuvel::Table1<int, ARRAY_SLOT_COUNT> state{};                 // -2 not opened, 0 free, 1 in use, 2 internal
    tuvel::Table1<tuvel::FText<6>, ARRAY_SLOT_COUNT> owner{};     // "<NONE>", "TEBRIX", "QIFTOL" or the caller's name
    tuvel::Table1<tuvel::FText<50>, ARRAY_SLOT_COUNT> text{};     // "FREE", "NOT OPENED", "INTERNAL ..." or the caller's text
    int last_found = 0;                                           // slot found last by FIND_ARRAY_SLOT (0 none)
};
inline ArraySlotTableBlock ARRAY_SLOT_TABLE;

// Lays the slots out for NCDA in-core arrays as the toolkit start does: all not opened, 1 to NCDA
// free; with NCDA 50 or more, 11 to 44 internal to the library and 10, 45 to 50 to the toolkit;
// below 50, 7 to 10 to the toolkit.
void SET_UP_ARRAY_SLOTS(int NCDA);

// Takes the lowest free slot for OWNER (6 characters kept) and TEXT (50 kept): ISTAT 0, or -1
// when none is free.
void ALLOCATE_ARRAY_SLOT(tuvel::TextIn OWNER, tuvel::TextIn TEXT, int& ISLOT, int& ISTAT);

// Finds a slot in use of OWNER whose text begins with TEXT (its trailing blanks ignored),
// searching from ISLOT (1 to 99) or else from the slot after the one found last, wrapping round.
// Found: ISTAT 0, ISLOT the slot and the slot's full text copied into TEXT; else ISTAT 1.
void FIND_ARRAY_SLOT(tuvel::TextIn OWNER, tuvel::TextField TEXT, int& ISLOT, int& ISTAT);

// Frees slot ISLOT (-1: every slot in use). ISTAT 0 freed, 1 was free or not opened,
// -1 bad number, -2 internal slot (left as it is).
void FREE_ARRAY_SLOT(int ISLOT, int& ISTAT);
