// The control cards: what each stores, and the cards refused past their limits.
#include <cmath>
#include <functional>

#include "card_input_fixture.hpp"

using namespace tuvel;
using namespace card_test;

namespace {

// Lays the values side by side in fields of w columns. After a ten-column start such as "MODE
// ", the first value therefore begins in column 11.
std::string numbers(std::initializer_list<const char*> values, std::size_t w = 10) {
    std::string s;
    for (const char* v : values) s += field(v, w);
    return s;
}

// Ten blanks put the text at column 11 and leave room for the keyword.
std::string text_at_11(const std::string& text) { return "          " + text; }

// Overwrites the first four characters, so text placed by text_at_11 keeps its columns. The rest
// must have at least four characters, or substr throws.
std::string with_keyword(const char* keyword, const std::string& rest) { return std::string(keyword) + rest.substr(4); }

// The cards are interpreted in order on freshly reset blocks, and check then looks at what they
// stored.
struct Case {
    const char* name;
    std::vector<std::string> cards;
    int error;                      // error status after the cards
    std::function<void()> check;
};

}  // namespace

TEST_F(CardInputTest, ControlCardsStoreTheirValues) {
    const Case cases[] = {
        {"CHCK", {"CHCK"}, 0, [this] { EXPECT_EQ(data_check_, -1); }},
        {"CONS without value 1", {"CONS      " + numbers({"", "32.2", "1.99", "1", "1", "1"})}, 0,
         [] {
             // A default-constructed block gives the expected values: with value 1 left out, the
             // 32.2 and 1.99 on the card must not replace the defaults.
             const PhysicalConstantsBlock si;
             EXPECT_EQ(PHYSICAL_CONSTANTS.G, si.G);
             EXPECT_EQ(PHYSICAL_CONSTANTS.RHOW4, si.RHOW4);
             EXPECT_EQ(PHYSICAL_CONSTANTS.VISCA, si.VISCA);
             EXPECT_EQ(PHYSICAL_CONSTANTS.USER_DEFINED, 0);
             EXPECT_EQ(UNIT_FACTORS.LENGTH_INDEX, UnitFactorsBlock{}.LENGTH_INDEX);
         }},
        {"CONS in feet and pounds", {"CONS      " + numbers({"1.0", "32.2", "1.99"})}, 0,
         [] {
             const PhysicalConstantsBlock& c = PHYSICAL_CONSTANTS;
             EXPECT_EQ(c.USER_DEFINED, -1);
             EXPECT_EQ(c.G, 32.2);  // read in double precision, not the widened single
             EXPECT_EQ(c.G4, 32.2f);
             EXPECT_EQ(c.RHOW, 1.99);
             EXPECT_EQ(c.RHOW4, 1.99f);
             // The card stops after three values, and the constants it leaves out are expected as
             // zero.
             EXPECT_EQ(c.VISCW, 0.0);
             EXPECT_EQ(c.RHOA4, 0.0f);
             EXPECT_EQ(c.VISCA, 0.0);
             EXPECT_EQ(UNIT_FACTORS.LENGTH_INDEX, 2);                  // feet
             EXPECT_FLOAT_EQ(UNIT_FACTORS.NEWTONS_PER_UNIT, 4.4482217f);  // LBF
         }},
        {"MODE 1, 0, 3", {"MODE      " + numbers({"1", "0", "3"})}, 0,
         [] {
             EXPECT_EQ(RUN_CONTROL.IGFSAV, 0);
             EXPECT_EQ(RUN_CONTROL.ILFSAV, 0);
             EXPECT_EQ(RUN_CONTROL.LOAD_FILE, 0);
             EXPECT_EQ(RUN_CONTROL.ISETOP, 3);
             // IMODE is 1 here and also in the 0.49 case, whose first value is 0, so it does not
             // simply copy that value.
             EXPECT_EQ(RUN_CONTROL.IMODE, 1);
         }},
        {"MODE 0.5 rounds up, 2.95 + 0.1 truncates", {"MODE      " + numbers({"7", "0.5", "2.95"})}, 0,
         [] {
             // The second value is rounded, so 0.5 gives 1, and LOAD_FILE becomes -1 with it. The
             // third has 0.1 added and is cut: 2.95 gives 3.05, then 3.
             EXPECT_EQ(RUN_CONTROL.ILFSAV, 1);
             EXPECT_EQ(RUN_CONTROL.LOAD_FILE, -1);
             EXPECT_EQ(RUN_CONTROL.ISETOP, 3);
             EXPECT_EQ(RUN_CONTROL.IGFSAV, 0);
         }},
        {"MODE 0.49", {"MODE      " + numbers({"0", "0.49"})}, 0,
         [] {
             // Just below the half the second value rounds to 0, and LOAD_FILE stays off. Together
             // with the 0.5 case this pins the boundary.
             EXPECT_EQ(RUN_CONTROL.ILFSAV, 0);
             EXPECT_EQ(RUN_CONTROL.LOAD_FILE, 0);
             EXPECT_EQ(RUN_CONTROL.IMODE, 1);
         }},
        {"FMOD", {with_keyword("FMOD", text_at_11("  jacket model"))}, 0,
         [] { EXPECT_EQ(FILE_PREFIXES.FMOD.trimmed(), "jacket"); }},
        {"FMOD blank", {"FMOD"}, 0, [] { EXPECT_EQ(FILE_PREFIXES.FMOD.trimmed(), ""); }},
        {"FGEO", {with_keyword("FGEO", text_at_11("  geo file" + std::string(30, ' ') + "beyond"))}, 0,
         [] { EXPECT_EQ(FILE_PREFIXES.FGEO.str(), "  geo file" + std::string(30, ' ')); }},
        {"FWAV formatted", {with_keyword("FWAV", text_at_11("loads extra" + std::string(29, ' ') + " FORMATTED"))}, 0,
         [] {
             // "loads extra" and 29 blanks fill columns 11 to 50, so " FORMATTED" falls in columns
             // 51 to 60. The prefix is cut at the first blank after the name, whereas FGEO above
             // keeps its forty columns whole, inner and leading blanks included.
             EXPECT_EQ(FILE_PREFIXES.FWAV.trimmed(), "loads");
             EXPECT_EQ(FILE_SETTINGS.FORMATTED_LOADS, -1);
         }},
        {"FWAV lower case", {with_keyword("FWAV", text_at_11("loads" + std::string(35, ' ') + "formatted"))}, 0,
         [] { EXPECT_EQ(FILE_SETTINGS.FORMATTED_LOADS, 0); }},
        {"FWAV without form", {with_keyword("FWAV", text_at_11("loads"))}, 0,
         [] {
             // Without the word in columns 51 to 60 the prefix is stored all the same, and the
             // flag stays 0.
             EXPECT_EQ(FILE_PREFIXES.FWAV.trimmed(), "loads");
             EXPECT_EQ(FILE_SETTINGS.FORMATTED_LOADS, 0);
         }},
        {"LONO 12.9", {"LONO      " + numbers({"12.9"})}, 0, [] { EXPECT_EQ(RUN_CONTROL.LONO, 12); }},
        {"LONO -3.5", {"LONO      " + numbers({"-3.5"})}, 0, [] { EXPECT_EQ(RUN_CONTROL.LONO, -3); }},
        {"one OPTI", {"OPTI      " + numbers({"1.9", "2", "3", "4", "5", "6", "-7.9"})}, 0,
         [] {
             for (int k = 1; k <= 6; ++k) EXPECT_EQ(RUN_CONTROL.OPTI(k), k == 1 ? 1 : k);
             // The fraction is cut toward zero, not rounded: -7.9 gives -7, as 1.9 gives 1.
             EXPECT_EQ(RUN_CONTROL.OPTI(7), -7);
             // One card fills seven of the 21 entries; the rest keep their zeros.
             for (int k = 8; k <= 21; ++k) EXPECT_EQ(RUN_CONTROL.OPTI(k), 0);
             EXPECT_EQ(SEAIN_FFT_STATE.OWN_TRANSFORM, 0);
         }},
        {"three OPTI",
         {"OPTI      " + numbers({"1", "2", "3", "4", "5", "6", "7"}),
          "OPTI      " + numbers({"8", "9", "10", "11", "12", "13", "14"}),
          "OPTI      " + numbers({"15", "16", "17", "18", "19", "20", "21"})},
         0,
         [] {
             // Successive cards continue where the last one stopped: the second fills entries 8 to
             // 14, the third 15 to 21.
             for (int k = 1; k <= 21; ++k) EXPECT_EQ(RUN_CONTROL.OPTI(k), k);
             // The value matches entry 14, the last on the second card. With one card that entry
             // is 0, and so is OWN_TRANSFORM above.
             EXPECT_EQ(SEAIN_FFT_STATE.OWN_TRANSFORM, 14);
         }},
        {"MDBG", {"MDBG      " + numbers({"1.9", "-2.9", "3", "4", "5", "6"}) + numbers({"7.5", "8"}, 5)}, 0,
         [] {
             // Six fields of ten columns are followed by two of five, in columns 71 to 80.
             // Fractions are cut toward zero, so -2.9 gives -2 and 7.5 gives 7.
             const int v[] = {1, -2, 3, 4, 5, 6, 7, 8};
             EXPECT_EQ(MDBG_TABLE.COUNT, 1);
             for (int k = 1; k <= 8; ++k) EXPECT_EQ(MDBG_TABLE.VALUES(1, k), v[k - 1]);
         }},
        {"FCOM", {with_keyword("FCOM", text_at_11("  seaComp more" + std::string(26, ' ') + "after50"))}, 0,
         [] { EXPECT_EQ(SEAIN_CARD.COMP_PREFIX.trimmed(), "seaComp"); }},
        {"MWIA", {"MWIA      " + numbers({"1E-3", "49.5", "2E-3", "-1.5"}) + numbers({"0.5"}, 5)}, 0,
         [] {
             // Unlike OPTI and MDBG, whole numbers here are rounded with halves going away from
             // zero: 49.5 gives 50, -1.5 gives -2 and 0.5 gives 1.
             const NewwaveSettingsBlock& s = NEWWAVE_SETTINGS;
             EXPECT_EQ(s.TOLERANCE1, 1e-3f);
             EXPECT_EQ(s.ITERATION_LIMIT, 50);
             EXPECT_EQ(s.TOLERANCE2, 2e-3f);
             EXPECT_EQ(s.OPTION, -2);
             EXPECT_EQ(s.UNIT_FLAG, 1);
             EXPECT_EQ(CALLS.newwave, 1);
         }},
        {"PLOT", {"PLOT      anything at all"}, 0, [] { EXPECT_EQ(CALLS.newwave, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Card counts live in the shared blocks. Without this reset, a second MODE or FMOD case
        // would be refused as past its limit.
        reset_blocks();
        CALLS = Calls{};
        data_check_ = 0;
        int error = 0;
        // Errors are negative, so the minimum keeps a failure from an early card even when a later
        // card returns 0.
        for (const std::string& card : c.cards) error = std::min(error, interpret(CONTROL_GROUP, card));
        EXPECT_EQ(error, c.error);
        c.check();
    }
}

TEST_F(CardInputTest, DbugRowsAndTheEleventhCard) {
    for (int n = 1; n <= 11; ++n) {
        const std::string v = std::to_string(n);
        // The card numbers run from 31 to 41, which is why the message for the refused eleventh
        // card names 41.
        const int error = interpret(CONTROL_GROUP, "DBUG      " + numbers({v.c_str(), "2", "3", "4", "5", "6", "7"}), 30 + n);
        EXPECT_EQ(error, n <= 10 ? 0 : -1) << n;
    }
    // The refused card is counted too, so NDBUG can exceed the ten rows that hold data.
    EXPECT_EQ(DBUG.NDBUG, 11);
    // Row n begins with n, so a row overwritten by the eleventh card or stored in the wrong place
    // would show.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(DBUG.VALUES(n, DBUG_ISUB), static_cast<float>(n));
        for (int k = 2; k <= 6; ++k) EXPECT_EQ(DBUG.VALUES(n, k), static_cast<float>(k));
    }
    EXPECT_EQ(listing().back(), "      *** ERROR CARD NO  41: ALREADY   10 CARD(S) OF TYPE *DBUG* HAVE BEEN INPUT");
}

// A DBUG value that no whole number of the int range can be is a card error; the card is neither
// counted nor stored. Values just inside the range are kept.
TEST_F(CardInputTest, DbugValuesPastTheIntRangeAreRefused) {
    // The accepted card has two ten-character numbers with no blank between them, so they can be
    // told apart by column alone.
    const struct Case {
        const char* card;
        int error;
    } cases[] = {
        {"DBUG      1E20", -1},
        {"DBUG            3.     -1E38", -1},
        {"DBUG      3.        3E9", -1},
        {"DBUG      3.        2.147483E9-2.14748E9", 0},
    };
    int number = 10;
    std::vector<std::string> errors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        const int before = DBUG.NDBUG;
        EXPECT_EQ(interpret(CONTROL_GROUP, c.card, ++number), c.error);
        // A value out of range leaves the counter as it was, unlike a card past the limit, which
        // is counted.
        EXPECT_EQ(DBUG.NDBUG, before + (c.error == 0 ? 1 : 0));
        if (c.error != 0)
            errors.push_back("      *** ERROR CARD NO  " + std::to_string(number) + ": VALUE OUT OF RANGE : " + c.card);
    }
    // Single precision has steps of 128 at this size, so 2147483000 is stored as 2147483008 and
    // -2147480000 as -2147480064. Both still fit in an int.
    EXPECT_EQ(DBUG.VALUES(DBUG.NDBUG, 2), 2147483008.0f);
    EXPECT_EQ(DBUG.VALUES(DBUG.NDBUG, 3), -2147480064.0f);
    const std::vector<std::string> lines = listing();
    // Stepping back from the end of the listing needs at least this many lines.
    ASSERT_GE(lines.size(), errors.size());
    // The accepted card comes last, so comparing the end of the listing also shows that it wrote
    // no line.
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(errors.size()), lines.end()), errors);
}

TEST_F(CardInputTest, TitleLinesAreNineteenWordsOfColumnsFiveToEighty) {
    std::string line1 = "TITL";
    // The letter makes all 19 words differ, since the digit starts again at 0 from the eleventh. A
    // word stored in the wrong place therefore cannot pass.
    for (int i = 0; i < 19; ++i) line1 += std::string(1, static_cast<char>('a' + i)) + "bc" + std::to_string(i % 10);
    // Four keyword columns and 19 * 4 = 76 text columns end at column 80, so this text starts at
    // 81 and must not be stored.
    line1 += "IGNORED";
    EXPECT_EQ(interpret(CONTROL_GROUP, line1), 0);
    EXPECT_EQ(interpret(CONTROL_GROUP, "TITL Second line"), 0);
    EXPECT_EQ(RUN_TITLE.COUNT, 2);
    // Word i starts at offset 4 * i, so word 1 is columns 5 to 8.
    for (int i = 1; i <= 19; ++i) EXPECT_EQ(RUN_TITLE.WORDS(1, i).str(), line1.substr(static_cast<std::size_t>(4 * i), 4));
    // The blank after the keyword is column 5 and belongs to the first word.
    EXPECT_EQ(RUN_TITLE.WORDS(2, 1).str(), " Sec");
    EXPECT_EQ(RUN_TITLE.WORDS(2, 2).str(), "ond ");
    for (int n = 3; n <= 6; ++n) EXPECT_EQ(interpret(CONTROL_GROUP, "TITL line " + std::to_string(n)), n <= 5 ? 0 : -1);
    EXPECT_EQ(RUN_TITLE.COUNT, 6);
    // The fifth line holds " lin" and then "e 5", padded with a blank to four characters. It must
    // survive the refused sixth card.
    EXPECT_EQ(RUN_TITLE.WORDS(5, 2).str(), "e 5 ");
}

// Cards past their limit are refused, counted, and store nothing; no table is written past its end.
TEST_F(CardInputTest, CardsPastTheirLimitStoreNothing) {
    // The two cards carry different values, so that unchanged can tell whether the second one
    // overwrote the first.
    struct Limit { const char* first; const char* second; int limit; std::function<int()> count; std::function<void()> unchanged; };
    // These strings are named variables because the table below keeps pointers into them;
    // temporaries would be gone before the loop runs.
    const std::string mode1 = "MODE      " + numbers({"0", "1", "4"}), mode2 = "MODE      " + numbers({"0", "0", "9"});
    const std::string mwia1 = "MWIA      " + numbers({"1", "10"}), mwia2 = "MWIA      " + numbers({"2", "20"});
    const std::string lono1 = "LONO      " + numbers({"5"}), lono2 = "LONO      " + numbers({"6"});
    const Limit limits[] = {
        {mode1.c_str(), mode2.c_str(), 1,
         [] { return CARD_COUNTS.MODE; }, [] { EXPECT_EQ(RUN_CONTROL.ISETOP, 4); }},
        {"FMOD      first", "FMOD      second", 1, [] { return CARD_COUNTS.FMOD; },
         [] { EXPECT_EQ(FILE_PREFIXES.FMOD.trimmed(), "first"); }},
        {"FGEO      first", "FGEO      second", 1, [] { return CARD_COUNTS.FGEO; },
         [] { EXPECT_EQ(FILE_PREFIXES.FGEO.trimmed(), "first"); }},
        {"FWAV      first", "FWAV      second", 1, [] { return CARD_COUNTS.FWAV; },
         [] { EXPECT_EQ(FILE_PREFIXES.FWAV.trimmed(), "first"); }},
        {lono1.c_str(), lono2.c_str(), 1, [] { return CARD_COUNTS.LONO; },
         [] { EXPECT_EQ(RUN_CONTROL.LONO, 5); }},
        {"FCOM      first", "FCOM      second", 1, [] { return SEAIN_CARD.FCOM_COUNT; },
         [] { EXPECT_EQ(SEAIN_CARD.COMP_PREFIX.trimmed(), "first"); }},
        {mwia1.c_str(), mwia2.c_str(), 1, [] { return NEWWAVE_SETTINGS.MWIA_COUNT; },
         [] {
             EXPECT_EQ(NEWWAVE_SETTINGS.ITERATION_LIMIT, 10);
             // The refused card must not trigger the newwave call again.
             EXPECT_EQ(CALLS.newwave, 1);
         }},
    };
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.first);
        reset_blocks();
        CALLS = Calls{};
        EXPECT_EQ(interpret(CONTROL_GROUP, l.first, 3), 0);
        EXPECT_EQ(interpret(CONTROL_GROUP, l.second, 4), -1);
        // Both cards are counted, although the second was refused.
        EXPECT_EQ(l.count(), 2);
        l.unchanged();
    }
    // OPTI: the fourth card; MDBG: the eleventh.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(interpret(CONTROL_GROUP, "OPTI      " + numbers({"9", "9", "9", "9", "9", "9", "9"})), n <= 3 ? 0 : -1);
    // The blocks are not reset after the loop. Its last case read MWIA cards alone, so the OPTI
    // and MDBG counts still start from zero.
    EXPECT_EQ(CARD_COUNTS.OPTI, 4);
    for (int n = 1; n <= 11; ++n) EXPECT_EQ(interpret(CONTROL_GROUP, "MDBG      " + numbers({"1"})), n <= 10 ? 0 : -1);
    EXPECT_EQ(MDBG_TABLE.COUNT, 11);
    const auto l = listing();
    // The number 4 is the one passed with the second card in the loop.
    EXPECT_EQ(count_lines(l, "      *** ERROR CARD NO   4: ALREADY    1 CARD(S) OF TYPE *MODE* HAVE BEEN INPUT"), 1);
    // The OPTI and MDBG cards were interpreted without a card number, and the message then shows
    // 12.
    EXPECT_EQ(count_lines(l, "      *** ERROR CARD NO  12: ALREADY    3 CARD(S) OF TYPE *OPTI* HAVE BEEN INPUT"), 1);
    EXPECT_EQ(count_lines(l, "      *** ERROR CARD NO  12: ALREADY   10 CARD(S) OF TYPE *MDBG* HAVE BEEN INPUT"), 1);
}
