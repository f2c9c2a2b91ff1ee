#pragma once
// Plane coordinates of flat three- and four-node elements: the local axes from the first three
// nodes, the node coordinates in those axes relative to node 1, and the block-diagonal matrix that
// turns a local element matrix of six freedoms per node into global axes.
//
// TL (3 x 3, by columns): rows are the unit vectors of local x, y and z in global components.
#include <span>

namespace tuvel {

// Replaces the NNOD (3 or 4) global node coordinates X, Y, Z by local plane coordinates and
// returns in T (NT x NT) the copies of TL along the diagonal (only the entries inside order NT).
// IERR: 0, or -2 for a bad shape or an NNOD, NT or array size that does not fit; T is then all 0
// after a bad shape and untouched otherwise, and the coordinates stay global.
void COPL80(int NNOD, std::span<float> X, std::span<float> Y, std::span<float> Z, int NT, std::span<float> T, int IW,
            int IPSW, int& IERR);

// Local axes TL from the first three nodes: x along node 1 to node 2, z normal to the plane of the
// three nodes, y = z x x. IFLAG 0, or -3 when node 2 lies within 1e-6 of node 1 or node 3 on their
// line (rows of TL not yet computed are left as they were).
void DIRC30(std::span<float> TL, std::span<const float> X, std::span<const float> Y, std::span<const float> Z, int IW,
            int IPSW, int& IFLAG);

}  // namespace tuvel
