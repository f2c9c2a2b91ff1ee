// The main job of examples/ run end to end: the four-leg jacket of jacketT1.FEM in 50 m of water.
// Its load summary shows the weight that the model file gives, the step table of the 36 phases,
// the maxima and the transfer-function row.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../frame/listing_lines.hpp"
#include "deck_run.hpp"

namespace {

using Lines = std::vector<std::string>;
using deck_run::records;
using listing_lines::find_line;

const std::string EXAMPLES = std::string(TUVEL_TEST_DATA_DIR) + "/../examples/";

// g times the steel mass of the tubular members of the model file.
double steel_weight(const std::string& path) {
    std::map<int, std::vector<double>> coord, pipe, element, ref;
    std::map<int, double> density;
    for (const auto& [name, v] : records(path)) {
        const int id = static_cast<int>(v[0]);
        if (name == "GCOORD") coord[id] = v;
        if (name == "GPIPE") pipe[id] = v;
        if (name == "GELMNT1") element[static_cast<int>(v[1])] = v;
        if (name == "GELREF1") ref[id] = v;
        if (name == "MISOSEL") density[id] = v[3];
    }
    double W = 0;
    for (const auto& [no, e] : element) {
        const auto& a = coord.at(static_cast<int>(e[4]));
        const auto& b = coord.at(static_cast<int>(e[5]));
        const auto& r = ref.at(no);
        const auto& p = pipe.at(static_cast<int>(r[8]));
        const double len = std::sqrt(std::pow(b[1] - a[1], 2) + std::pow(b[2] - a[2], 2) + std::pow(b[3] - a[3], 2));
        W += M_PI / 4 * (p[2] * p[2] - p[1] * p[1]) * len * density.at(static_cast<int>(r[1])) * 9.81;
    }
    return W;
}

// Total force LX and overturning moment MY (about the origin, the deck's moment reference point)
// of every load case of a loads interface file: the BELOAD1 trapezoidal line loads integrated
// along their members, whose ends the model file gives, plus the BNLOAD node forces and moments.
// A segment's force acts at the middle of its loaded length, as the load routines sum it.
std::map<int, std::pair<double, double>> file_totals(const std::string& loads, const std::string& model) {
    std::map<int, std::vector<double>> coord, element;
    for (const auto& [name, v] : records(model)) {
        if (name == "GCOORD") coord[static_cast<int>(v[0])] = v;
        if (name == "GELMNT1") element[static_cast<int>(v[1])] = v;
    }
    std::map<int, std::pair<double, double>> totals;
    for (const auto& [name, v] : records(loads)) {
        if (name == "BELOAD1") {
            const auto& e = element.at(static_cast<int>(v[4]));
            const auto& a = coord.at(static_cast<int>(e[4]));
            const auto& b = coord.at(static_cast<int>(e[5]));
            const double d[3] = {b[1] - a[1], b[2] - a[2], b[3] - a[3]};
            const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            const double l = length - v[5] - v[6];
            const double s = (v[5] + l / 2) / length;   // middle of the loaded length, end 1 to end 2
            const double x = a[1] + d[0] * s, z = a[3] + d[2] * s;
            const double fx = (v[9] + v[12]) / 2 * l, fz = (v[11] + v[14]) / 2 * l;
            auto& t = totals[static_cast<int>(v[0])];
            t.first += fx;
            t.second += z * fx - x * fz;
        }
        if (name == "BNLOAD") {
            const auto& c = coord.at(static_cast<int>(v[4]));
            auto& t = totals[static_cast<int>(v[0])];
            t.first += v[6];
            t.second += c[3] * v[6] - c[1] * v[8] + v[10];
        }
    }
    return totals;
}

TEST(JacketDeck, TheMainJobShowsTheLoadSummary) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "jacketXXXXXX").string();
    const std::string d = mkdtemp(tmpl.data());
    fs::copy_file(EXAMPLES + "Tuvel.inp", d + "/Tuvel.inp");
    fs::copy_file(EXAMPLES + "jacketT1.FEM", d + "/jacketT1.FEM");
    const int rc = deck_run::run_program(d, "Tuvel.inp", "Tuvel.lis");
    const Lines lis = listing_lines::read_lines(d + "/Tuvel.lis");
    const Lines trf = listing_lines::read_lines(d + "/TRF.out");
    const bool loads_written = fs::exists(d + "/jacketL1.FEM");
    const auto totals = loads_written ? file_totals(d + "/jacketL1.FEM", EXAMPLES + "jacketT1.FEM")
                                      : std::map<int, std::pair<double, double>>{};
    fs::remove_all(d);
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    EXPECT_TRUE(loads_written);

    // The weight of the structural elements is g times the steel mass of the model file.
    char weight[16];
    std::snprintf(weight, sizeof weight, "%.4E", steel_weight(EXAMPLES + "jacketT1.FEM"));
    EXPECT_GE(find_line(lis, std::string("   DRY WEIGHT OF STRUCTURAL ELEMENTS      =  ") + weight), 0) << weight;
    EXPECT_GE(find_line(lis, std::string("   TOTAL DRY WEIGHT                       =  ") + weight), 0);

    // The step table: 36 steps of 10 degrees from phase 0.
    const long h = find_line(lis, "    SEASTATE NO    1");
    ASSERT_GE(h, 0);
    for (int i = 1; i <= 36; ++i) {
        std::istringstream row(lis[static_cast<std::size_t>(h + 4 + i)]);
        int step = 0;
        double phase = -1;
        double LX = 0, LY = 0, LZ = 0, MX = 0, MY = 0;
        row >> step >> phase >> LX >> LY >> LZ >> MX >> MY;
        EXPECT_EQ(step, i);
        EXPECT_DOUBLE_EQ(phase, 10.0 * (i - 1));
        // The step's load case in the loads file adds up to the same force and overturning moment
        // (within 0.1 %; the table prints five digits).
        ASSERT_TRUE(totals.count(i)) << "load case " << i;
        EXPECT_NEAR(totals.at(i).first, LX, 1e-3 * std::fabs(LX) + 1.0) << "load case " << i;
        EXPECT_NEAR(totals.at(i).second, MY, 1e-3 * std::fabs(MY) + 1.0) << "load case " << i;
    }
    EXPECT_EQ(lis[static_cast<std::size_t>(h + 41)], "");
    EXPECT_EQ(lis[static_cast<std::size_t>(h + 42)].substr(0, 35), "       MAXIMUM BASE SHEAR         =");
    EXPECT_GE(find_line(lis, " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : "), 0);
    ASSERT_GE(trf.size(), 2u);
    EXPECT_NE(trf[trf.size() - 2].find(":        36      1.00E+01 [deg]"), std::string::npos);
}

// Rows (step, phase, FX, FY, FZ) of a step table that starts at line `from`: the lines that read
// as a whole step number followed by four numbers (page headers between rows are passed over).
std::vector<std::vector<double>> step_rows(const Lines& lis, long from, std::size_t count) {
    std::vector<std::vector<double>> rows;
    for (std::size_t i = static_cast<std::size_t>(from) + 1; i < lis.size() && rows.size() < count; ++i) {
        std::istringstream in(lis[i]);
        std::vector<double> v;
        for (double x; v.size() < 5 && in >> x;) v.push_back(x);
        if (v.size() == 5 && v[0] == static_cast<double>(rows.size() + 1)) rows.push_back(v);
    }
    return rows;
}

// Braces 53 and 58 lie at the still-water level (z = 50 = d). At phase 270 the surface crosses
// still water at the origin and falls along the wave: the braces are above it, as they are half
// a degree earlier, so their loads differ by no more than a small part of the base shear.
TEST(JacketDeck, BracesAtStillWaterAreNotWettedByASurfaceCrossingAtTheirEnd) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "jacketXXXXXX").string();
    const std::string d = mkdtemp(tmpl.data());
    fs::copy_file(EXAMPLES + "jacketT1.FEM", d + "/jacketT1.FEM");
    std::ofstream(d + "/brace.inp")
        << "TUVEL\n"
           "MODE      0.0       1.0       1.0\n"
           "FMOD      jacket\n"
           "LOAD\n"
           "DPTH            50.0\n"
           "MPRT            53.        58.        5.        1.        1.        0.        0.\n"
           "SEA    1.3  0.0 10.0      12.0     269.5       0.0       0.5      -2.0       0.0\n"
           "END\n";
    const int rc = deck_run::run_program(d, "brace.inp", "brace.lis");
    const Lines lis = listing_lines::read_lines(d + "/brace.lis");
    fs::remove_all(d);
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);

    const long h = find_line(lis, "    SEASTATE NO    1");
    ASSERT_GE(h, 0);
    const auto totals = step_rows(lis, h, 2);
    ASSERT_EQ(totals.size(), 2u);
    for (const char* member : {"53", "58"}) {
        SCOPED_TRACE(member);
        const long m = find_line(lis, std::string("    MEMBER        NO      ") + member + "  SEA-STATE NO   1");
        ASSERT_GE(m, 0);
        const auto rows = step_rows(lis, m, 2);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_DOUBLE_EQ(rows[0][1], 269.5);
        EXPECT_DOUBLE_EQ(rows[1][1], 270.0);
        const double change = std::hypot(rows[1][2] - rows[0][2], rows[1][3] - rows[0][3], rows[1][4] - rows[0][4]);
        const double base_shear = std::hypot(totals[1][2], totals[1][3]);
        EXPECT_LT(change, 0.01 * base_shear) << "base shear " << base_shear;
    }
}

}  // namespace
