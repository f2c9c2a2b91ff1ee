// Impact report and member printout: whole lines of the report without and with the impact
// cards, and the member printout of members in and off the wave plane, in and out of the zone.
#include "impact/impact_report.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "impact/impact_services.hpp"
#include "impact_fixture.hpp"

namespace {

using namespace tuvel;
using impact_test::ImpactTest;
using P = std::array<float, 3>;

// Layout of the lines: 4 blanks, then each text right-justified in its field.
std::string rjust(const std::string& text, std::size_t width) {
    // Text that fills or exceeds its field comes back uncut. The test also protects the
    // subtraction: the sizes are unsigned, so a longer text would wrap round to a huge count of
    // blanks.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
// Report item: label in 35, value in 27.
std::string item(const std::string& label, const std::string& value) {
    // With the 4 blanks the line is 66 characters wide, and the value ends in the last column.
    return "    " + rjust(label, 35) + rjust(value, 27);
}
// Member printout item: label in 46, value in 15.
std::string member(const std::string& label, const std::string& value) {
    return "    " + rjust(label, 46) + rjust(value, 15);
}

// The report tests print a sea state with values set by hand, while the printout tests use the
// worked sea and a real member evaluation. Expected lines are built with the helpers above, so a
// change of column width in the report shows up as a failed comparison.
class ImpactReportTest : public ImpactTest {
protected:
    // The listing from its first non-empty line.
    std::vector<std::string> block() {
        std::vector<std::string> lines = listing();
        const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
        return std::vector<std::string>(first, lines.end());
    }
    static void sea(float time_step) {
        int status = 0;
        // The time step decides the adaptive part of the report: 0 prints Disabled, while 0.2
        // prints Enabled with the step and the zone times.
        IMPACT_FORCE_SETUP(1, 9.81f, 1025.0f, time_step, status);
        SET_IMPACT_SEASTATE(1, 1, 1, 0.0f, 12.0f, 15.0f, 0.0f, 0.0f, 30.0f, status);
        // The row has to exist before front() may be used, so these values are written after the
        // two calls above. Celerity and crest elevation are set directly, which keeps the wave
        // model out of the expected text; 18.75 and 10.5 are exact in binary and print without
        // rounding noise.
        ImpactSeastate& row = IMPACT_FORCE_DATA.IMPact_seastates.front();
        row.CELerity_impact = 18.75f;
        row.Eta_max_b = 10.5f;
    }
};

TEST_F(ImpactReportTest, ReportWithoutImpactCards) {
    sea(0.0f);
    IMPACT_LOADS_REPORT(6);
    const std::vector<std::string> lines = listing();
    // The table is the default curling variation: 0.5 between -45 and 45 degrees, falling to 0 at
    // 50 on either side. Members along the wave, at 90 degrees, lie beyond it and so get no
    // curling.
    const std::vector<std::string> expected = {
        "",
        "",
        "    IMPACT LOADS DUE TO BREAKING WAVE :",
        "    -----------------------------------",
        "",
        item("Wave direction (degrees):", "0.000000"),
        item("Sea bottom inclination (degrees):", "0.000000"),
        "                           Wave period:                  12.000000",
        "                    Wave height source:                 User input",
        "                                                      WAVC command",
        item("Wave height:", "15.00000000"),
        item("Wave crest elevation:", "10.50000000"),
        item("Wave celerity:", "18.75000000"),
        "                Adaptive time stepping:                   Disabled",
        "",
        item("Ramp-up period:", "Not included"),
        "",
        item("Impact shift:", "Not included"),
        "",
        item("CIMP cards:", "Not specified"),
        "",
        "",
        "    CURLING FACTOR PARAMETERS",
        "",
        "    Variation with inclination",
        "    (Default)",
        "",
        "    Angular tolerance (degrees):     10.000000",
        "",
        "    " + rjust("GAMMA ANGLE", 14) + rjust("CURL. FAC.", 14),
        "        -50.000000      0.000000",
        "        -45.000000      0.500000",
        "        -25.000000      0.500000",
        "          0.000000      0.500000",
        "         25.000000      0.500000",
        "         45.000000      0.500000",
        "         50.000000      0.000000",
        "",
        "    Variation with surf parameter",
        "",
        "    No variation with surf parameter requested",
        "",
    };
    // The whole listing is compared, so an extra blank line, a changed order or an additional item
    // fails as well as a wrong value.
    EXPECT_EQ(lines, expected);
}

TEST_F(ImpactReportTest, ReportWithTheImpactCards) {
    ImpactCardsBlock& c = IMPACT_CARDS;
    c.NIMPR = 1;
    c.RAMPDUR = 0.5f;
    // Flag 1 is reported as the Cos-like ramp-up. Below, flag 0 of the impact shift makes the 0.25
    // an explicit time shift.
    c.IMPR_FLAG = 1;
    c.NIMPS = 1;
    c.SPAR = 0.25f;
    c.IMPS_FLAG = 0;
    // The switches use -1 for on. This one replaces the sentence about no surf-parameter variation
    // by the two parameters, and CRLI_SWITCH turns the heading (Default) into (User-specified)
    // with the single card at -30 degrees.
    c.CRLS_SWITCH = -1;
    c.width_par = 1.0f;
    c.CRLs_xi_b_max = 20.0f;
    c.CRLI_SWITCH = -1;
    c.NCRLI = 1;
    c.GAMMA(1) = -30.0f;
    c.CURLTH(1) = 0.4f;
    c.ANGTOL = 5.0f;
    c.NCIMP = 2;
    // The two cards take the two printed forms. The first selects by the numbers 1 to 10 in steps
    // of 2 and prints On for its last field 1; the second has -1 in its sixth field and a set
    // name, is listed by that name and prints Off for 0.
    c.cimp(1) = CimpRow{1, 10, 2, 1, 1, 0, {}, 1.5f, 1};
    c.cimp(2) = CimpRow{0, 0, 0, 2, 3, -1, FText<32>("LEGS"), 0.75f, 0};
    sea(0.2f);
    IMPACT_FORCE_DATA.IMPact_zone_start_time = 30.0;
    IMPACT_FORCE_DATA.IMPact_zone_end_time = 40.5;
    IMPACT_LOADS_REPORT(6);
    const std::vector<std::string> lines = listing();
    const std::vector<std::string> wanted = {
        item("Adaptive time stepping:", "Enabled"),
        item("Time step during impact:", "0.200000"),
        item("Impact zone start time:", "30.000000"),
        item("Impact zone end time:", "40.500000"),
        item("Ramp-up period:", "Specified"),
        item("Ramp-up ratio:", "0.50000000"),
        item("Ramp-up flag:", "1"),
        item("Ramp-up variation:", "Cos-like"),
        item("Impact shift:", "Specified"),
        item("Impact shift value:", "0.25000000"),
        item("Impact shift flag:", "0"),
        item("Meaning of VALUE:", "Explicit time shift"),
        item("CIMP cards:", "Specified"),
        "    (User-specified)",
        "    Angular tolerance (degrees):      5.000000",
        "        -30.000000      0.400000",
        "    " + rjust("Width parameter:", 35) + "      1.000000",
        "    " + rjust("Surf parameter at max:", 35) + "     20.000000",
        "    CIMP COMMAND SPECIFICATION",
        "    " + rjust("SETNAME", 30) + rjust("STYPE", 10) + rjust("INDEX", 10) + rjust("CI", 12) + rjust("MPRINT", 10),
        "    " + rjust("LEGS", 30) + "         2         3    0.750000" + rjust("Off", 10),
        "            N1        NN      STEP     STYPE     INDEX          CI    MPRINT",
        "             1        10         2         1         1    1.500000        On",
    };
    // A count of exactly one also catches a line printed twice. The order of the lines is not
    // checked here.
    for (const std::string& w : wanted) EXPECT_EQ(std::count(lines.begin(), lines.end(), w), 1) << w;
    // Each CIMP card in its own table only.
    EXPECT_EQ(count("LEGS"), 1);
    // With the surf-parameter card switched on, the sentence of the default report must be gone.
    EXPECT_EQ(count("No variation with surf parameter requested"), 0);
}

TEST_F(ImpactReportTest, PrintoutOfAPileInTheZone) {
    worked_sea();
    IMPACT_FORCE_DATA.MEMber_print_flag = 1;
    const P p1{0, 0, 30}, p2{0, 0, 50};
    int status = 0;
    // The evaluation has to come first: the printout takes its results from the shared block, and
    // only the end points and the number in the heading are passed to it.
    IMPACT_MEMBER_EVALUATE(p1, p2, 1, status);
    IMPACT_MEMBER_PRINT(6, 1, p1, p2);
    // The pile runs from 30 to 50 and the zone from 35 to 40, so 5 of its 20 metres are loaded.
    // With no surf-parameter card there is no surf parameter line between the items.
    const std::vector<std::string> expected = {
        "",
        "    ======================================================",
        "    IMPACT FORCE PRINTOUT FOR MEMBER WITH EXTID =        1",
        "",
        "          P1 =    0.000000    0.000000   30.000000",
        "          P2 =    0.000000    0.000000   50.000000",
        "",
        member("Member wave plane inclination:", "0.000000"),
        member("Angle gamma:", "0.000000"),
        member("Angle used to calculate curl. fac.:", "0.000000"),
        member("Angle used to calculate lower impact boundary:", "0.000000"),
        std::string(32, ' ') + "Angle between member and vertical",
        member("Curling factor (final):", "0.500000"),
        member("Curling factor (from gamma):", "0.500000"),
        member("Lower impact boundary (z-coord):", "35.000000"),
        member("Upper impact boundary (z-coord):", "40.000000"),
        member("Is member in impact zone?:", "True"),
        member("Impact distance along member:", "5.000000"),
        member("Impact start time:", "50.000000"),
        member("Duration of the 1st part of impact:", "0.037500"),
        member("Impact duration (without ramp-up):", "0.121875"),
        member("Duration of ramp-up:", "0.000000"),
        member("Impact coefficient:", "1.000000"),
        // 2 pi f0 and 5 m of it in single precision (9660397.5 rounds to the even 9660398).
        member("Maximum impact force intensity:", "1932079.500000"),
        member("Maximum impact force:", "9660398.000000"),
        "",
        "    NOTE: For the rest of member-independent parameters see section",
        "          IMPACT LOADS DUE TO BREAKING WAVE, specified above.",
    };
    // Single precision explains the last digits: near 1.9 million values are 0.125 apart, so
    // 1932079.48 is held as 1932079.5, while near 9.7 million they are 1 apart and the product
    // with 5 cannot keep its half.
    EXPECT_EQ(listing(), expected);
}

TEST_F(ImpactReportTest, PrintoutOfMembersOffThePlaneOrOutOfTheZone) {
    IMPACT_CARDS.CRLS_SWITCH = -1;
    IMPACT_CARDS.width_par = 1.0f;
    IMPACT_CARDS.CRLs_xi_b_max = 0.5f;
    worked_sea();
    // The surf parameter is set equal to the parameter at the maximum given on the card. It is
    // written after worked_sea, which builds the row, and before the evaluation that follows.
    IMPACT_FORCE_DATA.IMPact_seastates.front().surf_parameter = 0.5f;
    // Horizontal across the wave, in the zone but off the plane; its inclination is undefined.
    const P a1{0, -5, 37}, a2{0, 5, 37};
    int status = 0;
    IMPACT_MEMBER_EVALUATE(a1, a2, 1, status);
    // Printed before the next evaluation, because the block holds the results of one member at a
    // time and the second evaluation overwrites them.
    IMPACT_MEMBER_PRINT(6, 2, a1, a2);
    // Top below still water: no candidate, no zone levels.
    const P b1{5, 0, 0}, b2{5, 0, 25};
    IMPACT_MEMBER_EVALUATE(b1, b2, 1, status);
    // The listing then holds two blocks, one after the other, and the checks below look at both
    // together.
    IMPACT_MEMBER_PRINT(6, 3, b1, b2);
    const std::vector<std::string> lines = listing();
    const std::vector<std::string> wanted = {
        member("Member wave plane inclination:", "NaN"),
        "    " + rjust("Member off wave plane tolerance zone", 61),
        member("Surf parameter: ", "0.500000"),
    };
    // At least one match is asked for, since a line such as the surf parameter may stand in both
    // blocks.
    for (const std::string& w : wanted) EXPECT_GE(std::count(lines.begin(), lines.end(), w), 1) << w;
    // One True means that only the member across the wave is in the zone. The single -1 levels
    // belong to the other member, as the first has 35 and 40.
    EXPECT_EQ(count(member("Is member in impact zone?:", "True")), 1);
    EXPECT_EQ(count(member("Lower impact boundary (z-coord):", "-1.000000")), 1);
    EXPECT_EQ(count(member("Upper impact boundary (z-coord):", "-1.000000")), 1);
    // The second block ends after the zone answer and the note.
    const auto at = std::find(lines.begin(), lines.end(), member("Is member in impact zone?:", "False"));
    // An ASSERT, because the next lines dereference the iterator, which must not be done at the
    // end of the list.
    ASSERT_NE(at, lines.end());
    // The same line spelled out in full, without the helper: 4 blanks, 46 for the label and 15 for
    // the value. A mistake in the helper's widths would show here.
    EXPECT_EQ(*at, "                        Is member in impact zone?:          False");
    // Four lines remain: the answer, a blank and the two lines of the note. So no segment length,
    // start time or force is printed for a member outside the zone, and the reads up to at + 3
    // stay within the list.
    ASSERT_EQ(lines.end() - at, 4);
    EXPECT_EQ(*(at + 1), "");
    EXPECT_EQ(*(at + 3), "          IMPACT LOADS DUE TO BREAKING WAVE, specified above.");
}

}  // namespace
