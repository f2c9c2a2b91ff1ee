// Marine-growth extraction over a model loaded through the model layer: member tables worked by
// hand from the cards, the assignment by MEMG cards, the listings, the member dump, the error
// identifiers, table sizes that hold every legal input, and the EQ column.
#include "structure/marine_growth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "../frame/listing_lines.hpp"
#include "state/deck/card_counts.hpp"
#include "state/deck/control_tables.hpp"
#include "frame/geometry_cards.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "frame/set_name_tables.hpp"
#include "model/model_access.hpp"
#include "model/model_database.hpp"
#include "platform/fortran_io.hpp"
#include "structure/member_index.hpp"
#include "structure/structure_preparation.hpp"
#include "structure/structure_summary.hpp"
#include "structure_model_fixture.hpp"

namespace {

using namespace tuvel;
using structure_test::fem_record;
using Lines = std::vector<std::string>;

constexpr int TYPE = 7;   // superelement type number of the test models

// ext is the external element number; the internal one is the position in the list given to
// model(). Type 15 is the two-node beam that counts as a member, and another type is written with
// its first node only.
struct Beam {
    int ext;
    std::array<float, 3> a, b;
    int type = 15;
};

// Card: Z1, Z2, HMGRW, HROUGH, INFLG, IMEM, GRWFAC.
struct Card {
    float z1, z2, h, r, inflg, imem, g;
};

// Expected point: Z, RL, THICK, ROUGH, DENSF, INERT.
struct Point {
    float z, rl, thick, rough, densf, inert;
};

// Loads a small model file through the model layer and sends unit 6 to a file in the test's
// directory. Cards, counts and module tables are global, so they are cleared on both sides of a
// test.
class MarineGrowth : public structure_test::StructureModel {
protected:
    void SetUp() override {
        StructureModel::SetUp();
        GEOMOD = GeomodBlock{};
        MODEL_DATABASE = ModelDatabaseBlock{};
        fio::OpenOptions o;
        o.file = dir.file("mgrw.lis");
        o.status = "REPLACE";
        // Unit 6 has to be open before the model is loaded and the extraction runs, since
        // listing() reads back what they print there.
        ASSERT_EQ(fio::open_unit(6, o), 0);
        reset();
    }
    void TearDown() override {
        fio::close_unit(6);
        reset();
        MGRW_MODULE = MgrwModuleBlock{};
        BEAM_ELEMENT_FLAGS.clear();
        StructureModel::TearDown();
    }
    // Clears the cards, their counts and the options but leaves the loaded model and MGRW_MODULE
    // alone, so a test can try several card sets on one model. The counts matter as much as the
    // tables, because cards() and memg() append after them.
    static void reset() {
        RUN_CONTROL.OPTI = {};
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
        CARD_COUNTS.MGRW = 0;
        MEMBER_CARD_COUNTS.MEMG = 0;
        MDBG_TABLE = MarineGrowthDebugBlock{};
        GEOMETRY_CARDS.MUDP = 0.0f;
        MGRW_EXTRACTION_CALLEES = MgrwExtractionCallees{};
    }
    Lines listing() {
        // Lines still held in the unit's buffer would be missing from the file.
        fio::flush_unit(6);
        Lines l = listing_lines::read_lines(dir.file("mgrw.lis").c_str());
        // Trailing blanks go, so expected lines can be written without padding. On a blank line
        // find_last_not_of gives npos, npos + 1 wraps to 0 and the line becomes empty.
        for (auto& s : l) s.erase(s.find_last_not_of(' ') + 1);
        return l;
    }
    static void cards(const std::vector<Card>& cs) {
        auto& x = HYDRODYNAMIC_CARDS.XMGRW;
        for (const Card& c : cs) {
            // Appends after the cards already counted, so definitions may come in several calls
            // and rows count from 1.
            const int k = ++CARD_COUNTS.MGRW;
            const float v[7] = {c.z1, c.z2, c.h, c.r, c.inflg, c.imem, c.g};
            for (int j = 1; j <= 7; ++j) x(k, j) = v[j - 1];
        }
    }
    // A range MEMG card (first, last, step, type, occurrence, IMEM).
    static void memg(float first, float last, float step, float type, float occ, float imem) {
        // Row order is call order, which matters because a later range card overrides an earlier
        // one.
        const int k = ++MEMBER_CARD_COUNTS.MEMG;
        const float v[6] = {first, last, step, type, occ, imem};
        for (int j = 1; j <= 6; ++j) HYDRODYNAMIC_CARDS.MEMG(k, j) = v[j - 1];
    }
    static void memg_set(const char* name, float imem) {
        // The range card is written first because it raises the count; the name is then stored
        // under that same row. First and last stay 0, so the name alone picks the members.
        memg(0, 0, 1, TYPE, 1, imem);
        STORE_SET_NAME(SET_MEMG, MEMBER_CARD_COUNTS.MEMG, FText<8>(name));
    }
    // The model: one node per beam end, a point mass element after the beams, sets as given.
    void model(const std::vector<Beam>& beams, const std::string& extra = "", int top = TYPE) {
        std::string r;
        int in = 0;
        for (const Beam& b : beams) {
            for (const auto& p : {b.a, b.b}) {
                // Beam e gets nodes 2e - 1 and 2e of its own. Beams that meet at a point therefore
                // share no node, and the external node numbers are 100 higher.
                ++in;
                r += fem_record("GNODE", {static_cast<float>(100 + in), static_cast<float>(in), 6, 123456}) +
                     fem_record("GCOORD", {static_cast<float>(in), p[0], p[1], p[2]});
            }
        }
        int e = 0;
        for (const Beam& b : beams) {
            ++e;
            std::vector<float> v = {static_cast<float>(b.ext), static_cast<float>(e), static_cast<float>(b.type), 0,
                                    static_cast<float>(2 * e - 1)};
            // The second node of another element type is still written to the file and counts in
            // the node total.
            if (b.type == 15) v.push_back(static_cast<float>(2 * e));
            r += fem_record("GELMNT1", v) + fem_record("GELREF1", {static_cast<float>(e), 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
        }
        // The beams share one material and one pipe section, since only their geometry matters
        // here.
        r += fem_record("MISOSEL", {1, 2.1e11f, 0.3f, 7850}) + fem_record("GPIPE", {1, 0.75f, 1.0f, 0.125f}) + extra;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before GEOQIN reads it.
        std::ofstream(dir.file("T" + std::to_string(top) + ".FEM"))
            << "IDENT     1.00000000E+00  " << top << ".00000000E+00  0.00000000E+00  0.00000000E+00\n"
            << r << "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n";
        int st = 0;
        // The order is fixed: GEOQIN reads the file, GEOSET selects the structure type, and
        // getStructData builds the member totals that the extraction works from.
        GEOQIN(FText<40>(prefix), top, 1, 4, st);
        ASSERT_EQ(st, 0);
        GEOSET(FText<40>(prefix), 1, 1, st);
        ASSERT_EQ(st, 0);
        getStructData(st);
        ASSERT_EQ(st, 0);
    }
    static int run() {
        int status = 0;
        EXTRACT_MARINE_GROWTH(status);
        // Finishing gets the status of the extraction: it fills the EQ column after a success and
        // passes a negative status through, so the return value is the error identifier or 0.
        FINISH_MGRW_TABLE(status);
        return status;
    }
    static void expect_points(int g, const std::vector<Point>& want, const char* what) {
        SCOPED_TRACE(what);
        // Stops at a wrong count, because the loop would otherwise read points that were not
        // filled.
        ASSERT_EQ(MGRW_MODULE.POINT_COUNT(g), static_cast<int>(want.size()));
        for (std::size_t k = 0; k < want.size(); ++k) {
            const int p = static_cast<int>(k) + 1;
            const Point& w = want[k];
            // Columns 3 to 8 of the table. X and Y in columns 1 and 2 and EQ in column 9 are left
            // to the tests that need them.
            const float got[6] = {MGRW_MODULE.POINT(p, g, 3), MGRW_MODULE.POINT(p, g, 4), MGRW_MODULE.POINT(p, g, 5),
                                  MGRW_MODULE.POINT(p, g, 6), MGRW_MODULE.POINT(p, g, 7), MGRW_MODULE.POINT(p, g, 8)};
            const float exp[6] = {w.z, w.rl, w.thick, w.rough, w.densf, w.inert};
            for (int c = 0; c < 6; ++c) EXPECT_NEAR(got[c], exp[c], 1e-5f) << "point " << p << " value " << c;
        }
    }
    static bool has(const Lines& lines, const std::string& text) {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }
};

// Definition 1: intervals 0-10 and 15-30, no default; members above a mud plane at 2.
TEST_F(MarineGrowth, MemberTablesWorkedByHand) {
    GEOMETRY_CARDS.MUDP = 2.0f;
    // Raises the beams by the mud level, so the elevations written here equal those expected in
    // the table, which count from the mud plane: a node at 7 appears as 5.
    const auto at = [](float x, float y, float z) { return std::array<float, 3>{x, y, z + 2.0f}; };
    model({{1, at(1, 2, 5), at(1, 2, 25)},
           {2, at(1, 2, 25), at(1, 2, 5)},
           {3, at(0, 0, -3), at(0, 0, -1)},
           {4, at(0, 0, 11), at(0, 0, 14)},
           {5, at(0, 0, 12), at(10, 0, 12)},
           {6, at(0, 0, 5), at(10, 0, 5)},
           {7, at(0, 0, 5), at(20, 0, 25)},
           {8, at(0, 0, 1), at(0, 0, 2)}});
    // The gap from 10 to 15 has no default to fill it, so a member that crosses it gets a pair of
    // zeros there.
    cards({{0, 10, 0.1f, 0.01f, 1, 1, 1.2f}, {15, 30, 0.2f, 0.02f, 0, 1, 1.5f}});
    memg(1, 8, 1, TYPE, 1, 1);
    ASSERT_EQ(run(), 0);

    // RL is the distance from end 1 over the length: (10 - 5) / 20 = 0.25 and (15 - 5) / 20 = 0.5.
    const Point a1{5, 0, 0.1f, 0.01f, 1.2f, 1}, a2{10, 0.25f, 0.1f, 0.01f, 1.2f, 1};
    const Point z1{10, 0.25f, 0, 0, 0, 0}, z2{15, 0.5f, 0, 0, 0, 0};
    const Point b1{15, 0.5f, 0.2f, 0.02f, 1.5f, 0}, b2{25, 1, 0.2f, 0.02f, 1.5f, 0};
    expect_points(1, {a1, a2, z1, z2, b1, b2}, "vertical 5 to 25");
    // Rows follow the member from end 1, so the intervals come in reverse and RL is measured from
    // the upper end: the bound at 10 has (25 - 10) / 20 = 0.75.
    expect_points(2,
                  {{25, 0, 0.2f, 0.02f, 1.5f, 0}, {15, 0.5f, 0.2f, 0.02f, 1.5f, 0}, {15, 0.5f, 0, 0, 0, 0},
                   {10, 0.75f, 0, 0, 0, 0}, {10, 0.75f, 0.1f, 0.01f, 1.2f, 1}, {5, 1, 0.1f, 0.01f, 1.2f, 1}},
                  "the same downwards");
    // A count of 0 marks a member beyond the definition's range, and -1 one that lies wholly in a
    // gap inside it. Neither has points, and both leave MGRW_PRESENT at 0 below.
    EXPECT_EQ(MGRW_MODULE.POINT_COUNT(3), 0);
    EXPECT_EQ(MGRW_MODULE.POINT_COUNT(4), -1);
    EXPECT_EQ(MGRW_MODULE.POINT_COUNT(5), -1);
    expect_points(6, {{5, 0, 0.1f, 0.01f, 1.2f, 1}, {5, 1, 0.1f, 0.01f, 1.2f, 1}}, "horizontal at 5");
    // The same elevations and fractions as the vertical member, although this one is longer: RL
    // depends only on the share of the height along a straight axis.
    expect_points(7, {a1, a2, z1, z2, b1, b2}, "inclined 5 to 25");
    expect_points(8, {{1, 0, 0.1f, 0.01f, 1.2f, 1}, {2, 1, 0.1f, 0.01f, 1.2f, 1}}, "inside one interval");

    // Positions: the inclined member carries its axis, x = z - 5 at each elevation.
    for (int p = 1; p <= 6; ++p) {
        EXPECT_NEAR(MGRW_MODULE.POINT(p, 7, 1), MGRW_MODULE.POINT(p, 7, 3) - 5.0f, 1e-5f);
        EXPECT_EQ(MGRW_MODULE.POINT(p, 7, 2), 0.0f);
        EXPECT_EQ(MGRW_MODULE.POINT(p, 1, 1), 1.0f);
        EXPECT_EQ(MGRW_MODULE.POINT(p, 1, 2), 2.0f);
    }
    // Both points of the horizontal member have the same Z, so their positions have to come from
    // the two ends and not from elevation.
    EXPECT_EQ(MGRW_MODULE.POINT(1, 6, 1), 0.0f);
    EXPECT_EQ(MGRW_MODULE.POINT(2, 6, 1), 10.0f);
    // EQ: 1.0 on the second point of every interval of constant properties.
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(MGRW_MODULE.POINT(p, 1, 9), p % 2 == 0 ? 1.0f : 0.0f);
    EXPECT_EQ((std::vector<int>(MGRW_MODULE.MGRW_PRESENT.begin(), MGRW_MODULE.MGRW_PRESENT.end())),
              (std::vector<int>{-1, -1, 0, 0, 0, -1, -1, -1}));
    // Table sizes: M = 2 + 2, NPT = max(2 M, 4 P + 2) with P = 2 intervals.
    EXPECT_EQ(MGRW_MODULE.NPT, 10);
    EXPECT_EQ(MGRW_MODULE.MGRW_WORK_A.rows, 50);
    EXPECT_EQ(MGRW_MODULE.MGRW_WORK_B.v.size(), 50u * 9u);
    EXPECT_EQ(MGRW_MODULE.MGRW_WORK_C.rows, 180);
}

// A horizontal member on a bound shared by two intervals takes the point with the larger
// thickness, its own interval's start on a tie; a point-mode definition varies linearly.
TEST_F(MarineGrowth, HorizontalMembersOnSharedBoundsAndPointMode) {
    model({{1, {0, 0, 10}, {5, 0, 10}},
           {2, {0, 0, 10}, {5, 0, 10}},
           {3, {0, 0, 10}, {5, 0, 10}},
           {4, {0, 0, 5}, {5, 0, 5}},
           {5, {0, 0, 20}, {5, 0, 20}}});
    // Definitions 1 to 3 meet at 10, where beams 1 to 3 lie, with the thicker side above, below
    // and on neither. The roughness 0.01 or 0.02 tells which side was taken.
    cards({{0, 10, 0.1f, 0.01f, 0, 1, 1}, {10, 20, 0.3f, 0.02f, 0, 1, 1},
           {0, 10, 0.3f, 0.01f, 0, 2, 1}, {10, 20, 0.1f, 0.02f, 0, 2, 1},
           {0, 10, 0.3f, 0.01f, 0, 3, 1}, {10, 20, 0.3f, 0.02f, 0, 3, 1},
           {-1, 0, 0.1f, 0, 0, 4, 1}, {0, 10, 0.2f, 0, 0, 4, 1}, {0, 20, 0.1f, 0, 0, 4, 1}});
    memg(1, 0, 0, TYPE, 1, 1);
    // A last number of 0 limits the card to the one element given first.
    memg(2, 0, 0, TYPE, 1, 2);
    memg(3, 0, 0, TYPE, 1, 3);
    memg(4, 5, 1, TYPE, 1, 4);
    ASSERT_EQ(run(), 0);
    EXPECT_FLOAT_EQ(MGRW_MODULE.POINT(1, 1, 5), 0.3f);
    EXPECT_FLOAT_EQ(MGRW_MODULE.POINT(1, 1, 6), 0.02f);
    EXPECT_FLOAT_EQ(MGRW_MODULE.POINT(2, 2, 5), 0.3f);
    EXPECT_FLOAT_EQ(MGRW_MODULE.POINT(2, 2, 6), 0.01f);
    // Both sides have thickness 0.3, and 0.02 shows that the interval starting at 10 wins.
    EXPECT_FLOAT_EQ(MGRW_MODULE.POINT(1, 3, 6), 0.02f);
    EXPECT_NEAR(MGRW_MODULE.POINT(1, 4, 5), 0.15f, 1e-6f);   // halfway from 0.1 to 0.2
    EXPECT_FLOAT_EQ(MGRW_MODULE.POINT(2, 5, 5), 0.1f);          // the top point, fraction 1
    EXPECT_EQ(MGRW_MODULE.POINT_COUNT(5), 2);
}

// Independent check: for vertical and inclined members against a definition with gaps and a
// point-mode default, the pairs run from RL 0 to 1 without a break, and the integral of THICK
// over elevation equals the integral of the merged profile (zero outside it) worked here.
TEST_F(MarineGrowth, ThicknessIntegralMatchesTheMergedProfile) {
    struct M { std::array<float, 3> a, b; };
    // Chosen to reach past both ends of the profile, to run downwards, to lean, to lie in a gap
    // that the default fills (21 to 29) and to stay inside one interval (15 to 18).
    const std::vector<M> members = {{{0, 0, -5}, {0, 0, 60}},   {{3, 1, 12}, {8, -2, 95}},
                                    {{0, 0, 45}, {0, 0, 35}},   {{0, 0, 110}, {4, 4, 25}},
                                    {{1, 1, 21}, {1, 1, 29}},   {{0, 0, 15}, {0, 0, 18}},
                                    {{2, 0, -20}, {0, 2, 130}}, {{0, 0, 30}, {9, 9, 40}}};
    std::vector<Beam> beams;
    for (std::size_t k = 0; k < members.size(); ++k) beams.push_back({static_cast<int>(k) + 1, members[k].a, members[k].b});
    model(beams);
    // Default: point mode 0 (0.1), 50 (0.3), 100 (0.2). Definition 1: 10-20 (0.05), 30-40 (0.08), 55-70 (0.02).
    cards({{-1, 0, 0.1f, 0, 0, 0, 1}, {0, 50, 0.3f, 0, 0, 0, 1}, {0, 100, 0.2f, 0, 0, 0, 1},
           {10, 20, 0.05f, 0, 1, 1, 1}, {30, 40, 0.08f, 0, 1, 1, 1}, {55, 70, 0.02f, 0, 1, 1, 1}});
    memg(1, 8, 1, TYPE, 1, 1);
    ASSERT_EQ(run(), 0);

    // The definition is asked before the default because it replaces it where both exist. At 25,
    // between two definition intervals, the default gives 0.1 + 0.2 * 25 / 50 = 0.2.
    const auto profile = [](double z) {
        if (z >= 10 && z <= 20) return 0.05;
        if (z >= 30 && z <= 40) return 0.08;
        if (z >= 55 && z <= 70) return 0.02;
        if (z < 0 || z > 100) return 0.0;
        return z <= 50 ? 0.1 + 0.2 * z / 50 : 0.3 - 0.1 * (z - 50) / 50;
    };
    for (std::size_t k = 0; k < members.size(); ++k) {
        const int g = static_cast<int>(k) + 1;
        SCOPED_TRACE("member " + std::to_string(g));
        const int n = MGRW_MODULE.POINT_COUNT(g);
        ASSERT_GT(n, 0);
        // The loop below reads two rows at a time and needs an even count.
        ASSERT_EQ(n % 2, 0);
        EXPECT_EQ(MGRW_MODULE.POINT(1, g, 4), 0.0f);
        EXPECT_EQ(MGRW_MODULE.POINT(n, g, 4), 1.0f);
        double table = 0.0;
        for (int p = 1; p < n; p += 2) {
            if (p > 1) {
                EXPECT_NEAR(MGRW_MODULE.POINT(p, g, 4), MGRW_MODULE.POINT(p - 1, g, 4), 1e-6f);
            }
            EXPECT_LE(MGRW_MODULE.POINT(p, g, 4), MGRW_MODULE.POINT(p + 1, g, 4));
            // A trapezoid is exact for a pair, since thickness is linear between its two points.
            // Descending members have Z falling along the rows, hence the absolute height.
            table += std::fabs(MGRW_MODULE.POINT(p + 1, g, 3) - MGRW_MODULE.POINT(p, g, 3)) *
                     (MGRW_MODULE.POINT(p, g, 5) + MGRW_MODULE.POINT(p + 1, g, 5)) / 2.0;
        }
        const double lo = std::min(members[k].a[2], members[k].b[2]), hi = std::max(members[k].a[2], members[k].b[2]);
        const int steps = 200000;
        double exact = 0.0;
        // Midpoint rule on the elevations of the member. Taking the lower end first makes it
        // independent of direction; for the longest, from -20 to 130, a step is 0.00075.
        for (int i = 0; i < steps; ++i) exact += profile(lo + (i + 0.5) * (hi - lo) / steps);
        exact *= (hi - lo) / steps;
        EXPECT_NEAR(table, exact, 1e-4);
    }
}

// Assignment: only a default; no default and no card; cards of another type or occurrence;
// later range cards override; a card with IMEM 0 keeps the start; a set card stops the scan;
// members of other element types take no number.
TEST_F(MarineGrowth, AssignmentByMemgCards) {
    // The set holds internal element 3, which is external 13, and the cards below refer to it by
    // name.
    const std::string sets = structure_test::set_record(1, 1, 2, {3}) + structure_test::set_name_record(1, "TOPS");
    model({{11, {0, 0, 0}, {0, 0, 10}},
           {12, {0, 0, 0}, {0, 0, 10}},
           {13, {0, 0, 0}, {0, 0, 10}},
           {14, {0, 0, 0}, {0, 0, 10}, 11},
           {15, {0, 0, 0}, {0, 0, 10}}},
          sets);
    // Five elements are loaded, but number 14 has type 11 and is no member.
    EXPECT_EQ(STRUCTURE_TOTALS.NUM_MEMBERS_TOTAL, 4);
    // Thicknesses 0.1, 0.2 and 0.3 stand for the default, definition 1 and definition 2, so a
    // single value shows which one a member got.
    cards({{0, 10, 0.1f, 0, 0, 0, 1}, {0, 10, 0.2f, 0, 0, 1, 1}, {0, 10, 0.3f, 0, 0, 2, 1}});
    memg(11, 15, 1, TYPE, 1, 1);
    memg(12, 15, 3, TYPE, 1, 2);     // 12, 15
    memg(11, 0, 0, TYPE, 1, 0);      // IMEM 0: 11 keeps 1
    memg(11, 15, 1, TYPE + 1, 1, 2); // another type
    memg(11, 15, 1, TYPE, 2, 2);     // another occurrence
    memg_set("TOPS", 2);             // internal 3 (external 13)
    memg(13, 0, 0, TYPE, 1, 1);      // not reached for 13: the set card stopped the scan
    ASSERT_EQ(run(), 0);
    // The first card gives definition 1 to the whole range, yet 11 is expected with the default:
    // the later card with IMEM 0 puts it back to its starting assignment. 12 and 15 end with the
    // second card. 13 takes 2 from the set card, and the 0.2 of the last card would show if the
    // scan went on.
    const float want[4] = {0.1f, 0.3f, 0.3f, 0.3f};   // 11 (default), 12, 13, 15
    for (int g = 1; g <= 4; ++g) EXPECT_FLOAT_EQ(MGRW_MODULE.POINT(1, g, 5), want[g - 1]) << g;
    // The members are numbered as the member set-up numbers them.
    const int internal[4] = {1, 2, 3, 5};
    for (int g = 1; g <= 4; ++g) {
        int position = 0, number = 0;
        STRUCTURE_MEMBER_INDEX(1, 1, internal[g - 1], position, number);
        EXPECT_EQ(number, g);
    }

    // Only the default: every member gets it.
    MGRW_MODULE = MgrwModuleBlock{};
    HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
    CARD_COUNTS.MGRW = 0;
    MEMBER_CARD_COUNTS.MEMG = 0;
    cards({{0, 10, 0.1f, 0, 0, 0, 1}});
    ASSERT_EQ(run(), 0);
    for (int g = 1; g <= 4; ++g) EXPECT_EQ(MGRW_MODULE.POINT_COUNT(g), 2);

    // No default and no MEMG card: no growth anywhere.
    MGRW_MODULE = MgrwModuleBlock{};
    HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
    CARD_COUNTS.MGRW = 0;
    cards({{0, 10, 0.1f, 0, 0, 1, 1}});
    ASSERT_EQ(run(), 0);
    for (int g = 1; g <= 4; ++g) {
        EXPECT_EQ(MGRW_MODULE.POINT_COUNT(g), 0);
        // No growth at all also leaves the presence mark at 0.
        EXPECT_EQ(MGRW_MODULE.PRESENT(g), 0);
    }
}

TEST_F(MarineGrowth, DefinitionAndStructureListings) {
    model({{1, {0, 0, 0}, {0, 0, 10}}, {2, {0, 0, 0}, {0, 0, 10}, 11}});
    // The definition lies inside the default, so its merged profile has three intervals, while the
    // default is listed as it stands. No MEMG card uses definition 1, and it is listed all the
    // same.
    cards({{0, 30, 0.1f, 0.01f, 1, 0, 1.2f}, {10, 20, 0.05f, 0.02f, 0, 1, 1.5f}});
    ASSERT_EQ(run(), 0);
    const std::string d75(75, '-'), d95(95, '-');
    // The pipe element and the type 11 element both count in NBELM and BASIC_ELEMENTS_TOTAL, but
    // only the first in NMEMB. The four nodes include the one that no element refers to.
    const Lines want = {
        "", "", "    " + d75,
        "    MARINE GROWTH DEFINITION    0", "",
        "    INTID           Z       THICK       ROUGH     DENSFAC       INERT",
        "    " + d75, "",
        "        1     0.00000     0.10000     0.01000     1.20000     1.00000",
        "        1    30.00000     0.10000     0.01000     1.20000     1.00000",
        "",
        "", "", "    " + d75,
        "    MARINE GROWTH DEFINITION    1", "",
        "    INTID           Z       THICK       ROUGH     DENSFAC       INERT",
        "    " + d75, "",
        "        1     0.00000     0.10000     0.01000     1.20000     1.00000",
        "        1    10.00000     0.10000     0.01000     1.20000     1.00000",
        "",
        "        2    10.00000     0.05000     0.02000     1.50000     0.00000",
        "        2    20.00000     0.05000     0.02000     1.50000     0.00000",
        "",
        "        3    20.00000     0.10000     0.01000     1.20000     1.00000",
        "        3    30.00000     0.10000     0.01000     1.20000     1.00000",
        "",
        "", "", "    " + d95,
        "    STRUCTURE DATA", "",
        "          SEIND      SETYP       NSEL      NBELM      NNODE        HLC      NMEMB    MNUMMAX",
        "              1          7          1          2          4          0          1          2",
        "", "", "    " + d95,
        "    TOTAL NUMBER OF RELEVANT OBJECTS", "",
        "    NUM_MEMBERS_TOTAL    =           1",
        "    BASIC_ELEMENTS_TOTAL =           2",
        "    NODES_TOTAL          =           4",
        "",
    };
    const Lines got = listing();
    // Not an assertion that stops, so that the loop can still show the first line that differs; it
    // runs over the shorter of the two lists.
    EXPECT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < std::min(got.size(), want.size()); ++k) EXPECT_EQ(got[k], want[k]) << "line " << k + 1;
}

// The dump of members picked by MDBG rows with code 333, by internal or external number.
TEST_F(MarineGrowth, MemberDump) {
    // Member 22 lies in the gap at 12 and is left out of the dump; 21 has a full table and 23 lies
    // below the definition.
    model({{21, {1, 2, 5}, {1, 2, 25}}, {22, {0, 0, 12}, {10, 0, 12}}, {23, {0, 0, -3}, {0, 0, -1}}});
    cards({{0, 10, 0.1f, 0.01f, 1, 1, 1.2f}, {15, 30, 0.2f, 0.02f, 0, 1, 1.5f}});
    memg(21, 22, 1, TYPE, 1, 1);
    memg(23, 0, 0, TYPE, 1, 1);
    auto& v = MDBG_TABLE.VALUES;
    MDBG_TABLE.COUNT = 3;
    // Columns 5 and 6 are a first and last element number, and column 7 says which numbering they
    // use: 1 internal, -1 external. The third row would cover 22 as well, were its kind not 0.
    const int rows[3][8] = {{1, 1, 0, 0, 1, 1, 1, 333},     // internal 1
                            {0, 0, 0, 0, 23, 23, -1, 333},  // external 23
                            {0, 0, 0, 0, 1, 99, 0, 333}};   // kind 0 matches nothing
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 8; ++k) v(r + 1, k + 1) = rows[r][k];
    ASSERT_EQ(run(), 0);
    Lines l = listing();
    const auto first = std::find(l.begin(), l.end(), "    " + std::string(105, '#'));
    // The dump is cut out from two lines before the match, so a missing line of # has to stop the
    // test first.
    ASSERT_NE(first, l.end());
    // Starts at the two blank lines that open a member's block; the definition listings printed
    // earlier are left out.
    const Lines dump(first - 2, l.end());
    std::string dash5;
    while (dash5.size() < 105) dash5 += "#-..-";
    const std::string d125(125, '-'), u125(125, '_');
    const std::string head =
        "     INTERVAL             X             Y             Z            RL         THICK         ROUGH"
        "         DENSF         INERT";
    // Point pairs share an interval number, and the gap is printed as interval 2 with zeros.
    // Member 23 has no points and gets the outside-range text in place of rows, still between its
    // two end positions.
    const Lines want = {
        "", "", "    " + std::string(105, '#'), "",
        "                    MGRW INFORMATION FOR MEMBER :      21", "", "",
        "    " + dash5, "",
        "      ITYPE       ISEL      IBELM     MEMBEX",
        "          1          1          1         21          1", "",
        "    IMEMGR   =     1", "",
        "    NOTE: This member is VERTICAL", "",
        "    MEMB-P1:   0.100000E+01  0.200000E+01  0.500000E+01",
        "    " + d125, head, "    " + u125, "",
        "            1  1.000000E+00  2.000000E+00  5.000000E+00  0.000000E+00  1.000000E-01  1.000000E-02"
        "  1.200000E+00             1",
        "            1  1.000000E+00  2.000000E+00  1.000000E+01  2.500000E-01  1.000000E-01  1.000000E-02"
        "  1.200000E+00             1",
        "",
        "            2  1.000000E+00  2.000000E+00  1.000000E+01  2.500000E-01  0.000000E+00  0.000000E+00"
        "  0.000000E+00             0",
        "            2  1.000000E+00  2.000000E+00  1.500000E+01  5.000000E-01  0.000000E+00  0.000000E+00"
        "  0.000000E+00             0",
        "",
        "            3  1.000000E+00  2.000000E+00  1.500000E+01  5.000000E-01  2.000000E-01  2.000000E-02"
        "  1.500000E+00             0",
        "            3  1.000000E+00  2.000000E+00  2.500000E+01  1.000000E+00  2.000000E-01  2.000000E-02"
        "  1.500000E+00             0",
        "",
        "    " + d125,
        "    MEMB-P2:   0.100000E+01  0.200000E+01  0.250000E+02", "", "",
        "", "", "    " + std::string(105, '#'), "",
        "                    MGRW INFORMATION FOR MEMBER :      23", "", "",
        "    " + dash5, "",
        "      ITYPE       ISEL      IBELM     MEMBEX",
        "          1          1          3         23          3", "",
        "    IMEMGR   =     1", "",
        "    NOTE: This member is VERTICAL", "",
        "    MEMB-P1:   0.000000E+00  0.000000E+00 -0.300000E+01",
        "    " + d125, head, "    " + u125, "", "",
        "              MEMBER OUTSIDE MGRW RANGE", "",
        "    " + d125,
        "    MEMB-P2:   0.000000E+00  0.000000E+00 -0.100000E+01", "", "",
    };
    EXPECT_EQ(dump, want);
}

// The notes for the default only and for no definition at all.
TEST_F(MarineGrowth, DumpNotesOnTheDefinition) {
    model({{1, {0, 0, 5}, {9, 0, 5}}});
    MDBG_TABLE.COUNT = 1;
    // Picks internal element 1 for the dump; this row stays in place through the three runs below,
    // since only the other blocks are reset.
    for (int k = 1; k <= 8; ++k) MDBG_TABLE.VALUES(1, k) = std::vector<int>{0, 0, 0, 0, 1, 1, 1, 333}[k - 1];
    cards({{0, 10, 0.1f, 0, 0, 0, 1}});
    ASSERT_EQ(run(), 0);
    Lines l = listing();
    EXPECT_TRUE(has(l, "    DEAFULT? :   YES (only DEFAULT used)"));
    EXPECT_TRUE(has(l, "    NOTE: This member is HORIZONTAL"));

    MGRW_MODULE = MgrwModuleBlock{};
    HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
    CARD_COUNTS.MGRW = 0;
    cards({{0, 10, 0.1f, 0, 0, 0, 1}, {0, 10, 0.2f, 0, 0, 1, 1}});
    memg(1, 0, 0, TYPE, 1, 1);
    ASSERT_EQ(run(), 0);
    l = listing();
    fio::flush_unit(6);
    // Read without listing(), which strips the trailing blank that this check needs. The first
    // run's line is still in the file but has a bracket after the blank, so it cannot match.
    std::ifstream raw(dir.file("mgrw.lis"));
    std::string text((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("    DEAFULT? :   YES \n"), std::string::npos);

    // With definition 1 on the cards but no default and no MEMG card, the member is left without
    // any definition.
    MGRW_MODULE = MgrwModuleBlock{};
    HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
    CARD_COUNTS.MGRW = 0;
    MEMBER_CARD_COUNTS.MEMG = 0;
    cards({{0, 10, 0.1f, 0, 0, 1, 1}});
    ASSERT_EQ(run(), 0);
    l = listing();
    EXPECT_TRUE(has(l, "    NO MARINE GROWTH FOR THIS MEMBER"));
    EXPECT_TRUE(has(l, "              NO MARINE GROWTH DEFINITION"));
}

// A zero matrix serves as the singular rotation.
void failing_rotation(Table2<float, 3, 3>& rot) { rot = {}; }
void failing_beam(int, float& length, Table2<float, 2, 3>&, int& ierr) {
    length = 0.0f;
    ierr = -1;
}
void failing_lookup(TextIn, int, int, int& result, int) { result = -1; }

// Reports ends at 1 and 9 where the nodes lie at 0 and 10, so the table shows which source was
// used.
void short_beam(int, float& length, Table2<float, 2, 3>& ends, int& ierr) {
    ends = {};
    ends(1, 3) = 1.0f;
    ends(2, 3) = 9.0f;
    length = 8.0f;
    ierr = 0;
}

// The member ends: the eccentric beam ends by default, the end nodes with special option 8.
TEST_F(MarineGrowth, EndsFromTheBeamOrFromTheNodes) {
    model({{1, {0, 0, 0}, {0, 0, 10}}});
    cards({{0, 20, 0.1f, 0, 0, 0, 1}});
    MGRW_EXTRACTION_CALLEES.QIF_BEAM_LENGTH = short_beam;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(MGRW_MODULE.POINT(1, 1, 3), 1.0f);
    EXPECT_EQ(MGRW_MODULE.POINT(2, 1, 3), 9.0f);
    // The replaced beam routine is still installed, so 0 and 10 can only come from the nodes.
    RUN_CONTROL.OPTI(8) = 1;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(MGRW_MODULE.POINT(1, 1, 3), 0.0f);
    EXPECT_EQ(MGRW_MODULE.POINT(2, 1, 3), 10.0f);
}

// One fixture row per reachable error identifier: the error line, the status, the structure
// phase stopped.
TEST_F(MarineGrowth, ErrorIdentifiers) {
    const std::string sets = structure_test::set_record(1, 1, 2, {1}) + structure_test::set_name_record(1, "LEGS");
    // Loaded once for the list of cases. Its two elements make MNUMMAX 2, which is why a range
    // that ends at 3 is out of bounds.
    model({{1, {0, 0, 0}, {0, 0, 10}}, {2, {0, 0, 0}, {0, 0, 10}}}, sets);
    struct Case {
        const char* what;
        int id;
        std::vector<Card> cards;
        std::function<void()> arrange;
    };
    const std::vector<Card> one = {{0, 10, 0.1f, 0, 0, 1, 1}};
    const std::vector<Case> cases = {
        {"singular rotation", -100, one, [] { MGRW_EXTRACTION_CALLEES.GEOTRA = failing_rotation; }},
        {"beam ends", -101, one, [] { MGRW_EXTRACTION_CALLEES.QIF_BEAM_LENGTH = failing_beam; }},
        {"last below first", -201, one, [] { memg(2, 1, 1, TYPE, 1, 1); }},
        {"last above MNUMMAX", -202, one, [] { memg(1, 3, 1, TYPE, 1, 1); }},
        {"no such set", -204, one, [] { memg_set("NONE", 1); }},
        {"set read fails", -205, one,
         [] {
             memg_set("LEGS", 1);
             MGRW_EXTRACTION_CALLEES.SET_MEMBERSHIP_LOOKUP = failing_lookup;
         }},
        {"single point-mode card", -302, {{-1, 5, 0.1f, 0, 0, 1, 1}}, [] { memg(1, 0, 0, TYPE, 1, 1); }},
        {"no run for the definition", -302, one, [] { memg(1, 0, 0, TYPE, 1, 4); }},
        {"allocation", -1, one, [] { MGRW_EXTRACTION_CALLEES.FAIL_ALLOCATION = "MGRW_POINTS"; }},
        {"allocation of a type's arrays", -1, one, [] { MGRW_EXTRACTION_CALLEES.FAIL_ALLOCATION = "XYZNOD"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // reset() has to come before arrange(), which installs the failing callee or adds the MEMG
        // card that reset() would remove.
        reset();
        MGRW_MODULE = MgrwModuleBlock{};
        cards(c.cards);
        c.arrange();
        EXPECT_EQ(run(), c.id);
        char line[200];
        std::snprintf(line, sizeof line,
                      "    *** ERROR : Something went wrong during Marine-growth data     extraction. Please check the "
                      "correctness of data. Error ID:%10d",
                      c.id);
        const Lines l = listing();
        // The file grows from case to case, so the check takes the last line: the error text is
        // the last thing a failed run prints.
        EXPECT_EQ(l.back(), line);
    }
    EXPECT_TRUE(has(listing(), " *** ERROR during allocation of array: XYZNOD"));
}

// Tables sized by need: a member table longer than 2 M and a merged profile longer than 2 M,
// each with the neighbour's table intact.
TEST_F(MarineGrowth, TablesHoldEveryLegalInput) {
    model({{1, {0, 0, 0}, {0, 0, 60}}, {2, {0, 0, 4}, {0, 0, 6}}});
    // Two intervals with gaps below, between and above them on a member from 0 to 60 make five
    // pairs, two points more than 2 M.
    cards({{5, 10, 0.1f, 0, 0, 1, 1}, {20, 30, 0.2f, 0, 0, 1, 1}});
    memg(1, 2, 1, TYPE, 1, 1);
    ASSERT_EQ(run(), 0);
    expect_points(1,
                  {{0, 0, 0, 0, 0, 0}, {5, 5.f / 60, 0, 0, 0, 0}, {5, 5.f / 60, 0.1f, 0, 1, 0}, {10, 10.f / 60, 0.1f, 0, 1, 0},
                   {10, 10.f / 60, 0, 0, 0, 0}, {20, 20.f / 60, 0, 0, 0, 0}, {20, 20.f / 60, 0.2f, 0, 1, 0},
                   {30, 0.5f, 0.2f, 0, 1, 0}, {30, 0.5f, 0, 0, 0, 0}, {60, 1, 0, 0, 0, 0}},
                  "ten points for 2 M = 8");
    // Its first half lies below the definition, so it has a zero pair and then growth from 5 on.
    expect_points(2, {{4, 0, 0, 0, 0, 0}, {5, 0.5f, 0, 0, 0, 0}, {5, 0.5f, 0.1f, 0, 1, 0}, {6, 1, 0.1f, 0, 1, 0}},
                  "the neighbour");
}

TEST_F(MarineGrowth, MergedProfileLongerThanTwoM) {
    cards({{0, 100, 0.1f, 0, 0, 0, 1}, {10, 20, 0.2f, 0, 0, 1, 1}, {30, 40, 0.2f, 0, 0, 1, 1},
           {50, 60, 0.2f, 0, 0, 1, 1}, {70, 80, 0.2f, 0, 0, 1, 1}});
    memg(1, 0, 0, TYPE, 1, 1);
    memg(2, 0, 0, TYPE, 1, 1);
    model({{1, {0, 0, 0}, {0, 0, 100}}, {2, {0, 0, 15}, {0, 0, 16}}});
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(MGRW_MODULE.POINT_COUNT(1), 18);
    // Interval i runs from bounds[i - 1] to bounds[i]; odd ones show the default's 0.1 and even
    // ones the definition's 0.2.
    const float bounds[10] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 100};
    for (int i = 1; i <= 9; ++i) {
        EXPECT_FLOAT_EQ(MGRW_MODULE.POINT(2 * i - 1, 1, 3), bounds[i - 1]);
        EXPECT_FLOAT_EQ(MGRW_MODULE.POINT(2 * i, 1, 3), bounds[i]);
        EXPECT_FLOAT_EQ(MGRW_MODULE.POINT(2 * i, 1, 5), i % 2 == 0 ? 0.2f : 0.1f);
    }
    expect_points(2, {{15, 0, 0.2f, 0, 1, 0}, {16, 1, 0.2f, 0, 1, 0}}, "the neighbour");
}

// All 100 cards: a default of 50 one-metre intervals from 0 and a definition of 50 from 200, each
// with one-metre gaps. The merge gives 101 intervals (202 points); a member from 0 to 300 takes
// them, 98 gap closings and a zero interval at its top: 400 points, where 2 M is 204.
TEST_F(MarineGrowth, FullCardTableOnALongMember) {
    model({{1, {0, 0, 0}, {0, 0, 300}}, {2, {0, 0, 200.5f}, {0, 0, 200.75f}}});
    std::vector<Card> cs;
    // The default covers 0 to 99 and the definition 200 to 299, each with 49 one-metre gaps. 101
    // merged intervals, 98 closings and the last metre make 200 pairs.
    for (int k = 0; k < 50; ++k) cs.push_back({2.0f * k, 2.0f * k + 1, 0.1f, 0, 0, 0, 1});
    for (int k = 0; k < 50; ++k) cs.push_back({200.0f + 2 * k, 201.0f + 2 * k, 0.2f, 0, 0, 1, 1});
    cards(cs);
    memg(1, 2, 1, TYPE, 1, 1);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(MGRW_MODULE.NPT, 4 * 101 + 2);
    ASSERT_EQ(MGRW_MODULE.POINT_COUNT(1), 400);
    for (int p = 1; p < 400; p += 2) {
        const float z0 = MGRW_MODULE.POINT(p, 1, 3), z1 = MGRW_MODULE.POINT(p + 1, 1, 3);
        // No interval has zero length, and each begins exactly where the one before ended.
        EXPECT_LT(z0, z1) << p;
        if (p > 1) {
            EXPECT_EQ(z0, MGRW_MODULE.POINT(p - 1, 1, 3)) << p;
        }
    }
    EXPECT_EQ(MGRW_MODULE.POINT(400, 1, 3), 300.0f);
    // The top of the profile is 299, so the last pair is the zero metre up to the member's end.
    EXPECT_EQ(MGRW_MODULE.POINT(399, 1, 3), 299.0f);
    expect_points(2, {{200.5f, 0, 0.2f, 0, 1, 0}, {200.75f, 1, 0.2f, 0, 1, 0}}, "the neighbour");
}

TEST_F(MarineGrowth, FinishTableSetsEqOnConstantIntervalsAndKeepsAFailure) {
    MgrwModuleBlock& m = MGRW_MODULE;
    // The table is built by hand, with four rows, two members and nine columns, so the finishing
    // step is tested without an extraction.
    m.NPT = 4;
    m.NUM_MEMBERS = 2;
    m.MGRW_POINTS.assign(4 * 2 * 9, 0.0f);
    m.MGRW_POINT_COUNT = {4, 2};
    m.MGRW_PRESENT = {-1, 0};
    // The first pair of member 1 is equal in the four property columns, and the second differs in
    // THICK alone.
    const float cols[4][4] = {{0.1f, 0.01f, 1, 1}, {0.1f, 0.01f, 1, 1}, {0.1f, 0.01f, 1, 1}, {0.2f, 0.01f, 1, 1}};
    for (int p = 1; p <= 4; ++p)
        for (int c = 5; c <= 8; ++c) m.POINT(p, 1, c) = cols[p - 1][c - 5];
    m.POINT(2, 2, 8) = 1.0f;   // member 2: only the inertia flag differs
    // A negative status is an earlier failure: it comes back unchanged and the EQ column is not
    // filled.
    int status = -205;
    FINISH_MGRW_TABLE(status);
    EXPECT_EQ(status, -205);
    EXPECT_EQ(m.POINT(2, 1, 9), 0.0f);
    // A positive status is no failure, so the column is filled and the status becomes 0.
    status = 3;
    FINISH_MGRW_TABLE(status);
    EXPECT_EQ(status, 0);
    // Row 2 gets 1 as the end of the constant pair. Row 4 stays 0 through its thickness, and
    // member 2 through the single difference in INERT.
    EXPECT_EQ((std::vector<float>{m.POINT(1, 1, 9), m.POINT(2, 1, 9), m.POINT(3, 1, 9), m.POINT(4, 1, 9),
                                  m.POINT(2, 2, 9)}),
              (std::vector<float>{0, 1, 0, 0, 0}));
}

}  // namespace
