#include "runtime/unit_conversions.hpp"

#include <array>
#include <cmath>

namespace tuvel {

namespace {

// Metres per unit of the length units m, inch, feet, mm, cm.
constexpr std::array<float, 5> LENGTH_METRES{1.0f, 0.0254f, 0.3048f, 0.001f, 0.01f};
// Newtons per unit of the force units N, KN, MN, GN, LBF, KIPF.
constexpr std::array<float, 6> FORCE_NEWTONS{1.0f, 1000.0f, 1.0e6f, 1.0e9f, 4.4482217f, 4448.2217f};

constexpr float G_SI = 9.81f;
constexpr float RHO_SI = 1025.0f;

}  // namespace

void INFER_UNITS() {
    const float g = PHYSICAL_CONSTANTS.G4;
    const float rho = PHYSICAL_CONSTANTS.RHOW4;

    // One user length unit in metres, if g is given in user units per second squared; snapped to
    // the first table unit within 5 %.
    float a = G_SI / g;
    for (std::size_t row = 0; row < LENGTH_METRES.size(); ++row) {
        const float b = LENGTH_METRES[row];
        if (std::fabs(a - b) / a < 0.05f) {
            a = b;
            UNIT_FACTORS.LENGTH_INDEX = static_cast<int>(row);
            break;
        }
    }
    UNIT_FACTORS.METRES_PER_UNIT = a;
    UNIT_FACTORS.UNITS_PER_METRE = 1.0f / a;

    // Newtons in one user force unit, the density being force * s^2 / length^4 in user units;
    // snapped to the first table unit within 1 %.
    const float a2 = a * a;
    float f = (RHO_SI / rho) * (a2 * a2);
    for (const float c : FORCE_NEWTONS) {
        if (std::fabs(f - c) / f < 0.01f) {
            f = c;
            break;
        }
    }
    UNIT_FACTORS.NEWTONS_PER_UNIT = f;
    UNIT_FACTORS.UNITS_PER_NEWTON = 1.0f / f;
}

float METRES_TO_USER_LENGTH(const float& x) { return x * UNIT_FACTORS.UNITS_PER_METRE; }
float USER_LENGTH_TO_METRES(const float& x) { return x * UNIT_FACTORS.METRES_PER_UNIT; }
float DEG_TO_RAD(const float& x) { return x * 0.017453292f; }
float RAD_TO_DEG(const float& x) { return x * 57.295776f; }

}  // namespace tuvel
