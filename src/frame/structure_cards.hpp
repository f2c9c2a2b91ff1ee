#pragma once
// Structure defined by cards when there is no interface model.

namespace tuvel {

void GPRP81(int& data_check_only, int& status);

}  // namespace tuvel
