// Transfer functions of the frequency domain against closed forms, the frequency-domain listing,
// the periodicity check of the DEBUG option and the choice of the characteristic steps.
#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "load_summary_fixture.hpp"

namespace {

using namespace tuvel;
using structure_test::Lines;
using listing_lines::count_lines;
using listing_lines::find_line;

class LoadSummaryTransfer : public structure_test::LoadSummaryFixture {};

// Splits at white space, so two printed fields that touch without a blank between them come back
// as one token and change the count.
std::vector<std::string> tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// One heading at `angle` and `np` periods (angular frequency 0.5 j, amplitude A, wave number 0.1 j).
void frequency_sea(float angle, int np, float A) {
    RUN_CONTROL.LOADFS = 2;
    NUMBER_OF_SEA_STATES = 1;
    SEASTF(1, 8) = angle;
    // The first element of WAVFRQ holds the number of periods as a float, and the frequencies
    // themselves start at element 4. Period 2 gets omega 1.0 and wave number 0.2, hence T = 6.28
    // and a wave length of 2 pi / 0.2 = 31.416 in the listing.
    WAVFRQ(1) = static_cast<float>(np);
    for (int j = 1; j <= np; ++j) {
        WAVFRQ(3 + j) = 0.5f * static_cast<float>(j);
        WAVAMP(j) = A;
        WAVNUM(j) = 0.1f * static_cast<float>(j);
    }
}

// The "TRF.out" rows of the frequency domain (heading number first).
std::vector<std::vector<double>> frequency_rows(const Lines& t) {
    std::vector<std::vector<double>> rows;
    for (const auto& l : t) {
        const auto k = tokens(l);
        // A data row has ten fields and begins with at least seven blanks. Titles, column headings
        // and blank lines have to be dropped here, because std::stod throws on text that is not a
        // number.
        if (k.size() != 10 || l.rfind("       ", 0) != 0) continue;
        std::vector<double> v;
        for (const auto& s : k) v.push_back(std::stod(s));
        rows.push_back(v);
    }
    return rows;
}

TEST_F(LoadSummaryTransfer, FrequencyDomainMagnitudesAgainstClosedForms) {
    using C = std::complex<float>;
    // The first index of F is the period and the second the component: 1 to 3 are the forces, 4 to
    // 6 the moments. F stays bound to the global block, so it can be filled again after reset().
    auto& F = HARMONIC_LOAD_TOTALS.F;
    // Period 1: FX alone.  Period 2: FX and FY in phase (heading 30).  Period 3: nothing harmonic,
    // a constant part only.  Moments in period 1: MY alone.
    frequency_sea(0.0f, 3, 1.0f);
    // Chosen for whole-number magnitudes: |3 - 4i| = 5 for the base shear and |-6 + 8i| = 10 for
    // the moment.
    F(1, 1) = C(3.0f, -4.0f);
    F(1, 5) = C(-6.0f, 8.0f);
    F(2, 1) = C(1.0f, 1.0f);
    F(2, 2) = C(2.0f, 2.0f);
    // A constant load alone must not reach the transfer functions, so the six result columns of
    // period 3 are expected to be exactly zero.
    load(3, 50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 100.0f);
    EXPECT_EQ(run(), 0);
    auto rows = frequency_rows(trf());
    ASSERT_EQ(rows.size(), 3u);
    // Row: heading, angle, omega, period, base-shear and moment magnitudes, min B, min M, max B, max M.
    EXPECT_NEAR(rows[0][4], 5.0, 5e-5);
    EXPECT_NEAR(rows[0][5], 10.0, 1e-4);
    EXPECT_NEAR(rows[0][8], 5.0, 5e-5);
    // A harmonic load swings evenly about zero, so the minimum is the maximum with its sign
    // reversed.
    EXPECT_NEAR(rows[0][6], -5.0, 5e-5);
    // The file shows 1.2566E+01 for 12.56637, a rounding of about 0.0004, which sets this
    // tolerance.
    EXPECT_NEAR(rows[0][3], 2 * M_PI / 0.5, 1e-3);
    EXPECT_NEAR(rows[1][4], std::sqrt(2.0 + 8.0), 1e-4);   // heading 0: only the FX part sets the sign
    for (int c = 4; c <= 9; ++c) EXPECT_EQ(rows[2][static_cast<std::size_t>(c)], 0.0) << c;

    // Heading 30 with FX and FY in phase: magnitude sqrt(|FX|^2 + |FY|^2), amplitude 2 halves it.
    reset();
    // Amplitude 2 separates two columns that coincide at amplitude 1: the magnitude stays at
    // sqrt(10) = 3.162, while the maximum becomes 2 sqrt(10) = 6.325.
    frequency_sea(30.0f, 1, 2.0f);
    F(1, 1) = C(1.0f, 1.0f);
    F(1, 2) = C(2.0f, 2.0f);
    EXPECT_EQ(run(), 0);
    rows = frequency_rows(trf());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0][4], std::sqrt(10.0), 1e-4);
    EXPECT_NEAR(rows[0][8], 2 * std::sqrt(10.0), 2e-4);
}

TEST_F(LoadSummaryTransfer, FrequencyDomainListingAndTrfLayout) {
    using C = std::complex<float>;
    // Two periods are set but only the second carries loads, so the first row of the file shows
    // the layout with zeros.
    frequency_sea(45.0f, 2, 1.0f);
    HARMONIC_LOAD_TOTALS.F(2, 1) = C(1.5f, -2.5f);
    HARMONIC_LOAD_TOTALS.F(2, 6) = C(4.0f, 0.0f);
    load(2, 7.0f, 0, 0, 0, 0, 9.0f);
    EXPECT_EQ(run(), 0);
    const Lines got = listing();
    const long t = find_line(got, " T O T A L   L O A D   S U M M A R Y :");
    ASSERT_GE(t, 1);
    EXPECT_EQ(got[static_cast<std::size_t>(t + 3)], "    HEADING NO. 1   BETA= 45.0");
    const long p = find_line(got, "       PERIOD NO.   2   T= 6.28   OMEGA=1.0000   WAVE LENGTH =      31.416");
    ASSERT_GE(p, 0);
    EXPECT_EQ(got[static_cast<std::size_t>(p + 2)],
              "              HARMONIC FORCE      CONSTANT FORCE      HARMONIC MOMENT      CONSTANT MOMENT");
    EXPECT_EQ(got[static_cast<std::size_t>(p + 4)], "             REAL        IMAG                         REAL        IMAG");
    // A row joins the force and the moment about the same axis, each as real part, imaginary part
    // and constant. X takes components 1 and 4, so its moment is zero here; component 6 appears in
    // the Z row.
    EXPECT_EQ(got[static_cast<std::size_t>(p + 5)],
              "       X  1.5000E+00 -2.5000E+00    7.0000E+00     0.0000E+00  0.0000E+00    0.0000E+00");
    EXPECT_EQ(got[static_cast<std::size_t>(p + 7)],
              "       Z  0.0000E+00  0.0000E+00    0.0000E+00     4.0000E+00  0.0000E+00    9.0000E+00");
    const Lines f = trf();
    // Eight heading lines, one row for each of the two periods and a closing blank line make
    // eleven.
    ASSERT_EQ(f.size(), 11u);
    EXPECT_EQ(f[0], "");
    EXPECT_EQ(f[1], "SUMMARY OF TRANSFER FUNCTIONS OF BASE SHEAR AND OVERTURNING MOMENT (GLOBAL MAGNITUDE/WAVE HEIGHT):");
    EXPECT_EQ(f[4], "    SEA-CARD    WAVE PROPAG.       FREQUENCY            WAVE      BASE-SHEAR          MOMENT"
                    "         MINIMUM         MINIMUM         MAXIMUM         MAXIMUM");
    EXPECT_EQ(f[7], "");
    EXPECT_EQ(f[8], "           1      4.5000E+01      5.0000E-01      1.2566E+01      0.0000E+00      0.0000E+00"
                    "      0.0000E+00      0.0000E+00      0.0000E+00      0.0000E+00");
    // The first column repeats the heading number; it does not count the periods, so the second
    // row also begins with 1.
    EXPECT_EQ(tokens(f[9])[0], "1");
    EXPECT_EQ(f.back(), "");
}

TEST_F(LoadSummaryTransfer, FrequencyDomainTableLimits) {
    struct Case {
        int nh, np;
        std::string line;
    };
    // Each message gives the first index past the limit. In the last case the table holds one
    // entry per heading and period: 32 headings of 30 periods fill it to 960, and the 33rd heading
    // would begin at 961, although the full need is 990.
    const Case cases[] = {
        {1, 197, " *** ERROR: WAVAMP exceeds its limit of 196, index 197"},
        {3001, 1, " *** ERROR: SEASTF exceeds its limit of 3000, index 3001"},
        {33, 30, " *** ERROR: HARMONIC_LOAD_TOTALS exceeds its limit of 960, index 961"},
    };
    for (const Case& c : cases) {
        reset();
        // The tables are filled for one period only and the counts raised afterwards, so this
        // helper does not itself index past the 196 entries of WAVAMP.
        frequency_sea(0.0f, 1, 1.0f);
        NUMBER_OF_SEA_STATES = c.nh;
        WAVFRQ(1) = static_cast<float>(c.np);
        EXPECT_EQ(run(), -1);
        const Lines got = listing();
        EXPECT_EQ(count_lines(got, c.line), 1) << c.line;
        EXPECT_GE(find_line(got, " *** ERROR RETURN FROM SUML84"), 0);
        // No summary title may appear, so the limits have to be checked before any of the table is
        // printed.
        EXPECT_EQ(find_line(got, " T O T A L   L O A D   S U M M A R Y :"), -1);
    }
}

// ---- Periodicity check ----------------------------------------------------------------------

// Steps at t = 0, 1, 2, ... 14 s of a wave with the given periods.
void periodic_sea(float Ta, float Ti, float marker) {
    // This value switches on the periodicity check and its separate debug file.
    RUN_OPTION_STATE.DEBUG = -1;
    structure_test::LoadSummaryFixture::wave(1, 1.0f, 2.0f, 10.0f, 100.0f, Ta, Ti);
    // Tells which period the celerity is based on: with 1 the debug file names the apparent period
    // and marks its step.
    DETERMINISTIC_WAVE_TABLE.ACTUAL_PERIOD_MARKER(1) = marker;
    structure_test::LoadSummaryFixture::sea(1, 1, 2, 0.0f, 1.0f, 15, 0.0f);
    // Step e falls at t = e - 1 and carries FX = e, so a row can be recognised by its load: step
    // 11 at t = 10 prints 1.1000E+01.
    for (int e = 1; e <= 15; ++e) structure_test::LoadSummaryFixture::load(e, static_cast<float>(e), 0, 0, 0, 0, 0);
}

TEST_F(LoadSummaryTransfer, PeriodicityMarksTheStepWhereOnePeriodHasElapsed) {
    // The apparent period 10.5 ends between steps 11 (t = 10) and 12 (t = 11), and the step before
    // the crossing is the one marked. The intrinsic period 12 falls exactly on step 13.
    periodic_sea(10.5f, 12.0f, 1.0f);
    EXPECT_EQ(run(), 0);
    const Lines got = listing();
    const Lines dbg = listing_lines::read_lines("__seastate_debug.lis");
    const std::string ref = "          1      0.0    0.0000      1.0000E+00     0.0000E+00     0.0000E+00     0.0000E+00"
                            "     0.0000E+00     0.0000E+00";
    // The phase is back to 0.0 at t = 10 and stands at 72.0 at t = 12, in line with 360 t / 10
    // taken modulo 360: 432 - 360 = 72.
    const std::string step11 = "         11      0.0   10.0000      1.1000E+01     0.0000E+00     0.0000E+00     0.0000E+00"
                               "     0.0000E+00     0.0000E+00";
    // After ten heading lines comes the reference row of step 1, padded to 160 characters, then
    // one row for each period that was reached. The mark takes the sixth column, so the first six
    // blanks of the row are cut off and replaced.
    const Lines want_dbg = {
        "",
        std::string(60, '#'),
        "apparent (ISO) period  =    10.500000",
        "intrinsic (ISO) period =    12.000000",
        "celerity (ISO) period  =    10.500000  - check for periodicity with step = 1",
        "ISEA =      1",
        "",
        "       STEP    PHASE      TIME      LX             LY             LZ             MX             MY"
        "             MZ",
        "       ----    -----      ----      ----------     ----------     ----------     ----------     ----------"
        "     ----------",
        "",
        ref + std::string(160 - ref.size(), ' '),
        "     >" + step11.substr(6),
        "         13     72.0   12.0000      1.3000E+01     0.0000E+00     0.0000E+00     0.0000E+00     0.0000E+00"
        "     0.0000E+00",
    };
    EXPECT_EQ(dbg, want_dbg);
    // The listing: after the row of t = 10 the apparent period with the reference row.
    const long r = find_line(got, step11);
    ASSERT_GE(r, 0);
    EXPECT_EQ(got[static_cast<std::size_t>(r + 1)], std::string(60, '-') + " apparent (ISO) period =    10.500000");
    EXPECT_EQ(got[static_cast<std::size_t>(r + 2)], std::string(134, '-'));
    // The reference row is repeated between two rules below the marked step, so that the loads one
    // period apart can be compared by eye.
    EXPECT_EQ(got[static_cast<std::size_t>(r + 3)], ref + std::string(160 - ref.size(), ' '));
    EXPECT_EQ(got[static_cast<std::size_t>(r + 4)], std::string(134, '-'));
    EXPECT_EQ(count_lines(got, std::string(60, '-') + " intrinsic(ISO) period =    12.000000"), 1);
}

TEST_F(LoadSummaryTransfer, PeriodicityCrossingsOnAStepTime) {
    struct Case {
        float Ta, Ti, marker;
        int apparent, intrinsic;   // listing marks
        std::string mark;          // first six characters of the marked row on the debug file
    };
    // The period of 20 s lies beyond the last step at 14 s, so only the 10 s period, which falls
    // exactly on step 11, can give a mark in each case.
    const Case cases[] = {
        {10.0f, 20.0f, 1.0f, 0, 0, ""},        // the apparent period on a step time: no mark
        {20.0f, 10.0f, 0.0f, 0, 1, "     >"},  // the intrinsic period on a step time: marked
        {20.0f, 10.0f, 1.0f, 0, 1, "      "},  // ... unmarked on the file when the celerity is apparent
    };
    for (const Case& c : cases) {
        reset();
        periodic_sea(c.Ta, c.Ti, c.marker);
        EXPECT_EQ(run(), 0);
        const Lines got = listing();
        EXPECT_EQ(count_lines(got, std::string(60, '-') + " apparent (ISO) period =    10.000000"), c.apparent);
        EXPECT_EQ(count_lines(got, std::string(60, '-') + " intrinsic(ISO) period =    10.000000"), c.intrinsic);
        const Lines dbg = listing_lines::read_lines("__seastate_debug.lis");
        if (c.mark.empty()) {
            // Ten heading lines and the reference row only: without a crossing no step row is
            // written.
            EXPECT_EQ(dbg.size(), 11u);
        } else {
            ASSERT_EQ(dbg.size(), 12u);
            // The step number ends in column 11, so these characters cover both the six mark
            // columns and the number of the marked step.
            EXPECT_EQ(dbg[11].substr(0, 11), c.mark + "   11");
        }
    }
}

TEST_F(LoadSummaryTransfer, DebugFileIsReplacedOnceAndAppendedAtLaterDepths) {
    // Periods of 30 s are not reached within 14 s, so no step is marked. The ISEA heading then
    // serves to count how many times a block was written.
    periodic_sea(30.0f, 30.0f, 1.0f);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(count_lines(listing_lines::read_lines("__seastate_debug.lis"), "ISEA =      1"), 2);
    // Clearing this flag makes the next run replace the file, which drops the two earlier blocks
    // and leaves one.
    SUML84_COMMON.DEBUG_FILE_STARTED = 0;   // a new run
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(count_lines(listing_lines::read_lines("__seastate_debug.lis"), "ISEA =      1"), 1);
}

// ---- Characteristic steps of the second pass -----------------------------------------------

TEST_F(LoadSummaryTransfer, CharacteristicStepByOption) {
    struct Case {
        int option;
        float first, increment;
    };
    // p1..p4 = 30, 210, 100, 280; option 7 keeps the selection made before it.
    const Case cases[] = {{1, 30, 180}, {2, 30, 0}, {3, 210, 0}, {4, 100, 0}, {5, 280, 0}, {6, 100, 180}, {7, 100, 180}};
    wave(1, 1.0f, 1.0f, 10.0f);
    int k = 0;
    for (const Case& c : cases) {
        ++k;
        sea(k, 1, 2, 3.0f, 4.0f, 9, 0.0f, c.option);
        const float p[4] = {30, 210, 100, 280};
        for (int j = 1; j <= 4; ++j) SEA_STATE_EXTREMES.X(k, j) = p[j - 1];
        // The step count of the second pass, which must replace the 9 given to sea() in column 7.
        SEA_STATE_STEP_COUNTS.SECOND(k) = 2;
    }
    sea(8, 1, 2, 3.0f, 4.0f, 9, 0.0f, 0);          // no option: unchanged
    sea(9, 1, 2, 3.0f, 4.0f, 9, 0.0f, 1, false);   // not at this depth: unchanged
    // Needed for the selected phases to be copied to the card-file tables as well; the second half
    // of the test leaves it off and expects zero there.
    DPTH.IDENTIFIER_FLAG = 1;
    // A nonzero start value shows that the routine sets the status to 0 itself.
    int status = 5;
    SELECT_CHARACTERISTIC_STEP(status);
    EXPECT_EQ(status, 0);
    const auto& s = SEA_STATE_LIST.COL;
    for (int i = 1; i <= 7; ++i) {
        const Case& c = cases[i - 1];
        EXPECT_EQ(s.I(i, 4), 1) << i;
        EXPECT_EQ(s.R4(i, 5), c.first) << i;
        EXPECT_EQ(s.R4(i, 6), c.increment) << i;
        EXPECT_EQ(s.I(i, 7), 2) << i;
        EXPECT_EQ(CHARACTERISTIC_PHASES.PHASE(1, i), c.first) << i;
        EXPECT_EQ(CHARACTERISTIC_PHASES.INCREMENT(1, i), c.increment) << i;
    }
    for (int i = 8; i <= 9; ++i) {
        EXPECT_EQ(s.I(i, 4), 2);
        EXPECT_EQ(s.R4(i, 5), 3.0f);
        EXPECT_EQ(s.R4(i, 6), 4.0f);
        EXPECT_EQ(s.I(i, 7), 9);
        EXPECT_EQ(CHARACTERISTIC_PHASES.PHASE(1, i), 0.0f);
    }

    // A later call: option 7 first reuses the last selection of the previous call; without the
    // card-file flag the card-file tables stay as they are.
    const CharacteristicStepStateBlock kept = CHARACTERISTIC_STEP_STATE;
    reset();
    CHARACTERISTIC_STEP_STATE = kept;
    // Option 7 on the first sea state has no earlier selection in this call, so the 100 and 180
    // can only come from the restored state.
    sea(1, 1, 2, 3.0f, 4.0f, 9, 0.0f, 7);
    SEA_STATE_STEP_COUNTS.SECOND(1) = 3;
    SELECT_CHARACTERISTIC_STEP(status);
    EXPECT_EQ(SEA_STATE_LIST.COL.R4(1, 5), 100.0f);
    EXPECT_EQ(SEA_STATE_LIST.COL.R4(1, 6), 180.0f);
    EXPECT_EQ(SEA_STATE_LIST.COL.I(1, 7), 3);
    EXPECT_EQ(CHARACTERISTIC_PHASES.PHASE(1, 1), 0.0f);
}

TEST_F(LoadSummaryTransfer, CharacteristicStepLimits) {
    // Sea state 3001 fits the list, which holds 60000, but not the step counts, which hold 3000.
    // It is given an option because states without one are left unchanged.
    sea(3001, 1, 1, 0.0f, 0.0f, 1, 0.0f, 2);
    int status = 0;
    SELECT_CHARACTERISTIC_STEP(status);
    EXPECT_EQ(status, -1);
    // Sea state 3001 is still selected, yet its message is expected only once in total, so the
    // depth index has to be checked before the step counts are reached.
    IDPTH = 21;
    SELECT_CHARACTERISTIC_STEP(status);
    EXPECT_EQ(status, -1);
    IDPTH = 1;
    // Only the count is raised and no entry 60001 is written. The list limit must be reported
    // before the loop gets to sea state 3001, or that message would appear a second time.
    NUMBER_OF_SEA_STATES = 60001;
    SELECT_CHARACTERISTIC_STEP(status);
    EXPECT_EQ(status, -1);
    const Lines got = listing();
    EXPECT_EQ(count_lines(got, " *** ERROR: SEA_STATE_LIST exceeds its limit of 60000, index 60001"), 1);
    EXPECT_EQ(count_lines(got, " *** ERROR: SEA_STATE_STEP_COUNTS exceeds its limit of 3000, index 3001"), 1);
    EXPECT_EQ(count_lines(got, " *** ERROR: CHARACTERISTIC_PHASES exceeds its limit of 20, index 21"), 1);
}

}  // namespace
