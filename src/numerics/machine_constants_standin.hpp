#pragma once
// Machine constants of the numerical library (stand-in until the library provides them).

namespace tuvel {

// Single-precision table entry i (1..5); entry 2 is 2^127.
float REAL_MACHINE_CONSTANT(int i);

}  // namespace tuvel
