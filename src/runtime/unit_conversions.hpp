#pragma once
// User units inferred from the CONS card's gravity and water density, and the conversions.
#include "state/deck/unit_factors.hpp"

namespace tuvel {

// Fills UNIT_FACTORS from the gravity and water density of PHYSICAL_CONSTANTS.
void INFER_UNITS();

float METRES_TO_USER_LENGTH(const float& x);
float USER_LENGTH_TO_METRES(const float& x);
float DEG_TO_RAD(const float& x);
float RAD_TO_DEG(const float& x);

}  // namespace tuvel
