// Stand-ins of the element-type loader and the superelement store: each fails with IERR -1.
#include "database/results/save_blocks.hpp"
#include "database/results/save_loaders.hpp"
#include "database/vur/control_block.hpp"

void LTYP04(int, int, std::span<int>, int) {
    SAFE.IERR = -1;
    save_error_report("LTYP04", -1);
}
void SSES09(int, std::span<const int>, int& IAMASK, int) {
    IAMASK = 0;
    SAFE.IERR = -1;
    save_error_report("SSES09", -1);
}
