// The sample decks of the cards run by the built program, each in a fresh working directory, and a
// deck with a refused card, which ends the run with the input-error exit code.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"

namespace {

std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && l.back() == ' ') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

int count_containing(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
}

struct DeckRun {
    int exit_code = -1;
    std::vector<std::string> listing;
    std::vector<std::string> trf;
    std::vector<std::string> cards;   // the card file of administrative data "S1.FEM", when written
    std::vector<std::string> files;   // the names of the files in the run's directory, sorted
    std::vector<std::string> kprt;    // the kinematics of sea state 1, "KPRT_IDSEAS1.csv", when written
};

// Runs the program on the deck text in a fresh directory (prepared by the caller's step).
DeckRun run_deck(const std::string& deck_text, const std::function<void(const std::string&)>& prepare = {}) {
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    std::ofstream(d + "/deck.inp") << deck_text;
    if (prepare) prepare(d);
    const std::string cmd = "cd '" + d + "' && '" + std::string(TUVEL_BINARY_DIR) +
                            "/tuvel' /INPUT=deck.inp /OUTPUT=deck.lis >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    DeckRun r;
    r.exit_code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.listing = lines_of(d + "/deck.lis");
    if (std::filesystem::is_regular_file(d + "/TRF.out")) r.trf = lines_of(d + "/TRF.out");
    if (std::filesystem::is_regular_file(d + "/S1.FEM")) r.cards = lines_of(d + "/S1.FEM");
    if (std::filesystem::is_regular_file(d + "/KPRT_IDSEAS1.csv")) r.kprt = lines_of(d + "/KPRT_IDSEAS1.csv");
    for (const auto& e : std::filesystem::directory_iterator(d)) r.files.push_back(e.path().filename().string());
    std::sort(r.files.begin(), r.files.end());
    return r;
}

std::string example(const std::string& name) {
    std::ifstream in(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/" + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Copies the one-pile interface model of the sample job into the run's directory.
void copy_pile_model(const std::string& d) {
    std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/Tuvel-T1.FEM", d + "/Tuvel-T1.FEM");
}

// Runs a deck whose structure is given on cards as a full run: its data-check card dropped and the
// one-pile interface model of the sample job given, which the structure phase needs.
DeckRun run_with_model(std::string deck, const std::function<void(const std::string&)>& prepare = {}) {
    if (const std::size_t at = deck.find("\nCHCK\n"); at != std::string::npos) deck.erase(at, 5);
    deck.insert(deck.find('\n') + 1, "MODE      0.0       1.0       1.0\nFMOD      Tuvel-\n");
    return run_deck(deck, [&](const std::string& d) {
        copy_pile_model(d);
        if (prepare) prepare(d);
    });
}

// One row of the README's table of sample decks: the deck, its model file (empty for a structure
// on cards), whether it is a full run or a data check, the texts in double quotes that the README
// says its listing shows, and the files it says the run writes.
struct ReadmeDeck {
    std::string deck, model;
    bool full_run = false;
    std::vector<std::string> listing_texts, files;
};

// The backticked words of a table cell, and the texts between double quotes.
std::vector<std::string> delimited(const std::string& cell, char mark) {
    std::vector<std::string> out;
    for (std::size_t a = cell.find(mark); a != std::string::npos; a = cell.find(mark, a)) {
        const std::size_t b = cell.find(mark, a + 1);
        if (b == std::string::npos) break;
        out.push_back(cell.substr(a + 1, b - a - 1));
        a = b + 1;
    }
    return out;
}

std::vector<ReadmeDeck> readme_decks() {
    std::vector<ReadmeDeck> decks;
    bool in_table = false;
    for (const std::string& line : lines_of(std::string(TUVEL_TEST_DATA_DIR) + "/../README.md")) {
        if (line.rfind("| deck | model file |", 0) == 0) { in_table = true; continue; }
        if (!in_table || line.rfind("|---", 0) == 0) continue;
        if (line.empty() || line[0] != '|') break;
        std::vector<std::string> cells;
        for (std::size_t a = 1, b; (b = line.find('|', a)) != std::string::npos; a = b + 1) {
            const std::size_t first = line.find_first_not_of(' ', a);
            cells.push_back(first < b ? line.substr(first, b - first) : std::string());
        }
        if (cells.size() < 5) continue;
        ReadmeDeck d;
        d.deck = delimited(cells[0], '`').at(0);
        const auto model = delimited(cells[1], '`');
        if (!model.empty()) d.model = model[0];
        d.full_run = cells[2].rfind("full", 0) == 0;
        d.listing_texts = delimited(cells[3], '"');
        for (const std::string& w : delimited(cells[4], '`'))
            if (w.find('.') != std::string::npos) d.files.push_back(w);
        decks.push_back(d);
    }
    return decks;
}

// Each sample deck of the README's table as it is shipped, run in a fresh directory with the model
// file the table names: a full run ends normally, a data check with its own banner and no loads
// file; the listing shows the texts the table quotes and the run writes the files it names.
TEST(SampleDecks, EachDeckDoesWhatTheReadmeTableSays) {
    const std::string normal_end = " P R O G R A M   N O R M A L   E N D";
    const std::string check_end = " E N D   O F   D A T A   C H E C K";
    const std::vector<ReadmeDeck> decks = readme_decks();
    std::vector<std::string> shipped;
    for (const auto& e : std::filesystem::directory_iterator(std::string(TUVEL_TEST_DATA_DIR) + "/../examples"))
        if (e.path().extension() == ".inp") shipped.push_back(e.path().filename().string());
    ASSERT_EQ(decks.size(), shipped.size()) << "every shipped deck has one row in the README's table";
    for (const ReadmeDeck& c : decks) {
        SCOPED_TRACE(c.deck);
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), c.deck), shipped.end());
        EXPECT_EQ(c.full_run, !c.model.empty());
        const DeckRun r = run_deck(example(c.deck), [&](const std::string& d) {
            if (!c.model.empty())
                std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/" + c.model,
                                           d + "/" + c.model);
        });
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
        const auto last = std::find_if(r.listing.rbegin(), r.listing.rend(),
                                       [](const std::string& l) { return !l.empty(); });
        ASSERT_NE(last, r.listing.rend());
        EXPECT_EQ(*last, c.full_run ? normal_end : check_end);
        for (const std::string& text : c.listing_texts) {
            std::string t = text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            EXPECT_GE(count_containing(r.listing, t), 1) << "listing text: " << text;
        }
        for (const std::string& f : c.files)
            EXPECT_TRUE(std::binary_search(r.files.begin(), r.files.end(), f)) << "file: " << f;
        if (!c.full_run) {
            for (const std::string& f : r.files)
                EXPECT_EQ(f.find(".FEM"), std::string::npos) << "a data check wrote " << f;
        }
    }
}

// The main job's loads file: every member of the jacket gets line loads but those lying on the sea
// bed (both ends at z = 0) and those wholly above the crest of its Airy wave (H 10 m in 50 m of
// water: both ends above z = 55 m), as read from the model file itself.
TEST(SampleDecks, MainJobLoadsEveryMemberButTheSeaBedAndTopBraces) {
    const std::string examples = std::string(TUVEL_TEST_DATA_DIR) + "/../examples/";
    std::map<int, double> z;                       // node number -> z
    std::map<int, std::pair<int, int>> elements;   // element number -> its two nodes
    {
        std::ifstream in(examples + "jacketT1.FEM");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        auto value = [](const std::string& l, int k) { return std::stod(l.substr(10 + 16 * k, 16)); };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("GCOORD", 0) == 0) z[static_cast<int>(value(lines[i], 0))] = value(lines[i], 3);
            if (lines[i].rfind("GELMNT1", 0) == 0 && i + 1 < lines.size())
                elements[static_cast<int>(value(lines[i], 1))] = {static_cast<int>(value(lines[i + 1], 0)),
                                                                   static_cast<int>(value(lines[i + 1], 1))};
        }
    }
    ASSERT_EQ(elements.size(), 132u);
    std::set<int> unloaded_expected;
    for (const auto& [el, nodes] : elements) {
        const double z1 = z.at(nodes.first), z2 = z.at(nodes.second);
        if ((z1 == 0 && z2 == 0) || (z1 > 55 && z2 > 55)) unloaded_expected.insert(el);
    }
    std::set<int> loaded;
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    std::filesystem::copy_file(examples + "Tuvel.inp", d + "/Tuvel.inp");
    std::filesystem::copy_file(examples + "jacketT1.FEM", d + "/jacketT1.FEM");
    ASSERT_EQ(std::system(("cd '" + d + "' && '" + std::string(TUVEL_BINARY_DIR) +
                           "/tuvel' /INPUT=Tuvel.inp /OUTPUT=Tuvel.lis >/dev/null 2>&1").c_str()),
              0);
    std::ifstream in(d + "/jacketL1.FEM");
    for (std::string l, next; std::getline(in, l);)
        if (l.rfind("BELOAD1", 0) == 0 && std::getline(in, next)) loaded.insert(static_cast<int>(std::stod(next.substr(10, 16))));
    std::set<int> unloaded;
    for (const auto& [el, nodes] : elements)
        if (!loaded.count(el)) unloaded.insert(el);
    EXPECT_EQ(unloaded, unloaded_expected);
    EXPECT_EQ(unloaded.size(), 16u);   // the README's count: 8 sea-bed braces and 8 top braces
}

// The pile deck's marine growth: both definitions merged and listed, then the structure data.
TEST(SampleDecks, PileDeckListsItsMarineGrowth) {
    const DeckRun r = run_deck(example("pile-cards.inp"), [](const std::string& d) { copy_pile_model(d); });
    EXPECT_EQ(r.exit_code, 0);
    for (const char* line : {"    MARINE GROWTH DEFINITION    0", "    MARINE GROWTH DEFINITION    1",
                             "    STRUCTURE DATA", "    NUM_MEMBERS_TOTAL    =           1"})
        EXPECT_EQ(count_containing(r.listing, line), 1) << line;
    // The pile's definition: the default below, at and above the interval of its own card.
    for (const char* line : {"        1    80.00000     0.05000     0.01000     1.00000     1.00000",
                             "        2    80.00000     0.10000     0.02000     1.20000     1.00000",
                             "        2   110.00000     0.10000     0.02000     1.20000     1.00000",
                             "        3   110.00000     0.05000     0.01000     1.00000     1.00000"})
        EXPECT_EQ(count_containing(r.listing, line), 1) << line;
}

// The pile deck loads its one pile in each of its two water depths: the structure-loads block
// with the type and occurrence lines and the member count line.
TEST(SampleDecks, PileDeckRunsItsLoadPassOverTheModel) {
    const DeckRun r = run_deck(example("pile-cards.inp"), copy_pile_model);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_containing(r.listing, " STRUCTURE LOADS:"), 2);
    EXPECT_EQ(count_containing(r.listing, "    THE INITIAL LOAD CASE NUMBER ON THE LOAD FILE IS          :         1"), 2);
    EXPECT_EQ(count_containing(r.listing, " SUPERELEMENT TYPE NO   1   INDEX  1  (       1 BASIC ELEMENTS,       1 "
                                          "MEMBERS AND        2 NODES,  1 ACTUAL SUPERELEMENTS OF THAT TYPE )"),
              2);
    EXPECT_EQ(count_containing(r.listing, "     MAXIMUM VALID NO. OF BASIC ELEMENTS OR NODES:   NMEMB1=       1 NNOD1=       2"),
              2);
}

// A full run of a structure given only on cards has no beam in the model: the structure phase
// reports it and the run ends with the abort banner and exit code 3.
TEST(SampleDecks, StructureOnlyOnCardsEndsInTheStructurePhase) {
    std::string deck = example("jacket-cards.inp");
    deck.erase(deck.find("\nCHCK\n"), 5);
    const DeckRun r = run_deck(deck);
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(count_containing(r.listing, " *** ERROR RETURN FROM getStructData()"), 1);
    EXPECT_EQ(count_containing(r.listing, "  No valid 1st order elements are present in   the model."), 1);
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   A B O R T"), 1);
    EXPECT_EQ(count_containing(r.listing, "N O R M A L   E N D"), 0);
}

TEST(SampleDecks, JacketOnCardsRunsThroughBothDepths) {
    const DeckRun r = run_with_model(example("jacket-cards.inp"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
    EXPECT_EQ(count_containing(r.listing, "W A T E R   D E P T H :"), 2);
    EXPECT_EQ(count_containing(r.trf, "***** WATER DEPTH"), 2);
    // The hydrodynamic data check lists the depth and Reynolds number tables and the priority.
    EXPECT_EQ(count_containing(r.listing, "                        -10.000     130.000       0.700       0.000       2.000"), 1);
    EXPECT_EQ(count_containing(r.listing, "     0.0010    5.00E+00   1.800"), 1);
    EXPECT_EQ(count_containing(r.listing, "    RN. NUMBER                   FUNC               3       YES"), 1);
    // Its member sections: marine growth by member, special properties, buoyancy areas, and the
    // CGWD group of two directions.
    EXPECT_EQ(count_containing(r.listing, "    INDIVIDUAL MARINE GROWTH AND ROUGHNESS ARE SPECIFIED FOR THE FOLLOWING MEMBERS:"), 1);
    EXPECT_EQ(count_containing(r.listing, "    THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH SPECIAL PROPERTIES:"), 1);
    EXPECT_EQ(count_containing(r.listing, "    THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH NON-FLOODED AND FLOODED BUOYANCY AREAS:"), 1);
    EXPECT_EQ(count_containing(r.listing, "         2         1      1.00      0.00      1.00      2.00      0.00      2.00     90.00"), 1);
    EXPECT_EQ(count_containing(r.listing, "    SEE FILES STARTING WITH 'KPRT'"), 0);
    EXPECT_EQ(count_containing(r.listing, "           1       0.000       0.000      90.000"), 1);
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   N O R M A L   E N D"), 1);
}

// The kinematics printout deck: listing tables and the CSV files of its three points, with wave,
// current and wind columns, and the card file of administrative data.
TEST(SampleDecks, KinematicsPrintoutDeckWritesTheCsvFiles) {
    const DeckRun r = run_deck(example("kinematics-print.inp"), copy_pile_model);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
    EXPECT_EQ(count_containing(r.listing, " W A V E  /  W I N D    K I N E M A T I C S"), 1);
    EXPECT_EQ(count_containing(r.listing, "    SEE FILES STARTING WITH 'KPRT'"), 1);
    for (const char* name : {"KPRT_IDSEAS1.csv", "KPRT_POINTS.csv", "KPRT_SEASTATES.csv", "Tuvel-S1.FEM"}) {
        EXPECT_TRUE(std::binary_search(r.files.begin(), r.files.end(), std::string(name))) << name;
    }
    // 12 phase steps of 3 points after the header.
    ASSERT_EQ(r.kprt.size(), 1u + 36u);
    EXPECT_EQ(r.kprt[0],
              "   IKPRT;   ISTEP;          TIME;      OVER_ETA;           ETA;            VX;            VY;"
              "            VZ;            AX;            AY;            AZ;           CVX;           CVY;"
              "           CVZ;         WINVX;         WINVY");
    // Point 1 at mid depth under the crest: the current of the table halfway up, no wind.
    EXPECT_EQ(r.kprt[1].substr(0, 48), "       1;       1;  0.000000E+00;             0;");
    EXPECT_EQ(r.kprt[1].substr(r.kprt[1].size() - 74),
              "  7.500000E-01;  0.000000E+00;  0.000000E+00;            NA;            NA");
}

TEST(SampleDecks, TimeSimulationDeckPassesTheDataCheck) {
    const DeckRun r = run_deck(example("timesim-check.inp"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
    // The constrained stream-function wave with impact loads and the automatic breaking height.
    EXPECT_EQ(count_containing(r.listing, " CONSTRAINED WAVE DEFINITION:"), 1);
    for (const char* l : {"    IMPACT LOADS REQUESTED, WITH AUTOMATIC CALCULATION OF BREAKING WAVE HEIGHT",
                          "    WAVE HEIGHT AS SPECIFIED ON THE WAVC COMMAND WILL BE REPLACED",
                          "    BY WAVE HEIGHT OF BREAKING WAVE RELEVANT TO IMPACT LOADS",
                          "    SEE LISTING FOR IMPACT LOADS REGARDING ACTUAL BREAKING-WAVE HEIGHT",
                          "    IMPACT LOADS DUE TO BREAKING WAVE INCLUDED FOR STREAM FUNCTION WAVE."}) {
        EXPECT_EQ(std::count(r.listing.begin(), r.listing.end(), std::string(l)), 1) << l;
    }
    // 600 s of 0.25 s steps on the FFT path.
    EXPECT_EQ(std::count(r.listing.begin(), r.listing.end(), std::string("    4096 = 2^12")), 1);
    EXPECT_EQ(std::count(r.listing.begin(), r.listing.end(), std::string("    SIMLEN=    1024.000 (SECONDS)")), 1);
    EXPECT_EQ(count_containing(r.listing, " E N D   O F   D A T A   C H E C K"), 1);
}

// The impact deck's full run: the constrained-wave set-up with the WAVC height as the breaking
// height, then the impact report with the deck's impact cards; the pile is hit at the crest, its
// printout shows the impact, and the loads file and the total series are written.
TEST(SampleDecks, ImpactDeckWritesTheImpactReportAndTheImpactLoads) {
    const DeckRun r = run_deck(example("impact-pile.inp"), copy_pile_model);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
    for (const char* l : {"    IMPACT LOADS DUE TO BREAKING WAVE :",
                          "                    Wave height source:                 User input",
                          "                           Wave height:                15.00000000",
                          "                     Ramp-up variation:                   Cos-like",
                          "    (User-specified)",
                          "         30.000000      0.800000",
                          "                Adaptive time stepping:                    Enabled",
                          "            11        11         1         1         1    1.000000        On",
                          "    IMPACT FORCE PRINTOUT FOR MEMBER WITH EXTID =       11",
                          "                        Is member in impact zone?:           True"}) {
        EXPECT_EQ(std::count(r.listing.begin(), r.listing.end(), std::string(l)), 1) << l;
    }
    for (const char* name : {"Tuvel-L1.FEM", "Tuvel-S1031.SER", "Tuvel-S1036.SER"})
        EXPECT_TRUE(std::binary_search(r.files.begin(), r.files.end(), std::string(name))) << name;
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   N O R M A L   E N D"), 1);
}

// The grid deck's full run: the load data check selects the grid path for its SEASIM card without
// a time step, the grid generation fills the MD file, the members are loaded step by step and the
// pile named on the MPRT card keeps its load history.
TEST(SampleDecks, GridDeckRunsOnTheGridPath) {
    const DeckRun r = run_deck(example("timesim-grid.inp"), copy_pile_model);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
    EXPECT_EQ(count_containing(r.listing, "NOT COMPUTED IN THIS VERSION"), 0);
    EXPECT_EQ(count_containing(r.listing, "    RADMAX=      20.000"), 1);
    EXPECT_EQ(count_containing(r.listing, "       NUMBER OF WORDS WRITTEN ON MDFILE  : "), 1);
    EXPECT_EQ(count_containing(r.listing, "    MEMBER        NO      11  SEA-STATE NO   1"), 1);
    EXPECT_EQ(count_containing(r.listing, "       SAVING OF MEMBER LOAD HISTORY FOR THIS MEMBER"), 1);
    EXPECT_EQ(count_containing(r.listing, "       NUMBER OF MEMBERS =   1"), 1);
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   N O R M A L   E N D"), 1);
    // The surface at the origin, the six totals and the pile's three forces, 800 steps each.
    for (int g = 1030; g <= 1039; ++g) {
        const std::string name = "Tuvel-S" + std::to_string(g) + ".SER";
        EXPECT_TRUE(std::binary_search(r.files.begin(), r.files.end(), name)) << name;
    }
    EXPECT_FALSE(std::binary_search(r.files.begin(), r.files.end(), std::string("Tuvel-S1040.SER")));
}

TEST(SampleDecks, TankDeckRunsWithTheTankCard) {
    const DeckRun r = run_with_model(example("tank.inp"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
    EXPECT_EQ(count_containing(r.listing, "    TANK             0.0       0.0      20.0"), 1);
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   N O R M A L   E N D"), 1);
}

TEST(SampleDecks, TimeSimulationOfAPileSetsUpItsSea) {
    const DeckRun r = run_deck(example("timesim-pile.inp"), copy_pile_model);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
    EXPECT_EQ(count_containing(r.listing, "    PROPERTIES OF THE GENERATED SEASTATE:"), 1);
    // 600 s of 0.25 s steps: n = ceiling(log2 2400) = 12, 4096 x 0.25 s.
    EXPECT_EQ(count_containing(r.listing, "       ACTUAL SIMULATION LENGTH           :  1024.0000"), 1);
    EXPECT_EQ(count_containing(r.listing, "       SIGNIFICANT WAVE HEIGHT            :    12.0000"), 1);
    // LISGEN 2 traces the FFT grid: 2049 lines of 2 pi / 1024 s up to pi / 0.25 s.
    EXPECT_EQ(count_containing(r.listing, " GRISIM DELOM =  0.614E-02 FHIGH =  0.200E+01 DELTAT=  0.250E+00 OMCUT =  0.126E+02"), 1);
    EXPECT_EQ(count_containing(r.listing, " GRISIM NORAN =       2049 MPOINT=       4096"), 1);
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   N O R M A L   E N D"), 1);
    // LOACON 3: the surface elevation at the origin before the passes, the total load history after.
    for (int g = 0; g <= 6; ++g) {
        const std::string name = "Tuvel-S103" + std::to_string(g) + ".SER";
        EXPECT_TRUE(std::binary_search(r.files.begin(), r.files.end(), name)) << name;
        EXPECT_EQ(count_containing(r.listing, "       FILE NAME :  S103" + std::to_string(g)), 1) << g;
    }
}

// LOACON 2 stops the run after the surface series; 0 writes no series at all.
TEST(SampleDecks, SurfaceSeriesOnlyStopsTheRunAndNoSeriesWithoutTheOption) {
    const std::string loas = "LOAS           100.0     200.0      0.25       0.0       0.0       3.0";
    for (const char* value : {"2.0", "0.0"}) {
        std::string deck = example("timesim-pile.inp");
        const std::size_t at = deck.find(loas);
        ASSERT_NE(at, std::string::npos);
        deck.replace(at + loas.size() - 3, 3, value);
        const DeckRun r = run_deck(deck, copy_pile_model);
        EXPECT_EQ(r.exit_code, 0) << value;
        EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
        EXPECT_EQ(count_containing(r.listing, " P R O G R A M   N O R M A L   E N D"), 1);
        const bool stop = std::string(value) == "2.0";
        EXPECT_EQ(std::binary_search(r.files.begin(), r.files.end(), std::string("Tuvel-S1030.SER")), stop);
        EXPECT_FALSE(std::binary_search(r.files.begin(), r.files.end(), std::string("Tuvel-S1031.SER")));
        EXPECT_EQ(count_containing(r.listing, " RUN STOPPED AFTER HAVING GENERATED SURFACE"), stop ? 1 : 0);
        if (stop) {
            EXPECT_FALSE(std::binary_search(r.files.begin(), r.files.end(), std::string("Tuvel-L1.FEM")));
        }
    }
}

TEST(SampleDecks, TimeSimulationWithAConstrainedWaveRunsToTheEnd) {
    const DeckRun r = run_with_model(example("timesim-constrained.inp"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
    EXPECT_EQ(count_containing(r.listing, "    PROPERTIES OF THE GENERATED SEASTATE:"), 1);
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   N O R M A L   E N D"), 1);
}

TEST(SampleDecks, AnUndefinedCurrentTableOfTheLoadSimulationIsAnInputError) {
    std::string deck = example("timesim-pile.inp");
    const std::string loas = "LOAS           100.0     200.0      0.25       0.0";
    const std::size_t at = deck.find(loas);
    ASSERT_NE(at, std::string::npos);
    deck.replace(at, loas.size(), "LOAS           100.0     200.0      0.25       9.0");
    const DeckRun r = run_deck(deck, copy_pile_model);
    EXPECT_EQ(r.exit_code, 2);
    // The load data check refuses the table before the sea input is read.
    EXPECT_EQ(count_containing(r.listing, "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO.   9 ***"), 1);
    EXPECT_EQ(count_containing(r.listing, "    PROPERTIES OF THE GENERATED SEASTATE:"), 0);
}

TEST(SampleDecks, DopplerShiftedNewWaveOnACurrent) {
    const std::string deck = example("newwave-doppler.inp");
    const DeckRun r = run_with_model(deck);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
    EXPECT_GE(count_containing(r.listing, "NEWWAVE PARAMETERS :"), 1);
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   N O R M A L   E N D"), 1);
    // Without the Doppler current on the NEWWAVE card the crest travels with another length.
    std::string still = deck;
    const std::string card = "NEWW             2.0       1.0       3.3       0.0       1.0       0.0       1.0";
    ASSERT_NE(still.find(card), std::string::npos);
    still.replace(still.find(card), card.size(), card.substr(0, card.size() - 3) + "0.0");
    const DeckRun s = run_with_model(still);
    EXPECT_EQ(s.exit_code, 0);
    auto length = [](const DeckRun& run) {
        for (const auto& l : run.listing)
            if (l.find("APPARENT WAVE LENGTH") != std::string::npos) return l;
        return std::string();
    };
    EXPECT_FALSE(length(r).empty());
    EXPECT_NE(length(r), length(s));
}

TEST(SampleDecks, ARefusedCardEndsTheRunWithInputErrors) {
    // A current level below the one before it.
    std::string deck = example("jacket-cards.inp");
    const std::string bad = "CRNT     0       0.0       0.0       0.0      40.0       0.9       0.0\n";
    deck.insert(deck.find("DPTH"), bad);
    const DeckRun r = run_deck(deck);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(count_containing(r.listing, "CURRENT CARDS SHOULD BE PLACED IN INCREASING Z ."), 1);
    EXPECT_EQ(count_containing(r.listing, " I N P U T   E R R O R S   D E T E C T E D"), 1);
}

// Card values that a plain int cannot hold end the run with input errors, never with a wrapped or
// truncated number: step counts of two SEA cards at one depth whose sum passes the int range, and
// DBUG values past it.
TEST(SampleDecks, ValuesPastTheIntRangeAreInputErrors) {
    std::string steps = example("pile-cards.inp");
    const std::size_t at = steps.find("SEA ");
    steps.replace(at, steps.find('\n', at) + 1 - at,
                  "SEA    1.0  0.0 10.0      12.0       0.0       0.0      30.0     -1E9        0.0\n"
                  "SEA    1.0  0.0 10.0      12.0       0.0       0.0      30.0     -2E10       0.0\n");
    const struct Case {
        std::string deck;
        std::string line;
    } cases[] = {
        {steps, "    *** ERROR: TOTAL NUMBER OF TIME STEPS TOO LARGE NSTAT=4294967294"},
        {"TUVEL\nDBUG      1E20\nEND\n", "      *** ERROR CARD NO   2: VALUE OUT OF RANGE : DBUG      1E20"},
        {"TUVEL\nDBUG            3.     -1E38\nEND\n",
         "      *** ERROR CARD NO   2: VALUE OUT OF RANGE : DBUG            3.     -1E38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const DeckRun r = run_deck(c.deck);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(count_containing(r.listing, c.line), 1);
        EXPECT_EQ(count_containing(r.listing, "N O R M A L   E N D"), 0);
    }
}

// A wave-table file that cannot be written (its name a link to a device that refuses every byte)
// fails the run: the line on the listing, the abort banners and exit code 3.
TEST(SampleDecks, WaveTableFileThatCannotBeWrittenFailsTheRun) {
    struct stat st {};
    if (::stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/full";
    const DeckRun r = run_deck(example("pile-cards.inp"), [](const std::string& d) {
        copy_pile_model(d);
        ASSERT_EQ(::symlink("/dev/full", (d + "/TRF.out").c_str()), 0);
    });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(count_containing(r.listing, " *** ERROR: file TRF.out could not be written:    608:NO SPACE LEFT ON DEVICE"), 1);
    EXPECT_EQ(count_containing(r.listing, " E X E C U T I O N   E R R O R S   D E T E C T E D"), 1);
}

// The deck text with one card replaced (the card must be there).
std::string with_card(std::string deck, const std::string& card, const std::string& replacement) {
    const std::size_t at = deck.find(card);
    if (at == std::string::npos) return {};
    return deck.replace(at, card.size(), replacement);
}

// Runs a deck as shipped beside the jacket model of the main job.
DeckRun run_with_jacket(const std::string& deck) {
    return run_deck(deck, [](const std::string& d) {
        std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/jacketT1.FEM", d + "/jacketT1.FEM");
    });
}

TEST(SampleDecks, FrequencyDomainSeaOfTwoHeadings) {
    const DeckRun r = run_with_jacket(example("frequency-domain.inp"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   N O R M A L   E N D"), 1);
    // Periods 20 to 4 s: five frequencies evenly spaced from 2 pi / 20 to 2 pi / 4, in the output
    // of the sea input and the input of the depth's sea state.
    EXPECT_EQ(count_containing(r.listing, "    WAVFRQ:     5.0000     0.3142     1.5708     0.3142     0.6283     0.9425"
                                          "     1.2566     1.5708"), 2);
    EXPECT_EQ(count_containing(r.listing, "    SEASTF:     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000"
                                          "     5.0000    45.0000"), 1);
    EXPECT_EQ(count_containing(r.listing, "    WAVNUM:     0.0155     0.0415     0.0906     0.1610     0.2515"), 1);
    EXPECT_EQ(count_containing(r.listing, "         I  Z(I)       HPVMO(I)  VPVMO(I)"), 1);
    EXPECT_EQ(count_containing(r.listing, "       101 0.500E+02"), 1);
}

TEST(SampleDecks, FrequencyDomainSeaOfWaveHeights) {
    const DeckRun r = run_with_jacket(example("frequency-heights.inp"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_containing(r.listing, "*** ERROR"), 0);
    EXPECT_EQ(count_containing(r.listing, "    LINMET=2"), 1);
    EXPECT_EQ(count_containing(r.listing, "    WAVAMP:     2.0000     4.0000     3.0000"), 1);
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   N O R M A L   E N D"), 1);
}

TEST(SampleDecks, FrequencyDomainInputErrorAndFailedDepth) {
    // An undefined current table ends the input, whatever the print level.
    std::string deck = with_card(example("frequency-domain.inp"), "SEAF   1.0       0.0      45.0",
                                 "SEAF   1.0       7.0      45.0");
    deck = with_card(deck, "DBUG             1.0       5.0", "DBUG             1.0      -1.0");
    ASSERT_FALSE(deck.empty());
    const DeckRun r = run_with_jacket(deck);
    EXPECT_EQ(r.exit_code, 2);
    // The load data check reports it, so the run ends before the frequency-domain sea input.
    EXPECT_EQ(count_containing(r.listing, "    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO.   7 ***"), 1);
    EXPECT_EQ(count_containing(r.listing, " I N P U T   E R R O R S   D E T E C T E D"), 1);

    // A zero period of the spectrum fails the discretisation and the water depth.
    const std::string spec = "SPEC     1       6.0      10.0";
    const DeckRun f = run_with_jacket(with_card(example("frequency-domain.inp"), spec, "SPEC     1       6.0       0.0"));
    EXPECT_EQ(f.exit_code, 3);
    EXPECT_EQ(count_containing(f.listing, " *** ERROR RETURN FROM EQINIT"), 1);
    EXPECT_EQ(count_containing(f.listing, " *** ERROR RETURN FROM SEAF83"), 1);
    EXPECT_EQ(count_containing(f.listing, " P R O G R A M   N O R M A L   E N D"), 0);
}

}  // namespace

namespace {

std::string interface_deck(int top) {
    return "TUVEL\nTITL Model from interface files\nMODE      0.0       1.0       " + std::to_string(top) +
           ".0\nFMOD      ./\nLOAD\nDPTH           100.0\n"
           "SEA    1.0  0.0 10.0      12.0       0.0       0.0      30.0     -12.0       0.0\nEND\n";
}

TEST(SampleDecks, InterfaceModelDeckListsItsModelFile) {
    const DeckRun r = run_deck(example("interface-model.inp"), [](const std::string& d) {
        std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/T1.FEM", d + "/T1.FEM");
    });
    EXPECT_EQ(r.exit_code, 0);
    const auto at = [&](const std::string& line) {
        return std::find(r.listing.begin(), r.listing.end(), line) - r.listing.begin();
    };
    const long names = at(" NAMES OF INPUT INTERFACE FILES READ:");
    const long file = at(" ./T1.FEM");
    ASSERT_LT(names, static_cast<long>(r.listing.size()));
    ASSERT_LT(file, static_cast<long>(r.listing.size()));
    EXPECT_GT(file, names);
    EXPECT_EQ(r.listing[static_cast<std::size_t>(file + 2)], " DATE:      01-JAN-2026         TIME:          00:00:00");
    EXPECT_EQ(r.listing[static_cast<std::size_t>(file + 3)], " PROGRAM:   HAND-WRITTEN SAMPLE MODEL");
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   N O R M A L   E N D"), 1);
    // The card file of administrative data beside the loads: one sea state of 12 steps from case 101.
    ASSERT_EQ(r.cards.size(), 7u);
    EXPECT_EQ(r.cards[0], "LOHI    1.   0.  12.   1.   1.   0.   0.   0.   1. 0.000");   // read without trailing blanks
    EXPECT_EQ(r.cards[2], "        0.   100.000        1.      0.00");
    EXPECT_EQ(r.cards[5], "LCOM    1.        0.        1.      101.      102.      103.      104.      105.");
    EXPECT_EQ(count_containing(r.listing, " SUMMARY OF ADMINISTRATIVE DATA TRANSFERRED TO STRUCTURAL ANALYSIS PROGRAM :"), 1);
}

TEST(SampleDecks, AMissingModelFileEndsTheRun) {
    std::vector<std::string> files;
    const DeckRun r = run_deck(interface_deck(4), [&](const std::string& d) {
        std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/model/data/hierarchy/T4.FEM", d + "/T4.FEM");
    });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(count_containing(r.listing, "Cannot read ./T1.FEM"), 1);
    EXPECT_EQ(count_containing(r.listing, "GEOQIN: Error from QIFQIN, IERR =   -1"), 1);
    EXPECT_EQ(count_containing(r.listing, " ERROR FROM OPENING QIN MODEL DATABASES"), 1);
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   A B O R T"), 1);
    EXPECT_EQ(count_containing(r.listing, " P R O G R A M   N O R M A L   E N D"), 0);
}

}  // namespace
