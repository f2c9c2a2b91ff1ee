#pragma once
// Drag and inertia coefficients and diameters of a load calculation point, chosen by source
// priority (FEM, API, COEF, FUNC, SPEC, CDIR), with defaults, the MacCamy-Fuchs inertia and the
// conductor-shielding factor.
#include <array>
#include <span>

#include "platform/table.hpp"

namespace tuvel {

// Word of the priority list of the last source that gave a value at the point ("CDIR" when the
// SPEC source took a wave-direction table); blanks when none did. Reset at every call.
inline FText<10> COEFFICIENT_SOURCE_WORD;
// Code 1..6 of that source; keeps its last value when no source applies.
inline int COEFFICIENT_SOURCE_CODE = 0;
// Logical (true -1): defaults were used at the last point of the last step. The member drivers
// clear it to 1 (not set) and report it.
inline int MISSING_COEFFICIENT_FLAG = 1;

// XYZS the point (global); ISCD, ISCM (logicals out) true when both normal drag, respectively
// inertia, coefficients were given by a source; DIAI, DIAD the inertia and drag diameters; IERR
// -1 on any failure (a negative value on entry is reported and kept).
void CHYD84(std::span<const float, 3> XYZS, int& ISCD, int& ISCM, float& DIAI, float& DIAD, int& IERR);

// True when CHYD84 for the member in work gives at a point values that depend on nothing but the
// point, the diameter DIA and the marine growth of the point state (THMG, ROUGH, INERT) besides the
// input and the member's and sea state's data, and lists nothing: not at a print level that traces
// it, nor with the API wake model (the point's kinematics and current), the Reynolds and
// Keulegan-Carpenter tables (the velocity amplitude, the flow-number sums) or conductor shielding
// (the velocity amplitude and the flow direction). MISSING_COEFFICIENT_FLAG, which it sets at the
// last point of the last step, is outside this.
bool CHYD84_BY_POINT_ONLY();

// What CHYD84 gave at one load calculation point, beside the inputs of the point state it came
// from (the point, the diameter DIA, THMG, ROUGH and INERT), for a later step of the same member.
struct KeptCoefficients {
    bool held = false;
    std::array<float, 3> at{};
    float dia = 0.0f, thmg = 0.0f, rough = 0.0f;
    int inert = 0;
    std::array<float, 6> cdcm{};   // CD1, CD2, CD3, CM1, CM2, CM3
    float dia_out = 0.0f, diai = 0.0f, diad = 0.0f;
    int iscd = 0, iscm = 0;
    FText<10> word;
    bool code_set = false;   // the call set the source code (else it kept the one before)
    int code = 0;
};

using Chyd84Routine = void (*)(std::span<const float, 3>, int&, int&, float&, float&, int&);

// `chyd84` at P, or, when `held` holds what it gave before from the same inputs bit for bit (0 and
// -0 differ), that again: the six coefficients, DIA, ISCD, ISCM, DIAI, DIAD and the source word
// and code set as the call would set them. A successful call is kept in `held`; nullptr keeps
// nothing. Only for a routine whose result depends on nothing else (CHYD84_BY_POINT_ONLY) while the
// member's and sea state's data stay the same, and not where the call may set
// MISSING_COEFFICIENT_FLAG. Returns the call's status.
int KEPT_CHYD84(Chyd84Routine chyd84, std::span<const float, 3> P, int& ISCD, int& ISCM, float& DIAI, float& DIAD,
                KeptCoefficients* held);

// Shielding factor of a member in the conductor array of COND row ICOND at the point XYZS, applied
// to the six member coefficients. IERR -1 on a spacing below 1e-5 or a failing WUM084.
void CONDUCTOR_SHIELDING(const int& ICOND, std::span<const float, 3> XYZS, int& IERR);

}  // namespace tuvel
