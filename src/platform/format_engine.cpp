#include "platform/format_engine.hpp"

namespace fio {

int format_write_records(std::string_view, Items, std::vector<std::string>&) { return IOS_FORMAT_SYNTAX; }
int format_read_records(std::string_view, Items, const RecordSource&) { return IOS_FORMAT_SYNTAX; }
int list_write_records(Items, std::vector<std::string>&) { return IOS_WRITE; }
int list_read_records(Items, const RecordSource&) { return IOS_READ; }

int format_records(std::string_view fmt, Items items, std::vector<std::string>& records) {
    return format_write_records(fmt, items, records);
}

}  // namespace fio
