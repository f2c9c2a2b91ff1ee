// Stand-ins of the superelement store and loader: each fails with IERR -1.
#include "database/results/save_blocks.hpp"
#include "database/results/save_loaders.hpp"
#include "database/vur/control_block.hpp"

void SSES09(int, std::span<const int>, int& IAMASK, int) {
    IAMASK = 0;
    SAFE.IERR = -1;
    save_error_report("SSES09", -1);
}
void LSES09(int, std::span<const int>, int& IAMASK, int) {
    IAMASK = 0;
    SAFE.IERR = -1;
    save_error_report("LSES09", -1);
}
