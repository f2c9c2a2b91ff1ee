#pragma once
// The impact set-up: the rows of the impact sea states and the settings of the impact model in
// IMPACT_FORCE_DATA.
#include "platform/table.hpp"
#include "state/sea/impact_force_data.hpp"

namespace tuvel {

// Creates number_of_seastates rows from IMPact_seastate_default (none below 1), the curling-factor
// table (CRLI cards or the seven-point default), the surf-parameter width (CRLS), gravity, water
// density, the impact time step and the angular tolerance. status 0; -1 when a table cannot be
// allocated (reported by ALLOC_ERROR).
void IMPACT_FORCE_SETUP(const int& number_of_seastates, const float& gravity, const float& density,
                        const float& time_step, int& status);
// Fills row `row` of IMPact_seastates: direction, number, celerity, method, period, the user and
// formula breaking heights, the height used, the crest elevations, the surf parameter, slope and
// depth. status 0; -1 for an unsupported method (the row is still completed) or a row outside the
// table.
void SET_IMPACT_SEASTATE(const int& row, const int& seastate_number, const int& method, const float& celerity,
                         const float& period, const float& user_height, const float& direction_deg,
                         const float& slope_deg, const float& depth, int& status);

}  // namespace tuvel
