#pragma once
// Recording stand-in of the NewWave routine: each call records its arguments and returns the
// values a test sets here. Goes away with the stand-in.

namespace tuvel {

struct NewwaveStandinBlock {
    int calls = 0;
    // Recorded arguments.
    int iopt = 0, dump = 0, spectr = 0, freez_in = 0, idop = 0, nf_in = 0;
    float grav = 0.0f, acrest = 0.0f, theta = 0.0f, depth = 0.0f, us = 0.0f;
    float xin = 0.0f, tin = 0.0f, offset = 0.0f, zj = 0.0f;
    // Returned values.
    float etan = 0.0f, velx = 0.0f, accx = 0.0f, velz = 0.0f, accz = 0.0f;
    int status = 0;                          // written to the status when negative
    int freez_out = 0, nf_out = 0;           // written back
    float ds_out = 0.0f, delta_out = 0.0f;   // written back
};

inline NewwaveStandinBlock NEWWAVE_STANDIN;

}  // namespace tuvel
