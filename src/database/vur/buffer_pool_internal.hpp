#pragma once
// Chain, hashing-table and buffer helpers shared by the buffer pool and its flush and emptying.
#include <span>

#include "database/vur/vur_words.hpp"

namespace vur::pool {

// Position of the pool head (head of the free chain) and the size of the hashing table.
inline int head() { return safe_word(W_HEAD); }
inline int hash_size() { return area(head() + 1); }
// Buffers laid out in the buffer area itself (the rest are in the extended area).
int main_buffer_count();
// The NWR data words of the buffer at position v.
std::span<int> data(int v);

// Chain operations on members v with links in v-2 (previous) and v-1 (next).
void unlink(int v);
void link_after(int chain_head, int v);   // at the head of the chain
void link_before(int chain_head, int v);  // at the tail of the chain
inline bool is_linked(int v) { return area(v - 2) > 0 && area(v - 1) > 0; }

// Slot word of block b of file p.
long slot_word(long long b, long long p);
void hash_enter(int v);
// Removes buffer v from the hashing table; false when its slot holds 0 or another buffer
// (slot value and slot index are returned for the report).
bool hash_remove(int v, int& slot_value, int& slot_index);

// Stores the use counter as v's stamp and advances the counter (halving all stamps before it
// would overflow).
void stamp(int v);

// Finishes the pending write-behind of file p: 0, or the negative status of the failed step
// (step 1 taking the transfer count, step 2 switching the counting off).
int finish_write_behind(int p, int* failed_step = nullptr);
// Writes buffer v's NWR words to file q at its block address; the words moved or a status.
int write_buffer(int v, int q);
// File size in GB that a block at this address reaches, as the error lines print it.
double file_size_gb(long long block);
// " *** Error writing to file ..." with the file size the block reaches.
void print_write_error_line(int q, long long block, bool stars);

// Calls fn(v) for every buffer in the order of positions.
template <class F>
void for_each_buffer(F fn) {
    const int step = nwr() + 5;
    const int total = safe_word(W_NBUF);
    const int main = main_buffer_count();
    for (int j = 0; j < main; ++j) fn(safe_word(W_NEXT) + j * step);
    const int first_extended = area(head());
    if (first_extended > 0) {
        for (int j = 0; j < total - main; ++j) fn(first_extended + j * step);
    }
}

}  // namespace vur::pool
