#pragma once
// Start of the data handling system: the counts are checked, the MD-files, save files, master
// file and CD-file are opened, the buffer area is laid out (IO packets, CD-array descriptors,
// buffer pool) and the allocation accounts are set up. Result in IERR of SAFE.
#include <span>

// NCDA CD arrays (0-200), NMDF MD-files (0-25), NSF save files (0-25; negative re-opens existing
// files and the caller's value becomes positive), NWR buffer size (below 2: SAFE's, returned).
// MNWSR (NSF): save-file block sizes, receive the granted ones; MNWS (NMDF): sector sizes asked;
// MCDFU (2): master-file and CD-file units; MMDFU (NMDF): MD-file units (0 reserves the packet);
// MSFU (NSF): save-file units (negative: direct access).
void OPEN00(int& NCDA, int& NMDF, int& NSF, int& NWR, std::span<int> MNWSR, std::span<const int> MNWS,
            std::span<const int> MCDFU, std::span<const int> MMDFU, std::span<const int> MSFU);

// The opening steps of OPEN00. MXPHYS receives the maximum length of each MD-file.
void MDOP00(int NMDF, int& NWR, std::span<const int> MNWS, std::span<const int> MMDFU, std::span<int> MXPHYS);
void SAOP00(int NSF, std::span<int> MNWSR, std::span<const int> MSFU);
void CDOP00(int& NCDA, int& NWR, std::span<const int> MCDFU);

// Available physical memory, total physical memory, total page file and available address space
// in words of NBYIN bytes (clamped at 2,147,483,647); status 0 or -1.
void VUR_MEMORY_REPORT(int& AVAIL_PHYS, int& TOTAL_PHYS, int& TOTAL_PAGE, int& AVAIL_ADDRESS, int& STATUS);
