// Stand-ins until the wave input list arrives: they store nothing.
#include "waves/sea_card_store.hpp"

namespace tuvel {

void SEA_CARD_STORE(int n, const Table1<float, 20>& values) { (void)n; (void)values; }

void SEAO_CARD_STORE(int m, const Table1<float, 20>& values, int& position) {
    (void)m;
    (void)values;
    position = 0;
}

}  // namespace tuvel
