// Storing supermatrices and element-type data on a save file, in the streams their loaders read.
#include <algorithm>
#include <vector>

#include "database/results/save_blocks.hpp"
#include "database/results/save_callees.hpp"
#include "database/results/save_storing.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/control_block.hpp"
#include "database/vur/supermatrix_areas.hpp"
#include "database/vur/vur_report.hpp"

namespace {

// Puts supermatrices and element-type data on a save file as one ordered stream of words, where
// counts and flags come before the data they describe. STYP04 goes through the mask twice, first
// to check it and then to store each item through the helper for its code. The helpers follow
// pointers from the type entry in CD array 11 into its pointer area in CD array 12 and on to
// further arrays, and call SSPM04 for each supermatrix they reach. The order of the stores is the
// format, so a change here needs the same change in the loaders. A negative IERR ends the work,
// while a helper's -3 with IERR still clear marks data that do not fit the mask.
int& IERR() { return SAFE.IERR; }
bool traced(int level) { return SAFE.IPSWSA >= level; }
int cd(int array, int pos) { return ICDR00(array, pos); }

void store_word(int value) {
    const int word[1] = {value};
    STOR04(1, 0, 0, word, 0);
}

// Length of the mask item at h (0: not a valid item).
int item_length(std::span<const int> mask, int h) {
    const int n = static_cast<int>(mask.size());
    const int code = mask[static_cast<std::size_t>(h - 1)];
    int length = 0;
    if (code == 1) {
        // Code 1 may be followed by pairs that start with -5, and these belong to the same item.
        // In the mask 1, -5, 7, -5, 9, 2 the length grows from 1 to 3 to 5, and the next item
        // starts at element 6.
        length = 1;
        while (h + length + 1 <= n && mask[static_cast<std::size_t>(h + length - 1)] == -5) length += 2;
    } else if (code == 2 || code == 3) {
        length = 1;
    } else if (code >= 4 && code <= 100) {
        length = 2;
    } else if (code == 101 || code == 107) {
        length = 1;
    } else if (code >= 102 && code <= 104) {
        length = 3;
    } else if (code == 105 || code == 106) {
        length = 4;
    }
    // An item that runs past the end of the mask is invalid: code 105 at element 3 of 5 would need
    // element 6, so the result is 0.
    return h + length - 1 <= n ? length : 0;
}

// Order rank of the codes that may come once each and in this order: 1; 2 or 3; 4.
int order_rank(int code) {
    if (code == 1) return 1;
    // Codes 2 and 3 share a rank, so a mask can hold one of them but not both.
    if (code == 2 || code == 3) return 2;
    if (code == 4) return 3;
    // Rank 0 leaves the other codes out of the order check; they may repeat and stand anywhere.
    return 0;
}

void mask_error(int IELT, int h, std::span<const int> mask) {
    IERR() = -3;
    save_error_report("STYP04", -3);
    vur::print("(5X,A,I6)", "ELEMENT TYPE IS", IELT);
    vur::print("(5X,A,A,I4,A)", "CURRENTLY PROCESSING", " ELEMENT NO.", h, " OF MASK. MASK =");
    vur::print("(5X,10I7)", mask);
}

// A supermatrix reference: its flag, then the supermatrix when the reference is above 0.
void store_reference(int ref, int IFLAG) {
    // The flag is stored even for an empty reference, so a reader can tell whether a supermatrix
    // follows.
    store_word(ref > 0 ? 1 : 0);
    if (ref <= 0 || IERR() < 0) return;
    SSPM04(41, ref, IFLAG);
    if (IERR() < 0) vur::print("(5X,A,I5)", "FROM SSPM04 IERR=", IERR());
}

// Code 1 of a simple element type: entry, pointer area and the arrays it names.
int store_definition(int IELT, int base, int IFLAG) {
    store_word(IELT);
    store_word(1);
    store_word(SAFE.NWTYPE);
    STOR04(5, 11, base, {}, 1);
    // Words 6 to 12 of the entry are supermatrix references. Each goes out as a flag and its
    // contents, not as the bare number, before words 13 and 14 follow.
    for (int w = 6; w <= 12 && IERR() >= 0; ++w) store_reference(cd(11, base + w - 1), IFLAG);
    STOR04(2, 11, base + 12, {}, 1);
    if (IERR() < 0) return IERR();
    const int nse = cd(11, base);
    const int f = cd(11, base + 12);
    const int l12 = cd(11, base + 13);
    // The arrays of a superelement type carry no lengths of their own to store them by.
    if (nse >= 1 || f < 1 || l12 < 4) return -3;
    const int cn = cd(12, f + 1);
    const int cq = cd(12, f + 2);
    // The pointer area holds 4 head words, cn words and cq triples, then references up to word
    // l12. With cn = 3 and cq = 2 the fixed part takes 4 + 3 + 6 = 13 words, so the references
    // start at word 14.
    if (cn < 0 || cq < 0 || 4L + cn + 3L * cq > l12) return -3;
    STOR04(4, 12, f, {}, 1);
    STOR04(cn, 12, f + 4, {}, 1);
    for (int t = 0; t < cq && IERR() >= 0; ++t) {
        const int at = f + 4 + cn + 3 * t;
        // Each triple names a CD array, a start in it and a length. An empty array may have no
        // valid start, so the pointers are checked only when n is above 0.
        const int iaf = cd(12, at), ptr = cd(12, at + 1), n = cd(12, at + 2);
        if (n < 0 || (n > 0 && (iaf < 1 || iaf > SAFE.NCDA || ptr < 1))) return -3;
        store_word(n);
        STOR04(n, iaf, ptr, {}, 1);
    }
    for (int w = 5 + cn + 3 * cq; w <= l12 && IERR() >= 0; ++w) store_reference(cd(12, f + w - 1), IFLAG);
    return IERR() < 0 ? IERR() : 0;
}

// Codes 2 and 3: the parallel element arrays in CD arrays 33, 32, 34 and 35.
int store_parallel_arrays(int base) {
    const int f = cd(11, base + 12);
    if (f < 1) return -3;
    // Words 33 and 34 of the pointer area give one start and one length for all four arrays, which
    // is why the count is stored once.
    const int ptr = cd(12, f + 32), n = cd(12, f + 33);
    if (n < 0 || (n > 0 && ptr < 1)) return -3;
    store_word(n);
    for (int array : {33, 32, 34, 35}) STOR04(n, array, ptr, {}, 1);
    return IERR() < 0 ? IERR() : 0;
}

// Code 4: the first o retrack entries of the type.
int store_retrack(int IELT, int base, int o, int IFLAG) {
    // The count goes out before the search, so the entries found must match it; fewer than o gives
    // -3 at the end, and the search stops once o are stored.
    store_word(o);
    const int f = cd(11, base + 12);
    if (f < 1) return -3;
    const int ip33 = cd(12, f + 32), n33 = cd(12, f + 33);
    const int nw = SAFE.NWMARS;
    const int nwretr = SAFE.NWRETR;
    int found = 0;
    for (int e = 1; e <= SAFE.NMARS && found < o && IERR() >= 0; ++e) {
        const int entry = (e - 1) * nw + 1;
        if (cd(38, entry) != IELT) continue;
        ++found;
        if (nw >= 4) {
            store_word(nw - 3);
            STOR04(nw - 3, 38, entry + 3, {}, 1);
        }
        const int mdi = cd(38, entry + 1);
        if (mdi < 1) return -3;
        SSPM04(41, mdi, IFLAG);
        const int ip39 = cd(38, entry + 2);
        if (n33 > 0 && ip39 < 1) return -3;
        STOR04(n33, 39, ip39, {}, 1);
        for (int j = 1; j <= n33 && IERR() >= 0; ++j) {
            const int ip40 = cd(39, ip39 + j - 1);
            // No block is stored for an empty pointer; the words of CD array 39 stored above
            // already show the gap.
            if (ip40 <= 0) continue;
            const int w33 = ip33 >= 1 ? cd(33, ip33 + j - 1) : 0;
            // A negative word in CD array 33 gives the number of blocks: -3 means three in a row,
            // NWRETR words apart, and any other value means one.
            const int blocks = w33 < 0 ? -w33 : 1;
            for (int b = 0; b < blocks && IERR() >= 0; ++b) {
                const int at = ip40 + b * nwretr;
                STOR04(1, 40, at, {}, 1);
                for (int w = 2; w <= nwretr && IERR() >= 0; ++w) store_reference(cd(40, at + w - 1), IFLAG);
            }
        }
        // Word 7 of the entry is read as a pointer only when entries have at least 8 words. It
        // leads to a list in CD array 61 that starts with its own length.
        const int ip61 = nw >= 8 ? cd(38, entry + 6) : 0;
        if (ip61 >= 1 && IERR() >= 0) {
            const int n61 = cd(61, ip61);
            if (n61 < 0) return -3;
            store_word(n61);
            STOR04(n61, 61, ip61 + 1, {}, 1);
        }
    }
    if (IERR() < 0) return IERR();
    return found == o ? 0 : -3;
}

// Codes 5 to 100: one supermatrix of the type, from entry word p or the pointer-area word p names.
int store_positioned_supermatrix(int IELT, int base, int p, int IFLAG) {
    // A position that fits neither range, such as one above NWTYPE but below 101, leaves ref at 0
    // and ends in -3.
    int ref = 0;
    if (p >= 1 && p <= SAFE.NWTYPE && p < 101) {
        ref = cd(11, base + p - 1);
    } else if (p >= 101) {
        const int f = cd(11, base + 12), l12 = cd(11, base + 13);
        if (f < 1) return -3;
        const int nse = cd(11, base);
        // For a superelement type p is the word number itself. For a simple type 101 means the
        // first reference behind the fixed part: with cn = 3 and cq = 2 that is 1 + 4 + 3 + 6 =
        // word 14, where store_definition also starts.
        const int word = nse >= 1 ? p : p - 100 + 4 + cd(12, f + 1) + 3 * cd(12, f + 2);
        if (word < 1 || word > l12) return -3;
        ref = cd(12, f + word - 1);
    }
    if (ref < 1) return -3;
    store_word(IELT);
    store_word(1);
    SSPM04(41, ref, IFLAG);
    if (IERR() < 0) vur::print("(5X,A,I5)", "FROM SSPM04 IERR=", IERR());
    return IERR() < 0 ? IERR() : 0;
}

}  // namespace

void SSPM04(int IARR, int IP, int IFLAG) {
    if (IERR() < 0) return;
    if (traced(3)) vur::print("(5X,A,I4,A,I8,A,I3)", "ENTERING SSPM04 : IARR=", IARR, " IP=", IP, " IFLAG=", IFLAG);
    auto fail = [](int code) {
        IERR() = code;
        save_error_report("SSPM04", code);
    };
    if (IARR < 1 || IARR > SAFE.NCDA || IP < 1) return fail(-2);
    // Kind 10 stores the matrix values behind the description; kind 20, chosen by a negative
    // IFLAG, stores the description alone.
    const int kind = IFLAG < 0 ? 20 : 10;
    const int f = cd(IARR, IP + 2);
    if (IERR() < 0) return fail(-1);
    if (f < 2) {
        store_word(kind);
        STOR04(3, IARR, IP, {}, 1);
    } else if (f == 105) {
        const int file = cd(IARR, IP + 3), ptr = cd(IARR, IP + 4);
        const long words = static_cast<long>(cd(IARR, IP + 5)) * cd(IARR, IP + 6);
        // The number of values must fit the int that STOR04 takes. A file and pointer are demanded
        // only when values will be read, so kind 20 and empty matrices pass without them.
        if (cd(IARR, IP + 5) < 0 || cd(IARR, IP + 6) < 0 || words > 2147483647L ||
            (kind == 10 && words > 0 && (file < 1 || file > SAFE.NMDF || ptr < 1))) {
            return fail(-3);
        }
        store_word(kind);
        STOR04(7, IARR, IP, {}, 1);
        if (kind == 10) STOR04(static_cast<int>(words), file, ptr, {}, 2);
    } else {
        SupermatrixEntry e;
        const int status = read_supermatrix_entry(IARR, IP, e);
        if (status != 0) return fail(status);
        const std::vector<long> sizes = supermatrix_block_sizes(e);
        // The block list has two leading words and then one pointer for each block.
        const int list_words = static_cast<int>(sizes.size()) + 2;
        store_word(kind);
        STOR04(e.length(), IARR, IP, {}, 1);
        STOR04(list_words, e.MA, e.IPMA, {}, 1);
        if (kind == 10 && IERR() >= 0) {
            std::vector<int> list(static_cast<std::size_t>(list_words), 0);
            int lp = e.IPMA;
            NCDR01(e.MA, lp, list_words, list);
            for (std::size_t k = 0; k < sizes.size() && IERR() >= 0; ++k) {
                // A block without a pointer is skipped; the list stored before it shows which
                // blocks are missing.
                if (list[k + 2] > 0) STOR04(static_cast<int>(sizes[k]), list[0], list[k + 2], {}, 2);
            }
        }
    }
    if (IERR() < 0) return fail(-1);
    if (traced(3)) vur::print("(5X,A)", "LEAVING SSPM04");
}

void STYP04(int IELT, int NMASK, std::span<const int> MASK, int ISFILE) {
    if (IERR() < 0) return;
    if (traced(3)) vur::print("(5X,A,I6,A,I4)", "ENTERING STYP04 : IELT=", IELT, " NMASK=", NMASK);
    if (NMASK < 1 || NMASK > save_block::MAX_MASK || MASK.size() < static_cast<std::size_t>(NMASK)) {
        return mask_error(IELT, 1, MASK.first(std::min<std::size_t>(MASK.size(), save_block::MAX_MASK)));
    }
    const std::span<const int> mask = MASK.first(static_cast<std::size_t>(NMASK));
    // The whole mask is checked before anything is stored.
    int rank = 0;
    for (int h = 1; h <= NMASK;) {
        const int code = mask[static_cast<std::size_t>(h - 1)];
        const int length = item_length(mask, h);
        const int r = order_rank(code);
        // The length is tested first, so the count behind code 4 is read only when it lies inside
        // the mask. In the mask 1, 3, 2 the last code has rank 2 again and is refused at element
        // 3.
        if (length == 0 || (r != 0 && r <= rank) || (code == 4 && mask[static_cast<std::size_t>(h)] < 1)) {
            return mask_error(IELT, h, mask);
        }
        if (r != 0) rank = r;
        h += length;
    }
    if (IELT < 1 || IELT > SAFE.NELTYP) return mask_error(IELT, 1, mask);
    // Type entries lie one after another from word 1: with NWTYPE = 20, type 3 starts at word 41.
    const int base = SAFE.NWTYPE * (IELT - 1) + 1;
    // Only the sign of ISFILE matters here; a negative one makes SSPM04 leave out the matrix
    // values.
    const int iflag = ISFILE < 0 ? -1 : 1;
    for (int h = 1; h <= NMASK;) {
        const int code = mask[static_cast<std::size_t>(h - 1)];
        int length = item_length(mask, h);
        int status = 0;
        if (code == 1) {
            status = store_definition(IELT, base, iflag);
        } else if (code == 2 || code == 3) {
            status = store_parallel_arrays(base);
        } else if (code == 4) {
            status = store_retrack(IELT, base, mask[static_cast<std::size_t>(h)], iflag);
        } else if (code <= 100) {
            status = store_positioned_supermatrix(IELT, base, mask[static_cast<std::size_t>(h)], iflag);
        } else {
            int iamask = 0;
            SAVE_LOADER_CALLEES.SSES09(IELT, mask.subspan(static_cast<std::size_t>(h - 1), static_cast<std::size_t>(length)),
                                       iamask, iflag);
            status = IERR() < 0 ? IERR() : 0;
        }
        if (status != 0 || IERR() < 0) {
            // With IERR still clear the helper refused the data, which is reported against the
            // mask item. Otherwise a store or read failed, and its code is printed before the
            // caller gets -1.
            if (IERR() >= 0) return mask_error(IELT, h, mask);
            const int code_seen = IERR();
            IERR() = -1;
            save_error_report("STYP04", -1);
            vur::print("(5X,A,I6,A,I4,A,I5)", "ELEMENT TYPE IS", IELT, " ELEMENT NO.", h, " STATUS", code_seen);
            return;
        }
        if (traced(2)) {
            vur::print("(5X,A,I7,A,6I7/(5X,6I7))", "SAVED DATA OF ELEMENT TYPE NO.", IELT, " WITH MASK=",
                       mask.subspan(static_cast<std::size_t>(h - 1), static_cast<std::size_t>(length)));
        }
        h += length;
    }
    if (traced(3)) vur::print("(5X,A)", "LEAVING STYP04");
}
