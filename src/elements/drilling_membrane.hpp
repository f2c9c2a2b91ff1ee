#pragma once
// Membrane with drilling rotations: the three-node triangle stiffness, and the four-node
// quadrilateral made of four such triangles around a centre node that is condensed out.
//
// Plane coordinates, counter-clockwise corners; three freedoms per node: u, v and the rotation
// about the normal. D (3 x 3): elasticity of (eps_x, eps_y, gamma_xy). IOP: its thousands digit is
// the triangle integration order, its hundreds digit the formulation variant (0 to 3).
#include <span>

namespace tuvel {

// EK (12 x 12): condensed stiffness of the corner freedoms; GC (3 x 12): the centre node's
// freedoms are -GC times the corner freedoms. IERR: 0; -1 a triangle rejected or an array shorter
// than its matrix; -2 a centre block of determinant 0 or a condensation that is not finite. EK and
// GC are not written on failure.
void DFQA31(std::span<float> EK, std::span<float> GC, std::span<const float> D, std::span<const float> X,
            std::span<const float> Y, float TH, int IOP, int IEL, int IW, int IPSW, int& IERR);

// EK (9 x 9): stiffness of the triangle X(1..3), Y(1..3). IERR: 0; 1 the square of the longest
// side at least 8 times the area (a warning); -1 at least 100 times, or clockwise (EK is computed
// all the same), or an array shorter than its matrix (nothing computed).
void DFTA31(std::span<float> EK, std::span<const float> D, std::span<const float> X, std::span<const float> Y,
            float TH, int IOP, int IEL, int IW, int IPSW, int& IERR);

// Triangle rule of ORDER 1 to 4 (ORDER is clamped into that range in place): NPT points with area
// coordinates AL(k, 1), AL(k, 2) (AL 7 x 2) and weights W(k) summing to 1; the unused entries are 0.
void TRIANGLE_QUADRATURE_POINTS(std::span<float> AL, std::span<float> W, int& NPT, int& ORDER);

// B (3 x 9): strains from the nine freedoms at the area coordinates L1, L2, L3 of the triangle
// X(1..3), Y(1..3); V (9): the rotation-difference vector; KOPT: the formulation variant.
void DRILLING_TRIANGLE_STRAIN(std::span<float> B, std::span<float> V, std::span<const float> X,
                              std::span<const float> Y, float L1, float L2, float L3, int KOPT);

}  // namespace tuvel
