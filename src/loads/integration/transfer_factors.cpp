/*
 * Evaluates linear-wave particle velocity and acceleration at one point for one frequency step and
 * leaves them in the shared TRANSFER_FACTORS block. Depth, frequency, wave number, amplitude,
 * heading and member rotation are read from global state, so they must be set before the call. The
 * global-axis factors are formed first and then turned into member axes.
 */
#include "loads/integration/transfer_factors.hpp"

#include <cmath>

#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/simulation_control.hpp"
#include "loads/drivers/frequency_step_state.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/error_return.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

void write_complex(int lu, const char* label, const std::array<std::complex<float>, 3>& v) {
    fio::write(lu, "(A,6G11.4)", label, v[0].real(), v[0].imag(), v[1].real(), v[1].imag(), v[2].real(),
               v[2].imag());
}

}  // namespace

void WVAF84(std::span<const float, 3> P, const int& IERR) {
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const int iomg = FREQUENCY_STEP_STATE.IOMG_FREQ;
    if (level >= 7) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "");
        fio::write(lu, "(A)", " ENTERING SUBROUTINE WVAF84");
    }
    if (level >= 8) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu, "(A,3G11.4,A,I3)", "    P: ", P, " IOMG_FREQ=", iomg);
    }
    TransferFactorsBlock& tf = TRANSFER_FACTORS;
    const float d = WATER_DEPTH_STATE.DEPTH;
    const float k = FREQUENCY_STEP_STATE.STEP_WAVE_NUMBER;
    const float a = FREQUENCY_STEP_STATE.STEP_WAVE_AMPLITUDE;
    const int word = 3 + iomg;
    // An index outside the frequency array gives omega 0, so the factors come out as zero and
    // nothing is read out of range.
    const float omega = word >= 1 && word <= FRQ_ROOM ? WAVFRQ(word) : 0.0f;
    const float cb = MEMBER_STATE.COSB, sb = MEMBER_STATE.SINB;

    // Points above still water take the still-water value, which stops the growth with height at z
    // = d.
    const float z = std::min(P[2], d);
    const float f = k * (P[0] * cb + P[1] * sb);
    float fc, fs;
    // Above k d = 10 cosh and sinh are nearly equal, so one exponential serves both and large
    // arguments cannot overflow single precision.
    if (k * d > 10.0f) {
        fc = fs = std::exp(k * (z - d));
    } else {
        fc = std::cosh(k * z) / std::sinh(k * d);
        fs = std::sinh(k * z) / std::sinh(k * d);
    }
    const std::complex<float> e(std::cos(f), -std::sin(f));
    // This is i times e. A time derivative multiplies by i omega, so horizontal acceleration takes
    // ie, and the vertical, whose velocity already has ie, takes -e.
    const std::complex<float> ie(std::sin(f), std::cos(f));
    const float wa = omega * a, w2a = omega * omega * a;
    tf.CGVEL = {wa * fc * cb * e, wa * fc * sb * e, wa * fs * ie};
    tf.CGACC = {w2a * fc * cb * ie, w2a * fc * sb * ie, -w2a * fs * e};
    for (int i = 1; i <= 3; ++i) {
        std::complex<float> v{}, acc{};
        for (int j = 1; j <= 3; ++j) {
            v += MEMBER_STATE.ROTM(i, j) * tf.CGVEL[j - 1];
            acc += MEMBER_STATE.ROTM(i, j) * tf.CGACC[j - 1];
        }
        tf.CWVEL[i - 1] = v;
        tf.CWACC[i - 1] = acc;
    }

    if (IERR < 0) WRITE_ERROR_RETURN("WVAF84", IERR);
    if (level >= 9) {
        ADVANCE_LISTING_LINES(3);
        fio::write(lu, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
        write_complex(lu, "    CWVEL: ", tf.CWVEL);
        write_complex(lu, "    CWACC: ", tf.CWACC);
    }
    if (level >= 10) {
        ADVANCE_LISTING_LINES(2);
        write_complex(lu, "    WVAF84: CGVEL: ", tf.CGVEL);
        write_complex(lu, "            CGACC: ", tf.CGACC);
    }
    if (level >= 7) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A)", " LEAVING SUBROUTINE WVAF84");
    }
}

}  // namespace tuvel
