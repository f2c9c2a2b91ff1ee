#pragma once
// Mass matrix of the straight two-node beam: the local consistent matrix from the section data,
// optional removal of the axial terms, distributed hydrodynamic (added) mass of subelements, rigid
// end offsets, and the rotation to global axes.
//
// Freedoms: node 1 then node 2, each u, v, w, rx, ry, rz. Points X, Y, Z (three each): end 1,
// end 2 and the guide point, which lies in the local x-z plane on the side of positive local z.
// T (3 x 3, by columns): rows are the unit vectors of local x, y and z in global components.
// ECC (6): per end, the vector in local axes from the beam end to its node.
//
// Hydrodynamic data HYD, 1-based: 4 NP (the number of subelement end points, as a real, rounded
// to the nearest integer); 5 to 4 + NP the relative positions of the end points (0 at end 1, 1 at
// end 2, increasing); 5 + NP to 4 + 4 NP the intensities (mass per length), three per point;
// 5 + 4 NP to 4 + 7 NP work area, overwritten. NP of 0 means none.
#include <span>

namespace tuvel {

// 12 x 12 global mass matrix EM of the beam. IERR: 0 success; -1 coincident ends or a guide point on
// the beam's line; -2 hydrodynamic data that do not fit HYD, relative positions that do not increase,
// or an array too short for its data; -3 an entry of EM that is not finite. On failure EM is zero
// and, at print switch 0 or more, the error report goes to IW.
void BEAM_GLOBAL_MASS(std::span<float> EM, std::span<float> HYD, std::span<const float> X, std::span<const float> Y,
                      std::span<const float> Z, float AREA, float ITOR, float RO, std::span<const float> ECC, int IAX,
                      int IEL, int IW, int IPSW, int& IERR);

// Direction cosines T of the beam: x from end 1 to end 2, y along v x x with v from end 1 to the
// guide point, z = x cross y. No length is checked.
void BEAM_LOCAL_AXES(std::span<float> T, std::span<const float> X, std::span<const float> Y, std::span<const float> Z);

// Local 12 x 12 consistent mass matrix of a beam of length L (no rotary inertia in bending, no
// shear deformation); every entry of EM is written.
void BELS35(std::span<float> EM, float L, float RO, float AREA, float ITOR, int IEL, int IW, int IPSW);

// Adds the hydrodynamic mass of NSE subelements to the local matrix EM. Q: intensities, three per
// end point (NSE + 1 points), taken along local x, y, z; W: work of the same length; S: relative
// end-point positions (NSE + 1); T: direction cosines (only printed); BL: beam length.
void BHYC35(std::span<float> EM, std::span<const float> Q, std::span<float> W, std::span<const float> S,
            std::span<const float> T, float BL, int NSE, int ID, int IW, int IPSW);

// EM = E^T EM E for the rigid end offsets ECC on the N x N matrix EM (N is 12).
void BEAM_END_ECCENTRICITY(std::span<float> EM, std::span<const float> ECC, int N);

// Rotates the symmetric N x N matrix EM (N a multiple of 3) from local to global axes, block by
// 3 x 3 block; the blocks below the diagonal are not read.
void BEAM_ROTATE_TO_GLOBAL(std::span<float> EM, std::span<const float> T, int N);

}  // namespace tuvel
