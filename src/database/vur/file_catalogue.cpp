// File catalogue: opening of direct-access and sequential files, generated names, byte order of
// files written on a machine of the other byte order, and the small packet services.
#include "database/vur/file_catalogue.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "database/vur/control_block.hpp"
#include "database/vur/message_log.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/vur_words.hpp"
#include "shell/entry.hpp"
#include "shell/word_file_layer.hpp"
#include "runtime/files.hpp"
#include "runtime/text_utils.hpp"
#include "runtime/program_start.hpp"

using namespace vur;

// Opens direct-access and sequential files, records each in a packet of words at position INDU,
// and serves later calls from that packet. ICAT00, CATALOGUE_SCRATCH_FILE and CATALOGUE_NAMED_FILE
// share catalogue_open, which checks the arguments, forms the name, opens the file, tests its byte
// order and fills the packet last. The commit, close and transfer-count routines read IORG, IUIDNT
// and NWTRAN from there, so they need a packet filled by a successful open. FILE_SWAP_FLAGS is a
// second shared state, kept per packet number.
int& IO_PACKET::operator()(int k) const { return packet_word(INDU, k); }

namespace {

// Bounds both the caller's part of the name and the finished name with its prefix.
constexpr std::size_t WORKING_NAME_LENGTH = 260;

std::string trim_right(std::string_view s) {
    const auto n = s.find_last_not_of(' ');
    return n == std::string_view::npos ? std::string() : std::string(s.substr(0, n + 1));
}

std::string trim_both(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : trim_right(s.substr(b));
}

// True for a text of length zero as well as for one of blanks only.
bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The status text of a status code (printed as an 8-character text).
std::string status_text(int istat) {
    // Only requested states have a text here. Codes 0 and 4 occur as results of an open, not as
    // requests.
    const char* text = "";
    switch (istat) {
        case 1: text = "NEW"; break;
        case 2: text = "OLD"; break;
        case 3: text = "UNKNOWN"; break;
        case 5: text = "SCRATCH"; break;
        case 6: text = "READ"; break;
        default: break;
    }
    return text;
}

// The 4-character text "TEBR" read as one word in the machine's byte order.
int byte_order_magic() {
    int magic = 0;
    // Copying the bytes gives the word exactly as an unswapped file read would deliver it, which
    // check_byte_order relies on.
    std::memcpy(&magic, "TEBR", 4);
    return magic;
}

// Reports only; the caller chooses the negative return code. The text names ICAT00 whichever entry
// routine was used.
void argument_error(std::string_view text, int value) {
    std::string line = message_line("(A,I10)", text, value);
    report_line("  ** ERROR **, ICAT00 has detected an error ", line, false);
}

// Working name of the file: the caller's name, or a generated one; scratch files get the
// scratch prefix unless the caller's name holds a directory.
std::string working_name(std::string_view CNAME, int IU, bool scratch) {
    std::string name;
    if (is_blank(CNAME)) {
        // Unit 12 gives "VUR0012", or "SCR0012" for a scratch file.
        name = message_line("(A3,I4.4)", scratch ? "SCR" : "VUR", IU).substr(0, 7);
    } else {
        name = std::string(CNAME.substr(0, std::min(CNAME.size(), WORKING_NAME_LENGTH)));
    }
    // Tests the caller's name, so a generated scratch name gets the prefix too.
    if (scratch && CNAME.find('/') == std::string_view::npos) {
        std::string prefix(WORKING_NAME_LENGTH, ' ');
        SCRATCH_PREFIX(std::span<char>(prefix.data(), prefix.size()));
        if (LIBRARY_START_FLAGS() & 1) {
            // Blanks are removed on both sides so that the start count follows the name directly:
            // "SCR0012" at the third start becomes the prefix plus "SCR00123".
            name = trim_both(prefix) + trim_both(name) + std::to_string(LIBRARY_START_COUNT());
        } else {
            name = trim_right(prefix) + name;
        }
    }
    // The prefix and count may have pushed the name over the limit again.
    if (name.size() > WORKING_NAME_LENGTH) name.resize(WORKING_NAME_LENGTH);
    return name;
}

// The folder a file stands in: its directory part, taken from the working directory when relative.
std::string folder_of(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::path(file).parent_path();
    // A bare file name has an empty parent path, which counts as relative and so yields the
    // working directory. The error_code form does not throw if that directory cannot be found; the
    // folder then stays relative.
    if (dir.is_relative()) dir = fs::current_path(ec) / dir;
    // Normalizing can leave a trailing slash: "x.dat" in /work gives "/work/", cut to "/work"
    // below. The size test there keeps the root "/".
    std::string folder = dir.lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Names the file of a failed direct-access open and its folder on the listing; a file the run
// was to create (a scratch or new file: the folder may be read-only or no folder at all) is also
// named with the system's reason on standard error, since without it the run cannot start.
void report_file_and_folder(const std::string& file, int error_number, bool creates) {
    const std::string folder = folder_of(file);
    std::string line = "     File:   " + file;
    print_line(line);
    line = "     Folder: " + folder;
    print_line(line);
    if (!creates) return;
    // A failed open with error number 0 has no system text and is reported as a name that is too
    // long.
    const std::string reason = error_number != 0 ? std::strerror(error_number) : "file name too long";
    ShowMessageBox(102, "The file " + file + " cannot be created in the folder " + folder + ": " + reason);
}

// What an open hands to catalogue_open, which copies it into the packet. It counts only when the
// open returned 0.
struct Opened {
    int identifier = 0;   // handle or unit
    int nwext = 0;        // word 1
    int mxphys = 0;
};

// Returns 0 or a negative code. ISTAT is replaced by the result state even when the open then
// fails.
int open_sequential(int IU, int NWS, const std::string& name, int& ISTAT, Opened& out) {
    std::string status = status_text(ISTAT);
    fio::OpenOptions options;
    options.form = "UNFORMATTED";
    options.access = "SEQUENTIAL";
    // Fortran allows no file name with status SCRATCH, so the working name appears only in the
    // printed line.
    if (status == "SCRATCH") {
        options.status = "SCRATCH";
        ISTAT = 5;
    } else {
        // READ is not a Fortran status: it becomes OLD with read-only action.
        if (status == "READ") {
            status = "OLD";
            options.action = "READ";
        } else if (status == "NEW" && !is_blank(name)) {
            // Status NEW fails on a file that exists, so an old one is moved to ".bak" first. The
            // rename result is not tested, since having no old file is the normal case; one that
            // could not be moved makes the open fail instead.
            const std::string trimmed = trim_right(name);
            int rename_status = 0;
            RENAME_FILE(trimmed, trimmed + ".bak", rename_status);
        }
        options.status = status;
        options.file = trim_right(name);
        ISTAT = 0;
    }
    const int ios = fio::open_unit(IU, options);
    if (ios != 0) {
        std::string line = message_line("(A,I10)", "    Seq. FORTRAN OPEN failed, IOSTAT = ", ios);
        report_line(" *** ERROR *** ICAT00 has detected Fortran I/O  error:", line, false);
        report_iostat_text(ios, false);
        // IOSTAT may have either sign; callers get a negative value for each failure.
        return -std::abs(ios);
    }
    out.identifier = IU;
    // By now READ has been turned into OLD, so both kinds of existing file get -1.
    out.nwext = status == "OLD" ? -1 : 0;
    out.mxphys = MXPHYS_SEQUENTIAL;
    if (safe_word(W_IPSWSA) >= 0) {
        print("(A,A,1X,I6,I10,3X,A8)", " Sequential file opened (CNAME,IU,NWS,STATUS) : ", trim_right(name), IU,
              NWS, tuvel::FText<8>(status));
    }
    return 0;
}

int open_direct(int IU, int NWS, const std::string& name, int& ISTAT, Opened& out) {
    const std::string status = status_text(ISTAT);
    int error_number = 0;
    int handle = 0;
    int64_t length = 0;
    DaFileOpen(ISTAT, error_number, handle, length, trim_right(name));
    if (handle < 1) {
        // A negative handle is itself the error code. Handle 0 becomes -1, because returning 0
        // would mean success.
        const int status_code = handle < 0 ? handle : -1;
        std::string line = message_line("(A,I10)", "     Direct access CIO OPEN failed, IOSTAT = ", status_code);
        report_line(" *** ERROR ***, ICAT00 has detected CIO I/O  error:", line, false);
        report_errno_text(error_number);
        report_file_and_folder(trim_right(name), error_number, status == "NEW" || status == "UNKNOWN" || status == "SCRATCH");
        return status_code;
    }
    // Swapping must be off here: check_byte_order has to see the first words as they stand in the
    // file.
    DaFileSetSwap(handle, 0);
    out.identifier = handle;
    // Extents are 4-byte words: a file of more words than they count is taken as this many.
    out.nwext = static_cast<int>(std::min<int64_t>(length, MXPHYS_DIRECT));
    // Tells the caller whether the file already holds data (3) or is empty (4); a scratch file
    // keeps 5.
    if (ISTAT != 5) ISTAT = length >= 1 ? 3 : 4;
    // An existing file without data overrides the 4 just set: ISTAT becomes 0 and the extent is
    // marked -1.
    if ((status == "OLD" || status == "READ") && length == 0) {
        ISTAT = 0;
        out.nwext = -1;
    }
    out.mxphys = MXPHYS_DIRECT;
    if (safe_word(W_IPSWMD) >= 0) {
        print("(A,A)", " Direct file opened: ", trim_right(name));
        print("(A,1X,2I10,I6,I20,3X,A8)", " (IUINP,NWS,IUIDNT,MXPHYS,STATUS) : ", IU, NWS, handle, out.nwext,
              tuvel::FText<8>(status));
    }
    return 0;
}

// Byte order of a direct-access file opened for reading: a QIN file whose first control record
// was written in the other byte order is read with every word reversed.
void check_byte_order(int f, int IORG, const std::string& name, std::string_view status, int handle, int& ISTAT) {
    // The flag belongs to the packet number, not to the file. A 2 left by an earlier file there
    // goes back to -2, the value that asks for detection.
    if (FILE_SWAP_FLAG(0, f) == 2) FILE_SWAP_FLAG(-2, f);
    if (IORG != 2 || (status != "READ" && status != "OLD")) return;
    std::string upper = trim_right(name);
    TO_UPPER(upper);
    // At least one character must stand before the extension.
    if (upper.size() <= 4 || upper.compare(upper.size() - 4, 4, ".QIN") != 0) return;
    // Any flag other than -2 leaves detection off for this packet.
    if (FILE_SWAP_FLAG(0, f) != -2) return;
    int words[2] = {0, 0};
    int error_number = 0;
    int done = 0;
    DaFileReadWrite(handle, 0, 0, 2, std::span<int32_t>(words, 2), error_number, done);
    // Words that were not read count as zero, so a file that is too short cannot match.
    if (done < 2) {
        if (done < 1) words[0] = 0;
        words[1] = 0;
    }
    // The text bytes are the same in either byte order and identify the file, while a small number
    // in the first word turns large when reversed: 5 reads as 83886080.
    if (words[1] == byte_order_magic() && words[0] >= 65536) {
        FILE_SWAP_FLAG(2, f);
        DaFileSetSwap(handle, 1);
        if (status == "OLD") {
            // 6 is the code for reading only; it replaces the 3 set by open_direct. A file
            // requested as READ keeps its result state.
            ISTAT = 6;
            print("(A)", " File is swapped, only read access is allowed.");
        }
    }
}

int catalogue_open(int INDU, int NWS, int& MXPHYS, int IU, std::string_view CNAME, int& ISTAT, int IORG,
                   bool check_all) {
    if (INDU < 1) {
        argument_error("     INDU less equal 0 ", INDU);
        return -1;
    }
    if (NWS < 1) {
        argument_error("     NWS less equal 0 ", NWS);
        return -2;
    }
    // The scratch and named entries pass a fixed ISTAT and derive IORG from a sign, so they skip
    // these two checks.
    if (check_all) {
        if (ISTAT != 1 && ISTAT != 2 && ISTAT != 3 && ISTAT != 5 && ISTAT != 6) {
            argument_error("     Illegal ISTAT :", ISTAT);
            return -3;
        }
        if (IORG != 1 && IORG != 2) {
            argument_error("     Illegal IORG : ", IORG);
            return -4;
        }
    }
    if (IU < 0) {
        argument_error("     Negative unit number :", IU);
        return -5;
    }
    // Taken before the open, which overwrites ISTAT; check_byte_order still needs the requested
    // state.
    const std::string status = status_text(ISTAT);
    const std::string name = working_name(CNAME, IU, ISTAT == 5);
    Opened opened;
    const int result = IORG == 1 ? open_sequential(IU, NWS, name, ISTAT, opened)
                                 : open_direct(IU, NWS, name, ISTAT, opened);
    // On failure the packet and MXPHYS are left untouched.
    if (result != 0) return result;

    // Packets are 19 words apart, numbered from 1: INDU 1 to 19 give 1, INDU 20 gives 2.
    const int f = (INDU + 18) / 19;
    check_byte_order(f, IORG, name, status, opened.identifier, ISTAT);
    if (safe_word(W_IPSWMD) >= 0) {
        const int flag = FILE_SWAP_FLAG(0, f);
        if (flag == 2) print("(A)", " File is swapped (autodetect)");
        else if (flag < 0) print("(A)", " File is native");
    }
    const IO_PACKET packet{INDU};
    packet(io_packet::NWEXT) = opened.nwext;
    packet(io_packet::ISEQP) = 1;
    packet(io_packet::IUINP) = IU;
    packet(io_packet::NWS) = NWS;
    packet(io_packet::IORG) = IORG;
    // -1 means no transfer is being counted; START_TRANSFER_COUNT sets 0 to begin.
    packet(io_packet::NWTRAN) = -1;
    packet(io_packet::IUIDNT) = opened.identifier;
    MXPHYS = opened.mxphys;
    return 0;
}

}  // namespace

int ICAT00(int INDU, int NWS, int& MXPHYS, int IU, std::string_view CNAME, int& ISTAT, int IORG) {
    return catalogue_open(INDU, NWS, MXPHYS, IU, CNAME, ISTAT, IORG, true);
}

// The sign of IU selects the organization: -12 opens sequential unit 12, 12 a direct-access file.
// On return IU holds the packet position, even after a failure, so check the status first.
int CATALOGUE_SCRATCH_FILE(int& IU, int NWS, int& MXPHYS) {
    // The next packet position is read here but not advanced.
    const int indu = safe_word(W_NEXT);
    int istat = 5;
    const int status = catalogue_open(indu, NWS, MXPHYS, std::abs(IU), "", istat, IU < 0 ? 1 : 2, false);
    IU = indu;
    return status;
}

int CATALOGUE_NAMED_FILE(int& IU, int NWS, int& MXPHYS, std::string_view CNAME) {
    const int indu = safe_word(W_NEXT);
    // Status 3 accepts an existing file and creates a missing one. The sign of IU works as for
    // scratch files.
    int istat = 3;
    const int status = catalogue_open(indu, NWS, MXPHYS, std::abs(IU), CNAME, istat, IU < 0 ? 1 : 2, false);
    IU = indu;
    return status;
}

int DAOP00(std::string_view CNAME, int ISTAT) {
    // Only a named file about to be created is moved aside; other requests succeed without action.
    if (ISTAT != 1 || is_blank(CNAME)) return 0;
    const std::string name = trim_right(CNAME);
    int error_number = 0;
    int status = 0;
    DaFileRename(name, name + ".bak", error_number, status);
    if (status >= 0) return 0;
    std::string line = message_line("(A)", " *** ERROR ***, DAOP00 has detected CIO Rename  error:");
    CMSG00(line);
    print_line(line);
    report_errno_text(error_number);
    return -205;
}

int FILE_SWAP_FLAG(int IVALUE, int IFILE) {
    if (IFILE < 1 || IFILE > FILE_SWAP_FLAG_FILES) {
        print("(A,I0,A)", " *** ERROR: FILE_SWAP_FLAG exceeds its limit of ", FILE_SWAP_FLAG_FILES, " files");
        return -1;
    }
    // IVALUE 0 only reads the flag, so a flag cannot be set to 0 through this routine.
    if (IVALUE != 0) FILE_SWAP_FLAGS.FLAG(IFILE) = IVALUE;
    return FILE_SWAP_FLAGS.FLAG(IFILE);
}

int START_TRANSFER_COUNT(int INDU) {
    packet_word(std::abs(INDU), io_packet::NWTRAN) = 0;
    return 0;
}

int ICHK00(int INDU1, int INDU2) {
    // The packet of INDU1 decides whether counting is on, but the count is taken from INDU2.
    // Taking it clears it, so a second call without new transfers returns 0.
    if (packet_word(std::abs(INDU1), io_packet::NWTRAN) < 0) return 0;
    int& counter = packet_word(INDU2, io_packet::NWTRAN);
    const int words = counter;
    counter = 0;
    return words;
}

int IWAT00(int INDU) {
    // Ends the counting, after which ICHK00 returns 0 for this packet.
    packet_word(std::abs(INDU), io_packet::NWTRAN) = -1;
    return 0;
}

int FILE_WRITTEN_EXTENT(int INDU) {
    const IO_PACKET packet{std::abs(INDU)};
    // A running count restarts at 0, while the idle mark -1 is kept.
    if (packet(io_packet::NWTRAN) >= 0) packet(io_packet::NWTRAN) = 0;
    // The extent can be the -1 mark of an existing file, which is returned as 1.
    return std::abs(packet(io_packet::NWEXT));
}

int COMMIT_DIRECT_FILE(int INDU) {
    const IO_PACKET packet{std::abs(INDU)};
    // Sequential files have a unit rather than a handle in IUIDNT and return 0 without a commit.
    if (packet(io_packet::IORG) == 1) return 0;
    int error_number = 0;
    int status = 0;
    DaFileCommit(packet(io_packet::IUIDNT), error_number, status);
    return status;
}

int CLOSE_CATALOGUED_FILE(int INDU) {
    const IO_PACKET packet{std::abs(INDU)};
    // IORG decides whether IUIDNT is closed as a Fortran unit or as a handle. The packet itself is
    // not cleared.
    if (packet(io_packet::IORG) == 1) {
        const int ios = fio::close_unit(packet(io_packet::IUIDNT));
        return ios == 0 ? 0 : -std::abs(ios);
    }
    int error_number = 0;
    int status = 0;
    DaFileClose(packet(io_packet::IUIDNT), error_number, status);
    return status;
}

int DIRECT_RECORD_TRANSFER(int IDIR, int IU, int IREC, std::span<int> BUF, int NW) {
    // The sign is tested before the cast, which would turn a negative count into a huge one. The
    // transfer never goes beyond BUF.
    const std::size_t n = NW < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(NW), BUF.size());
    if (IDIR == 1) return fio::write_unf_rec(IU, IREC, {fio::Item(std::span<const int>(BUF.data(), n))});
    if (IDIR == 2) {
        const int ios = fio::read_unf_rec(IU, IREC, {fio::Item(std::span<const int>(BUF.data(), n))});
        // End of file and status 36 are merged into -3; other codes pass through unchanged.
        if (ios == fio::IOS_EOF || ios == 36) return -3;
        return ios;
    }
    // Reached for directions other than 1 (write) and 2 (read); nothing has been transferred.
    return -999;
}
