#pragma once
// Time-simulation set-up and sea-surface elevation series.

namespace tuvel {

void SETSIM(int mdfile, int& status);
void SURORG(int& status);
void SURORG_NEW(int& status);

}  // namespace tuvel
