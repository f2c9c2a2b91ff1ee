#pragma once
// Fixture of the added-mass and buoyancy driver tests: the listing captured, the shared blocks at
// their program-start state, a member set up between two points, and recording stand-ins of the
// coefficient selection, the marine-growth look-up and the record writer.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../waves/listing_fixture.hpp"
#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "frame/geometry_cards.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/member_state.hpp"
#include "output/loads_file.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/run/load_totals.hpp"
#include "structure/marine_growth.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/member/structure_member_arrays.hpp"

namespace drivers_test {

struct Record {
    std::string name;
    std::vector<float> values;
};

// What the stand-ins give and record.
struct Script {
    float CD[3] = {1.0f, 0.0f, 1.0f};
    float CM[3] = {2.0f, 1.0f, 2.0f};
    int chyd_status = 0;
    int write_status = 0;           // status of every record write
    int fail_write_from = 1;        // the write that first fails (1: the first)
    int writes = 0;
    std::vector<Record> records;
    // Growth: thickness, density factor, inertia flag at every level (all 0: none).
    float thick = 0.0f, densf = 0.0f;
    int inert = 0;
    float growth_top = 1.0e9f;      // no growth above this level
    int getmgr_status = 0;
    std::vector<float> getmgr_levels;  // level + offset of every call
};

inline Script SCRIPT;

inline void chyd84(std::span<const float, 3>, int& iscd, int& iscm, float& diai, float& diad, int& ierr) {
    tuvel::MemberStateBlock& ms = tuvel::MEMBER_STATE;
    ms.CD1 = SCRIPT.CD[0], ms.CD2 = SCRIPT.CD[1], ms.CD3 = SCRIPT.CD[2];
    ms.CM1 = SCRIPT.CM[0], ms.CM2 = SCRIPT.CM[1], ms.CM3 = SCRIPT.CM[2];
    diad = ms.DIA + 2.0f * ms.THMG;
    diai = tuvel::SEA_STEP_STATE.INERT > 0 ? diad : ms.DIA;
    iscd = iscm = -1;
    if (SCRIPT.chyd_status < 0) ierr = SCRIPT.chyd_status;
}

inline void getmgr(const int&, const int&, const int&, const int&, const float& z, const float& zoff,
                   std::span<const float>, int& inert, float& thick, float& rough, float& densf, int& ierr) {
    SCRIPT.getmgr_levels.push_back(z + zoff);
    const bool on = z + zoff <= SCRIPT.growth_top;
    thick = on ? SCRIPT.thick : 0.0f;
    densf = on ? SCRIPT.densf : 0.0f;
    inert = on ? SCRIPT.inert : 0;
    rough = 0.0f;
    ierr = SCRIPT.getmgr_status;
}

inline void write_record(int, int, tuvel::TextIn name, std::span<const float> values, int n, const tuvel::TextList&,
                         int& nlines, int& iostat) {
    ++SCRIPT.writes;
    ++nlines;
    if (SCRIPT.write_status != 0 && SCRIPT.writes >= SCRIPT.fail_write_from) {
        iostat = SCRIPT.write_status;
        return;
    }
    iostat = 0;
    SCRIPT.records.push_back({std::string(name.view()), std::vector<float>(values.begin(), values.begin() + n)});
}

// Growth segmentation of the part XP1..XP2 in NSEG equal intervals, the growth of SCRIPT by level,
// RL measured from end 1 of the member.
inline void segmentation(int& status) {
    using namespace tuvel;
    status = 0;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const MemberStateBlock& ms = MEMBER_STATE;
    const int n = std::max(SEA_STEP_STATE.NSEG, 1);
    WorkArray<float>& t = STRUCTURE_MEMBER_ARRAYS.SEGMENTED_MGRW_TABLE;
    t.allocate(2 * n, MGRW_COLUMNS);
    for (int j = 1; j <= n; ++j) {
        for (int r : {2 * j - 1, 2 * j}) {
            const float f = static_cast<float>(r == 2 * j - 1 ? j - 1 : j) / static_cast<float>(n);
            for (int k = 1; k <= 3; ++k) t(r, k) = mk.XP1(k) + f * (mk.XP2(k) - mk.XP1(k));
            t(r, MGRW_RL) = std::hypot(t(r, 1) - ms.P1(1), t(r, 2) - ms.P1(2), t(r, 3) - ms.P1(3)) / ms.P1P2;
            const bool on = t(r, 3) <= SCRIPT.growth_top;
            t(r, MGRW_THICK) = on ? SCRIPT.thick : 0.0f;
            t(r, MGRW_DENSF) = on ? SCRIPT.densf : 0.0f;
            t(r, MGRW_INERT) = on ? static_cast<float>(SCRIPT.inert) : 0.0f;
        }
    }
    MGRW_SEGMENT_STATE.NLCP = 2 * n;
    MGRW_SEGMENT_STATE.L = mk.LENGTH;
}

class DriverTest : public waves_test::ListingTest {
protected:
    void SetUp() override {
        using namespace tuvel;
        ListingTest::SetUp();
        SCRIPT = Script{};
        RUN_CONTROL = RunControlBlock{};
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_KINEMATICS = MemberKinematicsBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        ADDED_MASS_TOTALS = AddedMassTotalsBlock{};
        MEMBER_LOAD_TOTALS = MemberLoadTotalsBlock{};
        CARD_COUNTS = CardCountsBlock{};
        LOAD_LOGICALS = LoadLogicalsBlock{};
        WATER_DEPTH_STATE = WaterDepthStateBlock{};
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        UNIT_FACTORS = UnitFactorsBlock{};
        GEOMETRY_CARDS.MUDP = 0.0f;
        FILE_SETTINGS.FORMATTED_LOADS = -1;
        MEMBER_END_WET(1) = MEMBER_END_WET(2) = -1;
        MGRW_MODULE = MgrwModuleBlock{};
        MEMBER_DRIVER_CALLEES = MemberDriverCallees{};
        MEMBER_DRIVER_CALLEES.CHYD84 = chyd84;
        MEMBER_DRIVER_CALLEES.GETMGR = getmgr;
        MEMBER_DRIVER_CALLEES.MGRW_SEGMENTATION = segmentation;
        LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD = write_record;
        RUN_CONTROL.LOAD_FILE = -1;
        RUN_CONTROL.WRITE_LOADS = 1;
        RUN_CONTROL.FIRST_PASS = 1;
    }
    void TearDown() override {
        tuvel::LOADS_FILE_CALLEES = tuvel::LoadsFileCallees{};
        tuvel::MEMBER_DRIVER_CALLEES = tuvel::MemberDriverCallees{};
    }

    // A tube of diameter D and wall t between a and b, member 1 (external number 7), rotation
    // with local y along the member.
    void set_member(const float a[3], const float b[3], float D, float wall = 0.0f) {
        using namespace tuvel;
        MemberStateBlock& ms = MEMBER_STATE;
        for (int k = 1; k <= 3; ++k) ms.P1(k) = a[k - 1], ms.P2(k) = b[k - 1];
        ms.P1P2 = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        MEMBER_KINEMATICS.LENGTH = ms.P1P2;
        ms.IBELM = 1;
        ms.DIA = D;
        STRUCTURE_MEMBER_ARRAYS.DIAMETER = {D};
        SLOA84_WORK_ARRAYS.MEMBEX.allocate(1, 1, 7);
        SLOA84_WORK_ARRAYS.CPERM.allocate(1, 1, 1.0f);
        SLOA84_WORK_ARRAYS.BAWMG_BUO.allocate(1, 2, 1.0f);
        const float e[3] = {(b[0] - a[0]) / ms.P1P2, (b[1] - a[1]) / ms.P1P2, (b[2] - a[2]) / ms.P1P2};
        // Any unit normal n1 of e, and n3 = n1 x e.
        float n1[3] = {e[2], 0.0f, -e[0]};
        float len = std::hypot(n1[0], n1[1], n1[2]);
        if (len < 1e-6f) n1[0] = 0.0f, n1[1] = 1.0f, n1[2] = 0.0f, len = 1.0f;
        for (float& v : n1) v /= len;
        const float n3[3] = {n1[1] * e[2] - n1[2] * e[1], n1[2] * e[0] - n1[0] * e[2], n1[0] * e[1] - n1[1] * e[0]};
        for (int j = 1; j <= 3; ++j) {
            ms.ROTM(1, j) = n1[j - 1];
            ms.ROTM(2, j) = e[j - 1];
            ms.ROTM(3, j) = n3[j - 1];
        }
        const float r = 0.5f * D, ri = r - wall;
        MEMBER_LOAD_TOTALS.AREA_NON_FLOODED = 3.1415927f * r * r;
        MEMBER_LOAD_TOTALS.AREA_FLOODED = wall > 0.0f ? 3.1415927f * (r * r - ri * ri) : 0.0f;
        // The kinematics ends as the dispatch sets them.
        for (int k = 1; k <= 3; ++k) MEMBER_KINEMATICS.XP1(k) = a[k - 1], MEMBER_KINEMATICS.XP2(k) = b[k - 1];
        ms.EXPOSED_LENGTH = ms.P1P2;
        ms.DIST1 = ms.DIST2 = 0.0f;
    }

    static const Record* find(const char* name) {
        for (const Record& r : SCRIPT.records)
            if (r.name == name) return &r;
        return nullptr;
    }
};

}  // namespace drivers_test
