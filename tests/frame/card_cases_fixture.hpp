#pragma once
// Test fixture of the geometry, hydrodynamic and load cards and their card modules: the command
// input fixture with every block these cards fill at its program-start state, and card images
// built field by field.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "card_input_fixture.hpp"
#include "frame/coefficient_tables.hpp"
#include "frame/current_profile_table.hpp"
#include "state/run/depth_table.hpp"
#include "frame/geometry_cards.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/impact_cards.hpp"
#include "frame/kinematics_print_cards.hpp"
#include "frame/load_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "frame/sea_card_modules.hpp"
#include "frame/set_name_tables.hpp"
#include "state/deck/superelement_selection.hpp"
#include "frame/work_arrays.hpp"
#include "state/deck/mseg_settings.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace card_test {

enum DataSet { GEOM = 2, HYDR = 3, LOAD = 4 };

// A card: the keyword in columns 1 to 4, then from column `from` the fields, each right-adjusted
// in its width.
inline std::string card(const std::string& keyword, int from, std::initializer_list<std::pair<int, std::string>> fields) {
    std::string s = keyword;
    s.resize(static_cast<std::size_t>(from - 1), ' ');
    for (const auto& [w, v] : fields) s += field(v, static_cast<std::size_t>(w));
    return s;
}

// The common layout "(10X,7E10.0)": fields of 10 columns from column 11.
inline std::string card10(const std::string& keyword, const std::vector<std::string>& values) {
    std::string s = keyword;
    s.resize(10, ' ');
    for (const auto& v : values) s += field(v, 10);
    return s;
}

// The lines of a WRITE_ERROR_LINES block: an empty record, " *** ERROR in: " + routine, each line
// from column 16, two empty records.
inline std::vector<std::string> error_block(const std::string& routine, const std::vector<std::string>& lines) {
    std::vector<std::string> out{"", " *** ERROR in: " + routine};
    for (const auto& l : lines) out.push_back(std::string(15, ' ') + l);
    out.push_back("");
    out.push_back("");
    return out;
}

// True when the lines hold the block as consecutive lines.
inline bool holds_block(const std::vector<std::string>& lines, const std::vector<std::string>& block) {
    if (block.size() > lines.size()) return false;
    for (std::size_t i = 0; i + block.size() <= lines.size(); ++i) {
        bool all = true;
        for (std::size_t j = 0; all && j < block.size(); ++j) all = lines[i + j] == block[j];
        if (all) return true;
    }
    return false;
}

class CardCasesTest : public CardInputTest {
protected:
    void SetUp() override {
        CardInputTest::SetUp();
        using namespace tuvel;
        GEOMETRY_CARDS = GeometryCardsBlock{};
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
        MEMBER_CARD_COUNTS = MemberCardCountsBlock{};
        SET_NAME_TABLES = SetNameTablesBlock{};
        SELI_LIST = SuperelementSelectionBlock{};
        CGWD_TABLES.TABLE1.release();
        CGWD_TABLES.TABLE2.release();
        CGWD_TABLES.ALLOCATED = false;
        CGWD_ALLOCATION_FAILS = false;
        COEFFICIENT_TABLES = CoefficientTablesBlock{};
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        DPTH = DepthTableBlock{};
        MOMENT_REFERENCE = MomentReferenceBlock{};
        MEMBER_PRINT_TABLE = MemberPrintTableBlock{};
        CONDUCTOR_PRINT_TABLE = ConductorPrintTableBlock{};
        FREQUENCY_SEA_PARAMETERS = FrequencySeaParametersBlock{};
        SEGMENTATION_TABLE = SegmentationTableBlock{};
        NEWWAVE_CARD = NewwaveCardBlock{};
        WATER_DEPTH_STATE = WaterDepthStateBlock{};
        TANK_PARAMETERS = TankParametersBlock{};
        WIND_TABLE = WindTableBlock{};
        MEMBER_SEGMENT_TABLE = MemberSegmentTableBlock{};
        WAVE_LIST_COUNTERS = WaveListCountersBlock{};
        SEA_CARD_MODULES = SeaCardModulesBlock{};
        MSEG_SETTINGS = MsegSettingsBlock{};
        IMPACT_CARDS = ImpactCardsBlock{};
        KINEMATICS_PRINT_CARDS = KinematicsPrintCardsBlock{};
        // No page breaks inside the blocks the tests compare.
        LISTING_CONTROL.LINES_PER_PAGE = 1000000;
    }
    void TearDown() override {
        tuvel::CGWD_TABLES.TABLE1.release();
        tuvel::CGWD_TABLES.TABLE2.release();
        tuvel::CGWD_TABLES.ALLOCATED = false;
        CardInputTest::TearDown();
    }

    // CARD81 on each card in turn; the error status after the last.
    int interpret_all(int data_set, const std::vector<std::string>& cards) {
        int error = 0;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (interpret(data_set, cards[i], static_cast<int>(i) + 1) != 0) error = -1;
        }
        return error;
    }
};

}  // namespace card_test
