#pragma once
// Direct-access and sequential word transfers of the files the catalogue opened, the trace of
// buffer operations and the room left for a CD-array allocation.
//
// The sign of the first argument chooses the direction: IOUT00 and ITPO00 write for a positive
// packet index and read for a negative one; IINP00 and ITPI00 the other way round.
#include <span>

// NW words between BUF and word address IPT (from 0) of the packet's direct-access file; the
// words moved are added to the transfer counter of packet INDU2. Returns the words moved, 0 for
// a request of no words, or a negative status.
int IOUT00(int INDU, int NW, std::span<int> BUF, int IPT, int INDU2);
int IINP00(int INDU, int NW, std::span<int> BUF, int IPT, int INDU2);
// One unformatted sequential record of the packet's record length; returns it or -status.
int ITPO00(int INDU, std::span<int> BUF);
int ITPI00(int INDU, std::span<int> BUF);
// Rewind and backspace of the packet's unit; 0 or -status.
int ITPR00(int INDU);
int ITPB00(int INDU);
// One trace line of a buffer operation of the MD-file layer (K: the caller's step code).
void TRACE_MD_OPERATION(int K);
// Words an allocation in CD array IARR beginning at element IPT can still take.
int CD_FREE_WORDS(int IARR, int IPT);
