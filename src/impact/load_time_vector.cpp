/*
 * Builds TIMe_vec_load, the instants at which loads are calculated, either evenly spaced or
 * refined around the breaking wave's impact. For the refined form, IMPACT_ZONE_IN_TIME first turns
 * the structure's extent and the wave speed into two times, which the caller hands to
 * ADAPTIVE_LOAD_TIME_VECTOR. Both builders read the load axis from SEASTS, publish their step
 * count in LOAD_TIME_VECTOR_STATE and size the vector through allocate_vector. The adaptive one
 * also records where its fine steps begin and end in IMPACT_FORCE_DATA.
 */
#include "impact/load_time_vector.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "state/run/simulation_control.hpp"
#include "impact/impact_force_data.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "timesim/constrained_wave_settings.hpp"

namespace tuvel {

namespace {

constexpr const char* ROUTINE = "PREPARE3CDATA";

// A message text followed by a value in F12.6, as the impact-zone errors write it.
std::string with_value(const std::string& text, float value) {
    std::string record;
    // If the formatted write fails, the bare text is returned, so the error message still appears
    // without its number.
    if (fio::write_internal(record, 120, "(A,F12.6)", {fio::Item(text), fio::Item(value)}) != 0) return text;
    return record;
}

// A plain cast of 0.1f gives 0.10000000149, an error that products such as i * dt_L would
// multiply, so the conversion is asked for 7 digits instead.
double seven_digits(float value) {
    int precision = 7;
    double result = 0.0;
    CONVERT_REAL_TO_DOUBLE(value, precision, result);
    return result;
}

// Sizes TIMe_vec_load to NSTEP instants; false (and the message) when that fails.
bool allocate_vector(int NSTEP) {
    try {
        if (TIME_VEC_LOAD_ALLOCATION_FAILS) {
            TIME_VEC_LOAD_ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        TIMe_vec_load.assign(static_cast<std::size_t>(NSTEP), 0.0);
    } catch (const std::bad_alloc&) {
        TIMe_vec_load.clear();
        TIMe_vec_load.shrink_to_fit();
        ALLOC_ERROR("TIMe_vec_load", ROUTINE);
        return false;
    }
    return true;
}

}  // namespace

void IMPACT_ZONE_IN_TIME(const float& t_0, const float& x_0, const float& x_min, const float& x_max,
                         const float& L, const float& T_a, const float& D, const float& RAMPDUR,
                         const float& shift, float& t_z1, float& t_z2) {
    const float C = L / T_a;
    const float D_I = 0.203125f * D * (1.0f + RAMPDUR) / (C * std::cos(0.7853982f));
    // With L = 100, T_a = 10, t_0 = 50, x_0 = 0, no shift and a plan from -20 to 20, C is 10 and
    // the crest passes from 48 to 52. D = 1 without ramp adds about 0.029 to the end.
    t_z1 = t_0 + (x_min - x_0) / C - shift;
    t_z2 = t_0 + (x_max - x_0) / C + D_I - shift;
}

void UNIFORM_LOAD_TIME_VECTOR(int& status) {
    status = 0;
    const float t_L = SEASTS(SEASTS_START);
    const float dt_L = SEASTS(SEASTS_TIME_STEP);
    // The first instant is always written, so a step count below 1 still gives t_L.
    const int NSTEP = std::max(1, static_cast<int>(SEASTS(SEASTS_STEPS)));
    LOAD_TIME_VECTOR_STATE.NSTEP = NSTEP;
    if (!allocate_vector(NSTEP)) {
        status = -1;
        return;
    }
    TIMe_vec_load[0] = t_L;
    for (int k = 2; k <= NSTEP; ++k) {
        // Computed from k rather than by repeated addition, so rounding does not build up along
        // the vector.
        const float t = t_L + static_cast<float>(k - 1) * dt_L;
        TIMe_vec_load[static_cast<std::size_t>(k - 1)] = t;
    }
}

// Lays out coarse steps up to t_zs, fine steps across the window, then coarse steps to t_end. The
// numbers below follow one case: t_L = 0, L_L = 100, dt_L = 0.5, dt_I = 0.04, t_z1 = 50.9, t_z2 =
// 50.41 + 0.0.
void ADAPTIVE_LOAD_TIME_VECTOR(const float& t_z1, const float& t_z2, const float& dt_I_single, int& status) {
    status = 0;
    const float t_L_single = SEASTS(SEASTS_START);
    const float L_L_single = SEASTS(SEASTS_LENGTH);
    const float dt_L_single = SEASTS(SEASTS_TIME_STEP);
    const double L_L = seven_digits(L_L_single);
    const double dt_I = seven_digits(dt_I_single);
    const double dt_L = seven_digits(dt_L_single);
    const double t_L = seven_digits(t_L_single);

    // The window gets a margin of 20 fine steps on each side, 0.8 in the example: w_1 = 50.1 and
    // w_2 = 51.21.
    const double w_1 = static_cast<double>(t_z1) - 20.0 * dt_I;
    const double w_2 = static_cast<double>(t_z2) + 20.0 * dt_I;
    // The last coarse instant is one step short of the full length, 99.5 in the example, because
    // the first instant is t_L itself.
    const double t_end = L_L + t_L - dt_L;

    if (w_1 < static_cast<double>(t_L_single)) {
        WRITE_ERROR_LINES(3,
                          {with_value("THE FIRST TIME INSTANT OF THE BREAKING WAVE IMPACT ZONE IS EQUAL TO ",
                                      static_cast<float>(w_1)),
                           with_value("IS LOWER THAN THE START TIME OF LOAD CALCULATION TIME DOMAIN EQUAL TO ",
                                      t_L_single),
                           "THIS IS NOT ALLOWED FOR IMPACT LOAD CALCULATION"},
                          ROUTINE);
        status = -20;
        return;
    }
    // Truncation puts the start of the fine steps on the coarse instant at or before w_1: B = 100
    // and t_zs = 50.
    const int B = static_cast<int>((w_1 - t_L) / dt_L);
    const double t_zs = t_L + B * dt_L;

    if (w_2 > t_end) {
        const float t_end_single = (L_L_single - dt_L_single) + t_L_single;
        WRITE_ERROR_LINES(3,
                          {with_value("THE LAST TIME INSTANT OF THE BREAKING WAVE IMPACT ZONE IS EQUAL TO ",
                                      static_cast<float>(w_2)),
                           with_value("AND EXCEEDS LOAD CALCULATION TIME DOMAIN RANGE EQUAL TO ", t_end_single),
                           "THIS IS NOT ALLOWED FOR IMPACT LOAD CALCULATION"},
                          ROUTINE);
        status = -30;
        return;
    }

    // Rounded up so the fine steps reach w_2: 1.21 / 0.04 = 30.25 gives F = 31 and t_f = 51.24.
    int F = static_cast<int>(std::ceil((w_2 - t_zs) / dt_I));
    const double t_f = t_zs + F * dt_I;
    double rho = std::fmod(t_f, dt_L);
    // Rounding can leave t_f just above or just below a coarse instant; both count as lying on it.
    if (rho < 1e-7 || std::fabs(rho - dt_L) < 1e-7) rho = 0.0;

    bool extra = false;
    double t_next = 0.0;
    double t_z = t_f;
    if (rho > 0.0) {
        // The next multiple of dt_L counted from time 0, here 51.5. The gap of 0.26 holds 6 more
        // fine steps, so F becomes 37, with half a step left over.
        t_next = (static_cast<double>(static_cast<long long>(t_f / dt_L)) + 1.0) * dt_L;
        const float g = static_cast<float>(t_next - t_f);
        F += static_cast<int>(g / dt_I);
        const float part = static_cast<float>(std::fmod(static_cast<double>(g), dt_I) / dt_I);
        if (part > 0.0f) {
            // The last fine step is given up so that the closing step is longer than dt_I, not a
            // sliver: 51.44 to 51.5 instead of 51.48 to 51.5.
            F -= 1;
            extra = true;
        }
        // Either way the zone now ends at t_next: the extra instant, or the last fine step. The
        // coarse steps after the zone are counted from there, so the last one is t_end, not a
        // step beyond it.
        t_z = t_next;
    }
    // Rounded to nearest to absorb floating-point error, and never below 0. The example gives A =
    // 96 and NSTEP = 101 + 36 + 96 + 1 = 234.
    const int A = std::max(0, static_cast<int>(std::lround((t_end - t_z) / dt_L)));
    const int NSTEP = B + 1 + F + A + (extra ? 1 : 0);
    LOAD_TIME_VECTOR_STATE.NSTEP = NSTEP;
    SEA_STEP_STATE.NSTEP = NSTEP;
    if (!allocate_vector(NSTEP)) {
        status = -1;
        return;
    }

    std::size_t k = 0;
    for (int i = 0; i <= B; ++i) TIMe_vec_load[k++] = t_L + i * dt_L;
    IMPACT_FORCE_DATA.IMPact_zone_start_time = t_zs;
    // Starts at j = 1 because t_zs was already written as the last coarse instant.
    for (int j = 1; j <= F; ++j) TIMe_vec_load[k++] = t_zs + j * dt_I;
    if (extra) TIMe_vec_load[k++] = t_next;
    // Read back from the vector, so the coarse steps continue from the instant actually stored.
    const double t_ze = TIMe_vec_load[k - 1];
    IMPACT_FORCE_DATA.IMPact_zone_end_time = t_ze;
    for (int j = 1; j <= A; ++j) TIMe_vec_load[k++] = t_ze + j * dt_L;
}

}  // namespace tuvel
