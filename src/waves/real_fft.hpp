#pragma once
// Radix-2 real FFT synthesis of the grid simulation: a half-complex coefficient array of N = 2^M
// values becomes a real series of N values (plus the first value repeated), scaled by 1/sqrt(N).
#include <array>

namespace tuvel {

inline constexpr int REAL_FFT_MAX_EXPONENT = 13;    // the areas of GRID_FFT_ARRAYS hold N = 8192
inline constexpr int REAL_FFT_WORK_WORDS = 40961;   // work area entries 0 .. 40960

struct RealFftTablesBlock {
    int N = 0;           // 2^M
    int N2 = 0;          // N/2
    int N4 = 0;          // N/4
    int M = 0;           // exponent of the table in store
    float SCALE = 0.0f;  // 1/sqrt(N)
    float SQRT2 = 0.0f;  // sqrt 2 (stored, not used by the transform)
    // Entries 1..N/4-1: cos(i pi/(N/2)); from entry N/4 the two data areas of N words each.
    std::array<float, REAL_FFT_WORK_WORDS> WORK{};
};

inline RealFftTablesBlock REAL_FFT_TABLES;

// Sets up the table for the exponent M of REAL_FFT_TABLES. M below 2 writes
// "1* ERROR IN RPS ... M =" on standard output and ends the run (exit code 3).
void RPS();

// Transforms the coefficients X(1), X(1 + ISIN), ... of GRID_FFT_ARRAYS into the series Y(1),
// Y(1 + ISOUT), ..., the first value once more at Y(1 + N ISOUT). Stores M and calls RPS unless M
// is -1 (the table of the previous call is used). status 0, or -1 (nothing transformed) when M is
// above 13 or the strides reach past the areas.
void REAL_FFT_SYNTHESIS(const int& M, const int& ISIN, const int& ISOUT, int& status);

// Coefficients c_i = sqrt(S(i) N 0.5 DW) cos and sine of the phases of GRID_FFT_ARRAYS for the NF
// components (the first and the last phase set to 0), then REAL_FFT_SYNTHESIS(M, 1, 1). status:
// that of the synthesis, or -1 when N or NF do not fit the areas.
void FFT_TIME_STEP(const int& M, const int& N, const float& DW, const int& NF, int& status);

}  // namespace tuvel
