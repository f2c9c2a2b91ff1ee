// The global response of frequency-domain loading as a results file of the results layer.
#include <algorithm>
#include <array>
#include <bit>
#include <complex>
#include <string>
#include <vector>

#include "database/results/packed_text.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/record_writers.hpp"
#include "database/results/result_files.hpp"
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
#include "model/file_extensions.hpp"
#include "model/interface_records.hpp"
#include "numerics/machine_constants.hpp"
#include "output/global_response.hpp"
#include "output/load_writers.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/files.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/text_utils.hpp"
#include "state/run/load_totals.hpp"

namespace tuvel {

namespace {

constexpr int RESPONSE_MD_FILE = 8;   // MD-file of the QIN form
// Sizes the text array and is also written into the DATE record, so the stated line count and the
// lines that follow agree.
constexpr int DATE_LINES = 4;

// The lowest unit above the fixed units of the program that is not connected.
int free_unit() {
    // The search reserves nothing: until the unit returned is opened, a second call would return
    // the same one. With 900 to 999 all taken or not answering, the result is -1.
    for (int unit = 900; unit < 1000; ++unit) {
        fio::InquireInfo info;
        if (fio::inquire_unit(unit, info) == fio::IOS_OK && !info.opened) return unit;
    }
    return -1;
}

// Asks for the closing empty line, so this block takes four listing lines where the one in
// global_response.cpp takes three.
void results_file_failure(const char* message, const FText<50>& name, int code) {
    output::write_file_failure(message, name, code, true);
}

// PRES73 with the record's length in word 1; false on a negative status.
bool put(std::string_view name, std::vector<float> record, int nwmax, int& ierr) {
    const int nw = static_cast<int>(record.size());
    // Callers leave a 0 in the first word as a place for the length, so a record must hold at
    // least one word. {0, 1, 1, 0, 0} goes out starting with 5. The record is a copy, so the
    // caller's vector keeps its 0.
    record[0] = static_cast<float>(nw);
    PRES73(name, nw, record, nwmax, ierr);
    return ierr >= 0;
}

// The records of the file; returns 0, -1 (pointer table) or -3 (write) with ierr the callee's code.
int write_records(int nseast, int nomg, int& ierr) {
    ierr = 0;
    if (!put("IDENT", {0, 1, 1, 0, 0}, 100, ierr)) return -3;

    std::array<FText<72>, DATE_LINES> lines;
    FText<10> program, version, spare_i;
    FText<100> spare_s, spare_r;
    FText<11> build_date;
    GET_PROGRAM_IDENTITY(program.c, spare_s.c, version.c, spare_i.c, spare_r.c, build_date.c);
    DATE_RECORD_TEXT(program, version, build_date, DATE_LINES, TextFields(lines));
    // After the length come two leading values, the number of lines and the 72 characters of one
    // line; the packed text is appended behind them.
    std::vector<float> date = {0, 1, 0, static_cast<float>(DATE_LINES), 72};
    for (const auto& line : lines) {
        std::string text(line.view());
        std::array<int, PACKED_TEXT_MAX_WORDS> words{};
        int nchar = 0, nword = 0;
        PACK_TEXT_WORDS(text, nchar, words, nword, 1);
        // The packed characters keep their bit pattern inside a float word. A numeric conversion
        // would change the bits and spoil the text.
        for (int i = 0; i < nword; ++i) date.push_back(std::bit_cast<float>(words[static_cast<std::size_t>(i)]));
    }
    if (!put("DATE", date, 100, ierr)) return -3;

    const float g = PHYSICAL_CONSTANTS.G4, rho = PHYSICAL_CONSTANTS.RHOW4;
    const float d = WATER_DEPTH_STATE.DEPTH;
    // The fourth word is a flag, 1 when the depth reaches machine constant 3 and 0 below it. The
    // depth itself follows in both cases.
    if (!put("WGLOBDEF", {0, g, rho, d >= REAL_MACHINE_CONSTANT(3) ? 1.0f : 0.0f, d}, 100, ierr)) return -3;
    if (!put("WBODCON", {0, 1, 1, 1, 1, 1, 0}, 100, ierr)) return -3;
    for (int j = 1; j <= nseast; ++j) {
        for (int k = 1; k <= nomg; ++k) {
            // This number ties a WDRESREF record to the W1EXFORC record with the same r, so both
            // loops must count alike: heading outside, frequency inside.
            const float r = static_cast<float>((j - 1) * nomg + k);
            if (!put("WDRESREF",
                     {0, r, 1, 2, 1, static_cast<float>(j), SEASTF(j, 8) * 0.017453292f, 2, static_cast<float>(k),
                      WAVFRQ(3 + k)},
                     100, ierr))
                return -3;
        }
    }
    std::vector<float> body(32, 0.0f);
    body[1] = body[2] = body[6] = 1.0f;
    if (!put("WBODY", body, 100, ierr)) return -3;

    // The pointer table is set up with one dimension before the first W1EXFORC record. With 3
    // headings and 5 frequencies its size is 15.
    const std::array<int, 1> sizes = {nseast * nomg};
    PTAB73("W1EXFORC", sizes, 1, ierr);
    // Any code other than zero stops here, whereas put accepts positive codes.
    if (ierr != 0) return -1;
    for (int r = 1; r <= nseast * nomg; ++r) {
        std::vector<float> rec(16, 0.0f);
        rec[1] = 1.0f;
        rec[2] = static_cast<float>(r);
        rec[3] = 1.0f;
        for (int c = 1; c <= 6; ++c) {
            const std::complex<float> f = HARMONIC_LOAD_TOTALS.F(r, c);
            // Real and imaginary parts alternate: component 1 goes to words 4 and 5, component 6
            // to 14 and 15, the end of the record. Unlike the RWAEX records, the loads are stored
            // undivided.
            rec[static_cast<std::size_t>(2 + 2 * c)] = f.real();
            rec[static_cast<std::size_t>(3 + 2 * c)] = f.imag();
        }
        if (!put("W1EXFORC", rec, 100, ierr)) return -3;
    }
    if (!put("IEND", {0, 2, 0, 0}, 4, ierr)) return -3;
    return 0;
}

}  // namespace

// Checks the request, opens the file in the form chosen by OPTI(3), writes the records and closes.
// status is reset on entry and ends as 0 for success, -1 for table bounds or the pointer table, -2
// for opening or an unknown option, -3 for writing, -4 for closing and -5 for time domain loading.
void WRITE_GLOBAL_QIF_RESPONSE(int& status) {
    const int lu = LISTING_CONTROL.LU;
    status = 0;
    if (RUN_CONTROL.LOADFS == 1 || RUN_CONTROL.LOADFS == 3) {
        status = -5;
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A)", " *** Time domain loading to be written to QIF");
    } else {
        const int option = RUN_CONTROL.OPTI(3);
        const int nseast = NUMBER_OF_SEA_STATES;
        // The count is stored as a float; adding 0.1 before truncation keeps a value such as
        // 11.99999 at 12, and a negative entry becomes 0.
        const int nomg = std::max(static_cast<int>(FREQUENCY_SEA_PARAMETERS.FRQ(1) + 0.1f), 0);
        FText<50> name;
        int file = 0;
        FText<12> kind;
        int code = 0;
        if (nseast < 0 || nseast > static_cast<int>(MAX_FREQUENCY_SEA_STATES) || nomg > AMP_ROOM ||
            static_cast<long>(nseast) * nomg > HARMONIC_LOAD_ENTRIES) {
            ADVANCE_LISTING_LINES(1);
            // One message serves every bound tested above. A negative sea-state count is raised to
            // 0 so that the reported product is not negative.
            runtime::write_limit_error("HARMONIC_LOAD_TOTALS", static_cast<int>(HARMONIC_LOAD_ENTRIES),
                                       std::max(nseast, 0) * nomg);
            status = -1;
        } else if (option < 2 || option > 4) {
            status = -2;
        } else {
            // Options 2 and 3 give a formatted and an unformatted sequential file on a free unit;
            // option 4 goes through OPEN73 on the fixed MD-file number instead.
            const char* request = option == 2 ? "QIF" : option == 3 ? "QIU" : "QIN";
            FText<20> ext;
            QIFEXT(request, ext);
            JOIN_TEXTS(FILE_PREFIXES.FWAV, "G1", ext, name);
            if (option == 4) {
                FText<8> cstat("NEW");
                // cstat works both ways: it carries NEW in, and the text ERROR on return is the
                // sign of a failed open.
                OPEN73(RESPONSE_MD_FILE, "", "G1", ext, cstat);
                kind = "TEBRIX";
                file = RESPONSE_MD_FILE;
                if (cstat.trimmed() == "ERROR") {
                    status = -2;
                } else {
                    int ref = 1;
                    CSEL73(ref, code);
                    if (code < 0) status = -2;
                }
            } else {
                kind = option == 2 ? "FORMATTED" : "UNFORMATTED";
                file = free_unit();
                if (file < 0) {
                    status = -2;
                } else {
                    OPEN_SEQ_FILE(file, "", name, "", "NEW", kind, code);
                    if (code != 0) status = -2;
                }
            }
        }
        if (status == -2) {
            results_file_failure(" *** Error opening results interface file", name, code);
        } else if (status == 0) {
            ADVANCE_LISTING_LINES(4);
            fio::write(lu, "(A)", "");
            fio::write(lu, "(A)", "    WRITING GLOBAL QIF TYPE RESPONSE FILE ");
            fio::write(lu, "(A,A)", "    FILE NAME                   :", name);
            fio::write(lu, "(A)", "");

            // The results layer prints nothing of its own here; the listing's print level is
            // only held at 0 while the layer works and comes back for the later depths.
            const int saved_level = LISTING_CONTROL.PRINT_LEVEL;
            // No path below may return early, because the saved level is put back only at the end
            // of this block.
            LISTING_CONTROL.PRINT_LEVEL = 0;
            int in = file, out = file;
            // Input and output are the same file here. Negative codes and 7399 count as failures;
            // other positive codes are let through.
            SELECT_RESULT_FILES(in, kind, out, kind, 0, code);
            if (code < 0 || code == 7399) {
                status = -2;
                results_file_failure(" *** Error opening results interface file", name, code);
            } else {
                // status tells which stage failed, while code keeps the callee's own number for
                // the message.
                status = write_records(nseast, nomg, code);
                if (status == -1) {
                    ADVANCE_LISTING_LINES(3);
                    fio::write(lu, "(A,I6)", " *** Error from PTAB73, IERR=", code);
                    fio::write(lu, "(A)", "");
                    fio::write(lu, "(A)", "");
                } else if (status == -3) {
                    results_file_failure(" *** Error writing to results interface file", name, code);
                } else {
                    if (option == 4) {
                        CLOS73(0, code);
                    } else {
                        CLOSE_UNIT_2(file, code);
                        // The closed unit is passed back to the results layer with its sign
                        // reversed, 900 as -900. The outcome goes into a variable of its own so
                        // that the close status in code is still there for the test below.
                        int release_in = -file, release_out = -file, ignored = 0;
                        SELECT_RESULT_FILES(release_in, kind, release_out, kind, 0, ignored);
                    }
                    if (code != 0) {
                        status = -4;
                        results_file_failure(" *** Error closing results interface file", name, code);
                    }
                }
            }
            LISTING_CONTROL.PRINT_LEVEL = saved_level;
        }
    }
    if (status < 0) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", " *** Error return from subroutine GF1436");
        fio::write(lu, "(A,I5)", "     IERR=", status);
    }
}

}  // namespace tuvel
