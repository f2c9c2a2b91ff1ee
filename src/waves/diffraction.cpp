// Linear diffraction of the incident Airy wave by the tank (MacCamy-Fuchs partial waves): Bessel
// and Hankel tables, scattering coefficients, and the scattered factors and sums at a point.
#include "waves/diffraction.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/listing_pages.hpp"
#include "numerics/bessel.hpp"
#include "platform/fortran_io.hpp"
#include "waves/table_limits.hpp"
#include "waves/vector_angle.hpp"

namespace tuvel {

namespace {

using Complex = std::complex<float>;
// One entry for each order 0..50, 51 in all, so an order that passes order_fits also fits the
// local work arrays.
constexpr int TABLE_SIZE = MAX_PARTIAL_WAVE_ORDER + 1;

// Modulus (in double, from the single-precision parts) and phase of a complex value.
double modulus(Complex v) {
    // Held in double because the squares leave the single-precision range long before the parts
    // do: a part of 1e30 squares to 1e60.
    const double re = v.real(), im = v.imag();
    return std::sqrt(re * re + im * im);
}

// One complex value of the debug print: real and imaginary part, modulus and phase.
void write_complex(int lun, const char* format, Complex v) {
    // VECTOR_ANGLE takes the ordinate first, hence the imaginary part before the real one.
    fio::write(lun, format, v.real(), v.imag(), modulus(v), VECTOR_ANGLE(v.imag(), v.real()));
}

// A labelled complex value on two lines: the label, then the four numbers.
void write_labelled(int lun, const char* label, Complex v) {
    fio::write(lun, "(A)", label);
    write_complex(lun, "(5X,1P,4E15.5)", v);
}

void trace_line(int lun, const char* text) {
    // The count passed here must equal the lines written next, here and at every other listing
    // block; a block that gains a line needs its count raised too.
    ADVANCE_LISTING_LINES(1);
    fio::write(lun, "(A)", text);
}

// Both parts must be finite; QNCOF uses this to find the order at which the Bessel values ran out
// of range.
bool finite(Complex v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

// (-i)^n exactly.
Complex minus_i_power(int n) {
    // The powers repeat with period 4, so no rounding enters: n = 6 leaves 2 and gives -1. Orders
    // must not be negative, since a negative remainder would fall into the default case.
    switch (n % 4) {
    case 0: return {1.0f, 0.0f};
    case 1: return {0.0f, -1.0f};
    case 2: return {-1.0f, 0.0f};
    default: return {0.0f, 1.0f};
    }
}

// An order against the tables it indexes: false, with the bounds line, when it does not fit.
bool order_fits(const char* routine, int n, std::size_t smallest_table) {
    // The highest usable order is one less than the table size and at most 50: a table of 20
    // entries takes orders up to 19, and N = 20 is reported and refused.
    const int limit = std::min(MAX_PARTIAL_WAVE_ORDER, static_cast<int>(smallest_table) - 1);
    if (n <= limit) return true;
    report_table_limit(routine, limit, n);
    return false;
}

}  // namespace

// Two entries are required even for N = 0 because entry 1 is written regardless. A refused call
// leaves J untouched. Each order is evaluated separately because upward recurrence for J_n loses
// accuracy once n exceeds X.
void BESSEL_J_SERIES(const int& N, std::span<float> J, const float& X) {
    if (N < 0 || J.size() < 2 || !order_fits("BESSEL_J_SERIES", N, J.size())) return;
    std::fill(J.begin(), J.begin() + std::max(N, 1) + 1, 0.0f);
    J[0] = 1.0f;
    if (X == 0.0f) return;
    J[0] = BESSEL_J_ANY_ORDER(0, X);
    J[1] = BESSEL_J_ANY_ORDER(1, X);
    for (int n = 2; n <= N; ++n) J[n] = BESSEL_J_ANY_ORDER(n, X);
}

// Same size rule as BESSEL_J_SERIES, but recurrence can be used here: Y_n grows with n above X, so
// rounding errors stay small relative to it.
void BESSEL_Y_SERIES(const int& N, std::span<float> Y, const float& X) {
    if (N < 0 || Y.size() < 2 || !order_fits("BESSEL_Y_SERIES", N, Y.size())) return;
    std::fill(Y.begin(), Y.begin() + std::max(N, 1) + 1, 0.0f);
    Y[0] = BESSEL_Y_ANY_ORDER(0, X);
    Y[1] = BESSEL_Y_ANY_ORDER(1, X);
    if (X != 0.0f) {
        // Each step needs the two orders before it, so the loop must run upward; with X = 2, Y_2 =
        // Y_1 - Y_0. At small X the high orders can overflow to non-finite values, which then
        // carry on into all later orders.
        for (int n = 1; n <= N - 1; ++n) Y[n + 1] = (2.0f * static_cast<float>(n) / X) * Y[n] - Y[n - 1];
    } else {
        for (int n = 2; n <= N; ++n) Y[n] = Y[1];
    }
}

float BESSEL_J_DERIVATIVE(const int& n, const float& X) {
    // The general formula divides by X, so the limits at zero are returned directly; only J_1 has
    // a non-zero slope there.
    if (X == 0.0f) return n == 1 ? 0.5f : 0.0f;
    return (static_cast<float>(n) / X) * BESSEL_J_ANY_ORDER(n, X) - BESSEL_J_ANY_ORDER(n + 1, X);
}

float BESSEL_Y_DERIVATIVE(const int& n, const float& X) {
    // Y_n' has no finite limit at X = 0; a large finite number is returned in place of a division
    // by zero.
    if (X == 0.0f) return 1.0e15f;
    return (static_cast<float>(n) / X) * BESSEL_Y_ANY_ORDER(n, X) - BESSEL_Y_ANY_ORDER(n + 1, X);
}

// Builds both tables from one pass over J and Y at the same argument. When the order is refused, H
// and HP keep what the caller put in them.
void HANKEL_SERIES(const int& N, std::span<Complex> H, std::span<Complex> HP, const float& X) {
    if (N < 0 || !order_fits("HANKEL_SERIES", N, std::min(H.size(), HP.size()))) return;
    std::array<float, TABLE_SIZE> j{}, y{};
    BESSEL_J_SERIES(N, j, X);
    BESSEL_Y_SERIES(N, y, X);
    H[0] = Complex(j[0], -y[0]);
    // Order 0 has no lower neighbour for the recurrence below, so its derivative comes from the
    // real derivative functions; the result equals -H_1.
    HP[0] = Complex(BESSEL_J_DERIVATIVE(0, X), -BESSEL_Y_DERIVATIVE(0, X));
    for (int n = 1; n <= N; ++n) {
        H[n] = Complex(j[n], -y[n]);
        // H_n' = H_(n-1) - (n/X) H_n, which relies on the previous entry having been stored
        // already in this loop.
        HP[n] = H[n - 1] - (static_cast<float>(n) / X) * H[n];
    }
}

// Turns the derivatives at the tank wall into coefficients and lowers N to the last order that
// still contributes, so that later sums stop there. The caller must use the returned N with Q.
void QNCOF(int& N, std::span<Complex> Q, std::span<const Complex> HP, const int& LUN, const int& IPRSW) {
    if (IPRSW >= 7) trace_line(LUN, "     Entering Subroutine QNCOF:");
    if (N >= 0 && order_fits("QNCOF", N, std::min(Q.size(), HP.size()))) {
        // Q_n = -eps_n (-i)^n J_n'(ka) / H_n'(ka); the division in double.
        int first_bad = N + 1;
        for (int n = 0; n <= N; ++n) {
            const std::complex<double> hp(HP[n].real(), HP[n].imag());
            // The real part of H_n' is J_n', so the ratio needs no separate J table. Worked case
            // for n = 1 and HP = 1 + i: the ratio is 0.5 - 0.5i, times -i gives -0.5 - 0.5i, and
            // times -2 gives Q_1 = 1 + i.
            const std::complex<double> ratio = std::complex<double>(hp.real(), 0.0) / hp;
            const Complex q = minus_i_power(n) * Complex(static_cast<float>(ratio.real()),
                                                         static_cast<float>(ratio.imag()));
            // eps_n is 1 for order 0 and 2 for the others.
            Q[n] = n == 0 ? -q : -2.0f * q;
            // N + 1 means that no bad order has been met. HP is tested as well as Q because
            // dividing by an infinite derivative can yield a harmless-looking zero.
            if (first_bad > N && (!finite(Q[n]) || !finite(HP[n]))) first_bad = n;
        }
        // Orders from the first whose derivative or coefficient overflowed count as exactly zero,
        // as those that underflowed do; trailing zero coefficients are dropped.
        for (int n = first_bad; n <= N; ++n) Q[n] = Complex{};
        while (N > 0 && Q[N] == Complex{}) --N;
        if (IPRSW >= 9) {
            // Two heading lines plus N + 1 rows, counted with the lowered N.
            ADVANCE_LISTING_LINES(N + 3);
            fio::write(LUN, "(A)", "    Scattering Coefficients, Qn:");
            fio::write(LUN, "(A)", "    N      Real           Imaginary      Module        Phase ");
            for (int n = 0; n <= N; ++n) {
                fio::write(LUN, "(I5,1P,4E15.5)", n, Q[n].real(), Q[n].imag(), modulus(Q[n]),
                           VECTOR_ANGLE(Q[n].imag(), Q[n].real()));
            }
        }
    }
    if (IPRSW >= 7) {
        trace_line(LUN, "     Exit from Subroutine QNCOF.");
        ADVANCE_LISTING_LINES(1);
        fio::write(LUN, "(A,I5)", "     Highest partial wave order: ", N);
    }
}

// Adds the orders in a single pass, with H and HP taken at the field point and Q from the tank
// wall. The outputs are cleared first, so a negative or refused N returns zeros.
void SUMS(const int& N, std::span<const Complex> Q, std::span<const Complex> H, std::span<const Complex> HP,
          const float& THETA, Complex& SumR, Complex& SumT, Complex& SumZ, const int& LUN, const int& IPRSW) {
    if (IPRSW >= 7) trace_line(LUN, "     Entering Subroutine SUMS:   ");
    SumR = SumT = SumZ = Complex{};
    if (N >= 0 && order_fits("SUMS", N, std::min({Q.size(), H.size(), HP.size()}))) {
        for (int n = 0; n <= N; ++n) {
            const float t = static_cast<float>(n) * THETA;
            const float c = std::cos(t), s = std::sin(t);
            const Complex dr = Q[n] * HP[n] * c;
            // The factor n sin(n THETA) comes from differentiating cos(n THETA); its minus sign is
            // left to SCAT. Order 0 adds nothing here.
            const Complex dt = Q[n] * H[n] * static_cast<float>(n) * s;
            const Complex dz = Q[n] * H[n] * c;
            SumR += dr;
            SumT += dt;
            SumZ += dz;
            if (IPRSW >= 9) {
                ADVANCE_LISTING_LINES(11);
                fio::write(LUN, "(A,I3,A)", " Terms of order: ", n, " (Real,Imag,Mod,Arg)");
                fio::write(LUN, "(A,1P,3E15.5)", " Angle:  ", t, c, s);
                write_complex(LUN, "(' Hn:     ',1P,4E15.5)", H[n]);
                write_complex(LUN, "(' HPn:    ',1P,4E15.5)", HP[n]);
                write_complex(LUN, "(' DsumR:  ',1P,4E15.5)", dr);
                write_complex(LUN, "(' DsumT:  ',1P,4E15.5)", dt);
                write_complex(LUN, "(' DsumZ:  ',1P,4E15.5)", dz);
                write_complex(LUN, "(' SumR:   ',1P,4E15.5)", SumR);
                write_complex(LUN, "(' SumT:   ',1P,4E15.5)", SumT);
                write_complex(LUN, "(' SumZ:   ',1P,4E15.5)", SumZ);
                fio::write(LUN, "(A,1P,3E15.5)", " Sum Modules:", modulus(SumR), modulus(SumT), modulus(SumZ));
            }
        }
    }
    if (IPRSW >= 7) trace_line(LUN, "     Exit from Subroutine SUMS.");
}

// Moves the point into wave-aligned polar coordinates about the tank centre, sums the partial
// waves there, applies the phase of the centre and turns the result back to global axes. Every
// early exit returns zero factors.
void SCAT(const float& XP, const float& YP, const float& CX, const float& CY, const float& A, const float& WK,
          const float& BETA, std::span<const Complex> Q, Complex& SCTVX, Complex& SCTVY, Complex& SCTVZ,
          const int& N, const int& LUN, const int& IPRSW) {
    if (IPRSW >= 7) trace_line(LUN, "     Entering Subroutine SCAT.");
    SCTVX = SCTVY = SCTVZ = Complex{};
    // All exits pass through here so that the entry and exit trace lines stay paired.
    const auto leave = [&] {
        if (IPRSW < 7) return;
        trace_line(LUN, "     Exit from Subroutine SCAT.");
        ADVANCE_LISTING_LINES(1);
        fio::write(LUN, "(A,I3)", "     Highest partial wave order was:", N);
    };
    if (!order_fits("SCAT", N, Q.size())) return leave();
    // Without a tank radius or a wave number nothing is scattered (the limit ka -> 0).
    if (!(A > 0.0f) || !(WK > 0.0f)) return leave();

    const float cb = std::cos(BETA), sb = std::sin(BETA);
    // Phase of the incident wave at the tank centre relative to the global origin: centre (10, 0),
    // BETA = 0 and WK = 0.1 give 1 radian.
    const float wkcr = WK * (CX * cb + CY * sb);
    const Complex eikr(std::cos(wkcr), -std::sin(wkcr));
    // Rotation by -BETA about the tank centre: with BETA at 90 degrees, a point 5 above the centre
    // in y gets xt = 5, yt = 0.
    const float xt = (XP - CX) * cb + (YP - CY) * sb;
    const float yt = (YP - CY) * cb - (XP - CX) * sb;
    const float r = std::sqrt(xt * xt + yt * yt);
    // A point exactly on the wall is still evaluated. Past this test r >= A > 0, which the
    // divisions by wkr depend on.
    if (A > r) {
        if (IPRSW >= 8) trace_line(LUN, " Point inside the tank.");
        return leave();
    }
    const float theta = VECTOR_ANGLE(yt, xt);
    // Degrees serve the listing only; the sums use theta in radians.
    const float thet = theta * 180.0f / 3.141592f;
    const float wkr = WK * r;
    if (IPRSW >= 8) {
        ADVANCE_LISTING_LINES(14);
        fio::write(LUN, "(A)", "     Input and Related Values:     ");
        const std::array<std::pair<const char*, float>, 13> values{{{"     CX    = ", CX},
                                                                    {"     CY    = ", CY},
                                                                    {"     WK    = ", WK},
                                                                    {"     BETA  = ", BETA},
                                                                    {"     WKCR  = ", wkcr},
                                                                    {"     x     = ", XP},
                                                                    {"     y     = ", YP},
                                                                    {"     XT    = ", xt},
                                                                    {"     YT    = ", yt},
                                                                    {"     R     = ", r},
                                                                    {"     THET  = ", thet},
                                                                    {"     THETA = ", theta},
                                                                    {"     WKR   = ", wkr}}};
        for (const auto& [label, value] : values) fio::write(LUN, "(A,1P,E15.5)", label, value);
    }

    std::array<Complex, TABLE_SIZE> h{}, hp{};
    // The argument is kr of the point, whereas Q was formed at ka, so these tables must be rebuilt
    // for each point.
    HANKEL_SERIES(N, h, hp, wkr);
    Complex sum_r, sum_t, sum_z;
    SUMS(N, Q, h, hp, theta, sum_r, sum_t, sum_z, LUN, IPRSW);

    const Complex ci(0.0f, 1.0f);
    const Complex sctvr = ci * eikr * sum_r;
    // The tangential slope is (1/r) d/dTHETA, hence the division by kr; the minus sign is the one
    // left out of SumT.
    const Complex sctvt = -(ci * eikr * sum_t) / wkr;
    SCTVZ = ci * eikr * sum_z;
    // Polar direction of the point in global axes, used to resolve the radial and tangential
    // factors: theta = 0 with BETA at 90 degrees gives SCTVX = -sctvt and SCTVY = sctvr.
    const float angle = theta + BETA;
    const float ca = std::cos(angle), sa = std::sin(angle);
    SCTVX = sctvr * ca - sctvt * sa;
    SCTVY = sctvr * sa + sctvt * ca;

    if (IPRSW >= 8) {
        // Three headings and ten labelled values of two lines each make 23.
        ADVANCE_LISTING_LINES(23);
        fio::write(LUN, "(A)", "     Sums of Diffracted Wave Components:     ");
        write_labelled(LUN, "     SumR  (Real,Imag,Mod,Arg):", sum_r);
        write_labelled(LUN, "     SumT  (Real,Imag,Mod,Arg):", sum_t);
        write_labelled(LUN, "     SumZ  (Real,Imag,Mod,Arg):", sum_z);
        fio::write(LUN, "(A)", "   Sums Multiplied with EIKR=exp(-ikR):");
        write_labelled(LUN, "     EIKR  (Real,Imag,Mod,Arg):", eikr);
        write_labelled(LUN, "     SCTVR (Real,Imag,Mod,Arg):", sctvr);
        write_labelled(LUN, "     SCTVT (Real,Imag,Mod,Arg):", sctvt);
        write_labelled(LUN, "     SCTVZ (Real,Imag,Mod,Arg):", SCTVZ);
        fio::write(LUN, "(A)", "   Velocity factors in x-y-z direction:");
        write_labelled(LUN, "     SCTVX (Real,Imag,Mod,Arg):", SCTVX);
        write_labelled(LUN, "     SCTVY (Real,Imag,Mod,Arg):", SCTVY);
        write_labelled(LUN, "     SCTVZ (Real,Imag,Mod,Arg):", SCTVZ);
    }
    leave();
}

}  // namespace tuvel
