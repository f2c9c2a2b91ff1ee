/*
 * Replaces quadratic drag on a member by a part linear in the wave velocity plus a constant part,
 * so that a frequency-domain solution can use it. MORF84 selects the method by LINMET. Method 1
 * goes through EQCOEF, which interpolates velocity variances at the elevation, and
 * STOCHASTIC_LINEARISATION, whose steps communicate through STOCHASTIC_LINEARISATION_WORK and must
 * run in order. Method 2 works from a regular wave's amplitudes and averages the drag with current
 * over a cycle. MORF84 then scales the results by wave amplitude or current velocity and adds the
 * inertia terms.
 */
#include "loads/integration/drag_linearisation.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "loads/drivers/frequency_step_state.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/buoyancy_areas.hpp"
#include "loads/integration/error_return.hpp"
#include "loads/integration/transfer_factors.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/sea/velocity_moment_table.hpp"

namespace tuvel {

// Nodes on the interval -1 to 1, paired by index with the weights below, so neither table may be
// reordered alone.
const std::array<float, 11> GAUSS_LEGENDRE_11_NODES = {
    -0.9782286581f, -0.8870625998f, -0.7301520056f, -0.5190961292f, -0.2695431560f, 0.0f,
    0.2695431560f,  0.5190961292f,  0.7301520056f,  0.8870625998f,  0.9782286581f};
// The weights add up to 2, the length of the interval; the cycle mean in MORF84 relies on this for
// its factor 0.5.
const std::array<float, 11> GAUSS_LEGENDRE_11_WEIGHTS = {
    0.0556685671f, 0.1255803695f, 0.1862902109f, 0.2331937646f, 0.2628045445f, 0.2729250868f,
    0.2628045445f, 0.2331937646f, 0.1862902109f, 0.1255803695f, 0.0556685671f};
// Nodes for integrals weighted by exp(-x * x). They need scaling by the square root of 2 and the
// standard deviation before they stand for a normal variable.
const std::array<float, 20> GAUSS_HERMITE_20_NODES = {
    -5.3874808900f, -4.6036824496f, -3.9447640401f, -3.3478545674f, -2.7888060584f, -2.2549740021f,
    -1.7385377121f, -1.2340762154f, -0.7374737285f, -0.2453407083f, 0.2453407083f,  0.7374737285f,
    1.2340762154f,  1.7385377121f,  2.2549740021f,  2.7888060584f,  3.3478545674f,  3.9447640401f,
    4.6036824496f,  5.3874808900f};
// The weights add up to the square root of pi, so a double sum over them needs division by pi to
// become a mean.
const std::array<float, 20> GAUSS_HERMITE_20_WEIGHTS = {
    2.229393645534e-13f, 4.399340992273e-10f, 1.086069370769e-07f, 7.802556478532e-06f, 2.283386360164e-04f,
    3.243773342238e-03f, 2.481052088746e-02f, 1.090172060200e-01f, 2.866755053628e-01f, 4.622436696006e-01f,
    4.622436696006e-01f, 2.866755053628e-01f, 1.090172060200e-01f, 2.481052088746e-02f, 3.243773342238e-03f,
    2.283386360164e-04f, 7.802556478532e-06f, 1.086069370769e-07f, 4.399340992273e-10f, 2.229393645534e-13f};

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;

std::array<float, 3> row(const Table2<float, 3, 3>& m, int i) { return {m(i, 1), m(i, 2), m(i, 3)}; }

float dot(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    float s = 0.0f;
    VECTOR_DOT_PRODUCT(a, b, s);
    return s;
}

// x' S x of a symmetric 3 x 3 matrix.
float quadratic_form(const Table2<float, 3, 3>& s, const std::array<float, 3>& x) {
    // With a covariance matrix this is the variance of the velocity component along x. The sum
    // uses all nine entries, so both triangles of the matrix must be filled.
    float q = 0.0f;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) q += x[i - 1] * s(i, j) * x[j - 1];
    return q;
}

}  // namespace

// Builds a right-handed set of unit axes as the rows of R, with the member axis first. EVEC must
// have unit length. For a vertical member (0, 0, 1) the other rows become (0, -1, 0) and (1, 0,
// 0).
void MEMBER_FRAME() {
    StochasticLinearisationWork& w = STOCHASTIC_LINEARISATION_WORK;
    const std::array<float, 3> e1 = w.EVEC;
    std::array<float, 3> t = {1.0f, 0.0f, 0.0f};
    std::array<float, 3> e2{};
    VECTOR_CROSS_PRODUCT(t, e1, e2);
    // The squared length is the squared sine of the angle to global x. Below 0.1, within about 18
    // degrees, the cross product is too short to give a good direction; global y is then far from
    // parallel and takes over.
    if (dot(e2, e2) < 0.1f) {
        t = {0.0f, 1.0f, 0.0f};
        VECTOR_CROSS_PRODUCT(t, e1, e2);
    }
    const float n = std::sqrt(dot(e2, e2));
    for (float& c : e2) c /= n;
    std::array<float, 3> e3{};
    // The product of two perpendicular unit vectors already has unit length, so no scaling
    // follows.
    VECTOR_CROSS_PRODUCT(e1, e2, e3);
    for (int j = 1; j <= 3; ++j) {
        w.R(1, j) = e1[j - 1];
        w.R(2, j) = e2[j - 1];
        w.R(3, j) = e3[j - 1];
    }
}

// Forms R S R', the covariance in member axes. Entries (2,2) and (3,3) are then the variances
// across the member and (2,3) their covariance, which the next step removes.
void ROTATE_COVARIANCE() {
    StochasticLinearisationWork& w = STOCHASTIC_LINEARISATION_WORK;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            float s = 0.0f;
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l) s += w.R(i, k) * w.S(k, l) * w.R(j, l);
            w.SP(i, j) = s;
        }
}

// Turns the two normal axes about the member until the velocities along them are uncorrelated. The
// moment integration depends on this, since it multiplies two separate normal distributions. Here
// d is the tangent of the turning angle.
void NORMAL_PRINCIPAL_AXES() {
    StochasticLinearisationWork& w = STOCHASTIC_LINEARISATION_WORK;
    const float b = 2.0f * w.SP(2, 3);
    float d = 0.0f;
    // With no covariance the axes are already principal, and d = 0 leaves them unturned.
    if (b != 0.0f) {
        const float e = (w.SP(3, 3) - w.SP(2, 2)) / b;
        if (std::fabs(e) <= 100000.0f) {
            // A root of d * d - 2 * e * d - 1 = 0, the condition for zero covariance. Equal
            // variances give e = 0 and d = 1, a turn of 45 degrees.
            d = std::sqrt(e * e + 1.0f) + e;
        } else {
            // For large ratios the other form could subtract two almost equal numbers and lose the
            // small tangent. Working with the reciprocal gives a root of the same equation without
            // that cancellation or squaring e.
            const float r = 1.0f / e;
            d = -r / (std::sqrt(r * r + 1.0f) + 1.0f);
        }
    }
    const float c = 1.0f / std::sqrt(d * d + 1.0f);
    const float s = d * c;
    // Row 1 stays the member axis. Rows 2 and 3 are the principal directions in global components,
    // so they can be applied directly to the global U and S.
    for (int j = 1; j <= 3; ++j) {
        w.Q(1, j) = w.R(1, j);
        w.Q(2, j) = c * w.R(2, j) + s * w.R(3, j);
        w.Q(3, j) = -s * w.R(2, j) + c * w.R(3, j);
    }
}

// Gives the mean and standard deviation of the velocity along each principal normal axis. The
// component along the member is left out, as it takes no part in normal drag.
void NORMAL_VELOCITY_STATISTICS() {
    StochasticLinearisationWork& w = STOCHASTIC_LINEARISATION_WORK;
    const std::array<float, 3> p1 = row(w.Q, 2), p2 = row(w.Q, 3);
    w.M1 = dot(p1, w.U);
    w.M2 = dot(p2, w.U);
    // Rounding can leave a zero variance slightly negative, which would make the square root a
    // NaN.
    w.S1 = std::sqrt(std::max(0.0f, quadratic_form(w.S, p1)));
    w.S2 = std::sqrt(std::max(0.0f, quadratic_form(w.S, p2)));
}

// Computes the means of r cubed, u1 * r and u2 * r, where r is the normal speed, over 20 by 20
// combinations of velocities. With zero deviations every combination is the mean velocity: means 3
// and 4 give r = 5 and moments 125, 15 and 20.
void GAUSS_HERMITE_DRAG_MOMENTS() {
    StochasticLinearisationWork& w = STOCHASTIC_LINEARISATION_WORK;
    const float root2 = std::sqrt(2.0f);
    const float tiny = std::numeric_limits<float>::min();
    float m3 = 0.0f, m1 = 0.0f, m2 = 0.0f;
    for (int i = 0; i < 20; ++i) {
        const float u1 = root2 * w.S1 * GAUSS_HERMITE_20_NODES[i] + w.M1;
        for (int j = 0; j < 20; ++j) {
            const float u2 = root2 * w.S2 * GAUSS_HERMITE_20_NODES[j] + w.M2;
            const float r2 = u1 * u1 + u2 * u2;
            // Squares below the smallest normal float count as zero speed.
            const float r = r2 < tiny ? 0.0f : std::sqrt(r2);
            const float c = GAUSS_HERMITE_20_WEIGHTS[i] * GAUSS_HERMITE_20_WEIGHTS[j] / PI;
            m3 += c * r * r * r;
            m1 += c * u1 * r;
            m2 += c * u2 * r;
        }
    }
    w.EU3 = m3;
    w.EU1 = m1;
    w.EU2 = m2;
}

// Least-squares fit of ALFA * u + C to the drag vector u * r: ALFA is the covariance of the drag
// with the velocity divided by the total variance, and C makes the means agree. For one direction
// with unit deviation and no mean flow, ALFA is about 1.6.
void EQUIVALENT_DRAG_COEFFICIENT() {
    StochasticLinearisationWork& w = STOCHASTIC_LINEARISATION_WORK;
    const float v = w.S1 * w.S1 + w.S2 * w.S2;
    // Without velocity variance there is nothing to linearise. ALFA is 0 and C1 and C2 then carry
    // the whole steady drag, 15 and 20 for means of 3 and 4.
    w.ALFA = std::fabs(v) < 1e-20f ? 0.0f : (w.EU3 - (w.M1 * w.EU1 + w.M2 * w.EU2)) / v;
    w.C1 = w.EU1 - w.M1 * w.ALFA;
    w.C2 = w.EU2 - w.M2 * w.ALFA;
}

namespace {

// The last linearisations, whole. A point's velocity statistics do not change with the wave
// frequency, so the frequencies of a heading ask for the same points again; an entry serves only
// inputs that are bit for bit those it was made from, so it holds what the steps would give.
struct LinearisationMemo {
    static constexpr int SIZE = 32;
    std::array<StochasticLinearisationWork, SIZE> work{};
    int used = 0;   // entries filled
    int next = 0;   // entry to fill next
};
LinearisationMemo LINEARISATION_MEMO;

// Unlike the == operator, this tells 0 from -0 and lets identical NaN patterns match.
bool same_bits(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

}  // namespace

// Returns ALFA and the constant vector C in global axes. Either route leaves the complete work
// block filled, so the trace in EQCOEF can print the moments after a reused result too.
void STOCHASTIC_LINEARISATION(std::span<const float, 3> U, const Table2<float, 3, 3>& S,
                              std::span<const float, 3> EVEC, float& ALFA, std::span<float, 3> C) {
    StochasticLinearisationWork& w = STOCHASTIC_LINEARISATION_WORK;
    LinearisationMemo& memo = LINEARISATION_MEMO;
    int found = -1;
    for (int e = 0; e < memo.used && found < 0; ++e) {
        const StochasticLinearisationWork& m = memo.work[static_cast<std::size_t>(e)];
        if (same_bits(m.S.data(), S.data(), sizeof(float) * 9) && same_bits(m.U.data(), U.data(), sizeof(float) * 3) &&
            same_bits(m.EVEC.data(), EVEC.data(), sizeof(float) * 3))
            found = e;
    }
    if (found >= 0) {
        w = memo.work[static_cast<std::size_t>(found)];
    } else {
        // Clears results of the previous point before the inputs go in. Each of the six calls
        // below reads what earlier ones wrote to this block, so their order is fixed.
        w = StochasticLinearisationWork{};
        for (int i = 0; i < 3; ++i) {
            w.U[i] = U[i];
            w.EVEC[i] = EVEC[i];
        }
        w.S = S;
        MEMBER_FRAME();
        ROTATE_COVARIANCE();
        NORMAL_PRINCIPAL_AXES();
        NORMAL_VELOCITY_STATISTICS();
        GAUSS_HERMITE_DRAG_MOMENTS();
        EQUIVALENT_DRAG_COEFFICIENT();
        // Stored only after the last step, so an entry is always complete. The index wraps round,
        // and from the 33rd new result on the oldest entry is overwritten.
        memo.work[static_cast<std::size_t>(memo.next)] = w;
        memo.next = (memo.next + 1) % LinearisationMemo::SIZE;
        memo.used = std::min(memo.used + 1, LinearisationMemo::SIZE);
    }
    ALFA = w.ALFA;
    // C1 and C2 belong to the principal axes; the rows of Q turn them back into global components.
    for (int j = 1; j <= 3; ++j) C[j - 1] = w.C1 * w.Q(2, j) + w.C2 * w.Q(3, j);
}

namespace {

// Values kept aside purely for the trace. WEIGHT, GH and GV remain 0 when an input check fails
// before they are computed.
struct EqcoefInternals {
    int NZ = 0;
    float WEIGHT = 0.0f, GH = 0.0f, GV = 0.0f;
};

void eqcoef_input_dump(int lu, const float& ZH, const float& BETA, std::span<const float, 3> EVEC,
                       std::span<const float, 3> U, int nz) {
    const VelocityMomentTableBlock& t = VELOCITY_MOMENT_TABLE;
    // The level count is printed even when it is out of range, so the number of rows read is
    // limited to what the table can hold.
    const int rows = std::clamp(nz, 0, VELOCITY_LEVELS);
    ADVANCE_LISTING_LINES(7 + rows);
    fio::write(lu, "(A)", "    WITH INPUT PARAMETERS:");
    fio::write(lu, "(A,1PE10.3,A,1PE10.3,A,I3)", "    ZH=", ZH, " BETA=", BETA, " NZ=", nz);
    fio::write(lu, "(A)", "         I U(I)      EVEC(I) ");
    for (int i = 1; i <= 3; ++i) fio::write(lu, "(I10,1PE10.3,1PE10.3)", i, U[i - 1], EVEC[i - 1]);
    fio::write(lu, "(A)", "         I  Z(I)      HPVMO(I)     VPVMO(I)");
    for (int i = 1; i <= rows; ++i) fio::write(lu, "(I10,3(1PE10.3))", i, t.Z(i), t.HPVMO(i), t.VPVMO(i));
}

// Higher print levels add more detail, and an error forces all three blocks out whatever the
// level.
void eqcoef_output_dump(int lu, int level, bool error, const float& ALFA, std::span<const float, 3> CFVEC,
                        const EqcoefInternals& in) {
    if (level > 2 || error) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A)", " LEAVING SUBROUTINE EQCOEF");
    }
    if (level > 3 || error) {
        ADVANCE_LISTING_LINES(6);
        fio::write(lu, "(A)", "    WITH OUTPUT PARAMETERS:");
        fio::write(lu, "(A,1PE10.3)", "    ALFA=", ALFA);
        fio::write(lu, "(A)", "         I  CFVEC(I)");
        for (int i = 1; i <= 3; ++i) fio::write(lu, "(I10,1PE10.3)", i, CFVEC[i - 1]);
    }
    if (level > 7 || error) {
        const StochasticLinearisationWork& w = STOCHASTIC_LINEARISATION_WORK;
        ADVANCE_LISTING_LINES(4);
        fio::write(lu, "(A)", "    INTERNAL PARAMETERS EQCOEF:");
        fio::write(lu, "(A,I3,A,1PE10.3,A,1PE10.3,A,1PE10.3)", "    NZ=", in.NZ, " WEIGHT=", in.WEIGHT,
                   " GH=", in.GH, " GV=", in.GV);
        fio::write(lu, "(A,1PE10.3,A,1PE10.3,A,1PE10.3,A,1PE10.3)", "    M1=", w.M1, " M2=", w.M2, " S1=", w.S1,
                   " S2=", w.S2);
        fio::write(lu, "(A,1PE10.3,A,1PE10.3,A,1PE10.3)", "    EU3=", w.EU3, " EU1=", w.EU1, " EU2=", w.EU2);
    }
}

}  // namespace

// Interpolates the velocity variances at ZH, builds the global covariance for heading BETA and
// linearises the drag. ALFA and CFVEC are zeroed first and stay so on failure. The status is
// written only on failure, so the caller must set it to 0 beforehand.
void EQCOEF(const float& ZH, const float& BETA, std::span<const float, 3> EVEC, std::span<const float, 3> U,
            float& ALFA, std::span<float, 3> CFVEC, int& status) {
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const VelocityMomentTableBlock& t = VELOCITY_MOMENT_TABLE;
    EqcoefInternals in;
    // The number of levels is held as a float; rounding keeps a value such as 4.9999 from becoming
    // 4.
    in.NZ = static_cast<int>(std::lround(t.RNZ));
    ALFA = 0.0f;
    for (float& c : CFVEC) c = 0.0f;

    // Remembers whether the heading was printed, so that an error at a low print level can add it
    // later without printing it twice.
    bool entered = false;
    if (level > 4) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "");
        fio::write(lu, "(A)", " ENTERING SUBROUTINE EQCOEF");
        entered = true;
    }
    if (level > 5) eqcoef_input_dump(lu, ZH, BETA, EVEC, U, in.NZ);

    int ierr = 0;
    // Two levels are the least that can be interpolated between, and a larger count than the table
    // holds would be read past its end.
    if (in.NZ < 2 || in.NZ > VELOCITY_LEVELS) {
        ADVANCE_LISTING_LINES(5);
        fio::write(lu, "(A)", "");
        fio::write(lu, "(A)", " ** ERROR IN SUBROUTINE EQCOEF:");
        fio::write(lu, "(A)", "    SUBROUTINE EQCOEF MUST GET MORE");
        fio::write(lu, "(A)", "    THAN ONE MOMENT OF THE PARTICLE");
        fio::write(lu, "(A)", "    VELOCITY SPECTRUM");
        if (in.NZ > VELOCITY_LEVELS) runtime::write_limit_error("VELOCITY_MOMENT_TABLE", VELOCITY_LEVELS, in.NZ);
        ierr = -1;
    } else {
        // Finds the first level above ZH and falls back on the top one. Levels -20, -10, 0 with ZH
        // = -12 give i = 2.
        int i = in.NZ;
        for (int k = 2; k <= in.NZ; ++k) {
            if (t.Z(k) > ZH) {
                i = k;
                break;
            }
        }
        // For increasing levels this is true only below the lowest one. Heights there are refused,
        // whereas those above the top are accepted.
        if (ZH < t.Z(i - 1)) {
            ADVANCE_LISTING_LINES(6);
            fio::write(lu, "(A)", "");
            fio::write(lu, "(A)", " ** ERROR IN SUBROUTINE EQCOEF:");
            fio::write(lu, "(A)", "    ZH GIVEN AS INPUT TO SUBROUTINE EQCOEF");
            fio::write(lu, "(A)", "    IS LESS THAN LOWEST Z-LEVEL WHERE HORIZONTAL-");
            fio::write(lu, "(A)", "    AND VERTICAL- PARTICLE VELOCITY SPECTRUM HAS BEEN");
            fio::write(lu, "(A)", "    CALCULATED IN SUBROUTINE EQINIT");
            ierr = -1;
        } else {
            // The weight belongs to the upper level; -12 between -20 and -10 gives 0.8. Above the
            // top level it is held at 1, so the top values are used without extrapolation.
            in.WEIGHT = ZH > t.Z(i) ? 1.0f : (ZH - t.Z(i - 1)) / (t.Z(i) - t.Z(i - 1));
            in.GH = t.HPVMO(i - 1) + in.WEIGHT * (t.HPVMO(i) - t.HPVMO(i - 1));
            in.GV = t.VPVMO(i - 1) + in.WEIGHT * (t.VPVMO(i) - t.VPVMO(i - 1));
            // GH acts along the heading and is split over global x and y, while GV acts along z.
            // Horizontal and vertical velocities are taken as uncorrelated, so those entries stay
            // 0. At BETA = 0 only (1,1) and (3,3) are filled.
            const float cb = std::cos(BETA), sb = std::sin(BETA);
            Table2<float, 3, 3> s{};
            s(1, 1) = cb * cb * in.GH;
            s(1, 2) = s(2, 1) = sb * cb * in.GH;
            s(2, 2) = sb * sb * in.GH;
            s(3, 3) = in.GV;
            std::array<float, 3> c{};
            STOCHASTIC_LINEARISATION(U, s, EVEC, ALFA, c);
            float ue = 0.0f;
            VECTOR_DOT_PRODUCT(U, EVEC, ue);
            // Removes the component of U along the member and adds the linear term at the mean
            // velocity to the constant. By the construction of C1 and C2 the sum is the mean of
            // the quadratic drag, before coefficient and density are applied.
            for (int j = 0; j < 3; ++j) CFVEC[j] = ALFA * (U[j] - ue * EVEC[j]) + c[j];
        }
    }

    const bool error = ierr < 0;
    if (error) {
        status = ierr;
        WRITE_ERROR_RETURN("EQCOEF", ierr);
        if (!entered) {
            ADVANCE_LISTING_LINES(2);
            fio::write(lu, "(A)", "");
            fio::write(lu, "(A)", " ENTERING SUBROUTINE EQCOEF");
        }
        // Above level 5 the inputs were already printed on entry, so this prints them just once
        // for an error.
        if (level <= 5) eqcoef_input_dump(lu, ZH, BETA, EVEC, U, in.NZ);
    }
    eqcoef_output_dump(lu, level, error, ALFA, CFVEC, in);
}

namespace {

void write_vectors(int lu, const char* a, std::span<const float, 3> x, const char* b, std::span<const float, 3> y) {
    fio::write(lu, "(A,3G11.4,A,3G11.4)", a, x[0], x[1], x[2], b, y[0], y[1], y[2]);
}

}  // namespace

// Works in member axes, where component 2 runs along the member and stays 0 in all five results.
// HRFD and HIFD are the real and imaginary wave drag, HCFD the current drag, HRFI and HIFI the
// inertia. The kinematics in TRANSFER_FACTORS and the coefficients in MEMBER_STATE must be in
// place before the call. The status is written only on failure.
void MORF84(std::span<const float, 3> XYZS, const float& DS_INERT, const float& DSDR, std::span<float, 3> HRFD,
            std::span<float, 3> HIFD, std::span<float, 3> HCFD, std::span<float, 3> HRFI, std::span<float, 3> HIFI,
            int& status) {
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const int linmet = RUN_CONTROL.LINMET;
    const int ictab = SEA_STEP_STATE.ICUR;
    // The loop copies spans, not data, so this zeroes the caller's arrays.
    for (auto v : {HRFD, HIFD, HCFD, HRFI, HIFI})
        for (float& c : v) c = 0.0f;
    if (level >= 7) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "");
        fio::write(lu, "(A)", " ENTERING SUBROUTINE MORF84");
    }
    if (level >= 8) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu, "(A,I2,A,I2,A,3G11.4,A,G10.4,A,G10.4)", "    LINMET=", linmet, " ICTAB=", ictab, " XYZS:",
                   XYZS[0], XYZS[1], XYZS[2], " DIAM_INERT=", DS_INERT, " DSDR=", DSDR);
    }

    MemberStateBlock& ms = MEMBER_STATE;
    TransferFactorsBlock& tf = TRANSFER_FACTORS;
    const auto& cvel = MEMBER_KINEMATICS.CVEL;
    const float rho = PHYSICAL_CONSTANTS.RHOW4;
    const float q = 0.5f * rho * DSDR;
    int ierr = 0;

    if (linmet == 1) {
        const float beta = std::atan2(ms.SINB, ms.COSB);
        FREQUENCY_STEP_STATE.STEP_HEADING = beta;
        std::array<float, 3> evec{}, u{}, cf{};
        for (int j = 1; j <= 3; ++j) {
            // Row 2 of ROTM is the member axis in global components. The current is held in member
            // axes and is turned by ROTINV, because EQCOEF works globally.
            evec[j - 1] = ms.ROTM(2, j);
            for (int k = 1; k <= 3; ++k) u[j - 1] += ms.ROTINV(j, k) * cvel(k);
        }
        float alfa = 0.0f;
        EQCOEF(XYZS[2], beta, evec, u, alfa, cf, ierr);
        if (ierr < 0) {
            // Brings every failure of EQCOEF to -1, keeping -2 for an unknown method.
            ierr = -1;
        } else {
            std::array<float, 3> cfm{};
            // Turns the mean drag vector back into member axes, where the coefficients for
            // directions 1 and 3 apply.
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) cfm[i - 1] += ms.ROTM(i, j) * cf[j - 1];
            // The wave drag keeps the phase of the wave velocity, as ALFA is real; the current
            // part comes from the mean vector alone.
            HRFD[0] = tf.CWVEL[0].real() * alfa * ms.CD1 * q;
            HIFD[0] = tf.CWVEL[0].imag() * alfa * ms.CD1 * q;
            HCFD[0] = ms.CD1 * q * cfm[0];
            HRFD[2] = tf.CWVEL[2].real() * alfa * ms.CD3 * q;
            HIFD[2] = tf.CWVEL[2].imag() * alfa * ms.CD3 * q;
            HCFD[2] = ms.CD3 * q * cfm[2];
        }
    } else if (linmet == 2) {
        const float k = FREQUENCY_STEP_STATE.STEP_WAVE_NUMBER;
        // Phase of the wave at the point, from its horizontal distance along the heading.
        const float p = k * (XYZS[0] * ms.COSB + XYZS[1] * ms.SINB);
        const float kp = std::cos(p);
        if (ictab >= 1) {
            // Cycle mean of the drag with the current, from the kinematics at phase 0 of the level.
            const TransferFactorsBlock saved = tf;
            const std::array<float, 3> origin = {0.0f, 0.0f, XYZS[2]};
            int werr = 0;
            WVAF84(origin, werr);
            const std::array<std::complex<float>, 3> v = tf.CWVEL;
            // WVAF84 leaves its kinematics in the shared block. The values of the real point are
            // put back at once, also after a failure, since the drag and inertia terms below still
            // need them.
            tf = saved;
            if (werr < 0) ierr = -1;
            for (int axis : {1, 3}) {
                if (ierr < 0) break;
                const float a = q * (axis == 1 ? ms.CD1 : ms.CD3);
                const std::complex<float> vj = v[axis - 1];
                float sum = 0.0f;
                for (int n = 0; n < 11; ++n) {
                    // Maps the nodes from -1 to 1 onto one full cycle, -pi to pi.
                    const float th = PI * GAUSS_LEGENDRE_11_NODES[n];
                    const float ct = std::cos(th), st = std::sin(th);
                    const float ux = v[0].real() * ct - v[0].imag() * st + cvel(1);
                    const float uz = v[2].real() * ct - v[2].imag() * st + cvel(3);
                    const float s = std::sqrt(ux * ux + uz * uz);
                    // The oscillating and steady shares are formed apart for the trace. Their sum
                    // is the factor a times the speed times the total velocity along this axis.
                    const float fdo = a * s * (vj.real() * ct - vj.imag() * st);
                    const float fdc = a * s * cvel(axis);
                    const float fpd = fdo + fdc;
                    sum += GAUSS_LEGENDRE_11_WEIGHTS[n] * fpd;
                    if (level == 10) {
                        ADVANCE_LISTING_LINES(1);
                        fio::write(lu, "(A,I1,A,I2,A,G10.4,A,G10.4,A,G10.4)", "    MORF84: K=", axis, " IWT=", n - 5,
                                   " FDO=", fdo, " FDC=", fdc, " FPD=", fpd);
                    }
                }
                // The weights add up to 2, so half the sum is the cycle mean; a constant drag
                // would come back unchanged.
                HCFD[axis - 1] = 0.5f * sum;
            }
        }
        if (ierr == 0) {
            // Wave velocity in global axes, which separates the horizontal motion from the
            // vertical one, a quarter cycle apart.
            std::array<std::complex<float>, 3> g{};
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) g[i - 1] += ms.ROTINV(i, j) * tf.CWVEL[j - 1];
            float qx = 0.0f, qy = 0.0f, o = 0.0f;
            if (std::fabs(kp) > 1e-6f) {
                // Dividing by the cosine of the phase recovers the amplitudes. The horizontal
                // velocity varies as exp(-ip), and the vertical as exp(-i(p + pi/2)), whose
                // imaginary part is minus the amplitude times cos p.
                qx = g[0].real() / kp;
                qy = g[1].real() / kp;
                o = -g[2].imag() / kp;
            }
            // Splits the horizontal amplitude over member directions 1 and 3, with e its size
            // normal to the member. The next lines do the same for the vertical amplitude with c.
            const float ai = ms.ROTM(1, 1) * qx + ms.ROTM(1, 2) * qy;
            const float aj = ms.ROTM(3, 1) * qx + ms.ROTM(3, 2) * qy;
            const float e = std::sqrt(ai * ai + aj * aj);
            const float ad = ms.ROTM(1, 3) * o;
            const float ap = ms.ROTM(3, 3) * o;
            const float c = std::sqrt(ad * ad + ap * ap);
            const float qxd = q * ms.CD1, qzd = q * ms.CD3;
            // Each velocity part is multiplied by its own normal size and given its own phase. At
            // p = 0 the horizontal part is wholly real, and the vertical one appears as -ad * c in
            // the imaginary part.
            HRFD[0] = qxd * (ai * e * std::cos(-p) + ad * c * std::cos(-(p + HALF_PI)));
            HIFD[0] = qxd * (ai * e * std::sin(-p) + ad * c * std::sin(-(p + HALF_PI)));
            HRFD[2] = qzd * (aj * e * std::cos(-p) + ap * c * std::cos(-(p + HALF_PI)));
            HIFD[2] = qzd * (aj * e * std::sin(-p) + ap * c * std::sin(-(p + HALF_PI)));
        }
    } else {
        ierr = -2;
    }

    if (ierr == 0) {
        const float a = FREQUENCY_STEP_STATE.STEP_WAVE_AMPLITUDE;
        for (int j : {0, 2}) {
            HRFD[j] /= a;
            HIFD[j] /= a;
            // The current drag is returned per unit current velocity and, unlike the wave terms,
            // is not divided by wave amplitude. A current component below 1e-6 gives 0, avoiding a
            // division by almost nothing.
            HCFD[j] = std::fabs(cvel(j + 1)) < 1e-6f ? 0.0f : HCFD[j] / cvel(j + 1);
        }
        // Mass of water displaced per unit length: 0.7853982 is pi / 4, so a diameter of 2 gives
        // about 3.14 times the density. It uses the inertia diameter, while the drag used DSDR.
        const float n = rho * 0.7853982f * DS_INERT * DS_INERT;
        HRFI[0] = tf.CWACC[0].real() * ms.CM1 * n / a;
        HIFI[0] = tf.CWACC[0].imag() * ms.CM1 * n / a;
        HRFI[2] = tf.CWACC[2].real() * ms.CM3 * n / a;
        HIFI[2] = tf.CWACC[2].imag() * ms.CM3 * n / a;
    } else {
        // Reached with -1 from a failed calculation or -2 for an unknown method. The scaling and
        // the inertia terms are skipped, so HRFI and HIFI remain 0.
        status = ierr;
        WRITE_ERROR_RETURN("MORF84", ierr);
        if (ierr == -2) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu, "(A,I3)", "     UNKNOWN LINEARIZATION METHOD, LINMET=", linmet);
        }
    }

    // Printed after a failure as well, so each entry line in the listing has its leaving line.
    if (level >= 7) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A)", " LEAVING SUBROUTINE MORF84");
    }
    if (level >= 9) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
        fio::write(lu, "(A,3G11.4,A,3G11.4,A,3G11.4)", "    HRFD: ", HRFD[0], HRFD[1], HRFD[2], " HIFD: ", HIFD[0],
                   HIFD[1], HIFD[2], " HCFD: ", HCFD[0], HCFD[1], HCFD[2]);
        write_vectors(lu, "    HRFI: ", HRFI, " HRFI: ", HIFI);
    }
}

}  // namespace tuvel
