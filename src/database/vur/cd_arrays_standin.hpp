#pragma once
// Element access to CD arrays as the flush uses it. Until the paged CD arrays are in place these
// are stand-ins: no array holds elements, ICDR00 returns 0 and NCDR01 moves nothing.
#include <span>

int ICDR00(int IA, int IP);
void NCDR01(int IA, int& IP, int NW, std::span<int> ARRAY);
