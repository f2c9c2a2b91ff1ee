// Load summary: transfer functions of base shear and overturning moment on "TRF.out", the
// frequency-domain summary, and the periodicity check of the DEBUG option.
#include <algorithm>
#include <cmath>
#include <string>

#include "state/run/depth_membership.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/frequency_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/simulation_control.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "structure/load_summary.hpp"
#include "state/run/load_totals.hpp"
#include "state/sea/frequency_wave_numbers.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "waves/vector_angle.hpp"

namespace tuvel {

namespace {

constexpr int TRF_UNIT = 940;
constexpr int DEBUG_UNIT = 667;
constexpr float TWO_PI = 6.2831855f;
constexpr int SAMPLES = 2001;   // samples of one wave period

int lu() { return LISTING_CONTROL.LU; }

// nX, or nothing when n is not positive.
std::string X(int n) { return n > 0 ? std::to_string(n) + "X," : ""; }

// Shared opening of both transfer function tables. The moment reference point is printed with it
// because the listed moments depend on that point.
void transfer_function_title() {
    fio::write(TRF_UNIT, "(/A)",
               "SUMMARY OF TRANSFER FUNCTIONS OF BASE SHEAR AND OVERTURNING MOMENT (GLOBAL MAGNITUDE/WAVE HEIGHT):");
    const MomentReferenceBlock& r = MOMENT_REFERENCE;
    fio::write(TRF_UNIT, "(A,F12.3,A,F12.3,A,F12.3)", "THE MOMENT REFERENCE POINT SPECIFIED AS:    XM=", r.XM,
               "   YM=", r.YM, "   ZM=", r.ZM);
}

// The listing row of a step with its first six characters replaced by the mark.
std::string marked(const std::string& row, bool mark) {
    std::string s = row;
    if (s.size() < 6) s.resize(6, ' ');
    // The row formats of the deterministic steps begin with 6X, so the mark overwrites blanks and
    // no digits. Both marks are six characters long, which keeps the columns in line with the
    // reference row.
    s.replace(0, 6, mark ? "     >" : "      ");
    return s;
}

// The reference row as its 160-character text prints.
std::string reference_text() {
    std::string s = SUML84_COMMON.REFERENCE_ROW;
    // Pads a short row with blanks and cuts a longer one, so the text is 160 characters in either
    // case.
    s.resize(160, ' ');
    return s;
}

void period_lines(const char* label, float period) {
    fio::write(lu(), "(A,A,F12.6)", std::string(60, '-'), label, period);
    const std::string rule(134, '-');
    fio::write(lu(), "(A)", rule);
    fio::write(lu(), "(A)", reference_text());
    fio::write(lu(), "(A)", rule);
}

// Base shear and moment over one period of entry n at heading (cb, sb), amplitude A and angular
// frequency w: the running extremes of the sampled signed values.
struct Extremes {
    // A start of -1 is enough for the maxima: a harmonic load changes sign within a period, so
    // some sample is 0 or above. The minima start high so that the first ordinary sample replaces
    // them.
    float bmax = -1.0f, bmin = 1.0e10f, omax = -1.0f, omin = 1.0e10f;
};

// Turns the complex harmonic loads back into time histories, each a cosine with its own amplitude
// and phase, and scans one period for the signed extremes. Sampling is needed because the x and y
// parts may peak at different times, so the peak of the resultant does not follow from the
// amplitudes alone.
Extremes sample_period(long n, float cb, float sb, float A, float w) {
    const auto& F = HARMONIC_LOAD_TOTALS.F;
    auto amplitude = [&](int c) {
        // The squares are formed in double, as large loads squared could exceed the range or
        // precision of float.
        const double re = F(n, c).real(), im = F(n, c).imag();
        return static_cast<float>(std::sqrt(re * re + im * im) * static_cast<double>(A));
    };
    auto phase = [&](int c) { return VECTOR_ANGLE(F(n, c).imag(), F(n, c).real()); };
    const float aFX = amplitude(1), aFY = amplitude(2), aMX = amplitude(4), aMY = amplitude(5);
    const float pFX = phase(1), pFY = phase(2), pMX = phase(4), pMY = phase(5);
    const float T = TWO_PI / w;
    const float dt = T / static_cast<float>(SAMPLES);
    Extremes x;
    for (int m = 1; m <= SAMPLES; ++m) {
        // The angle runs from 2 pi / 2001 at m = 1 to 2 pi at m = 2001. Angle 0 is left out
        // because it is the same point of the cycle as 2 pi. The frequency cancels, so each period
        // is sampled equally finely.
        const float theta = static_cast<float>(m) * dt * w;
        const float FX = aFX * std::cos(pFX + theta), FY = aFY * std::cos(pFY + theta);
        const float MX = aMX * std::cos(pMX + theta), MY = aMY * std::cos(pMY + theta);
        const float s = FX * cb + FY * sb;
        // Same sign rule as signed_magnitude in the step summary: the sign of the component along
        // the heading, with 0 counted as positive, on the size of the resultant. The test for 0
        // avoids 0/0.
        const float b = (s == 0.0f ? 1.0f : s / std::fabs(s)) * std::sqrt(FX * FX + FY * FY);
        const float mo = cb * MY - sb * MX;
        const float o = (mo == 0.0f ? 1.0f : mo / std::fabs(mo)) * std::sqrt(MX * MX + MY * MY);
        x.bmax = std::max(x.bmax, b);
        x.bmin = std::min(x.bmin, b);
        x.omax = std::max(x.omax, o);
        x.omin = std::min(x.omin, o);
    }
    return x;
}

}  // namespace

namespace suml84 {

// Prints one row per sea state of the current depth from TRANSFER_FUNCTION_TABLE. The rows must
// have been filled by total_load_summary, which has also checked the wave row numbers that are
// used here as indices.
void deterministic_transfer_functions() {
    transfer_function_title();
    fio::write(TRF_UNIT, "(/A/A/A/)",
               "    SEA-CARD     WAVE PROPAG.    FREQUENCY         WAVE     BASE SHEAR        MOMENT       MINIMUM"
               "       MINIMUM       MAXIMUM       MAXIMUM  :   NUM. OF          STEP",
               "      NUMBER      ANGLE [deg]      [rad/s]    PERIOD(s)      MAGNITUDE     MAGNITUDE    BASE SHEAR"
               "        MOMENT    BASE SHEAR        MOMENT  :     STEPS         VALUE",
               "    --------     ------------   ----------   ----------     ----------    ----------    ----------"
               "    ----------    ----------    ----------      -------      --------");
    const auto& sea = SEA_STATE_LIST.COL;
    const auto& tf = TRANSFER_FUNCTION_TABLE.T;
    for (int k = 1; k <= NUMBER_OF_SEA_STATES; ++k) {
        if (DEPTH_MEMBERSHIP.MEMBER(k, IDPTH) <= 0) continue;
        const int iw = sea.I(k, 1);
        const auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
        // The calm case must leave before the general row, because its columns 2 to 8 were not set
        // and the period is found by dividing by column 3.
        if (std::lround(wave(iw, 1)) == 9) {
            fio::write(TRF_UNIT, "(4X,I8,4X,9(A12,2X),A,2X,A8,4X,A10,1X,A)", k, "---", "---", "---", "---", "---",
                       "---", "---", "---", "-", ":", "---", "---", "CALM SEA");
            continue;
        }
        const float H = wave(iw, 4);
        const int kind = sea.I(k, 4);
        // The step value is printed as it was entered, so its unit depends on the kind of step:
        // degrees for 1, seconds for 2.
        const char* unit = kind == 1 ? "[deg]" : kind == 2 ? "  [s]" : "  N/A";
        // Columns 4 to 7 are per unit of wave height, so multiplying by H restores loads. With H =
        // 2, a range of 6 and a minimum of -3.5, the minimum prints as -7 and the maximum as (-3.5
        // + 6) x 2 = 5.
        fio::write(TRF_UNIT, "(4X,I8,4X,9(1PE12.4,2X),A,2X,I8,4X,1PE10.2,1X,A)", static_cast<int>(tf(k, 1)), tf(k, 2),
                   tf(k, 3), TWO_PI / tf(k, 3), tf(k, 4), tf(k, 5), H * tf(k, 6), H * tf(k, 7),
                   (tf(k, 6) + tf(k, 4)) * H, (tf(k, 7) + tf(k, 5)) * H, ":", static_cast<int>(tf(k, 8)),
                   sea.R4(k, 6), unit);
    }
    fio::write(TRF_UNIT, "(A)", "");
}

// The frequency-domain sea as its sea input and the depth's sea set-up leave it: headings in
// degrees (SEASTF column 8), the NP periods of every heading with their angular frequency
// (WAVFRQ words 4..NP + 3), amplitude (WAVAMP) and wave number (WAVNUM).
struct FrequencySea {
    // Holds the two counts and nothing more. The accessors read the shared tables at each call,
    // with headings and periods numbered from 1.
    int nh = 0, np = 0;
    float heading(int h) const { return SEASTF(h, 8); }
    float omega(int j) const { return WAVFRQ(3 + j); }
    float amplitude(int j) const { return WAVAMP(j); }
    float wave_number(int j) const { return WAVNUM(j); }
};

// Makes two passes over headings and periods: first the harmonic and constant loads on the
// listing, then the transfer functions on TRF_UNIT. The three limits are checked before anything
// is printed, so a failure returns -1 without a partial summary.
int frequency_domain_summary() {
    // The number of periods is stored as a float. Adding 0.1 before the cut to int keeps a value
    // such as 11.99999 from becoming 11.
    const FrequencySea fd{NUMBER_OF_SEA_STATES, static_cast<int>(WAVFRQ(1) + 0.1f)};
    const int np = fd.np;
    const int nh = fd.nh;
    if (np > AMP_ROOM) {
        runtime::write_limit_error("WAVAMP", AMP_ROOM, np);
        return -1;
    }
    if (nh > MAX_FREQUENCY_SEA_STATES) {
        runtime::write_limit_error("SEASTF", MAX_FREQUENCY_SEA_STATES, nh);
        return -1;
    }
    // The product is formed as long, so two large counts cannot overflow int before the
    // comparison.
    if (nh > 0 && np > 0 && static_cast<long>(nh) * np > HARMONIC_LOAD_ENTRIES) {
        // Reported at the first entry past the table.
        runtime::write_limit_error("HARMONIC_LOAD_TOTALS", static_cast<int>(HARMONIC_LOAD_ENTRIES),
                                   static_cast<int>(HARMONIC_LOAD_ENTRIES + 1));
        return -1;
    }
    const Suml84CommonBlock& c = SUML84_COMMON;
    const int W = c.W;
    fio::write(lu(), "(/A)", " T O T A L   L O A D   S U M M A R Y :");
    ADVANCE_LISTING_LINES(2);

    // The gaps between the titles grow with the field width W. For W = 12 the repeats are 2, 2, 1,
    // 9 and 22. At W = 11 the first three come to 0 and X leaves them out, since a format cannot
    // hold a repeat of zero or less there.
    const std::string period_format = "(/A,I4,A,F5.2,A,F6.4,A,F12.3//14X,A,6X," + X(2 * W - 22) + "A,6X," +
                                      X(2 * W - 22) + "A,6X," + X(W - 11) + "A//8X,2(5X,A," + X(W - 3) + "A," +
                                      X(2 * W - 2) + "))";
    const std::string e1 = efield(1), e3 = efield(3);
    const std::string row_format = "(A,2(" + e1 + ")," + e3 + ",3X,2(" + e1 + ")," + e3 + ")";
    const auto& F = HARMONIC_LOAD_TOTALS.F;
    const auto& L = STEP_LOAD_TOTALS.L;
    const char* labels[3] = {"       X", "       Y", "       Z"};
    // Entries are numbered heading by heading, with the periods running fastest: n = (h - 1) x np
    // + j. With 12 periods, heading 2 and period 3 is entry 15. The same n selects the harmonic
    // part in F and the constant part in L.
    long n = 0;
    for (int h = 1; h <= nh; ++h) {
        ADVANCE_LISTING_LINES(-16);
        fio::write(lu(), "(//A,I2,A,F5.1)", "    HEADING NO.", h, "   BETA=", fd.heading(h));
        ADVANCE_LISTING_LINES(5);
        for (int j = 1; j <= np; ++j) {
            ++n;
            ADVANCE_LISTING_LINES(11);
            const float w = fd.omega(j);
            fio::write(lu(), period_format, "       PERIOD NO.", j, "   T=", TWO_PI / w, "   OMEGA=", w,
                       "   WAVE LENGTH =", TWO_PI / fd.wave_number(j), "HARMONIC FORCE", "CONSTANT FORCE",
                       "HARMONIC MOMENT", "CONSTANT MOMENT", "REAL", "IMAG", "REAL", "IMAG");
            for (int r = 1; r <= 3; ++r) {
                fio::write(lu(), row_format, labels[r - 1], F(n, r).real(), F(n, r).imag(), L(n, r),
                           F(n, r + 3).real(), F(n, r + 3).imag(), L(n, r + 3));
            }
        }
    }

    transfer_function_title();
    fio::write(TRF_UNIT, "(/A/A/A/)",
               "    SEA-CARD    WAVE PROPAG.       FREQUENCY            WAVE      BASE-SHEAR          MOMENT"
               "         MINIMUM         MINIMUM         MAXIMUM         MAXIMUM",
               "      NUMBER     ANGLE [deg]         [rad/s]       PERIOD(s)       MAGNITUDE       MAGNITUDE"
               "      BASE SHEAR          MOMENT      BASE SHEAR          MOMENT",
               "    --------    ------------      ----------      ----------      ----------      ----------"
               "      ----------      ----------       ---------      ----------");
    // The count starts again, and the loops below must keep the same order as those above, or
    // loads would be paired with the wrong heading and period.
    n = 0;
    for (int h = 1; h <= nh; ++h) {
        const float angle = fd.heading(h);
        const float beta = angle * 0.017453292f;
        const float cb = std::cos(beta), sb = std::sin(beta);
        // The shared heading values are set for each heading and stay at the last one when the
        // function returns.
        MEMBER_STATE.COSB = cb;
        MEMBER_STATE.SINB = sb;
        LCP_COEFFICIENT_STATE.BETA = beta;
        for (int j = 1; j <= np; ++j) {
            ++n;
            const float A = fd.amplitude(j), w = fd.omega(j);
            const Extremes x = sample_period(n, cb, sb, A, w);
            // Half the range divided by the amplitude equals the range divided by the wave height,
            // as the height is twice the amplitude. With extremes of 6 and -6 and A = 2 it gives
            // 3, the same as 12 / 4, so it is on the same basis as the deterministic table.
            fio::write(TRF_UNIT, "(7X,I5,2(1PE16.4),7(1PE16.4))", h, angle, w, TWO_PI / w,
                       (x.bmax - x.bmin) * 0.5f / A, (x.omax - x.omin) * 0.5f / A, x.bmin, x.omin, x.bmax, x.omax);
        }
        fio::write(TRF_UNIT, "(A)", "");
    }
    return 0;
}

void periodicity_header(int k, int iw) {
    const auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    const float ta = wave(iw, 6), ti = wave(iw, 7);
    // A marker of 1 or more selects the apparent period, anything lower the intrinsic one.
    const float celerity = DETERMINISTIC_WAVE_TABLE.ACTUAL_PERIOD_MARKER(iw) >= 1.0f ? ta : ti;
    fio::write(DEBUG_UNIT, "(/A/A,F12.6/A,F12.6/A,F12.6,A/A,I6/)", std::string(60, '#'), "apparent (ISO) period  = ", ta,
               "intrinsic (ISO) period = ", ti, "celerity (ISO) period  = ", celerity,
               "  - check for periodicity with step = 1", "ISEA = ", k);
}

// Called for each step in order. It looks for the step interval that contains each of the two
// periods and prints that step's row beside the reference row of step 1, so that the loads one
// period apart can be compared.
void periodicity_step(int i, float t, float dt, int iw, const std::string& row) {
    if (i == 1) {
        fio::write(DEBUG_UNIT, "(A/A/)", "       STEP    PHASE      TIME      " + suml84::component_titles(),
                   "       ----    -----      ---- " + suml84::component_rules());
        fio::write(DEBUG_UNIT, "(A)", reference_text());
    }
    const auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    const float ta = wave(iw, 6), ti = wave(iw, 7);
    const float marker = DETERMINISTIC_WAVE_TABLE.ACTUAL_PERIOD_MARKER(iw);
    // True when the apparent period lies strictly between this step and the next. With ta = 10 and
    // dt = 0.4, the step at 9.8 is chosen.
    if (t < ta && ta < t + dt) {
        period_lines(" apparent (ISO) period = ", ta);
        // A marker of 0 marks the intrinsic row below and not this one, a marker of 1 does the
        // reverse, and a value between them marks both.
        fio::write(DEBUG_UNIT, "(A)", marked(row, marker > 0.0f));
    }
    // A step lying exactly on the period counts as a match, and the 1e-4 margin stops the step
    // before it from matching too. With ti = 10 and dt = 0.5, the step at 9.5 gives a difference
    // of 0 and is passed over, while the step at 10 gives 0.5 and is taken.
    if (t <= ti && t + dt - ti > 1e-4f) {
        period_lines(" intrinsic(ISO) period = ", ti);
        fio::write(DEBUG_UNIT, "(A)", marked(row, marker < 1.0f));
    }
}

}  // namespace suml84

}  // namespace tuvel
