// The load data check's frequency-domain sea states (linearisation method, frequency table and
// their conflicts), the large cylinder of the TANK card and the wind profiles.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "deck_runner.hpp"
#include "datacheck/load_data_check.hpp"
#include "state/deck/card_counts.hpp"
#include "frame/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "datacheck/data_check_summaries.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace {

using namespace deck_test;
using V = std::vector<std::string>;

// Formats an expected listing line as printf does, then strips trailing blanks, so a
// left-justified column such as %-20s holding "Velocity Component" leaves no padding to compare.
// The arguments pass through varargs: an int has to meet %d and a double %f, otherwise the call is
// undefined.
template <class... A>
std::string line(const char* fmt, A... a) {
    // Holds a line of up to 255 characters; snprintf drops whatever goes beyond that.
    char b[256];
    std::snprintf(b, sizeof b, fmt, a...);
    std::string s = b;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

const std::string DPTH30 = card("DPTH", {30});

// Each pair is a value and its column width. The six-character prefix and the first width of 4
// fill columns 1 to 10, and the later values take ten columns each. The method is a double so that
// a test can give a fraction such as 0.95.
std::string seaf(double method, double current, double heading) {
    return fields("SEAF  ", {{method, 4}, {current, 10}, {heading, 10}});
}
// SPECTR: HS, TZ, SIGMAA, SIGMAB, ALPHA, GAMMA, ISPECT.
std::string spectr(double hs, double tz, double ispect) {
    // The four shape values are written as 0.0, which lets the JONSWAP test see the defaults 0.07,
    // 0.09 and 3.3 in the listing. The prefix of seven characters plus a width of 3 again makes
    // ten columns.
    return fields("SPEC   ", {{1, 3}, {hs, 10}, {tz, 10}, {0.0, 10}, {0.0, 10}, {0.0, 10}, {0.0, 10}, {ispect, 10}});
}
// WIND: index, velocity, angle, gust factor, level, exponent, period ratio, formula, method.
std::string wind(double index, double gust, double level, double exponent, double ratio, double formula,
                 double method) {
    // Velocity 20 and angle 30 are fixed here, so they reappear as constants in the rows that
    // WindRowsAndErrors expects. The last three values are five columns wide, not ten.
    return fields("WIND ", {{index, 5}, {20.0, 10}, {30.0, 10}, {gust, 10}, {level, 10}, {exponent, 10},
                            {ratio, 5}, {formula, 5}, {method, 5}});
}

V load_deck(const V& load, const V& control = {}) { return deck(control, two_node_structure(), {}, load); }

// Runs after the check and copies global state into the result. FRQ keeps the count and the two
// range ends in entries 1 to 3, so frequency k sits in entry k + 3. Five entries are read whatever
// the deck's count; a test should compare just those its deck fills.
void probe(Probe& p) {
    p.put("LINMET", tuvel::RUN_CONTROL.LINMET);
    p.put("MAXQ", tuvel::TANK_PARAMETERS.MAXQ);
    for (int k = 1; k <= 5; ++k) p.put("f" + std::to_string(k), tuvel::FREQUENCY_SEA_PARAMETERS.FRQ(k + 3));
}

// Five frequencies from 0.2 to 1.0 are spaced (1.0 - 0.2) / 4 = 0.2 apart, so entry k is 0.2 k,
// and the AMP card makes wave height k equal to k. The SPECTR card is superfluous with method 2
// and has to give a warning while the status stays 0.
TEST(FrequencyDomainCheck, WaveHeightLinearisationFillsAndListsTheTable) {
    const V load = {DPTH30, seaf(2.0, 0, 30), card("FRQ", {5, 0.2, 1.0}), card("AMP", {1, 2, 3, 4, 5}),
                    spectr(5, 8, 1)};
    const DeckRun r = run_deck(load_deck(load), probe);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.integer("LINMET"), 2);
    EXPECT_TRUE(r.has_sequence({"    SEASTATE    WAVE     CURRENT TABLE", "     NUMBER    HEADING        NO.", "",
                                line("      %3d     %6.1f        %3d", 1, 30.0, 0)}));
    EXPECT_TRUE(r.has_sequence({"    *** WARNING: INFORMATION ON CARD TYPE SPECTR IS",
                                "                 NOT USED FOR LINEARIZATION W.R.T.", "                 WAVE HEIGHTS"}));
    V rows = {"", "    PERIOD NO.       PERIOD       WAVE HEIGHT", ""};
    for (int k = 1; k <= 5; ++k) {
        // 0.2 k has no exact binary form, hence a tolerance here and three decimals in the listed
        // row.
        EXPECT_NEAR(r.real("f" + std::to_string(k)), 0.2 * k, 1e-6);
        rows.push_back(line("        %4d     %12.3f   %12.3f", k, 0.2 * k, static_cast<double>(k)));
    }
    EXPECT_TRUE(r.has_sequence(rows));
    EXPECT_TRUE(r.has_sequence({"", "    THE DRAGFORCES WILL BE LINEARIZED W.R.T. TO THE",
                                "    CHARACTERISTIC WAVE HEIGHTS GIVEN IN THE TABLE ABOVE."}));
}

// Method 1 takes its sea from the SPECTR card and needs no AMP card, so the frequency table is
// listed without a wave height column. With two frequencies the table is just the two ends of the
// range, 0.5 and 1.0.
TEST(FrequencyDomainCheck, StatisticalLinearisationListsTheSpectrum) {
    // 0.95 + 0.1 truncates to 1; the blank JONSWAP shape values are listed as their defaults.
    const V load = {DPTH30, seaf(0.95, 0, 0), card("FRQ", {2, 0.5, 1.0}), spectr(5, 8, 2)};
    const DeckRun r = run_deck(load_deck(load), probe);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.integer("LINMET"), 1);
    EXPECT_TRUE(r.has_sequence({"    WAVE SPECTRUM TYPE:   JONSWAP WITH PARAMETERS:",
                                "    HS=       5.000  TZ=  8.00   SIGMAA=0.0700   SIGMAB=0.0900   GAMMA=3.3000"}));
    EXPECT_TRUE(r.has_sequence({"", "    PERIOD NO.       PERIOD", "", "           1            0.500",
                                "           2            1.000"}));
    EXPECT_TRUE(r.has("    STATISTICAL LINEARIZATION WILL BE USED TO LINEARIZE THE DRAGFORCES."));
}

TEST(FrequencyDomainCheck, TableEdges) {
    // One frequency over a range is the range's lower end.
    DeckRun r = run_deck(load_deck({DPTH30, seaf(1, 0, 0), card("FRQ", {1, 0.2, 1.0}), spectr(5, 8, 1)}), probe);
    EXPECT_EQ(r.status, 0);
    // Even spacing over count - 1 intervals would divide by zero for a count of 1, which is why
    // this count has its own expectation.
    EXPECT_NEAR(r.real("f1"), 0.2, 1e-7);
    // Four frequencies announced, three given.
    r = run_deck(load_deck({DPTH30, seaf(1, 0, 0), card("FRQ", {4, 0, 0}), card("FRQ", {5, 8, 10}), spectr(5, 8, 1)}));
    // The second FRQ card gives 5, 8 and 10 for entries 1 to 3 while the count says 4. The error
    // names the missing entry 4 together with entry 3, the last one given.
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.has_sequence({"    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
                                "    *** ERROR: THE USER DEFINED FREQUENCY No.    4 IS LARGER THAN THE INPUT FREQUENCY No.   3.***"}));
}

// Each deck has one fault and runs twice, at the default print level and at -1. Status and error
// lines have to be the same in both runs; the section title is what differs.
TEST(FrequencyDomainCheck, Errors) {
    struct Case {
        const char* name;
        V load;
        V lines;
    } const cases[] = {
        {"LINMET 3", {DPTH30, seaf(3, 0, 0), card("FRQ", {1, 0.5, 0})},
         {"    *** ERROR: THE VALUE OF LINMET IS MEANINGLESS  LINMET= 3 ***"}},
        {"LINMET 1 with ISPECT 3", {DPTH30, seaf(1, 0, 0), card("FRQ", {1, 0.5, 0}), spectr(5, 8, 3)},
         {"    *** ERROR: THE VALUE OF ISPECT SHOULD BE EQUAL", "               TO 1 OR 2,BUT IS NOW   3"}},
        {"LINMET 1 without SPECTR", {DPTH30, seaf(1, 0, 0), card("FRQ", {1, 0.5, 0})},
         {"    *** ERROR: CARD TYPE SPECTR MUST BE USED WHEN", "               YOU HAVE CHOSEN LINMET=  1"}},
        {"LINMET 2 without AMP", {DPTH30, seaf(2, 0, 0), card("FRQ", {1, 0.5, 0})},
         {"    *** ERROR: CARD TYPE AMP MUST BE SPECIFIED WHEN LINEARIZATION W.R.T. WAVEHEIGHTS ***"}},
        {"no FRQ", {DPTH30, seaf(2, 0, 0), card("AMP", {1})},
         {"    *** ERROR: CARD TYPE FRQ MUST BE SPECIFIED WHEN FREQUENCY DOMAIN LOAD CALCULATIONS ***"}},
        {"unknown current table", {DPTH30, seaf(2, 4, 0), card("FRQ", {1, 0.5, 0}), card("AMP", {1})},
         {"", "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO.   4 ***"}},
        {"SEAF with SEA",
         {DPTH30, seaf(2, 0, 0), card("FRQ", {1, 0.5, 0}), card("AMP", {1}), card("SEA", {1, 1, 10, 12, 0, 0, 30, -12})},
         {"", "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
          "               ONLY ONE TYPE OF SEASTATE SPECIFICATIONS MAY BE GIVEN IN ONE EXECUTION ***"}},
    };
    for (const Case& c : cases) {
        // A negative print level mutes the listing, never the errors.
        for (const V& control : {V{}, V{card("DBUG", {10, -1})}}) {
            SCOPED_TRACE(std::string(c.name) + (control.empty() ? "" : " at print level -1"));
            const DeckRun r = run_deck(load_deck(c.load, control));
            EXPECT_EQ(r.status, -1);
            EXPECT_TRUE(r.has_sequence(c.lines));
            // The title count shows that the print level took effect: without it, finding the
            // error in the second run would not prove that errors get past a muted listing.
            EXPECT_EQ(r.count(" FREQUENCY DOMAIN SEASTATES DEFINITION:"), control.empty() ? 1 : 0);
        }
    }
}

// An order of 0 becomes the default 20, 80 is cut to the upper limit 50, and 30 lies within 10 to
// 50 and is kept. Correcting the order is no error, so the first two decks end with status 0; the
// third fails because TANK is combined with a frequency-domain sea.
TEST(FrequencyDomainCheck, TankOrderAndSeaState) {
    const std::string airy = card("SEA", {1, 1, 10, 12, 0, 0, 30, -12});
    struct Case {
        const char* name;
        V load;
        int status, maxq;
        const char* error;
    } const cases[] = {
        {"order 0 on an Airy wave", {DPTH30, airy, card("TANK", {1, 2, 10, 0, 0, 1, 1})}, 0, 20, nullptr},
        {"order 80", {DPTH30, airy, card("TANK", {1, 2, 10, 0, 80, 1, 1})}, 0, 50, nullptr},
        {"frequency domain", {DPTH30, seaf(2, 0, 0), card("FRQ", {1, 0.5, 0}), card("AMP", {1}),
                              card("TANK", {1, 2, 10, 0, 30, 1, 1})},
         -1, 30, "                 DETERMINISTIC WAVE (AIRY WAVE OR CALM SEA)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeckRun r = run_deck(load_deck(c.load), probe);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.integer("MAXQ"), c.maxq);
        // The listing has to show the order after correction, for example 50 for an input of 80,
        // and it does so for the refused deck too.
        EXPECT_TRUE(r.has(line("    BESSEL FUNCTION EXPANSION   MAXQ    = %10d ( SHOULD BE IN ORDER 10 TO 50, DEFAULT = 20 )",
                               c.maxq)));
        if (c.error) {
            EXPECT_TRUE(r.has_sequence({"    *** ERROR:   TANK MAY ONLY BE SPECIFIED WITH", c.error}));
        }
    }
}

// Four cards cover the row layouts and the errors. The last one alone breaks three rules: it
// repeats index 1, asks for formula 7 and asks for method 2. It gets three messages and no row.
TEST(FrequencyDomainCheck, WindRowsAndErrors) {
    const V load = {DPTH30, seaf(2, 0, 0), card("FRQ", {1, 0.5, 0}), card("AMP", {1}),
                    wind(1, 1.0, 10, 0.12, 0, 0, 0), wind(2, 1.0, 10, 0, 1, 2, 1), wind(3, 1.2, 10, 0.1, 0, 4, 0),
                    wind(1, 1.0, 10, 0.1, 0, 7, 2)};
    const DeckRun r = run_deck(load_deck(load));
    EXPECT_EQ(r.status, -1);
    // Layout for formulas 0 and 4, with gust factor and exponent shown and the period ratio
    // dashed. Formula 2 dashes the first two and shows the ratio. That ratio is passed as the text
    // 0.100E+01 because printf would write 1.000E+00.
    const char* row04 = " %7d   %9.3f %9.3f %9.3f %9.3f %9.3f     ----- %7d  %-11s  %2d  %-20s";
    EXPECT_TRUE(r.has(line(row04, 1, 20.0, 30.0, 1.0, 10.0, 0.12, 0, "GENERAL", 0, "Velocity Component")));
    EXPECT_TRUE(r.has(line(" %7d   %9.3f %9.3f     ----- %9.3f     ----- %s %7d  %-11s  %2d  %-20s", 2, 20.0, 30.0, 10.0,
                           "0.100E+01", 2, "API21", 1, "Projected Pressure")));
    // The gust error marks the gust column of the row that follows, which is still listed.
    EXPECT_TRUE(r.has_sequence({"", "", "    *** ERROR:   Gust factor must be equal to 1 for ABS-based wind profile",
                                std::string(38, ' ') + "V",
                                line(row04, 3, 20.0, 30.0, 1.2, 10.0, 0.1, 4, "ABS", 0, "Velocity Component")}));
    // The index is reported once, for the second card that uses it, and not for both cards.
    EXPECT_EQ(r.count_containing("SPECIFIED ON MULTIPLE WIND CARDS"), 1);
    EXPECT_TRUE(r.has("    *** ERROR: WIND INDEX NO.   1 SPECIFIED ON MULTIPLE WIND CARDS. ***"));
    EXPECT_TRUE(r.has("    *** ERROR: WRONG WIND PROFILE FORMULA INDEX  7 ***"));
    // The V stands in column 95, the last digit of the method index in the row layout. The V of
    // the gust error, in column 39, falls in the gust column, which spans 32 to 40.
    EXPECT_TRUE(r.has_sequence({"    *** ERROR:   Force-calculation-method index must be set to 0(blank), or 1 ----------------.",
                                std::string(94, ' ') + "V"}));
    EXPECT_EQ(r.count_containing("(unknown)"), 0);   // no row for an invalid formula
}

// The card reader refuses such a count; the check still fills and lists no more than the table holds.
TEST(FrequencyDomainCheck, CountOverTheTable) {
    // Writes the global state directly and calls the check itself, so the count of 200 reaches it
    // without passing the card reader.
    const DeckRun r = run_in_child([](Probe& p) {
        tuvel::CARD_COUNTS.SEAF = 1;
        // Method 2 brings in the AMP table beside FRQ, so both limits are exercised by the one
        // count.
        tuvel::FREQUENCY_SEA_PARAMETERS.SEAFRQ(1, 1) = 2.0f;
        tuvel::CARD_COUNTS.FRQ = 1;
        tuvel::CARD_COUNTS.AMP = 1;
        tuvel::FREQUENCY_SEA_PARAMETERS.FRQ(1) = 200.0f;
        tuvel::FREQUENCY_SEA_PARAMETERS.FRQ(2) = 0.1f;
        tuvel::FREQUENCY_SEA_PARAMETERS.FRQ(3) = 2.0f;
        int logerr = 0;
        tuvel::load_check::frequency_domain(logerr);
        p.put("LOGERR", logerr);
    });
    EXPECT_EQ(r.integer("LOGERR"), -1);
    EXPECT_EQ(r.count_containing(" *** ERROR: FRQ exceeds its limit of 196"), 1);
    EXPECT_EQ(r.count_containing(" *** ERROR: AMP exceeds its limit of 196"), 1);
    int rows = 0;
    // A table row starts with eight blanks and a four-digit number, so index 11 is the number's
    // last digit. The size test comes first to keep that index within the string. Requiring a
    // decimal point and no ERROR leaves out headings and messages.
    for (const std::string& l : r.running_text()) rows += l.size() > 12 && l.rfind("        ", 0) == 0 && l[11] != ' ' && l.find('.') != std::string::npos && l.find("ERROR") == std::string::npos;
    EXPECT_EQ(rows, 196);
}

// Wind in use without air values on the CONS card, no CDWN table, an unknown method on a valid
// row, and the 10 m level of formulas 2 and 3 when deterministic sea states exist.
TEST(FrequencyDomainCheck, WindInUseNotes) {
    const DeckRun r = run_in_child([](Probe& p) {
        tuvel::WIND_IN_USE = 1;
        tuvel::PHYSICAL_CONSTANTS.USER_DEFINED = 1;
        tuvel::PHYSICAL_CONSTANTS.RHOA = 0.0;
        tuvel::WAVE_LIST_COUNTERS.NSEA = 1;
        tuvel::WAVE_INPUT_LIST.COL.set_R4(1, 19, 1.0f);
        tuvel::CARD_COUNTS.WIND = 1;
        // The order is that of the WIND card: index 1, velocity 20, angle 0, gust 1, level 10,
        // exponent 0, ratio 1, formula 3, method 2. The table counts from 1 and this array from 0,
        // hence row[j - 1].
        const float row[9] = {1, 20, 0, 1, 10, 0, 1, 3, 2};
        for (int j = 1; j <= 9; ++j) tuvel::WIND_TABLE.WIND(1, j) = row[j - 1];
        int logerr = 0;
        tuvel::load_check::frequency_domain(logerr);
        p.put("LOGERR", logerr);
    });
    EXPECT_EQ(r.integer("LOGERR"), -1);
    // Method 2 is an error, yet the row is still listed with (unknown), since formula 3 is valid.
    // An invalid formula, by contrast, suppresses the row in WindRowsAndErrors.
    EXPECT_TRUE(r.has(line(" %7d   %9.3f %9.3f     ----- %9.3f     ----- %s %7d  %-11s  %2d  %-20s", 1, 20.0, 0.0, 10.0,
                           "0.100E+01", 3, "API21-ENG", 2, "(unknown)")));
    EXPECT_TRUE(r.has("    *** ERROR: AIR KINEMATIC VISCOSITY AND/OR AIR SPECIFIC MASS NOT SPECIFIED"));
    EXPECT_TRUE(r.has_sequence({"", "    AIR DRAG COEFFICIENTS HAVE NOT BEEN SPECIFIED AS FUNCTION OF REYNOLDS NUMBER.",
                                "    THE DEFAULT FUNCTION WILL BEE USED IF THE COEFFICIENTS NOT ARE SPECIFIED BY THE CDWN COMMAND"}));
    EXPECT_TRUE(r.has_sequence({"", "", "", "    *** INFO : ALL WIND PROFILES SPECIFIED WITH WIND PROFILE FORMULA EQUAL 2 OR 3",
                                std::string(15, ' ') + "WILL USE A MEAN WIND VELOCITY LEVEL OF 10m IRRESPECTIVE OF USER INPUT"}));
}

}  // namespace
