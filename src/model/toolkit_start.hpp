#pragma once
// Start of the interface-file toolkit and the database I/O system: the units, the array slots,
// the list of MD-files and the library start.
#include <span>

#include "platform/table.hpp"

// What the toolkit start keeps for the rest of the run.
struct ToolkitStartStateBlock {
    bool set_up = false;    // the set-up has run
    int layer_count = -1;   // layer count of the stress extrapolation; -1 (also after the start): all layers
};
inline ToolkitStartStateBlock TOOLKIT_START_STATE;

namespace tuvel {

// Starts the toolkit and the library's I/O system. IPRINT: listing unit; LIBUNIT: the library's
// print unit, -1 meaning IPRINT with the library's start, CD, MD, allocation and save reports
// silent; NCDA: in-core arrays (10 is raised to 30); CD_UNITS: the two CD-file units; NMD and
// MD_UNITS(1..NMD): the MD-files, a negative unit registered but not opened by the library start.
// STATUS: 0; -1 too many MD-files or a unit list shorter than NMD; the library's negative error
// flag when its start fails. Only the first call sets up (unless the library's start flags ask
// for a set-up at every start); a later call reports a non-zero STATUS passed in and returns.
void QIFTOL(int IPRINT, int LIBUNIT, int& NCDA, const Table1<int, 2>& CD_UNITS, int NMD,
            std::span<const int> MD_UNITS, int& STATUS);

}  // namespace tuvel
