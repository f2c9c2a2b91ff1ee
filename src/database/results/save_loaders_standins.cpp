// Stand-ins of the save-file loaders and the superelement store: each fails with IERR -1.
#include "database/results/save_loaders.hpp"

#include "database/vur/control_block.hpp"
#include "database/vur/vur_report.hpp"

namespace {

// The loaders return void, so the -1 in IERR is how a caller learns of the failure; it is set
// before the message is printed.
void not_available(const char* name) {
    SAFE.IERR = -1;
    vur::print("(A,A,A)", " *** ERROR RETURN FROM ", name, " ***");
}

}  // namespace

void LCON04(int&, std::span<int>) { not_available("LCON04"); }
void LOAD04(int, int, int, std::span<int>, int) { not_available("LOAD04"); }
void LSPM04(int&, int&, int&) { not_available("LSPM04"); }
void LMAC04(int) { not_available("LMAC04"); }
void LCMD09(int, int, int&, int&, int) { not_available("LCMD09"); }
void LTYP04(int, int, std::span<int>, int) { not_available("LTYP04"); }
void SSES09(int, std::span<const int>, int& IAMASK, int) {
    // The item length is cleared so the caller gets a defined value along with the failure.
    IAMASK = 0;
    not_available("SSES09");
}
