#pragma once
// Pointer tables of data groups on direct-access results files, and the superelement selection.
//
// A pointer table holds, per combination of reference values, the word pointer of the record
// with those references (0 = none); on the file it follows a header that names the group:
// the packed name (NW words), then form 5 (one reference, or two or three packed into one word
// each), 7 (two references expanded) or 9 (three expanded): form; type code (100-199 stored less
// 100); IPTAB; then the maxima. While a group is written without known bounds its table is a
// temporary one (NWALL -1) in an in-core array taken from the toolkit's array slots.
#include <span>
#include <string_view>

#include "platform/table.hpp"

inline constexpr int POOLED_SLOT_LIMIT = 99;

// Pooled array slots for temporary pointer tables: a group whose IATAB is minus a pooled slot
// number holds its table in that slot's array.
struct PointerTableSlotsBlock {
    int count = 0;                                     // pooled slots, 0 at start
    tuvel::Table1<int, POOLED_SLOT_LIMIT> number{};    // slot number, positive in use, negated when free
    tuvel::Table1<int, POOLED_SLOT_LIMIT> flag{};      // flag word, cleared when the slot is given back
};
inline PointerTableSlotsBlock POINTER_TABLE_SLOTS;

inline constexpr int CHUNK_SLOTS = 50;

// The record-space chunk set of CHNK73 (one for the whole program).
struct ChunkStateBlock {
    tuvel::FText<8> name;                          // group that opened the set; blank = no set
    int file = 0;                                  // MD-file of the set
    int size = 4096;                               // chunk size (NWR once read)
    int count = 0;                                 // chunk slots counted
    tuvel::Table1<int, CHUNK_SLOTS> next{};        // next free word pointer per slot
    tuvel::Table1<int, CHUNK_SLOTS> left{};        // words left per slot
    void reset() { *this = ChunkStateBlock{}; }
};
inline ChunkStateBlock CHUNK_STATE;

// Creates group CNAME on the current output file with type code ITYPE and a pointer table for the
// sizes ITAB (0 or less: not known; a missing size makes a temporary table), or enlarges it; on a
// sequential file writes the group's header record. IERR 0, 7310, 7333, or negative.
void PTAB73(std::string_view CNAME, std::span<const int> ITAB, int ITYPE, int& IERR);

// Restores the groups of superelement IREF (0: the first, whose reference is returned) of the
// current input file. IERR 0, 7337, 7345, or negative.
void CSEL73(int& IREF, int& IERR);

// Writes the header of group CNAME (entry IND, NREF references) on the current output file, or
// updates its used maxima. IERR 0 or negative.
void PHED73(std::string_view CNAME, int IND, int NREF, int& IERR);

// Completes the temporary pointer table of group CNAME on the current output file into a table of
// exact size on the file. IERR 0, 7307, or negative.
void PTCL73(std::string_view CNAME, int& IERR);

// NW words of record space on MD-file IFILE from chunk slot ICHNK (IPT the word pointer); IFILE 0
// gives every unused rest back and closes the chunk set; a negative IFILE does nothing.
void CHNK73(std::string_view CNAME, int ICHNK, int NREF, int IFILE, int& IPT, int NW, int& IERR);

// Gives back the in-core array of a temporary table: a pooled slot (IATAB minus its number)
// becomes free again, any other through FREE_ARRAY_SLOT, whose status is returned.
int RELEASE_TEMPORARY_TABLE(int IATAB);
