// Impact sea states and breaking-wave parameters.
#include "impact/impact_seastates.hpp"

#include <cmath>
#include <new>

#include "state/deck/impact_cards.hpp"
#include "runtime/unit_conversions.hpp"
#include "runtime/listing_messages.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

// Single-precision pi, so DEEP_WATER_WAVE_LENGTH stays in float arithmetic throughout.
constexpr float PI = 3.1415927f;

// The seven-point curling table used without CRLI cards.
constexpr float DEFAULT_ANGLES[7] = {-50.0f, -45.0f, -25.0f, 0.0f, 25.0f, 45.0f, 50.0f};
// Paired by index with DEFAULT_ANGLES: the factor is 0.5 from -45 to 45 and 0 at both ends, -50
// and 50.
constexpr float DEFAULT_FACTORS[7] = {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f};

// Allocation failures are injected through the test hook.
void check_allocation(int which) {
    // Called inside the try blocks, so an injected failure takes the same path as a real one. The
    // hook is cleared before the throw, which lets the next set-up succeed.
    if (IMPACT_FORCE_SETUP_ALLOCATION_FAILS == which) {
        IMPACT_FORCE_SETUP_ALLOCATION_FAILS = 0;
        throw std::bad_alloc();
    }
}

}  // namespace

// Has to run before SET_IMPACT_SEASTATE: it creates the rows that routine fills and stores the
// gravity that DEEP_WATER_WAVE_LENGTH reads.
void IMPACT_FORCE_SETUP(const int& number_of_seastates, const float& gravity, const float& density,
                        const float& time_step, int& status) {
    status = 0;
    ImpactForceDataBlock& f = IMPACT_FORCE_DATA;
    const ImpactCardsBlock& cards = IMPACT_CARDS;

    // 1. Sea-state rows from the default row.
    f.NUM_of_impact_seastates = number_of_seastates;
    // Cleared first, so a count of 0 or less leaves no rows from an earlier set-up. That is no
    // error here: status stays 0 and impact_seastate_row then rejects every row number.
    f.IMPact_seastates.clear();
    try {
        check_allocation(1);
        if (number_of_seastates > 0)
            f.IMPact_seastates.assign(static_cast<std::size_t>(number_of_seastates), f.IMPact_seastate_default);
    } catch (const std::bad_alloc&) {
        f.NUM_of_impact_seastates = 0;
        ALLOC_ERROR("IMPact_seastates", "IMPACT_FORCE_SETUP");
        status = -1;
        return;
    }

    // 2.-3. Environment and the surf-parameter reduction.
    f.GRAv_acc_impact = gravity;
    f.DENs_water_impact = density;
    if (cards.CRLS_SWITCH != 0) {
        f.width_par = cards.width_par;
        f.CRLs_xi_b_max = cards.CRLs_xi_b_max;
    } else {
        // A zero width_par is what CURLING_FACTOR_SURF_REDUCTION tests to skip the reduction, so
        // the zero CRLs_xi_b_max is never used as a divisor.
        f.width_par = 0.0f;
        f.CRLs_xi_b_max = 0.0f;
    }

    // 4.-5. Curling factor against inclination: the CRLI cards or the default table.
    const bool user_table = cards.CRLI_SWITCH != 0 && cards.NCRLI > 0;
    // Checked before the loop below reads GAMMA(k) and CURLTH(k) for every k up to NCRLI.
    if (user_table && cards.NCRLI > MAX_CRLI_CARDS) {
        report_table_limit("variation_with_inclination", MAX_CRLI_CARDS, cards.NCRLI);
        status = -1;
        return;
    }
    const int n = user_table ? cards.NCRLI : 7;
    f.variation_with_inclination.clear();
    f.num_of_inclination_angles = 0;
    try {
        check_allocation(2);
        // Angle and factor are interleaved, two values per entry: entry k = 3 sits at offsets 4
        // and 5, which hold -25 and 0.5 in the default table.
        f.variation_with_inclination.assign(2 * static_cast<std::size_t>(n), 0.0f);
    } catch (const std::bad_alloc&) {
        // The rows from step 1 are dropped too, so this failure leaves neither table behind.
        // num_of_inclination_angles is still 0 because it is set only after the allocation.
        f.IMPact_seastates.clear();
        f.NUM_of_impact_seastates = 0;
        ALLOC_ERROR("variation_with_inclination", "IMPACT_FORCE_SETUP");
        status = -1;
        return;
    }
    f.num_of_inclination_angles = n;
    for (int k = 1; k <= n; ++k) {
        const auto at = 2 * static_cast<std::size_t>(k - 1);
        f.variation_with_inclination[at] = user_table ? cards.GAMMA(k) : DEFAULT_ANGLES[k - 1];
        f.variation_with_inclination[at + 1] = user_table ? cards.CURLTH(k) : DEFAULT_FACTORS[k - 1];
    }

    // 6.-7. Impact time step and angular tolerance.
    f.IMPact_time_step = time_step;
    f.ANGular_tolerance = 10.0f;
    // ANGTOL counts only together with a CRLI table and when above 1.0e-6; otherwise the tolerance
    // stays 10.
    if (user_table && cards.ANGTOL > 1.0e-6f) f.ANGular_tolerance = cards.ANGTOL;
}

// The result points into the vector's own storage, so it must not be kept across another
// IMPACT_FORCE_SETUP, which rebuilds the rows.
ImpactSeastate* impact_seastate_row(int row) {
    ImpactForceDataBlock& f = IMPACT_FORCE_DATA;
    const int n = static_cast<int>(f.IMPact_seastates.size());
    // Rows count from 1. Both the vector size and the stored count are tested, and the smaller of
    // the two is reported as the limit.
    if (row < 1 || row > n || row > f.NUM_of_impact_seastates) {
        report_table_limit("IMPact_seastates", f.NUM_of_impact_seastates < n ? f.NUM_of_impact_seastates : n, row);
        return nullptr;
    }
    return &f.IMPact_seastates[static_cast<std::size_t>(row - 1)];
}

// Fills an existing row in place. H_b has to be known before the crest elevation and the surf
// parameter, which are derived from it.
void SET_IMPACT_SEASTATE(const int& row, const int& seastate_number, const int& method, const float& celerity,
                         const float& period, const float& user_height, const float& direction_deg,
                         const float& slope_deg, const float& depth, int& status) {
    ImpactSeastate* r = impact_seastate_row(row);
    if (r == nullptr) {
        status = -1;
        return;
    }
    // 1. Fields from the arguments.
    r->wave_direction_deg = direction_deg;
    r->SEAstate_number = seastate_number;
    r->CELerity_impact = celerity;
    r->BREaking_wave_height_method = method;
    r->PERiod_impact = period;
    // For method 0 or below, H_b_user keeps what the row already held, which is the default after
    // a fresh set-up.
    if (method > 0) r->H_b_user = user_height;

    // 2.-4. Formula height and the height used.
    const float L0 = DEEP_WATER_WAVE_LENGTH(period);
    // Cleared here because BREAKING_WAVE_HEIGHT writes status only when it fails.
    status = 0;
    // Method 0 is forced, so the formula height is stored for comparison whichever method the sea
    // state uses.
    r->H_b_formula = BREAKING_WAVE_HEIGHT(0.17f, L0, depth, slope_deg, 0, user_height, status);
    r->H_b = BREAKING_WAVE_HEIGHT(0.17f, L0, depth, slope_deg, method, user_height, status);

    // 5.-6. Crest elevations, surf parameter, slope and depth.
    r->Eta_max_b = BREAKING_WAVE_ETASWL_MAX(r->H_b, depth, slope_deg, 0);
    r->Eta_max_b_formula = BREAKING_WAVE_ETASWL_MAX(r->H_b_formula, depth, slope_deg, 0);
    r->DEPth_impact = depth;
    r->surf_parameter = SURF_PARAMETER(slope_deg, r->H_b, period);
    r->BOTtom_slope_angle = slope_deg;
}

// With gravity 9.81 and a period of 10 this gives 981 / 6.2832, about 156.1.
float DEEP_WATER_WAVE_LENGTH(const float& period) {
    return IMPACT_FORCE_DATA.GRAv_acc_impact * period * period / (2.0f * PI);
}

float BREAKING_WAVE_HEIGHT(const float& coefficient, const float& L0, const float& depth, const float& slope_deg,
                           const int& method, const float& user_height, int& status) {
    if (method == 0) {
        const float tan_alpha = std::tan(DEG_TO_RAD(slope_deg));
        // On a flat bottom with L0 = 156.1, depth 10 and coefficient 0.17, the exponent is about
        // -0.302 and the height about 6.9. In very deep water the exponential vanishes and the
        // height tends to coefficient * L0, here 26.5. The slope must not be negative, since pow
        // of a negative base with this exponent is NaN.
        return coefficient * L0 *
               (1.0f - std::exp(-4.712389f * (depth / L0) * (1.0f + 11.0f * std::pow(tan_alpha, 1.3333334f))));
    }
    if (method <= 2) return user_height;
    WRITE_ERROR_LINES(1, {"Imethod for calculating breaking wave height not supported."}, "BREAKING_WAVE_HEIGHT");
    status = -1;
    return -1.0f;
}

float BREAKING_WAVE_ETASWL_MAX(const float& height, const float& depth, const float& slope_deg, const int& option) {
    if (option != 0) {
        WRITE_ERROR_LINES(1, {"Imethod for calculating breaking wave surface elevation not supported."},
                          "BREAKING_WAVE_ETASWL_MAX");
        return -1.0f;
    }
    // For height 8 in depth 10, t = 0.8, A is about -0.021 and B about 0.415. With a slope tangent
    // of 0.1 the crest then lies about 0.59 * depth, or 5.9, above still water.
    const float t = height / depth;
    const float A = 0.01f * t * (3.18f - 9.24f * t + 2.44f * t * t);
    const float B = 0.1f * t * (5.58f + 1.05f * t - 1.93f * t * t);
    // Needs a positive slope: A is negative once t exceeds about 0.38, and a zero tangent would
    // then give infinity.
    return depth * (std::exp(B) * std::pow(std::tan(DEG_TO_RAD(slope_deg)), A) - 1.0f);
}

float SURF_PARAMETER(const float& slope_deg, const float& height, const float& period) {
    const float L0 = DEEP_WATER_WAVE_LENGTH(period);
    // Height and period must be positive. A tangent of 0.1, height 8 and L0 = 156.1 give about
    // 0.44.
    return std::tan(DEG_TO_RAD(slope_deg)) / std::sqrt(height / L0);
}

float CURLING_FACTOR_SURF_REDUCTION(const float& xi, const float& curling_factor) {
    const ImpactForceDataBlock& f = IMPACT_FORCE_DATA;
    if (f.width_par == 0.0f) return curling_factor;
    // The logarithm is 0 at xi = CRLs_xi_b_max, where the factor stays whole, and its square
    // treats twice and half that value alike. With width_par = 1 and a ratio of 2, a factor of 0.5
    // falls to about 0.34. xi must be positive.
    const float l = std::log(xi / f.CRLs_xi_b_max);
    return curling_factor / (f.width_par * l * l + 1.0f);
}

}  // namespace tuvel
