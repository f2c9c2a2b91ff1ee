// Whole runs on damaged models and decks: each ends with a message that names its cause and an
// exit code that is not 0 (or, for a valid deck, with a correct run), quickly, never by a crash or
// a hang. The models are the interface model of the sample job with one value changed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"

namespace {

const std::string EXAMPLES = std::string(TUVEL_TEST_DATA_DIR) + "/../examples/";
const std::string DATA = std::string(TUVEL_TEST_DATA_DIR) + "/frame/data/damaged/";

std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && l.back() == ' ') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

bool holds(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

struct RunResult {
    int exit_code = -1;
    double seconds = 0;
    std::vector<std::string> listing, err;
};

// Runs the program on deck (a file of examples/ or of the damaged data) in a fresh directory that
// holds model under the name model_name.
RunResult run(const std::string& deck, const std::string& model_text, const std::string& model_name) {
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    std::filesystem::copy_file(deck, d + "/deck.inp");
    fio_test::spit(d + "/" + model_name, model_text);
    const std::string cmd = "cd '" + d + "' && '" + std::string(TUVEL_BINARY_DIR) +
                            "/tuvel' /INPUT=deck.inp /OUTPUT=deck.lis >stdout.txt 2>stderr.txt";
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    RunResult r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.exit_code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.listing = lines_of(d + "/deck.lis");
    r.err = lines_of(d + "/stderr.txt");
    return r;
}

// The interface-file text with the value in field (1 to 4) of line (from 1) replaced.
std::string with_field(const std::string& model, int line, int field, const std::string& value) {
    std::istringstream in(model);
    std::string text, l;
    for (int n = 1; std::getline(in, l); ++n) {
        if (n == line) l.replace(static_cast<std::size_t>(8 + 16 * (field - 1)), 16, value);
        text += l + "\n";
    }
    return text;
}

// The sample interface model T1.FEM with the value in field (1 to 4) of line (from 1) replaced.
std::string damaged_t1(int line, int field, const std::string& value) {
    std::ifstream in(EXAMPLES + "T1.FEM");
    return with_field(std::string(std::istreambuf_iterator<char>(in), {}), line, field, value);
}

// A few seconds at most, also on a loaded machine: the runs that hung ran until killed.
constexpr double QUICK = 10.0;

TEST(DamagedModels, EndWithTheirCauseAndAFailingExitCode) {
    const struct Case {
        const char* what;
        int line, field;
        const char* value;
        const char* deck;
        int exit_code;
        std::vector<std::string> listing;   // lines the listing must hold
        std::vector<std::string> err;       // lines standard error must hold
    } cases[] = {
        // Record keys a single-precision word cannot hold exactly: a pointer table indexed by them
        // was cleared word by word (no end), or its position overflowed.
        {"element key 1e9", 20, 1, "  1.00000000E+09", "interface-model.inp", 3,
         {"Maximum reference value exceeded. IDGR: GELREF1", "P R O G R A M   A B O R T"}, {}},
        {"node key 3e15", 8, 2, "  3.00000000E+15", "interface-model.inp", 3,
         {"Maximum reference value exceeded. IDGR: GNODE", "P R O G R A M   A B O R T"}, {}},
        // TRANSNO -1 asks for a node-wise list the record does not hold: the element could not
        // be weighed, and the run had ended "NORMAL END".
        {"node-wise list missing", 28, 4, " -1.00000000E+00", "interface-model.inp", 3,
         {" *** ERROR: GELREF1 of element 3 exceeds its limit of 13", "P R O G R A M   A B O R T"}, {}},
        // GEONO 0: a beam without a section; the run ended without saying why.
        {"no section", 22, 1, "  0.00000000E+00", "interface-model.inp", 3,
         {" *** ERROR in: getStructData",
          "Beam element 11 (internal number 1) has no section: its GEONO reference is missing or below 1",
          "P R O G R A M   A B O R T"},
         {}},
        // A node that does not exist: a fatal end whose text had been lost on both outputs.
        {"node 999", 15, 1, "  9.99000000E+02", "interface-model.inp", 1,
         {"SYSTEM ERROR IN ROUTINE: GEONOD", "Cannot access information for node with internal number 999"},
         {"Error: SYSTEM ERROR IN ROUTINE: GEONOD: Cannot access information for node with internal number 999"}},
        // A coordinate far out along the wave: the wave lengths the member spans overflowed an
        // integer in the surface sampling.
        {"x of 1e30", 11, 2, "  1.00000000E+30", "interface-model.inp", 3,
         {" *** ERROR: WORK1 exceeds its limit of 2147483647", "P R O G R A M   A B O R T"}, {}},
        // A z of 1e30 in the frequency domain: a member length of no meaning reached the segment
        // count.
        {"z of 1e30, frequency domain", 13, 4, "  1.00000000E+30", "frequency-domain.inp", 3,
         {" *** ERROR in: GETSEG", "The member length or a segmentation value is not a finite number",
          "P R O G R A M   A B O R T"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string deck = std::string(c.deck) == "interface-model.inp" ? EXAMPLES + c.deck : DATA + c.deck;
        const RunResult r = run(deck, damaged_t1(c.line, c.field, c.value), "T1.FEM");
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_LT(r.seconds, QUICK);
        EXPECT_FALSE(holds(r.listing, "N O R M A L   E N D"));
        // A run that fails while computing ends with the abort banners, whatever it printed before.
        if (c.exit_code == 3) {
            ASSERT_GE(r.listing.size(), 3u);
            EXPECT_EQ(r.listing[r.listing.size() - 3], " E X E C U T I O N   E R R O R S   D E T E C T E D");
            EXPECT_EQ(r.listing.back(), " P R O G R A M   A B O R T");
        }
        for (const auto& t : c.listing) EXPECT_TRUE(holds(r.listing, t)) << t;
        for (const auto& t : c.err) EXPECT_TRUE(holds(r.err, t)) << t;
    }
}

// An element whose node-wise list is missing, with its beam on a section of its own: the run goes
// on without the element's weight and reaches its end, where the table error fails it. Its listing
// had ended with the CPU line and the normal-end banner before the abort banners.
TEST(DamagedModels, ARunFailedAtItsEndEndsWithTheAbortBannersAlone) {
    const std::string model = with_field(damaged_t1(28, 4, " -1.00000000E+00"), 30, 1, "  2.00000000E+00");
    const RunResult r = run(EXAMPLES + "interface-model.inp", model, "T1.FEM");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_TRUE(holds(r.listing, " *** ERROR: GELREF1 of element 3 exceeds its limit of 13"));
    EXPECT_FALSE(holds(r.listing, "N O R M A L   E N D"));
    ASSERT_GE(r.listing.size(), 7u);
    const std::size_t n = r.listing.size();
    EXPECT_EQ(r.listing[n - 1], " P R O G R A M   A B O R T");
    EXPECT_EQ(r.listing[n - 2], "");
    EXPECT_EQ(r.listing[n - 3], " E X E C U T I O N   E R R O R S   D E T E C T E D");
    for (std::size_t k = 4; k <= 6; ++k) EXPECT_EQ(r.listing[n - k], "") << k;
    EXPECT_EQ(r.listing[n - 7].rfind(" CPU TIME CONSUMPTION: ", 0), 0u) << r.listing[n - 7];
}

// The Doppler switch without a current table: the mean current is nil, not an error, and the run
// is a normal one (it had printed a table error and ended "NORMAL END").
TEST(DamagedDecks, DopplerWithoutACurrentTableIsNoCurrent) {
    std::ifstream in(EXAMPLES + "Tuvel-T1.FEM");
    const RunResult r = run(DATA + "doppler-without-current.inp", std::string(std::istreambuf_iterator<char>(in), {}),
                      "Tuvel-T1.FEM");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_FALSE(holds(r.listing, "*** ERROR"));
    EXPECT_TRUE(holds(r.listing, "P R O G R A M   N O R M A L   E N D"));
}

// A load window that ends past the simulated sea (195 s + 205 s on a 256 s sea) is refused by the
// data check, before any step is computed, with both lengths named.
TEST(DamagedDecks, LoadWindowPastTheSeaIsAnInputError) {
    std::ifstream in(EXAMPLES + "Tuvel-T1.FEM");
    const RunResult r =
        run(DATA + "load-window-past-sea.inp", std::string(std::istreambuf_iterator<char>(in), {}), "Tuvel-T1.FEM");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_LT(r.seconds, QUICK);
    EXPECT_TRUE(holds(r.listing, "THE LOAD SIMULATION FROM 195.000 S OVER 205.000 S ENDS AT 400.000 S,"));
    EXPECT_TRUE(holds(r.listing, "BEYOND THE SIMULATED SEA OF 256.000 S"));
    EXPECT_TRUE(holds(r.listing, "I N P U T   E R R O R S   D E T E C T E D"));
    EXPECT_FALSE(holds(r.listing, "KINEMATICS_SERIES"));
}

}  // namespace
