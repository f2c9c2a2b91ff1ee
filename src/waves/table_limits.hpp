#pragma once
// The bounds error line of a table of the wave code, with its listing line reserved.
#include <string_view>

#include "runtime/listing_pages.hpp"
#include "runtime/listing_messages.hpp"

namespace tuvel {

inline void report_table_limit(std::string_view table, int limit, int index) {
    ADVANCE_LISTING_LINES(1);
    runtime::write_limit_error(table, limit, index);
}

}  // namespace tuvel
