#pragma once
// The routines the constrained-wave set-up calls, in one table so that a test can put its own in
// place (values and failures). The table starts with the program's own routines.
#include <span>

namespace tuvel {

struct ConstrainedWaveSetupCallees {
    void (*IMPACT_FORCE_SETUP)(const int&, const float&, const float&, const float&, int&);
    void (*SET_IMPACT_SEASTATE)(const int&, const int&, const int&, const float&, const float&, const float&,
                                const float&, const float&, const float&, int&);
    void (*IRREGULAR_KINEMATICS_FFT)(const float&, const float&, const float&, const int&, std::span<const float>,
                                     const int&, const int&, const int&, const float&, std::span<float>, int&);
    void (*EVAKIN_CONSTRAINED_SPECTRUM)(const int&, const int&, const float&, const float&, const float&,
                                        const float&, const float&, const float&, const float&, const int&,
                                        const float&, const float&, float&, float&, float&, int&);
    void (*NEWWAVE_FROM_SPECTRUM)(const int&, const int&, const float&, const float&, const int&, const float&,
                                  const float&, const float&, const float&, std::span<const float>, const int&,
                                  const float&, const float&, float&, float&, std::span<float>, std::span<float>,
                                  std::span<float>, std::span<float>, std::span<float>, std::span<float>, int&);
    void (*PREPARE3CDATA)(int&);
    void (*CONSTRAINED_SF_ELEVATION)(const float&, const float&, std::span<const float>, const int&, const int&,
                                     std::span<float>, int&);
};

ConstrainedWaveSetupCallees constrained_wave_setup_default_callees();
inline ConstrainedWaveSetupCallees CONSTRAINED_WAVE_SETUP_CALLEES = constrained_wave_setup_default_callees();

// Test hook: the next allocation of the set-up's arrays fails (then the hook resets itself).
inline bool CONSTRAINED_WAVE_SETUP_ALLOCATION_FAILS = false;

}  // namespace tuvel
