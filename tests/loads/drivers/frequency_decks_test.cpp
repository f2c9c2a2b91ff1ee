// Frequency-domain runs end to end. The two sample decks on the jacket of the main job: complex
// load records on the loads file, the member step table of the MPRT cards, the global response file
// in the interface form ("G1.FEM") and in the results-interface form ("G1.QIF"), whose harmonic
// totals are those of the listing's load summary. A vertical pile's summary against closed forms.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <iterator>

#include "../../frame/listing_lines.hpp"
#include "../../structure/deck_run.hpp"

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

const std::string EXAMPLES = std::string(TUVEL_TEST_DATA_DIR) + "/../examples/";

using Records = std::vector<std::pair<std::string, std::vector<double>>>;

struct DeckRun {
    int exit_code = -1;
    Lines listing;
    std::map<std::string, std::uintmax_t> sizes;   // the files of the run's directory and their sizes
    std::map<std::string, Records> records;         // of the formatted interface files written
};

// Runs the deck text (saved as "deck.inp") beside the model file, in a fresh directory; the model
// is the sample of that name, or the file "source" given under that name.
DeckRun run_text(const std::string& text, const std::string& model, const std::string& source = "") {
    std::string tmpl = (fs::temp_directory_path() / "frqdeckXXXXXX").string();
    const std::string d = mkdtemp(tmpl.data());
    std::ofstream(d + "/deck.inp") << text;
    fs::copy_file(source.empty() ? EXAMPLES + model : source, d + "/" + model);
    const int rc = deck_run::run_program(d, "deck.inp", "deck.lis");
    DeckRun r;
    r.exit_code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.listing = listing_lines::read_lines(d + "/deck.lis");
    for (const auto& e : fs::directory_iterator(d)) r.sizes[e.path().filename().string()] = e.file_size();
    for (const char* name : {"jacketG1.FEM", "jacketG1.QIF"})
        if (r.sizes.count(name)) r.records[name] = deck_run::records(d + "/" + name);
    if (text.find("FORMATTED") != std::string::npos) r.records["jacketL1.FEM"] = deck_run::records(d + "/jacketL1.FEM");
    fs::remove_all(d);
    return r;
}

// Runs the sample deck as shipped, beside the jacket model.
DeckRun run_deck(const std::string& deck) {
    std::ifstream in(EXAMPLES + deck);
    return run_text(std::string(std::istreambuf_iterator<char>(in), {}), "jacketT1.FEM");
}

// The numbers of the listing row that starts with the label (after leading blanks) and follows
// the line "from".
std::vector<double> row_after(const Lines& lis, long from, const std::string& label) {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0L)); i < lis.size(); ++i) {
        std::istringstream row(lis[i]);
        std::string first;
        if (!(row >> first) || first != label) continue;
        std::vector<double> v;
        for (double x; row >> x;) v.push_back(x);
        return v;
    }
    return {};
}

// The harmonic force X, Y, Z (real, imaginary) of each heading and period of the listing's total
// load summary, in the order of the summary.
std::vector<std::vector<double>> summary_harmonics(const Lines& lis) {
    std::vector<std::vector<double>> out;
    for (std::size_t i = 0; i + 5 < lis.size(); ++i) {
        if (lis[i].rfind("       PERIOD NO.", 0) != 0) continue;
        std::vector<double> f;
        for (std::size_t r = i + 5; r < i + 8; ++r) {
            std::istringstream row(lis[r]);
            std::string label;
            double re = 0, im = 0;
            row >> label >> re >> im;
            f.push_back(re);
            f.push_back(im);
        }
        out.push_back(f);
    }
    return out;
}

TEST(FrequencyDecks, SpectralDeckWritesComplexLoadsTheStepTableAndTheGlobalResponseFile) {
    const DeckRun r = run_deck("frequency-domain.inp");
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_GE(listing_lines::find_line(r.listing, " P R O G R A M   N O R M A L   E N D "), 0);
    for (const auto& l : r.listing) EXPECT_EQ(l.find("*** ERROR"), std::string::npos) << l;
    for (const auto& l : r.listing) EXPECT_EQ(l.find("NOT COMPUTED"), std::string::npos) << l;

    // The loads file: complex line loads (21 values, complex flag 1) of the ten load cases, two
    // headings x five periods, every load case with the same members; none for member 5 (above
    // still water).
    ASSERT_TRUE(r.sizes.count("jacketL1.FEM"));
    std::map<int, std::multiset<int>> members;
    int records_seen = 0;
    for (const auto& [name, v] : r.records.at("jacketL1.FEM")) {
        if (name != "BELOAD1") continue;
        ++records_seen;
        ASSERT_EQ(v.size(), 24u);   // 21 values on six lines of four
        EXPECT_EQ(v[2], 1.0);       // complex
        EXPECT_EQ(v[1], 1.0);       // line-load segments
        members[static_cast<int>(v[0])].insert(static_cast<int>(v[4]));
    }
    EXPECT_GT(records_seen, 0);
    ASSERT_EQ(members.size(), 10u);
    EXPECT_EQ(members.begin()->first, 1);
    EXPECT_EQ(members.rbegin()->first, 10);
    for (const auto& [lc, m] : members) {
        EXPECT_EQ(m, members.at(1)) << "load case " << lc;
        EXPECT_EQ(m.count(5), 0u);
        EXPECT_GT(m.count(4), 0u);
    }

    // The step table of the MPRT cards: member 4 at the five periods of heading 1, member 5 (dry)
    // at period 3 of both headings, with zero harmonic force.
    const Lines& lis = r.listing;
    EXPECT_EQ(listing_lines::count_lines(lis, "    MEMBER        NO       4  HEADING NO   1"), 1);
    EXPECT_EQ(listing_lines::count_lines(lis, "    MEMBER        NO       4  HEADING NO   2"), 0);
    EXPECT_EQ(listing_lines::count_lines(lis, "    MEMBER        NO       5  HEADING NO   1"), 1);
    EXPECT_EQ(listing_lines::count_lines(lis, "    MEMBER        NO       5  HEADING NO   2"), 1);
    EXPECT_EQ(listing_lines::count_lines(lis, "       PERIOD NO   1   T=20.00   OMEGA=0.3142"), 1);
    EXPECT_EQ(listing_lines::count_lines(lis, "       PERIOD NO   3   T= 6.67   OMEGA=0.9425"), 3);
    EXPECT_EQ(listing_lines::count_lines(lis, "          HARMONIC FORCE:  X  0.0000E+00  0.0000E+00  Y  0.0000E+00"
                                              "  0.0000E+00  Z  0.0000E+00  0.0000E+00"),
              2);

    // The global response file: its six harmonic values 13 to 24 of each (heading, period) are
    // the summary's harmonic force divided by rho g, the heading in radians, the period.
    ASSERT_TRUE(r.sizes.count("jacketG1.FEM"));
    const auto harmonics = summary_harmonics(lis);
    ASSERT_EQ(harmonics.size(), 10u);
    std::vector<std::vector<double>> rwaex;
    double rho = 0, g = 0;
    for (const auto& [name, v] : r.records.at("jacketG1.FEM")) {
        if (name == "PBODCAR") g = v[0], rho = v[1];
        if (name == "RWAEX") rwaex.push_back(v);
    }
    ASSERT_EQ(rwaex.size(), 10u);
    ASSERT_GT(rho * g, 0.0);
    const double periods[5] = {20.0, 10.0, 20.0 / 3.0, 5.0, 4.0};
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(n + 1);
        const auto& v = rwaex[static_cast<std::size_t>(n)];
        EXPECT_EQ(v[0], n + 1.0);
        EXPECT_NEAR(v[8], n < 5 ? 0.0 : 45.0 * 0.017453292, 1e-6);
        EXPECT_NEAR(v[10], periods[n % 5], 1e-5 * periods[n % 5]);
        // Values 13 to 15 the real, 19 to 21 the imaginary parts of the force.
        for (int c = 0; c < 3; ++c) {
            const auto& h = harmonics[static_cast<std::size_t>(n)];
            const double re = h[static_cast<std::size_t>(2 * c)], im = h[static_cast<std::size_t>(2 * c + 1)];
            EXPECT_NEAR(v[static_cast<std::size_t>(12 + c)] * rho * g, re, 1e-4 * std::fabs(re) + 0.5) << c;
            EXPECT_NEAR(v[static_cast<std::size_t>(18 + c)] * rho * g, im, 1e-4 * std::fabs(im) + 0.5) << c;
        }
    }
}

TEST(FrequencyDecks, WaveHeightDeckWritesTheResultsInterfaceForm) {
    const DeckRun r = run_deck("frequency-heights.inp");
    ASSERT_EQ(r.exit_code, 0);
    for (const auto& l : r.listing) EXPECT_EQ(l.find("*** ERROR"), std::string::npos) << l;
    EXPECT_EQ(listing_lines::count_lines(r.listing, "    WRITING GLOBAL QIF TYPE RESPONSE FILE "), 1);
    ASSERT_TRUE(r.sizes.count("jacketG1.QIF"));
    EXPECT_EQ(r.sizes.count("jacketG1.FEM"), 0u);
    // The loads file is unformatted: complex loads of the three periods were written to it.
    ASSERT_TRUE(r.sizes.count("jacketL1.FEM"));
    EXPECT_GT(r.sizes.at("jacketL1.FEM"), 10000u);

    // One "W1EXFORC" record of 16 words a period after the header record: heading, period and
    // the unscaled harmonic totals, force first, as the listing's summary shows them.
    const auto harmonics = summary_harmonics(r.listing);
    ASSERT_EQ(harmonics.size(), 3u);
    std::vector<std::vector<double>> forces;
    for (const auto& [name, v] : r.records.at("jacketG1.QIF"))
        if (name == "W1EXFORC" && v[0] == 16.0) forces.push_back(v);
    ASSERT_EQ(forces.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j + 1);
        const auto& v = forces[static_cast<std::size_t>(j)];
        EXPECT_EQ(v[2], j + 1.0);
        for (int k = 0; k < 6; ++k) {
            const double listed = harmonics[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
            EXPECT_NEAR(v[static_cast<std::size_t>(4 + k)], listed, 1e-4 * std::fabs(listed) + 0.5) << k;
        }
    }
}

// One vertical pile of diameter 2 (the pile of Tuvel-T1.FEM) in 40 m of water, inertia alone
// (CD 0, CM 2), one period of 9 s, 20 segments of 2 m: the imaginary (acceleration-phase) total
// per unit amplitude is rho CM (pi D^2 / 4) g tanh(kd) and its moment about the foot
// rho CM (pi D^2 / 4) omega^2 / sinh(kd) (d sinh(kd) / k - (cosh(kd) - 1) / k^2), within 2e-3 (the
// trapezoid of 21 points is 8.8e-4 high); the real parts 0; the constant force the buoyancy
// rho g (pi D^2 / 4) d.
TEST(FrequencyDecks, InertiaOfAVerticalPileAgainstTheClosedForm) {
    const std::string deck =
        "TUVEL\n"
        "TITL One vertical pile in 40 m of water, inertia only, one period of 9 s\n"
        "MODE      0.0       1.0       1.0\n"
        "FMOD      Tuvel-\n"
        "HYDR\n"
        "SPEC    11    0    0    1    1       2.0       0.0       0.0       2.0       0.0    0\n"
        "LOAD\n"
        "DPTH            40.0\n"
        "SEGM           -10.0     200.0    1000.0       2.0       0.0       0.0\n"
        "SEAF   1.0       0.0       0.0\n"
        "FRQ              1.0       0.0       0.0\n"
        "FRQ              9.0\n"
        "SPEC     1       6.0      10.0       0.0       0.0       0.0       3.3       2.0\n"
        "END\n";
    const DeckRun r = run_text(deck, "Tuvel-T1.FEM");
    ASSERT_EQ(r.exit_code, 0);
    const double rho = 1025.0, g = 9.81, D = 2.0, d = 40.0, CM = 2.0, w = 2.0 * M_PI / 9.0;
    double k = w * w / g;
    for (int i = 0; i < 100; ++i) k = w * w / (g * std::tanh(k * d));
    const double area = M_PI * D * D / 4.0;
    const double force = rho * CM * area * g * std::tanh(k * d);
    const double moment = rho * CM * area * w * w / std::sinh(k * d) *
                          (d * std::sinh(k * d) / k - (std::cosh(k * d) - 1.0) / (k * k));
    const long at = listing_lines::find_line(r.listing, " T O T A L   L O A D   S U M M A R Y :");
    ASSERT_GE(at, 0);
    const auto x = row_after(r.listing, at, "X"), y = row_after(r.listing, at, "Y"), z = row_after(r.listing, at, "Z");
    ASSERT_EQ(x.size(), 6u);
    ASSERT_EQ(y.size(), 6u);
    ASSERT_EQ(z.size(), 6u);
    EXPECT_EQ(x[0], 0.0);
    EXPECT_NEAR(x[1], force, 2e-3 * force);
    EXPECT_EQ(y[3], 0.0);
    EXPECT_NEAR(y[4], moment, 2e-3 * moment);
    EXPECT_NEAR(z[2], rho * g * area * d, 1e-4 * rho * g * area * d);
}

// A vertical pile of diameter 2 from the sea bed to 30 m in 40 m of water, wholly submerged, in a
// regular wave of height 4 m and period 9 s (wave-height linearisation), CD 1 and CM 2, 15
// segments of 2 m. Per unit amplitude A, with u(z) = omega A cosh(kz) / sinh(kd):
// drag (real part, in phase with the velocity) 0.5 rho CD D u(z)^2 / A integrated over the pile,
// 0.5 rho CD D omega^2 A / sinh^2(kd) (h / 2 + sinh(2kh) / (4k)); inertia (imaginary part)
// rho CM (pi D^2 / 4) omega^2 sinh(kh) / (k sinh(kd)); their moments about the foot with the
// weight z; the harmonic amplitudes of force and moment within 1 %.
TEST(FrequencyDecks, DragAndInertiaOfASubmergedPileInARegularWaveAgainstTheClosedForm) {
    const std::string deck =
        "TUVEL\n"
        "TITL One submerged vertical pile in 40 m of water, a regular wave of 4 m and 9 s\n"
        "MODE      0.0       1.0       1.0\n"
        "FMOD      Tuvel-\n"
        "HYDR\n"
        "SPEC    11    0    0    1    1       2.0       1.0       0.0       2.0       0.0    0\n"
        "LOAD\n"
        "DPTH            40.0\n"
        "SEGM           -10.0     200.0    1000.0       2.0       0.0       0.0\n"
        "SEAF   2.0       0.0       0.0\n"
        "FRQ              1.0       0.0       0.0\n"
        "FRQ              9.0\n"
        "AMP              4.0\n"
        "END\n";
    const DeckRun r = run_text(deck, "Tuvel-T1.FEM", std::string(TUVEL_TEST_DATA_DIR) + "/loads/drivers/data/pile30T1.FEM");
    ASSERT_EQ(r.exit_code, 0);
    for (const auto& l : r.listing) EXPECT_EQ(l.find("*** ERROR"), std::string::npos) << l;
    const double rho = 1025.0, g = 9.81, D = 2.0, d = 40.0, h = 30.0, CD = 1.0, CM = 2.0, A = 2.0;
    const double w = 2.0 * M_PI / 9.0;
    double k = w * w / g;
    for (int i = 0; i < 100; ++i) k = w * w / (g * std::tanh(k * d));
    const double area = M_PI * D * D / 4.0, s = std::sinh(k * d);
    const double qd = 0.5 * rho * CD * D * w * w * A / (s * s), qi = rho * CM * area * w * w / s;
    const double drag = qd * (h / 2.0 + std::sinh(2.0 * k * h) / (4.0 * k));
    const double inertia = qi * std::sinh(k * h) / k;
    const double drag_moment =
        qd * (h * h / 4.0 + h * std::sinh(2.0 * k * h) / (4.0 * k) - (std::cosh(2.0 * k * h) - 1.0) / (8.0 * k * k));
    const double inertia_moment = qi * (h * std::sinh(k * h) / k - (std::cosh(k * h) - 1.0) / (k * k));

    const long at = listing_lines::find_line(r.listing, " T O T A L   L O A D   S U M M A R Y :");
    ASSERT_GE(at, 0);
    const auto x = row_after(r.listing, at, "X"), y = row_after(r.listing, at, "Y");
    ASSERT_EQ(x.size(), 6u);
    ASSERT_EQ(y.size(), 6u);
    const double force = std::hypot(drag, inertia), moment = std::hypot(drag_moment, inertia_moment);
    EXPECT_NEAR(std::hypot(x[0], x[1]), force, 0.01 * force);
    EXPECT_NEAR(std::hypot(y[3], y[4]), moment, 0.01 * moment);
    // Each part in its own phase: the drag with the velocity, the inertia a quarter period ahead.
    EXPECT_NEAR(x[0], drag, 0.01 * force);
    EXPECT_NEAR(x[1], inertia, 0.01 * force);
}

}  // namespace
