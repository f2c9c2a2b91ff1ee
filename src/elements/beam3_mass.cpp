/*
 * Builds the 18 x 18 global mass matrix of a three-node, possibly curved beam by numerical
 * integration along its axis. BTSS35 checks its input, splits one work array into pieces and
 * passes them down: BEAM3_SHAPE_FUNCTIONS fills the shape values and weights, BTSSHG turns them
 * into lengths and local axes per integration point, and BTSSM sums the mass from these. The three
 * must run in that order, since each reads what the earlier ones wrote. Matrices are stored by
 * columns and indexed from 1, and ELMASS must be zero before BTSSM adds to it.
 */
#include "elements/beam3_mass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "state/run/data_handling_control.hpp"
#include "elements/element_arrays.hpp"
#include "elements/linear_algebra.hpp"
#include "elements/node_transform.hpp"
#include "numerics/matrix_utils.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

constexpr int kNodes = 3;
// Three nodes with six freedoms each, three translations and then three rotations, all along
// global axes.
constexpr int kOrder = 18;

// Turns a 1-based index into a 0-based one. An argument of 0 would wrap to a huge value, so k must
// be at least 1.
std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// The work array's values for INT points.
long long work_values(int INT) { return 21LL * INT + 216; }

void write_input_lines(int IOP, std::span<const float> EPM, std::span<const float> EPC, int INT, int NWARR, int IEL,
                       int IWR, int IPSWIN) {
    fio::write(IWR, "('     WITH INPUT PARAMETERS: ',/,'     INT =',I6,' NWARR =',I6,' IEL =',I8,' IWR =',I3,"
                    "' IOP =',I3,' IPSWIN =',I3)",
               INT, NWARR, IEL, IWR, IOP, IPSWIN);
    // The size tests are needed because this also runs before BTSS35 has checked the arrays and
    // again after that check has failed; first() on a shorter span would be undefined.
    if (EPM.size() >= 4) fio::write(IWR, "('     EPM : E =',E10.3,' G =',E10.3,' RHO =',E10.3)", EPM.first(4));
    if (EPC.size() >= 9) fio::write(IWR, "('     EPC =',9(E10.3,3X))", EPC.first(9));
}

// A title line and the values, three a line after five blanks.
void write_values(int IWR, const char* title, std::span<const float> a) {
    fio::write(IWR, "(1X,A)", title);
    fio::write(IWR, "(5X,3E12.3)", a);
}

// An array with the values it needs and the values it holds.
struct Need {
    const char* array;
    long long needed;
    std::size_t given;
};
// Stops at the first array that does not fit, so later ones in the list are not examined. The
// needed counts are long long so that products of the integer arguments can be compared with the
// span sizes.
bool sizes_fit(int IWR, const char* routine, std::initializer_list<Need> needs) {
    for (const Need& n : needs)
        if (!element_array_fits(IWR, routine, n.array, n.needed, n.given)) return false;
    return true;
}

}  // namespace

// IERR is 0 on success, -1 for a bad rule, short arrays or section data that are not finite, -4
// for the work array and -2 when BTSSHG finds no usable geometry. With -1 and -4 ELMASS is left as
// it came in; with -2 it is zero.
void BTSS35(int IOP, std::span<float> ELMASS, std::span<const float> EPM, std::span<const float> EPC,
            std::span<const float> XG, std::span<const float> ECC, int INT, std::span<const float> DPV,
            std::span<float> WORK, int NWARR, int IEL, int IWR, int IPSWIN, int& IERR) {
    if (IPSWIN >= 3) {
        fio::write(IWR, "(/,' ENTERING BTSS35')");
        write_input_lines(IOP, EPM, EPC, INT, NWARR, IEL, IWR, IPSWIN);
    }

    // Checks before anything is computed: the rule, the arrays, then the work array.
    const bool arrays_fit = ELMASS.size() >= kOrder * kOrder && EPM.size() >= 4 && EPC.size() >= 9 &&
                            XG.size() >= 3 * kNodes && ECC.size() >= 3 * kNodes && DPV.size() >= 3 * kNodes;
    // The order matters: arrays_fit comes first so that EPM and EPC are not subscripted when they
    // are too short. The entries tested here are the ones that enter the mass; coordinates are not
    // tested, but a NaN among them makes a length test in BTSSHG fail.
    const bool numbers = arrays_fit && std::isfinite(EPM[2]) && std::isfinite(EPC[0]) && std::isfinite(EPC[2]) &&
                         std::isfinite(EPC[3]) && std::isfinite(EPC[4]);
    if (INT < 1 || INT > 3 || !numbers) {
        IERR = -1;
    } else if (NWARR < work_values(INT) || static_cast<long long>(WORK.size()) < NWARR) {
        // NWARR is the length the caller declares: it must cover the need and may not exceed the
        // real span. One, two and three points need 237, 258 and 279 values.
        IERR = -4;
    } else {
        IERR = 0;
        const auto n = static_cast<std::size_t>(INT);
        std::fill_n(WORK.begin(), work_values(INT), 0.0f);
        // The five pieces lie end to end without overlap. For INT = 3 they start at 0, 18, 36, 63
        // and 171, and the last ends at 279, which is work_values(3). A change to any piece must
        // be matched in work_values.
        const std::span<float> SHL = WORK.subspan(0, 6 * n), SHG = WORK.subspan(6 * n, 6 * n),
                               XS = WORK.subspan(12 * n, 9 * n), B = WORK.subspan(21 * n, 108),
                               DB = WORK.subspan(21 * n + 108, 108);
        std::array<float, 3> W{}, DET{};
        std::array<float, 3 * kNodes> XC{};
        BEAM3_SHAPE_FUNCTIONS(SHL, W, INT, kNodes);
        // BTSSM adds into ELMASS point by point, so it must start from zero; clearing it before
        // BTSSHG also leaves a zero matrix if the geometry fails.
        std::fill_n(ELMASS.begin(), kOrder * kOrder, 0.0f);
        int status = 0;
        BTSSHG(XG, ECC, DPV, SHL, XC, SHG, XS, DET, kNodes, INT, IEL, IWR, IPSWIN, status);
        if (status == 0) {
            BTSSM(IOP, EPC, W, DET, SHG, XS, ECC, EPM[2], B, DB, ELMASS, 6, 2, kNodes, INT, 6, kOrder, IEL, IWR,
                  IPSWIN);
            if (IPSWIN >= 3) {
                fio::write(IWR, "(' LEAVING BTSS35 ',/,'     WITH OUTPUT PARAMETERS:')");
                PRINT_ELEMENT_MATRIX(ELMASS, kOrder, kOrder, "ELMASS", IEL);
            }
            return;
        }
        // Both BTSSHG failures, no length (-2) and no usable guide direction (-3), reach the
        // caller as -2; the printed message of BTSSHG tells them apart.
        IERR = -2;
    }

    if (IPSWIN < 0) return;
    fio::write(IWR, "(/,' *** ERROR RETURN FROM BTSS35',/,'     ERROR FLAG =',I5)", IERR);
    write_input_lines(IOP, EPM, EPC, INT, NWARR, IEL, IWR, IPSWIN);
}

// Writes, for each point, the pairs (dN/dxi, N) of nodes 1, 2 and 3, with node 2 in the middle of
// the element. At xi = 0 the pairs are (-0.5, 0), (0, 1) and (0.5, 0): the N sum to 1 and the
// derivatives to 0.
void BEAM3_SHAPE_FUNCTIONS(std::span<float> SHL, std::span<float> W, int NINT, int NNOD) {
    if (NINT < 1) return;
    if (NNOD < 3 || static_cast<long long>(SHL.size()) < 2LL * NNOD * (NINT - 1) + 6 ||
        W.size() < static_cast<std::size_t>(std::min(NINT, 3))) {
        element_array_fits(SAFE.IW, "BEAM3_SHAPE_FUNCTIONS", "SHL", 2LL * std::max(NNOD, 3) * NINT, SHL.size());
        return;
    }
    // Gauss points on -1 to 1, one row per rule. In the three-point rule the middle point comes
    // last, so the weights below must keep the same order; each row of weights sums to 2, the
    // length of the interval.
    static constexpr std::array<std::array<float, 3>, 3> kPoints = {
        {{0.0f}, {-0.57735026f, 0.57735026f}, {-0.7745967f, 0.7745967f, 0.0f}}};
    static constexpr std::array<std::array<float, 3>, 3> kWeights = {
        {{2.0f}, {1.0f, 1.0f}, {0.5555556f, 0.5555556f, 0.8888889f}}};
    for (int k = 1; k <= NINT; ++k) {
        const float xi = NINT <= 3 ? kPoints[at(NINT)][at(k)] : 0.0f;
        if (NINT <= 3) W[at(k)] = kWeights[at(NINT)][at(k)];
        const std::array<float, 6> v = {xi - 0.5f, xi * (xi - 1.0f) / 2.0f, -2.0f * xi,
                                        1.0f - xi * xi, xi + 0.5f, xi * (xi + 1.0f) / 2.0f};
        // Points are 2 * NNOD values apart while six are written, so with NNOD above 3 the rest of
        // each block keeps its old contents.
        std::copy(v.begin(), v.end(), SHL.begin() + 2 * NNOD * (k - 1));
    }
}

// Gives per integration point the length factor DET, the derivatives with respect to arc length
// and the unit axes XS, whose rows are local x, y and z in global components. On an error the loop
// ends early, and points from the failing one on are not completed.
void BTSSHG(std::span<const float> XG, std::span<const float> ECC, std::span<const float> DPV,
            std::span<const float> SHL, std::span<float> XC, std::span<float> SHG, std::span<float> XS,
            std::span<float> DET, int NEN, int NINT, int NEL, int IWR, int IPSW, int& IERR) {
    IERR = 0;
    const long long nodes = 3LL * NEN, pairs = 2LL * NEN * NINT;
    if (NEN < 1 || NINT < 1 ||
        !sizes_fit(IWR, "BTSSHG",
                   {{"XG", nodes, XG.size()}, {"ECC", nodes, ECC.size()}, {"DPV", nodes, DPV.size()},
                    {"SHL", pairs, SHL.size()}, {"XC", nodes, XC.size()}, {"SHG", pairs, SHG.size()},
                    {"XS", 9LL * NINT, XS.size()}, {"DET", NINT, DET.size()}})) {
        IERR = -2;
        return;
    }
    const auto n3 = static_cast<std::size_t>(nodes), n2 = static_cast<std::size_t>(pairs);
    if (IPSW >= 2) {
        fio::write(IWR, "(' ENTERING BTSSHG')");
        write_values(IWR, "XG  =", XG.first(n3));
        write_values(IWR, "ECC =", ECC.first(n3));
        write_values(IWR, "DPV  =", DPV.first(n3));
        write_values(IWR, "SHL =", SHL.first(n2));
        fio::write(IWR, "(' NEN    =',I5,5X,' NINT   =',I5,5X,' NEL    =',I5,/,' IWR    =',I5,5X,' IPSW   =',I5)", NEN,
                   NINT, NEL, IWR, IPSW);
    }

    // The offsets are added straight to global coordinates, so here ECC runs from the node to the
    // beam axis in global components. BTSSM relies on the same direction and axes.
    for (std::size_t k = 0; k < n3; ++k) XC[k] = XG[k] + ECC[k];

    const ColumnMatrix<const float> shl(SHL, 2);
    const ColumnMatrix<float> shg(SHG, 2);
    for (int i = 1; i <= NINT; ++i) {
        const auto point = static_cast<std::size_t>(2 * NEN * (i - 1));
        const std::span<const float> dN = SHL.subspan(point), N = SHL.subspan(point + 1);
        std::array<float, 3> t{}, g{};
        for (std::size_t c = 0; c < 3; ++c) {
            // Stride 2 picks either dN or N out of the pairs, and stride 3 picks one component out
            // of the nodal triples. t is the tangent dx/dxi and g the guide vector interpolated
            // from the nodes. A straight beam of length 4 with a centred middle node gives |t| =
            // 2.
            t[c] = LINALG_SDOT(NEN, dN, 2, std::span<const float>(XC).subspan(c), 3);
            g[c] = LINALG_SDOT(NEN, N, 2, DPV.subspan(c), 3);
        }
        const float d2 = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
        // Written as a negated comparison so that a NaN is caught as well as a zero length; this
        // guards the divisions by DET below.
        if (!(d2 > 0.0f)) {
            IERR = -2;
            if (IPSW < 0) return;
            fio::write(IWR, "(' *** ERROR RETURN FROM BTSSHG',/,'     NON-POSITIVE DETERMINANT IN ELEMENT NUMBER  ',I5)",
                       NEL);
            break;
        }
        DET[at(i)] = std::sqrt(d2);
        const int col = NEN * (i - 1);
        for (int k = 1; k <= NEN; ++k) {
            shg(1, col + k) = shl(1, col + k) / DET[at(i)];
            shg(2, col + k) = shl(2, col + k);
        }
        const ColumnMatrix<float> xs(XS.subspan(9 * at(i), 9), 3);
        const std::array<float, 3> x = {t[0] / DET[at(i)], t[1] / DET[at(i)], t[2] / DET[at(i)]};
        for (int j = 1; j <= 3; ++j) xs(1, j) = x[at(j)];
        std::array<float, 3> y{};
        // y is normal to the plane of the guide vector and the tangent, so z falls on the guide's
        // side. With x = (1, 0, 0) and g = (0, 0, 1), y is (0, 1, 0) and z is (0, 0, 1). A guide
        // parallel to the tangent gives a zero y and ends in -3.
        CROSS_PRODUCT(g, x, y);
        const float ny = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
        if (!(ny > 0.0f)) {
            IERR = -3;
            if (IPSW < 0) return;
            fio::write(IWR, "(' *** ERROR RETURN FROM BTSSHG',/,'     CHECK GUIDING POINT FOR LOCAL COORDINATE SYSTEM',"
                            "' OF ELEMENT NUMBER  ',I5)",
                       NEL);
            break;
        }
        for (int j = 1; j <= 3; ++j) xs(2, j) = y[at(j)] / ny;
        const std::array<float, 3> v = {xs(2, 1), xs(2, 2), xs(2, 3)};
        std::array<float, 3> z{};
        CROSS_PRODUCT(x, v, z);
        // x and y are already perpendicular unit vectors, so nz is 1 apart from rounding and needs
        // no zero test.
        const float nz = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
        for (int j = 1; j <= 3; ++j) xs(3, j) = z[at(j)] / nz;
    }

    if (IPSW >= 2) fio::write(IWR, "(' LEAVING  BTSSHG')");
    if (IPSW >= 3) {
        write_values(IWR, "XS  =", XS.first(9 * static_cast<std::size_t>(NINT)));
        write_values(IWR, "SHG =", SHG.first(n2));
        write_values(IWR, "DET =", DET.first(static_cast<std::size_t>(NINT)));
        fio::write(IWR, "(' IERR =',I5)", IERR);
    }
}

// Adds c * B^T D B for each point, where B maps the nodal freedoms in global axes to the three
// displacements and three rotations of the section in local axes. Bad dimensions or short arrays
// end the call with ELMASS unchanged, and no status is returned.
void BTSSM(int IOP, std::span<const float> EPC, std::span<const float> W, std::span<const float> DET,
           std::span<const float> SHG, std::span<const float> XS, std::span<const float> EC, float CONSTM,
           std::span<float> B, std::span<float> DB, std::span<float> ELMASS, int NR, int LDS, int NEN, int NINT,
           int NDOF, int NEE, int NEL, int IWR, int IPSW) {
    // The formulas fix six rows of B, six freedoms per node and the pairs (dN/ds, N) in SHG.
    if (NR != 6 || NDOF != 6 || LDS < 2 || NEN < 1 || NINT < 1 || NEE != NDOF * NEN) {
        fio::write(IWR, "(' *** ERROR: BTSSM: NR =',I6,' LDS =',I6,' NEN =',I6,' NINT =',I6,' NDOF =',I6,' NEE =',I6)",
                   NR, LDS, NEN, NINT, NDOF, NEE);
        return;
    }
    const long long matrix = static_cast<long long>(NEE) * NEE, rows = static_cast<long long>(NR) * NEE;
    if (!sizes_fit(IWR, "BTSSM",
                   {{"EPC", 9, EPC.size()}, {"W", NINT, W.size()}, {"DET", NINT, DET.size()},
                    {"SHG", static_cast<long long>(LDS) * NEN * NINT, SHG.size()}, {"XS", 9LL * NINT, XS.size()},
                    {"EC", 3LL * NEN, EC.size()}, {"B", rows, B.size()}, {"DB", rows, DB.size()},
                    {"ELMASS", matrix, ELMASS.size()}}))
        return;

    if (IPSW >= 2) {
        fio::write(IWR, "(' ENTERING BTSSM')");
        fio::write(IWR, "(1X,A,/,(5X,6E12.3))", "EPC =", EPC.first(9));
        fio::write(IWR, "(1X,A,/,(5X,6E12.3))", "W   =", W.first(static_cast<std::size_t>(NINT)));
        fio::write(IWR, "(1X,A,/,(5X,6E12.3))", "DET =", DET.first(static_cast<std::size_t>(NINT)));
        fio::write(IWR, "(1X,A,/,(5X,6E12.3))", "SHG =",
                   SHG.first(static_cast<std::size_t>(LDS) * static_cast<std::size_t>(NEN * NINT)));
        fio::write(IWR, "(' XS  =')");
        for (int i = 1; i <= NINT; ++i) fio::write(IWR, "(3(5X,3E12.3,/))", XS.subspan(9 * at(i), 9));
        fio::write(IWR, "(1X,A,/,(5X,6E12.3))", "EC  =", EC.first(3 * static_cast<std::size_t>(NEN)));
        fio::write(IWR, "(' CONSTM =',E12.3)", CONSTM);
        fio::write(IWR, "(' IOP    =',I5,' NEN    =',I5,' NINT   =',I5,/,' NEE    =',I5,' NEL    =',I5,/,"
                        "' IWR    =',I5,' IPSW   =',I5)",
                   IOP, NEN, NINT, NEE, NEL, IWR, IPSW);
    }

    const ColumnMatrix<const float> shg(SHG, LDS);
    const ColumnMatrix<float> b(B, NR), db(DB, NR), e(ELMASS, NEE);
    for (int i = 1; i <= NINT; ++i) {
        // Mass factor of the point: CONSTM (the density, as BTSS35 calls it) times the weight
        // times the length factor. For a straight beam with a centred middle node these add up to
        // density times length.
        const float c = CONSTM * W[at(i)] * DET[at(i)];
        const ColumnMatrix<const float> xs(XS.subspan(9 * at(i), 9), 3);
        // B must be cleared for each point because the offset terms below are added to its
        // rotation columns.
        std::fill_n(B.begin(), rows, 0.0f);
        for (int n = 1; n <= NEN; ++n) {
            const float N = shg(2, NEN * (i - 1) + n);
            const int k = NDOF * (n - 1);
            for (int j = 1; j <= 3; ++j)
                for (int r = 1; r <= 3; ++r) {
                    b(r, k + j) = N * xs(r, j);
                    b(r + 3, k + 3 + j) = N * xs(r, j);
                }
            const float e1 = EC[at(3 * (n - 1) + 1)], e2 = EC[at(3 * (n - 1) + 2)], e3 = EC[at(3 * (n - 1) + 3)];
            // Rigid offset: the axis moves by the node's displacement plus the cross product of
            // its rotation and (e1, e2, e3). A unit rotation about global x thus moves it by (0,
            // -e3, e2). The translation columns k + 1 to k + 3 must be filled first, as they carry
            // these components to local axes.
            for (int r = 1; r <= 3; ++r) {
                if (e2 != 0.0f) b(r, k + 4) += e2 * b(r, k + 3);
                if (e3 != 0.0f) b(r, k + 4) -= e3 * b(r, k + 2);
                if (e3 != 0.0f) b(r, k + 5) += e3 * b(r, k + 1);
                if (e1 != 0.0f) b(r, k + 5) -= e1 * b(r, k + 3);
                if (e1 != 0.0f) b(r, k + 6) += e1 * b(r, k + 2);
                if (e2 != 0.0f) b(r, k + 6) -= e2 * b(r, k + 1);
            }
        }
        // The three translations share EPC[0]; rotation about local x takes the sum of EPC[2] and
        // EPC[3], since a polar moment is the sum of the two bending ones.
        const std::array<float, 6> D = {EPC[0] * c, EPC[0] * c, EPC[0] * c, (EPC[2] + EPC[3]) * c, EPC[2] * c,
                                        EPC[3] * c};
        for (int s = 1; s <= NEE; ++s) {
            for (int r = 1; r <= 6; ++r) db(r, s) = D[at(r)] * b(r, s);
            // EPC[4] couples the two bending rotations. Both lines read b rather than db, so
            // neither picks up the other's result, and D stays symmetric.
            db(5, s) += -EPC[4] * c * b(6, s);
            db(6, s) += -EPC[4] * c * b(5, s);
        }
        // Symmetry of D makes the product symmetric, so the upper triangle is enough here; the
        // lower one is filled later, for IOP = 0.
        for (int s = 1; s <= NEE; ++s)
            for (int r = 1; r <= s; ++r)
                e(r, s) += LINALG_SDOT(6, B.subspan(static_cast<std::size_t>(NR) * at(r), 6), 1,
                                       DB.subspan(static_cast<std::size_t>(NR) * at(s), 6), 1);
    }

    // Mass felt by a unit translation of all three nodes along global x. Off-diagonal terms count
    // twice because just the upper triangle holds them. It must be taken before lumping overwrites
    // column 1.
    const float total = e(1, 1) + e(7, 7) + e(13, 13) + 2.0f * (e(1, 7) + e(1, 13) + e(7, 13));
    if (IOP == 1 || IOP == 2) {
        // Diagonal scaling: the diagonal is enlarged so that its x translations sum to the total
        // mass. For a uniform straight beam of mass m under the three-point rule they are 4m/30,
        // 16m/30 and 4m/30, so f = 1.25 and the nodes get m/6, 2m/3 and m/6.
        const float f = total / (e(1, 1) + e(7, 7) + e(13, 13));
        // The lumped result is a vector in the first NEE values of ELMASS. Writing in place works
        // because the diagonal entries still to be read lie outside column 1; the other columns
        // keep their consistent terms.
        for (int k = 1; k <= NEE; ++k) e(k, 1) = f * e(k, k);
        if (IOP == 2)
            for (int n = 0; n < NEN; ++n)
                for (int r = 4; r <= 6; ++r) e(NDOF * n + r, 1) *= 0.001f;
    } else if (IOP == 0) {
        for (int s = 1; s <= NEE; ++s)
            for (int r = s + 1; r <= NEE; ++r) e(r, s) = e(s, r);
    }

    if (IPSW >= 2) fio::write(IWR, "(' LEAVING  BTSSM')");
    if (IPSW >= 3) {
        if (IOP == 0) {
            fio::write(IWR, "(' CONSISTENT MASS =',E12.3)", total);
            std::array<float, 6> column{};
            for (int I = 1; I <= NEN; ++I)
                for (int J = 1; J <= NEN; ++J) {
                    fio::write(IWR, "(' (',I1,',',I1,')')", I, J);
                    for (int s = 1; s <= 6; ++s) {
                        for (int r = 1; r <= 6; ++r) column[at(r)] = e(NDOF * (I - 1) + r, NDOF * (J - 1) + s);
                        fio::write(IWR, "(5X,6E12.3)", std::span<const float>(column));
                    }
                }
        } else {
            fio::write(IWR, "(' LUMPED MASS =',/,' (',I1,',',I1,')')", 0, 0);
            std::array<float, kOrder> column{};
            // Keeps the copy within the fixed local buffer when NEE exceeds 18.
            const int n = std::min(NEE, kOrder);
            for (int r = 1; r <= n; ++r) column[at(r)] = e(r, 1);
            fio::write(IWR, "(5X,6E12.3)", std::span<const float>(column.data(), static_cast<std::size_t>(n)));
        }
    }
}

}  // namespace tuvel
