#pragma once
// Listing writers of the data-check summaries.
//
// The summaries run at every print level: their checks and settings never depend on it. The print
// level of the data check only decides what they list: at a negative level the informational lines
// (headings, rules, table rows, information and notes, and the page and free-line requests made
// for them) are dropped, while every line of an error or warning is written and counted exactly as
// at level 0. Informational lines go through info() and reserve(), error and warning lines through
// message() or error(); the listing unit itself is never muted, so no error can be lost.
#include <string_view>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel::summary {

// True when the informational lines are dropped (print level below 0).
inline bool info_muted() { return LISTING_CONTROL.PRINT_LEVEL < 0; }

// ADVANCE_LISTING_LINES(n) for the informational part (100 opens a new page, a negative n asks for
// |n| free lines); nothing when muted.
void reserve(int n);

// An informational record group: n lines counted (none when n is 0), then written; nothing when
// muted.
template <class... A>
void info(int n, std::string_view fmt, const A&... a) {
    if (info_muted()) return;
    if (n != 0) ADVANCE_LISTING_LINES(n);
    fio::write(LISTING_CONTROL.LU, fmt, a...);
}

// The lines of an error or warning: n lines counted (none when n is 0), then written, at every
// print level.
template <class... A>
void message(int n, std::string_view fmt, const A&... a) {
    if (n != 0) ADVANCE_LISTING_LINES(n);
    fio::write(LISTING_CONTROL.LU, fmt, a...);
}

// An error: its lines as message(), and the input-error flag set true (-1).
template <class... A>
void error(int& LOGERR, int n, std::string_view fmt, const A&... a) {
    message(n, fmt, a...);
    LOGERR = -1;
}

// The heading of a summary block (informational): two empty lines, the heading, one blank and rule
// dashes, an empty line; 5 lines counted.
void block_heading(std::string_view heading, int rule);

// The rows of a card table a summary may list: count, or limit when count exceeds it, in which case
// the bounds error line " *** ERROR: <table> exceeds its limit of <limit>" is written and LOGERR
// set. A negative count gives 0 rows.
int rows_within(std::string_view table, int count, int limit, int& LOGERR);

// The traces of a summary: at print level 5 and above an empty line and " ENTERING SUBROUTINE " +
// name (or " LEAVING SUBROUTINE " + name); at level 6 and above the parameter lines, the input
// text and "       LOGCHK = " with T or F on two lines, or on one line when same_line is true.
void trace_entry(std::string_view name, std::string_view input_text, const int& LOGCHK, bool same_line);
void trace_exit(std::string_view name, const int& LOGERR);

// A table's column header, repeated when the page counter has grown since it was last written.
class RepeatedHeader {
public:
    void written() { page_ = LISTING_CONTROL.NPAGE; }
    bool due() const { return LISTING_CONTROL.NPAGE > page_; }

private:
    int page_ = 0;
};

// One informational table row: the line is counted first, and the column header is written again
// (by write_header) when that started a new page.
template <class Header, class... A>
void table_row(RepeatedHeader& header, const Header& write_header, std::string_view fmt, const A&... a) {
    if (info_muted()) return;
    ADVANCE_LISTING_LINES(1);
    if (header.due()) {
        write_header();
        header.written();
    }
    fio::write(LISTING_CONTROL.LU, fmt, a...);
}

}  // namespace tuvel::summary
