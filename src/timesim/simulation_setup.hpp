#pragma once
// Time-simulation set-up (the sea-surface elevation series are surface_elevation_output.hpp).

namespace tuvel {

// Prepares the load passes of a time simulation for the water depth in work: the pass and member
// state from SEASTS, the rotations of the main wave direction and of each spectrum's direction,
// the current factor and the per-step series; on the grid path also the grid model restored from
// MD-file mdfile and the cleared load-history area on the load-history MD-file. status 0, or -1
// after the error return on the listing.
void SETSIM(int mdfile, int& status);

}  // namespace tuvel
