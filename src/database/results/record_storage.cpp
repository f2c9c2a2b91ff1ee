// Records of data groups on a direct-access results file.
#include "database/results/record_storage.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "database/results/results_layer.hpp"
#include "database/vur/allocation_accounts.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/vur_report.hpp"

namespace results {

// Moves pointer-table slots, link words and record words between memory and the direct-access
// file, and takes or returns the space they occupy. Link functions work on the position in front
// of a record, so a chain must be read with the same file and precision it was written with. The
// transfer functions report success as flag() not being negative afterwards, which lets callers
// turn a failure into their own status.
void dump_pointer_table_entry(std::string_view CNAME, int IND) {
    vur::print("(A,A8)", "     Pointer table is empty or corrupted, IDGR:", name8(CNAME));
    static constexpr const char* kNames[8] = {"IATAB", "IPTAB", "NWTAB", "NWALL", "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
    for (int i = 0; i < 8; ++i) {
        const int value = IND >= 1 ? DATA_GROUP_TABLE.word(IND, static_cast<DataGroupWord>(i)) : 0;
        vur::print("(A,A5,I10)", "         ", kNames[i], value);
    }
}

bool read_table_slot(const DataGroupEntry& g, int POS, int& value) {
    int v[1] = {0};
    int ip = POS;
    if (g.IATAB > 0) NCDR01(g.IATAB, ip, 1, v);
    else MARI02(g.IFTAB, ip, 1, v);
    value = v[0];
    return flag() >= 0;
}

bool write_table_slot(const DataGroupEntry& g, int POS, int value) {
    const int v[1] = {value};
    int ip = POS;
    if (g.IATAB > 0) NCDW01(g.IATAB, ip, 1, v);
    else MAWI02(g.IFTAB, ip, 1, v);
    return flag() >= 0;
}

// The caller reserves this many words on top of the record and moves its pointer past them.
int link_words(int file, int precision) { return precision >= 2 ? 1 : std::max(MDIP02(file), 1); }

bool read_link(int file, int precision, int pos, int& value) {
    int ip = pos;
    if (precision >= 2) {
        float v[1] = {0};
        MARD02(file, ip, 1, v);
        // The link travels as the bit pattern of an integer; a conversion by value would lose
        // exactness above 2^24.
        std::memcpy(&value, &v[0], 4);
    } else {
        std::vector<int> v(static_cast<std::size_t>(link_words(file, precision)), 0);
        // The whole link field is transferred, but only its first word carries the pointer;
        // write_link fills the others with 0.
        MARI02(file, ip, static_cast<int>(v.size()), v);
        value = v[0];
    }
    return flag() >= 0;
}

bool write_link(int file, int precision, int pos, int value) {
    int ip = pos;
    if (precision >= 2) {
        float v[1];
        std::memcpy(&v[0], &value, 4);
        MAWT02(file, ip, 1, v);
    } else {
        std::vector<int> v(static_cast<std::size_t>(link_words(file, precision)), 0);
        v[0] = value;
        MAWI02(file, ip, static_cast<int>(v.size()), v);
    }
    return flag() >= 0;
}

int allocate_record(int file, int precision, int NW, int& P) {
    int f = file;
    P = precision >= 2 ? IAMD03(f, NW) : IAMS03(f, NW);
    if (flag() >= 0) return 0;
    // P has already been assigned at this point, so callers must test the status before they use
    // it.
    const int status = write_failure(-7318);
    if (status == -7318) vur::print("(A)", "     Error in allocation of result file record.");
    return status;
}

void release_record(int file, int precision, int P, int NW) {
    if (precision >= 2) REMD03(file, P, NW);
    else REMS03(file, P, NW);
}

int last_in_chain(std::string_view CNAME, int file, int precision, int first, int& last) {
    const int W = link_words(file, precision);
    // The bound stops a chain that loops back on itself. If IFNW03 gives 10, hops_allowed is 5 and
    // the walk gives up when hops reaches 6.
    const int hops_allowed = std::max(IFNW03(file, 1) / 2, 1);
    last = first;
    for (int hops = 0;; ++hops) {
        int next = 0;
        if (hops > hops_allowed || !read_link(file, precision, last - W, next)) {
            vur::print("(A,A8)", "     Error in chaining of records. IDGR:", name8(CNAME));
            return -7399;
        }
        if (next <= 0) return 0;
        last = next;
    }
}

bool write_record_words(int file, int precision, int P, std::span<const float> words) {
    int ip = P;
    const int n = static_cast<int>(words.size());
    if (n == 0) return flag() >= 0;
    if (precision >= 2) {
        const std::vector<float> copy(words.begin(), words.end());
        MAWT02(file, ip, n, copy);
    } else {
        std::vector<int> bits(words.size());
        // Class 1 transfers take integers, so the bits are carried over unchanged instead of being
        // converted.
        std::memcpy(bits.data(), words.data(), words.size() * 4);
        MAWS02(file, ip, n, bits);
    }
    return flag() >= 0;
}

bool read_record_words(int file, int precision, int P, std::span<float> words) {
    int ip = P;
    const int n = static_cast<int>(words.size());
    if (n == 0) return flag() >= 0;
    if (precision >= 2) {
        MARD02(file, ip, n, words);
    } else {
        std::vector<int> bits(words.size());
        MARS02(file, ip, n, bits);
        // The copy happens whatever the outcome of the read, so words may be used only when the
        // result is true.
        std::memcpy(words.data(), bits.data(), words.size() * 4);
    }
    return flag() >= 0;
}

}  // namespace results
