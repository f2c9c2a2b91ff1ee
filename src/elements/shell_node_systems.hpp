#pragma once
// Geometry of the curved (degenerated-solid) shells: the coordinate system of a node, tangent axes
// from a normal and a chosen global axis, the Jacobian at a point of the shell volume, and the
// matrix printer these routines use.
//
// Shell geometry: x(xi, eta, zeta) = sum_k Nk(xi, eta) (xk + zeta tk/2 V3k), zeta from -1 to +1,
// tk the node thickness.
//
// Node systems V: NNODE x 3 x 3 with the node index running fastest; for node k the value at
// (k-1) + NNODE ((i-1) + 3 (j-1)) is component j (x, y, z) of vector Vi (V1, V2 the tangents, V3
// the unit normal). This is the T of ESTR80.
//
// Jacobian XJ (3 x 3, by columns): XJ(i,j) = d x_j / d xi_i with (xi_1, xi_2, xi_3) = (xi, eta, zeta).
#include <span>

namespace tuvel {

// The system of node IPT from the shape-function derivatives DNDL1, DNDL2 (and values NL1L2, only
// printed) evaluated at that node. IOPT 0 or less: V1 along the first tangent; 1 or more: LNCS30
// with IOPT. IERR: 0, or -1 for a degenerate node (|t1 x t2| not greater than 1e-5 d^2, d the
// distance from the last node to node 1) or for NNODE, IPT or an array that does not fit; V of that
// node is then not written. ID: the element number, printed.
void RCOS30(std::span<const float> XG, std::span<const float> YG, std::span<const float> ZG,
            std::span<const float> DNDL1, std::span<const float> DNDL2, std::span<const float> NL1L2,
            std::span<float> V, int ID, int IPT, int NNODE, int IOPT, int IWR, int IPSW, int& IERR);

// Tangent axes V1 (VS 1..3) and V2 (VS 4..6) from the unit normal V3 (VS 7..9) and global axis IOPT
// (1 x, 2 y, 3 z): V1 the axis projected on the tangent plane, V2 = V3 x axis. An axis too close to
// the normal is replaced by the next one and IFLAG set to 3; IOPT 0 or 4 and more also sets 3 and
// takes x; a negative IOPT takes x. A non-zero IFLAG on return is reported on unit 6 at print
// switch 0 or more.
void LNCS30(std::span<float> VS, int IOPT, int IPSW, int& IFLAG);

// Jacobian XJ, its inverse XJI and DETJ = |det XJ| at thickness coordinate ZETA, from the
// derivatives DNDL1, DNDL2 and values N of the shape functions at the point. IERR -3 (left as it is
// otherwise) when |det| is not greater than 1.1920929e-5 (DETJ then holds det with its sign, XJI is
// not set) or when NNODE or an array does not fit.
void JACO30(std::span<float> XJ, std::span<float> XJI, float& DETJ, std::span<const float> DNDL1,
            std::span<const float> DNDL2, std::span<const float> N, std::span<const float> XG,
            std::span<const float> YG, std::span<const float> ZG, std::span<const float> TH,
            std::span<const float> V, float ZETA, int ID, int NNODE, int IWR, int IPSW, int& IERR);

// Prints the NROW x NCOL matrix A on the library's print unit (IW of SAFE): "    MATRIX NUMBER   "
// NUMBER (I5), then blocks of nine columns, each a line "0", the column numbers (5X, I13 each) and
// one line per row (I6, 3X, 1PE13.5 each). A that cannot hold the matrix gives one error line only.
void PRINT_NUMBERED_MATRIX(std::span<const float> A, int NROW, int NCOL, int NUMBER);

}  // namespace tuvel
