#pragma once
// Mass of the flat four-node quadrilateral shell in its plane axes: the membrane part (plain, or
// with drilling rotations) and the twelve-term plate-bending part, merged or lumped.
//
// Plane coordinates X(1..4), Y(1..4), counter-clockwise, node 1 at the origin and node 2 on the
// x axis (X(1), Y(1) and Y(2) are not read by the area and centroid formulas). Freedoms of the
// 24 x 24 matrix EM: u, v, w, rx, ry, rz per node.
#include <span>

namespace tuvel {

// A1 (8 x 4) from LQUA31, read when IOP is 0; GC (3 x 12) from DFQA31, read otherwise (IOP is then
// the drilling membrane's option code). ISHEAR 1 or more: shear deformation in the plate field.
// IERR: 0; 1 the membrane routine failed; -1 a step of the bending part failed (or an array is
// shorter than its matrix); -2 an area of 0 or less. EM is not to be used unless IERR is 0.
void FQUS35(std::span<float> EM, std::span<const float> A1, std::span<const float> GC, std::span<const float> X,
            std::span<const float> Y, int ISHEAR, float RNY, float TH, int IOP, int ID, float RHO, int LUMP, int IWR,
            int IPSW, int& IERR);

}  // namespace tuvel
