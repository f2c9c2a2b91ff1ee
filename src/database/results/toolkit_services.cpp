// Services of the interface-file toolkit that the results layer calls: the identification texts,
// the MD-file list and the array slots.
#include <cstdlib>
#include <string_view>

#include "database/results/array_slots.hpp"
#include "database/results/toolkit_files.hpp"
#include "database/results/toolkit_identification.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"

// ---- Identification -----------------------------------------------------------------------------

void QIFTOOL_IDENTIFICATION(tuvel::TextField NAME, tuvel::TextField TITLE, tuvel::TextField VERSION,
                            tuvel::TextField BLANK1, tuvel::TextField BLANK2, tuvel::TextField DATE) {
    NAME.assign("VORUVIVU");
    TITLE.assign("Qorva Interface File Toolkit");
    VERSION.assign("8.3-10");
    BLANK1.assign("");
    BLANK2.assign("");
    DATE.assign("17-OCT-2023");
}

// ---- MD-file list -------------------------------------------------------------------------------

int SET_TOOLKIT_MD_FILE_LIST(int n, const int* units) {
    // Refused before anything is stored, so the earlier list stays in force.
    if (n > TOOLKIT_MAX_MD_FILES) return -1;
    // A negative count is taken as an empty list, and units is then not read at all.
    TOOLKIT_MD_FILE_LIST.NMD = n < 0 ? 0 : n;
    for (int i = 1; i <= TOOLKIT_MD_FILE_LIST.NMD; ++i) TOOLKIT_MD_FILE_LIST.unit(i) = std::abs(units[i - 1]);
    return 0;
}

// ---- Array slots --------------------------------------------------------------------------------

namespace {

// The states are -2 not opened, 0 free, 1 allocated by an owner and 2 reserved for internal use.
void set_slot(int k, int state, std::string_view owner, std::string_view text) {
    ARRAY_SLOT_TABLE.state(k) = state;
    ARRAY_SLOT_TABLE.owner(k) = owner;
    ARRAY_SLOT_TABLE.text(k) = text;
}

void set_free(int k) { set_slot(k, 0, "<NONE>", "FREE"); }

}  // namespace

// Later steps overwrite earlier ones, so their order matters. From NCDA 50 upward, slots 1 to 9
// are free, 10 and 45 to 50 belong to the toolkit and 11 to 44 to "TEBRIX". Below 50, slots 7 to
// 10 go to the toolkit.
void SET_UP_ARRAY_SLOTS(int NCDA) {
    for (int k = 1; k <= ARRAY_SLOT_COUNT; ++k) set_slot(k, -2, "<NONE>", "NOT OPENED");
    const int n = NCDA < ARRAY_SLOT_COUNT ? NCDA : ARRAY_SLOT_COUNT;
    for (int k = 1; k <= n; ++k) set_free(k);
    const auto toolkit = [](int k) { set_slot(k, 2, "QIFTOL", "INTERNAL QIFTOOL ARRAY"); };
    if (NCDA >= 50) {
        for (int k = 10; k <= 50; ++k) set_slot(k, 2, "TEBRIX", "INTERNAL TEBRIX ARRAY");
        for (int k = 45; k <= 50; ++k) toolkit(k);
    } else {
        for (int k = 7; k <= 9; ++k) toolkit(k);
    }
    toolkit(10);
    ARRAY_SLOT_TABLE.last_found = 0;
}

// Hands out the lowest free slot. When none is free, ISTAT is -1 and ISLOT keeps its value.
void ALLOCATE_ARRAY_SLOT(tuvel::TextIn OWNER, tuvel::TextIn TEXT, int& ISLOT, int& ISTAT) {
    for (int k = 1; k <= ARRAY_SLOT_COUNT; ++k) {
        if (ARRAY_SLOT_TABLE.state(k) != 0) continue;
        set_slot(k, 1, OWNER.view(), TEXT.view());
        ISLOT = k;
        ISTAT = 0;
        return;
    }
    ISTAT = -1;
}

// TEXT is a prefix on entry and receives the full slot text on a match. A blank TEXT matches each
// slot of the owner. Without a match ISTAT is 1 and both TEXT and ISLOT stay unchanged.
void FIND_ARRAY_SLOT(tuvel::TextIn OWNER, tuvel::TextField TEXT, int& ISLOT, int& ISTAT) {
    std::string_view want = TEXT.view();
    while (!want.empty() && want.back() == ' ') want.remove_suffix(1);
    const tuvel::FText<6> owner(OWNER.view());
    int start = 0;
    if (ISLOT >= 1 && ISLOT <= ARRAY_SLOT_COUNT) {
        // The given slot is itself the first one examined, so repeating a call with the returned
        // ISLOT finds the same slot again.
        start = ISLOT;
    } else {
        // An ISLOT out of range resumes behind the last match. The remainder turns the last slot
        // into a start at 1.
        start = ARRAY_SLOT_TABLE.last_found % ARRAY_SLOT_COUNT + 1;
    }
    ISTAT = 1;
    for (int i = 0; i < ARRAY_SLOT_COUNT; ++i) {
        // Visits each slot once, wrapping from the highest back to 1.
        const int k = (start - 1 + i) % ARRAY_SLOT_COUNT + 1;
        if (ARRAY_SLOT_TABLE.state(k) != 1 || !(ARRAY_SLOT_TABLE.owner(k) == owner)) continue;
        const std::string_view text = ARRAY_SLOT_TABLE.text(k).view();
        if (want.size() > text.size() || text.substr(0, want.size()) != want) continue;
        TEXT.assign(text);
        ISLOT = k;
        ISTAT = 0;
        ARRAY_SLOT_TABLE.last_found = k;
        return;
    }
}

void FREE_ARRAY_SLOT(int ISLOT, int& ISTAT) {
    // -1 releases the slots in state 1 and leaves reserved and unopened ones as they are.
    if (ISLOT == -1) {
        for (int k = 1; k <= ARRAY_SLOT_COUNT; ++k)
            if (ARRAY_SLOT_TABLE.state(k) == 1) set_free(k);
        ISTAT = 0;
        return;
    }
    if (ISLOT < 1 || ISLOT > ARRAY_SLOT_COUNT) {
        ISTAT = -1;
        return;
    }
    const int state = ARRAY_SLOT_TABLE.state(ISLOT);
    // Reserved slots cannot be released by number.
    if (state == 2) {
        ISTAT = -2;
        return;
    }
    ISTAT = state == 1 ? 0 : 1;
    set_free(ISLOT);
}
