// Decks whose water depths carry identifiers, run by the built program: a mix of zero and
// non-zero identifiers is reported by the processing after reading and ends with input errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/temp_dir.hpp"

namespace {

struct ProgramRun {
    int exit_code = -1;
    std::string listing;
};

ProgramRun run_program(const std::string& deck) {
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    std::ofstream(d + "/Tuvel.inp") << deck;
    const std::string cmd = "cd '" + d + "' && '" + std::string(TUVEL_BINARY_DIR) + "/tuvel' >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    ProgramRun r;
    r.exit_code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(d + "/Tuvel.lis");
    std::stringstream s;
    s << in.rdbuf();
    r.listing = s.str();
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

}  // namespace
