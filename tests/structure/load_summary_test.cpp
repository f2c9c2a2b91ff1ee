// The frame of the load summary: the weight and buoyancy summary against sums over a small
// jacket, the added-mass table, the number formats and the error-return lines.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "load_summary_fixture.hpp"

namespace {

using namespace tuvel;
using structure_test::Lines;
using listing_lines::find_line;

class LoadSummary : public structure_test::LoadSummaryFixture {};

// Four vertical legs of a 20 m square from z 0 to 60 (node at 20) and four braces at z 20 from
// leg centre to leg centre; water depth 50, mud plane 0.
struct Tube {
    // End coordinates, outside diameter D and wall thickness t, in metres. Swapping the two ends
    // of a member changes none of the sums below: lengths use squared differences, centres use
    // midpoints, and the submerged part sorts the two elevations first.
    double x1, y1, z1, x2, y2, z2, D, t;
};
// Each leg is split at the brace level, so its lower tube (z 0 to 20) is fully wet and its upper
// tube (z 20 to 60) is cut by a water surface at 50. The layout is symmetric about x = y = 10,
// which is why both centres in the expected block print X and Y as 10.
const std::vector<Tube> JACKET = {
    {0, 0, 0, 0, 0, 20, 1.2, 0.03},    {0, 0, 20, 0, 0, 60, 1.2, 0.03},    {20, 0, 0, 20, 0, 20, 1.2, 0.03},
    {20, 0, 20, 20, 0, 60, 1.2, 0.03}, {20, 20, 0, 20, 20, 20, 1.2, 0.03}, {20, 20, 20, 20, 20, 60, 1.2, 0.03},
    {0, 20, 0, 0, 20, 20, 1.2, 0.03},  {0, 20, 20, 0, 20, 60, 1.2, 0.03},  {0, 0, 20, 20, 0, 20, 0.6, 0.02},
    {20, 0, 20, 20, 20, 20, 0.6, 0.02}, {20, 20, 20, 0, 20, 20, 0.6, 0.02}, {0, 20, 20, 0, 0, 20, 0.6, 0.02},
};

// The totals as the buoyancy and weight drivers leave them for this jacket (no growth, not
// flooded, steel 7850 kg/m3), summed here from the member list.
void jacket_totals(double depth) {
    // V and Vst add up only the submerged gross and steel volumes, while Vsteel takes full member
    // lengths whatever the depth. Likewise mx, my, mz are moments of wet gross volume for the
    // centre of buoyancy, and sx, sy, sz moments of the whole steel volume for the centre of
    // gravity.
    double V = 0, Vst = 0, Vsteel = 0, mx = 0, my = 0, mz = 0, sx = 0, sy = 0, sz = 0;
    for (const Tube& m : JACKET) {
        const double len = std::sqrt(std::pow(m.x2 - m.x1, 2) + std::pow(m.y2 - m.y1, 2) + std::pow(m.z2 - m.z1, 2));
        const double gross = M_PI * m.D * m.D / 4.0;
        // Ring area as outer minus inner circle, the inner diameter being D - 2t. For a leg: pi/4
        // (1.2^2 - 1.14^2) = 0.11027 m2; for a brace: pi/4 (0.6^2 - 0.56^2) = 0.03644 m2.
        const double steel = M_PI / 4.0 * (m.D * m.D - (m.D - 2 * m.t) * (m.D - 2 * m.t));
        Vsteel += steel * len;
        sx += steel * len * (m.x1 + m.x2) / 2;
        sy += steel * len * (m.y1 + m.y2) / 2;
        sz += steel * len * (m.z1 + m.z2) / 2;
        // Submerged part: the members are vertical or horizontal.
        const double za = std::min(m.z1, m.z2), zb = std::max(m.z1, m.z2);
        // Both stay zero for a horizontal member above the water, which then adds nothing to the
        // buoyancy sums but still counts in the steel weight.
        double wet = 0, zc = 0;
        if (zb > za) {
            // The outer max stops a vertical member that starts above the surface from getting a
            // negative wet length. At depth 50 an upper leg tube gives min(60, 50) - 20 = 30 m.
            wet = std::max(0.0, std::min(zb, depth) - za);
            // Centre of the wet part, not of the member: the upper leg tube has 20 + 30/2 = 35,
            // where its midpoint would be 40.
            zc = za + wet / 2;
        } else if (za <= depth) {
            // A horizontal member counts as wet over its full length or not at all; one lying
            // exactly at the surface is taken as wet.
            wet = len;
            zc = za;
        }
        V += gross * wet;
        Vst += steel * wet;
        // The midpoint in x and y also holds for a partly wet member, because only vertical
        // members can be cut by the surface and their x and y are constant.
        mx += gross * wet * (m.x1 + m.x2) / 2;
        my += gross * wet * (m.y1 + m.y2) / 2;
        mz += gross * wet * zc;
    }
    // From here t is the global totals block that the summary reads, not a wall thickness.
    MemberLoadTotalsBlock& t = MEMBER_LOAD_TOTALS;
    // V0 and Vt get the same volume, and so do their moments, because this jacket has no growth.
    // This is what makes the centres of buoyancy with and without marine growth come out equal.
    t.V0 = t.Vt = static_cast<float>(V);
    t.V0_MOMENT(1) = t.VT_MOMENT(1) = static_cast<float>(mx);
    t.V0_MOMENT(2) = t.VT_MOMENT(2) = static_cast<float>(my);
    t.V0_MOMENT(3) = t.VT_MOMENT(3) = static_cast<float>(mz);
    t.Vst = static_cast<float>(Vst);
    // With no flooded members, the air volume is whatever the steel does not fill: 248.814 -
    // 24.969 = 223.845 m3 at depth 50.
    t.Vair = static_cast<float>(V - Vst);
    // 7850 * 9.81 * 29.380 gives 2.2625E+06 N, the dry weight expected in the listing.
    const double W = 7850.0 * 9.81 * Vsteel;
    // Wel equal to Ws leaves nothing over for point masses and equipment, so that line prints
    // zero.
    STRUCTURE_WEIGHTS.Wel = STRUCTURE_WEIGHTS.Ws = static_cast<float>(W);
    STRUCTURE_WEIGHTS.xs = static_cast<float>(sx / Vsteel);
    STRUCTURE_WEIGHTS.ys = static_cast<float>(sy / Vsteel);
    STRUCTURE_WEIGHTS.zs = static_cast<float>(sz / Vsteel);
}

// The block from its title to the end of the listing.
Lines weight_block(const Lines& lines) {
    const long i = find_line(lines, " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : ");
    // A missing title gives an empty block, so a comparison with the expected lines fails instead
    // of reading from a negative offset.
    if (i < 0) return {};
    return Lines(lines.begin() + i, lines.end());
}

TEST_F(LoadSummary, JacketWeightAndBuoyancyBlock) {
    // The totals must be in the global blocks before run() prints them, and the depth given here
    // has to match the water depth that the listing shows, 5.0000E+01.
    jacket_totals(50.0);
    // Hand sums: V = 4 pi 1.2^2/4 50 + 4 pi 0.6^2/4 20 = 248.814 m3; steel 29.380 m3.
    EXPECT_NEAR(MEMBER_LOAD_TOTALS.V0, 248.814, 1e-3);
    EXPECT_EQ(run(), 0);
    const Lines got = weight_block(listing());
    // The block is compared up to the last line of the listing, so extra output after the summary
    // also fails the test. Buoyancies are volume times 1025 * 9.81: steel 24.969 m3 gives
    // 2.5107E+05 and air 223.845 m3 gives 2.2508E+06. The centre of buoyancy is (226.195 * 25 +
    // 22.619 * 20) / 248.814 = 24.545.
    const Lines want = {
        " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : ",
        "",
        " (BUOYANCY LISTED BASED ON MARINE METHOD)",
        "",
        "",
        "   WATER DEPTH                            =  5.0000E+01",
        "",
        "   MUD PLANE ELEVATION                    =  0.0000E+00",
        "",
        "   DRY WEIGHT OF STRUCTURAL ELEMENTS      =  2.2625E+06",
        "   (INCLUDING PILES)",
        "",
        "   WEIGHT OF POINT MASSES AND EQUIPMENT   =  0.0000E+00",
        "",
        "   DRY WEIGHT OF MARINE GROWTH            =  0.0000E+00",
        "",
        "   TOTAL DRY WEIGHT                       =  2.2625E+06",
        "",
        "   CENTRE OF GRAVITY (NOT INCLUDING MARINE GROWTH) :",
        "",
        "   X= 1.0000E+01   Y= 1.0000E+01   Z= 2.9008E+01",
        "",
        "",
        "   CENTRE OF GRAVITY (INCLUDING MARINE GROWTH) :",
        "",
        "   X= 1.0000E+01   Y= 1.0000E+01   Z= 2.9008E+01",
        "",
        "",
        "   BUOYANCY OF MARINE GROWTH              =  0.0000E+00",
        "",
        "   BUOYANCY OF STEEL                      =  2.5107E+05",
        "",
        "   BUOYANCY OF AIR IN NON FLOODED MEMBERS =  2.2508E+06",
        "",
        "   TOTAL BUOYANCY                         =  2.5019E+06",
        "",
        "",
        "   CENTRE OF BUOYANCY (NOT INCLUDING MARINE GROWTH) :",
        "",
        "   X= 1.0000E+01   Y= 1.0000E+01   Z= 2.4545E+01",
        "",
        "",
        "   CENTRE OF BUOYANCY (INCLUDING MARINE GROWTH) :",
        "",
        "   X= 1.0000E+01   Y= 1.0000E+01   Z= 2.4545E+01",
        "",
    };
    EXPECT_EQ(got, want);
}

TEST_F(LoadSummary, GrowthWeightMovesTheCentreAndBuoyancyIsVolumeTimesRhoG) {
    // Ws is the weight including point masses and Wel the structural elements alone, so their
    // difference, 1000 - 600 = 400, must appear as point masses and equipment.
    STRUCTURE_WEIGHTS.Ws = 1000.0f;
    STRUCTURE_WEIGHTS.Wel = 600.0f;
    STRUCTURE_WEIGHTS.xs = 2.0f;
    STRUCTURE_WEIGHTS.ys = 4.0f;
    STRUCTURE_WEIGHTS.zs = 6.0f;
    // Growth adds to the total dry weight, 1000 + 250 = 1250. The summary takes weight moments,
    // not a centre, so each coordinate is multiplied by the 250 before it is stored.
    MEMBER_LOAD_TOTALS.Wmg = 250.0f;
    MEMBER_LOAD_TOTALS.WMG_MOMENT(1) = 250.0f * 12.0f;   // growth centred at (12, -4, 16)
    MEMBER_LOAD_TOTALS.WMG_MOMENT(2) = 250.0f * -4.0f;
    MEMBER_LOAD_TOTALS.WMG_MOMENT(3) = 250.0f * 16.0f;
    // One cubic metre of growth makes the printed buoyancy equal to 1025 * 9.81 = 10055.25, shown
    // as 1.0055E+04. V0 and Vt are left alone, which leads to the messages checked below.
    MEMBER_LOAD_TOTALS.Vmg = 1.0f;
    EXPECT_EQ(run(), 0);
    const Lines got = weight_block(listing());
    const auto has = [&](const std::string& s) { return find_line(got, s) >= 0; };
    EXPECT_TRUE(has("   WEIGHT OF POINT MASSES AND EQUIPMENT   =  4.0000E+02"));
    EXPECT_TRUE(has("   TOTAL DRY WEIGHT                       =  1.2500E+03"));
    // ((2 1000 + 3000) / 1250, (4 1000 - 1000) / 1250, (6 1000 + 4000) / 1250)
    EXPECT_TRUE(has("   X= 4.0000E+00   Y= 2.4000E+00   Z= 8.0000E+00"));
    EXPECT_TRUE(has("   BUOYANCY OF MARINE GROWTH              =  1.0055E+04"));
    // Nothing in the water: both centres of buoyancy say so, each followed by a blank line.
    const std::string none = "   NO PART OF THE STRUCTURE BETWEEN MUDLINE AND SWL CONTRIBUTES TO BUOYANCY";
    EXPECT_EQ(listing_lines::count_lines(got, none), 2);
    EXPECT_EQ(got.back(), "");
    EXPECT_EQ(got[got.size() - 2], none);
    // A deterministic pass has no note on growth between mudline and still water.
    EXPECT_EQ(find_line(got, " (BUOYANCY AND DRY WEIGHT OF MARINE GROWTH IS ONLY COMPUTED ON THE STRUCTURE BETWEEN "
                             "MUDLINE AND STILL WATER LEVEL)"),
              -1);
}

TEST_F(LoadSummary, NothingAboveTheMudlineKeepsTheUncorrectedCentre) {
    // Only the coordinate is set and the weights stay zero. The centre without growth is printed
    // straight from xs, whereas the one with growth would need a division by a total weight of
    // zero and is replaced by a message.
    STRUCTURE_WEIGHTS.xs = 1.0f;
    RUN_CONTROL.LOADFS = 2;   // the frequency domain also prints the growth note
    EXPECT_EQ(run(), 0);
    const Lines got = weight_block(listing());
    const long a = find_line(got, "   CENTRE OF GRAVITY (NOT INCLUDING MARINE GROWTH) :");
    // The position is checked before it is used as an index, since find_line gives -1 when the
    // text is absent. The values stand two lines below the heading, after a blank line.
    ASSERT_GE(a, 0);
    EXPECT_EQ(got[static_cast<std::size_t>(a + 2)], "   X= 1.0000E+00   Y= 0.0000E+00   Z= 0.0000E+00");
    const long b = find_line(got, "   CENTRE OF GRAVITY (INCLUDING MARINE GROWTH) :");
    ASSERT_GE(b, 0);
    EXPECT_EQ(got[static_cast<std::size_t>(b + 2)], "   NO PART OF THE STRUCTURE ABOVE MUDLINE CONTRIBUTES TO WEIGHT");
    // The growth note takes the fifth line of the block, directly after the blank line that
    // follows the marine-method line.
    EXPECT_EQ(got[4], " (BUOYANCY AND DRY WEIGHT OF MARINE GROWTH IS ONLY COMPUTED ON THE STRUCTURE BETWEEN "
                      "MUDLINE AND STILL WATER LEVEL)");
}

TEST_F(LoadSummary, AddedMassTableOnlyWhenTransferred) {
    // Rows are the X, Y and Z components and columns the four printed contributions. The values
    // mix signs, zeros and magnitudes to exercise the exponent format; 999 must print as
    // 9.9900E+02 and not be rounded up to 1.0E+03.
    const float A[3][4] = {{1.5f, 0.25f, 2.0f, 3.75f}, {-1.0f, 0.0f, 1.0e3f, 999.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c) ADDED_MASS_TOTALS.A(r, c) = A[r - 1][c - 1];
    // An empty rows list means that the table must be absent, as for IMASS 0. Both 1 and 2 have to
    // print it.
    struct Case {
        int imass, opti17;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {0, 0, {}},
        {1, 0,
         {"   X     1.5000E+00     2.5000E-01     2.0000E+00     3.7500E+00",
          "   Y    -1.0000E+00     0.0000E+00     1.0000E+03     9.9900E+02",
          "   Z     0.0000E+00     0.0000E+00     0.0000E+00     0.0000E+00"}},
        // Six decimals: fields of 13 with 6 decimals, two blanks after the label.
        {2, 6,
         {"   X     1.500000E+00   2.500000E-01   2.000000E+00   3.750000E+00",
          "   Y    -1.000000E+00   0.000000E+00   1.000000E+03   9.990000E+02",
          "   Z     0.000000E+00   0.000000E+00   0.000000E+00   0.000000E+00"}},
    };
    for (const Case& c : cases) {
        // Each case starts its own listing, so that the table found afterwards was printed with
        // the decimals of this case.
        open_listing();
        RUN_CONTROL.IMASS = c.imass;
        LISTING_NUMBER_FORMAT.DECIMALS = c.opti17 == 6 ? 6 : 4;
        EXPECT_EQ(run(), 0);
        const Lines got = listing();
        const long h = find_line(got, " T O T A L     A D D E D    M A S S :");
        if (c.rows.empty()) {
            EXPECT_EQ(h, -1);
            continue;
        }
        // The heading must have lines before it, because the next check reads the line above it.
        ASSERT_GE(h, 2);
        EXPECT_EQ(got[static_cast<std::size_t>(h - 1)], "");
        const Lines want = {"",
                            "   ( DECOMPOSED IN X, Y AND Z COMPONENTS )",
                            "",
                            "",
                            "   COMP  ADDED MASS     CONTRIBUTION   CONTRIBUTION   TOTAL ",
                            "         USING EXTERN.  FROM MASS      FROM MASS      ADDED ",
                            "         DIAMETER INC.  OF MARINE      OF INTERNAL    MASS  ",
                            "         MARINE GROWTH  GROWTH         WATER                ",
                            "   ----  -------------  -------------  -------------  ------------",
                            "",
                            c.rows[0],
                            c.rows[1],
                            c.rows[2]};
        // Thirteen lines follow the heading: ten of fixed text and blanks, then the three
        // component rows.
        EXPECT_EQ(Lines(got.begin() + h + 1, got.begin() + h + 14), want) << "IMASS " << c.imass;
    }
}

TEST_F(LoadSummary, NumberFormatFollowsTheListingDecimals) {
    struct Case {
        int decimals, time_decimals;
        // Expected field widths, each the number of decimals plus 7: 4 gives 11, 6 gives 13, and
        // for times 1 gives 8 and 3 gives 10. In an exponent field those seven places hold the
        // sign, the leading digit, the point and the four characters of the exponent.
        int W, WT;
        std::string depth;
    };
    const Case cases[] = {
        {4, 1, 11, 8, "   WATER DEPTH                            =  5.0000E+01"},
        {6, 1, 13, 8, "   WATER DEPTH                            =  5.000000E+01"},
        {6, 3, 13, 10, "   WATER DEPTH                            =  5.000000E+01"},
    };
    for (const Case& c : cases) {
        open_listing();
        LISTING_NUMBER_FORMAT.DECIMALS = c.decimals;
        LISTING_NUMBER_FORMAT.TIME_DECIMALS = c.time_decimals;
        EXPECT_EQ(run(), 0);
        // The formats are worked out during the run, so the common block is read only after run()
        // has returned.
        EXPECT_EQ(SUML84_COMMON.D, c.decimals);
        EXPECT_EQ(SUML84_COMMON.W, c.W);
        EXPECT_EQ(SUML84_COMMON.DT, c.time_decimals);
        EXPECT_EQ(SUML84_COMMON.WT, c.WT);
        EXPECT_GE(find_line(listing(), c.depth), 0);
    }
}

TEST_F(LoadSummary, NegativeStatusAddsTheErrorReturnAndTracesFollowThePrintLevel) {
    LISTING_CONTROL.PRINT_LEVEL = 3;
    int status = -7;
    // Called directly instead of through run() so that a negative status can be passed in. It must
    // come back unchanged, and the weight summary must still be printed.
    SUML84(status);
    EXPECT_EQ(status, -7);
    const Lines got = listing();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "");
    EXPECT_EQ(got[1], " ENTERING SUBROUTINE SUML84");
    const long e = find_line(got, " *** ERROR RETURN FROM SUML84");
    // At least one line has to come before the message, since the blank line above it is read
    // next.
    ASSERT_GE(e, 1);
    EXPECT_EQ(got[static_cast<std::size_t>(e - 1)], "");
    EXPECT_EQ(got[static_cast<std::size_t>(e + 1)], "     ERROR FLAG =    -7");
    EXPECT_EQ(got[static_cast<std::size_t>(e + 3)], " LEAVING SUBROUTINE SUML84");
    EXPECT_GT(find_line(got, " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : "), 0);
}

TEST_F(LoadSummary, StartsOnANewPage) {
    LISTING_CONTROL.LINES_PER_PAGE = 60;
    LISTING_CONTROL.NLINE = 5;
    // Starting from page 3, the first line must carry page number 4. Its leading 1 is the Fortran
    // carriage control character for a new page.
    LISTING_CONTROL.NPAGE = 3;
    EXPECT_EQ(run(), 0);
    const Lines got = listing();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].substr(0, 1), "1");
    EXPECT_NE(got[0].find(" PAGE :     4"), std::string::npos);
}

}  // namespace

namespace {

// Lines written by gfortran for the same values in the layouts of the summary.
Lines gfortran_reference() {
    const std::string gfortran = TUVEL_GFORTRAN;
    const std::string source = std::string(TUVEL_TEST_DATA_DIR) + "/structure/data/load_summary_formats.f90";
    // Both commands work in the current directory, leaving the program and formats.txt there. If
    // compiling or running fails the result is empty, and the caller's check for 16 lines then
    // fails.
    if (std::system((gfortran + " -o formats " + source + " 2>/dev/null").c_str()) != 0) return {};
    if (std::system("./formats > formats.txt") != 0) return {};
    return listing_lines::read_lines("formats.txt");
}

TEST_F(LoadSummary, SixDecimalLayoutsAsGfortranWritesThem) {
    // An empty compiler path means that none was configured. The test is skipped before any
    // command is built from it.
    if (std::string(TUVEL_GFORTRAN).empty()) GTEST_SKIP() << "gfortran not found";
    const Lines want = gfortran_reference();
    ASSERT_EQ(want.size(), 16u);
    LISTING_NUMBER_FORMAT.DECIMALS = 6;
    LISTING_NUMBER_FORMAT.TIME_DECIMALS = 3;
    RUN_CONTROL.IMASS = 1;
    // These inputs must stay the same as the values in the Fortran source, because whole lines are
    // compared character by character.
    ADDED_MASS_TOTALS.A(1, 1) = 1.5f;
    ADDED_MASS_TOTALS.A(1, 2) = 0.25f;
    ADDED_MASS_TOTALS.A(1, 3) = 2.0f;
    ADDED_MASS_TOTALS.A(1, 4) = 3.75f;
    wave(1, 1.0f, 7.5f, 360.0f, 150.0f);
    sea(1, 1, 2, 10.0f, 45.0f, 3, 20.0f, 5);
    load(1, 1234.5f, -321.25f, 7.0e7f, -4.5f, 2.5e5f, 12.0f);
    load(2, -2500.0f, 100.0f, 0.0f, 3.0e5f, -1.0e5f, -7.0f);
    load(3, 800.0f, 900.0f, -1.0f, -2.0e5f, -3.0e5f, 0.5f);
    EXPECT_EQ(run(), 0);
    const Lines got = listing();
    // Step rows, sign-convention rows, then the maxima and minima records.
    long at = find_line(got, want[0]);
    ASSERT_GE(at, 0);
    EXPECT_EQ(got[static_cast<std::size_t>(at + 1)], want[1]);
    EXPECT_EQ(got[static_cast<std::size_t>(at + 2)], want[2]);
    at = find_line(got, want[3]);
    ASSERT_GE(at, 0);
    for (std::size_t i = 4; i <= 13; ++i) EXPECT_EQ(got[static_cast<std::size_t>(at) + i - 3], want[i]) << i;
    EXPECT_GE(find_line(got, want[15]), 0);
    EXPECT_GE(find_line(trf(), want[14]), 0);
}

}  // namespace
