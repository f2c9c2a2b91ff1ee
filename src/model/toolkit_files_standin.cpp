// The toolkit's list of MD-files (stand-in until the toolkit start is built).
#include "model/toolkit_files.hpp"

#include <cstdlib>

int SET_TOOLKIT_MD_FILE_LIST(int n, const int* units) {
    if (n > TOOLKIT_MAX_MD_FILES) return -1;
    TOOLKIT_MD_FILE_LIST.NMD = n < 0 ? 0 : n;
    for (int i = 1; i <= TOOLKIT_MD_FILE_LIST.NMD; ++i) TOOLKIT_MD_FILE_LIST.unit(i) = std::abs(units[i - 1]);
    return 0;
}
