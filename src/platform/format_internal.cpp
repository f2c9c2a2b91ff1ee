// Internal files: formatted transfers to and from texts held in memory.
#include "platform/format_engine.hpp"

namespace fio {
namespace {

// Hands out the records of an array one by one, then the end of file.
RecordSource array_source(std::span<const std::string> records) {
    return [records, k = std::size_t{0}](std::string& rec) mutable {
        if (k >= records.size()) return IOS_EOF;
        rec = records[k++];
        return IOS_OK;
    };
}

RecordSource single_source(std::string_view record) {
    return [record, done = false](std::string& rec) mutable {
        if (done) return IOS_EOF;
        rec.assign(record);
        done = true;
        return IOS_OK;
    };
}

// The record made to reclen characters; false when it is longer.
bool fit(std::string& rec, std::size_t reclen) {
    bool ok = rec.size() <= reclen;
    rec.resize(reclen, ' ');
    return ok;
}

}  // namespace

int write_internal(std::string& record, std::size_t reclen, std::string_view fmt, Items items) {
    std::vector<std::string> recs;
    if (int st = format_write_records(fmt, items, recs)) return st;
    record = std::move(recs.front());
    bool ok = fit(record, reclen);
    return ok && recs.size() == 1 ? IOS_OK : IOS_RECORD_OVERFLOW;
}

// An empty array takes as many records as the write makes; otherwise its size is the number
// of records and a write of more is an overflow.
int write_internal(std::vector<std::string>& records, std::size_t reclen, std::string_view fmt, Items items) {
    std::vector<std::string> recs;
    if (int st = format_write_records(fmt, items, recs)) return st;
    bool grow = records.empty();
    bool ok = grow || recs.size() <= records.size();
    if (grow) records.resize(recs.size());
    for (std::size_t k = 0; k < recs.size() && k < records.size(); ++k) {
        records[k] = std::move(recs[k]);
        ok = fit(records[k], reclen) && ok;
    }
    return ok ? IOS_OK : IOS_RECORD_OVERFLOW;
}

int read_internal(std::string_view record, std::string_view fmt, Items items) {
    return format_read_records(fmt, items, single_source(record));
}

int read_internal(std::span<const std::string> records, std::string_view fmt, Items items) {
    return format_read_records(fmt, items, array_source(records));
}

int read_list_internal(std::string_view record, Items items) {
    return list_read_records(items, single_source(record));
}

}  // namespace fio
