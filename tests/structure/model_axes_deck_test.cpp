// Where the main job's loads stand, as the README says: elevations are measured up from the sea
// bed, which a MUDP card places in the model's axes; moments are taken about the model's origin or
// the MOMT point; and the units of the deck's constants reach the loads but not the dry weight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "deck_run.hpp"

namespace {

std::string examples() { return std::string(TUVEL_TEST_DATA_DIR) + "/../examples/"; }

const std::string FWAV = "FWAV      jacket                                   FORMATTED";
const std::string DPTH = "DPTH            50.0";

// The main job's deck with cards inserted, each after the line it names.
std::string main_deck(const std::vector<std::pair<std::string, std::string>>& inserts = {}) {
    std::string deck = fio_test::slurp(examples() + "Tuvel.inp");
    for (const auto& [after, lines] : inserts) deck.insert(deck.find(after + "\n") + after.size() + 1, lines);
    return deck;
}

// The jacket model with every z lowered by dz (its origin moved up by dz).
std::string lowered_model(double dz) {
    std::ifstream in(examples() + "jacketT1.FEM");
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("GCOORD", 0) == 0) {
            char z[17];
            std::snprintf(z, sizeof z, "%16.8E", std::stod(line.substr(56, 16)) - dz);
            line.replace(56, 16, z);
        }
        out += line + "\n";
    }
    return out;
}

struct JobRun {
    int status = -1;
    std::string listing;
    std::vector<double> phase0;   // LX .. MZ of the first step
    double base_shear = 0;
};

JobRun run_job(const std::string& deck, const std::string& model) {
    fio_test::TempDir dir;
    fio_test::spit(dir.file("job.inp"), deck);
    fio_test::spit(dir.file("jacketT1.FEM"), model);
    JobRun r;
    r.status = deck_run::run_program(dir.file(""), "job.inp", "job.lis");
    r.listing = fio_test::slurp(dir.file("job.lis"));
    std::smatch m;
    const std::string n = R"(\s+(-?[0-9.]+E[+-][0-9]+))";
    if (std::regex_search(r.listing, m, std::regex(R"(\n\s+1\s+0\.0)" + n + n + n + n + n + n)))
        for (int j = 1; j <= 6; ++j) r.phase0.push_back(std::stod(m[j]));
    if (std::regex_search(r.listing, m, std::regex(R"(MAXIMUM BASE SHEAR         = ([0-9.E+]+))")))
        r.base_shear = std::stod(m[1]);
    return r;
}

}  // namespace

// The model lowered by 50 m (its origin at still water): with MUDP -50.0 it gets the main job's
// forces, with the levels of its coefficient bands, marine growth and current table taken from the
// sea bed as in the main job, and its moments about the model's origin are those about the sea bed
// less 50 m times the horizontal force; without MUDP the run still ends normally, but the members
// below model z = 0 get no loads and the base shear is a small part of the true one.
TEST(ModelAxesDeck, TheSeaBedLiesAtTheMudPlaneOfTheModelsAxes) {
    const std::string hydro = "HYDR\nCOEF           -10.0      30.0       0.8       0.0       1.8\n"
                              "COEF            30.0      70.0       0.6       0.0       2.0\n"
                              "MGRW             0.0      45.0      0.10      0.01       1.0    0       1.0\n";
    const std::string current = "CRNT     1       0.0       0.0       0.0       0.0       0.3       0.0\n"
                                "CRNT     1       0.0       0.0       0.0      70.0       1.2       0.0\n";
    const auto on_current = [](std::string deck) {
        const std::string sea = "SEA    1.3  0.0";
        return deck.replace(deck.find(sea), sea.size(), "SEA    1.3  1.0");
    };
    const JobRun base = run_job(on_current(main_deck({{FWAV, hydro}, {DPTH, current}})),
                                fio_test::slurp(examples() + "jacketT1.FEM"));
    ASSERT_EQ(base.status, 0);
    ASSERT_EQ(base.phase0.size(), 6u);
    const std::string lowered = lowered_model(50.0);

    const JobRun mudp =
        run_job(on_current(main_deck({{FWAV, "GEOM\nMUDP           -50.0\n" + hydro}, {DPTH, current}})), lowered);
    ASSERT_EQ(mudp.status, 0);
    ASSERT_EQ(mudp.phase0.size(), 6u);
    EXPECT_EQ(mudp.phase0[0], base.phase0[0]);
    EXPECT_EQ(mudp.phase0[2], base.phase0[2]);
    EXPECT_NEAR(mudp.phase0[4], base.phase0[4] - 50.0 * base.phase0[0], 1e-3 * std::fabs(base.phase0[4]));
    EXPECT_EQ(mudp.base_shear, base.base_shear);

    const JobRun none = run_job(main_deck(), lowered);
    const JobRun plain = run_job(main_deck(), fio_test::slurp(examples() + "jacketT1.FEM"));
    EXPECT_EQ(none.status, 0);
    EXPECT_NE(none.listing.find(" P R O G R A M   N O R M A L   E N D"), std::string::npos);
    EXPECT_LT(none.base_shear, 0.1 * plain.base_shear);
    ASSERT_EQ(plain.phase0.size(), 6u);
    EXPECT_GT(base.phase0[0], 1.2 * plain.phase0[0]);   // the current and the growth count
}

// The MOMT point is given in the model's axes: on the lowered model with MUDP -50.0, the point
// (0, 0, -50) is the sea bed below the origin and gives the main job's moments; on the main job the
// point (10, 0, 50) gives MY less the moment of the force about it, MY - (50 LX - 10 LZ).
TEST(ModelAxesDeck, MomentsAboutTheOriginOrTheMomtPointInTheModelsAxes) {
    const JobRun base = run_job(main_deck(), fio_test::slurp(examples() + "jacketT1.FEM"));
    ASSERT_EQ(base.phase0.size(), 6u);
    const JobRun lowered = run_job(main_deck({{FWAV, "GEOM\nMUDP           -50.0\n"}, {DPTH, "MOMT             0.0       0.0     -50.0\n"}}),
                            lowered_model(50.0));
    ASSERT_EQ(lowered.phase0.size(), 6u);
    EXPECT_EQ(lowered.phase0[4], base.phase0[4]);
    const JobRun shifted = run_job(main_deck({{DPTH, "MOMT            10.0       0.0      50.0\n"}}),
                            fio_test::slurp(examples() + "jacketT1.FEM"));
    ASSERT_EQ(shifted.phase0.size(), 6u);
    const double expected = base.phase0[4] - (50.0 * base.phase0[0] - 10.0 * base.phase0[2]);
    EXPECT_NEAR(shifted.phase0[4], expected, 1e-4 * std::fabs(expected));
}

// Constants in kN and m (gravity 9.81, water density 1.025): the loads and the buoyancy come in kN,
// the dry weight from the model's densities in kg/m3 stays the number it is in N.
TEST(ModelAxesDeck, TheDecksUnitsReachTheLoadsButNotTheDryWeight) {
    const std::string model = fio_test::slurp(examples() + "jacketT1.FEM");
    const JobRun si = run_job(main_deck(), model);
    const JobRun kn = run_job(main_deck({{FWAV, "CONS      1.0       9.81      1.025     1.19E-6   1.226E-3  1.462E-5\n"}}),
                       model);
    ASSERT_EQ(kn.status, 0);
    ASSERT_EQ(kn.phase0.size(), 6u);
    EXPECT_NEAR(kn.phase0[0], 5.8588e2, 0.01);
    EXPECT_NEAR(kn.phase0[0], si.phase0[0] / 1000.0, 1e-4 * kn.phase0[0]);
    for (const char* line : {"   TOTAL BUOYANCY                         =  4.7151E+03",
                             "   DRY WEIGHT OF STRUCTURAL ELEMENTS      =  4.7491E+06"})
        EXPECT_NE(kn.listing.find(line), std::string::npos) << line;
    EXPECT_NE(si.listing.find("   DRY WEIGHT OF STRUCTURAL ELEMENTS      =  4.7491E+06"), std::string::npos);
}
