// The FFT member loads allocate nothing on a member's later steps: a time simulation calls them
// for every member and step, so any allocation there is paid millions of times. The global
// allocation functions of this test program count the allocations while `counting` is set.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "loads/integration/fft_member_loads.hpp"
#include "loads/integration/station_kinematics.hpp"
#include "time_step_loads_fixture.hpp"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// The replaced deletes free what the replaced news took from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace tuvel;
using namespace member_loads_test;

class FftMemberStepAllocations : public TimeStepLoadsTest {
protected:
    void TearDown() override {
        counting = false;
        FFT_MEMBER_CONSTANTS = FftMemberConstantsBlock{};
        FFT_STATION_KINEMATICS = FftStationKinematicsBlock{};
        TimeStepLoadsTest::TearDown();
    }
};

// A member under water with marine growth, stepped as the driver steps it (the member's values
// kept): after its first step no step allocates, whether or not the kinematics are recorded; the
// step with the most load points comes first, as a longer wet part than before may need room.
TEST_F(FftMemberStepAllocations, LaterStepsOfAMemberAllocateNothing) {
    CARD_COUNTS.MGRW = 1;
    FAKES.thick = 0.05f;
    FAKES.densf = 0.2f;
    for (const int opt5 : {0, 2}) {
        SCOPED_TRACE(opt5);
        RUN_CONTROL.OPTI(5) = opt5;
        RUN_CONTROL.WRITE_LOADS = opt5 == 0 ? 0 : 1;
        pipe({0, 0, 20}, {0, 10, 20}, 1.0f);
        MEMBER_STATE.NNOD = 2;
        if (opt5 != 0) {
            ASSERT_EQ(loads_test::newtyp(1, 6, 2), 0);
        }
        FFT_MEMBER_CONSTANTS.start_member();
        long later = 0;
        for (int step = 1; step <= 6; ++step) {
            SEA_STEP_STATE.ISTEP = step;
            SEA_STEP_STATE.ISTAT = step;
            FAKES.nseg = step == 1 ? 6 : 4;
            // The kinematics of the step change from step to step.
            for (auto* r : {&FFT_STATION_KINEMATICS.END1, &FFT_STATION_KINEMATICS.END2, &FFT_STATION_KINEMATICS.MIDPOINT}) {
                (*r)(1) = 51.0f;
                (*r)(2) = 0.1f * static_cast<float>(step);
                (*r)(5) = -0.2f * static_cast<float>(step);
            }
            FAKES.zoff.reserve(64);
            allocations = 0;
            counting = true;
            int status = 77;
            MLOA84_FFT(status);
            counting = false;
            ASSERT_EQ(status, 0) << step;
            if (step > 1) later += allocations;
        }
        EXPECT_EQ(later, 0);
        if (opt5 != 0) {
            ASSERT_EQ(loads_test::endtyp(1, 1, 6, 2), 0);
            fio::close_unit(4);
            std::filesystem::remove("L1.FEM");
        }
    }
}

}  // namespace
