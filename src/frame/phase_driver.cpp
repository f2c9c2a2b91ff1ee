/*
 * Carries a run from reading its input to the closing banners and sets the run end code.
 * RUN_PHASES calls INPUT_PHASE, then OPNDHS and GM1436 when IMODE is above 0, then
 * STRUCTURE_PHASE, and for every water depth not marked as skipped DEPTH_SETUP, WAVE93 and LOAD94
 * in that order. The phases pass data through shared blocks such as RUN_CONTROL, SAFE and IDPTH,
 * so a phase relies on what earlier ones left there. A negative status stops the sequence and
 * leads to the abort banners. LOAD94 can also end the run itself, after the surface elevation
 * series.
 */
#include "frame/phase_driver.hpp"

#include <algorithm>
#include <new>
#include <string>

#include "state/run/data_handling_control.hpp"
#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "frame/listing_control.hpp"
#include "frame/phase_callees.hpp"
#include "state/run/run_control.hpp"
#include "platform/iostat_text.hpp"
#include "runtime/message_module.hpp"
#include "runtime/program_start.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/settings.hpp"
#include "runtime/timing.hpp"
#include "shell/arguments.hpp"
#include "shell/entry.hpp"
#include "state/deck/superelement_selection.hpp"
#include "frame/work_arrays.hpp"
#include "state/run/impact_switches.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/run/load_file_counters.hpp"
#include "platform/fortran_io.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/marine_growth_tables.hpp"
#include "state/run/load_switches.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "state/sea/seain_fft_state.hpp"


namespace tuvel {

namespace {

// RUN_PHASES opens this unit before the depth loop and closes it after the loop, both under the
// same test that LOADFS is not 3.
constexpr int TRF_UNIT = 940;
constexpr int SCRATCH_UNIT = 123;

int lu() { return LISTING_CONTROL.LU; }
int level() { return LISTING_CONTROL.PRINT_LEVEL; }

// A run banner: three empty lines and the text, kept together on one page.
void banner(const char* text) {
    // Both counts are 4 because the format gives three empty lines and one of text; a change to
    // the format must change them too.
    ADVANCE_LISTING_LINES(-4);
    fio::write(lu(), "(///A)", text);
    ADVANCE_LISTING_LINES(4);
}

// Six lines in all: three empty, the first text, one empty, the second text. The end code is not
// set here, so the caller has to do that.
void abort_banners() {
    ADVANCE_LISTING_LINES(-6);
    fio::write(lu(), "(///A//A)", " E X E C U T I O N   E R R O R S   D E T E C T E D ", " P R O G R A M   A B O R T ");
    ADVANCE_LISTING_LINES(6);
}

// The line count also picks the format: 1 prints the bare text, 2 puts an empty line before it.
// Values above 2 would advance the count further than the two lines written.
void trace(const char* text, int lines) {
    ADVANCE_LISTING_LINES(lines);
    fio::write(lu(), lines > 1 ? "(/A)" : "(A)", text);
}

// The three lines counted are the empty one, the routine name and the flag. It reports only; the
// caller keeps the status and decides how to go on.
void error_return(const char* routine, int status) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A,A/A,I5)", " *** ERROR RETURN FROM ", routine, "     ERROR FLAG = ", status);
}

// The print level is shared, so a level set here stays in force for later phases until the next
// call; level() reads it afresh at each test.
void phase_print_level(int key) {
    RESET_PRINT_LEVEL();
    SET_PRINT_LEVEL(key);
}

// PRINT_TIME_USED fills three times and the second is the one kept. RUN_PHASES subtracts a reading
// taken at its start from one taken near its end.
float cpu_seconds() {
    float clock = 0.0f, cpu = 0.0f, channel = 0.0f;
    PRINT_TIME_USED(clock, cpu, channel, 0);
    return cpu;
}

// Makes a zero-filled table and returns 0, or -1 when memory runs out. The vector is filled before
// rows and cols are set, so a failed allocation never leaves the new shape on a table without the
// storage for it.
int allocate_table(Allocatable2<float>& a, long rows, long cols) {
    try {
        a.v.assign(static_cast<std::size_t>(rows * cols), 0.0f);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    a.rows = rows;
    a.cols = cols;
    return 0;
}

}  // namespace

void RUN_PHASES() {
    int status = 0;
    // Taken ahead of the input phase so that the CPU line covers reading the input as well.
    const float cpu_start = cpu_seconds();
    int nstars = 5;
    int mstaru = 3;
    MESSAG(lu(), nstars, mstaru);
    // The count must be cleared before input is read: limit errors written from here on turn an
    // otherwise good data check or run into end code 3.
    runtime::clear_limit_errors();

    phase_print_level(KEY_INPUT);
    int data_check_only = 0;
    int input_errors = 0;
    INPUT_PHASE(data_check_only, input_errors);

    // A failed data check ends as a failed run does: the end-of-check banner tells of a check
    // that found nothing wrong.
    if (data_check_only != 0 && input_errors == 0) {
        // Exceeding a table limit need not raise input_errors, so the count is asked separately
        // before the check is called good.
        if (runtime::limit_errors_written() > 0) {
            abort_banners();
            SET_RUN_END_CODE(3);
            return;
        }
        banner(" E N D   O F   D A T A   C H E C K ");
        SET_RUN_END_CODE(0);
        return;
    }
    // A data check with input errors also ends here, because the branch above requires
    // input_errors to be zero. Both cases get end code 2.
    if (input_errors != 0) {
        banner(" I N P U T   E R R O R S   D E T E C T E D ");
        SET_RUN_END_CODE(2);
        return;
    }

    // Every failing phase leads to the abort banners; the releases and the CPU line are skipped. A
    // run that fails at its end prints the CPU line and the abort banners, never the normal end.
    const auto run = [&]() -> bool {
        // With IMODE 0 the database steps are skipped; INPUT_PHASE has then already called GPRP81.
        if (RUN_CONTROL.IMODE > 0) {
            phase_print_level(KEY_DATABASE);
            OPNDHS(status);
            if (status < 0) return false;
            phase_print_level(KEY_MODEL);
            GM1436(status);
            if (status < 0) return false;
        }
        STRUCTURE_PHASE(status);
        if (status < 0) return false;

        phase_print_level(KEY_DEPTHS);
        // The same flag guards the open, the depth headings and the close, so the unit is never
        // written or closed without having been opened.
        const bool trf = RUN_CONTROL.LOADFS != 3;
        if (trf) {
            fio::OpenOptions options;
            options.file = "TRF.out";
            options.status = "REPLACE";
            fio::open_unit(TRF_UNIT, options);
        }
        // The DPTH table holds at most 20 depths, whatever the count says.
        const int ndepths = std::clamp(CARD_COUNTS.DPTH, 0, MAX_DEPTHS);
        for (int i = 1; i <= ndepths; ++i) {
            // SKIP is -1 for a depth that no sea state belongs to, as DEPTH_MEMBERSHIP_SETUP marks
            // it. Both 1 and 0 let the depth be computed.
            if (DPTH.SKIP(i) < 0) continue;
            // The index and the depth must be stored before DEPTH_SETUP, which takes IDPTH above 1
            // to mean that the first depth is over.
            IDPTH = i;
            WATER_DEPTH_STATE.DEPTH = DPTH.DEPTH(i);
            if (trf) fio::write_list(TRF_UNIT, {"***** WATER DEPTH ", WATER_DEPTH_STATE.DEPTH, " *****"});

            DEPTH_SETUP(status);
            if (status < 0) return false;

            ADVANCE_LISTING_LINES(100);
            const std::string stars(43, '*');
            fio::write(lu(), "(///43X,A/43X,A,E12.3,A/43X,A/)", stars, "*   W A T E R   D E P T H :",
                       WATER_DEPTH_STATE.DEPTH, "   *", stars);
            // Seven lines: three empty ones, the three lines of the box and the empty one that the
            // last slash leaves.
            ADVANCE_LISTING_LINES(7);

            // The sea state comes first and its failure ends the run, so LOAD94 never starts on a
            // depth whose WAVE93 failed.
            WAVE93(status);
            if (status < 0) return false;
            phase_print_level(KEY_LOADS);
            LOAD94(status);
            if (status < 0) return false;
        }
        // One past the last depth, also when trailing depths were skipped: with 4 depths it
        // becomes 5, with none it becomes 1.
        IDPTH = ndepths + 1;
        // A wave-table file that did not all reach the disk fails the run like the MD-files.
        bool trf_lost = false;
        if (trf) {
            // The loss is only noted here, so that the releases and the closing of the remaining
            // files still take place; it enters the status further down.
            if (const int ios = fio::close_unit(TRF_UNIT); ios != fio::IOS_OK) {
                FText<72> text;
                IOSTAT_TEXT(ios, text);
                ADVANCE_LISTING_LINES(1);
                fio::write(lu(), "(A,A)", " *** ERROR: file TRF.out could not be written: ", text.trimmed());
                trf_lost = true;
            }
        }

        RELEASE_CGWD_TABLES();
        RELEASE_STRUCTURE_ARRAYS();
        PHASE_CALLEES.IMPACT_ARRAYS_RELEASE();
        PHASE_CALLEES.SEAIN_DEALLOCATE();
        // Needs both depth identifiers on the cards and a load file. LOAD94 makes the matching
        // call for a single depth, QORINP_DEPTH, at the end of its passes.
        if (DPTH.IDENTIFIER_FLAG == 1 && RUN_CONTROL.LOAD_FILE != 0) PHASE_CALLEES.QORINP(status);
        PHASE_CALLEES.MACL02(0);
        // A failed close of the MD-files fails the run like a failed card-file writer.
        if ((SAFE.IERR < 0 || trf_lost) && status >= 0) status = -1;
        // A table limit that was exceeded on the way fails the run, also where the caller went on
        // without the item (an element left out of the weight, say).
        if (runtime::limit_errors_written() > 0 && status >= 0) status = -1;

        const float cpu_used = cpu_seconds() - cpu_start;
        ADVANCE_LISTING_LINES(-4);
        fio::write(lu(), "(///A,F10.4)", " CPU TIME CONSUMPTION: ", cpu_used);
        ADVANCE_LISTING_LINES(4);
        // Tested after the CPU line so that a failure found at the end still prints the time used.
        if (status < 0) return false;
        banner(" P R O G R A M   N O R M A L   E N D ");
        return true;
    };

    if (run()) {
        SET_RUN_END_CODE(0);
        return;
    }
    abort_banners();
    SET_RUN_END_CODE(3);
}

// Reads the commands first, then calls what IMODE and LOADFS ask for. A negative status from any
// step gives input_errors = -1 and skips the later steps; a positive one passes.
void INPUT_PHASE(int& data_check_only, int& input_errors) {
    // A reference, not a copy: the callees write straight into RUN_CONTROL, so the last input
    // status stays readable there after the return.
    int& input_status = RUN_CONTROL.INPUT_STATUS;
    input_status = 0;
    data_check_only = 0;
    input_errors = 0;

    PHASE_CALLEES.READ_COMMAND_INPUT(data_check_only, input_status);
    if (input_status < 0) {
        input_errors = -1;
        return;
    }
    if (RUN_CONTROL.IMODE == 0) {
        PHASE_CALLEES.GPRP81(data_check_only, input_status);
        if (input_status < 0) {
            input_errors = -1;
            return;
        }
    }
    // One reader for each kind of load calculation. A value outside 1 to 3 calls none and leaves
    // the status as it was.
    switch (RUN_CONTROL.LOADFS) {
        case 1: PHASE_CALLEES.SPRD81(input_status); break;
        case 2: PHASE_CALLEES.SPRF81(input_status); break;
        case 3:
            // Kind 3 has sea data to read only with SEAS cards or a measured sea; with neither,
            // the phase ends without an error.
            if (CARD_COUNTS.SEAS > 0 || SEAIN_FFT_STATE.MEASURED_SEA != 0) PHASE_CALLEES.SPRS81(input_status);
            break;
        default: break;
    }
    if (input_status < 0) input_errors = -1;
}

// Fills SAFE with sizes and the unit tables in RUN_CONTROL, hands the units to QIFTOL, then opens
// scratch files 2 to 7 one by one through MAOP02. QIFTOL has to come first, as it receives the
// unit numbers still in their negative form.
void OPNDHS(int& status) {
    if (level() >= 2) trace(" ENTERING SUBROUTINE OPNDHS", 2);
    if (level() >= 3) trace("    WITH INPUT PARAMETERS:", 1);

    SAFE.MAXSUB = 40;
    SAFE.NWORK = 1201000;
    SAFE.NCDA = 99;
    // SAFE can be reached by name or by position; the dump further down reads the same block as a
    // plain run of integers.
    SAFE(6) = 8;
    SAFE.NIWORK = 500000;
    SAFE.LENGT = 99991;
    SAFE(30) = 11;
    SAFE(31) = 19;
    SAFE(33) = 6;

    RunControlBlock& rc = RUN_CONTROL;
    rc.TOOLKIT_PRINT_UNIT = SAFE.IW;
    rc.TOOLKIT_LIBRARY_UNIT = -1;
    rc.TOOLKIT_NCDA = 99;
    rc.TOOLKIT_CD_UNITS(1) = 8;
    rc.TOOLKIT_CD_UNITS(2) = 9;
    // MD-files 2 to 7 are the run's scratch files opened below; MD-file 8 (unit 17) is reserved
    // for the database form of the global response file, which opens it itself.
    rc.TOOLKIT_NMDF = 8;
    rc.TOOLKIT_MD_UNITS(1) = 10;
    // Entry 2 becomes -11 and entry 7 becomes -16. The loop that opens the files turns each sign
    // back, so the unit is positive when MAOP02 gets it.
    for (int i = 2; i <= 7; ++i) rc.TOOLKIT_MD_UNITS(i) = -(9 + i);
    rc.TOOLKIT_MD_UNITS(8) = -17;
    rc.TOOLKIT_MD_SIZE.fill(1);

    PHASE_CALLEES.QIFTOL(rc.TOOLKIT_PRINT_UNIT, rc.TOOLKIT_LIBRARY_UNIT, rc.TOOLKIT_NCDA, rc.TOOLKIT_CD_UNITS,
                         rc.TOOLKIT_NMDF,
                         std::span<const int>(rc.TOOLKIT_MD_UNITS.data(), static_cast<std::size_t>(rc.TOOLKIT_MD_UNITS.size())),
                         status);
    // Any value but zero stops here, before a scratch file is opened and before the sign of a unit
    // is turned.
    if (status != 0) {
        fio::write(lu(), "(A/A,I5)", " *** ERROR RETURN FROM OPNDHS", "     ERROR FLAG = ", status);
        return;
    }

    for (int i = 2; i <= 7; ++i) {
        rc.TOOLKIT_MD_UNITS(i) = -rc.TOOLKIT_MD_UNITS(i);
        PHASE_CALLEES.MAOP02(i, 1, rc.TOOLKIT_MD_UNITS(i), "        ", "SCRATCH");
        // MAOP02 has no status argument and reports through SAFE.IERR, so the code is copied for
        // the caller. The break leaves later units negative and unopened, and the dump below still
        // prints.
        if (SAFE.IERR < 0) {
            status = SAFE.IERR;
            fio::write(lu(), "(A/A,I5)", " *** ERROR RETURN FROM OPNDHS", "     ERROR FLAG = ", status);
            ADVANCE_LISTING_LINES(3);
            break;
        }
    }

    if (level() >= 1) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(//A)", " COMMON SAFE:");
        ADVANCE_LISTING_LINES(4);
        // Four rows of ten integers starting at 1, 11, 21 and 31, so positions 1 to 40 of the
        // block are printed.
        for (int first = 1; first <= 31; first += 10) {
            fio::write(lu(), "(4X,10I7)", std::span<const int32_t>(&SAFE(first), 10));
        }
    }
    if (level() >= 3) trace(" LEAVING SUBROUTINE OPNDHS", 2);
    if (level() >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5)", "    WITH OUTPUT PARAMETER:", "    IERR = ", status);
    }
}

// Opens the model with GEOQIN and sets it up with GEOSET, which runs only if GEOQIN returned
// exactly 0. Positive codes count as failures too and all end as -1, because RUN_PHASES tests for
// a negative status.
void GM1436(int& status) {
    if (level() >= 2) trace(" ENTERING SUBROUTINE GM1436", 2);
    if (level() >= 3) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,A,I3,A,I3)", "    WITH COMMON INPUT PARAMETERS:", "    IGFSAV=", RUN_CONTROL.IGFSAV,
                   " ISETOP=", RUN_CONTROL.ISETOP);
    }
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A/A//)", " NAMES OF INPUT INTERFACE FILES READ:", " " + std::string(36, '-'));

    // Key 8 gives IPSW09 its level while the model database is built, unless key 3 sets it again.
    phase_print_level(KEY_MODEL_DETAIL);
    phase_print_level(KEY_MODEL);

    PHASE_CALLEES.GEOQIN(FILE_PREFIXES.FMOD, RUN_CONTROL.ISETOP, 1, 4, status);
    if (status == 0) PHASE_CALLEES.GEOSET(FILE_PREFIXES.FMOD, 1, 1, status);
    if (status == 0) {
        if (level() >= 2) trace(" LEAVING SUBROUTINE GM1436", 2);
        return;
    }
    MSGPUT("ERROR FROM OPENING QIN MODEL DATABASES");
    MSGUSE(-1);
    status = -1;
}

// Gets the structure, finds its weight and applies the switch options, in that order, leaving at
// the first negative status. What follows prepares the marine growth tables and applies only to
// LOADFS 1 or lower.
void STRUCTURE_PHASE(int& status) {
    PHASE_CALLEES.getStructData(status);
    if (status < 0) return;
    PHASE_CALLEES.DETERMINE_STRUCTURE_WEIGHT(status);
    if (status < 0) return;
    PHASE_CALLEES.APPLY_SWITCH_OPTIONS();
    if (RUN_CONTROL.LOADFS > 1) return;

    if (CARD_COUNTS.MGRW > 0) {
        PHASE_CALLEES.EXTRACT_MARINE_GROWTH(status);
        if (status < 0) return;
        PHASE_CALLEES.FINISH_MGRW_TABLE(status);
        return;
    }
    // Without MGRW cards the two work tables are still made, 40 by 9 and filled with zeros, so
    // they exist at the same size whichever is used later. The name travels with the pointer for
    // the error text.
    for (auto [table, name] : {std::pair{&MGRW_MODULE.MGRW_WORK_A, "MGRW_WORK_A"},
                               std::pair{&MGRW_MODULE.MGRW_WORK_C, "MGRW_WORK_C"}}) {
        if (allocate_table(*table, 40, 9) != 0) {
            ALLOC_ERROR(name, "STRUCTURE_PHASE");
            status = -1;
            return;
        }
    }
}

// Puts back what the previous depth changed, before WAVE93 uses it. It has no failing path and
// clears the status.
void DEPTH_SETUP(int& status) {
    status = 0;
    if (IDPTH > 1) {
        // The kinematics printout and its extra pass belong to the first depth only; the steps
        // of every sea state come back from the copies the sea input saved.
        RUN_CONTROL.KINEMATICS_PRINT.fill(0);
        if (RUN_CONTROL.LOADFS == 1) {
            const int nsea = std::clamp(WAVE_LIST_COUNTERS.NSEA, 0, MAX_SEA_STATES);
            for (int l = 1; l <= nsea; ++l) {
                // Saved columns 23 to 26 go back to columns 4 to 7 in the same order: k = 0 copies
                // 23 to 4 and k = 3 copies 26 to 7.
                for (int k = 0; k < 4; ++k) SEA_STATE_LIST.COL.I(l, 4 + k) = SEA_STATE_LIST.COL.I(l, 23 + k);
            }
        }
    }
    // A current applied at the previous depth changed the period the theory set-up uses.
    const int nwaves = std::clamp(WAVE_LIST_COUNTERS.NWAVES, 0, MAX_DISTINCT_WAVES);
    DeterministicWaveTableBlock& t = DETERMINISTIC_WAVE_TABLE;
    for (int i = 1; i <= nwaves; ++i) {
        // Column 6 holds the value to go back to and column 5 the one in use. Waves not marked -1
        // keep theirs.
        if (t.CURRENT_APPLIED(i) == -1) t.WAVE(i, 5) = t.WAVE(i, 6);
    }
}

// Runs the sea-state step for the chosen LOADFS. Callees report into a local st, and status is
// touched only on failure: -1 from SEAD83, SEAF83 and SEAS83, the callee's own code from
// SEAS83_FFT, and -3 from the constrained wave set-up.
void WAVE93(int& status) {
    if (level() >= 2) trace(" ENTERING SUBROUTINE WAVE93", 2);
    if (level() >= 3) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I10,A,I10)", "    WITH COMMON INPUT PARAMETERS:", "    IMODE=", RUN_CONTROL.IMODE,
                   " LOADFS=", RUN_CONTROL.LOADFS);
    }
    int st = 0;
    switch (RUN_CONTROL.LOADFS) {
        case 1:
            PHASE_CALLEES.SEAD83(st);
            if (st < 0) status = -1;
            break;
        case 2:
            PHASE_CALLEES.SEAF83(st);
            if (st < 0) status = -1;
            break;
        case 3:
            // SEAS cards take precedence: a measured sea is looked at only when there are none.
            if (CARD_COUNTS.SEAS > 0) {
                if (LOAD_LOGICALS.GRID_SEA_PATH != 0) {
                    PHASE_CALLEES.SEAS83(st);
                    if (st < 0) status = -1;
                    break;
                }
                PHASE_CALLEES.SEAS83_FFT(st);
                if (st < 0) {
                    status = st;
                    break;
                }
                // Depends on the SEAS83_FFT call above having succeeded, and is not reached on the
                // grid path or for a measured sea.
                if (IMPACT_SWITCHES.NUMBER_OF_IMPACT_CASES >= 1) {
                    PHASE_CALLEES.CONSTRAINED_WAVE_SETUP(st);
                    if (st < 0) {
                        status = -3;
                        break;
                    }
                    if (IMPACT_SWITCHES.IMPACT_FLAG != 0) PHASE_CALLEES.IMPACT_LOADS_REPORT(6);
                }
            } else if (SEAIN_FFT_STATE.MEASURED_SEA != 0) {
                PHASE_CALLEES.SEAS83_FFT(st);
                if (st < 0) status = st;
            }
            break;
        default: break;
    }
    if (status < 0) {
        error_return("WAVE93", status);
        if (status == -2) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(A,I7)", "     UNKNOWN TYPE OF LOAD CALCULATION, LOADFS=", RUN_CONTROL.LOADFS);
        }
    }
    if (level() >= 2) trace(" LEAVING SUBROUTINE WAVE93", 2);
}

// Computes the loads of one depth. RUN_PHASES calls it once per computed depth, so the pointers,
// counters and factor set at the top must start afresh each time.
void LOAD94(int& status) {
    RunControlBlock& rc = RUN_CONTROL;
    SUPERELEMENT_POINTERS.START1 = 1;
    SUPERELEMENT_POINTERS.START3 = 3;
    SUPERELEMENT_POINTERS.IFLOAD = 4;
    constexpr int SIMULATION_MDF = 5;
    SEA_STEP_STATE.LOAD_HISTORY_MDF = 7;
    LOAD_FILE_COUNTERS.NWCD3 = 0;
    LOAD_FILE_COUNTERS.NWMDL = 0;
    rc.PASS_COUNTER = 0;
    LCP_COEFFICIENT_STATE.KINEMATICS_FACTOR = 1.0f;

    ADVANCE_LISTING_LINES(100);
    if (level() >= 2) trace(" ENTERING SUBROUTINE LOAD94", 2);
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(/A)", " W A V E / C U R R E N T   L O A D I N G :");

    const auto ntype_line = [] {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,I5,A,I10,A,I10)", "    NTYPE=", SELI_LIST.NTYPE, " NWCD3=", LOAD_FILE_COUNTERS.NWCD3,
                   " NWMDL=", LOAD_FILE_COUNTERS.NWMDL);
    };

    // Returns false at the first failing step, so the error lines are written in one place after
    // the call. It works on the caller's status by reference.
    const auto passes = [&]() -> bool {
        if (rc.IMODE > 0) {
            PHASE_CALLEES.GEO_SUPERELEMENT_COUNT(SELI_LIST.NTYPE);
            if (SAFE.IERR < 0) return false;
        }
        if (rc.LOADFS == 3) {
            PHASE_CALLEES.SETSIM(SIMULATION_MDF, status);
            if (status < 0) return false;
            // Values of 2 and above make the surface elevation series; exactly 2 also stops the
            // run once the series is there.
            if (SEA_STEP_STATE.LOACON >= 2) {
                if (LOAD_LOGICALS.GRID_SEA_PATH != 0) {
                    PHASE_CALLEES.SURORG(status);
                } else {
                    PHASE_CALLEES.SURORG_NEW(status);
                }
                if (status < 0) return false;
            }
            if (SEA_STEP_STATE.LOACON == 2) {
                // The run was asked for the surface elevation series only: a normal end, unless a
                // table limit was exceeded on the way.
                ADVANCE_LISTING_LINES(-3);
                fio::write(lu(), "(A/A)", " RUN STOPPED AFTER HAVING GENERATED SURFACE", " ELEVATION ON FILE UNIT NUMBER 7");
                const bool failed = runtime::limit_errors_written() > 0;
                if (failed) {
                    abort_banners();
                } else {
                    ADVANCE_LISTING_LINES(-4);
                    fio::write(lu(), "(///A)", " P R O G R A M   N O R M A L   E N D");
                }
                fio::close_unit(SCRATCH_UNIT, "DELETE");
                // Uses the same codes as RUN_PHASES, 3 after a limit error and 0 otherwise. The
                // unit is closed with DELETE first, because control is not meant to come back to
                // the caller.
                EXIT_RUN(failed ? 3 : 0);
            }
        }
        // Runs once or twice. With SECOND_PASS = 1 the first pass computes and sums the loads and
        // selects a step, and the second calls SLOA84 again and leaves. With 0 the first pass is
        // also the last.
        for (;;) {
            rc.PASS_COUNTER += 1;
            const bool first = rc.PASS_COUNTER == 1;
            if (rc.LOAD_FILE == 0) {
                rc.WRITE_LOADS = 0;
            } else {
                // Loads are written in the final pass: with SECOND_PASS = 1 the flag is 0 in pass
                // 1 and 1 in pass 2, with 0 it is 1 at once. This avoids writing the loads twice.
                rc.WRITE_LOADS = (!first || rc.SECOND_PASS == 0) ? 1 : 0;
            }
            rc.FIRST_PASS = first ? 1 : 0;

            PHASE_CALLEES.SLOA84(status);
            if (status < 0) return false;
            if (CARD_COUNTS.XXXX > 0) {
                PHASE_CALLEES.UNSUPPORTED_LOAD_OPTION(status);
                if (status < 0) return false;
            }
            // The second pass stops here, as the sums, histories and global response belong to the
            // first pass.
            if (!first) break;

            PHASE_CALLEES.SUML84(status);
            if (status < 0) return false;
            if (rc.LOADFS == 3) {
                PHASE_CALLEES.HISLOA(status);
                if (status < 0) return false;
            }
            if (rc.OPTI(3) == 1) {
                PHASE_CALLEES.GF1436(status);
                if (status < 0) return false;
            }
            if (rc.OPTI(3) > 1) {
                PHASE_CALLEES.WRITE_GLOBAL_QIF_RESPONSE(status);
                if (status < 0) return false;
            }
            if (rc.SECOND_PASS != 1) break;
            PHASE_CALLEES.SELECT_CHARACTERISTIC_STEP(status);
            if (status < 0) return false;
        }
        // Placed after the loop so that it follows the pass in which WRITE_LOADS was 1.
        if (rc.LOAD_FILE != 0) {
            PHASE_CALLEES.QORINP_DEPTH(status);
            if (status < 0) return false;
        }
        if (rc.LOADFS == 1) PHASE_CALLEES.KPRI84(status);
        if (rc.LOADFS == 3) PHASE_CALLEES.KPRI84_IRREGULAR(status);
        return status >= 0;
    };

    if (!passes()) {
        // Whatever code the failing step gave, the caller and the listing get -1.
        status = -1;
        error_return("LOAD94", status);
        ntype_line();
    }
    if (level() >= 2) trace(" LEAVING SUBROUTINE LOAD94", 2);
    if (level() >= 4) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(A/A,I5/A)", "    WITH OUTPUT PARAMETER:", "    IERR = ", status, "    AND COMMON OUTPUT PARAMETERS:");
        ntype_line();
    }
}

}  // namespace tuvel
