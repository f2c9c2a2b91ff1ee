// Member impact evaluation.
#include "impact/impact_member_evaluation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "state/deck/impact_cards.hpp"
#include "runtime/unit_conversions.hpp"
#include "impact/impact_force_data.hpp"
#include "impact/impact_seastates.hpp"
#include "numerics/matrix_utils.hpp"
#include "state/sea/constrained_wave_settings.hpp"
#include "waves/coordinate_transforms.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

using Vec3 = std::array<float, 3>;

// Decides whether, where and when a breaking wave hits a member, and derives the constants of its
// slamming load. IMPACT_MEMBER_RADIUS must run first, since IMPACT_MEMBER_EVALUATE reads the
// radius and coefficient it stores. The evaluation works through inclination, curling factor,
// durations and zone heights, then cuts out the member segment inside the zone and times the
// crest's arrival there. Results go to the per-member fields of IMPACT_FORCE_DATA, which the next
// member overwrites, so loads and printout must be taken before that.
float norm(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

float distance(std::span<const float, 3> a, std::span<const float, 3> b) {
    return norm({a[0] - b[0], a[1] - b[1], a[2] - b[2]});
}

// The angle of a cosine by the rules of ANGLE_BETWEEN_VECTORS.
float angle_of_cosine(float q) {
    // Rounding can leave a cosine just beyond 1 or -1, where acos is not a number; the tolerance
    // catches that. It also turns angles under about 0.08 degrees into exactly 0.
    if (std::fabs(1.0f - q) <= 1.0e-6f) return 0.0f;
    if (std::fabs(-1.0f - q) <= 1.0e-6f) return 180.0f;
    return RAD_TO_DEG(std::acos(q));
}

// Curling factor of the angle from variation_with_inclination, constant beyond its ends; a table
// of one column gives its one factor at every angle.
float curling_factor_of_angle(float angle) {
    const ImpactForceDataBlock& f = IMPACT_FORCE_DATA;
    // The table holds pairs of angle and factor, so its size is halved to get the columns. With no
    // column the factor is 0, which later fails the candidate test.
    const int n = std::min(f.num_of_inclination_angles, static_cast<int>(f.variation_with_inclination.size() / 2));
    if (n < 1) return 0.0f;
    if (n == 1) return f.variation_with_inclination[1];
    std::vector<float> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        x[static_cast<std::size_t>(k)] = f.variation_with_inclination[2 * static_cast<std::size_t>(k)];
        y[static_cast<std::size_t>(k)] = f.variation_with_inclination[2 * static_cast<std::size_t>(k) + 1];
    }
    float value = 0.0f;
    int status = 0;
    TABLE_INTERPOLATE("C", "C", n, x, y, angle, value, status);
    return value;
}

}  // namespace

float IMPACT_MEMBER_RADIUS(const float& diameter, int& status) {
    status = 0;
    ImpactForceDataBlock& f = IMPACT_FORCE_DATA;
    // The defaults are stored before the card is looked up, so a row beyond the cards still leaves
    // a usable radius, coefficient 1 and no printing. MEMber_cimp_row has to be set before the
    // call.
    f.MEMber_radius = 0.5f * diameter;
    f.MEMber_impact_coef = 1.0f;
    f.MEMber_print_flag = 0;
    const int row = f.MEMber_cimp_row;
    if (row >= 1) {
        const ImpactCardsBlock& cards = IMPACT_CARDS;
        const int n = std::min(cards.NCIMP, MAX_CIMP_CARDS);
        if (row > n) {
            report_table_limit("CIMP", n, row);
            status = -1;
        } else {
            const CimpRow& c = cards.CIMP[static_cast<std::size_t>(row - 1)];
            f.MEMber_impact_coef = c.COEFFICIENT;
            f.MEMber_print_flag = c.PRINT_FLAG;
        }
    }
    return f.MEMber_radius;
}

// Turns both ends by the wave direction and keeps the component along it and z; the component
// across the wave is dropped. At 90 degrees the point (3, 4, 10) gives 4 and 10.
void COORDINATES_IN_VERTICAL_WAVE_PLANE(std::span<const float, 3> P1, std::span<const float, 3> P2,
                                        const float& beta_deg, float& hor1, float& vert1, float& hor2,
                                        float& vert2, int& status) {
    std::array<float, 4> R{};
    ROTATION_MATRIX_2D(R, DEG_TO_RAD(beta_deg));
    Vec3 q1{}, q2{};
    ROTATE_POINT_2D(P1, R, q1, status);
    ROTATE_POINT_2D(P2, R, q2, status);
    hor1 = q1[0];
    vert1 = q1[2];
    hor2 = q2[0];
    vert2 = q2[2];
    status = 0;
}

float ANGLE_FROM_WAVE_AND_VERTICAL_COORDINATES(const float& hor1, const float& vert1, const float& hor2,
                                               const float& vert2) {
    // Swapping the ends changes the sign of both differences, so the angle does not depend on end
    // numbering: 5 / 5 and -5 / -5 both give 45 degrees.
    return RAD_TO_DEG(std::atan((hor2 - hor1) / (vert2 - vert1)));
}

float ANGLE_BETWEEN_VECTORS(std::span<const float, 3> u, std::span<const float, 3> v) {
    const float uv = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    // A vector of zero length would give 0 / 0, so callers that pass a horizontal projection test
    // its length first.
    const float q = uv / (norm({u[0], u[1], u[2]}) * norm({v[0], v[1], v[2]}));
    return angle_of_cosine(q);
}

void IMPACT_SEGMENT_POINTS(std::span<const float, 3> P1, std::span<const float, 3> P2, const float& lower,
                           const float& upper, std::span<float, 3> Q1, std::span<float, 3> Q2) {
    const bool end1_low = P1[2] <= P2[2];
    const std::span<const float, 3> low = end1_low ? P1 : P2;
    const std::span<const float, 3> high = end1_low ? P2 : P1;
    const float z_low = low[2], z_high = high[2];
    const float Dz = z_high - z_low;
    // The point of the member at height level.
    const auto at_level = [&](float level, std::span<float, 3> out) {
        // The share is measured from P1 whichever end is higher: with P1 at 20, P2 at 0 and level
        // 15 it is 5 / 20 = 0.25, and 20 + 0.25 * (0 - 20) = 15. Dz is zero for a horizontal
        // member, but one that passed the zone test lies within both levels and does not get here.
        const float s = std::fabs(level - P1[2]) / Dz;
        for (int i = 0; i < 3; ++i) out[static_cast<std::size_t>(i)] = P1[i] + s * (P2[i] - P1[i]);
    };
    Vec3 low_point{}, high_point{};
    if (z_low < lower) at_level(lower, low_point);
    else std::copy(low.begin(), low.end(), low_point.begin());
    if (upper < z_high) at_level(upper, high_point);
    else std::copy(high.begin(), high.end(), high_point.begin());
    // Puts the points back in the order of the member ends, so Q1 belongs to P1 even when P1 is
    // the upper end.
    const Vec3& q1 = end1_low ? low_point : high_point;
    const Vec3& q2 = end1_low ? high_point : low_point;
    std::copy(q1.begin(), q1.end(), Q1.begin());
    std::copy(q2.begin(), q2.end(), Q2.begin());
}

void IMPACT_MEMBER_EVALUATE(std::span<const float, 3> P1, std::span<const float, 3> P2, const int& row,
                            int& status) {
    ImpactSeastate* sea = impact_seastate_row(row);
    if (sea == nullptr) {
        status = -1;
        return;
    }
    status = 0;
    ImpactForceDataBlock& f = IMPACT_FORCE_DATA;

    // 1. Wave-plane coordinates and the inclination in the wave plane.
    const float beta = sea->wave_direction_deg;
    float h1 = 0.0f, v1 = 0.0f, h2 = 0.0f, v2 = 0.0f;
    COORDINATES_IN_VERTICAL_WAVE_PLANE(P1, P2, beta, h1, v1, h2, v2, status);
    f.MEMber_wave_plane_inclination = ANGLE_FROM_WAVE_AND_VERTICAL_COORDINATES(h1, v1, h2, v2);

    // 2. Upward member vector and the heights of its ends.
    const bool up = P2[2] >= P1[2];
    // Pointing the vector upward makes the sign of gamma independent of end numbering.
    const Vec3 m = up ? Vec3{P2[0] - P1[0], P2[1] - P1[1], P2[2] - P1[2]}
                      : Vec3{P1[0] - P2[0], P1[1] - P2[1], P1[2] - P2[2]};
    const float z_low = std::min(P1[2], P2[2]);
    const float z_high = std::max(P1[2], P2[2]);

    // 3. gamma: 90 minus the angle between the upward axis and the wave direction.
    const float b = DEG_TO_RAD(beta);
    const Vec3 w{std::cos(b), std::sin(b), 0.0f};
    // A vertical member gives 0, one leaning 45 degrees with the wave 45, and one leaning 45
    // degrees against it 90 - 135 = -45.
    f.GAMma_mem_cel_angle_deg = 90.0f - ANGLE_BETWEEN_VECTORS(m, w);
    const float gamma = f.GAMma_mem_cel_angle_deg;

    // 4. In the wave plane within the angular tolerance (a vertical member always is).
    const float h = std::sqrt(m[0] * m[0] + m[1] * m[1]);
    bool in_plane = true;
    if (h > 1.0e-6f) {
        const float phi = ANGLE_BETWEEN_VECTORS(Vec3{m[0], m[1], 0.0f}, w);
        // The second test accepts a member leaning against the wave: with a tolerance of 10, phi =
        // 175 passes because 180 - 175 = 5.
        in_plane = phi <= f.ANGular_tolerance || 180.0f - phi <= f.ANGular_tolerance;
    }
    f.MEMber_in_wave_plane = in_plane ? -1 : 0;

    // 5. Curling factor of the lookup angle, reduced by the surf parameter.
    f.CURling_factor_incl = curling_factor_of_angle(in_plane ? gamma : 0.0f);
    f.CURling_factor = f.CURling_factor_incl <= 0.0f
                           ? 0.0f
                           : CURLING_FACTOR_SURF_REDUCTION(sea->surf_parameter, f.CURling_factor_incl);

    // 6. Slamming coefficients and durations.
    const float C = sea->CELerity_impact;
    const float R = f.MEMber_radius;
    const float cos_g = std::cos(DEG_TO_RAD(gamma));
    // With C = 10, R = 2, density 1000 and gamma = 0, coef1 is 5 and coef0 is 200000; the first
    // stage then lasts 0.125 / 5 = 0.025 and the whole impact 0.40625 / 5 = 0.08125.
    f.IMPact_coef1 = C * cos_g / R;
    f.IMPact_coef0 = f.DENs_water_impact * C * C * cos_g * cos_g * R;
    // Without a wave component square to the member, coef1 is close to zero and the divisions
    // below would give huge durations; -1 marks that there is no impact to time.
    if (std::fabs(cos_g) <= 1.0e-6f) {
        f.IMPact_duration_1stpart = -1.0f;
        f.IMPact_duration = -1.0f;
        f.IMPact_rampup_duration = -1.0f;
    } else {
        const float rampdur = IMPACT_CARDS.NIMPR > 0 ? IMPACT_CARDS.RAMPDUR : 0.0f;
        f.IMPact_duration_1stpart = 0.125f / f.IMPact_coef1;
        f.IMPact_duration = 0.40625f / f.IMPact_coef1;
        f.IMPact_rampup_duration = rampdur * f.IMPact_duration;
    }

    // 7. Reset of the zone results.
    f.MEMber_is_in_impact_zone = 0;
    f.MEMber_impact_coordinates.fill(0.0f);
    f.MEMber_impact_distances.fill(0.0f);
    f.IMPact_start_time = -1.0f;

    // 8. Candidate test; a member that fails it has no zone levels.
    const float d = sea->DEPth_impact;
    if (!(z_high >= d && f.CURling_factor > 0.0f && f.MEMber_impact_coef > 1.0e-6f)) {
        f.IMPact_z_levels(1) = -1.0f;
        f.IMPact_z_levels(2) = -1.0f;
        return;
    }
    const float eta = sea->Eta_max_b;
    const float upper = d + eta;
    float H_z = f.CURling_factor * eta;
    if (in_plane && h > 0.0f) {
        // psi is the member's angle from the horizontal, so its sine shortens the zone of an
        // inclined member. For m = (3, 0, 4) it is 0.8: with d = 30, eta = 8 and factor 0.5 the
        // height falls from 4 to 3.2 and lower rises from 34 to 34.8.
        const float psi = angle_of_cosine(h / norm(m));
        H_z = f.CURling_factor * eta * std::sin(DEG_TO_RAD(psi));
    }
    const float lower = std::max(d, upper - H_z);
    // The top must reach the lower level, and a member wholly above the upper level is left out.
    // The levels are stored in either case, since the printout shows them.
    const bool in_zone = lower <= z_high && (z_high <= upper || z_low < upper);
    f.IMPact_z_levels(1) = lower;
    f.IMPact_z_levels(2) = upper;
    if (!in_zone) return;
    f.MEMber_is_in_impact_zone = -1;

    // 9. The impact segment and its distances from both ends.
    Vec3 Q1{}, Q2{};
    IMPACT_SEGMENT_POINTS(P1, P2, lower, upper, Q1, Q2);
    for (int i = 0; i < 3; ++i) {
        f.MEMber_impact_coordinates(1 + i) = Q1[static_cast<std::size_t>(i)];
        f.MEMber_impact_coordinates(4 + i) = Q2[static_cast<std::size_t>(i)];
    }
    f.MEMber_impact_distances(1) = distance(Q1, P1);
    f.MEMber_impact_distances(2) = distance(Q2, P1);
    f.MEMber_impact_distances(3) = distance(Q1, P2);
    f.MEMber_impact_distances(4) = distance(Q2, P2);

    // 10. The instant the crest reaches the nearer segment point, less the time shift.
    const ConstrainedWaveSettingsBlock& cw = CONSTRAINED_WAVE_SETTINGS;
    const float x1 = Q1[0] * w[0] + Q1[1] * w[1];
    const float x2 = Q2[0] * w[0] + Q2[1] * w[1];
    // The point with the smaller coordinate along the wave is met first. With x_min = 50, crest
    // position 0, period 10, wave length 100, peak time 20 and shift 0.5, the start is 5 + 20 -
    // 0.5 = 24.5. The result may be negative, so MEMber_is_in_impact_zone, not the -1 of the
    // reset, tells whether it counts.
    const float x_min = std::min(x1, x2);
    f.IMPact_start_time = (x_min - cw.CREST_POSITION) * cw.PERiod_constrained_app_sf / cw.WAVelengthsf +
                          cw.PEAK_TIME - sea->IMPact_time_shift;
}

}  // namespace tuvel
