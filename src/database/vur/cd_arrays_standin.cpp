// Stand-ins for the CD-array element routines (no array holds elements yet).
#include "database/vur/cd_arrays_standin.hpp"

int ICDR00(int /*IA*/, int /*IP*/) { return 0; }

void NCDR01(int /*IA*/, int& IP, int NW, std::span<int> /*ARRAY*/) {
    if (NW > 0) IP += NW;
}
