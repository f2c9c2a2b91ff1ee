/*
 * Gives the fields of the global blocks values by many routes, such as references, a function
 * pointer, a span, an accessor and raw bytes, and then sums them. The sum also takes in fields
 * that nothing here assigns. Because both routines index element 0 of a vector sized by n,
 * fill_all must run before read_all, with n at least 1.
 */
#include "planted.hpp"

#include <span>

namespace {
void set_out(int& out) { out = 3; }
int set_hooked(int& out) { out = 4; return 0; }
void fill_span(std::span<float> s) { for (float& x : s) x = 1.0f; }
CopiedBlock make_copy() { return CopiedBlock{1, 2}; }
}  // namespace

void fill_all(int n) {
    PlantedBlock& p = PLANTED;
    p.ONLY_CLEARED = 0.0f;
    p.CHAIN_CLEARED = p.ONLY_CLEARED = 0.0f;
    for (std::vector<float>* v : {&p.SIZED_ONLY, &p.SIZED_AND_ADDED}) v->assign(static_cast<std::size_t>(n), 0.0f);
    p.SIZED_AND_ADDED[0] += 2.0f;
    int& alias = p.BY_ALIAS;
    alias = n;
    set_out(p.BY_OUT_ARGUMENT);
    SETTER = set_hooked;
    SETTER(p.BY_HOOK);
    p.BY_ACCESSOR(2) = 1.5f;
    p.BY_SPAN.resize(4);
    // Covers elements 1 and 2 of the four; read_all reads element 1.
    std::span<float> part(p.BY_SPAN.data() + 1, 2);
    fill_span(part);
    p.BY_LOOP.resize(3);
    for (float& x : p.BY_LOOP) x = 2.0f;
    p.ROWS.push_back(Row{1, 2.0f});
    ++p.COUNTED;
    p.SUMMED += 1.0f;
    // Word 1 starts at byte 0, so WORD1 becomes 5 and WORD2 keeps its 0.
    RAW.set_word(1, 5);
    COPIED = make_copy();
}

int read_all() {
    const PlantedBlock& p = PLANTED;
    float s = static_cast<float>(p.NEVER_SET) + p.ONLY_CLEARED + p.CHAIN_CLEARED + p.SIZED_ONLY[0] +
              p.SIZED_AND_ADDED[0] + static_cast<float>(p.BY_ALIAS + p.BY_OUT_ARGUMENT + p.BY_HOOK) +
              p.BY_ACCESSOR(2) + p.BY_SPAN[1] + p.BY_LOOP[0] + static_cast<float>(p.COUNTED) + p.SUMMED +
              static_cast<float>(p.DESIGNED + p.WRITTEN_ONLY_BY_TEST);
    for (const Row& r : p.ROWS) s += static_cast<float>(r.KEY) + r.VALUE;
    s += static_cast<float>(RAW.REC.WORD1) + RAW.REC.WORD2 + static_cast<float>(COPIED.A + COPIED.B);
    return static_cast<int>(s) + static_cast<int>(FAULT_HOOK.size());
}
