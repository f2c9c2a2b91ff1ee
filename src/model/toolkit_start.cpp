// Start of the interface-file toolkit: units, identification, array slots, MD-file list and the
// library start; and the slot routines that the results layer's pointer tables use.
#include "model/toolkit_start.hpp"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "database/vur/control_block.hpp"
#include "database/vur/system_start.hpp"
#include "model/array_slots.hpp"
#include "model/toolkit_files.hpp"
#include "model/toolkit_identification.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"
#include "runtime/settings.hpp"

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
    if (n > TOOLKIT_MAX_MD_FILES) return -1;
    TOOLKIT_MD_FILE_LIST.NMD = n < 0 ? 0 : n;
    for (int i = 1; i <= TOOLKIT_MD_FILE_LIST.NMD; ++i) TOOLKIT_MD_FILE_LIST.unit(i) = std::abs(units[i - 1]);
    return 0;
}

// ---- Array slots --------------------------------------------------------------------------------

namespace {

void set_slot(int k, int state, std::string_view owner, std::string_view text) {
    ARRAY_SLOT_TABLE.state(k) = state;
    ARRAY_SLOT_TABLE.owner(k) = owner;
    ARRAY_SLOT_TABLE.text(k) = text;
}

void set_free(int k) { set_slot(k, 0, "<NONE>", "FREE"); }

}  // namespace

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

void FIND_ARRAY_SLOT(tuvel::TextIn OWNER, tuvel::TextField TEXT, int& ISLOT, int& ISTAT) {
    std::string_view want = TEXT.view();
    while (!want.empty() && want.back() == ' ') want.remove_suffix(1);
    const tuvel::FText<6> owner(OWNER.view());
    int start = 0;
    if (ISLOT >= 1 && ISLOT <= ARRAY_SLOT_COUNT) {
        start = ISLOT;
    } else {
        start = ARRAY_SLOT_TABLE.last_found % ARRAY_SLOT_COUNT + 1;
    }
    ISTAT = 1;
    for (int i = 0; i < ARRAY_SLOT_COUNT; ++i) {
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
    if (state == 2) {
        ISTAT = -2;
        return;
    }
    ISTAT = state == 1 ? 0 : 1;
    set_free(ISLOT);
}

// ---- Toolkit start ------------------------------------------------------------------------------

namespace {

void refusal(std::string_view reason1, std::string_view reason2) {
    MSGPUT("*****    QIFTOOL ACCESS IS REFUSED      *****");
    MSGPUT(reason1);
    MSGPUT(reason2);
}

void error_return(int status) {
    MSGPUT("ERROR RETURN FROM QIFTOL, ERROR FLAG = $$$$$$ ");
    MSG_FIELD_INT(status);
    MSGUSE(2);
}

}  // namespace

namespace tuvel {

void QIFTOL(int IPRINT, int LIBUNIT, int& NCDA, const Table1<int, 2>& CD_UNITS, int NMD,
            std::span<const int> MD_UNITS, int& STATUS) {
    if (TOOLKIT_START_STATE.set_up && (LIBRARY_START_FLAGS() & 1) == 0) {
        if (STATUS != 0) error_return(STATUS);
        return;
    }
    TOOLKIT_START_STATE.set_up = true;
    COUNT_LIBRARY_START();

    int input_unit = 5, print_unit = IPRINT;
    PUTGET_UNITS(1, input_unit, print_unit);
    FText<8> name, blank1, blank2;
    FText<28> title;
    FText<8> version;
    FText<11> date;
    QIFTOOL_IDENTIFICATION(name, title, version, blank1, blank2, date);

    if (LIBUNIT != -1) {
        MSGPUT("Qiftool    version $$$$$$$$ $$$$$$$$$$$");
        MSG_FIELD_TEXT(version.view());
        MSG_FIELD_TEXT(date.view());
        MSGPUT(" ");
        MSGUSE(0);
    }

    if (NMD > TOOLKIT_MAX_MD_FILES) {
        refusal("*****   TOO MANY MD-FILES SPECIFIED     *****", "*****      NMD= $$$$$$$, MAX= $$$$$     *****");
        MSG_FIELD_INT(NMD);
        MSG_FIELD_INT(TOOLKIT_MAX_MD_FILES);
        MSGUSE(0);
        STATUS = -1;
        error_return(STATUS);
        return;
    }
    const int nmd = NMD < 0 ? 0 : NMD;
    if (static_cast<std::size_t>(nmd) > MD_UNITS.size()) {
        runtime::write_limit_error("MD-file unit list", static_cast<int>(MD_UNITS.size()));
        STATUS = -1;
        error_return(STATUS);
        return;
    }

    STATUS = 0;
    int library_unit = LIBUNIT;
    if (LIBUNIT == -1) {
        library_unit = IPRINT;
        SAFE.IPSWCD = SAFE.IPSWMD = SAFE.IPSWAL = SAFE.IPSWSA = -1;
    }
    if (NCDA == 10) NCDA = 30;

    SET_UP_ARRAY_SLOTS(NCDA);

    SET_TOOLKIT_MD_FILE_LIST(nmd, MD_UNITS.data());
    std::vector<int> units(static_cast<std::size_t>(nmd));
    const std::vector<int> flags(static_cast<std::size_t>(nmd), 1);
    for (int i = 0; i < nmd; ++i) units[static_cast<std::size_t>(i)] = MD_UNITS[static_cast<std::size_t>(i)] < 0 ? 0 : MD_UNITS[static_cast<std::size_t>(i)];
    const int cd[2] = {CD_UNITS(1), CD_UNITS(2)};

    SAFE.IW = library_unit;
    int ncda = NCDA, nmdf = nmd, nsf = 0, nwr = 0;
    std::vector<int> save_sizes;
    OPEN00(ncda, nmdf, nsf, nwr, save_sizes, flags, cd, units, std::span<const int>());
    SAFE.IW = IPRINT;

    if (SAFE.IERR < 0) {
        refusal("*****    CANNOT INITIATE I/O SYSTEM     *****", "*****        (  TEBRIX/VUR  )           *****");
        MSGUSE(0);
        STATUS = SAFE.IERR;
    } else {
        TOOLKIT_START_STATE.layer_count = -1;
    }
    if (STATUS != 0) error_return(STATUS);
}

}  // namespace tuvel
