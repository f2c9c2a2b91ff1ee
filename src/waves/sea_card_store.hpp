#pragma once
// Storing the SEA and SEAO cards of a deterministic run.
#include "platform/table.hpp"

namespace tuvel {

// Stores the n-th SEA card (fields 1 to 9); the card is already counted.
void SEA_CARD_STORE(int n, const Table1<float, 20>& values);
// Applies the m-th SEAO card (fields 1 to 12); position: the wave it was applied to.
void SEAO_CARD_STORE(int m, const Table1<float, 20>& values, int& position);

}  // namespace tuvel
