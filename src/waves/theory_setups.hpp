#pragma once
// Set-ups of the non-linear wave theories for one distinct wave: fifth-order Stokes, stream
// function, cnoidal and NewWave. status 0, or negative on failure (each prints its own messages).

namespace tuvel {

void STOK83(const int& iwave, int& status);
void SSFN83(const int& iwave, int& status);
void CNOD83(const int& iwave, int& status);
void NEWW83(const int& iwave, int& status);

}  // namespace tuvel
