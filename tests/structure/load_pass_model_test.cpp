// The load pass over a model loaded through the model layer: the members it hands to the load
// driver are the members of the marine-growth tables, numbered alike.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "state/deck/card_counts.hpp"
#include "frame/geometry_cards.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/listing_control.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/superelement_selection.hpp"
#include "state/member/hydro_section_data.hpp"
#include "state/member/member_state.hpp"
#include "model/model_access.hpp"
#include "model/model_database.hpp"
#include "platform/fortran_io.hpp"
#include "structure/load_pass.hpp"
#include "structure/load_pass_callees.hpp"
#include "state/run/load_pass_state.hpp"
#include "structure/marine_growth.hpp"
#include "structure/structure_preparation.hpp"
#include "structure/structure_summary.hpp"
#include "structure_model_fixture.hpp"

namespace {

using namespace tuvel;
using structure_test::fem_record;

// Builds a small FEM model of upright beams and one mass, loads it through the model layer and
// runs the load pass over it. The test first makes the marine-growth tables from one card, then
// lets SLOA84 walk the members with five callees replaced by stubs. One stub, recording_driver,
// copies each member's number, point count and end elevations into seen, which the test compares
// with MGRW_MODULE entry by entry. These steps share global blocks, so the fixture sets them up
// before a test and restores or clears them after it.
constexpr int TYPE = 7;

struct Element {
    int ext;
    int type;   // 15 beam, 11 a one-node mass
    std::array<float, 3> a, b;
};

// What the load driver saw of each member.
struct Seen {
    int number, points;
    float z1, z2;
};
std::vector<Seen> seen;

// The member state is one global block that is refilled from member to member, so the values are
// copied here, at the time of the call. Reading them after the pass would show one member only.
void recording_driver(int& status) {
    const MemberStateBlock& m = MEMBER_STATE;
    seen.push_back({m.STRUCTURE_MEMBER_NUMBER, m.MEMBER_MGRW_POINTS, m.P1(3), m.P2(3)});
    status = 0;
}
void quiet(int& status) { status = 0; }
// Every member a loaded one that no card names: the flags do not decide which members are seen.
void loaded_member(int& status) {
    MemberStateBlock& m = MEMBER_STATE;
    m.NOLOAD = 0;
    m.MEMBER_ACTIVE = -1;
    m.MUD_PLANE_MEMBER = 0;
    m.IFLOO = 0;
    m.IOVLP = -1;
    m.ISPEC = 0;
    m.BUOA_INDEX = 0;
    status = 0;
}
void no_section_data(const int&, int& status) {
    HYDRO_SECTION_DATA = HydroSectionDataBlock{};
    status = 0;
}
void quiet_buoyancy(const float&, const float&, int& status) { status = 0; }

// Runs the pass on a generated model with its listing on unit 6. model() belongs after SetUp,
// which empties the geometry and database blocks it loads into.
class LoadPassModel : public structure_test::StructureModel {
protected:
    RunControlBlock saved_run_control_;
    ListingControlBlock saved_listing_control_;

    void SetUp() override {
        StructureModel::SetUp();
        GEOMOD = GeomodBlock{};
        MODEL_DATABASE = ModelDatabaseBlock{};
        fio::OpenOptions o;
        o.file = dir.file("pass.lis");
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(6, o), 0);
        saved_run_control_ = RUN_CONTROL;
        saved_listing_control_ = LISTING_CONTROL;
        LISTING_CONTROL.PRINT_LEVEL = 0;
        LISTING_CONTROL.LU = 6;
        RUN_CONTROL.OPTI = {};
        RUN_CONTROL.IMODE = 1;
        RUN_CONTROL.LOADFS = 1;
        RUN_CONTROL.FIRST_PASS = 1;
        RUN_CONTROL.OPTI(8) = 1;
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
        CARD_COUNTS.MGRW = 0;
        MEMBER_CARD_COUNTS = MemberCardCountsBlock{};
        GEOMETRY_CARDS.MUDP = 0.0f;
        SELI_LIST = SuperelementSelectionBlock{};
        LoadPassCallees& c = LOAD_PASS_CALLEES;
        // Assigning a default block first drops any callee left by another test; only the five
        // named below then differ from the defaults.
        c = LoadPassCallees{};
        c.MFLG84 = loaded_member;
        c.GETCON = no_section_data;
        c.DETL84 = recording_driver;
        c.MROT84 = quiet;
        c.COBUOY_NEWMGRW = quiet_buoyancy;
        seen.clear();
    }
    void TearDown() override {
        fio::close_unit(6);
        RUN_CONTROL = saved_run_control_;
        LISTING_CONTROL = saved_listing_control_;
        LOAD_PASS_CALLEES = LoadPassCallees{};
        MGRW_MODULE = MgrwModuleBlock{};
        BEAM_ELEMENT_FLAGS.clear();
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
        CARD_COUNTS.MGRW = 0;
        StructureModel::TearDown();
    }

    // One node per element end; a mass element has one node.
    void model(const std::vector<Element>& elements) {
        std::string r;
        int in = 0;
        for (const Element& e : elements) {
            const int ends = e.type == 15 ? 2 : 1;
            for (int k = 0; k < ends; ++k) {
                const auto& p = k == 0 ? e.a : e.b;
                ++in;
                r += fem_record("GNODE", {static_cast<float>(100 + in), static_cast<float>(in), 6, 123456}) +
                     fem_record("GCOORD", {static_cast<float>(in), p[0], p[1], p[2]});
            }
        }
        // node repeats the numbering that in gave above: two per beam, one for a mass, in element
        // order. If the two loops counted differently, elements would point at the wrong nodes. In
        // the test below, beams 1 and 2 take nodes 1 to 4, the mass takes 5 and the next beam
        // takes 6 and 7.
        int k = 0, node = 0;
        for (const Element& e : elements) {
            ++k;
            std::vector<float> v = {static_cast<float>(e.ext), static_cast<float>(k), static_cast<float>(e.type), 0,
                                    static_cast<float>(++node)};
            if (e.type == 15) v.push_back(static_cast<float>(++node));
            r += fem_record("GELMNT1", v) + fem_record("GELREF1", {static_cast<float>(k), 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
        }
        r += fem_record("MISOSEL", {1, 2.1e11f, 0.3f, 7850}) + fem_record("GPIPE", {1, 0.75f, 1.0f, 0.125f});
        std::ofstream(dir.file("T" + std::to_string(TYPE) + ".FEM"))
            << "IDENT     1.00000000E+00  " << TYPE << ".00000000E+00  0.00000000E+00  0.00000000E+00\n"
            << r << "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n";
        int st = 0;
        // The temporary stream above is destroyed at the end of its statement, so the file is
        // flushed and closed before it is read here.
        GEOQIN(FText<40>(prefix), TYPE, 1, 4, st);
        ASSERT_EQ(st, 0);
        GEOSET(FText<40>(prefix), 1, 1, st);
        ASSERT_EQ(st, 0);
        getStructData(st);
        ASSERT_EQ(st, 0);
    }
};

TEST_F(LoadPassModel, DriverMembersAreTheMembersOfTheGrowthTables) {
    const auto at = [](float z1, float z2) {
        return std::pair<std::array<float, 3>, std::array<float, 3>>{{0, 0, z1}, {0, 0, z2}};
    };
    std::vector<Element> elements;
    // The growth zone used below is 0 to 10, so these spans cross its top, lie below it, lie
    // inside it, lie above it, and cross its top again with the ends swapped.
    const float spans[][2] = {{5, 25}, {-4, -1}, {1, 2}, {12, 14}, {25, 5}};
    int ext = 10;
    for (const auto& s : spans) {
        const auto [a, b] = at(s[0], s[1]);
        elements.push_back({ext++, 15, a, b});
        // ext is 12 after the second beam, so the mass gets number 12 and becomes element 3. The
        // beams are elements 1, 2, 4, 5 and 6 but members 1 to 5, which exposes code that takes an
        // element number for a member number.
        if (ext == 12) elements.push_back({ext++, 11, {0, 0, 0}, {0, 0, 0}});   // a mass among the beams
    }
    model(elements);
    // One growth zone from 0 to 10: the members' point counts differ by their elevations.
    CARD_COUNTS.MGRW = 1;
    const float card[7] = {0, 10, 0.1f, 0.01f, 1, 1, 1};
    for (int j = 1; j <= 7; ++j) HYDRODYNAMIC_CARDS.XMGRW(1, j) = card[j - 1];
    int status = 0;
    EXTRACT_MARINE_GROWTH(status);
    FINISH_MGRW_TABLE(status);
    ASSERT_EQ(status, 0);
    // Six elements were loaded; the mass is not counted.
    ASSERT_EQ(MGRW_MODULE.NUM_MEMBERS, 5);

    SLOA84(status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(seen.size(), 5u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const int g = static_cast<int>(i + 1);
        EXPECT_EQ(seen[i].number, g);
        EXPECT_EQ(seen[i].points, MGRW_MODULE.POINT_COUNT(g)) << g;
        EXPECT_EQ(seen[i].z1, spans[i][0]) << g;
        EXPECT_EQ(seen[i].z2, spans[i][1]) << g;
        if (MGRW_MODULE.POINT_COUNT(g) > 0) {
            // The table runs from end 1 to end 2 of the same member.
            const int last = MGRW_MODULE.POINT_COUNT(g);
            const float lo = std::min(spans[i][0], spans[i][1]), hi = std::max(spans[i][0], spans[i][1]);
            const float zfirst = MGRW_MODULE.POINT(1, g, 3), zlast = MGRW_MODULE.POINT(last, g, 3);
            EXPECT_GE(std::min(zfirst, zlast), lo) << g;
            EXPECT_LE(std::max(zfirst, zlast), hi) << g;
            // The order of the points must follow the direction of the member: rising for 5 to 25,
            // falling for 25 to 5. A table with a single point would fail for a rising member, as
            // its first and last elevations are equal.
            EXPECT_EQ(zfirst < zlast, spans[i][0] < spans[i][1]) << g;
        }
    }
}

}  // namespace
