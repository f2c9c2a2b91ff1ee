#pragma once
// User length and force units inferred from the CONS card, and the physical constants.

namespace tuvel {

struct UnitFactorsBlock {
    int LENGTH_INDEX = 5;             // 0..4: m, inch, feet, mm, cm; 5: no supported unit found
    float METRES_PER_UNIT = 1.0f;     // metres per user length unit
    float UNITS_PER_METRE = 1.0f;     // user length units per metre
    float NEWTONS_PER_UNIT = 1.0f;    // newtons per user force unit
    float UNITS_PER_NEWTON = 1.0f;    // user force units per newton
};

inline UnitFactorsBlock UNIT_FACTORS;

// Each constant held in double and in single precision; SI defaults, replaced by the CONS card.
struct PhysicalConstantsBlock {
    int USER_DEFINED = 0;             // logical: a CONS card gave the constants
    double G = 9.81;                  // acceleration of gravity
    double RHOW = 1025.0;             // water density
    double VISCW = 1.19e-6;           // water kinematic viscosity
    double RHOA = 1.226;              // air density
    double VISCA = 1.462e-5;          // air kinematic viscosity
    float G4 = 9.81f;
    float RHOW4 = 1025.0f;
    float VISCW4 = 1.19e-6f;
    float RHOA4 = 1.226f;
    float VISCA4 = 1.462e-5f;
};

inline PhysicalConstantsBlock PHYSICAL_CONSTANTS;

}  // namespace tuvel
