// The pile job of examples/ and a second pile deck run end to end: a vertical pile of four beams
// standing on the sea bed, in an Airy wave with Wheeler stretching. The loads interface file is
// read back through the results layer and each load case added up; its force and overturning
// moment must equal the closed forms of linear wave theory, computed here in double precision,
// and the listing's step tables and maximum base shear must agree with the file.
// A second deck, one inclined tube under still water, checks buoyancy and added mass against the
// displaced volume of the tube.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../database/results/reader_fixture.hpp"
#include "../frame/listing_lines.hpp"
#include "deck_run.hpp"

namespace {

using Lines = std::vector<std::string>;
using listing_lines::find_line;
using results_test::Got;

const std::string EXAMPLES = std::string(TUVEL_TEST_DATA_DIR) + "/../examples/";
const std::string DATA = std::string(TUVEL_TEST_DATA_DIR) + "/structure/data/";
constexpr double RHO = 1025.0;   // the program's default sea water density and gravity
constexpr double GRAV = 9.81;
constexpr double DEG = M_PI / 180.0;

// Linear (Airy) wave loads on a vertical cylinder of diameter D from the sea bed to still water,
// in water of depth d; moments about the sea bed. Phase p = 0 puts the crest at the pile.
struct PileTruth {
    double k = 0, a = 0, d = 0, FD = 0, FI = 0, MD = 0, MI = 0;

    PileTruth(double H, double T, double depth, double CD, double CM, double D) : a(H / 2), d(depth) {
        const double w = 2 * M_PI / T, A = M_PI * D * D / 4;
        // w^2 = g k tanh(k d) by Newton's method from the deep-water wave number.
        k = w * w / GRAV;
        for (int i = 0; i < 100; ++i) {
            const double f = GRAV * k * std::tanh(k * d) - w * w;
            const double df = GRAV * std::tanh(k * d) + GRAV * k * d / std::pow(std::cosh(k * d), 2);
            const double step = f / df;
            k -= step;
            if (std::fabs(step) < 1e-15 * k) break;
        }
        const double sh = std::sinh(k * d), ch = std::cosh(k * d), wa2 = (w * a) * (w * a);
        FD = 0.5 * RHO * CD * D * wa2 * (2 * k * d + std::sinh(2 * k * d)) / (4 * k * sh * sh);
        FI = RHO * CM * A * w * w * a / k;
        MD = 0.5 * RHO * CD * D * wa2 * (2 * k * k * d * d + 2 * k * d * std::sinh(2 * k * d) - std::cosh(2 * k * d) + 1) /
             (8 * k * k * sh * sh);
        MI = RHO * CM * A * w * w * a * (k * d * sh - ch + 1) / (k * k * sh);
    }
    // Wheeler stretching loads the pile up to the instantaneous surface: the force of phase p is s
    // times that of the pile loaded to still water, the moment s^2 times.
    double s(double p) const { return 1 + a / d * std::cos(p); }
    double F(double p) const { return FD * std::cos(p) * std::fabs(std::cos(p)) - FI * std::sin(p); }
    double M(double p) const { return MD * std::cos(p) * std::fabs(std::cos(p)) - MI * std::sin(p); }
};

// The closed forms reproduce the figures worked out by hand for the two pile decks.
TEST(PileTruth, ReproducesTheHandFigures) {
    const struct {
        PileTruth t;
        double k, FD, FI, MD, MI;
    } cases[] = {
        {PileTruth(8, 11, 60, 0.9, 1.9, 1.5), 0.034354, 61554, 130738, 2.7105e6, 4.8982e6},
        {PileTruth(18, 13, 80, 0.8, 1.7, 1.5), 0.024740, 281293, 261679, 1.6272e7, 1.2925e7},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.t.k, c.k, 1e-6);
        EXPECT_NEAR(c.t.FD, c.FD, 1.0);
        EXPECT_NEAR(c.t.FI, c.FI, 1.0);
        EXPECT_NEAR(c.t.MD, c.MD, 1e-4 * c.MD);
        EXPECT_NEAR(c.t.MI, c.MI, 1e-4 * c.MI);
    }
}

// One load case of a loads file: the BELOAD1 line loads integrated along their elements (force
// in x, moment about the y axis through the origin, and the force on element 3 alone), and the
// BNLOAD records.
struct LoadCase {
    double fx = 0, my = 0, fx3 = 0;
    double f[3] = {0, 0, 0};   // the BELOAD1 forces and the BNLOAD forces, all components
    std::vector<std::vector<float>> nodes;   // the BNLOAD records (RBUF words)
};

struct LoadsFile {
    std::vector<float> ident;
    bool date = false;
    bool ends_with_iend = false;
    std::vector<std::vector<float>> bemass;
    std::map<int, LoadCase> cases;
};

// A step table of the listing: from line from on, every line that reads as a whole step number and
// at least width - 1 further numbers, up to the first line that starts with end.
std::vector<std::vector<double>> step_rows(const Lines& lis, long from, const std::string& end, std::size_t width) {
    std::vector<std::vector<double>> rows;
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0L)); i < lis.size(); ++i) {
        if (lis[i].rfind(end, 0) == 0) break;
        std::istringstream in(lis[i]);
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        if (v.size() >= width && v[0] == std::floor(v[0])) rows.emplace_back(v.begin(), v.begin() + static_cast<long>(width));
    }
    return rows;
}

// The value after the first (or the last) "=" of the first line that starts with text, NaN when
// there is none.
double value_after(const Lines& lis, const std::string& text, bool last = false) {
    for (const auto& l : lis)
        if (l.rfind(text, 0) == 0) return std::stod(l.substr((last ? l.rfind('=') : l.find('=')) + 1));
    return std::nan("");
}

std::string e4(double x) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4E", x);
    return b;
}

class DeckRuns : public results_test::Readers {
protected:
    std::string run_dir;

    // Runs the deck text in a fresh directory beside the model file; the exit code.
    int run(const std::string& deck, const std::string& model_path, const std::string& name) {
        run_dir = path(name);
        std::filesystem::create_directory(run_dir);
        fio_test::spit(run_dir + "/" + name + ".inp", deck);
        std::filesystem::copy_file(model_path, run_dir + "/" + std::filesystem::path(model_path).filename().string());
        const int rc = deck_run::run_program(run_dir, name + ".inp", name + ".lis");
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    Lines listing(const std::string& name) const { return listing_lines::read_lines(run_dir + "/" + name + ".lis"); }

    // The loads file read record by record through the results layer, its load cases summed with
    // the element geometry of the model file.
    LoadsFile read_loads(const std::string& file, const std::string& model) {
        std::map<int, std::vector<double>> coord, element;
        for (const auto& [name, v] : deck_run::records(model)) {
            if (name == "GCOORD") coord[static_cast<int>(v[0])] = v;
            if (name == "GELMNT1") element[static_cast<int>(v[1])] = v;
        }
        LoadsFile out;
        open_input(71, file, true);
        for (int guard = 0; guard < 1000000; ++guard) {
            const Got g = next(GREC73);
            if (g.ierr == 7301) {   // the end record closes the file
                out.ends_with_iend = g.name == "IEND";
                break;
            }
            if (g.ierr < 0 || g.nw <= 0) {
                ADD_FAILURE() << "reading " << file << ": status " << g.ierr;
                break;
            }
            const auto& w = g.w;   // w[i] is value i of the record
            if (g.name == "IDENT") out.ident = w;
            if (g.name == "DATE") out.date = true;
            if (g.name == "BEMASS1") out.bemass.push_back(w);
            if (g.name == "BELOAD1") {
                LoadCase& lc = out.cases[static_cast<int>(w[1])];
                const int elno = static_cast<int>(w[5]);
                const auto& e = element.at(elno);
                const auto& a = coord.at(static_cast<int>(e[4]));
                const auto& b = coord.at(static_cast<int>(e[5]));
                const double u[3] = {b[1] - a[1], b[2] - a[2], b[3] - a[3]};
                const double len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
                // Loaded from x1 to x2 along the element, linearly from q1 to q2.
                const double x1 = w[6], x2 = len - w[7];
                const auto force = [&](int c) { return (x2 - x1) * (w[10 + c] + w[13 + c]) / 2; };
                // The integral of q times a coordinate c that runs linearly from c1 to c2.
                const auto moment = [&](int c, double c1, double c2) {
                    return (x2 - x1) * (w[10 + c] * (2 * c1 + c2) + w[13 + c] * (c1 + 2 * c2)) / 6;
                };
                const double z1 = a[3] + u[2] / len * x1, z2 = a[3] + u[2] / len * x2;
                const double X1 = a[1] + u[0] / len * x1, X2 = a[1] + u[0] / len * x2;
                lc.fx += force(0);
                lc.my += moment(0, z1, z2) - moment(2, X1, X2);
                if (elno == 3) lc.fx3 += force(0);
                for (int c = 0; c < 3; ++c) lc.f[c] += force(c);
            }
            if (g.name == "BNLOAD") {
                LoadCase& lc = out.cases[static_cast<int>(w[1])];
                lc.nodes.push_back(w);
                for (int c = 0; c < 3; ++c) lc.f[c] += w[7 + static_cast<std::size_t>(c)];
            }
        }
        return out;
    }
};

struct PileCase {
    const char* name;
    std::string deck_path;
    int steps;   // 36 of 10 degrees as the deck gives them, or 360 of 1 degree
    double H, T, d, CD, CM;
    double largest_shear;   // the worked-out largest base shear over the steps, N
    std::string model = EXAMPLES + "pileT1.FEM";
};

std::ostream& operator<<(std::ostream& os, const PileCase& c) { return os << c.name; }

class PileDeck : public DeckRuns, public ::testing::WithParamInterface<PileCase> {};

// The deck of the case: the file as it is, or with its SEA card stepping 360 times by 1 degree.
std::string deck_text(const PileCase& c) {
    std::string deck = fio_test::slurp(c.deck_path);
    if (c.steps == 360) {
        const std::string tens = "      10.0     -36.0", ones = "       1.0    -360.0";
        const std::size_t at = deck.find(tens);
        if (at == std::string::npos) return {};
        deck.replace(at, tens.size(), ones);
    }
    return deck;
}

TEST_P(PileDeck, LoadsFileAndListingMatchLinearWaveTheory) {
    const PileCase& c = GetParam();
    const double D = 1.5, A = M_PI * D * D / 4;
    const PileTruth t(c.H, c.T, c.d, c.CD, c.CM, D);
    const std::string deck = deck_text(c);
    ASSERT_FALSE(deck.empty());
    ASSERT_EQ(run(deck, c.model, "pile"), 0) << fio_test::slurp(run_dir + "/stderr.txt");
    const Lines lis = listing("pile");
    EXPECT_GE(find_line(lis, " P R O G R A M   N O R M A L   E N D "), 0);
    ASSERT_TRUE(std::filesystem::exists(run_dir + "/pileL1.FEM"));
    const LoadsFile file = read_loads(run_dir + "/pileL1.FEM", c.model);

    // Check 1: the header, the end and one load case per step, numbered from 101 (LONO).
    EXPECT_EQ(results_test::bits_of(file.ident), results_test::bits_of(std::vector<float>{5, 1, 1, 0, 0}));
    EXPECT_TRUE(file.date);
    EXPECT_TRUE(file.ends_with_iend);
    ASSERT_EQ(file.cases.size(), static_cast<std::size_t>(c.steps));
    EXPECT_EQ(file.cases.begin()->first, 101);
    EXPECT_EQ(file.cases.rbegin()->first, 100 + c.steps);

    // Check 2: every step's force and moment against the closed forms, within 0.5 % of the
    // case's largest value; at 90 and 270 degrees (s = 1) the inertia force alone.
    double Fmax = 0, Mmax = 0, Fpeak = 0, Mpeak = 0;
    for (int i = 0; i < c.steps; ++i) {
        const double p = 360.0 / c.steps * i * DEG;
        Fmax = std::max(Fmax, std::fabs(t.s(p) * t.F(p)));
        Mmax = std::max(Mmax, std::fabs(t.s(p) * t.s(p) * t.M(p)));
        Fpeak = std::max(Fpeak, std::fabs(file.cases.at(101 + i).fx));
        Mpeak = std::max(Mpeak, std::fabs(file.cases.at(101 + i).my));
    }
    EXPECT_NEAR(Fmax, c.largest_shear, 1e-4 * c.largest_shear);
    EXPECT_NEAR(Fpeak, Fmax, 0.005 * Fmax);
    EXPECT_NEAR(Mpeak, Mmax, 0.005 * Mmax);
    for (int i = 0; i < c.steps; ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        const double deg = 360.0 / c.steps * i, p = deg * DEG;
        const LoadCase& lc = file.cases.at(101 + i);
        EXPECT_NEAR(lc.fx / t.s(p), t.F(p), 0.005 * Fmax);
        EXPECT_NEAR(lc.my / (t.s(p) * t.s(p)), t.M(p), 0.005 * Mmax);
        if (deg == 90.0 || deg == 270.0) {
            const double sign = deg == 90.0 ? -1.0 : 1.0;
            EXPECT_NEAR(lc.fx, sign * t.FI, 0.005 * Fmax);
            EXPECT_NEAR(lc.my, sign * t.MI, 0.005 * Mmax);
        }
        // Check 3: one node load, at the sea-bed node: the pressure under the instantaneous
        // surface on the closed foot. The inner nodes' end forces cancel.
        ASSERT_EQ(lc.nodes.size(), 1u);
        const auto& n = lc.nodes[0];
        EXPECT_EQ(n[5], 1.0f);
        const double foot = RHO * GRAV * A * (c.d + t.a * std::cos(p));
        EXPECT_NEAR(n[7], 0.0, 1.0);
        EXPECT_NEAR(n[8], 0.0, 1.0);
        EXPECT_NEAR(n[9], foot, 1e-4 * foot);
        for (std::size_t m = 10; m <= 12; ++m) EXPECT_NEAR(n[m], 0.0, 1.0);
    }

    // Check 4: the load summary's step table against the file, within 0.1 % of the largest
    // value; its maximum base shear is the largest over the steps.
    const long summary = find_line(lis, "    SEASTATE NO    1");
    ASSERT_GE(summary, 0);
    const auto table = step_rows(lis, summary, "       MAXIMUM BASE SHEAR", 8);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(c.steps));
    for (int i = 0; i < c.steps; ++i) {
        const auto& row = table[static_cast<std::size_t>(i)];
        const LoadCase& lc = file.cases.at(101 + i);
        EXPECT_EQ(row[0], i + 1);
        EXPECT_DOUBLE_EQ(row[1], 360.0 / c.steps * i);
        EXPECT_NEAR(row[2], lc.fx, 1e-3 * Fpeak) << "LX of step " << i + 1;
        EXPECT_NEAR(row[6], lc.my, 1e-3 * Mpeak) << "MY of step " << i + 1;
    }
    const double shear = value_after(lis, "       MAXIMUM BASE SHEAR         =");
    EXPECT_NEAR(shear, Fmax, 0.005 * Fmax);
    const double at = value_after(lis, "       MAXIMUM BASE SHEAR         =", true) * DEG;
    EXPECT_NEAR(t.s(at) * t.F(at), Fmax, 0.005 * Fmax);

    // The step table of member 3, the only member that MPRT selects: its force equals that of
    // element 3 in the file; diameters and coefficients as the SPEC card gives them.
    int member_tables = 0;
    for (const auto& l : lis) member_tables += l.find("SEA-STATE NO") != std::string::npos;
    EXPECT_EQ(member_tables, 1);
    const long member3 = find_line(lis, "    MEMBER        NO       3  SEA-STATE NO   1");
    ASSERT_GE(member3, 0);
    const auto member = step_rows(lis, member3, "     MAXIMUM VALID NO.", 11);
    ASSERT_EQ(member.size(), static_cast<std::size_t>(c.steps));
    double F3 = 0;
    for (const auto& [no, lc] : file.cases) F3 = std::max(F3, std::fabs(lc.fx3));
    for (int i = 0; i < c.steps; ++i) {
        const auto& row = member[static_cast<std::size_t>(i)];
        EXPECT_EQ(row[0], i + 1);
        EXPECT_DOUBLE_EQ(row[1], 360.0 / c.steps * i);
        EXPECT_NEAR(row[2], file.cases.at(101 + i).fx3, 1e-3 * F3) << "FX of member 3, step " << i + 1;
        EXPECT_EQ(row[5], D);
        EXPECT_EQ(row[6], D);
        EXPECT_NEAR(row[7], c.CD, 1e-9);
        EXPECT_NEAR(row[9], c.CM, 1e-9);
    }

    // The weight and buoyancy summary: the closed pile displaces its volume up to still water.
    EXPECT_GE(find_line(lis, " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : "), 0);
    EXPECT_GE(find_line(lis, "   TOTAL BUOYANCY                         =  " + e4(RHO * GRAV * A * c.d)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PileDeck,
    ::testing::Values(PileCase{"A", EXAMPLES + "pile.inp", 36, 8, 11, 60, 0.9, 1.9, 1.3302e5},
                      PileCase{"A360", EXAMPLES + "pile.inp", 360, 8, 11, 60, 0.9, 1.9, 133133},
                      // Node 3 off the axis by 1e-30 m: the line loads of the beams take parts of
                      // about 1e-27 N/m, which the format engine writes, so that the loads records
                      // are written line by line; they read back whole, with the same loads.
                      PileCase{"ATinyY", EXAMPLES + "pile.inp", 36, 8, 11, 60, 0.9, 1.9, 1.3302e5,
                               DATA + "tiny_y/pileT1.FEM"},
                      PileCase{"B", DATA + "pile_case_b.inp", 36, 18, 13, 80, 0.8, 1.7, 375111},
                      PileCase{"B360", DATA + "pile_case_b.inp", 360, 18, 13, 80, 0.8, 1.7, 376526}),
    [](const ::testing::TestParamInfo<PileCase>& info) { return std::string(info.param.name); });

// One tube from (0, 0, 10) to (6, 0, 18) under still water, not flooded, CM 2 (added mass equal to
// the displaced mass) and added mass asked for (IMASS 1).
TEST_F(DeckRuns, TubeUnderStillWaterDisplacesItsVolume) {
    ASSERT_EQ(run(fio_test::slurp(DATA + "tube.inp"), DATA + "tubeT1.FEM", "tube"), 0)
        << fio_test::slurp(run_dir + "/stderr.txt");
    const Lines lis = listing("tube");
    EXPECT_GE(find_line(lis, " P R O G R A M   N O R M A L   E N D "), 0);
    const LoadsFile file = read_loads(run_dir + "/tubeL1.FEM", DATA + "tubeT1.FEM");

    const double D = 1.2, Di = D - 2 * 0.03, L = 10.0;
    const double A = M_PI * D * D / 4, Af = M_PI * (D * D - Di * Di) / 4, m = RHO * A;
    const double B = RHO * GRAV * A * L;

    // The line loads and the node loads add up to the buoyancy, straight up.
    ASSERT_EQ(file.cases.size(), 1u);
    const LoadCase& lc = file.cases.begin()->second;
    EXPECT_NEAR(lc.f[0], 0.0, 1e-5 * B);
    EXPECT_NEAR(lc.f[1], 0.0, 1e-5 * B);
    EXPECT_NEAR(lc.f[2], B, 1e-5 * B);

    // BEMASS1: the normal added mass per length is the displaced mass, the axial one 0 (IMASS 1).
    ASSERT_EQ(file.bemass.size(), 1u);
    const auto& bm = file.bemass[0];
    EXPECT_EQ(bm[2], 1.0f);   // the element
    const int np = static_cast<int>(bm[4]);
    ASSERT_GT(np, 0);
    ASSERT_EQ(bm.size(), static_cast<std::size_t>(5 + 4 * np));
    for (int p = 0; p < np; ++p) {
        const std::size_t at = static_cast<std::size_t>(5 + np + 3 * p);
        EXPECT_EQ(bm[at], 0.0f) << "point " << p + 1;
        EXPECT_NEAR(bm[at + 1], m, 1e-5 * m) << "point " << p + 1;
        EXPECT_NEAR(bm[at + 2], m, 1e-5 * m) << "point " << p + 1;
    }

    // The buoyancy block and the total added mass, to the printed digits: along e = (0.6, 0, 0.8)
    // axis v gets m L (1 - e_v^2).
    EXPECT_GE(find_line(lis, "   TOTAL BUOYANCY                         =  " + e4(B)), 0);
    EXPECT_GE(find_line(lis, "   BUOYANCY OF STEEL                      =  " + e4(RHO * GRAV * Af * L)), 0);
    EXPECT_GE(find_line(lis, "   BUOYANCY OF AIR IN NON FLOODED MEMBERS =  " + e4(RHO * GRAV * (A - Af) * L)), 0);
    const long centre = find_line(lis, "   CENTRE OF BUOYANCY (NOT INCLUDING MARINE GROWTH) :");
    ASSERT_GE(centre, 0);
    EXPECT_EQ(lis[static_cast<std::size_t>(centre + 2)], "   X= 3.0000E+00   Y= 0.0000E+00   Z= 1.4000E+01");
    const long total = find_line(lis, " T O T A L     A D D E D    M A S S :");
    ASSERT_GE(total, 0);
    const struct {
        const char* axis;
        double mass;
    } rows[] = {{"X", 0.64 * m * L}, {"Y", m * L}, {"Z", 0.36 * m * L}};
    for (const auto& r : rows) {
        const std::string z = e4(0.0);
        EXPECT_GE(find_line(lis, std::string("   ") + r.axis + "     " + e4(r.mass) + "     " + z + "     " + z +
                                     "     " + e4(r.mass),
                            total),
                  0)
            << r.axis;
    }
}

// The pile deck with its SPEC card giving the diameter only (the coefficients -1) and table index
// `table`, the extra cards after it, and one SEA card per heading (the deck's wave).
std::string pile_deck_with(int table, const std::string& extra_cards, const std::vector<std::string>& headings) {
    std::string deck = fio_test::slurp(EXAMPLES + "pile.inp");
    const std::string spec = "SPEC     1    4    1    1    1       1.5       0.9       0.0       1.9       0.0    0\n";
    const std::string sea = "SEA    1.3  0.0  8.0      11.0       0.0       0.0      10.0     -36.0       0.0\n";
    if (deck.find(spec) == std::string::npos || deck.find(sea) == std::string::npos) return {};
    deck.replace(deck.find(spec), spec.size(),
                 "SPEC     1    4    1    1    1       1.5      -1.0      -1.0      -1.0      -1.0    " +
                     std::to_string(table) + "\n" + extra_cards);
    std::string seas;
    for (const std::string& h : headings) seas += sea.substr(0, sea.size() - 11) + h + "\n";
    deck.replace(deck.find(sea), sea.size(), seas);
    return deck;
}

// Three sea states of the same wave at headings 0, 90 and 0 degrees, the coefficients from a
// wave-direction table (CD 0.9, CM 1.9 at 0 degrees; CD 1.2, CM 1.5 at 90): every step of every
// sea state carries the Morison force of linear wave theory with the coefficients of its own
// heading, along the heading, and the step table of the wholly submerged member 3 lists them.
TEST_F(DeckRuns, EachSeaStateTakesTheCoefficientsOfItsHeading) {
    const std::string deck = pile_deck_with(1,
                                            "CGWD     1  0.9  0.0  0.9  1.9  0.0  1.9       0.0    0\n"
                                            "CGWD        1.2  0.0  1.2  1.5  0.0  1.5      90.0    0\n",
                                            {"       0.0", "      90.0", "       0.0"});
    ASSERT_FALSE(deck.empty());
    ASSERT_EQ(run(deck, EXAMPLES + "pileT1.FEM", "pile"), 0) << fio_test::slurp(run_dir + "/stderr.txt");
    const Lines lis = listing("pile");
    EXPECT_GE(find_line(lis, " P R O G R A M   N O R M A L   E N D "), 0);
    const LoadsFile file = read_loads(run_dir + "/pileL1.FEM", EXAMPLES + "pileT1.FEM");
    ASSERT_EQ(file.cases.size(), 108u);

    const struct {
        double heading, CD, CM;
        const char* coefficients;   // CD1 .. CM3 as the member step table prints them
    } seas[] = {{0, 0.9, 1.9, " 0.90 0.00 0.90 1.90 0.00 1.90"},
                {90, 1.2, 1.5, " 1.20 0.00 1.20 1.50 0.00 1.50"},
                {0, 0.9, 1.9, " 0.90 0.00 0.90 1.90 0.00 1.90"}};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE("sea state " + std::to_string(s + 1));
        const auto& sea = seas[s];
        const PileTruth t(8, 11, 60, sea.CD, sea.CM, 1.5);
        const double c = std::cos(sea.heading * DEG), sn = std::sin(sea.heading * DEG);
        double Fmax = 0;
        for (int i = 0; i < 36; ++i) Fmax = std::max(Fmax, std::fabs(t.s(i * 10 * DEG) * t.F(i * 10 * DEG)));
        for (int i = 0; i < 36; ++i) {
            const double p = i * 10 * DEG;
            const LoadCase& lc = file.cases.at(101 + 36 * s + i);
            EXPECT_NEAR((lc.f[0] * c + lc.f[1] * sn) / t.s(p), t.F(p), 0.005 * Fmax) << "step " << i + 1;
            EXPECT_NEAR(-lc.f[0] * sn + lc.f[1] * c, 0.0, 0.005 * Fmax) << "step " << i + 1;
        }
        const long table = find_line(lis, "    MEMBER        NO       3  SEA-STATE NO   " + std::to_string(s + 1));
        ASSERT_GE(table, 0);
        int rows = 0;
        for (std::size_t k = static_cast<std::size_t>(table) + 1; k < lis.size() && rows < 36; ++k) {
            const std::string& l = lis[k];
            if (l.size() < 40 || l.rfind("        ", 0) != 0 || l[11] < '0' || l[11] > '9') continue;
            ++rows;
            EXPECT_EQ(l.substr(l.size() - 30), sea.coefficients) << l;
        }
        EXPECT_EQ(rows, 36);
    }
}

// Without any coefficients the defaults (CD 0.7, CM 2) load the pile, and each wholly submerged
// member is warned of them once in each of the two sea states.
TEST_F(DeckRuns, DefaultCoefficientsAreWarnedOfInEverySeaState) {
    const std::string deck = pile_deck_with(0, "", {"       0.0", "       0.0"});
    ASSERT_FALSE(deck.empty());
    ASSERT_EQ(run(deck, EXAMPLES + "pileT1.FEM", "pile"), 0) << fio_test::slurp(run_dir + "/stderr.txt");
    const Lines lis = listing("pile");
    EXPECT_GE(find_line(lis, " P R O G R A M   N O R M A L   E N D "), 0);
    for (int member = 1; member <= 3; ++member)
        for (int sea = 1; sea <= 2; ++sea) {
            const long at = find_line(lis, "     HYDRODYNAMIC COEFFICIENTS WERE NOT SPECIFIED FOR MEMBER NO.    " +
                                               std::to_string(member) + " STYPE=  1 INDEX=  1 ISEA=  " +
                                               std::to_string(sea));
            ASSERT_GE(at, 1) << "member " << member << ", sea state " << sea;
            EXPECT_EQ(lis[static_cast<std::size_t>(at - 1)], " *** WARNING FROM DETL84");
            EXPECT_EQ(lis[static_cast<std::size_t>(at + 1)],
                      "     DEFAULT VALUES WERE USED, CD:   0.700  0.000  0.700 CM:   2.000  0.000  2.000");
        }
    const LoadsFile file = read_loads(run_dir + "/pileL1.FEM", EXAMPLES + "pileT1.FEM");
    ASSERT_EQ(file.cases.size(), 72u);
    const PileTruth t(8, 11, 60, 0.7, 2.0, 1.5);
    double Fmax = 0;
    for (int i = 0; i < 36; ++i) Fmax = std::max(Fmax, std::fabs(t.s(i * 10 * DEG) * t.F(i * 10 * DEG)));
    for (int i = 0; i < 72; ++i) {
        const double p = (i % 36) * 10 * DEG;
        EXPECT_NEAR(file.cases.at(101 + i).fx / t.s(p), t.F(p), 0.005 * Fmax) << "load case " << 101 + i;
    }
}

// An MPRT range past the pile's last member (4) ends the load pass with the range error and the
// run with exit code 3.
TEST_F(DeckRuns, AMemberPrintPastTheLastMemberEndsTheRun) {
    std::string deck = fio_test::slurp(EXAMPLES + "pile.inp");
    const std::string card = "MPRT             3.", past = "MPRT             5.";
    ASSERT_NE(deck.find(card), std::string::npos);
    deck.replace(deck.find(card), card.size(), past);
    EXPECT_EQ(run(deck, EXAMPLES + "pileT1.FEM", "pile"), 3);
    const Lines lis = listing("pile");
    EXPECT_GE(find_line(lis, "     WRONG MEMBER RANGE SPECIFICATION ON THE    1 CARD OF TYPE *MPRT  *"), 0);
    EXPECT_GE(find_line(lis, "     2ND MEMBER NUMBER GREATER THAN LARGEST USER DEFINED MEMBER NUMBER =          4"
                             " FOR THIS SUPERELEMENT"),
              0);
    EXPECT_GE(find_line(lis, " E X E C U T I O N   E R R O R S   D E T E C T E D "), 0);
    EXPECT_LT(find_line(lis, " P R O G R A M   N O R M A L   E N D "), 0);
}

}  // namespace
