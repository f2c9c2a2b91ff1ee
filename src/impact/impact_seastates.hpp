#pragma once
// Impact sea states and breaking-wave parameters: the set-up of the impact tables (sea states,
// curling factor against member inclination, surf-parameter reduction, settings) and the formulas
// that fill a sea-state row: deep-water wave length, breaking height, breaker crest elevation
// above still water and surf parameter. IMPACT_FORCE_SETUP and SET_IMPACT_SEASTATE are declared
// with the block in impact_force_data.hpp.
#include "impact/impact_force_data.hpp"

namespace tuvel {

// Test hook: the next allocation of IMPact_seastates (1) or variation_with_inclination (2) in
// IMPACT_FORCE_SETUP fails (then the hook resets itself to 0).
inline int IMPACT_FORCE_SETUP_ALLOCATION_FAILS = 0;

// L0 = GRAv_acc_impact T^2 / (2 pi).
float DEEP_WATER_WAVE_LENGTH(const float& period);

// Method 0: coefficient L0 (1 - exp(-(3 pi / 2)(d / L0)(1 + 11 (tan alpha)^(4/3)))); methods 1, 2
// and below 0: the user height; above 2: the message under "BREAKING_WAVE_HEIGHT", status -1 and
// -1 returned. status is not touched otherwise.
float BREAKING_WAVE_HEIGHT(const float& coefficient, const float& L0, const float& depth, const float& slope_deg,
                           const int& method, const float& user_height, int& status);

// Crest elevation above still water of a breaker of height H in depth d on slope alpha (option 0);
// another option writes the message under "BREAKING_WAVE_ETASWL_MAX" and returns -1.
float BREAKING_WAVE_ETASWL_MAX(const float& height, const float& depth, const float& slope_deg, const int& option);

// xi = tan alpha / sqrt(H_b / L0).
float SURF_PARAMETER(const float& slope_deg, const float& height, const float& period);

// The curling factor reduced by the surf parameter: unchanged when width_par is 0, else
// lambda / (width_par (ln(xi / CRLs_xi_b_max))^2 + 1).
float CURLING_FACTOR_SURF_REDUCTION(const float& xi, const float& curling_factor);

// The row of IMPact_seastates, with the bounds error " *** ERROR: IMPact_seastates exceeds its
// limit of <n>, index <row>" and a null result for a row outside 1..NUM_of_impact_seastates.
ImpactSeastate* impact_seastate_row(int row);

}  // namespace tuvel
