// A stream-function wave on a uniform current, run end to end: the wave is solved in the frame
// that moves with the current, at the period an observer moving with the current sees. Seen from
// that frame it is the same wave as a stream-function wave of that period on still water: the
// same length and crest. The period follows from the linear Doppler relation.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../frame/listing_lines.hpp"
#include "../structure/deck_run.hpp"

namespace {

namespace fs = std::filesystem;

// The numbers after the theory name on the stream-function line of the wave table.
std::vector<double> wave_line(const std::string& deck) {
    std::string tmpl = (fs::temp_directory_path() / "sfcurXXXXXX").string();
    const std::string d = mkdtemp(tmpl.data());
    std::ofstream(d + "/deck.inp") << deck;
    fs::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/Tuvel-T1.FEM", d + "/Tuvel-T1.FEM");
    const int rc = deck_run::run_program(d, "deck.inp", "deck.lis");
    const auto lis = listing_lines::read_lines(d + "/deck.lis");
    fs::remove_all(d);
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
    std::vector<double> v;
    for (const auto& l : lis) {
        const std::size_t at = l.find("STREAM FUN");
        if (l.rfind("   1 ", 0) != 0 || at == std::string::npos) continue;
        std::istringstream row(l.substr(at + 10));
        for (double x; row >> x;) v.push_back(x);
        break;
    }
    return v;
}

std::string deck(const std::string& current, const std::string& period, const char* table, const char* interaction) {
    return "TUVEL\n"
           "TITL Stream-function wave of 15 m in 30 m of water\n"
           "MODE      0.0       1.0       1.0\n"
           "FMOD      Tuvel-\n"
           "LOAD\n" +
           current +
           "DPTH            30.0\n"
           "SEA           1 6.08      15.0" + period + "       0.0       0.0      30.0     -12.0\n"
           "SEAO          1  0.0  1.0" + table + "  1.0    0    0    0    0    0    0" + interaction + "\n"
           "END\n";
}

TEST(StreamFunctionCurrentDeck, WaveOnAUniformCurrentIsTheStillWaterWaveOfTheApparentPeriod) {
    const double g = 9.81, d = 30.0, U = 2.0, T = 12.0;
    // Apparent period: 2 pi / T = sigma + k U with sigma^2 = g k tanh(k d), by bisection on k.
    const double w = 2.0 * M_PI / T;
    double lo = 1e-4, hi = 1.0;
    for (int i = 0; i < 200; ++i) {
        const double k = 0.5 * (lo + hi);
        (std::sqrt(g * k * std::tanh(k * d)) + k * U > w ? hi : lo) = k;
    }
    const double k = 0.5 * (lo + hi);
    const double T_app = 2.0 * M_PI / std::sqrt(g * k * std::tanh(k * d));

    // A 2 m/s current from the sea bed to above the surface; the actual period given and governing
    // the phase speed (interaction code 11).
    const std::string current = "CRNT     1       2.0       0.0       0.0       0.0\n"
                                "CRNT     1       2.0       0.0       0.0     100.0\n";
    const auto on = wave_line(deck(current, "      12.0", "    1", " 11.0"));
    char field[16];
    std::snprintf(field, sizeof field, "%10.6f", T_app);
    const auto still = wave_line(deck("", field, "    0", "  0.0"));

    // On the current: actual and apparent period, height, length, d/L, H/L, crest and trough
    // elevation, half-wave durations; on still water the same without the apparent period.
    ASSERT_EQ(on.size(), 10u);
    ASSERT_EQ(still.size(), 9u);
    EXPECT_EQ(on[0], 12.0);
    EXPECT_NEAR(on[1], T_app, 0.005);
    EXPECT_NEAR(on[3], still[2], 2e-5 * still[2]);   // wave length
    EXPECT_NEAR(on[6], still[5], 2e-4);              // crest elevation above the sea bed
    EXPECT_NEAR(on[7], still[6], 2e-4);              // trough elevation
    // The current makes the wave longer than the still-water wave of the actual period.
    const auto plain = wave_line(deck("", "      12.0", "    0", "  0.0"));
    ASSERT_EQ(plain.size(), 9u);
    EXPECT_GT(on[3], plain[2] * 1.1);
}

}  // namespace
