#pragma once
// Sea definition of a time simulation: one record of 30 four-byte words per spectrum (at most two),
// the number of spectra and the member-history bound of the FFT path. The records are read by
// field name, or by word number (1-based) where the sea input fills them word by word.
#include <cstdint>
#include <cstring>

#include "platform/table.hpp"

namespace tuvel {

// One spectrum record: 30 four-byte words (word numbers in the comments).
struct IrregularSeaSpectrumRecord {
    int NUMBER = 0;              // 1: spectrum number (1 or 2)
    int TYPE = 0;                // 2: spectrum type (1 PM, 2 JONSWAP, 3 user, 4 Ochi-Hubble,
                                 //    5, 6 Torsethaugen, 11 PM from HS and TZ, 12 JONSWAP full range)
    float DIRECTION = 0.0f;      // 3: main wave direction, degrees
    Table1<float, 8> SPARE{};    // 4-11: not set by the sea input
    int NELDIR = 1;              // 12: component wave directions (1 = long-crested)
    Table1<float, 5> EPART{};    // 13-17: energy part of each component direction
    int SEED = 0;                // 18: random-phase seed
    float HS = 0.0f;             // 19: significant wave height
    float TZ = 0.0f;             // 20: zero up-crossing period, s
    float SIGMAA = 0.07f;        // 21: JONSWAP width below the peak
    float SIGMAB = 0.09f;        // 22: JONSWAP width above the peak
    float GAMMA = 3.3f;          // 23: JONSWAP peak enhancement
    float ALPHA = 0.0081f;       // 24: Phillips constant
    float HS1 = 0.0f;            // 25: two-peak height 1 (Torsethaugen: HS)
    float TP1 = 0.0f;            // 26: two-peak peak period 1, s (Torsethaugen: TP)
    float SP1 = 3.0f;            // 27: two-peak shape 1
    float HS2 = 0.0f;            // 28: two-peak height 2
    float TP2 = 0.0f;            // 29: two-peak peak period 2, s
    float SP2 = 3.0f;            // 30: two-peak shape 2
};

static_assert(sizeof(IrregularSeaSpectrumRecord) == 30 * 4, "a spectrum record is 30 four-byte words");

struct IrregularSeaDataBlock {
    Table1<IrregularSeaSpectrumRecord, 2> SPECTRUM{};  // one record per spectrum
    int NSPEC = 1;           // number of spectra (2 only for a bi-directional sea)
    int MAXMEM = 600000;     // member-history bound of the FFT path

    // Word j (1..30) of the record of spectrum l, as an integer or as a real.
    std::int32_t I(long l, long j) const { std::int32_t v; std::memcpy(&v, word(l, j), 4); return v; }
    float R4(long l, long j) const { float v; std::memcpy(&v, word(l, j), 4); return v; }
    void set_I(long l, long j, std::int32_t v) { std::memcpy(word(l, j), &v, 4); }
    void set_R4(long l, long j, float v) { std::memcpy(word(l, j), &v, 4); }

private:
    const unsigned char* word(long l, long j) const {
        if (j < 1 || j > 30) table_index_fault("IRREGULAR_SEA_DATA word", j, 30);
        return reinterpret_cast<const unsigned char*>(&SPECTRUM(l)) + 4 * (j - 1);
    }
    unsigned char* word(long l, long j) {
        return const_cast<unsigned char*>(static_cast<const IrregularSeaDataBlock*>(this)->word(l, j));
    }
};

inline IrregularSeaDataBlock IRREGULAR_SEA_DATA;

}  // namespace tuvel
