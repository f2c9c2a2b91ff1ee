#pragma once
// Error lines of a faulty card (each writes its line, advances the listing one line and sets the
// reader's error status to -1).
#include "platform/table.hpp"

namespace tuvel {

void CARD_FORMAT_ERROR(const FText<40>& format, int card_number, int& error_status);
void CARD_COUNT_ERROR(int card_number, int limit, const FText<4>& keyword, int& error_status);
void MEMBER_RANGE_ERROR(int card_number, const FText<4>& keyword, int& error_status);

}  // namespace tuvel
