// Slamming load of a breaking wave on a member, its load record and the impact step range.
#include "impact/impact_force.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "state/run/file_prefixes.hpp"
#include "state/deck/impact_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "runtime/unit_conversions.hpp"
#include "impact/impact_force_data.hpp"
#include "impact/impact_seastates.hpp"
#include "impact/load_time_vector.hpp"
#include "state/member/member_state.hpp"
#include "output/beam_load_records.hpp"
#include "platform/fortran_io.hpp"
#include "state/run/load_pass_state.hpp"
#include "waves/coordinate_transforms.hpp"

namespace tuvel {

namespace {

// Turns the impact data of the member last evaluated into loads and step numbers.
// IMPACT_FORCE_AT_TIME gets the time since impact start, asks IMPACT_FORCE_INTENSITY for the
// line-force size, gives it a direction square to the member and returns line load, resultant and
// moment in global axes. IMPACT_LOAD_RECORD takes such a line load to the loads file, and
// IMPACT_STEP_RANGE finds the load steps that bracket an impact. They share IMPACT_FORCE_DATA, so
// IMPACT_MEMBER_EVALUATE must have run for the same member first.
constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;

using Vec3 = std::array<float, 3>;

bool finite(const std::span<float, 3> v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The intensity at t' in [0, T + T_r], without the member coefficient.
float slamming_intensity(float t_prime, float f0, float k, float T_1, float T_r, int ramp_flag) {
    // Both ramps climb from 0 at t' = 0 to 2 pi f0 at T_r, the value the first stage starts from.
    // The cosine form also starts and ends with zero slope.
    if (T_r > 0.0f && t_prime >= 0.0f && t_prime < T_r) {
        if (ramp_flag == 1) return PI * f0 * (std::cos(PI * t_prime / T_r - PI) + 1.0f);
        return TWO_PI * f0 * t_prime / T_r;
    }
    const float tau = t_prime - T_r;
    if (t_prime <= T_1 + T_r) {
        // At tau = 0 the formula would be 0 times atanh(1), which is not a number, so the limit 2
        // pi f0 is returned below instead.
        if (tau > 0.0f) {
            const float ktau = k * tau;
            return f0 * (TWO_PI - 2.0f * std::sqrt(ktau) * std::atanh(std::sqrt(1.0f - 0.25f * ktau)));
        }
        return TWO_PI * f0;
    }
    // With T_1 = 0.125 / k and T = 0.40625 / k, kt runs from 3/32 to 3/8 here. At 3/8 the root
    // holds 1 - 0.375 * 1.5 = 0.4375, so it stays real up to the end of the impact.
    const float kt = k * (tau - 0.03125f / k);
    return f0 * (PI * std::sqrt(1.0f / (6.0f * kt)) -
                 std::pow(2.6666667f * kt, 0.25f) * std::atanh(std::sqrt(1.0f - kt * std::sqrt(6.0f * kt))));
}

}  // namespace

void IMPACT_FORCE_INTENSITY(const float& t_prime, const int& row, float& f, int& status) {
    (void)row;
    const ImpactForceDataBlock& d = IMPACT_FORCE_DATA;
    status = 0;
    if (t_prime < 0.0f) {
        status = -1;
        return;
    }
    // Durations of -1, stored for a member lying along the wave direction, make this sum -2, so a
    // t' from zero on ends here with status 1.
    if (t_prime > d.IMPact_duration + d.IMPact_rampup_duration) {
        status = 1;
        return;
    }
    const int ramp_flag = IMPACT_CARDS.NIMPR > 0 ? IMPACT_CARDS.IMPR_FLAG : 0;
    f = slamming_intensity(t_prime, d.IMPact_coef0, d.IMPact_coef1, d.IMPact_duration_1stpart,
                           d.IMPact_rampup_duration, ramp_flag);
    if (d.MEMber_cimp_row > 0) f *= d.MEMber_impact_coef;
}

void IMPACT_FORCE_AT_TIME(const int& row, const float& t, std::span<const float, 9> ROTM,
                          std::span<const float, 9> ROTINV, std::span<const float, 3> reference, std::span<float, 3> F,
                          std::span<float, 3> q, std::span<float, 3> M, int& status, int& status2) {
    const ImpactForceDataBlock& d = IMPACT_FORCE_DATA;
    // Zeroed before the early returns, so a caller that adds up F gets nothing outside the impact;
    // q and M keep their old contents there.
    std::fill(F.begin(), F.end(), 0.0f);
    status2 = 0;
    const ImpactSeastate* sea = impact_seastate_row(row);
    if (sea == nullptr) {
        status = 1;
        status2 = -1;
        return;
    }

    // 1.-4. Where the instant lies in the impact, and the intensity.
    const float t_prime = t - d.IMPact_start_time;
    float f = 0.0f;
    IMPACT_FORCE_INTENSITY(t_prime, row, f, status);
    if (status != 0) return;

    // 5. Wave direction in member axes without its component along the member.
    const float b = DEG_TO_RAD(sea->wave_direction_deg);
    const Vec3 dir{std::cos(b), std::sin(b), 0.0f};
    Vec3 u{};
    TRANSFORM_3D(dir, ROTM, u);
    // Axis 2 runs along the member, so leaving out u[1] drops the flow along it. Dividing by n
    // gives a unit direction, because the inclination is already in f through cos gamma.
    const float n = std::sqrt(u[0] * u[0] + u[2] * u[2]);
    const Vec3 e{u[0] / n, 0.0f, u[2] / n};

    // 6.-7. Line load and resultant over the segment, back in global axes.
    const Table1<float, 6>& c = d.MEMber_impact_coordinates;
    const Vec3 Q1{c(1), c(2), c(3)};
    const Vec3 seg{c(4) - c(1), c(5) - c(2), c(6) - c(3)};
    const float L_s = std::sqrt(seg[0] * seg[0] + seg[1] * seg[1] + seg[2] * seg[2]);
    const Vec3 q_m{f * e[0], f * e[1], f * e[2]};
    const Vec3 F_m{q_m[0] * L_s, q_m[1] * L_s, q_m[2] * L_s};
    TRANSFORM_3D(F_m, ROTINV, F);
    TRANSFORM_3D(q_m, ROTINV, q);

    // 8. Moment of the resultant at the segment midpoint about the reference point.
    const Vec3 r{Q1[0] - reference[0], Q1[1] - reference[1], Q1[2] - reference[2]};
    Vec3 r_m{};
    TRANSFORM_3D(r, ROTM, r_m);
    // Q1 lies on end 1's side and axis 2 points to end 2, so half the segment length along axis 2
    // leads from Q1 to the midpoint where the resultant acts.
    const Vec3 m{r_m[0], r_m[1] + 0.5f * L_s, r_m[2]};
    const Vec3 M_m{m[1] * F_m[2] - m[2] * F_m[1], m[2] * F_m[0] - m[0] * F_m[2], m[0] * F_m[1] - m[1] * F_m[0]};
    TRANSFORM_3D(M_m, ROTINV, M);

    if (!finite(F) || !finite(q) || !finite(M)) status2 = -4;
}

void IMPACT_LOAD_RECORD(std::span<const float, 3> q, const int& member_index, const float& member_length,
                        std::span<const float, 9> occurrence_rotation, int& status) {
    status = 0;
    Vec3 q_s{};
    TRANSFORM_3D(q, occurrence_rotation, q_s);
    int load_case = 0;
    LOAD_CASE_NUMBER(load_case, status);
    if (status < 0) {
        status = -1;
        return;
    }
    // A positive status from the numbering is not an error here and is cleared.
    status = 0;
    const ImpactForceDataBlock& d = IMPACT_FORCE_DATA;
    const float s1 = d.MEMber_impact_distances(1), s2 = d.MEMber_impact_distances(2);
    // A segment this short ends with status 0 and no record; for a member length of 20 the limit
    // is 0.00002.
    if (std::fabs(s2 - s1) < 1.0e-6f * member_length) return;
    const std::array<float, 13> block{static_cast<float>(load_case), static_cast<float>(member_index), 0.0f, 2.0f,
                                      member_length, s1, s2, q_s[0], q_s[1], q_s[2], q_s[0], q_s[1], q_s[2]};
    WRITE_BELOAD1(RUN_CONTROL.OPTI(8), 4, FILE_SETTINGS.FORMATTED_LOADS, block, status, 0, 1);
    if (status < 0) status = -1;
}

void IMPACT_STEP_RANGE(const float& start_time, const float& duration, const int& extid, int& first, int& last,
                       int& status) {
    status = 0;
    const bool adaptive = LOAD_TIME_VECTOR_STATE.ADAPTIVE_TIME_STEPPING != 0;
    long first_step = 0, last_step = 0;
    int nstep = 0;
    const float end_time = start_time + duration;
    if (adaptive) {
        nstep = std::min(LOAD_TIME_VECTOR_STATE.NSTEP, static_cast<int>(TIMe_vec_load.size()));
        if (nstep < 1) {
            status = -1;
            return;
        }
        // One before the first instant later than the start; the first instant later than the end.
        const auto later = [&](double t) {
            const auto begin = TIMe_vec_load.begin();
            // One-based number of the first instant after t; the search needs TIMe_vec_load in
            // ascending order. For times 0, 1, 2, 3 a start at 1.5 gives 3 - 1 = 2 and an end at
            // 2.2 gives 4.
            return static_cast<long>(std::upper_bound(begin, begin + nstep, t) - begin) + 1;
        };
        first_step = later(start_time) - 1;
        if (first_step > nstep) first_step = nstep;
        last_step = later(end_time);
    } else {
        nstep = SEA_STEP_STATE.NSTEP;
        const float t0 = MEMBER_STATE.T0, dt = MEMBER_STATE.DELTAT;
        if (nstep < 1 || !(dt > 0.0f)) {
            status = -1;
            return;
        }
        const auto steps = [&](float t) {
            const double s = std::trunc(static_cast<double>((t - t0) / dt));
            // Limited before the cast because converting a double outside the range of long is
            // undefined.
            return static_cast<long>(std::clamp(s, -1.0e9, 1.0e9));
        };
        // With T0 = 0 and DELTAT = 0.5, an impact from 1.2 to 1.8 gives first = 2 + 1 = 3 (time
        // 1.0) and last = 3 + 2 = 5 (time 2.0).
        first_step = steps(start_time) + 1;
        last_step = steps(end_time) + 2;
    }
    first = static_cast<int>(std::clamp(first_step, 1L, static_cast<long>(nstep)));
    // The lower limit is 0, not 1, so that an impact ending before the grid leaves last below
    // first and a loop over the range does nothing.
    last = static_cast<int>(std::clamp(last_step, 0L, static_cast<long>(nstep)));
    if (first_step > nstep) last = first - 1;   // the impact starts after the last step
    if (first_step >= 1 && last_step <= nstep) return;
    status = 1;
    ImpactForceDataBlock& d = IMPACT_FORCE_DATA;
    // Only the listing line is held back after the first time; status 1 is still returned for
    // later members.
    if (d.STEP_RANGE_WARNING_WRITTEN != 0) return;
    d.STEP_RANGE_WARNING_WRITTEN = -1;
    ADVANCE_LISTING_LINES(1);
    fio::write(LISTING_CONTROL.LU, "(A,I8)",
               " *** WARNING: IMPACT LOADS OUTSIDE THE LOAD TIME DOMAIN ARE NOT COMPUTED, FIRST MEMBER EXTID =", extid);
}

}  // namespace tuvel
