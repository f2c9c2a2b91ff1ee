// Reading records of a direct-access results file through the pointer tables of their groups:
// by references (GRES73, GTXT73), by a walk through a table (the direct path of GREC73 and
// GREC73_R), counting (GNRC73), rewinding a walk, and the byte-order repair of text records.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/packed_text.hpp"
#include "database/results/reader_support.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/result_files.hpp"
#include "database/results/results_layer.hpp"
#include "database/vur/file_catalogue.hpp"

using namespace results;

namespace {

// Gives a default text when there is no current input file, so the message of not_direct can be
// printed in that case too.
tuvel::FText<11> input_kind() {
    const ResultFileEntry* e = RESULT_FILE_TABLE.input_entry();
    return e ? e->kind : tuvel::FText<11>();
}

// -7308 of a routine that works on direct-access files only.
int not_direct(const char* routine) {
    vur::print("(A,A11)", "     Impossible file type for operation.", input_kind());
    error_return(routine, -7308);
    return -7308;
}

// The references of a caller as three numbers, and as many of them as a line shows.
struct Refs {
    // All three numbers are present whatever the group needs, so later code can index the third
    // without a test; shown limits only what is printed.
    std::array<int, 3> r{};
    int shown = 1;
    std::span<const int> view() const { return std::span<const int>(r.data(), static_cast<std::size_t>(shown)); }
};
// At least one number is shown even with nref 0, where the first one is the record number.
Refs refs_of(std::span<const int> IREF, int nref) {
    Refs x;
    for (int k = 1; k <= 3; ++k) x.r[static_cast<std::size_t>(k - 1)] = ref_at(IREF, k);
    x.shown = std::clamp(nref, 1, 3);
    return x;
}

// Whether references r lie inside the group's table.
bool inside_table(const DataGroupEntry& g, int nref, const std::array<int, 3>& r) {
    // With up to one reference the bound is the highest number in use, with more it is the
    // allocated size. A table of 10 by 4 accepts (10,4) and refuses (10,5); a temporary table with
    // NWALL -1 is refused whatever the references.
    if (nref <= 1) return g.NWTAB != 0 && r[0] >= 1 && r[0] <= g.NWTAB;
    if (g.NWALL < 1 || r[0] < 1 || r[0] > g.NWALL || r[1] < 1 || r[1] > g.NWALL2) return false;
    return nref == 2 || (r[2] >= 1 && r[2] <= g.NWALL3);
}

// Moves the same position that the walk of read_next_direct steps on from, so a sequential read
// goes on behind the record asked for here. Components the group does not have are left alone.
void set_position(DataGroupEntry& g, int nref, const std::array<int, 3>& r) {
    g.IDSEQ = r[0];
    if (nref >= 2) g.LREF2 = r[1];
    if (nref >= 3) g.LREF3 = r[2];
}

// Words of a record of the given class that hold its references, in order.
std::vector<int> reference_words(int nref, int cls) {
    // Word numbers count from 1, and word 1 is the record length. With no references the list is
    // empty and references_agree accepts the record.
    if (nref <= 0) return {};
    if (nref == 1) return {cls == 3 ? 3 : 2};
    if (nref == 2) return {2, cls == 5 ? 6 : 3};
    return {2, 3, 4};
}

// The stored references agree with r. A reference word beyond the words delivered of a cut
// record cannot be looked at; in a whole record it is missing.
bool references_agree(std::span<const float> rbuf, int nwg, bool whole, int nref, int cls, const std::array<int, 3>& r) {
    // Guards against a pointer that leads to the wrong record. For a class 5 record with two
    // references cut to 4 words, word 2 is compared and word 6 is passed over; in a whole record
    // of 4 words the lack of word 6 is a failure.
    const std::vector<int> words = reference_words(nref, cls);
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (words[k] > nwg) {
            if (whole) return false;
            continue;
        }
        int v = 0;
        if (!counted(rbuf[static_cast<std::size_t>(words[k] - 1)], v) || v != r[k]) return false;
    }
    return true;
}

// Shows at most six words, five on the first line and the sixth on a second. filled must not
// exceed the words really put into rbuf.
void print_record_words(std::span<const float> rbuf, int filled) {
    const int n = std::clamp(filled, 0, 6);
    if (n == 0) vur::print("(A)", "     RECORD:");
    else vur::print("(A,1P,5E12.4)", "     RECORD:", rbuf.first(static_cast<std::size_t>(std::min(n, 5))));
    if (n > 5) vur::print("(12X,1P,5E12.4)", rbuf.subspan(5, static_cast<std::size_t>(n - 5)));
}

// ---- walk order of GREC73 ----------------------------------------------------------------------

// Steps the walk position (IDSEQ, LREF2, LREF3) of a group to the next slot. At the end the
// position is put before the first slot and false is returned. A position outside the table
// (before the first slot) starts at the first slot; an order outside 1 to 3 walks as order 1.
bool advance(DataGroupEntry& g, int nref) {
    if (nref <= 1) {
        // A negative position counts as 0. With NWTAB 3 the calls give 1, 2, 3 and then the end,
        // which sets 0 again so that the following call starts over.
        const int r = std::max(g.IDSEQ, 0) + 1;
        if (r > g.NWTAB) {
            g.IDSEQ = 0;
            return false;
        }
        g.IDSEQ = r;
        return true;
    }
    int& a = g.IDSEQ;
    int& b = g.LREF2;
    int& c = g.LREF3;
    // With two references the third size counts as 1, so the common size test below does not fail
    // on a dimension the group lacks.
    const int s1 = g.NWALL, s2 = g.NWALL2, s3 = nref == 3 ? g.NWALL3 : 1;
    const int order = g.IORSEQ;
    // Leaves the position outside the table: at least one of the two values passed is 0 in each
    // use below, and that makes the next call start at the first slot.
    const auto end = [&](int ea, int eb) {
        a = ea;
        b = eb;
        c = 0;
        return false;
    };
    if (s1 < 1 || s2 < 1 || s3 < 1) return end(0, 0);
    const bool inside = a >= 1 && a <= s1 && b >= 1 && b <= s2 && (nref == 2 || (c >= 1 && c <= s3));
    // Start of a walk, or a position that no longer fits the table. The first slot is returned as
    // it is, without a further step.
    if (!inside) {
        a = b = 1;
        c = nref == 3 ? 1 : 0;
        return true;
    }
    if (nref == 2) {
        // The first reference runs fastest here: with sizes 2 by 3 the walk is (1,1), (2,1),
        // (1,2), (2,2), (1,3), (2,3).
        if (order == 2) {
            if (a < s1) ++a;
            else if (b < s2) a = 1, ++b;
            else return end(0, 1);
        } else {
            // The second reference runs fastest: with sizes 2 by 3 the walk is (1,1), (1,2),
            // (1,3), (2,1) and so on.
            if (b < s2) ++b;
            else if (a < s1) ++a, b = 1;
            else return end(1, 0);
        }
        return true;
    }
    if (order == 2) {
        // Third reference fastest, then the first, then the second. With all sizes 2: (1,1,1),
        // (1,1,2), (2,1,1), (2,1,2), (1,2,1).
        if (c < s3) ++c;
        else if (a < s1) ++a, c = 1;
        else if (b < s2) a = 1, ++b, c = 1;
        else return end(0, 0);
    } else if (order == 3) {
        // First reference fastest, then the second, then the third. With all sizes 2: (1,1,1),
        // (2,1,1), (1,2,1), (2,2,1), (1,1,2).
        if (a < s1) ++a;
        else if (b < s2) a = 1, ++b;
        else if (c < s3) a = 1, b = 1, ++c;
        else return end(0, 0);
    } else {
        // Third reference fastest, then the second, then the first. With all sizes 2: (1,1,1),
        // (1,1,2), (1,2,1), (1,2,2), (2,1,1).
        if (c < s3) ++c;
        else if (b < s2) ++b, c = 1;
        else if (a < s1) ++a, b = 1, c = 1;
        else return end(0, 0);
    }
    return true;
}

// Counts the further records of the chain behind the first record ptr. False on a transfer
// error or a link back into the chain.
bool count_chain(const DataGroupEntry& g, int precision, int ptr, int& NREC) {
    // Starts with the first record in the set, so a link back to it is noticed as well. The caller
    // has already counted that record: a chain 100, 250, 400 adds 2 to NREC.
    std::set<int> seen{ptr};
    int p = ptr;
    for (;;) {
        int link = 0;
        if (!read_chain_word(g, precision, p, link)) return false;
        if (link <= 0) return true;
        // Without this test a chain that closes on itself would be followed for ever.
        if (!seen.insert(link).second) return false;
        ++NREC;
        p = link;
    }
}

// Counts the positive slots of a run of n slots from position pos.
bool count_run(const DataGroupEntry& g, std::int64_t pos, int n, bool chains, int precision, int& NREC) {
    // The run is read in pieces, each of which crb then looks at in the control-record buffer: 700
    // slots go as 300, 300 and 100. A run of 0 slots succeeds without reading.
    constexpr int PIECE = 300;
    for (int done = 0; done < n;) {
        const int c = std::min(PIECE, n - done);
        if (!read_slots(g, pos + done, c)) return false;
        for (int i = 1; i <= c; ++i) {
            const int p = crb(i);
            // A slot that is not positive points to no record.
            if (p <= 0) continue;
            ++NREC;
            if (chains) {
                // The chain words are read outside the control-record buffer, which keeps the run.
                if (!count_chain(g, precision, p, NREC)) return false;
            }
        }
        done += c;
    }
    return true;
}

// Unpacks the packed text at word pos of a record whose words 1 to limit may be read.
// Returns the words it takes, or 0 when the text does not lie inside those words.
int unpack_text(std::span<const float> rec, int pos, int limit, std::string& text) {
    // The low eight bits of the first word count the words of the text, that word included. At pos
    // 6 a count of 4 needs words 6 to 9, so limit 9 is enough and limit 8 gives 0.
    if (pos < 1 || pos > limit) return 0;
    const int nw = int_word(rec, pos) % 256;
    // Also turns away a negative first word, whose remainder is zero or negative.
    if (nw < 1 || pos + nw - 1 > limit) return 0;
    // The count is at most 255, so the array holds any text that passed the test.
    std::array<int, 256> words{};
    for (int k = 0; k < nw; ++k) words[static_cast<std::size_t>(k)] = int_word(rec, pos + k);
    int nchar = 0, nword = 0;
    PACK_TEXT_WORDS(text, nchar, std::span<int>(words.data(), static_cast<std::size_t>(nw)), nword, 2);
    return nw;
}

}  // namespace

// ---- GRES73 ------------------------------------------------------------------------------------

void GRES73(std::string_view CNAME, int& NWG, std::span<const int> IREF, int NREF, std::span<float> RBUF, int NWMAX,
            int& IERR) {
    // The way is from name to table entry, from references to a slot, and from the slot's pointer
    // to the record. Negative statuses go through error_return; 7305, 7306 and 7309 end the call
    // as ordinary answers.
    IERR = 0;
    NWG = 0;
    if (!CURRENT_INPUT_IS("TEBRIX")) {
        IERR = not_direct("GRES73");
        return;
    }
    const tuvel::FText<8> name = name8(CNAME);
    const Refs caller = refs_of(IREF, NREF);
    if (DATA_GROUP_TABLE.IPRINT >= 4) vur::print("(A,A8,3I8)", "     GRES73, IDGR: ", name, caller.view());
    int IND = 0, gnref = 0, cls = 0, ist = 0;
    FIND_DATA_GROUP(CNAME, IND, gnref, cls, ist);
    if (IND == 0) {
        IERR = 7309;
        if (DATA_GROUP_TABLE.IPRINT >= 1) vur::print("(A,A8)", "     Pointer table does not exist, IDGR:", name);
        return;
    }
    // A wrong count from the caller is only reported. From here on the group's own number of
    // references decides how IREF is read.
    if (NREF != gnref && gnref > 0)
        vur::print("(A,A,A8,A,I4,A,I4)", "     Wrong number of Reference values.", " IDGR:", name, " NIREF:", NREF,
                   " NREF:", gnref);
    const Refs refs = refs_of(IREF, gnref);
    DataGroupEntry g = DATA_GROUP_TABLE.entry(IND);
    if (!inside_table(g, gnref, refs.r)) {
        IERR = 7305;
        if (DATA_GROUP_TABLE.IPRINT >= 1)
            print_refs("     Reference outside pointer table. IDGR:", CNAME, gnref, refs.view());
        return;
    }
    // Done before the slot is read, so the walk position moves even when the slot turns out to be
    // empty.
    set_position(g, gnref, refs.r);

    int ptr = 0;
    if (!read_slot(g, slot_position(g, gnref, refs.r[0], refs.r[1], refs.r[2]), ptr)) {
        IERR = -7324;
        vur::print("(A)", "     Error reading from pointer table.");
        error_return("GRES73", IERR);
        return;
    }
    if (ptr < 1) {
        IERR = 7306;
        if (DATA_GROUP_TABLE.IPRINT >= 1) print_refs("     Record does not exist. IDGR:", CNAME, gnref, refs.view());
        return;
    }
    const int precision = precision_class(g.NRTAB);
    const auto read_failure = [&] {
        IERR = -7325;
        vur::print("(A)", "     Error reading from results file.");
        error_return("GRES73", IERR);
    };
    if (cls == 5) {
        int link = 0;
        if (!read_chain_word(g, precision, ptr, link)) return read_failure();
        // Keeps the link to the second record of the chain, so the next sequential read of this
        // group continues the chain rather than going to the next slot. 7351 says that more
        // records follow, 7352 that this is the last.
        g.IPSEQ = link;
        chain_start(IND, g, ptr);
        IERR = link > 0 ? 7351 : 7352;
    }
    // The smaller of the caller's limit and the real buffer size, with a negative limit taken as
    // 0.
    const int cap = std::clamp(std::min<long>(NWMAX, static_cast<long>(RBUF.size())), 0L, static_cast<long>(INT_MAX));
    std::array<float, 1> first{};
    // The length in word 1 is fetched by itself first, because it decides how many words may be
    // asked for.
    if (!read_record_words(g.IFTAB, ptr, 1, first, precision, STAGING_READER)) return read_failure();
    int L = 0;
    // A length that is no usable count becomes 0 and so leads to the damaged-record branch.
    if (!counted(first[0], L)) L = 0;
    int filled = 0;
    if (cap >= 1) {
        RBUF[0] = first[0];
        filled = 1;
    }
    NWG = L;
    // With length 120 and room for 100, NWG is 100 and IERR 7304. This replaces 7351 or 7352, but
    // the link is already kept in IPSEQ.
    if (cap < L) {
        NWG = cap;
        IERR = 7304;
    }
    bool good = NWG >= 1;
    if (good) {
        if (!read_record_words(g.IFTAB, ptr, NWG, RBUF, precision, STAGING_READER)) return read_failure();
        filled = NWG;
        // Only a record delivered in full counts as whole; in a cut one the references beyond NWG
        // stay unchecked.
        good = references_agree(RBUF, NWG, NWG == L, gnref, cls, refs.r);
    }
    if (!good) {
        IERR = -7356;
        print_damaged(CNAME, ptr, NWG, gnref, refs.view());
        print_record_words(RBUF, filled);
        error_return("GRES73", IERR);
        return;
    }
    SWAP_TEXT_RECORD(CNAME, g.IFTAB, RBUF, NWG);
    if (DATA_GROUP_TABLE.IPRINT >= 3) trace_values(19, CNAME, RBUF, NWG);
}

// ---- the walk of GREC73 and GREC73_R ------------------------------------------------------------

void results::read_next_direct(const ReaderVariant& v, tuvel::TextField CNAME, int& NW, std::span<float> RBUF,
                               int& NWMAX, int& IERR) {
    const std::string_view cname = CNAME.view();
    const tuvel::FText<8> name = name8(cname);
    // The reader variant is recognised by its number of trace blanks, so changing that number in
    // one variant can change this outcome. It affects only how many references the damage message
    // shows.
    const bool copy_reader = v.trace_blanks == READER_GREC73_R.trace_blanks;
    if (DATA_GROUP_TABLE.IPRINT >= 4) vur::print("(A,A,A,A8)", "     ", v.name, ", IDGR: ", name);
    int IND = 0, nref = 0, cls = 0, ist = 0;
    FIND_DATA_GROUP(cname, IND, nref, cls, ist);
    if (IND == 0) {
        IERR = 7309;
        if (DATA_GROUP_TABLE.IPRINT >= 1) vur::print("(A,A8)", "     Pointer table does not exist. IDGR: ", name);
        return;
    }
    DataGroupEntry g = DATA_GROUP_TABLE.entry(IND);
    const int precision = precision_class(g.NRTAB);
    const auto fail = [&](int status, const char* line) {
        IERR = status;
        vur::print("(A)", line);
        error_return(v.name, IERR);
    };
    int ptr = 0;
    // A link kept by the previous read, here or in GRES73, is used up before the walk moves, so
    // all records of a chain come out under the same references.
    if (cls == 5 && g.IPSEQ > 0) {
        ptr = g.IPSEQ;
        if (!chain_step(IND, g, ptr)) return fail(-7324, "     Error reading pointer table.");
    } else {
        // Such a table has no dimensions yet to walk through. With fewer references the walk needs
        // only NWTAB and may go on.
        if (nref >= 2 && g.NWALL < 1) {
            IERR = 7321;
            if (DATA_GROUP_TABLE.IPRINT >= 1)
                vur::print("(A,A8)", "     Pointer table is temporary and not completed.", name);
            return;
        }
        // Passes over empty slots: with pointers 0, 0, 512 the third step delivers. At the end
        // advance has put the position back to the start, so the call after 7303 begins the group
        // again.
        while (ptr < 1) {
            if (!advance(g, nref)) {
                IERR = 7303;
                if (DATA_GROUP_TABLE.IPRINT >= 1) vur::print("(A,A8)", "     End of data group type.", name);
                return;
            }
            if (!read_slot(g, slot_position(g, nref, g.IDSEQ, g.LREF2, g.LREF3), ptr))
                return fail(-7324, "     Error reading pointer table.");
        }
        // Reached only when a new slot was taken, not when a chain is being continued.
        chain_start(IND, g, ptr);
    }
    const std::array<int, 3> position{g.IDSEQ, g.LREF2, g.LREF3};
    const auto read_failure = [&] {
        IERR = -7325;
        vur::print("(A,A8,4I8)", "     Error reading addressable results file.", name, nref, cls, IND, g.IDSEQ);
        error_return(v.name, IERR);
    };
    if (cls == 5) {
        // The link is stored before the record itself is read, so a cut or damaged record does not
        // hold up the chain. After the last record IPSEQ is not positive and the next call steps
        // to a new slot.
        int link = 0;
        if (!read_chain_word(g, precision, ptr, link)) return read_failure();
        g.IPSEQ = link;
        IERR = link > 0 ? 7351 : 7352;
    }
    const int cap = std::clamp(std::min<long>(NWMAX, static_cast<long>(RBUF.size())), 0L, static_cast<long>(INT_MAX));
    std::array<float, 1> first{};
    if (!read_record_words(g.IFTAB, ptr, 1, first, precision, v.staging)) return read_failure();
    int L = 0;
    // A length below 1 is the only sign of damage tested here; unlike GRES73, the walk does not
    // compare the stored references.
    if (!counted(first[0], L) || L < 1) {
        NW = L;
        IERR = -7356;
        const int shown = copy_reader ? 3 : std::clamp(nref, 1, 3);
        print_damaged(cname, ptr, L, nref, std::span<const int>(position.data(), static_cast<std::size_t>(shown)));
        error_return(v.name, IERR);
        return;
    }
    NW = L;
    // The cut takes precedence over the chain status in IERR; the rest of the record is not
    // delivered by the next call, which moves on.
    if (L > cap) {
        IERR = 7304;
        NW = cap;
    }
    if (!read_record_words(g.IFTAB, ptr, NW, RBUF, precision, v.staging)) return read_failure();
    SWAP_TEXT_RECORD(cname, g.IFTAB, RBUF, NW);
    if (DATA_GROUP_TABLE.IPRINT >= 4) trace_values(v.trace_blanks, cname, RBUF, NW);
}

// ---- GNRC73 ------------------------------------------------------------------------------------

void GNRC73(std::string_view CNAME, int& NREC, std::span<int> MAXREF, int& NREF, int& IERR) {
    // MAXREF receives the highest references in use, while NREC is counted from the pointers
    // found, so gaps in a table make NREC smaller than the references suggest.
    IERR = 0;
    NREC = 0;
    NREF = 0;
    // Values beyond the caller's span are dropped, so a short MAXREF is allowed.
    const auto put = [&](int k, int value) {
        if (k >= 1 && k <= static_cast<int>(MAXREF.size())) MAXREF[static_cast<std::size_t>(k - 1)] = value;
    };
    const auto get = [&](int k) { return ref_at(MAXREF, k); };
    if (!CURRENT_INPUT_IS("TEBRIX")) {
        IERR = -7308;
        vur::print("(A,I6,A)", " *** ERROR GNRC73, FLAG=", IERR, " Impossible file type for operation.");
        return;
    }
    const tuvel::FText<8> name = name8(CNAME);
    int IND = 0, cls = 0, ist = 0;
    // NREF is filled by the lookup itself and is therefore set for a known type even when no table
    // is open.
    FIND_DATA_GROUP(CNAME, IND, NREF, cls, ist);
    if (IND == 0) {
        const bool known = ist == 7309;
        if (DATA_GROUP_TABLE.IPRINT >= 1)
            vur::print("(A,A8)", known ? " No records of type " : " Unknown data group type ", name);
        for (int k = 1; k <= (known ? NREF : 1); ++k) put(k, 0);
        IERR = known ? 7309 : 7331;
        return;
    }
    const DataGroupEntry g = DATA_GROUP_TABLE.entry(IND);
    const int precision = precision_class(g.NRTAB);
    bool ok = true;
    if (NREF == 0) {
        put(1, g.NWTAB);
        // Records without references have no gaps to allow for, so no slot needs to be read.
        NREC = g.NWTAB;
    } else if (NREF == 1) {
        put(1, g.NWTAB);
        // IPTAB points to table word 0, so the slot of reference 1 is one word further. The
        // widening comes before the addition to keep it from overflowing an int.
        ok = count_run(g, static_cast<std::int64_t>(g.IPTAB) + 1, std::max(g.NWTAB, 0), false, precision, NREC);
    } else {
        const std::array<int, 3> used{g.NWTAB, g.NWTAB2, NREF == 3 ? g.NWTAB3 : 1};
        const std::array<int, 3> size{g.NWALL, g.NWALL2, NREF == 3 ? g.NWALL3 : 1};
        for (int k = 1; k <= std::min(NREF, 3); ++k) put(k, used[static_cast<std::size_t>(k - 1)]);
        bool empty = false;
        // One dimension without use or without size means no slots, as with the NWALL of -1 of a
        // temporary table; NREC then stays 0.
        for (int k = 0; k < 3; ++k) empty = empty || used[static_cast<std::size_t>(k)] < 1 || size[static_cast<std::size_t>(k)] < 1;
        if (!empty) {
            // Only the slots of the allocated table are looked at.
            const int m1 = std::min(used[0], size[0]), m2 = std::min(used[1], size[1]), m3 = std::min(used[2], size[2]);
            // Only here does one slot stand for several records, each of which is counted.
            const bool chains = NREF == 2 && cls == 5;
            for (int r1 = 1; ok && r1 <= m1; ++r1) {
                if (NREF == 2) {
                    // Slots that differ only in the last reference lie next to each other, so one
                    // run covers them. With 3 by 5 in use and 10 by 4 allocated, three runs of 4
                    // slots are read.
                    ok = count_run(g, slot_position(g, 2, r1, 1, 1), m2, chains, precision, NREC);
                    continue;
                }
                for (int r2 = 1; ok && r2 <= m2; ++r2) ok = count_run(g, slot_position(g, 3, r1, r2, 1), m3, false, precision, NREC);
            }
        }
    }
    if (!ok) {
        IERR = -7324;
        vur::print("(A,I6)", " *** ERROR GNRC73, FLAG=", IERR);
        vur::print("(A)", "     Error reading pointer table.");
        return;
    }
    if (DATA_GROUP_TABLE.IPRINT >= 4) {
        const std::array<int, 3> shown{get(1), get(2), get(3)};
        vur::print("(A,A8,A,I8,A,3I8)", "     GNRC73, IDGR: ", name, " NREC:", NREC, " IREF:",
                   std::span<const int>(shown.data(), static_cast<std::size_t>(std::clamp(NREF, 1, 3))));
    }
}

// ---- REWIND_DATA_GROUP -------------------------------------------------------------------------

void REWIND_DATA_GROUP(std::string_view CNAME, int IORDER, int& IERR) {
    IERR = 0;
    // For another kind of input file the call does nothing and reports success.
    if (!CURRENT_INPUT_IS("TEBRIX")) return;
    // Set before the lookup, so the new default remains even when this group is not found. An
    // order of 0 leaves both the default and the group's order as they are.
    if (IORDER != 0) DATA_GROUP_TABLE.default_order = IORDER;
    const tuvel::FText<8> name = name8(CNAME);
    int IND = 0, nref = 0, cls = 0, ist = 0;
    FIND_DATA_GROUP(CNAME, IND, nref, cls, ist);
    if (IND == 0) {
        IERR = 7309;
        if (DATA_GROUP_TABLE.IPRINT >= 1) vur::print("(A,A8)", "     Pointer table does not exist, IDGR:", name);
        return;
    }
    DataGroupEntry g = DATA_GROUP_TABLE.entry(IND);
    if (IORDER != 0) g.IORSEQ = IORDER;
    // An empty group keeps its old position and answers as a walk at its end would.
    if (g.NWTAB == 0) {
        IERR = 7303;
        if (DATA_GROUP_TABLE.IPRINT >= 1) vur::print("(A,A8)", "     End of data group type.", name);
        return;
    }
    // Zero lies before the first slot, so advance starts at the first one.
    g.IDSEQ = 0;
    // A link left over here would make the next read of a class 5 group continue the old chain
    // instead of starting at the first slot.
    g.IPSEQ = 0;
    if (nref >= 2) g.LREF2 = 0;
    if (nref >= 3) g.LREF3 = 0;
    chain_forget(IND);
}

// ---- GTXT73 ------------------------------------------------------------------------------------

void GTXT73(std::string_view CNAME, std::span<const int> IREF, int NREF, tuvel::TextField TNAME, int& NNAME,
            int MAXLIN, const tuvel::TextFields& TEXT, int& NLIN, int& IERR) {
    // GRES73 fetches the whole record into a work buffer; the packed texts are then taken from it
    // one after another, each saying where the next begins.
    IERR = 0;
    NNAME = 0;
    NLIN = 0;
    if (!CURRENT_INPUT_IS("TEBRIX")) {
        IERR = not_direct("GTXT73");
        return;
    }
    const tuvel::FText<8> name = name8(CNAME);
    const int printsw = DATA_GROUP_TABLE.IPRINT;
    if (printsw >= 4) vur::print("(A,A8,3I8)", "     GTXT73, IDGR: ", name, refs_of(IREF, NREF).view());
    // One buffer serves all calls, so two calls must not run at the same time.
    static std::array<float, 1024> work;
    int nwg = 0, ist = 0;
    GRES73(CNAME, nwg, IREF, NREF, work, static_cast<int>(work.size()), ist);
    if (ist < 0) {
        IERR = ist;
        error_return("GTXT73", IERR);
        return;
    }
    // In these cases there is no record to decode. Other positive statuses, such as 7304 for a cut
    // record, go on to the decoding.
    if (ist == 7305 || ist == 7306 || ist == 7309) {
        IERR = ist;
        return;
    }
    int IND = 0, gnref = 0, cls = 0;
    // Looks the group up again because GRES73 does not hand back its class and number of
    // references. It also resets IERR, so a status such as 7304 does not reach the caller.
    FIND_DATA_GROUP(CNAME, IND, gnref, cls, IERR);
    if (cls != 4) {
        IERR = -7301;
        vur::print("(A)", "     Impossible data group type.");
        error_return("GTXT73", IERR);
        return;
    }
    const std::span<const float> rec(work.data(), work.size());
    int L = 0;
    if (!counted(rec[0], L)) L = 0;
    const int limit = std::min(L, nwg);   // words that are both in the record and delivered
    const int lines_room = std::clamp(std::min<long>(MAXLIN, static_cast<long>(TEXT.size())), 0L, 1L << 20);
    // The first field stands for the length of all lines in the test against the record.
    const std::size_t text_len = TEXT.size() > 0 ? TEXT(1).size() : 0;
    // A count that cannot be read, or is negative, is taken as 0 lines or characters.
    const auto code = [&](int w) {
        int c = 0;
        return counted(rec[static_cast<std::size_t>(w - 1)], c) ? std::max(c, 0) : 0;
    };
    // Unpacks the next text at pos into a field; false (with -7335) when it does not decode.
    int pos = 0;
    // Works on a blank text as long as the field, and moves pos on only after a success, so the
    // error message shows where the bad text begins.
    const auto next_text = [&](tuvel::TextField field, int line) {
        std::string text(field.size(), ' ');
        const int nw = unpack_text(rec, pos, limit, text);
        if (nw == 0) {
            IERR = -7335;
            vur::print("(A,A8)", "     Error decoding Text record, IDGR:", name);
            vur::print("(A,I8,A,I8,A,A)", "     IPB", pos, " NWR", L, " TNAME", std::string(TNAME.view()));
            vur::print("(A,I8,1X,A)", "     ILINE", line, std::string(field.view()));
            error_return("GTXT73", IERR);
            return false;
        }
        field.assign(text);
        if (printsw >= 3) vur::print("(A72)", std::string(field.view()));
        pos += nw;
        return true;
    };
    if (gnref == 0) {
        // Here the counts stand in words of their own and the first line begins at word 6.
        const int lines = code(4), chars = code(5);
        if ((lines > MAXLIN || chars > static_cast<int>(text_len)) && printsw >= 3)
            vur::print("(A)", "     Data group longer than buffer.");
        NLIN = std::min(lines, lines_room);
        pos = 6;
        for (int m = 1; m <= NLIN; ++m)
            if (!next_text(TEXT(static_cast<std::size_t>(m)), m)) return;
    } else if (gnref == 1) {
        // Two counts share one word as lines times 100 plus characters: 172 is 1 line of 72, 3080
        // is 30 lines of 80.
        const int c = code(3), t = code(4);
        const int name_lines = c / 100, name_chars = c % 100, text_lines = t / 100, text_chars = t % 100;
        const bool fits = name_chars <= static_cast<int>(TNAME.size()) && name_lines <= 1 &&
                          text_chars <= static_cast<int>(text_len) && text_lines <= MAXLIN;
        if (!fits && printsw >= 3) vur::print("(A)", "     Data group longer than buffer.");
        NNAME = std::min(name_lines, 1);
        NLIN = std::min(text_lines, lines_room);
        // Keeps the caller from finding an old line when the record has a name but no text.
        if (MAXLIN > 0 && NLIN == 0 && TEXT.size() > 0) TEXT(1).fill(' ');
        pos = 5;
        if (NNAME == 1) {
            TNAME.fill(' ');
            if (!next_text(TNAME, 0)) return;
            // Further name lines are passed over: they are not lines of the text.
            for (int k = 2; k <= name_lines; ++k) {
                // Unpacked only to learn how many words it takes; without moving pos past it the
                // first text line would be read from a name line.
                std::string skipped;
                const int nw = unpack_text(rec, pos, limit, skipped);
                if (nw == 0) break;
                pos += nw;
            }
        }
        for (int m = 1; m <= NLIN; ++m) {
            TEXT(static_cast<std::size_t>(m)).fill(' ');
            if (!next_text(TEXT(static_cast<std::size_t>(m)), m)) return;
        }
    }
    if (flag() < 0) {
        IERR = -7325;
        vur::print("(A)", "     Error reading from results file.");
        error_return("GTXT73", IERR);
    }
}

// ---- SWAP_TEXT_RECORD --------------------------------------------------------------------------

void SWAP_TEXT_RECORD(std::string_view CNAME, int IFILE, std::span<float> RBUF, int NW) {
    // Most of the work is skipped for files without a positive swap flag; the range test has to
    // come first because IFILE is the index.
    if (IFILE < 1 || IFILE > FILE_SWAP_FLAG_FILES || FILE_SWAP_FLAG(0, IFILE) <= 0) return;
    // Built from the predefined table on the first call that gets this far and kept for later
    // ones.
    static const std::vector<tuvel::FText<8>> td_groups = [] {
        std::vector<tuvel::FText<8>> names;
        for (int k = 1; k <= PREDEFINED_DATA_GROUPS.count; ++k)
            if (PREDEFINED_DATA_GROUPS.code(k) == 41) names.push_back(PREDEFINED_DATA_GROUPS.name(k));
        return names;
    }();
    const tuvel::FText<8> name = name8(CNAME);
    int d = 0;
    // Start of the first packed text: word 6 or word 5, the same places where GTXT73 begins to
    // unpack. Words before it are not touched, so lengths and references stay as read.
    if (name == std::string_view("DATE") || name == std::string_view("TEXT")) d = 6;
    else if (std::any_of(td_groups.begin(), td_groups.end(), [&](const auto& n) { return n == name; })) d = 5;
    else return;
    const int nw = std::min(NW, static_cast<int>(RBUF.size()));
    std::array<int, 256> words{};
    while (d <= nw) {
        // The count is taken before the swap, so it relies on the first word of the text being
        // readable as it came from the file.
        const int count = int_word(RBUF, d) % 256;
        // A text that counts no words or reaches past the record ends the walk.
        if (count < 1 || d + count - 1 > nw) return;
        // The words go through an integer copy and are put back in place; a count of at most 255
        // fits the array.
        for (int k = 0; k < count; ++k) words[static_cast<std::size_t>(k)] = int_word(RBUF, d + k);
        SWAP_TEXT_WORDS(IFILE, std::span<int>(words.data(), static_cast<std::size_t>(count)));
        for (int k = 0; k < count; ++k) set_int_word(RBUF, d + k, words[static_cast<std::size_t>(k)]);
        // Steps to the next text: one of 4 words at word 6 is followed by one at word 10, until
        // the delivered words are used up.
        d += count;
    }
}
