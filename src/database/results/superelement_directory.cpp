// The per-superelement directory (PSEL73) and the release of data-group entries (RSEL73).
#include "database/results/superelement_directory.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/packed_text.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/result_files.hpp"
#include "database/results/results_layer.hpp"
#include "database/vur/allocation_accounts.hpp"
#include "database/vur/matrix_routines.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/pool_flush.hpp"

using namespace results;

namespace {

constexpr int FIRST_BLOCK_END = 512;      // last word of the chain's first block
constexpr int DEFAULT_EXTENSION = 512;    // size of a new chain block without an "ALLOCATE" size
// The test below uses >, so 999 such records pass and the next one ends the walk with -7344.
constexpr int OTHER_RECORD_LIMIT = 999;   // records of unknown names the walk passes over
constexpr int DIRECTORY_HEADER_LENGTH = 5;

// A failed transfer is not reported here. It shows in flag(), which the callers test once after
// one or more writes.
void write_words(int file, int pos, std::span<const int> words) {
    int ipt = pos;
    MAWI02(file, ipt, static_cast<int>(words.size()), words);
}

// A control record: the packed 8-character name followed by its data words.
std::vector<int> control_record(std::string_view name, std::initializer_list<int> data) {
    // The name is blank-padded to 8 characters so that a short name such as "IEND" fills as many
    // name words as "ALLOCATE". The first data word is the record length L, which counts itself
    // and the other data words but not the name, so a record takes nword + L words of the file.
    std::string text(name);
    text.resize(8, ' ');
    std::array<int, 4> packed{};
    int nchar = 0;
    int nword = 0;
    PACK_TEXT_WORDS(text, nchar, packed, nword, 1);
    std::vector<int> r(packed.begin(), packed.begin() + nword);
    r.insert(r.end(), data);
    return r;
}

struct Directory {
    int file = 0;        // MD-file of the output
    int IPTAB = 0;       // table word 0 of the "PTAB" group
    bool usable = false; // the "PTAB" table lies on the file
};

// The "-7314" lines of the entry last handled.
void pointer_table_write_lines(const tuvel::FText<8>& name, int IFTAB, int IPTAB, int NWTAB) {
    vur::print("(A,A,A8)", "     Error writing to pointer table.", "IDGR: ", name);
    vur::print("(5X,A,I4,A,I12,A,I12)", " FILE:", IFTAB, " POINTER:", IPTAB, " SIZE:", NWTAB);
}

}  // namespace

// Works in three steps: open a "PTAB" group through PTAB73, store the header pointer of each
// matching data group in its slot, then walk the control-record chain from word 1 to replace the
// superelement's "RESULTS" record or append one at "IEND". The chain is touched last, so an error
// while the directory is being filled leaves the registration on the file as it was. Returns with
// IERR 0 and no work done when the current output is not "TEBRIX".
void PSEL73(int ISEL, int& IERR) {
    IERR = 0;
    if (!CURRENT_OUTPUT_IS("TEBRIX")) return;
    auto& t = DATA_GROUP_TABLE;
    ResultFileEntry& out = *RESULT_FILE_TABLE.output_entry();
    const auto fail = [&](int code) {
        IERR = code;
        error_return("PSEL73", IERR);
    };
    // CSEL73 takes a reference of 0 as a request for the first "RESULTS" record it meets, so data
    // saved under 0 cannot be asked for by number. This is only a warning; the save goes on.
    if (ISEL == 0)
        vur::print("(A,I4,A,A)", "  ** Superelement reference", ISEL, " should not be used.",
                   "     it may not be uniquely restored.");

    // The directory group, one slot per entry.
    const int n = t.NGROUP;
    {
        // n is taken before PTAB73 runs, because the "PTAB" group may itself become a new entry
        // numbered above n. Such an entry has no slot in the table, which is why the loop below
        // checks v <= n before it writes one for "PTAB".
        const int sizes[3] = {n, 0, 0};
        int st = 0;
        PTAB73("PTAB", sizes, 1, st);
        if (st < 0) return fail(st);
    }
    int IND = 0, NREF = 0, IREC = 0, st = 0;
    FIND_DATA_GROUP("PTAB", IND, NREF, IREC, st);
    if (IND < 1) return fail(st < 0 ? st : -7312);
    t.current_input = 0;
    if (t.word(IND, W_NWALL) == -1) {
        PTCL73("PTAB", st);
        if (st < 0) return fail(st);
    }
    DataGroupEntry ptab = t.entry(IND);
    out.ptab_pointer = ptab.IPHEAD;
    const int directory_pointer = ptab.IPHEAD;
    // IPTAB must exceed 2 because the entry count goes to word IPTAB - 2: with IPTAB 3 that is
    // word 1, the first of the file.
    Directory dir{ptab.IFTAB, ptab.IPTAB, ptab.IFTAB > 0 && ptab.IPTAB > 2};
    // Does nothing when the table is not on the file, so the loop below need not test for that.
    const auto slot = [&](int v, int value) {
        if (!dir.usable) return;
        const int w[1] = {value};
        write_words(dir.file, dir.IPTAB + v, w);
    };
    if (dir.usable) {
        slot(0, ISEL);
        const int w[1] = {n};
        // This is the fourth data word of the "PTAB" header, the one CSEL73 reads as crb(4) to
        // learn how many slots follow slot 0.
        write_words(dir.file, dir.IPTAB - 2, w);
        if (flag() < 0) {
            pointer_table_write_lines(tuvel::FText<8>("PTAB"), ptab.IFTAB, ptab.IPTAB, ptab.NWTAB);
            return fail(-7314);
        }
    }

    // One slot per entry, last to first.
    for (int v = t.NGROUP; v >= 1; --v) {
        const int ind = data_group_address(v);
        const tuvel::FText<8> name = t.name(v);
        DataGroupEntry g = t.entry(ind);
        if (name == std::string_view("PTAB")) {
            // The directory does not list itself: its entry loses its name here and its slot gets
            // 0. The file and pointer words of the entry are cleared at the very end of the save.
            t.name(v) = "";
            // Going from last to first lets the count shrink here without changing the numbers of
            // the entries still to be visited.
            if (v == t.NGROUP) --t.NGROUP;
            if (v <= n) slot(v, 0);
            continue;
        }
        if (g.IFTAB != out.file) {
            slot(v, 0);
            continue;
        }
        // A group not yet tied to a superelement is adopted by this one. A group that carries
        // another reference keeps it and gets a 0 slot, which CSEL73 skips.
        if (g.IDSEL == 0) g.IDSEL = ISEL;
        if (g.IDSEL != ISEL) {
            slot(v, 0);
            continue;
        }
        // The last decimal digit of the type word is the number of references, so a type of 42
        // gives 2.
        const int nref = g.NRTAB % 10;
        if (g.NWALL == -1) {
            PTCL73(name.view(), st);
            if (st < 0) return fail(st);
        }
        if (g.IFTAB > 0 && g.IPTAB > 2) {
            PHED73(name.view(), ind, nref, st);
            if (st < 0) return fail(st);
        } else {
            pointer_table_write_lines(name, g.IFTAB, g.IPTAB, g.NWTAB);
        }
        slot(v, g.IFTAB > 0 ? g.IPHEAD : 0);
        if (flag() < 0) {
            pointer_table_write_lines(name, g.IFTAB, g.IPTAB, g.NWTAB);
            return fail(-7314);
        }
        // The entry remembers the file word of its own directory slot, the same value CSEL73 sets
        // as table + j when it restores the group.
        g.IPREG = dir.usable ? dir.IPTAB + v : 0;
        if (t.IPRINT >= 3)
            vur::print("(A,A,A8,A,I4,A,I4,A,I10)", "     PSEL73, Data group header saved,", " IDGR: ", name, " NREF:",
                       nref, " IND:", ind, " NWALL:", g.NWALL);
    }

    // The control-record chain: find the superelement's "RESULTS" record or the "IEND" record.
    const int file = out.file;
    const auto read_error = [&](int code) {
        vur::print("(A)", "     Error reading pointer table.");
        fail(code);
    };
    const auto key_table_error = [&] {
        vur::print("(A)", "     Impossible to update file key table.");
        fail(-7344);
    };
    const auto write_error = [&](std::string_view what) {
        vur::print("(A,A,A8,A,I4)", "     Error writing to addressable results file.", "CTEXT: ", tuvel::FText<8>(what),
                   " FILE:", file);
        fail(-7315);
    };
    // A walk never passes more records than the file has room for.
    const long record_limit = std::max(IFNW03(file, 1), 0) / 4 + 1;
    // The layout number comes from the fourth word of the head record, 1 if that record is
    // shorter. It decides which words of an "IEXT" record hold the next block and its size.
    int layout = 1;
    long p = 1;
    long block_end = FIRST_BLOCK_END;
    int extension = DEFAULT_EXTENSION;
    int others = 0;
    for (long records = 1;; ++records) {
        // Extension pointers are followed without checking that they lead forward, so this count
        // is what ends a walk caught in a loop. The test on p catches a zero or negative pointer
        // before it is used as a file position.
        if (records > record_limit || p < 1) return key_table_error();
        ChainRecord rec;
        if (!read_chain_record(file, static_cast<int>(p), rec)) return read_error(-7324);
        const int L = rec.length;
        // The length is checked before the data words are read, since a longer record would not
        // fit the buffer, and a length below 1 cannot belong to a record that counts its own
        // length word.
        if (L < 1 || L > CONTROL_RECORD_BUFFER_WORDS) {
            vur::print("(A,I0,A)", " *** ERROR: CONTROL_RECORD_BUFFER exceeds its limit of ", CONTROL_RECORD_BUFFER_WORDS,
                       " words");
            return fail(-7324);
        }
        if (!read_chain_words(file, static_cast<int>(p), rec)) return read_error(-7324);
        const tuvel::FText<8> name(rec.name);
        const int NWN = rec.nword;
        if (name == std::string_view("TEBRIX") || name == std::string_view("SCRATCH")) {
            layout = L > 3 ? crb(4) : 1;
            p += NWN + L;
        } else if (name == std::string_view("ALLOCATE")) {
            p += NWN + L;
            // The block size stands in word 8 for layout 1 and word 16 for layout 2, less one: a
            // stored 1025 gives blocks of 1024 words. A record too short to hold that word leaves
            // the size unchanged.
            if (layout >= 1 && 8 * layout <= L) extension = crb(8 * layout) - 1;
        } else if (name == std::string_view("RESULTS") && L >= 3 && crb(2) == ISEL) {
            // Registered already: point the record at the new directory, release the old one.
            const int old_pointer = layout >= 2 ? crb(2) : crb(3);
            if (layout >= 2) crb(2) = directory_pointer;
            else crb(2) = ISEL;
            crb(3) = directory_pointer;
            int ipt = static_cast<int>(p) + NWN;
            // Only the L data words are rewritten, just behind the name. The record keeps its
            // length, so the rest of the chain stays where it is.
            MAWS02(file, ipt, L, crb_from(1).first(static_cast<std::size_t>(L)));
            // A positive code is information, not failure. It stays in IERR unless a later step
            // calls fail.
            IERR = 7342;
            // The changed registration is flushed before the old directory is released, so the
            // record on the file does not point at words already given back.
            FLSH02(file);
            if (flag() < 0) return write_error(rec.name);
            if (old_pointer > 0) {
                ChainRecord head;
                // This read goes through the same record buffer and overwrites the "RESULTS"
                // words, which is why old_pointer was taken beforehand.
                if (!read_chain_record(file, old_pointer, head)) return read_error(-7324);
                bool sound = name8(head.name) == std::string_view("PTAB") && head.length == DIRECTORY_HEADER_LENGTH;
                long area = 0;
                if (sound) {
                    if (!read_chain_words(file, old_pointer, head)) return read_error(-7324);
                    // The area is the name, the header, and slots 0 to n: 2 name words, 5 header
                    // words and 12 entries make 2 + 5 + 12 + 1 = 20. The mask keeps the count from
                    // being negative, and the next line requires the area to end within the file.
                    area = head.nword + head.length + (crb(4) & 0x3FFFFFFF) + 1;
                    sound = static_cast<long>(old_pointer) + area - 1 <= IFNW03(file, 1);
                }
                // Words that do not look like a five-word "PTAB" header are not released, because
                // the length computed from them could cover other data.
                if (!sound) return read_error(-7324);
                REMI03(file, old_pointer, static_cast<int>(area));
                if (flag() < 0) return read_error(-7324);
            }
            if (t.IPRINT >= 2)
                vur::print("(A,A,A8,A,I8)", "     Superelement reference already exists, ", "IDGR: ",
                           tuvel::FText<8>("RESULTS"), " IREF:", ISEL);
            break;
        } else if (name == std::string_view("IEXT")) {
            // The highest word used below is 5 for layout 2 and 4 for layout 1. A shorter record
            // would leave stale buffer words to be taken as pointer and size.
            if (L < (layout >= 2 ? 5 : 4)) return key_table_error();
            if (layout >= 2) {
                p = crb(2);
                block_end = p + crb(5) - 1;
            } else {
                p = crb(3);
                block_end = p + crb(4) - 1;
            }
        } else if (name == std::string_view("IEND")) {
            // Append "RESULTS" and a new "IEND" where the "IEND" stands, in a new block when
            // the two do not fit into this one.
            if (p + 2 * NWN + 10 >= block_end) {
                // The two records need 2 * (NWN + 5) words. With 2 name words and a block ending
                // at 512, p = 497 still fits, filling words 497 to 510, while p = 498 opens a new
                // block.
                int size = extension > 0 ? extension : DEFAULT_EXTENSION;
                int afile = file;
                const int next = IAMS03(afile, size);
                if (flag() < 0) {
                    vur::print("(A)", "     Error in allocation of result file record.");
                    return fail(-7318);
                }
                if (next > 2147483640) vur::print("(A,I15)", "     Large extension pointer", next);
                // The "IEXT" record takes the exact place of the old "IEND", which also has 5 data
                // words. Layout 2 repeats pointer and size, so they also stand in the words layout
                // 1 uses.
                write_words(file, static_cast<int>(p),
                            layout >= 2 ? control_record("IEXT", {5, next, next, size, size})
                                        : control_record("IEXT", {5, 0, next, size, 0}));
                p = next;
                block_end = p + size - 1;
            }
            const std::vector<int> results = layout >= 2
                                                 ? control_record("RESULTS", {5, directory_pointer, directory_pointer, 0, 0})
                                                 : control_record("RESULTS", {5, ISEL, directory_pointer, 0, 0});
            write_words(file, static_cast<int>(p), results);
            // results.size() includes the name words, so with 2 of them the new "IEND" starts 7
            // words after "RESULTS".
            write_words(file, static_cast<int>(p) + static_cast<int>(results.size()), control_record("IEND", {5, 0, 0, 0, 0}));
            FLSH02(file);
            if (flag() < 0) return write_error("RESULTS");
            break;
        } else {
            // "RESULTS" records of other superelements also arrive here and count toward the
            // limit.
            if (++others > OTHER_RECORD_LIMIT) return key_table_error();
            p += NWN + L;
        }
    }

    // The directory entry is given up; the input the superelement came from now stands at ISEL
    // (the output's reference is cleared by the release that follows a save).
    ptab.IFTAB = 0;
    ptab.IPTAB = 0;
    if (ResultFileEntry* in = RESULT_FILE_TABLE.input_entry()) in->selected_ref = ISEL;
}

// With a "TEBRIX" output, entries on the output file or on a direct-access input file are cleared
// from last to first. Afterwards the file entries forget their directory pointer and their
// selection, with -1 standing for none.
void RSEL73(int& IERR) {
    IERR = 0;
    auto& t = DATA_GROUP_TABLE;
    const bool input_direct = CURRENT_INPUT_IS("TEBRIX");
    if (CURRENT_OUTPUT_IS("TEBRIX")) {
        const int out_file = CURRENT_OUTPUT_FILE_NUMBER();
        // A file number of 0 matches no entry, because entries with IFTAB below 1 are skipped in
        // the loop.
        const int in_file = input_direct ? CURRENT_INPUT_FILE_NUMBER() : 0;
        int mode = 0;
        const bool split = SPLIT_MODE_SWITCH("GET", "SPLIT", mode);
        for (int j = t.NGROUP; j >= 1; --j) {
            const int ind = data_group_address(j);
            DataGroupEntry g = t.entry(ind);
            if (g.IFTAB < 1 || (g.IFTAB != out_file && g.IFTAB != in_file)) continue;
            t.current_input = 0;
            const bool hierarchy = t.name(j) == std::string_view("HIERARCH") || t.name(j) == std::string_view("HSUPTRAN");
            if (!split && hierarchy) continue;
            if (t.IPRINT >= 3)
                vur::print("(A,A8,3I8)", "     RSEL73, Release of data group, IDGR: ", t.name(j), g.NRTAB % 10, ind, g.NWALL);
            // The temporary table goes first, since its number is in IATAB, which the clearing
            // below wipes. On failure this entry is left as it was, but those with higher numbers
            // are already released.
            if (g.NWALL < 0 && RELEASE_TEMPORARY_TABLE(g.IATAB) < 0) {
                IERR = -7311;
                vur::print("(A,I6,A)", " *** ERROR RSEL73, FLAG=", IERR, " Scratch array not located.");
                return;
            }
            // Relies on the word names from W_IATAB to W_IDSEL being consecutive numbers.
            for (int w = W_IATAB; w <= W_IDSEL; ++w) t.word(ind, static_cast<DataGroupWord>(w)) = 0;
            t.name(j) = "";
            // Only trailing entries shorten the table. With 5 entries of which the third is kept,
            // the count ends at 3 and entries 1 and 2 remain as nameless free places.
            if (j == t.NGROUP) --t.NGROUP;
        }
        ResultFileEntry& out = *RESULT_FILE_TABLE.output_entry();
        out.ptab_pointer = 0;
        out.selected_ref = -1;
    }
    if (input_direct) {
        ResultFileEntry& in = *RESULT_FILE_TABLE.input_entry();
        in.ptab_pointer = 0;
        in.selected_ref = -1;
    }
}
