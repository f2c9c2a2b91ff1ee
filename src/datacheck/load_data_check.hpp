#pragma once
// Sections of the load data check SLOA81, each called in the check's order. Every section writes
// its own listing lines, sets the input-error flag LOGERR (true = -1) on an error and never resets
// it.

namespace tuvel::load_check {

// Moment reference point, member segmentation, segmentation by reference to members, water depth,
// current tables and member loads to be printed.
void general_load_input(int& LOGERR);
// Wave kinematics to be printed (only with KPRT cards).
void kinematics_printout(int& LOGERR);
// NewWave computation parameters (only with NEWW cards).
void newwave_parameters(int& LOGERR);
// Conductor loads to be printed (only with CPRT cards).
void conductor_loads(int& LOGERR);
// Deterministic sea states, or the warning that no sea states exist; sets the current-stretching
// value of the Airy sea states, WIND_IN_USE and the wind velocity level of formulas 2 and 3.
void deterministic_sea_states(int& LOGERR);
// Measured and simulated sea with its time axis.
void measured_and_simulated_sea(int& LOGERR);
// Load simulation, constrained wave and impact.
void load_simulation(int& LOGERR);
// Frequency-domain sea states, large cylinder and wind profiles.
void frequency_domain(int& LOGERR);

// Whether a current table of the number is defined.
bool current_table_exists(int number);

}  // namespace tuvel::load_check
