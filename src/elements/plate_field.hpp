#pragma once
// Plate-bending field of the four-node quadrilateral shell: twelve terms (the complete cubic and
// two skew quartic products) in normalised plane coordinates, their coefficient matrix, and the
// Jacobian of the bilinear map.
//
// AXY (2 x 4): corner coordinates, counter-clockwise, centred on the mean of the corners and
// scaled by SI = 2 / sqrt(AREA), so that the area is 4. Field functions: 1, x, y, x^2, x y, y^2,
// x^3, x^2 y, x y^2, y^3, ETA' XSI'^3, ETA'^3 XSI', with XSI' = A1 x + B1 y + C1 and
// ETA' = A2 x + B2 y + C2. Nodal freedoms w, rx = SI dw/dy, ry = -SI dw/dx (with the shear
// correction when ISHEAR is 1 or more).
#include <span>

namespace tuvel {

// The skew coefficients, SI, the shear parameter P = 0.2 TH^2 / (1 - RNY), and H (12 x 12), the
// inverse of the matrix of the functions' nodal freedoms. IERR: 0; -1 that matrix singular, H not
// finite, or an array shorter than its matrix.
void QUPH30(int ISHEAR, float AREA, std::span<const float> AXY, float TH, float RNY, float& A1, float& A2, float& B1,
            float& B2, float& C1, float& C2, float& SI, float& P, std::span<float> H, int IWR, int IPSW, int& IERR);

// ANP (12): the field functions at the natural coordinates (XSI, ETA). IERR: 0 (-1 only for an
// array shorter than its values).
void QSFS30(std::span<float> ANP, float A1, float A2, float B1, float B2, float C1, float C2,
            std::span<const float> AXY, float XSI, float ETA, int ID, int IWR, int IPSW, int& IERR);

// DETJ 0 or more on entry: DETJ becomes the Jacobian determinant at (XSI, ETA); IERR = -1 when it
// is 0 or less. DETJ negative: DDS becomes the tangent length along the side XSI = +-1 (that side
// wins at a corner) or ETA = +-1 on which the point lies, and IERR = -2 when it is 0 or less; an
// interior point changes nothing. IERR is left as it was on success.
void QJAC30(float& DETJ, float& DDS, float XSI, float ETA, std::span<const float> AXY, int IWR, int IPSW, int& IERR);

}  // namespace tuvel
