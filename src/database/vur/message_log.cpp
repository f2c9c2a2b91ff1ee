// Library message log "TEBRIX.MLG" and the library's print line.
#include "database/vur/message_log.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "database/vur/control_block.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/dates.hpp"
#include "runtime/timing.hpp"
#include "runtime/text_field.hpp"

namespace {

// Sends library messages to unit SAFE.IW and, when MESSAGE_LOG_UNIT is positive, to a text file as
// well. CMSG00 builds a dated line and MSGA00 a plain one; both hand it to append_to_log, which
// opens the file, moves to its end, writes and closes within the one call. A failure to open or
// close it ends in log_warning, a line on SAFE.IW plus a walk-back. PRINT_LINE stands apart: it
// writes to unit 6 and blanks the caller's buffer.
constexpr std::string_view LOG_FILE = "TEBRIX.MLG";

void log_warning(std::string_view routine, std::string_view what) {
    std::string line = " *** WARNING ***  \"";
    line += routine;
    line += "\" WAS NOT ABLE TO ";
    line += what;
    line += " THE MESSAGE FILE \"";
    line += LOG_FILE;
    line += "\".";
    fio::write(SAFE.IW, "(//,A)", line);
    VUR_WALKBACK();
}

// Appends LINE to the log file on MESSAGE_LOG_UNIT, opening it old (positioned after its last
// line) or new, and closing it again. True when the file was closed after the line.
bool append_to_log(std::string_view routine, std::string_view line) {
    const int unit = MESSAGE_LOG_UNIT;
    fio::OpenOptions old_file;
    old_file.file = std::string(LOG_FILE);
    old_file.status = "OLD";
    old_file.form = "FORMATTED";
    if (fio::open_unit(unit, old_file) == fio::IOS_OK) {
        std::string record(256, ' ');
        int ios = fio::IOS_OK;
        // Reading is what moves the position to the end of the file; the records themselves are
        // dropped.
        while ((ios = fio::read(unit, "(A)", record)) == fio::IOS_OK) {
        }
        // Step back over the end of the file so that the next line follows the last one.
        if (ios == fio::IOS_EOF) fio::backspace_unit(unit);
    } else {
        fio::OpenOptions new_file = old_file;
        new_file.status = "NEW";
        if (fio::open_unit(unit, new_file) != fio::IOS_OK) {
            log_warning(routine, "OPEN");
            return false;
        }
    }
    if (fio::write(unit, "(A)", line) == fio::IOS_OK && fio::endfile_unit(unit) != fio::IOS_OK) {
        log_warning(routine, "CLOSE");
        return false;
    }
    if (fio::close_unit(unit) != fio::IOS_OK) {
        log_warning(routine, "CLOSE");
        return false;
    }
    return true;
}

}  // namespace

void PRINT_LINE(std::span<char> TEXT) {
    const std::size_t n = TEXT.size();
    std::size_t shown = n;
    if (n > 132) {
        fio::write(6, "(///,A)", "  ***WARNING*** FROM PRINT MODULE. ");
        fio::write(6, "(' NEXT LINE HAS ',I4,' CHARACTERS - TRUNCATED TO',I4)", static_cast<int>(n), 132);
    }
    // One blank goes before the text, so 131 characters fill a line of 132: a text of 200 is
    // announced and then cut to 131.
    if (n >= 132) shown = 131;
    std::string line = " ";
    line.append(TEXT.data(), shown);
    fio::write(6, "(A)", line);
    std::fill(TEXT.begin(), TEXT.end(), ' ');
}

void CMSG00(std::string_view TEXT) {
    if (MESSAGE_LOG_UNIT <= 0) {
        fio::write(SAFE.IW, "(A)", " ROUTINE CMSG00 CALLED:");
        fio::write(SAFE.IW, "(1X,A)", TEXT);
        return;
    }
    const LocalDateTime now = LOCAL_DATE_TIME();
    std::string line;
    // The 30 covers what the format adds behind the text, 16 characters of date and 14 of time;
    // the 1 is the leading blank.
    fio::write_internal(line, 1 + TEXT.size() + 30,
                        "(1X,A,' DATE',I3,'/',I2.2,'-',I4,' TIME',I3,':',I2.2,':',I2.2)",
                        {TEXT, now.day, now.month, now.year, now.hour, now.minute, now.second});
    if (append_to_log("CMSG00", line)) fio::write(SAFE.IW, "(A)", line);
}

void CMSG00_PACKED(int NTEXT, std::span<const int32_t> ITEXT) {
    // NTEXT = 10 gives (10 - 1) / 4 = 2 words, so 8 characters are copied and the rest of the 120
    // stays blank. The last bound keeps the copy within ITEXT.
    const std::size_t words =
        std::min<std::size_t>({static_cast<std::size_t>(std::max(0, (NTEXT - 1) / 4)), 15, ITEXT.size()});
    std::string text(120, ' ');
    std::memcpy(text.data(), ITEXT.data(), words * 4);
    CMSG00(text);
}

int MSGA00(std::string_view TEXT) {
    fio::write(SAFE.IW, "(1X,A)", TEXT);
    if (MESSAGE_LOG_UNIT <= 0) {
        fio::write(SAFE.IW, "(A)", " ROUTINE MSGA00 CALLED:");
    } else {
        append_to_log("MSGA00", " " + std::string(TEXT));
    }
    return 0;
}

int MSGW00() {
    fio::write(SAFE.IW, "(A)", " DUMMY ROUTINE MSGW00 CALLED:");
    return 0;
}

void VUR_WALKBACK() { WALK(); }
