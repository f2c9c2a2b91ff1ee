#pragma once
// Bessel functions of the first and second kind of integer order, single precision. Callers use
// the two order dispatchers; the fixed-order routines and the recurrences serve them.

// J_n(x) for any integer n and real x; 0 for n < 0.
float BESSEL_J_ANY_ORDER(int n, float x);
// Y_n(x) for any integer n and x >= 0; 0 for n < 0, -50 (n = 0) or -1e15 (n >= 1) at x = 0.
float BESSEL_Y_ANY_ORDER(int n, float x);
float BESSEL_J0(float x);
float BESSEL_J1(float x);
float BESSEL_Y0(float x);  // x > 0
float BESSEL_Y1(float x);  // x > 0
// J_n(x), n >= 2: upward recurrence for |x| > n, Miller's downward recurrence otherwise.
float BESSJ(int n, float x);
// Y_n(x), n >= 2, x > 0: upward recurrence.
float BESSY(int n, float x);
