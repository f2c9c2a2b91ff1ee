// The load data check's sections of the irregular sea of a time simulation: the measured sea of
// the SEAIN card, the count of the SPECTR cards, and the simulated sea of the SEASIM card with its
// spectra, directions, time axis and seeds. They choose between the grid path and the FFT path,
// complete the cut-off period and the FFT time axis, and fill the frequency table of a user
// spectrum.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "datacheck/load_data_check.hpp"
#include "datacheck/summary_listing.hpp"
#include "state/deck/card_counts.hpp"
#include "runtime/card_values.hpp"
#include "state/deck/current_profile_table.hpp"
#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/run_control.hpp"
#include "datacheck/card_count_checks.hpp"
#include "state/deck/sea_card_modules.hpp"
#include "state/deck/unit_factors.hpp"
#include "runtime/listing_messages.hpp"
#include "waves/current_profiles.hpp"
#include "waves/fft_synthesis.hpp"
#include "waves/measured_sea.hpp"
#include "state/deck/seain_card.hpp"
#include "state/sea/seain_fft_state.hpp"
#include "waves/wave_number.hpp"

namespace tuvel::load_check {

namespace {

using summary::error;
using summary::info;
using summary::message;
using summary::reserve;

// Checks and lists the sea of a time simulation and settles the time axis that goes with it.
// measured_and_simulated_sea is the entry: a measured sea takes its step from SEAIN_SETUP, while a
// simulated sea passes through its spectra, directions, time axis and seeds. The results are left
// in FREQUENCY_SEA_PARAMETERS and SEAIN_FFT_STATE, where the cut-off period is kept at twice the
// time step. Most errors set LOGERR and let the listing go on; a few end the current section
// early.
constexpr std::string_view ROUTINE = "SLOA81";
constexpr float PI = 3.14159265f;

// Frequencies the FRQ table holds after NOMG, OMEGA_MIN and OMEGA_MAX.
constexpr int FREQUENCIES = FRQ_ROOM - 3;

int plus_tenth(float v) { return card_int_plus_tenth(v); }

// SEASIM values in card order.
enum SeasimValue { ISFSAV_VALUE = 1, LISGEN, ISPECT, NELDIR, ANGLE, SIMLEN, SEED, TCUT, TIMESTEP };
// SPECTR values of a spectrum's row.
enum SpectrValue { HS = 2, TZ, SIGMAA, SIGMAB, ALPHA, GAMMA };

// Row i is the spectrum and j a SpectrValue. The column names fit the Pierson-Moskowitz and
// JONSWAP types; the Ochi-Hubble and Torsethaugen branches of spectrum read the same columns with
// other meanings.
float spectr(int i, int j) { return SEA_CARD_MODULES.SPECTR(i, j); }

// Limit of the simulation length: the largest FFT exponent and its number of steps.
struct LengthLimit {
    // The two fields must agree, with steps equal to 2 to the power largest_exponent: 13 goes with
    // 8192 and 21 with 2097152.
    int largest_exponent;
    float steps;
};

// An error through the message writer naming this routine; sets LOGERR.
void error_in(int& LOGERR, std::string_view text) {
    // The page position is advanced by four lines before the message is written. Control then
    // returns to the caller, which goes on with its checks.
    ADVANCE_LISTING_LINES(4);
    WRITE_ERROR_IN(text, ROUTINE);
    LOGERR = -1;
}

// Peak period of the measured sea: the period of the strongest line of the FFT grid (0 without
// lines).
float measured_peak_period() {
    const SeainFftStateBlock& s = SEAIN_FFT_STATE;
    // The shorter of the two lists bounds the loop, so an unequal pair is never read past its end.
    const std::size_t n = std::min(s.SEAIN_GRID_AMPLITUDES.size(), s.SEAIN_GRID_FREQUENCIES.size());
    // The index n lies one past the last line and means that nothing has been found yet. It
    // remains when the lists are empty or have no positive frequency.
    std::size_t best = n;
    for (std::size_t i = 0; i < n; ++i) {
        // Lines at zero or negative frequency are passed over, because the period is found by
        // dividing by the frequency.
        if (s.SEAIN_GRID_FREQUENCIES[i] <= 0.0f) continue;
        // The comparison is strict, so of several equally strong lines the first one is kept.
        if (best == n || s.SEAIN_GRID_AMPLITUDES[i] > s.SEAIN_GRID_AMPLITUDES[best]) best = i;
    }
    // The grid frequencies are angular: a strongest line at 0.5 rad/s gives 2 * PI / 0.5, about
    // 12.57 s.
    return best == n ? 0.0f : 2.0f * PI / s.SEAIN_GRID_FREQUENCIES[best];
}

// A BISEA card ends this section before any state is changed. A SEASIM card is reported as an
// error too, but the setup and the listing still follow.
void measured_sea(int& LOGERR) {
    FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    if (SEA_CARD_MODULES.NBISEA > 0) {
        error(LOGERR, 2, "(//4X,A/4X,A/)", " *** ERROR: SEAIN COMMAND SPECIFIED TOGETHER WITH THE BISEA COMMAND,",
              "     THIS IS NOT SUPPORTED.");
        return;
    }
    if (CARD_COUNTS.SEAS > 0) {
        error(LOGERR, 2, "(/4X,A/)", "*** ERROR: SEASIM card and SEAIN card  cannot be defined at the same time.");
    }
    s.MEASURED_SEA = -1;
    int status = 0;
    // The step, the number of points and the wave parameters listed below are read after this
    // call. A failure status sets LOGERR and does not stop the listing.
    SEAIN_SETUP(status);
    if (status != 0) LOGERR = -1;
    // The step of the measured record replaces the card values, so code that reads SEASIM finds
    // the same time axis. A step of 0.5 s gives a cut-off period of 1.0 s, the shortest period
    // that two samples per wave can carry.
    f.SEASIM(TIMESTEP) = s.DT;
    f.SEASIM(TCUT) = 2.0f * s.DT;
    s.DT0 = s.DT;

    reserve(100);
    summary::block_heading(" SEASTATE TO BE SIMULATED IN THE TIMEDOMAIN:", 43);
    info(1, "(4X,A,A)", "SEASTATE REGENERATED FROM INPUT FILE : ", SEAIN_CARD.FILE_NAME);
    info(3, "(//4X,A)", "WAVE PARAMETERS:");
    info(1, "(4X,A,F7.3,A,F7.3,A,F7.3)", "HS= ", s.HS, ", TZ= ", s.TZ, ", TP= ", measured_peak_period());
    // The length follows from the grid and not from a card value: 4096 points at 0.5 s make 2048
    // s.
    const float length = static_cast<float>(s.NFFT) * s.DT;
    info(4, "(//A/A,F12.3,A)", "    THE ACTUAL SIMULATION LENGTH WILL BE:", "    SIMLEN=", length, " (SECONDS)");
    info(4, "(//A/A,F12.3)", "    TIME INCREMENT WHICH WILL BE USED IN THE SIMULATION:", "    DELTAT=", s.DT);
    info(4, "(//A/A,F12.3)", "    ACTUAL CUTOFF WAVE PERIOD USED IN THE SIMULATION:", "    TCUT=", f.SEASIM(TCUT));
    info(4, "(//A/A,F12.3)", "    TIMESTEP USED IN THE WAVE SIMULATION:", "    TIMESTEP=", f.SEASIM(TIMESTEP));
    info(4, "(//4X,A/4X,A,E15.6)", "ANGULAR FREQUENCY STEP:", "DOMEGA=", s.DW);
    // The highest frequency of the grid is the Nyquist frequency 1 / (2 dt).
    const float highest = s.DT > 0.0f ? 0.5f / s.DT : 0.0f;
    // The value highest is in cycles per second and becomes an angular frequency here. A step of
    // 0.5 s gives 1 Hz and so about 6.283 rad/s; a step of zero lists 0 instead of dividing by it.
    info(4, "(//4X,A/4X,A,E15.6)", "ANGULAR FREQUENCY RANGE:", "OMEGA_MAX=", 2.0f * PI * highest);
    info(4, "(//4X,A/4X,A,I10)", "NUMBER OF SIMULATION POINTS:", "NUM_SIM=", s.NFFT);
}

// The Pierson-Moskowitz and JONSWAP listings of spectrum i (blank JONSWAP shape values listed as
// their defaults; the stored values stay).
void standard_spectrum(int i, int type) {
    // Type 1 needs only HS and TZ and returns early. The other types add the three shape values,
    // and only the title tells type 2 from the full-range variant.
    if (type == 1) {
        info(2, "(A/A,F12.3,A,F6.2)", "    WAVE SPECTRUM TYPE:   PIERSON-MOSKOWITZ WITH PARAMETERS:", "    HS=",
             spectr(i, HS), "   TZ=", spectr(i, TZ));
        return;
    }
    // A value below 1.0e-6 counts as blank, so a SIGMAA of 0 is listed as 0.07 and a GAMMA of 0 as
    // 3.3.
    const auto shown = [](float v, float d) { return v < 1.0e-6f ? d : v; };
    info(2, "(A/A,F12.3,A,F6.2,A,F6.4,A,F6.4,A,F6.4)",
         type == 2 ? "    WAVE SPECTRUM TYPE:   JONSWAP WITH PARAMETERS:"
                   : "    WAVE SPECTRUM TYPE:   JONSWAP (FULL FREQUENCY RANGE) :",
         "    HS=", spectr(i, HS), "  TZ=", spectr(i, TZ), "   SIGMAA=", shown(spectr(i, SIGMAA), 0.07f),
         "   SIGMAB=", shown(spectr(i, SIGMAB), 0.09f), "   GAMMA=", shown(spectr(i, GAMMA), 3.3f));
}

// The user spectrum of the FRQ and AMP cards: the equidistant frequencies of a given range, and
// the table.
void user_spectrum(int& LOGERR) {
    FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    // The frequencies and the ordinates come on separate cards, and one without the other cannot
    // form a table. The function leaves before it reads either.
    if (CARD_COUNTS.FRQ < 1 || CARD_COUNTS.AMP < 1) {
        error(LOGERR, 2, "(/A)",
              "    *** ERROR: CARD TYPES FRQ AND/OR AMP MUST BE USED WITH PRESENT VALUE OF ISPECT ***");
        return;
    }
    const int nomg = plus_tenth(f.FRQ(1));
    // At least two frequencies are needed, since the step below divides by nomg - 1.
    if (nomg < 2) {
        error(LOGERR, 2, "(/A)", "    *** ERROR: NUMBER OF ANGULAR FREQUENCIES NOMG IS MEANINGLESS FOR THIS PURPOSE ***");
        return;
    }
    // The count is bounded by the room left after the three leading values of FRQ. From here on
    // rows limits the loops, while nomg stays the number asked for.
    const int rows = summary::rows_within("FRQ", nomg, FREQUENCIES, LOGERR);
    const float lo = f.FRQ(2), hi = f.FRQ(3);
    // With limits 0.2 and 2.0 and ten frequencies the step is 0.2, so FRQ(4) becomes 0.2 and
    // FRQ(13) becomes 2.0. Without a real range the frequencies given on the card are kept.
    if (hi - lo > 1.0e-6f) {
        // The step is taken from nomg and not from rows, so a table that had to be cut keeps the
        // spacing asked for and just ends early.
        const float step = (hi - lo) / static_cast<float>(nomg - 1);
        for (int k = 1; k <= rows; ++k) f.FRQ(k + 3) = lo + static_cast<float>(k - 1) * step;
    }
    // The lines of the whole table are reserved at once, so the heading and the rows pass a line
    // count of 0.
    reserve(rows + 6);
    info(0, "(A///A,10X,A,I2/)", "    WAVE SPECTRUM TYPE:   USER SPECIFIED SPECTRUM DEFINED AS FOLLOWS:",
         "    OMEGA    SPECTRUM ORDINATE", "NOMG=", nomg);
    // FRQ has three leading values and AMP has none, so frequency k + 3 belongs to ordinate k.
    for (int k = 1; k <= rows; ++k) info(0, "(3X,F7.3,6X,G10.4)", f.FRQ(k + 3), f.AMP(k));
}

// Checks and listing of spectrum i of type `type`; name is "SEASIM" or "BISEA ".
void spectrum(int& LOGERR, int i, int type, int spectra, bool grid_path, std::string_view name) {
    // A type below 1 is reported here under the name of its own card and then falls through to the
    // unsupported branch further down, so it gives two messages.
    if (type < 1) {
        error_in(LOGERR, std::string(name) + " COMMAND: Value of the ISPECT parameter specified <= 0.");
    }
    if (type == 1 || type == 2) {
        if (SEA_CARD_MODULES.NSPECTR < 1) {
            error(LOGERR, 2, "(/A)", "    *** ERROR: CARD TYPE SPECTR MUST BE USED WITH PRESENT VALUE OF ISPECT ***");
        }
        // The wave heights are summed over all spectra, because the sea is calm only if none of
        // them has any height. The warning is tied to spectrum 1 so that it appears once; heights
        // of 3 and 0 do not raise it.
        float sum = 0.0f;
        for (int j = 1; j <= spectra; ++j) sum += spectr(j, HS);
        if (i == 1 && sum == 0.0f) {
            ADVANCE_LISTING_LINES(6);
            WRITE_WARNING(3, {"Significant wave height specified <= 0.", "Calm sea conditions are going to be applied,",
                              "i.e. no wave action is going to be considered."});
        } else if (spectr(i, HS) < 0.0f) {
            error_in(LOGERR, "SPECTR COMMAND: Value of the significant wave height (HS) specified < 0.");
        }
        // The period is checked even when the calm sea warning was given, so a blank SPECTR row
        // gives this error as well.
        if (spectr(i, TZ) <= 0.0f) error_in(LOGERR, "SPECTR COMMAND: Value of the zero up-crossing period specified <= 0.");
    }
    if (spectra == 2) info(2, "(/A,I2)", "    SEPCTRUM NO ", i);
    if (type == 1 || type == 2 || type == 12) {
        standard_spectrum(i, type);
    } else if (type == 3) {
        // The FFT synthesis has no user spectrum: it would simulate a calm sea without a word.
        if (!grid_path) {
            error(LOGERR, 2, "(/A,A,A)", " *** ERROR: ", name,
                  " COMMAND: ISPECT=3 (USER SPECTRUM) IS NOT SUPPORTED FOR FFT TIME SIMULATION.");
            // Leaving here keeps the FRQ and AMP cards from being checked, filled or listed for a
            // path that does not use them.
            return;
        }
        user_spectrum(LOGERR);
        message(2, "(/A,A,A)", " *** WARNING: ", name,
                " COMMAND: ISPECT=3 ON THE GRID PATH, JONSWAP SPECTRUM WITH DEFAULT PARAMETERS IS USED.");
    } else if (type == 4) {
        // For this type the columns hold two sets of height, period and shape: TZ and ALPHA are
        // the two peak periods, and SIGMAB is the second height. The format lists them as two
        // lines of three.
        if (spectr(i, TZ) <= 0.0f) error_in(LOGERR, "First peak period for Ochi-Hubble spectrum specified <= 0.");
        if (spectr(i, ALPHA) <= 0.0f) error_in(LOGERR, "Second peak period for Ochi-Hubble spectrum specified <= 0.");
        info(5, "(/4X,A//2(3(3X,A5,F12.4,3X)/))", "SPECIFICATION FOR OCHI-HUBBLE SPECTRUM", " HS1=", spectr(i, HS),
             " TP1=", spectr(i, TZ), " SP1=", spectr(i, SIGMAA), " HS2=", spectr(i, SIGMAB), " TP2=",
             spectr(i, ALPHA), " SP2=", spectr(i, GAMMA));
    } else if (type == 5 || type == 6) {
        // The TZ column is read as a peak period for these two types, unlike types 1 and 2, where
        // it is the zero up-crossing period.
        if (spectr(i, TZ) <= 0.0f) error_in(LOGERR, "Peak period for Torsethaugen spectrum specified <= 0.");
        info(4, "(//4X,A/3X,A,F12.4,3X,A,F12.4)",
             type == 5 ? "SPECIFICATION FOR TORSETHAUGEN (ORIGINAL) SPECTRUM"
                       : "SPECIFICATION FOR TORSETHAUGEN (SIMPLIFIED) SPECTRUM",
             " HS= ", spectr(i, HS), " TP= ", spectr(i, TZ));
    } else if (type == 11 || type < 1) {
        error_in(LOGERR, "SEASIM COMMAND: Value of the ISPECT parameter not supported.");
    } else {
        // This catches the types that no branch above names, for example 7 or 13.
        error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF ISPECT IS MEANINGLESS ***");
    }
}

// The EPART line of ERG card row and, when the energy lies along one direction, its note.
void energy_parts(int row) {
    // Counts the parts that are practically zero. Parts 0, 0, 1, 0, 0 give a count of 4 and the
    // long-crested note; five zero parts give 5 and no note, because then no direction carries
    // energy.
    const auto e = [row](int j) { return SEA_CARD_MODULES.ERG(row, j); };
    info(1, "(5(A,F5.3))", "    EPART1=", e(1), " EPART2=", e(2), " EPART3=", e(3), " EPART4=", e(4), " EPART5=", e(5));
    int small = 0;
    for (int j = 1; j <= 5; ++j) small += e(j) < 1.0e-6f ? 1 : 0;
    if (small == 4) info(1, "(4X,A)", "(ENERGY SPECIFIED ALONG SINGLE DIRECTION, LONGCRESTED SEA TO BE GENERATED)");
}

// Only 1 or 5 directions are accepted. With 5, each spectrum needs its own ERG card; with 1, the
// ERG cards are not looked at in the choice below.
void directions(int& LOGERR, int spectra) {
    const int neldir = plus_tenth(FREQUENCY_SEA_PARAMETERS.SEASIM(NELDIR));
    int status = 0;
    CHECK_NUMBER_OF_ERG_CARDS_EXCEEDED(neldir, status);
    if (status < 0) LOGERR = -1;
    info(3, "(//A)", "    THE NUMBER OF COMPONENT WAVE DIRECTIONS SPECIFIED ARE:");
    const int ergs = SEA_CARD_MODULES.NERG;
    if (neldir == 1) {
        info(1, "(A)", "    NELDIR=1, I.E. LONCRESTED WAVES.");
    } else if (neldir == 5 && spectra == 1 && ergs == 1) {
        info(1, "(A,I1,A)", "    NELDIR=", neldir,
             ", I.E. SHORTCRESTED WAVES WITH ENERGY CONTENTS OF EACH COMPONENT WAVE:");
        energy_parts(1);
    } else if (neldir == 5 && spectra == 2 && ergs == 2) {
        info(1, "(A,I1,A)", "    NELDIR=", neldir,
             ", I.E. SHORTCRESTED WAVES WITH ENERGY CONTENTS OF EACH COMPONENT WAVE PER SPECTRUM:");
        for (int j = 1; j <= 2; ++j) {
            info(2, "(/A,I2)", "    SPECTRUM NO ", j);
            energy_parts(j);
        }
    } else if (neldir == 5) {
        // The number of ERG cards must equal the number of spectra, so every other count with five
        // directions ends here.
        error(LOGERR, 2, "(/A)", "    *** ERROR: NUMBER OF ERG COMMANDS NOT SUFFICIENT ***");
    } else {
        error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF NELDIR IS MEANINGLESS ***");
    }
}

// Length of N steps of half the apparent period of the shortest wave of the time axis on the
// mean current of the LOASIM table (the first water depth).
float doppler_length(float dt, double N) {
    // PI / dt is the angular frequency of a wave of period 2 * dt, the shortest one the axis can
    // hold. Its wave number gives the wavelength, and from that the mean current yields the
    // apparent period T_app. With 4096 steps, a T_app of 0.9 s gives 4096 * 0.9 / 2, about 1843 s.
    const float w = PI / dt;
    const float g = static_cast<float>(PHYSICAL_CONSTANTS.G);
    const float depth = DPTH.DEPTH(1);
    float k = 0.0f;
    int iterations = 0;
    // The wave number comes back through k, so this call must precede the division that gives the
    // wavelength.
    WK906(w, k, g, depth, 1.0e-5f, iterations);
    const float L = 2.0f * PI / k;
    const SeaCardModulesBlock& m = SEA_CARD_MODULES;
    const int table = current_table_position(static_cast<float>(card_int_trunc(m.LOASIM1(4))));
    float T_app = 0.0f, U = 0.0f;
    int status = 0;
    MEAN_CURRENT_QP(2.0f * PI / w, table, m.LOASIM1(5), L, depth, T_app, U, status);
    return static_cast<float>(N) * T_app / 2.0f;
}

// Text of 2^n, left-adjusted.
std::string power_of_two_text(int n) {
    char text[400];
    // Printing the power as a real without decimals gives exact digits, also for exponents beyond
    // the range of an int: 13 gives 8192. The buffer has room for the largest finite power of two.
    std::snprintf(text, sizeof text, "%.0f", std::ldexp(1.0, n));
    return text;
}

// The seeds of the spectra, each listed and checked.
void seeds(int& LOGERR, int spectra) {
    // The first seed comes from the SEASIM card and the second from the BISEA card. An error in
    // one seed does not keep the other from being listed and checked.
    const SeaCardModulesBlock& m = SEA_CARD_MODULES;
    info(3, "(//A)", "    THE STARTING VALUE FOR RANDOM PHASES GENERATION IS SPECIFIED TO:");
    // This option selects the upper limit below. For a value other than 0 or 1 only the lower
    // limit is checked.
    const int option = RUN_CONTROL.OPTI(16);
    for (int j = 1; j <= spectra; ++j) {
        const int seed = j == 1 ? plus_tenth(FREQUENCY_SEA_PARAMETERS.SEASIM(SEED)) : card_int_trunc(m.BISEA(3));
        if (spectra == 1) {
            info(1, "(A,I7)", "    SEED=", seed);
        } else {
            info(3, "(/A,I2,A/I7)", "    SEPCTRUM NO ", j, " :", seed);
        }
        // The card holds the seed in single precision: the limit is compared at that precision.
        const auto above = [seed](int limit) { return static_cast<float>(seed) > static_cast<float>(limit); };
        if (seed < 1) {
            error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF SEED IS MEANINGLESS ***");
        } else if (option == 0 && above(9999999)) {
            error(LOGERR, 3, "(/A,I10,A/A)", "    *** ERROR: THE VALUE OF SEED SPECIFIED ON SEASIM CARD", seed,
                  " IS TOO HIGH.", "        MAXIMUM ALLOWED VALUE WITH OPT16=0 IS 9999999.");
        } else if (option == 1 && above(67099541)) {
            // Near this limit single precision moves in steps of 4, so 67099541 is compared as
            // 67099540.
            error(LOGERR, 3, "(/A,I10,A/A)", "    *** ERROR: THE VALUE OF SEED SPECIFIED ON SEASIM CARD", seed,
                  " IS TOO HIGH.", "        MAXIMUM ALLOWED VALUE WITH OPT16=1 IS 67099541.");
        }
    }
}

// The time axis of the simulated sea; returns the time step dt (0 when the axis is refused).
float time_axis(int& LOGERR, int spectra) {
    FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    SeainFftStateBlock& s = SEAIN_FFT_STATE;
    // A negative step or a cut-off period that is not positive returns 0 before any shared value
    // is changed. After that point errors no longer stop the function, and the axis is stored in
    // any case.
    const float timestep = f.SEASIM(TIMESTEP);
    if (timestep < 0.0f) {
        error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF TimeStep IS MEANINGLESS    ***");
        return 0.0f;
    }
    // The test precedes the choice of path, so the card must give a positive cut-off period even
    // where the FFT path replaces it afterwards.
    if (f.SEASIM(TCUT) <= 0.0f) {
        error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF TCUT IS MEANINGLESS ***");
        return 0.0f;
    }
    // This must stay the same test as the one for grid_path in simulated_sea. If the two differed,
    // spectrum would judge a user spectrum for a path the run does not take.
    const bool grid = timestep < 1.0e-6f;
    LOAD_LOGICALS.GRID_SEA_PATH = grid ? -1 : 0;
    // The GRID card is required on the grid path only. On the FFT path it is listed if present and
    // not missed if absent.
    if (CARD_COUNTS.GRID > 0) {
        info(4, "(//A/A,F12.3)", "    HORISONTAL EXTREMETY OF THE SIMULATION GRID:", "    RADMAX=", f.GRID(1));
    } else if (grid) {
        error(LOGERR, 2, "(/A)", "    *** ERROR: CARD TYPE GRID MUST BE SPECIFIED WITH PRESENT VALUE OF ISFSAV ***");
    }
    float dt = 0.0f;
    // One of the two values determines the other. On the grid path a cut-off period of 2.0 s gives
    // a step of 1.0 s; on the FFT path a step of 0.25 s overwrites the cut-off period with 0.5 s.
    if (grid) {
        dt = f.SEASIM(TCUT) / 2.0f;
    } else {
        dt = timestep;
        f.SEASIM(TCUT) = 2.0f * dt;
    }
    int n = 0;
    // The exponent depends on the step, so dt must be settled first. The number of steps is a
    // power of two, 2^n.
    FFT_EXPONENT(dt, f.SEASIM(SIMLEN), n);
    s.NEXP = n;
    s.DT = dt;
    s.DT0 = dt;

    const LengthLimit limit = grid ? LengthLimit{13, 8192.0f} : LengthLimit{21, 2097152.0f};
    // With a step of 0.5 s the grid path allows at most 8192 * 0.5 = 4096 s. The message gives the
    // limit for the step in use, and the listing goes on with the exponent that was too large.
    if (n > limit.largest_exponent) {
        error(LOGERR, 3, "(/A/A,F12.3)", "    *** ERROR: SIMULATION LENGTH TOO LONG ***",
              "               MAXIMUM SIMULATION LENGTH WITH PRESENT SEASTATE IS: ", limit.steps * dt);
    }
    const double N = std::ldexp(1.0, n);
    const SeaCardModulesBlock& m = SEA_CARD_MODULES;
    // The Doppler case needs a LOASIM card and a positive fourth value in LOASIM2. The test guards
    // the next line, where doppler_length reads the current table and solves for a wave number
    // only if this holds.
    const bool doppler = m.NLOASIM > 0 && m.LOASIM2(4) > 1.0e-7f;
    // The comparison only decides whether the note below is written; the exponent is not changed
    // here.
    const bool adjusted = doppler && f.SEASIM(SIMLEN) > doppler_length(dt, N);

    info(3, "(//A)", "    NUMBER OF TIME STEPS USED DURING FFT ANALYSIS:");
    info(1, "(4X,A,A,A)", power_of_two_text(n), " = 2^", std::to_string(n));
    if (adjusted) info(1, "(4X,A)", "NUMBER OF TIME STEPS ADJUSTED DUE TO DOPPLER EFFECTS INCLUDED.");
    // The length comes from the full number of steps and can differ from the SIMLEN of the card:
    // 2^12 steps of 0.5 s always make 2048 s.
    info(4, "(//A/A,F12.3,A)", "    THE ACTUAL SIMULATION LENGTH WILL BE:", "    SIMLEN=", static_cast<float>(N) * dt,
         " (SECONDS)");
    info(4, "(//A/A,F12.3)", "    TIME INCREMENT WHICH WILL BE USED IN THE SIMULATION:", "    DELTAT=", dt);
    seeds(LOGERR, spectra);
    info(4, "(//A/A,F12.3)", "    ACTUAL CUTOFF WAVE PERIOD USED IN THE SIMULATION:", "    TCUT=", f.SEASIM(TCUT));
    return dt;
}

void simulated_sea(int& LOGERR) {
    // The reference is read-only here, but time_axis writes to the same block, so TCUT can change
    // during this function.
    const FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    const SeaCardModulesBlock& m = SEA_CARD_MODULES;
    reserve(100);
    summary::block_heading(" SEASTATE TO BE SIMULATED IN THE TIMEDOMAIN:", 43);
    const int isfsav = RUN_CONTROL.ISFSAV;
    const int lisgen = plus_tenth(f.SEASIM(LISGEN));
    info(4, "(//A/A,I2,A,I2)", "    SAVING/RESTORE AND PRINT PARAMETERS:", "    ISFSAV=", isfsav, "   LISGEN=", lisgen);
    // Only ISFSAV 0 is accepted. Values 1 to 3 get an error of their own, and anything else is
    // reported as meaningless.
    if (isfsav == 0) {
        info(2, "(/A)", "    THE FILE FOR SIMULATED WAVE KINEMATICS WILL BE GENERATED BUT  N O T  SAVED.");
    } else if (isfsav >= 1 && isfsav <= 3) {
        error(LOGERR, 2, "(/A)", "    *** ERROR: SAVING/RESTORING OF WAVE KINEMATICS DOES NOT WORK. USE ISFSAV=0.0");
    } else {
        error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF ISFSAV IS MEANINGLESS ***");
    }
    if (lisgen < 0 || lisgen > 10) error(LOGERR, 2, "(/A)", "    *** ERROR: THE VALUE OF LISGEN IS MEANINGLESS ***");
    // Value 2 and values above 3 end the section after their error. Values 1 and 3 and negative
    // ones are errors as well, but the rest of the sea is still checked and listed.
    if (isfsav > 1 && isfsav != 3) return;

    // A BISEA card adds a second spectrum. This count then decides how many types, ERG cards and
    // seeds are expected further on.
    const int spectra = m.NBISEA > 0 ? 2 : 1;
    if (spectra == 2) {
        info(3, "(/A/A)", "    BI-DIRECTIONAL SEA REQUESTED.", "    LISTING OF DATA WILL INCLUDE INFORMATION FOR TWO SPECTRA.");
    }
    // The path the time axis will take decides what a user spectrum gives.
    const bool grid_path = f.SEASIM(TIMESTEP) < 1.0e-6f;
    for (int i = 1; i <= spectra; ++i) {
        // The first type is read from the SEASIM card and rounded, the second from the BISEA card
        // and truncated.
        const int type = i == 1 ? card_int_round(f.SEASIM(ISPECT)) : card_int_trunc(m.BISEA(2));
        spectrum(LOGERR, i, type, spectra, grid_path, i == 2 ? "BISEA " : "SEASIM");
    }
    directions(LOGERR, spectra);
    // A refused axis comes back as 0 and is listed as a time step of 0, with the reason already
    // written above it.
    const float dt = time_axis(LOGERR, spectra);
    info(4, "(//A/A,F12.3)", "    TIMESTEP USED IN THE WAVE SIMULATION:", "    TIMESTEP=", dt);
}

}  // namespace

// The measured sea comes first and may overwrite TIMESTEP and TCUT in SEASIM. The number of SPECTR
// cards is checked before simulated_sea reads their rows. Each section depends on its own card
// count, so without these cards nothing happens.
void measured_and_simulated_sea(int& LOGERR) {
    if (SEAIN_FFT_STATE.NSEAIN > 0) measured_sea(LOGERR);
    if (SEA_CARD_MODULES.NSPECTR > 0) {
        int status = 0;
        CHECK_NUMBER_OF_SPECTR_CARDS_EXCEEDED(status);
        if (status < 0) LOGERR = -1;
    }
    if (CARD_COUNTS.SEAS > 0) simulated_sea(LOGERR);
}

}  // namespace tuvel::load_check
