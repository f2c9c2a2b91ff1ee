#pragma once
// Element contributions to the global mass: the element mass matrix from the element library
// brought to the superelement's axes and reduced to a 6 x 6 rigid-body mass about its origin, and
// the property getters the contributions share.
//
// A contribution routine takes the internal element number, the nodes' coordinates X, Y, Z in the
// superelement's axes, the density, the print switch and unit, and returns RESULT (6 x 6, by
// columns) and STATUS 0, or -1 after its own message at severity 2.
#include <span>

namespace tuvel {

// Density of element IELEM's material. STATUS 0 found; 2 no material number; 1 a material of none
// of the nine kinds with a density; -1 the reference or material could not be read.
void GEO_MATERIAL_DENSITY(int IELEM, float& RHO, int& STATUS);

// The P x P matrix A (5 freedoms per node) as the Q x Q matrix B, Q = 6 P / 5: every 5 x 5 node
// block in the upper left of its 6 x 6 block, the sixth row and column zero.
void EXPAND_SHELL_DOFS(int P, std::span<const float> A, int Q, std::span<float> B);

// The N x N matrix FULL from PACKED: for node-block rows j and columns k >= j the 3 x 3 block
// (j, k) by columns, written at (j, k) and transposed at (k, j).
void UNPACK_BLOCK_MATRIX(int N, std::span<const float> PACKED, std::span<float> FULL);

// Two-node beam (type 15).
void GEO_BEAM2_CONTRIBUTION(int IELEM, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
                            float RHO, int IPSW, int IW, std::span<float> RESULT, int& STATUS);

// Three-node beam (type 23).
void GEO_BEAM3_CONTRIBUTION(int IELEM, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
                            float RHO, int IPSW, int IW, std::span<float> RESULT, int& STATUS);

// Solids (types 33, 32, 31, 30, 21, 20) of ITYPE.
void GEO_SOLID_CONTRIBUTION(int ITYPE, int IELEM, std::span<const float> X, std::span<const float> Y,
                            std::span<const float> Z, float RHO, int IPSW, int IW, std::span<float> RESULT,
                            int& STATUS);

// Flat shells (types 60, 24, 59, 25) of ITYPE; IEXT names the element in the thickness warning.
void GEO_FLAT_SHELL_CONTRIBUTION(int ITYPE, int IELEM, int IEXT, std::span<const float> X, std::span<const float> Y,
                                 std::span<const float> Z, float RHO, int IPSW, int IW, std::span<float> RESULT,
                                 int& STATUS);

// Curved shells (types 28, 26) and composite shells (types 35, 34) of ITYPE.
void GEO_CURVED_SHELL_CONTRIBUTION(int ITYPE, int IELEM, std::span<const float> X, std::span<const float> Y,
                                   std::span<const float> Z, float RHO, int IPSW, int IW, std::span<float> RESULT,
                                   int& STATUS);

// Layer references of composite element IELEM from its "GSLAYER" record: COUNT of them in REFS.
// STATUS 0; -1 when the count exceeds the references the record holds or REFS (after the bounds
// line). A "GELREF1" record that cannot be read ends the run.
void GEOLAY(int IELEM, std::span<int> REFS, int& COUNT, int& STATUS);

// Layer IREF ("GSLPLATE", else "GSLSTIFF"): KIND 1, thickness TH, NECC eccentricities ECC (at
// most NNODE), density RHO. STATUS 0; -1 when the record's words do not hold what it names (after a
// bounds line). A layer of neither kind ends the run.
void GEOTEC(int IREF, int NNODE, int& KIND, float& TH, int& NECC, std::span<float> ECC, float& RHO, int& STATUS);

// Thicknesses of element IELEM: its "GEONO" values (at most NWANT, never more than 30) and word 3
// of each one's "GELTH" record into TH; NCOUNT 0 without a geometry reference. A record that
// cannot be read ends the run.
void GEOTHI(int IELEM, int NWANT, int& NCOUNT, std::span<float> TH, int& STATUS);

// Integration data of element IELEM: IREF its "MINTNO" (0: no "GELINT"), and words 3 to 6 of
// that "GELINT" record: ITYPE and INTNO(1..3). A record that cannot be read ends the run.
void GEOINT(int IELEM, int& IREF, int& ITYPE, std::span<int> INTNO);

// A record word used as an integer: rounded, halves away from zero; a non-finite word or one
// outside the 4-byte range is 0.
int mass_word_to_int(float word);

}  // namespace tuvel
