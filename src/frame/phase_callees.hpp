/*
 * Gathers the routines called by the phase driver as function pointers in one shared object,
 * grouped by the phase that uses them. A call made through the object reaches the program's own
 * routine until a pointer is replaced. Most entries report failure through an integer reference,
 * and a replacement has to keep to that form.
 */
#pragma once
// The routines the phase driver calls below its own phase routines, reached through one table so
// that a test can put a failing routine in place of any of them. The table starts with the
// program's own routines.
#include "database/vur/md_files.hpp"
#include "output/admin_card_files.hpp"
#include "frame/command_input.hpp"
#include "frame/sea_input.hpp"
#include "frame/structure_cards.hpp"
#include "impact/impact_services.hpp"
#include "model/model_access.hpp"
#include "model/model_database.hpp"
#include "model/toolkit_start.hpp"
#include "output/load_writers.hpp"
#include "structure/load_pass.hpp"
#include "structure/structure_preparation.hpp"
#include "timesim/simulation_setup.hpp"
#include "timesim/simulated_sea_states.hpp"
#include "output/surface_elevation_output.hpp"
#include "waves/sea_states.hpp"

namespace tuvel {

// Each pointer bears the name of its routine, so the initialisers need the tuvel:: or :: prefix;
// without it the name would find the member itself.
struct PhaseCallees {
    using Status = void (*)(int&);

    // Input phase.
    void (*READ_COMMAND_INPUT)(int&, int&) = tuvel::READ_COMMAND_INPUT;
    void (*GPRP81)(int&, int&) = tuvel::GPRP81;
    Status SPRD81 = tuvel::SPRD81;
    Status SPRF81 = tuvel::SPRF81;
    Status SPRS81 = tuvel::SPRS81;
    // Database and model.
    void (*QIFTOL)(int, int, int&, const Table1<int, 2>&, int, std::span<const int>, int&) = tuvel::QIFTOL;
    // MAOP02 and MACL02 are declared outside the namespace, hence the bare :: prefix.
    void (*MAOP02)(int, int, int, std::string_view, std::string_view) = ::MAOP02;
    void (*MACL02)(int) = ::MACL02;
    void (*GEOQIN)(const FText<40>&, int, int, int, int&) = tuvel::GEOQIN;
    void (*GEOSET)(const FText<40>&, int, int, int&) = tuvel::GEOSET;
    // This entry returns the count as its result and has a separate integer reference, so the two
    // must not be mixed up.
    int (*GEO_SUPERELEMENT_COUNT)(int&) = tuvel::GEO_SUPERELEMENT_COUNT;
    // Structure phase.
    Status getStructData = tuvel::getStructData;
    Status DETERMINE_STRUCTURE_WEIGHT = tuvel::DETERMINE_STRUCTURE_WEIGHT;
    void (*APPLY_SWITCH_OPTIONS)() = tuvel::APPLY_SWITCH_OPTIONS;
    Status EXTRACT_MARINE_GROWTH = tuvel::EXTRACT_MARINE_GROWTH;
    Status FINISH_MGRW_TABLE = tuvel::FINISH_MGRW_TABLE;
    // Sea states.
    Status SEAD83 = tuvel::SEAD83;
    Status SEAF83 = tuvel::SEAF83;
    // Entries of type Status share one signature, so the compiler will not notice if, say, SEAS83
    // and SEAS83_FFT are exchanged.
    Status SEAS83 = tuvel::SEAS83;
    Status SEAS83_FFT = tuvel::SEAS83_FFT;
    Status CONSTRAINED_WAVE_SETUP = tuvel::CONSTRAINED_WAVE_SETUP;
    // The integer is passed by value and nothing is returned, so the driver gets no status back
    // from this call.
    void (*IMPACT_LOADS_REPORT)(int) = tuvel::IMPACT_LOADS_REPORT;
    // Load phase.
    void (*SETSIM)(int, int&) = tuvel::SETSIM;
    Status SURORG = tuvel::SURORG;
    Status SURORG_NEW = tuvel::SURORG_NEW;
    Status SLOA84 = tuvel::SLOA84;
    Status UNSUPPORTED_LOAD_OPTION = tuvel::UNSUPPORTED_LOAD_OPTION;
    Status SUML84 = tuvel::SUML84;
    Status HISLOA = tuvel::HISLOA;
    Status GF1436 = tuvel::GF1436;
    Status WRITE_GLOBAL_QIF_RESPONSE = tuvel::WRITE_GLOBAL_QIF_RESPONSE;
    Status SELECT_CHARACTERISTIC_STEP = tuvel::SELECT_CHARACTERISTIC_STEP;
    Status QORINP_DEPTH = tuvel::QORINP_DEPTH;
    Status KPRI84 = tuvel::KPRI84;
    Status KPRI84_IRREGULAR = tuvel::KPRI84_IRREGULAR;
    // End of the run.
    void (*IMPACT_ARRAYS_RELEASE)() = tuvel::IMPACT_ARRAYS_RELEASE;
    void (*SEAIN_DEALLOCATE)() = tuvel::SEAIN_DEALLOCATE;
    Status QORINP = tuvel::QORINP;
};

// Being an inline variable, the table is one object for the whole program. A replaced pointer
// stays in force for all later calls until it is put back.
inline PhaseCallees PHASE_CALLEES;

}  // namespace tuvel
