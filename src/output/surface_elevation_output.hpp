#pragma once
// Sea-surface elevation at the structure origin as a time series (S1030.SER) before the load passes
// of a time simulation; on the FFT path under the DEBUG run option also the seven kinematics series
// at the first kinematics-printout point.
#include <functional>
#include <span>

namespace tuvel {

// Operations the surface output calls; tests replace them.
struct SurfaceOutputCallees {
    std::function<void(const float&, const float&, const float&, const int&, std::span<const float>, const int&,
                       const int&, const int&, const float&, std::span<float>, int&)>
        IRREGULAR_KINEMATICS_FFT;
    std::function<void(std::span<const float, 3>, float&, int&)> SURFEL;
    bool ALLOCATION_FAILS = false;  // test hook: the work series cannot be allocated
};

SurfaceOutputCallees default_surface_output_callees();
inline SurfaceOutputCallees SURFACE_OUTPUT_CALLEES = default_surface_output_callees();

// Value of the series S (samples 1..N + 1 at t_k = (k - 1) dt) at time t: sample k = 1 at t exactly
// 0, else k = floor(t/dt) + 1; linear between samples k and k + 1 unless they differ by less than
// 1e-6, when sample k is taken. status 0; -1 with the bounds line when t has no sample pair (t below
// 0, or at or beyond N dt).
float SURFACE_SERIES_AT(std::span<const float> S, const float& dt, const float& t, int& status);

// The surface-elevation series of the grid path and of the FFT path.
void SURORG(int& status);
void SURORG_NEW(int& status);

}  // namespace tuvel
