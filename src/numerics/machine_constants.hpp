#pragma once
// Machine characteristics read by index: single-precision reals, double-precision reals, and
// integers and units. The values are the table's literals, which are not all the exact limits of
// the arithmetic in use (entry 2 of the single table is 2^127, entries 3 and 4 of the double
// table lie two units above 2^-53 and 2^-52).

// Entry i (1..5) of the single-precision table. Outside 1..5: a message on the listing and -1.
float REAL_MACHINE_CONSTANT(int i);
// Entry i (1..5) of the double-precision table. Outside 1..5: a message on the listing and -1.
double DOUBLE_MACHINE_CONSTANT(int i);
// Entry i (1..16) of the integer table. Outside 1..16 the run ends with exit code 1.
int I1MACH(int i);
