// Every error and warning of the execution summary, the geometry summary and the listing decimals,
// at print level 0 and at a negative print level of the data check; the print level changes
// nothing but the informational lines; the bounds of the card tables; and whole runs of the
// program that end on the data check.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "datacheck/data_check_summaries.hpp"
#include "datacheck/listing_number_format.hpp"
#include "deck_runner.hpp"
#include "state/deck/control_tables.hpp"
#include "state/run/file_prefixes.hpp"
#include "frame/geometry_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"

namespace {

using namespace deck_test;
using Lines = std::vector<std::string>;

// The simulated-sea card: the rows on time simulation and on option 16 pair it with the depth
// card, as does the random-seed run at the end.
const std::string SEAS = "SEAS    0.       0.0       2.0       1.0       0.0     600.0   12345.0       2.0      0.25";
// The frequency-domain sea, used to show that option 1 is refused outside the time domain.
const std::string SEAF = "SEAF   1.0       2.0       0.0";
// The deterministic wave. It draws no message by itself, so a case that uses it reports only what
// its other cards provoke.
const std::string AIRY = "SEA    1.0  0.0 10.0      12.0       0.0       0.0      30.0     -12.0       0.0";
// Identical to AIRY except for the first value, 5.0 instead of 1.0. That one value makes the wave
// non-Airy, which the warning on option 4 = 2 depends on.
const std::string STOKES = "SEA    5.0  0.0 10.0      12.0       0.0       0.0      30.0     -12.0       0.0";
// Goes ahead of the sea card in each load list built here.
const std::string DPTH = card("DPTH", {100});
const std::string QUIET = card("DBUG", {10, -1});   // print level -1 for the data check

// Builds a deck around the two-node structure. That structure raises no error of its own (rows
// built this way expect status 0), so a status of -1 comes from the cards or block values a case
// adds.
std::vector<std::string> batch(const std::vector<std::string>& control, const std::vector<std::string>& hydro = {},
                               const std::vector<std::string>& load = {}) {
    return deck(control, two_node_structure(), hydro, load);
}
// The position in the list is the option number: opti({0, 0, 0, 2}) sets option 4 to 2. One card
// holds at most seven options; higher ones need the continuation cards of opti_at.
std::string opti(std::initializer_list<double> first_seven) { return card("OPTI", first_seven); }
// OPTI cards with option k (8 to 21) set to v and the others 0.
std::vector<std::string> opti_at(int k, double v) {
    // Slot 0 stays unused so that the index equals the option number. The array ends at 21, so a
    // larger k would write outside it.
    double o[22] = {};
    o[k] = v;
    std::vector<std::string> cards;
    // OPTI cards are positional, so the cards before the wanted one must be present even when they
    // hold only zeros. For k = 17 the loop runs with first = 1, 8 and 15, giving three cards, and
    // the value lands third on the last one. For k = 12 it stops after two cards.
    for (int first = 1; first <= k; first += 7)
        cards.push_back(card("OPTI", {o[first], o[first + 1], o[first + 2], o[first + 3], o[first + 4], o[first + 5], o[first + 6]}));
    return cards;
}
// Works on its own copy, so the caller's list is untouched and can be reused. The added cards go
// last, which keeps a leading QUIET card in front of the cards under test.
std::vector<std::string> with(std::vector<std::string> control, const std::vector<std::string>& more) {
    control.insert(control.end(), more.begin(), more.end());
    return control;
}

// One row of the message table. Rows are filled by position, so a new field must go at the end
// with a default, or every row has to be changed. The deck is stored as a function of the control
// cards because each row is run twice, with and without the print level card.
struct MessageCase {
    const char* name;
    std::function<std::vector<std::string>(const std::vector<std::string>&)> deck_with;  // control cards in
    std::function<void()> before;   // sets a block no card reaches
    Lines lines;                    // consecutive lines, the first non-empty one written once
    bool error;                     // LOGERR true afterwards (else unchanged)
    // Lines that must not be listed at either print level. The default lets a row leave it out.
    std::vector<std::string> absent = {};
};

// The deck functions run after this function has returned. Those that need mode3 or mode4
// therefore capture by copy; a capture by reference would dangle. The others use only their
// argument and the constants of the namespace, so they capture nothing.
std::vector<MessageCase> message_cases() {
    using V = std::vector<std::string>;
    // The third value 3 selects the interface mode, in which NODE, MEMB and DIAM cards are
    // ignored. The second value is ILFSAV: the row with 2 there expects it to be called
    // meaningless.
    const std::string mode3 = card("MODE", {0, 0, 3});
    // Used by the rows that preset IGFSAV to 7 and to 2, values which are errors here.
    const std::string mode4 = card("MODE", {0, 0, 4});
    // Two rows expect no lines at all and are the counterparts of their neighbours. Gravity 1.0 is
    // reported only with option 12 set, and option 16 = 2 only with a simulated sea, so these rows
    // guard against a check that fires without its condition.
    return {
        // Execution summary.
        {"IGFSAV meaningless", [=](const V& c) { return deck(with(c, {mode4})); },
         [] { tuvel::RUN_CONTROL.IGFSAV = 7; }, {"", "    *** ERROR: THE VALUE OF IGFSAV IS MEANINGLESS ***"}, true},
        {"geometry cannot be restored, ISETOP ignored", [=](const V& c) { return deck(with(c, {mode4})); },
         [] { tuvel::RUN_CONTROL.IGFSAV = 2; },
         {"", "    *** ERROR: NOT POSSIBLE TO RESTORE GEOMETRY", "        GEOMETRY SAVE FILE NO LONGER AVAILABLE", "",
          "    *** WARNING: THE VALUE OF ISETOP IS IGNORED WHEN THE GEOMETRY IS TO BE RESTORED FROM THE SAVEFILE ***"},
         true},
        {"IGFSAV reset", [=](const V& c) { return deck(with(c, {mode3})); }, [] { tuvel::RUN_CONTROL.IGFSAV = 1; },
         {"", "    *** WARNING: THE VALUE OF IGFSAV IS SET TO ZERO", "        GEOMETRY SAVE FILE NO LONGER AVAILABLE"},
         false},
        {"ILFSAV meaningless", [](const V& c) { return deck(with(c, {card("MODE", {0, 2, 3})})); }, nullptr,
         {"", "    *** ERROR: THE VALUE OF ILFSAV IS MEANINGLESS ***"}, true},
        {"ISETOP missing", [](const V& c) { return deck(with(c, {card("MODE", {0, 0})})); }, nullptr,
         {"", "    *** ERROR: THE VALUE OF ISETOP MUST BE SET WHEN THE GEOMETRY IS TO BE EXTRACTED FROM THE INTERFACE FILE ***"},
         true},
        {"unit not supported", [](const V& c) { return batch(with(c, with({card("CONS", {1, 1.0})}, opti_at(12, 1)))); },
         nullptr, {"", "    *** ERROR: THE USER INPUT UNIT IS NOT SUPPORTED", "        PLEASE CHECK THE INPUT GRAVITY VALUE"},
         true},
        {"unit not checked without option 12", [](const V& c) { return batch(with(c, {card("CONS", {1, 1.0})})); },
         nullptr, {}, false, {"    *** ERROR: THE USER INPUT UNIT IS NOT SUPPORTED"}},
        {"negative initial load case", [](const V& c) { return batch(with(c, {card("LONO", {-5})})); }, nullptr,
         {"", " *** ERROR: THE INITIAL LOADCASE NUMBER =       -5   MUST BE GREATER THAN ZERO", ""}, true},
        {"option 1 in the frequency domain",
         [](const V& c) { return batch(with(c, {opti({1})}), {}, {DPTH, SEAF}); }, nullptr,
         {" *** ERROR: OPTION (1) IS ONLY AVAILABLE FOR ANALYSIS", " IN THE TIME DOMAIN"}, true},
        {"option 3 in a deterministic run",
         [](const V& c) { return batch(with(c, {opti({0, 0, 1})}), {}, {DPTH, AIRY}); }, nullptr,
         {" *** ERROR: OPTION (3) IS ONLY AVAILABLE FOR ANALYSIS", " IN THE FREQUENCY DOMAIN"}, true},
        {"option 4 = 1 deterministic",
         [](const V& c) { return batch(with(c, {opti({0, 0, 0, 1})}), {}, {DPTH, AIRY}); }, nullptr,
         {"", " *** ERROR: OPTION (4) = 1 IS NOT AVAILABLE FOR DETERMINISTIC ANALYSIS"}, true},
        {"option 4 = 3 time simulation",
         [](const V& c) { return batch(with(c, {opti({0, 0, 0, 3})}), {}, {DPTH, SEAS}); }, nullptr,
         {"", " *** ERROR: OPTION (4) = 1 IS NOT AVAILABLE FOR TIME SIMULATION ANALYSIS"}, true},
        {"option 4 = 2 without Airy waves",
         [](const V& c) { return batch(with(c, {opti({0, 0, 0, 2})}), {}, {DPTH, STOKES}); }, nullptr,
         {"", " *** WARNING: OPTION (4) = 2, MACCAMY-FUCHS IS NOT AVAILABLE FOR NON-AIRY WAVES",
          "     AND WILL NOT BE APPLIED IN CURRENT ANALYSIS"},
         false},
        {"option 15 = 3", [](const V& c) { return batch(with(c, opti_at(15, 3))); }, nullptr,
         {"", "    *** ERROR: INCORRECT VALUE FOR OPTION (15)", "",
          "        VALID OPTIONS ARE 0,1 OR 2, FOR MORE INFORMATION PLEASE REFER TO TUVEL USER MANUAL", "", ""},
         true},
        {"option 15 = -1", [](const V& c) { return batch(with(c, opti_at(15, -1))); }, nullptr,
         {"", "    *** ERROR: INCORRECT VALUE FOR OPTION (15)"}, true},
        {"option 16 = 2 with simulated seas",
         [](const V& c) { return batch(with(c, opti_at(16, 2)), {}, {DPTH, SEAS}); }, nullptr,
         {"", "    *** ERROR : Value of OPTI(16)=  2 is meaningless.", std::string(16, ' ') + "Tuvel will terminate."},
         true},
        {"option 16 = 2 without simulated seas", [](const V& c) { return batch(with(c, opti_at(16, 2))); }, nullptr, {},
         false, {"    *** ERROR : Value of OPTI(16)=  2 is meaningless."}},
        {"negative MFPR diameter",
         [](const V& c) { return batch(with(c, {opti({0, 0, 0, 2})}), {card("MFPR", {-1})}, {DPTH, AIRY}); }, nullptr,
         {"", "  *** ERROR : INCORRECT SPECIFICATION OF 1ST PARAMETER ON CARD MFPR",
          "              NEGATIVE VALUES ARE NOT ACCEPTED"},
         true},
        // Geometry summary.
        {"no nodes",
         [](const V& c) { return deck(c, {card("MEMB", {1, 1, 2, 1}), card("DIAM", {1, 2})}); }, nullptr,
         {"", "    *** ERROR: NO NODE COORDINATES DEFINED ***"}, true},
        {"no members",
         [](const V& c) { return deck(c, {card("NODE", {1, 0, 0, 0}), card("DIAM", {1, 2})}); }, nullptr,
         {"", "    *** ERROR: NO MEMBERS DEFINED ***"}, true},
        {"no diameter categories",
         [](const V& c) { return deck(c, {card("NODE", {1, 0, 0, 0}), card("MEMB", {1, 1, 2, 1})}); }, nullptr,
         {"", "    *** ERROR: UNDEFINED DIAMETER CATEGORIES ARE REFERENCED ON CARD TYPE MEMB ***", "",
          "    *** ERROR: NO DIAMETER CATEGORIES DEFINED ***"},
         true},
        {"undefined category",
         [](const V& c) {
             // Two members refer to category 3 while only category 1 is defined. The message must
             // still appear once, not once per member, because the test counts the first non-empty
             // line.
             return deck(c, {card("NODE", {1, 0, 0, 0}), card("MEMB", {1, 1, 2, 3}), card("MEMB", {2, 1, 2, 3}),
                             card("DIAM", {1, 2})});
         },
         nullptr, {"", "    *** ERROR: UNDEFINED DIAMETER CATEGORIES ARE REFERENCED ON CARD TYPE MEMB ***"}, true},
        {"illegal BAWMG",
         [](const V& c) { return deck(c, two_node_structure() + V{"LEG    1.5       0.3        1.        2."}); },
         nullptr,
         {"", "    *** ERROR: ILLEGAL VALUE SPECIFIED FOR BAWMG PARAMETER ON LEG CARD NO :     1   ***",
          "               VALUE SPECIFIED :  1.500", ""},
         true},
        {"interface mode: NODE before DIAM",
         [=](const V& c) { return deck(with(c, {mode3}), {card("NODE", {1, 0, 0, 0}), card("DIAM", {1, 2})}); },
         nullptr, {"", "    *** WARNING: INFORMATION ON CARD TYPE NODE IS IGNORED IN INTERFACE MODE ***"}, false,
         {"    *** WARNING: INFORMATION ON CARD TYPE DIAM IS IGNORED IN INTERFACE MODE ***"}},
        {"interface mode: MEMB", [=](const V& c) { return deck(with(c, {mode3}), {card("MEMB", {1, 1, 2, 1})}); },
         nullptr, {"", "    *** WARNING: INFORMATION ON CARD TYPE MEMB IS IGNORED IN INTERFACE MODE ***"}, false},
        {"interface mode: DIAM", [=](const V& c) { return deck(with(c, {mode3}), {card("DIAM", {1, 2})}); }, nullptr,
         {"", "    *** WARNING: INFORMATION ON CARD TYPE DIAM IS IGNORED IN INTERFACE MODE ***"}, false},
        // Listing decimals.
        {"decimals meaningless", [](const V& c) { return batch(with(c, opti_at(17, 7))); }, nullptr,
         {"    *** WARNING : Value of OPTI(17) =  7 is meaningless.",
          std::string(18, ' ') + " Default value of 4 has been assumed for decimal place accuracy.", ""},
         false},
        {"time decimals meaningless", [](const V& c) { return batch(with(c, opti_at(17, 75))); }, nullptr,
         {"    *** WARNING : Value of OPTI(17) = 75 is meaningless.",
          std::string(18, ' ') + " Default value of 1 has been assumed for decimal place accuracy for time/phase column.",
          ""},
         false},
    };
}

// Runs each row at both print levels with the same expectations for status and messages, so an
// error or warning that depended on the print level would fail here. Only the check on the
// headings is specific to the negative level.
TEST(SummaryMessages, EveryErrorAndWarningAtLevelZeroAndBelow) {
    for (const MessageCase& c : message_cases()) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (quiet ? ", print level -1" : ", print level 0"));
            // The print level card must be part of the deck itself, ahead of the row's own cards,
            // since the level is read from the input.
            const std::vector<std::string> control = quiet ? std::vector<std::string>{QUIET} : std::vector<std::string>{};
            const DeckRun r = run_deck(c.deck_with(control), {}, c.before);
            // An input error shows in the status, not in the exit code, when a deck goes through
            // run_deck. The whole-program runs in the last test are the ones that exit with 2.
            EXPECT_EQ(r.exit_code, 0);
            EXPECT_EQ(r.status, c.error ? -1 : 0);
            EXPECT_TRUE(r.has_sequence(c.lines));
            // Blank lines occur all over a listing, so they are skipped and the first line with
            // text is counted. The break leaves later lines uncounted; the sequence check above
            // covers them.
            for (const std::string& l : c.lines) {
                if (l.empty()) continue;
                EXPECT_EQ(r.count(l), 1) << l;
                break;
            }
            for (const std::string& l : c.absent) EXPECT_FALSE(r.has(l)) << l;
            // Below 0 nothing informational of the summaries is listed.
            if (quiet) {
                // Headings stand for their sections: if one of them is listed at level -1,
                // informational output has leaked through.
                for (const char* heading : {" S U M M A R Y   O F   I N P U T   S P E C I F I C A T I O N S :",
                                            " PROGRAM EXECUTION:", " UNITS:", " LEG PERMEABILITY FACTORS:",
                                            " MUDPLANE ELEVATION:", " BATCH MODE STRUCTURE DEFENITION:"}) {
                    EXPECT_FALSE(r.has(heading)) << heading;
                }
            }
        }
    }
}

// The settings of the summaries, read from the blocks after the reading.
void settings(Probe& p) {
    // Copies the values into the run's results under labels, which the test below reads back by
    // the same text. A label changed here must be changed there too.
    const tuvel::LoadsFileTableBlock& lf = tuvel::LOADS_FILE_TABLE;
    p.put("files", lf.NFILES);
    p.put("split", lf.SPLIT);
    p.put("letter 3", lf.LETTER(3).view());
    p.put("buoyancy unit", lf.UNIT(tuvel::BUOYANCY_UNIT_ENTRY));
    p.put("growth unit", lf.UNIT(tuvel::GROWTH_WEIGHT_UNIT_ENTRY));
    p.put("d", tuvel::LISTING_NUMBER_FORMAT.DECIMALS);
    p.put("t", tuvel::LISTING_NUMBER_FORMAT.TIME_DECIMALS);
    p.put("LONO", tuvel::RUN_CONTROL.LONO);
    p.put("IGFSAV", tuvel::RUN_CONTROL.IGFSAV);
    p.put("FWAV", tuvel::FILE_PREFIXES.FWAV.view());
}

// Runs one deck with and without the print level card and compares all recorded settings. This
// guards against a setting being made inside a branch that only prints. The fixed values are
// checked on the quiet run alone, since the comparison carries them over to the other.
TEST(SummaryMessages, ANegativePrintLevelKeepsEverySetting) {
    // Option 17 needs three cards, so index 2 exists and holds options 15 to 21. The next
    // statement replaces that card to set option 15 as well.
    std::vector<std::string> options = opti_at(17, 26);
    options[2] = card("OPTI", {2, 0, 26});   // OPTI(15) = 2, OPTI(17) = 26
    const auto run = [&](bool quiet) {
        std::vector<std::string> c = {card("MODE", {0, 1, 3}), "FMOD      model"};
        if (quiet) c.push_back(QUIET);
        // No geometry cards are given, because the interface mode set by the MODE card would only
        // answer them with warnings.
        return run_deck(deck(with(c, options)), settings, [] {
            // Both start values are nonzero on purpose. The test expects 0 for each afterwards,
            // which shows that they were really reset and not just left at zero.
            tuvel::RUN_CONTROL.LONO = 7;
            tuvel::RUN_CONTROL.IGFSAV = 1;
        });
    };
    const DeckRun loud = run(false);
    const DeckRun quiet = run(true);
    EXPECT_EQ(loud.values, quiet.values);
    EXPECT_EQ(loud.status, quiet.status);
    EXPECT_EQ(quiet.integer("files"), 3);
    EXPECT_EQ(quiet.integer("split"), 2);
    EXPECT_EQ(quiet.text("letter 3"), "G");
    EXPECT_EQ(quiet.integer("buoyancy unit"), 1004);
    EXPECT_EQ(quiet.integer("growth unit"), 2004);
    // Option 17 carries two settings in one number: from 26, the units digit gives 6 decimals and
    // the tens digit gives 2 for the time column. The message rows match this: 7 is rejected for
    // the decimals, 75 for the time column.
    EXPECT_EQ(quiet.integer("d"), 6);
    EXPECT_EQ(quiet.integer("t"), 2);
    EXPECT_EQ(quiet.integer("LONO"), 0);
    EXPECT_EQ(quiet.integer("IGFSAV"), 0);
    // The blank in sixth place shows that the prefix ends after "model"; what follows it is not
    // compared.
    EXPECT_EQ(quiet.text("FWAV").substr(0, 6), "model ");
    // The warning of the IGFSAV reset is listed at both levels; the information only at level 0.
    EXPECT_TRUE(quiet.has("    *** WARNING: THE VALUE OF IGFSAV IS SET TO ZERO"));
    // Finding the line in the loud run proves that the text is spelled as the program writes it.
    // Without that, its absence from the quiet run would prove nothing.
    EXPECT_TRUE(loud.has("          THE LOAD FILE NAMES IS: model"));
    EXPECT_FALSE(quiet.has("          THE LOAD FILE NAMES IS: model"));
    EXPECT_FALSE(quiet.has(" (15)  FOR EACH SUPERELEMENT, LOADS WILL BE WRITTEN TO THREE SEPARATE LOAD FILES"));
}

// Stricter than looking for headings: the non-blank lines between the end of the input and the end
// of the data check must be exactly the two lines of the warning, so one extra line of any kind
// fails.
TEST(SummaryMessages, ANegativePrintLevelListsOnlyTheWarningOfTheDecimals) {
    const DeckRun r = run_deck(batch(with({QUIET}, opti_at(17, 7)), {}, {DPTH, AIRY}));
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> text = r.running_text();
    std::size_t i = 0;
    while (i < text.size() && text[i].find("***** END OF DATA INPUT") == std::string::npos) ++i;
    std::vector<std::string> between;
    // The first increment steps over the marker line. If the marker is missing, the index is
    // already at the end, the loop does not run, and the comparison fails on an empty list.
    for (++i; i < text.size() && text[i] != " D A T A C H E C K I N G   F I N I S H E D"; ++i) {
        if (!text[i].empty()) between.push_back(text[i]);
    }
    EXPECT_EQ(between, (Lines{"    *** WARNING : Value of OPTI(17) =  7 is meaningless.",
                              std::string(18, ' ') + " Default value of 4 has been assumed for decimal place accuracy."}));
}

// Sets each count to one more than its table holds, for example 301 for 300 nodes, directly in its
// block instead of supplying that many cards. The run must report the limit and stop listing at
// the last row that exists.
TEST(SummaryMessages, ACountOverItsTableIsReportedAndNoRowPastTheLimitIsListed) {
    struct Case {
        const char* name;
        std::function<void()> set;
        // The NODE case has no NODE cards, so all its table rows stay zero and can be counted by
        // one identical line.
        std::vector<std::string> geometry;
        std::string line;
    } const cases[] = {
        {"NODE", [] { tuvel::GEOMETRY_CARDS.NNODE = 301; }, {card("MEMB", {1, 1, 2, 1}), card("DIAM", {1, 2})},
         " *** ERROR: NODE exceeds its limit of 300"},
        {"TITL", [] { tuvel::RUN_TITLE.COUNT = 6; }, two_node_structure(), " *** ERROR: TITL exceeds its limit of 5"},
        {"ELIM", [] { tuvel::MEMBER_CARD_COUNTS.ELIM = 20001; }, two_node_structure(),
         " *** ERROR: ELIM exceeds its limit of 20000"},
        {"LEG", [] { tuvel::MEMBER_CARD_COUNTS.LEG = 51; }, two_node_structure(),
         " *** ERROR: LEG exceeds its limit of 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeckRun r = run_deck(deck({}, c.geometry), {}, c.set);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.count(c.line), 1);
        if (std::string(c.name) == "NODE") {
            // 300 and not 301: the listing follows the size of the table, not the count that was
            // set.
            EXPECT_EQ(r.count("         0          0.00E+00       0.00E+00       0.00E+00"), 300);
        }
        // The structure brings no LEG rows with other factors, so the 50 rows that fit all show
        // the same three zeros, although the count says 51.
        if (std::string(c.name) == "LEG") {
            // Empty rows: BAWMG 0 gives factors 0.00.
            EXPECT_EQ(r.count_containing("       0.00        0.00        0.00"), 50);
        }
    }
}

// Runs the whole program and checks the order of the listing as well as the exit code: the message
// first, then either the error banner with code 2 or the normal end of the check with code 0.
TEST(SummaryMessages, DataCheckRunsEndOnTheirErrors) {
    const std::string input_errors = " I N P U T   E R R O R S   D E T E C T E D";
    const std::string end_of_check = " E N D   O F   D A T A   C H E C K";
    // Puts CHCK in front of all other control cards, including QUIET, and adds depth and sea so
    // that the deck has load data as well. The list is taken by value, so the insertion stays
    // local.
    const auto check_deck = [](std::vector<std::string> control, const std::string& sea) {
        control.insert(control.begin(), "CHCK");
        return batch(control, {}, {DPTH, sea});
    };
    // The last row has no CHCK card and still expects code 2: an input error ends an ordinary run
    // in the same way.
    struct Case {
        const char* name;
        std::vector<std::string> cards;
        int exit_code;
        std::string reason;
    } const cases[] = {
        {"warnings only", check_deck(opti_at(17, 7), AIRY), 0, "    *** WARNING : Value of OPTI(17) =  7 is meaningless."},
        {"negative load case", check_deck({card("LONO", {-5})}, AIRY), 2,
         " *** ERROR: THE INITIAL LOADCASE NUMBER =       -5   MUST BE GREATER THAN ZERO"},
        {"negative load case at print level -1", check_deck({QUIET, card("LONO", {-5})}, AIRY), 2,
         " *** ERROR: THE INITIAL LOADCASE NUMBER =       -5   MUST BE GREATER THAN ZERO"},
        {"random-seed option", check_deck(opti_at(16, 2), SEAS), 2, "    *** ERROR : Value of OPTI(16)=  2 is meaningless."},
        {"negative load case without CHCK", batch({QUIET, card("LONO", {-5})}, {}, {DPTH, AIRY}), 2,
         " *** ERROR: THE INITIAL LOADCASE NUMBER =       -5   MUST BE GREATER THAN ZERO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeckRun r = run_program(c.cards);
        EXPECT_EQ(r.exit_code, c.exit_code);
        const long reason = r.find(c.reason);
        // Must be an assertion that stops the test. With a missing line reason would be -1, and
        // the order checks below would then pass for any banner or end line found.
        ASSERT_GE(reason, 0);
        const long banner = r.find(input_errors);
        if (c.exit_code == 0) {
            EXPECT_EQ(banner, -1);
            EXPECT_GT(r.find(end_of_check), reason);
        } else {
            // This also covers a missing banner: find then gives -1, which cannot exceed a reason
            // of 0 or more.
            EXPECT_GT(banner, reason);
        }
    }
}

}  // namespace
