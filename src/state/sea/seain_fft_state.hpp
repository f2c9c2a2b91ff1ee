#pragma once
// State of the FFT path of a time simulation and of the measured-sea input: the FFT time axis, the
// transform plan with its two arrays, the work arrays of the synthesis, and the measured sea with
// its components on the FFT grid.
#include <fftw3.h>

#include <complex>
#include <vector>

namespace tuvel {

struct SeainFftStateBlock {
    int MEASURED_SEA = 0;   // logical: a SEAIN measured sea is in use
    int OWN_TRANSFORM = 0;  // special option 14: non-zero selects the own radix-2 synthesis
    int NSEAIN = 0;         // SEAIN cards read
    float TSKI_PERIOD = 0.0f;  // TSKI value 1: period limit of the component generation
    int TSKI_OPTION = 0;       // TSKI value 2, rounded to the nearest whole number

    // FFT time axis.
    int NEXP = 0;           // FFT exponent n: N = 2^n samples, N/2 + 1 lines
    float DT = 0.0f;        // FFT time step, s (the component generation may reduce it)
    float DT0 = 0.0f;       // time step as the time-simulation sea input set it, s
    int LOAD_FFT_STEPS = 0; // FFT time steps of the load-simulation length

    // Library transform: plan of the unnormalised backward complex-to-real transform of PLAN_N
    // points, made on SOUt_fftw (N/2 + 1 lines, from 0) and S_Ifftw (N samples).
    fftwf_plan PLAN = nullptr;
    int PLAN_N = 0;
    std::vector<std::complex<float>> SOUt_fftw;
    std::vector<float> S_Ifftw;
    int HALF_LENGTH = 0;    // N/2 of the last unpacking

    // Work arrays of FFT_SYNTHESIS (M lines each): cosines and sines of the phases, amplitudes.
    std::vector<float> SYNTHESIS_COS;
    std::vector<float> SYNTHESIS_SIN;
    std::vector<float> SYNTHESIS_AMP;

    // Measured sea: the SEAIN values.
    int FORMAT_CODE = 0;    // 11 or more component file (12 periods, 13 Hz), below 11 elevation record
    int FIRST_LINE = 1;     // first data line of the file
    int NUMBER_OF_LINES = 0;  // lines of the file; 0: counted
    float TREQ = 0.0f;      // simulation length the grid must cover, s
    float DTREQ = 0.0f;     // time step whose Nyquist frequency the grid must reach, s
    float ENERGY_CUT = 0.0f;  // tail-removal code c

    // Measured sea: results.
    int M = 0;              // components of the file (lines L/2 + 1 of an elevation record)
    float HS = 0.0f;        // significant wave height of the components
    float TZ = 0.0f;        // zero up-crossing period of the components, s
    int NFFT = 0;           // N of the grid
    float DW = 0.0f;        // line spacing, rad/s
    float DF = 0.0f;        // line spacing, Hz
    float PERIOD = 0.0f;    // period of the grid 1/df, s
    float DT_INVERSE = 0.0f;  // 1/dt
    float PREVIOUS_FRACTION = 0.0f;  // tail fraction of the last MEASURED_SEA_PARAMETERS call

    // Component file: amplitude, circular frequency (rad/s) and phase (rad) of each line.
    std::vector<float> AMP_samp_input;
    std::vector<float> OMS_samp_input;
    std::vector<float> PHAs_samp_input;
    // Elevation record: sample times and elevations (L), and the amplitude, circular frequency and
    // phase of each Fourier line (M).
    std::vector<float> RECORD_TIMES;
    std::vector<float> RECORD_ELEVATIONS;
    std::vector<float> RECORD_AMPLITUDES;
    std::vector<float> RECORD_FREQUENCIES;
    std::vector<float> RECORD_PHASES;
    // Components on the FFT grid (N each); frequencies i dw, i = 0..N/2, in elements 1..N/2 + 1.
    std::vector<float> SEAIN_GRID_AMPLITUDES;
    std::vector<float> SEAIN_GRID_PHASES;
    std::vector<float> SEAIN_GRID_FREQUENCIES;
};

inline SeainFftStateBlock SEAIN_FFT_STATE;

}  // namespace tuvel
