#pragma once
// Node loads of member ends (end-cap forces and their moments) added into the node-load array of
// the superelement type in work.
#include <span>

namespace tuvel {

// Adds the NDOF x (ICMPLX + 1) values to the block of load-record index ILC and internal node INOD
// of NODe_loads_data (NLC load cases, NNOD nodes). The array must exist (real loads, ICMPLX 0) with
// the caller's NDOF and NLC, ILC and INOD within it; otherwise the bounds line, status -1 and
// nothing added. A negative status on entry is reported with the error-return lines. IFLOAD is
// carried for the trace.
void NODELO(const int& ILC, const int& INOD, const int& NLC, const int& NNOD, const int& ICMPLX, const int& NDOF,
            std::span<const float> values, const int& IFLOAD, int& status);

}  // namespace tuvel
