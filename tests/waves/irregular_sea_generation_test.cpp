// Irregular sea set-up of a water depth on the grid path and the FFT path: banner, property block,
// load steps, the length check against the FFT axis, the wave-height allowance, the reference wave
// length and the error returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../database/vur/system_fixture.hpp"
#include "../runtime/unit_capture.hpp"
#include "datacheck/doppler_request.hpp"
#include "frame/current_profile_table.hpp"
#include "frame/depth_table.hpp"
#include "frame/irregular_sea_data.hpp"
#include "frame/load_cards.hpp"
#include "frame/sea_state_layout.hpp"
#include "frame/simulation_control.hpp"
#include "frame/unit_factors.hpp"
#include "frame/listing_control.hpp"
#include "waves/irregular_sea_arrays.hpp"
#include "waves/random_sea.hpp"
#include "waves/sea_states.hpp"
#include "waves/seain_fft_state.hpp"

namespace {

using namespace tuvel;

// Linear wave length at period T in depth d (bisection on the dispersion relation, double).
double wave_length(double T, double d, double g = 9.81) {
    const double w = 2.0 * std::acos(-1.0) / T;
    // The bracket limits the helper to wave numbers below 10, which in deep water means periods
    // above about 0.64 s. The periods used in these tests are 6 s or longer.
    double a = 1e-9, b = 10.0;
    for (int i = 0; i < 200; ++i) {
        // g k tanh(k d) rises steadily with k. While it is below w^2 the root lies higher and the
        // lower end moves up to k, otherwise the upper end moves down. Two hundred halvings of a
        // width of 10 go beyond what a double can resolve.
        const double k = 0.5 * (a + b);
        (g * k * std::tanh(k * d) < w * w ? a : b) = k;
    }
    return 2.0 * std::acos(-1.0) / (0.5 * (a + b));
}

// The grid path writes its kinematics on MD-files 5 and 6: the data handling system is started, and
// the listing goes to unit 6 in a file the test reads back.
class SeaGenerationTest : public vur_test::DataHandling {
protected:
    // The order matters: the data handling system is started and the capture checked before the
    // listing is directed to unit 6. The global blocks are then rebuilt and given a basic sea that
    // the tests alter as needed.
    void SetUp() override {
        DataHandling::SetUp();
        start();
        ASSERT_TRUE(capture_.ok());
        LISTING_CONTROL = ListingControlBlock{};
        LISTING_CONTROL.LU = 6;
        LISTING_CONTROL.HEADER_UNIT = 6;
        // A page this long keeps page changes out of the listing, which the tests compare line by
        // line.
        LISTING_CONTROL.LINES_PER_PAGE = 100000;
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        WATER_DEPTH_STATE = WaterDepthStateBlock{};
        WATER_DEPTH_STATE.DEPTH = 100.0f;
        FREQUENCY_SEA_PARAMETERS = FrequencySeaParametersBlock{};
        WAVFRQ = decltype(WAVFRQ){};   // left filled by earlier tests of the process
        WAVAMP = decltype(WAVAMP){};
        FREQUENCY_SEA_PARAMETERS.SEASIM(2) = 1.0f;   // LISGEN
        FREQUENCY_SEA_PARAMETERS.SEASIM(5) = 30.0f;  // main direction
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        // One spectrum of type 2 with Hs 12 and Tz 11; these are the figures behind the allowance
        // of 24 and the property block in the tests below.
        spectrum(1, 2, 12.0f, 11.0f);
        SEASTS.fill(0.0f);
        SEAIN_FFT_STATE = SeainFftStateBlock{};
        // The axis has 2^12 = 4096 steps of 0.25 s, so 1024 s. It is the upper limit for a load
        // simulation unless small_grid shortens it.
        SEAIN_FFT_STATE.NEXP = 12;
        SEAIN_FFT_STATE.DT = 0.25f;
        SEAIN_FFT_STATE.DT0 = 0.25f;
        IRREGULAR_SEA_ARRAYS = IrregularSeaArraysBlock{};
        // A zero here lets the failure test see that no step count was stored.
        STEPS_PER_SEA_STATE = 0;
    }
    // Returns everything written since the test began, not just the latest run. Tests with several
    // runs therefore compare the end of the listing or remember its earlier length.
    std::vector<std::string> listing() { return capture_.lines(); }
    // A grid sea small enough for quick runs: the pentagon of radius 10 about the origin (corners
    // at 200, 128, 56, -16 and -88 degrees), grid spacing 5, 2^8 steps of 0.25 s, a long-crested sea.
    static void small_grid() {
        constexpr double DEGREE = 3.14159265358979323846 / 180.0;
        for (int k = 0; k < 5; ++k) {
            // The corners go round in steps of -72 degrees and are stored as x, y pairs in ten
            // consecutive words from XYCORN_WORD.
            SEASTS(XYCORN_WORD + 2 * k) = static_cast<float>(10.0 * std::cos((200.0 - 72.0 * k) * DEGREE));
            SEASTS(XYCORN_WORD + 2 * k + 1) = static_cast<float>(10.0 * std::sin((200.0 - 72.0 * k) * DEGREE));
        }
        SEASTS(24) = 5.0f;
        // The axis shrinks to 256 steps, or 64 s, and this holds for the FFT path as well when a
        // test runs both.
        SEAIN_FFT_STATE.NEXP = 8;
        // Both spectra are set, because one test runs the grid path with two of them.
        IRREGULAR_SEA_DATA.set_R4(1, 13, 1.0f);
        IRREGULAR_SEA_DATA.set_R4(2, 13, 1.0f);
    }
    // Words allocated by the grid simulation for N = 2^n steps.
    static int grid_words(int n) { return 13725 * (1 << n) + 32 * (1 << n) / 2 + 23038; }
    // Fills the four words of spectrum l that these tests vary: its number, type, Hs and Tz. Other
    // words keep what the block or small_grid gave them.
    static void spectrum(long l, int type, float hs, float tz) {
        IRREGULAR_SEA_DATA.set_I(l, 1, static_cast<int>(l));
        IRREGULAR_SEA_DATA.set_I(l, 2, type);
        IRREGULAR_SEA_DATA.set_R4(l, 19, hs);
        IRREGULAR_SEA_DATA.set_R4(l, 20, tz);
    }
    // Sends the same global input through either path, which lets a test compare the two without
    // repeating its set-up. The status is returned, 0 meaning success.
    static int run(bool grid) {
        int status = 0;
        if (grid) {
            SEAS83(status);
        } else {
            SEAS83_FFT(status);
        }
        return status;
    }
    // The listing from the first line equal to text on.
    std::vector<std::string> listing_from(const std::string& text) {
        std::vector<std::string> lines = listing();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == text) return {lines.begin() + static_cast<long>(i), lines.end()};
        }
        return {};
    }

private:
    // As a member it is constructed before SetUp runs, so SetUp can check it and direct the
    // listing to its unit.
    tuvel_test::UnitCapture capture_{6};
};

// The heading of the FFT path. The grid path has the same title but a different second heading,
// which its own test spells out.
const std::vector<std::string> BANNER_FFT = {
    "",
    " T I M E S I M U L A T I O N   O F   W A V E   K I N E M A T I C S :",
    "",
    "",
    " SETTING UP SEA-STATE PARAMETERS",
    " --------------------------------",
};

// Hs, Tz and the length come as ready text of ten characters. The cut-off period, time increment,
// number of directions and angle are fixed, so the block fits only runs with the 0.25 s step and
// the 30 degree direction of SetUp. The label of the last line is an argument because the two
// paths indent it differently.
std::vector<std::string> property_block(const char* type, const char* hs, const char* tz, const char* length,
                                        const char* written_label, int allocated = 0, int written = 0) {
    char words[2][16];
    std::snprintf(words[0], sizeof words[0], "%10d", allocated);
    std::snprintf(words[1], sizeof words[1], "%10d", written);
    return {
        "",
        "",
        "    PROPERTIES OF THE GENERATED SEASTATE:",
        "",
        std::string("       SPECTRUM TYPE                      : ") + type,
        std::string("       SIGNIFICANT WAVE HEIGHT            : ") + hs,
        std::string("       ZERO UP-CROSSING PERIOD            : ") + tz,
        "       CUTOFF WAVE PERIOD                 :     0.5000",
        "       TIME INCREMENT                     :     0.2500",
        "       NUMBER OF COMPONENT WAVE DIRECTIONS:   1",
        "       MAIN COMPONENT WAVE APPROACH ANGLE :    30.0000",
        std::string("       ACTUAL SIMULATION LENGTH           : ") + length,
        std::string("       NUMBER OF WORDS ALLOCATED ON MDFILE: ") + words[0],
        std::string(written_label) + words[1],
    };
}

TEST_F(SeaGenerationTest, FftPathBannerAndPropertyBlock) {
    ASSERT_EQ(run(false), 0);
    // The banner, the component generation's lines (seeds and spectrum), then the property block.
    const std::vector<std::string> block = property_block("  2", "   12.0000", "   11.0000", " 1024.0000",
                                                          "     NUMBER OF WORDS WRITTEN ON MDFILE  : ");
    const std::vector<std::string> lines = listing();
    // Guards the iterator arithmetic below, which would leave the vector if the listing were
    // shorter than the two blocks.
    ASSERT_GE(lines.size(), BANNER_FFT.size() + block.size());
    // The start and the end of the listing are compared exactly. The lines between them come from
    // the component generation and are sampled by one seed line.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(BANNER_FFT.size())), BANNER_FFT);
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(block.size()), lines.end()), block);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    INPUT SEED GIVEN BY THE USER :               0"), lines.end());
    // The whole axis with the FFT step: exactly 2^n steps.
    EXPECT_EQ(SEASTS(5), 1024.0f);
    // No load length or step was given, so the routine has filled in the axis itself: 1024 s in
    // steps of 0.25 s, which makes the 4096 steps in word 6.
    EXPECT_EQ(SEASTS(7), 0.25f);
    EXPECT_EQ(SEASTS(6), 4096.0f);
    EXPECT_EQ(STEPS_PER_SEA_STATE, 4096);
    // The allowance is twice the significant wave height, 2 * 12.
    EXPECT_EQ(WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE, 24.0f);
    EXPECT_NEAR(REFERENCE_WAVE_LENGTH, wave_length(11.0, 100.0), 0.01);
    // The plan of the axis is made.
    EXPECT_EQ(SEAIN_FFT_STATE.PLAN_N, 4096);
}

TEST_F(SeaGenerationTest, GridPathTracesAndDumpsAtRaisedPrintLevel) {
    FREQUENCY_SEA_PARAMETERS.SEASIM(2) = 1.9f;  // counts as 2
    LISTING_CONTROL.PRINT_LEVEL = 5;
    small_grid();
    // A load simulation of 2 s in steps of 0.5 s makes 4 steps, the 4.000 in the final SEASTS
    // dump.
    SEASTS(5) = 2.0f;
    SEASTS(7) = 0.5f;
    // Builds a dump row from the current SEASTS values, so the expected text carries the same
    // rounding as the stored corners. The edit is an argument because the entry trace has four
    // decimals and the final dump three.
    const auto row = [](const char* label, const char* edit, int from) {
        std::string l = label;
        char v[32];
        for (int j = 0; j < 10; ++j) {
            std::snprintf(v, sizeof v, edit, static_cast<double>(SEASTS(from + j)));
            l += v;
        }
        return l;
    };
    // Taken before the run, since it stands for what the routine printed on entry.
    const std::string xycorn_in = row("    XYCORN:", "%11.4f", XYCORN_WORD);
    ASSERT_EQ(run(true), 0);
    // The grid simulation itself prints at level 2, so this shows that the level of the caller is
    // put back afterwards.
    EXPECT_EQ(LISTING_CONTROL.PRINT_LEVEL, 5);
    // The generated file: the final area from header word 22, 56 words per cell and step, 2^8 + 1 steps.
    std::vector<int> header(26);
    int ipt = 110;
    // The header is read back from MD-file 5 because the number of cells follows from the grid and
    // is not known to the test beforehand.
    MARI02(5, ipt, 26, header);
    ASSERT_EQ(SAFE.IERR, 0);
    const int ncel = header[25];
    ASSERT_GT(ncel, 0);
    // The area starts at header[22] and takes 56 words for each cell and each of the 257 steps;
    // minus 1 gives its last word, which is the count printed in the property block.
    const int written = header[22] + 56 * ncel * 257 - 1;

    const std::string zeros10 = "     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000";
    const std::string more10 = "           " + zeros10;
    // The zero rows of WAVFRQ and WAVAMP hold only because SetUp clears both tables. WAVFRQ takes
    // 33 words, hence the short fourth row, and WAVAMP 30.
    const std::vector<std::string> head = {
        "",
        " ENTERING SUBROUTINE SEAS83",
        "    WITH COMMON INPUT PARAMETERS:",
        "    SEASTS:     0.0000     0.0000     0.0000     0.0000     2.0000     0.0000     0.5000     0.0000     0.0000     0.0000",
        xycorn_in,
        "    WAVFRQ:" + zeros10, more10, more10, "                0.0000     0.0000     0.0000",
        "    WAVAMP:" + zeros10, more10, more10,
        "    DEPTH=    100.0000",
        "",
        " T I M E S I M U L A T I O N   O F   W A V E   K I N E M A T I C S :",
        "",
        "",
        " GENERATION, SAVING OR RESTORING:",
        " --------------------------------",
    };
    // The length in the block is that of the sea, 256 * 0.25 = 64 s, not the 2 s of the load
    // simulation. The allocated words for n = 8 are 13725 * 256 + 4096 + 23038 = 3540734.
    std::vector<std::string> tail = property_block("  2", "   12.0000", "   11.0000", "   64.0000",
                                                   "       NUMBER OF WORDS WRITTEN ON MDFILE  : ", grid_words(8), written);
    // This row is built after the run, as the dump shows the corners as they stand at the end.
    tail.push_back(row(" SEAS83 XYCORN:", "%11.3f", XYCORN_WORD));
    tail.push_back(" SEAS83 SEASTS:      0.000      0.000      0.000      0.000      2.000      4.000      0.500      0.000      0.000      0.000");
    tail.push_back("");
    tail.push_back(" LEAVING SUBROUTINE SEAS83");
    tail.push_back("    WITH COMMON OUTPUT PARAMETERS:");
    const std::vector<std::string> lines = listing();
    ASSERT_GE(lines.size(), head.size() + tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
    // Between them, in this order, the traces of the grid simulation at print level 2: the seed
    // lines, the levels, the pentagon, the tables, the cells and the two reorderings.
    const char* sections[] = {" GRISIM ZPOINT:", " GRISIM LEV   =", "    INPUT SEED GIVEN BY THE USER :",
                              " GRISIM NORAN =", " GRISIM IYMAX =", " PENLOW XCUT  :", " GRISIM NTOTAL=",
                              " GRISIM NPOREF:", " GRISIM NPOLEV:", " GRISIM IHELP :", " CELNUM NUMCEL:",
                              " CELNUM NCEL  =", " SHUFF1 IHELP :", " SHUFF2 IHELP :"};
    auto from = lines.begin() + static_cast<long>(head.size());
    for (const char* section : sections) {
        // Each search starts at the previous hit and compares only the beginning of a line, so the
        // order of the sections is checked while their values stay free.
        const auto at = std::find_if(from, lines.end(), [&](const std::string& l) { return l.rfind(section, 0) == 0; });
        ASSERT_NE(at, lines.end()) << section;
        from = at;
    }
    char ncel_line[32];
    std::snprintf(ncel_line, sizeof ncel_line, " CELNUM NCEL  =%6d", ncel);
    // The number of cells in the trace must agree with the one read from the file header, and the
    // line must appear once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(ncel_line)), 1);
}

TEST_F(SeaGenerationTest, PrintOptionRoundsUpFromNinetyFiveHundredths) {
    struct Case {
        float lisgen;
        bool block, dump;
    };
    // The option 0.5 counts as 0 and prints nothing, 0.95 counts as 1 and gives the property
    // block, and 1.9 counts as 2 and adds the SEASTS dump.
    for (const Case c : {Case{0.5f, false, false}, Case{0.95f, true, false}, Case{1.9f, true, true}}) {
        SCOPED_TRACE(c.lisgen);
        FREQUENCY_SEA_PARAMETERS.SEASIM(2) = c.lisgen;
        // A run writes its length, step and number of steps into SEASTS. Clearing the table keeps
        // the next run from reading them as given input.
        SEASTS.fill(0.0f);
        // The listing grows from case to case, so the lines of this run are those after the length
        // noted here.
        const std::size_t before = listing().size();
        ASSERT_EQ(run(false), 0);
        const std::vector<std::string> all = listing();
        const std::vector<std::string> lines(all.begin() + static_cast<long>(before), all.end());
        int block = 0, dump = 0;
        for (const std::string& l : lines) {
            block += l == "    PROPERTIES OF THE GENERATED SEASTATE:";
            dump += l.rfind(" SEAS83 SEASTS:", 0) == 0;
        }
        EXPECT_EQ(block, c.block ? 1 : 0);
        EXPECT_EQ(dump, c.dump ? 1 : 0);
        // The raised print option must not leave the global print level changed.
        EXPECT_EQ(LISTING_CONTROL.PRINT_LEVEL, 0);
    }
}

TEST_F(SeaGenerationTest, LoadStepsRoundDifferentlyOnTheTwoPaths) {
    struct Case {
        float length, step;
        int grid, fft;
    };
    // The grid path drops the half in 2.5 / 1 and gives 2, while the FFT path rounds it up to 3. A
    // quotient just below 3 still gives 3 on both, so the grid path does not simply cut off.
    const Case cases[] = {
        {2.5f, 1.0f, 2, 3},
        {2.9999998f, 1.0f, 3, 3},
        {50.0f, 0.25f, 200, 200},
        {64.0f, 0.25f, 256, 256},  // a length equal to T = 2^8 0.25 is accepted
    };
    FREQUENCY_SEA_PARAMETERS.SEASIM(2) = 0.0f;
    small_grid();
    for (const Case& c : cases) {
        for (bool grid : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.length << (grid ? " grid" : " fft"));
            // Length and step are set again for each run, because SEASTS is both input and output.
            SEASTS(5) = c.length;
            SEASTS(7) = c.step;
            ASSERT_EQ(run(grid), 0);
            const int expected = grid ? c.grid : c.fft;
            EXPECT_EQ(SEASTS(6), static_cast<float>(expected));
            EXPECT_EQ(STEPS_PER_SEA_STATE, expected);
            // The length stays as it was given even when it is not a whole number of steps, as
            // with 2.5.
            EXPECT_EQ(SEASTS(5), c.length);
        }
    }
}

TEST_F(SeaGenerationTest, TooLongALoadSimulation) {
    FREQUENCY_SEA_PARAMETERS.SEASIM(2) = 0.0f;
    small_grid();
    // The axis of small_grid is 64 s long, so 2000 s cannot fit on either path.
    SEASTS(5) = 2000.0f;
    SEASTS(7) = 0.5f;
    // Grid path: -2 at once; nothing further is computed.
    EXPECT_EQ(run(true), -2);
    // Both values are still zero as SetUp left them, which shows that the grid path gives up
    // before the steps and the allowance.
    EXPECT_EQ(SEASTS(6), 0.0f);
    EXPECT_EQ(WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE, 0.0f);
    const std::vector<std::string> error = {
        "",
        " *** ERROR RETURN FROM SEAS83",
        "     ERROR FLAG =    -2",
        "     LOAD SIMULATION LENGTH TOO LONG,",
        "     SIMTIM= 2000.0000 SIMLEN=   64.0000",
    };
    std::vector<std::string> lines = listing();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()), error);

    // FFT path: -20, the steps, the allowance, the reference length and the block still produced.
    FREQUENCY_SEA_PARAMETERS.SEASIM(2) = 1.0f;
    // The FFT path reports the same fault but finishes its work first, so a caller finds usable
    // results together with the negative status: 2000 / 0.5 = 4000 steps and the allowance 2 * 12.
    EXPECT_EQ(run(false), -20);
    EXPECT_EQ(SEASTS(6), 4000.0f);
    EXPECT_EQ(STEPS_PER_SEA_STATE, 4000);
    EXPECT_EQ(WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE, 24.0f);
    EXPECT_GT(REFERENCE_WAVE_LENGTH, 0.0f);
    lines = listing();
    // The message differs from that of the grid path only in the flag.
    std::vector<std::string> fft_error = error;
    fft_error[2] = "     ERROR FLAG =   -20";
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()), fft_error);
    // The count covers both runs. The grid run returned early with the print option at 0, so the
    // single block is that of the FFT run.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "    PROPERTIES OF THE GENERATED SEASTATE:"), 1);
}

TEST_F(SeaGenerationTest, DopplerAdviceGivesTheMinimumLength) {
    FREQUENCY_SEA_PARAMETERS.SEASIM(2) = 0.0f;
    // A uniform following current of 1 over the whole depth: the mean current at the cut-off is 1.
    CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
    CURRENT_PROFILE_TABLE.NTABLES = 1;
    CURRENT_PROFILE_TABLE.NUMBER(1) = 1.0f;
    CURRENT_PROFILE_TABLE.OPTION(1) = 1.0f;
    // Two levels with the same speed, the second at the depth of 100, make the profile uniform.
    CURRENT_PROFILE_TABLE.NLEVELS(1) = 2;
    CURRENT_PROFILE_TABLE.Z(2, 1) = 100.0f;
    CURRENT_PROFILE_TABLE.SPEED(1, 1) = 1.0f;
    CURRENT_PROFILE_TABLE.SPEED(2, 1) = 1.0f;
    // Assigns current table 1 to the sea state; filling the table alone would not connect it.
    SEASTS(SEASTS_CURRENT_TABLE) = 1.0f;
    DOPPLER_REQUEST = 1;
    SEASTS(5) = 2000.0f;
    EXPECT_EQ(run(false), -20);
    // The request is a global that SetUp does not reset, so it is withdrawn straight after the run
    // to keep it out of later tests.
    DOPPLER_REQUEST = 0;
    EXPECT_EQ(IRREGULAR_SEA_ARRAYS.CUTOFF_MEAN_CURRENT, 1.0f);
    // X = int(L (1/dt0 + pi U / (g dt0^2))) dt0, m = ceiling(log2(X / dt0)), Lmin = 2^(m-1) dt0.
    const double X = std::floor(2000.0 * (4.0 + std::acos(-1.0) / (9.81 * 0.0625))) * 0.25;
    // With U = 1 the bracket is 4 + 5.124 = 9.124, so X / dt0 is 18247. Its binary logarithm is
    // 14.16, m becomes 15 and the length 2^14 * 0.25 = 4096.
    const int m = static_cast<int>(std::ceil(std::log2(X / 0.25)));
    char value[16];
    std::snprintf(value, sizeof value, "%.3E", std::ldexp(1.0, m - 1) * 0.25);  // 4.096E+03
    // Ties the computed length to the literal in the last expected line, where the same 4096
    // appears with three digits as 0.410E+04.
    ASSERT_EQ(std::string(value), "4.096E+03");
    const std::vector<std::string> expected = {
        "",
        "     DOPPLER EFFECTS INCLUDED.",
        "     FOR POSITIVE CURRENTS BOTH TIME STEP AND SIMULATION LENGTH",
        "     RELEVANT TO THE FFT PROCEDURE DO DECREASE.",
        "     EITHER DECREASE VALUE OF TIM PARAMETER ON THE LOASIM COMMAND",
        "     OR INCREASE VALUE OF DESIRED SIMULATION LENGTH FOR THE ANALYSIS.",
        "     IF EFFECT OF THE DOPPLER SHIFT IS TO BE COMPARED TO THE ANALYSIS",
        "     CONDUCTED WITH DOPPLER SWITCH OFF, SIMULATION LENGTH NEEDS TO BE ADJUSTED",
        "     FOR ALL ANALYSED CASES.",
        "",
        "     PLEASE SPECIFY SIMULATION LENGTH TO BE GREATER (NOT EQUAL) THAN: 0.410E+04",
    };
    // The shifted components shorten the FFT time step, and with it the axis length SIMLEN.
    std::vector<std::string> lines = listing();
    // Found by its beginning only, because the shortened axis length after SIMLEN= is not
    // predicted here. From the next line to the end of the listing the advice must match exactly.
    const auto simtim = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.rfind("     SIMTIM= 2000.0000 SIMLEN=", 0) == 0; });
    ASSERT_NE(simtim, lines.end());
    EXPECT_EQ(std::vector<std::string>(simtim + 1, lines.end()), expected);
}

TEST_F(SeaGenerationTest, AllowanceAndReferenceLengthOfTwoSpectra) {
    FREQUENCY_SEA_PARAMETERS.SEASIM(2) = 0.0f;
    small_grid();
    IRREGULAR_SEA_DATA.NSPEC = 2;
    struct Case {
        float hs1, hs2;
        float fft, grid;
    };
    // The FFT path takes twice the largest Hs of the two spectra, the grid path twice that of the
    // first. With 2 and 4 in this order the results are 8 and 4; with 4 and 2 both give 8.
    for (const Case c : {Case{4.0f, 2.0f, 8.0f, 8.0f}, Case{2.0f, 4.0f, 8.0f, 4.0f}}) {
        spectrum(1, 2, c.hs1, 8.0f);
        spectrum(2, 2, c.hs2, 12.0f);
        ASSERT_EQ(run(false), 0);
        EXPECT_EQ(WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE, c.fft);
        // The reference length is the mean over both spectra on the FFT path, but that of the
        // first spectrum, with a period of 8, on the grid path.
        EXPECT_NEAR(REFERENCE_WAVE_LENGTH, 0.5 * (wave_length(8.0, 100.0) + wave_length(12.0, 100.0)), 0.01);
        ASSERT_EQ(run(true), 0);
        EXPECT_EQ(WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE, c.grid);
        EXPECT_NEAR(REFERENCE_WAVE_LENGTH, wave_length(8.0, 100.0), 0.01);
    }
    // The dispersion table: d 30, T 8: 96.0540 m; d 100, T 12: 223.2201 m.
    IRREGULAR_SEA_DATA.NSPEC = 1;
    // With one spectrum the two paths follow the same rule, so each of the tabulated lengths is
    // checked on one of them.
    WATER_DEPTH_STATE.DEPTH = 30.0f;
    spectrum(1, 2, 4.0f, 8.0f);
    ASSERT_EQ(run(true), 0);
    EXPECT_NEAR(REFERENCE_WAVE_LENGTH, 96.0540f, 0.002f);
    WATER_DEPTH_STATE.DEPTH = 100.0f;
    spectrum(1, 2, 4.0f, 12.0f);
    ASSERT_EQ(run(false), 0);
    EXPECT_NEAR(REFERENCE_WAVE_LENGTH, 223.2201f, 0.005f);
}

TEST_F(SeaGenerationTest, TwoSpectraBlocksAreNumbered) {
    IRREGULAR_SEA_DATA.NSPEC = 2;
    // The second spectrum differs from the first in type and Hs, so the line with 2.0000 can come
    // from its block alone and must occur once.
    spectrum(2, 1, 2.0f, 6.0f);
    ASSERT_EQ(run(false), 0);
    const std::vector<std::string> lines = listing();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "    SPEC NO:  1"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "    SPEC NO:  2"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "       SIGNIFICANT WAVE HEIGHT            :     2.0000"), 1);
}

TEST_F(SeaGenerationTest, UserSpectrumTypeOnTheFftPathIsACalmSea) {
    // Without a wave height and period there is no wave to measure: the run succeeds, and both the
    // allowance and the reference length come out as 0.
    spectrum(1, 3, 0.0f, 0.0f);
    ASSERT_EQ(run(false), 0);
    EXPECT_EQ(WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE, 0.0f);
    EXPECT_EQ(REFERENCE_WAVE_LENGTH, 0.0f);
}

TEST_F(SeaGenerationTest, FailedGenerationStepIsAnErrorReturn) {
    SEAIN_FFT_STATE.NEXP = 40;  // no axis: the plan cannot be made
    EXPECT_EQ(run(false), -1);
    const std::vector<std::string> lines = listing();
    ASSERT_GE(lines.size(), 3u);
    // The error return is the end of the listing, with no property block after it even though the
    // print option asks for one.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"", " *** ERROR RETURN FROM SEAS83", "     ERROR FLAG =    -1"}));
    // The step count is still the zero from SetUp, so a failed generation does not store one.
    EXPECT_EQ(STEPS_PER_SEA_STATE, 0);
}

}  // namespace
