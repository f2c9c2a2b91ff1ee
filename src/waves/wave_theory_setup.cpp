/*
 * Prepares one row of the deterministic wave table for the later kinematics queries.
 * WAVE_THEORY_SETUP checks the index, rounds the theory code, runs the WMAX83 pre-step and then
 * hands the wave to the set-up for its code. WMAX83 can run AIRY83 ahead of another theory, so the
 * linear entries of that wave are filled before its own set-up starts. All results go into shared
 * global tables, and each routine resets its status to 0 on entry.
 */
#include "waves/wave_theory_setup.hpp"

#include <cmath>

#include "state/deck/coefficient_tables.hpp"
#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "runtime/listing_lines.hpp"
#include "state/deck/unit_factors.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "waves/theory_setups.hpp"
#include "waves/wave_number.hpp"
#include "state/sea/wave_theory_coefficients.hpp"
#include "runtime/card_values.hpp"

namespace tuvel {

namespace {

using listing::level;
using listing::line;
using listing::lu;

void error_return(const char* routine, int status) {
    // The count matches the output: the slash in the format makes two lines, so the listing's line
    // counter is advanced by 2 before the write.
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(A,A/A,I5)", " *** ERROR RETURN FROM ", routine, "     ERROR FLAG = ", status);
}

// The distinct-wave index must address a row of the per-wave tables.
bool wave_index_fits(int iwave) {
    if (iwave >= 1 && iwave <= MAX_DISTINCT_WAVES) return true;
    runtime::write_limit_error("WAVE_THEORY_COEFFICIENTS", MAX_DISTINCT_WAVES, iwave);
    return false;
}

// Both coefficient tables of the CDRG and CMAS cards are given.
bool coefficient_tables_given() {
    return COEFFICIENT_TABLES.CDRG.NNTAB > 0 && COEFFICIENT_TABLES.CMAS.NNTAB > 0;
}

}  // namespace

void WAVE_THEORY_SETUP(const int& iwave, int& status) {
    status = 0;
    if (!wave_index_fits(iwave)) {
        status = -1;
        return;
    }
    const int c = card_int_round(DETERMINISTIC_WAVE_TABLE.WAVE(iwave, 1));
    // Leaves with status 0 before WMAX83, which could otherwise run AIRY83 and fail on a row that
    // has no usable period.
    if (c == 9) return;
    WMAX83(iwave, c, status);
    if (status < 0) {
        status = -1;
        return;
    }
    switch (c) {
    case 1: AIRY83(iwave, status); break;
    case 5: STOK83(iwave, status); break;
    case 6: SSFN83(iwave, status); break;
    case 7: CNOD83(iwave, status); break;
    case 8: NEWW83(iwave, status); break;
    default: break;
    }
    if (status < 0) status = -1;
}

void WMAX83(const int& iwave, const int& itheo, int& status) {
    status = 0;
    if (level() >= 4) line(" ENTERING SUBROUTINE WMAX83");
    if (level() >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5,A,I5)", "    WITH INPUT PARAMETERS:", "    IWAVE=", iwave, " ITHEO=", itheo);
    }
    // Code 1 is left out because the caller's switch runs AIRY83 for it anyway.
    if (itheo != 1 && coefficient_tables_given()) {
        AIRY83(iwave, status);
        if (status < 0) {
            status = -1;
            error_return("WMAX83", status);
        }
    }
    if (level() >= 4) line(" LEAVING SUBROUTINE WMAX83");
}

void AIRY83(const int& iwave, int& status) {
    constexpr float TWO_PI = 6.2831855f;
    constexpr float TOLERANCE = 1.0e-5f;
    status = 0;
    if (level() >= 4) line(" ENTERING SUBROUTINE AIRY83");
    if (level() >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5)", "    WITH INPUT PARAMETER:", "    IWAVE=", iwave);
    }
    // Captures status by reference, so the listing shows the value at the moment of leaving; every
    // exit past this point calls it.
    auto leave = [&] {
        if (level() >= 4) line(" LEAVING SUBROUTINE AIRY83");
        if (level() >= 6) {
            ADVANCE_LISTING_LINES(2);
            fio::write(lu(), "(A/A,I5)", "    WITH OUTPUT PARAMETER:", "    IERR=", status);
        }
    };
    if (!wave_index_fits(iwave)) {
        status = -1;
        error_return("AIRY83", status);
        leave();
        return;
    }
    auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
    const float T = wave(iwave, 5);
    // A period of 0 or less has no frequency: refuse it rather than store infinities.
    if (!(T > 0.0f) || !std::isfinite(T)) {
        // The negated comparison also catches NaN; an infinite period is refused because it would
        // give omega = 0.
        status = -1;
        error_return("AIRY83", status);
        leave();
        return;
    }
    const float d = WATER_DEPTH_STATE.DEPTH;
    const float g = PHYSICAL_CONSTANTS.G4;
    const float omega = TWO_PI / T;
    float k = 0.0f;
    int n = 0;
    WK906(omega, k, g, d, TOLERANCE, n);
    // The report is forced at 50 iterations whatever the print level, so a failed wave shows its
    // last k. Five lines are counted: one blank and four of text.
    if (level() >= 7 || n >= 50) {
        ADVANCE_LISTING_LINES(5);
        fio::write(lu(), "(/A/A,I6/A,1PE13.5/A,1PE13.5)", "    ITERATION REPORT: ",
                   "       NUMBER OF ITERATIONS   =", n, "       ACCURACY               =", TOLERANCE,
                   "       CALCULATED WAVE NUMBER =", k);
    }
    // Must stay ahead of the table writes below, so that a failed wave leaves its row as it was.
    if (n >= 50) {
        status = -1;
        error_return("AIRY83", status);
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,A)", "     CONVERGENCE NOT ACHIEVED WHEN CALCULATING", " THE WAVE NUMBER");
        leave();
        return;
    }
    const float H = wave(iwave, 4);
    const float kd = k * d;
    WAVE_THEORY_COEFFICIENTS.OMEGA(iwave) = omega;
    WAVE_THEORY_COEFFICIENTS.WAVENUMBER(iwave) = k;
    WAVE_THEORY_COEFFICIENTS.AMPLITUDE(iwave) = H / 2.0f;
    // The 0 marks deep water and is no real sinh, so test for it before dividing. For k d = 2 the
    // entry is 3.627, for k d = 12 it is 0.
    WAVE_THEORY_COEFFICIENTS.SINHKD(iwave) = kd > 10.0f ? 0.0f : std::sinh(kd);
    // For T = 10 s in deep water with g = 9.81, omega = 0.628 and k = 0.0402, which gives a phase
    // speed of 15.6 and a length of 156.
    wave(iwave, 9) = omega / k;
    wave(iwave, 11) = H / 2.0f;
    wave(iwave, 12) = H / 2.0f;
    wave(iwave, 13) = TWO_PI / k;
    leave();
}

}  // namespace tuvel
