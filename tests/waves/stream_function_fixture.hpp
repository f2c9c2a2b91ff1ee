#pragma once
// Fixture of the stream-function tests: a wave of the wave table set up through the theory
// set-up, and the point queries along the wave (heading 0, time 0, member rotation the identity).
#include <array>
#include <cmath>
#include <numbers>

#include "frame/coefficient_tables.hpp"
#include "point_query_fixture.hpp"
#include "waves/point_kinematics.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "waves/stream_function.hpp"
#include "waves/wave_theory_setup.hpp"

namespace waves_test {

// Plane kinematics at a point: horizontal and vertical velocity and acceleration.
struct Plane {
    double u, w, ud, wd;
};

class StreamFunctionTest : public PointQueryTest {
protected:
    void SetUp() override {
        PointQueryTest::SetUp();
        tuvel::SEA_STATE_LIST.COL.w.fill(0);
        tuvel::COEFFICIENT_TABLES = tuvel::CoefficientTablesBlock{};
        set_heading(0);
    }

    // A stream-function wave of the given order as a new row with its sea state, set up through
    // the theory set-up and made the wave in use. Returns the row.
    int setup(float H, float T, float d, int order, int& status) {
        using namespace tuvel;
        WATER_DEPTH_STATE.DEPTH = d;
        const int iw = WAVE_LIST_COUNTERS.NWAVES + 1;
        set_wave_row(iw, 6, H, T, 0.0f, 0.0f);
        DETERMINISTIC_WAVE_TABLE.WAVE(iw, 1) = 6.0f + static_cast<float>(order) / 100.0f;
        const int j = ++WAVE_LIST_COUNTERS.NSEA;
        SEA_STATE_LIST.COL.I(j, 1) = iw;
        SEA_STATE_LIST.COL.I(j, 2) = order;
        status = 0;
        WAVE_THEORY_SETUP(iw, status);
        return iw;
    }
    static float length(int iw) { return tuvel::DETERMINISTIC_WAVE_TABLE.WAVE(iw, 13); }

    // Surface height above the bed at distance x from the crest.
    static double surface(double x) {
        float zw = 0;
        int ierr = 0;
        tuvel::MEMBER_STATE.TIME = 0;
        tuvel::WSUR84(std::array<float, 3>{static_cast<float>(x), 0, 0}, zw, ierr);
        EXPECT_EQ(ierr, 0);
        return zw;
    }
    // Kinematics at distance x from the crest and height z above the bed.
    Plane kinematics(double x, double z) {
        int ierr = 0;
        tuvel::WKIN84(std::array<float, 3>{static_cast<float>(x), 0, static_cast<float>(z)}, 0.0f, ierr);
        EXPECT_EQ(ierr, 0);
        const auto v = wvel(), a = wacc();
        return {v[0], v[2], a[0], a[2]};
    }
};

}  // namespace waves_test
