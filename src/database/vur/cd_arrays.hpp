#pragma once
// CD arrays: numbered, growable arrays of 4-byte integers, paged through the buffer pool from the
// CD-file with an index on the master file.
//
// Array j (1 to NCDA) has a descriptor of 4 words at position D = CD_STORAGE_CONTROL word 4 +
// 4j of BUFFER_AREA: D-2 and D-1 link the array's chain of buffers, D is its length (the highest
// element written). A CD-file block of NWR words holds (first element, previous block, next
// block) and NWR - 3 elements; the master file holds one index block per array (and overflow
// index blocks appended behind), whose entries are the 1-based CD-file addresses of the blocks.
// Every routine returns at once while IERR of SAFE is negative.
#include <span>

// Value of element IP of array IA; 0 while IERR is negative or on failure.
int ICDR00(int IA, int IP);
// Stores IVAL as element IP of array IA; IP advances by 1 (also while IERR is negative).
void SCDW00(int IA, int& IP, int IVAL);
// Reads (writes) elements IP to IP + NW - 1 of array IA; IP advances by NW.
void NCDR01(int IA, int& IP, int NW, std::span<int> ARRAY);
void NCDW01(int IA, int& IP, int NW, std::span<const int> ARRAY);
// Writes the value ICD to NW elements from IP on; IP advances by NW.
void CDAC01(int IARR, int& IP, int NW, int ICD);
// Allocates NW elements at array IARR's allocation pointer and returns the first (NW 0: the
// pointer without allocating).
int IACD03(int IARR, int NW);
// Gives the allocation of NW elements at IP back when it is the last one.
void RECD03(int IARR, int IP, int NW);
// Brings the block holding element IP of array IA (descriptor at D) into the buffer at the head of
// the array's chain; returns the element's offset in the block (0 to NWR - 4) or a negative code.
int IWRB01(int IA, int IP, int D);
// Writes the value I to NW values of MD-file IFILE from pointer IP; IP advances as for MAWI02.
void MDCI02(int IFILE, int& IP, int NW, int I);

// Position of the descriptor of CD array IA in BUFFER_AREA.
int CD_DESCRIPTOR(int IA);
