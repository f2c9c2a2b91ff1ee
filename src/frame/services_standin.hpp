#pragma once
// Run-time services the frame calls whose owners have not delivered them yet. Removed as the real
// headers arrive.
#include <span>
#include <string_view>

#include "platform/table.hpp"
#include "shell/arguments.hpp"
#include "shell/entry.hpp"

void PUTGET_SETTING(std::string_view mode, std::string_view name, std::span<char> value);
void PUTGET_UNITS(int mode, int& input_unit, int& print_unit);
[[noreturn]] void ERROR_EXIT(std::string_view text, int code, int listing_flag);
void ALLOC_ERROR(std::string_view array, std::string_view routine);
void PROGRAM_START(std::string_view name, std::string_view text, std::string_view version,
                   std::string_view text2, std::string_view text3, std::string_view date,
                   std::string_view front_page, int& flag);
void PROGRAM_STOP(std::string_view name);
void SCRATCH_PREFIX(tuvel::FText<100>& prefix);
void PRINT_TIME_USED(float& CLOCK, float& CPU, float& CHANNEL, int MODE);
void MESSAG(int unit, int nstars, int mstaru);
void MSGPUT(std::string_view text);
void MSGUSE(int severity);
