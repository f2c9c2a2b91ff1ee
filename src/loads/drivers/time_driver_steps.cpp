// Listing lines and sums shared by the time-simulation member drivers.
#include "loads/drivers/time_driver_steps.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/simulation_control.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/run/load_totals.hpp"
#include "state/run/step_series_arrays.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }

}  // namespace

void TIME_DRIVER_ENTRY_TRACES(const char* NAME) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", std::string(" ENTERING SUBROUTINE ") + NAME);
    }
    if (level >= 6) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu(), "(A,I4)", "    IBELM=", MEMBER_STATE.IBELM);
        fio::write(lu(), "(A,10F11.4)", "    SEASTS:", std::span<const float>(SEASTS.data(), 10));
    }
}

void TIME_DRIVER_LEAVING_TRACES(const char* NAME) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", std::string(" LEAVING SUBROUTINE ") + NAME);
    }
    if (level >= 7) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
        fio::write(lu(), "(A,I4,A,I4,A,I4,A)", "    ISEA=", ss.ISEA, " ISTAT=", ss.ISTAT, " ISTEP=", ss.ISTEP,
                   " IPEL=");
    }
}

void TIME_DRIVER_ERROR_LINES(int IERR, bool MWIA_ADVICE) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM DETL84", "     ERROR FLAG = ", IERR);
    // A flag of -2 goes on to the intersection text; other flags end with the two lines above.
    if (IERR != -2) return;
    if (MWIA_ADVICE) {
        // The advance equals the lines written, blanks included: three from the first format and
        // one from the second. A changed format needs a changed count, or the page position
        // drifts.
        ADVANCE_LISTING_LINES(4);
        fio::write(lu(), "(/A,A/)", "     TUVEL FAILED AT DETERMINING EXACT INTERSECTION",
                   " POINT BETWEEN MEMBER AND WATER SURFACE");
        fio::write(lu(), "(A,A)", "     CONSIDER USING MWIA COMMAND TO MODIFY", " INTERSECTION ALGORITHM PARAMETERS");
    } else {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A,A)", "     TUVEL FAILED AT DETERMINING EXACT INTERSECTION",
                   " POINT BETWEEN MEMBER AND WATER SURFACE");
    }
}

void MEMBER_HISTORY_SPACE_WARNING(int NUMMEM, int MAXMEM) {
    ADVANCE_LISTING_LINES(4);
    fio::write(lu(), "(/7X,A,A)", "*** WARNING *** NO MORE SPACE FOR SAVING OF", " MEMBER LOAD HISTORY: ");
    fio::write(lu(), "(20X,A,I4,A,I4/)", "NUMMEM =", NUMMEM, "  MAXMEM =", MAXMEM);
}

namespace {

// Whether element K of every total load history (the series vectors and the load summary's
// step-table vectors `summary`) exists; else the bounds line of the shorter one.
bool histories_hold(int K, const std::array<std::vector<float>*, 6>& summary) {
    for (int c = 1; c <= 6; ++c) {
        // The shorter of the two vectors for component c sets the limit, since both receive the
        // same sum.
        const std::size_t held = std::min(STEP_SERIES_ARRAYS.vector(c).size(), summary[static_cast<std::size_t>(c - 1)]->size());
        // The test for K below 1 is needed apart from the size test: K = 0 would pass the latter,
        // and the index K - 1 would then wrap round as an unsigned value.
        if (K < 1 || static_cast<std::size_t>(K) > held) {
            runtime::write_limit_error(STEP_SERIES_ARRAYS.vector(c).size() == held ? "STEP_SERIES_ARRAYS" : "TIME_STEP_LOAD_TOTALS",
                                       static_cast<int>(held), K);
            return false;
        }
    }
    return true;
}

}  // namespace

bool ADD_TO_TOTAL_LOAD_HISTORY(int K, std::span<const float, 3> F, std::span<const float, 3> M) {
    TimeStepLoadTotalsBlock& h = TIME_STEP_LOAD_TOTALS;
    const std::array<std::vector<float>*, 6> summary{&h.LX, &h.LY, &h.LZ, &h.MX, &h.MY, &h.MZ};
    // All twelve vectors are checked before the first addition, so a refused step leaves the
    // histories unchanged and consistent with each other.
    if (!histories_hold(K, summary)) return false;
    // The series files and the load summary's step table show the same sums.
    const auto k = static_cast<std::size_t>(K - 1);
    // Forces go to vectors 1 to 3 and moments to 4 to 6. For K = 3 and c = 1 the y force lands in
    // element 2 (counted from zero) of vector 2 and the y moment in the same element of vector 5.
    for (std::size_t c = 0; c < 3; ++c) {
        STEP_SERIES_ARRAYS.vector(static_cast<long>(c) + 1)[k] += F[c];
        STEP_SERIES_ARRAYS.vector(static_cast<long>(c) + 4)[k] += M[c];
        (*summary[c])[k] += F[c];
        (*summary[c + 3])[k] += M[c];
    }
    return true;
}

bool ADD_MEMBER_TO_TOTAL_LOAD_HISTORY(std::span<const float> MEMBER, int STEPS) {
    // No steps means nothing to add and counts as success; this must come before the bounds check,
    // which refuses a number below 1.
    if (STEPS < 1) return true;
    TimeStepLoadTotalsBlock& h = TIME_STEP_LOAD_TOTALS;
    const std::array<std::vector<float>*, 6> summary{&h.LX, &h.LY, &h.LZ, &h.MX, &h.MY, &h.MZ};
    // Checking the last step is enough, because a vector that holds element STEPS holds the
    // earlier ones too.
    if (!histories_hold(STEPS, summary)) return false;
    const auto steps = static_cast<std::size_t>(STEPS);
    // MEMBER is checked before the sums start as well, so a short input cannot leave some
    // components added and others not.
    if (MEMBER.size() < 6 * steps) {
        runtime::write_limit_error("MEMBER_LOAD_HISTORY", static_cast<int>(MEMBER.size()), static_cast<int>(6 * steps));
        return false;
    }
    for (std::size_t c = 0; c < 6; ++c) {
        // The runs lie one after the other: with 100 steps, c = 3 starts at offset 300, the x
        // moment of step 1.
        const float* m = MEMBER.data() + c * steps;
        float* series = STEP_SERIES_ARRAYS.vector(static_cast<long>(c) + 1).data();
        float* table = summary[c]->data();
        // Each element gets exactly one addition per call, so the order of the loops does not
        // change the rounding compared with adding step by step.
        for (std::size_t k = 0; k < steps; ++k) series[k] += m[k];
        for (std::size_t k = 0; k < steps; ++k) table[k] += m[k];
    }
    return true;
}

}  // namespace tuvel
