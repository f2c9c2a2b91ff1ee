// Selection of a superelement on the current input file (CSEL73): its "RESULTS" control record
// leads to its "PTAB" directory, whose header pointers restore the data-group entries.
#include <algorithm>
#include <array>
#include <string>

#include "database/results/data_groups.hpp"
#include "database/results/packed_text.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/result_files.hpp"
#include "database/results/results_layer.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/md_transfers.hpp"

using namespace results;

namespace {

// Tested with >=, so 999 unknown records pass, the same number as in PSEL73. "RESULTS" records of
// other superelements are not counted here.
constexpr int OTHER_RECORD_LIMIT = 1000;

// "HSUPSTAT" is kept here as well, whereas RSEL73 spares only the other two.
bool kept_hierarchy(const tuvel::FText<8>& name) {
    return name == std::string_view("HIERARCH") || name == std::string_view("HSUPTRAN") ||
           name == std::string_view("HSUPSTAT");
}

// Leaves NGROUP alone; the caller shortens it. The empty name is what marks the place as free for
// the search in CSEL73.
void clear_entry(int k) {
    auto& t = DATA_GROUP_TABLE;
    const int ind = data_group_address(k);
    for (int w = 0; w < DATA_GROUP_ENTRY_WORDS; ++w) t.word(ind, static_cast<DataGroupWord>(w)) = 0;
    t.name(k) = "";
}

// The groups of the input file are released, last to first, except the hierarchy groups in use.
void release_input_groups(int file) {
    auto& t = DATA_GROUP_TABLE;
    for (int k = t.NGROUP; k >= 1; --k) {
        const int ind = data_group_address(k);
        DataGroupEntry g = t.entry(ind);
        // Places already free at the end are dropped too, so the count finishes at the last entry
        // still in use.
        if (t.name(k) == std::string_view("")) {
            if (k == t.NGROUP) t.NGROUP = k - 1;
            continue;
        }
        if (g.IFTAB != file) continue;
        // A hierarchy group with NWTAB 0 holds no table and is released like the others.
        if (g.NWTAB != 0 && kept_hierarchy(t.name(k))) continue;
        // The length is the product of the allocated sizes plus one word for slot 0: sizes 10, 4
        // and 0 give 10 * 4 * 1 + 1 = 41. This must precede clear_entry, which wipes the array
        // number and position used here.
        if (g.IATAB > 0 && g.NWALL != -1)
            RECD03(g.IATAB, g.IPTAB, std::max(g.NWALL, 0) * std::max(g.NWALL2, 1) * std::max(g.NWALL3, 1) + 1);
        clear_entry(k);
        if (k == t.NGROUP) t.NGROUP = k - 1;
    }
    t.current_input = 0;
    t.current_output = 0;
}

void header_lines(int file, int pointer, const std::string& name, std::span<const int> words6) {
    vur::print("(A)", " *** Pointer table header is empty or destroyed.");
    vur::print("(A,I4,A,I12,A,A8)", "     File:", file, " Pointer:", pointer, " Text:", tuvel::FText<8>(name));
    vur::print("(A,6I10)", "     Header:", words6);
}

}  // namespace

// Releases the groups of the input file, walks the chain to the "RESULTS" record, reads the "PTAB"
// table it leads to and rebuilds one entry per non-zero slot. IREF 0 selects the first record and
// returns its reference. IERR is 7345 when the chain ends without a match, 7337 when some damaged
// headers were skipped but the rest restored, and negative when the selection failed.
void CSEL73(int& IREF, int& IERR) {
    IERR = 0;
    ResultFileEntry* in = RESULT_FILE_TABLE.input_entry();
    const int file = in ? in->file : 0;
    const auto fail = [&](int code) {
        IERR = code;
        error_return("CSEL73", IERR);
    };
    const auto transfer_error = [&](int code, int pointer) {
        vur::print("(A)", code == -7325 ? "     Error reading addressable result file." : "     Error reading pointer table.");
        vur::print("(A,I4,A,I12)", "     File:", file, " Pointer:", pointer);
        fail(code);
    };
    if (!CURRENT_INPUT_IS("TEBRIX")) {
        if (flag() < 0) transfer_error(-7325, 0);
        return;
    }
    auto& t = DATA_GROUP_TABLE;
    // Reset before anything is read, so each early return below leaves the file with no
    // superelement selected.
    in->selected_ref = -1;
    release_input_groups(file);

    // The chain: find the "RESULTS" record of the superelement.
    int version = 1;
    long p = 1;
    int others = 0;
    int ptab = 0;
    for (int hops = 0;; ++hops) {
        ChainRecord rec;
        if (!read_chain_record(file, static_cast<int>(p), rec)) return transfer_error(-7325, static_cast<int>(p));
        if (t.IPRINT >= 3)
            vur::print("(A,A8,A,6I10)", "     CSEL73, Text: ", tuvel::FText<8>(rec.name), " Record:", crb_from(1).first(6));
        const int L = rec.length;
        // Used for a chain that cannot be followed, with an error code of -7346. A chain that ends
        // properly without the reference gives the milder 7345 instead.
        const auto not_found = [&] {
            if (t.IPRINT >= 1) {
                vur::print("(A,I8)", "     Superelement result data not found. IREF:", IREF);
                vur::print("(A,A8,A,6I10)", "     CSEL73, Text: ", tuvel::FText<8>(rec.name), " Record:", crb_from(1).first(6));
            }
            fail(-7346);
        };
        if (hops >= CHAIN_HOP_LIMIT || L < 1 || L > CONTROL_RECORD_BUFFER_WORDS) return not_found();
        const std::string& n = rec.name;
        // The names are compared as plain strings of 8 characters, so the trailing blanks in these
        // literals are needed for a match.
        if (n == "TEBRIX  " || n == "SCRATCH ") {
            if (L >= 4) {
                if (!read_chain_words(file, static_cast<int>(p), rec)) return transfer_error(-7325, static_cast<int>(p));
                version = crb(4);
            } else {
                version = 1;
            }
            p += rec.nword + L;
        } else if (n == "ALLOCATE") {
            p += rec.nword + L;
        } else if (n == "IEXT    ") {
            if (L < 3) return not_found();
            if (!read_chain_words(file, static_cast<int>(p), rec)) return transfer_error(-7325, static_cast<int>(p));
            // Mirrors what PSEL73 writes: an older-layout record with the data 5, 0, 5001, 512, 0
            // leads to word 5001.
            const int next = version < 2 ? crb(3) : crb(2);
            if (next <= p) return not_found();   // an extension must lead forward
            p = next;
        } else if (n == "RESULTS ") {
            if (L < 3) return not_found();
            if (!read_chain_words(file, static_cast<int>(p), rec)) return transfer_error(-7325, static_cast<int>(p));
            if (t.IPRINT >= 5) vur::print("(A,5I10)", "     CSEL73, RESULTS:", crb_from(1).first(std::min(L, 5)));
            if (IREF == 0 || crb(2) == IREF) {
                if (IREF == 0) IREF = crb(2);
                ptab = version >= 2 ? crb(2) : crb(3);
                break;
            }
            p += rec.nword + L;
        } else if (n == "IEND    ") {
            // Not finding the reference is an ordinary outcome, so the flag is reset and
            // error_return is not called. The groups held before are released all the same.
            IERR = 7345;
            reset_flag();
            if (t.IPRINT >= 1) vur::print("(A,I8)", "     Specified Reference not found. IREF:", IREF);
            return;
        } else {
            if (++others >= OTHER_RECORD_LIMIT) return not_found();
            p += rec.nword + L;
        }
    }

    // The "PTAB" directory.
    ChainRecord head;
    if (!read_chain_record(file, ptab, head)) return transfer_error(-7324, ptab);
    // Copied because the next read refills the shared buffer, while the error lines must show the
    // header as it was found.
    std::array<int, 6> six{};
    std::copy_n(crb_from(1).begin(), 6, six.begin());
    if (!(name8(head.name) == std::string_view("PTAB")) || head.length < 5 || head.length > 9) {
        header_lines(file, ptab, head.name, six);
        return fail(-7337);
    }
    if (!read_chain_words(file, ptab, head)) return transfer_error(-7324, ptab);
    const int table = crb(3);
    // The remainder keeps the sign of the stored word, so a damaged negative count is still
    // negative here and is refused below.
    const int n = crb(4) % 8192;
    if (n > MAX_DATA_GROUPS || n < 0) {
        vur::print("(A)", "     Maximum number of Pointer tables exceeded.");
        return fail(-7334);
    }
    // One word more than the group limit, because slot 0 holds the reference and the header
    // pointers start at index 1.
    std::array<int, MAX_DATA_GROUPS + 1> list{};
    int ipt = table;
    MARI02(file, ipt, n + 1, std::span<int>(list.data(), static_cast<std::size_t>(n + 1)));
    if (flag() < 0) return transfer_error(-7324, table);
    in->ptab_pointer = ptab;

    int last = 0;
    for (int j = 1; j <= n; ++j) {
        const int hp = list[static_cast<std::size_t>(j)];
        // PSEL73 stores 0 for entries that did not belong to this superelement.
        if (hp <= 0) continue;
        ChainRecord rec;
        if (!read_chain_record(file, hp, rec)) return transfer_error(-7324, hp);
        std::copy_n(crb_from(1).begin(), 6, six.begin());
        // A zero length word means an empty header: it is reported and skipped. A blank name,
        // tested next, ends the whole selection instead.
        if (six[0] == 0) {
            IERR = 7337;
            header_lines(file, hp, rec.name, six);
            continue;
        }
        if (name8(rec.name) == std::string_view("")) {
            header_lines(file, hp, rec.name, six);
            return fail(-7337);
        }
        const int L = rec.length;
        if (L < 5 || L > 9) {
            IERR = 7337;
            header_lines(file, hp, rec.name, six);
            continue;
        }
        if (!read_chain_words(file, hp, rec)) return transfer_error(-7324, hp);
        std::array<int, 9> h{};
        std::copy_n(crb_from(1).begin(), L, h.begin());
        const int type = h[1];
        const int NREF = type % 10;
        // Two sizes share one word as first * 100000 + second. A first size of 30000 would need
        // about 3,000,000,000, beyond the largest 32-bit integer, and can show up as a negative
        // word.
        if (L == 5 && NREF >= 2 && (h[3] < 0 || h[4] < 0)) {   // a packed header that overflowed
            IERR = 7337;
            header_lines(file, hp, rec.name, six);
            continue;
        }

        // The entry: the group already open on the input file, else the next matching or free one.
        int IND = 0, nref = 0, irec = 0, fst = 0;
        FIND_DATA_GROUP(rec.name, IND, nref, irec, fst);
        // The search goes by name alone, so it may return a group of another file, which must not
        // be overwritten.
        if (IND < 1 || t.word(IND, W_IFTAB) != file) {
            // Starting behind the last restored entry keeps the groups in directory order. The
            // search may run past NGROUP, which is then raised to cover the place taken.
            int k = last + 1;
            for (; k <= MAX_DATA_GROUPS; ++k) {
                const bool mine = t.name(k) == name8(rec.name) && t.word(data_group_address(k), W_IFTAB) == file;
                if (mine || t.name(k) == std::string_view("")) break;
            }
            if (k > MAX_DATA_GROUPS) {
                vur::print("(A)", "     Maximum number of Pointer tables exceeded.");
                return fail(-7334);
            }
            IND = data_group_address(k);
            if (k > t.NGROUP) t.NGROUP = k;
        }
        const int k = data_group_number(IND);
        last = k;
        t.name(k) = name8(rec.name);
        DataGroupEntry g = t.entry(IND);
        g.IPHEAD = hp;
        g.IFTAB = file;
        g.NRTAB = type;
        g.IPTAB = h[2];
        g.NWTAB = h[3];
        g.NWALL = h[4];
        // Cleared first because a five-word header with one reference sets none of them.
        g.NWTAB2 = g.NWALL2 = g.NWTAB3 = g.NWALL3 = 0;
        if (L == 5 && NREF == 2) {
            // For example, 1200045 unpacks to 12 and 45.
            g.NWTAB = h[3] / 100000;
            g.NWTAB2 = h[3] % 100000;
            g.NWALL = h[4] / 100000;
            g.NWALL2 = h[4] % 100000;
        } else if (L == 5 && NREF == 3) {
            // Three sizes in one word: 12034005 unpacks to 12, 34 and 5.
            g.NWTAB = h[3] / 1000000;
            g.NWTAB2 = h[3] / 1000 % 1000;
            g.NWTAB3 = h[3] % 1000;
            g.NWALL = h[4] / 1000000;
            g.NWALL2 = h[4] / 1000 % 1000;
            g.NWALL3 = h[4] % 1000;
        } else if (L > 5) {
            // Longer headers store each size in a word of its own, the third pair only from length
            // 9. The array h starts at zero, so words beyond the record's length read as 0.
            g.NWTAB2 = h[5];
            g.NWALL2 = h[6];
            g.NWTAB3 = L >= 9 ? h[7] : 0;
            g.NWALL3 = L >= 9 ? h[8] : 0;
        }
        if (L == 5 && NREF >= 2 && t.IPRINT >= 1)
            vur::print("(A,A8,A)", "     Pointer table header ", name8(rec.name), " expanded in memory.");
        if (L > 5 && t.IPRINT >= 3)
            vur::print("(A,A8,A)", "     Expanded pointer table header ", name8(rec.name), " read from file.");
        // With no array number, a restored group has nothing in memory yet, and a later release
        // will not call RECD03 for it.
        g.IATAB = 0;
        g.IDSEQ = 0;
        g.IPSEQ = 0;
        g.LREF2 = 0;
        g.LREF3 = 0;
        g.IORSEQ = t.default_order;
        g.IPREG = table + j;
        g.IDSEL = IREF;
        if (t.IPRINT >= 3)
            vur::print("(A,A8,3I10)", "     CSEL73, Data group restored, IDGR: ", name8(rec.name), IND, type, g.NWTAB);
    }
    // Set only after the whole directory has been worked through, also when IERR is 7337.
    in->selected_ref = IREF;
}
