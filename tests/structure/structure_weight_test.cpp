// The structure weight: the two mass computations, the units their messages go to, and the
// warnings by the illegal-element count.
#include <algorithm>
#include "structure/structure_weight.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../frame/listing_lines.hpp"
#include "database/vur/control_block.hpp"
#include "frame/listing_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "model/global_mass.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/message_module.hpp"
#include "structure/structure_preparation.hpp"

namespace {

using namespace tuvel;
using Lines = std::vector<std::string>;

// One steel pipe, 2.0 outer diameter, 0.05 wall, from z = 0 to 120 at x = y = 0, and a point mass
// of `point` kg at (10, 0, 120).
constexpr double RHO = 7850.0, D = 2.0, T = 0.05, L = 120.0;
// Ring area times length times density: pi/4 (2.0^2 - 1.9^2) = 0.3063 m2, times 120 m and 7850
// kg/m3, gives about 288,540 kg.
double pipe_mass() { return RHO * M_PI / 4.0 * (D * D - (D - 2 * T) * (D - 2 * T)) * L; }

// Script and record of the fake mass computation. A test sets the scalar fields before the call,
// and fake_geomsc appends to the vectors the units and the mode it found on each call.
struct FakeMass {
    double point = 0.0;
    int illegal = 0;       // count returned by the second call
    int fail = 0;          // status of the second call
    bool writes = false;   // writes a message on the print unit
    std::vector<int> units, modes, message_units;
};
FakeMass FAKE;

// Takes the place of GEOMSC through STRUCTURE_WEIGHT_CALLEES. It returns closed-form results, so
// the expected weights can be worked out by hand, and fills only the (3, 3) term of the mass
// matrix.
void fake_geomsc(std::span<const float>, std::span<const float>, float, std::span<float> centre_out,
                 std::span<float> mass_out, int& mode, int& status) {
    Table1<float, 3> centre{};
    Table2<float, 6, 6> mass{};
    FAKE.units.push_back(SAFE.IW);
    FAKE.message_units.push_back(MESSAG_STATE.output_unit);
    FAKE.modes.push_back(mode);
    // Mode -100 leaves the point mass out and any other mode adds it, so the two calls differ by
    // exactly FAKE.point.
    const double m = pipe_mass() + (mode == -100 ? 0.0 : FAKE.point);
    mass = {};
    mass(3, 3) = static_cast<float>(m);
    // The pipe stands at x = 0 and has no moment there, so only the point mass shifts the centre
    // in x. In z the pipe acts at its mid-height, 60.
    centre(1) = static_cast<float>(FAKE.point * 10.0 / m);
    centre(2) = 0.0f;
    centre(3) = static_cast<float>((pipe_mass() * 60.0 + FAKE.point * 120.0) / m);
    std::copy(centre.v.begin(), centre.v.end(), centre_out.begin());
    std::copy(mass.v.begin(), mass.v.end(), mass_out.begin());
    if (mode == 0) {
        // mode carries the request in and the illegal-element count out. status is written only
        // for a scripted failure; otherwise the caller's value stands.
        mode = FAKE.illegal;
        if (FAKE.fail != 0) status = FAKE.fail;
        // Goes to whatever unit SAFE.IW names during the call, so the text lands on the redirected
        // unit and not in the listing.
        if (FAKE.writes) fio::write(SAFE.IW, "(A)", "SYMMETRY CHECK FAILED FOR ELEMENT 1");
    } else {
        mode = 0;
    }
}

class StructureWeight : public ::testing::Test {
protected:
    static constexpr int LISTING = 77;
    void SetUp() override {
        FAKE = FakeMass{};
        STRUCTURE_WEIGHT_CALLEES.GEOMSC = fake_geomsc;
        fio::OpenOptions o;
        o.file = "weight_listing.txt";
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(LISTING, o), 0);
        LISTING_CONTROL.LU = LISTING;
        fio::OpenOptions s;
        s.status = "SCRATCH";
        ASSERT_EQ(fio::open_unit(MASS_MESSAGE_UNIT, s), 0);
        saved_iw = SAFE.IW;
    }
    // These blocks are global and outlive the test, so the real GEOMSC, the listing unit, the
    // print unit and the message settings are put back for the tests that follow.
    void TearDown() override {
        STRUCTURE_WEIGHT_CALLEES.GEOMSC = GEOMSC;
        fio::close_unit(LISTING);
        fio::close_unit(MASS_MESSAGE_UNIT);
        LISTING_CONTROL.LU = 6;
        SAFE.IW = saved_iw;
        int five = 5, three = 3;
        MESSAG(6, five, three);
    }
    Lines listing() {
        // The unit is still open here; without the flush, buffered lines could be missing from the
        // file that is read back.
        fio::flush_unit(LISTING);
        return listing_lines::read_lines("weight_listing.txt");
    }
    int saved_iw = 0;
};

TEST_F(StructureWeight, WeightsAndCentreFromTheTwoComputations) {
    FAKE.point = 5000.0;
    int status = 0;
    DETERMINE_STRUCTURE_WEIGHT(status);
    EXPECT_EQ(status, 0);
    const double g = 9.81;
    EXPECT_NEAR(STRUCTURE_WEIGHTS.Wel, g * pipe_mass(), 1e-6 * g * pipe_mass());
    EXPECT_NEAR(STRUCTURE_WEIGHTS.Ws, g * (pipe_mass() + 5000.0), 1e-6 * g * pipe_mass());
    const double total = pipe_mass() + 5000.0;
    // With a total of about 293,540 kg, xs is 50,000 / 293,540 = 0.170 and zs is about 61.02, just
    // above the pipe's middle.
    EXPECT_NEAR(STRUCTURE_WEIGHTS.xs, 5000.0 * 10.0 / total, 1e-5);
    EXPECT_NEAR(STRUCTURE_WEIGHTS.zs, (pipe_mass() * 60.0 + 5000.0 * 120.0) / total, 1e-4);
    EXPECT_EQ(FAKE.modes, (std::vector<int>{-100, 0}));
    // Both units must be redirected during both computations and, as checked next, be back at 6
    // afterwards.
    EXPECT_EQ(FAKE.units, (std::vector<int>{123, 123}));
    EXPECT_EQ(FAKE.message_units, (std::vector<int>{123, 123}));
    EXPECT_EQ(SAFE.IW, 6);
    EXPECT_EQ(MESSAG_STATE.output_unit, 6);
    EXPECT_EQ(MESSAG_STATE.NSTARS, 0);
    EXPECT_TRUE(listing().empty());
}

TEST_F(StructureWeight, BeamsOnlyGiveEqualWeights) {
    int status = 0;
    DETERMINE_STRUCTURE_WEIGHT(status);
    // Without a point mass both calls return the same float, so the weights must agree exactly and
    // no tolerance is needed.
    EXPECT_EQ(STRUCTURE_WEIGHTS.Wel, STRUCTURE_WEIGHTS.Ws);
}

TEST_F(StructureWeight, WarningsByTheIllegalElementCount) {
    const struct {
        int illegal;
        bool writes;
        Lines lines;
    } cases[] = {
        {1, false,
         {"", " *** WARNING ***         1 ILLEGAL ELEMENTS HAVE BEEN DETECTED NO MASS CONTRIBUTION FROM THESE"
              " ELEMENTS, ERRONEOUS MASS PROPERTIES MAY RESULT.", ""}},
        {-1, false, {"", " *** WARNING *** Cannot compute global mass matrix", ""}},
        {0, true, {"", " *** WARNING ***  Symmetry check failed for some elements.", ""}},
        {0, false, {}},
    };
    for (const auto& c : cases) {
        // Reopening with REPLACE empties the listing, so each case sees only its own lines. The
        // last case follows one that wrote a message, so its empty listing also shows that the old
        // message is not reported again.
        fio::close_unit(LISTING);
        fio::OpenOptions o;
        o.file = "weight_listing.txt";
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(LISTING, o), 0);
        FAKE.illegal = c.illegal;
        FAKE.writes = c.writes;
        int status = 0;
        DETERMINE_STRUCTURE_WEIGHT(status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(listing(), c.lines) << c.illegal;
    }
}

TEST_F(StructureWeight, AFailedComputationKeepsItsStatus) {
    FAKE.fail = -1;
    int status = 0;
    DETERMINE_STRUCTURE_WEIGHT(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(listing(), (Lines{"", " *** ERROR RETURN FROM DETERMINE_STRUCTURE_WEIGHT() SUBROUTINE ", ""}));
    // The print unit has to be restored on the error path as well.
    EXPECT_EQ(SAFE.IW, 6);
}

}  // namespace
