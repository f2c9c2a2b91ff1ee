/*
 * Builds the global response interface file record by record and reports the outcome through a
 * status code. GF1436 does its work only when LOADFS is 2: it forms the file name, checks the
 * table bounds, then opens, writes and closes, and the first step that fails sets its own negative
 * status and skips the rest. write_records takes sea states, frequencies, depth and load totals
 * from shared program state, so those tables must be filled before the call. The file routines are
 * looked up in GLOBAL_RESPONSE_CALLEES at the point of use.
 */
#include "output/global_response.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "state/run/loads_file_table.hpp"
#include "runtime/program_identity.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/sea/frequency_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/simulation_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "model/interface_records.hpp"
#include "output/load_writers.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/files.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/text_utils.hpp"
#include "state/run/load_totals.hpp"

namespace tuvel {

namespace {

// An unset table entry is a null pointer, so a callee table left at its defaults selects the
// program's own routines.
template <class F, class D>
F pick(F given, D fallback) {
    return given != nullptr ? given : fallback;
}

void file_failure(const char* message, const FText<50>& name, int iostat) {
    output::write_file_failure(message, name, iostat, false);
}

// Number of frequencies of the frequency-domain sea (the FRQ value 1).
int frequency_count() { return std::max(static_cast<int>(FREQUENCY_SEA_PARAMETERS.FRQ(1) + 0.1f), 0); }

// The records of the file; false with iostat set on the first failing write.
bool write_records(int unit, int nseast, int nomg, int& iostat) {
    const auto write_record = pick(GLOBAL_RESPONSE_CALLEES.WRITE_INTERFACE_RECORD, ::WRITE_INTERFACE_RECORD);
    const auto write_date = pick(GLOBAL_RESPONSE_CALLEES.WRITE_DATE_RECORD, ::WRITE_DATE_RECORD);
    constexpr int form = 1;
    // One counter is handed by reference to the date and record writers, so it runs on across the
    // whole file.
    int nlines = 0;

    FText<10> program, version, spare_i;
    FText<100> spare_s, spare_r;
    FText<11> build_date;
    GET_PROGRAM_IDENTITY(program.c, spare_s.c, version.c, spare_i.c, spare_r.c, build_date.c);
    write_date(unit, form, program, version, build_date, nlines, iostat);
    if (iostat != 0) return false;

    const float g = PHYSICAL_CONSTANTS.G4, rho = PHYSICAL_CONSTANTS.RHOW4;
    // The braces zero the array, so positions not assigned below are written as 0. The 1436 is the
    // program identification that GF1436 prints on the listing.
    std::array<float, 30> body{};
    body[0] = g;
    body[1] = rho;
    body[4] = body[5] = 1.0f;
    body[6] = 1436.0f;
    body[8] = 1.0f;
    body[16] = 1.0f;
    write_record(unit, form, "PBODCAR ", body, 30, TextList{}, nlines, iostat);
    if (iostat != 0) return false;

    // Loads are divided by density times gravity before they are written. With rho 1025 and g 9.81
    // the divisor is 10055.25, and a force of 2011050 becomes 200.
    const float rg = rho * g;
    for (int j = 1; j <= nseast; ++j) {
        for (int k = 1; k <= nomg; ++k) {
            // Frequency runs fastest within a heading: with nomg 5, heading 2 and frequency 3 give
            // entry 8. HARMONIC_LOAD_TOTALS is read with the same number.
            const int entry = (j - 1) * nomg + k;
            std::array<float, 24> v{};
            v[0] = static_cast<float>(entry);
            v[2] = 1.0f;
            v[5] = 1.0f;
            v[6] = 1436.0f;
            v[7] = WAVAMP(k);
            // Column 8 holds the heading in degrees and the record takes radians, so 90 is written
            // as 1.5708.
            v[8] = SEASTF(j, 8) * 0.017453292f;
            // The record takes a period, not a frequency: 0.5 rad/s gives 12.566 s. The
            // frequencies start at index 4 of WAVFRQ.
            v[10] = 6.2831855f / WAVFRQ(3 + k);
            v[11] = WATER_DEPTH_STATE.DEPTH;
            for (int c = 1; c <= 6; ++c) {
                const std::complex<float> f = HARMONIC_LOAD_TOTALS.F(entry, c);
                // Real parts fill v[12] to v[17] and imaginary parts v[18] to v[23], the last
                // place of the 24-value record.
                v[11 + c] = f.real() / rg;
                v[17 + c] = f.imag() / rg;
            }
            write_record(unit, form, "RWAEX   ", v, 24, TextList{}, nlines, iostat);
            if (iostat != 0) return false;
        }
    }
    const std::array<float, 1> end = {0.0f};
    write_record(unit, form, "IEND    ", end, 1, TextList{}, nlines, iostat);
    return iostat == 0;
}

}  // namespace

void output::write_file_failure(const char* message, const FText<50>& name, int iostat, bool blank_after) {
    const int lu = LISTING_CONTROL.LU;
    FText<72> text;
    IOSTAT_TEXT(iostat, text);
    // The announced count equals the lines written below, three or four with the empty one, which
    // keeps the listing's line count in step.
    ADVANCE_LISTING_LINES(blank_after ? 4 : 3);
    fio::write(lu, "(A)", message);
    fio::write(lu, "(A,A)", "     ", name);
    fio::write(lu, "(A,A)", "     ", text);
    if (blank_after) fio::write(lu, "(A)", "");
}

// status is assigned only on failure, so it must not be negative on entry: the error block at the
// end tests its sign and would report an old value.
void GF1436(int& status) {
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 3) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "");
        fio::write(lu, "(A)", " ENTERING SUBROUTINE GF1436");
    }

    if (RUN_CONTROL.LOADFS == 2) {
        ADVANCE_LISTING_LINES(10);
        FText<50> name;
        JOIN_TEXTS(FILE_PREFIXES.FWAV, "G1", LISTING_CONTROL.EXT_FEM, name);
        PUT_FILE_IDENT("PUT-IDENT", "FEM-FILES", FILE_PREFIXES.FWAV, name);
        fio::write(lu, "(A)", "");
        fio::write(lu, "(A)", " WRITING GLOBAL RESPONSE INTERFACE FILE");
        fio::write(lu, "(A)", " ======================================");
        fio::write(lu, "(A,A)", "    FILE NAME               : ", name);
        fio::write(lu, "(A,I4)", "    BODY IDENTIFICATION     : ", 1);
        fio::write(lu, "(A,I4)", "    DATA SET IDENTIFICATION : ", 1);
        fio::write(lu, "(A,I4)", "    PROGRAM IDENTIFICATION  : ", 1436);
        PUT_FILE_IDENT("PUT-IDENT", "FEM-FILES", FILE_PREFIXES.FWAV, name);

        const int nseast = NUMBER_OF_SEA_STATES;
        const int nomg = frequency_count();
        const int unit = LOADS_FILE_TABLE.UNIT(1);
        // The bounds are tested before the file is opened, so a case too large for the tables
        // leaves no file behind.
        if (nseast < 0 || nseast > static_cast<int>(MAX_FREQUENCY_SEA_STATES)) {
            runtime::write_limit_error("SEASTF", static_cast<int>(MAX_FREQUENCY_SEA_STATES), nseast);
            status = -1;
        } else if (nomg > AMP_ROOM) {
            runtime::write_limit_error("WAVAMP", AMP_ROOM, nomg);
            status = -1;
        } else if (static_cast<long>(nseast) * nomg > HARMONIC_LOAD_ENTRIES) {
            runtime::write_limit_error("HARMONIC_LOAD_TOTALS", static_cast<int>(HARMONIC_LOAD_ENTRIES), nseast * nomg);
            status = -1;
        } else {
            int iostat = 0;
            // Fortran's NEW status asks for a file that does not exist yet, so an old file of this
            // name counts as an open failure.
            pick(GLOBAL_RESPONSE_CALLEES.OPEN_SEQ_FILE, ::OPEN_SEQ_FILE)(unit, "", name, "", "NEW", "FORMATTED",
                                                                         iostat);
            if (iostat != 0) {
                status = -2;
                file_failure(" *** ERROR OPENING GLOBAL RESPONSE INTERFACE FILE", name, iostat);
            } else if (!write_records(unit, nseast, nomg, iostat)) {
                status = -3;
                file_failure(" *** ERROR WRITING TO GLOBAL RESPONSE INTERFACE FILE", name, iostat);
            } else {
                // Buffered output may reach the disk only at the close, so its status is checked
                // like that of a write.
                pick(GLOBAL_RESPONSE_CALLEES.CLOSE_UNIT, ::CLOSE_UNIT)(unit, iostat);
                if (iostat != 0) {
                    status = -4;
                    file_failure(" *** ERROR CLOSING GLOBAL RESPONSE INTERFACE FILE", name, iostat);
                }
            }
        }
        if (status < 0) {
            ADVANCE_LISTING_LINES(2);
            fio::write(lu, "(A,A)", " *** ERROR RETURN FROM SUBROUTINE ", "GF1436");
            fio::write(lu, "(A,I5)", "     IERR=", status);
        }
    }

    if (level >= 3) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A)", " LEAVING SUBROUTINE GF1436");
    }
}

}  // namespace tuvel
