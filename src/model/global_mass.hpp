#pragma once
// Rigid-body mass of the structural model: every element and point mass of every superelement
// occurrence reduced to a 6 x 6 mass matrix about the global origin, and the centre of gravity.
//
// All 6 x 6 matrices are stored by columns (element (i, j) at i + 6 (j - 1), counting from 1);
// freedoms translation x, y, z, rotation about x, y, z.
#include <span>
#include <string_view>

namespace tuvel {

// Reduces the ORDER x ORDER element matrix EM (by columns; freedoms per node translations, then
// rotations) of NNODE nodes with NDOF (3 or 6) freedoms each, at X, Y, Z, to the 6 x 6 rigid-body
// mass RESULT about the origin: PHI^T EM PHI. W1 and W2 hold ORDER x 6 reals each. Arrays too
// short for their counts give the bounds line and a zero RESULT.
void RIGID_BODY_MASS(int NNODE, int NDOF, std::span<const float> X, std::span<const float> Y,
                     std::span<const float> Z, int ORDER, std::span<const float> EM, std::span<float> W1,
                     std::span<float> W2, std::span<float> RESULT);

// Weight of point XYZ for the selection by up to two planes (POINTS(1..3) on plane 1, (4..6) on
// plane 2; DIRECTIONS the same for the normals): 1, 0.5 on a plane within TOL, 0 below one.
// STATUS -1 when both normals are shorter than TOL (squared lengths), else 0.
void MASS_SELECTION_WEIGHT(std::span<const float> XYZ, std::span<const float> POINTS,
                           std::span<const float> DIRECTIONS, float TOL, float& WEIGHT, int& STATUS);

// Global 6 x 6 mass MASS and centre of gravity CENTRE of the loaded model. OPTION on entry: -100
// leaves point masses out; on return the number of ignored elements. STATUS is not cleared on
// entry; -1 when the centre cannot be solved (after a message at severity 5 and a line on IW).
// Nothing contributing gives a zero matrix and centre and leaves STATUS as it came.
void GEOMSC(std::span<const float> POINTS, std::span<const float> DIRECTIONS, float TOL, std::span<float> CENTRE,
            std::span<float> MASS, int& OPTION, int& STATUS);

// Acceptance of one element's 6 x 6 contribution C (NAME its type's name, IEXT its external
// number): false when an entry is not finite. Otherwise the symmetry check of (6, 5) against
// (5, 6), relative 0.1 above |(6, 5)| > 0.1 and absolute 0.1 below, whose failure issues the
// warning with the matrix (severity 2); the contribution is accepted either way.
bool GEO_ACCEPT_CONTRIBUTION(std::span<const float> C, std::string_view NAME, int IEXT);

// Point mass of internal node INODE from its "BNMASS" records: NDOF its freedoms, MASSES (6) the
// masses as read (mx, my, mz, rotational x, y, z), MASS6 (6 x 6) the node's mass matrix in the
// superelement's axes, T^T diag(MASSES) T with the node's "BNDOF" transformation T. STATUS 0 with
// a point mass, 1 without one or after a failed read (reported at severity 3; masses zero).
void GEOPOM(int INODE, int& NDOF, std::span<float> MASSES, std::span<float> MASS6, int& STATUS);

// The node's point mass reduced to RESULT (6 x 6) about the superelement's origin; X, Y, Z the
// node's coordinates in its axes. STATUS > 0: no point mass, RESULT zero; else 0.
void GEO_NODE_POINT_MASS(int INODE, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
                         int IPSW, int IW, std::span<float> RESULT, int& STATUS);

// The one-node mass element IELEM (node NODES(1)) from its "MGMASS" record, eccentricity and
// transformation, reduced to RESULT (6 x 6). STATUS 0, or -1 after its message at severity 2.
void GEO_MASS_ELEMENT_MASS(int IELEM, std::span<const int> NODES, std::span<const float> X,
                           std::span<const float> Y, std::span<const float> Z, int IPSW, int IW,
                           std::span<float> RESULT, int& STATUS);

}  // namespace tuvel
