#pragma once
// Number of segments of a member part from the member segmentation table (SEGM cards).
#include <span>

namespace tuvel {

inline constexpr int SEGM_LEADING_DIMENSION = 10;

// NROW rows of TABLE (leading dimension LD; columns Z1, Z2, SEG, SLMIN, SLMAX, zone); IZONE the
// member's segmentation zone; XP the point whose level chooses the band; LENGTH the part's length;
// SEGG the global coefficient; WLEN the wave length (exactly -1.0: no wave length applies).
// NSEG 2..20 on success; IERR -1 and NSEG 0 on a wave length not above 1e-6 or NROW above LD.
void GETSEG(int NROW, int LD, int IZONE, int LUNIT, std::span<const float, 3> XP, float LENGTH, float SEGG,
            std::span<const float> TABLE, float WLEN, int& NSEG, int& IERR);

}  // namespace tuvel
