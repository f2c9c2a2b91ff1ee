#pragma once
// Fixture of the member load routines: one member of a deterministic step, written to a formatted
// loads file L1.FEM in the test's own directory, load case 101 at the first load record.
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "../../output/loads_fixture.hpp"
#include "state/deck/card_counts.hpp"
#include "frame/current_profile_table.hpp"
#include "state/run/depth_table.hpp"
#include "frame/geometry_cards.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/load_cards.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/deck/unit_factors.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/auto_segmentation.hpp"
#include "loads/integration/member_wind_loads.hpp"
#include "loads/integration/mgrw_segmentation.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/member/structure_member_arrays.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

namespace member_loads_test {

using namespace tuvel;

// The integral of one BELOAD1 line-load record over its loaded length, component c (0..2), on a
// member of length D.
inline double record_integral(const loads_test::TextRecord& r, double D, int c) {
    const double len = D - r.v[5] - r.v[6];
    return len * 0.5 * (r.v[9 + c] + r.v[12 + c]);
}

// The BELOAD1 records of a file, those of load case lc when lc is not 0.
inline std::vector<loads_test::TextRecord> beload1(const std::string& file, int lc = 0) {
    std::vector<loads_test::TextRecord> out;
    for (const auto& r : loads_test::text_records(file)) {
        if (r.name == "BELOAD1" && (lc == 0 || static_cast<int>(r.v[0]) == lc)) out.push_back(r);
    }
    return out;
}

// A record writer that writes nothing and returns the status WRITER_STATUS.
inline int WRITER_STATUS = 0;
inline void failing_writer(int, int, TextIn, std::span<const float>, int, const TextList&, int& NLINES, int& IOSTAT) {
    NLINES = 0;
    IOSTAT = WRITER_STATUS;
}

class MemberLoadsTest : public loads_test::LoadsFileTest {
protected:
    void SetUp() override {
        LoadsFileTest::SetUp();
        FILE_SETTINGS.FORMATTED_LOADS = -1;
        RUN_CONTROL.LOADFS = 1;
        RUN_CONTROL.PASS_COUNTER = 1;
        RUN_CONTROL.LONO = 101;
        RUN_CONTROL.WRITE_LOADS = 1;
        LOAD_CASE_LAYOUT.TOTAL1 = 6;
        SEA_STEP_STATE.ISEA = 1;
        SEA_STEP_STATE.ISEL = 1;
        SEA_STEP_STATE.ISTAT = 1;
        SEA_STEP_STATE.NSEL = 1;
        DEPTH_RECORD_MARKS.MARK.allocate(6);
        DEPTH_RECORD_MARKS.CURRENT = 1;
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        WATER_DEPTH_STATE.DEPTH = 50.0f;
        GEOMETRY_CARDS.MUDP = 0.0f;
        MOMENT_REFERENCE = MomentReferenceBlock{};
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
        LOAD_COMPONENT_SWITCHES = LoadComponentSwitchesBlock{};
        LOAD_POINT_SELECTION = LoadPointSelectionBlock{};
        MEMBER_LOAD_TOTALS = MemberLoadTotalsBlock{};
        MEMBER_LOAD_CALLEES = MemberLoadCallees{};
        STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE.release();
    }
    void TearDown() override {
        LOAD_CASE_LAYOUT.TOTAL1 = 0;
        DEPTH_RECORD_MARKS = DepthRecordMarksBlock{};
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_KINEMATICS = MemberKinematicsBlock{};
        MEMBER_LOAD_TOTALS = MemberLoadTotalsBlock{};
        MEMBER_LOAD_CALLEES = MemberLoadCallees{};
        WATER_DEPTH_STATE = WaterDepthStateBlock{};
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
        for (long j = 1; j <= 9; ++j) WIND_TABLE.WIND(1, j) = 0.0f;
        STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE.release();
        LoadsFileTest::TearDown();
    }

    // Member 1 from p1 to p2 (z from the sea bed), diameter dia, whole and unclipped; member axes
    // x = N1, y along the member, z = N1 x y; the occurrence not turned.
    static void member(std::array<float, 3> p1, std::array<float, 3> p2, float dia) {
        MemberStateBlock& ms = MEMBER_STATE;
        ms = MemberStateBlock{};
        MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
        mk = MemberKinematicsBlock{};
        std::array<double, 3> e{};
        double L = 0.0;
        for (int k = 0; k < 3; ++k) {
            e[k] = static_cast<double>(p2[k]) - p1[k];
            L += e[k] * e[k];
        }
        L = std::sqrt(L);
        for (double& x : e) x /= L;
        std::array<double, 3> n1{1.0, 0.0, 0.0};
        const double h = std::sqrt(e[0] * e[0] + e[1] * e[1]);
        if (h > 1e-9) n1 = {e[1] / h, -e[0] / h, 0.0};   // e x (0, 0, 1), horizontal
        const std::array<double, 3> n2{n1[1] * e[2] - n1[2] * e[1], n1[2] * e[0] - n1[0] * e[2],
                                       n1[0] * e[1] - n1[1] * e[0]};
        for (int j = 1; j <= 3; ++j) {
            ms.ROTM(1, j) = static_cast<float>(n1[j - 1]);
            ms.ROTM(2, j) = static_cast<float>(e[j - 1]);
            ms.ROTM(3, j) = static_cast<float>(n2[j - 1]);
            for (int i = 1; i <= 3; ++i) ms.TRANS(i, j) = i == j ? 1.0f : 0.0f;
        }
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) ms.ROTINV(i, j) = ms.ROTM(j, i);
        for (int k = 1; k <= 3; ++k) {
            ms.P1(k) = mk.XP1(k) = p1[static_cast<std::size_t>(k - 1)];
            ms.P2(k) = mk.XP2(k) = p2[static_cast<std::size_t>(k - 1)];
        }
        ms.P1P2 = mk.LENGTH = ms.EXPOSED_LENGTH = static_cast<float>(L);
        ms.DIA = dia;
        ms.IBELM = 1;
    }
    // An Airy wave in row 1 of the wave table from the test's own dispersion solve (g 9.81) over
    // depth d; returns the wave number k.
    static double airy(double H, double T, double d, int option = 0) {
        constexpr double PI = 3.14159265358979323846, GRAV = 9.81;
        const double w = 2 * PI / T;
        double k = w * w / GRAV;
        for (int i = 0; i < 100; ++i) {
            const double t = std::tanh(k * d);
            k -= (GRAV * k * t - w * w) / (GRAV * t + GRAV * k * d * (1 - t * t));
        }
        WATER_DEPTH_STATE.DEPTH = static_cast<float>(d);
        auto& row = DETERMINISTIC_WAVE_TABLE.WAVE;
        WAVE_LIST_COUNTERS.NWAVES = 1;
        row(1, 1) = 1.0f;
        row(1, 4) = static_cast<float>(H);
        row(1, 5) = static_cast<float>(T);
        row(1, 9) = static_cast<float>(w / k);
        row(1, 13) = static_cast<float>(2 * PI / k);
        SEA_STEP_STATE.IW = 1;
        SEA_STEP_STATE.IWTHE = 1;
        SEA_STEP_STATE.AIRY_KINEMATICS_OPTION = option;
        MEMBER_STATE.H = static_cast<float>(H);
        MEMBER_STATE.T = static_cast<float>(T);
        WAVE_THEORY_COEFFICIENTS.OMEGA(1) = static_cast<float>(w);
        WAVE_THEORY_COEFFICIENTS.WAVENUMBER(1) = static_cast<float>(k);
        WAVE_THEORY_COEFFICIENTS.AMPLITUDE(1) = static_cast<float>(H / 2);
        WAVE_THEORY_COEFFICIENTS.SINHKD(1) = static_cast<float>(std::sinh(k * d));
        return k;
    }
    // Current table 1: 1 m/s along x from z0 to z1.
    static void current(float z0, float z1) {
        CurrentProfileTableBlock& c = CURRENT_PROFILE_TABLE;
        c.NTABLES = 1;
        c.NUMBER(1) = 1.0f;
        c.OPTION(1) = 1.0f;
        c.NLEVELS(1) = 2;
        c.Z(1, 1) = z0;
        c.Z(2, 1) = z1;
        for (int j = 1; j <= 2; ++j) c.SPEED(j, 1) = c.VX(j, 1) = 1.0f;
        SEA_STEP_STATE.ICUR = 1;
    }
    // Wind profile 1: formula, mean speed U0 at level zr, angle (degrees), exponent, gust 1, force
    // calculation method fm.
    static void wind(int formula, float U0, float zr, float angle, float exponent, int fm = 0) {
        const float row[9] = {1, U0, angle, 1, zr, exponent, 1, static_cast<float>(formula), static_cast<float>(fm)};
        for (long j = 1; j <= 9; ++j) WIND_TABLE.WIND(1, j) = row[j - 1];
        SEA_STEP_STATE.WIND_PROFILE_INDEX = 1;
    }
};

}  // namespace member_loads_test
