#pragma once
// The routines outside this folder that the added-mass, buoyancy and deterministic load drivers call, reached through
// one table so that a test can put a recording or failing routine in place of any of them. The
// table starts with the program's own routines.
#include <span>

#include "loads/drivers/added_mass.hpp"
#include "loads/drivers/marine_growth_lookup.hpp"
#include "loads/drivers/seabed_clipping.hpp"
#include "loads/drivers/mgrw_weight_load.hpp"
#include "loads/integration/coefficient_selection.hpp"
#include "loads/integration/maccamy_fuchs.hpp"
#include "loads/integration/member_wind_loads.hpp"
#include "loads/integration/morison_loads.hpp"
#include "loads/integration/mwia.hpp"
#include "loads/integration/mgrw_segmentation.hpp"
#include "loads/integration/segment_lookup.hpp"
#include "loads/integration/surface_intersection.hpp"
#include "model/model_access.hpp"

namespace tuvel {

struct MemberDriverCallees {
    void (*BINT84)(int&) = tuvel::BINT84;
    void (*WINT84)(int, int&, int&) = tuvel::WINT84;
    void (*GETSEG)(int, int, int, int, std::span<const float, 3>, float, float, std::span<const float>, float, int&,
                   int&) = tuvel::GETSEG;
    void (*GETMGR)(const int&, const int&, const int&, const int&, const float&, const float&,
                   std::span<const float>, int&, float&, float&, float&, int&) = tuvel::GETMGR;
    void (*CHYD84)(std::span<const float, 3>, int&, int&, float&, float&, int&) = tuvel::CHYD84;
    void (*GEOELE)(int, int&, int&, int&, std::span<int>) = tuvel::GEOELE;   // time-simulation member loads
    void (*MGRW_SEGMENTATION)(int&) = tuvel::MGRW_SEGMENTATION;
    void (*MMAS84)(int&) = tuvel::MMAS84;
    void (*MMAS84_NEWMGRW)(int, int, int, int, int, int&) = tuvel::MMAS84_NEWMGRW;
    // Called by the deterministic load driver.
    void (*MorisonLoads)(int&) = tuvel::MorisonLoads;
    void (*MWINLO)(int&) = tuvel::MWINLO;
    void (*MGRW_WEIGHT_LOAD)(int&, int&) = tuvel::MGRW_WEIGHT_LOAD;
    void (*MWIA_MEMBER_GEOMETRY)(int&) = tuvel::MWIA_MEMBER_GEOMETRY;
    void (*MWIA_SAMPLE_SURFACE)(int, int&) = tuvel::MWIA_SAMPLE_SURFACE;
    void (*MWIA_FIND_CROSSINGS)(int&) = tuvel::MWIA_FIND_CROSSINGS;
    void (*MACCAMY_FUCHS_APPLIES)(const int&, const float&, const float&, int&) = tuvel::MACCAMY_FUCHS_APPLIES;
};

inline MemberDriverCallees MEMBER_DRIVER_CALLEES;

}  // namespace tuvel
