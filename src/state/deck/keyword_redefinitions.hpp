#pragma once
// Card types redefined by EQVL cards: one record per card, in input order. Written by the card
// interpreter, listed by the execution summary of the data check.
#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_REDEFINITIONS = 10;

struct KeywordRedefinition {
    FText<4> DATA_SET;
    FText<4> OLD_KEYWORD;
    FText<4> NEW_KEYWORD;
    FText<40> FORMAT;
};

struct KeywordRedefinitionTableBlock {
    int COUNT = 0;  // EQVL cards read (also refused ones)
    Table1<KeywordRedefinition, MAX_REDEFINITIONS> RECORDS{};
};

inline KeywordRedefinitionTableBlock KEYWORD_REDEFINITION_TABLE;

}  // namespace tuvel
