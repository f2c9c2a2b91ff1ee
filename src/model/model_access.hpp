#pragma once
// Model-access layer: the loaded model seen as superelement indices, each with its occurrences,
// one occurrence made current, and element and node queries answered in global axes.
//
// Record words count from 1 = the record's length: "GNODE" word 2 the external node (key the
// internal node); "GCOORD" words 3-5 x, y, z; "GELMNT1" word 2 external element, word 4 type,
// words 6 on the internal nodes; "HIERARCH" word 3 and "IDENT" word 3 the superelement type,
// "IDENT" word 2 its level; "RSUPTRAN" (key 1) words 3-18 the 4 x 4 global-to-local matrix of the
// occurrence, by columns. Words used as integers are rounded, halves away from zero.
//
// The queries return no status: a record they cannot read ends the run through the system-error
// exit with the routine's name.
#include <span>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr int GEOMOD_TABLE_SIZE = 1000;   // element 1 reserved, entries 1..999 at 2..1000
inline constexpr int GEOMOD_ENTRY_LIMIT = GEOMOD_TABLE_SIZE - 1;
inline constexpr int GEOBUF_WORDS = 1024;         // the layer's record buffer
inline constexpr int GEOMOD_LOAD_LIST = 1024;     // hierarchy references collected while loading
inline constexpr int GEOELE_MAX_NODES = 27;       // the most nodes an element type has

struct GeomodBlock {
    Table2<float, 4, 4> TRANSG{};                 // current occurrence: own axes -> global, origin in column 4
    int NHIERA = 0;                                // number of hierarchy entries
    Table1<int, GEOMOD_TABLE_SIZE> IHIERA{};       // (1) distinct superelement indices; (j+1) reference of entry j
    Table1<int, GEOMOD_TABLE_SIZE> IDATA1{};       // (j+1) reference holding entry j's model data (0 the top level)
    Table1<int, GEOMOD_TABLE_SIZE> INDOCC{};       // (j+1) index x 1000 + occurrence of entry j
    Table1<int, GEOMOD_TABLE_SIZE> IMAXLC{};       // (j+1) highest load case of entry j's data
    int ICURR = 0;                                 // current entry; 0 none selected
    Table1<float, GEOBUF_WORDS> GEOBUF{};          // the last record read (word 1 its length)
    int NWG = 0;                                   // words of the last record
    Table1<int, 3> IREF{};                         // reference values of the last read
    int NREF = 0;                                  // number of reference values
    int NWMAX = 0;                                 // most words asked for
    int IPOS = 0;                                  // first word read
    int IERR = 0;                                  // status of the last read
    Table1<int, GEOMOD_LOAD_LIST> LOAD_LIST{};     // hierarchy references loaded by GEOQIN
};
inline GeomodBlock GEOMOD;

// Builds the tables from the hierarchy below reference ITOP of the selected model database.
// IERR 0; -1 an entry without model data or more entries than the tables hold (after a message).
void GEOSRF(int ITOP, int& IERR);

// Number of superelement indices of the loaded model, also the function value.
int GEO_SUPERELEMENT_COUNT(int& count);

// Type, occurrences, elements ("GELMNT1" records) and nodes ("GNODE" records) of an index, and its
// highest load case; selects its model data. An index without entries: zeros (MAXLC unchanged).
void GEOSEL(int INDEX, int& ITYPE, int& NOCC, int& NELEM, int& NNODE, int& MAXLC);

// Makes an occurrence current: TRANSG and the selection of its model data.
void GEOCUR(int INDEX, int IOCC);

// Element of the selected model data: external number, type, node count and the internal nodes
// (NODES must hold GEOELE_MAX_NODES entries).
void GEOELE(int IELEM, int& IEXT, int& ITYPE, int& NNOD, std::span<int> NODES);

// Node of the selected model data: external number and coordinates in global axes, or in the
// superelement's own axes (GEONOD_LOCAL).
void GEONOD(int INODE, int& IEXT, std::span<float> XYZ);
void GEONOD_LOCAL(int INODE, int& IEXT, std::span<float> XYZ);

// The rotation block of TRANSG transposed: ROT(i, j) = TRANSG(j, i).
void GEOTRA(Table2<float, 3, 3>& ROT);

// A point in the current occurrence's axes replaced by its global coordinates.
void GEO_POINT_TO_GLOBAL(std::span<float> XYZ);

// The origin of the current occurrence in global axes (column 4 of TRANSG).
void GEO_OCCURRENCE_ORIGIN(std::span<float> ORIGIN);

}  // namespace tuvel
