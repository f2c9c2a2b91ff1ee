#pragma once
// Structure summary: the per-type structure table and totals, the beam flag of every basic
// element of the whole structure, the coordinate extent and the largest section dimension, and
// on request the structure listing and member table.
#include <string>
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_STRUCTURE_TYPES = 1000;
inline constexpr int STRUCT_LISTING_UNIT = 9999;   // "TUVEL_STRUCT.LIS"
inline constexpr int STRUCT_MEMBERS_UNIT = 9998;   // "TUVEL_STRUCT_MEMBERS.CSV"
inline constexpr int BEAM_2NODES = 15;             // element type of a two-node beam

// Per superelement type index 1..NTYPE.
struct StructureTypeTableBlock {
    Table1<int, MAX_STRUCTURE_TYPES> SETYP{};     // superelement type number
    Table1<int, MAX_STRUCTURE_TYPES> NSEL{};      // occurrences of the type
    Table1<int, MAX_STRUCTURE_TYPES> NBELM{};     // basic elements of the type (all element types)
    Table1<int, MAX_STRUCTURE_TYPES> NNODE{};     // nodes of the type
    Table1<int, MAX_STRUCTURE_TYPES> HLC{};       // highest load case on the type's model file
    Table1<int, MAX_STRUCTURE_TYPES> NMEMB{};     // two-node beams of the type
    Table1<int, MAX_STRUCTURE_TYPES> MNUMMAX{};   // highest external element number of the type
};
inline StructureTypeTableBlock STRUCTURE_TYPE_TABLE;

struct StructureTotalsBlock {
    int NUM_MEMBERS_TOTAL = 0;      // sum of NMEMB x NSEL: beam members, occurrences apart
    int BASIC_ELEMENTS_TOTAL = 0;   // sum of NBELM x NSEL
    int NODES_TOTAL = 0;            // sum of NNODE x NSEL
};
inline StructureTotalsBlock STRUCTURE_TOTALS;

// One entry per basic element of the whole structure in walk order (types, occurrences, internal
// elements): -1 for a two-node beam, 0 otherwise. Released at the end of the run.
inline std::vector<int> BEAM_ELEMENT_FLAGS;

// Smallest x, y, z and largest x, y, z of all nodes of all occurrences, global axes.
inline Table1<float, 6> STRUCTURE_EXTENT{{1.0e9f, 1.0e9f, 1.0e9f, -1.0e9f, -1.0e9f, -1.0e9f}};

// The largest section dimension over all beams met; only ever raised.
inline float LARGEST_SECTION_DIMENSION = 0.0f;

// Test hook: the next BEAM_ELEMENT_FLAGS allocation fails.
inline bool BEAM_FLAGS_ALLOCATION_FAILS = false;

// The error of a two-node beam without a section number (a GEONO below 1 or an unreadable
// GELREF1 record) in the listing, naming the element and the routine that stops on it.
void no_section_error(int external, int internal, const char* routine);

// The interval the plan of the extent occupies along the direction at `angle` (radians) from the
// global x axis. Status 0.
void ROTATED_PLAN_EXTENT(const Table1<float, 6>& extent, float angle, Table1<float, 2>& range, int& status);

}  // namespace tuvel
