#pragma once
// Fixture of the processing after reading, the deterministic sea input and the card files: the
// frame fixture plus the sea-state tables, card tables and depth membership at their start state.
#include <string>
#include <vector>

#include "output/admin_card_files.hpp"
#include "frame/coefficient_tables.hpp"
#include "frame/current_profile_table.hpp"
#include "frame/geometry_cards.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/load_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/depth_membership.hpp"
#include "frame_fixture.hpp"
#include "frame/post_read_checks.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/batch_structure.hpp"
#include "waves/wave_cards.hpp"

namespace frame_test {

// Card values 1, 2, ... as the card interpreter hands them on.
inline tuvel::Table1<float, 20> card(std::initializer_list<float> values) {
    tuvel::Table1<float, 20> v{};
    long j = 0;
    for (float x : values) v(++j) = x;
    return v;
}

class PostReadTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        using namespace tuvel;
        WAVE_INPUT_LIST.COL.w.fill(0);
        SEA_STATE_LIST.COL.w.fill(0);
        WAVE_NUMBERS_GIVEN = -1;
        WAVE_TABLE_CARRY = WaveTableCarryBlock{};
        RESET_WAVE_TABLE();
        DEPTH_MEMBERSHIP.MEMBER.fill(0);
        DEPTH_MEMBERSHIP.DPTH_CODE = DEPTH_MEMBERSHIP.SEA_CODE = 0;
        NUMBER_OF_SEA_STATES = 0;
        SEA_STATE_STEP_COUNTS = SeaStateStepCountsBlock{};
        LOAD_CASE_LAYOUT.OFFSET1.fill(0);
        LOAD_CASE_LAYOUT.OFFSET2.fill(0);
        LOAD_CASE_LAYOUT.CASES1.fill(0);
        LOAD_CASE_LAYOUT.CASES2.fill(0);
        COEFFICIENT_TABLES = CoefficientTablesBlock{};
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
        SEGMENTATION_TABLE = SegmentationTableBlock{};
        GEOMETRY_CARDS = GeometryCardsBlock{};
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        WIND_IN_USE = 0;
        WIND_TABLE.WIND.fill(0.0f);
        MEMBER_CARD_COUNTS = MemberCardCountsBlock{};
        MEMBER_PRINT_TABLE = MemberPrintTableBlock{};
        TANK_PARAMETERS = TankParametersBlock{};
        LOADS_FILE_TABLE = LoadsFileTableBlock{};
        UNIT_FACTORS = UnitFactorsBlock{};
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        SUMMARY_CALLEES = SummaryCallees{};
        ADMIN_CARD_CALLEES = AdminCardCallees{};
        FILE_PREFIXES = FilePrefixesBlock{};
        RUN_CONTROL.LOADFS = 1;
    }

    // Depths with their identifiers.
    static void depths(std::initializer_list<int> ids) {
        int k = 0;
        for (int id : ids) {
            ++k;
            tuvel::DPTH.DEPTH(k) = 10.0f * static_cast<float>(k);
            tuvel::DPTH.IDPTN(k) = id;
            tuvel::DPTH.INDEX(k) = k;
        }
        tuvel::CARD_COUNTS.DPTH = k;
    }
    // n sea states (first-layout SEA cards, Airy, H 1, T 10, phase steps) naming the identifier.
    static void sea_states(int n, int depth_id = 0, int steps = 12) {
        for (int i = 1; i <= n; ++i) {
            tuvel::SEA_CARD_STORE(i, card({1.0f, 0.0f, 1.0f, 10.0f, 0.0f, 0.0f, 30.0f, -static_cast<float>(steps), 0.0f}));
            tuvel::WAVE_INPUT_LIST.COL.I(i, 2) = depth_id;
        }
    }
};

}  // namespace frame_test
