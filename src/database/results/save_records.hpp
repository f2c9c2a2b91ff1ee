#pragma once
// Save files: saving one marked record (SAVE04) and loading the records of a save file chosen
// by their marks (ADDF04). Results in IERR of SAFE.
#include <span>

// Saves one record on save file |ISFILE| with MARK (2 words) and the NMASK words of MASK. A
// negative ISFILE lists MD-file groups without storing their words.
void SAVE04(int ISFILE, std::span<const int> MARK, int NMASK, std::span<const int> MASK);
// Loads the records of save file |IFLAG| that match a pair of MPMARK (2 x NPMARK) and no pair of
// MNMARK (2 x NNMARK); a component 0 matches any mark. IARR receives loaded CD data and the
// loaded items (from IAFREE, which receives its free position); IFILE is the MD-file of loaded
// MD data; IAF and IAREA go to the element-type loader. LDSTOP in: negative selects the restore
// mode of a negative IFLAG; out: the words added to IARR.
void ADDF04(int IFLAG, int NPMARK, std::span<const int> MPMARK, int NNMARK, std::span<const int> MNMARK, int IAF,
            int IFILE, int IAREA, int IARR, int& IAFREE, int& LDSTOP);
