// The execution summary on small decks: its blocks, its settings and the cases no card reaches.
// Its error and warning lines are checked, at two print levels, in summary_messages_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datacheck/data_check_summaries.hpp"
#include "datacheck/listing_number_format.hpp"
#include "deck_runner.hpp"
#include "state/run/file_prefixes.hpp"
#include "state/run/run_control.hpp"

namespace {

using namespace deck_test;
using Lines = std::vector<std::string>;

// Pads the keyword to ten columns, so the text begins in column 11: FMOD and model give FMOD, six
// blanks, model. Keywords must not exceed ten characters, since resize would cut them.
std::string text_card(const std::string& keyword, const std::string& text) {
    std::string c = keyword;
    c.resize(10, ' ');
    return c + text;
}

// A SEA card of the first layout: theory code, H 10, T 12, twelve phase steps of 30 degrees.
std::string sea(double theory) {
    // to_string writes 1.0 as 1.000000 and substr keeps the first three characters. With the two
    // blanks chosen below 10, the text 1.0 ends in column 10 and the fixed fields after it begin
    // in column 11. The fields are found by column, so the blanks in these literals count.
    return "SEA  " + std::string(theory < 10 ? "  " : " ") + std::to_string(theory).substr(0, 3) +
           "  0.0 10.0      12.0       0.0       0.0      30.0     -12.0       0.0";
}
// The card that makes a deck a simulated sea. The file usage, option 4 and option 16 tests share
// it, so a changed number here reaches all three.
const std::string SEAS = "SEAS    0.       0.0       2.0       1.0       0.0     600.0   12345.0       2.0      0.25";
// A frequency-domain sea the load data check accepts: one heading, a frequency range and a spectrum.
const std::string SEAF = "SEAF   1.0       0.0       0.0";
// FRQ and SPECTR complete the frequency-domain decks of the option 4 test. SPECTR also goes with
// SEAS in the constrained wave case there.
const std::string FRQ = "FRQ              5.0      20.0       4.0";
const std::string SPECTR = "SPEC     1       6.0      10.0       0.0       0.0       0.0       3.3       2.0";
const std::string OPTIONS_HEADING = " SPECIAL OPTIONS INTENDED FOR COMPARATIVE STUDIES:";

// Option values 1 to 7, 8 to 14 and 15 to 17 on as many OPTI cards as needed.
std::vector<std::string> opti(std::initializer_list<std::pair<int, double>> set) {
    // The index is the option number, so entry 0 stays unused. Three cards of seven values need
    // entries 1 to 21, and keys must stay in that range. Options that are not named go on the card
    // as zero.
    double v[22] = {};
    // Starting at 1 gives at least one card, even when the set is empty or holds only option 1.
    int last = 1;
    for (const auto& [k, x] : set) {
        v[k] = x;
        last = std::max(last, k);
    }
    std::vector<std::string> cards;
    // One card for each started group of seven. For option 12 the loop runs with first = 1 and 8,
    // giving an all-zero card and a second one whose fifth value is option 12. For option 16 it
    // also runs with 15, giving three cards.
    for (int first = 1; first <= last; first += 7) {
        cards.push_back(card("OPTI", {v[first], v[first + 1], v[first + 2], v[first + 3], v[first + 4],
                                      v[first + 5], v[first + 6]}));
    }
    return cards;
}
// A deck of a clean batch run: the given control, hydrodynamic and load cards and a small structure.
std::vector<std::string> batch(const std::vector<std::string>& control, const std::vector<std::string>& hydro = {},
                               const std::vector<std::string>& load = {}) {
    // Supplies the structure that batch mode expects on cards. Tests of interface mode call deck
    // directly with a MODE card and leave the structure out.
    return deck(control, two_node_structure(), hydro, load);
}

// Lines that begin with the text.
int count_starting(const DeckRun& r, const std::string& text) {
    int n = 0;
    // rfind with position 0 can match only at the start of the line, so text further along does
    // not count. The comparison adds 1 or 0.
    for (const auto& l : r.listing) n += l.rfind(text, 0) == 0;
    return n;
}


TEST(ExecutionSummary, TitleBoxAndHeadline) {
    // CHCK and the two TITL cards are both absent from the plain deck at the end of this test,
    // where neither the box nor the data check headline may appear.
    const DeckRun r = run_deck(batch({"CHCK", "TITL First title line", "TITL Second"}));
    EXPECT_EQ(r.status, 0);
    // Every line of the box is 93 characters long: a blank and 92 stars here, and a blank, a star,
    // 90 blanks and a star for the empty line. The framed title comes to the same width: 7 + 72 +
    // 13 + 1.
    const std::string stars = " " + std::string(92, '*');
    const std::string empty = " *" + std::string(90, ' ') + "*";
    const auto framed = [](const std::string& t) {
        // The title text starts right behind the four letters of TITL, so the blank that separates
        // keyword and words is part of the title and has to be put back here.
        std::string body = " " + t;   // column 5 of the card
        body.resize(72, ' ');
        return " *     " + body + std::string(13, ' ') + "*";
    };
    // The sequence starts with the blank line above the box and has seven entries, so box + 7
    // below is the first line after the frame. Searching from there proves that the headline comes
    // after the box and not before it.
    const long box = r.sequence_at({"", stars, empty, framed("First title line"), framed("Second"), empty, stars});
    ASSERT_GE(box, 0);
    EXPECT_GE(r.sequence_at({"", "", "", "", " D A T A C H E C K   G I V E S   F O L L O W I N G", "",
                               " S U M M A R Y   O F   I N P U T   S P E C I F I C A T I O N S :"},
                              box + 7),
              0);
    // The summary opens a new page.
    const long stars_at = r.find(stars);
    // find is used for positions in listing, while positions from sequence_at are used on
    // running_text, so box cannot serve as an index here. The assertion keeps the index three
    // lines up from going negative.
    ASSERT_GE(stars_at, 3);
    // The 1 in the first column is the printer control character for a new page. The page heading
    // stands three lines above the first row of stars.
    EXPECT_EQ(r.listing[static_cast<std::size_t>(stars_at - 3)].rfind("1DATE:", 0), 0u);

    // Without the two kinds of card the summary still has its own title line, which is therefore
    // not part of the data check headline.
    const DeckRun plain = run_deck(batch({}));
    EXPECT_EQ(plain.count(stars), 0);
    EXPECT_FALSE(plain.has(" D A T A C H E C K   G I V E S   F O L L O W I N G"));
    EXPECT_TRUE(plain.has(" S U M M A R Y   O F   I N P U T   S P E C I F I C A T I O N S :"));
}

TEST(ExecutionSummary, InformationBlocks) {
    // Each case runs a deck of its own and looks only at the listing. The status is left
    // unchecked. Blank strings in the expected lines stand for blank listing lines and must match
    // too, which ties a sentence to its place in the block.
    struct Case {
        const char* name;
        std::vector<std::string> cards;
        Lines lines;   // consecutive lines of the listing
    } const cases[] = {
        {"batch structure", deck({}, two_node_structure()),
         {"    THE PROGRAM IS USED IN BATCH MODE.", "",
          "    THE STRUCTURE IS DEFINED ON INPUT CARDS WITH   2 NODES",
          "    AND   1 ELEMENTS OF   1 VARIOUS DIAMETER CATEGORIES."}},
        {"interface parameters", deck({card("MODE", {0, 1, 3})}),
         {"    THE PROGRAM IS USED IN INTERFACE MODE WITH PARAMETERS:", "", "    IGFSAV=0   ILFSAV=1   ISETOP=  3"}},
        {"interface file name", deck({card("MODE", {0, 0, 3}), text_card("FMOD", "model")}),
         {"    THE NAME WHICH WILL BE USED FOR THE DEFAULT PART OF", "          THE INTERFACE FILE NAMES IS: model",
          "", "    GEOMETRY WILL BE STORED ON TEMPORARY FILES DURING EXECUTION.", ""}},
        {"load files take the interface name", deck({card("MODE", {0, 1, 3}), text_card("FMOD", "model")}),
         {"    THE LOADS WILL BE SAVED ON ONE FILE FOR EACH SUPERELEMENT TYPE",
          "    THE NAME WHICH WILL BE USED FOR THE DEFAULT PART OF", "          THE LOAD FILE NAMES IS: model"}},
        {"geometry file ignored", deck({card("MODE", {0, 0, 3}), text_card("FGEO", "geo")}),
         {"", "    GEOMETRY WILL NEITHER BE SAVED OR RESTORED FILE NAME FGEO IS IGNORED.", ""}},
        {"loads not saved", deck({card("MODE", {0, 0, 3}), text_card("FWAV", "loads")}),
         {"", "    LOADS ARE NOT TO BE SAVED, FILE NAME FWAVE IS IGNORED.", ""}},
        {"no interface name", deck({card("MODE", {0, 0, 3})}),
         {"    NO DEFAULT PART OF THE INTERFACE FILE NAMES", ""}},
        {"batch mode ignores file names", deck({text_card("FMOD", "model")}, two_node_structure()),
         {"    BATCH MODE EXECUTION, NO EXTERNAL FILES USED.", "",
          "    FILE NAMES SPECIFIED ON CARD TYPES FMOD/FGEO/FWAVE IGNORED."}},
        {"redefinition listed as given", deck({"EQVL LOADDPTHWDEP(10X,E10.0,F5.0,5E10.0)"}, {}, {}, {card("WDEP", {100})}),
         {"    DATASET   OLD KEYWORD   NEW KEYWORD   NEW FORMAT", "",
          "          LOADDPTHWDEP(10X,E10.0,F5.0,5E10.0)"}},
        {"print switches", deck({card("DBUG", {4, 2.95, 0.95, 12, 0, 1})}),
         {"    ISUB   IPRSW   IPRSW00   IPRSW01   IPRSW02   IPRSW03", "",
          "      4       3        1        12         0         1"}},
        {"user load case", deck({card("LONO", {101})}),
         {"", "    IS USER DEFINED =     101 FOR ALL SUPERELEMENT TYPES", ""}},
    };
    // The values show more than the wording. In the print switch case the card values 2.95 and
    // 0.95 are listed as 3 and 1, so they are rounded to the nearest integer and not cut off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeckRun r = run_deck(c.cards);
        EXPECT_GE(r.sequence_at(c.lines), 0);
    }
}

TEST(ExecutionSummary, FileUsageOfASimulatedSeaAndTheLoadFileNameCopy) {
    // The deck names the interface files with FMOD and has no FWAV card. The load file prefix must
    // therefore come from the interface prefix, and the probe takes both from the program's global
    // block to compare them.
    const DeckRun r = run_deck(deck({card("MODE", {0, 1, 3}), text_card("FMOD", "model")}, {}, {}, {SEAS}),
                               [](Probe& p) {
                                   p.put("FWAV", tuvel::FILE_PREFIXES.FWAV.view());
                                   p.put("FMOD", tuvel::FILE_PREFIXES.FMOD.view());
                               });
    EXPECT_EQ(r.text("FWAV"), r.text("FMOD"));   // all 40 characters
    // The fixed length shows that the comparison above was made on full fields and not on two
    // empty texts. The blank after model in the next check shows that the name is padded.
    EXPECT_EQ(r.text("FWAV").size(), 40u);
    EXPECT_EQ(r.text("FWAV").substr(0, 6), "model ");
    // The SEAS card is what brings in wave kinematics. They go to a temporary file here.
    const long at = r.find("    THE SIMULATED WAVE KINEMATICS WILL BE STORED ON A TEMPORARY FILE DURING EXECUTION.");
    ASSERT_GE(at, 0);
    EXPECT_EQ(r.count_containing("VUR024"), 0);   // ISFSAV 0: no save file
}

TEST(ExecutionSummary, UnitsByConstantsAndOptionTwelve) {
    const std::string basic = "    THE BASIC UNITS ARE: M, KG, SEC., AND ANGLES IN DEGREES.";
    const std::string user = "    THE UNITS ARE USER DEFINED:";
    // The five fluid and gravity lines in the order of the listing. The table below reuses the
    // first one, so gravity has to stay at index 0.
    const Lines si = {"    GRAVITY                   = 9.8100E+00", "    WATER SPECIFIC MASS       = 1.0250E+03",
                      "    WATER KINEMATIC VISCOSITY = 1.1900E-06", "    AIR SPECIFIC MASS         = 1.2260E+00",
                      "    AIR KINEMATIC VISCOSITY   = 1.4620E-05"};
    // The length-scale line is expected in the first and last case only: without CONS when option
    // 12 is 0, and with CONS when it is 1. In the last case 3.2808 is the number of feet in a
    // metre, 1 / 0.3048, and not the ratio of the gravities, 32.2 / 9.81 = 3.2824.
    struct Case {
        const char* name;
        std::vector<std::string> control;
        std::string heading;
        std::string gravity;
        std::string scale;   // empty: no length-scale line
    } const cases[] = {
        {"no CONS, no OPTI", {}, basic, si[0], "    LENGTH SCALE              = 1.0000E+00"},
        {"no CONS, OPTI(12) 1", opti({{12, 1}}), basic, si[0], ""},
        {"CONS in metres, OPTI(12) 0", {card("CONS", {1, 9.81, 1025})}, user, si[0], ""},
        {"CONS in feet, OPTI(12) 1", std::vector<std::string>{card("CONS", {1, 32.2, 1.99})} + opti({{12, 1}}), user,
         "    GRAVITY                   = 3.2200E+01", "    LENGTH SCALE              = 3.2808E+00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeckRun r = run_deck(batch(c.control));
        EXPECT_EQ(r.status, 0);
        // Counting from the UNITS line, the heading is at + 3 and gravity at + 5. The other four
        // properties follow without a gap up to + 9.
        const long at = r.sequence_at({" UNITS:", " ------", "", c.heading, "", c.gravity});
        ASSERT_GE(at, 0);
        // The full set of default properties is compared only for the basic units. The decks with
        // a CONS card are checked on gravity alone.
        if (c.heading == basic) {
            EXPECT_GE(r.sequence_at(si, at + 5), 0);
        }
        // Line + 10 comes directly after the five properties. It holds either the length scale or,
        // when the case expects none, a blank line, so a scale line that should not be there makes
        // the comparison fail.
        const std::string after = r.running_text()[static_cast<std::size_t>(at + 10)];
        EXPECT_EQ(after, c.scale.empty() ? std::string() : c.scale);
    }
}

TEST(ExecutionSummary, InitialLoadCaseBecomesZeroWithoutALonoCard) {
    const std::string highest =
        "    WILL BE THE HIGHEST LOADCASE NUMBER ON THE FEM INTERFACE FILE + 1 FOR EACH SUPERELEMENT TYPE";
    const auto lono = [](Probe& p) { p.put("LONO", tuvel::RUN_CONTROL.LONO); };
    // The run starts from LONO = 7 to show that the zero is really assigned. With a starting value
    // of 0 the check would pass even if nothing were written.
    const DeckRun none = run_deck(batch({}), lono, [] { tuvel::RUN_CONTROL.LONO = 7; });
    EXPECT_EQ(none.integer("LONO"), 0);
    EXPECT_GE(none.sequence_at({" INITIAL LOADCASE NUMBER ON THE LOAD FILES :", " " + std::string(42, '-'), "", highest}), 0);
    // A card with the value 0 has the same effect as no card: the number stays 0 and the sentence
    // about the highest load case is printed.
    const DeckRun zero = run_deck(batch({card("LONO", {0})}), lono);
    EXPECT_EQ(zero.integer("LONO"), 0);
    EXPECT_TRUE(zero.has(highest));
    // A number above zero is kept, and the sentence must then be gone.
    const DeckRun given = run_deck(batch({card("LONO", {101})}), lono);
    EXPECT_EQ(given.integer("LONO"), 101);
    EXPECT_FALSE(given.has(highest));
}

TEST(ExecutionSummary, OptionTexts) {
    // One OPTI card with seven zeros. The card alone brings the heading, while the texts depend on
    // the values.
    const DeckRun zeros = run_deck(batch(opti({{1, 0}})));
    // The 50 dashes are as long as the heading with its leading blank.
    const long heading = zeros.sequence_at({"", OPTIONS_HEADING, std::string(50, '-'), ""});
    ASSERT_GE(heading, 0);
    // This pattern needs a blank before the bracket, so option 17 is looked for separately,
    // without one.
    EXPECT_EQ(count_starting(zeros, " ("), 0);   // no option text
    EXPECT_EQ(count_starting(zeros, "(17)"), 0);
    EXPECT_EQ(zeros.status, 0);

    // The CONS card in metres is needed for the tolerance lines at the end of the block. Option 4
    // is left out because its text depends on the load type, and it has its own test.
    const DeckRun r = run_deck(batch(std::vector<std::string>{card("CONS", {1, 9.81, 1025})} +
                                    opti({{2, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 3}, {10, 1}, {11, 2}, {12, 1}})));
    EXPECT_EQ(r.status, 0);
    // The block is compared as one run of lines, so it also fixes the rising order of the options
    // and the blank lines between them. Options 9 to 12 print their value, and the 3 and the 2
    // tell a printed value from a constant 1. The two adjacent literals of option 11 form a single
    // line; a comma between them would split it.
    const Lines expected = {
        "",
        " (2)  ADDED MASS IS CALCULATED WITH AN ADDED MASS COEFFICIENT OF  1.0",
        "      ( WHICH CORRESPONDS TO  CM = 2.0  FOR ALL MEMBERS )",
        "      INDEPENDENT OF THE  CM  GIVEN FOR FORCE CALCULATION",
        "",
        " (5)  WAVE KINEMATICS ARE WRITTEN TO LOAD FILE",
        "",
        " (6)  BUOYANCY CALCULATED WITH NON-HORIZONTAL WATERPLANE",
        "",
        " (7)  BUOYANCY OF STEEL  N O T  INCLUDED FOR FLOODED MEMBERS",
        "",
        " (8)  ACTUAL ENDS OF MEMBER IS USED AS END NODES, I.E. DO NOT TAKE ECCENTRICITIES INTO ACCOUNT",
        "",
        " (9)  SPECIAL MEMBER LOADS DEBUG PRINT (FOR API) SET TO        3",
        "",
        " (10)  RELAX LIMITATIONS WRT. BREAKING WAVE HEIGHT AND PERIOD        1",
        "",
        " (11)  BUOYANCY LOADS IN GLOBAL Z DIRECTION ARE INCLUDED IN THE DISTRIBUTED MEMBER LOADS TO THE LOADS "
        "INTERFACE FILE        2",
        "",
        " (12)  BUOYANCY LOADS WILL BE INLCUDED FOR MEMBERS LOCATED EXACTLY AT SEABED       1",
        " (12)  THE TOLERANCE USED IS 1.0000E-06 FOR UPPER LIMIT AND 1.0000E-02 FOR LOWER LIMIT",
        "       EXPRESSED IN LENGTH UNIT USED IN THIS MODEL",
    };
    EXPECT_GE(r.sequence_at(expected), 0);

    // Without a CONS card the length unit is not known: no tolerance line.
    const DeckRun bare = run_deck(batch(opti({{12, 1}})));
    // The option text itself does not depend on the CONS card and must still appear.
    EXPECT_TRUE(bare.has(" (12)  BUOYANCY LOADS WILL BE INLCUDED FOR MEMBERS LOCATED EXACTLY AT SEABED       1"));
    EXPECT_EQ(bare.count_containing("THE TOLERANCE USED IS"), 0);
}

TEST(ExecutionSummary, OptionFourByLoadType) {
    // The limit comes from the MFPR card of the last case, where 1.5 is printed with five decimals
    // as 1.50000.
    const std::string mfpr_line =
        "      MEMBERS FOR WHICH DIAMETER IS LESS THAN  1.50000 WILL BE EXCLUDED FROM MACCAMY-FUCHS MODIFICATION";
    // The same option gives a different text for each load type. In the frequency domain the
    // values 1 and 2 differ in their last line: computed phase angles against a force in phase
    // with the particle acceleration. The time simulation deck carries a WAVC card, and its last
    // line speaks of the constrained wave.
    struct Case {
        const char* name;
        int value;
        std::vector<std::string> hydro, load;
        Lines lines;
        int status;
    } const cases[] = {
        {"frequency domain, 2", 2, {}, {SEAF, FRQ, SPECTR},
         {"", " (4)  FORCES ARE CALCULATED ACCORDING TO MAC-CAMY AND FUCHS",
          "      FOR VERTICAL MEMBERS WHERE  CM  IS SPECIFIED AS ZERO",
          "      = 2 THE FORCE IS IN PHASE WITH WAVE PARTICLE ACCELERATION"},
         0},
        {"frequency domain, 1", 1, {}, {SEAF, FRQ, SPECTR}, {"      = 1 THE COMPUTED PHASE ANGLES ARE USED"}, 0},
        {"time simulation, 2, constrained wave", 2, {}, {SEAS, SPECTR, card("LOAS", {0, 600, 1}), "WAVC   1.     300.0      15.0      12.0"},
         {"", " (4)  FOR MEMBERS WITH INCLINATION UP TO 10 DEGREES",
          "      INERTIAL FORCES ARE CALCULATED ACCORDING TO MAC-CAMY AND FUCHS",
          "      THE FORCE IS IN PHASE WITH WAVE PARTICLE ACCELERATION",
          "      MAC-CAMY FUCHS MODIFICATION WILL NOT AFFECT CONSTRAINED WAVE PART"},
         0},
        {"deterministic Airy, 2, MFPR", 2, {card("MFPR", {1.5})}, {sea(1.0)},
         {"", " (4)  FOR SEASTATES DEFINED WITH AIRY WAVES AND MEMBERS WITH INCLINATION UP TO 10 DEGRESS",
          "      INERTIAL FORCES ARE CALCULATED ACCORDING TO MAC-CAMY AND FUCHS",
          "      THE FORCE IS IN PHASE WITH WAVE PARTICLE ACCELERATION", "", mfpr_line},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the water depth, which is put ahead of their own load cards.
        std::vector<std::string> load = {card("DPTH", {100})};
        load.insert(load.end(), c.load.begin(), c.load.end());
        const DeckRun r = run_deck(batch(opti({{4, static_cast<double>(c.value)}}), c.hydro, load));
        EXPECT_GE(r.sequence_at(c.lines), 0);
        EXPECT_EQ(r.status, c.status);
    }
}

TEST(ExecutionSummary, OptionFifteenConfiguresTheLoadFiles) {
    // The value 0 keeps everything in one file on unit 4. With 1, buoyancy and marine growth
    // weight share unit 1004; with 2, the growth weight moves to unit 2004. The values 3 and -1
    // are refused with status -1 and leave the same table as 0.
    struct Case {
        int value;
        int files;
        std::string letters;
        int buoyancy_unit, growth_unit, split;
        int status;
    } const cases[] = {
        {0, 1, "L", 4, 4, 0, 0},
        {1, 2, "WB", 1004, 1004, 1, 0},
        {2, 3, "WBG", 1004, 2004, 2, 0},
        {3, 1, "L", 4, 4, 0, -1},
        {-1, 1, "L", 4, 4, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const DeckRun r = run_deck(batch(opti({{15, static_cast<double>(c.value)}})), [](Probe& p) {
            // The table is a global of the program, so its entries are copied into the result
            // within the probe and compared afterwards.
            const tuvel::LoadsFileTableBlock& lf = tuvel::LOADS_FILE_TABLE;
            p.put("files", lf.NFILES);
            std::string letters;
            // The entries count from 1 to NFILES. Joining the letters in that order checks their
            // number and sequence at once, for example WBG for three files.
            for (int k = 1; k <= lf.NFILES; ++k) letters += lf.LETTER(k).view();
            p.put("letters", letters);
            p.put("buoyancy", lf.UNIT(tuvel::BUOYANCY_UNIT_ENTRY));
            p.put("growth", lf.UNIT(tuvel::GROWTH_WEIGHT_UNIT_ENTRY));
            p.put("split", lf.SPLIT);
        });
        EXPECT_EQ(r.integer("files"), c.files);
        EXPECT_EQ(r.text("letters"), c.letters);
        EXPECT_EQ(r.integer("buoyancy"), c.buoyancy_unit);
        EXPECT_EQ(r.integer("growth"), c.growth_unit);
        EXPECT_EQ(r.integer("split"), c.split);
        EXPECT_EQ(r.status, c.status);
        // The listing names the files in the order BL, GL, WL, while the table holds them as W, B,
        // G. The two orders are checked independently of each other.
        if (c.value == 2) {
            EXPECT_GE(r.sequence_at({"", " (15)  FOR EACH SUPERELEMENT, LOADS WILL BE WRITTEN TO THREE SEPARATE LOAD FILES",
                                       "       THESE FILES WILL CONTAIN FOLLOWING TYPES OF LOAD:", "",
                                       "       BL-FILE : BUOYANCY (INCLUDING MARINE-GROWTH)",
                                       "       GL-FILE : MARINE-GROWTH WEIGHT", "       WL-FILE : WAVE, CURRENT AND WIND"}),
                      0);
        }
        if (c.value == 1) {
            EXPECT_TRUE(r.has(" (15)  FOR EACH SUPERELEMENT, LOADS WILL BE WRITTEN TO TWO SEPARATE LOAD FILES"));
        }
    }
}

TEST(ExecutionSummary, OptionSixteenOnlyWithSimulatedSeas) {
    const std::vector<std::string> load = {card("DPTH", {100}), SEAS};
    // Naming option 16 makes opti write three cards, all of them zero. Unlike the options in
    // OptionTexts, this one prints a text for the value 0 as well, provided the sea is simulated.
    const DeckRun zero = run_deck(batch(opti({{16, 0}, {1, 0}}), {}, load));
    EXPECT_TRUE(zero.has(" (16)  TUVEL WILL GENERATE UNIQUE RANDOM PHASES FOR INPUT SEED SPECIFIED ON SEASIM COMMAND"));
    const DeckRun one = run_deck(batch(opti({{16, 1}}), {}, load));
    EXPECT_GE(one.sequence_at({" (16)  BACKWARD-COMPATIBILITY OPTION FOR RANDOM SEED GENERATION.",
                                 "       SEE DESCRIPTION IN TUVEL USER MANUAL."}),
              0);
    // With a deterministic sea the option is passed over entirely: the value 2 gives neither a
    // text nor an error status.
    const DeckRun deterministic = run_deck(batch(opti({{16, 2}}), {}, {card("DPTH", {100}), sea(1.0)}));
    EXPECT_EQ(deterministic.count_containing("(16)"), 0);
    EXPECT_EQ(deterministic.status, 0);
}

TEST(ExecutionSummary, GeometrySaveSelectorSetDirectly) {
    const auto igfsav = [](Probe& p) { p.put("IGFSAV", tuvel::RUN_CONTROL.IGFSAV); };
    // The MODE card lists IGFSAV, ILFSAV and ISETOP in that order and gives 0 for the first. The
    // value from the third argument is the one the summary meets, which lets the test reach
    // selectors that the card does not supply.
    const DeckRun one = run_deck(deck({card("MODE", {0, 0, 0})}), igfsav, [] { tuvel::RUN_CONTROL.IGFSAV = 1; });
    EXPECT_EQ(one.integer("IGFSAV"), 0);
    // The warning comes before the error because the run goes on with the selector set to zero.
    // Geometry is then taken from the interface file, which needs an ISETOP, and this deck gives
    // 0.
    EXPECT_GE(one.sequence_at({"", "    *** WARNING: THE VALUE OF IGFSAV IS SET TO ZERO",
                                 "        GEOMETRY SAVE FILE NO LONGER AVAILABLE", "",
                                 "    *** ERROR: THE VALUE OF ISETOP MUST BE SET WHEN THE GEOMETRY IS TO BE EXTRACTED "
                                 "FROM THE INTERFACE FILE ***"}),
              0);
    EXPECT_EQ(one.status, -1);
    // The file usage then treats the geometry as neither saved nor restored.
    EXPECT_EQ(one.count_containing("VUR020"), 0);

    // The selector 2 is reported as an error but, unlike 1, is not changed. ISETOP is 4 here, so
    // the complaint about a missing value gives way to the warning that it is ignored.
    const DeckRun two = run_deck(deck({card("MODE", {0, 0, 4})}), igfsav, [] { tuvel::RUN_CONTROL.IGFSAV = 2; });
    EXPECT_EQ(two.integer("IGFSAV"), 2);
    EXPECT_GE(two.sequence_at({"", "    *** ERROR: NOT POSSIBLE TO RESTORE GEOMETRY",
                                 "        GEOMETRY SAVE FILE NO LONGER AVAILABLE", "",
                                 "    *** WARNING: THE VALUE OF ISETOP IS IGNORED WHEN THE GEOMETRY IS TO BE RESTORED "
                                 "FROM THE SAVEFILE ***"}),
              0);
    // The file usage block follows the unchanged selector and still describes the restore, even
    // though an error was reported above.
    EXPECT_TRUE(two.has("    THE GEOMETRY FILE WILL BE RESTORED FROM A SAVEFILE ON UNIT 20 WITH DEFAULT FILE NAME VUR020."));

    // A selector with no meaning is listed as it stands in the parameter line, then reported. The
    // ISETOP warning appears here too, so it is not tied to the value 2.
    const DeckRun seven = run_deck(deck({card("MODE", {0, 0, 4})}), igfsav, [] { tuvel::RUN_CONTROL.IGFSAV = 7; });
    EXPECT_TRUE(seven.has("    IGFSAV=7   ILFSAV=0   ISETOP=  4"));
    EXPECT_TRUE(seven.has("    *** ERROR: THE VALUE OF IGFSAV IS MEANINGLESS ***"));
    EXPECT_TRUE(seven.has("    *** WARNING: THE VALUE OF ISETOP IS IGNORED WHEN THE GEOMETRY IS TO BE RESTORED FROM "
                          "THE SAVEFILE ***"));
    EXPECT_EQ(seven.status, -1);
}

}  // namespace
