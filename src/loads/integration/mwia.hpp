#pragma once
// Member/wave intersection in the vertical plane of the wave direction: all points where a member
// crosses the surface of a regular wave at one instant, as a list of member parameters (0 at end 1,
// 1 at end 2) with a wet code for each part between two of them.
#include <span>
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

struct MwiaStateBlock {
    Table2<float, 2, 3> XE{};   // member end coordinates: (end, axis), global axes, z from the sea bed
    float CREST = 0.0f;         // crest height A of the wave in force
    float TROUGH = 0.0f;        // trough depth B
    float PERIOD = 0.0f;        // wave period, s
    float OMEGA = 0.0f;         // angular frequency 2 pi / period, 0 when the period is not positive
    float WAVE_LENGTH = 0.0f;   // wave length
    float BETA = 0.0f;          // wave direction, radians
    float DEPTH = 0.0f;         // z of the still-water level
    float TIME = 0.0f;          // time of the step, s
    Table1<int, 2> S_ORDER{};   // member end (1 or 2) with the smaller, then the larger abscissa
    Table1<int, 2> H_ORDER{};   // which of the two s-ordered ends is the lower, then the higher
    Table1<float, 2> S{};       // wave-plane abscissae sA <= sB of the s-ordered ends
    Table1<float, 2> ZETA{};    // their heights above still water
    int HORIZONTAL = 0;         // logical: |z2 - z1| < 1.0e-7
    int N = 2;                  // points in the crossing list (2 or more)
    int NPARTS = 1;             // N - 1, the member parts
    std::vector<float> T;       // crossing list T(1..N), ascending: 0, the crossings, 1 (see t())
    std::vector<int> W;         // wet code of part k: 0 dry; 1 (first part) or 2 (later parts) wet
    Table1<float, 2> END_FACTOR{};  // 1.0 when the wet part begins at end 1 / ends at end 2
    int NSAMPLE = 0;            // entries of the sampled surface (WORK1, WORK2 of WAVE_SURFACE_TABLES)

    float& t(long k) { return T[index(k, T.size(), "MWIA_STATE T")]; }
    int& w(long k) { return W[index(k, W.size(), "MWIA_STATE W")]; }

private:
    static std::size_t index(long k, std::size_t n, const char* what) {
        if (k < 1 || k > static_cast<long>(n)) table_index_fault(what, k, static_cast<long>(n));
        return static_cast<std::size_t>(k - 1);
    }
};

inline MwiaStateBlock MWIA_STATE;

// Stores the unclipped end points, crest height A, trough depth B, period T, wave length L,
// direction BETA (radians) and still-water level D of the member and wave.
void MWIA_SET_MEMBER(std::span<const float, 3> XE1, std::span<const float, 3> XE2, float A, float B, float T,
                     float L, float BETA, float D);
// Wave-plane geometry of the member; IDEG -1 when both end points are identical, else 0.
void MWIA_MEMBER_GEOMETRY(int& IDEG);
// Time of the step.
void MWIA_SET_TIME(float TIME);
// Samples the surface at the time of the step over the member's projection into WORK1 (abscissa)
// and WORK2 (elevation above still water) of WAVE_SURFACE_TABLES. TANKON non-zero: a copy of the
// base profile. IERR -1 when the period range is empty, else 0.
void MWIA_SAMPLE_SURFACE(int TANKON, int& IERR);
// Fills the crossing list N, T, W of the member at the time of the step. IERR 0.
void MWIA_FIND_CROSSINGS(int& IERR);
// The crossing search on the sampled surface (called by MWIA_FIND_CROSSINGS).
void MWIA_BRACKET_CROSSINGS(int& IERR);
// FLAG 1 when P2 lies within 1.0e-5 of P1 or P3, or the directions P1->P2 and P1->P3 agree within
// 1.0e-5; else 0. Points in the wave plane (s, zeta).
void MWIA_COLLINEAR_TEST(std::span<const float, 2> P1, std::span<const float, 2> P2, std::span<const float, 2> P3,
                         int& FLAG);

// Quadratic interpolation in the table X(1..N), Y(1..N) of equally spaced abscissae. x in the first
// cell or below gives Y(1), beyond the last cell Y(N); N = 2 gives 0; N < 2 leaves y unchanged.
void THREE_POINT_INTERPOLATION(int N, std::span<const float> X, std::span<const float> Y, float x, float& y);

// P = (x1, x2, y1, y2): OUT = (s1, s2, 0, 0, z1 - D, z2 - D) with s = x cos(BETA) + y sin(BETA); the
// heights are those of the member stored by MWIA_SET_MEMBER.
void WAVE_PLANE_POINT(std::span<const float, 4> P, float BETA, float D, std::span<float, 6> OUT);

}  // namespace tuvel
