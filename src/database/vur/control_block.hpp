#pragma once
// Parameters of the data handling system. Its control block SAFE is
// state/run/data_handling_control.hpp.
//
// VUR_BUFFER_PARAMETERS is the library's second block: working words of the transfer layer and the
// parameters read and set through IDHS00. LIBRARY_START_STATE counts the library starts.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/table.hpp"
#include "state/run/data_handling_control.hpp"

// ---- VUR_BUFFER_PARAMETERS -------------------------------------------------------------------

struct VurBufferParametersBlock {
    static constexpr long NWORDS = 21;
    tuvel::Table1<int32_t, NWORDS> W{};  // words 1-10: working state of the transfer layer

    int32_t& NWS = W(12);      // kept and returned by IDHS00 only
    int32_t& DIRTRA = W(13);   // direct-transfer threshold of the buffered transfers
    int32_t& LENEXT = W(14);   // extended buffer area in words of NBYIN bytes
    int32_t& NBYIN = W(15);    // bytes per word of the extended area and memory figures
    int32_t& NIPRL = W(17);    // MD-file pointer unit in words
    int32_t& LMASY = W(18);    // logical (-1 true, 0 false): MD-file word transfers switch
    int32_t& LASY = W(19);     // logical: buffered transfers switch
    int32_t& LZERO = W(20);    // logical: zeroing switch of the buffered write
    int32_t& IZERO = W(21);    // value used by the buffered read and write

    VurBufferParametersBlock() { reset(); }
    VurBufferParametersBlock(const VurBufferParametersBlock&) = delete;
    VurBufferParametersBlock& operator=(const VurBufferParametersBlock&) = delete;

    int32_t& operator()(long i) { return W(i); }
    const int32_t& operator()(long i) const { return W(i); }
    void reset();
};
inline VurBufferParametersBlock VUR_BUFFER_PARAMETERS;

// Values IDHS00 keeps for itself (no other reader).
struct Idhs00KeptBlock {
    int32_t FSAVE = 0;
    int32_t MEMA = 0;
    int32_t MEMH = 0;
    int32_t MEMR = 0;
    int32_t MEMP = 0;
    int32_t MEMV = 0;
    float LENEXT_GB = 0.0f;   // LENEXT x 2^-27
};
inline Idhs00KeptBlock IDHS00_KEPT;

// ---- Library start state ---------------------------------------------------------------------

struct LibraryStartStateBlock {
    int32_t count = 0;   // library starts counted by the toolkit start
    int32_t flags = 0;   // bit 0: every toolkit start sets the library up again; numbered scratch names
};
inline LibraryStartStateBlock LIBRARY_START_STATE;

void COUNT_LIBRARY_START();
int LIBRARY_START_COUNT();
int LIBRARY_START_FLAGS();
void SET_LIBRARY_START_FLAGS(int flags);

// Program-start state of SAFE, VUR_BUFFER_PARAMETERS, the IDHS00 values and the start state.
void RESET_DATA_HANDLING_BLOCKS();

// ---- IDHS00 and the version ------------------------------------------------------------------

// Get (IOP 2) or set (IOP 1) the parameter named CPAR; IPAR holds or receives the value.
void IDHS00(std::string_view CPAR, int& IPAR, int IOP);

// The library's version text, "TEBRIX " + version + "/" + date + "/DP", blank-padded to TEXT.
void VUR_VERSION_TEXT(std::span<char> TEXT);
// Name (7), title (100), version (7), two blank fields (50, 100), date (11).
void VUR_VERSION_RECORD(std::span<char> NAME, std::span<char> TITLE, std::span<char> VERSION,
                        std::span<char> BLANK1, std::span<char> BLANK2, std::span<char> DATE);
