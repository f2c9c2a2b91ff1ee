// Line-by-line synthesis of the grid kinematics against linear wave theory: component data with one
// component of one direction, a grid of two levels of 2 x 3 points, and every point's seven series
// compared with the Airy series of that component at the point.
#include <cmath>
#include <vector>

#include "started_system_fixture.hpp"
#include "timesim/grid_synthesis.hpp"

using namespace tuvel;

namespace {

// The sizes hang together: N = 2^n = 16 samples, K = N/2 + 1 = 9 frequency lines, S = N + 1 = 17
// stored steps, and two levels of P1 = 6 points give NTOT = 12. Changing one means changing the
// others.
constexpr int n = 4, N = 16, K = 9, S = 17, P1 = 6, NTOT = 12;
constexpr float DELOM = 3.1415927f / 4.0f;
// Counted from zero, so the wave has the frequency 3 * DELOM, about 2.356.
constexpr int I0 = 3;   // the component carrying energy
constexpr float S0 = 0.5f, PHI = 0.7f, WAVE_K = 0.3f;
constexpr float FH[2] = {1.0f, 0.8f}, FV[2] = {0.9f, 0.6f};

// Each test runs write_file, then synthesise, then expect_airy. The first leaves the file pointers
// in the members, the second fills the kinematics area through them, and the third reads it back
// with series().
class GridSynthesisTest : public timesim_test::StartedSystemTest {
protected:
    int ipsta1 = 0, area = 0, pointx = 0, npor[2] = {0, 0};

    // Component data of D directions with the energy in direction `index` alone, the grid tables
    // and a zero kinematics area.
    void write_file(int D, int index) {
        int file = 5;
        ipsta1 = IAMD03(file, 4000);
        ASSERT_EQ(SAFE.IERR, 0);
        // With D = 1 the 72 words are phases from 0, frequencies from 9, spectrum from 18, wave
        // numbers from 27, then the horizontal and vertical factors of level 1 from 36 and 45 and
        // of level 2 from 54 and 63.
        std::vector<float> words(static_cast<std::size_t>(2 * D * K + 2 * K + 2 * K * 2), 0.0f);
        const auto set = [&](int offset, int i, float v) { words[static_cast<std::size_t>(offset + i)] = v; };
        // Every direction gets the phase, so the spectrum alone decides which direction carries
        // the wave.
        for (int dir = 1; dir <= D; ++dir) set(K * (dir - 1), I0, PHI);
        for (int i = 0; i < K; ++i) set(D * K, i, i * DELOM);
        set(D * K + K * index, I0, S0);
        set(2 * D * K + K, I0, WAVE_K);
        for (int j = 1; j <= 2; ++j) {
            set(2 * D * K + 2 * K * j, I0, FH[j - 1]);
            set(2 * D * K + 2 * K * j + K, I0, FV[j - 1]);
        }
        int p = ipsta1;
        MAWT02(5, p, static_cast<int>(words.size()), words);
        // The writes move p on, so here it is the first word after the component data; npor and
        // area are taken the same way.
        pointx = p;
        std::vector<float> xy;
        for (int pt = 1; pt <= NTOT; ++pt) xy.push_back(x(pt));
        for (int pt = 1; pt <= NTOT; ++pt) xy.push_back(y(pt));
        MAWT02(5, p, 2 * NTOT, xy);
        for (int level = 1; level <= 2; ++level) {
            npor[level - 1] = p;
            std::vector<int> refs;
            // The references count through both levels: level 2 holds 7 to 12.
            for (int i = 1; i <= 6; ++i) refs.push_back(6 * (level - 1) + i);
            MAWI02(5, p, 6, refs);
        }
        area = p;
        // Level 1 stores seven series per point and level 2 six: 7 * 6 + 6 * 6 = 78 = P1 + 6 *
        // NTOT series of S words.
        MAWT02(5, p, S * (P1 + 6 * NTOT), std::vector<float>(S * (P1 + 6 * NTOT), 0.0f));
        ASSERT_EQ(SAFE.IERR, 0);
    }
    // Point pt: line l = 1, 2 (y = 2, 0), column c = 1..3 (x = 0, 2, 4), on either level.
    static float x(int pt) { return 2.0f * static_cast<float>((pt - 1) % 3); }
    static float y(int pt) { return ((pt - 1) % 6) < 3 ? 2.0f : 0.0f; }

    std::vector<float> series(int pt, int channel) const {
        // Points past P1 have no elevation, so their channels start at 1: point 7, channel 1 lies
        // at 7 * 6 * 17 = 714. Channel 0 there would read the last series of point 6.
        const long offset = pt <= P1 ? (7L * (pt - 1) + channel) * S : 7L * P1 * S + (6L * (pt - P1 - 1) + channel - 1) * S;
        std::vector<float> v(S);
        int p = static_cast<int>(area + offset);
        MARD02(5, p, S, v);
        return v;
    }
    void synthesise(int D) {
        int highest = 0, status = 0;
        for (int level = 1; level <= 2; ++level) {
            GRID_KINEMATICS_ROWS(level, 2, 3, D, K, 5, n, N, DELOM, ipsta1, area, P1, NTOT, pointx, npor[level - 1],
                                 highest, status);
            ASSERT_EQ(status, 0);
        }
        // One past the last word of the area, reached only once level 2 is done.
        EXPECT_EQ(highest, area + S * (P1 + 6 * NTOT));
    }
    // Every series against the Airy series of the component travelling towards theta (cos c, sin s).
    void expect_airy(float c, float s) const {
        const double A = std::sqrt(2.0 * S0 * DELOM), w = I0 * DELOM;
        // Scaled by the acceleration amplitude, the largest here because w is above 1.
        const double tol = 2e-5 * A * w * w;
        for (int pt = 1; pt <= NTOT; ++pt) {
            const int level = pt <= P1 ? 1 : 2;
            const double fh = FH[level - 1], fv = FV[level - 1];
            const double psi = PHI + WAVE_K * (x(pt) * c + y(pt) * s);
            for (int ch = level == 1 ? 0 : 1; ch <= 6; ++ch) {
                const std::vector<float> v = series(pt, ch);
                for (int j = 0; j < S; ++j) {
                    // Step 16 is a full period of the series and must repeat step 0.
                    const double th = 2.0 * 3.14159265358979 * I0 * j / N;
                    double e = 0.0;
                    switch (ch) {
                        case 0: e = A * std::cos(psi - th); break;
                        case 1: e = c * w * fh * A * std::cos(psi - th); break;
                        case 2: e = s * w * fh * A * std::cos(psi - th); break;
                        // Vertical velocity and horizontal acceleration lag the elevation by a
                        // quarter period, vertical acceleration by half a period.
                        case 3: e = w * fv * A * std::cos(psi - 1.5707963 - th); break;
                        case 4: e = c * w * w * fh * A * std::cos(psi - 1.5707963 - th); break;
                        case 5: e = s * w * w * fh * A * std::cos(psi - 1.5707963 - th); break;
                        default: e = w * w * fv * A * std::cos(psi - 3.1416 - th); break;
                    }
                    ASSERT_NEAR(v[static_cast<std::size_t>(j)], e, tol) << "point " << pt << " channel " << ch << " step " << j;
                }
            }
        }
    }
};

TEST_F(GridSynthesisTest, LongCrestedSeaIsLinearWaveTheoryAtEveryNode) {
    write_file(1, 1);
    synthesise(1);
    expect_airy(1.0f, 0.0f);   // along x: the y components are zero
}

TEST_F(GridSynthesisTest, EachDirectionUsesItsOwnLines) {
    // Directions 1 to 5 run from -90 to 90 degrees in steps of 45.
    struct Case {
        int index;
        float c, s;
    } cases[] = {{1, 0.0f, -1.0f}, {5, 0.0f, 1.0f}, {4, 0.70710677f, 0.70710677f}, {2, 0.70710677f, -0.70710677f}, {3, 1.0f, 0.0f}};
    for (const Case& k : cases) {
        write_file(5, k.index);
        synthesise(5);
        expect_airy(k.c, k.s);
    }
}

TEST_F(GridSynthesisTest, FailedTransferEndsTheLevelAtOnce) {
    write_file(1, 1);
    // Set after write_file, which itself requires a zero flag.
    SAFE.IERR = -3;
    int highest = 0, status = 0;
    GRID_KINEMATICS_ROWS(1, 2, 3, 1, K, 5, n, N, DELOM, ipsta1, area, P1, NTOT, pointx, npor[0], highest, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(highest, 0);
    // SAFE is shared state, so the error must not outlive the test.
    SAFE.IERR = 0;
}

}  // namespace
