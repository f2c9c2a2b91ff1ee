#pragma once
// A shared block put back to its program-start state where it lies. Some blocks hold tens of
// megabytes (the sea-state layout of every depth and sea state): `BLOCK = Block{}` builds the
// value first as a temporary on the stack, and a fixture that clears several of them that way
// can pass the stack's limit in builds that keep every temporary apart (the sanitizers').
#include <memory>

namespace fio_test {

template <class Block>
void reset_block(Block& block) {
    std::destroy_at(&block);
    std::construct_at(&block);
}

}  // namespace fio_test
