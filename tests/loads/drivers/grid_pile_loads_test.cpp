// A whole time simulation on the grid sea of one vertical pile over one period of the sea: the
// total force and overturning moment series against the Morison loads of linear wave theory,
// computed here from the sea-surface series of the same run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../../platform/temp_dir.hpp"
#include "pile_model.hpp"

namespace {

// Pile from the sea bed to 120 m at the origin, D 2.0, CD 0.9, CM 1.9, in 20 segments of its wet
// part; water 100 m; a long-crested JONSWAP sea of Hs 1 m along x on a grid of 256 steps of 1 s,
// its levels listed (LISGEN 2); loads at the grid's own instants over one whole period; the surface
// and total series written.
const char* const DECK =
    "TUVEL\n"
    "TITL Pile in a small grid sea over one period of the sea\n"
    "MODE      0.0       1.0       1.0\n"
    "FMOD      Tuvel-\n"
    "HYDR\n"
    "SPEC    11    0    0    1    1       2.0       0.9       0.0       1.9       0.0    0\n"
    "LOAD\n"
    "DPTH           100.0\n"
    "SEGM            -1.0     200.0       1.0       0.0       5.0       0.0\n"
    "SEAS    0.       2.0       2.0       1.0       0.0     200.0   12345.0       2.0\n"
    "GRID            20.0\n"
    "SPEC     1       1.0      11.0      0.07      0.09       0.0       3.3       2.0\n"
    "LOAS             0.0     256.0       1.0       0.0       0.0       3.0       0.0       1.0       0.0\n"
    "END\n";

// The values of a series file: four header lines, then fields of ten characters.
std::vector<double> series(const std::string& path) {
    std::ifstream in(path);
    std::vector<double> v;
    int line = 0;
    for (std::string l; std::getline(in, l); ++line) {
        if (line < 4) continue;
        for (std::size_t i = 0; i + 10 <= l.size(); i += 10) v.push_back(std::stod(l.substr(i, 10)));
    }
    return v;
}

// The levels of the grid sea below still water as the generation lists them.
std::vector<double> grid_levels(const std::string& listing) {
    std::ifstream in(listing);
    std::vector<double> z;
    for (std::string l; std::getline(in, l);) {
        if (l.rfind(" GRISIM ZPOINT:", 0) != 0) continue;
        for (std::size_t i = 15; i + 11 <= l.size(); i += 11) z.push_back(std::stod(l.substr(i, 11)));
    }
    return z;
}

double rms(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x * x;
    return std::sqrt(s / static_cast<double>(v.size()));
}

constexpr double JOINT = 100.0;   // the joint of the two-member pile: at still water

// Runs DECK_TEXT with the sample pile model, varied by MODEL, in directory d; the exit code.
int run(const std::string& d, const std::string& deck_text, pile_model::Model model = pile_model::ONE_MEMBER) {
    std::ofstream(d + "/deck.inp") << deck_text;
    pile_model::write_model(d + "/Tuvel-T1.FEM", model, JOINT);
    const std::string cmd = "cd '" + d + "' && '" + std::string(TUVEL_BINARY_DIR) +
                            "/tuvel' /INPUT=deck.inp /OUTPUT=deck.lis >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

class GridPileLoads : public testing::TestWithParam<pile_model::Model> {};

// The pile as one member, with its foot 10 m below the sea bed (clipped there), and as two members
// joined at still water, so that the surface crosses the joint both ways.
TEST_P(GridPileLoads, TotalsFollowLinearTheoryOnTheRunsOwnSurface) {
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    std::string deck = DECK;
    if (GetParam() == pile_model::TWO_MEMBERS) deck.replace(deck.find("SPEC    11    0"), 15, "SPEC    11   12");
    ASSERT_EQ(run(d, deck, GetParam()), 0);

    constexpr int N = 256;
    const std::vector<double> eta = series(d + "/Tuvel-S1030.SER");
    const std::vector<double> fx = series(d + "/Tuvel-S1031.SER"), fy = series(d + "/Tuvel-S1032.SER");
    const std::vector<double> fz = series(d + "/Tuvel-S1033.SER"), my = series(d + "/Tuvel-S1035.SER");
    for (const auto* s : {&eta, &fx, &fy, &fz, &my}) ASSERT_EQ(s->size(), static_cast<std::size_t>(N));

    // The sea of the run, one period of 256 s: eta(t) = sum of 2 Re(c_j exp(i w_j t)).
    const double pi = std::acos(-1.0), g = 9.81, rho = 1025.0, depth = 100.0, D = 2.0, CD = 0.9, CM = 1.9;
    const double A = pi * D * D / 4.0;
    std::vector<std::complex<double>> c(N / 2);
    std::vector<double> w(N / 2), k(N / 2);
    for (int j = 1; j < N / 2; ++j) {
        std::complex<double> s = 0;
        for (int n = 0; n < N; ++n) s += eta[static_cast<std::size_t>(n)] * std::polar(1.0, -2.0 * pi * j * n / N);
        c[static_cast<std::size_t>(j)] = s / static_cast<double>(N);
        const double om = 2.0 * pi * j / N;
        double kk = om * om / g;
        for (int i = 0; i < 200; ++i) kk = om * om / (g * std::tanh(kk * depth));
        w[static_cast<std::size_t>(j)] = om;
        k[static_cast<std::size_t>(j)] = kk;
    }
    // A wave travelling along x with elevation Re(a exp(i w t)) at the pile has the horizontal
    // velocity Re(a w F(z) exp(i w t)) and acceleration its time derivative, F = cosh(k z)/sinh(k d)
    // (exp(k (z - d)) for k d above 2 pi). The grid sea holds them at its levels and interpolates
    // linearly between them; above still water it gives the still-water values. The pile's wet
    // parts are loaded at evenly spaced points by the trapezoidal rule, in as many segments of at
    // most 5 m (the SEGM card) as make up the part, at least 2 and at most 20.
    const std::vector<double> levels = grid_levels(d + "/deck.lis");
    ASSERT_EQ(levels.size(), 10u);
    const std::string members = GetParam() == pile_model::TWO_MEMBERS ? " 2 MEMBERS AND" : " 1 MEMBERS AND";
    std::ifstream listing(d + "/deck.lis");
    const std::string all((std::istreambuf_iterator<char>(listing)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(members), std::string::npos) << members;
    auto factor = [&](std::size_t j, double z) {
        return k[j] * depth > 6.28 ? std::exp(k[j] * (z - depth)) : std::cosh(k[j] * z) / std::sinh(k[j] * depth);
    };
    auto shape = [&](std::size_t j, double z) {
        const double e = std::min(z, depth) - depth;   // below still water, 0 at the top level
        for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
            if (e > levels[i] || e < levels[i + 1]) continue;
            const double f = (levels[i] - e) / (levels[i] - levels[i + 1]);
            return (1.0 - f) * factor(j, depth + levels[i]) + f * factor(j, depth + levels[i + 1]);
        }
        return factor(j, 0.0);
    };
    std::vector<double> fx_lin(N), my_lin(N);
    for (int n = 0; n < N; ++n) {
        const double wet = depth + eta[static_cast<std::size_t>(n)];
        std::vector<std::pair<double, double>> parts = {{0.0, wet}};
        if (GetParam() == pile_model::TWO_MEMBERS) {
            parts = {{0.0, std::min(wet, JOINT)}};
            if (wet > JOINT) parts.emplace_back(JOINT, wet);
        }
        double F = 0, M = 0;
        for (const auto& [bottom, top] : parts) {
            const double L = top - bottom;
            const int segments = std::clamp(static_cast<int>(std::lround(L / 5.0)), 2, 20);
            for (int l = 0; l <= segments; ++l) {
                const double z = bottom + L * l / segments;
                double u = 0, a = 0;
                for (int j = 1; j < N / 2; ++j) {
                    const auto J = static_cast<std::size_t>(j);
                    const std::complex<double> e = shape(J, z) * c[J] * std::polar(1.0, w[J] * n);
                    u += 2.0 * (w[J] * e).real();
                    a += 2.0 * (std::complex<double>(0.0, w[J] * w[J]) * e).real();
                }
                const double f = rho * CM * A * a + 0.5 * rho * CD * D * u * std::abs(u);
                const double weight = (l == 0 || l == segments ? 0.5 : 1.0) * L / segments;
                F += weight * f;
                M += weight * f * z;
            }
        }
        fx_lin[static_cast<std::size_t>(n)] = F;
        my_lin[static_cast<std::size_t>(n)] = M;
    }
    std::vector<double> dfx(N), dmy(N);
    for (std::size_t n = 0; n < N; ++n) {
        dfx[n] = fx[n] - fx_lin[n];
        dmy[n] = my[n] - my_lin[n];
    }
    const double Frms = rms(fx_lin), Mrms = rms(my_lin);
    ASSERT_GT(Frms, 1.0e4);
    EXPECT_LT(rms(dfx), 0.02 * Frms) << "force " << rms(fx) << " against " << Frms;
    EXPECT_LT(rms(dmy), 0.02 * Mrms) << "moment " << rms(my) << " against " << Mrms;
    // A vertical pile on the sea bed in a sea along x: no load across the sea.
    EXPECT_LT(rms(fy), 1e-3 * Frms);
    // Along the pile the water pressure on its closed foot, rho g A (d + eta); with two members the
    // pressures on the joint's two end caps cancel. Printed to four digits: half a unit of FZ's last
    // place and rho g A times half a unit of eta's; and rho g A times the surface level left at the
    // crossing, which the search finds to 1e-4 of the member's length (at most 120 m).
    for (std::size_t n = 0; n < N; ++n) {
        const double foot = rho * g * A * (depth + eta[n]);
        const double tol = 0.5e-3 * std::pow(10.0, std::floor(std::log10(foot))) +
                           rho * g * A * (0.5e-3 * std::pow(10.0, std::floor(std::log10(std::fabs(eta[n]) + 1e-30))) + 1e-4 * 120.0);
        EXPECT_NEAR(fz[n], foot, tol) << "step " << n + 1;
    }
}

// The grid-sea sample deck: the history of its one member, kept on the MD-file step by step and
// written after the pass, is the total load history of the run, value for value, eight values a
// line as the total series.
TEST(GridPileSample, DeckKeepsThePilesForceHistory) {
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    std::ifstream in(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/timesim-grid.inp");
    const std::string deck((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(run(d, deck), 0);
    for (int g = 1; g <= 3; ++g) {
        SCOPED_TRACE(g);
        const std::vector<double> total = series(d + "/Tuvel-S103" + std::to_string(g) + ".SER");
        const std::vector<double> member = series(d + "/Tuvel-S103" + std::to_string(6 + g) + ".SER");
        ASSERT_EQ(total.size(), 800u);
        EXPECT_EQ(member, total);
        // Four header lines and 800 values eight a line, the same lines as the total series.
        auto value_lines = [](const std::string& path) {
            std::ifstream in(path);
            std::vector<std::string> lines;
            for (std::string l; std::getline(in, l);) lines.push_back(l);
            return lines.size() < 4 ? lines : std::vector<std::string>(lines.begin() + 4, lines.end());
        };
        const std::vector<std::string> member_lines = value_lines(d + "/Tuvel-S103" + std::to_string(6 + g) + ".SER");
        EXPECT_EQ(member_lines.size(), 100u);
        EXPECT_EQ(member_lines, value_lines(d + "/Tuvel-S103" + std::to_string(g) + ".SER"));
        if (g == 1) {
            EXPECT_GT(rms(total), 1.0e5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, GridPileLoads,
                         testing::Values(pile_model::ONE_MEMBER, pile_model::FOOT_BURIED, pile_model::TWO_MEMBERS));

}  // namespace
