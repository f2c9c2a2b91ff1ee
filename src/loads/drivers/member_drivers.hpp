#pragma once
// The per-member routines that the member loop of a superelement occurrence runs after the member
// flags and rotation: the step stub, added mass, the load drivers of the four load kinds and the
// two buoyancy drivers. Each works on the member IBELM of MEMBER_STATE; a negative status is a
// failure.

namespace tuvel {

// Does nothing; the status is unchanged.
void MEMBER_STEP_STUB(int& status);
// Added mass and damping of the member for the transfer options IMASS and IDAMP.
void AMAS84(int& status);
// Deterministic wave, current and wind loads of the member.
void DETL84(int& status);
// Frequency-domain loads of the member.
void FRQL84(int& status);
// Time-simulation loads of the member on the grid-simulated sea.
void DETL84_grid(int& IERR);
// Time-simulation loads of the member on the FFT-simulated sea.
void DETL84_FFT(int& IERR);
// Buoyancy and marine-growth weight of the member given its section diameter and area.
void COBUOY(const float& DIAM, const float& AREA, int& status);
// The same with the segmented marine growth of deterministic loads.
void COBUOY_NEWMGRW(const float& DIAM, const float& AREA, int& status);

}  // namespace tuvel
