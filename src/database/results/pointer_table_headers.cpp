// Pointer-table headers on the file (PHED73) and the completion of temporary tables (PTCL73).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "database/results/data_groups.hpp"
#include "database/results/packed_text.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/result_files.hpp"
#include "database/results/results_layer.hpp"
#include "database/vur/allocation_accounts.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/results/array_slots.hpp"

using namespace results;

namespace {

// Writes the header that stands in front of each pointer table on the direct-access file, and
// turns a temporary in-core table into one on the file. Completion fixes the table's sizes from
// the references in use, has PHED73 allocate header and table, copies or sorts in the record
// pointers, and gives the scratch array back last. The two routines share the group's entry, found
// by IND: IPHEAD 0 asks PHED73 for a new header, and the new IPHEAD and IPTAB are picked up from
// the entry afterwards. Transfer errors stay in flag(), which is tested after the calls.
constexpr int PIECE = 300;   // pointer tables move through the work buffer in pieces of this size

void dump_entry(std::string_view CNAME, int IND) {
    vur::print("(A,A8)", "     Pointer table is empty or corrupted, IDGR:", name8(CNAME));
    // Name i is printed beside word i of the entry, so this order has to follow the first eight
    // values of DataGroupWord.
    static constexpr const char* kNames[8] = {"IATAB", "IPTAB", "NWTAB", "NWALL", "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
    for (int i = 0; i < 8; ++i) {
        // An index below 1 prints zeros without touching the table; PHED73 passes 0 when IND
        // itself is out of range.
        const int value = IND >= 1 ? DATA_GROUP_TABLE.word(IND, static_cast<DataGroupWord>(i)) : 0;
        vur::print("(A,A5,I10)", "         ", kNames[i], value);
    }
}

// Type code as the header holds it.
int stored_type(int code) { return code >= 100 && code <= 199 ? code - 100 : code; }

// Writes one word at word pointer pos of the file.
void write_word(int file, int pos, int value) {
    int ipt = pos;
    const int v[1] = {value};
    MAWI02(file, ipt, 1, v);
}

// The result means something only while flag() is not negative, so callers test the flag before
// using it.
int read_word(int file, int pos) {
    int ipt = pos;
    int v[1] = {0};
    MARI02(file, ipt, 1, v);
    return v[0];
}

// The form of a new header for the sizes of entry g.
int header_form(int NREF, const DataGroupEntry& g) {
    // Form 5 packs both sizes into one word as NWALL * 100000 + NWALL2. The largest case, 21473
    // and 99999, gives 2147399999, which still fits an int; larger sizes need form 7 with a word
    // for each.
    if (NREF == 2) return g.NWALL < 21474 && g.NWALL2 < 100000 ? 5 : 7;
    if (NREF == 3) {
        // The sum is formed in 64 bits because passing the single limits is not enough: 2147, 483,
        // 647 gives exactly 2147483647, while 2147, 484, 1 gives 2147484001 and so takes form 9.
        const int64_t packed = int64_t{g.NWALL} * 1000000 + int64_t{g.NWALL2} * 1000 + g.NWALL3;
        return g.NWALL < 2148 && g.NWALL2 < 1000 && g.NWALL3 < 1000 && packed <= INT32_MAX ? 5 : 9;
    }
    return 5;
}

}  // namespace

// Without a header on the file this allocates header and table in one area and writes the header;
// with one, it checks the stored name and rewrites just the maxima in use. IERR is 0 or a negative
// code. On the file the name record comes first (NW words), then form, type, IPTAB and the maxima,
// then the table.
void PHED73(std::string_view CNAME, int IND, int NREF, int& IERR) {
    IERR = 0;
    const auto fail = [&](int code) {
        IERR = code;
        error_return("PHED73", IERR);
    };
    if (!CURRENT_OUTPUT_IS("TEBRIX")) {
        vur::print("(A)", "     Impossible file type.");
        return fail(-7308);
    }
    if (IND < 1 || data_group_number(IND) > DATA_GROUP_TABLE.NGROUP) {
        dump_entry(CNAME, 0);
        return fail(-7337);
    }
    DataGroupEntry g = DATA_GROUP_TABLE.entry(IND);
    const int W = MDIP02(g.IFTAB);
    int NW = 0;
    int form = 0;
    const bool has_header = g.IPHEAD > 0;
    if (!has_header) {
        crb(2) = 0;
        crb(3) = 0;
        std::string text(name8(CNAME).str());
        int nchar = 0;
        PACK_TEXT_WORDS(text, nchar, crb_from(1), NW, 1);
        if (name8(CNAME) == std::string_view("")) {
            dump_entry(CNAME, IND);
            return fail(-7337);
        }
    } else {
        // Six words cover the name record and the form word behind it; the transfer routine
        // follows W in the same way as when a new header is written.
        int ipt = g.IPHEAD;
        if (W == 1) MARS02(g.IFTAB, ipt, 6, crb_from(1));
        else MARI02(g.IFTAB, ipt, 6, crb_from(1));
        if (flag() < 0) {
            vur::print("(A)", "     Error reading from to pointer table.");
            return fail(-7324);
        }
        // The text words must be put right before unpacking, or the name comparison below would
        // fail on a file of the other byte order.
        SWAP_TEXT_WORDS(g.IFTAB, crb_from(1).first(6));
        std::string text(8, ' ');
        int nchar = 0;
        PACK_TEXT_WORDS(text, nchar, crb_from(1).first(6), NW, 2);
        // An unsound record unpacks as blanks and is refused by the first test. NW may not pass 5
        // because the form is taken from word NW + 1 and only six words were read.
        if (name8(text) == std::string_view("") || !(name8(text) == name8(CNAME)) || NW < 2 || NW > 5) {
            dump_entry(CNAME, IND);
            return fail(-7337);
        }
        form = crb(NW + 1);   // words per real of 1 or 2, and of 0 on a file opened "OLD"
    }

    const auto alloc_failure = [&] {
        // A refusal to write is told apart from other allocation failures and its flag is cleared,
        // so that it does not linger into later calls.
        if (flag() == -319) {
            vur::print("(A)", "     Writing is not allowed on this file.");
            reset_flag();
            return fail(-7319);
        }
        vur::print("(A,I6,A,I6)", " *** ERROR PHED73, FLAG=", -7313, " VUR ERROR FLAG=", flag());
        vur::print("(A,4I10)", "     Error in allocation of pointer table.", IND, g.IATAB, g.IPTAB, g.NWTAB);
        fail(-7313);
    };
    // Returns true when the transfers so far went well; otherwise IERR is already set and the
    // caller has only to leave.
    const auto write_check = [&] {
        if (flag() >= 0) return true;
        const int code = write_failure(-7314);
        if (code == -7314) vur::print("(A)", "     Error writing to pointer table.");
        fail(code);
        return false;
    };
    // A new header: allocate header and table together and write the header.
    const auto write_new = [&](int nform, int64_t area, const std::array<int, 9>& maxima, int nmax) {
        // The area is counted in 64 bits and tested here because the allocation call takes an int.
        if (area > INT32_MAX) {
            vur::print("(A,I0,A)", " *** ERROR: pointer table of " + name8(CNAME).trimmed() + " exceeds its limit of ",
                       INT32_MAX, " words");
            return fail(-7313);
        }
        int file = g.IFTAB;
        const int head = IAMI03(file, static_cast<int>(area));
        if (flag() < 0) return alloc_failure();
        g.IPHEAD = head;
        // The table starts right behind the header: with head 1000, NW 3 and form 5 it begins at
        // 1008. For two or three references a nonzero IPTAB is kept, so callers wanting a new
        // table set it to 0 first.
        if (NREF <= 1 || g.IPTAB == 0) g.IPTAB = head + NW + nform;
        std::array<int, 9> h{};
        // Three fixed words precede the maxima, so nform is 3 + nmax: 5, 7 or 9 for 2, 4 or 6
        // maxima.
        h[0] = nform;
        h[1] = stored_type(g.NRTAB);
        h[2] = g.IPTAB;
        for (int i = 0; i < nmax; ++i) h[3 + i] = maxima[static_cast<std::size_t>(i)];
        int ipt = head;
        // With one word per real the name goes out by a different transfer than the integers, and
        // the second call continues from ipt. Otherwise the integers are placed behind the name in
        // the work buffer and one call writes both.
        if (W == 1) {
            MAWS02(g.IFTAB, ipt, NW, crb_from(1).first(static_cast<std::size_t>(NW)));
            if (!write_check()) return;
            MAWI02(g.IFTAB, ipt, nform, std::span<const int>(h.data(), static_cast<std::size_t>(nform)));
        } else {
            std::copy_n(h.begin(), nform, crb_from(NW + 1).begin());
            MAWI02(g.IFTAB, ipt, NW + nform, crb_from(1).first(static_cast<std::size_t>(NW + nform)));
        }
        write_check();
    };
    // Offsets count from the form word, at IPHEAD + NW: 0 is the form, 1 the type, 2 IPTAB and 3
    // the first maximum in use. The allocated sizes are not rewritten.
    const auto update = [&](std::initializer_list<std::pair<int, int>> words) {
        for (const auto& [offset, value] : words) {
            write_word(g.IFTAB, g.IPHEAD + NW + offset, value);
            if (!write_check()) return;
        }
    };
    const auto form_fault = [&] {
        vur::print("(A)", "     Error in pointer table header on file.");
        reset_flag();
        fail(-7399);
    };
    const auto print_form = [&](int nform) {
        const char* tail = nform == 5 ? " in compatible form on file." : " in expanded format on file.";
        // The expanded three-reference form is announced even at print level 0 or -1, the others
        // from level 1.
        const int threshold = NREF == 3 && nform != 5 ? -1 : 1;
        if (DATA_GROUP_TABLE.IPRINT >= threshold)
            vur::print("(A,A8,A)", "     Pointer table for ", name8(CNAME), tail);
    };

    switch (NREF) {
        case 0:
        case 1:
            // Updating needs a table that is not held in core; a group with neither a file nor a
            // header to update passes through with IERR 0.
            if (g.IATAB == 0 && g.IFTAB > 0 && has_header) {
                if (form != 5) return form_fault();
                update({{3, g.NWTAB}});
            } else if (g.IFTAB > 0 && !has_header) {
                // NW + 6 + NWALL is the name record, five header words, word 0 of the table and
                // NWALL slots.
                write_new(5, int64_t{NW} + 6 + g.NWALL, {g.NWTAB, g.NWALL}, 2);
            }
            return;
        case 2:
        case 3: {
            // A negative NWALL marks a table still temporary, so PTCL73 sets the final sizes
            // before it calls here.
            if (g.NWALL < 0) {
                dump_entry(CNAME, IND);
                return fail(-7337);
            }
            if (g.IATAB == 0 && g.IFTAB > 0 && has_header) {
                // In form 5 the maxima in use share a word as the sizes do: 12 and 345 become
                // 1200345, and for three references 2, 30, 4 become 2030004. In forms 7 and 9 used
                // and allocated values alternate, hence the offsets 3, 5 and 7.
                if (NREF == 2 && form == 5) update({{3, g.NWTAB * 100000 + g.NWTAB2}});
                else if (NREF == 2 && form == 7) update({{3, g.NWTAB}, {5, g.NWTAB2}});
                else if (NREF == 3 && form == 5) update({{3, g.NWTAB * 1000000 + g.NWTAB2 * 1000 + g.NWTAB3}});
                else if (NREF == 3 && form == 9) update({{3, g.NWTAB}, {5, g.NWTAB2}, {7, g.NWTAB3}});
                else form_fault();
            } else if (g.IFTAB > 0 && !has_header) {
                const int nform = header_form(NREF, g);
                print_form(nform);
                int64_t size = int64_t{g.NWALL} * g.NWALL2;
                if (NREF == 3) size *= g.NWALL3;
                // The extra 1 is word 0 of the table. For 10 by 20 with NW 3 and form 5 the area
                // is 3 + 5 + 1 + 200 = 209 words.
                const int64_t area = NW + nform + 1 + size;
                if (NREF == 2 && nform == 5)
                    write_new(5, area, {g.NWTAB * 100000 + g.NWTAB2, g.NWALL * 100000 + g.NWALL2}, 2);
                else if (NREF == 2)
                    write_new(7, area, {g.NWTAB, g.NWALL, g.NWTAB2, g.NWALL2}, 4);
                else if (nform == 5)
                    write_new(5, area, {g.NWTAB * 1000000 + g.NWTAB2 * 1000 + g.NWTAB3,
                                        g.NWALL * 1000000 + g.NWALL2 * 1000 + g.NWALL3}, 2);
                else
                    write_new(9, area, {g.NWTAB, g.NWALL, g.NWTAB2, g.NWALL2, g.NWTAB3, g.NWALL3}, 6);
            }
            return;
        }
        default:
            return;
    }
}

// Gives a temporary table's array back. A pooled slot is recognised by its negated number and only
// marked free: IATAB -12 finds pool number 12 and turns it into -12. Any other slot goes to
// FREE_ARRAY_SLOT, whose status is returned.
int RELEASE_TEMPORARY_TABLE(int IATAB) {
    auto& pool = POINTER_TABLE_SLOTS;
    const int count = std::min(pool.count, POOLED_SLOT_LIMIT);
    for (int i = 1; i <= count; ++i) {
        if (IATAB != 0 && pool.number(i) == -IATAB) {
            pool.number(i) = -pool.number(i);
            pool.flag(i) = 0;
            return 0;
        }
    }
    int ist = 0;
    FREE_ARRAY_SLOT(IATAB, ist);
    return ist;
}

// Does nothing, with IERR 0, for another output type, an unknown group or a table that is not
// temporary, so it may be called without asking first. Records that are duplicates or out of range
// are left out and reported as 7307 or -1 after the completion has run through; other negative
// codes mean it stopped early.
void PTCL73(std::string_view CNAME, int& IERR) {
    IERR = 0;
    if (!CURRENT_OUTPUT_IS("TEBRIX")) return;
    int IND = 0, NREF = 0, IREC = 0, ist = 0;
    DEFINE_DATA_GROUP(CNAME, IND, NREF, IREC, ist);
    if (IND < 1) return;
    DataGroupEntry g = DATA_GROUP_TABLE.entry(IND);
    if (g.NWALL >= 0) return;

    const auto fail = [&](int code, const char* text) {
        IERR = code;
        vur::print("(A,I6)", " *** ERROR FROM PTCL73, ERROR FLAG=", IERR);
        if (text) vur::print("(A)", text);
    };
    const int array = g.IATAB < 0 ? -g.IATAB : g.IATAB;   // pooled slots are held negated
    const int out_file = CURRENT_OUTPUT_FILE_NUMBER();
    int status = 0;        // 7307 or -1, kept while the completion goes on

    if (NREF <= 1) {
        const int n = g.NWTAB + 1;
        // The in-core position has to be saved before IPTAB is cleared, since PHED73 replaces it
        // with the position on the file.
        int from = g.IPTAB;
        // The table on the file gets exactly the size in use, with no spare slots.
        g.NWALL = g.NWTAB;
        g.IPHEAD = 0;
        g.IPTAB = 0;
        g.IFTAB = out_file;
        PHED73(CNAME, IND, NREF, ist);
        if (ist < 0) {
            IERR = ist;
            return;
        }
        int to = g.IPTAB;
        std::array<int, PIECE> piece{};
        // Word 0 and the slots move together: 700 slots make 701 words, moved as 300, 300 and 101.
        // The positions are not advanced here, so the loop counts on the transfers to do it. A
        // failure ends the loop and is dealt with after the branches.
        for (int done = 0; done < n && flag() >= 0;) {
            const int m = std::min(PIECE, n - done);
            NCDR01(array, from, m, piece);
            MAWI02(g.IFTAB, to, m, std::span<const int>(piece.data(), static_cast<std::size_t>(m)));
            done += m;
        }
    } else if (NREF <= 3) {
        const int64_t slots = NREF == 2 ? int64_t{g.NWTAB} * g.NWTAB2 : int64_t{g.NWTAB} * g.NWTAB2 * g.NWTAB3;
        if (slots > 2147300000) {
            vur::print("(A,I6,A,I6)", " *** ERROR PTCL73, FLAG=", -7313, " VUR ERROR FLAG=", flag());
            vur::print("(A,4I10)", "     Error in allocation of pointer table.", IND, g.IATAB, g.IPTAB, g.NWTAB);
            IERR = -7313;
            return;
        }
        // With two or three references the temporary table is a plain list of record pointers,
        // IDSEQ of them, starting behind word 0. Each record is read back to learn which slot it
        // belongs to.
        int list = g.IPTAB + 1;
        const int entries = g.IDSEQ;
        g.IPHEAD = 0;
        g.IPTAB = 0;
        g.IFTAB = out_file;
        g.NWALL = g.NWTAB;
        g.NWALL2 = g.NWTAB2;
        if (NREF == 3) g.NWALL3 = g.NWTAB3;
        PHED73(CNAME, IND, NREF, ist);
        if (ist < 0) {
            IERR = ist;
            return;
        }
        int clear = g.IPTAB;
        // The slots must be zero before the list is worked through, because 0 is what marks a slot
        // as free below.
        MDCI02(g.IFTAB, clear, static_cast<int>(slots + 1), 0);
        if (flag() < 0) {
            fail(-7313, nullptr);
            vur::print("(A,4I10)", "     Error in allocation of pointer table.", IND, g.IATAB, g.IPTAB, g.NWTAB);
            return;
        }
        // Word 0 and the references are read; with IREC 5 that makes six words, enough to reach
        // rec[5].
        const int nread = std::max(NREF, IREC) + 1;
        std::array<int, PIECE> piece{};
        for (int done = 0; done < entries && flag() >= 0;) {
            const int m = std::min(PIECE, entries - done);
            NCDR01(array, list, m, piece);
            if (flag() < 0) break;
            for (int i = 0; i < m; ++i) {
                const int p = piece[static_cast<std::size_t>(i)];
                if (p == 0) continue;
                int ipt = p;
                std::array<int, 8> rec{};
                MARS02(g.IFTAB, ipt, nread, std::span<int>(rec.data(), static_cast<std::size_t>(nread)));
                if (flag() < 0) return fail(-7324, "     Error reading from pointer table.");
                // The references are held as reals in the record and are rounded to whole numbers
                // before serving as indices.
                const int r1 = NEAREST_INTEGER(real_of(rec[1]));
                const int r2 = NEAREST_INTEGER(real_of(IREC == 5 && NREF == 2 ? rec[5] : rec[2]));
                const int r3 = NREF == 3 ? NEAREST_INTEGER(real_of(rec[3])) : 1;
                const int n3 = NREF == 3 ? g.NWALL3 : 1;
                // A record outside the table is reported and skipped, so that no pointer is
                // written beyond the table's area.
                if (r1 < 1 || r1 > g.NWALL || r2 < 1 || r2 > g.NWALL2 || r3 < 1 || r3 > n3) {
                    vur::print("(A,A,A,I0,A)", " *** ERROR: pointer table of ", name8(CNAME).trimmed(),
                               " exceeds its limit of ", static_cast<long long>(slots), " slots");
                    status = -1;
                    continue;
                }
                // The last reference runs fastest. With NWALL2 20 and references 3, 7 the slot is
                // IPTAB + 2 * 20 + 6 + 1 = IPTAB + 47.
                const int pos = static_cast<int>(g.IPTAB + (int64_t{r1} - 1) * g.NWALL2 * n3 + (int64_t{r2} - 1) * n3 + r3);
                const int slot = read_word(g.IFTAB, pos);
                if (flag() < 0) return fail(-7324, "     Error reading from pointer table.");
                if (slot == 0) {
                    write_word(g.IFTAB, pos, p);
                    g.IPSEQ = pos;
                } else if (IREC == 5 && NREF == 2) {
                    // Follow the chain to its last record and link the new one behind it.
                    int q = slot;
                    int hops = 0;
                    for (;;) {
                        const int link = read_word(g.IFTAB, q - 1);
                        // The link to the next record stands in the word before a record. More
                        // steps than there are entries can only mean a chain that runs in a
                        // circle, so the walk stops with -7399.
                        if (flag() < 0 || ++hops > entries) {
                            fail(-7399, nullptr);
                            vur::print("(A,A8)", "     Error in chaining of records. IDGR:", name8(CNAME));
                            vur::print("(8I10)", IND, g.IATAB, g.IFTAB, pos, slot, p, q, link);
                            return;
                        }
                        if (link <= 0) break;
                        q = link;
                    }
                    write_word(g.IFTAB, q - 1, p);
                    // The new record becomes the end of the chain, so its own link is set to 0.
                    write_word(g.IFTAB, p - 1, 0);
                    g.IPSEQ = q - 1;
                } else {
                    // The record already in the slot stays; an earlier -1 is not overwritten by
                    // the milder 7307.
                    if (status >= 0) status = 7307;
                    if (DATA_GROUP_TABLE.IPRINT > 0) {
                        vur::print("(A,A8,3I10)", "     Record is already established. IDGR:", name8(CNAME), NREF, r1, r2);
                        vur::print("(20X,5I16)", IND, g.IATAB, g.IFTAB, pos, slot);
                    }
                }
            }
            done += m;
        }
    }

    // Errors that ended the copying loops are caught here, before the scratch array and its list
    // are given up.
    if (flag() < 0) {
        const int code = write_failure(-7314);
        fail(code, code == -7314 ? "     Error writing to pointer table." : nullptr);
        return;
    }
    g.IDSEQ = 0;

    if (RELEASE_TEMPORARY_TABLE(g.IATAB) < 0) {
        IERR = -7311;
        vur::print("(A,I6,A)", " *** ERROR PTCL73, FLAG=", IERR, " Scratch array not available.");
        return;
    }
    g.IATAB = 0;

    // The word at IPREG is given the address of the new header; the group PTAB itself is left out.
    if (!(name8(CNAME) == std::string_view("PTAB")) && g.IPREG > 0) {
        write_word(g.IFTAB, g.IPREG, g.IPHEAD);
        if (flag() < 0) {
            const int code = write_failure(-7314);
            fail(code, code == -7314 ? "     Error writing to pointer table." : nullptr);
            return;
        }
    }
    if (DATA_GROUP_TABLE.IPRINT > 1)
        vur::print("(A,A8,I10)", "     Pointer table completed. IDGR: ", name8(CNAME), g.NWTAB);
    IERR = status;
}
