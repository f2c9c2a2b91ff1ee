#pragma once
// Coefficients of the Bessel approximations of orders 0 and 1, lowest power first, as derived by
// derive_bessel_coefficients.py (next to this file). The constant terms are the fixed ones of the
// classic single-precision forms; the largest error of each branch over its range, in the value
// of the function, is noted beside it.

namespace bessel_coefficients {

// |x| < 8: ratios of polynomials in y = x^2.
// J0 = J0_P(y) / J0_Q(y)                                    (2.8e-9)
constexpr double J0_P[] = {5.7568490574e+10, -1.3362590835184635e+10, 6.5161975007229809e+8,
                           -1.1214429089440822e+7, 7.7392399492585506e+4, -1.8490554132075592e+2};
constexpr double J0_Q[] = {5.7568490411e+10, 1.0295325044210744e+9, 9.4946698000424744e+6,
                           5.9272510755911242e+4, 2.6785241371576284e+2, 9.9998780533532173e-1};
// J1 = x J1_P(y) / J1_Q(y)                                  (3.4e-10)
constexpr double J1_P[] = {7.2362614232e+10, -7.8929011788574566e+9, 2.421699440802831e+8,
                           -2.966287262453321e+6, 1.5641503375084306e+4, -2.9956047579770456e+1};
constexpr double J1_Q[] = {1.44725228442e+11, 2.3048514034894622e+9, 1.8668950339923383e+7,
                           1.0033489181632328e+5, 3.8272424504503662e+2, 1.040609546258543};
// Y0 = Y0_P(y) / Y0_Q(y) + (2/pi) J0 ln x                   (7.2e-9)
constexpr double Y0_P[] = {-2.957821389e+9, 7.0628341372401912e+9, -5.123599776299689e+8,
                           1.0879893027007103e+7, -8.6328133504770114e+4, 2.2846328829737923e+2};
constexpr double Y0_Q[] = {4.0076544269e+10, 7.4524897236357941e+8, 7.1894431790454258e+6,
                           4.7446930065275136e+4, 2.2610151898318505e+2, 9.9996071418491594e-1};
// Y1 = x Y1_P(y) / Y1_Q(y) + (2/pi) (J1 ln x - 1/x)         (4.5e-11)
constexpr double Y1_P[] = {-4.900604943e+12, 1.275170267321667e+12, -5.1507728786339087e+10,
                           7.339451251673208e+8, -4.2265265559829621e+6, 8.4716954555096381e+3};
constexpr double Y1_Q[] = {2.49958057e+13, 4.2497304166231482e+11, 3.7449335468085662e+9,
                           2.2585010426758484e+7, 1.0306689510187022e+5, 3.5994906091747698e+2,
                           1.0464855880609311};

// |x| >= 8: the amplitude polynomials of Hankel's asymptotic form in y = (8/x)^2.
constexpr double P0[] = {1.0, -1.0986290130631592e-3, 2.7345277876249041e-5, -2.072605991544845e-6,
                         2.0874609370690212e-7};   // (1.9e-11)
constexpr double Q0[] = {-1.562499995e-2, 1.4304778200744453e-4, -6.9057119637339002e-6,
                         7.5376813698367952e-7, -8.9479973891404421e-8};   // (5.8e-12)
constexpr double P1[] = {1.0, 1.8310504321856242e-3, -3.5164157722078541e-5, 2.4566603533942364e-6,
                         -2.3961556917050349e-7};  // (2.2e-11)
constexpr double Q1[] = {4.687499995e-2, -2.0026792458835747e-4, 8.4433209193307137e-6,
                         -8.7321445167489419e-7, 1.0140620396166788e-7};  // (6.5e-12)

}  // namespace bessel_coefficients
