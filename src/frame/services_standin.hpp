#pragma once
// Start-up and message-module services the frame calls whose owners have not delivered them yet;
// this header and its source go when the real routines arrive.
#include <string_view>

#include "platform/table.hpp"

namespace frame_standin {

void PROGRAM_START(std::string_view name, std::string_view text, std::string_view version,
                   std::string_view text2, std::string_view text3, std::string_view date,
                   std::string_view front_page, int& flag);
void PROGRAM_STOP(std::string_view name);
void SCRATCH_PREFIX(tuvel::FText<100>& prefix);
void MESSAG(int unit, int nstars, int mstaru);
void MSGPUT(std::string_view text);
void MSGUSE(int severity);

}  // namespace frame_standin
