#pragma once
// The complementary incomplete gamma function, the integral from x to infinity of
// exp(-t) t^(a - 1) dt, for any real a and x >= 0, with its building blocks: continued fractions
// for large x, a series for small x (Tricomi's incomplete gamma function) and an expansion for a
// near a negative integer. Misuse and loss of accuracy are reported through SETERR and end the run.

double DGAMIC(double a, double x);
// ln of the complementary function for large x and a <= x; lx = ln x.
double D9LGIC(double a, double x, double lx);
// ln of Tricomi's incomplete gamma function for large x and a >= x; lg1 = ln gamma(a + 1).
double D9LGIT(double a, double x, double lg1);
// Tricomi's incomplete gamma function for small x; sg is the sign of gamma(a + 1).
double D9GMIT(double a, double x, double lg1, double sg, double lx);
// The complementary function for a near a negative integer and small x.
double D9GMIC(double a, double x, double lx);
