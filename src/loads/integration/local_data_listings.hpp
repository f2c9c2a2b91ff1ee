#pragma once
// Local-data listings of the coefficient model: one row per load calculation point and step in
// each of six listings. Mode 2 (special option 9 = 2) writes the named listings
// "<prefix>LocalData_1.lis" .. "6.lis" with legends and headers; mode 1 an older layout to numbered
// units that are not opened by name.
#include <span>

namespace tuvel {

// Rows written so far by each writer (never reset; tests set them). Limit 1,000,000.
inline int LOCALDATA_OPEN_COUNT = 0;
inline int LOCALDATA_ROW_COUNT = 0;
inline constexpr int LOCALDATA_ROW_LIMIT = 1000000;

// Writer arguments: units of files 1 to 5 (file 6 is unit 46), the member's external number, the
// point (global), the segment length, the inertia and drag diameters, and the inertia and drag
// intensities (member axes).
void LOCALDATA_OPEN(const int& U1, const int& U2, const int& U3, const int& U4, const int& U5, const int& MEMBER,
                    std::span<const float, 3> POINT, const float& SEGMENT_LENGTH, const float& DI, const float& DD,
                    std::span<const float, 3> FI, std::span<const float, 3> FD);
void LOCALDATA_ROW(const int& U1, const int& U2, const int& U3, const int& U4, const int& U5, const int& MEMBER,
                   std::span<const float, 3> POINT, const float& SEGMENT_LENGTH, const float& DI, const float& DD,
                   std::span<const float, 3> FI, std::span<const float, 3> FD);
// Legend block of listing FILE (1..6) on UNIT; ID_KIND 0 for the deterministic load type, 1 otherwise.
void LOCALDATA_LEGENDS(const int& UNIT, const int& FILE, const int& ID_KIND);

}  // namespace tuvel
