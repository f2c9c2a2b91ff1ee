#pragma once
// Settings and sea states of the breaking-wave impact loads: one row per impact sea state and the
// scalar settings of the impact model, filled by the impact set-up inside the constrained-wave
// set-up and read during the load passes.
#include <vector>

namespace tuvel {

// One row of IMPact_seastates (fields 0 .. 14; 0 and 10 integers, the others reals; lengths in the
// user unit, times in seconds, angles in degrees).
struct ImpactSeastate {
    int SEAstate_number = 0;              // 0: sea-state number, also the row of the IMPR and IMPS tables
    float CELerity_impact = 0.0f;         // 1: celerity C of the breaking wave
    float wave_direction_deg = 0.0f;      // 2: wave direction beta
    float PERiod_impact = 0.0f;           // 3: wave period T
    float H_b_user = -1.0f;               // 4: breaking height given by the user
    float H_b_formula = -1.0f;            // 5: breaking height from the formula
    float H_b = -1.0f;                    // 6: breaking height used
    float Eta_max_b = -1.0f;              // 7: crest elevation above still water used by the impact zone
    float Eta_max_b_user = -1.0f;         // 8: crest elevation belonging to the user height
    float Eta_max_b_formula = -1.0f;      // 9: crest elevation by the formula
    int BREaking_wave_height_method = 0;  // 10: 0 formula, 1 and 2 user height
    float surf_parameter = -1.0f;         // 11: surf parameter of H_b
    float BOTtom_slope_angle = 0.0f;      // 12: sea-bottom slope alpha
    float DEPth_impact = 0.0f;            // 13: water depth d
    float IMPact_time_shift = 0.0f;       // 14: time subtracted from the impact start time of every member
};

struct ImpactForceDataBlock {
    int NUM_of_impact_seastates = 0;          // rows of IMPact_seastates
    float GRAv_acc_impact = 0.0f;             // gravity, user units
    float DENs_water_impact = 0.0f;           // water density, user units
    std::vector<ImpactSeastate> IMPact_seastates;  // rows 1 .. NUM_of_impact_seastates (stored from 0)
    ImpactSeastate IMPact_seastate_default{};  // the value every new row starts from
    std::vector<float> variation_with_inclination;  // 2 x n, column by column: angle, curling factor
    int num_of_inclination_angles = 0;        // n
    float width_par = 0.0f;                   // WIDTH of CRLS; 0 = no reduction by the surf parameter
    float CRLs_xi_b_max = 0.0f;               // SURFMAX of CRLS
    float IMPact_time_step = -1.0f;           // TSTEP of IMPT; above 0 adaptive time stepping
    float ANGular_tolerance = 10.0f;          // angular tolerance of the in-plane test, degrees
    double IMPact_zone_start_time = -1.0;     // first instant of the impact zone in the load time vector
    double IMPact_zone_end_time = -1.0;       // last instant of the impact zone in the load time vector
};

inline ImpactForceDataBlock IMPACT_FORCE_DATA;

}  // namespace tuvel

namespace tuvel {

// Creates number_of_seastates rows from IMPact_seastate_default and stores gravity, water density
// and the impact time step. status 0; -1 for a count below 1.
void IMPACT_FORCE_SETUP(const int& number_of_seastates, const float& gravity, const float& density,
                        const float& time_step, int& status);

// Fills row `row` of IMPact_seastates. status 0; -1 for a row outside the table.
void SET_IMPACT_SEASTATE(const int& row, const int& seastate_number, const int& method, const float& celerity,
                         const float& period, const float& user_height, const float& direction_deg,
                         const float& slope_deg, const float& depth, int& status);

}  // namespace tuvel
