// The BELOAD1 record of an impact load written to the loads interface file of a superelement type
// and read back through the results layer, in both file forms.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../output/loads_fixture.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "impact/impact_force.hpp"
#include "impact/impact_force_data.hpp"

namespace {

using namespace loads_test;
using results_test::bits_of;
using results_test::Got;

class ImpactLoadRecordFile : public LoadsFileTest {
protected:
    void TearDown() override {
        IMPACT_FORCE_DATA = ImpactForceDataBlock{};
        STEPS_PER_SEA_STATE = 0;
        LoadsFileTest::TearDown();
    }
};

TEST_F(ImpactLoadRecordFile, RecordComesBackThroughTheResultsLayer) {
    int unit = 71;
    for (int form : {-1, 0}) {
        SCOPED_TRACE(form ? "formatted" : "unformatted");
        for (const auto& f : files()) std::filesystem::remove(f);
        LOAD_LOGICALS.LOADS_FILE_STARTED = 0;
        FILE_SETTINGS.FORMATTED_LOADS = form;
        RUN_CONTROL.LOADFS = 3;
        RUN_CONTROL.LONO = 100;
        CARD_COUNTS.DPTH = 1;
        STEPS_PER_SEA_STATE = 400;
        SEA_STEP_STATE.ISEL = 1;
        SEA_STEP_STATE.ISTAT = 5;
        // Segment from 35 to 40 of a member of length 50.
        IMPACT_FORCE_DATA.MEMber_impact_distances(1) = 35.0f;
        IMPACT_FORCE_DATA.MEMber_impact_distances(2) = 40.0f;
        const std::array<float, 3> q{1932079.5f, -2.5f, 0.125f};
        const std::array<float, 9> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
        ASSERT_EQ(newtyp(12, 1, 2, 6), 0);
        int status = 9;
        IMPACT_LOAD_RECORD(q, 3, 50.0f, identity, status);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(endtyp(12, 104, 1, 2, 6), 0);

        results_test::reset_results_tables();
        open_input(unit++, "L12.FEM", form != 0);
        EXPECT_EQ(next(GREC73).name, "IDENT");
        EXPECT_EQ(next(GREC73).name, "DATE");
        const Got g = next(GREC73);
        EXPECT_EQ(g.name, "BELOAD1");
        // Length word, load case 104, line loads, real, no OPTI(8), member 3, 35 from end 1 and
        // 10 from end 2, six values, the load at both points.
        const std::vector<float> want = {17, 104, 1, 0, 0, 3, 35, 10, 6, 0, q[0], q[1], q[2], q[0], q[1], q[2], 0};
        EXPECT_EQ(bits_of(g.w), bits_of(want));
    }
}

}  // namespace
