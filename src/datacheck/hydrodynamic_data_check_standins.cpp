// Stand-in until the real sections arrive: each writes nothing and leaves the input-error flag alone.
#include "datacheck/hydrodynamic_data_check.hpp"

namespace tuvel::hydro_check {

void special_api_members(int&) {}
void marine_growth(int&) {}
void marine_growth_by_members(int&) {}
void wave_direction_coefficients(int&) {}
void special_members(int&) {}
void buoyancy_areas(int&) {}
void directional_members(int&) {}

}  // namespace tuvel::hydro_check
