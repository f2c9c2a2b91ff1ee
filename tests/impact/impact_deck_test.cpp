// Breaking-wave impact run end to end: a 6 m pile in 30 m of water hit by a constrained
// stream-function breaker, with adaptive time stepping around the impact zone. The member
// printout and the total FX series against the two-stage slamming force of Wienke and Oumeraci,
// computed here from the celerity and crest elevation that the run's impact report gives.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../frame/listing_lines.hpp"
#include "../output/admin_cards_fixture.hpp"
#include "../structure/deck_run.hpp"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr double PI = 3.14159265358979323846;

// The deck: the pile (member 11, D 6 m, from the sea bed to 50 m) and a 10 m stub (member 12)
// 10 m beside it across the wave, both on one CIMP card with the coefficient ci and printout on;
// the crest of a 15 m, 12 s breaker at the origin at 200 s; loads from 100 s to 300 s every
// 0.25 s, every 0.002 s inside the impact zone; the total series written.
std::string deck(const char* ci) {
    return std::string("TUVEL\n"
                       "MODE      0.0       1.0       1.0\n"
                       "FMOD      Tuvel-\n"
                       "TITL Breaking-wave impact on a 6 m pile in 30 m of water\n"
                       "HYDR\n"
                       "CIMP             11.       12.        1.    1    1") +
           ci +
           "       1.0\n"
           "LOAD\n"
           "DPTH            30.0\n"
           "SEAS    0.       0.0       2.0       1.0       0.0     600.0   12345.0       2.0      0.25\n"
           "SPEC     1       4.0       8.0      0.07      0.09       0.0       3.3       2.0\n"
           "WAVC   3.     200.0      15.0      12.0       0.0       0.0\n"
           "LOAS           100.0     200.0      0.25       0.0       0.0       3.0       0.0\n"
           "IMPT     1      10.0       1.0     0.002\n"
           "END\n";
}

struct ImpactRun {
    int exit_code = -1;
    Lines listing;
    std::vector<double> fx;   // the total force in x of "Tuvel-S1031.SER", one value per load instant
    int count = 0;            // the number of values its header gives
};

// The values of a series file: four header lines (the fourth the count), then fields of ten.
std::vector<double> read_series(const std::string& path, int& count) {
    std::vector<double> values;
    std::ifstream in(path);
    std::string line;
    for (int k = 0; k < 4 && std::getline(in, line); ++k)
        if (k == 3) count = std::stoi(line);
    while (std::getline(in, line))
        for (std::size_t at = 0; at + 10 <= line.size(); at += 10) values.push_back(std::stod(line.substr(at, 10)));
    return values;
}

ImpactRun run_deck(const char* ci) {
    std::string tmpl = (fs::temp_directory_path() / "impdeckXXXXXX").string();
    const std::string d = mkdtemp(tmpl.data());
    std::ofstream(d + "/deck.inp") << deck(ci);
    fs::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/impact/data/pile6T1.FEM", d + "/Tuvel-T1.FEM");
    const int rc = deck_run::run_program(d, "deck.inp", "deck.lis");
    ImpactRun r;
    r.exit_code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.listing = listing_lines::read_lines(d + "/deck.lis");
    if (fs::exists(d + "/Tuvel-S1031.SER")) r.fx = read_series(d + "/Tuvel-S1031.SER", r.count);
    fs::remove_all(d);
    return r;
}

// The value after the label (which ends with ':') on the first line from "from" holding it; NaN
// when there is none.
double value_of(const Lines& lis, const std::string& label, long from = 0) {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0L)); i < lis.size(); ++i) {
        const std::size_t at = lis[i].find(label);
        if (at == std::string::npos) continue;
        std::istringstream rest(lis[i].substr(at + label.size()));
        double v = NAN;
        rest >> v;
        return v;
    }
    return NAN;
}

// Index of the first line holding text, or -1.
long line_holding(const Lines& lis, const std::string& text) {
    for (std::size_t i = 0; i < lis.size(); ++i)
        if (lis[i].find(text) != std::string::npos) return static_cast<long>(i);
    return -1;
}

// The text after the label on the first line from "from" holding it.
std::string text_of(const Lines& lis, const std::string& label, long from) {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0L)); i < lis.size(); ++i) {
        const std::size_t at = lis[i].find(label);
        if (at == std::string::npos) continue;
        std::istringstream rest(lis[i].substr(at + label.size()));
        std::string v;
        rest >> v;
        return v;
    }
    return {};
}

// The two-stage slamming line-force intensity over f0 = rho C^2 R at time tau after the impact
// start, for k = C / R (Wienke and Oumeraci); 0 outside the impact.
double slamming_intensity(double tau, double k) {
    if (tau < 0.0 || tau > 13.0 / (32.0 * k)) return 0.0;
    if (tau <= 1.0 / (8.0 * k)) {
        if (tau == 0.0) return 2.0 * PI;
        return 2.0 * PI - 2.0 * std::sqrt(k * tau) * std::atanh(std::sqrt(1.0 - 0.25 * k * tau));
    }
    const double t = tau - 1.0 / (32.0 * k);
    return PI * std::sqrt(1.0 / (6.0 * k * t)) -
           std::pow(8.0 * k * t / 3.0, 0.25) * std::atanh(std::sqrt(1.0 - k * t * std::sqrt(6.0 * k * t)));
}

TEST(ImpactDeck, PrintoutAndForceSeriesFollowTheSlammingForceAndTheImpactCoefficient) {
    const ImpactRun none = run_deck("       0.0"), one = run_deck("       1.0"), two = run_deck("       2.0");
    for (const ImpactRun* r : {&none, &one, &two}) {
        ASSERT_EQ(r->exit_code, 0);
        for (const auto& l : r->listing) EXPECT_EQ(l.find("*** ERROR"), std::string::npos) << l;
    }

    // The report's celerity and crest elevation of the breaker.
    const Lines& lis = one.listing;
    const double C = value_of(lis, "Wave celerity:"), eta = value_of(lis, "Wave crest elevation:");
    ASSERT_GT(C, 0.0);
    ASSERT_GT(eta, 0.0);
    const double rho = 1025.0, R = 3.0, d = 30.0, lambda = 0.5;   // lambda: vertical pile, default curling
    const double f0 = rho * C * C * R, k = C / R, length = lambda * eta;

    // The pile's printout: in the zone from d + (1 - lambda) eta to d + eta, hit when the crest
    // reaches it (the WAVC peak time, the pile standing at the crest position).
    const long pile = listing_lines::find_line(lis, "    IMPACT FORCE PRINTOUT FOR MEMBER WITH EXTID =       11");
    ASSERT_GE(pile, 0);
    EXPECT_EQ(text_of(lis, "Is member in impact zone?:", pile), "True");
    const struct Item {
        const char* label;
        double expected;
    } items[] = {
        {"Lower impact boundary (z-coord):", d + (1.0 - lambda) * eta},
        {"Upper impact boundary (z-coord):", d + eta},
        {"Impact distance along member:", length},
        {"Impact start time:", 200.0},
        {"Duration of the 1st part of impact:", 1.0 / (8.0 * k)},
        {"Impact duration (without ramp-up):", 13.0 / (32.0 * k)},
        {"Maximum impact force intensity:", 2.0 * PI * f0},
        {"Maximum impact force:", 2.0 * PI * f0 * length},
    };
    for (const Item& i : items) EXPECT_NEAR(value_of(lis, i.label, pile), i.expected, 0.01 * i.expected) << i.label;
    EXPECT_NEAR(value_of(two.listing, "Maximum impact force:", pile), 4.0 * PI * f0 * length, 0.02 * PI * f0 * length);

    // The submerged stub is printed too, outside the zone: its block ends after "False".
    const long stub = listing_lines::find_line(lis, "    IMPACT FORCE PRINTOUT FOR MEMBER WITH EXTID =       12");
    ASSERT_GT(stub, pile);
    const long answer = listing_lines::find_line(lis, "                        Is member in impact zone?:          False", stub);
    ASSERT_GT(answer, stub);
    EXPECT_EQ(lis[static_cast<std::size_t>(answer + 1)], "");
    EXPECT_EQ(lis[static_cast<std::size_t>(answer + 2)], "    NOTE: For the rest of member-independent parameters see section");

    // The series hold every load instant: the coarse steps up to the zone start, the fine steps
    // of the zone, the coarse steps after it up to 299.75 s (the last fine step may fall one short
    // of the zone end, the gap before it being rounded in single precision).
    const double t_zs = value_of(lis, "Impact zone start time:"), t_ze = value_of(lis, "Impact zone end time:");
    const double dt = value_of(lis, "Time step during impact:");
    ASSERT_EQ(dt, 0.002);
    const int B = static_cast<int>(std::lround((t_zs - 100.0) / 0.25));
    const int F = static_cast<int>(std::lround((t_ze - t_zs) / dt));
    const int A = static_cast<int>(std::lround((299.75 - t_ze) / 0.25));
    const std::size_t steps = one.fx.size();
    EXPECT_LE(std::abs(static_cast<int>(steps) - (B + 1 + F + A)), 1);
    for (const ImpactRun* r : {&none, &one, &two}) {
        ASSERT_EQ(r->fx.size(), steps);
        EXPECT_EQ(r->count, static_cast<int>(steps));
    }

    // Step by step in the zone, the impact part of FX (the run with coefficient 1 less the run
    // with 0, which the impact misses) is the intensity times the impact length, and doubles
    // with coefficient 2; outside the zone the three series are the same.
    const double peak = 2.0 * PI * f0 * length;
    int hit = 0;
    for (std::size_t i = 0; i < steps; ++i) {
        const bool fine = static_cast<int>(i) > B && static_cast<int>(i) < B + F - 1;
        const double t = t_zs + (static_cast<double>(i) - B) * dt;
        const double expected = fine ? f0 * length * slamming_intensity(t - 200.0, k) : 0.0;
        const double part1 = one.fx[i] - none.fx[i], part2 = two.fx[i] - none.fx[i];
        EXPECT_NEAR(part1, expected, 0.01 * peak) << "step " << i + 1 << " t " << t;
        EXPECT_NEAR(part2, 2.0 * expected, 0.01 * peak) << "step " << i + 1 << " t " << t;
        hit += expected > 0.0;
    }
    EXPECT_GT(hit, 30);   // the 0.076 s impact sampled every 0.002 s
}

// The pile model placed twice by a top superelement, the second occurrence 30 m across the
// long-crested wave: at every load instant both stand in the same sea, so each is hit by the
// breaker at the same instant and carries the same loads. Loads from 197 s over 6 s every 0.25 s,
// every 0.002 s in the impact zone; a formatted loads file, the card file and the total series.
TEST(ImpactDeck, TwoOccurrencesHaveALoadCaseForEveryLoadInstantAndTheStepTableTheSeriesMaxima) {
    std::string tmpl = (fs::temp_directory_path() / "impoccXXXXXX").string();
    const std::string d = mkdtemp(tmpl.data());
    std::ofstream(d + "/deck.inp") << "TUVEL\n"
                                      "MODE      0.0       1.0       2.0\n"
                                      "FMOD      Tuvel-\n"
                                      "FWAV      Tuvel-                                   FORMATTED\n"
                                      "TITL Breaking-wave impact on two occurrences of a 6 m pile\n"
                                      "HYDR\n"
                                      "CIMP             11.       12.        1.    1    1       1.0       1.0\n"
                                      "LOAD\n"
                                      "DPTH            30.0\n"
                                      "SEAS    0.       0.0       2.0       1.0       0.0     600.0   12345.0       2.0      0.25\n"
                                      "SPEC     1       4.0       8.0      0.07      0.09       0.0       3.3       2.0\n"
                                      "WAVC   3.     200.0      15.0      12.0       0.0       0.0\n"
                                      "LOAS           197.0       6.0      0.25       0.0       0.0       3.0       0.0\n"
                                      "IMPT     1      10.0       1.0     0.002\n"
                                      "END\n";
    const std::string data = std::string(TUVEL_TEST_DATA_DIR) + "/impact/data/";
    fs::copy_file(data + "pile6T1.FEM", d + "/Tuvel-T1.FEM");
    fs::copy_file(data + "pile6T2.FEM", d + "/Tuvel-T2.FEM");
    const int rc = deck_run::run_program(d, "deck.inp", "deck.lis");
    const Lines lis = listing_lines::read_lines(d + "/deck.lis");
    std::map<int, std::vector<double>> series;
    std::map<int, int> counts;
    for (int f = 1030; f <= 1036; ++f) {
        const std::string path = d + "/Tuvel-S" + std::to_string(f) + ".SER";
        if (fs::exists(path)) series[f] = read_series(path, counts[f]);
    }
    const auto loads = deck_run::records(d + "/Tuvel-L1.FEM");
    std::ifstream card_file(d + "/Tuvel-S2.FEM");
    std::vector<std::string> card_lines;
    for (std::string l; std::getline(card_file, l);) card_lines.push_back(l);
    fs::remove_all(d);

    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
    for (const auto& l : lis) EXPECT_EQ(l.find("*** ERROR"), std::string::npos) << l;
    ASSERT_GE(line_holding(lis, "2 ACTUAL SUPERELEMENTS OF THAT TYPE"), 0);

    // The load instants: the TILO card of the card file, unequally spaced (0.25 s outside the
    // impact zone, 0.002 s in it); every series holds one value per instant.
    std::vector<double> times;
    for (const auto& card : admin_cards_test::read_back(card_lines))
        if (card.name == "TILO") times.assign(card.v.begin() + 3, card.v.end());
    const int n = static_cast<int>(times.size());
    ASSERT_GT(n, 24 + 100);
    EXPECT_NEAR(times.front(), 197.0, 1e-4);
    bool coarse = false, fine = false;
    for (int i = 1; i < n; ++i) {
        const double step = times[static_cast<std::size_t>(i)] - times[static_cast<std::size_t>(i - 1)];
        ASSERT_GT(step, 0.0) << "instant " << i + 1;
        coarse = coarse || std::abs(step - 0.25) < 1e-4;
        fine = fine || std::abs(step - 0.002) < 1e-4;
    }
    EXPECT_TRUE(coarse && fine);
    // The listing says so under the headings of the surface and the total series.
    for (const char* heading : {" SAVING SEA SURFACE ELEVATION FOR TIME SERIES ANALYSIS :",
                                " SAVING TOTAL LOAD HISTORY FOR TIME SERIES ANALYSIS :"}) {
        const long at = listing_lines::find_line(lis, heading);
        ASSERT_GE(at, 0) << heading;
        EXPECT_EQ(lis[static_cast<std::size_t>(at + 2)], "    ONE VALUE PER LOAD INSTANT: WITH IMPACT LOADS THE INSTANTS ARE UNEQUALLY SPACED");
        EXPECT_EQ(lis[static_cast<std::size_t>(at + 3)], "    THE INSTANTS ARE ON THE TILO CARD OF THE CARD FILE Tuvel-S2.FEM");
    }
    ASSERT_EQ(series.size(), 7u);
    for (const auto& [f, v] : series) {
        EXPECT_EQ(counts[f], n) << f;
        EXPECT_EQ(static_cast<int>(v.size()), n) << f;
    }

    // The loads file: load cases 1 to n are the first occurrence's instants and n + 1 to 2n the
    // second's, with no case of one occurrence written twice; case n + i holds the same line and
    // node loads as case i.
    std::map<int, std::multiset<std::vector<double>>> by_case;
    for (const auto& [name, v] : loads) {
        if (name != "BELOAD1" && name != "BNLOAD") continue;
        ASSERT_FALSE(v.empty());
        std::vector<double> rest(v.begin() + 1, v.end());
        rest.insert(rest.begin(), name == "BELOAD1" ? 1.0 : 2.0);
        by_case[static_cast<int>(std::lround(v[0]))].insert(rest);
    }
    ASSERT_EQ(static_cast<int>(by_case.size()), 2 * n);
    EXPECT_EQ(by_case.begin()->first, 1);
    EXPECT_EQ(by_case.rbegin()->first, 2 * n);
    for (const auto& [lc, records] : by_case) {
        std::set<double> nodes;   // a node's loads once per case (word 5 of BNLOAD is the node)
        for (const auto& r : records) {
            if (r[0] == 2.0) {
                EXPECT_TRUE(nodes.insert(r[4]).second) << "case " << lc << " node " << r[4];
            }
        }
    }
    for (int i = 1; i <= n; ++i) EXPECT_EQ(by_case[n + i], by_case[i]) << "instant " << i;

    // The step table: one row per instant, and its maxima those of the total series, reached at
    // an instant of the impact zone.
    const auto step_row = [&lis](int step) {
        const std::string number = std::to_string(step);
        const std::string head = std::string(16 - number.size(), ' ') + number + ' ';
        return std::count_if(lis.begin(), lis.end(), [&head](const std::string& l) { return l.rfind(head, 0) == 0; });
    };
    EXPECT_EQ(step_row(1), 1);
    EXPECT_EQ(step_row(n), 1);
    EXPECT_EQ(step_row(n + 1), 0);
    const double zone_start = value_of(lis, "Impact zone start time:"), zone_end = value_of(lis, "Impact zone end time:");
    const struct Extreme {
        const char* label;
        int x, y;
    } extremes[] = {{"MAXIMUM BASE SHEAR         =", 1031, 1032}, {"MAXIMUM OVERTURNING MOMENT =", 1034, 1035}};
    for (const Extreme& e : extremes) {
        SCOPED_TRACE(e.label);
        std::size_t at = 0;
        double largest = -1.0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
            const double m = std::hypot(series[e.x][i], series[e.y][i]);
            if (m > largest) largest = m, at = i;
        }
        const long row = line_holding(lis, e.label);
        ASSERT_GE(row, 0);
        const double listed = value_of(lis, e.label, row), when = value_of(lis, "AT TIME =", row);
        EXPECT_NEAR(listed, largest, 1e-3 * largest);
        EXPECT_NEAR(when, times[at], 0.05 + 1e-6);
        EXPECT_GE(times[at], zone_start);
        EXPECT_LE(times[at], zone_end);
    }
}

}  // namespace
