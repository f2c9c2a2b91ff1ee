// Time simulations on the FFT sea of the main job's jacket (132 members, braces at the still-water
// level of 50 m, so that members cross the surface on every step), run by the program from a deck to
// its loads file: the loads file of each kind of sea is the one the program wrote before its
// surface-crossing steps were made faster, and special option 14 (the own radix-2 transform) gives
// the loads of the library transform to single-precision rounding.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../../platform/temp_dir.hpp"
#include "../../structure/deck_run.hpp"

namespace {

struct Sea {
    const char* name;
    const char* seas;    // the SEAS card
    const char* extra;   // cards between SPEC and LOAS
    const char* loas;    // the LOAS card
};

// JONSWAP Hs 8 m, Tp 9 s, heading 30 degrees, 600 s at 0.25 s; loads from 100 s over two steps
// of 0.25 s with the total load histories.
constexpr const char* LONG_CRESTED = "SEAS    0.       0.0       2.0       1.0      30.0     600.0   12345.0       2.0      0.25";
constexpr const char* LOAS = "LOAS           100.0       1.0      0.25       0.0       0.0       3.0       0.0       0.0       0.0";

std::string deck(const Sea& s, const char* options = "") {
    std::string d = "TUVEL\nTITL Crossing steps of the jacket\nMODE      0.0       1.0       1.0\nFMOD      jacket\n";
    d += "FWAV      jacket                                   FORMATTED\n";
    d += options;
    d += "HYDR\nCOEF           -10.0      70.0       0.7       0.0       2.0\nLOAD\nDPTH            50.0\n";
    d += std::string(s.seas) + "\n";
    d += "SPEC     1       8.0       9.0      0.07      0.09       0.0       3.3       2.0\n";
    d += s.extra;
    d += std::string(s.loas) + "\nEND\n";
    return d;
}

struct DeckResult {
    int code = -1;
    std::vector<std::string> loads;   // the lines of the loads file
};

DeckResult run(const std::string& text) {
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    std::ofstream(d + "/deck.inp") << text;
    std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/jacketT1.FEM", d + "/jacketT1.FEM");
    const int rc = deck_run::run_program(d, "deck.inp", "deck.lis");
    DeckResult r;
    r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(d + "/jacketL1.FEM");
    for (std::string line; std::getline(in, line);) r.loads.push_back(line);
    return r;
}

// FNV-1a digest of the lines (each with its newline) other than the run's date, computer and user
// texts, and their count.
std::pair<std::uint64_t, int> digest(const std::vector<std::string>& lines) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    int n = 0;
    for (const std::string& line : lines) {
        if (line.find("DATE:") != std::string::npos || line.find("COMPUTER:") != std::string::npos ||
            line.find("USER:") != std::string::npos)
            continue;
        ++n;
        for (const char c : line + "\n") {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ull;
        }
    }
    return {h, n};
}

// The loads files of the long-crested sea, with Wheeler stretching, of five directions and with an
// embedded stream-function wave, against the digests of the files the program wrote on the same
// decks before the single-instant kinematics kept their work from point to point.
TEST(FftJacketDeck, LoadsFilesAreThoseOfTheSummedKinematics) {
    struct Case {
        Sea sea;
        std::uint64_t digest;
        int lines;
    };
    const Case cases[] = {
        {{"long-crested", LONG_CRESTED, "", LOAS}, 0xb6cc4aeb00817dd6ull, 3972},
        {{"Wheeler stretching", LONG_CRESTED, "",
          "LOAS           100.0       1.0      0.25       0.0       0.0       3.0       0.0       1.0       0.0"},
         0xfceba59014476528ull, 3972},
        {{"five directions", "SEAS    0.       0.0       2.0       5.0      30.0     600.0   12345.0       2.0      0.25",
          "ERG             0.1       0.2       0.4       0.2       0.1\n", LOAS},
         0x78eaaccc800469b0ull, 4325},
        {{"constrained wave", LONG_CRESTED,
          "WAVC   3.     101.0      10.0      12.0       0.0       0.0  4.0  1.0  8.0  1.0\n", LOAS},
         0x808c7abd68a19fb9ull, 4226},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sea.name);
        const DeckResult r = run(deck(c.sea));
        EXPECT_EQ(r.code, 0);
        const auto [h, n] = digest(r.loads);
        EXPECT_EQ(n, c.lines);
        EXPECT_EQ(h, c.digest);
    }
}

// BELOAD1 values of a loads file in the order written (the records' text read as numbers).
std::vector<double> beam_loads(const std::vector<std::string>& lines) {
    std::vector<double> v;
    bool in_record = false;
    for (const std::string& line : lines) {
        const std::string name = line.substr(0, 8);
        if (name.find_first_not_of(' ') != std::string::npos) in_record = name.rfind("BELOAD1", 0) == 0;
        if (!in_record) continue;
        for (std::size_t at = 8; at + 16 <= line.size(); at += 16) v.push_back(std::stod(line.substr(at, 16)));
    }
    return v;
}

// Special option 14 selects the own transform for every series of the run: the loads differ from
// the library transform's, by less than 1e-4 of the largest load value.
TEST(FftJacketDeck, OwnTransformGivesTheLoadsOfTheLibraryTransform) {
    const Sea sea{"long-crested", LONG_CRESTED, "", LOAS};
    const DeckResult library = run(deck(sea));
    const DeckResult own = run(deck(sea, "OPTI      0.0       0.0       0.0       0.0       0.0       0.0       0.0\n"
                                  "OPTI      0.0       0.0       0.0       0.0       0.0       0.0       1.0\n"));
    EXPECT_EQ(library.code, 0);
    EXPECT_EQ(own.code, 0);
    const std::vector<double> a = beam_loads(library.loads), b = beam_loads(own.loads);
    ASSERT_GT(a.size(), 1000u);
    ASSERT_EQ(a.size(), b.size());
    double largest = 0.0, difference = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        largest = std::max(largest, std::fabs(a[i]));
        difference = std::max(difference, std::fabs(a[i] - b[i]));
    }
    EXPECT_GT(difference, 0.0);
    EXPECT_LT(difference, 1e-4 * largest);
}

}  // namespace
