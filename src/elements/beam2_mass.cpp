/*
 * Computes the 12 by 12 mass matrix of a two-node beam element in global axes. BEAM_GLOBAL_MASS
 * checks the data and then runs its steps on the one array EM: BELS35 fills in the structural mass
 * in local axes, BHYC35 adds distributed hydrodynamic mass, BEAM_END_ECCENTRICITY carries the
 * matrix over the end offsets, and BEAM_ROTATE_TO_GLOBAL turns it. Each step builds on what the
 * one before left in EM, so their order is fixed. A failure found by BEAM_GLOBAL_MASS gives a zero
 * matrix and a negative IERR.
 */
#include "elements/beam2_mass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "state/run/data_handling_control.hpp"
#include "elements/element_arrays.hpp"
#include "elements/matrix_print.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

// Freedoms 1 to 3 are the translations and 4 to 6 the rotations of the first end; 7 to 12 repeat
// this for the second.
constexpr int kOrder = 12;
constexpr std::size_t kValues = kOrder * kOrder;

using Vec3 = std::array<float, 3>;

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float norm(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
Vec3 point(std::span<const float> X, std::span<const float> Y, std::span<const float> Z, std::size_t k) {
    return {X[k], Y[k], Z[k]};
}
Vec3 difference(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The failure end: EM (its 144 values, as far as it holds them) set to zero, and the report.
void report_failure(std::span<float> EM, int IERR, int IEL, int IW, int IPSW) {
    // Taking the smaller size lets this run on an EM that was refused for being too short. A
    // negative IPSW drops the message only; the zeroing is done and IERR stays set.
    std::fill_n(EM.begin(), std::min(EM.size(), kValues), 0.0f);
    if (IPSW < 0) return;
    fio::write(IW, "(/,' *** ERROR RETURN FROM BEAM_GLOBAL_MASS ***',/,'     ERROR FLAG =',I3,/,'     ELEMENT ',I6,' IN ERROR')",
               IERR, IEL);
}

// The data of BEAM_GLOBAL_MASS that its steps cannot work with: -1 for the geometry, -2 for the
// arrays and the hydrodynamic data, 0 when all is usable. NP receives the number of end points.
int unusable_data(std::span<float> EM, std::span<const float> HYD, std::span<const float> X,
                  std::span<const float> Y, std::span<const float> Z, std::span<const float> ECC, long& NP) {
    NP = 0;
    if (EM.size() < kValues || X.size() < 3 || Y.size() < 3 || Z.size() < 3 || ECC.size() < 6 || HYD.size() < 4)
        return -2;
    const Vec3 p1 = point(X, Y, Z, 0), p2 = point(X, Y, Z, 1), p3 = point(X, Y, Z, 2);
    const Vec3 a = difference(p2, p1);
    const float L = norm(a);
    if (L == 0.0f) return -1;
    const Vec3 e = {a[0] / L, a[1] / L, a[2] / L};
    // The third point sets the direction of the local axes, so it must lie off the line through
    // the ends. NaN coordinates pass both zero tests and end as -3 in the finite test of
    // BEAM_GLOBAL_MASS.
    if (norm(cross(difference(p3, p1), e)) == 0.0f) return -1;

    // Bounding the value before rounding keeps 4 + 7 * NP, at most about 7e8, inside a 32-bit
    // long.
    if (!std::isfinite(HYD[3]) || std::fabs(HYD[3]) > 1e8f) return -2;
    NP = std::lround(HYD[3]);
    // A count of zero or less means no hydrodynamic mass and is not an error.
    if (NP <= 0) return 0;
    // HYD holds 4 leading values, NP stations, 3 NP intensities and 3 NP work values, so NP = 3
    // needs 4 + 21 = 25.
    if (4 + 7 * NP > static_cast<long>(HYD.size())) return -2;
    // Stations must rise strictly because BHYC35 divides by the distance between neighbours. The
    // negated comparison refuses NaN as well.
    for (long k = 1; k < NP; ++k)
        if (!(HYD[static_cast<std::size_t>(4 + k)] > HYD[static_cast<std::size_t>(3 + k)])) return -2;
    return 0;
}

}  // namespace

void BEAM_GLOBAL_MASS(std::span<float> EM, std::span<float> HYD, std::span<const float> X, std::span<const float> Y,
                      std::span<const float> Z, float AREA, float ITOR, float RO, std::span<const float> ECC, int IAX,
                      int IEL, int IW, int IPSW, int& IERR) {
    long NP = 0;
    IERR = unusable_data(EM, HYD, X, Y, Z, ECC, NP);
    if (IERR != 0) {
        report_failure(EM, IERR, IEL, IW, IPSW);
        return;
    }

    const ColumnMatrix<float> em(EM, kOrder);
    const float L = norm(difference(point(X, Y, Z, 1), point(X, Y, Z, 0)));
    BELS35(EM, L, RO, AREA, ITOR, IEL, IW, IPSW);
    // Has to stand between the two mass steps: BELS35 would overwrite the zeros, and the axial
    // terms that BHYC35 adds are to remain.
    if (IAX == 1)
        for (int k = 1; k <= kOrder; ++k) em(1, k) = em(7, k) = em(k, 1) = em(k, 7) = 0.0f;

    std::array<float, 9> T{};
    BEAM_LOCAL_AXES(T, X, Y, Z);

    if (NP > 0) {
        const auto np = static_cast<std::size_t>(NP);
        // For NP = 3, S is HYD[4] to HYD[6], Q is HYD[7] to HYD[15] and W is HYD[16] to HYD[24].
        // BHYC35 overwrites W, so HYD cannot be const.
        const std::span<float> S = HYD.subspan(4, np), Q = HYD.subspan(4 + np, 3 * np), W = HYD.subspan(4 + 4 * np, 3 * np);
        // NP points bound NP - 1 subelements. A single point gives 0, for which BHYC35 returns
        // with EM unchanged.
        BHYC35(EM, Q, W, S, T, L, static_cast<int>(NP) - 1, IEL, IW, IPSW);
    }

    float offsets = 0.0f;
    for (std::size_t k = 0; k < 6; ++k) offsets += std::fabs(ECC[k]);
    // Offsets adding up to no more than 1e-5 of the length are skipped, which is 0.0001 for a
    // length of 10.
    if (offsets > 1e-5f * L) BEAM_END_ECCENTRICITY(EM, ECC, kOrder);

    // Follows the eccentricity step because the offsets are applied along the local axes.
    BEAM_ROTATE_TO_GLOBAL(EM, T, kOrder);

    // Catches NaN and overflow from the steps above; the zeroing in report_failure keeps such
    // values from the caller.
    if (!std::all_of(EM.begin(), EM.begin() + kValues, [](float v) { return std::isfinite(v); })) {
        IERR = -3;
        report_failure(EM, IERR, IEL, IW, IPSW);
        return;
    }

    if (IPSW >= 4) {
        fio::write(IW, "(//,'   GLOBAL MASS MATRIX FOR ELEMENT NO',I5)", IEL);
        PRINT_MATRIX(EM, kOrder, kOrder, IW);
    }
}

// Builds the local axes: x from the first end to the second, y as the product of the direction to
// the third point with x, and z as x times y. Ends at (0,0,0) and (2,0,0) with a third point
// (0,0,1) give the identity, so the third point lies on the positive z side. The ends must differ
// and the third point must be off their line, or a division by zero follows; BEAM_GLOBAL_MASS
// checks this first.
void BEAM_LOCAL_AXES(std::span<float> T, std::span<const float> X, std::span<const float> Y, std::span<const float> Z) {
    if (!element_array_fits(SAFE.IW, "BEAM_LOCAL_AXES", "T", 9, T.size()) ||
        !element_array_fits(SAFE.IW, "BEAM_LOCAL_AXES", "X, Y, Z", 3, std::min({X.size(), Y.size(), Z.size()})))
        return;
    const Vec3 p1 = point(X, Y, Z, 0);
    const Vec3 a = difference(point(X, Y, Z, 1), p1);
    const float L = norm(a);
    const Vec3 e = {a[0] / L, a[1] / L, a[2] / L};
    const Vec3 v = difference(point(X, Y, Z, 2), p1);
    Vec3 y = cross(v, e);
    const float ny = norm(y);
    for (float& c : y) c /= ny;
    Vec3 z = cross(e, y);
    const float nz = norm(z);
    for (float& c : z) c /= nz;
    const ColumnMatrix<float> t(T, 3);
    // The axes become the rows of T, so T turns global components into local ones;
    // BEAM_ROTATE_TO_GLOBAL relies on this.
    for (int j = 1; j <= 3; ++j) {
        t(1, j) = e[static_cast<std::size_t>(j - 1)];
        t(2, j) = y[static_cast<std::size_t>(j - 1)];
        t(3, j) = z[static_cast<std::size_t>(j - 1)];
    }
}

void BELS35(std::span<float> EM, float L, float RO, float AREA, float ITOR, int IEL, int IW, int IPSW) {
    if (!element_array_fits(IW, "BELS35", "EM", kValues, EM.size())) return;
    if (IPSW >= 3) {
        fio::write(IW, "(///,' ENTERING BELS35 FOR ELEMENT ',I5,' :')", IEL);
        fio::write(IW,
                   "(/,'       ITOR = ',E12.5,/,'       AREA = ',E12.5,/,'       RO   = ',E12.5,/,"
                   "'       L    = ',E12.5)",
                   ITOR, AREA, RO, L);
    }
    std::fill(EM.begin(), EM.begin() + kValues, 0.0f);
    const ColumnMatrix<float> em(EM, kOrder);
    // Mass of the whole element. The coefficients below return it for a rigid shift: 2/3 + 2/6 = 1
    // along the axis and 26/35 + 18/70 = 1 across it.
    const float m = RO * AREA * L;
    const float mL = m * L;
    const float mLL = m * L * L;
    const float torsion = RO * ITOR * L;
    // Fills both triangles at once; couplings not set here stay zero from the fill above. The term
    // (3, 5) is negative where (2, 6) is positive, because a positive rotation about y lowers z
    // along the beam.
    auto set = [&](int i, int j, float v) { em(i, j) = em(j, i) = v; };

    set(1, 1, m / 3.0f);
    set(7, 7, m / 3.0f);
    set(1, 7, m / 6.0f);
    for (int k : {2, 3, 8, 9}) set(k, k, 13.0f * m / 35.0f);
    set(2, 8, 9.0f * m / 70.0f);
    set(3, 9, 9.0f * m / 70.0f);
    set(2, 6, 11.0f * mL / 210.0f);
    set(3, 5, -11.0f * mL / 210.0f);
    set(8, 12, -11.0f * mL / 210.0f);
    set(9, 11, 11.0f * mL / 210.0f);
    set(2, 12, -13.0f * mL / 420.0f);
    set(6, 8, 13.0f * mL / 420.0f);
    set(3, 11, 13.0f * mL / 420.0f);
    set(5, 9, -13.0f * mL / 420.0f);
    set(4, 4, torsion / 3.0f);
    set(10, 10, torsion / 3.0f);
    set(4, 10, torsion / 6.0f);
    for (int k : {5, 6, 11, 12}) set(k, k, mLL / 105.0f);
    set(5, 11, -mLL / 140.0f);
    set(6, 12, -mLL / 140.0f);

    if (IPSW >= 3) {
        fio::write(IW, "(//,'   LOCAL ELEMENT MASS MATRIX (BEFORE TRANSFORMATION):')");
        PRINT_MATRIX(EM, kOrder, kOrder, IW);
    }
    if (IPSW >= 2) fio::write(IW, "(/,' LEAVING BELS35 FOR ELEMENT ',I5)", IEL);
}

void BHYC35(std::span<float> EM, std::span<const float> Q, std::span<float> W, std::span<const float> S,
            std::span<const float> T, float BL, int NSE, int ID, int IW, int IPSW) {
    if (NSE < 1) return;
    const long long points = static_cast<long long>(NSE) + 1;
    if (!element_array_fits(IW, "BHYC35", "EM", kValues, EM.size()) ||
        !element_array_fits(IW, "BHYC35", "Q", 3 * points, Q.size()) ||
        !element_array_fits(IW, "BHYC35", "W", 3 * points, W.size()) ||
        !element_array_fits(IW, "BHYC35", "S", points, S.size()) ||
        !element_array_fits(IW, "BHYC35", "T", 9, T.size()))
        return;

    if (IPSW >= 3) fio::write(IW, "(//,' ENTRING SUBROUTINE BHYC35')");
    if (IPSW >= 4)
        fio::write(IW,
                   "(' WITH INPUT PARAMETERS',/,' BL     =',E10.3,/,' NSE    =',I8,/,' ID     =',I8,/,"
                   "' IW     =',I8,/,' IPSW   =',I8)",
                   BL, NSE, ID, IW, IPSW);
    if (IPSW >= 5) {
        fio::write(IW, "(//,' EXISTING MASSMATRIX IN LOCAL COORDINATE SYSTEM')");
        PRINT_MATRIX(EM, kOrder, kOrder, IW);
        fio::write(IW, "(//,' ADDED MASS INTENSITIES IN GLOBAL COORDINATE SYSTEM')");
        PRINT_MATRIX(Q, static_cast<int>(3 * points), 1, IW);
        fio::write(IW, "(//,' RELATIVE COORDINATES OF SUBELEMENTS ENDPOINTS')");
        PRINT_MATRIX(S, static_cast<int>(points), 1, IW);
        fio::write(IW, "(//,' TRANSFORMATION MATRIX BETWEEN THE COORDINATE SYSTEMS')");
        PRINT_MATRIX(T, 3, 3, IW);
    }

    // The integration reads a copy of the intensities.
    std::copy_n(Q.begin(), 3 * points, W.begin());
    // Component j at point k, both counted from 1: q(2, 3) is W[7].
    auto q = [&](int j, int k) { return W[static_cast<std::size_t>(3 * (k - 1) + (j - 1))]; };
    const ColumnMatrix<float> em(EM, kOrder);

    // Two points integrate a cubic exactly: linear intensity times two linear shape functions.
    constexpr float axial_point = 0.57735026f;
    // Four points are exact up to degree 7, which is linear intensity times two cubic shape
    // functions.
    constexpr std::array<float, 4> transverse_point = {-0.8611363f, -0.33998105f, 0.33998105f, 0.8611363f};
    constexpr std::array<float, 4> transverse_weight = {0.34785485f, 0.65214515f, 0.65214515f, 0.34785485f};
    constexpr std::array<int, 4> z_freedoms = {3, 5, 9, 11};
    constexpr std::array<int, 4> y_freedoms = {2, 6, 8, 12};

    for (int k = 1; k <= NSE; ++k) {
        // Stations are fractions of the length. With BL = 10 and stations 0.2 and 0.6 the
        // subelement runs from 2 to 6, so h = 4, c = 4, g = 2, and the axial points lie near 2.85
        // and 5.15.
        const float sa = S[static_cast<std::size_t>(k - 1)] * BL;
        const float sb = S[static_cast<std::size_t>(k)] * BL;
        const float h = sb - sa;
        const float c = (sa + sb) / 2.0f;
        const float g = h / 2.0f;
        // Linear between the end points: q(j, k) at sa and q(j, k + 1) at sb.
        auto intensity = [&](int j, float s) { return (q(j, k) * (sb - s) + q(j, k + 1) * (s - sa)) / h; };

        float a11 = 0.0f, a17 = 0.0f, a77 = 0.0f;
        for (float sign : {-1.0f, 1.0f}) {
            const float s = c + sign * axial_point * g;
            const float xi = s / BL;
            // Both points of the two-point rule have weight 1, so only the half length g remains.
            const float qw = intensity(1, s) * g;
            a11 += (1.0f - xi) * (1.0f - xi) * qw;
            a17 += (1.0f - xi) * xi * qw;
            a77 += xi * xi * qw;
        }
        em(1, 1) += a11;
        em(1, 7) += a17;
        em(7, 1) += a17;
        em(7, 7) += a77;

        std::array<std::array<float, 4>, 4> sum_y{}, sum_z{};
        for (std::size_t p = 0; p < 4; ++p) {
            const float s = c + transverse_point[p] * g;
            const float w = transverse_weight[p] * g;
            const float xi = s / BL;
            const float H1 = 1.0f - 3.0f * xi * xi + 2.0f * xi * xi * xi;
            // Cubic beam functions in the order shift and rotation of the first end, then of the
            // second, signed for bending in the local x-z plane. A uniform intensity over the
            // whole length reproduces the BELS35 coefficients, such as 13/35 for a shift.
            const std::array<float, 4> f = {H1, -s * (1.0f - xi) * (1.0f - xi), 1.0f - H1, s * xi * (1.0f - xi)};
            const float qy = intensity(2, s) * w, qz = intensity(3, s) * w;
            for (std::size_t a = 0; a < 4; ++a)
                for (std::size_t b = 0; b < 4; ++b) {
                    sum_y[a][b] += f[a] * f[b] * qy;
                    sum_z[a][b] += f[a] * f[b] * qz;
                }
        }
        // Freedoms 4 and 10 are in neither list, so the added mass leaves torsion alone.
        for (std::size_t a = 0; a < 4; ++a)
            for (std::size_t b = 0; b < 4; ++b) {
                em(z_freedoms[a], z_freedoms[b]) += sum_z[a][b];
                // For local y the rotation about z turns the other way: a product with exactly one
                // of the rotational functions changes sign.
                const bool one_rotation = (a % 2 == 1) != (b % 2 == 1);
                em(y_freedoms[a], y_freedoms[b]) += one_rotation ? -sum_y[a][b] : sum_y[a][b];
            }
    }

    if (IPSW >= 3) fio::write(IW, "(//,' LEAVING SUBROUTINE BHYC35')");
    if (IPSW >= 5) {
        fio::write(IW, "(//,' WITH OUTPUT PARAMETERS',///,' UPDATED MASSMATRIX IN LOCAL COORDINATE SYSTEM')");
        PRINT_MATRIX(EM, kOrder, kOrder, IW);
    }
}

// Applies the offsets as a congruence, rows first and then columns, which keeps a symmetric EM
// symmetric. ECC holds x, y, z of the first end and then of the second. For an order above 12 only
// the first 12 freedoms get offset terms.
void BEAM_END_ECCENTRICITY(std::span<float> EM, std::span<const float> ECC, int N) {
    if (N < kOrder) {
        fio::write(SAFE.IW, "(A,I0,A)", " *** ERROR: BEAM_END_ECCENTRICITY: order ", N, " is below 12");
        return;
    }
    if (!element_array_fits(SAFE.IW, "BEAM_END_ECCENTRICITY", "EM", matrix_extent(N, N, N), EM.size()) ||
        !element_array_fits(SAFE.IW, "BEAM_END_ECCENTRICITY", "ECC", 6, ECC.size()))
        return;
    const float a = ECC[0], b = ECC[1], c = ECC[2], d = ECC[3], e = ECC[4], f = ECC[5];
    const ColumnMatrix<float> em(EM, N);
    for (int k = 1; k <= N; ++k) {
        em(4, k) += c * em(2, k) - b * em(3, k);
        em(5, k) += a * em(3, k) - c * em(1, k);
        em(6, k) += b * em(1, k) - a * em(2, k);
        em(10, k) += f * em(8, k) - e * em(9, k);
        em(11, k) += d * em(9, k) - f * em(7, k);
        em(12, k) += e * em(7, k) - d * em(8, k);
    }
    // Must see the rows already updated, as the squared offset terms arise here. With a mass m at
    // (2, 2) and a = 0.5, the row pass makes (6, 2) = -0.5 m and this pass makes (6, 6) = 0.25 m.
    for (int k = 1; k <= N; ++k) {
        em(k, 4) += c * em(k, 2) - b * em(k, 3);
        em(k, 5) += a * em(k, 3) - c * em(k, 1);
        em(k, 6) += b * em(k, 1) - a * em(k, 2);
        em(k, 10) += f * em(k, 8) - e * em(k, 9);
        em(k, 11) += d * em(k, 9) - f * em(k, 7);
        em(k, 12) += e * em(k, 7) - d * em(k, 8);
    }
}

// Replaces each 3 by 3 block B by the product of T transposed, B and T. EM must be symmetric:
// blocks below the diagonal are not read but overwritten with the mirrored result.
void BEAM_ROTATE_TO_GLOBAL(std::span<float> EM, std::span<const float> T, int N) {
    if (N < 3 || N % 3 != 0) {
        fio::write(SAFE.IW, "(A,I0,A)", " *** ERROR: BEAM_ROTATE_TO_GLOBAL: order ", N, " is not a positive multiple of 3");
        return;
    }
    if (!element_array_fits(SAFE.IW, "BEAM_ROTATE_TO_GLOBAL", "EM", matrix_extent(N, N, N), EM.size()) ||
        !element_array_fits(SAFE.IW, "BEAM_ROTATE_TO_GLOBAL", "T", 9, T.size()))
        return;
    const ColumnMatrix<float> em(EM, N);
    const ColumnMatrix<const float> t(T, 3);
    const int blocks = N / 3;
    for (int bi = 1; bi <= blocks; ++bi)
        for (int bj = bi; bj <= blocks; ++bj) {
            const int r0 = 3 * (bi - 1), c0 = 3 * (bj - 1);
            // A copy is needed because the result goes back into the same places. For a diagonal
            // block the upper entries are taken from the lower triangle.
            float B[3][3];
            for (int p = 1; p <= 3; ++p)
                for (int q = 1; q <= 3; ++q)
                    B[p - 1][q - 1] = (bi == bj && q > p) ? em(r0 + q, c0 + p) : em(r0 + p, c0 + q);
            float R[3][3];
            for (int r = 1; r <= 3; ++r)
                for (int s = 1; s <= 3; ++s) {
                    float v = 0.0f;
                    for (int p = 1; p <= 3; ++p)
                        for (int q = 1; q <= 3; ++q) v += t(p, r) * B[p - 1][q - 1] * t(q, s);
                    R[r - 1][s - 1] = v;
                }
            for (int r = 1; r <= 3; ++r)
                for (int s = 1; s <= 3; ++s) {
                    // A diagonal block is stored symmetric from its lower triangle's result.
                    const float v = (bi == bj && s > r) ? R[s - 1][r - 1] : R[r - 1][s - 1];
                    em(r0 + r, c0 + s) = v;
                    // For N = 12, the block of rows 1 to 3 and columns 10 to 12 is also written to
                    // rows 10 to 12 and columns 1 to 3.
                    em(c0 + s, r0 + r) = v;
                }
        }
}

}  // namespace tuvel
