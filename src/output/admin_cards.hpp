#pragma once
// Card writer, listing summary and file-name builder of the administrative-data card files.
#include <span>
#include <string>

#include "runtime/text_args.hpp"

namespace tuvel {

// name := the trimmed prefix followed by the integer without leading blanks; an integer of
// 100000000 or more is refused (error line on the listing, status -1).
void FILE_NAME_FROM_INTEGER(TextIn prefix, const int& n, std::string& name, int& status);
// Writes one card (4-character name and count values) to the unit.
void WRITE_ADM_CARD(TextIn name, std::span<const float> values, const int& count, const int& unit,
                    const int& LOADFS);
// Adds the card to the listing summary of administrative data; first = 1 starts a new heading.
void PRINT_ADM_SUMMARY(TextIn name, std::span<const float> values, const int& count, const int& first);

}  // namespace tuvel
