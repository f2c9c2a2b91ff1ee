// A whole deterministic run of a NewWave crest on one pile with the A/D coefficient option of the
// NEWW cards: the A/D table of the load points against the published coefficient table, and the
// step table's A/D column against the points of its step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/temp_dir.hpp"

namespace {

// The sample pile (element 11, D 2.0, from the sea bed to 120 m) in 60 m of water without given
// coefficients; a NewWave crest of amplitude 10 m, 12 steps of 30 degrees; the second NEWW card
// sets ADDEP 1 and ADPRI 1; member 11 printed for every step.
const char* const DECK =
    "TUVEL\n"
    "TITL Pile under a NewWave crest, coefficients by the A/D ratio\n"
    "MODE      0.0       1.0       1.0\n"
    "FMOD      Tuvel-\n"
    "HYDR\n"
    "LOAD\n"
    "DPTH            60.0\n"
    "MSEG         10000.0       0.0\n"
    "MPRT            11.0       0.0       0.0       1.0       1.0       1.0       0.0\n"
    "NEWW             2.0       0.0       3.3       0.0       1.0       0.0       0.0\n"
    "NEWW             0.0       1.0       1.0       0.0\n"
    "SEA    8.0  0.0 10.0      12.0       0.0       0.0      30.0     -12.0       0.0\n"
    "END\n";

// Roughness 0.05 on the whole pile, no growth thickness: rough members.
const char* const ROUGH_CARD = "MGRW           0.0     200.0       0.0      0.05       0.0    0       1.0\n";

// The coefficient table by A/D: smooth and rough CD and CM at A/D 0, 1, 5, 10, 15, 20, 25.
double table(int row, double ad) {
    static const double nodes[7] = {0, 1, 5, 10, 15, 20, 25};
    static const double values[4][7] = {{0.7, 0.7, 0.7, 0.7, 0.7, 0.6, 0.6},
                                        {2.0, 2.0, 1.7, 1.6, 1.6, 1.6, 1.6},
                                        {1.5, 1.5, 1.3, 1.2, 1.2, 1.1, 1.1},
                                        {2.0, 2.0, 1.5, 1.3, 1.3, 1.3, 1.3}};
    const double* v = values[row];
    if (ad >= 25.0) return v[6];
    int i = 1;
    while (nodes[i] < ad) ++i;
    return v[i - 1] + (ad - nodes[i - 1]) / (nodes[i] - nodes[i - 1]) * (v[i] - v[i - 1]);
}

struct Point {
    int member = 0, segment = 0;
    std::string type;
    double ad = 0, cd = 0, cm = 0;
};

struct StepLine {
    int step = 0;
    double cdn = 0, cmn = 0, ad = 0;
    std::vector<Point> points;   // the A/D rows of the step's load points
};

struct DeckRun {
    int exit_code = -1;
    std::vector<std::string> listing;
};

DeckRun run(const std::string& deck) {
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    std::ofstream(d + "/deck.inp") << deck;
    {
        std::ifstream in(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/Tuvel-T1.FEM");
        std::ofstream(d + "/Tuvel-T1.FEM") << in.rdbuf();
    }
    const std::string cmd = "cd '" + d + "' && '" + std::string(TUVEL_BINARY_DIR) +
                            "/tuvel' /INPUT=deck.inp /OUTPUT=deck.lis >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    DeckRun r;
    if (WIFEXITED(rc)) r.exit_code = WEXITSTATUS(rc);
    std::ifstream in(d + "/deck.lis");
    for (std::string line; std::getline(in, line);) r.listing.push_back(line);
    return r;
}

// The member's step lines, each with the A/D rows written since the previous one.
std::vector<StepLine> step_lines(const DeckRun& r, int& headers) {
    std::vector<StepLine> out;
    std::vector<Point> pending;
    headers = 0;
    for (const std::string& l : r.listing) {
        if (l == "                     MEMBER   POINT NO.  A/D TYPE  A/D ratio     CD     CM") ++headers;
        if (l.size() == 76 && l.compare(0, 19, std::string(19, ' ')) == 0 &&
            (l.substr(40, 8) == "  Smooth" || l.substr(40, 8) == "  Rough ")) {
            Point p;
            p.member = std::stoi(l.substr(19, 6));
            p.segment = std::stoi(l.substr(29, 6));
            p.type = l.substr(40, 8);
            p.ad = std::stod(l.substr(52, 7));
            p.cd = std::stod(l.substr(64, 5));
            p.cm = std::stod(l.substr(71, 5));
            pending.push_back(p);
            continue;
        }
        std::istringstream s(l);
        StepLine st;
        double phase = 0, f[5], cdl = 0, cml = 0, extra = 0;
        if (!(s >> st.step >> phase >> f[0] >> f[1] >> f[2] >> f[3] >> f[4] >> st.cdn >> cdl >> st.cmn >> cml >> st.ad))
            continue;
        if (s >> extra) continue;
        st.points = std::move(pending);
        pending.clear();
        out.push_back(std::move(st));
    }
    return out;
}

class NewwaveAdCoefficients : public testing::TestWithParam<bool> {};

TEST_P(NewwaveAdCoefficients, PointsFollowTheTableAndTheStepTableTheirMean) {
    const bool rough = GetParam();
    std::string deck = DECK;
    if (rough) deck.insert(deck.find("LOAD\n"), ROUGH_CARD);
    const DeckRun r = run(deck);
    ASSERT_EQ(r.exit_code, 0);
    for (const auto& l : r.listing) ASSERT_EQ(l.find("*** ERROR"), std::string::npos) << l;
    EXPECT_NE(std::find(r.listing.begin(), r.listing.end(), "    A/D DEPENDENCY OPTION       ADDEP   =       1.   ON"),
              r.listing.end());

    int headers = 0;
    const std::vector<StepLine> steps = step_lines(r, headers);
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_EQ(headers, 1);
    const int cd_row = rough ? 2 : 0, cm_row = rough ? 3 : 1;
    double largest = 0.0;
    for (const StepLine& st : steps) {
        SCOPED_TRACE(st.step);
        // 20 equal segments on the wet part, each with a row at its start and at its end.
        ASSERT_EQ(st.points.size(), 40u);
        double mean = 0.0;
        for (std::size_t i = 0; i < st.points.size(); ++i) {
            const Point& p = st.points[i];
            EXPECT_EQ(p.member, 11);
            EXPECT_EQ(p.segment, static_cast<int>(i / 2) + 1);
            EXPECT_EQ(p.type, rough ? "  Rough " : "  Smooth");
            EXPECT_NEAR(p.cd, table(cd_row, p.ad), 1.5e-3) << p.ad;
            EXPECT_NEAR(p.cm, table(cm_row, p.ad), 1.5e-3) << p.ad;
            largest = std::max(largest, p.ad);
            mean += p.ad / 40.0;
        }
        // At and above still water the orbital amplitude is the crest amplitude, A/D = 10 / 2, so
        // the top point of the crest step has it; below, the amplitude falls off.
        if (st.step == 1) {
            EXPECT_EQ(st.points.back().ad, 5.0);
        }
        for (const Point& p : st.points) EXPECT_LE(p.ad, 5.0);
        EXPECT_NEAR(st.ad, mean, 2e-3 * mean);
        EXPECT_GT(st.cmn, table(cm_row, 5.0) - 0.005);
        EXPECT_LT(st.cmn, 2.0);
    }
    EXPECT_EQ(largest, 5.0);
}

INSTANTIATE_TEST_SUITE_P(SmoothAndRough, NewwaveAdCoefficients, testing::Values(false, true));

}  // namespace
