#pragma once
// The routines of other parts that the command input reader and the card interpreter call, reached
// through one table so that a test can watch them or put another routine in place.
#include "frame/post_read_checks.hpp"
#include "state/deck/constrained_wave_card.hpp"
#include "timesim/constrained_wave_settings.hpp"
#include "timesim/newwave_settings.hpp"

namespace tuvel {

struct InputCallees {
    void (*POST_READ_CHECKS)(int&) = tuvel::POST_READ_CHECKS;
    void (*SUMM81)(int&, int&) = tuvel::SUMM81;
    void (*WAVC_CARD_SETUP)() = tuvel::WAVC_CARD_SETUP;
    void (*NEWWAVE_CARD_DEFAULTS)() = tuvel::NEWWAVE_CARD_DEFAULTS;
};

inline InputCallees INPUT_CALLEES;

}  // namespace tuvel
