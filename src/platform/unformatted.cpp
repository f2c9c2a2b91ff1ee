// Unformatted records on units: sequential records framed by 4-byte byte counts (the count
// before and after each record, as gfortran writes them) and direct-access records of RECL bytes.
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

#include "platform/unformatted_fixed.hpp"
#include "platform/units.hpp"

namespace fio {

namespace detail {

namespace {

inline std::size_t element_bytes(const Item& item) {
    switch (item.kind()) {
        case Item::Kind::Int32:
        case Item::Kind::Logical: return sizeof(int);
        case Item::Kind::Int64: return sizeof(long long);
        case Item::Kind::Real4: return sizeof(float);
        case Item::Kind::Real8: return sizeof(double);
        case Item::Kind::Text: return item.text_length();
    }
    return 0;
}

// An item's elements lie back to back from element 0.
inline std::int64_t item_bytes(const Item& item) {
    return item.count() == 0 ? 0 : static_cast<std::int64_t>(element_bytes(item) * item.count());
}

inline std::int64_t list_bytes(std::span<const Item> items) {
    std::int64_t n = 0;
    for (const Item& it : items) n += item_bytes(it);
    return n;
}

std::span<const Item> as_span(Items items) { return std::span<const Item>(items.begin(), items.size()); }

bool write_bytes(std::FILE* f, const void* p, std::int64_t n) {
    return n == 0 || std::fwrite(p, 1, static_cast<std::size_t>(n), f) == static_cast<std::size_t>(n);
}

bool write_items(std::FILE* f, std::span<const Item> items) {
    for (const Item& it : items)
        if (item_bytes(it) > 0 && !write_bytes(f, it.element(0), item_bytes(it))) return false;
    return true;
}

// Short sequential records are gathered with their markers in a buffer of this size and handed to
// the stream in one piece (the stream is the program's own, used by one thread: no stream lock is
// needed).
constexpr std::int64_t GATHER_BYTES = 4096;

class Gatherer {
public:
    explicit Gatherer(std::FILE* f) : f_(f) {}
    // Whether a record of n bytes fits the buffer beside the records already in it.
    bool fits(std::int64_t n) const { return n + 8 <= GATHER_BYTES - used_; }
    void add_bytes(const unsigned char* p, std::int64_t n) {
        const std::int32_t marker = static_cast<std::int32_t>(n);
        put(&marker, 4);
        put(p, static_cast<std::size_t>(n));
        put(&marker, 4);
        ++records_;
    }
    void add(std::span<const Item> items, std::int64_t n) {
        const std::int32_t marker = static_cast<std::int32_t>(n);
        put(&marker, 4);
        for (const Item& it : items)
            if (const std::int64_t m = item_bytes(it); m > 0) put(it.element(0), static_cast<std::size_t>(m));
        put(&marker, 4);
        ++records_;
    }
    int records() const { return records_; }
    // Writes the gathered records; false when the stream fails. The buffer is empty afterwards.
    bool flush() {
        const std::size_t n = static_cast<std::size_t>(used_);
        used_ = 0;
        records_ = 0;
        return n == 0 || fwrite_unlocked(buf_, 1, n, f_) == n;
    }

private:
    void put(const void* p, std::size_t n) {
        std::memcpy(buf_ + used_, p, n);
        used_ += static_cast<std::int64_t>(n);
    }
    std::FILE* f_;
    unsigned char buf_[GATHER_BYTES];
    std::int64_t used_ = 0;
    int records_ = 0;
};

// One sequential record of n bytes, its markers and items one after the other.
bool write_record(std::FILE* f, std::span<const Item> items, std::int64_t n) {
    const std::int32_t marker = static_cast<std::int32_t>(n);
    return write_bytes(f, &marker, 4) && write_items(f, items) && write_bytes(f, &marker, 4);
}

// Fills the items from the next `available` bytes of the stream, item by item while they fit;
// consumed gets the bytes read. False on a read failure or a short file.
bool read_items(std::FILE* f, Items items, std::int64_t available, std::int64_t& consumed) {
    consumed = 0;
    for (const Item& it : items) {
        const std::int64_t n = item_bytes(it);
        if (n == 0) continue;
        if (consumed + n > available) break;
        if (std::fread(it.writable_element(0), 1, static_cast<std::size_t>(n), f) != static_cast<std::size_t>(n))
            return false;
        consumed += n;
    }
    return true;
}

// Reads a 4-byte marker: 1 read, 0 clean end of file, -1 short or failed.
int read_marker(std::FILE* f, std::int32_t& marker) {
    unsigned char b[4];
    const std::size_t got = std::fread(b, 1, 4, f);
    if (got == 4) {
        std::memcpy(&marker, b, 4);
        return 1;
    }
    const bool clean = got == 0 && !std::ferror(f);
    std::clearerr(f);
    return clean ? 0 : -1;
}

Unit* unformatted_unit(int number, bool direct, long rec, int& status) {
    Unit* u = transfer_unit(number, status);
    if (!u) return nullptr;
    if (u->formatted || u->direct != direct) status = IOS_MIXED_ACCESS;
    else if (direct && rec < 1) status = IOS_RECORD_RANGE;
    return status == IOS_OK ? u : nullptr;
}

int failed_write(Unit& u) {
    const int err = errno;
    std::clearerr(u.fp());
    return write_failure(u, err);
}

}  // namespace

int backspace_unformatted(Unit& u) {
    std::FILE* f = u.fp();
    const off_t pos = ftello(f);
    if (pos < 0) return IOS_BACKSPACE;
    if (pos == 0) return IOS_OK;
    std::int32_t tail = 0, head = 0;
    if (pos < 8 || fseeko(f, pos - 4, SEEK_SET) != 0 || read_marker(f, tail) != 1) return IOS_UNF_MARKERS;
    const off_t start = pos - 8 - static_cast<off_t>(tail);
    if (tail < 0 || start < 0 || fseeko(f, start, SEEK_SET) != 0 || read_marker(f, head) != 1 || head != tail)
        return IOS_UNF_MARKERS;
    return fseeko(f, start, SEEK_SET) == 0 ? IOS_OK : IOS_BACKSPACE;
}

// Writes count sequential records on the unit: bytes(i) is the byte count of record i, gather(g, i, n)
// puts it into the gathering buffer, direct(f, i, n) writes a record longer than the buffer. The
// records gathered so far go out before a record that fails its checks, as they would have gone
// out record by record; a failed write of them counts none of them as written. The unit is
// prepared for writing once, before the first record.
template <class Bytes, class Gather, class Direct>
int write_sequential(int unit, std::size_t count, Bytes bytes, Gather gather, Direct direct, int& written) {
    written = 0;
    int status = IOS_OK;
    Unit* u = unformatted_unit(unit, false, 0, status);
    if (!u) return status;
    std::FILE* f = u->fp();
    Gatherer gathered(f);
    const auto flush = [&](int st) {
        const int pending = gathered.records();
        if (!gathered.flush()) {
            written -= pending;
            return failed_write(*u);
        }
        return st;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t n = bytes(i);
        if (u->recl > 0 && n > u->recl) return flush(IOS_RECORD_OVERFLOW);
        if (n > INT32_MAX) return flush(IOS_WRITE);
        if (i == 0) {
            if (int st = begin_write(*u); st != IOS_OK) return flush(st);
        }
        if (!gathered.fits(n)) {
            if (int st = flush(IOS_OK); st != IOS_OK) return st;
        }
        if (gathered.fits(n)) {
            gather(gathered, i, n);
        } else if (!direct(f, i, n)) {  // longer than the buffer
            return failed_write(*u);
        }
        ++written;
    }
    return flush(IOS_OK);
}

}  // namespace detail

using detail::Unit;

int write_unf(int unit, Items items) {
    int written = 0;
    return write_unf_records(unit, detail::as_span(items), 0, written);
}

int write_unf_records(int unit, std::span<const Item> items, std::size_t per_record, int& written) {
    const std::size_t group = per_record == 0 ? items.size() : per_record;
    const std::size_t count = group == 0 ? 1 : (items.size() + group - 1) / group;
    const auto record = [&](std::size_t i) {
        const std::size_t first = std::min(i * group, items.size());
        return items.subspan(first, std::min(group, items.size() - first));
    };
    return detail::write_sequential(
        unit, count, [&](std::size_t i) { return detail::list_bytes(record(i)); },
        [&](detail::Gatherer& g, std::size_t i, std::int64_t n) { g.add(record(i), n); },
        [&](std::FILE* f, std::size_t i, std::int64_t n) { return detail::write_record(f, record(i), n); }, written);
}

int write_unf_fixed_records(int unit, std::span<const unsigned char> bytes, std::size_t record_bytes, int& written) {
    written = 0;
    if (bytes.empty()) return IOS_OK;
    const std::size_t size = record_bytes == 0 ? bytes.size() : record_bytes;
    const std::size_t count = (bytes.size() + size - 1) / size;
    const auto piece = [&](std::size_t i) { return bytes.data() + i * size; };
    return detail::write_sequential(
        unit, count, [&](std::size_t i) { return static_cast<std::int64_t>(std::min(size, bytes.size() - i * size)); },
        [&](detail::Gatherer& g, std::size_t i, std::int64_t n) { g.add_bytes(piece(i), n); },
        [&](std::FILE* f, std::size_t i, std::int64_t n) {
            const std::int32_t marker = static_cast<std::int32_t>(n);
            return detail::write_bytes(f, &marker, 4) && detail::write_bytes(f, piece(i), n) &&
                   detail::write_bytes(f, &marker, 4);
        },
        written);
}

int read_unf(int unit, Items items) {
    int status = IOS_OK;
    Unit* u = detail::unformatted_unit(unit, false, 0, status);
    if (!u) return status;
    if (int st = detail::begin_read(*u); st != IOS_OK) return st;
    if (u->at_eof) return IOS_EOF;
    std::FILE* f = u->fp();
    std::int32_t head = 0, tail = 0;
    const int got = detail::read_marker(f, head);
    if (got == 0) {
        u->at_eof = true;
        return IOS_EOF;
    }
    if (got < 0 || head < 0) return IOS_UNF_MARKERS;
    std::int64_t consumed = 0;
    if (!detail::read_items(f, items, head, consumed)) return IOS_UNF_MARKERS;
    // Fewer items than the record holds: the rest of the record is skipped.
    if (!detail::skip_forward(*u, head - consumed) || detail::read_marker(f, tail) != 1 || tail != head)
        return IOS_UNF_MARKERS;
    return detail::list_bytes(items) > head ? IOS_UNF_SHORT : IOS_OK;
}

int write_unf_rec(int unit, long rec, Items items) {
    int status = IOS_OK;
    Unit* u = detail::unformatted_unit(unit, true, rec, status);
    if (!u) return status;
    const std::int64_t n = detail::list_bytes(items);
    if (n > u->recl) return IOS_RECORD_OVERFLOW;
    if (int st = detail::begin_write(*u); st != IOS_OK) return st;
    if (int st = detail::seek_to(*u, (static_cast<std::int64_t>(rec) - 1) * u->recl, IOS_WRITE); st != IOS_OK)
        return st;
    // The record fills its slot: the bytes after the items are zeros.
    const std::string pad(static_cast<std::size_t>(u->recl - n), '\0');
    if (!detail::write_items(u->fp(), detail::as_span(items)) || !detail::write_bytes(u->fp(), pad.data(), u->recl - n))
        return detail::failed_write(*u);
    return IOS_OK;
}

int read_unf_rec(int unit, long rec, Items items) {
    int status = IOS_OK;
    Unit* u = detail::unformatted_unit(unit, true, rec, status);
    if (!u) return status;
    if (int st = detail::begin_read(*u); st != IOS_OK) return st;
    const std::int64_t n = detail::list_bytes(items);
    if (n > u->recl) return IOS_UNF_SHORT;
    std::FILE* f = u->fp();
    const std::int64_t at = (static_cast<std::int64_t>(rec) - 1) * u->recl;
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0) return IOS_READ;
    if (at + u->recl > st.st_size) return IOS_NO_RECORD;
    if (int s = detail::seek_to(*u, at, IOS_READ); s != IOS_OK) return s;
    std::int64_t consumed = 0;
    if (!detail::read_items(f, items, n, consumed)) return IOS_READ;
    return IOS_OK;
}

}  // namespace fio
