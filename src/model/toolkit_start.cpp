// Start of the interface-file toolkit: units, identification, array slots, MD-file list and the
// library start. The identification, MD-file list and slot routines are
// database/results/toolkit_services.cpp.
#include "model/toolkit_start.hpp"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "database/vur/control_block.hpp"
#include "database/vur/system_start.hpp"
#include "database/results/array_slots.hpp"
#include "database/results/toolkit_files.hpp"
#include "database/results/toolkit_identification.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"
#include "runtime/settings.hpp"

// ---- Toolkit start ------------------------------------------------------------------------------

namespace {

// Starts the toolkit once per run: it sets the units, prints the identification, checks the
// MD-file list, sets up the array slots and opens the library through OPEN00. The order matters,
// because the list is checked before anything is registered. Messages are built in steps; the
// function below puts only the text of a refusal, and its caller adds the number fields and the
// closing MSGUSE.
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
    // STATUS is also an input here: a repeated call leaves it unchanged, and reports it when it is
    // not 0.
    if (TOOLKIT_START_STATE.set_up && (LIBRARY_START_FLAGS() & 1) == 0) {
        if (STATUS != 0) error_return(STATUS);
        return;
    }
    // Set before the checks, so a start that fails below also counts as done and is not tried
    // again by the next call.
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

    // The two number fields of the refusal text are filled in order, NMD first and then the
    // maximum.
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
    // Raised before the slots are set up, so slots and library get the same number; the caller
    // sees the change too.
    if (NCDA == 10) NCDA = 30;

    SET_UP_ARRAY_SLOTS(NCDA);

    SET_TOOLKIT_MD_FILE_LIST(nmd, MD_UNITS.data());
    std::vector<int> units(static_cast<std::size_t>(nmd));
    const std::vector<int> flags(static_cast<std::size_t>(nmd), 1);
    // The list above receives the units as given, while OPEN00 gets 0 for a negative one: 11 and
    // -12 become 11 and 0.
    for (int i = 0; i < nmd; ++i) units[static_cast<std::size_t>(i)] = MD_UNITS[static_cast<std::size_t>(i)] < 0 ? 0 : MD_UNITS[static_cast<std::size_t>(i)];
    const int cd[2] = {CD_UNITS(1), CD_UNITS(2)};

    // The library's print unit applies only during OPEN00; afterwards output goes to IPRINT.
    SAFE.IW = library_unit;
    int ncda = NCDA, nmdf = nmd, nsf = 0, nwr = 0;
    std::vector<int> save_sizes;
    OPEN00(ncda, nmdf, nsf, nwr, save_sizes, flags, cd, units, std::span<const int>());
    SAFE.IW = IPRINT;

    // Only a negative flag is a failure; a positive one leaves STATUS at 0.
    if (SAFE.IERR < 0) {
        refusal("*****    CANNOT INITIATE I/O SYSTEM     *****", "*****        (  TEBRIX/VUR  )           *****");
        MSGUSE(0);
        STATUS = SAFE.IERR;
    } else {
        // A successful start drops an earlier layer selection, so DELLAY keeps all layers.
        TOOLKIT_START_STATE.layer_count = -1;
    }
    if (STATUS != 0) error_return(STATUS);
}

}  // namespace tuvel
