#pragma once
// Current and wind at a point: the current profile of the sea state (optionally stretched to the
// instantaneous surface, and turned around the tank), the potential flow around the tank, and the
// wind profiles. Global axes, z upward from the sea bed, user units, single precision.
#include <span>

namespace tuvel {

// Current velocity V at the point XP for the current table ICUR (its position among the tables of
// the CRNT cards). ETA is the surface elevation above still water at the point; NOSTRETCH 0
// stretches the profile to the instantaneous surface. IERR := -1 when the point's level is outside
// the profile (V then untouched); IERR is left as it is otherwise.
void CURRENT_VELOCITY_AT_POINT(const float& ETA, std::span<const float, 3> XP, const int& ICUR,
                               const int& NOSTRETCH, std::span<float, 3> V, int& IERR);

// Velocity factors (RVX, RVY) at (X, Y) of a uniform flow of unit speed in direction ANGLE
// (radians) around a vertical cylinder of radius A centred at (CX, CY). A radius of 0 or less is
// replaced by 1 in the caller's variable. Prints to LUN by the print switch PRSW.
void FLOW(const float& X, const float& Y, const float& CX, const float& CY, float& A, const float& ANGLE,
          float& RVX, float& RVY, const int& LUN, const int& PRSW);

// Wind velocity V at the height XP(3) by profile formula IFORM (0 general, 1 NORSOK, 2 and 3 API,
// 4 ABS). U0 mean speed at the reference level ZR, ANGLE direction in degrees, G gust factor (set
// to 1 by formula 4), P height exponent, R period ratio, GRAV gravity in the user's units.
// IERR 0, or -1 for an unknown formula (message on LUN, V untouched).
void WINKIN(const int& IFORM, const int& LUN, const float& U0, const float& ANGLE, float& G,
            const float& ZR, const float& P, const float& R, std::span<const float, 3> XP,
            std::span<float, 3> V, const float& GRAV, int& IERR);

}  // namespace tuvel
