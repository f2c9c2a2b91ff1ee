// Stand-ins until the impact sea states arrive: the table of one row per sea state with the
// fields the constrained-wave set-up reads; the breaking height used is the user height.
#include <cstddef>

#include "impact/impact_force_data.hpp"

namespace tuvel {

void IMPACT_FORCE_SETUP(const int& number_of_seastates, const float& gravity, const float& density,
                        const float& time_step, int& status) {
    if (number_of_seastates < 1) {
        status = -1;
        return;
    }
    status = 0;
    ImpactForceDataBlock& f = IMPACT_FORCE_DATA;
    f.NUM_of_impact_seastates = number_of_seastates;
    f.GRAv_acc_impact = gravity;
    f.DENs_water_impact = density;
    f.IMPact_time_step = time_step;
    f.IMPact_seastates.assign(static_cast<std::size_t>(number_of_seastates), f.IMPact_seastate_default);
}

void SET_IMPACT_SEASTATE(const int& row, const int& seastate_number, const int& method, const float& celerity,
                         const float& period, const float& user_height, const float& direction_deg,
                         const float& slope_deg, const float& depth, int& status) {
    ImpactForceDataBlock& f = IMPACT_FORCE_DATA;
    if (row < 1 || static_cast<std::size_t>(row) > f.IMPact_seastates.size()) {
        status = -1;
        return;
    }
    status = 0;
    ImpactSeastate& r = f.IMPact_seastates[static_cast<std::size_t>(row - 1)];
    r = f.IMPact_seastate_default;
    r.SEAstate_number = seastate_number;
    r.CELerity_impact = celerity;
    r.wave_direction_deg = direction_deg;
    r.PERiod_impact = period;
    r.BREaking_wave_height_method = method;
    r.BOTtom_slope_angle = slope_deg;
    r.DEPth_impact = depth;
    r.H_b = user_height;
}

}  // namespace tuvel
