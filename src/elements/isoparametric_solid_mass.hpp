#pragma once
// Mass of the quadratic solids by numerical integration of RO N_J N_K |det J|: ITET35 (10-node
// tetrahedron), IPRI35 (15-node prism), IHEX35 (20-node hexahedron). Node order as in
// solid_shape_functions.hpp.
//
// Consistent result (lump switch other than 1): the packed upper node blocks of the symmetric mass
// matrix, blocks (1,1), (1,2), ..., (1,n), (2,2), ..., (n,n), 9 values each by columns (xx, yx, zx,
// xy, yy, zy, xz, yz, zz); only xx = yy = zz = m_JK are non-zero. 495, 1080 or 1890 values.
// Lumped result (lump switch 1): the diagonal, 3n values, by diagonal scaling: node J gets
// d_J T / D with d_J = sum w N_J^2, D = sum d_J and T the total mass. The other output stays zero.
//
// IERR: 0; -1 degenerate element (|det J| <= 1.1920929E-5 at a point; JACI31 reports it) with
// partial sums in the outputs; -2 an integration count not legal or an array too short, both
// outputs zero. IEL labels the output on unit IW; IPSW: -1 silent, 0 failure reports only, 2 traces.
#include <span>

namespace tuvel {

// INT: points in the tetrahedron, 1, 4, 5 or 11.
void ITET35(std::span<float> PACKED_NODE_BLOCK_MASS, std::span<float> LUMPED_MASS_DIAGONAL, std::span<const float> X,
            std::span<const float> Y, std::span<const float> Z, float RO, int INT, int LUMP, int IEL, int IW, int IPSW,
            int& IERR);

// The 7-point triangle rule times INT (3 or 4) Gauss points in zeta.
void IPRI35(std::span<float> PACKED_NODE_BLOCK_MASS, std::span<float> LUMPED_MASS_DIAGONAL, std::span<const float> X,
            std::span<const float> Y, std::span<const float> Z, float RO, int INT, int LUMP, int IEL, int IW, int IPSW,
            int& IERR);

// INTXI x INTET x INTZE Gauss points, each count 3 or 4.
void IHEX35(std::span<float> PACKED_NODE_BLOCK_MASS, std::span<float> LUMPED_MASS_DIAGONAL, std::span<const float> X,
            std::span<const float> Y, std::span<const float> Z, float RO, int INTXI, int INTET, int INTZE, int LUMP,
            int IEL, int IW, int IPSW, int& IERR);

}  // namespace tuvel
