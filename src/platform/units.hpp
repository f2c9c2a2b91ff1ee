#pragma once
// The table of numbered units behind fortran_io.hpp, shared by the formatted and the unformatted
// transfers. Not for use outside src/platform/.
//
// Each connected unit holds a stdio stream. Units 0, 5 and 6 start connected to the process's
// standard error, input and output streams themselves, so that records written on unit 6 and
// text printed directly to standard output share one buffer and keep their order.
//
// Sequential position rules (as Fortran has them): a write after anything but a write cuts the
// file at the current position, so the written record becomes the last one; a read that meets
// the end of the file leaves the unit "after the end", which BACKSPACE undoes without moving.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>

#include "platform/fortran_io.hpp"

namespace fio::detail {

struct StreamCloser {
    void operator()(std::FILE* f) const;  // closes files; never the standard streams
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

struct Unit {
    // The buffer of a sequential file's stream (null: the stream's own); declared before the
    // stream, so that the stream is closed before its buffer goes.
    std::unique_ptr<char[]> buffer;
    Stream stream;
    std::string name;            // file name as opened; empty for a standard stream
    bool standard = false;       // one of the process's standard streams
    bool scratch = false;        // a scratch file (its name is already removed)
    bool formatted = true;
    bool direct = false;
    long recl = 0;               // record length in bytes, 0 none
    bool can_read = true;
    bool can_write = true;
    std::string action;          // READ, WRITE or READWRITE as connected
    enum class Op { None, Read, Write } last = Op::None;
    bool at_eof = false;         // the last sequential read met the end of the file
    bool seekable = false;
    dev_t dev = 0;               // identity of the file, for INQUIRE by name
    ino_t ino = 0;
    int lost = 0;                // status of the first write that did not reach the file, 0 none

    std::FILE* fp() const { return stream.get(); }
};

// The unit for a transfer: status 32 for a negative number, 26 when it is not connected.
Unit* transfer_unit(int number, int& status);

// Prepare a unit for a write or a read: action checks (47, 39), the switch of the stream's
// direction and, for a sequential write after anything but a write, the cut of the file.
int begin_write(Unit& u);
int begin_read(Unit& u);

// I/O status of a failed write (608 for a full disc, else 38) from errno; the unit keeps the
// first one, so that its close reports the loss even when later writes and the close succeed.
int write_failure(Unit& u, int err);
int write_failure_status(int err);

// Moves the stream to a byte offset (direct access); status on failure.
int seek_to(Unit& u, std::int64_t offset, int failure_status);

// Skips n bytes forward (seek, or read and drop on a stream that cannot seek): true when done.
bool skip_forward(Unit& u, std::int64_t n);

// Backspace over one unformatted sequential record ending at the current position.
int backspace_unformatted(Unit& u);

}  // namespace fio::detail
