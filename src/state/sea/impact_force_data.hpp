#pragma once
// Settings and sea states of the breaking-wave impact loads: one row per impact sea state and the
// scalar settings of the impact model, filled by the impact set-up inside the constrained-wave
// set-up and read during the load passes.
#include <vector>

#include "platform/table.hpp"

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

    // Per member: the member last evaluated (overwritten for the next member).
    int MEMber_cimp_row = 0;                  // CIMP card of the member (its number), 0 when none
    float MEMber_radius = 0.0f;               // D / 2
    float MEMber_impact_coef = 1.0f;          // CI of the member's CIMP card, 1 without one
    int MEMber_print_flag = 0;                // MPRINT of the member's CIMP card (0 or 1)
    float MEMber_wave_plane_inclination = 0.0f;  // inclination in the vertical wave plane from the vertical, degrees
    float GAMma_mem_cel_angle_deg = 0.0f;     // gamma: 90 minus the angle between upward axis and wave direction
    int MEMber_in_wave_plane = 0;             // logical (-1 true): in the wave plane within the tolerance
    float CURling_factor_incl = 0.0f;         // curling factor from the angle table
    float CURling_factor = 0.0f;              // curling factor after the surf-parameter reduction
    float IMPact_coef0 = 0.0f;                // f0 = rho C^2 cos^2(gamma) R, force per length
    float IMPact_coef1 = 0.0f;                // k = C cos(gamma) / R, 1/s
    float IMPact_duration_1stpart = 0.0f;     // 1 / (8 k), s; -1 for |cos(gamma)| <= 1e-6
    float IMPact_duration = 0.0f;             // 13 / (32 k), s, without ramp-up; -1 as above
    float IMPact_rampup_duration = 0.0f;      // RAMPDUR x IMPact_duration, s; -1 as above
    Table1<float, 2> IMPact_z_levels{-1.0f, -1.0f};  // lower and uppper level of the impact zone (z)
    int MEMber_is_in_impact_zone = 0;         // logical (-1 true)
    float IMPact_start_time = -1.0f;          // instant the impact on the member begins, s
    Table1<float, 6> MEMber_impact_coordinates{};  // P1_X, P1_Y, P1_Z, P2_X, P2_Y, P2_Z of the impact segment
    Table1<float, 4> MEMber_impact_distances{};    // Q1, Q2 from member end 1, then Q1, Q2 from member end 2

    int STEP_RANGE_WARNING_WRITTEN = 0;       // logical: the load-domain clamp warning of the run is out
};

inline ImpactForceDataBlock IMPACT_FORCE_DATA;

}  // namespace tuvel
