// Decks whose water depths carry identifiers, run by the built program: a mix of zero and
// non-zero identifiers is reported by the processing after reading and ends with input errors;
// a full run with a wave used at the second depth only computes both depths.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"

namespace {

struct ProgramRun {
    int exit_code = -1;
    std::string listing;
    std::string card_file;   // "Tuvel-S1.FEM", empty when not written
};

// Runs the deck in a fresh directory, with the files of `models` (examples/) beside it.
ProgramRun run_program(const std::string& deck, std::initializer_list<const char*> models = {}) {
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    std::ofstream(d + "/Tuvel.inp") << deck;
    for (const char* model : models)
        fio_test::spit(d + "/" + model, fio_test::slurp(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/" + model));
    const std::string cmd = "cd '" + d + "' && '" + std::string(TUVEL_BINARY_DIR) + "/tuvel' >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    ProgramRun r;
    r.exit_code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(d + "/Tuvel.lis");
    std::stringstream s;
    s << in.rdbuf();
    r.listing = s.str();
    r.card_file = fio_test::slurp(d + "/Tuvel-S1.FEM");
    return r;
}

const char* const DECK =
    "TUVEL\n"
    "CHCK\n"
    "GEOM\n"
    "NODE              1.       0.0       0.0       0.0\n"
    "NODE              2.       0.0       0.0     120.0\n"
    "MEMB              1.        1.        2.        1.\n"
    "DIAM              1.       2.0\n"
    "LOAD\n"
    "DPTH           100.0   %1\n"
    "DPTH           110.0   %2\n"
    "SEA    1.0  0.0 10.0      12.0       0.0       0.0      30.0     -12.0       0.0\n"
    "END\n";

std::string deck(const char* id1, const char* id2) {
    std::string s = DECK;
    s.replace(s.find("%1"), 2, id1);
    s.replace(s.find("%2"), 2, id2);
    return s;
}

TEST(DepthIdentifierDeck, MixedIdentifiersEndWithTheReasonAndInputErrors) {
    const ProgramRun r = run_program(deck("0.", "5."));
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.listing.find("    *** ERROR : ZERO AND NON-ZERO DEPTH INDECES USED - CARD *DPTH*"), std::string::npos);
    EXPECT_NE(r.listing.find(" I N P U T   E R R O R S   D E T E C T E D "), std::string::npos);
}

TEST(DepthIdentifierDeck, WithoutIdentifiersTheDataCheckEndsNormally) {
    const ProgramRun r = run_program(deck("0.", "0."));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.listing.find(" E N D   O F   D A T A   C H E C K"), std::string::npos);
    EXPECT_EQ(r.listing.find("DEPTH INDECES"), std::string::npos);
}

// The pile of Tuvel-T1.FEM at two depths with identifiers 1 and 2; wave 1 (H 10, T 12) belongs
// to depth 1, wave 2 (H 8, T 10) to depth 2 only, by the depth identifier of their SEAO cards.
const char* const TWO_DEPTH_DECK =
    "TUVEL\n"
    "MODE      0.0       1.0       1.0\n"
    "LONO           101\n"
    "FMOD      Tuvel-\n"
    "LOAD\n"
    "DPTH           100.0   1.\n"
    "DPTH           110.0   2.\n"
    "SEA           1  1.0     10.00     12.00      0.00      0.00     30.00    -12.00\n"
    "SEA           2  1.0      8.00     10.00      0.00      0.00     30.00    -12.00\n"
    "SEAO        1.0  0.0  1.0  0.0  1.0 -1.0  0.0  0.0  0.0  0.0  1.0  0.0\n"
    "SEAO        2.0  0.0  1.0  0.0  1.0 -1.0  0.0  0.0  0.0  0.0  2.0  0.0\n"
    "END\n";

// The SEAS cards of a card file: (wave height, period, water depth) of each, in file order. A
// card's continuation lines start with a blank name and a marker field, which is left out.
std::vector<std::array<double, 3>> seas_cards(const std::string& file) {
    std::vector<std::array<double, 3>> cards;
    std::istringstream in(file);
    std::vector<double> values;
    bool seas = false;
    const auto close = [&] {
        if (seas && values.size() >= 9) cards.push_back({values[6], values[7], values[8]});
        seas = false;
        values.clear();
    };
    for (std::string line; std::getline(in, line);) {
        const std::string name = line.substr(0, std::min<std::size_t>(8, line.size()));
        const bool continuation = name.find_first_not_of(' ') == std::string::npos;
        if (!continuation) {
            close();
            seas = name.rfind("SEAS", 0) == 0;
        }
        std::istringstream numbers(line.size() > 8 ? line.substr(8) : std::string());
        double marker = 0;
        if (continuation) numbers >> marker;
        for (double x; numbers >> x;) values.push_back(x);
    }
    close();
    return cards;
}

TEST(DepthIdentifierDeck, AWaveUsedAtTheSecondDepthOnlyRunsBothDepths) {
    const ProgramRun r = run_program(TWO_DEPTH_DECK, {"Tuvel-T1.FEM"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.listing.find(" P R O G R A M   N O R M A L   E N D"), std::string::npos);
    EXPECT_EQ(r.listing.find("ERROR RETURN FROM"), std::string::npos);
    // One sea state per depth: the deck's wave at its own depth.
    const auto cards = seas_cards(r.card_file);
    ASSERT_EQ(cards.size(), 2u) << r.card_file;
    const std::array<double, 3> expected[] = {{10.0, 12.0, 100.0}, {8.0, 10.0, 110.0}};
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(cards[i][k], expected[i][k]) << i << " " << k;
}

}  // namespace
