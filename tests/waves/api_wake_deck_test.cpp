// The pile job of examples/ with an API card, run end to end with the local-data listings on
// (second OPTI card, option 9 = 2). Without a current the wake model's Keulegan-Carpenter number
// is that of a full cycle of twice the half-cycle: KC = 2 UM0 THALF / D. For a linear wave the
// crest and the trough each last half the period, so every row of "pileLocalData_3.lis" must
// hold KC = UM0 T / D with the maximum orbital velocity UM0 printed beside it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../structure/deck_run.hpp"

namespace {

const std::string EXAMPLES = std::string(TUVEL_TEST_DATA_DIR) + "/../examples/";

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Inserts text before the first occurrence of marker; fails the test when the marker is missing.
void insert_before(std::string& deck, const std::string& marker, const std::string& text) {
    const auto at = deck.find(marker);
    ASSERT_NE(at, std::string::npos) << marker;
    deck.insert(at, text);
}

}  // namespace

TEST(ApiWakeDeck, KeuleganCarpenterNumberOfALinearWaveUsesHalfThePeriod) {
    constexpr double T = 11.0, D = 1.5;   // the pile job's wave period and pile diameter
    std::string deck = slurp(EXAMPLES + "pile.inp");
    insert_before(deck, "GEOM\n",
                  "OPTI      0.0       0.0       0.0       0.0       0.0       0.0       0.0\n"
                  "OPTI      0.0       2.0\n");
    insert_before(deck, "SPEC     1", "API         0.   0.  15.   0.\n");

    const std::string dir = std::filesystem::absolute("api_wake_deck").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    std::ofstream(dir + "/api.inp") << deck;
    std::filesystem::copy_file(EXAMPLES + "pileT1.FEM", dir + "/pileT1.FEM");
    const int rc = deck_run::run_program(dir, "api.inp", "api.lis");
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0);

    // Rows: sea state, step, member, roughness, growth thickness, KC, two current components, UM0.
    std::ifstream in(dir + "/pileLocalData_3.lis");
    ASSERT_TRUE(in.good());
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::vector<double> v;
        for (double x; s >> x;) v.push_back(x);
        if (v.size() != 9 || !s.eof() || line.find('E') == std::string::npos) continue;   // legends, headers
        ++rows;
        const double kc = v[5], um0 = v[8];
        ASSERT_GT(um0, 0.0) << line;
        EXPECT_EQ(v[6], 0.0) << line;
        EXPECT_NEAR(kc, um0 * T / D, 2e-5 * um0 * T / D) << line;
    }
    EXPECT_GT(rows, 0);
}
