// The run options applied for the whole run after the structure weight.
#include <gtest/gtest.h>

#include "state/run/load_switches.hpp"
#include "frame/run_options.hpp"
#include "structure/structure_preparation.hpp"

namespace {

using namespace tuvel;

// Runs APPLY_SWITCH_OPTIONS on global blocks for pairs of loadmor and segment count, and expects
// -1 exactly where loadmor is 0, whatever the segment count. Since the blocks are shared state,
// each case starts from cleared switches and logicals, and the end clears all three blocks again.
TEST(RunSwitches, OnlyLoadmorZeroSwitchesWaveAndCurrentOff) {
    const struct {
        int loadmor, num_seg;
        int off;
    } cases[] = {{0, 0, -1}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {1, 5, 0}, {0, 5, -1}};
    for (const auto& c : cases) {
        LOAD_SWITCHES = LoadSwitchesBlock{};
        LOAD_LOGICALS = LoadLogicalsBlock{};
        LOAD_SWITCHES.SLOT(SLOT_LOADMOR) = c.loadmor;
        RUN_OPTION_STATE.NUM_SEG = c.num_seg;
        const LoadSwitchesBlock before = LOAD_SWITCHES;
        APPLY_SWITCH_OPTIONS();
        EXPECT_EQ(LOAD_LOGICALS.WAVE_CURRENT_OFF, c.off) << c.loadmor << " " << c.num_seg;
        EXPECT_EQ(LOAD_LOGICALS.GRID_SEA_PATH, 0);
        // The switches are input only: the copy taken before the call must still match.
        EXPECT_EQ(LOAD_SWITCHES.SLOT.v, before.SLOT.v);
    }
    LOAD_LOGICALS.WAVE_CURRENT_OFF = -1;   // once set, it stays for the run
    LOAD_SWITCHES.SLOT(SLOT_LOADMOR) = 1;
    APPLY_SWITCH_OPTIONS();
    EXPECT_EQ(LOAD_LOGICALS.WAVE_CURRENT_OFF, -1);
    LOAD_SWITCHES = LoadSwitchesBlock{};
    LOAD_LOGICALS = LoadLogicalsBlock{};
    RUN_OPTION_STATE = RunOptionStateBlock{};
}

}  // namespace
