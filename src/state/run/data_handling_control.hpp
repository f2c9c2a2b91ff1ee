#pragma once
// Control block of the data handling system.
//
// SAFE is the one block that every routine of the database library shares, and that the stages
// read for the library's print unit and print switches: the error flag, the print unit, the
// parameters, the print switches and, from word 66 on, the buffer area in which the start lays
// out the IO packets, the CD-array descriptors and the buffer pool. Words are counted from 1 as in
// the block's register below; named words are reachable by name and every word by its number, so
// SAFE.IERR and SAFE(1) are the same word.
#include <cstdint>
#include <span>

#include "platform/table.hpp"

struct SafeBlock {
    static constexpr long BUFFER_WORDS = 1000000;           // room of BUFFER_AREA
    static constexpr long HEADER_WORDS = 65;                // words before BUFFER_AREA
    static constexpr long NWORDS = HEADER_WORDS + BUFFER_WORDS;

    // Word numbers of the words the register names only by position.
    static constexpr long W_MATRIX_LIST_RECORD = 30;  // record length of matrix-area lists (14)
    static constexpr long W_TYPED_DATA_PARAM = 31;    // parameter of the typed-data save (36)
    static constexpr long W_MATRIX_COUNT = 32;        // count kept by matrix-area/typed-data layers
    static constexpr long W_MATRIX_ENTRY = 33;        // entry length of matrix-area lists (15)
    static constexpr long W_TYPED_ENTRY = 34;         // typed-data table entry length (6)
    static constexpr long W_SAVE_38 = 38;             // word of the save and load layer
    static constexpr long W_SAVE_40 = 40;             // word of the save and load layer
    static constexpr long W_NEXT_FREE = 58;           // next free word of the buffer area
    static constexpr long W_FREE_CHAIN = 59;          // head of the free chain of buffers
    static constexpr long W_NBUF = 61;                // number of buffers
    static constexpr long W_MD_OPENED = 62;           // MD-files opened (NMDF of IDHS00)
    static constexpr long W_SF_OPENED = 63;           // save files opened (NSF of IDHS00)
    static constexpr long W_PACKET_LENGTH = 65;       // IO-packet length in words (19)

    tuvel::Table1<int32_t, NWORDS> W{};  // the block, word 1 to word 1,000,065

    // Named words (references into W).
    int32_t& IERR = W(1);      // error flag: negative = code of the last error, library routines return at once
    int32_t& IW = W(2);        // unit of all library printing
    int32_t& MAXSUB = W(3);    // submatrix size
    int32_t& NWORK = W(4);     // size of the real work area (save layer)
    int32_t& NCDA = W(5);      // number of CD arrays (stored by OPEN00)
    int32_t& NMDF = W(6);      // number of MD-files asked for (stored by OPEN00)
    int32_t& NSF = W(7);       // number of save files asked for (stored by OPEN00)
    int32_t& NIWORK = W(8);    // size of the integer work area
    int32_t& IPSW01 = W(11);   // print switch of the matrix routines
    int32_t& IPSW02 = W(12);   // print switches 02 to 07: only kept
    int32_t& IPSW03 = W(13);
    int32_t& IPSW04 = W(14);
    int32_t& IPSW05 = W(15);
    int32_t& IPSW06 = W(16);
    int32_t& IPSW07 = W(17);
    int32_t& IPSW08 = W(18);   // print switch read by the save layer
    int32_t& IPSW09 = W(19);
    int32_t& IPSWCD = W(20);   // print switch of the CD-array routines
    int32_t& IPSWMD = W(21);   // print switch of the MD-file routines and the file catalogue
    int32_t& IPSWAL = W(22);   // print switch of start, IDHS00, buffer pool set-up, allocation
    int32_t& IPSWSA = W(23);   // print switch of save files
    int32_t& NWTYPE = W(30);   // words per element-type entry in CD array 11 (14)
    int32_t& NMARS = W(32);    // retrack (matrix-area) entries in use in CD array 38
    int32_t& NWRETR = W(33);   // words per retrack block in CD array 40 (15)
    int32_t& NWMARS = W(34);   // words per retrack entry in CD array 38 (6, at least 3)
    int32_t& NELTYP = W(40);   // highest element-type number in use
    int32_t& LENGT = W(57);    // length of the buffer area in words (at most BUFFER_WORDS)
    int32_t& NWR = W(60);      // buffer size in words
    int32_t& NCDF = W(64);     // number of CD files: 2 with master file and CD-file, else 0

    SafeBlock() { reset(); }
    SafeBlock(const SafeBlock&) = delete;
    SafeBlock& operator=(const SafeBlock&) = delete;

    // Word i of the block, 1 <= i <= NWORDS.
    int32_t& operator()(long i) { return W(i); }
    const int32_t& operator()(long i) const { return W(i); }
    // Word i of the buffer area, 1 <= i <= BUFFER_WORDS (word 65 + i of the block).
    int32_t& BUFFER_AREA(long i) { return W(HEADER_WORDS + checked_area_index(i)); }
    // The whole buffer area, element 0 = word 1 of the area.
    std::span<int32_t> buffer_area() { return std::span<int32_t>(W.data() + HEADER_WORDS, BUFFER_WORDS); }

    // Program-start state: the defaults of the register.
    void reset();

private:
    static long checked_area_index(long i) {
        if (i < 1 || i > BUFFER_WORDS) tuvel::table_index_fault("BUFFER_AREA", i, BUFFER_WORDS);
        return i;
    }
};
inline SafeBlock SAFE;
