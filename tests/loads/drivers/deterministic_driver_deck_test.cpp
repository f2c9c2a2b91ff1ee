// Whole deterministic runs on a pile whose drag and inertia coefficients depend on the
// Keulegan-Carpenter number, which the linear estimate of the largest particle velocity gives for
// every wave theory: a fifth-order Stokes sea state must load the pile alike whether it runs alone
// or after an Airy sea state of any kinematics option.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "../../platform/temp_dir.hpp"
#include "../../structure/deck_run.hpp"

namespace {

// The load summary's step tables of the sea cards (H 5 m, T 9 s, 4 phases of 90 degrees) on the
// sample pile in 35 m of water, drag and inertia coefficients by the Keulegan-Carpenter number.
std::vector<std::vector<std::string>> step_tables(const std::vector<std::string>& theories) {
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    std::string deck = "TUVEL\nMODE             0.0       1.0       1.0\nFMOD      Tuvel-\nLONO             1.0\nHYDR\n"
                       "CDRG   2.0       0.0       2.0       0.5      20.0       1.5\n"
                       "CMAS   2.0       0.0       2.0       2.0      20.0       1.2\n"
                       "LOAD\nDPTH        35.00000\n";
    for (const std::string& theory : theories)
        deck += "SEA  " + theory + "  0.0  5.0  9.000000  0.000000  0.000000  90.00000  -4.00000  0.000000\n";
    const int rc = deck_run::run_on_sample_pile(d, deck + "END\n");
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << fio_test::slurp(d + "/stderr.txt");
    return deck_run::step_tables(d + "/deck.lis");
}

TEST(DeterministicDriverDeck, AStokesSeaStateAfterAnAiryOneLoadsAsItDoesAlone) {
    const auto alone = step_tables({"  5.0"});
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_EQ(alone[0].size(), 4u);
    for (const char* airy : {"  1.0", "  1.1", "  1.2", "  1.3"}) {
        const auto after = step_tables({airy, "  5.0"});
        ASSERT_EQ(after.size(), 2u) << airy;
        EXPECT_EQ(after[1], alone[0]) << "after Airy " << airy;
    }
}

}  // namespace
