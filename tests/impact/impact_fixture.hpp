#pragma once
// Shared set-up of the impact-load tests: the listing captured, the impact cards and tables at
// their program-start state, and the worked pile: a vertical pile of diameter 6 from the sea bed
// to z = 50 in 30 m of water, rho 1025, celerity 10, crest 10, wave along +x.
#include <algorithm>
#include <string>
#include <vector>

#include "../waves/listing_fixture.hpp"
#include "frame/impact_cards.hpp"
#include "impact/impact_force_data.hpp"
#include "impact/impact_member_evaluation.hpp"
#include "impact/impact_seastates.hpp"
#include "impact/load_time_vector.hpp"
#include "state/member/member_state.hpp"
#include "state/run/load_pass_state.hpp"
#include "timesim/constrained_wave_settings.hpp"

namespace impact_test {

class ImpactTest : public waves_test::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        reset();
    }
    void TearDown() override { reset(); }
    static void reset() {
        using namespace tuvel;
        IMPACT_CARDS = ImpactCardsBlock{};
        IMPACT_FORCE_DATA = ImpactForceDataBlock{};
        CONSTRAINED_WAVE_SETTINGS = ConstrainedWaveSettingsBlock{};
        LOAD_TIME_VECTOR_STATE = LoadTimeVectorStateBlock{};
        TIMe_vec_load.clear();
        SEA_STEP_STATE = SeaStepStateBlock{};
        MEMBER_STATE = MemberStateBlock{};
        IMPACT_FORCE_SETUP_ALLOCATION_FAILS = 0;
    }

    // The impact tables of the worked pile's sea state (after the cards of the test are set), the
    // constrained wave of period 10 and length 100 with its crest at x = 0 at t0, and the pile's
    // radius and CIMP values.
    static void worked_sea(float t0 = 50.0f, float diameter = 6.0f) {
        using namespace tuvel;
        int status = 0;
        IMPACT_FORCE_SETUP(1, 9.81f, 1025.0f, 0.0f, status);
        ASSERT_EQ(status, 0);
        SET_IMPACT_SEASTATE(1, 1, 1, 0.0f, 10.0f, 15.0f, 0.0f, 0.0f, 30.0f, status);
        ImpactSeastate& row = IMPACT_FORCE_DATA.IMPact_seastates.front();
        row.CELerity_impact = 10.0f;
        row.Eta_max_b = 10.0f;
        auto& cw = CONSTRAINED_WAVE_SETTINGS;
        cw.PEAK_TIME = t0;
        cw.CREST_POSITION = 0.0f;
        cw.WAVelengthsf = 100.0f;
        cw.PERiod_constrained_app_sf = 10.0f;
        IMPACT_MEMBER_RADIUS(diameter, status);
    }
    // Two CRLI cards (-90, lambda) and (90, lambda).
    static void flat_curling_table(float lambda) {
        using namespace tuvel;
        IMPACT_CARDS.CRLI_SWITCH = -1;
        IMPACT_CARDS.NCRLI = 2;
        IMPACT_CARDS.GAMMA(1) = -90.0f;
        IMPACT_CARDS.CURLTH(1) = lambda;
        IMPACT_CARDS.GAMMA(2) = 90.0f;
        IMPACT_CARDS.CURLTH(2) = lambda;
    }
    int count(const std::string& text) {
        const std::vector<std::string> lines = listing();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
};

}  // namespace impact_test
