// Texts of the statuses of the results layer.
#include "database/results/result_error_text.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Turns a status number into a 60-character message: the sign is dropped, the last two digits pick
// a row of a constant table, and the text is blank-padded and assigned to the caller's field. A
// number outside the table, or one whose row is empty, takes the not-defined text, whose run of
// dollar signs is then overwritten with the number. The dollar sign doubles as the mark that a
// number is still to be filled in, so a table text must not contain one.
constexpr std::string_view NOT_DEFINED = "ERROR MESSAGE NOT DEFINED, $$$$$$$$$";

// Row c holds the text of status 7300 + c; rows without a text of their own are empty here and
// take the not-defined text.
constexpr std::array<std::string_view, 57> MESSAGE_TABLE{
    "",
    "End of result file.",
    "End of superelement.",
    "End of data group type.",
    "Data group longer than buffer.",
    "Reference outside pointer table.",
    "Record is empty or not established.",
    "Record is already established with same reference.",
    "Impossible file type for operation.",
    "Pointer table is not established.",
    "Pointer table already exists.",                       // 7310
    "Scratch array not located.",
    "Failure to create pointer table.",
    "Error in allocation of pointer table.",
    "Error writing to pointer table.",
    "Error writing to addressable results file.",
    "Error writing to formatted results file.",
    "Error writing to unformatted results file.",
    "Error in allocation of result file record.",
    "Writing is not allowed on this file.",
    "",                                                    // 7320
    "Pointer table is temporary and not completed.",
    "Failure to release pointer table.",
    "",
    "Error reading pointer table.",
    "Error reading addressable result file.",
    "Error reading from formatted results file.",
    "Error reading from unformatted results file.",
    "Failure to release record.",
    "",
    "",                                                    // 7330
    "Unknown data group type.",
    "Pointer is outside record size.",
    "Attempt to reduce pointer table size is ignored.",
    "Maximum number of pointer table headers exceeded.",
    "Maximum reference value exceeded.",
    "Reference value is zero or negative.",
    "Pointer table is empty or corrupted.",
    "Wrong number of Reference values.",
    "Unsupported data group type.",
    "",                                                    // 7340
    "File does not contain result data base.",
    "Result data with same reference already exists.",
    "",
    "Impossible to update file key table.",
    "Specified Reference not found.",
    "Result data not found.",
    "Result data with same reference already exists.",
    "",
    "Error closing direct access results file.",
    "",                                                    // 7350
    "More records with same identification.",
    "Last record with this identification.",
    "Record type 5 cannot be extended by PREM73.",
    "Data precision has changed.",
    "",
    "Record is empty or destroyed.",
};

// The text before the first dollar sign is 27 characters long and nine dollar signs follow, so
// both constants have to change together with NOT_DEFINED.
constexpr std::size_t CODE_FIRST = 27;  // characters 28 to 36 (from 0)
constexpr std::size_t CODE_WIDTH = 9;

}  // namespace

void RESULT_ERROR_TEXT(int ICODE, tuvel::TextField TEXT) {
    // Widened to 64 bits before the negation, because the most negative int has no positive
    // counterpart in int.
    const int64_t a = ICODE < 0 ? -static_cast<int64_t>(ICODE) : ICODE;
    const int64_t c = a % 100;
    std::string_view text = NOT_DEFINED;
    // -7308 gives a = 7308 and c = 8, so row 8. 7320 is in range but its row is empty, and 7399
    // exceeds the last row, 56; both keep the not-defined text.
    if (a - c == 7300 && c >= 1 && c <= 56 && !MESSAGE_TABLE[static_cast<std::size_t>(c)].empty())
        text = MESSAGE_TABLE[static_cast<std::size_t>(c)];
    std::string row(text);
    row.resize(60, ' ');
    TEXT.assign(row);
    // The field is searched after the cut: one of 20 characters has lost the dollar signs, one of
    // 30 still shows some but has no room for nine digits.
    if (TEXT.view().find('$') == std::string_view::npos || TEXT.size() < CODE_FIRST + CODE_WIDTH) return;
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%9d", ICODE);
    // The format pads to nine characters but never cuts: -7320 becomes four blanks and "-7320",
    // while 1234567890 needs ten and gives nine asterisks.
    const std::string field = n == static_cast<int>(CODE_WIDTH) ? std::string(digits) : std::string(CODE_WIDTH, '*');
    for (std::size_t i = 0; i < CODE_WIDTH; ++i) TEXT[CODE_FIRST + i] = field[i];
}
