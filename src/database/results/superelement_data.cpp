// Saving and loading the superelement data of an element type, and the superelement table.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "database/results/save_loaders.hpp"
#include "database/results/save_storing.hpp"
#include "database/results/superelement_table.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/control_block.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/word_transfers.hpp"

namespace {

// Status word shared with the called routines: they report failure by setting it negative, so it
// has to be tested after a call, before the results are used.
int& IERR() { return SAFE.IERR; }
bool traced(int level) { return SAFE.IPSWSA >= level; }
SuperelementTableCounts& T() { return SUPERELEMENT_TABLE_COUNTS; }
int cd(int array, int pos) { return ICDR00(array, pos); }
// Word w (from 1) of the type's block in CD-11, where each type takes NWTYPE words. With NWTYPE =
// 50, word 13 of type 3 is at 50 * 2 + 13 = 113. An IELT below 1 gives 0 without a read.
int type_word(int IELT, int w) { return IELT >= 1 ? cd(11, SAFE.NWTYPE * (IELT - 1) + w) : 0; }

// Upper bound on NIAS, the words of a table entry. PIAS05 reads an entry into a fixed array of
// this size, so it and LIAS09 both refuse a larger NIAS first.
constexpr int LOCAL_ENTRY_WORDS = 10;

// The array parts of a 101 item after its triple tables, in stream order (107: the first only).
constexpr std::array<int, 10> ARRAY_PARTS{69, 55, 77, 61, 53, 54, 76, 82, 84, 85};

// Count of an array part as the type's control data give it (-1: not checked).
int expected_count(int array, int nse, int p13, int p84) {
    // Word w of the type's stretch of CD-13, which starts at p13. Without a pointer it is 0, so
    // the counts built from it come out as 0.
    auto C = [&](int w) { return p13 >= 1 ? cd(13, p13 + w - 1) : 0; };
    switch (array) {
        case 55: return C(13) + C(14) + C(15);
        case 77: return C(1);
        case 61: return C(34);
        case 53: return C(35);
        case 54:
        case 76: return nse;
        case 82: return C(24);
        case 85: return 2 * C(1);
        case 84: {
            // The writer's count: word 1 + word (word 1 + 2) + 1 of the CD-84 area.
            if (p84 < 1) return 0;
            const int w1 = cd(84, p84);
            // With w1 = 3 the second term is read at p84 + 4, the fifth word of the area; if that
            // holds 6, the count is 3 + 6 + 1 = 10.
            return w1 + cd(84, p84 + w1 + 1) + 1;
        }
        // Of ARRAY_PARTS only 69 has no case here; both callers give its count themselves.
        default: return -1;
    }
}

// Carries a failure out of the nested lambdas of SSES09. Status -1 is a failed call or an IELT out
// of range, -2 a missing pointer or table entry, -3 an unknown ICODE or an ITEM with too few
// words. The array number serves only the message.
struct SaveFailure {
    int status;
    int array;
};

// Prints the case and puts its status into IERR, which replaces whatever the called routine left
// there; this is how the caller of SSES09 learns of the failure.
void sses09_error(const SaveFailure& f, int ICODE) {
    IERR() = f.status;
    vur::print_empty(1);
    vur::print("(A)", " *** ERROR RETRUN FROM SSES09 ***");
    vur::print("(A,I5)", "     ERROR FLAG =", f.status);
    if (f.status == -1) {
        vur::print("(5X,A,A,I5)", "ERROR DETECTED BY ROUTINE CALLED FROM SSES09,", " SAVING ARRAY NO.", f.array);
    } else if (f.status == -2) {
        vur::print("(5X,A,A,I5,A)", "ERROR IN THE DATA OF THE ELEMENT TYPE. POINTER", " TO ARRAY NO.", f.array,
                   " EQUAL TO ZERO OR NEGATIVE.");
    } else {
        vur::print("(5X,A,I5)", "ERROR IN INPUT ARGUMENT. ICODE =", ICODE);
    }
}

// Writes a single word taken from memory rather than from a CD array (array number 0). Counts go
// out this way ahead of their data, and LSES09 reads them back with its own one-word LOAD04.
void store_word(int value) {
    const int w[1] = {value};
    STOR04(1, 0, 0, w, 0);
}

}  // namespace

// Saves one item of element type IELT, chosen by ITEM[0]: 101 the whole superelement, 107 array 69
// alone, 102 and 103 one table, 104 the start of an array's area, 105 and 106 a range of words.
// IAMASK gets the number of ITEM words the code uses (1, 3 or 4). The order of writing is a
// contract with LSES09, which reads the same sequence, so a change here needs its twin there.
void SSES09(int IELT, std::span<const int> ITEM, int& IAMASK, int IFLAG) {
    const int ICODE = ITEM.empty() ? 0 : ITEM[0];
    if (traced(3)) {
        vur::print_empty(1);
        vur::print("(10X,A,5X,A,3I5)", " ENTERING SSES09", "IELT,ICODE,IFLAG  =", IELT, ICODE, IFLAG);
    }
    int array = 11;
    auto called = [&](int a) {
        if (IERR() < 0) throw SaveFailure{-1, a};
    };
    try {
        called(11);
        if (IELT < 1 || IELT > SAFE.NELTYP) throw SaveFailure{-1, 11};
        const int nse = type_word(IELT, 1);
        // Start of the type's pointer area in CD-12. The pointer to array a sits at f + a - 1, so
        // the one to array 13 is at f + 12.
        const int f = type_word(IELT, 13);
        called(11);
        const int p13 = nse > 0 && f >= 1 ? cd(12, f + 12) : 0;
        called(12);
        auto pointer = [&](int a) { return f >= 1 ? cd(12, f + a - 1) : 0; };
        // One array part: its count, then its words; a part without space is written as 0.
        auto store_part = [&](int a, int n) {
            array = a;
            const int p = pointer(a);
            // The count is written even when it is 0, since LSES09 expects one for each part and
            // would otherwise take the next part's words for it.
            if (p < 1 || n < 1) n = 0;
            store_word(n);
            if (n > 0) STOR04(n, a, p, {}, 1);
            called(a);
        };
        auto store_table = [&](int a, int nwa, int istyp) {
            array = a;
            const int p = pointer(a);
            if (p < 1) {
                // A count above zero in CD-13 with no pointer means the type's data contradict
                // themselves, so the save stops instead of writing an empty table.
                if (nwa != 0) throw SaveFailure{-2, a};
                store_word(0);
            } else {
                SCMD09(a, p, nwa, istyp, IFLAG);
            }
            called(a);
        };
        auto needs = [&](std::size_t words) {
            if (ITEM.size() < words) throw SaveFailure{-3, 0};
        };
        if (ICODE == 101 || ICODE == 107) {
            IAMASK = 1;
            if (ICODE == 101 && nse != 0) {
                const int at = FIND_SUPERELEMENT_ENTRY(IELT);
                // Tested before at, because FIND_SUPERELEMENT_ENTRY also returns 0 when a read
                // fails; in this order such a failure is reported as -1 and not as a missing
                // entry.
                called(T().IAIAS);
                if (at == 0) throw SaveFailure{-2, T().IAIAS};
                // The length goes first so that LIAS09 can compare it with its own NIAS before it
                // reads the entry.
                store_word(T().NIAS);
                STOR04(T().NIAS, T().IAIAS, at, {}, 1);
                called(T().IAIAS);
                // A negative count marks a trans element, which has only its table entry saved;
                // tables and array parts follow for a positive count.
                if (nse > 0) {
                    if (f < 1) throw SaveFailure{-2, 12};
                    auto C = [&](int w) { return p13 >= 1 ? cd(13, p13 + w - 1) : 0; };
                    store_table(60, C(31), 1);
                    store_table(57, C(32), 2);
                    store_table(67, C(33), 2);
                }
            }
            if (nse > 0 || ICODE == 107) {
                for (int a : ARRAY_PARTS) {
                    // For code 107 a type with nse of 0 or less still gets its count word, as
                    // store_part turns such a count into 0.
                    const int n = a == 69 ? nse : expected_count(a, nse, p13, pointer(84));
                    store_part(a, n);
                    if (ICODE == 107) break;
                }
            }
        } else if (ICODE == 102 || ICODE == 103 || ICODE == 104) {
            needs(3);
            IAMASK = 3;
            const int a = ITEM[1];
            array = a;
            if (a < 1 || pointer(a) < 1) throw SaveFailure{-2, a};
            if (ICODE == 104) STOR04(ITEM[2], a, pointer(a), {}, 1);
            else SCMD09(a, pointer(a), ITEM[2], ICODE - 101, IFLAG);
            called(a);
        } else if (ICODE == 105 || ICODE == 106) {
            needs(4);
            IAMASK = 4;
            const int a = ITEM[1];
            array = a;
            int at = ITEM[2];
            // Code 105 gives a position relative to the type's own area, 106 one in the whole
            // array. With an area starting at 201, ITEM[2] = 5 becomes 5 + 201 - 1 = 205. Arrays
            // 11 and 12 have their own bases: the type's block and f.
            if (ICODE == 105) at += (a == 11 ? SAFE.NWTYPE * (IELT - 1) + 1 : a == 12 ? f : pointer(a)) - 1;
            STOR04(ITEM[3], a, at, {}, 1);
            called(a);
        } else {
            throw SaveFailure{-3, 0};
        }
    } catch (const SaveFailure& failure) {
        sses09_error(failure, ICODE);
        return;
    }
    if (traced(3)) vur::print("(A,5X,A,I5)", " LEAVING  SSES09", "IAMASK  =", IAMASK);
}

namespace {

struct LoadFailure {
    int status;
};

// Status of a called routine's failure, judged by IERR: -3 a non-data block, -4 a block out of
// sequence, else -1; with the line of the case.
int called_failure(int array) {
    // The codes are renumbered here: IERR -3 becomes -2 and -4 becomes -3, which leaves -4 to
    // wrong_count. A failure found without a negative IERR, such as an IELT out of range, ends as
    // -1.
    const int status = IERR() == -3 ? -2 : IERR() == -4 ? -3 : -1;
    IERR() = status;
    vur::print_empty(1);
    vur::print("(A)", " *** ERROR RETURN FROM LSES09 ***");
    vur::print("(A,I5)", "     ERROR FLAG =", status);
    if (status == -2) vur::print("(5X,A)", "A NON-DATA BLOCK ENCOUNTERED.");
    else if (status == -3) vur::print("(5X,A)", "DATA BLOCK NUMBER OUT OF SEQUENCE.");
    else vur::print("(5X,A,A,I5)", "NEGATIVE ERROR FLAG RETURNED FROM SUBROUTINE WHEN", " LOADING CD-ARRAY", array);
    return status;
}

// Sets IERR and prints before it throws, so the handler in LSES09 has nothing left to do but
// return.
[[noreturn]] void wrong_count(int array) {
    IERR() = -4;
    vur::print_empty(1);
    vur::print("(A)", " *** ERROR RETURN FROM LSES09 ***");
    vur::print("(A,I5)", "     ERROR FLAG =", -4);
    vur::print("(5X,A,I5,A)", "LENGTH OF CD-ARRAY NO.", array, " ON SAVE-FILE IS WRONG.");
    throw LoadFailure{-4};
}

void check_called(int array) {
    if (IERR() < 0) throw LoadFailure{called_failure(array)};
}

// n words at word pos of CD array a must lie within the array's room.
void check_room(int a, long long pos, int n) {
    // Guards against counts and positions taken from the save file or from ITEM before words are
    // stored. An array number outside 1 to NCDA, a position below 1, a negative count or one above
    // the free words all end in wrong_count.
    if (a < 1 || a > SAFE.NCDA) wrong_count(a);
    // The position arrives in 64 bits and is capped at the largest int before the cast, so a huge
    // one cannot wrap round to a small valid position.
    const long long room = pos >= 1 ? CD_FREE_WORDS(a, static_cast<int>(std::min<long long>(pos, 2147483647LL))) : 0;
    if (pos < 1 || n < 0 || n > room) {
        save_limit_error("CD-ARRAY", room);
        wrong_count(a);
    }
}

}  // namespace

// Loads one item in the order SSES09 wrote it, with the same codes and IAMASK values. Words 1 and
// 13 of the type in CD-11 must be in place beforehand, because they decide what is read and where
// pointers go. Failures leave their status in IERR; arrays and pointers stored before a failure
// are not taken back.
void LSES09(int IELT, std::span<const int> ITEM, int& IAMASK, int IFLAG) {
    const int ICODE = ITEM.empty() ? 0 : ITEM[0];
    if (traced(3)) {
        vur::print_empty(1);
        vur::print("(10X,A,5X,A,3I5)", " ENTERING LSES09", "IELT,ICODE,IFLAG  =", IELT, ICODE, IFLAG);
    }
    try {
        check_called(11);
        if (IELT < 1 || IELT > SAFE.NELTYP) throw LoadFailure{called_failure(11)};
        const int f = type_word(IELT, 13);
        const int nse = type_word(IELT, 1);
        check_called(11);
        auto set_pointer = [&](int a, int p) {
            if (f < 1 || a < 1) wrong_count(12);
            int at = f + a - 1;
            SCDW00(12, at, p);
            check_called(12);
        };
        auto word = [&](int a) {
            std::array<int, 1> w{0};
            LOAD04(1, 0, 0, w, 0);
            check_called(a);
            return w[0];
        };
        auto fresh = [&](int a, int n) {
            // Room is checked at the position IACD03 gives for zero words, before n words are
            // requested, so a wrong count from the file stops the load before the array grows. For
            // n = 0, possible with code 104, the pointer is set but nothing is read.
            check_room(a, std::max(IACD03(a, 0), 1), n);
            const int p = IACD03(a, n);
            check_called(a);
            set_pointer(a, p);
            if (n > 0) LOAD04(n, a, p, {}, 1);
            check_called(a);
        };
        if (ICODE == 101 || ICODE == 107) {
            IAMASK = 1;
            // With nse = 0 and code 101 neither branch runs, matching SSES09, which writes nothing
            // in that case.
            if (ICODE == 101 && nse < 0) {
                int ipos = 0, istat = 0;
                LIAS09(IELT, ipos, istat);
                // Only negative values are failures: LIAS09 returns 1 for a trans element it
                // ignored, and the load then ends normally. The ISTAT value itself is not passed
                // on; IERR decides the status given.
                if (istat < 0) throw LoadFailure{called_failure(T().IAIAS)};
            } else if (nse > 0 || ICODE == 107) {
                int p13 = 0;
                if (nse > 0) {
                    // Words 51 to 100 of the pointer area exist before pointers go there.
                    if (f < 1) wrong_count(12);
                    const int length = SAFE.BUFFER_AREA(CD_DESCRIPTOR(12));
                    // With f = 201 and a length of 250, at is 251 and 50 words are asked for, up
                    // to word 300 = f + 99. The highest pointer set below, for array 85, lies at f
                    // + 84.
                    if (length < f + 99) {
                        int at = length + 1;
                        CDAC01(12, at, f + 99 - length, 0);
                    }
                    check_called(12);
                    // The tables and parts below are checked against counts in CD-13 through this
                    // pointer, so that array's data for the type must be loaded before a 101 item.
                    p13 = cd(12, f + 12);
                }
                if (ICODE == 101) {
                    int ipos = 0, istat = 0;
                    LIAS09(IELT, ipos, istat);
                    if (istat < 0) throw LoadFailure{called_failure(T().IAIAS)};
                    // Array number, table kind and the CD-13 word with the expected count, in the
                    // order of the store_table calls in SSES09.
                    const std::array<std::array<int, 3>, 3> tables{{{60, 1, 31}, {57, 2, 32}, {67, 2, 33}}};
                    for (const auto& t : tables) {
                        int ipa = 0, nwa = 0;
                        LCMD09(t[0], t[1], ipa, nwa, IFLAG);
                        check_called(t[0]);
                        // A table of 0 words is accepted whatever CD-13 says; any other count must
                        // agree with it.
                        if (nwa != 0 && nwa != cd(13, p13 + t[2] - 1)) wrong_count(t[0]);
                        set_pointer(t[0], ipa);
                    }
                }
                for (int a : ARRAY_PARTS) {
                    const int n = word(a);
                    // A part saved without space leaves its pointer as it was and the next count
                    // follows directly.
                    if (n == 0) {
                        if (a == 85 || ICODE == 107) break;
                        continue;
                    }
                    // 69 gets no check. 84 is left out of the comparison below because its count
                    // comes from the area's own words, which have not been read yet; the -1 passed
                    // for its pointer makes expected_count return 0.
                    const int expected = a == 69 ? -1 : expected_count(a, nse, p13, -1);
                    if (a != 84 && expected >= 0 && n != expected) wrong_count(a);
                    fresh(a, n);
                    if (ICODE == 107) break;
                }
            }
        } else if (ICODE == 102 || ICODE == 103 || ICODE == 104) {
            IAMASK = 3;
            if (ITEM.size() < 3) throw LoadFailure{called_failure(0)};
            const int a = ITEM[1];
            if (ICODE == 104) {
                fresh(a, ITEM[2]);
            } else {
                int ipa = 0, nwa = 0;
                LCMD09(a, ICODE - 101, ipa, nwa, IFLAG);
                check_called(a);
                set_pointer(a, ipa);
            }
        } else if (ICODE == 105 || ICODE == 106) {
            IAMASK = 4;
            if (ITEM.size() < 4) throw LoadFailure{called_failure(0)};
            const int a = ITEM[1], n = ITEM[3];
            // Kept in 64 bits while the base is added and narrowed for LOAD04 only after
            // check_room has accepted the range. Codes 105 and 106 overwrite words at a given
            // position; they reserve no space and set no pointer.
            long long at = ITEM[2];
            if (ICODE == 105) {
                const long long base = a == 11 ? SAFE.NWTYPE * (IELT - 1) + 1LL : a == 12 ? f : (f >= 1 ? cd(12, f + a - 1) : 0);
                at += base - 1;
            }
            check_room(a, at, n);
            if (n > 0) LOAD04(n, a, static_cast<int>(at), {}, 1);
            check_called(a);
        } else {
            // This case reports for itself and returns directly, leaving IAMASK unchanged.
            IERR() = -1;
            vur::print_empty(1);
            vur::print("(A)", " *** ERROR RETURN FROM LSES09 ***");
            vur::print("(A,I5)", "     ERROR FLAG =", -1);
            vur::print("(5X,A,I5)", "DATA TYPE NOT RECOGNIZED, ICODE=", ICODE);
            return;
        }
    } catch (const LoadFailure&) {
        return;
    }
    if (traced(3)) {
        vur::print_empty(1);
        vur::print("(10X,A)", " LEAVING  LSES09");
    }
}

// Reads one table entry from the save file and places it in the superelement table. ISTAT is 0
// when stored, 1 when a trans element is skipped for lack of its parent, and negative on failure;
// IPOS is the word position of the entry, or 0 if no place was found. The decisions are made on a
// copy of the table, so an entry refused for a clash of numbers leaves the stored table as it was.
void LIAS09(int IELT, int& IPOS, int& ISTAT) {
    IPOS = 0;
    ISTAT = 0;
    SuperelementTableCounts& t = T();
    const int nias = t.NIAS;
    int m = 0;
    auto leave = [&]() {
        if (ISTAT < 0) {
            vur::print_empty(1);
            vur::print("(A)", " *** ERROR RETURN FROM LSES09 ***");
            vur::print("(A,I5)", "     ERROR FLAG =", ISTAT);
        }
        if (traced(3)) vur::print("(A,5X,A,2I5)", " LEAVING  LIAS09", "IPIAS,IER =", IPOS, ISTAT);
    };
    // At least 5 words are needed because E[4] is read and written below.
    if (nias > LOCAL_ENTRY_WORDS || nias < 5) {
        ISTAT = -5;
        vur::print("(5X,A,I5)", "LOCAL SCRATCH ARRAY IS TOO SMALL. SHOULD BE", nias);
        return leave();
    }
    if (traced(3)) {
        vur::print_empty(1);
        vur::print("(15X,A)", " ENTERING LIAS09");
    }
    std::array<int, 1> length{0};
    LOAD04(1, 0, 0, length, 0);
    std::vector<int> E(static_cast<std::size_t>(nias), 0);
    // The entry is read only when its length equals nias, the size of E. IERR is then tested
    // before the length, so a failed read is not reported as a length mismatch.
    if (IERR() >= 0 && length[0] == nias) LOAD04(nias, 0, 0, E, 0);
    if (IERR() < 0) {
        ISTAT = -2;
        vur::print("(5X,A)", "NEGATIVE ERROR FLAG RECEIVED FROM TEBRIX LOAD04.");
        return leave();
    }
    if (length[0] != nias) {
        ISTAT = -3;
        vur::print("(5X,A,A)", "LENGTH OF IAS ON SAVE FILE DIFFERS FROM NIAS IN ", "COMMON/ISELTY/.");
        return leave();
    }
    if (E[1] != IELT) {
        ISTAT = -4;
        vur::print("(5X,A,I5,A,A,I5,A)", "TEBRIX ELEMENT NO.", E[1], " IN IAS IS NOT WHAT EXPECTED.", " IT SHOULD HAVE BEEN",
                   IELT, ".");
        return leave();
    }
    // The table as it stands.
    if (t.NIASE < 0 || static_cast<long long>(t.NIASE) * nias > CD_FREE_WORDS(t.IAIAS, 1)) {
        save_limit_error("IAS", CD_FREE_WORDS(t.IAIAS, 1) / nias);
        ISTAT = -5;
        return leave();
    }
    std::vector<std::vector<int>> table(static_cast<std::size_t>(t.NIASE), std::vector<int>(static_cast<std::size_t>(nias), 0));
    for (int i = 0; i < t.NIASE; ++i) {
        int at = i * nias + 1;
        NCDR01(t.IAIAS, at, nias, table[static_cast<std::size_t>(i)]);
    }
    // One test after the loop covers all the reads, and it comes before any of the copied entries
    // is used.
    if (IERR() < 0) {
        ISTAT = -1;
        vur::print("(5X,A)", "NEGATIVE ERROR FLAG RECEIVED FROM TEBRIX-VUR.");
        return leave();
    }
    m = E[0];
    auto used_elsewhere = [&](const std::vector<int>& entry) {
        ISTAT = -6;
        vur::print("(5X,A,I5,A,A,I5,A,I5,A)", "TEBRIX ELEMENT NO.", entry[1], " IS ALREADY USED WITH SUPER", "ELEMENT ",
                   entry[0], ". (LOADING SUPERELEMENT", m, ")");
    };
    int place = 0;  // entry number taken, 0: appended
    bool squeezed = false;
    // A negative number marks a trans element, whose E[3] is minus the element number of its
    // parent: -7 looks for an entry with element number 7. The scan has no early exit, since the
    // parent may stand after the element's own entry.
    if (m < 0) {
        bool parent = false;
        for (int i = 1; i <= t.NIASE; ++i) {
            const std::vector<int>& e = table[static_cast<std::size_t>(i - 1)];
            if (e[1] == -E[3]) parent = true;
            if (e[1] == IELT) {
                // An element number already in the table is reused only under the same
                // superelement number; otherwise the load fails with -6.
                if (e[0] != m) {
                    used_elsewhere(e);
                    return leave();
                }
                if (place == 0) place = i;
            }
        }
        if (!parent) {
            ISTAT = 1;
            vur::print_empty(1);
            vur::print("(A)", " *** WARNING FROM LIAS09 ***");
            vur::print("(5X,A,I5,A,A,I5,A)", "TRANS ELEMENT (IELT =", IELT, ") IGNORED AS THE PARENT ",
                       "ELEMENT (IELT=", -E[3], ") HAS NOT BEEN LOADED.");
            return leave();
        }
    } else if (m > 0) {
        // A superelement that is loaded again drops the trans entries made from its former
        // version, those numbered -m.
        std::vector<std::vector<int>> kept;
        for (const std::vector<int>& e : table) {
            if (e[0] == -m) {
                // Removed entries: the first one not marked -2 starts the squeeze of the table.
                if (e[4] != -2) squeezed = true;
                if (squeezed) continue;
            }
            kept.push_back(e);
        }
        for (std::size_t i = 0; i < kept.size() && place == 0; ++i) {
            const std::vector<int>& e = kept[i];
            if (e[0] == m) {
                vur::print_empty(1);
                vur::print("(A)", " *** WARNING FROM LIAS09 ***");
                vur::print("(5X,A,I5,5X,A,A,I5,A)", "SUPERELEMENT NO.", m, "ALREADY EXISTS. THE OLD ONE ",
                           "IS REPLACED BY ELEMENT WITH TEBRIX NO.", IELT, ".");
                // Counted in kept, not in the stored table; it becomes valid for the stored table
                // through the rewrite below.
                place = static_cast<int>(i) + 1;
            } else if (e[1] == IELT && e[0] != -m) {
                // A trans entry of the same superelement (-m) may hold this element number; any
                // other holder is a conflict.
                used_elsewhere(e);
                return leave();
            }
        }
        if (squeezed) {
            int at = 1;
            // The loop does not change at itself; moving on from entry to entry is left to NCDW01.
            // Words beyond the last kept entry are not cleared, the lowered NIASE just puts them
            // out of count.
            for (const std::vector<int>& e : kept) NCDW01(t.IAIAS, at, nias, e);
            t.NIASE = static_cast<int>(kept.size());
        }
    }
    // No entry to replace, so one is added at the end, provided the array has room for NIASE + 1
    // entries.
    if (place == 0) {
        const long long room = CD_FREE_WORDS(t.IAIAS, 1);
        if (static_cast<long long>(t.NIASE + 1) * nias > room) {
            save_limit_error("IAS", room / nias);
            ISTAT = -5;
            return leave();
        }
        place = ++t.NIASE;
    }
    // Replaces the fifth word read from the file, so a loaded entry does not carry over the mark
    // it was saved with.
    E[4] = -1;
    IPOS = (place - 1) * nias + 1;
    // A copy is passed so that IPOS keeps the start of the entry. With place 3 and nias 5 that is
    // word 11.
    int at = IPOS;
    NCDW01(t.IAIAS, at, nias, E);
    if (IERR() < 0) {
        ISTAT = -1;
        vur::print("(5X,A)", "NEGATIVE ERROR FLAG RECEIVED FROM TEBRIX-VUR.");
        return leave();
    }
    if (traced(3)) {
        int status = 0;
        PIAS05(status);
    }
    leave();
}

// Returns the position of the first word of the entry whose second word is IELT. With NIAS = 5,
// entry 3 is compared at word 12 and returned as 11. Both "not found" and a failed read give 0, so
// callers must look at IERR to tell them apart.
int FIND_SUPERELEMENT_ENTRY(int IELT) {
    if (IELT < 1) return 0;
    const SuperelementTableCounts& t = T();
    for (int i = 1; i <= t.NIASE; ++i) {
        const int w = cd(t.IAIAS, (i - 1) * t.NIAS + 2);
        if (IERR() < 0) return 0;
        if (w == IELT) return (i - 1) * t.NIAS + 1;
    }
    return 0;
}

// Prints the table, one line per entry, taking level and subelement count from CD-11 rather than
// from the entry. ISTAT -1 stops the listing; -2 marks a trans entry that disagrees with CD-11
// while the listing goes on.
void PIAS05(int& ISTAT) {
    ISTAT = 0;
    const bool trace = SAFE.IPSW08 >= 2;
    if (trace) {
        vur::print_empty(1);
        vur::print("(A)", " ENTERING PIAS05");
    }
    // A 1 in the first column is the Fortran carriage control for a new page.
    vur::print("(A)", "1");
    vur::print("(A,A)", " TABLE OF SUPERELEMENTS AND TRANS-ELEMENTS INCLUDED IN", " THIS RUN");
    vur::print("(1X,A)", std::string(63, '*'));
    vur::print_empty(2);
    vur::print("(A)", " SELTYP - USER DEFINED NUMBER OF THE SUPERELEMENT");
    vur::print("(A,A)", "          IF NEGATIV, IT REFERES TO THE PARENT OF THE", " TRANS-ELEMENT.");
    vur::print("(A)", " IELT   - ELEMENT NUMBER DEFINED BY TEBRIX");
    vur::print("(A)", " LEVEL  - LEVEL AS DEFINED BY THE USER");
    vur::print("(A)", " NLEVEL - LEVEL AS DEFINED BY TEBRIX");
    vur::print("(A)", " NSE    - NUMBER OF SUBELEMENTS");
    vur::print("(A)", "          IF NEGATIV, THE TEBRIX NUMBER OF THE PARENT.");
    vur::print_empty(1);
    vur::print("(A)", " TYPE     SELTYP      IELT     LEVEL    NLEVEL       NSE");
    vur::print("(1X,A)", std::string(55, '*'));
    const SuperelementTableCounts& t = T();
    // Checked before the loop because each entry is read into a fixed array; ISTAT = -1 then keeps
    // the loop from starting.
    if (t.NIAS < 5 || t.NIAS > LOCAL_ENTRY_WORDS) {
        save_limit_error("IAS ENTRY", LOCAL_ENTRY_WORDS);
        ISTAT = -1;
    }
    for (int i = 1; i <= t.NIASE && ISTAT != -1; ++i) {
        std::array<int, LOCAL_ENTRY_WORDS> e{};
        int at = (i - 1) * t.NIAS + 1;
        NCDR01(t.IAIAS, at, t.NIAS, std::span<int>(e.data(), static_cast<std::size_t>(t.NIAS)));
        if (IERR() < 0) {
            ISTAT = -1;
            break;
        }
        if (e[1] < 1) {
            vur::print("(A,3I10)", " EMPTY", e[0], e[1], e[2]);
            continue;
        }
        // Must come before type_word, which checks only the lower bound and would read CD-11
        // beyond the last type.
        if (e[1] > SAFE.NELTYP) {
            save_limit_error("ELEMENT-TYPE TABLE", SAFE.NELTYP);
            ISTAT = -1;
            break;
        }
        const int nse = type_word(e[1], 1), nlevel = type_word(e[1], 2);
        if (IERR() < 0) {
            ISTAT = -1;
            break;
        }
        if (e[0] > 0) {
            vur::print("(A,5I10)", " BUILT", e[0], e[1], e[2], nlevel, nse);
        } else if (e[0] < 0) {
            vur::print("(A,5I10)", " TRANS", e[0], e[1], e[2], nlevel, nse);
            // For a trans element both values are the negated number of the parent, so they must
            // be equal. Built entries are not compared.
            if (nse != e[3]) ISTAT = -2;
        }
    }
    if (ISTAT < 0) {
        vur::print("(A)", " ERROR RETURN FROM PIAS05");
        vur::print("(A,I5)", " ERROR FLAG =", ISTAT);
    }
    if (trace) vur::print("(A)", " LEAVING  PIAS05");
}
