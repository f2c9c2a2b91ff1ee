#pragma once
// MD-file word transfers: runs of values between a caller's array and an MD-file at a pointer.
//
// MARD02/MAWT02 (reals) and MARI02/MAWI02 (integers) count IPT and NW in units of t words, t the
// file's pointer unit (level word mod 1000); MARS02/MAWS02 count in words. Pointers count from 1.
// On success IPT receives the pointer after the run; on failure IERR is negative and IPT is
// unchanged; every call returns at once while IERR is negative. Words move without conversion.
#include <span>

void MARD02(int IFILE, int& IPT, int NW, std::span<float> ARRAY);
void MAWT02(int IFILE, int& IPT, int NW, std::span<const float> ARRAY);
void MARI02(int IFILE, int& IPT, int NW, std::span<int> ARRAY);
void MAWI02(int IFILE, int& IPT, int NW, std::span<const int> ARRAY);
void MARS02(int IFILE, int& IPT, int NW, std::span<int> ARRAY);
void MAWS02(int IFILE, int& IPT, int NW, std::span<const int> ARRAY);

// Pointer unit t, level (integer precision) and sector size in pointer units of a file.
int MDPR02(int IFILE);
int MDIP02(int IFILE);
int NWSI02(int IFILE);
