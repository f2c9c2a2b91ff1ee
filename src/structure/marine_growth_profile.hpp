#pragma once
// Merged marine-growth definitions: one definition's MGRW cards, with the default definition
// filling the elevations the definition leaves open, as points in ascending elevation, two
// points per interval.
#include <array>
#include <vector>

namespace tuvel {

// One point of a merged profile: Z, HMGRW, HROUGH, GRWFAC, INFLG (1-based as the columns).
struct MgrwProfilePoint {
    std::array<float, 5> v{};
    float& operator()(int column) { return v.at(static_cast<std::size_t>(column - 1)); }
    float operator()(int column) const { return v.at(static_cast<std::size_t>(column - 1)); }
};

// Merges the MGRW cards card_range (first, last) of HYDRODYNAMIC_CARDS.XMGRW with the default
// cards default_range ((1, NDEF), or (-1, -1) for no default). The result holds as many points
// as the merge needs (a run and a default lying apart take 2 more than their cards); count is
// the number of points written.
void MERGE_MGRW_PROFILE(const std::array<int, 2>& card_range, const std::array<int, 2>& default_range,
                        std::vector<MgrwProfilePoint>& result, int& count);

}  // namespace tuvel
