// Creation and enlargement of pointer tables (PTAB73), and the header record of a group on a
// sequential results file.
#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/result_files.hpp"
#include "database/results/results_layer.hpp"
#include "database/vur/allocation_accounts.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/results/array_slots.hpp"
#include "platform/fortran_io.hpp"

using namespace results;

namespace {

// Creates a pointer table for a group or enlarges an existing one, and on a sequential file writes
// just a header record in its place. On a direct-access file PTAB73 first settles sizes and
// limits, then adds a group entry if needed. When every size is known the table goes straight to
// the file; otherwise a temporary in-core table is opened, which PTCL73 completes later. Enlarging
// means building a new table, copying the old one, refreshing the header and only then releasing
// the old area. The helpers pass results on through the group's entry and the flag().
constexpr int PIECE = 300;
// This lies 183647 below the largest int, which leaves room for word 0 and the header words.
constexpr int64_t SIZE_LIMIT = 2147300000;

// Requested size k (from 1) of ITAB; absent sizes count as 0.
int size_of(std::span<const int> ITAB, int k) {
    // PTAB73 takes a size of 0 as not given.
    return k <= static_cast<int>(ITAB.size()) ? ITAB[static_cast<std::size_t>(k - 1)] : 0;
}

void print_error_flag(int IERR) { vur::print("(A,I6)", " *** ERROR PTAB73, ERROR FLAG=", IERR); }

// 0 after the table's transfers, or the failure of a write: -7319 or -7314 with its lines.
int table_write_status() {
    // The transfer loops stop at a negative flag and leave it standing, so one test afterwards
    // covers a whole series of transfers.
    if (flag() >= 0) return 0;
    const int code = write_failure(-7314);
    print_error_flag(code);
    if (code == -7314) vur::print("(A)", "     Error writing to pointer table.");
    return code;
}

// Sizes of a group's dimensions as three numbers (absent ones 0).
struct Sizes {
    int s1 = 0, s2 = 0, s3 = 0;
};

void write_sizes_line(const char* head, int ITYPE, const Sizes& s) {
    vur::print("(A,I6,A,3I10)", head, ITYPE, " ITAB:", s.s1, s.s2, s.s3);
}

// ---- sequential files -------------------------------------------------------------------------

void sequential_header(std::string_view CNAME, std::span<const int> ITAB, int ITYPE, ResultFileEntry& file, int& IERR) {
    // ITYPE is read by its digits: the last is the number of references, the hundreds the
    // precision. 203 means three references in precision 2, and 2 gives precision 1. A negative
    // ITYPE leaves NREF negative, which selects a form of its own.
    const int NREF = ITYPE % 10;
    const int precision = std::max(ITYPE / 100, 1);
    const bool formatted = file.kind == std::string_view("FORMATTED");
    const int unit = file.file;
    int ios = 0;
    // A predefined group of single precision needs no record on a formatted file; ios stays 0 and
    // the call counts as done.
    if (!(formatted && PREDEFINED_DATA_GROUP_SLOT(CNAME) > 0 && precision == 1)) {
        std::vector<float> v;
        if (NREF < 0) {
            // For NREF -3 the first number is 2, for NREF -1 it is 0; the second is the first
            // size.
            v = {static_cast<float>(-1 - NREF), static_cast<float>(size_of(ITAB, 1)), 0.0f, 0.0f};
        } else if (precision == 2) {
            // The negated count of numbers leads the record. Three references give n = 6: -6, the
            // type, three sizes and the closing value. With one reference or none n stays 4, the
            // least that the first record takes.
            const int n = std::max(NREF + 3, 4);
            v.assign(static_cast<std::size_t>(n), 0.0f);
            v[0] = static_cast<float>(-n);
            v[1] = static_cast<float>(ITYPE);
            for (int k = 1; k <= NREF; ++k) v[static_cast<std::size_t>(k + 1)] = static_cast<float>(size_of(ITAB, k));
            v[static_cast<std::size_t>(NREF + 2)] = 24.16f;
        } else {
            const int n = std::max(NREF + 2, 4);
            v.assign(static_cast<std::size_t>(n), 0.0f);
            v[0] = static_cast<float>(-n);
            // The hundreds are dropped, so types 103 and 3 give the same header. Three references
            // make five numbers here, and the fifth goes into the second record.
            v[1] = static_cast<float>(ITYPE % 100);
            for (int k = 1; k <= NREF; ++k) v[static_cast<std::size_t>(k + 1)] = static_cast<float>(size_of(ITAB, k));
        }
        const tuvel::FText<8> name = name8(CNAME);
        // Each branch above builds at least four numbers, so this span and the start of the rest
        // stay within v.
        const std::span<const float> first(v.data(), 4);
        const std::span<const float> rest(v.data() + 4, v.size() - 4);
        if (formatted) {
            // Numbers in the file's width, so that a reader after a "FORMAT24" record keeps its fields.
            const bool wide = file.width == 24;
            ios = fio::write(unit, wide ? "(A8,1P,4E24.16)" : "(A8,1P,4E16.8)", name, first);
            if (ios == 0 && !rest.empty()) ios = fio::write(unit, wide ? "(8X,1P,4E24.16)" : "(8X,1P,4E16.8)", rest);
            // In double precision a FORMAT24 record follows the header. The width changes only
            // once that record is written, so the header itself is still in the width a reader
            // expects at that point.
            if (ios == 0 && precision == 2 && NREF >= 0) {
                ios = fio::write(unit, "(A8,8X,F8.2,8X,F8.2)", "FORMAT24", 2.0f, 24.16f);
                if (ios == 0) file.width = 24;
            }
        } else {
            ios = fio::write_unf(unit, {fio::Item(name), fio::Item(first)});
            if (ios == 0 && !rest.empty()) ios = fio::write_unf(unit, {fio::Item(rest)});
            if (ios == 0 && precision == 2 && NREF >= 0) {
                file.format24(1) = 2.0f;
                file.format24(2) = 24.16f;
                file.format24(3) = 0.0f;
                file.format24(4) = 0.0f;
                ios = fio::write_unf(unit, {fio::Item(tuvel::FText<8>("FORMAT24")),
                                            fio::Item(std::span<const float>(file.format24.data(), 4))});
                if (ios == 0) file.width = 24;
            }
        }
    }
    if (ios != 0) {
        IERR = formatted ? -7316 : -7317;
        vur::print("(A)", formatted ? "     Error writing to formatted results file."
                                    : "     Error writing to unformatted results file.");
        vur::print("(5X,A,I6)", "I/O status:", ios);
        error_return("PTAB73", IERR);
        return;
    }
    if (DATA_GROUP_TABLE.IPRINT >= 2) {
        std::array<int, 4> t{ITYPE, size_of(ITAB, 1), size_of(ITAB, 2), size_of(ITAB, 3)};
        // At least one size is shown, even for NREF 0 or a negative one, and no more than the
        // three held in t.
        const int n = 1 + std::clamp(NREF, 1, 3);
        vur::print("(A,A8,4I10)", "     Pointer table information stored. IDGR: ", name8(CNAME),
                   std::span<const int>(t.data(), static_cast<std::size_t>(n)));
    }
}

// ---- direct-access files ----------------------------------------------------------------------

// A temporary table in an in-core array of a "PTAB73" slot. Returns the status.
int make_temporary(std::string_view CNAME, DataGroupEntry& g, int IND) {
    // Opens an in-core table for a group whose sizes are not all known. When no slot is free, the
    // table of another group is completed on the file to release its slot, and the allocation is
    // tried again.
    std::string text = "POINTER TABLE " + name8(CNAME).str();
    int slot = 0, ist = 0;
    ALLOCATE_ARRAY_SLOT("PTAB73", text, slot, ist);
    std::set<int> tried;   // each "PTAB73" slot is completed at most once
    while (ist != 0) {
        tuvel::FText<50> found("POINTER TABLE");
        int fslot = 0, fst = 0;
        FIND_ARRAY_SLOT("PTAB73", found, fslot, fst);
        // The search ends when no slot is found or the same one turns up again, which means that
        // completing it did not free it for this request.
        if (fst != 0 || !tried.insert(fslot).second) break;
        int cst = 0;
        // The group's name begins at character 14 of the slot's text, behind the 13 letters and
        // blanks of \"POINTER TABLE\" and one more blank.
        PTCL73(found.view().substr(14, 8), cst);
        if (cst < 0) return cst;
        ALLOCATE_ARRAY_SLOT("PTAB73", text, slot, ist);
    }
    if (ist != 0) {
        vur::print("(A,I6,A)", " *** ERROR PTAB73, FLAG=", -7311, " Scratch array not available.");
        return -7311;
    }
    const int pos = IACD03(slot, 1);
    // The write gets its own copy of the position, because pos is still needed as the start of the
    // table.
    int ip = pos;
    const int zero[1] = {0};
    NCDW01(slot, ip, 1, zero);
    g.IATAB = slot;
    g.IPTAB = pos;
    if (flag() < 0) {
        vur::print("(A,I6,A,I6)", " *** ERROR PTAB73, FLAG=", -7313, " VUR ERROR FLAG=", flag());
        vur::print("(A,4I10)", "     Error in allocation of pointer table.", IND, g.IATAB, g.IPTAB, g.NWTAB);
        int fst = 0;
        // The slot goes back and IATAB is cleared, so the entry does not point to an array it no
        // longer holds.
        FREE_ARRAY_SLOT(slot, fst);
        g.IATAB = 0;
        return -7313;
    }
    // The negative size is the mark of a temporary table on which PTCL73, PHED73 and PTAB73
    // depend; the real sizes come at completion.
    g.NWALL = -1;
    g.NWALL2 = 0;
    g.NWALL3 = 0;
    g.NWTAB = g.NWTAB2 = g.NWTAB3 = 0;
    g.IDSEQ = 0;
    g.IPSEQ = 0;
    return 0;
}

// A table of the given sizes on the output file, header first. Returns the status.
int make_on_file(std::string_view CNAME, DataGroupEntry& g, int IND, int NREF, const Sizes& s) {
    // The entry has to be filled before PHED73 is called, since sizes and maxima in the header are
    // taken from it. Maxima of 0 are written at first, and IPHEAD 0 makes PHED73 allocate a new
    // area.
    g.IFTAB = CURRENT_OUTPUT_FILE_NUMBER();
    g.IATAB = 0;
    g.NWALL = s.s1;
    g.NWALL2 = NREF >= 2 ? s.s2 : 0;
    g.NWALL3 = NREF >= 3 ? s.s3 : 0;
    g.NWTAB = g.NWTAB2 = g.NWTAB3 = 0;
    g.IDSEQ = NREF == 2 ? 1 : 0;
    g.IPSEQ = 0;
    g.LREF2 = g.LREF3 = 0;
    g.IPHEAD = 0;
    g.IPTAB = 0;   // the new table stands behind the new header
    int ist = 0;
    PHED73(CNAME, IND, NREF, ist);
    if (ist < 0) return ist;
    // Dimensions that are absent count as 1 in the product. A table of 10 by 20 is cleared over
    // 201 words and a single dimension of 50 over 51, word 0 included.
    int64_t words = int64_t{g.NWALL} * std::max(g.NWALL2, 1) * std::max(g.NWALL3, 1) + 1;
    int ipt = g.IPTAB;
    MDCI02(g.IFTAB, ipt, static_cast<int>(words), 0);
    return table_write_status();
}

// Copies the used part of the old table (fields in old, table at old IPTAB) into g's new table.
int copy_table(DataGroupEntry& g, const std::array<int, 18>& old, int NREF) {
    // Position, sizes and maxima of the old table come from the saved words, because g already
    // describes the new one.
    const int o_iatab = old[W_IATAB], o_iptab = old[W_IPTAB];
    const int o_n2 = std::max(old[W_NWALL2], 1), o_n3 = std::max(old[W_NWALL3], 1);
    const int n2 = std::max(g.NWALL2, 1), n3 = std::max(g.NWALL3, 1);
    // An array number of 0 means the old table is on the file; otherwise it is read from core,
    // with the sign of a pooled slot removed.
    const int o_array = o_iatab < 0 ? -o_iatab : o_iatab;
    std::array<int, PIECE> piece{};
    const auto move = [&](int64_t from, int64_t to, int64_t n) {
        for (int64_t done = 0; done < n && flag() >= 0;) {
            const int m = static_cast<int>(std::min<int64_t>(PIECE, n - done));
            // Both positions are worked out afresh for each piece, so it does not matter whether
            // the transfers move them.
            int f = static_cast<int>(from + done), t = static_cast<int>(to + done);
            if (o_array > 0) NCDR01(o_array, f, m, piece);
            else MARI02(g.IFTAB, f, m, piece);
            MAWI02(g.IFTAB, t, m, std::span<const int>(piece.data(), static_cast<std::size_t>(m)));
            done += m;
        }
    };
    if (NREF <= 1) {
        // A single dimension has no row length to change, so word 0 and the used slots move as one
        // block.
        move(o_iptab, g.IPTAB, int64_t{old[W_NWTAB]} + 1);
    } else {
        move(o_iptab, g.IPTAB, 1);   // word 0
        for (int r1 = 1; r1 <= old[W_NWTAB]; ++r1) {
            if (NREF == 2) {
                // Rows are copied one by one because their length may differ. Going from 20 to 30
                // columns, row 2 moves from old IPTAB + 21 to new IPTAB + 31. Columns beyond
                // NWTAB2 keep the zeros written by make_on_file.
                move(o_iptab + (int64_t{r1} - 1) * o_n2 + 1, g.IPTAB + (int64_t{r1} - 1) * n2 + 1, old[W_NWTAB2]);
            } else {
                // With three references the contiguous run is the third dimension, so there is one
                // move for each pair of the first two.
                for (int r2 = 1; r2 <= old[W_NWTAB2]; ++r2)
                    move(o_iptab + ((int64_t{r1} - 1) * o_n2 + r2 - 1) * o_n3 + 1,
                         g.IPTAB + ((int64_t{r1} - 1) * n2 + r2 - 1) * n3 + 1, old[W_NWTAB3]);
            }
        }
    }
    return table_write_status();
}

// Gives the old table back: its slot, or its header and table words on the file.
int release_old(const std::array<int, 18>& old) {
    // The saved words decide what is released, as the entry already points to the new table by
    // now.
    if (old[W_NWALL] < 0) {
        if (RELEASE_TEMPORARY_TABLE(old[W_IATAB]) != 0) {
            vur::print("(A,I6,A)", " *** ERROR PTAB73, FLAG=", -7311, " Scratch array not available.");
            return -7311;
        }
        return 0;
    }
    if (old[W_IPHEAD] <= 0) return 0;
    const int64_t table = int64_t{old[W_NWALL]} * std::max(old[W_NWALL2], 1) * std::max(old[W_NWALL3], 1) + 1;
    // The header's length is the distance from IPHEAD to IPTAB. With 1000 and 1008 and a table of
    // 10 by 20 this gives 8 + 201 = 209 words, the same area that PHED73 allocated.
    const int64_t words = int64_t{old[W_IPTAB]} - old[W_IPHEAD] + table;
    REMI03(old[W_IFTAB], old[W_IPHEAD], static_cast<int>(words));
    if (flag() < 0) {
        print_error_flag(-7322);
        vur::print("(A)", "     Error releasing pointer table.");
        return -7322;
    }
    if (flag() > 0) reset_flag();
    return 0;
}

}  // namespace

// IERR is 0 for a new table, 7310 when the group already had one, enlarged or not, and 7333 when a
// smaller size was asked for and ignored. Negative codes are failures. A size of 0 in ITAB leaves
// that dimension open for a new group and unchanged for an existing one.
void PTAB73(std::string_view CNAME, std::span<const int> ITAB, int ITYPE, int& IERR) {
    IERR = 0;
    auto& t = DATA_GROUP_TABLE;
    ResultFileEntry* out = RESULT_FILE_TABLE.output_entry();
    if (out && out->file != 0 && (out->kind == std::string_view("FORMATTED") || out->kind == std::string_view("UNFORMATTED")))
        return sequential_header(CNAME, ITAB, ITYPE, *out, IERR);
    if (!CURRENT_OUTPUT_IS("TEBRIX")) {
        IERR = -7308;
        print_error_flag(IERR);
        vur::print("(A)", "     Impossible file type.");
        return;
    }

    int IND = 0, NREF = 0, IREC = 0, ist = 0;
    DEFINE_DATA_GROUP(CNAME, IND, NREF, IREC, ist);
    int precision = 1;
    bool created = false;
    std::array<int, 18> old{};
    Sizes want{size_of(ITAB, 1), size_of(ITAB, 2), size_of(ITAB, 3)};

    if (ist == 0) {
        DataGroupEntry g = t.entry(IND);
        precision = IREC == 4 ? 1 : std::max(g.NRTAB / 100, 1);
        // A temporary table is completed first, so that the comparison below has real sizes and
        // the copying finds a table in slot order.
        if (g.NWALL < 0) {
            int cst = 0;
            PTCL73(CNAME, cst);
            if (cst < 0) {
                IERR = cst;
                return;
            }
        }
        IERR = 7310;
        if (t.IPRINT >= 1) vur::print("(A,A8)", " Pointer table already exists. IDGR: ", name8(CNAME));
        const int used[3] = {g.NWTAB, g.NWTAB2, g.NWTAB3};
        const int have[3] = {g.NWALL, g.NWALL2, g.NWALL3};
        const int ask[3] = {want.s1, want.s2, want.s3};
        const int ndim = std::clamp(NREF, 1, 3);
        bool smaller = false, same = true;
        // Sizes not asked for keep their present value: 10 by 20 with a request of 0 by 30 becomes
        // 10 by 30.
        int next[3] = {have[0], have[1], have[2]};
        for (int k = 0; k < ndim; ++k) {
            // A table never shrinks: a size below what is in use or allocated is refused.
            if (ask[k] > 0 && (ask[k] < used[k] || ask[k] < have[k])) smaller = true;
            if (ask[k] > 0) next[k] = ask[k];
            if (next[k] != have[k]) same = false;
        }
        // One dimension that is too small refuses the whole request, even if another was to grow:
        // 5 by 30 on a table of 10 by 20 changes nothing.
        if (smaller) {
            vur::print("(A,A8)", "     WARNING PTAB73, IDGR: ", name8(CNAME));
            vur::print("(A)", "     Attempt to reduce pointer table size is ignored.");
            IERR = 7333;
            return;
        }
        if (same) {
            if (t.IPRINT >= 1) vur::print("(A,A,A8)", "     Pointer table already has requested size.", " IDGR: ", name8(CNAME));
            return;
        }
        // These words must be saved now, because make_on_file overwrites the entry while the old
        // table is still needed for copying and release.
        for (int w = 0; w < 18; ++w) old[static_cast<std::size_t>(w)] = t.word(IND, static_cast<DataGroupWord>(w));
        want = Sizes{next[0], next[1], next[2]};
    } else if (ist == 7309 || ist == 7331) {
        // With status 7331 the group's form is taken from ITYPE, last digit and tens; with 7309
        // the values from DEFINE_DATA_GROUP stand.
        if (ist == 7331) {
            NREF = ITYPE % 10;
            IREC = ITYPE % 100 / 10;
        }
        precision = std::max(ITYPE / 100, 1);
    } else {
        IERR = -7312;
        vur::print("(A,I6,A,A8)", " *** ERROR PTAB73, FLAG=", IERR, " Failure to create pointer table. IDGR: ", name8(CNAME));
        write_sizes_line("     NTAB:", ITYPE, want);
        return;
    }

    // Checks that come before anything is added or changed.
    if (NREF > 3 || NREF < 0) {
        IERR = -7312;
        vur::print("(A,I6,A,A8)", " *** ERROR PTAB73, FLAG=", IERR, " Failure to create pointer table. IDGR: ", name8(CNAME));
        write_sizes_line("     NTAB:", ITYPE, want);
        return;
    }
    const int ndim = std::max(NREF, 1);
    // NREF 0 is treated as one dimension. A single open size is enough to send the group to a
    // temporary table.
    const bool all_given = want.s1 > 0 && (ndim < 2 || want.s2 > 0) && (ndim < 3 || want.s3 > 0);
    if (NREF >= 2 && all_given) {
        int64_t product = int64_t{want.s1} * want.s2;
        if (NREF == 3) product *= want.s3;
        if (product > SIZE_LIMIT) {
            IERR = -7335;
            print_error_flag(IERR);
            vur::print("(A,A8)", "     Maximum reference value exceeded. IDGR: ", name8(CNAME));
            write_sizes_line("     NTAB:", ITYPE, want);
            return;
        }
    }

    // From here on the table of groups changes, so a later failure has to take the new entry out
    // again.
    if (ist != 0) {
        if (t.NGROUP >= MAX_DATA_GROUPS) {
            IERR = -7334;
            vur::print("(A,I6,A,I4)", " *** ERROR PTAB73, ERROR FLAG=", IERR, " NGROUP:", t.NGROUP);
            vur::print("(A,A8)", "     Too many pointer tables. IDGR: ", name8(CNAME));
            return;
        }
        const int k = ++t.NGROUP;
        IND = data_group_address(k);
        // A fresh entry starts from zeros, so IPREG is 0 and no header address is written through
        // it by accident.
        for (int w = 0; w < DATA_GROUP_ENTRY_WORDS; ++w) t.word(IND, static_cast<DataGroupWord>(w)) = 0;
        t.name(k) = name8(CNAME);
        t.current_output = IND;
        created = true;
        if (t.IPRINT >= 3) {
            vur::print("(A,A8,A,I6)", "     Pointer table to be created. IDGR: ", name8(CNAME), " IND:", IND);
            vur::print("(A,I6,A,I2,A,I2,A,3I10)", "     NTAB:", ITYPE, " NREF:", NREF, " IREC:", IREC, " ITAB:", want.s1,
                       want.s2, want.s3);
        }
    }

    DataGroupEntry g = t.entry(IND);
    // Precision 1, IREC 0 and two references give 102; PHED73 stores types from 100 to 199 without
    // the hundred, so the header holds 2.
    g.NRTAB = precision * 100 + IREC * 10 + NREF;
    g.IORSEQ = created ? t.default_order : g.IORSEQ;
    int status = 0;
    if (all_given) {
        status = make_on_file(CNAME, g, IND, NREF, want);
        if (status == 0 && !created) {
            const int keep_order = old[W_IORSEQ];
            status = copy_table(g, old, NREF);
            // make_on_file set the maxima and counters to 0, so the old values are put back before
            // the header is written again.
            g.NWTAB = old[W_NWTAB];
            g.NWTAB2 = old[W_NWTAB2];
            g.NWTAB3 = old[W_NWTAB3];
            g.IDSEQ = old[W_IDSEQ];
            g.IPSEQ = old[W_IPSEQ];
            g.LREF2 = old[W_LREF2];
            g.LREF3 = old[W_LREF3];
            g.IORSEQ = keep_order;
            if (status == 0) {
                // The header's used maxima follow the copied entries.
                int hst = 0;
                // IPHEAD is set by now and IATAB is 0, so this second call takes the updating path
                // and rewrites the maxima only.
                PHED73(CNAME, IND, NREF, hst);
                // The old area is released last, after table and header are complete, so a failure
                // before this point leaves its words on the file.
                status = hst < 0 ? hst : release_old(old);
            }
        }
        if (status == 0 && IREC == 0 && precision == 1 && NREF == 2) {
            int ipt = 0;
            CHNK73(CNAME, 0, NREF, g.IFTAB, ipt, 0, status);
        }
    } else {
        // The temporary table has no header yet; IPHEAD 0 keeps that plain until PTCL73 has one
        // written.
        g.IFTAB = CURRENT_OUTPUT_FILE_NUMBER();
        g.IPHEAD = 0;
        status = make_temporary(CNAME, g, IND);
    }
    if (status < 0) {
        // Only the newest entry can be taken out by lowering NGROUP, hence the test that IND is
        // still the last group.
        if (created && data_group_number(IND) == t.NGROUP) {   // a group that could not be made is not kept
            for (int w = 0; w < DATA_GROUP_ENTRY_WORDS; ++w) t.word(IND, static_cast<DataGroupWord>(w)) = 0;
            t.name(t.NGROUP) = "";
            --t.NGROUP;
            t.current_output = 0;
        }
        IERR = status;
        return;
    }
    if (t.IPRINT >= 2) {
        vur::print("(A,A8,A,I6)", "     Pointer table created. IDGR: ", name8(CNAME), " IND:", IND);
        vur::print("(A,I2,A,3I10)", "     NREF:", NREF, "ITAB:", want.s1, want.s2, want.s3);
    }
    if (g.IPREG > 0 && !(name8(CNAME) == std::string_view("PTAB"))) {
        int ipt = g.IPREG;
        // An enlarged table has a new header, so the address kept at IPREG must follow it. A
        // temporary table puts 0 there, and PTCL73 writes the address on completion.
        const int v[1] = {g.NWALL < 0 ? 0 : g.IPHEAD};
        MAWI02(g.IFTAB, ipt, 1, v);
        if (flag() < 0) {
            IERR = table_write_status();
            return;
        }
    }
    if (created) IERR = 0;
}
