// Whole deterministic runs that print the kinematics of several Airy sea states of one wave but of
// different kinematics options: every sea state's CSV file must hold the linear-wave kinematics of
// its own option, whichever order the sea states come in, computed here in double precision.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../frame/listing_lines.hpp"
#include "../platform/temp_dir.hpp"
#include "../structure/deck_run.hpp"

namespace {

using listing_lines::read_lines;

constexpr double GRAV = 9.81;   // the program's default gravity
constexpr double DEPTH = 35.0, HEIGHT = 5.0, PERIOD = 9.0;
// One point 20 m above the sea bed (under still water at every phase) and one 1.5 m above still
// water (wet under the crest, dry in the trough, where the printout takes the surface).
constexpr double POINT_Z[] = {20.0, 36.5};

// Linear wave in water of depth DEPTH, crest at x = 0 at t = 0, travelling along x. The tenths
// digit of the theory code selects the level the linear formulas are taken at: 1.0 and 1.1 cut
// them off at still water, 1.2 carries them on above it, 1.3 stretches the water column from the
// sea bed to the instantaneous surface onto the sea bed to still water (Wheeler).
struct Airy {
    double w = 2 * M_PI / PERIOD, k = 0, a = HEIGHT / 2;

    Airy() {
        k = w * w / GRAV;
        for (int i = 0; i < 200; ++i) k = w * w / (GRAV * std::tanh(k * DEPTH));
    }
    double surface(double t) const { return DEPTH + a * std::cos(-w * t); }
    // VX, VZ, AX, AZ at height z above the sea bed at time t (z at or below the surface).
    std::vector<double> kinematics(int option, double z, double t) const {
        const double th = -w * t, eta = a * std::cos(th);
        double zc = z;
        if (option <= 1) zc = std::min(z, DEPTH);
        if (option == 3) zc = DEPTH + (z - DEPTH - eta) / (1 + eta / DEPTH);
        const double fc = a * std::cosh(k * zc) / std::sinh(k * DEPTH);
        const double fs = a * std::sinh(k * zc) / std::sinh(k * DEPTH);
        return {w * fc * std::cos(th), w * fs * std::sin(th), w * w * fc * std::sin(th), -w * w * fs * std::cos(th)};
    }
};

// The numbers of a CSV line.
std::vector<double> numbers(const std::string& line) {
    std::vector<double> v;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ';');) v.push_back(std::stod(f));
    return v;
}

// A deck of one Airy sea state per option in the order given (H 5 m, T 9 s, 12 phases of
// 30 degrees, heading 0), each with a SEAO card of factors 1, and the two points.
std::string deck(const std::vector<int>& options) {
    std::string d = "TUVEL\nMODE             0.0       1.0       1.0\nFMOD      Tuvel-\nLONO             1.0\n"
                    "LOAD\nDPTH        35.00000\n";
    char card[96];
    for (std::size_t i = 0; i < options.size(); ++i) {
        std::snprintf(card, sizeof card, "SEA       %5.2f%5.2f  5.000000  9.000000  0.000000  0.000000  30.00000  -12.0000\n",
                      static_cast<double>(i + 1), 1.0 + 0.1 * options[i]);
        d += card;
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        std::snprintf(card, sizeof card, "SEAO      %5.2f 0.00 1.00 0.00 1.00 -1.0 0.00 0.00 0.00 0.00 0.00 0.00\n",
                      static_cast<double>(i + 1));
        d += card;
    }
    for (double z : POINT_Z) {
        std::snprintf(card, sizeof card, "KPRT        0.000000  0.000000%10.5f\n", z);
        d += card;
    }
    return d + "KPRP       1.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00\nEND\n";
}

class KinematicsPrintoutDeck : public testing::TestWithParam<std::vector<int>> {};

TEST_P(KinematicsPrintoutDeck, EverySeaStatePrintsTheLinearKinematicsOfItsOwnOption) {
    const std::vector<int>& options = GetParam();
    fio_test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string d = dir.file("");
    const int rc = deck_run::run_on_sample_pile(d, deck(options));
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0) << fio_test::slurp(d + "/stderr.txt");

    // Identification number of each sea state's file: IDSEAS; NSTEP; IDPTH; ISEA.
    std::map<int, int> sea_state_of;
    const auto states = read_lines(d + "/KPRT_SEASTATES.csv");
    for (std::size_t i = 1; i < states.size(); ++i) {
        const auto v = numbers(states[i]);
        ASSERT_EQ(v.size(), 4u) << states[i];
        EXPECT_EQ(v[1], 12.0);
        sea_state_of[static_cast<int>(v[0])] = static_cast<int>(v[3]);
    }
    ASSERT_EQ(sea_state_of.size(), options.size());

    const Airy airy;
    const double vel = airy.w * airy.a / std::tanh(airy.k * DEPTH), acc = airy.w * vel;
    for (const auto& [idseas, isea] : sea_state_of) {
        ASSERT_GE(isea, 1);
        ASSERT_LE(isea, static_cast<int>(options.size()));
        const int option = options[static_cast<std::size_t>(isea - 1)];
        const auto lines = read_lines(d + "/KPRT_IDSEAS" + std::to_string(idseas) + ".csv");
        ASSERT_EQ(lines.size(), 1u + 12u * 2u) << "option 1." << option;
        // IKPRT; ISTEP; TIME; OVER_ETA; ETA; VX; VY; VZ; AX; AY; AZ.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const auto v = numbers(lines[i]);
            ASSERT_EQ(v.size(), 11u) << lines[i];
            const double t = v[2], zw = airy.surface(t), z = POINT_Z[static_cast<int>(v[0]) - 1];
            const auto e = airy.kinematics(option, std::min(z, zw), t);
            const std::string where = "option 1." + std::to_string(option) + ", " + lines[i];
            EXPECT_EQ(v[3], z > zw ? 1.0 : 0.0) << where;
            EXPECT_NEAR(v[4], zw, 1e-4) << where;
            EXPECT_NEAR(v[5], e[0], 2e-4 * vel) << where;
            EXPECT_EQ(v[6], 0.0) << where;
            EXPECT_NEAR(v[7], e[1], 2e-4 * vel) << where;
            EXPECT_NEAR(v[8], e[2], 2e-4 * acc) << where;
            EXPECT_EQ(v[9], 0.0) << where;
            EXPECT_NEAR(v[10], e[3], 2e-4 * acc) << where;
        }
    }
}

// Options 1.0 to 1.3 in both orders, and the two sea states of the report in both orders.
INSTANTIATE_TEST_SUITE_P(Orders, KinematicsPrintoutDeck,
                         testing::Values(std::vector<int>{0, 1, 2, 3}, std::vector<int>{3, 2, 1, 0},
                                         std::vector<int>{0, 3}, std::vector<int>{3, 0}));

}  // namespace
