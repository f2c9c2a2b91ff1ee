#pragma once
// Model database built from the input interface files.

#include "platform/table.hpp"

namespace tuvel {

void GEOQIN(const FText<40>& prefix, int top, int mdfile, int unit, int& status);
void GEOSET(const FText<40>& prefix, int infile, int outfile, int& status);

}  // namespace tuvel
