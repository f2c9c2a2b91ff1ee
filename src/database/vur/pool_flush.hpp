#pragma once
// Flush of one MD-file's modified buffers, emptying of the whole buffer pool, and the extra IO
// packets of asynchronous direct transfers.

// Writes MD-file IFILE's modified buffers back (they stay in the pool), refreshes the end pointer
// in its first control record and commits the file; also its extension files.
void FLSH02(int IFILE);
// Finishes the asynchronous direct transfers of MD-file IFILE and releases their packets.
void ICHK02(int IFILE);
// Releases the extra packet at position v; returns the words that were pending on it.
int IARL02(int v);
// An extra packet for one more asynchronous direct transfer of file p: its position, 0 when no
// slot is free.
int ALLOCATE_TRANSFER_PACKET(int p);
// Writes every modified buffer back and empties the pool; result in IERR.
void CLOS02();
