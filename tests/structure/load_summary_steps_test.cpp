// The step tables of the load summary: base shear and overturning moment with their signs,
// angles and extremes against load histories of known maxima, the load entries of the sea states,
// the step kinds, the time simulation and the table limits.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "load_summary_fixture.hpp"
#include "runtime/listing_messages.hpp"

namespace {

using namespace tuvel;
using structure_test::Lines;
using listing_lines::count_lines;
using listing_lines::find_line;

// The tests call the static helpers of the fixture by their bare names; the free functions below
// have to qualify them.
class LoadSummarySteps : public structure_test::LoadSummaryFixture {};

// Splits a line at blanks, so that a test can compare single columns without depending on their
// widths.
std::vector<std::string> tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// Rows of the step table of sea state k: the lines after its header up to the next blank line.
Lines step_rows(const Lines& lines, int k) {
    // The width of four gives "NO    1" with four blanks for sea state 1. The table with the sign
    // convention writes "NO   1" with three, so this text finds the step table and not that one.
    char head[32];
    std::snprintf(head, sizeof head, "    SEASTATE NO %4d", k);
    const long h = find_line(lines, head);
    // A sea state without a table gives an empty list, which tests use to show that it was left
    // out.
    if (h < 0) return {};
    Lines rows;
    // Rows begin five lines below the header: a title line, one more line, two lines of column
    // heads and a blank line come first.
    for (auto i = static_cast<std::size_t>(h + 5); i < lines.size() && !lines[i].empty(); ++i) rows.push_back(lines[i]);
    return rows;
}

// The angle stays in single precision, and the same value serves for cosine and sine wherever a
// load is resolved along the wave.
const float BETA30 = 30.0f * 0.017453292f;

// ---- Extremes of a known load history ---------------------------------------------------------

struct History {
    double FD, FI, MD, MI;      // drag and inertia amplitudes of the force (N) and moment (N m)
    double c, cM;               // offsets
};
// The product cos p |cos p| keeps the sign of cos p, so the drag part reverses with the flow. The
// inertia part is largest at 270 degrees, where the drag part is zero.
double force_at(const History& h, double p) { return h.c + h.FD * std::cos(p) * std::fabs(std::cos(p)) - h.FI * std::sin(p); }
double moment_at(const History& h, double p) {
    return h.cM + h.MD * std::cos(p) * std::fabs(std::cos(p)) - h.MI * std::sin(p);
}
// Continuous maximum of |D cos p |cos p| - I sin p|.
double rule(double D, double I) { return I >= 2 * D ? I : D + I * I / (4 * D); }

// One sea state of 360 steps of 1 degree at 30 degrees, H = 10, with the history along the wave.
void fill_history(const History& h, int option) {
    // With a period of 360 one degree of phase is one unit of time, and the height of 10 is the
    // divisor of the range in "TRF.out".
    structure_test::LoadSummaryFixture::wave(1, 1.0f, 10.0f, 360.0f);
    structure_test::LoadSummaryFixture::sea(1, 1, 1, 0.0f, 1.0f, 360, 30.0f, option);
    const float cb = std::cos(BETA30), sb = std::sin(BETA30);
    for (int i = 1; i <= 360; ++i) {
        const double p = (i - 1) * M_PI / 180.0;
        const auto F = static_cast<float>(force_at(h, p));
        const auto M = static_cast<float>(moment_at(h, p));
        // The force is split over x and y at 30 degrees. The moment vector (-sin, cos) points 90
        // degrees further on, as the moment about the origin of a force along the wave acting
        // above it.
        structure_test::LoadSummaryFixture::load(i, F * cb, F * sb, 0.0f, -M * sb, M * cb, 0.0f);
    }
}

// Two histories, each with a positive and a negative offset. With FD = 100e3 and FI = 150e3 the
// peak lies between the pure drag and inertia phases: FI is below 2 FD, so rule gives 100e3 +
// 150e3^2 / 400e3 = 156250, and the offset makes it 157250. With FD = 50e3 and FI = 180e3 the
// inertia part alone decides: 180e3 + 1e3 = 181000 at 270 degrees.
TEST_F(LoadSummarySteps, ExtremesOfAKnownLoadHistory) {
    struct Case {
        History h;
        // The continuous peak of the first force has sin p = -150 / 200 = -0.75, which is 311.4
        // degrees, so the step at 311 is the largest. For the moment sin p = -0.625 gives 321.3
        // and the step at 321.
        float pb, pm;         // phases of the largest magnitudes
        float pbmin, pmmin;   // phases of the smallest signed values (option 4)
        bool warnings;
    };
    // The offset decides which of the two opposite peaks has the larger magnitude. With +1e3 it is
    // the positive one at 311, and the smallest signed value lies at 131. With -1e3 both the
    // largest magnitude and the smallest value lie at 131, which is what brings up the warnings.
    const Case cases[] = {
        {{100e3, 150e3, 4.0e6, 5.0e6, 1e3, 1e4}, 311, 321, 131, 141, false},
        {{100e3, 150e3, 4.0e6, 5.0e6, -1e3, -1e4}, 131, 141, 131, 141, true},
        {{50e3, 180e3, 2.0e6, 6.0e6, 1e3, 1e4}, 270, 270, 90, 90, false},
        {{50e3, 180e3, 2.0e6, 6.0e6, -1e3, -1e4}, 90, 90, 90, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.h.c) + " FD " + std::to_string(c.h.FD));
        // Each case needs its own listing and "TRF.out": the warnings are counted over the whole
        // listing, and trf closed the unit in the case before.
        open_listing();
        open_trf();
        fill_history(c.h, 4);
        EXPECT_EQ(run(), 0);

        // The same maxima over the same steps, and the smallest signed values.
        double fmax = 0, mmax = 0, fmin = 1e30, mmin = 1e30, fhi = -1e30;
        // The maxima are formed again in double precision over the same 360 steps, so they share
        // the step grid with the summary and differ from it by rounding only.
        for (int i = 0; i < 360; ++i) {
            const double p = i * M_PI / 180.0;
            fmax = std::max(fmax, std::fabs(force_at(c.h, p)));
            mmax = std::max(mmax, std::fabs(moment_at(c.h, p)));
            fmin = std::min(fmin, force_at(c.h, p));
            fhi = std::max(fhi, force_at(c.h, p));
            mmin = std::min(mmin, moment_at(c.h, p));
        }
        const auto& x = SEA_STATE_EXTREMES.X;
        // Columns 6 and 5 hold the largest magnitudes of base shear and moment, columns 8 and 7
        // their smallest signed values, and columns 1 to 4 the phases in the order of the Case
        // fields.
        EXPECT_NEAR(x(1, 6), fmax, 1e-5 * fmax);
        EXPECT_NEAR(x(1, 5), mmax, 1e-5 * mmax);
        EXPECT_NEAR(x(1, 8), fmin, 1e-5 * std::fabs(fmin));
        EXPECT_NEAR(x(1, 7), mmin, 1e-5 * std::fabs(mmin));
        // The closed form is the peak between the steps as well, so it may lie slightly above the
        // value on the one-degree grid. That is why its tolerance is ten times wider than the one
        // above.
        const double fr = rule(c.h.FD, c.h.FI) + std::fabs(c.h.c), mr = rule(c.h.MD, c.h.MI) + std::fabs(c.h.cM);
        EXPECT_NEAR(x(1, 6), fr, 1e-4 * fr);
        EXPECT_NEAR(x(1, 5), mr, 1e-4 * mr);
        EXPECT_NEAR(x(1, 1), c.pb, 1e-3);
        EXPECT_NEAR(x(1, 2), c.pm, 1e-3);
        EXPECT_NEAR(x(1, 3), c.pbmin, 1e-3);
        EXPECT_NEAR(x(1, 4), c.pmmin, 1e-3);

        const Lines got = listing();
        // The value 1.7e5 lies between the two possible maxima, 157250 and 181000, and so picks
        // the text. A phase below 100 gets one more blank, because the number is set to the right
        // in a fixed width.
        const long mx = find_line(got, "       MAXIMUM BASE SHEAR         =" + std::string(x(1, 6) > 1.7e5 ? " 1.8100E+05" : " 1.5725E+05") +
                                           "  AT PHASE = " + (c.pb < 100 ? "  " : " ") + std::to_string(int(c.pb)) + ".0");
        EXPECT_GE(mx, 0);
        const Lines om = starting(got, "       MAXIMUM OVERTURNING MOMENT =");
        ASSERT_EQ(om.size(), 1u);
        // Token 4 is the value after the three words and the equals sign. The moment prints
        // 5.5724E+06 although the closed form gives 5.5725E+06, since the step at 321 lies just
        // beside the peak.
        EXPECT_EQ(tokens(om[0])[4], x(1, 5) > 6e6 ? "6.0100E+06" : "5.5724E+06");
        const Lines mins = starting(got, "       MINIMUM BASE SHEAR         =");
        ASSERT_EQ(mins.size(), 1u);
        if (c.warnings) {
            // The largest magnitude lies against the wave: the minimum is the same value, negated.
            EXPECT_EQ(mins[0].substr(35, 11), "-" + tokens(got[static_cast<std::size_t>(mx)])[4]);
        }
        const std::string wb = " *** WARNING: MAXIMUM AND MINIMUM BASE SHEAR FORCE ARE FOUND AT THE SAME PHASE ANGLE.";
        const std::string wm = " *** WARNING: MAXIMUM AND MINIMUM OVER TURNING MOMENT ARE FOUND AT THE SAME PHASE ANGLE.";
        EXPECT_EQ(count_lines(got, wb), c.warnings ? 1 : 0);
        EXPECT_EQ(count_lines(got, wm), c.warnings ? 1 : 0);
        if (c.warnings) {
            const long w = find_line(got, wb);
            EXPECT_EQ(got[static_cast<std::size_t>(w + 1)],
                      "              PLEASE PLOT BASE SHEAR FORCE AND FIND THE RIGHT MAXIMUM (IN WAVE DIRECTION).*** ");
            EXPECT_EQ(got[static_cast<std::size_t>(find_line(got, wm) + 1)],
                      "              PLEASE PLOT OVER TURNING MOMENT AND FIND THE RIGHT MAXIMUM (IN WAVE DIRECTION).***");
        }

        // "TRF.out": range per wave height, smallest and largest signed base shear.
        const Lines t = trf();
        ASSERT_GE(t.size(), 8u);
        // The file ends with an empty line, so the last row of data is the last but one line.
        const auto row = tokens(t[t.size() - 2]);
        ASSERT_EQ(row.size(), 14u);
        EXPECT_EQ(row[0], "1");
        EXPECT_EQ(row[1], "3.0000E+01");
        // The range runs from the smallest to the largest signed value and is divided by the wave
        // height. The offset drops out: for FD = 100e3 it is 2 * 156250 / 10 = 31250 with either
        // sign.
        EXPECT_NEAR(std::stod(row[4]), (fhi - fmin) / 10.0, 1e-4 * (fhi - fmin) / 10.0);
        if (c.h.FD == 100e3) {
            EXPECT_EQ(row[4], "3.1250E+04");
        }
        EXPECT_NEAR(std::stod(row[6]), fmin, 1e-4 * std::fabs(fmin));
        EXPECT_NEAR(std::stod(row[8]), fhi, 1e-4 * std::fabs(fhi));
        EXPECT_EQ(row[11], "360");
        EXPECT_EQ(row[12], "1.00E+00");
        EXPECT_EQ(row[13], "[deg]");
        EXPECT_EQ(t.back(), "");
    }
}

// Four steps show how the sign and the angle are set: along the wave, against it, across it and
// without load. The angles are counted from the wave direction, not from the x axis.
TEST_F(LoadSummarySteps, SignsAndAnglesAgainstTheWaveDirection) {
    wave(1, 1.0f, 10.0f, 360.0f);
    sea(1, 1, 1, 0.0f, 1.0f, 4, 30.0f, 4);
    const float cb = std::cos(BETA30), sb = std::sin(BETA30);
    const float F = 1024.0f, M = 4096.0f;   // powers of two: the products stay exact
    // Along the wave, with the moment of a load along it: the moment vector points 90 degrees on.
    load(1, F * cb, F * sb, 0, -M * sb, M * cb, 0);
    // The force is turned round by 180 degrees. The moment vector then lies at -60 degrees from
    // the x axis, which is -90 from the wave and is printed as 270.
    load(2, -F * cb, -F * sb, 0, M * sb, -M * cb, 0);   // against the wave
    load(3, -F * sb, F * cb, 0, 0, 0, 0);               // across the wave: s = 0 counts +
    // A zero vector has no direction of its own. The table shows -30.0, the angle 0 less the 30
    // degrees of the wave, and the value counts as positive.
    load(4, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(run(), 0);
    const Lines got = listing();
    const long h = find_line(got, "    SEASTATE NO   1 (SIGN CONVENTION: + LOAD IN WAVE DIRECTION, - LOAD OPPOSITE TO WAVE "
                                  "DIRECTION)");
    ASSERT_GE(h, 0);
    EXPECT_EQ(got[static_cast<std::size_t>(h + 2)],
              "       STEP    PHASE      BASE SHEAR FORCE     ANGLE-BETA(deg.)     OVER TURNING MOMENT     "
              "ANGLE-BETA(deg.)");
    EXPECT_EQ(got[static_cast<std::size_t>(h + 3)],
              "       ----    -----      ----------------     ----------------     -------------------     "
              "----------------");
    const std::vector<std::vector<std::string>> want = {
        {"1", "0.0", "1.0240E+03", "0.0", "4.0960E+03", "90.0"},
        {"2", "1.0", "-1.0240E+03", "180.0", "-4.0960E+03", "270.0"},
        {"3", "2.0", "1.0240E+03", "90.0", "0.0000E+00", "-30.0"},
        {"4", "3.0", "0.0000E+00", "-30.0", "0.0000E+00", "-30.0"},
    };
    EXPECT_EQ(got[static_cast<std::size_t>(h + 4)], "");
    // The rows are compared as tokens here; the check below fixes the column positions for the
    // first row only.
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(tokens(got[h + 5 + i]), want[i]) << i;
    EXPECT_EQ(got[static_cast<std::size_t>(h + 5)],
              "          1      0.0      1.0240E+03             0.0                4.0960E+03               90.0");
}

// A stand-in pass: three members with constant loads along x at heights 5, 15 and 25, their
// moments about the origin added into the totals at every step.
void three_member_pass(int steps) {
    // Each pair holds a force and its height. The forces add up to 60e3 and the moments to 10e3 *
    // 5 + 20e3 * 15 + 30e3 * 25 = 1.1e6.
    const float share[3][2] = {{10e3f, 5.0f}, {20e3f, 15.0f}, {30e3f, 25.0f}};
    for (int m = 0; m < 3; ++m) {
        for (int e = 1; e <= steps; ++e) {
            // The shares are added to what is there, so the totals must be zero before the call;
            // reset sees to that.
            STEP_LOAD_TOTALS.L(e, 1) += share[m][0];
            STEP_LOAD_TOTALS.L(e, 5) += share[m][0] * share[m][1];
        }
    }
}

TEST_F(LoadSummarySteps, BaseShearIsTheSumOfTheMemberLoads) {
    wave(1, 1.0f, 8.0f, 12.0f);
    sea(1, 1, 1, 0.0f, 30.0f, 12, 0.0f, 4);
    // The reference height must not change the moment in the table. Loads passed in count as
    // already taken about the reference point: a shift by 10 would turn 1.1e6 into 1.1e6 - 60e3 *
    // 10 = 5e5. The value appears in the heading of "TRF.out" only.
    MOMENT_REFERENCE.ZM = 10.0f;
    three_member_pass(12);
    EXPECT_EQ(run(), 0);
    const Lines got = listing();
    const Lines rows = step_rows(got, 1);
    ASSERT_EQ(rows.size(), 12u);
    for (const auto& r : rows) {
        // Token 0 is the step and token 1 the phase, so the loads LX to MZ are tokens 2 to 7 and
        // MY is token 6.
        const auto t = tokens(r);
        ASSERT_EQ(t.size(), 8u);
        EXPECT_EQ(t[2], "6.0000E+04");
        EXPECT_EQ(t[6], "1.1000E+06");
        EXPECT_EQ(t[3], "0.0000E+00");
    }
    EXPECT_EQ(rows[0], "          1      0.0      6.0000E+04     0.0000E+00     0.0000E+00     0.0000E+00     1.1000E+06"
                       "     0.0000E+00");
    EXPECT_EQ(tokens(rows[11])[1], "330.0");
    // All twelve steps have the same base shear, and the first of them, at phase 0, is the one
    // reported.
    EXPECT_EQ(starting(got, "       MAXIMUM BASE SHEAR         =")[0], "       MAXIMUM BASE SHEAR         = 6.0000E+04  AT PHASE =    0.0");
    const long h = find_line(got, "       ----    -----      ----------------     ----------------     -------------------     "
                                  "----------------");
    ASSERT_GE(h, 0);
    // The rows of the sign table start two lines below the dashes. A load along x in a wave along
    // x has the angle 0.
    const auto s = tokens(got[static_cast<std::size_t>(h + 2)]);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[2], "6.0000E+04");
    EXPECT_EQ(s[3], "0.0");
    const Lines t = trf();
    EXPECT_GE(find_line(t, "THE MOMENT REFERENCE POINT SPECIFIED AS:    XM=       0.000   YM=       0.000   ZM=      10.000"), 0);
}

// The entry number goes up only for sea states at this depth. Sea state 1 takes entries 1 and 2,
// sea state 2 takes none, and sea state 3 starts at entry 3.
TEST_F(LoadSummarySteps, LoadEntriesRunOverTheSeaStatesOfThisDepth) {
    wave(1, 1.0f, 2.0f, 10.0f);
    sea(1, 1, 1, 0.0f, 90.0f, 2, 0.0f);
    sea(2, 1, 1, 0.0f, 90.0f, 3, 0.0f, 0, false);
    sea(3, 1, 1, 0.0f, 90.0f, 3, 0.0f);
    SEA_STATE_LIST.COL.I(3, 18) = 2;   // a load history of the wind kind: three entries a step
    SEA_STATE_LIST.COL.I(3, 19) = 1;
    // Each entry carries its own number times 100, so a printed value tells which entry was read.
    // Sea state 3 reads entries 3, 6 and 9, the first of the three that belong to each step.
    for (int e = 1; e <= 12; ++e) load(e, 100.0f * static_cast<float>(e), 0, 0, 0, 0, 0);
    EXPECT_EQ(run(), 0);
    const Lines got = listing();
    const auto lx = [&](int k) {
        std::vector<std::string> v;
        for (const auto& r : step_rows(got, k)) v.push_back(tokens(r)[2]);
        return v;
    };
    EXPECT_EQ(lx(1), (std::vector<std::string>{"1.0000E+02", "2.0000E+02"}));
    EXPECT_TRUE(step_rows(got, 2).empty());
    EXPECT_EQ(lx(3), (std::vector<std::string>{"3.0000E+02", "6.0000E+02", "9.0000E+02"}));
    // The summary lists the sea states of this depth only.
    const long s = find_line(got, "    SUMMARY OF MAXIMUM BASE SHEAR AND OVERTURNING MOMENT:");
    ASSERT_GE(s, 0);
    EXPECT_EQ(got[static_cast<std::size_t>(s + 2)], "       SEASTATE     MAXIMUM        MAXIMUM");
    EXPECT_EQ(got[static_cast<std::size_t>(s + 3)], "       NO.          BASE SHEAR     OVERTURNING MOMENT");
    EXPECT_EQ(got[static_cast<std::size_t>(s + 4)], "       --------     ----------     ------------------");
    EXPECT_EQ(got[static_cast<std::size_t>(s + 6)], "          1         2.0000E+02     0.0000E+00");
    EXPECT_EQ(got[static_cast<std::size_t>(s + 7)], "          3         9.0000E+02     0.0000E+00");
    // No sea state here has an option that asks for minima, so the table of minima is left out as
    // a whole.
    EXPECT_EQ(find_line(got, "    SUMMARY OF MINIMUM BASE SHEAR AND OVERTURNING MOMENT:"), -1);
    // "TRF.out" has rows for sea states 1 and 3.
    const Lines t = trf();
    EXPECT_EQ(tokens(t[t.size() - 3])[0], "1");
    EXPECT_EQ(tokens(t[t.size() - 2])[0], "3");
}

// A calm sea has height and period zero, so neither a phase nor a range per wave height can be
// formed from them. The phases are printed as zero and the row in "TRF.out" has dashes in place of
// numbers.
TEST_F(LoadSummarySteps, CalmSeaPrintsPhaseZeroAndACalmRow) {
    wave(1, 9.0f, 0.0f, 0.0f);
    sea(1, 1, 0, 0.0f, 0.0f, 3, 0.0f);
    for (int e = 1; e <= 3; ++e) load(e, 5.0f, 0, 0, 0, 0, 0);
    EXPECT_EQ(run(), 0);
    const Lines rows = step_rows(listing(), 1);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& r : rows) EXPECT_EQ(tokens(r)[1], "0.0");
    // The row of the transfer-function table is still filled: its first column is 1 and the others
    // are zero, although the steps carry a load of 5.
    const auto& tf = TRANSFER_FUNCTION_TABLE.T;
    EXPECT_EQ(tf(1, 1), 1.0f);
    for (int j = 2; j <= 8; ++j) EXPECT_EQ(tf(1, j), 0.0f);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(SEA_STATE_EXTREMES.X(1, j), 0.0f);
    const Lines t = trf();
    std::string want = "           1    ";
    for (int i = 0; i < 8; ++i) want += "         ---  ";
    want += "           -  :       ---           --- CALM SEA";
    EXPECT_EQ(t[t.size() - 2], want);
}

TEST_F(LoadSummarySteps, OptionsChooseTheMaximaMinimaAndSignTables) {
    wave(1, 1.0f, 1.0f, 10.0f);
    // Option 0 prints maxima only, options 4 and 6 add minima and the sign table, and option 7
    // prints none of these.
    const int options[] = {0, 4, 7, 6};
    for (int k = 1; k <= 4; ++k) {
        sea(k, 1, 1, 0.0f, 180.0f, 2, 0.0f, options[k - 1]);
        // Sea state k has two entries, 10 k at phase 0 and -5 k at phase 180. Its maximum is
        // therefore at the first step and its minimum at the second, -10 for sea state 2 and -20
        // for sea state 4.
        load(2 * k - 1, 10.0f * static_cast<float>(k), 0, 0, 0, 0, 0);
        load(2 * k, -5.0f * static_cast<float>(k), 0, 0, 0, 0, 0);
    }
    EXPECT_EQ(run(), 0);
    const Lines got = listing();
    EXPECT_EQ(starting(got, "       MAXIMUM BASE SHEAR ").size(), 3u);   // options 0, 4, 6
    EXPECT_EQ(starting(got, "       MINIMUM BASE SHEAR ").size(), 2u);   // options 4, 6
    EXPECT_EQ(starting(got, "    SEASTATE NO   2 (SIGN CONVENTION").size(), 1u);
    EXPECT_EQ(starting(got, "    SEASTATE NO   4 (SIGN CONVENTION").size(), 1u);
    // Four step tables and the two sign tables share this start of the header line, which makes
    // six.
    EXPECT_EQ(starting(got, "    SEASTATE NO").size(), 6u);
    const long m = find_line(got, "    SUMMARY OF MINIMUM BASE SHEAR AND OVERTURNING MOMENT:");
    ASSERT_GE(m, 0);
    EXPECT_EQ(got[static_cast<std::size_t>(m + 2)], "       SEASTATE     MINIMUM        MINIMUM");
    EXPECT_EQ(got[static_cast<std::size_t>(m + 6)], "          2        -1.0000E+01     0.0000E+00");
    EXPECT_EQ(got[static_cast<std::size_t>(m + 7)], "          4        -2.0000E+01     0.0000E+00");
    EXPECT_EQ(got[static_cast<std::size_t>(m + 8)], "");
    // Ties keep the earliest step: option 0 sea state 1 has its maximum at phase 0.
    EXPECT_EQ(SEA_STATE_EXTREMES.X(1, 1), 0.0f);
    // The phase of the smallest value is stored for option 0 too, even though its minimum is not
    // printed.
    EXPECT_EQ(SEA_STATE_EXTREMES.X(1, 3), 180.0f);
}

TEST_F(LoadSummarySteps, StepKindsSetTheOriginAndStepLength) {
    // The DEBUG layout adds a column with the time, which makes the kept origin and step visible
    // beside the phase.
    RUN_OPTION_STATE.DEBUG = -1;
    wave(1, 1.0f, 1.0f, 10.0f, 100.0f);
    // One period of 10 is 360 degrees, so 2.5 gives phase 90. For the distances below the wave
    // length of 100 does the same: 25 is a quarter of it, again 90 degrees and a time of 2.5.
    sea(1, 1, 2, 2.5f, 2.5f, 2, 0.0f);      // times 2.5, 5.0
    sea(2, 1, 3, 25.0f, 25.0f, 2, 0.0f);    // distances: a quarter and half a wave length
    // The order of the sea states matters here. Sea states 3 and 4 show values left over from sea
    // state 2, so one put between them would change what is expected.
    sea(3, 1, 5, 0.0f, 99.0f, 2, 0.0f);     // unknown kind: the previous origin and step stay
    wave(2, 9.0f, 0.0f, 0.0f);
    sea(4, 2, 0, 7.0f, 7.0f, 1, 0.0f);      // calm sea: phase 0, the kept time in the time column
    sea(5, 1, 1, -90.0f, 90.0f, 1, 0.0f);   // a negative time keeps its sign in the phase
    EXPECT_EQ(run(), 0);
    const Lines got = listing();
    const auto cols = [&](int k, std::size_t c) {
        std::vector<std::string> v;
        for (const auto& r : step_rows(got, k)) v.push_back(tokens(r)[c]);
        return v;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(cols(1, 1), (V{"90.0", "180.0"}));
    EXPECT_EQ(cols(1, 2), (V{"2.5000", "5.0000"}));
    EXPECT_EQ(cols(2, 1), (V{"90.0", "180.0"}));
    EXPECT_EQ(cols(3, 2), (V{"2.5000", "5.0000"}));
    EXPECT_EQ(cols(4, 1), (V{"0.0"}));
    EXPECT_EQ(cols(4, 2), (V{"2.5000"}));
    EXPECT_EQ(cols(5, 1), (V{"-90.0"}));
    const long h = find_line(got, "    SEASTATE NO    1");
    EXPECT_EQ(got[static_cast<std::size_t>(h + 2)],
              "       STEP    PHASE      TIME      LX             LY             LZ             MX             MY"
              "             MZ");
    EXPECT_EQ(got[static_cast<std::size_t>(h + 3)],
              "       ----    -----      ----      ----------     ----------     ----------     ----------     ----------"
              "     ----------");
    EXPECT_EQ(step_rows(got, 1)[0], "          1     90.0    2.5000      0.0000E+00     0.0000E+00     0.0000E+00     "
                                    "0.0000E+00     0.0000E+00     0.0000E+00");
}

TEST_F(LoadSummarySteps, HeadersWidenWithTheDecimals) {
    // With the usual four decimals a number takes 10 characters, and with six it takes 12. The
    // dashes and the gaps between the titles have to grow by the same two, or the heads would no
    // longer stand over their columns.
    LISTING_NUMBER_FORMAT.DECIMALS = 6;
    LISTING_NUMBER_FORMAT.TIME_DECIMALS = 3;
    wave(1, 1.0f, 1.0f, 10.0f);
    sea(1, 1, 1, 45.0f, 0.0f, 1, 0.0f);
    load(1, 1.5f, 0, 0, 0, 0, 0);
    EXPECT_EQ(run(), 0);
    const Lines got = listing();
    const long h = find_line(got, "    SEASTATE NO    1");
    ASSERT_GE(h, 0);
    EXPECT_EQ(got[static_cast<std::size_t>(h + 2)],
              "       STEP      PHASE      LX               LY               LZ               MX               MY"
              "               MZ");
    EXPECT_EQ(got[static_cast<std::size_t>(h + 3)],
              "       ----      -----      ------------     ------------     ------------     ------------     "
              "------------     ------------");
    EXPECT_EQ(got[static_cast<std::size_t>(h + 5)],
              "          1     45.000      1.500000E+00     0.000000E+00     0.000000E+00     0.000000E+00     "
              "0.000000E+00     0.000000E+00");
}

TEST_F(LoadSummarySteps, TimeSimulationRowsAndMaximaWithTheirTimes) {
    // In this run type the rows come from the time step totals, with one element for each step,
    // and not from the numbered load entries. No wave or sea row is set, so the number of sea
    // states is given directly.
    RUN_CONTROL.LOADFS = 3;
    NUMBER_OF_SEA_STATES = 1;
    SEA_STEP_STATE.NSTEP = 3;
    MEMBER_STATE.T0 = 0.5f;
    MEMBER_STATE.DELTAT = 0.25f;
    // The horizontal resultants are all 5: from (3, 4), (-5, 0) and (4, 3). The times are 0.5,
    // 0.75 and 1.0, and the first one is reported.
    TIME_STEP_LOAD_TOTALS.LX = {3, -5, 4};
    TIME_STEP_LOAD_TOTALS.LY = {4, 0, 3};
    TIME_STEP_LOAD_TOTALS.LZ = {0, 0, 0};
    TIME_STEP_LOAD_TOTALS.MX = {0, 0, 1};
    TIME_STEP_LOAD_TOTALS.MY = {1, 2, 2};
    TIME_STEP_LOAD_TOTALS.MZ = {0, 0, 0};
    EXPECT_EQ(run(), 0);
    Lines got = listing();
    const long h = find_line(got, "    SEASTATE NO    1");
    ASSERT_GE(h, 0);
    EXPECT_EQ(got[static_cast<std::size_t>(h + 2)],
              "            STEP    TIME       LX             LY             LZ             MX             MY"
              "             MZ");
    EXPECT_EQ(got[static_cast<std::size_t>(h + 5)], "               1      0.5      3.0000E+00     4.0000E+00     0.0000E+00"
                                                    "     0.0000E+00     1.0000E+00     0.0000E+00");
    // Equal magnitudes keep the earliest time; the moment grows to sqrt(5) at 1.0 s.
    EXPECT_EQ(starting(got, "       MAXIMUM BASE SHEAR ")[0], "       MAXIMUM BASE SHEAR         = 5.0000E+00  AT TIME =     0.5");
    EXPECT_EQ(starting(got, "       MAXIMUM OVERTURNING MOMENT ")[0],
              "       MAXIMUM OVERTURNING MOMENT = 2.2361E+00  AT TIME =     1.0");
    EXPECT_EQ(find_line(got, "    SUMMARY OF MAXIMUM BASE SHEAR AND OVERTURNING MOMENT:"), -1);
    // A time simulation has no transfer function, so the file stays empty.
    EXPECT_EQ(trf().size(), 0u);

    // Adaptive instants, the DEBUG layout, and a quiet second sea state: its maxima are 0 at 0.0,
    // not the first sea state's.
    open_listing();
    RUN_OPTION_STATE.DEBUG = -1;
    NUMBER_OF_SEA_STATES = 2;
    // Adaptive stepping takes the count and the instants from the load time vector. The count is 2
    // here while SEA_STEP_STATE.NSTEP is still 3, so using the wrong one would show in the number
    // of rows.
    LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING = -1;
    LOAD_TIME_VECTOR_STATE.NSTEP = 2;
    TIMe_vec_load = {1.5, 7.0};
    TIME_STEP_LOAD_TOTALS.LX = {3, 0};
    TIME_STEP_LOAD_TOTALS.LY = {0, 0};
    TIME_STEP_LOAD_TOTALS.MY = {0, 0};
    TIME_STEP_LOAD_TOTALS.MX = {0, 0};
    TIME_STEP_LOAD_TOTALS.LZ = {0, 0};
    TIME_STEP_LOAD_TOTALS.MZ = {0, 0};
    EXPECT_EQ(run(), 0);
    got = listing();
    const Lines rows = step_rows(got, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], "               2        7.000000      0.0000E+00     0.0000E+00     0.0000E+00     0.0000E+00"
                       "     0.0000E+00     0.0000E+00");
    const Lines bs = starting(got, "       MAXIMUM BASE SHEAR ");
    ASSERT_EQ(bs.size(), 2u);
    EXPECT_EQ(bs[0], "       MAXIMUM BASE SHEAR         = 3.0000E+00  AT TIME =     1.5");
    const Lines ms = starting(got, "       MAXIMUM OVERTURNING MOMENT ");
    EXPECT_EQ(ms[0], "       MAXIMUM OVERTURNING MOMENT = 0.0000E+00  AT TIME =     0.0");
}

// ---- Failures -------------------------------------------------------------------------------

TEST_F(LoadSummarySteps, FailedAllocationEndsTheSeaStatesWithAnError) {
    wave(1, 1.0f, 1.0f, 10.0f);
    sea(1, 1, 1, 0.0f, 90.0f, 2, 0.0f);
    sea(2, 1, 1, 0.0f, 90.0f, 2, 0.0f);
    SUML84_ALLOCATION_FAILS = true;
    EXPECT_EQ(run(), -1);
    const Lines got = listing();
    const long a = find_line(got, "      Array allocation error, stat=    5014");
    ASSERT_GE(a, 0);
    // The message stands where the first row would be, five lines below the header, and a blank
    // line follows it. step_rows therefore returns just this line.
    EXPECT_EQ(step_rows(got, 1), Lines{got[static_cast<std::size_t>(a)]});
    EXPECT_EQ(find_line(got, "    SEASTATE NO    2"), -1);
    // After the failure no step array may be left filled, and the loop does not go on to sea state
    // 2.
    EXPECT_TRUE(SUML84_STEP_ARRAYS.BASE_SHEAR.empty());
    const long e = find_line(got, " *** ERROR RETURN FROM SUML84");
    ASSERT_GT(e, a);
    EXPECT_EQ(got[static_cast<std::size_t>(e + 1)], "     ERROR FLAG =    -1");
    EXPECT_EQ(trf().size(), 0u);
}

TEST_F(LoadSummarySteps, TableLimitsEndTheSummaryWithAnError) {
    struct Case {
        std::string line;
        // A plain function pointer is enough, as the lambdas capture nothing and reach only
        // globals and static helpers.
        void (*set)();
    };
    const Case cases[] = {
        {" *** ERROR: TRANSFER_FUNCTION_TABLE exceeds its limit of 3000, index 3001",
         [] {
             wave(1, 1.0f, 1.0f, 10.0f);
             // Sea states 1 to 3000 are not at this depth and are passed over, so number 3001 is
             // the first to need a row in the table.
             sea(3001, 1, 1, 0.0f, 90.0f, 1, 0.0f);
         }},
        {" *** ERROR: SEA_STATE_EXTREMES exceeds its limit of 60000, index 60001",
         [] { NUMBER_OF_SEA_STATES = 60001; }},
        {" *** ERROR: DEPTH_MEMBERSHIP exceeds its limit of 20, index 21",
         [] {
             sea(1, 1, 1, 0.0f, 90.0f, 1, 0.0f);
             // The depth is changed after sea has stored its row for depth 1. The summary then
             // looks up column 21 and stops there.
             IDPTH = 21;
         }},
        {" *** ERROR: DETERMINISTIC_WAVE_TABLE exceeds its limit of 3000, index 3001",
         [] { sea(1, 3001, 1, 0.0f, 90.0f, 1, 0.0f); }},
        {" *** ERROR: STEP_LOAD_TOTALS exceeds its limit of 200000, index 200002",
         [] {
             // 66667 steps of three entries each end at entry 200001; the next step reads past it.
             wave(1, 1.0f, 1.0f, 10.0f);
             // The last step of this sea state reads entry 1 + 3 * 66666 = 199999, which is still
             // inside the table. The first step of sea state 2 reads entry 200002, as named in the
             // message.
             sea(1, 1, 1, 0.0f, 90.0f, 66667, 0.0f, 7);
             SEA_STATE_LIST.COL.I(1, 18) = 1;
             SEA_STATE_LIST.COL.I(1, 19) = 1;
             sea(2, 1, 1, 0.0f, 90.0f, 1, 0.0f);
         }},
        {" *** ERROR: TIME_STEP_LOAD_TOTALS exceeds its limit of 2, index 3",
         [] {
             RUN_CONTROL.LOADFS = 3;
             NUMBER_OF_SEA_STATES = 1;
             SEA_STEP_STATE.NSTEP = 3;
             // The forces have two elements and the moments three, so step 3 runs out of the
             // forces and the limit in the message is 2.
             TIME_STEP_LOAD_TOTALS.LX = TIME_STEP_LOAD_TOTALS.LY = TIME_STEP_LOAD_TOTALS.LZ = {1, 2};
             TIME_STEP_LOAD_TOTALS.MX = TIME_STEP_LOAD_TOTALS.MY = TIME_STEP_LOAD_TOTALS.MZ = {1, 2, 3};
         }},
        {" *** ERROR: TIMe_vec_load exceeds its limit of 1, index 2",
         [] {
             RUN_CONTROL.LOADFS = 3;
             NUMBER_OF_SEA_STATES = 1;
             LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING = -1;
             LOAD_TIME_VECTOR_STATE.NSTEP = 2;
             // The totals cover both steps, which leaves the vector of instants as the one that is
             // too short.
             TIMe_vec_load = {0.5};
             TIME_STEP_LOAD_TOTALS.LX = TIME_STEP_LOAD_TOTALS.LY = TIME_STEP_LOAD_TOTALS.LZ = {1, 2};
             TIME_STEP_LOAD_TOTALS.MX = TIME_STEP_LOAD_TOTALS.MY = TIME_STEP_LOAD_TOTALS.MZ = {1, 2};
         }},
    };
    for (const Case& c : cases) {
        // Every case starts from fresh data. Without this a run type, depth or count from the case
        // before would stop the run at another limit.
        reset();
        c.set();
        EXPECT_EQ(run(), -1) << c.line;
        const Lines got = listing();
        // The message must appear exactly once and before the error return, so the run ends at the
        // first limit it meets.
        EXPECT_EQ(count_lines(got, c.line), 1) << c.line;
        EXPECT_GT(find_line(got, " *** ERROR RETURN FROM SUML84"), find_line(got, c.line));
        EXPECT_EQ(find_line(got, "    SUMMARY OF MAXIMUM BASE SHEAR AND OVERTURNING MOMENT:"), -1);
    }
}

}  // namespace
