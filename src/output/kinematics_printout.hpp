#pragma once
// Kinematics printout at the KPRT points: CSV rows of the point-and-step records.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/table.hpp"
#include "platform/text_args.hpp"
#include "waves/current_wind.hpp"
#include "waves/point_kinematics.hpp"
#include "timesim/irregular_kinematics_fft.hpp"

namespace tuvel {

// Writes one CSV data row of ncol values: each column in the width its edit descriptor ("I8",
// "I14", "1PE14.6", without parentheses) gives, an integer column (a descriptor holding "I" or
// "i") with the value truncated; a column that is not present (logical 0) as the missing value of
// the mode (1 or less blanks, 2 "NA", 3 "NaN", right-aligned); the separator between the columns
// unless it is blank. status: 0, or -1 when ncol exceeds a vector given or the line could not be
// formatted or written.
// Opens a KPRT CSV file for formatted writing from its start (an existing file is replaced).
void KPRT_OPEN_CSV(int unit, const std::string& name, int& iostat);

// Header line of a per-sea-state file: the first two texts right-aligned in 8 characters, the
// others in 14, ";" between them, the whole in a 300-character field.
std::string KPRT_HEADER_LINE(const std::vector<std::string>& texts);

void CSV_ROW_WRITER(const int& ncol, std::span<const float> values, std::span<const FText<20>> descriptors,
                    std::span<const int> present, const int& missing_mode, const int& unit, TextIn separator,
                    int& status);

// The queries and the file opening of the printout, replaceable by tests.
struct KprtCallees {
    std::function<void(std::span<const float, 3>, float&, int&)> WSUR84 = tuvel::WSUR84;
    std::function<void(std::span<const float, 3>, const float&, int&)> WKIN84 = tuvel::WKIN84;
    std::function<void(const float&, std::span<const float, 3>, const int&, const int&, std::span<float, 3>, int&)>
        CURRENT = tuvel::CURRENT_VELOCITY_AT_POINT;
    std::function<void(const int&, const int&, const float&, const float&, float&, const float&, const float&,
                       const float&, std::span<const float, 3>, std::span<float, 3>, const float&, int&)>
        WINKIN = tuvel::WINKIN;
    std::function<void(const float&, const float&, const float&, const int&, std::span<const float>, const int&,
                       const int&, const int&, const float&, std::span<float>, int&)>
        IRREGULAR_KINEMATICS_FFT = tuvel::IRREGULAR_KINEMATICS_FFT;
    std::function<void(int, const std::string&, int&)> OPEN = KPRT_OPEN_CSV;
    bool ALLOCATION_FAILS = false;          // test hook: the point-and-step records cannot be allocated
    bool SERIES_ALLOCATION_FAILS = false;   // test hook: the series of one point cannot be allocated
};
extern KprtCallees KPRT_CALLEES;

// Run-level state of the CSV files: "KPRT_POINTS.csv" written (1), "KPRT_SEASTATES.csv" not yet
// opened (0), open (1) or closed after the last water depth (2); the time-simulation sea states
// printed so far (the identification number of the next is one more, as on the card files).
struct KprtRunState {
    int POINTS_WRITTEN = 0;
    int SEASTATES_OPEN = 0;
    int IRREGULAR_SEA_STATES = 0;
};
extern KprtRunState KPRT_RUN_STATE;

}  // namespace tuvel
