// Whole deterministic runs of one Airy wave on a pile, given on a first-layout SEA card, on a
// second-layout card with no SEAO card, and on a second-layout card with a SEAO card of factors 1:
// the three must load the pile alike, and not with nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "../structure/deck_run.hpp"

namespace {

// The listing of a run of the sea cards on the sample pile in 35 m of water.
std::string run(const std::string& sea_cards, fio_test::TempDir& dir) {
    const std::string d = dir.file("");
    const int rc = deck_run::run_on_sample_pile(d, "TUVEL\nMODE             0.0       1.0       1.0\nFMOD      Tuvel-\n"
                                                   "LONO             1.0\nHYDR\n"
                                                   "COEF        -1.00000  200.0000  0.700000  0.000000  2.000000\n"
                                                   "LOAD\nDPTH        35.00000\n" +
                                                       sea_cards + "END\n");
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << fio_test::slurp(d + "/stderr.txt");
    return d + "/deck.lis";
}

TEST(SecondLayoutSeaCard, WithoutASeaoCardLoadsLikeTheFirstLayout) {
    const struct {
        const char* name;
        const char* cards;
    } cases[] = {
        {"first layout", "SEA    1.0  0.0  5.0  9.000000  0.000000  0.000000  90.00000  -4.00000  0.000000\n"},
        {"second layout without SEAO", "SEA        1.00 1.00  5.000000  9.000000  0.000000  0.000000  90.00000  -4.00000\n"},
        {"second layout with SEAO", "SEA        1.00 1.00  5.000000  9.000000  0.000000  0.000000  90.00000  -4.00000\n"
                                    "SEAO       1.00 0.00 1.00 0.00 1.00 -1.0 0.00 0.00 0.00 0.00 0.00 0.00\n"},
    };
    std::vector<std::vector<std::string>> tables;
    for (const auto& c : cases) {
        fio_test::TempDir dir;
        ASSERT_TRUE(dir.ok());
        const auto listed = deck_run::step_tables(run(c.cards, dir));
        ASSERT_EQ(listed.size(), 1u) << c.name;
        ASSERT_EQ(listed[0].size(), 4u) << c.name;
        tables.push_back(listed[0]);
    }
    // The first layout's base shear is that of the wave: not 0 at every phase.
    double largest = 0;
    for (const std::string& row : tables[0]) {
        std::istringstream s(row);
        double step = 0, phase = 0, lx = 0;
        s >> step >> phase >> lx;
        largest = std::max(largest, std::abs(lx));
    }
    EXPECT_GT(largest, 1000.0);
    EXPECT_EQ(tables[1], tables[0]) << cases[1].name;
    EXPECT_EQ(tables[2], tables[0]) << cases[2].name;
}

}  // namespace
