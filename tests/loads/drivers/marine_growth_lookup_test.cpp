// Marine-growth look-up by zone and level: band zones, interpolation zones, the fall-back to
// zone 0 and the malformed zones.
#include "loads/drivers/marine_growth_lookup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../waves/listing_fixture.hpp"

using namespace tuvel;

namespace {

// Stride between columns of the table: value j of row i, both counted from 0, sits at i + j * LD.
// The same number is passed to GETMGR as its row dimension.
constexpr int LD = 100;

// MGRW rows: lower level (or the negative marker), upper level (or the point's level), thickness,
// roughness, inertia flag, zone, density factor.
struct GrowthTable {
    // Room for 100 rows of 7 values, 700 floats in all, zeroed so that rows not added hold no
    // stray values.
    std::vector<float> t = std::vector<float>(LD * 7, 0.0f);
    int rows = 0;
    // Scatters one row over the seven columns, so r must hold at least seven values. The row count
    // is not checked against LD.
    void add(std::vector<float> r) {
        ++rows;
        for (int j = 0; j < 7; ++j) t[static_cast<std::size_t>((rows - 1) + j * LD)] = r[static_cast<std::size_t>(j)];
    }
};

// The results start at -9, a value no test expects, so an output that GETMGR leaves unwritten
// shows up as a mismatch.
struct Growth {
    int inert = -9, ierr = -9;
    float thick = -9, rough = -9, densf = -9;
};

// A negative rows takes the count from the table. An explicit rows or ld lets a test claim another
// size than the table has, such as 0 rows or 101.
Growth lookup(const GrowthTable& g, int zone, float z, float zoff = 0.0f, int rows = -1, int ld = LD) {
    Growth r;
    GETMGR(rows < 0 ? g.rows : rows, ld, zone, 6, z, zoff, g.t, r.inert, r.thick, r.rough, r.densf, r.ierr);
    return r;
}

class GrowthLookupTest : public waves_test::ListingTest {};

TEST_F(GrowthLookupTest, BandsInterpolationAndZoneZero) {
    GrowthTable g;
    g.add({0, 20, 0.05f, 0.01f, 0.95f, 0, 1.2f});       // zone 0 bands
    g.add({20, 60, 0.02f, 0.02f, 0.0f, 0, 1.1f});
    // The -1 in the first value marks the start of an interpolation zone; the level of each point
    // is then in the second value, here -50 and 0.
    g.add({-1, -50, 0.1f, 0.03f, 0.0f, 2, 1.4f});       // zone 2 interpolates over the level
    g.add({0, 0, 0.05f, 0.01f, 1.0f, 2, 1.0f});
    g.add({5, 10, 0.3f, 0.04f, 1.0f, 3, 1.3f});         // zone 3: one band
    // At -25, halfway from -50 to 0, the thickness is (0.1 + 0.05) / 2 = 0.075, the density factor
    // (1.4 + 1.0) / 2 = 1.2, and the flag 0.5 rounds to 1. With ZOFF the level is 10.5 - 1 = 9.5,
    // inside the band 5 to 10 of zone 3; without it zone 0 would answer.
    struct Case {
        const char* name;
        int zone;
        float z, zoff;
        int inert;
        float thick, rough, densf;
    } cases[] = {
        {"zone 0 band, flag 0.95 gives 1", 0, 10.0f, 0.0f, 1, 0.05f, 0.01f, 1.2f},
        {"lower bound belongs to the band", 0, 20.0f, 0.0f, 0, 0.02f, 0.02f, 1.1f},
        {"above every band", 0, 60.0f, 0.0f, 0, 0, 0, 0},
        {"member zone band", 3, 7.0f, 0.0f, 1, 0.3f, 0.04f, 1.3f},
        {"above the member zone, inside zone 0", 3, 15.0f, 0.0f, 1, 0.05f, 0.01f, 1.2f},
        {"ZOFF is added to Z", 3, 10.5f, -1.0f, 1, 0.3f, 0.04f, 1.3f},
        {"interpolated at -25", 2, -25.0f, 0.0f, 1, 0.075f, 0.02f, 1.2f},
        {"at the zone's top level", 2, 0.0f, 0.0f, 1, 0.05f, 0.01f, 1.0f},
        {"above the zone: zone 0", 2, 5.0f, 0.0f, 1, 0.05f, 0.01f, 1.2f},
        {"below every zone", 2, -60.0f, 0.0f, 0, 0, 0, 0},
        {"zone without rows", 7, 30.0f, 0.0f, 0, 0.02f, 0.02f, 1.1f},
    };
    for (const Case& c : cases) {
        const Growth r = lookup(g, c.zone, c.z, c.zoff);
        EXPECT_EQ(r.ierr, 0) << c.name;
        EXPECT_EQ(r.inert, c.inert) << c.name;
        EXPECT_FLOAT_EQ(r.thick, c.thick) << c.name;
        EXPECT_FLOAT_EQ(r.rough, c.rough) << c.name;
        EXPECT_FLOAT_EQ(r.densf, c.densf) << c.name;
    }
    // No rows at all.
    const Growth none = lookup(g, 0, 10.0f, 0.0f, 0);
    EXPECT_EQ(none.ierr, 0);
    EXPECT_EQ(none.thick, 0.0f);
    // Finding no growth, by level, by zone or for want of rows, is a valid answer and writes
    // nothing.
    EXPECT_TRUE(listing().empty());
}

// The flag runs from 0 at -10 to 1 at 10, so level -1 gives 9 / 20 = 0.45, which rounds down.
TEST_F(GrowthLookupTest, InterpolatedInertiaFlagIsRounded) {
    GrowthTable g;
    g.add({-1, -10, 0.1f, 0, 0.0f, 1, 0});
    g.add({0, 10, 0.1f, 0, 1.0f, 1, 0});
    EXPECT_EQ(lookup(g, 1, 0.0f).inert, 1);    // 0.5 rounds to 1
    EXPECT_EQ(lookup(g, 1, -1.0f).inert, 0);   // 0.45
}

TEST_F(GrowthLookupTest, MalformedZonesAndBounds) {
    const std::vector<std::string> error = {"", " *** ERROR RETURN FROM GETMGR", "     ERROR FLAG =    -1"};
    {
        GrowthTable one;   // an interpolation zone of one row
        one.add({-1, 0, 0.1f, 0, 0, 1, 0});
        const Growth r = lookup(one, 1, 0.0f);
        EXPECT_EQ(r.ierr, -1);
        EXPECT_EQ(r.thick, 0.0f);
        EXPECT_EQ(listing(), error);
    }
    {
        GrowthTable flat;   // levels that do not increase, whatever level is asked
        flat.add({-1, 0, 0.1f, 0, 0, 1, 0});
        flat.add({0, -10, 0.2f, 0, 0, 1, 0});
        // The levels lie below, between and above the two points: the order of the points is
        // checked before the level is placed.
        for (float z : {-20.0f, -5.0f, 5.0f}) EXPECT_EQ(lookup(flat, 1, z).ierr, -1) << z;
    }
    GrowthTable g;
    g.add({0, 20, 0.05f, 0.01f, 0.95f, 0, 1.2f});
    const Growth over = lookup(g, 0, 10.0f, 0.0f, 101);
    // On a failure the outputs are set to zero and do not keep their -9.
    EXPECT_EQ(over.ierr, -1);
    EXPECT_EQ(over.thick, 0.0f);
    EXPECT_EQ(over.inert, 0);
    const Growth small = lookup(g, 0, 10.0f, 0.0f, 1, 701);   // the table does not hold LD rows
    EXPECT_EQ(small.ierr, -1);
    const auto lines = listing();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 8], " *** ERROR: MGRW exceeds its limit of 100, index 101");
}

}  // namespace
