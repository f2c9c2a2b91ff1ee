#pragma once
// Largest outer dimension and area of a beam's cross-section, from the section record that holds
// its section number.
#include "platform/text_args.hpp"

namespace tuvel {

// The section ISEC is looked up among the 13 section kinds in the order GBARM, GIORH, GUSYI,
// GCHAN, GBOX, GPIPE, GLSEC, GIORHR, GCHANR, GLSECR, GPGBOX, GPGDOW, GBEAMG; the first found gives
// CNAME, DIM and AREA (the record is left in GEOBUF). Not found: CNAME blank, DIM -999999.0 and
// AREA 0. "GBEAMG" leaves DIM at -999999.0.
void GEO_SECTION_SIZE(int ISEC, float& DIM, float& AREA, TextField CNAME);

}  // namespace tuvel
