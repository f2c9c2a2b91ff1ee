#pragma once
#include <string_view>
// Card writer, listing summary and file-name builder of the administrative-data card files.
#include <span>
#include <string>

#include "platform/text_args.hpp"

namespace tuvel {

// Wind-profile formula names (5 of 11 characters) and force approach names (2 of 20) back to back.
inline constexpr std::string_view WIND_NAMES =
    "GENERAL    NORSOK     API21      API21-ENG  ABS        Velocity Component  Projected Pressure  ";

// Values a card can hold: three leading values and at most 199999 instants, frequencies or cases.
inline constexpr int ADM_CARD_BUFFER_LIMIT = 200002;

// Values the per-depth card writer keeps between its calls: the identification number of the last
// frequency-domain or time-simulation sea state (never reset in a run, so the numbers continue
// over the water depths) and the first instant and step of the last deterministic stepping.
struct AdmCardCountersBlock {
    int N = 0;
    float T0 = 0.0f;
    float DT = 0.0f;
};
inline AdmCardCountersBlock ADM_CARD_COUNTERS;

// name := the trimmed prefix followed by the integer without leading blanks; an integer of
// 100000000 or more is refused (error line on the listing, status -1).
void FILE_NAME_FROM_INTEGER(TextIn prefix, const int& n, std::string& name, int& status);
// Prefix letters of card file k of the loads-file set: "S" in the one-file mode, else the file's
// code letter followed by "S" ("WS", "BS", "GS").
std::string ADM_FILE_PREFIX(const int& k);
// Writes one card (4-character name and count values) with its continuation lines to the unit.
// status: 0, or -1 when the count exceeds the card buffer or the vector (nothing written) or a
// line could not be written.
void WRITE_ADM_CARD(TextIn name, std::span<const float> values, const int& count, const int& unit,
                    const int& LOADFS, int& status);
// The same from double-precision values (the adaptive time list).
void WRITE_ADM_CARD_DP(TextIn name, std::span<const double> values, const int& count, const int& unit,
                       const int& LOADFS, int& status);
// Adds the card to the listing summary of administrative data; first = 1 starts a new heading.
void PRINT_ADM_SUMMARY(TextIn name, std::span<const float> values, const int& count, const int& first);

}  // namespace tuvel
