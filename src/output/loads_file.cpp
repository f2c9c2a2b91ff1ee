/*
 * Opens, heads, fills and closes the loads interface files of one load type. NEWTYP replaces the
 * shared array NODe_loads_data with a zeroed one, builds each file name from a letter prefix and
 * the type number, and opens the files. ENDTYP takes the values held in that array at the time of
 * its call, writes them as BNLOAD records, adds the end record at the last computed depth and
 * closes the units. So NEWTYP has to run first, with the same type and dimensions, and a type may
 * be opened and closed several times with its records appended.
 */
#include "output/loads_file.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>

#include "state/run/loads_file_table.hpp"
#include "runtime/program_identity.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "runtime/listing_lines.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/run_control.hpp"
#include "runtime/path_limits.hpp"
#include "state/deck/unit_factors.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/files.hpp"
#include "runtime/listing_messages.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

using listing::level;
using listing::line;
using listing::lu;

// The advance of 3 matches the format, which prints a blank line, the routine name and the flag;
// change both together or the page count drifts.
void error_return(const char* routine, int status) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A/A,I5)", std::string(" *** ERROR RETURN FROM ") + routine, "     ERROR FLAG = ", status);
}

// Prints a message and a Fortran status on two lines; the advance of 2 has to match the format.
void status_lines(const char* first, const char* second, int iostat) {
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A/A,I10)", first, second, iostat);
}

// Sizes the vector and sets each element to zero; returns false instead of throwing when the
// memory cannot be had.
bool allocate_zeros(std::vector<float>& data, std::int64_t count) {
    // The sign is tested first, because a negative count cast to unsigned would become a huge
    // size.
    if (count < 0 || static_cast<std::uint64_t>(count) > data.max_size()) return false;
    try {
        data.assign(static_cast<std::size_t>(count), 0.0f);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// The letter pair of file k of the set.
std::string letter_pair(int k) {
    const LoadsFileTableBlock& lf = LOADS_FILE_TABLE;
    // With SPLIT 0 the prefix is plain "L"; otherwise the file's own letter goes in front, so that
    // "X" gives "XL" and the files of a set get different names.
    return lf.SPLIT != 0 ? lf.LETTER(k).trimmed() + "L" : std::string("L");
}

// Guards the loops over UNIT(i) and LETTER(i): the table holds three files, so a count of 0 or 4
// is reported and sets status to -1. On success status is left as it was.
bool file_count_fits(int& status) {
    const int n = LOADS_FILE_TABLE.NFILES;
    if (n >= 1 && n <= 3) return true;
    report_table_limit("LOADS_FILE_TABLE", 3, n);
    status = -1;
    return false;
}

// Ends the run after a failed open of the named file (trimmed prefix, name and extension; a file
// of that name that exists is named with ".bak" appended).
[[noreturn]] void open_failure(const std::string& name) {
    std::string full = std::string(FILE_PREFIXES.FWAV.trimmed()) + std::string(TextIn(name).trimmed()) +
                       LISTING_CONTROL.EXT_FEM.trimmed();
    full.resize(std::min<std::size_t>(full.size(), 100));
    // The error code overload makes a failed existence query return false rather than throw, so
    // the run still ends with the message below.
    std::error_code ec;
    if (std::filesystem::exists(full, ec)) full += ".bak";
    int too_long = 0;
    CHECK_CWD_PATH_LENGTH(static_cast<int>(full.size()), too_long);
    if (too_long == -1) {
        ERROR_EXIT("Problem during write to " + full + " file. Length of working directory path is too long.", 20, 1);
    }
    ERROR_EXIT("Problem during write to " + full + " file", 21, 1);
}

}  // namespace

// Builds an 8-character, blank-padded name from prefix and number: "L" and 12 give "L12" followed
// by five blanks. On failure the name stays blank and status is -1; on success status is not
// touched, so the caller sets it to 0 beforehand.
void FILE_NAME_FROM_INTEGER(TextIn prefix, const int& n, std::string& name, int& status) {
    constexpr int LIMIT = 100000000;
    name.assign(8, ' ');
    // The I8 edit below holds at most eight digits, so 99999999 is the largest number accepted.
    if (n >= LIMIT) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A,I12/A,I12)", " *** ERROR *** INTEGER PART OF FILENAME =", n,
                   "               MUST BE SMALLER THAN      ", LIMIT);
        status = -1;
        return;
    }
    std::string digits;
    fio::write_internal(digits, 8, "(I8)", {n});
    // I8 right-aligns the number, so the leading blanks are cut off; the min keps the erase valid
    // if no non-blank character is found.
    digits.erase(0, std::min(digits.find_first_not_of(' '), digits.size()));
    std::string text = std::string(prefix.trimmed()) + digits;
    text.resize(8, ' ');
    name = text;
}

// Prepares storage and files for one type. Status is written only on failure: -1 for allocation,
// file count or name, -3 for a failed header record. A failed open does not return, since
// open_failure ends the run.
void NEWTYP(const int& ISETYP, const int& NLC, const int& NNOD, const int& NDOF, const int& ICMPLX,
            const int& IFLOAD, int& status) {
    (void)IFLOAD;
    if (level() >= 5) line(" ENTERING SUBROUTINE NEWTYP");
    if (level() >= 6) line("    WITH INPUT PARAMETERS:");
    const auto leave = [] {
        if (level() >= 5) line(" LEAVING SUBROUTINE NEWTYP");
        if (level() >= 7) line("    WITH OUTPUT PARAMETERS:");
        if (level() >= 8) line("    INTERNAL PARAMETERS NEWTYP:");
    };
    const auto fail = [&](int code) {
        status = code;
        error_return("NEWTYP", status);
        leave();
    };

    // A new array for every type; the previous type's loads never reach this one.
    NODe_loads_data = NodeLoadsDataBlock{};
    if (NLC > 0 && ICMPLX == 0) {
        // Widened to 64 bits before multiplying, so the product of three int dimensions is not
        // formed in int.
        const std::int64_t count = static_cast<std::int64_t>(NLC) * NNOD * NDOF;
        if (count > 0) {
            // A replacement allocator is used when one is set, otherwise allocate_zeros.
            auto allocate = LOADS_FILE_CALLEES.ALLOCATE_NODE_LOADS ? LOADS_FILE_CALLEES.ALLOCATE_NODE_LOADS
                                                                   : allocate_zeros;
            if (!allocate(NODe_loads_data.DATA, count)) {
                NODe_loads_data = NodeLoadsDataBlock{};
                ALLOC_ERROR("NODe_loads_data", "NEWTYP");
                fail(-1);
                return;
            }
            NODe_loads_data.ALLOCATED = true;
            NODe_loads_data.NLC = NLC;
            NODe_loads_data.NNOD = NNOD;
            NODe_loads_data.NDOF = NDOF;
        }
    }

    const LoadsFileTableBlock& lf = LOADS_FILE_TABLE;
    if (!file_count_fits(status)) {
        fail(-1);
        return;
    }
    // Once the files have been started, later calls append to them and skip the header records
    // below, so that each file keeps a single header.
    const bool append = LOAD_LOGICALS.LOADS_FILE_STARTED != 0;
    const FText<6> open_status = append ? "APPEND" : "NEW";
    const int form = FILE_SETTINGS.FORMATTED_LOADS;
    const FText<12> form_text = form != 0 ? "FORMATTED" : "UNFORMATTED";
    for (int i = 1; i <= lf.NFILES; ++i) {
        std::string name;
        int name_status = 0;
        FILE_NAME_FROM_INTEGER(letter_pair(i), ISETYP, name, name_status);
        if (name_status < 0) {
            fail(-1);
            return;
        }
        int iostat = 0;
        OPEN_SEQ_FILE(lf.UNIT(i), FILE_PREFIXES.FWAV, name, LISTING_CONTROL.EXT_FEM, open_status, form_text, iostat);
        if (iostat != 0) open_failure(name);
    }

    if (!append) {
        FText<10> program, version, spare_i;
        FText<100> spare_s, spare_r;
        FText<11> build_date;
        GET_PROGRAM_IDENTITY(program.c, spare_s.c, version.c, spare_i.c, spare_r.c, build_date.c);
        const std::array<float, 4> ident = {1.0f, static_cast<float>(ISETYP), 0.0f, 0.0f};
        for (int i = 1; i <= lf.NFILES; ++i) {
            int nlines = 0, iostat = 0;
            LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD(lf.UNIT(i), form, "IDENT   ", ident, 4, TextList{}, nlines,
                                                      iostat);
            // Tried only after the IDENT record succeeded, so iostat still holds the first error
            // when it is tested.
            if (iostat == 0) LOADS_FILE_CALLEES.WRITE_DATE_RECORD(lf.UNIT(i), form, program, version, build_date,
                                                                  nlines, iostat);
            if (iostat != 0) {
                status_lines(" *** ERROR WRITING TO LOADS INTERFACE FILE :", "     FORTRAN STATUS : IOSTAT = ", iostat);
                fail(-3);
                return;
            }
        }
    }
    leave();
}

// Writes the stored loads of one type and closes its files. Status is -1 for a table limit, -2 for
// a non-finite value or failed write and -3 for a failed close. It is not reset on entry, and
// finish reports any negative value, so the caller passes it in as 0.
void ENDTYP(const int& ISETYP, const int& LFIRST, const int& NLC, const int& NNOD, const int& NDOF,
            const int& ICMPLX, const int& IFLOAD, int& status) {
    if (level() >= 5) line(" ENTERING SUBROUTINE ENDTYP");
    if (level() >= 6) {
        line("    WITH INPUT PARAMETERS:");
        line("    ISETYP NLC    NNOD   NDOF   ICMPLX IFLOAD ");
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(5X,6I7)", ISETYP, NLC, NNOD, NDOF, ICMPLX, IFLOAD);
    }
    const auto finish = [&] {
        if (status < 0) error_return("ENDTYP", status);
        if (level() >= 6) line(" LEAVING SUBROUTINE ENDTYP");
        if (level() >= 7) line("    WITH OUTPUT PARAMETERS:");
    };
    const auto write_failed = [&](int iostat) {
        status_lines(" *** ERROR WRITING TO LOADS INTERFACE FILE : ", "     FORTRAN STATUS : IOSTAT =", iostat);
        status = -2;
        finish();
    };

    const LoadsFileTableBlock& lf = LOADS_FILE_TABLE;
    if (!file_count_fits(status)) {
        finish();
        return;
    }
    const int form = FILE_SETTINGS.FORMATTED_LOADS;

    // Node loads are skipped when option 5 is 1 or when ICMPLX is nonzero, for which NEWTYP
    // allocates no array; the end record and the closing below still take place.
    if (RUN_CONTROL.OPTI(5) != 1 && NLC > 0 && ICMPLX == 0) {
        const std::int64_t count = static_cast<std::int64_t>(NLC) * NNOD * NDOF;
        const NodeLoadsDataBlock& a = NODe_loads_data;
        if (count > 0) {
            // Catches an array that was never allocated or is too small before it is indexed. Only
            // the total is compared, so NLC and NDOF must equal those given to NEWTYP for the
            // offsets to be right.
            if (count > static_cast<std::int64_t>(a.DATA.size())) {
                // The count is capped at INT_MAX before narrowing, so the reported need cannot
                // wrap round.
                report_table_limit("NODe_loads_data", static_cast<int>(a.DATA.size()),
                                   static_cast<int>(std::min<std::int64_t>(count, INT_MAX)));
                status = -1;
                finish();
                return;
            }
            // With SPLIT 1 or 2 the node loads go to the second file of the set, otherwise to the
            // first.
            const int unit = lf.SPLIT == 1 || lf.SPLIT == 2 ? lf.UNIT(2) : lf.UNIT(1);
            const float threshold = UNIT_FACTORS.UNITS_PER_NEWTON;
            std::vector<float> record(static_cast<std::size_t>(NDOF) + 6);
            for (int n = 1; n <= NNOD; ++n) {
                for (int k = 1; k <= NLC; ++k) {
                    // Components vary fastest, then load cases, then nodes. With NLC 3 and NDOF 6,
                    // node 2 and case 2 start at (1 * 3 + 1) * 6 = 24 and take elements 24 to 29.
                    const std::size_t base =
                        static_cast<std::size_t>((static_cast<std::int64_t>(n - 1) * NLC + (k - 1)) * NDOF);
                    // Local case k becomes a run-wide number: LFIRST 10 and k 2 give 11.
                    const int number = LFIRST + k - 1;
                    float sum = 0.0f;
                    bool finite = true;
                    for (int d = 0; d < NDOF; ++d) {
                        const float v = a.DATA[base + static_cast<std::size_t>(d)];
                        finite = finite && std::isfinite(v);
                        // Components at or below the threshold do not count towards the sum but
                        // are still stored. With a threshold of 1, the values 0.5 and 3 give a sum
                        // of 9, and the record carries both.
                        if (std::fabs(v) > threshold) sum += v * v;
                        record[static_cast<std::size_t>(6 + d)] = v;
                    }
                    // Needs its own flag, because a NaN fails the threshold comparison and would
                    // leave no trace in the sum.
                    if (!finite) {
                        ADVANCE_LISTING_LINES(1);
                        fio::write(lu(), "(A,I8,A,I8)", " *** ERROR: NON-FINITE VALUE IN NODe_loads_data, NODE ", n,
                                   " LOAD CASE ", number);
                        status = -2;
                        finish();
                        return;
                    }
                    // A node and case without a component above the threshold gets no record.
                    if (!(sum > 0.0f)) continue;
                    // Six leading values come before the NDOF components, hence the record length
                    // of NDOF + 6; the case, node and component counts are stored as floats like
                    // the loads.
                    record[0] = static_cast<float>(number);
                    record[1] = 1.0f;
                    record[2] = 0.0f;
                    record[3] = 0.0f;
                    record[4] = static_cast<float>(n);
                    record[5] = static_cast<float>(NDOF);
                    int nlines = 0, iostat = 0;
                    LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD(unit, form, "BNLOAD  ", record, NDOF + 6, TextList{},
                                                              nlines, iostat);
                    if (iostat != 0) {
                        write_failed(iostat);
                        return;
                    }
                }
            }
        }
    }

    // The end record is held back until the last computed depth, because earlier depths leave the
    // files to be appended to.
    if (IDPTH == DPTH.LAST_COMPUTED_DEPTH) {
        const std::array<float, 1> end = {0.0f};
        for (int i = 1; i <= lf.NFILES; ++i) {
            int nlines = 0, iostat = 0;
            LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD(lf.UNIT(i), form, "IEND    ", end, 1, TextList{}, nlines, iostat);
            if (iostat != 0) {
                write_failed(iostat);
                return;
            }
        }
    }

    for (int i = 1; i <= lf.NFILES; ++i) {
        int iostat = 0;
        CLOSE_UNIT(lf.UNIT(i), iostat);
        if (iostat != 0) {
            status_lines(" *** ERROR CLOSING LOADS INTERFACE FILE : ", "     FORTRAN STATUS : IOSTAT =", iostat);
            status = -3;
            break;
        }
    }
    finish();
}

}  // namespace tuvel
