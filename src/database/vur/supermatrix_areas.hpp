#pragma once
// Supermatrix areas: the MD-file space of a partitioned matrix, its release, the release of a
// set of matrix areas, the print of a supermatrix and of its control data, the copy of its
// matrix directory entry (MDI entry) into the integer work area and the position of a
// submatrix in the address list.
//
// MDI entry in CD array MDI from IPMDI: words 1-2 identification, 3 type IT; types 2 to 5: 4 MA
// (CD array of the address list), 5 IPMA (its position), 6 NRP, 7 NCP (-1 for types 2 to 4),
// then NRP + 1 row boundaries and, for type 5, NCP + 1 column boundaries (first 1, steps 1 to
// MAXSUB^2). Type 105: 4 MD-file, 5 word pointer, 6 rows, 7 columns. Types below 2: 3 words.
// Address list in CD array MA from IPMA: word 1 the MD-file of the blocks, word 2 zero, then one
// MD-file pointer per block in INDX29 order. Blocks: type 2 n blocks of d(i); type 3 n of d(i)^2;
// type 4 for j = 1..n, i = 1..j, d(i) d(j); type 5 for u = 1..h, i = 1..n, d(i) e(u).
#include <cstdint>
#include <span>
#include <vector>

// Allocates the submatrices of the supermatrix of MDI entry (MDI, IPMDI) on MD-file |IFILE| and
// enters their pointers in its address list.
void ALSM03(int MDI, int IPMDI, int IFILE);
// Releases one supermatrix: its submatrix space, its address list and its entry.
void RESM03(int MDI, int IPMDI);
// Releases retrack entry IMARS of CD array 38 and every supermatrix it refers to.
void RMAR03(int IMARS);
// Prints the supermatrix (with IOP above 1 also its header); NWSTOR and NWALL receive the words
// stored (not zero) and allocated.
void PSMS05(int MDI, int IPMDI, int IOP, int& NWSTOR, int& NWALL);
// Dump of the matrix control data; MODE 2 adds the addresses of the submatrices.
void DUMP_MATRIX_CONTROL_DATA(int MDI, int IPMDI, int MODE);
// Header lines of an MDI entry as MDIR29 copied it.
void PRINT_SUPERMATRIX_HEADER(std::span<const int> ENTRY);
// Copies the MDI entry to the integer work area from IPOS; NEXT receives the position after it.
void MDIR29(int MDI, int IPMDI, int IPOS, int& NEXT);
// Position of submatrix (I, K) of an M x N grid in the address list of a type ITYP supermatrix
// (IORD 2 or more: row-wise for full types); ISTAT 0 or -1 (the result is then 0).
int INDX29(int I, int K, int M, int N, int ITYP, int IORD, int& ISTAT);

// The integer work area (NIWORK words of SAFE, counted from 1), sized when first needed.
struct IntegerWorkArea {
    std::vector<int32_t> words;
};
inline IntegerWorkArea INTEGER_WORK_AREA;

// The checked description of a partitioned supermatrix.
struct SupermatrixEntry {
    int IT = 0;                 // type
    int MA = 0, IPMA = 0;       // address list
    int NRP = 0, NCP = 0;       // partitions
    std::vector<int> rows;      // NRP + 1 row boundaries
    std::vector<int> cols;      // NCP + 1 column boundaries (type 5)
    int length() const { return 7 + static_cast<int>(rows.size() + cols.size()); }
};
// Reads and checks the entry of a type 2 to 5 supermatrix: 0, -3 (invalid) or -1 (read failed).
int read_supermatrix_entry(int MDI, int IPMDI, SupermatrixEntry& entry);
// Sizes in words of the blocks in address-list order, and the (row, column) block of each.
std::vector<long> supermatrix_block_sizes(const SupermatrixEntry& entry);
std::vector<std::pair<int, int>> supermatrix_block_places(const SupermatrixEntry& entry);
