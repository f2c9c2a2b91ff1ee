#pragma once
// Steady-flow drag, inertia and wake-amplification coefficients of a tube in waves with current,
// in double precision. Directions 1 and 2 are the member's normal directions local x and local z.
#include <span>
#include <string_view>

#include "platform/table.hpp"

namespace tuvel {

// Steady-flow drag coefficient of a tube of relative roughness RR (roughness height / diameter).
double STEADY_DRAG_COEFFICIENT(double RR);
// Steady-flow drag coefficient (0.6) and drag-diameter factor (1.0) of a section that is not a tube,
// both directions.
void NONPIPE_DRAG_FACTORS(Table1<double, 2>& CDS, Table1<double, 2>& FACTOR);
// Inertia base value (2.0) and inertia-diameter factor (1.0) of a section that is not a tube.
void NONPIPE_INERTIA_FACTORS(Table1<double, 2>& CM0, Table1<double, 2>& FACTOR);
// Inertia coefficient by Keulegan-Carpenter number and steady-flow drag coefficient.
double INERTIA_COEFFICIENT_KC(double KC, double CDS);
// Wake factor psi by Keulegan-Carpenter number and steady-flow drag coefficient.
double WAKE_CURVE(double KC, double CDS);
// Wake amplification factor of the drag coefficient, with the in-line current ratio VR and the
// transverse current VNS over the half-cycle THALF on a tube of diameter DOUT.
double WAKE_AMPLIFICATION(double KC, double CDS, double VR, double VNS, double THALF, double DOUT);

// Outputs of the wake model: per normal direction the steady-flow drag coefficient, the inertia
// base value, the wake amplification factor, the drag and inertia diameters and the coefficients;
// and the Keulegan-Carpenter number of the half-cycle.
struct WakeModelResult {
    Table1<double, 2> CDS{};
    Table1<double, 2> CM0{};
    Table1<double, 2> RW{};
    Table1<double, 2> DDRAG{};
    Table1<double, 2> DINERT{};
    Table1<double, 2> CD{};
    Table1<double, 2> CM{};
    double KC = 0.0;
};

// RR relative roughness; SECTION the cross-section record type ("GPIPE" for a tube); VIS signed
// in-line current; VNS transverse current; ANG member angle and ALIM angle limit (degrees; the model
// applies when ALIM >= ANG); UM0 maximum orbital velocity; THALF half-cycle duration; DOUT outer
// diameter.
void WAKE_MODEL(double RR, std::string_view SECTION, double VIS, double VNS, double ANG, double ALIM,
                double UM0, double THALF, double DOUT, WakeModelResult& R);

// The API coefficient source at the load calculation point XYZS: UM0 from WUM084, the current
// terms, half-cycle and angle of the point and member, the wake model, and its results into
// LCP_COEFFICIENT_STATE and the six member coefficients (CD2 = CM2 = 0). DINERT and DDRAG get the
// inertia and drag diameters of the two normal directions. IERR negative when WUM084 fails (nothing
// else is then done) or, -1, when the wave row or the member index lies outside its table.
void API_WAKE_COEFFICIENTS(std::span<const float, 3> XYZS, std::span<float, 2> DINERT, std::span<float, 2> DDRAG,
                           int& IERR);

}  // namespace tuvel
