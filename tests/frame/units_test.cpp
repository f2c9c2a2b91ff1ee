// Unit inference from gravity and water density, checked against the formulas worked by hand in
// double precision (a = 9.81/g snapped to a table length, f = 1025/rho * a^4 snapped to a force).
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/unit_conversions.hpp"

using namespace tuvel;

namespace {

void cons_card(float g, float rho) {
    PHYSICAL_CONSTANTS.G4 = g;
    PHYSICAL_CONSTANTS.RHOW4 = rho;
    INFER_UNITS();
}

}  // namespace

TEST(InferUnits, RecognisesTheUnitSystemsOfTheCard) {
    struct Case {
        float g, rho;
        int index;
        double metres, newtons;
    } const cases[] = {
        {9.81f, 1025.0f, 0, 1.0, 1.0},
        {32.2f, 1.99f, 2, 0.3048, 4.4482217},          // feet and pound-force
        {9810.0f, 1.025e-9f, 3, 0.001, 1.0},           // mm and N
        {9.81f, 1.025f, 0, 1.0, 1000.0},               // m and KN
        {386.4f, 1.0e-4f * 0.9589f, 1, 0.0254, 4.4482217},  // inch and LBF: 1025/rho*0.0254^4
        {981.0f, 1.025e-5f, 4, 0.01, 1.0},             // cm and N
        {9.81f, 1.025e-6f, 0, 1.0, 1.0e9},             // m and GN
    };
    for (const auto& c : cases) {
        UNIT_FACTORS = UnitFactorsBlock{};
        cons_card(c.g, c.rho);
        SCOPED_TRACE(testing::Message() << "g=" << c.g << " rho=" << c.rho);
        EXPECT_EQ(UNIT_FACTORS.LENGTH_INDEX, c.index);
        EXPECT_FLOAT_EQ(UNIT_FACTORS.METRES_PER_UNIT, static_cast<float>(c.metres));
        EXPECT_FLOAT_EQ(UNIT_FACTORS.UNITS_PER_METRE, static_cast<float>(1.0 / c.metres));
        EXPECT_FLOAT_EQ(UNIT_FACTORS.NEWTONS_PER_UNIT, static_cast<float>(c.newtons));
        EXPECT_FLOAT_EQ(UNIT_FACTORS.UNITS_PER_NEWTON, static_cast<float>(1.0 / c.newtons));
    }
}

TEST(InferUnits, UnknownUnitsKeepTheRawRatios) {
    UNIT_FACTORS = UnitFactorsBlock{};
    cons_card(1.0f, 1025.0f);
    EXPECT_EQ(UNIT_FACTORS.LENGTH_INDEX, 5);
    EXPECT_FLOAT_EQ(UNIT_FACTORS.METRES_PER_UNIT, 9.81f);
    EXPECT_NEAR(UNIT_FACTORS.NEWTONS_PER_UNIT, std::pow(9.81, 4), 1e-5 * std::pow(9.81, 4));

    // A density that matches no force row keeps f = 1025/rho.
    cons_card(9.81f, 500.0f);
    EXPECT_EQ(UNIT_FACTORS.LENGTH_INDEX, 0);
    EXPECT_FLOAT_EQ(UNIT_FACTORS.NEWTONS_PER_UNIT, static_cast<float>(1025.0 / 500.0));

    // After a feet card a card with g = 1 keeps the feet index but uses the raw length.
    cons_card(32.2f, 1.99f);
    cons_card(1.0f, 1.99f);
    EXPECT_EQ(UNIT_FACTORS.LENGTH_INDEX, 2);
    EXPECT_FLOAT_EQ(UNIT_FACTORS.METRES_PER_UNIT, 9.81f);
}

TEST(InferUnits, ConversionsUseTheFactorsAndTheFixedAngleConstants) {
    UNIT_FACTORS = UnitFactorsBlock{};
    cons_card(32.2f, 1.99f);
    EXPECT_FLOAT_EQ(METRES_TO_USER_LENGTH(0.3048f), 1.0f);
    EXPECT_FLOAT_EQ(USER_LENGTH_TO_METRES(10.0f), 3.048f);
    EXPECT_EQ(DEG_TO_RAD(1.0f), 0.017453292f);
    EXPECT_EQ(RAD_TO_DEG(1.0f), 57.295776f);
    EXPECT_NEAR(DEG_TO_RAD(180.0f), 3.14159265, 1e-6);
    UNIT_FACTORS = UnitFactorsBlock{};
}
