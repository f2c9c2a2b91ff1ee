// Sea state of a frequency-domain run for the water depth in use: the wave number of every
// frequency, the velocity variances of the spectral linearisation, and the linear-wave columns of
// the other linearisation method.
#include "state/sea/frequency_wave_numbers.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/card_values.hpp"
#include "state/deck/coefficient_tables.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/frequency_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "state/run/simulation_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "platform/fortran_io.hpp"
#include "waves/drag_linearisation_spectrum.hpp"
#include "waves/sea_states.hpp"
#include "waves/table_limits.hpp"
#include "waves/wave_number.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

namespace tuvel {

namespace {

// Prepares the linear-wave data of a frequency-domain run in SEAF83, the one function here with
// outside linkage. It takes the frequency count from WAVFRQ(1) and the frequencies from WAVFRQ(4)
// on, lets EQINIT set up the spectral method when LINMET is 1, and then solves each wave number
// into WAVNUM with WK906. When LINMET is 2 and both coefficient tables are given, it also copies
// frequency, wave number, amplitude and sinh(kd) into WAVE_THEORY_COEFFICIENTS. That copy reads
// WAVNUM, so it must follow the solving loop. The helpers write the listing and hold the table
// test and the deep-water rule.
int lu() { return LISTING_CONTROL.LU; }

// The label on every line, then up to ten values (F11.4).
void labelled_lines(const char* label, const float* values, int count) {
    // 23 values give lines of 10, 10 and 3, each with the label repeated; a count of 0 writes
    // nothing.
    for (int first = 0; first < count; first += 10) {
        const int m = std::min(10, count - first);
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,10F11.4)", label, std::span<const float>(values + first, static_cast<std::size_t>(m)));
    }
}

bool coefficient_tables_given() {
    return COEFFICIENT_TABLES.CDRG.NNTAB > 0 && COEFFICIENT_TABLES.CMAS.NNTAB > 0;
}

// sinh(k d), 0 in deep water (k d above 10) as the linear-theory columns hold it.
float sinh_kd(float kd) { return kd > 10.0f ? 0.0f : std::sinh(kd); }

}  // namespace

void SEAF83(int& status) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const float g = PHYSICAL_CONSTANTS.G4;
    const float d = WATER_DEPTH_STATE.DEPTH;

    if (level >= 3) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE SEAF83");
    }
    if (level >= 4) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");
        labelled_lines("    WAVFRQ:", WAVFRQ.data(), WAVFRQ_TRACE);
    }

    // A negative count becomes 0, so the loops below do not run.
    int n = std::max(card_int_plus_tenth(WAVFRQ(1)), 0);
    int st = 0;
    if (RUN_CONTROL.LINMET == 1) {
        const int ispt = card_int_plus_tenth(WAVGEN_freq(3));
        EQINIT(ispt, WAVGEN_freq(8), WAVGEN_freq(9), WAVGEN_freq(13), WAVGEN_freq(10), WAVGEN_freq(11), g, d, st);
    }
    // The size is checked before the loop writes WAVNUM, and only if EQINIT succeeded, so that its
    // error code is not replaced by -1.
    if (st >= 0 && n > WAVNUM.size()) {
        report_table_limit("WAVNUM", static_cast<int>(WAVNUM.size()), n);
        st = -1;
    }

    // status is written only on failure; on success it keeps the value the caller passed in.
    // Setting n to 0 makes the closing listing print no wave numbers.
    if (st < 0) {
        status = st;
        n = 0;
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM SEAF83", "     ERROR FLAG = ", status);
    } else {
        for (int j = 1; j <= n; ++j) {
            int iterations = 0;
            WK906(WAVFRQ(j + 3), WAVNUM(j), g, d, 1e-5f, iterations);
        }
        if (RUN_CONTROL.LINMET == 2 && coefficient_tables_given()) {
            WaveTheoryCoefficientsBlock& c = WAVE_THEORY_COEFFICIENTS;
            for (int j = 1; j <= n; ++j) {
                c.OMEGA(j) = WAVFRQ(j + 3);
                c.WAVENUMBER(j) = WAVNUM(j);
                c.AMPLITUDE(j) = WAVAMP(j);
                c.SINHKD(j) = sinh_kd(WAVNUM(j) * d);
            }
        }
    }

    if (level >= 3) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " LEAVING SUBROUTINE SEAF83");
    }
    if (level >= 5) {
        ADVANCE_LISTING_LINES(n / 10 + 1);
        fio::write(lu(), "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
        labelled_lines("    WAVNUM:", WAVNUM.data(), n);
    }
}

}  // namespace tuvel
