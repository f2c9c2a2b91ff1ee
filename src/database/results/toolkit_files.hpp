#pragma once
// The MD-files handed to the toolkit start: their number and their units (absolute values).
// The results layer opens a results file on MD-file f on the unit listed for f.
#include "platform/table.hpp"

inline constexpr int TOOLKIT_MAX_MD_FILES = 99;

struct ToolkitMdFileListBlock {
    int NMD = 0;                                       // number of MD-files given to the start
    tuvel::Table1<int, TOOLKIT_MAX_MD_FILES> unit{};   // unit of MD-file 1 .. NMD
};
inline ToolkitMdFileListBlock TOOLKIT_MD_FILE_LIST;

// Enters n MD-file units (absolute values kept) as the toolkit start does; n above 99 is refused
// with -1, else 0.
int SET_TOOLKIT_MD_FILE_LIST(int n, const int* units);
