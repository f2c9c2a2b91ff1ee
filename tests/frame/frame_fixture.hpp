/*
 * Replaces the routines behind PHASE_CALLEES with lambdas that note their call in RECORDER and
 * hand back a preset status, so a test can run the phase driver and then check which calls it made
 * and in what order. SetUp moves the process into a new directory, resets the global blocks,
 * installs the fakes and opens unit 6 on a file there; TearDown closes the units and goes back.
 * All this state belongs to the whole process, so a derived fixture has to run this SetUp before
 * it sets its own values.
 */
#pragma once
// Test fixture of the program frame: a fresh temporary working directory, the listing on unit 6
// in a file there, the shared blocks at their program-start state, and recording fakes for the
// routines the phase driver calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "database/vur/control_block.hpp"
#include "state/deck/card_counts.hpp"
#include "state/deck/debug_table.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "frame/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "frame/phase_callees.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/superelement_selection.hpp"
#include "frame/work_arrays.hpp"
#include "state/run/impact_switches.hpp"
#include "platform/fortran_io.hpp"
#include "shell/entry.hpp"
#include "state/run/load_pass_state.hpp"
#include "structure/marine_growth.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "state/sea/seain_fft_state.hpp"

#include "listing_lines.hpp"

namespace frame_test {

// Calls seen by the fakes, and the status each fake returns (0 unless set).
struct Recorder {
    // Entries stand in call order. Some fakes add argument values to the text, so an exact
    // comparison must expect that longer form.
    std::vector<std::string> calls;
    // The key is the name a fake passes to status_of. For MAOP02 the value is not a status but the
    // first argument at which the fake fails.
    std::map<std::string, int> fail;
    // The call is recorded before the status is looked up, so a call that is set to fail still
    // appears in the list.
    int status_of(const std::string& name) {
        calls.push_back(name);
        const auto it = fail.find(name);
        return it == fail.end() ? 0 : it->second;
    }
    // Only whole strings match: count("MAOP02") stays 0, because that fake records its arguments
    // in the same string.
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name;
        return n;
    }
};
inline Recorder RECORDER;

// The lambda captures nothing, as RECORDER is a global. #NAME makes the routine's name both the
// recorded text and the key in fail.
#define FRAME_FAKE(NAME) [](int& s) { s = RECORDER.status_of(#NAME); }

inline void install_fakes() {
    using namespace tuvel;
    PhaseCallees& c = PHASE_CALLEES;
    c.READ_COMMAND_INPUT = [](int&, int& s) { s = RECORDER.status_of("READ_COMMAND_INPUT"); };
    c.GPRP81 = [](int&, int& s) { s = RECORDER.status_of("GPRP81"); };
    c.SPRD81 = FRAME_FAKE(SPRD81);
    c.SPRF81 = FRAME_FAKE(SPRF81);
    c.SPRS81 = FRAME_FAKE(SPRS81);
    c.QIFTOL = [](int, int, int&, const Table1<int, 2>&, int, std::span<const int>, int& s) {
        s = RECORDER.status_of("QIFTOL");
    };
    // There is no status argument, so a failure goes through SAFE.IERR. With fail["MAOP02"] = 3
    // only the call with i = 3 sets -202; other calls leave IERR as it was.
    c.MAOP02 = [](int i, int, int unit, std::string_view, std::string_view st) {
        RECORDER.calls.push_back("MAOP02 " + std::to_string(i) + " " + std::to_string(unit) + " " + std::string(st));
        const auto it = RECORDER.fail.find("MAOP02");
        if (it != RECORDER.fail.end() && it->second == i) SAFE.IERR = -202;
    };
    // IERR is written on each call, so without a preset failure this fake puts 0 over an earlier
    // error value.
    c.MACL02 = [](int) { SAFE.IERR = RECORDER.status_of("MACL02"); };
    c.GEOQIN = [](const FText<40>&, int, int, int, int& s) { s = RECORDER.status_of("GEOQIN"); };
    c.GEOSET = [](const FText<40>&, int, int, int& s) { s = RECORDER.status_of("GEOSET"); };
    // The count 2 comes back both in the argument and as the return value; an entry in fail has no
    // effect here.
    c.GEO_SUPERELEMENT_COUNT = [](int& n) { n = 2; RECORDER.calls.push_back("GEO_SUPERELEMENT_COUNT"); return n; };
    c.getStructData = FRAME_FAKE(getStructData);
    c.DETERMINE_STRUCTURE_WEIGHT = FRAME_FAKE(DETERMINE_STRUCTURE_WEIGHT);
    c.APPLY_SWITCH_OPTIONS = [] { RECORDER.calls.push_back("APPLY_SWITCH_OPTIONS"); };
    c.EXTRACT_MARINE_GROWTH = FRAME_FAKE(EXTRACT_MARINE_GROWTH);
    c.FINISH_MGRW_TABLE = FRAME_FAKE(FINISH_MGRW_TABLE);
    c.SEAD83 = FRAME_FAKE(SEAD83);
    c.SEAF83 = FRAME_FAKE(SEAF83);
    c.SEAS83 = FRAME_FAKE(SEAS83);
    c.SEAS83_FFT = FRAME_FAKE(SEAS83_FFT);
    c.CONSTRAINED_WAVE_SETUP = FRAME_FAKE(CONSTRAINED_WAVE_SETUP);
    c.IMPACT_LOADS_REPORT = [](int) { RECORDER.calls.push_back("IMPACT_LOADS_REPORT"); };
    c.SETSIM = [](int, int& s) { s = RECORDER.status_of("SETSIM"); };
    c.SURORG = FRAME_FAKE(SURORG);
    c.SURORG_NEW = FRAME_FAKE(SURORG_NEW);
    // Each call leaves two entries, the plain name and then the RUN_CONTROL values at that moment,
    // which could not be recovered once the driver has moved on to another pass.
    c.SLOA84 = [](int& s) {
        s = RECORDER.status_of("SLOA84");
        RECORDER.calls.push_back("SLOA84 pass=" + std::to_string(RUN_CONTROL.PASS_COUNTER) + " write=" +
                                 std::to_string(RUN_CONTROL.WRITE_LOADS) + " first=" +
                                 std::to_string(RUN_CONTROL.FIRST_PASS));
    };
    c.SUML84 = FRAME_FAKE(SUML84);
    c.HISLOA = FRAME_FAKE(HISLOA);
    c.GF1436 = FRAME_FAKE(GF1436);
    c.WRITE_GLOBAL_QIF_RESPONSE = FRAME_FAKE(WRITE_GLOBAL_QIF_RESPONSE);
    c.SELECT_CHARACTERISTIC_STEP = FRAME_FAKE(SELECT_CHARACTERISTIC_STEP);
    c.QORINP_DEPTH = FRAME_FAKE(QORINP_DEPTH);
    c.KPRI84 = FRAME_FAKE(KPRI84);
    c.KPRI84_IRREGULAR = FRAME_FAKE(KPRI84_IRREGULAR);
    c.IMPACT_ARRAYS_RELEASE = [] { RECORDER.calls.push_back("IMPACT_ARRAYS_RELEASE"); };
    c.SEAIN_DEALLOCATE = [] { RECORDER.calls.push_back("SEAIN_DEALLOCATE"); };
    c.QORINP = FRAME_FAKE(QORINP);
}

using listing_lines::count_lines;
using listing_lines::find_line;
using listing_lines::read_lines;

class FrameTest : public ::testing::Test {
protected:
    std::string old_dir_;
    std::string dir_;

    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "frameXXXXXX").string();
        // mkdtemp writes the unique ending over the six X characters in place, so it needs the
        // string's own writable buffer.
        dir_ = mkdtemp(tmpl.data());
        std::filesystem::current_path(dir_);
        using namespace tuvel;
        RUN_CONTROL = RunControlBlock{};
        CARD_COUNTS = CardCountsBlock{};
        DPTH = DepthTableBlock{};
        DBUG = DebugTableBlock{};
        LOAD_SWITCHES = LoadSwitchesBlock{};
        LOAD_LOGICALS = LoadLogicalsBlock{};
        IMPACT_SWITCHES = ImpactSwitchesBlock{};
        SEAIN_FFT_STATE = SeainFftStateBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        WAVE_LIST_COUNTERS = WaveListCountersBlock{};
        MGRW_MODULE = MgrwModuleBlock{};
        IDPTH = 1;
        SELI_LIST = SuperelementSelectionBlock{};
        SAFE.reset();
        LISTING_DEFAULTS();
        INIT_PAGE_CONTROL();
        WINDOW_SHELL.run_end_code = -99;
        RECORDER = Recorder{};
        // Emptying the table first keeps a callee that a former test installed from staying in a
        // slot that install_fakes does not set.
        PHASE_CALLEES = PhaseCallees{};
        install_fakes();
        // The file name is relative, so the working directory must already be the temporary one.
        open_listing();
    }
    void TearDown() override {
        fio::close_unit(6);
        fio::close_unit(940);
        tuvel::PHASE_CALLEES = tuvel::PhaseCallees{};
        // The process leaves the directory before it is deleted.
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
    }
    // REPLACE starts an empty file, so opening again after listing() drops the earlier text. A
    // failed ASSERT leaves only this function, not the test that called it.
    void open_listing() {
        fio::OpenOptions o;
        o.file = "listing.lis";
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(6, o), 0);
    }
    // The listing written so far (the unit is closed).
    std::vector<std::string> listing() {
        // Closing the unit brings buffered text into the file. A test that runs more output
        // afterwards must call open_listing() again.
        fio::close_unit(6);
        return read_lines("listing.lis");
    }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }
};

}  // namespace frame_test
