/*
 * Writes elevation and load histories to formatted files, one quantity per file. write_series does
 * the work for WRITAL and WRITAL_GRID: the call with first = 1 opens the file and writes a header
 * from TIME_SERIES_PARAMETERS, following calls add values, and the call with last = 1 closes it.
 * Callers must therefore set the parameter words beforehand. HISLOA saves total loads from the
 * step arrays, then member loads read back from the load-history file; SAVE_MEMBER_LOAD_SER takes
 * one member's loads straight from the step arrays. They share one unit, so a series must end
 * before the next begins.
 */
#include "output/time_series_files.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "database/vur/md_transfers.hpp"
#include "state/run/data_handling_control.hpp"
#include "state/deck/control_tables.hpp"
#include "state/run/file_prefixes.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/load_time_vector.hpp"
#include "state/run/impact_switches.hpp"
#include "state/run/run_control.hpp"
#include "state/run/run_option_state.hpp"
#include "runtime/path_limits.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/member/member_state.hpp"
#include "output/admin_cards.hpp"
#include "output/load_writers.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/files.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/text_field.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/run/step_series_arrays.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

// The cleanup in write_series looks for "fort.7", the default file name of this unit, so the two
// must change together.
constexpr int SERIES_UNIT = 7;

int lu() { return LISTING_CONTROL.LU; }
int level() { return LISTING_CONTROL.PRINT_LEVEL; }

void line(const char* text) {
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(A)", text);
}

void error_return(const char* routine, int status) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A/A,I5)", std::string(" *** ERROR RETURN FROM ") + routine, "     ERROR FLAG = ", status);
}

// Contents titles of the series, 36 characters each.
const std::array<const char*, 7> TOTAL_TITLES = {
    "SEA SURFACE ELEVATION AT ORIGIN", "FX  TOTAL FORCE IN X - DIR",  "FY  TOTAL FORCE IN Y - DIR",
    "FZ  TOTAL FORCE IN Z - DIR",      "MX  TOTAL MOMENT IN X - DIR", "MY  TOTAL MOMENT IN Y - DIR",
    "MZ  TOTAL MOMENT IN Z - DIR"};
// Entry 0 is a filler, because the force components of a member are numbered 1 to 3 in word 7.
const std::array<const char*, 4> MEMBER_TITLES = {"", "FX  MEMBER FORCE IN X - DIR", "FY  MEMBER FORCE IN Y - DIR",
                                                  "FZ  MEMBER FORCE IN Z - DIR"};
const std::array<const char*, 7> GRID_TITLES = {
    "SEA SURFACE ELEVATION AT ORIGIN", "VELOCITY ALONG X DIRECTION",     "VELOCITY ALONG Y DIRECTION",
    "VELOCITY ALONG Z DIRECTION",      "ACCELERATION ALONG X DIRECTION", "ACCELERATION ALONG Y DIRECTION",
    "ACCELERATION ALONG Z DIRECTION"};

// Sets the exact width: shorter text gets blanks and longer text is cut, which keeps the header
// records at fixed length.
std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

int word(long i) { return TIME_SERIES_PARAMETERS.WORD(i); }

// The 72-character run title: the first eighteen words of the first title line.
std::string run_title() {
    std::string text;
    for (int i = 1; i <= 18; ++i) text += RUN_TITLE.WORDS(1, i).view();
    return padded(text, 72);
}

// The three lines of a failed write or close: the message, the file name, the I/O status text.
void io_failure_lines(const char* message, const std::string& name, int iostat) {
    FText<72> text;
    IOSTAT_TEXT(iostat, text);
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(A/A/A)", message, "     " + name, std::string("     ") + std::string(text.view()));
}

// Ends the run after a failed open of the named series file.
[[noreturn]] void open_failure(const std::string& prefix, const std::string& name) {
    std::string full = prefix + name + LISTING_CONTROL.EXT_SER.trimmed();
    full.resize(std::min<std::size_t>(full.size(), 140));
    int too_long = 0;
    // The path check decides the exit code: 20 when it reports -1 for a path that is too long, 21
    // for any other open failure.
    CHECK_CWD_PATH_LENGTH(static_cast<int>(full.size()), too_long);
    if (too_long == -1) {
        ERROR_EXIT("Problem during write to " + full + " file. Length of working directory path is too long.", 20, 1);
    }
    ERROR_EXIT("Problem during write to " + full + " file", 21, 1);
}

// The name of the series file in work, for the failure lines.
std::string& open_name() {
    // The name is static because a series may span several calls, and a failure in a later one
    // must still report the file opened by the first.
    static std::string name;
    return name;
}

// Values with a negative zero written as zero: the edit descriptor would print "-.0000E+00".
int write_values(int n, std::span<const float> values) {
    // Both formats put eight values on a line; DEBUG only raises the digits from four to six.
    const char* fmt = RUN_OPTION_STATE.DEBUG != 0 ? "(8E14.6)" : "(8E10.4)";
    constexpr int CHUNK = 1024;
    std::array<float, CHUNK> buffer{};
    for (int done = 0; done < n;) {
        // With n = 2500 the passes write 1024, 1024 and 452 values, and only the last may end on a
        // short line.
        const int count = std::min(CHUNK, n - done);
        // Adding +0 turns -0 into +0 and leaves other values as they are. Compiling with signed
        // zeros ignored could remove this addition.
        for (int i = 0; i < count; ++i) buffer[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(done + i)] + 0.0f;
        // Each chunk is a multiple of eight values, so the lines run on as one record list.
        const int rc = fio::write(SERIES_UNIT, fmt, std::span<const float>(buffer.data(), static_cast<std::size_t>(count)));
        if (rc != 0) return rc;
        done += count;
    }
    return 0;
}

// Common body of the two writers. grid: the grid-point variant with its name, quantity and step.
void write_series(const int& n, std::span<const float> values, const int& first, const int& last, bool grid,
                  const std::string& grid_name, int q, float dt, int& status) {
    if (level() >= 5) line(" ENTERING SUBROUTINE WRITAL");
    // Kept so that the cleanup at the end can tell a failure of the caller from one that arose in
    // this call.
    const int entry_status = status;
    // A count beyond the span is refused before any value is read. The header part below still
    // runs when first is 1, but the values are skipped.
    if (n > 0 && static_cast<std::size_t>(n) > values.size()) {
        report_table_limit("TIME SERIES VALUES", static_cast<int>(values.size()), n);
        status = -1;
    }
    if (first == 1) {
        const int w1 = word(1), w2 = word(2), w3 = word(3), w6 = word(6), w7 = word(7), w8 = word(8);
        const bool member = w1 != 0;
        // Elevation and total loads take 1030 to 1036. Members follow in threes: member 1 has 1037
        // to 1039, and w6 = 2 with w7 = 3 gives 1042.
        const int number = member ? 1033 + 3 * w6 + w7 : 1030 + w7;
        std::string contents;
        if (member) {
            // The clamp protects only the title lookup; the file number above uses word 7
            // unclamped.
            const int g = std::clamp(w7, 1, 3);
            std::string tail;
            // The widths add up to 36 (8 + 6, 8 + 3, 8 + 3), which with the 36-character title
            // fills the 72-character contents record.
            fio::write_internal(tail, 36, "(A,I6,A,I3,A,I3)", {" MEMBNO:", w3, "  STYPE:", w1, "  INDEX:", w2});
            contents = padded(MEMBER_TITLES[static_cast<std::size_t>(g)], 36) + tail;
        } else {
            const int g = std::clamp(w7, 0, 6);
            // For a grid series q selects the title, but only while word 7 is 0; otherwise word 7
            // selects a total-load title.
            const char* title = grid && g == 0 ? GRID_TITLES[static_cast<std::size_t>(std::clamp(q, 0, 6))]
                                               : TOTAL_TITLES[static_cast<std::size_t>(g)];
            contents = padded(title, 72);
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(/A,I4/A,A)", "       FILE NAME :  S", number, "       CONTENTS  :  ", contents);
        }
        std::string prefix;
        std::string name;
        if (grid) {
            // A grid series is named by its caller and gets no prefix. The name is cut to 50
            // characters and loses trailing blanks; a wholly blank name becomes empty, since npos
            // + 1 is 0.
            name = grid_name.substr(0, std::min<std::size_t>(grid_name.size(), 50));
            name.erase(name.find_last_not_of(' ') + 1);
        } else {
            prefix = FILE_PREFIXES.FWAV.trimmed();
            FText<8> digits;
            int length = 0;
            INT_TO_LEFT_TEXT(number, digits, length);
            name = "S" + std::string(digits.trimmed());
        }
        PUT_FILE_IDENT("PUT-IDENT", "SER-FILES", prefix, name);
        int iostat = 0;
        OPEN_SEQ_FILE(SERIES_UNIT, prefix, name, LISTING_CONTROL.EXT_SER, "NEW", "FORMATTED", iostat);
        // open_failure ends the run, so the header is written only to a unit that did open.
        if (iostat != 0) open_failure(prefix, name);
        open_name() = prefix + name + LISTING_CONTROL.EXT_SER.trimmed();
        // Readers of the file depend on this order: number and identification words, run title,
        // contents, then the value count, with the time step added for a grid series. Each record
        // is written only if the one before it succeeded.
        int rc = fio::write(SERIES_UNIT, "(6I10)", number, w6, w7, w3, w1, w2);
        if (rc == 0) rc = fio::write(SERIES_UNIT, "(A72)", run_title());
        if (rc == 0) rc = fio::write(SERIES_UNIT, "(A72)", contents);
        if (rc == 0) rc = grid ? fio::write(SERIES_UNIT, "(I10,F14.8)", w8, dt) : fio::write(SERIES_UNIT, "(I10)", w8);
        // An earlier error keeps its code; a header failure is reported only when status is still
        // 0.
        if (rc != 0 && status == 0) {
            io_failure_lines(" *** ERROR WRITING TIME SERIES FILE", open_name(), rc);
            status = -3;
        }
    }
    // Values go out only with status 0, so a caller must enter with 0 and not with a code left
    // from earlier work.
    if (status == 0) {
        // An empty series writes no value records but still reaches the close below.
        const int rc = n > 0 ? write_values(n, values) : 0;
        if (rc != 0) {
            io_failure_lines(" *** ERROR WRITING TIME SERIES FILE", open_name(), rc);
            status = -3;
        }
        if (last == 1) {
            int iostat = 0;
            CLOSE_UNIT(SERIES_UNIT, iostat);
            // A failed write keeps its -3 even if the close fails too; -4 means that the values
            // were written and only the close failed.
            if (iostat != 0 && status == 0) {
                io_failure_lines(" *** ERROR CLOSING TIME SERIES FILE", open_name(), iostat);
                status = -4;
            }
        }
    }
    if (status != 0) {
        // Writing to a unit that was never opened leaves a file of the unit's default name.
        std::error_code ec;
        if (entry_status != 0 && std::filesystem::exists("fort.7", ec)) fio::close_unit(SERIES_UNIT, "DELETE");
        // Only a negative status counts as a failure here; a positive one gets no error lines.
        if (status < 0) {
            // A failed series leaves no open unit behind.
            if (entry_status == 0) fio::close_unit(SERIES_UNIT);
            error_return("WRITAL", status);
        }
    }
    if (level() >= 5) line(" LEAVING SUBROUTINE WRITAL");
}

// Block size of the member histories from the work-array size.
int block_size() {
    // The 0.1 keeps a whole number stored slightly low, such as 1023.99, from being truncated to
    // 1023. The result is then lowered to a fixed block size: 600 gives 512, 100 stays 100, and 0
    // gives 1 so that the block loop can advance.
    const int a = static_cast<int>(MEMBER_STATE.ARRDIM + 0.1f);
    if (a >= 1024) return 1024;
    if (a >= 512) return 512;
    if (a >= 256) return 256;
    return std::max(a, 1);
}

// The MARI02 and MARD02 calls here have no status argument; the error is read from shared state,
// so this test must follow each read before its data are used.
bool database_failed() { return SAFE.IERR < 0; }

// The member histories of the grid path from the load-history MD-file; false after a failure.
bool save_grid_member_histories(int c) {
    const MemberStateBlock& ms = MEMBER_STATE;
    const int nstep = SEA_STEP_STATE.NSTEP;
    const int file = SEA_STEP_STATE.LOAD_HISTORY_MDF;
    const long base = SEA_STEP_STATE.MEMBER_HISTORY_POINTER;
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A,A/1X,A)", " SAVING MEMBER LOAD HISTORY FOR TIME SERIES", " ANALYSIS :", std::string(53, '-'));
    std::array<int, 12> header{};
    // The position is passed through a working variable that is set anew before each read, so base
    // itself stays fixed for the address sums.
    int p = static_cast<int>(base);
    MARI02(file, p, 12, header);
    if (database_failed()) return false;
    for (long i = 1; i <= 12; ++i) TIME_SERIES_PARAMETERS.WORD(i) = header[static_cast<std::size_t>(i - 1)];

    std::vector<float> arr;
    std::vector<float> triples;
    try {
        arr.assign(static_cast<std::size_t>(c), 0.0f);
        triples.assign(3 * static_cast<std::size_t>(c), 0.0f);
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR("ARR", "HISLOA");
        return false;
    }
    for (int j = 1; j <= NUMBER_OF_SEA_STATES; ++j) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(/A,I4/)", "    SEASTATE NO ", j);
        // The member count is limited to MAXMEM and written back, so code that runs later sees the
        // limited count as well.
        const int n = std::min(MEMBER_STATE.NUMMEM, ms.MAXMEM);
        MEMBER_STATE.NUMMEM = n;
        if (n > 20) {
            report_table_limit("MEMBER HISTORY AREA", 20, n);
            return false;
        }
        for (int k = 1; k <= n; ++k) {
            // The area starts with a 12-word header, and each member adds 12 header words and
            // three values per step. With base = 1 and 100 steps, member 1 starts at 13 and member
            // 2 at 13 + 12 + 300 = 325.
            const long first_word = base + 12L * k + 3L * nstep * (k - 1);
            // The sum is formed in long and checked before the cast to int, with room left for the
            // member's 3 * nstep values.
            if (first_word > 2147483647L - 3L * nstep) {
                report_table_limit("MEMBER HISTORY AREA", 2147483647, k);
                return false;
            }
            p = static_cast<int>(first_word);
            MARI02(file, p, 12, header);
            if (database_failed()) return false;
            // The member's own header replaces the general one before WRITAL, which takes the
            // type, index and member number from words 1 to 3.
            for (long i = 1; i <= 12; ++i) TIME_SERIES_PARAMETERS.WORD(i) = header[static_cast<std::size_t>(i - 1)];
            // The same data are read three times, once per component, because each component has
            // its own file and only one can be open on the unit.
            for (int l = 1; l <= 3; ++l) {
                int first = 1;
                for (int done = 0; done < nstep;) {
                    // With 2500 steps and c = 1024 the blocks are 1024, 1024 and 452. First is 1
                    // on the first block only and last on the third only, so the file is opened
                    // and closed once.
                    const int t = std::min(c, nstep - done);
                    // Skips the 12 header words and the steps already done, three values each:
                    // from 325 with 1024 steps done, q is 325 + 12 + 3072 = 3409.
                    int q = static_cast<int>(first_word) + 12 + 3 * done;
                    MARD02(file, q, 3 * t, std::span<float>(triples.data(), 3 * static_cast<std::size_t>(t)));
                    if (database_failed()) return false;
                    // The file holds the three components of a step side by side; for l = 2 this
                    // picks elements 1, 4, 7 and so on.
                    for (int i = 0; i < t; ++i)
                        arr[static_cast<std::size_t>(i)] = triples[3 * static_cast<std::size_t>(i) + static_cast<std::size_t>(l - 1)];
                    done += t;
                    // Words 6 to 9 are set after the header copy, which would otherwise overwrite
                    // them. Word 8 is the full step count for the file header, word 9 the size of
                    // this block.
                    TIME_SERIES_PARAMETERS.WORD(6) = k;
                    TIME_SERIES_PARAMETERS.WORD(7) = l;
                    TIME_SERIES_PARAMETERS.WORD(8) = nstep;
                    TIME_SERIES_PARAMETERS.WORD(9) = t;
                    const int last = done == nstep ? 1 : 0;
                    int status = 0;
                    WRITAL(t, std::span<const float>(arr.data(), static_cast<std::size_t>(t)), first, last, status);
                    if (status < 0) return false;
                    first = 0;
                }
            }
        }
        ADVANCE_LISTING_LINES(4);
        fio::write(lu(), "(/A/A,I4/)", "    SAVING OF MEMBER LOADS FINISHED ", "       NUMBER OF MEMBERS =", n);
    }
    return true;
}

}  // namespace

void LOAD_INSTANTS_NOTE() {
    // The note concerns unequal instants, so it needs both impact loads and adaptive stepping.
    if (IMPACT_SWITCHES.IMPACT_FLAG == 0 || LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING == 0) return;
    line("    ONE VALUE PER LOAD INSTANT: WITH IMPACT LOADS THE INSTANTS ARE UNEQUALLY SPACED");
    const RunControlBlock& rc = RUN_CONTROL;
    // The second line names a card file, so it is left out when no load file is written or when
    // the type number is negative or longer than eight digits.
    if (rc.LOAD_FILE == 0 || rc.ISETOP < 0 || rc.ISETOP >= 100000000) return;
    std::string name;
    int status = 0;
    FILE_NAME_FROM_INTEGER(ADM_FILE_PREFIX(1), rc.ISETOP, name, status);
    if (status < 0) return;
    const std::string file = std::string(FILE_PREFIXES.FWAV.trimmed()) + std::string(trim_right(name)) +
                             std::string(LISTING_CONTROL.EXT_FEM.trimmed());
    line(("    THE INSTANTS ARE ON THE TILO CARD OF THE CARD FILE " + file).c_str());
}

void WRITAL(const int& n, std::span<const float> values, const int& first, const int& last, int& status) {
    write_series(n, values, first, last, false, std::string(), 0, 0.0f, status);
}

void WRITAL_GRID(const int& n, std::span<const float> values, const int& first, const int& last,
                 const std::string& name, const int& q, const float& dt, int& status) {
    write_series(n, values, first, last, true, name, q, dt, status);
}

void HISLOA(int& status) {
    ADVANCE_LISTING_LINES(100);
    if (level() >= 3) line(" ENTERING SUBROUTINE HISLOA");
    const int c = block_size();
    const int nstep = SEA_STEP_STATE.NSTEP;
    // Each way out of the routine runs this, so the error lines and the trace line also appear on
    // the early returns.
    const auto finish = [&] {
        if (status < 0) error_return("HISLOA", status);
        if (level() >= 3) line(" LEAVING SUBROUTINE HISLOA");
    };

    // Total load history.
    if (SEA_STEP_STATE.LOACON == 3) {
        // Word 1 must be 0 here, or WRITAL would treat the totals as member forces. Word 7 then
        // numbers the six files S1031 to S1036.
        TIME_SERIES_PARAMETERS = TimeSeriesParametersBlock{};
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A,A/1X,A)", " SAVING TOTAL LOAD HISTORY FOR TIME SERIES", " ANALYSIS :", std::string(52, '-'));
        LOAD_INSTANTS_NOTE();
        for (int j = 1; j <= NUMBER_OF_SEA_STATES; ++j) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(/A,I4/)", "    SEASTATE NO ", j);
            TIME_SERIES_PARAMETERS.WORD(8) = nstep;
            TIME_SERIES_PARAMETERS.WORD(9) = nstep;
            for (int g = 1; g <= 6; ++g) {
                const std::vector<float>& v = STEP_SERIES_ARRAYS.vector(g);
                // WRITAL checks the size too, but testing here stops before a file is opened for a
                // series that is too short.
                if (nstep > static_cast<int>(v.size())) {
                    report_table_limit("STEP_SERIES_ARRAYS", static_cast<int>(v.size()), nstep);
                    status = -1;
                    finish();
                    return;
                }
                TIME_SERIES_PARAMETERS.WORD(7) = g;
                // A fresh code for each series hides the difference between -1, -3 and -4; the
                // caller of HISLOA sees only -1.
                int rc = 0;
                WRITAL(nstep, v, 1, 1, rc);
                if (rc < 0) {
                    status = -1;
                    finish();
                    return;
                }
            }
        }
    }

    // Member histories of the grid path.
    if (SEA_STEP_STATE.MEMCON == 3 && LOAD_LOGICALS.GRID_SEA_PATH != 0) {
        if (!save_grid_member_histories(c)) status = -1;
    }
    finish();
}

void SAVE_MEMBER_LOAD_SER(const int& ISETYP, const int& ISEL, const int& member, int& status) {
    if (SEA_STEP_STATE.MEMCON != 3) return;
    const int m = MEMBER_STATE.NUMMEM;
    const int nstep = SEA_STEP_STATE.NSTEP;
    // The type number in word 1 is what marks these series as member forces, so ISETYP must not be
    // 0.
    TIME_SERIES_PARAMETERS = TimeSeriesParametersBlock{};
    TIME_SERIES_PARAMETERS.WORD(1) = ISETYP;
    TIME_SERIES_PARAMETERS.WORD(2) = ISEL;
    TIME_SERIES_PARAMETERS.WORD(3) = member;
    TIME_SERIES_PARAMETERS.WORD(6) = m;
    TIME_SERIES_PARAMETERS.WORD(8) = nstep;
    TIME_SERIES_PARAMETERS.WORD(9) = nstep;
    for (int g = 1; g <= 3; ++g) {
        // Vectors 7 to 9 hold the member's forces, after the six totals in 1 to 6; they must be
        // filled for this member before the call.
        const std::vector<float>& v = STEP_SERIES_ARRAYS.vector(6 + g);
        if (nstep > static_cast<int>(v.size())) {
            report_table_limit("STEP_SERIES_ARRAYS", static_cast<int>(v.size()), nstep);
            status = -1;
            return;
        }
        TIME_SERIES_PARAMETERS.WORD(7) = g;
        // The caller's status goes straight in, so it must be 0 on entry, and -3 or -4 comes back
        // unchanged.
        WRITAL(nstep, v, 1, 1, status);
        if (status < 0) return;
    }
    ADVANCE_LISTING_LINES(7);
    fio::write(lu(), "(/A,4X,A)", "    SAVING MEMBER LOAD HISTORY TO SER-FILES", "  SEASTATE  MEMEXTNO   SE_TYPE  SE_INDEX");
    fio::write(lu(), "(47X,A)", "  --------------------------------------");
    fio::write(lu(), "(47X,4I10/)", 1, member, ISETYP, ISEL);
    std::string files;
    static const std::array<const char*, 3> NAMES = {" FX", " FY", " FZ"};
    for (int g = 1; g <= 3; ++g) {
        FText<8> digits;
        int length = 0;
        // Repeats the member numbering of write_series and must change with it; for m = 1 the
        // listing shows S1037, S1038 and S1039.
        INT_TO_LEFT_TEXT(1033 + 3 * m + g, digits, length);
        files += "    (S" + std::string(digits.trimmed()) + "," + NAMES[static_cast<std::size_t>(g - 1)] + ")";
    }
    fio::write(lu(), "(8X,A,A/)", "SER-FILE ID, FORCE = ", files);
}

}  // namespace tuvel
