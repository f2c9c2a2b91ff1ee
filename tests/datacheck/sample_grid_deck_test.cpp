// The grid-path sample deck: read by the command input, whose load data check selects the grid path
// for its SEASIM card without a time step, then its sea state set up on the grid path.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "deck_runner.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/load_switches.hpp"
#include "frame/phase_driver.hpp"
#include "frame/sea_input.hpp"
#include "state/run/simulation_control.hpp"
#include "timesim/simulated_sea_states.hpp"
#include "waves/sea_states.hpp"

namespace {

std::vector<std::string> example_cards(const std::string& name) {
    std::vector<std::string> cards;
    std::ifstream in(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/" + name);
    for (std::string l; std::getline(in, l);) cards.push_back(l);
    return cards;
}

TEST(SampleGridDeck, GeneratesItsSeaOnTheGrid) {
    const std::vector<std::string> cards = example_cards("timesim-grid.inp");
    ASSERT_FALSE(cards.empty());
    const deck_test::DeckRun r = deck_test::run_deck(
        cards,
        [](deck_test::Probe& p) {
            int status = 0;
            tuvel::SPRS81(status);
            p.put("sprs81", status);
            tuvel::OPNDHS(status);
            p.put("opndhs", status);
            tuvel::WATER_DEPTH_STATE.DEPTH = 100.0f;
            tuvel::SEAS83(status);
            p.put("seas83", status);
            p.put("dt", tuvel::SEASTS(7));
            p.put("grid", tuvel::LOAD_LOGICALS.GRID_SEA_PATH);
        });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.integer("grid"), -1);
    EXPECT_EQ(r.integer("sprs81"), 0);
    EXPECT_EQ(r.integer("opndhs"), 0);
    EXPECT_EQ(r.integer("seas83"), 0);
    long allocated = -1, written = -1;
    for (const std::string& l : r.listing) {
        if (l.rfind("       NUMBER OF WORDS ALLOCATED ON MDFILE: ", 0) == 0) allocated = std::stol(l.substr(44));
        if (l.rfind("       NUMBER OF WORDS WRITTEN ON MDFILE  : ", 0) == 0) written = std::stol(l.substr(44));
    }
    // TCUT 2: DELTAT 1 s; 200 s need 2^8 steps.
    EXPECT_EQ(allocated, 13725L * 256 + 32 * 128 + 23038);
    EXPECT_EQ(r.real("dt"), 0.25);
    EXPECT_GT(written, 0);
}

}  // namespace
