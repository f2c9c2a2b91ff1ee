#pragma once
// Allocation accounts of the MD-files: which words of a file have been handed out.
//
// The accounts live in CD array 10: elements 1-10 a header (NWR, K = NWR - 3, zeros, T), elements
// 10f+1 to 10f+10 the account of MD-file f, from T = 10 NMDF + 11 the allocation pointers of the
// CD arrays, and above them free-list blocks of K elements (next block, pair count, pairs of free
// holes). Account words, A1 to A10:
//   A1 state (0 none, 1 in core, 2 saved in the file at ISAV, 3 read only), A2 ISAV,
//   A3 IPSL1 and A4 IPSL2 the cached hole, A5 IPL1 the high-water mark, A6 IPL2 the limit,
//   A7 IPLU the lowest word handed out, A8 IPRFI the first free-list block.
// Every routine returns at once while IERR of SAFE is negative.
#include <span>

// Allocates NW values (IAMD03: of the file's pointer unit; IAMS03, IAMI03: words) on MD-file
// IFILE and returns the pointer (word) of the first; IFILE receives the file used. A negative
// IFILE lets later files of the same granule serve while a fifth of each stays in reserve.
int IAMD03(int& IFILE, int NW);
int IAMS03(int& IFILE, int NW);
int IAMI03(int& IFILE, int NW);
// Gives NW values (words) starting at pointer (word) IPT of MD-file IFILE back.
void REMD03(int IFILE, int IPT, int NW);
void REMS03(int IFILE, int IPT, int NW);
void REMI03(int IFILE, int IPT, int NW);
// End pointer of file IFA of kind IOP (1 MD-file, 2 save file, 3 master/CD-file), or for IOP 4 and
// more the length of CD array IFA.
int IFNW03(int IFA, int IOP);

// Opening of all accounts at the start, and their modification when the system is re-opened.
void ALOP03(int NWR, std::span<const int> MNWS, std::span<const int> MXPHYS);
void ALRE03(int NWR, std::span<const int> MNWS, std::span<const int> MXPHYS);
// The control records of the MD-files the start opened.
void WRITE_INITIAL_CONTROL_RECORDS();

// Internal steps.
void DUMP_ALLOCATION_ACCOUNT(int IFILE);
void REFILL_CACHED_HOLE(int IFILE);
void RECORD_FREE_HOLE(int IFILE, int START, int END);

// Set when the warning of a reserve in use has been printed (once per run).
struct AllocationWarningState {
    bool reserve_warned = false;
};
inline AllocationWarningState ALLOCATION_WARNING_STATE;
