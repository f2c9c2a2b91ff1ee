#pragma once
// Open and close of the MD-files of the data handling system.

#include <string_view>

// Opens MD-file IFILE on unit IUNIT; failures set IERR of SAFE negative.
void MAOP02(int IFILE, int ISIZE, int IUNIT, std::string_view NAME, std::string_view STATUS);
// Closes MD-file IFILE (0: every open MD-file); failures set IERR of SAFE.
void MACL02(int IFILE);
