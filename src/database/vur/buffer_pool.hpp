#pragma once
// Buffer pool: blocks of NWR words of the library's direct-access files held in BUFFER_AREA.
//
// Every reference inside the pool is a position (a word number of BUFFER_AREA). Chained members
// keep their previous link in word v-2 and their next link in word v-1; a chain is circular with
// a head that is itself a member. A buffer at position v holds the block address in word v, the
// owner in v+1 (0 free, -p unmodified copy of file p's block, +p modified), the use stamp in v+2
// and the NWR data words from v+3. The hashing table of prime size P maps (block + p) mod P to
// the buffer, or to -n when n buffers share the slot.
#include <cstdint>
#include <span>

// Sets the pool up behind the packets and descriptors; result in IERR.
void BUOP01();
// Read or write NW words of file p (packet position) starting at word IPT (from 1) through the
// pool; IPT receives the word after the run; returns NW or a negative code.
int IBRD02(int p, int NW, std::span<int> ARRAY, int& IPT);
int IBWT02(int p, int NW, std::span<int> ARRAY, int& IPT);
// Looks up the block holding word address a (from 0) of file p: its buffer's position (w = 0),
// 0, or minus the position of a buffer of a later block of the w words from a (w = the words
// before that block).
int IBTS02(int p, int a, int unused, int& w);
// A buffer for block b of file p, linked at the head of p's chain; k >= 1 names the buffer.
int IBGT02(int p, int b, int k, int unused);
// Checks the hashing table and the chains and prints the table statistics; result in IERR.
void HCHK02();
// Copies N words in increasing order; nothing when N < 1.
void COPY_INTEGERS(std::span<const int> FROM, std::span<int> TO, int N);

// Extended buffer area: memory beyond BUFFER_AREA addressed by a byte offset from BASE.
void ALLOCATE_EXTENDED_AREA(std::int64_t NBYTES, const int& BASE, int& IOFFSET);
void RELEASE_EXTENDED_AREA(const int& BASE, int IOFFSET);
void ALLOCATE_EXTENDED_AREA_ONCE(int NWORDS, const int& BASE, int& IOFFSET);

// Where the extended area comes from. The program grants none (offset 0); a test may install a
// provider that hands out memory it owns.
struct ExtendedAreaProvider {
    void (*allocate)(std::int64_t nbytes, const int& base, int& offset) = nullptr;
    void (*release)(const int& base, int offset) = nullptr;
};
inline ExtendedAreaProvider EXTENDED_AREA_PROVIDER;

// What the first set-up of the run found (later set-ups use it again).
struct ExtendedAreaState {
    bool asked = false;     // the first set-up has run
    int first = 0;          // position of the first extended buffer, 0 none
    int last = 0;           // last usable position
    int buffers = 0;        // buffers that fit
    bool once_asked = false;
    int once_offset = 0;
};
inline ExtendedAreaState EXTENDED_AREA_STATE;
