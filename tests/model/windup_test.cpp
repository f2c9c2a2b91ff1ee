/*
 * Checks both outcomes of WINDUP against a flag that outlives a single call: with the flag clear
 * it sets the flag and returns, with the flag already set it exits with code 1.
 */
#include "model/windup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runtime/unit_capture.hpp"
#include "runtime/message_module.hpp"
#include "runtime/settings.hpp"

using tuvel_test::UnitCapture;
using Lines = std::vector<std::string>;

namespace {

TEST(Windup, MarksTheWindupBegunAndReturns) {
    UNIT_NUMBERS = UnitNumbersBlock{};
    CLEAR_WINDUP_FLAG();
    UnitCapture print(6);
    WINDUP();
    int flag = 0;
    GET_WINDUP_FLAG(flag);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(print.lines(), (Lines{" ***** WINDUP ROUTINE FOR QIFTOOL CALLED",
                                    " Qiftool files saved by \"Qiftool:WINDUP\""}));
}

TEST(Windup, ASecondWindupStopsTheRun) {
    UNIT_NUMBERS = UnitNumbersBlock{};
    SET_WINDUP_FLAG();
    UnitCapture print(6);
    // EXPECT_EXIT runs the call in a child process, so this process survives the exit and its own
    // flag is still set, hence the clearing below.
    EXPECT_EXIT(WINDUP(), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(print.lines(), (Lines{" ***** WINDUP ROUTINE FOR QIFTOOL CALLED", " ***** ERROR WHEN SAVING MODEL FILE",
                                    "       Terminated by Qiftool:WINDUP"}));
    CLEAR_WINDUP_FLAG();
}

}  // namespace
