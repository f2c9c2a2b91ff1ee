/*
 * Adds the load values of one node and load case into the shared array NODe_loads_data, in place,
 * so contributions from repeated calls accumulate. The block's position is worked out first and
 * checked against the array's own sizes; a failed check leaves the array untouched and turns
 * status to -1. A negative status on entry does not stop the addition, it is only reported at the
 * end. Trace lines depend on the print level.
 */
#include "loads/integration/nodal_loads.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/node_loads_data.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

void line(const char* text) {
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, "(A)", text);
}

}  // namespace

void NODELO(const int& ILC, const int& INOD, const int& NLC, const int& NNOD, const int& ICMPLX, const int& NDOF,
            std::span<const float> values, const int& IFLOAD, int& status) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 5) line(" ENTERING SUBROUTINE NODELO");
    if (level >= 6) {
        line("    WITH INPUT PARAMETERS:");
        line("       ILC    INOD   NLC    NNOD   ICMPLX NDOF   IFLOAD");
        ADVANCE_LISTING_LINES(1);
        fio::write(LISTING_CONTROL.LU, "(4X,7I7)", ILC, INOD, NLC, NNOD, ICMPLX, NDOF, IFLOAD);
    }
    // Kept apart because the bounds check below may set status to -1; the closing error lines
    // report only a failure the caller brought in.
    const int entry_status = status;

    // The block of (ILC, INOD) inside the array the last NEWTYP allocated; complex loads have none.
    NodeLoadsDataBlock& a = NODe_loads_data;
    // Load cases vary fastest, then nodes. With NDOF 6, ICMPLX 0, NLC 3, INOD 2 and ILC 2, c is 6
    // and offset is 6 * (3 * 1 + 1) = 24, so entries 24 to 29 are addressed.
    const std::int64_t c = static_cast<std::int64_t>(NDOF) * (ICMPLX + 1);
    const std::int64_t offset = c * (static_cast<std::int64_t>(NLC) * (INOD - 1) + ILC - 1);
    const std::int64_t size = static_cast<std::int64_t>(a.DATA.size());
    const bool inside = a.ALLOCATED && ICMPLX == 0 && NDOF == a.NDOF && NLC == a.NLC && ILC >= 1 && ILC <= a.NLC &&
                        INOD >= 1 && INOD <= a.NNOD && offset >= 0 && offset + c <= size &&
                        c <= static_cast<std::int64_t>(values.size());
    if (!inside) {
        // The 64-bit sizes are held to the int range before they are narrowed for the message.
        report_table_limit("NODe_loads_data", static_cast<int>(std::min<std::int64_t>(size, INT_MAX)),
                           static_cast<int>(std::clamp<std::int64_t>(offset + c, 0, INT_MAX)));
        status = -1;
    } else {
        for (std::int64_t i = 0; i < c; ++i)
            a.DATA[static_cast<std::size_t>(offset + i)] += values[static_cast<std::size_t>(i)];
    }

    if (entry_status < 0) {
        ADVANCE_LISTING_LINES(3);
        fio::write(LISTING_CONTROL.LU, "(/A/A,I5)", " *** ERROR RETURN FROM NODELO", "     ERROR FLAG = ", entry_status);
    }
    if (level >= 5) line(" LEAVING SUBROUTINE NODELO");
    if (level >= 7) line("    WITH OUTPUT PARAMETERS:");
    if (level >= 8) line("    INTERNAL PARAMETERS NODELO:");
}

}  // namespace tuvel
