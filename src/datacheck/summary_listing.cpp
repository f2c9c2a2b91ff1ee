/*
 * Writes the headings and the entry and exit traces of the data-check listing and caps the row
 * counts of card tables. Headings go through info() and vanish at a negative print level, the
 * traces test the level themselves, and the limit error is written at every level and sets LOGERR.
 */
#include "datacheck/summary_listing.hpp"

#include <string>

#include "runtime/listing_messages.hpp"

namespace tuvel::summary {

void reserve(int n) {
    if (!info_muted()) ADVANCE_LISTING_LINES(n);
}

void block_heading(std::string_view heading, int rule) {
    // A negative length converted to size_t would become huge, so it gives an empty rule instead.
    info(5, "(//A/1X,A/)", heading, std::string(static_cast<std::size_t>(rule < 0 ? 0 : rule), '-'));
}

void trace_entry(std::string_view name, std::string_view input_text, const int& LOGCHK, bool same_line) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(LISTING_CONTROL.LU, "(/A,A,A)", " ENTERING SUBROUTINE ", name, " ");
    }
    // Level 6 adds these lines to those of level 5.
    if (level >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write_fmt(LISTING_CONTROL.LU, same_line ? "(A,A,L1)" : "(A/A,L1)",
                       {input_text, "       LOGCHK = ", fio::Item::logical(LOGCHK)});
    }
}

void trace_exit(std::string_view name, const int& LOGERR) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(LISTING_CONTROL.LU, "(/A,A,A)", " LEAVING SUBROUTINE ", name, " ");
    }
    if (level >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write_fmt(LISTING_CONTROL.LU, "(A/A,L1)",
                       {"    WITH OUTPUT PARAMETERS: ", "       LOGERR = ", fio::Item::logical(LOGERR)});
    }
}

int rows_within(std::string_view table, int count, int limit, int& LOGERR) {
    if (count <= limit) return count < 0 ? 0 : count;
    ADVANCE_LISTING_LINES(1);
    runtime::write_limit_error(table, limit);
    LOGERR = -1;
    return limit;
}

}  // namespace tuvel::summary
