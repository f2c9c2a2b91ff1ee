// Record space from chunks of one buffer record each (CHNK73), so that the records of one first
// reference value lie together on the file.
#include <algorithm>
#include <cstdint>

#include "database/results/pointer_tables.hpp"
#include "database/results/results_layer.hpp"
#include "database/vur/allocation_accounts.hpp"

using namespace results;

namespace {

constexpr int CHUNK_RENEWALS = 100;   // fresh chunks tried for one request

// A fresh chunk for slot k: it never reaches past the next multiple of the chunk size plus 1.
void new_chunk(int k) {
    auto& c = CHUNK_STATE;
    int file = c.file;
    const int p = IAMS03(file, c.size);
    if (flag() < 0) return;
    c.next(k) = p;
    c.left(k) = c.size;
    // The part of the chunk behind the next multiple of the chunk size goes back to the file. With
    // size 100 and p 131, r is 31, so 30 words from 201 on are released and left is 70; at p 101
    // or 200 the chunk stays whole.
    const int r = p % c.size;
    if (r > 1) {
        REMS03(c.file, p + c.size - (r - 1), r - 1);
        c.left(k) -= r - 1;
    }
}

}  // namespace

void CHNK73(std::string_view CNAME, int ICHNK, int NREF, int IFILE, int& IPT, int NW, int& IERR) {
    (void)NREF;
    IERR = 0;
    auto& c = CHUNK_STATE;
    const auto check = [&] {
        if (flag() >= 0) return true;
        // This flag is cleared after its translation to -7319, while other negative flags stay set
        // and give -7318.
        if (flag() == -319) {
            IERR = -7319;
            vur::print("(A)", "     Writing is not allowed on this file.");
            reset_flag();
            return false;
        }
        IERR = -7318;
        vur::print("(A,I6,A,I6)", " *** ERROR CHNK73, FLAG=", IERR, " VUR ERROR FLAG=", flag());
        vur::print("(A,A8,2I10)", "     Error in allocation of result file record.", name8(CNAME), IFILE, NW);
        return false;
    };
    const auto direct = [&] {
        int file = IFILE;
        IPT = IAMS03(file, NW);
        check();
    };

    if (IFILE < 0) return;
    if (IFILE == 0) {
        if (c.file == 0) return;
        const int n = std::min(c.count, CHUNK_SLOTS);
        for (int k = 1; k <= n; ++k) {
            if (c.left(k) <= 0) continue;
            REMS03(c.file, c.next(k), c.left(k));
            if (!check()) return;
            // Zeroed as soon as the rest is released, so that a close repeated after a failure
            // does not release this slot twice.
            c.next(k) = 0;
            c.left(k) = 0;
        }
        c.name = "";
        c.file = 0;
        c.count = 0;
        return;
    }
    // The first call with a file binds the chunks to it until a call with IFILE 0; requests for
    // other files are allocated directly.
    if (c.file == 0) {
        c.reset();
        c.name = name8(CNAME);
        c.file = IFILE;
        int nwr = 0;
        IDHS00("NWR", nwr, 2);
        if (nwr > 0) c.size = nwr;
    }
    if (IFILE != c.file) {
        if (NW >= 1) direct();
        return;
    }
    if (c.count < ICHNK) {
        for (int k = c.count + 1; k <= std::min(ICHNK, CHUNK_SLOTS); ++k) {
            new_chunk(k);
            if (!check()) return;
        }
        // The count may exceed CHUNK_SLOTS; the slot choice below then scales by it.
        c.count = ICHNK;
    }
    if (NW < 1) return;
    if (NW >= c.size || ICHNK < 1) return direct();

    // Several chunk numbers share a slot when there are more than CHUNK_SLOTS. With 10 slots and a
    // count of 25, ICHNK 1 to 3 give slot 1 and ICHNK 25 gives 240 / 25 + 1 = 10. The product is
    // formed in 64 bits so that it cannot overflow.
    const int k = c.count <= CHUNK_SLOTS
                      ? ICHNK
                      : static_cast<int>((int64_t{ICHNK} * CHUNK_SLOTS - CHUNK_SLOTS) / c.count + 1);
    // One renewal may not be enough, because new_chunk can trim the chunk below NW words.
    for (int tries = 0; c.left(k) < NW; ++tries) {
        if (tries == CHUNK_RENEWALS) {
            IERR = -7318;
            vur::print("(A,I6,A,I6)", " *** ERROR CHNK73, FLAG=", IERR, " VUR ERROR FLAG=", flag());
            vur::print("(A,A8,2I10)", "     Error in allocation of result file record.", name8(CNAME), IFILE, NW);
            return;
        }
        new_chunk(k);
        if (!check()) return;
    }
    IPT = c.next(k);
    c.next(k) += NW;
    c.left(k) -= NW;
}
