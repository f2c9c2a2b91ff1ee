// Structural concept of each basic element.
#include "structure/concept_mesh.hpp"

#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "runtime/listing_messages.hpp"
#include "structure/member_sets.hpp"

namespace tuvel {
namespace {

// Builds a two-column table with one row per basic element: the reference of the concept that
// holds it and the fifth value of that concept's record. GET_SCONMESH_DATA first reads the
// "SCONMESH" records one after the other into the shared SET_LOOKUP_WORK.RECORD, which value reads
// by 1-based position, and then looks up "SCONCEPT" for the rows that got a reference.
int value(int p) { return NEAREST_INTEGER(SET_LOOKUP_WORK.RECORD[static_cast<std::size_t>(p - 1)]); }

void read_failure(std::string_view reader, int st, int& status) {
    WRITE_ERROR_IN("SCONMESH records: " + std::string(reader) + " status " + std::to_string(st), "GET_SCONMESH_DATA");
    status = -1;
}

}  // namespace

void GET_SCONMESH_DATA(int NBELM, int& status) {
    status = 0;
    IbelmSconmeshDataBlock& t = IBELM_SCONMESH_DATA;
    const int rows = std::max(NBELM, 0);
    try {
        // The old storage is released first, so a failed allocation leaves an empty table with
        // NBELM 0.
        std::vector<int>().swap(t.VALUES);
        t.NBELM = 0;
        if (SCONMESH_ALLOCATION_FAILS) {
            SCONMESH_ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        t.VALUES.assign(static_cast<std::size_t>(rows) * 2, 0);
        t.NBELM = rows;
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR("IBELM_SCONMESH_DATA", "SLOA84");
        status = -1;
        return;
    }

    std::array<int, 3> maxref{};
    int n = 0, nref = 0, st = 0;
    GNRC73("SCONMESH", n, maxref, nref, st);
    // The table stays all zero here, which means no concept for the elements, and status stays 0.
    if (st == 7309) return;
    if (st != 0) return read_failure("GNRC73", st, status);
    REWIND_DATA_GROUP("SCONMESH", 1, st);
    if (st == 7303 || st == 7309) return;
    if (st != 0) return read_failure("REWIND_DATA_GROUP", st, status);

    for (int rec = 1; rec <= n; ++rec) {
        FText<8> group("SCONMESH");
        int nw = 0, nwmax = SET_RECORD_BUFFER;
        GREC73(group, nw, SET_LOOKUP_WORK.RECORD, nwmax, st);
        if (st != 0) return read_failure("GREC73", st, status);
        const int held = std::min(nw, SET_RECORD_BUFFER);
        // Value 2 is the concept reference and value 3 the group count; the groups follow from
        // value 4 as kind, count and entries.
        const int reference = value(2), groups = value(3);
        int p = 4;
        for (int g = 1; g <= groups; ++g) {
            if (p + 1 > held) {
                runtime::write_limit_error("SCONMESH RECORD", held, p + 1);
                status = -1;
                return;
            }
            const int kind = value(p), count = value(p + 1);
            // A group at p = 4 with count 3 has its entries at 6 to 8, so 8 must not exceed held;
            // the next group starts at 9.
            if (count < 0 || p + 1 + count > held) {
                runtime::write_limit_error("SCONMESH RECORD", held, p + 1 + std::max(count, 0));
                status = -1;
                return;
            }
            if (kind == 2)
                for (int q = p + 2; q <= p + 1 + count; ++q) {
                    const int e = value(q);
                    // An element listed again takes the reference of the later record.
                    if (e >= 1 && e <= rows) t(e, 1) = reference;   // entries outside the type are skipped
                }
            p += 2 + count;
        }
    }

    std::vector<float> buf(SET_RECORD_BUFFER);
    for (int i = 1; i <= rows; ++i) {
        const int c = t(i, 1);
        if (c == 0) continue;
        const int ref[1] = {c};
        int nwg = 0;
        GRES73("SCONCEPT", nwg, ref, 1, buf, SET_RECORD_BUFFER, st);
        // Any other status or a record of fewer than five values leaves column 2 at 0 without
        // failing the call.
        if ((st == 0 || st == 7304) && std::min(nwg, SET_RECORD_BUFFER) >= 5) t(i, 2) = NEAREST_INTEGER(buf[4]);
    }
}

}  // namespace tuvel
