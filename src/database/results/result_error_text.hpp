#pragma once
// Texts of the statuses of the results layer.
#include "platform/text_args.hpp"

// TEXT := the 60-character text of |ICODE| for 7301..7356 from the layer's message table, cut
// or blank-padded to the field; any other code gives "ERROR MESSAGE NOT DEFINED, $$$$$$$$$"
// with ICODE (sign kept) written in I9 into characters 28 to 36. A field shorter than 36
// characters cannot take the code and keeps the cut text.
void RESULT_ERROR_TEXT(int ICODE, tuvel::TextField TEXT);
