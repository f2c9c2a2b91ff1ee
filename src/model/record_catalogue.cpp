/*
 * Holds a fixed catalogue of record types and hands out one entry per call. The compact literal
 * rows are expanded once, during static initialisation, into a table of blank-padded, fixed-width
 * rows, and the lookup routine reads that table and not the literals. A caller can find a row by
 * name, walk the rows from the first onwards, or ask again for the row last returned. The position
 * of the walk and the last row live in a shared state object that outlasts the call, so the result
 * of a walk or repeat call depends on the calls before it. Array sizes are checked before a row is
 * copied out, so a refused call changes neither the outputs nor the state.
 */
#include "model/record_catalogue.hpp"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "runtime/listing_messages.hpp"

namespace {

// One key or reference of a record type in literal form; field_of turns it into the fixed-width
// form of the table. The three members end up in the caller's KEYCOD, KEYFLD and KEYCLS, or in
// REFCOD, REFFLD and REFCLS.
struct FieldData {
    std::string_view code;   // empty: four zero bytes
    // Passed on as it stands, including the -1 that many references carry; nothing here interprets
    // it, so the caller must be ready for a value that is not a position.
    int field;
    // Also passed through without a check. The rows use 1, 2 and 3, and 0 in the entries with an
    // empty code.
    int cls;
};

// One catalogue row as written in the source. The members are filled by position, so their order
// must match the columns of ROWS: a new member in the middle would shift the values after it, and
// neighbouring integers would change places without a compile error.
struct RowData {
    // Matched by the lookup after padding to 8 characters, so a longer name would be cut and could
    // then collide with another.
    std::string_view name;   // empty: the row of zero bytes
    // Stored in 4 characters; a longer group would be cut.
    std::string_view group;
    // T + O is the number of keys the lookup copies out, so it has to agree with the length of the
    // key list. TDNODE has T = 1 and O = 1 and lists two keys; GSETMEMB has T = 0 and O = 3 and
    // lists three.
    int count, text, multiple, T, O;
    // The list refers to an array that lives as long as the ROWS element it initialises. Copying a
    // RowData copies the reference and not the entries, so a copy must not outlive its source.
    std::initializer_list<FieldData> keys;
    // Number of references copied out, to be kept equal to the length of refs. Entries with an
    // empty code count too: RSUMLOAD has R = 1 and a single such entry.
    int R;
    // The longest list has 5 entries, in GELREF1 and RDSERIES, against 3 for the longest key list.
    // The table row must have room for them, since the expansion does not check.
    std::initializer_list<FieldData> refs;
    // Cut or padded to 50 characters in the table. The spelling is handed to callers as it stands
    // here, so correcting a word changes what they receive.
    std::string_view description;
};

// Name, group, flags (count, text, multiple), T, O, keys, R, references, description.
const RowData ROWS[RECORD_CATALOGUE_LAST] = {
    {"IDENT", "GENE", 0, 0, 0, 1, 0, {{"SUPE", 3, 2}}, 0, {},
     "Superelement - identification"},  // 1
    {"TEXT", "GENE", 0, 1, 1, 0, 0, {}, 0, {},
     "Superelement - text"},  // 2
    {"DATE", "GENE", 0, 1, 1, 0, 0, {}, 0, {},
     "Superelement - date"},  // 3
    {"UNITS", "GENE", 0, 0, 0, 0, 0, {}, 0, {},
     "Superelement - analysis units"},  // 4
    {"TDSUPNAM", "HIER", 1, 1, 0, 1, 1, {{"HIER", 2, 1}, {"NAME", 5, 2}}, 0, {},
     "Superelement - name and desciption"},  // 5
    {"HIERARCH", "HIER", 0, 0, 0, 1, 1, {{"HIER", 2, 1}, {"SUPE", 3, 2}}, 3, {{"HTRN", 6, 1}, {"HIER", 7, 1}, {"HIER", -1, 1}},
     "Superelement - hierarchy definition"},  // 6
    {"HSUPTRAN", "HIER", 0, 0, 0, 0, 1, {{"HTRN", 2, 1}}, 0, {},
     "Superelement - transformations"},  // 7
    {"HSUPSTAT", "HIER", 0, 0, 0, 0, 1, {{"HTRN", 2, 1}}, 0, {},
     "Superelement - transformations"},  // 8
    {"TDMATER", "MODL", 1, 1, 0, 1, 1, {{"MATE", 2, 2}, {"NAME", 5, 2}}, 0, {},
     "Material - name and desciption"},  // 9
    {"MISOSEL", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Material - linear elastic, isotropic"},  // 10
    {"MISOPL", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Material - Non-linear elastic,isotropic"},  // 11
    {"MISOHL", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Linear heat conduction,isotropic"},  // 12
    {"MISOHNL", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Non-linear heat conduction,isotropic"},  // 13
    {"MISOEML", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Material - linear electromagnetic, isotropic"},  // 14
    {"MISOAL", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Linear acoustic field problem, isotropic"},  // 15
    {"MORSMEL", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Linear elastic,anisotropic, thin shell"},  // 16
    {"MORSSEL", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Linear elastic, anisotropic, thick shell"},  // 17
    {"MORSSOL", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Linear elastic, anisotropic, solid"},  // 18
    {"MAXSPR", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Material - axial spring"},  // 19
    {"MAXDMP", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Material - axial damper"},  // 20
    {"MGSPRNG", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Material - spring to ground"},  // 21
    {"MGDAMP", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Material - damper to ground"},  // 22
    {"MSHGLSP", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Material - shear and axial spring"},  // 23
    {"MGLMASS", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Material - mass matrix, element"},  // 24
    {"MGLDAMP", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Material - damping matrix, element"},  // 25
    {"MGMASS", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Mass matrix - on node"},  // 26
    {"MISTEL", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Temperature dep. linear elastic, iso."},  // 27
    {"MTENONL", "MODL", 0, 0, 0, 1, 0, {{"MATE", 2, 2}}, 0, {},
     "Material - tension/compression non-linear"},  // 28
    {"TDSECT", "MODL", 1, 1, 0, 1, 1, {{"SECT", 2, 1}, {"NAME", 5, 2}}, 0, {},
     "Section - name and desciption"},  // 29
    {"GELTH", "MODL", 0, 0, 0, 0, 1, {{"SECT", 2, 1}}, 0, {},
     "Thickness of 2-d elements"},  // 30
    {"GBEAMG", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - general beam"},  // 31
    {"GIORH", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - type I OR H"},  // 32
    {"GUSYI", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - type Unsymmetrical I beam"},  // 33
    {"GCHAN", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - type Channel"},  // 34
    {"GBOX", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - type Box"},  // 35
    {"GPIPE", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - type Pipe"},  // 36
    {"GBARM", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - type Massive bar"},  // 37
    {"GTONP", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - type T on plate"},  // 38
    {"GDOBO", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - type Double bottom"},  // 39
    {"GLSEC", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - type L"},  // 40
    {"GIORHR", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - type I OR H with inside curv."},  // 41
    {"GCHANR", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - type Channel with in curv."},  // 42
    {"GLSECR", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - type L with inside curv."},  // 43
    {"GPGDOW", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - double web plate girder"},  // 44
    {"GPGBOX", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Section - boxed plate girder"},  // 45
    {"TSLAYER", "MODL", 1, 1, 0, 1, 1, {{"SECT", 2, 1}, {"NAME", 5, 2}}, 0, {},
     "Layer - name and desciption"},  // 46
    {"GSLAYER", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Layered Section."},  // 47
    {"GSLPLATE", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Layered Section Plate."},  // 48
    {"GSLSTIFF", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Layered Section Stiffener."},  // 49
    {"GSEPSPEC", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Layered Section Stiffener Separation."},  // 50
    {"GECC", "MODL", 0, 0, 0, 1, 0, {{"SECT", 2, 1}}, 0, {},
     "Layer eccentricity."},  // 51
    {"TDSCONC", "MODL", 1, 1, 0, 1, 1, {{"ICON", 2, 1}, {"NAME", 5, 2}}, 0, {},
     "Structure Concept - name and description"},  // 52
    {"SCONCEPT", "MODL", 1, 0, 0, 1, 0, {{"ICON", 3, 1}}, 0, {},
     "Strucure Concept - Definition"},  // 53
    {"SCONMESH", "MODL", 1, 0, 0, 1, 0, {{"ICON", 3, 1}}, 0, {},
     "Structure Concept - Mesh"},  // 54
    {"SCONPLIS", "MODL", 1, 0, 0, 1, 0, {{"ICON", 3, 1}}, 0, {},
     "Strucure Concept - Property list"},  // 55
    {"", "", 0, 0, 0, 0, 0, {}, 0, {},
     ""},  // 56
    {"SPROSELE", "MODL", 1, 0, 0, 1, 0, {{"ISEL", 3, 1}}, 0, {},
     "Strucure Concept - Property selctor"},  // 57
    {"SPROSECT", "MODL", 1, 0, 0, 1, 0, {{"IVAL", 3, 1}}, 0, {},
     "Strucure Concept - Section Property"},  // 58
    {"SPROMATR", "MODL", 1, 0, 0, 1, 0, {{"IVAL", 3, 1}}, 0, {},
     "Strucure Concept - Material Property"},  // 59
    {"SPROSEGM", "MODL", 1, 0, 0, 1, 0, {{"IVAL", 3, 1}}, 0, {},
     "Structure Concept - Segment Property"},  // 60
    {"SPROHYDR", "MODL", 1, 0, 0, 1, 0, {{"IVAL", 3, 1}}, 0, {},
     "Strucure Concept - Hydrodynamic Property"},  // 61
    {"SPROCODE", "MODL", 1, 0, 0, 1, 0, {{"IVAL", 3, 1}}, 0, {},
     "Structure Concept - Code Property"},  // 62
    {"SPROORIE", "MODL", 1, 0, 0, 1, 0, {{"IVAL", 3, 1}}, 0, {},
     "Structure Concept - Orientation Property"},  // 63
    {"SPROECCE", "MODL", 1, 0, 0, 1, 0, {{"IVAL", 3, 1}}, 0, {},
     "Structure Concept - Eccentricity Property"},  // 64
    {"SPROPILE", "MODL", 1, 0, 0, 1, 0, {{"IVAL", 3, 1}}, 0, {},
     "Structure Concept - Pile Property"},  // 65
    {"SPROSOIL", "MODL", 1, 0, 0, 1, 0, {{"IVAL", 3, 1}}, 0, {},
     "Structure Concept - Soil Property"},  // 66
    {"BNTRCOS", "MODL", 0, 0, 0, 0, 1, {{"TRAN", 2, 1}}, 0, {},
     "Transformation matrix"},  // 67
    {"GUNIVEC", "MODL", 0, 0, 0, 0, 1, {{"TRAN", 2, 1}}, 0, {},
     "Local beam element coordinate system"},  // 68
    {"GECCEN", "MODL", 0, 0, 0, 0, 1, {{"ECCE", 2, 1}}, 0, {},
     "Eccentricity"},  // 69
    {"GELINT", "MODL", 0, 0, 0, 0, 1, {{"ECCE", 2, 1}}, 0, {},
     "Integration point distribution"},  // 70
    {"BELFIX", "MODL", 0, 0, 0, 0, 1, {{"FIXA", 2, 1}}, 0, {},
     "Element - end fixation"},  // 71
    {"MTEMP", "MODL", 0, 0, 0, 0, 1, {{"OTHE", 2, 1}}, 0, {},
     "Material - temperature"},  // 72
    {"TDNODE", "MODL", 1, 1, 0, 1, 1, {{"NODE", 2, 1}, {"NAME", 5, 2}}, 0, {},
     "Node - name and description"},  // 73
    {"GNODE", "MODL", 0, 0, 0, 1, 1, {{"NODE", 3, 1}, {"NODE", 2, 2}}, 0, {},
     "Node - identification"},  // 74
    {"GCOORD", "MODL", 0, 0, 0, 0, 1, {{"NODE", 2, 1}}, 0, {},
     "Node - coordinates"},  // 75
    {"BNBCD", "MODL", 0, 0, 0, 0, 1, {{"NODE", 2, 1}}, 0, {},
     "Node - boundary conditions"},  // 76
    {"BNIEQ", "MODL", 0, 0, 0, 1, 0, {{"NODE", 2, 1}}, 1, {{"NODE", 3, 1}},
     "Node - linear dependence, simple"},  // 77
    {"BLDEP", "MODL", 0, 0, 0, 1, 0, {{"NODE", 2, 1}}, 1, {{"NODE", -1, 1}},
     "Node - linear dependence"},  // 78
    {"BQDP", "MODL", 0, 0, 0, 0, 1, {{"NODE", 2, 1}}, 1, {{"NODE", -1, 1}},
     "Node - quadratic dependence"},  // 79
    {"BNDOF", "MODL", 0, 0, 0, 0, 1, {{"NODE", 2, 1}}, 1, {{"TRAN", -1, 1}},
     "Node - transformation reference"},  // 80
    {"BNMASS", "MODL", 0, 0, 0, 0, 1, {{"NODE", 2, 1}}, 0, {},
     "Node - mass"},  // 81
    {"TDELEM", "MODL", 1, 1, 0, 1, 1, {{"ELEM", 2, 1}, {"NAME", 5, 2}}, 0, {},
     "Element - name and description"},  // 82
    {"GELMNT1", "MODL", 0, 0, 0, 1, 1, {{"ELEM", 3, 1}, {"ELEM", 2, 2}}, 1, {{"NODE", -1, 1}},
     "Element - identification"},  // 83
    {"GELMNT2", "MODL", 0, 0, 0, 1, 1, {{"ELEM", 2, 1}, {"", 0, 0}}, 1, {{"NODE", -1, 1}},
     "Element - subelement identification"},  // 84
    {"GELREF1", "MODL", 0, 0, 0, 0, 1, {{"ELEM", 2, 1}}, 5, {{"MATE", 3, 2}, {"SECT", -1, 3}, {"TRAN", -1, 3}, {"ECCE", -1, 1}, {"FIXA", -1, 1}},
     "Element - references"},  // 85
    {"MTRSOL", "MODL", 0, 0, 0, 0, 1, {{"ELEM", 2, 1}}, 0, {},
     "Element - transformation, solid"},  // 86
    {"MTRMEL", "MODL", 0, 0, 0, 0, 1, {{"ELEM", 2, 1}}, 0, {},
     "Element - transformation, membrane"},  // 87
    {"MTRSEL", "MODL", 0, 0, 0, 0, 1, {{"ELEM", 2, 1}}, 0, {},
     "Element - transformation, shell"},  // 88
    {"BEMASS1", "MODL", 0, 0, 0, 0, 1, {{"ELEM", 3, 1}}, 0, {},
     "Element hydrodynamic added mass"},  // 89
    {"BEDRAG1", "MODL", 0, 0, 0, 0, 1, {{"ELEM", 3, 1}}, 0, {},
     "Element hydrodynamic drag"},  // 90
    {"TDSETNAM", "MODL", 1, 1, 0, 1, 1, {{"GSET", 2, 1}, {"NAME", 5, 2}}, 0, {},
     "Set - name and desciption"},  // 91
    {"GSETMEMB", "MODL", 1, 0, 1, 0, 3, {{"GSET", 2, 1}, {"GSET", 3, 1}, {"GSET", 4, 1}}, 2, {{"NODE", -1, 1}, {"ELEM", -1, 1}},
     "Set - list of members"},  // 92
    {"TDLOAD", "LOAD", 1, 1, 0, 1, 1, {{"LOAD", 2, 1}, {"NAME", 5, 2}}, 0, {},
     "Load - name and description"},  // 93
    {"BGRAV", "LOAD", 0, 0, 1, 0, 1, {{"LOAD", 2, 1}}, 0, {},
     "Load - gravitation"},  // 94
    {"BNLOAD", "LOAD", 0, 0, 1, 0, 2, {{"LOAD", 2, 1}, {"NODE", 6, 1}}, 0, {},
     "Load - node force"},  // 95
    {"BNDISPL", "LOAD", 0, 0, 1, 0, 2, {{"LOAD", 2, 1}, {"NODE", 6, 1}}, 0, {},
     "Load - node displacement"},  // 96
    {"BRIGAC", "LOAD", 0, 0, 0, 0, 1, {{"LOAD", 2, 1}}, 0, {},
     "Load - rigid body acceleration"},  // 97
    {"BRIGVE", "LOAD", 0, 0, 0, 0, 1, {{"LOAD", 2, 1}}, 0, {},
     "Load - rigid body velocity"},  // 98
    {"BRIGDI", "LOAD", 0, 0, 0, 0, 1, {{"LOAD", 2, 1}}, 0, {},
     "Load - rigid body displacement"},  // 99
    {"BNTEMP", "LOAD", 0, 0, 1, 0, 2, {{"LOAD", 2, 1}, {"NODE", 6, 1}}, 0, {},
     "Load - node temperature"},  // 100
    {"BNACCLO", "LOAD", 0, 0, 1, 0, 2, {{"LOAD", 2, 1}, {"NODE", 6, 1}}, 0, {},
     "Load - node acceleration"},  // 101
    {"BNWALO", "LOAD", 0, 0, 0, 0, 2, {{"LOAD", 2, 1}, {"NODE", 3, 1}}, 0, {},
     "Wave loads in node (obsolete)"},  // 102
    {"BNLOAX", "LOAD", 0, 0, 1, 0, 2, {{"LOAD", 2, 1}, {"NODE", 6, 1}}, 0, {},
     "Load - node force, local axes"},  // 103
    {"BEUSLO", "LOAD", 0, 0, 1, 0, 2, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, 0, {},
     "Load - surface load, element"},  // 104
    {"BEUVLO", "LOAD", 0, 0, 1, 0, 2, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, 0, {},
     "Load - volume load, element"},  // 105
    {"BELLO2", "LOAD", 0, 0, 1, 0, 2, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, 0, {},
     "Load - line load, 2-d element"},  // 106
    {"BELOAD1", "LOAD", 0, 0, 1, 0, 2, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, 0, {},
     "Line load beam"},  // 107
    {"BEWALO1", "LOAD", 0, 0, 0, 0, 2, {{"LOAD", 2, 1}, {"ELEM", 3, 1}}, 0, {},
     "Wave load beam (obsolete)"},  // 108
    {"BELLAX", "LOAD", 0, 0, 0, 0, 2, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, 0, {},
     "Load - line load beam, local axes"},  // 109
    {"BEISTE", "LOAD", 0, 0, 1, 0, 2, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, 0, {},
     "Load - initial strain, element"},  // 110
    {"BSELL", "LOAD", 0, 0, 0, 0, 2, {{"LOAD", 2, 1}, {"ELEM", 3, 1}}, 1, {{"LOAD", -1, 1}},
     "Load - subelement load"},  // 111
    {"BNINCO", "LOAD", 0, 0, 0, 0, 2, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, 0, {},
     "Load - initial condition, node"},  // 112
    {"TDRESREF", "RESU", 1, 1, 0, 1, 1, {{"IRES", 2, 1}, {"NAME", 5, 2}}, 0, {},
     "Result - name and description"},  // 113
    {"RDRESREF", "RESU", 0, 0, 0, 1, 1, {{"IRES", 2, 1}, {"ERES", -1, 2}}, 0, {},
     "Result - reference"},  // 114
    {"RDRESCMB", "RESU", 0, 0, 0, 0, 1, {{"IRES", 2, 1}}, 1, {{"IRES", -1, 1}},
     "Result - combination"},  // 115
    {"RBLODCMB", "RESU", 0, 0, 0, 0, 1, {{"IRES", 2, 1}}, 1, {{"LOAD", -1, 1}},
     "Result - load combination"},  // 116
    {"RDMLFACT", "RESU", 0, 0, 0, 0, 1, {{"IRES", 2, 1}}, 1, {{"CDVA", 3, 1}},
     "Result - multiplication factors"},  // 117
    {"RDNODRES", "RESU", 1, 0, 0, 0, 1, {{"CDVA", 2, 1}}, 0, {},
     "Result - node result description"},  // 118
    {"RDNODREA", "RESU", 1, 0, 0, 0, 1, {{"CDVA", 2, 1}}, 0, {},
     "Result - node reaction description"},  // 119
    {"RDNODBOC", "RESU", 1, 0, 0, 0, 1, {{"BCON", 2, 1}}, 0, {},
     "Result - node boundary code"},  // 120
    {"RDSTRESS", "RESU", 1, 0, 0, 0, 1, {{"CSTR", 2, 1}}, 0, {},
     "Result - stress description"},  // 121
    {"RDSTRAIN", "RESU", 1, 0, 0, 0, 1, {{"CSTN", 2, 1}}, 0, {},
     "Result - strain description"},  // 122
    {"RDFORCES", "RESU", 1, 0, 0, 0, 1, {{"CFOR", 2, 1}}, 0, {},
     "Result - force description"},  // 123
    {"RDELNFOR", "RESU", 1, 0, 0, 0, 1, {{"CEFR", 2, 1}}, 0, {},
     "Result - element node force description"},  // 124
    {"RDPOINTS", "RESU", 0, 0, 0, 0, 2, {{"IRPA", 2, 1}, {"ELEM", 3, 1}}, 1, {{"ICOR", 4, 1}},
     "Result - result points"},  // 125
    {"RDIELCOR", "RESU", 0, 0, 0, 0, 1, {{"ICOR", 2, 1}}, 0, {},
     "Result - element coordinates"},  // 126
    {"RSUPTRAN", "RESU", 0, 0, 0, 0, 1, {{"RTRN", 2, 1}}, 0, {},
     "1st level superelement transformation"},  // 127
    {"RVNODDIS", "RESU", 0, 0, 0, 0, 2, {{"IRES", 2, 1}, {"NODE", 3, 1}}, 1, {{"CDVA", 4, 1}},
     "Result - node displacements"},  // 128
    {"RVNODVEL", "RESU", 0, 0, 0, 0, 2, {{"IRES", 2, 1}, {"NODE", 3, 1}}, 1, {{"CDVA", 4, 1}},
     "Result - node velocities"},  // 129
    {"RVNODACC", "RESU", 0, 0, 0, 0, 2, {{"IRES", 2, 1}, {"NODE", 3, 1}}, 1, {{"CDVA", 4, 1}},
     "Result - node accelerations"},  // 130
    {"RVNODREA", "RESU", 0, 0, 0, 0, 2, {{"IRES", 2, 1}, {"NODE", 3, 1}}, 2, {{"CDVA", 4, 1}, {"BCON", 5, 1}},
     "Result - node reactions"},  // 131
    {"RVSTRESS", "RESU", 0, 0, 0, 0, 2, {{"IRES", 2, 1}, {"ELEM", 3, 1}}, 2, {{"IRPA", 4, 1}, {"CSTR", 5, 1}},
     "Result - stresses"},  // 132
    {"RVSTRAIN", "RESU", 0, 0, 0, 0, 2, {{"IRES", 2, 1}, {"ELEM", 3, 1}}, 2, {{"IRPA", 4, 1}, {"CSTN", 5, 1}},
     "Result - strains"},  // 133
    {"RVFORCES", "RESU", 0, 0, 0, 0, 2, {{"IRES", 2, 1}, {"ELEM", 3, 1}}, 2, {{"IRPA", 4, 1}, {"CFOR", 5, 1}},
     "Result - forces"},  // 134
    {"RVELNFOR", "RESU", 0, 0, 0, 0, 2, {{"IRES", 2, 1}, {"ELEM", 3, 1}}, 2, {{"IRPA", 4, 1}, {"CEFR", 5, 1}},
     "Result - element node forces"},  // 135
    {"RVFATDAM", "RESU", 0, 0, 0, 0, 2, {{"IRES", 2, 1}, {"ELEM", 3, 1}}, 0, {},
     "Result - fatigue damage"},  // 136
    {"TDSERIES", "SERI", 1, 1, 0, 1, 1, {{"ISER", 2, 1}, {"NAME", 5, 2}}, 0, {},
     "Series - name and description"},  // 137
    {"RSUMLOAD", "RESU", 0, 0, 0, 0, 1, {{"IRES", 2, 1}}, 1, {{"", 0, 0}},
     "Result - sum of loads"},  // 138
    {"RSUMREAC", "RESU", 0, 0, 0, 0, 1, {{"IRES", 2, 1}}, 1, {{"", 0, 0}},
     "Result - sum of reactions"},  // 139
    {"RSUMMASS", "RESU", 0, 0, 0, 0, 0, {}, 0, {},
     "Result - sum of masses"},  // 140
    {"RDSERIES", "SERI", 1, 0, 0, 0, 1, {{"ISER", 2, 1}}, 5, {{"IRES", 3, 1}, {"ELEM", -1, 1}, {"NODE", -1, 1}, {"IABS", -1, 1}, {"IORD", -1, 1}},
     "Series - description"},  // 141
    {"RVORDINA", "SERI", 1, 0, 0, 0, 2, {{"IORD", 2, 1}, {"IDXO", 3, 1}}, 0, {},
     "Series - ordinates"},  // 142
    {"RVABSCIS", "SERI", 1, 0, 0, 0, 2, {{"IABS", 2, 1}, {"IDXA", 3, 1}}, 0, {},
     "Series - abscissae"},  // 143
    {"W1EXFORC", "WHYD", 1, 0, 0, 0, 2, {{"BCON", 2, 1}, {"WRES", 3, 1}}, 0, {},
     "Hydrodynamics - first order excitation forces"},  // 144
    {"W1MOTION", "WHYD", 1, 0, 0, 0, 2, {{"BCON", 2, 1}, {"WRES", 3, 1}}, 0, {},
     "Hydrodynamics - first order motions"},  // 145
    {"W1VELOCI", "WHYD", 1, 0, 0, 0, 2, {{"BCON", 2, 1}, {"WRES", 3, 1}}, 0, {},
     "Hydrodynamics - first order velocities"},  // 146
    {"W1ACCELE", "WHYD", 1, 0, 0, 0, 2, {{"BCON", 2, 1}, {"WRES", 3, 1}}, 0, {},
     "Hydrodynamics - first order accelerations"},  // 147
    {"W1SFORCE", "WHYD", 1, 0, 0, 0, 3, {{"BCON", 2, 1}, {"WSEC", 3, 1}, {"WRES", 4, 1}}, 0, {},
     "Hydrodynamics - first order section forces"},  // 148
    {"W2EXFDIF", "WHYD", 1, 0, 0, 0, 2, {{"BCON", 2, 1}, {"WRES", 3, 1}}, 0, {},
     "Hydrodynamics - difference frequency forces"},  // 149
    {"W2EXFSUM", "WHYD", 1, 0, 0, 0, 2, {{"BCON", 2, 1}, {"WRES", 3, 1}}, 0, {},
     "Hydrodynamics - sum frequency forces"},  // 150
    {"W2FLUDIF", "WHYD", 1, 0, 0, 0, 2, {{"WRES", 2, 1}, {"FKPN", 3, 1}}, 0, {},
     "Hydrodynamics - difference frequency fluid"},  // 151
    {"W2FLUSUM", "WHYD", 1, 0, 0, 0, 2, {{"WRES", 2, 1}, {"FKPN", 3, 1}}, 0, {},
     "Hydrodynamics - sum frequency fluid"},  // 152
    {"W2HDRIFT", "WHYD", 1, 0, 0, 0, 2, {{"BCON", 2, 1}, {"WRES", 3, 1}}, 0, {},
     "Hydrodynamics - horizontal drift forces"},  // 153
    {"W2MDRIFT", "WHYD", 1, 0, 0, 0, 2, {{"BCON", 2, 1}, {"WRES", 3, 1}}, 0, {},
     "Hydrodynamics - mean drift forces"},  // 154
    {"WBODY", "WHYD", 1, 0, 0, 0, 1, {{"BCON", 2, 1}}, 0, {},
     "Hydrodynamics - body"},  // 155
    {"WDRESREF", "WHYD", 1, 0, 0, 0, 1, {{"WRES", 2, 1}}, 0, {},
     "Hydrodynamics - result reference"},  // 156
    {"WFKPOINT", "WHYD", 1, 0, 0, 0, 1, {{"FKPN", 2, 1}}, 0, {},
     "Hydrodynamics - fluid kinematics point"},  // 157
    {"WFLUIDKN", "WHYD", 1, 0, 0, 0, 2, {{"WRES", 2, 1}, {"FKPN", 3, 1}}, 0, {},
     "Hydrodynamics - fluid kinematics"},  // 158
    {"WGLOBDEF", "WHYD", 1, 0, 0, 0, 0, {}, 0, {},
     "Hydrodynamics - global definitions"},  // 159
    {"WGRESPON", "WHYD", 1, 0, 0, 0, 3, {{"BCON", 2, 1}, {"GRES", 3, 1}, {"WRES", 4, 1}}, 0, {},
     "Hydrodynamics - global response"},  // 160
    {"WSECTION", "WHYD", 1, 0, 0, 0, 2, {{"BODY", 2, 2}, {"WSEC", 3, 1}}, 0, {},
     "Hydrodynamics - section"},  // 161
    {"TDBODNAM", "WHYD", 1, 1, 0, 1, 1, {{"BODY", 2, 2}, {"", 0, 0}}, 0, {},
     "Hydrodynamics - body name and description"},  // 162
    {"TDRSPNAM", "WHYD", 1, 1, 0, 1, 1, {{"WRES", 2, 1}, {"", 0, 0}}, 0, {},
     "Hydrodynamics - response name and description"},  // 163
    {"TDSCATTE", "WHYD", 1, 1, 0, 1, 1, {{"SCAT", 2, 1}, {"", 0, 0}}, 0, {},
     "Hydrodynamics - scatter name and description"},  // 164
    {"WBODCON", "WHYD", 1, 0, 0, 0, 1, {{"BCON", 2, 1}}, 1, {{"BODY", 3, 2}},
     "Hydrodynamics - body condition"},  // 165
    {"WSCATTER", "WHYD", 1, 0, 0, 0, 2, {{"SCAT", 2, 2}, {"NDEX", 3, 1}}, 1, {{"WRES", 4, 1}},
     "Hydrodynamics - scatter diagram"},  // 166
    {"W1MATRIX", "WHYD", 1, 0, 0, 0, 1, {{"WMAT", 2, 1}}, 2, {{"BCON", 3, 1}, {"CBCO", 4, 1}},
     "Hydrodynamics - first order matrices"},  // 167
    {"W1PANPRE", "WHYD", 1, 0, 0, 0, 3, {{"BCON", 2, 1}, {"WRES", 3, 1}, {"WSEC", 4, 1}}, 1, {{"", 0, 0}},
     "Hydrodynamics - first order panel pressures"},  // 168
    {"W1PANEL", "WHYD", 1, 0, 0, 0, 2, {{"BCON", 2, 1}, {"WSEC", 3, 1}}, 1, {{"", 0, 0}},
     "Hydrodynamics - panels"},  // 169
    {"AMATRIX", "MELE", 1, 0, 0, 1, 0, {{"MATE", 2, 2}}, 1, {{"MATR", 10, 1}},
     "Matrix element - definition"},  // 170
    {"AMDACCL", "MELE", 1, 0, 0, 0, 3, {{"MATR", 2, 1}, {"NODE", 3, 1}, {"LOAD", 4, 1}}, 0, {},
     "Matrix element - accelerations"},  // 171
    {"AMDDAMP", "MELE", 1, 0, 0, 0, 3, {{"MATR", 2, 1}, {"NODE", 3, 1}, {"NODE", 4, 1}}, 0, {},
     "Matrix element - damping"},  // 172
    {"AMDDISP", "MELE", 1, 0, 0, 0, 3, {{"MATR", 2, 1}, {"NODE", 3, 1}, {"LOAD", 4, 1}}, 0, {},
     "Matrix element - displacements"},  // 173
    {"AMDFREQ", "MELE", 1, 0, 0, 0, 1, {{"MATR", 2, 1}}, 0, {},
     "Matrix element - frequencies"},  // 174
    {"AMDLOAD", "MELE", 1, 0, 0, 0, 3, {{"MATR", 2, 1}, {"NODE", 3, 1}, {"LOAD", 4, 1}}, 0, {},
     "Matrix element - loads"},  // 175
    {"AMDMASS", "MELE", 1, 0, 0, 0, 3, {{"MATR", 2, 1}, {"NODE", 3, 1}, {"NODE", 4, 1}}, 0, {},
     "Matrix element - mass"},  // 176
    {"AMDSTIFF", "MELE", 1, 0, 0, 0, 3, {{"MATR", 2, 1}, {"NODE", 3, 1}, {"NODE", 4, 1}}, 0, {},
     "Matrix element - stiffness"},  // 177
    {"AMDVELO", "MELE", 1, 0, 0, 0, 3, {{"MATR", 2, 1}, {"NODE", 3, 1}, {"LOAD", 4, 1}}, 0, {},
     "Matrix element - velocities"},  // 178
    {"W2MOTDIF", "WHYD", 1, 0, 0, 0, 2, {{"BCON", 2, 1}, {"WRES", 3, 1}}, 0, {},
     "Hydrodynamics - difference frequency motions"},  // 179
    {"W2MOTSUM", "WHYD", 1, 0, 0, 0, 2, {{"BCON", 2, 1}, {"WRES", 3, 1}}, 0, {},
     "Hydrodynamics - sum frequency motions"},  // 180
    {"TSOILPRF", "SOIL", 0, 0, 0, 0, 0, {}, 0, {},
     "Soil - profile name and description"},  // 181
    {"RDSOILDI", "SOIL", 0, 0, 0, 0, 0, {}, 0, {},
     "Soil - discretisation"},  // 182
    {"RVSOILAY", "SOIL", 0, 0, 0, 0, 0, {}, 0, {},
     "Soil - layer results"},  // 183
    {"RDSOIPRF", "SOIL", 0, 0, 0, 0, 0, {}, 0, {},
     "Soil - profile"},  // 184
    {"RVSOILPY", "SOIL", 0, 0, 0, 0, 0, {}, 0, {},
     "Soil - P-Y curves"},  // 185
    {"RVSOILQZ", "SOIL", 0, 0, 0, 0, 0, {}, 0, {},
     "Soil - Q-Z curves"},  // 186
    {"RVSOILTZ", "SOIL", 0, 0, 0, 0, 0, {}, 0, {},
     "Soil - T-Z curves"},  // 187
    {"RVSOILBM", "SOIL", 0, 0, 0, 0, 0, {}, 0, {},
     "Soil - pile bending moments"},  // 188
    {"RVSOILDM", "SOIL", 0, 0, 0, 0, 0, {}, 0, {},
     "Soil - pile displacements"},  // 189
    {"RVSOILBS", "SOIL", 0, 0, 0, 0, 0, {}, 0, {},
     "Soil - pile base springs"},  // 190
    {"RDSOIDSP", "SOIL", 0, 0, 0, 0, 0, {}, 0, {},
     "Soil - displacement description"},  // 191
    {"IEND", "GENE", 0, 0, 0, 0, 0, {}, 0, {},
     "Superelement - end of file"},  // 192
};

// Gives text the fixed width the table needs: short text is filled with blanks on the right and
// long text is cut at N. "GBOX" with N = 8 becomes "GBOX" and four blanks. There is no terminating
// zero, so readers must use the array size as the length.
template <std::size_t N>
std::array<char, N> blank_padded(std::string_view s) {
    std::array<char, N> a;
    // The fill has to come before the copy, which overwrites just the leading characters; the
    // blanks behind them are what remains.
    a.fill(' ');
    // The smaller of the two lengths bounds the copy on both sides, so it neither reads past the
    // text nor writes past the array. Empty text copies nothing and leaves all blanks.
    std::copy_n(s.begin(), std::min(s.size(), N), a.begin());
    return a;
}

// Converts one literal entry to its table form. It is used for keys and references alike, so both
// treat an empty code in the same way.
RecordField field_of(const FieldData& d) {
    RecordField f;
    // An empty code must not go through the padding, which would make it four blanks; skipping the
    // assignment leaves the zero bytes, and callers can tell the two apart.
    if (!d.code.empty()) f.code = blank_padded<4>(d.code);
    f.field = d.field;
    f.cls = d.cls;
    return f;
}

// Expands ROWS into the table served to callers. Table rows are counted from 1 and ROWS from 0,
// hence the r - 1 below. The row number is the position in the walk order, so inserting a row in
// the middle renumbers those behind it.
tuvel::Table1<RecordCatalogueRow, RECORD_CATALOGUE_ROWS> build_table() {
    // Value initialisation matters here: rows that the loop skips or does not reach are handed out
    // as they are, with zero counts, so that no keys or references are copied for them.
    tuvel::Table1<RecordCatalogueRow, RECORD_CATALOGUE_ROWS> t{};   // rows 193-200 stay zero
    // ROWS is declared with RECORD_CATALOGUE_LAST elements. Too many initialisers would not
    // compile, but too few would leave rows with an empty name at the end, and these would be
    // skipped without notice. The constant and the list have to change together.
    for (int r = 1; r <= RECORD_CATALOGUE_LAST; ++r) {
        const RowData& d = ROWS[r - 1];
        // Skipping leaves zero bytes in the name and not blanks, which is what padding an empty
        // name would give. The row keeps its number, so the rows after it do not move up.
        if (d.name.empty()) continue;   // row 56: zero bytes and zero counts
        RecordCatalogueRow& row = t(r);
        // The widths 8, 4 and 50 have to match the array types of the table row; a different width
        // in the row type would stop the assignment from compiling.
        row.name = blank_padded<8>(d.name);
        row.group = blank_padded<4>(d.group);
        row.description = blank_padded<50>(d.description);
        // The counts are copied from the literals and not derived from the list lengths, so a
        // wrong count here is not noticed until the lookup copies too many or too few entries.
        row.count = d.count;
        row.text = d.text;
        row.multiple = d.multiple;
        row.T = d.T;
        row.O = d.O;
        row.R = d.R;
        int k = 0;
        // The list order is kept, so KEYCOD(1) is the first entry written in the row. For GNODE
        // that gives field 3 with class 1, then field 2 with class 2. Nothing stops k at the
        // capacity of row.keys, so a longer list needs a larger array there.
        for (const FieldData& f : d.keys) row.keys[static_cast<std::size_t>(k++)] = field_of(f);
        // k restarts because references fill an array of their own, from its first entry.
        k = 0;
        for (const FieldData& f : d.refs) row.refs[static_cast<std::size_t>(k++)] = field_of(f);
    }
    return t;
}

// Covers all four characters by explicit length, so codes made of zero bytes keep their length of
// 4. The view borrows the array; here it is used on table entries, which live until the program
// ends.
std::string_view view_of(const std::array<char, 4>& a) { return std::string_view(a.data(), a.size()); }

// Room for the row's keys and references in the caller's arrays; the bounds line when not.
bool arrays_hold(const RecordCatalogueRow& row, std::size_t keycod, std::size_t keyfld, std::size_t keycls,
                 std::size_t refcod, std::size_t reffld, std::size_t refcls) {
    // Keys need O + T entries in three arrays, and references need R entries in three others. For
    // GELREF1 that is 1 and 5, for a row without keys and references 0 and 0.
    const std::size_t nk = static_cast<std::size_t>(row.O + row.T), nr = static_cast<std::size_t>(row.R);
    // Pairs each array's name with its size and its need, so that the message can name the array
    // that is too short. The order decides which one is reported when several are.
    const struct { const char* name; std::size_t size, need; } arrays[] = {
        {"KEYCOD", keycod, nk}, {"KEYFLD", keyfld, nk}, {"KEYCLS", keycls, nk},
        {"REFCOD", refcod, nr}, {"REFFLD", reffld, nr}, {"REFCLS", refcls, nr}};
    for (const auto& a : arrays) {
        // An array of exactly the needed size passes, and so does an empty one when nothing is
        // needed.
        if (a.size < a.need) {
            // Only the first short array is reported. For GELREF1 with a REFCOD of 4 entries the
            // line carries REFCOD, 4 and 5, and the remaining arrays are not examined.
            runtime::write_limit_error(a.name, static_cast<int>(a.size), static_cast<int>(a.need));
            return false;
        }
    }
    return true;
}

}  // namespace

// Built before main uses it, and after ROWS, because objects of one source file are initialised in
// the order of their definitions; moving it above ROWS would lose that order. Static initialisers
// in other source files have no such guarantee and should not call the lookup.
const tuvel::Table1<RecordCatalogueRow, RECORD_CATALOGUE_ROWS> RECORD_CATALOGUE_TABLE = build_table();

// MODE 0 finds the row called NAME, 1 starts a walk at row 1, 2 takes the next row, and a negative
// MODE repeats the last row returned. ISTAT is 0 for a row, 1 when a walk reaches the last defined
// row, -1 for a repeat, -2 when an array is too short, and -4 for an unknown name or another MODE.
// The routine first settles the row number, then checks the arrays, then copies, and updates the
// state last.
void RECORD_CATALOGUE(int MODE, tuvel::TextInOut NAME, tuvel::TextField GROUP, tuvel::TextField DESCR, int& ICOUNT,
                      int& ITEXT, int& IMULT, int& NT, int& NO, int& NR, std::span<tuvel::FText<4>> KEYCOD,
                      std::span<int> KEYFLD, std::span<int> KEYCLS, std::span<tuvel::FText<4>> REFCOD,
                      std::span<int> REFFLD, std::span<int> REFCLS, int& ISTAT) {
    // The walk position belongs to this object and not to the caller, so two walks that share it
    // disturb each other: a MODE 1 call restarts both.
    RecordCatalogueState& state = RECORD_CATALOGUE_STATE;
    // 0 means that no row has been chosen yet; real rows start at 1.
    int row = 0;
    if (MODE == 0) {
        // A plain search from row 1 that stops at the first match, so of two rows with the same
        // name the later one could not be found by name. The condition on row ends the loop after
        // a hit.
        for (int r = 1; r <= RECORD_CATALOGUE_ROWS && row == 0; ++r) {
            const auto& name = RECORD_CATALOGUE_TABLE(r).name;
            // The stored name is given with its full width of 8, trailing blanks included, since
            // it has no terminator to mark its end.
            if (tuvel::ftext_equal(NAME.view(), std::string_view(name.data(), name.size()))) row = r;
        }
        if (row == 0) {
            // The outputs and the state stay as they were, so a failed lookup does not affect a
            // later repeat or the walk.
            ISTAT = -4;
            return;
        }
    } else if (MODE == 1 || MODE == 2) {
        // A walk goes on from walk_row and not from last_row, so lookups by name in between do not
        // move it. After row 10, a MODE 0 call and then MODE 2, the result is row 11. Once
        // walk_row has reached the table size the number stays one past the end and does not grow
        // further.
        row = MODE == 1 ? 1 : (state.walk_row >= RECORD_CATALOGUE_ROWS ? RECORD_CATALOGUE_ROWS + 1 : state.walk_row + 1);
    } else if (MODE < 0) {
        // last_row is 0 as long as no row has been returned, so there is nothing to repeat and the
        // outputs are left alone.
        if (state.last_row == 0) {
            ISTAT = -1;
            return;
        }
        // This may be a row found by name, a walked row or the position past the end; the last is
        // dealt with by the next test.
        row = state.last_row;
    } else {
        ISTAT = -4;
        return;
    }

    // Has to come before the table is indexed, since the row number may be one past its end here.
    if (row > RECORD_CATALOGUE_ROWS) {
        // Only NAME is set, as the sign that the walk has run out; the counts and arrays keep the
        // values of the earlier call and must not be read as a new row.
        NAME.assign("????????");
        // A repeat leaves the walk alone. A MODE 2 call stores the position past the end, so
        // further MODE 2 calls give the same answer until MODE 1 starts again.
        if (MODE > 0) state.walk_row = row;
        // Recorded as the last row too, so a repeat after the end gives the question marks again.
        state.last_row = row;
        ISTAT = MODE < 0 ? -1 : 0;
        return;
    }
    const RecordCatalogueRow& r = RECORD_CATALOGUE_TABLE(row);
    // Checked before the first assignment, so that the caller never gets a half-filled row.
    if (!arrays_hold(r, KEYCOD.size(), KEYFLD.size(), KEYCLS.size(), REFCOD.size(), REFFLD.size(), REFCLS.size())) {
        // The state has not moved, so the call can be repeated with larger arrays. With walk_row
        // at 84, a MODE 2 call for row 85 that fails here leaves 84, and the next MODE 2 call
        // tries row 85 again.
        ISTAT = -2;
        return;
    }
    // In a lookup NAME is the caller's input and already matches, so it is left as given. The
    // other modes have to report which row they chose.
    if (MODE != 0) NAME.assign(std::string_view(r.name.data(), r.name.size()));
    // The full stored width is passed on, so trailing blanks are part of the text; for row 56 and
    // the rows behind the last defined one it is zero bytes.
    GROUP.assign(std::string_view(r.group.data(), r.group.size()));
    DESCR.assign(std::string_view(r.description.data(), r.description.size()));
    ICOUNT = r.count;
    ITEXT = r.text;
    IMULT = r.multiple;
    // The caller needs NT + NO to know how many key entries are valid, and NR for the references.
    NT = r.T;
    NO = r.O;
    NR = r.R;
    // Entries behind the count are not cleared, so they may still hold keys of an earlier row. For
    // GNODE two entries are written: codes NODE and NODE, fields 3 and 2, classes 1 and 2.
    for (int k = 0; k < r.O + r.T; ++k) {
        const RecordField& f = r.keys[static_cast<std::size_t>(k)];
        KEYCOD[static_cast<std::size_t>(k)] = view_of(f.code);
        KEYFLD[static_cast<std::size_t>(k)] = f.field;
        KEYCLS[static_cast<std::size_t>(k)] = f.cls;
    }
    // The same rule holds for references. HIERARCH writes three, with fields 6, 7 and -1, and a
    // row with R = 0 leaves the arrays untouched.
    for (int k = 0; k < r.R; ++k) {
        const RecordField& f = r.refs[static_cast<std::size_t>(k)];
        REFCOD[static_cast<std::size_t>(k)] = view_of(f.code);
        REFFLD[static_cast<std::size_t>(k)] = f.field;
        REFCLS[static_cast<std::size_t>(k)] = f.cls;
    }
    // Lookups and repeats do not get here with a change, which is what lets a caller use them in
    // the middle of a walk.
    if (MODE == 1 || MODE == 2) state.walk_row = row;
    // Set in every mode once a row has been copied, so a repeat follows a lookup by name as well
    // as a walk.
    state.last_row = row;
    // The value 1 comes with row 192 itself, whose data are valid, and tells a walk to stop after
    // using it. A caller that goes on gets the zero rows with ISTAT 0 and then the question marks.
    // A repeat gives -1 even though the row was delivered, and a lookup of the last row by name
    // gives 0.
    ISTAT = MODE < 0 ? -1 : (MODE > 0 && row == RECORD_CATALOGUE_LAST ? 1 : 0);
}
