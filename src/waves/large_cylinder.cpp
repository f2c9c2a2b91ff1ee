// Large-cylinder wave forces: the diffraction procedure (wave number, Bessel tables, coefficients,
// totals and wall pressure) and the Simpson integration of the wall pressure to a force per unit
// length.
#include "waves/large_cylinder.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "numerics/bessel.hpp"
#include "platform/fortran_io.hpp"
#include "waves/wave_number.hpp"

namespace tuvel {

namespace {

// Computes the wave force per unit length on a large cylinder by summing the diffraction pressure
// around its wall. WACYLS fills DIFFRACTION_INPUT and hands it to WA906, which solves the wave
// number, fills the Bessel table and then calls FRC906 for the totals and PRS906 for the
// pressures. Both build on DIFFRACTION_COEFFICIENT and need the table filled first. simpson_sums
// then turns the pressures into the force returned; the totals of FRC906 go only to the results
// block and the listing. Input and results are shared global blocks overwritten by later calls, so
// calls must not overlap.
constexpr float TWO_PI = 6.2831855f;
constexpr float HALF_PI = 1.5707964f;
constexpr int MAX_WAVE_NUMBER_STEPS = 199;

void trace(int lu, const char* text) {
    ADVANCE_LISTING_LINES(1);
    fio::write(lu, "(A)", text);
}

// The argument list of WACYLS under one of its two headings.
void write_arguments(int lu, const char* title, const char* heading, int irun, float a, float wper, float depth,
                     float d, float zb, float zt, float zf, float cp, float rho, float grav, int iprsw) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu, "(A)", title);
    fio::write(lu, "(A)", heading);
    fio::write(lu, "(5X,I1,7(1X,F6.2),1X,F3.1,1X,F6.1,1X,F4.2,1X,I3,1X,I3)", irun, a, wper, depth, d, zb, zt, zf,
               cp, rho, grav, lu, iprsw);
}

void write_input_block(int lu, const DiffractionInputBlock& in) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu, "(A)", " WACYLS VARIABLES:");
    fio::write(lu, "(A)", "   M1   DEPTH     RAD      Z1       Z2       WH       PERMIN     ANP     PZ");
    fio::write(lu, "(3X,I1,8(3X,F6.2))", in.M1, in.DEPTH, in.RAD, in.Z1, in.Z2, in.WH, in.PERMIN, in.ANP, in.PZ);
}

void write_totals(int lu, const DiffractionResultsBlock& r) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu, "(A)", " WACYLS - CYLINDER ON SEABOTTOM");
    fio::write(lu, "(A)",
               "   HORFRE     HORFIM    VFRE    VFIM    BOTFRE    BOTFIM    HORMRE    HORMIM     VMRE       VMIM"
               "      BOTMRE     BOTMIM");
    fio::write(lu, "(12(F9.1,1X))", r.HORFRE, r.HORFIM, r.VFRE, r.VFIM, r.BOTFRE, r.BOTFIM, r.HORMRE, r.HORMIM,
               r.VMRE, r.VMIM, r.BOTMRE, r.BOTMIM);
}

void write_bessel_table(int lu, int ndom, const Bes906Table& bes) {
    // Two heading lines plus one line per order and region: 12 lines for one region with 10 filled
    // orders.
    ADVANCE_LISTING_LINES(2 + ndom * BES906_FILLED_ORDERS);
    fio::write(lu, "(A)", "WA906 - BES906 VARIABLES");
    fio::write(lu, "(A)", "     I  NDOM    N  NORD      BES(1,N,I) BES(2,N,I) ");
    for (int i = 1; i <= ndom; ++i) {
        for (int n = 1; n <= BES906_FILLED_ORDERS; ++n) {
            fio::write(lu, "(3X,I3,2X,I3,3X,I3,2X,I3,3X,F10.2,2X,F10.2)", i, ndom, n, BES906_FILLED_ORDERS,
                       bes(1, n, i), bes(2, n, i));
        }
    }
}

// Assigning a fresh block zeroes the totals and both pressure tables together, so a failed call
// cannot hand on values from an earlier one.
void clear_results(DiffractionResultsBlock& r) { r = DiffractionResultsBlock{}; }

// Simpson's rule over the 19 wall pressures of the half circumference, in the order the sum is
// formed: the first point, the points of weight 4, those of weight 2, the last point. Returns
// the two sums before the factor 2 RHO GRAV.
void simpson_sums(int lu, int iprsw, float rad, const DiffractionResultsBlock& r, float& fire, float& fiim) {
    // The step is 10 degrees in radians, about 0.1745, and must match the 19 pressure angles that
    // PRS906 fills. Simpson's rule multiplies the weighted sum by a third of the step.
    const float dth = 3.1416f / 18.0f;
    const float third = dth / 3.0f;
    int order[PRESSURE_ANGLES];
    int k = 0;
    // The list takes 1 + 9 + 8 + 1 = 19 entries, exactly filling order. Single-precision sums
    // depend on the order of adding, so another order can change the last digits of the force.
    order[k++] = 1;
    for (int n = 2; n <= 18; n += 2) order[k++] = n;
    for (int n = 3; n <= 17; n += 2) order[k++] = n;
    order[k++] = 19;
    fire = 0.0f;
    fiim = 0.0f;
    for (const int n : order) {
        const int i = n - 1;                      // angle number from 0
        // Point n = 2 has i = 1 and gets weight 4, n = 3 has i = 2 and gets weight 2, and the end
        // points at 0 and 180 degrees get weight 1.
        const float w = (n == 1 || n == 19) ? 1.0f : (i % 2 == 1 ? 4.0f : 2.0f);
        const float theta = static_cast<float>(i) * dth;
        const float cost = std::cos(theta);
        // Pressure pushes against the outward normal, whose component along the wave direction is
        // cos(theta), hence the minus sign. At theta = 0 the term is -rad * dth / 3.
        const float rac = -cost * rad * third;
        fire += w * rac * r.PRE(n);
        fiim += w * rac * r.PIM(n);
        // The values printed are running sums after each point, so they follow the order list and
        // not the angle.
        if (iprsw >= 8) {
            ADVANCE_LISTING_LINES(3);
            if (n == 1) {
                fio::write(lu, "(A)", " FORCE INTENSITY 1 TIME");
            } else {
                fio::write(lu, "(A,1X,I2,1X,A)", " THE FORCE INTENSITY", n, "TIME");
            }
            fio::write(lu, "(A)", "   THETA   COST     RAD     RAC       FIRE         FIIM");
            fio::write(lu, "(F7.1,1X,F7.4,1X,F8.2,1X,F8.2,1X,F11.2,1X,F11.2)", static_cast<float>(i) * 10.0f, cost,
                       rad, rac, fire, fiim);
        }
    }
}

}  // namespace

// The mode decides which pair is input; the other pair is overwritten. FRC906 uses both
// directions: first to get the phase, then to split force and moment into parts.
void POLAR_RECT(const int& mode, float& modulus, float& angle, float& re, float& im) {
    if (mode == 2) {
        re = modulus * std::cos(angle);
        im = modulus * std::sin(angle);
        return;
    }
    modulus = std::sqrt(re * re + im * im);
    // The two-argument arctangent keeps the quadrant, giving an angle from -pi to pi, which the
    // sine in FRC906 relies on.
    angle = (re == 0.0f && im == 0.0f) ? 0.0f : std::atan2(im, re);
}

void CYLINDER_DEPTH_INTEGRALS(const int& mode, const float& z1, const float& z2, const float& depth,
                              const float& k, float& I1, float& I2, float& arm, int& flag) {
    I1 = I2 = arm = 0.0f;
    // Flag 2 with zero results is set first, so the early returns below need no clean-up of their
    // own.
    flag = 2;
    if (mode != 1) return;
    const float kd = k * depth;
    // A depth of 0 stands for deep water and takes the exponential branch, as does k depth above
    // 20.
    if (depth != 0.0f && kd <= 20.0f) {
        const float g1 = k * (depth + z1), g2 = k * (depth + z2);
        // The larger argument may not exceed 35, which keeps the hyperbolic functions far inside
        // the single-precision range.
        if (2.0f * std::max(g1, g2) > 70.0f) return;
        const float ch = std::cosh(kd);
        // With k = 0.1, depth = 50, z1 = -50 and z2 = 0, g1 is 0 and g2 is 5, so I1 = tanh(5) /
        // 0.1, about 10.0. I2 comes from integration by parts and is about 401, giving an arm of
        // about 40.1 above z1.
        I1 = (std::sinh(g2) - std::sinh(g1)) / (k * ch);
        I2 = ((z2 - z1) * std::sinh(g2) / k - (std::cosh(g2) - std::cosh(g1)) / (k * k)) / ch;
        flag = 1;
    } else {
        const float g1 = k * z1, g2 = k * z2;
        // The negated test also catches a k that is NaN: the comparison is then false and the
        // function returns with flag 2.
        if (!(2.0f * std::max(g1, g2) < 70.0f)) return;
        const float e1 = std::exp(g1), e2 = std::exp(g2);
        I1 = (e2 - e1) / k;
        I2 = (z2 - z1) * e2 / k - (e2 - e1) / (k * k);
        flag = 0;
    }
    arm = I1 != 0.0f ? I2 / I1 : 0.0f;
}

void DIFFRACTION_COEFFICIENT(const int& m, float& c1, float& c2, float& c3, float& c4, const float& /*WKD*/,
                             const float& WKINH, const float& FACTOR, const Bes906Table& BES) {
    c1 = c2 = c3 = c4 = 0.0f;
    // The check bounds the table columns only. BES906 fills 10 of them, and a derivative reads
    // column m + 2, so both neighbours are filled values only up to m = 8.
    if (m < 0 || m + 2 > BES906_ORDERS || WKINH > 0.0f) return;   // surface-piercing cylinders only
    float t = 0.0f, o = 0.0f;
    // The derivative of order 0 is minus the function of order 1, which stands in column 2.
    if (m == 0) {
        t = -BES(1, 2, 1);
        o = -BES(2, 2, 1);
    } else {
        // Uses J_m' = (J_(m-1) - J_(m+1)) / 2, and the same for Y. Order m sits in column m + 1,
        // so its neighbours are columns m and m + 2.
        t = (BES(1, m, 1) - BES(1, m + 2, 1)) / 2.0f;
        o = (BES(2, m, 1) - BES(2, m + 2, 1)) / 2.0f;
    }
    // Dividing t by t + i o means multiplying by t - i o and dividing by u, which gives l and h as
    // real and imaginary part. With t = o = 1 and FACTOR 1, l = 0.5 and h = -0.5.
    const float u = t * t + o * o;
    const float l = t * t / u * FACTOR;
    const float h = -(o * t) / u * FACTOR;
    if (m == 0) {
        c1 = l;
        c2 = h;
        return;
    }
    // Multiplying by i turns (l, h) into (-h, l), so the pattern repeats every four orders. For m
    // = 1 with l = 0.5 and h = -0.5 the result is c1 = 1 and c2 = 1.
    switch (m % 4) {   // times 2 i^m; the pair above the cylinder is (0, 0) and stays so
    case 0: c1 = 2.0f * l; c2 = 2.0f * h; break;
    case 1: c1 = -2.0f * h; c2 = 2.0f * l; break;
    case 2: c1 = -2.0f * l; c2 = -2.0f * h; break;
    default: c1 = 2.0f * h; c2 = -2.0f * l; break;
    }
}

void BES906(const int& NDOM, std::span<const float> X, Bes906Table& BES) {
    // The smallest of the three limits keeps the loops inside both X and the table. Columns above
    // the filled orders and regions beyond the limit are left as they were.
    const int regions = std::min({NDOM, BES906_REGIONS, static_cast<int>(X.size())});
    for (int i = 1; i <= regions; ++i) {
        for (int n = 1; n <= BES906_FILLED_ORDERS; ++n) {
            BES(1, n, i) = BESSEL_J_ANY_ORDER(n - 1, X[i - 1]);
            BES(2, n, i) = BESSEL_Y_ANY_ORDER(n - 1, X[i - 1]);
        }
    }
}

void FRC906(const float& DEPTH, const float& RAD, const float& HFAC, const float& WK, const float& /*WKIN*/,
            const float& WKD, const float& WKINH, const float& Z1, const float& Z2, const Bes906Table& BES,
            const float& WH, const float& /*RHO*/, const float& /*GRAV*/, const int& /*REPORT*/,
            DiffractionResultsBlock& results) {
    float c[7][4] = {};
    for (int m = 0; m <= 6; ++m) DIFFRACTION_COEFFICIENT(m, c[m][0], c[m][1], c[m][2], c[m][3], WKD, WKINH, 1.0f, BES);
    const float j0 = BES(1, 1, 1), y0 = BES(2, 1, 1), j1 = BES(1, 2, 1), y1 = BES(2, 2, 1);

    // This is minus the m = 1 coefficient that PRS906 forms as cre[1] and cim[1]. Only the
    // cos(theta) term of the pressure series survives the integration around the wall, so no other
    // order adds to the horizontal force.
    float c1re = -(c[1][1] - 2.0f) * j1 - c[1][0] * y1;
    float c1im = c[1][0] * j1 - c[1][1] * y1;
    float c1mod = 0.0f, phi = 0.0f;
    POLAR_RECT(1, c1mod, phi, c1re, c1im);

    // The integration stops at the surface elevation for the phase angle phi, or at the cylinder
    // top if that is lower.
    const float upper = std::min(0.5f * WH * std::sin(phi), Z2);
    float i1 = 0.0f, i2 = 0.0f, arm = 0.0f;
    int flag = 0;
    CYLINDER_DEPTH_INTEGRALS(1, Z1, upper, DEPTH, WK, i1, i2, arm, flag);
    // On overflow the function returns before it writes any total, so results stays unchanged.
    if (flag == 2) return;

    float force = HFAC * c1mod * i1;
    float moment = HFAC * c1mod * i2;
    POLAR_RECT(2, force, phi, results.HORFRE, results.HORFIM);
    POLAR_RECT(2, moment, phi, results.HORMRE, results.HORMIM);
    results.VMRE = results.VMIM = 0.0f;
    results.VFRE = results.VFIM = 0.0f;

    // Dividing by cosh(WKD) reduces the pressure from the still-water level to the sea bed. The
    // force below uses the m = 0 coefficient, as PRS906 forms it, and the moment uses m = 1.
    const float b = HFAC * RAD / std::cosh(WKD);
    const float l0 = c[0][0], h0 = c[0][1];
    results.BOTFRE = (j0 * h0 + y0 * l0) * b;
    results.BOTFIM = (j0 * (1.0f - l0) + h0 * y0) * b;
    const float bm = -0.25f * b * RAD;
    results.BOTMRE = (c[1][0] * y1 + (c[1][1] - 2.0f) * j1) * bm;
    results.BOTMIM = (y1 * c[1][1] - j1 * c[1][0]) * bm;
}

void PRS906(const float& PZ, const float& DEPTH, const float& WK, const float& WKD, const float& WKINH,
            const float& /*PAMP*/, const float& /*ANP*/, const float& ANGSTP, const float& /*VSTEP*/, const float& WH,
            int& NTERMS, const Bes906Table& BES, Table1<float, PRESSURE_ANGLES>& PRE,
            Table1<float, PRESSURE_ANGLES>& PIM, const int& /*REPORT*/) {
    // Wave amplitude times the depth decay at PZ: WH / 2 at the still-water level, and WH / 2
    // divided by cosh(WKD) at the sea bed.
    const float h = 0.5f * WH * std::cosh(WK * (PZ + DEPTH)) / std::cosh(WKD);
    // The limit matches the size of cre and cim and is written back to the caller's NTERMS. A
    // negative count gives no terms and therefore zero pressures.
    NTERMS = std::min(NTERMS, 10);
    const int terms = std::max(NTERMS, 0);
    float cre[10] = {}, cim[10] = {};
    for (int m = 0; m < terms; ++m) {
        float c1 = 0.0f, c2 = 0.0f, c3 = 0.0f, c4 = 0.0f;
        DIFFRACTION_COEFFICIENT(m, c1, c2, c3, c4, WKD, WKINH, 1.0f, BES);
        const float jm = BES(1, m + 1, 1), ym = BES(2, m + 1, 1);
        // The scattered part is -i (c1 + i c2)(J_m + i Y_m), split into real and imaginary part.
        // The incident wave is added afterwards, to one of the two parts only, because its factor
        // i^(m+1) is purely real or purely imaginary.
        cre[m] = c1 * ym + c2 * jm;
        cim[m] = c2 * ym - c1 * jm;
        if (m == 0) {   // the incident wave, eps_m i^(m+1) J_m
            cim[0] += jm;
            continue;
        }
        switch (m % 4) {
        case 0: cim[m] += 2.0f * jm; break;
        case 1: cre[m] -= 2.0f * jm; break;
        case 2: cim[m] -= 2.0f * jm; break;
        default: cre[m] += 2.0f * jm; break;
        }
    }
    int n = 0;
    // A step of 10 gives exactly 19 angles. A step of 5 would stop at 90 degrees when the tables
    // are full, and a step of 0 or less writes nothing.
    for (float theta = 0.0f; theta <= 180.0f && n < PRESSURE_ANGLES && ANGSTP > 0.0f; theta += ANGSTP) {
        const float rad = 0.01745f * theta;
        float sre = 0.0f, sim = 0.0f;
        for (int m = 0; m < terms; ++m) {
            const float cm = std::cos(static_cast<float>(m) * rad);
            // The series has cosine terms only, so the pressure is the same on both sides of the
            // wave direction and half the circumference is enough.
            sre += cre[m] * cm;
            sim += cim[m] * cm;
        }
        ++n;
        PRE(n) = h * sre;
        PIM(n) = h * sim;
    }
}

void WA906(DiffractionInputBlock& input, const float& RHO, const float& GRAV, const int& REPORT, const int& IPRSW,
           DiffractionResultsBlock& results, int& status) {
    const int lu = LISTING_CONTROL.LU;
    status = 0;
    const float pamp = 0.5f * RHO * GRAV * input.WH;
    // This is pi times amplitude times radius. It carries no RHO GRAV, so the totals of FRC906
    // stay in terms of pressure head, like the pressures.
    const float hfac = HALF_PI * input.WH * input.RAD;

    // The period number is fixed at 1, so the period step drops out and t equals PERMIN.
    const int period = 1;
    const float t = input.PERMIN + static_cast<float>(period - 1) * input.PERSTP;
    const float omega = TWO_PI / t;
    if (IPRSW >= 7) trace(lu, "LEAVING WA906 FOR WK906 - OUTER REGION");
    float k = 0.0f;
    int iterations = 0;
    WK906(omega, k, GRAV, input.DEPTH, 0.0f, iterations);
    if (iterations > MAX_WAVE_NUMBER_STEPS) {
        // No wave number: no totals and no pressures for this period, and none of an earlier one.
        clear_results(results);
        status = -1;
        return;
    }
    const float kd = k * input.DEPTH;
    // The cylinder reaches from the sea bed through the surface: no inner depth, one region (the
    // outside), and no wave number of a region above it.
    const std::array<float, BES906_REGIONS> x{k * input.RAD, 0.0f};
    const int ndom = 1;
    const float kin = 0.0f, kinh = 0.0f;

    if (IPRSW >= 7) trace(lu, "LEAVING WA906 FOR BES906");
    Bes906Table bes;
    BES906(ndom, x, bes);
    if (IPRSW >= 8) write_bessel_table(lu, ndom, bes);

    // M1 gates only the totals; the pressures below are computed for any M1, and the force
    // returned by WACYLS depends on them alone.
    if (input.M1 > 1) {
        if (IPRSW >= 7) trace(lu, "LEAVING WA906 FOR FRC906");
        FRC906(input.DEPTH, input.RAD, hfac, k, kin, kd, kinh, input.Z1, input.Z2, bes, input.WH, RHO, GRAV, REPORT,
               results);
    }
    if (IPRSW >= 7) trace(lu, "LEAVING WA906 FOR PRS906");
    const float vstep = 0.0f;
    PRS906(input.PZ, input.DEPTH, k, kd, kinh, pamp, input.ANP, input.ANGSTP, vstep, input.WH, input.NTERMS, bes,
           results.PRE, results.PIM, REPORT);
}

void WACYLS(const int& IRUN, const float& A, const float& WPER, const float& DEPTH, const float& D, const float& ZB,
            const float& ZT, const float& ZF, const float& CP, const float& RHO, const float& GRAV, const int& IPRSW,
            float& FIREW, float& FIIMW, int& status) {
    const int lu = LISTING_CONTROL.LU;
    DiffractionInputBlock& in = DIFFRACTION_INPUT;
    DiffractionResultsBlock& out = DIFFRACTION_RESULTS;
    in = DiffractionInputBlock{};
    // 3 is above 1, so WA906 also computes the totals that the listing prints.
    in.M1 = 3;
    in.DEPTH = DEPTH;
    in.RAD = D / 2.0f;
    in.Z1 = ZB;
    in.Z2 = ZT;
    in.CYLLEN = ZT - ZB;
    in.WH = 2.0f * A;
    in.PERMIN = WPER;
    in.PERSTP = 1.0f;
    in.ANP = 1.0f;
    in.PZ = ZF;
    in.ANGSTP = 10.0f;
    // Five terms are orders m = 0 to 4. The highest derivative reads order 5, well within the
    // orders 0 to 9 that BES906 fills.
    in.NTERMS = 5;
    in.INPUT_KIND = 1;
    in.REPORT = 0;
    in.IPRSW = IPRSW;
    if (IPRSW >= 7) {
        write_arguments(lu, " INPUT VARIABLES TO WACYLS:",
                        "  IRUN   A      WPER  DEPTH   D      ZB      ZT      ZF      CP      RHO      GRAV   "
                        "IPU_tuvel_lis   IPRSW",
                        IRUN, A, WPER, DEPTH, D, ZB, ZT, ZF, CP, RHO, GRAV, IPRSW);
        write_input_block(lu, in);
    }

    status = 0;
    // The force is zeroed before any check, so the failure paths return zero without setting it
    // again.
    FIREW = FIIMW = 0.0f;
    // Only a run of kind 1 on a cylinder from the sea bed through the surface with no bottom
    // pressure is computed; anything else would return the tables of an earlier call.
    if (IRUN != 1 || ZB != -DEPTH || ZT < 0.0f || CP != 0.0f) {
        clear_results(out);
        status = -2;
    } else {
        if (IPRSW >= 6) trace(lu, " LEAVING WACYLS 1");
        int wa_status = 0;
        WA906(in, RHO, GRAV, in.REPORT, IPRSW, out, wa_status);
        if (wa_status != 0) {
            status = -1;
        } else {
            if (IPRSW >= 7) write_totals(lu, out);
            float fire = 0.0f, fiim = 0.0f;
            simpson_sums(lu, IPRSW, in.RAD, out, fire, fiim);
            // The factor 2 adds the mirrored half of the circumference, and RHO GRAV turns
            // pressure head into pressure.
            const float f_re = 2.0f * RHO * GRAV * fire;
            const float f_im = 2.0f * RHO * GRAV * fiim;
            // The diffraction procedure's imaginary part is the program's real part and the
            // other way round: the acceleration phase comes out in the imaginary part.
            FIREW = f_im;
            FIIMW = f_re;
            // Infinite or NaN sums can come out of extreme input without WA906 reporting an error,
            // so the result itself is tested before it reaches the caller.
            if (!std::isfinite(FIREW) || !std::isfinite(FIIMW)) {
                FIREW = FIIMW = 0.0f;
                status = -1;
            }
        }
    }

    if (IPRSW >= 6) {
        write_arguments(lu, " WACYLS - WACYLS INPUT VARIABLES:",
                        "  IRUN   A     WPER   DEPTH D      ZB     ZT     ZF   CP    RHO  GRAV  IPU_tuvel_lis IPRSW",
                        IRUN, A, WPER, DEPTH, D, ZB, ZT, ZF, CP, RHO, GRAV, IPRSW);
        ADVANCE_LISTING_LINES(3);
        fio::write(lu, "(A)", " WACYLS - WACYLS OUTPUT VARIABLES");
        fio::write(lu, "(A)", "       FIREW        FIIMW   (TUVEL PHASE CONVENTION) ");
        fio::write(lu, "(1X,2E12.3)", FIREW, FIIMW);
    }
    if (IPRSW >= 7) {
        // One heading and 19 rows make 20 lines. After status -2, or when no wave number was
        // found, the rows are the zeros left by clear_results.
        ADVANCE_LISTING_LINES(1 + PRESSURE_ANGLES);
        fio::write(lu, "(A)", "      REAL       AND IMAGINARY    PART OF THE PRESSURE DISTRIBUTION");
        for (int n = 1; n <= PRESSURE_ANGLES; ++n) fio::write(lu, "(3X,2E14.4)", out.PRE(n), out.PIM(n));
    }
}

}  // namespace tuvel
