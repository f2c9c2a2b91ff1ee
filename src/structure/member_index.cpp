// Structure-wide position and beam number of a member.
#include "structure/member_index.hpp"

#include <algorithm>

#include "runtime/listing_messages.hpp"
#include "structure/structure_summary.hpp"

namespace tuvel {

void STRUCTURE_MEMBER_INDEX(const int& t, const int& s, const int& b, int& position, int& number) {
    position = 0;
    number = 0;
    if (t < 1) return;
    const auto& table = STRUCTURE_TYPE_TABLE;
    if (t > MAX_STRUCTURE_TYPES) {
        runtime::write_limit_error("STRUCTURE_TYPE_TABLE", MAX_STRUCTURE_TYPES, t);
        position = number = -1;
        return;
    }
    // Whole occurrences are summed first. If type 1 has 2 occurrences of 5 elements and 3 beams,
    // and type 2 has 4 elements and 2 beams, then t 2, s 2, b 3 has 14 elements and 8 beams before
    // its occurrence, hence position 17.
    long elements = 0, beams = 0;
    for (int u = 1; u < t; ++u) {
        elements += static_cast<long>(table.NSEL(u)) * table.NBELM(u);
        beams += static_cast<long>(table.NSEL(u)) * table.NMEMB(u);
    }
    elements += static_cast<long>(s - 1) * table.NBELM(t);
    beams += static_cast<long>(s - 1) * table.NMEMB(t);
    const long pos = elements + b;
    // The smaller of the stored total and the array's real size is the bound, so the flag reads
    // below stay inside the array.
    const long flags = std::min<long>(STRUCTURE_TOTALS.BASIC_ELEMENTS_TOTAL,
                                      static_cast<long>(BEAM_ELEMENT_FLAGS.size()));
    if (pos < 1 || pos > flags) {
        runtime::write_limit_error("BEAM_ELEMENT_FLAGS", static_cast<int>(flags), static_cast<int>(pos));
        position = number = -1;
        return;
    }
    long num = beams;
    // A beam is counted from the first element of its occurrence up to itself: flags 1, 0, 1 at
    // positions 15 to 17 turn 8 into 10.
    if (BEAM_ELEMENT_FLAGS[static_cast<std::size_t>(pos - 1)] != 0) {
        for (long k = elements + 1; k <= pos; ++k)
            if (k >= 1 && BEAM_ELEMENT_FLAGS[static_cast<std::size_t>(k - 1)] != 0) ++num;
    }
    if (num > STRUCTURE_TOTALS.NUM_MEMBERS_TOTAL) {
        runtime::write_limit_error("NUM_MEMBERS_TOTAL", STRUCTURE_TOTALS.NUM_MEMBERS_TOTAL, static_cast<int>(num));
        position = number = -1;
        return;
    }
    position = static_cast<int>(pos);
    number = static_cast<int>(num);
}

}  // namespace tuvel
