#pragma once
// Sea-surface level and particle kinematics of a member at its three stations for the load step in
// work on the FFT sea, and their interpolation to the load calculation points.
#include <span>

#include "platform/table.hpp"

namespace tuvel {

// Three records of seven values: the surface level above the sea bed over the station (elevation +
// water depth), then velocity x, y, z and acceleration x, y, z (global axes) at the station.
struct FftStationKinematicsBlock {
    Table1<float, 7> END1{};       // at end 1 of the member part in work
    Table1<float, 7> END2{};       // at end 2
    Table1<float, 7> MIDPOINT{};   // at the midpoint of the wet part
};

inline FftStationKinematicsBlock FFT_STATION_KINEMATICS;

// The seven values at load point k (1..NSEG + 1) at P, linear along the member between the station
// at end 1 (XP1) and the midpoint station, or between the midpoint and end 2 (XP2): with NSEG even
// the points above NSEG/2 use the second half, with NSEG odd those above (NSEG + 1)/2. Point 1 takes
// the end-1 record, point NSEG + 1 the end-2 record and, with NSEG 2, point 2 the midpoint record,
// as they are; two stations closer than 1e-6 give the first one's values.
void STATION_KINEMATICS_INTERPOLATION(const int& NSEG, const int& k, std::span<const float, 3> P,
                                      std::span<const float, 3> XP1, std::span<const float, 3> XP2,
                                      const Table1<float, 7>& record1, const Table1<float, 7>& record2,
                                      const Table1<float, 7>& record3, Table1<float, 7>& out);

}  // namespace tuvel
