/*
 * Sums the masses of a model's elements and nodes into one 6 x 6 rigid-body matrix about the
 * global origin and solves it for the centre of gravity. GEOMSC drives this: it gathers a
 * superelement's mass in local axes, then rotates and shifts that sum for each occurrence into
 * MASS. Point masses and mass elements pass through RIGID_BODY_MASS, which reduces a nodal matrix
 * to six rigid-body modes. With cutting planes given, MASS_SELECTION_WEIGHT scales the elements
 * and the local sum is rebuilt per occurrence. GEOSEL and GEOCUR must come before the element and
 * node reads, which take local numbers.
 */
#include "model/global_mass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "database/results/record_readers.hpp"
#include "state/run/data_handling_control.hpp"
#include "elements/element_constants.hpp"
#include "model/element_mass.hpp"
#include "model/element_references.hpp"
#include "model/element_types.hpp"
#include "model/model_access.hpp"
#include "model/record_finders.hpp"
#include "numerics/machine_constants.hpp"
#include "numerics/matrix_utils.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"
#include "platform/text_args.hpp"

namespace tuvel {

namespace {

using M6 = std::array<float, 36>;

// Column-major storage with 1-based indices: at(2, 1) is 1, at(1, 2) is 6 and at(6, 6) is 35. The
// range is not checked, so i and j must lie in 1 to 6.
constexpr std::size_t at(int i, int j) { return static_cast<std::size_t>((i - 1) + 6 * (j - 1)); }

// Record words count from 1. A word past the stored length `held` reads as 0, so a short record
// behaves as if it were padded with zeros and stale buffer content is not picked up.
float word_of(std::span<const float> buf, int held, int k) {
    return k >= 1 && k <= held && k <= static_cast<int>(buf.size()) ? buf[static_cast<std::size_t>(k - 1)] : 0.0f;
}

// C = A^T B A for 6 x 6 matrices.
M6 congruence(const M6& A, const M6& B) {
    M6 BA{}, C{};
    MATRIX_MULTIPLY(B, A, BA, 6, 6, 6);
    // A is transposed by reading it as A(k, i), so no transposed copy is built. If A turns new
    // coordinates into old ones, C is the matrix B expressed in the new ones; the callers below
    // build their A in that direction.
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            float s = 0.0f;
            for (int k = 1; k <= 6; ++k) s += A[at(k, i)] * BA[at(k, j)];
            C[at(i, j)] = s;
        }
    return C;
}

// The degrees of freedom named by the decimal digits of an order code (digits outside 1-6 ignored).
std::array<bool, 7> present_freedoms(int code) {
    std::array<bool, 7> p{};
    // Code 1246 marks freedoms 1, 2, 4 and 6; the order of the digits and repeated digits make no
    // difference. A zero or negative code marks none, because the loop does not start. Slot 0 of
    // the array stays unused so that freedom numbers index it directly.
    for (int c = code; c > 0; c /= 10) {
        const int d = c % 10;
        if (d >= 1 && d <= 6) p[static_cast<std::size_t>(d)] = true;
    }
    return p;
}

// Words 4 and 5 (freedoms, order code) of the node's "GNODE" record; false when unreadable.
bool node_freedoms(int node, int& ndof, int& code) {
    std::array<float, 5> buf{};
    const int ref[1] = {node};
    int nw = 0, st = 0;
    GRES73("GNODE", nw, ref, 1, buf, 5, st);
    // Status 7304 is accepted beside 0. The outputs are set only on success, so a caller must not
    // use them after false.
    if (st != 0 && st != 7304) return false;
    const int held = std::clamp(nw, 0, 5);
    ndof = mass_word_to_int(word_of(buf, held, 4));
    code = mass_word_to_int(word_of(buf, held, 5));
    return true;
}

// The "BNTRCOS" matrix `ref` (words 3-11, row by row) into rows and columns r0+1..r0+3 of T.
bool direction_cosines(int ref, int r0, M6& T) {
    std::array<float, 16> buf{};
    const int key[1] = {ref};
    int nw = 0, st = 0;
    GRES73("BNTRCOS", nw, key, 1, buf, 16, st);
    if (st != 0 && st != 7304) return false;
    const int held = std::clamp(nw, 0, 16);
    // Row 2, column 3 comes from word 3 + 3 + 2 = 8. Just these nine entries of T are written, so
    // the caller has to set the others first, to zero or to the unit matrix.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) T[at(r0 + i, r0 + j)] = word_of(buf, held, 3 + 3 * (i - 1) + (j - 1));
    return true;
}

// Issues the text only; each caller sets its own failure status afterwards.
void transformation_message() {
    MSGPUT("Nodal coordinate transformation is only allowed");
    MSGPUT("in all six or in the first or last three");
    MSGPUT("degrees of freedom");
    MSGUSE(2);
}

bool all_finite(std::span<const float> a) {
    return std::all_of(a.begin(), a.end(), [](float v) { return std::isfinite(v); });
}

// The six rows of a 6 x 6 matrix as message lines under a column header.
void put_matrix_lines(const M6& m, std::string_view header1, std::string_view header2, std::string_view row1,
                      std::string_view row2) {
    MSGPUT(std::string(header1) + std::string(header2));
    const std::string row = std::string(row1) + " " + std::string(row2);
    for (int i = 1; i <= 6; ++i) {
        // The row pattern is put first and its fields are then filled from left to right, so it
        // must hold one integer field followed by six real ones.
        MSGPUT(row);
        MSG_FIELD_INT(i);
        for (int j = 1; j <= 6; ++j) MSG_FIELD_REAL(m[at(i, j)]);
    }
    MSGPUT("");
}

// Set by GEOMSC after its first INIT_ELEMENT_CONSTANTS call, so later calls in the same process
// skip the set-up.
bool element_constants_ready = false;

}  // namespace

// False means that C is too short or holds a value that is not finite, and GEOMSC then drops the
// contribution. Failing the symmetry check gives a warning but still returns true, so the
// contribution is used.
bool GEO_ACCEPT_CONTRIBUTION(std::span<const float> C, std::string_view NAME, int IEXT) {
    if (C.size() < 36 || !all_finite(C.first(36))) return false;
    const float m65 = C[at(6, 5)], m56 = C[at(5, 6)];
    // One pair, (6,5) and (5,6), stands for the symmetry of the matrix. The test is relative when
    // M65 exceeds 0.1 in size and absolute otherwise, which avoids dividing by a value near zero.
    // With M65 = 2 and M56 = 2.3 the ratio is 1.15, off by 0.15, so the warning appears.
    const bool ok = std::fabs(m65) > 0.1f ? std::fabs(1.0f - m56 / m65) <= 0.1f : std::fabs(m56 - m65) <= 0.1f;
    if (!ok) {
        M6 m{};
        std::copy(C.begin(), C.begin() + 36, m.begin());
        MSGPUT("WARNING: Symmetry check fails for");
        MSGPUT("contribution to global mass matrix");
        MSGPUT("for");
        MSG_ADD_TEXT(1, NAME);
        MSGPUT("element with external number");
        MSG_ADD_INT(1, IEXT);
        MSGPUT("Mass matrix for this element:");
        put_matrix_lines(m, "        1          2          3     ", "    4          5          6",
                         " $  $$$$$$E$$$ $$$$$$E$$$ $$$$$$E$$$", "$$$$$$E$$$ $$$$$$E$$$ $$$$$$E$$$");
        MSGUSE(2);
    }
    return true;
}

// Computes RESULT = PHI^T EM PHI, where the six columns of PHI are the nodal movements for unit
// translations and unit rotations about the coordinate origin. EM is ORDER x ORDER by columns; W1
// and W2 are caller-owned work space of at least 6 * ORDER words and are overwritten. There is no
// status argument: after a refused size RESULT is zero, or untouched when it is itself shorter
// than 36.
void RIGID_BODY_MASS(int NNODE, int NDOF, std::span<const float> X, std::span<const float> Y,
                     std::span<const float> Z, int ORDER, std::span<const float> EM, std::span<float> W1,
                     std::span<float> W2, std::span<float> RESULT) {
    if (RESULT.size() < 36) {
        runtime::write_limit_error("RIGID_BODY_MASS result", 36, static_cast<int>(RESULT.size()));
        return;
    }
    std::fill(RESULT.begin(), RESULT.begin() + 36, 0.0f);
    const auto n = static_cast<std::size_t>(std::max(NNODE, 0));
    const auto need = static_cast<std::size_t>(std::max(ORDER, 0)) * 6;
    if (NNODE <= 0 || (NDOF != 3 && NDOF != 6) || ORDER < NNODE * NDOF || X.size() < n || Y.size() < n ||
        Z.size() < n || EM.size() < static_cast<std::size_t>(ORDER) * static_cast<std::size_t>(ORDER) ||
        W1.size() < need || W2.size() < need) {
        runtime::write_limit_error("RIGID_BODY_MASS work", static_cast<int>(std::min(W1.size(), W2.size())), ORDER);
        return;
    }
    // PHI (ORDER x 6) in W1: the rigid-body modes about the origin.
    std::fill(W1.begin(), W1.begin() + static_cast<std::ptrdiff_t>(need), 0.0f);
    // Rows of EM per node. It may exceed NDOF; the additional rows of PHI stay zero and add no
    // mass. For ORDER 12 and two nodes the block is 6, so the second node starts at row 7.
    const int block = ORDER / NNODE;
    const auto phi = [&](int r, int c) -> float& { return W1[static_cast<std::size_t>((r - 1) + ORDER * (c - 1))]; };
    for (int i = 0; i < NNODE; ++i) {
        const int r = i * block + 1;
        // Unit translations go to columns 1 to 3. With NDOF 6 the same loop also gives the nodal
        // rotations their unit entries in columns 4 to 6.
        for (int d = 0; d < NDOF; ++d) phi(r + d, d + 1) = 1.0f;
        const float x = X[static_cast<std::size_t>(i)], y = Y[static_cast<std::size_t>(i)],
                    z = Z[static_cast<std::size_t>(i)];
        // The rotation columns hold the cross product of a unit rotation with (x, y, z): about
        // axis 1 the node moves by (0, -z, y), about axis 2 by (z, 0, -x) and about axis 3 by (-y,
        // x, 0). These signs must agree with the shift matrix in GEOMSC and the eccentricity terms
        // in GEO_MASS_ELEMENT_MASS.
        phi(r, 5) = z;
        phi(r, 6) = -y;
        phi(r + 1, 4) = -z;
        phi(r + 1, 6) = x;
        phi(r + 2, 4) = y;
        phi(r + 2, 5) = -x;
    }
    MATRIX_MULTIPLY(EM.first(static_cast<std::size_t>(ORDER) * static_cast<std::size_t>(ORDER)), W1.first(need),
                    W2.first(need), ORDER, ORDER, 6);
    // W2 now holds EM * PHI, so this product with PHI^T completes the reduction. A single mass m
    // at (x, 0, 0) gives m on the translations and m * x * x at (5,5) and (6,6).
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b) {
            float s = 0.0f;
            for (int k = 1; k <= ORDER; ++k) s += phi(k, a) * W2[static_cast<std::size_t>((k - 1) + ORDER * (b - 1))];
            RESULT[at(a, b)] = s;
        }
}

// Weighs a point against up to two planes, each given by a point and a normal: 1 on the side the
// normal points to, 0.5 within TOL of the plane, 0 behind it. The first three words of POINTS and
// DIRECTIONS belong to plane one, the next three to plane two.
void MASS_SELECTION_WEIGHT(std::span<const float> XYZ, std::span<const float> POINTS,
                           std::span<const float> DIRECTIONS, float TOL, float& WEIGHT, int& STATUS) {
    float a = 0.0f, b = 0.0f, s1 = 0.0f, s2 = 0.0f, n1 = 0.0f, n2 = 0.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        a += DIRECTIONS[i] * POINTS[i];
        b += DIRECTIONS[i + 3] * POINTS[i + 3];
        s1 += DIRECTIONS[i] * XYZ[i];
        s2 += DIRECTIONS[i + 3] * XYZ[i];
        n1 += DIRECTIONS[i] * DIRECTIONS[i];
        n2 += DIRECTIONS[i + 3] * DIRECTIONS[i + 3];
    }
    WEIGHT = 1.0f;
    STATUS = 0;
    // The normals are not scaled to unit length, so TOL applies to the dot product and, here, to
    // the squared length; a shorter normal means that the plane is not used. With normal (1,0,0),
    // point (2,0,0) and TOL 0.01, x = 3 gives 1, x = 2.005 gives 0.5 and x = 1.9 gives 0.
    if (n1 >= TOL) {
        WEIGHT = (s1 >= a - TOL && s1 <= a + TOL) ? 0.5f : 1.0f;
        if (s1 < a - TOL) WEIGHT = 0.0f;
    }
    if (n2 >= TOL) {
        if (s2 >= b - TOL && s2 <= b + TOL) WEIGHT = 0.5f;
        if (s2 < b - TOL) WEIGHT = 0.0f;
    }
    // Without a usable plane the weight stays 1, and the status tells the caller that nothing was
    // tested.
    if (n1 < TOL && n2 < TOL) STATUS = -1;
}

// Reads a node's point mass: MASSES holds the values by freedom number, MASS6 the 6 x 6 matrix
// after any nodal transformation. STATUS is 0 on success and 1 when there is nothing to use.
void GEOPOM(int INODE, int& NDOF, std::span<float> MASSES, std::span<float> MASS6, int& STATUS) {
    std::fill(MASSES.begin(), MASSES.begin() + 6, 0.0f);
    std::fill(MASS6.begin(), MASS6.begin() + 36, 0.0f);
    NDOF = 0;
    std::array<float, GEOBUF_WORDS> sum{}, next{};
    const int key[1] = {INODE};
    int nw = 0, st = 0;
    GRES73("BNMASS", nw, key, 1, sum, GEOBUF_WORDS, st);
    // These codes end the call without a message, unlike the failures below, although both give
    // STATUS 1. GEOMSC simply goes on to the next node.
    if (st == 7305 || st == 7306 || st == 7309) {
        STATUS = 1;
        return;
    }
    // Clears both arrays before reporting, so a failure halfway cannot leave partly summed masses
    // for the caller.
    const auto fail = [&] {
        std::fill(MASSES.begin(), MASSES.begin() + 6, 0.0f);
        std::fill(MASS6.begin(), MASS6.begin() + 36, 0.0f);
        MSGPUT("Cannot read point mass data for node with internal");
        MSGPUT("number");
        MSG_ADD_INT(1, INODE);
        MSG_ADD_TEXT(1, "GEOPOM");
        MSGUSE(3);
        STATUS = 1;
    };
    // Words past a record's stored length count as 0.
    int held = std::clamp(nw, 0, GEOBUF_WORDS);
    std::fill(sum.begin() + held, sum.end(), 0.0f);
    int hops = 0;
    // Status 7351 means that a further record follows for the node. Its words are added from word
    // 4 on, while words 1 to 3 keep the values of the first record.
    while (st == 7351) {
        FText<8> name("BNMASS");
        int nw2 = 0, nwmax = GEOBUF_WORDS;
        next.fill(0.0f);
        GREC73(name, nw2, next, nwmax, st);
        if (st != 0 && st != 7304 && st != 7351 && st != 7352) {
            fail();
            return;
        }
        const int held2 = std::clamp(nw2, 0, GEOBUF_WORDS);
        for (int k = 4; k <= held2; ++k) sum[static_cast<std::size_t>(k - 1)] += next[static_cast<std::size_t>(k - 1)];
        // The longest record sets the valid length, so that masses contributed by a longer later
        // record are not read back as 0.
        held = std::max(held, held2);
        // Bounds the loop in case the reader keeps returning 7351.
        if (++hops > 1000000) {
            runtime::write_limit_error("BNMASS records of a node", 1000000);
            fail();
            return;
        }
    }
    if (st != 0 && st != 7304 && st != 7352) {
        fail();
        return;
    }
    int code = 0;
    if (!node_freedoms(INODE, NDOF, code)) {
        fail();
        return;
    }
    const auto present = present_freedoms(code);
    // The record packs its masses without gaps, one word per freedom present. With order code 135,
    // words 4, 5 and 6 go to MASSES 1, 3 and 5; the other freedoms stay 0.
    int word = 4;
    for (int d = 1; d <= 6; ++d)
        if (present[static_cast<std::size_t>(d)])
            MASSES[static_cast<std::size_t>(d - 1)] = word_of(sum, held, word++);

    M6 diag{};
    for (int d = 1; d <= 6; ++d) diag[at(d, d)] = MASSES[static_cast<std::size_t>(d - 1)];
    M6 result = diag;
    std::array<float, 8> dof{};
    GRES73("BNDOF", nw, key, 1, dof, 8, st);
    // A negative status fails the node. A positive one other than 7304 passes, and the
    // untransformed diagonal matrix is then the result.
    if (st < 0) {
        fail();
        return;
    }
    const int hdof = std::clamp(nw, 0, 8);
    // Two matrix references: the first turns freedoms 1 to 3, the second 4 to 6. Values below 1
    // mean no transformation for that half.
    const int r1 = mass_word_to_int(word_of(dof, hdof, 3)), r2 = mass_word_to_int(word_of(dof, hdof, 4));
    if (st == 0 || st == 7304) {
        if (r1 >= 1 || r2 >= 1) {
            if (NDOF != 6) {
                transformation_message();
                fail();
                return;
            }
            M6 T{};
            // Starting from the unit matrix leaves a half without a reference unchanged when
            // direction_cosines fills the other.
            UNIT_MATRIX(T, 6, 6);
            if ((r1 >= 1 && !direction_cosines(r1, 0, T)) || (r2 >= 1 && !direction_cosines(r2, 3, T))) {
                fail();
                return;
            }
            // The mass in the superelement's axes: T^T diag(masses) T.
            result = congruence(T, diag);
        }
    }
    std::copy(result.begin(), result.end(), MASS6.begin());
    STATUS = 0;
}

// Moves the point mass of GEOPOM from its node to the coordinate origin, treating it as a one-node
// element with six freedoms. RESULT is zero when STATUS comes back above 0.
void GEO_NODE_POINT_MASS(int INODE, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
                         int /*IPSW*/, int /*IW*/, std::span<float> RESULT, int& STATUS) {
    std::fill(RESULT.begin(), RESULT.begin() + 36, 0.0f);
    int ndof = 0;
    std::array<float, 6> masses{};
    M6 m{};
    GEOPOM(INODE, ndof, masses, m, STATUS);
    if (STATUS > 0) return;
    std::array<float, 36> w1{}, w2{};
    RIGID_BODY_MASS(1, 6, X, Y, Z, 6, m, w1, w2, RESULT);
}

void GEO_MASS_ELEMENT_MASS(int IELEM, std::span<const int> NODES, std::span<const float> X,
                           std::span<const float> Y, std::span<const float> Z, int /*IPSW*/, int /*IW*/,
                           std::span<float> RESULT, int& STATUS) {
    std::fill(RESULT.begin(), RESULT.begin() + 36, 0.0f);
    // Set to failure first, so that every early return below reports -1; the last line alone sets
    // 0.
    STATUS = -1;
    std::array<int, 1> trn{}, ecc{}, mat{};
    int nval = 0, st = 0;
    QIFGF1("TRANSNO", IELEM, 1, nval, trn, st);
    if (st < 0) return;
    // A property without a value counts as reference 0, which means no transformation,
    // eccentricity or material.
    if (nval <= 0) trn[0] = 0;
    QIFGF1("ECCNO", IELEM, 1, nval, ecc, st);
    if (st < 0) return;
    if (nval <= 0) ecc[0] = 0;
    QIFGF1("MATNO", IELEM, 1, nval, mat, st);
    if (st < 0) return;
    if (nval <= 0) mat[0] = 0;
    int ndof = 0, code = 0;
    if (NODES.empty() || !node_freedoms(NODES[0], ndof, code)) return;

    M6 T{};
    const bool transformed = trn[0] > 0 || ecc[0] > 0;
    if (trn[0] > 0) {
        // With three freedoms the code must be exactly 123 or 456, because direction cosines turn
        // a full triple of axes and cannot act on a mixed set such as 124.
        if (!(ndof == 6 || (ndof == 3 && (code == 123 || code == 456)))) {
            transformation_message();
            return;
        }
        // One matrix turns both translations and rotations. T was zeroed above, so the two
        // off-diagonal blocks are 0 until an eccentricity fills one.
        if (!direction_cosines(trn[0], 0, T) || !direction_cosines(trn[0], 3, T)) return;
    } else {
        UNIT_MATRIX(T, 6, 6);
    }
    if (ecc[0] > 0) {
        std::array<float, 16> buf{};
        const int key[1] = {ecc[0]};
        int nw = 0;
        GRES73("GECCEN", nw, key, 1, buf, 16, st);
        if (st != 0 && st != 7304) return;
        const int held = std::clamp(nw, 0, 16);
        const float ex = word_of(buf, held, 3), ey = word_of(buf, held, 4), ez = word_of(buf, held, 5);
        // Rows 1 to 3, columns 4 to 6 express the translation that a rotation causes at offset
        // (ex, ey, ez), with the same signs as the rotation columns in RIGID_BODY_MASS. The
        // congruence then adds the first moments and the mass times offset squared.
        T[at(1, 4)] = 0.0f, T[at(1, 5)] = ez, T[at(1, 6)] = -ey;
        T[at(2, 4)] = -ez, T[at(2, 5)] = 0.0f, T[at(2, 6)] = ex;
        T[at(3, 4)] = ey, T[at(3, 5)] = -ex, T[at(3, 6)] = 0.0f;
    }

    std::array<float, GEOBUF_WORDS> buf{};
    FText<8> found;
    int nw = 0;
    QIFMAT("MGMASS", mat[0], found, nw, buf, GEOBUF_WORDS);
    if (mat[0] <= 0 || nw <= 0) {
        MSGPUT("Cannot find mass data for element with internal");
        MSGPUT("number");
        MSG_ADD_INT(1, IELEM);
        MSGUSE(2);
        return;
    }
    const int held = std::min(nw, GEOBUF_WORDS);
    const auto present = present_freedoms(code);
    M6 m{};
    // The record holds the upper triangle row by row from word 4, mirrored here to make m
    // symmetric. With six freedoms, row 1 takes words 4 to 9, row 2 words 10 to 14, and the last
    // value, (6,6), is word 24.
    int word = 4;
    for (int d = 1; d <= 6; ++d) {
        if (!present[static_cast<std::size_t>(d)]) continue;
        for (int c = d; c <= 6; ++c) {
            const float v = word_of(buf, held, word++);
            m[at(d, c)] = v;
            m[at(c, d)] = v;
        }
    }
    // Done before the move to the origin: X, Y and Z locate the node, while the eccentricity is
    // measured from it.
    if (transformed) m = congruence(T, m);
    std::array<float, 36> w1{}, w2{};
    RIGID_BODY_MASS(1, 6, X, Y, Z, 6, m, w1, w2, RESULT);
    STATUS = 0;
}

// OPTION works both ways: -100 on entry leaves out nodal point masses and mass elements, and on
// return it is the number of element contributions ignored. CENTRE and MASS stay zero if nothing
// contributes.
void GEOMSC(std::span<const float> POINTS, std::span<const float> DIRECTIONS, float TOL, std::span<float> CENTRE,
            std::span<float> MASS, int& OPTION, int& STATUS) {
    const bool point_masses = OPTION != -100;
    OPTION = 0;
    bool contributed = false;
    std::fill(CENTRE.begin(), CENTRE.begin() + 3, 0.0f);
    std::fill(MASS.begin(), MASS.begin() + 36, 0.0f);
    const float EPS = REAL_MACHINE_CONSTANT(3);

    bool any_direction = false;
    // Selection needs a component that rounds to a non-zero integer, thus at least 0.5 in size,
    // and a squared length of at least TOL. Otherwise the whole model is counted.
    for (std::size_t i = 0; i < 6; ++i) any_direction = any_direction || std::lround(DIRECTIONS[i]) != 0;
    float n1 = 0.0f, n2 = 0.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        n1 += DIRECTIONS[i] * DIRECTIONS[i];
        n2 += DIRECTIONS[i + 3] * DIRECTIONS[i + 3];
    }
    const bool selection = any_direction && (n1 >= TOL || n2 >= TOL);

    if (!element_constants_ready) {
        INIT_ELEMENT_CONSTANTS();
        element_constants_ready = true;
    }
    const int IW = SAFE.IW;
    M6 local{}, rotation{}, contribution{};
    int nindex = 0;
    GEO_SUPERELEMENT_COUNT(nindex);
    for (int index = 1; index <= nindex; ++index) {
        int setype = 0, nocc = 0, nelem = 0, nnode = 0, maxlc = 0;
        GEOSEL(index, setype, nocc, nelem, nnode, maxlc);
        for (int occ = 1; occ <= nocc; ++occ) {
            GEOCUR(index, occ);
            std::array<float, 3> o{};
            GEO_OCCURRENCE_ORIGIN(o);
            // Without selection the local sum is the same for each occurrence, so it is built at
            // the first one and reused; the ignored count then rises once per superelement type.
            // With selection the weights depend on the global position, so it is rebuilt.
            if (occ == 1 || selection) {
                local.fill(0.0f);
                rotation.fill(0.0f);
                for (int iel = 1; iel <= nelem; ++iel) {
                    int ext = 0, type = 0, nnod = 0;
                    std::array<int, GEOELE_MAX_NODES> nodes{};
                    GEOELE(iel, ext, type, nnod, nodes);
                    nnod = std::clamp(nnod, 0, GEOELE_MAX_NODES);
                    std::array<float, 32> X{}, Y{}, Z{};
                    std::array<float, 3> centroid{};
                    for (int k = 0; k < nnod; ++k) {
                        std::array<float, 3> p{};
                        int e = 0;
                        GEONOD_LOCAL(nodes[static_cast<std::size_t>(k)], e, p);
                        X[static_cast<std::size_t>(k)] = p[0];
                        Y[static_cast<std::size_t>(k)] = p[1];
                        Z[static_cast<std::size_t>(k)] = p[2];
                        if (selection) {
                            // Overwrites p with the selection coordinates after the local ones
                            // have been saved in X, Y and Z. The nodal average decides the weight,
                            // whereas the mass itself is still computed in local axes.
                            GEONOD(nodes[static_cast<std::size_t>(k)], e, p);
                            for (std::size_t c = 0; c < 3; ++c) centroid[c] += p[c] / static_cast<float>(nnod);
                        }
                    }
                    float w = 1.0f;
                    if (selection) {
                        int ws = 0;
                        MASS_SELECTION_WEIGHT(centroid, POINTS, DIRECTIONS, TOL, w, ws);
                        // Weights are 0, 0.5 or 1, so EPS merely separates zero from the rest.
                        // Skipped elements are not counted in OPTION.
                        if (std::fabs(w) < EPS) continue;
                    }
                    contributed = true;
                    // These types add no mass and raise neither a message nor the ignored count.
                    if (type == 13 || (type >= 16 && type <= 19) || type == 40) continue;

                    FText<40> name;
                    int tcopy = type, ist = 0;
                    ELEMENT_TYPE_NAME(1, tcopy, name, ist);
                    // Remains -1 when the density is missing, which sends the element to the
                    // ignored branch.
                    int status = -1;
                    float rho = 0.0f;
                    bool density_ok = true;
                    // These three types are computed without the material density; rho stays 0 for
                    // them.
                    if (type != 11 && type != 34 && type != 35) {
                        int dst = 0;
                        GEO_MATERIAL_DENSITY(iel, rho, dst);
                        if (dst != 0) {
                            MSGPUT("Cannot find material density.");
                            density_ok = false;
                        }
                    }
                    if (density_ok) {
                        const std::span<const int> nodelist(nodes.data(), static_cast<std::size_t>(nnod));
                        if (type == 15) {
                            GEO_BEAM2_CONTRIBUTION(iel, X, Y, Z, rho, 0, IW, contribution, status);
                        } else if (type == 33 || type == 32 || type == 31 || type == 30 || type == 21 ||
                                   type == 20) {
                            GEO_SOLID_CONTRIBUTION(type, iel, X, Y, Z, rho, 0, IW, contribution, status);
                        } else if (type == 60 || type == 24 || type == 59 || type == 25) {
                            GEO_FLAT_SHELL_CONTRIBUTION(type, iel, ext, X, Y, Z, rho, 0, IW, contribution, status);
                        } else if (type == 28 || type == 26 || type == 35 || type == 34) {
                            GEO_CURVED_SHELL_CONTRIBUTION(type, iel, X, Y, Z, rho, 0, IW, contribution, status);
                        } else if (type == 23) {
                            GEO_BEAM3_CONTRIBUTION(iel, X, Y, Z, rho, 0, IW, contribution, status);
                        } else if (type == 11 && point_masses) {
                            GEO_MASS_ELEMENT_MASS(iel, nodelist, X, Y, Z, 0, IW, contribution, status);
                        } else {
                            MSGPUT("Calculation of global mass contribution for");
                            MSG_ADD_TEXT(1, name.trimmed());
                            MSGPUT("elements is not implemented.");
                            status = -1;
                        }
                    }
                    // A contribution that is not finite would poison the mass and the centre.
                    if (status == 0 && !GEO_ACCEPT_CONTRIBUTION(contribution, name.trimmed(), ext)) status = -1;
                    if (status == 0) {
                        // An element whose centroid lies on a cutting plane adds half its mass.
                        for (std::size_t k = 0; k < 36; ++k) local[k] += w * contribution[k];
                    } else {
                        MSGPUT("Ignoring globas mass contribution for");
                        MSG_ADD_TEXT(1, name.trimmed());
                        MSGPUT("element with internal / external number");
                        MSG_ADD_INT(1, iel);
                        MSG_ADD_TEXT(1, "/");
                        MSG_ADD_INT(1, ext);
                        MSGPUT("from occurrence");
                        MSG_ADD_INT(1, occ);
                        MSG_ADD_TEXT(1, "of superelement type");
                        MSG_ADD_INT(1, setype);
                        MSGPUT("");
                        MSGUSE(2);
                        ++OPTION;
                    }
                }
                if (point_masses) {
                    for (int inode = 1; inode <= nnode; ++inode) {
                        std::array<float, 3> p{};
                        int e = 0;
                        if (selection) {
                            GEONOD(inode, e, p);
                            float w = 1.0f;
                            int ws = 0;
                            MASS_SELECTION_WEIGHT(p, POINTS, DIRECTIONS, TOL, w, ws);
                            if (std::fabs(w) <= EPS) continue;
                        }
                        // GEONOD may have filled p with selection coordinates, so the local ones
                        // are fetched afresh; the sum in `local` is in superelement axes.
                        GEONOD_LOCAL(inode, e, p);
                        int st = 0;
                        GEO_NODE_POINT_MASS(inode, std::span<const float>(&p[0], 1), std::span<const float>(&p[1], 1),
                                            std::span<const float>(&p[2], 1), 0, IW, contribution, st);
                        if (st > 0) continue;
                        contributed = true;
                        for (std::size_t k = 0; k < 36; ++k) local[k] += contribution[k];
                    }
                }
            }
            // Occurrence rotation and shift to the global origin.
            Table2<float, 3, 3> R{};
            GEOTRA(R);
            std::array<float, 9> r{}, work{};
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) r[static_cast<std::size_t>((i - 1) + 3 * (j - 1))] = R(i, j);
            std::array<int, 3> piv{};
            float det = 0.0f;
            MATRIX_DETERMINANT(r, 3, work, piv, det);
            if (det != 0.0f) {
                // Rotations change sign under a mirror image, translations do not. For R = diag(1,
                // 1, -1) the determinant is -1, and the lower block becomes diag(-1, -1, 1).
                const float sign = det > 0.0f ? 1.0f : -1.0f;
                rotation.fill(0.0f);
                for (int i = 1; i <= 3; ++i)
                    for (int j = 1; j <= 3; ++j) {
                        rotation[at(i, j)] = R(i, j);
                        rotation[at(i + 3, j + 3)] = sign * R(i, j);
                    }
            }
            // Rotation comes before the shift, since the origin o enters S as an offset along the
            // global axes.
            const M6 G = congruence(rotation, local);
            M6 S{};
            UNIT_MATRIX(S, 6, 6);
            // The same cross-product pattern as in RIGID_BODY_MASS, now for the occurrence origin.
            // A mass of 3 at local zero with o = (2, 0, 0) gives 3 * 2 * 2 = 12 at (5,5) and
            // (6,6), and 6 at (6,2).
            S[at(1, 5)] = o[2], S[at(1, 6)] = -o[1];
            S[at(2, 4)] = -o[2], S[at(2, 6)] = o[0];
            S[at(3, 4)] = o[1], S[at(3, 5)] = -o[0];
            const M6 add = congruence(S, G);
            for (std::size_t k = 0; k < 36; ++k) MASS[k] += add[k];
        }
    }

    if (contributed) {
        M6 m{};
        std::copy(MASS.begin(), MASS.begin() + 36, m.begin());
        // Rows (-M31, 0, M11), (M21, -M11, 0), (M22, -M12, 0), by columns.
        std::array<float, 9> A{-m[at(3, 1)], m[at(2, 1)], m[at(2, 2)], 0.0f, -m[at(1, 1)], -m[at(1, 2)],
                               m[at(1, 1)],  0.0f,        0.0f};
        // The first moments of the mass matrix give the centre. A mass of 2 at (3, 4, 5) has M51 =
        // 10, M61 = -8 and M62 = 6; the rows read 2z = 10, -2y = -8 and 2x = 6, which return (3,
        // 4, 5).
        const std::array<float, 3> rhs{m[at(5, 1)], m[at(6, 1)], m[at(6, 2)]};
        std::array<int, 3> piv{};
        std::array<float, 3> y{};
        int st = 0;
        LU_DECOMPOSE(A, piv, 3, st);
        if (st == 0) LU_SOLVE(A, piv, 3, y, rhs, st);
        bool solved = st == 0;
        std::array<float, 3> c{};
        // The solution is put back in x, y, z order through the 1-based pivot list, which is read
        // only if both calls succeeded.
        for (int k = 0; k < 3 && solved; ++k) c[static_cast<std::size_t>(k)] = y[static_cast<std::size_t>(piv[static_cast<std::size_t>(k)] - 1)];
        // A centre that is not finite is treated like a failed solve. CENTRE then keeps its zeros,
        // while MASS still holds the summed matrix.
        solved = solved && all_finite(c);
        if (solved) {
            std::copy(c.begin(), c.end(), CENTRE.begin());
        } else {
            MSGPUT("ERROR in global mass matrix. Cannot calculate");
            MSG_ADD_TEXT(1, "center of gravity.");
            MSGPUT("Global mass matrix:");
            put_matrix_lines(m, "         1           2           3     ", "     4           5           6",
                             " $  $$$$$$G$$$$ $$$$$$G$$$$ $$$$$$G$$$$", "$$$$$$G$$$$ $$$$$$G$$$$ $$$$$$G$$$$");
            MSGUSE(5);
            STATUS = -1;
        }
    }
    if (STATUS != 0) fio::write(IW, "(/,' *** ERROR FROM GEOMSC, ERROR FLAG = ',I4)", STATUS);
}

}  // namespace tuvel
