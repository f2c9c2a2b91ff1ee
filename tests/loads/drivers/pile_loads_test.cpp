// A whole deterministic run on one vertical pile: the step table of the load summary against the
// closed-form Morison force and moment of a linear wave under Wheeler stretching.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/temp_dir.hpp"
#include "pile_model.hpp"

namespace {

// Pile from the sea bed to 120 m, D 2.0, CD 0.9, CM 1.9; water 60 m; Airy with Wheeler stretching,
// H 8, T 11, 36 steps of 10 degrees from the crest; 20 segments on every wet part.
const char* const DECK =
    "TUVEL\n"
    "TITL Pile under a stretched linear wave\n"
    "MODE      0.0       1.0       1.0\n"
    "FMOD      Tuvel-\n"
    "HYDR\n"
    "SPEC    11    0    0    1    1       2.0       0.9       0.0       1.9       0.0    0\n"
    "LOAD\n"
    "DPTH            60.0\n"
    "MSEG         10000.0       0.0\n"
    "SEA    1.3  0.0  8.0      11.0       0.0       0.0      10.0     -36.0       0.0\n"
    "END\n";

struct Row {
    double LX = 0, MY = 0;
};

using pile_model::FOOT_BURIED;
using pile_model::Model;
using pile_model::ONE_MEMBER;
using pile_model::TWO_MEMBERS;
using pile_model::write_model;

class PileLoads : public testing::TestWithParam<Model> {};

TEST_P(PileLoads, StepForcesAndMomentsFollowTheStretchedLinearWave) {
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    std::string deck = DECK;
    if (GetParam() == TWO_MEMBERS) deck.replace(deck.find("SPEC    11    0"), 15, "SPEC    11   12");
    std::ofstream(d + "/deck.inp") << deck;
    write_model(d + "/Tuvel-T1.FEM", GetParam());
    const std::string cmd = "cd '" + d + "' && '" + std::string(TUVEL_BINARY_DIR) +
                            "/tuvel' /INPUT=deck.inp /OUTPUT=deck.lis >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0);

    // The step table of the load summary: step, phase, LX, LY, LZ, MX, MY, MZ.
    std::vector<Row> rows(37);
    int found = 0, members = 0;
    std::ifstream in(d + "/deck.lis");
    for (std::string line; std::getline(in, line);) {
        if (const auto at = line.find(" BASIC ELEMENTS,"); at != std::string::npos && line.find("INDEX") != std::string::npos)
            members = std::stoi(line.substr(line.rfind('(', at) + 1));
        std::istringstream s(line);
        int step = 0;
        double phase = 0, v[6];
        if (!(s >> step >> phase >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5])) continue;
        if (step < 1 || step > 36 || std::abs(phase - 10.0 * (step - 1)) > 1e-6) continue;
        rows[static_cast<std::size_t>(step)] = {v[0], v[4]};
        ++found;
    }
    ASSERT_EQ(found, 36);
    EXPECT_EQ(members, GetParam() == TWO_MEMBERS ? 2 : 1);

    // Closed form, double precision: w^2 = g k tanh kd; crest at the pile at phase 0.
    const double pi = std::acos(-1.0), g = 9.81, rho = 1025.0, d0 = 60.0, a = 4.0, D = 2.0, CD = 0.9, CM = 1.9;
    const double w = 2.0 * pi / 11.0;
    double k = w * w / g;
    for (int i = 0; i < 200; ++i) k = w * w / (g * std::tanh(k * d0));
    const double A = pi * D * D / 4.0, kd = k * d0;
    const double FD = 0.5 * rho * CD * D * (w * a) * (w * a) * (2.0 * kd + std::sinh(2.0 * kd)) /
                      (4.0 * k * std::sinh(kd) * std::sinh(kd));
    const double FI = rho * CM * A * w * w * a / k;
    const double MD = 0.5 * rho * CD * D * (w * a) * (w * a) *
                      (2.0 * kd * kd + 2.0 * kd * std::sinh(2.0 * kd) - std::cosh(2.0 * kd) + 1.0) /
                      (8.0 * k * k * std::sinh(kd) * std::sinh(kd));
    const double MI = rho * CM * A * w * w * a * (kd * std::sinh(kd) - std::cosh(kd) + 1.0) / (k * k * std::sinh(kd));
    std::vector<double> F(37), M(37);
    double Fmax = 0, Mmax = 0;
    for (int i = 1; i <= 36; ++i) {
        const double p = 10.0 * (i - 1) * pi / 180.0, c = std::cos(p);
        const double s = 1.0 + a / d0 * c;
        F[static_cast<std::size_t>(i)] = s * (FD * c * std::abs(c) - FI * std::sin(p));
        M[static_cast<std::size_t>(i)] = s * s * (MD * c * std::abs(c) - MI * std::sin(p));
        Fmax = std::max(Fmax, std::abs(F[static_cast<std::size_t>(i)]));
        Mmax = std::max(Mmax, std::abs(M[static_cast<std::size_t>(i)]));
    }
    double LXmax = 0;
    for (int i = 1; i <= 36; ++i) {
        const auto u = static_cast<std::size_t>(i);
        EXPECT_NEAR(rows[u].LX, F[u], 0.005 * Fmax) << "step " << i;
        EXPECT_NEAR(rows[u].MY, M[u], 0.005 * Mmax) << "step " << i;
        LXmax = std::max(LXmax, std::abs(rows[u].LX));
    }
    EXPECT_NEAR(LXmax, Fmax, 0.005 * Fmax);
}

INSTANTIATE_TEST_SUITE_P(Models, PileLoads, testing::Values(ONE_MEMBER, FOOT_BURIED, TWO_MEMBERS));

}  // namespace
