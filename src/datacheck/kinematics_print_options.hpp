#pragma once
// Options of the wave-kinematics printout: the check that turns the KPRP card into the switches of
// KPRT_PRINT_OPTIONS, and their listing.
#include "platform/table.hpp"
#include "state/deck/kprt_print_options.hpp"

namespace tuvel {

// Turns the KPRP card into the switches for the load calculation type LOADFS; status 0, -2 for a
// split that cannot work, -100 for PRILOC out of range. Without a KPRP card nothing changes.
void KPRP_OPTIONS_CHECK(int& status);

// Lists the options that concern the CSV files (unit 6); status always 0.
void KPRP_OPTIONS_LISTING(int& status);

}  // namespace tuvel
