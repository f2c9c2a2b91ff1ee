#include "loads/integration/frequency_member_loads.hpp"

namespace tuvel {

void MLOF84(int& status) {
    (void)status;
}

}  // namespace tuvel
