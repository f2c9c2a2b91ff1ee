#pragma once
// The superelement table IAS of the element layer and the save and load of superelement data.
//
// Entry i of the table occupies words (i - 1) NIAS + 1 to i NIAS of CD array IAIAS: 1 SELTYP
// (user number of the superelement, negative for a trans-element, 0 none), 2 the element-type
// number (below 1: an empty entry), 3 the user's level, 4 for a trans-element the NSE of its type
// (minus its parent's type number), 5 a state word (-1 once loaded), 6 to NIAS carried along.
// The data of a superelement type lie in CD arrays named by the words of its pointer area; the
// CD-13 area holds the lengths the loader checks.

// Counts of the table: entries, words per entry, the CD array holding it.
struct SuperelementTableCounts {
    int NIASE = 0;
    int NIAS = 0;
    int IAIAS = 0;
};
inline SuperelementTableCounts SUPERELEMENT_TABLE_COUNTS;

// Loads one table entry for type IELT and enters it into the table; IPOS receives its word
// position, ISTAT 0, 1 (a trans-element without its parent, not entered) or a negative status.
void LIAS09(int IELT, int& IPOS, int& ISTAT);
// Word position of the first entry of type IELT; 0 for none, for IELT below 1 or a failed read.
int FIND_SUPERELEMENT_ENTRY(int IELT);
// Prints the table; ISTAT 0, -1 (a read failed) or -2 (a trans-element's word 4 disagrees with
// its type's NSE).
void PIAS05(int& ISTAT);
