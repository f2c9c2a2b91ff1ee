// Load cards through the card interpreter, with real card images.
#include <gtest/gtest.h>

#include <cmath>

#include "card_cases_fixture.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/constrained_wave_card.hpp"
#include "state/deck/seain_card.hpp"
#include "state/sea/seain_fft_state.hpp"

using namespace tuvel;
using namespace card_test;

namespace {

// "(5X,F5.0,7E10.0)": table, vx, vy, vz, z, speed, direction, option.
std::string crnt(const std::string& table, const std::string& vx, const std::string& z, const std::string& speed = "",
                 const std::string& direction = "", const std::string& option = "") {
    // VY and VZ are left blank, so a card built here can give a velocity only through vx or
    // through speed and direction. The table number is 5 columns wide and each field after it 10,
    // and an omitted argument becomes a blank field.
    return card("CRNT", 6, {{5, table}, {10, vx}, {10, ""}, {10, ""}, {10, z}, {10, speed}, {10, direction}, {10, option}});
}

TEST_F(CardCasesTest, CurrentCardsStartTablesAndAddLevels) {
    // A card with table 0 adds a level to the current table, and so does a card that repeats the
    // current number, as the second card of table 2 does. Five cards therefore give two tables,
    // with three and two levels.
    EXPECT_EQ(interpret_all(LOAD, {crnt("1", "0.5", "0"), crnt("0", "0.6", "10"), crnt("0", "0.7", "20"),
                                   crnt("2", "0.1", "5", "", "", "1"), crnt("2", "", "8", "1.5")}),
              0);
    const CurrentProfileTableBlock& c = CURRENT_PROFILE_TABLE;
    ASSERT_EQ(c.NTABLES, 2);
    EXPECT_EQ(c.NLEVELS(1), 3);
    EXPECT_EQ(c.NLEVELS(2), 2);
    EXPECT_EQ(c.NUMBER(2), 2.0f);
    // The level is the first index and the table the second, so (3, 1) is the third card.
    EXPECT_EQ(c.VX(3, 1), 0.7f);
    EXPECT_EQ(c.Z(3, 1), 20.0f);
    // Table 2 has a positive option: its levels give the speed along the wave.
    EXPECT_EQ(c.OPTION(2), 1.0f);
    EXPECT_EQ(c.SPEED(2, 2), 1.5f);
    // PREVIOUS_Z keeps the height of the last level read, here the 8 of the second card of table
    // 2.
    EXPECT_EQ(c.PREVIOUS_Z(2), 8.0f);
}

TEST_F(CardCasesTest, CurrentGivenBySpeedAndDirectionBecomesComponents) {
    // The vx of 9 must be discarded when a speed is given. The direction is in degrees: speed 2 at
    // 90 gives 2 cos 90 = 0 and 2 sin 90 = 2, and on the next card speed 2 at 30 gives 1.732 and
    // 1.
    EXPECT_EQ(interpret(LOAD, crnt("1", "9", "0", "2", "90")), 0);
    EXPECT_EQ(interpret(LOAD, crnt("0", "9", "5", "2", "30")), 0);
    const CurrentProfileTableBlock& c = CURRENT_PROFILE_TABLE;
    // The cosine of 90 degrees is not exactly zero in floating point, hence an absolute tolerance;
    // a relative comparison with zero would fail.
    EXPECT_NEAR(c.VX(1, 1), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.VY(1, 1), 2.0f);
    EXPECT_EQ(c.VZ(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(c.VX(2, 1), 2.0f * std::sqrt(3.0f) / 2.0f);
    EXPECT_FLOAT_EQ(c.VY(2, 1), 1.0f);
    // Both cards leave the option blank, yet the table ends with -1, which keeps it apart from a
    // table with a positive option, whose speed runs along the wave.
    EXPECT_EQ(c.OPTION(1), -1.0f);
}

TEST_F(CardCasesTest, CurrentCardErrors) {
    // A first card with table 0.
    EXPECT_EQ(interpret(LOAD, crnt("0", "1", "0"), 3), -1);
    // The refused card must not open a table, or the next valid card would land in table 2.
    EXPECT_EQ(CURRENT_PROFILE_TABLE.NTABLES, 0);
    // A level not above the one before.
    EXPECT_EQ(interpret(LOAD, crnt("1", "1", "10"), 4), 0);
    // An equal height is refused as well as a lower one, since 10 is not above 10. The error does
    // not undo the level, which matters for the count that follows.
    EXPECT_EQ(interpret(LOAD, crnt("0", "1", "10"), 5), -1);
    // Thirty levels, then the 31st and every later card of the table are refused.
    // The refused card above still took level 2.
    for (int z = 11; z <= 38; ++z) ASSERT_EQ(interpret(LOAD, crnt("0", "1", std::to_string(z)), 6), 0) << z;
    // Level 1, the refused level 2 and the 28 cards from 11 to 38 make 30, so height 38 sits in
    // slot 30.
    EXPECT_EQ(CURRENT_PROFILE_TABLE.NLEVELS(1), 30);
    EXPECT_EQ(interpret(LOAD, crnt("0", "1", "40"), 7), -1);
    // Repeating number 1 does not begin a fresh table, so this card meets the same limit as the
    // one with table 0.
    EXPECT_EQ(interpret(LOAD, crnt("1", "1", "41"), 8), -1);
    EXPECT_EQ(CURRENT_PROFILE_TABLE.NLEVELS(1), 30);
    EXPECT_EQ(CURRENT_PROFILE_TABLE.Z(30, 1), 38.0f);
    // The 3001st table.
    CURRENT_PROFILE_TABLE.NTABLES = MAX_CURRENT_TABLES;
    // Setting the counter by hand spares reading 3000 tables; the refused card must leave it at
    // the limit.
    EXPECT_EQ(interpret(LOAD, crnt("5", "1", "1"), 9), -1);
    EXPECT_EQ(CURRENT_PROFILE_TABLE.NTABLES, MAX_CURRENT_TABLES);

    const auto lines = listing();
    // The whole listing is compared, so the accepted cards numbered 4 and 6 must print nothing,
    // and the messages must come in card order. The number in each message is the last argument
    // given to interpret.
    const std::vector<std::string> expected{
        "       *** ERROR CARD NO   3 : ZERO IS NOT A VALID CURRENT TABLE NUMBER",
        "       *** ERROR CARD NO   5 : THE PREVIOUS CARD INPUT DESCRIBED A CURRENT VALUE AT A HIGHER Z (TABLE NO       1.)",
        "                     CURRENT CARDS SHOULD BE PLACED IN INCREASING Z .",
        "       *** ERROR CARD NO   7 : ALREADY  30 VALUES HAVE BEEN INPUT IN THIS TABLE",
        "       *** ERROR CARD NO   8 : ALREADY  30 VALUES HAVE BEEN INPUT IN THIS TABLE",
        "       *** ERROR CARD NO   9 : ALREADY 3000 CURRENT TABLES HAVE BEEN INPUT",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(CardCasesTest, DepthMomentAndPrintCards) {
    const std::vector<std::string> cards{
        card("DPTH", 11, {{10, "100.0"}, {5, "2.7"}}),
        card("DPTH", 11, {{10, "80.0"}}),
        card10("MOMT", {"1", "2", "-3"}),
        "MPRT      LEGA1" + std::string(25, ' ') + field("1") + field("1") + field("2") + field("5"),
        card("MEMS", 11, {{10, "12"}, {10, "5"}, {10, "0"}, {5, "1"}, {5, "0"}, {5, "77"}}),
        card10("CPRT", {"1", "2", "3", "4", "5"}),
    };
    // Only the MEMS card fails, yet the result for the whole list is -1. The CPRT card after it is
    // still read and stored, as the check on its fifth value shows.
    EXPECT_EQ(interpret_all(LOAD, cards), -1);
    EXPECT_EQ(CARD_COUNTS.DPTH, 2);
    EXPECT_EQ(DPTH.DEPTH(1), 100.0f);
    // The depth number is cut to a whole number, not rounded: 2.7 becomes 2.
    EXPECT_EQ(DPTH.IDPTN(1), 2);
    EXPECT_EQ(DPTH.INDEX(2), 2);
    EXPECT_EQ(MOMENT_REFERENCE.ZM, -3.0f);
    const auto& x = MEMBER_PRINT_TABLE.XMPRT;
    // A set name takes columns 11 to 40, the place of the first three fields. The first two values
    // stay 0, the third becomes 1, and the fields from column 41 on supply 1, 1, 2 and 5 as values
    // 4 to 7.
    const float mprt[7] = {0, 0, 1, 1, 1, 2, 5};
    for (int j = 1; j <= 7; ++j) EXPECT_EQ(x(1, j), mprt[j - 1]) << j;
    EXPECT_EQ(SET_NAME_TABLES.name(SET_MPRT, 1).trimmed(), "LEGA1");
    // MEMS checks the range and keeps the card.
    const float mems[6] = {12, 5, 1, 1, 1, 77};
    // The range runs backwards, from 12 to 5, which causes the error, but the row is stored all
    // the same. The zeros given as values 3 and 5 are both stored as 1.
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(MEMBER_SEGMENT_TABLE.MEMSEG(1, j), mems[j - 1]) << j;
    EXPECT_EQ(CONDUCTOR_PRINT_TABLE.CPRT(1, 5), 5.0f);
    EXPECT_EQ(listing(), std::vector<std::string>{
                             "      *** ERROR CARD NO   5: WRONG MEMBER RANGE DEFINITION, CARD TYPE *MEMS*"});
}

TEST_F(CardCasesTest, MprtHasNoRangeCheck) {
    // This is the same backward range that a MEMS card reports; here it is accepted and stored as
    // given.
    EXPECT_EQ(interpret(LOAD, card10("MPRT", {"12", "5"})), 0);
    EXPECT_EQ(MEMBER_PRINT_TABLE.XMPRT(1, 1), 12.0f);
}

TEST_F(CardCasesTest, TheLastLoadCardDecidesTheLoadType) {
    const std::string sea = card("SEA ", 6, {{5, "1"}, {5, "1"}, {5, "1"}, {10, "10"}, {10, "12"}});
    const std::string seaf = card("SEAF", 7, {{4, "1"}, {10, "2"}, {10, "45"}, {10, "9"}});
    // Both orders are tried, because a single one could not tell the last card winning from one
    // type outranking the other.
    EXPECT_EQ(interpret_all(LOAD, {seaf, sea}), 0);
    EXPECT_EQ(RUN_CONTROL.LOADFS, 1);
    EXPECT_EQ(interpret_all(LOAD, {sea, seaf}), 0);
    EXPECT_EQ(RUN_CONTROL.LOADFS, 2);
    // The counts run on across both calls, so each type has two cards by now and the second SEAF
    // card fills row 2.
    EXPECT_EQ(WAVE_LIST_COUNTERS.NSEA, 2);
    EXPECT_EQ(CARD_COUNTS.SEAF, 2);
    EXPECT_EQ(FREQUENCY_SEA_PARAMETERS.SEAFRQ(2, 3), 45.0f);

    const std::string seas = card("SEAS", 7, {{4, "0.95"}, {10, "1"}, {10, "2"}, {10, "3"}, {10, "4"}, {10, "5"},
                                              {10, "6"}, {10, "7"}, {10, "8"}});
    EXPECT_EQ(interpret(LOAD, seas), 0);
    EXPECT_EQ(RUN_CONTROL.LOADFS, 3);
    EXPECT_EQ(RUN_CONTROL.ISFSAV, 1);
    EXPECT_EQ(FREQUENCY_SEA_PARAMETERS.SEASIM(1), 0.95f);
    EXPECT_EQ(FREQUENCY_SEA_PARAMETERS.SEASIM(9), 8.0f);

    // SEAS has already left a 3 here. Without this reset the check after the TSKI card would pass
    // even if that card set nothing, and the same holds for LOAS below.
    RUN_CONTROL.LOADFS = 0;
    EXPECT_EQ(interpret(LOAD, card10("TSKI", {"3.5", "2.5"})), 0);
    EXPECT_EQ(RUN_CONTROL.LOADFS, 3);
    EXPECT_EQ(SEAIN_FFT_STATE.TSKI_PERIOD, 3.5f);
    // The option is rounded to the nearest whole number, 2.5 becoming 3, unlike the depth number
    // on a DPTH card, which is cut.
    EXPECT_EQ(SEAIN_FFT_STATE.TSKI_OPTION, 3);
    RUN_CONTROL.LOADFS = 0;
    EXPECT_EQ(interpret(LOAD, card10("LOAS", {"1"})), 0);
    EXPECT_EQ(RUN_CONTROL.LOADFS, 3);
}

TEST_F(CardCasesTest, SegmentationCards) {
    EXPECT_EQ(interpret(LOAD, card10("MSEG", {"0.8", "0", "35"})), 0);
    EXPECT_EQ(MSEG_SETTINGS.SEG, 0.8f);
    EXPECT_EQ(MSEG_SETTINGS.GIVEN, 0);   // no set-up when value 2 is not positive
    // Zeroing the count lets the next MSEG card be taken as a first one.
    CARD_COUNTS.MSEG = 0;
    // The positive value 2 switches the set-up on. Value 3 then gives the 12 segments and value 7
    // the factor 2.5; the blanks hold the fields between them in place.
    EXPECT_EQ(interpret(LOAD, card10("MSEG", {"0.9", "1", "12", "", "", "1", "2.5"})), 0);
    EXPECT_EQ(MSEG_SETTINGS.SEG, 0.9f);
    EXPECT_NE(MSEG_SETTINGS.AUTO_SEGMENTATION, 0);
    EXPECT_EQ(MSEG_SETTINGS.MAX_SEGMENTS, 12);
    EXPECT_EQ(MSEG_SETTINGS.FACTOR, 2.5f);
    EXPECT_EQ(interpret(LOAD, card10("SEGM", {"0", "10", "2", "0.5", "3", "1"})), 0);
    EXPECT_EQ(SEGMENTATION_TABLE.SEGM(1, 6), 1.0f);
}

TEST_F(CardCasesTest, GridAndNewwaveComeInPairs) {
    EXPECT_EQ(interpret_all(LOAD, {card10("GRID", {"1", "2", "3", "4", "5", "6"}), card10("GRID", {"7", "8", "9", "10", "11", "12"})}), 0);
    // The second card goes on at position 7, directly after the six values of the first, so value
    // j ends up at position j.
    for (int j = 1; j <= 10; ++j) EXPECT_EQ(FREQUENCY_SEA_PARAMETERS.GRID(j), static_cast<float>(j)) << j;
    EXPECT_EQ(interpret(LOAD, card10("GRID", {"99"}), 3), -1);

    EXPECT_EQ(interpret(LOAD, card10("NEWW", {"1", "2", "3", "4", "5", "6", "7"}), 4), 0);
    EXPECT_EQ(interpret(LOAD, card10("NEWW", {"8", "9", "10", "11", "12", "13", "14"}), 5), 0);
    EXPECT_EQ(interpret(LOAD, card10("NEWW", {"99"}), 6), -1);
    // The check comes after the refused third card, so it also proves that the 99 overwrote none
    // of the fourteen values.
    for (int j = 1; j <= 14; ++j) EXPECT_EQ(NEWWAVE_CARD.NEWWAVE(j), static_cast<float>(j)) << j;
    EXPECT_EQ(CARD_COUNTS.NEWW, 2);
    const auto lines = listing();
    EXPECT_EQ(count_lines(lines, "      *** ERROR CARD NO   3: ALREADY    2 CARD(S) OF TYPE *GRID* HAVE BEEN INPUT"), 1);
    EXPECT_EQ(count_lines(lines, "      *** ERROR CARD NO   6: ALREADY    1 CARD(S) OF TYPE *NEWW* HAVE BEEN INPUT"), 1);
}

// The second NEWW card carries THETA, ADDEP, ADPRI and OFFSET (values 8 to 11): ADDEP and ADPRI
// become the water depth's A/D coefficient option and A/D listing option, as whole numbers.
TEST_F(CardCasesTest, NewwaveSecondCardSetsTheRoughnessOptions) {
    struct Case {
        const char* addep;
        const char* adpri;
        float option, listing;
    };
    // Values are rounded to the nearest whole number, 0.4 to 0 and 0.6 to 1, and a blank field
    // counts as 0.
    const Case cases[] = {{"1", "1", 1.0f, 1.0f}, {"1.", "", 1.0f, 0.0f}, {"0.4", "0.6", 0.0f, 1.0f},
                          {"", "2", 0.0f, 2.0f}, {"0", "0", 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.addep) + "/" + c.adpri);
        // Each case needs its own first and second card. Without a fresh set-up the NEWW cards of
        // the second case would be the third and fourth and be refused.
        SetUp();
        // No case expects -7, so an option that still holds it has not been written.
        WATER_DEPTH_STATE.ROUGHNESS_OPTION = WATER_DEPTH_STATE.AD_LISTING_OPTION = -7.0f;
        ASSERT_EQ(interpret(LOAD, card10("NEWW", {"2", "0", "3.3", "1.0", "0.5", "0", "0"})), 0);
        // The first card of the pair leaves the options alone.
        EXPECT_EQ(WATER_DEPTH_STATE.ROUGHNESS_OPTION, -7.0f);
        ASSERT_EQ(interpret(LOAD, card10("NEWW", {"30", c.addep, c.adpri, "5"}), 2), 0);
        EXPECT_EQ(WATER_DEPTH_STATE.ROUGHNESS_OPTION, c.option);
        EXPECT_EQ(WATER_DEPTH_STATE.AD_LISTING_OPTION, c.listing);
        EXPECT_EQ(NEWWAVE_CARD.NEWWAVE(8), 30.0f);
        EXPECT_EQ(NEWWAVE_CARD.NEWWAVE(11), 5.0f);
    }
    // A refused third card changes nothing.
    ASSERT_EQ(interpret(LOAD, card10("NEWW", {"0", "1", "1"}), 3), -1);
    // The last case left 0, while the refused card carries 1 in the fields of both options, so a
    // card that was stored in spite of the error would show here.
    EXPECT_EQ(WATER_DEPTH_STATE.ROUGHNESS_OPTION, 0.0f);
}

TEST_F(CardCasesTest, AppendedListsDropValuesPastTheirRoom) {
    const std::vector<std::string> seven{"1", "2", "3", "4", "5", "6", "7"};
    // AMP: 28 cards of 7 values, room 196.
    for (int k = 1; k <= 28; ++k) ASSERT_EQ(interpret(LOAD, card10("AMP ", seven)), 0);
    EXPECT_EQ(FREQUENCY_SEA_PARAMETERS.AMP(196), 7.0f);
    // 27 full cards fill 27 * 7 = 189 positions, so position 190 is the first value of card 28.
    EXPECT_EQ(FREQUENCY_SEA_PARAMETERS.AMP(190), 1.0f);
    // OMEG and DENS: two leading values, then 28 cards of 7 values; room 198.
    for (const char* kw : {"OMEG", "DENS"}) {
        // The first card contributes only its first two values. The 99 in the third field must be
        // dropped, or each later value would move up one position.
        ASSERT_EQ(interpret(LOAD, card10(kw, {"0.5", "30", "99"})), 0);
        for (int k = 2; k <= 29; ++k) ASSERT_EQ(interpret(LOAD, card10(kw, seven)), 0);
    }
    EXPECT_EQ(NEWWAVE_CARD.OMEG(1), 0.5f);
    EXPECT_EQ(NEWWAVE_CARD.OMEG(2), 30.0f);
    // The second card starts at position 3, and 2 + 28 * 7 = 198 uses the list up exactly.
    EXPECT_EQ(NEWWAVE_CARD.OMEG(3), 1.0f);
    EXPECT_EQ(NEWWAVE_CARD.OMEG(198), 7.0f);   // position 198 is value 7 of card 29
    EXPECT_EQ(NEWWAVE_CARD.DENS(198), 7.0f);
    EXPECT_EQ(listing(), std::vector<std::string>{});
}

TEST_F(CardCasesTest, FrequencyListWarningsAndLimit) {
    // NOMG 197 on the first card.
    EXPECT_EQ(interpret(LOAD, card10("FRQ ", {"197", "0.1", "0"})), -1);
    // The card is reported for its count of 197 but its values are stored all the same.
    EXPECT_EQ(FREQUENCY_SEA_PARAMETERS.FRQ(1), 197.0f);
    // A later card: NOMG 2, position 6 holds a value, value 3 positive: both warnings, no error.
    CARD_COUNTS.FRQ = 0;
    // Together with the zeroed count this makes the next FRQ card a first card again, with no
    // leftover value that could set off a warning.
    FREQUENCY_SEA_PARAMETERS.FRQ.fill(0.0f);
    EXPECT_EQ(interpret(LOAD, card10("FRQ ", {"2", "0.1", "5"})), 0);
    EXPECT_EQ(interpret(LOAD, card10("FRQ ", {"0.5", "0.6", "0.7"})), 0);
    // The first card holds three leading values, so frequencies start at position 4. With NOMG 2
    // they occupy positions 4 and 5, and the 0.7 at position 6 is the first one too many.
    EXPECT_EQ(FREQUENCY_SEA_PARAMETERS.FRQ(6), 0.7f);
    // A negative or huge NOMG names a position outside the list: empty, no warning.
    for (const char* nomg : {"-50", "1e9"}) {
        CARD_COUNTS.FRQ = 0;
        FREQUENCY_SEA_PARAMETERS.FRQ.fill(0.0f);
        // The result is ignored because the two counts differ: 1e9 is over the limit and adds the
        // last error in the expected listing, while -50 adds no message.
        interpret(LOAD, card10("FRQ ", {nomg, "0.1", "0"}));
        EXPECT_EQ(interpret(LOAD, card10("FRQ ", {"0.5"})), 0);
    }
    const std::vector<std::string> expected{
        " *** ERROR : THE USER DEFINED FREQUENCY No.   IS BEYOND THE MAXIMUM LIMIT.",
        " *** WARNING :USER HAS INPUT NPER/TMIN/TMAX.",
        "              THE EXTRA FREQUENCIES           DEFINED THROUGH FRQ LINES WILL BE OMITTED.",
        " *** WARNING :USER HAS INPUT MORE FREQUENCIES        THAN DEFINED.",
        "              THE EXTRA INPUT FREQUENCIES WILL       BE OMITTED.",
        " *** ERROR : THE USER DEFINED FREQUENCY No.   IS BEYOND THE MAXIMUM LIMIT.",
    };
    EXPECT_EQ(listing(), expected);
}

TEST_F(CardCasesTest, FrequencyListDropsPositionsPast199) {
    // 196 is accepted where 197 was refused in the test before, which fixes the limit on the
    // count.
    EXPECT_EQ(interpret(LOAD, card10("FRQ ", {"196", "0.1", "0"})), 0);
    for (int k = 2; k <= 29; ++k) ASSERT_EQ(interpret(LOAD, card10("FRQ ", {"1", "2", "3", "4", "5", "6", "7"})), 0);
    // Three leading values and 28 cards of seven give 3 + 196 = 199 positions, so the last value
    // of card 29 just fits.
    EXPECT_EQ(FREQUENCY_SEA_PARAMETERS.FRQ(199), 7.0f);
    EXPECT_EQ(interpret(LOAD, card10("FRQ ", {"1"})), -1);   // the 30th card
}

TEST_F(CardCasesTest, TankWindAndConstrainedWave) {
    // Values 4 to 7 are rounded to whole numbers, with halves going away from zero: 0.5 to 1, 7.5
    // to 8 and -1.5 to -2, while 2.49 goes down to 2.
    EXPECT_EQ(interpret(LOAD, card10("TANK", {"10", "20", "15", "0.5", "7.5", "-1.5", "2.49"})), 0);
    const TankParametersBlock& t = TANK_PARAMETERS;
    EXPECT_EQ(t.ACTIVE, 1);
    EXPECT_EQ(t.DIAM, 15.0f);
    EXPECT_EQ(t.PRSW, 1);
    EXPECT_EQ(t.MAXQ, 8);
    EXPECT_EQ(t.WAVOPT, -2);
    EXPECT_EQ(t.CUROPT, 2);
    const std::string wind = card("WIND", 6, {{5, "1"}, {10, "30"}, {10, "90"}, {10, "1.2"}, {10, "10"}, {10, "0.12"},
                                              {5, "7"}, {5, "8"}, {5, "9"}});
    const std::string winx = card("WINX", 6, {{5, "2"}, {10, "31"}, {10, "91"}, {10, "1.3"}, {10, "11"}, {10, "0.13"},
                                              {10, "17.5"}, {5, "8"}, {5, "9"}});
    EXPECT_EQ(interpret_all(LOAD, {wind, winx}), 0);
    // WIND and WINX share one count and one table, so the WINX card becomes row 2. Its seventh
    // field is 10 columns wide instead of 5, which shifts the fields after it.
    EXPECT_EQ(CARD_COUNTS.WIND, 2);
    EXPECT_EQ(WIND_TABLE.WIND(1, 7), 7.0f);
    EXPECT_EQ(WIND_TABLE.WIND(2, 7), 17.5f);
    // A second WAVC card is reported, and still stored and set up.
    const std::string wavc1 = card("WAVC", 6, {{5, "1"}, {10, "100"}});
    const std::string wavc2 = card("WAVC", 6, {{5, "2"}, {10, "200"}});
    EXPECT_EQ(interpret(LOAD, wavc1, 3), 0);
    EXPECT_EQ(interpret(LOAD, wavc2, 4), -1);
    // Unlike a refused GRID or NEWW card, the surplus card replaces the stored values although
    // interpret returned -1.
    EXPECT_EQ(WAVC_VALUES.VALUES(2), 200.0f);
    EXPECT_EQ(CALLS.wavc, 2);
    EXPECT_EQ(listing(), std::vector<std::string>{
                             "      *** ERROR CARD NO   4: ALREADY    1 CARD(S) OF TYPE *WAVC* HAVE BEEN INPUT"});
}

TEST_F(CardCasesTest, MeasuredSeaCardsFillSixteenValuesAndNoMore) {
    // Card 1 numeric (values 1-7), card 2 with a file name (values 4-6), card 3 numeric (7-13).
    EXPECT_EQ(interpret(LOAD, card10("SEAI", {"11", "1", "0", "600", "0.5", "0", "7"})), 0);
    EXPECT_EQ(RUN_CONTROL.LOADFS, 3);
    // The name may stand anywhere in columns 11 to 50, here after three blanks, and the three
    // numbers follow from column 51.
    EXPECT_EQ(interpret(LOAD, "SEAI         waves.dat" + std::string(28, ' ') + field("4") + field("5") + field("6")), 0);
    EXPECT_EQ(SEAIN_CARD.FILE_NAME.trimmed(), "waves.dat");
    EXPECT_EQ(interpret(LOAD, card10("SEAI", {"7", "8", "9", "10", "11", "12", "13"})), 0);
    // Each card starts three positions after the one before: 1, 4, 7, 10, 13 and 16. Card 2
    // therefore replaces the 600, 0.5 and 0 of card 1, and card 3 replaces its value 7.
    const float values[13] = {11, 1, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (int j = 1; j <= 13; ++j) EXPECT_EQ(SEAIN_CARD.VALUES(j), values[j - 1]) << j;
    // Card 4 numeric would write values 10-16: room enough. Card 5 numeric (13-19) is refused.
    EXPECT_EQ(interpret(LOAD, card10("SEAI", {"1", "2", "3", "4", "5", "6", "16"})), 0);
    EXPECT_EQ(SEAIN_CARD.VALUES(16), 16.0f);
    EXPECT_EQ(interpret(LOAD, card10("SEAI", {"99", "99", "99", "99", "99", "99", "99"}), 9), -1);
    // Card 6 with a name (16-18) is refused too, and its name is not taken.
    EXPECT_EQ(interpret(LOAD, "SEAI      other.dat" + std::string(31, ' ') + field("4")), -1);
    // The refused card is dropped as a whole. Its first four values would have had room at
    // positions 13 to 16, but a 99 here would mean that it was stored in part.
    EXPECT_EQ(SEAIN_CARD.VALUES(13), 4.0f);   // still card 4's value 4
    EXPECT_EQ(SEAIN_CARD.FILE_NAME.trimmed(), "waves.dat");
    const auto lines = listing();
    EXPECT_EQ(count_lines(lines, " *** ERROR: SEAIN_CARD exceeds its limit of 16"), 2);
}

TEST_F(CardCasesTest, TestCardEchoesItsFields) {
    EXPECT_EQ(interpret(LOAD, card10("TEST", {"1.5", "", "-2", "3e2"})), 0);
    const auto lines = listing();
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], " ---------------------");
    EXPECT_EQ(count_lines(lines, " ---------------------"), 2);
    // The four fields as texts of 10 characters, each followed by a blank.
    EXPECT_NE(find_line(lines, " CHAR : " + field("1.5") + " " + field("") + " " + field("-2") + " " + field("3e2")), -1);
    EXPECT_NE(find_line(lines, " INT  :           0          0          0          0"), -1);
    // The numbers are read back and compared as values, so the test does not depend on how the
    // REAL line lays them out. The offset of 8 below skips the label, and the assertion before it
    // keeps -1 from being used as an index.
    long real = -1;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(" REAL : ", 0) == 0) real = static_cast<long>(i);
    ASSERT_NE(real, -1);
    float x[4];
    std::sscanf(lines[static_cast<std::size_t>(real)].c_str() + 8, "%g %g %g %g", &x[0], &x[1], &x[2], &x[3]);
    EXPECT_EQ(x[0], 1.5f);
    // A blank field reads as zero, and the exponent form 3e2 is accepted in a fixed field.
    EXPECT_EQ(x[1], 0.0f);
    EXPECT_EQ(x[2], -2.0f);
    EXPECT_EQ(x[3], 300.0f);
}

TEST_F(CardCasesTest, TestCardWithALetterIsAFormatError) {
    EXPECT_EQ(interpret(LOAD, card10("TEST", {"1.5", "abc"}), 7), -1);
    // The error message is the entire listing, so a card that fails its format is not echoed, not
    // even its valid first field.
    EXPECT_EQ(listing(), std::vector<std::string>{
                             "      *** ERROR CARD NO   7: DATA NOT ACCORDING TO FORMAT : (10X,4F10.0)"});
}

}  // namespace
