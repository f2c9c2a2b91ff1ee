#pragma once
// The grid kinematics file: zero fill of the generated kinematics area, the transpose of an
// MD-file matrix, the debug dump of MD-file words.
#include <span>

namespace tuvel {

inline constexpr int FWORK_WORDS = 40960;   // work buffer of the zero fill and the dump
inline constexpr int TRANSP_WORK_WORDS = 40926;

// Writes zeros from pointer (advanced) over the generated kinematics area of (MPOINT + 1)
// (P1 + 6 NTOT) words, in whole blocks of 40960 words.
void CLEAR_KINEMATICS_FILE(const int& file, int& pointer, const int& MPOINT, const int& NTOT, const int& P1);
// Transposes the M x N matrix stored column by column on MDFIL1 from IP1 into its N x M transpose
// on MDFIL2 from IP2, through blocks of MSUB x NSUB in the work array of NW words. IERR 0, or -1
// for a wrong argument, or the database library's error flag after a failed transfer.
void TRANSP(const int& IP1, const int& MDFIL1, const int& IP2, const int& MDFIL2, const int& M, const int& N,
            const int& MSUB, const int& NSUB, const int& NW, std::span<float> work, int& IERR);
// Prints nw words of the MD-file from pointer on the listing; status 0, -1 (read) or -2 (more
// than 40960 words).
void WKNDMP(const int& file, const int& pointer, const int& nw, int& status);

}  // namespace tuvel
