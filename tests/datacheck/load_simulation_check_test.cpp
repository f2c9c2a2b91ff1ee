// The load data check's sections of a time simulation: the measured and the simulated sea with the
// grid or FFT time axis, the spectra, directions and seeds; the load simulation, the constrained
// wave and the impact request, with the switches they set; their errors and warnings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "state/deck/doppler_request.hpp"
#include "deck_runner.hpp"
#include "frame/load_cards.hpp"
#include "state/run/load_switches.hpp"
#include "frame/sea_card_modules.hpp"
#include "state/run/impact_switches.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace {

using namespace deck_test;
using V = std::vector<std::string>;

// Formats an expected line and removes trailing blanks before it is compared. The argument types
// have to fit the conversions, as nothing converts them on the way to snprintf.
template <class... A>
std::string line(const char* fmt, A... a) {
    // Room for 399 characters; anything longer is cut by snprintf.
    char b[400];
    std::snprintf(b, sizeof b, fmt, a...);
    std::string s = b;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// SEASIM: ISFSAV, LISGEN, ISPECT, NELDIR, angle, SIMLEN, SEED, TCUT, TIMESTEP (blank: grid path).
struct Seas {
    // The defaults make a valid long-crested JONSWAP sea on the FFT path, so a test names just the
    // values it changes. Designated initializers have to follow the order of declaration: simlen
    // comes before tcut, and tcut before timestep.
    double isfsav = 0, lisgen = 0, ispect = 2, neldir = 1, angle = 0, simlen = 600, seed = 12345, tcut = 2;
    Field timestep = 0.25;
};
// The values occupy nine fields of ten columns: the prefix and ISFSAV share the first, SEED is the
// seventh, TCUT the eighth and TIMESTEP the ninth. The same positions serve as indices into SEASIM
// in probe.
std::string seas(const Seas& s) {
    char seed[16];
    // Ten digits' width plus the point make 11 characters, and substr(1) below removes the leading
    // blank to get back to ten. So 67099541 becomes " 67099541." with all digits kept. A seed of
    // ten digits would lose its first one.
    std::snprintf(seed, sizeof seed, "%10.0f.", s.seed);  // all eight digits of a large seed
    return fields("SEAS  ", {{s.isfsav, 4}, {s.lisgen, 10}, {s.ispect, 10}, {s.neldir, 10}, {s.angle, 10},
                             {s.simlen, 10}}) +
           std::string(seed).substr(1) + fields("", {{s.tcut, 10}, {s.timestep, 10}});
}
// SPECTR row: HS, TZ, SIGMAA, SIGMAB, ALPHA, GAMMA.
std::string spec(double hs, double tz, Field sa = {}, Field sb = {}, Field alpha = {}, Field gamma = {}) {
    // The shape values default to a blank field, not to a written zero. Ochi-Hubble decks reuse
    // the same columns for a second peak: 4, 12, 3, 2, 6, 1.5 is listed as HS1, TP1, SP1, HS2,
    // TP2, SP2.
    return fields("SPEC   ", {{1, 3}, {hs, 10}, {tz, 10}, {sa, 10}, {sb, 10}, {alpha, 10}, {gamma, 10}});
}
// WAVC: OPT, peak time, height, period, point X and Y, blending b1 and b2, order, profile.
std::string wavc(double opt, double peak, double height, double period, double b1 = 4, double b2 = 1,
                 double order = 8, double profile = 1) {
    // The constrained point is fixed at X = Y = 0, which is what the listing test expects. The
    // defaults of 4 and 1 for the blending make up the NewWave window checked further down, and
    // order 8 is below the maximum of 24.
    return fields("WAVC ", {{opt, 5}, {peak, 10}, {height, 10}, {period, 10}, {0.0, 10}, {0.0, 10}, {b1, 5},
                            {b2, 5}, {order, 5}, {profile, 5}});
}
// IMPT: ID, ALPHA, BWHP, TSTEP.
std::string impt(double id, double bwhp, double tstep) {
    // ALPHA is fixed at 10. A bwhp of 0 asks for the automatic breaking wave height, and a tstep
    // of 0 leaves adaptive time stepping off.
    return fields("IMPT ", {{id, 5}, {10.0, 10}, {bwhp, 10}, {tstep, 10}});
}

const std::string DPTH100 = card("DPTH", {100});
// The sigmas stay blank and just GAMMA is given, in the last of the six columns.
const std::string JONSWAP = spec(6, 10, {}, {}, {}, 3.3);
// LOASIM: start 0, length 600, step 1.
const std::string LOASIM = card("LOAS", {0, 600, 1});
// The second value is the print level; -1 mutes the listing but not errors or warnings.
const std::string QUIET = card("DBUG", {10, -1});

// Puts the water depth in front of the given cards, so the decks in the tests list just the cards
// that concern them.
V load_deck(const V& load, const V& control = {}) { return deck(control, two_node_structure(), {}, V{DPTH100} + load); }

// Copies the switches and values that the check leaves in global state. A switch reads -1 when set
// and 0 when clear, which is why the tests compare with -1 and not with 1.
void probe(Probe& p) {
    const auto& f = tuvel::FREQUENCY_SEA_PARAMETERS;
    const auto& m = tuvel::SEA_CARD_MODULES;
    p.put("grid", tuvel::LOAD_LOGICALS.GRID_SEA_PATH);
    p.put("wheeler", tuvel::LOAD_LOGICALS.WHEELER_STRETCHING);
    p.put("tcut", f.SEASIM(8));
    p.put("timestep", f.SEASIM(9));
    p.put("dt", tuvel::SEAIN_FFT_STATE.DT);
    p.put("n", tuvel::SEAIN_FFT_STATE.NEXP);
    p.put("measured", tuvel::SEAIN_FFT_STATE.MEASURED_SEA);
    p.put("doppler", tuvel::DOPPLER_REQUEST);
    p.put("impact", tuvel::IMPACT_SWITCHES.IMPACT_FLAG);
    p.put("cases", tuvel::IMPACT_SWITCHES.NUMBER_OF_IMPACT_CASES);
    // The keys start at f10: the three factors on the second LOASIM card are reported as f10, f11
    // and f12.
    for (int j = 1; j <= 3; ++j) p.put("f" + std::to_string(9 + j), m.LOASIM2(j));
    // Entries 1 to 3 of FRQ hold the card's count and range, so the frequencies themselves start
    // at entry 4.
    for (int j = 4; j <= 6; ++j) p.put("frq" + std::to_string(j - 3), f.FRQ(j));
    // Column 1 is the spectrum number and columns 2 and 3 are HS and TZ, so 4, 5 and 7 are SIGMAA,
    // SIGMAB and GAMMA.
    for (int j = 4; j <= 7; ++j) p.put("spectr" + std::to_string(j), m.SPECTR(1, j));
}

DeckRun run(const V& load, const V& control = {}) { return run_deck(load_deck(load, control), probe); }

const std::string TIMESTEP_TITLE = "    TIMESTEP USED IN THE WAVE SIMULATION:";

// Follows one sea through both paths. The number of steps is rounded up to a power of two, and the
// simulated length grows with it, so the length listed may exceed the one requested.
TEST(SimulatedSeaCheck, GridOrFftPathAndTheTimeAxis) {
    // No time step with a GRID card: the grid path, dt = TCUT / 2.
    const DeckRun grid = run({seas({.timestep = {}}), card("GRID", {20}), JONSWAP, LOASIM});
    EXPECT_EQ(grid.status, 0);
    EXPECT_EQ(grid.integer("grid"), -1);
    EXPECT_EQ(grid.real("dt"), 1.0);
    // 512 steps would be too few for 600 s, so the exponent is 10, for 1024 steps.
    EXPECT_EQ(grid.integer("n"), 10);  // 600 s of 1 s steps
    EXPECT_TRUE(grid.has_sequence({"    HORISONTAL EXTREMETY OF THE SIMULATION GRID:", "    RADMAX=      20.000"}));
    EXPECT_TRUE(grid.has_sequence({TIMESTEP_TITLE, "    TIMESTEP=       1.000"}));
    EXPECT_EQ(grid.real("tcut"), 2.0);

    // A time step: the FFT path, TCUT becomes twice the step whatever was given.
    const DeckRun fft = run({seas({.simlen = 3600, .tcut = 7, .timestep = 0.5}), JONSWAP, LOASIM});
    EXPECT_EQ(fft.status, 0);
    EXPECT_EQ(fft.integer("grid"), 0);
    // The 7 s given on the card are replaced by 2 x 0.5 = 1.0 s.
    EXPECT_EQ(fft.real("tcut"), 1.0);
    EXPECT_EQ(fft.real("dt"), 0.5);
    // 3600 s at 0.5 s make 7200 steps; the next power of two is 8192 = 2^13, and 8192 x 0.5 gives
    // the 4096 s listed.
    EXPECT_EQ(fft.integer("n"), 13);
    EXPECT_TRUE(fft.has_sequence({"    NUMBER OF TIME STEPS USED DURING FFT ANALYSIS:", "    8192 = 2^13", "", "",
                                  "    THE ACTUAL SIMULATION LENGTH WILL BE:", "    SIMLEN=    4096.000 (SECONDS)", "", "",
                                  "    TIME INCREMENT WHICH WILL BE USED IN THE SIMULATION:", "    DELTAT=       0.500"}));
    EXPECT_TRUE(fft.has_sequence({"    THE STARTING VALUE FOR RANDOM PHASES GENERATION IS SPECIFIED TO:", "    SEED=  12345",
                                  "", "", "    ACTUAL CUTOFF WAVE PERIOD USED IN THE SIMULATION:", "    TCUT=       1.000",
                                  "", "", TIMESTEP_TITLE, "    TIMESTEP=       0.500"}));
    // The deck has neither a current nor a Doppler request, so nothing may change the number of
    // steps.
    EXPECT_FALSE(fft.has("    NUMBER OF TIME STEPS ADJUSTED DUE TO DOPPLER EFFECTS INCLUDED."));

    // A refused time step: no time axis, and the step is listed as 0.
    const DeckRun refused = run({seas({.timestep = -1}), JONSWAP, LOASIM});
    EXPECT_TRUE(refused.has_sequence({"", "    *** ERROR: THE VALUE OF TimeStep IS MEANINGLESS    ***", "", "",
                                      TIMESTEP_TITLE, "    TIMESTEP=       0.000"}));
    EXPECT_FALSE(refused.has("    NUMBER OF TIME STEPS USED DURING FFT ANALYSIS:"));
}

// Tests the largest accepted length and one beyond it. The FFT path allows 2^21 steps and the grid
// path 2^13; since lengths are rounded up to a power of two, one and a half times the limit would
// need the next power and is refused.
TEST(SimulatedSeaCheck, LengthLimitsOfTheTwoPaths) {
    const std::string too_long = "    *** ERROR: SIMULATION LENGTH TOO LONG ***";
    const std::string maximum = "               MAXIMUM SIMULATION LENGTH WITH PRESENT SEASTATE IS: ";
    struct Case {
        const char* name;
        Seas s;
        bool grid;
        // Empty means the deck is accepted. At 0.5 s the FFT limit is 2097152 x 0.5 = 1048576 s;
        // on the grid path the default TCUT of 2 s gives a step of 1 s and hence 8192 s.
        std::optional<double> limit;  // the listed maximum length when refused
    } const cases[] = {
        {"FFT 2^20 steps", {.simlen = std::ldexp(0.5, 20), .timestep = 0.5}, false, {}},
        {"FFT 2^21 steps", {.simlen = std::ldexp(0.5, 21), .timestep = 0.5}, false, {}},
        {"FFT 1.5 x 2^21 steps", {.simlen = 1.5 * std::ldexp(0.5, 21), .timestep = 0.5}, false, 2097152 * 0.5},
        {"grid 2^13 steps", {.simlen = std::ldexp(1.0, 13), .timestep = {}}, true, {}},
        {"grid 1.5 x 2^13 steps", {.simlen = 1.5 * std::ldexp(1.0, 13), .timestep = {}}, true, 8192 * 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        V load = {seas(c.s), JONSWAP, LOASIM};
        if (c.grid) load.push_back(card("GRID", {20}));
        const DeckRun r = run(load);
        EXPECT_EQ(r.status, c.limit ? -1 : 0);
        // Checked for the accepted decks too, so a message without an error status would fail the
        // test.
        EXPECT_EQ(r.has(too_long), c.limit.has_value());
        if (c.limit) {
            EXPECT_TRUE(r.has_sequence({too_long, line("%s%12.3f", maximum.c_str(), *c.limit)}));
        }
    }
}

// With a uniform current U along the wave the apparent period of the highest FFT frequency
// w = pi / dt is T = 2 pi / (w + k U) (deep water: k = w^2 / g), and N steps of T / 2 decide
// whether the number of steps is adjusted for the Doppler effects.
TEST(SimulatedSeaCheck, DopplerAdjustmentAgainstTheApparentPeriod) {
    // The wave number is w^2 / g with w = 2 pi = 6.283, about 4.024. The apparent period is then
    // 6.283 / (6.283 + 4.024) = 0.610 s, and 2048 half periods last D = 624 s, the length at which
    // the adjustment starts.
    const double dt = 0.5, g = 9.81, U = 1.0, pi = std::acos(-1.0);
    const double w = pi / dt, k = w * w / g;
    const double D = 2048 * (2 * pi / (w + k * U)) / 2;  // N = 2^11 for lengths from 512 to 1024 s
    // These bounds keep both tested lengths in the range of 2^11 steps: 520 x 0.99 = 514.8 is
    // above 512, and 1010 x 1.01 = 1020.1 is below 1024. If the constants change, the test stops
    // here instead of failing on a different power of two.
    ASSERT_GT(D, 520.0);
    ASSERT_LT(D, 1010.0);
    const std::string adjusted = "    NUMBER OF TIME STEPS ADJUSTED DUE TO DOPPLER EFFECTS INCLUDED.";
    // The two rows differ just in the last value, 0 and 100, the latter matching the water depth.
    // Equal speeds in both make the current uniform, as the formula for the apparent period
    // requires.
    const V current = {"CRNT     1       1.0       0.0       0.0       0.0",
                       "CRNT     1       1.0       0.0       0.0     100.0"};
    for (const double factor : {0.99, 1.01}) {
        SCOPED_TRACE(factor);
        // The two LOASIM cards have the same text but not the same meaning. The fourth value of
        // the first card selects current table 1; the fourth value of the second is the Doppler
        // flag.
        const V load = current + V{seas({.simlen = D * factor, .timestep = dt}), JONSWAP, card("LOAS", {0, 0, 0, 1}),
                                   card("LOAS", {0, 0, 0, 1})};
        const DeckRun r = run(load);
        EXPECT_EQ(r.status, 0);
        // The exponent is 11 on both sides of D, so the message is what tells the two lengths
        // apart.
        EXPECT_EQ(r.integer("n"), 11);
        EXPECT_EQ(r.has(adjusted), factor > 1.0);
        EXPECT_EQ(r.integer("doppler"), -1);
        EXPECT_TRUE(r.has_sequence({"    DOPPLER EFFECTS WILL BE APPLIED TO IRREGULAR SEA.",
                                    "    VALUE OF DOPPLER FLAG SPECIFIED =  1"}));
    }
}

// One deck for each kind of spectrum, all accepted. Blank JONSWAP shape values are listed as 0.07,
// 0.09 and 3.3, while the full-range deck shows that given values are printed unchanged. The user
// spectrum is accepted on the grid path, with a warning that a default JONSWAP spectrum is used.
TEST(SimulatedSeaCheck, SpectrumListingsByType) {
    const std::string title_jonswap = "    WAVE SPECTRUM TYPE:   JONSWAP WITH PARAMETERS:";
    const std::string TORSETHAUGEN = line("   %s%12.4f   %s%12.4f", " HS= ", 4.0, " TP= ", 12.0);
    struct Case {
        const char* name;
        V load;
        V lines;
    } const cases[] = {
        {"Pierson-Moskowitz", {seas({.ispect = 1}), spec(6, 10)},
         {"    WAVE SPECTRUM TYPE:   PIERSON-MOSKOWITZ WITH PARAMETERS:", "    HS=       6.000   TZ= 10.00"}},
        {"JONSWAP with blank shape values", {seas({.ispect = 2}), spec(6, 10)},
         {title_jonswap, "    HS=       6.000  TZ= 10.00   SIGMAA=0.0700   SIGMAB=0.0900   GAMMA=3.3000"}},
        {"JONSWAP full range", {seas({.ispect = 12}), spec(6, 10, 0.08, 0.1, {}, 2.0)},
         {"    WAVE SPECTRUM TYPE:   JONSWAP (FULL FREQUENCY RANGE) :",
          "    HS=       6.000  TZ= 10.00   SIGMAA=0.0800   SIGMAB=0.1000   GAMMA=2.0000"}},
        {"user spectrum on the grid path",
         {seas({.ispect = 3, .timestep = {}}), card("GRID", {20}), card("FRQ", {3, 0.2, 0.6}), card("AMP", {1, 2, 3})},
         {"    WAVE SPECTRUM TYPE:   USER SPECIFIED SPECTRUM DEFINED AS FOLLOWS:", "", "",
          "    OMEGA    SPECTRUM ORDINATE          NOMG= 3", "", "     0.200       1.000", "     0.400       2.000",
          "     0.600       3.000", "",
          " *** WARNING: SEASIM COMMAND: ISPECT=3 ON THE GRID PATH, JONSWAP SPECTRUM WITH DEFAULT PARAMETERS IS USED."}},
        {"Ochi-Hubble", {seas({.ispect = 4}), spec(4, 12, 3, 2, 6, 1.5)},
         {"", "    SPECIFICATION FOR OCHI-HUBBLE SPECTRUM", "",
          line("   %5s%12.4f   " "   %5s%12.4f   " "   %5s%12.4f", " HS1=", 4.0, " TP1=", 12.0, " SP1=", 3.0),
          line("   %5s%12.4f   " "   %5s%12.4f   " "   %5s%12.4f", " HS2=", 2.0, " TP2=", 6.0, " SP2=", 1.5)}},
        {"Torsethaugen original", {seas({.ispect = 5}), spec(4, 12)},
         {"", "", "    SPECIFICATION FOR TORSETHAUGEN (ORIGINAL) SPECTRUM", TORSETHAUGEN}},
        {"Torsethaugen simplified", {seas({.ispect = 6}), spec(4, 12)},
         {"", "", "    SPECIFICATION FOR TORSETHAUGEN (SIMPLIFIED) SPECTRUM", TORSETHAUGEN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LOASIM is added here because a SEASIM card without it is an error of its own.
        const DeckRun r = run(c.load + V{LOASIM});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.has_sequence(c.lines));
    }
    // The blank JONSWAP shape values keep their stored zeros; the range is filled evenly.
    const DeckRun blank = run({seas({.ispect = 2}), spec(6, 10), LOASIM});
    // The defaults appear in the listing alone; the stored row still shows that the fields were
    // not given.
    EXPECT_EQ(blank.real("spectr4"), 0.0);
    EXPECT_EQ(blank.real("spectr5"), 0.0);
    EXPECT_EQ(blank.real("spectr7"), 0.0);
    const DeckRun user = run({seas({.ispect = 3, .timestep = {}}), card("GRID", {20}), card("FRQ", {3, 0.2, 0.6}),
                              card("AMP", {1, 2, 3}), LOASIM});
    // Three frequencies from 0.2 to 0.6 are 0.2 apart, so the middle one is 0.4.
    EXPECT_NEAR(user.real("frq2"), 0.4, 1e-6);
    EXPECT_NEAR(user.real("frq3"), 0.6, 1e-6);
}

TEST(SimulatedSeaCheck, UserSpectrumOnTheFftPathIsRefused) {
    // The FRQ and AMP cards are those accepted on the grid path. Here the default time step of
    // 0.25 selects the FFT path, which is what makes ISPECT 3 an error.
    const V load = {seas({.ispect = 3}), card("FRQ", {3, 0.2, 0.6}), card("AMP", {1, 2, 3}), LOASIM};
    const DeckRun r = run(load);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.has_sequence(
        {"", " *** ERROR: SEASIM COMMAND: ISPECT=3 (USER SPECTRUM) IS NOT SUPPORTED FOR FFT TIME SIMULATION."}));
    // The error replaces the table of ordinates, which must not be listed.
    EXPECT_FALSE(r.has("    WAVE SPECTRUM TYPE:   USER SPECIFIED SPECTRUM DEFINED AS FOLLOWS:"));
    // The second spectrum names its own card.
    const DeckRun bi = run({seas({.ispect = 2}), spec(6, 10), spec(3, 8), card("BISE", {90, 3, 777}), LOASIM});
    EXPECT_TRUE(bi.has(" *** ERROR: BISEA  COMMAND: ISPECT=3 (USER SPECTRUM) IS NOT SUPPORTED FOR FFT TIME SIMULATION."));
    // The whole run ends with input errors.
    const DeckRun program = run_program(load_deck(load, {"CHCK"}));
    EXPECT_EQ(program.exit_code, 2);
    EXPECT_TRUE(program.has(" I N P U T   E R R O R S   D E T E C T E D"));
}

// Covers the rules that apply per spectrum or per direction: a condition shared by both spectra is
// reported once, while seeds are listed and checked one by one.
TEST(SimulatedSeaCheck, DirectionsCalmSeaAndSeeds) {
    // Two calm spectra: one warning, no error.
    const DeckRun calm = run({seas({}), spec(0, 10), spec(0, 8), card("BISE", {90, 2, 777}), LOASIM});
    EXPECT_EQ(calm.status, 0);
    // Both wave heights are 0, yet the warning must appear a single time.
    EXPECT_EQ(calm.count(" *** WARNING: Significant wave height specified <= 0."), 1);
    EXPECT_TRUE(calm.has_sequence({"    BI-DIRECTIONAL SEA REQUESTED.",
                                   "    LISTING OF DATA WILL INCLUDE INFORMATION FOR TWO SPECTRA."}));
    EXPECT_TRUE(calm.has_sequence({"", "    SEPCTRUM NO  1 :", "  12345", "", "    SEPCTRUM NO  2 :", "    777"}));
    // Five directions with the energy along one of them.
    const DeckRun one = run({seas({.neldir = 5}), JONSWAP, card("ERG", {0, 0, 1, 0, 0}), LOASIM});
    // Five directions count as a short-crested sea, but with the whole energy in the third the sea
    // is generated as long-crested, and the listing has to say so.
    EXPECT_EQ(one.status, 0);
    EXPECT_TRUE(one.has_sequence(
        {"    NELDIR=5, I.E. SHORTCRESTED WAVES WITH ENERGY CONTENTS OF EACH COMPONENT WAVE:",
         "    EPART1=0.000 EPART2=0.000 EPART3=1.000 EPART4=0.000 EPART5=0.000",
         "    (ENERGY SPECIFIED ALONG SINGLE DIRECTION, LONGCRESTED SEA TO BE GENERATED)"}));
    // Seeds: the largest seed of option 16 passes.
    V options = {card("OPTI", {0, 0, 0, 0, 0, 0, 0}), card("OPTI", {0, 0, 0, 0, 0, 0, 0}),
                 card("OPTI", {0, 1})};
    // Two cards of seven options each put option 16 second on the third card. With it set, a seed
    // of eight digits is accepted; without it the maximum is 9999999.
    const DeckRun high = run({seas({.seed = 67099541}), JONSWAP, LOASIM}, options);
    EXPECT_EQ(high.status, 0);
    // Each seed is checked, not only the last.
    const DeckRun first = run({seas({.seed = 0}), spec(3, 8), spec(3, 8), card("BISE", {90, 2, 777}), LOASIM});
    EXPECT_EQ(first.status, -1);
    EXPECT_TRUE(first.has_sequence({"    SEPCTRUM NO  1 :", "      0", "", "    *** ERROR: THE VALUE OF SEED IS MEANINGLESS ***"}));
}

// The sea comes from a file of wave components and the deck has no SEASIM card. The check itself
// has to fill in the time step and cutoff period that such a card would have given.
TEST(SimulatedSeaCheck, MeasuredSea) {
    // Components: number, amplitude, circular frequency (rad/s), phase.
    const auto write_file = [] {
        std::ofstream out("waves.dat");
        out << "1 0.5 0.4 0.0\n2 1.5 0.6 0.3\n3 0.8 0.8 1.0\n";
    };
    // The card name and its blanks take ten columns and the file name with 31 blanks takes 40, so
    // the three numbers start at column 51.
    const std::string seai = "SEAI      waves.dat" + std::string(31, ' ') + field(11, 10) + field(1, 10) + field(0, 10);
    const std::string seai2 = card("SEAI", {200, 0.5, -1});
    const DeckRun r = run_deck(load_deck({seai, seai2, LOASIM}), probe, write_file);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.integer("measured"), -1);
    // The step is taken from the run, not fixed in the test: it may be smaller than the 0.5 s on
    // the second card. The later expectations are built from this value.
    const double dt = r.real("dt");
    EXPECT_GT(dt, 0.0);
    EXPECT_LE(dt, 0.5);
    EXPECT_EQ(r.real("timestep"), dt);
    // The same rule as on the FFT path of a simulated sea. Doubling is exact in binary floating
    // point, so the comparison needs no tolerance.
    EXPECT_EQ(r.real("tcut"), 2 * dt);
    EXPECT_TRUE(r.has_sequence({" SEASTATE TO BE SIMULATED IN THE TIMEDOMAIN:", " " + std::string(43, '-'), "",
                                "    SEASTATE REGENERATED FROM INPUT FILE : waves.dat"}));
    EXPECT_EQ(r.count_containing(", TP= "), 1);
    EXPECT_TRUE(r.has_sequence({"    TIMESTEP USED IN THE WAVE SIMULATION:", line("    TIMESTEP=%12.3f", dt)}));

    // Neither the Doppler effects nor a constrained wave go with a measured sea.
    const DeckRun doppler = run_deck(load_deck({seai, seai2, LOASIM, card("LOAS", {0, 0, 0, 1})}), probe, write_file);
    EXPECT_EQ(doppler.status, -1);
    // The request is on the card, but after the error the flag must stay clear.
    EXPECT_EQ(doppler.integer("doppler"), 0);
    EXPECT_TRUE(doppler.has_sequence({"", "", "     *** ERROR: DOPPLER EFFECTS REQUESTED WITH SEAIN COMMAND SPECIFIED,",
                                      "         THIS IS NOT SUPPORTED."}));
    const DeckRun constrained = run_deck(load_deck({seai, seai2, LOASIM, wavc(3, 200, 15, 12)}), probe, write_file);
    EXPECT_EQ(constrained.status, -1);
    EXPECT_EQ(constrained.integer("cases"), 0);
    EXPECT_TRUE(constrained.has_sequence(
        {" *** ERROR in: SLOA81",
         "               SEAIN command specified together with a WAVC command. This combination is not yet supported."}));
}

// Shows which values on the two LOASIM cards take effect. The eighth value of the first card
// switches Wheeler stretching; the second card holds three factors, where -1 stands for a factor
// that will not be used.
TEST(LoadSimulationCheck, SettingsAndTheirLines) {
    // Wheeler stretching, blockage without current, factors not given.
    const DeckRun a = run({seas({}), JONSWAP, card("LOAS", {0, 600, 1, 0, 0, 0, 0, 1}), card("LOAS", {0.8, 0, 0.5})});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.integer("wheeler"), -1);
    EXPECT_TRUE(a.has("    WHEELER STRETCHING WILL BE APPLIED."));
    EXPECT_TRUE(a.has_sequence({"", "", "    GLOBAL CURRENT BLOCKAGE FACTOR IS SPECIFIED", "    TO VALUE OF = 0.800000",
                                "    BUT WILL NOT BE USED SINCE CURRENT IS NOT REQUESTED"}));
    EXPECT_NEAR(a.real("f10"), 0.8, 1e-6);
    // The 0 on the card counts as not given and is replaced by -1.
    EXPECT_EQ(a.real("f11"), -1.0);
    EXPECT_EQ(a.real("f12"), -1.0);  // given, but without a constrained wave
    EXPECT_EQ(a.integer("doppler"), 0);
    EXPECT_EQ(a.integer("cases"), 0);

    // Without a second LOASIM card the blockage factor is -1 as well, and its lines are left out
    // of the listing.
    const DeckRun b = run({seas({}), JONSWAP, card("LOAS", {0, 600, 1, 0, 0, 0, 0, 0})});
    EXPECT_EQ(b.integer("wheeler"), 0);
    EXPECT_TRUE(b.has("    WHEELER STRETCHING WILL NOT BE APPLIED."));
    EXPECT_EQ(b.real("f10"), -1.0);
    EXPECT_FALSE(b.has("    GLOBAL CURRENT BLOCKAGE FACTOR IS SPECIFIED"));
}

// Follows the impact switch and the number of cases through the combinations of WAVC and IMPT. A
// case exists when a constrained wave is set up without errors, with or without impact; the impact
// switch needs a stream-function wave besides.
TEST(LoadSimulationCheck, ConstrainedWaveAndImpact) {
    const V sea = {seas({}), JONSWAP, LOASIM};
    // A constrained stream-function wave with impact, adaptive stepping off, automatic breaking height.
    const DeckRun r = run(sea + V{card("LOAS", {0, 0, 0, 1}), wavc(3, 200, 15, 12), impt(1, 0, 0)});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.integer("impact"), -1);
    EXPECT_EQ(r.integer("cases"), 1);
    EXPECT_EQ(r.integer("doppler"), -1);
    // With a WAVC card the Doppler line also names the constrained wave; without one it ends at
    // the irregular sea.
    EXPECT_TRUE(r.has_sequence({"    DOPPLER EFFECTS WILL BE APPLIED TO IRREGULAR SEA AND CONSTRAINED WAVE.",
                                "    VALUE OF DOPPLER FLAG SPECIFIED =  1"}));
    // OPT 3 gives three constraints, and height, period and peak time repeat the card. The lines
    // on the automatic breaking height stand between height and period because the height listed
    // above them is going to be replaced.
    EXPECT_TRUE(r.has_sequence({"", "", "", " CONSTRAINED WAVE DEFINITION:", " " + std::string(28, '-'), "", "",
                                "    NUMBER OF CONSTRAINTS     :           3", "", "",
                                "    CONSTRAINED TIME          :     200.000", "", "",
                                "    CONSTRAINED HEIGHT        :      15.000", "",
                                "    IMPACT LOADS REQUESTED, WITH AUTOMATIC CALCULATION OF BREAKING WAVE HEIGHT",
                                "    WAVE HEIGHT AS SPECIFIED ON THE WAVC COMMAND WILL BE REPLACED",
                                "    BY WAVE HEIGHT OF BREAKING WAVE RELEVANT TO IMPACT LOADS",
                                "    SEE LISTING FOR IMPACT LOADS REGARDING ACTUAL BREAKING-WAVE HEIGHT", "", "",
                                "    CONSTRAINED PERIOD        :      12.000", "", "",
                                "    CONSTRAINED POINT         : X=    0.000",
                                std::string(32, ' ') + "Y=    0.000"}));
    EXPECT_TRUE(r.has_sequence({"    WAS STREAM FUNCTION USED? :         YES", "", "",
                                "    WAS NEWWAVE USED?         :          NO", "", "",
                                "    STREAM FUNCTION ORDER     :           8", "", "",
                                "    IMPACT LOADS DUE TO BREAKING WAVE INCLUDED FOR STREAM FUNCTION WAVE.",
                                "    ADAPTIVE TIME STEPPING AROUND IMPACT ZONE: DISABLED",
                                "    TUVEL WILL USE VALUE OF TIME STEP AS DEFINED ON THE LOASIM COMMAND."}));
    // ID 0 requests impact loads as well; a given impact step enables adaptive stepping.
    const DeckRun zero = run(sea + V{wavc(3, 200, 15, 12), impt(0, 1, 0.1)});
    EXPECT_EQ(zero.integer("impact"), -1);
    EXPECT_FALSE(zero.has("    IMPACT LOADS REQUESTED, WITH AUTOMATIC CALCULATION OF BREAKING WAVE HEIGHT"));
    EXPECT_TRUE(zero.has_sequence({"    ADAPTIVE TIME STEPPING AROUND IMPACT ZONE: ENABLED",
                                   "    VALUE OF TIME STEP USED = 0.100000"}));
    // A NewWave without impact is still one case for the set-up.
    const DeckRun newwave = run(sea + V{wavc(1, 300, 15, 0)});
    EXPECT_EQ(newwave.status, 0);
    EXPECT_EQ(newwave.integer("impact"), 0);
    EXPECT_EQ(newwave.integer("cases"), 1);
    EXPECT_TRUE(newwave.has("    PROFILE OF NEWWAVE        :    EVOLVING"));
    // An earlier error: no constrained-wave listing, no impact, no case.
    const DeckRun earlier = run({seas({}), JONSWAP, card("LOAS", {0, 600, 1, 4}), wavc(3, 200, 15, 12), impt(1, 0, 0)});
    EXPECT_EQ(earlier.status, -1);
    EXPECT_FALSE(earlier.has(" CONSTRAINED WAVE DEFINITION:"));
    EXPECT_EQ(earlier.integer("impact"), 0);
    EXPECT_EQ(earlier.integer("cases"), 0);
    // Impact without a constrained wave is ignored with a warning.
    const DeckRun alone = run(sea + V{impt(1, 0, 0)});
    EXPECT_EQ(alone.status, 0);
    // The status stays 0, so the cleared switch is what shows that no impact calculation follows.
    EXPECT_EQ(alone.integer("impact"), 0);
    EXPECT_TRUE(alone.has_sequence(
        {"", "    *** WARNING: IMPT COMMAND IGNORED, IMPACT LOADS NEED A WAVC COMMAND WITH OPT=2 OR 3"}));
}

// NewWave window of peak time 50 s, blending 4 and 1, T_nw = TZ / 0.70710677 = 12 s.
TEST(LoadSimulationCheck, NewWaveWindowAgainstTheSimulation) {
    // Chosen so that the NewWave period is 12 s. The window then reaches (4 + 1) x 12 = 60 s to
    // either side of the peak: -10 to 110 s for a peak at 50 s, and 10 to 130 s for one at 70 s.
    const double tz = 12 * 0.70710677;
    const std::string advice =
        "               INCREASE VALUE OF SIMULATION LENGTH OR DECREASE NEWWAVE BLENDING FUNCTION PARAMETERS OR VALUE "
        "OF CONSTRAINED PEAK TIME.";
    // Peak time and length are combined so that the window crosses both ends of the simulation,
    // just the end, just the start, or neither. Empty lines mark the accepted deck.
    struct Case {
        const char* name;
        double peak, simlen;
        V lines;
    } const cases[] = {
        {"both ends", 50, 100,
         {"    *** ERROR: CONSTRAINED WAVE : BOTH START AND END OF NEWWAVE TIME DOMAIN = ( -10.00000, 110.00000) EXCEED "
          "TIME OF TIME SIMULATION = (   0.00000, 100.00000)   ***",
          advice, ""}},
        {"end", 70, 100,
         {"    *** ERROR: CONSTRAINED WAVE : END OF NEWWAVE TIME DOMAIN= 130.00000 IS HIGHER THAN END TIME OF TIME "
          "SIMULATION 100.00000   ***",
          advice, ""}},
        {"start", 50, 200,
         {"    *** ERROR: CONSTRAINED WAVE : START OF NEWWAVE TIME DOMAIN= -10.00000 IS LOWER THAN START TIME OF TIME "
          "SIMULATION   0.00000   ***",
          "               INCREASE VALUE OF CONSTRAINED PEAK TIME OR DECREASE NEWWAVE BLENDING FUNCTION PARAMETERS.", ""}},
        {"inside", 70, 200, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LOASIM asks for 600 s, but the end time in the messages is the length on the SEASIM
        // card, 100 s. The window is therefore held against the simulated sea and not against the
        // load simulation.
        const DeckRun r = run({seas({.ispect = 1, .simlen = c.simlen}), spec(6, tz), LOASIM, wavc(2, c.peak, 15, 12)});
        EXPECT_EQ(r.status, c.lines.empty() ? 0 : -1);
        if (!c.lines.empty()) {
            EXPECT_TRUE(r.has_sequence(c.lines));
        }
        EXPECT_EQ(r.integer("cases"), c.lines.empty() ? 1 : 0);
    }
}

// Each deck is clean but for the one fault: its lines, LOGERR (the reader's status) after an error
// and unchanged after a warning, at print levels 0 and -1.
TEST(LoadSimulationCheck, ErrorsAndWarnings) {
    // Builds the usual three lines of such an error: a blank line, the title and the text indented
    // by 15 columns. ISPECT 0 gives two of them in a row, joined by one more blank line.
    const auto in_sloa81 = [](const std::string& text) { return V{"", " *** ERROR in: SLOA81", "               " + text}; };
    const V sea = {seas({}), JONSWAP, LOASIM};
    // Where a limit is tested, the value lies just beyond it: order 25 against 24, seed 10000000
    // against 9999999. The impact step is held against the LOASIM step, 2 against 1, and if that
    // is left out, against the SEASIM step, 0.5 against 0.25.
    struct Case {
        const char* name;
        V load;
        V lines;
        // True for most rows; the calm sea and the MEMCON value set it to false, as they have to
        // warn and leave the status at 0.
        bool error = true;
        V control = {};
    } const cases[] = {
        {"SEAIN with BISEA",
         {"SEAI      waves.dat" + std::string(31, ' ') + field(11, 10) + field(1, 10) + field(0, 10),
          card("BISE", {90, 2, 7})},
         {"", "", "     *** ERROR: SEAIN COMMAND SPECIFIED TOGETHER WITH THE BISEA COMMAND,",
          "         THIS IS NOT SUPPORTED.", ""}},
        {"ISFSAV 2", {seas({.isfsav = 2}), JONSWAP, LOASIM},
         {"", "    *** ERROR: SAVING/RESTORING OF WAVE KINEMATICS DOES NOT WORK. USE ISFSAV=0.0"}},
        {"ISFSAV 7", {seas({.isfsav = 7}), JONSWAP, LOASIM}, {"", "    *** ERROR: THE VALUE OF ISFSAV IS MEANINGLESS ***"}},
        {"LISGEN 11", {seas({.lisgen = 11}), JONSWAP, LOASIM}, {"", "    *** ERROR: THE VALUE OF LISGEN IS MEANINGLESS ***"}},
        {"ISPECT 0", {seas({.ispect = 0}), JONSWAP, LOASIM},
         in_sloa81("SEASIM COMMAND: Value of the ISPECT parameter specified <= 0.") + V{""} +
             in_sloa81("SEASIM COMMAND: Value of the ISPECT parameter not supported.")},
        {"ISPECT 7", {seas({.ispect = 7}), JONSWAP, LOASIM}, {"", "    *** ERROR: THE VALUE OF ISPECT IS MEANINGLESS ***"}},
        {"ISPECT 11", {seas({.ispect = 11}), JONSWAP, LOASIM},
         in_sloa81("SEASIM COMMAND: Value of the ISPECT parameter not supported.")},
        {"no SPECTR", {seas({.ispect = 1}), LOASIM},
         {"", "    *** ERROR: CARD TYPE SPECTR MUST BE USED WITH PRESENT VALUE OF ISPECT ***"}},
        {"HS -1", {seas({}), spec(-1, 10), LOASIM},
         in_sloa81("SPECTR COMMAND: Value of the significant wave height (HS) specified < 0.")},
        {"TZ 0", {seas({}), spec(6, 0), LOASIM},
         in_sloa81("SPECTR COMMAND: Value of the zero up-crossing period specified <= 0.")},
        {"Ochi-Hubble TP1", {seas({.ispect = 4}), spec(4, 0, 3, 2, 6, 1), LOASIM},
         in_sloa81("First peak period for Ochi-Hubble spectrum specified <= 0.")},
        {"Ochi-Hubble TP2", {seas({.ispect = 4}), spec(4, 12, 3, 2, 0, 1), LOASIM},
         in_sloa81("Second peak period for Ochi-Hubble spectrum specified <= 0.")},
        {"Torsethaugen TP", {seas({.ispect = 5}), spec(4, 0), LOASIM},
         in_sloa81("Peak period for Torsethaugen spectrum specified <= 0.")},
        {"user spectrum without FRQ", {seas({.ispect = 3, .timestep = {}}), card("GRID", {20}), LOASIM},
         {"", "    *** ERROR: CARD TYPES FRQ AND/OR AMP MUST BE USED WITH PRESENT VALUE OF ISPECT ***"}},
        {"user spectrum NOMG 1",
         {seas({.ispect = 3, .timestep = {}}), card("GRID", {20}), card("FRQ", {1, 0.2, 0.6}), card("AMP", {1}), LOASIM},
         {"", "    *** ERROR: NUMBER OF ANGULAR FREQUENCIES NOMG IS MEANINGLESS FOR THIS PURPOSE ***"}},
        {"NELDIR 3", {seas({.neldir = 3}), JONSWAP, LOASIM}, {"", "    *** ERROR: THE VALUE OF NELDIR IS MEANINGLESS ***"}},
        {"NELDIR 5, BISEA, one ERG",
         {seas({.neldir = 5}), JONSWAP, spec(3, 8), card("BISE", {90, 2, 7}), card("ERG", {0, 0, 1, 0, 0}), LOASIM},
         {"", "    *** ERROR: NUMBER OF ERG COMMANDS NOT SUFFICIENT ***"}},
        {"TIMESTEP -1", {seas({.timestep = -1}), JONSWAP, LOASIM},
         {"", "    *** ERROR: THE VALUE OF TimeStep IS MEANINGLESS    ***"}},
        {"TCUT 0", {seas({.tcut = 0}), JONSWAP, LOASIM}, {"", "    *** ERROR: THE VALUE OF TCUT IS MEANINGLESS ***"}},
        {"grid path without GRID", {seas({.timestep = {}}), JONSWAP, LOASIM},
         {"", "    *** ERROR: CARD TYPE GRID MUST BE SPECIFIED WITH PRESENT VALUE OF ISFSAV ***"}},
        {"SEED 0", {seas({.seed = 0}), JONSWAP, LOASIM}, {"", "    *** ERROR: THE VALUE OF SEED IS MEANINGLESS ***"}},
        {"SEED too high", {seas({.seed = 10000000}), JONSWAP, LOASIM},
         {"", "    *** ERROR: THE VALUE OF SEED SPECIFIED ON SEASIM CARD  10000000 IS TOO HIGH.",
          "        MAXIMUM ALLOWED VALUE WITH OPT16=0 IS 9999999."}},
        {"SEASIM without LOASIM", {seas({}), JONSWAP},
         {"", "    *** ERROR: CARD TYPE LOASIM MUST BE SPECIFIED WHEN LOAD SIMULATIONS IS TO BE PERFORMED ***"}},
        {"unknown current table", {seas({}), JONSWAP, card("LOAS", {0, 600, 1, 4})},
         {"    *** ERROR: NO SUCH CURRENT TABLE SPECIFIED, CURRENT TABLE NO.   4 ***"}},
        {"Doppler with BISEA",
         {seas({}), JONSWAP, spec(3, 8), card("BISE", {90, 2, 7}), LOASIM, card("LOAS", {0, 0, 0, 1})},
         {"", "", "     *** ERROR: DOPPLER EFFECTS REQUESTED FOR A BI-DIRECTIONAL, IRREGULAR SEA,",
          "         THIS IS NOT SUPPORTED."}},
        {"Doppler on a short-crested sea",
         {seas({.neldir = 5}), JONSWAP, card("ERG", {0.1, 0.2, 0.4, 0.2, 0.1}), LOASIM, card("LOAS", {0, 0, 0, 1})},
         {"", "", "     *** ERROR: DOPPLER EFFECTS REQUESTED FOR A SHORT-CRESTED SEA,", "         THIS IS NOT SUPPORTED."}},
        {"WAVC order 25", sea + V{wavc(3, 200, 15, 12, 4, 1, 25)},
         {"", " *** ERROR in: SLOA81", "               WAVC COMMAND: STREAM FUNCTION WAVE THEORY OF ORDER 25",
          "               EXCEEDS MAXIMUM VALUE OF ORDER  24"}},
        {"WAVC with ISPECT 4", {seas({.ispect = 4}), spec(4, 12, 3, 2, 6, 1), LOASIM, wavc(3, 200, 15, 12)},
         {"", " *** ERROR in: SLOA81",
          "               Double-peaked spectra are not supported for the constrained wave analysis at the moment.",
          "               Please specify either ISPECT=1 or ISPECT=2 on the SEASIM command."}},
        {"WAVC on the grid path", {seas({.timestep = {}}), card("GRID", {20}), JONSWAP, LOASIM, wavc(3, 200, 15, 12)},
         {"", " *** ERROR in: SLOA81",
          "               CONSTRAINED WAVE (WAVC COMMAND) NOT SUPPORTED FOR TIME SIMULATION USING GRID."}},
        {"impact step above DELT", sea + V{wavc(3, 200, 15, 12), impt(1, 0, 2)},
         in_sloa81("IMPACT TIME STEP (IMPT COMMAND) SPECIFIED GREATER THAN THE VALUE OF DELT PARAMETER ON LOASIM COMMAND")},
        {"impact step above TIMESTEP", {seas({}), JONSWAP, card("LOAS", {0, 600}), wavc(3, 200, 15, 12), impt(1, 0, 0.5)},
         in_sloa81("IMPACT TIME STEP (IMPT COMMAND) SPECIFIED GREATER THAN THE VALUE OF TIMESTEP PARAMETER ON SEASIM")},
        {"period 0 with three constraints", sea + V{wavc(3, 200, 15, 0)},
         {"", "    *** ERROR: CONSTRAINED WAVE : INCORRECT VALUE OF THE CONSTRAINED-WAVE PERIOD=   0.00000 ***"}},
        {"impact with a NewWave", sea + V{wavc(1, 300, 15, 0), impt(1, 0, 0)},
         in_sloa81("IMPACT LOADS CURRENTLY NOT AVAILABLE WITH VALUE OF OPT PARAMETER EQUAL 1") +
             V{"               SPECIFIED ON THE WAVC COMMAND."}},
        {"calm sea warning", {seas({}), spec(0, 10), LOASIM},
         {"", " *** WARNING: Significant wave height specified <= 0.",
          "              Calm sea conditions are going to be applied,",
          "              i.e. no wave action is going to be considered."},
         false},
        {"MEMCON 2 warning", {seas({}), JONSWAP, card("LOAS", {0, 600, 1, 0, 0, 0, 2})},
         {"", "     *** WARNING: Value of MEMCON parameter specified on LOASIM card equals 2",
          "                  and is meaningless, thus will be ignored.", ""},
         false},
    };
    for (const Case& c : cases) {
        // The second pass adds the card for print level -1. The expected lines are the same in
        // both passes, so warnings as well as errors have to survive the muted listing.
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (quiet ? ", print level -1" : ", print level 0"));
            V control = c.control;
            if (quiet) control.push_back(QUIET);
            const DeckRun r = run(c.load, control);
            // Input errors show in the status alone; the run itself has to end normally, which
            // tells a reported error from a crash.
            EXPECT_EQ(r.exit_code, 0);
            EXPECT_EQ(r.status, c.error ? -1 : 0);
            EXPECT_TRUE(r.has_sequence(c.lines));
            // No constrained wave is set up after an error.
            if (c.error) {
                // Matters most for the decks that do have a WAVC card: the wave is described, but
                // an error anywhere in the deck must keep it from being counted.
                EXPECT_EQ(r.integer("cases"), 0);
            }
        }
    }
}

}  // namespace
