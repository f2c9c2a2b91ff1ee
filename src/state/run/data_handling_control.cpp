/*
 * Returns the shared block to its program-start state, buffer area included.
 */
#include "state/run/data_handling_control.hpp"

void SafeBlock::reset() {
    // Must precede the defaults below, which it would erase.
    W.fill(0);
    IW = 6;
    MAXSUB = 36;
    NWORK = 1000000;
    NIWORK = 1000000;
    W(W_MATRIX_LIST_RECORD) = 14;
    W(W_TYPED_DATA_PARAM) = 36;
    W(W_MATRIX_ENTRY) = 15;
    W(W_TYPED_ENTRY) = 6;
    LENGT = static_cast<int32_t>(BUFFER_WORDS);
    NWR = 1024;
    W(W_PACKET_LENGTH) = 19;
}
