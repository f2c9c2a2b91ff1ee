#pragma once
// The loads interface file of a superelement type: opening the file set with its header records,
// the node-load array gathered while the type's occurrences are loaded, and the node loads, end
// records and closing when the type is done.
//
// The file set is one file ("L") or, in the split modes of LOADS_FILE_TABLE, two or three ("WL",
// "BL", "GL"), named FWAV prefix + letter pair + type number + ".FEM" and addressed by the units of
// LOADS_FILE_TABLE while it is open. The first water depth creates the set; later depths append.
#include <cstdint>
#include <span>
#include <vector>

#include "output/admin_cards.hpp"
#include "model/interface_records.hpp"
#include "state/run/node_loads_data.hpp"

namespace tuvel {

// The record writers and the allocation of the node-load array, reached through one table so
// that a test can put a failing one in place.
struct LoadsFileCallees {
    void (*WRITE_INTERFACE_RECORD)(int, int, TextIn, std::span<const float>, int, const TextList&, int&,
                                   int&) = ::WRITE_INTERFACE_RECORD;
    void (*WRITE_DATE_RECORD)(int, int, TextIn, TextIn, TextIn, int&, int&) = ::WRITE_DATE_RECORD;
    // Sizes the array to count zeros; false when the memory cannot be had.
    bool (*ALLOCATE_NODE_LOADS)(std::vector<float>&, std::int64_t) = nullptr;
};

inline LoadsFileCallees LOADS_FILE_CALLEES;

// Opens the file set of superelement type ISETYP on the units of LOADS_FILE_TABLE ("APPEND" once
// LOAD_LOGICALS.LOADS_FILE_STARTED is set, else "NEW" with the header records "IDENT" and "DATE"
// in every file), and allocates and zeroes NODe_loads_data when NLC > 0 and ICMPLX = 0. IFLOAD is
// carried for the trace. status unchanged on success; -1 the file name cannot be built or the
// array cannot be allocated; -3 a header record failed. An open failure ends the run (code 21, or
// 20 when the working-directory path is too long).
void NEWTYP(const int& ISETYP, const int& NLC, const int& NNOD, const int& NDOF, const int& ICMPLX,
            const int& IFLOAD, int& status);

// Writes the node loads of NODe_loads_data as "BNLOAD" records (unless OPTI(5) is 1, and only for
// NLC > 0 and ICMPLX 0), "IEND" in every file when IDPTH is the last computed water depth, and
// closes the file set. LFIRST is the first load-case number of the type. status unchanged on
// success; -1 the counts exceed the array; -2 a record failed or a node load is not finite (the
// files stay open); -3 a file failed at its close (the files after it stay open).
void ENDTYP(const int& ISETYP, const int& LFIRST, const int& NLC, const int& NNOD, const int& NDOF,
            const int& ICMPLX, const int& IFLOAD, int& status);

}  // namespace tuvel
