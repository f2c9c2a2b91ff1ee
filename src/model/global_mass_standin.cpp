// Stand-in until the global mass matrix arrives: a zero matrix and centre, no illegal element,
// the status unchanged.
#include "model/global_mass.hpp"

namespace tuvel {

void GEOMSC(std::span<const float>, std::span<const float>, float, Table1<float, 3>& CENTRE,
            Table2<float, 6, 6>& MASS, int& MODE, int&) {
    CENTRE = {};
    MASS = {};
    MODE = 0;
}

}  // namespace tuvel
