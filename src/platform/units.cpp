// Numbered units: connection, positioning and formatted records on units.
#include "platform/units.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/format_engine.hpp"
#include "platform/formatted_text.hpp"

namespace fio::detail {

// The stream buffer of a sequential file.
constexpr std::size_t SEQUENTIAL_BUFFER_BYTES = 64 * 1024;

void StreamCloser::operator()(std::FILE* f) const {
    if (f && f != stdin && f != stdout && f != stderr) std::fclose(f);
}

namespace {

using UnitTable = std::map<int, Unit>;

Unit standard_unit(std::FILE* f, bool reads) {
    Unit u;
    u.stream = Stream(f);
    u.standard = true;
    u.can_read = reads;
    u.can_write = !reads;
    u.action = reads ? "READ" : "WRITE";
    u.seekable = ::lseek(::fileno(f), 0, SEEK_CUR) >= 0;
    return u;
}

void connect_standard_units(UnitTable& t) {
    t[0] = standard_unit(stderr, false);
    t[5] = standard_unit(stdin, true);
    t[6] = standard_unit(stdout, false);
}

UnitTable& units() {
    static UnitTable table = [] {
        UnitTable t;
        connect_standard_units(t);
        return t;
    }();
    return table;
}

// The unit found last: a file is mostly written by many transfers in a row. Units stay where the
// table put them until closed, and closing forgets this one.
struct LastFound {
    int number = 0;
    Unit* unit = nullptr;
};
LastFound LAST_FOUND;

Unit* find_unit(int number) {
    if (LAST_FOUND.unit != nullptr && LAST_FOUND.number == number) return LAST_FOUND.unit;
    auto it = units().find(number);
    if (it == units().end()) return nullptr;
    LAST_FOUND = {number, &it->second};
    return &it->second;
}

// Keyword values: letter case and surrounding blanks do not count.
std::string keyword(std::string_view s) {
    std::string k;
    for (char c : s)
        if (c != ' ') k += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

std::string trimmed(std::string_view s) {
    const std::size_t end = s.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1));
}

int open_failure(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return IOS_MISSING_FILE;
        case EEXIST: return IOS_NEW_EXISTS;
        case EACCES:
        case EPERM:
        case EROFS: return IOS_ACCESS_DENIED;
        case EMFILE:
        case ENFILE: return IOS_TOO_MANY_FILES;
        case ENOSPC:
        case EDQUOT: return IOS_NO_SPACE;
        default: return IOS_OPEN_FAILED;
    }
}

// A scratch file in $TMPDIR (or /tmp), its name removed at once: nothing outlives the process.
int open_scratch(std::string& name) {
    std::string dirs[2];
    if (const char* t = std::getenv("TMPDIR"); t && *t) dirs[0] = t;
    dirs[1] = "/tmp";
    int err = ENOENT;
    for (const std::string& d : dirs) {
        if (d.empty()) continue;
        std::string path = d + "/tuvel_scratch_XXXXXX";
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) {
            err = errno;
            continue;
        }
        ::unlink(path.c_str());
        name = path;
        return fd;
    }
    errno = err;
    return -1;
}

// Flushes a unit's output; the standard input has none (and may be a pipe that refuses).
bool flush_stream(const Unit& u) { return (u.standard && !u.can_write) || std::fflush(u.fp()) == 0; }

bool same_file(const Unit& u, const struct stat& st) {
    return !u.standard && !u.scratch && u.dev == st.st_dev && u.ino == st.st_ino;
}

// Reads one formatted record: the characters up to LF (a CR just before the LF dropped). Only the
// first RECORD_KEEP_BYTES characters are kept, the rest of a longer line is read and dropped; a
// line that goes on past RECORD_LINE_LIMIT bytes without its LF (an endless device, a huge file
// without line ends) is refused with status 22, the unit left within it.
int read_line(Unit& u, std::string& record) {
    record.clear();
    if (u.at_eof) return IOS_EOF;
    std::FILE* f = u.fp();
    int c;
    bool any = false;
    std::int64_t length = 0;
    while ((c = getc_unlocked(f)) != EOF) {
        any = true;
        if (c == '\n') {
            if (!record.empty() && record.back() == '\r' && length == static_cast<std::int64_t>(record.size()))
                record.pop_back();
            return IOS_OK;
        }
        if (++length > RECORD_LINE_LIMIT) return IOS_RECORD_TOO_LONG;
        if (record.size() < RECORD_KEEP_BYTES) record.push_back(static_cast<char>(c));
    }
    if (std::ferror(f)) {
        std::clearerr(f);
        return IOS_READ;
    }
    std::clearerr(f);
    if (any) return IOS_OK;  // a last record without its LF
    u.at_eof = true;
    return IOS_EOF;
}

int check_recl(const Unit& u, const std::vector<std::string>& records) {
    if (u.recl > 0)
        for (const std::string& r : records)
            if (static_cast<long>(r.size()) > u.recl) return IOS_RECORD_OVERFLOW;
    return IOS_OK;
}

int write_lines(Unit& u, const std::vector<std::string>& records) {
    if (int st = check_recl(u, records); st != IOS_OK) return st;
    if (int st = begin_write(u); st != IOS_OK) return st;
    std::FILE* f = u.fp();
    for (const std::string& r : records) {
        if (std::fwrite(r.data(), 1, r.size(), f) != r.size() || std::fputc('\n', f) == EOF) {
            const int err = errno;
            std::clearerr(f);
            return write_failure(u, err);
        }
    }
    return IOS_OK;
}

// The unit of a sequential formatted transfer.
Unit* formatted_unit(int number, int& status) {
    Unit* u = transfer_unit(number, status);
    if (u && (u->direct || !u->formatted)) {
        status = IOS_MIXED_ACCESS;
        return nullptr;
    }
    return u;
}

// The unit of a direct-access formatted transfer of record rec.
Unit* direct_formatted_unit(int number, long rec, int& status) {
    Unit* u = transfer_unit(number, status);
    if (!u) return nullptr;
    if (!u->direct || !u->formatted) status = IOS_MIXED_ACCESS;
    else if (rec < 1) status = IOS_RECORD_RANGE;
    return status == IOS_OK ? u : nullptr;
}

std::int64_t file_size(const Unit& u) {
    struct stat st {};
    return ::fstat(::fileno(u.fp()), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

// Byte at offset pos of the unit's file, -1 when it cannot be read.
int byte_at(const Unit& u, std::int64_t pos) {
    unsigned char c = 0;
    return ::pread(::fileno(u.fp()), &c, 1, static_cast<off_t>(pos)) == 1 ? c : -1;
}

int backspace_formatted(Unit& u) {
    std::FILE* f = u.fp();
    const std::int64_t pos = ftello(f);
    if (pos < 0 || std::fflush(f) != 0) return IOS_BACKSPACE;
    if (pos == 0) return IOS_OK;
    // The previous record ends at pos (after its LF, or at a last record without one).
    std::int64_t end = pos;
    const int last = byte_at(u, end - 1);
    if (last < 0) return IOS_BACKSPACE;
    if (last == '\n') --end;
    std::int64_t start = 0;
    char buf[4096];
    for (std::int64_t hi = end; hi > 0 && start == 0;) {
        const std::int64_t lo = std::max<std::int64_t>(0, hi - static_cast<std::int64_t>(sizeof buf));
        const ssize_t n = ::pread(::fileno(f), buf, static_cast<size_t>(hi - lo), static_cast<off_t>(lo));
        if (n != hi - lo) return IOS_BACKSPACE;
        for (std::int64_t i = hi - lo; i > 0; --i)
            if (buf[i - 1] == '\n') {
                start = lo + i;
                break;
            }
        hi = lo;
    }
    return fseeko(f, static_cast<off_t>(start), SEEK_SET) == 0 ? IOS_OK : IOS_BACKSPACE;
}

}  // namespace

Unit* transfer_unit(int number, int& status) {
    status = IOS_OK;
    if (number < 0) {
        status = IOS_NEGATIVE_UNIT;
        return nullptr;
    }
    Unit* u = find_unit(number);
    if (!u) status = IOS_NOT_CONNECTED;
    return u;
}

int write_failure_status(int err) { return (err == ENOSPC || err == EDQUOT) ? IOS_NO_SPACE : IOS_WRITE; }

int write_failure(Unit& u, int err) {
    const int status = write_failure_status(err);
    if (u.lost == IOS_OK) u.lost = status;
    return status;
}

int begin_write(Unit& u) {
    if (!u.can_write) return u.action == "READ" ? IOS_WRITE_READONLY : IOS_WRITE;
    // The standard streams are written as they come (never cut: standard output may be a
    // file the shell opened for appending).
    if (u.last == Unit::Op::Write || !u.seekable || u.standard) {
        u.last = Unit::Op::Write;
        return IOS_OK;
    }
    std::FILE* f = u.fp();
    const off_t pos = ftello(f);
    if (pos < 0 || fseeko(f, pos, SEEK_SET) != 0) return IOS_WRITE;
    if (!u.direct) {
        // A sequential write makes its record the last one of the file.
        if (file_size(u) > pos && ::ftruncate(::fileno(f), pos) != 0) return write_failure(u, errno);
        // A last record read without its LF gets one before the next record follows it.
        if (u.formatted && pos > 0) {
            const int before = byte_at(u, pos - 1);
            if (before >= 0 && before != '\n' && std::fputc('\n', f) == EOF) return write_failure(u, errno);
        }
    }
    u.at_eof = false;
    u.last = Unit::Op::Write;
    return IOS_OK;
}

int begin_read(Unit& u) {
    if (!u.can_read) return IOS_READ;
    if (u.last == Unit::Op::Write && u.seekable) {
        std::FILE* f = u.fp();
        const off_t pos = ftello(f);
        if (pos < 0 || fseeko(f, pos, SEEK_SET) != 0) return IOS_READ;
    }
    u.last = Unit::Op::Read;
    return IOS_OK;
}

int seek_to(Unit& u, std::int64_t offset, int failure_status) {
    if (!u.seekable || fseeko(u.fp(), static_cast<off_t>(offset), SEEK_SET) != 0) return failure_status;
    return IOS_OK;
}

bool skip_forward(Unit& u, std::int64_t n) {
    if (n <= 0) return true;
    if (u.seekable) return fseeko(u.fp(), static_cast<off_t>(n), SEEK_CUR) == 0;
    for (; n > 0; --n)
        if (getc_unlocked(u.fp()) == EOF) return false;
    return true;
}

}  // namespace fio::detail

namespace fio {

using detail::Unit;

int open_unit(int unit, const OpenOptions& options) {
    if (unit < 0) return IOS_NEGATIVE_UNIT;
    const std::string status = detail::keyword(options.status), action = detail::keyword(options.action),
                      position = detail::keyword(options.position), access = detail::keyword(options.access);
    std::string form = detail::keyword(options.form);
    const bool scratch = status == "SCRATCH";
    if ((status != "OLD" && status != "NEW" && status != "UNKNOWN" && status != "REPLACE" && !scratch) ||
        (action != "" && action != "READ" && action != "WRITE" && action != "READWRITE") ||
        (position != "" && position != "ASIS" && position != "REWIND" && position != "APPEND") ||
        (access != "" && access != "SEQUENTIAL" && access != "DIRECT") ||
        (form != "" && form != "FORMATTED" && form != "UNFORMATTED"))
        return IOS_KEYWORD;
    const bool direct = access == "DIRECT";
    if (form.empty()) form = direct ? "UNFORMATTED" : "FORMATTED";
    if (options.recl < 0 || (direct && options.recl == 0)) return IOS_KEYWORD;
    // File names come blank-padded from fixed-length texts: trailing blanks are not part of them.
    std::string name = detail::trimmed(options.file);
    if (!scratch && name.empty()) return IOS_OPEN_FAILED;

    detail::UnitTable& table = detail::units();
    Unit* current = detail::find_unit(unit);
    if (!scratch) {
        struct stat st {};
        if (::stat(name.c_str(), &st) == 0) {
            // Already connected here: the connection stays as it is, in the same form.
            if (current && detail::same_file(*current, st))
                return (current->formatted == (form == "FORMATTED") && current->direct == direct &&
                        current->recl == options.recl)
                           ? IOS_OK
                           : IOS_OPEN_FAILED;
            for (const auto& [n, u] : table)
                if (n != unit && detail::same_file(u, st)) return IOS_DUPLICATE_FILE;
        }
    }
    if (current) {
        if (int st = close_unit(unit); st != IOS_OK) return st;
    }

    int flags = O_CLOEXEC;
    if (status == "NEW") flags |= O_CREAT | O_EXCL;
    if (status == "UNKNOWN") flags |= O_CREAT;
    if (status == "REPLACE") flags |= O_CREAT | O_TRUNC;
    // Without an action the file is opened for reading and writing when it allows both, else
    // for what it allows.
    const int tries[3] = {
        action == "READ" ? O_RDONLY : action == "WRITE" ? O_WRONLY : O_RDWR,
        action.empty() ? O_RDONLY : -1,
        action.empty() ? O_WRONLY : -1,
    };
    int fd = -1, mode = -1;
    if (scratch) {
        fd = detail::open_scratch(name);
        mode = O_RDWR;
    } else {
        for (int m : tries) {
            if (m < 0) break;
            fd = ::open(name.c_str(), flags | m, 0666);
            mode = m;
            if (fd >= 0 || (errno != EACCES && errno != EROFS)) break;
        }
    }
    if (fd < 0) return detail::open_failure(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = err;  // the reason, for the caller's message
        return IOS_OPEN_FAILED;
    }
    std::FILE* f = ::fdopen(fd, mode == O_RDONLY ? "r" : mode == O_WRONLY ? "w" : "r+");
    if (!f) {
        const int err = errno;
        ::close(fd);
        return detail::open_failure(err);
    }
    Unit u;
    // Sequential files are written and read front to back in records of a few dozen bytes: a
    // large buffer makes one system call of many records. Direct-access files keep the stream's
    // own buffer, which a seek to another record empties; terminals, pipes and devices keep the
    // stream's own buffering, so that what is written there appears as it did.
    if (!direct && S_ISREG(st.st_mode)) {
        u.buffer = std::make_unique_for_overwrite<char[]>(detail::SEQUENTIAL_BUFFER_BYTES);
        std::setvbuf(f, u.buffer.get(), _IOFBF, detail::SEQUENTIAL_BUFFER_BYTES);
    }
    u.stream = detail::Stream(f);
    u.name = name;
    u.scratch = scratch;
    u.formatted = form == "FORMATTED";
    u.direct = direct;
    u.recl = options.recl;
    u.can_read = mode != O_WRONLY;
    u.can_write = mode != O_RDONLY;
    u.action = mode == O_RDONLY ? "READ" : mode == O_WRONLY ? "WRITE" : "READWRITE";
    u.seekable = ::lseek(fd, 0, SEEK_CUR) >= 0;
    u.dev = st.st_dev;
    u.ino = st.st_ino;
    if (position == "APPEND" && !direct && fseeko(f, 0, SEEK_END) != 0) return IOS_OPEN_FAILED;
    table[unit] = std::move(u);
    return IOS_OK;
}

int close_unit(int unit, std::string_view status) {
    if (unit < 0) return IOS_NEGATIVE_UNIT;
    const std::string how = detail::keyword(status);
    if (how != "KEEP" && how != "DELETE" && !how.empty()) return IOS_KEYWORD;
    auto it = detail::units().find(unit);
    if (it == detail::units().end()) return IOS_OK;
    Unit u = std::move(it->second);
    if (detail::LAST_FOUND.unit == &it->second) detail::LAST_FOUND = {};
    detail::units().erase(it);
    int result = IOS_OK;
    // A flush from outside the layer (fflush of every stream) that failed after writes leaves
    // only the stream's error mark: the records it held are lost all the same.
    if (u.last == Unit::Op::Write && u.lost == IOS_OK && std::ferror(u.fp())) u.lost = IOS_WRITE;
    const bool ok = u.standard ? detail::flush_stream(u) : std::fclose(u.stream.release()) == 0;
    if (!ok) result = (errno == ENOSPC || errno == EDQUOT) ? IOS_NO_SPACE : IOS_CLOSE;
    // A record lost by an earlier write is lost whatever the close itself says.
    if (u.lost != IOS_OK) result = u.lost;
    if (how == "DELETE" && !u.standard && !u.scratch && ::unlink(u.name.c_str()) != 0 && result == IOS_OK)
        result = IOS_CLOSE;
    return result;
}

std::vector<CloseFailure> close_all_units() {
    std::vector<CloseFailure> failures;
    std::vector<std::pair<int, std::string>> open;
    for (const auto& [n, u] : detail::units()) {
        std::string name = u.name;
        if (u.standard) name = u.fp() == stdout ? "standard output" : u.fp() == stderr ? "standard error" : "standard input";
        open.emplace_back(n, std::move(name));
    }
    for (const auto& [n, name] : open)
        if (const int st = close_unit(n); st != IOS_OK) failures.push_back({n, name, st});
    // Text printed on standard output past unit 6 (or after unit 6 was closed) is flushed here.
    const bool stdout_failed = std::any_of(failures.begin(), failures.end(),
                                           [](const CloseFailure& f) { return f.name == "standard output"; });
    if (std::fflush(stdout) != 0 && !stdout_failed)
        failures.push_back({6, "standard output", detail::write_failure_status(errno)});
    std::fflush(stderr);
    // The standard streams stay the process's: they are connected again as at start.
    detail::connect_standard_units(detail::units());
    return failures;
}

int flush_unit(int unit) {
    if (unit < 0) return IOS_NEGATIVE_UNIT;
    Unit* u = detail::find_unit(unit);
    if (!u) return IOS_OK;
    if (!detail::flush_stream(*u)) return detail::write_failure(*u, errno);
    return IOS_OK;
}

int rewind_unit(int unit) {
    int status = IOS_OK;
    Unit* u = detail::transfer_unit(unit, status);
    if (!u) return status;
    u->at_eof = false;
    u->last = Unit::Op::None;
    if (!u->seekable) return IOS_OK;  // a terminal or pipe has nowhere to go back to
    return fseeko(u->fp(), 0, SEEK_SET) == 0 ? IOS_OK : IOS_READ;
}

int backspace_unit(int unit) {
    int status = IOS_OK;
    Unit* u = detail::transfer_unit(unit, status);
    if (!u) return status;
    if (u->direct || !u->seekable) return IOS_BACKSPACE;
    const Unit::Op last = u->last;
    u->last = Unit::Op::None;
    if (u->at_eof) {  // step back over the end of the file only
        u->at_eof = false;
        return IOS_OK;
    }
    if (last == Unit::Op::Write && std::fflush(u->fp()) != 0) return IOS_BACKSPACE;
    return u->formatted ? detail::backspace_formatted(*u) : detail::backspace_unformatted(*u);
}

int endfile_unit(int unit) {
    int status = IOS_OK;
    Unit* u = detail::transfer_unit(unit, status);
    if (!u) return status;
    if (u->direct || !u->can_write) return IOS_ENDFILE;
    std::FILE* f = u->fp();
    if (u->seekable) {
        const off_t pos = ftello(f);
        if (pos < 0 || fseeko(f, pos, SEEK_SET) != 0 || ::ftruncate(::fileno(f), pos) != 0) return IOS_ENDFILE;
    } else if (std::fflush(f) != 0) {
        return IOS_ENDFILE;
    }
    u->at_eof = true;
    u->last = Unit::Op::None;
    return IOS_OK;
}

namespace {

void describe(const Unit& u, InquireInfo& info) {
    info.opened = true;
    info.name = u.name;
    info.form = u.formatted ? "FORMATTED" : "UNFORMATTED";
    info.access = u.direct ? "DIRECT" : "SEQUENTIAL";
    info.action = u.action;
}

}  // namespace

int inquire_file(std::string_view name, InquireInfo& info) {
    info = InquireInfo{};
    const std::string path = detail::trimmed(name);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return IOS_OK;
    info.exists = true;
    for (const auto& [n, u] : detail::units())
        if (detail::same_file(u, st)) {
            describe(u, info);
            info.unit = n;
            break;
        }
    return IOS_OK;
}

int inquire_unit(int unit, InquireInfo& info) {
    info = InquireInfo{};
    const Unit* u = unit >= 0 ? detail::find_unit(unit) : nullptr;
    if (!u) return IOS_OK;
    describe(*u, info);
    info.unit = unit;
    info.exists = true;
    return IOS_OK;
}

// ---- Formatted and list-directed transfers on units ----------------------------------------

int write_fmt(int unit, std::string_view fmt, Items items) {
    int status = IOS_OK;
    Unit* u = detail::formatted_unit(unit, status);
    if (!u) return status;
    std::vector<std::string> records;
    if (int st = format_write_records(fmt, items, records); st != IOS_OK) return st;
    return detail::write_lines(*u, records);
}

int write_records(int unit, const std::vector<std::string>& records) {
    int status = IOS_OK;
    Unit* u = detail::formatted_unit(unit, status);
    if (!u) return status;
    return detail::write_lines(*u, records);
}

int write_record_text(int unit, std::string_view records) {
    int status = IOS_OK;
    Unit* u = detail::formatted_unit(unit, status);
    if (!u) return status;
    if (u->recl > 0)
        for (std::size_t at = 0; at < records.size();) {
            const std::size_t end = std::min(records.find('\n', at), records.size());
            if (static_cast<long>(end - at) > u->recl) return IOS_RECORD_OVERFLOW;
            at = end + 1;
        }
    if (int st = detail::begin_write(*u); st != IOS_OK) return st;
    std::FILE* f = u->fp();
    if (std::fwrite(records.data(), 1, records.size(), f) != records.size()) {
        const int err = errno;
        std::clearerr(f);
        return detail::write_failure(*u, err);
    }
    return IOS_OK;
}

int write_list(int unit, Items items) {
    int status = IOS_OK;
    Unit* u = detail::formatted_unit(unit, status);
    if (!u) return status;
    std::vector<std::string> records;
    if (int st = list_write_records(items, records); st != IOS_OK) return st;
    return detail::write_lines(*u, records);
}

int read_fmt(int unit, std::string_view fmt, Items items) {
    int status = IOS_OK;
    Unit* u = detail::formatted_unit(unit, status);
    if (!u) return status;
    if (int st = detail::begin_read(*u); st != IOS_OK) return st;
    return format_read_records(fmt, items, [u](std::string& r) { return detail::read_line(*u, r); });
}

int read_list(int unit, Items items) {
    int status = IOS_OK;
    Unit* u = detail::formatted_unit(unit, status);
    if (!u) return status;
    if (int st = detail::begin_read(*u); st != IOS_OK) return st;
    return list_read_records(items, [u](std::string& r) { return detail::read_line(*u, r); });
}

int write_fmt_rec(int unit, long rec, std::string_view fmt, Items items) {
    int status = IOS_OK;
    Unit* u = detail::direct_formatted_unit(unit, rec, status);
    if (!u) return status;
    std::vector<std::string> records;
    if (int st = format_write_records(fmt, items, records); st != IOS_OK) return st;
    if (int st = detail::check_recl(*u, records); st != IOS_OK) return st;
    if (int st = detail::begin_write(*u); st != IOS_OK) return st;
    // Each record fills its whole slot, padded with blanks; one after another from rec on.
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::string r = records[i];
        r.resize(static_cast<std::size_t>(u->recl), ' ');
        const std::int64_t at = (static_cast<std::int64_t>(rec) - 1 + static_cast<std::int64_t>(i)) * u->recl;
        if (int st = detail::seek_to(*u, at, IOS_WRITE); st != IOS_OK) return st;
        if (std::fwrite(r.data(), 1, r.size(), u->fp()) != r.size()) {
            const int err = errno;
            std::clearerr(u->fp());
            return detail::write_failure(*u, err);
        }
    }
    return IOS_OK;
}

int read_fmt_rec(int unit, long rec, std::string_view fmt, Items items) {
    int status = IOS_OK;
    Unit* u = detail::direct_formatted_unit(unit, rec, status);
    if (!u) return status;
    if (int st = detail::begin_read(*u); st != IOS_OK) return st;
    std::int64_t next = rec;
    auto source = [u, &next](std::string& r) -> int {
        if (int st = detail::seek_to(*u, (next - 1) * u->recl, IOS_READ); st != IOS_OK) return st;
        r.assign(static_cast<std::size_t>(u->recl), ' ');
        const std::size_t got = std::fread(r.data(), 1, r.size(), u->fp());
        if (got != r.size()) {
            const bool failed = std::ferror(u->fp());
            std::clearerr(u->fp());
            return failed ? IOS_READ : IOS_NO_RECORD;
        }
        ++next;
        return IOS_OK;
    };
    return format_read_records(fmt, items, source);
}

}  // namespace fio
