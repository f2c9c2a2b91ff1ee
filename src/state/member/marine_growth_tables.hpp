#pragma once
// Marine-growth tables of the beam members of the whole structure, built once per run for
// deterministic loads from the MGRW and MEMG cards (EXTRACT_MARINE_GROWTH, FINISH_MGRW_TABLE in
// structure_preparation.hpp) and read member by member by the member load code.
//
// Member g is the g-th two-node beam of the structure, counted in the order superelement type
// index, occurrence, internal element number. Its table holds points in pairs from member end 1
// to member end 2 (points 2i-1 and 2i bound interval i), columns:
//   1-3 X, Y, Z   global position on the member axis, Z above the sea bed
//   4   RL        distance from end 1 over the member length
//   5   THICK     growth thickness (HMGRW)
//   6   ROUGH     roughness (HROUGH)
//   7   DENSF     density factor (GRWFAC)
//   8   INERT     inertia flag (INFLG)
//   9   EQ        1.0 on the second point of an interval with equal columns 5-8 at both points
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/heap_table.hpp"
#include "platform/table.hpp"

namespace tuvel {

struct MgrwModuleBlock {
    int NPT = 0;                              // points per member table
    int NUM_MEMBERS = 0;                      // members the tables were sized for
    std::vector<float> MGRW_POINTS;           // NPT x NUM_MEMBERS x 9 reals, column-major, 0 at allocation
    std::vector<std::int32_t> MGRW_POINT_COUNT;  // points of member g (even); 0 no growth, -1 in a gap
    std::vector<std::int32_t> MGRW_PRESENT;   // logical (true -1): thickness sum of member g positive
    Allocatable2<float> MGRW_WORK_A;          // scratch of the member load integration, NPT + 40 x 9
    Allocatable2<float> MGRW_WORK_B;          // likewise, NPT + 40 x 9
    Allocatable2<float> MGRW_WORK_C;          // likewise, 2 NPT + 160 x 9

    // Point p (1..NPT), member g (1..NUM_MEMBERS), column c (1..9); an index outside the tables
    // is a programming error.
    float& POINT(int p, int g, int c) { return MGRW_POINTS[offset(p, g, c)]; }
    float POINT(int p, int g, int c) const { return MGRW_POINTS[offset(p, g, c)]; }
    // Point count and presence flag of member g (1..NUM_MEMBERS); likewise checked.
    std::int32_t& POINT_COUNT(int g) { return MGRW_POINT_COUNT[member(g, MGRW_POINT_COUNT.size())]; }
    std::int32_t POINT_COUNT(int g) const { return MGRW_POINT_COUNT[member(g, MGRW_POINT_COUNT.size())]; }
    std::int32_t& PRESENT(int g) { return MGRW_PRESENT[member(g, MGRW_PRESENT.size())]; }
    std::int32_t PRESENT(int g) const { return MGRW_PRESENT[member(g, MGRW_PRESENT.size())]; }

    bool allocated() const { return !MGRW_POINTS.empty() || !MGRW_POINT_COUNT.empty(); }

private:
    static std::size_t member(int g, std::size_t size) {
        if (g < 1 || static_cast<std::size_t>(g) > size) table_index_fault("MGRW_MODULE member", g, static_cast<long>(size));
        return static_cast<std::size_t>(g - 1);
    }
    std::size_t offset(int p, int g, int c) const {
        if (p < 1 || p > NPT) table_index_fault("MGRW_POINTS point", p, NPT);
        if (g < 1 || g > NUM_MEMBERS) table_index_fault("MGRW_POINTS member", g, NUM_MEMBERS);
        if (c < 1 || c > 9) table_index_fault("MGRW_POINTS column", c, 9);
        if (MGRW_POINTS.size() < static_cast<std::size_t>(NPT) * static_cast<std::size_t>(NUM_MEMBERS) * 9)
            table_index_fault("MGRW_POINTS size", static_cast<long>(MGRW_POINTS.size()), 0);
        return static_cast<std::size_t>(p - 1) +
               static_cast<std::size_t>(NPT) * (static_cast<std::size_t>(g - 1) +
                                                static_cast<std::size_t>(NUM_MEMBERS) * static_cast<std::size_t>(c - 1));
    }
};

// Allocated by EXTRACT_MARINE_GROWTH (or, without MGRW rows, the two 40 x 9 work tables A and C
// by the structure phase); freed by the end-of-run release.
inline MgrwModuleBlock MGRW_MODULE;

}  // namespace tuvel
