#pragma once
// Element queries of the toolkit on the current input results file: type and node count, external
// and internal numbers, node and corner coordinates, and a material and section summary. They
// return no status: a failure writes the three-line error report (severity 2) and leaves the
// outputs as they stood before the failing step.
#include <array>
#include <span>

// Type ITYPE and node count NNODES of internal element IIELNO.
void GetElementSize(int IIELNO, int& ITYPE, int& NNODES);
// The internal number IIELNO of the element with the external number IEXT, -1 when none has it.
void GetElementInternal(int IEXT, int& IIELNO);
// The external number IEXT of internal element IIELNO.
void GetElementExternal(int IIELNO, int& IEXT);
// The node count of internal element IIELNO and the global coordinates of its nodes (stored
// coordinates plus eccentricities, turned by the inverse of the selected superelement's
// "RSUPTRAN"), node by node (X, Y, Z each), into XYZ. A node count beyond XYZ is a bounds error.
void GetElementCoord(int IIELNO, int& NNODES, std::span<float> XYZ);
// The same for the corner nodes only (node kind 0), NCORN of them in node order.
void GetElementCorners(int IIELNO, int& NCORN, std::span<float> XYZ);
// Section measure AREA (beam section area, or mean shell thickness), strength STRENGTH and
// elastic modulus EMOD of internal element IIELNO.
void GetElementMaterial(int IIELNO, float& AREA, float& STRENGTH, float& EMOD);

// The inverse occurrence transformation kept by GetElementCoord / GetElementCorners: valid for the
// superelement reference `key` of the current input file.
struct ElementTransformCache {
    bool valid = false;
    int key = -1;            // superelement reference the matrix was read for
    std::array<float, 16> inverse{};   // 4 x 4, column by column
};
struct ElementQueryStateBlock {
    ElementTransformCache coord;     // GetElementCoord's
    ElementTransformCache corners;   // GetElementCorners's
};
inline ElementQueryStateBlock ELEMENT_QUERY_STATE;
