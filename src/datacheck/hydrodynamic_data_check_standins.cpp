// Stand-in until the real section arrives: it writes nothing and leaves the input-error flag alone.
#include "datacheck/hydrodynamic_data_check.hpp"

namespace tuvel::hydro_check {

void wave_direction_coefficients(int&) {}

}  // namespace tuvel::hydro_check
