#pragma once
// The COEF and FUNC coefficient sources: member coefficients looked up by elevation (COEF), by
// diameter (CDIA), by diameter with rough and smooth columns (CDFN), and by Reynolds or
// Keulegan-Carpenter number and roughness (CDRG, CMAS). Each writes the coefficients of
// MEMBER_STATE; XYZS is the load calculation point, DDRG the drag and DINR the inertia diameter,
// IERR -1 on failure.
#include <span>

#include "state/deck/coefficient_tables.hpp"

namespace tuvel {

inline constexpr int MAX_COEF_BANDS = 10;
inline constexpr int MAX_CDIA_POINTS = 12;
inline constexpr int MAX_CDFN_ROWS = 12;

void HDPT84(std::span<const float, 3> XYZS, const float& DDRG, const float& DINR, int& IERR);
void HDIA84(std::span<const float, 3> XYZS, const float& DDRG, const float& DINR, int& IERR);
void HDIAF84(std::span<const float, 3> XYZS, const float& DDRG, const float& DINR, int& IERR);
void HKAR84(std::span<const float, 3> XYZS, const float& DDRG, const float& DINR, int& IERR);

// Coefficient of the table at abscissa RNKCNO (Reynolds or Keulegan-Carpenter number) and
// roughness number RGHNO, between the two curves that bracket the roughness.
float KC_TABLE_INTERPOLATE(const CoefficientTable& TABLE, const float& RNKCNO, const float& RGHNO);

}  // namespace tuvel
