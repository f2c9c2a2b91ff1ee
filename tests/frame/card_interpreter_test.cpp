// The card interpreter: keyword lookup, reading a card's values, the set-name layouts, EQVL
// redefinitions, the auxiliary data set, the error lines, and formats given on cards.
#include <chrono>

#include "card_input_fixture.hpp"

using namespace tuvel;
using namespace card_test;

namespace {

const std::string UNKNOWN_CDRG = "      *** ERROR CARD NO   12: UNKNOWN KEYWORD * CDRG *";

std::string numbers(std::initializer_list<const char*> values, std::size_t w = 10) {
    std::string s;
    for (const char* v : values) s += field(v, w);
    return s;
}

}  // namespace

TEST_F(CardInputTest, KeywordsMatchOnAllFourCharactersCaseIncluded) {
    struct Case { int data_set; const char* card; int row; };
    const Case cases[] = {
        {LOAD_GROUP, "SEA ", ROW_SEA},
        {LOAD_GROUP, "SEA", ROW_SEA},          // the image is blank-padded: "SEA "
        {LOAD_GROUP, "sea ", 0},
        {LOAD_GROUP, "SEAX", 0},
        {LOAD_GROUP, "SPEC", ROW_LOAD_SPEC},   // a spectrum card here
        {HYDRODYNAMIC_GROUP, "SPEC", ROW_HYDR_SPEC},  // a member coefficient card here
        {LOAD_GROUP, "CDRG", 0},
        {HYDRODYNAMIC_GROUP, "CDRG     1     0.001       5.0       0.8", ROW_CDRG},  // a table needs a point
        {GEOMETRY_GROUP, "LEG ", ROW_LEG},
        {GEOMETRY_GROUP, "LEG1", 0},
        {GEOMETRY_GROUP, "Node", 0},
        {GEOMETRY_GROUP, "GEOM", 0},
        {CONTROL_GROUP, "NODE", 0},
        {HYDRODYNAMIC_GROUP, "API ", ROW_API},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.data_set) + " " + c.card);
        EXPECT_EQ(interpret(c.data_set, c.card), c.row == 0 ? -1 : 0);
        EXPECT_EQ(CARD_INPUT_AREA.ROW, c.row);
        EXPECT_EQ(CARD_INPUT_AREA.KEYWORD.str(), c.row == 0 ? "****" : std::string(image(c.card).view().substr(0, 4)));
    }
}

TEST_F(CardInputTest, ErrorLinesAdvanceOneLineEach) {
    const FText<4> elim("ELIM");
    const FText<40> format("(10X,7E10.0)");
    int error = 0;
    int lines = LISTING_CONTROL.NLINE;
    UNKNOWN_KEYWORD_ERROR(12, FText<4>("CDRG"), error);
    EXPECT_EQ(LISTING_CONTROL.NLINE, ++lines);
    CARD_FORMAT_ERROR(format, 12, error);
    EXPECT_EQ(LISTING_CONTROL.NLINE, ++lines);
    CARD_COUNT_ERROR(12, 10, FText<4>("DBUG"), error);
    EXPECT_EQ(LISTING_CONTROL.NLINE, ++lines);
    MEMBER_RANGE_ERROR(12, elim, error);
    EXPECT_EQ(LISTING_CONTROL.NLINE, ++lines);
    EXPECT_EQ(error, -1);
    const auto l = listing();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], UNKNOWN_CDRG);
    EXPECT_EQ(l[1], "      *** ERROR CARD NO  12: DATA NOT ACCORDING TO FORMAT : (10X,7E10.0)");
    EXPECT_EQ(l[2], "      *** ERROR CARD NO  12: ALREADY   10 CARD(S) OF TYPE *DBUG* HAVE BEEN INPUT");
    EXPECT_EQ(l[3], "      *** ERROR CARD NO  12: WRONG MEMBER RANGE DEFINITION, CARD TYPE *ELIM*");
}

TEST_F(CardInputTest, ValuesAreReadWithTheRowsFormatUpToItsValueCount) {
    // DBUG has seven fields and yields six values.
    EXPECT_EQ(interpret(CONTROL_GROUP, "DBUG      " + numbers({"1", "2", "3", "4", "5", "6", "7"})), 0);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(CARD_INPUT_AREA.VALUES(k), static_cast<float>(k));
    EXPECT_EQ(CARD_INPUT_AREA.VALUES(7), 0.0f);
    // Only blanks after the keyword: every value 0.
    EXPECT_EQ(interpret(GEOMETRY_GROUP, "NODE"), 0);
    for (int k = 1; k <= MAX_CARD_VALUES; ++k) EXPECT_EQ(CARD_INPUT_AREA.VALUES(k), 0.0f);
    // A letter in a numeric field refuses the card, quoting the format.
    EXPECT_EQ(interpret(GEOMETRY_GROUP, "NODE      " + numbers({"1", "2.0X"})), -1);
    EXPECT_EQ(listing().back(), "      *** ERROR CARD NO  12: DATA NOT ACCORDING TO FORMAT : (10X,7E10.0)");
}

TEST_F(CardInputTest, ConsIsReadInBothPrecisions) {
    EXPECT_EQ(interpret(CONTROL_GROUP, "CONS      " + numbers({"1.0", "32.2", "1.99", "1.1E-5"})), 0);
    EXPECT_EQ(CARD_INPUT_AREA.CONS_VALUES(2), 32.2);
    EXPECT_EQ(CARD_INPUT_AREA.VALUES(2), 32.2f);
    EXPECT_EQ(CARD_INPUT_AREA.CONS_VALUES(4), 1.1e-5);
    EXPECT_NE(CARD_INPUT_AREA.CONS_VALUES(2), static_cast<double>(32.2f));
}

TEST_F(CardInputTest, TextCardsReadTheirColumnsAsText) {
    const std::string tail(30, 'Z');
    EXPECT_EQ(interpret(CONTROL_GROUP, "FMOD      jacket model" + std::string(18, ' ') + tail), 0);
    EXPECT_EQ(CARD_INPUT_AREA.TEXT.str(), "jacket model" + std::string(18, ' ') + tail + std::string(10, ' '));
    // FCOM's format keeps columns 11 to 50 and blanks after them.
    EXPECT_EQ(interpret(CONTROL_GROUP, "FCOM      sea" + std::string(37, ' ') + tail), 0);
    EXPECT_EQ(CARD_INPUT_AREA.TEXT.trimmed(), "sea");
    EXPECT_EQ(interpret(HYDRODYNAMIC_GROUP, "CPRI      COEF      rest"), 0);
    EXPECT_EQ(CARD_INPUT_AREA.CPRI_TEXT.str(), "COEF      ");
}

TEST_F(CardInputTest, LegCardsTellABlankFirstValueFromAWrittenZero) {
    struct Case { const char* columns; int blank; } const cases[] = {{"     ", 1}, {"  0.0", 0}, {"  2.5", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(interpret(GEOMETRY_GROUP, std::string("LEG ") + " " + c.columns + numbers({"1.0"})), 0);
        EXPECT_EQ(CARD_INPUT_AREA.LEG_BLANK, c.blank) << c.columns;
        EXPECT_EQ(CARD_INPUT_AREA.LEG_COLUMNS.str(), c.columns);
        EXPECT_EQ(CARD_INPUT_AREA.VALUES(2), 1.0f);
    }
}

TEST_F(CardInputTest, MemberRangeCardsMayNameASetInstead) {
    const std::string name30 = [] { std::string s = "LEGA1"; s.resize(30, ' '); return s; }();
    // ELIM: the set name in 11-40, values 4 and 5 after it; the member range becomes 0.
    EXPECT_EQ(interpret(GEOMETRY_GROUP, "ELIM      " + name30 + numbers({"3", "2"})), 0);
    EXPECT_EQ(CARD_INPUT_AREA.SET_NAME.str(), "LEGA1   ");
    EXPECT_EQ(CARD_INPUT_AREA.FORMAT.trimmed(), "(10X,A30,4E10.0)");
    const float elim[] = {0, 0, 0, 3, 2};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(CARD_INPUT_AREA.VALUES(k), elim[k - 1]) << k;

    // A longer name is cut to 8 characters.
    EXPECT_EQ(interpret(GEOMETRY_GROUP, "FLOO        LONGSETNAME"), 0);
    EXPECT_EQ(CARD_INPUT_AREA.SET_NAME.str(), "LONGSETN");

    // COND keeps its first two values as numbers; values 3 to 5 become 0, the rest follow the name.
    const std::string cond = "COND      " + numbers({"0.5", "2"}, 5) + "CONDS" + std::string(20, ' ') +
                             numbers({"7", "8", "1"}, 5) + numbers({"9.5", "10.5"});
    EXPECT_EQ(interpret(GEOMETRY_GROUP, cond), 0);
    EXPECT_EQ(CARD_INPUT_AREA.SET_NAME.str(), "CONDS   ");
    const float cv[] = {0.5f, 2, 0, 0, 0, 7, 8, 1, 9.5f, 10.5f};
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(CARD_INPUT_AREA.VALUES(k), cv[k - 1]) << k;

    // Hydrodynamic and load member-range cards with their own layouts.
    EXPECT_EQ(interpret(HYDRODYNAMIC_GROUP, "SPEC SETA" + std::string(11, ' ') + numbers({"1", "2"}, 5) + numbers({"0.7"})), 0);
    EXPECT_EQ(CARD_INPUT_AREA.SET_NAME.str(), "SETA    ");
    EXPECT_EQ(CARD_INPUT_AREA.VALUES(4), 1.0f);
    EXPECT_EQ(CARD_INPUT_AREA.VALUES(6), 0.7f);
    EXPECT_EQ(interpret(LOAD_GROUP, "MPRT      PRINTED" + std::string(23, ' ') + numbers({"1", "1", "4"})), 0);
    EXPECT_EQ(CARD_INPUT_AREA.SET_NAME.str(), "PRINTED ");
    EXPECT_EQ(CARD_INPUT_AREA.VALUES(6), 4.0f);

    // A card read with its row's format has no set name, also right after a set-name card.
    EXPECT_EQ(interpret(GEOMETRY_GROUP, "ELIM      " + numbers({"5", "12"})), 0);
    EXPECT_EQ(CARD_INPUT_AREA.SET_NAME.str(), "        ");
    EXPECT_EQ(CARD_INPUT_AREA.VALUES(1), 5.0f);

    // Neither layout fits: the error quotes the set-name layout; a card without one its own format.
    EXPECT_EQ(interpret(GEOMETRY_GROUP, "ELIM      " + name30 + "  not a number"), -1);
    EXPECT_EQ(interpret(GEOMETRY_GROUP, "NODE      LEGA1"), -1);
    const auto l = listing();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 2], "      *** ERROR CARD NO  12: DATA NOT ACCORDING TO FORMAT : (10X,A30,4E10.0)");
    EXPECT_EQ(l.back(), "      *** ERROR CARD NO  12: DATA NOT ACCORDING TO FORMAT : (10X,7E10.0)");
}

TEST_F(CardInputTest, SeainCardsMayNameAFile) {
    const std::string name = [] { std::string s = "waves/measured.dat"; s.resize(40, ' '); return s; }();
    EXPECT_EQ(interpret(LOAD_GROUP, "SEAI      " + name + numbers({"1", "0.5", "3"})), 0);
    EXPECT_EQ(CARD_INPUT_AREA.SEAIN_NAME, 1);
    EXPECT_EQ(CARD_INPUT_AREA.TEXT.trimmed(), "waves/measured.dat");
    EXPECT_EQ(CARD_INPUT_AREA.VALUES(2), 0.5f);
    EXPECT_EQ(CARD_INPUT_AREA.VALUES(4), 0.0f);
    EXPECT_EQ(interpret(LOAD_GROUP, "SEAI      " + numbers({"1", "2", "3", "4"})), 0);
    EXPECT_EQ(CARD_INPUT_AREA.SEAIN_NAME, 0);
    EXPECT_EQ(CARD_INPUT_AREA.VALUES(4), 4.0f);
    EXPECT_EQ(interpret(LOAD_GROUP, "SEAI      " + name + "   x"), -1);
}

TEST_F(CardInputTest, EqvlGivesARowANewKeywordAndFormat) {
    EXPECT_EQ(interpret(CONTROL_GROUP, "EQVL GEOMNODEKNOT(10X,4E10.0)"), 0);
    ASSERT_EQ(KEYWORD_REDEFINITION_TABLE.COUNT, 1);
    const KeywordRedefinition& r = KEYWORD_REDEFINITION_TABLE.RECORDS(1);
    EXPECT_EQ(r.DATA_SET.str(), "GEOM");
    EXPECT_EQ(r.OLD_KEYWORD.str(), "NODE");
    EXPECT_EQ(r.NEW_KEYWORD.str(), "KNOT");
    EXPECT_EQ(r.FORMAT.trimmed(), "(10X,4E10.0)");

    EXPECT_EQ(interpret(GEOMETRY_GROUP, "NODE      " + numbers({"1", "2", "3", "4"})), -1);
    // The new format reads the same four values from fields of another width.
    EXPECT_EQ(interpret(GEOMETRY_GROUP, "KNOT      " + numbers({"7", "1.5", "2.5", "3.5", "99"})), 0);
    EXPECT_EQ(CARD_INPUT_AREA.ROW, ROW_NODE);
    const float v[] = {7, 1.5f, 2.5f, 3.5f, 0};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(CARD_INPUT_AREA.VALUES(k), v[k - 1]) << k;
    // A format with fewer fields than values: the rest stays 0.
    EXPECT_EQ(interpret(CONTROL_GROUP, "EQVL LOADDPTHWDEP(10X,F10.0)"), 0);
    EXPECT_EQ(interpret(LOAD_GROUP, "WDEP      " + numbers({"100", "3"})), 0);
    EXPECT_EQ(CARD_INPUT_AREA.VALUES(1), 100.0f);
    EXPECT_EQ(CARD_INPUT_AREA.VALUES(2), 0.0f);
    EXPECT_EQ(interpret(LOAD_GROUP, "DPTH      " + numbers({"100"})), -1);
    EXPECT_EQ(listing().back(), "      *** ERROR CARD NO   12: UNKNOWN KEYWORD * DPTH *");
}

TEST_F(CardInputTest, EqvlErrorsCountTowardsTheTenAllowed) {
    EXPECT_EQ(interpret(CONTROL_GROUP, "EQVL TUVEDBUGDBGX(10X,7E10.0)"), -1);
    EXPECT_EQ(interpret(CONTROL_GROUP, "EQVL HYDRXXXYCDRX(10X,7E10.0)"), -1);
    for (int k = 3; k <= 10; ++k) EXPECT_EQ(interpret(CONTROL_GROUP, "EQVL LOADSEGMSEGM(10X,7E10.0)"), 0);
    EXPECT_EQ(interpret(CONTROL_GROUP, "EQVL LOADMOMTMOMX(10X,7E10.0)"), -1);
    EXPECT_EQ(KEYWORD_REDEFINITION_TABLE.COUNT, 11);
    EXPECT_EQ(CARD_TABLE.row(LOAD_GROUP, ROW_MOMT).KEYWORD.str(), "MOMT");  // the 11th is not processed
    const auto l = listing();
    EXPECT_EQ(count_lines(l, " *** ERROR: UNKNOWN DATA SET NAME *TUVE*"), 1);
    EXPECT_EQ(count_lines(l, " *** ERROR: ATTEMPT TO REDEFINE A  NON-EXISTANT CARD TYPE *XXXY*"), 1);
    EXPECT_EQ(l.back(), "      *** ERROR CARD NO  12: ALREADY   10 CARD(S) OF TYPE *EQVL* HAVE BEEN INPUT");
    EXPECT_EQ(count_lines(l, ""), 2);  // each of the two EQVL errors starts with an empty line
}

TEST_F(CardInputTest, AuxiliaryCardsCountAsWavcCards) {
    EXPECT_EQ(interpret(7, "ANY CARD 1.0"), 0);
    EXPECT_EQ(WAVC_VALUES.COUNT, 1);
    EXPECT_EQ(CALLS.wavc, 1);
    EXPECT_EQ(CARD_INPUT_AREA.ROW, 0);
    EXPECT_EQ(interpret(7, "WAVC"), -1);
    EXPECT_EQ(WAVC_VALUES.COUNT, 2);
    EXPECT_EQ(CALLS.wavc, 2);  // set up again after the count error
    EXPECT_EQ(listing().back(), "      *** ERROR CARD NO  12: ALREADY    1 CARD(S) OF TYPE ****** HAVE BEEN INPUT");
}

// Formats given on EQVL cards are input: a format the card reader cannot use is a format error of
// every card read with it, quoted in the error line, and never a crash or a long run.
TEST_F(CardInputTest, UnusableFormatsFromCardsAreFormatErrors) {
    const char* bad[] = {
        "(10X,4A10)",                        // a text descriptor for numbers
        "(10X,4I10)",                        // not a card descriptor
        "(10X,'LIT',4F10.0)",                // literal
        "(10X,4E10.0",                       // unclosed
        "10X,4E10.0)",                       // no opening parenthesis
        "(10X,4F10)",                        // F without decimals
        "(10X,4F0.0)",                       // zero width
        "(10X,F999999999.0)",                // width beyond the card
        "(999999999X,F5.0)",                 // skip beyond the card
        "(100(100(100(100(100X)))),F5.0)",   // repeats beyond any card
        "(10X,4E10.0) trailing",             // text after the format
        "()",
        "",
    };
    int lines = 0;
    for (const char* f : bad) {
        SCOPED_TRACE(f);
        CARD_TABLE = CardTableBlock{};
        const std::string eqvl = std::string("EQVL GEOMNODEKNOT") + f;
        EXPECT_EQ(interpret(CONTROL_GROUP, eqvl), 0);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(interpret(GEOMETRY_GROUP, "KNOT      " + numbers({"1", "2", "3", "4"})), -1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        ++lines;
        KEYWORD_REDEFINITION_TABLE = KeywordRedefinitionTableBlock{};
    }
    // A text card given numeric descriptors, and a numeric card given a text descriptor.
    EXPECT_EQ(interpret(CONTROL_GROUP, "EQVL HYDRCPRICPRX(10X,F10.0)"), 0);
    EXPECT_EQ(interpret(HYDRODYNAMIC_GROUP, "CPRX      1.0"), -1);
    const auto l = listing();
    ASSERT_EQ(static_cast<int>(l.size()), lines + 1);
    EXPECT_EQ(l[0], "      *** ERROR CARD NO  12: DATA NOT ACCORDING TO FORMAT : (10X,4A10)");
    EXPECT_EQ(l[9], "      *** ERROR CARD NO  12: DATA NOT ACCORDING TO FORMAT : (100(100(100(100(100X)))),F5.0)");
    EXPECT_EQ(l.back(), "      *** ERROR CARD NO  12: DATA NOT ACCORDING TO FORMAT : (10X,F10.0)");
}

TEST(CardFormats, WhatACardMayBeReadWith) {
    struct Case { const char* format; bool numbers; bool usable; } const cases[] = {
        {"(10X,7E10.0)", true, true},
        {"(10X, 3F10.0)", true, true},
        {"(10X,E10.0,F10.0,E10.0,f10.0,f5.0)", true, true},
        {"(6X,F4.0,2(E10.0,F5.0))", true, true},
        {"(10X,E10.3E2)", true, true},
        {"(100X,100F1.0)", true, true},
        {"(10X,A10)", false, true},
        {"(10X,A)", false, true},
        {"(10X,A10)", true, false},
        {"(10X,F10.0)", false, false},
        {"(101X,F5.0)", true, false},
        {"(10X,101F1.0)", true, false},
        {"(0X,F5.0)", true, false},
        {"(10X,D10.0)", true, false},
        {"(10X,G10.0)", true, false},
        {"(T10,F5.0)", true, false},
        {"(10X,F5.0/F5.0)", true, false},
        {"(X,F5.0)", true, false},
        {"(10(10(10(10X))),F5.0)", true, false},  // 10000 descriptors in one pass
        {"(10(10(10X)),F5.0)", true, true},
    };
    for (const Case& c : cases) EXPECT_EQ(CARD_FORMAT_USABLE(c.format, c.numbers), c.usable) << c.format;
}
