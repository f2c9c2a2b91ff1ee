#pragma once
// Element queries of the toolkit on the current input results file.
#include <span>

// The node count of internal element IIELNO and the global coordinates of its nodes, node by node
// (X, Y, Z each), into XYZ (3 x the node count must fit). No status: a failure leaves NNODES 0.
void GetElementCoord(int IIELNO, int& NNODES, std::span<float> XYZ);
