// Structure weight: the global mass computed without and with the point masses, the mass
// routine's messages kept off the listing.
#include "structure/structure_weight.hpp"

#include <cstdio>

#include "state/run/data_handling_control.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "model/global_mass.hpp"
#include "platform/fortran_io.hpp"
#include "platform/units.hpp"
#include "runtime/message_module.hpp"
#include "structure/structure_preparation.hpp"

namespace tuvel {

StructureWeightCallees STRUCTURE_WEIGHT_CALLEES{tuvel::GEOMSC};

namespace {

// Byte position of the scratch unit: it moves when anything is written to it. -1 when the unit
// is not connected.
long long scratch_position() {
    int st = 0;
    fio::detail::Unit* u = fio::detail::transfer_unit(MASS_MESSAGE_UNIT, st);
    if (u == nullptr || u->fp() == nullptr) return -1;
    std::fflush(u->fp());
    return static_cast<long long>(std::ftell(u->fp()));
}

void restart_messages(int unit) {
    int nstars = 0, mstaru = 0;
    MESSAG(unit, nstars, mstaru);
    SAFE.IW = unit;
}

}  // namespace

void DETERMINE_STRUCTURE_WEIGHT(int& status) {
    StructureWeightWorkBlock& w = STRUCTURE_WEIGHT_WORK;
    StructureWeightsBlock& r = STRUCTURE_WEIGHTS;
    const long long before = scratch_position();
    restart_messages(MASS_MESSAGE_UNIT);
    const float g = PHYSICAL_CONSTANTS.G4;
    const float tol = 1.0e-6f;
    w.POINTS = {};
    w.DIRECTIONS = {};
    w.MODE = -100;
    STRUCTURE_WEIGHT_CALLEES.GEOMSC(w.POINTS.v, w.DIRECTIONS.v, tol, w.CENTRE.v, w.MASS.v, w.MODE, status);
    r.Wel = g * w.MASS(3, 3);
    w.MODE = 0;
    STRUCTURE_WEIGHT_CALLEES.GEOMSC(w.POINTS.v, w.DIRECTIONS.v, tol, w.CENTRE.v, w.MASS.v, w.MODE, status);
    r.Ws = g * w.MASS(3, 3);
    r.xs = w.CENTRE(1);
    r.ys = w.CENTRE(2);
    r.zs = w.CENTRE(3);
    const long long after = scratch_position();
    restart_messages(6);

    const int lu = LISTING_CONTROL.LU;
    if (status < 0) {
        fio::write(lu, "(/,A,/)", " *** ERROR RETURN FROM DETERMINE_STRUCTURE_WEIGHT() SUBROUTINE ");
        return;
    }
    if (w.MODE > 0) {
        fio::write(lu, "(/,' *** WARNING ***',G10.0,' ILLEGAL ELEMENTS HAVE BEEN DETECTED',"
                       "' NO MASS CONTRIBUTION FROM THESE ELEMENTS,',' ERRONEOUS MASS PROPERTIES MAY RESULT.',/)",
                   w.MODE);
    } else if (w.MODE < 0) {
        fio::write(lu, "(/,A,/)", " *** WARNING *** Cannot compute global mass matrix");
    } else if (after != before) {
        // The mass routine wrote to the scratch unit: a failed symmetry check.
        fio::write(lu, "(/,A,A,/)", " *** WARNING ***  Symmetry check failed for some", " elements.");
    }
}

}  // namespace tuvel
