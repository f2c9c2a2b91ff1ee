#pragma once
// State of the save-file layer: the block layout of a save file, SAVE_FILE_STATE shared by the
// save and load routines, and SAVE_LAYER_WORK_ARRAY with the two block buffers and the staging
// area.
//
// A save file is written and read in blocks of NWSR 4-byte words; the first NWBLKH = 3 words are
// the block header (kind, word 2, word 3). Kinds: 1 control block (MARK(1), MARK(2), then NMASK
// and the mask), 2 data block (block number within the record, NDWR data words), 0 end block.
// A record is one control block, its data blocks and one end block; a second end block closes
// the file and is overwritten by the next record.
//
// Save file i (1 to NSF of SAFE) is described by IO packet NMDF + i of BUFFER_AREA: its position
// word (SAVE_KIND: below 0 sequential, else the next word position of a direct-access file,
// counted from 0), NWSR (BLOCK_CODE), the assigned length (MXPHYS), the catalogue index (INDU)
// and the high-water mark (SAVE_HIGH_WATER).
#include <cstdint>
#include <vector>

#include "platform/table.hpp"

namespace save_block {
inline constexpr int CONTROL = 1;
inline constexpr int DATA = 2;
inline constexpr int END = 0;
inline constexpr int HEADER_WORDS = 3;
inline constexpr int MAX_MASK = 100;
}  // namespace save_block

struct SaveFileStateBlock {
    int NMASK = 0;                  // mask words of the save record being loaded
    tuvel::Table1<int, 100> MASK{}; // the mask words of that record
    int ISFILE = 0;                 // number of the save file in use
    int NWREM = 0;                  // words still to be stored or loaded by the call under way
    int NWSR = 0;                   // block size of the save file in use, in words
    int NWBLKH = 3;                 // words of block header
    int IPOBUF = 1;                 // current block buffer: 1 or 2
    int IPAID = 0;                  // first word of the staging area in SAVE_LAYER_WORK_ARRAY
    tuvel::Table1<int, 2> IPBUF{};  // first word of block buffer 1 and 2 (IPBUF1, IPBUF2)
    int IPPBUF = 0;                 // word where the next data word is stored or taken
    int NDBR = 0;                   // data-block counter (next block number)

    int& IPBUF1() { return IPBUF(1); }
    int& IPBUF2() { return IPBUF(2); }
};
inline SaveFileStateBlock SAVE_FILE_STATE;

// The layer's integer work array, counted from 1. It is sized from NWORK of SAFE when a save file
// is first set up (SADM04) and keeps its size afterwards.
struct SaveLayerWorkArray {
    std::vector<int32_t> words;

    long size() const { return static_cast<long>(words.size()); }
    // Word i, 1 <= i <= size().
    int32_t& operator()(long i) {
        if (i < 1 || i > size()) tuvel::table_index_fault("SAVE_LAYER_WORK_ARRAY", i, size());
        return words[static_cast<std::size_t>(i - 1)];
    }
    // Words from i on (count n), checked against the array.
    int32_t* at(long i, long n) {
        if (n < 0 || i < 1 || i + n - 1 > size()) tuvel::table_index_fault("SAVE_LAYER_WORK_ARRAY", i + n - 1, size());
        return words.data() + (i - 1);
    }
};
inline SaveLayerWorkArray SAVE_LAYER_WORK_ARRAY;

// Program-start state of the layer (no save file in use, no work array).
void RESET_SAVE_FILE_LAYER();

// Packet index of save file ISFILE (1 to NSF): word 1 of IO packet NMDF + ISFILE.
long SAVE_FILE_PACKET(int ISFILE);
// Word k of the IO packet of save file ISFILE.
int& save_file_word(int ISFILE, int k);
