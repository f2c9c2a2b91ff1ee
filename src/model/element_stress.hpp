#pragma once
// Stresses of one element for one result case from its "RVSTRESS" records: centre, midpoint per
// surface or layer with principal values (and with the result-point transformation), and an
// average labelled as the corner stress. Status 0 done (also when there are no stresses to give),
// 2 no stress values for this element and case, -1 error.
#include <span>
#include <vector>

#include "platform/table.hpp"

inline constexpr int STRESS_RECORD_WORDS = 10240;
inline constexpr int MAX_STRESS_COMPONENTS = 100;

// What one query keeps between calls.
struct StressQueryMemory {
    bool case_known = false;   // a result case is remembered
    int case_ref = 0;          // its reference
    bool combined = false;     // "RDRESREF" field 5 above 99
    int pair = 0;              // value-pair flag ("RDRESREF" field 6)
    int component_ref = 0;     // last component definition reference
    bool component_read = false;
    int ncomp = 0;             // its components
    tuvel::Table1<int, MAX_STRESS_COMPONENTS> codes{};
};
struct StressQueryStateBlock {
    StressQueryMemory center, midpoint, transformed, corner;
    int corner_failures = 0;   // corner-less elements met in this run
};
inline StressQueryStateBlock STRESS_QUERY_STATE;

int GetElementCenterStress(int IIELNO, int IRES, float& SX, float& SY, float& TXY, float& VONMIS);
// Outputs per group g (1 to 3): SX, SY, TXY, components 4 and 5, von Mises, and the first two
// principal block values P1, P2; each span holds at least 3 entries.
int GetElementMidpointStress(int IIELNO, int IRES, std::span<float> SX, std::span<float> SY, std::span<float> TXY,
                             std::span<float> S4, std::span<float> S5, std::span<float> VM, std::span<float> P1,
                             std::span<float> P2);
// The same, and the result points' common 3 x 3 transformation TM (column by column).
int GetElementMidpointStressWithTransformation(int IIELNO, int IRES, std::span<float> SX, std::span<float> SY,
                                               std::span<float> TXY, std::span<float> S4, std::span<float> S5,
                                               std::span<float> VM, std::span<float> P1, std::span<float> P2,
                                               std::span<double> TM);
int GetElementCornerStress(int IIELNO, int IRES, float& SX, float& SY, float& TXY, float& S4);
