#pragma once
// Kinematics printout at the KPRT points: CSV rows of the point-and-step records.
#include <span>

#include "platform/table.hpp"
#include "runtime/text_args.hpp"

namespace tuvel {

// Writes one CSV data row of ncol values: each column in the width its edit descriptor ("I8",
// "I14", "1PE14.6", without parentheses) gives, an integer column (a descriptor holding "I" or
// "i") with the value truncated; a column that is not present (logical 0) as the missing value of
// the mode (1 or less blanks, 2 "NA", 3 "NaN", right-aligned); the separator between the columns
// unless it is blank. status: 0, or -1 when ncol exceeds a vector given or the line could not be
// formatted or written.
void CSV_ROW_WRITER(const int& ncol, std::span<const float> values, std::span<const FText<20>> descriptors,
                    std::span<const int> present, const int& missing_mode, const int& unit, TextIn separator,
                    int& status);

}  // namespace tuvel
