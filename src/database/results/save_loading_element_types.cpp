// Loading an element-type record: the type's definition, its parallel arrays, retrack entries,
// supermatrices and superelement data, each rebuilt in fresh space with the new pointers stored
// where the old ones stood.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "database/results/save_blocks.hpp"
#include "database/results/save_file_state.hpp"
#include "database/results/save_loaders.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/control_block.hpp"
#include "database/vur/supermatrix_areas.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/word_transfers.hpp"

namespace {

int& IERR() { return SAFE.IERR; }
bool traced(int level) { return SAFE.IPSWSA >= level; }
int cd(int array, int pos) { return ICDR00(array, pos); }
void put(int array, int pos, int value) { SCDW00(array, pos, value); }

// A failure of the element-type load; the status is the routine's own.
struct LoadFailure {
    int status;
};

// Status of a failed LOAD04 (-3 non-data block, -4 out of sequence) and of a failed LSPM04.
[[noreturn]] void stream_failed() { throw LoadFailure{IERR() == -3 ? -2 : IERR() == -4 ? -3 : -1}; }
[[noreturn]] void matrix_failed() { throw LoadFailure{IERR() < -3 ? -4 : IERR() == -3 ? -3 : -1}; }
// Throws out of the nested loaders to the one handler in LTYP04, which turns the status into IERR;
// nothing loaded up to then is taken back.
[[noreturn]] void refuse(int status) { throw LoadFailure{status}; }
void check(bool holds, int status) {
    if (!holds) refuse(status);
}
void bound(bool holds, const char* table, long long limit, int status) {
    if (holds) return;
    save_limit_error(table, limit);
    refuse(status);
}

// Takes the next single word of the stream. LOAD04 keeps its place between calls, so the calls to
// word, load_cd, load_words and the supermatrix loads must stay in exactly the order in which the
// record was stored.
int word() {
    std::array<int, 1> w{0};
    LOAD04(1, 0, 0, w, 0);
    if (IERR() < 0) stream_failed();
    return w[0];
}

void load_cd(int n, int array, int pos) {
    if (n < 1) return;
    LOAD04(n, array, pos, {}, 1);
    if (IERR() < 0) stream_failed();
}

std::vector<int> load_words(int n) {
    std::vector<int> w(static_cast<std::size_t>(std::max(n, 0)), 0);
    if (n > 0) LOAD04(n, 0, 0, w, 0);
    if (IERR() < 0) stream_failed();
    return w;
}

// A supermatrix of the record; returns its new MDI pointer.
int load_supermatrix(std::span<int> IFILE) {
    int ia = 0, ip = 0;
    LSPM04(ia, ip, IFILE[0]);
    if (IERR() < 0) matrix_failed();
    return ip;
}

// A supermatrix reference: its flag and, for a flag above 0, the matrix whose pointer goes into
// word pos of CD array array.
void load_reference(int array, int pos, std::span<int> IFILE) {
    // A flag of 0 or less leaves word pos as it is, which is why the callers clear the area first.
    if (word() > 0) put(array, pos, load_supermatrix(IFILE));
}

// n words of CD array array in fresh space; returns the pointer.
int load_fresh(int array, int n) {
    const int room = cd_array_room(array);
    bound(n >= 0 && n <= room, "CD-ARRAY", room, -7);
    const int p = IACD03(array, n);
    if (IERR() < 0) refuse(-1);
    load_cd(n, array, p);
    return p;
}

// First word of the type's entry in CD array 11: with NWTYPE 20, type 3 starts at word 41.
int entry_base(int type) { return SAFE.NWTYPE * (type - 1) + 1; }

// The element-type table must hold entry k, whose entries reach word 14.
void check_type_room(int k) {
    bound(SAFE.NWTYPE >= 14, "ELEMENT-TYPE ENTRY", SAFE.NWTYPE, -9);
    const long long room = CD_FREE_WORDS(11, 1);
    // The product is formed in long long because k may come straight from the record. The limit in
    // the message is a number of types: 1000 words at NWTYPE 20 hold 50.
    bound(static_cast<long long>(SAFE.NWTYPE) * k <= room, "ELEMENT-TYPE TABLE", room / std::max(SAFE.NWTYPE, 1), -6);
}

// Entry k made to exist (cleared) and its pointer area of l12 words, also cleared; returns the
// area's pointer.
int new_pointer_area(int base, int l12) {
    const int room = cd_array_room(12);
    bound(l12 >= 0 && l12 <= room, "CD-ARRAY 12", room, -7);
    const int f = IACD03(12, l12);
    int at = f;
    if (l12 > 0) CDAC01(12, at, l12, 0);
    // Word 13 of the entry takes the new pointer; word 14, the area's length, is left to the
    // caller.
    put(11, base + 12, f);
    if (IERR() < 0) refuse(-1);
    return f;
}

// Code 1: the definition of the next type; returns its number (0: the load ends).
int load_definition(int IELT, int IAF, std::span<int> IFILE) {
    const int k = word();
    check(k >= 0, -6);
    if (k == 0) return 0;
    check(IELT <= 0 || k == IELT, -8);
    check_type_room(k);
    // NELTYP is raised before the rest is read, so a later failure leaves the type counted with an
    // entry that may be incomplete.
    SAFE.NELTYP = std::max(SAFE.NELTYP, k);
    check(word() == 1, -8);
    check(word() == SAFE.NWTYPE, -9);
    const int base = entry_base(k);
    int at = base;
    CDAC01(11, at, SAFE.NWTYPE, 0);
    load_cd(5, 11, base);
    for (int w = 6; w <= 12; ++w) load_reference(11, base + w - 1, IFILE);
    // Word 13 arrives as the pointer valid when the record was stored; new_pointer_area overwrites
    // it, while the length in word 14 is used as it comes.
    load_cd(2, 11, base + 12);
    const int nse = cd(11, base);
    const int l12 = cd(11, base + 13);
    // A superelement's area holds words 51 to 100 whatever the record says.
    bound(nse < 1 || l12 >= 100, "POINTER AREA", 100, -7);
    bound(l12 >= 4, "POINTER AREA", 4, -7);
    const int f = new_pointer_area(base, l12);
    if (nse < 1) {
        load_cd(4, 12, f);
        const int cn = cd(12, f + 1), cq = cd(12, f + 2);
        // The layout is 4 head words, cn plain words, cq triples and then references. With cn 2
        // and cq 1 the plain words are 5 and 6, the triple is 7 to 9 and references begin at word
        // 10.
        bound(cn >= 0 && cq >= 0 && static_cast<long long>(cn) + 3LL * cq <= l12 - 4, "POINTER AREA", l12 - 4, -7);
        load_cd(cn, 12, f + 4);
        for (int t = 0; t < cq; ++t) {
            const int n = word();
            check(IAF >= 1 && IAF <= SAFE.NCDA, -1);
            const int p = load_fresh(IAF, n);
            int w = f + 4 + cn + 3 * t;
            SCDW00(12, w, IAF);
            SCDW00(12, w, p);
            SCDW00(12, w, n);
        }
        for (int w = 5 + cn + 3 * cq; w <= l12; ++w) load_reference(12, f + w - 1, IFILE);
    } else {
        load_cd(50, 12, f + 50);
        for (int w = 101; w <= l12; ++w) load_reference(12, f + w - 1, IFILE);
        // The list gives the order in which the arrays stand in the record, so 28 to 30 come
        // before 21. Array 13 is first because its words decide which of the later ones are
        // present; 14 to 17 are always read.
        for (int array : {13, 14, 15, 16, 17, 18, 19, 20, 28, 29, 30, 21, 22, 23, 24, 25, 26, 27}) {
            if (array > 13) {
                const int p13 = cd(12, f + 12);
                auto C = [&](int w) { return p13 >= 1 ? cd(13, p13 + w - 1) : 0; };
                bool takes = true;
                // Word 8 selects between arrays 29 and 30: 1 takes 29 alone, 2 or -2 takes 30
                // alone, 3 takes both, 0 and -1 take neither.
                if (array == 18) takes = C(2) >= 1;
                else if (array == 19) takes = C(3) >= 1;
                else if (array == 20) takes = C(4) >= 1;
                else if (array == 28) takes = C(4) >= 1 && C(7) >= 1;
                else if (array == 29) takes = C(8) >= 1 && C(8) != 2;
                else if (array == 30) takes = C(8) <= -2 || C(8) >= 2;
                else if (array >= 21 && array <= 25) takes = C(9) >= 1;
                else if (array == 26) takes = C(16) >= 1;
                else if (array == 27) takes = C(17) + C(18) + C(19) >= 1;
                if (!takes) continue;
            }
            const int n = word();
            put(12, f + array - 1, load_fresh(array, n));
        }
    }
    if (IERR() < 0) refuse(-1);
    return k;
}

void allocating_message(int type, int code) {
    vur::print("(A,I8,A,I8,A,I8)", "     ALLOCATING MPLCD FOR IELT:", type, " NELT:", SAFE.NELTYP, " ICODE", code);
}

// Codes 2 and 3: the parallel element arrays of the type.
void load_parallel_arrays(int type, int code) {
    check_type_room(type);
    const int base = entry_base(type);
    // A type above NELTYP has no entry yet, so it gets a cleared one with an area of 250 words;
    // this must come before the pointer is read below.
    if (type > SAFE.NELTYP) {
        allocating_message(type, code);
        int at = base;
        CDAC01(11, at, SAFE.NWTYPE, 0);
        new_pointer_area(base, 250);
        put(11, base + 13, 250);
        SAFE.NELTYP = type;
    }
    int f = cd(11, base + 12);
    check(f >= 0, -7);
    // An entry may exist without an area; its length must then be 0 as well, or the entry
    // contradicts itself and -7 results.
    if (f == 0) {
        check(cd(11, base + 13) == 0, -7);
        allocating_message(type, code);
        f = new_pointer_area(base, 250);
        put(11, base + 13, 250);
    }
    bound(cd(11, base + 13) >= 34, "POINTER AREA", 34, -7);
    const int n = word();
    const int p = load_fresh(33, n);
    int at = f + 32;
    SCDW00(12, at, p);
    SCDW00(12, at, n);
    for (int array : {32, 34, 35}) {
        check(cd_array_room(array) >= n, -7);
        // The four arrays share the one pointer kept in word 33 of the area, so each allocation
        // must land at the same p; if the arrays have grown unevenly the load stops.
        check(IACD03(array, n) == p, -7);
        load_cd(n, array, p);
    }
    if (IERR() < 0) refuse(-1);
}

// Code 4: o retrack entries of the type.
void load_retrack(int IELT, int type, int o, int IFLAG, std::span<const int> item_rest, std::span<int> IFILE) {
    check(word() == o, -8);
    if (o < 1) return;
    const int base = entry_base(type);
    const int f = cd(11, base + 12);
    check(f >= 1, -7);
    const int ip33 = cd(12, f + 32), n33 = cd(12, f + 33);
    const int nw = SAFE.NWMARS, nwretr = SAFE.NWRETR;
    for (int r = 0; r < o; ++r) {
        const long long room38 = CD_FREE_WORDS(38, 1);
        bound(static_cast<long long>(nw) * (SAFE.NMARS + 1) <= room38, "CD-ARRAY 38", room38, -7);
        std::vector<int> rest;
        if (nw >= 4) {
            check(word() == nw - 3, -8);
            // rest holds words 4 to nw of the entry, so rest[1] and rest[2] are words 5 and 6, and
            // rest[3] is word 7.
            rest = load_words(nw - 3);
        }
        int match = 0;
        if (nw - 3 >= 3) {
            for (int i = 1; i <= SAFE.NMARS && match == 0; ++i) {
                const int e = (i - 1) * nw + 1;
                // An entry counts as the same when the type and words 5 and 6 agree. With nw 10,
                // entry 3 starts at word 21, and words 25 and 26 are compared.
                if (cd(38, e) == type && cd(38, e + 4) == rest[1] && cd(38, e + 5) == rest[2]) match = i;
            }
        }
        const bool merge = match != 0 && IFLAG < 0;
        const int ipl = rest.size() > 3 ? rest[3] : 0;
        // Without a match, or for a merge, the entry is written behind the last counted one. For a
        // merge NMARS is not raised, so that entry is only scratch and the next one may overwrite
        // it.
        int slot = SAFE.NMARS + 1;
        const int nmars = SAFE.NMARS;
        if (match != 0) {
            const int e = (match - 1) * nw + 1;
            if (merge) {
                vur::print("(5X,A,I7,A,I4,A,I4,A,I7,A,I7,A,I7)", "MERGE RETRACK DATA FOR IELT=", type, " IMARS=", match,
                           " NMARS=", nmars, " ID1=", rest[1], " ID2=", rest[2], " IPL=", ipl);
            } else {
                RMAR03(match);
                if (IERR() < 0) refuse(-1);
                IERR() = 0;
                if (SAFE.IPSWSA >= 0) {
                    vur::print("(5X,A,I7,A,6I7/(5X,6I7))", "RELEASED DATA OF ELEMENT TYPE NO.", IELT, " WITH MASK=",
                               item_rest);
                    vur::print("(5X,A,I4,A,I4)", "RELEASED MARS ARRAY NO. =", match, " NMARS=", nmars);
                    vur::print("(5X,A,I7,A,I7,A,I7,A,I7)", "ID1=", rest[1], " ID2=", rest[2], " IPL=",
                               ipl, " IPPMA=", e);
                }
                slot = match;
            }
        }
        const int room39 = cd_array_room(39);
        bound(n33 >= 0 && n33 <= room39, "CD-ARRAY 39", room39, -7);
        const int p39 = IACD03(39, n33);
        std::vector<int> entry(static_cast<std::size_t>(nw), 0);
        entry[0] = type;
        entry[1] = load_supermatrix(IFILE);
        entry[2] = p39;
        std::copy(rest.begin(), rest.end(), entry.begin() + 3);
        int at = (slot - 1) * nw + 1;
        NCDW01(38, at, nw, entry);
        if (IERR() < 0) refuse(-1);
        // The whole list stands in the record ahead of the blocks, so it is read in full before
        // any block is loaded. Its positive words mark the elements that have blocks and are
        // replaced by new pointers.
        std::vector<int> list = load_words(n33);
        for (int j = 1; j <= n33; ++j) {
            if (list[static_cast<std::size_t>(j - 1)] <= 0) continue;
            const int w33 = ip33 >= 1 ? cd(33, ip33 + j - 1) : 0;
            // A negative word of array 33 gives the number of blocks: -3 means 3 blocks of nwretr
            // words in a row, while 0 or more means one.
            const int blocks = w33 < 0 ? -w33 : 1;
            const int room40 = cd_array_room(40);
            bound(static_cast<long long>(blocks) * nwretr <= room40, "CD-ARRAY 40", room40, -7);
            const int p40 = IACD03(40, blocks * nwretr);
            // The blocks exist whole, also where a reference word holds no matrix.
            int clear = p40;
            CDAC01(40, clear, blocks * nwretr, 0);
            if (IERR() < 0) refuse(-1);
            list[static_cast<std::size_t>(j - 1)] = p40;
            for (int b = 0; b < blocks; ++b) {
                const int block = p40 + b * nwretr;
                load_cd(1, 40, block);
                for (int w = 2; w <= nwretr; ++w) load_reference(40, block + w - 1, IFILE);
            }
        }
        at = p39;
        if (n33 > 0) NCDW01(39, at, n33, list);
        // A merged entry takes the new list's words where its own list has none.
        const int owner = merge ? (match - 1) * nw + 1 : (slot - 1) * nw + 1;
        if (merge) {
            const int old39 = cd(38, owner + 2);
            for (int j = 1; old39 >= 1 && j <= n33; ++j) {
                // With old words 0 and 12 and new words 57 and 80, the matched entry's list
                // becomes 57 and 12.
                if (cd(39, old39 + j - 1) <= 0) put(39, old39 + j - 1, list[static_cast<std::size_t>(j - 1)]);
            }
        }
        // The record holds the CD-61 part when the saved entry pointed at one.
        if (nw >= 8 && entry[6] >= 1) {
            const int n61 = word();
            const int room61 = cd_array_room(61);
            // One word more than n61 is needed, since the count is stored ahead of the data; hence
            // n61 must be below the room.
            bound(n61 >= 0 && n61 < room61, "CD-ARRAY 61", room61, -7);
            const int p61 = IACD03(61, n61 + 1);
            put(61, p61, n61);
            load_cd(n61, 61, p61 + 1);
            // Replaces the saved pointer in word 7, for a merge in the matched entry and not in
            // the scratch one.
            put(38, owner + 6, p61);
        }
        if (IERR() < 0) refuse(-1);
        // Counted only now, when the entry and all it points at are complete.
        if (match == 0) SAFE.NMARS = nmars + 1;
    }
}

// Codes 5 to 100: one supermatrix of a type at position p; false when the load ends.
bool load_positioned_supermatrix(int p, std::span<int> IFILE) {
    const int k = word();
    if (k < 1) return false;
    check_type_room(k);
    check(word() >= 1, -6);
    const int mdi = load_supermatrix(IFILE);
    const int base = entry_base(k);
    if (p < 101) {
        bound(p >= 1 && p <= SAFE.NWTYPE, "ELEMENT-TYPE ENTRY", SAFE.NWTYPE, -7);
        put(11, base + p - 1, mdi);
    } else {
        const int f = cd(11, base + 12), l12 = cd(11, base + 13);
        check(f >= 1, -7);
        // A superelement takes p directly as the area word. Otherwise p 101 is the first word
        // behind the triples: with cn 2 and cq 1, 101 - 100 + 4 + 2 + 3 = 10.
        const long long w = cd(11, base) >= 1 ? p : p - 100LL + 4 + cd(12, f + 1) + 3LL * cd(12, f + 2);
        bound(w >= 1 && w <= l12, "POINTER AREA", l12, -7);
        put(12, f + static_cast<int>(w) - 1, mdi);
    }
    if (IERR() < 0) refuse(-1);
    return true;
}

void entering_lines(int IELT, int IAF, std::span<const int> IFILE, int IFLAG, std::span<const int> mask) {
    vur::print_empty(1);
    vur::print("(5X,A)", "ENTERING LTYP04 :");
    vur::print("(5X,A,I6,A,I6,A,I6,A,I6)", "IELT =", IELT, " IAF =", IAF, " IFILE =", IFILE[0], " IFLAG =", IFLAG);
    vur::print("(5X,A)", "MASK =");
    if (!mask.empty()) vur::print("(10I10)", mask);
}

}  // namespace

void LTYP04(int IELT, int IAF, std::span<int> IFILE, int IFLAG) {
    if (IERR() < 0) return;
    SaveFileStateBlock& s = SAVE_FILE_STATE;
    const int nmask = std::clamp(s.NMASK, 0, save_block::MAX_MASK);
    // The mask is copied, so the walk below does not depend on what happens to SAVE_FILE_STATE
    // while data is loaded.
    std::vector<int> mask(static_cast<std::size_t>(nmask));
    for (int k = 1; k <= nmask; ++k) mask[static_cast<std::size_t>(k - 1)] = s.MASK(k);
    if (traced(3)) entering_lines(IELT, IAF, IFILE, IFLAG, mask);
    int h = 1;
    // For a negative IELT this stays below 1 until a definition sets it, so codes 2 to 4 ahead of
    // code 1 are refused with -6.
    int type = IELT;
    try {
        check(IFILE.size() >= 1, -1);
        while (true) {
            if (h > nmask) {
                // A positive IELT means one pass through the mask. A negative one repeats the mask
                // for further types until the record supplies a type number of 0, and IELT 0 is
                // refused at the end of the first pass.
                if (IELT > 0) break;
                check(IELT != 0, -1);
                h = 1;
            }
            const int code = mask[static_cast<std::size_t>(h - 1)];
            int length = 1;
            if (code == 1) {
                const int k = load_definition(IELT, IAF, IFILE);
                if (k == 0) break;
                // Mask pairs that begin with -5 belong to the definition and are stepped over: the
                // mask 1, -5, 7, 2 gives length 3, so code 2 is next.
                type = k;
                while (h + length + 1 <= nmask && mask[static_cast<std::size_t>(h + length - 1)] == -5) length += 2;
            } else if (code == 2 || code == 3) {
                check(type >= 1, -6);
                load_parallel_arrays(type, code);
            } else if (code == 4) {
                check(h < nmask, -5);
                length = 2;
                check(type >= 1, -6);
                load_retrack(IELT, type, mask[static_cast<std::size_t>(h)], IFLAG,
                             std::span<const int>(mask).subspan(static_cast<std::size_t>(h - 1)), IFILE);
            } else if (code >= 5 && code <= 100) {
                check(h < nmask, -5);
                length = 2;
                if (!load_positioned_supermatrix(mask[static_cast<std::size_t>(h)], IFILE)) break;
            } else if (code > 100) {
                int iamask = 0;
                LSES09(IELT, std::span<const int>(mask).subspan(static_cast<std::size_t>(h - 1)), iamask, IFLAG);
                if (IERR() < 0) refuse(IERR() <= -3 ? -3 : IERR());
                // At least 1, so the walk always moves on.
                length = std::max(iamask, 1);
            } else {
                refuse(-5);
            }
            if (traced(2)) {
                const int shown = std::min(length, nmask - h + 1);
                vur::print("(5X,A,I7,A,6I7/(5X,6I7))", "LOADED DATA OF ELEMENT TYPE NO.", IELT > 0 ? IELT : type,
                           " WITH MASK=", std::span<const int>(mask).subspan(static_cast<std::size_t>(h - 1),
                                                                              static_cast<std::size_t>(shown)));
            }
            h += length;
        }
    } catch (const LoadFailure& failure) {
        // The routine's own status replaces the one left by the failing callee; h still points at
        // the mask item being loaded, for the message below.
        IERR() = failure.status;
        save_error_report("LTYP04", failure.status);
        entering_lines(IELT, IAF, IFILE, IFLAG, mask);
        vur::print("(5X,A,I6)", "ERROR OCCURRING WHEN IMASK =", h);
        if (IELT < 0) {
            vur::print("(5X,A,I6,A,I6)", "LOADING OF ELEMENT TYPE NO.", type, " BEING SUBELEMENT OF ELEMENT TYPE NO.",
                       -IELT);
        }
    }
    if (traced(3)) vur::print("(5X,A)", "LEAVING LTYP04");
}
