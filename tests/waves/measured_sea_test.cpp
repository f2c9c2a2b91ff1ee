// Measured sea: the component file and the elevation record, the sea-state parameters and tail
// removal, the fit to the FFT grid, the failures of the readers, and a measured sea driven through
// the sea set-up and the synthesis.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "state/run/depth_table.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "frame/load_cards.hpp"
#include "frame/sea_card_modules.hpp"
#include "frame/sea_input.hpp"
#include "state/run/simulation_control.hpp"
#include "listing_fixture.hpp"
#include "waves/fft_synthesis.hpp"
#include "state/sea/irregular_sea_arrays.hpp"
#include "waves/measured_sea.hpp"
#include "timesim/simulated_sea_states.hpp"
#include "waves/sea_states.hpp"
#include "state/deck/seain_card.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace {

using namespace tuvel;

// Tests the path of a measured sea from the SEAIN card to a surface elevation. SEAIN_SETUP reads
// either a component file or an elevation record, as the format code in the card selects, and
// leaves components, sea-state parameters and an FFT grid in the global SEAIN_FFT_STATE. The sea
// set-up and FFT_SYNTHESIS then work from that state, so SEAIN_SETUP has to succeed first. Other
// tests call readers, grid fit and small numerical routines directly to reach their failures and
// edge cases.
constexpr double PI = std::numbers::pi;

std::string data(const char* name) { return std::string(TUVEL_TEST_DATA_DIR) + "/waves/data/" + name; }

class MeasuredSeaTest : public waves_test::ListingTest {
protected:
    // The state block also holds PREVIOUS_FRACTION, which a later call can reuse, so resetting it
    // keeps the tail tests independent of the order in which tests run.
    void SetUp() override {
        ListingTest::SetUp();
        SEAIN_FFT_STATE = SeainFftStateBlock{};
        SEAIN_CARD = SeainCardBlock{};
        IRREGULAR_SEA_ARRAYS = IrregularSeaArraysBlock{};
    }
    // SEAIN card values: format code, first line, lines, Treq, dtreq, c; the file copied here.
    static void card(const char* file, std::initializer_list<float> values) {
        std::filesystem::copy_file(data(file), file, std::filesystem::copy_options::overwrite_existing);
        SEAIN_CARD.FILE_NAME.assign(file);
        long j = 0;
        for (float v : values) SEAIN_CARD.VALUES(++j) = v;
    }
    // Drops blank lines, so that a test can compare the messages without fixing the spacing around
    // them.
    static std::vector<std::string> errors(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (!l.empty()) out.push_back(l);
        }
        return out;
    }
};

TEST_F(MeasuredSeaTest, ComponentFileOfPeriods) {
    // Format code 12 takes periods in seconds: 10 s and 5 s must come back as 2 pi / 10 and 2 pi /
    // 5 rad/s.
    card("seain_periods.txt", {12.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    int status = 1;
    SEAIN_SETUP(status);
    ASSERT_EQ(status, 0);
    const SeainFftStateBlock& s = SEAIN_FFT_STATE;
    ASSERT_EQ(s.M, 2);
    EXPECT_FLOAT_EQ(s.OMS_samp_input[0], static_cast<float>(2.0 * PI / 10.0));
    EXPECT_FLOAT_EQ(s.OMS_samp_input[1], static_cast<float>(2.0 * PI / 5.0));
    EXPECT_FLOAT_EQ(s.PHAs_samp_input[1], -0.25f);
    // HS is four times the root of the sum of A^2 / 2, taken with the full amplitudes 1.2 and 0.6;
    // that sum is 0.9 and HS about 3.79.
    EXPECT_FLOAT_EQ(s.HS, static_cast<float>(4.0 * std::sqrt((1.2 * 1.2 + 0.6 * 0.6) / 2.0)));
    // Halved amplitudes on lines 1 and 2 of a 0.1 Hz grid (o 1, N 4).
    EXPECT_EQ(s.NFFT, 4);
    EXPECT_FLOAT_EQ(s.SEAIN_GRID_AMPLITUDES[1], 0.6f);
    EXPECT_FLOAT_EQ(s.SEAIN_GRID_AMPLITUDES[2], 0.3f);
    EXPECT_FLOAT_EQ(s.SEAIN_GRID_PHASES[1], 0.5f);
    EXPECT_EQ(s.PLAN_N, 4);
}

TEST_F(MeasuredSeaTest, ComponentsPlacedOnTheRefinedGrid) {
    // Format code 13 takes hertz. The 0.1 Hz spacing repeats after 10 s, but 95 s are requested,
    // so the grid is refined ten times to 0.01 Hz and a period of 100 s.
    card("seain_hertz.txt", {13.0f, 0.0f, 0.0f, 95.0f, 0.0f, 0.0f});
    int status = 1;
    SEAIN_SETUP(status);
    ASSERT_EQ(status, 0);
    const SeainFftStateBlock& s = SEAIN_FFT_STATE;
    EXPECT_EQ(s.FIRST_LINE, 1);
    EXPECT_EQ(s.M, 3);
    EXPECT_EQ(s.NEXP, 6);
    EXPECT_EQ(s.NFFT, 64);
    EXPECT_NEAR(s.DF, 0.01f, 1e-6f);
    EXPECT_NEAR(s.PERIOD, 100.0f, 1e-3f);
    EXPECT_NEAR(s.DT, 100.0f / 64.0f, 1e-5f);
    EXPECT_NEAR(s.DT_INVERSE, 0.64f, 1e-6f);
    const float amplitude[3] = {0.5f, 0.25f, 0.125f};
    const float phase[3] = {0.0f, 1.0f, -1.0f};
    for (int e = 1; e <= 64; ++e) {
        const int j = (e == 11) ? 0 : (e == 21) ? 1 : (e == 31) ? 2 : -1;
        EXPECT_EQ(s.SEAIN_GRID_AMPLITUDES[e - 1], j >= 0 ? amplitude[j] : 0.0f) << e;
        EXPECT_EQ(s.SEAIN_GRID_PHASES[e - 1], j >= 0 ? phase[j] : 0.0f) << e;
    }
    for (int i = 0; i <= 32; ++i) EXPECT_NEAR(s.SEAIN_GRID_FREQUENCIES[i], i * 2.0 * PI * 0.01, 1e-5) << i;
}

// An elevation record written from three components on its own Fourier lines comes back as those
// components, with their sea-state parameters.
TEST_F(MeasuredSeaTest, ElevationRecordRoundTrip) {
    const int L = 1000;
    // The record lasts L dt = 500 s, so its Fourier lines are 2 pi / 500 rad/s apart. Components
    // on whole lines complete full cycles in the record and do not leak into neighbouring lines.
    const double dt = 0.5, dw = 2.0 * PI / (L * dt);
    struct Component {
        int line;
        double A, phi;
    };
    const Component known[3] = {{10, 1.5, 0.5}, {25, 0.8, -PI / 2.0}, {60, 0.3, 2.0}};
    {
        std::ofstream out("record.txt");
        out << "time elevation\n";
        for (int i = 0; i < L; ++i) {
            double eta = 0.0;
            for (const Component& c : known) eta += c.A * std::cos(c.line * dw * i * dt - c.phi);
            char line[64];
            // Ten significant digits keep the rounding of the text file far below the 1e-5
            // tolerances used further down.
            std::snprintf(line, sizeof line, "%.4f %.9e\n", i * dt, eta);
            out << line;
        }
    }
    SEAIN_CARD.FILE_NAME.assign("record.txt");
    SEAIN_CARD.VALUES(1) = 1.0f;
    SEAIN_CARD.VALUES(2) = 2.0f;
    int status = 1;
    SEAIN_SETUP(status);
    ASSERT_EQ(status, 0);
    const SeainFftStateBlock& s = SEAIN_FFT_STATE;
    // A real record of 1000 samples has 1000 / 2 + 1 = 501 independent lines, counting the mean
    // and the Nyquist line.
    ASSERT_EQ(s.M, 501);
    for (int k = 0; k < 501; ++k) {
        double A = 0.0, phi = 0.0;
        for (const Component& c : known) {
            if (c.line == k) {
                A = c.A;
                phi = c.phi;
            }
        }
        EXPECT_NEAR(s.RECORD_AMPLITUDES[k], A / 2.0, 1e-5) << k;  // halved for the synthesis
        EXPECT_NEAR(s.RECORD_FREQUENCIES[k], k * dw, 1e-5) << k;
        // The phase is compared only where a component exists; on an empty line it would be the
        // angle of rounding noise.
        if (A > 0.0) {
            EXPECT_NEAR(s.RECORD_PHASES[k], phi, 1e-5) << k;
        }
    }
    double m0 = 0.0, m2 = 0.0;
    for (const Component& c : known) {
        m0 += c.A * c.A / 2.0;
        m2 += c.A * c.A / 2.0 * std::pow(c.line * dw, 2);
    }
    // HS and TZ refer to the full amplitudes, although the stored ones are halved. Here m0 is
    // 1.49, which gives HS of about 4.88.
    EXPECT_NEAR(s.HS, 4.0 * std::sqrt(m0), 1e-4);
    EXPECT_NEAR(s.TZ, 2.0 * PI * std::sqrt(m0 / m2), 1e-3);
    // Grid of 1024 points: the components stay on their lines; the sample spacing is the Nyquist step.
    EXPECT_EQ(s.NFFT, 1024);
    EXPECT_NEAR(s.SEAIN_GRID_AMPLITUDES[25], 0.4, 1e-5);
    EXPECT_NEAR(s.DT, 500.0 / 1024.0, 1e-5);
}

TEST_F(MeasuredSeaTest, SeaStateParametersAndTails) {
    const int M = 20;
    std::vector<float> A(M, 1.0f), omega(M);
    for (int i = 0; i < M; ++i) omega[i] = 0.1f * (i + 1);
    struct Case {
        float c;
        int low, high;
    };
    // E_i = i, E = 20; limit (1 - (1 - f)^2) E.
    const Case cases[] = {
        {3.0f, -1, -1},  // no earlier call: fraction 0, nothing is cut
        {2.0f, -1, -1},  // fraction 0 of the high tail: nothing is cut
        {0.0f, -1, -1},
        {0.1f, 1, 19},   // f 0.05: limit 1.95 per tail
        {1.3f, 10, -1},  // f 0.3: limit 10.2, low tail only
        {2.5f, -1, 5},   // f 0.5: limit 15, high tail only
        {3.0f, 15, 5},   // the previous fraction, both tails
    };
    for (const Case& c : cases) {
        float hs = 0.0f, tz = 0.0f;
        int low = 0, high = 0;
        MEASURED_SEA_PARAMETERS(M, A, omega, c.c, hs, tz, low, high);
        // low counts the components cut at the bottom and high the last one kept at the top, with
        // -1 for no cut. For c = 0.1 one component fits under the limit 1.95 at each end, giving 1
        // and 19.
        EXPECT_EQ(low, c.low) << c.c;
        EXPECT_EQ(high, c.high) << c.c;
        // The same HS is expected in every row: the parameters describe the whole spectrum, and
        // the cuts are only reported through low and high.
        EXPECT_FLOAT_EQ(hs, static_cast<float>(4.0 * std::sqrt(10.0)));
        double m2 = 0.0;
        for (float w : omega) m2 += 0.5 * w * w;
        EXPECT_NEAR(tz, 2.0 * PI * std::sqrt(10.0 / m2), 1e-5);
    }
    // Removing the tails of c = 0.1 lowers HS by 5 % each (to the resolution of the components).
    SEAIN_FFT_STATE.PREVIOUS_FRACTION = 0.0f;
    std::vector<float> fine(2000, 1.0f), w(2000);
    for (int i = 0; i < 2000; ++i) w[i] = 0.001f * (i + 1);
    float hs = 0.0f, tz = 0.0f;
    int low = 0, high = 0;
    // HS goes with the root of the energy, so lowering it by 5 % removes 1 - 0.95^2 = 0.0975 of
    // the energy, about 195 of these 2000 equal components.
    MEASURED_SEA_PARAMETERS(2000, fine, w, 1.05f, hs, tz, low, high);
    std::vector<float> cut(fine.begin() + low, fine.end());
    float hs_cut = 0.0f;
    // The frequencies are not shortened along with the amplitudes, which is enough here because
    // only HS is compared and it depends on the amplitudes alone.
    MEASURED_SEA_PARAMETERS(static_cast<int>(cut.size()), cut, w, 0.0f, hs_cut, tz, low, high);
    EXPECT_NEAR(hs_cut / hs, 0.95, 1e-3);
}

TEST_F(MeasuredSeaTest, MissingFiles) {
    int status = 0;
    READ_COMP_FILE("no_such_file.txt", 13, status);
    EXPECT_EQ(status, -1);
    status = 0;
    READ_SEAIN_TIME_SERIES("no_such_record.txt", status);
    EXPECT_EQ(status, -1);
    // Both readers write to the same listing in the order of the calls. The blank lines belong to
    // each message's layout, so the comparison is made without dropping them.
    const std::vector<std::string> expected = {
        "",
        " *** ERROR in: READ_COMP_FILE",
        "               Cannot open file specified on SEAIN command.",
        "               File name specified: no_such_file.txt",
        "",
        "",
        "",
        std::string(51, ' ') + "_____",
        "    *** ERROR: CANNOT OPEN INPUT FILE SPECIFIED ON SEAIN COMMAND",
        "        FILE NAME SPECIFIED: no_such_record.txt",
        "",
        "",
    };
    EXPECT_EQ(listing(), expected);
    EXPECT_EQ(SEAIN_FFT_STATE.PLAN, nullptr);
}

TEST_F(MeasuredSeaTest, ReadErrorKeepsItsStatusAndTheLinesReadSoFar) {
    card("seain_bad.txt", {13.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    int status = 0;
    SEAIN_SETUP(status);
    // A read error keeps a positive status, distinct from the -1 of a missing or empty file, so
    // callers can tell them apart by sign.
    EXPECT_GT(status, 0);
    EXPECT_EQ(SEAIN_FFT_STATE.PLAN, nullptr);  // no plan after a read error
    EXPECT_EQ(SEAIN_FFT_STATE.M, 4);
    EXPECT_GE(SEAIN_FFT_STATE.HS, static_cast<float>(4.0 * std::sqrt((1.0 + 0.64) / 2.0)));
    const std::vector<std::string> expected = {
        " *** ERROR in: READ_COMP_FILE",
        "               Something went wrong during read input file specified on SEAIN card.",
    };
    // The two lines read before the error still make the components on the grid.
    EXPECT_EQ(errors(listing()), expected);
    // The grid is still built after the read error although no plan is made, so a non-zero NFFT
    // alone does not show that the synthesis can run.
    EXPECT_GT(SEAIN_FFT_STATE.NFFT, 0);
}

TEST_F(MeasuredSeaTest, ElevationRecordReadErrorAndEmptyFiles) {
    {
        std::ofstream out("broken.txt");
        out << "0.0 1.0\n0.5 0.5\n1.0 oops\n1.5 0.0\n";
    }
    // The reader is called without SEAIN_SETUP, so the first line must be put into the state by
    // hand.
    SEAIN_FFT_STATE.FIRST_LINE = 1;
    int status = 0;
    READ_SEAIN_TIME_SERIES("broken.txt", status);
    EXPECT_GT(status, 0);
    std::vector<std::string> lines = listing();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "", "", "    *** ERROR: Something went wrong during read input file specified on SEAIN card.",
                         "", ""}));

    // The same empty file is read under both kinds of format code: 13 leads to the component
    // reader and 1 to the elevation reader, as the two messages show.
    card("seain_empty.txt", {13.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    status = 0;
    SEAIN_SETUP(status);
    EXPECT_EQ(status, -1);
    card("seain_empty.txt", {1.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    status = 0;
    SEAIN_SETUP(status);
    EXPECT_EQ(status, -1);
    lines = listing();
    // The first five lines are those of the broken record, already compared above.
    const std::vector<std::string> tail(lines.begin() + 5, lines.end());
    EXPECT_EQ(errors(tail), (std::vector<std::string>{
                                " *** ERROR in: READ_COMP_FILE",
                                "               No data lines in the file specified on SEAIN command.",
                                " *** ERROR in: READ_SEAIN_TIME_SERIES",
                                "               No data lines in the file specified on SEAIN command.",
                            }));
}

TEST_F(MeasuredSeaTest, GridBeyondItsLimitAndFrequenciesThatDoNotIncrease) {
    const std::vector<float> A = {1.0f, 1.0f}, phi = {0.0f, 0.0f};
    int status = 0;
    // Treq of 1e10 s on a 0.1 Hz input: a grid of more than 2^30 points.
    FIT_SEAIN_DATA_TO_FFT(2, A, std::vector<float>{0.6283185f, 1.256637f}, phi, 1.0e10f, 0.0f, status);
    EXPECT_EQ(status, -1);
    // The second frequency is below the first, so the input has no positive spacing to build a
    // grid on.
    FIT_SEAIN_DATA_TO_FFT(2, A, std::vector<float>{1.0f, 0.5f}, phi, 10.0f, 0.0f, status);
    EXPECT_EQ(status, -1);
    const std::vector<std::string> lines = errors(listing());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind(" *** ERROR: SEAIN_GRID_AMPLITUDES exceeds its limit of 536870913, index ", 0), 0u);
    EXPECT_EQ(lines[2], "               Frequencies in the file specified on SEAIN command do not increase.");
    // Neither refused call leaves a grid behind.
    EXPECT_TRUE(SEAIN_FFT_STATE.SEAIN_GRID_AMPLITUDES.empty());
}

TEST_F(MeasuredSeaTest, DeallocationFreesWhatIsAllocatedAndCanBeRepeated) {
    card("seain_hertz.txt", {13.0f, 0.0f, 0.0f, 95.0f, 0.0f, 0.0f});
    int status = 1;
    SEAIN_SETUP(status);
    ASSERT_EQ(status, 0);
    SEAIN_DEALLOCATE();
    const SeainFftStateBlock& s = SEAIN_FFT_STATE;
    EXPECT_TRUE(s.AMP_samp_input.empty());
    EXPECT_TRUE(s.SEAIN_GRID_AMPLITUDES.empty());
    EXPECT_TRUE(s.SOUt_fftw.empty());
    EXPECT_TRUE(s.S_Ifftw.empty());
    // The second call finds empty arrays and must cope with them.
    SEAIN_DEALLOCATE();
    // The plan has no arrays any more: the synthesis refuses it.
    IRREGULAR_SEA_ARRAYS.PACKED_SPECTRUM.assign(65, 0.0f);
    IRREGULAR_SEA_ARRAYS.SYNTHESIS_SERIES.assign(65, 0.0f);
    std::vector<float> A(33, 0.0f), phi(33, 0.0f);
    FFT_SYNTHESIS(6, 64, 0.1f, 33, A, phi, status);
    EXPECT_EQ(status, -1);
}

// A measured sea driven through the sea input, the FFT-path sea set-up and the synthesis gives back
// the surface of its components.
TEST_F(MeasuredSeaTest, MeasuredSeaThroughTheSeaSetUpAndTheSynthesis) {
    card("seain_hertz.txt", {13.0f, 0.0f, 0.0f, 95.0f, 0.0f, 0.0f});
    int status = 1;
    SEAIN_SETUP(status);
    ASSERT_EQ(status, 0);
    // The switch is set by hand before the two set-up routines run, together with fresh sea
    // blocks, so no earlier sea remains in them.
    SEAIN_FFT_STATE.MEASURED_SEA = -1;
    FREQUENCY_SEA_PARAMETERS = FrequencySeaParametersBlock{};
    SEA_CARD_MODULES = SeaCardModulesBlock{};
    IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
    SEASTS.fill(0.0f);
    WATER_DEPTH_STATE.DEPTH = 50.0f;
    status = 1;  // both leave a good status as it is
    SPRS81(status);
    ASSERT_EQ(status, 1);
    SEAS83_FFT(status);
    ASSERT_EQ(status, 1);
    EXPECT_EQ(SEASTS(6), 64.0f);
    EXPECT_NEAR(SEASTS(5), 100.0f, 1e-3f);
    // With amplitudes 1, 0.5 and 0.25, HS is about 3.24, so the allowance is about 6.48.
    EXPECT_FLOAT_EQ(WATER_DEPTH_STATE.WAVE_HEIGHT_ALLOWANCE, 2.0f * SEAIN_FFT_STATE.HS);
    for (const std::string& l : listing()) EXPECT_NE(l, "    PROPERTIES OF THE GENERATED SEASTATE:");

    const int N = SEAIN_FFT_STATE.NFFT;
    IRREGULAR_SEA_ARRAYS.PACKED_SPECTRUM.assign(N + 1, 0.0f);
    IRREGULAR_SEA_ARRAYS.SYNTHESIS_SERIES.assign(N + 1, 0.0f);
    // A copy is passed, so the phases in the state stay as the set-up left them whatever the
    // synthesis does with its argument.
    std::vector<float> phi = SEAIN_FFT_STATE.SEAIN_GRID_PHASES;
    FFT_SYNTHESIS(SEAIN_FFT_STATE.NEXP, N, SEAIN_FFT_STATE.DW, N / 2 + 1, SEAIN_FFT_STATE.SEAIN_GRID_AMPLITUDES, phi,
                  status);
    ASSERT_EQ(status, 0);
    const double dt = SEAIN_FFT_STATE.DT;
    for (int j = 0; j < N; ++j) {
        const double t = j * dt;
        // The surface carries the full amplitudes although the grid holds halves, because the
        // synthesis counts each line together with its conjugate. Phases enter as cos(omega t -
        // phi), so the stored -1 appears as + 1.0.
        const double eta = 1.0 * std::cos(2.0 * PI * 0.1 * t) + 0.5 * std::cos(2.0 * PI * 0.2 * t - 1.0) +
                           0.25 * std::cos(2.0 * PI * 0.3 * t + 1.0);
        EXPECT_NEAR(IRREGULAR_SEA_ARRAYS.SYNTHESIS_SERIES[j], eta, 2e-5) << j;
    }
}

TEST_F(MeasuredSeaTest, SmallOperationsOfTheModule) {
    float r = 0.0f;
    const std::vector<float> v = {1.0f, 2.0f, 3.0f, 4.0f};
    PERIODIC_TRAPEZOID(0.5f, 4, v, r);
    // The interval is closed on itself: the last pair joins 4 back to 1 and adds 2.5, so the four
    // steps sum to 10 and the integral is 5.
    EXPECT_FLOAT_EQ(r, 0.5f * (1.5f + 2.5f + 3.5f + 2.5f));

    std::vector<std::complex<double>> X = {{3.0, 4.0}, {0.0, -2.0}, {-1.0, 0.0}, {1e-12, 1e-12}, {5e-10, 7.0}};
    std::vector<float> A(5), phi(5);
    AMPLITUDE_AND_PHASE(X, 4, A, phi);
    EXPECT_FLOAT_EQ(A[0], 2.5f);
    EXPECT_FLOAT_EQ(phi[1], static_cast<float>(-PI / 2.0));
    EXPECT_FLOAT_EQ(phi[2], static_cast<float>(PI));
    // Both parts are only 1e-12, so the value counts as zero and gets phase 0, not the pi / 4 of
    // its quadrant.
    EXPECT_EQ(phi[3], 0.0f);
    COMPLEX_PHASE(5, X, 1e-9, phi);
    // The real part 5e-10 lies below the tolerance of 1e-9 and is ignored, which leaves a purely
    // imaginary number.
    EXPECT_FLOAT_EQ(phi[4], static_cast<float>(PI / 2.0));
    ZERO_SMALL_PARTS(X, 5, 1e-9);
    EXPECT_EQ(X[3], std::complex<double>(0.0, 0.0));
    // Each part is tested by itself: the small real part becomes zero while the imaginary 7 stays.
    EXPECT_EQ(X[4], std::complex<double>(0.0, 7.0));

    std::vector<float> eta(3);
    DIRECT_SUMMATION_SERIES(2, std::vector<float>{1.0f, 0.5f}, std::vector<float>{0.0f, 1.0f},
                            std::vector<float>{0.0f, 0.5f}, 3, 0.5f, eta);
    // The component of zero frequency adds a constant 1. The other has frequency 1 and phase 0.5,
    // so with a step of 0.5 its crest falls at j = 1, where the sum is 1.5.
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(eta[j], 1.0 + 0.5 * std::cos(0.5 - 0.5 * j), 1e-6) << j;
}

}  // namespace
