#pragma once
// Structure weight and centre of gravity without marine growth, kept for the load summaries, and
// the mass routine the weight is computed by (a table so that a test can put its own in place).
#include <span>

#include "platform/table.hpp"

namespace tuvel {

struct StructureWeightsBlock {
    float Wel = 0.0f;   // dry weight of the structural elements (force unit of the run)
    float Ws = 0.0f;    // dry weight with the point masses and one-node mass elements
    float xs = 0.0f;    // centre of gravity of Ws, global axes
    float ys = 0.0f;
    float zs = 0.0f;
};
inline StructureWeightsBlock STRUCTURE_WEIGHTS;

// Working values kept between calls.
struct StructureWeightWorkBlock {
    Table2<float, 6, 6> MASS{};      // global mass matrix of the last computation
    Table1<float, 6> POINTS{};       // input vectors handed to the mass routine (zero)
    Table1<float, 6> DIRECTIONS{};
    Table1<float, 3> CENTRE{};       // centre of gravity of the last computation
    int MODE = 0;                    // mode in, illegal-element count out
};
inline StructureWeightWorkBlock STRUCTURE_WEIGHT_WORK;

struct StructureWeightCallees {
    void (*GEOMSC)(std::span<const float>, std::span<const float>, float, std::span<float>, std::span<float>, int&,
                   int&);
};
extern StructureWeightCallees STRUCTURE_WEIGHT_CALLEES;

inline constexpr int MASS_MESSAGE_UNIT = 123;   // scratch unit of the mass routine's messages

}  // namespace tuvel
