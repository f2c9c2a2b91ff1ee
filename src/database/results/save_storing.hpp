#pragma once
// Storing library data on a save file: the set-up of the layer for a file, the control block of
// a new record, the data stream of the record's data blocks, the end blocks, and the stores of
// free data type 111, supermatrices, the matrix control data and element-type data.
//
// Every routine returns at once while IERR of SAFE is negative, reports through IERR and traces
// at IPSWSA 3 or more.
#include <span>

// Makes save file ISFILE the one in use and prepares SAVE_FILE_STATE and the work array.
void SADM04(int ISFILE);
// Starts a record: the control block (MARK(1), MARK(2), NMASK, MASK) is written and buffer 1
// becomes data block 1.
void SCON04(std::span<const int> MARK, int NMASK, std::span<const int> MASK);
// Appends NW words to the record's data stream. ISTYP 0: the words of ARRAY; 1: CD array IF from
// element IP; 2: MD-file IF from value position IP; 3: the staging area of the work array.
void STOR04(int NW, int IF, int IP, std::span<const int> ARRAY, int ISTYP);
// Writes the pending data block (when it holds data) and one end block.
void SDUM04();
// Free data type 111: NW, then per triple (a, b, c) of CD array IA from IP the words a, c, b and
// the c words the triple names (not for MD-file data, ISTYP 2, on a negative ISFILE).
void SCMD09(int IA, int IP, int NW, int ISTYP, int ISFILE);
// The supermatrix described in CD array IARR at IP; kind 20 (description only) for IFLAG < 0.
void SSPM04(int IARR, int IP, int IFLAG);
// The library's matrix control data: NMDF + 7 parameter words, then CD array 10.
void SMAC04(int ISFILE);
// The data of element type IELT selected by the NMASK words of MASK.
void STYP04(int IELT, int NMASK, std::span<const int> MASK, int ISFILE);

// Words of the staging area (2 MAXSUB^2) from IPAID on.
long save_staging_words();
