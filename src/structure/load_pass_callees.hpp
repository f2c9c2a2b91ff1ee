#pragma once
// The routines that the load pass and its leg and member routines call, reached through one table
// so that a test can put a scripted or failing routine in place of any of them. The table starts
// with the program's own routines.
#include <span>
#include <string>

#include "impact/impact_member_evaluation.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "loads/drivers/member_flags.hpp"
#include "loads/drivers/member_rotation.hpp"
#include "model/element_references.hpp"
#include "model/model_access.hpp"
#include "model/section_sizes.hpp"
#include "output/beam_load_records.hpp"
#include "output/loads_file.hpp"
#include "platform/table.hpp"
#include "platform/text_args.hpp"
#include "structure/concept_mesh.hpp"
#include "structure/legs.hpp"
#include "structure/member_sets.hpp"
#include "structure/member_setup.hpp"

namespace tuvel {

struct LoadPassCallees {
    // Model access.
    int (*GEO_SUPERELEMENT_COUNT)(int&) = tuvel::GEO_SUPERELEMENT_COUNT;
    void (*GEOSEL)(int, int&, int&, int&, int&, int&) = tuvel::GEOSEL;
    void (*GEOCUR)(int, int) = tuvel::GEOCUR;
    void (*GEOTRA)(Table2<float, 3, 3>&) = tuvel::GEOTRA;
    void (*GEOELE)(int, int&, int&, int&, std::span<int>) = tuvel::GEOELE;
    void (*GEONOD)(int, int&, std::span<float>) = tuvel::GEONOD;
    void (*QIFGF1)(TextIn, int, int, int&, std::span<int>, int&) = ::QIFGF1;
    void (*GEO_SECTION_SIZE)(int, float&, float&, TextField) = tuvel::GEO_SECTION_SIZE;
    void (*QIF_BEAM_LENGTH)(int, float&, Table2<float, 2, 3>&, int&) = ::QIF_BEAM_LENGTH;
    void (*GEO_POINT_TO_GLOBAL)(std::span<float>) = tuvel::GEO_POINT_TO_GLOBAL;
    // Loads interface file.
    void (*NUMBER_OF_LOAD_CASES)(int&, int&) = tuvel::NUMBER_OF_LOAD_CASES;
    void (*NEWTYP)(const int&, const int&, const int&, const int&, const int&, const int&, int&) = tuvel::NEWTYP;
    void (*ENDTYP)(const int&, const int&, const int&, const int&, const int&, const int&, const int&,
                   int&) = tuvel::ENDTYP;
    // Named sets, structural concepts, legs and the member set-up of an occurrence.
    void (*PREPARE_SETS)(int&) = tuvel::PREPARE_SETS;
    void (*GET_SCONMESH_DATA)(int, int&) = tuvel::GET_SCONMESH_DATA;
    void (*MLEG84)(int&) = tuvel::MLEG84;
    void (*SULD84)(int&) = tuvel::SULD84;
    void (*SULD84_TIME)(int&) = tuvel::SULD84_TIME;
    // Member flags, section data, rotation, drivers and the impact radius.
    void (*MFLG84)(int&) = tuvel::MFLG84;
    void (*GETCON)(const int&, int&) = tuvel::GETCON;
    void (*MROT84)(int&) = tuvel::MROT84;
    void (*MEMBER_STEP_STUB)(int&) = tuvel::MEMBER_STEP_STUB;
    void (*AMAS84)(int&) = tuvel::AMAS84;
    void (*DETL84)(int&) = tuvel::DETL84;
    void (*FRQL84)(int&) = tuvel::FRQL84;
    void (*DETL84_grid)(int&) = tuvel::DETL84_grid;
    void (*DETL84_FFT)(int&) = tuvel::DETL84_FFT;
    void (*COBUOY)(const float&, const float&, int&) = tuvel::COBUOY;
    void (*COBUOY_NEWMGRW)(const float&, const float&, int&) = tuvel::COBUOY_NEWMGRW;
    float (*IMPACT_MEMBER_RADIUS)(const float&, int&) = tuvel::IMPACT_MEMBER_RADIUS;
    int (*MGRW_POINT_COUNT)(int, int&) = tuvel::MGRW_POINT_COUNT_OF;
};

inline LoadPassCallees LOAD_PASS_CALLEES;

// Limit on the beam members and distinct end nodes of one occurrence (a test may lower it).
inline int MEMBER_NODE_LIMIT = 600000;

// Test hook: the next allocation of the named work array of the load pass fails ("MEMBEX" and the
// other per-type tables of a type, "NODE_LISTS" of the member set-up, "DEPTH_RECORD_MARKS").
inline std::string LOAD_PASS_ALLOCATION_FAILS;

}  // namespace tuvel
