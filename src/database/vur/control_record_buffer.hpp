#pragma once
// Work array in which control records of MD-files are assembled and read; no caller may expect
// its contents to survive a call of another routine.
#include "platform/table.hpp"

inline constexpr int CONTROL_RECORD_BUFFER_WORDS = 1024;
struct ControlRecordBuffer {
    tuvel::Table1<int, CONTROL_RECORD_BUFFER_WORDS> word;
};
inline ControlRecordBuffer CONTROL_RECORD_BUFFER;
