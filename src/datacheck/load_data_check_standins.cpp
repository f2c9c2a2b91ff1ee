// Stand-in until the real sections arrive: each writes nothing and leaves the input-error flag alone.
#include "datacheck/load_data_check.hpp"

namespace tuvel::load_check {

void measured_and_simulated_sea(int&) {}
void load_simulation(int&) {}

}  // namespace tuvel::load_check
