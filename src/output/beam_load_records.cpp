/*
 * Turns member load vectors into BELOAD1 records and works out which load case the current step
 * belongs to. WRITE_BELOAD1 checks the vector's counts, fills one reused record and sends it out
 * once per segment or point load, stopping at the first record that fails. The numbering routines
 * read the shared run, depth and sea-state blocks; LOAD_CASE_NUMBER builds on LOAD_RECORD_INDEX.
 * On deterministic runs the index relies on values stored by the last call in pass 1 or 2, so such
 * a call has to come before calls in other passes.
 */
#include "output/beam_load_records.hpp"

#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "output/loads_file.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "waves/table_limits.hpp"
#include "state/run/load_pass_state.hpp"

namespace tuvel {

namespace {

// Nearest integer, halves away from zero; a value that is not finite gives 0.
int nint(float v) {
    if (!std::isfinite(v)) return 0;
    // INT_MAX becomes 2147483648 as a float, so the test must include equality: the next float
    // below it, 2147483520, still fits an int.
    if (v >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::lround(v));
}

// Brings 64-bit numbers into the int range of the listing message; a negative index is shown as 0.
void limit_error(std::string_view table, std::int64_t limit, std::int64_t index) {
    report_table_limit(table, static_cast<int>(std::min<std::int64_t>(limit, INT_MAX)),
                       static_cast<int>(std::clamp<std::int64_t>(index, 0, INT_MAX)));
}

// An index that must fit an int; else the bounds line and false.
bool fits(std::string_view table, std::int64_t value) {
    if (value >= INT_MIN && value <= INT_MAX) return true;
    limit_error(table, INT_MAX, value);
    return false;
}

// The (N, base) pair of the last pass-1 or pass-2 call.
struct RecordIndexStore {
    // N is the number of records one occurrence takes, and base the records that come before the
    // current depth and sea state within an occurrence.
    std::int64_t N = 0;
    std::int64_t base = 0;
};
RecordIndexStore STORE;

// The member load vector as the record writer reads it.
struct LoadVector {
    // Points k count from 1 and components j from 0. With I = 2 the positions are v[5] and v[6],
    // the real parts v[7] to v[12] and the imaginary parts v[13] to v[18].
    std::span<const float> v;
    int I = 0;
    float x(int k) const { return v[static_cast<std::size_t>(4 + k)]; }
    float real(int k, int j) const { return v[static_cast<std::size_t>(I + 3 * k + 2 + j)]; }
    float imag(int k, int j) const { return v[static_cast<std::size_t>(4 * I + 3 * k + 2 + j)]; }
};

// The record stays filled between writes, so the caller sets the header once and then changes only
// the distances and components. The status is only ever lowered to -1 here, not reset.
class RecordWriter {
public:
    RecordWriter(int unit, int form, int& status) : unit_(unit), form_(form), status_(status) {}
    std::array<float, 21> rec{};

    // Writes the first ndata values; false (status -1) when one is not finite or the write fails.
    bool write(int ndata) {
        // All the values tested at once, on their exponent bits (all ones: infinite or NaN).
        std::uint32_t exponents_all_ones = 0;
        for (int i = 0; i < ndata; ++i) {
            const std::uint32_t b = std::bit_cast<std::uint32_t>(rec[static_cast<std::size_t>(i)]);
            exponents_all_ones |= (b & 0x7f800000u) == 0x7f800000u ? 1u : 0u;
        }
        if (exponents_all_ones != 0) {
            ADVANCE_LISTING_LINES(1);
            fio::write(LISTING_CONTROL.LU, "(A,I8,A,I8)", " *** ERROR: NON-FINITE VALUE IN BELOAD1, LOAD CASE ",
                       nint(rec[0]), " ELEMENT ", nint(rec[4]));
            status_ = -1;
            return false;
        }
        int nlines = 0, iostat = 0;
        // The whole 21-value buffer is passed along; ndata says how many of its values belong to
        // the record.
        LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD(unit_, form_, "BELOAD1 ", std::span<const float>(rec.data(), 21),
                                                  ndata, TextList{}, nlines, iostat);
        if (iostat != 0) {
            status_ = -1;
            return false;
        }
        return true;
    }

private:
    int unit_;
    int form_;
    int& status_;
};

// A NaN fails the comparison and passes through unchanged, so the finiteness test in write still
// finds it.
float not_below_zero(float v) { return v < 0.0f ? 0.0f : v; }

}  // namespace

void WRITE_BELOAD1(const int& IOPT8, const int& UNIT, const int& IFORM, std::span<const float> VECTOR, int& status,
                   const int& PAIRING, const int& KIND) {
    if (VECTOR.size() < 5) {
        limit_error("BELOAD1 load vector", static_cast<std::int64_t>(VECTOR.size()), 5);
        status = -1;
        return;
    }
    const int C = nint(VECTOR[2]);
    const int I = nint(VECTOR[3]);
    if (C != 0 && C != 1) {
        limit_error("BELOAD1 complex flag", 1, C);
        status = -1;
        return;
    }
    if (I < 1) return;
    // Computed in 64 bits because seven times a large point count would overflow an int. Three
    // points need 17 values when real and 26 when complex.
    const std::int64_t need = 5 + static_cast<std::int64_t>(C == 1 ? 7 : 4) * I;
    if (need > static_cast<std::int64_t>(VECTOR.size())) {
        limit_error("BELOAD1 load vector", static_cast<std::int64_t>(VECTOR.size()), need);
        status = -1;
        return;
    }
    const LoadVector lv{VECTOR, I};
    const float D = VECTOR[4];
    RecordWriter w(UNIT, IFORM, status);
    auto& r = w.rec;
    r[0] = static_cast<float>(nint(VECTOR[0]));
    r[1] = static_cast<float>(KIND);
    r[2] = static_cast<float>(C);
    r[3] = static_cast<float>(IOPT8);
    r[4] = static_cast<float>(nint(VECTOR[1]));
    r[7] = 6.0f;
    r[8] = 0.0f;
    // A header value that is not finite would reach the file as a number it never was.
    for (int i = 0; i < 5; ++i) {
        if (!std::isfinite(VECTOR[static_cast<std::size_t>(i)])) {
            // Rounding has already turned the bad value into 0 in the header slots. Placed in
            // r[5], it lies among the 15 values tested, so write prints the error line, sets the
            // status and sends nothing.
            r[5] = VECTOR[static_cast<std::size_t>(i)];
            w.write(15);
            return;
        }
    }
    // Slots 9 to 11 take the real components at point a and 12 to 14 those at b; a 21-value record
    // adds the imaginary parts in the same order.
    const auto segment = [&](int a, int b, int ndata) {
        for (int j = 0; j < 3; ++j) {
            r[static_cast<std::size_t>(9 + j)] = lv.real(a, j);
            r[static_cast<std::size_t>(12 + j)] = lv.real(b, j);
            if (ndata == 21) {
                r[static_cast<std::size_t>(15 + j)] = lv.imag(a, j);
                r[static_cast<std::size_t>(18 + j)] = lv.imag(b, j);
            }
        }
        return w.write(ndata);
    };
    const int ndata = 15 + 6 * C;

    if (KIND == 1 && PAIRING <= 0) {
        const float tolerance = 1.0e-6f * D;
        for (int i = 1; i <= I - 1; ++i) {
            // r[5] and r[6] are the distances from the two member ends to the segment: D = 10 with
            // points at 2 and 5 gives 2 and 5. A segment that is too short ends the whole chain,
            // so later points are not written.
            if (std::fabs(lv.x(i + 1) - lv.x(i)) < tolerance) return;
            r[5] = lv.x(i);
            r[6] = D - lv.x(i + 1);
            if (!segment(i, i + 1, ndata)) return;
        }
    } else if (KIND == 1 && PAIRING == 1) {
        // With an odd number of points the last one has no partner and is left out.
        const int n = I / 2;
        float total = 0.0f;
        for (int k = 1; k <= 2 * n; ++k)
            for (int j = 0; j < 3; ++j) total += lv.real(k, j) * lv.real(k, j);
        for (int i = 1; i <= n; ++i) {
            const int a = 2 * i - 1, b = 2 * i;
            bool empty = true;
            for (int j = 0; j < 3; ++j) empty = empty && lv.real(a, j) == 0.0f && lv.real(b, j) == 0.0f;
            // Empty segments are dropped only when some other segment carries load. If the whole
            // vector is zero, each segment is still written.
            if (total > 0.0f && empty) continue;
            r[5] = not_below_zero(lv.x(a));
            r[6] = not_below_zero(D - lv.x(b));
            if (!segment(a, b, ndata)) return;
        }
    } else if (KIND == 2) {
        for (int i = 1; i <= I; ++i) {
            const float x = lv.x(i);
            float start = x - 0.005f * D;
            float end = D - 0.005f * D - x;
            // The patch of 1 % is moved, not cut, at a member end. With D = 100 and x = 99.8,
            // start is 99.3 and end -0.3; the shift gives 99.0 and 0, still one unit long.
            if (end < 0.0f) {
                start += end;
                end = 0.0f;
            }
            if (start < 0.0f) {
                end += start;
                start = 0.0f;
            }
            const float size = 2.0f * (std::fabs(lv.real(i, 0)) + std::fabs(lv.real(i, 1)) + std::fabs(lv.real(i, 2)));
            // A zero load is skipped, but a NaN or infinite sum goes on to write, which reports
            // it.
            if (!(size > 0.0f) && std::isfinite(size)) continue;
            r[5] = start;
            r[6] = end;
            if (!segment(i, i, 15)) return;
        }
    }
}

void LOAD_RECORD_INDEX(int& index, int& status) {
    status = 0;
    const SeaStepStateBlock& s = SEA_STEP_STATE;
    std::int64_t value = 0;
    if (RUN_CONTROL.LOADFS == 1) {
        const int pass = RUN_CONTROL.PASS_COUNTER;
        if (pass == 1 || pass == 2) {
            // Depth and sea state are checked before they index the layout tables; on failure the
            // stored pair and the caller's index stay as they were.
            if (IDPTH < 1 || IDPTH > MAX_DEPTHS) {
                limit_error("LOAD_CASE_LAYOUT depths", MAX_DEPTHS, IDPTH);
                status = -1;
                return;
            }
            if (s.ISEA < 1 || s.ISEA > MAX_SEA_STATES) {
                limit_error("LOAD_CASE_LAYOUT sea states", MAX_SEA_STATES, s.ISEA);
                status = -1;
                return;
            }
            const LoadCaseLayoutBlock& l = LOAD_CASE_LAYOUT;
            STORE.N = pass == 1 ? l.TOTAL1 : l.TOTAL2;
            STORE.base = pass == 1 ? l.OFFSET1(IDPTH, s.ISEA) : l.OFFSET2(IDPTH, s.ISEA);
        }
        // With base 4, N 12, second occurrence and step 3 the index is 4 + 12 + 3 = 19. Passes
        // other than 1 and 2 reuse the stored pair.
        value = STORE.base + STORE.N * (static_cast<std::int64_t>(s.ISEL) - 1) + s.ISTAT;
    } else {
        // Steps run fastest, then depths, then occurrences. With 3 depths and 100 steps, the
        // second occurrence at depth 1 and step 5 gives (3 + 0) * 100 + 5 = 305.
        value = ((static_cast<std::int64_t>(s.ISEL) - 1) * CARD_COUNTS.DPTH + IDPTH - 1) * STEPS_PER_SEA_STATE +
                s.ISTAT;
    }
    if (!fits("load-record index", value)) {
        status = -1;
        return;
    }
    index = static_cast<int>(value);
}

void LOAD_CASE_NUMBER(int& number, int& status) {
    int index = 0;
    LOAD_RECORD_INDEX(index, status);
    if (status < 0) return;
    // Index 1 maps to LONO itself: LONO 1001 and index 19 give 1019.
    const std::int64_t value = static_cast<std::int64_t>(RUN_CONTROL.LONO) + index - 1;
    if (!fits("load-case number", value)) {
        status = -1;
        return;
    }
    number = static_cast<int>(value);
}

void NUMBER_OF_LOAD_CASES(int& NLC, int& status) {
    status = 0;
    const int NSEL = SEA_STEP_STATE.NSEL;
    std::int64_t value = 0;
    if (RUN_CONTROL.LOADFS == 1) {
        const int pass = RUN_CONTROL.PASS_COUNTER;
        if (pass != 1 && pass != 2) return;
        value = static_cast<std::int64_t>(NSEL) * (pass == 1 ? LOAD_CASE_LAYOUT.TOTAL1 : LOAD_CASE_LAYOUT.TOTAL2);
    } else {
        // Equals the highest index LOAD_RECORD_INDEX can give within these counts: 100 steps, 2
        // occurrences and 3 depths make 600.
        value = static_cast<std::int64_t>(STEPS_PER_SEA_STATE) * NSEL * CARD_COUNTS.DPTH;
    }
    if (!fits("number of load cases", value)) {
        status = -1;
        return;
    }
    NLC = static_cast<int>(value);
}

void FIRST_NONZERO(const RealView& VECTOR, int first, int last, int skip, int& write, int& all_zero) {
    const long from = std::max(first, 1);
    const long to = std::min<long>(last, static_cast<long>(VECTOR.size()));
    bool zero = true;
    // The scan stops at the first element that is not 0. A range that is empty after the limits
    // above never enters the loop and counts as all zero.
    for (long i = from; i <= to && zero; ++i) zero = VECTOR(static_cast<std::size_t>(i)) == 0.0f;
    all_zero = zero ? -1 : 0;
    write = zero && skip != 0 ? 0 : -1;
}

}  // namespace tuvel
