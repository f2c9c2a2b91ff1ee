#pragma once
// Time-series files of a time simulation ("S" + number + ".SER"): the series writers, the saving of
// the total load history and of the member load histories.
#include <span>
#include <string>

namespace tuvel {

// Writes n values (nothing when n < 1) of the series that TIME_SERIES_PARAMETERS describes, eight
// to a line (E10.4, E14.6 under the DEBUG run option). first = 1 opens the file (the FWAV prefix,
// "S", the file number and ".SER") on unit 7 and writes the four header lines first; last = 1
// closes it after the values. A file that cannot be opened ends the run with code 21 (20 when the
// working-directory path is too long). status must be 0 on entry for values to be written; after a
// failed write -3, after a failed close -4, each after its three lines on the listing.
void WRITAL(const int& n, std::span<const float> values, const int& first, const int& last, int& status);

// The same for a grid-point series: the file is name + ".SER" without prefix, the contents title of
// a total series with channel 0 comes from the grid-point table by the quantity index q (0 to 6),
// and line 4 carries the time step dt (F14.8) after the count.
void WRITAL_GRID(const int& n, std::span<const float> values, const int& first, const int& last,
                 const std::string& name, const int& q, const float& dt, int& status);

// With impact loads on adaptive time steps: the listing line saying that the series hold one value
// per load instant at unequal times and, when the card file is written, the line naming it (its
// TILO card lists the instants).
void LOAD_INSTANTS_NOTE();

// Saves the three step series (vectors 7 to 9 of STEP_SERIES_ARRAYS) of the member just finished on
// the FFT path, when the member-history switch is 3, as S(1033 + 3m + g), m = NUMMEM. status
// negative after a failed series.
void SAVE_MEMBER_LOAD_SER(const int& ISETYP, const int& ISEL, const int& member, int& status);

}  // namespace tuvel
