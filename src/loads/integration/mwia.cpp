// Member/wave intersection in the wave plane: the member is a straight segment (s, zeta) there, the
// surface a polyline sampled from the one-wave-length base profile and shifted with time, and the
// crossings are the intersections of the two.
#include "loads/integration/mwia.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>

#include "runtime/listing_messages.hpp"
#include "structure/load_pass_state.hpp"
#include "waves/surface_tables.hpp"

namespace tuvel {

namespace {

constexpr float TWO_PI = 6.2831853f;
constexpr float ON_SURFACE = 0.001f;        // an end this close to the surface lies on it
constexpr float ORIENTATION_ZERO = 1.0e-6f; // a cross product below this is no side
constexpr float CALM_MARGIN = 10.0f;        // calm tables reach this far beyond the member's ends

using Point2 = std::array<float, 2>;

bool calm_sea() { return SEA_STEP_STATE.IWTHE == 9; }

// Side of R with respect to the line P->Q: 1 or 2, 0 when on it.
int orientation(const Point2& P, const Point2& Q, const Point2& R) {
    const float c = (Q[0] - P[0]) * (R[1] - P[1]) - (Q[1] - P[1]) * (R[0] - P[0]);
    if (std::abs(c) < ORIENTATION_ZERO) return 0;
    return c > 0.0f ? 1 : 2;
}

float surface_at(float s) {
    const std::vector<float>& X = WAVE_SURFACE_TABLES.WORK1;
    const std::vector<float>& Y = WAVE_SURFACE_TABLES.WORK2;
    float eta = 0.0f;
    THREE_POINT_INTERPOLATION(MWIA_STATE.NSAMPLE, X, Y, s, eta);
    return eta;
}

// Two-entry calm tables over the member's projection.
bool calm_tables() {
    MwiaStateBlock& m = MWIA_STATE;
    try {
        WAVE_SURFACE_TABLES.WORK1.assign({m.S(1) - CALM_MARGIN, m.S(2) + CALM_MARGIN});
        WAVE_SURFACE_TABLES.WORK2.assign({0.0f, 0.0f});
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR("WORK1", "MWIA_SAMPLE_SURFACE");
        m.NSAMPLE = 0;
        return false;
    }
    m.NSAMPLE = 2;
    return true;
}

void set_list(int N) {
    MwiaStateBlock& m = MWIA_STATE;
    m.N = N;
    m.NPARTS = N - 1;
    m.T.assign(static_cast<std::size_t>(N), 0.0f);
    m.W.assign(static_cast<std::size_t>(N - 1), 0);
    m.t(N) = 1.0f;
}

// x = (distance + pL) + shift for the samples of one wave length; x and distance do not overlap
// (so that the loop runs on vectors: each sample is still its two sums in that order).
void shifted_samples(const float* __restrict distance, float pL, float shift, float* __restrict x) {
    for (int i = 0; i < SURFACE_POINTS; ++i) x[i] = (distance[i] + pL) + shift;
}

}  // namespace

void MWIA_SET_MEMBER(std::span<const float, 3> XE1, std::span<const float, 3> XE2, float A, float B, float T,
                     float L, float BETA, float D) {
    MwiaStateBlock& m = MWIA_STATE;
    for (int k = 1; k <= 3; ++k) {
        m.XE(1, k) = XE1[static_cast<std::size_t>(k - 1)];
        m.XE(2, k) = XE2[static_cast<std::size_t>(k - 1)];
    }
    m.CREST = A;
    m.TROUGH = B;
    m.PERIOD = T;
    m.OMEGA = T > 0.0f ? TWO_PI / T : 0.0f;
    m.WAVE_LENGTH = L;
    m.BETA = BETA;
    m.DEPTH = D;
}

void MWIA_MEMBER_GEOMETRY(int& IDEG) {
    MwiaStateBlock& m = MWIA_STATE;
    IDEG = (m.XE(1, 1) == m.XE(2, 1) && m.XE(1, 2) == m.XE(2, 2) && m.XE(1, 3) == m.XE(2, 3)) ? -1 : 0;
    const float c = std::cos(m.BETA), s = std::sin(m.BETA);
    const float s1 = m.XE(1, 1) * c + m.XE(1, 2) * s;
    const float s2 = m.XE(2, 1) * c + m.XE(2, 2) * s;
    const float zeta1 = m.XE(1, 3) - m.DEPTH, zeta2 = m.XE(2, 3) - m.DEPTH;
    const bool end2_first = s2 < s1;
    m.S_ORDER(1) = end2_first ? 2 : 1;
    m.S_ORDER(2) = end2_first ? 1 : 2;
    m.S(1) = end2_first ? s2 : s1;
    m.S(2) = end2_first ? s1 : s2;
    m.ZETA(1) = end2_first ? zeta2 : zeta1;
    m.ZETA(2) = end2_first ? zeta1 : zeta2;
    const bool second_lower = m.ZETA(2) < m.ZETA(1);
    m.H_ORDER(1) = second_lower ? 2 : 1;
    m.H_ORDER(2) = second_lower ? 1 : 2;
    m.HORIZONTAL = std::abs(m.XE(2, 3) - m.XE(1, 3)) < 1.0e-7f ? -1 : 0;
}

void MWIA_SET_TIME(float TIME) { MWIA_STATE.TIME = TIME; }

void MWIA_SAMPLE_SURFACE(int TANKON, int& IERR) {
    MwiaStateBlock& m = MWIA_STATE;
    WaveSurfaceTablesBlock& tables = WAVE_SURFACE_TABLES;
    IERR = 0;
    if (TANKON == 0 && calm_sea()) {
        if (!calm_tables()) IERR = -1;
        return;
    }
    const int j = SEA_STEP_STATE.ISEA;
    if (j < 1 || j > tables.NSEA) {
        runtime::write_limit_error("WAVE_SURFACE_TABLES", tables.NSEA, j);
        IERR = -1;
        return;
    }
    const int M = SURFACE_POINTS;
    std::vector<float>& X = tables.WORK1;
    std::vector<float>& Y = tables.WORK2;
    try {
        if (TANKON != 0) {
            X.resize(M);
            Y.resize(M);
            for (int p = 1; p <= M; ++p) {
                X[static_cast<std::size_t>(p - 1)] = tables.distance(p, j);
                Y[static_cast<std::size_t>(p - 1)] = tables.elevation(p, j);
            }
            m.NSAMPLE = M;
            return;
        }
        const float L = m.WAVE_LENGTH;
        if (!(L > 0.0f)) {
            IERR = -1;
            return;
        }
        const float k = TWO_PI / L;
        const float ct = m.OMEGA * m.TIME / k;
        const float shift = ct - std::floor(ct / L) * L;
        // The wave lengths the member spans, checked before they become integers: the samples are
        // counted in an int.
        const double lo = static_cast<double>(std::floor((m.S(1) - shift) / L)) - 1.0;
        const double hi = static_cast<double>(std::floor((m.S(2) - shift) / L)) + 2.0;
        constexpr double most = std::numeric_limits<int>::max();
        if (!(lo >= -most && hi <= most && (hi - lo) * M + 1.0 <= most)) {
            runtime::write_limit_error("WORK1", std::numeric_limits<int>::max(), 0);
            IERR = -1;
            return;
        }
        const long n_lo = static_cast<long>(lo);
        const long n_hi = static_cast<long>(hi);
        if (n_hi < n_lo) {
            IERR = -1;
            return;
        }
        const std::size_t n = static_cast<std::size_t>(M) * static_cast<std::size_t>(n_hi - n_lo) + 1;
        const std::size_t column = static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(M);
        if (tables.DISTANCE.size() < column + M || tables.ELEVATION.size() < column + M) {
            runtime::write_limit_error("WAVE_SURFACE_TABLES",
                                       static_cast<int>(std::min(tables.DISTANCE.size(), tables.ELEVATION.size())),
                                       static_cast<int>(column + M));
            IERR = -1;
            return;
        }
        X.resize(n);
        Y.resize(n);
        // The base profile repeated once per wave length and shifted: x = (distance + p L) + shift,
        // the two sums rounded in that order. The sample after the last is one spacing further.
        const float* distance = tables.DISTANCE.data() + column;
        const float* elevation = tables.ELEVATION.data() + column;
        float* x = X.data();
        float* y = Y.data();
        for (long p = n_lo; p < n_hi; ++p, x += M, y += M) {
            shifted_samples(distance, static_cast<float>(p) * L, shift, x);
            std::copy(elevation, elevation + M, y);
        }
        const float spacing = distance[1] - distance[0];
        const float last = distance[M - 1] + static_cast<float>(n_hi - 1) * L;
        *x = (last + spacing) + shift;
        *y = elevation[0];
        m.NSAMPLE = static_cast<int>(n);
    } catch (const std::bad_alloc&) {
        X.clear();
        Y.clear();
        m.NSAMPLE = 0;
        ALLOC_ERROR("WORK1", "MWIA_SAMPLE_SURFACE");
        IERR = -1;
    }
}

void MWIA_FIND_CROSSINGS(int& IERR) {
    MwiaStateBlock& m = MWIA_STATE;
    IERR = 0;
    if (calm_sea()) {
        const float zeta1 = m.XE(1, 3) - m.DEPTH, zeta2 = m.XE(2, 3) - m.DEPTH;
        const float high = std::max(zeta1, zeta2), low = std::min(zeta1, zeta2);
        const bool crosses = high > 0.0f && low <= 0.0f;
        set_list(crosses ? 3 : 2);
        if (crosses) m.t(2) = -zeta1 / (zeta2 - zeta1);
        m.w(1) = zeta1 <= 0.0f ? 1 : 0;
        if (crosses) m.w(2) = m.w(1) == 1 ? 0 : 2;
        if (!calm_tables()) IERR = -1;
    } else {
        MWIA_BRACKET_CROSSINGS(IERR);
    }
    m.NPARTS = m.N - 1;
}

void MWIA_BRACKET_CROSSINGS(int& IERR) {
    MwiaStateBlock& m = MWIA_STATE;
    const std::vector<float>& X = WAVE_SURFACE_TABLES.WORK1;
    const std::vector<float>& Y = WAVE_SURFACE_TABLES.WORK2;
    const int NS = std::min(m.NSAMPLE, static_cast<int>(std::min(X.size(), Y.size())));
    const Point2 A{m.S(1), m.ZETA(1)}, B{m.S(2), m.ZETA(2)};

    // End A: wet below the surface. On the surface (within 0.001) it takes the side of the
    // member's middle: without a crossing between the ends the whole member lies on that side (a
    // member lying along still water is dry where the surface is below it), and with crossings
    // the first part's wetness is decided again below. The crossing at A that the search finds
    // is dropped.
    const float etaA = surface_at(A[0]);
    bool wetA = false;
    bool drop_first = false;
    if (std::abs(etaA - A[1]) > ON_SURFACE) {
        wetA = A[1] < etaA;
    } else {
        wetA = 0.5f * (A[1] + B[1]) < surface_at(0.5f * (A[0] + B[0]));
        drop_first = true;
    }

    set_list(2);
    m.w(1) = wetA ? 1 : 0;
    if (NS < 2) return;

    std::vector<float> cs, cz;   // crossings in segment order: abscissa and surface elevation
    const float h = X[1] - X[0];
    const long iA = static_cast<long>(std::ceil((A[0] - X[0]) / h));
    const long iB = static_cast<long>(std::ceil((B[0] - X[0]) / h));
    const long k_first = std::max(1L, std::min(iA, iB) - 1);
    const long k_last = std::min(static_cast<long>(NS) - 1, std::max(iA, iB) + 1);
    bool skip = false;
    for (long k = k_first; k <= k_last; ++k) {
        if (skip) {
            skip = false;
            continue;
        }
        const std::size_t i = static_cast<std::size_t>(k - 1);
        const Point2 P{X[i], Y[i]}, Q{X[i + 1], Y[i + 1]};
        const int oA = orientation(P, Q, A), oB = orientation(P, Q, B);
        const int oP = orientation(A, B, P), oQ = orientation(A, B, Q);
        if (oA == oB || oP == oQ) continue;
        const bool member_touch = oA == 0 || oB == 0;
        const bool surface_touch = oP == 0 || oQ == 0;
        // A + u (B - A) = P + v (Q - P), by Cramer's rule.
        const float a11 = B[0] - A[0], a12 = -(Q[0] - P[0]);
        const float a21 = B[1] - A[1], a22 = -(Q[1] - P[1]);
        const float r1 = P[0] - A[0], r2 = P[1] - A[1];
        const float det = a11 * a22 - a12 * a21;
        const float s_star = det != 0.0f ? A[0] + (r1 * a22 - a12 * r2) / det * (B[0] - A[0]) : P[0];
        // The first crossing found is end A itself when A lies on the surface; a first crossing
        // more than a table spacing away from A is a crossing of its own and stays.
        const bool dropped = drop_first && std::abs(s_star - A[0]) <= std::abs(h);
        drop_first = false;
        if (member_touch && surface_touch) {
            skip = true;
            continue;
        }
        int onA = 0, onB = 0;
        MWIA_COLLINEAR_TEST(P, A, Q, onA);
        MWIA_COLLINEAR_TEST(P, B, Q, onB);
        if (onA == 1 || onB == 1) continue;
        if (det == 0.0f) continue;
        if (!dropped) {
            cs.push_back(s_star);
            cz.push_back(surface_at(s_star));
        }
        if (member_touch || surface_touch) skip = true;
    }
    if (cs.empty()) return;

    const int N = static_cast<int>(cs.size()) + 2;
    std::vector<float> S(static_cast<std::size_t>(N)), Z(static_cast<std::size_t>(N));
    S.front() = A[0];
    Z.front() = A[1];
    S.back() = B[0];
    Z.back() = B[1];
    for (std::size_t c = 0; c < cs.size(); ++c) {
        S[c + 1] = cs[c];
        Z[c + 1] = cz[c];
    }
    set_list(N);
    const float zmid = 0.5f * (Z[0] + Z[1]);
    m.w(1) = zmid < surface_at(0.5f * (S[0] + S[1])) ? 1 : 0;
    for (int k = 2; k <= N - 1; ++k) m.w(k) = ((m.w(1) + k) % 2 == 0) ? 2 : 0;
    if (m.S_ORDER(1) == 2) {
        std::reverse(S.begin(), S.end());
        std::reverse(Z.begin(), Z.end());
        std::reverse(m.W.begin(), m.W.end());
    }
    const float total = std::hypot(S.back() - S.front(), Z.back() - Z.front());
    for (int k = 2; k <= N - 1; ++k) {
        const std::size_t c = static_cast<std::size_t>(k - 1);
        m.t(k) = total > 0.0f ? std::hypot(S[c] - S.front(), Z[c] - Z.front()) / total : 0.0f;
    }
    m.t(1) = 0.0f;
    m.t(N) = 1.0f;
    (void)IERR;
}

void MWIA_COLLINEAR_TEST(std::span<const float, 2> P1, std::span<const float, 2> P2, std::span<const float, 2> P3,
                         int& FLAG) {
    constexpr float CLOSE = 1.0e-5f;
    FLAG = 0;
    const float d12 = std::hypot(P2[0] - P1[0], P2[1] - P1[1]);
    const float d23 = std::hypot(P3[0] - P2[0], P3[1] - P2[1]);
    if (d12 < CLOSE || d23 < CLOSE) {
        FLAG = 1;
        return;
    }
    const float d13 = std::hypot(P3[0] - P1[0], P3[1] - P1[1]);
    if (d13 == 0.0f) return;
    const float diff = std::abs((P2[0] - P1[0]) / d12 - (P3[0] - P1[0]) / d13) +
                       std::abs((P2[1] - P1[1]) / d12 - (P3[1] - P1[1]) / d13);
    if (diff < CLOSE) FLAG = 1;
}

void THREE_POINT_INTERPOLATION(int N, std::span<const float> X, std::span<const float> Y, float x, float& y) {
    if (N < 2) return;
    if (N == 2) {
        y = 0.0f;
        return;
    }
    if (static_cast<std::size_t>(N) > X.size() || static_cast<std::size_t>(N) > Y.size()) {
        runtime::write_limit_error("THREE_POINT_INTERPOLATION TABLE", static_cast<int>(std::min(X.size(), Y.size())),
                                   N);
        return;
    }
    const auto x_ = [&](long i) { return X[static_cast<std::size_t>(i - 1)]; };
    const auto y_ = [&](long i) { return Y[static_cast<std::size_t>(i - 1)]; };
    const float h = x_(2) - x_(1);
    const float r = std::ceil((x - x_(1)) / h);
    if (!(r < static_cast<float>(N))) {   // also a NaN position
        y = y_(N);
        return;
    }
    if (r < 2.0f) {
        y = y_(1);
        return;
    }
    const long i = static_cast<long>(r);
    const float x0 = x_(i - 1), x1 = x_(i), x2 = x_(i + 1);
    y = y_(i - 1) * (x - x1) * (x - x2) / ((x0 - x1) * (x0 - x2)) +
        y_(i) * (x - x0) * (x - x2) / ((x1 - x0) * (x1 - x2)) +
        y_(i + 1) * (x - x0) * (x - x1) / ((x2 - x0) * (x2 - x1));
}

void WAVE_PLANE_POINT(std::span<const float, 4> P, float BETA, float D, std::span<float, 6> OUT) {
    const float c = std::cos(BETA), s = std::sin(BETA);
    OUT[0] = P[0] * c + P[2] * s;
    OUT[1] = P[1] * c + P[3] * s;
    OUT[2] = 0.0f;
    OUT[3] = 0.0f;
    OUT[4] = MWIA_STATE.XE(1, 3) - D;
    OUT[5] = MWIA_STATE.XE(2, 3) - D;
}

}  // namespace tuvel
