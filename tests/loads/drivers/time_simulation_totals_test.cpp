// Whole time simulations of one vertical closed pile of diameter 1.5 m standing on the sea bed in
// 100 m of water, run from a deck to the listing and the series files: the totals that the member
// drivers add up step by step must carry the water pressure on the pile's foot, the load summary's
// step table and maxima must be the series of the same run, and a sea of one linear wave component
// must load the pile as the closed-form Morison integrals of that wave say, and the current table of
// the LOAS card must load the pile in a calm sea with the steady drag of that current.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/temp_dir.hpp"
#include "../../structure/deck_run.hpp"

namespace {

const double PI = std::acos(-1.0);
constexpr double RHO = 1025.0;   // the program's default sea water density and gravity
constexpr double GRAV = 9.81;
constexpr double DEPTH = 100.0;
constexpr double D = 1.5, CD = 0.9, CM = 1.9;
const double AREA = PI * D * D / 4.0;

const std::string EXAMPLES = std::string(TUVEL_TEST_DATA_DIR) + "/../examples/";

std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The one-pile model of the samples (element 11 at the origin from the sea bed up to node 2) with
// the tubular section of the four-beam sample pile, 1.5 m across, and its top at `top` m.
void write_pile(const std::string& path, double top) {
    std::vector<std::string> section;   // GPIPE and GBEAMG of the 1.5 m pile
    const std::vector<std::string> pile = lines_of(EXAMPLES + "pileT1.FEM");
    for (std::size_t i = 0; i < pile.size(); ++i) {
        if (pile[i].rfind("GPIPE", 0) == 0) section.push_back(pile[i]);
        if (pile[i].rfind("GBEAMG", 0) == 0) {
            section.push_back(pile[i]);
            section.push_back(pile[i + 1]);
        }
    }
    ASSERT_EQ(section.size(), 3u);
    std::ofstream out(path);
    const std::vector<std::string> model = lines_of(EXAMPLES + "Tuvel-T1.FEM");
    for (std::size_t i = 0; i < model.size(); ++i) {
        const std::string& l = model[i];
        if (l.rfind("GCOORD    2.00000000E+00", 0) == 0) {
            char card[81];
            std::snprintf(card, sizeof card, "GCOORD    2.00000000E+00  0.00000000E+00  0.00000000E+00 %15.8E", top);
            out << card << "\n";
        } else if (l.rfind("GPIPE", 0) == 0) {
            out << section[0] << "\n";
        } else if (l.rfind("GBEAMG", 0) == 0) {
            out << section[1] << "\n" << section[2] << "\n";
            ++i;
        } else {
            out << l << "\n";
        }
    }
}

// Runs the deck in directory d with the pile of top `top`; `options` are further command-line
// options. The exit code.
int run(const std::string& d, const std::string& deck, double top, const std::string& options = "") {
    std::ofstream(d + "/deck.inp") << deck;
    write_pile(d + "/Tuvel-T1.FEM", top);
    const std::string cmd = "cd '" + d + "' && '" + std::string(TUVEL_BINARY_DIR) + "/tuvel' /INPUT=deck.inp " +
                            "/OUTPUT=deck.lis " + options + " >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A series file: four header lines, then the values in fields of ten characters, eight a line.
struct Series {
    std::vector<double> values;
    std::vector<int> per_line;   // values on each value line
};

Series series(const std::string& path) {
    Series s;
    const std::vector<std::string> lines = lines_of(path);
    for (std::size_t n = 4; n < lines.size(); ++n) {
        const std::string& l = lines[n];
        int count = 0;
        for (std::size_t i = 0; i + 10 <= l.size(); i += 10, ++count) s.values.push_back(std::stod(l.substr(i, 10)));
        s.per_line.push_back(count);
    }
    return s;
}

// Half a unit in the last printed place of a listing value (1PE11.4: five digits) and of a series
// value (E10.4: four digits), both seen at the larger magnitude.
double printed_tolerance(double a, double b) {
    const double m = std::max(std::fabs(a), std::fabs(b));
    if (m == 0.0) return 0.0;
    const double e = std::floor(std::log10(m));
    return 0.5 * std::pow(10.0, e - 4) + 0.5 * std::pow(10.0, e - 3);
}

// The time-simulation step table of the load summary with its two maxima.
struct StepTable {
    std::vector<int> step;
    std::vector<double> time;
    std::vector<std::vector<double>> loads;   // LX, LY, LZ, MX, MY, MZ per step
    double max_shear = -1, shear_time = -1, max_moment = -1, moment_time = -1;
};

StepTable step_table(const std::string& listing) {
    StepTable t;
    bool in_table = false;
    for (const std::string& l : lines_of(listing)) {
        if (l.find("TIME       LX") != std::string::npos) in_table = true;
        auto value_after = [&](const char* label, double& value, double& time) {
            if (l.rfind(label, 0) != 0) return false;
            std::istringstream in(l.substr(std::string(label).size()));
            std::string at, eq;
            in >> value >> at >> at >> eq >> time;   // value "AT TIME =" time
            return true;
        };
        if (value_after("       MAXIMUM BASE SHEAR         =", t.max_shear, t.shear_time)) {
            in_table = false;
            continue;
        }
        if (value_after("       MAXIMUM OVERTURNING MOMENT =", t.max_moment, t.moment_time)) continue;
        if (!in_table) continue;
        std::istringstream in(l);
        int step = 0;
        double time = 0;
        std::vector<double> v(6);
        if (!(in >> step >> time >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5])) continue;
        t.step.push_back(step);
        t.time.push_back(time);
        t.loads.push_back(v);
    }
    return t;
}

// A deck of the pile with CD 0.9 and CM 1.9 in 100 m of water: its title and the cards of its sea.
std::string pile_deck(const std::string& title, const std::string& sea) {
    return "TUVEL\n"
           "TITL " + title + "\n"
           "MODE      0.0       1.0       1.0\n"
           "FMOD      Tuvel-\n"
           "HYDR\n"
           "SPEC    11    0    0    1    1       1.5       0.9       0.0       1.9       0.0    0\n"
           "LOAD\n"
           "DPTH           100.0\n" + sea + "END\n";
}

// The pile stands from the sea bed through the surface; the sea runs along x.
struct TotalsCase {
    const char* name;
    const char* sea;
    int steps;
    double t0, dt;
};

const TotalsCase TOTALS_CASES[] = {
    // The FFT sea of the time-simulation sample: 600 s of 0.25 s, loads from 100 s for 200 s.
    {"FftSea",
     "SEAS    0.       2.0       2.0       1.0       0.0     600.0   12345.0       2.0      0.25\n"
     "SPEC     1      12.0      11.0      0.07      0.09       0.0       3.3       2.0\n"
     "LOAS           100.0     200.0      0.25       0.0       0.0       3.0       0.0       1.0       0.0\n",
     800, 100.0, 0.25},
    // The grid sea of the grid sample, radius 20 m about the structure, loads from 50 s for 100 s.
    {"GridSea",
     "SEAS    0.       1.0       2.0       1.0       0.0     200.0   12345.0       2.0\n"
     "GRID            20.0\n"
     "SPEC     1      12.0      11.0      0.07      0.09       0.0       3.3       2.0\n"
     "LOAS            50.0     100.0      0.25       0.0       0.0       3.0       0.0       1.0       0.0\n",
     400, 50.0, 0.25},
};

void PrintTo(const TotalsCase& c, std::ostream* os) { *os << c.name; }

class PileTimeSimulationTotals : public testing::TestWithParam<TotalsCase> {};

// The closed pile's buoyancy is the water pressure on its foot, rho g A (d + eta) with eta the
// surface over the pile (the series of the surface at the origin); the summary's step table holds
// the same totals as the series files, and its maxima are those of the series at their times.
TEST_P(PileTimeSimulationTotals, FootPressureStepTableAndMaximaAgreeWithTheSeries) {
    const TotalsCase& c = GetParam();
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    ASSERT_EQ(run(d, pile_deck(std::string("Pile of 1.5 m in a JONSWAP sea on the ") + c.name, c.sea), 120.0), 0);

    const std::vector<double> eta = series(d + "/Tuvel-S1030.SER").values;
    std::vector<std::vector<double>> total;   // FX, FY, FZ, MX, MY, MZ
    for (int g = 1; g <= 6; ++g) total.push_back(series(d + "/Tuvel-S103" + std::to_string(g) + ".SER").values);
    ASSERT_EQ(eta.size(), static_cast<std::size_t>(c.steps));
    for (const auto& s : total) ASSERT_EQ(s.size(), static_cast<std::size_t>(c.steps));

    // Foot pressure: on average the still-water pressure, step by step that under the surface.
    const double still = RHO * GRAV * AREA * DEPTH;
    double mean = 0, worst = 0;
    for (int i = 0; i < c.steps; ++i) {
        const auto k = static_cast<std::size_t>(i);
        mean += total[2][k] / c.steps;
        const double foot = RHO * GRAV * AREA * (DEPTH + eta[k]);
        // Printed to four digits: half a unit of FZ's last place and of eta's, times rho g A; and
        // rho g A times the surface level left at the crossing, which the searches find to 2e-4 m
        // (FFT sea) or 1e-4 of the member's length (grid sea).
        const double tol = 0.5e-3 * std::pow(10.0, std::floor(std::log10(foot))) +
                           RHO * GRAV * AREA *
                               (0.5e-3 * std::pow(10.0, std::floor(std::log10(std::fabs(eta[k]) + 1e-30))) + 1e-4 * 120.0);
        worst = std::max(worst, std::fabs(total[2][k] - foot) / tol);
    }
    EXPECT_NEAR(mean, still, 0.03 * still);
    EXPECT_LE(worst, 1.0) << "largest FZ deviation from rho g A (d + eta), in printed units";

    // The step table: every step, its time, and each of the six totals of the series.
    const StepTable t = step_table(d + "/deck.lis");
    ASSERT_EQ(t.step.size(), static_cast<std::size_t>(c.steps));
    for (int i = 0; i < c.steps; ++i) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_EQ(t.step[k], i + 1);
        EXPECT_NEAR(t.time[k], c.t0 + i * c.dt, 0.05 + 1e-9) << "step " << i + 1;
        for (std::size_t g = 0; g < 6; ++g)
            EXPECT_NEAR(t.loads[k][g], total[g][k], printed_tolerance(t.loads[k][g], total[g][k]))
                << "step " << i + 1 << " component " << g + 1;
    }
    EXPECT_GT(*std::max_element(total[0].begin(), total[0].end()), 1.0e5);

    // Maximum base shear and overturning moment: the largest horizontal magnitudes of the series
    // and a step of the printed time that reaches them.
    const struct {
        const char* what;
        double value, time;
        std::size_t x, y;
    } maxima[] = {{"base shear", t.max_shear, t.shear_time, 0, 1}, {"overturning moment", t.max_moment, t.moment_time, 3, 4}};
    for (const auto& m : maxima) {
        std::vector<double> mag(static_cast<std::size_t>(c.steps));
        for (std::size_t k = 0; k < mag.size(); ++k) mag[k] = std::hypot(total[m.x][k], total[m.y][k]);
        const double largest = *std::max_element(mag.begin(), mag.end());
        EXPECT_NEAR(m.value, largest, printed_tolerance(m.value, largest)) << m.what;
        const long at = std::lround((m.time - c.t0) / c.dt);
        ASSERT_GE(at, 0) << m.what;
        ASSERT_LT(at, c.steps) << m.what;
        EXPECT_NEAR(mag[static_cast<std::size_t>(at)], largest, printed_tolerance(largest, largest))
            << m.what << " at " << m.time;
    }
}

INSTANTIATE_TEST_SUITE_P(Seas, PileTimeSimulationTotals, testing::ValuesIn(TOTALS_CASES),
                         [](const testing::TestParamInfo<TotalsCase>& i) { return std::string(i.param.name); });

// A sea of one component (the SWITCH option keeps component 11 of the FFT grid: 10 steps of
// 2 pi / 1024 s, a wave of 102.4 s) on a pile whose top stays under water, 90 m above the sea bed.
// With the surface at the pile eta(t) = a cos(w t) + b sin(w t), linear theory gives along the pile
// u = w eta F(z) and du/dt = w deta/dt F(z), F = cosh(k z) / sinh(k d), and Morison's equation the
// force per length rho CM A du/dt + rho CD D u |u| / 2; its integrals over the pile are closed forms.
TEST(PileTimeSimulationOneComponent, ForceAndMomentFollowTheMorisonIntegralsOfTheWave) {
    const std::string deck = pile_deck(
        "Submerged pile of 1.5 m in one long wave",
        "SEAS    0.       2.0       2.0       1.0       0.0     600.0   12345.0       2.0      0.25\n"
        "SPEC     1       4.0      80.0      0.07      0.09       0.0       3.3       2.0\n"
        "LOAS             0.0     600.0       1.0       0.0       0.0       3.0       0.0       1.0       0.0\n");
    constexpr double TOP = 90.0;
    constexpr int STEPS = 600;
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    ASSERT_EQ(run(d, deck, TOP, "/SWITCH=11"), 0);

    const std::vector<double> eta = series(d + "/Tuvel-S1030.SER").values;
    const std::vector<double> fx = series(d + "/Tuvel-S1031.SER").values;
    const std::vector<double> fz = series(d + "/Tuvel-S1033.SER").values;
    const std::vector<double> my = series(d + "/Tuvel-S1035.SER").values;
    for (const auto* s : {&eta, &fx, &fz, &my}) ASSERT_EQ(s->size(), static_cast<std::size_t>(STEPS));

    // The wave: its frequency on the FFT grid, its wave number, and a and b fitted to the run's
    // surface series by least squares.
    const double w = 10.0 * 2.0 * PI / 1024.0;
    double k = w / std::sqrt(GRAV * DEPTH);
    for (int i = 0; i < 200; ++i) k = w * w / (GRAV * std::tanh(k * DEPTH));
    double cc = 0, ss = 0, cs = 0, ec = 0, es = 0;
    for (int n = 0; n < STEPS; ++n) {
        const double c = std::cos(w * n), s = std::sin(w * n), e = eta[static_cast<std::size_t>(n)];
        cc += c * c;
        ss += s * s;
        cs += c * s;
        ec += e * c;
        es += e * s;
    }
    const double det = cc * ss - cs * cs;
    const double a = (ec * ss - es * cs) / det, b = (es * cc - ec * cs) / det;
    ASSERT_GT(std::hypot(a, b), 0.1) << "the component carries a wave";

    // Integrals over the pile, 0 to h, of F and F^2 and of z F and z F^2 (moments about the sea bed).
    const double h = TOP, sh = std::sinh(k * DEPTH);
    const double iF = std::sinh(k * h) / k / sh;
    const double iF2 = (h / 2 + std::sinh(2 * k * h) / (4 * k)) / (sh * sh);
    const double izF = (h * std::sinh(k * h) / k - (std::cosh(k * h) - 1) / (k * k)) / sh;
    const double izF2 = (h * h / 4 + h * std::sinh(2 * k * h) / (4 * k) - (std::cosh(2 * k * h) - 1) / (8 * k * k)) / (sh * sh);

    std::vector<double> fx_true(STEPS), my_true(STEPS);
    double peak_f = 0, peak_m = 0, err_f = 0, err_m = 0;
    for (int n = 0; n < STEPS; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const double e = a * std::cos(w * n) + b * std::sin(w * n);
        const double de = w * (-a * std::sin(w * n) + b * std::cos(w * n));
        const double inertia = RHO * CM * AREA * w * de, drag = 0.5 * RHO * CD * D * w * w * e * std::fabs(e);
        fx_true[i] = inertia * iF + drag * iF2;
        my_true[i] = inertia * izF + drag * izF2;
        peak_f = std::max(peak_f, std::fabs(fx_true[i]));
        peak_m = std::max(peak_m, std::fabs(my_true[i]));
        err_f += (fx[i] - fx_true[i]) * (fx[i] - fx_true[i]) / STEPS;
        err_m += (my[i] - my_true[i]) * (my[i] - my_true[i]) / STEPS;
        // Wholly under water, the closed pile's end pressures add up to the weight of the water
        // it displaces.
        EXPECT_NEAR(fz[i], RHO * GRAV * AREA * h, printed_tolerance(fz[i], fz[i])) << "step " << n + 1;
    }
    EXPECT_LT(std::sqrt(err_f), 0.01 * peak_f) << "FX against the Morison force, peak " << peak_f;
    EXPECT_LT(std::sqrt(err_m), 0.01 * peak_m) << "MY against the Morison moment, peak " << peak_m;
}

// A calm sea (Hs 0) with the current of the LOAS card, uniform from the sea bed to above the
// surface: in steady flow the pile carries only drag, rho CD D U|U| / 2 per length along the
// current, over its wet length d. Two tables are given, numbered 2 and then 1, and the card names
// table 1, the second: the loads must be those of its speed, not of the first table. The current is
// given as components or as a speed and a direction, stretched to the surface or not, scaled by
// the global blockage factor of the second LOAS card, on the FFT sea and on the grid sea.
TEST(PileTimeSimulationCurrent, CurrentTableOfTheLoasCardGivesTheSteadyDrag) {
    struct Case {
        const char* name;
        const char* sea;       // SEAS (and GRID) card
        const char* current;   // the two levels of table 1 (z 0 and 130 m)
        double ux, uy;         // its velocity before blockage
        const char* stretch;   // LOAS value 9
        const char* blockage;  // second LOAS card, or nothing
        double b;
    };
    const char* const FFT = "SEAS    0.       2.0       2.0       1.0       0.0     600.0   12345.0       2.0      0.25\n";
    const char* const GRID =
        "SEAS    0.       1.0       2.0       1.0       0.0     200.0   12345.0       2.0\nGRID            20.0\n";
    const char* const ALONG_X =
        "CRNT     1       1.2       0.0       0.0       0.0\nCRNT     0       1.2       0.0       0.0     130.0\n";
    // 1.6 m/s towards 210 degrees: both components negative.
    const char* const SPEED_DIRECTION = "CRNT     1       0.0       0.0       0.0       0.0       1.6     210.0\n"
                                        "CRNT     0       0.0       0.0       0.0     130.0       1.6     210.0\n";
    const double c210 = std::cos(210.0 * PI / 180.0), s210 = std::sin(210.0 * PI / 180.0);
    const Case cases[] = {
        {"FFT sea, components, stretched", FFT, ALONG_X, 1.2, 0.0, "0.0", "", 1.0},
        {"FFT sea, speed and direction, not stretched, blocked", FFT, SPEED_DIRECTION, 1.6 * c210, 1.6 * s210,
         "-1.0", "LOAS             0.8\n", 0.8},
        {"grid sea, components, not stretched, blocked", GRID, ALONG_X, 1.2, 0.0, "-1.0", "LOAS             0.8\n",
         0.8},
        {"grid sea, speed and direction, stretched", GRID, SPEED_DIRECTION, 1.6 * c210, 1.6 * s210, "0.0", "", 1.0},
    };
    constexpr int STEPS = 8;   // 2 s of 0.25 s
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char loas[128];
        std::snprintf(loas, sizeof loas, "LOAS            50.0       2.0      0.25       1.0       0.0       3.0       0.0       1.0%10s\n",
                      c.stretch);
        const std::string deck =
            "TUVEL\nTITL Pile of 1.5 m in a current\nMODE      0.0       1.0       1.0\nFMOD      Tuvel-\n"
            "FWAV      Tuvel-                                   FORMATTED\nHYDR\n"
            "SPEC    11    0    0    1    1       1.5       0.9       0.0       1.9       0.0    0\nLOAD\n"
            "CRNT     2       0.3       0.0       0.0       0.0\nCRNT     0       0.3       0.0       0.0     130.0\n" +
            std::string(c.current) + "DPTH           100.0\n" + c.sea +
            "SPEC     1       0.0      11.0      0.07      0.09       0.0       3.3       2.0\n" + loas + c.blockage +
            "END\n";
        fio_test::TempDir dir;
        const std::string d = dir.file("");
        ASSERT_EQ(run(d, deck, 120.0), 0) << deck;

        // Drag per length along x and y, and over the wet length (the surface stays at still water).
        const double ux = c.b * c.ux, uy = c.b * c.uy, speed = std::hypot(ux, uy);
        const double qx = 0.5 * RHO * CD * D * ux * speed, qy = 0.5 * RHO * CD * D * uy * speed;
        const std::vector<double> eta = series(d + "/Tuvel-S1030.SER").values;
        ASSERT_EQ(eta.size(), static_cast<std::size_t>(STEPS));
        for (double e : eta) EXPECT_EQ(e, 0.0);
        const double want[] = {qx * DEPTH, qy * DEPTH, -qy * DEPTH * DEPTH / 2, qx * DEPTH * DEPTH / 2};
        const char* const files[] = {"1", "2", "4", "5"};   // FX, FY, MX, MY
        for (int g = 0; g < 4; ++g) {
            const std::vector<double> v = series(d + "/Tuvel-S103" + files[g] + ".SER").values;
            ASSERT_EQ(v.size(), static_cast<std::size_t>(STEPS)) << "series " << files[g];
            for (int i = 0; i < STEPS; ++i)
                EXPECT_NEAR(v[static_cast<std::size_t>(i)], want[g], printed_tolerance(want[g], want[g]) + 1e-6 * std::fabs(want[g]))
                    << "series " << files[g] << " step " << i + 1;
        }

        // The line loads of the loads file: per step, segments that cover the wet length, each with
        // the drag intensity at both of its ends.
        std::vector<double> covered(STEPS, 0.0);
        int n = 0;
        for (const auto& [name, v] : deck_run::records(d + "/Tuvel-L1.FEM")) {
            if (name != "BELOAD1") continue;
            ++n;
            ASSERT_GE(v.size(), 15u);
            const int lc = static_cast<int>(v[0]);
            ASSERT_GE(lc, 1);
            ASSERT_LE(lc, STEPS);
            covered[static_cast<std::size_t>(lc - 1)] += 120.0 - v[5] - v[6];
            for (std::size_t end : {9u, 12u}) {
                EXPECT_NEAR(v[end], qx, 1e-5 * speed * speed * RHO) << "load case " << lc;
                EXPECT_NEAR(v[end + 1], qy, 1e-5 * speed * speed * RHO) << "load case " << lc;
                EXPECT_NEAR(v[end + 2], 0.0, 1e-5 * speed * speed * RHO) << "load case " << lc;
            }
        }
        EXPECT_GE(n, STEPS);
        for (int i = 0; i < STEPS; ++i) EXPECT_NEAR(covered[static_cast<std::size_t>(i)], DEPTH, 1e-3) << "step " << i + 1;
    }
}

}  // namespace
