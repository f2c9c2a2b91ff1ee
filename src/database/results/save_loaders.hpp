#pragma once
// The loaders of the save layer and the superelement store, as the save and load drivers call
// them. ADDF04 and STYP04 reach them through SAVE_LOADER_CALLEES (save_callees.hpp).
//
// Every routine reports through IERR of SAFE.
#include <span>

// Finds the next control block; ICON in: 0 a new record is expected, 1 step over the rest of the
// current record, 2 look at the current buffer first; out: 0 found (MARK, NMASK and MASK of
// SAVE_FILE_STATE set), 1 end of the save file, -1 a read failure taken as the end, -2 to -4 found
// after an anomaly. MARK: 2 words.
void LCON04(int& ICON, std::span<int> MARK);
// Takes the next NW words of the record's data stream into ARRAY (ISTYP 0), CD array IF from IP
// (1) or MD-file IF from value position IP (2).
void LOAD04(int NW, int IF, int IP, std::span<int> ARRAY, int ISTYP);
// Loads a supermatrix: IARR receives 41, IP the new MDI pointer; IFILE the MD-file of its blocks.
void LSPM04(int& IARR, int& IP, int& IFILE);
// Loads the matrix control data; IFLAG -4 restores the data base state.
void LMAC04(int IFLAG);
// Loads a triple table into CD array IA (data in CD arrays for ISTYP 1, on MD-files for 2); IPA
// receives its pointer and NWA its length.
void LCMD09(int IA, int ISTYP, int& IPA, int& NWA, int IFLAG);
// Loads an element-type record; IFILE: 2 words, the first the MD-file of supermatrix blocks.
void LTYP04(int IELT, int IAF, std::span<int> IFILE, int IFLAG);
// Stores the superelement data of type IELT named by the mask item ITEM; IAMASK receives the
// item's length.
void SSES09(int IELT, std::span<const int> ITEM, int& IAMASK, int IFLAG);
// Loads the superelement data of type IELT named by the mask item ITEM; IAMASK receives the
// item's length.
void LSES09(int IELT, std::span<const int> ITEM, int& IAMASK, int IFLAG);

// The bounds line of the loaders, " *** ERROR: <TABLE> exceeds its limit of <n>", on IW.
void save_limit_error(const char* TABLE, long long LIMIT);
// Words CD array IA can still take from its allocation pointer on.
int cd_array_room(int IA);
