#pragma once
// Fixture of the time-simulation member load routines: the member loads fixture with fakes of the
// coefficient, segmentation and marine-growth look-ups whose values the test sets, one spectrum of
// HS 5 and a wave of length 150 in row 1 of the wave table, and the member work arrays of one member.
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "state/sea/irregular_sea_data.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "member_loads_fixture.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace member_loads_test {

inline constexpr double RHO = 1025.0, G = 9.81, PI_D = 3.14159265358979;

// What the fakes hand out: coefficients, their "given" flags and the diameter, segment count, growth
// thickness, roughness and density factor; and what they were given: the wave length of the
// segmentation and the level offsets of the growth look-ups.
struct TimeStepFakes {
    float cd = 0.0f, cm = 0.0f, cm2 = 0.0f, dia = 1.0f;
    int iscd = -1, iscm = -1;
    int nseg = 4;
    float thick = 0.0f, densf = 0.0f, rough = 0.0f;
    float wlen_seen = 0.0f;
    std::vector<float> zoff;
};
inline TimeStepFakes FAKES;

inline void fake_chyd84(std::span<const float, 3>, int& ISCD, int& ISCM, float& DIAI, float& DIAD, int& IERR) {
    MemberStateBlock& ms = MEMBER_STATE;
    ms.CD1 = ms.CD3 = FAKES.cd;
    ms.CM1 = ms.CM3 = FAKES.cm;
    ms.CD2 = 0.0f;
    ms.CM2 = FAKES.cm2;
    DIAI = DIAD = FAKES.dia;
    ISCD = FAKES.iscd;
    ISCM = FAKES.iscm;
    IERR = 0;
}

inline void fake_getseg(int, int, int, int, std::span<const float, 3>, float, float, std::span<const float>, float WLEN,
                        int& NSEG, int& IERR) {
    FAKES.wlen_seen = WLEN;
    NSEG = WLEN > 1e-6f ? FAKES.nseg : 0;
    IERR = WLEN > 1e-6f ? 0 : -1;
}

inline void fake_getmgr(const int&, const int&, const int&, const int&, const float&, const float& ZOFF,
                        std::span<const float>, int& INERT, float& THICK, float& ROUGH, float& DENSF, int& IERR) {
    INERT = 0;
    THICK = FAKES.thick;
    ROUGH = FAKES.rough;
    DENSF = FAKES.densf;
    FAKES.zoff.push_back(ZOFF);
    IERR = 0;
}

class TimeStepLoadsTest : public MemberLoadsTest {
protected:
    void SetUp() override {
        MemberLoadsTest::SetUp();
        RUN_CONTROL.WRITE_LOADS = 0;
        MEMBER_DRIVER_CALLEES.CHYD84 = fake_chyd84;
        MEMBER_DRIVER_CALLEES.GETSEG = fake_getseg;
        MEMBER_DRIVER_CALLEES.GETMGR = fake_getmgr;
        FAKES = TimeStepFakes{};
        IRREGULAR_SEA_DATA.NSPEC = 1;
        IRREGULAR_SEA_DATA.SPECTRUM(1).HS = 5.0f;
        CONSTRAINED_WAVE_SETTINGS = ConstrainedWaveSettingsBlock{};
        SEA_STEP_STATE.IW = 1;
        DETERMINISTIC_WAVE_TABLE.WAVE(1, 13) = 150.0f;
        SLOA84_WORK_ARRAYS.CPERM.allocate(1, 1, 1.0f);
        SLOA84_WORK_ARRAYS.MEMBEX.allocate(1, 1, 7);
        SLOA84_WORK_ARRAYS.INOD1.allocate(1, 1, 1);
        SLOA84_WORK_ARRAYS.INOD2.allocate(1, 1, 2);
    }
    void TearDown() override {
        MEMBER_DRIVER_CALLEES = MemberDriverCallees{};
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        DETERMINISTIC_WAVE_TABLE.WAVE(1, 13) = 0.0f;
        SLOA84_WORK_ARRAYS = Sloa84WorkArraysBlock{};
        STRUCTURE_MEMBER_ARRAYS.DIAMETER.clear();
        MemberLoadsTest::TearDown();
    }
    // Member 1 of diameter D from p1 to p2 with its gross area and a steel area of a tenth of it.
    static void pipe(std::array<float, 3> p1, std::array<float, 3> p2, float D) {
        member(p1, p2, D);
        MEMBER_STATE.MEMBER_INDEX = 1;
        STRUCTURE_MEMBER_ARRAYS.DIAMETER.assign(1, D);
        MEMBER_LOAD_TOTALS.GROSS_AREA = static_cast<float>(PI_D * D * D / 4.0);
        MEMBER_LOAD_TOTALS.STEEL_AREA = 0.1f * MEMBER_LOAD_TOTALS.GROSS_AREA;
        FAKES.dia = D;
    }
};

}  // namespace member_loads_test
