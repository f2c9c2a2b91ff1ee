/*
 * Turns the stored data of one beam, solid or shell element into the 36 words of RESULT. The
 * contribution routines share one path: clear RESULT and set STATUS to -1, read the references of
 * the element, read the records these point to, let an element routine build a mass matrix, and
 * reduce it with RIGID_BODY_MASS. STATUS becomes 0 at the end of that path, so an early return
 * reports failure without further code. Packed or five-freedom matrices are first brought to the
 * full form the reduction takes. Density comes in as RHO, except for layered curved shells, where
 * GEOTEC reads it layer by layer. The routines keep no data of their own between calls; records
 * come from the database readers and messages go out through the message routines.
 */
#include "model/element_mass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "database/results/record_readers.hpp"
#include "database/vur/matrix_routines.hpp"
#include "elements/beam2_mass.hpp"
#include "elements/beam3_mass.hpp"
#include "elements/curved_shell_mass.hpp"
#include "elements/drilling_membrane.hpp"
#include "elements/node_transform.hpp"
#include "elements/plane_axes.hpp"
#include "elements/quad_membrane_stiffness.hpp"
#include "elements/quad_shell_mass.hpp"
#include "elements/triangle_shell_mass.hpp"
#include "elements/isoparametric_solid_mass.hpp"
#include "elements/linear_solid_mass.hpp"
#include "model/element_references.hpp"
#include "model/global_mass.hpp"
#include "model/record_finders.hpp"
#include "model/model_access.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"
#include "platform/text_args.hpp"

namespace tuvel {

namespace {

// Capacity of the local section and material buffers. A reader's word count is capped to it before
// word_of uses the count.
constexpr int RECORD_WORDS = GEOBUF_WORDS;

// Word k (from 1) of a record of which `held` words are stored; words past them count as 0.
float word_of(std::span<const float> buf, int held, int k) {
    // Three limits apply: the 1-based index, the stored length and the buffer itself. A short
    // record thus reads as zeros instead of leftover words, and callers may ask for a late word
    // without checking the length first.
    return k >= 1 && k <= held && k <= static_cast<int>(buf.size()) ? buf[static_cast<std::size_t>(k - 1)] : 0.0f;
}

// Ties a material record kind to the word, counted from 1, that holds its density.
struct DensityWord {
    std::string_view kind;
    int word;
};
// The order is the search order of GEO_MATERIAL_DENSITY: when a material has records of two kinds
// listed here, the earlier one supplies the density.
constexpr std::array<DensityWord, 9> DENSITY_WORDS{{{"MISOAL", 6},
                                                   {"MISOHL", 3},
                                                   {"MISOHNL", 3},
                                                   {"MISOPL", 5},
                                                   {"MISOSEL", 5},
                                                   {"MISTEL", 6},
                                                   {"MORSMEL", 6},
                                                   {"MORSSEL", 6},
                                                   {"MORSSOL", 3}}};

// The reference values of field `option` of the element, at most `most`; count 0 when none or
// when the record cannot be read (status then negative).
int references(std::string_view option, int IELEM, int most, std::span<int> values, int& status) {
    int nval = 0;
    status = 0;
    // Entries that are not filled stay 0, which callers test as "no reference" (geo[0] <= 0, ref
    // <= 0).
    std::fill(values.begin(), values.end(), 0);
    QIFGF1(option, IELEM, most, nval, values, status);
    if (status < 0) return 0;
    // A positive status from the reader is dropped, so callers need to test for a negative one
    // alone.
    status = 0;
    // The clamp lets callers use the count as an index limit on arrays of length `most`.
    return std::clamp(nval, 0, most);
}

// The record `name` with key `key` into buf; the words of it held there. ok is false when the
// record cannot be read.
int keyed_record(std::string_view name, int key, std::array<float, 16>& buf, bool& ok) {
    const int ref[1] = {key};
    int nw = 0, st = 0;
    GRES73(name, nw, ref, 1, buf, static_cast<int>(buf.size()), st);
    // Status 7304 is accepted as a usable read besides 0; the returned count is then limited to
    // what the buffer can hold.
    ok = st == 0 || st == 7304;
    return std::clamp(nw, 0, static_cast<int>(buf.size()));
}

// Words 3-5 of the record `name` with key `key` into v; false when it cannot be read.
bool vector_record(std::string_view name, int key, std::span<float> v) {
    std::array<float, 16> buf{};
    bool ok = false;
    const int held = keyed_record(name, key, buf, ok);
    if (!ok) return false;
    // Words past the end of a short record become 0, so a vector with missing components is still
    // accepted.
    for (int i = 0; i < 3; ++i) v[static_cast<std::size_t>(i)] = word_of(buf, held, 3 + i);
    return true;
}

// Control comes back to the caller, which must return by itself and leave its own STATUS at -1.
void fail_with(std::string_view text) {
    MSGPUT(text);
    MSGUSE(2);
}

// The "GBEAMG" record of the section into sec, its word count in nw; false (after the message
// naming section `named`) when there is none.
bool beam_section(int section, int named, int IELEM, std::span<float> sec, int& nw) {
    FText<8> found;
    QIFSEC("GBEAMG", section, found, nw, sec, RECORD_WORDS);
    // The word count, not a status, tells whether the section exists; sec may be used only after
    // true is returned.
    if (nw > 0) return true;
    MSGPUT("Cannot find the GBEAMG card with section number");
    MSG_ADD_INT(1, named);
    MSGPUT("for element with internal number");
    MSG_ADD_INT(1, IELEM);
    MSGUSE(2);
    return false;
}

}  // namespace

int mass_word_to_int(float word) {
    if (!std::isfinite(word)) return 0;
    // The range test is done in double because 2147483647 has no exact float form. In float the
    // limit would round up to 2147483648, and that value would pass the test and overflow the
    // cast.
    const double r = std::round(static_cast<double>(word));
    if (r < -2147483648.0 || r > 2147483647.0) return 0;
    return static_cast<int>(r);
}

// STATUS is 0 when a density word was found, 1 when the material exists but has no record of a
// listed kind, 2 when the element names no material, and -1 when the reference cannot be read or
// the material has no record at all. RHO stays 0 unless STATUS is 0.
void GEO_MATERIAL_DENSITY(int IELEM, float& RHO, int& STATUS) {
    RHO = 0.0f;
    std::array<int, 1> mat{};
    int st = 0;
    const int n = references("MATNO", IELEM, 1, mat, st);
    if (st < 0) {
        STATUS = -1;
        return;
    }
    if (n == 0 || mat[0] == 0) {
        STATUS = 2;
        return;
    }
    std::array<float, RECORD_WORDS> buf{};
    FText<8> found;
    int nw = 0;
    for (const auto& d : DENSITY_WORDS) {
        // Cleared before each attempt so that words from an earlier lookup cannot be taken for
        // this record's.
        buf.fill(0.0f);
        QIFMAT(d.kind, mat[0], found, nw, buf, RECORD_WORDS);
        if (nw > 0) {
            // The first kind found ends the search, even if its density word is 0. For "MISOSEL"
            // the word is 5, that is buf[4].
            RHO = word_of(buf, std::min(nw, RECORD_WORDS), d.word);
            STATUS = 0;
            return;
        }
    }
    // Reached when no listed kind matched. The lookup with "ANY" separates a material of another
    // kind (1) from one that does not exist (-1).
    QIFMAT("ANY", mat[0], found, nw, buf, RECORD_WORDS);
    STATUS = nw > 0 ? 1 : -1;
}

// Spreads a column-major matrix with five freedoms per node into one with six, leaving zero rows
// and columns for the sixth freedom. Eight nodes go from P = 40 to Q = 48, six nodes from 30 to
// 36.
void EXPAND_SHELL_DOFS(int P, std::span<const float> A, int Q, std::span<float> B) {
    // P must be a positive multiple of 5, Q its exact six-freedom counterpart, and both spans
    // large enough. Otherwise the error is written and B keeps its old content.
    if (P <= 0 || P % 5 != 0 || Q != 6 * P / 5 || static_cast<int>(A.size()) < P * P ||
        static_cast<int>(B.size()) < Q * Q) {
        runtime::write_limit_error("EXPAND_SHELL_DOFS matrix", static_cast<int>(B.size()), Q * Q);
        return;
    }
    // Needed because the loop below never writes the rows and columns of the sixth freedoms.
    std::fill(B.begin(), B.begin() + Q * Q, 0.0f);
    for (int j = 0; j < P; ++j)
        for (int i = 0; i < P; ++i) {
            // The quotient is the node and the remainder the freedom within it: i = 7 is node 1,
            // freedom 2, and moves to 6 + 2 = 8. The last index, 39, moves to 46, so row 47 stays
            // zero.
            const int bi = (i / 5) * 6 + i % 5, bj = (j / 5) * 6 + j % 5;
            B[static_cast<std::size_t>(bi + bj * Q)] = A[static_cast<std::size_t>(i + j * P)];
        }
}

// Expands a symmetric matrix stored as 3 by 3 blocks of its upper triangle into a full
// column-major one. The blocks run along block row 0 from the diagonal, then along row 1, and so
// on. N = 30 gives 10 block rows and 55 blocks, thus 495 packed words for 900 full ones.
void UNPACK_BLOCK_MATRIX(int N, std::span<const float> PACKED, std::span<float> FULL) {
    const int nb = N / 3;
    // N must be a positive multiple of 3. If a size does not fit, the error is written and FULL is
    // left unchanged.
    if (N <= 0 || N % 3 != 0 || static_cast<int>(FULL.size()) < N * N ||
        static_cast<int>(PACKED.size()) < 9 * nb * (nb + 1) / 2) {
        runtime::write_limit_error("UNPACK_BLOCK_MATRIX matrix", static_cast<int>(FULL.size()), N * N);
        return;
    }
    std::size_t p = 0;
    // k starts at the diagonal, in step with the packed order; p must advance by one block for
    // each pair, or later blocks land in the wrong place.
    for (int j = 0; j < nb; ++j)
        for (int k = j; k < nb; ++k) {
            const std::span<const float> block = PACKED.subspan(p, 9);
            p += 9;
            // The block at (j, k), then its transpose at (k, j): a diagonal block ends transposed.
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r)
                    FULL[static_cast<std::size_t>((3 * j + r) + (3 * k + c) * N)] =
                        block[static_cast<std::size_t>(r + 3 * c)];
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r)
                    FULL[static_cast<std::size_t>((3 * k + c) + (3 * j + r) * N)] =
                        block[static_cast<std::size_t>(r + 3 * c)];
        }
}

// Mass of a two-node beam. Eccentricities shift the ends, a guiding vector fixes the orientation,
// and the section record gives area and polar moment. The resulting 12 by 12 matrix goes to
// RIGID_BODY_MASS.
void GEO_BEAM2_CONTRIBUTION(int IELEM, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
                            float RHO, int IPSW, int IW, std::span<float> RESULT, int& STATUS) {
    std::fill(RESULT.begin(), RESULT.begin() + 36, 0.0f);
    // Set before the first read so that each early return below reports failure.
    STATUS = -1;
    std::array<int, 2> geo{}, ecc{}, trn{};
    int st = 0;
    const int ngeo = references("GEONO", IELEM, 2, geo, st);
    if (st < 0 || ngeo == 0 || geo[0] <= 0) {
        fail_with("No geometry data are available.");
        return;
    }
    // With a single reference geo[1] is 0 and the section serves both ends; two references must
    // agree because one section describes the whole beam.
    if (ngeo == 2 && geo[0] != geo[1]) {
        fail_with("The geometry must be identical at the two nodes.");
        return;
    }
    const int necc = references("ECCNO", IELEM, 2, ecc, st);
    // Having no eccentricity is normal; just a failed read stops here.
    if (st < 0) return;
    const int ntrn = references("TRANSNO", IELEM, 2, trn, st);
    if (st < 0) return;

    // End points: the nodes moved by their eccentricities.
    std::array<float, 6> offset{};   // per end, the global offset from the node
    bool has_ecc = false;
    for (int end = 0; end < 2 && necc > 0; ++end) {
        // A single reference serves both ends: with necc = 1, end 1 also reads ecc[0]. A reference
        // of 0 leaves that end on its node.
        const int ref = ecc[static_cast<std::size_t>(std::min(end, necc - 1))];
        if (ref <= 0) continue;
        if (!vector_record("GECCEN", ref, std::span<float>(offset).subspan(3 * end, 3))) return;
        has_ecc = true;
    }
    std::array<float, 3> px{}, py{}, pz{};
    for (int end = 0; end < 2; ++end) {
        px[static_cast<std::size_t>(end)] = X[static_cast<std::size_t>(end)] + offset[3 * end];
        py[static_cast<std::size_t>(end)] = Y[static_cast<std::size_t>(end)] + offset[3 * end + 1];
        pz[static_cast<std::size_t>(end)] = Z[static_cast<std::size_t>(end)] + offset[3 * end + 2];
    }
    // The length is taken between the moved ends, not the nodes, and it scales both the
    // orientation point and the tolerance on the offsets.
    const float L = std::sqrt((px[1] - px[0]) * (px[1] - px[0]) + (py[1] - py[0]) * (py[1] - py[0]) +
                              (pz[1] - pz[0]) * (pz[1] - pz[0]));
    if (ntrn == 0 || trn[0] <= 0) {
        fail_with("GUNIVEC card is missing on interface file.");
        return;
    }
    std::array<float, 3> v{};
    if (!vector_record("GUNIVEC", trn[0], v)) return;
    // The third point lies one beam length from the first end along the guiding vector and gives
    // the axes routines the orientation. With an end at (1, 0, 0), L = 2 and v = (0, 0, 1) it is
    // (1, 0, 2).
    px[2] = px[0] + L * v[0];
    py[2] = py[0] + L * v[1];
    pz[2] = pz[0] + L * v[2];

    std::array<float, RECORD_WORDS> sec{};
    int nw = 0;
    if (!beam_section(geo[0], geo[0], IELEM, sec, nw)) return;
    const int held = std::min(nw, RECORD_WORDS);
    const float area = word_of(sec, held, 4);
    // The polar moment is formed as the sum of words 6 and 7 of the section record.
    const float polar = word_of(sec, held, 6) + word_of(sec, held, 7);

    // Offsets in the beam's axes, from the moved end to the node, when they are not negligible.
    std::array<float, 6> local{};
    float sum = 0.0f;
    for (const float o : offset) sum += std::fabs(o);
    // The six absolute offset components are summed and compared with a thousandth of the length:
    // for L = 4 the limit is 0.004. Below it `local` stays zero, although the end points keep
    // their small shift.
    if (has_ecc && sum >= 0.001f * L) {
        std::array<float, 9> T{};
        BEAM_LOCAL_AXES(T, px, py, pz);
        for (int end = 0; end < 2; ++end)
            for (int i = 0; i < 3; ++i) {
                float s = 0.0f;
                // T is column-major with the local axes as rows, so this is the component of the
                // offset along local axis i. The sign is turned because `local` points back to the
                // node.
                for (int j = 0; j < 3; ++j) s += T[static_cast<std::size_t>(i + 3 * j)] * offset[3 * end + j];
                local[static_cast<std::size_t>(3 * end + i)] = -s;
            }
    }

    // Type addition: word 5 of the element's "GELMNT1" record.
    std::array<float, 100> el{};
    const int ref[1] = {IELEM};
    // nw is reused here, which is allowed because the section's length was already saved in
    // `held`.
    GRES73("GELMNT1", nw, ref, 1, el, static_cast<int>(el.size()), st);
    if (st != 0 && st != 7304) return;
    const int iax = mass_word_to_int(word_of(el, std::clamp(nw, 0, 100), 5));

    std::array<float, 144> em{};
    std::array<float, 8> hyd{};
    int ierr = 0;
    BEAM_GLOBAL_MASS(em, hyd, px, py, pz, area, polar, RHO, local, iax, IELEM, IW, IPSW, ierr);
    if (ierr != 0) return;
    std::array<float, 72> w1{}, w2{};
    // The node coordinates are passed, not the moved ends, since the offsets were already handed
    // to BEAM_GLOBAL_MASS in `local`.
    RIGID_BODY_MASS(2, 6, X, Y, Z, 12, em, w1, w2, RESULT);
    STATUS = 0;
}

// Mass of a three-node beam. The records are packed into the argument arrays of BTSS35, and its 18
// by 18 matrix is then reduced as for the two-node beam.
void GEO_BEAM3_CONTRIBUTION(int IELEM, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
                            float RHO, int IPSW, int IW, std::span<float> RESULT, int& STATUS) {
    std::fill(RESULT.begin(), RESULT.begin() + 36, 0.0f);
    STATUS = -1;
    std::array<int, 3> geo{}, ecc{}, trn{};
    int st = 0;
    const int ngeo = references("GEONO", IELEM, 3, geo, st);
    if (st < 0) return;
    const int necc = references("ECCNO", IELEM, 3, ecc, st);
    if (st < 0) return;
    const int ntrn = references("TRANSNO", IELEM, 3, trn, st);
    if (st < 0) return;
    if (ntrn == 0) {
        fail_with("No reference to GUNIVEC exists.");
        return;
    }
    // Guiding vectors: the i-th reference's, the last one read serving the nodes beyond the count.
    std::array<float, 9> dpv{};
    std::array<float, 3> v{};
    for (int i = 0; i < 3; ++i) {
        // v is declared outside the loop so that it keeps the last vector read. With ntrn = 1, all
        // three nodes get the first vector.
        if (i < ntrn && !vector_record("GUNIVEC", trn[static_cast<std::size_t>(i)], v)) return;
        std::copy(v.begin(), v.end(), dpv.begin() + 3 * i);
    }
    std::array<float, RECORD_WORDS> sec{};
    int nw = 0;
    // At least one lookup is made, so an element without a geometry reference is looked up as
    // section 0. All referenced sections must exist; sec ends up holding the last one.
    for (int i = 0; i < std::max(ngeo, 1); ++i) {
        if (!beam_section(geo[static_cast<std::size_t>(i)], geo[0], IELEM, sec, nw)) return;
    }
    const int held = std::min(nw, RECORD_WORDS);
    std::array<float, 9> epc{};
    // epc collects nine section words: 4 to 8 go to its first five places, 12 to 15 to the other
    // four. Places for words beyond the record's length are 0.
    for (int k = 0; k < 5; ++k) epc[static_cast<std::size_t>(k)] = word_of(sec, held, 4 + k);
    for (int k = 0; k < 4; ++k) epc[static_cast<std::size_t>(5 + k)] = word_of(sec, held, 12 + k);
    std::array<float, 9> offsets{};
    // Nodes beyond the reference count keep a zero offset; here one reference does not serve the
    // other nodes, unlike in the two-node beam.
    for (int i = 0; i < 3 && i < necc; ++i) {
        const int ref = ecc[static_cast<std::size_t>(i)];
        if (ref > 0 && !vector_record("GECCEN", ref, std::span<float>(offsets).subspan(3 * static_cast<std::size_t>(i), 3)))
            return;
    }
    std::array<float, 9> xg{};
    // BTSS35 takes the coordinates node by node (x, y, z of node 0 first), while the arguments
    // hold them axis by axis.
    for (std::size_t i = 0; i < 3; ++i) xg[3 * i] = X[i], xg[3 * i + 1] = Y[i], xg[3 * i + 2] = Z[i];
    // Density is the one material value supplied for the mass matrix; the other three places are
    // 0.
    const std::array<float, 4> epm{0.0f, 0.0f, RHO, 0.0f};
    std::array<float, 324> em{};
    std::array<float, 21 * 3 + 216> work{};
    int ierr = 0;
    BTSS35(0, em, epm, epc, xg, offsets, 3, dpv, work, static_cast<int>(work.size()), IELEM, IW, IPSW, ierr);
    if (ierr != 0) return;
    std::array<float, 108> w1{}, w2{};
    RIGID_BODY_MASS(3, 6, X, Y, Z, 18, em, w1, w2, RESULT);
    STATUS = 0;
}

// Reads the integration type and three integration numbers of the element. IREF = 0 means that the
// element has no integration reference and is no error; the type and numbers are then 0 as well.
void GEOINT(int IELEM, int& IREF, int& ITYPE, std::span<int> INTNO) {
    IREF = 0;
    ITYPE = 0;
    std::fill(INTNO.begin(), INTNO.begin() + 3, 0);
    // There is no status argument, so a failed read of the reference or its record is reported
    // through MSG_SYSTEM_ERROR.
    const auto fatal = [&] {
        MSGPUT("Cannot access information about material");
        MSGPUT("integration for element with internal number");
        MSG_ADD_INT(1, IELEM);
        MSG_SYSTEM_ERROR("GEOINT");
    };
    std::array<int, 1> ref{};
    int nval = 0, st = 0;
    QIFGF1("MINTNO", IELEM, 1, nval, ref, st);
    if (st < 0) fatal();
    if (nval <= 0 || ref[0] <= 0) return;
    IREF = ref[0];
    std::array<float, 16> buf{};
    bool ok = false;
    const int held = keyed_record("GELINT", IREF, buf, ok);
    if (!ok) fatal();
    ITYPE = mass_word_to_int(word_of(buf, held, 3));
    for (int k = 0; k < 3; ++k) INTNO[static_cast<std::size_t>(k)] = mass_word_to_int(word_of(buf, held, 4 + k));
}

namespace {

// The integration numbers of the element, or the defaults without "GELINT"; false (after the
// message) when its integration type is not 1.
bool integration(int IELEM, std::array<int, 3>& n, const std::array<int, 3>& defaults) {
    int ref = 0, type = 0;
    std::array<int, 3> words{};
    GEOINT(IELEM, ref, type, words);
    // Defaults replace the numbers just when there is no reference at all. A zero inside an
    // existing record is passed on as it is.
    if (ref <= 0) {
        n = defaults;
        return true;
    }
    if (type != 1) {
        MSGPUT("Illegal integration type specified on GELINT");
        MSGPUT("card in interface file. The INTYPE value is:");
        MSG_ADD_INT(1, type);
        MSGPUT("and must be 1.");
        MSGUSE(2);
        return false;
    }
    n = words;
    return true;
}

}  // namespace

// Mass of a solid element with three freedoms per node. ITYPE selects the node count, the default
// integration numbers and the element routine.
void GEO_SOLID_CONTRIBUTION(int ITYPE, int IELEM, std::span<const float> X, std::span<const float> Y,
                            std::span<const float> Z, float RHO, int IPSW, int IW, std::span<float> RESULT,
                            int& STATUS) {
    std::fill(RESULT.begin(), RESULT.begin() + 36, 0.0f);
    STATUS = -1;
    int nodes = 0;
    std::array<int, 3> defaults{};
    switch (ITYPE) {
        // Type 33 takes no integration numbers, so it has no defaults and skips the lookup below.
        // For the others the defaults sit at the positions of n that the matching call reads, such
        // as n[2] for type 30.
        case 33: nodes = 4; break;
        case 32: nodes = 6, defaults = {4, 2, 0}; break;
        case 31: nodes = 10, defaults = {5, 0, 0}; break;
        case 30: nodes = 15, defaults = {0, 0, 3}; break;
        case 21: nodes = 8, defaults = {2, 0, 0}; break;
        case 20: nodes = 20, defaults = {3, 3, 3}; break;
        // An unknown type returns here with STATUS -1 and without a message.
        default: return;
    }
    std::array<int, 3> n{};
    if (ITYPE != 33 && !integration(IELEM, n, defaults)) return;
    const int order = 3 * nodes;
    std::vector<float> em(static_cast<std::size_t>(order * order), 0.0f);
    // Storage for the upper triangle in 3 by 3 blocks: 20 nodes need 9 * 20 * 21 / 2 = 1890 words,
    // against 3600 for the full matrix of order 60.
    std::vector<float> packed(static_cast<std::size_t>(9 * nodes * (nodes + 1) / 2), 0.0f);
    std::vector<float> lumped(static_cast<std::size_t>(order), 0.0f);
    int ierr = 0;
    // Types 33, 32 and 21 fill the full matrix directly. Types 31, 30 and 20 fill the packed one,
    // which must be expanded before the reduction.
    switch (ITYPE) {
        case 33: TETR35(em, X, Y, Z, RHO, 0, IELEM, IW, IPSW, ierr); break;
        case 32: TPRI35(em, X, Y, Z, n[0], n[1], RHO, 0, IELEM, IW, IPSW, ierr); break;
        case 21: LHEX35(em, X, Y, Z, RHO, n[0], 0, IELEM, IW, IPSW, ierr); break;
        case 31: ITET35(packed, lumped, X, Y, Z, RHO, n[0], 0, IELEM, IW, IPSW, ierr); break;
        case 30: IPRI35(packed, lumped, X, Y, Z, RHO, n[2], 0, IELEM, IW, IPSW, ierr); break;
        // Stands for type 20 alone, since unknown types have already returned above.
        default: IHEX35(packed, lumped, X, Y, Z, RHO, n[0], n[1], n[2], 0, IELEM, IW, IPSW, ierr); break;
    }
    if (ierr != 0) return;
    if (ITYPE == 31 || ITYPE == 30 || ITYPE == 20) UNPACK_BLOCK_MATRIX(order, packed, em);
    std::vector<float> w1(static_cast<std::size_t>(order * 6)), w2(w1.size());
    RIGID_BODY_MASS(nodes, 3, X, Y, Z, order, em, w1, w2, RESULT);
    STATUS = 0;
}

// Reads nodal thicknesses through the geometry references of the element. NCOUNT = 0 means that no
// thickness is given, which the caller must handle; entries of TH from NCOUNT on are not touched.
void GEOTHI(int IELEM, int NWANT, int& NCOUNT, std::span<float> TH, int& STATUS) {
    NCOUNT = 0;
    STATUS = 0;
    const auto fatal = [&] {
        MSGPUT("Cannot access information about");
        MSGPUT("thickness for element with internal number");
        MSG_ADD_INT(1, IELEM);
        MSG_SYSTEM_ERROR("GEOTHI");
    };
    // Limited by the request, by the room in TH and by the local list of 30 references, so the
    // loop cannot run past any of them.
    const int most = std::clamp(std::min(NWANT, static_cast<int>(TH.size())), 0, 30);
    if (most == 0) return;
    std::array<int, 30> geo{};
    int nval = 0, st = 0;
    QIFGF1("GEONO", IELEM, most, nval, std::span<int>(geo.data(), static_cast<std::size_t>(most)), st);
    if (st < 0) fatal();
    nval = std::clamp(nval, 0, most);
    if (nval == 0 || geo[0] <= 0) return;
    for (int k = 0; k < nval; ++k) {
        std::array<float, 8> buf{};
        const int key[1] = {geo[static_cast<std::size_t>(k)]};
        int nw = 0;
        GRES73("GELTH", nw, key, 1, buf, 8, st);
        // A reference that exists but whose record cannot be read is treated as a database
        // failure, not as a missing thickness.
        if (st != 0 && st != 7304) fatal();
        TH[static_cast<std::size_t>(k)] = word_of(buf, std::clamp(nw, 0, 8), 3);
    }
    NCOUNT = nval;
}

namespace {

// The nodal thicknesses of the element's nn nodes into th; their count, 0 (after the message)
// when the element has none.
int element_thickness(int IELEM, int nn, std::span<float> th) {
    int count = 0, st = 0;
    GEOTHI(IELEM, nn, count, th, st);
    if (count == 0) fail_with("Cannot find the element thickness.");
    return count;
}

}  // namespace

// Mass of a flat three- or four-node shell. The matrix is built in the element's plane with one
// constant thickness, transformed with T, and then reduced with six freedoms per node.
void GEO_FLAT_SHELL_CONTRIBUTION(int ITYPE, int IELEM, int IEXT, std::span<const float> X, std::span<const float> Y,
                                 std::span<const float> Z, float RHO, int IPSW, int IW, std::span<float> RESULT,
                                 int& STATUS) {
    std::fill(RESULT.begin(), RESULT.begin() + 36, 0.0f);
    STATUS = -1;
    const bool quad = ITYPE == 60 || ITYPE == 24;
    const int nn = quad ? 4 : 3, order = 6 * nn;
    std::string_view label = "FTRS";
    if (ITYPE == 60) label = "FQAS";
    if (ITYPE == 24) label = "FQUS";
    if (ITYPE == 59) label = "FTAS";

    // Plane coordinates and the transformation to the element's freedoms.
    std::array<float, 4> x{}, y{}, z{};
    // Working copies: COPL80 turns them into plane coordinates, while X, Y and Z must stay global
    // for RIGID_BODY_MASS at the end.
    for (std::size_t k = 0; k < static_cast<std::size_t>(nn); ++k) x[k] = X[k], y[k] = Y[k], z[k] = Z[k];
    std::vector<float> T(static_cast<std::size_t>(order * order), 0.0f);
    int ierr = 0;
    COPL80(nn, x, y, z, order, T, IW, IPSW, ierr);
    if (ierr != 0) {
        MSGPUT("Cannot perform transformation to local");
        MSGPUT("coordinate system.");
        MSGUSE(2);
        return;
    }

    std::array<float, 30> th{};
    const int count = element_thickness(IELEM, nn, th);
    if (count == 0) return;
    float t = th[0];
    if (count > 1) {
        float sum = 0.0f;
        for (int k = 0; k < count; ++k) sum += th[static_cast<std::size_t>(k)];
        // The mean runs over the thicknesses found, not over the nodes: two values of 0.010 and
        // 0.014 give 0.012.
        t = sum / static_cast<float>(count);
        MSGPUT("WARNING: " + std::string(label) + " element with external number");
        MSG_ADD_INT(1, IEXT);
        MSGPUT("does not have constant thickness. The average");
        MSGPUT("of the thicknesses at the nodes has been used");
        MSGPUT("to calculate the global mass matrix.");
        MSGPUT("This value is:");
        MSG_ADD_REAL(1, t, "E", 6);
        MSGUSE(2);
    }

    std::vector<float> em(static_cast<std::size_t>(order * order), 0.0f);
    if (quad) {
        // Plane-stress elasticity of the membrane part.
        float E = 1.0f, nu = 0.3f;
        std::array<int, 1> mat{};
        int st = 0;
        // Without a material reference, a "MISOSEL" record or a nonzero word 3, the values E = 1
        // and nu = 0.3 stay in use, so D does not become zero.
        if (references("MATNO", IELEM, 1, mat, st) > 0 && mat[0] > 0) {
            std::array<float, RECORD_WORDS> buf{};
            FText<8> found;
            int nw = 0;
            QIFMAT("MISOSEL", mat[0], found, nw, buf, RECORD_WORDS);
            const int held = std::min(nw, RECORD_WORDS);
            if (nw > 0 && word_of(buf, held, 3) != 0.0f) E = word_of(buf, held, 3), nu = word_of(buf, held, 4);
        }
        // Plane-stress matrix from E and nu. With E = 1 and nu = 0.3, d is 1 / 0.91 = 1.0989, the
        // coupling term 0.3297 and the shear term 0.3846, equal to E / (2(1 + nu)).
        const float d = E / (1.0f - nu * nu);
        const std::array<float, 9> D{d, nu * d, 0.0f, nu * d, d, 0.0f, 0.0f, 0.0f, 0.5f * d * (1.0f - nu)};
        // ek is not used after these calls. They are made for gc (type 60) or a1 (type 24), which
        // FQUS35 takes; the array of the other type stays zero.
        std::array<float, 144> ek{};
        std::array<float, 36> gc{};
        std::array<float, 32> a1{};
        if (ITYPE == 60) {
            DFQA31(ek, gc, D, x, y, t, 1000, IELEM, IW, IPSW, ierr);
        } else {
            // The stiffness routine wants a thickness per node, so the constant value is repeated
            // for the four nodes.
            const std::array<float, 4> tn{t, t, t, t};
            LQUA31(ek, a1, D, x, y, tn, IELEM, 2, 2, IW, IPSW, ierr);
        }
        if (ierr != 0) {
            MSGPUT("Cannot compute transformation matrix for membrane");
            MSGPUT("part of element.");
            MSGUSE(2);
            return;
        }
        FQUS35(em, a1, gc, x, y, 0, nu, t, ITYPE == 60 ? 1000 : 0, IELEM, RHO, 0, IW, IPSW, ierr);
    } else {
        // Three plane coordinates describe the triangle when its first node is the origin and its
        // second lies on the x axis.
        FTRS35(em, x[1], x[2], y[2], t, ITYPE == 59 ? 3000 : 0, IELEM, RHO, 0, IW, IPSW, ierr);
    }
    if (ierr != 0) return;
    std::vector<float> global(em.size(), 0.0f);
    // em is still in the plane axes of the element; T brings it to the axes in which X, Y and Z
    // are given.
    MCON11(T, em, global, order, order, ierr);
    if (ierr != 0) return;
    std::vector<float> w1(static_cast<std::size_t>(order * 6)), w2(w1.size());
    RIGID_BODY_MASS(nn, 6, X, Y, Z, order, global, w1, w2, RESULT);
    STATUS = 0;
}

// Lists the layer references of a layered shell, going from the element's reference record to its
// "GSLAYER" record. STATUS is -1 when the layers do not fit in REFS or the record is shorter than
// its own count requires.
void GEOLAY(int IELEM, std::span<int> REFS, int& COUNT, int& STATUS) {
    COUNT = 0;
    STATUS = 0;
    std::vector<float> buf(1000, 0.0f);
    const int key[1] = {IELEM};
    int nw = 0, st = 0;
    GRES73("GELREF1", nw, key, 1, buf, 1000, st);
    if (st < 0) {
        MSGPUT("Cannot access information about");
        MSGPUT("element with internal number");
        MSG_ADD_INT(1, IELEM);
        MSG_SYSTEM_ERROR("GEOLAY");
    }
    const int held = std::clamp(nw, 0, 1000);
    int geo = mass_word_to_int(word_of(buf, held, 10));
    // A negative word 10 is no reference itself but sends the lookup to word 14.
    if (geo < 0) geo = mass_word_to_int(word_of(buf, held, 14));
    std::vector<float> layer(RECORD_WORDS, 0.0f);
    const int lkey[1] = {geo};
    GRES73("GSLAYER", nw, lkey, 1, layer, RECORD_WORDS, st);
    // A "GSLAYER" record that cannot be read counts as having no words, which gives COUNT = 0 with
    // STATUS 0.
    const int lheld = (st == 0 || st == 7304) ? std::clamp(nw, 0, RECORD_WORDS) : 0;
    const int count = mass_word_to_int(word_of(layer, lheld, 3));
    // The first three words precede the references, so a record of 8 words can hold at most 5. The
    // size of REFS is the second limit.
    const int limit = std::min(std::max(lheld - 3, 0), static_cast<int>(REFS.size()));
    if (count > limit) {
        runtime::write_limit_error("GSLAYER layer references", limit);
        STATUS = -1;
        return;
    }
    COUNT = std::max(count, 0);
    for (int k = 0; k < COUNT; ++k) REFS[static_cast<std::size_t>(k)] = mass_word_to_int(word_of(layer, lheld, 4 + k));
}

namespace {

// Word 3 of the "GELTH", word 5 of the "MISOSEL", word 4 of a "GECC" record.
float keyed_word(std::string_view name, int key, int word) {
    std::array<float, 16> buf{};
    bool ok = false;
    const int held = keyed_record(name, key, buf, ok);
    // A record that cannot be read gives 0, with no sign to the caller that it was missing.
    return ok ? word_of(buf, held, word) : 0.0f;
}

// Density of a layer's material. It looks at "MISOSEL" alone, unlike GEO_MATERIAL_DENSITY, and
// returns 0 when that record is absent.
float material_density(int mat) {
    std::array<float, RECORD_WORDS> buf{};
    FText<8> found;
    int nw = 0;
    QIFMAT("MISOSEL", mat, found, nw, buf, RECORD_WORDS);
    return nw > 0 ? word_of(buf, std::min(nw, RECORD_WORDS), 5) : 0.0f;
}

}  // namespace

// Reads one layer as thickness, density and eccentricities. A stiffener layer is turned into an
// equivalent plate thickness, so the caller can treat both kinds alike. KIND is 1 and STATUS 0 on
// success; after a failure KIND is 0 and STATUS -1, though NECC, ECC and RHO may already be set.
void GEOTEC(int IREF, int NNODE, int& KIND, float& TH, int& NECC, std::span<float> ECC, float& RHO, int& STATUS) {
    KIND = 0;
    TH = 0.0f;
    NECC = 0;
    RHO = 0.0f;
    STATUS = -1;
    std::vector<float> buf(1000, 0.0f);
    const int key[1] = {IREF};
    int nw = 0, st = 0;
    GRES73("GSLPLATE", nw, key, 1, buf, 1000, st);
    bool plate = st == 0 || st == 7304;
    // The same key is tried as a plate first and as a stiffener layer second; only when both reads
    // fail is the layer reported as unreadable.
    if (!plate) {
        std::fill(buf.begin(), buf.end(), 0.0f);
        GRES73("GSLSTIFF", nw, key, 1, buf, 1000, st);
        if (st != 0 && st != 7304) {
            MSGPUT("Cannot access information about");
            MSGPUT("layer with internal id");
            MSG_ADD_INT(1, IREF);
            MSG_SYSTEM_ERROR("GEOTEC");
        }
    }
    const std::string_view name = plate ? "GSLPLATE" : "GSLSTIFF";
    const int held = std::clamp(nw, 0, 1000);
    const int mat = mass_word_to_int(word_of(buf, held, 3));
    const int n = mass_word_to_int(word_of(buf, held, 5));
    // n is the number of eccentricities. It may exceed neither the node count nor the room in ECC,
    // and the record must reach word 7 + n, the last one a plate needs. With n = 8 a plate must
    // hold at least 15 words.
    if (n < 0 || n > NNODE || n > static_cast<int>(ECC.size()) || 7 + n > held) {
        runtime::write_limit_error(std::string(name) + " record of length", held, 7 + std::max(n, 0));
        return;
    }
    if (n == 0) {
        (void)keyed_word("GECC", mass_word_to_int(word_of(buf, held, 6)), 4);   // read; its value is not used
        // One zero value stands for all nodes, so ECC must have room for one entry even when the
        // record lists none.
        NECC = 1;
        ECC[0] = 0.0f;
    } else {
        NECC = n;
        for (int i = 1; i <= n; ++i)
            ECC[static_cast<std::size_t>(i - 1)] = keyed_word("GECC", mass_word_to_int(word_of(buf, held, 5 + i)), 4);
    }
    RHO = material_density(mat);
    if (plate) {
        TH = keyed_word("GELTH", mass_word_to_int(word_of(buf, held, 7 + n)), 3);
    } else {
        // Word 6 + n is a count k that sets where the last reference lies: the section is at 7 + n
        // and the "GSEPSPEC" key at 7 + n + k. With n = 0 and k = 1 these are words 7 and 8.
        const int k = mass_word_to_int(word_of(buf, held, 6 + n));
        // Checked before the later words are used, because word_of would turn a missing key into 0
        // without notice.
        if (k < 0 || 7 + n + k > held) {
            runtime::write_limit_error("GSLSTIFF record of length", held, 7 + n + std::max(k, 0));
            return;
        }
        std::array<float, RECORD_WORDS> sec{};
        FText<8> found;
        int snw = 0;
        QIFSEC("GBEAMG", mass_word_to_int(word_of(buf, held, 7 + n)), found, snw, sec, RECORD_WORDS);
        const float area = snw > 0 ? word_of(sec, std::min(snw, RECORD_WORDS), 4) : 0.0f;
        std::array<float, 64> sp{};
        const int skey[1] = {mass_word_to_int(word_of(buf, held, 7 + n + k))};
        GRES73("GSEPSPEC", snw, skey, 1, sp, 64, st);
        const int sheld = (st == 0 || st == 7304) ? std::clamp(snw, 0, 64) : 0;
        // This record is also of variable length: its count m places the divisor used below at
        // word 6 + m.
        const int m = mass_word_to_int(word_of(sp, sheld, 3));
        if (m < 0 || 6 + m > sheld) {
            runtime::write_limit_error("GSEPSPEC record of length", sheld, 6 + std::max(m, 0));
            return;
        }
        // The section area divided by a length gives the thickness of a plate with the same
        // material per unit width: 0.006 over 0.6 gives 0.01.
        TH = area / word_of(sp, sheld, 6 + m);
    }
    KIND = 1;
    STATUS = 0;
}

namespace {

// One layer of a curved shell of nn nodes (8 or 6) with nodal thicknesses th, moved along the
// node normals by ecc (one value for all nodes, or one per node), added to RESULT.
bool curved_layer(int nn, int IELEM, int layer, std::span<const float> X, std::span<const float> Y,
                  std::span<const float> Z, std::span<const float> th, float RHO, const std::array<int, 3>& ngp,
                  int necc, std::span<const float> ecc, int IPSW, int IW, std::span<float> RESULT) {
    // The shell routines work with five freedoms per node, the transformation and reduction with
    // six: 40 and 48 for eight nodes, 30 and 36 for six.
    const int p = 5 * nn, q = 6 * nn;
    std::vector<float> em(static_cast<std::size_t>(p * p), 0.0f), emd(static_cast<std::size_t>(p), 0.0f);
    // Nine values per node, set by the shell routine. They serve twice below: in ESTR80 and as the
    // source of the node normals.
    std::vector<float> V(static_cast<std::size_t>(9 * nn), 0.0f);
    int ierr = 0;
    if (nn == 8) {
        SCQS35(em, emd, X.first(8), Y.first(8), Z.first(8), th, IELEM, layer, RHO, ngp[0], ngp[1], V, 0, 0, IW, IPSW,
               ierr);
    } else {
        int n = ngp[0];
        SCTS35(em, emd, X.first(6), Y.first(6), Z.first(6), th, IELEM, layer, RHO, n, V, 0, 0, IW, IPSW, ierr);
    }
    if (ierr != 0) return false;
    std::vector<float> full(static_cast<std::size_t>(q * q), 0.0f), work(full.size(), 0.0f);
    // Must come before ESTR80, which is called with order q and so needs the places of the sixth
    // freedoms.
    EXPAND_SHELL_DOFS(p, em, q, full);
    ESTR80(full, work, V, IELEM, nn, q, q, 1, IW, IPSW, ierr);
    if (ierr != 0) return false;
    std::array<float, 8> x{}, y{}, z{};
    for (int k = 0; k < nn; ++k) {
        const float e = necc <= 1 ? ecc[0] : ecc[static_cast<std::size_t>(k)];
        // Component j of the normal at node k. V is stored by node first, and the normal takes
        // columns 2, 5 and 8: for nn = 8 and k = 0 these are elements 16, 40 and 64.
        const auto normal = [&](int j) { return V[static_cast<std::size_t>(k + nn * (2 + 3 * (j - 1)))]; };
        // The eccentricity enters here alone: the mass matrix was built on the unmoved nodes, and
        // the shifted coordinates go to the reduction. An e of 0.05 with normal (0, 0, 1) raises z
        // by 0.05.
        x[static_cast<std::size_t>(k)] = X[static_cast<std::size_t>(k)] + e * normal(1);
        y[static_cast<std::size_t>(k)] = Y[static_cast<std::size_t>(k)] + e * normal(2);
        z[static_cast<std::size_t>(k)] = Z[static_cast<std::size_t>(k)] + e * normal(3);
    }
    std::vector<float> w1(static_cast<std::size_t>(q * 6)), w2(w1.size());
    std::array<float, 36> part{};
    RIGID_BODY_MASS(nn, 6, x, y, z, q, full, w1, w2, part);
    // Added, not assigned, so layers accumulate. The caller must have cleared RESULT before the
    // first layer.
    for (std::size_t k = 0; k < 36; ++k) RESULT[k] += part[k];
    return true;
}

}  // namespace

// Mass of a curved shell with eight or six nodes. Types 28 and 26 are one layer using the given
// RHO; the other types sum their layers, each with its own density, and do not use RHO.
void GEO_CURVED_SHELL_CONTRIBUTION(int ITYPE, int IELEM, std::span<const float> X, std::span<const float> Y,
                                   std::span<const float> Z, float RHO, int IPSW, int IW, std::span<float> RESULT,
                                   int& STATUS) {
    std::fill(RESULT.begin(), RESULT.begin() + 36, 0.0f);
    STATUS = -1;
    const bool quad = ITYPE == 28 || ITYPE == 35;
    const int nn = quad ? 8 : 6;
    std::array<int, 3> ngp{};
    // Without an integration record the eight-node shell uses 4 by 4 points and the six-node one
    // 7.
    if (!integration(IELEM, ngp, quad ? std::array<int, 3>{4, 4, 0} : std::array<int, 3>{7, 0, 0})) return;
    std::array<float, 30> th{};
    if (ITYPE == 28 || ITYPE == 26) {
        const int count = element_thickness(IELEM, nn, th);
        if (count == 0) return;
        // A single thickness holds for the whole element, while curved_layer expects one per node.
        if (count == 1) std::fill(th.begin() + 1, th.begin() + nn, th[0]);
        const std::array<float, 1> none{0.0f};
        if (!curved_layer(nn, IELEM, 1, X, Y, Z, std::span<const float>(th.data(), static_cast<std::size_t>(nn)), RHO,
                          ngp, 1, none, IPSW, IW, RESULT))
            return;
        STATUS = 0;
        return;
    }
    std::array<int, 1021> refs{};
    int nlayer = 0, st = 0;
    GEOLAY(IELEM, refs, nlayer, st);
    // A layer list that cannot be delivered ends the work before anything is added to RESULT.
    if (st != 0) return;
    for (int l = 1; l <= nlayer; ++l) {
        int kind = 0, necc = 0;
        float t = 0.0f, rho = 0.0f;
        // Room for one eccentricity per node of the larger, eight-node shell.
        std::array<float, 8> ecc{};
        GEOTEC(refs[static_cast<std::size_t>(l - 1)], nn, kind, t, necc, ecc, rho, st);
        // When a later layer fails, RESULT still holds the sum of the earlier ones, so it may be
        // used only if STATUS is 0.
        if (st != 0) return;
        // GEOTEC gives one thickness per layer; it is repeated over the nodes, replacing the
        // values of the previous layer.
        std::fill(th.begin(), th.begin() + nn, t);
        if (!curved_layer(nn, IELEM, l, X, Y, Z, std::span<const float>(th.data(), static_cast<std::size_t>(nn)), rho,
                          ngp, necc, ecc, IPSW, IW, RESULT))
            return;
    }
    STATUS = 0;
}

}  // namespace tuvel
