#pragma once
// File catalogue and IO packets: every file of the data handling system is opened here and then
// described by a 19-word IO packet in BUFFER_AREA.
//
// Packet p (file number p) occupies buffer-area words 19(p-1)+1 to 19p; its packet index INDU is
// the position of its word 1. The catalogue writes words 1 to 7 after a successful opening; the
// other words belong to the MD-file layer and the buffer pool.
#include <span>
#include <string_view>

#include "platform/table.hpp"

// Words of an IO packet (word k of the packet with index INDU is buffer-area word INDU + k - 1).
namespace io_packet {
enum Word : int {
    NWEXT = 1,    // written extent in words; negative: size not known, magnitude known to exist
    ISEQP = 2,    // sequential files: number of the next word (1 after a rewind)
    IUINP = 3,    // unit number given by the caller
    NWS = 4,      // sector size (direct access) or record length (sequential) in words
    IORG = 5,     // 1 sequential unformatted, 2 direct access
    NWTRAN = 6,   // transfer counter: -1 off, else words moved since it was started or taken
    IUIDNT = 7,   // word-file handle (direct access) or unit (sequential)
    EXTENSION = 9,   // link to the packet of an extension MD-file
    SAVE_KIND = 10,  // save files: -1 sequential, 0 direct access
    MD_STATUS = 11,  // status word of the MD-file layer (words pending of a direct transfer)
    SAVE_HIGH_WATER = 11,  // save files: largest extent in words reached on the file (0 at open)
    PENDING = 12,    // pending write-behind of the buffer pool: -v, 0 none
    LEVEL = 13,      // level word of the MD-file layer (1000 x integer + real precision)
    BLOCK_CODE = 14, // block-size code: 1 NWR, >1 sector size, <0 unbuffered direct transfers
    MXPHYS = 15,     // maximum length in words; negative: read only; 0: not open
    INDU = 16,       // the packet's own index
    PREV = 17,       // previous link of the file's chain of buffers
    NEXT = 18,       // next link of the file's chain of buffers
    END_POINTER = 19,
};
}  // namespace io_packet

inline constexpr int IO_PACKET_LENGTH = 19;
// Maximum lengths the catalogue reports for direct-access and sequential files.
inline constexpr int MXPHYS_DIRECT = 2147483640;
inline constexpr int MXPHYS_SEQUENTIAL = 1000000000;

// View of one IO packet in BUFFER_AREA by its packet index.
struct IO_PACKET {
    long INDU;
    int& operator()(int k) const;
    // File number of the packet: (INDU + 18) / 19.
    int file_number() const { return static_cast<int>((INDU + 18) / 19); }
};

// Byte-order flag per file number: -2 check at the next opening for reading, 2 the file is in
// the other byte order.
inline constexpr int FILE_SWAP_FLAG_FILES = 100;
struct FileSwapFlags {
    tuvel::Table1<int, FILE_SWAP_FLAG_FILES> FLAG;
    FileSwapFlags() { FLAG.fill(-2); }
};
inline FileSwapFlags FILE_SWAP_FLAGS;

// Opens a file and writes words 1 to 7 of the packet at INDU; returns 0 or a negative status.
// ISTAT in: 1 NEW, 2 OLD, 3 UNKNOWN, 5 SCRATCH, 6 READ; out: see the catalogue's description.
int ICAT00(int INDU, int NWS, int& MXPHYS, int IU, std::string_view CNAME, int& ISTAT, int IORG);
// Opens a scratch file for unit |IU| (sequential when IU < 0) in the next free packet; IU
// receives that packet index.
int CATALOGUE_SCRATCH_FILE(int& IU, int NWS, int& MXPHYS);
// The same with the given name and status UNKNOWN.
int CATALOGUE_NAMED_FILE(int& IU, int NWS, int& MXPHYS, std::string_view CNAME);
// With ISTAT 1 and a non-blank name: moves an existing file CNAME to CNAME + ".bak".
int DAOP00(std::string_view CNAME, int ISTAT);
// IVALUE 0 returns the byte-order flag of file IFILE; another value stores and returns it.
int FILE_SWAP_FLAG(int IVALUE, int IFILE);

// Transfer counter services of a packet.
int START_TRANSFER_COUNT(int INDU);
int ICHK00(int INDU1, int INDU2);
int IWAT00(int INDU);
int FILE_WRITTEN_EXTENT(int INDU);
int COMMIT_DIRECT_FILE(int INDU);
int CLOSE_CATALOGUED_FILE(int INDU);

// Record I/O on a direct-access record file of the run time: IDIR 1 writes, 2 reads NW words.
int DIRECT_RECORD_TRANSFER(int IDIR, int IU, int IREC, std::span<int> BUF, int NW);
