// The loads interface file as the README describes it, read back from whole runs of the sample
// decks: its records summed as vectors in the model's axes give the listing's step table, the
// records come element by element and node by node, and a member's records differ from its row in
// the listing by the buoyancy that reaches the file as end pressures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "../structure/deck_run.hpp"

namespace {

using Records = std::vector<std::pair<std::string, std::vector<double>>>;
using Vec = std::array<double, 3>;

std::string examples() { return std::string(TUVEL_TEST_DATA_DIR) + "/../examples/"; }

struct SampleRun {
    int status = -1;
    Records loads, model;
    std::string listing;
};

SampleRun run_sample(const fio_test::TempDir& dir, const std::string& deck, const std::string& model,
                     const std::string& loads) {
    std::filesystem::copy_file(examples() + deck, dir.file(deck));
    std::filesystem::copy_file(examples() + model, dir.file(model));
    SampleRun r;
    r.status = deck_run::run_program(dir.file(""), deck, "run.lis");
    r.loads = deck_run::records(dir.file(loads));
    r.model = deck_run::records(dir.file(model));
    r.listing = fio_test::slurp(dir.file("run.lis"));
    return r;
}

// Node coordinates and element end nodes of a model file.
struct Model {
    std::map<int, Vec> node;
    std::map<int, std::pair<int, int>> element;
    explicit Model(const Records& records) {
        for (const auto& [name, v] : records) {
            if (name == "GCOORD") node[static_cast<int>(v[0])] = {v[1], v[2], v[3]};
            if (name == "GELMNT1") element[static_cast<int>(v[1])] = {static_cast<int>(v[4]), static_cast<int>(v[5])};
        }
    }
};

Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Force and moment about the origin of one BELOAD1 record taken in the model's axes: a load
// varying linearly over the loaded length, integrated exactly (Simpson's rule).
std::array<double, 6> beload_resultant(const Model& m, const std::vector<double>& v) {
    const auto [n1, n2] = m.element.at(static_cast<int>(v[4]));
    const Vec a = m.node.at(n1), b = m.node.at(n2);
    const double length = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    const double s0 = v[5], s1 = length - v[6];
    std::array<double, 6> out{};
    for (const auto& [t, w] : {std::pair{0.0, 1.0 / 6}, std::pair{0.5, 4.0 / 6}, std::pair{1.0, 1.0 / 6}}) {
        const double s = s0 + t * (s1 - s0);
        Vec r, q;
        for (int j = 0; j < 3; ++j) {
            r[j] = a[j] + (b[j] - a[j]) * s / length;
            q[j] = v[9 + j] + (v[12 + j] - v[9 + j]) * t;
        }
        const Vec mq = cross(r, q);
        for (int j = 0; j < 3; ++j) {
            out[j] += w * (s1 - s0) * q[j];
            out[3 + j] += w * (s1 - s0) * mq[j];
        }
    }
    return out;
}

// The step table of the listing's load summary: phase -> LX, LY, LZ, MX, MY, MZ.
std::vector<std::array<double, 6>> step_table(const std::string& listing) {
    std::vector<std::array<double, 6>> rows;
    const std::size_t at = listing.find("       STEP    PHASE      LX");
    if (at == std::string::npos) return rows;
    const std::string number = R"(\s+(-?[0-9.]+E[+-][0-9]+))";
    const std::regex row(R"(\n\s+\d+\s+-?[0-9.]+)" + number + number + number + number + number + number);
    std::string rest = listing.substr(at, listing.find("MAXIMUM BASE SHEAR", at) - at);
    for (auto m = std::sregex_iterator(rest.begin(), rest.end(), row); m != std::sregex_iterator(); ++m) {
        std::array<double, 6> r{};
        for (int j = 0; j < 6; ++j) r[j] = std::stod((*m)[j + 1]);
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

// The main job: per load case, the BELOAD1 line loads integrated over their loaded lengths in the
// model's axes plus the BNLOAD node forces give LX, LY, LZ of the step table to its five digits, and
// their moments about the origin MX, MY, MZ to 0.2 % of the largest moment; the vertical load holds
// the buoyancy and no self-weight.
TEST(LoadsFileAxes, RecordsSummedInTheModelsAxesGiveTheStepTable) {
    fio_test::TempDir dir;
    const SampleRun r = run_sample(dir, "Tuvel.inp", "jacketT1.FEM", "jacketL1.FEM");
    ASSERT_EQ(r.status, 0);
    const Model model(r.model);
    ASSERT_EQ(model.element.size(), 132u);
    std::map<int, std::array<double, 6>> sums;
    for (const auto& [name, v] : r.loads) {
        if (name == "BELOAD1") {
            const auto f = beload_resultant(model, v);
            for (int j = 0; j < 6; ++j) sums[static_cast<int>(v[0])][j] += f[j];
        } else if (name == "BNLOAD") {
            const Vec at = model.node.at(static_cast<int>(v[4]));
            const Vec force{v[6], v[7], v[8]};
            const Vec m = cross(at, force);
            for (int j = 0; j < 3; ++j) {
                sums[static_cast<int>(v[0])][j] += force[j];
                sums[static_cast<int>(v[0])][3 + j] += m[j] + v[9 + j];
            }
        }
    }
    const auto table = step_table(r.listing);
    ASSERT_EQ(table.size(), 36u);
    ASSERT_EQ(sums.size(), 36u);
    EXPECT_EQ(sums.begin()->first, 1);   // no LONO card: the model file holds no load case
    double force_scale = 0, moment_scale = 0;
    for (const auto& row : table)
        for (int j = 0; j < 3; ++j) {
            force_scale = std::max(force_scale, std::fabs(row[j]));
            moment_scale = std::max(moment_scale, std::fabs(row[3 + j]));
        }
    EXPECT_NEAR(table[0][0], 5.8588e5, 1.0);
    // No self-weight: the file's vertical load is the buoyancy (the listing's 4.7151E+06), not the
    // buoyancy less the dry weight of 4.7491E+06.
    EXPECT_NE(r.listing.find("   TOTAL BUOYANCY                         =  4.7151E+06"), std::string::npos);
    EXPECT_NEAR(sums.at(1)[2], 4.7151e6, 0.01 * 4.7151e6);
    for (std::size_t step = 0; step < table.size(); ++step) {
        const auto& sum = sums.at(static_cast<int>(step) + 1);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(sum[j], table[step][j], 5e-5 * std::fabs(table[step][j]) + 1e-5 * force_scale) << "step " << step + 1 << " force " << j;
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(sum[3 + j], table[step][3 + j], 2e-3 * moment_scale) << "step " << step + 1 << " moment " << j;
    }
}

// Record order and the fixed values: IDENT, DATE, the BELOAD1 records element by element and within
// an element load case by load case, the BNLOAD records node by node, IEND; values 8 and 9 of every
// BELOAD1 record are 6.0 and 0.0, values 2 to 4 of every BNLOAD record 1, 0, 0 and value 6 its 6
// components.
TEST(LoadsFileAxes, RecordsComeElementByElementThenNodeByNode) {
    fio_test::TempDir dir;
    const SampleRun r = run_sample(dir, "Tuvel.inp", "jacketT1.FEM", "jacketL1.FEM");
    ASSERT_EQ(r.status, 0);
    ASSERT_GE(r.loads.size(), 4u);
    EXPECT_EQ(r.loads.front().first, "IDENT");
    EXPECT_EQ(r.loads[1].first, "DATE");
    EXPECT_EQ(r.loads.back().first, "IEND");
    std::vector<std::pair<int, int>> beload, bnload;
    for (const auto& [name, v] : r.loads) {
        if (name == "BELOAD1") {
            ASSERT_EQ(v.size(), 16u);   // 15 values and the zero that fills the last line
            EXPECT_EQ(v[7], 6.0);
            EXPECT_EQ(v[8], 0.0);
            EXPECT_EQ(v[15], 0.0);
            beload.push_back({static_cast<int>(v[4]), static_cast<int>(v[0])});
            EXPECT_TRUE(bnload.empty()) << "a BELOAD1 record after the BNLOAD records";
        } else if (name == "BNLOAD") {
            ASSERT_EQ(v.size(), 12u);
            EXPECT_EQ(v[1], 1.0);
            EXPECT_EQ(v[2], 0.0);
            EXPECT_EQ(v[3], 0.0);
            EXPECT_EQ(v[5], 6.0);
            bnload.push_back({static_cast<int>(v[4]), static_cast<int>(v[0])});
        }
    }
    ASSERT_FALSE(beload.empty());
    ASSERT_FALSE(bnload.empty());
    EXPECT_TRUE(std::is_sorted(beload.begin(), beload.end()));
    EXPECT_TRUE(std::is_sorted(bnload.begin(), bnload.end()));
    EXPECT_EQ(beload.front(), std::make_pair(1, 1));
}

// The pile job's member 3 at phase 0 (load case 101 of its LONO card): the listing's member table
// gives FX 3.6143E+04 and FZ 2.4877E+05; its BELOAD1 records sum to the same FX and to FZ 0, the
// buoyancy of the vertical pile reaching the file as the BNLOAD at its foot (node 1).
TEST(LoadsFileAxes, AMembersRecordsDifferFromItsListingRowByTheBuoyancy) {
    fio_test::TempDir dir;
    const SampleRun r = run_sample(dir, "pile.inp", "pileT1.FEM", "pileL1.FEM");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.listing.find("           1        0.0  3.6143E+04  0.0000E+00  2.4877E+05"), std::string::npos);
    const Model model(r.model);
    std::array<double, 6> member{};
    double foot_z = 0;
    int first_case = 1 << 30;
    for (const auto& [name, v] : r.loads) {
        if (name == "BELOAD1") first_case = std::min(first_case, static_cast<int>(v[0]));
        if (name == "BELOAD1" && v[0] == 101 && v[4] == 3) {
            const auto f = beload_resultant(model, v);
            for (int j = 0; j < 6; ++j) member[j] += f[j];
        }
        if (name == "BNLOAD" && v[0] == 101 && v[4] == 1) foot_z = v[8];
    }
    EXPECT_EQ(first_case, 101);
    EXPECT_NEAR(member[0], 3.6143e4, 5.0);
    EXPECT_EQ(member[2], 0.0);
    const auto table = step_table(r.listing);
    ASSERT_FALSE(table.empty());
    EXPECT_NEAR(foot_z, table[0][2], 1e-4 * table[0][2]);   // the foot pressure is the whole LZ of the vertical pile
    EXPECT_GT(foot_z, 2.4877e5);
}
