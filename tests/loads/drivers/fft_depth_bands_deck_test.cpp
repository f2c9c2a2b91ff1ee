// A time simulation on the FFT sea of the four-beam sample pile (1.5 m across, 0 to 100 m) in 60 m
// of water, with drag and inertia coefficients and marine growth that change with the level: two
// beams wholly under water, whose load points stay where they are from step to step, and one that
// pierces the surface, whose points move with it across the level bands. Run from the deck to its
// formatted loads file: at every step and load point the line load is Morison's formula with the
// coefficients and the growth of the point's own band and the kinematics that the same file records
// for the point ("BEWAKIN "), and the vertical line load is the growth's net weight.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../platform/temp_dir.hpp"
#include "../../structure/deck_run.hpp"

namespace {

constexpr double RHO = 1025.0, GRAV = 9.81, D = 1.5, BEAM = 25.0;
const double PI = std::acos(-1.0);

// Level bands [z1, z2) of the COEF cards: CD, CM.
struct CoefBand {
    double z1, z2, cd, cm;
};
constexpr CoefBand COEF[] = {{-10.0, 20.0, 1.2, 2.0}, {20.0, 40.0, 1.0, 1.7}, {40.0, 55.0, 0.6, 1.5},
                             {55.0, 58.5, 0.8, 1.8}, {58.5, 110.0, 0.9, 1.6}};
// Level bands of the MGRW cards: thickness, growth in the inertia diameter, density factor.
struct GrowthBand {
    double z1, z2, t;
    bool inert;
    double f;
};
constexpr GrowthBand GROWTH[] = {{0.0, 30.0, 0.05, true, 1.0}, {30.0, 58.0, 0.10, false, 1.2}, {58.0, 80.0, 0.02, true, 1.1}};

template <class Band, std::size_t N>
const Band* band_of(const Band (&bands)[N], double z) {
    for (const Band& b : bands)
        if (b.z1 <= z && z < b.z2) return &b;
    return nullptr;
}

const char* DECK =
    "TUVEL\n"
    "TITL Pile with level bands of coefficients and marine growth in an FFT sea\n"
    "MODE      0.0       1.0       1.0\n"
    "FMOD      pile\n"
    "FWAV      pile                                     FORMATTED\n"
    "OPTI      0.0       0.0       0.0       0.0       2.0       0.0       0.0\n"
    "HYDR\n"
    "COEF           -10.0      20.0       1.2       0.0       2.0\n"
    "COEF            20.0      40.0       1.0       0.0       1.7\n"
    "COEF            40.0      55.0       0.6       0.0       1.5\n"
    "COEF            55.0      58.5       0.8       0.0       1.8\n"
    "COEF            58.5     110.0       0.9       0.0       1.6\n"
    "MGRW             0.0      30.0      0.05      0.01       1.0    0       1.0\n"
    "MGRW            30.0      58.0      0.10      0.02       0.0    0       1.2\n"
    "MGRW            58.0      80.0      0.02      0.01       1.0    0       1.1\n"
    "LOAD\n"
    "DPTH            60.0\n"
    "SEAS    0.       0.0       2.0       1.0      30.0     600.0   12345.0       2.0      0.25\n"
    "SPEC     1       8.0       9.0      0.07      0.09       0.0       3.3       2.0\n"
    "LOAS           100.0       5.0      0.25       0.0       0.0       3.0       0.0       0.0       0.0\n"
    "END\n";

TEST(FftDepthBandsDeck, LineLoadsFollowTheCoefficientAndGrowthBandsOfEveryPoint) {
    fio_test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string d = dir.file("");
    std::ofstream(d + "/deck.inp") << DECK;
    std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/pileT1.FEM", d + "/pileT1.FEM");
    const int rc = deck_run::run_program(d, "deck.inp", "deck.lis");
    ASSERT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 0);
    const auto records = deck_run::records(d + "/pileL1.FEM");

    // The recorded points of each load case and beam: positions from the beam's lower end and per
    // point level, velocity (3) and acceleration (3).
    struct Points {
        std::vector<double> pos;
        std::vector<std::vector<double>> kin;
    };
    std::map<std::pair<int, int>, Points> points;
    for (const auto& [name, v] : records) {
        if (name != "BEWAKIN") continue;
        const auto I = static_cast<std::size_t>(v.at(3));
        Points p;
        for (std::size_t k = 0; k < I; ++k) {
            p.pos.push_back(v.at(5 + k));
            p.kin.emplace_back(v.begin() + static_cast<long>(5 + I + 7 * k), v.begin() + static_cast<long>(5 + I + 7 * k + 7));
        }
        points[{static_cast<int>(v[0]), static_cast<int>(v[1])}] = p;
    }
    // 20 steps of beams 1 and 2 (under water) and 3 (through the surface); beam 4 stays dry.
    ASSERT_EQ(points.size(), 60u);

    int checked = 0;
    std::map<const CoefBand*, int> coef_bands_met;
    std::map<const GrowthBand*, int> growth_bands_met;
    for (const auto& [name, v] : records) {
        if (name != "BELOAD1") continue;
        const int lc = static_cast<int>(v.at(0)), beam = static_cast<int>(v.at(4));
        const auto at = points.find({lc, beam});
        ASSERT_NE(at, points.end()) << "load case " << lc << " beam " << beam;
        const Points& p = at->second;
        // The segment's two ends: distance from end 1, then from end 2; their line loads.
        const double ends[2] = {v.at(5), BEAM - v.at(6)};
        for (int e = 0; e < 2; ++e) {
            std::size_t k = 0;
            while (k < p.pos.size() && std::fabs(p.pos[k] - ends[e]) > 1e-4) ++k;
            ASSERT_LT(k, p.pos.size()) << "load case " << lc << " beam " << beam << " at " << ends[e];
            const double z = BEAM * (beam - 1) + p.pos[k];
            const CoefBand* c = band_of(COEF, z);
            const GrowthBand* g = band_of(GROWTH, z);
            ASSERT_TRUE(c != nullptr && g != nullptr) << z;
            ++coef_bands_met[c];
            ++growth_bands_met[g];
            const std::vector<double>& kin = p.kin[k];
            const double dd = D + 2.0 * g->t, di = g->inert ? dd : D;
            const double speed = std::hypot(kin[1], kin[2]);
            const double fx = RHO * c->cm * PI / 4.0 * di * di * kin[4] + 0.5 * RHO * c->cd * dd * speed * kin[1];
            const double fy = RHO * c->cm * PI / 4.0 * di * di * kin[5] + 0.5 * RHO * c->cd * dd * speed * kin[2];
            const double fz = -RHO * GRAV * PI * (D + g->t) * g->t * g->f;
            const double scale = std::max({1.0, std::fabs(fx), std::fabs(fy)});
            const double* got = &v.at(9 + 3 * static_cast<std::size_t>(e));
            EXPECT_NEAR(got[0], fx, 2e-5 * scale) << "load case " << lc << " beam " << beam << " z " << z;
            EXPECT_NEAR(got[1], fy, 2e-5 * scale) << "load case " << lc << " beam " << beam << " z " << z;
            EXPECT_NEAR(got[2], fz, 1e-5 * std::fabs(fz)) << "load case " << lc << " beam " << beam << " z " << z;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 240);
    // The moving points met every band of both tables.
    EXPECT_EQ(coef_bands_met.size(), std::size(COEF));
    EXPECT_EQ(growth_bands_met.size(), std::size(GROWTH));
}

}  // namespace
